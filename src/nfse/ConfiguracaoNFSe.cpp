/*
 * Reads one agency's NFSECONFIGURACAO row into a map of column values and answers questions from
 * it. LerConfiguracaoNFSe does the reading in silence; CarregarConfiguracaoNFSe wraps it and shows
 * a message when there is no row. Answers that depend on the city, such as the municipality code
 * or the own-layout test, are worked out from NC_CIDADE at the time of the call, so nothing
 * derived is stored.
 */
#include "nfse/ConfiguracaoNFSe.h"

#include "nfse/MunicipiosNFSe.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"

ConfiguracaoNFSe::ConfiguracaoNFSe(int agencia, QVariantMap colunas)
    : m_agencia(agencia)
    , m_colunas(std::move(colunas))
{
}

QString ConfiguracaoNFSe::texto(const QString &coluna) const
{
    return m_colunas.value(coluna).toString().trimmed();
}

QString ConfiguracaoNFSe::codigoMunicipio() const
{
    return CodigoMunicipioNFSe(cidade());
}

bool ConfiguracaoNFSe::layoutProprio() const
{
    return EhLayoutProprio(cidade());
}

MunicipioNFSe ConfiguracaoNFSe::municipioDaAgencia() const
{
    return {cidade(), texto(QStringLiteral("NC_PROVEDOR")), texto(QStringLiteral("NC_PARTICULARIDADES")),
            texto(QStringLiteral("NC_ENDERECOHOMOLOGACAO")), texto(QStringLiteral("NC_ENDERECOPRODUCAO"))};
}

EntradaMunicipioNFSe ConfiguracaoNFSe::municipio() const
{
    return EscolherMunicipioNFSe(codigoMunicipio(), municipioDaAgencia());
}

int ConfiguracaoNFSe::quantidadeRpsLote() const
{
    // A missing column, a null or unreadable text converts to 0, so these and negative numbers
    // fall back to the default.
    const int quantidade = valor(QStringLiteral("NC_QUANTRPS_LOTE")).toInt();
    return quantidade > 0 ? quantidade : QuantidadeRpsLotePadrao;
}

std::optional<ConfiguracaoNFSe> LerConfiguracaoNFSe(const QSqlDatabase &db, int agencia)
{
    SqlQuery q(db);
    // The installation's report logo travels along: the DANFSE's when the agency sets no municipality logo.
    q.setSql(QStringLiteral("select N.*, (select first 1 C.CF_LOGOREL_CAMINHO from CONFIGURACOES C) as CF_LOGOREL_CAMINHO "
                            "from NFSECONFIGURACAO N where N.NC_AGENCIA = :PAGENCIA"));
    q.setParam(QStringLiteral("PAGENCIA"), agencia);
    q.open();
    if (q.eof())
        return std::nullopt;
    // Keys are the column names as the query reports them, and the map lookup is case-sensitive,
    // so valor and texto need the same spelling; an unknown name yields an empty value.
    QVariantMap colunas;
    for (const QString &nome : q.fieldNames())
        colunas.insert(nome, q.value(nome));
    return ConfiguracaoNFSe(agencia, std::move(colunas));
}

std::optional<ConfiguracaoNFSe> CarregarConfiguracaoNFSe(const QSqlDatabase &db, const QVariant &agencia, std::optional<int> notaEnviando)
{
    // A null or blank agency is looked up as agency 0, which may have a row like any other number;
    // it is not refused here.
    const int numero = agencia.isNull() || agencia.toString().trimmed().isEmpty() ? 0 : agencia.toInt();
    if (auto configuracao = LerConfiguracaoNFSe(db, numero))
        return configuracao;
    const QString texto =
        notaEnviando ? QStringLiteral("Atenção, código da agência informado na NFS-e inexiste. Por favor, revise de qual agência a nota "
                                      "se refere!\r\rCódigo da NFS-e ")
                           + QString::number(*notaEnviando)
                     : QStringLiteral("Atenção, para efetuar envio de NFS-e você deve entrar nas configurações do sistema e informar as "
                                      "configurações na NFS-e.");
    Dialogos::MessageBox(texto, QStringLiteral("Atenção (Configuração NFS-e)"), Dialogos::MB_ICONERROR);
    return std::nullopt;
}

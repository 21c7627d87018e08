/*
 * Follows the fee settings from a contract to its property, the property's owner and the general
 * settings, collecting each one's values and finding whose fees apply. LerEstruturaTaxas enters
 * the chain at the point given by the type, and each query supplies the key for the next. The
 * first registry that does not pass the choice on wins, and `decidido` keeps later ones from
 * replacing it. Reading goes on after that, so the later rows are still filled.
 */
#include "contracts/reajustes/EstruturaTaxas.h"

#include "platform/data/DataSet.h"
#include "platform/data/SqlQuery.h"

namespace {

const QString S = QStringLiteral("S");

void Preencher(LinhaTaxas &linha, const SqlQuery &q, std::array<const char *, 4> colunas)
{
    // The column order must follow that of `taxas`, since values are stored by position.
    for (size_t i = 0; i < colunas.size(); ++i)
        linha.taxas[i] = q.asCurrency(QString::fromLatin1(colunas[i]));
    linha.preenchida = true;
}

QString Aplicacao(bool passaAdiante, const char *propria, const char *seguinte)
{
    return QString::fromUtf8(passaAdiante ? seguinte : propria);
}

} // namespace

EstruturaTaxas LerEstruturaTaxas(const QSqlDatabase &db, const QString &tipo, int codigo, const ds::DataSet &configuracoes)
{
    EstruturaTaxas e;
    const bool cliente = tipo == u"CLIENTES";
    e.linhas[0].rotulo = cliente ? QString() : QStringLiteral("IMÓVEL");
    e.linhas[1].rotulo = QStringLiteral("PROPRIETÁRIO");
    e.linhas[2].rotulo = QStringLiteral("CONFIGURAÇÕES");
    // The settings win when no registry before them keeps its own fees.
    e.cadastro = QStringLiteral("CONFIGURAÇÕES");
    bool decidido = false;
    std::optional<int> imovel = tipo == u"IMÓVEIS" ? std::optional<int>(codigo) : std::nullopt;
    std::optional<int> dono = cliente ? std::optional<int>(codigo) : std::nullopt;

    if (tipo == u"LOCAÇÃO") {
        SqlQuery q(db);
        q.setSql(QStringLiteral("select LO.LO_TAXASIMOVEL, IM.IM_CODIGO from LOCACOES LO "
                                "left outer join IMOVEIS IM on IM.IM_CODIGO = LO.LO_IMOVEL where LO.LO_CODIGO = :CODIGO"));
        q.setParam(QStringLiteral("CODIGO"), codigo);
        q.open();
        if (!q.eof()) {
            if (q.asString(QStringLiteral("LO_TAXASIMOVEL")) != S) {
                e.cadastro = QStringLiteral("LOCAÇÃO");
                decidido = true;
            }
            // The outer join leaves IM_CODIGO null when the property row is gone; the property and
            // owner rows then stay unfilled.
            if (!q.value(QStringLiteral("IM_CODIGO")).isNull())
                imovel = q.asInteger(QStringLiteral("IM_CODIGO"));
        }
    }
    if (imovel) {
        SqlQuery q(db);
        q.setSql(QStringLiteral("select IM_PROPIETARIO, IM_TAXASPROPRIETARIO, IM_COMISSAOLOCACAO, IM_COMISSAOVENDA, IM_TAXACONTR, "
                                "IM_TAXA13 from IMOVEIS where IM_CODIGO = :CODIGO"));
        q.setParam(QStringLiteral("CODIGO"), *imovel);
        q.open();
        if (!q.eof()) {
            const bool doDono = q.asString(QStringLiteral("IM_TAXASPROPRIETARIO")) == S;
            Preencher(e.linhas[0], q, {"IM_COMISSAOLOCACAO", "IM_COMISSAOVENDA", "IM_TAXACONTR", "IM_TAXA13"});
            e.linhas[0].aplicacao = Aplicacao(doDono, "APLICAR TAXAS DO IMÓVEL", "APLICAR TAXAS DO PROPRIETÁRIO");
            // With the contract passing on and the property keeping its own fees, the result is
            // IMÓVEL whatever the owner's flag says.
            if (!doDono && !decidido) {
                e.cadastro = QStringLiteral("IMÓVEL");
                decidido = true;
            }
            if (!q.value(QStringLiteral("IM_PROPIETARIO")).isNull())
                dono = q.asInteger(QStringLiteral("IM_PROPIETARIO"));
        }
    }
    // A client's own values and flag stand in its owner row.
    if (dono) {
        SqlQuery q(db);
        q.setSql(QStringLiteral("select CL_COMISSAOLOCACAO, CL_COMISSAOVENDA, CL_TAXACONTRATO, CL_TAXA13, CL_TAXASCONFIGURACOES "
                                "from CLIENTES where CL_CODIGO = :CODIGO"));
        q.setParam(QStringLiteral("CODIGO"), *dono);
        q.open();
        if (!q.eof()) {
            const bool dasConfiguracoes = q.asString(QStringLiteral("CL_TAXASCONFIGURACOES")) == S;
            Preencher(e.linhas[1], q, {"CL_COMISSAOLOCACAO", "CL_COMISSAOVENDA", "CL_TAXACONTRATO", "CL_TAXA13"});
            e.linhas[1].aplicacao = Aplicacao(dasConfiguracoes, "APLICAR TAXAS DO PROPRIETÁRIO", "APLICAR TAXAS DAS CONFIGURAÇÕES");
            // This is the last choice before the default, so `decidido` need not be set.
            if (!dasConfiguracoes && !decidido)
                e.cadastro = QStringLiteral("PROPRIETÁRIO");
        }
    }
    LinhaTaxas &cf = e.linhas[2];
    const char *colunas[] = {"CF_TAXAADM", "CF_COMISSAOVENDA", "CF_TAXACONTR", "CF_TAXA13"};
    for (size_t i = 0; i < cf.taxas.size(); ++i)
        cf.taxas[i] = configuracoes.field(QString::fromLatin1(colunas[i])).asCurrency();
    // The test is negated because Aplicacao gives its second text for true: a value other than S
    // yields the text that the 13th-month fee is not applied. This flag changes the text only, not
    // `cadastro`.
    cf.aplicacao = Aplicacao(configuracoes.field(QStringLiteral("CF_APLICA13")).asString() != S, "APLICAR TAXA DE 13º SALÁRIO",
                             "NÃO APLICAR TAXA DE 13º SALÁRIO");
    cf.preenchida = true;
    return e;
}

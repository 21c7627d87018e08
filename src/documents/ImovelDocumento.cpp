#include "documents/ImovelDocumento.h"

#include "common/library/ValorExtenso.h"
#include "platform/data/SqlQuery.h"

namespace {

const QString TextoZero = QStringLiteral("0,00 (zero)");

// "oito", "oito vírgula cinqüenta", "oito vírgula zero cinco", "zero".
QString PercentualPorExtenso(Currency taxa)
{
    const Currency centesimos = taxa.rounded2();
    const int64_t total = centesimos.units() / 100;
    const int64_t inteiro = (total < 0 ? -total : total) / 100;
    const int64_t decimos = (total < 0 ? -total : total) % 100;
    QString texto = inteiro == 0 ? QStringLiteral("zero") : ValorPorExtenso(Currency::fromInt(inteiro), false);
    if (decimos != 0) {
        texto += QStringLiteral(" vírgula ");
        if (decimos < 10)
            texto += QStringLiteral("zero ");
        texto += ValorPorExtenso(Currency::fromInt(decimos), false);
    }
    return texto;
}

struct ColunasTaxa
{
    const char *tipo;
    const char *imovel;
    const char *proprietario;
    const char *configuracao;
};

constexpr ColunasTaxa Taxas[] = {
    {"LOCACAO", "IM_COMISSAOLOCACAO", "CL_COMISSAOLOCACAO", "CF_TAXAADM"},
    {"VENDA", "IM_COMISSAOVENDA", "CL_COMISSAOVENDA", "CF_COMISSAOVENDA"},
    {"CONTRATO", "IM_TAXACONTR", "CL_TAXACONTRATO", "CF_TAXACONTR"},
    {"13", "IM_TAXA13", "CL_TAXA13", "CF_TAXA13"},
};

} // namespace

QString TextoDinheiro(std::optional<Currency> valor)
{
    if (!valor || valor->isZero())
        return TextoZero;
    return valor->toBr() + QStringLiteral(" (") + ValorPorExtenso(*valor, true) + u')';
}

QString TextoTaxaComissao(const QSqlDatabase &db, const QString &tipoTaxa, int codigoImovel)
{
    const ColunasTaxa *colunas = nullptr;
    for (const ColunasTaxa &c : Taxas)
        if (tipoTaxa == QLatin1String(c.tipo))
            colunas = &c;
    if (!colunas)
        return {};

    SqlQuery imovel(db);
    imovel.setSql(QStringLiteral("SELECT CL.CL_TAXASCONFIGURACOES, IM.IM_TAXASPROPRIETARIO, IM.%1, CL.%2 "
                                 "FROM IMOVEIS IM LEFT OUTER JOIN CLIENTES CL ON CL.CL_CODIGO = IM.IM_PROPIETARIO "
                                 "WHERE IM.IM_CODIGO = :IMOVEL")
                      .arg(QLatin1String(colunas->imovel), QLatin1String(colunas->proprietario)));
    imovel.setParam(QStringLiteral("IMOVEL"), codigoImovel);
    imovel.open();
    if (imovel.eof())
        return TextoZero;

    QVariant valor;
    if (imovel.asString(QStringLiteral("IM_TAXASPROPRIETARIO")) != u"S") {
        valor = imovel.value(QLatin1String(colunas->imovel));
    } else if (imovel.asString(QStringLiteral("CL_TAXASCONFIGURACOES")) != u"S") {
        valor = imovel.value(QLatin1String(colunas->proprietario));
    } else {
        SqlQuery configuracoes(db);
        configuracoes.setSql(QStringLiteral("SELECT %1 FROM CONFIGURACOES").arg(QLatin1String(colunas->configuracao)));
        configuracoes.open();
        if (!configuracoes.eof())
            valor = configuracoes.value(0);
    }
    const Currency taxa = Currency::fromVariant(valor);
    return taxa.toBr() + QStringLiteral("% (") + PercentualPorExtenso(taxa) + QStringLiteral(" por cento)");
}

/*
 * Fills the receipt data from an instalment row reached through a field-reading function. The
 * origin decides whether value and date come from the stored row or the screen, and the side
 * decides who is payer and whether issuer and address are filled in.
 */
#include "finance/receivables/ReciboParcelas.h"

#include "platform/data/DataSet.h"

PessoaRecibo AgenciaDoRecibo(const ds::DataSet &cf)
{
    // Closed or empty settings give an empty payer instead of a field read without a row.
    if (!cf.isActive() || cf.isEmpty())
        return {};
    return {cf.field(QStringLiteral("CF_NOMEIMOB")).asString(), true, cf.field(QStringLiteral("CF_CNPJ")).asString()};
}

DadosRecibo PreencherReciboParcela(const LadoConta &lado, OrigemRecibo origem, const ReciboParcela &r)
{
    const auto texto = [&r](const char *campo) { return r.campo(QString::fromLatin1(campo)).toString().trimmed(); };
    const auto dinheiro = [&r](const QString &campo) { return Currency::fromVariant(r.campo(campo)); };
    DadosRecibo d;
    const QString conta = texto(lado.receber() ? "CR_CONTA" : "CG_CONTA");
    const QString documento = texto(lado.receber() ? "CR_DOCUMENTO" : "CG_DOCUMENTO");
    const QString verbo = lado.receber() ? QStringLiteral("Recebimento") : QStringLiteral("Pagamento");
    if (origem == OrigemRecibo::Lote)
        d.referente = QStringLiteral("%1 contas (acumulado) %2 Doc %3").arg(verbo, conta, documento);
    else
        d.referente = QStringLiteral("%1 conta %2 - Parc %3 Doc %4").arg(verbo, conta, r.campo(lado.campoParcela("PARCELA")).toString(), documento);

    if (origem == OrigemRecibo::Registro) {
        const Currency quitado = dinheiro(lado.campoParcela("VALORQUITADO"));
        const Currency valor = dinheiro(lado.campoParcela("VALOR"));
        // A payable's receipt shows the instalment's value, whatever was paid.
        if (lado.receber() && quitado > Currency())
            d.valor = quitado;
        else if (valor > Currency())
            d.valor = valor;
        d.data = r.campo(lado.campoParcela("DATAQUITACAO")).toDate();
    } else {
        if (r.valorTela > Currency())
            d.valor = r.valorTela;
        d.data = r.dataTela;
    }

    if (lado.receber()) {
        const bool fisica = texto("CL_TIPOPESSOA") == u"F";
        // The middle value is true for a company, hence the negation, and the same test picks
        // which tax number is read.
        d.pagante = {r.nomeMostrado, !fisica, texto(fisica ? "CL_CPF" : "CL_CNPJ")};
        return d;
    }
    d.pagante = r.agencia;
    // From the registry, a filled CPF marks the supplier as a person; the other origins go by the
    // stored person type.
    const bool fisica = origem == OrigemRecibo::Registro ? !texto("FO_CPF").isEmpty() : texto("FO_TIPOPESSOA") == u"F";
    d.emitente = {r.nomeMostrado, !fisica, texto(fisica ? "FO_CPF" : "FO_CNPJ")};
    d.endereco = texto("FO_ENDERECO");
    d.cep = texto("FO_CEP");
    d.bairro = texto("FO_BAIRRO");
    d.cidade = texto("CI_NOME");
    d.estado = texto("CI_ESTADO");
    return d;
}

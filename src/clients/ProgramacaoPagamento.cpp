/*
 * Keeps the accounts chain in step with the current payout programme, and totals and checks what
 * the programmes hold. AbrirProgramacoes loads a client's programmes and hands over to
 * AbrirContas, which has to be called again when the current programme changes. The total and the
 * closing check read the database rather than the chains, so edits not yet saved don't count in
 * them.
 */
#include "clients/ProgramacaoPagamento.h"

#include "common/data/RateioPagamento.h"
#include "common/data/UDM.h"
#include "platform/data/SqlQuery.h"

namespace ProgramacaoPagamento {

QString TituloValor(const QString &tipo)
{
    return tipo == QLatin1String("P") ? QStringLiteral("%") : QStringLiteral("$");
}

bool TitularColunaValor(TDM &dm, const QString &tipo)
{
    ds::Field *f = dm.cds_cliformapagconta.findField(QStringLiteral("CFC_PERCENTUAL"));
    const QString titulo = TituloValor(tipo);
    // A missing field and an unchanged title both give false, so callers lay out their grids again
    // only after a real change.
    if (!f || f->displayLabel() == titulo)
        return false;
    f->setDisplayLabel(titulo);
    return true;
}

void AbrirProgramacoes(TDM &dm, int cliente)
{
    dm.cds_cliformapag.close();
    dm.cds_cliformapag.setParam(QStringLiteral("PCF_CLIENTE"), cliente);
    dm.cds_cliformapag.open();
    AbrirContas(dm);
}

void AbrirContas(TDM &dm)
{
    Cadeia &programas = dm.cds_cliformapag;
    Cadeia &contas = dm.cds_cliformapagconta;
    if (!programas.isActive() || programas.isEmpty()) {
        contas.close();
        return;
    }
    // A programme with no positive code has no accounts to look up yet. The accounts chain is left
    // as it stands, neither closed nor reopened.
    if (programas.field(QStringLiteral("CF_CODIGO")).asInteger() <= 0)
        return;
    const QVariant cliente = programas.field(QStringLiteral("CF_CLIENTE")).value();
    const QVariant codigo = programas.field(QStringLiteral("CF_CODIGO")).value();
    // The same client and code are already open, so the select isn't repeated. A caller that needs
    // the rows read again must close the accounts chain first.
    if (contas.isActive() && contas.param(QStringLiteral("PCFC_CLIENTEFORMAPAG")) == cliente
        && contas.param(QStringLiteral("PCFC_CODIGOFORMAPAG")) == codigo)
        return;
    contas.close();
    contas.setParam(QStringLiteral("PCFC_CLIENTEFORMAPAG"), cliente);
    contas.setParam(QStringLiteral("PCFC_CODIGOFORMAPAG"), codigo);
    contas.open();
}

Total TotalContas(TDM &dm)
{
    Cadeia &programas = dm.cds_cliformapag;
    // An insert counts as having a row even when the chain is otherwise empty, so CF_TIPO can
    // already choose between "0%" and "0,00".
    const bool inserindo = programas.state() == ds::DataSetState::Insert;
    const bool comLinha = programas.isActive() && (inserindo || !programas.isEmpty());
    const bool percentual = comLinha && programas.field(QStringLiteral("CF_TIPO")).asString() == QLatin1String("P");
    const Total zero{percentual ? QStringLiteral("0%") : QStringLiteral("0,00"), percentual ? Qt::red : Qt::blue};
    if (!comLinha || inserindo)
        return zero;
    SqlQuery q(dm.SQLConnect());
    q.setSql(QStringLiteral("select sum(CFC_PERCENTUAL) from CLIFORMAPAGCONTA where CFC_CLIENTEFORMAPAG = :PCLIENTE "
                            "and CFC_CODIGOFORMAPAG = :PCODIGO"));
    q.setParam(QStringLiteral("PCLIENTE"), programas.field(QStringLiteral("CF_CLIENTE")).value());
    q.setParam(QStringLiteral("PCODIGO"), programas.field(QStringLiteral("CF_CODIGO")).value());
    q.open();
    // The sum over no accounts is null in SQL, and shows as the zero of the programme's type.
    if (q.value(0).isNull())
        return zero;
    const QString texto = Currency::fromVariant(q.value(0)).toBr() + (percentual ? QStringLiteral("%") : QString());
    // The colour compares the formatted text, so the test works at two decimals. Three accounts of
    // 33,33 give "99,99%" in red; 33,33 + 33,33 + 33,34 give "100,00%" in blue.
    return {texto, !percentual || texto == QLatin1String("100,00%") ? Qt::blue : Qt::red};
}

QString ConferirProgramacoes(TDM &dm, int cliente)
{
    for (const ProgramacaoRateio &p : LerProgramacoesRateio(dm.SQLConnect(), cliente)) {
        switch (ConferirProgramacao(p)) {
        case ResultadoRateio::PercentualIncorreto:
            return QStringLiteral("Percentuais informados incorretamente. Verifique os percentuais ou exclua a programação!");
        case ResultadoRateio::SemContaSaldo:
            return QStringLiteral("Valores informados incorretamente.\r\rVocê deve informar uma das contas com valor zerado indicando que "
                                  "esta conta receberá o saldo que restar!\r\rVerifique os valores ou exclua a programação!");
        case ResultadoRateio::ContasSaldoDemais:
            return QStringLiteral("Valores informados incorretamente.\r\rVocê deve informar apenas uma conta com valor zerado indicando que "
                                  "esta conta receberá o saldo que restar!\r\rVerifique os valores ou exclua a programação!");
        // A negative balance doesn't stop the closing: the loop goes on to the next programme, as
        // it does for Ok.
        case ResultadoRateio::Ok:
        case ResultadoRateio::SaldoNegativo:
            break;
        }
    }
    return {};
}

} // namespace ProgramacaoPagamento

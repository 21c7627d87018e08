/*
 * Turns account instalments into rows of the movements list, for payables and receivables alike.
 * Both public functions run the same Gerar and differ only in the constant table of SQL names and
 * wordings they hand it, so a change in Gerar touches both sides. Gerar makes two passes, open
 * instalments and then settled ones, and LerParcelas loads a pass whole before its first row is
 * built, which is how progress can state a total. A refused progress call ends the run at once and
 * leaves the rows already appended in the caller's list.
 */
#include "finance/movements/GeradoresContas.h"

#include "platform/data/SqlQuery.h"

namespace {

// What tells the payables' generator from the receivables' one.
struct LadoContas
{
    // These names are pasted into the SQL text, since table and column names cannot be bound as
    // parameters; they must stay fixed literals.
    const char *parcelas;  // the instalments' table and its column prefix
    const char *p;
    const char *contas;  // the accounts' table and its column prefix
    const char *c;
    const char *legendaAberto;
    const char *legendaQuitado;
    bool pagar;
    const char *tipo;  // INFORMACOESSOBRE
    const char *aberto;  // the state and the description's first word, open and settled
    const char *quitado;
    const char *semDocumentoAberto;
    const char *semDocumentoQuitado;
    const char *comDocumentoAberto;
    const char *comDocumentoQuitado;
    const char *antesDaParcela;  // before the instalment number in brackets
};

// The values are matched to the fields of LadoContas by position, so a field added or moved there
// must be moved in both tables.
const LadoContas Pagar{"CONTASPAGARPARC", "CGP", "CONTASPAGAR", "CG",
                       "Gerando Contas a Pagar em Aberto - Conta ", "Gerando Contas a Pagar Quitadas - Conta ",
                       true, "C. PAGAR", "PAGAR", "PAGO", "Pagar Conta ", "Pago Conta ", "Pagar ", "Pago ", " "};
const LadoContas Receber{"CONTASRECEBERPARC", "CP", "CONTASRECEBER", "CR",
                         "Gerando Contas a Receber em Aberto - Conta ", "Gerando Contas a Receber Pagas - Conta ",
                         false, "C. RECEBER", "RECEBER", "RECEBIDO", "Receber da conta ", "Recebido da conta ", "Receber ", "Recebido ", ""};

// Also filled by position, in LerParcelas.
struct Parcela
{
    int conta = 0;
    // Kept as a variant so that a null instalment number stays distinct from 0: null leaves the
    // brackets out of the description.
    QVariant parcela;
    Currency valor;
    QDate vencimento;
    QDate quitacao;
    QVariant documento;
    QString caixaOuBanco;
    QVariant cobranca;
};

// The outer join keeps an instalment whose account row is missing; its account columns then come
// as null and the account code reads as 0.
QList<Parcela> LerParcelas(const ContextoCentral &ctx, const LadoContas &l, bool quitadas)
{
    const QString p = QString::fromLatin1(l.p), c = QString::fromLatin1(l.c);
    QString sql = QStringLiteral("select C.%2_CONTA, P.%1_PARCELA, P.%1_VALOR, P.%1_VENCIMENTO, P.%1_DATAQUITACAO, C.%2_DOCUMENTO, "
                                 "C.%2_CAIXACONTABANCARIA, C.%2_COBRANCA from %3 P left outer join %4 C on C.%2_CONTA = P.%1_CONTA ")
                      .arg(p, c, QString::fromLatin1(l.parcelas), QString::fromLatin1(l.contas));
    // The %1 marks of this tail are filled by the second arg below, as the first one has already
    // used up those of the select. The two conditions exclude each other, so no instalment comes
    // in both passes, and one due in the period but settled outside it comes in neither.
    sql += quitadas ? QStringLiteral("where P.%1_DATAQUITACAO between :de and :ate order by P.%1_DATAQUITACAO, P.%1_CONTA, P.%1_PARCELA")
                    : QStringLiteral("where P.%1_DATAQUITACAO is null and P.%1_VENCIMENTO between :de and :ate "
                                     "order by P.%1_VENCIMENTO, P.%1_CONTA, P.%1_PARCELA");
    SqlQuery q(ctx.db);
    q.setSql(sql.arg(p));
    q.setParam(QStringLiteral("de"), ctx.de);
    q.setParam(QStringLiteral("ate"), ctx.ate);
    QList<Parcela> r;
    for (q.open(); !q.eof(); q.next())
        r.append({q.value(0).toInt(), q.value(1), Currency::fromVariant(q.value(2)), q.value(3).toDate(), q.value(4).toDate(),
                  q.value(5), q.value(6).toString().trimmed(), q.value(7)});
    return r;
}

// Where an open instalment's money is expected: "C" the cash book; "B" the
// account it names when that is a bank account, else the default one;
// anything else the code it holds.
int PrevisaoEntrada(const ContextoCentral &ctx, const Parcela &x)
{
    if (x.caixaOuBanco == u"C")
        return -1;
    const int cobranca = x.cobranca.isNull() ? 0 : x.cobranca.toInt();
    if (x.caixaOuBanco == u"B") {
        // With \"B\", code 7 and a book holding only 1 and 3, the default account is returned.
        for (const Razao::ContaBancaria &conta : ctx.contasBancarias)
            if (conta.codigo == cobranca)
                return cobranca;
        return ctx.contaPadrao;
    }
    // Passed on without a look in the bank-account book; a null code gives 0.
    return cobranca;
}

void Gerar(const LadoContas &l, const ContextoCentral &ctx, QList<Movimento> &lista,
           const std::function<bool(int, int, const QString &)> &progresso)
{
    for (const bool quitadas : {false, true}) {
        const QList<Parcela> parcelas = LerParcelas(ctx, l, quitadas);
        const int total = int(parcelas.size());
        for (int i = 0; i < total; ++i) {
            const Parcela &x = parcelas.at(i);
            if (!progresso(i + 1, total, QString::fromUtf8(quitadas ? l.legendaQuitado : l.legendaAberto) + QString::number(x.conta) +
                                             QStringLiteral(" | Qtde: ") + QString::number(i + 1) + u'/' + QString::number(total)))
                return;
            Movimento m;
            (l.pagar ? m.dadosDePro : m.dadosDeLoc) = QString::fromLatin1(quitadas ? l.quitado : l.aberto);
            m.informacoesSobre = QString::fromLatin1(l.tipo);
            m.codigo = x.conta;
            QString descricao = x.documento.isNull()
                                    ? QString::fromLatin1(quitadas ? l.semDocumentoQuitado : l.semDocumentoAberto) + QString::number(x.conta)
                                    : QString::fromLatin1(quitadas ? l.comDocumentoQuitado : l.comDocumentoAberto) + x.documento.toString();
            if (!x.parcela.isNull()) {
                // Document 123, instalment 2: \"Pagar 123 (2)\" for a payable, \"Receber 123(2)\"
                // for a receivable, whose separator is empty.
                descricao += QString::fromLatin1(l.antesDaParcela) + u'(' + QString::number(x.parcela.toInt()) + u')';
                m.contaParcela = x.parcela.toInt();
            }
            m.definirDescricao(descricao);
            // A payable of 150.00 moves -150.00 and a receivable +150.00; valorEsperado keeps the
            // instalment's own sign.
            const Currency valor = l.pagar ? -x.valor : x.valor;
            m.valorEsperado = x.valor;
            m.dataVencimento = x.vencimento;
            // One amount field is filled per row. Due on the 5th and settled on the 9th, an
            // instalment is dated the 9th here.
            if (quitadas) {
                m.valorRecebidoPago = valor;
                m.dataPgto = m.venctoPgto = x.quitacao;
                // Settled: counted by its day, in no book's forecast.
                m.previsaoEntrada = -99;
            } else {
                m.valorReceberPagar = valor;
                m.venctoPgto = x.vencimento;
                m.previsaoEntrada = PrevisaoEntrada(ctx, x);
            }
            lista.append(std::move(m));
        }
    }
}

} // namespace

void GerarContasPagar(const ContextoCentral &ctx, QList<Movimento> &lista,
                      const std::function<bool(int, int, const QString &)> &progresso)
{
    Gerar(Pagar, ctx, lista, progresso);
}

void GerarContasReceber(const ContextoCentral &ctx, QList<Movimento> &lista,
                        const std::function<bool(int, int, const QString &)> &progresso)
{
    Gerar(Receber, ctx, lista, progresso);
}

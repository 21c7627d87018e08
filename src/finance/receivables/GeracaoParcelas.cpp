/*
 * Makes an account's instalments from its payment method and compares their sum with what the
 * account should add up to. GerarParcelas leads: it reads the account and the method, refuses what
 * can't be generated, asks before anything is lost, and then replaces the rows in one transaction.
 * The helpers that count, sum, warn and unlink are exposed too, and take the account code with the
 * side whose tables they work on, where the side matters. Both the check of the stored sum and the
 * split into instalments use SomaEsperadaParcelas, so they agree on the target.
 */
#include "finance/receivables/GeracaoParcelas.h"

#include "platform/core/Dinheiro.h"
#include "platform/core/Relogio.h"
#include "platform/data/Conexao.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"

#include <QList>

namespace {

const QString TituloParcelas = QStringLiteral("Atenção (Parcelas)");

struct Vencimento
{
    int parcela;
    QDate data;
};

void recusar(const QString &texto, unsigned icone = Dialogos::MB_ICONWARNING, const QString &titulo = TituloParcelas)
{
    Dialogos::MessageBox(texto, titulo, Dialogos::MB_OK | icone);
}

// The due dates the payment method makes from the base date: its terms in
// instalment order, or one a month (base + k months, held to the month's end).
QList<Vencimento> vencimentos(const QSqlDatabase &db, const SqlQuery &forma, const QDate &base)
{
    QList<Vencimento> lista;
    // With "S" the stored terms are ignored and FP_PARCELAS sets the count; zero gives an empty
    // list, which the caller refuses.
    if (forma.asString(QStringLiteral("FP_VENCAUTOMATICO")) == u"S") {
        const int parcelas = forma.asInteger(QStringLiteral("FP_PARCELAS"));
        // Each date counts from the base and not from the one before, so a short month doesn't
        // pull the later ones back: from 31 January come the last day of February and then 31
        // March.
        for (int k = 1; k <= parcelas; ++k)
            lista.append({k, base.addMonths(k)});
        return lista;
    }
    // Here the instalment numbers come from the table as stored, and FC_PRAZO is a number of days
    // from the base date, not from the previous instalment.
    SqlQuery prazos(db);
    prazos.setSql(QStringLiteral("select FC_PARCELA, FC_PRAZO from FORMAPAGAMENTOPARC where FC_FORMAPAGAMENTO = :FORMA "
                                 "order by FC_PARCELA"));
    prazos.setParam(QStringLiteral("FORMA"), forma.value(QStringLiteral("FP_CODIGO")));
    for (prazos.open(); !prazos.eof(); prazos.next())
        lista.append({prazos.asInteger(QStringLiteral("FC_PARCELA")), base.addDays(prazos.asInteger(QStringLiteral("FC_PRAZO")))});
    return lista;
}

} // namespace

int ContarDaConta(const QSqlDatabase &db, const QString &sql, int conta)
{
    SqlQuery q(db);
    q.setSql(sql);
    q.setParam(QStringLiteral("CONTA"), conta);
    q.open();
    return q.value(0).toInt();
}

// A zero or negative down payment leaves the total as it is.
Currency SomaEsperadaParcelas(Currency total, Currency entrada)
{
    return entrada > Currency() ? total - entrada : total;
}

QString SaldoParcelas::texto() const
{
    switch (estado) {
    case Falta:
        return QStringLiteral("Falta: ") + diferenca.toBr();
    case Sobra:
        return QStringLiteral("Sobra: ") + diferenca.toBr();
    case Certo:
        break;
    }
    return {};
}

// For a total of 1000 and a down payment of 200 the instalments should make 800: a sum of 750
// gives Falta with 50, and 830 gives Sobra with 30. Subtracting the smaller from the larger keeps
// the difference positive.
SaldoParcelas CompararSaldoParcelas(Currency total, Currency entrada, Currency soma)
{
    const Currency esperada = SomaEsperadaParcelas(total, entrada);
    if (soma == esperada)
        return {};
    if (esperada > soma)
        return {SaldoParcelas::Falta, esperada - soma};
    return {SaldoParcelas::Sobra, soma - esperada};
}

// SQL gives null for a sum over no rows, and that null is passed on as no value, so a caller can
// tell an account without instalments from one whose instalments add up to zero.
std::optional<Currency> SomaParcelas(const QSqlDatabase &db, const LadoConta &lado, int conta)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select sum(%1) from %2 where %3 = :CONTA")
                 .arg(lado.campoParcela("VALOR"), lado.tabelaParcelas, lado.campoParcela("CONTA")));
    q.setParam(QStringLiteral("CONTA"), conta);
    q.open();
    if (q.value(0).isNull())
        return std::nullopt;
    return Currency::fromVariant(q.value(0));
}

// Runs one count for each kind of loss and puts a line in the message for those above zero. With
// no such line the user isn't asked at all.
bool ConfirmarPerdaDados(const QSqlDatabase &db, const LadoConta &lado, int conta)
{
    struct Contagem
    {
        QString sql;
        QString linha;
    };
    QList<Contagem> contagens = {
        {QStringLiteral("select count(*) from %1 where %2 = :CONTA and not %3 is null")
             .arg(lado.tabelaParcelas, lado.campoParcela("CONTA"), lado.campoParcela("DATAQUITACAO")),
         QStringLiteral("parcelas já quitadas desta ") + lado.nome + u'.'},
    };
    // Entries are linked to payables through their CONTAPAGAR columns, so a receivable has settled
    // instalments alone to lose.
    if (!lado.receber()) {
        contagens.append({QStringLiteral("select count(*) from LANCLOC where LL_CONTAPAGAR = :CONTA"),
                          QStringLiteral("lançamentos locatários vinculados com esta conta a pagar.")});
        contagens.append({QStringLiteral("select count(*) from LANCPRO where LP_CONTAPAGAR = :CONTA"),
                          QStringLiteral("lançamentos proprietários vinculados com esta conta a pagar.")});
        contagens.append({QStringLiteral("select count(*) from LANCPRG where LLP_CONTAPAGAR = :CONTA"),
                          QStringLiteral("lançamentos programados vinculados com esta conta a pagar.")});
    }
    QString linhas;
    for (const Contagem &c : contagens) {
        const int n = ContarDaConta(db, c.sql, conta);
        if (n > 0)
            linhas += QStringLiteral("Existem %1 ").arg(n) + c.linha + u'\r';
    }
    if (linhas.isEmpty())
        return true;
    return Dialogos::MessageDlg(QStringLiteral("Atenção\r") + linhas + QStringLiteral("\rOs dados informados acima, serão perdidos!\r\r"
                                                                                       "Deseja realmente prosseguir?"),
                                Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao)
           == Dialogos::Sim;
}

// Runs the same update on three tables that differ in name and column prefix; for LANCPRG the
// columns become LLP_CONTAPAGAR, LLP_REPASSARPARA and LLP_FORNECEDOR. It opens no transaction
// itself, so without the caller's a failure at the second table could leave the first already
// changed.
void DesvincularLancamentos(const QSqlDatabase &db, int conta)
{
    static const char *const tabelas[][2] = {{"LANCLOC", "LL_"}, {"LANCPRO", "LP_"}, {"LANCPRG", "LLP_"}};
    for (const auto &[tabela, prefixo] : tabelas) {
        const QString p = QString::fromLatin1(prefixo);
        SqlQuery q(db);
        q.setSql(QStringLiteral("update %1 set %2CONTAPAGAR = null, %2REPASSARPARA = 'IMOBILIARIA', %2FORNECEDOR = null "
                                "where %2CONTAPAGAR = :CONTA")
                     .arg(QString::fromLatin1(tabela), p));
        q.setParam(QStringLiteral("CONTA"), conta);
        q.execSql();
    }
}

bool GerarParcelas(const QSqlDatabase &db, const LadoConta &lado, int conta, const std::function<QDate(const QDate &)> &dataBase)
{
    SqlQuery cabeca(db);
    cabeca.setSql(QStringLiteral("select %1 as FORMA, %2 as TOTAL, %3 as ENTRADA, %4 as DATA from %5 where %6 = :CONTA")
                      .arg(lado.campo("FORMAPGTO"), lado.campo("VALORTOTAL"), lado.campo("ENTRADA"), lado.campo("DATA"),
                           lado.tabela, lado.conta()));
    cabeca.setParam(QStringLiteral("CONTA"), conta);
    cabeca.open();
    const Currency total = cabeca.asCurrency(QStringLiteral("TOTAL"));
    const Currency entrada = cabeca.asCurrency(QStringLiteral("ENTRADA"));
    // A missing account, one without a payment method and one whose total isn't positive all get
    // the same refusal.
    if (cabeca.eof() || cabeca.value(QStringLiteral("FORMA")).isNull() || total <= Currency()) {
        recusar(QStringLiteral("Para gerar as parcelas você deve informar o valor e a forma de pagamento."));
        return false;
    }
    // An equal down payment is refused as well, so there is always something left to split.
    if (entrada >= total) {
        recusar(QStringLiteral("A entrada deve ser menor que o valor total da conta."));
        return false;
    }

    SqlQuery forma(db);
    forma.setSql(QStringLiteral("select FP_CODIGO, FP_PARCELAS, FP_VENCPRIMEIRO, FP_VENCAUTOMATICO from FORMAPAGAMENTO "
                                "where FP_CODIGO = :FORMA"));
    forma.setParam(QStringLiteral("FORMA"), cabeca.value(QStringLiteral("FORMA")));
    forma.open();
    const QDate dataConta = cabeca.asDate(QStringLiteral("DATA"));
    QDate base = dataConta.isValid() ? dataConta : Relogio::Hoje();
    // A trial run on the proposed date, whose dates are thrown away: it shows whether the method
    // makes any instalment before the user is asked anything or the old rows are deleted.
    if (forma.eof() || vencimentos(db, forma, base).isEmpty()) {
        recusar(QStringLiteral("A forma de pagamento informada não possui parcelas.\r\r"
                               "Verifique o número de parcelas ou os prazos da forma de pagamento."));
        return false;
    }

    // Regenerating would delete instalments that slips were already made for, so one such
    // instalment stops the whole run.
    if (lado.receber()
        && ContarDaConta(db, QStringLiteral("select count(*) from CONTASRECEBERPARC where CP_BOLETOGERADO = 'S' and CP_CONTA = :CONTA"), conta)
               > 0) {
        recusar(QStringLiteral("Desculpe, parcelas com boletos já gerados.\r\r"
                               "Para gerar novamente, exclua os boletos referentes a estas parcelas e tente novamente!"),
                Dialogos::MB_ICONERROR, QStringLiteral("Atenção (Parcelas Geradas)"));
        return false;
    }
    if (!ConfirmarPerdaDados(db, lado, conta))
        return false;

    // The proposed date stands when the method doesn't ask for the first due date or the caller
    // passed no function.
    if (forma.asString(QStringLiteral("FP_VENCPRIMEIRO")) == u"S" && dataBase)
        base = dataBase(base);
    // Worked out again because the base may have changed since the trial run.
    const QList<Vencimento> lista = vencimentos(db, forma, base);
    // The expected sum split over the instalments actually made, the last taking the remainder.
    const QList<Currency> valores = DividirTotalEmParcelas(SomaEsperadaParcelas(total, entrada), int(lista.size()));

    // Opened after the last question, so no transaction is held while a dialog waits for the user.
    Transacao t(db);
    SqlQuery apagar(db);
    apagar.setSql(QStringLiteral("delete from %1 where %2 = :CONTA").arg(lado.tabelaParcelas, lado.campoParcela("CONTA")));
    apagar.setParam(QStringLiteral("CONTA"), conta);
    apagar.execSql();
    // Part of the same transaction as the deletion, so the entries can't lose their link while the
    // old instalments stay.
    if (!lado.receber())
        DesvincularLancamentos(db, conta);

    SqlQuery inserir(db);
    inserir.setSql(lado.receber()
                       ? QStringLiteral("insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VENCIMENTO, CP_VALOR, CP_BOLETOGERADO, "
                                        "CP_CONTAINTERROMPIDA) values (:CONTA, :PARCELA, :VENCIMENTO, :VALOR, 'N', 'N')")
                       : QStringLiteral("insert into CONTASPAGARPARC (CGP_CONTA, CGP_PARCELA, CGP_VENCIMENTO, CGP_VALOR) "
                                        "values (:CONTA, :PARCELA, :VENCIMENTO, :VALOR)"));
    // The statement is prepared once and rebound for each row. `lista` and `valores` run in step:
    // the amount at index i belongs to the date at index i, and they have equal length because the
    // split was asked for `lista.size()` parts.
    for (qsizetype i = 0; i < lista.size(); ++i) {
        inserir.setParam(QStringLiteral("CONTA"), conta);
        inserir.setParam(QStringLiteral("PARCELA"), lista.at(i).parcela);
        inserir.setParam(QStringLiteral("VENCIMENTO"), lista.at(i).data);
        inserir.setParam(QStringLiteral("VALOR"), valores.at(i).toVariant());
        inserir.execSql();
    }
    // Turns a null down payment into zero; an amount already stored isn't touched.
    if (lado.receber()) {
        SqlQuery entradaNula(db);
        entradaNula.setSql(QStringLiteral("update CONTASRECEBER set CR_ENTRADA = 0 where CR_CONTA = :CONTA and CR_ENTRADA is null"));
        entradaNula.setParam(QStringLiteral("CONTA"), conta);
        entradaNula.execSql();
    }
    t.commit();
    return true;
}

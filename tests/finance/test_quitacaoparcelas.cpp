// Settling receivable and payable instalments: the figures, then the
// service on a real database with the posting dialog replaced by a recorder:
// the rows written, the posting requests, the refusals that write nothing,
// the batch's spread and what it leaves, and two workstations at once.
#include "GravadorDialogos.h"
#include "InstalacaoTeste.h"
#include "RelogioTeste.h"
#include "TravaOutraEstacao.h"
#include "common/library/DireitosUsuario.h"
#include "finance/receivables/QuitacaoParcelas.h"
#include "platform/data/Conexao.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/SqlQuery.h"

#include <gtest/gtest.h>

#include <thread>

using namespace std::chrono_literals;

namespace quitacaoparcelas_teste {

// Amounts in the tables are written as a Brazilian user types them, "100,00". The parse result is
// dereferenced without a check, so every literal here has to be a valid amount.
Currency R(const char *texto)
{
    return *Currency::parseBr(QString::fromLatin1(texto));
}

// The expected figures share the net adjustment (surcharge less discount) in proportion to what is
// paid and get the other two by subtraction, so no cent is lost to rounding. For 100,00 + 10,00
// with 55,00 paid, the updated value is 110,00, the share 10 × 55 / 110 = 5,00, the principal 55 -
// 5 = 50,00 and the rest 100 - 50 = 50,00. In the last row 0,02 × 0,02 / 0,03 = 0,0133 becomes
// 0,01.
TEST(FigurasQuitacao, PartialSharesSplitTheOpenValueExactly)
{
    const struct
    {
        const char *original, *acrescimo, *desconto, *aQuitar;
        const char *ajuste, *principal, *resto;
    } casos[] = {
        {"100,00", "0,00", "0,00", "60,00", "0,00", "60,00", "40,00"},
        {"100,00", "10,00", "0,00", "55,00", "5,00", "50,00", "50,00"},
        // A discount gives a negative share.
        {"100,00", "0,00", "10,00", "45,00", "-5,00", "50,00", "50,00"},
        // 10 × 33,33 / 110 = 3,03 (rounded once); the rest keeps the cent.
        {"100,00", "10,00", "0,00", "33,33", "3,03", "30,30", "69,70"},
        {"0,01", "0,02", "0,00", "0,02", "0,01", "0,01", "0,00"},
    };
    for (const auto &c : casos) {
        const FigurasParciais f = CalcularQuitacaoParcial(R(c.original), R(c.acrescimo), R(c.desconto), R(c.aQuitar));
        EXPECT_EQ(f.ajuste.toBr(), QString::fromLatin1(c.ajuste)) << c.aQuitar;
        EXPECT_EQ(f.principal.toBr(), QString::fromLatin1(c.principal)) << c.aQuitar;
        EXPECT_EQ(f.resto.toBr(), QString::fromLatin1(c.resto)) << c.aQuitar;
        // What is left of the updated value is not the same figure as resto, which is face value
        // without adjustment. With 55,00 paid of 110,00 the first is 55,00 and resto is 50,00; the
        // other 5,00 is the surcharge not yet charged.
        EXPECT_EQ(f.atualRestante, ValorAtualizado(R(c.original), R(c.acrescimo), R(c.desconto)) - R(c.aQuitar));
    }
}

// The amount given already includes the adjustment, so the face value covered is the amount less
// surcharge plus discount. With 95,00 and a discount of 5,00 that is 100,00: the first 60,00 takes
// 5 × 60 / 100 = 3,00 of discount and posts 57,00, and the remaining 40,00 with the last 2,00
// posts 38,00 as a partial step.
TEST(FigurasQuitacao, BatchSpreadPostsExactlyTheAmount)
{
    const struct
    {
        const char *aQuitar, *acrescimo, *desconto;
        QList<const char *> parcelas;
        const char *passos;  // each step's posting, "*" marking the partial one
        const char *naoAplicado;
    } casos[] = {
        {"250,00", "0,00", "0,00", {"100,00", "100,00", "100,00"}, "100,00 100,00 50,00*", "0,00"},
        {"210,00", "10,00", "0,00", {"100,00", "100,00"}, "105,00 105,00", "0,00"},
        // 1 × 33 / 99 = 0,33, then 0,67 × 33 / 66 = 0,335 → 0,34, then what is left.
        {"100,00", "1,00", "0,00", {"33,00", "33,00", "33,00"}, "33,33 33,34 33,33", "0,00"},
        {"95,00", "0,00", "5,00", {"60,00", "60,00"}, "57,00 38,00*", "0,00"},
        // More money than instalments: what is left is said, never lost.
        {"300,00", "0,00", "0,00", {"100,00"}, "100,00", "200,00"},
    };
    for (const auto &c : casos) {
        // The spread carries the money and the adjustment still left from one Aplicar to the next,
        // so each case needs a fresh object and its instalments must be applied in order.
        RateioLote rateio(R(c.aQuitar), R(c.acrescimo), R(c.desconto));
        QStringList passos;
        Currency soma;
        for (const char *v : c.parcelas) {
            // An empty result means no step for that instalment, which then adds nothing to the
            // postings or to the sum.
            if (const auto p = rateio.Aplicar(R(v))) {
                passos << p->lancamento().toBr() + (p->parcial ? QStringLiteral("*") : QString());
                soma += p->lancamento();
                if (p->parcial) {
                    // A partial step splits the face value without loss: for 95,00 over two of
                    // 60,00, the second has 40,00 as principal and leaves 20,00.
                    EXPECT_EQ(p->principal + p->resto, R(v));
                }
            }
        }
        EXPECT_EQ(passos.join(u' '), QString::fromLatin1(c.passos)) << c.aQuitar;
        EXPECT_EQ(rateio.NaoAplicado().toBr(), QString::fromLatin1(c.naoAplicado));
        // However the shares were rounded, posted plus unplaced money must equal the amount typed:
        // 100,00 + 200,00 = 300,00 in the last case.
        EXPECT_EQ(soma + rateio.NaoAplicado(), R(c.aQuitar));
    }
}

// The label counts from the due date to the settlement date: the 13th against the 10th is 3 days
// late, the 8th is 2 days early. Settling on the due date falls on the early side with 0 days, and
// without a settlement date the label is empty.
TEST(FigurasQuitacao, DaysLabel)
{
    const QDate vencimento(2025, 3, 10);
    EXPECT_EQ(RotuloDiasQuitacao(QDate(2025, 3, 13), vencimento), QStringLiteral("Atrasado 3 dia(s)"));
    EXPECT_EQ(RotuloDiasQuitacao(QDate(2025, 3, 8), vencimento), QStringLiteral("Adiantado 2 dia(s)"));
    EXPECT_EQ(RotuloDiasQuitacao(vencimento, vencimento), QStringLiteral("Adiantado 0 dia(s)"));
    EXPECT_EQ(RotuloDiasQuitacao(QDate(), vencimento), QString());
}

// Gives each test a database with one receivable and one payable account, both numbered 1, and no
// instalments. A test adds instalments with parcela, runs a service built by servico, then
// compares the rows (linhas) and the recorded posting requests (postados) as text, so a failure
// shows the whole state at once.
class QuitacaoParcelasTest : public ::testing::Test
{
protected:
    QuitacaoParcelasTest()
        : db(inst.banco())
    {
        // The right is looked up when it is asked for, so a test can change direitos halfway
        // through. A column not set there reads as "S".
        DireitosUsuario::DefinirFonte([this](const QString &coluna) { return direitos.value(coluna, QStringLiteral("S")); });
        for (const char *sql : {
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (1, 'JOÃO')",
                 "insert into FORNECEDORES (FO_CODIGO, FO_NOME) values (1, 'PINTOR')",
                 "insert into CENTROCUSTO (CC_CODIGO, CC_DESCRICAO) values (5, 'OBRAS')",
                 "insert into CONTASRECEBER (CR_CONTA, CR_CLIENTE, CR_DOCUMENTO, CR_VALORTOTAL, CR_CENTROCUSTO, CR_SITUACAO) "
                 "values (1, 1, 'LOTE', 300, 5, 'ABERTA')",
                 "insert into CONTASPAGAR (CG_CONTA, CG_FORNECEDOR, CG_DOCUMENTO, CG_VALORTOTAL, CG_CENTROCUSTO) "
                 "values (1, 1, 'PINTURA', 300, 5)",
             })
            executar(sql);
        // The path and password let a second connection open this same database, as another
        // workstation would.
        dados.banco = inst.caminhoBanco();
        dados.senha = db.password();
    }
    // The source set in the constructor captures this, so it must be dropped before the fixture
    // goes away.
    ~QuitacaoParcelasTest() override { DireitosUsuario::DefinirFonte({}); }

    void executar(const char *sql) const { SqlQuery::executarDireto(db, QString::fromUtf8(sql)); }

    // Adds an instalment to account 1 of the given side, due on 10 March 2025. The value is bound
    // as text with a decimal point, "100.00", unlike the comma form that R reads.
    void parcela(const LadoConta &lado, int numero, const char *valor, const char *boleto = nullptr)
    {
        SqlQuery q(db);
        q.setSql(QStringLiteral("insert into %1 (%2, %3, %4, %5) values (1, :P, '2025-03-10', :V)")
                     .arg(lado.tabelaParcelas, lado.campoParcela("CONTA"), lado.campoParcela("PARCELA"), lado.campoParcela("VENCIMENTO"),
                          lado.campoParcela("VALOR")));
        q.setParam(QStringLiteral("P"), numero);
        q.setParam(QStringLiteral("V"), QString::fromLatin1(valor));
        q.execSql();
        if (boleto)
            executar("update CONTASRECEBERPARC set CP_BOLETOGERADO = 'S' where CP_PARCELA = 2");
    }

    // The account's instalments: "number due value settled date +surcharge -discount obs".
    QString linhas(const LadoConta &lado) const
    {
        const auto cp = [&lado](const char *n) { return lado.campoParcela(n); };
        SqlQuery q(db);
        // The first arg() call fills %1 to %9 and leaves %10 whole, since Qt reads a marker of up
        // to two digits; the second call then fills it.
        q.setSql(QStringLiteral("select %1, %2, %3, %4, %5, %6, %7, %8 from %9 where %10 = 1 order by 1")
                     .arg(cp("PARCELA"), cp("VENCIMENTO"), cp("VALOR"), cp("VALORQUITADO"), cp("DATAQUITACAO"), cp("ACRESCIMO"),
                          cp("DESCONTO"), cp("OBSERVACAO"), lado.tabelaParcelas)
                     .arg(cp("CONTA")));
        QStringList l;
        // A null is written as "-" so that it differs from a stored zero. Behind the signs of the
        // row format, "+-" is a null surcharge, "--" a null discount, "-5,00" a stored discount of
        // 5,00 and "--5,00" a stored -5,00.
        const auto dinheiro = [&q](int i) { return q.value(i).isNull() ? QStringLiteral("-") : Currency::fromVariant(q.value(i)).toBr(); };
        // Rows come by instalment number (order by 1), whatever order they were written in.
        // Trimming drops the blank that an empty observation leaves at the end, so the expected
        // texts have none.
        for (q.open(); !q.eof(); q.next())
            l << QStringLiteral("%1 %2 %3 %4 %5 +%6 -%7 %8")
                     .arg(q.value(0).toString(), q.value(1).toDate().toString(QStringLiteral("dd/MM")), dinheiro(2), dinheiro(3),
                          q.value(4).isNull() ? QStringLiteral("-") : q.value(4).toDate().toString(QStringLiteral("dd/MM")), dinheiro(5),
                          dinheiro(6), q.value(7).toString())
                     .trimmed();
        return l.join(QStringLiteral("; "));
    }

    // Builds the service with a callback in place of the posting dialog. It records the request
    // and answers that there is no movement, which lets the settlement go on. espera limits the
    // wait for a row held by another connection. The callback captures the fixture, so the service
    // must not outlive it.
    QuitacaoParcelas servico(const LadoConta &lado, std::optional<std::chrono::seconds> espera = std::nullopt)
    {
        return QuitacaoParcelas(
            db, lado,
            [this](const PedidoLancamento &p) {
                lancamentos << p;
                return EscolhaLancamento::SemMovimento();
            },
            espera);
    }

    // Writes a request as one comparable line, such as "ENTRADA 104,00 CR 1-Parc 5 | Recebimento
    // de conta NOME | R 1 cc5 13/03": type, value and document, then the history, then origin,
    // account, cost centre and date. A missing cost centre shows as "cc-".
    static QString descrever(const PedidoLancamento &p)
    {
        return QStringLiteral("%1 %2 %3 | %4 | %5 %6 cc%7 %8")
            .arg(p.tipo, p.valor.toBr(), p.documento, p.historico, p.origem)
            .arg(p.codigoOrigem)
            .arg(p.centroDeCustos ? QString::number(*p.centroDeCustos) : QStringLiteral("-"))
            .arg(p.data.toString(QStringLiteral("dd/MM")));
    }
    QStringList postados() const
    {
        QStringList l;
        for (const auto &p : lancamentos)
            l << descrever(p);
        return l;
    }

    // Stands for instalment 1 of account 1 without adjustment unless told otherwise. The
    // observation is longer than what the expected rows hold: they end after 30 characters, at
    // "TERCEIRO AU".
    PedidoQuitacao pedido(const char *aQuitar, const char *acrescimo = "0,00", const char *desconto = "0,00", int numero = 1) const
    {
        PedidoQuitacao p;
        p.conta = 1;
        p.parcela = numero;
        p.data = dataQuitacao;
        p.acrescimo = R(acrescimo);
        p.desconto = R(desconto);
        p.aQuitar = R(aQuitar);
        p.observacao = QStringLiteral("PAGO NO BALCÃO POR TERCEIRO AUTORIZADO");
        p.nomePessoa = QStringLiteral("NOME");
        return p;
    }

    // The pairs keep the order of numeros, because the service spreads the money in that order.
    PedidoLote lote(const char *aQuitar, const char *acrescimo, QList<int> numeros) const
    {
        PedidoLote p;
        for (int n : numeros)
            p.parcelas << std::pair{1, n};
        p.data = dataQuitacao;
        p.acrescimo = R(acrescimo);
        p.aQuitar = R(aQuitar);
        p.observacao = QStringLiteral("LOTE");
        p.nomePessoa = QStringLiteral("NOME");
        return p;
    }

    const LadoConta &receber = LadoConta::De(LadoConta::Receber);
    const LadoConta &pagar = LadoConta::De(LadoConta::Pagar);
    // Must stay above db: members are initialised in declaration order, and db is taken from inst.
    InstalacaoTeste inst;
    QSqlDatabase db;
    DadosConexao dados;
    // Today differs from the tab's date: the tab's date is written and posted.
    RelogioTeste relogio{QDate(2025, 3, 20)};
    const QDate dataQuitacao{2025, 3, 13};
    QMap<QString, QString> direitos;
    // Requests in the order the service made them, including those whose settlement failed
    // afterwards.
    QList<PedidoLancamento> lancamentos;
};

// Paying the updated value or more settles the row at its face value, with the surcharge or
// discount beside it. Paying less shrinks the instalment to the principal paid and writes the rest
// as a new one, with the next number, the same due date and no adjustment: 55,00 of 110,00 leaves
// 1 at 50,00 +5,00 and 2 at 50,00. The posting carries the money that changed hands, 55,00, not
// the face value.
TEST_F(QuitacaoParcelasTest, SingleSettlementRowsAndPostingsOnEitherSide)
{
    const struct
    {
        const char *aQuitar, *acrescimo, *desconto;
        const char *linhas;
        const char *valorPostado;
        bool parcial;
    } casos[] = {
        {"110,00", "10,00", "0,00", "1 10/03 100,00 100,00 13/03 +10,00 -- PAGO NO BALCÃO POR TERCEIRO AU", "110,00", false},
        // The discount of a full settlement is kept too.
        {"95,00", "0,00", "5,00", "1 10/03 100,00 100,00 13/03 +- -5,00 PAGO NO BALCÃO POR TERCEIRO AU", "95,00", false},
        {"60,00", "0,00", "0,00", "1 10/03 60,00 60,00 13/03 +- -- PAGO NO BALCÃO POR TERCEIRO AU; 2 10/03 40,00 - - +- --", "60,00", true},
        {"55,00", "10,00", "0,00", "1 10/03 50,00 50,00 13/03 +5,00 -- PAGO NO BALCÃO POR TERCEIRO AU; 2 10/03 50,00 - - +- --", "55,00",
         true},
        {"45,00", "0,00", "10,00", "1 10/03 50,00 50,00 13/03 +- --5,00 PAGO NO BALCÃO POR TERCEIRO AU; 2 10/03 50,00 - - +- --", "45,00",
         true},
        // Typing more than the updated value makes the difference surcharge.
        {"120,00", "10,00", "0,00", "1 10/03 100,00 100,00 13/03 +20,00 -- PAGO NO BALCÃO POR TERCEIRO AU", "120,00", false},
    };
    for (const LadoConta *lado : {&receber, &pagar}) {
        for (const auto &c : casos) {
            // Each case starts from a single instalment 1, so that the rest of a partial
            // settlement gets number 2 again.
            executar(lado->receber() ? "delete from CONTASRECEBERPARC" : "delete from CONTASPAGARPARC");
            lancamentos.clear();
            parcela(*lado, 1, "100.00");
            const ResultadoQuitacao r = servico(*lado).Quitar(pedido(c.aQuitar, c.acrescimo, c.desconto));
            EXPECT_TRUE(r.recusa.isEmpty() && !r.erro) << r.recusa.toStdString();
            EXPECT_EQ(r.parcial, c.parcial);
            EXPECT_EQ(linhas(*lado), QString::fromUtf8(c.linhas)) << lado->tabela.toStdString() << ' ' << c.aQuitar;
            // The row texts are the same for both sides; the posting is where they differ, in
            // type, document prefix, history and origin. A partial one has " (PARCIAL)" after the
            // name on either side, blank included.
            const QString esperado = QStringLiteral("%1 %2 %3 1-Parc 1 | %4NOME%5 | %6 1 cc5 13/03")
                                         .arg(lado->receber() ? QStringLiteral("ENTRADA") : QStringLiteral("SAÍDA"),
                                              QString::fromLatin1(c.valorPostado), lado->receber() ? QStringLiteral("CR") : QStringLiteral("CP"),
                                              lado->receber() ? QStringLiteral("Recebimento de conta ") : QStringLiteral("Pagamento de conta "),
                                              c.parcial ? QStringLiteral(" (PARCIAL)") : QString(), lado->origem);
            EXPECT_EQ(postados(), QStringList{esperado}) << c.aQuitar;
        }
    }
}

TEST_F(QuitacaoParcelasTest, RefusalsWriteNothing)
{
    parcela(receber, 1, "100.00");
    parcela(receber, 2, "100.00", "S");
    executar("update CONTASRECEBERPARC set CP_DATAQUITACAO = '2025-03-01', CP_VALORQUITADO = 100 where CP_PARCELA = 1");
    const QString antes = linhas(receber);
    // The cases also fix an order of checks: a zero amount on instalment 2 gives the value message
    // although that instalment has a slip. Number 9 does not exist and gets the same message as a
    // settled instalment.
    const struct
    {
        PedidoQuitacao pedido;
        QString recusa;
    } casos[] = {
        {pedido("100,00", "0,00", "0,00", 2), QuitacaoParcelas::MensagemBoleto()},
        // A partial one would have the bank and the counter both collect.
        {pedido("60,00", "0,00", "0,00", 2), QuitacaoParcelas::MensagemBoleto()},
        {pedido("100,00"), QuitacaoParcelas::MensagemQuitada()},
        {pedido("0,00", "0,00", "0,00", 2), QuitacaoParcelas::MensagemValor()},
        {pedido("-1,00", "0,00", "0,00", 2), QuitacaoParcelas::MensagemValor()},
        {pedido("100,00", "0,00", "0,00", 9), QuitacaoParcelas::MensagemQuitada()},
    };
    for (const auto &c : casos) {
        const ResultadoQuitacao r = servico(receber).Quitar(c.pedido);
        EXPECT_EQ(r.recusa, c.recusa);
        EXPECT_EQ(r.quitadas, 0);
    }
    direitos[QStringLiteral("US_CADCONTASRECEBER")] = QStringLiteral("C");
    // Without its slip, instalment 2 could be settled with these figures, so the refusals below
    // come from the right "C" alone.
    executar("update CONTASRECEBERPARC set CP_BOLETOGERADO = null where CP_PARCELA = 2");
    const QString semBoleto = linhas(receber);
    EXPECT_EQ(servico(receber).Quitar(pedido("100,00", "0,00", "0,00", 2)).recusa, QuitacaoParcelas::MensagemSomenteConsulta());
    EXPECT_EQ(servico(receber).QuitarLote(lote("100,00", "0,00", {2})).recusa, QuitacaoParcelas::MensagemSomenteConsulta());
    EXPECT_EQ(linhas(receber), semBoleto);
    // Covers the refusals in the loop as well: none of them got as far as asking for a posting.
    EXPECT_TRUE(lancamentos.isEmpty());
}

// Of the 260,00, 10,00 is surcharge, so 250,00 of face value is covered. Instalment 5 takes 10 ×
// 100 / 250 = 4,00, instalment 3 takes 6 × 100 / 150 = 4,00, and instalment 1 gets the last 50,00
// with 2,00. Instalments 4 and 2 take no share, and the rest of 1 becomes number 6, after the
// highest in the account.
TEST_F(QuitacaoParcelasTest, BatchSpreadsInListOrderPassingOverSettledAndSlipRows)
{
    parcela(receber, 1, "100.00");
    parcela(receber, 2, "100.00", "S");
    parcela(receber, 3, "100.00");
    parcela(receber, 4, "100.00");
    parcela(receber, 5, "100.00");
    executar("update CONTASRECEBERPARC set CP_DATAQUITACAO = '2025-03-01', CP_VALORQUITADO = 100 where CP_PARCELA = 4");
    // The list's order, not the numbers'.
    const ResultadoQuitacao r = servico(receber).QuitarLote(lote("260,00", "10,00", {5, 4, 2, 3, 1}));
    EXPECT_EQ(r.quitadas, 3);
    EXPECT_EQ(r.naoAplicado, Currency());
    // The batch's observation is expected on the partly settled row 1, and not on rows 3 and 5,
    // which are settled in full.
    EXPECT_EQ(linhas(receber), QStringLiteral("1 10/03 50,00 50,00 13/03 +2,00 -- LOTE; 2 10/03 100,00 - - +- --; "
                                              "3 10/03 100,00 100,00 13/03 +4,00 --; 4 10/03 100,00 100,00 01/03 +- --; "
                                              "5 10/03 100,00 100,00 13/03 +4,00 --; 6 10/03 50,00 - - +- --"));
    // Rows are listed by number, but the postings follow the batch's order: 5, 3, 1.
    EXPECT_EQ(postados(), (QStringList{
                              QStringLiteral("ENTRADA 104,00 CR 1-Parc 5 | Recebimento de conta NOME | R 1 cc5 13/03"),
                              QStringLiteral("ENTRADA 104,00 CR 1-Parc 3 | Recebimento de conta NOME | R 1 cc5 13/03"),
                              QStringLiteral("ENTRADA 52,00 CR 1-Parc 1 | Recebimento de conta NOME (PARCIAL) | R 1 cc5 13/03"),
                          }));
}

TEST_F(QuitacaoParcelasTest, BatchSaysWhatItCouldNotPlace)
{
    parcela(pagar, 1, "100.00");
    parcela(pagar, 2, "100.00");
    // Two instalments of 100,00 take 200,00 of the 250,00; the other 50,00 comes back in
    // naoAplicado and is not posted.
    const ResultadoQuitacao r = servico(pagar).QuitarLote(lote("250,00", "0,00", {1, 2}));
    EXPECT_EQ(r.quitadas, 2);
    EXPECT_EQ(r.naoAplicado.toBr(), QStringLiteral("50,00"));
    EXPECT_EQ(postados().size(), 2);

    // The payables' partial step keeps its history without the blank.
    parcela(pagar, 3, "100.00");
    lancamentos.clear();
    // Instalments 1 and 2 are settled by now and passed over, so the whole 40,00 goes to 3.
    const ResultadoQuitacao parcial = servico(pagar).QuitarLote(lote("40,00", "0,00", {1, 2, 3}));
    EXPECT_EQ(parcial.naoAplicado, Currency());
    EXPECT_EQ(postados(), QStringList{QStringLiteral("SAÍDA 40,00 CP 1-Parc 3 | Pagamento de conta NOME(PARCIAL) | S 1 cc5 13/03")});
}

TEST_F(QuitacaoParcelasTest, ARefusedRestLeavesEveryTableAsBeforeAndStopsTheBatch)
{
    parcela(receber, 1, "100.00");
    parcela(receber, 2, "100.00");
    executar("create exception E_TESTE 'resto recusado'");
    // The trigger refuses inserts and lets updates through. A full settlement therefore still
    // works, while a partial one has to insert its rest and fails. It must be created after the
    // two instalments above, which are inserts too.
    executar("create trigger T_RECUSA for CONTASRECEBERPARC before insert as begin exception E_TESTE; end");
    const QString antes = linhas(receber);
    const ResultadoQuitacao r = servico(receber).Quitar(pedido("60,00"));
    // The test must stop here if there is no error, because std::rethrow_exception may not be
    // given a null pointer.
    ASSERT_TRUE(r.erro);
    EXPECT_THROW(std::rethrow_exception(r.erro), ErroBanco);
    EXPECT_EQ(linhas(receber), antes);
    // The posting is asked before the instalment's transaction and went down with it.
    EXPECT_EQ(lancamentos.size(), 1);
    SqlQuery caixa(db);
    caixa.setSql(QStringLiteral("select count(*) from CAIXA"));
    caixa.open();
    EXPECT_EQ(caixa.value(0).toInt(), 0);

    // The batch keeps the first step and stops at the refused one.
    const ResultadoQuitacao l = servico(receber).QuitarLote(lote("150,00", "0,00", {1, 2}));
    EXPECT_TRUE(l.erro);
    EXPECT_EQ(l.quitadas, 1);
    EXPECT_EQ(l.naoAplicado.toBr(), QStringLiteral("50,00"));
    EXPECT_EQ(linhas(receber), QStringLiteral("1 10/03 100,00 100,00 13/03 +- --; 2 10/03 100,00 - - +- --"));
}

TEST_F(QuitacaoParcelasTest, AnInstalmentHeldOrSettledElsewhereIsRefused)
{
    parcela(receber, 1, "100.00");
    const QString antes = linhas(receber);
    {
        // Holds the row from a second connection until the block ends. The service gives up after
        // 1 s, and the result is the refusal used for a settled instalment, not an error.
        TravaOutraEstacao outra(dados, QStringLiteral("select CP_PARCELA from CONTASRECEBERPARC where CP_PARCELA = 1 with lock"));
        EXPECT_EQ(servico(receber, 1s).Quitar(pedido("100,00")).recusa, QuitacaoParcelas::MensagemQuitada());
    }
    EXPECT_EQ(linhas(receber), antes);
    // Changed by the other workstation while this one waited for it.
    {
        TravaOutraEstacao outra(dados, QStringLiteral("select CP_PARCELA from CONTASRECEBERPARC where CP_PARCELA = 1 with lock"));
        // Releases the row after 300 ms, well within the 5 s the service may wait, so this run
        // sees the wait succeed and not run out.
        std::thread quitar([&] { std::this_thread::sleep_for(300ms); outra.liberar(true); });
        EXPECT_EQ(servico(receber, 5s).Quitar(pedido("100,00")).recusa, QuitacaoParcelas::MensagemQuitada());
        // The thread uses outra by reference, so it must end before the block destroys it.
        // Destroying a std::thread that was not joined would also terminate the program.
        quitar.join();
    }
    EXPECT_TRUE(lancamentos.isEmpty());
}

TEST_F(QuitacaoParcelasTest, TwoPartialsFromTwoWorkstationsGetDistinctNumbers)
{
    parcela(receber, 1, "100.00");
    parcela(receber, 2, "100.00");
    // The other workstation's partial of instalment 2 has written its rest
    // (number 3) and not yet committed when this one writes its own.
    std::promise<void> inserida;
    std::thread outra([&] {
        {
            // Opened inside the thread, since a Qt SQL connection may be used only by the thread
            // that created it. The inner block destroys the transaction and b before Fechar closes
            // the connection by name.
            QSqlDatabase b = Conexao::Abrir(QStringLiteral("outra_quitacao"), dados);
            Transacao t(b);
            SqlQuery::executarDireto(b, QStringLiteral("insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VENCIMENTO, CP_VALOR) "
                                                       "values (1, 3, '2025-03-10', 40)"));
            // Signalled after the insert and before the commit: any earlier, the main thread could
            // take number 3 itself and the clash would not happen.
            inserida.set_value();
            std::this_thread::sleep_for(500ms);
            t.commit();
        }
        Conexao::Fechar(QStringLiteral("outra_quitacao"));
    });
    inserida.get_future().wait();
    // With number 3 held by the uncommitted row, the rest of 100 - 70 = 30,00 has to end up as
    // number 4. The 5 s allowed outlast the thread's 500 ms.
    const ResultadoQuitacao r = servico(receber, 5s).Quitar(pedido("70,00"));
    outra.join();
    EXPECT_FALSE(r.erro);
    // Instalment 2 still shows 100,00 because the thread inserts just the rest of its partial and
    // does not reduce the instalment itself.
    EXPECT_EQ(linhas(receber), QStringLiteral("1 10/03 70,00 70,00 13/03 +- -- PAGO NO BALCÃO POR TERCEIRO AU; 2 10/03 100,00 - - +- --; "
                                              "3 10/03 40,00 - - +- --; 4 10/03 30,00 - - +- --"));
}

} // namespace quitacaoparcelas_teste

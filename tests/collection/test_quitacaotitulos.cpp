// Settlement of paid titles on a real database: the rent receipt of a title
// (both document forms, items of other rentals, entries missing or of
// another value, months settled already, a second settlement, a refused
// line), receivable instalments, the instalment of a title and the posting.
#include "Captura.h"
#include "QuitacaoTitulosTeste.h"
#include "ReceptorUrl.h"
#include "RelogioTeste.h"
#include "TravaOutraEstacao.h"
#include "collection/QuitacaoTitulos.h"
#include "collection/UApropriaRetornoCritica.h"
#include "ledger/Livro.h"
#include "platform/data/Conexao.h"
#include "receipts/EstornoRecibos.h"

#include <QDesktopServices>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace quitacaotitulos_teste {

class QuitacaoTitulosTest : public ::testing::Test
{
protected:
    QuitacaoTitulosTest() { PrepararContasQuitacao(m); }

    QString ler(const QString &sql) const { return m.ler(sql).toString(); }
    int contar(const char *tabela) const { return m.ler(QStringLiteral("select count(*) from %1").arg(QLatin1String(tabela))).toInt(); }
    // Settles one title in a transaction of its own and commits whatever the outcome. A refusal is
    // therefore followed by a commit too, which is why the tests can count rows afterwards to
    // prove that it wrote nothing. The optional state is the one a later reversal puts back on the
    // title.
    ResultadoQuitacaoTitulo quitar(int conta, const char *nosso, const std::optional<EstadoTitulo> &antes = std::nullopt)
    {
        Transacao t(m.db());
        ResultadoQuitacaoTitulo r = QuitarReciboDoTitulo(m.db(), ChaveTitulo{conta, QString::fromLatin1(nosso)}, antes);
        t.commit();
        return r;
    }
    QString linhas(int recibo) const
    {
        // Each receipt line reads item, type, rental, month and value. A group is added as " g"
        // and its number; with a null group the concatenation is null and the coalesce leaves it
        // out.
        return ler(QStringLiteral("select list(T, '; ') from (select DRL_ITEM || ' ' || DRL_TIPO || ' ' || DRL_LOCACAO || ' ' || DRL_MESREF "
                                  "|| ' ' || DRL_VALOR || coalesce(' g' || DRL_GRUPO, '') as T from DRELOC where DRL_RECIBO = %1 order by DRL_ITEM)")
                       .arg(recibo));
    }
    // Codes of the entries still pending, in order. The settlement deletes the entries it uses, so
    // a code missing here was consumed.
    QString lancamentos() const { return ler(QStringLiteral("select list(LL_CODIGO, ',') from (select LL_CODIGO from LANCLOC order by 1)")); }

    DataModuloTeste m;
    // Two days after the titles' payment date of 12 July, so a date taken from the clock instead
    // of the title would show up in the receipts.
    RelogioTeste relogio{QDate(2025, 7, 14)};
};

// The receipt must take rental and month from the document number, and the received-through text
// from the title's own account: account 7 brings its name, account 0 does not.
TEST_F(QuitacaoTitulosTest, ReceiptHeaderFromEitherDocumentFormAndTheTitlesOwnAccount)
{
    struct Caso
    {
        int conta;
        const char *nosso, *documento, *recebidoVia;
    };
    const Caso casos[] = {
        {0, "101", "00010725", "APROPRIAÇÃO - 001"},
        {0, "102", "00002.0725", "APROPRIAÇÃO - 001"},
        {7, "103", "00003.0725", "APROPRIAÇÃO - 000 - Pixapay Pi"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.documento);
        // With a point at index 5 the rental has five digits, otherwise four: "00002.0725" gives 2
        // and "00010725" gives 1, followed by 0725.
        const int locacao = QString::fromLatin1(c.documento).left(c.documento[5] == '.' ? 5 : 4).toInt();
        InserirTituloPago(m, c.conta, c.nosso, c.documento, {{.locacao = locacao}});
        const ResultadoQuitacaoTitulo r = quitar(c.conta, c.nosso);
        ASSERT_TRUE(r.quitado()) << r.mensagem.toStdString();
        EXPECT_TRUE(r.criticas.isEmpty());
        EXPECT_EQ(ler(QStringLiteral("select RL_LOCACAO || ' ' || RL_LOCATARIO || ' ' || RL_MESREF || ' ' || RL_DATAPGTO || ' ' || "
                                     "RL_VALORPAGO || ' ' || RL_OBS || ' [' || RL_RECEBIDOVIA || '] ' || RL_NOSSONUMERO from RECIBLOC "
                                     "where RL_CODIGO = %1")
                          .arg(r.recibo)),
                  QStringLiteral("%1 %2 07/25 2025-07-12 1000.00 LIQUIDADO VIA BOLETO [%3] %4")
                      .arg(locacao)
                      .arg(20 + locacao)
                      .arg(QString::fromUtf8(c.recebidoVia), QString::fromLatin1(c.nosso)));
        EXPECT_EQ(linhas(r.recibo), QStringLiteral("1 A %1 07/25 1000.00").arg(locacao));
    }
}

// Five items, each meeting its entry in a different way: a rent item with an entry of another
// value, an item of another rental, a value equal but for its sign, a different value, and an
// entry that does not exist.
TEST_F(QuitacaoTitulosTest, ItemsBecomeLinesTheirEntriesGoAndDifferencesAreCriticised)
{
    InserirLancamentoPendente(m, 11, "-150.00"); // the sign differs, the value does not
    InserirLancamentoPendente(m, 12, "80.00");   // another value
    InserirLancamentoPendente(m, 13, "5.00");    // carried by the rent item
    InserirLancamentoPendente(m, 14, "9.00");    // left alone
    InserirTituloPago(m, 0, "200", "00001.0725",
                      {{.codLanc = 13},
                       {.locacao = 2, .tipo = "L", .descricao = "OUTRA", .valor = "50.00", .codLanc = 14},
                       {.tipo = "L", .descricao = "CONDOMINIO", .valor = "150.00", .codLanc = 11},
                       {.tipo = "L", .descricao = "IPTU", .valor = "90.00", .codLanc = 12},
                       {.tipo = "L", .descricao = "AGUA", .valor = "30.00", .codLanc = 99}});
    const ResultadoQuitacaoTitulo r = quitar(0, "200");
    ASSERT_TRUE(r.quitado());
    // The item of rental 2 gets no line, and the remaining four are numbered without a gap. Lines
    // keep the value of the title, so IPTU stays at 90.00 although its entry says 80.00.
    EXPECT_EQ(linhas(r.recibo), QStringLiteral("1 A 1 07/25 1000.00; 2 L 1 07/25 150.00; 3 L 1 07/25 90.00; 4 L 1 07/25 30.00"));
    // Entry 12 goes in spite of its different value and entry 13 goes with the rent. Entry 14
    // belongs to the skipped item and stays.
    EXPECT_EQ(lancamentos(), QStringLiteral("14"));
    const QString d = QStringLiteral(": ");
    // Two criticisms, for IPTU and AGUA; the rent item's 5.00 entry raises none. Labels are
    // indented so that their colons line up at column 56: 43 spaces and the 13 characters of
    // "Nosso Numero:", 48 and the 8 of "Locação:". A row of 65 dashes closes each criticism.
    EXPECT_EQ(r.criticas, (QStringList{
                              QStringLiteral("Item com valor diferente ao encontrado no cadastro de lançamentos."),
                              QStringLiteral("Lançado no recibo normalmente pelo valor constante na cobrança."),
                              QString(43, u' ') + QStringLiteral("Nosso Numero: 200"),
                              QString(48, u' ') + QStringLiteral("Locação: 00001"),
                              QString(47, u' ') + QStringLiteral("Mês Ref.: 07/25"),
                              QString(46, u' ') + QStringLiteral("Descrição: IPTU"),
                              QString(38, u' ') + QStringLiteral("Valor na Cobrança: 90,00"),
                              QString(34, u' ') + QStringLiteral("Valor nos Lançamentos: 80,00"),
                              QString(35, u' ') + QStringLiteral("Código do Lançamento: 12"),
                              QString(65, u'-'),
                              QStringLiteral("Item não encontrado no cadastro de lançamentos."),
                              QStringLiteral("Lançado no recibo normalmente pelo valor constante na cobrança."),
                              QString(43, u' ') + QStringLiteral("Nosso Numero: 200"),
                              QString(48, u' ') + QStringLiteral("Locação: 00001"),
                              QString(47, u' ') + QStringLiteral("Mês Ref.: 07/25"),
                              QString(46, u' ') + QStringLiteral("Descrição: AGUA"),
                              QString(42, u' ') + QStringLiteral("Valor Emitido: 30,00"),
                              QString(35, u' ') + QStringLiteral("Código do Lançamento: 99"),
                              QString(65, u'-'),
                          }));
    // The settlement also records which receipt the title went into, already marked as sent to the
    // site.
    EXPECT_EQ(ler(QStringLiteral("select RT_RECIBO || ' ' || RT_SITUACAO || ' ' || RT_ENVIADOSITE from RECIBLOCTITULOS")),
              QStringLiteral("%1 LIQUIDADO S").arg(r.recibo));
}

// The first AGUA item deletes entry 11, so the second looks for it in vain and is reported as not
// found. Both still become receipt lines, because the title was paid with both.
TEST_F(QuitacaoTitulosTest, TwoItemsCarryingOneEntryRemoveItOnceAndTheSecondIsCriticised)
{
    InserirLancamentoPendente(m, 11, "30.00");
    InserirTituloPago(m, 0, "210", "00001.0725",
                      {{}, {.tipo = "L", .descricao = "AGUA", .valor = "30.00", .codLanc = 11}, {.tipo = "L", .descricao = "AGUA", .valor = "30.00", .codLanc = 11}});
    const ResultadoQuitacaoTitulo r = quitar(0, "210");
    ASSERT_TRUE(r.quitado());
    EXPECT_EQ(linhas(r.recibo), QStringLiteral("1 A 1 07/25 1000.00; 2 L 1 07/25 30.00; 3 L 1 07/25 30.00"));
    EXPECT_EQ(lancamentos(), QString());
    EXPECT_EQ(r.criticas.value(0), QStringLiteral("Item não encontrado no cadastro de lançamentos."));
    // One row of dashes means one criticism: the first item matched its entry and raised none.
    EXPECT_EQ(r.criticas.count(QString(65, u'-')), 1);
}

TEST_F(QuitacaoTitulosTest, AnEntryWithoutValueIsFoundAndCriticisedAsZero)
{
    // LL_VALOR is left out and stays null. The entry must still be found and deleted, and its
    // value read as 0,00, which differs from the 30,00 of the item.
    m.executar(QStringLiteral("insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_TIPO, LL_DESCRICAO, LL_DEBCRED, LL_MESREF) "
                              "values (15, 1, 'L', 'AGUA', 'D', '07/25')"));
    InserirTituloPago(m, 0, "220", "00001.0725", {{}, {.tipo = "L", .descricao = "AGUA", .valor = "30.00", .codLanc = 15}});
    const ResultadoQuitacaoTitulo r = quitar(0, "220");
    ASSERT_TRUE(r.quitado());
    EXPECT_EQ(lancamentos(), QString());
    EXPECT_EQ(r.criticas.value(0), QStringLiteral("Item com valor diferente ao encontrado no cadastro de lançamentos."));
    EXPECT_TRUE(r.criticas.contains(QString(34, u' ') + QStringLiteral("Valor nos Lançamentos: 0,00"))) << r.criticas.join(u'\n').toStdString();
}

TEST_F(QuitacaoTitulosTest, AMonthSettledAlreadyWritesNoReceiptAndKeepsTheEntries)
{
    // The rent of 07/25 settled at the counter in receipt 7.
    m.executar(QStringLiteral("insert into RECIBLOC (RL_CODIGO, RL_LOCACAO, RL_MESREF) values (7, 1, '07/25')"));
    // The rent line of type A for 07/25 stands for the settlement at the counter, next to its
    // receipt header.
    m.executar(QStringLiteral("insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_LOCACAO, DRL_TIPO, DRL_MESREF, DRL_VALOR) values (7, 1, 1, 'A', '07/25', 1000)"));
    // Entry 11 is carried by an item of title 300, so its survival shows that the refusal comes
    // before any entry is deleted.
    InserirLancamentoPendente(m, 11, "150.00");
    struct Caso
    {
        const char *nosso, *documento;
        QList<ItemTeste> itens;
    };
    // The document's own month, a two-month title whose first month is the
    // settled one, and an item naming no month (the document's counts).
    const Caso casos[] = {
        {"300", "00001.0725", {{}, {.tipo = "L", .valor = "150.00", .codLanc = 11}}},
        {"301", "00001.0825", {{.mes = "07/25"}, {.mes = "08/25"}}},
        {"302", "00001.0725", {{.mes = ""}}},
    };
    for (const Caso &c : casos)
        InserirTituloPago(m, 0, c.nosso, c.documento, c.itens);
    // Read here, and read by the caller in the same transaction.
    for (const bool lidoPeloChamador : {false, true}) {
        for (const Caso &c : casos) {
            SCOPED_TRACE(std::string(c.nosso) + (lidoPeloChamador ? " read by the caller" : ""));
            ResultadoQuitacaoTitulo r;
            if (lidoPeloChamador) {
                Transacao t(m.db());
                // The title is read first and handed over by pointer, so it has to outlive the
                // call, and both happen inside one transaction. The result must match the round in
                // which the settlement reads the title itself.
                const std::optional<TituloLido> lido = TituloLido::Ler(m.db(), ChaveTitulo{0, QString::fromLatin1(c.nosso)});
                ASSERT_TRUE(lido);
                r = QuitarReciboDoTitulo(m.db(), ChaveTitulo{0, QString::fromLatin1(c.nosso)}, std::nullopt, LidosQuitacao{&*lido, nullptr, true});
                t.commit();
            } else {
                r = quitar(0, c.nosso);
            }
            EXPECT_EQ(r.recusa, RecusaQuitacao::JaQuitado);
            EXPECT_EQ(r.recibo, 0);
            EXPECT_EQ(r.mensagem, QStringLiteral("Locação \"00001\" mês \"07/25\" já foi quitada no recibo 00007."));
            ASSERT_EQ(r.criticas.size(), 7);
            EXPECT_EQ(r.criticas.first(), QStringLiteral("NÃO FOI POSSÍVEL LANÇAR RECIBO! Aluguel já está quitado."));
            // The indent follows the same column of 56 as the other criticisms: 49 spaces and the
            // 7 characters of "Recibo:".
            EXPECT_EQ(r.criticas.at(5), QString(49, u' ') + QStringLiteral("Recibo: 00007"));
            // The one receipt is number 7, which was there before.
            EXPECT_EQ(contar("RECIBLOC"), 1);
            EXPECT_EQ(lancamentos(), QStringLiteral("11"));
            EXPECT_EQ(contar("RECIBLOCTITULOS"), 0);
        }
    }
}

TEST_F(QuitacaoTitulosTest, ATitleIsSettledOnceEvenFromTwoWorkstations)
{
    InserirTituloPago(m, 0, "400", "00001.0725", {{}});
    {
        // Another workstation holds the rental: refused after the wait, nothing written.
        DadosConexao dados;
        dados.banco = m.inst.caminhoBanco();
        dados.senha = m.db().password();
        // Holds the row of rental 1 in another connection until the end of this block, when the
        // lock goes with the object.
        TravaOutraEstacao outra(dados, QStringLiteral("select LO_CODIGO from LOCACOES where LO_CODIGO = 1 with lock"));
        // Waits at most one second for the lock, so the test ends with a refusal instead of
        // hanging.
        Transacao t(m.db(), std::chrono::seconds(1));
        const ResultadoQuitacaoTitulo r = QuitarReciboDoTitulo(m.db(), ChaveTitulo{0, QStringLiteral("400")});
        EXPECT_EQ(r.recusa, RecusaQuitacao::OutraEstacao);
        EXPECT_TRUE(r.mensagem.contains(QStringLiteral("outra estação de trabalho"))) << r.mensagem.toStdString();
        t.commit();
    }
    EXPECT_EQ(contar("RECIBLOC"), 0);
    // With the lock gone the same title settles normally, which also shows that the refusal left
    // no mark on it.
    const ResultadoQuitacaoTitulo primeira = quitar(0, "400");
    ASSERT_TRUE(primeira.quitado());
    // The same title by its number with leading zeros.
    const ResultadoQuitacaoTitulo segunda = quitar(0, "0400");
    EXPECT_EQ(segunda.recusa, RecusaQuitacao::JaQuitado);
    EXPECT_EQ(segunda.mensagem, QStringLiteral("O título \"0400\" já foi quitado no recibo %1.").arg(primeira.recibo, 5, 10, QChar(u'0')));
    EXPECT_EQ(contar("RECIBLOC"), 1);
}

TEST_F(QuitacaoTitulosTest, ARefusedLineRollsTheTitleBackWhole)
{
    m.executar(QStringLiteral("create exception E_TESTE 'recusado'"));
    // Lets the header and the first line through and refuses the second, so there is work to
    // undone when the error comes.
    m.executar(QStringLiteral("create trigger T_TESTE for DRELOC before insert as begin if (new.DRL_ITEM = 2) then exception E_TESTE; end"));
    InserirLancamentoPendente(m, 11, "150.00");
    InserirTituloPago(m, 0, "500", "00001.0725", {{.codLanc = 0}, {.tipo = "L", .valor = "150.00", .codLanc = 11}});
    Transacao t(m.db());
    const ResultadoQuitacaoTitulo r = QuitarReciboDoTitulo(m.db(), ChaveTitulo{0, QStringLiteral("500")});
    // The caller's transaction is still usable after the refusal.
    t.commit();
    // The database error comes back as a refusal with a message for the user, not as an exception,
    // and the trigger's own text is not in that message.
    EXPECT_EQ(r.recusa, RecusaQuitacao::Banco);
    EXPECT_EQ(r.mensagem, QStringLiteral("Não foi possível quitar o recibo. Verifique os itens."));
    EXPECT_EQ(r.tituloMensagem, QStringLiteral("Erro (Gravar)"));
    EXPECT_EQ(contar("RECIBLOC"), 0);
    EXPECT_EQ(contar("DRELOC"), 0);
    EXPECT_EQ(contar("RECIBLOCTITULOS"), 0);
    // The entry of the refused item is pending again, or was never deleted; either way a later
    // settlement can still use it.
    EXPECT_EQ(lancamentos(), QStringLiteral("11"));
}

TEST_F(QuitacaoTitulosTest, BadTitlesWriteNothing)
{
    // "LOTE 7" has neither of the two document forms, so no rental or month can be taken from it.
    // The message quotes the text so that the user can find the title.
    InserirTituloPago(m, 0, "600", "LOTE 7", {{}});
    const ResultadoQuitacaoTitulo documento = quitar(0, "600");
    EXPECT_EQ(documento.recusa, RecusaQuitacao::Dados);
    EXPECT_TRUE(documento.mensagem.contains(QStringLiteral("\"LOTE 7\""))) << documento.mensagem.toStdString();
    // A number with no title, one that is not a number and an empty one are all refused as bad
    // data. Below, title 600 exists in account 0, so asking for it in account 5 must fail too.
    for (const char *nosso : {"601", "60A", ""})
        EXPECT_EQ(quitar(0, nosso).recusa, RecusaQuitacao::Dados) << nosso;
    EXPECT_EQ(quitar(5, "600").recusa, RecusaQuitacao::Dados);
    EXPECT_EQ(contar("RECIBLOC"), 0);
}

TEST_F(QuitacaoTitulosTest, AReversedHandSettlementPutsTheTitleBackAndMaySettleAgain)
{
    InserirTituloPago(m, 0, "700", "00001.0725", {{}}, "ATIVO");
    // The state is read before the write-off by hand changes the title. Read after it, the
    // reversal would bring back BAIXADOMAN instead of ATIVO.
    const auto antes = LerEstadoTitulo(m.db(), ChaveTitulo{0, QStringLiteral("700")});
    ASSERT_TRUE(antes);
    m.executar(QStringLiteral("update REMESSA set RM_SITUACAO = 'BAIXADOMAN', RM_ENVIADOSITE = 'N', RM_RECIBOBAIXAMANUAL = 'S'"));
    const ResultadoQuitacaoTitulo r = quitar(0, "700", antes);
    ASSERT_TRUE(r.quitado());
    EstornoRecibos::Estornar(m.db(), EstornoRecibos::Origem::FormularioLocatario, r.recibo);
    // The dash stands for null: the mark of the manual write-off is cleared, not set to another
    // value.
    EXPECT_EQ(ler(QStringLiteral("select RM_SITUACAO || ' ' || RM_ENVIADOSITE || ' ' || coalesce(RM_RECIBOBAIXAMANUAL, '-') from REMESSA")),
              QStringLiteral("ATIVO S -"));
    // The reversal has to release both the title and the month 07/25, since either one still
    // settled would refuse this call.
    EXPECT_TRUE(quitar(0, "700").quitado());
}

TEST_F(QuitacaoTitulosTest, InstalmentsAreSettledOnlyWhileOpen)
{
    m.executar(QStringLiteral("insert into CONTASRECEBER (CR_CONTA, CR_DOCUMENTO, CR_SITUACAO) values (57, 'LOTE 7', 'ABERTA')"));
    m.executar(QStringLiteral("insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VALOR) values (57, 1, 987.65)"));
    m.executar(QStringLiteral("insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VALOR) values (57, 2, 987.65)"));
    // Settles one instalment of account 57 in its own transaction with the same date and value, so
    // the calls differ in the instalment number alone.
    const auto quitarParcela = [this](int parcela) {
        Transacao t(m.db());
        const auto r = QuitarParcelaDoTitulo(m.db(), 57, parcela, QDate(2025, 7, 12), *Currency::parseBr(QStringLiteral("987,65")));
        t.commit();
        return r;
    };
    const auto situacao = [this] { return ler(QStringLiteral("select CR_SITUACAO from CONTASRECEBER")); };

    // The last instalment is paid first to show that the account closes when none is left open,
    // not when the highest number is paid.
    EXPECT_TRUE(quitarParcela(2).quitado());
    EXPECT_EQ(situacao(), QStringLiteral("ABERTA")); // instalment 1 still open
    EXPECT_EQ(ler(QStringLiteral("select CP_DATAQUITACAO || ' ' || CP_VALORQUITADO || ' ' || CP_OBSERVACAO from CONTASRECEBERPARC where CP_PARCELA = 2")),
              QStringLiteral("2025-07-12 987.65 PAGO VIA BOLETO..."));
    // Paying instalment 2 again is refused with the date of the first payment, read back from the
    // instalment.
    const auto outraVez = quitarParcela(2);
    EXPECT_EQ(outraVez.recusa, RecusaQuitacao::JaQuitado);
    EXPECT_EQ(outraVez.mensagem, QStringLiteral("A parcela 2 da conta a receber 57 já foi quitada em 12/07/2025."));
    // The account has two instalments; a third does not exist and counts as bad data, not as
    // settled.
    EXPECT_EQ(quitarParcela(3).recusa, RecusaQuitacao::Dados);
    EXPECT_TRUE(quitarParcela(1).quitado());
    EXPECT_EQ(situacao(), QStringLiteral("FINALIZADA"));
}

TEST_F(QuitacaoTitulosTest, TheInstalmentOfATitle)
{
    struct Caso
    {
        const char *codigo, *descricao;
        std::optional<int> parcela;
    };
    // The number in front of the code wins over the description, so "3  57" gives 3 although the
    // text says 9. With a null or empty code the number comes from the description, with or
    // without a leading zero. Without a number in either place there is no instalment.
    const Caso casos[] = {
        {"3  57", "LOTE 7 Parc: 9", 3},
        {nullptr, "LOTE 7 Parc: 12", 12},
        {"", "PARCELA 05", 5},
        {nullptr, "LOTE 7 Parc: 1", 1},
        {"X  57", "SEM NUMERO", std::nullopt},
    };
    int n = 800;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.descricao);
        // Each case gets a new number from 801 on, so the titles of earlier cases do not clash
        // with it.
        const QByteArray nosso = QByteArray::number(++n);
        InserirTituloPago(m, 0, nosso.constData(), "", {{.tipo = "C", .descricao = c.descricao}}, "LIQUIDADO", "10.00", "CONTA REC");
        SqlQuery q(m.db());
        q.setSql(QStringLiteral("update REMESSA set RM_CODCONTARECEBER = :C where RM_NOSSONUMERO = :N"));
        // Keeps the null and the empty code apart: a null pointer becomes a database null, "" an
        // empty string. Both must lead to the description.
        q.setParam(QStringLiteral("C"), c.codigo ? QVariant(QString::fromLatin1(c.codigo)) : QVariant());
        q.setParam(QStringLiteral("N"), QString::fromLatin1(nosso));
        q.execSql();
        EXPECT_EQ(ParcelaDoTitulo(m.db(), ChaveTitulo{0, QString::fromLatin1(nosso)}), c.parcela);
    }
}

TEST_F(QuitacaoTitulosTest, ThePostingOfASettledTitle)
{
    InserirTituloPago(m, 0, "900", "00001.0725", {{}});
    InserirTituloPago(m, 7, "901", "", {{.tipo = "C"}}, "LIQUIDADO", "250.00", "CONTA REC");
    m.executar(QStringLiteral("update REMESSA set RM_CONTARECEBER = 1234 where RM_NOSSONUMERO = '901'"));
    // The second argument is the column prefix of the table, and the bank account is added for
    // CONTACORRENTE alone. History and code may be null, hence the coalesce; a null in another
    // column would drop the whole line from the list.
    const auto linha = [this](const char *tabela, const char *p) {
        return ler(QStringLiteral("select list(T, '; ') from (select %2DATA || ' ' || %2DOCUMENTO || ' ' || %2TIPO || ' ' || %2VALOR || ' ' || "
                                  "coalesce(%2HISTORICO, '') || ' ' || %2RECLOCPRO || coalesce(' ' || %2CODIGO, '') %3 as T from %1 order by %2SEQ)")
                       .arg(QLatin1String(tabela), QLatin1String(p),
                            QLatin1String(tabela) == u"CONTACORRENTE" ? QStringLiteral("|| ' c' || CC_COBRANCA") : QString()));
    };
    {
        Transacao t(m.db());
        // A sale line with the same code as the receipt.
        Razao::Lancamento venda;
        venda.data = QDate(2025, 7, 12);
        venda.tipo = QStringLiteral("E");
        venda.valor = Currency::fromInt(5);
        venda.origem = QStringLiteral("0");
        // Equal to the receipt's code on purpose, with origin 0 instead of L, so that a reversal
        // going by the code alone would take this line too.
        venda.codigo = 57;
        venda.documento = QStringLiteral("Venda");
        Razao::Lancar(m.db(), venda);
        LancamentoTitulo caixa, banco;
        // No ledger is named, so the default applies and the line goes to CAIXA. The receipt
        // number becomes its code, by which the reversal finds it later.
        caixa.recibo = 57;
        banco.livro = Razao::Livro::ContaCorrente;
        // With an instalment the document reads "Cont 1234-P 01", from the receivable account set
        // above. No receipt is given, so the line carries no code.
        banco.parcela = 1;
        LancarTituloQuitado(m.db(), ChaveTitulo{0, QStringLiteral("900")}, caixa);
        LancarTituloQuitado(m.db(), ChaveTitulo{7, QStringLiteral("901")}, banco);
        t.commit();
    }
    // The double space in the sale line is its empty history. The title's line takes "Loc 1-07/25"
    // from rental and month.
    EXPECT_EQ(linha("CAIXA", "CX_"), QStringLiteral("2025-07-12 Venda E 5.00  0 57; 2025-07-12 Loc 1-07/25 E 1000.00 Rec Aluguél INQUILINO 1 L 57"));
    // c3 is the bank account that title 901's own account 7 names.
    EXPECT_EQ(linha("CONTACORRENTE", "CC_"), QStringLiteral("2025-07-12 Cont 1234-P 01 E 250.00 Rec Conta INQUILINO 1 L c3"));
    {
        // The receipt's reversal removes its own line only.
        Transacao t(m.db());
        Razao::ExcluirDaOrigem(m.db(), QStringLiteral("L"), 57);
        t.commit();
    }
    EXPECT_EQ(linha("CAIXA", "CX_"), QStringLiteral("2025-07-12 Venda E 5.00  0 57"));

    // The main account names no bank account: the default one; with no default, refused.
    Transacao t(m.db());
    LancamentoTitulo banco;
    banco.livro = Razao::Livro::ContaCorrente;
    LancarTituloQuitado(m.db(), ChaveTitulo{0, QStringLiteral("900")}, banco);
    // The earlier bank line starts with "Cont", so the filter leaves the new one, and 4 is the
    // default account it fell back to.
    EXPECT_EQ(ler(QStringLiteral("select max(CC_COBRANCA) from CONTACORRENTE where CC_DOCUMENTO starting 'Loc'")), QStringLiteral("4"));
    // Takes the default mark from all accounts, so nothing is left to fall back to and the posting
    // must throw instead of storing a line without a bank account.
    m.executar(QStringLiteral("update CONFIGURACOES_COBRANCA set CC_CONTAPADRAO = 'N'"));
    EXPECT_THROW(LancarTituloQuitado(m.db(), ChaveTitulo{0, QStringLiteral("900")}, banco),
                 Razao::LancamentoRecusado);
}

TEST(CriticasQuitacao, TheWindowWritesItsLinesWholeAndOpensTheFile)
{
    // The program's folder of this test alone: other test programs write their criticisms at the same time.
    InstalacaoTeste instalacao(InstalacaoTeste::Opcoes{.criarBanco = false});
    // Accented words and a label line built by LinhaCritica, so that both encoding and spacing are
    // put to the test in the file.
    const QStringList criticas{QStringLiteral("Item não encontrado no cadastro de lançamentos."), LinhaCritica(QStringLiteral("Locação"), QStringLiteral("00001")),
                               QString(65, u'-')};
    TFrm_ApropriaRetornoCritica janela(nullptr, criticas);
    janela.show();
    capturar(janela, "criticas_quitacao");
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("ARQUIVO DE RETORNO DO BANCO - Críticas"));
    EXPECT_TRUE(janela.MemoCriticas->isReadOnly());
    ReceptorUrl receptor;
    // Catches file addresses in the receiver, so the clicks start no external program and the test
    // can see what would have been opened.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &receptor, "abrir");
    // Twice: the same file, rewritten whole.
    QTest::mouseClick(janela.BtnTexto, Qt::LeftButton);
    QTest::mouseClick(janela.BtnTexto, Qt::LeftButton);
    // The handler must be removed while the receiver still exists, or the desktop services would
    // keep pointing at a destroyed object.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    const QString arquivo = TFrm_ApropriaRetornoCritica::Arquivo();
    EXPECT_EQ(arquivo, instalacao.caminho(QStringLiteral("CRITICAS.TXT")));
    // Each click opens the file again, even though the path is the same.
    EXPECT_EQ(receptor.abertas, (QList<QUrl>{QUrl::fromLocalFile(arquivo), QUrl::fromLocalFile(arquivo)}));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Latin-1 text with CRLF after every line, the last included. A second click that appended
    // instead of rewriting would leave the content twice and fail here.
    EXPECT_EQ(f.readAll(), (criticas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    // Closed before the removal, because some platforms refuse to delete an open file.
    f.close();
    QFile::remove(arquivo);
    // Escape has to close the window just as a button would.
    QTest::keyClick(&janela, Qt::Key_Escape);
    EXPECT_FALSE(janela.isVisible());
}

} // namespace quitacaotitulos_teste

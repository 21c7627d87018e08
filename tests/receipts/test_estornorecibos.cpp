/*
 * Checks what reversing a settled receipt leaves in the database. Each test settles receipts
 * through QuitarLocatario or QuitarProprietario, calls EstornoRecibos::Estornar with the place the
 * reversal was asked from, and then compares single tables or a snapshot of the database. That
 * origin decides much of the outcome: the form removes the cash or bank posting, while the
 * histories keep it and book a counter-entry dated today. Settings that steer the reversal are
 * written before the call, and the later tests cover refusals, a failure halfway and two
 * workstations at work on one receipt.
 */
#include "RecibosQuitadosTeste.h"
#include "RelogioTeste.h"
#include "TravaOutraEstacao.h"

#include "common/library/ArquivosIni.h"

#include "platform/data/Conexao.h"
#include "platform/data/ErroBanco.h"
#include "receipts/EstornoRecibos.h"

#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace RecibosQuitadosTeste;
using EstornoRecibos::Origem;

namespace estornorecibos_teste {

// NULL reads as empty text, so an expected "" in the tables below, as for LP_LOCACAO, covers a
// column without a value.
QString texto(const QVariant &v) { return v.isNull() ? QString() : v.toString(); }

// Gives every test, and every case of a table-driven test, its own database and a clock set to 20
// May 2024. Counter-entries are dated by that day, while the settlements are dated 10 March.
struct Estorno
{
    DataModuloTeste m;
    RelogioTeste relogio{QDate(2024, 5, 20)};

    Estorno() { Cadastros(m); }

    // The default of 1 matches the number a settlement gets when the test gives no `numero`.
    EstornoRecibos::Resultado estornar(Origem origem, int recibo = 1) { return EstornoRecibos::Estornar(m.db(), origem, recibo); }

    int contar(const QString &sql) const { return m.ler(sql).toInt(); }

    // The one entry of the table, as column → text.
    QVariantMap entrada(const char *tabela) const
    {
        // open() already stands on the first row, so the columns are read before next(), which
        // must then run off the end. A second row is reported with EXPECT because the ASSERT
        // macros work only in functions that return void. The map is returned either way.
        SqlQuery q(m.db());
        q.setSql(QStringLiteral("select * from ") + QLatin1String(tabela));
        q.open();
        QVariantMap r;
        for (const QString &c : q.fieldNames())
            r.insert(c, texto(q.value(c)));
        q.next();
        EXPECT_TRUE(q.eof()) << tabela << " holds more than one row";
        return r;
    }
};

TEST(EstornoRecibos, NoFormularioSoVoltaOLancamentoESomemReciboDiferencaELinha)
{
    Estorno e;
    // Three kinds of line: rent (A), an entry (L) and a difference (P) that names no earlier
    // receipt. Only the L line, item 2, is expected back in LANCLOC.
    QuitarLocatario(e.m, {.itens = {{"A", "1000,00"}, {"L", "80,00"}, {"P", "-30,00"}}, .diferencaCarregada = true});

    const auto r = e.estornar(Origem::FormularioLocatario);

    ASSERT_EQ(r.restaurados.size(), 1);
    EXPECT_EQ(r.restaurados.at(0).item, 2);
    const QVariantMap l = e.entrada("LANCLOC");
    // The result pairs the item number with the key of the new row. The form needs that pair to
    // point its line at the entry that came back.
    EXPECT_EQ(l.value("LL_CODIGO").toInt(), r.restaurados.at(0).codigo);
    EXPECT_EQ(l.value("LL_TIPO"), "L");
    EXPECT_EQ(l.value("LL_DESCRICAO"), "ITEM 2");
    EXPECT_EQ(l.value("LL_VALOR"), "80");
    EXPECT_EQ(l.value("LL_DEBCRED"), "D");
    EXPECT_EQ(l.value("LL_MESREF"), "03/24");
    EXPECT_EQ(l.value("LL_REPASSARPARA"), "IMOBILIARIA");
    // Counts cannot be negative, so a sum of 0 proves that both the header and the lines are gone.
    EXPECT_EQ(e.contar("select count(*) from RECIBLOC") + e.contar("select count(*) from DRELOC"), 0);
    EXPECT_EQ(e.contar("select count(*) from CAIXA"), 0);
}

// Settled and reversed from the owner history: the database is as before the
// settlement (the entry back under a new key) but for the settlement's line,
// its counter-entry and the website queue row.
TEST(EstornoRecibos, HistoricoDeixaSoOLancamentoSuaContrapartidaEAFila)
{
    Estorno e;
    // With 'N' the entry comes back with LP_COMGARANTIA 'N', the value in the row inserted below.
    // Another setting could make the restored row differ from the snapshot.
    e.m.executar(QStringLiteral("update CONFIGURACOES set CF_LANCPROPGARANTIA = 'N'"));
    e.m.executar(QStringLiteral("insert into LANCPRO (LP_CODIGO, LP_LOCACAO, LP_TIPO, LP_DESCRICAO, LP_VALOR, LP_DEBCRED, LP_VENCIMENTO, "
                                "LP_MESREF, LP_LANCIMOVEL, LP_DIVIDIRPART, LP_LANCARDIMOB, LP_TAXACONTR, LP_TAXAADM, LP_TAXAADMSO, "
                                "LP_REPASSARPARA, LP_TAXAADMPORCENTAGEM, LP_COMGARANTIA) values (55, 1, 'L', 'ITEM 2', 80, 'C', "
                                "'2024-03-05', '03/24', 'N', 'N', 'N', 'N', 'N', 'N', 'IMOBILIARIA', 0, 'N')"));
    // The snapshot includes the entry. It is then deleted by hand to play the part of the
    // settlement that consumed it.
    const QStringList antes = Retrato(e.m);
    e.m.executar(QStringLiteral("delete from LANCPRO"));
    QuitarProprietario(e.m, {.itens = {{"A", "1000,00"}, {"L", "80,00"}}});

    e.estornar(Origem::HistoricoProprietario);

    // Takes each earlier line out of the later snapshot once. A line that is missing or changed
    // fails here, and what remains is exactly what settlement and reversal added, with duplicates
    // counted.
    QStringList depois = Retrato(e.m);
    for (const QString &linha : antes)
        EXPECT_TRUE(depois.removeOne(linha)) << linha.toStdString();
    // ASSERT, because the checks below index three elements and would run past the end of a
    // shorter list.
    ASSERT_EQ(depois.size(), 3) << depois.join(u'\n').toStdString();
    // The settlement's posting keeps the payment date, 10 March. The counter-entry carries the
    // clock's day, 20 May.
    EXPECT_TRUE(depois.at(0).startsWith(QStringLiteral("CAIXA|CX_DATA=2024-03-10|")));
    EXPECT_TRUE(depois.at(1).startsWith(QStringLiteral("CAIXA|CX_DATA=2024-05-20|")));
    EXPECT_TRUE(depois.at(2).startsWith(QStringLiteral("EXCLUIRDOSITE|")));
}

// Which items come back, and how, by side and origin.
TEST(EstornoRecibos, ItensRestauradosPorLadoEOrigem)
{
    struct Caso
    {
        const char *nome;
        bool proprietario;
        Origem origem;
        // Type and value, then the earlier receipt a difference came from, then the scheduled
        // entry that an instalment belongs to, then extra columns of the line.
        Item item;
        // 0 makes it a receipt of the property itself: the entry then comes back with LP_IMOVEL 2
        // instead of a contract.
        int locacao;
        // 'N' and 'S' reach LP_COMGARANTIA as they are. With 'P' the origin matters: a property
        // receipt comes back with 'S' from the property history but with an empty column from the
        // form.
        const char *garantia; // CF_LANCPROPGARANTIA
        QVariantMap esperado; // nothing: no entry comes back
    };
    // The value comes back without its sign, which moves into the debit or credit letter, and the
    // letters are opposite on the two sides. For the tenant -40,00 becomes 40 with 'C' and 25,00
    // gets 'D'. For the owner -40,00 becomes 40 with 'D' and 60,00 gets 'C'. Instalments of a
    // scheduled entry (12) bring nothing back. A line of owner 30 returns as that participant's
    // share, with LP_DIVIDIRPART 'S'.
    const QList<Caso> casos = {
        {"credito do locatario", false, Origem::FormularioLocatario, {"L", "-40,00"}, 1, "N", {{"LL_VALOR", "40"}, {"LL_DEBCRED", "C"}}},
        {"diferenca de recibo anterior", false, Origem::HistoricoLocatario, {"P", "25,00", 7}, 1, "N",
         {{"LL_TIPO", "P"}, {"LL_RECLOC", "7"}, {"LL_DEBCRED", "D"}}},
        {"parcela de programado", false, Origem::FormularioLocatario, {"L", "60,00", 0, 12}, 1, "N", {}},
        {"debito do proprietario", true, Origem::FormularioProprietario, {"L", "-40,00"}, 1, "N",
         {{"LP_VALOR", "40"}, {"LP_DEBCRED", "D"}, {"LP_LOCACAO", "1"}, {"LP_LANCIMOVEL", "N"}, {"LP_COMGARANTIA", "N"}}},
        {"parcela do proprietario", true, Origem::HistoricoProprietario, {"L", "60,00", 0, 12}, 1, "S", {}},
        {"garantia S no historico", true, Origem::HistoricoProprietario, {"L", "60,00"}, 1, "S",
         {{"LP_COMGARANTIA", "S"}, {"LP_DEBCRED", "C"}, {"LP_DIVIDIRPART", "N"}, {"LP_TAXAADMPORCENTAGEM", "0"}}},
        {"garantia P com contrato garantido", true, Origem::HistoricoProprietario, {"L", "60,00"}, 1, "P", {{"LP_COMGARANTIA", "S"}}},
        {"garantia P no formulario, recibo de imovel", true, Origem::FormularioProprietario, {"L", "60,00"}, 0, "P",
         {{"LP_IMOVEL", "2"}, {"LP_LANCIMOVEL", "S"}, {"LP_COMGARANTIA", ""}}},
        {"garantia P no historico de imovel", true, Origem::HistoricoImovel, {"L", "60,00"}, 0, "P",
         {{"LP_IMOVEL", "2"}, {"LP_LOCACAO", ""}, {"LP_LANCIMOVEL", "S"}, {"LP_COMGARANTIA", "S"}}},
        // Listed under "Todas" of the owner history, a property receipt comes back as a property entry.
        {"recibo de imovel no historico do proprietario", true, Origem::HistoricoProprietario, {"L", "60,00"}, 0, "N",
         {{"LP_IMOVEL", "2"}, {"LP_LANCIMOVEL", "S"}, {"LP_COMGARANTIA", "N"}}},
        {"coproprietario no historico", true, Origem::HistoricoProprietario, {"L", "60,00", 0, 0, {{"DRP_PROPRIETARIO", 30}}}, 1, "N",
         {{"LP_DIVIDIRPART", "S"}, {"LP_PARTICIPANTE", "30"}}},
        {"coproprietario no formulario", true, Origem::FormularioProprietario,
         {"L", "60,00", 0, 0, {{"DRP_PROPRIETARIO", 30}, {"DRP_DIVIDIRPART", "S"}}}, 1, "N",
         {{"LP_DIVIDIRPART", "S"}, {"LP_PARTICIPANTE", "30"}}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // A new database for each case, since entrada() expects the table to hold one row.
        Estorno e;
        e.m.executar(QStringLiteral("update CONFIGURACOES set CF_LANCPROPGARANTIA = '%1'").arg(QLatin1String(c.garantia)));
        // The rent line is there in every case and must never turn into an entry, or the table
        // would hold a row too many.
        const Recibo r{.itens = {{"A", "1000,00"}, c.item}, .locacao = c.locacao};
        c.proprietario ? QuitarProprietario(e.m, r) : QuitarLocatario(e.m, r);
        e.estornar(c.origem);
        const char *tabela = c.proprietario ? "LANCPRO" : "LANCLOC";
        if (c.esperado.isEmpty()) {
            EXPECT_EQ(e.contar(QStringLiteral("select count(*) from ") + QLatin1String(tabela)), 0);
            continue;
        }
        const QVariantMap l = e.entrada(tabela);
        // Compares only the columns that the case lists. The others may hold anything.
        for (auto it = c.esperado.cbegin(); it != c.esperado.cend(); ++it)
            EXPECT_EQ(l.value(it.key()).toString(), it.value().toString()) << it.key().toStdString();
    }
}

// The posting: deleted by the form, counter-booked today by the histories.
TEST(EstornoRecibos, LancamentoDoLivroPorOrigem)
{
    struct Caso
    {
        const char *nome;
        bool proprietario;
        Origem origem;
        // The book the settlement posts to: Caixa is read back from CAIXA and Banco from
        // CONTACORRENTE. With Nenhum there is no posting, so a history has nothing to
        // counter-book.
        Livro livro;
        int locacao;
        QStringList linhas; // DATA|DOCUMENTO|TIPO|VALOR|HISTORICO|RECLOCPRO|CODIGO|COBRANCA, by date and sequence
    };
    // Each amount is 1100, the 1000,00 of rent plus the 100,00 entry. The counter-entry turns the
    // direction round: a tenant's receipt came in as 'E' and goes out as 'S', an owner's the other
    // way. It has no receipt number in CODIGO, and on the bank side it keeps the 7 in the last
    // column.
    const QList<Caso> casos = {
        {"formulario, banco", false, Origem::FormularioLocatario, Livro::Banco, 1, {}},
        {"historico do locatario, caixa", false, Origem::HistoricoLocatario, Livro::Caixa, 1,
         {"2024-03-10|Loc 1-03/24|E|1100|Rec Aluguel INQUILINO|L|1|", "2024-05-20|Loc 1-03/24|S|1100|Estorno Rec Aluguel INQUILINO|L||"}},
        {"historico do proprietario, banco", true, Origem::HistoricoProprietario, Livro::Banco, 1,
         {"2024-03-10|Loc 1-03/24|S|1100|Pg Aluguel DONO|P|1|7", "2024-05-20|Loc 1-03/24|E|1100|Estorno Rec Aluguel INQUILINO|P||7"}},
        {"historico do imovel, caixa", true, Origem::HistoricoImovel, Livro::Caixa, 0,
         {"2024-03-10|Imóvel - 2-03/2|S|1100|Imóvel - DONO|P|1|", "2024-05-20|Imv 2-03/24|E|1100|Estorno Rec Imóvel DONO|P||"}},
        {"historico sem lancamento", false, Origem::HistoricoLocatario, Livro::Nenhum, 1, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Estorno e;
        // Another line of today: the counter-entry takes the day's next sequence.
        for (const Razao::Livro livro : {Razao::Livro::Caixa, Razao::Livro::ContaCorrente}) {
            Transacao t(e.m.db());
            // Code 99 marks this line so that the queries below can leave it out.
            Razao::Lancar(e.m.db(), {livro, QDate(2024, 5, 20), 7, "X", "OUTRO", "E", Reais("1,00"), "0", 99, false, 0, {}});
            t.commit();
        }
        const Recibo r{.itens = {{"A", "1000,00"}, {"L", "100,00"}}, .livro = c.livro, .locacao = c.locacao};
        c.proprietario ? QuitarProprietario(e.m, r) : QuitarLocatario(e.m, r);
        e.estornar(c.origem);
        QStringList linhas;
        // `is distinct from` also keeps rows whose code is NULL, and the counter-entries are such
        // rows; a plain `<> 99` would drop them. The empty literal fills the place of CC_COBRANCA,
        // so both books give the same eight columns, with the sequence as the ninth.
        for (const char *sql : {"select CX_DATA, CX_DOCUMENTO, CX_TIPO, CX_VALOR, CX_HISTORICO, CX_RECLOCPRO, CX_CODIGO, '', CX_SEQ "
                                "from CAIXA where CX_CODIGO is distinct from 99 order by CX_DATA, CX_SEQ",
                                "select CC_DATA, CC_DOCUMENTO, CC_TIPO, CC_VALOR, CC_HISTORICO, CC_RECLOCPRO, CC_CODIGO, CC_COBRANCA, CC_SEQ "
                                "from CONTACORRENTE where CC_CODIGO is distinct from 99 order by CC_DATA, CC_SEQ"}) {
            SqlQuery q(e.m.db());
            q.setSql(QString::fromUtf8(sql));
            for (q.open(); !q.eof(); q.next()) {
                QStringList v;
                for (int i = 0; i < 8; ++i)
                    v << (i == 0 ? q.value(i).toDate().toString(Qt::ISODate) : texto(q.value(i)));
                linhas << v.join(u'|');
                if (q.value(0).toDate() == QDate(2024, 5, 20)) {
                    // The line with code 99 took sequence 1 of 20 May in each book, so the
                    // counter-entry must be number 2.
                    EXPECT_EQ(q.value(8).toInt(), 2);
                }
            }
        }
        EXPECT_EQ(linhas, c.linhas);
    }
}

TEST(EstornoRecibos, FilaDoSitePorOrigemEConfiguracao)
{
    struct Caso
    {
        const char *nome;
        Origem origem;
        const char *site; // CF_BOLETOSRECIBOSSITE
        int locacao;
        const char *fila; // RECIBO|DESCRICAO, or nothing
    };
    // The form queues nothing even with the site at 'S'. The owner history queues only while the
    // site is on. The property history queues with the site at 'D' too, and leaves the description
    // empty.
    const QList<Caso> casos = {
        {"formulario", Origem::FormularioProprietario, "S", 1, nullptr},
        {"historico do proprietario", Origem::HistoricoProprietario, "S", 1, "1|RECIBO ESTORNADO - FRM_ESTORNAQUITSACAOPROPRIETARIO"},
        {"historico do proprietario, site desligado", Origem::HistoricoProprietario, "D", 1, nullptr},
        {"historico do imovel, site desligado", Origem::HistoricoImovel, "D", 0, "1|"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Estorno e;
        e.m.executar(QStringLiteral("update CONFIGURACOES set CF_BOLETOSRECIBOSSITE = '%1'").arg(QLatin1String(c.site)));
        QuitarProprietario(e.m, {.itens = {{"A", "1000,00"}}, .locacao = c.locacao});
        e.estornar(c.origem);
        // In SQL, joining NULL to a text gives NULL, so without coalesce a row that has no
        // description would look like an empty queue.
        const QString fila = e.m.ler("select RECIBO || '|' || coalesce(DESCRICAO, '') from EXCLUIRDOSITE").toString();
        EXPECT_EQ(fila, c.fila ? QString::fromUtf8(c.fila) : QString());
    }
}

// Every column the write-off changed comes back (the hand write-off mark
// too, or the title could never be reactivated), while it stays written off.
TEST(EstornoRecibos, TituloBaixadoVoltaAoQueEraSoEnquantoBaixadoManualmente)
{
    // The settlement helper writes the title off. The status is then set by hand, once to the
    // manual write-off and once to LIQUIDADO, as if the title had been paid in the meantime.
    for (const char *depois : {"BAIXADOMAN", "LIQUIDADO"}) {
        SCOPED_TRACE(depois);
        Estorno e;
        QuitarLocatario(e.m, {.itens = {{"A", "1000,00"}}, .titulo = true});
        e.m.executar(QStringLiteral("update REMESSA set RM_SITUACAO = '%1'").arg(QLatin1String(depois)));
        e.estornar(Origem::FormularioLocatario);
        // Status, sent to site, manual write-off mark, payment date and amount. A title still
        // written off goes back to ENVIADO with the mark at 'N' and no payment. A paid one keeps
        // all that the settlement wrote, here 2024-03-10 and 1000.00.
        const QString esperado = QLatin1String(depois) == u"BAIXADOMAN" ? QStringLiteral("ENVIADO|S|N|-|-")
                                                                        : QStringLiteral("LIQUIDADO|N|S|2024-03-10|1000.00");
        EXPECT_EQ(e.m.ler("select RM_SITUACAO || '|' || RM_ENVIADOSITE || '|' || RM_RECIBOBAIXAMANUAL || '|' || "
                          "coalesce(cast(RM_DATAPGTO as varchar(10)), '-') || '|' || coalesce(cast(RM_VALORPAGO as varchar(20)), '-') "
                          "from REMESSA")
                      .toString(),
                  esperado);
        // The link between receipt and title goes in both cases, even when the title itself is
        // left alone.
        EXPECT_EQ(e.contar("select count(*) from RECIBLOCTITULOS"), 0);
    }
}

TEST(EstornoRecibos, RecusasNaoAlteramNada)
{
    Estorno e;
    QuitarLocatario(e.m, {.itens = {{"A", "1000,00"}, {"L", "20,00"}}, .diferencaCarregada = true});
    // Receipt 2 settled the difference receipt 1 carried.
    QuitarLocatario(e.m, {.numero = 2, .mes = QStringLiteral("04/24"), .itens = {{"A", "1000,00"}, {"P", "50,00", 1}}});
    // Takes away the open entries by hand, the difference of receipt 1 among them, since receipt 2
    // is meant to have consumed it.
    e.m.executar(QStringLiteral("delete from LANCLOC"));
    const QStringList antes = Retrato(e.m);

    // Returns the text of a refusal, or an empty string if the reversal went through. Any other
    // exception passes on and fails the test.
    const auto mensagem = [&e](int recibo) {
        try {
            e.estornar(Origem::HistoricoLocatario, recibo);
        } catch (const EstornoRecibos::ErroEstorno &erro) {
            return erro.mensagem();
        }
        return QString();
    };
    // Reversals have to run backwards along the chain of differences: undoing receipt 1 first
    // would leave receipt 2 settling a difference that no longer has a source.
    EXPECT_EQ(mensagem(1), QStringLiteral("O recibo 1 não pode ser estornado: a diferença que ele lançou já foi quitada no recibo 2.\r"
                                          "Estorne primeiro o recibo 2."));
    // Receipt 3 was never created. A number that is not found is always reported as already
    // reversed elsewhere.
    EXPECT_EQ(mensagem(3), QStringLiteral("O recibo 3 não existe mais: já foi estornado em outra estação de trabalho.\rNada foi alterado."));
    EXPECT_EQ(Retrato(e.m), antes);

    // A refusal by the database halfway (here deleting the items) leaves everything as it was.
    e.m.executar(QStringLiteral("create exception EX_TESTE 'recusado'"));
    // Makes the database itself refuse the delete of the lines. Receipt 2 is used because nothing
    // depends on it, so the reversal gets past its own checks and fails in the middle of writing.
    e.m.executar(QStringLiteral("create trigger TR_TESTE for DRELOC before delete as begin exception EX_TESTE; end"));
    // The database error arrives as ErroBanco and is not turned into an ErroEstorno. The snapshot
    // that follows proves that the steps already done were rolled back.
    EXPECT_THROW(e.estornar(Origem::HistoricoLocatario, 2), ErroBanco);
    EXPECT_EQ(Retrato(e.m), antes);
}

// Another workstation holds the receipt (or a row the reversal changes): the
// reversal gives up at the workstation's limit, writes nothing and says so;
// once the other one lets go it goes through.
TEST(EstornoRecibos, DesisteNoLimiteDoQueOutraEstacaoSegura)
{
    Estorno e;
    QuitarLocatario(e.m, {.itens = {{"A", "1000,00"}, {"L", "20,00"}}});
    QString naoUsado;
    // Sets this workstation's lock wait to 1, to keep the test short. The last argument is there
    // only because the call takes a variable for the value it reads.
    LerGravarIniSistema(QStringLiteral("GRAVA"), QStringLiteral("CONFIG"), QStringLiteral("EsperaTrava"), QStringLiteral("1"), naoUsado);
    const QStringList antes = Retrato(e.m);
    DadosConexao dados;
    dados.banco = e.m.db().databaseName();
    dados.senha = e.m.db().password();
    // `with lock` holds the selected rows until the other transaction ends. The first case blocks
    // the receipt's header and the second only its lines, and both must end in the same message.
    for (const char *travar : {"select RL_CODIGO from RECIBLOC where RL_CODIGO = 1 with lock",
                               "select DRL_RECIBO from DRELOC where DRL_RECIBO = 1 with lock"}) {
        SCOPED_TRACE(travar);
        TravaOutraEstacao outra(dados, QString::fromLatin1(travar));
        QElapsedTimer relogio;
        relogio.start();
        QString recusa;
        try {
            e.estornar(Origem::HistoricoLocatario, 1);
        } catch (const EstornoRecibos::ErroEstorno &erro) {
            recusa = erro.mensagem();
        }
        // Leaves room above the configured limit, yet fails if the reversal waits for as long as
        // the other workstation holds the row.
        EXPECT_LT(relogio.elapsed(), 4000);
        EXPECT_EQ(recusa, QStringLiteral("Recibo 1: outra estação de trabalho está alterando este recibo agora. "
                                         "Tente novamente em alguns instantes."));
        // A transaction left open after giving up would keep its own locks and block others, so
        // the refusal must also close it.
        EXPECT_FALSE(Transacao::Aberta(e.m.db()));
        outra.liberar();
        EXPECT_EQ(Retrato(e.m), antes);
    }
    // The same connection is used again, which shows that the two refusals left nothing behind
    // that stops a later attempt.
    e.estornar(Origem::HistoricoLocatario, 1);
    EXPECT_EQ(e.contar("select count(*) from RECIBLOC"), 0);
}

// Two workstations reverse the same receipt: one does it, the other is told and writes nothing.
TEST(EstornoRecibos, DuasEstacoesNuncaEstornamDuasVezes)
{
    Estorno e;
    QuitarLocatario(e.m, {.itens = {{"A", "1000,00"}, {"L", "20,00"}}});
    QuitarLocatario(e.m, {.numero = 2, .mes = QStringLiteral("04/24"), .itens = {{"A", "1000,00"}, {"L", "20,00"}}});
    const QString caminho = e.m.db().databaseName();

    // In turn.
    e.estornar(Origem::HistoricoLocatario, 1);
    QString recusa;
    {
        // The inner block ends the life of this handle before Fechar is called: Qt wants no copy
        // of a QSqlDatabase in use when its connection is removed.
        const QSqlDatabase outra = Conexao::Abrir(QStringLiteral("OUTRA"), {QString(), QStringLiteral("3050"), caminho, QStringLiteral("SYSDBA"), {}});
        try {
            EstornoRecibos::Estornar(outra, Origem::HistoricoLocatario, 1);
        } catch (const EstornoRecibos::ErroEstorno &erro) {
            recusa = erro.mensagem();
        }
    }
    Conexao::Fechar(QStringLiteral("OUTRA"));
    EXPECT_TRUE(recusa.startsWith(QStringLiteral("O recibo 1 não existe mais"))) << recusa.toStdString();
    // One entry and one outgoing line, both from the first reversal. A second pass over receipt 1
    // would have made them two.
    EXPECT_EQ(e.contar("select count(*) from LANCLOC"), 1);
    EXPECT_EQ(e.contar("select count(*) from CAIXA where CX_TIPO = 'S'"), 1);

    // With the first transaction still open: the second waits for it, then is told.
    std::atomic<bool> terminou = false;
    // Needs no atomic: the thread writes it and this one reads it only after join().
    QString recusaParalela;
    {
        // The reversal has to run inside this outer transaction without committing by itself, so
        // the rows of receipt 2 stay locked until t.commit().
        Transacao t(e.m.db());
        e.estornar(Origem::HistoricoLocatario, 2);
        std::thread outra([&] {
            {
                // The thread opens a connection of its own, because Qt allows a connection to be
                // used only in the thread that created it.
                const QSqlDatabase db = Conexao::Abrir(QStringLiteral("PARALELA"), {QString(), QStringLiteral("3050"), caminho, QStringLiteral("SYSDBA"), {}});
                try {
                    EstornoRecibos::Estornar(db, Origem::HistoricoLocatario, 2);
                } catch (const EstornoRecibos::ErroEstorno &erro) {
                    recusaParalela = erro.mensagem();
                } catch (const std::exception &erro) {
                    // An exception that leaves a thread ends the whole program. Its text is kept
                    // instead, so the check below fails and shows it.
                    recusaParalela = QString::fromUtf8(erro.what());
                }
            }
            Conexao::Fechar(QStringLiteral("PARALELA"));
            terminou = true;
        });
        // Gives the other thread time to reach the locked receipt. While the transaction is open
        // it must still be waiting.
        QThread::msleep(500);
        EXPECT_FALSE(terminou);
        // The commit has to come before join(): the thread is waiting for locks held here, so
        // joining first would leave each side waiting for the other.
        t.commit();
        outra.join();
    }
    EXPECT_TRUE(recusaParalela.startsWith(QStringLiteral("O recibo 2 não existe mais"))) << recusaParalela.toStdString();
    // One entry and one counter-entry for each of the two receipts, although four reversals were
    // tried.
    EXPECT_EQ(e.contar("select count(*) from LANCLOC"), 2);
    EXPECT_EQ(e.contar("select count(*) from CAIXA where CX_TIPO = 'S'"), 2);
}

} // namespace estornorecibos_teste

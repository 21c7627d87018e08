/*
 * Checks QuitarRecibos, which turns receipts held in memory into settled ones in the database, by
 * running it against a test database and reading back what it wrote. The fixture inserts clients,
 * a property and contracts, fills a header and an item dataset through the tenant receipt run or
 * by hand, and settles them while a scripted partner answers the questions. Pending entries must
 * be in the tables before the run reads them, and a header must be current before a single receipt
 * is settled. Some tests open further connections to cover two workstations, lock waits and
 * refusals.
 */
#include "receipts/QuitacaoRecibos.h"

#include "ArquivoTeste.h"
#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "Reais.h"
#include "TravaOutraEstacao.h"
#include "common/library/ArquivosIni.h"
#include "platform/data/Conexao.h"
#include "platform/core/Relogio.h"
#include "platform/data/MemDataSet.h"
#include "platform/log/Diagnostico.h"
#include "receipt_run/GeracaoLocatario.h"
#include "receipt_run/ReciboEmMemoria.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QThread>

#include <thread>

namespace quitacao_teste {

// Answers the settlement's questions from a script (Yes when none is left)
// and presses "Cancelar" before the receipt `cancelarNo` (1-based).
class InterlocutorTeste : public InterlocutorQuitacao
{
public:
    // Questions pile up over successive settlements, so a test that settles twice clears the list
    // before it checks the second one alone.
    QStringList perguntas;
    // Used up from the front. With {false} the first question gets No and whatever follows gets
    // Yes, which is how the bank title test declines once and then accepts without changing the
    // script.
    QList<bool> respostas;
    QStringList progresso;
    // Zero means no cancelling: the call count is raised before it is compared, so the first value
    // it can match is 1.
    int cancelarNo = 0;

    bool Perguntar(const QString &texto) override
    {
        perguntas << texto;
        return respostas.isEmpty() ? true : respostas.takeFirst();
    }
    void Progresso(int percentual, const QString &legenda) override
    {
        // Percentage and caption are kept as one text, for example "20% Quitando 1/5", so a single
        // comparison covers both.
        progresso << QStringLiteral("%1% %2").arg(percentual).arg(legenda);
    }
    // Each call counts, even when the answer is no. With cancelarNo = 2 the first call returns
    // false and the second true, so the first receipt goes through and the run stops before the
    // second.
    bool Cancelado() override { return ++m_vezes == cancelarNo; }

private:
    int m_vezes = 0;
};

// Shared by Conteudo, which takes a snapshot of these tables, and by the partial payment test,
// which empties them between its cases. A table the settlement starts to write has to be added
// here, or a "nothing changed" check would not notice it.
const char *const Tabelas[] = {"RECIBLOC", "DRELOC", "RECIBPRO", "DREPRO", "CAIXA", "CONTACORRENTE",
                               "LANCLOC", "LANCPRO", "REMESSA", "RECIBLOCTITULOS"};

// The receipts of a run in the form's two datasets, and the tables the
// settlement writes.
class Quitacao : public ::testing::Test
{
protected:
    DataModuloTeste m;
    GravadorDialogos dialogos;
    ds::MemDataSet cabecalhos;
    ds::MemDataSet itens;
    InterlocutorTeste interlocutor;
    // Read by Quitar at the moment of the call, so a test may change the mode between two
    // settlements. Googletest builds a new fixture for each test, so a change does not carry over
    // to the next one.
    OpcoesQuitacao opcoes;

    void SetUp() override
    {
        // Answers the message dialogs, which are recorded apart from the questions put to the
        // interlocutor. Tests look for refusals in dialogos and for yes/no questions in
        // interlocutor.perguntas.
        dialogos.aceitarTodos();
        opcoes.modo = QStringLiteral("TODOS");
        opcoes.modoRecibo = QStringLiteral("LOCATARIO");
        m.executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME) values (10, 'DONO UM')"));
        m.executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME) values (11, 'DONO DOIS')"));
        m.executar(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO) values (1, 'RUA A', 10)"));
        // Lays out both datasets before a test touches them; Executar, Acrescentar and the direct
        // field writes all address fields by name.
        CriarDataSetsRecibos(cabecalhos, itens);
    }

    // Contracts 1..n of property 1, tenant 20 + k named so that sorting by
    // name reverses the contract order; rent 1000,00 due on the 10th.
    void Contratos(int n)
    {
        for (int k = 1; k <= n; ++k) {
            // The letter runs backwards: k = 1 gives client 21 "INQUILINO E" and k = 5 gives
            // client 25 "INQUILINO A". Up to n = 5 the names stay within the letters. Executar
            // builds the same codes and names, so both formulas must change together.
            m.executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME) values (%1, 'INQUILINO %2')").arg(20 + k).arg(QChar(u'F' - k)));
            m.executar(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA) values (%1, 1, %2, 'N')")
                           .arg(k)
                           .arg(20 + k));
        }
    }

    // Runs the tenant receipt run over contracts 1..n for `mes`, paid on `pagamento`.
    void Executar(int n, const char *mes = "05/24", QDate pagamento = QDate(2024, 5, 10))
    {
        Executar(n, cabecalhos, itens, mes, pagamento);
    }
    // Takes the datasets as parameters so that a test can give a second workstation its own copy
    // of the same run. The default payment date is the 10th, the day the rent is due, and the
    // tests count on the rent staying at exactly 1000,00.
    void Executar(int n, ds::MemDataSet &cab, ds::MemDataSet &its, const char *mes = "05/24", QDate pagamento = QDate(2024, 5, 10))
    {
        ParametrosExecucao p;
        // First and last month are the same, so the run yields one receipt per contract.
        p.mesInicial = p.mesFinal = QString::fromLatin1(mes);
        p.pagamento = pagamento;
        QList<int> codigos;
        for (int k = 1; k <= n; ++k) {
            ContratoRecibo c;
            c.codigo = k;
            // Contract and tenant codes repeat what Contratos inserted. The contract data is
            // handed over in memory here, but the settlement later works on the database rows, so
            // Contratos(n) has to come first with at least the same n.
            c.locatario = 20 + k;
            c.valor = Reais("1000,00");
            c.diaPgtoLoc = 10;
            c.bonus.diaPagamento = 10;
            c.diaBase = 1;
            c.inicioLocacao = QDate(2020, 1, 1);
            c.inicioCobranca = QStringLiteral("01/20");
            c.nomeLocatario = QStringLiteral("INQUILINO %1").arg(QChar(u'F' - k));
            c.nomeProprietario = QStringLiteral("DONO UM");
            c.motivo.codigo = k;
            p.contratos.append(c);
            codigos.append(k);
        }
        ConfiguracaoRecibos cfg;
        cfg.discriminar = true;
        cfg.vencFeriado = QStringLiteral("I");
        // Pending entries reach the receipts through this read. A LANCLOC row inserted after it
        // would not be on the receipt, and one deleted after it stays on the receipt in memory,
        // which LancamentoJaConsumidoRecusaOReciboEContinua makes use of.
        const DadosExecucao dados = LerDadosExecucao(m.db(), codigos, {p.mesInicial});
        CarregarRecibos(GerarRecibosLocatario(p, dados, cfg).recibos, cab, its);
    }

    // Runs on the fixture's main connection and its own two datasets. Tests that play another
    // workstation call QuitarRecibos directly with another connection and other datasets.
    ResultadoQuitacao Quitar() { return QuitarRecibos(m.db(), cabecalhos, itens, opcoes, interlocutor); }

    // The text is appended after "from", so it may carry a condition as well as a table name, as
    // in "DRELOC where DRL_TIPO = 'D'".
    int Contar(const QString &sql) const { return m.ler(QStringLiteral("select count(*) from ") + sql).toInt(); }

    // Every row of the tables the settlement writes, as text.
    QStringList Conteudo() const
    {
        QStringList linhas;
        for (const char *tabela : Tabelas) {
            SqlQuery q(m.db());
            q.setSql(QStringLiteral("select * from %1").arg(QLatin1String(tabela)));
            for (q.open(); !q.eof(); q.next()) {
                // The table name leads each line, so equal values in two tables remain distinct in
                // the snapshot.
                QStringList valores{QLatin1String(tabela)};
                for (int i = 0; i < q.fieldNames().size(); ++i)
                    valores << q.value(i).toString();
                linhas << valores.join(u'|');
            }
        }
        // The selects have no order by, so the rows may come back in any order; sorting makes two
        // snapshots comparable with a plain equality.
        linhas.sort();
        return linhas;
    }

    // Appends a row as a run would, field by field.
    static void Acrescentar(ds::MemDataSet &d, const QVariantMap &campos)
    {
        d.append();
        // QVariantMap iterates by key, so fields are set in alphabetical order and not in the
        // order written at the call. Fields left out of the map are not touched, which is how a
        // property receipt ends up without a contract.
        for (auto i = campos.cbegin(); i != campos.cend(); ++i)
            d.field(i.key()).setValue(i.value());
        d.post();
    }
    // Wraps the amount in its own type rather than as text or a double, so money enters the
    // dataset fields as an exact value.
    static QVariant Valor(const char *reais) { return QVariant::fromValue(Reais(reais)); }

    // A partial-payment difference on the current header, as the form makes it.
    void Diferenca(const char *valor, const QVariant &mesLancamento)
    {
        // Contract, person and month are copied from the current header, so the header must be
        // positioned first. The item number 9 only keeps the row apart in memory: the settlement
        // numbers the lines it writes from 1. LANC_AJUSTADO and MESLANCAMENTO mark the row as a
        // difference to carry over and give the month it goes to; a null month is allowed.
        Acrescentar(itens, {{"DRL_ITEM", 9}, {"DRL_LOCACAO", Cab("RL_LOCACAO").value()},
                            {"DRL_PROPRIETARIO", Cab("RL_LOCATARIO").value()}, {"DRL_TIPO", "P"}, {"DRL_GRUPO", 0},
                            {"DRL_DESCRICAO", "Lancado no proximo mes"}, {"DRL_MESREF", Cab("RL_MESREF").value()},
                            {"DRL_VENCIMENTO", QDate(2024, 3, 15)}, {"DRL_MULTA", Valor("0,00")}, {"DRL_VALOR", Valor(valor)},
                            {"DRL_VALORPAGO", Valor(valor)}, {"LANC_AJUSTADO", "S"}, {"MESLANCAMENTO", mesLancamento}});
    }

    // Owner receipts: contract 7 of property 1 for owner 10 and co-owner 11
    // (each with the rent share and an entry of its own: the owner's 300, the
    // co-owner's 302), and property 1's own receipt for owner 10.
    void RecibosProprietarios()
    {
        opcoes.modoRecibo = QStringLiteral("PROPRIETARIO");
        m.executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME) values (20, 'INQUILINO')"));
        m.executar(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA) values (7, 1, 20, 'N')"));
        // The two entries differ in who they belong to: 300 names no participant, while 302 names
        // co-owner 11 and is marked for sharing. Both are debits stored as a positive 50 with 'D';
        // on the receipts below they appear as -50,00.
        for (const char *sql : {"insert into LANCPRO (LP_CODIGO, LP_LOCACAO, LP_TIPO, LP_DESCRICAO, LP_VALOR, LP_DEBCRED, "
                                 "LP_MESREF, LP_DIVIDIRPART) values (300, 7, 'L', 'PINTURA', 50, 'D', '05/24', 'N')",
                                 "insert into LANCPRO (LP_CODIGO, LP_LOCACAO, LP_TIPO, LP_DESCRICAO, LP_VALOR, LP_DEBCRED, "
                                 "LP_MESREF, LP_DIVIDIRPART, LP_PARTICIPANTE) values (302, 7, 'L', 'PINTURA', 50, 'D', '05/24', 'S', 11)"})
            m.executar(QString::fromLatin1(sql));
        m.executar(QStringLiteral("insert into LANCPRO (LP_CODIGO, LP_IMOVEL, LP_TIPO, LP_DESCRICAO, LP_VALOR, LP_DEBCRED, "
                                  "LP_MESREF) values (301, 1, 'L', 'IPTU', 40, 'D', '05/24')"));
        // In an owner run RL_LOCATARIO holds the owner's code, not a tenant's. Each owner gets
        // 500,00 of rent less the 50,00 entry, which makes the 450,00 paid in the header.
        for (const auto &[dono, nome] : {std::pair{10, "DONO UM"}, std::pair{11, "DONO DOIS"}}) {
            Acrescentar(cabecalhos, {{"RL_LOCACAO", 7}, {"RL_LOCATARIO", dono}, {"CL_NOME", nome}, {"RL_MESREF", "05/24"},
                                     {"RL_DATAPGTO", QDate(2024, 5, 12)}, {"RL_VALORPAGO", Valor("450,00")}});
            Acrescentar(itens, {{"DRL_ITEM", 1}, {"DRL_LOCACAO", 7}, {"DRL_PROPRIETARIO", dono}, {"DRL_TIPO", "A"},
                                {"DRL_DESCRICAO", "Aluguel"}, {"DRL_MESREF", "05/24"}, {"DRL_VALOR", Valor("500,00")},
                                {"DRL_VALORPAGO", Valor("500,00")}, {"DRP_DIVIDIRPART", "S"}, {"DRP_LANCARDIMOB", "S"}});
            // DRL_CODLANC ties the item to its LANCPRO row, the one the settlement must consume.
            // Each owner points to a different entry, 300 or 302; with a shared one the second
            // receipt would find it already gone.
            Acrescentar(itens, {{"DRL_ITEM", 2}, {"DRL_LOCACAO", 7}, {"DRL_PROPRIETARIO", dono}, {"DRL_TIPO", "L"},
                                {"DRL_DESCRICAO", "PINTURA"}, {"DRL_MESREF", "05/24"}, {"DRL_VALOR", Valor("-50,00")},
                                {"DRL_VALORPAGO", Valor("-50,00")}, {"DRL_CODLANC", dono == 10 ? 300 : 302},
                                {"DRP_DIVIDIRPART", dono == 10 ? "N" : "S"}});
        }
        // Has RP_IMOVEL and no RL_LOCACAO, which is what sets a property's own receipt apart from
        // a contract's. It holds nothing but the 40,00 debit, so its net is negative.
        Acrescentar(cabecalhos, {{"RP_IMOVEL", 1}, {"RL_LOCATARIO", 10}, {"CL_NOME", "DONO UM"}, {"CL_NOME_1", "DONO UM"},
                                 {"RL_MESREF", "05/24"}, {"RL_DATAPGTO", QDate(2024, 5, 12)}, {"RL_VALORPAGO", Valor("-40,00")}});
        Acrescentar(itens, {{"DRL_ITEM", 1}, {"DRP_IMOVEL", 1}, {"DRL_PROPRIETARIO", 10}, {"DRL_TIPO", "L"},
                            {"DRL_DESCRICAO", "IPTU"}, {"DRL_MESREF", "05/24"}, {"DRL_VALOR", Valor("-40,00")},
                            {"DRL_VALORPAGO", Valor("-40,00")}, {"DRL_CODLANC", 301}, {"DRP_LANCIMOVEL", "S"}});
        // The property receipt has no contract and a null sorts before contract 7, so it is
        // settled first and takes number 1.
        cabecalhos.setIndexFieldNames(QStringLiteral("RL_LOCACAO"));
    }

    // The current header's field.
    ds::Field &Cab(const char *nome) { return cabecalhos.field(QLatin1String(nome)); }
    // Moves the current record, which Cab reads and a SELECIONADO settlement works on. The result
    // should be asserted, because a failed search would leave later checks looking at some other
    // receipt.
    bool Localizar(int locacao) { return cabecalhos.locate(QStringLiteral("RL_LOCACAO"), locacao); }
};

// Follows five receipts through a full settlement. The index on the tenant's name reverses the
// contract order, so the numbers show that the grid order decides: contract 5 gets receipt 1 and
// contract 2 gets receipt 4. Contract 2 also has a pending debit of 80, so its receipt, its items
// and its cash line can be traced as 1000 + 80 = 1080, and the entry must be gone from LANCLOC
// afterwards.
TEST_F(Quitacao, TodosNumeraNaOrdemDaGradeLancaNoCaixaEConsomeOsLancamentos)
{
    Contratos(5);
    m.executar(QStringLiteral("insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_TIPO, LL_DESCRICAO, LL_VALOR, LL_DEBCRED, "
                              "LL_VENCIMENTO, LL_MESREF) values (100, 2, 'L', 'CONDOMINIO', 80, 'D', '2024-05-10', '05/24')"));
    Executar(5);
    cabecalhos.setIndexFieldNames(QStringLiteral("CL_NOME"));

    const ResultadoQuitacao r = Quitar();

    EXPECT_EQ(r.quitados, 5);
    EXPECT_EQ(interlocutor.perguntas,
              QStringList({QStringLiteral("Tem certeza de que deseja quitar todos os recibos?"),
                           QStringLiteral("5 recibos quitados com sucesso. Deseja imprimir recibos?")}));
    EXPECT_TRUE(r.imprimir);
    EXPECT_EQ(interlocutor.progresso.first(), QStringLiteral("20% Quitando 1/5"));
    // Sorted by name, contract 5 comes first.
    for (int k = 1; k <= 5; ++k) {
        ASSERT_TRUE(Localizar(k));
        EXPECT_EQ(Cab("RL_CODIGO").asInteger(), 6 - k);
        EXPECT_EQ(Cab("QUITADO").asString(), QStringLiteral("S"));
        EXPECT_EQ(m.ler(QStringLiteral("select RL_LOCACAO from RECIBLOC where RL_CODIGO = %1").arg(6 - k)).toInt(), k);
    }
    ASSERT_TRUE(Localizar(2));
    EXPECT_EQ(Currency::fromVariant(m.ler(QStringLiteral("select RL_VALORPAGO from RECIBLOC where RL_CODIGO = 4"))), Reais("1080,00"));
    EXPECT_EQ(Contar(QStringLiteral("LANCLOC")), 0);
    EXPECT_EQ(m.ler(QStringLiteral("select list(DRL_ITEM || ':' || DRL_TIPO || ':' || DRL_VALOR, ' ') from "
                                   "(select * from DRELOC where DRL_RECIBO = 4 order by DRL_ITEM)"))
                  .toString(),
              QStringLiteral("1:A:1000.00 2:L:80.00"));
    // CX_CODIGO carries the receipt number, so 4 picks the line of contract 2. CX_SEQ is 4 too,
    // since each receipt before it wrote one line for the same day.
    SqlQuery caixa(m.db());
    caixa.setSql(QStringLiteral("select CX_DATA, CX_SEQ, CX_DOCUMENTO, CX_TIPO, CX_VALOR, CX_HISTORICO, CX_RECLOCPRO, CX_CODIGO "
                                "from CAIXA where CX_CODIGO = 4"));
    caixa.open();
    EXPECT_EQ(caixa.asDate(QStringLiteral("CX_DATA")), QDate(2024, 5, 10));
    EXPECT_EQ(caixa.asInteger(QStringLiteral("CX_SEQ")), 4);
    EXPECT_EQ(caixa.asString(QStringLiteral("CX_DOCUMENTO")), QStringLiteral("Loc 2-05/24"));
    EXPECT_EQ(caixa.asString(QStringLiteral("CX_TIPO")), QStringLiteral("E"));
    EXPECT_EQ(caixa.asCurrency(QStringLiteral("CX_VALOR")), Reais("1080,00"));
    EXPECT_EQ(caixa.asString(QStringLiteral("CX_HISTORICO")), QStringLiteral("Rec Aluguel INQUILINO D"));
    EXPECT_EQ(caixa.asString(QStringLiteral("CX_RECLOCPRO")), QStringLiteral("L"));
    EXPECT_EQ(Contar(QStringLiteral("CAIXA")), 5);
}

TEST_F(Quitacao, ReciboDeLiquidoNegativoLancaSaidaNoCaixa)
{
    // A credit to the tenant above the rent: the receipt pays 200,00 back.
    Contratos(1);
    // Credit of 1200 against a rent of 1000 gives a net of -200. The cash book states direction by
    // type, so the line must be 'S' with a positive 200.00, while the receipt itself keeps the
    // sign.
    m.executar(QStringLiteral("insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_TIPO, LL_DESCRICAO, LL_VALOR, LL_DEBCRED, "
                              "LL_VENCIMENTO, LL_MESREF) values (100, 1, 'L', 'DEVOLUCAO', 1200, 'C', '2024-05-10', '05/24')"));
    Executar(1);
    ASSERT_TRUE(Localizar(1));
    ASSERT_EQ(Cab("RL_VALORPAGO").asCurrency(), Reais("-200,00"));

    EXPECT_EQ(Quitar().quitados, 1);

    EXPECT_EQ(m.ler(QStringLiteral("select list(CX_TIPO || ' ' || CX_VALOR || ' ' || CX_RECLOCPRO || ' ' || CX_CODIGO) from CAIXA")).toString(),
              QStringLiteral("S 200.00 L 1"));
    EXPECT_EQ(Currency::fromVariant(m.ler(QStringLiteral("select RL_VALORPAGO from RECIBLOC where RL_CODIGO = 1"))), Reais("-200,00"));
}

TEST_F(Quitacao, TabelaVazia_OPrimeiroReciboEhUm_SelecionadoQuitaSoOAtual)
{
    Contratos(2);
    Executar(2);
    ASSERT_TRUE(Localizar(2));
    opcoes.modo = QStringLiteral("SELECIONADO");

    EXPECT_EQ(Quitar().quitados, 1);

    EXPECT_EQ(Cab("RL_CODIGO").asInteger(), 1);
    EXPECT_EQ(interlocutor.perguntas, QStringList{QStringLiteral("Recibo quitado com sucesso. Deseja imprimir recibo?")});
    EXPECT_EQ(m.ler(QStringLiteral("select RL_LOCACAO from RECIBLOC")).toInt(), 2);
    ASSERT_TRUE(Localizar(1));
    EXPECT_TRUE(Cab("QUITADO").isNull());
}

// The form's choices for one receipt of a rent and its description line.
struct CasoOpcoes
{
    const char *nome;
    bool sintetico;
    bool banco;
    bool lancar;
    // Zero cannot stand for "no rows" here: it makes the test compare with the number of items in
    // memory.
    int itens;          // rows in DRELOC (0: every in-memory item)
    int caixa;          // lines in CAIXA
    int contaCorrente;  // lines in CONTACORRENTE
    const char *recebidoVia;
};

class OpcoesDaQuitacao : public Quitacao, public ::testing::WithParamInterface<CasoOpcoes>
{
};

TEST_P(OpcoesDaQuitacao, GravaItensELancamentoConformeAEscolha)
{
    const CasoOpcoes &c = GetParam();
    // Account 1 is the default and account 3 is the one linked in the header below. The bank case
    // expects 3, so a linked account must win over the default; the owner receipts test has no
    // link and expects 1.
    m.executar(QStringLiteral("insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_CONTAPADRAO, CC_GERARCOBRANCA) values (1, 'S', 'N')"));
    m.executar(QStringLiteral("insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_CONTAPADRAO, CC_GERARCOBRANCA) values (3, 'N', 'N')"));
    Contratos(1);
    Executar(1);
    // A description line under the rent, as the run writes when the agency itemises.
    itens.append();
    // Shares item number 1 with the rent on purpose. The check that max(DRL_ITEM) equals the row
    // count then shows that the lines are renumbered as they are saved, 1 and 2 here, and not
    // copied with their numbers from memory.
    itens.field(QStringLiteral("DRL_ITEM")).setAsInteger(1);
    itens.field(QStringLiteral("ORDENACAO")).setAsString(OrdemDescricao(1));
    itens.field(QStringLiteral("DRL_LOCACAO")).setAsInteger(1);
    itens.field(QStringLiteral("DRL_PROPRIETARIO")).setAsInteger(21);
    itens.field(QStringLiteral("DRL_TIPO")).setAsString(QStringLiteral("D"));
    itens.field(QStringLiteral("DRL_DESCRICAO")).setAsString(QStringLiteral("* Referente ao mes 05/24"));
    itens.field(QStringLiteral("DRL_MESREF")).setAsString(QStringLiteral("05/24"));
    itens.post();
    ASSERT_EQ(itens.recordCount(), 2);
    cabecalhos.edit();
    Cab("CONTABANCARIAVINCULADA").setAsInteger(3);
    cabecalhos.post();
    opcoes.sintetico = c.sintetico;
    opcoes.recebidoPeloBanco = c.banco;
    opcoes.lancar = c.lancar;

    EXPECT_EQ(Quitar().quitados, 1);

    EXPECT_EQ(Contar(QStringLiteral("DRELOC")), c.itens == 0 ? itens.recordCount() : c.itens);
    EXPECT_EQ(m.ler(QStringLiteral("select max(DRL_ITEM) from DRELOC")).toInt(), Contar(QStringLiteral("DRELOC")));
    // The summarised form leaves out the description line and keeps the rent, so DRELOC has one
    // row instead of two.
    EXPECT_EQ(Contar(QStringLiteral("DRELOC where DRL_TIPO = 'D'")), c.sintetico ? 0 : 1);
    EXPECT_EQ(Contar(QStringLiteral("CAIXA")), c.caixa);
    EXPECT_EQ(Contar(QStringLiteral("CONTACORRENTE")), c.contaCorrente);
    if (c.contaCorrente) {
        EXPECT_EQ(m.ler(QStringLiteral("select CC_COBRANCA from CONTACORRENTE")).toInt(), 3);
    }
    EXPECT_EQ(m.ler(QStringLiteral("select RL_RECEBIDOVIA from RECIBLOC")).toString(), QLatin1String(c.recebidoVia));
}

// The cases change one choice at a time from the first. The bank choice moves the entry from CAIXA
// to CONTACORRENTE and changes RL_RECEBIDOVIA; switching off lancar writes to neither but still
// saves the receipt and its items.
INSTANTIATE_TEST_SUITE_P(
    Casos, OpcoesDaQuitacao,
    ::testing::Values(CasoOpcoes{"AnaliticoCaixa", false, false, true, 0, 1, 0, "CAIXA"},
                      CasoOpcoes{"SinteticoCaixa", true, false, true, 1, 1, 0, "CAIXA"},
                      CasoOpcoes{"Banco", false, true, true, 0, 0, 1, "MANUAL - VIA BANCO"},
                      CasoOpcoes{"SemLancarNoCaixa", false, false, false, 0, 0, 0, "CAIXA"}),
    [](const auto &info) { return std::string(info.param.nome); });

TEST_F(Quitacao, RecibosBloqueadosNaoSaoQuitados)
{
    Contratos(2);
    Executar(2);
    for (cabecalhos.first(); !cabecalhos.eof(); cabecalhos.next()) {
        cabecalhos.edit();
        Cab("LO_BLOQUEIOLOC").setAsString(QStringLiteral("S"));
        // The block runs to 06/24 and the receipts are for 05/24, so both fall inside it. With
        // every receipt skipped the user gets the error message and no offer to print.
        Cab("LO_BLOQUEIOLOCMES").setAsString(QStringLiteral("06/24"));
        cabecalhos.post();
    }

    EXPECT_EQ(Quitar().quitados, 0);

    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Não foi possível quitar nenhum recibo. Verifique se os recibos estão bloqueados."));
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Erro (Quitar)"));
    EXPECT_EQ(Contar(QStringLiteral("RECIBLOC")), 0);
}

// A partial payment's difference becomes a pending entry of the month set
// on it (the next when none), the opposite way round.
TEST_F(Quitacao, DiferencaDePagamentoParcialViraLancamentoPendente)
{
    struct Caso
    {
        // Each row reads as run type, month set on the difference, and the entry expected. The
        // difference is -150,00 for a receipt of 03/24: for a tenant it comes back as a debit of
        // 150.00, for an owner as a credit. With no month set it goes to the month after the
        // receipt's, 04/24.
        const char *modo;
        const char *mesLancamento;
        const char *lancamento;  // tipo|descricao|valor|debcred|mes|origem
    } casos[] = {
        {"LOCATARIO", "03/24", "P|Diferenca do mes anterior|150.00|D|03/24|1"},
        {"LOCATARIO", nullptr, "P|Diferenca do mes anterior|150.00|D|04/24|1"},
        {"PROPRIETARIO", "04/24", "P|Diferenca do mes anterior|150.00|C|04/24|1"},
    };
    Contratos(1);
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.modo) + " " + (c.mesLancamento ? c.mesLancamento : "-"));
        // The cases share one fixture, so rows and sequences are reset before each. The expected
        // text ends with the number of the receipt the entry came from, which is 1 only if
        // numbering starts over. The contract is not in these tables and survives.
        for (const char *t : Tabelas)
            m.executar(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        for (const char *seq : {"SEQ_RECIBLOC", "SEQ_RECIBPRO"})
            m.executar(QStringLiteral("alter sequence %1 restart with 0").arg(QLatin1String(seq)));
        CriarDataSetsRecibos(cabecalhos, itens);
        const bool proprietario = QLatin1String(c.modo) == QLatin1String("PROPRIETARIO");
        opcoes.modoRecibo = QLatin1String(c.modo);
        Acrescentar(cabecalhos, {{"RL_LOCACAO", 1}, {"RL_LOCATARIO", proprietario ? 10 : 21}, {"CL_NOME", "X"},
                                 {"RL_MESREF", "03/24"}, {"RL_DATAPGTO", QDate(2024, 3, 15)}, {"RL_VALORPAGO", Valor("850,00")}});
        Acrescentar(itens, {{"DRL_ITEM", 1}, {"DRL_LOCACAO", 1}, {"DRL_PROPRIETARIO", Cab("RL_LOCATARIO").value()},
                            {"DRL_TIPO", "A"}, {"DRL_DESCRICAO", "Aluguel"}, {"DRL_MESREF", "03/24"},
                            {"DRL_VALOR", Valor("1000,00")}, {"DRL_VALORPAGO", Valor("1000,00")}});
        Diferenca("-150,00", c.mesLancamento ? QVariant(QLatin1String(c.mesLancamento)) : QVariant());

        ASSERT_EQ(Quitar().quitados, 1);

        const QString sql = proprietario
                                ? QStringLiteral("select LP_TIPO || '|' || LP_DESCRICAO || '|' || LP_VALOR || '|' || LP_DEBCRED "
                                                 "|| '|' || LP_MESREF || '|' || LP_RECPRO from LANCPRO")
                                : QStringLiteral("select LL_TIPO || '|' || LL_DESCRICAO || '|' || LL_VALOR || '|' || LL_DEBCRED "
                                                 "|| '|' || LL_MESREF || '|' || LL_RECLOC from LANCLOC");
        EXPECT_EQ(m.ler(sql).toString(), QLatin1String(c.lancamento));
        // The difference is saved as a line of the receipt as well as turned into a pending entry,
        // hence two items: the rent and the difference.
        EXPECT_EQ(Contar(proprietario ? QStringLiteral("DREPRO") : QStringLiteral("DRELOC")), 2);
    }
}

TEST_F(Quitacao, TituloEmAbertoNoBancoPerguntaAntesEBaixaSoOTituloDaConta)
{
    // Two accounts hold a title with the same bank number, but REMESSAITEM ties the contract to
    // account 1 only. Looking the title up by number alone would also write off account 2, so that
    // row must come out unchanged.
    Contratos(1);
    for (const char *sql : {
             "insert into REMESSA (RM_CONTA, RM_NOSSONUMERO, RM_SITUACAO, RM_ENVIADOSITE) values (1, '555', 'REGISTRADO', 'S')",
             "insert into REMESSA (RM_CONTA, RM_NOSSONUMERO, RM_SITUACAO, RM_ENVIADOSITE) values (2, '555', 'REGISTRADO', 'S')",
             "insert into REMESSAITEM (RI_CONTA, RI_NOSSONUMERO, RI_ITEM, RI_LOCACAO, RI_MESREF) values (1, '555', 1, 1, '05/24')",
         })
        m.executar(QString::fromLatin1(sql));
    const QString pergunta = QStringLiteral("A locação \"1\" referente ao mês \"05/24\" foi enviada para o banco no arquivo de "
                                            "remessa.\r\rDeseja quitá-la manualmente assim mesmo?");
    Executar(1);
    opcoes.modo = QStringLiteral("SELECIONADO");
    // One No for the warning about the bank. The refusal must leave no receipt behind; the second
    // call finds the script empty, gets Yes and settles.
    interlocutor.respostas = {false};

    EXPECT_EQ(Quitar().quitados, 0);
    EXPECT_EQ(interlocutor.perguntas, QStringList{pergunta});
    EXPECT_EQ(Contar(QStringLiteral("RECIBLOC")), 0);

    interlocutor.perguntas.clear();
    EXPECT_EQ(Quitar().quitados, 1);
    EXPECT_EQ(interlocutor.perguntas.first(), pergunta);
    // In SQL a null in a concatenation makes the whole text null, and list() leaves nulls out. The
    // coalesce keeps the row of account 2, which has no manual write-off mark, in the result.
    EXPECT_EQ(m.ler(QStringLiteral("select list(RM_CONTA || ':' || RM_SITUACAO || ':' || RM_ENVIADOSITE || ':' || "
                                   "coalesce(RM_RECIBOBAIXAMANUAL, '-'), ' ') from (select * from REMESSA order by RM_CONTA)"))
                  .toString(),
              QStringLiteral("1:BAIXADOMAN:N:S 2:REGISTRADO:S:-"));
    // What the write-off changed, as it was, for a reversal to put back.
    EXPECT_EQ(m.ler(QStringLiteral("select RT_RECIBO || ':' || RT_CONTA || ':' || RT_NOSSONUMERO || ':' || RT_SITUACAO || ':' || "
                                   "RT_ENVIADOSITE || ':' || coalesce(RT_RECIBOBAIXAMANUAL, '-') || ':' || "
                                   "coalesce(cast(RT_DATAPGTO as varchar(10)), '-') || ':' || "
                                   "coalesce(cast(RT_VALORPAGO as varchar(20)), '-') from RECIBLOCTITULOS"))
                  .toString(),
              QStringLiteral("1:1:555:REGISTRADO:S:-:-:-"));
}

// Contract 2 sits in the middle of three, yet progress must read 1/1 and 100%: the total is the
// number of receipts to settle, not the rows in the grid.
TEST_F(Quitacao, OSelecionadoContaUmDeUm)
{
    Contratos(3);
    Executar(3);
    cabecalhos.setIndexFieldNames(QStringLiteral("RL_LOCACAO"));
    ASSERT_TRUE(Localizar(2));
    opcoes.modo = QStringLiteral("SELECIONADO");
    ASSERT_EQ(Quitar().quitados, 1);
    EXPECT_EQ(interlocutor.progresso, QStringList{QStringLiteral("100% Quitando 1/1")});
}

TEST_F(Quitacao, ReciboQuitadoNaoEhQuitadoDeNovo_NemPorOutraEstacao)
{
    Contratos(1);
    Executar(1);
    // Another workstation made the same run.
    ds::MemDataSet cab2, itens2;
    CriarDataSetsRecibos(cab2, itens2);
    // Done before the first settlement, so this copy still believes the receipt is open. That
    // makes the second half of the test depend on what the database says, while the first half is
    // refused by the QUITADO mark in memory.
    Executar(1, cab2, itens2);
    opcoes.modo = QStringLiteral("SELECIONADO");
    ASSERT_EQ(Quitar().quitados, 1);

    // The same form again: the receipt says it is settled, and keeps its number.
    dialogos.limpar();
    EXPECT_EQ(Quitar().quitados, 0);
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Locação \"1\" já está quitada.")}) << "no second message";
    EXPECT_EQ(Cab("RL_CODIGO").asInteger(), 1);

    // The other workstation, on its own connection, after the first committed.
    const QStringList antes = Conteudo();
    DadosConexao dados;
    dados.banco = m.inst.caminhoBanco();
    dados.senha = m.db().password();
    const QSqlDatabase outra = Conexao::Abrir(QStringLiteral("quitacao_outra"), dados);
    dialogos.limpar();
    interlocutor.perguntas.clear();
    EXPECT_EQ(QuitarRecibos(outra, cab2, itens2, opcoes, interlocutor).quitados, 0);
    EXPECT_EQ(dialogos.textos(), (QStringList{QStringLiteral("Locação \"0001\" mês \"05/24\" já foi quitada no recibo 00001."),
                                              QStringLiteral("Não foi possível quitar nenhum recibo. Verifique se os recibos estão bloqueados.")}))
        << "nothing settled, nothing to print";
    EXPECT_TRUE(interlocutor.perguntas.isEmpty());
    EXPECT_EQ(Conteudo(), antes);
    EXPECT_TRUE(cab2.field(QStringLiteral("QUITADO")).isNull());
    Conexao::Fechar(QStringLiteral("quitacao_outra"));
}

// Two workstations settle the same receipt at once: the second one's
// transaction is open before the first commits. It waits for the contract,
// then finds the first one's receipt and writes nothing.
TEST_F(Quitacao, DuasEstacoesAoMesmoTempo_SoUmReciboEhGravado)
{
    Contratos(1);
    ds::MemDataSet cabA, itensA, cabB, itensB;
    for (auto [c, i] : {std::pair{&cabA, &itensA}, std::pair{&cabB, &itensB}}) {
        CriarDataSetsRecibos(*c, *i);
        Executar(1, *c, *i);
    }
    // A gate the first settlement's header waits at while the test holds it.
    m.executar(QStringLiteral("create table TESTE_PORTAO (ID integer not null primary key)"));
    m.executar(QStringLiteral("insert into TESTE_PORTAO values (1)"));
    m.executar(QStringLiteral("create trigger TESTE_PORTAO_RECIBO for RECIBLOC after insert as begin "
                              "update TESTE_PORTAO set ID = ID; end"));
    DadosConexao dados;
    dados.banco = m.inst.caminhoBanco();
    dados.senha = m.db().password();
    QSqlDatabase portao = Conexao::Abrir(QStringLiteral("quitacao_portao"), dados);
    // The open update locks the gate's row. The trigger makes the first settlement stop at the
    // same row right after inserting its header, with its transaction open and the contract held.
    ASSERT_TRUE(portao.transaction());
    SqlQuery::executarDireto(portao, QStringLiteral("update TESTE_PORTAO set ID = ID"));

    opcoes.modo = QStringLiteral("SELECIONADO");
    // nome is captured by value because that parameter ends when this lambda returns, before the
    // thread may have used it. The datasets and the conversation are the test's own locals, which
    // stay alive until both joins. Each thread opens its own connection, as Qt requires a
    // connection to be used in the thread that created it; the inner block drops the handle before
    // Fechar.
    auto quitar = [&](const char *nome, ds::MemDataSet &c, ds::MemDataSet &i, InterlocutorTeste &conversa) {
        return std::thread([&, nome] {
            {
                const QSqlDatabase db = Conexao::Abrir(QLatin1String(nome), dados);
                QuitarRecibos(db, c, i, opcoes, conversa);
            }
            Conexao::Fechar(QLatin1String(nome));
        });
    };
    InterlocutorTeste conversaA, conversaB;
    std::thread a = quitar("quitacao_a", cabA, itensA, conversaA);
    QThread::msleep(700);  // A holds the contract and waits at the gate
    std::thread b = quitar("quitacao_b", cabB, itensB, conversaB);
    QThread::msleep(700);  // B's transaction is open, waiting for the contract
    // Rolling back frees the row without leaving a newer version of it, so the first settlement's
    // waiting update goes through. B has waited about 700 ms by then and must still be within its
    // lock limit, since it is expected to report the existing receipt and not a busy contract.
    portao.rollback();
    a.join();
    b.join();
    Conexao::Fechar(QStringLiteral("quitacao_portao"));

    EXPECT_EQ(Contar(QStringLiteral("RECIBLOC")), 1);
    EXPECT_EQ(Contar(QStringLiteral("CAIXA")), 1);
    // A has number 1 and B stays unmarked. One receipt and one cash line show that B looked for an
    // existing receipt after it got the contract, not before.
    EXPECT_EQ(cabA.field(QStringLiteral("RL_CODIGO")).asInteger(), 1);
    EXPECT_TRUE(cabB.field(QStringLiteral("QUITADO")).isNull());
    EXPECT_EQ(dialogos.textos().first(), QStringLiteral("Locação \"0001\" mês \"05/24\" já foi quitada no recibo 00001."));
}

// Pairs the row held elsewhere with its effect. With contract 2 held, one of two receipts is
// settled. With property 1 held, two of three are: the receipts of contract 7 go through although
// it belongs to that property, since a contract receipt waits for the contract's row.
struct CasoTrava
{
    const char *nome;
    bool proprietario;
    const char *travar;       // the row the other workstation holds
    const char *mensagem;     // the refused receipt's message
    int quitados;             // the run's other receipts, settled
};

class TravaDaQuitacao : public Quitacao, public ::testing::WithParamInterface<CasoTrava>
{
};

// Another workstation holds the contract (the property) with its
// settlement's transaction open: the receipt waits only up to the limit,
// is refused with the message and writes nothing; the run goes on, and
// the same connection settles it once the other one is done.
TEST_P(TravaDaQuitacao, EsperaAteOLimiteERecusaSoAqueleRecibo)
{
    const CasoTrava &c = GetParam();
    if (c.proprietario) {
        RecibosProprietarios();
    } else {
        Contratos(2);
        Executar(2);
    }
    DadosConexao dados;
    dados.banco = m.inst.caminhoBanco();
    dados.senha = m.db().password();
    // Kept short so the refusal comes quickly; the elapsed time is later checked against a
    // generous 4000 ms, which tells a bounded wait from an endless one even on a slow machine.
    opcoes.esperaTrava = std::chrono::milliseconds(300);
    Diagnostico::Instalar(m.inst.caminho(QStringLiteral("Log")));
    // A failed ASSERT returns from the test at once, so the log is uninstalled by a guard and not
    // by a last statement.
    const auto semLog = qScopeGuard([] { Diagnostico::Desinstalar(); });
    TravaOutraEstacao outra(dados, QString::fromLatin1(c.travar));

    QElapsedTimer relogio;
    relogio.start();
    const ResultadoQuitacao r = Quitar();
    const qint64 esperou = relogio.elapsed();
    // Released before the checks, because the retry at the end has to get the same row on the same
    // connection.
    outra.liberar();

    // The day's file holds the engine's refusal: its code, its text and the
    // statement's name, not the receipt's values.
    const QString log = QString::fromUtf8(LerArquivo(Diagnostico::ArquivoDoDia(Relogio::Hoje())));
    EXPECT_TRUE(log.contains(QStringLiteral("[velq.banco] Quitação do recibo: o banco recusou SELECT "))) << log.toStdString();
    // Accepts either wording, a lock time-out or a concurrent transaction, with any three-digit
    // code from -900 to -999. The dot does not match a line break, so code, text and the closing
    // note must stand on one log line.
    EXPECT_TRUE(log.contains(QRegularExpression(
        QStringLiteral("\\(código -9\\d\\d\\): .*(lock time-out|concurrent transaction).* \\[espera pelo registro travado esgotada\\]"))))
        << log.toStdString();

    EXPECT_LT(esperou, 4000);
    EXPECT_EQ(r.quitados, c.quitados);
    EXPECT_EQ(r.erros, 1);
    ASSERT_EQ(dialogos.textos().size(), 1);
    EXPECT_EQ(dialogos.textos().first(), QString::fromUtf8(c.mensagem));
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Erro (Gravar)"));
    const QString cabecalho = c.proprietario ? QStringLiteral("RECIBPRO") : QStringLiteral("RECIBLOC");
    EXPECT_EQ(Contar(cabecalho), c.quitados);
    EXPECT_EQ(Contar(QStringLiteral("CAIXA")), c.quitados);

    // The refused receipt, alone, once the other workstation is done.
    for (cabecalhos.first(); !Cab("QUITADO").isNull(); cabecalhos.next())
        ;
    opcoes.modo = QStringLiteral("SELECIONADO");
    EXPECT_EQ(Quitar().quitados, 1);
    // The refused attempt must not use up a number. Contract 2 gets 2 after one settled receipt;
    // the property's receipt, first in the grid, gets 3 after the two that went on without it.
    EXPECT_EQ(Cab("RL_CODIGO").asInteger(), c.quitados + 1);
    EXPECT_EQ(Contar(cabecalho), c.quitados + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Quitacao, TravaDaQuitacao,
    ::testing::Values(CasoTrava{"Locacao", false, "select LO_CODIGO from LOCACOES where LO_CODIGO = 2 with lock",
                                "Locação \"0002\": outra estação de trabalho está quitando esta locação agora. "
                                "Tente novamente em alguns instantes.",
                                1},
                      CasoTrava{"Imovel", true, "select IM_CODIGO from IMOVEIS where IM_CODIGO = 1 with lock",
                                "Imóvel \"0001\": outra estação de trabalho está quitando este imóvel agora. "
                                "Tente novamente em alguns instantes.",
                                2}),
    [](const auto &info) { return std::string(info.param.nome); });

// Makes the database refuse a line in the middle of a receipt. Contract 2 has four lines: rent,
// CONDOMINIO, AGUA and the difference; the trigger rejects number 3. Header, other lines, cash
// entry and the use of the pending entries must all be undone together, and the datasets must not
// show a number or a mark. Unlike a locked or outdated receipt, this failure interrupts the run.
TEST_F(Quitacao, OItemRecusadoDesfazORecibotodo)
{
    Contratos(2);
    m.executar(QStringLiteral("insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_TIPO, LL_DESCRICAO, LL_VALOR, LL_DEBCRED, "
                              "LL_VENCIMENTO, LL_MESREF) values (100, 2, 'L', 'CONDOMINIO', 80, 'D', '2024-05-10', '05/24')"));
    m.executar(QStringLiteral("insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_TIPO, LL_DESCRICAO, LL_VALOR, LL_DEBCRED, "
                              "LL_VENCIMENTO, LL_MESREF) values (101, 2, 'L', 'AGUA', 20, 'D', '2024-05-10', '05/24')"));
    m.executar(QStringLiteral("create exception TESTE_RECUSA 'item recusado'"));
    m.executar(QStringLiteral("create trigger TESTE_RECUSA_ITEM for DRELOC before insert as begin "
                              "if (new.DRL_LOCACAO = 2 and new.DRL_ITEM = 3) then exception TESTE_RECUSA; end"));
    Executar(2);
    ASSERT_TRUE(Localizar(2));
    Diferenca("-100,00", QStringLiteral("05/24"));
    cabecalhos.setIndexFieldNames(QStringLiteral("RL_LOCACAO"));
    ASSERT_TRUE(Localizar(1));
    opcoes.modo = QStringLiteral("SELECIONADO");
    ASSERT_EQ(Quitar().quitados, 1);
    const QStringList antes = Conteudo();
    dialogos.limpar();
    opcoes.modo = QStringLiteral("TODOS");

    const ResultadoQuitacao r = Quitar();

    EXPECT_EQ(r.quitados, 0);
    EXPECT_TRUE(r.interrompido);
    EXPECT_EQ(dialogos.textos(), QStringList({QStringLiteral("Locação \"1\" já está quitada."),
                                              QStringLiteral("Não foi possível quitar o recibo. Verifique os itens.")}));
    EXPECT_EQ(Conteudo(), antes);
    ASSERT_TRUE(Localizar(2));
    EXPECT_TRUE(Cab("QUITADO").isNull());
    EXPECT_TRUE(Cab("RL_CODIGO").isNull());
}

TEST_F(Quitacao, RecibosDeProprietariosDaLocacaoECoproprietarioEDoImovel)
{
    m.executar(QStringLiteral("insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_CONTAPADRAO, CC_GERARCOBRANCA) values (1, 'S', 'N')"));
    RecibosProprietarios();
    // Sends the entries to CONTACORRENTE. No header has a linked account, so the default account 1
    // is used for all three.
    opcoes.recebidoPeloBanco = true;

    EXPECT_EQ(Quitar().quitados, 3);

    // Property receipts come first in rental order (no rental).
    EXPECT_EQ(m.ler(QStringLiteral("select list(RP_CODIGO || ':' || coalesce(RP_LOCACAO, '-') || ':' || coalesce(RP_IMOVEL, '-') "
                                   "|| ':' || RP_PROPIETARIO || ':' || RP_PAGOVIA || ':' || RP_ENVIADOSITE, ' ') from "
                                   "(select * from RECIBPRO order by RP_CODIGO)"))
                  .toString(),
              QStringLiteral("1:-:1:10:BANCO:N 2:7:-:10:BANCO:N 3:7:-:11:BANCO:N"));
    EXPECT_EQ(m.ler(QStringLiteral("select list(DRP_RECIBO || ':' || DRP_ITEM || ':' || DRP_PROPRIETARIO || ':' || DRP_VALOR, ' ') "
                                   "from (select * from DREPRO order by DRP_RECIBO, DRP_ITEM)"))
                  .toString(),
              QStringLiteral("1:1:10:-40.00 2:1:10:500.00 2:2:10:-50.00 3:1:11:500.00 3:2:11:-50.00"));
    // The direction follows the sign of the net: the two contract receipts pay 450,00 to their
    // owners and are 'S', while the property's -40,00 is owed to the agency and is 'E'. The
    // history text also differs between the two kinds.
    EXPECT_EQ(m.ler(QStringLiteral("select list(CC_CODIGO || ':' || CC_DOCUMENTO || ':' || CC_TIPO || ':' || CC_HISTORICO || ':' "
                                   "|| CC_RECLOCPRO || ':' || CC_COBRANCA, ' ') from (select * from CONTACORRENTE order by CC_CODIGO)"))
                  .toString(),
              QStringLiteral("1:Imóvel 1-05/24:E:Lanç Imóvel DONO UM:P:1 2:Loc 7-05/24:S:Pg Aluguel DONO UM:P:1 "
                             "3:Loc 7-05/24:S:Pg Aluguel DONO DOIS:P:1"));
    // Entries 300, 301 and 302 are each consumed by the one receipt that listed them.
    EXPECT_EQ(Contar(QStringLiteral("LANCPRO")), 0);
}

// The property's receipt nets -40,00 (its entries passed what it pays): the
// owner pays the agency, money in.
TEST_F(Quitacao, ReciboDeImovelDeLiquidoNegativoLancaEntradaNoCaixa)
{
    RecibosProprietarios();
    // Searches by property, since this receipt has no contract number for Localizar to find.
    ASSERT_TRUE(cabecalhos.locate(QStringLiteral("RP_IMOVEL"), 1));
    opcoes.modo = QStringLiteral("SELECIONADO");

    EXPECT_EQ(Quitar().quitados, 1);

    EXPECT_EQ(m.ler(QStringLiteral("select CX_DOCUMENTO || ':' || CX_HISTORICO || ':' || CX_TIPO || ':' || CX_VALOR from CAIXA")).toString(),
              QStringLiteral("Imóvel - 1-05/2:Imóvel - DONO UM:E:40.00"));  // the document is cut to its 15 characters
}

TEST_F(Quitacao, LancamentoJaConsumidoRecusaOReciboEContinua)
{
    Contratos(2);
    m.executar(QStringLiteral("insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_TIPO, LL_DESCRICAO, LL_VALOR, LL_DEBCRED, "
                              "LL_VENCIMENTO, LL_MESREF) values (100, 1, 'L', 'CONDOMINIO', 80, 'D', '2024-05-10', '05/24')"));
    Executar(2);
    // Plays another user who used or removed entry 100 after the run had put it on receipt 1.
    // Settling from memory alone would charge the 80 a second time, so that receipt is refused;
    // contract 2 does not depend on the entry and is still settled.
    m.executar(QStringLiteral("delete from LANCLOC"));

    const ResultadoQuitacao r = Quitar();

    EXPECT_EQ(r.quitados, 1);
    EXPECT_EQ(r.erros, 1);
    EXPECT_EQ(dialogos.textos().first(), QStringLiteral("Locação \"0001\" mês \"05/24\": o lançamento 100 não está mais "
                                                        "pendente; outro usuário já o quitou ou excluiu."));
    EXPECT_EQ(m.ler(QStringLiteral("select list(RL_LOCACAO) from RECIBLOC")).toString(), QStringLiteral("2"));
    EXPECT_EQ(Contar(QStringLiteral("CAIXA")), 1);
}

TEST_F(Quitacao, CancelarEntreRecibosMantemOsJaQuitados)
{
    Contratos(3);
    Executar(3);
    // The question before the first receipt gets no, the one before the second gets yes. Each
    // receipt is committed on its own, so the first one stays settled and the other two are not
    // begun.
    interlocutor.cancelarNo = 2;

    const ResultadoQuitacao r = Quitar();

    EXPECT_EQ(r.quitados, 1);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Processo encerrado."));
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Atenção (Recibos)"));
    EXPECT_EQ(Contar(QStringLiteral("RECIBLOC")), 1);
}

TEST(ReciboBloqueado, AteOMesDoBloqueioInclusive)
{
    struct Caso
    {
        const char *bloqueio, *mesBloqueio, *mes;
        bool bloqueado;
    } casos[] = {
        {"S", "05/24", "03/24", true}, {"S", "05/24", "05/24", true}, {"S", "05/24", "06/24", false},
        {"S", "01/25", "12/24", true}, {"S", "12/24", "01/25", false}, {"N", "05/24", "03/24", false},
        {"S", "", "03/24", false},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ReciboBloqueado(QLatin1String(c.bloqueio), QLatin1String(c.mesBloqueio), QLatin1String(c.mes)), c.bloqueado)
            << c.bloqueio << " " << c.mesBloqueio << " " << c.mes;
}

} // namespace quitacao_teste

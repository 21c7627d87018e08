/*
 * Runs the receipt generation and its contract lists against real Firebird databases filled by SQL
 * text. Small helpers insert a known contract, read lists through the production SQL and
 * conditions, and build the parameters of a run, so each test follows the path from rows to
 * contract list to receipts or owner data. Besides the amounts, the tests check what the database
 * itself enforces: a rent or instalment month can be settled once, even when two connections try
 * at the same time.
 */
#include "ContratosTeste.h"
#include "InstalacaoTeste.h"
#include "ServidorFirebirdTeste.h"

#include "platform/data/Conexao.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/SqlQuery.h"
#include "receipt_run/GeracaoLocatario.h"
#include "receipt_run/GeracaoProprietario.h"
#include "receipt_run/ListaContratos.h"

#include <gtest/gtest.h>

namespace execucaobanco_teste {

// Statements run one at a time in the given order. A rejected one throws ErroBanco, so the later
// ones are not run and the earlier ones are not undone here.
void Executar(const QSqlDatabase &db, std::initializer_list<const char *> comandos)
{
    for (const char *sql : comandos)
        SqlQuery::executarDireto(db, QString::fromUtf8(sql));
}

// Lists contracts the way the program does: the condition text is joined with AND, so the base SQL
// must already contain a WHERE, and its values are bound by name. Ordering by LO_CODIGO makes the
// result comparable with a fixed list.
QList<ContratoRecibo> Lista(const QSqlDatabase &db, const CondicaoContratos &c)
{
    SqlQuery q(db);
    q.setSql(SqlBaseListaRecibos() + QStringLiteral(" AND ") + c.texto + QStringLiteral(" order by LO_CODIGO"));
    for (const auto &[nome, valor] : c.valores)
        q.setParam(nome, valor);
    QList<ContratoRecibo> lista;
    // The lambda reads the row the query currently stands on, so each contract has to be built
    // before next() moves on.
    for (q.open(); !q.eof(); q.next())
        lista.append(ContratoDaLinha([&](const QString &campo) { return q.value(campo); }));
    return lista;
}

QList<int> Codigos(const QList<ContratoRecibo> &lista)
{
    QList<int> codigos;
    for (const ContratoRecibo &c : lista)
        codigos.append(c.codigo);
    return codigos;
}

// Contract 1 of tenant 20 on property 1 of owner 10: rent 1000,00, pay day
// 10, billed since 01/24, a pending entry in 05/24.
void Contrato(const QSqlDatabase &db)
{
    // The 05/24 entry is a debit of 250 due on 10/06/2024, so with the rent of 1000 that month
    // comes to 1250.
    Executar(db, {
        "insert into CLIENTES (CL_CODIGO, CL_NOME) values (10, 'DONO')",
        "insert into CLIENTES (CL_CODIGO, CL_NOME) values (20, 'INQUILINO')",
        "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_EXCLUIDO) values (1, 'RUA A', 10, 'N')",
        "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_VALOR, LO_DIAPGTOLOC, LO_DIABASE, "
        "LO_DATAINICIOLOCACAO, LO_INICIOCOBRANCA) values (1, 1, 20, 'N', 1000, 10, 1, '2024-01-01', '01/24')",
        "insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_TIPO, LL_DESCRICAO, LL_DEBCRED, LL_VALOR, LL_MESREF, LL_VENCIMENTO) "
        "values (5, 1, 'L', 'Condominio', 'D', 250, '05/24', '2024-06-10')",
    });
}

// A run for the single month 05/24, paid on 01/06/2024, ahead of the entry's due date of 10/06.
ParametrosExecucao Parametros(const QList<ContratoRecibo> &lista)
{
    ParametrosExecucao p;
    p.contratos = lista;
    p.mesInicial = p.mesFinal = QStringLiteral("05/24");
    p.pagamento = QDate(2024, 6, 1);
    return p;
}

TEST(ExecucaoNoBanco, ASettledMonthGivesItsReasonAndNoSecondRentButItsEntries)
{
    InstalacaoTeste instalacao;
    QSqlDatabase db = instalacao.banco();
    Contrato(db);
    const QList<ContratoRecibo> lista = Lista(db, CondicaoTodas(TipoLista::Locacao));
    ASSERT_EQ(Codigos(lista), QList<int>{1});

    ResultadoExecucao r = ExecutarRecibosLocatario(db, Parametros(lista));
    ASSERT_EQ(r.recibos.size(), 1);
    EXPECT_EQ(r.recibos[0].itens.size(), 2);
    // Rent 1000 plus the debit of 250, the two items counted above, with no fine added.
    EXPECT_EQ(r.recibos[0].cabecalho.valorPago, Currency::fromInt(1250));
    EXPECT_TRUE(r.motivos.isEmpty());

    // Settles the rent by writing the receipt and its line of type A directly. The entry of 250 is
    // left out and therefore still open for the second run.
    Executar(db, {"insert into RECIBLOC (RL_CODIGO, RL_LOCACAO, RL_MESREF) values (1, 1, '05/24')",
                  "insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_LOCACAO, DRL_MESREF, DRL_TIPO, DRL_VALOR) "
                  "values (1, 1, 1, '05/24', 'A', 1000)"});
    // The same contract list is used again; the run finds the settlement in the database, so the
    // list need not be read afresh after a month is settled.
    r = ExecutarRecibosLocatario(db, Parametros(lista));
    ASSERT_EQ(r.recibos.size(), 1);
    ASSERT_EQ(r.recibos[0].itens.size(), 1);
    EXPECT_EQ(r.recibos[0].itens[0].tipo, "L");
    ASSERT_EQ(r.motivos.size(), 1);
    EXPECT_EQ(r.motivos[0], "Locação 1, INQUILINO: Recibo com mês de referência 05/24 não liberado pois recibo "
                            "locatário já encontra-se quitado!");

    // Another writer cannot store that month's rent again.
    try {
        Executar(db, {"insert into RECIBLOC (RL_CODIGO, RL_LOCACAO, RL_MESREF) values (2, 1, '05/24')",
                      "insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_LOCACAO, DRL_MESREF, DRL_TIPO, DRL_VALOR) "
                      "values (2, 1, 1, '05/24', 'A', 1000)"});
        FAIL() << "a month settled twice";
    } catch (const ErroBanco &e) {
        // -803 is Firebird's SQLCODE for a duplicate value in a unique key, so the refusal comes
        // from the database and not from a check in the program.
        EXPECT_EQ(e.codigo(), -803);
    }
    // Other months, lines of other kinds and lines without a month still go in.
    Executar(db, {"insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_LOCACAO, DRL_MESREF, DRL_TIPO) values (2, 2, 1, '06/24', 'A')",
                  "insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_LOCACAO, DRL_MESREF, DRL_TIPO) values (2, 3, 1, '05/24', 'L')",
                  "insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_LOCACAO, DRL_TIPO) values (2, 4, 1, 'A')",
                  "insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_LOCACAO, DRL_TIPO) values (2, 5, 1, 'A')"});
}

// Needs a server and two connections, because the question is what happens when both have open
// transactions on the same month and neither began after the other's commit.
TEST(ExecucaoNoBanco, TwoWorkstationsSettlingOneMonthCommitOnce)
{
    ServidorFirebirdTeste servidor;
    const DadosConexao dados = servidor.novoBanco(QStringLiteral("GUARDA.FDB"), true);
    QSqlDatabase a = Conexao::Abrir(QStringLiteral("estacao_a"), dados);
    QSqlDatabase b = Conexao::Abrir(QStringLiteral("estacao_b"), dados);
    Contrato(a);
    const char *recibo = "insert into RECIBLOC (RL_CODIGO, RL_LOCACAO, RL_MESREF) values (%1, 1, '05/24')";
    // The type stands in quotes but the last marker does not, so "null" becomes SQL NULL for a
    // rent line and 7 a number for an instalment. Each arg() call fills the lowest marker still
    // left.
    const char *parcela = "insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_LOCACAO, DRL_MESREF, DRL_TIPO, DRL_LANCPRG) "
                          "values (%1, %2, 1, '05/24', '%3', %4)";
    int confirmadas = 0, recusadas = 0;
    {
        // Both transactions are open before the first insert. That way the second one cannot
        // simply have started with the month already settled, and the refusal has to come at its
        // own insert.
        Transacao ta(a);
        Transacao tb(b);  // begun before the first commits
        SqlQuery::executarDireto(a, QString::fromLatin1(recibo).arg(1));
        SqlQuery::executarDireto(a, QString::fromLatin1(parcela).arg(1).arg(1).arg("A").arg("null"));
        SqlQuery::executarDireto(a, QString::fromLatin1(parcela).arg(1).arg(2).arg("L").arg(7));
        ta.commit();
        ++confirmadas;
        // The rent and the instalment are tried separately, with receipts 2 and 3. A new receipt
        // number each time keeps the receipt row left by the first attempt from causing the second
        // -803.
        for (const auto &[tipo, programado] : {std::pair{"A", "null"}, std::pair{"L", "7"}}) {
            try {
                // The comparison goes through std::string because comparing two char pointers
                // would compare addresses, not letters.
                SqlQuery::executarDireto(b, QString::fromLatin1(recibo).arg(tipo == std::string("A") ? 2 : 3));
                SqlQuery::executarDireto(b, QString::fromLatin1(parcela).arg(tipo == std::string("A") ? 2 : 3).arg(1).arg(tipo).arg(programado));
                // Reached only when both inserts pass, so a month accepted twice raises the count
                // above 1 and fails the check below.
                ++confirmadas;
            } catch (const ErroBanco &e) {
                EXPECT_EQ(e.codigo(), -803) << e.mensagem().toStdString();
                ++recusadas;
            }
        }
        tb.rollback();
    }
    EXPECT_EQ(confirmadas, 1);
    EXPECT_EQ(recusadas, 2) << "the rent month and the instalment month";
    Conexao::Fechar(QStringLiteral("estacao_a"));
    Conexao::Fechar(QStringLiteral("estacao_b"));
}

// Checks which tenant months are read for owner receipts, with a short list and with one long
// enough to be read in another way; both must give the same answer.
TEST(LeituraProprietario, AGuaranteedContractsNewestTenantReceiptGivesItsRentMonthsForShortAndLongLists)
{
    InstalacaoTeste instalacao;
    QSqlDatabase db = instalacao.banco();
    Contrato(db);
    // Contract 1 guaranteed: receipts 1 (01/24) and 2 (02/24 and 03/24 with
    // an entry between them); contract 2 not guaranteed, its newer receipt 3
    // not read.
    Executar(db, {
        "update LOCACOES set LO_GARANTIA = 'S' where LO_CODIGO = 1",
        "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_EXCLUIDO) values (2, 'RUA B', 10, 'N')",
        "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_VALOR, LO_DIAPGTOLOC, LO_DIABASE, "
        "LO_DATAINICIOLOCACAO, LO_INICIOCOBRANCA, LO_GARANTIA) values (2, 2, 20, 'N', 800, 10, 1, '2024-01-01', '01/24', 'N')",
        "insert into RECIBLOC (RL_CODIGO, RL_LOCACAO, RL_MESREF) values (1, 1, '01/24')",
        "insert into RECIBLOC (RL_CODIGO, RL_LOCACAO, RL_MESREF) values (2, 1, '03/24')",
        "insert into RECIBLOC (RL_CODIGO, RL_LOCACAO, RL_MESREF) values (3, 2, '04/24')",
        "insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_LOCACAO, DRL_MESREF, DRL_TIPO, DRL_VALOR) values (1, 1, 1, '01/24', 'A', 1000)",
        "insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_LOCACAO, DRL_MESREF, DRL_TIPO, DRL_VALOR) values (2, 1, 1, '02/24', 'A', 1000)",
        "insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_LOCACAO, DRL_MESREF, DRL_TIPO, DRL_VALOR) values (2, 2, 1, '02/24', 'L', 250)",
        "insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_LOCACAO, DRL_MESREF, DRL_TIPO, DRL_VALOR) values (2, 3, 1, '03/24', 'A', 1000)",
        "insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_LOCACAO, DRL_MESREF, DRL_TIPO, DRL_VALOR) values (3, 1, 2, '04/24', 'A', 800)",
    });
    const QList<ContratoRecibo> lista = Lista(db, CondicaoTodas(TipoLista::Locacao));
    // Both contracts are listed whatever their guarantee, so leaving contract 2 out is the work of
    // the reading below and not of the list.
    ASSERT_EQ(Codigos(lista), (QList<int>{1, 2}));
    // A long list is read whole: guaranteed contracts without receipts make it long.
    QList<ContratoRecibo> longa = lista;
    // Adds 1000 guaranteed contracts whose codes have no rows in the database, making 1002 in all.
    // They change the length of the list but must not change the result.
    for (int codigo = 1001; codigo <= 2000; ++codigo) {
        ContratoRecibo c;
        c.codigo = codigo;
        c.garantia = QStringLiteral("S");
        longa.append(c);
    }
    for (const QList<ContratoRecibo> &linhas : {lista, longa}) {
        const DadosProprietario d = LerDadosProprietario(db, linhas, {QStringLiteral("05/24")}, false, ParametrosExecucao::Recibo::Locacao);
        EXPECT_EQ(d.ultimoReciboLocatario.size(), 1) << linhas.size();
        // Receipt 2 is the newest of contract 1, so 01/24 from receipt 1 is absent. Its lines of
        // type A give 02/24 and 03/24, and the line of type L in 02/24 does not repeat that month.
        EXPECT_EQ(d.ultimoReciboLocatario.value(1), (QStringList{QStringLiteral("02/24"), QStringLiteral("03/24")})) << linhas.size();
    }
}

TEST(ListaContratos, EachWayOfChoosingListsItsContracts)
{
    InstalacaoTeste instalacao;
    DataModuloTeste m;
    ContratosTeste::Inserir(m);
    // Must come before property 4 is inserted with 'S', or this update would make that property
    // active as well.
    m.executar(QStringLiteral("update IMOVEIS set IM_EXCLUIDO = 'N'"));
    m.executar(QStringLiteral("update LOCACOES set LO_TIPOCOBRANCA = 'B', LO_DIAPGTOLOC = 5 where LO_CODIGO = 3"));
    m.executar(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_EXCLUIDO) values (4, 'RUA D', 10, 'S')"));
    // Contract 5 is not archived itself but lies on archived property 4. Its absence from the
    // lists below shows that the property's own flag is checked too.
    m.executar(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA) values (5, 4, 20, 'N')"));
    const QSqlDatabase db = m.db();
    const TipoLista loc = TipoLista::Locacao;
    EXPECT_EQ(Codigos(Lista(db, CondicaoTodas(loc))), (QList<int>{1, 2, 3})) << "archived contract and property left out";
    EXPECT_EQ(Codigos(Lista(db, CondicaoCodigo(loc, 2, 2))), QList<int>{2});
    EXPECT_TRUE(Lista(db, CondicaoCodigo(loc, 4, 1)).isEmpty()) << "an archived contract";
    // Asked by property, the list does include archived contract 4, which the request by contract
    // code above leaves out.
    EXPECT_EQ(Codigos(Lista(db, CondicaoCodigo(TipoLista::Imovel, 1, {}))), (QList<int>{1, 4}));
    // Contract 3 was given billing type 'B' and pay day 5 above. The argument 0 finds it, while 4
    // in the next check finds nothing.
    EXPECT_EQ(Codigos(Lista(db, CondicaoBancoLocatario(loc, 0))), QList<int>{3});
    EXPECT_TRUE(Lista(db, CondicaoBancoLocatario(loc, 4)).isEmpty());
    // Bank and non-bank owners split the active contracts between them: 3 here, 1 and 2 in the
    // next check, with none in both.
    EXPECT_EQ(Codigos(Lista(db, CondicaoBancoProprietario(loc, "TODOS", 0))), QList<int>{3}) << "owner 12 paid by bank";
    EXPECT_EQ(Codigos(Lista(db, CondicaoCarteiraProprietario(loc, "TODOS"))), (QList<int>{1, 2}));
    EXPECT_EQ(Codigos(Lista(db, CondicaoImoveis({1, 3}))), (QList<int>{1, 3}));
    EXPECT_EQ(Codigos(Lista(db, CondicaoLocatario(20))), (QList<int>{1, 2, 3}));
    // Owner 10 owns property 1 and shares property 2; his property 4 is archived.
    EXPECT_EQ(Codigos(Lista(db, CondicaoProprietario(loc, 10))), (QList<int>{1, 2}));
}

} // namespace execucaobanco_teste

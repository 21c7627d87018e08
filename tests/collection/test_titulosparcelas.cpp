// Titles from receivable instalments on a bank account, on a real database:
// numbers from the chosen account's counter, one transaction per instalment,
// the our-number checks, a second run, AILOS and a refused item.
#include "CodigosPdf.h"
#include "DataModuloTeste.h"
#include "collection/UCobrancaBancaria.h"
#include "EsperaModal.h"
#include "GravadorDialogos.h"
#include "ProvedorGravado.h"
#include "RelogioTeste.h"
#include "collection/CobrancasProvedor.h"
#include "collection/TitulosParcelas.h"
#include "common/data/Cadeia.h"
#include "common/data/ContaCobranca.h"
#include "common/forms/RegistroJanelas.h"
#include "shell/email/UEMail.h"
#include "platform/data/Conexao.h"
#include "platform/data/SqlQuery.h"
#include "platform/data/ErroBanco.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <future>
#include <thread>

namespace titulosparcelas_teste {

// Turns the instalments of one receivable into titles and then reads the tables back to see what
// was stored, skipped or undone. gerar() calls the generation directly, while marcar() prepares
// the marked chain that GerarTitulosMarcados and the e-mail sending work from. titulos(), marcas()
// and ler() reduce the stored state to short texts, so one comparison covers titles, items and
// flags together. The derived fixture adds a provider account with scripted answers, where the
// number comes from the provider and not from the account's counter.
class TitulosParcelasTest : public ::testing::Test
{
protected:
    // The counters start far apart, at 100 for the main account, 500 for account 4 and 7 for
    // account 5, so a number shows at once which counter it came from. Accounts 0 and 4 share one
    // bank text on purpose. The payer has both a CPF and a CNPJ, and type 'F' decides which of
    // them goes on the title.
    TitulosParcelasTest()
    {
        for (const char *sql : {
                 "update CONFIGURACOES set CF_COBRANCACODIGOBANCO = '001 - Banco do Brasil', CF_COBRANCANUMREG = 100",
                 "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_COBRANCACODIGOBANCO, CC_COBRANCANUMREG) "
                 "values (4, 'S', '001 - Banco do Brasil', 500)",
                 "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_COBRANCACODIGOBANCO, CC_COBRANCANUMREG, "
                 "CC_COBRANCAAILOSCONVENIO) values (5, 'S', '085 - AILOS', 7, '56')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_TIPOPESSOA, CL_CPF, CL_CNPJ) values (1, 'JOÃO', 'F', '12345678909', '1')",
                 "insert into CONTASRECEBER (CR_CONTA, CR_CLIENTE, CR_DOCUMENTO, CR_VALORTOTAL, CR_SITUACAO) values (57, 1, 'LOTE 7', 300, 'ABERTA')",
                 "insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VENCIMENTO, CP_VALOR, CP_BOLETOGERADO) values (57, 1, '2025-04-10', 100, 'N')",
                 "insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VENCIMENTO, CP_VALOR, CP_BOLETOGERADO) values (57, 2, '2025-05-10', 100, 'N')",
                 "insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VENCIMENTO, CP_VALOR, CP_BOLETOGERADO) values (57, 3, '2025-06-10', 100, 'N')",
             })
            m.executar(QString::fromUtf8(sql));
    }

    // Works on receivable 57 and bypasses the marked chain and its closing messages. The spaces
    // around the first instruction line are deliberate, as the stored title must keep them.
    ResultadoTitulos gerar(int conta, const char *banco, const QList<int> &parcelas = {1, 2, 3})
    {
        ContaTitulos c;
        c.conta = conta;
        c.banco = QString::fromLatin1(banco);
        c.linhas[0] = QStringLiteral(" NAO RECEBER ");
        return GerarTitulosParcelas(m.db(), c, 57, parcelas);
    }
    // The receivable's instalments in the chain, the given ones marked.
    Cadeia &marcar(const QList<int> &marcadas)
    {
        Cadeia &p = m.dm.cds_contasreceberparc;
        // Closed before its command text changes and then opened again, so each call reads the
        // instalments as they are stored now and drops marks left by an earlier call.
        p.close();
        p.setCommandText(QStringLiteral("select CP.* from CONTASRECEBERPARC CP where CP_CONTA = 57"));
        p.open();
        for (p.first(); !p.eof(); p.next())
            if (marcadas.contains(p.field(QStringLiteral("CP_PARCELA")).asInteger())) {
                p.edit();
                p.field(QStringLiteral("MARCADO")).setValue(QStringLiteral("a"));
                p.post();
            }
        return p;
    }
    QString ler(const QString &sql) const { return m.ler(sql).toString(); }
    QString titulos() const
    {
        // Gives one text per title: account/number, instalment and receivable code, receivable,
        // origin, payer's document, first instruction in brackets, then each item as number#item.
        // The items are looked up by the title's account and number, so an item stored under
        // another number would be missing from the text.
        return ler(QStringLiteral("select list(T, '; ') from (select RM_CONTA || '/' || trim(RM_NOSSONUMERO) || ' ' || RM_CODCONTARECEBER || ' ' "
                                  "|| RM_CONTARECEBER || ' ' || RM_ORIGEM || ' ' || RM_SACADOCPFCNPJ || ' [' || RM_INSTRUCAO_1 || '] items ' || "
                                  "(select list(trim(RI_NOSSONUMERO) || '#' || RI_ITEM) from REMESSAITEM where RI_CONTA = RM_CONTA and "
                                  "RI_NOSSONUMERO = RM_NOSSONUMERO) as T from REMESSA order by RM_CONTA, RM_NOSSONUMERO)"));
    }
    QString marcas() const
    {
        // Gives one letter per instalment in instalment order: 'SNS' says that 1 and 3 have a slip
        // and 2 has none. The inner query sorts because list() has no order of its own.
        return ler(QStringLiteral("select list(CP_BOLETOGERADO, '') from (select CP_BOLETOGERADO from CONTASRECEBERPARC order by CP_PARCELA)"));
    }

    DataModuloTeste m;
    // The clock is held at 14 March 2025, before the first due date of 10 April, so results do not
    // depend on the day the tests run.
    RelogioTeste relogio{QDate(2025, 3, 14)};
    GravadorDialogos dialogos;
};

} // namespace titulosparcelas_teste
using namespace titulosparcelas_teste;

TEST_F(TitulosParcelasTest, EachInstalmentTakesTheChosenAccountsNextNumber)
{
    const ResultadoTitulos r = gerar(0, "001 - Banco do Brasil");
    EXPECT_EQ(r.gerados, (QList<int>{1, 2, 3}));
    // Three numbers are taken from 100 upwards, and the counter is left at 103, the next free one.
    EXPECT_EQ(r.numeros, (QList<qint64>{100, 101, 102}));
    EXPECT_EQ(titulos(), QStringLiteral("0/100 1  57 57 CONTA REC 12345678909 [ NAO RECEBER ] items 100#1; "
                                        "0/101 2  57 57 CONTA REC 12345678909 [ NAO RECEBER ] items 101#1; "
                                        "0/102 3  57 57 CONTA REC 12345678909 [ NAO RECEBER ] items 102#1"));
    EXPECT_EQ(ler(QStringLiteral("select CF_COBRANCANUMREG from CONFIGURACOES")), QStringLiteral("103"));
    // Account 4 has the same bank text, so its untouched 500 shows that the counter is chosen by
    // account code and not by bank.
    EXPECT_EQ(ler(QStringLiteral("select CC_COBRANCANUMREG from CONFIGURACOES_COBRANCA where CC_CODIGO = 4")), QStringLiteral("500"));
    EXPECT_EQ(marcas(), QStringLiteral("SSS"));

    // A second run makes nothing.
    const ResultadoTitulos segunda = gerar(0, "001 - Banco do Brasil");
    // The instalments are now flagged 'S', so all three come back as ignored. The counter must
    // stay at 103, since a skipped instalment may not use up a number.
    EXPECT_TRUE(segunda.gerados.isEmpty());
    EXPECT_EQ(segunda.ignorados.size(), 3);
    EXPECT_EQ(ler(QStringLiteral("select CF_COBRANCANUMREG from CONFIGURACOES")), QStringLiteral("103"));
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
}

TEST_F(TitulosParcelasTest, AFurtherAccountOnTheSameBankKeepsItsOwnCounter)
{
    // Two titles on account 4 move its counter from 500 to 502, and one on the main account moves
    // 100 to 101. Neither run disturbs the other's counter.
    EXPECT_EQ(gerar(4, "001 - Banco do Brasil", {1, 2}).numeros, (QList<qint64>{500, 501}));
    EXPECT_EQ(gerar(0, "001 - Banco do Brasil", {3}).numeros, (QList<qint64>{100}));
    EXPECT_EQ(ler(QStringLiteral("select CC_COBRANCANUMREG from CONFIGURACOES_COBRANCA where CC_CODIGO = 4")), QStringLiteral("502"));
    EXPECT_EQ(ler(QStringLiteral("select CF_COBRANCANUMREG from CONFIGURACOES")), QStringLiteral("101"));
}

TEST_F(TitulosParcelasTest, ANumberAlreadyTitledStopsBeforeAnythingIsStored)
{
    // The stored '0000101' equals 101, the second number this run would take. Since not even
    // instalment 1 gets its title with 100, the whole range is checked before the first one is
    // stored.
    m.executar(QStringLiteral("insert into REMESSA (RM_CONTA, RM_NOSSONUMERO, RM_ORIGEM) values (0, '0000101', 'LOCACAO')"));
    dialogos.responder(Dialogos::Ok);
    const ResultadoTitulos r = gerar(0, "001 - Banco do Brasil");
    EXPECT_TRUE(r.interrompido);
    EXPECT_TRUE(r.gerados.isEmpty());
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Erro (Nosso Número)"));
    EXPECT_EQ(ler(QStringLiteral("select count(*) from REMESSA")), QStringLiteral("1"));
    EXPECT_EQ(ler(QStringLiteral("select count(*) from REMESSAITEM")), QStringLiteral("0"));
    // The counter is still 100 and all flags are 'N', so the stopped run can simply be repeated
    // once the clash is gone.
    EXPECT_EQ(ler(QStringLiteral("select CF_COBRANCANUMREG from CONFIGURACOES")), QStringLiteral("100"));
    EXPECT_EQ(marcas(), QStringLiteral("NNN"));
}

TEST_F(TitulosParcelasTest, AilosStoresOneCompositeNumberOnTitleAndItem)
{
    const ResultadoTitulos r = gerar(5, "085 - AILOS", {1});
    ASSERT_EQ(r.gerados, QList<int>{1});
    const QString numero = ler(QStringLiteral("select trim(RM_NOSSONUMERO) from REMESSA"));
    // The number is the account's agreement 56 padded to eight digits followed by counter 7 padded
    // to nine: 00000056 and 000000007. The item must carry the same composite text, or it could
    // not be found from its title.
    EXPECT_EQ(numero, QStringLiteral("00000056000000007"));
    EXPECT_EQ(ler(QStringLiteral("select trim(RI_NOSSONUMERO) from REMESSAITEM")), numero);
}

TEST_F(TitulosParcelasTest, ARefusedItemRollsItsInstalmentBackAndStopsTheRun)
{
    m.executar(QStringLiteral("CREATE EXCEPTION E_ITEM_TESTE 'item recusado'"));
    // The trigger refuses only the item described as 'LOTE 7 Parc: 2', the receivable's document
    // followed by the instalment. The failure therefore comes after instalment 1 is complete and
    // in the middle of instalment 2.
    m.executar(QStringLiteral("CREATE TRIGGER T_ITEM_TESTE FOR REMESSAITEM BEFORE INSERT AS BEGIN "
                              "IF (NEW.RI_DESCRICAO = 'LOTE 7 Parc: 2') THEN EXCEPTION E_ITEM_TESTE; END"));
    dialogos.responder(Dialogos::Ok);
    const ResultadoTitulos r = gerar(0, "001 - Banco do Brasil");
    EXPECT_EQ(r.gerados, QList<int>{1});
    EXPECT_TRUE(r.interrompido);
    EXPECT_TRUE(dialogos.ultimo().texto.startsWith(QStringLiteral("A geração parou na parcela 2: ")));
    // Instalment 1 was committed in its own transaction and stays. For instalment 2 the title, the
    // flag and the counter step are undone together, so the counter stands at 101 and that number
    // is free again. Instalment 3 is not tried.
    EXPECT_EQ(ler(QStringLiteral("select list(trim(RM_NOSSONUMERO)) from REMESSA")), QStringLiteral("100"));
    EXPECT_EQ(marcas(), QStringLiteral("SNN"));
    EXPECT_EQ(ler(QStringLiteral("select CF_COBRANCANUMREG from CONFIGURACOES")), QStringLiteral("101"));
}

TEST_F(TitulosParcelasTest, TheRunSaysSuccessOnlyWhenEveryMarkedInstalmentGotItsTitle)
{
    // Only 1 and 3 are marked. The run counts as whole when the marked ones all get titles, even
    // though instalment 2 stays without one.
    Cadeia &p = marcar({1, 3});
    ContaTitulos c;
    c.banco = QStringLiteral("001 - Banco do Brasil");
    // Two messages follow each other, so two answers are queued in order: Ok for the success and
    // Nao for the offer to open the collection screen.
    dialogos.responder(Dialogos::Ok);
    dialogos.responder(Dialogos::Nao);
    GerarTitulosMarcados(nullptr, m.db(), c, p);
    ASSERT_GE(dialogos.pedidos().size(), 2);
    // The offer is the last message, so the success text is the one just before it.
    EXPECT_EQ(dialogos.pedidos().at(dialogos.pedidos().size() - 2).texto, QStringLiteral("Títulos gerados com sucesso."));
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Deseja Abrir os Boletos na Tela de Cobrança Bancária?"));
    EXPECT_EQ(marcas(), QStringLiteral("SNS"));
    QStringList numeros;
    // The run also writes each new number into the open chain, so the rows can show it without a
    // reload. The unmarked instalment stays empty between 100 and 101.
    for (p.first(); !p.eof(); p.next())
        numeros << p.field(QStringLiteral("NOSSONUMERO")).asString();
    EXPECT_EQ(numeros, (QStringList{QStringLiteral("100"), QString(), QStringLiteral("101")}));

    dialogos.responder(Dialogos::Ok);
    // The marks are still set in the chain, so the same two instalments are asked for again. Both
    // already have slips, giving 0 of 2 and no offer to open the screen.
    GerarTitulosMarcados(nullptr, m.db(), c, p);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Títulos gerados: 0 de 2 parcelas marcadas.\rParcelas que já tinham boleto: 2."));
}

// Another workstation takes the account's next number and stores its title
// while this run waits for the counter: the run takes the numbers after it,
// never one of its own twice.
TEST_F(TitulosParcelasTest, AnotherWorkstationTakingTheCounterMeanwhileNeverGivesANumberTwice)
{
    // The second connection points at the same database file with the same password, so both sides
    // compete for one real counter row.
    DadosConexao dados;
    dados.banco = m.inst.caminhoBanco();
    dados.senha = m.db().password();
    std::promise<void> tomou;
    // A Qt database connection may only be used in the thread that created it, so the other
    // workstation opens its own under a different name.
    std::thread outra([&dados, &tomou] {
        {
            // The inner block ends the life of this handle before the connection is closed by
            // name, as Qt expects no handle to be left when a connection is removed.
            QSqlDatabase db = Conexao::Abrir(QStringLiteral("outra_estacao"), dados);
            db.transaction();
            // Takes 100 inside an open transaction, so the counter row stays held until the commit
            // below.
            const qint64 n = ContaCobranca::TomarContadorCobranca(db, 0, QStringLiteral("COBRANCANUMREG"));
            SqlQuery::executarDireto(db, QStringLiteral("insert into REMESSA (RM_CONTA, RM_NOSSONUMERO, RM_ORIGEM) values (0, '%1', 'CONTA REC')")
                                             .arg(n));
            // Signals after the number is taken but before the commit. Signalling earlier could
            // let the main run take 100 first, and signalling later would leave nothing to wait
            // for.
            tomou.set_value();
            // Keeps the transaction open for 400 ms so that the main run reaches the counter while
            // it is still held.
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            db.commit();
        }
        Conexao::Fechar(QStringLiteral("outra_estacao"));
    });
    // Joins on every way out of the test, because destroying a thread that is still joinable ends
    // the program. The guard is declared after the promise and the thread, so it runs while both
    // still exist.
    const auto juntar = qScopeGuard([&outra] { outra.join(); });
    tomou.get_future().wait();
    const ResultadoTitulos r = gerar(0, "001 - Banco do Brasil");
    EXPECT_EQ(r.gerados, (QList<int>{1, 2, 3}));
    // The run waited for the commit and then read 101, not the 100 it could have seen before. With
    // the other station's title that makes 100 to 103 without a gap, and the counter ends at 104.
    EXPECT_EQ(r.numeros, (QList<qint64>{101, 102, 103}));
    EXPECT_EQ(ler(QStringLiteral("select list(trim(RM_NOSSONUMERO)) from (select RM_NOSSONUMERO from REMESSA order by 1)")),
              QStringLiteral("100,101,102,103"));
    EXPECT_EQ(ler(QStringLiteral("select CF_COBRANCANUMREG from CONFIGURACOES")), QStringLiteral("104"));
    EXPECT_TRUE(dialogos.pedidos().isEmpty()) << dialogos.textos().join(u'|').toStdString();
}

namespace titulosparcelas_teste {

// A provider account (6) beside the bank ones, the payer's address filled,
// and the provider answering from a script.
class TitulosProvedorTest : public TitulosParcelasTest
{
protected:
    // The base constructor has already run, so client 1 exists and can be given an address. The
    // bank text of account 6 is what sends a run to the provider, and its own counter is set to 40
    // so that a test can show it is not used.
    TitulosProvedorTest()
    {
        for (const char *sql : {
                 "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_COBRANCACODIGOBANCO, CC_PIX_EMAIL, CC_PIX_SENHA, "
                 "CC_PIX_SISTEMA_IDPK, CC_PIX_EMPRESA_IDPK, CC_COBRANCAMENSAGEM, CC_COBRANCAMENSAGEM3, CC_JUROSMORA, CC_MULTAPERC, "
                 "CC_COBRANCANUMREG) values (6, 'S', '000 - Pixapay Boleto', 'api@imob', 'segredo', 7, 8, ' PAGAR EM DIA ', 'OBRIGADO', "
                 "0.033, 2, 40)",
                 "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (1, 'LONDRINA', 'PR')",
                 "update CLIENTES set CL_ENDERECORES = ' RUA A ', CL_BAIRRORES = 'CENTRO', CL_CEPRES = '86000000', CL_CIDADERES = 1, "
                 "CL_FONECOM = '4333', CL_EMAIL = 'joao@mail.invalid'",
             })
            m.executar(QString::fromUtf8(sql));
        // The script and the record are handed over while both are still empty. Tests fill
        // respostas before a run and read chamadas after it.
        GravarChamadasProvedor(chamadas, respostas);
    }
    // The provider factory is global, so it is reset here; otherwise later code would reach lists
    // that die with this fixture.
    ~TitulosProvedorTest() override { DefinirFabricaProvedor({}); }

    // Reads the chain afresh through marcar(), so a second call sees the flags the first one
    // stored. The first line is the wording of the placeholder, here given as real text that must
    // be stored like any other.
    void gerarMarcadas(const char *banco, const QList<int> &marcadas = {1, 2, 3})
    {
        ContaTitulos c;
        c.conta = 6;
        c.banco = QString::fromLatin1(banco);
        c.linhas[0] = QStringLiteral("Primeira Instrução...");
        GerarTitulosMarcados(nullptr, m.db(), c, marcar(marcadas));
    }
    QString provedor() const
    {
        // Gives one text per title with its number, file name, instalment code, document in
        // brackets, provider key, type and link, then its items. The coalesce calls matter because
        // one null makes a whole SQL concatenation null, and the title would then vanish from the
        // list.
        return ler(QStringLiteral("select list(T, '; ') from (select RM_CONTA || '/' || trim(RM_NOSSONUMERO) || ' ' || RM_REMESSANOME || ' ' || "
                                  "RM_CODCONTARECEBER || ' [' || coalesce(RM_DOCUMENTONUMERO, '') || '] ' || PIX_IDPK || ' ' || "
                                  "coalesce(PIX_TIPO, '') || ' ' || PIX_LINK_URL || ' items ' || (select list(trim(RI_NOSSONUMERO) || '#' || "
                                  "RI_ITEM || ' ' || RI_REMESSANOME) from REMESSAITEM where RI_CONTA = RM_CONTA and RI_NOSSONUMERO = "
                                  "RM_NOSSONUMERO) as T from REMESSA order by RM_NOSSONUMERO)"));
    }

    QList<ProvedorGravado::Chamada> chamadas;
    QList<std::pair<Desfecho, QString>> respostas;
};

} // namespace titulosparcelas_teste
using namespace titulosparcelas_teste;

// Each marked instalment's charge is asked of the chosen account with its
// rates; a refused one leaves its instalment as it was and is named at the
// end; a second run asks again only for what has no title.
TEST_F(TitulosProvedorTest, ChargesBecomeTitlesAndARefusalLeavesItsInstalmentForTheNextRun)
{
    // One answer per charge in call order: accepted, refused, accepted.
    respostas = {{Desfecho{}, QString()}, {Desfecho::Falha(MotivoFalha::Recusa, QStringLiteral("CPF inválido")), QString()}, {Desfecho{}, QString()}};
    dialogos.responder(Dialogos::Ok);
    gerarMarcadas("000 - Pixapay Boleto");
    ASSERT_EQ(chamadas.size(), 3);
    const DadosCobranca &d = chamadas.at(0).dados;
    EXPECT_FALSE(chamadas.at(0).pix);
    const QStringList enviados = {d.SacadoNome, d.SacadoCnpjCpf, d.Endereco, d.Numero, d.Bairro, d.Cep, d.Cidade, d.Uf, d.Email,
                                  d.Telefone, d.NumeroDocumento, d.Valor.toBr(), d.Vencimento, d.Instrucao, d.DescontoTipo,
                                  d.JurosMensal.toBr(), d.Multa.toBr(), d.CompartilharPor, d.TemplateId, d.FinEmail};
    // The street arrives trimmed, and 'S/N' stands in for the house number, which the client
    // lacks. The instruction is built from the account's stored messages and not from the line in
    // ContaTitulos. The monthly interest is the daily rate times thirty: 0.033 x 30 = 0,99.
    EXPECT_EQ(enviados.join(u'|').toStdString(), std::string("JOÃO|12345678909|RUA A|S/N|CENTRO|86000000|LONDRINA|PR|joao@mail.invalid|4333|LOTE 7|"
                                                  "100,00|10/04/2025|PAGAR EM DIA  OBRIGADO|$|0,99|2,00||EMPRESA_PADRAO|"));
    // The numbers come from the provider. The refused second charge leaves no 902 among the
    // titles, and instalment 3 is still charged after it, so a refusal does not stop the run.
    EXPECT_EQ(provedor(), QStringLiteral("6/901 Pixapay 1  57 [] 901  https://provedor.invalido/pdf/901.pdf items 901#1 Pixapay; "
                                         "6/903 Pixapay 3  57 [] 903  https://provedor.invalido/pdf/903.pdf items 903#1 Pixapay"));
    EXPECT_EQ(ler(QStringLiteral("select RM_INSTRUCAO_1 from REMESSA where RM_NOSSONUMERO = '901'")), QStringLiteral("Primeira Instrução..."));
    EXPECT_EQ(marcas(), QStringLiteral("SNS"));
    // The account's own counter stays at 40, because the provider supplied the numbers.
    EXPECT_EQ(ler(QStringLiteral("select CC_COBRANCANUMREG from CONFIGURACOES_COBRANCA where CC_CODIGO = 6")), QStringLiteral("40"));
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Títulos gerados: 2 de 3 parcelas marcadas.\rCobranças recusadas pelo provedor: 1.\r"
                                                      "A cobrança do título LOTE 7 Parc: 2 não foi criada no provedor: CPF inválido"));

    dialogos.responder(Dialogos::Ok);
    gerarMarcadas("000 - Pixapay Boleto");
    // Three calls came from the first run and one from this one. The due date of the fourth, 10
    // May, shows that it is instalment 2.
    ASSERT_EQ(chamadas.size(), 4) << "titled instalments are never charged again";
    EXPECT_EQ(chamadas.at(3).dados.Vencimento, QStringLiteral("10/05/2025"));
    EXPECT_EQ(marcas(), QStringLiteral("SSS"));
    EXPECT_EQ(ler(QStringLiteral("select list(trim(RM_NOSSONUMERO)) from (select RM_NOSSONUMERO from REMESSA order by 1)")),
              QStringLiteral("901,903,904"));
}

// A charge the database then refuses to store: nothing of its instalment is
// written, the charge is named for cancelling and the run stops there.
TEST_F(TitulosProvedorTest, ATitleTheDatabaseRefusesNamesItsChargeAndStopsTheRun)
{
    // The stored bank text is changed to match the one passed to gerarMarcadas, so that the
    // account and the request both ask for a Pix charge.
    m.executar(QStringLiteral("update CONFIGURACOES_COBRANCA set CC_COBRANCACODIGOBANCO = '000 - Pixapay Pix Cobranca' where CC_CODIGO = 6"));
    m.executar(QStringLiteral("CREATE EXCEPTION E_TITULO_TESTE 'titulo recusado'"));
    // The trigger acts on the title itself, when the provider has already accepted the charge. Its
    // condition matches instalment 2 alone, so instalment 1 is stored normally.
    m.executar(QStringLiteral("CREATE TRIGGER T_TITULO_TESTE FOR REMESSA BEFORE INSERT AS BEGIN "
                              "IF (NEW.RM_CODCONTARECEBER = '2  57') THEN EXCEPTION E_TITULO_TESTE; END"));
    dialogos.aceitarTodos();
    gerarMarcadas("000 - Pixapay Pix Cobranca");
    // Two calls and not three: unlike a refusal by the provider, a failure to store ends the run
    // before instalment 3 is charged.
    ASSERT_EQ(chamadas.size(), 2);
    EXPECT_TRUE(chamadas.at(0).pix);
    // A Pix charge is sent without a document number, and its title carries type C where the
    // slip's type is empty.
    EXPECT_TRUE(chamadas.at(0).dados.NumeroDocumento.isEmpty());
    EXPECT_EQ(provedor(), QStringLiteral("6/901 Pixapay 1  57 [] 901 C https://provedor.invalido/pdf/901.pdf items 901#1 Pixapay"));
    EXPECT_EQ(ler(QStringLiteral("select count(*) from REMESSAITEM")), QStringLiteral("1"));
    EXPECT_EQ(marcas(), QStringLiteral("SNN"));
    const QStringList textos = dialogos.textos();
    ASSERT_EQ(textos.size(), 2);
    // The message must name charge 902, since it exists at the provider but has no row in the
    // database from which it could be found.
    EXPECT_TRUE(textos.at(0).startsWith(QStringLiteral("A cobrança 902 foi criada no provedor para o título LOTE 7 Parc: 2, mas não pôde ser "
                                                       "gravada: ")))
        << textos.at(0).toStdString();
    EXPECT_TRUE(textos.at(0).contains(QStringLiteral("titulo recusado")));
    EXPECT_EQ(textos.at(1), QStringLiteral("Títulos gerados: 1 de 3 parcelas marcadas.\rA geração foi interrompida."));
}

// An instalment the provider would refuse is checked before anything is
// sent: the check says why, the run stops, the titles before it stay.
TEST_F(TitulosProvedorTest, AChargeFailingTheCheckStopsTheRunBeforeItIsSent)
{
    // 9.99 is one cent under the minimum of R$10,00, so the check on instalment 2 fails at the
    // edge of the range.
    m.executar(QStringLiteral("update CONTASRECEBERPARC set CP_VALOR = 9.99 where CP_PARCELA = 2"));
    dialogos.aceitarTodos();
    gerarMarcadas("000 - Pixapay Boleto");
    // The single call is instalment 1. Instalment 2 fails before it is sent, so no charge is left
    // at the provider without a title.
    EXPECT_EQ(chamadas.size(), 1);
    EXPECT_EQ(marcas(), QStringLiteral("SNN"));
    ASSERT_FALSE(dialogos.pedidos().isEmpty());
    EXPECT_EQ(dialogos.textos().at(0), QStringLiteral("Não é permitido valor da cobrança menor que R$10,00."));
}

// "&Email..." of the dialog over stored titles: two bank slips built from
// their titles and a provider charge's stored PDF, one file and one pending
// mail each; each slip holds its title's digitable line and barcode.
TEST_F(TitulosProvedorTest, EmailSendsTheSlipsOfTheMarkedInstalmentsStoredTitles)
{
    // Agency, account and wallet are filled before the titles are made, since the bank slip's
    // digitable line and barcode depend on them. The subject and message are the texts expected in
    // each mail below.
    m.executar(QStringLiteral("update CONFIGURACOES set CF_COBRANCACODIGOAGENCIA = '1234', CF_COBRANCABANCONUMEROCONTA = '56789', "
                              "CF_COBRANCABANCODIGITOCONTA = '0', CF_COBRANCACARTEIRA = '109', CF_RAZAOIMOB = 'IMOBILIARIA', "
                              "CF_CNPJ = '11222333000181', CF_NOMEIMOB = 'Imob Modelo', CF_BOLETOASSUNTORECIBO = 'Seu boleto', "
                              "CF_BOLETOMENSAGEM = 'Segue'"));
    // Instalments 1 and 2 become titles on the main account and 3 becomes charge 901 at the
    // provider, so one e-mail run has to handle both kinds.
    ASSERT_EQ(gerar(0, "001 - Banco do Brasil", {1, 2}).numeros, (QList<qint64>{100, 101}));
    ContaTitulos provedor;
    provedor.conta = 6;
    provedor.banco = QStringLiteral("000 - Pixapay Boleto");
    ASSERT_EQ(GerarTitulosParcelas(m.db(), provedor, 57, {3}).numeros, QList<qint64>{901});
    QTemporaryDir pasta;
    const QString guardado = pasta.filePath(QStringLiteral("cobranca901.pdf"));
    // Stands in for the PDF kept from the provider. It is closed before use so that its bytes are
    // on disk when the sending reads it.
    QFile arquivo(guardado);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("%PDF-1.4 cobranca 901");
    arquivo.close();
    m.executar(QStringLiteral("update REMESSA set PIX_CAMINHO = '%1' where RM_NOSSONUMERO = '901'").arg(guardado));

    RegistroJanelas::Principal().RegistrarJanela(QStringLiteral("TFrm_EMail"), [&](QWidget *dono) -> QWidget * { return new TFrm_EMail(m.dm, dono); });
    // The registry is shared by the whole program and the function above refers to this test's
    // data, so the entry is removed on every way out.
    const auto remover = qScopeGuard([] { RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_EMail")); });
    TFrm_SelecionaContaBancaria::EnviarEmail() = [&](QWidget *dono, Cadeia &p) { EnviarEmailMarcadas(dono, m.db(), p); };
    // This fixture does not clear the dialog's static handler in a destructor, so the guard does
    // it before the captured data goes.
    const auto limpar = qScopeGuard([] { TFrm_SelecionaContaBancaria::EnviarEmail() = {}; });

    // The chain is read after the titles are stored, with all three instalments marked. With the
    // handler in place and rows marked, the e-mail button starts enabled.
    TFrm_SelecionaContaBancaria dialogo(nullptr, m.db(), marcar({1, 2, 3}));
    ASSERT_TRUE(dialogo.BtnEmail->isEnabled());
    QStringList linhas, anexos;
    std::string titulo, tipo;
    // The mail window is modal and blocks the click that opens it, so the code that reads and
    // closes it has to be waiting beforehand. It copies the rows into local lists because the
    // window is gone once the click returns.
    EsperaModal<TFrm_EMail> central([&](TFrm_EMail &e) {
        titulo = e.windowTitle().toStdString();
        tipo = e.TipoEnvio.toStdString();
        for (e.CdsEMail.first(); !e.CdsEMail.eof(); e.CdsEMail.next()) {
            const auto campo = [&](const char *c) { return e.CdsEMail.field(QString::fromLatin1(c)).asString(); };
            linhas << QStringList({campo("CE_CLIENTES"), campo("CL_NOME"), campo("CE_EMAIL"), campo("CE_ASSUNTO"), campo("CE_MENSAGEM"),
                                   campo("CE_REFERENCIA"), campo("CE_TIPO"), QFileInfo(campo("CE_ANEXO")).fileName()})
                          .join(u'|');
            anexos << campo("CE_ANEXO");
        }
        e.reject();
    });
    QTest::mouseClick(dialogo.BtnEmail, Qt::LeftButton);
    EXPECT_EQ(titulo, "Envio de Boletos por e-mail");
    EXPECT_EQ(tipo, "BOLETOS");
    // The reference and the file name both come from the due date: 10 April 2025 gives 04/25 and
    // 202504, followed by the title's number. The provider's charge follows the same pattern with
    // 901.
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("1|JOÃO|joao@mail.invalid|Seu boleto|Segue|04/25|BOLETO|CR - BOLETO202504-100.PDF"),
                                   QStringLiteral("1|JOÃO|joao@mail.invalid|Seu boleto|Segue|05/25|BOLETO|CR - BOLETO202505-101.PDF"),
                                   QStringLiteral("1|JOÃO|joao@mail.invalid|Seu boleto|Segue|06/25|BOLETO|CR - BOLETO202506-901.PDF")}));
    ASSERT_EQ(anexos.size(), 3);
    // Only the first two attachments are slips drawn here, for titles 100 and 101. The provider's
    // PDF is compared separately by its bytes.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        SqlQuery t(m.db());
        t.setSql(QStringLiteral("select RM_LINHADIGITAVEL, RM_NUMEROCODIGODEBARRAS from REMESSA where RM_CONTA = 0 and RM_NOSSONUMERO = :N"));
        t.setParam(QStringLiteral("N"), QString::number(100 + i));
        t.open();
        const QString linha = t.asString(QStringLiteral("RM_LINHADIGITAVEL")).trimmed();
        // Must hold before the text search below, because an empty line would be found in any text
        // and the check would pass for nothing.
        ASSERT_TRUE(linha.startsWith(QStringLiteral("001"))) << linha.toStdString();
        QProcess texto;
        // The dash makes pdftotext write to its standard output, which is then searched for the
        // digitable line stored on the title.
        texto.start(QStringLiteral("pdftotext"), {anexos.at(i), QStringLiteral("-")});
        texto.waitForFinished();
        EXPECT_TRUE(QString::fromUtf8(texto.readAllStandardOutput()).contains(linha)) << linha.toStdString();
        // Reads the barcode back from the first page as a scanner would and expects exactly one,
        // equal to the number stored on the title.
        EXPECT_EQ(decodificarPagina(anexos.at(i), 1, pasta.path()), QStringList{t.asString(QStringLiteral("RM_NUMEROCODIGODEBARRAS")).trimmed()});
    }
    QFile copia(anexos.at(2));
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    // The provider's PDF must be attached byte for byte and not drawn again from the title.
    EXPECT_EQ(copia.readAll(), QByteArray("%PDF-1.4 cobranca 901"));

    // Instalments without a stored title: said so, no centre.
    m.executar(QStringLiteral("update REMESSA set RM_SITUACAO = 'LIQUIDADO'"));
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(dialogo.BtnEmail, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Nenhuma das parcelas marcadas tem título gerado para enviar."));
}

// After a whole run the user may open the titles on the bank collection screen.
TEST_F(TitulosParcelasTest, AWholeRunOffersTheCollectionScreen)
{
    // The run opens the screen by its registered name, so it has to be registered first. The guard
    // removes the entry because it returns this fixture's data module.
    RegistrarTelaCobranca(RegistroJanelas::Principal(), [this] { return &m.dm; });
    const auto semTela = qScopeGuard([] { RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_CobrancaBancaria")); });
    Cadeia &p = marcar({1});
    ContaTitulos c;
    c.banco = QStringLiteral("001 - Banco do Brasil");
    bool aberta = false;
    // Set up before the run, as the screen is modal and GerarTitulosMarcados does not return until
    // it is closed.
    EsperaModal<TFrm_CobrancaBancaria> tela([&aberta](TFrm_CobrancaBancaria &t) {
        aberta = true;
        t.close();
    });
    dialogos.responder(Dialogos::Ok);
    // Answering Sim to the second message is what opens the screen; the first answer only closes
    // the success message.
    dialogos.responder(Dialogos::Sim);
    GerarTitulosMarcados(nullptr, m.db(), c, p);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Deseja Abrir os Boletos na Tela de Cobrança Bancária?"));
    EXPECT_TRUE(aberta);
}

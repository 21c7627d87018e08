// The maintenance tool on a real copy of a seeded installation: the seeded
// databases are copied with gbak (backup, restore under a new name), the
// program's data module opens the copy, and the original stays as it was
// for comparison.
#include "GravadorDialogos.h"
#include "ImpressaoQt.h"
#include "InstalacaoTeste.h"
#include "common/data/UDM.h"
#include "common/library/Instalacao.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Conexao.h"
#include "platform/data/SqlQuery.h"
#include "platform/filestore/ArmazemArquivos.h"
#include "platform/filestore/ConexoesArmazem.h"
#include "platform/firebird/CriacaoBanco.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/TratamentoErro.h"
#include "shell/ManutencaoBase.h"
#include "shell/UManutencaoBaseDados.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace manutencao_teste {

// Starts a program, waits up to two minutes for it and counts it as successful only when it ended
// normally with exit code 0. The caller can take the output through saida for its failure message.
bool Rodar(const QString &programa, const QStringList &argumentos, QString *saida = nullptr)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The Firebird tools take the user name from ISC_USER when none is given on the command line,
    // which is why the gbak and gfix calls below carry no user option.
    env.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
    p.setProcessEnvironment(env);
    // Error output is merged into standard output, so the single readAll() below also brings the
    // tool's error messages.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos);
    p.waitForFinished(120000);
    if (saida)
        *saida = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A seeded installation, copied with gbak; the data module works on the copy.
class Manutencao : public ::testing::Test
{
protected:
    // Prepares the whole scene, and the order matters: seed the original, copy it, point the ini
    // at the copy, then create the data module. The seed runs before the backup, so both databases
    // start with the same rows and a later difference comes from the work done on the copy. The
    // return type must stay void, because the ASSERT macros inside need it.
    void Iniciar(const QStringList &semente)
    {
        {
            // The inner block ends the life of this handle, after close(), before gbak starts on
            // the same database.
            QSqlDatabase db = inst.banco();
            for (const QString &sql : semente)
                SqlQuery::executarDireto(db, sql);
            db.close();
        }
        QDir(inst.pasta()).mkpath(QStringLiteral("Copia"));
        copia = inst.caminho(QStringLiteral("Copia/VELQUORA.FDB"));
        // origens and destinos are parallel lists: the same index names a database and its copy.
        // The main database comes first, followed by one pair for each sibling suffix, so the
        // siblings are copied as well.
        QStringList origens{inst.caminhoBanco()}, destinos{copia};
        for (const QString &sufixo : CriacaoBanco::SufixosIrmaos()) {
            origens << CriacaoBanco::CaminhoIrmao(inst.caminhoBanco(), sufixo);
            destinos << CriacaoBanco::CaminhoIrmao(copia, sufixo);
        }
        for (qsizetype i = 0; i < origens.size(); ++i) {
            const QString fbk = destinos[i] + QStringLiteral(".fbk");
            QString log;
            // Backup and restore are separate gbak runs with the .fbk file between them: -b writes
            // it from the source and -c creates a new database from it. The log is streamed so
            // that a failed run shows gbak's own message.
            ASSERT_TRUE(Rodar(QStringLiteral("gbak"), {QStringLiteral("-b"), origens[i], fbk}, &log)) << log.toStdString();
            ASSERT_TRUE(Rodar(QStringLiteral("gbak"), {QStringLiteral("-c"), fbk, destinos[i]}, &log)) << log.toStdString();
        }
        // The ini has to be written before DataModuleCreate() below, since Banco is what directs
        // the program to the copy instead of the original.
        QFile ini(inst.caminho(QStringLiteral("Velquora.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[INSTALACAO]\r\nServidor=\r\n1_Servidor=\r\nBanco=" + copia.toUtf8() + "\r\n");
        ini.close();
        // Both callbacks are replaced by empty functions before the data module is created, so
        // that calls made during creation already land here.
        dm.AbrirParaEdicao = [](const QString &) {};
        dm.EncerrarAplicacao = [] {};
        dm.DataModuleCreate();
        // Exceptions that reach the program's error handler are stored as text in erros, where a
        // test can count and read them. The handler holds this, so it must not outlive the
        // fixture.
        DefinirTratadorErro([this](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception &x) {
                erros.append(QString::fromUtf8(x.what()));
            }
        });
    }
    // The destructor body runs before the members are destroyed, so the handler is removed while
    // erros still exists.
    ~Manutencao() override { DefinirTratadorErro({}); }

    QSqlDatabase copiaDb() { return dm.SQLConnect(); }
    // Opens the untouched database under a connection name of its own, apart from the data
    // module's connection, so both can be read in the same comparison.
    QSqlDatabase original()
    {
        DadosConexao dados;
        dados.banco = inst.caminhoBanco();
        return Conexao::Abrir(QStringLiteral("ORIGINAL"), dados);
    }

    // The rows of a table as text, in key order.
    static QStringList Linhas(const QSqlDatabase &db, const QString &sql)
    {
        // Each row becomes one string with its columns joined by a bar, for example 12|8901000|4.
        // The order comes from the statement alone, so a query that can return several rows needs
        // an ORDER BY to compare reliably.
        SqlQuery q(db);
        q.setSql(sql);
        q.open();
        QStringList linhas;
        for (; !q.eof(); q.next()) {
            QStringList c;
            for (int i = 0; i < q.fieldNames().size(); ++i)
                c << q.value(i).toString();
            linhas << c.join(u'|');
        }
        return linhas;
    }
    // Gives the first row of the copy's result. value(0) yields an empty string when there are no
    // rows, so a missing row shows up as a failed comparison and not as an index error.
    QString Valor(const QString &sql) { return Linhas(copiaDb(), sql).value(0); }
    // Runs the same statement on the copy and on the original. Equal lists mean that the operation
    // under test left these rows alone.
    void MesmoQueOriginal(const QString &sql) { EXPECT_EQ(Linhas(copiaDb(), sql), Linhas(original(), sql)) << sql.toStdString(); }

    // Creates the parent folders first, because opening a QFile for writing does not create them.
    void Arquivo(const QString &relativo, const QByteArray &conteudo)
    {
        QDir().mkpath(QFileInfo(inst.caminho(relativo)).absolutePath());
        QFile f(inst.caminho(relativo));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
    // This is also true for a folder, which the photo test relies on for its folder named like a
    // photo.
    bool Existe(const QString &relativo) { return QFileInfo::exists(inst.caminho(relativo)); }
    // Puts a colon before a database path, the form in which these tests hand the path to
    // foto_ArquivoSalvar and arquivo_Salvar.
    QString Ref(const QString &caminho) { return QLatin1Char(':') + caminho; }

    // Members are destroyed in reverse order, so the data module goes before the installation
    // whose files it works on. Keep inst declared ahead of dm.
    InstalacaoTeste inst;
    QString copia;
    TDM dm;
    QStringList erros;
    GravadorDialogos dialogos;
};

// Three properties with postal codes of six, three and seven digits once the punctuation is gone.
// Only 12 has an owner and a district in its INSERT; the expected district 1 of the other two,
// further down, is not set here.
const QStringList Imoveis = {
    QStringLiteral("INSERT INTO CLIENTES (CL_CODIGO, CL_NOME) VALUES (7, 'Maria Souza')"),
    QStringLiteral("INSERT INTO IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_CEP, IM_BAIRRO) VALUES (12, 'Rua A, 10', 7, '89.010-0', 4)"),
    QStringLiteral("INSERT INTO IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_CEP) VALUES (13, 'Rua B, 20', '890')"),
    QStringLiteral("INSERT INTO IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_CEP) VALUES (14, 'Rua C', '8901234')"),
};

} // namespace manutencao_teste
using namespace manutencao_teste;

TEST(ManutencaoCep, CleanedAndFilledUpToSevenOrEightDigits)
{
    using manutencao::ModoCep;
    struct Caso
    {
        const char *cep, *digitado;
        ModoCep modo;
        const char *esperado;
    };
    // Punctuation is dropped first, and a code that then has seven or eight digits is kept.
    // Otherwise Trocar puts the typed code in its place, while Adicionar appends the typed digits
    // until there are at least seven: 89,0.1-0 becomes 89010 and then 8901055. With 12 on an empty
    // code, six digits are still too few, so another 12 makes it eight.
    const Caso casos[] = {
        {"89.010-000", "12345678", ModoCep::Trocar, "89010000"},
        {"890", "12345678", ModoCep::Trocar, "12345678"},
        {"890", "0", ModoCep::Adicionar, "8900000"},
        {"", "12", ModoCep::Adicionar, "12121212"},
        {"8901234", "0", ModoCep::Adicionar, "8901234"},
        {"89,0.1-0", "5", ModoCep::Adicionar, "8901055"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(manutencao::CepAjustado(QString::fromLatin1(c.cep), QString::fromLatin1(c.digitado), c.modo), QString::fromLatin1(c.esperado))
            << c.cep << " " << c.digitado;
    // The number is day, month and year written side by side: 25 * 1000000 + 3 * 10000 + 2019 =
    // 25032019. A day below 10 has no leading zero, so 2 January 2020 gives 2012020.
    EXPECT_EQ(manutencao::NumeroDaData(QDate(2019, 3, 25)), 25032019);
}

TEST_F(Manutencao, TabsTableBrowserAndSqlRunner)
{
    Iniciar(Imoveis + QStringList{QStringLiteral("INSERT INTO INTERESSADOS (IN_CODIGO, IN_NOME) VALUES (1, 'Um')"),
                                  QStringLiteral("INSERT INTO INTERESSADOS_AGENCIA (IA_INTERESSADOS, IA_AGENCIA) VALUES (1, 3)")});
    // The window works on the fixture's data module, so it can only be created after Iniciar. As a
    // local variable it is destroyed before that module.
    TFrm_ManutencaoBaseDados janela(dm);
    janela.show();
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("VOZIDORA - Manutenção"));
    EXPECT_EQ(janela.PageControl1->tabText(janela.PageControl1->currentIndex()), QStringLiteral("Tabelas"));
    // isVisible() also depends on the parents, so the window must already be shown for the button
    // to appear on the SQL tab and be hidden on the others.
    for (int i = 0; i < janela.PageControl1->count(); ++i) {
        janela.PageControl1->setCurrentIndex(i);
        EXPECT_EQ(janela.BtnExecutar->isVisible(), janela.PageControl1->tabText(i) == QStringLiteral("SQL"));
    }
    EXPECT_EQ(janela.LblTabela->text(), QStringLiteral("CIDADES"));

    // A keyed table: the edit is applied when another table is chosen.
    const auto clicar = [&](QListWidget *lista, const QString &nome) {
        const auto itens = lista->findItems(nome, Qt::MatchExactly);
        ASSERT_EQ(itens.size(), 1) << nome.toStdString();
        lista->setCurrentItem(itens.first());
        // setCurrentItem() does not emit itemClicked, so the signal is sent by hand to stand for
        // the user's click.
        emit lista->itemClicked(itens.first());
    };
    janela.PageControl1->setCurrentIndex(0);
    clicar(janela.LstTabelas, QStringLiteral("IMOVEIS"));
    EXPECT_EQ(janela.LblQuantidade->text(), QStringLiteral("Quantidade: 3"));
    EXPECT_EQ(janela.LblRegistro->text(), QStringLiteral("Registro: 1"));
    ds::DataSet *linhas = janela.DBGrid1->dataSource()->dataSet();
    // The second record is the one edited; the query after the table change finds the new address
    // under code 13.
    linhas->next();
    EXPECT_EQ(janela.LblRegistro->text(), QStringLiteral("Registro: 2"));
    linhas->edit();
    // The apostrophe makes the update fail if the value is put into the SQL text without being
    // escaped.
    linhas->field(QStringLiteral("IM_ENDERECO")).setValue(QStringLiteral("Rua d'Ouro"));
    // Set before the table change, so that a question asked while the edit is being saved gets its
    // answer. No post() is called here; choosing the next table has to do it.
    dialogos.aceitarTodos();
    clicar(janela.LstTabelas, QStringLiteral("INTERESSADOS_AGENCIA"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT IM_ENDERECO FROM IMOVEIS WHERE IM_CODIGO = 13")), QStringLiteral("Rua d'Ouro"))
        << dialogos.textos().join(u'\n').toStdString() << erros.join(u'\n').toStdString();
    // A table without a key: the row is found by all its old values.
    linhas = janela.DBGrid1->dataSource()->dataSet();
    linhas->edit();
    // The seeded row is (1, 3), and the changed column is itself one of the values that identify
    // the row. The update therefore has to search with the old 3 while writing the new 5.
    linhas->field(QStringLiteral("IA_AGENCIA")).setValue(5);
    clicar(janela.LstTabelas, QStringLiteral("CIDADES"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT IA_AGENCIA FROM INTERESSADOS_AGENCIA")), QStringLiteral("5"));

    janela.PageControl1->setCurrentIndex(1);
    clicar(janela.LstTabelasSql, QStringLiteral("IMOVEIS"));
    EXPECT_TRUE(janela.LstCampos->count() > 3);
    QTest::mouseClick(janela.BtnTabela, Qt::LeftButton);
    janela.LstCampos->setCurrentItem(janela.LstCampos->findItems(QStringLiteral("IM_CEP"), Qt::MatchExactly).value(0));
    QTest::mouseClick(janela.BtnCampo, Qt::LeftButton);
    // The buttons and the double clicks must insert the same names, each on its own line, which is
    // why the expected text holds the pair twice.
    emit janela.LstTabelasSql->itemDoubleClicked(janela.LstTabelasSql->currentItem());
    emit janela.LstCampos->itemDoubleClicked(janela.LstCampos->currentItem());
    EXPECT_EQ(janela.MemoSql->toPlainText(), QStringLiteral("IMOVEIS\nIM_CEP\nIMOVEIS\nIM_CEP"));
    janela.MemoSql->setPlainText(QStringLiteral("UPDATE IMOVEIS SET IM_CEP = '11111111' WHERE IM_CODIGO = 14"));
    QTest::mouseClick(janela.BtnExecutar, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Script executada com sucesso."));
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT IM_CEP FROM IMOVEIS WHERE IM_CODIGO = 14")), QStringLiteral("11111111"));
    janela.MemoSql->setPlainText(QStringLiteral("UPDATE TABELA_QUE_NAO_EXISTE SET X = 1"));
    QTest::mouseClick(janela.BtnExecutar, Qt::LeftButton);
    // The failing statement must reach the error handler. The count of exactly one also shows that
    // the earlier steps of this test raised nothing.
    EXPECT_EQ(erros.size(), 1);
}

TEST_F(Manutencao, CepAdjustmentByClicksAndTheRefusals)
{
    Iniciar(Imoveis);
    TFrm_ManutencaoBaseDados janela(dm);
    janela.show();
    const QString todos = QStringLiteral("SELECT IM_CODIGO, IM_CEP, IM_BAIRRO FROM IMOVEIS ORDER BY IM_CODIGO");
    struct Recusa
    {
        const char *digitado;
        bool trocar;
        const char *mensagem;
    };
    // The first entry has the letter O among its digits, the second has no digits at all, and the
    // third is numeric but too short for replacement, which needs eight digits.
    const Recusa recusas[] = {
        {"89O10000", true, "Por favor, digite apenas números!"},
        {"", false, "Por favor, digite apenas números!"},
        {"890", true, "Por favor, digite o CEP completo, com 8 números!"},
    };
    for (const Recusa &r : recusas) {
        janela.EdtCep->setText(QString::fromLatin1(r.digitado));
        (r.trocar ? janela.RbTrocarCep : janela.RbAdicionarCep)->setChecked(true);
        // The answer is registered before the click, because the dialog opens and has to be closed
        // while mouseClick() is still running.
        dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(janela.Button1, Qt::LeftButton);
        EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8(r.mensagem));
        // A refusal must leave the table as it was, so the rows are compared after each case and
        // not just at the end.
        MesmoQueOriginal(todos);
    }
    janela.EdtCep->setText(QStringLiteral("0"));
    janela.RbAdicionarCep->setChecked(true);
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(janela.Button1, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("CEPs ATUALIZADOS COM SUCESSO!"));
    EXPECT_EQ(janela.LblCeps->text(), QStringLiteral("Atualizando: 3 de 3 Imóveis"));
    // 89.010-0 is cleaned to 890100 and gets one zero, 890 gets four zeros, and 8901234 already
    // has seven digits. The district is selected too, to show that the update leaves it alone.
    EXPECT_EQ(Linhas(copiaDb(), todos), (QStringList{QStringLiteral("12|8901000|4"), QStringLiteral("13|8900000|1"),
                                                     QStringLiteral("14|8901234|1")}));
    janela.EdtCep->setText(QStringLiteral("89010000"));
    janela.RbTrocarCep->setChecked(true);
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(janela.Button1, Qt::LeftButton);
    // After the first pass, property 13 has seven digits, which is enough. Replacement with
    // 89010000 therefore does not touch it.
    EXPECT_EQ(Valor(QStringLiteral("SELECT IM_CEP FROM IMOVEIS WHERE IM_CODIGO = 13")), QStringLiteral("8900000"));
}

TEST_F(Manutencao, SalesSequenceIsYearAndMonthAndASaleWithoutDateIsSkipped)
{
    // The sale without a date lies between two dated ones, so the run has to continue past it to
    // reach sale 3.
    Iniciar({QStringLiteral("INSERT INTO VENDAS (VE_CODIGO, VE_DATA) VALUES (1, '2019-03-25')"),
             QStringLiteral("INSERT INTO VENDAS (VE_CODIGO) VALUES (2)"),
             QStringLiteral("INSERT INTO VENDAS (VE_CODIGO, VE_DATA) VALUES (3, '2024-12-01')")});
    TFrm_ManutencaoBaseDados janela(dm);
    janela.show();
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(janela.BtnAtualizaSeqVendas, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Sequencial Atualizado com Sucesso.\r\rForam Atualizadas 2 Vendas."));
    // The dialog counts only the two updated sales, while the label still names the skipped one
    // when the run is over.
    EXPECT_EQ(janela.LblCeps->text(), QStringLiteral("Venda 2 sem data"));
    // The sequence is year * 100 + month: 2019 * 100 + 3 = 201903, and December 2024 gives 202412.
    EXPECT_EQ(Linhas(copiaDb(), QStringLiteral("SELECT VE_CODIGO, VE_SEQUENCIA FROM VENDAS WHERE VE_CODIGO <> 2 ORDER BY VE_CODIGO")),
              (QStringList{QStringLiteral("1|201903"), QStringLiteral("3|202412")}));
    MesmoQueOriginal(QStringLiteral("SELECT * FROM VENDAS WHERE VE_CODIGO = 2"));
}

namespace manutencao_teste {

// Prospect 1 has brokers from agencies 3 and 5, prospect 2 only has broker 3, who has no agency,
// and prospect 3 has a broker from agency 5. The old texts and the link (2, 9) are there to show
// what a run replaces, keeps or removes.
const QStringList Interessados = {
    QStringLiteral("INSERT INTO AGENCIA (AC_CODIGO, AC_NOME) VALUES (3, 'Centro')"),
    QStringLiteral("INSERT INTO AGENCIA (AC_CODIGO, AC_NOME) VALUES (5, 'Praia')"),
    QStringLiteral("INSERT INTO CORRETOR (CO_CODIGO, CO_NOME, CO_CODAGENCIA) VALUES (1, 'Ana', 3)"),
    QStringLiteral("INSERT INTO CORRETOR (CO_CODIGO, CO_NOME, CO_CODAGENCIA) VALUES (2, 'Bia', 5)"),
    QStringLiteral("INSERT INTO CORRETOR (CO_CODIGO, CO_NOME) VALUES (3, 'Caio')"),
    QStringLiteral("INSERT INTO INTERESSADOS (IN_CODIGO, IN_NOME, IN_AGENCIA) VALUES (1, 'Um', 'velho')"),
    QStringLiteral("INSERT INTO INTERESSADOS (IN_CODIGO, IN_NOME, IN_AGENCIA) VALUES (2, 'Dois', 'antigo')"),
    QStringLiteral("INSERT INTO INTERESSADOS (IN_CODIGO, IN_NOME) VALUES (3, 'Tres')"),
    QStringLiteral("INSERT INTO INTERESSADOCORRETORES (IC_INTERESSADO, IC_CORRETOR) VALUES (1, 1)"),
    QStringLiteral("INSERT INTO INTERESSADOCORRETORES (IC_INTERESSADO, IC_CORRETOR) VALUES (1, 2)"),
    QStringLiteral("INSERT INTO INTERESSADOCORRETORES (IC_INTERESSADO, IC_CORRETOR) VALUES (2, 3)"),
    QStringLiteral("INSERT INTO INTERESSADOCORRETORES (IC_INTERESSADO, IC_CORRETOR) VALUES (3, 2)"),
    QStringLiteral("INSERT INTO INTERESSADOS_AGENCIA (IA_INTERESSADOS, IA_AGENCIA) VALUES (2, 9)"),
};

} // namespace manutencao_teste
using namespace manutencao_teste;

TEST_F(Manutencao, ProspectsTakeTheirBrokersAgencies)
{
    Iniciar(Interessados);
    TFrm_ManutencaoBaseDados janela(dm);
    janela.show();
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(janela.Button3, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("CLIENTES INTERESSADOS VINCULADOS COM SUCESSO COM SUAS RESPECTIVAS AGÊNCIAS!!!"));
    // The agencies are joined with a semicolon after each, the last included. Prospect 2 yields no
    // agency, so its old text stays.
    EXPECT_EQ(Linhas(copiaDb(), QStringLiteral("SELECT IN_CODIGO, IN_AGENCIA FROM INTERESSADOS ORDER BY IN_CODIGO")),
              (QStringList{QStringLiteral("1|3;5;"), QStringLiteral("2|antigo"), QStringLiteral("3|5;")}));
    // The link table ends up with just the pairs derived from the brokers: the old row 2|9 is gone
    // although the text of prospect 2 was kept.
    EXPECT_EQ(Linhas(copiaDb(), QStringLiteral("SELECT IA_INTERESSADOS, IA_AGENCIA FROM INTERESSADOS_AGENCIA ORDER BY 1, 2")),
              (QStringList{QStringLiteral("1|3"), QStringLiteral("1|5"), QStringLiteral("3|5")}));
}

TEST_F(Manutencao, AFailureHalfWayLeavesTheCopyExactlyAsBefore)
{
    // The exception must exist before the trigger that names it, and the seed runs in list order.
    // The trigger lets the other prospects through and fails on the update of prospect 3, so
    // changes already made by then have to be rolled back.
    Iniciar(Interessados
            + QStringList{QStringLiteral("CREATE EXCEPTION FALHA_TESTE 'falha no meio'"),
                          QStringLiteral("CREATE TRIGGER FALHA_INTERESSADO FOR INTERESSADOS BEFORE UPDATE AS BEGIN "
                                         "IF (NEW.IN_CODIGO = 3) THEN EXCEPTION FALHA_TESTE; END")});
    TFrm_ManutencaoBaseDados janela(dm);
    janela.show();
    QTest::mouseClick(janela.Button3, Qt::LeftButton);
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros.first().contains(QStringLiteral("falha no meio"))) << erros.first().toStdString();
    // Both tables are compared, since the operation writes to both and a rollback of just one
    // would leave them out of step.
    MesmoQueOriginal(QStringLiteral("SELECT * FROM INTERESSADOS ORDER BY IN_CODIGO"));
    MesmoQueOriginal(QStringLiteral("SELECT * FROM INTERESSADOS_AGENCIA ORDER BY 1, 2"));
    // No dialog may have been requested: the failure goes to the error handler and the success
    // message must not appear.
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
}

TEST_F(Manutencao, PhotosAreStoredInOrderMovedAndASecondRunMovesNothing)
{
    Iniciar(Imoveis + QStringList{QStringLiteral("INSERT INTO IMOVEISFOTOS (IF_IMOVEL, IF_FOTO01, IF_FOTO03) VALUES (12, 'Sala', 'Quarto')")});
    // The plain name is photo 1, and the number in brackets is one less than the photo's place, so
    // (2) is photo 3. The upper-case name checks that the search ignores case.
    Arquivo(QStringLiteral("Fotos/foto0012.jpg"), "um");
    Arquivo(QStringLiteral("Fotos/foto0012 (1).jpg"), "dois");
    Arquivo(QStringLiteral("Fotos/FOTO0012 (2).JPG"), "tres");
    QDir(inst.pasta()).mkpath(QStringLiteral("Fotos/foto0013.jpg"));  // a folder the store refuses
    TFrm_ManutencaoBaseDados janela(dm);
    janela.show();
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(janela.Button4, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("PROCEDIMENTO FINALIZADO COM SUCESSO!"));
    QTemporaryDir saida;
    const QByteArray esperados[] = {"um", "dois", "tres"};
    for (int n = 1; n <= 3; ++n) {
        // Each photo is read back out of the store and compared by content, so a swapped order
        // would fail even with the right number of photos.
        const QString salvo = foto_ArquivoSalvar(Ref(dm.CaminhoFotos), 12, n, saida.filePath(QStringLiteral("%1.jpg").arg(n)));
        QFile f(salvo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << n;
        EXPECT_EQ(f.readAll(), esperados[n - 1]);
    }
    // A stored photo is moved with its name and case unchanged. The folder foto0013.jpg could not
    // be stored, so it must remain in Fotos, and the run must still finish with its success
    // message.
    EXPECT_TRUE(Existe(QStringLiteral("fotos_copiadas_BD/foto0012.jpg")));
    EXPECT_TRUE(Existe(QStringLiteral("fotos_copiadas_BD/FOTO0012 (2).JPG")));
    EXPECT_FALSE(Existe(QStringLiteral("Fotos/foto0012 (1).jpg")));
    EXPECT_TRUE(Existe(QStringLiteral("Fotos/foto0013.jpg")));

    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(janela.Button4, Qt::LeftButton);
    // Nothing is left to store for property 12, so the count stays at three; a second copy under
    // another name would raise it.
    EXPECT_EQ(QDir(inst.caminho(QStringLiteral("fotos_copiadas_BD"))).entryList(QDir::Files).size(), 3);
    EXPECT_TRUE(Existe(QStringLiteral("Fotos/foto0013.jpg")));
}

TEST_F(Manutencao, AttachmentsAndDocumentsStoredUnderTheirKindsAndCodes)
{
    // falta.pdf has a row but no file on disk and comes before rg.pdf for the same client. rg.pdf
    // is still expected as number 1, so a missing file must not use up a number.
    Iniciar(Imoveis + QStringList{
        QStringLiteral("INSERT INTO CLIENTEDOCUMENTOS (CD_CODIGO, CD_CLIENTE, CD_DOCUMENTO) VALUES (1, 7, 'falta.pdf')"),
        QStringLiteral("INSERT INTO CLIENTEDOCUMENTOS (CD_CODIGO, CD_CLIENTE, CD_DOCUMENTO) VALUES (2, 7, 'rg.pdf')"),
        QStringLiteral("INSERT INTO IMOVEISDOCUMENTOS (ID_CODIGO, ID_IMOVEL, ID_DOCUMENTO) VALUES (1, 12, 'planta.pdf')"),
        QStringLiteral("INSERT INTO DOCUMENT (DC_CODIGO, DC_NOME) VALUES (4, 'contrato.docx')"),
        QStringLiteral("INSERT INTO LOCACOESDOCS (LD_CODIGO, LD_LOCACAO, LD_ARQUIVO) VALUES (21, 301, 'loc.docx')"),
        QStringLiteral("INSERT INTO VENDASDOCS (VD_CODIGO, VD_VENDA, VD_ARQUIVO) VALUES (22, 302, 'venda.docx')"),
        QStringLiteral("INSERT INTO IMOVEISDOCS (ID_CODIGO, ID_IMOVEL, ID_ARQUIVO) VALUES (23, 12, 'imovel.docx')"),
        QStringLiteral("INSERT INTO CLIENTESDOCS (CD_CODIGO, CD_CLIENTE, CD_ARQUIVO) VALUES (24, 7, 'cliente.docx')"),
        QStringLiteral("INSERT INTO PROPOSTASDOCS (PD_CODIGO, PD_PROPOSTA, PD_ARQUIVO) VALUES (25, 305, 'proposta.docx')"),
        QStringLiteral("INSERT INTO VISITASDOC (VD_CODIGO, VD_VISITA, VD_ARQUIVO) VALUES (26, 306, 'visita.docx')"),
        QStringLiteral("INSERT INTO VISTORIA (VI_IMOVEL, VI_CODIGO, VI_ITEM, VI_DATA) VALUES (12, 1, 1, '2019-03-25')"),
        QStringLiteral("INSERT INTO VISTORIA (VI_IMOVEL, VI_CODIGO, VI_ITEM, VI_DATA) VALUES (12, 2, 1, '2020-01-02')"),
        QStringLiteral("INSERT INTO VISTORIA (VI_IMOVEL, VI_CODIGO, VI_ITEM) VALUES (13, 1, 1)"),
        QStringLiteral("INSERT INTO VISTORIASAIDA (VS_IMOVEL, VS_CODIGO, VS_ITEM, VS_DATA) VALUES (13, 1, 1, '2021-11-30')")});
    // The template path is saved in the settings before the window exists, so the transfer finds
    // it there when it runs.
    dm.cds_configuracoes.edit();
    dm.cds_configuracoes.field(QStringLiteral("CF_MODELOVISTORIA")).setValue(inst.caminho(QStringLiteral("modelos/entrada.doc")));
    dm.cds_configuracoes.post();
    // One expected document: where the file lies, the kind, code and number it is stored under,
    // and where it is moved to. A null copia means that the move is not checked for that entry.
    struct Doc
    {
        const char *arquivo;
        const char *tipo;
        int codigo, numero;
        const char *copia;
    };
    // Attachments are numbered from 1 within their owner. Other documents take the owner's code
    // and their own row's code, as in 301 and 21, and a template uses its own code twice.
    // Inspections use their date as the number, so 2020-01-02 becomes 2012020.
    const Doc docs[] = {
        {"Anexos/rg.pdf", "C", 7, 1, "Anexos_copiados_BD/rg.pdf"},
        {"Anexos/planta.pdf", "I", 12, 1, "Anexos_copiados_BD/planta.pdf"},
        {"Modelos/contrato.docx", "MODELO", 4, 4, "Modelos_copiados_BD/contrato.docx"},
        {"Documentos/loc.docx", "DOCUMENTO_LOCACAO", 301, 21, "Documentos_copiados_BD/loc.docx"},
        {"Documentos/venda.docx", "DOCUMENTO_VENDA", 302, 22, "Documentos_copiados_BD/venda.docx"},
        {"Documentos/imovel.docx", "DOCUMENTO_IMOVEL", 12, 23, "Documentos_copiados_BD/imovel.docx"},
        {"Documentos/cliente.docx", "DOCUMENTO_CLIENTE", 7, 24, "Documentos_copiados_BD/cliente.docx"},
        {"Documentos/proposta.docx", "DOCUMENTO_PROPOSTA", 305, 25, "Documentos_copiados_BD/proposta.docx"},
        {"Documentos/visita.docx", "DOCUMENTO_VISITA", 306, 26, "Documentos_copiados_BD/visita.docx"},
        {"modelos/entrada.doc", "MODELO_VISTORIA", 1, 1, nullptr},
        {"Documentos/VISTORIA - 0012 - Rua A, 10 - Maria Souza.doc", "VISTORIA_ENTRADA", 12, 25032019,
         "Documentos_copiados_BD/VISTORIA - 0012 - Rua A, 10 - Maria Souza.doc"},
        {"Documentos/VISTORIA E - 0012 - Rua A, 10 - Maria Souza - Cod 2.doc", "VISTORIA_ENTRADA", 12, 2012020, nullptr},
        {"Documentos/VISTORIA SAIDA - 13 - Rua B, 20.doc", "VISTORIA_SAIDA", 13, 30112021, nullptr},
    };
    // The content includes the file's own path, so mixed-up documents are noticed, and a zero byte
    // before the end, so storage that stops at the first zero would lose the last part.
    for (const Doc &d : docs)
        Arquivo(QString::fromUtf8(d.arquivo), QByteArray("conteúdo de ") + d.arquivo + QByteArray(1, '\0') + "fim");
    // Its inspection row has no date, so there is no number to store it under. The file must stay
    // where it is, which is checked near the end.
    Arquivo(QStringLiteral("Documentos/VISTORIA ENTRADA - 0013 - Rua B, 20.doc"), "sem data");
    TFrm_ManutencaoBaseDados janela(dm);
    janela.show();
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(janela.Button5, Qt::LeftButton);
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(janela.Button6, Qt::LeftButton);
    // The full list of texts is compared, so an additional message from either run would fail the
    // test.
    EXPECT_EQ(dialogos.textos(), (QStringList{QStringLiteral("PROCEDIMENTO FINALIZADO COM SUCESSO!"), QStringLiteral("PROCEDIMENTO FINALIZADO COM SUCESSO!")}));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();

    QTemporaryDir saida;
    for (const Doc &d : docs) {
        SCOPED_TRACE(d.arquivo);
        const bool anexo = QByteArray(d.tipo).size() == 1;
        const QString ref = Ref(anexo ? dm.CaminhoArquivos : dm.CaminhoDocumentos);
        // The target is named after the kind, so both VISTORIA_ENTRADA entries are given the same
        // path. This works because each file is read before the next one is saved.
        const QString salvo = arquivo_Salvar(ref, d.codigo, d.numero, QString::fromLatin1(d.tipo), saida.filePath(QString::fromLatin1(d.tipo)));
        QFile f(salvo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << armazem::UltimoErro().toStdString();
        EXPECT_EQ(f.readAll(), QByteArray("conteúdo de ") + d.arquivo + QByteArray(1, '\0') + "fim");
        if (d.copia) {
            EXPECT_TRUE(Existe(QString::fromUtf8(d.copia)));
        }
    }
    // The inspection template is stored, yet its file stays in place, unlike the template
    // contrato.docx, which is moved.
    EXPECT_TRUE(Existe(QStringLiteral("modelos/entrada.doc")));
    EXPECT_TRUE(Existe(QStringLiteral("Documentos/VISTORIA ENTRADA - 0013 - Rua B, 20.doc")));
    EXPECT_EQ(janela.LblPasso->text(), QStringLiteral("TRANSFERINDO VISTORIAS DE SAÍDA"));

    // A full gfix validation needs exclusive access, so the store's open connections must be
    // closed first.
    armazem::FecharConexoes();
    for (const QString &irmao : {dm.CaminhoFotos, dm.CaminhoArquivos, dm.CaminhoDocumentos}) {
        QString log;
        EXPECT_TRUE(Rodar(QStringLiteral("gfix"), {QStringLiteral("-v"), QStringLiteral("-full"), irmao}, &log)) << log.toStdString();
        // gfix prints nothing when it finds no errors, so output counts as a failure even if the
        // exit code is 0.
        EXPECT_TRUE(log.trimmed().isEmpty()) << log.toStdString();
    }
}

TEST_F(Manutencao, OtherBusinessNeedsBothNamesToClose)
{
    Iniciar({});
    TFrm_ManutencaoBaseDados janela(dm);
    janela.show();
    janela.PageControl1->setCurrentIndex(2);
    // A click in the middle of a wide check box can miss its active area, so the click goes near
    // the left edge, where the box is drawn.
    QTest::mouseClick(janela.ChkOutrosRamos, Qt::LeftButton, {}, QPoint(6, janela.ChkOutrosRamos->height() / 2));
    ASSERT_TRUE(janela.ChkOutrosRamos->isChecked());
    QTest::keyClicks(janela.EdtNomeRamo, QStringLiteral("Box"));
    dialogos.responder(Dialogos::Ok);
    // Only the singular name is filled in, so Escape must bring up the message and leave the
    // window open.
    QTest::keyClick(&janela, Qt::Key_Escape);
    EXPECT_TRUE(janela.isVisible());
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Por favor, informe o nome para exibição do ramo corretamente."));
    QTest::keyClicks(janela.EdtNomeRamoPlural, QStringLiteral("Boxes"));
    QTest::keyClick(&janela, Qt::Key_Escape);
    EXPECT_FALSE(janela.isVisible());
    // In SQL, joining with a null gives null, so this one string proves that the flag and both
    // names were saved.
    EXPECT_EQ(Valor(QStringLiteral("SELECT CF_OUTROSRAMOS || CF_OUTROSRAMOS_NOME || CF_OUTROSRAMOS_NOMEPLURAL FROM CONFIGURACOES")),
              QStringLiteral("SBoxBoxes"));
    // The settings dataset belongs to the data module and must still be open after the window has
    // closed.
    EXPECT_TRUE(dm.cds_configuracoes.isActive());
}

TEST_F(Manutencao, SitePhotosCopiedInLowerCaseFoldersSkipped)
{
    Iniciar({});
    // The names differ in case on purpose: the copy has to recognise .JPG and write foto0001.jpg.
    // The text file and the folder pasta.jpg must not be counted, which leaves two.
    Arquivo(QStringLiteral("Fotos/Foto0001.JPG"), "a");
    Arquivo(QStringLiteral("Fotos/foto0002.jpg"), "b");
    Arquivo(QStringLiteral("Fotos/nota.txt"), "c");
    QDir(inst.pasta()).mkpath(QStringLiteral("Fotos/pasta.jpg"));
    TFrm_ManutencaoBaseDados janela(dm);
    janela.show();
    QTest::mouseClick(janela.BtnFotos, Qt::LeftButton);
    EXPECT_EQ(janela.LblFotos->text(), QStringLiteral("Processo Concluido. 2 fotos copiadas."));
    // Sorting by name gives a fixed order, since the order of a plain directory listing depends on
    // the file system.
    EXPECT_EQ(QDir(inst.caminho(QStringLiteral("Fotos/Site"))).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("foto0001.jpg"), QStringLiteral("foto0002.jpg")}));
}

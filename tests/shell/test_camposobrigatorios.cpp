// The required-field settings, used by keys and clicks on a real database.
#include "GravadorDialogos.h"
#include "InstalacaoTeste.h"
#include "common/library/DireitosUsuario.h"
#include "common/library/TratadorErros.h"
#include "platform/data/Conexao.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/DbGrid.h"
#include "shell/UCamposObrigatorios.h"

#include <QCheckBox>
#include <QListWidget>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace camposobrigatorios_teste {

const QString Obrigatorio = QStringLiteral("OBRIGATÓRIO");
const QString NaoObrigatorio = QStringLiteral("NÃO OBRIGATÓRIO");

// The members at the bottom are built before the constructor body runs, so the inserts there
// already have an open database. Each test gets its own installation and starts from the same few
// rows.
class CamposObrigatoriosTest : public ::testing::Test
{
protected:
    CamposObrigatoriosTest()
    {
        // Client 2 is stored without CL_CPF, so that column has an empty value and cannot become
        // required. The BAIRROS and CIDADES rows have a value in each column named here. The city
        // goes in before the district whose BA_CIDADE refers to it.
        for (const char *sql : {
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_CPF) values (1, 'ANA', '12345678901')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (2, 'BETO')",
                 "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (1, 'CURITIBA', 'PR')",
                 "insert into BAIRROS (BA_CODIGO, BA_NOME, BA_CIDADE) values (1, 'CENTRO', 1)",
             })
            SqlQuery::executarDireto(db, QString::fromLatin1(sql));
    }
    // The rights source is set on DireitosUsuario and not on the window, so it would outlive the
    // test that installs it. Clearing it here keeps a restricted user from leaking into the next
    // test.
    ~CamposObrigatoriosTest() override { DireitosUsuario::DefinirFonte({}); }

    // Opens the window as the configuration form does and waits for its first show.
    std::unique_ptr<TFrm_CamposObrigatorios> abrir()
    {
        auto janela = std::make_unique<TFrm_CamposObrigatorios>(db);
        janela->show();
        // EXPECT is needed here because the ASSERT macros return without a value and do not
        // compile in a function that returns one.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(janela.get()));
        return janela;
    }

    static QStringList itens(const QListWidget &lista)
    {
        QStringList textos;
        for (int i = 0; i < lista.count(); ++i)
            textos << lista.item(i)->text();
        return textos;
    }

    // A failed ASSERT leaves only this helper, which is why it returns void. The calling test
    // carries on with the table that was selected before.
    static void escolherTabela(TFrm_CamposObrigatorios &j, const QString &tabela)
    {
        const auto achados = j.LstTabelas->findItems(tabela, Qt::MatchExactly);
        ASSERT_FALSE(achados.isEmpty()) << tabela.toStdString();
        // visualItemRect gives viewport coordinates, so the click must go to the viewport and not
        // to the list itself.
        const QRect r = j.LstTabelas->visualItemRect(achados.first());
        QTest::mouseClick(j.LstTabelas->viewport(), Qt::LeftButton, {}, r.center());
    }

    // Columns are found by their header title, so callers do not depend on the column order. The
    // result is -1 when no header matches.
    static int coluna(const TFrm_CamposObrigatorios &j, const QString &titulo)
    {
        const auto *modelo = j.DBGrid1->model();
        for (int c = 0; c < modelo->columnCount(); ++c)
            if (modelo->headerData(c, Qt::Horizontal).toString() == titulo)
                return c;
        return -1;
    }

    // What the grid shows, a line per row: CAMPOS ATUAL - ALTERAR PARA.
    static QStringList grade(const TFrm_CamposObrigatorios &j)
    {
        const auto *modelo = j.DBGrid1->model();
        QStringList linhas;
        for (int r = 0; r < modelo->rowCount(); ++r) {
            QStringList celulas;
            for (int c = 0; c < modelo->columnCount(); ++c)
                celulas << modelo->index(r, c).data().toString();
            // The cells are joined with a bar, and an empty last cell leaves a trailing one:
            // "BA_NOME|NÃO OBRIGATÓRIO|-|" is a row with no change pending.
            linhas << celulas.join(u'|');
        }
        return linhas;
    }

    static void duploClique(TFrm_CamposObrigatorios &j, const QString &campo)
    {
        const auto *modelo = j.DBGrid1->model();
        const int c = coluna(j, QStringLiteral("CAMPOS"));
        for (int r = 0; r < modelo->rowCount(); ++r) {
            if (modelo->index(r, c).data().toString() != campo)
                continue;
            // Scrolling comes before visualRect, because it moves the row and a point measured
            // earlier would miss it.
            j.DBGrid1->scrollTo(modelo->index(r, c));
            const QPoint ponto = j.DBGrid1->visualRect(modelo->index(r, c)).center();
            QTest::mouseClick(j.DBGrid1->viewport(), Qt::LeftButton, {}, ponto);
            QTest::mouseDClick(j.DBGrid1->viewport(), Qt::LeftButton, {}, ponto);
            return;
        }
        ADD_FAILURE() << "no row " << campo.toStdString();
    }

    static QString alterarPara(const TFrm_CamposObrigatorios &j, const QString &campo)
    {
        // The bar after the name makes the match exact, so a field whose name merely begins with
        // the one asked for is not taken. Sections count from 0: in "BA_NOME|NÃO OBRIGATÓRIO|-|"
        // section 1 is the current state and section 3, here empty, is the pending change.
        for (const QString &linha : grade(j))
            if (linha.startsWith(campo + u'|'))
                return linha.section(u'|', 3, 3);
        // A marker that no cell holds keeps a missing row apart from a row without a pending
        // change, which gives an empty string.
        return QStringLiteral("<sem linha>");
    }

    static QString atual(const TFrm_CamposObrigatorios &j, const QString &campo)
    {
        for (const QString &linha : grade(j))
            if (linha.startsWith(campo + u'|'))
                return linha.section(u'|', 1, 1);
        return QStringLiteral("<sem linha>");
    }

    // The order of these two members matters: db is initialised from inst, and it is destroyed
    // before inst.
    InstalacaoTeste inst;
    QSqlDatabase db = inst.banco();
};

TEST_F(CamposObrigatoriosTest, OpensOnTheFirstOfTheMainTablesAndListsAllOnRequest)
{
    const auto j = abrir();
    EXPECT_EQ(j->windowTitle(), QStringLiteral("Campos Obrigatórios"));
    EXPECT_EQ(itens(*j->LstTabelas), (QStringList{"BAIRROS", "CIDADES", "CLIENTES", "IMOVEIS", "INTERESSADOS", "LOCACOES",
                                                  "PROTOCOLOS", "VENDAS"}));
    // No table has been clicked yet, so these rows show that opening the window already loads the
    // fields of the first table.
    EXPECT_EQ(grade(*j), (QStringList{"BA_CIDADE|NÃO OBRIGATÓRIO|-|", "BA_CODIGO|OBRIGATÓRIO|-|", "BA_NOME|NÃO OBRIGATÓRIO|-|"}));
    EXPECT_EQ(j->DBGrid1->model()->headerData(coluna(*j, QStringLiteral("ATUAL")), Qt::Horizontal).toString(), QStringLiteral("ATUAL"));
    EXPECT_GE(coluna(*j, QStringLiteral("ALTERAR PARA")), 0);

    // The click lands near the left edge, where the check mark is. A check box ignores clicks
    // beyond its mark and label, so the centre of a wide one could miss.
    QTest::mouseClick(j->ChkTodasTabelas, Qt::LeftButton, {}, QPoint(5, j->ChkTodasTabelas->height() / 2));
    EXPECT_TRUE(itens(*j->LstTabelas).contains(QStringLiteral("LOG")));
    EXPECT_TRUE(itens(*j->LstTabelas).contains(QStringLiteral("CONFIGURACOES")));
    EXPECT_FALSE(itens(*j->LstTabelas).contains(QStringLiteral("RDB$RELATIONS")));
    QTest::mouseClick(j->ChkTodasTabelas, Qt::LeftButton, {}, QPoint(5, j->ChkTodasTabelas->height() / 2));
    EXPECT_EQ(j->LstTabelas->count(), 8);

    escolherTabela(*j, QStringLiteral("CIDADES"));
    EXPECT_EQ(atual(*j, QStringLiteral("CI_CODIGO")), Obrigatorio);
    // A BAIRROS field must be gone after the switch: the grid replaces its rows and does not add
    // to them.
    EXPECT_EQ(atual(*j, QStringLiteral("BA_NOME")), QStringLiteral("<sem linha>"));

    // Escape only closes the window. The pointer still owns the object, so its visibility and its
    // data set can be checked afterwards.
    QTest::keyClick(j.get(), Qt::Key_Escape);
    EXPECT_FALSE(j->isVisible());
    EXPECT_FALSE(j->cdsCampos.isActive());
}

TEST_F(CamposObrigatoriosTest, DoubleClicksAndTheAllButtonsSetTheChangeAndItsColour)
{
    const auto j = abrir();
    duploClique(*j, QStringLiteral("BA_NOME"));
    // BA_NOME is already optional, yet the first double click still proposes NÃO OBRIGATÓRIO. The
    // next one turns the proposal to OBRIGATÓRIO, so a test needs two double clicks to make a
    // field required.
    EXPECT_EQ(alterarPara(*j, QStringLiteral("BA_NOME")), NaoObrigatorio) << "a fresh row turns to not required first";
    ds::DbGrid::EstiloLinha estilo;
    j->DBGrid1->onDrawRow(j->cdsCampos, 0, estilo);
    EXPECT_EQ(estilo.texto, QColor(Qt::red));
    duploClique(*j, QStringLiteral("BA_NOME"));
    EXPECT_EQ(alterarPara(*j, QStringLiteral("BA_NOME")), Obrigatorio);
    // The style object still holds the red from the previous call, so the handler has to overwrite
    // it with green.
    j->DBGrid1->onDrawRow(j->cdsCampos, 0, estilo);
    EXPECT_EQ(estilo.texto, QColor(Qt::darkGreen));
    EXPECT_EQ(alterarPara(*j, QStringLiteral("BA_CIDADE")), QString());

    QTest::mouseClick(j->BtnRetirarTodos, Qt::LeftButton);
    for (const QString &campo : {QStringLiteral("BA_CIDADE"), QStringLiteral("BA_CODIGO"), QStringLiteral("BA_NOME")})
        EXPECT_EQ(alterarPara(*j, campo), NaoObrigatorio) << campo.toStdString();
    // The bar ends at 3, one step for each BAIRROS field.
    EXPECT_EQ(j->ProgressBar1->value(), 3);
    // The rows still carry the proposal of the other button, so this also checks that a pending
    // change is replaced.
    QTest::mouseClick(j->BtnTornarTodos, Qt::LeftButton);
    for (const QString &campo : {QStringLiteral("BA_CIDADE"), QStringLiteral("BA_CODIGO"), QStringLiteral("BA_NOME")})
        EXPECT_EQ(alterarPara(*j, campo), Obrigatorio) << campo.toStdString();

    // Every column of a table without empty values, the key included; then a backup restores.
    GravadorDialogos dialogos;
    QTest::mouseClick(j->BtnAplicar, Qt::LeftButton);
    // No dialog means no field was refused. The key BA_CODIGO passes because it is asked to be
    // required, which it already is; the refusal in the next test comes from asking the opposite.
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
    EXPECT_EQ(grade(*j), (QStringList{"BA_CIDADE|OBRIGATÓRIO|-|", "BA_CODIGO|OBRIGATÓRIO|-|", "BA_NOME|OBRIGATÓRIO|-|"}));
}

// A column with empty values and a key column are refused by name; the
// other changes go through together, and the server then enforces them.
TEST_F(CamposObrigatoriosTest, ApplyingRefusesByNameChangesTheRestAndTheServerEnforcesThem)
{
    const auto j = abrir();
    escolherTabela(*j, QStringLiteral("CLIENTES"));
    // Two double clicks propose OBRIGATÓRIO for both fields, while the single one on CL_CODIGO
    // proposes NÃO OBRIGATÓRIO. That gives one change that can be applied and two that are refused
    // for different reasons.
    for (const char *campo : {"CL_NOME", "CL_CPF"}) {
        duploClique(*j, QString::fromLatin1(campo));
        duploClique(*j, QString::fromLatin1(campo));
    }
    duploClique(*j, QStringLiteral("CL_CODIGO"));
    ASSERT_EQ(alterarPara(*j, QStringLiteral("CL_CODIGO")), NaoObrigatorio);

    GravadorDialogos dialogos;
    // The answer is set before the click because the dialog is asked for and answered while the
    // click is being handled.
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j->BtnAplicar, Qt::LeftButton);
    ASSERT_EQ(dialogos.pedidos().size(), 1);
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Campos Obrigatórios"));
    // The refused fields come in grid order, not in the order they were clicked: CL_CODIGO was
    // clicked last and is named first.
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Os campos abaixo não foram alterados:\r"
                                                      "CLIENTES.CL_CODIGO: o campo faz parte da chave primária\r"
                                                      "CLIENTES.CL_CPF: há registros com o campo em branco\r"
                                                      "As demais alterações foram aplicadas."));
    EXPECT_EQ(atual(*j, QStringLiteral("CL_NOME")), Obrigatorio);
    EXPECT_EQ(atual(*j, QStringLiteral("CL_CPF")), NaoObrigatorio);
    EXPECT_EQ(atual(*j, QStringLiteral("CL_CODIGO")), Obrigatorio);
    EXPECT_EQ(alterarPara(*j, QStringLiteral("CL_NOME")), QString());

    try {
        SqlQuery::executarDireto(db, QStringLiteral("insert into CLIENTES (CL_CODIGO) values (3)"));
        ADD_FAILURE() << "a client without a name was stored";
    } catch (const ErroBanco &erro) {
        // Only the first line of the translated message is compared. An error without a
        // translation becomes an empty string and fails the comparison instead of throwing.
        EXPECT_EQ(TratadorErros::Traduzir(erro.mensagem(), erro.codigo()).value_or(QString()).section(QStringLiteral("\r\n"), 0, 0),
                  QStringLiteral("Campo \"CLIENTES\".\"CL_NOME\" deve ser preenchido."));
    }

    // Back to optional: the same insert goes through.
    duploClique(*j, QStringLiteral("CL_NOME"));
    // The recorder still holds the earlier refusal, which would make the check for no dialogs
    // fail.
    dialogos.limpar();
    QTest::mouseClick(j->BtnAplicar, Qt::LeftButton);
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
    // One double click was enough, because applying had cleared the proposal and the row counted
    // as fresh again.
    EXPECT_EQ(atual(*j, QStringLiteral("CL_NOME")), NaoObrigatorio);
    SqlQuery::executarDireto(db, QStringLiteral("insert into CLIENTES (CL_CODIGO) values (3)"));
}

TEST_F(CamposObrigatoriosTest, TheChangedDatabaseIsBackedUpAndRestoredByGbak)
{
    {
        const auto j = abrir();
        escolherTabela(*j, QStringLiteral("CLIENTES"));
        duploClique(*j, QStringLiteral("CL_NOME"));
        duploClique(*j, QStringLiteral("CL_NOME"));
        QTest::mouseClick(j->BtnAplicar, Qt::LeftButton);
        ASSERT_EQ(atual(*j, QStringLiteral("CL_NOME")), Obrigatorio);
    }
    // The window is already gone with its scope, so nothing uses this connection when it closes
    // and gbak opens the file from another process.
    db.close();
    const QString fbk = inst.caminho(QStringLiteral("copia.fbk"));
    const QString restaurado = inst.caminho(QStringLiteral("RESTAURADO.FDB"));
    // The order is fixed: -b writes the backup file, and -c then creates a new database from it.
    for (const QStringList &argumentos : {QStringList{QStringLiteral("-b"), inst.caminhoBanco(), fbk},
                                          QStringList{QStringLiteral("-c"), fbk, restaurado}}) {
        QProcess gbak;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
        gbak.setProcessEnvironment(env);
        gbak.setProcessChannelMode(QProcess::MergedChannels);
        gbak.start(QStringLiteral("gbak"), argumentos);
        // The wait is limited to two minutes, and it also returns false when gbak could not be
        // started.
        ASSERT_TRUE(gbak.waitForFinished(120000));
        ASSERT_EQ(gbak.exitCode(), 0) << gbak.readAll().toStdString();
    }
    DadosConexao dados;
    dados.banco = restaurado;
    {
        QSqlDatabase copia = Conexao::Abrir(QStringLiteral("restaurado"), dados);
        SqlQuery q(copia);
        // Firebird keeps 1 in RDB$NULL_FLAG for a column declared NOT NULL, so this reads the rule
        // from the restored schema itself.
        q.setSql(QStringLiteral("select RDB$NULL_FLAG from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'CLIENTES' "
                                "and RDB$FIELD_NAME = 'CL_NOME'"));
        q.open();
        EXPECT_EQ(q.value(0).toInt(), 1);
        q.setSql(QStringLiteral("select count(*) from CLIENTES"));
        q.open();
        EXPECT_EQ(q.value(0).toInt(), 2);
    }
    // The query and the database handle end with the inner scope, because Qt expects no user of a
    // connection to be left when it is removed.
    Conexao::Fechar(QStringLiteral("restaurado"));
}

TEST_F(CamposObrigatoriosTest, AConsultationOnlyUserFindsNothingThatWrites)
{
    // The source answers "C" for US_CONFIG and an empty string for other columns. It is set before
    // the window is created, so the window opens under these rights.
    DireitosUsuario::DefinirFonte([](const QString &coluna) { return coluna == QLatin1String("US_CONFIG") ? QStringLiteral("C") : QString(); });
    const auto j = abrir();
    for (const QPushButton *b : {j->BtnRetirarTodos, j->BtnTornarTodos, j->BtnAplicar})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    EXPECT_TRUE(j->BtnFechar->isEnabled());
    // Disabled buttons are not enough: the grid is another way to propose a change, so a double
    // click must leave the row as it was.
    duploClique(*j, QStringLiteral("BA_NOME"));
    EXPECT_EQ(alterarPara(*j, QStringLiteral("BA_NOME")), QString());
    QTest::mouseClick(j->BtnFechar, Qt::LeftButton);
    EXPECT_FALSE(j->isVisible());
}

} // namespace camposobrigatorios_teste

// The bank-account registry by clicks and keys on a real database: one
// default account per agency (collection accounts too, accounts without
// agency as one group), only with a stored save; the bound search with the
// agency bar; blank mode; no deletion.
#include "../shell/JanelaAcoesTeste.h"
#include "Captura.h"
#include "DataModuloTeste.h"
#include "EscolhaConsulta.h"
#include "GravadorDialogos.h"
#include "collection/JanelasCobranca.h"
#include "collection/UCad_CobrancaBancaria.h"
#include "common/data/UDMSearch.h"
#include "common/data/UDM_2.h"
#include "common/forms/AmbienteCadastros.h"
#include "common/library/DireitosUsuario.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace cad_cobrancabancaria_teste {

// The fixture's default marks: accounts 5 (agency 1), 6 (a collection
// account of agency 2), 8 (agency 2) and 10 (no agency).
const char *const MarcasIniciais = "5S 6S 7N 8S 9N 10N 11S 12N";

// Drives the real account screen over a test database holding eight accounts, two agencies and
// accounts without one. Each test opens the screen with abrir(), moves with irPara(), types with
// digitar() and clicks the screen's own buttons. Results are read from two sides: listadas() shows
// what the screen lists, marcas() what the database stores. Rights and blank mode come from hooks
// set outside the fixture's own objects, so the constructor installs them before a screen exists
// and the destructor clears them. Messages go to dialogos, where a test queues its replies before
// the action that asks.
class CadCobrancaBancariaTest : public ::testing::Test
{
protected:
    CadCobrancaBancariaTest()
    {
        DireitosUsuario::DefinirFonte([](const QString &coluna) { return coluna == u"US_AGENCIA" ? QString() : QStringLiteral("S"); });
        // The flag is looked up when the hook is called, so a test can still switch blank mode on
        // after the fixture is built.
        Ambiente().CadastrosEmBranco = [this] { return m.dm.CadastrosEmBranco(); };
        for (const char *sql : {
                 "insert into AGENCIA (AC_CODIGO, AC_NOME) values (1, 'CENTRO')",
                 "insert into AGENCIA (AC_CODIGO, AC_NOME) values (2, 'ZONA SUL')",
             })
            m.executar(QString::fromLatin1(sql));
        const struct
        {
            // A null agencia is written as SQL NULL, which puts the account in the group without
            // agency. The number is inserted without quotes.
            int codigo;
            const char *cobranca, *padrao, *agencia, *razao, *banco;
        } contas[] = {
            {5, "N", "S", "1", "CENTRO MOVIMENTO", "341 - Itau"},
            {6, "S", "S", "2", "COBRANCA ZONA SUL", "001 - Banco do Brasil"},
            {7, "N", "N", "2", "Conta Sul Dois", "001 - Banco do Brasil"},
            {8, "N", "S", "2", "RESERVA SUL", "104 - Caixa Economica"},
            {9, "N", "N", nullptr, "SEM AGENCIA A", "085 - Cecred"},
            {10, "N", "N", nullptr, "SEM AGENCIA B", "237 - Bradesco"},
            {11, "N", "S", nullptr, "SEM AGENCIA C", "237 - Bradesco"},
            {12, "N", "N", "1", "DOZE", "756 - Sicoob"},
        };
        // The code fills %1 first, then the five texts replace %2 to %6 in a single pass, so a
        // percent sign inside a text could not be taken for a placeholder.
        for (const auto &c : contas)
            m.executar(QStringLiteral("insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_CONTAPADRAO, CC_AGENCIA, "
                                      "CC_RAZAOIMOB, CC_ENDERECOIMOB, CC_CIDADEIMOB, CC_COBRANCACODIGOBANCO) "
                                      "values (%1, '%2', '%3', %4, '%5', 'RUA X, 1', 'PORTO ALEGRE', '%6')")
                           .arg(c.codigo)
                           .arg(QString::fromLatin1(c.cobranca), QString::fromLatin1(c.padrao),
                                c.agencia ? QString::fromLatin1(c.agencia) : QStringLiteral("NULL"), QString::fromLatin1(c.razao),
                                QString::fromLatin1(c.banco)));
    }
    // The window goes first, while the hooks and the data modules it was built on still exist. The
    // QPointer does not own it, so without this delete it would outlive them. The hooks are
    // cleared because one of them captures this fixture.
    ~CadCobrancaBancariaTest() override
    {
        delete janela.data();
        DireitosUsuario::DefinirFonte({});
        Ambiente() = {};
    }

    // Replaces an earlier window, so a reference from a previous call is dead after this one.
    // Pending events are processed so that the screen has finished showing before a test acts on
    // it.
    Tfrm_Cad_CobrancaBancaria &abrir()
    {
        delete janela.data();
        janela = new Tfrm_Cad_CobrancaBancaria(nullptr, dm2);
        janela->show();
        QApplication::processEvents();
        return *janela;
    }

    // A failed assertion here leaves only this helper; the calling test goes on and reports its
    // own failures as well.
    void irPara(int codigo) { ASSERT_TRUE(janela->controle().dados().locate(QStringLiteral("CC_CODIGO"), codigo)) << codigo; }

    // Walks the screen's dataset to its end, so the current record changes and irPara() is needed
    // before working on an account. The codes are sorted as numbers, which puts 5 before 10 and
    // makes the result independent of the list's own order.
    QString listadas() const
    {
        ds::DataSet &d = janela->controle().dados();
        QStringList codigos;
        for (d.first(); !d.eof(); d.next())
            codigos << d.field(QStringLiteral("CC_CODIGO")).asString();
        std::sort(codigos.begin(), codigos.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
        return codigos.join(u',');
    }

    // Asks the database and not the screen, giving code and mark in the form of MarcasIniciais, so
    // unsaved changes do not show here.
    QString marcas() const
    {
        return m.ler(QStringLiteral("select list(CC_CODIGO || CC_CONTAPADRAO, ' ') from (select CC_CODIGO, CC_CONTAPADRAO from "
                                    "CONFIGURACOES_COBRANCA order by CC_CODIGO)"))
            .toString();
    }

    // Selecting everything makes the typed text replace the old one, and the closing Tab leaves
    // the field so that whatever the screen does on exit takes place.
    static void digitar(QLineEdit *e, const QString &texto)
    {
        e->setFocus();
        QApplication::processEvents();
        e->selectAll();
        QTest::keyClicks(e, texto);
        QTest::keyClick(e, Qt::Key_Tab);
    }

    // Finds a field by its object name and returns null when there is none, so the name must match
    // the form exactly.
    QLineEdit *edit(const char *nome) const { return janela->findChild<QLineEdit *>(QString::fromLatin1(nome)); }

    // Must stay ahead of dm2 and busca: members are built in the order of declaration, and both
    // take m.dm.
    DataModuloTeste m;
    TDM_2 dm2{m.dm};
    TDMSearch busca{m.dm};
    GravadorDialogos dialogos;
    QPointer<Tfrm_Cad_CobrancaBancaria> janela;
};

} // namespace cad_cobrancabancaria_teste
using namespace cad_cobrancabancaria_teste;

TEST_F(CadCobrancaBancariaTest, MarkingADefaultClearsTheOthersOfItsAgencyOnlyWithAStoredSave)
{
    m.executar(QStringLiteral("create exception E_RECUSA 'recusada'"));
    // Lets a test make the database itself refuse an update, simply by typing RECUSAR as the name.
    m.executar(QStringLiteral("create trigger T_RECUSA for CONFIGURACOES_COBRANCA before update as begin "
                              "if (new.CC_RAZAOIMOB = 'RECUSAR') then exception E_RECUSA; end"));
    const struct
    {
        const char *caso;
        int conta;
        bool marcar;
        const char *razao;  // typed before saving, or nullptr
        const char *marcas;
        const char *mensagem;  // nullptr: none
    } casos[] = {
        // Agency 2's collection account 6 loses its mark too; agency 1 and the accounts without agency keep theirs.
        {"account 7 of agency 2", 7, true, nullptr, "5S 6N 7S 8N 9N 10N 11S 12N", nullptr},
        {"account 9 without agency: the others without agency", 9, true, nullptr, "5S 6S 7N 8S 9S 10N 11N 12N", nullptr},
        {"a save without the mark touches no other row", 12, false, "DOZE NOVA", MarcasIniciais, nullptr},
        {"a save the database refuses", 7, true, "RECUSAR", MarcasIniciais, "Não foi possível gravar o registro. Verifique os dados."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Restores the marks of accounts 5, 6, 8 and 11, the state in MarcasIniciais, since an
        // earlier case may have stored others. The screen is opened only afterwards.
        m.executar(QStringLiteral("update CONFIGURACOES_COBRANCA set CC_CONTAPADRAO = iif(CC_CODIGO in (5, 6, 8, 11), 'S', 'N')"));
        Tfrm_Cad_CobrancaBancaria &j = abrir();
        irPara(c.conta);
        j.PageControl1->setCurrentWidget(j.TSCadastro);
        // The click lands near the left edge, where the box itself is drawn; the middle of a wide
        // check box can lie outside the part that reacts.
        if (c.marcar)
            QTest::mouseClick(j.DBChkContaPadrao, Qt::LeftButton, {}, QPoint(6, j.DBChkContaPadrao->height() / 2));
        if (c.razao)
            digitar(edit("DBEdtRAZAOIMOB"), QString::fromLatin1(c.razao));
        // Nothing here asks for edit mode, so the click or the typing alone must have brought it
        // about.
        ASSERT_EQ(j.controle().dados().state(), ds::DataSetState::Edit);
        dialogos.limpar();
        // The database's refusal, then the registry's message.
        if (c.mensagem) {
            dialogos.responder(Dialogos::Ok);
            dialogos.responder(Dialogos::Ok);
        }
        j.BtnGravar->click();
        // Marking 7 takes the mark from 6 and 8, the other accounts of agency 2. After a refused
        // save the stored marks must be the initial ones, so no account may lose its mark before
        // the save has succeeded.
        EXPECT_EQ(marcas(), QString::fromLatin1(c.marcas));
        if (c.mensagem) {
            EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8(c.mensagem)) << dialogos.textos().join(u'|').toStdString();
            // The refused record stays open with what was typed; the test then cancels it so that
            // the window closes without a pending change.
            EXPECT_EQ(j.controle().dados().state(), ds::DataSetState::Edit);
            j.controle().dados().cancel();
        } else {
            EXPECT_TRUE(dialogos.pedidos().isEmpty()) << dialogos.textos().join(u'|').toStdString();
            EXPECT_EQ(j.controle().dados().state(), ds::DataSetState::Browse);
        }
    }
    EXPECT_EQ(m.ler(QStringLiteral("select CC_RAZAOIMOB from CONFIGURACOES_COBRANCA where CC_CODIGO = 12")).toString(), QStringLiteral("DOZE NOVA"));
}

TEST_F(CadCobrancaBancariaTest, TheSearchIsBoundAndNarrowedByTheAgencyBar)
{
    Tfrm_Cad_CobrancaBancaria &j = abrir();
    EXPECT_EQ(listadas(), QStringLiteral("5,7,8,9,10,11,12")) << "collection accounts are not listed";
    // Digits are matched against the code and other text against the name, ignoring case: "sul"
    // finds accounts 7 and 8 but not collection account 6. The agency narrows this further, so
    // "sul" under CENTRO finds nothing. The label must name each condition in use.
    const struct
    {
        const char *texto;
        int agencia;  // the bar's item: 1 SEM AGÊNCIA, 2 CENTRO, 3 ZONA SUL
        const char *contas, *rotulo;
    } casos[] = {
        {"12", 0, "12", "Código igual a 12"},
        {"sul", 0, "7,8", "Razão Social Contem sul"},
        {"sul", 3, "7,8", "Razão Social Contem sul / Agência igual a 2  -  ZONA SUL"},
        {"sul", 2, "", "Razão Social Contem sul / Agência igual a 1  -  CENTRO"},
        {"", 1, "9,10,11", " / Contas Bancárias sem agência informada"},
        {"'; drop table CONFIGURACOES_COBRANCA; --", 0, "", "Razão Social Contem '; drop table CONFIGURACOES_COBRANCA; --"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        j.cbAgenciaNome->setCurrentIndex(c.agencia);
        j.EdtPesquisa->setText(QString::fromLatin1(c.texto));
        // Return starts the search, so the agency and the text are both set before it.
        QTest::keyClick(j.EdtPesquisa, Qt::Key_Return);
        EXPECT_EQ(listadas(), QString::fromLatin1(c.contas));
        EXPECT_EQ(j.controle().lblFiltro, QString::fromUtf8(c.rotulo));
        EXPECT_EQ(j.StsBr1->text(), QStringLiteral("Total de %1 registros.").arg(j.controle().dados().recordCount()));
    }
    j.cbAgenciaNome->setCurrentIndex(0);
    j.EdtPesquisa->clear();
    QTest::keyClick(j.EdtPesquisa, Qt::Key_Return);
    capturar(j, "conta-bancaria-lista");
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
}

TEST_F(CadCobrancaBancariaTest, InBlankModeTheFirstAccountGetsCodeOneAndTheChosenAgency)
{
    // With no accounts left, the first new one has to get code 1.
    m.executar(QStringLiteral("delete from CONFIGURACOES_COBRANCA"));
    m.cadastrosEmBranco(true);
    Tfrm_Cad_CobrancaBancaria &j = abrir();
    const struct
    {
        int agencia, codigo;
        const char *razao;
    } casos[] = {
        {1, 1, "PRIMEIRA"},  // SEM AGÊNCIA: no agency
        {3, 2, "SEGUNDA"},   // ZONA SUL
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.razao);
        // The agency is chosen before the new record is started, because the record takes it from
        // the bar.
        j.cbAgenciaNome->setCurrentIndex(c.agencia);
        j.BtnIncluir->click();
        ASSERT_EQ(j.controle().dados().state(), ds::DataSetState::Insert);
        EXPECT_EQ(j.PageControl1->currentWidget(), j.TSCadastro);
        EXPECT_EQ(j.DBCbBanco->currentText(), QStringLiteral("748 - Sicredi"));
        // The warning belongs to an account without agency. Visibility is asked relative to the
        // page, so the state of the windows around it does not matter.
        EXPECT_EQ(j.LblAvisoAgencia->isVisibleTo(j.TSCadastro), c.agencia == 1);
        digitar(edit("DBEdtRAZAOIMOB"), QString::fromLatin1(c.razao));
        digitar(edit("DBEdtENDERECOIMOB"), QStringLiteral("RUA NOVA, 2"));
        digitar(edit("DBEdtCIDADEIMOB"), QStringLiteral("CANOAS"));
        if (c.agencia == 3)
            capturar(j, "conta-bancaria-nova");
        j.BtnGravar->click();
        EXPECT_EQ(j.controle().dados().state(), ds::DataSetState::Browse);
        EXPECT_EQ(listadas(), QString::number(c.codigo)) << "the list shows the new record alone";
    }
    // Each entry reads code, bank, agency or "-", then the collection and default flags. "2 748 -
    // Sicredi 2 NN" is account 2 of agency 2, neither a collection account nor a default.
    EXPECT_EQ(m.ler(QStringLiteral("select list(T, ', ') from (select CC_CODIGO || ' ' || CC_COBRANCACODIGOBANCO || ' ' || "
                                   "coalesce(CC_AGENCIA, '-') || ' ' || CC_GERARCOBRANCA || CC_CONTAPADRAO as T "
                                   "from CONFIGURACOES_COBRANCA order by CC_CODIGO)"))
                  .toString(),
              QStringLiteral("1 748 - Sicredi - NN, 2 748 - Sicredi 2 NN"));
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
}

TEST_F(CadCobrancaBancariaTest, NothingIsDeletedAndTheAgencyComesFromItsLookUp)
{
    Tfrm_Cad_CobrancaBancaria &j = abrir();
    // Account 9 has no agency and a bank text that differs from the list's wording, and the checks
    // below rely on both.
    irPara(9);
    dialogos.responder(Dialogos::Ok);
    QTest::keyClick(&j, Qt::Key_F9);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Desculpe, só é possivel alterar contas bancárias!"));
    // All eight accounts of the fixture are still there after F9.
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from CONFIGURACOES_COBRANCA")).toInt(), 8);

    // The provider's entries are no bank; a stored text the list lacks is shown as stored.
    QStringList bancos;
    // Only the first twelve entries are compared, by the three digits in front; entries after them
    // are not looked at.
    for (int i = 0; i < 12; ++i)
        bancos << j.DBCbBanco->itemText(i).left(3);
    EXPECT_EQ(bancos.join(u','), QStringLiteral("001,033,041,085,104,237,275,341,399,409,748,756"));
    j.PageControl1->setCurrentWidget(j.TSCadastro);
    EXPECT_EQ(j.DBCbBanco->currentText(), QStringLiteral("085 - Cecred"));
    EXPECT_TRUE(j.LblAvisoAgencia->isVisibleTo(j.TSCadastro));
    capturar(j, "conta-bancaria-cadastro");

    QString titulo;
    // Called before the click, because the click is what opens the look-up; the window's title is
    // handed back through the pointer.
    EscolherNaConsulta(&titulo);  // CENTRO, the first by name
    j.BtnAgencia->click();
    EXPECT_EQ(titulo, QStringLiteral("AGÊNCIAS - Consulta"));
    EXPECT_EQ(j.DBEdit37->text(), QStringLiteral("1"));
    EXPECT_EQ(j.EdtNomeAgencia->text(), QStringLiteral("CENTRO"));
    // The agency is filled in on the form but not saved yet, and the warning must already be gone.
    EXPECT_FALSE(j.LblAvisoAgencia->isVisibleTo(j.TSCadastro));
    j.activateWindow();  // the screen is active again once the look-up is gone
    ASSERT_TRUE(QTest::qWaitForWindowActive(&j));
    // A typed code shows its agency's name on leaving; F3 there searches the name shown.
    digitar(j.DBEdit37, QStringLiteral("2"));
    EXPECT_EQ(j.EdtNomeAgencia->text(), QStringLiteral("ZONA SUL"));
    // Emptied so that the comparison after F3 can only succeed if a second look-up really opened.
    titulo.clear();
    EscolherNaConsulta(&titulo);
    j.DBEdit37->setFocus();
    QTest::keyClick(j.DBEdit37, Qt::Key_F3);
    EXPECT_EQ(titulo, QStringLiteral("AGÊNCIAS - Consulta"));
    // The code stays 2 because the look-up searches for ZONA SUL; an unfiltered list would have
    // offered CENTRO first and given 1.
    EXPECT_EQ(j.DBEdit37->text(), QStringLiteral("2"));
    j.BtnGravar->click();
    // The agency and the bank text are read as one string. The bank must come back exactly as it
    // was stored, although the list has no such entry.
    EXPECT_EQ(m.ler(QStringLiteral("select CC_AGENCIA || CC_COBRANCACODIGOBANCO from CONFIGURACOES_COBRANCA where CC_CODIGO = 9")).toString(),
              QStringLiteral("2085 - Cecred"));
}

TEST_F(CadCobrancaBancariaTest, TheActionOpensTheRegistryOnce)
{
    JanelaAcoesTeste principal(JanelaAcoesTeste::NenhumaJanela);
    // The registry receives a function that returns the data module and not the module itself.
    RegistrarJanelasCobranca(principal.registro(), [this] { return &m.dm; });
    QAction *acao = principal.acao(QStringLiteral("contaBancaria"));
    ASSERT_TRUE(acao);
    EXPECT_TRUE(acao->isEnabled());
    acao->trigger();
    // The second trigger must find the window already open and not add another one.
    acao->trigger();
    QApplication::processEvents();
    // Stops the test here if the count is wrong, since the next line takes the first window
    // without asking.
    ASSERT_EQ(principal.area()->subWindowList().size(), 1);
    EXPECT_EQ(principal.area()->subWindowList().at(0)->widget()->windowTitle(), QStringLiteral("Conta Bancária"));
}

// The further-account dialog and the slip message dialog, driven as a user
// would, over a real database.
#include "Captura.h"
#include "DataModuloTeste.h"
#include "EscolhaConsulta.h"
#include "EsperaModal.h"
#include "GravadorDialogos.h"
#include "ServidorPixapayTeste.h"
#include "collection/JanelasCobranca.h"
#include "collection/UBoletoMensagem.h"
#include "collection/UConfiguracoesOutrosBancos.h"
#include "common/data/ContaCobranca.h"
#include "common/data/UDMSearch.h"
#include "common/forms/RegistroJanelas.h"
#include "common/library/ArquivosIni.h"
#include "common/library/DireitosUsuario.h"
#include "common/library/Instalacao.h"
#include "common/library/Segredos.h"
#include "pix/Pixapay.h"
#include "shell/configuracoes/UConfiguracoes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace outrascontas_teste {

// Each test starts with two accounts in a real database: 3, which collects through Itau, and 8, a
// plain bank account that does not. A test puts the shared dataset on a row with abrir, works the
// dialog through keys and clicks, and then compares. The dataset from contas holds edits still
// pending, while coluna asks the database itself, so the two together tell a typed value from a
// saved one.
class OutrasContas : public ::testing::Test
{
protected:
    OutrasContas()
    {
        // The rows go in by plain SQL before the dataset is opened below, so its first fetch
        // already holds both accounts. Account 3 has no agency and account 8 has one, which the
        // linking test depends on.
        for (const char *sql : {
                 "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_COBRANCACODIGOBANCO, CC_COBRANCAREGISTRO, "
                 "CC_COBRANCANUMREG, CC_PIX_SENHA, CC_COBRANCAPROTESTODIAS) "
                 "values (3, 'S', '341 - Itau', 'Registrada', 41, 'guardada-123', 5)",
                 "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_RAZAOIMOB, CC_COBRANCACODIGOBANCO, "
                 "CC_COBRANCACODIGOAGENCIA, CC_COBRANCADIGITOAGENCIA, CC_COBRANCABANCONUMEROCONTA, CC_COBRANCABANCODIGITOCONTA) "
                 "values (8, 'N', 'CONTA MOVIMENTO', '001 - Banco do Brasil', '1234', '5', '998877', '0')",
             })
            dm.executar(QString::fromLatin1(sql));
        dm.dm.cds_configuracoes_cobranca.open();
    }
    ~OutrasContas() override
    {
        // The destructor body runs before the members are destroyed, so the dialog goes while the
        // data module it was built on still exists. The QPointer is null if no dialog was opened
        // or it has already been deleted.
        if (dialogo)
            delete dialogo.data();
        // The source of rights is set through a static call and would outlive the fixture, so one
        // test's restricted user could reach the next test.
        DireitosUsuario::DefinirFonte({});
    }

    // Gives the dataset the dialog edits. Its fields show changes before they are saved; use
    // coluna for what has reached the database.
    ds::ClientDataSet &contas() { return dm.dm.cds_configuracoes_cobranca; }

    // Puts the dataset on a new row or on account 3, then builds and shows a dialog over it. A
    // second call makes the member dialogo point at the newer dialog, and the helpers follow it; a
    // reference kept from the first call does not.
    TFrm_ConfiguracoesOutrosBancos &abrir(bool nova)
    {
        // The row is chosen before the dialog is constructed, because the dialog is handed only
        // the data module and works on whatever row is current there.
        if (nova)
            contas().append();
        else {
            EXPECT_TRUE(contas().locate(QStringLiteral("CC_CODIGO"), 3));
        }
        dialogo = new TFrm_ConfiguracoesOutrosBancos(dm.dm);
        dialogo->show();
        dialogo->activateWindow();
        // setFocus takes effect only in an active window, and the typing helpers rely on it.
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialogo));
        return *dialogo;
    }

    // Finds a control by its column name and casts it to the expected widget class. A control of
    // another class records a failure with the name and gives null, but EXPECT does not stop the
    // test.
    template<class T>
    T *controle(const char *nome) const
    {
        auto *c = qobject_cast<T *>(dialogo->Controle(QString::fromLatin1(nome)));
        EXPECT_TRUE(c) << nome;
        return c;
    }

    // Picks an item of a list with the keyboard.
    void escolher(const char *coluna, const QString &item)
    {
        // Home goes to the first item and each Down moves one further, so the item at index 2
        // takes Home and two Downs. The items in between become current on the way, and whatever
        // the dialog does on a change runs for them too. The count bounds the loop when the text
        // is not in the list; the ASSERT then leaves only this helper, not the calling test.
        auto *combo = controle<QComboBox>(coluna);
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; combo->currentText() != item && i < combo->count(); ++i)
            QTest::keyClick(combo, Qt::Key_Down);
        ASSERT_EQ(combo->currentText(), item);
    }

    void digitar(const char *coluna, const QString &texto)
    {
        // The old text is selected and deleted, then the new one is sent key by key, so that the
        // box's validator and length limit act on each character as they do for a user. A setText
        // would skip the validator.
        auto *e = controle<QLineEdit>(coluna);
        e->setFocus();
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, texto);
    }

    bool paginaVisivel(const char *pagina) const
    {
        // Asks whether the tab is offered, not whether its page is in front: a page behind the
        // current one still counts. isVisible on the page itself would be false there.
        return dialogo->PageControl1->isTabVisible(dialogo->PageControl1->indexOf(dialogo->Pagina(QString::fromUtf8(pagina))));
    }

    // Reads one column straight from the table, by default for account 3, so edits pending in the
    // dataset do not show. The column name is pasted into the SQL text and must be a real column.
    QVariant coluna(const char *c, int conta = 3) const
    {
        return dm.ler(QStringLiteral("select %1 from CONFIGURACOES_COBRANCA where CC_CODIGO = %2").arg(QLatin1String(c)).arg(conta));
    }

    // Clicks the button as a user would. The consultation-only test, where the button is hidden,
    // calls the handler directly instead.
    void gravar() { QTest::mouseClick(dialogo->BtnOK, Qt::LeftButton); }

    // Members are built in this order and destroyed in reverse, so the data module must stay above
    // the search module that is constructed from it.
    DataModuloTeste dm;
    TDMSearch busca{dm.dm};
    GravadorDialogos dialogos;
    // Becomes null by itself when the dialog is deleted, which lets the destructor test it before
    // deleting.
    QPointer<TFrm_ConfiguracoesOutrosBancos> dialogo;
};

// A new row starts on an ordinary bank. Changing to the provider swaps the pages, and the saved
// row must carry both what was typed and the defaults nobody touched.
TEST_F(OutrasContas, AProviderBankOnANewAccountShowsOnlyTheProviderPageInProduction)
{
    dialogos.aceitarTodos();
    TFrm_ConfiguracoesOutrosBancos &d = abrir(true);
    // Nothing has been chosen yet, so this is the bank a new account starts with.
    EXPECT_EQ(controle<QComboBox>("CC_COBRANCACODIGOBANCO")->currentText(), QStringLiteral("748 - Sicredi"));
    EXPECT_TRUE(d.LblPostoCedente->isVisible());
    EXPECT_TRUE(paginaVisivel("Dados da Conta") && paginaVisivel("Dados do Cedente"));
    EXPECT_FALSE(paginaVisivel("Dados da Conta Pixapay"));
    // The fourteen banks and Banco do Brasil's second variant (999).
    EXPECT_EQ(controle<QComboBox>("CC_COBRANCACODIGOBANCO")->count(), 15);

    escolher("CC_COBRANCACODIGOBANCO", QStringLiteral("000 - Pixapay Boleto"));
    EXPECT_FALSE(paginaVisivel("Dados da Conta") || paginaVisivel("Dados do Cedente"));
    EXPECT_TRUE(paginaVisivel("Dados da Conta Pixapay"));
    // The page that was in front has just been hidden, so the dialog must also bring the
    // provider's page forward.
    EXPECT_EQ(d.PageControl1->currentWidget(), d.Pagina(QStringLiteral("Dados da Conta Pixapay")));
    // This button stands for the value 1, which is read back from CC_PIX_TIPO_API after the save.
    // It and the zero below come prefilled; the test types neither.
    EXPECT_TRUE(d.findChild<QRadioButton *>(QStringLiteral("CC_PIX_TIPO_API_1"))->isChecked());
    EXPECT_EQ(controle<QLineEdit>("CC_PIX_FILIAL_IDPK")->text(), QStringLiteral("0"));
    digitar("CC_PIX_EMAIL", QStringLiteral("agencia@imob.local"));
    digitar("CC_PIX_SENHA", QStringLiteral("nova-senha"));
    capturarEmTelaPequena(d, "outras_contas_senha_pix");
    gravar();
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Configurações salvas com sucesso."));
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Configurações (Gravar)"));
    EXPECT_FALSE(d.isVisible());
    const int nova = dm.ler(QStringLiteral("select max(CC_CODIGO) from CONFIGURACOES_COBRANCA")).toInt();
    // The highest seeded code is 8, so the new account takes 9.
    EXPECT_EQ(nova, 9);
    EXPECT_EQ(coluna("CC_COBRANCACODIGOBANCO", nova).toString(), QStringLiteral("000 - Pixapay Boleto"));
    EXPECT_EQ(coluna("CC_PIX_TIPO_API", nova).toInt(), 1);
    EXPECT_EQ(coluna("CC_PIX_FILIAL_IDPK", nova).toInt(), 0);
    // The column must hold the encrypted form, and decrypting it must give back exactly what was
    // typed.
    const QString senha = coluna("CC_PIX_SENHA", nova).toString();
    EXPECT_TRUE(Segredos::EstaCifrado(senha)) << "stored encrypted";
    EXPECT_EQ(Segredos::Decifrar(senha), QStringLiteral("nova-senha"));
    // The test never sets this column: the dialog itself marks the new account as one that
    // collects.
    EXPECT_EQ(coluna("CC_GERARCOBRANCA", nova).toString(), QStringLiteral("S"));
}

TEST_F(OutrasContas, GroupsFollowTheBankAndTheCollectionType)
{
    TFrm_ConfiguracoesOutrosBancos &d = abrir(false);
    // isVisible is true only if every ancestor is shown as well, so these checks also need the
    // group's page to be the one in front.
    const auto visivel = [&d](const char *grupo) { return d.Grupo(QString::fromUtf8(grupo))->isVisible(); };
    const char *registrada[] = {"Protesto Automático", "Cálculo da Multa para Boletos em Atraso (Arquivo de Remessa)",
                                "Baixar Títulos em aberto no Site do Banco"};
    // Account 3 is seeded as 'Registrada', so the three groups show from the start, before any
    // choice is made.
    for (const char *g : registrada)
        EXPECT_TRUE(visivel(g)) << g;
    escolher("CC_COBRANCAREGISTRO", QStringLiteral("Sem Registro"));
    for (const char *g : registrada)
        EXPECT_FALSE(visivel(g)) << g;
    escolher("CC_COBRANCAREGISTRO", QStringLiteral("Registrada"));
    EXPECT_TRUE(visivel("Protesto Automático"));
    EXPECT_TRUE(visivel("Impressão Boleto"));

    // Each bank is checked against all three flags, so a group left showing from the bank before
    // it fails as well as one that does not appear. Itau, last, expects none of them.
    const struct
    {
        const char *banco;
        bool ailos, bb, posto;
    } bancos[] = {{"085 - AILOS", true, false, false}, {"001 - Banco do Brasil", false, true, false},
                  {"748 - Sicredi", false, false, true}, {"341 - Itau", false, false, false}};
    for (const auto &b : bancos) {
        escolher("CC_COBRANCACODIGOBANCO", QString::fromLatin1(b.banco));
        EXPECT_EQ(visivel("AILOS"), b.ailos) << b.banco;
        EXPECT_EQ(visivel("Banco do Brasil"), b.bb) << b.banco;
        EXPECT_EQ(d.LblPostoCedente->isVisible(), b.posto) << b.banco;
    }

    QWidget *dias = d.Controle(QStringLiteral("CC_COBRANCAPROTESTODIAS"));
    EXPECT_FALSE(dias->isVisible());
    // The click lands near the left edge, on the box itself. By default QTest clicks the middle of
    // the widget, which can fall beyond the label of a wide check box, where a click does nothing.
    QTest::mouseClick(controle<QCheckBox>("CC_COBRANCAPROTESTOAUTOMATICO"), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(dias->isVisible());
}

// AILOS's CEB is typed in the AILOS group, beside its agreement, and saved.
TEST_F(OutrasContas, AilosCebIsTypedInItsGroupAndSaved)
{
    dialogos.aceitarTodos();
    TFrm_ConfiguracoesOutrosBancos &d = abrir(false);
    escolher("CC_COBRANCACODIGOBANCO", QStringLiteral("085 - AILOS"));
    QWidget *ceb = d.Controle(QStringLiteral("CC_COBRANCAAILOSCEB"));
    ASSERT_TRUE(ceb);
    EXPECT_TRUE(d.Grupo(QStringLiteral("AILOS"))->isAncestorOf(ceb));
    EXPECT_TRUE(ceb->isVisible());
    // Eleven characters are typed into a box that takes ten, so the final X is dropped and the ten
    // digits remain.
    digitar("CC_COBRANCAAILOSCEB", QStringLiteral("0123456789X"));
    EXPECT_EQ(controle<QLineEdit>("CC_COBRANCAAILOSCEB")->text(), QStringLiteral("0123456789")) << "the column holds 10";
    gravar();
    // On a failure the texts of the recorded dialogs are printed, which shows why the save was
    // refused.
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Configurações salvas com sucesso.")) << dialogos.textos().join(u'\n').toStdString();
    EXPECT_EQ(coluna("CC_COBRANCAAILOSCEB").toString(), QStringLiteral("0123456789"));
    EXPECT_EQ(coluna("CC_COBRANCACODIGOBANCO").toString(), QStringLiteral("085 - AILOS"));
}

// Bank 999's our-number prefix and collecting agency are typed in its own
// group, digits only, and saved only when complete.
TEST_F(OutrasContas, Bank999SettingsAreTypedInItsGroupAndSavedWhole)
{
    dialogos.aceitarTodos();
    TFrm_ConfiguracoesOutrosBancos &d = abrir(false);
    QGroupBox *grupo = d.Grupo(QStringLiteral("Banco do Brasil (999)"));
    ASSERT_TRUE(grupo);
    EXPECT_FALSE(grupo->isVisible());
    escolher("CC_COBRANCACODIGOBANCO", QStringLiteral("999 - CECRED (Banco do Brasil)"));
    EXPECT_TRUE(grupo->isVisible());
    // Bank 999 has its own group; the one for bank 001 must stay hidden although both names
    // mention Banco do Brasil.
    EXPECT_FALSE(d.Grupo(QStringLiteral("Banco do Brasil"))->isVisible());
    for (const char *c : {"CC_COBRANCAPREFIXONOSSONUMERO", "CC_COBRANCAAGENCIACOBRADORA"})
        EXPECT_TRUE(grupo->isAncestorOf(d.Controle(QString::fromLatin1(c)))) << c;

    // The prefix is two digits short while the agency is complete, so the refusal can come only
    // from the prefix.
    digitar("CC_COBRANCAPREFIXONOSSONUMERO", QStringLiteral("12"));
    digitar("CC_COBRANCAAGENCIACOBRADORA", QStringLiteral("12345-6"));
    gravar();
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("O prefixo do nosso número deve ter 4 dígitos."));
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(coluna("CC_COBRANCACODIGOBANCO").toString(), QStringLiteral("341 - Itau")) << "nothing saved";

    // Letters and what passes the field's length are not typed.
    digitar("CC_COBRANCAPREFIXONOSSONUMERO", QStringLiteral("0a0125"));
    // Traced key by key: 0 is taken, a is rejected, then 0, 1 and 2 fill the four places and 5 no
    // longer fits, leaving 0012.
    EXPECT_EQ(controle<QLineEdit>("CC_COBRANCAPREFIXONOSSONUMERO")->text(), QStringLiteral("0012"));
    // The prefix is now complete and the agency lacks its dash and check digit, so the save gets
    // past the first rule and stops at the second.
    digitar("CC_COBRANCAAGENCIACOBRADORA", QStringLiteral("12345"));
    gravar();
    EXPECT_EQ(dialogos.ultimo().texto,
              QStringLiteral("A agência cobradora deve ter 5 dígitos, o traço e o dígito verificador (00000-0)."));
    // Eight characters are typed and the box holds seven, so the 7 is dropped and a complete
    // agency remains.
    digitar("CC_COBRANCAAGENCIACOBRADORA", QStringLiteral("12345-67"));
    EXPECT_EQ(controle<QLineEdit>("CC_COBRANCAAGENCIACOBRADORA")->text(), QStringLiteral("12345-6"));
    gravar();
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Configurações salvas com sucesso.")) << dialogos.textos().join(u'\n').toStdString();
    EXPECT_EQ(coluna("CC_COBRANCACODIGOBANCO").toString(), QStringLiteral("999 - CECRED (Banco do Brasil)"));
    // The leading zeros must survive, so the prefix has to be handled as text and not as a number.
    EXPECT_EQ(coluna("CC_COBRANCAPREFIXONOSSONUMERO").toString(), QStringLiteral("0012"));
    EXPECT_EQ(coluna("CC_COBRANCAAGENCIACOBRADORA").toString(), QStringLiteral("12345-6"));
}

TEST_F(OutrasContas, SavingRefusesWhatTheFilesCannotHoldAndKeepsTheRowOnARefusal)
{
    dialogos.aceitarTodos();
    TFrm_ConfiguracoesOutrosBancos &d = abrir(false);
    // Nothing was touched, so there is nothing to write: the dialog says so and still closes.
    gravar();
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Não houveram alterações nestas configurações."));
    EXPECT_FALSE(d.isVisible());

    // This opens a second dialog. The reference d still means the first, closed one, so the checks
    // from here on go through dialogo.
    abrir(false);
    // The days box shows only while automatic protest is ticked, so this must come before typing
    // in it.
    QTest::mouseClick(controle<QCheckBox>("CC_COBRANCAPROTESTOAUTOMATICO"), Qt::LeftButton, {}, QPoint(5, 5));
    // The box accepts three digits; the range is enforced on saving, and the stored 5 must be left
    // as it was.
    digitar("CC_COBRANCAPROTESTODIAS", QStringLiteral("120"));
    gravar();
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("O prazo em dias para protestar deve ficar entre 0 e 99 dias."));
    EXPECT_TRUE(dialogo->isVisible());
    EXPECT_EQ(coluna("CC_COBRANCAPROTESTODIAS").toInt(), 5);

    // Another workstation removed the row: the database refuses, the row stays in edit.
    dm.executar(QStringLiteral("delete from CONFIGURACOES_COBRANCA where CC_CODIGO = 3"));
    // 99 is the highest value the range allows, so the dialog's own check passes and the refusal
    // must come from the database.
    digitar("CC_COBRANCAPROTESTODIAS", QStringLiteral("99"));
    gravar();
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Não foi possível gravar o registro. Verifique os dados."));
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Erro (Gravar)"));
    EXPECT_EQ(dialogos.ultimo().tipo, Dialogos::Tipo::Erro);
    EXPECT_TRUE(dialogo->isVisible());
    // Still in edit, so what the user typed is not lost by the failed save.
    EXPECT_EQ(contas().state(), ds::DataSetState::Edit);

    // Esc cancels the pending change and closes.
    QTest::keyClick(dialogo, Qt::Key_Escape);
    EXPECT_FALSE(dialogo->isVisible());
    EXPECT_EQ(contas().state(), ds::DataSetState::Browse);
    // No change may stay in the dataset's log after cancelling, or a later save could send it.
    EXPECT_EQ(contas().changeCount(), 0);
}

// A run takes numbers while the account is open: a save of other columns
// neither fails nor puts the counter back; an untouched password stays.
TEST_F(OutrasContas, OnlyTheColumnsTheUserChangedAreWritten)
{
    dialogos.aceitarTodos();
    abrir(false);
    EXPECT_EQ(controle<QLineEdit>("CC_PIX_SENHA")->text(), QString()) << "the stored password is never shown";
    digitar("CC_COBRANCACEDENTE", QStringLiteral("IMOBILIARIA EXEMPLO"));
    // Takes 41 and leaves 42 in the table, while the open dialog's row was loaded with 41. Writing
    // the whole row back would restore 41 and hand out the same number twice.
    EXPECT_EQ(ContaCobranca::TomarContadorCobranca(dm.db(), 3, QStringLiteral("COBRANCANUMREG")), 41);
    gravar();
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Configurações salvas com sucesso.")) << dialogos.textos().join(u'\n').toStdString();
    EXPECT_EQ(coluna("CC_COBRANCACEDENTE").toString(), QStringLiteral("IMOBILIARIA EXEMPLO"));
    EXPECT_EQ(coluna("CC_COBRANCANUMREG").toInt(), 42);
    // The password box was shown empty and left empty. That must mean unchanged, not erased, and
    // the stored text must not be rewritten either.
    EXPECT_EQ(coluna("CC_PIX_SENHA").toString(), QStringLiteral("guardada-123"));
}

TEST_F(OutrasContas, LinkingABankAccountCopiesItsDataWhenTheAgencyIsEmptyOrTheUserSaysYes)
{
    TFrm_ConfiguracoesOutrosBancos &d = abrir(false);
    QString titulo;
    // Prepared before the click, because the click opens the search window and the choice has to
    // be made while it is up. The window's title comes back through the pointer.
    EscolherNaConsulta(&titulo);
    QTest::mouseClick(d.SpeedButton7, Qt::LeftButton);
    EXPECT_EQ(titulo, QStringLiteral("Conta Bancária - Consulta"));
    EXPECT_TRUE(dialogos.pedidos().isEmpty()) << "an empty agency takes the data without asking";
    // These values are read from the dataset, since linking only fills the row being edited and
    // nothing has been saved.
    EXPECT_EQ(contas().field(QStringLiteral("CC_CONTABANCARIA")).asInteger(), 8);
    EXPECT_EQ(contas().field(QStringLiteral("CC_COBRANCACODIGOAGENCIA")).asString(), QStringLiteral("1234"));
    EXPECT_EQ(contas().field(QStringLiteral("CC_COBRANCACODIGOBANCO")).asString(), QStringLiteral("001 - Banco do Brasil"));

    // Each round clears the link and puts in an agency of its own, so the question must be asked
    // again and a link of 8 can come only from this round's click. No keeps 0001; Yes replaces it
    // with 1234.
    for (const int resposta : {int(Dialogos::Nao), int(Dialogos::Sim)}) {
        contas().field(QStringLiteral("CC_CONTABANCARIA")).clear();
        contas().field(QStringLiteral("CC_COBRANCACODIGOAGENCIA")).setValue(QStringLiteral("0001"));
        dialogos.responder(resposta);
        EscolherNaConsulta(&titulo);
        QTest::mouseClick(d.SpeedButton7, Qt::LeftButton);
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Deseja alterar os dados da conta atual para os da conta vinculada?"));
        EXPECT_EQ(contas().field(QStringLiteral("CC_CONTABANCARIA")).asInteger(), 8) << "the link itself is always set";
        EXPECT_EQ(contas().field(QStringLiteral("CC_COBRANCACODIGOAGENCIA")).asString(),
                  resposta == Dialogos::Sim ? QStringLiteral("1234") : QStringLiteral("0001"));
    }
}

TEST_F(OutrasContas, RentalsMoveToTheAccountAfterTheUserConfirms)
{
    // The two rentals differ only in their collection type, B and C, so the test shows which of
    // them the change picks up.
    for (const char *sql : {"insert into LOCACOES (LO_CODIGO, LO_TIPOCOBRANCA, LO_CONTAPADRAO) values (1, 'B', 'P')",
                            "insert into LOCACOES (LO_CODIGO, LO_TIPOCOBRANCA, LO_CONTAPADRAO) values (2, 'C', 'P')"})
        dm.executar(QString::fromLatin1(sql));
    TFrm_ConfiguracoesOutrosBancos &d = abrir(false);
    dialogos.responder(Dialogos::Nao);
    QTest::mouseClick(d.sbTrocaBancoLocacoes, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Esse processo é irreversível, deseja continuar?"));
    // Answering No must leave the rental on its primary account.
    EXPECT_EQ(dm.ler(QStringLiteral("select LO_CONTAPADRAO from LOCACOES where LO_CODIGO = 1")).toString(), QStringLiteral("P"));
    dialogos.responder(Dialogos::Sim);
    QTest::mouseClick(d.sbTrocaBancoLocacoes, Qt::LeftButton);
    // Joins both columns into one value: S for the secondary account, and 3 for the account open
    // in the dialog.
    EXPECT_EQ(dm.ler(QStringLiteral("select LO_CONTAPADRAO || '/' || LO_CONTASECUNDARIA_CODIGO from LOCACOES where LO_CODIGO = 1")).toString(),
              QStringLiteral("S/3"));
    // The rental of type C stays where it was, even after Yes.
    EXPECT_EQ(dm.ler(QStringLiteral("select LO_CONTAPADRAO from LOCACOES where LO_CODIGO = 2")).toString(), QStringLiteral("P"));
}

TEST_F(OutrasContas, AConsultationOnlyUserCannotSaveNorMoveRentals)
{
    // Answers C for the configuration right and an empty text for any other column asked about.
    DireitosUsuario::DefinirFonte([](const QString &coluna) { return coluna == QLatin1String("US_CONFIG") ? QStringLiteral("C") : QString(); });
    dm.executar(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_TIPOCOBRANCA, LO_CONTAPADRAO) values (1, 'B', 'P')"));
    dialogos.aceitarTodos();
    TFrm_ConfiguracoesOutrosBancos &d = abrir(false);
    EXPECT_FALSE(d.BtnOK->isVisible());
    EXPECT_TRUE(controle<QLineEdit>("CC_PIX_SENHA")->isReadOnly()) << "the write-only box takes no typing either";
    // The hidden button alone would not prove the rule. A change is made in the dataset and the
    // handler called directly, so the save itself has to refuse.
    contas().edit();
    contas().field(QStringLiteral("CC_COBRANCACEDENTE")).setValue(QStringLiteral("X"));
    d.BtnOKClick();
    QTest::mouseClick(d.sbTrocaBancoLocacoes, Qt::LeftButton);
    // Exactly two dialogs, one for each attempt. The refusal must come before the question about
    // the irreversible change, which would otherwise be recorded here too.
    ASSERT_EQ(dialogos.pedidos().size(), 2);
    for (const Dialogos::Pedido &p : dialogos.pedidos())
        EXPECT_TRUE(p.texto.startsWith(QStringLiteral("Desculpe mas você não tem permissão para alterar as configurações."))) << p.texto.toStdString();
    EXPECT_TRUE(coluna("CC_COBRANCACEDENTE").isNull());
    EXPECT_EQ(dm.ler(QStringLiteral("select LO_CONTAPADRAO from LOCACOES where LO_CODIGO = 1")).toString(), QStringLiteral("P"));
}

TEST_F(OutrasContas, TheProviderTestLogsInWithTheAccountBeingEdited)
{
    ServidorPixapayTeste pixapay;
    QString nada;
    // Points the production address at the local test server, so the login goes there and not to
    // the real service. The last argument is required by the call and not used afterwards.
    LerGravarIniSistema(QStringLiteral("GRAVA"), QStringLiteral("PIXAPAY"), QStringLiteral("ApiProducao"), pixapay.endereco(), nada);
    RedePixapay rede;
    // The connection is checked against the test server's own certificate, since no public
    // authority vouches for it.
    rede.arquivoCa = ServidorHttpTeste::Certificado();
    rede.limiteConexaoMs = 3000;
    DefinirRedePixapay(rede);
    // The network settings are global, so they are put back by a destructor, which runs however
    // the test is left.
    struct Restaurar
    {
        ~Restaurar() { DefinirRedePixapay({}); }
    } restaurar;
    // The quote and the @ in the password check that it reaches the server unaltered.
    dm.executar(QStringLiteral("update CONFIGURACOES_COBRANCA set CC_COBRANCACODIGOBANCO = '000 - Pixapay Pix Cobranca', "
                               "CC_PIX_EMAIL = 'agencia@imob.local', CC_PIX_SENHA = 's3nh@\"pix', CC_PIX_SISTEMA_IDPK = 0, "
                               "CC_PIX_EMPRESA_IDPK = 7, CC_PIX_FILIAL_IDPK = 0, CC_PIX_TIPO_API = 1 where CC_CODIGO = 3"));
    // The update went around the dataset, which still holds the old row until it is refreshed.
    contas().refresh();
    dialogos.aceitarTodos();
    TFrm_ConfiguracoesOutrosBancos &d = abrir(false);
    QTest::mouseClick(d.btnTestarApi, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Velq está comunicando com API!"));
    EXPECT_EQ(dialogos.ultimo().titulo, d.windowTitle());
    EXPECT_EQ(pixapay.logins(), 1);

    // Typed but not saved: the test button must log in with what is in the dialog, so this attempt
    // has to fail although the stored password is right.
    digitar("CC_PIX_SENHA", QStringLiteral("errada-123"));
    QTest::mouseClick(d.btnTestarApi, Qt::LeftButton);
    // The message repeats the fields so the user can check them, with the password shown only as
    // asterisks.
    EXPECT_TRUE(dialogos.ultimo().texto.startsWith(
        QStringLiteral("Falha na comunicação com API!\r\nVerifique o preenchimento correto dos campos!\r\nEMail  : agencia@imob.local"
                       "\r\nSenha  : ******\r\nSistema: 0\r\nFilial : 0\r\nEmpresa: 7\r\n")))
        << dialogos.ultimo().texto.toStdString();
    EXPECT_EQ(dialogos.ultimo().tipo, Dialogos::Tipo::Erro);
    // Goes through every dialog recorded, not just the last. The stored password is searched by
    // the part before its quote, so it is found even if the quote were escaped.
    for (const Dialogos::Pedido &p : dialogos.pedidos())
        for (const char *segredo : {"errada-123", "s3nh@"})
            EXPECT_FALSE(p.texto.contains(QLatin1String(segredo))) << p.texto.toStdString();
    EXPECT_EQ(coluna("CC_PIX_SENHA").toString(), QStringLiteral("s3nh@\"pix")) << "the test writes nothing";
}

// The configuration window's buttons open these dialogs once registered.
TEST_F(OutrasContas, TheConfigurationWindowOpensTheDialogsAndRefusesToDeleteAnAccountInUse)
{
    QFile executavel(Instalacao::PastaExecutavel() + QStringLiteral("/velquora"));
    executavel.open(QIODevice::WriteOnly);
    RegistroJanelas registro;
    // Without this registration the window has no dialogs to open for these buttons. The data
    // module is handed over as a function, which the dialogs can call when they are opened.
    RegistrarJanelasCobranca(registro, [this] { return &dm.dm; });
    dialogos.aceitarTodos();
    TFrmConfiguracoes form(dm.dm, nullptr, &registro);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    for (QPushButton *b : {form.BtnIncluir, form.BtnEditar, form.BtnMensagem})
        EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();

    const int antes = dm.ler(QStringLiteral("select count(*) from CONFIGURACOES_COBRANCA")).toInt();
    // Must be set up before the click: the dialog is modal, so the click does not return until it
    // closes, and the steps inside run while it is open. executou then proves that they really
    // ran.
    EsperaModal<TFrm_ConfiguracoesOutrosBancos> incluir([](TFrm_ConfiguracoesOutrosBancos &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("COBRANÇA BANCÁRIA - OUTRAS CONTAS"));
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    QTest::mouseClick(form.BtnIncluir, Qt::LeftButton);
    EXPECT_TRUE(incluir.executou());
    // Opening the dialog appends a row to the dataset, and Esc must discard it, leaving the
    // table's count as it was.
    EXPECT_EQ(dm.ler(QStringLiteral("select count(*) from CONFIGURACOES_COBRANCA")).toInt(), antes);

    EsperaModal<TFrm_ConfiguracoesOutrosBancos> editar([](TFrm_ConfiguracoesOutrosBancos &d) {
        auto *e = qobject_cast<QLineEdit *>(d.Controle(QStringLiteral("CC_COBRANCACEDENTE")));
        e->setFocus();
        QTest::keyClicks(e, QStringLiteral("EDITADA"));
        QTest::mouseClick(d.BtnOK, Qt::LeftButton);
    });
    QTest::mouseClick(form.BtnEditar, Qt::LeftButton);
    EXPECT_TRUE(editar.executou());
    // Account 3 is the only row marked S, because the new one was cancelled above, so this reads a
    // single value.
    EXPECT_EQ(dm.ler(QStringLiteral("select CC_COBRANCACEDENTE from CONFIGURACOES_COBRANCA where CC_GERARCOBRANCA = 'S'")).toString(),
              QStringLiteral("EDITADA"));

    EsperaModal<TFrm_BoletoMensagem> mensagem([](TFrm_BoletoMensagem &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Boletos - Mensagem Instruções"));
        d.Linha2->setFocus();
        QTest::keyClicks(d.Linha2, QStringLiteral("Pagar ate o vencimento"));
        QTest::mouseClick(d.CodigoLocacao, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseClick(d.BtnOK, Qt::LeftButton);
    });
    QTest::mouseClick(form.BtnMensagem, Qt::LeftButton);
    EXPECT_TRUE(mensagem.executou());
    EXPECT_EQ(dm.dm.cds_configuracoes.field(QStringLiteral("CF_COBRANCAMENSAGEM2")).asString(), QStringLiteral("Pagar ate o vencimento"));
    EXPECT_EQ(dm.dm.cds_configuracoes.field(QStringLiteral("CF_COBRANCAAPARECERCODLOCACAO")).asString(), QStringLiteral("S"));

    // One title now belongs to account 3, which is the 1 counted in the refusal below.
    dm.executar(QStringLiteral("insert into REMESSA (RM_CONTA, RM_NOSSONUMERO) values (3, '15')"));
    dialogos.limpar();
    // Yes is ready as the answer, so the account survives because of the title and not because the
    // user declined.
    dialogos.responder(Dialogos::Sim);
    QTest::mouseClick(form.BtnExcluir, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("A conta de cobrança 3 não pode ser excluída: 1 título(s) de cobrança pertencem a ela."));
    EXPECT_EQ(dm.ler(QStringLiteral("select count(*) from CONFIGURACOES_COBRANCA where CC_CODIGO = 3")).toInt(), 1);
}

} // namespace outrascontas_teste

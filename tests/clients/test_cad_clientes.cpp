// The client registry driven by keys and clicks on a real database: the
// save's order of checks, the duplicate questions, archiving, the quick
// search, rights and the record's own buttons.
#include "Captura.h"
#include "TelaClientesTeste.h"
#include "Editaveis.h"
#include "TitulosGrade.h"

#include "clients/ControleClientes.h"
#include "common/forms/RegistroJanelas.h"
#include "documents/RegistroGeradores.h"
#include "generator/GeradoresCadastro.h"
#include "platform/data/DataSource.h"
#include "common/library/Segredos.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QScopeGuard>
#include <QTimer>

using ds::DataSetState;

namespace cad_clientes_teste {

// Compared character for character with the dialog's text, so the \r break and the blanks inside
// the quotes around Nascimento are part of the expectation.
const QString Nascimento = QStringLiteral("Não Foi possível efetuar o cadastro. \rPreenchimento do campo \" Nascimento \" é obrigatório. "
                                          "Verifique os dados e tente novamente.");
// Built from a row that is there before the test types anything: client 20, archived, with this
// CPF. A change to that row's code, name or CPF has to be made here too.
const QString CpfArquivado = QStringLiteral("Existe outro cliente cadastrado com o mesmo CPF.\rPor favor, verifique para não cadastrar "
                                            "em duplicidade.\r\rcódigo: 20\rNome: Arquivado\rCPF: 11144477735\r\rDeseja gravar assim mesmo?");

} // namespace cad_clientes_teste
using namespace cad_clientes_teste;

// Each refusal keeps the record in edit with what was typed, and leaves no
// duplicate flag behind for a post made elsewhere.
TEST_F(TelaClientesTeste, TheSaveRefusesInItsOrderAndKeepsTheRecordInEdit)
{
    struct Caso
    {
        const char *nome;
        bool nascimentoObrigatorio;
        std::function<void()> digitar;
        // Answers are used up in the order the dialogs appear, and the length of the list is also
        // the number of dialogs the save must raise.
        QList<int> respostas;
        QString mensagem;  // the save's last message
    };
    // The rows follow the save's order of checks. Nothing is typed in the first two, so the name
    // is missing in both; the birth date message winning in the first shows that it is checked
    // earlier. Later rows fill in what the earlier checks ask for.
    const Caso casos[] = {
        {"birth date before every other check", true, [] {}, {Dialogos::Ok}, Nascimento},
        {"required name", false, [] {}, {Dialogos::Ok}, QStringLiteral("Por Favor, informe o campo \"Nome\" antes de gravar!")},
        {"invalid CPF", false,
         [this] {
             Digitar(tela->EdtNome, QStringLiteral("Fulano"));
             Digitar(tela->EdtEnderecoRes, QStringLiteral("Rua X"));
             Digitar(tela->EdtCidadeRes, QStringLiteral("1"));
             // The check digits of 529982247 are 25, so a number ending in 24 has the right length
             // and fails on its last digit alone.
             Digitar(tela->EdtCPF, QStringLiteral("52998224724"));
         },
         {Dialogos::Ok}, QStringLiteral("Você informou um CPF inválido.\rPor favor, informe corretamente.")},
        {"another address without its address", false,
         [this] {
             // Everything else is valid here, which leaves the missing mailing address as the one
             // reason to refuse.
             preencherClienteValido(QStringLiteral("Beltrano"));
             w<QRadioButton>("RGEnvio2")->click();
         },
         {Dialogos::Ok},
         QStringLiteral("Você informou que este cliente possui outro endereço para envio de correspondências.\r\r"
                        "Por favor, informe o endereço para envio de correspondências corretamente.")},
        {"the CPF of an archived client, answered No", false,
         [this] { preencherClienteValido(QStringLiteral("Ciclano"), QStringLiteral("11144477735")); },
         {Dialogos::Sim, Dialogos::Nao}, CpfArquivado},
    };
    abrir();
    // One window serves all the rows, so a row has to end with its insert cancelled, or the F2 of
    // the next would not start from a clean record.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        m.executar(QStringLiteral("update CONFIGURACOES set CF_OBRIGNASCIMENTO = '%1'").arg(c.nascimentoObrigatorio ? QStringLiteral("S") : QStringLiteral("N")));
        // The setting was changed by SQL behind the dataset's back; closing and reopening it makes
        // it read the new value.
        m.dm.cds_configuracoes.close();
        m.dm.cds_configuracoes.open();
        // A new recorder for each row starts the count of dialogs from zero.
        GravadorDialogos dialogos;
        tecla(Qt::Key_F2);
        ASSERT_EQ(clientes().state(), DataSetState::Insert);
        c.digitar();
        // The answers must be waiting before F5, because the dialogs come up while the key is
        // still being handled.
        for (int r : c.respostas)
            dialogos.responder(r);
        tecla(Qt::Key_F5);
        ASSERT_FALSE(dialogos.pedidos().isEmpty());
        EXPECT_EQ(dialogos.ultimo().texto, c.mensagem);
        // Catches a save that goes on asking after a refusal as well as one that skips a question:
        // the archived CPF must raise exactly two dialogs, Yes to the first and No to the second.
        EXPECT_EQ(dialogos.pedidos().size(), c.respostas.size()) << dialogos.textos().join(u'|').toStdString();
        EXPECT_EQ(clientes().state(), DataSetState::Insert);
        EXPECT_FALSE(m.dm.GravandoCliente);
        clientes().cancel();
    }
    // Counts archived clients as well, so two means that none of the refused records reached the
    // table.
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from CLIENTES")).toInt(), 2);
}

TEST_F(TelaClientesTeste, ASavedClientIsShownAloneAndItsProspectFollows)
{
    QStringList atualizados;
    // Puts a recorder in the place of the prospect update, so the test sees which client codes it
    // is called with, and how often.
    m.dm.AtualizarInteressadoPeloCliente = [&atualizados](const QString &codigo) { atualizados << codigo; };
    abrir();
    GravadorDialogos dialogos;
    novoClienteValido(QStringLiteral("maria da silva"));
    tecla(Qt::Key_F5);
    EXPECT_TRUE(dialogos.pedidos().isEmpty()) << dialogos.textos().join(u'|').toStdString();
    ASSERT_EQ(clientes().state(), DataSetState::Browse);
    EXPECT_EQ(valor("CL_CODIGO"), QStringLiteral("21"));
    EXPECT_EQ(atualizados, QStringList{QStringLiteral("21")});
    // After the save the list is narrowed to the new client, as if its code had been searched for.
    EXPECT_EQ(tela->lblFiltro->text(), QStringLiteral("Código igual a 21"));
    EXPECT_EQ(clientes().recordCount(), 1);
    // The save fills the site login in upper case; the button takes the name as typed.
    EXPECT_EQ(valor("CL_USUARIOSITE"), QStringLiteral("MAR21"));
    // Deciphering the stored value must give back a six-character password; the plain text itself
    // is not compared.
    EXPECT_EQ(Segredos::Decifrar(valor("CL_SENHASITE")).size(), 6) << "stored encrypted";
    // The expected date is fixed, so it holds only while the program's clock stands at 15 March
    // 2024. The birth date shortcut further down depends on the same month.
    EXPECT_EQ(m.ler(QStringLiteral("select CL_DATAALTERACAO from CLIENTES where CL_CODIGO = 21")).toDate(), QDate(2024, 3, 15));
    // Both logins fit the first three letters of the name followed by the code: "maria da silva"
    // and 21 give MAR21 from the save and mar21 from the button.
    tela->BtnGerarUsuario->click();
    EXPECT_EQ(valor("CL_USUARIOSITE"), QStringLiteral("mar21"));
    EXPECT_EQ(tela->EdtSenhaSite->echoMode(), QLineEdit::Password);
    // The button changed the record on screen; this second save is what takes the lower-case login
    // to the database, and it must not turn it back to upper case.
    tecla(Qt::Key_F5);
    EXPECT_EQ(m.ler(QStringLiteral("select CL_USUARIOSITE from CLIENTES where CL_CODIGO = 21")).toString(), QStringLiteral("mar21"));

    // The client's own CPF is no duplicate: saving it again asks nothing.
    tela->EdtPesquisa->setText(QStringLiteral("12"));
    tela->BtnExecutaPesquisa->click();
    ASSERT_EQ(valor("CL_CODIGO"), QStringLiteral("12"));
    // Touches the name so that F5 has a change to store, while the CPF stays the one already on
    // file for client 12.
    Digitar(tela->EdtNome, QStringLiteral(" Jr"));
    tecla(Qt::Key_F5);
    EXPECT_EQ(clientes().state(), DataSetState::Browse);
    // The recorder has been running since the first save, so zero covers all three saves of this
    // test.
    EXPECT_EQ(dialogos.pedidos().size(), 0) << dialogos.textos().join(u'|').toStdString();
}

TEST_F(TelaClientesTeste, ArchivingATenantOfARunningRentalTakesItOutOfTheList)
{
    m.executar(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_PROPIETARIO, IM_ENDERECO) values (5, 12, 'Rua do Imóvel')"));
    m.executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME, CL_LOCATARIO, CL_ENDERECORES, CL_CIDADERES) "
                              "values (30, 'Inquilino', 'S', 'Rua C', 1)"));
    // Ties the two rows above together: client 30 rents property 5, which belongs to client 12. It
    // goes in last because it refers to both.
    m.executar(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO) values (7, 5, 30)"));
    abrir();
    GravadorDialogos dialogos;
    tela->EdtPesquisa->setText(QStringLiteral("30"));
    QTest::keyClick(tela->EdtPesquisa, Qt::Key_Return);
    ASSERT_EQ(valor("CL_CODIGO"), QStringLiteral("30"));
    EXPECT_EQ(tela->PageControl1->currentWidget(), tela->TSCadastro) << "one client found opens its record";
    // Yes is for the question, Ok for the notice that follows it. Both are queued before F9 since
    // the key does not return until the dialogs are closed.
    dialogos.responder(Dialogos::Sim);
    dialogos.responder(Dialogos::Ok);
    tecla(Qt::Key_F9);
    // Stops the test here if a dialog is missing, as the next lines read the list by position.
    ASSERT_EQ(dialogos.pedidos().size(), 2);
    EXPECT_EQ(dialogos.pedidos().at(0).texto, QStringLiteral("Deseja realmente enviar este cliente para o arquivo morto?"));
    EXPECT_EQ(dialogos.pedidos().at(1).titulo, QStringLiteral("Atenção (Envio para Arquivo Morto)"));
    // Archiving marks the row and does not delete it: the client can still be read from the table
    // while the list no longer shows it.
    EXPECT_EQ(m.ler(QStringLiteral("select CL_EXCLUIDO from CLIENTES where CL_CODIGO = 30")).toString(), QStringLiteral("S"));
    EXPECT_EQ(clientes().recordCount(), 0);
    EXPECT_FALSE(tela->BtnExcluir->isEnabled());
}

TEST_F(TelaClientesTeste, TheQuickSearchTellsCodesDocumentsAndNamesApart)
{
    // Rows chosen to be mistaken for one another. Client 123 has its code in its name too, and its
    // null archive mark must count as not archived; client 40 carries a badly formed CPF inside
    // its name; 43 and 44 hold characters that mean something in SQL.
    for (const char *sql : {
             "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_TIPOPESSOA, CL_EXCLUIDO) values (123, 'Loja 123', 'F', null)",
             "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_CPF) values (40, 'Fulano 52998224724', '52998224724')",
             "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_CNPJ, CL_TIPOPESSOA) values (41, 'Empresa', '11222333000181', 'J')",
             "insert into CLIENTES (CL_CODIGO, CL_NOME) values (42, 'José Pereira')",
             "insert into CLIENTES (CL_CODIGO, CL_NOME) values (43, 'Ana D''Ávila')",
             "insert into CLIENTES (CL_CODIGO, CL_NOME) values (44, '100% Imóveis')",
             "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_CPF) values (45, 'Zero', '01234567890')",
         })
        m.executar(QString::fromUtf8(sql));
    struct Caso
    {
        const char *texto;
        // An empty label also stands for a hidden filter panel.
        QString rotulo;
        // Compared in list order, which fixes the sorting by code: Fulano (40) comes before
        // Empresa (41).
        QList<int> codigos;
    };
    // The text alone decides the kind of search. 52998224725 has valid check digits and is looked
    // up as a CPF; ending in 24 it is not one, so it becomes a name and finds client 40. With dots
    // and dash it is a name as well, and finds nobody. "jose" must match José, and "D'Ávila" must
    // not bring in client 12, Davila Souza.
    const Caso casos[] = {
        {"123", QStringLiteral("Código igual a 123"), {123}},
        {"52998224725", QStringLiteral("CPF igual a 52998224725"), {12}},
        {"529.982.247-25", QStringLiteral("Nome Contém 529.982.247-25"), {}},
        {"52998224724", QStringLiteral("Nome Contém 52998224724"), {40}},
        // Fits 32 bits: a code, not the CPF of client 45.
        {"01234567890", QStringLiteral("Código igual a 01234567890"), {}},
        {"11222333000181", QStringLiteral("CNPJ igual a 11222333000181"), {41}},
        {"jose", QStringLiteral("Nome Contém jose"), {42}},
        {"D'Ávila", QStringLiteral("Nome Contém D'Ávila"), {43}},
        {"%", QStringLiteral("Nome Contém %"), {44}},
        {"", QString(), {12, 40, 41, 42, 43, 44, 45, 123}},
    };
    // Opened after the rows are inserted, so the window starts with the whole set in place.
    abrir();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        tela->EdtPesquisa->setText(QString::fromUtf8(c.texto));
        QTest::keyClick(tela->EdtPesquisa, Qt::Key_Return);
        QList<int> achados;
        // Walks the whole result and not just its first record, so an extra match fails the case
        // as surely as a missing one.
        for (clientes().first(); !clientes().eof(); clientes().next())
            achados << clientes().field(QStringLiteral("CL_CODIGO")).asInteger();
        EXPECT_EQ(achados, c.codigos);
        EXPECT_EQ(tela->lblFiltro->text(), c.rotulo);
        EXPECT_EQ(tela->pnFiltro->isVisible(), !c.rotulo.isEmpty());
    }
    // CPF and CNPJ are bound as texts; a name as an escaped pattern.
    const QList<PesquisaRapida> nome = PesquisasCliente(QStringLiteral("50%_x"));
    ASSERT_EQ(nome.size(), 2);
    EXPECT_EQ(nome.first().parametros.first().second.toString(), QStringLiteral("%50\\%\\_X%"));
    EXPECT_EQ(nome.last().parametros.first().second.toString(), QStringLiteral("50%_x")) << "CONTAINING takes the text as typed";
    // As a number a CPF would lose its leading zero: 01234567890 would turn into 1234567890 and no
    // longer match the stored text.
    EXPECT_EQ(PesquisasCliente(QStringLiteral("52998224725")).first().parametros.first().second.typeId(), QMetaType::QString);
}

// The list speaks the user's words: no column is titled with its column
// name, and the mark column shows the check.
TEST_F(TelaClientesTeste, TheListTitlesAreLabelsNotColumnNames)
{
    abrir();
    // An empty search sets no filter, which fills the list before its titles are read.
    tela->EdtPesquisa->setText(QString());
    QTest::keyClick(tela->EdtPesquisa, Qt::Key_Return);
    const QStringList titulos = TitulosVisiveis(*tela->DBGridLista);
    EXPECT_TRUE(TitulosCrus(*tela->DBGridLista).isEmpty()) << TitulosCrus(*tela->DBGridLista).join(u' ').toStdString();
    // Asking with value() gives an empty string when there are no titles, so the comparison fails
    // without an out-of-range access.
    EXPECT_EQ(titulos.value(0), QString::fromUtf8("✓"));
    for (const char *rotulo : {"Ativo", "Locatário", "Proprietário", "Endereço", "Estado Civil"})
        EXPECT_TRUE(titulos.contains(QString::fromUtf8(rotulo))) << rotulo;
    EXPECT_EQ(tela->BtnMarcados->text(), QString::fromUtf8("✓"));
    capturarEmTelaPequena(*tela, "clientes-lista");
    // Brings the record's tab to the front, so the second capture shows the form and not the list
    // again.
    tela->PageControl1->setCurrentWidget(tela->TSCadastro);
    capturarEmTelaPequena(*tela, "clientes-cadastro");
}

TEST_F(TelaClientesTeste, TabRightsHideOrLockTheirTabsAndBrokersSeeFewerColumns)
{
    // Set before the window opens, so they are in force when it arranges its tabs. "N" hides a
    // tab, "C" leaves it visible but locked, and a tab whose right is not given here stays usable.
    direitos({{QStringLiteral("US_CADCLICONJUGE"), QStringLiteral("N")},
              {QStringLiteral("US_CADCLIOBSERVACOES"), QStringLiteral("C")},
              {QStringLiteral("US_USUARIOECORRETOR"), QStringLiteral("S")}});
    abrir();
    QTabWidget *abas = tela->PageControl2;
    // A hidden tab keeps its place in the tab widget, so its page can still be found by index.
    EXPECT_FALSE(abas->isTabVisible(abas->indexOf(tela->TSConjuge)));
    EXPECT_TRUE(abas->isTabVisible(abas->indexOf(tela->TSObservacoes)));
    EXPECT_FALSE(tela->TSObservacoes->isEnabled());
    EXPECT_TRUE(tela->TSDadosProfissionais->isEnabled());
    EXPECT_FALSE(tela->btnFuncoes->isVisible());
    for (const char *c : {"CL_FONERES", "CL_CELULAR", "CL_FONECOM", "CL_ENDERECORES"})
        EXPECT_FALSE(clientes().field(QString::fromLatin1(c)).visible()) << c;
    // The counterpart to the loop above: hiding must stop at the contact columns and leave the
    // name.
    EXPECT_TRUE(clientes().field(QStringLiteral("CL_NOME")).visible());
}

TEST_F(TelaClientesTeste, AReadOnlyUserKeepsTheListButNoWritingButton)
{
    direitos({{QStringLiteral("US_CADCLIENTES"), QStringLiteral("C")}});
    abrir();
    for (QPushButton *b : {tela->BtnIncluir, tela->BtnGravar, tela->BtnExcluir, tela->BtnCadCidades, tela->BtnCadCorretor,
                           tela->BtnEnderecoCorrespondencia, tela->BtnBAnco, tela->BtnChequeBanco, tela->btnAdicionar, tela->btnEditar,
                           tela->btnExc, tela->BtnGerarUsuario, tela->BtnGerarSenha})
        EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
    tela->EdtPesquisa->setText(QStringLiteral("12"));
    // Loads a record first, so the fields are examined with a client in them.
    QTest::keyClick(tela->EdtPesquisa, Qt::Key_Return);
    EXPECT_EQ(CamposEditaveis(*tela->TSCadastro), QStringList{}) << "nothing of the record takes typing";
    // Hiding the insert button does not by itself stop its shortcut, so the key is tried
    // separately.
    tecla(Qt::Key_F2);
    EXPECT_EQ(clientes().state(), DataSetState::Browse);
}

TEST_F(TelaClientesTeste, PersonAndCompanyLabelsCloneAndBirthDateKeys)
{
    abrir();
    GravadorDialogos dialogos;
    tela->EdtPesquisa->setText(QStringLiteral("12"));
    tela->BtnExecutaPesquisa->click();
    EXPECT_FALSE(tela->EdtCNPJ->isVisible());
    EXPECT_EQ(tela->PageControl2->tabText(0), QStringLiteral("Dados Pessoais"));
    w<QRadioButton>("RGTipo1")->click();
    // Changing the kind of person is an edit of the record, not just a change of labels, which is
    // why it has to be cancelled below.
    EXPECT_EQ(clientes().state(), DataSetState::Edit);
    EXPECT_TRUE(tela->EdtCNPJ->isVisible());
    EXPECT_EQ(tela->PageControl2->tabText(0), QStringLiteral("Dados Empresariais"));
    EXPECT_EQ(tela->LblNome->text(), QStringLiteral("Razão Social"));
    EXPECT_TRUE(tela->PageControl2->isTabVisible(tela->PageControl2->indexOf(tela->TSResponsaveis)));
    tela->BtnCancelar->click();
    EXPECT_EQ(clientes().state(), DataSetState::Browse);

    // "P" in the birth date: the first day of this month.
    QTest::keyClick(tela->EdtDataNasc, Qt::Key_P);
    // With the clock in March 2024 the shortcut gives 1 March 2024.
    EXPECT_EQ(clientes().field(QStringLiteral("CL_NASCIMENTO")).asDate(), QDate(2024, 3, 1));
    // Drops the edit begun by the shortcut, so the clone starts from a record at rest and the
    // Browse check after No means something.
    tela->BtnCancelar->click();

    // F3 asks first; No clones nothing, Yes begins the copy.
    dialogos.responder(Dialogos::Nao);
    tecla(Qt::Key_F3);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Deseja realmente clonar este cadastro?"));
    EXPECT_EQ(clientes().state(), DataSetState::Browse);
    dialogos.aceitarTodos();
    dialogos.responder(Dialogos::Sim);
    tecla(Qt::Key_F3);
    EXPECT_EQ(clientes().state(), DataSetState::Insert);
    EXPECT_EQ(valor("CL_NOME"), QStringLiteral("Davila Souza"));
    // The copy keeps the name but needs a code of its own, or saving it would collide with client
    // 12.
    EXPECT_NE(valor("CL_CODIGO"), QStringLiteral("12"));
}

// "&Documentos" waits for the generator window and for a client documents'
// generator; then it opens the generator on the client, once the kind has
// a template.
TEST_F(TelaClientesTeste, TheDocumentsButtonOpensTheGeneratorOnTheClientOnceItCanFillClients)
{
    abrir();
    tela->EdtPesquisa->setText(QStringLiteral("12"));
    QTest::keyClick(tela->EdtPesquisa, Qt::Key_Return);
    // A client is already loaded, so what keeps the button off is the lack of a window and a
    // generator, not the lack of a record.
    EXPECT_FALSE(tela->BtnDocumentos->isEnabled());
    // The generator and the generated documents' list are stand-ins that
    // record what they are opened on.
    QStringList aberturas;
    for (const char *classe : {"TFrm_Documentos", "TFrm_DocumentosGerados"})
        RegistroJanelas::Principal().RegistrarJanela(QString::fromLatin1(classe), [&aberturas, classe](QWidget *dono) -> QWidget * {
            auto *janela = new QDialog(dono);
            // The zero timer fires once the dialog's event loop is running, after the opener has
            // set "tipo" and "codigo". Read while the window is being built, they would still be
            // empty.
            QTimer::singleShot(0, janela, [janela, &aberturas, classe] {
                aberturas << QString::fromLatin1(classe) + u' ' + janela->property("tipo").toString() + u' '
                                 + janela->property("codigo").toString();
                // Closes the dialog from within; otherwise the click that opened it would wait for
                // a user.
                janela->accept();
            });
            return janela;
        });
    const auto limpar = qScopeGuard([] {
        for (const char *classe : {"TFrm_Documentos", "TFrm_DocumentosGerados"})
            RegistroJanelas::Principal().RemoverJanela(QString::fromLatin1(classe));
        for (const char *tipo : {"C", "I", "V"})
            RemoverGerador(QLatin1String(tipo));
    });
    EXPECT_FALSE(tela->BtnDocumentos->isEnabled()) << "no client generator yet";
    RegistrarGeradoresCadastro();
    // Putting the same factory back leaves the window as it was, but gives the registry a new
    // registration to react to now that the generators are in.
    RegistroJanelas::Principal().RegistrarJanela(QStringLiteral("TFrm_Documentos"), RegistroJanelas::Principal().FabricaDe(QStringLiteral("TFrm_Documentos")));
    ASSERT_TRUE(tela->BtnDocumentos->isEnabled());

    GravadorDialogos dialogos;
    dialogos.aceitarTodos();
    QTest::mouseClick(tela->BtnDocumentos, Qt::LeftButton);
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Não existe nenhum modelo de documento cadastrado para utilizar dados dos clientes!")});
    EXPECT_TRUE(aberturas.isEmpty());

    // The template's kind, C, is what makes it one for clients and lets the next click through.
    m.executar(QStringLiteral("insert into DOCUMENT (DC_CODIGO, DC_NOME, DC_DESCRICAO, DC_TIPO, DC_SIGLA) values (1, 'f.docx', 'Ficha', 'C', 'FC')"));
    QTest::mouseClick(tela->BtnDocumentos, Qt::LeftButton);
    // Once client 12 has a generated document, the same button opens the list of documents in
    // place of the generator.
    m.executar(QStringLiteral("insert into CLIENTESDOCS (CD_CODIGO, CD_CLIENTE, CD_ARQUIVO) values (1, 12, 'FC - 00012.docx')"));
    QTest::mouseClick(tela->BtnDocumentos, Qt::LeftButton);
    // An entry reads class, kind and code, in the order of the clicks: the generator first, then
    // the list, both on client 12.
    EXPECT_EQ(aberturas, (QStringList{QStringLiteral("TFrm_Documentos CLIENTE 12"),
                                      QStringLiteral("TFrm_DocumentosGerados CLIENTE 12")}));
    // Still the one message from the click without a template; the two later clicks raised none.
    EXPECT_EQ(dialogos.textos().size(), 1);
}

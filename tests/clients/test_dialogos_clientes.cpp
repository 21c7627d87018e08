// The client registry's side dialogs (mailing address in client and rental
// mode, representatives, groups), its phones and e-mails, and the mailing file.
#include "Captura.h"
#include "TelaClientesTeste.h"

#include "clients/EmailsCliente.h"
#include "common/data/PreenchimentoCEP.h"
#include "clients/UCad_ClienteRepresentantes.h"
#include "clients/UGrupos_Clientes.h"
#include "clients/U_Cad_EnderecoCorrespondencia.h"
#include "EscolhaConsulta.h"
#include "GravadorAreaTrabalho.h"
#include "ReceptorUrl.h"
#include "common/forms/RegistroJanelas.h"
#include "common/forms/UCon_Pai.h"
#include "platform/core/Windows1252.h"
#include "platform/ui/DbGrid.h"
#include "common/library/Segredos.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTimer>

using ds::DataSetState;

TEST_F(TelaClientesTeste, TheMailingAddressDialogEditsTheClientOrTheRental)
{
    abrir();
    // A search by code brings up client 12, whose record the dialog then works on.
    tela->EdtPesquisa->setText(QStringLiteral("12"));
    tela->BtnExecutaPesquisa->click();
    {
        TFrm_Cad_EnderecoCorrespondencia dialogo(tela.get());
        // Ties the dialog to the client dataset itself and not to a copy, so what is typed is
        // found in the client's record after the dialog is gone.
        dialogo.LigarCliente(clientes());
        EXPECT_EQ(dialogo.LblNome->text(), QStringLiteral("Cliente"));
        EXPECT_EQ(dialogo.EdtNome->text(), QStringLiteral("Davila Souza"));
        dialogo.show();
        dialogo.activateWindow();
        // Key events go by focus, so typing starts only after the window is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialogo));
        Digitar(dialogo.EdtEndereco, QStringLiteral("Caixa Postal 9"));
        // Typing city code 1 must also fill the CEP of the mailing address, checked after the
        // dialog closes.
        Digitar(dialogo.EdtCidade, QStringLiteral("1"));
        dialogo.BtnOK->click();
    }
    // OK leaves what was typed in the client's record, still in edit.
    EXPECT_EQ(clientes().state(), DataSetState::Edit);
    EXPECT_EQ(valor("CL_ENDERECOCORRESPONDENCIA"), QStringLiteral("Caixa Postal 9"));
    EXPECT_EQ(valor("CL_CEPCORRESPONDENCIA"), QStringLiteral("80000000")) << "the typed city brings its CEP";
    // Drops the edit left open by OK, so the client is unchanged for the second half of the test.
    tela->BtnCancelar->click();

    // Rental mode, on a rental list of the test's own: the look-up fills code and name.
    m.executar(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_PROPIETARIO, IM_ENDERECO) values (5, 12, 'Rua do Imóvel, 5')"));
    m.executar(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO) values (7, 5, 12)"));
    // The property's address and the city's name are columns joined to the rental. The database
    // must be set before `open()`, as the dataset is created without one.
    Cadeia locacoes(nullptr, QStringLiteral("cds_locacoes_teste"), QStringLiteral("LOCACOES"),
                    QStringLiteral("select LO.*, IM.IM_ENDERECO, CI.CI_NOME from LOCACOES LO "
                                   "left outer join IMOVEIS IM on IM.IM_CODIGO = LO.LO_IMOVEL "
                                   "left outer join CIDADES CI on CI.CI_CODIGO = LO.LO_CIDADECORRESPONDENCIA"));
    locacoes.dst().setDatabase(m.db());
    locacoes.open();
    TFrm_Cad_EnderecoCorrespondencia dialogo(tela.get());
    dialogo.LigarLocacao(locacoes);
    EXPECT_EQ(dialogo.LblNome->text(), QStringLiteral("Imóvel"));
    EXPECT_EQ(dialogo.EdtNome->text(), QStringLiteral("Rua do Imóvel, 5"));
    dialogo.show();
    dialogo.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialogo));
    QString titulo;
    dialogo.EdtCidadeNome->setText(QStringLiteral("Campo"));
    // The choice is arranged before the key is pressed, since the look-up takes control until it
    // closes. Its window title is written to `titulo`, which must live that long.
    EscolherNaConsulta(&titulo);
    QTest::keyClick(dialogo.EdtCidade, Qt::Key_F3);
    EXPECT_EQ(titulo, QStringLiteral("CIDADES - Consulta"));
    // Picking a city puts the rental in edit by itself: nothing was typed in it and no edit was
    // asked for.
    EXPECT_EQ(locacoes.state(), DataSetState::Edit);
    EXPECT_EQ(locacoes.field(QStringLiteral("LO_CIDADECORRESPONDENCIA")).asInteger(), 2);
    EXPECT_EQ(dialogo.EdtCidadeNome->text(), QStringLiteral("Campo Largo"));
    // Discards the picked city so that no edit is pending when the dataset is closed below.
    locacoes.cancel();

    // Closed record: the look-up says so and opens nothing.
    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Ok);
    locacoes.close();
    dialogo.BtnCidade->click();
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Abra um registro antes de alterar os dados!"));
}

TEST_F(TelaClientesTeste, RepresentativesAreNumberedOverAllClientsAndBlockTheCloseWhileEdited)
{
    // Client 50 starts with no representative, while number 7 belongs to client 12. New rows for
    // client 50 must therefore begin at 8, as the numbering runs over the whole table.
    m.executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME, CL_TIPOPESSOA) values (50, 'Empresa', 'J')"));
    m.executar(QStringLiteral("insert into CLIRESP (CR_CODIGO, CR_CLIENTE, CR_RESPONSAVEL) values (7, 12, 'De outro')"));
    abrir();
    tela->EdtPesquisa->setText(QStringLiteral("50"));
    tela->BtnExecutaPesquisa->click();
    GravadorDialogos dialogos;
    TFrm_Cad_ClienteRepresentante dialogo(tela.get(), m.dm);
    dialogo.show();
    dialogo.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialogo));
    // The table has one row, but it is another client's, so the dialog's list must be empty.
    EXPECT_EQ(m.dm.cds_cliresp.recordCount(), 0);
    struct Caso
    {
        const char *nome;
        const char *cpf;
        QString mensagem;  // empty: saved
    };
    // The first CPF differs from the last one only in its final check digit, 4 for 5, so its
    // length and form are right and only the calculation can refuse it. An empty CPF is accepted.
    const Caso casos[] = {
        {"Com CPF errado", "52998224724", QStringLiteral("Você informou um CPF inválido.\rPor favor, informe corretamente.")},
        {"Sem CPF", "", QString()},
        {"Com CPF", "52998224725", QString()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        dialogo.BtnIncluir->click();
        Digitar(dialogo.EdtResponsavel, QString::fromLatin1(c.nome));
        Digitar(dialogo.findChild<QLineEdit *>(QStringLiteral("EdtCPF")), QString::fromLatin1(c.cpf));
        // An answer is queued only for the case that shows a message, so none is left over for a
        // later one.
        if (!c.mensagem.isEmpty())
            dialogos.responder(Dialogos::Ok);
        dialogo.BtnGravar->click();
        // The saved cases end here. The rest of the round concerns the row that was refused.
        if (c.mensagem.isEmpty()) {
            EXPECT_EQ(m.dm.cds_cliresp.state(), DataSetState::Browse);
            continue;
        }
        EXPECT_EQ(dialogos.ultimo().texto, c.mensagem);
        // A refused save keeps the row in insertion, so what was typed can still be corrected.
        EXPECT_EQ(m.dm.cds_cliresp.state(), DataSetState::Insert);
        // Closing is refused while the row is in insertion; Excluir drops it.
        dialogos.responder(Dialogos::Ok);
        dialogo.BtnFechar->click();
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Grave ou exclua o registro antes de fechar."));
        EXPECT_TRUE(dialogo.isVisible());
        // On a row that was never saved, Excluir only abandons the insertion and returns to
        // browse.
        dialogo.BtnExcluir->click();
        EXPECT_EQ(m.dm.cds_cliresp.state(), DataSetState::Browse);
    }
    // The inner select sets the order and `list` joins the rows as code:client. The dropped row
    // left no gap: the two saved ones are 8 and 9, both for client 50.
    EXPECT_EQ(m.ler(QStringLiteral("select list(CR_CODIGO || ':' || CR_CLIENTE, ',') from (select * from CLIRESP order by CR_CODIGO)"))
                  .toString(),
              QStringLiteral("7:12,8:50,9:50"));
    dialogo.BtnFechar->click();
    EXPECT_FALSE(dialogo.isVisible());
}

TEST_F(TelaClientesTeste, AGroupIsPickedOnceAndTheQueryGetsItsTextBack)
{
    m.executar(QStringLiteral("insert into GRUPCLI (GC_CODIGO, GC_DESCRICAO) values (3, 'VIP')"));
    abrir();
    tela->EdtPesquisa->setText(QStringLiteral("12"));
    tela->BtnExecutaPesquisa->click();
    // The dialog changes the text of this shared query while it is open. The copy is compared
    // after the dialog is destroyed, since other users of the dataset need their own text back.
    const QString sql = m.dm.cds_clientesgrupos.dst().sql();
    GravadorDialogos dialogos;
    {
        // The inner block ends the dialog's life before the last two checks, which look at what
        // its destruction leaves behind.
        TFrm_Grupos_Clientes dialogo(tela.get(), m.dm);
        dialogo.show();
        dialogo.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialogo));
        EXPECT_EQ(m.dm.cds_clientesgrupos.state(), DataSetState::Insert) << "a new row at once";
        dialogos.responder(Dialogos::Ok);
        // The row inserted on opening is still pending, so a second insertion is refused.
        dialogo.BtnIncluir->click();
        EXPECT_EQ(dialogos.ultimo().texto,
                  QStringLiteral("Você deve gravar ou excluir o grupo atual para posteriormente incluir outro grupo!"));
        dialogos.responder(Dialogos::Ok);
        // Saving with no group chosen is refused as well, and the row remains pending for the pick
        // below.
        dialogo.BtnGravar->click();
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Você deve informar o grupo para posteriormente gravar!"));
        QString titulo;
        EscolherNaConsulta(&titulo);
        // The pick saves by itself: the row is already in the table at the next check, with no
        // click on Gravar.
        dialogo.BtnGrupo->click();
        EXPECT_EQ(titulo, QStringLiteral("GRUPOS DE CLIENTES - Consulta"));
        EXPECT_EQ(m.ler(QStringLiteral("select count(*) from CLIENTESGRUPOS where CG_CLIENTE = 12 and CG_GRUPO = 3")).toInt(), 1);
        EXPECT_EQ(dialogo.EdtGrupoNome->text(), QStringLiteral("VIP"));
        // The table of groups has a single row, so the second pick can only be the same group. The
        // refusal must leave one row for it, not two.
        dialogos.responder(Dialogos::Ok);
        EscolherNaConsulta(&titulo);
        dialogo.BtnGrupo->click();
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Grupo já incluido neste cadastro de cliente!"));
        EXPECT_EQ(m.ler(QStringLiteral("select count(*) from CLIENTESGRUPOS")).toInt(), 1);
    }
    EXPECT_EQ(m.dm.cds_clientesgrupos.dst().sql(), sql);
    // The dataset is also left closed, so its next user opens it with the restored text.
    EXPECT_FALSE(m.dm.cds_clientesgrupos.isActive());
}

TEST_F(TelaClientesTeste, OneOfTwoEqualPhonesIsDeletedAlone)
{
    // The two rows are equal in all the columns given here. A delete that matched on those values
    // would take both, so the row must be singled out in some other way.
    m.executar(QStringLiteral("insert into CLIENTESTELEFONES (CT_CLIENTE, CT_NOME, CT_FONE, CT_CELULARFIXO) values (12, 'Casa', '4133334444', 'F')"));
    m.executar(QStringLiteral("insert into CLIENTESTELEFONES (CT_CLIENTE, CT_NOME, CT_FONE, CT_CELULARFIXO) values (12, 'Casa', '4133334444', 'F')"));
    abrir();
    tela->EdtPesquisa->setText(QStringLiteral("12"));
    tela->BtnExecutaPesquisa->click();
    Cadeia &fones = *dm2.cds_cliente_telefones;
    ASSERT_EQ(fones.recordCount(), 2);
    tela->btnExc->click();
    // The list and the table are both counted: a delete that took the two rows in the database
    // could still look right on the screen.
    EXPECT_EQ(fones.recordCount(), 1);
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from CLIENTESTELEFONES")).toInt(), 1);

    // Adicionar, then Gravar: a mobile of this client.
    tela->btnAdicionar->click();
    EXPECT_EQ(tela->btnAdicionar->text(), QStringLiteral("Gravar"));
    EXPECT_TRUE(tela->PnFone->isVisible());
    Digitar(tela->EdtFoneNome, QStringLiteral("Trabalho"));
    // The test does not choose the kind of phone, yet the saved row must carry C, for a mobile.
    // The check reads client and kind together as "12C".
    Digitar(tela->EdtFoneNumero, QStringLiteral("41988887777"));
    tela->btnAdicionar->click();
    EXPECT_EQ(tela->btnAdicionar->text(), QStringLiteral("Adicionar"));
    EXPECT_EQ(m.ler(QStringLiteral("select CT_CLIENTE || CT_CELULARFIXO from CLIENTESTELEFONES where CT_NOME = 'Trabalho'")).toString(),
              QStringLiteral("12C"));

    // While the client is edited the list is not.
    GravadorDialogos dialogos;
    // Typing in the name puts the client in edit, which is the state that blocks the phone list.
    Digitar(tela->EdtNome, QStringLiteral("x"));
    dialogos.responder(Dialogos::Ok);
    tela->btnEditar->click();
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Finalize a alteração/inclusão deste cliente para editar a lista de fones!"));
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("(ATENÇÃO)"));
}

TEST(EmailsCliente, TheCheckWarnsOnlyForShortInvalidTexts)
{
    // An empty text and the short "ana@x" warn. The long text passes even without an at sign, and
    // so do two addresses parted by a semicolon, so the check accepts more than one valid address.
    const struct
    {
        const char *texto;
        int avisos;
    } casos[] = {
        {"ana@x.com.br", 0},
        {"", 1},
        {"ana@x", 1},
        {"sem-arroba-e-bem-comprido.com", 0},
        {"a@x.com;b@y.com", 0},
    };
    for (const auto &c : casos) {
        GravadorDialogos dialogos;
        dialogos.aceitarTodos();
        VerificarEmailDigitado(QString::fromLatin1(c.texto));
        // Only warnings with this wording are counted, so another message would not change the
        // result.
        QStringList avisos = dialogos.textos().filter(QStringLiteral("Campo e-mail inválido"));
        EXPECT_EQ(avisos.size(), c.avisos) << c.texto;
    }
}

TEST_F(TelaClientesTeste, ResendingQueuesASentMailAgainWithOrWithoutItsReferences)
{
    // Mail 1 was sent and refers to a client and to an NFS-e, so its copy can show whether both
    // references are carried over.
    m.executar(QStringLiteral("insert into CENTRALEMAIL (CE_CODIGO, CE_CLIENTE, CE_EMAILCLIENTE, CE_TIPO, CE_ENVIADO, CE_DATAENVIO, "
                              "CE_HORAENVIO, CE_ASSUNTO, CE_MENSAGEM, CE_CLIENTES, CE_NFSE) values (1, 'Davila', 'dav@x.com', 'RECIBO', "
                              "'S', '2024-03-01', '10:00:00', 'Recibo', 'Corpo', 12, 9)"));
    // Mail 2 has not been sent and has no NFS-e. It serves first as the mail that may not be
    // resent, and later as the one without references.
    m.executar(QStringLiteral("insert into CENTRALEMAIL (CE_CODIGO, CE_CLIENTE, CE_EMAILCLIENTE, CE_TIPO, CE_ENVIADO, CE_ASSUNTO, "
                              "CE_CLIENTES) values (2, 'Davila', 'dav@x.com', 'BOLETO', 'N', 'Boleto', 12)"));
    abrir();
    tela->EdtPesquisa->setText(QStringLiteral("12"));
    tela->BtnExecutaPesquisa->click();
    tela->PageControl2->setCurrentWidget(tela->TSEMail);
    Cadeia &emails = *dm2.cds_emailcli;
    ASSERT_EQ(emails.recordCount(), 2);
    // The list opens with the highest code first, so the current row is mail 2, still waiting to
    // go.
    EXPECT_EQ(emails.field(QStringLiteral("Situação")).asString(), QStringLiteral("AGUARDANDO"));
    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Ok);
    tela->ReenviarEmail1Click();
    // A mail still in the queue is refused and the table keeps its two rows; a copy would send it
    // twice.
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Este e-mail não foi enviado até o momento..."));
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from CENTRALEMAIL")).toInt(), 2);

    // Moves to the mail that was sent, since resending works on the current row.
    ASSERT_TRUE(emails.locate(QStringLiteral("CE_CODIGO"), 1));
    dialogos.responder(Dialogos::Ok);
    tela->ReenviarEmail1Click();
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("E-mail pendente para ser reenviado!"));
    // The copy takes the next code, 3, is marked as not sent and gets "Fw: " before the subject.
    // Its send date must be null, and `coalesce` turns that into a word because joining a null
    // would make the whole text null.
    EXPECT_EQ(m.ler(QStringLiteral("select CE_ENVIADO || '|' || CE_ASSUNTO || '|' || CE_CLIENTES || '|' || CE_NFSE || '|' || "
                                   "coalesce(CE_DATAENVIO, 'vazia') from CENTRALEMAIL where CE_CODIGO = 3"))
                  .toString(),
              QStringLiteral("N|Fw: Recibo|12|9|vazia"));
    // Only the start is compared: the greeting must come first, and the details of the earlier
    // mail follow it.
    EXPECT_TRUE(m.ler(QStringLiteral("select CE_MENSAGEM from CENTRALEMAIL where CE_CODIGO = 3"))
                    .toString()
                    .startsWith(QStringLiteral("Olá, segue e-mail enviado anteriormente...\r\n\r\n\r\nData:")));
    // The list shows the copy at once, without a new search.
    EXPECT_EQ(emails.recordCount(), 3);
    emails.first();
    EXPECT_EQ(emails.field(QStringLiteral("CE_CODIGO")).asInteger(), 3) << "newest first";

    // Without client or NFS-e the copy goes without those columns.
    m.executar(QStringLiteral("update CENTRALEMAIL set CE_CLIENTES = null, CE_NFSE = null, CE_ENVIADO = 'S' where CE_CODIGO = 2"));
    // A dataset apart from the screen's, holding just mail 2. `ReenviarEmail` works on the current
    // row of the dataset it is given, so it does not need the client screen.
    Cadeia solto(nullptr, QStringLiteral("cds_solto"), QStringLiteral("CENTRALEMAIL"),
                 QStringLiteral("select * from CENTRALEMAIL where CE_CODIGO = 2"));
    solto.dst().setDatabase(m.db());
    solto.open();
    EXPECT_TRUE(ReenviarEmail(m.db(), solto));
    // The copy is number 4. Zero stands for null here, so "0|0" means that both references stayed
    // empty and did not take some other value.
    EXPECT_EQ(m.ler(QStringLiteral("select coalesce(CE_CLIENTES, 0) || '|' || coalesce(CE_NFSE, 0) from CENTRALEMAIL where CE_CODIGO = 4"))
                  .toString(),
              QStringLiteral("0|0"));
}

TEST_F(TelaClientesTeste, AttachmentsOpenOnlyWhenThereIsAFile)
{
    QTemporaryDir pasta;
    const QString anexo = pasta.filePath(QStringLiteral("recibo.pdf"));
    QFile f(anexo);
    // Opening for writing creates the file, which may stay empty: only its presence matters.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    SqlQuery q(m.db());
    q.setSql(QStringLiteral("insert into CENTRALEMAIL (CE_CODIGO, CE_TIPO, CE_ENVIADO, CE_CLIENTES, CE_ANEXO, CE_ANEXO_2) "
                            "values (1, 'RECIBO', 'S', 12, :A, :B)"));
    // The paths go in as parameters, so whatever characters the temporary folder has need no
    // quoting.
    q.setParam(QStringLiteral("A"), anexo);
    // This second file is never created, which gives the case of an attachment recorded in the
    // mail but gone from the disk.
    q.setParam(QStringLiteral("B"), pasta.filePath(QStringLiteral("sumiu.pdf")));
    q.execSql();
    abrir();
    tela->EdtPesquisa->setText(QStringLiteral("12"));
    tela->BtnExecutaPesquisa->click();
    tela->PageControl2->setCurrentWidget(tela->TSEMail);
    // Set up before the first attachment is opened, so that the request is recorded and can be
    // compared with the file's address.
    GravadorAreaTrabalho area;
    GravadorDialogos dialogos;
    tela->AbrirAnexo(1);
    EXPECT_EQ(area.abertos, QList<QUrl>{QUrl::fromLocalFile(anexo)});
    dialogos.responder(Dialogos::Ok);
    // The number picks the column: 1 is CE_ANEXO and 2 is CE_ANEXO_2. A recorded path without its
    // file gives one message, and an empty column, tested below, gives another.
    tela->AbrirAnexo(2);
    EXPECT_TRUE(dialogos.ultimo().texto.startsWith(QStringLiteral("O anexo 02 deste e-mail não foi encontrado")));
    m.executar(QStringLiteral("update CENTRALEMAIL set CE_ANEXO_2 = null"));
    // The update went straight to the database, so the dataset still holds the old path until it
    // is refreshed.
    dm2.cds_emailcli->refresh();
    dialogos.responder(Dialogos::Ok);
    tela->AbrirAnexo(2);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Este e-mail não possui anexo 02."));
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Sem Anexo"));
}

TEST_F(TelaClientesTeste, TheMailingFileIsWindows1252WithCrLfAndSaysWhereItIs)
{
    // The "ã" takes one byte in Windows-1252 and two in UTF-8, so the byte comparison below shows
    // which encoding was written.
    m.executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME, CL_EMAIL) values (60, 'Outro', 'joão@x.com')"));
    m.executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME) values (61, 'Sem Email')"));
    abrir();
    QTemporaryDir pasta;
    // Sends the export to a temporary folder, which is removed at the end of the test.
    tela->PastaMalaDireta = pasta.path();
    GravadorDialogos dialogos;
    // Queues the answer to the closing message, runs the export and returns the file's bytes. The
    // file is not opened in text mode, so the carriage returns stay visible to the comparison.
    const auto exportar = [&] {
        dialogos.responder(Dialogos::Ok);
        tela->Exportaremailsparamaladireta1Click();
        QFile f(pasta.filePath(QStringLiteral("EMAILSMALADIRETA.txt")));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    };
    // Every listed client has an e-mail: the last line has no ";".
    tela->EdtPesquisa->setText(QStringLiteral("o"));
    tela->BtnExecutaPesquisa->click();
    ASSERT_EQ(clientes().recordCount(), 2);
    EXPECT_EQ(exportar(), QByteArray("dav@x.com;\r\n") + Windows1252::codificar(QStringLiteral("joão@x.com")) + "\r\n");
    // The message gives the path with the separators of the system, so the expected folder is
    // converted in the same way.
    EXPECT_TRUE(dialogos.ultimo().texto.startsWith(QStringLiteral("Arquivo \"") + QDir::toNativeSeparators(pasta.path())));
    EXPECT_TRUE(dialogos.ultimo().texto.contains(QStringLiteral("EMAILSMALADIRETA.txt\" gerado com sucesso.\r\r")));

    // Some listed client without one: every line ends with ";".
    tela->EdtPesquisa->clear();
    tela->BtnExecutaPesquisa->click();
    ASSERT_EQ(clientes().recordCount(), 3);
    // The client without an address adds no line, but the last line written now keeps its
    // semicolon. Both forms of the ending are fixed by these two comparisons.
    EXPECT_EQ(exportar(), QByteArray("dav@x.com;\r\n") + Windows1252::codificar(QStringLiteral("joão@x.com;")) + "\r\n");

    // A folder that cannot take the file: reported, the list given back.
    tela->PastaMalaDireta = pasta.filePath(QStringLiteral("nao/existe"));
    // The parent folder does not exist, so the file cannot be created and the failure message
    // needs its answer ready.
    dialogos.responder(Dialogos::Ok);
    tela->Exportaremailsparamaladireta1Click();
    EXPECT_TRUE(dialogos.ultimo().texto.startsWith(QStringLiteral("Não foi possível gravar o arquivo")));
    // The grid must be usable again after the failure too, with the same three clients listed.
    EXPECT_TRUE(tela->DBGridLista->isEnabled());
    EXPECT_EQ(clientes().recordCount(), 3);
}

// The CEP button on a registered look-up: the street ends with ", ", the city
// is found within its state blind to accents, or included on Yes; a declined
// city includes nothing and the code keeps its own city's name.
TEST_F(TelaClientesTeste, TheCepLookUpFindsOrIncludesTheCityWithinItsState)
{
    // Joinville belongs to SC, a state that has no row in the table of states at first. This
    // allows the case where the city is known and its state is not.
    m.executar(QStringLiteral("insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (4, 'Joinville', 'SC')"));
    m.executar(QStringLiteral("insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (5, 'São José dos Pinhais', 'PR')"));
    EnderecoCEP devolvido;
    // The look-up captures `devolvido` by reference, so each case changes what it returns without
    // registering it again.
    ConsultaCEP::Registrar([&devolvido](QWidget *, const QString &) { return std::optional<EnderecoCEP>(devolvido); });
    // The registration outlives the test unless it is removed, and it refers to a local variable.
    // The guard removes it even when an ASSERT leaves the test early.
    const auto fim = qScopeGuard([] { ConsultaCEP::Registrar({}); });
    // Begins with the quote that closes the city's name, so each expected question is its own
    // start followed by this text.
    const QString Pergunta = QStringLiteral("\"\rDeseja que o sistema cadastre automaticamente?");
    struct Caso
    {
        const char *como;
        QString cidade, estado;
        int resposta;       // 0: no question
        int codigo;         // the client's city afterwards
        QString nome;       // shown beside it
        QStringList dialogos;
        QString estados;    // the states' rows afterwards
    };
    // The cases run in order on one client and one database, each starting from what the one
    // before left. The declined Joinville must keep city 5 from the second case, and the SC added
    // in the fourth stays in the list of states until the end. The city included last gets code 6,
    // after 5, and its name is stored in capitals without the accent.
    const Caso casos[] = {
        {"state and city present", QStringLiteral("CURITIBA"), QStringLiteral("PR"), 0, 1, QStringLiteral("Curitiba"), {},
         QStringLiteral("PR")},
        {"accented name", QStringLiteral("Sao Jose dos Pinhais"), QStringLiteral("pr"), 0, 5, QStringLiteral("São José dos Pinhais"), {},
         QStringLiteral("PR")},
        {"a city of another state, declined", QStringLiteral("Joinville"), QStringLiteral("PR"), Dialogos::Nao, 5,
         QStringLiteral("São José dos Pinhais"), {QStringLiteral("Cidade não cadastrada: \"JOINVILLE - PR") + Pergunta},
         QStringLiteral("PR")},
        {"missing state, city present", QStringLiteral("Joinville"), QStringLiteral("SC"), 0, 4, QStringLiteral("Joinville"),
         {QStringLiteral("Inclusão de \"estado\" efetuado com sucesso.")}, QStringLiteral("PR,SC")},
        {"missing state and city, declined: no state", QStringLiteral("Goiânia"), QStringLiteral("GO"), Dialogos::Nao, 4,
         QStringLiteral("Joinville"), {QStringLiteral("Cidade não cadastrada: \"GOIANIA - GO") + Pergunta}, QStringLiteral("PR,SC")},
        {"missing state and city, included", QStringLiteral("Goiânia"), QStringLiteral("GO"), Dialogos::Sim, 6, QStringLiteral("GOIANIA"),
         {QStringLiteral("Cidade não cadastrada: \"GOIANIA - GO") + Pergunta,
          QStringLiteral("Inclusão de \"estado e cidade\" efetuados com sucesso.")},
         QStringLiteral("GO,PR,SC")},
    };
    abrir();
    tela->EdtPesquisa->setText(QStringLiteral("12"));
    tela->BtnExecutaPesquisa->click();
    ASSERT_TRUE(tela->PesquisaCEP->isEnabled());
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.como);
        devolvido = {QStringLiteral("80000123"), QStringLiteral("Rua das Flores"), QStringLiteral("Centro"), c.cidade, c.estado};
        GravadorDialogos dialogos;
        // Answers are used in the order of the messages, so the reply to the question goes first.
        // The loop then queues an Ok for each remaining message: the last case has two, a Sim and
        // one Ok.
        if (c.resposta)
            dialogos.responder(c.resposta);
        for (int i = c.resposta ? 1 : 0; i < c.dialogos.size(); ++i)
            dialogos.responder(Dialogos::Ok);
        tela->PesquisaCEP->click();
        EXPECT_EQ(dialogos.textos(), c.dialogos);
        // The address fields change even when the city is declined, as they do not depend on
        // finding it.
        EXPECT_EQ(valor("CL_ENDERECORES"), QStringLiteral("Rua das Flores, "));
        EXPECT_EQ(valor("CL_CEPRES"), QStringLiteral("80000123"));
        EXPECT_EQ(valor("CL_BAIRRORES"), QStringLiteral("Centro"));
        EXPECT_EQ(clientes().field(QStringLiteral("CL_CIDADERES")).asInteger(), c.codigo);
        EXPECT_EQ(tela->EdtCidadeResNome->text(), c.nome);
        EXPECT_EQ(m.ler(QStringLiteral("select list(ES_UF, ',') from (select ES_UF from ESTADOS order by ES_UF)")).toString(), c.estados);
    }
    // Saves the record, so the city reached through the six cases is confirmed in the table and
    // not only on the screen.
    tecla(Qt::Key_F5);
    EXPECT_EQ(m.ler(QStringLiteral("select CL_CIDADERES from CLIENTES where CL_CODIGO = 12")).toInt(), 6);

    // The commercial button waits for a whole CEP.
    tela->PageControl2->setCurrentWidget(tela->TSDadosProfissionais);
    // Starts from an empty box. The second `Digitar` adds its digit to the seven already there,
    // which makes the eight of a whole CEP.
    tela->EdtCepCom->clear();
    Digitar(tela->EdtCepCom, QStringLiteral("8000012"));
    EXPECT_FALSE(tela->PesquisaCEP2->isEnabled());
    Digitar(tela->EdtCepCom, QStringLiteral("3"));
    EXPECT_TRUE(tela->PesquisaCEP2->isEnabled());
}

// Every look-up and side button of the record, once each, as a user clicks them.
TEST_F(TelaClientesTeste, TheLookUpsAndSideButtonsOpenTheirScreens)
{
    // The update gives the client the payment type under which the cheque's bank button is
    // visible. The table below requires that of each button before clicking it.
    for (const char *sql : {"insert into CORRETOR (CO_CODIGO, CO_NOME) values (4, 'Rita Corretora')",
                            "insert into BANCOS (BN_CODIGO, BN_DESCRICAO) values (104, 'Caixa')",
                            "update CLIENTES set CL_TIPOPGTO = 'C', CL_TIPOPGTOCARTEIRAFORMA = 'C' where CL_CODIGO = 12"})
        m.executar(QString::fromLatin1(sql));
    abrir();
    tela->EdtPesquisa->setText(QStringLiteral("12"));
    tela->BtnExecutaPesquisa->click();
    // Each row holds a button, the tab it sits on, the title of the look-up it must open, and the
    // field with the code expected after the pick.
    const struct
    {
        QPushButton *botao;
        QWidget *aba;
        const char *titulo;
        const char *campo;
        const char *valor;
    } consultas[] = {
        {tela->BtnCadCidades, tela->TSDadosPessoais, "CIDADES - Consulta", "CL_CIDADERES", "1"},
        {tela->BtnCadCidades2, tela->TSDadosProfissionais, "CIDADES - Consulta", "CL_CIDADECOM", "2"},
        {tela->BtnCadCorretor, tela->TSComplementares, "CORRETORES - Consulta", "CL_CORRETOR", "4"},
        {tela->BtnChequeBanco, tela->TSDadosparaPagamento, "BANCOS - Consulta", "CL_CHEQUEBANCO", "104"},
    };
    for (const auto &c : consultas) {
        SCOPED_TRACE(c.titulo);
        // A button on a tab that is not current is not visible, so the tab is chosen before the
        // click.
        tela->PageControl2->setCurrentWidget(c.aba);
        ASSERT_TRUE(c.botao->isVisible());
        QString titulo;
        EscolherNaConsulta(&titulo);
        QTest::mouseClick(c.botao, Qt::LeftButton);
        EXPECT_EQ(titulo, QString::fromLatin1(c.titulo));
        // The pick alone puts the client in edit, and the record stays so from one look-up to the
        // next.
        EXPECT_EQ(clientes().state(), DataSetState::Edit);
        EXPECT_EQ(valor(c.campo), QString::fromLatin1(c.valor));
    }
    EXPECT_EQ(tela->EdtChequeBancoNome->text(), QStringLiteral("Caixa"));
    // The account bank: its box shows for a bank payment.
    QTest::mouseClick(tela->RGTipoPagamento->button(1), Qt::LeftButton, {}, QPoint(6, 6));
    QString titulo;
    EscolherNaConsulta(&titulo);
    QTest::mouseClick(tela->BtnBAnco, Qt::LeftButton);
    EXPECT_EQ(titulo, QStringLiteral("BANCOS - Consulta"));
    EXPECT_EQ(valor("CL_BANCO"), QStringLiteral("104"));
    EXPECT_EQ(tela->EdtBanco->text(), QStringLiteral("Caixa"));
    // The look-up keys: F3 in a code box, Enter in a name box.
    for (QLineEdit *caixa : {tela->EdtChequeBanco, tela->EdtCidadeResNome}) {
        SCOPED_TRACE(caixa->objectName().toStdString());
        // Cleared first, since a title left by the round before would satisfy the check even if no
        // look-up opened.
        titulo.clear();
        EscolherNaConsulta(&titulo);
        QTest::keyClick(caixa, caixa == tela->EdtCidadeResNome ? Qt::Key_Return : Qt::Key_F3);
        EXPECT_FALSE(titulo.isEmpty());
    }

    // The site password: six letters or digits in the write-only box,
    // stored encrypted by the save.
    tela->PageControl2->setCurrentWidget(tela->TSSite);
    // Kept for comparison: the new password appears in the box, but the record must hold its
    // earlier value until the save.
    const QString antes = valor("CL_SENHASITE");
    QTest::mouseClick(tela->BtnGerarSenha, Qt::LeftButton);
    const QString gerada = tela->EdtSenhaSite->text();
    // The expression is anchored at both ends, so a longer text that merely contains six such
    // characters would fail.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[a-zA-Z0-9]{6}$")).match(gerada).hasMatch()) << gerada.toStdString();
    EXPECT_EQ(valor("CL_SENHASITE"), antes) << "nothing stored before the save";
    EXPECT_EQ(tela->EdtSenhaSite->echoMode(), QLineEdit::Password);
    EXPECT_EQ(tela->EdtSenhaSite->placeholderText(), QStringLiteral("(inalterada)"));
    capturarEmTelaPequena(*tela, "clientes_senha_site");

    // Representatives need the record saved first.
    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Ok);
    // The look-ups above left the client in edit, which is the state that makes this button
    // refuse.
    tela->BtnIncluiRepresentante->click();
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Por favor, grave o registro antes de incluir os representantes!"));
    // Drops all the picks and the generated password, and gives the side dialogs a record in
    // browse, the state they are expected to keep.
    clientes().cancel();

    // Each side dialog opens modally over the client; closing it leaves the record as it was.
    const auto fechar = [](const char *classe, QString *nome) {
        QTimer::singleShot(0, [classe, nome] {
            QWidget *d = QApplication::activeModalWidget();
            ASSERT_NE(d, nullptr);
            EXPECT_TRUE(d->inherits(classe)) << d->metaObject()->className();
            // The mailing address dialog is expected to leave `nome` empty, so the label is looked
            // for and not taken for granted.
            if (auto *l = d->findChild<QLabel *>(QStringLiteral("LblCliente")))
                *nome = l->text();
            d->close();
        });
    };
    const struct
    {
        QPushButton *botao;
        QWidget *aba;
        const char *classe;
        const char *nome;
    } laterais[] = {
        {tela->BtnEnderecoCorrespondencia, tela->TSComplementares, "TFrm_Cad_EnderecoCorrespondencia", ""},
        {tela->BtnIncluiRepresentante, tela->TSDadosPessoais, "TFrm_Cad_ClienteRepresentante", "Davila Souza"},
        {tela->BtnGrupos, tela->TSDadosPessoais, "TFrm_Grupos_Clientes", "Davila Souza"},
    };
    for (const auto &l : laterais) {
        SCOPED_TRACE(l.classe);
        tela->PageControl2->setCurrentWidget(l.aba);
        QString nome;
        fechar(l.classe, &nome);
        // Comes back only after the timer has closed the dialog, so the name and the state can be
        // checked right after it.
        l.botao->click();
        EXPECT_EQ(nome, QString::fromLatin1(l.nome));
        EXPECT_EQ(clientes().state(), DataSetState::Browse);
    }

    // "Funções": the spreadsheet, without the site password.
    ReceptorUrl receptor;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &receptor, "abrir");
    // The receiver is a local object, so its registration must end with the test, also when an
    // ASSERT leaves early.
    const auto semReceptor = qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); });
    QTest::mouseClick(tela->btnFuncoes, Qt::LeftButton);
    ASSERT_TRUE(tela->PopFuncoes->isVisible());
    // Indexes start at 0, so this is the second entry. `trigger()` runs the action without a click
    // on the menu, which is why the menu is closed by hand afterwards.
    tela->PopFuncoes->actions().at(1)->trigger();
    tela->PopFuncoes->close();
    ASSERT_EQ(receptor.abertas.size(), 1);
    EXPECT_TRUE(receptor.abertas.first().toLocalFile().endsWith(QStringLiteral(".xlsx")));
    // The export leaves a real file on the disk, outside the test's own folders, so it is deleted
    // here.
    QFile::remove(receptor.abertas.first().toLocalFile());
}

TEST_F(TelaClientesTeste, TheMailOptionsMenuResendsAndTheRentalJumpWaitsForItsScreen)
{
    // Client 12 owns property 1 and is also the tenant of rental 5, the code that the jump must
    // carry to the rental screen.
    m.executar(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_PROPIETARIO, IM_ENDERECO) values (1, 12, 'Rua 1')"));
    m.executar(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA) values (5, 1, 12, 'N')"));
    m.executar(QStringLiteral("insert into CENTRALEMAIL (CE_CODIGO, CE_CLIENTE, CE_EMAILCLIENTE, CE_TIPO, CE_ENVIADO, CE_DATAENVIO, "
                              "CE_HORAENVIO, CE_ASSUNTO, CE_MENSAGEM, CE_CLIENTES) values (1, 'Davila', 'dav@x.com', 'RECIBO', "
                              "'S', '2024-03-01', '10:00:00', 'Recibo', 'Corpo', 12)"));
    abrir();
    tela->EdtPesquisa->setText(QStringLiteral("12"));
    tela->BtnExecutaPesquisa->click();

    tela->PageControl2->setCurrentWidget(tela->TSEMail);
    ASSERT_TRUE(tela->btnEmailOpcoes->isEnabled());
    QTest::mouseClick(tela->btnEmailOpcoes, Qt::LeftButton);
    ASSERT_TRUE(tela->PopEmail->isVisible());
    GravadorDialogos dialogos;
    // The resend shows a message, and this has it answered when it comes.
    dialogos.aceitarTodos();
    // The third entry of the menu resends the current mail, and the second row counted below is
    // its copy.
    tela->PopEmail->actions().at(2)->trigger();
    tela->PopEmail->close();
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("E-mail pendente para ser reenviado!"));
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from CENTRALEMAIL")).toInt(), 2);

    // "Cadastro da Locação" stays off until the rental registry is there.
    tela->PageControl2->setCurrentWidget(tela->TSLocacoesRelacionadas);
    // No rental window is registered yet, so the button has nothing to open and is off although
    // the client has a rental.
    EXPECT_FALSE(tela->BtnLocacao->isEnabled());
    QString pesquisado;
    // Registers a plain registry window under the rental screen's name. It works on the properties
    // dataset, as the test needs only its search box and button to see what the jump fills in and
    // clicks.
    RegistroJanelas::Principal().RegistrarJanela(QStringLiteral("TFrm_Cad_Locacoes"), [&](QWidget *dono) -> QWidget * {
        auto *janela = new TFrm_Cad_Pai(dono, TFrm_Cad_Pai::CreateQuery(m.dm.cds_imoveis.dst()), m.dm.cds_imoveis,
                                        QStringLiteral("Frm_Cad_Locacoes"));
        // Notes the search text at the moment the button is clicked, which shows both that the
        // code was filled in first and that the search was run.
        QObject::connect(janela->BtnExecutaPesquisa, &QPushButton::clicked, janela,
                         [&pesquisado, janela] { pesquisado = janela->EdtPesquisa->text(); });
        // The window closes itself shortly after it is created, so the click that opens it is not
        // held for ever.
        QTimer::singleShot(50, janela, &QWidget::close);
        return janela;
    });
    // The registered function refers to local variables, so it must be removed before they go,
    // even on an early exit.
    const auto fim = qScopeGuard([] { RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_Cad_Locacoes")); });
    // Whether the button is on is worked out when its tab is entered. Leaving the tab and coming
    // back makes the screen notice the new registration.
    tela->PageControl2->setCurrentWidget(tela->TSDadosPessoais);
    tela->PageControl2->setCurrentWidget(tela->TSLocacoesRelacionadas);
    ASSERT_TRUE(tela->BtnLocacao->isEnabled());
    QTest::mouseClick(tela->BtnLocacao, Qt::LeftButton);
    EXPECT_EQ(pesquisado, QStringLiteral("5"));
}

#include "ArquivoTeste.h"
#include "DataModuloTeste.h"
#include "GravadorAreaTrabalho.h"
#include "GravadorDialogos.h"
#include "RelogioTeste.h"
#include "ServidorSmtpTeste.h"
#include "common/library/Instalacao.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/DbGrid.h"
#include "shell/email/CentralEmail.h"
#include "shell/email/EmailController.h"
#include "shell/email/UEMail.h"
#include "shell/email/URelEmail.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace centralemail_teste {

// Copies the row texts in display order, so that one comparison checks content, order and count
// together.
QStringList Itens(const QListWidget *lista)
{
    QStringList itens;
    for (int i = 0; i < lista->count(); ++i)
        itens << lista->item(i)->text();
    return itens;
}

// Shared ground for the tests below. The window is built with the fixture but neither filled nor
// shown, so a test can still change the account or the configuration before calling abrir().
class CentralEmail : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The source ignores its argument and gives ANA for whoever asks, which is why iniAnexos()
        // can name the folder PERSONALIZADO/ANA.
        Instalacao::DefinirFonteUsuarioLogado([](const QString &) { return QStringLiteral("ANA"); });
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs against a
        // server that did not start.
        ASSERT_TRUE(smtp.iniciado());
        Mail::Conta conta;
        conta.servidor = QStringLiteral("127.0.0.1");
        conta.porta = smtp.porta();
        conta.seguranca = Mail::Seguranca::Nenhuma;
        conta.remetente = QStringLiteral("agencia@imob.local");
        // The account goes in without a password because the connection is plain, and a password
        // without encryption is refused when sending.
        GravarContaSmtp(dm.db(), conta, {}, false);
        dm.dm.cds_configuracoes.edit();
        dm.dm.cds_configuracoes.field(QStringLiteral("CF_EMAILFORMAENVIO")).setValue(QStringLiteral("Zovir77.dll"));
        dm.dm.cds_configuracoes.post();
        // The space, the accent and the upper-case extension are deliberate: the received
        // attachment must carry this exact file name.
        anexo = dm.inst.caminho(QStringLiteral("Recibos/Recibo Março.PDF"));
        QDir().mkpath(QFileInfo(anexo).path());
        GravarArquivo(anexo, QByteArray("%PDF-recibo", 11));
    }
    // The user source is set without an object, so it outlives the fixture and has to be cleared
    // for the tests that follow.
    void TearDown() override { Instalacao::DefinirFonteUsuarioLogado({}); }

    // Appends and posts one row, which leaves it as the current one. The code doubles as the
    // client number in CE_CLIENTES, so row 3 belongs to client 3.
    void linha(int codigo, const QString &nome, const QString &email, const QString &anexoLinha = {})
    {
        janela.CdsEMail.append();
        janela.CdsEMail.field(QStringLiteral("CE_CODIGO")).setValue(codigo);
        janela.CdsEMail.field(QStringLiteral("CL_NOME")).setValue(nome);
        janela.CdsEMail.field(QStringLiteral("CE_EMAIL")).setValue(email);
        janela.CdsEMail.field(QStringLiteral("CE_ASSUNTO")).setValue(QStringLiteral("Recibo de março"));
        janela.CdsEMail.field(QStringLiteral("CE_MENSAGEM")).setValue(QStringLiteral("Segue o recibo."));
        janela.CdsEMail.field(QStringLiteral("CE_ANEXO")).setValue(anexoLinha);
        janela.CdsEMail.field(QStringLiteral("CE_CLIENTES")).setValue(codigo);
        janela.CdsEMail.post();
    }

    // Sets the kind of mail before the window is shown, since the kind decides whether BtnAnexar
    // appears: hidden for RECIBO, visible for BOLETOQUITACAO. The dataset has to exist before
    // linha() can append to it, and the cursor ends on row 3, MARIA.
    void abrir(const QString &tipo)
    {
        janela.TipoEnvio = tipo;
        janela.CdsEMail.createDataSet();
        // One row for each outcome of a send: nothing to send to, refused by the server, accepted.
        // Only the last has an attachment.
        linha(1, QStringLiteral("SEM ENDEREÇO"), QString());
        linha(2, QStringLiteral("RECUSADO"), QString::fromLatin1(ServidorSmtpTeste::Recusado));
        linha(3, QStringLiteral("MARIA"), QStringLiteral("maria@teste.local"), anexo);
        janela.show();
    }

    QString iniAnexos() const { return dm.inst.caminho(QStringLiteral("PERSONALIZADO/ANA/emailanexos.ini")); }

    // Declaration order matters: janela is constructed from dm.dm, so dm has to come before it,
    // and it is also destroyed after it.
    DataModuloTeste dm;
    ServidorSmtpTeste smtp{ServidorSmtpTeste::Modo::Plain};
    TFrm_EMail janela{dm.dm};
    QString anexo;
};

} // namespace centralemail_teste
using namespace centralemail_teste;

// Sends the whole list and follows the three rows to their ends. The row without an address counts
// in the total of 3 but in neither result: 1 sent plus 1 not sent.
TEST_F(CentralEmail, EnviarTodosPeloServidorSmtp)
{
    abrir(QStringLiteral("RECIBO"));
    // A child widget is never visible while its window is hidden, so this check means something
    // only because abrir() has already shown the window.
    EXPECT_FALSE(janela.BtnAnexar->isVisible());
    QDir().mkpath(QFileInfo(iniAnexos()).path());
    // Three leftover entries from an earlier mail. If the send only overwrote key 1, keys 2 and 3
    // would survive and their files would be attached to this mail too.
    GravarArquivo(iniAnexos(), "[Anexos]\r\n1=velho1.pdf\r\n2=velho2.pdf\r\n3=velho3.pdf\r\n");

    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(janela.BtnEnviarTodos, Qt::LeftButton);
    EXPECT_EQ(dialogos.textos(), QStringList{"Processo concluído porém existem emails recusados, por favor, verifique."});
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Envio de E-Mail"));
    EXPECT_EQ(janela.LblEnderecos->text(), QStringLiteral("Total de 3 E-Mails a enviar."));
    EXPECT_EQ(Itens(janela.LstEnviados), QStringList{"maria@teste.local"});
    EXPECT_EQ(Itens(janela.LstRecusados), QStringList{ServidorSmtpTeste::Recusado});
    // The server refused the address (its "550" goes to the diagnostic log):
    // the user reads what happened and what to check.
    const QString recusa = QStringLiteral("O servidor de e-mail recusou um destinatário. Verifique os endereços de e-mail informados.");
    EXPECT_EQ(Itens(janela.LstStatus), (QStringList{QString::fromLatin1(ServidorSmtpTeste::Recusado) + QStringLiteral(": ") + recusa, "",
                                                    "Mensagens enviadas", "Total de 1 emails enviados.",
                                                    "Total de 1 emails não enviados."}));
    EXPECT_FALSE(janela.BtnEnviarTodos->isEnabled());

    // The file the SMTP layer read holds only this mail's attachment, path as stored.
    EXPECT_EQ(IniFile(iniAnexos()).keys(QStringLiteral("Anexos")), QStringList{"1"});
    // Reading the value back also shows that the accented path survives the round trip through the
    // ini file.
    EXPECT_EQ(IniFile(iniAnexos()).readString(QStringLiteral("Anexos"), QStringLiteral("1")), anexo);
    const QList<QJsonObject> chegaram = smtp.mensagens();
    ASSERT_EQ(chegaram.size(), 1);
    EXPECT_EQ(chegaram[0].value(QStringLiteral("subject")).toString(), QStringLiteral("Recibo de março"));
    const QJsonArray anexos = chegaram[0].value(QStringLiteral("anexos")).toArray();
    ASSERT_EQ(anexos.size(), 1);
    EXPECT_EQ(anexos[0].toObject().value(QStringLiteral("nome")).toString(), QStringLiteral("Recibo Março.PDF"));

    SqlQuery q(dm.db());
    q.setSql(QStringLiteral("SELECT * FROM CENTRALEMAIL"));
    q.open();
    ASSERT_FALSE(q.eof());
    // The sent table numbers its own records: the mail came from list row 3 but is record 1. The
    // client number 3 is what travels with it, in CE_CLIENTES.
    EXPECT_EQ(q.asInteger(QStringLiteral("CE_CODIGO")), 1);
    EXPECT_EQ(q.asString(QStringLiteral("CE_CLIENTE")), QStringLiteral("MARIA"));
    EXPECT_EQ(q.asString(QStringLiteral("CE_EMAILCLIENTE")), QStringLiteral("maria@teste.local"));
    EXPECT_EQ(q.asString(QStringLiteral("CE_TIPO")), QStringLiteral("RECIBO"));
    EXPECT_EQ(q.asString(QStringLiteral("CE_ENVIADO")), QStringLiteral("S"));
    EXPECT_EQ(q.asString(QStringLiteral("CE_ANEXO")), anexo);
    EXPECT_EQ(q.asString(QStringLiteral("CE_ASSUNTO")), QStringLiteral("Recibo de março"));
    EXPECT_EQ(q.asInteger(QStringLiteral("CE_CLIENTES")), 3);
    EXPECT_TRUE(q.value(QStringLiteral("CE_NFSE")).isNull());
    // A second record would mean that the refused row, or the one without an address, had been
    // registered as sent.
    q.next();
    EXPECT_TRUE(q.eof());

    // The selected row alone: lists start again.
    janela.CdsEMail.first();
    // One step past the first row lands on row 2, the address the server refuses.
    janela.CdsEMail.next();
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(janela.BtnEnviarSelecionado, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Email selecionado não foi enviado!\n") + recusa) << "the server's refusal, not a guess";
    // The address sent in the first run is gone from the list, so the lists show this send alone
    // and do not add up over runs.
    EXPECT_EQ(Itens(janela.LstEnviados), QStringList{});
    EXPECT_EQ(Itens(janela.LstRecusados), QStringList{ServidorSmtpTeste::Recusado});
    EXPECT_EQ(Itens(janela.LstStatus).last(), QStringLiteral("Total de 1 email não enviado."));
}

// With an SMTP account the agency's server sends, whatever the form says:
// the default form too.
TEST_F(CentralEmail, ComContaSmtpQualquerFormaEnviaPeloServidor)
{
    abrir(QStringLiteral("RECIBO"));
    GravadorDialogos dialogos;
    // The forms cover an empty value, the service's own name and two spellings of the library name
    // that differ in case. Each pass sends one mail, hence 4 messages at the end.
    for (const char *forma : {"", "API", "zovir77.DLL", "Zovir77.dll"}) {
        dm.dm.cds_configuracoes.edit();
        dm.dm.cds_configuracoes.field(QStringLiteral("CF_EMAILFORMAENVIO")).setValue(QString::fromLatin1(forma));
        dm.dm.cds_configuracoes.post();
        // Row 3 is the one whose address the server accepts; on another row the success text could
        // not appear.
        janela.CdsEMail.last();
        dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(janela.BtnEnviarSelecionado, Qt::LeftButton);
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Registro selecionado enviado por e-mail com sucesso!")) << forma;
    }
    EXPECT_EQ(smtp.mensagens().size(), 4);
    // The service path creates this folder when it is missing, as the next test shows, so its
    // absence proves that path was not taken.
    EXPECT_FALSE(QDir(PastaModelosEmail()).exists()) << "the service was never asked";
}

// Without an SMTP account the service sends: its missing templates folder is
// created, and the failure names its cause, here the missing template.
TEST_F(CentralEmail, SemContaSmtpOServicoCriaAPastaEDizOMotivo)
{
    // Removes the account SetUp saved; while it exists, the API form set below would have no
    // effect.
    dm.executar(QStringLiteral("delete from CONFIGURACOES_EMAIL"));
    dm.dm.cds_configuracoes.edit();
    dm.dm.cds_configuracoes.field(QStringLiteral("CF_EMAILFORMAENVIO")).setValue(QStringLiteral("API"));
    dm.dm.cds_configuracoes.post();
    abrir(QStringLiteral("RECIBO"));
    // Makes the later check meaningful: the folder must be absent now for its presence after the
    // click to be the send's doing.
    ASSERT_FALSE(QDir(PastaModelosEmail()).exists());
    GravadorDialogos dialogos;
    // Answers whatever dialogs come up, since the failure may be told in more than one; the checks
    // below look at the whole list and then at the last text.
    dialogos.aceitarTodos();
    janela.CdsEMail.last();
    QTest::mouseClick(janela.BtnEnviarSelecionado, Qt::LeftButton);
    EXPECT_TRUE(QDir(PastaModelosEmail()).exists());
    const QString motivo =
        QStringLiteral("Modelo de e-mail DEFAULT não encontrado.\nCaminho: ") + PastaModelosEmail() + QStringLiteral("default-velq.html");
    EXPECT_FALSE(dialogos.textos().contains(QStringLiteral("Pasta de templates de email não existe")));
    EXPECT_EQ(dialogos.textos().last(), QStringLiteral("Email selecionado não foi enviado!\n") + motivo);
    // value(0) gives an empty string when the list is empty, so a missing line fails the
    // comparison and does not stop the run.
    EXPECT_EQ(Itens(janela.LstStatus).value(0), QStringLiteral("maria@teste.local: ") + motivo);
    EXPECT_TRUE(smtp.mensagens().isEmpty());
    // A failed send leaves no record, just as no mail reached the SMTP server.
    EXPECT_EQ(dm.ler(QStringLiteral("SELECT COUNT(*) FROM CENTRALEMAIL")).toInt(), 0);
}

// Walks one list through its editing commands: attaching, opening, saving an address to the client
// and removing rows. The steps build on each other, so row counts and the current row carry over
// from one block to the next.
TEST_F(CentralEmail, EditarALista)
{
    abrir(QStringLiteral("BOLETOQUITACAO"));
    EXPECT_TRUE(janela.BtnAnexar->isVisible());
    EXPECT_TRUE(janela.TimerPisca->isActive());
    GravadorDialogos dialogos;
    // The menu entries are reached by position: 0 acts on the selected row, 1 on the whole list.
    QAction *selecionado = janela.MenuAnexar->actions().at(0);
    QAction *todos = janela.MenuAnexar->actions().at(1);

    // A cancelled dialog changes nothing.
    janela.EscolherAnexo = [] { return QString(); };
    selecionado->trigger();
    todos->trigger();
    EXPECT_EQ(janela.CdsEMail.field(QStringLiteral("CE_ANEXO")).asString(), anexo);
    EXPECT_TRUE(dialogos.pedidos().isEmpty());

    GravadorAreaTrabalho area;
    QTest::mouseClick(janela.BtnAbrir, Qt::LeftButton);
    ASSERT_EQ(area.abertos.size(), 1);
    EXPECT_EQ(area.abertos[0].toLocalFile(), anexo);

    // This file is never written to disk. The path can be applied to the rows, but opening it must
    // end in the blocked message with the path in it.
    const QString novo = dm.inst.caminho(QStringLiteral("Recibos/aviso.txt"));
    janela.EscolherAnexo = [novo] { return novo; };
    dialogos.responder(Dialogos::Ok);
    todos->trigger();
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Anexo aplicado com sucesso para todos os emails listados."));
    for (janela.CdsEMail.first(); !janela.CdsEMail.eof(); janela.CdsEMail.next())
        EXPECT_EQ(janela.CdsEMail.field(QStringLiteral("CE_ANEXO")).asString(), novo);
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(janela.BtnAbrir, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("[BLOQUEIO]\n\nNão foi encontrado o anexo informado neste e-mail.\nCaminho: ") + novo);

    // "Salvar": the address typed in Para goes to the client's record, bound.
    dm.executar(QStringLiteral("INSERT INTO CLIENTES (CL_CODIGO, CL_NOME, CL_EMAIL) VALUES (3, 'MARIA', 'antigo@x.com')"));
    janela.CdsEMail.last();
    // The apostrophe would end the text early in a statement put together by hand, so the value
    // read back at the end also checks how it was passed.
    janela.EdtPara->setText(QStringLiteral("o'brien@teste.local"));
    // Two answers in the order the dialogs appear: yes to the question, then Ok to the success
    // message. That is why the question is read at size() - 2.
    dialogos.responder(Dialogos::Sim);
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(janela.BtnSalvar, Qt::LeftButton);
    EXPECT_EQ(dialogos.pedidos().at(dialogos.pedidos().size() - 2).texto,
              QStringLiteral("[ATENÇÃO]\n\nDeseja realmente alterar o e-mail padrão do cliente 3?\n\nDe: antigo@x.com\nPara: o'brien@teste.local"));
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("[SUCESSO]"));
    EXPECT_EQ(dm.ler(QStringLiteral("SELECT CL_EMAIL FROM CLIENTES WHERE CL_CODIGO = 3")).toString(), QStringLiteral("o'brien@teste.local"));

    // Rows without an address go after the question; the context menu removes the current row.
    janela.CdsEMail.first();
    janela.CdsEMail.edit();
    // Two forms of a missing address are tried: the marker text in row 1 and a value of spaces
    // alone in row 4. Of 4 rows, RECUSADO and MARIA remain.
    janela.CdsEMail.field(QStringLiteral("CE_EMAIL")).setValue(EmailNaoInformado());
    janela.CdsEMail.post();
    linha(4, QStringLiteral("BRANCO"), QStringLiteral("   "));
    dialogos.responder(Dialogos::Sim);
    QTest::mouseClick(janela.BtnExcluirSemEmail, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("[EMPORTANTE]"));
    EXPECT_EQ(janela.CdsEMail.recordCount(), 2);
    janela.GridEmails->actions().at(0)->trigger();
    EXPECT_EQ(janela.CdsEMail.recordCount(), 1);
}

// Registers three mails under a controlled clock, then searches them in the log window. ANA and
// BIA fall on 10 March, CAIO on 9 March.
TEST_F(CentralEmail, RegistroComChaveTomadaRepeteEOLogFiltraLigado)
{
    RelogioTeste relogio(QDateTime(QDate(2026, 3, 10), QTime(9, 0, 0)));
    EmailEnviado email{QStringLiteral("ANA"), QStringLiteral("ana@x.com"), QStringLiteral("BOLETOS"), {}, QStringLiteral("s"),
                       QStringLiteral("m"), {}, {}};
    EXPECT_EQ(RegistrarEmailEnviado(dm.db(), email), 1);
    relogio.definir(QDateTime(QDate(2026, 3, 10), QTime(15, 0, 0)));
    email.cliente = QStringLiteral("BIA");
    EXPECT_EQ(RegistrarEmailEnviado(dm.db(), email), 2);
    // The clock goes back a day, yet the key still advances to 3: numbering does not depend on the
    // date.
    relogio.definir(QDateTime(QDate(2026, 3, 9), QTime(8, 0, 0)));
    email.cliente = QStringLiteral("CAIO");
    EXPECT_EQ(RegistrarEmailEnviado(dm.db(), email), 3);

    relogio.definir(QDateTime(QDate(2026, 3, 10), QTime(18, 0, 0)));
    // Opened with the clock on 10 March, the log already shows that day's two mails; CAIO, from
    // the day before, is left out until the start date moves.
    TfrmRelEmail log(dm.dm);
    EXPECT_EQ(log.LblQuantidade->text(), QStringLiteral("Quantidade de registros: 2"));
    log.DtDe->setDate(QDate(2026, 3, 1));
    QTest::mouseClick(log.BtnBuscar, Qt::LeftButton);
    QStringList ordem;
    for (log.cds_email->first(); !log.cds_email->eof(); log.cds_email->next())
        ordem << log.cds_email->field(QStringLiteral("CE_CLIENTE")).asString();
    // The list runs against the order of registration, not by date: CAIO has the oldest date and
    // still comes first.
    EXPECT_EQ(ordem, (QStringList{"CAIO", "BIA", "ANA"}));

    struct Caso { QDate de, ate; QString tipo; int quantidade; };
    // A start after the end finds nothing and raises no error. The quoted text must be compared as
    // a plain kind: with all three mails inside the range, a result above 0 would mean it had
    // become part of the condition. The last case starts and ends on 9 March and still finds CAIO
    // at 08:00, so the end date takes in its whole day.
    const Caso casos[] = {
        {QDate(2026, 3, 11), QDate(2026, 3, 10), QStringLiteral("BOLETOS"), 0},
        {QDate(2026, 3, 1), QDate(2026, 3, 31), QStringLiteral("BOLETOS' OR '1'='1"), 0},
        {QDate(2026, 3, 9), QDate(2026, 3, 9), QStringLiteral("BOLETOS"), 1},
    };
    for (const Caso &c : casos) {
        log.DtDe->setDate(c.de);
        log.DtAte->setDate(c.ate);
        log.CbTipo->setEditText(c.tipo);
        QTest::mouseClick(log.BtnBuscar, Qt::LeftButton);
        EXPECT_EQ(log.LblQuantidade->text(), QStringLiteral("Quantidade de registros: %1").arg(c.quantidade));
        EXPECT_EQ(log.cds_email->recordCount(), c.quantidade);
    }
}

// The list keeps each kind whole: the settled slips' kind is the longest.
TEST_F(CentralEmail, OsTiposDeEnvioCabemNaLista)
{
    abrir(QStringLiteral("BOLETOQUITACAO"));
    // Without rows the loop would check nothing and the test would pass for no reason.
    ASSERT_GT(janela.CdsEMail.recordCount(), 0);
    for (janela.CdsEMail.first(); !janela.CdsEMail.eof(); janela.CdsEMail.next()) {
        janela.CdsEMail.edit();
        janela.CdsEMail.field(QStringLiteral("CE_TIPO")).setValue(QStringLiteral("BOLETOQUITACAO"));
        janela.CdsEMail.post();
        // Read after the post, since a field narrower than the 14 characters would hand back a
        // shortened kind.
        EXPECT_EQ(janela.CdsEMail.field(QStringLiteral("CE_TIPO")).asString(), QStringLiteral("BOLETOQUITACAO"));
    }
}

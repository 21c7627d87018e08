/*
 * Checks the SMTP settings dialog from the fields on screen to the account in the database and on
 * to a real send. Each dialog lives in its own block, so the next one is built from what was saved
 * and not from widgets still in memory. The first test covers the rules for keeping, refusing and
 * clearing the password on a plain server. The second takes a typed password through encryption to
 * a STARTTLS server, then removes the key file to see that sending stops.
 */
#include "Captura.h"
#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "ServidorSmtpTeste.h"
#include "common/library/Segredos.h"
#include "shell/email/CentralEmail.h"
#include "shell/email/EmailController.h"
#include "shell/email/UConfigurarEmail.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QFile>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

// Starts from an account with a saved password and a plain connection, a pair the dialog itself
// refuses to save, which is why it is written directly with GravarContaSmtp.
TEST(ConfigurarEmail, ContaNuncaMostraASenha)
{
    DataModuloTeste dm;
    ServidorSmtpTeste smtp(ServidorSmtpTeste::Modo::Plain);
    ASSERT_TRUE(smtp.iniciado());
    Mail::Conta conta;
    conta.servidor = QStringLiteral("127.0.0.1");
    conta.porta = smtp.porta();
    conta.seguranca = Mail::Seguranca::Nenhuma;
    GravarContaSmtp(dm.db(), conta, QStringLiteral("s3gredo"), false);
    GravadorDialogos dialogos;
    {
        TFrmConfigurarEmail config(dm.db());
        // The field stays empty although a password is saved; leaving it so means "keep", and
        // clearing needs its own checkbox.
        EXPECT_TRUE(config.EdtSenha->text().isEmpty());
        EXPECT_EQ(config.EdtSenha->echoMode(), QLineEdit::Password);
        EXPECT_EQ(config.EdtServidor->text(), QStringLiteral("127.0.0.1"));

        // Spaces alone count as no server. The read after the click shows the saved server is
        // still there, so the check comes before any write.
        config.EdtServidor->setText(QStringLiteral("  "));
        dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(config.BtnGravar, Qt::LeftButton);
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Informe o servidor SMTP antes de continuar!"));
        EXPECT_EQ(LerContaSmtp(dm.db()).servidor, QStringLiteral("127.0.0.1"));

        // A password with no encryption is one every send refuses: said on saving, nothing kept.
        config.EdtServidor->setText(QStringLiteral("127.0.0.1"));
        config.EdtRemetente->setText(QStringLiteral("contato@imob.local"));
        dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(config.BtnGravar, Qt::LeftButton);
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("A senha não é enviada sem conexão segura: escolha STARTTLS ou SSL."));
        EXPECT_NE(config.result(), QDialog::Accepted) << "the dialog stays";

        // Left empty, the password stays.
        config.CbSeguranca->setCurrentIndex(1);
        QTest::mouseClick(config.BtnGravar, Qt::LeftButton);
        EXPECT_TRUE(Segredos::EstaCifrado(LerContaSmtp(dm.db()).senha)) << "stored encrypted";
        EXPECT_EQ(Segredos::Decifrar(LerContaSmtp(dm.db()).senha), QStringLiteral("s3gredo"));
        EXPECT_EQ(LerContaSmtp(dm.db()).seguranca, Mail::Seguranca::StartTls);
        // The sender typed on the screen is also kept as the reply address, which is read without
        // the database handle.
        EXPECT_EQ(LerEmailResposta(), QStringLiteral("contato@imob.local"));
    }
    {
        TFrmConfigurarEmail config(dm.db());
        // The checkbox takes effect at once for the test mail, but the stored password goes only
        // when BtnGravar is pressed.
        config.CkLimparSenha->setChecked(true);
        // Index 0 is no encryption, needed because this server speaks plain SMTP. It is accepted
        // now only because the password is being dropped.
        config.CbSeguranca->setCurrentIndex(0);
        // The test mail goes through the plain server, without the password.
        dialogos.responder(Dialogos::Ok, QStringLiteral("teste@teste.local"));
        dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(config.BtnTeste, Qt::LeftButton);
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("E-mail de teste enviado com sucesso!"));
        EXPECT_EQ(smtp.mensagens().size(), 1);
        QTest::mouseClick(config.BtnGravar, Qt::LeftButton);
        EXPECT_TRUE(LerContaSmtp(dm.db()).senha.isEmpty());
    }
}

// The password typed on the screen is what the agency's server is given when
// a mail goes out: stored encrypted, opened only for the send. The local
// server's certificate is made for the run, so the send names it as the CA an
// agency's system store would hold; the screen's own test, without it, is
// refused for the certificate and says nothing of the password.
TEST(ConfigurarEmail, OServidorRecebeASenhaQueATelaGravou)
{
    DataModuloTeste dm;
    ServidorSmtpTeste smtp(ServidorSmtpTeste::Modo::StartTls);
    ASSERT_TRUE(smtp.iniciado());
    GravadorDialogos dialogos;
    {
        TFrmConfigurarEmail config(dm.db());
        config.EdtServidor->setText(QStringLiteral("127.0.0.1"));
        config.EdtPorta->setValue(smtp.porta());
        config.CbSeguranca->setCurrentIndex(1);
        config.EdtUsuario->setText(QString::fromLatin1(ServidorSmtpTeste::Usuario));
        // Typed key by key, as a user would, so the password passes through the field's own input
        // handling.
        QTest::keyClicks(config.EdtSenha, QString::fromLatin1(ServidorSmtpTeste::Senha));
        config.EdtRemetente->setText(QStringLiteral("contato@imob.local"));
        QTest::mouseClick(config.BtnGravar, Qt::LeftButton);
        // Fatal on purpose: everything below reads the account this save was meant to store.
        ASSERT_EQ(config.result(), QDialog::Accepted);
    }
    const QString guardada = LerContaSmtp(dm.db()).senha;
    EXPECT_TRUE(Segredos::EstaCifrado(guardada));
    // Guards against a value that carries the encrypted mark but still holds the typed text
    // somewhere inside it.
    EXPECT_FALSE(guardada.contains(QString::fromLatin1(ServidorSmtpTeste::Senha)));
    {
        TFrmConfigurarEmail config(dm.db());
        EXPECT_TRUE(config.EdtSenha->text().isEmpty()) << "never filled";
        config.show();
        // The field gets its real width only once the window is shown and its events have run;
        // measured earlier, the hint would be compared with a provisional size.
        QApplication::processEvents();
        // The hint saying a password is saved is read whole.
        const QString dica = config.EdtSenha->placeholderText();
        EXPECT_EQ(dica, QStringLiteral("(gravada: deixe em branco para manter)"));
        // The hint must fit the inner width less 4 pixels, or its end would be cut off.
        EXPECT_LE(config.EdtSenha->fontMetrics().horizontalAdvance(dica), config.EdtSenha->contentsRect().width() - 4);
        capturar(config, "configurar_email_senha_gravada");
        dialogos.responder(Dialogos::Ok, QStringLiteral("teste@teste.local"));
        dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(config.BtnTeste, Qt::LeftButton);
        const QString dito = dialogos.ultimo().texto;
        EXPECT_TRUE(dito.startsWith(QStringLiteral("Não foi possível enviar o e-mail de teste:"))) << dito.toStdString();
        EXPECT_TRUE(dito.contains(QStringLiteral("certificado"))) << dito.toStdString();
        // The dialog passes on the failure's cause, so this makes sure the cause does not bring
        // the password along.
        EXPECT_FALSE(dito.contains(QString::fromLatin1(ServidorSmtpTeste::Senha)));
        EXPECT_TRUE(smtp.mensagens().isEmpty());
    }

    Mail::Conta conta = ContaSmtpDeEnvio(dm.db());
    // Set on this copy of the account alone; the saved one is unchanged, and the dialog's own test
    // above had to fail without it.
    conta.arquivoCA = smtp.certificado();
    const Mail::Resultado r = Mail::Enviar(conta, {QStringLiteral("inquilino@teste.local"), QStringLiteral("Recibo"), QStringLiteral("Segue."), {}});
    EXPECT_TRUE(r.enviado) << r.erro.toStdString();
    // Exactly one message also confirms that the dialog's test mail never got through.
    ASSERT_EQ(smtp.mensagens().size(), 1) << "AUTH took the saved password";
    EXPECT_EQ(smtp.mensagens().first().value(QStringLiteral("subject")).toString(), QStringLiteral("Recibo"));

    // Without this workstation's key nothing is opened, so nothing is sent.
    ASSERT_TRUE(QFile::remove(Segredos::CaminhoChave()));
    try {
        ContaSmtpDeEnvio(dm.db());
        // Reached only if no exception came; another exception type would not be caught below and
        // would fail the test as well.
        ADD_FAILURE() << "opened without the key";
    } catch (const Segredos::ErroChave &e) {
        EXPECT_TRUE(e.mensagem().contains(Segredos::CaminhoChave())) << e.mensagem().toStdString();
    }
    // The same missing key seen by a caller of the send: the exception turns into a result, with
    // the key's path in the reason so the user knows which file is gone.
    const ResultadoEnvio envio = EnviarPorSmtp(QStringLiteral("inquilino@teste.local"), QStringLiteral("Recibo"), QStringLiteral("Segue."), {});
    EXPECT_FALSE(envio.enviado);
    EXPECT_TRUE(envio.motivo.contains(Segredos::CaminhoChave())) << envio.motivo.toStdString();
    // Still the one mail from before the key was removed.
    EXPECT_EQ(smtp.mensagens().size(), 1);
}

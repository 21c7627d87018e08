#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "ServidorSmtpTeste.h"
#include "common/library/Segredos.h"
#include "shell/email/CentralEmail.h"
#include "shell/email/EmailController.h"
#include "shell/email/UConfigurarEmail.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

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
        EXPECT_TRUE(config.EdtSenha->text().isEmpty());
        EXPECT_EQ(config.EdtSenha->echoMode(), QLineEdit::Password);
        EXPECT_EQ(config.EdtServidor->text(), QStringLiteral("127.0.0.1"));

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
        EXPECT_EQ(LerEmailResposta(), QStringLiteral("contato@imob.local"));
    }
    {
        TFrmConfigurarEmail config(dm.db());
        config.CkLimparSenha->setChecked(true);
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

/*
 * Tries a real login at the payment provider with credentials still being edited, then turns the
 * outcome into a success or failure message box. The client lives only for the one call, so the
 * token it obtains goes with it. Both steps run on the calling thread, and control returns once
 * the user closes the box.
 */
#include "pix/TesteLoginPixapay.h"

#include "platform/ui/Dialogos.h"

#include <QApplication>

void TestarLoginPixapay(const CredenciaisPixapay &credenciais, const QString &filial, const QString &empresa,
                        const QString &titulo)
{
    CredenciaisPixapay digitadas = credenciais;
    // If it kept its account number, the client would take these untried values for that account's
    // own settings.
    digitadas.conta = CredenciaisPixapay::SemConta;
    TPixapay cliente(digitadas);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Desfecho desfecho = cliente.Login();
    // Restored before the message box opens, or the box would wait for an answer under the busy
    // cursor.
    QApplication::restoreOverrideCursor();
    MostrarTesteLoginPixapay(desfecho, credenciais, filial, empresa, titulo);
}

void MostrarTesteLoginPixapay(const Desfecho &desfecho, const CredenciaisPixapay &credenciais, const QString &filial,
                              const QString &empresa, const QString &titulo)
{
    if (desfecho.ok()) {
        Dialogos::MessageBox(QStringLiteral("Velq está comunicando com API!"), titulo,
                             Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
        return;
    }
    // Only whether a password was typed, never the password.
    Dialogos::MessageBox(QStringLiteral("Falha na comunicação com API!\r\nVerifique o preenchimento correto dos campos!\r\n"
                                        "EMail  : %1\r\nSenha  : %2\r\nSistema: %3\r\nFilial : %4\r\nEmpresa: %5\r\nMotivo : %6")
                             .arg(credenciais.Email, credenciais.Senha.isEmpty() ? QString() : QStringLiteral("******"),
                                  credenciais.SistemaIdpk, filial, empresa, desfecho.mensagem),
                         titulo, Dialogos::MB_OK | Dialogos::MB_ICONERROR);
}

/*
 * Edits the SMTP account in a dialog that works on a snapshot read when it opens. The boxes are
 * turned back into an account by contaDigitada, which both buttons use: saving checks the account,
 * stores it and then writes the reply sender, while the test sends a mail with what is typed and
 * stores nothing. The password needs care throughout, because the snapshot holds it in stored form
 * and the box holds it in plain form.
 */
#include "shell/email/UConfigurarEmail.h"

#include "common/library/Segredos.h"
#include "platform/ui/Dialogos.h"
#include "shell/email/CentralEmail.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

namespace {
const QString Titulo = QStringLiteral("Configurações de Envio de E-Mail");
}

TFrmConfigurarEmail::TFrmConfigurarEmail(const QSqlDatabase &db, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_gravada(LerContaSmtp(db))
{
    setObjectName(QStringLiteral("FrmConfigurarEmail"));
    setWindowTitle(Titulo);
    EdtServidor = new QLineEdit(m_gravada.servidor, this);
    EdtPorta = new QSpinBox(this);
    EdtPorta->setRange(1, 65535);
    // A stored port of zero or less, as when none was saved, shows 587, since the box accepts
    // nothing below 1.
    EdtPorta->setValue(m_gravada.porta > 0 ? m_gravada.porta : 587);
    CbSeguranca = new QComboBox(this);
    CbSeguranca->addItems({QStringLiteral("NENHUMA"), QStringLiteral("STARTTLS"), QStringLiteral("SSL")});
    // The index is cast to and from Mail::Seguranca, so the items must stay in the order of that
    // enumeration. Without a saved server the choice starts at STARTTLS, index 1.
    CbSeguranca->setCurrentIndex(m_gravada.servidor.isEmpty() ? 1 : int(m_gravada.seguranca));
    EdtUsuario = new QLineEdit(m_gravada.usuario, this);
    EdtSenha = new QLineEdit(this);
    EdtSenha->setEchoMode(QLineEdit::Password);
    EdtSenha->setPlaceholderText(m_gravada.senha.isEmpty() ? QStringLiteral("(nenhuma)")
                                                           : QStringLiteral("(gravada: deixe em branco para manter)"));
    // The hint is the only sign of a saved password: it is read whole.
    EdtSenha->setMinimumWidth(EdtSenha->fontMetrics().horizontalAdvance(EdtSenha->placeholderText())
                              + 4 * EdtSenha->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, EdtSenha) + 8);
    CkLimparSenha = new QCheckBox(QStringLiteral("Apagar a senha gravada"), this);
    EdtRemetente = new QLineEdit(m_gravada.remetente, this);
    BtnTeste = new QPushButton(QStringLiteral("Enviar &teste..."), this);
    BtnGravar = new QPushButton(QStringLiteral("&Gravar"), this);
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Servidor SMTP"), EdtServidor);
    form->addRow(QStringLiteral("Porta"), EdtPorta);
    form->addRow(QStringLiteral("Segurança"), CbSeguranca);
    form->addRow(QStringLiteral("Usuário"), EdtUsuario);
    form->addRow(QStringLiteral("Senha"), EdtSenha);
    form->addRow(QString(), CkLimparSenha);
    form->addRow(QStringLiteral("Remetente"), EdtRemetente);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(BtnTeste);
    botoes->addStretch();
    botoes->addWidget(BtnGravar);
    botoes->addWidget(BtnCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(botoes);

    connect(BtnTeste, &QPushButton::clicked, this, &TFrmConfigurarEmail::BtnTesteClick);
    connect(BtnGravar, &QPushButton::clicked, this, &TFrmConfigurarEmail::BtnGravarClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

Mail::Conta TFrmConfigurarEmail::contaDigitada() const
{
    Mail::Conta conta;
    conta.servidor = EdtServidor->text().trimmed();
    conta.porta = EdtPorta->value();
    conta.seguranca = Mail::Seguranca(CbSeguranca->currentIndex());
    conta.usuario = EdtUsuario->text().trimmed();
    // The check box wins over typed text, and an empty box falls back to the saved password. The
    // result is therefore plain when typed but still encrypted when kept, and callers tell the two
    // apart by looking at whether the box is empty.
    conta.senha = CkLimparSenha->isChecked() ? QString() : EdtSenha->text().isEmpty() ? m_gravada.senha : EdtSenha->text();
    conta.remetente = EdtRemetente->text().trimmed();
    return conta;
}

bool TFrmConfigurarEmail::servidorInformado()
{
    if (!EdtServidor->text().trimmed().isEmpty())
        return true;
    Dialogos::MessageBox(QStringLiteral("Informe o servidor SMTP antes de continuar!"), Titulo, Dialogos::MB_ICONWARNING);
    EdtServidor->setFocus();
    return false;
}

void TFrmConfigurarEmail::BtnGravarClick()
{
    if (!servidorInformado())
        return;
    const Mail::Conta conta = contaDigitada();
    // An account every send would refuse is not kept.
    if (const QString recusa = Mail::RecusaDaConta(conta); !recusa.isEmpty()) {
        Dialogos::MessageBox(recusa, Titulo, Dialogos::MB_ICONWARNING);
        CbSeguranca->setFocus();
        return;
    }
    // The typed text is passed on its own, because conta.senha may hold the stored form. When
    // Avisando reports failure the dialog stays open and the reply sender is left as it was.
    if (!Segredos::Avisando([&] { GravarContaSmtp(m_db, conta, EdtSenha->text(), CkLimparSenha->isChecked()); }))
        return;
    GravarRemetenteResposta(conta.remetente);
    accept();
}

void TFrmConfigurarEmail::BtnTesteClick()
{
    if (!servidorInformado())
        return;
    QString para = EdtRemetente->text().trimmed();
    // The sender is offered as the recipient; cancelling or leaving it blank ends the test
    // silently.
    if (!Dialogos::InputQuery(Titulo, QStringLiteral("Enviar o e-mail de teste para:"), para) || para.trimmed().isEmpty())
        return;
    Mail::Conta conta = contaDigitada();
    // Only a kept password has to be opened here; a typed one is already plain, and decrypting it
    // would fail or spoil it.
    if (EdtSenha->text().isEmpty() && !Segredos::Avisando([&] { conta.senha = Segredos::Decifrar(conta.senha); }))
        return;
    // The mail goes out with the account in the boxes, so settings can be tried before they are
    // saved.
    const Mail::Resultado r = Mail::EnviarAguardando(
        conta, {para, QStringLiteral("Teste de envio de e-mail"),
                          QStringLiteral("Este é um e-mail de teste das configurações de envio."), {}});
    if (r.enviado)
        Dialogos::MessageBox(QStringLiteral("E-mail de teste enviado com sucesso!"), Titulo, Dialogos::MB_ICONINFORMATION);
    else
        Dialogos::MessageBox(QStringLiteral("Não foi possível enviar o e-mail de teste:\n") + r.erro, Titulo,
                             Dialogos::MB_ICONERROR);
}

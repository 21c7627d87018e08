/*
 * Shows blocks of text in a modal, read-only window and can export them to a text file, which the
 * desktop then opens. Callers enter through MostrarCriticas, which builds the window on the stack
 * and returns once it is closed. The constructor joins the blocks into one text box, and the
 * export reads its lines back from that box, so no copy of the list is kept.
 */
#include "collection/UApropriaRetornoCritica.h"

#include "common/library/Instalacao.h"
#include "platform/ui/Dialogos.h"
#include "common/forms/CabecalhoJanela.h"

#include <QDesktopServices>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QShowEvent>
#include <QUrl>
#include <QVBoxLayout>

TFrm_ApropriaRetornoCritica::TFrm_ApropriaRetornoCritica(QWidget *dono, const QStringList &criticas)
    : QDialog(dono)
{
    setObjectName(QStringLiteral("TFrm_ApropriaRetornoCritica"));
    setWindowTitle(QStringLiteral("ARQUIVO DE RETORNO DO BANCO - Críticas"));
    resize(780, 520);
    auto *layout = new QVBoxLayout(this);
    auto *cabecalho = new QHBoxLayout;
    CabecalhoJanela(this, cabecalho, QStringLiteral("Críticas do Arquivo de Retorno"), QStringLiteral("Velquora"));
    layout->addLayout(cabecalho);

    MemoCriticas = new QPlainTextEdit(this);
    MemoCriticas->setObjectName(QStringLiteral("MemoCriticas"));
    MemoCriticas->setReadOnly(true);
    MemoCriticas->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoCriticas->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    MemoCriticas->setPlainText(criticas.join(u'\n'));
    layout->addWidget(MemoCriticas);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    BtnTexto = new QPushButton(QStringLiteral("&Abrir Arquivo"), this);
    BtnTexto->setObjectName(QStringLiteral("BtnTexto"));
    BtnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    BtnFechar->setObjectName(QStringLiteral("BtnFechar"));
    botoes->addWidget(BtnTexto);
    botoes->addWidget(BtnFechar);
    layout->addLayout(botoes);
    connect(BtnTexto, &QPushButton::clicked, this, &TFrm_ApropriaRetornoCritica::BtnTextoClick);
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrm_ApropriaRetornoCritica::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    const QWidget *dono = parentWidget() ? parentWidget()->window() : nullptr;
    // A spontaneous event comes from the window system, such as a restore after minimising, and
    // must not undo a size or place the user has chosen since.
    if (!dono || !dono->isVisible() || evento->spontaneous())
        return;
    const QRect area = dono->geometry();
    // The larger of each side wins: over an owner of 1000 by 500, a window still at 780 by 520
    // becomes 1000 by 520.
    resize(std::max(width(), area.width()), std::max(height(), area.height()));
    // move() places the frame, so the owner's frame corner is used, while the sizes above leave
    // the frame out.
    move(dono->frameGeometry().topLeft());
}

QString TFrm_ApropriaRetornoCritica::Arquivo()
{
    return Instalacao::PastaExecutavel() + QStringLiteral("/CRITICAS.TXT");
}

void TFrm_ApropriaRetornoCritica::BtnTextoClick()
{
    QByteArray texto;
    // Each line goes out as one byte per character and ends in CR LF, the last one too.
    for (const QString &linha : MemoCriticas->toPlainText().split(u'\n'))
        texto += linha.toLatin1() + "\r\n";
    // Written whole under a temporary name, then put in place.
    QSaveFile arquivo(Arquivo());
    // The tests run in this order and stop at the first failure, so commit() is reached only after
    // a complete write; until it succeeds, the file of an earlier export stays as it was.
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(texto) != texto.size() || !arquivo.commit()) {
        Dialogos::MessageBox(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(Arquivo(), arquivo.errorString()),
                             windowTitle(), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(Arquivo()));
}

void MostrarCriticas(QWidget *dono, const QStringList &criticas)
{
    if (criticas.isEmpty())
        return;
    TFrm_ApropriaRetornoCritica janela(dono, criticas);
    janela.exec();
}

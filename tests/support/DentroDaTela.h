#pragma once

#include <QCoreApplication>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

// The smallest screen the program is used on, as the test programs set the
// offscreen platform's screen (tests/support/main.cpp).
inline const QRect TelaPequena(0, 0, 1366, 768);

// Whether the frame `quadro` of the window `nome` lies inside `tela`; when not,
// says where it lies: "TFrm_Cad_Pai at 633,369 768x376 outside".
inline ::testing::AssertionResult DentroDaTela(const QString &nome, const QRect &quadro, const QRect &tela = TelaPequena)
{
    if (tela.contains(quadro))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << nome.toStdString() << " at " << quadro.x() << ',' << quadro.y() << ' '
                                         << quadro.width() << 'x' << quadro.height() << " outside " << tela.width() << 'x'
                                         << tela.height();
}

// The same for a shown top-level window, once what is pending for it has run
// (a modal window is placed once it has its size, after its show). Its screen
// must be `tela` itself, or the placing was not measured against it.
inline ::testing::AssertionResult DentroDaTela(QWidget &janela, const QRect &tela = TelaPequena)
{
    QCoreApplication::processEvents();
    const char *classe = janela.metaObject()->className();
    if (!janela.isWindow() || !janela.isVisible())
        return ::testing::AssertionFailure() << classe << " is not a shown window";
    const QRect disponivel = janela.screen()->availableGeometry();
    if (disponivel != tela)
        return ::testing::AssertionFailure() << classe << " on a screen of " << disponivel.width() << 'x' << disponivel.height()
                                             << " at " << disponivel.x() << ',' << disponivel.y();
    return DentroDaTela(QString::fromLatin1(classe), janela.frameGeometry(), tela);
}

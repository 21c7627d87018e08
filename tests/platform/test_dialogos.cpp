/*
 * Checks the dialog functions against two handlers. GravadorDialogos answers from a queued script
 * and records the requests, while the last test removes the handler and drives a real QMessageBox.
 */
#include "GravadorDialogos.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Dialogos;

TEST(Dialogos, RecorderKeepsWhatWasAskedAndAnswersFromItsScript)
{
    GravadorDialogos gravador;
    // Answers are used up in the order they were queued, so they must match the order of the calls
    // below.
    gravador.responder(Sim);
    gravador.responder(Ok, QStringLiteral("Centro"));
    gravador.responder(Nao);

    EXPECT_EQ(MessageDlg(QStringLiteral("Confirma a exclusão?"), Tipo::Confirmacao, BotaoSim | BotaoNao), Sim);
    QString valor = QStringLiteral("antigo");
    EXPECT_TRUE(InputQuery(QStringLiteral("Bairro"), QStringLiteral("Nome:"), valor));
    EXPECT_EQ(valor, "Centro");
    EXPECT_EQ(MessageBox(QStringLiteral("Sair?"), QStringLiteral("Atenção"), MB_YESNO | MB_ICONQUESTION), Nao);

    ASSERT_EQ(gravador.pedidos().size(), 3);
    EXPECT_EQ(gravador.pedidos().at(0).titulo, QString::fromUtf8("Confirmação"));
    EXPECT_EQ(gravador.pedidos().at(0).botoes, BotaoSim | BotaoNao);
    EXPECT_EQ(gravador.pedidos().at(1).valorInicial, "antigo");
    EXPECT_EQ(gravador.pedidos().at(2).titulo, QString::fromUtf8("Atenção"));
    EXPECT_EQ(gravador.pedidos().at(2).tipo, Tipo::Confirmacao);
}

TEST(Dialogos, CancelledInputKeepsTheCallersValue)
{
    GravadorDialogos gravador;
    // The queued text must not reach valor, because the answer is a cancel.
    gravador.responder(Cancelar, QStringLiteral("ignorado"));
    QString valor = QStringLiteral("original");
    EXPECT_FALSE(InputQuery(QStringLiteral("T"), QStringLiteral("R"), valor));
    EXPECT_EQ(valor, "original");
}

TEST(Dialogos, RealBoxBreaksLinesAtBareCarriageReturns)
{
    Dialogos::InstalarManipulador({});  // the real widgets
    QString mostrado;
    // MessageBox blocks until the box closes, so the click is scheduled beforehand and fires
    // inside the box's own event loop.
    QTimer::singleShot(0, [&mostrado] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) {
                mostrado = box->text();
                box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->buttons().first()->click();
            }
        }
    });
    MessageBox(QStringLiteral("Linha 1\rLinha 2\r\nLinha 3"), QStringLiteral("Atenção"), MB_OK);
    // Put back before the check, so that later tests do not run with the real widgets.
    InstalarDialogosProibidos();
    EXPECT_EQ(mostrado, "Linha 1\nLinha 2\nLinha 3");
}

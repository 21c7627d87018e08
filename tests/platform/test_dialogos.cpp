#include "GravadorDialogos.h"

#include <gtest/gtest.h>

using namespace Dialogos;

TEST(Dialogos, RecorderKeepsWhatWasAskedAndAnswersFromItsScript)
{
    GravadorDialogos gravador;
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
    gravador.responder(Cancelar, QStringLiteral("ignorado"));
    QString valor = QStringLiteral("original");
    EXPECT_FALSE(InputQuery(QStringLiteral("T"), QStringLiteral("R"), valor));
    EXPECT_EQ(valor, "original");
}

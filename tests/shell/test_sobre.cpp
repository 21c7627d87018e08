/*
 * Opens the about window on a test database and checks its labels, its link and its Escape key,
 * then the letter case given to document texts; both tests write the settings row before running
 * the code that depends on it.
 */
#include "BancoIniciado.h"
#include "GravadorAreaTrabalho.h"
#include "ImpressaoQt.h"
#include "shell/RotinasPrincipal.h"
#include "shell/USobre.h"
#include "CaminhosTeste.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

TEST(Sobre, ShowsTheVersionAndTheAgencyFromTheSettingsRow)
{
    BancoIniciado banco;
    banco.configurar(QStringLiteral("UPDATE CONFIGURACOES SET CF_RAZAOIMOB = 'Sol Imóveis Ltda', CF_CIDADEIMOB = 'Curitiba', CF_UFIMOB = 'PR'"));
    TFrmSobre sobre(nullptr, &banco.dm);
    EXPECT_EQ(sobre.windowTitle(), QStringLiteral("Sobre"));
    EXPECT_EQ(sobre.Label4->text(), QStringLiteral("Versão " VELQ_VERSAO_PROJETO));
    EXPECT_EQ(sobre.LabelEmpresa->text(), QStringLiteral("Sol Imóveis Ltda"));
    EXPECT_EQ(sobre.LabelCidade->text(), QStringLiteral("Curitiba - PR"));

    GravadorAreaTrabalho desktop;
    // Emitting the signal directly stands in for a mouse click; the recorder has to exist by then
    // to catch the opening.
    emit sobre.Label5->linkActivated(QString());
    EXPECT_EQ(desktop.abertos.size(), 1);
    sobre.show();
    QTest::keyClick(&sobre, Qt::Key_Escape);
    EXPECT_FALSE(sobre.isVisible());
}

TEST(Sobre, DocumentTextsTakeTheAgencysLetterCase)
{
    BancoIniciado banco;
    banco.configurar(QStringLiteral("UPDATE CONFIGURACOES SET CF_DOCUMENTOSCHARCASE = '0'"));
    EXPECT_EQ(AjustarCaixaTexto(banco.dm, QStringLiteral("rua são josé")), QStringLiteral("RUA SÃO JOSÉ"));
    EXPECT_EQ(AjustarCaixaTexto(banco.dm, QStringLiteral("  ")), QString());
}

#include "GravadorAreaTrabalho.h"
#include "ImpressaoQt.h"
#include "shell/RotinasPrincipal.h"

#include <QComboBox>

#include <gtest/gtest.h>

TEST(RotinasPrincipal, CondicaoAgenciaSQLFromTheChosenItem)
{
    QComboBox combo;
    combo.addItems({QStringLiteral("TODAS AS AGÊNCIAS"), QStringLiteral("SEM AGÊNCIA"), QStringLiteral("001 - CENTRO"),
                    QStringLiteral("12 - BAIRRO")});
    const QStringList esperado{QStringLiteral(" <> '-1'"), QStringLiteral(" IS NULL"), QStringLiteral(" = 001"),
                               QStringLiteral(" = 12")};
    for (int i = 0; i < combo.count(); ++i) {
        combo.setCurrentIndex(i);
        EXPECT_EQ(CondicaoAgenciaSQL(combo), esperado[i]) << combo.currentText().toStdString();
    }
    combo.setCurrentIndex(-1);
    EXPECT_THROW(CondicaoAgenciaSQL(combo), std::out_of_range);
}

TEST(RotinasPrincipal, FormatarNossoNumero)
{
    struct Caso { const char *banco, *convenio, *numero, *resultado; };
    const Caso casos[] = {
        {"AILOS", "1234", "567", "00001234000000567"},
        {"AILOS", " 1234 ", " 567 ", "00001234000000567"},
        {"AILOS", "123456789", "1234567890", "1234567891234567890"},
        {"ailos", "1234", " 567 ", " 567 "},
        {"SICREDI", "1234", " 0567 ", " 0567 "},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(FormatarNossoNumero(QString::fromLatin1(c.banco), QString::fromLatin1(c.convenio), QString::fromLatin1(c.numero)),
                  QString::fromLatin1(c.resultado))
            << c.banco << " " << c.numero;
}

TEST(RotinasPrincipal, AjustarCaixaTextoFollowsTheAgencysSetting)
{
    struct Caso { const char *caixa, *texto, *resultado; };
    const Caso casos[] = {
        {"0", "joão da silva", "JOãO DA SILVA"},
        {"1", "JOÃO DA SILVA", "joÃo da silva"},
        {"2", "JOÃO DA SILVA", "João da Silva"},
        {"3", "João da SILVA", "João da SILVA"},
        {"", "João", "João"},
        {"0", "   ", ""},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(AjustarCaixaTexto(QString::fromUtf8(c.texto), QString::fromLatin1(c.caixa)), QString::fromUtf8(c.resultado))
            << c.caixa << " " << c.texto;
}

TEST(RotinasPrincipal, FilesFoldersAndSitesGoToTheDesktop)
{
    {
        GravadorAreaTrabalho desktop;
        AbrirArquivoOuSite(QStringLiteral("https://exemplo.com.br/ajuda"));
        AbrirArquivoOuSite(QStringLiteral("/tmp/relatorio.pdf"));
        EXPECT_TRUE(AbrirPastaExplorer(QStringLiteral("/tmp/Cobranca")));
        ASSERT_EQ(desktop.abertos.size(), 3);
        EXPECT_EQ(desktop.abertos[0], QUrl(QStringLiteral("https://exemplo.com.br/ajuda")));
        EXPECT_EQ(desktop.abertos[1], QUrl::fromLocalFile(QStringLiteral("/tmp/relatorio.pdf")));
        EXPECT_EQ(desktop.abertos[2], QUrl::fromLocalFile(QStringLiteral("/tmp/Cobranca")));
    }
    GravadorAreaTrabalho recusa(false);
    EXPECT_FALSE(AbrirPastaExplorer(QStringLiteral("/tmp/Cobranca")));
}

/*
 * Pins down the receipt rules that are free functions, so it needs neither a database nor a
 * window. Each rule runs over a table or short list of inputs with exact expected text, spaces
 * included. The short instalment form is cut from the text the long form has just returned, so a
 * change in the long wording can break both.
 */
#include "receipts/RecibosLocacoesRegras.h"

#include <gtest/gtest.h>

namespace recibosregras_teste {

TEST(RecibosLocacoesRegras, TheInstalmentTextCountsTheContractsMonths)
{
    const QDate jan24(2024, 1, 10), dez24(2024, 12, 10);
    struct Caso
    {
        QDate inicio, fim;
        int diaBase;
        const char *mes, *texto, *curta;
    } casos[] = {
        {jan24, dez24, 10, "03/24", "P: 03 de 011 | Em 2024", "03/11 "},
        {jan24, dez24, 1, "03/24", "P: 03 de 012 | Em 2024", "03/12 "},
        {jan24, dez24, 10, "12/24", "P: 12 de 011 | Em 2024", "12/11 "},
        {jan24, dez24, 10, "05/25", "P: 01 de 011 | Em 2025", "01/11 "},
        {QDate(2023, 11, 1), dez24, 10, "02/24", "P: 04 de 013 | Em 2024", "04/13 "},
        {jan24, QDate(2024, 9, 1), 10, "03/24", "P: 03 de 08 | Em 2024", "03/08"},
        {QDate(1998, 1, 1), QDate(1999, 12, 1), 10, "03/99", "P: 15 de 023 | Em 2099", "15/23 "},
        // A contract that ends before it starts has no instalments.
        {dez24, jan24, 10, "03/24", "", ""},
        {QDate(), dez24, 10, "03/24", "", ""},
    };
    for (const Caso &c : casos) {
        const QString texto = TextoParcela(c.inicio, c.fim, c.diaBase, QString::fromLatin1(c.mes));
        EXPECT_EQ(texto, QString::fromLatin1(c.texto)) << c.mes << " " << c.inicio.toString().toStdString();
        EXPECT_EQ(ParcelaCurta(texto), QString::fromLatin1(c.curta)) << c.texto;
    }
}

TEST(RecibosLocacoesRegras, TheCountLabelPrintsNoDigitForNone)
{
    // Zero leaves the leading space where the digit would stand.
    EXPECT_EQ(TextoQuantidadeRecibos(0), " recibo");
    EXPECT_EQ(TextoQuantidadeRecibos(1), "1 recibo");
    EXPECT_EQ(TextoQuantidadeRecibos(2), "2 recibos");
    EXPECT_EQ(TextoQuantidadeRecibos(1234), "1.234 recibos");
}

} // namespace recibosregras_teste
using namespace recibosregras_teste;

TEST(RecibosLocacoesRegras, OnlyAScreenWiderThan1280AndHigherThan1024TakesTheLargeLayout)
{
    // Both sides must exceed the limit: 1920x1024 is still small because its height only equals
    // 1024.
    const std::pair<QSize, bool> casos[] = {{{1280, 1024}, true}, {{1366, 768}, true}, {{1920, 1024}, true},
                                            {{1281, 1025}, false}, {{1920, 1080}, false}};
    for (const auto &[tela, pequena] : casos)
        EXPECT_EQ(TelaPequena(tela), pequena) << tela.width() << "x" << tela.height();
}

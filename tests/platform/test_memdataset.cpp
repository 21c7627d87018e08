/*
 * Tests a data set that lives in memory and keeps its rows in an XML file. Opening reads the file
 * or, if there is none, starts empty from the declared fields; closing writes it back only when
 * something changed or the file is missing. Each round trip is closed before the file is read
 * again, because posting alone is not what the tests count on for saving. A second data set
 * without declared fields shows that the file carries its own field definitions.
 */
#include "ArquivoTeste.h"
#include "ImpressaoQt.h"
#include "platform/data/MemDataSet.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ds;

namespace memdataset_teste {

// Declares the fields without opening anything, so the caller decides when the file is first read
// or created.
void definirSelecao(MemDataSet &ds, const QString &arquivo)
{
    ds.addFieldDef(QStringLiteral("CODIGO"), FieldType::Integer, 0, true);
    ds.addFieldDef(QStringLiteral("DESCRICAO"), FieldType::String, 51);
    ds.setFileName(arquivo);
}

} // namespace memdataset_teste
using namespace memdataset_teste;

TEST(MemDataSet, SelectionFileIsCreatedWhenMissingAndKeepsAccentsAcrossRuns)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("SelecaoClientes.xml"));
    // The text is longer than the field's 51 characters and mixes accents, a quote, an ampersand
    // and a dash, so cutting, escaping and encoding are tested at once.
    const QString descricao = QString::fromUtf8("José D'Ávila & \"Filhos\" — uma descrição maior que cinquenta e um caracteres");
    {
        MemDataSet selecao;
        definirSelecao(selecao, arquivo);
        selecao.open();
        EXPECT_TRUE(selecao.isEmpty());
        selecao.close();
        EXPECT_TRUE(QFile::exists(arquivo)) << "a missing file is written on close";
        selecao.open();
        selecao.append();
        selecao.field(QStringLiteral("CODIGO")).setValue(12);
        selecao.field(QStringLiteral("DESCRICAO")).setValue(descricao);
        selecao.post();
        selecao.append();
        selecao.field(QStringLiteral("CODIGO")).setValue(3);
        selecao.post();
        selecao.close();
    }
    // The apostrophe may be written plainly or as an escape, so both spellings pass; what matters
    // is that the accents take one byte each.
    const QByteArray gravado = LerArquivo(arquivo);
    EXPECT_TRUE(gravado.contains("Jos\xE9 D&apos;\xC1vila") || gravado.contains("Jos\xE9 D'\xC1vila")) << "Windows-1252 bytes";

    MemDataSet lido;  // no declared fields: they come from the file
    lido.setFileName(arquivo);
    lido.open();
    ASSERT_EQ(lido.recordCount(), 2);
    EXPECT_EQ(lido.field(QStringLiteral("CODIGO")).asInteger(), 12) << "rows in insertion order";
    EXPECT_EQ(lido.field(QStringLiteral("DESCRICAO")).asString(), descricao.left(51)) << "cut to its size";
    EXPECT_EQ(lido.field(QStringLiteral("DESCRICAO")).size(), 51);
    EXPECT_TRUE(lido.field(QStringLiteral("CODIGO")).required());
    lido.next();
    // DESCRICAO was never set in the second row, and that has to come back as null.
    EXPECT_TRUE(lido.field(QStringLiteral("DESCRICAO")).isNull());
}

TEST(MemDataSet, AnUnchangedFileIsNotRewrittenAndADamagedOneIsRefused)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("Apropriados.xml"));
    MemDataSet tabela;
    definirSelecao(tabela, arquivo);
    tabela.open();
    tabela.append();
    tabela.field(QStringLiteral("CODIGO")).setValue(1);
    tabela.post();
    tabela.close();
    const QByteArray antes = LerArquivo(arquivo);
    // The extra line break marks the file. Loading ignores it, and any rewrite would remove it, so
    // finding it later proves that nothing was written.
    GravarArquivo(arquivo, antes + "\n");
    tabela.open();
    // Sorting changes only the order in which rows are seen and must not count as a change to
    // save.
    tabela.setIndexFieldNames(QStringLiteral("CODIGO"));
    tabela.close();
    EXPECT_EQ(LerArquivo(arquivo), antes + "\n") << "nothing changed, nothing written";

    tabela.open();
    // Closing and opening again is what tells an emptied file from a set that was emptied in
    // memory only.
    tabela.emptyDataSet();
    EXPECT_TRUE(tabela.isEmpty());
    tabela.close();
    tabela.open();
    EXPECT_TRUE(tabela.isEmpty()) << "emptying is a change that is saved";
    tabela.close();

    // A file cut off in its header must raise, not pass for an empty table, or the next close
    // could write over it.
    GravarArquivo(arquivo, "<DATAPACKET Version=\"2.0\"><METADATA>");
    EXPECT_THROW(tabela.open(), ErroPacoteXml);
    // After the failed open the set stays closed, so the same object can be opened again below
    // once the file is gone.
    EXPECT_FALSE(tabela.isActive());
    QFile::remove(arquivo);
    tabela.open();  // recreated from the stored definitions
    EXPECT_EQ(tabela.fieldCount(), 2);
}

TEST(MemDataSet, MoneyDatesAndDecimalsRoundTripThroughTheFile)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("Apropriados.xml"));
    MemDataSet titulos;
    titulos.addFieldDef(QStringLiteral("RM_CONTA"), FieldType::Integer);
    titulos.addFieldDef(QStringLiteral("RM_SACADONOME"), FieldType::String, 51);
    titulos.addFieldDef(QStringLiteral("RM_DOCUMENTOVALOR"), FieldType::Currency);
    titulos.addFieldDef(QStringLiteral("RM_DATAVENCIMENTO"), FieldType::Date);
    // This definition is appended directly because it also carries a precision of 18 and a scale
    // of 15, which the addFieldDef calls here do not pass.
    titulos.fieldDefs().append(FieldDef{QStringLiteral("DRL_TAXAADMVALOR"), FieldType::Decimal, 0, 18, 15});
    titulos.setFileName(arquivo);
    titulos.open();
    titulos.append();
    titulos.field(QStringLiteral("RM_CONTA")).setValue(1);
    titulos.field(QStringLiteral("RM_SACADONOME")).setValue(QString::fromUtf8("Conceição Ávila"));
    // These three values are entered as a user would type them, with decimal comma and day first,
    // so the conversion from text is part of the round trip.
    titulos.field(QStringLiteral("RM_DOCUMENTOVALOR")).setText(QStringLiteral("1.234,56"));
    titulos.field(QStringLiteral("RM_DATAVENCIMENTO")).setText(QStringLiteral("10/01/2025"));
    titulos.field(QStringLiteral("DRL_TAXAADMVALOR")).setText(QStringLiteral("0,123456789012345"));
    titulos.post();
    titulos.close();

    MemDataSet lido;
    lido.setFileName(arquivo);
    lido.open();
    EXPECT_EQ(lido.field(QStringLiteral("RM_SACADONOME")).asString(), QString::fromUtf8("Conceição Ávila"));
    EXPECT_EQ(lido.field(QStringLiteral("RM_DOCUMENTOVALOR")).asCurrency(), Currency::fromCents(123456));
    EXPECT_EQ(lido.field(QStringLiteral("RM_DATAVENCIMENTO")).asDate(), QDate(2025, 1, 10));
    EXPECT_EQ(lido.field(QStringLiteral("RM_DATAVENCIMENTO")).asString(), QStringLiteral("10/01/2025"));
    // The scale must survive in the file, since the reading set declares no fields of its own.
    EXPECT_EQ(lido.field(QStringLiteral("DRL_TAXAADMVALOR")).scale(), 15);
    EXPECT_EQ(lido.field(QStringLiteral("DRL_TAXAADMVALOR")).asDecimal(), "0.123456789012345") << "fifteen decimals, exact";
}

// A date cell's text: two-digit day and month, a four-digit year, and a year
// outside 0–9999 written whole.
TEST(MemDataSet, DatesShowDayMonthAndYear)
{
    QTemporaryDir pasta;
    MemDataSet datas;
    datas.addFieldDef(QStringLiteral("DIA"), FieldType::Date);
    datas.setFileName(pasta.filePath(QStringLiteral("Datas.xml")));
    datas.open();
    const std::pair<QDate, const char *> casos[] = {
        {QDate(2025, 1, 10), "10/01/2025"},
        {QDate(1999, 12, 31), "31/12/1999"},
        {QDate(800, 3, 5), "05/03/0800"},
        {QDate(12345, 6, 7), "07/06/12345"},
    };
    for (const auto &[data, texto] : casos) {
        datas.append();
        datas.field(QStringLiteral("DIA")).setValue(data);
        datas.post();
        // No display format is set, so the plain text and the displayed text of the date must
        // agree.
        EXPECT_EQ(datas.field(QStringLiteral("DIA")).asString(), QString::fromLatin1(texto)) << texto;
        EXPECT_EQ(datas.field(QStringLiteral("DIA")).displayText(), QString::fromLatin1(texto)) << texto;
    }
}

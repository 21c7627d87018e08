/*
 * Checks the XML packet format in which rows are stored, by writing packets, comparing the bytes
 * and reading them back. The helpers build small packets and compare two of them field by field
 * and cell by cell. Output is in Windows-1252 with character references for what that code page
 * lacks, and a null is written by leaving its attribute out. The reader also accepts files with a
 * change log and gives the merged rows, while damaged files raise an error instead of giving part
 * of the data.
 */
#include "ArquivoTeste.h"
#include "ImpressaoQt.h"
#include "platform/core/Currency.h"
#include "platform/data/PacoteXml.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ds;

namespace pacotexml_teste {

// The accents in this source are UTF-8, whatever encoding the packet file uses.
QString u8(const char *texto)
{
    return QString::fromUtf8(texto);
}

// The parse result is used without a check, so the argument must be a valid amount with a decimal
// point, such as "1234.56".
QVariant dinheiro(const char *valor)
{
    return QVariant::fromValue(*Currency::parseSql(QString::fromLatin1(valor)));
}

// Each line must have one value per field, in the order of campos; a value is matched to its field
// by position alone.
Pacote selecao(const QList<std::pair<int, QString>> &linhas)
{
    Pacote p;
    p.campos = {{QStringLiteral("CODIGO"), FieldType::Integer, 0, true}, {QStringLiteral("DESCRICAO"), FieldType::String, 51, false}};
    for (const auto &[codigo, descricao] : linhas)
        p.linhas.append({codigo, descricao});
    return p;
}

// Sizes are asserted before the loops, because the indexing would otherwise run past the shorter
// list. A failed ASSERT leaves only this function, so the calling test goes on.
void esperarIguais(const Pacote &lido, const Pacote &esperado)
{
    ASSERT_EQ(lido.campos.size(), esperado.campos.size());
    for (qsizetype i = 0; i < esperado.campos.size(); ++i) {
        const CampoPacote &a = lido.campos.at(i);
        const CampoPacote &b = esperado.campos.at(i);
        EXPECT_EQ(a.nome, b.nome);
        EXPECT_EQ(a.tipo, b.tipo) << b.nome.toStdString();
        EXPECT_EQ(a.tamanho, b.tamanho) << b.nome.toStdString();
        EXPECT_EQ(a.obrigatorio, b.obrigatorio) << b.nome.toStdString();
    }
    ASSERT_EQ(lido.linhas.size(), esperado.linhas.size());
    for (qsizetype l = 0; l < esperado.linhas.size(); ++l)
        for (qsizetype c = 0; c < esperado.campos.size(); ++c)
            EXPECT_EQ(lido.linhas.at(l).at(c), esperado.linhas.at(l).at(c))
                << "linha " << l << " campo " << esperado.campos.at(c).nome.toStdString() << ": "
                << lido.linhas.at(l).at(c).toString().toStdString();
}

} // namespace pacotexml_teste
using namespace pacotexml_teste;

TEST(PacoteXml, SelectionFileIsWrittenInWindows1252AndReadBack)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("SelecaoClientes.xml"));
    const Pacote pacote = selecao({
        {12, u8("José D'Ávila & Filhos")},
        {7, u8("\"Imobiliária\" <Centro> – 2º andar")},
        {31, u8("Vila São João ≠ Jardim")},  // "≠" has no Windows-1252 byte
        {40, QStringLiteral("")},
    });
    GravarPacoteXml(caminho, pacote);

    // The header names no encoding although the bytes are Windows-1252. "º" and the dash have a
    // byte there (0xBA and 0x96), while "≠" becomes &#8800;. The empty text in the last row has no
    // attribute at all.
    const QByteArray esperado =
        "<?xml version=\"1.0\" standalone=\"yes\"?>"
        "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
        "<FIELD attrname=\"CODIGO\" fieldtype=\"i4\" required=\"true\"/>"
        "<FIELD attrname=\"DESCRICAO\" fieldtype=\"string\" WIDTH=\"51\"/>"
        "</FIELDS><PARAMS/></METADATA><ROWDATA>"
        "<ROW CODIGO=\"12\" DESCRICAO=\"Jos\xE9 D'\xC1vila &amp; Filhos\"/>"
        "<ROW CODIGO=\"7\" DESCRICAO=\"&quot;Imobili\xE1ria&quot; &lt;Centro&gt; \x96 2\xBA andar\"/>"
        "<ROW CODIGO=\"31\" DESCRICAO=\"Vila S\xE3o Jo\xE3o &#8800; Jardim\"/>"
        "<ROW CODIGO=\"40\"/>"
        "</ROWDATA></DATAPACKET>";
    // Trimming allows a line break after the packet; everything else must match byte for byte.
    EXPECT_EQ(LerArquivo(caminho).trimmed(), esperado);

    // An empty text comes back as the null it stands for.
    Pacote esperadoLido = pacote;
    // Null and empty text look the same in the file, so the expected packet is changed to null
    // before comparing.
    esperadoLido.linhas[3][1] = QVariant();
    esperarIguais(LerPacoteXml(caminho), esperadoLido);
}

// Rows whose texts hold tabs or line breaks, and a packet without rows, come
// out as the XML writer gives them: the breaks as character references, the
// row data as an empty element.
TEST(PacoteXml, BreaksInTextsAndPacketsWithoutRowsAreWrittenAsTheWriterDoes)
{
    // The expected piece is only part of the file, since the header is already checked in full
    // above.
    const struct
    {
        Pacote pacote;
        const char *linhas;
    } casos[] = {
        {selecao({{1, QStringLiteral("A&B")}, {2, QStringLiteral("Rua 1\tCasa\r\nFundos")}}),
         "<ROWDATA><ROW CODIGO=\"1\" DESCRICAO=\"A&amp;B\"/><ROW CODIGO=\"2\" DESCRICAO=\"Rua 1&#9;Casa&#13;&#10;Fundos\"/></ROWDATA>"},
        {selecao({}), "<PARAMS/></METADATA><ROWDATA/></DATAPACKET>"},
    };
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("Apropriados.xml"));
    for (const auto &c : casos) {
        GravarPacoteXml(caminho, c.pacote);
        const QByteArray bytes = LerArquivo(caminho);
        EXPECT_TRUE(bytes.contains(c.linhas)) << bytes.toStdString();
        // Reading back matters here: an XML parser turns a raw tab or line break in an attribute
        // into a space, so only the character references keep them.
        esperarIguais(LerPacoteXml(caminho), c.pacote);
    }
}

// One field of each type a packet can hold here goes through the file, with a second row that is
// mostly null.
TEST(PacoteXml, SettledTitlesKeepMoneyDatesAndAccentsExactly)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("Apropriados.xml"));
    Pacote pacote;
    // The third value is the size, except for the decimal field, where it is the number of
    // decimals: 15 is written as DECIMALS="15" with a WIDTH of 18.
    pacote.campos = {
        {QStringLiteral("RM_CONTA"), FieldType::Integer, 0, false},
        {QStringLiteral("RM_SACADONOME"), FieldType::String, 51, false},
        {QStringLiteral("RM_DOCUMENTOVALOR"), FieldType::Currency, 0, false},
        {QStringLiteral("RM_DOCUMENTODATA"), FieldType::Date, 0, false},
        {QStringLiteral("RM_DATAPGTO"), FieldType::Date, 0, false},
        {QStringLiteral("RM_VALORPAGO"), FieldType::Currency, 0, false},
        {QStringLiteral("DRL_TAXAADMVALOR"), FieldType::Decimal, 15, false},
        {QStringLiteral("DATA_ALTERACAO"), FieldType::DateTime, 0, false},
        {QStringLiteral("DRL_PROPORCIONAL"), FieldType::Boolean, 0, false},
        {QStringLiteral("VALOR"), FieldType::Float, 0, false},
        {QStringLiteral("CHAVE"), FieldType::LargeInt, 0, false},
    };
    // The values sit at awkward edges: 0.1 + 0.2 needs 17 significant digits to come back equal,
    // 9000000000 does not fit in 32 bits, and "ı" and "ş" have no Windows-1252 byte. Decimals are
    // held as text, so no digit is lost in a double.
    pacote.linhas = {
        {3, u8("Conceição Araújo Müller"), dinheiro("98765432109.99"), QDate(2024, 3, 5), QDate(2024, 3, 8), dinheiro("1234.56"),
         QStringLiteral("0.123456789012345"), QDateTime(QDate(2024, 3, 8), QTime(14, 5, 9, 120)), true, 0.1 + 0.2,
         qlonglong(9000000000)},
        {3, u8("Ênio Çalışkan"), dinheiro("-0.5"), QDate(1999, 12, 31), QVariant(), QVariant(), QVariant(), QVariant(), false, -1.5e-7,
         QVariant()},
    };
    GravarPacoteXml(caminho, pacote);

    const QByteArray bytes = LerArquivo(caminho);
    // Dates are written as yyyymmdd, and milliseconds follow the seconds without a separator, so
    // 14:05:09 and 120 ms give "14:05:09120". The last piece shows the nulls left out:
    // RM_DOCUMENTODATA is followed directly by DRL_PROPORCIONAL.
    for (const char *trecho : {"<FIELD attrname=\"RM_DOCUMENTOVALOR\" fieldtype=\"r8\" SUBTYPE=\"Money\"/>",
                               "<FIELD attrname=\"RM_DOCUMENTODATA\" fieldtype=\"date\"/>",
                               "<FIELD attrname=\"DRL_TAXAADMVALOR\" fieldtype=\"fixed\" DECIMALS=\"15\" WIDTH=\"18\"/>",
                               "<FIELD attrname=\"DATA_ALTERACAO\" fieldtype=\"dateTime\"/>",
                               "<FIELD attrname=\"DRL_PROPORCIONAL\" fieldtype=\"boolean\"/>",
                               "RM_SACADONOME=\"Concei\xE7\xE3o Ara\xFAjo M\xFCller\"", "RM_DOCUMENTOVALOR=\"98765432109.99\"",
                               "RM_DOCUMENTODATA=\"20240305\"", "DATA_ALTERACAO=\"20240308T14:05:09120\"", "DRL_PROPORCIONAL=\"TRUE\"",
                               "RM_DOCUMENTOVALOR=\"-0.5\" RM_DOCUMENTODATA=\"19991231\" DRL_PROPORCIONAL=\"FALSE\""})
        EXPECT_TRUE(bytes.contains(trecho)) << trecho << "\n" << bytes.toStdString();

    esperarIguais(LerPacoteXml(caminho), pacote);
}

TEST(PacoteXml, FileSavedWithItsChangeLogReadsAsTheMergedRows)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("SelecaoImoveis.xml"));
    // As another program writes it: no encoding named, Windows-1252 bytes,
    // &apos; escapes, line breaks, and the change log kept.
    GravarArquivo(caminho,
           "<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
           "<FIELD attrname=\"CODIGO\" fieldtype=\"i4\" required=\"true\"/><FIELD attrname=\"DESCRICAO\" fieldtype=\"string\" WIDTH=\"51\"/>"
           "</FIELDS><PARAMS CHANGE_LOG=\"3 0 2 4 0 4 5 2 8\"/></METADATA><ROWDATA>\r\n"
           "<ROW CODIGO=\"1\" DESCRICAO=\"Rua S\xE3o Bento, 10\"/>\r\n"
           "<ROW RowState=\"1\" CODIGO=\"2\" DESCRICAO=\"Av. Paulista\"/>\r\n"
           "<ROW RowState=\"2\" CODIGO=\"3\" DESCRICAO=\"Rua Augusta\"/>\r\n"
           "<ROW RowState=\"4\" CODIGO=\"4\" DESCRICAO=\"Travessa D&apos;\xC1vila\"/>\r\n"
           "<ROW RowState=\"8\" CODIGO=\"2\" DESCRICAO=\"Av. Paulista, 900 \x80\"/>\r\n"
           "</ROWDATA></DATAPACKET>\r\n");

    // The change log holds triples of row, earlier row and state. "3 0 2" deletes row 3, "4 0 4"
    // inserts row 4, and "5 2 8" makes row 5 the new version of row 2. So Rua Augusta disappears,
    // and the changed address takes the place of the old one instead of coming last. Byte 0x80 is
    // the euro sign.
    esperarIguais(LerPacoteXml(caminho), selecao({
        {1, u8("Rua São Bento, 10")},
        {2, u8("Av. Paulista, 900 €")},
        {4, u8("Travessa D'Ávila")},
    }));
}

// A failure must raise, whether reading or writing, so that a caller never takes a broken file for
// an empty one.
TEST(PacoteXml, MissingDamagedOrUnwritableFilesRaise)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("Apropriados.xml"));
    EXPECT_THROW(LerPacoteXml(caminho), ErroPacoteXml);

    const QByteArray inteiro =
        "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
        "<FIELD attrname=\"CODIGO\" fieldtype=\"i4\" required=\"true\"/></FIELDS><PARAMS/></METADATA>"
        "<ROWDATA><ROW CODIGO=\"1\"/><ROW CODIGO=\"2\"/></ROWDATA></DATAPACKET>";
    // Each entry spoils one thing in a good packet. Replacing DATAPACKET changes the opening and
    // closing tags alike, so that XML stays well formed and only the root name is wrong. The last
    // two lack the field definitions and have an element after the root.
    const QList<QByteArray> danificados = {
        "",
        inteiro.left(inteiro.size() / 2),                                      // cut while being written
        inteiro.left(inteiro.indexOf("</ROWDATA>")),                            // rows never closed
        QByteArray(inteiro).replace("CODIGO=\"2\"", "CODIGO=\"dois\""),         // value of the wrong type
        QByteArray(inteiro).replace("fieldtype=\"i4\"", "fieldtype=\"xyz\""),   // unknown type
        QByteArray(inteiro).replace("DATAPACKET", "PACOTE"),
        "<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\"><ROWDATA/></DATAPACKET>",
        QByteArray(inteiro) + "<ROW/>",
    };
    for (const QByteArray &bytes : danificados) {
        GravarArquivo(caminho, bytes);
        EXPECT_THROW(LerPacoteXml(caminho), ErroPacoteXml) << bytes.toStdString();
    }
    GravarArquivo(caminho, inteiro);
    // The unspoiled packet reads well, so the refusals above come from the damage. It also stays
    // on disk as the old file for the next checks.
    EXPECT_EQ(LerPacoteXml(caminho).linhas.size(), 2);

    // The folder does not exist, and writing does not create it.
    EXPECT_THROW(GravarPacoteXml(pasta.filePath(QStringLiteral("nao/existe/Apropriados.xml")), selecao({{1, "A"}})), ErroPacoteXml);
    // A control character cannot be kept in XML: refused, and the old file stays.
    EXPECT_THROW(GravarPacoteXml(caminho, selecao({{1, QStringLiteral("A\x01")}})), ErroPacoteXml);
    // The old bytes are still complete, so a refused write must not have truncated the file first.
    EXPECT_EQ(LerArquivo(caminho), inteiro);
    Pacote comMemo;
    comMemo.campos = {{QStringLiteral("TEXTO"), FieldType::Memo, 0, false}};
    // A memo field is refused by its type alone; the packet has no rows.
    EXPECT_THROW(GravarPacoteXml(caminho, comMemo), ErroPacoteXml);
}

/*
 * Exports a small customer table to an .xlsx file and checks the result from outside, by unzipping
 * it and parsing its XML. lerPlanilha gathers the parts through parte, textosCompartilhados and
 * formatosDosEstilos and resolves the shared text indexes, so the tests compare final cell values,
 * styles and widths. tabelaClientes supplies the common rows, with nulls, markup characters and a
 * blob. Reading back needs the unzip program; the last test also intercepts the opening of the
 * finished file.
 */
#include "ImpressaoQt.h"
#include "common/library/ExportacaoExcel.h"
#include "platform/core/Currency.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include "ReceptorUrl.h"

#include <stdexcept>

namespace exportacaoexcel_teste {

using ds::FieldType;

// The spreadsheet as a reader sees it: the file is unzipped and its XML parts
// read back, nothing taken from the writer.
struct Celula
{
    QString tipo;   // "s" shared text, "b" boolean, empty for a number
    QString valor;  // the text itself for shared texts
    int estilo = 0;
};

// A cell's estilo is an index into formatosNumericos. A cell absent from the sheet has no key in
// celulas, which is how the tests tell an empty cell from one holding empty text.
struct PlanilhaLida
{
    QMap<QString, Celula> celulas;  // "A1" → cell
    QMap<int, double> larguras;     // 1-based column → width
    QStringList formatosNumericos;  // the number format of each cell style
    QString titulo;
};

// With -p unzip writes the named entry to standard output, so nothing is extracted to disk. A
// program that can't start, a wait beyond 30 seconds or a nonzero exit code gives an empty array,
// which the XML readers then turn into empty results.
QByteArray parte(const QString &arquivo, const QString &nome)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), arquivo, nome});
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0)
        return {};
    return unzip.readAllStandardOutput();
}

QStringList textosCompartilhados(const QByteArray &xml)
{
    QStringList textos;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        // An si entry opens one text and each t inside it is appended, because rich text splits
        // one string into several runs. The list must keep the si order, since cells refer to
        // texts by index.
        if (r.isStartElement() && r.name() == u"si")
            textos << QString();
        else if (r.isStartElement() && r.name() == u"t")
            textos.last() += r.readElementText();
    }
    return textos;
}

QStringList formatosDosEstilos(const QByteArray &xml)
{
    // Formats 0 and 14 are built into the spreadsheet format and need no numFmt element, so they
    // are seeded here; custom ones are added as they are read.
    QMap<int, QString> formatos = {{0, QStringLiteral("General")}, {14, QStringLiteral("m/d/yyyy")}};
    QStringList porEstilo;
    // Only xf elements inside cellXfs define cell styles; cellStyleXfs holds xf elements too and
    // would shift the indexes. The flag is set by the start tag and cleared by the end tag, which
    // bears the same name.
    bool emCellXfs = false;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == u"numFmt")
            formatos[r.attributes().value(QLatin1StringView("numFmtId")).toInt()] = r.attributes().value(QLatin1StringView("formatCode")).toString();
        else if (r.name() == u"cellXfs")
            emCellXfs = r.isStartElement();
        else if (emCellXfs && r.isStartElement() && r.name() == u"xf")
            porEstilo << formatos.value(r.attributes().value(QLatin1StringView("numFmtId")).toInt());
    }
    return porEstilo;
}

PlanilhaLida lerPlanilha(const QString &arquivo)
{
    PlanilhaLida lida;
    const QStringList compartilhados = textosCompartilhados(parte(arquivo, "xl/sharedStrings.xml"));
    lida.formatosNumericos = formatosDosEstilos(parte(arquivo, "xl/styles.xml"));
    QXmlStreamReader r(parte(arquivo, "xl/worksheets/sheet1.xml"));
    QString ref;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        const auto a = r.attributes();
        if (r.name() == u"col") {
            // One col element can cover a run of columns, so its width is copied to each column
            // from min to max.
            for (int c = a.value(QLatin1StringView("min")).toInt(); c <= a.value(QLatin1StringView("max")).toInt(); ++c)
                lida.larguras[c] = a.value(QLatin1StringView("width")).toDouble();
        } else if (r.name() == u"c") {
            // The v element carries no address of its own, so the reference of the enclosing c is
            // kept until its value arrives.
            ref = a.value(QLatin1StringView("r")).toString();
            lida.celulas[ref] = Celula{a.value(QLatin1StringView("t")).toString(), QString(), a.value(QLatin1StringView("s")).toInt()};
        } else if (r.name() == u"v") {
            Celula &c = lida.celulas[ref];
            c.valor = r.readElementText();
            if (c.tipo == u"s")
                c.valor = compartilhados.value(c.valor.toInt());
        }
    }
    QXmlStreamReader core(parte(arquivo, "docProps/core.xml"));
    while (!core.atEnd())
        if (core.readNext() == QXmlStreamReader::StartElement && core.name() == u"title")
            lida.titulo = core.readElementText();
    return lida;
}

TabelaExportacao tabelaClientes()
{
    TabelaExportacao t;
    t.colunas = {{QStringLiteral("Código"), FieldType::Integer},   {QStringLiteral("Nome"), FieldType::String},
                 {QStringLiteral("Aluguel"), FieldType::Currency}, {QStringLiteral("Início"), FieldType::Date},
                 {QStringLiteral("Ativo"), FieldType::Boolean},    {QStringLiteral("Alterado em"), FieldType::DateTime},
                 {QStringLiteral("Foto"), FieldType::Blob}};
    // The rows cover the awkward inputs: markup characters and quotes, an amount given once as a
    // Currency and once as the text 0.1, null values and a blob.
    t.linhas << QVector<QVariant>{1, QStringLiteral("Ana & Cia <Ltda> \"Centro\""),
                                  QVariant::fromValue(*Currency::parseBr("1.234,56")), QDate(2024, 3, 5), true,
                                  QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15)), QByteArray("\x89PNG")};
    t.linhas << QVector<QVariant>{2, QStringLiteral("José da Conceição Imobiliária Ltda"), QStringLiteral("0.1"),
                                  QVariant(), false, QVariant(), QVariant()};
    return t;
}

} // namespace exportacaoexcel_teste
using namespace exportacaoexcel_teste;

TEST(ExportacaoExcel, LabelsInRowOneAndTypedRowsBelow)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath("clientes.xlsx");
    GravaPlanilhaExcel(arquivo, QStringLiteral("Sistema Velq - Clientes"), tabelaClientes());
    const PlanilhaLida p = lerPlanilha(arquivo);
    ASSERT_FALSE(p.celulas.isEmpty()) << "the sheet could not be read back";

    const char *rotulos[] = {"Código", "Nome", "Aluguel", "Início", "Ativo", "Alterado em", "Foto"};
    for (int c = 0; c < 7; ++c) {
        const QString ref = QChar(u'A' + c) + QStringLiteral("1");
        EXPECT_EQ(p.celulas.value(ref).tipo, "s") << ref.toStdString();
        EXPECT_EQ(p.celulas.value(ref).valor, QString::fromUtf8(rotulos[c])) << ref.toStdString();
    }

    struct Caso { const char *ref; const char *tipo; const char *valor; const char *formato; };
    // Dates are stored as days since 1899-12-30, so 5 March 2024 is 45356, and the format alone
    // makes it show as a date. The text 0.1 still becomes a number because its column is Currency.
    const Caso casos[] = {
        {"A2", "", "1", "General"},
        {"B2", "s", "Ana & Cia <Ltda> \"Centro\"", "General"},
        {"C2", "", "1234.56", "#,##0.00"},
        {"D2", "", "45356", "dd/mm/yyyy"},
        {"E2", "b", "1", "General"},
        {"A3", "", "2", "General"},
        {"B3", "s", "José da Conceição Imobiliária Ltda", "General"},
        {"C3", "", "0.1", "#,##0.00"},
        {"E3", "b", "0", "General"},
    };
    for (const Caso &c : casos) {
        ASSERT_TRUE(p.celulas.contains(c.ref)) << c.ref;
        const Celula &cel = p.celulas.value(c.ref);
        EXPECT_EQ(cel.tipo, c.tipo) << c.ref;
        EXPECT_EQ(cel.valor, QString::fromUtf8(c.valor)) << c.ref;
        EXPECT_EQ(p.formatosNumericos.value(cel.estilo), c.formato) << c.ref;
    }
    const Celula &alterado = p.celulas.value("F2");
    // The time is the fraction of a day: 14:30:15 is 52215 seconds, and 52215 / 86400 gives
    // .60434027778. The tolerance is far below one second, which is about 1.16e-5.
    EXPECT_NEAR(alterado.valor.toDouble(), 45356.60434027778, 1e-9);
    EXPECT_EQ(p.formatosNumericos.value(alterado.estilo), "dd/mm/yyyy hh:mm:ss");

    for (const char *vazia : {"D3", "F3", "G2", "G3", "A4"})
        EXPECT_FALSE(p.celulas.contains(vazia)) << vazia << " (null values and blobs leave the cell empty)";

    EXPECT_EQ(p.titulo, "Sistema Velq - Clientes");
}

TEST(ExportacaoExcel, ColumnsAreAsWideAsTheirLongestText)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath("larguras.xlsx");
    TabelaExportacao t = tabelaClientes();
    // 400 characters exceed the 255 a column width may have, so column 2 reaches the cap while the
    // others keep their own size.
    t.linhas << QVector<QVariant>{3, QString(400, u'x'), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()};
    GravaPlanilhaExcel(arquivo, "Larguras", t);
    const PlanilhaLida p = lerPlanilha(arquivo);

    ASSERT_EQ(p.larguras.size(), 7);
    EXPECT_GE(p.larguras.value(1), QStringLiteral("Código").size());
    EXPECT_LT(p.larguras.value(1), 12) << "a short column stays short";
    EXPECT_NEAR(p.larguras.value(2), 255, 1) << "capped at the widest column the spreadsheet allows";
    EXPECT_GE(p.larguras.value(3), QStringLiteral("1.234,56").size());
    EXPECT_GE(p.larguras.value(6), QStringLiteral("05/03/2024 14:30:15").size());
    EXPECT_GE(p.larguras.value(7), QStringLiteral("Foto").size());
}

TEST(ExportacaoExcel, AnEmptyTableStillGivesItsLabels)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath("vazia.xlsx");
    TabelaExportacao t;
    t.colunas = {{QStringLiteral("Nome"), FieldType::String}};
    GravaPlanilhaExcel(arquivo, "Vazia", t);
    const PlanilhaLida p = lerPlanilha(arquivo);
    EXPECT_EQ(p.celulas.keys(), QStringList{"A1"});
    EXPECT_EQ(p.celulas.value("A1").valor, "Nome");
}

TEST(ExportacaoExcel, FailuresReachTheCaller)
{
    QTemporaryDir dir;
    // QTemporaryDir creates only its own folder, so falta/pasta is missing and the write must
    // throw without leaving a file behind.
    const QString arquivo = dir.filePath("falta/pasta/x.xlsx");
    EXPECT_THROW(GravaPlanilhaExcel(arquivo, "x", tabelaClientes()), std::runtime_error);
    EXPECT_FALSE(QFileInfo::exists(arquivo));
}

TEST(ExportacaoExcel, ExportaExcelWritesANewFileNamedAfterTheTitleAndOpensIt)
{
    ReceptorUrl receptor;
    // Takes file URLs away from the desktop, so no spreadsheet program starts; the handler is
    // unset once the export returns, so later openings are not caught here.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &receptor, "abrir");
    const QString arquivo = ExportaExcel(QStringLiteral("Sistema Velq - Cadastro de Locações"), tabelaClientes());
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

    EXPECT_EQ(receptor.abertas, QList<QUrl>{QUrl::fromLocalFile(arquivo)});
    EXPECT_TRUE(QFileInfo(arquivo).fileName().startsWith(QStringLiteral("Sistema Velq - Cadastro de Locações ")))
        << arquivo.toStdString();
    EXPECT_TRUE(arquivo.endsWith(".xlsx"));
    EXPECT_EQ(lerPlanilha(arquivo).celulas.value("B1").valor, "Nome");
    // The caller gives no folder and the file is not in a QTemporaryDir of this test, so it must
    // be removed by hand.
    QFile::remove(arquivo);
}


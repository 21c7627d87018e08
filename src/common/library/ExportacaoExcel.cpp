/*
 * Turns a table of typed columns and rows into an .xlsx workbook through libxlsxwriter and can
 * hand the result to the desktop. ExportaExcel builds a time-stamped path and calls
 * GravaPlanilhaExcel, which goes column by column: each value is written by its column type and
 * measured for the column width. Library errors are gathered instead of stopping the work, so that
 * the workbook is closed on the way out, and the first one becomes an exception after the
 * unfinished file is removed.
 */
#include "common/library/ExportacaoExcel.h"

#include "common/library/FuncoesTexto.h"
#include "common/library/Utilitarios.h"
#include "platform/core/Currency.h"
#include "platform/core/Relogio.h"
#include "platform/report/FonteDados.h"

#include <QDate>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTime>
#include <QUrl>

#include <xlsxwriter.h>

#include <algorithm>
#include <stdexcept>

namespace {

using ds::FieldType;

// The xlsx format allows at most 32767 characters in a cell, and the library refuses a longer
// string.
constexpr int limiteTextoCelula = 32767;
// The widest column a spreadsheet accepts, in characters.
constexpr double larguraMaxima = 255;

// The pointers belong to the workbook that made them and die with it in workbook_close, so one set
// serves one workbook.
struct Formatos
{
    lxw_format *dinheiro;
    lxw_format *data;
    lxw_format *hora;
    lxw_format *dataHora;
};

// The text the cell shows, for fitting the column.
QString textoExibido(const QVariant &valor, FieldType tipo)
{
    // The cell stores a bool, not a word; the width is fitted to the words a spreadsheet in
    // Portuguese displays.
    if (tipo == FieldType::Boolean)
        return valor.toBool() ? QStringLiteral("VERDADEIRO") : QStringLiteral("FALSO");
    return rel::TextoPadrao(valor, tipo);
}

// A cell with line breaks needs the width of its longest line, not of the whole text: "ab\nabcd"
// gives 4. An empty text gives 0.
qsizetype linhaMaisLonga(const QString &texto)
{
    qsizetype maior = 0;
    for (const QStringView linha : QStringView(texto).split(u'\n'))
        maior = std::max(maior, linha.size());
    return maior;
}

lxw_datetime dataHoraExcel(const QDate &d, const QTime &t)
{
    // The seconds field is a double and carries the milliseconds: 7 s and 250 ms become 7.25.
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
}

lxw_error escreverCelula(lxw_worksheet *planilha, lxw_row_t linha, lxw_col_t coluna, const QVariant &valor,
                         FieldType tipo, const Formatos &formatos)
{
    const auto texto = [&](const QString &t) {
        // The cut comes before the conversion to UTF-8, so the limit counts characters rather than
        // bytes and no multi-byte sequence is split.
        return worksheet_write_string(planilha, linha, coluna, t.left(limiteTextoCelula).toUtf8().constData(), nullptr);
    };
    switch (tipo) {
    case FieldType::Integer:
    case FieldType::LargeInt:
        // Spreadsheet numbers are doubles, so whole numbers beyond 2^53 may be rounded.
        return worksheet_write_number(planilha, linha, coluna, double(valor.toLongLong()), nullptr);
    case FieldType::Float:
        return worksheet_write_number(planilha, linha, coluna, valor.toDouble(), nullptr);
    case FieldType::Currency:
        return worksheet_write_number(planilha, linha, coluna, Currency::fromVariant(valor).toDouble(), formatos.dinheiro);
    case FieldType::Decimal:
        return worksheet_write_number(planilha, linha, coluna, valor.toString().toDouble(), nullptr);
    case FieldType::Boolean:
        return worksheet_write_boolean(planilha, linha, coluna, valor.toBool(), nullptr);
    case FieldType::Time:
        // A time of day is stored as a fraction of a day: 06:00 is 21600000 / 86400000 = 0.25.
        return worksheet_write_number(planilha, linha, coluna, valor.toTime().msecsSinceStartOfDay() / 86400000.0,
                                      formatos.hora);
    case FieldType::Date:
    case FieldType::DateTime: {
        // A plain date is given midnight, so both types share the path below. An invalid date has
        // year 0 and therefore goes out as text too.
        const QDateTime dh = tipo == FieldType::Date ? QDateTime(valor.toDate(), QTime(0, 0)) : valor.toDateTime();
        // The spreadsheet's calendar starts in 1900; earlier dates go as text.
        if (dh.date().year() < 1900)
            return texto(textoExibido(valor, tipo));
        lxw_datetime d = dataHoraExcel(dh.date(), dh.time());
        return worksheet_write_datetime(planilha, linha, coluna, &d,
                                        tipo == FieldType::Date ? formatos.data : formatos.dataHora);
    }
    case FieldType::Blob:
        return LXW_NO_ERROR;
    default:
        return texto(valor.toString());
    }
}

lxw_format *formatoNumerico(lxw_workbook *pasta, const char *mascara)
{
    // The workbook owns the new format and frees it when closed; callers must not free it.
    lxw_format *f = workbook_add_format(pasta);
    format_set_num_format(f, mascara);
    return f;
}

} // namespace

void GravaPlanilhaExcel(const QString &caminho, const QString &titulo, const TabelaExportacao &tabela)
{
    const QByteArray arquivo = QFile::encodeName(caminho);
    lxw_workbook *pasta = workbook_new(arquivo.constData());
    if (!pasta)
        throw std::runtime_error(QStringLiteral("Não foi possível criar a planilha %1").arg(caminho).toStdString());
    lxw_worksheet *planilha = workbook_add_worksheet(pasta, nullptr);
    const Formatos formatos{formatoNumerico(pasta, "#,##0.00"), formatoNumerico(pasta, "dd/mm/yyyy"),
                            formatoNumerico(pasta, "hh:mm:ss"), formatoNumerico(pasta, "dd/mm/yyyy hh:mm:ss")};
    const QByteArray tituloUtf8 = titulo.toUtf8();
    lxw_doc_properties propriedades{};
    propriedades.title = const_cast<char *>(tituloUtf8.constData());  // only read
    lxw_error erro = workbook_set_properties(pasta, &propriedades);

    // Keeps the first error, the one nearest to the cause, and lets the loop go on, so that
    // workbook_close below is still reached and frees the workbook.
    const auto anotar = [&erro](lxw_error e) {
        if (erro == LXW_NO_ERROR)
            erro = e;
    };
    for (qsizetype c = 0; c < tabela.colunas.size(); ++c) {
        const ColunaExportacao &coluna = tabela.colunas.at(c);
        qsizetype largura = linhaMaisLonga(coluna.rotulo);
        anotar(worksheet_write_string(planilha, 0, lxw_col_t(c), coluna.rotulo.toUtf8().constData(), nullptr));
        for (qsizetype r = 0; r < tabela.linhas.size(); ++r) {
            // For a row shorter than the column list, value(c) gives an invalid QVariant, which
            // counts as null and leaves the cell empty.
            const QVariant valor = tabela.linhas.at(r).value(c);
            if (valor.isNull())
                continue;
            // Row 0 holds the labels, so table row r lands in sheet row r + 1.
            anotar(escreverCelula(planilha, lxw_row_t(r + 1), lxw_col_t(c), valor, coluna.tipo, formatos));
            largura = std::max(largura, linhaMaisLonga(textoExibido(valor, coluna.tipo)));
        }
        // Two characters of slack are added before the cap: a longest text of 12 gives 14, one of
        // 300 gives 255.
        anotar(worksheet_set_column(planilha, lxw_col_t(c), lxw_col_t(c), std::min(larguraMaxima, largura + 2.0), nullptr));
    }
    // Closing writes the file and frees the workbook with its sheet and formats, even when it
    // fails; none of those pointers may be used after this.
    anotar(workbook_close(pasta));
    if (erro != LXW_NO_ERROR) {
        // An earlier error can leave a file that closed well but lacks cells, so it is removed
        // whichever step failed.
        QFile::remove(caminho);
        throw std::runtime_error(QStringLiteral("Não foi possível gravar a planilha %1: %2")
                                     .arg(caminho, QString::fromUtf8(lxw_strerror(erro)))
                                     .toStdString());
    }
}

QString ExportaExcel(const QString &titulo, const TabelaExportacao &tabela)
{
    const QString pasta = PastaTemporaria();
    if (!QDir().mkpath(pasta))
        throw std::runtime_error(QStringLiteral("Não foi possível criar a pasta %1").arg(pasta).toStdString());
    QString nome = AjustaNomeArquivo(titulo).trimmed();
    if (nome.isEmpty())
        nome = QStringLiteral("Planilha");
    // No separator is put between folder and name, so the folder must end with one. The three
    // values are filled in a single pass, so a "%1" inside the title stays as typed. The
    // milliseconds keep exports made in quick succession apart.
    const QString caminho = QStringLiteral("%1%2 %3.xlsx")
                                .arg(pasta, nome, Relogio::Agora().toString(QStringLiteral("yyyyMMdd-HHmmsszzz")));
    GravaPlanilhaExcel(caminho, titulo, tabela);
    // The file is already complete here and stays on disk if no program opens it.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(caminho)))
        throw std::runtime_error(QStringLiteral("Não foi possível abrir a planilha %1").arg(caminho).toStdString());
    return caminho;
}

/*
 * Rebuilds a spreadsheet grid from the printed pages of a report. A first pass collects where the
 * exported texts start and merges close positions into columns; a second walks the bands in page
 * order, splits each into rows by height, places the texts in cells and writes them through a
 * wrapper around one libxlsxwriter workbook. Both passes choose texts with exportada and textos,
 * so every text written has a column. The file is made under a temporary name and renamed only on
 * success.
 */
#include "platform/report/Saidas.h"

#include "platform/core/Currency.h"

#include <QFile>
#include <QMap>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdio>
#include <xlsxwriter.h>

namespace rel {
namespace {

// Texts whose tops lie this close share a row; starts this close, a column.
constexpr qreal ToleranciaLinha = 3;
constexpr qreal ToleranciaColuna = 2;
// Turns pixels into the character units of column widths: 70 pixels make a width of 10.
constexpr qreal PixelsPorCaractere = 7;

// The sheet is one continuous list: headers appear once, from the first page, and page footers not
// at all.
bool exportada(const BandaImpressa &banda, qsizetype pagina)
{
    switch (banda.tipo) {
    case TipoBanda::RodapePagina:
        return false;
    case TipoBanda::CabecalhoPagina:
    case TipoBanda::CabecalhoColunas:
        return pagina == 0;
    default:
        return true;
    }
}

// The pointers lead into the band's own items and hold only while the document is unchanged.
QList<const ItemImpresso *> textos(const BandaImpressa &banda)
{
    QList<const ItemImpresso *> lista;
    for (const ItemImpresso &item : banda.itens) {
        if (item.tipo == ItemImpresso::Tipo::Texto && !item.texto.isEmpty())
            lista.append(&item);
    }
    // Row splitting needs ascending tops; the stable sort keeps texts of equal height in printing
    // order.
    std::stable_sort(lista.begin(), lista.end(), [](const ItemImpresso *a, const ItemImpresso *b) {
        return a->area.top() < b->area.top();
    });
    return lista;
}

QList<qreal> colunas(const Documento &documento)
{
    QList<qreal> inicios;
    for (qsizetype p = 0; p < documento.paginas.size(); ++p) {
        for (const BandaImpressa &banda : documento.paginas.at(p).bandas) {
            if (!exportada(banda, p))
                continue;
            for (const ItemImpresso *item : textos(banda))
                inicios.append(item->coluna);
        }
    }
    std::sort(inicios.begin(), inicios.end());
    QList<qreal> unicos;
    for (qreal x : std::as_const(inicios)) {
        // Measured from the last start kept, not from the previous text: 10, 11.5 and 13 give the
        // columns 10 and 13.
        if (unicos.isEmpty() || x - unicos.last() > ToleranciaColuna)
            unicos.append(x);
    }
    return unicos;
}

class Planilha
{
public:
    explicit Planilha(const QString &caminho)
        : m_livro(workbook_new(caminho.toUtf8().constData()))
        , m_folha(m_livro ? workbook_add_worksheet(m_livro, "Relatório") : nullptr)
    {
    }
    ~Planilha()
    {
        // Reached with a workbook only when fechar has not run.
        if (m_livro)
            workbook_close(m_livro);
    }
    // Two copies would close the same workbook twice.
    Planilha(const Planilha &) = delete;
    Planilha &operator=(const Planilha &) = delete;

    bool valida() const { return m_folha; }
    bool fechar()
    {
        const lxw_error erro = workbook_close(m_livro);
        // workbook_close frees the workbook even when it fails, so the destructor must not see the
        // pointer again.
        m_livro = nullptr;
        return erro == LXW_NO_ERROR;
    }

    void larguraColuna(int coluna, qreal pixels)
    {
        worksheet_set_column(m_folha, lxw_col_t(coluna), lxw_col_t(coluna), pixels / PixelsPorCaractere, nullptr);
    }

    void escrever(int linha, int coluna, const ItemImpresso &item)
    {
        lxw_format *f = formato(item);
        if (item.numero.isValid()) {
            // Only money goes through Currency: rates keep all their decimals.
            const double numero = item.numero.typeId() == qMetaTypeId<Currency>() ? item.numero.value<Currency>().toDouble()
                                                                                  : item.numero.toDouble();
            worksheet_write_number(m_folha, lxw_row_t(linha), lxw_col_t(coluna), numero, f);
        } else {
            worksheet_write_string(m_folha, lxw_row_t(linha), lxw_col_t(coluna), item.texto.toUtf8().constData(), f);
        }
    }

private:
    lxw_format *formato(const ItemImpresso &item)
    {
        // A number format on a text item is ignored, so it does not split the cache either.
        const QString formatoNumero = item.numero.isValid() ? item.formatoNumero : QString();
        // Cells with the same bold, italic and number format share one format object, which
        // belongs to the workbook and is freed with it.
        const QString chave = QStringLiteral("%1|%2|%3").arg(item.fonte.bold()).arg(item.fonte.italic()).arg(formatoNumero);
        auto it = m_formatos.constFind(chave);
        if (it != m_formatos.constEnd())
            return *it;
        lxw_format *f = workbook_add_format(m_livro);
        if (item.fonte.bold())
            format_set_bold(f);
        if (item.fonte.italic())
            format_set_italic(f);
        if (!formatoNumero.isEmpty())
            format_set_num_format(f, formatoNumero.toUtf8().constData());
        m_formatos.insert(chave, f);
        return f;
    }

    lxw_workbook *m_livro;
    lxw_worksheet *m_folha;
    QMap<QString, lxw_format *> m_formatos;
};

} // namespace

namespace {

bool escreverPlanilha(const Documento &documento, const QString &caminho)
{
    Planilha planilha(caminho);
    if (!planilha.valida())
        return false;
    const QList<qreal> inicios = colunas(documento);
    // Each column reaches to the start of the next: starts 0, 70 and 210 give widths of 70 and 140
    // pixels.
    for (qsizetype c = 0; c + 1 < inicios.size(); ++c)
        planilha.larguraColuna(int(c), inicios.at(c + 1) - inicios.at(c));
    // The last column has no neighbour and runs to the right edge of the page.
    if (!inicios.isEmpty())
        planilha.larguraColuna(int(inicios.size()) - 1, documento.tamanho.width() - inicios.last());

    auto colunaDe = [&inicios](qreal x) {
        // Undoes the merging in `colunas`: with the columns 10 and 13, a text at 11.5 searches
        // from 9.5 and finds 10. Kept starts lie more than the tolerance apart, so an earlier
        // column cannot match.
        const auto it = std::lower_bound(inicios.begin(), inicios.end(), x - ToleranciaColuna);
        return int(it - inicios.begin());
    };
    // Texts that fall in the same cell are joined.
    int linha = -1;
    QMap<int, QList<const ItemImpresso *>> celulas;
    // Writes the collected cells to the current row and empties them. It must run before `linha`
    // advances; on the first call there are no cells yet, so nothing is written to row -1.
    auto escreverLinha = [&] {
        for (auto it = celulas.cbegin(); it != celulas.cend(); ++it) {
            if (it->size() == 1) {
                planilha.escrever(linha, it.key(), *it->constFirst());
                continue;
            }
            QList<const ItemImpresso *> itens = *it;
            std::stable_sort(itens.begin(), itens.end(), [](const ItemImpresso *a, const ItemImpresso *b) {
                return a->area.left() < b->area.left();
            });
            ItemImpresso juntos = *itens.constFirst();
            // Joined texts are no longer one number; without this only the leftmost value would be
            // written.
            juntos.numero = QVariant();
            for (qsizetype i = 1; i < itens.size(); ++i)
                juntos.texto += QLatin1Char(' ') + itens.at(i)->texto;
            planilha.escrever(linha, it.key(), juntos);
        }
        celulas.clear();
    };
    for (qsizetype p = 0; p < documento.paginas.size(); ++p) {
        for (const BandaImpressa &banda : documento.paginas.at(p).bandas) {
            if (!exportada(banda, p))
                continue;
            // Starts afresh in each band, so two bands never share a row.
            qreal topoLinha = -1;
            for (const ItemImpresso *item : textos(banda)) {
                // Compared with the first text of the row: tops 10 and 12 share one, 14 opens the
                // next.
                if (topoLinha < 0 || item->area.top() - topoLinha > ToleranciaLinha) {
                    escreverLinha();
                    topoLinha = item->area.top();
                    ++linha;
                }
                celulas[colunaDe(item->coluna)].append(item);
            }
            escreverLinha();
        }
    }
    return planilha.fechar();
}

} // namespace

bool SalvarPlanilha(const Documento &documento, const QString &caminho)
{
    // Written beside its final name and renamed when whole: a failed export
    // never leaves half a workbook where the last good one was.
    QString parcial;
    {
        // A free name only: the workbook is made afresh under it, with the folder's usual permissions.
        QTemporaryFile nome(caminho + QStringLiteral(".XXXXXX"));
        if (!nome.open())
            return false;
        // The temporary file is deleted when this block ends; only its name is used from here on.
        parcial = nome.fileName();
    }
    // The rename runs only after the workbook has closed without error.
    if (escreverPlanilha(documento, parcial)
        && std::rename(QFile::encodeName(parcial).constData(), QFile::encodeName(caminho).constData()) == 0)
        return true;
    QFile::remove(parcial);
    return false;
}

} // namespace rel

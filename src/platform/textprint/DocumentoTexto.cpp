/*
 * Turns a text job's grid of character cells into pages for the report layer. Each job page
 * becomes one band as tall as the page, holding a positioned text per run of same-style characters
 * or per wide character. Positions come from cell indexes, not measured text, so columns stay
 * aligned. The job is only read: call its fechar() first if the last page's closing hook has to
 * show.
 */
#include "platform/textprint/DocumentoTexto.h"

#include "platform/report/Fontes.h"

#include <QPageSize>

namespace txt {
namespace {

constexpr qreal LarguraCelula = rel::PixelsPorPolegada / 10;
constexpr qreal AlturaLinha = rel::PixelsPorPolegada / 6;
constexpr qreal LarguraPaginaMm = 210;
const QColor CorPauta(0xe6, 0xf2, 0xe6);

QFont fonteDo(Estilos estilo)
{
    QFont fonte(QStringLiteral("Courier New"));
    fonte.setStyleHint(QFont::Monospace);
    // Liberation Mono advances 0.6 em: 16 px gives the 10-cpi cell.
    fonte.setPixelSize(16);
    fonte.setBold(estilo.testFlag(Estilo::Negrito));
    fonte.setItalic(estilo.testFlag(Estilo::Italico));
    fonte.setUnderline(estilo.testFlag(Estilo::Sublinhado));
    if (estilo.testFlag(Estilo::Expandido))
        fonte.setStretch(200);
    return fonte;
}

// The width comes from the cell count, not the text, so one wide character passes 2. Texts
// starting on the same cell in different lines get the same coluna.
rel::ItemImpresso textoEm(qreal x, qreal y, int celulas, const QString &texto, Estilos estilo)
{
    rel::ItemImpresso item;
    item.tipo = rel::ItemImpresso::Tipo::Texto;
    item.area = QRectF(x, y, celulas * LarguraCelula, AlturaLinha);
    item.texto = texto;
    item.fonte = fonteDo(estilo);
    item.alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
    item.coluna = x;
    return item;
}

// Words of one style become one text each; wide characters are placed one by one
// so that each keeps its two cells whatever the font does with the stretch.
void linhaEmItens(const QList<Celula> &celulas, qreal margem, qreal y, QList<rel::ItemImpresso> &itens)
{
    int c = 0;
    while (c < celulas.size()) {
        const Celula &inicio = celulas.at(c);
        // A continuation cell is the second half of a wide character already placed. Plain blanks
        // draw nothing; underlined ones are kept because their line shows.
        if (inicio.continuacao || (inicio.caractere == QLatin1Char(' ') && !inicio.estilo.testFlag(Estilo::Sublinhado))) {
            ++c;
            continue;
        }
        const qreal x = margem + c * LarguraCelula;
        if (inicio.estilo.testFlag(Estilo::Expandido)) {
            itens << textoEm(x, y, 2, inicio.caractere, inicio.estilo);
            ++c;
            continue;
        }
        // A word at a time, so that each one starts exactly on its cell
        // for whatever reads the page back by position.
        const bool sublinhado = inicio.estilo.testFlag(Estilo::Sublinhado);
        QString texto;
        int fim = c;
        // The first cell always passes, given the checks above, so fim moves beyond c and the
        // outer loop advances. "AB CD" from cell 0 gives texts at cells 0 and 3; underlined
        // throughout, it stays one text.
        while (fim < celulas.size() && !celulas.at(fim).continuacao && celulas.at(fim).estilo == inicio.estilo
               && (sublinhado || celulas.at(fim).caractere != QLatin1Char(' '))) {
            texto += celulas.at(fim).caractere;
            ++fim;
        }
        itens << textoEm(x, y, int(texto.size()), texto, inicio.estilo);
        c = fim;
    }
}

} // namespace

rel::Documento DocumentoDoTrabalho(const TrabalhoTexto &trabalho, const QString &titulo, bool pautado)
{
    rel::PrepararFontes();
    const qreal largura = LarguraPaginaMm * rel::PixelsPorMm;
    // Also used above and below the lines: 80 columns take 203.2 mm of the 210, leaving 3.4 mm on
    // each side.
    const qreal margem = (largura - trabalho.colunas() * LarguraCelula) / 2;
    const qreal altura = trabalho.linhasPorPagina() * AlturaLinha + 2 * margem;

    rel::Documento documento;
    documento.titulo = titulo;
    // ExactMatch keeps the computed height; the default fuzzy matching could swap in a standard
    // size close to it.
    const QPageSize tamanho(QSizeF(LarguraPaginaMm, altura / rel::PixelsPorMm), QPageSize::Millimeter, QString(),
                            QPageSize::ExactMatch);
    documento.layout = QPageLayout(tamanho, QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
    documento.tamanho = QSizeF(largura, altura);
    for (const PaginaTexto &pagina : trabalho.paginas()) {
        rel::BandaImpressa banda;
        banda.tipo = rel::TipoBanda::Detalhe;
        banda.altura = altura;
        if (pautado) {
            // Counting from 0, shading starts on the second line. The strips enter the list ahead
            // of the text.
            for (int l = 1; l < trabalho.linhasPorPagina(); l += 2) {
                rel::ItemImpresso faixa;
                faixa.tipo = rel::ItemImpresso::Tipo::Retangulo;
                faixa.area = QRectF(0, margem + l * AlturaLinha, largura, AlturaLinha);
                faixa.fundo = CorPauta;
                faixa.espessura = 0;
                faixa.somenteTela = true;
                banda.itens << faixa;
            }
        }
        for (int l = 0; l < pagina.linhas.size(); ++l)
            linhaEmItens(pagina.linhas.at(l), margem, margem + l * AlturaLinha, banda.itens);
        documento.paginas << rel::Pagina{{banda}};
    }
    return documento;
}

} // namespace txt

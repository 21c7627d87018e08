/*
 * Turns report elements into drawable items: each imprimir appends ItemImpresso entries in band
 * coordinates and returns how far down it reaches, so the caller can size the band. One-line texts
 * share ElementoTexto::imprimir and differ only in conteudo, which supplies the text and, for
 * spreadsheets, the number and format behind it. Field values come through Contexto, which chooses
 * the row to read. Agregado is the one element that gathers state from row to row: zerar starts a
 * run, acumular must be called for each row to be counted, and printing reads the totals without
 * clearing them.
 */
#include "platform/report/Elementos.h"

#include "platform/data/FormatoDelphi.h"
#include "platform/data/TextoDecimal.h"
#include "platform/report/FonteDados.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QLocale>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace rel {
namespace {

// Tells whether a field's value may go to a number format and a spreadsheet cell as a number. Text
// counts only when it is wholly a plain decimal: "-12.50" and "007" pass, while "", "-", "12.",
// ".5" and "1e3" do not.
bool ehNumero(const QVariant &valor)
{
    if (ds::EhNumeroVariant(valor) || valor.typeId() == qMetaTypeId<Currency>())
        return true;
    if (valor.typeId() != QMetaType::QString)
        return false;
    // A decimal as the data layer reads exact amounts: -?digits(.digits)?
    const QString texto = valor.toString();
    const auto digito = [](QChar c) { return c.isDigit(); };
    const QStringView numero = texto.startsWith(QLatin1Char('-')) ? QStringView(texto).sliced(1) : QStringView(texto);
    const qsizetype ponto = numero.indexOf(QLatin1Char('.'));
    const QStringView inteira = ponto < 0 ? numero : numero.first(ponto);
    const QStringView fracao = ponto < 0 ? QStringView() : numero.sliced(ponto + 1);
    // std::all_of is true for an empty range, so the isEmpty tests are what refuse a lone sign or
    // a point with no digits on one side.
    return !inteira.isEmpty() && std::all_of(inteira.begin(), inteira.end(), digito)
           && (ponto < 0 || (!fracao.isEmpty() && std::all_of(fracao.begin(), fracao.end(), digito)));
}

// A rectangle of the given size placed in `area` as the alignment says.
QRectF alinhado(const QSizeF &tamanho, const QRectF &area, Qt::Alignment alinhamento)
{
    // A size larger than the area spills over on the side away from the anchor. With an area from
    // 100 to 150 and a width of 80, left gives 100 to 180, right gives 70 to 150 and centre gives
    // 85 to 165.
    qreal x = area.left();
    if (alinhamento & Qt::AlignRight)
        x = area.right() - tamanho.width();
    else if (alinhamento & Qt::AlignHCenter)
        x = area.center().x() - tamanho.width() / 2;
    qreal y = area.top();
    if (alinhamento & Qt::AlignBottom)
        y = area.bottom() - tamanho.height();
    else if (alinhamento & Qt::AlignVCenter)
        y = area.center().y() - tamanho.height() / 2;
    return QRectF(QPointF(x, y), tamanho);
}

// A one-line text's width in a font: a listing measures the same labels,
// dates and amounts on every row, and measuring shapes the text anew. The
// fonts go before the application does: the cache empties itself when the
// application ends and when it grows past a report's worth of distinct texts.
qreal Largura(const QString &texto, const QFont &fonte)
{
    static QHash<std::pair<QString, QFont>, qreal> larguras;
    // The static initialiser runs on the first measurement only, so the clean-up is registered
    // once however many texts are measured.
    static const bool limpezaRegistrada = [] {
        qAddPostRoutine([] { larguras.clear(); });
        return true;
    }();
    Q_UNUSED(limpezaRegistrada);
    std::pair<QString, QFont> chave{texto, fonte};
    const auto achada = larguras.constFind(chave);
    if (achada != larguras.cend())
        return *achada;
    // The whole cache is dropped rather than its oldest entries, since the hash keeps no order of
    // use. Clearing comes before the insert, so the new width survives it.
    if (larguras.size() > 20000)
        larguras.clear();
    const qreal largura = QFontMetricsF(fonte).horizontalAdvance(texto);
    larguras.insert(std::move(chave), largura);
    return largura;
}

// The sum over the count, rounded once to cents, halves away from zero.
Currency MediaEmCentavos(Currency soma, int contagem)
{
    // No values averages to zero, which also keeps the division below from a zero divisor.
    if (contagem <= 0)
        return {};
    // The divisor is the count times the units in one cent, so a single division yields cents and
    // rounding happens once. A sum of 0.05 over 2 leaves a quotient of 2 and a remainder of
    // exactly half the divisor, which becomes 3 cents; -0.05 becomes -3.
    const int64_t divisor = int64_t(contagem) * (Currency::Scale / 100);
    // Rounding is done on the magnitude and the sign put back at the end, because integer division
    // cuts towards zero and the half test expects a remainder that is not negative.
    const int64_t absoluto = soma.units() < 0 ? -soma.units() : soma.units();
    int64_t centavos = absoluto / divisor;
    if (2 * (absoluto % divisor) >= divisor)
        ++centavos;
    return Currency::fromCents(soma.units() < 0 ? -centavos : centavos);
}

} // namespace

QString FormatarNumero(const QString &formato, const QVariant &valor)
{
    // A missing value prints as nothing, not as a formatted zero.
    if (valor.isNull() || !valor.isValid())
        return {};
    return ds::Formato::FormatFloat(formato, ds::TextoDecimalDe(valor));
}

// An element's own source wins outright, even in a group footer. Otherwise the stored last row
// answers for the fields it has, and any other field falls through to the current row. With no
// source at all the result is an invalid QVariant.
QVariant Contexto::valor(const FonteDados *propria, const QString &campo) const
{
    if (propria)
        return propria->valor(campo);
    if (ultimoRegistro && ultimoRegistro->tem(campo))
        return ultimoRegistro->valor(campo);
    return dados ? dados->valor(campo) : QVariant();
}

// Must keep the same order of sources as valor: TextoCampo takes the number from one and the text
// from the other, and both have to come from the same row.
QString Contexto::texto(const FonteDados *propria, const QString &campo) const
{
    if (propria)
        return propria->texto(campo);
    if (ultimoRegistro && ultimoRegistro->tem(campo))
        return ultimoRegistro->texto(campo);
    return dados ? dados->texto(campo) : QString();
}

Elemento::Elemento(const QRectF &area)
    : m_area(area)
{
}

QFont Elemento::fonteEfetiva(const QFont &fonteBanda) const
{
    const QFont &origem = m_fonte ? *m_fonte : fonteBanda;
    // Comparing the origin catches a change of the band's font, which setFonte knows nothing of.
    // Returning the stored QFont lets successive items share its data.
    if (!m_efetiva || !(m_efetiva->origem == origem)) {
        QFont f = origem;
        // Hinting can round glyph advances to whole pixels at the screen's size. Without it,
        // widths measured at 96 dots per inch still hold when the page is scaled to a printer.
        f.setHintingPreference(QFont::PreferNoHinting);
        m_efetiva = FonteEfetiva{origem, f};
    }
    return m_efetiva->fonte;
}

qreal ElementoTexto::imprimir(const Contexto &contexto, const QFont &fonteBanda, QList<ItemImpresso> &itens) const
{
    const Conteudo c = conteudo(contexto);
    ItemImpresso item;
    item.fonte = fonteEfetiva(fonteBanda);
    item.texto = c.texto;
    item.cor = cor();
    item.fundo = corFundo();
    item.alinhamento = alinhamento();
    item.numero = c.numero;
    item.formatoNumero = c.formatoNumero;
    // The column stays the element's designed left edge even when the item widens leftwards below,
    // so right-aligned amounts of different lengths keep the same spreadsheet column.
    item.coluna = area().left();
    item.area = area();
    if (m_ajustarLargura) {
        const qreal largura = Largura(c.texto, item.fonte);
        // The area only ever grows: a shorter text keeps the designed rectangle, and with it the
        // extent of its background. Height does not change, so only the horizontal alignment
        // matters here.
        if (largura > area().width())
            item.area = alinhado(QSizeF(largura, area().height()), area(), alinhamento() & Qt::AlignHorizontal_Mask);
    } else {
        item.recortar = true;
    }
    itens.append(std::move(item));
    return area().bottom();
}

Rotulo::Rotulo(const QRectF &area, const QString &texto)
    : ElementoTexto(area)
    , m_texto(texto)
{
}

ElementoTexto::Conteudo Rotulo::conteudo(const Contexto &) const
{
    return {m_texto, {}, {}};
}

TextoCampo::TextoCampo(const QRectF &area, const QString &campo, const QString &formato)
    : ElementoTexto(area)
    , m_campo(campo)
    , m_formato(formato)
    , m_numero(formato)
{
}

ElementoTexto::Conteudo TextoCampo::conteudo(const Contexto &contexto) const
{
    const QVariant valor = contexto.valor(m_dados, m_campo);
    // Text that is not a number is shown as the source gives it, and the empty number leaves the
    // item as plain text for spreadsheets.
    if (!ehNumero(valor))
        return {contexto.texto(m_dados, m_campo), {}, {}};
    const bool dinheiro = valor.typeId() == qMetaTypeId<Currency>();
    QString texto;
    // With a format set, a null number leaves the text empty; without one the source decides what
    // to show.
    if (m_formato.isEmpty())
        texto = contexto.texto(m_dados, m_campo);
    else if (!valor.isNull())
        texto = m_numero.formatar(ds::TextoDecimalDe(valor));
    QString formatoNumero = m_formato;
    // Only money gets a default spreadsheet format. Other numbers without a display format pass on
    // an empty one.
    if (formatoNumero.isEmpty() && dinheiro)
        formatoNumero = QStringLiteral("#,##0.00");
    return {texto, valor, formatoNumero};
}

Memo::Memo(const QRectF &area, const QString &texto)
    : Elemento(area)
    , m_texto(texto)
{
}

QStringList Memo::linhasQuebradas(const QString &texto, const QFont &fonte) const
{
    QStringList linhas;
    QTextOption opcao;
    // Breaks at words where possible, and inside a word that alone is wider than the area, so no
    // line runs past the edge.
    opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (const QString &paragrafo : texto.split(QLatin1Char('\n'))) {
        // A blank line in the text must still take up a row: "a", an empty line and "b" give three
        // entries. Laying out the empty text is skipped.
        if (paragrafo.isEmpty()) {
            linhas.append(QString());
            continue;
        }
        QTextLayout layout(paragrafo, fonte);
        layout.setTextOption(opcao);
        layout.beginLayout();
        for (QTextLine linha = layout.createLine(); linha.isValid(); linha = layout.createLine()) {
            // The width has to be set before textStart and textLength are read, as it decides how
            // much text the line takes.
            linha.setLineWidth(area().width());
            QString parte = paragrafo.mid(linha.textStart(), linha.textLength());
            // The spaces at a break belong to the line before it; left in place they would count
            // in its width and shift right-aligned or centred text.
            while (!parte.isEmpty() && parte.back().isSpace())
                parte.chop(1);
            linhas.append(parte);
        }
        layout.endLayout();
    }
    return linhas;
}

qreal Memo::imprimir(const Contexto &contexto, const QFont &fonteBanda, QList<ItemImpresso> &itens) const
{
    QString texto = m_campo.isEmpty() ? m_texto : contexto.texto(nullptr, m_campo);
    // Leaves only line feeds as breaks, so text with CR LF endings splits without stray
    // characters.
    texto.remove(QLatin1Char('\r'));
    const QFont fonte = fonteEfetiva(fonteBanda);
    const QStringList linhas = m_quebra ? linhasQuebradas(texto, fonte) : texto.split(QLatin1Char('\n'));
    const qreal alturaLinha = QFontMetricsF(fonte).lineSpacing();

    qsizetype quantas = linhas.size();
    // Without growth only whole lines that fit are kept, and at least one: a height of 50 with a
    // spacing of 16 keeps 3, a height of 10 keeps 1. Both ways of splitting return at least one
    // line, so the clamp's bounds stay in order.
    if (!m_expandir)
        quantas = std::clamp<qsizetype>(qsizetype(area().height() / alturaLinha), 1, quantas);
    const qreal fundo = std::max(area().bottom(), area().top() + quantas * alturaLinha);
    // One box behind all the lines, down to the grown bottom. It is appended before them so that,
    // drawn in list order, it does not cover the text.
    if (corFundo().isValid()) {
        ItemImpresso caixa;
        caixa.tipo = ItemImpresso::Tipo::Retangulo;
        caixa.area = QRectF(area().topLeft(), QPointF(area().right(), fundo));
        caixa.fundo = corFundo();
        caixa.espessura = 0;
        itens.append(std::move(caixa));
    }
    for (qsizetype i = 0; i < quantas; ++i) {
        ItemImpresso item;
        item.fonte = fonte;
        item.texto = linhas.at(i);
        item.cor = cor();
        item.alinhamento = (alinhamento() & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
        item.area = QRectF(area().left(), area().top() + i * alturaLinha, area().width(), alturaLinha);
        item.recortar = !m_quebra;
        item.coluna = area().left();
        itens.append(std::move(item));
    }
    return fundo;
}

TextoRico::TextoRico(const QRectF &area, const QString &html)
    : Elemento(area)
    , m_html(html)
{
}

qreal TextoRico::imprimir(const Contexto &contexto, const QFont &fonteBanda, QList<ItemImpresso> &itens) const
{
    ItemImpresso item;
    item.tipo = ItemImpresso::Tipo::TextoRico;
    item.html = m_campo.isEmpty() ? m_html : contexto.texto(nullptr, m_campo);
    item.fonte = fonteEfetiva(fonteBanda);
    item.cor = cor();
    item.fundo = corFundo();
    item.coluna = area().left();

    // This document serves only to measure and find the breaks; the item carries the HTML, font
    // and width. Whoever draws it must lay it out with the same three, or the heights in cortes no
    // longer fall between lines.
    const std::unique_ptr<QTextDocument> documento = DocumentoRico(item.html, item.fonte, area().width());
    const qreal altura = m_expandir ? std::max(area().height(), documento->size().height()) : area().height();
    item.area = QRectF(area().topLeft(), QSizeF(area().width(), altura));

    // A page may break the text only where no line of any column runs on.
    QList<QPair<qreal, qreal>> linhas;
    for (QTextBlock bloco = documento->begin(); bloco.isValid(); bloco = bloco.next()) {
        if (!bloco.layout())
            continue;
        // A line's y is relative to its block, so the block's top is added to compare lines from
        // different table cells on one scale.
        const qreal topo = documento->documentLayout()->blockBoundingRect(bloco).top();
        for (int i = 0; i < bloco.layout()->lineCount(); ++i) {
            const QTextLine linha = bloco.layout()->lineAt(i);
            linhas.append({topo + linha.y(), topo + linha.y() + linha.height()});
        }
    }
    // Each line's bottom is a candidate cut, refused if it falls inside another line. With one
    // column's lines at 0-20 and 20-40 and its neighbour's at 0-30 and 30-60, the cuts at 20, 30
    // and 40 are all refused and only 60 is left.
    for (const auto &linha : std::as_const(linhas)) {
        const qreal corte = linha.second;
        const bool atravessa = std::any_of(linhas.cbegin(), linhas.cend(), [corte](const auto &outra) {
            // The 0.01 margin keeps rounding differences between lines that merely touch from
            // counting as an overlap.
            return outra.first < corte - 0.01 && corte < outra.second - 0.01;
        });
        // A cut at or below the item's own bottom would split nothing off. Lines side by side
        // share a bottom, hence the check for duplicates.
        if (!atravessa && corte < altura && !item.cortes.contains(corte))
            item.cortes.append(corte);
    }
    // Blocks come in document order, so a table's second cell starts again at the top and the
    // heights arrive out of order.
    std::sort(item.cortes.begin(), item.cortes.end());
    itens.append(item);
    return item.area.bottom();
}

std::unique_ptr<QTextDocument> DocumentoRico(const QString &html, const QFont &fonte, qreal largura)
{
    auto documento = std::make_unique<QTextDocument>();
    // QTextDocument has a margin of its own by default, which would push the text in from the
    // area's edges and narrow its lines.
    documento->setDocumentMargin(0);
    documento->setDefaultFont(fonte);
    documento->setHtml(html);
    documento->setTextWidth(largura);
    return documento;
}

Imagem::Imagem(const QRectF &area)
    : Elemento(area)
{
}

void Imagem::setDados(const QByteArray &dados)
{
    m_imagem = dados.isEmpty() ? QImage() : QImage::fromData(dados);
}

qreal Imagem::imprimir(const Contexto &contexto, const QFont &, QList<ItemImpresso> &itens) const
{
    const QImage imagem = m_campo.isEmpty() ? m_imagem : QImage::fromData(contexto.valor(m_dados, m_campo).toByteArray());
    // A missing or unreadable picture draws nothing but still claims its area, so the band keeps
    // its height.
    if (imagem.isNull())
        return area().bottom();
    ItemImpresso item;
    item.tipo = ItemImpresso::Tipo::Imagem;
    item.imagem = imagem;
    switch (m_ajuste) {
    case Ajuste::Esticar:
        item.area = area();
        break;
    case Ajuste::Proporcional:
        // Scales up as well as down: a 200 by 100 picture in a 100 by 100 area becomes 100 by 50,
        // then is placed by the element's alignment.
        item.area = alinhado(QSizeF(imagem.size()).scaled(area().size(), Qt::KeepAspectRatio), area(), alinhamento());
        break;
    case Ajuste::Centralizar:
        // Takes one picture pixel as one layout unit, ignores the element's alignment and keeps
        // the rectangle within the area.
        item.area = alinhado(QSizeF(imagem.size()), area(), Qt::AlignCenter).intersected(area());
        break;
    }
    itens.append(std::move(item));
    return area().bottom();
}

Linha::Linha(const QLineF &linha, qreal espessura)
    : Elemento(QRectF(linha.p1(), linha.p2()))
    , m_espessura(espessura)
{
}

qreal Linha::imprimir(const Contexto &, const QFont &, QList<ItemImpresso> &itens) const
{
    ItemImpresso item;
    item.tipo = ItemImpresso::Tipo::Linha;
    item.area = area();
    item.cor = cor();
    item.espessura = m_espessura;
    itens.append(std::move(item));
    // A line may be drawn upwards, which makes the rectangle's height negative: from y 40 to y 10
    // the top is 40 and the bottom 10, and the reach is 40.
    return std::max(area().top(), area().bottom());
}

Moldura::Moldura(const QRectF &area, qreal espessura)
    : Elemento(area)
    , m_espessura(espessura)
{
}

qreal Moldura::imprimir(const Contexto &, const QFont &, QList<ItemImpresso> &itens) const
{
    ItemImpresso item;
    item.tipo = ItemImpresso::Tipo::Retangulo;
    item.area = area();
    item.cor = cor();
    item.fundo = corFundo();
    item.espessura = m_espessura;
    itens.append(std::move(item));
    return area().bottom();
}

TextoSistema::TextoSistema(const QRectF &area, Info info, const QString &rotulo)
    : ElementoTexto(area)
    , m_info(info)
    , m_rotulo(rotulo)
{
}

// Time is read from the context, not the clock, so elements printed with the same context agree.
// The results, page numbers included, are passed on as text with no number behind them.
ElementoTexto::Conteudo TextoSistema::conteudo(const Contexto &contexto) const
{
    QString texto;
    switch (m_info) {
    case Info::Data:
        texto = contexto.agora.toString(QStringLiteral("dd/MM/yyyy"));
        break;
    case Info::Hora:
        texto = contexto.agora.toString(QStringLiteral("HH:mm:ss"));
        break;
    case Info::DataHora:
        texto = contexto.agora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        break;
    case Info::DataExtenso:
        // The locale is fixed so that the names of days and months come out in Portuguese whatever
        // the system's language.
        texto = QLocale(QLocale::Portuguese, QLocale::Brazil)
                    .toString(contexto.agora.date(), QStringLiteral("dddd, d 'de' MMMM 'de' yyyy"));
        break;
    case Info::Pagina:
        texto = QString::number(contexto.pagina);
        break;
    case Info::UltimaPagina:
        texto = QString::number(contexto.totalPaginas);
        break;
    case Info::PaginaDeTotal:
        // Page 2 of 5 gives "2/5", but "2/0" while the total is still unknown, which is why
        // dependeDoTotal reports this kind.
        texto = QStringLiteral("%1/%2").arg(contexto.pagina).arg(contexto.totalPaginas);
        break;
    }
    return {m_rotulo + texto, {}, {}};
}

Agregado::Agregado(const QRectF &area, Funcao funcao, const QString &campo, const QString &formato)
    : ElementoTexto(area)
    , m_funcao(funcao)
    , m_campo(campo)
    , m_formato(formato)
{
}

void Agregado::zerar()
{
    m_soma = {};
    m_contagem = 0;
}

void Agregado::acumular(const Contexto &contexto)
{
    if (m_campo.isEmpty()) {
        ++m_contagem;
        return;
    }
    const QVariant valor = contexto.valor(nullptr, m_campo);
    // Empty values raise neither the sum nor the count, so 10, null and 20 average 15, not 10.
    if (valor.isNull() || !valor.isValid())
        return;
    ++m_contagem;
    const auto fora = [] { return std::range_error("valor fora do intervalo"); };
    int64_t unidades = 0;
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = valor.toDouble();
        // Checked before converting, because a NaN, an infinity or an amount too large for the
        // scaled 64-bit units has no valid conversion.
        if (!std::isfinite(d) || std::abs(d) >= double(std::numeric_limits<int64_t>::max() / Currency::Scale))
            throw fora();
        unidades = Currency::fromVariant(valor).units();
        break;
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        // Integers are scaled exactly in 64 bits, without passing through a double, and the
        // builtin reports overflow instead of wrapping.
        if (__builtin_mul_overflow(valor.toLongLong(), Currency::Scale, &unidades))
            throw fora();
        break;
    default:
        unidades = Currency::fromVariant(valor).units();
        break;
    }
    int64_t soma = 0;
    // The result goes to a local first, so a sum that overflows throws with m_soma still at its
    // last good total.
    if (__builtin_add_overflow(m_soma.units(), unidades, &soma))
        throw fora();
    m_soma = Currency::fromUnits(soma);
}

ElementoTexto::Conteudo Agregado::conteudo(const Contexto &) const
{
    if (m_funcao == Funcao::Contagem)
        return {FormatarNumero(m_formato, m_contagem), m_contagem, m_formato};
    // Only the average is rounded to cents; the sum keeps all the precision Currency holds.
    const Currency valor = m_funcao == Funcao::Media ? MediaEmCentavos(m_soma, m_contagem) : m_soma;
    const QString texto = m_formato.isEmpty() ? valor.toBr() : FormatarNumero(m_formato, QVariant::fromValue(valor));
    // Without a format the page shows the Brazilian money text, and the spreadsheet gets a
    // two-decimal format along with the value itself.
    return {texto, QVariant::fromValue(valor), m_formato.isEmpty() ? QStringLiteral("#,##0.00") : m_formato};
}

} // namespace rel

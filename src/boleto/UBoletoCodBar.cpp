/*
 * Turns a 44-digit slip barcode into its typed line and into Interleaved 2 of 5 bars.
 * GerarBarrasI25 writes the bars as a string of elements, "1" wide and "0" narrow, with bars at
 * even positions and spaces at odd ones. RetangulosBarras converts that string to rectangles,
 * which PintarBarras paints, ItensBarras wraps as report items and DesenharCodigoBarra draws into
 * an image. Because they share that geometry, the outputs keep the same proportions.
 */
#include "boleto/UBoletoCodBar.h"

#include "boleto/UBoletoFuncoes.h"
#include "platform/core/Digitos.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

// Row d holds the five elements of digit d, two of them wide. The sixth char is the string's
// terminator.
const char padroesI25[10][6] = {"00110", "10001", "01001", "11000", "00101",
                                "10100", "01100", "00011", "10010", "01010"};

// The digits of the barcode's stretches and their Modulo10 digit, with a
// dot after the fifth: the form of the line's first three fields.
void campoComDigito(QChar *&saida, const QString &cb, std::initializer_list<std::pair<int, int>> trechos)
{
    // The stretches of one call may add up to ten digits at most; the calls below pass nine, ten
    // and ten.
    QChar numeros[10];
    int n = 0;
    for (const auto &[de, quantos] : trechos) {
        for (int i = 0; i < quantos; ++i)
            numeros[n++] = cb.at(de + i);
    }
    // The dot goes in before the sixth digit. Nine digits therefore take 11 characters with dot
    // and check digit, and ten take 12.
    for (int i = 0; i < n; ++i) {
        if (i == 5)
            *saida++ = u'.';
        *saida++ = numeros[i];
    }
    *saida++ = QChar(u'0' + DigitoModulo10(QStringView(numeros, n)));
}

} // namespace

// Rearranges the barcode so that each of its 44 digits appears once, adding three check digits.
// Anything but exactly 44 digits gives an empty string.
QString FormatarLinhaDigitavel(const TBoletoCodBar &CodBar)
{
    const QString &cb = CodBar.Codigo;
    if (cb.size() != 44 || !SoDigitos(cb))
        return QString();
    // The length must match what is written below, as the string starts uninitialised: 11 + 1 + 12
    // + 1 + 12 + 1 + 1 + 1 + 14 = 54.
    QString linha(54, Qt::Uninitialized);
    QChar *saida = linha.data();
    campoComDigito(saida, cb, {{0, 4}, {19, 5}});
    *saida++ = u' ';
    campoComDigito(saida, cb, {{24, 10}});
    *saida++ = u' ';
    campoComDigito(saida, cb, {{34, 10}});
    *saida++ = u' ';
    *saida++ = cb.at(4);
    *saida++ = u' ';
    // The last field is positions 5 to 18 unchanged, with no dot or check digit of its own.
    for (int i = 5; i < 19; ++i)
        *saida++ = cb.at(i);
    return linha;
}

// Returns the element string, or the word "Erro" when the code is not all digits; callers have to
// test for that word before drawing.
QString GerarBarrasI25(const TBoletoCodBar &CodBar)
{
    const QString &digitos = CodBar.Codigo;
    if (!SoDigitos(digitos))
        return QStringLiteral("Erro");
    // An odd count is led by a "0"; each pair of digits interleaves the
    // first one's bars with the second one's spaces.
    const bool impar = digitos.size() % 2;
    // Rounds up, so "123" makes two pairs, 01 and 23, and a pattern of 4 + 20 + 3 = 27 elements.
    const qsizetype pares = (digitos.size() + 1) / 2;
    // Every character is written once: the start's four narrow elements, the
    // pairs, then the stop's wide bar and two narrow elements.
    QString padrao(4 + pares * 10 + 3, Qt::Uninitialized);
    QChar *saida = padrao.data();
    for (int i = 0; i < 4; ++i)
        *saida++ = u'0';
    for (qsizetype par = 0; par < pares; ++par) {
        // With an odd count every pair shifts back by one, so the first pair starts at -1, which
        // the next line reads as digit 0. The pair 01 then gives "0100101001".
        const qsizetype primeiro = 2 * par - (impar ? 1 : 0);
        const char *barras = padroesI25[primeiro < 0 ? 0 : digitos.at(primeiro).unicode() - u'0'];
        const char *espacos = padroesI25[digitos.at(primeiro + 1).unicode() - u'0'];
        for (int i = 0; i < 5; ++i) {
            *saida++ = QLatin1Char(barras[i]);
            *saida++ = QLatin1Char(espacos[i]);
        }
    }
    saida[0] = u'1';
    saida[1] = u'0';
    saida[2] = u'0';
    return padrao;
}

// Any character other than "1" counts as narrow, and a wide element is three times LarguraFina.
QList<QRectF> RetangulosBarras(const QString &Padrao, QPointF Origem, qreal LarguraFina, qreal Altura)
{
    QList<QRectF> barras;
    barras.reserve(Padrao.size() / 2 + 1);
    qreal x = Origem.x();
    for (qsizetype k = 0; k < Padrao.size(); ++k) {
        const qreal largura = Padrao.at(k) == u'1' ? 3 * LarguraFina : LarguraFina;
        if (k % 2 == 0)
            barras.append(QRectF(x, Origem.y(), largura, Altura));
        // Spaces yield no rectangle but still move x: "100" with a narrow width of 1 gives bars at
        // 0 (width 3) and at 4 (width 1).
        x += largura;
    }
    return barras;
}

void PintarBarras(QPainter &Pintor, const QString &Padrao, QPointF Origem, qreal LarguraFina, qreal Altura)
{
    for (const QRectF &barra : RetangulosBarras(Padrao, Origem, LarguraFina, Altura))
        Pintor.fillRect(barra, Qt::black);
}

QList<rel::ItemImpresso> ItensBarras(const QString &Padrao, QPointF Origem, qreal LarguraFina, qreal Altura)
{
    QList<rel::ItemImpresso> itens;
    for (const QRectF &barra : RetangulosBarras(Padrao, Origem, LarguraFina, Altura)) {
        rel::ItemImpresso item;
        item.tipo = rel::ItemImpresso::Tipo::Retangulo;
        item.area = barra;
        item.fundo = Qt::black;
        item.espessura = 0;
        itens.append(item);
    }
    return itens;
}

QImage DesenharCodigoBarra(const TBoletoCodBar &CodBar)
{
    constexpr int altura = 50;
    const QString padrao = GerarBarrasI25(CodBar);
    // A real pattern holds only "0" and "1", so it cannot be mistaken for this word.
    if (padrao == QLatin1String("Erro")) {
        // No bars: the word alone, in an image just wide enough for it.
        const QFont fonte;
        const QFontMetrics medidas(fonte);
        QImage imagem(std::max(1, medidas.horizontalAdvance(padrao)), altura, QImage::Format_RGB32);
        imagem.fill(Qt::white);
        QPainter pintor(&imagem);
        pintor.setFont(fonte);
        pintor.setPen(Qt::black);
        pintor.drawText(QRect(0, 0, imagem.width(), altura), Qt::AlignLeft | Qt::AlignTop, padrao);
        return imagem;
    }
    // Adds up the widths with the same 3 to 1 ratio as RetangulosBarras at a narrow width of 1, so
    // the bars fit the image exactly. A 44-digit code takes 4 + 22 × 18 + 5 = 405 pixels.
    int largura = 0;
    for (QChar c : padrao)
        largura += c == u'1' ? 3 : 1;
    QImage imagem(largura, altura, QImage::Format_RGB32);
    // A new QImage has undefined pixels, and only the bars are painted, so the spaces depend on
    // this fill.
    imagem.fill(Qt::white);
    QPainter pintor(&imagem);
    PintarBarras(pintor, padrao, QPointF(0, 0), 1, altura);
    return imagem;
}

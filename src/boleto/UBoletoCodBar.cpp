#include "boleto/UBoletoCodBar.h"

#include "boleto/UBoletoFuncoes.h"
#include "platform/core/Digitos.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

const char *const padroesI25[10] = {"00110", "10001", "01001", "11000", "00101",
                                    "10100", "01100", "00011", "10010", "01010"};

QString campoComDigito(const QString &numeros)
{
    const QString campo = numeros + Modulo10(numeros);
    return campo.left(5) + u'.' + campo.mid(5);
}

} // namespace

QString FormatarLinhaDigitavel(const TBoletoCodBar &CodBar)
{
    const QString &cb = CodBar.Codigo;
    if (cb.size() != 44 || !SoDigitos(cb))
        return QString();
    QString linha;
    linha.reserve(54);
    linha += campoComDigito(cb.left(4) + cb.mid(19, 5));
    linha += u' ';
    linha += campoComDigito(cb.mid(24, 10));
    linha += u' ';
    linha += campoComDigito(cb.mid(34, 10));
    linha += u' ';
    linha += cb.at(4);
    linha += u' ';
    linha += cb.mid(5, 14);
    return linha;
}

QString GerarBarrasI25(const TBoletoCodBar &CodBar)
{
    const QString &digitos = CodBar.Codigo;
    if (!SoDigitos(digitos))
        return QStringLiteral("Erro");
    QByteArray elementos;
    elementos.reserve(digitos.size() * 5 + 5);
    if (digitos.size() % 2)
        elementos += padroesI25[0];
    for (QChar c : digitos)
        elementos += padroesI25[c.unicode() - u'0'];
    QString padrao;
    padrao.reserve(elementos.size() + 7);
    padrao += QLatin1String("0000");
    for (qsizetype par = 0; par < elementos.size(); par += 10) {
        for (int i = 0; i < 5; ++i) {
            padrao += QLatin1Char(elementos.at(par + i));
            padrao += QLatin1Char(elementos.at(par + 5 + i));
        }
    }
    padrao += QLatin1String("100");
    return padrao;
}

QList<QRectF> RetangulosBarras(const QString &Padrao, QPointF Origem, qreal LarguraFina, qreal Altura)
{
    QList<QRectF> barras;
    barras.reserve(Padrao.size() / 2 + 1);
    qreal x = Origem.x();
    for (qsizetype k = 0; k < Padrao.size(); ++k) {
        const qreal largura = Padrao.at(k) == u'1' ? 3 * LarguraFina : LarguraFina;
        if (k % 2 == 0)
            barras.append(QRectF(x, Origem.y(), largura, Altura));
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
    int largura = 0;
    for (QChar c : padrao)
        largura += c == u'1' ? 3 : 1;
    QImage imagem(largura, altura, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    QPainter pintor(&imagem);
    PintarBarras(pintor, padrao, QPointF(0, 0), 1, altura);
    return imagem;
}

#pragma once

#include "platform/report/Documento.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

// A slip's barcode: 44 digits (bank, currency "9", general check digit, due
// factor, value in cents, the bank's free field).
class TBoletoCodBar
{
public:
    QString Codigo;
};

// The digitable line: five fields, 54 characters; empty when the barcode is
// not 44 digits.
QString FormatarLinhaDigitavel(const TBoletoCodBar &CodBar);
// The Interleaved 2 of 5 pattern: "0" narrow, "1" wide, bar and space by
// turns from a bar; "Erro" when the barcode holds anything but digits.
QString GerarBarrasI25(const TBoletoCodBar &CodBar);
// The bars 50 pixels high, one pixel per narrow and three per wide element.
QImage DesenharCodigoBarra(const TBoletoCodBar &CodBar);

// The dark bars of a pattern as rectangles from origem: narrow elements
// larguraFina wide, wide ones three times that.
QList<QRectF> RetangulosBarras(const QString &Padrao, QPointF Origem, qreal LarguraFina, qreal Altura);
void PintarBarras(QPainter &Pintor, const QString &Padrao, QPointF Origem, qreal LarguraFina, qreal Altura);
// The same bars as filled rectangles of a report page: a PDF gets vectors.
QList<rel::ItemImpresso> ItensBarras(const QString &Padrao, QPointF Origem, qreal LarguraFina, qreal Altura);

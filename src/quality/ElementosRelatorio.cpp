/*
 * Creates report labels, fields and memos inside a given band, all in the same Arial font, and
 * returns them for further adjustment.
 */
#include "quality/ElementosRelatorio.h"

namespace relqualidade {

QFont Fonte(int pixels, bool negrito)
{
    QFont f(QStringLiteral("Arial"));
    // Sized in pixels, not points, so the font's size does not depend on the device's resolution.
    f.setPixelSize(pixels);
    f.setBold(negrito);
    return f;
}

rel::Rotulo *Rotulo(rel::Banda *banda, const QRectF &area, const QString &texto, bool negrito)
{
    auto *r = banda->adicionar<rel::Rotulo>(area, texto);
    r->setFonte(Fonte(11, negrito));
    return r;
}

rel::TextoCampo *Campo(rel::Banda *banda, const QRectF &area, const char *campo)
{
    auto *t = banda->adicionar<rel::TextoCampo>(area, QString::fromLatin1(campo));
    t->setFonte(Fonte(11));
    return t;
}

rel::Memo *Texto(rel::Banda *banda, const QRectF &area, const char *campo)
{
    auto *m = banda->adicionar<rel::Memo>(area);
    // The memo is created without text and bound to its column afterwards.
    m->setCampo(QString::fromLatin1(campo));
    m->setFonte(Fonte(11));
    return m;
}

} // namespace relqualidade

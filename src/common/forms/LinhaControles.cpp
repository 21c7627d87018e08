/*
 * Lays widgets out in a row, giving the spare width to one of them or to a closing stretch.
 */
#include "common/forms/LinhaControles.h"

#include <QHBoxLayout>
#include <QWidget>

QHBoxLayout *LinhaControles(std::initializer_list<QWidget *> controles, int estica)
{
    auto *l = new QHBoxLayout;
    // `estica` counts from 0: with 1, the second control gets stretch factor 1 and the others 0.
    int i = 0;
    for (QWidget *w : controles)
        l->addWidget(w, i++ == estica ? 1 : 0);
    if (estica < 0)
        l->addStretch();
    return l;
}

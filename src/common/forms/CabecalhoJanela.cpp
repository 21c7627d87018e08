/*
 * Fills a window's header strip with a larger bold title at the left and a second text at the
 * right, and returns the title label for later changes.
 */
#include "common/forms/CabecalhoJanela.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>

QLabel *CabecalhoJanela(QWidget *janela, QHBoxLayout *faixa, const QString &titulo, const QString &marca)
{
    auto *rotulo = new QLabel(titulo, janela);
    QFont negrito = rotulo->font();
    negrito.setBold(true);
    negrito.setPointSize(negrito.pointSize() + 4);
    rotulo->setFont(negrito);
    faixa->addWidget(rotulo);
    faixa->addStretch();
    faixa->addWidget(new QLabel(marca, janela));
    return rotulo;
}

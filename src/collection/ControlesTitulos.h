#pragma once

#include <QButtonGroup>
#include <QDate>
#include <QGroupBox>
#include <QHeaderView>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

// Controls the collection title windows share.

// A titled box of exclusive options, one under the other.
inline QGroupBox *GrupoOpcoes(QWidget *dono, const QString &titulo, const QList<QRadioButton *> &opcoes)
{
    auto *g = new QGroupBox(titulo, dono);
    auto *l = new QVBoxLayout(g);
    auto *botoes = new QButtonGroup(g);
    for (QRadioButton *o : opcoes) {
        o->setParent(g);
        l->addWidget(o);
        botoes->addButton(o);
    }
    return g;
}

// A read-only grid of whole rows with these column titles.
inline QTableWidget *GradeTitulos(QWidget *dono, const QStringList &colunas)
{
    auto *g = new QTableWidget(0, int(colunas.size()), dono);
    g->setHorizontalHeaderLabels(colunas);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    return g;
}

// A date as the grids show it; empty when there is none.
inline QString TextoData(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

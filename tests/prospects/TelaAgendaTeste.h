#pragma once

#include "common/forms/UCad_Pai.h"
#include "platform/data/Field.h"
#include "platform/ui/DbGrid.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

// The reservation and visit registries' tests: the window shown, active, on
// the property searched by `texto`.
inline void PesquisarNoRegistro(TFrm_Cad_Pai &janela, const QString &texto)
{
    janela.EdtPesquisa->setText(texto);
    QTest::mouseClick(janela.BtnExecutaPesquisa, Qt::LeftButton);
}

template<class Janela>
Janela &MostrarRegistroPesquisando(QPointer<Janela> &janela, Janela *nova, const QString &texto)
{
    janela = nova;
    janela->setAttribute(Qt::WA_DeleteOnClose, false);
    janela->show();
    janela->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(janela));
    PesquisarNoRegistro(*janela, texto);
    return *janela;
}

// The names of the list's first `quantas` columns as they are shown.
inline QStringList PrimeirasColunas(const TFrm_Cad_Pai &janela, int quantas)
{
    QStringList nomes;
    const QHeaderView *cabecalho = janela.DBGridLista->horizontalHeader();
    for (int v = 0; v < cabecalho->count() && nomes.size() < quantas; ++v) {
        const int coluna = cabecalho->logicalIndex(v);
        if (!janela.DBGridLista->isColumnHidden(coluna) && janela.DBGridLista->fieldAt(coluna))
            nomes << janela.DBGridLista->fieldAt(coluna)->name();
    }
    return nomes;
}


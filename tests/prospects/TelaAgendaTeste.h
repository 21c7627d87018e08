#pragma once

#include "common/forms/UCad_Pai.h"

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

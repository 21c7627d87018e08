/*
 * Helpers that work the look-up and filter dialogs the way a user would. Both dialogs are modal
 * and block the click that opens them, so the steps are handed over beforehand and run while the
 * dialog is open.
 */
#pragma once

#include "DialogoModal.h"
#include "EsperaModal.h"
#include "common/forms/UCon_Pai.h"
#include "common/forms/uFiltroDados.h"
#include "platform/data/DataSource.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

// Clicks the look-up `botao`, checks its title and chooses the row whose
// `campo` is `codigo`.
inline void EscolherNaConsulta(QAbstractButton *botao, const QString &titulo, const QString &campo, int codigo)
{
    NoDialogoModal<TFrm_Con_Pai>(botao, [&](TFrm_Con_Pai &consulta) {
        EXPECT_EQ(consulta.windowTitle(), titulo);
        ds::DataSet &achados = *consulta.DtSrc->dataSet();
        // The search runs only when the look-up did not open with its rows already loaded.
        if (!achados.isActive())
            QTest::keyClick(consulta.EdtPesquisa, Qt::Key_Return);
        for (achados.first(); !achados.eof() && achados.field(campo).asInteger() != codigo; achados.next()) {
        }
        // A failed assertion leaves only this lambda; NoDialogoModal then cancels the dialog that
        // is still open.
        ASSERT_FALSE(achados.eof());
        QTest::mouseClick(consulta.BtnSelecionar, Qt::LeftButton);
    });
}

// Clicks "Fi&ltrar" and applies one condition in the filter dialog.
inline void FiltrarPor(QAbstractButton *filtrar, const QString &coluna, const QString &operacao, const QString &valor)
{
    // Must exist before the click below, which returns only after the dialog has closed.
    EsperaModal<TfrmFiltroDados> filtro([&](TfrmFiltroDados &f) {
        // The controls are found by object name, the 0 marking the first condition; a renamed
        // control would give a null pointer here.
        auto *colunas = f.findChild<QComboBox *>(QStringLiteral("cbColunas0"));
        colunas->setCurrentIndex(colunas->findText(coluna));
        auto *operacoes = f.findChild<QComboBox *>(QStringLiteral("cbOperacoes0"));
        operacoes->setCurrentIndex(operacoes->findText(operacao));
        f.findChild<QLineEdit *>(QStringLiteral("edPesquisar0"))->setText(valor);
        QTest::mouseClick(f.btnAplicar, Qt::LeftButton);
    });
    QTest::mouseClick(filtrar, Qt::LeftButton);
    EXPECT_TRUE(filtro.executou());
}

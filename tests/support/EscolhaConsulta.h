#pragma once

#include "common/forms/UCon_Pai.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

// Picks the look-up's first row once the look-up is up; `titulo` gets its caption.
inline void EscolherNaConsulta(QString *titulo)
{
    QTimer::singleShot(0, [titulo] {
        auto *consulta = qobject_cast<TFrm_Con_Pai *>(QApplication::activeModalWidget());
        if (!consulta) {
            EscolherNaConsulta(titulo);
            return;
        }
        *titulo = consulta->windowTitle();
        consulta->BtnExecutaPesquisaClick();
        consulta->BtnSelecionar->click();
    });
}

#pragma once

#include "common/forms/uInstrucao_Pai.h"

// Usage instructions of the generic ("green") filter builder.
class TFrm_Ins_FiltroVerde : public TFrm_Ins_Pai
{
    Q_OBJECT

public:
    explicit TFrm_Ins_FiltroVerde(QWidget *parent = nullptr);
};

// Usage instructions of the screen-specific ("red") special filters.
class Tfrm_ins_FiltroVermelho : public TFrm_Ins_Pai
{
    Q_OBJECT

public:
    explicit Tfrm_ins_FiltroVermelho(QWidget *parent = nullptr);
};

// Creates the window (which asks whether the instructions are wanted),
// shows it modally only after a yes, and frees it.
template<class Instrucoes>
void AbrirInstrucoes()
{
    Instrucoes janela;
    if (janela.InstrucoesDesejadas())
        janela.exec();
}

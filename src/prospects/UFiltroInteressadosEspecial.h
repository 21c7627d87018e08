#pragma once

#include "common/forms/UFiltroEspecial.h"
#include "prospects/OperacoesInteressados.h"

class QButtonGroup;
class QLineEdit;
class QPushButton;

// "Filtro de Interessados": the registry's list narrowed by broker, capture
// channel and interest. The registry runs it modally and applies
// CondicaoDaLista with the description.
class TFrm_FiltroInteressadosEspecial : public TFrm_FiltroEspecial
{
    Q_OBJECT

public:
    explicit TFrm_FiltroInteressadosEspecial(QWidget *owner);

    CriteriosInteressadosEspecial Criterios() const;

    void BtnCorretorClick();
    void BtnVeiculoClick();
    void EdtCodCorretorExit();
    void EdtCodVeiculoCaptacaoExit();

    QLineEdit *EdtCodCorretor;
    QLineEdit *EdtCorretor;
    QPushButton *BtnCorretor;
    QLineEdit *EdtCodVeiculoCaptacao;
    QLineEdit *EdtVeiculoCaptacao;
    QPushButton *BtnVeiculo;
    QButtonGroup *RGInteresse;

protected:
    ResultadoFiltro Montar() const override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
};

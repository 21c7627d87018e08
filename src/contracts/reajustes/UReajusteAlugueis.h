#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class RevisaoReajustes;
class TDM;
namespace ds {
class DataSource;
class DbGrid;
}

// The review of a run's adjustments: marks, alteration, print and apply.
class TFrm_ReajusteAlugueis : public QDialog
{
    Q_OBJECT

public:
    // `limite`: the run's limit date as typed, for the print.
    TFrm_ReajusteAlugueis(QWidget *dono, TDM &dm, RevisaoReajustes &revisao, const QString &limite);

    ds::DbGrid *GridLocacoes;
    QPushButton *BtnQuitarSelecionado;
    QPushButton *BtnQuitarMarcados;
    QPushButton *BtnQuitarTodos;
    QPushButton *BtnAlterar;
    QPushButton *BtnImprimir;
    QPushButton *BtnFechar;
    QPushButton *BtnMarca;
    QPushButton *BtnDesmarca;
    QPushButton *BtnEstornar;
    QProgressBar *ProgressBar1;

    void AplicarReajustes(const QString &modo);
    void BtnEstornarClick();
    void BtnAlterarClick();
    void BtnImprimirClick();
    void marcarTodos(bool marcar);
    // Leaving the review runs the contract registry's search again on its
    // current contract, so it shows the new rents; errors are ignored.
    void done(int resultado) override;

private:
    void AtualizarRegistroLocacoes();
    void DSRecLocTempDataChange();
    void GridLocacoesDblClick();

    TDM &m_dm;
    RevisaoReajustes &m_revisao;
    ds::DataSource *DSRecLocTemp;
    QString m_limite;
};

/*
 * Declares a filter window that keeps its choices in the widgets themselves. The handlers keep the
 * fields consistent while the user edits, ValidarFiltro checks them, and BtnImprimirClick reads
 * them when the report is run. In each list of radio buttons, the position of a button is its
 * value.
 */
#pragma once

#include "common/reports/UFiltro_Pai.h"
#include "entries/ControleLancamentos.h"

#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class TDM;

namespace ds {
class MemDataSet;
}

// The entries control report's filter: month, side, group, link, grouping,
// order and one rental or property; "&Visualizar" previews the report.
class TFrm_FiltroLancamentoFinanceiro : public TFrm_FiltroPai
{
    Q_OBJECT

public:
    TFrm_FiltroLancamentoFinanceiro(TDM &dm, QWidget *parent = nullptr);
    // Defined in the .cpp file, where ds::MemDataSet is a complete type, as unique_ptr needs in
    // order to delete it.
    ~TFrm_FiltroLancamentoFinanceiro() override;

    // The run.
    void BtnImprimirClick() override;
    void EdtMesExit();
    void cbTodosLancamentosClick();
    void cbTodasLocacoesClick();
    void rgLancParaClick();
    void EdtCodGrupoExit();
    void edtLocacaoExit();
    void BtnGrupoClick();
    void btnLocacaoConsultaClick();

    QLineEdit *EdtMes;
    QList<QRadioButton *> RGTipo;
    QCheckBox *cbTodosLancamentos;
    QLineEdit *EdtCodGrupo;
    QLineEdit *EdtGrupo;
    QPushButton *BtnGrupo;
    QList<QRadioButton *> rgVinculoCom;
    QList<QRadioButton *> rgApenasTxAdm;
    QList<QRadioButton *> rgAgruparPor;
    QList<QRadioButton *> rgOrdem;
    QGroupBox *gbLocacao;
    QList<QRadioButton *> rgLancPara;
    QCheckBox *cbTodasLocacoes;
    QLabel *lblLocacao;
    QLineEdit *edtLocacao;
    QLineEdit *edtLocacaoEndereco;
    QPushButton *btnLocacaoConsulta;

private:
    bool porImovel() const;
    bool ValidarFiltro();

    TDM &m_dm;
    // Owns the dataset obtained from dados(); as a member it is destroyed before the base part of
    // the form.
    std::unique_ptr<ds::MemDataSet> m_ordem;
};

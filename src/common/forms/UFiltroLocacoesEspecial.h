#pragma once

#include "common/data/CriteriosLocacoes.h"

#include "common/forms/UFiltroEspecial.h"

#include <array>

class Cadeia;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TDMSearch;

// The special contract filter: fixed contract criteria on three tabs, turned
// by CriteriosLocacoes into an SQL condition and its description. It runs no
// query of its own besides the names of typed codes and the look-ups. The
// caller runs it modally and reads the three results right afterwards.
class TFrm_FiltroLocacoesEspecial : public TFrm_FiltroEspecial
{
    Q_OBJECT

public:
    explicit TFrm_FiltroLocacoesEspecial(QWidget *owner);

    void AbrirConsulta(CriteriosLocacoes::Cadastro cadastro);
    void CodigoExit(CriteriosLocacoes::Cadastro cadastro);

    // What the screen holds, as the filter's criteria.
    CriteriosLocacoes Criterios() const;

    std::array<QLineEdit *, CriteriosLocacoes::QtdeCadastros> EdtCodigo;
    std::array<QLineEdit *, CriteriosLocacoes::QtdeCadastros> EdtNome;
    std::array<QPushButton *, CriteriosLocacoes::QtdeCadastros> BtnConsulta;
    QLineEdit *EdtCodigoIni;
    QLineEdit *EdtCodigoFim;
    QRadioButton *RbNormal;
    QRadioButton *RbEncerrada;
    QRadioButton *RbTodas;
    std::array<QLineEdit *, CriteriosLocacoes::QtdeDatas> EdtDataDe;
    std::array<QLineEdit *, CriteriosLocacoes::QtdeDatas> EdtDataAte;
    QCheckBox *CbFimNaoPreenchida;
    std::array<QLineEdit *, CriteriosLocacoes::QtdeDias> EdtDiaDe;
    std::array<QLineEdit *, CriteriosLocacoes::QtdeDias> EdtDiaAte;
    std::array<QList<QCheckBox *>, CriteriosLocacoes::QtdeGrupos> CbGrupos;

protected:
    ResultadoFiltro Montar() const override { return Criterios().Montar(); }
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    QWidget *criarAbaLocacao();
    QWidget *criarAbaDatas();
    QWidget *criarAbaCobranca();
    Cadeia &lista(CriteriosLocacoes::Cadastro cadastro);
    int cadastroDe(QObject *edit) const;
};

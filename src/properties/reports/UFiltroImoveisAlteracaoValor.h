#pragma once

#include "common/reports/UFiltroListaPai.h"
#include "common/reports/URelPai.h"

#include <memory>

class Cadeia;
class QComboBox;

// "Imóveis - Alterações de Valores": the history of the properties' asking
// values listed by user, agency, property, owner, current status, kind and
// direction of the change and period, and its landscape report.
class TFrm_FiltroImoveisAlteracaoValor : public TFrm_FiltroListaPai
{
    Q_OBJECT

public:
    TFrm_FiltroImoveisAlteracaoValor(QWidget *owner, TDM &dm);
    ~TFrm_FiltroImoveisAlteracaoValor() override;

    static QString SqlBase();

    QComboBox *CBusuario;
    QComboBox *CbAgencia;
    QLineEdit *EdtCodProprietario;
    QLineEdit *EdtProprietario;
    QPushButton *BtnProprietario;
    QComboBox *RgSituacao;
    QComboBox *RgValor;
    QComboBox *RgFormaAlteracao;
    QLineEdit *EdtDe;
    QLineEdit *EdtAte;

    // The properties that have value changes, for the property look-up.
    Cadeia &ImoveisAlterados() { return *m_imoveisAlterados; }

protected:
    std::unique_ptr<TFrm_RelPai> CriarRelatorio() override;

private:
    void EdtDataExit(QLineEdit *edit);
    void EdtCodProprietarioExit();
    void BtnProprietarioClick();

    std::unique_ptr<Cadeia> m_imoveisAlterados;
};

// "Relatório de Imóveis - Alterações de Valores", landscape.
class TFrm_RelImoveisAlteracaoValor : public TFrm_RelPai
{
    Q_OBJECT

public:
    // Empty texts hide the agency and the filter labels.
    TFrm_RelImoveisAlteracaoValor(QObject *owner, TDM &dm, const QString &agencia, const QString &filtro, const QString &periodo);

    rel::Rotulo *LblAgencia;
    rel::Rotulo *LblFiltro;
    rel::Rotulo *LblPeriodo;
};

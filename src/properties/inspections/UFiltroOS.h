#pragma once

#include "common/reports/UFiltroListaPai.h"
#include "common/reports/URelPai.h"

class QComboBox;

// "Ordens de Serviços - Relatórios": every property's service orders listed
// by agency, property, supplier, situation, payment, billing and period,
// and their report.
class TFrm_FiltroOS : public TFrm_FiltroListaPai
{
    Q_OBJECT

public:
    TFrm_FiltroOS(QWidget *owner, TDM &dm);

    // The list's statement before any criterion: the orders, their
    // property and the property's highest contract code ("-" for none):
    // one statement, no query per row. It reads only the columns the grid
    // and the report show; the criteria name the tables' other columns
    // (the agency, the supplier's code) directly.
    static QString SqlBase();
    // Gives a chain over SqlBase() the texts of the stored letters as
    // calculated fields: SITUACAO, FORMAPGTO and COBRANCA.
    static void PrepararLista(Cadeia &lista);

    QComboBox *CbAgencia;
    QLineEdit *EdtCodFuncio;
    QLineEdit *EdtFuncio;
    QPushButton *BtnFornecedor;
    QComboBox *RgSituacao;
    QComboBox *RgFormaPgto;
    QComboBox *RgCobranca;
    QComboBox *DbData;
    QLineEdit *EdtDe;
    QLineEdit *EdtAte;

protected:
    std::unique_ptr<TFrm_RelPai> CriarRelatorio() override;

private:
    void EdtDataExit();
    void EdtCodFuncioExit();
    void BtnFornecedorClick();
};

// "Relatório de Ordens de Serviços", landscape.
class TFrm_RelImoveisOS : public TFrm_RelPai
{
    Q_OBJECT

public:
    TFrm_RelImoveisOS(QObject *owner, TDM &dm, const QString &agencia);

    rel::Rotulo *LblAgencia;
};

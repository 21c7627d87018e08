#pragma once

#include "platform/report/Documento.h"
#include "receipts/relatorios/RelacaoDeposito.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QPushButton;
class TDM;
class TFrm_RecibosLocacoes;

// "Depósitos em Conta - Relação": which banks (all, or the one chosen among
// the banks of the lines), the order and the layout of the deposit list.
class TFrm_FiltroDepositosConta : public QDialog
{
    Q_OBJECT

public:
    TFrm_FiltroDepositosConta(QWidget *dono, TDM &dm, const QList<LinhaDeposito> &linhas);

    QButtonGroup *RGBancos;   // "&Todos", "&Selecionado"
    QComboBox *CbBanco;
    QButtonGroup *RGOrdem;    // "&Proprietário", "&Agência", "&Valor", "&Locação/Imóvel"
    QButtonGroup *RGTipo;     // "&Relação Sintética", "&Relação Analítica", "&Etiquetas"
    QCheckBox *CkQuebra;
    QPushButton *BtnVisualizar;
    QPushButton *BtnImprimir;
    QPushButton *BtnFechar;

    // The list as chosen.
    rel::Documento Gerar();

private:
    TDM &m_dm;
    QList<LinhaDeposito> m_linhas;
};

// The receipts form's deposit list: built from its owner receipts with the
// calculated fields on, then this dialog; the receipts go back to their
// order by contract (by property when the current one has none).
void MontarRelacaoDeposito(TFrm_RecibosLocacoes &form, TDM &dm);

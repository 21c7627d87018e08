#pragma once

#include "platform/core/Currency.h"
#include "sales/LancamentosVenda.h"

#include <QDialog>
#include <QSqlDatabase>

class QButtonGroup;
class QCloseEvent;
class QComboBox;
class QLineEdit;
class QPushButton;

// "INFORMAR MOVIMENTAÇÃO FINANCEIRA": where the money of a ledger entry
// goes. The agency and account lists carry their codes as item data;
// closing by the window's button takes the choice shown.
class Tfrm_incluiVendaLancamentos_MovimentoFinanceiro : public QDialog
{
    Q_OBJECT

public:
    Tfrm_incluiVendaLancamentos_MovimentoFinanceiro(QWidget *pai, const QSqlDatabase &db, Currency valor);

    EscolhaMovimento Escolha() const;
    QString Descricao() const;

    QButtonGroup *RgMovimentar;
    QComboBox *CbAgencia;
    QComboBox *CbConta;
    QLineEdit *EdtValor;
    QLineEdit *EdtDescricao;
    QPushButton *BtnAvancar;

private:
    void atualizar();
    void BtnAvancarClick();

    Currency m_valor;
};

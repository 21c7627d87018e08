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
// closing by the window's button takes the choice shown. `valor` is the
// amount typed in the entry, shown negative when paid (not `credito`); an
// amount below zero, or zero without the agency's share to post, is refused
// on "AVANÇAR AGORA", and stays refused however the dialog is closed.
class Tfrm_incluiVendaLancamentos_MovimentoFinanceiro : public QDialog
{
    Q_OBJECT

public:
    Tfrm_incluiVendaLancamentos_MovimentoFinanceiro(QWidget *pai, const QSqlDatabase &db, Currency valor, bool credito,
                                                    Currency parteImobiliaria = Currency());

    EscolhaMovimento Escolha() const;
    QString Descricao() const;
    // The amount is refused: nothing may be saved, whatever the choice.
    bool ValorRecusado() const { return !m_valorValido; }
    // The refusal was already said on "AVANÇAR AGORA".
    bool RecusaDita() const { return m_recusaDita; }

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
    bool m_valorValido;
    bool m_recusaDita = false;
};

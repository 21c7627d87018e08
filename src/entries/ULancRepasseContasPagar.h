#pragma once

#include "entries/ContaPagarRepasse.h"
#include "platform/data/MemDataSet.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
namespace ds {
class DbGrid;
}

// "Velq - Dados Conta a Pagar": the payable of a supplier made from the
// entries a registry has just saved. It has no close button: it ends through
// "CONFIRMAR" (payable written, entries linked) or "CANCELAR" (entries back
// to the agency).
class Tfrm_DadosRepasseContaPagar : public QDialog
{
    Q_OBJECT

public:
    Tfrm_DadosRepasseContaPagar(QWidget *owner, const QSqlDatabase &db, const ContaPagarRepasse::Dados &dados);

    // The caller adds the instalments in number order before showing it.
    void AdicionarParcela(const ContaPagarRepasse::Parcela &parcela);
    // The payable written by "CONFIRMAR"; 0 when none.
    int ContaPagar() const { return m_conta; }

    QLabel *LblCodigoFornecedor;
    QLabel *LblFornecedor;
    QComboBox *CbConta;
    ds::MemDataSet ClientDataSet1;
    ds::DbGrid *DBGrid1;
    QLabel *LblTotalParcelas;
    QLabel *LblTotalCredito;
    QPushButton *Panel2;  // "CONFIRMAR"
    QPushButton *Panel3;  // "CANCELAR"

    void reject() override;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void AtualizarTotais();
    Currency totalParcelas() const;
    QList<ContaPagarRepasse::Parcela> parcelas() const;
    void Panel2Click();
    void Panel3Click();

    QSqlDatabase m_db;
    ContaPagarRepasse::Dados m_dados;
    QList<ContaPagarRepasse::Conta> m_contas;
    int m_conta = 0;
};

#pragma once

#include <QDialog>
#include <QSqlDatabase>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace ds {
class DataSource;
class MemDataSet;
}

// "RECIBO - Dados": the receipt under the receipts form's cursor, with its
// payment date and the bank account a bank payment is posted to, changed
// in memory before the receipt is settled.
class TFrmRecibosLocacoesAlteraData : public QDialog
{
    Q_OBJECT

public:
    // `banco`: the form's "Recebido pelo" is on "Banco" (accounts offered);
    // `modoRecibo` decides which block makes the receipt blocked.
    TFrmRecibosLocacoesAlteraData(QWidget *dono, const QSqlDatabase &db, ds::MemDataSet &cabecalhos, const QString &modoRecibo,
                                  bool banco);
    ~TFrmRecibosLocacoesAlteraData() override;

    void BtnGravarClick();

    QLabel *LblLocacao;
    QLabel *LblNome;
    QLabel *LblEndereco;
    QLabel *LblMesRef;
    QLabel *LblInicio;
    QLabel *LblFim;
    QLineEdit *EdtDataPagamento;
    QComboBox *CbContaBancaria;
    QPushButton *BtnGravar;
    QPushButton *BtnCancelar;

protected:
    void done(int resultado) override;

private:
    void preencherContas(const QSqlDatabase &db);

    ds::MemDataSet &m_cabecalhos;
    ds::DataSource *DsRecLocTemp;
};

// The receipts form's "&Visualizar dados, alterar data de pagamento e conta
// bancária...": a settled receipt is refused; otherwise
// `camposCalculados(true)` lets the form compute the receipt's shown fields
// before the dialog and `camposCalculados(false)` after it.
void AlterarDadosDoRecibo(QWidget *dono, const QSqlDatabase &db, ds::MemDataSet &cabecalhos, const QString &modoRecibo, bool banco,
                          const std::function<void(bool)> &camposCalculados = {});

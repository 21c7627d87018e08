#pragma once

#include <QDialog>
#include <functional>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TDM;
namespace ds {
class DataSource;
class DbGrid;
}

// "PAGAMENTO COM RATEIO ENTRE CONTAS BANCÁRIAS": an owner's split programmes
// and their accounts, over the main data module's chains, which hold every
// rule; the dialog shows their state, the accounts' total, and refuses to
// close while a saved programme cannot split a payout.
class TFrm_CliFormaPag : public QDialog
{
    Q_OBJECT

public:
    TFrm_CliFormaPag(QWidget *owner, TDM &dm);
    ~TFrm_CliFormaPag() override;

    // "&Programação" of the payout tab: a client being inserted is saved
    // first (after the question; `gravarCliente` is the registry's save),
    // then the dialog runs modally over the current client. False when it
    // did not run.
    static bool Abrir(QWidget *owner, TDM &dm, const std::function<void()> &gravarCliente);

    void BtnIncluirProgrClick();
    void BtnGravarProgrClick();
    void BtnExcluirProgrClick();
    void BtnIncluirClick();
    void BtnGravarClick();
    void BtnExcluirClick();
    void BtnBAncoClick();
    void BtnSimularClick();

    QLabel *LblProprietario;
    ds::DbGrid *DBGridProgr;
    QButtonGroup *RGProgramacao;
    QRadioButton *RbPermanente;
    QRadioButton *RbTemporaria;
    QLineEdit *EdtMesIni;
    QLineEdit *EdtMesFim;
    QButtonGroup *RGTipoValor;
    QRadioButton *RbPercentual;
    QRadioButton *RbValor;
    QPushButton *BtnIncluirProgr;
    QPushButton *BtnGravarProgr;
    QPushButton *BtnExcluirProgr;
    ds::DbGrid *DBGridContas;
    QButtonGroup *RGTipo;
    QRadioButton *RbBancario;
    QRadioButton *RbCarteira;
    QGroupBox *GbDadosConta;
    QLineEdit *EdtCodBanco;
    QLabel *EdtBanco;
    QPushButton *BtnBAnco;
    QLineEdit *EdtAgencia;
    QLineEdit *EdtConta;
    QLineEdit *EdtTitular;
    QButtonGroup *RGTipoConta;
    QLabel *LblValor;
    QLineEdit *EdtValor;
    QPushButton *BtnIncluir;
    QPushButton *BtnGravar;
    QPushButton *BtnExcluir;
    QLabel *LblTotalTitulo;
    QLabel *LblTotal;
    QPushButton *BtnSimular;
    QPushButton *BtnFechar;

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    QWidget *criarProgramacao();
    QWidget *criarContas();
    void ds_CliFormaPagDataChange();
    void ds_CliFormaPagContaDataChange();
    void AtualizarBotoes();
    void RGProgramacaoChange(bool clicado);
    void RGTipoValorChange();
    void RGTipoChange();
    void MesExit(QLineEdit *edit, const char *campo);
    void executar(const std::function<void()> &passo);

    TDM &m_dm;
    ds::DataSource *ds_CliFormaPag;
    ds::DataSource *ds_CliFormaPagConta;
};

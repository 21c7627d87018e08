#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDM;
class TFrm_RelLOG;

namespace ds {
class DataSource;
class DbGrid;
}

// The activity-log viewer: the audit rows of LOG for a period, narrowed by
// user, table, workstation, operation and a text, listed and printed.
class TFrm_LOG : public QDialog
{
    Q_OBJECT

public:
    explicit TFrm_LOG(TDM &dm, QWidget *parent = nullptr);
    ~TFrm_LOG() override;

    void BtnAplicarClick();
    void BtnImprimirClick();
    void done(int resultado) override;

    QDateEdit *EdtDe;
    QDateEdit *EdtAte;
    QCheckBox *ChkUsuarios;
    QComboBox *CbUsuario;
    QCheckBox *ChkTabelas;
    QComboBox *CbTabela;
    QCheckBox *ChkTerminais;
    QComboBox *CbTerminal;
    QCheckBox *ChkOperacoes;
    QComboBox *CbOperacao;
    QLineEdit *EdtContendo;
    QPushButton *BtnAplicar;
    QPushButton *BtnImprimir;
    QPushButton *BtnFechar;
    ds::DbGrid *DBGrid1;
    QPlainTextEdit *DBMemo1;

protected:
    // Shows the report's preview; tests write it elsewhere.
    virtual void Visualizar(TFrm_RelLOG &relatorio);

private:
    void MostrarColunas();

    TDM &m_dm;
    ds::DataSource *m_fonte;
};

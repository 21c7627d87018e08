#pragma once

#include <QDialog>

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TDM;

namespace ds {
class DataSource;
class FieldBinding;
}

// Keeps the start date, the term and the end date of the current contract
// of `cds_locacoes` consistent: two of them typed, the third follows. Does
// not post: the registry's own save stores the dates.
class TFrm_Cad_Locacao_CalculaData : public QDialog
{
    Q_OBJECT

public:
    TFrm_Cad_Locacao_CalculaData(QWidget *dono, TDM &dm);

    ds::DataSource *DtSrc;
    QLineEdit *DBEdit3;   // "Data Início"
    QSpinBox *EdtPrazo;   // "Quantidade [+]"
    QButtonGroup *RGPrazo; // "Prazo em": ids 0 days, 1 months, 2 years
    QLineEdit *DBEdit5;   // "Data Fim [=]"
    QPushButton *BtnOK;

    void AtualizarPrazo();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    // From the start (sentido 1) or from the end (−1).
    void Calcular(int sentido);

    TDM &m_dm;
    ds::FieldBinding *m_inicio;
    ds::FieldBinding *m_fim;
};

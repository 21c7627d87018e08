#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TDM;
namespace ds {
class DataSource;
class DbGrid;
}

// "PARTICIPANTES DO IMÓVEL": the co-owners of the current property and their
// shares, over the data module's co-owner chain (which refuses the main owner
// and a share not above zero and keeps the owner-change history). The dialog
// will not close on a pending row or on shares above 99 %. A consult-only
// user sees the co-owners and changes nothing.
class TFrm_IncluiParticipante : public QDialog
{
    Q_OBJECT

public:
    TFrm_IncluiParticipante(QWidget *owner, TDM &dm, bool somenteLeitura);
    ~TFrm_IncluiParticipante() override;

    QLabel *LblLocacao;
    QLabel *LblProprietario;
    ds::DbGrid *DBGrid1;
    QLineEdit *EdtProprietario;
    QLineEdit *EdtNome;
    QLineEdit *EdtPercentual;
    QPushButton *BtnProprietario;
    QLabel *LblPercentual;
    QPushButton *BtnIncluiParticipante;
    QPushButton *BtnGravar;
    QPushButton *BtnExcluiParticipante;
    QPushButton *BtnFechar;

    void BtnIncluiParticipanteClick();
    void BtnProprietarioClick();
    void BtnGravarClick();
    void BtnExcluiParticipanteClick();

protected:
    void closeEvent(QCloseEvent *evento) override;
    void reject() override;

private:
    void atualizar();
    bool podeFechar();

    TDM &m_dm;
    ds::DataSource *m_fonte;
};

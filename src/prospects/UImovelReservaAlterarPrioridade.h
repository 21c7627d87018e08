#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TDM;

// The queue of one property's active reservations put in a new order by
// hand: rows taken from the current sequence into the new one, which is
// written, row by row by reservation code, only when it holds each active
// reservation once.
class TFrm_ImovelReservaAlterarPrioridade : public QDialog
{
    Q_OBJECT

public:
    TFrm_ImovelReservaAlterarPrioridade(QWidget *owner, TDM &dm, int imovel);

    void BtnAdicionarClick();
    void BtnRemoverClick();
    void BtnAplicarClick();

    QLineEdit *EdtImovel;
    QLineEdit *EdtEndereco;
    QCheckBox *CBOfertaVenda;
    QCheckBox *CBOfertaLocacao;
    QTableWidget *GridAtual;
    QTableWidget *GridNova;
    QPushButton *BtnAdicionar;
    QPushButton *BtnRemover;
    QPushButton *BtnAplicar;
    QPushButton *BtnCancelar;

private:
    void numerarNova();

    TDM &m_dm;
    int m_imovel;
};

#pragma once

#include <QDialog>
#include <memory>

class ListaFiltrada;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDM;
namespace ds {
class DataSet;
class DataSource;
class DbGrid;
}

// A contract's insurance: fire ("INCENDIO") or rent guarantee ("FIANCA").
struct SeguroLocacao
{
    QString titulo;   // "Seguro Incêndio"
    QString colunas;  // "LO_SEGUROINCENDIO": + APOLICE, VENCIMENTO, COMPANHIA
};

// The contracts with a policy due up to a date, and their renewal.
class TFrm_RenovacaoSeguros : public QDialog
{
    Q_OBJECT

public:
    TFrm_RenovacaoSeguros(QWidget *dono, TDM &dm);
    ~TFrm_RenovacaoSeguros() override;

    QLineEdit *EdtData;
    QPushButton *BtnAplicar;
    ds::DbGrid *GridSeguros;
    QPushButton *BtnRenovarIncendio;
    QPushButton *BtnRenovarFianca;
    QPushButton *BtnFechar;

    void BtnAplicarClick();
    ds::DataSet &lista();

private:
    void DsLocacoesDataChange();
    void renovar(const SeguroLocacao &seguro);

    TDM &m_dm;
    std::unique_ptr<ListaFiltrada> m_lista;
    ds::DataSource *DsLocacoes;
    bool m_podeRenovar;
};

// The renewed policy of the list's current contract.
class TFrm_RenovacaoSeguro : public QDialog
{
    Q_OBJECT

public:
    TFrm_RenovacaoSeguro(TFrm_RenovacaoSeguros &lista, TDM &dm, const SeguroLocacao &seguro);

    QGroupBox *GrpSeguro;
    QLineEdit *EdtApolice;
    QLineEdit *EdtVencimento;
    QLineEdit *EdtCompanhia;
    QPushButton *BtnRenovar;
    QPushButton *BtnCancelar;

    void BtnRenovarClick();

private:
    TFrm_RenovacaoSeguros &m_lista;
    TDM &m_dm;
    SeguroLocacao m_seguro;
};

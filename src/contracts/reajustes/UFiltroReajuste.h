#pragma once

#include <QDialog>
#include <memory>

class Cadeia;
class ListaFiltrada;
class SelecaoLocacao;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QWidget;
class TDM;
namespace ds {
class DataSource;
class DbGrid;
}

// The adjustment run: chooses contracts (typed code, filter, marked or all),
// computes the due adjustments up to a date and opens their review.
class TFrm_FiltroReajuste : public QDialog
{
    Q_OBJECT

public:
    TFrm_FiltroReajuste(QWidget *dono, TDM &dm);
    ~TFrm_FiltroReajuste() override;

    // The registry's "Automatizado": one contract up to today, not shown.
    Q_INVOKABLE void ReajustarLocacao(int locacao);

private:
    SelecaoLocacao *m_selecao;

public:
    // The contract choice: code, look-up, all / one / filtered, filter panel.
    SelecaoLocacao &Selecao() const { return *m_selecao; }
    QLineEdit *edtDataDe;
    QLineEdit *EdtData;
    ds::DbGrid *DBGridLista;
    QPushButton *BtnMarcados;
    QPushButton *btnTutorial;
    QLabel *lbInfo;
    QProgressBar *ProgressBar2;
    QPushButton *BtnOK;
    QPushButton *BtnCancelar;

    Cadeia &lista();

    void EdtLocacaoExit();
    void BtnLocacaoClick();
    void RGSelecaoClick();
    void btnFiltrarClick();
    void btnRemoverClick();
    void BtnMarcadosClick();
    void BtnOKClick();

private:
    int selecao() const;
    void atualizarInfo();
    void habilitar(bool sim);

    TDM &m_dm;
    std::unique_ptr<ListaFiltrada> m_lista;
    ds::DataSource *m_fonte;
};

#pragma once

#include <QWidget>
#include <memory>

class ListaFiltrada;
class SelecaoLocacao;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class TDM;
namespace ds {
class DataSource;
class DbGrid;
}

// The adjustment records of a contract, a filtered set or all, and the
// reversal of a contract's latest adjustment.
class TFrm_ReajusteHistorico : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int locacao READ locacao WRITE setLocacao)

public:
    TFrm_ReajusteHistorico(QWidget *dono, TDM &dm);
    ~TFrm_ReajusteHistorico() override;

    // The registry's contract: its history is listed and the grid focused.
    int locacao() const;
    void setLocacao(int locacao);

private:
    SelecaoLocacao *m_selecao;

public:
    // The contract choice: code, look-up, all / one / filtered, filter panel.
    SelecaoLocacao &Selecao() const { return *m_selecao; }
    ds::DbGrid *GridReajustes;
    QPushButton *BtnEstornaRecibo;
    QPushButton *BtnCancelar;

    void EdtLocacaoExit();
    void BtnLocacaoClick();
    void RGSelecaoClick();
    void btnFiltrarClick();
    void btnRemoverClick();
    void BtnEstornaReciboClick();

protected:
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void DtSrcDataChange();

    TDM &m_dm;
    std::unique_ptr<ListaFiltrada> m_lista;
    ds::DataSource *DtSrc;
};

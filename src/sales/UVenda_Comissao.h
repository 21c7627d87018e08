#pragma once

#include "sales/ControleComissoes.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TDM;
class TFrm_RelPaiSimples;

// "Recibos - Controle de Comissões": each broker's sales with what is due,
// paid and pending, the generation of payments and the pending report. The
// sale registry sets "modo" (0 full, 1 own, 2 agency) and "agencia" (its
// agency item: empty for all, "0" for none, else the code) before showing.
class TFrm_Venda_Comissao : public QDialog
{
    Q_OBJECT

public:
    TFrm_Venda_Comissao(QWidget *dono, TDM &dm);
    ~TFrm_Venda_Comissao() override;

    // The lists as they stand.
    const std::vector<CorretorComissao> &Corretores() const { return m_corretores; }
    const std::vector<VendaComissao> &Vendas() const { return m_vendas; }
    const CorretorComissao *CorretorAtual() const;
    const VendaComissao *VendaAtual() const;
    TotaisComissoes Totais() const { return m_totais; }

    void CarregarCorretores();
    void GerarComissoes(bool todas);

    QComboBox *CbAgencia;
    QComboBox *CbData;
    QLineEdit *EdtDe;
    QLineEdit *EdtAte;
    QCheckBox *CbComissao;
    QCheckBox *CbSaldo;
    QLabel *LbSaldo;
    QLabel *LbSaldoInfo;
    QLabel *pnAgenciaUsuario;
    QLabel *LbCorretor;
    QLabel *LbPendente;
    QLabel *LbTotalComissao;
    QLabel *LbComissaoPaga;
    QGroupBox *GbDadosCorretor;
    QTableWidget *DbCorretores;
    QTableWidget *DbVendas;
    QPushButton *BtnSelecionado;
    QPushButton *BtnPendentes;
    QPushButton *btnCorretorComissoes;
    QPushButton *BtnFechar;
    // "AGUARDE, BUSCANDO DADOS..." over the grids while the lists load.
    QWidget *pnBuscandoRegistros;
    QLabel *pnBuscandoRegistrosInterior;

protected:
    void showEvent(QShowEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    // The payment screen over the generated rows, shown modally; tests drive
    // it in place.
    virtual void ExibirQuitacao(GeracaoComissoes geracao);
    // Previews the pending report; tests write it to a file.
    virtual void EmitirRelatorio(TFrm_RelPaiSimples &relatorio);

private:
    void aplicarModo();
    void mostrarPainelBusca();
    void carregarVendas();
    void mostrarVendas();
    void btnCorretorComissoesClick();
    void DbVendasDblClick();

    TDM &m_dm;
    int m_modo = 0;
    RestricaoAgencia m_restricao;
    std::optional<int> m_corretorUsuario;
    bool m_iniciado = false;
    std::vector<CorretorComissao> m_corretores;
    std::vector<VendaComissao> m_vendas;
    TotaisComissoes m_totais;
    int m_corretorMostrado = -1;
};

#pragma once

#include "platform/data/DataSource.h"
#include "sales/ConsultaLancamentosVenda.h"

#include <QDialog>
#include <optional>

class QAction;
class QButtonGroup;
class QMenu;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class Cadeia;
class TFrm_RelPaiSimples;
class TDM;
namespace ds {
class DbGrid;
}

// "LANÇAMENTOS DE VENDAS": the receipts and payments of one saved sale.
// "Consulta" lists them with their totals; "Cadastro" edits one entry, whose
// save writes its money line and the agency's credit together
// (GravarLancamentoVenda). The main data module's sale is positioned on the
// sale by the caller.
class TFrm_IncluiVendaLancamentos : public QDialog
{
    Q_OBJECT

public:
    TFrm_IncluiVendaLancamentos(QWidget *dono, TDM &dm, int venda);
    ~TFrm_IncluiVendaLancamentos() override;

    void ListarLancamentos();
    void CalcularTotais();
    bool MovimentarAoGravar() const { return m_movimentarAoGravar; }
    const TotaisLancamentos &Totais() const { return m_totais; }
    // The broker selected in "Comissionado" (none with "Todos").
    std::optional<int> CorretorSelecionado() const;

    // Header.
    QLabel *LblVenda;
    QLabel *LblImovel;
    QLabel *LblVendedor;
    QLabel *LblComprador;
    QTabWidget *PageControl;
    QWidget *TSConsulta;
    QWidget *TSCadastro;
    QPushButton *BtnIncluir;
    QPushButton *BtnAlterar;
    QPushButton *BtnExcluir;
    QPushButton *BtnGravar;
    QPushButton *BtnImprimirRecibo;
    QPushButton *BtnMovimentacaoCorretor;
    QMenu *PopupRecibos;
    QAction *ReciboComprador;
    QAction *ReciboCorretor;
    QAction *ReciboVendedor;
    // "Consulta".
    QButtonGroup *RgLancamentos;
    QCheckBox *CbListarPrevisoes;
    QCheckBox *CbListarRecebidos;
    QGroupBox *PnComissionado;
    QButtonGroup *RgLancamentosDe;
    QTableWidget *GridComissionados;
    ds::DbGrid *GridLancamentos;
    QLabel *LblTipoLancamentos;  // the kind the list shows
    QGroupBox *PnPrevisaoOutras;
    QGroupBox *PnPrevisaoComissoes;
    QLabel *LblOutrasRecebido;
    QLabel *LblOutrasPago;
    QLabel *LblPrevOutrasReceber;
    QLabel *LblPrevOutrasPagar;
    QLabel *LblPrevComReceber;
    QLabel *LblPrevComPagar;
    QLabel *LblTituloComRecebido;
    QLabel *LblComRecebido;
    QLabel *LblComPago;
    QLabel *LblSaldo;
    QLabel *LblTotalComissao;
    // "Cadastro".
    QButtonGroup *RgLancamentoDe;
    QGroupBox *GbLancamentoDe;
    QLineEdit *EdtData;
    QLineEdit *EdtPrevisao;
    QLineEdit *EdtHistorico;
    QLineEdit *EdtForma;
    QLineEdit *EdtValor;
    QButtonGroup *RgValor;
    QButtonGroup *RgTipo;
    QGroupBox *PnRecebimento;
    QLabel *LblPagadaPor;
    QButtonGroup *RgPagador;
    QCheckBox *CbCreditoImobiliaria;
    QLineEdit *EdtValorImobiliaria;
    QGroupBox *PnPagamento;
    QCheckBox *CbSemCorretor;
    QTableWidget *GridCorretorLancamento;
    QLineEdit *EdtMovimentar;
    QLineEdit *EdtDescricaoLancamento;
    QLabel *LblInformacao;
    // The wait panel over the form (CriarPainelBusca).
    QWidget *pnBuscandoRegistros;
    QLabel *pnBuscandoRegistrosInterior;

protected:
    // The broker's movement report on screen.
    virtual void EmitirRelatorio(TFrm_RelPaiSimples &relatorio);
    void closeEvent(QCloseEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void reject() override;

private:
    void montarConsulta();
    void montarCadastro();
    void lerParticipantes();
    void estadoMudou();
    void atualizarCadastro();
    void paginaMudou(int pagina);
    void lancamentoDeMudou();
    void BtnIncluirClick();
    void BtnAlterarClick();
    void BtnExcluirClick();
    void BtnGravarClick();
    bool gravarNovo();
    bool gravarAlterado();
    void BtnMovimentacaoCorretorClick();
    void ReciboCompradorClick();
    void ReciboCorretorClick();
    void imprimirRecibo(std::optional<int> corretor);
    // The posting dialog over the entry's signed amount; false when there is no entry to post.
    struct Movimento;
    Movimento perguntarMovimento();
    bool editando() const;
    // Closing is refused, with the message, while an entry is being edited.
    bool recusarFechar();

    TDM &m_dm;
    Cadeia &m_lancamentos;
    int m_venda;
    ds::DataSource m_fonte;
    bool m_movimentarAoGravar = false;
    bool m_trocandoPagina = false;
    TotaisLancamentos m_totais;
};

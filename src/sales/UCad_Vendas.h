#pragma once

#include "common/forms/UCad_Pai.h"
#include "platform/data/DataSource.h"
#include "sales/ConsultaLancamentosVenda.h"
#include "sales/RegrasComissao.h"

#include <QVariant>
#include <functional>
#include <optional>

class Cadeia;
class QAction;
class QButtonGroup;
class QMenu;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDM;
class TDM_2;
namespace ds {
struct Delta;
}

// The sale registry ("VENDAS - Cadastro"): the sale of a property with its
// buyer, seller and main broker, the commission and its participants, the
// secondary buyers and sellers and, for the agency's own property, the
// instalments kept as a receivable. A sale is archived, never deleted.
class TFrm_Cad_Vendas : public TFrm_Cad_Pai
{
    Q_OBJECT

public:
    TFrm_Cad_Vendas(QWidget *owner, TDM &dm, TDM_2 &dm2);
    ~TFrm_Cad_Vendas() override;

    // What the commission control reads: the mode of the commission button
    // and the agency code of the bar's item (empty for all, "0" for none).
    int ModoComissoes() const { return m_modoComissoes; }
    QString AgenciaComissoes() const;

    // Recomputes the commission columns of the sale being edited; with
    // `perguntar`, a sale that has a commission asks first.
    // False when the user declined the recalculation.
    bool RecalcularComissoes(bool perguntar);
    void AbrirParticipantes();
    void AtualizarTotaisParticipantes();
    bool ConferirDivisaoComissionados() const;
    void MostrarNomeAgencia();

    // Header.
    QPushButton *BtnDocumentos;
    QPushButton *BtnComissoes;
    QPushButton *BtnCreditos;
    QLineEdit *EdtDataDE;
    QLineEdit *EdtDataATE;
    // Record.
    QLabel *DBTCodigo;
    QLineEdit *EdtCodImovel;
    QLineEdit *EdtEnderecoImovel;
    QPushButton *BtnCadImovel;
    QLineEdit *EdtCodLocatario;  // the buyer
    QLineEdit *EdtNomeComprador;
    QPushButton *BtnCadComprador;
    QLineEdit *EdtData;
    QCheckBox *CbImovelProprio;
    QTabWidget *PageControl2;
    QWidget *TSGeral;
    QWidget *TSPagamento;
    QWidget *TabSheet2;  // commission
    QWidget *TSSecundarios;
    QWidget *TSObservacoes;
    // Venda.
    QLineEdit *EdtValorTotal;
    QLineEdit *EdtCodCorretor;
    QLineEdit *EdtNomeCorretor;
    QPushButton *BtnCadCorretor;
    QLineEdit *EdtCodAgencia;
    QLineEdit *EdtNomeAgencia;
    // Commission.
    QLabel *LblTotalVenda;
    QLineEdit *dbEdtTotalComissao;
    QLineEdit *dbEdtValorComissao;
    QLineEdit *DBEdit33;  // gift discount
    QLineEdit *DBEdit34;  // invoice discount
    QLineEdit *DBEdit20;  // agency value
    QLineEdit *DBEdit24;  // agency percentage
    QLineEdit *DBEdit21;  // brokers' value
    QLineEdit *DBEdit25;  // brokers' percentage
    QLabel *PnTotalComissao;
    QLabel *LblTotalPercentual;
    QLabel *LblTotalValor;
    QLineEdit *EdtCorretorParticipante;
    QLineEdit *EdtNomeParticipante;
    QPushButton *BtnCorretores;
    QLineEdit *EdtPercentual;
    QLineEdit *DBEdit18;  // participant's value
    QPushButton *BtnIncluiParticipante;
    QPushButton *BtnExcluiParticipante;
    QPushButton *BtnGravarPart;
    QPushButton *BtnEquipe;
    ds::DbGrid *GridParticipantes;
    // Secondary parties.
    QLabel *LblAvisoSecundarios;
    QWidget *PnSecundarios;
    QLabel *LblPercentualPrincipal;
    QLineEdit *EdtCompradorSecundario;
    QLineEdit *EdtNomeSecundario;
    QPushButton *BtnProprietario;
    QLineEdit *DBEdit32;  // secondary buyer's percentage
    QPushButton *BtnInc1;
    QPushButton *BitBtn2;  // Excluir / Cancelar
    QPushButton *BitBtn3;  // Gravar
    ds::DbGrid *GridCompradores;
    ds::DbGrid *GridVendedores;
    // Instalments.
    QLabel *LblParcelas;
    QLabel *LblRepasse;
    QPushButton *BtnGerar;
    QPushButton *BtnAbrir;
    QPushButton *BtnQuitar;
    ds::DbGrid *GridParcelas;
    QPlainTextEdit *MemoFormaPagamento;
    // Links and reports.
    QPushButton *Btnimovel;     // "Consultar Imóvel"
    QPushButton *SpeedButton1;  // "Consultar Comprador"
    QPushButton *BtnFuncoes;
    QMenu *PopupFuncoes;
    QAction *Exportaremailsparamaladireta1;
    QMenu *PopupCreditos;
    // The six credits reports, in the menu's order.
    QList<QAction *> ItensCreditos;
    // Movements.
    QWidget *TabSheet3;
    QPushButton *BtnDetalhamento;
    QPushButton *SbRelatorio;
    QButtonGroup *rgFiltrarMovimentacoes;
    QCheckBox *cbListarPrevisoes;
    QCheckBox *cbListarRecebPgto;
    ds::DbGrid *DBGrid1;
    QLabel *LblTotalRecebido;
    QLabel *LblTotalPago;
    QLabel *LblSaldo;
    QLabel *LblPrevistoReceber;
    QLabel *LblPrevistoPagar;

    // The sale's ledger rows as the movements tab filters them, then its totals.
    void ListarMovimentacoes();
    void CalcularTotaisMovimentacoes();

    ds::DataSource dsVendaParticipantes;
    ds::DataSource dsVendaLancamentos;
    ds::DataSource dsCompradoresSecundarios;
    ds::DataSource dsVendedoresSecundarios;
    ds::DataSource dsParcelas;

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormActivate() override;
    void BtnExecutaPesquisaClick() override;
    void btnIncluirClick() override;
    void btnGravarClick() override;
    void btnExcluirClick() override;
    void BtnClonarClick() override;

private:
    Cadeia &vendas() const;
    int vendaAtual() const;
    bool inserindo() const;
    bool editando() const;
    QString periodo() const;
    bool registroAberto();
    void montarCabecalho();
    void montarCadastro();
    QWidget *montarVenda();
    QWidget *montarPagamento();
    QWidget *montarComissao();
    QWidget *montarSecundarios();
    void ligarRegras();
    void DtSrcDataChange();
    void TSCadastroShow();
    void PageControl2Changed(int indice);
    QWidget *montarMovimentacoes();
    FiltroLancamentos filtroMovimentacoes() const;
    // A broker-user without the agency manager's rights moves no money here.
    bool movimentacoesNegadas() const;
    void BtnDetalhamentoClick();
    void montarLigacoes();
    QPushButton *botaoConsultar(QWidget *pai, const char *nome, const char *dica, const char *acao, const char *classe, const char *campo);
    void atualizarLigacoes();
    void abrirCadastroDoCampo(const char *acao, const char *classe, const char *campo);
    void BtnDocumentosClick();
    void BtnRelatorioClick();
    void RelatorioCreditos(int item);
    void Exportaremailsparamaladireta1Click();
    void SbRelatorioClick();

    // Look-ups and typed codes.
    void BtnCadImovelClick();
    void EdtCodImovelExit();
    void BtnCadCompradorClick();
    void BtnCadCorretorClick();
    void EdtCodCorretorExit();
    void BtnComissoesClick();

    // Commission.
    ComissaoVenda lerComissao() const;
    void gravarComissao(const ComissaoVenda &c);
    void editarComissao(EdicaoComissao edicao);
    void desfazerComissao(const ComissaoVenda &c);
    void mostrarLiquida();
    void TabSheet2Show();
    bool TabSheet2Exit();
    void BtnCorretoresClick();
    void BtnIncluiParticipanteClick();
    void BtnExcluiParticipanteClick();
    void BtnGravarPartClick();
    void EdtPercentualExit();
    void DBEdit18Exit();
    void dsVendaParticipantesStateChange();
    void BtnEquipeClick();
    bool recusarSemVenda(const QString &mensagem);

    // Secondary parties.
    void TSSecundariosShow();
    void AbrirCompradoresSecundarios();
    void AbrirVendedoresSecundarios();
    void AtualizarPercentualCompradorPrincipal();
    void BtnInc1Click();
    void BtnProprietarioClick();
    void DBEdit32Exit();
    void BitBtn3Click();
    void BitBtn2Click();
    void DsCompradoresSecundariosDataChange();
    void aplicarCompradoresSecundarios();

    // Instalments.
    void CbImovelProprioClick();
    void mostrarPagamento();
    void TSCadastroEnter();
    void carregarParcelas();
    void BtnGerarClick();
    void BtnAbrirClick();
    void BtnQuitarClick();
    std::optional<int> abrirContaReceber(int conta, const QVariantMap &nova);

    // The sale's side writes inside its save's transaction.
    void aoGravarVenda(const ds::Delta &delta);

    TDM &m_dm;
    TDM_2 &m_dm2;
    QString m_sqlBase;      // the chain's text as the window found it
    QString m_sqlPesquisa;  // with a broker-user's restriction
    int m_modoComissoes = 0;
    // The commission columns as they stood when a commission box took the focus.
    std::optional<ComissaoVenda> m_comissaoAoEntrar;
    bool m_mostrando = true;
    bool m_conferindo = false;
    bool m_incluindo = false;
    // The period of the last search: leaving a period box unchanged searches nothing.
    QString m_periodoPesquisado;
    int m_abaAnterior = 0;
    std::function<void(const ds::Delta &)> m_depoisDoRegistroAnterior;
};

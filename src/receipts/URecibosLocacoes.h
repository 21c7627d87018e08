#pragma once

#include "platform/data/MemDataSet.h"
#include "receipts/FormularioRecibos.h"
#include "receipts/RecibosLocacoesCampos.h"

#include <QDialog>
#include <QRect>
#include <QSqlDatabase>
#include <functional>
#include <memory>

class Cadeia;
class ImpressaoRecibos;
class QAction;
class QButtonGroup;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QWidget;
namespace ds {
class DataSource;
class DbGrid;
class Field;
}

// The receipts of a run, in one of two modes for the form's whole life
// (tenant receipts "LOCATARIO" or owner receipts "PROPRIETARIO"): the
// headers and the items of the current one, their editing, marking, the
// settlement history of the contract and the commands of the other
// operations. Only the operations write the database.
class TFrm_RecibosLocacoes : public QDialog, public FormularioRecibos
{
    Q_OBJECT

public:
    TFrm_RecibosLocacoes(QWidget *dono, const QSqlDatabase &db);
    ~TFrm_RecibosLocacoes() override;

    void DefinirModo(const Modo &modo) override;
    void DefinirExecucao(const Execucao &execucao) override;
    ds::MemDataSet &CdsRecLocTemp() override { return m_cabecalhos; }
    ds::MemDataSet &CdsDRecLocTemp() override { return m_itens; }
    // Refused with the central message when the mode's right is "N".
    int Exibir() override;

    const Modo &modo() const { return m_modo; }
    const Execucao &execucao() const { return m_execucao; }
    QSqlDatabase banco() const { return m_db; }
    bool ModoProprietario() const { return m_modo.modo != u"LOCATARIO"; }
    QString PastaEmailUsuario() const;
    // Set when an item dialog stored its entry at once: the settlement
    // deletes those entries.
    bool LancamentoRapidoGravado = false;

    // The calculated header fields (payout data, documents, instalment)
    // are read from the database only while both are on and the receipt is
    // not being edited; BLOQUEADO is always computed. An operation that
    // reads them turns CalculaCamposRecibo on for its duration.
    void DefinirCalculaCamposRecibo(bool ligado);
    bool CalculaCamposRecibo() const { return m_calculaCampos; }
    void DefinirControlesAtivos(bool ligado);
    bool ControlesAtivos() const { return m_controlesAtivos; }
    // Turns CalculaCamposRecibo on while it lives.
    class CalculandoCampos
    {
    public:
        explicit CalculandoCampos(TFrm_RecibosLocacoes &f);
        ~CalculandoCampos();

    private:
        TFrm_RecibosLocacoes &m_f;
        bool m_antes;
    };

    // What the operations read of the form.
    // The receipts in the grid's current order (by rental unless the user
    // sorted by another column), and the marked ones among them.
    QList<ds::Bookmark> RecibosNaOrdem() const;
    QList<ds::Bookmark> RecibosMarcados() const;
    ds::Bookmark ReciboAtual() const;
    bool ReciboQuitado() const;
    bool ReciboBloqueadoAtual() const;
    // "Recebido pelo" on "Caixa", "Lançar no Caixa" on "Sim", "Exibir" on
    // "Sintético" (only when the choice is shown).
    bool QuitacaoPeloCaixa() const;
    bool LancarNoCaixa() const;
    bool VisaoSintetica() const;
    // The filter text of the current receipt's items (the item grid's).
    QString FiltroItensDoRecibo() const;

    // The lines the item grid shows: those of the current header.
    void MostrarItensDoRecibo();
    // Sums the current header's items into RL_VALOR and RL_VALORPAGO.
    void CdsDRecLocTempAfterPost();
    // Runs after the receipts changed in bulk (settled, reversed, refreshed):
    // grids, buttons and labels follow the current receipt again.
    void AtualizarRecibo();

    // Editing.
    void BtnLancaClick();
    void GridItensDblClick();
    void BtnExcluiClick();
    void ExcluirItensValorZero();
    void ExcluirRecibo();
    void ExcluirRecibosMarcados();
    void ExcluirRecibosNegativos();
    void AlterarObservacao();
    // "Gravar" saves the receipt's remark; "&Gerar" makes the owners' cheques.
    void BtnGerarClick();
    void BtnChequesClick();
    void EdtTotalExit();
    // Settlement: "TODOS", "MARCADOS" or "SELECIONADO".
    void QuitarRecibos(const QString &modo);
    // "Recibo Selecionado..." (false) and "Todos Recibos..." (true) of popEstorno.
    void EstornarRecibos(bool todos);
    // Marking.
    void MarcarTodos(bool marcar);
    void GridLocacoesDblClick();
    // History.
    void BtnHistQuitClick();
    void BitBtn6Click();
    void CarregarHistorico();
    void pnReciboDeClick();
    void BtnMotivo1Click();

    // Receipts grid and items.
    ds::DbGrid *GridLocacoes;
    ds::DbGrid *GridItens;
    QLabel *LblLocacoes;
    QLabel *LblQuantRecibos;
    QLabel *LblProcesso;
    QPushButton *pnReciboDe;
    QLabel *parc1;
    QLabel *Label15;
    QFrame *Bevel6;
    QLineEdit *EdtTotal;
    QLabel *pnBuscandoRegistros;
    QWidget *PnRecibos;
    // Settlement choices and commands.
    QGroupBox *RGQuitacao;
    QButtonGroup *GrupoQuitacao;
    QGroupBox *RGLancar;
    QButtonGroup *GrupoLancar;
    QGroupBox *RgTipoRecibo;
    QButtonGroup *GrupoTipoRecibo;
    QWidget *PnBotoes;
    QPushButton *BtnQuitarTodos;
    QPushButton *BtnQuitarMarcados;
    QPushButton *BtnQuitarSelecionado;
    QWidget *PnlProgresso1;
    QLabel *LblLocacao1;
    QProgressBar *ProgressBar1;
    QPushButton *BtnCancelaProcesso1;
    // Marking and editing.
    QPushButton *BtnMarca;
    QPushButton *BtnDesmarca;
    QPushButton *btnExcMarcados;
    QPushButton *BtnLanca;
    QPushButton *BtnExclui;
    QPushButton *BtnAlteraItens;
    // The same button under the name the run's first tests knew.
    QPushButton *const &BtnAlterar = BtnAlteraItens;
    QPushButton *BtnOpcoes;
    QMenu *PopupMenu1;
    QMenu *PopupItens;
    QAction *ExcluirRecibo1;
    QAction *ExcluirRecibosNegativos1;
    QAction *ExcluirItensZero1;
    QAction *AlterarObservacao1;
    QAction *Visualizardadosealterardata1;
    QAction *BloquearLocao1;
    QAction *IncluirItem1;
    QAction *AlterarItem1;
    QAction *ExcluirItem1;
    // Printing and e-mail.
    QPushButton *BtnImprimir;
    QPushButton *BtnVisualizar;
    QPushButton *SpeedButton1;
    QPushButton *Btnemail;
    QPushButton *BtnDocumento;
    QMenu *PopupRecibo;
    QMenu *MenuImpressao;
    QAction *ReciboSelecionado1;
    QAction *ReciboLocaesMarcadas1;
    QAction *ReciboLocaesTodas1;
    QAction *ReciboLocaesQuitadas1;
    QAction *EnviarRecibo1;
    // The preview menu of "&Visualizar" and the print menu of "&Imprimir"
    // (their context menus), the receipt-model menu items and the e-mail menu.
    QMenu *PopupVisualizar;
    QMenu *PopupImprimir;
    QMenu *PopupEmail;
    QAction *PrDefinido1;
    QAction *PrDefinido1Via1;
    QAction *DefinidoviaWord1;
    QAction *DefinidoviaGeradordeRelatrios1;
    // "Relatório" of the preview and print menus.
    QAction *Relatorio1;
    QAction *Relatorio2;
    // The print commands behind the buttons and menus above.
    ImpressaoRecibos &Impressao() { return *m_impressao; }
    // Set once printing is wired: the print buttons then follow the rule of
    // the current receipt.
    bool ImpressaoDisponivel = false;
    // The predefined receipt's copies setting (initially CF_RECIBOSDUASVIAS),
    // the print action and the print selection.
    QString DuasVias;
    QString AcaoImpressao = QStringLiteral("VISUALIZAR");
    QString SelecaoImpressao = QStringLiteral("SELECIONADO");
    // Reversal.
    QPushButton *BtnEstornar;
    QMenu *popEstorno;
    QAction *Selecionada1;
    QAction *odas1;
    bool EstornoDisponivel = false;
    // Owner payout aids, statements and reports; collection.
    QPushButton *BtnCheques;
    QPushButton *BtnBanco;
    QAction *RelacaoDeposito1;
    QAction *EnviarExtrato1;
    // The e-mail of owner statements behind EnviarExtrato1, set by whoever
    // registers the statements; the item waits for it and the e-mail centre.
    std::function<void()> EnviarExtratoProprietario;
    // The owners' deposit list behind BtnBanco and "Relação para Depósito"
    // in owner mode, set the same way.
    std::function<void()> MontarRelacaoDeposito;
    QMenu *MenuRelatorios;
    // Cheques panel, also borrowed for the receipt's remark.
    QWidget *PnlCheques;
    QLabel *Panel8;
    QGroupBox *RGGerar;
    QButtonGroup *GrupoGerar;  // "&Selecionado", "&Marcados", "&Não Marcados", "&Todos"
    QCheckBox *CkNominal;
    QCheckBox *CkCruzado;
    QCheckBox *CkRef;
    QCheckBox *CBApenasComCheque;
    QCheckBox *CBUnico;
    QWidget *PnlOpcoesCheques;  // the check boxes, hidden with RGGerar for the remark
    QPlainTextEdit *MemoObs;
    QPushButton *BtnGerar;
    QPushButton *BitBtn1;
    // History.
    QPushButton *BtnHistQuit;
    QPushButton *BtnMotivo1;
    QWidget *PnHist;
    QTabWidget *PgHist;
    QWidget *TabRecebimentos;
    QWidget *TabPagamentos;
    ds::DbGrid *GridHistorico;
    ds::DbGrid *GridDHistorico;
    ds::DbGrid *GridProHist;
    ds::DbGrid *GridDProHist;
    QLabel *Label7;
    QLabel *Label5;
    QLabel *Label8;
    QLabel *Label9;
    QLabel *Label12;
    QLabel *Label13;
    QPushButton *BitBtn6;
    Cadeia *cds_historico;
    Cadeia *cds_dhistorico;
    Cadeia *cds_prohist;
    Cadeia *cds_Dprohist;
    QPushButton *BtnFechar;

protected:
    void showEvent(QShowEvent *evento) override;
    void done(int resultado) override;
    void resizeEvent(QResizeEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void criarDataSets();
    void definirColunasRecibos();
    void criarGrades();
    void criarComandosQuitacao();
    void criarComandosEdicao();
    void criarComandosImpressao();
    void criarImpressao();
    void atualizarGeradores();
    void criarComandosEstorno();
    void criarComandosProprietario();
    void criarPainelCheques();
    void gerarCheques();
    void criarHistorico();
    void montarTela();
    void lerConfiguracoes();
    void aplicarDireitos();
    void mostrarComandosInferiores(bool mostrar);
    void aplicarReciboUnico();
    void calcularCampos(ds::DataSet &d);
    QVariantHash camposDoRecibo();
    void reciboMudou();
    void itemMudou();
    bool linhaDescricao() const;
    void atualizarBotoesImpressao();
    void ordenar(ds::DataSet &d, ds::Field *campo, bool mensagem);
    void atualizarQuantidade();
    void excluirItensDoRecibo();
    void mostrarBuscando(const QString &texto);
    void FormShow();
    void FormClose();
    void FormResize();
    void ajustarColunaEndereco();
    bool recusarAlteracao(bool exigirRecibo);
    bool recusarReciboQuitado();
    bool recusarListaVazia();
    bool janelaRegistrada(const QString &classe) const;
    void abrirJanelaRegistrada(const QString &classe);
    bool telaPequena() const;
    int larguraColuna7() const;
    void estreitar();

    QSqlDatabase m_db;
    ds::MemDataSet m_cabecalhos;
    ds::MemDataSet m_itens;
    ds::DataSource *DSRecLocTemp;
    ds::DataSource *DsDRecLocTemp;
    ds::DataSource *m_fonteHistorico;
    ds::DataSource *m_fonteDHistorico;
    ds::DataSource *m_fonteProHist;
    ds::DataSource *m_fonteDProHist;
    std::unique_ptr<LeitorCamposRecibo> m_leitor;
    std::unique_ptr<ImpressaoRecibos> m_impressao;
    Modo m_modo;
    Execucao m_execucao;
    ConfiguracoesRecibos m_cfg;
    bool m_calculaCampos = true;
    bool m_controlesAtivos = false;
    bool m_reciboUnico = false;
    bool m_somenteConsulta = false;
    bool m_voltandoDoHistorico = false;
    QRect m_geometriaAntesHistorico;
    bool m_totalizando = false;
};

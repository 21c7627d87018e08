#pragma once

#include "common/forms/CadastroPai.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;
class MarcacaoSelecao;
class TFrm_FiltroEspecial;
namespace ds {
class DataSource;
class DbGrid;
}

// The agency combo of the registries and look-ups: "TODAS AS AGÊNCIAS",
// "SEM AGÊNCIA" (unless left out), then one item "code  -  name" per agency,
// its code as the item's data.
void PreencherAgencias(QComboBox *combo, bool semAgencia = true);
// The agency code of such an item (its first three characters, trimmed).
QString CodigoAgencia(const QString &item);
// Places a busy panel 6 pixels left of and 2 pixels above its window's centre.
void CentralizarPainel(QWidget *painel);
// The red busy panel of the registries over `janela`, hidden: "AGUARDE,
// BUSCANDO DADOS..." (its first line, given in `interior`) over "CONSULTANDO
// BANCO DE DADOS".
QWidget *CriarPainelBusca(QWidget *janela, QLabel *&interior);

// The base registry form: a "Consulta" tab with the list and a "Cadastro"
// tab that each registry lays out, the function-key toolbar, the filter bar,
// the agency bar and the busy panel, over ControleCadastro. Registries
// override the handlers they extend and call the base's one.
class TFrm_Cad_Pai : public QWidget
{
    Q_OBJECT

public:
    // The constructors' sources.
    static FonteCadastro CreateQuery(SqlQuery &query);
    static FonteCadastro CreateQueryAgencia(SqlQuery &query, const QString &agencia, const QString &codigoAgencia,
                                            const QString &gerente);
    static FonteCadastro CreateQueryLista(SqlQuery &query, ds::ClientDataSet &lista, const QString &multiplos);
    static FonteCadastro CreateQueryListaAgencia(SqlQuery &query, ds::ClientDataSet &lista, const QString &agencia,
                                                 const QString &codigoAgencia, const QString &gerente, const QString &multiplos);
    static FonteCadastro CreateDataSet(SqlQuery &dataSet);
    static FonteCadastro CreateDataSetAgencia(SqlQuery &dataSet, const QString &agencia, const QString &codigoAgencia,
                                              const QString &gerente);
    static FonteCadastro CreateDataSetLista(SqlQuery &dataSet, ds::ClientDataSet &lista, const QString &multiplos);
    static FonteCadastro CreateDataSetListaAgencia(SqlQuery &dataSet, ds::ClientDataSet &lista, const QString &agencia,
                                                  const QString &codigoAgencia, const QString &gerente);

    // `dados` is DtSrc's dataset; `nome` the form's name (its section in PADRAO_TELAS.INI).
    TFrm_Cad_Pai(QWidget *owner, const FonteCadastro &fonte, ds::ClientDataSet &dados, const QString &nome);
    ~TFrm_Cad_Pai() override;

    ControleCadastro &controle() { return m_controle; }

    // Runs the creation handler once (first show does it when nobody did).
    void criar();
    // A user who may only read: typing starts no edit, the writing buttons go.
    void SomenteLeitura();
    // A caller's view of part of the list (one rental's entries): `texto` is
    // searched once the window is shown.
    void PesquisarAoMostrar(const QString &texto);

    // Enables the toolbar by the data source's state; descendants with
    // buttons of their own extend it.
    virtual void AtualizarBotoes();
    // The list grid shows only these fields' columns.
    void MostrarSoColunas(const QStringList &colunas);
    // A button of the screen's own at the head of the toolbar; `dica` is
    // "short|long" as the toolbar's hints.
    QPushButton *AdicionarBotao(const char *nome, const QString &texto, const QString &dica);
    void AplicarFiltroQuery(SqlQuery &query, const QString &coluna, const QString &valor);
    void CentralizarPainelBusca();
    void LerPadraoTela();
    void GravarPadraoTela();

    ds::DataSource *DtSrc;
    QLabel *LblTitulo;
    QLabel *lbSubTitulo;
    QWidget *pnFiltro;
    QLabel *lblFiltro;
    QPushButton *btnRemover;
    QTabWidget *PageControl1;
    QWidget *TSConsulta;
    QWidget *TSCadastro;
    ds::DbGrid *DBGridLista;
    QWidget *PnExclusao;
    QPushButton *BtnMarcar;
    QPushButton *BtnDesmarcar;
    QPushButton *BtnExcluirMarcados1;
    QProgressBar *pBexclusao;
    QLineEdit *EdtPesquisa;
    QPushButton *BtnExecutaPesquisa;
    QPushButton *BtnExcMultiplos;
    QLabel *StsBr0;
    QLabel *StsBr1;
    QWidget *pnAgenciaBottom;
    QComboBox *cbAgenciaNome;
    QCheckBox *cbBottomGerente;
    QLineEdit *edtQtdeRegistros;
    QWidget *pnBuscandoRegistros;
    QLabel *pnBuscandoRegistrosInterior;
    QMenu *PopInstrucao;
    QPushButton *BtnRelatorio;
    QPushButton *btnFiltrar;
    QPushButton *BtnClonar;
    QPushButton *BtnIncluir;
    QPushButton *BtnGravar;
    QPushButton *BtnExcluir;
    QPushButton *BtnCancelar;
    QPushButton *BtnFechar;

protected:
    // The size the window opens at in the main window's area while the user
    // has kept none of his own, as far as the area allows.
    void definirTamanhoInicial(QSize tamanho) { m_tamanhoInicial = tamanho; }
    virtual void FormCreate();
    virtual void FormShow();
    // Each time the window becomes the active one.
    virtual void FormActivate();
    // When another of the program's windows becomes the active one; never
    // for the window's own dialogs and message boxes.
    virtual void FormDeactivate() {}
    // F9: the delete button, or the registry's own.
    virtual void clicarExcluir();
    virtual void btnIncluirClick();
    virtual void btnGravarClick();
    virtual void btnExcluirClick();
    virtual void btnCancelarClick();
    virtual void btnFiltrarClick();
    virtual void btnRemoverClick();
    virtual void BtnExecutaPesquisaClick();
    virtual void BtnClonarClick();
    virtual void BtnExcMultiplosClick();
    virtual void BtnExcluirMarcados1Click();
    virtual void TSConsultaEnter();

    // The control of the dataset's second field takes the focus.
    void focarSegundoCampo();
    // "a": the selection dialog of `tabela` and its request on the list
    // (`coluna` the code's column); nothing selected leaves the list.
    void ExecutarSelecao(MarcacaoSelecao &selecao, const QString &tabela, const QString &coluna);
    // "Fi&ltrar": the special filter run and its condition on the base query.
    void AplicarFiltroEspecial(TFrm_FiltroEspecial &filtro);

    void showEvent(QShowEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void changeEvent(QEvent *evento) override;

    // A list shared with other windows closes with this one ("APLICANDO
    // AJUSTES..." meanwhile), its query's base text back, so the next window
    // lists it whole.
    bool FecharListaAoSair = false;

private:
    void montarTela();
    void ligarTeclas();
    void mostrarFiltro();
    void mostrarCadastro();
    void executar(const std::function<void()> &passo);
    // The window whose size and state the user sees.
    QWidget *janela();

    ControleCadastro m_controle;
    QSize m_tamanhoInicial;
    bool m_criado = false;
    bool m_mostrado = false;
    QString m_pesquisaAoMostrar;
    // As a child window of the main window's area: its activation there.
    QMetaObject::Connection m_ativacaoMdi;
    bool m_ativaNaArea = false;
};

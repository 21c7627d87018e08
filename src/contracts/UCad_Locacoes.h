#pragma once

#include "common/forms/UCad_Pai.h"

#include <QHash>
#include <utility>
#include <memory>

class MarcacaoSelecao;
class TDM;
struct DialogoLocacao;
class AbasLocacao;
class Cadeia;
namespace ds {
class DbGrid;
}
class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QHBoxLayout;
class QMenu;
class QLayout;
class QPlainTextEdit;

// The rental-contract registry: the list of running and closed contracts,
// the record with its inner tabs, the quick search and the save with the
// registry's own steps. Rules live in the data module's contract chain and
// in RegrasLocacoes; this form wires them to the widgets.
class TFrm_Cad_Locacoes : public TFrm_Cad_Pai
{
    Q_OBJECT

public:
    TFrm_Cad_Locacoes(QWidget *owner, TDM &dm);
    ~TFrm_Cad_Locacoes() override;

    QString SQLBase;
    bool NovaLocacao = false;

    // ---- record tab ----
    QLineEdit *EdtCodigo;
    QLineEdit *EdtCodImovel;
    QLineEdit *EdtImovel;
    QPushButton *BtnCadImovel;
    QLineEdit *EdtCodLocatario;
    QLineEdit *EdtLocatario;
    QPushButton *BtnCadLocatario;
    QLineEdit *EdtDataCadastro;
    QLineEdit *EdtCodigoAuxiliar;
    QCheckBox *CkEspecial;
    QCheckBox *dbRescindido;
    QLineEdit *EdtPasta;
    QGroupBox *GbFinalidade;
    QLineEdit *EdtFinalidade;
    QLabel *LblEncerrada;
    QLabel *LblRescindido;
    QLabel *LblDesconsiderar;
    QLabel *LbDescBonif;
    QLabel *PnlDesocupacao;
    QPushButton *PnlNegativado;
    QTabWidget *PageControl2;
    QWidget *TSGeral;
    QWidget *TSValores;
    QWidget *TSFiadores;
    QWidget *TSObservacoes;
    QWidget *TSLocatariosSecundarios;
    QWidget *TSCalculoMulta;
    QWidget *TSFormaPagamento;
    QLineEdit *EdtInicioLocacao;
    QLineEdit *EdtInicioContrato;
    QLineEdit *EdtFimContrato;
    QLineEdit *EdtMeses;
    QLineEdit *EdtValorOriginal;
    QLineEdit *EdtValor;
    QLabel *LblDescontoOutros;
    QLineEdit *EdtBonif;
    QLineEdit *EdtTaxa;
    QLineEdit *EdtDiaBase;
    QLineEdit *EdtPgtoLoc;
    QLineEdit *EdtPgtoProp;
    QLineEdit *EdtInicioCobranca;
    QLineEdit *EdtBonifValor;
    QLineEdit *EdtTaxaValor;
    QCheckBox *CBTaxa;
    QLineEdit *EdtLiquido;
    QLineEdit *EdtValorComissao;
    QLineEdit *EdtPercentualComissao;
    QLineEdit *EdtDataReajuste;
    QPushButton *btnAlterarDataReajuste;
    QLineEdit *EdtCodIndice;
    QLineEdit *EdtIndice;
    QPushButton *BtnCadIndice;
    QLineEdit *EdtCodBanco;
    QLineEdit *EdtBanco;
    QPushButton *BtnBAnco;
    QLineEdit *EdtChequeBanco;
    QLineEdit *EdtChequeBancoNome;
    QPushButton *BtnChequeBanco;
    QButtonGroup *RGEndereco;
    QGroupBox *PnlConta = nullptr;
    QLineEdit *EdtContaPrincipal = nullptr;
    QComboBox *ComboContaSecundaria = nullptr;
    QPushButton *BtnEnderecoOutro;
    QPlainTextEdit *MemoObs;
    QLabel *LblFiadoresAviso;
    ds::DbGrid *DBGrid1;  // guarantors
    QPushButton *BtnIncluirFiador;
    QPushButton *BtnExcluirFiador;
    QPushButton *BtnGarantia;
    QLabel *LblLocatariosAviso;
    ds::DbGrid *DBGridLocatarios;  // secondary tenants

    // ---- links to the registries of what the contract names ----
    QPushButton *Btnimovel;
    QPushButton *Btnlocatario;
    QPushButton *BtnProprietario;
    QPushButton *SpeedButton1;  // condominium
    QPushButton *SpeedButton2;  // administrator
    QPushButton *SpeedButton3;  // agency
    QPushButton *btnFuncoes;
    QMenu *PopupMenu1;
    QAction *Exportaremailsparamaladireta1;

    // ---- actions on the contract ----
    QPushButton *BtnMarcados;
    QPushButton *BtnFiltrarEspecial;
    QPushButton *BtnEncerra;
    QPushButton *BtnExcluirLocacoes;
    QPushButton *BtnDocumentos;
    QPushButton *BtnReajusteAutomatico;
    QPushButton *BtnReajusteHistorico;
    // The buttons of the launcher table, by object name.
    QHash<QString, QPushButton *> BotoesDialogos;

    // The net to the owner and the commission shown beside the fee.
    void CalcularLiquidoProprietario();
    // Locks the last-adjustment date once the contract has adjustments.
    void BloquearDataReajuste();

    // Shows the purpose only for the property types that record one.
    void MostrarFinalidade();

    // Offers the property on the agency's site once no contract holds it.
    void OferecerImovelNoSite(int imovel);

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormActivate() override;
    void btnIncluirClick() override;
    void btnGravarClick() override;
    void btnCancelarClick() override;
    void BtnClonarClick() override;
    void BtnExecutaPesquisaClick() override;
    void btnRemoverClick() override;
    void clicarExcluir() override;
    void closeEvent(QCloseEvent *evento) override;

private:
    void montarCadastro();
    void aplicarDireitos();
    void aplicarBox();
    // A tab of either tab set by name, and its index there.
    std::pair<QTabWidget *, int> abaDe(const char *nome) const;
    void mostrarAba(const char *nome, bool visivel);
    void DtSrcDataChange();
    void Pesquisar(const QString &texto);
    void abrirPesquisa(const QString &sql, const QList<std::pair<QString, QVariant>> &parametros);
    void gravar();
    QLayout *montarAcoes(QWidget *pai);
    void atualizarAcoes();
    void AbrirDialogo(const DialogoLocacao &dialogo);
    void BtnEncerraClick();
    void ReativarLocacao();
    void BtnExcluirLocacoesClick();
    void BtnReajusteAutomaticoClick();
    void BtnReajusteHistoricoClick();
    bool comRegistro(const QString &mensagem);
    void BtnMarcadosClick();
    void BtnDocumentosClick();
    void BtnRelatorioClick();
    void BtnFiltrarEspecialClick();
    void perguntarTaxaContrato();
    void ConferirMesesContrato();
    void montarTaxasECobranca();
    void TSGeralShow();
    void montarLigacoes(QFormLayout *cabecalho, QHBoxLayout *linhaImovel, QHBoxLayout *linhaLocatario);
    void taxaDigitada(int digitada);
    void PnlNegativadoClick();
    void montarFiadores();
    void TSFiadoresShow();
    void montarLocatariosSecundarios();
    void TSLocatariosSecundariosShow();
    void botaoDialogo(const DialogoLocacao &dialogo, QPushButton *b);
    void montarEscolhas();
    bool outrosRamos() const;
    void montarOutrosRamos();
    void MostrarDescontoOutrosRamos();
    void TSCadastroShow();
    void DBEdit21Exit();
    void EdtInicioCobrancaExit();
    QString valorDaEscolha(const char *nome) const;
    // What the choices and check boxes of the record enable or show.
    void AplicarRegrasCampos();
    void TSValoresShow();
    void PreencherContasSecundarias();
    void SelecionarContaSecundaria();
    void ComboContaSecundariaChange();
    void BtnIncluirFiadorClick();
    void BtnGarantiaClick();
    void BtnExcluirFiadorClick();
    void mostrarNegativado(const QString &texto, const char *fundo, const char *letra);
    void conferirDia(QLineEdit *edit, bool vazioValido, const QString &mensagem);
    void CBTaxaClick();
    void btnAlterarDataReajusteClick();
    void BtnEnderecoOutroClick();
    void Exportaremailsparamaladireta1Click();
    void abrirCadastro(const char *acao, const char *classe, const char *campo);
    QString configuracao(const char *coluna) const;

    TDM &m_dm;
    std::unique_ptr<MarcacaoSelecao> m_selecao;
    AbasLocacao *m_relacionadas = nullptr;
    // The months question is open: the focus its box takes ends the edit again.
    bool m_conferindoMeses = false;
};

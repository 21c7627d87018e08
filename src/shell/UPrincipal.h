#pragma once

#include "common/data/ContaCobranca.h"
#include "platform/core/Currency.h"

#include <QMainWindow>
#include <QString>
#include <array>
#include <functional>
#include <memory>

class QDialog;
class QLabel;
class QMdiArea;
class QToolBar;
class QWidget;
class TDM;
class Connection_controllerClient;
class TFrm_Principal;

// What later parts of the program plug into the main window. Each is optional:
// a step whose hook is not installed is skipped.
struct GanchosPrincipal
{
    // Builds the action list, the menus of MainMenu1 and the buttons of
    // ToolBar1 and pnAtalhosSuperior; runs during creation, before the
    // captions that depend on the agency's line of business.
    std::function<void(TFrm_Principal &)> MontarAcoes;
    // The login window, made last at start-up.
    std::function<std::unique_ptr<QDialog>()> CriarLogin;
    // A field of the logged user's record (US_COMUNICACAOINTERNA, …); empty
    // before a login.
    std::function<QString(const QString &campo)> CampoUsuarioLogado;
    // First-show steps: one shutdown poll, the reminders.
    std::function<void(TFrm_Principal &)> VerificarFechamentoSistema;
    std::function<void(TFrm_Principal &)> MostrarLembretes;
};
GanchosPrincipal &Ganchos();

// The maker's product page.
QString PaginaProduto();

// The main window: the MDI parent of the registry and consultation windows,
// the owner of the menus, the status bar and the connection monitor, and the
// holder of the process-wide fields other windows read and write.
class TFrm_Principal : public QMainWindow
{
    Q_OBJECT

public:
    // Creation (FormCreate): the audit purge, the process formats, the
    // background picture, the captions and the version.
    explicit TFrm_Principal(TDM &dm, QWidget *parent = nullptr);
    ~TFrm_Principal() override;

    // The main data module, for the windows this one opens.
    TDM &DM() const { return m_dm; }

    void ExibirMenu();
    void OcultarMenu();
    void CentralizarPainelBusca();
    void MostrarDica(const QString &dica);
    void IniciarMonitorConexao();
    void EncerrarMonitorConexao();
    // Background picture: "Carregar nova imagem..." and "Limpar Imagem".
    void Nova1Click();
    void LimparImagem2Click();

    // Runs a named task under the "Processando..." window.
    void ExecutarTarefaProcessando(const QString &tarefa, QWidget *controle, QWidget *imagem);
    // The "Carregando" pause.
    void MostrarCarregando(int milissegundos);
    // The administration fee percentage of a rental contract (0 when not
    // to be calculated).
    Currency TaxaAdministracaoLocacao(const QString &Locacao, bool Calcular) const;

    // The collection account last loaded and its settings (ContaCobranca).
    ContaCobranca &ContasCobranca() { return m_contaCobranca; }
    bool CarregarConfiguracaoCobranca(const QString &Locacao);
    QVariant ValorConfiguracaoCobranca(const QString &Campo) const;
    void GravarConfiguracaoCobranca(const QString &Locacao, const QString &Campo, const QString &Valor) const;
    qint64 TomarContadorCobranca(int conta, const QString &Campo) const;
    // Shares, percentages and programmed entries passed on (Participacoes).
    Currency PercentualParticipacaoImovel(const QString &Imovel, const QString &Cliente) const;
    Currency PercentualParticipacaoLocacao(const QString &Locacao, const QString &Cliente) const;
    static Currency CalcularPercentual(Currency Valor, Currency Percentual);
    bool LancPrgRepassado(const QString &Tipo, const QString &Codigo, const QString &LancPrg, const QString &MesRef,
                          const QString &Proprietario) const;
    // Property status, brokers' notice, client and prospect, website queue.
    bool AtualizarStatusImovel(const QString &Imovel) const;
    void AvisarCorretoresNovoImovel(const QString &Imovel) const;
    void AtualizarInteressadoPeloCliente(const QString &Cliente) const;
    void AtualizarClientePeloInteressado(const QString &Interessado) const;
    void IncluirExclusaoSite(const QString &NossoNumero, const QString &Recibo, const QString &Descricao) const;

    QString EstadoMenu;
    bool CadastroModal = false;
    bool PendenciaAberta = false;
    QString InteressadoAbrir;
    QString OrigemLembretes;
    QString NomeImovel;
    QString NomeImoveis;
    std::unique_ptr<Connection_controllerClient> MonitorConexao;
    // The login window made at start-up; shown at the first show when users
    // exist and freed right after.
    std::unique_ptr<QDialog> FrmLogin;

    QMdiArea *MdiArea;
    QWidget *pnMenuSuperior;
    QToolBar *ToolBar1;
    QToolBar *pnAtalhosSuperior;
    QWidget *btnMenu;
    QLabel *imgMenu_Exibir;
    QLabel *imgMenu_Ocultar;
    QWidget *Panel1;
    std::array<QLabel *, 8> PnlStatus{};
    QLabel *pnVersao;
    QLabel *pnSiteSistema;
    QWidget *pnBuscandoRegistros;
    QLabel *pnBuscandoRegistrosInterior;

    // The picture file shown behind the child windows; empty for none.
    QString ImagemFundo;

    // Choosing a background picture (OpenPictureDialog1); tests replace it.
    std::function<QString()> EscolherImagem;

protected:
    bool event(QEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;

private:
    void montarJanela();
    // A column of the agency's settings row, kept open by the data module.
    QString configuracao(const char *campo) const;
    void excluirLogAntigo();
    void carregarImagemFundo();
    void definirImagem(const QString &arquivo);
    void aplicarOutrosRamos();
    void mostrarPainelMenu(bool aberto);
    void FormShow();
    bool entrarNoSistema();

    TDM &m_dm;
    ContaCobranca m_contaCobranca;
    bool m_mostrado = false;
};

extern TFrm_Principal *Frm_Principal;

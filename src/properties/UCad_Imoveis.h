#pragma once

#include "common/forms/UCad_Pai.h"
#include "properties/FichaImovel.h"
#include "properties/PaginasTipoImovel.h"
#include "properties/RegrasImoveis.h"

#include <QHash>
#include <memory>

class TDM;
class Cadeia;
class QCheckBox;
class QVBoxLayout;
class QScrollArea;
class MarcacaoSelecao;
class AbaFotosImovel;
class AbaVistoria;
class AbaAnexos;
class PainelVideosImovel;
// The property registry: the list of the agency's properties, the record
// with its type details, publication flags and related lists. Rules live in
// the data module's property chains and in RegrasImoveis; this form wires
// them to the widgets.
class TFrm_Cad_Imoveis : public TFrm_Cad_Pai, public FichaImovel
{
    Q_OBJECT

public:
    TFrm_Cad_Imoveis(QWidget *owner, TDM &dm);
    ~TFrm_Cad_Imoveis() override;

    // ---- form state ----
    QString ModoTela = QStringLiteral("CONSULTA");
    bool Iniciando = false;
    QString SQLImoveisBase;
    QString SQLImoveisUsuario;
    QString ProprietarioCarregado;

    // ---- services of the form ----
    void EncerrarEdicao(ds::DataSet &d);
    void AbrirDadosTipoImovel();
    void PrepararDadosTipo();
    void ExibirAbasTipo(const QString &tipo);
    void ExibirPortaisConfigurados();
    bool PossuiPortalMarcado() const;
    void AvisarRepublicacao();
    void CarregarSubtipos();
    QString NomeImovel() const;
    void CarregarInteressadosCompativeis();
    static QString ComplementoTexto(const QString &valor, const QString &rotulo);

    // ---- record tab ----
    QLabel *LblCodigo;
    QLabel *DBTCodigo;
    QComboBox *cbTipo;
    QLabel *LblSubtipo;
    QComboBox *cbSubTipo;
    QWidget *TabSheet1;
    QWidget *tbCaracteristicas;
    PaginasTipoImovel *tcCaracteristicas;
    QWidget *pnInserindo;
    QPushButton *BitBtn5;
    QPushButton *BtnHistoricoProprietario2;
    QPushButton *SpeedButton1;

    QCheckBox *CBTodos;
    QHash<QString, QCheckBox *> CaixasPortais;
    QPushButton *BtnMarcarparaalterar;
    QPushButton *BrnRetirarSite;
    QCheckBox *CBPublicar;
    // The site options by column ("Em Destaque" ... "Enviar Pontos Fortes Site").
    QHash<QString, QCheckBox *> CaixasSite;
    QLineEdit *dbTarjaDesc;
    // A new property saved for the site waits for its photos before the
    // robot may publish it.
    bool AguardandoFotosSite = false;
    void LiberarPublicacaoAposFotos();
    QPushButton *BtnAbreSite;
    QScrollArea *sbPublicacaoSite;
    QLineEdit *EdtTitulo;
    QPushButton *BtnCopia;
    QPushButton *BtnCopia2;
    QComboBox *cbSiteMenu;
    QComboBox *cbSiteMenuLocacao;

    QWidget *PnlEstado;
    QLabel *LblEstado;
    QLabel *LblOcupante;
    QLabel *DBEdtOcupante;
    QLabel *LblPrevisao;
    QLabel *DBEdtPrevisao;
    QWidget *PnlAvisoDesocupacao;
    QWidget *PnlBox;
    QWidget *PnlAtividadeDiferenciada;
    QLabel *LblLocalizacao;
    QLabel *LblAndar;
    QLabel *LblDescricao;

    // ---- the list tab and the toolbar ----
    QPushButton *BtnExcluirImoveis;
    QPushButton *BtnMarcados;
    QPushButton *BtnFiltrarEspecial;
    QPushButton *BtnGrupos;
    QPushButton *BtnDocumentos;
    QPushButton *btnFuncoes;
    QPushButton *BtnMapas;
    QPushButton *BtnReajustes;
    QPushButton *BtnRecebimentos;
    QPushButton *BtnPagamentos;
    QPushButton *SpeedButton10;
    QPushButton *BtnRelacao;
    QMenu *PopupMenu1;
    QAction *Exportaremailsparamaladireta1;

    // The characteristic pages, by the bit of RegrasImoveis' AbaCaracteristica.
    QHash<unsigned, QWidget *> PaginasCaracteristicas;
    // The related-records pages of PageControl1 by object name.
    QHash<QString, QWidget *> PaginasRelacionadas;


    // ---- related pages ----
    QLabel *LblQuantidade;
    ds::DbGrid *DBGrid8;
    QPushButton *BtnEnviaEmailAgenciador;
    QLabel *LblQuantidade2;
    QLabel *LblPercentual;
    QPushButton *BtnAtualiza;
    QPushButton *BtnIncluiParticipante;
    QPushButton *BtnAdicionaNovidade;
    QPushButton *BtnGravaNovidade;
    QPushButton *BtnExcluiNovidade;
    QLabel *lbCaracteres;
    QLabel *lbItens;
    QLineEdit *dbPontosFortes;
    QPushButton *BtnInc;
    QPushButton *BtnGrav;
    QPushButton *BtnExc;
    QLabel *LbRecibos;
    QLabel *LbItensRecibos;
    ds::DbGrid *DBGrid15;
    QWidget *PnlParcelas;
    ds::DbGrid *GridParcelas;
    QPushButton *BtnAbrir;
    QPushButton *BtnProposta;
    QPushButton *BtnPagamentos1;
    // The pages' consult buttons (open the registry on the current record)
    // and action buttons (begin a new record for the property).
    QPushButton *BtnLocacao;
    QPushButton *BtnVenda;
    QPushButton *BtnReserva;
    QPushButton *BtnVisita;
    QPushButton *BtnCadLocacao;
    QPushButton *BtnCadVendas;
    QPushButton *BtnCadReserva;
    QPushButton *BtnCadVisita;
    QPushButton *SpeedButton2;
    QPushButton *SpeedButton3;
    // The photos, attachments and videos pages' own controls.
    AbaFotosImovel *AbaFotos;
    // The inspections tab; none without the second data module.
    AbaVistoria *AbaVistorias = nullptr;
    AbaAnexos *AbaAnexosImovel;
    PainelVideosImovel *PainelVideos;

    // The owner-change wizard of a property under a running contract, on the
    // current property (offered only to users who may change it).
    void AbrirAlteracaoProprietario();
    QString NomeImoveis() const;

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormActivate() override;
    void FormDeactivate() override;
    void clicarExcluir() override;
    void btnIncluirClick() override;
    void btnGravarClick() override;
    void btnCancelarClick() override;
    void btnRemoverClick() override;
    void BtnExecutaPesquisaClick() override;
    void BtnClonarClick() override;
    void TSConsultaEnter() override;
    void closeEvent(QCloseEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    struct Consulta;
    void montarCadastro();
    void ligarFicha();
    void montarPublicacao();
    void montarCaracteristicas();
    void montarRelacionadas();
    void montarBarra();
    void ligar(QLineEdit *e, const char *campo);
    void ligar(QCheckBox *c, const char *campo);
    QLineEdit *campo(QWidget *pai, const char *nome, const char *campo);
    QCheckBox *caixa(QWidget *pai, const char *nome, const QString &titulo, const char *campo);

    void aplicarColunas();
    void IniciarDetalheAusente(const QString &tipo);
    bool DetalheEmBranco(const Cadeia &d) const;
    void aplicarDireitos();
    void aplicarOutrosRamos();
    void preencherTipos();
    void preencherMenusSite();

    void DtSrcDataChange();
    void DtSrcStateChange();
    void TSCadastroShow();
    void MostrarTipoDoRegistro();
    void SeguirRegistroMostrado();
    void cbTipoChange(int indice);
    void cbSubTipoChange(int indice);
    void CBTaxaClick();
    void mostrarPaginaRelacionada(QWidget *pagina);
    void TSInteressadosShow();
    void DsReciboImovelDataChange();
    void dsVendasDataChange();
    void montarRecibosEParcelas();
    void montarNovidades();
    void montarFotosAnexosVideos();
    bool arquivosSomenteLeitura(const char *direitoAba) const;
    void montarPontosFortes(QVBoxLayout *v);
    void avisarPontosFortes(bool itens, bool caracteres);
    void BtnIncClick();
    void dbPontosFortesChange();
    void DsPontosFortesDataChange();
    void TabSheet1Show();
    void mostrarSituacao(QWidget *pagina);
    void mostrarPercentualProprietario();
    void BtnEnviaEmailAgenciadorClick();
    void BtnAtualizaClick();
    void BtnRelatorioClick();
    void BtnDocumentosClick();
    void BtnTaxaClick();
    void BtnAbreSiteClick();
    void CBPublicarClick();
    void habilitarOpcoesSite(bool publicado);
    void perguntarDesmarcarPortais();
    void BrnRetirarSiteClick();
    void cbSiteMenuChange(QComboBox *menu, const char *coluna);
    void mostrarMenusSite();
    void dbTarjaDescChange();
    void BtnCopiaClick();
    void BtnCopia2Click();
    void acrescentarAoTitulo(const QString &texto);
    void BtnGruposClick();
    void BtnMapasClick();
    void BtnFiltrarEspecialClick();
    void SpeedButton10Click();
    void BtnRelacaoClick();
    void BtnPropostaClick();
    void BtnPagamentos1Click();
    void BtnHistoricoClick();
    void BtnHistoricoProprietarioClick();
    void BtnAbrirClick();
    void abrirHistoricoLocacao(const QString &acao, const QString &classe, const char *grade);
    void consultarRegistro(const QString &acao, const QString &classe, const QString &chave);
    void iniciarRegistro(const QString &acao, const QString &classe, const QString &pergunta, const QString &campoImovel);
    QWidget *janelaAberta(const QString &classe) const;
    bool janelaRegistrada(const QString &classe) const;
    void atualizarBotoesJanelas();
    int locacaoAtual();
    void sairCaracteristica(int pagina);
    bool gravarDetalhesPendentes(bool ignorarApartamento);
    void cancelarDetalhesPendentes();

    void Pesquisar(const QString &texto);
    void SpeedButton2Click();
    void BtnMarcadosClick();
    void BtnMarcarparaalterarClick();
    void marcarParaAlterar();
    bool guardaProprietario();
    bool perguntarAlteracaoProprietarios();
    void BtnIncluiParticipanteClick();
    void DBEdit1Exit();
    void PesquisaCEPClick();
    void abrirConsulta(const Consulta &c);
    void DBGridListaCellClick(ds::Field *campo);
    void Exportaremailsparamaladireta1Click();
    void ordenarPor(ds::DataSet &d, const ds::Field &campo);

    QString configuracao(const char *coluna) const;
    QString direito(const char *coluna) const;
    bool outrosRamos() const;
    Cadeia &detalhe(CadeiaDetalhe c) const;
    QWidget *paginaDoTipo(unsigned aba) const;

    TDM &m_dm;
    // SelecaoImoveis.xml and the list's mark column over it.
    std::unique_ptr<MarcacaoSelecao> m_selecao;
    // The previous characteristic page, whose detail is posted when left.
    int m_caracteristicaAnterior = -1;
    // A detail row begun by the form itself, not typed: the property stays browsing.
    bool m_iniciandoDetalhe = false;
    // The values of the row the form began (the key and the row's defaults).
    QHash<const Cadeia *, QVector<QVariant>> m_detalhesIniciados;
    // Gravar writes the property's key into the characteristics it saves.
    bool m_gravandoDetalhes = false;
    bool m_fechando = false;
    // The record's removal mark awaits its save (which must not mark it for update).
    bool m_retiradaDoSite = false;
    bool m_editandoAntesDoClique = false;
    // The proposals list's own text, which the proposals page narrows to the property.
    QString m_sqlPropostas;
    QString m_sqlInteressados;
    // The instalments list's own text, which the sales page narrows to the sale.
    QString m_sqlParcelas;
    bool m_lendoParcelas = false;
    bool m_avisoItens = false;
    bool m_avisoCaracteres = false;
    // The rentals page found no contract: the contract histories wait.
    bool m_semLocacoes = false;
    // The related page shown before the current one (the photos page's exit).
    QWidget *m_paginaAnterior = nullptr;
    // The property whose type and pages "Cadastro" shows.
    QVariant m_tipoMostradoDe;
};

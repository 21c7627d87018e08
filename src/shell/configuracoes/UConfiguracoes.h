#pragma once

#include <QDialog>
#include <QHash>
#include <QSet>
#include <functional>

class QAction;
class QButtonGroup;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QVBoxLayout;
class RegistroJanelas;
class TDM;
namespace ds {
class DataSet;
class DataSource;
class DbGrid;
}
namespace TabelaConfiguracoes {
struct Controle;
}

// "Configurações do Sistema": the agency's settings row (CONFIGURACOES),
// the website menus, the further collection accounts and the installation's
// INI values, with the tools that act on them at once (logo, inspection
// templates, site test mode, connection tests, the bulk utilities). The bound
// controls come from TabelaConfiguracoes; the form frees itself on closing.
class TFrmConfiguracoes : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmConfiguracoes(TDM &dm, QWidget *parent = nullptr, RegistroJanelas *registro = nullptr);
    ~TFrmConfiguracoes() override;

    // Opens on "Cobrança Bancária" with the next our-number painted red and
    // focused (the remittance screen); its colours come back on closing.
    void DestacarNossoNumero();

    // The site the test mode of the website integration points at.
    static const QString EnderecoSiteTeste;

    // The bound control of a row of TabelaConfiguracoes by its object name
    // (a radio group is its QGroupBox; ButtonGroup gives its buttons).
    QWidget *Controle(const QString &nome) const { return m_controles.value(nome); }
    QButtonGroup *Grupo(const QString &nome) const { return m_grupos.value(nome); }

    // The file a dialog lets the user choose; tests replace it.
    std::function<QString(const QString &pasta, const QString &filtro)> EscolherArquivo;

    QTabWidget *PageControl1;
    QPushButton *BtnOK;
    QPushButton *BtnCancelar;
    // Instalação
    QLineEdit *EdtPastaSistema;
    QLineEdit *EdtPastaCEP;
    QButtonGroup *rgBanco;
    QRadioButton *rgSim;
    QRadioButton *rgNao;
    QPushButton *BtnPasta;
    QPushButton *SpeedButton1;
    // Empresa
    QLabel *ImgLogoRel;
    QPushButton *BtnLogotipo;
    QPushButton *BtnLogoEmpresa;
    QPushButton *BtnLimpaLogoRel;
    // Fotos
    QLabel *ImgMarcaDagua;
    QPushButton *BtnMarca;
    QGroupBox *GrpPosicaoMarca;
    QButtonGroup *RadioGroup1;
    // Documentos
    QPushButton *BtnLocModelo;
    QPushButton *BtnLocModeloSaida;
    QPushButton *BtnDocumentos;
    QPushButton *BtnDocumentosSaida;
    // Look-ups and their descriptions
    QLineEdit *EdtModeloLoc;
    QLineEdit *EdtModeloPro;
    QLineEdit *EdtGrupo;
    QLineEdit *EdtServicoDescricao;
    QPushButton *BtnCadModeloLoc;
    QPushButton *BtnCadModeloPro;
    QPushButton *BtnServico;
    QPushButton *BtnGrupo;
    QPushButton *SpeedButton7;
    // Cobrança Bancária
    QGroupBox *GrpOutrasContas;
    ds::DbGrid *GridContas;
    QPushButton *BtnIncluir;
    QPushButton *BtnEditar;
    QPushButton *BtnExcluir;
    QPushButton *BtnMensagem;
    QPushButton *SpeedButton2;
    QPushButton *SpeedButton3;
    QPushButton *sbTrocaBancoLocacoes;
    QLabel *LblPostoCedente;
    QPushButton *btnTestarApi;
    // Site and portals
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;
    QPushButton *BitBtn3;
    QPushButton *BtnBoletos;
    QPushButton *BtnRecibos;
    ds::DbGrid *GridSiteMenu;
    // NFS-e
    QWidget *PnNFSe;
    ds::DbGrid *DBGridAgencias;
    QAction *DeletarRegistro1;
    QPushButton *BtnNFSe;
    // Parâmetros
    QLineEdit *EdtTotal;
    QPushButton *BtnRedirecionar;
    // Server
    QPushButton *SpeedButton6;
    // Utilitários
    QPushButton *BtnAtualizaStatus;
    QPushButton *BtnGeraUsuarioeSenha;
    QPushButton *BitBtn5;
    QPushButton *BitBtn4;

    ds::DataSource *DtSrc;
    ds::DataSource *dsSiteMenu;
    ds::DataSource *DsConfiguracoesCobranca;
    ds::DataSource *DsAgencias;

    // Handlers.
    void BtnOKClick();
    void CBBancoChange();
    void CBTipoCobrancaChange();
    void CBProtestarClick();
    void RGCobrancaMaisBancosChange();
    void RGFormaChange();
    void TSNFSeShow();
    void RGAplicarMultaChange();
    void EdtAoDia2Click();
    void DBCBAniversariantesClick();
    void cbTipoTamChange();
    void TabSheet2Show();
    void TabSheet4Show();
    void TabSheet9Show();
    void dbEdtPercImobExit();
    void dbEdtPercCorrExit();
    void GroupBox14Exit();
    void DbModoChange();
    void TrocarConfiguracaoSite();
    void BitBtn1Click();
    void btnTestarApiClick();
    void BtnNFSeClick();
    void DeletarRegistro1Click();
    void BtnIncluirClick();
    void BtnEditarClick();
    void BtnExcluirClick();
    void BtnMensagemClick();
    void BitBtn5Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void BtnLogotipoClick();
    void BtnLimpaLogoRelClick();
    void BtnMarcaClick();
    void RadioGroup1Click();
    void BtnPastaClick();
    void SpeedButton1Click();
    void SpeedButton6Click();
    void rgSimClick();
    void rgNaoClick();
    void BtnLocModeloClick(bool saida);
    void BtnDocumentosClick(bool saida);
    void SpeedButton7Click();
    void BtnCadModeloClick(bool proprietario);
    void BtnServicoClick();
    void BtnGrupoClick();
    // Bulk utilities.
    void Republicar(int qual);
    void DbGarantirLancamentosClick();
    void BtnRedirecionarClick();
    void BtnAtualizaStatusClick();
    void BtnGeraUsuarioeSenhaClick();
    void sbTrocaBancoLocacoesClick();
    void trocaBancoLocacao(const QString &ContaPadrao, int ContaSecundaria);

protected:
    void showEvent(QShowEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void done(int resultado) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    struct Linha
    {
        QFormLayout *formulario = nullptr;
        QWidget *campo = nullptr;
    };

    void FormCreate();
    void montarAbas();
    QWidget *pagina(const QString &aba);
    QVBoxLayout *recipiente(const QString &aba, const QString &grupo);
    void montarControle(const TabelaConfiguracoes::Controle &c);
    void montarExtras();
    void ajustarAbas();
    void mostrarColunas(ds::DbGrid *grade, const QSet<QString> &colunas);
    void ligarRegras();
    void aplicarDireitos();
    void mostrarLinha(const QString &nome, bool visivel);
    QWidget *linha(const QString &nome) const;
    void acrescentar(const QString &nome, QWidget *extra);

    bool editando() const;
    // Puts a browsing settings record into edit; false when it is closed.
    bool editar();
    // The write-only password boxes: what is typed replaces the stored value
    // when the settings are saved.
    bool gravarSenhas();
    QString senha(const char *coluna) const;
    QString texto(const char *coluna) const;
    void definir(const char *coluna, const QVariant &valor);
    void atualizarDescricoes();
    void atualizarBotaoOK();
    void atualizarBotoesContas();
    void atualizarTotalComissao();
    void dividirComissao(const char *coluna, const char *outra, const QString &controle);
    // Reads the settings row again after a write outside it, keeping what
    // the user changed in an open edit.
    void releConfiguracoes();
    void abrirJanelaRegistrada(const QString &classe);
    QString referenciaDocumentos() const;
    QString pastaVistoria() const;
    // The look-up dialog on a list of the look-up module; `escolhido` reads
    // the chosen row while the list is still open (the record then in edit).
    bool consulta(const QString &lista, const QString &titulo, const QString &pesquisa,
                  const std::function<void(const ds::DataSet &)> &escolhido);
    // "Abra um registro antes de alterar os dados!" while the settings row is closed.
    bool registroAberto();
    QString escolher(const QString &pasta, const QString &filtro);

    TDM &m_dm;
    RegistroJanelas &m_registro;
    bool m_mostrado = false;
    bool m_somenteConsulta = false;
    QHash<QString, QWidget *> m_paginas;
    QHash<QString, QTabWidget *> m_subAbas;
    QHash<QString, QVBoxLayout *> m_recipientes;
    QHash<QString, QWidget *> m_controles;
    QHash<QString, QLineEdit *> m_senhas;
    QHash<QString, QButtonGroup *> m_grupos;
    QHash<QString, Linha> m_linhas;
    QHash<QString, QWidget *> m_grupoBox;
    QPalette m_paletaNossoNumero;
    bool m_nossoNumeroDestacado = false;
};

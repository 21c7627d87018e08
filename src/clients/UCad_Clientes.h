#pragma once

#include "clients/ControleClientes.h"
#include "common/forms/UCad_Pai.h"

#include <QPointer>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TDM;
class MarcacaoSelecao;
class TDM_2;
namespace ds {
class DbGrid;
class DataSource;
class Field;
}

// The client registry: one row of CLIENTES per person or company, whatever
// part it plays. The table's rules are the data module's; this screen lays
// out the record, applies the user's rights and the other line of business,
// and wires the side dialogs, look-ups, phones, e-mails and linked records.
class TFrm_Cad_Clientes : public TFrm_Cad_Pai
{
    Q_OBJECT

public:
    TFrm_Cad_Clientes(QWidget *owner, TDM &dm, TDM_2 &dm2);
    ~TFrm_Cad_Clientes() override;

    ControleClientes &clientes() { return m_clientes; }

    QTabWidget *PageControl2;
    // Shown in place of the record's tabs while a broker's access is not justified.
    QLabel *PnRestrito;
    QWidget *TSDadosPessoais;
    QWidget *TSDadosProfissionais;
    QWidget *TSResponsaveis;
    QWidget *TSComplementares;
    QWidget *TSConjuge;
    QWidget *TSObservacoes;
    QWidget *TSSite;
    QWidget *TSImoveis;
    QWidget *TSEMail;
    QWidget *TSLocacoesRelacionadas;
    class AbaAnexosCliente *TbAnexos;

    QLabel *DBTCodigo;
    QLineEdit *EdtNome;
    QLabel *LblNome;
    QLineEdit *EdtDataCadastro;
    QLineEdit *EdtDataNasc;
    QLineEdit *EdtCPF;
    QPushButton *BtnConsultaCPF;
    QPushButton *BtnConsultaCPFConj;
    QLineEdit *EdtCNPJ;
    QLabel *LblCNPJ;
    QLineEdit *EdtResponsavel;
    QLabel *LblResponsavel;
    QLabel *LblRIC;
    QLineEdit *EdtRIC;
    QButtonGroup *RGTipo;
    QButtonGroup *RGSPC;
    QLineEdit *EdtDataSPC;
    QLabel *LblSPC;
    QLabel *LblNegativado;
    QLineEdit *DBEdit31;  // e-mail
    QLineEdit *DBEdit49;  // the spouse's e-mail
    QLabel *LblCargo;
    QCheckBox *CBTaxa;
    QCheckBox *CBGarantia;
    QList<QLineEdit *> EdtTaxas;
    QPushButton *BtnTaxa;
    QLineEdit *EdtUsuarioSite;
    QLineEdit *EdtSenhaSite;
    QPushButton *BtnGerarUsuario;
    QPushButton *BtnGerarSenha;
    QCheckBox *CBInteressado;
    QWidget *PnInteressado;
    QLineEdit *EdtInteressado;
    QPushButton *BtnInteressado;

    // Address blocks and look-ups.
    QLineEdit *EdtCidadeRes;
    QLineEdit *EdtCidadeResNome;
    QPushButton *BtnCadCidades;
    QLineEdit *EdtCepRes;
    QPushButton *PesquisaCEP;
    QLineEdit *EdtEnderecoRes;
    QLineEdit *EdtCidadeCom;
    QLineEdit *EdtCidadeComNome;
    QPushButton *BtnCadCidades2;
    QLineEdit *EdtCepCom;
    QPushButton *PesquisaCEP2;
    QLineEdit *EdtEnderecoCom;
    QLineEdit *EdtCorretor;
    QLineEdit *EdtCorretorNome;
    QPushButton *BtnCadCorretor;
    QButtonGroup *RGEnvio;
    QPushButton *BtnEnderecoCorrespondencia;

    // Phones, e-mails, mailing list.
    QGroupBox *GBFones;
    ds::DbGrid *GridFones;
    QWidget *PnFone;
    QLineEdit *EdtFoneNome;
    QLineEdit *EdtFoneNumero;
    QButtonGroup *RGFoneTipo;
    QPushButton *btnAdicionar;
    QPushButton *btnEditar;
    QPushButton *btnExc;
    ds::DbGrid *DBGrid3;
    QPushButton *btnEmailOpcoes;
    QMenu *PopEmail;
    QPushButton *btnFuncoes;
    QMenu *PopFuncoes;
    // The selection basket ("a") and the special filter.
    QPushButton *BtnMarcados;
    QPushButton *BtnFiltrarEspecial;

    // Representatives, groups, linked records and side buttons.
    ds::DbGrid *GridRepresentantes;
    QLabel *LblAvisoRepresentantes;
    QPushButton *BtnIncluiRepresentante;
    QPushButton *BtnGrupos;
    QPushButton *BtnSituacaoCliente;
    QPushButton *BtnDocumentos;
    QPushButton *BtnRelacao;
    ds::DbGrid *GridImoveis;
    QLabel *LblRegistrosImoveis;
    QPushButton *BtnImovel2;
    ds::DbGrid *DBGrid6;
    QLabel *LblRegistrosLocacoes;
    QPushButton *BtnImovel;
    QPushButton *BtnLocacao;

    // The mailing-list file's folder (the executable's by default).
    QString PastaMalaDireta;

    void btnAdicionarClick();
    void btnEditarClick();
    void btnExcClick();
    void ReenviarEmail1Click();
    void AbrirAnexo(int anexo);
    void Exportaremailsparamaladireta1Click();
    void ExportarDadosparaExcel1Click();
    void BtnEnderecoCorrespondenciaClick();
    void BtnIncluiRepresentanteClick();
    void BtnGruposClick();
    // "&Relação": the client report filter on this client's sheet.
    void BtnRelacaoClick();
    // The CPF buttons: the on-line look-up of the box's CPF, when it is valid.
    void BtnConsultaCPFClick(QLineEdit *caixa);
    void BtnImovelClick(bool daLocacao);
    void BtnLocacaoClick();
    void PesquisaCEPClick(bool comercial);
    void BtnMarcadosClick();
    void BtnFiltrarEspecialClick();

protected:
    void FormCreate() override;
    void FormShow() override;
    void btnIncluirClick() override;
    // "&Excluir", F9: sends the client to the archive (never deletes it).
    void btnExcluirClick() override;
    void btnGravarClick() override;
    void btnCancelarClick() override;
    void BtnClonarClick() override;
    void BtnExecutaPesquisaClick() override;
    void btnRemoverClick() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void montarCadastro();
    void montarDadosPessoais();
    void montarDadosProfissionais();
    void montarRepresentantes();
    void montarComplementares();
    void montarConjuge();
    void montarSite();
    void montarVinculos();
    void montarBotoesLaterais();
    void ligarConsultas();
    void aplicarDireitos();
    void aplicarOutrosRamos();
    void DtSrcDataChange();
    void DtSrcStateChange();
    void RGTipoChange();
    void CBTaxaClick(bool marcando);
    void CBInteressadoClick();
    void TSCadastroShow();
    // The record's tabs, or the restricted panel in their place.
    void exibirDados(bool exibir);
    void TSCadastroEnter();
    void abrirFones();
    void abrirEmails();
    void abrirVinculos(QWidget *aba);
    void verificarEmail(QLineEdit *caixa);
    void botoesFone(bool editando);
    void abrirConsultaInteressado();
    bool estaNovo() const;
    // Runs a handler, its errors to the application's handler.
    void executarSeguro(const std::function<void()> &passo);

    TDM &m_dm;
    TDM_2 &m_dm2;
    ControleClientes m_clientes;
    ds::DataSource *m_fontesFones;
    ds::DataSource *m_fonteEmails;
    ds::DataSource *m_fonteRepresentantes;
    class VinculosCliente *m_vinculos;
    bool m_outrosRamos = false;
    bool m_incluindo = false;
    std::unique_ptr<MarcacaoSelecao> m_selecao;
};

#pragma once

#include "clients/ControleClientes.h"
#include "clients/FichaCliente.h"
#include "common/forms/UCad_Pai.h"

#include <QPointer>
#include <memory>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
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
// and wires the side dialogs, look-ups, phones, e-mails, linked records and
// the owner's payout data.
class TFrm_Cad_Clientes : public TFrm_Cad_Pai, public ControlesFicha
{
    Q_OBJECT

public:
    TFrm_Cad_Clientes(QWidget *owner, TDM &dm, TDM_2 &dm2);
    ~TFrm_Cad_Clientes() override;

    ControleClientes &clientes() { return m_clientes; }

    // The record's layout, shared with the archive.
    FichaCliente *Ficha;
    // Shown in place of the record's tabs while a broker's access is not justified.
    QLabel *PnRestrito;

    QWidget *TSSite;
    QWidget *TSImoveis;
    QWidget *TSEMail;
    QWidget *TSLocacoesRelacionadas;
    class AbaAnexosCliente *TbAnexos;

    QLineEdit *EdtUsuarioSite;
    QLineEdit *EdtSenhaSite;
    QPushButton *BtnGerarUsuario;
    QPushButton *BtnGerarSenha;

    // "Dados para Pagamento [Proprietário]": how the owner's rents are paid out.
    QWidget *TSDadosparaPagamento;
    QLineEdit *EdtDiaPgto;
    QButtonGroup *RGTipoPagamento;
    QGroupBox *GBDadosConta;
    QLineEdit *EdtCodBanco;
    QLineEdit *EdtBanco;
    QPushButton *BtnBAnco;
    QGroupBox *GBCarteira;
    QButtonGroup *RGForma;
    QWidget *PnCheque;
    QLineEdit *EdtChequeNome;
    QLineEdit *EdtChequeBanco;
    QLineEdit *EdtChequeBancoNome;
    QPushButton *BtnChequeBanco;
    QGroupBox *GBRateio;
    ds::DbGrid *DBGridProgramacoes;
    ds::DbGrid *DBGridContasRateio;
    QPushButton *BtnRateio;
    QPushButton *BtnSimular;

    // Phones, e-mails, mailing list.
    ds::DbGrid *DBGrid3;
    QPushButton *btnEmailOpcoes;
    QMenu *PopEmail;
    QPushButton *btnFuncoes;
    QMenu *PopFuncoes;
    // The selection basket ("a") and the special filter.
    QPushButton *BtnMarcados;
    QPushButton *BtnFiltrarEspecial;

    // Groups, linked records and side buttons.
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
    // "&Documentos": the generator (or the generated list) on the client.
    void BtnDocumentosClick();
    // The CPF buttons: the on-line look-up of the box's CPF, when it is valid.
    void BtnConsultaCPFClick(QLineEdit *caixa);
    void BtnImovelClick(bool daLocacao);
    void BtnLocacaoClick();
    void PesquisaCEPClick(bool comercial);
    void BtnMarcadosClick();
    void BtnFiltrarEspecialClick();
    void BtnRateioClick();
    void BtnSimularClick();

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
    void ligarFicha();
    void montarPagamento();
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
    void TSDadosparaPagamentoShow();
    void ds_CliFormaPagDataChange();
    void RGTipoPagamentoChange();
    void RGFormaChange();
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
    ds::DataSource *m_fonteProgramacoes;
    ds::DataSource *m_fonteContasRateio;
    class VinculosCliente *m_vinculos;
    bool m_outrosRamos = false;
    bool m_incluindo = false;
    std::unique_ptr<MarcacaoSelecao> m_selecao;
};

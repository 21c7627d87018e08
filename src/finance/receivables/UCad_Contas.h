#pragma once

#include "common/forms/UCad_Pai.h"
#include "finance/receivables/LadoConta.h"
#include "platform/data/DataSource.h"

#include <functional>
#include <optional>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class Cadeia;
class TDM;

// The registry of one side's accounts and their instalments: receivables
// ("CONTAS A RECEBER - Cadastro") or payables ("CONTAS A PAGAR - Cadastro").
// Instalments are generated from the payment method, edited one by one and,
// for receivables, marked for bank slips; while they do not add up to the
// account the toolbar goes and the registry refuses to close.
class TFrm_Cad_Contas : public TFrm_Cad_Pai
{
    Q_OBJECT

public:
    TFrm_Cad_Contas(QWidget *owner, TDM &dm, LadoConta::Tipo tipo);
    ~TFrm_Cad_Contas() override;

    const LadoConta &lado() const { return m_lado; }
    bool receber() const { return m_lado.receber(); }

    // The main window's flag that keeps the program open while a registry
    // shows a difference; filled by the shell.
    static std::function<void(bool)> &PendenciaAberta();
    // Opens the collection-account dialog on the marked instalments; filled
    // by the collection library.
    static std::function<void(QWidget *dono, Cadeia &parcelas)> &SelecionarContaBancaria();

    // The current account's instalments, unless they are the ones loaded.
    void CarregarParcelas();
    // Compares the stored instalments with the account; shows the difference.
    void VerificarSaldo();
    bool diferencaVisivel() const { return m_diferenca; }
    void AtualizarBotoesSituacao();
    // A new account filled by another screen (a sale's payment).
    void IncluirPreenchida(const QVariantMap &valores);
    // The account this window saved last as a new one; none while it saved none.
    std::optional<int> ContaGravada() const { return m_contaGravada; }
    // Finds the account and shows its record tab (the settlement screens'
    // "&Manutenção"); a window not yet shown does it when it shows.
    void MostrarConta(int conta);

    // Cadastro tab.
    QLabel *DBTConta;
    QLabel *DBTSituacao = nullptr;
    QLineEdit *EdtPessoa;
    QLineEdit *EdtPessoaNome;
    QPushButton *BtnPessoa;
    QLineEdit *EdtAgencia;
    QLineEdit *EdtAgenciaNome;
    QPushButton *BtnAgencia;
    QLineEdit *EdtData;
    QLineEdit *EdtDocumento;
    QLineEdit *EdtForma;
    QLineEdit *EdtFormaDescricao;
    QPushButton *BtnForma;
    QLineEdit *EdtValorTotal;
    QLineEdit *EdtEntrada;
    QLineEdit *EdtImovel = nullptr;
    QLineEdit *EdtImovelEndereco = nullptr;
    QPushButton *BtnImovel = nullptr;
    QLineEdit *EdtCentro;
    QLineEdit *EdtCentroDescricao;
    QPushButton *BtnCentro;
    QLineEdit *EdtObservacoes;
    QGroupBox *RGPrevisto;
    QButtonGroup *GrupoPrevisto;
    QLineEdit *EdtCobranca;
    QLineEdit *EdtCobrancaRotulo;
    QPushButton *BtnCobranca;
    QWidget *pnMotivo = nullptr;
    QLabel *LblMotivo = nullptr;
    // Instalments.
    QPushButton *BtnGerarParcelas;
    QPushButton *BtnGerarBoletos = nullptr;
    QPushButton *BtnNovaParcela;
    QPushButton *BtnExcluiParcela;
    QPushButton *BtnEditaParcela;
    QPushButton *BtnGravaParcela;
    QPushButton *BtnCancelaParcela;
    QPushButton *BtnReciboParcela;
    QLabel *pnDiferenca;
    QLabel *LblPreencha;
    ds::DbGrid *GridParcelas;
    QPushButton *BtnMarcarTodas = nullptr;
    QLabel *LblNota = nullptr;
    // Toolbar.
    QPushButton *BtnConsultaQuitacao;
    QPushButton *BtnAtualizarSituacao = nullptr;
    QPushButton *BtnRelacao;

    ds::DataSource dsParcelas;

protected:
    void FormCreate() override;
    void btnIncluirClick() override;
    void btnGravarClick() override;
    void btnExcluirClick() override;
    void BtnExecutaPesquisaClick() override;
    void BtnClonarClick() override;
    void closeEvent(QCloseEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    void FormActivate() override;

private:
    Cadeia &contas() const;
    Cadeia &parcelas() const;
    QString coluna(const char *nome) const { return m_lado.campo(nome); }
    QString colunaParcela(const char *nome) const { return m_lado.campoParcela(nome); }
    int contaAtual() const;
    void montarCadastro();
    void montarParcelas(QWidget *pagina);
    void aplicarDireitos();
    void mostrarCadastroContas();
    void mostrarDiferenca(const QString &texto, bool falta);
    void esconderDiferenca();
    void DtSrcDataChange();
    void recarregarParcelas();
    void mostrarColunasParcelas();
    void atualizarConta(int conta);
    void mostrarCobranca();
    void RGPrevistoClick();
    void EdtCobrancaExit();

    void BtnGerarParcelasClick();
    void BtnGerarBoletosClick();
    void BtnNovaParcelaClick();
    void BtnExcluiParcelaClick();
    void BtnEditaParcelaClick();
    void BtnGravaParcelaClick();
    void BtnCancelaParcelaClick();
    void BtnMarcarTodasClick();
    void BtnAtualizarSituacaoClick();
    void BtnConsultaQuitacaoClick();
    void BtnReciboParcelaClick();
    // A code look-up: the chosen row's `codigo` into `campo`, its `nome` shown.
    void consultar(const QString &titulo, Cadeia *lista, QLineEdit *descricao, const QString &campo, const char *codigo, const char *nome);
    void BtnPessoaClick();
    void BtnAgenciaClick();
    void BtnFormaClick();
    void BtnImovelClick();
    void BtnCentroClick();
    void BtnCobrancaClick();

    TDM &m_dm;
    const LadoConta &m_lado;
    std::optional<int> m_carregada;
    bool m_diferenca = false;
    bool m_mostrarCadastro = false;
    std::optional<int> m_contaGravada;
};

class TFrm_Cad_ContasReceber : public TFrm_Cad_Contas
{
    Q_OBJECT

public:
    TFrm_Cad_ContasReceber(QWidget *owner, TDM &dm)
        : TFrm_Cad_Contas(owner, dm, LadoConta::Receber)
    {
    }
};

class TFrm_Cad_ContasPagar : public TFrm_Cad_Contas
{
    Q_OBJECT

public:
    TFrm_Cad_ContasPagar(QWidget *owner, TDM &dm)
        : TFrm_Cad_Contas(owner, dm, LadoConta::Pagar)
    {
    }
};

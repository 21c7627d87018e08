#pragma once

#include "common/forms/UCad_Pai.h"
#include "ledger/Livro.h"
#include "ledger/Saldos.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class TDM;
struct DadosRecibo;

// The registry of one book's lines: the cash book ("CAIXA - Lançamentos")
// or the bank-account book ("CONTA CORRENTE - Lançamentos"). New lines are
// posted through the ledger; a stored line is corrected, or (bank book)
// deleted, only on its own date, through the book's chain and its rules.
class TFrm_Cad_Livro : public TFrm_Cad_Pai
{
    Q_OBJECT

public:
    TFrm_Cad_Livro(QWidget *owner, TDM &dm, Razao::Livro livro);
    ~TFrm_Cad_Livro() override;

    bool caixa() const { return m_livro == Razao::Livro::Caixa; }

    QLabel *DBTSeq;
    QLineEdit *EdtData;
    QLineEdit *EdtDocumento;
    QLineEdit *EdtValor;
    QLineEdit *EdtHistorico;
    QGroupBox *RGTipo;
    QButtonGroup *GrupoTipo;
    // Cash book.
    QLineEdit *EdtCentro = nullptr;
    QLineEdit *EdtCentroDescricao = nullptr;
    QPushButton *BtnCentro = nullptr;
    QLineEdit *EdtAgencia = nullptr;
    QLineEdit *EdtAgenciaNome = nullptr;
    QPushButton *BtnAgencia = nullptr;
    QLabel *LblAvisoAgencia = nullptr;
    QPushButton *BtnRecibo = nullptr;
    // Bank book.
    QLineEdit *EdtConta = nullptr;
    QLineEdit *EdtContaRotulo = nullptr;
    QPushButton *BtnConta = nullptr;
    QComboBox *cbContas = nullptr;
    // "&Livro Caixa" or "&Relação".
    QPushButton *BtnLivro;

    // The receipt of the current cash line, as the documents window gets it.
    DadosRecibo DadosDoRecibo() const;

protected:
    void FormCreate() override;
    void FormShow() override;
    void clicarExcluir() override;
    void btnIncluirClick() override;
    void btnGravarClick() override;
    void btnExcluirClick() override;
    void btnCancelarClick() override;
    void BtnExecutaPesquisaClick() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void montarCadastro();
    QString coluna(const char *nome) const;
    void aplicarDireitos();
    void mostrarCadastroLivro();
    void DtSrcDataChange();
    bool recusarAlteracao();
    // The line in the record (new or edited) stored through the ledger.
    bool gravarLinha();
    void localizar(const QDate &data, int sequencia);
    void preencherContas();
    void contaPadrao();
    void mostrarConta(const QVariant &codigo);
    void EdtContaExit();
    void BtnHistoricoClick();
    void BtnCentroClick();
    void BtnAgenciaClick();
    void BtnContaClick();
    void BtnReciboClick();
    Razao::FiltroSaldos::Agencia agenciaEscolhida(int *codigo) const;

    TDM &m_dm;
    Razao::Livro m_livro;
    bool m_preenchendoContas = false;
};

class TFrm_Cad_Caixa : public TFrm_Cad_Livro
{
    Q_OBJECT

public:
    TFrm_Cad_Caixa(QWidget *owner, TDM &dm)
        : TFrm_Cad_Livro(owner, dm, Razao::Livro::Caixa)
    {
    }
};

class TFrm_Cad_ContaCorrente : public TFrm_Cad_Livro
{
    Q_OBJECT

public:
    TFrm_Cad_ContaCorrente(QWidget *owner, TDM &dm)
        : TFrm_Cad_Livro(owner, dm, Razao::Livro::ContaCorrente)
    {
    }
};

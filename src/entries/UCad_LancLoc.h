#pragma once

#include "common/forms/UCad_Pai.h"
#include "entries/RepasseProprietarios.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class TDM;

// "LOCAÇÕES - Lançamentos aos Locatários": the tenant entries, with
// instalment runs, the pass-on to the owners or to a supplier payable, the
// rights on debit and credit entries, the reversal of a deleted entry's
// postings, the receipt document and the quick search by rental or name.
class TFrm_Cad_LancLoc : public TFrm_Cad_Pai
{
    Q_OBJECT

public:
    TFrm_Cad_LancLoc(QWidget *owner, TDM &dm);

    QLabel *DBTCodigo;
    QLineEdit *EdtCodlocacao;
    QLineEdit *EdtLocacao;
    QPushButton *BtnLocacao;
    QLabel *LblLocatario;
    QLabel *LblProprietario;
    QLineEdit *EdtGrupoCodigo;
    QLineEdit *EdtGrupo;
    QPushButton *BtnGrupo;
    QLineEdit *EdtDescricao;
    QLineEdit *EdtValor;
    QButtonGroup *RGDebCred;
    QLabel *LblDestino;
    QComboBox *cbRepassarPara;
    QLineEdit *EdtVencimento;
    QLineEdit *edtMes;
    QLineEdit *EdtMulta;
    QPlainTextEdit *MemoObs;
    QLabel *LblMultiplo;
    QGroupBox *GbParcelas;
    QSpinBox *EdtQtdeParcelas;
    QCheckBox *ckControleParc;
    QSpinBox *EdtParcelaInicial;
    QLabel *LblPainel;
    QGroupBox *GbProprietario;
    QCheckBox *ckRepassar;
    QCheckBox *ckTaxaAdm;
    QCheckBox *CbApenasAdm;
    QLineEdit *EdtTaxaPercentual;
    QButtonGroup *DBRadioGroup1;
    QCheckBox *CbGarantia;
    QCheckBox *CBDividir;
    QCheckBox *CbDimob;
    QCheckBox *CbParticipante;
    QLineEdit *EdtParticipante;
    QLineEdit *EdtParticipanteNome;
    QPushButton *BtnParticipante;
    QGroupBox *GbFornecedor;
    QLineEdit *EdtFornecedorCodigo;
    QLineEdit *EdtFornecedorNome;
    QPushButton *btnFornecedor;
    QCheckBox *cbTaxaAdm;
    QSpinBox *EdtQtdeParcelasPagar;
    QLabel *pnContaPagar;
    QWidget *pnNota;
    QLabel *LblNotaCodigos;
    QLabel *LblNotaNavegando;
    QPushButton *BtnLancar = nullptr;
    QPushButton *BtnRecibo = nullptr;
    QPushButton *btnProcuraLocacao;
    QPushButton *btnTutorial;

    void AtualizarBotoes() override;

protected:
    void FormCreate() override;
    void btnIncluirClick() override;
    void btnGravarClick() override;
    void btnExcluirClick() override;
    void btnCancelarClick() override;
    void BtnExecutaPesquisaClick() override;
    void BtnExcluirMarcados1Click() override;

private:
    void montarCadastro();
    void edtMesExit();
    void BtnLocacaoClick();
    void BtnGrupoClick();
    void BtnParticipanteClick();
    void LocacaoMudou();
    void LocacaoEscolhida();
    void VerificarParticipantes();
    void BtnLancarClick();
    void BtnReciboClick();
    void btnProcuraLocacaoClick();
    void AtualizarPainelRepasse();
    void DtSrcDataChange();
    void limparCaixas();
    bool podeDirecao(const QString &debCred, bool excluir);
    bool gravarNovo();
    void gerarContaPagar(const QList<int> &marcados, int parcelas);
    QString tipoLancamento() const;
    ds::DataSet &dados();

    TDM &m_dm;
    // The rental whose choice was last followed up (leaving its edit again says nothing more).
    QString m_locacaoAvisada;
};

#pragma once

#include "common/forms/UCad_Pai.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class TDM;

// "LOCAÇÕES - Lançamentos aos Proprietários": the owner entries of a rental
// or of a property, with instalment runs, the split among co-owners, the
// pass-on of a debit to a supplier payable, the rights on debit and credit
// entries, the linked delete with the reversal of postings, the receipt and
// the quick search by rental, property or name.
class TFrm_Cad_LancPro : public TFrm_Cad_Pai
{
    Q_OBJECT

public:
    TFrm_Cad_LancPro(QWidget *owner, TDM &dm);

    QLabel *DBTCodigo;
    QButtonGroup *RgPara;
    QLabel *LblCodigo;
    QLineEdit *EdtCodlocacao;
    QLineEdit *EdtLocacao;
    QPushButton *BtnLocacao;
    QLabel *EdtProprietario;
    QLabel *DBEdit1;
    QCheckBox *CBParticipante;
    QLineEdit *EdtCodParticipante;
    QLineEdit *EdtParticipante;
    QLineEdit *EdtCodGrupo;
    QLineEdit *EdtGrupo;
    QPushButton *BtnGrupo;
    QLineEdit *EdtDescricao;
    QLabel *LblValor;
    QLineEdit *EdtValor;
    QButtonGroup *RGDebCred;
    QLabel *LBtaxa;
    QLabel *LBfinal;
    QLineEdit *edtMes;
    QLineEdit *EdtVencimento;
    QLabel *lbDebCred;
    QComboBox *cbRepassarPara;
    QPlainTextEdit *EdtObs;
    QGroupBox *gbParcelas;
    QSpinBox *edtParcelas;
    QCheckBox *ckControleParc;
    QSpinBox *EdtParcelaInicial;
    QLabel *pnImobiliaria;
    QGroupBox *pnFornecedor;
    QLineEdit *EdtFornecedorCodigo;
    QLineEdit *edtFornecedorNome;
    QSpinBox *edtParcFornecedor;
    QCheckBox *cbTaxaAdm;
    QPushButton *btnFornecedor;
    QLineEdit *DBEdit3;
    QButtonGroup *DBRadioGroup1;
    QLabel *pnContaPagar;
    QPushButton *BtnParticipante;
    QPushButton *btnTutorial;
    QGroupBox *gbOpcoes;
    QCheckBox *DbGarantia;
    QCheckBox *CBTaxaSO;
    QCheckBox *DBCheckBox1;
    QCheckBox *RGDimob;
    QCheckBox *CBDividir;
    QCheckBox *CBTaxa;
    QLineEdit *DbEdit2;
    QLabel *PnlRepasse;
    QLabel *Label16;
    QPushButton *BtnLancar = nullptr;
    QPushButton *BtnRecibo = nullptr;
    QPushButton *btnProcuraLocacao;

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
    bool imovel() const;
    void RgParaChange();
    void EdtCodlocacaoExit();
    void edtMesExit();
    void PreverTaxa();
    void VerificarParticipantes();
    void AtualizarPainelRepasse();
    void DtSrcDataChange();
    void BtnLocacaoClick();
    void BtnGrupoClick();
    void BtnParticipanteClick();
    void MostrarColunas();
    void BtnLancarClick();
    void BtnReciboClick();
    void btnProcuraLocacaoClick();
    bool gravarNovo();
    void GerarContaPagar(const QList<int> &marcados, int parcelas);
    void limparCaixas();
    ds::DataSet &dados();

    TDM &m_dm;
};

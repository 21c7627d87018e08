#pragma once

#include "common/forms/UCad_Pai.h"
#include "entries/AcoesLancamento.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class TDM;

// "LOCAÇÕES - Lançamentos Programados": monthly debits and credits repeated
// for a number of instalments, on a rental (tenant or owner side) or on a
// property (owner side only), with the rights on debit and credit schedules
// and the quick search by rental, property or name.
class TFrm_Cad_LancPrg : public TFrm_Cad_Pai
{
    Q_OBJECT

public:
    TFrm_Cad_LancPrg(QWidget *owner, TDM &dm);

    QButtonGroup *RgPara;
    QLabel *LblCodigo;
    QLineEdit *EdtCodlocacao;   // rental code
    QLineEdit *EdtCodImovel;    // property code, in its place for a property schedule
    QLineEdit *EdtLocacao;
    QPushButton *BtnLocacao;
    QLabel *DBText1;
    QLabel *DBText2;
    QLineEdit *DBEdit4;
    QLineEdit *EdtGrupo;
    QPushButton *BtnGrupo;
    QLineEdit *DBEdit5;
    QLineEdit *DBEdit6;
    QButtonGroup *RGDebCred;
    QLabel *lbDebCred;
    QComboBox *cbRepassarPara;
    QLineEdit *edtMes;
    QLineEdit *EdtParcelas;
    QLineEdit *DBEdit1;
    QButtonGroup *RGLancar;
    QCheckBox *CBRepassar;
    QCheckBox *DBCheckBox2;
    QLabel *lbLancarPara;
    QLabel *lb1;
    QLabel *lb2;
    QGroupBox *gbParticipantes;
    QLineEdit *dbParticipante;
    QCheckBox *DBCheckBox1;
    QGroupBox *rgLancCaixa;
    QButtonGroup *rgLanc;
    QLineEdit *edtParticipanteNome;
    QPushButton *SpeedButton1;
    QLabel *pnImobiliaria;
    QLabel *pnProprietario;
    AcoesLancamento::PainelFornecedor Fornecedor;

protected:
    void FormCreate() override;
    void btnIncluirClick() override;
    void btnGravarClick() override;
    void btnExcluirClick() override;
    void BtnExecutaPesquisaClick() override;
    void BtnExcluirMarcados1Click() override;
    void TSConsultaEnter() override;
    void closeEvent(QCloseEvent *evento) override;

private:
    void montarCadastro();
    void edtMesExit();
    void RgParaChange();
    void MostrarPara();
    void RGLancarChange();
    void rgLancExit();
    void BtnLocacaoClick();
    void BtnGrupoClick();
    void VerificarParticipantes();
    void AtualizarPainelRepasse();
    void SpeedButton1Click();
    void dbParticipanteExit();
    void GerarContaPagar();
    void DtSrcDataChange();
    bool imovel() const;
    ds::DataSet &dados();

    TDM &m_dm;
};

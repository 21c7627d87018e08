#pragma once

#include "common/data/Cadeia.h"
#include "common/forms/PesquisaRapida.h"
#include "common/forms/UCad_Pai.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class TDM_2;

// The agency bar's choice as the bank-account search sees it.
struct AgenciaPesquisaCobranca
{
    int item = 0;      // 0 every agency, 1 none, above 1 one agency
    int codigo = 0;    // that agency's code
    QString rotulo;    // its entry, "code  -  name"
};

// The quick search of the bank accounts: a whole number is the code, any
// other text the company name (case-blind, bound), narrowed by the agency bar.
PesquisaRapida MontarPesquisaContaBancaria(const QString &texto, const AgenciaPesquisaCobranca &agencia);

// The statement that takes the default mark off every other account of the
// same agency (collection accounts too); the accounts without agency are one
// group of their own.
ComandoLateral LimparContaPadraoDaAgencia(const QVariant &codigo, const QVariant &agencia);

// The bank accounts the bank-account book posts to ("Conta Bancária"),
// CONFIGURACOES_COBRANCA rows that are no collection accounts: edited here,
// never deleted; one default account per agency.
class Tfrm_Cad_CobrancaBancaria : public TFrm_Cad_Pai
{
    Q_OBJECT

public:
    Tfrm_Cad_CobrancaBancaria(QWidget *owner, TDM_2 &dm2);

    QLineEdit *DBEdtCodigo;
    QCheckBox *DBChkContaPadrao;
    QComboBox *DBCbBanco;
    QLineEdit *DBEdit37;  // the agency code
    QLineEdit *EdtNomeAgencia;
    QPushButton *BtnAgencia;
    QLabel *LblAvisoAgencia;

protected:
    void FormShow() override;
    void btnIncluirClick() override;
    void btnGravarClick() override;
    void btnExcluirClick() override;
    void BtnExecutaPesquisaClick() override;

private:
    void montarCadastro();
    void rotularCampos();
    void MostrarNomeAgencia();
    void BtnAgenciaClick();
    void DtSrcDataChange();
    void mostrarBancoGravado();

    Cadeia &m_contas;
};

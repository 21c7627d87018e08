#pragma once

#include "common/forms/UCad_Pai.h"

class Cadeia;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDM;

// The registry of the agency's brokers and listing agents
// ("CORRETORES - Cadastro"): search by code or name narrowed by the agency
// bar, a new broker in the bar's agency, the city and agency look-ups; a
// broker still named by a sale, a property, a rental, a client, a prospect,
// a proposal or a user is never deleted.
class TFrm_Cad_Corretores : public TFrm_Cad_Pai
{
    Q_OBJECT

public:
    TFrm_Cad_Corretores(QWidget *owner, TDM &dm);

    QLineEdit *EdtNome;
    QLabel *DBTCodigo;
    QLineEdit *EdtEndereco;
    QLineEdit *EdtBairro;
    QLineEdit *DBEdit7;  // city code
    QLineEdit *EdtCidade;
    QPushButton *BtnCadCidades;
    QLineEdit *EdtCEP;
    QLineEdit *EdtTelefone;
    QLineEdit *EdtCRECI;
    QButtonGroup *RGPessoa;
    QLabel *LblCPF;
    QLineEdit *EdtCPF;
    QLabel *LblRG;
    QLineEdit *EdtRG;
    QLabel *LblCNPJ;
    QLineEdit *EdtCNPJ;
    QLineEdit *EdtComissao;
    QLineEdit *EdtBanco;
    QLineEdit *EdtAgenciaBanc;
    QLineEdit *EdtConta;
    QLineEdit *EdtEmail;
    QPlainTextEdit *EdtObs;
    QButtonGroup *RGTipo;
    QLineEdit *DBEdit37;  // agency code
    QPushButton *BtnAgencia;
    QLineEdit *EdtAgenciaNome;
    QCheckBox *CBAtivo;

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormActivate() override;
    void BtnExecutaPesquisaClick() override;
    void btnIncluirClick() override;
    void btnGravarClick() override;
    void btnExcluirClick() override;

private:
    void montarCadastro();
    void DtSrcDataChange();
    void TSCadastroShow();
    void RGTipoChange();
    void BtnCadCidadesClick();
    void BtnAgenciaClick();
    void DBEdit37Exit();

    TDM &m_dm;
    Cadeia &m_corretores;
    QString m_sqlPesquisa;
    bool m_mostrando = true;
};

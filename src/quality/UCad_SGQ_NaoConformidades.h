#pragma once

#include "common/forms/UCad_Pai.h"

#include <QVariant>

class Cadeia;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TDM;

// "SGQ - Não Conformidades - Cadastro": the quality system's
// non-conformities, the investigation of their cause, their preventive and
// corrective actions and the check of their efficacy.
class TFrm_Cad_SGQ_NaoConformidades : public TFrm_Cad_Pai
{
    Q_OBJECT

public:
    TFrm_Cad_SGQ_NaoConformidades(QWidget *owner, TDM &dm);

    // "Novo Atendimento" only while the actions are browsed, "Exclui
    // Atendimento" only when there are some, saving and cancelling only
    // while one is being edited.
    void AtualizarBotoesAcoes();

    QPushButton *FrmRel;
    // ---- record ----
    QLabel *DBTCodigo;
    QLineEdit *EdtData, *EdtUsuario, *EdtResponsavelSetor;
    QButtonGroup *RGTipo;
    QPlainTextEdit *MemoDescricao, *MemoDisposicao;
    QCheckBox *CbConcluido;
    // ---- "Investigação de Causa" ----
    QWidget *TSCausa;
    QPlainTextEdit *MemoCausa;
    QLineEdit *EdtDataCausa, *EdtResponsavelCausa;
    // ---- "Ações" ----
    QWidget *TSAcoes;
    ds::DataSource *dsInconformidadeAcao;
    ds::DbGrid *GridAcoes;
    QPushButton *BtnNovoAtend, *BtnGravaAtend, *BtnExcluirAtend, *BtnCancelarAtend;
    QButtonGroup *RGTipoAcao;
    QPlainTextEdit *MemoAcao;
    QLineEdit *EdtAcaoResponsavel, *EdtAcaoData, *EdtAcaoSituacao;
    // ---- "Verificação da Eficácia" ----
    QWidget *TSEficacia;
    QPlainTextEdit *MemoEficacia;
    QLineEdit *EdtDataEficacia, *EdtResponsavelEficacia;
    QCheckBox *CbEficazSim, *CbEficazNao;

protected:
    void FormCreate() override;
    void BtnExecutaPesquisaClick() override;
    void btnIncluirClick() override;
    void btnGravarClick() override;
    void btnCancelarClick() override;

private:
    void montarCadastro();
    void montarCausa();
    void montarAcoes();
    void montarEficacia();
    void mostrarPaginas(bool visiveis);
    Cadeia &naoConformidades() const;
    Cadeia &acoes() const;
    // The actions of the current non-conformity, read again only when it is
    // another one; an action being typed is saved or dropped first, as the
    // user says.
    void DtSrcDataChange();
    void BtnNovoAtendClick();
    void BtnGravaAtendClick();
    void BtnExcluirAtendClick();
    void FrmRelClick();

    TDM &m_dm;
    QString m_sqlBase;
    QVariant m_codigoAcoes;
};

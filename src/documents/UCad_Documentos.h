#pragma once

#include "common/forms/UCad_Pai.h"

#include <functional>

class QButtonGroup;
class QLabel;
class QLineEdit;
class TDM;
class TfrmEditor;

// The document template registry "MODELOS DE DOCUMENTOS - Cadastro": one row
// of DOCUMENT per Word template, its file kept in the file store under the
// kind "MODELO" and the template's code. A chosen file is checked by the Word
// engine (a .doc converted once where LibreOffice is installed) and stored
// only after the database accepted the row; Editar stores the file back only
// when the editor saved a changed copy; Excluir removes the file only after
// the row is gone.
class TFrm_Cad_Documentos : public TFrm_Cad_Pai
{
    Q_OBJECT

public:
    TFrm_Cad_Documentos(QWidget *owner, TDM &dm);

    QLabel *DBTCodigo;
    QLineEdit *EdtNome;
    QPushButton *BtnProprietario;
    QLineEdit *EdtDescricao;
    QLineEdit *EdtSigla;
    QButtonGroup *RGTipo;
    QPushButton *SpeedButton1;  // "&Ajuda"
    QPushButton *SpeedButton2;  // "Ver Pasta Modelo"
    QPushButton *BtnDocumentos; // "&Editar"

    QString SQLOriginal;

    // What the screen asks of the desktop; tests replace them.
    std::function<QString(QWidget *dono, const QString &pasta, const QString &filtro)> EscolherArquivo;
    std::function<void(TfrmEditor &editor)> ExecutarEditor;

    void BtnProprietarioClick();
    void BtnDocumentosClick();
    void SpeedButton1Click();
    void SpeedButton2Click();

protected:
    void FormCreate() override;
    void BtnExecutaPesquisaClick() override;
    void btnIncluirClick() override;
    void btnGravarClick() override;
    void btnExcluirClick() override;
    void btnCancelarClick() override;
    void BtnClonarClick() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void montarCadastro();
    QString referenciaDocumentos() const;
    // The user's own folder for fetched templates, created when missing.
    QString pastaTrabalho() const;
    // The current template's stored file fetched into the work folder;
    // empty when there is none.
    QString buscarArquivo();
    int codigoAtual() const;
    // Stores what the last save left pending; false after telling the user.
    bool gravarArquivoPendente();
    void avisarFalhaArmazem(int codigo);
    bool somenteLeitura() const;

    TDM &m_dm;
    // Pending for the row `m_codigoPendente`: the chosen file, or a copy of
    // the clone's source.
    bool Clonando = false;
    int CodigoOrigemClone = 0;
    bool ArquivoEscolhido = false;
    QString CaminhoArquivoEscolhido;
    int m_codigoPendente = 0;
};

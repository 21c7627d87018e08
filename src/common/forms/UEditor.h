#pragma once

#include <QDialog>
#include <QTemporaryDir>
#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QStackedWidget;

// The file editor "Editor de Arquivos": a maximised modal window for a
// generated or stored document. A PDF, JPG or XML file is shown read-only
// inside the window; any other document (Word, spreadsheet) is edited in the
// desktop's own program on a working copy. On closing, when the copy's
// content differs from what it was when the window was shown, the user is
// asked whether to keep the changes: the copy is then written to
// PastaDestino + the file's name (ArquivoGravado) and Gravado is set, for the
// caller to store it back where the document belongs. An unchanged copy asks
// nothing and leaves Gravado false. PastaDestino starts as the logged user's
// own work folder ("Editor/"). The one in use is frmEditor; the caller frees
// it.
class TfrmEditor : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmEditor(QWidget *parent = nullptr);
    ~TfrmEditor() override;

    // Loads the file to show or edit. Throws std::runtime_error when it
    // cannot be read.
    void AbrirArquivo(const QString &arquivo);
    // Shows the "Modelos de Documentos" menu and its item.
    void ExibirMenuModelos();
    // True for a document edited in the desktop's program (the embedded kind).
    bool EdicaoExterna() const;

    QString PastaDestino;
    QString ArquivoGravado;
    QString Arquivo;
    bool PerguntarGravar = true;
    bool Gravado = false;

    QMenuBar *MainMenu1;
    QMenu *Opcoes1;
    QAction *ImprimirArquivo1;
    QAction *Salvararquivoem1;
    QMenu *ModelosDocumentos1;
    QAction *men2;
    QWidget *OleContainer1;
    QStackedWidget *WebBrowser1;

    // What the window asks of the desktop; tests replace them. The export
    // dialog starts at the suggested file in PastaDestino.
    std::function<QString(const QString &arquivo, const QString &filtro)> EscolherArquivoExportacao;
    std::function<bool(const QString &arquivo)> ImprimirNaImpressoraPadrao;
    // The document-tags help window behind "Abrir Tela com Tags", installed
    // by the document-template screens.
    static std::function<void(QWidget *dono)> AbrirAjudaTags;

    void ImprimirArquivo1Click();
    void Salvararquivoem1Click();
    void men2Click();

protected:
    void showEvent(QShowEvent *evento) override;
    void done(int resultado) override;

private:
    // The file the window holds: the working copy, or the file shown.
    QString arquivoAtual() const;
    void mostrarNaJanela(const QString &arquivo, const QString &tipo);
    // The desktop found no program for the working copy (at once or when its
    // launcher ended): the label and a message say which file to open by hand.
    void recusarEntrega();

    QTemporaryDir m_pastaTrabalho;
    QString m_copiaTrabalho;
    // The working copy's hash when the window was shown.
    QByteArray m_resumoInicial;
    bool m_mostrado = false;
    bool m_entregaRecusada = false;
};

extern TfrmEditor *frmEditor;

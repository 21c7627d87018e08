#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QTableWidget;
class TfrmEditor;

// Attached files of a record (a client "C", a property "I"), kept in the
// attachments database under the kind and the record's code, numbered 1, 2, …
namespace Anexos {

struct Anexo
{
    int sequencial = 0;
    QString nome;
};

// The record's files as the file store describes them in `caminhoIni`
// (sections "0", "1", … up to the first without a number or a name); nothing
// when the store or the list file could not be read (the store's message in
// armazem::UltimoErro()), which is not the same as an empty list.
std::optional<QList<Anexo>> Listar(const QString &banco, const QString &tipo, int codigo, const QString &caminhoIni);
// The list file's sections "0", "1", … up to the first without a number or a name.
QList<Anexo> LerLista(const QString &caminhoIni);

// A number no file of the list uses: the highest plus one, so a file added
// after a deletion in the middle never replaces another.
int NumeroNovo(const QList<Anexo> &anexos);

} // namespace Anexos

// A registry's "Anexos" tab: the record's attached files listed from the file
// store, imported, replaced, deleted, opened in the editor (a document edited
// in the desktop's program is stored back under its number) and copied all
// into the user's working folder.
class AbaAnexos : public QWidget
{
    Q_OBJECT

public:
    // What differs between the registries that show the tab.
    struct Textos
    {
        QString tipo;          // the kind in the store
        QString arquivoLista;  // the list file below "INI/"
        QString registro;      // "cliente", "imóvel": the messages' noun
        QString titulo;        // the heading over the list
        // Object names of the folder, import and delete buttons.
        const char *botaoPasta;
        const char *botaoImportar;
        const char *botaoExcluir;
    };

    // `banco` is the attachments database's reference; `pastaUsuario` the
    // user's working folder (its "Anexos/" and "INI/" hold the files).
    AbaAnexos(const Textos &textos, const QString &banco, const QString &pastaUsuario, QWidget *parent = nullptr);

    // The record whose files the tab shows (0: none) and its caption.
    void DefinirCodigo(int codigo, const QString &rotulo);
    int codigo() const { return m_codigo; }
    // A user who may only consult: nothing that writes files is offered or runs.
    void DefinirSomenteLeitura(bool somenteLeitura);

    void TbAnexosShow();
    void TbAnexosHide();
    void ImportarAnexoClick();
    void btnAlterarClick();
    void ExcluirAnexoClick();
    void GridDocumentosDblClick();
    void PastaAnexosClick();

    QString PastaAnexos() const;

    QLabel *LblRegistro;
    QTableWidget *GridDocumentos;
    QPushButton *BtnPastaAnexos;    // "Ver Pasta &Anexos"
    QPushButton *BtnImportarAnexo;  // "&Importar Anexo"
    QPushButton *BtnExcluirAnexo;   // "Excluir Anexo"
    QPushButton *btnAlterar;        // "Atualizar Arquivo Selecionado"

    // What the tab asks of the desktop; tests replace them.
    std::function<QString()> EscolherArquivo;
    std::function<void(TfrmEditor &editor)> ExecutarEditor;

private:
    // The record's list from the store; nothing, after saying so, when it cannot be read.
    std::optional<QList<Anexos::Anexo>> lerLista();
    int numeroSelecionado() const;
    void escolherEArmazenar(int numero, const QString &sucesso);
    bool temRegistro() const { return m_codigo > 0; }
    bool podeGravar() const { return temRegistro() && !m_somenteLeitura; }
    void avisarRecusa() const;

    Textos m_textos;
    QString m_banco;
    QString m_pastaUsuario;
    int m_codigo = 0;
    bool m_somenteLeitura = false;
    QList<Anexos::Anexo> m_anexos;
};

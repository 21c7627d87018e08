#pragma once

#include <QList>
#include <QString>

#include <optional>

// The file store: whole files kept in the sibling databases (photos,
// attachments, templates, generated and quality documents). The first
// argument is always the database reference (see ConexoesArmazem.h); a false
// or empty result is the only failure callers see, and armazem::UltimoErro()
// says why. Contents are binary and each change is one transaction.

// ---- photos, keyed by property and photo number (1 and up) ----

// Stores the JPEG at `arquivo` as the property's photo `numero`, replacing one
// already there.
bool foto_Incluir(const QString &banco, int imovel, int numero, const QString &arquivo, const QString &descricao);
// Writes the photo to the file `destino`; its path, or empty when there is none.
QString foto_ArquivoSalvar(const QString &banco, int imovel, int numero, const QString &destino);
// True when the photo was there and is gone.
bool foto_Apagar(const QString &banco, int imovel, int numero);
// The two photos exchange numbers (a photo and an empty number: it moves).
bool foto_AlterarSequencia(const QString &banco, int imovel, int numero1, int numero2);
// Writes every photo of the property into `pasta` as "NNN" + description +
// ".jpg" (NNN the photo number; the description shortened so that the name
// keeps within 255 bytes), after removing the photo files an earlier call left
// there, so the folder lists exactly this property's photos in order. A photo
// that cannot be written does not keep the later ones out.
bool fotos_ArquivosSalvar(const QString &banco, int imovel, const QString &pasta, int reservado = 0);
bool fotos_Apagar(const QString &banco, int imovel);
// The photo's description becomes `descricao` (its first 255 characters);
// false when the property has no photo of that number.
bool foto_AlterarDescricao(const QString &banco, int imovel, int numero, const QString &descricao);

struct FotoArmazenada
{
    int numero = 0;
    QString descricao;
};
// The property's photos in number order, without their contents; nothing when
// the store could not be read (which is not the same as no photo).
std::optional<QList<FotoArmazenada>> fotos_Listar(const QString &banco, int imovel);
// The clone's photos become copies of the source's.
bool fotos_Clonar(const QString &banco, int origem, int destino);

// ---- files, keyed by kind and two codes ----

// Stores the file under the kind and codes, replacing one already there.
bool arquivo_Incluir(const QString &banco, int codigo, int numero, const QString &tipo, const QString &arquivo);
// Writes the file into `pasta` under its stored name; the full path, or empty
// when nothing is stored under that key.
QString arquivo_Salvar(const QString &banco, int codigo, int numero, const QString &tipo, const QString &pasta);
// True when the file was there and is gone.
bool arquivo_Apagar(const QString &banco, int codigo, int numero, const QString &tipo);
// Every file of the code and kind goes (none there is no failure).
bool arquivos_Apagar(const QString &banco, int codigo, const QString &tipo);
// The target key gets a copy of the source's file (replacing its own).
bool arquivo_Clonar(const QString &banco, int codigoOrigem, int numeroOrigem, int codigoDestino, int numeroDestino,
                    const QString &tipoOrigem, const QString &tipoDestino);
// Writes every file of the code and kind into `pasta`; files of one name get
// " (2)", " (3)" … before their extension instead of overwriting each other.
bool arquivos_Salvar(const QString &banco, int codigo, const QString &tipo, const QString &pasta, int reservado = 0);
// Writes the list of the code's files of that kind into the INI `caminhoIni`:
// sections "0", "1", … with SEQUENCIAL (the number) and NOME (the file name).
// Its path, or empty when there is none.
QString arquivos_NomesINI(const QString &banco, int codigo, const QString &tipo, const QString &caminhoIni);

// ---- quality documents: numbered folders ("4.2.1") and numbered documents ----

// "code - name" of every folder, ";"-separated, in tree order (a folder before
// its subfolders, "4.2" before "4.10").
QString SGQ_Listar(const QString &banco);
// "number - file name" of the folder's documents, ";"-separated.
QString SGQ_ListarDocs(const QString &banco, const QString &pasta);
// The document's path below the local quality folder:
// "<code> - <folder name>/<number>/<file name>"; empty when there is none.
QString SGQ_CaminhoDoc(const QString &banco, int documento);
// Writes the document at `destino`, creating the folders on the way.
bool SGQ_Salvar(const QString &banco, int documento, const QString &sinal, const QString &destino);
// Stores a file that lies below the local quality folder `pastaLocal`, in
// folders each named "code - name" (registered when new). A file in a
// "<number>" folder below one of them (SGQ_CaminhoDoc's path) becomes that
// document again, replacing what it held; any other file a new document.
bool SGQ_Incluir(const QString &banco, const QString &sinal, const QString &arquivo, const QString &pastaLocal);
bool SGQ_Apagar(const QString &banco, int documento, const QString &sinal);
// The folder, its subfolders ("4.1.x", not "4.10") and their documents.
bool SGQ_ApagarPasta(const QString &banco, const QString &pasta);

#pragma once

#include <QString>
#include <memory>
#include <stdexcept>

namespace docx {

// Every refusal of the engine: a file it cannot read (a binary .doc, an
// encrypted package, a damaged zip, no main text), a save or a conversion
// that failed. The message is Portuguese and names the file.
class ErroDocumento : public std::runtime_error
{
public:
    explicit ErroDocumento(const QString &mensagem);
    QString Mensagem() const { return QString::fromUtf8(what()); }
};

// Where a replacement looks: the whole main text, or only the newest copy
// that NovaCopia appended (the original when there is none).
enum class Escopo { Documento, CopiaAtual };

// A Word document (.docx or .dotx) opened for filling: placeholders replaced
// in the main text even where the word processor split them over runs, the
// template copied after page breaks, saved whole or not at all.
//
// Replacements look at the main text only: paragraphs of the body, table
// cells, content controls, hyperlinks and inserted text; never deleted text,
// field codes, text boxes, headers, footers or notes. A placeholder is found
// in the visible text of one paragraph, ASCII case ignored, left to right
// without overlap; tabs, breaks, drawings and field marks end a stretch of
// text it may span. The value takes the formatting of the run where the match
// starts. In a value "\r", "\n" and "\r\n" start a new paragraph (a line
// break inside a hyperlink or content control), "\t" is a tab, characters
// that XML cannot carry are dropped, and everything else is literal. An
// inserted value is never searched again.
class DocumentoDocx
{
public:
    DocumentoDocx();
    ~DocumentoDocx();
    DocumentoDocx(const DocumentoDocx &) = delete;
    DocumentoDocx &operator=(const DocumentoDocx &) = delete;

    // Reads the package and its main part (found through _rels/.rels).
    // Throws ErroDocumento naming the file when it is not a usable document.
    void Abrir(const QString &arquivo);
    QString Arquivo() const;

    // Every occurrence replaced by `valor`; the number replaced. An absent
    // placeholder is no error.
    int SubstituirTodos(const QString &marcador, const QString &valor, Escopo escopo = Escopo::Documento);
    // As SubstituirTodos, but an empty or blank value leaves one blank.
    int DigitarSobreTodos(const QString &marcador, const QString &valor, Escopo escopo = Escopo::Documento);
    // The first occurrence only, a blank value as one blank; false when
    // there is none.
    bool DigitarSobrePrimeiro(const QString &marcador, const QString &valor, Escopo escopo = Escopo::Documento);

    // Keeps the body as it is now as the template of later copies. Call it
    // before the first replacement.
    void GuardarModelo();
    // A page break and a fresh copy of the kept template at the end of the
    // body, with its own bookmark, drawing and revision ids, its numbered
    // lists starting again and its notes copied. Throws std::logic_error
    // when GuardarModelo was not called, ErroDocumento when the copies would
    // make the main text too big.
    void NovaCopia();
    // 1 for the document as opened, plus one per NovaCopia.
    int Copias() const;
    // Throws ErroDocumento when `copias` copies in all would take a part the
    // engine writes (the main text, numbering, notes) past what it reads
    // back: each copy adds the main part, the notes the template references
    // and its lists' restarts (NovaCopia checks it too, for the copy it adds).
    void ConferirCopias(int copias) const;

    // Writes the document to `destino` (a temporary name in its folder,
    // renamed when whole; parts left unchanged are copied as they were).
    // Throws ErroDocumento with the reason, leaving no file; a part grown
    // past what Abrir reads back is refused before anything is written.
    void Salvar(const QString &destino);

private:
    struct Dados;
    std::unique_ptr<Dados> d;
};

} // namespace docx

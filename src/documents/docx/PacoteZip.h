#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

struct zip;

namespace docx {

// The deflate level of every part the engine writes: libzip's own default,
// the highest, takes two to three times as long over filled templates (long
// runs of repeated markup) for a file 5 to 10% smaller.
constexpr int NivelDeflate = 3;

// A zip package held whole in memory as read from its file: its entries by
// name, and a writer that puts changed entries in place and copies all others
// as they were.
class PacoteZip
{
public:
    PacoteZip();
    ~PacoteZip();
    PacoteZip(const PacoteZip &) = delete;
    PacoteZip &operator=(const PacoteZip &) = delete;

    // False when the bytes are not a readable zip (its reason, in Portuguese,
    // in `erro`); a tail the zip library could read in more than one way
    // (DeclaracaoDoDiretorio) is not.
    bool Carregar(const QByteArray &bytes, QString &erro);

    // What the package's tail states about its directory, read as the zip
    // library reads it before it reads the directory.
    struct DiretorioDeclarado
    {
        // The most entries the library may take: the count of each end record
        // it would read (the zip64 record's wherever a zip64 locator stands
        // before the end record), or the headers the directory holds where
        // they are more (a count kept modulo 65 536, which the library follows).
        quint64 entradas = 0;
        // False when more than one end record reaches the end of the file,
        // counts disagree, or the directory is too small for its count.
        bool coerente = true;
    };
    // An end record's bytes, and the file's tail where libzip looks for one
    // (the record, a comment's room and a zip64 locator).
    static constexpr qsizetype Fim = 22;
    static constexpr qsizetype TamanhoCauda = Fim + 0xFFFF + 20;
    // Nothing when the bytes have no end record. `bytes` may be only the
    // file's tail, from `inicio` in a file of `tamanhoArquivo` bytes: what
    // lies before it (a zip64 record, the directory) is then left unread.
    static std::optional<DiretorioDeclarado> DeclaracaoDoDiretorio(const QByteArray &bytes, quint64 inicio = 0,
                                                                   std::optional<quint64> tamanhoArquivo = {});
    bool Contem(const QString &nome) const;
    // The entry's uncompressed size as the package states it, read before
    // anything is inflated; throws std::runtime_error when it is missing.
    quint64 Tamanho(const QString &nome) const;
    // The entry's uncompressed bytes, never more than its stated size;
    // throws std::runtime_error when it is missing or damaged.
    QByteArray Ler(const QString &nome) const;
    QStringList Entradas() const;

    // A part's bytes in pieces, in order.
    using Pedacos = std::vector<QByteArray>;

    // Writes the package with `alteradas` in place of (or beside) its own
    // entries to a temporary name in the target's folder, renamed over
    // `destino` once whole. Throws std::runtime_error with the reason in
    // Portuguese (no permission, disk full, folder missing…); no file is left
    // behind then.
    void Gravar(const QString &destino, const QHash<QString, Pedacos> &alteradas) const;

private:
    QByteArray m_bytes;
    zip *m_zip = nullptr;
};

} // namespace docx

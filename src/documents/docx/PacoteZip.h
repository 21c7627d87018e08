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
    // in `erro`).
    bool Carregar(const QByteArray &bytes, QString &erro);
    // The number of entries the zip's end record states (its zip64 record's
    // when there is one), read before the directory; nothing when the bytes
    // have no end record.
    static std::optional<quint64> EntradasDeclaradas(const QByteArray &bytes);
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

#pragma once

#include <QList>
#include <QString>

#include <optional>

// A client's attached files, kept in the attachments database under the
// kind "C" and the client's code, numbered 1, 2, …
namespace AnexosCliente {

inline const QString Tipo = QStringLiteral("C");

struct Anexo
{
    int sequencial = 0;
    QString nome;
};

// The client's files as the file store describes them in `caminhoIni`
// (sections "0", "1", … up to the first without a number or a name); nothing
// when the store or the list file could not be read (the store's message in
// armazem::UltimoErro()), which is not the same as an empty list.
std::optional<QList<Anexo>> Listar(const QString &banco, int cliente, const QString &caminhoIni);

// A number no file of the list uses: the highest plus one, so a file added
// after a deletion in the middle never replaces another.
int NumeroNovo(const QList<Anexo> &anexos);

} // namespace AnexosCliente

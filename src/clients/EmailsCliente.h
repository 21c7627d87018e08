#pragma once

#include <QString>

class QSqlDatabase;
namespace ds {
class DataSet;
}

// The client registry's e-mail rules: the check of a typed address, the
// re-sending of a recorded e-mail and the mailing-list file. No widgets.

// Warns (without changing the value) when the text is no valid address list
// and shorter than 20 characters.
void VerificarEmailDigitado(const QString &texto);

// Queues the current e-mail of `emails` (a CENTRALEMAIL row) again, waiting
// for the outside sender, in one bound insert; refused, after the message,
// unless it was sent. True when queued.
bool ReenviarEmail(const QSqlDatabase &db, const ds::DataSet &emails);

// Opens attachment 1 or 2 of the current e-mail with the desktop, or says
// there is none (or that the path names no file).
void AbrirAnexoEmail(const ds::DataSet &emails, int anexo);

// Writes the e-mails of the listed clients, one a line, into
// EMAILSMALADIRETA.txt of `pasta` (Windows-1252, CR LF, replaced whole), and
// says where. Every line but the last ends with ";" (all of them when some
// listed client has no e-mail). False, after the message, when there is no
// list or the file cannot be written.
bool ExportarMalaDireta(ds::DataSet &clientes, const QString &pasta);

#pragma once

#include <QDate>
#include <QLoggingCategory>
#include <QString>

class ErroBanco;

// The program's diagnostic categories: what was sent to and received from a
// database, the schema upgrade, the mail server, the file stores and the
// payment provider when something fails.
Q_DECLARE_LOGGING_CATEGORY(velqBanco)    // "velq.banco"
Q_DECLARE_LOGGING_CATEGORY(velqEsquema)  // "velq.esquema"
Q_DECLARE_LOGGING_CATEGORY(velqCorreio)  // "velq.correio"
Q_DECLARE_LOGGING_CATEGORY(velqArquivos) // "velq.arquivos"
Q_DECLARE_LOGGING_CATEGORY(velqProvedor) // "velq.provedor"

// The diagnostic log's file sink. Installed, every message of the velq.*
// categories (and warnings and errors of any other) goes, with its secrets
// masked (MascararSegredos), to one file a day in `pasta`:
// "Velquora-AAAA-MM-DD.log". Each line reaches the file with its own write,
// so a crash loses at most the line being written. Files older than the last
// 30 days are removed as a day's file is opened. A folder that cannot be
// written stops nothing: it is said once, on the standard error output, and
// the messages are dropped until the next day's file can be opened.
namespace Diagnostico {

constexpr int DiasGuardados = 30;

void Instalar(const QString &pasta);
// Back to Qt's own output; the file is closed.
void Desinstalar();

QString Pasta();
QString ArquivoDoDia(const QDate &dia);

} // namespace Diagnostico

// A refusal the user sees as a fixed message: the engine's code and text and
// the statement's name (its command and table, never its values), under
// velq.banco, with what the program was doing, and whether a wait for a
// locked row ran out.
void RegistrarRecusaBanco(const QString &operacao, const ErroBanco &erro);
// The command and table of a statement: "UPDATE RECIBOS", "INSERT INTO RECIBLOC",
// "SELECT LOCACOES", "EXECUTE PROCEDURE SET_CONTEXTO", "COMMIT".
QString NomeComando(const QString &sql);

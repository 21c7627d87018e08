#pragma once

#include <QString>

class QWidget;

// The backup: Firebird's gbak copies the installation's five databases while
// no workstation uses them. The program runs it itself once it has let go of
// its databases (scripts/backup-velquora does the same from a command line).
namespace CopiaSeguranca {

// Asks to close the program; once the main window has really closed, the
// backup of the installation waits for the end of the program.
void Executar(QWidget *janelaPrincipal);

// Whether a backup waits, and running it: gbak for each database named by
// Velquora.ini in `pasta`, into `pasta`/Backup/<aaaammdd-hhmmss>/, one line
// each in Backup/backup.log. False when any copy failed.
bool Pendente();
bool ExecutarPendente();
bool Copiar(const QString &pasta);

} // namespace CopiaSeguranca

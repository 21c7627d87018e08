#pragma once

#include <QString>

class QWidget;

// The backup: a program beside the executable (scripts/backup-velquora, a
// script around Firebird's gbak) that copies the installation's databases
// while no workstation uses them.
namespace CopiaSeguranca {

QString Programa();

// Asks to close the program; once the main window has really closed, starts
// the backup program without waiting for it.
void Executar(QWidget *janelaPrincipal);

} // namespace CopiaSeguranca

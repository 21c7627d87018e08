#pragma once

#include "platform/report/Documento.h"

class QPrinter;
class QWidget;

namespace rel {

// Large blocks freed stay in the process's heap for the next report or page
// instead of going back to the system. Runs once; every report sets it up.
void ReutilizarBlocosGrandes();

// False when the file could not be written or there is no page.
bool SalvarPdf(const Documento &documento, const QString &caminho);
// The spreadsheet: one row per line of text of each band, one column per
// position where texts start; page headers once, no page footers; numbers
// as numbers.
bool SalvarPlanilha(const Documento &documento, const QString &caminho);

// Prints on a printer already set up, within its page range.
void Imprimir(const Documento &documento, QPrinter &impressora);
// The system's print dialog, then the printer; false when cancelled.
bool ImprimirComDialogo(const Documento &documento, QWidget *pai = nullptr);
// The preview window, modal; false when there is nothing to show.
bool Visualizar(const Documento &documento, QWidget *pai = nullptr);

} // namespace rel

#pragma once

#include "user_reports/RelatorioUsuario.h"

#include <QSqlDatabase>
#include <functional>

class QWidget;

namespace relusr {

// Opens the template designer on a file over the datasets a window placed,
// modally; the report generator's library fills it at start-up (screens
// below it keep their "&Alterar" disabled while it is empty).
using AbridorDesigner = std::function<void(QWidget *dono, const QString &caminho, const ConjuntosRelatorio &conjuntos, const QSqlDatabase &db)>;
AbridorDesigner &DesignerRelatorios();

} // namespace relusr

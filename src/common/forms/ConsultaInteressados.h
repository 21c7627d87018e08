#pragma once

#include <functional>

class QLineEdit;
class QWidget;
namespace ds {
class DataSet;
class DataSource;
}

// The prospect look-up "INTERESSADOS - Consulta" over the look-up module's
// prospects, for the record of `fonte`: the name box's text searched at once,
// the chosen prospect's fields set by `aplicar` (the record in edit or
// insert). True when a prospect was chosen.
bool AbrirConsultaInteressados(QWidget &dono, ds::DataSource &fonte, QLineEdit *nome,
                               const std::function<void(const ds::DataSet &interessado, ds::DataSet &registro)> &aplicar);

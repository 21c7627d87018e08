/*
 * Supplies the caption and prospect list to the general code look-up; without the look-up module
 * it returns false, as when nothing is chosen.
 */
#include "common/forms/ConsultaInteressados.h"

#include "common/data/UDMSearch.h"
#include "common/forms/ConsultaCodigo.h"

bool AbrirConsultaInteressados(QWidget &dono, ds::DataSource &fonte, QLineEdit *nome,
                               const std::function<void(const ds::DataSet &interessado, ds::DataSet &registro)> &aplicar)
{
    if (!DMSearch)
        return false;
    return AbrirConsultaCodigo(dono, fonte, {QStringLiteral("INTERESSADOS - Consulta"), DMSearch->cds_interessados, nome, aplicar});
}

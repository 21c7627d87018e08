#include "common/UDMReport.h"

TDMReport::TDMReport(TDM &dm, QObject *parent)
    : ModuloDados(dm, parent)
    , cds_cidades(this, QStringLiteral("cds_cidades"), QStringLiteral("CIDADES"), QStringLiteral("select * from CIDADES"))
{
    setObjectName(QStringLiteral("DMReport"));
    using ds::FieldType;
    cds_cidades.declarar({
        {"CI_CODIGO", FieldType::Integer, 0, "Código", DefCampo::Chave, "0000"},
        {"CI_NOME", FieldType::String, 51, "Nome"},
        {"CI_ESTADO", FieldType::String, 2, "Estado"},
    });
    cds_cidades.setIndexFieldNames(QStringLiteral("CI_NOME"));
    for (Cadeia *c : findChildren<Cadeia *>(Qt::FindDirectChildrenOnly))
        c->dst().setDatabase(SQLConnect());
}

#include "common/UDMReport.h"

TDMReport::TDMReport(TDM &dm, QObject *parent)
    : ModuloDados(dm, parent)
    , cds_cidades(this, QStringLiteral("cds_cidades"), QStringLiteral("CIDADES"), QStringLiteral("select * from CIDADES"))
    , cds_agendatelefonica(this, QStringLiteral("cds_agendatelefonica"), QStringLiteral("AGENDATELEFONICA"),
                           QStringLiteral("select * from AGENDATELEFONICA"))
    , cds_caixa(this, QStringLiteral("cds_caixa"), QStringLiteral("CAIXA"),
                QStringLiteral("select CX.*, CC.CC_DESCRICAO from CAIXA CX "
                               "left outer join CENTROCUSTO CC on CC.CC_CODIGO = CX.CX_CENTRODECUSTOS"))
{
    setObjectName(QStringLiteral("DMReport"));
    using ds::FieldType;
    cds_cidades.declarar({
        {"CI_CODIGO", FieldType::Integer, 0, "Código", DefCampo::Chave, "0000"},
        {"CI_NOME", FieldType::String, 51, "Nome"},
        {"CI_ESTADO", FieldType::String, 2, "Estado"},
    });
    cds_cidades.setIndexFieldNames(QStringLiteral("CI_NOME"));
    cds_agendatelefonica.setIndexFieldNames(QStringLiteral("AG_NOME"));
    cds_caixa.declarar({
        {"CX_DATA", FieldType::Date, 0, "Data Lançamento", DefCampo::Chave},
        {"CX_SEQ", FieldType::Integer, 0, "Sequencial", DefCampo::Chave, "000"},
        {"CX_VALOR", FieldType::Currency, 0, "Valor", 0, "###,###,###,##0.00"},
        {"CC_DESCRICAO", FieldType::String, 30, "Centro de Custos", DefCampo::Juntado},
    });
    for (Cadeia *c : findChildren<Cadeia *>(Qt::FindDirectChildrenOnly))
        c->dst().setDatabase(SQLConnect());
}

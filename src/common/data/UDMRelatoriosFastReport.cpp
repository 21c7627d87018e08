#include "common/data/UDMRelatoriosFastReport.h"

TDMRelatoriosFastReport *DMRelatoriosFastReport = nullptr;

namespace {

struct CampoDocumento
{
    const char *nome;
    ds::FieldType tipo;
    int tamanho;
    const char *rotulo;
};

// In the order of the cheque grid's columns.
const CampoDocumento CamposDocumento[] = {
    {"Valor", ds::FieldType::String, 50, "Valor"},
    {"ValorExtenso", ds::FieldType::String, 200, "Extenso"},
    {"Referente", ds::FieldType::String, 200, "Referente"},
    {"Local", ds::FieldType::String, 100, "Local"},
    {"DataNormal", ds::FieldType::Date, 0, "DataNormal"},
    {"Data", ds::FieldType::String, 100, "Extenso"},
    {"Emitente", ds::FieldType::String, 100, "Nominal"},
    {"ChequeBanco", ds::FieldType::String, 50, "Banco"},
    {"ChequeAgencia", ds::FieldType::String, 30, "Agencia"},
    {"ChequeConta", ds::FieldType::String, 30, "Conta"},
    {"ChequeCruzado", ds::FieldType::String, 1, "Cruzado"},
};

} // namespace

TDMRelatoriosFastReport::TDMRelatoriosFastReport(TDM &dm, QObject *parent)
    : ModuloDados(dm, parent)
{
    setObjectName(QStringLiteral("DMRelatoriosFastReport"));
    Cds_RecibosTemp.setObjectName(QStringLiteral("Cds_RecibosTemp"));
    for (const CampoDocumento &c : CamposDocumento)
        Cds_RecibosTemp.addFieldDef(QString::fromLatin1(c.nome), c.tipo, c.tamanho);
    EsvaziarRecibosTemp();
    for (const CampoDocumento &c : CamposDocumento)
        Cds_RecibosTemp.field(QString::fromLatin1(c.nome)).setDisplayLabel(QString::fromLatin1(c.rotulo));
    DMRelatoriosFastReport = this;
}

TDMRelatoriosFastReport::~TDMRelatoriosFastReport()
{
    if (DMRelatoriosFastReport == this)
        DMRelatoriosFastReport = nullptr;
}

void TDMRelatoriosFastReport::EsvaziarRecibosTemp()
{
    if (Cds_RecibosTemp.isActive())
        Cds_RecibosTemp.emptyDataSet();
    else
        Cds_RecibosTemp.createDataSet();
}

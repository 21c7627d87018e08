#pragma once

#include "platform/data/TipoCampo.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>
#include <stdexcept>

namespace ds {

// The XML file format of the client datasets (selection files such as
// SelecaoClientes.xml, Apropriados.xml): root DATAPACKET Version="2.0",
// METADATA/FIELDS/FIELD (attrname, fieldtype, WIDTH, required) and an empty
// PARAMS, then ROWDATA with one ROW per row and one attribute per non-null
// field. Bytes in Windows-1252. Memo and blob fields have no place in these
// files and are refused.
struct CampoPacote
{
    QString nome;
    FieldType tipo = FieldType::String;
    int tamanho = 0;  // text width; decimal places of a Decimal
    bool obrigatorio = false;
};

struct Pacote
{
    QList<CampoPacote> campos;
    QList<QVector<QVariant>> linhas;  // one value per field, null QVariant for null
};

class ErroPacoteXml : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Throws ErroPacoteXml on a missing or damaged file. A change log saved in the
// file (RowState attributes) is applied, so the rows are the merged ones.
Pacote LerPacoteXml(const QString &caminho);
// Writes the whole file (merged rows, no change log). Throws ErroPacoteXml
// when the file cannot be written.
void GravarPacoteXml(const QString &caminho, const Pacote &pacote);

} // namespace ds

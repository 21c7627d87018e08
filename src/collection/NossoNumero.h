#pragma once

#include "common/data/ChaveNossoNumero.h"

#include <QString>

#include <optional>

// The text of a new our-number, as every writer stores it: for "AILOS" the
// agreement in 8 and the number in 9 zero-filled digits; any other bank takes
// the number unchanged.
QString FormatarNossoNumero(const QString &banco, const QString &convenio, const QString &nossoNumero);

// The document number of a rent title: the rental in five digits, ".", the
// reference month's month and year ("00123.0624").
QString NumeroDocumentoTitulo(int locacao, const QString &mesRef);

struct DocumentoTitulo
{
    int locacao = 0;
    QString mes, ano;
};
// Reads "00123.0624" and the older "01230624"; any other text names no rental.
std::optional<DocumentoTitulo> LerNumeroDocumentoTitulo(const QString &numero);

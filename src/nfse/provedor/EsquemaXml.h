#pragma once

#include <QByteArray>
#include <QString>

// Checks an XML text against the provider's schema when the schema folder
// holds one: the main schema is the folder's .xsd whose name begins with
// "nfse" (or its only .xsd). A folder without schemas checks nothing.
struct ValidacaoEsquema
{
    bool verificado = false;  // a schema was found and applied
    QString erro;             // the first error: element, line and the parser's words
    bool ok() const { return erro.isEmpty(); }
};

ValidacaoEsquema ValidarEsquemaXml(const QByteArray &xml, const QString &pastaEsquemas);

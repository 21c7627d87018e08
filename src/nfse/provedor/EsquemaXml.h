#pragma once

#include <QByteArray>
#include <QString>

// Checks an XML text against the provider's schema when a schema folder is
// set: the schema is the folder's .xsd that declares the document's root
// element in its target namespace, found by reading the files (the names are
// the publisher's), with what it imports beside it. No folder checks nothing;
// a folder where no file declares the message refuses it, so nothing goes
// unchecked.
struct ValidacaoEsquema
{
    bool verificado = false;  // a schema was found and applied
    QString erro;             // the first error: element, line, the value's start and the limit
    int rps = 0;              // the RPS that error lies in (its Id "Rps<n>"), 0 when none
    bool ok() const { return erro.isEmpty(); }
};

ValidacaoEsquema ValidarEsquemaXml(const QByteArray &xml, const QString &pastaEsquemas);

// «A pasta de schemas "…" não tem o schema das mensagens de envio.»
QString FaltaEsquemaEnvio(const QString &pastaEsquemas);
// Why the folder cannot check the batches sent (that message), empty when it
// can or when no folder is set.
QString ProblemaPastaEsquemas(const QString &pastaEsquemas);

#pragma once

#include <QString>

class QPlainTextEdit;

// A web service's reply laid out as indented XML; a text that is no XML
// comes back as it is.
QString XmlIndentado(const QString &resposta);

// Shows the reply in `vista`, indented and read-only. Nothing is written to disk.
void MostrarRespostaXml(QPlainTextEdit &vista, const QString &resposta);

#pragma once

#include <QString>

class QPlainTextEdit;

// A web service's reply laid out as indented XML; a text that is no XML,
// longer than LimiteTamanhoIndentado characters or nested deeper than
// LimiteProfundidadeIndentada elements comes back as it is.
inline constexpr qsizetype LimiteTamanhoIndentado = 1024 * 1024;
inline constexpr int LimiteProfundidadeIndentada = 200;
QString XmlIndentado(const QString &resposta);

// Shows the reply in `vista`, indented and read-only. Nothing is written to disk.
void MostrarRespostaXml(QPlainTextEdit &vista, const QString &resposta);

class QTreeWidget;

// The issued note stored in `arquivo` as a tree: each element by its local
// name, a value beside it. A missing, unreadable, larger or deeper file (the
// limits above) leaves one line saying so.
void MostrarNotaEmArvore(QTreeWidget &arvore, const QString &arquivo);

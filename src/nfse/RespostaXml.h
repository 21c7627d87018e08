#pragma once

#include <QString>

class QPlainTextEdit;

// A web service's reply laid out as indented XML; a text that is no XML,
// longer than LimiteTamanhoIndentado characters, nested deeper than
// LimiteProfundidadeIndentada elements, or whose layout would pass
// CrescimentoMaximoIndentado times its length comes back as it is.
inline constexpr qsizetype LimiteTamanhoIndentado = 1024 * 1024;
inline constexpr int LimiteProfundidadeIndentada = 200;
inline constexpr qsizetype CrescimentoMaximoIndentado = 4;
QString XmlIndentado(const QString &resposta);

// The text with each line longer than `limite` characters broken into lines
// of that length, for display only: a page lays out a long line slowly.
inline constexpr qsizetype LimiteLinhaExibida = 4096;
QString LinhasExibidas(const QString &texto, qsizetype limite = LimiteLinhaExibida);

// Shows the reply in `vista`, indented, its lines broken at LimiteLinhaExibida,
// read-only. Nothing is written to disk.
void MostrarRespostaXml(QPlainTextEdit &vista, const QString &resposta);

class QTreeWidget;

// The issued note stored in `arquivo` as a tree: each element by its local
// name, a value beside it. A missing, unreadable, larger or deeper file (the
// limits above) leaves one line saying so.
void MostrarNotaEmArvore(QTreeWidget &arvore, const QString &arquivo);

#pragma once

#include <QString>

class QWidget;

// A document shown inside a window, read-only: "PDF" pages (visorPdf), a
// "JPG" or other picture (visorImagem, in a scroll area), anything else as
// plain text (visorTexto).
QWidget *CriarVisorDocumento(const QString &arquivo, const QString &tipo, QWidget *pai);

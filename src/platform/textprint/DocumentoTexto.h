#pragma once

#include "platform/report/Documento.h"
#include "platform/textprint/TrabalhoTexto.h"

namespace txt {

// A job's pages for the report layer's preview, print dialog and PDF: a
// fixed-pitch font at 10 characters an inch and 6 lines an inch on a page as
// wide as A4 and as long as the job's lines; wide type at double width. With
// ruled paper (the preview of every model but Grafico) every other line is
// shaded like continuous printer paper, on screen only.
rel::Documento DocumentoDoTrabalho(const TrabalhoTexto &trabalho, const QString &titulo, bool pautado);

} // namespace txt

#pragma once

#include <QString>

// Fetches a slip PDF at `url` (https, or plain http to this machine only)
// into `arquivo`: a failed answer, or one that is not a PDF (no "%PDF-" at
// its start), is asked once more; when that fails too the message "Erro ao
// baixar o PDF do boleto: " with the error and "Tente novamente!" is shown
// and the result is false. The file appears only whole (a temporary name,
// renamed), never from a failed fetch.
bool BaixarArquivoUrl(const QString &url, const QString &arquivo);

// The `quantidade` characters of `texto` that end `inicio` - 1 characters
// before its end (counting from the right from 1; a position below 1 counts
// as 1): (texto, 0, 18) gives the last 18 characters, fewer when the text is
// shorter.
QString CopiarDaDireita(const QString &texto, int inicio, int quantidade);

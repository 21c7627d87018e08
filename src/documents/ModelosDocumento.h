#pragma once

#include <QString>

class TDM;

// The template files of the document registry, without widgets.

// The file-store kind the templates are kept under, with the template's code
// as both codes.
inline const QString TipoModeloDocumento = QStringLiteral("MODELO");

// The file a chosen template becomes before it is stored: a binary .doc
// converted once to .docx in `pasta` where LibreOffice is installed; the
// file checked by the Word engine. Throws docx::ErroDocumento (naming the
// file) for anything the engine cannot fill: a .doc without LibreOffice, an
// encrypted or damaged file.
QString PrepararArquivoModelo(const QString &escolhido, const QString &pasta);

// The documents database as the file store names it ("server:path").
QString ReferenciaDocumentos(const TDM &dm);
// The logged user's own folder for documents fetched from the store
// ("Documentos/" below the agency's and the user's names), created when
// missing.
QString PastaDocumentosUsuario(TDM &dm);

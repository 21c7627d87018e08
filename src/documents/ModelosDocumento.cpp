/*
 * Checks and converts template files, and names the places where documents are kept.
 */
#include "documents/ModelosDocumento.h"

#include "common/data/UDM.h"
#include "common/library/Instalacao.h"
#include "common/library/Utilitarios.h"
#include "documents/docx/ConversaoLibreOffice.h"
#include "documents/docx/DocumentoDocx.h"

#include <QDir>
#include <QFileInfo>

QString PrepararArquivoModelo(const QString &escolhido, const QString &pasta)
{
    QString arquivo = escolhido;
    // Only the last suffix counts, in upper or lower case. A .doc without LibreOffice goes on
    // unconverted to the check below.
    if (QFileInfo(escolhido).suffix().compare(QLatin1String("doc"), Qt::CaseInsensitive) == 0
        && !docx::ProgramaLibreOffice().isEmpty())
        arquivo = docx::ConverterParaDocx(escolhido, pasta);
    // A temporary document is opened just so that an unusable file throws before its name is
    // returned.
    docx::DocumentoDocx().Abrir(arquivo);
    return arquivo;
}

QString ReferenciaDocumentos(const TDM &dm)
{
    return dm.Servidor + u':' + dm.CaminhoDocumentos;
}

QString PastaDocumentosUsuario(TDM &dm)
{
    const QString pasta = PastaTrabalhoUsuario(dm.cds_configuracoes.field(QStringLiteral("CF_NOMEIMOB")).asString(),
                                               Instalacao::LoginUsuarioLogado(), QStringLiteral("Documentos/"));
    QDir().mkpath(pasta);
    return pasta;
}

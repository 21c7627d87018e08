#include "documents/ModelosDocumento.h"

#include "documents/docx/ConversaoLibreOffice.h"
#include "documents/docx/DocumentoDocx.h"

#include <QFileInfo>

QString PrepararArquivoModelo(const QString &escolhido, const QString &pasta)
{
    QString arquivo = escolhido;
    if (QFileInfo(escolhido).suffix().compare(QLatin1String("doc"), Qt::CaseInsensitive) == 0
        && !docx::ProgramaLibreOffice().isEmpty())
        arquivo = docx::ConverterParaDocx(escolhido, pasta);
    docx::DocumentoDocx().Abrir(arquivo);
    return arquivo;
}

/*
 * Maps stored file paths to this installation's folder and derives PDF names from XML names.
 */
#include "common/library/CaminhosArquivos.h"

#include "common/library/Instalacao.h"

#include <QFileInfo>

QString AjustarCaminhoArquivo(const QString &caminho)
{
    static const QString marca = QStringLiteral("VELQUORA\\");
    const qsizetype pos = caminho.toUpper().indexOf(marca);
    // The position comes from an upper-case copy but the cut is made in the original, so
    // "D:\Velquora\NFSE\nota.xml" leaves "NFSE\nota.xml" with its case intact.
    QString relativo = pos >= 0 ? caminho.mid(pos + marca.size()) : caminho;
    relativo.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString resultado = Instalacao::PastaExecutavel() + QLatin1Char('/') + relativo;
    return QFileInfo::exists(resultado) ? resultado : caminho;
}

QString NomeArquivoPdf(const QString &arquivo)
{
    QString resultado = arquivo;
    const qsizetype pos = resultado.indexOf(QLatin1String(".xml"), 0, Qt::CaseInsensitive);
    if (pos >= 0)
        resultado.replace(pos, 4, QStringLiteral(".pdf"));
    return resultado;
}

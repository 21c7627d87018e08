/*
 * Copies the delivered templates from the program's compiled-in resources into the report folder,
 * passing over names already there and resources that cannot be opened.
 */
#include "user_reports/ModelosEntregues.h"

#include "user_reports/ArquivosRelatorio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

// Stays outside the namespace, because Q_INIT_RESOURCE must be used at global scope.
static void IniciarRecursosModelos()
{
    Q_INIT_RESOURCE(Modelos);
}

namespace relusr {

QStringList ModelosEntregues()
{
    return {QStringLiteral("Novo"), QStringLiteral("Recibo"), QStringLiteral("NotaPromissoria"), QStringLiteral("Cheque"),
            QStringLiteral("publicacao"), QStringLiteral("ReciboVenda")};
}

void EscreverModelosEntregues()
{
    IniciarRecursosModelos();
    QDir().mkpath(PastaRelatorios());
    for (const QString &nome : ModelosEntregues()) {
        const QString destino = CaminhoRelatorio(nome);
        if (QFileInfo::exists(destino))
            continue;
        QFile recurso(QStringLiteral(":/relatorios/modelos/") + nome + QStringLiteral(".vrel"));
        if (!recurso.open(QIODevice::ReadOnly))
            continue;
        // Only commit() puts the file in place, so a failed write leaves nothing for the next
        // exists() test.
        QSaveFile f(destino);
        if (f.open(QIODevice::WriteOnly) && f.write(recurso.readAll()) >= 0)
            f.commit();
    }
}

} // namespace relusr

/*
 * Holds the site publication rules as small functions: two work on the portal flags of a data
 * set's current row, the others on plain column values, which they compare after trimming.
 */
#include "properties/publication/PublicacaoSite.h"

#include "platform/data/DataSet.h"

#include <algorithm>

const QStringList &FlagsPortaisSite()
{
    static const QStringList flags = {
        QStringLiteral("IM_PORTALTODOS"),        QStringLiteral("IM_PORTALIMOVELWEB"),          QStringLiteral("IM_PORTALWEBCASAS"),
        QStringLiteral("IM_PORTALCRECISP"),      QStringLiteral("IM_PORTALOLX"),                QStringLiteral("IM_PORTALVIVAREAL"),
        QStringLiteral("IM_PORTALSUPERACHEI"),   QStringLiteral("IM_PORTALTOPCASAS"),           QStringLiteral("IM_PORTALTIQUEIMOVEIS"),
        QStringLiteral("IM_PORTALIMOVEISDORIOGRANDE"), QStringLiteral("IM_PORTALZAPIMOVEIS"),
    };
    return flags;
}

void DesmarcarPortais(ds::DataSet &imovel)
{
    // Opens a closed data set first, whereas PossuiPortalMarcado answers false for one and leaves
    // it closed.
    if (!imovel.isActive())
        imovel.open();
    if (imovel.isEmpty())
        return;
    for (const QString &flag : FlagsPortaisSite())
        imovel.field(flag).setValue(QStringLiteral("N"));
}

bool PossuiPortalMarcado(const ds::DataSet &imovel)
{
    if (!imovel.isActive() || imovel.isEmpty())
        return false;
    return std::any_of(FlagsPortaisSite().begin(), FlagsPortaisSite().end(),
                       [&imovel](const QString &flag) { return imovel.field(flag).asString().trimmed() == QLatin1String("S"); });
}

bool PodePublicarNoSite(const QString &status, const QString &ofertaVenda)
{
    // Only the pair L and N is refused: L with ofertaVenda S may be published, and so may a status
    // other than L.
    return !(status.trimmed() == QLatin1String("L") && ofertaVenda.trimmed() == QLatin1String("N"));
}

QString CortarTarja(const QString &texto)
{
    return texto.left(TamanhoTarja);
}

QString SituacaoAoRetirar(const QString &situacaoSite)
{
    return situacaoSite.trimmed() == QLatin1String("N") ? QStringLiteral("N") : QStringLiteral("E");
}

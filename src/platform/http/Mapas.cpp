#include "platform/http/Mapas.h"

namespace Mapas {

QUrl Pesquisa(const QString &endereco)
{
    QUrl url(Servico);
    // Everything but letters, digits and "-._~" is encoded: servers read a
    // bare "+" as a space.
    url.setQuery(QStringLiteral("q=") + QString::fromLatin1(QUrl::toPercentEncoding(endereco)), QUrl::StrictMode);
    return url;
}

} // namespace Mapas

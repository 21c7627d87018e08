/*
 * Joins the non-empty address parts of the current row and opens the map search for them, its URL
 * fully percent-encoded.
 */
#include "properties/MapaImovel.h"

#include "platform/data/DataSet.h"
#include "platform/http/Mapas.h"
#include "platform/ui/AreaTrabalho.h"

QString EnderecoParaMapa(const ds::DataSet &imovel)
{
    QString endereco;
    const auto parte = [&imovel](const char *coluna) {
        // A closed set, an empty one and an absent column all give an empty part.
        const ds::Field *f = imovel.isActive() && !imovel.isEmpty() ? imovel.findField(QString::fromLatin1(coluna)) : nullptr;
        return f ? f->asString().trimmed() : QString();
    };
    for (const char *coluna : {"IM_ENDERECO", "CI_NOME", "CI_ESTADO"})
        if (const QString p = parte(coluna); !p.isEmpty())
            endereco += p + u',';
    return endereco + parte("IM_CEP");
}

bool AbrirMapaImovel(const ds::DataSet &imovel)
{
    return AreaTrabalho::Abrir(Mapas::Pesquisa(EnderecoParaMapa(imovel)).toString(QUrl::FullyEncoded));
}

/*
 * Builds the photo store's reference and the user's working folder from the data module and the
 * settings row, for the photo screens to share.
 */
#include "properties/photos/LocaisFotos.h"

#include "common/data/UDM.h"
#include "common/library/Instalacao.h"
#include "common/library/Utilitarios.h"

namespace LocaisFotos {

QString Banco(const TDM &dm)
{
    return dm.Servidor + u':' + dm.CaminhoFotos;
}

QString PastaUsuario(const TDM &dm, const QString &subpasta)
{
    return PastaTrabalhoUsuario(Configuracao(dm, "CF_NOMEIMOB"), Instalacao::LoginUsuarioLogado(), subpasta);
}

QString Configuracao(const TDM &dm, const char *coluna)
{
    // A closed dataset or a missing column gives an empty string.
    const ds::Field *f = dm.cds_configuracoes.isActive() ? dm.cds_configuracoes.findField(QString::fromLatin1(coluna)) : nullptr;
    return f ? f->asString().trimmed() : QString();
}

} // namespace LocaisFotos

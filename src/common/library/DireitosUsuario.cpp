/*
 * Keeps one process-wide source of flags and a maintenance switch; Negado goes through Flag, which
 * asks the source on each call.
 */
#include "common/library/DireitosUsuario.h"

namespace DireitosUsuario {
namespace {

struct Estado
{
    std::function<QString(const QString &)> fonte;
    bool manutencao = false;
};

Estado &estado()
{
    static Estado e;
    return e;
}

} // namespace

QString Flag(const QString &coluna)
{
    // Trimming lets a padded "N " still match in Negado.
    return estado().fonte ? estado().fonte(coluna).trimmed() : QString();
}

bool Negado(const QString &coluna)
{
    return Flag(coluna) == u'N';
}

void DefinirFonte(std::function<QString(const QString &coluna)> fonte)
{
    estado().fonte = std::move(fonte);
}

bool LoginManutencao()
{
    return estado().manutencao;
}

void DefinirLoginManutencao(bool ativo)
{
    estado().manutencao = ativo;
}

} // namespace DireitosUsuario

/*
 * Sets up the cities report with its title and one added state column.
 */
#include "common/URelCidades.h"

TFrm_RelCidades::TFrm_RelCidades(QObject *owner, TDM &dm)
    : TFrm_RelPai(owner, dm)
{
    SetTitulo(QStringLiteral("Relatório de Cidades"));
    AdicionarColuna(QStringLiteral("Estado"), QStringLiteral("CI_ESTADO"), 490, 60);
}

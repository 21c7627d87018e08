/*
 * Gives the list frame a title and three fixed columns, with 10 units free between one column and
 * the next.
 */
#include "common/reports/URelCidades.h"

TFrm_RelCidades::TFrm_RelCidades(QObject *owner, TDM &dm)
    : TFrm_RelPai(owner, dm)
{
    SetTitulo(QStringLiteral("Relatório de Cidades"));
    AdicionarColuna(QStringLiteral("Código"), QStringLiteral("CI_CODIGO"), 0, 70);
    AdicionarColuna(QStringLiteral("Nome"), QStringLiteral("CI_NOME"), 80, 400);
    AdicionarColuna(QStringLiteral("Estado"), QStringLiteral("CI_ESTADO"), 490, 60);
}

/*
 * Lays out the short client list; the columns sit in a static method so that another client report
 * can use them with its own heading for the state.
 */
#include "clients/URelClientes.h"

TFrm_RelClientes::TFrm_RelClientes(QObject *owner, TDM &dm)
    : TFrm_RelPai(owner, dm)
{
    AdicionarColunasCliente(*this, QStringLiteral("Estado"));
}

// Each column begins 5 units after the previous one ends: Nome starts at 55 and is 230 wide, so
// the next starts at 290. Widening one means moving those after it.
void TFrm_RelClientes::AdicionarColunasCliente(TFrm_RelPai &relatorio, const QString &tituloEstado)
{
    relatorio.SetPaisagem();
    relatorio.AdicionarColuna(QStringLiteral("Código"), QStringLiteral("CL_CODIGO"), 0, 50);
    relatorio.AdicionarColuna(QStringLiteral("Nome"), QStringLiteral("CL_NOME"), 55, 230);
    relatorio.AdicionarColuna(QStringLiteral("Fone Residencial"), QStringLiteral("CL_FONERES"), 290, 115);
    relatorio.AdicionarColuna(QStringLiteral("Fone Comercial"), QStringLiteral("CL_FONECOM"), 410, 110);
    relatorio.AdicionarColuna(QStringLiteral("Celular"), QStringLiteral("CL_CELULAR"), 525, 95);
    relatorio.AdicionarColuna(QStringLiteral("Cidade"), QStringLiteral("CI_NOME"), 625, 160);
    relatorio.AdicionarColuna(tituloEstado, QStringLiteral("CI_ESTADO"), 790, 50);
}

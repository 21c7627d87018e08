#include "collection/AcoesCobranca.h"

#include "collection/AcoesTitulos.h"
#include "collection/UBoletos_BaixaManual.h"

void InstalarAcoesTitulos(std::function<QSqlDatabase()> conexao)
{
    AcoesTitulos &acoes = AcoesDosTitulos();
    acoes.baixaManual = [conexao](QWidget *dono, const SelecaoTitulos &selecao) {
        TFrm_Boletos_BaixaManual janela(dono, conexao(), selecao);
        janela.exec();
    };
}

/*
 * Fills the shared AcoesTitulos table with the windows and deletions of this library. Each entry
 * keeps its own copy of `conexao` and calls it when the command runs, so the database connection
 * is fetched at use and not at installation.
 */
#include "collection/AcoesCobranca.h"

#include "collection/AcoesTitulos.h"
#include "collection/ExclusaoTitulos.h"
#include "collection/UBoletos_BaixaManual.h"
#include "collection/UCobrancaConferencia.h"

void InstalarAcoesTitulos(std::function<QSqlDatabase()> conexao)
{
    // A reference to the one shared table; `retorno` and `ultimaApropriacao` are not set here.
    AcoesTitulos &acoes = AcoesDosTitulos();
    acoes.baixaManual = [conexao](QWidget *dono, const SelecaoTitulos &selecao) {
        TFrm_Boletos_BaixaManual janela(dono, conexao(), selecao);
        janela.exec();
    };
    acoes.conferencia = [conexao](QWidget *dono) {
        TFrm_CobrancaConferencia janela(dono, conexao());
        janela.exec();
    };
    acoes.excluirTitulo = [conexao](QWidget *, const ChaveTitulo &titulo) { ExclusaoTitulos::ExcluirTitulo(conexao(), titulo); };
    acoes.excluirTitulosRemessa = [conexao](QWidget *, const ChaveTitulo &titulo) { ExclusaoTitulos::ExcluirTitulosRemessa(conexao(), titulo); };
    acoes.excluirMultiplos = [conexao](QWidget *, const FiltroExclusao &filtro) { ExclusaoTitulos::ExcluirMultiplos(conexao(), filtro); };
    acoes.excluirUltimaRemessa = [conexao](QWidget *, const ChaveTitulo &titulo) { ExclusaoTitulos::ExcluirUltimaRemessa(conexao(), titulo); };
}

#pragma once

#include <QString>
#include <functional>

class TFrm_Cad_NFSE;

// What the registry's operation buttons run, filled by the provider layer and
// the printing and e-mail units when they are installed. A button whose
// operation is empty stays disabled.
struct OperacoesNFSe
{
    using Operacao = std::function<void(TFrm_Cad_NFSE &tela)>;
    Operacao EnviarUnica;
    Operacao EnviarTodos;
    Operacao CancelarNFSe;
    Operacao CancelarSelecionadas;
    Operacao Danfse;
    Operacao ImprimirTodas;
    Operacao EnviarEmail;
    Operacao EmailTodos;
    Operacao ConsultarNFSe;
    Operacao ConsultaPeriodo;
    Operacao ConsultarSituacao;
    Operacao Consultar;
    Operacao AtualizarSituacao;
    Operacao ExcluirLote;
    Operacao Gerar;
    Operacao Relatorio;
};

OperacoesNFSe &OperacoesRegistroNFSe();

// Fills the provider's operations (sending, queries, refresh, cancellation,
// batch deletion) into OperacoesRegistroNFSe().
void InstalarOperacoesProvedorNFSe();

// An error message's "Mensagem: " line never left empty: a failure that gave
// no reason says so.
inline QString ComMensagem(const QString &inicio, const QString &mensagem)
{
    return inicio + QStringLiteral("Mensagem: ")
           + (mensagem.trimmed().isEmpty() ? QStringLiteral("a falha não trouxe nenhuma mensagem.") : mensagem);
}

/*
 * Builds the help text about marked contracts and passes it to the shared instruction window,
 * TFrm_Ins_Pai, whose behaviour the subclass leaves unchanged.
 */
#include "common/forms/InstrucoesSelecao.h"

namespace {

// The pages follow the order of use: mark contracts in the registry, manage the marked list, then
// apply it in the receipt run and in the report.
ConteudoInstrucoes selecaoLocacoes()
{
    // Converts from UTF-8 because the literals contain accents; the page's middle member is left
    // empty.
    const auto pagina = [](const char *titulo, const char *texto) {
        return PaginaInstrucao{QString::fromUtf8(titulo), {}, QString::fromUtf8(texto)};
    };
    ConteudoInstrucoes c;
    c.legenda = QStringLiteral("Utilizando Filtro de Locações");
    // The wording starts by saying the procedure is empty, since the window is offered when no
    // contract is marked; page 4 tells the user the same.
    c.pergunta = QStringLiteral("Procedimento vazio. Deseja abrir a tela de instruções de uso?");
    // Titles carry hand-typed ordinals, and the steps quote captions of other screens, so both
    // need editing when pages or captions change.
    c.paginas = {
        pagina("1º Passo",
               "1 - Abra o Cadastro de Locações.\n\n"
               "2 - Na lista de locações, clique na coluna de marcação das locações que deseja usar: a marca "
               "aparece na linha e a locação entra na lista de locações selecionadas.\n\n"
               "3 - Clique de novo na marca para retirar a locação da lista."),
        pagina("2º Passo",
               "1 - No botão de seleção do cadastro você vê as locações selecionadas, pode desmarcar uma, "
               "desmarcar todas ou adicionar todas as locações da lista.\n\n"
               "2 - As locações selecionadas ficam guardadas neste computador até serem desmarcadas e "
               "servem para as outras telas que usam a seleção."),
        pagina("3º Receber/Pagar",
               "1 - Abra Receber/Pagar e escolha \"Recibo de: Locação\".\n\n"
               "2 - Clique no botão \"Aplica as locações selecionadas\", ao lado do código da locação: a lista "
               "mostra as locações dos imóveis das locações selecionadas e o filtro ativo \"Locações "
               "Selecionadas\".\n\n"
               "3 - Informe os meses e a data de pagamento e clique em \"Receber Locatário\" ou \"Pagar "
               "Proprietário\".\n\n"
               "4 - \"Retira Filtro\" volta a lista ao normal."),
        pagina("4º Relatório de Locação",
               "1 - Na tela de filtro do relatório de locações, marque a opção das locações selecionadas.\n\n"
               "2 - O relatório sai somente com as locações marcadas no Cadastro de Locações.\n\n"
               "3 - Sem nenhuma locação marcada, esta tela de instruções é oferecida novamente."),
    };
    return c;
}

} // namespace

TFrm_Ins_SelLocacao::TFrm_Ins_SelLocacao(QWidget *parent)
    : TFrm_Ins_Pai(selecaoLocacoes(), parent)
{
}

/*
 * Builds the help texts of the two filter windows and hands them to the shared instruction window,
 * TFrm_Ins_Pai. Each constructor calls a free function that fills a ConteudoInstrucoes with a
 * caption, an opening question and an ordered list of pages, and passes it to the base
 * constructor. The subclasses add no behaviour, so a change of wording or of pages is made in
 * these functions alone.
 */
#include "common/forms/InstrucoesFiltros.h"

namespace {

// Makes one page from a title and a body; both builders below use it, so their pages have the same
// shape.
PaginaInstrucao pagina(const char *titulo, const char *texto)
{
    // The literals hold accented letters in UTF-8, hence fromUtf8: fromLatin1 would turn each
    // accented letter into two wrong characters. The middle member stays empty on these pages.
    return {QString::fromUtf8(titulo), {}, QString::fromUtf8(texto)};
}

// Two pages: the first explains a single condition, the second how to join several with \"E\" or
// \"OU\" and how to drop one.
ConteudoInstrucoes verde()
{
    ConteudoInstrucoes c;
    c.legenda = QStringLiteral("Filtrar Verde - Dados");
    // The question is separate from the pages because AbrirInstrucoes shows them only after a yes.
    c.pergunta = QStringLiteral("Deseja abrir a tela de instruções de uso do Filtrar Verde?");
    // Adjacent literals join into one body with nothing between them, so a line that breaks in
    // mid-sentence must keep its trailing space. The \n\n pairs set the numbered steps apart.
    // Button names are quoted as plain text, so renaming a button on the filter screen means
    // editing them here too.
    c.paginas = {
        pagina("1º Passo",
               "1 - Na primeira caixa escolha a coluna (o campo) que deseja pesquisar.\n\n"
               "2 - Na segunda caixa escolha a operação: igual, diferente, maior, menor, contém, etc.\n\n"
               "3 - Na terceira caixa digite o valor procurado.\n\n"
               "4 - Clique em \"Aplicar\" para ver somente os registros que atendem à condição.\n\n"
               "Exemplo: para ver o contrato de código 102, escolha a coluna Código, a operação "
               "\"Igual\", digite 102 e clique em \"Aplicar\"."),
        pagina("2º Passo",
               "1 - Para juntar mais de uma condição, clique em \"E\" (o registro precisa atender às "
               "duas condições) ou em \"OU\" (basta atender a uma delas); uma nova linha de condição "
               "aparece abaixo.\n\n"
               "2 - Preencha a nova linha da mesma forma que a primeira.\n\n"
               "3 - Para desistir de uma condição, clique em \"Remover\" na linha dela.\n\n"
               "4 - Clique em \"Aplicar\" para filtrar com todas as condições."),
    };
    return c;
}

// Page 1 holds what is common to the special filters; the others go by screen: 2 clients, 3
// interested parties, 4 to 6 properties, 7 to 9 contracts. Where a screen's filter has several
// tabs, each tab gets its own page, lettered A to C.
ConteudoInstrucoes vermelho()
{
    ConteudoInstrucoes c;
    c.legenda = QStringLiteral("Filtrar Vermelho - Dados");
    c.pergunta = QStringLiteral("Deseja abrir a tela de instruções de uso do Filtrar Vermelho?");
    // The ordinals are typed into the titles and not derived from the position, so inserting or
    // moving a page means renumbering the titles after it. Tab names and field captions are also
    // repeated as text and must follow the filter screens when those change.
    c.paginas = {
        pagina("1º Passo",
               "1 - O Filtrar Vermelho é o filtro especial de cada tela (Clientes, Interessados, Imóveis "
               "e Locações), com os campos próprios daquele cadastro já prontos para preencher.\n\n"
               "2 - Preencha somente o que deseja filtrar: campos em branco ou deixados como estão não "
               "filtram nada.\n\n"
               "3 - Clique em \"Aplicar\"; a descrição do filtro aparece acima da lista."),
        pagina("2º Clientes",
               "1 - Tipo: Locatário, Fiador, Proprietário, Interessado, Comprador ou Todos.\n\n"
               "2 - Clientes: do código ... ao código.\n\n"
               "3 - Data Cadastro: de ... até.\n\n"
               "4 - Grupo: o código do grupo ou a pesquisa pelo botão ao lado.\n\n"
               "5 - Cobrança: Carteira, Bancária e Jurídica (desmarque as que não deseja)."),
        pagina("3º Interessados",
               "1 - Corretor: o código ou a pesquisa pelo botão ao lado (F3).\n\n"
               "2 - Veículo de captação: o código ou a pesquisa pelo botão ao lado (F3).\n\n"
               "3 - Tipo Interesse: Comprar, Alugar, Captação ou Todos."),
        pagina("4º Imóveis A",
               "Aba \"Cadastro\":\n\n"
               "1 - Do código ... ao código, o tipo do imóvel e a oferta (Venda, Locação).\n\n"
               "2 - Datas de cadastro e de atualização: de ... até.\n\n"
               "3 - Imóvel novo, exclusividade, placas, financiamento e permuta: Sim ou Não.\n\n"
               "4 - Finalidade, situação e estado do imóvel."),
        pagina("5º Imóveis B",
               "Aba \"Relacionados\":\n\n"
               "Proprietário, Agência, Administradora, Grupo, Condomínio, Bairro, Cidade, Agenciador, "
               "Empreendimento e Subtipo: digite o código ou pesquise pelo botão ao lado. O subtipo "
               "aparece quando um tipo de imóvel é escolhido."),
        pagina("6º Imóveis C",
               "Aba \"Publicação\":\n\n"
               "1 - Publicação no site e publicação impressa: Sim ou Não.\n\n"
               "2 - Situação no site: Novo, Publicado, Para Excluir, Para Alterar, Para Incluir ou Todos."),
        pagina("7º Locações A",
               "Aba \"Locação\":\n\n"
               "1 - Agência, Imóvel, Locatário, Proprietário, Fiador, Administradora, Condomínio, Índice "
               "e Grupo: digite o código ou pesquise pelo botão ao lado (F3).\n\n"
               "2 - Locações: do código ... ao código.\n\n"
               "3 - Situação: Normal, Encerrada ou Todas."),
        pagina("8º Locações B",
               "Aba \"Datas\":\n\n"
               "Cadastro, início e fim da locação, início e fim do contrato, último reajuste e vencimento "
               "dos seguros fiança e incêndio: de ... até. Em \"Fim Locação\", marque \"OU não "
               "preenchida\" para incluir as locações sem data de fim."),
        pagina("9º Locações C",
               "Aba \"Cobrança\":\n\n"
               "1 - Dia base e dias de pagamento do locatário e do proprietário: de ... até.\n\n"
               "2 - Garantia, cobrança do locatário e do aluguel, execução judicial, sinistro, especial e "
               "como o proprietário recebe: desmarque o que não deseja ver."),
    };
    return c;
}

} // namespace

// The content comes from a free function because it is built before the base class exists, when no
// member of the window can be used yet.
TFrm_Ins_FiltroVerde::TFrm_Ins_FiltroVerde(QWidget *parent)
    : TFrm_Ins_Pai(verde(), parent)
{
}

// Differs from the green window only in the content passed on.
Tfrm_ins_FiltroVermelho::Tfrm_ins_FiltroVermelho(QWidget *parent)
    : TFrm_Ins_Pai(vermelho(), parent)
{
}

/*
 * Catalogue of user rights, one row for each, with the column name, the texts that group and
 * caption it, and the kind of values it takes. Direitos gives the rows; for the kind in a row,
 * ValoresDe gives the value letters and LegendasDe their captions, matched by position.
 * FicaForaDeTodos singles out the rows that are exceptions. No user's rights are read or kept
 * here: the results depend on the argument and constant data alone.
 */
#include "shell/TabelaDireitos.h"

#include <cstring>

namespace TabelaDireitos {
namespace {

// The one kind with a middle level: S is complete access, C consultation and N no access.
constexpr Valores Tres = Valores::Tres;
// Dois, Alterar and Previsao take the same values, S and N, and differ in their captions: N reads
// "Sem Permissão" for Dois and Previsao but "Não Alterar" for Alterar. Swapping one for another
// changes the wording, not the values.
constexpr Valores Dois = Valores::Dois;
constexpr Valores Alterar = Valores::Alterar;
constexpr Valores Previsao = Valores::Previsao;
// Also takes S and N, but has no captions of its own. The six Crédito and Débito rows under
// Lançamentos use it.
constexpr Valores Caixa = Valores::Caixa;

// The column name identifies a row; the caption does not. "Observações" appears three times, for
// clients, rentals and properties, and the third text tells them apart. A slash in that text
// separates levels, as in "Cadastro Imóveis/Aba Superior", and it is empty where there is no level
// between heading and caption. Rows of one heading stand together, so a new right belongs beside
// its siblings. The rights in TabelaAcoes must be spelled exactly as here, and some have an
// underscore after CAD: US_CAD_TIPOIMOVEIS, but US_CADTIPOCONTATO.
constexpr Direito Tabela[] = {
    {"US_CADCLIENTES", "Cadastros", "", "Cadastro de Clientes", Tres},
    {"US_CADLOCACOES", "Cadastros", "", "Cadastro de Locações", Tres},
    {"US_CADIMOVEIS", "Cadastros", "", "Cadastro de Imóveis", Tres},
    {"US_CADINTERESSADOS", "Cadastros", "", "Cadastro de Interessados", Tres},
    {"US_CADCIDADES", "Cadastros", "", "Cadastro de Cidades", Tres},
    {"US_CADESTADOS", "Cadastros", "", "Cadastro de Estados", Tres},
    {"US_CADBAIRROS", "Cadastros", "", "Cadastro de Bairros", Tres},
    {"US_CADCORRETORES", "Cadastros", "", "Cadastro de Corretores", Tres},
    {"US_CADUSUARIOS", "Cadastros", "", "Cadastro de Usuários", Tres},
    {"US_CADVENDAS", "Cadastros", "", "Cadastro de Vendas", Tres},
    {"US_CADINDICES", "Cadastros", "", "Cadastro de Índices", Tres},
    {"US_CADBANCOS", "Cadastros", "", "Cadastro de Bancos", Tres},
    {"US_CADGRUPOS", "Cadastros", "", "Cadastro de Grupos de Lançamentos", Tres},
    {"US_CADMODVISTORIAS", "Cadastros", "", "Cadastro de Modelo de Vistorias", Tres},
    {"US_CADGRUPOIMOVEIS", "Cadastros", "", "Cadastro de Grupos de Imóveis", Tres},
    {"US_CADADMINISTRADORAS", "Cadastros", "", "Cadastro de Administradoras", Tres},
    {"US_CADCONDOMINIOS", "Cadastros", "", "Cadastro de Condomínios", Tres},
    {"US_CADEMPREENDIMENTOS", "Cadastros", "", "Cadastro de Empreendimentos", Tres},
    {"US_CADRESERVAS", "Cadastros", "", "Cadastro de Reservas", Tres},
    {"US_CADVISITAS", "Cadastros", "", "Cadastro de Visitas", Tres},
    {"US_CADGRUPOLOC", "Cadastros", "", "Cadastro de Grupos de Locações", Tres},
    {"US_CADDOCUMENTOS", "Cadastros", "", "Cadastro de Modelos de Documentos", Tres},
    {"US_CADAGENCIAS", "Cadastros", "", "Cadastro de Agências", Tres},
    {"US_CADGRUPOCLIENTES", "Cadastros", "", "Cadastro de Grupos de Clientes", Tres},
    {"US_CADFORNECEDORES", "Cadastros", "", "Cadastro de Fornecedores", Tres},
    {"US_CADVEICULOS", "Cadastros", "", "Cadastro de Veículos de Captação", Tres},
    {"US_CADTIPOCONTATO", "Cadastros", "", "Cadastro de Tipos de Contato", Tres},
    {"US_CAD_SUBTIPOIMOVEIS", "Cadastros", "", "Cadastro de Sub Tipo de Imóveis", Tres},
    {"US_CADNFSE", "Cadastros", "", "Cadastro Notas de Serviço (NFS-e)", Tres},
    {"US_CADNFSESERVICOS", "Cadastros", "", "Cadastro Serviços da NFS-e", Tres},
    {"US_CAD_TIPOIMOVEIS", "Cadastros", "", "Cadastro de Tipos de Imóveis", Tres},
    {"US_CADCLIDADOSPESSOAIS", "Cadastros por Abas", "Cadastro Clientes", "Dados Pessoais", Tres},
    {"US_CADCLIDADOSPROFISSIONAIS", "Cadastros por Abas", "Cadastro Clientes", "Dados Profissionais", Tres},
    {"US_CADCLIREPRESENTANTES", "Cadastros por Abas", "Cadastro Clientes", "Representantes", Tres},
    {"US_CADCLIDADOSCOMPLEMENTARES", "Cadastros por Abas", "Cadastro Clientes", "Dados Complementares", Tres},
    {"US_CADCLICONJUGE", "Cadastros por Abas", "Cadastro Clientes", "Conjuge/Filiação", Tres},
    {"US_CADCLIOBSERVACOES", "Cadastros por Abas", "Cadastro Clientes", "Observações", Tres},
    {"US_CADCLIIMOVEIS", "Cadastros por Abas", "Cadastro Clientes", "Imóveis do Cliente", Tres},
    {"US_CADCLIEMAIL", "Cadastros por Abas", "Cadastro Clientes", "E-Mail Enviados", Tres},
    {"US_CADLOCACOESLOCACAO", "Cadastros por Abas", "Cadastro Locações", "Locação", Tres},
    {"US_CADLOCACOESCOBRANCA", "Cadastros por Abas", "Cadastro Locações", "Cobrança", Tres},
    {"US_CADLOCACOESFIADORES", "Cadastros por Abas", "Cadastro Locações", "Fiadores", Tres},
    {"US_CADLOCACOESOBSERVACOES", "Cadastros por Abas", "Cadastro Locações", "Observações", Tres},
    {"US_CADLOCACOESCALCULOMULTA", "Cadastros por Abas", "Cadastro Locações", "Cálculo de Multa", Tres},
    {"US_CADLOCACOESLOCSECUNDARIOS", "Cadastros por Abas", "Cadastro Locações", "Locatários Secundários", Tres},
    {"US_CADIMOVEISPARTICIPANTES", "Cadastros por Abas", "Cadastro Imóveis/Aba Superior", "Participantes", Tres},
    {"US_CADIMOVEISVISTORIA", "Cadastros por Abas", "Cadastro Imóveis/Aba Superior", "Vistoria", Tres},
    {"US_CADIMOVEISFOTOS", "Cadastros por Abas", "Cadastro Imóveis/Aba Superior", "Fotos", Tres},
    {"US_CADIMOVEISINTERESSADOS", "Cadastros por Abas", "Cadastro Imóveis/Aba Superior", "Interessados", Tres},
    {"US_CADIMOVEISRESERVAS", "Cadastros por Abas", "Cadastro Imóveis/Aba Superior", "Reservas", Tres},
    {"US_CADIMOVEISVISITAS", "Cadastros por Abas", "Cadastro Imóveis/Aba Superior", "Visitas", Tres},
    {"US_CADIMOVEISLOCACOES", "Cadastros por Abas", "Cadastro Imóveis/Aba Superior", "Locações", Tres},
    {"US_CADIMOVEISVENDAS", "Cadastros por Abas", "Cadastro Imóveis/Aba Superior", "Vendas", Tres},
    {"US_CADIMOVEISANEXOS", "Cadastros por Abas", "Cadastro Imóveis/Aba Superior", "Anexos", Tres},
    {"US_CADIMOVEISVIDEOS", "Cadastros por Abas", "Cadastro Imóveis/Aba Superior", "Videos", Tres},
    {"US_CADIMOVEISNOVIDADES", "Cadastros por Abas", "Cadastro Imóveis/Aba Superior", "Novidades", Tres},
    {"US_CADIMOVEISPROPOSTAS", "Cadastros por Abas", "Cadastro Imóveis/Aba Superior", "Propostas", Tres},
    {"US_CADIMOVEISDADOSGERAIS", "Cadastros por Abas", "Cadastro Imóveis/Aba Inferior", "Dados Gerais", Tres},
    {"US_CADIMOVEISVALORES", "Cadastros por Abas", "Cadastro Imóveis/Aba Inferior", "Valores", Tres},
    {"US_CADIMOVEISDADOSDOIMOVEL", "Cadastros por Abas", "Cadastro Imóveis/Aba Inferior", "Dados do Imóvel", Tres},
    {"US_CADIMOVEISCONTAAGUAELUZ", "Cadastros por Abas", "Cadastro Imóveis/Aba Inferior", "Contas Água e Luz", Tres},
    {"US_CADIMOVEISOBSERVACOES", "Cadastros por Abas", "Cadastro Imóveis/Aba Inferior", "Observações", Tres},
    {"US_CADIMOVEISDADOSCOMPLEMENTAR", "Cadastros por Abas", "Cadastro Imóveis/Aba Inferior", "Dados Complementares", Tres},
    {"US_CADIMOVEISSITE", "Cadastros por Abas", "Cadastro Imóveis/Aba Inferior", "Publicação/Site", Tres},
    {"US_OPLANCLOCATARIOS", "Lançamentos", "Lançamento aos Locatários", "Acesso", Tres},
    {"US_OPLANCLOCATARIOSCRED", "Lançamentos", "Lançamento aos Locatários/Pode efetuar ou excluir lançamentos de", "Crédito", Caixa},
    {"US_OPLANCLOCATARIOSDEB", "Lançamentos", "Lançamento aos Locatários/Pode efetuar ou excluir lançamentos de", "Débito", Caixa},
    {"US_OPLANCPROPRIETARIOS", "Lançamentos", "Lançamento aos Proprietários", "Acesso", Tres},
    {"US_OPLANCPROPRIETARIOSCRED", "Lançamentos", "Lançamento aos Proprietários/Pode efetuar ou excluir lançamentos de", "Crédito", Caixa},
    {"US_OPLANCPROPRIETARIOSDEB", "Lançamentos", "Lançamento aos Proprietários/Pode efetuar ou excluir lançamentos de", "Débito", Caixa},
    {"US_OPLANCPROGR", "Lançamentos", "Lançamento Programados", "Acesso", Tres},
    {"US_OPLANCPROGRAMADOSCRED", "Lançamentos", "Lançamento Programados/Pode efetuar ou excluir lançamentos de", "Crédito", Caixa},
    {"US_OPLANCPROGRAMADOSDEB", "Lançamentos", "Lançamento Programados/Pode efetuar ou excluir lançamentos de", "Débito", Caixa},
    {"US_OPRECIBOSLOCATARIO", "Financeiro", "", "Recibos de Locatário", Tres},
    {"US_OPREAJUSTES", "Financeiro", "", "Reajustes", Tres},
    {"US_OPHISTREAJUSTES", "Financeiro", "", "Histórico Reajustes", Tres},
    {"US_OPCOBBANCO", "Financeiro", "", "Cobrança Bancária", Tres},
    {"US_CAIXA", "Financeiro", "", "Caixa", Tres},
    {"US_CADCONTASRECEBER", "Financeiro", "", "Contas a Receber", Tres},
    {"US_CADCENTROCUSTO", "Financeiro", "", "Centro de Custos", Tres},
    {"US_CADFORMASPAGAMENTO", "Financeiro", "", "Formas de Pagamento", Tres},
    {"US_CADHISTORICOS", "Financeiro", "", "Históricos", Tres},
    {"US_OPRECIBOSPROPRIETARIO", "Financeiro", "", "Recibos de Proprietário", Tres},
    {"US_OPESTLOCATARIOS", "Financeiro", "", "Estorno Quitação Locatários", Tres},
    {"US_OPESTPROPRIETARIOS", "Financeiro", "", "Estorno Quitação Proprietários", Tres},
    {"US_CADCONTASPAGAR", "Financeiro", "", "Contas a Pagar", Tres},
    {"US_CONTACORRENTE", "Financeiro", "", "Conta Corrente", Tres},
    {"US_LANC_CAIXA", "Financeiro", "", "Lançamentos Caixa", Alterar},
    {"US_LANC_CONTACORRENTE", "Financeiro", "", "Lançamentos Conta Corrente", Alterar},
    {"US_FINANCEIRO_PREVISAO", "Financeiro", "", "Previsão Financeira / Sintese de Locação e Imóvel", Previsao},
    {"US_OPARQMORTO", "Outros", "", "Arquivo Morto - Clientes", Tres},
    {"US_DIMOB", "Outros", "", "Dimob", Dois},
    {"US_CONFIG", "Outros", "", "Configurações", Tres},
    {"US_DOCUMENTOS", "Outros", "", "Documentos", Dois},
    {"US_RELATORIOS", "Outros", "", "Relatórios", Dois},
    {"US_PESQIMOVEL", "Outros", "", "Oferta de Imóveis", Dois},
    {"US_LOG", "Outros", "", "Log de Transações", Dois},
    {"US_SITEEXPORTACAO", "Outros", "", "Integração com Site", Dois},
    {"US_OPARQMORTOIMOVEIS", "Outros", "", "Arquivo Morto - Imóveis", Tres},
    {"US_OPARQMORTOLOCACOES", "Outros", "", "Arquivo Morto - Locações", Tres},
    {"US_OPARQMORTOINTERESSADOS", "Outros", "", "Arquivo Morto - Interessados", Tres},
};

} // namespace

// The span views the static array itself, so it stays valid for the whole run and there is nothing
// to free. Its length follows the array, and a new row needs no count changed. Being constexpr,
// the table is complete before any static initialiser runs.
std::span<const Direito> Direitos()
{
    return Tabela;
}

// Every kind other than Tres gets S and N, and a new enumerator would too, without notice; one
// with different values needs its own branch here.
QStringList ValoresDe(Valores valores)
{
    if (valores == Valores::Tres)
        return {QStringLiteral("S"), QStringLiteral("C"), QStringLiteral("N")};
    return {QStringLiteral("S"), QStringLiteral("N")};
}

// Captions follow the order of ValoresDe. For Tres, index 1 is "Co&nsulta" and C; for Dois, index
// 1 is "Sem Permissão" and N. Reordering one function without the other would show a caption
// beside the wrong value, and a user would be granted something else than what was read on the
// screen.
QStringList LegendasDe(Valores valores)
{
    // There is no default, so a compiler that checks enum switches can warn when a new kind is not
    // handled here.
    switch (valores) {
    case Valores::Tres:
        return {QStringLiteral("&Completo"), QStringLiteral("Co&nsulta"), QStringLiteral("Sem &Premissão")};
    case Valores::Dois:
        return {QStringLiteral("&Com Permissão"), QStringLiteral("Sem Permissão")};
    case Valores::Alterar:
        return {QStringLiteral("Alterar"), QStringLiteral("Não Alterar")};
    case Valores::Previsao:
        return {QStringLiteral("Completo"), QStringLiteral("Sem Permissão")};
    // Ends in the empty list below although ValoresDe gives two values for this kind, so a caller
    // has to check the length before using a value's index on the captions.
    case Valores::Caixa:
        break;
    }
    return {};
}

// True for nine rows of the table: the six of kind Caixa and the three columns in Fora, which are
// ordinary Tres rows otherwise. US_OPLANCLOCATARIOSCRED returns at the first test, US_CADVEICULOS
// inside the loop, and US_CADCLIENTES passes both and gives false.
bool FicaForaDeTodos(const Direito &direito)
{
    // These must equal the table's column names exactly; a misspelt one would match no row and
    // have no effect, with no error to show for it.
    static constexpr const char *Fora[] = {"US_CADVEICULOS", "US_CADTIPOCONTATO", "US_CAD_TIPOIMOVEIS"};
    if (direito.valores == Valores::Caixa)
        return true;
    // strcmp compares the text. Comparing the pointers with == would not do, as equal literals
    // need not share an address.
    for (const char *coluna : Fora)
        if (std::strcmp(coluna, direito.coluna) == 0)
            return true;
    return false;
}

} // namespace TabelaDireitos

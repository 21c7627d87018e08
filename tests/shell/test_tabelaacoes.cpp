// The main window's actions, menus and button rows against tables written
// from the system's own description of its main window.
#include "BancoIniciado.h"
#include "shell/MontagemPrincipal.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QToolBar>

#include <gtest/gtest.h>

namespace tabelaacoes_teste {

// caminhosDaJanela writes this same constant for a bar entry without a submenu, so the expected
// and the found path compare as equal text. It must not contain ";", where conferir splits the
// paths.
const char *const Barra = "<barra>";  // placed on the menu bar itself

// One expected row: conferir finds the action by its name and compares the caption, the shortcut
// and the menu paths. The pointers refer to string literals, which live as long as the program, so
// rows can be copied freely.
struct Esperada
{
    // Object name, decoded as Latin-1 and therefore plain ASCII. It must be unique among the
    // window's direct children, since the search returns a single match.
    const char *nome;
    // Whole caption in UTF-8, with the "&" of the mnemonic and, for Sair, the " | F11" part.
    const char *titulo;
    // Written as QKeySequence::toString gives it, such as "F11"; empty when the action has no
    // shortcut.
    const char *atalho;
    // Order counts, because lists are compared: the paths follow the menu bar from left to right,
    // as in "&Financeiro;U&tilitários" for Ut_ConsultaCPF. Empty means that no menu holds the
    // action.
    const char *caminhos;  // menus holding it, ";" between them
    const char *direito;   // "A+B": hidden only when both deny
};

// The 104 actions of ActionList1.
const QList<Esperada> acoesEsperadas = {
    {"Cad_Clientes", "C&lientes...", "", "&Cadastros", "US_CADCLIENTES"},
    {"Cad_Imoveis", "&Imóveis...", "", "&Cadastros", "US_CADIMOVEIS"},
    {"Cad_Locacoes", "&Locações...", "", "&Cadastros", "US_CADLOCACOES"},
    {"Cad_Interessados", "&Interessados...", "", "&Cadastros", "US_CADINTERESSADOS"},
    {"Cad_Vendas", "&Vendas...", "", "&Cadastros", "US_CADVENDAS"},
    {"Cad_Corretores", "Co&rretores/Agenciadores...", "", "&Cadastros/Secundários", "US_CADCORRETORES"},
    {"Cad_Usuarios", "&Usuários/Áreas de Acesso...", "", "&Cadastros", "US_CADUSUARIOS"},
    {"Cad_Propostas", "&Propostas...", "", "&Cadastros", "US_CADIMOVEISPROPOSTAS"},
    {"Cad_Reservas", "&Reservas de Imóveis...", "", "&Cadastros", "US_CADRESERVAS"},
    {"Cad_Visitas", "&Visitas a Imóveis...", "", "&Cadastros", "US_CADVISITAS"},
    {"Cad_Protocolos", "Protocolos...", "", "&Cadastros", ""},
    {"Cad_GrupoProtocolo", "&Grupos de Protocolos...", "", "&Cadastros/Grupos", ""},
    {"Cad_AgendaTelefonica", "A&genda Telefônica...", "", "&Cadastros", ""},
    {"Cad_GrupoClientes", "Grupos de &Clientes...", "", "&Cadastros/Grupos", "US_CADGRUPOCLIENTES"},
    {"Cad_GrupoImoveis", "G&rupos de Imóveis...", "", "&Cadastros/Grupos", "US_CADGRUPOIMOVEIS"},
    {"Cad_GrupoLancamentos", "&Grupos de Lançamentos...", "", "&Cadastros/Grupos", "US_CADGRUPOS"},
    {"Cad_GrupoLocacoes", "Gru&pos de Locações...", "", "&Cadastros/Grupos", "US_CADGRUPOLOC"},
    {"Cad_Administradoras", "A&dministradoras...", "", "&Cadastros/Secundários", "US_CADADMINISTRADORAS"},
    {"Cad_Agencias", "Agência&s...", "", "&Cadastros/Secundários", "US_CADAGENCIAS"},
    {"Cad_Bairros", "&Bairros...", "", "&Cadastros/Secundários", "US_CADBAIRROS"},
    {"Cad_Bancos", "&Bancos...", "", "&Cadastros/Secundários", "US_CADBANCOS"},
    {"Cad_Cidades", "&Cidades...", "", "&Cadastros/Secundários", "US_CADCIDADES"},
    {"Cad_CentroCustos", "Ce&ntro de Custos...", "", "&Cadastros/Secundários", "US_CADCENTROCUSTO"},
    {"Cad_Condominios", "Co&ndomínios...", "", "&Cadastros/Secundários", "US_CADCONDOMINIOS"},
    {"Cad_Empreendimentos", "E&mpreendimentos...", "", "&Cadastros/Secundários", "US_CADEMPREENDIMENTOS"},
    {"Cad_Estados", "&Estados...", "", "&Cadastros/Secundários", "US_CADESTADOS"},
    {"Cad_FormasPagamento", "&Formas de Pagamento...", "", "&Cadastros/Secundários", "US_CADFORMASPAGAMENTO"},
    {"Cad_Fornecedores", "&Fornecedores...", "", "&Cadastros/Secundários", "US_CADFORNECEDORES"},
    {"Cad_Historicos", "&Históricos...", "", "&Cadastros/Secundários", "US_CADHISTORICOS"},
    {"Cad_Indices", "Í&ndices...", "", "&Cadastros/Secundários", "US_CADINDICES"},
    {"Cad_Documentos", "&Modelos de Documentos...", "", "&Cadastros/Secundários", "US_CADDOCUMENTOS"},
    {"Cad_VistoriaModelo", "&Modelo de Vistorias...", "", "&Cadastros/Secundários", "US_CADMODVISTORIAS"},
    {"Cad_Subtipo", "&Subtipo de Imóveis...", "", "&Cadastros/Secundários", "US_CAD_SUBTIPOIMOVEIS"},
    {"Cad_TipoImoveis", "&Tipos de Imóveis...", "", "&Cadastros/Secundários", "US_CAD_TIPOIMOVEIS"},
    {"Cad_TiposContato", "&Tipos de Contato...", "", "&Cadastros/Secundários", "US_CADTIPOCONTATO"},
    {"Cad_Veiculos", "&Veículos de Captação...", "", "&Cadastros/Secundários", "US_CADVEICULOS"},
    {"LancamentoLocatario", "Lançamentos aos Locatários...", "", "O&perações", "US_OPLANCLOCATARIOS"},
    {"LancamentoPropietario", "Lançamentos aos Proprietários...", "", "O&perações", "US_OPLANCPROPRIETARIOS"},
    {"Op_LancamentoProgramado", "Lançamentos Programados...", "", "O&perações", "US_OPLANCPROGR"},
    {"EstornaQuitacaoLocatario", "Histórico de Quitação dos Locatários...", "", "O&perações", "US_OPESTLOCATARIOS"},
    {"EstornaQuitacaoProprietario", "Histórico de Quitação dos Proprietários...", "", "O&perações", "US_OPESTPROPRIETARIOS"},
    {"Op_ReajusteHistorico", "&Histórico de Reajustes...", "", "O&perações", "US_OPHISTREAJUSTES"},
    {"Cad_Caixa", "&Lançamentos no Caixa...", "", "&Financeiro", "US_CAIXA"},
    {"FContaCorrente", "&Lançamentos na Conta Corrente...", "", "&Financeiro", "US_CONTACORRENTE"},
    {"FiContasPagar", "CONTAS A &PAGAR - Manutenção - Cadastro...", "", "&Financeiro", "US_CADCONTASPAGAR"},
    {"FiContasReceber", "CONTAS A &RECEBER - Manutenção - Cadastro...", "", "&Financeiro", "US_CADCONTASRECEBER"},
    {"FiSituacaoPagar", "CONTAS A PAGAR - &Situação do Fornecedor (Quitação)...", "", "&Financeiro", "US_CADCONTASPAGAR"},
    {"FiSituacaoReceber", "CONTAS A RECEBER - &Situação do Cliente (Quitação)...", "", "&Financeiro", "US_CADCONTASRECEBER"},
    {"NFSe", "Nota Fiscal de Serviços Eletrônica (NFS-e)...", "", "NF&S-e", "US_CADNFSE"},
    {"Cad_NFSEServicos", "&Serviços para NFS-e...", "", "NF&S-e", "US_CADNFSESERVICOS"},
    {"Gra_ImoveisPercentual", "Situação dos Imóveis", "", "Gráficos", ""},
    {"Op_ImoveisPublicacao", "Imóveis Publicação...", "", "O&perações", ""},
    {"SegundaViaReciboLocatario", "SegundaViaReciboLocatario", "", "", ""},
    {"SegundaViaReciboProprietario", "SegundaViaReciboProprietario", "", "", ""},
    {"Arq_Clientes", "&Clientes...", "", "Ar&quivo Morto", "US_OPARQMORTO"},
    {"Arq_Imoveis", "&Imóveis...", "", "Ar&quivo Morto", "US_OPARQMORTOIMOVEIS"},
    {"Arq_Locacoes", "&Locações...", "", "Ar&quivo Morto", "US_OPARQMORTOLOCACOES"},
    {"Arq_Interessados", "&Interessados...", "", "Ar&quivo Morto", "US_OPARQMORTOINTERESSADOS"},
    {"Arq_Vendas", "&Vendas...", "", "Ar&quivo Morto", ""},
    {"Op_Recibo", "&Receber/Pagar...", "", "O&perações", "US_OPRECIBOSLOCATARIO+US_OPRECIBOSPROPRIETARIO"},
    {"Op_Pesquisa", "&Pesquisa Imóvel", "", "", "US_PESQIMOVEL"},
    {"Op_Reajuste", "&Reajuste Aluguéis...", "", "O&perações", "US_OPREAJUSTES"},
    {"Op_CobrancaBancaria", "&Cobrança Bancária...", "", "O&perações", "US_OPCOBBANCO"},
    {"Op_RenovacaoSeguros", "Re&novação de Seguros...", "", "O&perações", ""},
    {"Op_Dimob", "&Gerador de Arquivo para DIMOB...", "", "&Dimob", "US_DIMOB"},
    {"ConsultaSaldoCaixa", "&Consulta Saldos Caixa...", "", "&Financeiro", "US_CAIXA"},
    {"FContaCorrenteConsulta", "&Consulta Saldos Conta Corrente...", "", "&Financeiro", "US_CONTACORRENTE"},
    {"Ut_ConsultaCPF", "&Consulta CPF on-line...", "", "&Financeiro;U&tilitários", ""},
    {"Configuracoes", "Configurações do Sistema...", "", "Co&nfigurações", "US_CONFIG"},
    {"Ut_Log", "&Log de Transações...", "", "U&tilitários", "US_LOG"},
    {"Ut_PreencheDocumentos", "&Preenchimento de Documentos...", "", "U&tilitários", ""},
    {"SGQ", "Sistema de Gestão da Qualidade", "", Barra, ""},
    {"Sobre", "&Sobre...", "", "&Ajuda", ""},
    {"Rel_Documentos", "&Documentos...", "", "&Relatórios", "US_DOCUMENTOS"},
    {"Rel_Gerador", "&Gerador de Relatórios...", "", "&Relatórios", ""},
    {"Rel_AlugueisPagosRecebidos", "&Aluguéis Pagos/Recebidos...", "", "&Relatórios", ""},
    {"Rel_Renovacao", "Contratos a &Renovar...", "", "&Relatórios", ""},
    {"Rel_PrevisaoFinanceiraAlugueis", "&Previsão Financeira Aluguéis...", "", "&Relatórios", ""},
    {"Rel_Producao", "&Produção/Encerramentos...", "", "&Relatórios", ""},
    {"Rel_IPTU", "Relatório de &IPTU...", "", "&Relatórios", ""},
    {"Rel_TaxasRecebidas", "&Taxas de Administração Recebidas...", "", "&Relatórios", ""},
    {"Rel_CobrancaBancaria", "&Cobrança Bancária...", "", "&Relatórios", ""},
    {"Rel_IR", "&Declaração de Rendimentos...", "", "&Relatórios", ""},
    {"Rel_ClientesAcessos", "Ace&ssos ao Cadastro de Clientes por Corretores", "", "&Relatórios", ""},
    {"Rel_ContasaReceber", "&Contas a Receber...", "", "&Relatórios", ""},
    {"Rel_ContasaPagar", "&Contas a Pagar...", "", "&Relatórios", ""},
    {"Rel_ContaCorrente", "&Conta Corrente...", "", "", ""},
    {"Rel_LivroCaixa", "&Livro Caixa...", "", "&Relatórios", ""},
    {"Rel_AgendaTelefonica", "A&genda Telefônica...", "", "&Relatórios", ""},
    {"Rel_Cidades", "&Cidades...", "", "&Relatórios", ""},
    {"Rel_Clientes", "C&lientes...", "", "&Relatórios", ""},
    {"Sair", "&Sair | F11", "F11", "&Cadastros", ""},
    {"Ut_Backup", "Có&pia de Segurança (Backup)...", "", "U&tilitários", ""},
    {"Cascata", "&Cascata", "", "&Janelas", ""},
    {"LadoaladoHor", "Lado a lado Horizontalmente", "", "&Janelas", ""},
    {"LadoaladoVerticalmente", "Lado a lado Verticalmente", "", "&Janelas", ""},
    {"Minimizartodas", "Minimizar todas", "", "&Janelas", ""},
    {"Alinhartodas", "Alinhar Todas", "", "&Janelas", ""},
    {"Op_Documentos", "Documentos", "", "", ""},
    {"Rel_IMovies", "&Imóveis...", "", "", ""},
    {"Rel_Locacoes", "&Locações...", "", "", ""},
    {"Rel_Lancamentos", "&Lançamentos (mapa)...", "", "", ""},
    {"Rel_Propostas", "&Propostas...", "", "", ""},
    {"Ut_Atualiza", "Atualização do sistema on-line", "", "U&tilitários", ""},
};

// Menu items and buttons with a handler of their own.
const QList<Esperada> itensEsperados = {
    {"contaBancaria", "Conta Bancária...", "", "&Cadastros/Secundários", ""},
    {"LancMultiplos", "Lançamentos Multiplos...", "", "O&perações", ""},
    {"CentraldeMovimentaes1", "Previsão de Saldo / Síntese de Locação e Imóvel...", "", "&Financeiro", ""},
    {"VOZIDORAManutencao", "VOZIDORA - Manutenção...", "", "Co&nfigurações", ""},
    {"Calendrio1", "&Calendário", "", "U&tilitários", ""},
    {"Mapa2", "Mapa...", "", "&Relatórios/Lançamentos...", ""},
    {"ControleDbitoCrdito2", "Agrupados...", "", "&Relatórios/Lançamentos...", ""},
    {"Locacoes1", "Locacoes", "", "&Relatórios", ""},
    {"HistricodeAlteraodosValores1", "Histórico de Alteração dos Valores...", "", "&Relatórios/Imóveis", ""},
    {"Imvel1", "Gerais...", "", "&Relatórios/Imóveis", ""},
    {"OrdemdeServio2", "Ordem de Serviço...", "", "&Relatórios/Imóveis", ""},
    {"Proposta2", "Proposta...", "", "&Relatórios/Imóveis", ""},
    {"Reserva2", "Reserva...", "", "&Relatórios/Imóveis", ""},
    {"Visita2", "Visita...", "", "&Relatórios/Imóveis", ""},
    {"Vendas2", "Vendas...", "", "&Relatórios", ""},
    {"Email", "Email...", "", "&Relatórios", ""},
    {"Nova1", "Carregar nova imagem...", "", "U&tilitários/Imagem Plano de Fundo", ""},
    {"LimparImagem2", "Limpar Imagem", "", "U&tilitários/Imagem Plano de Fundo", ""},
    {"btnComunicacaoInterna", "COMUNICAÇÃO INTERNA (msg)", "", "", ""},
    {"BtnLembretes", "Lembretes", "", "", ""},
};

// Captions carry accents, which take two bytes each in UTF-8; read as Latin-1, "Í" would become
// two characters and no comparison would match. The parentheses matter at the call: u8 directly
// before a quote is the language's own literal prefix.
QString u8(const char *s)
{
    return QString::fromUtf8(s);
}

// Where each action lies in the menus: "menu/submenu" paths by action name.
void caminhosDoMenu(QMenu *menu, const QString &caminho, QHash<QString, QStringList> &caminhos)
{
    // Goes down the menus depth first, extending the path at each submenu, so Cad_Bairros is filed
    // under "&Cadastros/Secundários". The same name met in several menus collects one path for
    // each place.
    for (QAction *a : menu->actions()) {
        // A submenu is itself represented by an action, so it is tested first: it leads to
        // recursion and gets no entry of its own. Separators are dropped, as they are no one's
        // command.
        if (a->menu())
            caminhosDoMenu(a->menu(), caminho + u'/' + a->menu()->title(), caminhos);
        else if (!a->isSeparator())
            caminhos[a->objectName()] << caminho;
    }
}

// Maps object names to menu paths. Entries of the bar are visited from left to right, which fixes
// the order of the paths for an action that stands in more than one menu.
QHash<QString, QStringList> caminhosDaJanela(const QMainWindow &janela)
{
    QHash<QString, QStringList> caminhos;
    // An entry with a menu is walked from its title; one without, such as SGQ, is clicked on the
    // bar itself and is filed under Barra.
    for (QAction *a : janela.menuBar()->actions()) {
        if (a->menu())
            caminhosDoMenu(a->menu(), a->menu()->title(), caminhos);
        else
            caminhos[a->objectName()] << QString::fromLatin1(Barra);
    }
    return caminhos;
}

// A menu as its user reads it: captions, "-" for separators, "Title/" for a submenu.
QStringList roteiro(QMenu *menu)
{
    QStringList itens;
    // Hidden entries are listed too, because actions() does not filter by visibility. That is why
    // "Ca&lculadora" stands in the expected text for U&tilitários although another test requires
    // it to be invisible.
    for (QAction *a : menu->actions()) {
        if (a->isSeparator())
            itens << QStringLiteral("-");
        else if (a->menu())
            itens << a->menu()->title() + u'/';
        else
            itens << a->text();
    }
    return itens;
}

// Compares one table with the window. The fatal assertion returns from this function alone, so a
// missing action ends the check of its table while the calling test goes on with the next one.
void conferir(const QMainWindow &janela, const QList<Esperada> &tabela)
{
    // Built once for the whole table, since it walks every menu of the window.
    const QHash<QString, QStringList> caminhos = caminhosDaJanela(janela);
    for (const Esperada &e : tabela) {
        SCOPED_TRACE(e.nome);
        // Looking at direct children only also checks ownership: an action parented to a menu or a
        // toolbar instead of the window would not be found.
        const QAction *a = janela.findChild<QAction *>(QString::fromLatin1(e.nome), Qt::FindDirectChildrenOnly);
        // Must be fatal, because the checks after it dereference the pointer.
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), u8(e.titulo));
        EXPECT_EQ(a->shortcut().toString(), QString::fromLatin1(e.atalho));
        // Skipping empty parts turns an empty text into an empty list. A plain split would give a
        // list with one empty string, which would not match an action that is in no menu, such as
        // Op_Pesquisa.
        const QStringList esperados = u8(e.caminhos).split(u';', Qt::SkipEmptyParts);
        // For a name that is not in the map, value() returns an empty list without inserting it,
        // which is just what an empty path expects.
        EXPECT_EQ(caminhos.value(a->objectName()), esperados);
    }
}

// Buttons with a component name of their own, and the action each one runs.
const QList<std::pair<const char *, const char *>> botoesProprios = {
    {"BtnOferta", "Op_Pesquisa"},
    {"TBLancProp", "LancamentoPropietario"},
    {"TBQuitProp", "EstornaQuitacaoProprietario"},
};

// The program's main window, built as start-up builds it.
class TabelaAcoes : public ::testing::Test
{
protected:
    // Yields null for an unknown name, and the tests use the result at once, so callers pass names
    // of actions that the window owns directly.
    QAction *acao(const char *nome) { return j.findChild<QAction *>(QString::fromLatin1(nome), Qt::FindDirectChildrenOnly); }

    // Members are built in the order of declaration and destroyed in reverse. The database must
    // come first, since the window is constructed from its dm, and it must outlive the window; do
    // not reorder these three.
    BancoIniciado banco;
    // A member so that its initializer runs at the right moment: after the database is ready and
    // before the window's constructor starts. A call in the body of a fixture constructor would
    // come after the window was built.
    bool montagem = InstalarMontagemSemLembretes();
    // GoogleTest makes a new fixture object for each test, so every test gets a window of its own
    // and no change made by one reaches another.
    TFrm_Principal j{banco.dm};
};

} // namespace tabelaacoes_teste
using namespace tabelaacoes_teste;

// Works in both directions: first each row of the tables must be found in the window, then each
// named action of the window must be found in the tables, apart from two known exceptions.
TEST_F(TabelaAcoes, CadaAcaoTemTituloAtalhoELugarNosMenus)
{
    // Pins the size of the table itself, so a row dropped or added by accident shows up as a wrong
    // count as well.
    EXPECT_EQ(acoesEsperadas.size(), 104);
    conferir(j, acoesEsperadas);
    conferir(j, itensEsperados);

    // Nothing else hangs on the window.
    QSet<QString> esperados;
    // The sum is a temporary list, which the range-for keeps alive until the loop ends. Names
    // suffice here, since conferir has already compared the rest.
    for (const Esperada &e : acoesEsperadas + itensEsperados)
        esperados << QString::fromLatin1(e.nome);
    // Buttons with a name of their own are separate actions on the window and appear in neither
    // table, so they would otherwise count as unexpected.
    for (const auto &[botao, acao] : botoesProprios)
        esperados << QString::fromLatin1(botao);
    // Gathers name and caption of each unexpected action, so that a failure prints what turned up.
    // Actions without an object name are passed over. Two captions of the menu texts below have no
    // row in the tables: the calculator under U&tilitários and the Internet entry under &Ajuda.
    QSet<QString> semNome;
    for (QAction *a : j.findChildren<QAction *>(Qt::FindDirectChildrenOnly))
        if (!a->objectName().isEmpty() && !esperados.contains(a->objectName()))
            semNome << a->objectName() + QStringLiteral(" ") + a->text();
    // Two menu items whose component name the system does not give.
    EXPECT_EQ(semNome.size(), 2) << QStringList(semNome.begin(), semNome.end()).join(u", ").toStdString();

    // Qt derives a tooltip from the caption when none is set, which would bring in the "| F11"
    // part of "&Sair | F11"; the short text here shows that the action has a tooltip of its own.
    EXPECT_EQ(acao("Sair")->toolTip(), QStringLiteral("Sair"));
    EXPECT_EQ(acao("Sair")->statusTip(), QStringLiteral("Sair do Sistema"));
}

// Covers what the path check cannot see: the order of the entries, the places of the separators
// and where the submenus stand among the items.
TEST_F(TabelaAcoes, MenusNaOrdemComSeparadoresESubmenus)
{
    QStringList topo;
    // The title comes from the menu where there is one; SGQ has none, so its own text is used.
    for (QAction *a : j.menuBar()->actions())
        topo << (a->menu() ? a->menu()->title() : a->text());
    // The titles are joined by "|" since no title on the bar contains that character; the item
    // texts below need another separator.
    EXPECT_EQ(topo, u8("&Cadastros|O&perações|&Financeiro|NF&S-e|&Relatórios|Ar&quivo Morto|&Dimob|Co&nfigurações|"
                       "U&tilitários|Gráficos|Sistema de Gestão da Qualidade|&Janelas|&Ajuda")
                        .split(u'|'));

    // Each pair holds a menu path and its entries joined by "#", because "&Sair | F11" contains a
    // "|". A lone "-" is a separator and a final "/" marks a submenu, whose own contents have a
    // pair of their own: "Grupos/" inside &Cadastros is followed up by "&Cadastros/Grupos".
    const QList<std::pair<const char *, const char *>> roteiros = {
        {"&Cadastros",
         "&Locações...#&Vendas...#Protocolos...#-#&Propostas...#&Reservas de Imóveis...#&Visitas a Imóveis...#-#"
         "C&lientes...#&Imóveis...#&Interessados...#-#A&genda Telefônica...#&Usuários/Áreas de Acesso...#Grupos/#"
         "Secundários/#-#&Sair | F11"},
        {"&Cadastros/Grupos",
         "Grupos de &Clientes...#G&rupos de Imóveis...#&Grupos de Lançamentos...#Gru&pos de Locações...#"
         "&Grupos de Protocolos..."},
        {"&Cadastros/Secundários",
         "A&dministradoras...#Agência&s...#&Bairros...#&Bancos...#&Cidades...#Ce&ntro de Custos...#Co&ndomínios...#"
         "Conta Bancária...#Co&rretores/Agenciadores...#E&mpreendimentos...#&Estados...#&Formas de Pagamento...#"
         "&Fornecedores...#&Históricos...#Í&ndices...#&Modelos de Documentos...#&Modelo de Vistorias...#"
         "&Subtipo de Imóveis...#&Tipos de Imóveis...#&Tipos de Contato...#&Veículos de Captação..."},
        {"O&perações",
         "Lançamentos aos Locatários...#Lançamentos aos Proprietários...#-#Lançamentos Multiplos...#"
         "Lançamentos Programados...#-#Histórico de Quitação dos Locatários...#"
         "Histórico de Quitação dos Proprietários...#-#&Receber/Pagar...#-#&Reajuste Aluguéis...#"
         "&Histórico de Reajustes...#Re&novação de Seguros...#-#&Cobrança Bancária...#-#Imóveis Publicação..."},
        {"&Financeiro",
         "CONTAS A &RECEBER - Manutenção - Cadastro...#CONTAS A RECEBER - &Situação do Cliente (Quitação)...#-#"
         "CONTAS A &PAGAR - Manutenção - Cadastro...#CONTAS A PAGAR - &Situação do Fornecedor (Quitação)...#-#"
         "&Lançamentos no Caixa...#&Consulta Saldos Caixa...#-#&Lançamentos na Conta Corrente...#"
         "&Consulta Saldos Conta Corrente...#-#&Consulta CPF on-line...#-#"
         "Previsão de Saldo / Síntese de Locação e Imóvel..."},
        {"NF&S-e", "Nota Fiscal de Serviços Eletrônica (NFS-e)...#-#&Serviços para NFS-e..."},
        {"&Relatórios",
         "&Documentos...#&Gerador de Relatórios...#-#&Aluguéis Pagos/Recebidos...#Contratos a &Renovar...#"
         "Lançamentos.../#Locacoes#&Previsão Financeira Aluguéis...#&Produção/Encerramentos...#"
         "Relatório de &IPTU...#&Taxas de Administração Recebidas...#&Cobrança Bancária...#"
         "&Declaração de Rendimentos...#Ace&ssos ao Cadastro de Clientes por Corretores#-#&Contas a Receber...#"
         "&Contas a Pagar...#&Livro Caixa...#-#A&genda Telefônica...#&Cidades...#C&lientes...#Imóveis/#-#"
         "Vendas...#-#Email..."},
        {"&Relatórios/Lançamentos...", "Mapa...#Agrupados..."},
        {"&Relatórios/Imóveis",
         "Histórico de Alteração dos Valores...#Gerais...#Ordem de Serviço...#Proposta...#Reserva...#Visita..."},
        {"Ar&quivo Morto", "&Clientes...#&Imóveis...#&Locações...#&Interessados...#&Vendas..."},
        {"&Dimob", "&Gerador de Arquivo para DIMOB..."},
        {"Co&nfigurações", "Configurações do Sistema...#VOZIDORA - Manutenção..."},
        {"U&tilitários",
         "&Log de Transações...#&Consulta CPF on-line...#&Preenchimento de Documentos...#&Calendário#"
         "Ca&lculadora#Imagem Plano de Fundo/#-#Có&pia de Segurança (Backup)...#Atualização do sistema on-line"},
        {"U&tilitários/Imagem Plano de Fundo", "Carregar nova imagem...#Limpar Imagem"},
        {"Gráficos", "Situação dos Imóveis"},
        {"&Janelas", "&Cascata#Lado a lado Horizontalmente#Lado a lado Verticalmente#Minimizar todas#Alinhar Todas"},
        {"&Ajuda", "&Sistema Velq na Internet...#&Sobre..."},
    };
    for (const auto &[caminho, itens] : roteiros) {
        SCOPED_TRACE(caminho);
        // Null stands for the menu bar, the starting level of the walk.
        QMenu *menu = nullptr;
        // Walks down one title at a time: for "&Cadastros/Grupos" it finds &Cadastros on the bar
        // and then Grupos among its entries. Splitting at "/" works as long as no menu title
        // contains a slash; captions of plain items, such as "Co&rretores/Agenciadores...", may
        // have one.
        for (const QString &parte : u8(caminho).split(u'/')) {
            // Taken before the pointer is reset, as the choice between bar and menu depends on it.
            const QList<QAction *> lista = menu ? menu->actions() : j.menuBar()->actions();
            // Without this reset a title that is not found would leave the parent menu in place,
            // and the entries would be compared with those of the wrong menu.
            menu = nullptr;
            for (QAction *a : lista)
                if (a->menu() && a->menu()->title() == parte)
                    menu = a->menu();
            // Stops the test at the first missing level and names it; going on would restart the
            // search at the bar, or hand a null menu to roteiro.
            ASSERT_NE(menu, nullptr) << parte.toStdString();
        }
        // Comparing whole lists makes a missing, extra or displaced entry fail alike.
        EXPECT_EQ(roteiro(menu), u8(itens).split(u'#'));
    }

    // The three menus that rights hide carry their component names.
    EXPECT_EQ(j.findChild<QMenu *>(QStringLiteral("Relatorios1"))->title(), u8("&Relatórios"));
    // findChild searches the whole tree by default, so the menus are found whichever widget inside
    // the window owns them.
    EXPECT_EQ(j.findChild<QMenu *>(QStringLiteral("Dimob2"))->title(), u8("&Dimob"));
    EXPECT_EQ(j.findChild<QMenu *>(QStringLiteral("Configuracoes1"))->title(), u8("Co&nfigurações"));
}

// Reads the buttons by object name, so the lists mix names of actions, such as Cad_Clientes, with
// names of buttons, such as BtnOferta. Captions of the latter are compared separately at the end.
TEST_F(TabelaAcoes, DuasFileirasDeBotoes)
{
    // Order and separators count here too; "-" stands for a separator, as in the menu texts.
    const QList<std::pair<const char *, QStringList>> fileiras = {
        {"ToolBar1",
         {"Cad_Clientes", "Cad_Imoveis", "Cad_Locacoes", "Cad_Interessados", "-", "Rel_Documentos", "Op_Recibo",
          "BtnOferta", "Cad_Vendas", "BtnLembretes", "-", "Sair"}},
        {"pnAtalhosSuperior",
         {"btnComunicacaoInterna", "LancamentoLocatario", "TBLancProp", "EstornaQuitacaoLocatario", "TBQuitProp",
          "Cad_Caixa"}},
    };
    for (const auto &[nome, esperado] : fileiras) {
        SCOPED_TRACE(nome);
        auto *barra = j.findChild<QToolBar *>(QString::fromLatin1(nome));
        // Fatal, because the loop below reads the bar through this pointer.
        ASSERT_NE(barra, nullptr);
        QStringList botoes;
        for (QAction *a : barra->actions())
            botoes << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
        EXPECT_EQ(botoes, esperado);
    }
    // A named button shows its action's caption.
    for (const auto &[botao, dono] : botoesProprios)
        EXPECT_EQ(acao(botao)->text(), acao(dono)->text()) << botao;
}

// Keeps two states apart: an entry that is shown but greyed, and one that is not shown at all.
TEST_F(TabelaAcoes, SemManipuladorFicaDesabilitadaEAsOcultasDeDesenho)
{
    // These five have an empty path in acoesEsperadas, so the menu checks say nothing about their
    // state beyond their absence; here they must also be disabled.
    for (const char *nome : {"Op_Documentos", "Rel_IMovies", "Rel_Locacoes", "Rel_Lancamentos", "Rel_Propostas"})
        EXPECT_FALSE(acao(nome)->isEnabled()) << nome;
    // The on-line update shows greyed in its menu.
    EXPECT_TRUE(acao("Ut_Atualiza")->isVisible());
    EXPECT_FALSE(acao("Ut_Atualiza")->isEnabled());

    // The calculator has no row in the tables, so it is looked up by its caption instead of
    // through acao. The search includes nested children, which finds it whether the window or a
    // menu owns it. If several actions had this caption, the last one would be taken.
    QAction *calculadora = nullptr;
    for (QAction *a : j.findChildren<QAction *>())
        if (a->text() == QStringLiteral("Ca&lculadora"))
            calculadora = a;
    // Guards the two checks after it against a null pointer, for example when the caption or its
    // "&" has changed.
    ASSERT_NE(calculadora, nullptr);
    // Its place in the menu is still checked by the menu texts, which list hidden entries;
    // removing the action instead of hiding it would break that test.
    EXPECT_FALSE(calculadora->isVisible());
    EXPECT_FALSE(calculadora->isEnabled());
    EXPECT_FALSE(acao("VOZIDORAManutencao")->isVisible());
}

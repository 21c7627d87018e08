/*
 * Holds the main window's actions and their places in menus and button rows as constant tables,
 * and hands them out by reference. The action's name ties them together: a menu or button row
 * carries that name, and Procurar turns it into the action with its caption, window class, right
 * and command. Menu paths are a second key, shared by the placement rows and the menus that have a
 * right. The lists are filled during static initialisation and stay unchanged afterwards, so the
 * accessors belong in code that runs once main has started.
 */
#include "shell/TabelaAcoes.h"

#include <QHash>

namespace TabelaAcoes {
namespace {

// The patterns by which an action opens its window.
constexpr auto A = Abertura::Cadastro;
// Rows such as Cad_Clientes and FiContasPagar use this one; giving them A instead would centre
// their window in pick mode. Outside pick mode the two patterns behave alike.
constexpr auto A2 = Abertura::CadastroSemCentralizar;
// Rows with this pattern, such as the archives, open an ordinary child even while pick mode is on.
// Changing one to A would make its window modal whenever pick mode is set.
constexpr auto B = Abertura::Filha;
// The window lives for one showing, so nothing kept in it survives to the next opening. It must
// not be used for a window that frees itself, because that window would then be freed twice; the
// Configuracoes row has ModalSemLiberar for this case.
constexpr auto M = Abertura::Modal;
// Keeps the action in the table, so its name still resolves through Procurar although it cannot be
// run. Ut_Atualiza and Calculadora1 also have menu rows, and dropping their action rows would
// leave those menu rows naming nothing.
constexpr auto Nenhuma = Abertura::SemManipulador;
// The work is chosen by `comando`, not by a window class: each row with this pattern leaves
// `janela` empty and gives a command other than Nenhum. The reverse does not hold: SGQ carries
// AvisoSGQ and still opens a modal window.
constexpr auto Propria = Abertura::Propria;

// This is already the default of `acesso`, but rows spell it out because members are filled by
// position: to give a later one, everything before it has to be written. Cascata passes three
// empty strings, PorDireito and another empty string to reach `comando`, the ninth member. With an
// empty right it restricts nothing. Since most members are plain strings, a value left out of a
// row, or a member inserted in the middle of Acao, can move texts into the wrong member without a
// compile error.
constexpr auto PorDireito = Acesso::PorDireito;

// nome, titulo, abertura, janela, direito, busca[, item, acesso, direito2, comando, dica, atalho, visivel]
const QList<Acao> acoes = {
    // Registries and other child windows.
    {"Cad_Clientes", "C&lientes...", A2, "TFrm_Cad_Clientes", "US_CADCLIENTES", "ABRINDO CAD CLIENTES..."},
    {"Cad_Imoveis", "&Imóveis...", A, "TFrm_Cad_Imoveis", "US_CADIMOVEIS", "ABRINDO CAD IMÓVEIS..."},
    {"Cad_Locacoes", "&Locações...", A, "TFrm_Cad_Locacoes", "US_CADLOCACOES"},
    {"Cad_Interessados", "&Interessados...", A, "TFrm_Cad_Interessados", "US_CADINTERESSADOS", "ABRINDO CAD INTERESSADOS..."},
    {"Cad_Vendas", "&Vendas...", A, "TFrm_Cad_Vendas", "US_CADVENDAS", "ABRINDO CAD VENDAS..."},
    {"Cad_Corretores", "Co&rretores/Agenciadores...", A2, "TFrm_Cad_Corretores", "US_CADCORRETORES"},
    {"Cad_Usuarios", "&Usuários/Áreas de Acesso...", A, "TFrm_Cad_Usuarios", "US_CADUSUARIOS"},
    {"Cad_Propostas", "&Propostas...", A, "TFrm_PropostaConsulta", "US_CADIMOVEISPROPOSTAS"},
    {"Cad_Reservas", "&Reservas de Imóveis...", A, "TFrm_Cad_Reservas", "US_CADRESERVAS"},
    {"Cad_Visitas", "&Visitas a Imóveis...", A, "TFrm_Cad_Visitas", "US_CADVISITAS"},
    {"Cad_Protocolos", "Protocolos...", A, "TFrm_Cad_Protocolos"},
    {"Cad_GrupoProtocolo", "&Grupos de Protocolos...", A, "TFrm_Cad_GrupoProtoc"},
    {"Cad_AgendaTelefonica", "A&genda Telefônica...", A, "TFrm_Cad_AgendaTelefonica"},
    {"Cad_GrupoClientes", "Grupos de &Clientes...", A, "TFrm_Cad_GrupoCli", "US_CADGRUPOCLIENTES"},
    {"Cad_GrupoImoveis", "G&rupos de Imóveis...", A, "TFrm_Cad_GrupoImo", "US_CADGRUPOIMOVEIS"},
    {"Cad_GrupoLancamentos", "&Grupos de Lançamentos...", A, "TFrm_Cad_GrupoLanc", "US_CADGRUPOS"},
    {"Cad_GrupoLocacoes", "Gru&pos de Locações...", A, "TFrm_Cad_GrupoLoc", "US_CADGRUPOLOC"},
    {"Cad_Administradoras", "A&dministradoras...", A, "TFrm_Cad_Administradoras", "US_CADADMINISTRADORAS"},
    {"Cad_Agencias", "Agência&s...", A, "TFrm_Cad_Agencias", "US_CADAGENCIAS"},
    {"Cad_Bairros", "&Bairros...", A, "TFrm_Cad_Bairros", "US_CADBAIRROS"},
    {"Cad_Bancos", "&Bancos...", A, "TFrm_Cad_Bancos", "US_CADBANCOS"},
    {"Cad_Cidades", "&Cidades...", Abertura::ModalCentrado, "TFrm_Cad_Cidades", "US_CADCIDADES"},
    {"Cad_CentroCustos", "Ce&ntro de Custos...", A, "TFrm_Cad_CentroCustos", "US_CADCENTROCUSTO"},
    {"Cad_Condominios", "Co&ndomínios...", A2, "TFrm_Cad_Condominios", "US_CADCONDOMINIOS"},
    {"contaBancaria", "Conta Bancária...", B, "Tfrm_Cad_CobrancaBancaria"},
    {"Cad_Empreendimentos", "E&mpreendimentos...", A, "TFrm_Cad_Empreendimentos", "US_CADEMPREENDIMENTOS"},
    {"Cad_Estados", "&Estados...", A, "TFrm_Cad_Estados", "US_CADESTADOS"},
    {"Cad_FormasPagamento", "&Formas de Pagamento...", A, "TFrm_Cad_FormasPagamento", "US_CADFORMASPAGAMENTO"},
    {"Cad_Fornecedores", "&Fornecedores...", A, "TFrm_Cad_Fornecedores", "US_CADFORNECEDORES"},
    {"Cad_Historicos", "&Históricos...", A, "TFrm_Cad_Historicos", "US_CADHISTORICOS"},
    {"Cad_Indices", "Í&ndices...", A, "TFrm_Cad_Indices", "US_CADINDICES"},
    {"Cad_Documentos", "&Modelos de Documentos...", A2, "TFrm_Cad_Documentos", "US_CADDOCUMENTOS"},
    {"Cad_VistoriaModelo", "&Modelo de Vistorias...", B, "TFrm_Cad_VistoriaModelo", "US_CADMODVISTORIAS"},
    {"Cad_Subtipo", "&Subtipo de Imóveis...", A, "TFrm_Cad_Subtipo", "US_CAD_SUBTIPOIMOVEIS"},
    {"Cad_TipoImoveis", "&Tipos de Imóveis...", A, "TFrm_Cad_TipoImoveis", "US_CAD_TIPOIMOVEIS"},
    {"Cad_TiposContato", "&Tipos de Contato...", A, "TFrm_Cad_TiposContato", "US_CADTIPOCONTATO"},
    {"Cad_Veiculos", "&Veículos de Captação...", A, "TFrm_Cad_Veiculos", "US_CADVEICULOS"},
    {"LancamentoLocatario", "Lançamentos aos Locatários...", B, "TFrm_Cad_LancLoc", "US_OPLANCLOCATARIOS"},
    {"LancamentoPropietario", "Lançamentos aos Proprietários...", B, "TFrm_Cad_LancPro", "US_OPLANCPROPRIETARIOS"},
    {"Op_LancamentoProgramado", "Lançamentos Programados...", B, "TFrm_Cad_LancPrg", "US_OPLANCPROGR"},
    {"LancMultiplos", "Lançamentos Multiplos...", B, "TFrm_cad_LancMult"},
    {"EstornaQuitacaoLocatario", "Histórico de Quitação dos Locatários...", B, "TFrm_EstornaQuitacaoLocatario", "US_OPESTLOCATARIOS"},
    {"EstornaQuitacaoProprietario", "Histórico de Quitação dos Proprietários...", B, "TFrm_EstornaQuitacaoProprietario", "US_OPESTPROPRIETARIOS"},
    {"Op_ReajusteHistorico", "&Histórico de Reajustes...", B, "TFrm_ReajusteHistorico", "US_OPHISTREAJUSTES"},
    {"Cad_Caixa", "&Lançamentos no Caixa...", A, "TFrm_Cad_Caixa", "US_CAIXA"},
    {"FContaCorrente", "&Lançamentos na Conta Corrente...", A, "TFrm_Cad_ContaCorrente", "US_CONTACORRENTE"},
    {"FiContasPagar", "CONTAS A &PAGAR - Manutenção - Cadastro...", A2, "TFrm_Cad_ContasPagar", "US_CADCONTASPAGAR"},
    {"FiContasReceber", "CONTAS A &RECEBER - Manutenção - Cadastro...", A2, "TFrm_Cad_ContasReceber", "US_CADCONTASRECEBER"},
    {"FiSituacaoPagar", "CONTAS A PAGAR - &Situação do Fornecedor (Quitação)...", A2, "TFrm_ContasSituacaoFornecedor", "US_CADCONTASPAGAR"},
    {"FiSituacaoReceber", "CONTAS A RECEBER - &Situação do Cliente (Quitação)...", A2, "TFrm_ContasSituacaoCliente", "US_CADCONTASRECEBER"},
    {"NFSe", "Nota Fiscal de Serviços Eletrônica (NFS-e)...", A, "TFrm_Cad_NFSE", "US_CADNFSE"},
    {"Cad_NFSEServicos", "&Serviços para NFS-e...", A, "TFrm_Cad_ServicosNFSE", "US_CADNFSESERVICOS"},
    {"Gra_ImoveisPercentual", "Situação dos Imóveis", B, "TFrm_Grafico_SituacaoImoveis_Filtro"},
    {"Op_ImoveisPublicacao", "Imóveis Publicação...", B, "TFrm_IntegracaoSiteTodos"},
    // Placed in no menu: other windows run them. Their caption is their name.
    {"SegundaViaReciboLocatario", "SegundaViaReciboLocatario", B, "TFrm_SegundaViaReciboLocatario"},
    {"SegundaViaReciboProprietario", "SegundaViaReciboProprietario", B, "TFrm_SegundaViaReciboProprietario"},
    // Archives.
    {"Arq_Clientes", "&Clientes...", B, "TFrm_Arq_Clientes", "US_OPARQMORTO", "ABRINDO ARQ MORTO - CLIENTES"},
    {"Arq_Imoveis", "&Imóveis...", B, "TFrm_Arq_Imoveis", "US_OPARQMORTOIMOVEIS", "ABRINDO ARQ MORTO - IMÓVEIS"},
    {"Arq_Locacoes", "&Locações...", B, "TFrm_Arq_Locacoes", "US_OPARQMORTOLOCACOES", "ABRINDO ARQ MORTO - LOCAÇÕES"},
    {"Arq_Interessados", "&Interessados...", B, "TFrm_Arq_Interessados", "US_OPARQMORTOINTERESSADOS", "ABRINDO ARQ MORTO - INTERESSADOS"},
    {"Arq_Vendas", "&Vendas...", B, "TFrm_Arq_Vendas", "", "ABRINDO ARQ MORTO - VENDAS", Acesso::RecusaCorretor},

    // Modal windows and reports.
    {"Op_Recibo", "&Receber/Pagar...", M, "TFrm_FiltroRecibos", "US_OPRECIBOSLOCATARIO", "CARREGANDO RECEBER/PAGAR...",
     Acesso::DoisDireitos, "US_OPRECIBOSPROPRIETARIO"},
    {"Op_Pesquisa", "&Pesquisa Imóvel", M, "TFrmPesquisaImoveis", "US_PESQIMOVEL", "ABRINDO PESQUISA DE IMÓVEIS..."},
    {"Op_Reajuste", "&Reajuste Aluguéis...", M, "TFrm_FiltroReajuste", "US_OPREAJUSTES", "ABRINDO TELA DE REAJUSTES..."},
    {"Op_CobrancaBancaria", "&Cobrança Bancária...", M, "TFrm_CobrancaBancaria", "US_OPCOBBANCO", "CARREGANDO COBRANÇA BANCÁRIA..."},
    {"Op_RenovacaoSeguros", "Re&novação de Seguros...", M, "TFrm_RenovacaoSeguros"},
    {"Op_Dimob", "&Gerador de Arquivo para DIMOB...", M, "TFrm_Dimob", "US_DIMOB"},
    {"ConsultaSaldoCaixa", "&Consulta Saldos Caixa...", M, "TFrm_ConsultaSaldoCaixa", "US_CAIXA"},
    {"FContaCorrenteConsulta", "&Consulta Saldos Conta Corrente...", M, "TFrm_ConsultaSaldoContaCorrente", "US_CONTACORRENTE"},
    {"CentraldeMovimentaes1", "Previsão de Saldo / Síntese de Locação e Imóvel...", M, "Tfrm_CentralMovimentacoes"},
    {"Ut_ConsultaCPF", "&Consulta CPF on-line...", M, "TFrm_ConsultaCPF"},
    {"Configuracoes", "Configurações do Sistema...", Abertura::ModalSemLiberar, "TFrmConfiguracoes", "US_CONFIG"},
    {"VOZIDORAManutencao", "VOZIDORA - Manutenção...", M, "TFrm_ManutencaoBaseDados", "", "", Acesso::Manutencao,
     "", Comando::Nenhum, "", "", false},
    {"Ut_Log", "&Log de Transações...", M, "TFrm_LOG", "US_LOG"},
    {"Ut_PreencheDocumentos", "&Preenchimento de Documentos...", M, "TFrm_PreencheDocumentos"},
    {"Calendrio1", "&Calendário", M, "TFrmCalendario"},
    {"SGQ", "Sistema de Gestão da Qualidade", M, "TFrm_SGQ", "", "", PorDireito, "", Comando::AvisoSGQ},
    {"Sobre", "&Sobre...", M, "TFrmSobre"},
    {"btnComunicacaoInterna", "COMUNICAÇÃO INTERNA (msg)", M, "TFrm_ComunicacaoInterna", "", "CARREGANDO MENSAGENS..."},
    {"Rel_Documentos", "&Documentos...", M, "TFrm_Documentos", "US_DOCUMENTOS"},
    {"Rel_Gerador", "&Gerador de Relatórios...", M, "TFrm_GeradorRelatorios"},
    {"Rel_AlugueisPagosRecebidos", "&Aluguéis Pagos/Recebidos...", M, "TFrm_FiltroAlugueisPagosRecebidos"},
    {"Rel_Renovacao", "Contratos a &Renovar...", M, "TFrm_FiltroRenovacao"},
    {"Mapa2", "Mapa...", M, "TFrm_FiltroLancamentos"},
    {"ControleDbitoCrdito2", "Agrupados...", M, "TFrm_FiltroLancamentoFinanceiro"},
    {"Locacoes1", "Locacoes", M, "TFrm_FiltroLocacoes"},
    {"Rel_PrevisaoFinanceiraAlugueis", "&Previsão Financeira Aluguéis...", M, "TFrm_FiltroPrevisaoFinanceiraAlugueis"},
    {"Rel_Producao", "&Produção/Encerramentos...", M, "TFrm_FiltroProducao"},
    {"Rel_IPTU", "Relatório de &IPTU...", M, "TFrm_FiltroIPTU"},
    {"Rel_TaxasRecebidas", "&Taxas de Administração Recebidas...", M, "TFrm_FiltroTaxasRecebidas"},
    {"Rel_CobrancaBancaria", "&Cobrança Bancária...", M, "TFrm_FiltroCobranca"},
    {"Rel_IR", "&Declaração de Rendimentos...", M, "TFrm_FiltroIR"},
    {"Rel_ClientesAcessos", "Ace&ssos ao Cadastro de Clientes por Corretores", M, "TFrm_FiltroClientesAcesso"},
    {"Rel_ContasaReceber", "&Contas a Receber...", M, "TFrm_FiltroContasReceber"},
    {"Rel_ContasaPagar", "&Contas a Pagar...", M, "TFrm_FiltroContasPagar"},
    {"Rel_ContaCorrente", "&Conta Corrente...", M, "TFrm_FiltroContaCorrente"},
    {"Rel_LivroCaixa", "&Livro Caixa...", M, "TFrm_FiltroLivroCaixa"},
    {"Rel_AgendaTelefonica", "A&genda Telefônica...", M, "TFrm_FiltroAgendaTelefonica"},
    {"Rel_Cidades", "&Cidades...", M, "TFrm_FiltroCidades"},
    {"Rel_Clientes", "C&lientes...", M, "TFrm_FiltroClientes"},
    {"HistricodeAlteraodosValores1", "Histórico de Alteração dos Valores...", M, "TFrm_FiltroImoveisAlteracaoValor"},
    {"Imvel1", "Gerais...", M, "TFrm_FiltroImoveis"},
    {"OrdemdeServio2", "Ordem de Serviço...", M, "TFrm_FiltroOS"},
    {"Proposta2", "Proposta...", M, "TFrm_FiltroPropostas"},
    {"Reserva2", "Reserva...", M, "TFrm_FiltroReservas"},
    {"Visita2", "Visita...", M, "TFrm_FiltroVisitas"},
    {"Vendas2", "Vendas...", M, "TFrm_FiltroVendas"},
    {"Email", "Email...", M, "TfrmRelEmail"},

    // Commands of the main window.
    {"Sair", "&Sair | F11", Propria, "", "", "", PorDireito, "", Comando::Sair, "Sair|Sair do Sistema", "F11"},
    {"Ut_Backup", "Có&pia de Segurança (Backup)...", Propria, "", "", "", PorDireito, "", Comando::CopiaSeguranca},
    {"Cascata", "&Cascata", Propria, "", "", "", PorDireito, "", Comando::Cascata},
    {"LadoaladoHor", "Lado a lado Horizontalmente", Propria, "", "", "", PorDireito, "", Comando::LadoALadoHorizontal},
    {"LadoaladoVerticalmente", "Lado a lado Verticalmente", Propria, "", "", "", PorDireito, "", Comando::LadoALadoVertical},
    {"Minimizartodas", "Minimizar todas", Propria, "", "", "", PorDireito, "", Comando::MinimizarTodas},
    {"Alinhartodas", "Alinhar Todas", Propria, "", "", "", PorDireito, "", Comando::AlinharTodas},
    {"SistemaVelqnaInternet1", "&Sistema Velq na Internet...", Propria, "", "", "", PorDireito, "", Comando::SiteSistema},
    {"BtnLembretes", "Lembretes", Abertura::Rotina},
    {"Nova1", "Carregar nova imagem...", Abertura::Rotina},
    {"LimparImagem2", "Limpar Imagem", Abertura::Rotina},

    // Without a handler: disabled.
    {"Op_Documentos", "Documentos", Nenhuma},
    {"Rel_IMovies", "&Imóveis...", Nenhuma},
    {"Rel_Locacoes", "&Locações...", Nenhuma},
    {"Rel_Lancamentos", "&Lançamentos (mapa)...", Nenhuma},
    {"Rel_Propostas", "&Propostas...", Nenhuma},
    {"Ut_Atualiza", "Atualização do sistema on-line", Nenhuma},
    {"Calculadora1", "Ca&lculadora", Nenhuma, "", "", "", PorDireito, "", Comando::Nenhum, "", "", false},
};

// Rows with the same path text belong to one menu, so the text has to be repeated exactly,
// ampersand and accents included. A slash goes down a level: "&Cadastros/Grupos" puts five actions
// in the submenu Grupos. An action may be placed twice, as Ut_ConsultaCPF is under &Financeiro and
// U&tilitários, or not at all, like Op_Pesquisa, which has a button instead. Names must match the
// action table letter for letter: LancamentoPropietario is spelled this way in all the tables, and
// changing it in one of them would break the lookup.
const QList<EntradaMenu> menus = {
    {"&Cadastros", "Cad_Locacoes"},
    {"&Cadastros", "Cad_Vendas"},
    {"&Cadastros", "Cad_Protocolos"},
    {"&Cadastros", Separador},
    {"&Cadastros", "Cad_Propostas"},
    {"&Cadastros", "Cad_Reservas"},
    {"&Cadastros", "Cad_Visitas"},
    {"&Cadastros", Separador},
    {"&Cadastros", "Cad_Clientes"},
    {"&Cadastros", "Cad_Imoveis"},
    {"&Cadastros", "Cad_Interessados"},
    {"&Cadastros", Separador},
    {"&Cadastros", "Cad_AgendaTelefonica"},
    {"&Cadastros", "Cad_Usuarios"},
    {"&Cadastros/Grupos", "Cad_GrupoClientes"},
    {"&Cadastros/Grupos", "Cad_GrupoImoveis"},
    {"&Cadastros/Grupos", "Cad_GrupoLancamentos"},
    {"&Cadastros/Grupos", "Cad_GrupoLocacoes"},
    {"&Cadastros/Grupos", "Cad_GrupoProtocolo"},
    {"&Cadastros/Secundários", "Cad_Administradoras"},
    {"&Cadastros/Secundários", "Cad_Agencias"},
    {"&Cadastros/Secundários", "Cad_Bairros"},
    {"&Cadastros/Secundários", "Cad_Bancos"},
    {"&Cadastros/Secundários", "Cad_Cidades"},
    {"&Cadastros/Secundários", "Cad_CentroCustos"},
    {"&Cadastros/Secundários", "Cad_Condominios"},
    {"&Cadastros/Secundários", "contaBancaria"},
    {"&Cadastros/Secundários", "Cad_Corretores"},
    {"&Cadastros/Secundários", "Cad_Empreendimentos"},
    {"&Cadastros/Secundários", "Cad_Estados"},
    {"&Cadastros/Secundários", "Cad_FormasPagamento"},
    {"&Cadastros/Secundários", "Cad_Fornecedores"},
    {"&Cadastros/Secundários", "Cad_Historicos"},
    {"&Cadastros/Secundários", "Cad_Indices"},
    {"&Cadastros/Secundários", "Cad_Documentos"},
    {"&Cadastros/Secundários", "Cad_VistoriaModelo"},
    {"&Cadastros/Secundários", "Cad_Subtipo"},
    {"&Cadastros/Secundários", "Cad_TipoImoveis"},
    {"&Cadastros/Secundários", "Cad_TiposContato"},
    {"&Cadastros/Secundários", "Cad_Veiculos"},
    {"&Cadastros", Separador},
    {"&Cadastros", "Sair"},

    {"O&perações", "LancamentoLocatario"},
    {"O&perações", "LancamentoPropietario"},
    {"O&perações", Separador},
    {"O&perações", "LancMultiplos"},
    {"O&perações", "Op_LancamentoProgramado"},
    {"O&perações", Separador},
    {"O&perações", "EstornaQuitacaoLocatario"},
    {"O&perações", "EstornaQuitacaoProprietario"},
    {"O&perações", Separador},
    {"O&perações", "Op_Recibo"},
    {"O&perações", Separador},
    {"O&perações", "Op_Reajuste"},
    {"O&perações", "Op_ReajusteHistorico"},
    {"O&perações", "Op_RenovacaoSeguros"},
    {"O&perações", Separador},
    {"O&perações", "Op_CobrancaBancaria"},
    {"O&perações", Separador},
    {"O&perações", "Op_ImoveisPublicacao"},

    {"&Financeiro", "FiContasReceber"},
    {"&Financeiro", "FiSituacaoReceber"},
    {"&Financeiro", Separador},
    {"&Financeiro", "FiContasPagar"},
    {"&Financeiro", "FiSituacaoPagar"},
    {"&Financeiro", Separador},
    {"&Financeiro", "Cad_Caixa"},
    {"&Financeiro", "ConsultaSaldoCaixa"},
    {"&Financeiro", Separador},
    {"&Financeiro", "FContaCorrente"},
    {"&Financeiro", "FContaCorrenteConsulta"},
    {"&Financeiro", Separador},
    {"&Financeiro", "Ut_ConsultaCPF"},
    {"&Financeiro", Separador},
    {"&Financeiro", "CentraldeMovimentaes1"},

    {"NF&S-e", "NFSe"},
    {"NF&S-e", Separador},
    {"NF&S-e", "Cad_NFSEServicos"},

    {"&Relatórios", "Rel_Documentos"},
    {"&Relatórios", "Rel_Gerador"},
    {"&Relatórios", Separador},
    {"&Relatórios", "Rel_AlugueisPagosRecebidos"},
    {"&Relatórios", "Rel_Renovacao"},
    {"&Relatórios/Lançamentos...", "Mapa2"},
    {"&Relatórios/Lançamentos...", "ControleDbitoCrdito2"},
    {"&Relatórios", "Locacoes1"},
    {"&Relatórios", "Rel_PrevisaoFinanceiraAlugueis"},
    {"&Relatórios", "Rel_Producao"},
    {"&Relatórios", "Rel_IPTU"},
    {"&Relatórios", "Rel_TaxasRecebidas"},
    {"&Relatórios", "Rel_CobrancaBancaria"},
    {"&Relatórios", "Rel_IR"},
    {"&Relatórios", "Rel_ClientesAcessos"},
    {"&Relatórios", Separador},
    {"&Relatórios", "Rel_ContasaReceber"},
    {"&Relatórios", "Rel_ContasaPagar"},
    {"&Relatórios", "Rel_LivroCaixa"},
    {"&Relatórios", Separador},
    {"&Relatórios", "Rel_AgendaTelefonica"},
    {"&Relatórios", "Rel_Cidades"},
    {"&Relatórios", "Rel_Clientes"},
    {"&Relatórios/Imóveis", "HistricodeAlteraodosValores1"},
    {"&Relatórios/Imóveis", "Imvel1"},
    {"&Relatórios/Imóveis", "OrdemdeServio2"},
    {"&Relatórios/Imóveis", "Proposta2"},
    {"&Relatórios/Imóveis", "Reserva2"},
    {"&Relatórios/Imóveis", "Visita2"},
    {"&Relatórios", Separador},
    {"&Relatórios", "Vendas2"},
    {"&Relatórios", Separador},
    {"&Relatórios", "Email"},

    {"Ar&quivo Morto", "Arq_Clientes"},
    {"Ar&quivo Morto", "Arq_Imoveis"},
    {"Ar&quivo Morto", "Arq_Locacoes"},
    {"Ar&quivo Morto", "Arq_Interessados"},
    {"Ar&quivo Morto", "Arq_Vendas"},

    {"&Dimob", "Op_Dimob"},

    {"Co&nfigurações", "Configuracoes"},
    {"Co&nfigurações", "VOZIDORAManutencao"},

    {"U&tilitários", "Ut_Log"},
    {"U&tilitários", "Ut_ConsultaCPF"},
    {"U&tilitários", "Ut_PreencheDocumentos"},
    {"U&tilitários", "Calendrio1"},
    {"U&tilitários", "Calculadora1"},
    {"U&tilitários/Imagem Plano de Fundo", "Nova1"},
    {"U&tilitários/Imagem Plano de Fundo", "LimparImagem2"},
    {"U&tilitários", Separador},
    {"U&tilitários", "Ut_Backup"},
    {"U&tilitários", "Ut_Atualiza"},

    {"Gráficos", "Gra_ImoveisPercentual"},

    {"", "SGQ"},

    {MenuJanelas, "Cascata"},
    {MenuJanelas, "LadoaladoHor"},
    {MenuJanelas, "LadoaladoVerticalmente"},
    {MenuJanelas, "Minimizartodas"},
    {MenuJanelas, "Alinhartodas"},

    {"&Ajuda", "SistemaVelqnaInternet1"},
    {"&Ajuda", "Sobre"},
};

// The first member must equal a path used in the menu rows, as that text links the right to the
// menu. Under &Relatórios and its submenus, actions other than Rel_Documentos have an empty right,
// so US_RELATORIOS is the one right these tables set for them. The other two menus repeat the
// right of an action inside them: US_DIMOB is also on Op_Dimob, and US_CONFIG on Configuracoes.
const QList<Menu> menusNomeados = {
    {"&Relatórios", "Relatorios1", "US_RELATORIOS"},
    {"&Dimob", "Dimob2", "US_DIMOB"},
    {"Co&nfigurações", "Configuracoes1", "US_CONFIG"},
};

// The third value is needed where the button has its own component name: Op_Pesquisa is shown by
// BtnOferta and LancamentoPropietario by TBLancProp, so a search for the button takes that name
// while Procurar takes the action's. BtnLembretes repeats the same name in both places, because an
// empty `botao` means that the button has none. Caption and right are not given here; they come
// from the action, so Cad_Caixa, placed both in a menu and on a bar, is described once.
const QList<EntradaBarra> barras = {
    {"ToolBar1", "Cad_Clientes"},
    {"ToolBar1", "Cad_Imoveis"},
    {"ToolBar1", "Cad_Locacoes"},
    {"ToolBar1", "Cad_Interessados"},
    {"ToolBar1", Separador},
    {"ToolBar1", "Rel_Documentos"},
    {"ToolBar1", "Op_Recibo"},
    {"ToolBar1", "Op_Pesquisa", "BtnOferta"},
    {"ToolBar1", "Cad_Vendas"},
    {"ToolBar1", "BtnLembretes", "BtnLembretes"},
    {"ToolBar1", Separador},
    {"ToolBar1", "Sair"},

    {"pnAtalhosSuperior", "btnComunicacaoInterna", "btnComunicacaoInterna"},
    {"pnAtalhosSuperior", "LancamentoLocatario"},
    {"pnAtalhosSuperior", "LancamentoPropietario", "TBLancProp"},
    {"pnAtalhosSuperior", "EstornaQuitacaoLocatario"},
    {"pnAtalhosSuperior", "EstornaQuitacaoProprietario", "TBQuitProp"},
    {"pnAtalhosSuperior", "Cad_Caixa"},
};

} // namespace

// Each right named in this list is also a column in TabelaDireitos, whose rows allow S, C and N or
// just S and N. Under PorDireito a C does not hide the action, since the test is for N. Op_Recibo
// has two rights and stays available while either of them is something other than N.
const QList<Acao> &Acoes()
{
    return acoes;
}

// Finds an action by its exact name, letter case included. The result points into the action
// table, which owns it: callers may keep the pointer but must not free it. A name without a row
// gives null, and so does the separator "-", so code walking Menus() or Barras() has to test for a
// separator before using the result.
const Acao *Procurar(const QString &nome)
{
    // The index is built on the first call, under the thread-safe initialisation C++ gives local
    // statics, and is never refreshed. That call must therefore come after the action table has
    // been filled: made from another file's static initialiser, it could find the list empty and
    // keep an empty index for the whole run.
    static const QHash<QString, const Acao *> porNome = [] {
        QHash<QString, const Acao *> h;
        // The loop variable has to be a reference, as the hash stores the element's address and a
        // copy would leave a dangling pointer. The addresses hold because the list is const and
        // neither grows nor detaches. Names are plain ASCII, so reading them as Latin-1 is exact;
        // an accented name stored as UTF-8 would get a different key and not be found.
        for (const Acao &a : acoes)
            h.insert(QString::fromLatin1(a.nome), &a);
        // Names must be unique: for a repeated one, insert replaces the earlier pointer, and the
        // first action would remain in Acoes() but be out of reach by name.
        return h;
    }();
    // For an unknown key, value() returns a default value, here a null pointer, without adding an
    // entry.
    return porNome.value(nome);
}

// Each name here other than a separator has a row in the action table, and a new one needs it too.
// The rows of a path need not be contiguous: &Cadastros resumes after "&Cadastros/Secundários" for
// a separator and Sair.
const QList<EntradaMenu> &Menus()
{
    return menus;
}

// A path that is not found in this list is normal: &Cadastros, for example, has no right as a
// whole, and its entries depend on the rights of their own actions.
const QList<Menu> &MenusNomeados()
{
    return menusNomeados;
}

// Both bars share one list and are told apart by `barra`, so a reader building one bar has to
// filter on it.
const QList<EntradaBarra> &Barras()
{
    return barras;
}

} // namespace TabelaAcoes

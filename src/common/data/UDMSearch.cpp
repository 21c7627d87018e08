// The look-up and side lists: SQL of each, packets, the loading notice, money
// texts, the calculated fields, the generated documents' apply step and the
// typed district of the property list.
#include "common/data/UDMSearch.h"
#include "common/data/PortaLivros.h"

#include "common/library/PalavrasCodigo.h"
#include "common/data/SqlContratos.h"
#include "common/data/AvisoCarregando.h"
#include "common/data/UDM.h"

#include <span>
#include <utility>

using ds::DataSet;
using ds::FieldType;

namespace {

// Lists with more than 30 rows show the loading notice for 250 ms when they open.
constexpr AvisoCarregando Aviso{30, 250};

// A look-up by name: every column where the upper-cased `campo` contains the
// upper-cased text (or begins with it), and the extra condition, by `campo`.
struct ListaNome
{
    // Pointer to the module member that receives the list. criarListasNome writes the new list
    // through it, so one table row both defines the look-up and says where it is kept.
    Cadeia *TDMSearch::*membro;
    const char *nome;
    const char *tabela;
    // Goes into the SQL three times: as the column compared, as the parameter name after a P, and
    // as the order by column. It therefore has to be a bare column name without an alias, and must
    // not be ambiguous among the tables of `origem`.
    const char *campo;
    // Joined to the text condition by a plain "and", without parentheses of its own. A condition
    // with an "or" at its top level has to bring its own, or the "or" would let rows through
    // whatever the search text is. An empty text adds nothing.
    const char *condicao = "";
    // Rows fetched per packet. A value of zero or less leaves the packet size unset and also
    // installs no loading notice, because criar ties the two together.
    int pacote = -1;
    // May start with "distinct", since it is placed directly after "select ".
    const char *colunas = "*";
    // When null, `tabela` serves as the FROM text too. With a join, `tabela` still names the table
    // handed to criar.
    const char *origem = nullptr;  // FROM text when it joins other tables
    // True turns CONTAINING into STARTING WITH, so "SOL" finds "SOLAR" but no longer "PARQUE DO
    // SOL".
    bool doInicio = false;
    bool ordenar = true;
};

// The left join keeps districts whose city is missing; their city columns come back null.
const char *const BairroComCidade = "BAIRROS BA left outer join CIDADES CI on CI.CI_CODIGO = BA.BA_CIDADE";
// The join repeats a row of CORRETOR once per matching participation, which is why the lists built
// on it select "distinct CO.*".
const char *const CorretorComVendas = "CORRETOR CO left outer join VENDAPARTICIPANTES VP on VP.VP_CORRETOR = CO.CO_CODIGO";

// The rows are positional, so reaching a late field means spelling out the defaults before it: the
// condominium look-up gives "", -1, "*" and nullptr just to set `doInicio`. The text of `nome` has
// to match the member beside it by hand, as nothing checks the pair.
const ListaNome ListasNome[] = {
    {&TDMSearch::cds_procura_cidades, "cds_procura_cidades", "CIDADES", "CI_NOME"},
    {&TDMSearch::cds_procura_bairros, "cds_procura_bairros", "BAIRROS", "BA_NOME", "", 30,
     "BA.*, CI.CI_CODIGO, CI.CI_NOME, CI.CI_CEP, CI.CI_ESTADO", BairroComCidade},
    {&TDMSearch::cds_bairros, "cds_bairros", "BAIRROS", "BA_NOME", "", 30, "BA.*, CI.CI_NOME", BairroComCidade},
    {&TDMSearch::cds_clientes, "cds_clientes", "CLIENTES", "CL_NOME", "", 30},
    {&TDMSearch::cds_propietarios, "cds_propietarios", "CLIENTES", "CL_NOME", "CL_PROPIETARIO = 'S' and CL_EXCLUIDO <> 'S'", 50},
    {&TDMSearch::cds_locatarios, "cds_locatarios", "CLIENTES", "CL_NOME", "CL_LOCATARIO = 'S' and CL_EXCLUIDO <> 'S'", 50},
    {&TDMSearch::cds_compradores, "cds_compradores", "CLIENTES", "CL_NOME", "CL_COMPRADOR = 'S' and CL_EXCLUIDO <> 'S'", 30},
    {&TDMSearch::cds_fiadores, "cds_fiadores", "CLIENTES", "CL_NOME", "(CL_ATIVO = 'S') and (CL_FIADOR = 'S')", 50},
    {&TDMSearch::cds_interessados, "cds_interessados", "INTERESSADOS", "IN_NOME", "", 30},
    {&TDMSearch::cds_corretores, "cds_corretores", "CORRETOR", "CO_NOME", "", 30},
    {&TDMSearch::cds_procura_corretor, "cds_procura_corretor", "CORRETOR", "CO_NOME"},
    {&TDMSearch::cds_procura_agencias, "cds_procura_agencias", "AGENCIA", "AC_NOME", "", 30},
    {&TDMSearch::cds_procura_administradoras, "cds_procura_administradoras", "ADMINISTRADORAS", "AD_NOME"},
    {&TDMSearch::cds_procura_condominios, "cds_procura_condominios", "CONDOMINIOS", "CD_NOME", "", -1, "*", nullptr, true},
    {&TDMSearch::cds_procura_empreendimentos, "cds_procura_empreendimentos", "EMPREEND", "EM_NOME"},
    {&TDMSearch::cds_procuraindice, "cds_procuraindice", "INDICES", "ID_INDICE"},
    {&TDMSearch::cds_procurabanco, "cds_procurabanco", "BANCOS", "BN_DESCRICAO"},
    {&TDMSearch::cds_procura_gruplanc, "cds_procura_gruplanc", "GRUPLANC", "GL_DESCRICAO", "", 30},
    {&TDMSearch::cds_procura_grupimo, "cds_procura_grupimo", "GRUPIMO", "GI_DESCRICAO"},
    {&TDMSearch::cds_gruposimoveis, "cds_gruposimoveis", "GRUPIMO", "GI_DESCRICAO"},
    {&TDMSearch::cds_procura_grupLoc, "cds_procura_grupLoc", "GRUPLOC", "GO_DESCRICAO"},
    {&TDMSearch::cds_gruposlocacoes, "cds_gruposlocacoes", "GRUPLOC", "GO_DESCRICAO"},
    {&TDMSearch::cds_gruposclientes, "cds_gruposclientes", "GRUPCLI", "GC_DESCRICAO"},
    {&TDMSearch::Cds_Procura_GrupProt, "Cds_Procura_GrupProt", "GRUPPROT", "GP_DESCRICAO"},
    {&TDMSearch::cds_procura_historicos, "cds_procura_historicos", "HISTORICOS", "HS_DESCRICAO", "", 30},
    {&TDMSearch::cds_procura_documentos, "cds_procura_documentos", "DOCUMENT", "DC_DESCRICAO"},
    {&TDMSearch::cds_formapagamento, "cds_formapagamento", "FORMAPAGAMENTO", "FP_DESCRICAO", "", 30},
    {&TDMSearch::cds_centrocusto, "cds_centrocusto", "CENTROCUSTO", "CC_DESCRICAO", "", 30},
    {&TDMSearch::cds_fornecedores, "cds_fornecedores", "FORNECEDORES", "FO_NOME"},
    {&TDMSearch::cds_procura_veiculo, "cds_procura_veiculo", "VEICULO", "VI_NOME"},
    {&TDMSearch::cds_procura_tipocontato, "cds_procura_tipocontato", "TIPOCONTATO", "TC_DESCRICAO"},
    {&TDMSearch::cds_procura_subtipo, "cds_procura_subtipo", "SUBTIPO", "ST_DESCRICAO", "ST_TIPO = :PST_TIPO"},
    {&TDMSearch::cds_procura_servico, "cds_procura_servico", "NFSESERVICO", "NS_DESCRICAO"},
    {&TDMSearch::cds_cidadeIBGE, "cds_cidadeIBGE", "CIDADE_IBGE", "CIDADE", "", 30},
    {&TDMSearch::cds_cidadeRECEITA, "cds_cidadeRECEITA", "CIDADE_RECEITA_TOM", "CIDADE", "", 30},
    // The account first (code, bank, agency, account with their digits), then its holder.
    {&TDMSearch::cds_ContaBancaria, "cds_ContaBancaria", "CONFIGURACOES_COBRANCA", "CC_RAZAOIMOB", CondicaoContaBancaria, 30,
     "CC_CODIGO, CC_COBRANCACODIGOBANCO, CC_COBRANCACODIGOAGENCIA, CC_COBRANCADIGITOAGENCIA, CC_COBRANCABANCONUMEROCONTA, "
     "CC_COBRANCABANCODIGITOCONTA, CC_RAZAOIMOB, CC_ENDERECOIMOB, CC_BAIRROIMOB, CC_CIDADEIMOB, CC_UFIMOB, CC_CNPJ, CC_CPFRESP, "
     "CC_CEPIMOB, CC_GERARCOBRANCA, CC_CONTAPADRAO, CC_AGENCIA"},
    {&TDMSearch::cds_relatorios, "cds_relatorios", "RELATORIOS", "RL_PAI", "", -1, "distinct RL_PAI"},
    {&TDMSearch::cds_procura_participantes, "cds_procura_participantes", "LOCACAOPARTICIPANTES", "CL_NOME", "", -1,
     "LP.*, CL.CL_NOME, CL.CL_CODIGO", "LOCACAOPARTICIPANTES LP left outer join CLIENTES CL on CL.CL_CODIGO = LP.LP_CLIENTE"},
    {&TDMSearch::cds_visitasA, "cds_visitasA", "VISITAS", "VS_NOME", "", -1, "*", nullptr, false, false},
    {&TDMSearch::cds_corretorVendas, "cds_corretorVendas", "CORRETOR", "CO_NOME", "", -1, "distinct CO.*", CorretorComVendas, false, false},
    {&TDMSearch::cds_vendaComissao, "cds_vendaComissao", "CORRETOR", "CO_NOME", "", -1, "distinct CO.*", CorretorComVendas, false, false},
};

// "((UPPER(A) CONTAINING UPPER(:PA)) or …)": the rows where any of the
// columns contains its parameter, each a copy of the search text.
QString contem(std::initializer_list<std::pair<const char *, const char *>> colunas)
{
    // With no pair at all the result would be "()", which is not valid SQL; the callers here pass
    // at least one.
    QStringList partes;
    // One pair ("IM.IM_ENDERECO", "PIM_ENDERECO") becomes "(UPPER(IM.IM_ENDERECO) CONTAINING
    // UPPER(:PIM_ENDERECO))". A null column makes its part unknown, so such a row needs a match in
    // another column to be found.
    for (const auto &[coluna, parametro] : colunas)
        partes << QStringLiteral("(UPPER(%1) CONTAINING UPPER(:%2))").arg(QString::fromLatin1(coluna), QString::fromLatin1(parametro));
    // The outer parentheses keep the "or" chain together when a caller puts further conditions
    // before it with "and".
    return u'(' + partes.join(QStringLiteral(" or ")) + u')';
}

// Needs the aliases IM and CL in the query it is added to. CL is whichever client that query
// joins: the property's owner with ImovelComDono, but the receipt's owner in the lists over
// RECIBPRO.
const auto EnderecoOuDono = [] { return contem({{"IM.IM_ENDERECO", "PIM_ENDERECO"}, {"CL.CL_NOME", "PCL_NOME"}}); };
// Address, tenant or buyer (CL) and the property's owner (CL2).
const auto EnderecoOuNomes = [] {
    // Both names come from a column called CL_NOME, so the second parameter takes the suffix _1.
    // Whoever opens such a list has to fill the three parameters, normally with the same text.
    return contem({{"IM.IM_ENDERECO", "PIM_ENDERECO"}, {"CL.CL_NOME", "PCL_NOME"}, {"CL2.CL_NOME", "PCL_NOME_1"}});
};

// Fixes IM as the property and CL as its owner, the aliases that the conditions and column lists
// below rely on.
const char *const ImovelComDono = "IMOVEIS IM left outer join CLIENTES CL on CL.CL_CODIGO = IM.IM_PROPIETARIO";
// Starts and ends without "and", so each query supplies its own connecting words.
const char *const ImovelAtivo = "IM.IM_ATIVO = 'S' and IM.IM_EXCLUIDO = 'N'";
// The parentheses are needed because the text is appended after other conditions with "and".
const char *const ImovelOfertado = "(IM.IM_OFERTA_LOCACAO = 'S' or IM.IM_OFERTA_VENDA = 'S')";
// Begins with "distinct", so it must come straight after "select ", and ends without a comma so
// that either Inscricoes or " from " can follow. AC_SIGLA obliges the query to add ComAgencia as
// well.
const char *const ColunasImovelOferta =
    "distinct IM.IM_CODIGO, IM.IM_ENDERECO, IM.IM_OFERTA_LOCACAO, IM.IM_OFERTA_VENDA, IM.IM_VALORESPLOCACAO, CL.CL_NOME, CL.CL_CODIGO, "
    "AC.AC_SIGLA";
// The leading comma makes this an extension of a column list; it cannot open one.
const char *const Inscricoes = ", IM.IM_INSCRIMOB1, IM.IM_INSCRIMOB2, IM.IM_INSCRIMOB3, IM.IM_REFERENCIA";
// Has to follow a FROM text that already introduces IM, since the join condition reads
// IM.IM_AGENCIA.
const char *const ComAgencia = " left outer join AGENCIA AC on AC.AC_CODIGO = IM.IM_AGENCIA";

// The contract named by `coluna`, with its property, tenant and owner.
QString locacaoComNomes(const QString &coluna)
{
    // The contract is joined first because ImovelComNomes is given columns of LO. Left joins keep
    // a row without a contract, with null names. The leading space lets callers append the text
    // directly to "from LANCLOC LL".
    return QStringLiteral(" left outer join LOCACOES LO on LO.LO_CODIGO = ") + coluna
        + ImovelComNomes("LO.LO_IMOVEL", "LO.LO_LOCATARIO");
}

// Turns one table row into its SQL. For the city look-up the result is "select * from CIDADES
// where (UPPER(CI_NOME) CONTAINING UPPER(:PCI_NOME)) order by CI_NOME".
QString sqlPorNome(const ListaNome &l)
{
    const QString campo = QString::fromLatin1(l.campo);
    // %3 occurs twice, and the call with several arguments replaces both in one pass; that is how
    // the parameter name follows from the column name. Renaming a column in the table therefore
    // renames the parameter that the screens have to fill.
    QString sql = QStringLiteral("select %1 from %2 where (UPPER(%3) %4 UPPER(:P%3))")
                      .arg(QString::fromLatin1(l.colunas), QString::fromLatin1(l.origem ? l.origem : l.tabela), campo,
                           l.doInicio ? QStringLiteral("STARTING WITH") : QStringLiteral("CONTAINING"));
    // Looks at the first character, so an empty text means no condition; a null pointer is not
    // allowed here.
    if (*l.condicao)
        sql += QStringLiteral(" and ") + QString::fromLatin1(l.condicao);
    // The extra condition has to be in place by now, since nothing may follow the order by.
    return l.ordenar ? sql + QStringLiteral(" order by ") + campo : sql;
}

// The listing's type line by IM_TIPO; the first three go with a room count.
struct TipoImovel
{
    // Compared exactly and with case by tipoImovel, so "ap" does not match "AP".
    const char *tipo;
    const char *texto;
    // True makes the calculated room count show "0" when there is none to show, because the text
    // ends in "DORMITÓRIOS: " and would otherwise end with nothing after it.
    bool dormitorios;
};

// The texts hold accented letters and are read as UTF-8, while the codes are plain ASCII and are
// compared as Latin-1.
const TipoImovel TiposImovel[] = {
    {"AP", "TIPO:  APARTAMENTO   -   DORMITÓRIOS: ", true},
    {"CR", "TIPO:  CASA RESIDENCIAL   -   DORMITÓRIOS: ", true},
    {"CC", "TIPO:  CASA COMERCIAL   -   DORMITÓRIOS: ", true},
    {"LJ", "TIPO:  LOJA TERREA", false},
    {"SL", "TIPO:  SALA COMERCIAL", false},
    {"GL", "TIPO:  GALPÃO", false},
    {"TR", "TIPO:  TERRENO", false},
    {"RR", "TIPO:  RURAL", false},
    {"OU", "TIPO:  OUTROS", false},
};

// Gives the table entry for a type code, or null for an empty or unknown one; callers have to test
// the result before using it. The pointer refers to a constant table and stays valid.
const TipoImovel *tipoImovel(const QString &tipo)
{
    for (const TipoImovel &t : TiposImovel)
        if (tipo == QLatin1String(t.tipo))
            return &t;
    return nullptr;
}

// Shortens reading a column as text; the name is converted as Latin-1, which is enough for the
// plain column names used here.
QString texto(const DataSet &d, const char *campo)
{
    return d.field(QString::fromLatin1(campo)).asString();
}

// The writing counterpart of texto. The calculated-field handler passes its results through it.
void definir(DataSet &d, const char *campo, const QVariant &valor)
{
    d.field(QString::fromLatin1(campo)).setValue(valor);
}

// The words shown for status and interest letters; other letters show nothing.
using Palavra = PalavraCodigo;

// The property's visits say "LIQUIDADAÇÃO" in these lists.
const Palavra StatusVisita[] = {{"A", "ATIVA"}, {"B", "BAIXADA"}, {"L", "LIQUIDADAÇÃO"}, {"R", "RESERVA"}};

// Adds the two calculated columns and the handler that fills them, so a list cannot get one
// without the other. `tamanho` must hold the longest word shown: "LIQUIDADAÇÃO" has 12 letters,
// which fits the 15 given to visits but not the 10 given to reservations, whose handler uses
// another word table.
void statusEInteresse(Cadeia &lista, int tamanho, const DataSet::Evento &calcular)
{
    lista.addField(QStringLiteral("STATUS"), FieldType::String, tamanho, ds::FieldKind::Calculated);
    lista.addField(QStringLiteral("INTERESSE"), FieldType::String, tamanho, ds::FieldKind::Calculated);
    // Replaces a handler set before, so a list that needs further calculated fields must do that
    // work in this same handler.
    lista.onCalcFields = calcular;
}

// Money columns of a list, shown with `formato` ("0,00" when they cannot be).
void camposDinheiro(Cadeia &lista, std::span<const char *const> nomes, const char *formato)
{
    // The names are collected while the fields are added, because TDM::CamposDinheiro takes the
    // whole list in one call after the loop.
    QStringList campos;
    for (const char *nome : nomes) {
        campos << QString::fromLatin1(nome);
        // Declares the column as currency and sets its format in one step; campos.last() is the
        // name converted on the line before.
        lista.addField(campos.last(), FieldType::Currency).setDisplayFormat(QString::fromLatin1(formato));
    }
    TDM::CamposDinheiro(lista, campos);
}

// A braced list of names does not convert to a span by itself, so this overload wraps it. The span
// points into the caller's temporary array, which lives until the call ends.
void camposDinheiro(Cadeia &lista, std::initializer_list<const char *> nomes, const char *formato)
{
    camposDinheiro(lista, std::span(nomes.begin(), nomes.size()), formato);
}

// Shared by the lists that return whole IMOVEIS rows and by Cds_Geral. A list that selects just
// one of these columns names it itself instead.
const char *const ValoresImovel[] = {"IM_VALORESPLOCACAO", "IM_VALORESPVENDA", "IM_VALORAPROXCONDOMINIO", "IM_VALORAPROXIPTU"};
// Used by the sale look-up and by the sales of one property, which both select VE.* and so carry
// these columns.
const char *const ValoresVenda[] = {"VE_ATO",      "VE_POUPANCA", "VE_REFORCO",  "VE_CHAVES",             "VE_FINANCIAMENTO",
                                    "VE_SINAL",    "VE_VALORTOTAL", "VE_COMISSAO", "VE_COMISSAOAGENCIADOR", "VE_COMISSAOCORRETOR"};
// The percentage is declared like the two amounts and takes the same display format.
const char *const ValoresReajuste[] = {"RJ_VALORANTERIOR", "RJ_PERCENTUALREAJ", "RJ_VALORREAJUSTADO"};
// Amounts of the slip and of its return, in one array since cds_Remessa shows both.
const char *const ValoresRemessa[] = {"RM_DOCUMENTOVALOR",          "RM_VALORPAGO",           "RM_RETVALORDOCUMENTO",
                                      "RM_RETVALORDESPESACOBRANCA", "RM_RETVALORABATIMENTO",  "RM_RETVALORDESCONTO",
                                      "RM_RETVALORIOF",             "RM_RETVALOROUTRASDESPESAS", "RM_RETVALORMORAJUROS",
                                      "RM_RETVALOROUTROSCREDITOS"};

// The type-specific detail row of a property, by its property column.
struct DetalheImovel
{
    // As in ListaNome, the member that criarListasDoRegistro fills with the created list.
    Cadeia *TDMSearch::*membro;
    const char *nome;
    const char *tabela;
    // Serves as the filter column and, with a P before it, as the parameter: DA_IMOVEL is compared
    // with :PDA_IMOVEL.
    const char *coluna;
};

const DetalheImovel DetalhesImovel[] = {
    {&TDMSearch::cds_dadaptos, "cds_dadaptos", "DADAPTOS", "DA_IMOVEL"},
    {&TDMSearch::cds_DadCasas, "cds_DadCasas", "DADCASAS", "DC_IMOVEL"},
    {&TDMSearch::cds_dadGalpao, "cds_dadGalpao", "DADGALPA", "DG_IMOVEL"},
    {&TDMSearch::cds_DadLojas, "cds_DadLojas", "DADLOJAS", "DL_IMOVEL"},
    {&TDMSearch::cds_DadSalas, "cds_DadSalas", "DADSALAS", "DS_IMOVEL"},
    {&TDMSearch::cds_dadterrenos, "cds_dadterrenos", "DADTERRE", "DT_IMOVEL"},
};

// Generated documents, newest first; the screens' posts are applied at once
// except the visits', which their screen applies.
struct Documentos
{
    // The module member that criarDocumentos sets, also for a list whose posts are not applied at
    // once.
    Cadeia *TDMSearch::*membro;
    const char *nome;
    const char *tabela;
    // Column of the descending sort. Null leaves out the order by, as the visits' documents do,
    // and their rows then come in no promised order.
    const char *data;
    // False leaves both the afterPost and the onReconcileError handler unset, so whoever uses that
    // list has to provide the apply step.
    bool aplicar = true;
};

const Documentos ListasDocumentos[] = {
    {&TDMSearch::cds_clientesdocs, "cds_clientesdocs", "CLIENTESDOCS", "CD_DATA"},
    {&TDMSearch::cds_locacoesdocs, "cds_locacoesdocs", "LOCACOESDOCS", "LD_DATA"},
    {&TDMSearch::cds_vendasdocs, "cds_vendasdocs", "VENDASDOCS", "VD_DATA"},
    {&TDMSearch::cds_imoveisdocs, "cds_imoveisdocs", "IMOVEISDOCS", "ID_DATA"},
    {&TDMSearch::cds_propostasdocs, "cds_propostasdocs", "PROPOSTASDOCS", "PD_DATA"},
    {&TDMSearch::cds_visitasdoc, "cds_visitasdoc", "VISITASDOC", nullptr, false},
};

} // namespace

// Points to the module built last and is null while there is none. It is set and cleared by the
// constructor and destructor, so code that runs outside the module's life has to test it.
TDMSearch *DMSearch = nullptr;

// Builds every list up front without opening any here. `informar` receives one progress text
// before the work starts. The base is constructed first, and cdsLogin takes its connection
// straight from `dm`.
TDMSearch::TDMSearch(TDM &dm, const std::function<void(const QString &)> &informar, QObject *parent)
    : ModuloDados(dm, parent)
    , cdsLogin(dm.SQLConnect())
{
    setObjectName(QStringLiteral("DMSearch"));
    // An empty std::function throws when called, so a caller without a progress display can pass
    // one and is simply not told.
    if (informar)
        informar(QStringLiteral("Carregando base de consultas..."));
    // The login query compares the user name exactly, unlike the look-ups, and returns the stored
    // US_SENHA for the caller to work with; no password takes part in the condition.
    cdsLogin.setSql(QStringLiteral("select US_USUARIO, US_SENHA, US_CODIGO from USUARIO where US_USUARIO=:PUS_USUARIO"));

    // Has to run before criarLocacoesEVendas, which declares the columns of cds_ContaBancaria, a
    // list created here from the name table.
    criarListasNome();
    criarImoveis();
    criarLocacoesEVendas();
    criarListasDoRegistro();
    criarRecibosELancamentos();
    criarDocumentos();
    criarOutras();

    // Naming this object as the receiver makes Qt drop the connection when the module is
    // destroyed, so a later change of database does not reach a dead object.
    connect(&dm, &TDM::conexaoTrocada, this, &TDMSearch::ligarAoBanco);
    // Comes last, so the global pointer does not lead to a module whose lists are still missing;
    // if a step above throws, it keeps its former value.
    DMSearch = this;
}

TDMSearch::~TDMSearch()
{
    // With two modules alive the pointer belongs to the newer one. Destroying the older must leave
    // it alone, hence the comparison.
    if (DMSearch == this)
        DMSearch = nullptr;
}

// Creates the look-ups of the name table and then gives some of them their money columns. The
// second part needs the members that the loop sets, so the order cannot be turned round.
void TDMSearch::criarListasNome()
{
    // The pointer to member picks the target of each row. Two rows naming the same member would
    // leave the first list without a pointer to reach it by.
    for (const ListaNome &l : ListasNome)
        this->*l.membro = criar(QString::fromLatin1(l.nome), QString::fromLatin1(l.tabela), sqlPorNome(l), l.pacote);
    // These four lists select from CORRETOR with "*" or "CO.*", so CO_COMISSAO is present in their
    // rows.
    for (Cadeia *c : {cds_corretores, cds_procura_corretor, cds_corretorVendas, cds_vendaComissao})
        camposDinheiro(*c, {"CO_COMISSAO"}, FormatoValor);
    // The owner and tenant look-ups select "*" from CLIENTES and so bring these four rates with
    // them.
    for (Cadeia *c : {cds_propietarios, cds_locatarios})
        camposDinheiro(*c, {"CL_TAXAADM", "CL_TAXACONTRATO", "CL_COMISSAOVENDA", "CL_COMISSAOLOCACAO"}, FormatoValor);
}

// Composes the property lists from shared fragments. A change to ImovelAtivo, ImovelOfertado or
// the common text below changes several lists at once, so check each list that uses it.
void TDMSearch::criarImoveis()
{
    const QString comDono = QString::fromLatin1(ImovelComDono);
    const QString ativo = QString::fromLatin1(ImovelAtivo);
    const QString ofertado = QString::fromLatin1(ImovelOfertado);
    const QString porEndereco = QStringLiteral(" order by IM.IM_ENDERECO");
    // Starts at the column list, without "select", and ends inside an unfinished where. Each user
    // puts "select " before it and goes on with " and ...".
    const QString oferta = QString::fromLatin1(ColunasImovelOferta) + QString::fromLatin1(Inscricoes) + QStringLiteral(" from ")
        + comDono + QString::fromLatin1(ComAgencia) + QStringLiteral(" where ") + ativo + QStringLiteral(" and ") + ofertado;

    // The code is searched as text here: typing 12 finds properties 12, 120 and 312. The cast is
    // what allows CONTAINING on the code, and PIM_CODIGO takes the search text like the other two
    // parameters.
    cds_ImoveisOferta = criar(QStringLiteral("cds_ImoveisOferta"), QStringLiteral("IMOVEIS"),
                              QStringLiteral("select ") + oferta + QStringLiteral(" and IM.IM_STATUS in ('D', 'R') and ")
                                  + contem({{"IM.IM_ENDERECO", "PIM_ENDERECO"},
                                            {"CL.CL_NOME", "PCL_NOME"},
                                            {"CAST(IM.IM_CODIGO AS VARCHAR(100))", "PIM_CODIGO"}})
                                  + porEndereco);
    // Also takes status 'L' when the property is offered for sale. The parentheses around the
    // status test stop its "or" from bypassing the active and offered conditions before it.
    cds_reservaimoveis = criar(QStringLiteral("cds_reservaimoveis"), QStringLiteral("IMOVEIS"),
                               QStringLiteral("select ") + oferta
                                   + QStringLiteral(" and (IM.IM_STATUS in ('D', 'R') or (IM.IM_STATUS = 'L' and IM.IM_OFERTA_VENDA = 'S')) and ")
                                   + EnderecoOuDono() + porEndereco);
    // Stricter than the lists above: the property must be offered for sale and have status 'D', so
    // 'R' is left out. It has no agency join because it selects no AC column.
    cds_imoveisofertavenda =
        criar(QStringLiteral("cds_imoveisofertavenda"), QStringLiteral("IMOVEIS"),
              QStringLiteral("select distinct IM.IM_CODIGO, IM.IM_ENDERECO, IM.IM_VALORESPVENDA, IM.IM_DATAVALIDADEPAUTA, CL.CL_NOME, "
                             "CL.CL_CODIGO from ")
                  + comDono + QStringLiteral(" where ") + ativo + QStringLiteral(" and IM.IM_OFERTA_VENDA = 'S' and IM.IM_STATUS = 'D' and ")
                  + EnderecoOuDono() + porEndereco);
    // Active properties whether offered or not, and whatever their status. It leaves out
    // Inscricoes, so code shared with the offer lists cannot count on those columns.
    cds_imoveisativos = criar(QStringLiteral("cds_imoveisativos"), QStringLiteral("IMOVEIS"),
                              QStringLiteral("select ") + QString::fromLatin1(ColunasImovelOferta) + QStringLiteral(" from ") + comDono
                                  + QString::fromLatin1(ComAgencia) + QStringLiteral(" where ") + ativo + QStringLiteral(" and ")
                                  + EnderecoOuDono() + porEndereco);
    // Starts from RESERVAS, and distinct reduces several reservations of one property to one row.
    // A reservation whose property is missing has a null address, fails the text condition and is
    // not listed.
    cds_imoveisreservas = criar(QStringLiteral("cds_imoveisreservas"), QStringLiteral("RESERVAS"),
                                QStringLiteral("select distinct RE.RE_IMOVEL, IM.IM_CODIGO, IM.IM_ENDERECO from RESERVAS RE "
                                               "left outer join IMOVEIS IM on IM.IM_CODIGO = RE.RE_IMOVEL where ")
                                    + contem({{"IM.IM_ENDERECO", "PIM_ENDERECO"}}) + porEndereco,
                                30);
    // A code that is no number reads as none: the text finds by name only.
    cds_procura_imovel = criar(QStringLiteral("cds_procura_imovel"), QStringLiteral("IMOVEIS"),
                               QStringLiteral("select IM.*, CL.CL_CODIGO, CL.CL_NOME from ") + comDono + QStringLiteral(" where (")
                                   + EnderecoOuDono() + QStringLiteral(" or (IM.IM_CODIGO = :PIM_CODIGO))") + porEndereco);
    // The packet size of 30 also matters for the line after this call: it makes criar install the
    // afterOpen handler that is then moved to afterRefresh. With no packet size there would be
    // nothing to move.
    cds_procura_imovelProprietario =
        criar(QStringLiteral("cds_procura_imovelProprietario"), QStringLiteral("IMOVEIS"),
              QStringLiteral("select CL.CL_NOME, IM.IM_CODIGO, IM.IM_ENDERECO, IM.IM_ENDERECOCOMPL from ") + comDono
                  + QStringLiteral(" where ") + EnderecoOuDono() + porEndereco,
              30);
    // This one shows the notice after a refresh, not after opening.
    cds_procura_imovelProprietario->afterRefresh = std::exchange(cds_procura_imovelProprietario->afterOpen, {});
    // Lists pairs of owner and property that have a receipt, each pair once however many receipts
    // there are. CL is the owner on the receipt, which need not be the property's present owner.
    // Receipts without a property are excluded.
    cds_procura_imovel_reciboEstorno =
        criar(QStringLiteral("cds_procura_imovel_reciboEstorno"), QStringLiteral("RECIBPRO"),
              QStringLiteral("select distinct RP.RP_PROPIETARIO, IM.IM_CODIGO, IM.IM_ENDERECO, CL.CL_NOME from RECIBPRO RP "
                             "left outer join IMOVEIS IM on IM.IM_CODIGO = RP.RP_IMOVEL "
                             "left outer join CLIENTES CL on CL.CL_CODIGO = RP.RP_PROPIETARIO where RP.RP_IMOVEL is not null and ")
                  + EnderecoOuDono() + porEndereco,
              30);
    // The joins to VENDAS and LOCACOES multiply rows, and distinct folds back just what the
    // selected columns do not show. A property with three contracts and two sales gives six joined
    // rows and ends as two, since VE_CODIGO is selected and no LO column is. Adding a contract
    // column would bring the repetition back.
    cds_imoveis = criar(QStringLiteral("cds_imoveis"), QStringLiteral("IMOVEIS"),
                        QStringLiteral("select distinct IM.*, CL.CL_CODIGO, CL.CL_NOME, CO.CO_CODIGO, CO.CO_NOME, BA.BA_CODIGO, BA.BA_NOME, "
                                       "BA.BA_CIDADE, CI.CI_CODIGO, CI.CI_NOME, VE.VE_CODIGO, AC.AC_CODIGO, AC.AC_NOME, AC.AC_SIGLA, "
                                       "CD.CD_CODIGO, CD.CD_NOME, EM.EM_CODIGO, EM.EM_NOME from ")
                            + comDono
                            + QStringLiteral(" left outer join CORRETOR CO on CO.CO_CODIGO = IM.IM_AGENCIADOR"
                                             " left outer join BAIRROS BA on BA.BA_CODIGO = IM.IM_BAIRRO"
                                             " left outer join CIDADES CI on CI.CI_CODIGO = BA.BA_CIDADE"
                                             " left outer join VENDAS VE on VE.VE_IMOVEL = IM.IM_CODIGO")
                            + QString::fromLatin1(ComAgencia)
                            + QStringLiteral(" left outer join CONDOMINIOS CD on CD.CD_CODIGO = IM.IM_CONDOMINIO"
                                             " left outer join EMPREEND EM on EM.EM_CODIGO = IM.IM_EMPREENDIMENTO"
                                             " left outer join LOCACOES LO on LO.LO_IMOVEL = IM.IM_CODIGO where ")
                            + EnderecoOuDono() + porEndereco,
                        30);
    // The field is declared here because the next statement hangs a handler on it, before the list
    // has been opened and its columns read.
    cds_imoveis->declarar({{"IM_BAIRRO", FieldType::Integer}});
    // Typed text goes through the module's own method, which checks the district and then brings
    // the city along. The lambda keeps `this`, so it must not outlive the module.
    cds_imoveis->field(QStringLiteral("IM_BAIRRO")).onSetText = [this](ds::Field &f, const QString &texto) {
        cds_imoveisIM_BAIRROSetText(f, texto);
    };
    // The rates take FormatoValor, while the property's prices take FormatoImovel further down.
    camposDinheiro(*cds_imoveis, {"IM_TAXACONTR", "IM_COMISSAOVENDA", "IM_COMISSAOLOCACAO"}, FormatoValor);

    // Of the price columns, these three lists select just the rental one, through
    // ColunasImovelOferta.
    for (Cadeia *c : {cds_ImoveisOferta, cds_reservaimoveis, cds_imoveisativos})
        camposDinheiro(*c, {"IM_VALORESPLOCACAO"}, FormatoImovel);
    camposDinheiro(*cds_imoveisofertavenda, {"IM_VALORESPVENDA"}, FormatoImovel);
    // Both select IM.*, so the four columns of ValoresImovel are there.
    for (Cadeia *c : {cds_procura_imovel, cds_imoveis})
        camposDinheiro(*c, ValoresImovel, FormatoImovel);
}

// Creates the look-ups that reach a contract or sale through its property, tenant, buyer or owner,
// and then declares the columns that need a fixed type or title.
void TDMSearch::criarLocacoesEVendas()
{
    const QString porEndereco = QStringLiteral(" order by IM.IM_ENDERECO");
    // PIM_CODIGO holds the contract's code here, despite its name, and is compared whole. The
    // parentheses keep the two "or" branches under the LO_EXCLUIDA test. In SQL a null is not "<>
    // 'S'", so a contract with a null flag is left out as well.
    cds_procura_locacao =
        criar(QStringLiteral("cds_procura_locacao"), QStringLiteral("LOCACOES"),
              QStringLiteral("select LO.*, IM.IM_CODIGO, IM.IM_ENDERECO, IM.IM_PROPIETARIO, IM.IM_STATUS, CL.CL_CODIGO, CL.CL_NOME, "
                             "CL2.CL_CODIGO, CL2.CL_NOME from LOCACOES LO")
                  + ImovelComNomes("LO.LO_IMOVEL", "LO.LO_LOCATARIO") + QStringLiteral(" where LO.LO_EXCLUIDA <> 'S' and (")
                  + EnderecoOuNomes() + QStringLiteral(" or (UPPER(LO.LO_CODIGO) = :PIM_CODIGO))") + porEndereco,
              30);
    // Searches by address, buyer and owner but, unlike the contract look-up, not by code, so it
    // has no PIM_CODIGO parameter to fill.
    cds_procura_venda = criar(QStringLiteral("cds_procura_venda"), QStringLiteral("VENDAS"),
                              QStringLiteral("select VE.*, IM.IM_CODIGO, IM.IM_ENDERECO, CL.CL_CODIGO, CL.CL_NOME, CL2.CL_CODIGO, "
                                             "CL2.CL_NOME from VENDAS VE")
                                  + ImovelComNomes("VE.VE_IMOVEL", "VE.VE_COMPRADOR") + QStringLiteral(" where ") + EnderecoOuNomes()
                                  + porEndereco,
                              30);
    // The tenant is taken from the receipt, not from the contract. With distinct, twelve receipts
    // of one contract and one tenant give a single row.
    cds_procura_locacao_estorno =
        criar(QStringLiteral("cds_procura_locacao_estorno"), QStringLiteral("RECIBLOC"),
              QStringLiteral("select distinct RL.RL_LOCACAO, IM.IM_ENDERECO, CL.CL_NOME, CL2.CL_NOME from RECIBLOC RL "
                             "left outer join LOCACOES LO on LO.LO_CODIGO = RL.RL_LOCACAO")
                  + ImovelComNomes("LO.LO_IMOVEL", "RL.RL_LOCATARIO") + QStringLiteral(" where ") + EnderecoOuNomes() + porEndereco,
              30);
    // CL is the owner named on the receipt, so a contract with receipts for two owners appears
    // twice, once for each. It searches one name and therefore has no PCL_NOME_1 parameter.
    cds_procura_locacao_estornoProp =
        criar(QStringLiteral("cds_procura_locacao_estornoProp"), QStringLiteral("RECIBPRO"),
              QStringLiteral("select distinct RP.RP_LOCACAO, RP.RP_PROPIETARIO, IM.IM_ENDERECO, CL.CL_NOME, LO.LO_CODIGO from RECIBPRO RP "
                             "left outer join LOCACOES LO on LO.LO_CODIGO = RP.RP_LOCACAO "
                             "left outer join IMOVEIS IM on IM.IM_CODIGO = LO.LO_IMOVEL "
                             "left outer join CLIENTES CL on CL.CL_CODIGO = RP.RP_PROPIETARIO where ")
                  + EnderecoOuDono() + porEndereco,
              30);
    // Created without a packet size, so it does not show the loading notice as the four lists
    // above do.
    cds_procura_locacao_reajuste =
        criar(QStringLiteral("cds_procura_locacao_reajuste"), QStringLiteral("REAJUSTE"),
              QStringLiteral("select RJ.*, IM.IM_ENDERECO, CL.CL_NOME, CL2.CL_NOME, LO.LO_CODIGO from REAJUSTE RJ")
                  + locacaoComNomes(QStringLiteral("RJ.RJ_LOCACAO")) + QStringLiteral(" where ") + EnderecoOuNomes() + porEndereco);

    cds_procura_locacao_estorno->declarar({{"RL_LOCACAO", FieldType::Integer, 0, nullptr, 0, "0000"}});
    cds_procura_locacao_estornoProp->declarar({{"RP_LOCACAO", FieldType::Integer, 0, nullptr, 0, "0000"}});
    cds_procura_locacao_reajuste->declarar({{"RJ_LOCACAO", FieldType::Integer, 0, "Locação", 0, "0000"}});
    // The account look-up: the account first, its captions whole in their columns.
    cds_ContaBancaria->declarar({{"CC_CODIGO", FieldType::Integer},
                                 {"CC_COBRANCACODIGOBANCO", FieldType::String, 30},
                                 {"CC_COBRANCACODIGOAGENCIA", FieldType::String, 15},
                                 {"CC_COBRANCADIGITOAGENCIA", FieldType::String, 2, "Díg. Ag."},
                                 {"CC_COBRANCABANCONUMEROCONTA", FieldType::String, 30},
                                 {"CC_COBRANCABANCODIGITOCONTA", FieldType::String, 2, "Díg. Conta"}});
    // The contract's rent takes FormatoValor, whereas the sale amounts on the next line take the
    // format of the property prices.
    camposDinheiro(*cds_procura_locacao, {"LO_VALOR"}, FormatoValor);
    camposDinheiro(*cds_procura_venda, ValoresVenda, FormatoImovel);
    camposDinheiro(*cds_procura_locacao_reajuste, ValoresReajuste, FormatoValor);
}

// Creates the lists that hang on one record, mostly a property, together with some that start
// without a filter. The parameter names follow no single pattern (PCODIMOVEL, lo_imovel,
// ve_imovel, PII_IMOVEL), so check the SQL before filling one.
void TDMSearch::criarListasDoRegistro()
{
    // For the first entry this builds "select * from DADAPTOS where DA_IMOVEL = :PDA_IMOVEL"; %2
    // is replaced in both places.
    for (const DetalheImovel &d : DetalhesImovel)
        this->*d.membro = criar(QString::fromLatin1(d.nome), QString::fromLatin1(d.tabela),
                                QStringLiteral("select * from %1 where %2 = :P%2").arg(QString::fromLatin1(d.tabela), QString::fromLatin1(d.coluna)));

    // Carries LO_EXCLUIDA as a column and does not filter on it, so excluded contracts of the
    // property are in the result.
    cds_imlocado = criar(QStringLiteral("cds_imlocado"), QStringLiteral("LOCACOES"),
                         QStringLiteral("select LO.LO_CODIGO, LO.LO_LOCATARIO, LO.LO_DATAINICIOCONTR, LO.LO_DATAFIMCONTR, "
                                        "LO.LO_DATAFIMLOCACAO, LO.LO_EXCLUIDA, CL.cl_nome from LOCACOES LO "
                                        "left outer join CLIENTES CL on CL.CL_CODIGO = LO.LO_LOCATARIO "
                                        "where LO.LO_IMOVEL = :PCODIMOVEL order by LO.LO_CODIGO"));
    // The same property filter as the list above, but with the highest contract code first and
    // with the owner's name as well.
    cds_locacoes = criar(QStringLiteral("cds_locacoes"), QStringLiteral("LOCACOES"),
                         QStringLiteral("select LO.*, CL.CL_NOME, CL2.CL_NOME from LOCACOES LO") + ImovelComNomes("LO.LO_IMOVEL", "LO.LO_LOCATARIO")
                             + QStringLiteral(" where LO.LO_IMOVEL = :lo_imovel order by LO.LO_CODIGO desc"));
    camposDinheiro(*cds_locacoes, {"LO_VALOR"}, FormatoValor);
    // Has no order by, so code that needs a certain sale must not rely on its position.
    cds_vendas = criar(QStringLiteral("cds_vendas"), QStringLiteral("VENDAS"),
                       QStringLiteral("select VE.*, CL.CL_NOME, CL2.CL_NOME from VENDAS VE") + ImovelComNomes("VE.VE_IMOVEL", "VE.VE_COMPRADOR")
                           + QStringLiteral(" where VE.VE_IMOVEL = :ve_imovel"));
    camposDinheiro(*cds_vendas, ValoresVenda, FormatoImovel);

    // The filter is on the property alone, so reservations of whatever status are returned.
    cds_reservas = criar(QStringLiteral("cds_reservas"), QStringLiteral("RESERVAS"),
                         QStringLiteral("select * from RESERVAS where RE_IMOVEL = :re_imovel"));
    statusEInteresse(*cds_reservas, 10, cds_reservasCalcFields);
    // Shares its field setup with cds_interessadoVisitas but not its handler, because the two show
    // a different word for status 'L'.
    cds_visitas = criar(QStringLiteral("cds_visitas"), QStringLiteral("VISITAS"),
                        QStringLiteral("select * from VISITAS where VS_IMOVEL = :vs_imovel"));
    statusEInteresse(*cds_visitas, 15, cds_visitasCalcFields);
    // Has no where: opened as it stands, it reads the visits of all prospects. The left joins keep
    // visits whose property or user is gone.
    cds_interessadoVisitas = criar(QStringLiteral("cds_interessadoVisitas"), QStringLiteral("VISITAS"),
                                   QStringLiteral("select VS.*, IM.IM_ENDERECO, US.US_USUARIO, IM.IM_QUANTCONTROLES, IM.IM_REFERENCIA, "
                                                  "IM.IM_QUANTCHAVES from VISITAS VS "
                                                  "left outer join IMOVEIS IM on IM.IM_CODIGO = VS.VS_IMOVEL "
                                                  "left outer join USUARIO US on US.US_CODIGO = VS.VS_USUARIO"));
    statusEInteresse(*cds_interessadoVisitas, 15, cds_interessadoVisitasCalcFields);
    for (Cadeia *c : {cds_visitas, cds_interessadoVisitas})
        camposDinheiro(*c, {"VS_VALORPROPOSTO"}, FormatoImovel);

    // The prospect's columns follow those of the link row, and a link without its prospect still
    // appears, with those columns null.
    cds_interessadoimoveis = criar(QStringLiteral("cds_interessadoimoveis"), QStringLiteral("INTERESSADOIMOVEIS"),
                                   QStringLiteral("select II.*, ITR.* from INTERESSADOIMOVEIS II "
                                                  "left outer join INTERESSADOS ITR on ITR.IN_CODIGO = II.II_INTERESSADO "
                                                  "where II.II_IMOVEL = :PII_IMOVEL order by II.II_INTERESSADO"));
    // Starts without a condition or an order, so opening it unchanged reads the whole table.
    cds_intimoveis = criar(QStringLiteral("cds_intimoveis"), QStringLiteral("INTERESSADOS"), QStringLiteral("select * from INTERESSADOS"));
    camposDinheiro(*cds_intimoveis, {"IN_VALOR_MIN", "IN_VALOR_MAX"}, FormatoValor);
    // There is no distinct, so a property with three contracts comes back three times, each row
    // with its own LO_CODIGO; one without a contract comes once with a null code.
    cds_imoveisint = criar(QStringLiteral("cds_imoveisint"), QStringLiteral("IMOVEIS"),
                           QStringLiteral("select IM.*, LO.LO_CODIGO from IMOVEIS IM left outer join LOCACOES LO on LO.LO_IMOVEL = IM.IM_CODIGO"));
    camposDinheiro(*cds_imoveisint, ValoresImovel, FormatoImovel);

    // The base query has neither filter nor order. The packets of 30 keep a plain opening from
    // fetching the whole table in one go.
    cds_ImovelPropostas = criar(QStringLiteral("cds_ImovelPropostas"), QStringLiteral("IMOVELPROPOSTAS"),
                                QStringLiteral("select IR.*, IM.IM_CODIGO, IM.IM_ENDERECO, ITR.IN_CODIGO, ITR.IN_NOME, CO.CO_CODIGO, CO.CO_NOME "
                                               "from IMOVELPROPOSTAS IR left outer join IMOVEIS IM on IM.IM_CODIGO = IR.IR_IMOVEL "
                                               "left outer join INTERESSADOS ITR on ITR.IN_CODIGO = IR.IR_INTERESSADO "
                                               "left outer join CORRETOR CO on CO.CO_CODIGO = IR.IR_CORRETOR"),
                                30);
    camposDinheiro(*cds_ImovelPropostas, {"IR_VALORPROPOSTA", "IR_VALORCONTRAPROPOSTA"}, FormatoValor);
}

namespace {

// Turns a constant table into the map that setColumnLabels takes. If a column is listed twice the
// later title wins, because inserting into a QHash replaces the value.
QHash<QString, QString> rotulos(std::initializer_list<std::pair<const char *, const char *>> pares)
{
    QHash<QString, QString> r;
    // Column names are plain ASCII, but the titles have accents and are stored as UTF-8; reading
    // those as Latin-1 would garble "Mês Ref.".
    for (const auto &[campo, rotulo] : pares)
        r.insert(QString::fromLatin1(campo), QString::fromUtf8(rotulo));
    return r;
}

// Titles of the receipt, entry, slip, adjustment and invoice lists a contract shows.
const std::initializer_list<std::pair<const char *, const char *>> RotulosRecibo = {
    {"RL_CODIGO", "Recibo"}, {"RL_MESREF", "Mês Ref."}, {"RL_DATAPGTO", "Pagamento"}, {"RL_VALORPAGO", "Valor Pago"},
    {"RL_OBS", "Observações"}, {"RP_CODIGO", "Recibo"}, {"RP_MESREF", "Mês Ref."}, {"RP_DATAPGTO", "Pagamento"},
    {"RP_VALORPAGO", "Valor Pago"}, {"RP_OBS", "Observações"}, {"CODIGOPROPRIETARIODIMOB", "Cód. Proprietário"},
    {"NOMEPROPRIETARIODIMOB", "Proprietário"},
};
// Tenant items use the prefix DRL_ and owner items DRP_, so one table serves both lists without a
// clash of keys.
const std::initializer_list<std::pair<const char *, const char *>> RotulosItensRecibo = {
    {"DRL_DESCRICAO", "Descrição"}, {"DRL_MESREF", "Mês Ref."}, {"DRL_VALOR", "Valor"}, {"DRL_VENCIMENTO", "Vencimento"},
    {"DRL_VALORPAGO", "Valor Pago"}, {"DRP_DESCRICAO", "Descrição"}, {"DRP_MESREF", "Mês Ref."}, {"DRP_VALOR", "Valor"},
    {"DRP_VENCIMENTO", "Vencimento"}, {"DRP_VALORPAGO", "Valor Pago"},
};
// Covers tenant entries (LL_), owner entries (LP_) and the group columns that both lists get from
// the same join.
const std::initializer_list<std::pair<const char *, const char *>> RotulosLancamento = {
    {"LL_CODIGO", "Código"}, {"LL_TIPO", "Tipo"}, {"LL_GRUPO", "Grupo"}, {"LL_DESCRICAO", "Descrição"},
    {"LL_VENCIMENTO", "Vencimento"}, {"LL_MESREF", "Mês Ref."}, {"LL_MULTA", "Multa"}, {"LL_VALOR", "Valor"},
    {"LL_OBS", "Observações"}, {"LL_RECLOC", "Recibo"}, {"LL_DEBCRED", "D/C"}, {"LP_CODIGO", "Código"}, {"LP_TIPO", "Tipo"},
    {"LP_GRUPO", "Grupo"}, {"LP_DESCRICAO", "Descrição"}, {"LP_VENCIMENTO", "Vencimento"}, {"LP_MESREF", "Mês Ref."},
    {"LP_VALOR", "Valor"}, {"LP_OBS", "Observações"}, {"LP_RECPRO", "Recibo"}, {"LP_DEBCRED", "D/C"},
    {"GL_DESCRICAO", "Descrição Grupo"}, {"GL_CODIGO", "Cód. Grupo"},
};
// Holds the slip and its items. NOSSONUMERO is the alias that the query of cds_Remessa gives to
// its cast, so the two names have to change together.
const std::initializer_list<std::pair<const char *, const char *>> RotulosRemessa = {
    {"NOSSONUMERO", "Nosso Número"}, {"RM_MESREF", "Mês Ref."}, {"RM_DATAVENCIMENTO", "Vencimento"},
    {"RM_DATAPGTO", "Pagamento"}, {"RM_DOCUMENTOVALOR", "Valor Documento"}, {"RM_SITUACAO", "Situação"},
    {"RM_REMESSANOME", "Arquivo Remessa"}, {"RM_RETVALORDOCUMENTO", "Valor Retorno"},
    {"RM_RETVALORDESPESACOBRANCA", "Despesa Cobrança"}, {"RM_RETVALORABATIMENTO", "Abatimento"},
    {"RM_RETVALORDESCONTO", "Desconto"}, {"RM_RETVALORIOF", "IOF"}, {"RM_RETVALOROUTRASDESPESAS", "Outras Despesas"},
    {"RM_RETVALORMORAJUROS", "Mora/Juros"}, {"RM_RETVALOROUTROSCREDITOS", "Outros Créditos"}, {"RM_VALORPAGO", "Valor Pago"},
    {"RI_ITEM", "Item"}, {"RI_DESCRICAO", "Descrição"}, {"RI_VENCIMENTO", "Vencimento"}, {"RI_VALOR", "Valor"},
    {"RI_VALORPAGO", "Valor Pago"}, {"RI_RECLOC", "Recibo Locatário"}, {"RI_RECPRO", "Recibo Proprietário"},
};
// ID_INDICE comes from the join to INDICES, and the NF_ columns from the invoice joined to its
// items; the others belong to the list's own table.
const std::initializer_list<std::pair<const char *, const char *>> RotulosReajusteENota = {
    {"RJ_CODIGO", "Código"}, {"RJ_DATA", "Data"}, {"RJ_DATAREAJUSTE", "Data Reajuste"}, {"RJ_VALORANTERIOR", "Valor Anterior"},
    {"RJ_PERCENTUALREAJ", "Percentual"}, {"RJ_VALORREAJUSTADO", "Valor Reajustado"}, {"ID_INDICE", "Índice"},
    {"RJ_OBS", "Observações"}, {"RJ_DATAREAJUSTEANTERIOR", "Reajuste Anterior"}, {"NFI_NFSECODIGO", "Nota"},
    {"NF_SITUACAO", "Situação"}, {"NF_DATA", "Data"}, {"NFI_SERVICO", "Serviço"}, {"NFI_COMPLEMENTO", "Complemento"},
    {"NFI_VALORTOTAL", "Valor Total"}, {"NFI_RECIBO", "Recibo"}, {"NF_LOTE", "Lote"}, {"NF_RPS", "RPS"},
};

} // namespace

// Creates the receipts with their items, the entries, the slips, the adjustments and the invoices,
// then sets the titles at the end once the lists exist. A receipt and its items are separate
// lists: the user of the items has to pass the receipt's code as parameter.
void TDMSearch::criarRecibosELancamentos()
{
    cds_reciblocEstorno = criar(QStringLiteral("cds_reciblocEstorno"), QStringLiteral("RECIBLOC"),
                                SqlReciblocEstorno(), 30);
    camposDinheiro(*cds_reciblocEstorno, {"RL_VALORPAGO"}, FormatoValor);
    // Items of one tenant receipt. Moving to another receipt means setting PDRL_RECIBO again and
    // reopening.
    cds_DReLocEstorno = criar(QStringLiteral("cds_DReLocEstorno"), QStringLiteral("DRELOC"),
                              QStringLiteral("select * from DRELOC where DRL_RECIBO = :PDRL_RECIBO"), 30);
    camposDinheiro(*cds_DReLocEstorno, {"DRL_VALOR", "DRL_VALORPAGO", "DRL_MULTA"}, FormatoValor);
    cds_recibproestorno =
        criar(QStringLiteral("cds_recibproestorno"), QStringLiteral("RECIBPRO"),
              SqlRecibproEstorno(), 30);
    camposDinheiro(*cds_recibproestorno, {"RP_VALORPAGO"}, FormatoValor);
    // The owner's counterpart of the tenant items; it has no fine among its money columns.
    cds_DReProEstorno = criar(QStringLiteral("cds_DReProEstorno"), QStringLiteral("DREPRO"),
                              QStringLiteral("select * from DREPRO where DRP_RECIBO = :PDRP_RECIBO"), 30);
    camposDinheiro(*cds_DReProEstorno, {"DRP_VALOR", "DRP_VALORPAGO"}, FormatoValor);
    // Owner receipts of properties, with the property's owner and the receipt's.
    cds_estReciboImovel =
        criar(QStringLiteral("cds_estReciboImovel"), QStringLiteral("RECIBPRO"),
              QStringLiteral("select distinct(RP.RP_CODIGO) as COD, RP.*, IM.IM_CODIGO, IM.IM_ENDERECO, IM.IM_PROPIETARIO, IM.IM_CONDOMINIO, "
                             "CL.CL_CODIGO, CL.CL_NOME, CL.CL_TAXACONTRATO, CL.CL_TAXAADM, CL.CL_TIPOPGTO, CL.CL_BANCO, BN.BN_DESCRICAO, "
                             "CI.CI_NOME, CD.CD_NOME, AD.AD_NOME, AC.AC_NOME, CL4.CL_CODIGO as CODIGOPROPRIETARIODIMOB, "
                             "CL4.CL_NOME as NOMEPROPRIETARIODIMOB from RECIBPRO RP "
                             "left outer join IMOVEIS IM on IM.IM_CODIGO = RP.RP_IMOVEL "
                             "left outer join CLIENTES CL on CL.CL_CODIGO = IM.IM_PROPIETARIO "
                             "left outer join BANCOS BN on BN.BN_CODIGO = CL.CL_BANCO "
                             "left outer join CONDOMINIOS CD on CD.CD_CODIGO = IM.IM_CONDOMINIO "
                             "left outer join ADMINISTRADORAS AD on AD.AD_CODIGO = CD.CD_ADMINISTRADORA "
                             "left outer join AGENCIA AC on AC.AC_CODIGO = IM.IM_AGENCIA "
                             "left outer join CLIENTES CL4 on CL4.CL_CODIGO = RP.RP_PROPIETARIO "
                             "left outer join BAIRROS BA on BA.BA_CODIGO = IM.IM_BAIRRO "
                             "left outer join CIDADES CI on CI.CI_CODIGO = BA.BA_CIDADE"),
              30);
    camposDinheiro(*cds_estReciboImovel, {"RP_VALORPAGO"}, FormatoValor);

    // A template with one open place: the column that holds the group's code, which differs
    // between tenant and owner entries.
    const QString grupo = QStringLiteral(" left outer join GRUPLANC GL on GL.GL_CODIGO = %1");
    // Selects entries of all contracts, as the text has no where. The group and names come through
    // left joins, so an entry without a group is still listed.
    cds_LancLoc = criar(QStringLiteral("cds_LancLoc"), QStringLiteral("LANCLOC"),
                        QStringLiteral("select LL.*, LO.LO_CODIGO, IM.IM_ENDERECO, GL.GL_CODIGO, GL.GL_DESCRICAO, CL.CL_NOME, CL2.CL_NOME "
                                       "from LANCLOC LL")
                            + locacaoComNomes(QStringLiteral("LL.LL_LOCACAO")) + grupo.arg(QStringLiteral("LL.LL_GRUPO")),
                        30);
    // The SQL has no order by, so the order comes from this index: first by contract, then by due
    // date within it.
    cds_LancLoc->setIndexFieldNames(QStringLiteral("LL_LOCACAO;LL_VENCIMENTO"));
    camposDinheiro(*cds_LancLoc, {"LL_VALOR", "LL_MULTA"}, FormatoImovel);
    // CL3 is the participant of the entry, beside the tenant or buyer and owner that the contract
    // brings. All three names are columns called CL_NOME, so their order in the select list
    // matters to whoever tells them apart.
    cds_lancpro = criar(QStringLiteral("cds_lancpro"), QStringLiteral("LANCPRO"),
                        QStringLiteral("select LP.*, LO.LO_CODIGO, LO.LO_IMOVEL, IM.IM_ENDERECO, GL.GL_CODIGO, GL.GL_DESCRICAO, CL.CL_NOME, "
                                       "CL2.CL_NOME, CL3.CL_NOME from LANCPRO LP")
                            + locacaoComNomes(QStringLiteral("LP.LP_LOCACAO")) + grupo.arg(QStringLiteral("LP.LP_GRUPO"))
                            + QStringLiteral(" left outer join CLIENTES CL3 on CL3.CL_CODIGO = LP.LP_PARTICIPANTE"),
                        30);
    cds_lancpro->setIndexFieldNames(QStringLiteral("LP_LOCACAO;LP_VENCIMENTO"));
    camposDinheiro(*cds_lancpro, {"LP_VALOR"}, FormatoValor);

    // The cast gives the number as an integer for comparing and sorting: a text "00000123" reads
    // as 123. A stored text that is not a number makes the query fail. RM.* still carries the
    // column as stored.
    cds_Remessa = criar(QStringLiteral("cds_Remessa"), QStringLiteral("REMESSA"),
                        QStringLiteral("select RM.*, CAST (RM.RM_NOSSONUMERO AS BIGINT) AS NOSSONUMERO from REMESSA RM"), 30);
    camposDinheiro(*cds_Remessa, ValoresRemessa, FormatoValor);
    // An item is found by number, account and contract together, so all three parameters have to
    // be filled before opening.
    cds_RemessaItem = criar(QStringLiteral("cds_RemessaItem"), QStringLiteral("REMESSAITEM"),
                            QStringLiteral("select * from REMESSAITEM where RI_NOSSONUMERO = :PRI_NOSSONUMERO and RI_CONTA = :PRI_CONTA "
                                           "and RI_LOCACAO = :PRI_LOCACAO order by RI_ITEM"),
                            30);
    camposDinheiro(*cds_RemessaItem, {"RI_VALOR", "RI_VALORPAGO"}, FormatoValor);
    // Limited to one contract by PRJ_LOCACAO, unlike the look-up cds_procura_locacao_reajuste,
    // which searches across contracts by text.
    cds_reajuste = criar(QStringLiteral("cds_reajuste"), QStringLiteral("REAJUSTE"),
                         QStringLiteral("select RJ.*, IM.IM_ENDERECO, CL.CL_CODIGO, CL.CL_NOME, CL2.CL_CODIGO, CL2.CL_NOME, ID.ID_INDICE "
                                        "from REAJUSTE RJ")
                             + locacaoComNomes(QStringLiteral("RJ.RJ_LOCACAO"))
                             + QStringLiteral(" left outer join INDICES ID on ID.ID_CODIGO = RJ.RJ_INDICE where RJ.RJ_LOCACAO = :PRJ_LOCACAO"),
                         30);
    camposDinheiro(*cds_reajuste, ValoresReajuste, FormatoValor);
    // The receipt is joined without "left outer", since the contract is known just through it: an
    // item without a receipt belongs to no contract and is dropped. The invoice itself may be
    // missing, and its columns are then null.
    cds_NFSE = criar(QStringLiteral("cds_NFSE"), QStringLiteral("NFSE_ITEM"),
                     QStringLiteral("select NI.*, NF.nf_situacao, NF.nf_lote, NF.nf_rps, NF.nf_data from nfse_item NI "
                                    "left outer join NFSE NF on NF.NF_CODIGO = NI.NFI_NFSECODIGO "
                                    "join RECIBPRO RP on RP.RP_CODIGO = NI.NFI_RECIBO where RP.RP_LOCACAO = :PRP_LOCACAO"),
                     30);

    for (Cadeia *c : {cds_reciblocEstorno, cds_recibproestorno})
        c->setColumnLabels(rotulos(RotulosRecibo));
    for (Cadeia *c : {cds_DReLocEstorno, cds_DReProEstorno})
        c->setColumnLabels(rotulos(RotulosItensRecibo));
    for (Cadeia *c : {cds_LancLoc, cds_lancpro})
        c->setColumnLabels(rotulos(RotulosLancamento));
    for (Cadeia *c : {cds_Remessa, cds_RemessaItem})
        c->setColumnLabels(rotulos(RotulosRemessa));
    for (Cadeia *c : {cds_reajuste, cds_NFSE})
        c->setColumnLabels(rotulos(RotulosReajusteENota));
}

// Builds the lists of generated documents from their table and attaches the step that sends each
// post to the database.
void TDMSearch::criarDocumentos()
{
    for (const Documentos &d : ListasDocumentos) {
        // Gives "select * from CLIENTESDOCS order by CD_DATA DESC" for the first entry and just
        // "select * from VISITASDOC" for the one without a date column.
        Cadeia *c = criar(QString::fromLatin1(d.nome), QString::fromLatin1(d.tabela),
                          QStringLiteral("select * from ") + QString::fromLatin1(d.tabela)
                              + (d.data ? QStringLiteral(" order by %1 DESC").arg(QString::fromLatin1(d.data)) : QString()));
        // Stands before the test below, so that the visits' list also gets its member set although
        // it skips the handlers.
        this->*d.membro = c;
        if (!d.aplicar)
            continue;
        // One handler serves the five lists that apply at once, whatever its name suggests,
        // because it works on the dataset it is given.
        c->afterPost = [this](DataSet &ds) { cds_clientesdocsAfterPost(ds); };
        // `c` is captured by value since the loop variable is gone when an error arrives, and
        // because the handler's own argument is of the base type while ReconciliarErro is given
        // the list itself. Its result goes back as the answer to the failed update.
        c->onReconcileError = [this, c](ds::ClientDataSet &, const ds::UpdateError &e) { return DM.ReconciliarErro(*c, e); };
    }
}

// Creates the remaining lists, among them the yearly sums, the charging accounts and the general
// result list with its calculated columns.
void TDMSearch::criarOutras()
{
    // "<=" brings overdue appointments too: with PDATA on the 10th, one still open from the 3rd is
    // listed, and first, because the oldest date leads. The time settles the order within a day.
    cds_procura_atendimentos = criar(QStringLiteral("cds_procura_atendimentos"), QStringLiteral("INTERESSADOS"),
                                     QStringLiteral("select IN_CODIGO, IN_NOME, IN_ATENDIMENTODATA, IN_ATENDIMENTOHORA, IN_ATENDIMENTODESCRICAO "
                                                    "from INTERESSADOS where IN_EXCLUIDO <> 'S' and IN_ATENDIMENTOAGENDADO = 'S' "
                                                    "and IN_SITUACAO = 'A' and IN_ATENDIMENTODATA <= :PDATA "
                                                    "order by IN_ATENDIMENTODATA, IN_ATENDIMENTOHORA"));
    // The year as a parameter; the DIMOB screen replaces the text with its own filters.
    const QString colunasDimob = QStringLiteral("DP.DRP_LOCACAO, CL.CL_CODIGO, CL.CL_NOME, CL2.CL_CODIGO, CL2.CL_NOME, IM.IM_CODIGO, "
                                                "IM.IM_TIPO, IM.IM_ENDERECO");
    // The same column text stands after select and after group by, so the two cannot drift apart
    // and break the grouping. An item worth 1000 with 900 paid adds 100 to COMISSAO. Items of type
    // 'L' count just when drp_lancardimob is 'S', and the year test drops items without a receipt.
    cds_DIMOB = criar(QStringLiteral("cds_DIMOB"), QStringLiteral("DREPRO"),
                      QStringLiteral("select ") + colunasDimob
                          + QStringLiteral(", SUM(DP.DRP_VALOR) as VALOR, SUM(DP.DRP_VALORPAGO) AS VALORPAGO, "
                                           "SUM((DP.DRP_VALOR - DP.DRP_VALORPAGO)) AS COMISSAO from DREPRO DP "
                                           "left outer join RECIBPRO RP on RP.RP_CODIGO = DP.DRP_RECIBO")
                          + locacaoComNomes(QStringLiteral("DP.DRP_LOCACAO"))
                          + QStringLiteral(" where (DP.DRP_TIPO = 'A' or (DP.DRP_TIPO = 'L' and DP.drp_lancardimob = 'S')) "
                                           "and extract(year from RP.RP_DATAPGTO) = :PANO group by ")
                          + colunasDimob);
    // The three sums are aliases, so they are declared under those names and not as DRP_ columns.
    camposDinheiro(*cds_DIMOB, {"VALOR", "VALORPAGO", "COMISSAO"}, FormatoValor);

    cds_configuracoes_cobranca = criar(QStringLiteral("cds_configuracoes_cobranca"), QStringLiteral("CONFIGURACOES_COBRANCA"),
                                       SqlContasCobranca());
    // Calculated from the row by BancoAgenciaConta and not part of the SQL; without that handler
    // the column would stay empty.
    cds_configuracoes_cobranca->addField(QStringLiteral("BANCO_AGENCIA_CONTA"), FieldType::String, 30, ds::FieldKind::Calculated);
    cds_configuracoes_cobranca->onCalcFields = BancoAgenciaConta;
    // Shows the subtypes of one property type, so it has to be opened again with a new PST_TIPO
    // when the type changes.
    cds_SubTipo = criar(QStringLiteral("cds_SubTipo"), QStringLiteral("SUBTIPO"),
                        QStringLiteral("select * from SUBTIPO where ST_TIPO = :PST_TIPO order by ST_DESCRICAO"));
    cds_TipoImoveis = criar(QStringLiteral("cds_TipoImoveis"), QStringLiteral("TIPOIMOVEL"), QStringLiteral("select * from TIPOIMOVEL order by TI_DESCRICAO"));
    cds_veiccaptacao = criar(QStringLiteral("cds_veiccaptacao"), QStringLiteral("VEICULO"), QStringLiteral("select * from VEICULO order by VI_CODIGO"));

    // Starts with no table and no SQL, so its user has to supply the query before opening it. That
    // query must return the columns that Cds_GeralCalcFields reads, such as IM_TIPO,
    // IM_QUANTQUARTOS, AC_NOME and the price columns.
    Cds_Geral = criar(QStringLiteral("Cds_Geral"), QString(), QString());
    camposDinheiro(*Cds_Geral, ValoresImovel, FormatoImovel);
    // The publication's marks: kept in the row while the result stays open.
    Cds_Geral->addField(QStringLiteral("MARCADO"), FieldType::String, 1, ds::FieldKind::Local);
    // Added by hand instead of through camposDinheiro, which would declare it as an ordinary
    // column and not as a calculated one.
    Cds_Geral->addField(QStringLiteral("ValorFinal"), FieldType::Currency, 0, ds::FieldKind::Calculated)
        .setDisplayFormat(QString::fromLatin1(FormatoImovel));
    Cds_Geral->addField(QStringLiteral("Fones"), FieldType::String, 50, ds::FieldKind::Calculated);
    // The length has to cover the longest text of TiposImovel; check it when a type is added
    // there.
    Cds_Geral->addField(QStringLiteral("TIPOIMOVEL"), FieldType::String, 90, ds::FieldKind::Calculated);
    // Two characters hold room counts up to 99.
    Cds_Geral->addField(QStringLiteral("DORMITORIOS"), FieldType::String, 2, ds::FieldKind::Calculated);
    // The remaining half of camposDinheiro for ValorFinal, whose field and format were set above.
    TDM::CamposDinheiro(*Cds_Geral, {QStringLiteral("ValorFinal")});
    Cds_Geral->onCalcFields = Cds_GeralCalcFields;
}

// The place where the module's lists are made, so that each gets the connection and, when it loads
// in packets, the same notice. It opens nothing; the caller keeps the returned pointer in a
// member.
Cadeia *TDMSearch::criar(const QString &nome, const QString &tabela, const QString &sql, int pacote)
{
    auto *c = new Cadeia(this, nome, tabela, sql);
    c->dst().setDatabase(SQLConnect());
    // -1 and 0 both mean no packets. Such a list gets no handlers, so a caller may set its own
    // without displacing anything.
    if (pacote > 0) {
        c->setPacketRecords(pacote);
        // The handlers are shared by all lists with packets and receive the dataset concerned, so
        // they hold no state of a single list.
        c->afterOpen = [this](DataSet &d) { cds_imoveissite1AfterOpen(d); };
        c->onBeforeGetRecords = [this](DataSet &d) { cds_imoveissite1BeforeGetRecords(d); };
    }
    return c;
}

// The lists' queries follow the main connection when it is opened again.
void TDMSearch::ligarAoBanco()
{
    const QSqlDatabase db = SQLConnect();
    // cdsLogin is not created by criar and is bound separately here, just as the constructor does.
    cdsLogin.setDatabase(db);
    LigarCadeias(*this, db);
}

// Runs after a list with packets has opened and leaves the decision to Aviso, which holds the row
// limit and the time.
void TDMSearch::cds_imoveissite1AfterOpen(DataSet &d)
{
    Aviso.aoAbrir(d, MostrarCarregando);
}

// Runs before a further packet is fetched, so the notice can also appear while the user scrolls on
// through a long list.
void TDMSearch::cds_imoveissite1BeforeGetRecords(DataSet &d)
{
    Aviso.antesDoPacote(d, MostrarCarregando);
}

// Fills the calculated columns of one row of the general list. The room count depends on both the
// type and the stored number, so the type is looked up first and used for both texts.
void TDMSearch::Cds_GeralCalcFields(DataSet &d)
{
    // Lets a caller switch the calculation off while it works through many rows; the calculated
    // columns are then left as they are.
    if (!d.autoCalcFields())
        return;
    Currency total;
    // Adds up the monthly cost, so the sale price is left out although it is in the same list: a
    // rent of 1200, condominium of 350 and IPTU of 80 give 1630.
    for (const char *campo : {"IM_VALORESPLOCACAO", "IM_VALORAPROXCONDOMINIO", "IM_VALORAPROXIPTU"})
        total += d.field(QString::fromLatin1(campo)).asCurrency();
    definir(d, "ValorFinal", QVariant::fromValue(total));

    definir(d, "Fones", FonesCliente(d));

    const QString tipo = texto(d, "IM_TIPO");
    const TipoImovel *t = tipoImovel(tipo);
    // An unknown type code leaves TIPOIMOVEL unset; the pointer is null then and is tested again
    // below.
    if (t)
        definir(d, "TIPOIMOVEL", QString::fromUtf8(t->texto));
    const QString quartos = texto(d, "IM_QUANTQUARTOS");
    // Built once at the first call, as this runs for each row. These are the table's types without
    // a room count, so a new type of that kind has to be entered in both places.
    static const QStringList semQuartos = {QStringLiteral("OU"), QStringLiteral("RR"), QStringLiteral("TR"),
                                           QStringLiteral("GL"), QStringLiteral("SL"), QStringLiteral("LJ")};
    // A stored "0" and the types without rooms both give an empty text at first. For an "AP" with
    // "3" the result is "3", and for an "LJ" with "2" it is empty.
    QString dormitorios = quartos != QStringLiteral("0") && !semQuartos.contains(tipo) ? quartos : QString();
    // Puts the zero back for the types whose text announces a count: an "AP" with "0" or with
    // nothing stored shows "0". An unknown type with "0" stays blank, while one with "2" keeps its
    // "2".
    if (dormitorios.isEmpty() && t && t->dormitorios)
        dormitorios = QStringLiteral("0");
    definir(d, "DORMITORIOS", dormitorios);

    // Gives a property without an agency a readable name, so grouping or printing by agency has a
    // text to show. It writes to the query's own AC_NOME column and not to a calculated one.
    if (texto(d, "AC_NOME").isEmpty())
        definir(d, "AC_NOME", QStringLiteral("SEM AGÊNCIA"));
}

void TDMSearch::cds_reservasCalcFields(DataSet &d)
{
    // "RE" is the column prefix of the reservations, which lets the same routine serve visits with
    // "VS".
    PalavrasReservaVisita(d, "RE", StatusReserva);
}

void TDMSearch::cds_visitasCalcFields(DataSet &d)
{
    // Differs from the prospect's handler below just in the word table.
    PalavrasReservaVisita(d, "VS", StatusVisita);
}

// A prospect's visits say "LIQUIDADA" where the property's say "LIQUIDADAÇÃO".
void TDMSearch::cds_interessadoVisitasCalcFields(DataSet &d)
{
    PalavrasReservaVisita(d, "VS", StatusReserva);
}

void TDMSearch::cds_clientesdocsAfterPost(DataSet &d)
{
    // The cast is unchecked: it holds because this handler is attached to lists of type Cadeia.
    // Attaching it to another kind of dataset would be undefined behaviour.
    DM.AplicarAlteracoes(static_cast<Cadeia &>(d));
}

// The city follows the district just typed, read from the district (the
// row's own BA_CIDADE is still the former district's).
void TDMSearch::cds_imoveisIM_BAIRROSetText(ds::Field &campo, const QString &digitado)
{
    // The field is dereferenced without a test, so it must belong to a dataset, as the IM_BAIRRO
    // field of cds_imoveis does.
    DataSet &d = *campo.dataSet();
    // Comes first because the city is looked up from the district that this step settles; the
    // other way round it would still be that of the previous district.
    DM.ValidarCodigoDigitado(d, QStringLiteral("bairros"), QStringLiteral("IM_BAIRRO"), QStringLiteral("BA_CODIGO"),
                             QStringLiteral("BA_NOME"), {}, digitado, QStringLiteral("BAIRROS"));
    // The city is written into the row, which requires it to be in edit or insert state. In other
    // states, for instance when the check has not left the row in editing, the city columns stay
    // untouched.
    if (d.state() == ds::DataSetState::Edit || d.state() == ds::DataSetState::Insert)
        DM.CidadeDoBairro(d, "IM_BAIRRO", {"BA_CIDADE", "CI_CODIGO"});
}

/*
 * Builds the filter of a property report from fixed tables that hold, for each criterion, its
 * caption, its SQL fragment and the words that describe it. Montar walks the criteria in a set
 * order and feeds them to one MontagemFiltro, which gathers condition and description together.
 * The first typed code or date that it refuses ends the walk, and its result is returned at once.
 * NomeDoCodigo works apart from that: it uses the same related-record table to look up the name
 * that belongs to a typed code.
 */
#include "properties/reports/CriteriosImoveis.h"

#include "platform/data/SqlQuery.h"

namespace {

using C = CriteriosImoveis;

// The rows are found by position, so they must stand in the order of the Relacionado enum.
// Swapping two rows would still compile but would send one record's code to another's column. The
// table is built on the first call and shared from then on, which is why callers can hold
// references to its rows.
const std::array<C::DefRelacionado, C::QtdeRelacionados> &Relacionados()
{
    static const std::array<C::DefRelacionado, C::QtdeRelacionados> tabela = {{
        {QStringLiteral("Proprietário"), QStringLiteral("PROPRIETÁRIOS - Consulta"), QStringLiteral("cds_propietarios"),
         QStringLiteral("CLIENTES"), QStringLiteral("CL_CODIGO"), QStringLiteral("CL_NOME"), QStringLiteral("CL_PROPIETARIO = 'S'"),
         QStringLiteral("CL_CODIGO = %1"), QStringLiteral("Proprietário igual a ")},
        {QStringLiteral("Agência"), QStringLiteral("AGÊNCIAS - Consulta"), QStringLiteral("cds_procura_agencias"),
         QStringLiteral("AGENCIA"), QStringLiteral("AC_CODIGO"), QStringLiteral("AC_NOME"), {}, QStringLiteral("IM_AGENCIA = %1"),
         QStringLiteral("Agência igual a ")},
        {QStringLiteral("Administradora"), QStringLiteral("ADMINISTRADORAS - Consulta"), QStringLiteral("cds_procura_administradoras"),
         QStringLiteral("ADMINISTRADORAS"), QStringLiteral("AD_CODIGO"), QStringLiteral("AD_NOME"), {}, QStringLiteral("AD_CODIGO = %1"),
         QStringLiteral("Administradora igual a ")},
        // The property's own groups; a property of several groups is listed
        // once, whichever group its list row shows.
        {QStringLiteral("Grupo"), QStringLiteral("GRUPOS DE IMÓVEIS - Consulta"), QStringLiteral("cds_procura_grupimo"),
         QStringLiteral("GRUPIMO"), QStringLiteral("GI_CODIGO"), QStringLiteral("GI_DESCRICAO"), {},
         QStringLiteral("exists (select 1 from IMOVEISGRUPOS IGF where IGF.IG_IMOVEL = IM.IM_CODIGO and IGF.IG_GRUPO = %1)"),
         QStringLiteral("Grupo igual a ")},
        {QStringLiteral("Condomínio"), QStringLiteral("CONDOMÍNIOS - Consulta"), QStringLiteral("cds_procura_condominios"),
         QStringLiteral("CONDOMINIOS"), QStringLiteral("CD_CODIGO"), QStringLiteral("CD_NOME"), {}, QStringLiteral("CD_CODIGO = %1"),
         QStringLiteral("Condomínio igual a ")},
        {QStringLiteral("Bairro"), QStringLiteral("BAIRROS - Consulta"), QStringLiteral("cds_procura_bairros"),
         QStringLiteral("BAIRROS"), QStringLiteral("BA_CODIGO"), QStringLiteral("BA_NOME"), {}, QStringLiteral("IM_BAIRRO = %1"),
         QStringLiteral("Bairro igual a ")},
        {QStringLiteral("Cidade"), QStringLiteral("CIDADES - Consulta"), QStringLiteral("cds_procura_cidades"),
         QStringLiteral("CIDADES"), QStringLiteral("CI_CODIGO"), QStringLiteral("CI_NOME"), {}, QStringLiteral("CI_CODIGO = %1"),
         QStringLiteral("Cidade igual a ")},
        {QStringLiteral("Agenciador"), QStringLiteral("CORRETORES - Consulta"), QStringLiteral("cds_procura_corretor"),
         QStringLiteral("CORRETOR"), QStringLiteral("CO_CODIGO"), QStringLiteral("CO_NOME"), {}, QStringLiteral("IM_Agenciador = %1"),
         QStringLiteral("Agenciador igual a ")},
        {QStringLiteral("Empreendimento"), QStringLiteral("EMPREENDIMENTOS - Consulta"), QStringLiteral("cds_procura_empreendimentos"),
         QStringLiteral("EMPREEND"), QStringLiteral("EM_CODIGO"), QStringLiteral("EM_NOME"), {}, QStringLiteral("IM_EMPREENDIMENTO = %1"),
         QStringLiteral("Empreendimento igual a ")},
        {QStringLiteral("Subtipo"), QStringLiteral("SUBTIPO DE IMÓVEIS - Consulta"), QStringLiteral("cds_procura_subtipo"),
         QStringLiteral("SUBTIPO"), QStringLiteral("ST_CODIGO"), QStringLiteral("ST_DESCRICAO"), QStringLiteral("ST_TIPO = :TIPO"),
         QStringLiteral("IM_SUBTIPO = %1"), QStringLiteral("Subtipo igual a ")},
    }};
    return tabela;
}

// The order the related rows join the condition in.
constexpr C::Relacionado OrdemRelacionados[] = {C::Agencia,     C::Proprietario,   C::Bairro,     C::Cidade, C::Administradora,
                                                C::Condominio, C::Empreendimento, C::Agenciador, C::Grupo,  C::Subtipo};

const std::array<C::DefEscolha, C::QtdeEscolhas> &Escolhas()
{
    static const std::array<C::DefEscolha, C::QtdeEscolhas> tabela = {{
        {QStringLiteral("Tipo"),
         {QStringLiteral("Apartamento"), QStringLiteral("Casa Residencial"), QStringLiteral("Casa Comercial"), QStringLiteral("Loja Terrea"),
          QStringLiteral("Sala"), QStringLiteral("Galpão"), QStringLiteral("Terreno"), QStringLiteral("Rural"), QStringLiteral("Outros"),
          QStringLiteral("Todos")},
         {QStringLiteral("AP"), QStringLiteral("CR"), QStringLiteral("CC"), QStringLiteral("LJ"), QStringLiteral("SL"), QStringLiteral("GL"),
          QStringLiteral("TR"), QStringLiteral("RR"), QStringLiteral("OU")},
         QStringLiteral("IM_TIPO = '"), QStringLiteral("Tipo igual a ")},
        {QStringLiteral("Situação"),
         {QStringLiteral("&Disponível"), QStringLiteral("&Locado"), QStringLiteral("&Reservado"), QStringLiteral("&Não Ofertar"),
          QStringLiteral("&Vendido"), QStringLiteral("&Todos")},
         {QStringLiteral("D"), QStringLiteral("L"), QStringLiteral("R"), QStringLiteral("I"), QStringLiteral("V")},
         QStringLiteral("IM_STATUS = '"), QStringLiteral("Status igual a ")},
        {QStringLiteral("Estado Extra-Imobiliária"),
         {QStringLiteral("&Disponível"), QStringLiteral("&Ocupado"), QStringLiteral("&Locado"), QStringLiteral("&Reservado"),
          QStringLiteral("&Vendido"), QStringLiteral("&Todos")},
         {QStringLiteral("D"), QStringLiteral("O"), QStringLiteral("L"), QStringLiteral("R"), QStringLiteral("V")},
         QStringLiteral("IM_ESTADO = '"), {}},
        {QStringLiteral("Situação Site"),
         {QStringLiteral("&Novo"), QStringLiteral("&Publicado"), QStringLiteral("Para &Excluir"), QStringLiteral("Para A&lterar"),
          QStringLiteral("Para &Incluir"), QStringLiteral("&Todos")},
         {QStringLiteral("N"), QStringLiteral("P"), QStringLiteral("E"), QStringLiteral("A"), QStringLiteral("I")},
         QStringLiteral("IM_SITESITUACAO = '"), QStringLiteral("Situação Site igual a ")},
    }};
    return tabela;
}

// Builds both boxes of a yes/no pair from one column. "IM_NOVO" gives "IM_NOVO = 'S'" described as
// "Novo", and "IM_NOVO = 'N'" described as "Usado". The captions are read as UTF-8 because they
// hold accents; the column names are plain ASCII.
C::DefPar Par(const char *rotulo, const char *coluna, const char *sim, const char *nao)
{
    const QString c = QString::fromLatin1(coluna);
    return {QString::fromUtf8(rotulo),
            {QStringLiteral("Sim"), c + QStringLiteral(" = 'S'"), QString::fromUtf8(sim)},
            {QStringLiteral("Não"), c + QStringLiteral(" = 'N'"), QString::fromUtf8(nao)}};
}

// Rows follow the Par enum, because both this table and the pares flags are indexed by it. The
// order in which the pairs enter the condition is set separately, by the two lists below.
const std::array<C::DefPar, C::QtdePares> &Pares()
{
    static const std::array<C::DefPar, C::QtdePares> tabela = {{
        Par("Imóvel Novo", "IM_NOVO", "Novo", "Usado"),
        Par("Exclusividade", "IM_EXCLUSIVIDADE", "Com Exclusividade", "Sem Exclusividade"),
        Par("Placa Vende", "IM_PLACA_VENDE", "Com Placa Vende", "Sem Placa Vende"),
        Par("Placa Aluga", "IM_PLACA_Aluga", "Com Placa Aluga", "Sem Placa Aluga"),
        Par("Aceita Financiam", "IM_ACEITAFINANCIAMENTO", "Aceita Financiamento", "Não Aceita Financiamento"),
        Par("Aceita Permuta", "IM_ACEITAPermuta", "Aceita Permuta", "Não Aceita Permuta"),
        Par("Publicação Site", "IM_SITENORMAL", "Para Publicar no Site", "Para Não Publicar no Site"),
        Par("Publicação Impressa", "IM_PUBLICACAOIMPRESSA", "Para Publicar Impressa", "Para Não Publicar Impressa"),
    }};
    return tabela;
}

// The pairs after the purpose: the "Publicação" tab's, then the last two of
// the first tab.
constexpr C::Par ParesAntes[] = {C::Novo, C::Exclusividade, C::PlacaVende, C::PlacaAluga};
// Between them the two lists name all eight pairs. A pair added to the enum must also go into one
// of them, or its boxes would have no effect on the filter.
constexpr C::Par ParesDepois[] = {C::PublicacaoSite, C::PublicacaoImpressa, C::AceitaFinanciamento, C::AceitaPermuta};

} // namespace

// The at() calls in these accessors check the index, so passing a Qtde value, which only counts
// the entries, throws instead of reading past the table.
const C::DefRelacionado &CriteriosImoveis::relacionado(Relacionado r)
{
    return Relacionados().at(r);
}

const C::DefEscolha &CriteriosImoveis::escolha(Escolha e)
{
    return Escolhas().at(e);
}

const C::DefPar &CriteriosImoveis::par(Par p)
{
    return Pares().at(p);
}

// Rows follow the Data enum, which Montar uses to match each range with the dates typed for it.
const MontagemFiltro::Faixa &CriteriosImoveis::data(Data d)
{
    static const std::array<MontagemFiltro::Faixa, QtdeDatas> tabela = {{
        {QStringLiteral("Cadastro Imóvel"), QStringLiteral("IM_DATACADASTRO"), QStringLiteral("Data Cadastro")},
        {QStringLiteral("Atualização"), QStringLiteral("IM_DATAATUALIZACAO"), QStringLiteral("Data Atualização")},
    }};
    return tabela.at(d);
}

// The order here is that of the finalidade flags: residential, commercial, leisure. Montar passes
// both lists side by side, so a box added here needs its flag at the same position.
const QList<MontagemFiltro::Caixa> &CriteriosImoveis::finalidades()
{
    static const QList<MontagemFiltro::Caixa> caixas = {
        {QStringLiteral("Residencial"), QStringLiteral("IM_FINALIDADE = 'R'"), QStringLiteral("Finalidade Residencial")},
        {QStringLiteral("Comercial"), QStringLiteral("IM_FINALIDADE = 'C'"), QStringLiteral("Finalidade Comercial")},
        {QStringLiteral("Lazer"), QStringLiteral("IM_FINALIDADE = 'L'"), QStringLiteral("Finalidade Lazer")},
    };
    return caixas;
}

// The flags are plain bools in an array without an initializer, so they must be set here before
// anything reads them. Every pair starts with both boxes ticked, like the offer and purpose flags.
CriteriosImoveis::CriteriosImoveis()
{
    for (auto &p : pares)
        p = {true, true};
}

// Joins the criteria without changing the object, so it can be called again after any edit. Each
// call starts with a fresh MontagemFiltro, and nothing carries over from an earlier refusal.
ResultadoFiltro CriteriosImoveis::Montar() const
{
    static const MontagemFiltro::Faixa Codigos{QStringLiteral("Imóveis"), QStringLiteral("IM_CODIGO"), QStringLiteral("Código Imóvel")};
    MontagemFiltro m;
    const auto letra = [&](Escolha e) {
        // Only a letter of the group's own list reaches the condition.
        const DefEscolha &def = escolha(e);
        if (def.letras.contains(letras.at(e)))
            m.juntar(def.condicao + letras.at(e) + u'\'', def.descricao.isEmpty() ? QString() : def.descricao + letras.at(e));
    };
    // Generic because it takes either of the two pair lists. The boxes and their flags are both
    // passed with "Sim" first, and that order must stay the same on both sides.
    const auto pares4 = [&](const auto &ordem) {
        for (const Par p : ordem)
            m.grupo({par(p).sim, par(p).nao}, {pares.at(p)[0], pares.at(p)[1]});
    };

    // A false return means the typed range was refused. Leaving here hands back that refusal
    // before later criteria are added, and the other checks below do the same.
    if (!m.faixa(Codigos, codigos.de, codigos.ate, MontagemFiltro::Valor::Codigo,
                 {QStringLiteral(" AND "), QStringLiteral("("), QStringLiteral(")"), {}}))
        return m.resultado();
    letra(Tipo);
    letra(Situacao);
    letra(EstadoExtra);
    // Two ticked boxes leave the offer open and add nothing. One ticked box asks for that offer
    // alone, whatever the other column holds. With none ticked, only properties offered neither
    // for sale nor for rent remain.
    if (ofertaVenda != ofertaLocacao)
        m.juntar(ofertaVenda ? QStringLiteral("IM_OFERTA_VENDA = 'S'") : QStringLiteral("IM_OFERTA_LOCACAO = 'S'"),
                 ofertaVenda ? QStringLiteral("Oferta para Venda") : QStringLiteral("Oferta para Locação"));
    else if (!ofertaVenda)
        m.juntar(QStringLiteral("IM_OFERTA_LOCACAO = 'N' AND IM_OFERTA_VENDA = 'N'"), QStringLiteral("Não está para Oferta"));
    // The walk follows OrdemRelacionados rather than the enum, which keeps screen order. A record
    // missing from that list would be shown but not filtered.
    for (const Relacionado r : OrdemRelacionados) {
        // The subtype counts only beside the type it belongs to.
        if (r == Subtipo && letras.at(Tipo).isEmpty())
            continue;
        const DefRelacionado &def = relacionado(r);
        if (!m.codigo(def.rotulo, def.condicao, def.descricao, relacionados.at(r)))
            return m.resultado();
    }
    // The counter is an int because a plain enum cannot be incremented, hence the cast back to
    // Data.
    for (int d = 0; d < QtdeDatas; ++d)
        if (!m.faixa(data(Data(d)), datas.at(d).de, datas.at(d).ate, MontagemFiltro::Valor::Data))
            return m.resultado();
    pares4(ParesAntes);
    m.grupo(finalidades(), finalidade);
    pares4(ParesDepois);
    letra(SituacaoSite);
    return m.resultado();
}

// Serves only to show a name beside a code. Montar does not call it, so a code that matches no
// record can still be part of the filter.
QString CriteriosImoveis::NomeDoCodigo(const QSqlDatabase &db, Relacionado r, const QString &codigo, const QString &tipo)
{
    QString valor;
    // The check comes first so that text which is not a number returns empty without running a
    // query. It also fills valor, which is what gets bound, not the text as typed.
    if (!MontagemFiltro::Inteiro(codigo, 9, valor))
        return {};
    const DefRelacionado &def = relacionado(r);
    SqlQuery q(db);
    // Table and column names cannot be bound, so they are put into the text from the fixed table;
    // the typed values go in as parameters. For Proprietario this gives "SELECT CL_NOME from
    // CLIENTES where CL_PROPIETARIO = 'S' AND CL_CODIGO = :CODIGO".
    q.setSql(QStringLiteral("SELECT %1 from %2 where %3%4 = :CODIGO")
                 .arg(def.campoNome, def.tabela, def.papel.isEmpty() ? QString() : def.papel + QStringLiteral(" AND "), def.campoCodigo));
    q.setParam(QStringLiteral("CODIGO"), valor.toLongLong());
    // Only the Subtipo row has :TIPO in its extra condition, so the parameter exists in that query
    // alone.
    if (r == Subtipo)
        q.setParam(QStringLiteral("TIPO"), tipo);
    q.open();
    // The end test must come before the value is read, since a code without a record leaves no row
    // to read from.
    return q.eof() ? QString() : q.value(0).toString();
}

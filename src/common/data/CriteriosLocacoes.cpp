/*
 * Turns the entries of a contract search into SQL conditions and a matching description. Static
 * tables hold the label, SQL piece and wording of the criteria, found by position through the
 * enumerators. Montar walks the fixed sequence in Ordem, pairs each definition with the user's
 * entry at the same index and hands both to a MontagemFiltro, which gathers the result. The walk
 * ends early when a code or range step reports failure. NomeDoCodigo uses the register table on
 * its own, to find the name that belongs to a typed code.
 */
#include "common/data/CriteriosLocacoes.h"

#include "platform/data/SqlQuery.h"

namespace {

using C = CriteriosLocacoes;

const std::array<C::DefCadastro, C::QtdeCadastros> &Cadastros()
{
    // A row's position is its identity: it must equal the Cadastro enumerator, or a code would be
    // filtered by another criterion's condition. A missing row still compiles and leaves empty
    // texts at the end. Tenants, owners and guarantors share CLIENTES, so the last field narrows
    // the lookup to one role; it is empty for the other registers.
    static const std::array<C::DefCadastro, C::QtdeCadastros> tabela = {{
        {QStringLiteral("Agência"), QStringLiteral("IM_AGENCIA = %1"), QStringLiteral("Agência igual a "),
         QStringLiteral("AGÊNCIAS - Consulta"), QStringLiteral("cds_procura_agencias"), QStringLiteral("AGENCIA"),
         QStringLiteral("AC_CODIGO"), QStringLiteral("AC_NOME"), {}},
        {QStringLiteral("Imóvel"), QStringLiteral("LO_IMOVEL = %1"), QStringLiteral("Imóvel igual a "),
         QStringLiteral("IMÓVEIS - Consulta"), QStringLiteral("cds_imoveis"), QStringLiteral("IMOVEIS"),
         QStringLiteral("IM_CODIGO"), QStringLiteral("IM_ENDERECO"), {}},
        {QStringLiteral("Locatário"), QStringLiteral("LO_LOCATARIO = %1"), QStringLiteral("Locatário igual a "),
         QStringLiteral("LOCATÁRIOS - Consulta"), QStringLiteral("cds_locatarios"), QStringLiteral("CLIENTES"),
         QStringLiteral("CL_CODIGO"), QStringLiteral("CL_NOME"), QStringLiteral("CL_LOCATARIO = 'S'")},
        // The owner of the property or one of its participants.
        {QStringLiteral("Proprietário"),
         QStringLiteral(" ((CL2.CL_CODIGO = %1) OR ((IP.IP_CLIENTE = %1) and NOT (LO.lo_codigo IS NULL)))"),
         QStringLiteral("Proprietário ou Participante igual a "), QStringLiteral("PROPRIETÁRIOS - Consulta"),
         QStringLiteral("cds_propietarios"), QStringLiteral("CLIENTES"), QStringLiteral("CL_CODIGO"),
         QStringLiteral("CL_NOME"), QStringLiteral("CL_PROPIETARIO = 'S'")},
        {QStringLiteral("Fiador"), QStringLiteral("FL_FIADOR = %1"), QStringLiteral("Fiador igual a "),
         QStringLiteral("FIADORES - Consulta"), QStringLiteral("cds_fiadores"), QStringLiteral("CLIENTES"),
         QStringLiteral("CL_CODIGO"), QStringLiteral("CL_NOME"), QStringLiteral("CL_FIADOR = 'S'")},
        {QStringLiteral("Administradora"), QStringLiteral("AD_CODIGO = %1"), QStringLiteral("Administradora igual a "),
         QStringLiteral("ADMINISTRADORAS - Consulta"), QStringLiteral("cds_procura_administradoras"),
         QStringLiteral("ADMINISTRADORAS"), QStringLiteral("AD_CODIGO"), QStringLiteral("AD_NOME"), {}},
        {QStringLiteral("Condomínio"), QStringLiteral("CD_CODIGO = %1"), QStringLiteral("Condomínio igual a "),
         QStringLiteral("CONDOMÍNIOS - Consulta"), QStringLiteral("cds_procura_condominios"),
         QStringLiteral("CONDOMINIOS"), QStringLiteral("CD_CODIGO"), QStringLiteral("CD_NOME"), {}},
        {QStringLiteral("Índice"), QStringLiteral("LO_INDICE = %1"), QStringLiteral("Índice igual a "),
         QStringLiteral("ÍNDICES - Consulta"), QStringLiteral("cds_procuraindice"), QStringLiteral("INDICES"),
         QStringLiteral("ID_CODIGO"), QStringLiteral("ID_INDICE"), {}},
        // Membership in the contract's groups, not the contract's own LO_GRUPO.
        {QStringLiteral("Grupo"), QStringLiteral("LG_GRUPO = %1"), QStringLiteral("Grupo igual a "),
         QStringLiteral("GRUPOS DE LOCAÇÕES - Consulta"), QStringLiteral("cds_gruposlocacoes"),
         QStringLiteral("GRUPLOC"), QStringLiteral("GO_CODIGO"), QStringLiteral("GO_DESCRICAO"), {}},
    }};
    return tabela;
}

const std::array<C::DefFaixa, C::QtdeDatas> &Datas()
{
    // Indexed by the Data enumerators, so new rows must follow their order. The position here does
    // not decide when a date is joined: Ordem puts the two insurance dates after the groups.
    static const std::array<C::DefFaixa, C::QtdeDatas> tabela = {{
        {QStringLiteral("Cadastro Locação"), QStringLiteral("LO_DATALOCACAO"), QStringLiteral("Data Cadastro")},
        {QStringLiteral("Início Locação"), QStringLiteral("LO_DATAINICIOLOCACAO"), QStringLiteral("Data Início")},
        {QStringLiteral("Fim Locação"), QStringLiteral("LO_DATAFIMLOCACAO"), QStringLiteral("Data Fim")},
        {QStringLiteral("Início Contrato"), QStringLiteral("LO_DATAINICIOCONTR"), QStringLiteral("Data Inicio Contrato")},
        {QStringLiteral("Fim Contrato"), QStringLiteral("LO_DATAFIMCONTR"), QStringLiteral("Data Fim Contrato")},
        {QStringLiteral("Último Reajuste"), QStringLiteral("LO_ULTIMOREAJUSTE"), QStringLiteral("Data Último Reajuste")},
        {QStringLiteral("Vencimento Seguro Fiança"), QStringLiteral("LO_SEGUROFIANCAVENCIMENTO"),
         QStringLiteral("Vencimento Seguro Fiança")},
        {QStringLiteral("Vencimento Seguro Incêndio"), QStringLiteral("LO_SEGUROINCENDIOVENCIMENTO"),
         QStringLiteral("Vencimento Seguro Incêndio")},
    }};
    return tabela;
}

const std::array<C::DefFaixa, C::QtdeDias> &Dias()
{
    // Same shape as the dates, indexed by Dia, but Montar passes these entries as Valor::Dia, so
    // they do not belong in the table above.
    static const std::array<C::DefFaixa, C::QtdeDias> tabela = {{
        {QStringLiteral("Dia Base"), QStringLiteral("LO_DIABASE"), QStringLiteral("Dia Base")},
        {QStringLiteral("Dia Pgto Locatário"), QStringLiteral("LO_DIAPGTOLOC"), QStringLiteral("Dia Pgto Locatário")},
        {QStringLiteral("Dia Pgto Proprietário"), QStringLiteral("LO_DIAPGTOPROP"), QStringLiteral("Dia Pgto Proprietário")},
    }};
    return tabela;
}

// The owner is paid per contract (LO_PAGAMENTOCLILOC 'L', the contract's
// LO_TIPOPGTO) or per client ('C', the owner's CL_TIPOPGTO).
C::DefCaixa PagamentoProprietario(const QString &rotulo, QChar forma)
{
    // One call to arg fills both %1 markers, since QString replaces every occurrence of the
    // lowest-numbered one: 'B' is tested against the contract's column and against the owner's.
    // The outer parentheses hold the OR together when other conditions are joined by AND. The
    // query that receives this text must know the owner's row as CL2.
    return {rotulo,
            QStringLiteral("((LO_PAGAMENTOCLILOC = 'L' AND LO_TIPOPGTO = '%1') OR (LO_PAGAMENTOCLILOC = 'C' AND CL2.CL_TIPOPGTO = '%1'))")
                .arg(forma),
            QStringLiteral("Pgto Proprietário ") + rotulo};
}

const std::array<C::DefGrupo, C::QtdeGrupos> &Grupos()
{
    // Indexed by GrupoCaixas. The number of boxes in a row also sets the length of that group's
    // list of states in the constructor, so a box added here gets its state without a change
    // there. In SQL a null column satisfies none of these equality tests, so such a contract
    // matches no box of that group.
    static const std::array<C::DefGrupo, C::QtdeGrupos> tabela = {{
        {QStringLiteral("Garantia"),
         {{QStringLiteral("Sim"), QStringLiteral("LO_GARANTIA = 'S'"), QStringLiteral("Com Garantia")},
          {QStringLiteral("Não"), QStringLiteral("LO_GARANTIA = 'N'"), QStringLiteral("Sem Garantia")}}},
        {QStringLiteral("Cobrança Locatário"),
         {{QStringLiteral("Carteira"), QStringLiteral("LO_TIPOCOBRANCA = 'C'"), QStringLiteral("Cobrança Carteira")},
          {QStringLiteral("Bancária"), QStringLiteral("LO_TIPOCOBRANCA = 'B'"), QStringLiteral("Cobrança Bancária")},
          {QStringLiteral("Jurídica"), QStringLiteral("LO_TIPOCOBRANCA = 'J'"), QStringLiteral("Cobrança Jurídica")}}},
        {QStringLiteral("Cobrança Aluguel"),
         {{QStringLiteral("Normal"), QStringLiteral("LO_COBRAALUGUELANTECIPADO = 'N'"), QStringLiteral("Sem Aluguel Antecipado")},
          {QStringLiteral("Antecipado"), QStringLiteral("LO_COBRAALUGUELANTECIPADO = 'S'"), QStringLiteral("Com Aluguel Antecipado")}}},
        {QStringLiteral("Execussão Judicial"),
         {{QStringLiteral("Com Processo"), QStringLiteral("LO_PROCESSOEXECUSSAO = 'S'"),
           QStringLiteral("Com Processo de Execussão Judicial")},
          {QStringLiteral("Sem Processo"), QStringLiteral("LO_PROCESSOEXECUSSAO = 'N'"),
           QStringLiteral("Sem Processo de Execussão Judicial")}}},
        {QStringLiteral("Sinistro"),
         {{QStringLiteral("Com Processo"), QStringLiteral("LO_PROCESSOSINISTRO = 'S'"), QStringLiteral("Com Processo de Sinistro")},
          {QStringLiteral("Sem Processo"), QStringLiteral("LO_PROCESSOSINISTRO = 'N'"), QStringLiteral("Sem Processo de Sinistro")}}},
        {QStringLiteral("Especial"),
         {{QStringLiteral("Sim"), QStringLiteral("LO_ATIVA = 'S'"), QStringLiteral("Especial")},
          {QStringLiteral("Não"), QStringLiteral("LO_ATIVA = 'N'"), QStringLiteral("Não Especial")}}},
        {QStringLiteral("Proprietário Recebe"),
         {PagamentoProprietario(QStringLiteral("Carteira"), u'C'), PagamentoProprietario(QStringLiteral("Bancária"), u'B'),
          PagamentoProprietario(QStringLiteral("Jurídica"), u'J')}},
    }};
    return tabela;
}

// The order in which the criteria join the texts (not the screen's).
enum class Tipo { Codigos, Cadastro, Data, Dia, Grupo, Situacao };
// One step of Montar: tipo picks the branch and item is the enumerator within that branch's table.
// Codigos and Situacao have no table, so their item is 0 and is not read.
struct Passo
{
    Tipo tipo;
    int item;
};

// Montar applies only what is listed here, so a new criterion needs a line in this array besides
// its table row; without it the user's entry would have no effect. The sequence is independent of
// the tables: ProprietarioRecebe is the last row of Grupos but the second group joined.
constexpr Passo Ordem[] = {
    {Tipo::Codigos, 0},
    {Tipo::Cadastro, C::Agencia},
    {Tipo::Cadastro, C::Imovel},
    {Tipo::Cadastro, C::Locatario},
    {Tipo::Cadastro, C::Proprietario},
    {Tipo::Cadastro, C::Fiador},
    {Tipo::Cadastro, C::Administradora},
    {Tipo::Cadastro, C::Condominio},
    {Tipo::Cadastro, C::Indice},
    {Tipo::Cadastro, C::Grupo},
    {Tipo::Data, C::CadastroLocacao},
    {Tipo::Data, C::InicioLocacao},
    {Tipo::Data, C::FimLocacao},
    {Tipo::Data, C::InicioContrato},
    {Tipo::Data, C::FimContrato},
    {Tipo::Data, C::UltimoReajuste},
    {Tipo::Dia, C::DiaBase},
    {Tipo::Dia, C::DiaPgtoLocatario},
    {Tipo::Dia, C::DiaPgtoProprietario},
    {Tipo::Grupo, C::Garantia},
    {Tipo::Grupo, C::ProprietarioRecebe},
    {Tipo::Grupo, C::CobrancaLocatario},
    {Tipo::Grupo, C::CobrancaAluguel},
    {Tipo::Grupo, C::ExecucaoJudicial},
    {Tipo::Grupo, C::Sinistro},
    {Tipo::Data, C::VencimentoSeguroFianca},
    {Tipo::Data, C::VencimentoSeguroIncendio},
    {Tipo::Grupo, C::Especial},
    {Tipo::Situacao, 0},
};

using Valor = MontagemFiltro::Valor;
using Moldura = MontagemFiltro::Moldura;

} // namespace

const CriteriosLocacoes::DefCadastro &CriteriosLocacoes::cadastro(Cadastro c)
{
    // An index outside the table throws std::out_of_range instead of reading past the end. The
    // reference returned here, as in the three lookups below, points into a static table and stays
    // valid after the call.
    return Cadastros().at(c);
}

const CriteriosLocacoes::DefFaixa &CriteriosLocacoes::data(Data d)
{
    return Datas().at(d);
}

const CriteriosLocacoes::DefFaixa &CriteriosLocacoes::dia(Dia d)
{
    return Dias().at(d);
}

const CriteriosLocacoes::DefGrupo &CriteriosLocacoes::grupo(GrupoCaixas g)
{
    return Grupos().at(g);
}

CriteriosLocacoes::CriteriosLocacoes()
{
    // Every box starts checked, with one state per box: two for Garantia, three for Cobrança
    // Locatário. State i belongs to box i, because Montar passes both lists side by side.
    for (int g = 0; g < QtdeGrupos; ++g)
        caixas[g] = QList<bool>(Grupos().at(g).caixas.size(), true);
}

CriteriosLocacoes::Resultado CriteriosLocacoes::Montar() const
{
    // The contract code is neither a date nor a day, so its range definition stands here and has
    // no enumerator.
    static const DefFaixa Locacoes{QStringLiteral("Locações"), QStringLiteral("LO_CODIGO"), QStringLiteral("Código Locação")};
    // "OU não preenchida" also keeps the contracts without an end date.
    static const Moldura FimOuVazio{QStringLiteral(" and "), QStringLiteral("(("), QStringLiteral(") OR LO_DATAFIMLOCACAO is null)"),
                                    QStringLiteral(" ou não preenchida")};
    MontagemFiltro m;
    for (const Passo &p : Ordem) {
        // Starts true at each step, so Grupo and Situacao, which report nothing, let the walk go
        // on.
        bool ok = true;
        switch (p.tipo) {
        case Tipo::Codigos:
            ok = m.faixa(Locacoes, codigos.de, codigos.ate, Valor::Codigo, {QStringLiteral(" AND "), QStringLiteral("("), QStringLiteral(")"), {}});
            break;
        case Tipo::Cadastro: {
            // The item was stored as a plain int so that all the enums fit one array; it is cast
            // back for the definition and used as it is to find the user's entry.
            const DefCadastro &def = cadastro(Cadastro(p.item));
            ok = m.codigo(def.rotulo, def.condicao, def.descricao, cadastros.at(p.item));
            break;
        }
        case Tipo::Data:
            // Only the end date can change its frame. With fimOuNaoPreenchida the pieces give
            // ((range) OR LO_DATAFIMLOCACAO is null): the inner pair keeps the range whole beside
            // the OR, and the outer pair keeps the OR apart from the conditions joined before and
            // after it.
            ok = m.faixa(data(Data(p.item)), datas.at(p.item).de, datas.at(p.item).ate, Valor::Data,
                         p.item == FimLocacao && fimOuNaoPreenchida ? FimOuVazio : Moldura{});
            break;
        case Tipo::Dia:
            ok = m.faixa(dia(Dia(p.item)), dias.at(p.item).de, dias.at(p.item).ate, Valor::Dia);
            break;
        case Tipo::Grupo:
            m.grupo(grupo(GrupoCaixas(p.item)).caixas, caixas.at(p.item));
            break;
        case Tipo::Situacao:
            // Only the presence of an end date counts, so a contract whose end date lies in the
            // future is already ENCERRADA. Any other situacao adds neither condition nor
            // description. The LO prefix requires the receiving query to use that alias for the
            // contracts.
            if (situacao == Situacao::Normal)
                m.juntar(QStringLiteral("LO.LO_DATAFIMLOCACAO IS NULL"), QStringLiteral("Situação NORMAL"));
            else if (situacao == Situacao::Encerrada)
                m.juntar(QStringLiteral("NOT (LO.LO_DATAFIMLOCACAO IS NULL)"), QStringLiteral("Situação ENCERRADA"));
            break;
        }
        // The breaks inside the switch leave only the switch, so ok carries the failure out to the
        // loop. The first failure stops the walk, later criteria are not looked at, and the result
        // is whatever m holds by then.
        if (!ok)
            break;
    }
    return m.resultado();
}

QString CriteriosLocacoes::NomeDoCodigo(const QSqlDatabase &db, Cadastro c, const QString &codigo)
{
    QString valor;
    // A code that Inteiro refuses gives an empty name without a query; otherwise the number bound
    // below comes from valor, which Inteiro filled, and not from the raw text.
    if (!MontagemFiltro::Inteiro(codigo, 9, valor))
        return {};
    const DefCadastro &def = cadastro(c);
    SqlQuery q(db);
    // For Locatario this gives SELECT CL_NOME from CLIENTES where CL_LOCATARIO = 'S' AND CL_CODIGO
    // = :CODIGO, so a client who is not a tenant is not found. With no role the where goes
    // straight to the code. Names come from the static table; the typed code is bound.
    q.setSql(QStringLiteral("SELECT %1 from %2 where %3%4 = :CODIGO")
                 .arg(def.campoNome, def.tabela, def.papel.isEmpty() ? QString() : def.papel + QStringLiteral(" AND "), def.campoCodigo));
    q.setParam(QStringLiteral("CODIGO"), valor.toLongLong());
    q.open();
    // No matching row and a null name both come back as an empty string, just like a refused code,
    // so the caller cannot tell them apart.
    return q.eof() ? QString() : q.value(0).toString();
}

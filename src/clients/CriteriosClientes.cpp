/*
 * Turns the criteria of the client filter into an SQL condition and its description in words.
 * Montar collects role, ranges, group and collection kinds in one MontagemFiltro, and
 * CondicaoPorCliente can then wrap the condition for a list that reads clients alone. The captions
 * and conditions come from two tables indexed by the class's enums.
 */
#include "clients/CriteriosClientes.h"

#include "platform/data/SqlQuery.h"

namespace {

struct DefPapel
{
    QString rotulo;
    QString condicao;
    QString descricao;
};

const DefPapel Papeis[] = {
    {QStringLiteral("Locatário"), QStringLiteral("CL_LOCATARIO = 'S'"), QStringLiteral("Cliente Locatário")},
    {QStringLiteral("Fiador"), QStringLiteral("CL_FIADOR = 'S'"), QStringLiteral("Cliente Fiador")},
    {QStringLiteral("Proprietário"), QStringLiteral("CL_PROPIETARIO = 'S'"), QStringLiteral("Cliente Proprietário")},
    {QStringLiteral("Interessado"), QStringLiteral("CL_INTERESSADO = 'S'"), QStringLiteral("Cliente Interessado")},
    {QStringLiteral("Comprador"), QStringLiteral("CL_COMPRADOR = 'S'"), QStringLiteral("Cliente Comprador")},
    {QStringLiteral("Todos"), {}, {}},
};

// In the order of the Cobranca enum, which also orders the `cobrancas` flags passed beside this
// list.
const QList<MontagemFiltro::Caixa> &Cobrancas()
{
    static const QList<MontagemFiltro::Caixa> caixas = {
        {QStringLiteral("Carteira"), QStringLiteral("CL_TIPOPGTO = 'C'"), QStringLiteral("Tipo Cobrança Carteira")},
        {QStringLiteral("Bancária"), QStringLiteral("CL_TIPOPGTO = 'B'"), QStringLiteral("Tipo Cobrança Bancária")},
        {QStringLiteral("Jurídica"), QStringLiteral("CL_TIPOPGTO = 'J'"), QStringLiteral("Tipo Cobrança Jurídica")},
    };
    return caixas;
}

} // namespace

QString CriteriosClientes::RotuloPapel(Papel papel)
{
    return Papeis[papel].rotulo;
}

QString CriteriosClientes::RotuloCobranca(Cobranca cobranca)
{
    return Cobrancas().at(cobranca).rotulo;
}

ResultadoFiltro CriteriosClientes::Montar() const
{
    static const MontagemFiltro::Faixa Codigos{QStringLiteral("Clientes"), QStringLiteral("CL_CODIGO"), QStringLiteral("Código Cliente")};
    static const MontagemFiltro::Faixa Datas{QStringLiteral("Data Cadastro"), QStringLiteral("CL_DATACADASTRO"),
                                             QStringLiteral("Data Cadastro")};
    MontagemFiltro m;
    if (papel != Todos)
        m.juntar(Papeis[papel].condicao, Papeis[papel].descricao);
    // The && chain ends at the first criterion that returns false, and the later ones are then not
    // added; the collection kinds come only after both ranges and the group have passed.
    if (m.faixa(Codigos, codigoDe, codigoAte, MontagemFiltro::Valor::Codigo,
                {QStringLiteral(" AND "), QStringLiteral("("), QStringLiteral(")"), {}})
        && m.faixa(Datas, dataDe, dataAte, MontagemFiltro::Valor::Data)
        && m.codigo(QStringLiteral("Grupo"), QStringLiteral("CG_GRUPO = %1"), QStringLiteral("Grupo igual a "), grupo))
        m.grupo(Cobrancas(), cobrancas);
    return m.resultado();
}

QString CriteriosClientes::CondicaoPorCliente(const QString &condicao) const
{
    if (grupo.trimmed().isEmpty() || condicao.trimmed().isEmpty())
        return condicao;
    // With group 5, "CG_GRUPO = 5" ends up inside the subquery, where CG is visible; the CL_
    // columns in the same condition still resolve to the outer CL row.
    return QStringLiteral("exists (select 1 from CLIENTESGRUPOS CG where CG.CG_CLIENTE = CL.CL_CODIGO and (") + condicao
           + QStringLiteral("))");
}

QString CriteriosClientes::DescricaoGrupo(const QSqlDatabase &db, const QString &codigo)
{
    QString valor;
    if (!MontagemFiltro::Inteiro(codigo, 9, valor))
        return {};
    SqlQuery q(db);
    q.setSql(QStringLiteral("SELECT GC_DESCRICAO from GRUPCLI where GC_CODIGO = :GC_CODIGO"));
    q.setParam(QStringLiteral("GC_CODIGO"), valor.toLongLong());
    q.open();
    return q.eof() ? QString() : q.value(0).toString();
}

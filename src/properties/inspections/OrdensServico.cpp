/*
 * Answers the lookups of the service order screens: the running contract and its tenant, the
 * owners, a supplier or tenant typed by code, and the words and colours behind the stored letters.
 * The functions keep no state; each lookup runs its own query on the connection it is given and
 * reports "not found" as an empty optional or empty text. Client lookups share one helper, so name
 * and phone are chosen alike, and typed codes are checked as numbers before the database is asked.
 */
#include "properties/inspections/OrdensServico.h"

#include "common/data/ComandosSql.h"
#include "common/library/PalavrasCodigo.h"
#include "platform/data/SqlQuery.h"
#include "properties/RegrasImoveis.h"

#include <QPalette>

namespace ordens {

namespace {

constexpr PalavraCodigo Cobrancas[] = {{"L", "LOCATÁRIO"}, {"P", "PROPRIETÁRIO"}, {"C", "CONDOMÍNIO"}, {"I", "IMOBILIÁRIA"}};
constexpr PalavraCodigo FormasPagamento[] = {{"A", "À VISTA"}, {"D", "DEPÓSITO"}, {"B", "BOLETO"}, {"L", "LANÇAR EM CONTA"}};

// The whole trimmed text must be a number: " 12 " gives 12, while "12A" and empty text give
// nothing, and the callers then return without a query.
std::optional<qint64> Inteiro(const QString &texto)
{
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    return ok ? std::optional(n) : std::nullopt;
}

// The query must return both phone columns under these names. A home phone of blanks only counts
// as missing.
QString Fone(const SqlQuery &q)
{
    const QString res = q.value(QStringLiteral("CL_FONERES")).toString().trimmed();
    return res.isEmpty() ? q.value(QStringLiteral("CL_CELULAR")).toString().trimmed() : res;
}

// condicao is pasted into the SQL before the code test, so it must be empty or a fixed condition
// ending in "AND ", such as the tenant test in LocatarioDoCodigo. The code itself travels as a
// parameter.
std::optional<Pessoa> Cliente(const QSqlDatabase &db, const QString &condicao, const QVariant &codigo)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("SELECT CL_CODIGO, CL_NOME, CL_FONERES, CL_CELULAR FROM CLIENTES WHERE ") + condicao + QStringLiteral("CL_CODIGO = :PCODIGO"));
    q.setParam(QStringLiteral("PCODIGO"), codigo);
    q.open();
    if (q.eof())
        return std::nullopt;
    return Pessoa{q.value(0).toInt(), q.value(1).toString(), Fone(q)};
}

} // namespace

std::optional<LocacaoEmCurso> LocacaoDoImovel(const QSqlDatabase &db, int imovel)
{
    const std::optional<int> locacao = LocacaoAtiva(db, imovel);
    if (!locacao)
        return std::nullopt;
    const QVariant locatario =
        LerValorSql(db, QStringLiteral("SELECT LO_LOCATARIO FROM LOCACOES WHERE LO_CODIGO = :PLOCACAO"), {{QStringLiteral("PLOCACAO"), *locacao}});
    // A contract without a tenant, or with one whose client record is gone, is still returned,
    // with locatario empty; callers must test it apart from the contract.
    return LocacaoEmCurso{*locacao, locatario.isNull() ? std::nullopt : Cliente(db, {}, locatario)};
}

QList<Pessoa> Proprietarios(const QSqlDatabase &db, int imovel, const Pessoa &dono)
{
    // The given owner goes in unchecked, so the list is never empty and its first entry is the
    // owner. The outer join keeps a co-owner whose client record is missing, as code 0 with a
    // blank name.
    QList<Pessoa> r{dono};
    SqlQuery q(db);
    q.setSql(QStringLiteral("SELECT CL.CL_CODIGO, CL.CL_NOME, CL.CL_FONERES, CL.CL_CELULAR FROM IMOVELPARTICIPANTES IP "
                            "LEFT OUTER JOIN CLIENTES CL ON CL.CL_CODIGO = IP.IP_CLIENTE WHERE IP.IP_IMOVEL = :PIMOVEL"));
    q.setParam(QStringLiteral("PIMOVEL"), imovel);
    q.open();
    for (; !q.eof(); q.next())
        r << Pessoa{q.value(0).toInt(), q.value(1).toString(), Fone(q)};
    return r;
}

std::optional<Pessoa> FornecedorDoCodigo(const QSqlDatabase &db, const QString &digitado)
{
    const auto codigo = Inteiro(digitado);
    if (!codigo)
        return std::nullopt;
    SqlQuery q(db);
    q.setSql(QStringLiteral("SELECT FO_CODIGO, FO_NOME FROM FORNECEDORES WHERE FO_CODIGO = :PCODIGO"));
    q.setParam(QStringLiteral("PCODIGO"), *codigo);
    q.open();
    // A supplier with a blank name is treated as not found. The phone is not read and stays empty
    // in the result.
    if (q.eof() || q.value(1).toString().trimmed().isEmpty())
        return std::nullopt;
    return Pessoa{q.value(0).toInt(), q.value(1).toString(), {}};
}

std::optional<Pessoa> LocatarioDoCodigo(const QSqlDatabase &db, const QString &digitado)
{
    const auto codigo = Inteiro(digitado);
    if (!codigo)
        return std::nullopt;
    return Cliente(db, QStringLiteral("CL_LOCATARIO = 'S' AND "), *codigo);
}

QString NomeCliente(const QSqlDatabase &db, const QVariant &codigo)
{
    // No code means no client, so the query is skipped.
    if (codigo.isNull())
        return {};
    const auto c = Cliente(db, {}, codigo);
    return c ? c->nome : QString();
}

QString FoneCliente(const QSqlDatabase &db, const QVariant &codigo)
{
    if (codigo.isNull())
        return {};
    const auto c = Cliente(db, {}, codigo);
    return c ? c->fone : QString();
}

// The comparison is exact: a lower-case letter or one with padding gives nothing, so callers trim
// the column first.
std::optional<Situacao> SituacaoDaLetra(const QString &letra)
{
    if (letra == QLatin1String("A"))
        return Situacao{QStringLiteral("AGUARDANDO"), QColor(Qt::lightGray), QColor(Qt::black)};
    // The background follows the user's highlight colour, made 70% brighter so that the dark green
    // letters stay readable on it.
    if (letra == QLatin1String("E"))
        return Situacao{QStringLiteral("EM ANDAMENTO"), QPalette().color(QPalette::Active, QPalette::Highlight).lighter(170), QColor(Qt::darkGreen)};
    if (letra == QLatin1String("C"))
        return Situacao{QStringLiteral("CANCELADA"), QColor(Qt::red), QColor(Qt::white)};
    if (letra == QLatin1String("F"))
        return Situacao{QStringLiteral("FINALIZADA"), QColor(Qt::darkGreen), QColor(Qt::white)};
    return std::nullopt;
}

QString CobrancaImpressa(const QString &letra)
{
    return PalavraDoCodigo(Cobrancas, letra);
}

QString FormaPagamentoImpressa(const QString &letra)
{
    return PalavraDoCodigo(FormasPagamento, letra);
}

} // namespace ordens

/*
 * Computes an owner's percentage in a property or a rental contract, and tells whether a
 * programmed entry was already passed on to an owner. The two percentage functions find out
 * whether the client is the main owner and which participants table applies, then leave the
 * arithmetic to Participacao. Codes arrive as text: a blank one ends the call before any query,
 * and one that is not a number is read as 0.
 */
#include "common/data/Participacoes.h"

#include "platform/data/SqlQuery.h"

namespace {

const Currency Cem = Currency::fromInt(100);

// A share read from a participants table: the co-owner's own, or for the
// main owner what all co-owners leave.
struct TabelaParticipantes
{
    // Table and column names that let one routine serve both participants tables; they go into the
    // SQL text, so they must stay constants.
    const char *tabela;
    const char *dono;
    const char *cliente;
    const char *percentual;
};

constexpr TabelaParticipantes DoImovel{"IMOVELPARTICIPANTES", "IP_IMOVEL", "IP_CLIENTE", "IP_PERCENTUAL"};
constexpr TabelaParticipantes DaLocacao{"LOCACAOPARTICIPANTES", "LP_LOCACAO", "LP_CLIENTE", "LP_PERCENTUAL"};

// The main owner's share is not read from a row but worked out: co-owners with 30 and 20 leave 100
// - 50 = 50. `cliente` plays no part in that branch.
Currency Participacao(const QSqlDatabase &db, const TabelaParticipantes &t, int dono, int cliente, bool proprietarioPrincipal)
{
    const QString tabela = QString::fromLatin1(t.tabela);
    const QString colunaDono = QString::fromLatin1(t.dono);
    const QString percentual = QString::fromLatin1(t.percentual);
    SqlQuery q(db);
    if (proprietarioPrincipal) {
        q.setSql(QStringLiteral("SELECT SUM(%1) FROM %2 WHERE %3 = :PDONO").arg(percentual, tabela, colunaDono));
        q.setParam(QStringLiteral("PDONO"), dono);
        q.open();
        return Cem - Currency::fromVariant(q.value(0));
    }
    // The placeholders are numbered differently from the query above: here %3 is the client column
    // and %4 the owning record's.
    q.setSql(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :PCLIENTE AND %4 = :PDONO")
                 .arg(percentual, tabela, QString::fromLatin1(t.cliente), colunaDono));
    q.setParam(QStringLiteral("PCLIENTE"), cliente);
    q.setParam(QStringLiteral("PDONO"), dono);
    q.open();
    // A client without a row has no share, hence 0.
    return q.eof() ? Currency() : Currency::fromVariant(q.value(0));
}

bool Vazio(std::initializer_list<const QString *> textos)
{
    for (const QString *t : textos)
        if (t->trimmed().isEmpty())
            return true;
    return false;
}

} // namespace

Currency PercentualParticipacaoImovel(const QSqlDatabase &db, const QString &Imovel, const QString &Cliente)
{
    if (Vazio({&Imovel, &Cliente}))
        return {};
    const int imovel = Imovel.trimmed().toInt();
    const int cliente = Cliente.trimmed().toInt();
    SqlQuery q(db);
    q.setSql(QStringLiteral("SELECT IM_PROPIETARIO FROM IMOVEIS WHERE IM_CODIGO = :PIM_CODIGO"));
    q.setParam(QStringLiteral("PIM_CODIGO"), imovel);
    q.open();
    // An unknown property has no main owner, so the client is then looked for among the
    // participants.
    const bool principal = !q.eof() && q.asInteger(QStringLiteral("IM_PROPIETARIO")) == cliente;
    return Participacao(db, DoImovel, imovel, cliente, principal);
}

Currency PercentualParticipacaoLocacao(const QSqlDatabase &db, const QString &Locacao, const QString &Cliente)
{
    if (Vazio({&Locacao, &Cliente}))
        return {};
    const int locacao = Locacao.trimmed().toInt();
    const int cliente = Cliente.trimmed().toInt();
    SqlQuery q(db);
    // The outer join keeps a contract whose property row is absent, so an empty result means that
    // the contract itself does not exist.
    q.setSql(QStringLiteral("SELECT LO.LO_DATAFIMLOCACAO, IM.IM_PROPIETARIO, IM.IM_CODIGO FROM LOCACOES LO "
                            "LEFT OUTER JOIN IMOVEIS IM ON IM.IM_CODIGO = LO.LO_IMOVEL WHERE LO_CODIGO = :PLO_CODIGO"));
    q.setParam(QStringLiteral("PLO_CODIGO"), locacao);
    q.open();
    if (q.eof())
        return {};
    // Judged by the property's present owner, even when the shares come from the contract's own
    // table below.
    const bool principal = q.asInteger(QStringLiteral("IM_PROPIETARIO")) == cliente;
    // A filled end date is what selects the contract's shares; the date is not compared with
    // today.
    if (!q.value(QStringLiteral("LO_DATAFIMLOCACAO")).isNull())
        return Participacao(db, DaLocacao, locacao, cliente, principal);
    return Participacao(db, DoImovel, q.asInteger(QStringLiteral("IM_CODIGO")), cliente, principal);
}

bool LancPrgRepassado(const QSqlDatabase &db, const QString &Tipo, const QString &Codigo, const QString &LancPrg,
                      const QString &MesRef, const QString &Proprietario)
{
    // A reference month is "MM/YY"; nothing longer is stored.
    if (Vazio({&Tipo, &Codigo, &LancPrg, &MesRef, &Proprietario}) || MesRef.trimmed().size() > 5)
        return false;
    // `Tipo` is compared as it stands, without trimming. The column name comes from these two
    // literals and not from the caller, as it is joined into the SQL text below.
    QString coluna;
    if (Tipo == QLatin1String("I"))
        coluna = QStringLiteral("DRP_IMOVEL");
    else if (Tipo == QLatin1String("L"))
        coluna = QStringLiteral("DRP_LOCACAO");
    else
        return false;
    SqlQuery q(db);
    q.setSql(QStringLiteral("select first 1 DRP_MESREF FROM DREPRO WHERE (DRP_LANCPRG = :PLANCPRG) AND (DRP_MESREF = :PMESREF) "
                            "AND (DRP_PROPRIETARIO = :PPROPRIETARIO) AND (")
             + coluna + QStringLiteral(" = :PCODIGO)"));
    q.setParam(QStringLiteral("PLANCPRG"), LancPrg.trimmed().toInt());
    q.setParam(QStringLiteral("PMESREF"), MesRef.trimmed());
    q.setParam(QStringLiteral("PPROPRIETARIO"), Proprietario.trimmed().toInt());
    q.setParam(QStringLiteral("PCODIGO"), Codigo.trimmed().toInt());
    q.open();
    // One matching line is proof enough; its content is not used.
    return !q.eof();
}

/*
 * Lists the entries of a rental or a property and then deletes or moves the ones chosen. Each
 * loader runs its queries through lerLinhas, which turns records into LinhaTransferencia rows, and
 * sorts the joined list. A row carries its source table in proPrg and its key in codigo, and the
 * write functions find the record by those two alone. Both write functions delete first and move
 * afterwards, inside one transaction, and entries in neither list stay untouched.
 */
#include "entries/TransferenciaEntradas.h"

#include "common/data/RegrasLancamentos.h"
#include "platform/data/Conexao.h"
#include "platform/data/SqlQuery.h"

#include <algorithm>
#include <functional>

namespace {

// The loaders stamp these tags on the rows and the write functions compare them to choose the
// table, so a row with another tag is passed over by excluirLancamentos and by
// AplicarLocacaoParaImovel.
const QString Prg = QStringLiteral("PRG");
const QString Pro = QStringLiteral("PRO");
const QString Loc = QStringLiteral("LOC");

// Every row of `sql` (the code bound as :PCODIGO) that carries an entry code.
void lerLinhas(const QSqlDatabase &db, const QString &sql, int codigo,
               const std::function<LinhaTransferencia(const SqlQuery &)> &linha, QList<LinhaTransferencia> &linhas)
{
    SqlQuery q(db);
    q.setSql(sql);
    q.setParam(QStringLiteral("PCODIGO"), codigo);
    q.open();
    for (; !q.eof(); q.next()) {
        LinhaTransferencia l = linha(q);
        // A row with code 0 could not be found again by the updates and deletes, which select by
        // code, so it is never offered.
        if (l.codigo != 0)
            linhas << l;
    }
}

// `prefixo` is the column prefix of the source table. The month column is passed whole because
// schedules keep it as LLP_MESANOINI, not under the MESREF suffix of the other two tables. The
// query must also supply CL_CODIGO and CL_NOME, the person shown on the row.
LinhaTransferencia linhaDe(const SqlQuery &q, const QString &locPro, const QString &proPrg, const char *prefixo, const char *mes)
{
    const QString p = QString::fromLatin1(prefixo);
    LinhaTransferencia l;
    l.locPro = locPro;
    l.proPrg = proPrg;
    l.codigo = q.asInteger(p + QStringLiteral("CODIGO"));
    l.descricao = q.asString(p + QStringLiteral("DESCRICAO"));
    l.mesRef = q.asString(QString::fromLatin1(mes));
    l.principal = q.asInteger(QStringLiteral("CL_CODIGO"));
    l.nome = q.asString(QStringLiteral("CL_NOME"));
    l.debCred = q.asString(p + QStringLiteral("DEBCRED"));
    l.valor = q.asCurrency(p + QStringLiteral("VALOR"));
    l.vencimento = q.asDate(p + QStringLiteral("VENCIMENTO"));
    return l;
}

// An owner entry shows its co-owner when it names one that exists, else
// the property's main owner.
LinhaTransferencia linhaProprietario(const SqlQuery &q, const QString &locPro)
{
    LinhaTransferencia l = linhaDe(q, locPro, Pro, "LP_", "LP_MESREF");
    // linhaDe has already filled in the main owner; this is undone so that the steps below decide
    // who is shown.
    l.principal = 0;
    l.nome.clear();
    // The code comes from the joined client, not from LP_PARTICIPANTE, so it is null both when no
    // co-owner is named and when the one named no longer exists.
    if (!q.value(QStringLiteral("PARTICIPANTE_CODIGO")).isNull()) {
        l.participante = q.asInteger(QStringLiteral("PARTICIPANTE_CODIGO"));
        l.nome = q.asString(QStringLiteral("PARTICIPANTE_NOME"));
    }
    // A co-owner whose name is blank also ends here: the row keeps its participante code, so it
    // still sorts with that co-owner, but shows the main owner's name.
    if (l.nome.trimmed().isEmpty()) {
        l.principal = q.asInteger(QStringLiteral("CL_CODIGO"));
        l.nome = q.asString(QStringLiteral("CL_NOME"));
    }
    return l;
}

void executar(const QSqlDatabase &db, const QString &sql, std::initializer_list<std::pair<const char *, QVariant>> parametros)
{
    SqlQuery q(db);
    q.setSql(sql);
    for (const auto &[nome, valor] : parametros)
        q.setParam(QString::fromLatin1(nome), valor);
    q.execSql();
}

// Schedules, then owner entries, then tenant entries.
void excluirLancamentos(const QSqlDatabase &db, const QList<LinhaTransferencia> &excluir)
{
    // The table loop is the outer one, so the order of deletion does not depend on the order of
    // `excluir`: rows PRO 7, LOC 9 and PRG 3 are deleted as 3, 7 and 9.
    const std::pair<const QString *, const char *> tabelas[] = {
        {&Prg, "delete from LANCPRG where LLP_CODIGO = :PCODIGO"},
        {&Pro, "delete from LANCPRO where LP_CODIGO = :PCODIGO"},
        {&Loc, "delete from LANCLOC where LL_CODIGO = :PCODIGO"},
    };
    for (const auto &[tabela, sql] : tabelas)
        for (const LinhaTransferencia &l : excluir)
            if (l.proPrg == *tabela)
                executar(db, QString::fromLatin1(sql), {{"PCODIGO", l.codigo}});
}

// A tenant entry becomes an owner entry of the property, its direction kept.
void transferirLancamentoLocatario(const QSqlDatabase &db, int codigo, int imovel)
{
    SqlQuery ll(db);
    ll.setSql(QStringLiteral("select * from LANCLOC where LL_CODIGO = :PCODIGO"));
    ll.setParam(QStringLiteral("PCODIGO"), codigo);
    ll.open();
    // An entry that is already gone is skipped without an error, and no owner entry is created for
    // it.
    if (ll.eof())
        return;
    SqlQuery lp(db);
    lp.setSql(QStringLiteral("insert into LANCPRO (LP_CODIGO, LP_LANCIMOVEL, LP_IMOVEL, LP_TIPO, LP_DESCRICAO, LP_VALOR, LP_VENCIMENTO, "
                             "LP_MESREF, LP_DEBCRED, LP_REPASSARPARA, LP_DIVIDIRPART, LP_GRUPO, LP_FORNECEDOR, LP_CONTAPAGAR) "
                             "values (:LP_CODIGO, 'S', :LP_IMOVEL, :LP_TIPO, :LP_DESCRICAO, :LP_VALOR, :LP_VENCIMENTO, :LP_MESREF, "
                             ":LP_DEBCRED, :LP_REPASSARPARA, 'N', :LP_GRUPO, :LP_FORNECEDOR, :LP_CONTAPAGAR)"));
    // The key is requested inside the block run by GravarComChaves, so a repeated attempt asks for
    // a new one.
    lp.setParam(QStringLiteral("LP_CODIGO"), ChaveLancPro(db));
    lp.setParam(QStringLiteral("LP_IMOVEL"), imovel);
    // These columns have the same suffix in both tables, so LL_VALOR feeds LP_VALOR and so on.
    // Another column needs its name here and its parameter in the insert above.
    for (const char *coluna : {"TIPO", "DESCRICAO", "VALOR", "VENCIMENTO", "MESREF", "DEBCRED", "REPASSARPARA", "GRUPO", "FORNECEDOR",
                               "CONTAPAGAR"})
        lp.setParam(QStringLiteral("LP_") + QLatin1String(coluna), ll.value(QStringLiteral("LL_") + QLatin1String(coluna)));
    lp.execSql();
    // The move ends by removing the source; the insert and this delete stand or fall together in
    // the caller's transaction.
    executar(db, QStringLiteral("delete from LANCLOC where LL_CODIGO = :PCODIGO"), {{"PCODIGO", codigo}});
}

} // namespace

void OrdenarTransferencias(QList<LinhaTransferencia> &linhas)
{
    // Rows without a co-owner have participante 0 and come first. The sort is stable, so rows
    // equal in co-owner and due date keep the order in which the queries added them, and a row
    // with no due date precedes the dated ones of its co-owner.
    std::stable_sort(linhas.begin(), linhas.end(), [](const LinhaTransferencia &a, const LinhaTransferencia &b) {
        if (a.participante != b.participante)
            return a.participante < b.participante;
        return a.vencimento < b.vencimento;
    });
}

QList<LinhaTransferencia> CarregarLocacaoParaImovel(const QSqlDatabase &db, int locacao)
{
    const QString L = QStringLiteral("L");
    const QString P = QStringLiteral("P");
    QList<LinhaTransferencia> linhas;
    lerLinhas(db,
              QStringLiteral("select LL.*, CL.CL_CODIGO, CL.CL_NOME from LANCLOC LL "
                             "left outer join LOCACOES LO on LO.LO_CODIGO = LL.LL_LOCACAO "
                             "left outer join CLIENTES CL on CL.CL_CODIGO = LO.LO_LOCATARIO where LL.LL_LOCACAO = :PCODIGO"),
              locacao, [&](const SqlQuery &q) { return linhaDe(q, L, Loc, "LL_", "LL_MESREF"); }, linhas);
    // Tenant-side schedules are those marked 'L' and not passed on. The last query takes those
    // marked 'P' or passed on, so a tenant schedule with LLP_REPASSAR 'S' is listed on the owner
    // side, and no schedule matches both conditions.
    lerLinhas(db,
              QStringLiteral("select LLP.*, CL.CL_CODIGO, CL.CL_NOME from LANCPRG LLP "
                             "left outer join LOCACOES LO on LO.LO_CODIGO = LLP.LLP_LOCACAO "
                             "left outer join CLIENTES CL on CL.CL_CODIGO = LO.LO_LOCATARIO "
                             "where ((LLP_LOCPROP = 'L') and (LLP_REPASSAR = 'N')) and LLP_LOCACAO = :PCODIGO"),
              locacao, [&](const SqlQuery &q) { return linhaDe(q, L, Prg, "LLP_", "LLP_MESANOINI"); }, linhas);
    // Two joins to CLIENTES: CL is the property's main owner and CL2 the co-owner named by the
    // entry. linhaProprietario needs both to choose between them.
    lerLinhas(db,
              QStringLiteral("select LP.*, CL.CL_CODIGO, CL.CL_NOME, CL2.CL_CODIGO as PARTICIPANTE_CODIGO, CL2.CL_NOME as PARTICIPANTE_NOME "
                             "from LANCPRO LP left outer join LOCACOES LO on LO.LO_CODIGO = LP.LP_LOCACAO "
                             "left outer join IMOVEIS IM on IM.IM_CODIGO = LO.LO_IMOVEL "
                             "left outer join CLIENTES CL on CL.CL_CODIGO = IM.IM_PROPIETARIO "
                             "left outer join CLIENTES CL2 on CL2.CL_CODIGO = LP.LP_PARTICIPANTE "
                             "where LP.LP_LOCACAO = :PCODIGO order by LP.LP_PARTICIPANTE"),
              locacao,
              [&](const SqlQuery &q) { return linhaProprietario(q, P); },
              linhas);
    lerLinhas(db,
              QStringLiteral("select LLP.*, CL.CL_CODIGO, CL.CL_NOME from LANCPRG LLP "
                             "left outer join LOCACOES LO on LO.LO_CODIGO = LLP.LLP_LOCACAO "
                             "left outer join IMOVEIS IM on IM.IM_CODIGO = LO.LO_IMOVEL "
                             "left outer join CLIENTES CL on CL.CL_CODIGO = IM.IM_PROPIETARIO "
                             "where ((LLP_LOCPROP = 'P') or (LLP_REPASSAR = 'S')) and LLP_LOCACAO = :PCODIGO"),
              locacao, [&](const SqlQuery &q) { return linhaDe(q, P, Prg, "LLP_", "LLP_MESANOINI"); }, linhas);
    OrdenarTransferencias(linhas);
    return linhas;
}

QList<LinhaTransferencia> CarregarImovelParaLocacao(const QSqlDatabase &db, int imovel)
{
    QList<LinhaTransferencia> linhas;
    // Selecting by LP_IMOVEL finds entries tied to the property itself. The moves in this file
    // keep that link exclusive: they set the property or the rental and clear the other. locPro
    // stays empty here because there is no tenant side to tell apart.
    lerLinhas(db,
              QStringLiteral("select LP.*, CL.CL_CODIGO, CL.CL_NOME, CL2.CL_CODIGO as PARTICIPANTE_CODIGO, CL2.CL_NOME as PARTICIPANTE_NOME "
                             "from LANCPRO LP "
                             "left outer join IMOVEIS IM on IM.IM_CODIGO = LP.LP_IMOVEL "
                             "left outer join CLIENTES CL on CL.CL_CODIGO = IM.IM_PROPIETARIO "
                             "left outer join CLIENTES CL2 on CL2.CL_CODIGO = LP.LP_PARTICIPANTE "
                             "where LP_IMOVEL = :PCODIGO order by LP.LP_PARTICIPANTE"),
              imovel,
              [](const SqlQuery &q) { return linhaProprietario(q, {}); },
              linhas);
    lerLinhas(db,
              QStringLiteral("select LLP.*, CL.CL_CODIGO, CL.CL_NOME from LANCPRG LLP "
                             "left outer join IMOVEIS IM on IM.IM_CODIGO = LLP.LLP_IMOVEL "
                             "left outer join CLIENTES CL on CL.CL_CODIGO = IM.IM_PROPIETARIO where LLP_IMOVEL = :PCODIGO"),
              imovel, [&](const SqlQuery &q) { return linhaDe(q, {}, Prg, "LLP_", "LLP_MESANOINI"); }, linhas);
    OrdenarTransferencias(linhas);
    return linhas;
}

void AplicarLocacaoParaImovel(const QSqlDatabase &db, const QList<LinhaTransferencia> &excluir,
                              const QList<LinhaTransferencia> &transferir, int imovel)
{
    // Moving a tenant entry creates an owner entry with a new key, hence the block that can be
    // repeated. The opposite move only updates existing rows and needs just a transaction.
    GravarComChaves(db, [&] {
        excluirLancamentos(db, excluir);
        for (const LinhaTransferencia &l : transferir) {
            // The schedule keeps its code and is updated in place. Setting LLP_REPASSAR to 'N'
            // along with 'P' turns a tenant schedule that was passed on into a plain owner
            // schedule.
            if (l.proPrg == Prg)
                executar(db,
                         QStringLiteral("update LANCPRG set LLP_LOCPROP = 'P', LLP_REPASSAR = 'N', LLP_LANCIMOVEL = 'S', LLP_LOCACAO = null, "
                                        "LLP_IMOVEL = :PIMOVEL where LLP_CODIGO = :PCODIGO"),
                         {{"PIMOVEL", imovel}, {"PCODIGO", l.codigo}});
            else if (l.proPrg == Pro)
                executar(db,
                         QStringLiteral("update LANCPRO set LP_IMOVEL = :PIMOVEL, LP_LANCIMOVEL = 'S', LP_LOCACAO = null "
                                        "where LP_CODIGO = :PCODIGO"),
                         {{"PIMOVEL", imovel}, {"PCODIGO", l.codigo}});
            else if (l.proPrg == Loc)
                transferirLancamentoLocatario(db, l.codigo, imovel);
        }
    });
}

void EfetivarImovelParaLocacao(const QSqlDatabase &db, const QList<LinhaTransferencia> &excluir,
                               const QList<LinhaTransferencia> &transferir, int locacao)
{
    Transacao t(db);
    excluirLancamentos(db, excluir);
    // Every row that is not a schedule is taken as an owner entry, which fits the two kinds
    // CarregarImovelParaLocacao returns; `transferir` must hold no tenant rows, whose codes belong
    // to another table.
    for (const LinhaTransferencia &l : transferir)
        executar(db,
                 l.proPrg == Prg ? QStringLiteral("update LANCPRG set LLP_IMOVEL = null, LLP_LANCIMOVEL = 'N', LLP_LOCACAO = :PLOCACAO "
                                                  "where LLP_CODIGO = :PCODIGO")
                                 : QStringLiteral("update LANCPRO set LP_IMOVEL = null, LP_LANCIMOVEL = 'N', LP_LOCACAO = :PLOCACAO "
                                                  "where LP_CODIGO = :PCODIGO"),
                 {{"PLOCACAO", locacao}, {"PCODIGO", l.codigo}});
    // A statement that throws leaves the function before this point, so a partial move is not
    // committed here.
    t.commit();
}

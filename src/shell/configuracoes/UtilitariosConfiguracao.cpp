/*
 * Runs maintenance updates over whole tables: publication flags, guarantee flags, payout links,
 * property status and website logins. The single-statement resets go through executar, which wraps
 * one statement in its own transaction; the guarantee and payout runs hold one transaction across
 * several statements, so their intermediate states are not committed. The property and client runs
 * first collect the codes into a list, then work through it and report progress by position.
 * Callbacks are tested before use, so a caller may pass empty ones.
 */
#include "shell/configuracoes/UtilitariosConfiguracao.h"

#include "common/library/FuncoesTexto.h"
#include "common/library/Segredos.h"
#include "common/library/Utilitarios.h"
#include "platform/data/Conexao.h"
#include "platform/data/SqlQuery.h"

#include <QList>

namespace UtilitariosConfiguracao {

namespace {

// Runs one statement in a transaction of its own. Parameter names are given without the colon. An
// exception from execSql skips the commit and passes to the caller, which GerarUsuariosSite relies
// on to isolate one client's failure from the rest.
void executar(const QSqlDatabase &db, const QString &sql, const QList<std::pair<QString, QVariant>> &parametros = {})
{
    Transacao t(db);
    SqlQuery q(db);
    q.setSql(sql);
    for (const auto &[nome, valor] : parametros)
        q.setParam(nome, valor);
    q.execSql();
    t.commit();
}

// A LIKE pattern that finds `texto` anywhere, its wildcards taken literally (ESCAPE '\').
QString contendo(const QString &texto)
{
    QString escapado = texto;
    // The backslash must be doubled first; done last, it would also double the ones just put
    // before % and _. For example, 5%_x becomes %5\%\_x% once the outer wildcards are added.
    escapado.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
    return u'%' + escapado + u'%';
}

// Builds the trace text for VincularRepasses: the SQL, then one line per parameter, such as
// ":PCODIGO = 12".
QString comValores(const SqlQuery &q)
{
    QString texto = q.sql();
    for (const QString &nome : q.paramNames())
        texto += QStringLiteral("\n:%1 = %2").arg(nome, q.param(nome).toString());
    return texto;
}

} // namespace

void RepublicarImoveisSite(const QSqlDatabase &db)
{
    executar(db, QStringLiteral("update IMOVEIS SET IM_SITESITUACAO = 'N' where IM_SITENORMAL = 'S' and IM_EXCLUIDO = 'N'"));
}

void RepublicarImoveisCreciSP(const QSqlDatabase &db)
{
    executar(db, QStringLiteral("update IMOVEIS SET IM_PORTALCRECISPSITUACAO = 'N' where IM_PORTALCRECISP = 'S' and IM_EXCLUIDO = 'N'"));
}

// The cutoff is inclusive and there is no upper limit on the document date. With `hoje` on 30 June
// of a common year, documents from 1 January on are marked.
void RepublicarBoletos(const QSqlDatabase &db, const QDate &hoje)
{
    executar(db,
             QStringLiteral("update REMESSA SET RM_ENVIADOSITE = 'N' where ((RM_SITUACAO = 'ATIVO') or (RM_SITUACAO = 'CONFIRMADO')) "
                            "AND (RM_DOCUMENTODATA >= :PDATA)"),
             {{QStringLiteral("PDATA"), hoje.addDays(-180)}});
}

void RepublicarDemonstrativos(const QSqlDatabase &db)
{
    executar(db, QStringLiteral("update RECIBPRO SET RP_ENVIADOSITE = 'N'"));
}

// Any option other than P, S or N runs no update and commits an empty transaction.
void GarantirLancamentosProprietario(const QSqlDatabase &db, const QString &opcao)
{
    Transacao t(db);
    SqlQuery q(db);
    if (opcao == QLatin1String("P")) {
        // Clearing everything first means the second statement only has to set the guaranteed
        // ones; entries whose contract is not found in LOCACOES stay at N. Both share the
        // transaction, so the cleared state is never committed alone.
        q.setSql(QStringLiteral("update LANCPRO set LP_COMGARANTIA = 'N'"));
        q.execSql();
        q.setSql(QStringLiteral("update LANCPRO set LP_COMGARANTIA = 'S' where LP_LOCACAO in "
                                "(select LO_CODIGO from LOCACOES where LO_GARANTIA = 'S')"));
        q.execSql();
    } else if (opcao == QLatin1String("S") || opcao == QLatin1String("N")) {
        q.setSql(QStringLiteral("update LANCPRO set LP_COMGARANTIA = :PGARANTIA"));
        q.setParam(QStringLiteral("PGARANTIA"), opcao);
        q.execSql();
    }
    t.commit();
}

void VincularRepasses(const QSqlDatabase &db, const std::function<void(const QString &)> &rastro)
{
    Transacao t(db);
    // Declared outside the try so that the catch block can still read the statement and its
    // values.
    SqlQuery escrita(db);
    try {
        SqlQuery atual(db);
        atual.setSql(QStringLiteral("select CF_CODLANCREPASSE from CONFIGURACOES"));
        atual.open();
        // A missing row or a null counts as 0, so numbering then starts at 1. With 10 stored and
        // three linked entries, the codes are 11, 12 and 13, and 14 is stored at the end.
        int numero = (atual.eof() ? 0 : atual.value(0).toInt()) + 1;

        SqlQuery vinculados(db);
        vinculados.setSql(QStringLiteral("select LL_CODIGO from LANCLOC where LL_CODLANCREPASSE is not null order by LL_CODIGO"));
        vinculados.open();
        // The codes are read completely before the first update, because the loop below changes
        // the very column this query filters on.
        QList<int> codigos;
        for (; !vinculados.eof(); vinculados.next())
            codigos.append(vinculados.value(0).toInt());
        escrita.setSql(QStringLiteral("update LANCLOC set LL_CODLANCREPASSE = :PCODIGO where LL_CODIGO = :PLL_CODIGO"));
        for (int codigo : codigos) {
            escrita.setParam(QStringLiteral("PCODIGO"), numero++);
            escrita.setParam(QStringLiteral("PLL_CODIGO"), codigo);
            escrita.execSql();
        }

        // The tenant entries have just been renumbered, so the old owner links no longer match and
        // are dropped before new ones are made.
        escrita.setSql(QStringLiteral("update LANCPRO set LP_CODLANCREPASSE = null"));
        escrita.execSql();

        // Must run after the renumbering: it reads the new link codes from LANCLOC to copy them to
        // the owner entries.
        SqlQuery entradas(db);
        entradas.setSql(QStringLiteral("select LL_LOCACAO, LL_MESREF, LL_VALOR, LL_GRUPO, LL_DESCRICAO, LL_CODLANCREPASSE from LANCLOC "
                                       "where LL_CODLANCREPASSE is not null order by LL_CODIGO"));
        entradas.open();
        for (; !entradas.eof(); entradas.next()) {
            const int grupo = entradas.asInteger(QStringLiteral("LL_GRUPO"));
            const QString doGrupo = grupo != 0 ? QStringLiteral(" and LP_GRUPO = :PGRUPO") : QString();
            // The text is rebuilt for each entry because the group test is present only for a
            // non-zero group. One arg call fills both %1 places; the "Taxa Adm" alternative
            // carries no group test. An owner entry matched by several tenant entries keeps the
            // code of the last one, the highest LL_CODIGO.
            escrita.setSql(QStringLiteral("update LANCPRO set LP_CODLANCREPASSE = :PCODIGO where LP_LOCACAO = :PLOCACAO and "
                                          "LP_MESREF = :PMESREF and ((LP_VALOR = :PVALOR%1) or (LP_DESCRICAO like '%Taxa Adm%') "
                                          "or (LP_DESCRICAO like :PDESCRICAO escape '\\'%1))")
                               .arg(doGrupo));
            escrita.setParam(QStringLiteral("PCODIGO"), entradas.value(QStringLiteral("LL_CODLANCREPASSE")));
            escrita.setParam(QStringLiteral("PLOCACAO"), entradas.value(QStringLiteral("LL_LOCACAO")));
            escrita.setParam(QStringLiteral("PMESREF"), entradas.asString(QStringLiteral("LL_MESREF")));
            escrita.setParam(QStringLiteral("PVALOR"), entradas.value(QStringLiteral("LL_VALOR")));
            escrita.setParam(QStringLiteral("PDESCRICAO"), contendo(entradas.asString(QStringLiteral("LL_DESCRICAO"))));
            // Bound only when the text above contains :PGRUPO.
            if (grupo != 0)
                escrita.setParam(QStringLiteral("PGRUPO"), grupo);
            escrita.execSql();
        }

        escrita.setSql(QStringLiteral("update CONFIGURACOES set CF_CODLANCREPASSE = :PCODIGO"));
        escrita.setParam(QStringLiteral("PCODIGO"), numero);
        escrita.execSql();
        t.commit();
    } catch (...) {
        // Reported before rethrowing, while `t` still exists; the uncommitted transaction ends
        // when the exception leaves the function.
        if (rastro)
            rastro(comValores(escrita));
        throw;
    }
}

// Opens no transaction itself; the writing is left to `atualizar`. An exception from that callback
// ends the run at that property.
void AtualizarStatusImoveis(const QSqlDatabase &db, const std::function<void(int)> &atualizar,
                            const std::function<void(int, int)> &progresso)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select IM_CODIGO from IMOVEIS"));
    q.open();
    QList<int> imoveis;
    for (; !q.eof(); q.next())
        imoveis.append(q.value(0).toInt());
    // Closed before the callbacks start, so no cursor of this function is open while they work on
    // the database.
    q.close();
    for (int i = 0; i < imoveis.size(); ++i) {
        if (atualizar)
            atualizar(imoveis.at(i));
        if (progresso)
            progresso(i + 1, int(imoveis.size()));
    }
}

// The name is cut before its symbols are replaced. From "MARIA" the cut takes "MAR", and code 42
// is appended to it; a shorter name is used whole.
QString UsuarioSite(const QString &nome, int codigo)
{
    return TrocaCaracteresEspeciais(nome.left(3)) + QString::number(codigo);
}

void GerarUsuariosSite(const QSqlDatabase &db, const std::function<void(int, int)> &progresso,
                       const std::function<void(const QString &)> &falha)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select CL_CODIGO, CL_NOME from CLIENTES where CL_SENHASITE is null or CL_USUARIOSITE is null "
                            "or CL_SENHASITE = '' or CL_USUARIOSITE = '' order by CL_CODIGO"));
    q.open();
    QList<std::pair<int, QString>> clientes;
    for (; !q.eof(); q.next())
        clientes.append({q.value(0).toInt(), q.asString(QStringLiteral("CL_NOME"))});
    q.close();
    // Encryption stands outside the try, so an error there ends the whole run, while a failed
    // update costs only its own client. Clients already committed keep their logins.
    for (int i = 0; i < clientes.size(); ++i) {
        const auto &[codigo, nome] = clientes.at(i);
        const QString usuario = UsuarioSite(nome, codigo);
        // Without the key (Segredos::ErroChave) no client gets a password.
        const QString senha = Segredos::Cifrar(GeraTextoAleatorio(6, true, true, true));
        try {
            // Only what is missing: a login or password the client already has stays.
            executar(db,
                     QStringLiteral("update CLIENTES set CL_USUARIOSITE = coalesce(nullif(CL_USUARIOSITE, ''), :PUSUARIO), "
                                    "CL_SENHASITE = coalesce(nullif(CL_SENHASITE, ''), :PSENHA) where CL_CODIGO = :PCODIGO"),
                     {{QStringLiteral("PUSUARIO"), usuario},
                      {QStringLiteral("PSENHA"), senha},
                      {QStringLiteral("PCODIGO"), codigo}});
        } catch (const std::exception &) {
            // The failed client still counts in the progress below, so the position reaches the
            // total.
            if (falha)
                falha(usuario);
        }
        if (progresso)
            progresso(i + 1, int(clientes.size()));
    }
}

} // namespace UtilitariosConfiguracao

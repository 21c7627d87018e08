/*
 * Decides when a look at a client's record needs a reason, asks for it, and stores and searches
 * the log of those reasons. Exigido, PedirJustificativa and Registrar do not call one another, so
 * the caller keeps that order and stops on a null reason. The other functions read the log back:
 * two fill the filter's choices and PrepararPesquisa turns a filter into a query. No state is held
 * between calls.
 */
#include "clients/AcessoClientes.h"

#include "platform/data/Conexao.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"

namespace AcessoClientes {

namespace {

const QString Titulo = QStringLiteral("Atenção (Acesso)");

} // namespace

bool Exigido(const QString &solicitaMotivo, const QString &usuarioECorretor, bool registroNovo)
{
    // Both flags are compared trimmed, so padded column text still matches, but a lower-case "s"
    // does not.
    return !registroNovo && solicitaMotivo.trimmed() == QLatin1String("S") && usuarioECorretor.trimmed() == QLatin1String("S");
}

QString PedirJustificativa()
{
    // Declared outside the loop, so a refused text is handed to the next prompt instead of being
    // lost.
    QString motivo;
    for (;;) {
        if (!Dialogos::InputQuery(QStringLiteral("Acesso ao cadastro de clientes"),
                                  QStringLiteral("Informe o motivo do acesso ao cadastro (45 caracteres mínimo)"), motivo)) {
            Dialogos::MessageBox(QStringLiteral("Procedimento cancelado.\rVocê precisa informar o motivo que está acessando o cadastro!"),
                                 Titulo, Dialogos::MB_ICONERROR);
            // An accepted reason has at least 45 characters, so an empty result can only mean that
            // the user cancelled.
            return {};
        }
        if (motivo.trimmed().size() >= TamanhoMinimo)
            return motivo;
        Dialogos::MessageBox(QStringLiteral("Você precisa informar o motivo que está acessando o cadastro!\r\r[mínimo 45 caracteres]"),
                             Titulo, Dialogos::MB_ICONERROR);
    }
}

void Registrar(const QSqlDatabase &db, int usuario, const QString &nomeUsuario, const QString &justificativa, int cliente,
               const QDateTime &momento)
{
    Transacao transacao(db);
    SqlQuery q(db);
    q.setSql(QStringLiteral("insert into CLIENTES_ACESSOS (IA_USUARIO, IA_USUARIONOME, IA_JUSTIFICATIVA, IA_DATA, IA_CLIENTE) "
                            "values (:USUARIO, :NOME, :JUSTIFICATIVA, :DATA, :CLIENTE)"));
    q.setParam(QStringLiteral("USUARIO"), usuario);
    q.setParam(QStringLiteral("NOME"), nomeUsuario);
    q.setParam(QStringLiteral("JUSTIFICATIVA"), justificativa);
    // To the second, as the moment is shown and searched.
    q.setParam(QStringLiteral("DATA"), QDateTime(momento.date(), QTime(momento.time().hour(), momento.time().minute(),
                                                                        momento.time().second())));
    q.setParam(QStringLiteral("CLIENTE"), cliente);
    q.execSql();
    // Reached only when the insert did not throw.
    transacao.commit();
}

// The base text must name the log table CA and have no "where" of its own, since one is appended
// here. The query is left closed with its values set; opening it is up to the caller.
void PrepararPesquisa(SqlQuery &consulta, const QString &base, const FiltroAcessos &filtro)
{
    // The day after "Até" is excluded: its midnight rows belong to it.
    QString sql = base + QStringLiteral(" where CA.IA_DATA >= :DE and CA.IA_DATA < :ATE");
    if (!filtro.usuario.isEmpty())
        sql += QStringLiteral(" and CA.IA_USUARIONOME = :NOME");
    if (filtro.cliente != 0)
        sql += QStringLiteral(" and CA.IA_CLIENTE = :CLIENTE");
    consulta.close();
    consulta.setSql(sql + QStringLiteral(" order by CA.IA_USUARIO, CA.IA_CLIENTE, CA.IA_DATA"));
    consulta.setParam(QStringLiteral("DE"), QDateTime(filtro.de, QTime(0, 0)));
    // With both days on 10/03 the limits are 10/03 00:00 and 11/03 00:00, so a row at 23:59:59 is
    // kept.
    consulta.setParam(QStringLiteral("ATE"), QDateTime(filtro.ate.addDays(1), QTime(0, 0)));
    // Repeats the test that added the condition: the parameter exists in the statement only then.
    if (!filtro.usuario.isEmpty())
        consulta.setParam(QStringLiteral("NOME"), filtro.usuario);
    if (filtro.cliente != 0)
        consulta.setParam(QStringLiteral("CLIENTE"), filtro.cliente);
}

QStringList UsuariosRegistrados(const QSqlDatabase &db)
{
    SqlQuery q(db);
    // Null names are left out, as each would become an empty entry, which the filter reads as
    // every user.
    q.setSql(QStringLiteral("select distinct IA_USUARIONOME from CLIENTES_ACESSOS where IA_USUARIONOME is not null order by 1"));
    q.open();
    QStringList nomes;
    for (; !q.eof(); q.next())
        nomes << q.value(0).toString();
    return nomes;
}

QList<int> ClientesRegistrados(const QSqlDatabase &db)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select distinct IA_CLIENTE from CLIENTES_ACESSOS where IA_CLIENTE is not null order by 1"));
    q.open();
    QList<int> codigos;
    for (; !q.eof(); q.next())
        codigos << q.value(0).toInt();
    return codigos;
}

} // namespace AcessoClientes

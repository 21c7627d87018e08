#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Brokers justify each look at a client's record when the agency asks for
// it; the reason, the user, the client and the moment go to
// CLIENTES_ACESSOS, and only then is the record shown.
class SqlQuery;

namespace AcessoClientes {

inline constexpr int TamanhoMinimo = 45;

// Whether the record about to be shown must be justified: the agency's
// setting and the user's broker flag are "S" and the record is not new.
bool Exigido(const QString &solicitaMotivo, const QString &usuarioECorretor, bool registroNovo);

// Asks for the reason until it has at least TamanhoMinimo characters
// (blanks around it not counted) or the user cancels, saying why at each
// refusal. The reason as typed, or a null text when cancelled.
QString PedirJustificativa();

// One row with every value bound, committed on its own. Throws ErroBanco.
void Registrar(const QSqlDatabase &db, int usuario, const QString &nomeUsuario, const QString &justificativa, int cliente,
               const QDateTime &momento);

// What the log screen searches: the days from `de` to `ate` whole, one
// user's name (empty: every user) and one client (0: every client).
struct FiltroAcessos
{
    QDate de;
    QDate ate;
    QString usuario;
    int cliente = 0;
};
// The log's query `base` (the access chain's own text) narrowed by the
// filter, every value bound, ordered by user, client and moment so that each
// group of the report is printed once.
void PrepararPesquisa(SqlQuery &consulta, const QString &base, const FiltroAcessos &filtro);

// The names and the client codes found in the log, in order.
QStringList UsuariosRegistrados(const QSqlDatabase &db);
QList<int> ClientesRegistrados(const QSqlDatabase &db);

} // namespace AcessoClientes

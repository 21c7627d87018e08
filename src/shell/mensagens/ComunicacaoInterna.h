#pragma once

#include <QSqlDatabase>
#include <QString>

// Internal messages over CHAT. A personal message is two rows (the sender's
// copy and the recipient's), written in one transaction; a general notice is
// one row for everybody (CH_PARA 0), which only its author may delete.
namespace ComunicacaoInterna {

// Empty when the message may go; otherwise the message to show.
QString ValidarEnvio(const QString &mensagem, bool geral, int destinatario);

void EnviarGeral(const QSqlDatabase &db, int de, const QString &assunto, const QString &mensagem);
void EnviarPessoal(const QSqlDatabase &db, int de, int para, const QString &assunto, const QString &mensagem);

// Deletes the copy `codigo` lying in `usuario`'s box; a general notice only
// when `usuario` wrote it. False when nothing of the user's was deleted.
enum class Caixa { Enviadas, Recebidas, Geral };
bool Excluir(const QSqlDatabase &db, Caixa caixa, int codigo, int usuario);

// Marks the received copy read, with the moment as text; false when it was read already.
bool MarcarLida(const QSqlDatabase &db, int codigo, int usuario);

// The list statements, parameter :USUARIO, by date and time.
QString SqlLista(Caixa caixa);
// The users who take part, each with the broker he is (none for most), by name.
QString SqlUsuarios();

} // namespace ComunicacaoInterna

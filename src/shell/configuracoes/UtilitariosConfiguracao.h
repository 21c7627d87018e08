#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <functional>

// The one-off maintenance runs of the configuration form over whole tables:
// publication resets, the owner entries' guarantee, the payout links, the
// property status, the clients' website logins and the move of
// bank-collected contracts to the main account. Each writes in one
// transaction of its own on the connection it is given (the site logins one
// per client); a failure rolls that transaction back and reaches the caller
// as ErroBanco. No widgets here.
namespace UtilitariosConfiguracao {

// Properties for publication marked to go to the website (or the CRECI/SP
// portal) again as if for the first time.
void RepublicarImoveisSite(const QSqlDatabase &db);
void RepublicarImoveisCreciSP(const QSqlDatabase &db);
// Active and confirmed boletos of the last 180 days before `hoje`.
void RepublicarBoletos(const QSqlDatabase &db, const QDate &hoje);
void RepublicarDemonstrativos(const QSqlDatabase &db);

// Owner entries' guarantee by the choice of "Lançamento Proprietário": "P"
// each entry takes its contract's, "S" every one guaranteed, "N" none.
void GarantirLancamentosProprietario(const QSqlDatabase &db, const QString &opcao);

// Gives every linked tenant entry (in code order) a new link code from
// CF_CODLANCREPASSE + 1 on, links the owner entries of the same contract and
// month that pass it on (same value, "Taxa Adm", or the tenant entry's
// description; with the group unless it is 0), and stores one past the last
// code in CF_CODLANCREPASSE, all in one transaction. The statement that
// failed goes to `rastro` (text with its values) before the error is thrown.
void VincularRepasses(const QSqlDatabase &db, const std::function<void(const QString &)> &rastro);

// Every property's status through `atualizar`, `progresso` after each one
// (position, total).
void AtualizarStatusImoveis(const QSqlDatabase &db, const std::function<void(int imovel)> &atualizar,
                            const std::function<void(int posicao, int total)> &progresso);

// The website login of a client: the first three characters of the name,
// symbols as blanks, followed by the code.
QString UsuarioSite(const QString &nome, int codigo);
// Clients without a website login or password get the missing one(s): the
// login from UsuarioSite, a password of six characters from "abcdef",
// "ABCDEF" and the digits. Each client in its own transaction; a refused one
// goes to `falha` with its login and the run goes on.
void GerarUsuariosSite(const QSqlDatabase &db, const std::function<void(int posicao, int total)> &progresso,
                       const std::function<void(const QString &usuario)> &falha);

} // namespace UtilitariosConfiguracao

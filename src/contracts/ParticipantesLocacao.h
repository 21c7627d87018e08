#pragma once

#include <QSqlDatabase>

// Rebuilds a contract's owner shares (LOCACAOPARTICIPANTES) from its
// property's co-owners, on `db`: inside the caller's transaction when one is
// open, so that archiving and closing write the shares with the contract row
// (a property without co-owners leaves the contract with none).
void CopiarParticipantesImovel(const QSqlDatabase &db, int locacao, int imovel);

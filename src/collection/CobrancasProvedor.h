#pragma once

#include "collection/GeracaoTitulos.h"

#include <QSqlDatabase>

// Titles of a payment-provider account met by the generation routine: a
// charge created and stored in titles and remittance runs, the charge's PDF
// opened or attached to an e-mail in slip and e-mail runs. Provider titles
// never enter a remittance file nor an account's counter.

// The run stops after the message was shown (a title the provider would
// refuse before anything is sent).
struct ProvedorInterrompido
{
};

// The provider title of the screen's set with key `chave`.
void TratarTituloProvedor(const QSqlDatabase &db, ExecucaoGeracao &execucao, InterlocutorGeracao &interlocutor, int chave);

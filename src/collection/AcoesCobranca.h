#pragma once

#include <QSqlDatabase>

#include <functional>

// Installs into AcoesDosTitulos() the routines and windows this library
// builds over the collection screen's titles, on the connection `conexao`
// gives.
void InstalarAcoesTitulos(std::function<QSqlDatabase()> conexao);

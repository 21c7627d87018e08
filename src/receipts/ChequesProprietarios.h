#pragma once

#include "platform/core/Currency.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace ds {
class DataSet;
}

// The cheques that pay the owners of a run, one record per cheque for the
// stand-alone documents; nothing is written to the database.

// "Gerar": the receipts considered.
enum class EscopoCheques { Selecionado, Marcados, NaoMarcados, Todos };

struct OpcoesCheques
{
    EscopoCheques escopo = EscopoCheques::Todos;
    bool nominal = false;           // the owner's name when no cheque name is set
    bool cruzado = false;
    bool referencia = true;         // "Imprimir documento de referência"
    bool apenasComCheque = true;    // contracts set to pay by cheque only
    bool unico = false;             // one cheque per owner
};

struct ReciboCheque
{
    bool marcado = false;
    Currency valorPago;             // RL_VALORPAGO
    int locacao = 0;                // RL_LOCACAO
    QString mesRef;
    QDate dataPagamento;            // RL_DATAPGTO
    int proprietario = 0;           // RL_LOCATARIO: the receipt's owner
    QString nomeProprietario;       // CL_NOME_1
};

struct Cheque
{
    Currency valor;
    QString emitente;               // the payee
    QString referente;
    QDate data;
};

// The cheques of `recibos` (in the list's order). A contract set to split its
// payment gives its parts through DividirTotalEmParcelas, so they add up; a
// single cheque per owner joins the owner's receipts by owner code, owners
// taken in name order. `soPelaOpcao`, when given, tells whether positive
// receipts were considered and every one of them was left out because its
// contract does not pay by cheque ("apenasComCheque").
QList<Cheque> MontarCheques(const QSqlDatabase &db, const QList<ReciboCheque> &recibos, const OpcoesCheques &opcoes,
                            bool *soPelaOpcao = nullptr);

// Appends one record per cheque to the documents dataset (`Cds_RecibosTemp`).
void AcrescentarCheques(ds::DataSet &documentos, const QList<Cheque> &cheques, const QString &local, bool cruzado);

#pragma once

#include "common/data/Cadeia.h"

#include <QSqlDatabase>

// Prospects (people who want to rent or buy, or who offer a property) and
// their wishes: districts, cities, brokers and properties. Rules in
// UDM_Interessados.cpp.
struct CadeiasInteressados
{
    explicit CadeiasInteressados(QObject *dono);

    // The prospects of one broker (PIC_CORRETOR), applied by the prospect
    // screen after it posts.
    Cadeia cds_interessados;
    Cadeia cds_interessadoBairros;
    Cadeia cds_interessadoCidades;
    Cadeia cds_interessadocorretores;
    Cadeia cds_interessadoimoveis;
};

// Where a person's data is copied from: a client or a prospect.
enum class OrigemPessoa { Cliente, Interessado };

// The client or prospect whose code was typed, copied into the row: its code
// into `campoCodigo`, its name, phones, address, identity, CPF and work place
// into the row's fields with `prefixo` (NOME, FONE, CELULAR, ENDERECO, RG,
// CPF, TRABALHO). An empty text changes nothing; an unknown code raises
// "não foram encotrados registros com este código no cadastro de Clientes.".
void CopiarDadosPessoa(const QSqlDatabase &db, ds::DataSet &d, OrigemPessoa origem, const QString &digitado, const char *prefixo,
                       const char *campoCodigo);

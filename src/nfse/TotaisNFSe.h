#pragma once

#include "platform/core/Currency.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class QSqlDatabase;

// What the totals dialog adds up: the state ("AGUARDANDO", "ENVIADA",
// "CANCELADA"; empty for all), a batch and an issue period, each optional.
struct FiltroTotaisNFSe
{
    QString situacao;
    std::optional<int> lote;
    std::optional<QDate> de;
    std::optional<QDate> ate;
};

// The sums of one agency's notes (agency none: notes without one), or of all
// of them in the total row.
struct TotaisNFSe
{
    std::optional<int> agencia;
    QString nome;
    bool total = false;
    int quantidade = 0;
    Currency deducoes;
    Currency totalServicos;
    Currency pis;
    Currency cofins;
    Currency inss;
    Currency ir;
    Currency csll;
    Currency outrasRetencoes;
    Currency descontoIncondicionado;
    Currency descontoCondicionado;
    Currency base;
    Currency iss;
    Currency issRetido;
    Currency liquido;
};

// One row per agency of the matching notes, by agency, then the total row;
// empty when no note matches.
QList<TotaisNFSe> TotalizarNFSe(const QSqlDatabase &db, const FiltroTotaisNFSe &filtro);

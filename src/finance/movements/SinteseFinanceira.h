#pragma once

#include "finance/movements/Movimento.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>

// The financial synthesis of a period: one line per rental and reference
// month of the centre's rental records, what the tenant owed, paid and still
// owes and what the owners are due, were paid and are still to be paid, in
// two due groups, with the totals of each city and group.

// What a line tells of its rental besides the records, read set-wise.
struct LocacaoSintese
{
    QString locatario;
    QString cidade;  // upper case
    QString uf;
    QString tipoCobranca;
    QString cobrarTaxaBancaria;
    QString proprietario;
    bool participantes = false;  // the property has co-owners
    int diaPgtoLoc = 0;
    bool antecipado = false;
};
QHash<int, LocacaoSintese> LerLocacoesSintese(const QSqlDatabase &db, const QList<int> &locacoes);

struct LinhaSintese
{
    int grupo = 2;  // 1 due in the period, 2 in other months
    QString mesRef;
    QString locacaoImovel = QStringLiteral("L");
    int locImov = 0;
    QString cidade;  // 20 characters at most
    QString uf;
    QString locatario;
    QDate lVencimento;
    QDate lDataPgto;
    Currency lTotal;
    Currency lRecebido;
    Currency lPendente;
    QString proprietario;
    QString participante;  // "S" / "N"
    Currency pTotal;
    QDate pDataPgto;
    Currency pPago;
    Currency pPagar;
};

struct TotalCidade
{
    QString cidade;
    int grupo = 2;
    Currency lRecebido;
    Currency lReceber;
    Currency pPago;
    Currency pPagar;
};

struct Sintese
{
    QList<LinhaSintese> linhas;   // by city, group and tenant
    QList<TotalCidade> totais;    // by city and group
};

struct ParametrosSintese
{
    QDate de;
    QDate ate;
    Currency taxaBancaria;  // CF_COBRANCATAXA
    Currency porte;         // CF_COBRANCAPORTE
    int diaPgtoLoc = 0;     // the agency's pay day
    QString cidade;         // empty: every city; else as the centre lists it (no accents)
};

Sintese GerarSintese(const QList<Movimento> &movimentos, const QHash<int, LocacaoSintese> &locacoes, const ParametrosSintese &p);

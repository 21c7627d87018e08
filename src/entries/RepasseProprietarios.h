#pragma once

#include "platform/core/Currency.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

// The owner entries (LANCPRO) a tenant entry passed on to the owners
// becomes: one for the main owner with the main owner's share and one for
// each co-owner of the property with that co-owner's share, in the
// direction opposite the tenant's, tied to the tenant entry by its own
// pass-on link. Written on the caller's connection, in the caller's
// transaction (the tenant entry's save); a refusal throws ErroBanco.
namespace RepasseProprietarios {

// The tenant entry just saved.
struct Lancamento
{
    int codigo = 0;
    int locacao = 0;
    QString tipo = QStringLiteral("L");
    QVariant grupo;
    QString descricao;
    Currency valor;
    QString debCred = QStringLiteral("D");
    QDate vencimento;
    QString mesRef;
    QString obs;
    QVariant taxaPercentual; // LL_TAXAADMPORCENTAGEM; empty or 0: none
    QString taxaOpcao;       // LL_TAXAADMOPCAO
    int codigoRepasse = 0;   // LL_CODLANCREPASSE
};

// The registry's boxes.
struct Opcoes
{
    bool cobrarTaxa = false;     // "Cobrar Taxa de Administração"
    bool apenasTaxa = false;     // "Cobrar APENAS Taxa de Administração"
    bool comGarantia = false;    // "Lançamento Proprietário com Garantia"
    bool dimob = false;          // "Registrar lançamento na DIMOB"
    bool dividir = false;        // "Dividir com Participantes"
    bool participante = false;   // "Participante": only that co-owner's row
    int codigoParticipante = 0;
};

// The fee percentage and option of the first entry of an instalment run,
// which later instalments carry without one of their own. The registry
// clears them after each save.
struct TaxaMantida
{
    QString percentual;
    QString opcao;
};

// A percentage as the descriptions show it: decimal comma, no trailing
// zeros ("60", "33,34").
QString PercentualGeral(Currency percentual);

// Writes the rows and returns their codes, main owner's first.
QList<int> Gerar(const QSqlDatabase &db, const Lancamento &lancamento, int imovel, const Opcoes &opcoes, TaxaMantida &mantida);

} // namespace RepasseProprietarios

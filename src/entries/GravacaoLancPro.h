#pragma once

#include "entries/ParcelasProprietario.h"

// The owner entries registry's rules apart from its window: the save of a
// new entry with everything it multiplies into, the checks of a property
// typed for a property entry. Its due dates come from
// GravacaoLancLoc::VencimentoDoMes (Pagamento::Proprietario).
namespace GravacaoLancPro {

struct Novo
{
    QVariantMap colunas;                  // the LP_ columns typed
    ParcelasProprietario::Pedido pedido;  // instalments asked
    bool dividir = false;                 // "Dividir com Participantes"
};

struct Gravado
{
    QList<int> codigos;      // the saved entry first, then every row built after it
    QList<int> contaPagar;   // the rows marked for a supplier payable (-1)
};

// The entry, its instalments and, when asked, its co-owner rows with theirs,
// all in one transaction with key retries; a refusal anywhere leaves none.
Gravado Gravar(const QSqlDatabase &db, const Novo &novo);

// The message of a property that cannot take an entry (archived, sold,
// unknown, with a running rental), or, for a property whose latest rental
// ended rescinded, the question to ask. Both empty: accepted.
struct ConferenciaImovel
{
    QString recusa;
    QString pergunta;
    QString endereco;
    QString proprietario;
};
ConferenciaImovel ConferirImovel(const QSqlDatabase &db, int imovel);

} // namespace GravacaoLancPro

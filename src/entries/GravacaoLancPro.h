#pragma once

#include "entries/ParcelasProprietario.h"

#include <QDate>
#include <optional>

// The owner entries registry's rules apart from its window: the save of a
// new entry with everything it multiplies into, the proposed due date, the
// checks of a property typed for a property entry.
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

// The due date proposed for a month of an owner entry or of a schedule's
// first instalment: the pay day (the rental's LO_DIAPGTOPROP for an owner
// entry, LO_DIAPGTOLOC for a schedule; else `diaConfiguracao`, else 10) of
// the month after the reference month, or, for an owner entry of a rental
// that charges rent in advance, of the month itself. A month before the
// rental's start month becomes the start month (`mesRef` changed,
// `substituido` set). A pay day the month lacks: no date.
struct Vencimento
{
    QString mesRef;
    std::optional<QDate> data;
    bool substituido = false;
};
enum class Lado { Proprietario, Programado };
Vencimento VencimentoDoMes(const QSqlDatabase &db, int locacao, const QString &mesRef, const QString &diaConfiguracao, Lado lado);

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

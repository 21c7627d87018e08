#pragma once

#include "platform/core/Currency.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <stdexcept>

// The reversal of one settled receipt, in one transaction: the header row
// is locked first, the entries the receipt consumed come back as new
// pending entries, the difference it carried to a later month goes, the
// posting is undone (deleted, or counter-booked today), the written-off bank
// title comes back, the receipt goes and, for owner receipts, the website is
// told. Either all of it is written or none.
namespace EstornoRecibos {

// Where the reversal is asked, which decides how the posting is undone,
// how owner entries come back and which website queue row is written.
enum class Origem {
    FormularioLocatario,    // the receipts form: the posting line is deleted
    FormularioProprietario,
    HistoricoLocatario,     // the histories: a counter-entry dated today
    HistoricoProprietario,  // queued through the website settings
    HistoricoImovel,        // queued whatever the settings
};

// A refusal the user reads; nothing was written.
class ErroEstorno : public std::runtime_error
{
public:
    explicit ErroEstorno(const QString &mensagem);
    QString mensagem() const { return QString::fromUtf8(what()); }
};

// A stored item that came back as a pending entry, with the entry's code.
struct LancamentoRestaurado
{
    int item = 0;
    QString tipo;
    QString descricao;
    QString mesRef;
    Currency valor;
    int codigo = 0;
};

struct Resultado
{
    QList<LancamentoRestaurado> restaurados;
};

// Reverses receipt `recibo` (RECIBLOC for the tenant origins, RECIBPRO for
// the owner ones). A receipt no longer there (reversed at another
// workstation) or whose carried difference a later receipt already settled
// is refused with ErroEstorno; database refusals reach the caller as
// ErroBanco. Either way nothing is written.
Resultado Estornar(const QSqlDatabase &db, Origem origem, int recibo);

} // namespace EstornoRecibos

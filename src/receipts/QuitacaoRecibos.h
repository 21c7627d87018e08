#pragma once

#include "common/library/EsperaTrava.h"

#include <QSqlDatabase>
#include <QString>

#include <chrono>
#include <optional>

namespace ds {
class MemDataSet;
}

// Settlement of the receipts form's in-memory receipts into the receipt
// tables: header, items, the cash-book or bank-account line, quick-entry
// rows and consumed entries removed, the partial-payment difference carried
// to a later month, open bank titles written off. Each receipt is one
// transaction: it is written whole or not at all, and the in-memory receipt
// is marked settled (QUITADO "S", RL_CODIGO, items' DRL_RECIBO) only after
// its commit. Receipts settled before a refusal stay settled.

// The form's choices at the moment its settle button is pressed.
struct OpcoesQuitacao
{
    QString modo;                   // "TODOS", "MARCADOS" or "SELECIONADO" (the current header)
    QString modoRecibo;             // ModoRecibo: "LOCATARIO" or "PROPRIETARIO"
    bool recebidoPeloBanco = false; // RGQuitacao: false "Caixa", true "Banco"
    bool lancar = true;             // RGLancar "Lançar no Caixa": "Sim"
    bool sintetico = false;         // RgTipoRecibo shown and on "Sintético": description lines not saved
    bool mesAMes = false;           // the run's CbRecibos on "Mês a Mês"
    bool lancamentoRapido = false;  // LancamentoRapido: quick-entry rows (LANCRAPIDGRAV) to remove
    // How long a receipt waits for its contract (or property) while another
    // workstation settles it, in whole seconds (rounded up); then it is
    // refused. The workstation's limit is EsperaTrava().
    std::chrono::milliseconds esperaTrava{EsperaTravaPadrao};
};

// What the settlement asks of the screen that started it. Messages go
// through the program's dialog routines; questions, progress and the
// "Cancelar" button through this.
class InterlocutorQuitacao
{
public:
    virtual ~InterlocutorQuitacao() = default;
    // A Yes/No question; true for Yes.
    virtual bool Perguntar(const QString &texto) = 0;
    // Before each receipt: the bar's percentage and LblLocacao1's text
    // ("Quitando 3/10").
    virtual void Progresso(int percentual, const QString &legenda) = 0;
    // Lets pending window events run (asked once per receipt, between
    // receipts); true when "Cancelar" was pressed since the run began.
    virtual bool Cancelado() = 0;
};

struct ResultadoQuitacao
{
    int quitados = 0;        // receipts committed in this run
    int erros = 0;           // receipts refused (already stored, lock, database refusal)
    bool interrompido = false; // stopped by a refusal or by "Cancelar": no closing message was shown
    bool imprimir = false;   // the user answered Yes to printing the settled receipts
};

// Settles the receipts of `cabecalhos` (CdsRecLocTemp) with their items from
// `itens` (CdsDRecLocTemp), visiting the headers in the dataset's current
// order (the grid's sorting): receipt numbers (SEQ_RECIBLOC / SEQ_RECIBPRO)
// follow it. "SELECIONADO" settles the current header only. Blocked receipts
// (see ReciboBloqueado) are passed over. The datasets' filters and cursors
// are put back afterwards; their grids are frozen meanwhile. Tenant receipts
// with an open bank title of their rental and month ask before settling.
ResultadoQuitacao QuitarRecibos(const QSqlDatabase &db, ds::MemDataSet &cabecalhos, ds::MemDataSet &itens,
                                const OpcoesQuitacao &opcoes, InterlocutorQuitacao &interlocutor);

// The checks every writer of tenant receipts makes inside its transaction
// before writing one. The tenant receipt already holding the rent of a
// rental's month, or a scheduled instalment's month; none when no receipt does.
std::optional<int> ReciboLocatarioDoAluguel(const QSqlDatabase &db, int locacao, const QString &mes);
std::optional<int> ReciboLocatarioDaParcela(const QSqlDatabase &db, int lancamentoProgramado, const QString &mes);
// Holds the rental's contract until the transaction ends: a second
// settlement of it waits here, then finds this one. Past the transaction's
// limit the engine refuses the wait (ErroBanco::esperaEsgotada()). Gives
// the rental's tenant as the locked row holds it (0 when none).
int TravarLocacaoRecibo(const QSqlDatabase &db, int locacao);

// BLOQUEADO of a receipt: its contract's block flag "S" and the block month
// ("MM/YY") not before the receipt's month. Tenant receipts read
// LO_BLOQUEIOLOC/LO_BLOQUEIOLOCMES, owner receipts LO_BLOQUEIOPROP/
// LO_BLOQUEIOPROPMES. An empty or unreadable month blocks nothing.
bool ReciboBloqueado(const QString &bloqueio, const QString &mesBloqueio, const QString &mesRef);
// The same over the current header of CdsRecLocTemp (property receipts,
// without a rental, are never blocked).
bool ReciboBloqueado(const ds::MemDataSet &cabecalhos, const QString &modoRecibo);

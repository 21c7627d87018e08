#pragma once

#include "collection/AcoesTitulos.h"
#include "ledger/Livro.h"
#include "platform/core/Currency.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Closing collection titles by hand, title by title: the provider's charge
// cancelled first (outside any transaction), then one transaction per title
// that changes it only while it is in the state read, and settles and posts
// what it collected. A title refused for a reason the user acts on is said
// and the run goes on; a provider or database refusal stops the run there,
// the titles before it kept. Messages and questions go through the
// program's dialog routines.

enum class AcaoBaixa { Baixar, Excluir, Liquidar };

struct PedidoBaixa
{
    AcaoBaixa acao = AcaoBaixa::Liquidar;
    bool filtrados = false;            // "Filtrados": every listed title not LIQUIDADO nor BAIXADOMAN, each paid today with its value
    QList<ChaveTitulo> titulos;
    QDate dataPagamento;               // "Selecionado": the values typed in the window
    Currency valorPago;
    Razao::Livro livro = Razao::Livro::Caixa;
    // A title written off or settled that went out in a file also records
    // that a write-off instruction is due at the bank (REMESSAOCORRENCIA).
    bool ocorrenciaBaixa = false;
};

// What a run asks of its window between titles.
class InterlocutorBaixa
{
public:
    virtual ~InterlocutorBaixa() = default;
    virtual void Progresso(int atual, int total) = 0;
    // Lets pending window events run; true once "Cancelar" was pressed.
    virtual bool Cancelado() = 0;
};

struct ResultadoBaixa
{
    int feitos = 0;            // titles changed
    bool interrompido = false; // stopped by a refusal or by "Cancelar"
    QStringList criticas;      // the settlements' critic blocks
};

ResultadoBaixa BaixarTitulos(const QSqlDatabase &db, const PedidoBaixa &pedido, InterlocutorBaixa &interlocutor);

// A consultation-only user ("C" of US_OPCOBBANCO) may not change titles:
// says so and gives false.
bool PodeAlterarTitulos();

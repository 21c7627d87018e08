#pragma once

#include <QString>

// The one rule of what may happen to a collection title (REMESSA) in each of
// its states (RM_SITUACAO): every path that settles or writes off a title asks
// it, in the title's transaction, before it changes or posts anything, so a
// payment is taken once whichever paths see it.

enum class MovimentoTitulo {
    QuitacaoManual,   // money taken by hand: the counter receipt, "Liquidar" of the manual write-off
    BaixaManual,      // written off by hand without money ("Baixar")
    LiquidacaoBanco,  // reported paid by a bank return or the provider's list
    ReciboDoLiquidado // the conference settles the receipt of a title the bank paid
};

enum class DecisaoTitulo {
    Permitido,
    JaQuitado, // its payment was taken before: nothing is posted again
    Recusado   // the state does not take that movement
};

// `reciboBaixaManual` is the title's RM_RECIBOBAIXAMANUAL: "S" when a write-off
// by hand came with money (a receipt or a book line).
DecisaoTitulo DecidirMovimentoTitulo(const QString &situacao, const QString &reciboBaixaManual, MovimentoTitulo movimento);

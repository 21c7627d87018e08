#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace ds {
class ClientDataSet;
}

// What the activity-log viewer asks of LOG: a period of days (both ends
// included, up to midnight after the last day) and, for each choice whose
// "Todos" box is unticked, its value. Every value is bound.
struct FiltroLog
{
    QDate de;
    QDate ate;
    std::optional<QString> usuario;
    std::optional<QString> tabela;
    std::optional<QString> terminal;
    std::optional<QString> operacao;  // "INCLUSÃO", "ALTERAÇÃO", "EXCLUSÃO"
    QString contendo;                 // blanks add nothing
};

// Closes the log chain and sets its statement and parameters for `filtro`;
// the caller opens it.
void AplicarFiltroLog(ds::ClientDataSet &log, const FiltroLog &filtro);

#pragma once

#include "platform/core/Currency.h"

#include <QSqlDatabase>
#include <QString>
#include <array>

namespace ds {
class DataSet;
}

// The fee chain of a contract, a property or a client: the values each
// registry holds, what each says of the next and the registry whose fees apply.
struct LinhaTaxas
{
    QString rotulo;
    std::array<Currency, 4> taxas{};  // rent commission, sales commission, contract fee, 13th-month fee
    QString aplicacao;
    bool preenchida = false;
};
struct EstruturaTaxas
{
    std::array<LinhaTaxas, 3> linhas;  // property, owner, settings
    QString cadastro;
};

// `tipo` "LOCAÇÃO", "IMÓVEIS" or "CLIENTES"; `configuracoes` the settings row.
EstruturaTaxas LerEstruturaTaxas(const QSqlDatabase &db, const QString &tipo, int codigo, const ds::DataSet &configuracoes);

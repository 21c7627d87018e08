#pragma once

#include "common/forms/PesquisaRapida.h"

#include <QVariant>
#include <optional>

// The sale registry's search, every typed value bound: a whole number is a
// sale or a property code, other text is looked for, accent- and
// case-blind and apostrophe-blind, in the buyer's and the owner's names and the property's
// address; the agency bar narrows by the main broker's agency (its second
// item to brokers without one, a later item by its code); both ends of the
// period are included.
struct PedidoPesquisaVendas
{
    QString texto;
    int itemAgencia = 0;
    QVariant codigoAgencia;
    QString de;   // the period boxes as typed ("dd/MM/yyyy")
    QString ate;
};

struct PesquisaVendas
{
    PesquisaRapida pesquisa;
    // The period box whose text is no date; the search cannot run.
    std::optional<QString> dataInvalida;
};

PesquisaVendas MontarPesquisaVendas(const PedidoPesquisaVendas &pedido);
// The text of a period box as a date (invalid when it is none).
QDate DataDaCaixa(const QString &texto);
// The condition of a broker-user's base text: only the sales he closed (a
// user without a broker sees none).
QString CondicaoCorretorUsuario(const QString &corretor);

#pragma once

#include "bank_return/ApropriacaoRetorno.h"
#include "pix/ProvedorCobranca.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The provider's settled charges for the return screen: read with the
// chosen account's own credentials, shown as a text dump, turned into the
// return run's titles. Reading writes nothing.
enum class TipoContaProvedor { Nenhum, Pix, Boleto };
TipoContaProvedor TipoDaConta(const QString &textoConta);

struct LeituraProvedor
{
    TipoContaProvedor tipo = TipoContaProvedor::Nenhum;
    QStringList relatorio;
    QList<TituloRetorno> titulos;  // boletos paid otherwise first, then those paid by Pix
    // The INI keys of [PIXAPAY] and the end of the period each read asked for:
    // the next read's start, recorded only after a complete run.
    QList<QPair<QString, QDateTime>> chaves;
};

// All the lists of the account's kind, whole, or the first failure (nothing read).
Desfecho LerLiquidadosProvedor(int conta, TipoContaProvedor tipo, const QDateTime &de, LeituraProvedor &leitura);

// A provider's date text: "yyyy-MM-dd[THH:mm:ss]" or "dd/MM/yyyy[ HH:mm:ss]";
// null when it is neither, or a date outside the years a return may name.
QDate DataProvedor(const QString &texto);

// Records each read's end as the next start.
void GravarInicioProximaLeitura(const LeituraProvedor &leitura);

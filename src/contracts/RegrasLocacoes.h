#pragma once

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>

// Rules of the contract registry that need no widget.

// The agency bar's choice: every agency, contracts whose property has none,
// or one agency (its code and the item's text for the label).
struct AgenciaPesquisa
{
    enum class Tipo { Todas, Sem, Uma } tipo = Tipo::Todas;
    int codigo = 0;
    QString texto;
};

struct PesquisaLocacoes
{
    QString sql;
    QList<std::pair<QString, QVariant>> parametros;
    QString rotulo;  // the filter label
    bool porNome = false;
};
// The list search on the registry's base text: a whole number is the
// contract's code; any other text is part of the tenant's, the property
// owner's or the recorded owner's name or of the address, accents and case
// folded by the collation, one bound pattern. `contendo` gives the fallback
// for names the collated cast refuses: CONTAINING, without the agency.
PesquisaLocacoes MontarPesquisaLocacoes(const QString &sqlBase, const AgenciaPesquisa &agencia, const QString &texto,
                                        bool contendo = false);

// The auxiliary code the agency generates for a contract: its prefix and its
// counter advanced by one (four digits at least), taken in the transaction
// open on `db`; none when the agency generates none.
std::optional<QString> GerarCodigoAuxiliar(const QSqlDatabase &db, int agencia);
// Whether another contract holds the auxiliary code (`locacao` 0: a new one).
bool CodigoAuxiliarEmUso(const QSqlDatabase &db, const QString &codigo, int locacao);
inline const QString CodigoAuxiliarRepetido =
    QStringLiteral("Desculpe, código auxiliar já cadastrado em outra locação.\rInforme outro código auxiliar");

// The warning of a new contract whose tenant or owner has unpaid
// receivables; empty when neither has.
QString AvisoContasEmAberto(const QSqlDatabase &db, int locatario, int proprietario);

// Months from the contract's start to its end: days / 30, halves to even.
int MesesDoContrato(const QDate &inicio, const QDate &fim);
// The effective start typed as the day base and the first month "MM/YY".
QString InicioPelaBase(int diaBase, const QString &inicioCobranca);

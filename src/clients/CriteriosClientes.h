#pragma once

#include "common/data/MontagemFiltro.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// The criteria of the special client filter and the condition and words they
// make, over the client list (CLIENTES with CLIENTESGRUPOS as CG): the role,
// a code range, a registration date range, a group and the kinds of rent
// collection, joined in that order. Typed codes and dates are checked before
// they enter the condition.
class CriteriosClientes
{
public:
    enum Papel { Locatario, Fiador, Proprietario, Interessado, Comprador, Todos };
    enum Cobranca { Carteira, Bancaria, Juridica, QtdeCobrancas };

    // The role's caption ("Locatário" … "Todos").
    static QString RotuloPapel(Papel papel);
    // The collection kind's caption ("Carteira", "Bancária", "Jurídica").
    static QString RotuloCobranca(Cobranca cobranca);

    Papel papel = Todos;
    QString codigoDe;
    QString codigoAte;
    QString dataDe;  // as the masked edits hold them ("  /  /    " when empty)
    QString dataAte;
    QString grupo;
    QList<bool> cobrancas = QList<bool>(QtdeCobrancas, true);

    ResultadoFiltro Montar() const;

    // The condition as a list of CLIENTES alone (CL, one row per client)
    // takes it: with a group, asked of the client's group rows, so that a
    // client of several groups is listed once.
    QString CondicaoPorCliente(const QString &condicao) const;

    // The group's description by its typed code (bound); empty when the code
    // is not a number or no group has it.
    static QString DescricaoGrupo(const QSqlDatabase &db, const QString &codigo);
};

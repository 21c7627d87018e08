#pragma once

#include "common/data/Cadeia.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <utility>

// A client's linked records: the properties it owns (archived ones too) and
// every rental it takes part in, as tenant, owner, guarantor, co-owner,
// participant or secondary tenant (one row per guarantor and secondary
// tenant row). Read-only lists on the main connection.
class VinculosCliente : public QObject
{
    Q_OBJECT

public:
    VinculosCliente(const QSqlDatabase &db, QObject *dono);

    Cadeia &imoveis() { return m_imoveis; }
    Cadeia &locacoes() { return m_locacoes; }

    // Opens the list for the client, or reads it again when it is open for
    // it already. The rows listed.
    int Abrir(Cadeia &lista, qint64 cliente);

    // The font colour of the current rental row by how the client takes
    // part (the later rule wins): tenant blue, owner green, guarantor maroon,
    // co-owner or participant orange, secondary tenant violet; invalid when
    // none applies.
    static QColor CorDaLinha(const ds::DataSet &linha, qint64 cliente);
    // The legend's words with their colours, in the rules' order.
    static QList<std::pair<QString, QColor>> Legenda();

private:
    Cadeia m_imoveis;
    Cadeia m_locacoes;
    qint64 m_clienteImoveis = -1;
    qint64 m_clienteLocacoes = -1;
};

#pragma once

#include "platform/data/ClientDataSet.h"
#include "platform/data/Provider.h"
#include "platform/data/SqlQuery.h"

#include <QObject>
#include <QString>

// The logged-user record of the main window: every user row with its
// broker's name, ordered by login name, read once when the main window is
// created and never refreshed (changed rights count from the next start).
// Its current row is the logged user's once a login positioned it; until
// then (no user registered, the maintenance login) every field reads empty.
class UsuarioLogado : public QObject
{
    Q_OBJECT

public:
    explicit UsuarioLogado(const QSqlDatabase &banco, QObject *parent = nullptr);

    // Moves to the user whose US_CODIGO is `codigo`; false when none.
    bool Posicionar(const QVariant &codigo);
    bool Logado() const { return m_logado; }

    // A field of the logged user's row, empty before a login.
    QString Campo(const QString &coluna) const;

    // Makes this record the one the program reads: the main window's hook,
    // the rights and the logged login name.
    void Instalar();

    SqlQuery dst_usuariologado;
    ds::Provider dsp_usuariologado;
    ds::ClientDataSet cds_usuariologado;

private:
    bool m_logado = false;
};

#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Which columns of the agency's tables must be filled: the NOT NULL flag the
// Firebird catalogue keeps per column, changed through ALTER TABLE so the
// server enforces it for every workstation. Catalogue look-ups bind the
// names; the names written into the statements are the catalogue's own,
// quoted.
namespace camposobrigatorios {

// The eight main tables, or every user table.
QStringList ListarTabelas(const QSqlDatabase &db, bool todas);

struct Campo
{
    QString tabela;
    QString campo;
    bool obrigatorio = false;
};
// The table's columns in name order, with their current flag.
QList<Campo> CamposDaTabela(const QSqlDatabase &db, const QString &tabela);

struct Alteracao
{
    QString tabela;
    QString campo;
    bool obrigar = false;
};
struct Resultado
{
    int aplicadas = 0;
    QStringList recusadas;  // "TABELA.CAMPO: reason", in the order asked
};
// Applies the asked changes that pass their checks, all in one transaction:
// a column asked to become required must hold no empty value, a column of
// the primary key stays required. Columns already in the asked state are
// left alone. Throws ErroBanco (nothing applied) when the engine refuses.
Resultado Aplicar(const QSqlDatabase &db, const QList<Alteracao> &alteracoes);

} // namespace camposobrigatorios

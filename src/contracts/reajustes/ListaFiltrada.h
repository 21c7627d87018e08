#pragma once

#include <QSqlDatabase>
#include <QString>
#include <memory>
#include <optional>

class Cadeia;
class QWidget;

// A window's own list chain over a base statement: every condition starts
// again from the base (a code, the filter builder's, marked rows).
class ListaFiltrada
{
public:
    ListaFiltrada(const QString &nome, const QString &tabela, const QString &sqlBase, const QSqlDatabase &db);
    ~ListaFiltrada();

    Cadeia &cadeia() { return *m_cadeia; }
    const QString &sqlBase() const { return m_sqlBase; }

    // Closes the list and gives the query its base statement back.
    void restaurarBase();
    // The base statement and the list open on it.
    void reabrirBase();
    // The base with `condicao` (bound parameter :PCODIGO = `codigo` when given), the list open.
    void reabrir(const QString &condicao, std::optional<int> codigo = std::nullopt);
    // The filter builder titled "Filtro ao " + `titulo`; its description, or
    // nothing when cancelled. A refused condition shows its error and lists
    // everything.
    std::optional<QString> filtrar(QWidget *dono, const QString &titulo);

private:
    std::unique_ptr<Cadeia> m_cadeia;
    QString m_sqlBase;
};

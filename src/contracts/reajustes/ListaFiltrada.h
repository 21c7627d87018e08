#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QStringList>
#include <memory>
#include <optional>

class Cadeia;
class QWidget;
namespace ds {
class DbGrid;
}

// The grid shows only these fields' columns, whenever its dataset opens.
void MostrarSoCampos(ds::DbGrid *grade, const QStringList &campos);

// A window's own list chain over a base statement: every condition starts
// again from the base (a code, the filter builder's, marked rows).
class ListaFiltrada
{
public:
    // The columns a grid shows (in the statement's order), with their titles.
    struct Coluna
    {
        const char *campo;
        const char *titulo;
        Qt::Alignment alinhamento = {};  // none: the field's own
    };
    ListaFiltrada(const QString &nome, const QString &tabela, const QString &sqlBase, const QSqlDatabase &db,
                  QList<Coluna> colunas);
    // Over a chain another module owns: the text it holds now is the base,
    // given back by restaurarBase.
    ListaFiltrada(Cadeia &cadeia, QList<Coluna> colunas);
    ~ListaFiltrada();

    Cadeia &cadeia() { return *m_cadeia; }
    QStringList campos() const;
    const QString &sqlBase() const { return m_sqlBase; }

    // Closes the list and gives the query its base statement back.
    void restaurarBase();
    // The base statement and the list open on it.
    void reabrirBase();
    // The base with `condicao` and its bound values, the list open.
    void reabrir(const QString &condicao, const QList<std::pair<QString, QVariant>> &valores = {});
    // The filter builder titled "Filtro ao " + `titulo`; its description, or
    // nothing when cancelled. A refused condition shows its error and lists
    // everything. `condicaoFixa`, when given, always joins the builder's.
    std::optional<QString> filtrar(QWidget *dono, const QString &titulo, const QString &condicaoFixa = {});

private:
    void abrir();

    std::unique_ptr<Cadeia> m_propria;
    Cadeia *m_cadeia;
    QList<Coluna> m_colunas;
    QString m_sqlBase;
};

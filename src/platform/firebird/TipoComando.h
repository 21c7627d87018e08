#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// What kind of statement a text is, as the engine itself reads it: the text
// is prepared (never run) in a read-only transaction of its own.
namespace TipoComando {

enum class Tipo {
    Invalido,      // the engine refuses the text (two statements, a syntax error)
    Select,
    SelectComTrava,  // select … for update / with lock
    Outro,         // insert, update, delete, execute procedure, DDL, …
};

// Where an output column comes from, as the engine describes it: the
// relation and field it reads unchanged (through derived tables and renames
// too); both empty for a computed column.
struct Coluna
{
    QString relacao;
    QString campo;
    QString apelido;
    bool blob = false;  // its values are BLOBs, read whole by the driver
};

struct Resultado
{
    Tipo tipo = Tipo::Invalido;
    QString erro;  // the engine's reason for Invalido
    long codigo = 0;  // its first code (isc_no_priv, …) and that code's texts
    QStringList argumentos;
    QList<std::pair<long, QStringList>> codigos;  // every code of the refusal with its texts
    QList<Coluna> colunas;  // of a select
};

// Named parameters (":PCODIGO") are read as placeholders.
Resultado Ler(const QSqlDatabase &db, const QString &sql);

} // namespace TipoComando

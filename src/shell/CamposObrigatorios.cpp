/*
 * Reads table and column names from Firebird's system tables and switches columns between optional
 * and required. Aplicar first checks the asked changes against the current catalogue and collects
 * the ALTER TABLE commands, then runs them together in one transaction. A change that fails a
 * check is listed with its reason and does not stop the others, whereas a command that throws
 * leaves before the commit.
 */
#include "shell/CamposObrigatorios.h"

#include "platform/data/Conexao.h"
#include "platform/data/SqlQuery.h"

#include <QSet>

namespace camposobrigatorios {

namespace {

// Views carry a compiled definition in RDB$VIEW_BLR, so the null test keeps tables only. The text
// ends inside its WHERE clause, so ListarTabelas can append another condition.
const QString Relacoes = QStringLiteral(
    "SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$VIEW_BLR IS NULL AND (RDB$SYSTEM_FLAG = 0 OR RDB$SYSTEM_FLAG IS NULL)");

QString Citado(const QString &nome)
{
    // Inner quotes are doubled, so A"B becomes "A""B" and stays one identifier.
    return u'"' + QString(nome).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QStringList Coluna(SqlQuery &q)
{
    QStringList valores;
    // Catalogue names can come padded with blanks, which would break later comparisons with
    // a.campo.
    for (q.open(); !q.eof(); q.next())
        valores << q.value(0).toString().trimmed();
    return valores;
}

QSet<QString> ChavePrimaria(const QSqlDatabase &db, const QString &tabela)
{
    SqlQuery q(db);
    // A primary key constraint names its index, and the index segments name the columns, one row
    // each for a composite key.
    q.setSql(QStringLiteral("SELECT S.RDB$FIELD_NAME FROM RDB$RELATION_CONSTRAINTS C "
                            "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
                            "WHERE C.RDB$RELATION_NAME = :PTABELA AND C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'"));
    q.setParam(QStringLiteral("PTABELA"), tabela);
    const QStringList campos = Coluna(q);
    return {campos.begin(), campos.end()};
}

bool TemVazios(const QSqlDatabase &db, const QString &tabela, const QString &campo)
{
    SqlQuery q(db);
    // One row is enough to answer. Only NULL counts as empty; a column holding an empty string
    // passes.
    q.setSql(QStringLiteral("SELECT FIRST 1 1 FROM ") + Citado(tabela) + QStringLiteral(" WHERE ") + Citado(campo)
             + QStringLiteral(" IS NULL"));
    q.open();
    return !q.eof();
}

} // namespace

QStringList ListarTabelas(const QSqlDatabase &db, bool todas)
{
    SqlQuery q(db);
    q.setSql(Relacoes
             + (todas ? QString()
                      : QStringLiteral(" and ((RDB$RELATION_NAME = 'LOCACOES') OR (RDB$RELATION_NAME = 'IMOVEIS') OR "
                                       "(RDB$RELATION_NAME = 'CLIENTES') OR (RDB$RELATION_NAME = 'VENDAS') OR "
                                       "(RDB$RELATION_NAME = 'CIDADES') OR (RDB$RELATION_NAME = 'BAIRROS') OR "
                                       "(RDB$RELATION_NAME = 'PROTOCOLOS') OR (RDB$RELATION_NAME = 'INTERESSADOS'))"))
             + QStringLiteral(" ORDER BY RDB$RELATION_NAME"));
    return Coluna(q);
}

QList<Campo> CamposDaTabela(const QSqlDatabase &db, const QString &tabela)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("SELECT RDB$FIELD_NAME, RDB$NULL_FLAG FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = :PTABELA "
                            "ORDER BY RDB$FIELD_NAME"));
    q.setParam(QStringLiteral("PTABELA"), tabela);
    QList<Campo> campos;
    // RDB$NULL_FLAG is 1 for a required column; a null flag converts to 0 and reads as optional.
    for (q.open(); !q.eof(); q.next())
        campos.append({tabela, q.value(0).toString().trimmed(), q.value(1).toInt() == 1});
    return campos;
}

Resultado Aplicar(const QSqlDatabase &db, const QList<Alteracao> &alteracoes)
{
    Resultado resultado;
    QStringList comandos;
    for (const Alteracao &a : alteracoes) {
        const QList<Campo> campos = CamposDaTabela(db, a.tabela);
        const auto atual = std::find_if(campos.begin(), campos.end(), [&](const Campo &c) { return c.campo == a.campo; });
        const QString nome = a.tabela + u'.' + a.campo;
        if (atual == campos.end()) {
            resultado.recusadas << nome + QStringLiteral(": campo não encontrado");
            continue;
        }
        // A column already in the asked state counts neither as applied nor as refused.
        if (atual->obrigatorio == a.obrigar)
            continue;
        if (a.obrigar && TemVazios(db, a.tabela, a.campo)) {
            resultado.recusadas << nome + QStringLiteral(": há registros com o campo em branco");
            continue;
        }
        if (!a.obrigar && ChavePrimaria(db, a.tabela).contains(a.campo)) {
            resultado.recusadas << nome + QStringLiteral(": o campo faz parte da chave primária");
            continue;
        }
        comandos << QStringLiteral("ALTER TABLE ") + Citado(a.tabela) + QStringLiteral(" ALTER ") + Citado(a.campo)
                        + (a.obrigar ? QStringLiteral(" SET NOT NULL") : QStringLiteral(" DROP NOT NULL"));
    }
    // No transaction is opened when nothing is left to run.
    if (comandos.isEmpty())
        return resultado;
    Transacao transacao(db);
    for (const QString &comando : comandos)
        SqlQuery::executarDireto(db, comando);
    transacao.commit();
    resultado.aplicadas = int(comandos.size());
    return resultado;
}

} // namespace camposobrigatorios

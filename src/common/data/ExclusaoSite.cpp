/*
 * Queues rows in EXCLUIRDOSITE, keyed by title number or, failing that, by receipt. Linha picks
 * the column and value for both entry points, and Desligada is the one SQL test of the settings
 * they share. The single insert evaluates that test inside its own statement, while the run object
 * evaluates it once and keeps the answer for its lifetime.
 */
#include "common/data/ExclusaoSite.h"

#include "platform/data/SqlQuery.h"

namespace {

// Whether the settings' first row keeps rows off the queue, as a select
// expression.
const QString Desligada = QStringLiteral("COALESCE((SELECT FIRST 1 IIF(CF_BOLETOSRECIBOSSITE = 'D' OR CF_ENVIARRECIBOBOLETO = 2, 1, 0) "
                                         "FROM CONFIGURACOES), 0)");

// The row's column (the title's number, else the receipt's) and value;
// nothing when both are blank.
std::optional<std::pair<QString, QString>> Linha(const QString &NossoNumero, const QString &Recibo)
{
    const QString nossoNumero = NossoNumero.trimmed();
    if (!nossoNumero.isEmpty())
        return std::pair{QStringLiteral("NOSSONUMERO"), nossoNumero};
    const QString recibo = Recibo.trimmed();
    if (!recibo.isEmpty())
        return std::pair{QStringLiteral("RECIBO"), recibo};
    return std::nullopt;
}

} // namespace

void IncluirExclusaoSite(const QSqlDatabase &db, const QString &NossoNumero, const QString &Recibo, const QString &Descricao)
{
    const auto linha = Linha(NossoNumero, Recibo);
    if (!linha)
        return;
    // The settings decide in the same statement.
    SqlQuery q(db);
    // RDB$DATABASE has exactly one row, so the select yields one row to insert, or none when the
    // settings test gives 1. The casts give the parameters a type, which Firebird cannot infer in
    // a select list. The column name comes from Linha's two fixed texts, not from input.
    q.setSql(QStringLiteral("INSERT INTO EXCLUIRDOSITE (%1, DESCRICAO) SELECT CAST(:PVALOR AS VARCHAR(20)), CAST(:PDESCRICAO AS VARCHAR(200)) "
                            "FROM RDB$DATABASE WHERE %2 = 0")
                 .arg(linha->first, Desligada));
    q.setParam(QStringLiteral("PVALOR"), linha->second);
    q.setParam(QStringLiteral("PDESCRICAO"), Descricao);
    q.execSql();
}

FilaExclusaoSite::FilaExclusaoSite(const QSqlDatabase &db)
    : m_db(db)
{
}

void FilaExclusaoSite::Incluir(const QString &NossoNumero, const QString &Recibo, const QString &Descricao)
{
    const auto linha = Linha(NossoNumero, Recibo);
    if (!linha)
        return;
    SqlQuery q(m_db);
    // Read at the first row that is not blank. If the read throws, the flag stays empty and the
    // next call reads again.
    if (!m_desligada) {
        q.setSql(QStringLiteral("SELECT ") + Desligada + QStringLiteral(" FROM RDB$DATABASE"));
        q.open();
        m_desligada = q.value(0).toInt() != 0;
        q.close();
    }
    if (*m_desligada)
        return;
    static const QString Insercao = QStringLiteral("INSERT INTO EXCLUIRDOSITE (NOSSONUMERO, DESCRICAO) VALUES (:PVALOR, :PDESCRICAO)");
    static const QString InsercaoRecibo = QStringLiteral("INSERT INTO EXCLUIRDOSITE (RECIBO, DESCRICAO) VALUES (:PVALOR, :PDESCRICAO)");
    q.setSql(linha->first == u"NOSSONUMERO" ? Insercao : InsercaoRecibo);
    q.setParam(QStringLiteral("PVALOR"), linha->second);
    q.setParam(QStringLiteral("PDESCRICAO"), Descricao);
    q.execSql();
}

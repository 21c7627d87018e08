#include "platform/data/SqlQuery.h"

#include "platform/data/ErroBanco.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

namespace {

// Firebird's type code for CHAR (the low bit marks a nullable column).
constexpr int SqlText = 452;

QString semDoisPontos(const QString &nome)
{
    return nome.startsWith(u':') ? nome.mid(1) : nome;
}

} // namespace

SqlQuery::SqlQuery(const QSqlDatabase &db)
    : m_db(db)
    , m_query(db)
{
}

void SqlQuery::setSql(const QString &sql)
{
    close();
    m_sql = sql;
    m_params.clear();
}

void SqlQuery::setParam(const QString &nome, const QVariant &valor)
{
    const QString n = semDoisPontos(nome);
    for (auto &p : m_params) {
        if (p.first.compare(n, Qt::CaseInsensitive) == 0) {
            p.second = valor;
            return;
        }
    }
    m_params.append({n, valor});
}

void SqlQuery::executar(bool select)
{
    close();
    m_query = QSqlQuery(m_db);
    m_query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    m_query.setForwardOnly(true);
    bool ok;
    if (m_params.isEmpty()) {
        ok = m_query.exec(m_sql);
    } else {
        ok = m_query.prepare(m_sql);
        if (ok) {
            for (const auto &[nome, valor] : m_params) {
                const QVariant v = valor.typeId() == qMetaTypeId<Currency>() ? valor.value<Currency>().toVariant() : valor;
                m_query.bindValue(u':' + nome, v);
            }
            ok = m_query.exec();
        }
    }
    if (!ok)
        throw ErroBanco::de(m_query.lastError(), m_sql);
    if (!select)
        return;
    const QSqlRecord rec = m_query.record();
    for (int i = 0; i < rec.count(); ++i) {
        m_nomes << rec.fieldName(i).toUpper();
        m_ehChar << ((rec.field(i).typeID() & ~1) == SqlText);
    }
    m_open = true;
    m_positioned = m_query.next();
    m_empty = !m_positioned;
}

void SqlQuery::open()
{
    executar(true);
}

void SqlQuery::execSql()
{
    executar(false);
    m_query.finish();
}

void SqlQuery::close()
{
    if (m_query.isActive())
        m_query.finish();
    m_open = false;
    m_positioned = false;
    m_empty = true;
    m_nomes.clear();
    m_ehChar.clear();
}

void SqlQuery::next()
{
    if (m_positioned)
        m_positioned = m_query.next();
}

int SqlQuery::fieldIndex(const QString &campo) const
{
    return int(m_nomes.indexOf(campo.toUpper()));
}

QVariant SqlQuery::lerCampo(int indice) const
{
    QVariant v = m_query.value(indice);
    if (indice < m_ehChar.size() && m_ehChar.at(indice) && !v.isNull()) {
        QString s = v.toString();
        qsizetype fim = s.size();
        while (fim > 0 && s.at(fim - 1) == u' ')
            --fim;
        s.truncate(fim);
        v = s;
    }
    return v;
}

QVariant SqlQuery::value(int indice) const
{
    if (!m_positioned || indice < 0 || indice >= m_nomes.size())
        throw ErroBanco(QStringLiteral("Campo %1 fora do resultado").arg(indice), 0, m_sql);
    return lerCampo(indice);
}

QVariant SqlQuery::value(const QString &campo) const
{
    const int i = fieldIndex(campo);
    if (i < 0)
        throw ErroBanco(QStringLiteral("Campo '%1' não encontrado").arg(campo), 0, m_sql);
    if (!m_positioned)
        throw ErroBanco(QStringLiteral("Nenhum registro posicionado"), 0, m_sql);
    return lerCampo(i);
}

void SqlQuery::executarDireto(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw ErroBanco::de(q.lastError(), sql);
}

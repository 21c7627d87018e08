#include "platform/data/SqlQuery.h"

#include "platform/data/Conexao.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/RegistroTransacoes.h"
#include "platform/firebird/ComandoPreparado.h"

#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>

#include <ibase.h>

#include <mutex>
#include <optional>

namespace {

// Firebird's type code for CHAR (the low bit marks a nullable column).
constexpr int SqlText = 452;

QString semDoisPontos(const QString &nome)
{
    return nome.startsWith(u':') ? nome.mid(1) : nome;
}

// The second column of a name becomes NAME_1, the third NAME_2, skipping
// suffixed names the result already holds.
QString nomeUnico(const QString &nome, const QStringList &usados)
{
    if (!usados.contains(nome))
        return nome;
    for (int n = 1;; ++n) {
        const QString candidato = nome + u'_' + QString::number(n);
        if (!usados.contains(candidato))
            return candidato;
    }
}

// `comprimento` in bytes; `escala` the decimals of a NUMERIC column.
SqlQuery::Coluna descreverColuna(int tipoQt, qint64 comprimento, int escala, const QString &tabela, const QString &nome)
{
    using ds::FieldType;
    SqlQuery::Coluna c;
    c.nome = nome;
    c.tabela = tabela.toUpper();
    switch (tipoQt) {
    case QMetaType::Int:
        c.tipo = FieldType::Integer;
        break;
    case QMetaType::LongLong:
        c.tipo = FieldType::LargeInt;
        break;
    case QMetaType::Double:
        // NUMERIC/DECIMAL carry their scale in the precision; money fits the
        // four decimals of Currency, rates with more keep their own scale.
        c.escala = escala;
        c.precisao = int(comprimento);
        c.tipo = c.escala == 0 ? FieldType::Float : c.escala <= 4 ? FieldType::Currency : FieldType::Decimal;
        break;
    case QMetaType::QDate:
        c.tipo = FieldType::Date;
        break;
    case QMetaType::QTime:
        c.tipo = FieldType::Time;
        break;
    case QMetaType::QDateTime:
        c.tipo = FieldType::DateTime;
        break;
    case QMetaType::Bool:
        c.tipo = FieldType::Boolean;
        break;
    case QMetaType::QByteArray:
        // A text blob reports its character set where a binary one reports 0.
        c.tipo = escala != 0 ? FieldType::Memo : FieldType::Blob;
        break;
    default:
        c.tipo = FieldType::String;
        // Lengths come in bytes of the UTF8 connection, four per character.
        c.tamanho = int(comprimento / 4);
        break;
    }
    return c;
}

// "35.050000000000004" at two places is "35.05", "9.995" is "10.00": the
// digits past the scale are a double's noise, rounded off on the text itself
// (halves away from zero, the sign kept) without reading a double again.
QString ArredondarTexto(const QString &texto, qsizetype ponto, int escala)
{
    const qsizetype fim = ponto + 1 + escala;
    if (fim >= texto.size() || !texto.at(fim).isDigit())
        return texto;
    QString r = texto.left(escala > 0 ? fim : ponto);
    if (texto.at(fim) < u'5')
        return r;
    qsizetype i = r.size() - 1;
    for (; i >= 0; --i) {
        const QChar c = r.at(i);
        if (c == u'.')
            continue;
        if (!c.isDigit())
            break;
        if (c != u'9') {
            r[i] = QChar(c.unicode() + 1);
            return r;
        }
        r[i] = u'0';
    }
    r.insert(i + 1, u'1');
    return r;
}

// The driver gives some NUMERIC values through a double ("3e+05" for
// 300000.00, "1234567.8900000001"): such a text is put back to the column's
// scale. Texts already in plain decimal form are kept as they are.
QString DecimalExato(const QString &texto, int escala)
{
    const qsizetype ponto = texto.indexOf(u'.');
    const bool exponencial = texto.contains(u'e', Qt::CaseInsensitive);
    if (!exponencial && (ponto < 0 || texto.size() - ponto - 1 <= escala))
        return texto;
    if (!exponencial)
        return ArredondarTexto(texto, ponto, escala);
    bool ok = false;
    const double valor = texto.toDouble(&ok);
    return ok ? QString::number(valor, 'f', escala) : texto;
}

// The precision of a table's NUMERIC column, from the catalogue; kept by
// attachment, as the engine's own metadata cache keeps it.
int PrecisaoNumerica(const QSqlDatabase &db, const QString &tabela, const QString &coluna, qint64 semCatalogo)
{
    static std::mutex trava;
    static QHash<QString, qint64> lidas;
    const QVariant anexo = db.driver() ? db.driver()->handle() : QVariant();
    const QString chave = anexo.metaType() == QMetaType::fromType<isc_db_handle>()
                              ? QString::number(anexo.value<isc_db_handle>()) + u'|' + tabela + u'|' + coluna
                              : QString();
    if (!chave.isEmpty()) {
        std::lock_guard guarda(trava);
        if (const auto i = lidas.constFind(chave); i != lidas.cend())
            return int(*i);
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("select b.RDB$FIELD_PRECISION from RDB$RELATION_FIELDS a, RDB$FIELDS b "
                             "where b.RDB$FIELD_NAME = a.RDB$FIELD_SOURCE and a.RDB$RELATION_NAME = ? and a.RDB$FIELD_NAME = ?"));
    q.addBindValue(tabela);
    q.addBindValue(coluna);
    if (!q.exec())
        return int(semCatalogo);
    const qint64 precisao = q.next() ? q.value(0).toInt() : semCatalogo;
    if (!chave.isEmpty()) {
        std::lock_guard guarda(trava);
        lidas.insert(chave, precisao);
    }
    return int(precisao);
}

// The result's columns as the engine describes the statement. The driver's
// own description (QSqlQuery::record) runs a catalogue query for every
// NUMERIC column on every open, more than most statements cost themselves.
// False (nothing described) when the statement cannot be reached or holds a
// type whose description is left to the driver.
bool DescreverResultado(isc_stmt_handle comando, const QSqlDatabase &db, QStringList &nomes, QVector<bool> &ehChar,
                        QVector<SqlQuery::Coluna> &colunas)
{
    if (!comando)
        return false;
    ISC_STATUS_ARRAY status;
    QByteArray memoria(XSQLDA_LENGTH(1), '\0');
    auto *da = reinterpret_cast<XSQLDA *>(memoria.data());
    da->version = SQLDA_VERSION1;
    da->sqln = 1;
    if (isc_dsql_describe(status, &comando, SQL_DIALECT_V6, da))
        return false;
    if (da->sqld > da->sqln) {
        const short n = da->sqld;
        memoria = QByteArray(XSQLDA_LENGTH(n), '\0');
        da = reinterpret_cast<XSQLDA *>(memoria.data());
        da->version = SQLDA_VERSION1;
        da->sqln = n;
        if (isc_dsql_describe(status, &comando, SQL_DIALECT_V6, da))
            return false;
    }
    QStringList n;
    QVector<bool> c;
    QVector<SqlQuery::Coluna> d;
    for (int i = 0; i < da->sqld; ++i) {
        const XSQLVAR &v = da->sqlvar[i];
        const std::optional<int> tipo = ComandoPreparado::TipoQt(v);
        if (!tipo)
            return false;
        const QString nome = nomeUnico(QString::fromLatin1(v.aliasname, v.aliasname_length).simplified().toUpper(), n);
        const QString tabela = QString::fromLatin1(v.relname, v.relname_length);
        // The engine gives a NUMERIC's storage size; the data sets take its declared precision.
        const qint64 comprimento = v.sqlscale < 0 && !tabela.isEmpty()
                                       ? PrecisaoNumerica(db, tabela, QString::fromLatin1(v.sqlname, v.sqlname_length), v.sqllen)
                                       : v.sqllen;
        n << nome;
        c << ((v.sqltype & ~1) == SqlText);
        d << descreverColuna(*tipo, comprimento, qAbs(int(v.sqlscale)), tabela, nome);
    }
    nomes = n;
    ehChar = c;
    colunas = d;
    return true;
}

// SAVEPOINT, RELEASE or ROLLBACK as the statement's first word.
bool ComandoDePontoSalvo(const QString &sql)
{
    qsizetype i = 0;
    while (i < sql.size() && sql.at(i).isSpace())
        ++i;
    const QStringView resto = QStringView(sql).mid(i);
    for (const QLatin1StringView palavra : {QLatin1StringView("SAVEPOINT"), QLatin1StringView("RELEASE"), QLatin1StringView("ROLLBACK")}) {
        if (resto.startsWith(palavra, Qt::CaseInsensitive)
            && (resto.size() == palavra.size() || !(resto.at(palavra.size()).isLetterOrNumber() || resto.at(palavra.size()) == u'_')))
            return true;
    }
    return false;
}

// A result's description as DescreverResultado gives it.
struct DescricaoResultado
{
    QStringList nomes;
    QVector<bool> ehChar;
    QVector<SqlQuery::Coluna> colunas;
};

} // namespace

SqlQuery::SqlQuery(const QSqlDatabase &db)
    : m_db(db)
{
}

void SqlQuery::setDatabase(const QSqlDatabase &db)
{
    close();
    m_db = db;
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

void SqlQuery::setParam(int indice, const QVariant &valor)
{
    const QStringList nomes = paramNames();
    if (indice < 0 || indice >= nomes.size())
        throw ErroBanco(QStringLiteral("Parâmetro %1 fora do comando").arg(indice), 0, m_sql);
    setParam(nomes.at(indice), valor);
}

QVariant SqlQuery::param(const QString &nome) const
{
    const QString n = semDoisPontos(nome);
    for (const auto &p : m_params) {
        if (p.first.compare(n, Qt::CaseInsensitive) == 0)
            return p.second;
    }
    return {};
}

QStringList SqlQuery::paramNames() const
{
    QStringList nomes;
    const auto nomeOuNumero = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; };
    const qsizetype n = m_sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = m_sql.at(i);
        if (c == u'\'' || c == u'"') {
            const qsizetype fim = m_sql.indexOf(c, i + 1);
            i = fim < 0 ? n : fim;
        } else if (c == u'-' && i + 1 < n && m_sql.at(i + 1) == u'-') {
            // The engine ends the comment at a line feed or a carriage return.
            while (i + 1 < n && m_sql.at(i + 1) != u'\n' && m_sql.at(i + 1) != u'\r')
                ++i;
        } else if (c == u'/' && i + 1 < n && m_sql.at(i + 1) == u'*') {
            const qsizetype fim = m_sql.indexOf(QStringLiteral("*/"), i + 2);
            i = fim < 0 ? n : fim + 1;
        } else if (c == u':' && i + 1 < n && (m_sql.at(i + 1).isLetter() || m_sql.at(i + 1) == u'_')) {
            qsizetype fim = i + 1;
            while (fim < n && nomeOuNumero(m_sql.at(fim)))
                ++fim;
            const QString nome = m_sql.mid(i + 1, fim - i - 1);
            if (!nomes.contains(nome, Qt::CaseInsensitive))
                nomes << nome;
            i = fim - 1;
        }
    }
    return nomes;
}

// A statement run many times in short transactions (one per title of a run)
// would be prepared again in each by the driver.
bool SqlQuery::executarPreparado(quintptr transacao, bool select, std::chrono::steady_clock::time_point inicio)
{
    std::shared_ptr<ComandoPreparado> comando = ComandoPreparado::Tomar(
        m_db, m_sql, m_params.isEmpty() ? ComandoPreparado::Marcadores::Nenhum : ComandoPreparado::Marcadores::Nomeados, transacao);
    if (!comando)
        return false;
    // Bound by name as the driver binds them: the exact name, a missing one null.
    QVector<QVariant> valores;
    for (const QString &marcador : comando->marcadores()) {
        QVariant v;
        for (const auto &[nome, valor] : m_params) {
            if (marcador.size() == nome.size() + 1 && QStringView(marcador).mid(1) == nome) {
                v = valor.typeId() == qMetaTypeId<Currency>() ? valor.value<Currency>().toVariant() : valor;
                break;
            }
        }
        valores << v;
    }
    QSqlError erro;
    if (!comando->executar(transacao, valores, erro))
        throw ErroBanco::doComando(erro, m_sql, m_db, inicio);
    m_comando = std::move(comando);
    if (!select)
        return true;
    // Described once per prepared statement: the description is the same on every run.
    if (const auto descricao = std::static_pointer_cast<const DescricaoResultado>(m_comando->descricao())) {
        m_nomes = descricao->nomes;
        m_ehChar = descricao->ehChar;
        m_colunas = descricao->colunas;
    } else if (DescreverResultado(m_comando->handle(), m_db, m_nomes, m_ehChar, m_colunas)) {
        m_comando->guardarDescricao(std::make_shared<const DescricaoResultado>(DescricaoResultado{m_nomes, m_ehChar, m_colunas}));
    } else {
        soltar();
        throw ErroBanco(QStringLiteral("Resultado sem descrição"), 0, m_sql);
    }
    m_open = true;
    m_positioned = buscarLinha(inicio);
    m_empty = !m_positioned;
    return true;
}

namespace {

// The engine's handle of the statement the driver prepared.
isc_stmt_handle HandleDoDriver(const QSqlQuery &query)
{
    const QSqlResult *resultado = query.result();
    const QVariant h = resultado ? resultado->handle() : QVariant();
    return h.metaType() == QMetaType::fromType<isc_stmt_handle>() ? h.value<isc_stmt_handle>() : 0;
}

} // namespace

void SqlQuery::executar(bool select)
{
    close();
    const auto inicio = std::chrono::steady_clock::now();
    // The transaction's own, checked: a lost one throws before anything runs.
    if (const auto transacao = RegistroTransacoes::Motor(m_db); transacao && executarPreparado(*transacao, select, inicio))
        return;
    QSqlQuery &query = m_query.emplace(m_db);
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    query.setForwardOnly(true);
    bool ok;
    if (m_params.isEmpty() && !m_sql.contains(u'?')) {
        ok = query.exec(m_sql);
    } else if (m_params.isEmpty()) {
        // The driver sends a "?" it was given no value for as whatever its
        // buffer held: null, as the engine's path binds it.
        ok = query.prepare(m_sql);
        for (int i = ok ? ComandoPreparado::Parametros(HandleDoDriver(query)) : 0; i > 0; --i)
            query.addBindValue(QVariant());
        ok = ok && query.exec();
    } else {
        ok = query.prepare(m_sql);
        if (ok) {
            for (const auto &[nome, valor] : m_params) {
                const QVariant v = valor.typeId() == qMetaTypeId<Currency>() ? valor.value<Currency>().toVariant() : valor;
                query.bindValue(u':' + nome, v);
            }
            // The driver writes a number too big for its parameter cut: another number.
            const QString recusa = ComandoPreparado::RecusaDosValores(HandleDoDriver(query), query.boundValues());
            if (!recusa.isEmpty()) {
                soltar();
                throw ErroBanco(recusa, 0, m_sql);
            }
            ok = query.exec();
        }
    }
    if (!ok) {
        const QSqlError erro = query.lastError();
        soltar();
        throw ErroBanco::doComando(erro, m_sql, m_db, inicio);
    }
    if (!select)
        return;
    if (!DescreverResultado(HandleDoDriver(query), m_db, m_nomes, m_ehChar, m_colunas)) {
        const QSqlRecord rec = query.record();
        for (int i = 0; i < rec.count(); ++i) {
            const QSqlField campo = rec.field(i);
            const QString nome = nomeUnico(campo.name().toUpper(), m_nomes);
            m_nomes << nome;
            m_ehChar << ((campo.typeID() & ~1) == SqlText);
            m_colunas << descreverColuna(campo.metaType().id(), campo.length(), campo.precision(), campo.tableName(), nome);
        }
    }
    m_open = true;
    m_positioned = buscarLinha(inicio);
    m_empty = !m_positioned;
}

// The driver ends the rows on a fetch the engine refused (a value that cannot
// be transliterated, a lost connection) as if the result were over: that
// error is raised here instead of passing for the end of the rows.
// A select … with lock takes each row's lock as the row is fetched: the wait,
// and its limit, fall here.
bool SqlQuery::buscarLinha(std::chrono::steady_clock::time_point inicio)
{
    if (m_comando) {
        QSqlError erro;
        if (m_comando->proxima(erro))
            return true;
        if (erro.type() != QSqlError::NoError)
            throw ErroBanco::doComando(erro, m_sql, m_db, inicio);
        soltar();
        return false;
    }
    if (m_query && m_query->next())
        return true;
    if (m_query && m_query->lastError().type() != QSqlError::NoError)
        throw ErroBanco::doComando(m_query->lastError(), m_sql, m_db, inicio);
    soltar();
    return false;
}

// Outside a transaction of ours the driver runs a statement in a snapshot
// transaction of its own that ends only when its result is dropped, not when
// the rows are over: kept, it would stop the engine from collecting old record
// versions for as long as this object lives.
void SqlQuery::soltar()
{
    m_comando.reset();
    m_query.reset();
}

void SqlQuery::open()
{
    executar(true);
}

int SqlQuery::execSql()
{
    executar(false);
    const int linhas = m_comando ? m_comando->linhasAfetadas() : m_query ? m_query->numRowsAffected() : 0;
    soltar();
    return linhas;
}

void SqlQuery::preparar()
{
    QSqlQuery q(m_db);
    if (!q.prepare(m_sql))
        throw ErroBanco::de(q.lastError(), m_sql);
}

void SqlQuery::close()
{
    soltar();
    m_open = false;
    m_positioned = false;
    m_empty = true;
    m_nomes.clear();
    m_ehChar.clear();
    m_colunas.clear();
}

void SqlQuery::next()
{
    if (m_positioned)
        m_positioned = buscarLinha(std::chrono::steady_clock::now());
}

int SqlQuery::fieldIndex(const QString &campo) const
{
    return int(m_nomes.indexOf(campo.toUpper()));
}

QVariant SqlQuery::lerCampo(int indice) const
{
    QVariant v = m_comando ? m_comando->valor(indice) : m_query ? m_query->value(indice) : QVariant();
    if (!v.isNull() && indice < m_colunas.size() && m_colunas.at(indice).escala > 0 && v.typeId() == QMetaType::QString)
        return DecimalExato(v.toString(), m_colunas.at(indice).escala);
    // The driver's text is shared with its row cache: trimmed, it is copied
    // once, and only when it ends in blanks.
    if (indice < m_ehChar.size() && m_ehChar.at(indice) && !v.isNull()) {
        if (v.typeId() != QMetaType::QString)
            v = v.toString();
        const QString &s = *static_cast<const QString *>(v.constData());
        qsizetype fim = s.size();
        while (fim > 0 && s.at(fim - 1) == u' ')
            --fim;
        if (fim < s.size())
            return s.first(fim);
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
    // A statement kept prepared holds its tables in use: schema changes go
    // without them. Savepoints leave them be.
    const bool savepoint = ComandoDePontoSalvo(sql);
    if (!savepoint)
        ComandoPreparado::Descartar(db);
    const auto inicio = std::chrono::steady_clock::now();
    // A nested Transacao sets and releases a savepoint per item of a run.
    const auto transacao = RegistroTransacoes::Motor(db);
    if (savepoint && transacao) {
        if (const auto comando = ComandoPreparado::Tomar(db, sql, ComandoPreparado::Marcadores::Nenhum, *transacao)) {
            QSqlError erro;
            if (!comando->executar(*transacao, {}, erro))
                throw ErroBanco::doComando(erro, sql, db, inicio);
            return;
        }
    }
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw ErroBanco::doComando(q.lastError(), sql, db, inicio);
}

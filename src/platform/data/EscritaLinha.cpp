#include "platform/data/EscritaLinha.h"

#include "platform/core/Currency.h"
#include "platform/data/Conexao.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/RegistroTransacoes.h"
#include "platform/firebird/ComandoPreparado.h"

#include <QDateTime>
#include <QSqlError>
#include <QStringList>

#include <functional>
#include <optional>
#include <stdexcept>

namespace {

QVariant ParaBanco(const QVariant &valor)
{
    return valor.typeId() == qMetaTypeId<Currency>() ? valor.value<Currency>().toVariant() : valor;
}

// The value as the column holds it: an exact decimal text for money and
// decimals (the engine reads it into the column's scale), a whole number, a
// date; so a float read back never misses the stored value by a bit.
QVariant NoTipoDaColuna(ds::FieldType tipo, const QVariant &valor)
{
    if (valor.isNull())
        return valor;
    switch (tipo) {
    case ds::FieldType::Currency:
        return Currency::fromVariant(valor).toVariant();
    case ds::FieldType::Integer:
    case ds::FieldType::LargeInt:
        return valor.toLongLong();
    case ds::FieldType::Date:
        return valor.toDate();
    case ds::FieldType::DateTime:
        return valor.toDateTime();
    case ds::FieldType::Time:
        return valor.toTime();
    default:
        return ParaBanco(valor);
    }
}

// `nome` checked and quoted at the end of `sql`.
void AcrescentarIdentificador(QString &sql, const QString &nome)
{
    // Upper-case letter, then upper-case letters, digits, "_" or "$"; at most 63.
    const auto valido = [](char16_t u, bool primeiro) {
        return (u >= u'A' && u <= u'Z') || (!primeiro && ((u >= u'0' && u <= u'9') || u == u'_' || u == u'$'));
    };
    bool ok = !nome.isEmpty() && nome.size() <= 63;
    const char16_t *c = QStringView(nome).utf16();
    for (qsizetype i = 0; ok && i < nome.size(); ++i)
        ok = valido(c[i], i == 0);
    if (!ok)
        throw std::invalid_argument("nome de tabela ou coluna inválido: " + nome.toStdString());
    sql += u'"';
    sql += nome;
    sql += u'"';
}

// "A = ? and B is null …": the columns of `chave` with their values.
void Condicoes(const QVariantMap &chave, QString &sql, QVariantList &valores)
{
    for (auto i = chave.cbegin(); i != chave.cend(); ++i) {
        if (i != chave.cbegin())
            sql += QLatin1StringView(" and ");
        AcrescentarIdentificador(sql, i.key());
        if (i.value().isNull()) {
            sql += QLatin1StringView(" is null");
        } else {
            sql += QLatin1StringView(" = ?");
            valores << ParaBanco(i.value());
        }
    }
}

// Inside a transaction the statement runs as one the engine keeps prepared
// for the connection (the writer itself lives no longer than a transaction);
// the rows it touched (0 when not `contar`: the engine is not asked), or
// nothing when the driver is to run it.
std::optional<int> NoPreparado(const QSqlDatabase &db, const QString &sql, ComandoPreparado::Marcadores modo,
                               const std::function<QVariant(const QString &marcador, int posicao)> &valor, int quantos,
                               bool contar = true)
{
    const auto aberta = RegistroTransacoes::Motor(db);
    if (!aberta)
        return std::nullopt;
    const auto inicio = std::chrono::steady_clock::now();
    const quintptr transacao = *aberta;
    const std::unique_ptr<ComandoPreparado> comando = ComandoPreparado::Tomar(db, sql, modo, transacao);
    if (!comando || (quantos >= 0 && comando->marcadores().size() != quantos))
        return std::nullopt;
    QVector<QVariant> valores;
    valores.reserve(comando->marcadores().size());
    for (int i = 0; i < comando->marcadores().size(); ++i)
        valores << valor(comando->marcadores().at(i), i);
    QSqlError erro;
    if (!comando->executar(transacao, valores, erro))
        throw ErroBanco::doComando(erro, sql, db, inicio);
    return contar ? comando->linhasAfetadas() : 0;
}

} // namespace

QString IdentificadorSql(const QString &nome)
{
    QString sql;
    sql.reserve(nome.size() + 2);
    AcrescentarIdentificador(sql, nome);
    return sql;
}

EscritaLinha::EscritaLinha(const QSqlDatabase &db)
    : m_db(db)
{
}

// The writer's statements are built once per row; a row of some twenty
// columns gives a text of a few hundred characters.
constexpr qsizetype TamanhoProvavel = 512;

void EscritaLinha::Inserir(const QString &tabela, const QVariantMap &colunas)
{
    QString sql;
    sql.reserve(TamanhoProvavel);
    sql += QLatin1StringView("insert into ");
    AcrescentarIdentificador(sql, tabela);
    QVariantList valores;
    if (colunas.isEmpty()) {
        sql += QLatin1StringView(" default values");
    } else {
        valores.reserve(colunas.size());
        sql += QLatin1StringView(" (");
        for (auto i = colunas.cbegin(); i != colunas.cend(); ++i) {
            if (i != colunas.cbegin())
                sql += u',';
            AcrescentarIdentificador(sql, i.key());
            valores << ParaBanco(i.value());
        }
        sql += QLatin1StringView(") values (");
        for (qsizetype i = 0; i < valores.size(); ++i)
            sql += i ? QLatin1StringView(",?") : QLatin1StringView("?");
        sql += u')';
    }
    executar(sql, valores, false);
}

int EscritaLinha::Atualizar(const QString &tabela, const QVariantMap &colunas, const QVariantMap &chave,
                            const QList<ValorAnterior> &anteriores)
{
    if (colunas.isEmpty())
        return 0;
    QString sql;
    sql.reserve(TamanhoProvavel);
    sql += QLatin1StringView("update ");
    AcrescentarIdentificador(sql, tabela);
    sql += QLatin1StringView(" set ");
    QVariantList valores;
    valores.reserve(colunas.size() + chave.size() + anteriores.size());
    for (auto i = colunas.cbegin(); i != colunas.cend(); ++i) {
        if (i != colunas.cbegin())
            sql += u',';
        AcrescentarIdentificador(sql, i.key());
        sql += QLatin1StringView(" = ?");
        valores << ParaBanco(i.value());
    }
    sql += QLatin1StringView(" where ");
    condicao(sql, tabela, chave, anteriores, valores);
    return executar(sql, valores);
}

int EscritaLinha::Excluir(const QString &tabela, const QVariantMap &chave, const QList<ValorAnterior> &anteriores)
{
    QString sql;
    sql.reserve(TamanhoProvavel);
    sql += QLatin1StringView("delete from ");
    AcrescentarIdentificador(sql, tabela);
    sql += QLatin1StringView(" where ");
    QVariantList valores;
    condicao(sql, tabela, chave, anteriores, valores);
    return executar(sql, valores);
}

void EscritaLinha::condicao(QString &sql, const QString &tabela, const QVariantMap &chave, const QList<ValorAnterior> &anteriores,
                            QVariantList &valores) const
{
    if (chave.isEmpty() && anteriores.isEmpty())
        throw std::invalid_argument("linha sem chave: " + tabela.toStdString());
    Condicoes(chave, sql, valores);
    bool primeira = chave.isEmpty();
    for (const ValorAnterior &a : anteriores) {
        if (!primeira)
            sql += QLatin1StringView(" and ");
        primeira = false;
        if (a.valor.isNull() && a.tipo == ds::FieldType::String) {
            // A text field reads '' as null: the row may hold either.
            sql += u'(';
            AcrescentarIdentificador(sql, a.coluna);
            sql += QLatin1StringView(" is null or ");
            AcrescentarIdentificador(sql, a.coluna);
            sql += QLatin1StringView(" = '')");
        } else {
            AcrescentarIdentificador(sql, a.coluna);
            sql += QLatin1StringView(" is not distinct from ?");
            valores << ParaBanco(NoTipoDaColuna(a.tipo, a.valor));
        }
    }
}

int EscritaLinha::Executar(const QString &sql, const QVariantMap &valores)
{
    const auto porNome = [&valores](const QString &marcador, int) {
        const auto v = valores.constFind(marcador.mid(1));
        return v == valores.cend() ? QVariant() : ParaBanco(*v);
    };
    if (const auto linhas = NoPreparado(m_db, sql, ComandoPreparado::Marcadores::Nomeados, porNome, -1))
        return *linhas;
    QSqlQuery &q = preparado(sql);
    for (auto i = valores.cbegin(); i != valores.cend(); ++i)
        q.bindValue(u':' + i.key(), ParaBanco(i.value()));
    return executar(q, sql);
}

QSqlQuery &EscritaLinha::preparado(const QString &sql)
{
    auto p = m_preparados.find(sql);
    if (p == m_preparados.end()) {
        QSqlQuery novo(m_db);
        if (!novo.prepare(sql))
            throw ErroBanco::de(novo.lastError(), sql);
        p = m_preparados.insert(sql, novo);
    }
    return *p;
}

int EscritaLinha::executar(QSqlQuery &q, const QString &sql, bool contar) const
{
    const auto inicio = std::chrono::steady_clock::now();
    if (!q.exec())
        throw ErroBanco::doComando(q.lastError(), sql, m_db, inicio);
    return contar ? q.numRowsAffected() : 0;
}

// The writer's own statements bind their values in the order of their marks.
int EscritaLinha::executar(const QString &sql, const QVariantList &valores, bool contar)
{
    const auto porPosicao = [&valores](const QString &, int i) { return valores.at(i); };
    if (const auto linhas = NoPreparado(m_db, sql, ComandoPreparado::Marcadores::Posicionais, porPosicao, int(valores.size()), contar))
        return *linhas;
    QSqlQuery &q = preparado(sql);
    for (qsizetype i = 0; i < valores.size(); ++i)
        q.bindValue(int(i), valores.at(i));
    return executar(q, sql, contar);
}

void InserirLinha(const QSqlDatabase &db, const QString &tabela, const QVariantMap &colunas)
{
    EscritaLinha(db).Inserir(tabela, colunas);
}

int AtualizarLinha(const QSqlDatabase &db, const QString &tabela, const QVariantMap &colunas, const QVariantMap &chave,
                   const QList<ValorAnterior> &anteriores)
{
    return EscritaLinha(db).Atualizar(tabela, colunas, chave, anteriores);
}

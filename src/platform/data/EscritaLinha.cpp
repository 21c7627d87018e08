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
#include <mutex>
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

// "A,B" or, with `depois` " = ?", "A = ?,B = ?": the columns of `colunas`.
void AcrescentarColunas(QString &sql, const QVariantMap &colunas, QLatin1StringView depois)
{
    for (auto i = colunas.cbegin(); i != colunas.cend(); ++i) {
        if (i != colunas.cbegin())
            sql += u',';
        AcrescentarIdentificador(sql, i.key());
        sql += depois;
    }
}

void ValoresDasColunas(const QVariantMap &colunas, QVariantList &valores)
{
    valores.reserve(valores.size() + colunas.size());
    for (auto i = colunas.cbegin(); i != colunas.cend(); ++i)
        valores << ParaBanco(i.value());
}

// "A = ? and B is null …": the columns of `chave`.
void Condicoes(const QVariantMap &chave, QString &sql)
{
    for (auto i = chave.cbegin(); i != chave.cend(); ++i) {
        if (i != chave.cbegin())
            sql += QLatin1StringView(" and ");
        AcrescentarIdentificador(sql, i.key());
        sql += i.value().isNull() ? QLatin1StringView(" is null") : QLatin1StringView(" = ?");
    }
}

// A value read before that the text tests as "(A is null or A = '')", bound to nothing.
bool TextoVazioAnterior(const ValorAnterior &a)
{
    return a.valor.isNull() && a.tipo == ds::FieldType::String;
}

// What the writer's statement is made of, part by part, as a mark and a
// name: the operation and table, the columns set, the key's columns (null
// or not) and the values read before (tested as empty text or not). Two
// statements with the same parts have the same text.
enum class Operacao : char { Inserir = 'I', Atualizar = 'U', Excluir = 'D' };

template<class F>
void PercorrerForma(Operacao operacao, const QString &tabela, const QVariantMap &colunas, const QVariantMap &chave,
                    const QList<ValorAnterior> &anteriores, F &&parte)
{
    parte(char(operacao), tabela);
    for (auto i = colunas.cbegin(); i != colunas.cend(); ++i)
        parte('C', i.key());
    for (auto i = chave.cbegin(); i != chave.cend(); ++i)
        parte(i.value().isNull() ? 'k' : 'K', i.key());
    for (const ValorAnterior &a : anteriores)
        parte(TextoVazioAnterior(a) ? 'a' : 'A', a.coluna);
}

// The texts already built, by their parts: a run writes the same few shapes
// of row over and over, and the names are checked once, when the text is
// built. Shared by every writer; the names are the program's own, so the
// shapes are few, and past a bound the texts are simply built again.
class TextosDaEscrita
{
public:
    template<class Construir>
    QString Texto(Operacao operacao, const QString &tabela, const QVariantMap &colunas, const QVariantMap &chave,
                  const QList<ValorAnterior> &anteriores, Construir &&construir)
    {
        size_t hash = 0;
        PercorrerForma(operacao, tabela, colunas, chave, anteriores,
                       [&hash](char marca, const QString &nome) { hash = (hash * 31 + size_t(marca)) ^ qHash(nome, hash); });
        {
            std::lock_guard guarda(m_trava);
            if (const auto i = m_textos.constFind(hash); i != m_textos.cend()) {
                for (const Guardado &t : *i) {
                    if (Igual(t.partes, operacao, tabela, colunas, chave, anteriores))
                        return t.sql;
                }
            }
        }
        Guardado novo{construir(), {}};
        PercorrerForma(operacao, tabela, colunas, chave, anteriores,
                       [&novo](char marca, const QString &nome) { novo.partes.append({marca, nome}); });
        std::lock_guard guarda(m_trava);
        if (m_quantos >= Limite) {
            m_textos.clear();
            m_quantos = 0;
        }
        m_textos[hash].append(novo);
        ++m_quantos;
        return novo.sql;
    }

private:
    struct Guardado
    {
        QString sql;
        QList<std::pair<char, QString>> partes;
    };
    static constexpr int Limite = 512;

    static bool Igual(const QList<std::pair<char, QString>> &partes, Operacao operacao, const QString &tabela,
                      const QVariantMap &colunas, const QVariantMap &chave, const QList<ValorAnterior> &anteriores)
    {
        qsizetype n = 0;
        bool igual = true;
        PercorrerForma(operacao, tabela, colunas, chave, anteriores, [&](char marca, const QString &nome) {
            igual = igual && n < partes.size() && partes.at(n).first == marca && partes.at(n).second == nome;
            ++n;
        });
        return igual && n == partes.size();
    }

    std::mutex m_trava;
    QHash<size_t, QList<Guardado>> m_textos;
    int m_quantos = 0;
};

TextosDaEscrita &Textos()
{
    static TextosDaEscrita textos;
    return textos;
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

// A row of some twenty columns gives a text of a few hundred characters.
constexpr qsizetype TamanhoProvavel = 512;

void EscritaLinha::Inserir(const QString &tabela, const QVariantMap &colunas)
{
    const QString sql = Textos().Texto(Operacao::Inserir, tabela, colunas, {}, {}, [&] {
        QString sql;
        sql.reserve(TamanhoProvavel);
        sql += QLatin1StringView("insert into ");
        AcrescentarIdentificador(sql, tabela);
        if (colunas.isEmpty()) {
            sql += QLatin1StringView(" default values");
            return sql;
        }
        sql += QLatin1StringView(" (");
        AcrescentarColunas(sql, colunas, {});
        sql += QLatin1StringView(") values (");
        for (qsizetype i = 0; i < colunas.size(); ++i)
            sql += i ? QLatin1StringView(",?") : QLatin1StringView("?");
        sql += u')';
        return sql;
    });
    QVariantList valores;
    ValoresDasColunas(colunas, valores);
    executar(sql, valores, false);
}

int EscritaLinha::Atualizar(const QString &tabela, const QVariantMap &colunas, const QVariantMap &chave,
                            const QList<ValorAnterior> &anteriores)
{
    if (colunas.isEmpty())
        return 0;
    exigirChave(tabela, chave, anteriores);
    const QString sql = Textos().Texto(Operacao::Atualizar, tabela, colunas, chave, anteriores, [&] {
        QString sql;
        sql.reserve(TamanhoProvavel);
        sql += QLatin1StringView("update ");
        AcrescentarIdentificador(sql, tabela);
        sql += QLatin1StringView(" set ");
        AcrescentarColunas(sql, colunas, QLatin1StringView(" = ?"));
        sql += QLatin1StringView(" where ");
        condicao(sql, chave, anteriores);
        return sql;
    });
    QVariantList valores;
    valores.reserve(colunas.size() + chave.size() + anteriores.size());
    ValoresDasColunas(colunas, valores);
    valoresDaCondicao(chave, anteriores, valores);
    return executar(sql, valores);
}

int EscritaLinha::Excluir(const QString &tabela, const QVariantMap &chave, const QList<ValorAnterior> &anteriores)
{
    exigirChave(tabela, chave, anteriores);
    const QString sql = Textos().Texto(Operacao::Excluir, tabela, {}, chave, anteriores, [&] {
        QString sql;
        sql.reserve(TamanhoProvavel);
        sql += QLatin1StringView("delete from ");
        AcrescentarIdentificador(sql, tabela);
        sql += QLatin1StringView(" where ");
        condicao(sql, chave, anteriores);
        return sql;
    });
    QVariantList valores;
    valores.reserve(chave.size() + anteriores.size());
    valoresDaCondicao(chave, anteriores, valores);
    return executar(sql, valores);
}

void EscritaLinha::exigirChave(const QString &tabela, const QVariantMap &chave, const QList<ValorAnterior> &anteriores)
{
    if (chave.isEmpty() && anteriores.isEmpty())
        throw std::invalid_argument("linha sem chave: " + tabela.toStdString());
}

void EscritaLinha::condicao(QString &sql, const QVariantMap &chave, const QList<ValorAnterior> &anteriores)
{
    Condicoes(chave, sql);
    bool primeira = chave.isEmpty();
    for (const ValorAnterior &a : anteriores) {
        if (!primeira)
            sql += QLatin1StringView(" and ");
        primeira = false;
        if (TextoVazioAnterior(a)) {
            // A text field reads '' as null: the row may hold either.
            sql += u'(';
            AcrescentarIdentificador(sql, a.coluna);
            sql += QLatin1StringView(" is null or ");
            AcrescentarIdentificador(sql, a.coluna);
            sql += QLatin1StringView(" = '')");
        } else {
            AcrescentarIdentificador(sql, a.coluna);
            sql += QLatin1StringView(" is not distinct from ?");
        }
    }
}

void EscritaLinha::valoresDaCondicao(const QVariantMap &chave, const QList<ValorAnterior> &anteriores, QVariantList &valores)
{
    for (auto i = chave.cbegin(); i != chave.cend(); ++i) {
        if (!i.value().isNull())
            valores << ParaBanco(i.value());
    }
    for (const ValorAnterior &a : anteriores) {
        if (!TextoVazioAnterior(a))
            valores << ParaBanco(NoTipoDaColuna(a.tipo, a.valor));
    }
}

int EscritaLinha::Executar(const QString &sql, const QVariantMap &valores)
{
    const auto porNome = [&valores](const QString &marcador, int) {
        // The name past the colon, looked up in place.
        const auto v = valores.constFind(QString::fromRawData(marcador.constData() + 1, marcador.size() - 1));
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

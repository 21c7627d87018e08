#include "platform/data/ErroBanco.h"

#include "platform/data/Conexao.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <optional>

namespace {

constexpr int CodigoConflito = -913;

// Whether the transaction an update conflict names ("concurrent transaction
// number is N") is still open, looked up in the monitoring tables from a
// transaction of its own (so with a fresh view of them); none when the text
// names none or the look-up fails. Every workstation logs in as the
// installation's one user, who sees all its attachments' transactions.
std::optional<bool> TransacaoAindaAberta(const QSqlDatabase &db, const QString &mensagem)
{
    static const QRegularExpression numero(QStringLiteral("concurrent transaction number is (\\d+)"));
    const QRegularExpressionMatch m = numero.match(mensagem);
    if (!m.hasMatch())
        return std::nullopt;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("execute block (T bigint = ?) returns (ABERTA integer) as begin "
                                  "in autonomous transaction do "
                                  "select count(*) from MON$TRANSACTIONS where MON$TRANSACTION_ID = :T into :ABERTA; "
                                  "suspend; end")))
        return std::nullopt;
    q.addBindValue(m.captured(1).toLongLong());
    if (!q.exec() || !q.next())
        return std::nullopt;
    return q.value(0).toInt() > 0;
}

} // namespace

ErroBanco::ErroBanco(const QString &mensagem, int codigo, const QString &sql)
    : std::runtime_error(mensagem.toStdString())
    , m_mensagem(mensagem)
    , m_codigo(codigo)
    , m_sql(sql)
    // The engine's own lock time-out, where it reports one (a lock other
    // than a row's), is a wait that ran out whatever the time taken.
    , m_esperaEsgotada(codigo == -901 && mensagem.contains(QLatin1String("lock time-out"), Qt::CaseInsensitive))
{
}

ErroBanco ErroBanco::de(const QSqlError &erro, const QString &sql)
{
    QString texto = erro.databaseText();
    if (texto.isEmpty())
        texto = erro.text();
    return ErroBanco(texto, erro.nativeErrorCode().toInt(), sql);
}

bool ErroBanco::conflito() const
{
    return m_codigo == CodigoConflito && !m_esperaEsgotada;
}

ErroBanco ErroBanco::doComando(const QSqlError &erro, const QString &sql, const QSqlDatabase &db,
                               std::chrono::steady_clock::time_point inicio)
{
    ErroBanco e = de(erro, sql);
    if (e.m_esperaEsgotada || e.m_codigo != CodigoConflito)
        return e;
    // Without a limit the engine waits until the holder ends: the answer is
    // a conflict. With one, Firebird 3 gives the same update conflict when
    // the limit runs out as when the holder commits inside it, and it counts
    // the limit in whole seconds of its own clock, so the time taken does
    // not tell them apart either: whether the holder is still open does.
    const auto limite = Transacao::Limite(db);
    if (!limite)
        return e;
    if (const auto aberta = TransacaoAindaAberta(db, e.m_mensagem))
        e.m_esperaEsgotada = *aberta;
    else
        e.m_esperaEsgotada = std::chrono::steady_clock::now() - inicio > *limite - std::chrono::seconds(1);
    return e;
}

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
// names none or the look-up fails. The installation's administrator sees
// every attachment's transactions; any other user only those of its own
// attachments, so a transaction it does not find tells nothing.
struct Detentor
{
    std::optional<bool> aberto;
    bool invisivel = false; // the look-up could not see other users' transactions
};

Detentor TransacaoAindaAberta(const QSqlDatabase &db, const QString &mensagem)
{
    static const QRegularExpression numero(QStringLiteral("concurrent transaction number is (\\d+)"));
    const QRegularExpressionMatch m = numero.match(mensagem);
    if (!m.hasMatch())
        return {};
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("execute block (T bigint = ?) returns (ABERTA integer, VE_TUDO integer) as begin "
                                  "in autonomous transaction do begin "
                                  "select count(*) from MON$TRANSACTIONS where MON$TRANSACTION_ID = :T into :ABERTA; "
                                  "VE_TUDO = iif(current_user = 'SYSDBA' or current_role = 'RDB$ADMIN', 1, 0); end "
                                  "suspend; end")))
        return {};
    q.addBindValue(m.captured(1).toLongLong());
    if (!q.exec() || !q.next())
        return {};
    if (q.value(0).toInt() > 0)
        return {true, false};
    if (q.value(1).toInt() == 0)
        return {std::nullopt, true};
    return {false, false};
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
    const Detentor detentor = TransacaoAindaAberta(db, e.m_mensagem);
    if (detentor.aberto) {
        e.m_esperaEsgotada = *detentor.aberto;
        return e;
    }
    e.m_esperaEsgotada = std::chrono::steady_clock::now() - inicio > *limite - std::chrono::seconds(1);
    if (detentor.invisivel)
        e.m_mensagem += QStringLiteral(" (quem trava o registro não é visível a este usuário do banco: "
                                       "decidido pelo tempo de espera)");
    return e;
}

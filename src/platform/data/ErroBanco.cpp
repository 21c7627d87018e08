#include "platform/data/ErroBanco.h"

#include <QSqlError>

ErroBanco::ErroBanco(const QString &mensagem, int codigo, const QString &sql)
    : std::runtime_error(mensagem.toStdString())
    , m_mensagem(mensagem)
    , m_codigo(codigo)
    , m_sql(sql)
{
}

ErroBanco ErroBanco::de(const QSqlError &erro, const QString &sql)
{
    QString texto = erro.databaseText();
    if (texto.isEmpty())
        texto = erro.text();
    return ErroBanco(texto, erro.nativeErrorCode().toInt(), sql);
}

bool ErroBanco::esperaEsgotada() const
{
    // The driver hands over the SQL code only. Past a transaction's lock
    // limit Firebird 3 answers -913 (deadlock, update conflict, naming the
    // concurrent transaction) or -901 (lock time-out): the row is another
    // transaction's. A -913 for a change another transaction committed
    // meanwhile reads the same; callers that start over on -913 do so first.
    return (m_codigo == -913 && m_mensagem.contains(QLatin1String("concurrent transaction"), Qt::CaseInsensitive))
           || (m_codigo == -901 && m_mensagem.contains(QLatin1String("lock time-out"), Qt::CaseInsensitive));
}

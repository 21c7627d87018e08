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
    // The driver hands over the SQL code only (-901 or -913 for this), so the
    // engine's own text for isc_lock_timeout tells it from other lock errors.
    return (m_codigo == -901 || m_codigo == -913) && m_mensagem.contains(QLatin1String("lock time-out"), Qt::CaseInsensitive);
}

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

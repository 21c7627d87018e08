#include "platform/data/Conexao.h"

#include "platform/data/ErroBanco.h"

#include <QSqlError>

namespace Conexao {

QSqlDatabase Abrir(const QString &nome, const DadosConexao &dados)
{
    QSqlDatabase db = QSqlDatabase::contains(nome) ? QSqlDatabase::database(nome, false)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), nome);
    if (db.isOpen())
        db.close();
    db.setDatabaseName(dados.banco);
    db.setUserName(dados.usuario);
    db.setPassword(dados.senha);
    if (dados.embarcado()) {
        db.setHostName(QString());
        db.setPort(-1);
    } else {
        db.setHostName(dados.servidor.trimmed());
        bool ok = false;
        const int porta = dados.porta.trimmed().toInt(&ok);
        db.setPort(ok ? porta : -1);
    }
    db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!db.open())
        throw ErroBanco::de(db.lastError(), QString());
    return db;
}

void Fechar(const QString &nome)
{
    if (!QSqlDatabase::contains(nome))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(nome, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
}

} // namespace Conexao

Transacao::Transacao(QSqlDatabase db)
    : m_db(std::move(db))
{
    if (!m_db.transaction())
        throw ErroBanco::de(m_db.lastError(), QStringLiteral("START TRANSACTION"));
    m_ativa = true;
}

Transacao::~Transacao()
{
    if (m_ativa)
        m_db.rollback();
}

void Transacao::commit()
{
    if (!m_ativa)
        return;
    m_ativa = false;
    if (!m_db.commit())
        throw ErroBanco::de(m_db.lastError(), QStringLiteral("COMMIT"));
}

void Transacao::rollback()
{
    if (!m_ativa)
        return;
    m_ativa = false;
    m_db.rollback();
}

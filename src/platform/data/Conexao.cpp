#include "platform/data/Conexao.h"

#include "platform/data/ErroBanco.h"
#include "platform/data/SqlQuery.h"
#include "platform/firebird/InicioTransacao.h"
#include "platform/log/Diagnostico.h"

#include <QHash>
#include <QList>
#include <QSqlQuery>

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

namespace {

struct TransacaoAberta
{
    int profundidade = 0;
    QList<std::function<void()>> aoConfirmar;
    std::optional<std::chrono::seconds> limite;
};

// The open transaction of each connection, by connection name.
QHash<QString, TransacaoAberta> &transacoesAbertas()
{
    static QHash<QString, TransacaoAberta> abertas;
    return abertas;
}

} // namespace

Transacao::Transacao(QSqlDatabase db, std::optional<std::chrono::seconds> limite)
    : m_db(std::move(db))
{
    TransacaoAberta &aberta = transacoesAbertas()[m_db.connectionName()];
    if (aberta.profundidade == 0) {
        if (limite)
            InicioTransacao::MarcarLimite(m_db, int(limite->count()));
        const bool iniciada = m_db.transaction();
        if (limite && InicioTransacao::DesmarcarLimite(m_db) && iniciada)
            qCWarning(velqBanco) << "transação iniciada sem o limite de espera por registro travado";
        if (!iniciada) {
            transacoesAbertas().remove(m_db.connectionName());
            throw ErroBanco::de(m_db.lastError(), QStringLiteral("START TRANSACTION"));
        }
        aberta.limite = limite;
        m_motor = InicioTransacao::Ultima(m_db);
    } else {
        const QString ponto = QStringLiteral("VQ_PONTO_%1").arg(aberta.profundidade);
        SqlQuery::executarDireto(m_db, QStringLiteral("SAVEPOINT ") + ponto);
        m_pontoSalvo = ponto;
        m_marca = aberta.aoConfirmar.size();
    }
    ++aberta.profundidade;
    m_ativa = true;
}

Transacao::~Transacao()
{
    rollback();
}

void Transacao::encerrar()
{
    m_ativa = false;
    auto &abertas = transacoesAbertas();
    if (--abertas[m_db.connectionName()].profundidade <= 0)
        abertas.remove(m_db.connectionName());
}

void Transacao::commit()
{
    if (!m_ativa)
        return;
    if (!m_pontoSalvo.isEmpty()) {
        encerrar();
        SqlQuery::executarDireto(m_db, QStringLiteral("RELEASE SAVEPOINT ") + m_pontoSalvo);
        return;
    }
    const QList<std::function<void()>> passos = transacoesAbertas().value(m_db.connectionName()).aoConfirmar;
    if (!m_db.commit()) {
        // The engine keeps a transaction whose commit it refused: it ends here.
        // The driver may have forgotten it all the same: then it is rolled
        // back by its handle.
        const ErroBanco erro = ErroBanco::de(m_db.lastError(), QStringLiteral("COMMIT"));
        encerrar();
        if (!m_db.rollback())
            InicioTransacao::Desfazer(m_motor);
        throw erro;
    }
    encerrar();
    for (const auto &passo : passos)
        passo();
}

void Transacao::rollback()
{
    if (!m_ativa)
        return;
    if (m_pontoSalvo.isEmpty()) {
        encerrar();
        m_db.rollback();
        return;
    }
    TransacaoAberta &aberta = transacoesAbertas()[m_db.connectionName()];
    aberta.aoConfirmar.resize(qMin(aberta.aoConfirmar.size(), m_marca));
    encerrar();
    // A failed savepoint rollback leaves the outer transaction to its owner.
    QSqlQuery q(m_db);
    q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_pontoSalvo);
}

void Transacao::AoConfirmar(const QSqlDatabase &db, std::function<void()> passo)
{
    auto &abertas = transacoesAbertas();
    const auto aberta = abertas.find(db.connectionName());
    if (aberta == abertas.end())
        passo();
    else
        aberta->aoConfirmar.append(std::move(passo));
}

bool Transacao::Aberta(const QSqlDatabase &db)
{
    return transacoesAbertas().contains(db.connectionName());
}

std::optional<std::chrono::seconds> Transacao::Limite(const QSqlDatabase &db)
{
    return transacoesAbertas().value(db.connectionName()).limite;
}

/*
 * Opens and closes named connections and runs transactions that nest on them. A table kept per
 * thread holds one entry for each connection with a transaction open: the first Transacao starts
 * it, later ones on the same connection become savepoints inside it, and a depth count tells when
 * the entry goes. The entry remembers the attachment and engine handles seen at the start; commit
 * and rollback compare them with the connection's present ones, so a transaction whose attachment
 * changed ends in ConexaoPerdida instead of committing something else. Steps given to AoConfirmar
 * wait in the entry until the outermost commit succeeds.
 */
#include "platform/data/Conexao.h"

#include "platform/data/ErroBanco.h"
#include "platform/data/RegistroTransacoes.h"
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
    // A name already registered is reused without opening it (the false argument); addDatabase on
    // an existing name would replace the connection under its users.
    QSqlDatabase db = QSqlDatabase::contains(nome) ? QSqlDatabase::database(nome, false)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), nome);
    // The settings below take effect only when the connection opens, so an open one is closed
    // first.
    if (db.isOpen())
        db.close();
    db.setDatabaseName(dados.banco);
    db.setUserName(dados.usuario);
    db.setPassword(dados.senha);
    // Host and port are cleared as well, because a reused connection may still carry those of a
    // server.
    if (dados.embarcado()) {
        db.setHostName(QString());
        db.setPort(-1);
    } else {
        db.setHostName(dados.servidor.trimmed());
        bool ok = false;
        // Text that is not a number falls back to the driver's default port: " 3050 " gives 3050,
        // "abc" or empty gives -1.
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
        // The handle lives in its own scope because removeDatabase expects no QSqlDatabase copy of
        // that connection to be left.
        QSqlDatabase db = QSqlDatabase::database(nome, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
}

} // namespace Conexao

namespace {

struct TransacaoAberta
{
    // 1 for the outermost transaction, one more for each savepoint open inside it.
    int profundidade = 0;
    QList<std::function<void()>> aoConfirmar;
    std::optional<std::chrono::seconds> limite;
    quintptr anexo = 0;
    quintptr motor = 0;
    bool perdida = false;
};

using Abertas = QHash<QString, TransacaoAberta>;

// The open transaction of each connection, by the connection's name when it
// began. A connection belongs to the thread that opened it, and so do its
// transactions.
Abertas &transacoesAbertas()
{
    thread_local Abertas abertas;
    return abertas;
}

// A transaction's own entry, by the engine's handle it started: a connection
// removed under it loses its name, and a new connection may take that name.
// Connections of other drivers have no handle and keep their names.
Abertas::iterator DaTransacao(quintptr motor, const QSqlDatabase &db)
{
    Abertas &abertas = transacoesAbertas();
    const auto peloNome = abertas.find(db.connectionName());
    // A zero handle cannot tell transactions apart, so the name decides; otherwise the name counts
    // only if its entry carries the same handle.
    if (motor == 0 || (peloNome != abertas.end() && peloNome->motor == motor))
        return peloNome;
    for (auto i = abertas.begin(); i != abertas.end(); ++i)
        if (i->motor == motor)
            return i;
    return abertas.end();
}

// Whether the transaction registered as `aberta` still is the one the
// connection `db` runs its statements in.
bool NoMesmoAnexo(TransacaoAberta &aberta, const QSqlDatabase &db)
{
    // The mark is never taken back: a connection opened again under the same name does not revive
    // the transaction.
    if (!aberta.perdida
        && (!db.isOpen() || InicioTransacao::Anexo(db) != aberta.anexo || InicioTransacao::Ultima(db) != aberta.motor))
        aberta.perdida = true;
    return !aberta.perdida;
}

std::function<std::chrono::seconds()> &limitePadrao()
{
    static std::function<std::chrono::seconds()> limite;
    return limite;
}

constexpr std::chrono::seconds LimiteSemConfiguracao{5};

} // namespace

ConexaoPerdida::ConexaoPerdida()
    : ErroBanco(QStringLiteral("A conexão com o banco de dados foi perdida durante a operação; nada foi gravado."), 0, QString())
{
}

namespace RegistroTransacoes {

void DefinirLimitePadrao(std::function<std::chrono::seconds()> limite)
{
    limitePadrao() = std::move(limite);
}

std::chrono::seconds LimitePadrao()
{
    // The function is asked on each call, so a changed setting reaches the next transaction begun.
    return limitePadrao() ? limitePadrao()() : LimiteSemConfiguracao;
}

std::optional<quintptr> Motor(const QSqlDatabase &db)
{
    Abertas &abertas = transacoesAbertas();
    const auto aberta = abertas.find(db.connectionName());
    if (aberta == abertas.end())
        return std::nullopt;
    if (!NoMesmoAnexo(*aberta, db))
        throw ConexaoPerdida();
    return aberta->motor;
}

void MarcarPerdida(const QSqlDatabase &db)
{
    Abertas &abertas = transacoesAbertas();
    if (const auto aberta = abertas.find(db.connectionName()); aberta != abertas.end())
        aberta->perdida = true;
}

bool AlgumaAberta()
{
    return !transacoesAbertas().isEmpty();
}

} // namespace RegistroTransacoes

Transacao::Transacao(QSqlDatabase db, std::optional<std::chrono::seconds> limite)
    : m_db(std::move(db))
{
    // No value means the default; a value at or below SemLimite is cleared, and from here on an
    // empty limit means waiting without end.
    if (!limite)
        limite = RegistroTransacoes::LimitePadrao();
    else if (*limite <= RegistroTransacoes::SemLimite)
        limite.reset();
    Abertas &abertas = transacoesAbertas();
    const auto existente = abertas.find(m_db.connectionName());
    if (existente == abertas.end()) {
        // The limit is marked before the start and unmarked right after, so it cannot reach a
        // later transaction; a mark still present after a successful start is logged.
        if (limite)
            InicioTransacao::MarcarLimite(m_db, int(limite->count()));
        const bool iniciada = m_db.transaction();
        if (limite && InicioTransacao::DesmarcarLimite(m_db) && iniciada)
            qCWarning(velqBanco) << "transação iniciada sem o limite de espera por registro travado";
        if (!iniciada)
            throw ErroBanco::de(m_db.lastError(), QStringLiteral("START TRANSACTION"));
        m_motor = InicioTransacao::Ultima(m_db);
        TransacaoAberta aberta;
        aberta.limite = limite;
        aberta.anexo = InicioTransacao::Anexo(m_db);
        aberta.motor = m_motor;
        aberta.profundidade = 1;
        abertas.insert(m_db.connectionName(), std::move(aberta));
    } else {
        if (!NoMesmoAnexo(*existente, m_db))
            throw ConexaoPerdida();
        // The depth numbers the savepoint: the first inside the outermost transaction is
        // VQ_PONTO_1, one nested in it VQ_PONTO_2. Ending in reverse order keeps the names
        // distinct.
        const QString ponto = QStringLiteral("VQ_PONTO_%1").arg(existente->profundidade);
        SqlQuery::executarDireto(m_db, QStringLiteral("SAVEPOINT ") + ponto);
        m_pontoSalvo = ponto;
        TransacaoAberta &aberta = abertas[m_db.connectionName()];
        // With two steps already waiting the mark is 2, and a rollback of this savepoint cuts the
        // list back to those two.
        m_marca = aberta.aoConfirmar.size();
        m_motor = aberta.motor;
        // Raised only once the savepoint exists: a constructor that throws runs no destructor to
        // lower it again.
        ++aberta.profundidade;
    }
    m_ativa = true;
}

Transacao::~Transacao()
{
    rollback();
}

void Transacao::encerrar()
{
    m_ativa = false;
    Abertas &abertas = transacoesAbertas();
    const auto aberta = DaTransacao(m_motor, m_db);
    if (aberta != abertas.end() && --aberta->profundidade <= 0)
        abertas.erase(aberta);
}

void Transacao::commit()
{
    if (!m_ativa)
        return;
    const auto aberta = DaTransacao(m_motor, m_db);
    if (aberta == transacoesAbertas().end() || !NoMesmoAnexo(*aberta, m_db)) {
        rollback();
        throw ConexaoPerdida();
    }
    if (!m_pontoSalvo.isEmpty()) {
        // Ended before the release, so if that statement throws, the destructor does nothing more.
        // The steps registered meanwhile stay with the outer transaction.
        encerrar();
        SqlQuery::executarDireto(m_db, QStringLiteral("RELEASE SAVEPOINT ") + m_pontoSalvo);
        return;
    }
    // Copied because encerrar() erases the entry. The steps run after that, so one that begins a
    // transaction of its own starts a new outermost one.
    const QList<std::function<void()>> passos = aberta->aoConfirmar;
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
    // A step that throws stops the ones after it, but the commit already stands.
    for (const auto &passo : passos)
        passo();
}

void Transacao::rollback()
{
    if (!m_ativa)
        return;
    const auto aberta = DaTransacao(m_motor, m_db);
    // Worked out before encerrar(), which may erase the entry the iterator points to.
    const bool viva = aberta != transacoesAbertas().end() && NoMesmoAnexo(*aberta, m_db);
    if (m_pontoSalvo.isEmpty()) {
        const quintptr anexo = aberta != transacoesAbertas().end() ? aberta->anexo : 0;
        encerrar();
        // One the driver let go of with its attachment is still in the
        // engine, holding its rows: it is rolled back by its handle.
        if (m_db.isOpen() && InicioTransacao::Anexo(m_db) == anexo && InicioTransacao::Ultima(m_db) == m_motor)
            m_db.rollback();
        else
            InicioTransacao::Desfazer(m_motor);
        return;
    }
    if (aberta != transacoesAbertas().end())
        aberta->aoConfirmar.resize(qMin(aberta->aoConfirmar.size(), m_marca));
    encerrar();
    if (!viva)
        return;
    // A failed savepoint rollback leaves the outer transaction to its owner.
    QSqlQuery q(m_db);
    q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_pontoSalvo);
}

void Transacao::AoConfirmar(const QSqlDatabase &db, std::function<void()> passo)
{
    Abertas &abertas = transacoesAbertas();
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
    // A connection with no transaction open also answers none; Aberta() tells the two cases apart.
    return transacoesAbertas().value(db.connectionName()).limite;
}

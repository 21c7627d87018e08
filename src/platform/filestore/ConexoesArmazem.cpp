/*
 * Runs the store's work on sibling databases, with one named connection for each reference text.
 * Executar takes the open connection or has abrir make one, and tentar then creates missing tables
 * and runs the caller's work in a transaction. Exceptions stop in Executar, which turns them into
 * false plus a text for UltimoErro. Login, connection names and known tables live in one shared
 * state, so DefinirAcesso has to come before the first Executar that needs a password.
 */
#include "platform/filestore/ConexoesArmazem.h"

#include "platform/data/ErroBanco.h"
#include "platform/data/SqlQuery.h"

#include <QMap>
#include <QSet>

namespace armazem {
namespace {

struct Estado
{
    QString usuario = QStringLiteral("SYSDBA");
    QString senha;
    QString portaPadrao = QStringLiteral("3050");
    QString erro;
    // reference → connection name; the tables already seen on each.
    QMap<QString, QString> conexoes;
    // Entries are "connection name|table", so the same table counts separately in each database.
    QSet<QString> tabelasProntas;
};

Estado &estado()
{
    static Estado e;
    return e;
}

// Firebird's code for a connection that is gone (network, shutdown).
constexpr int ConexaoPerdida = -902;

QSqlDatabase abrir(const QString &referencia)
{
    Estado &e = estado();
    DadosConexao dados = LerReferencia(referencia);
    if (dados.banco.isEmpty())
        throw ErroBanco(QStringLiteral("Referência de banco de dados inválida."), 0, QString());
    dados.usuario = e.usuario;
    dados.senha = e.senha;
    QString nome = e.conexoes.value(referencia);
    if (nome.isEmpty()) {
        // Names stay unique because entries are never removed singly: the first reference gets
        // ARMAZEM_1, the second ARMAZEM_2.
        nome = QStringLiteral("ARMAZEM_%1").arg(e.conexoes.size() + 1);
        e.conexoes.insert(referencia, nome);
    }
    // A reopened connection must have its tables checked again. The closing "|" keeps ARMAZEM_1
    // from also matching the marks of ARMAZEM_10.
    e.tabelasProntas.removeIf([&nome](const QString &chave) { return chave.startsWith(nome + u'|'); });
    return Conexao::Abrir(nome, dados);
}

// The reference's open connection, or none.
QSqlDatabase aberta(const QString &referencia)
{
    const QString nome = estado().conexoes.value(referencia);
    if (nome.isEmpty() || !QSqlDatabase::contains(nome))
        return {};
    // The false stops Qt from reopening a closed connection by itself; reopening belongs to abrir,
    // which sets the current login.
    QSqlDatabase db = QSqlDatabase::database(nome, false);
    return db.isOpen() ? db : QSqlDatabase();
}

// The name is compared exactly, and Firebird stores unquoted names in capitals, so Tabela::nome
// must be written that way.
bool existeTabela(QSqlDatabase &db, const char *tabela)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :TABELA"));
    q.setParam(QStringLiteral("TABELA"), QString::fromLatin1(tabela));
    q.open();
    return !q.isEmpty();
}

// Existing installations' siblings are empty: the first use creates the
// tables. Two workstations may do it at once; the loser's CREATE fails and
// the table is then simply there.
void prepararTabelas(QSqlDatabase &db, std::initializer_list<Tabela> tabelas)
{
    QSet<QString> &prontas = estado().tabelasProntas;
    for (const Tabela &t : tabelas) {
        const QString chave = db.connectionName() + u'|' + QString::fromLatin1(t.nome);
        if (prontas.contains(chave))
            continue;
        if (!existeTabela(db, t.nome)) {
            try {
                // The CREATE is committed in a transaction of its own, since Firebird lets data
                // statements use a new table only after that commit.
                Transacao tr(db);
                SqlQuery::executarDireto(db, QString::fromLatin1(t.criacao));
                tr.commit();
            } catch (const ErroBanco &) {
                if (!existeTabela(db, t.nome))
                    throw;
            }
        }
        prontas.insert(chave);
    }
}

// Tables come first because preparing them may open and commit a transaction, which must not mix
// with the one around the work.
void tentar(QSqlDatabase db, std::initializer_list<Tabela> tabelas, const std::function<void(QSqlDatabase &)> &trabalho)
{
    prepararTabelas(db, tabelas);
    Transacao tr(db);
    trabalho(db);
    tr.commit();
}

} // namespace

void DefinirAcesso(const QString &usuario, const QString &senha, const QString &portaPadrao)
{
    Estado &e = estado();
    // Compared before the fields are overwritten; a changed login closes the connections so that
    // the next use opens them with the new one.
    const bool mudou = e.usuario != usuario || e.senha != senha || e.portaPadrao != portaPadrao;
    e.usuario = usuario;
    e.senha = senha;
    e.portaPadrao = portaPadrao.trimmed().isEmpty() ? QStringLiteral("3050") : portaPadrao.trimmed();
    if (mudou)
        FecharConexoes();
}

QString UltimoErro()
{
    return estado().erro;
}

void DefinirErro(const QString &erro)
{
    estado().erro = erro;
}

DadosConexao LerReferencia(const QString &referencia)
{
    DadosConexao dados;
    const QString texto = referencia.trimmed();
    const qsizetype doisPontos = texto.indexOf(u':');
    // A bare path (the quality database's text with the embedded engine).
    if (texto.startsWith(u'/') || doisPontos < 0) {
        dados.banco = texto;
        dados.servidor.clear();
        return dados;
    }
    const QString servidor = texto.left(doisPontos).trimmed();
    dados.banco = texto.mid(doisPontos + 1).trimmed();
    // "srv/3051:/dados/a.fdb" gives server "srv", port "3051" and path "/dados/a.fdb"; without
    // "/3051" the default port applies.
    const qsizetype barra = servidor.indexOf(u'/');
    dados.servidor = barra < 0 ? servidor : servidor.left(barra).trimmed();
    dados.porta = barra < 0 ? estado().portaPadrao : servidor.mid(barra + 1).trimmed();
    return dados;
}

// The work may run twice when an already open connection turns out lost, so it must reset any
// results it gathers outside the database.
bool Executar(const QString &referencia, std::initializer_list<Tabela> tabelas,
              const std::function<void(QSqlDatabase &)> &trabalho)
{
    estado().erro.clear();
    try {
        QSqlDatabase db = aberta(referencia);
        if (!db.isValid()) {
            tentar(abrir(referencia), tabelas, trabalho);
            return true;
        }
        // An open connection may have been lost since its last use.
        try {
            tentar(db, tabelas, trabalho);
        } catch (const ErroBanco &erro) {
            if (erro.codigo() != ConexaoPerdida)
                throw;
            tentar(abrir(referencia), tabelas, trabalho);
        }
        return true;
    } catch (const std::exception &erro) {
        estado().erro = QString::fromStdString(erro.what());
        return false;
    }
}

void FecharConexoes()
{
    Estado &e = estado();
    for (const QString &nome : std::as_const(e.conexoes))
        Conexao::Fechar(nome);
    e.conexoes.clear();
    // Numbering restarts at ARMAZEM_1 after this, so marks left behind could vouch for tables in a
    // different database.
    e.tabelasProntas.clear();
}

} // namespace armazem

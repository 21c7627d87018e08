#include "user_reports/ConsultasRelatorio.h"

#include "common/data/UDMRelatoriosFastReport.h"
#include "common/library/EsperaTrava.h"
#include "platform/core/Currency.h"
#include "platform/data/Conexao.h"
#include "platform/data/SqlQuery.h"
#include "platform/firebird/InicioTransacao.h"
#include "platform/firebird/TipoComando.h"
#include "platform/report/FonteDados.h"

#include <QSet>
#include <QSqlError>

#include <atomic>
#include <QScopeGuard>

namespace relusr {

namespace {

// A piece of a query as the engine reads it: comments and blanks gone, a
// string literal one Texto, a word (double-quoted or not) upper-cased.
struct Ficha
{
    enum class Tipo { Palavra, Texto, Numero, Parametro, Simbolo };
    Tipo tipo;
    QString texto;
    int profundidade;  // of parentheses around it
};

bool LetraDeNome(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// The closing delimiter of a q'…' literal.
QChar FechoDe(QChar c)
{
    switch (c.unicode()) {
    case '(': return QLatin1Char(')');
    case '[': return QLatin1Char(']');
    case '{': return QLatin1Char('}');
    case '<': return QLatin1Char('>');
    default: return c;
    }
}

QList<Ficha> Fichas(const QString &sql)
{
    QList<Ficha> fichas;
    int profundidade = 0;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto em = [&](qsizetype k) { return k < n ? sql.at(k) : QChar(); };
    while (i < n) {
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('-') && em(i + 1) == QLatin1Char('-')) {
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && em(i + 1) == QLatin1Char('*')) {
            const qsizetype fim = sql.indexOf(QLatin1String("*/"), i + 2);
            i = fim < 0 ? n : fim + 2;
        } else if ((c == QLatin1Char('q') || c == QLatin1Char('Q')) && em(i + 1) == QLatin1Char('\'') && i + 2 < n) {
            const QChar fecho = FechoDe(sql.at(i + 2));
            qsizetype k = i + 3;
            while (k + 1 < n && !(sql.at(k) == fecho && sql.at(k + 1) == QLatin1Char('\'')))
                ++k;
            fichas.append({Ficha::Tipo::Texto, sql.mid(i + 3, k - i - 3), profundidade});
            i = k + 2;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            QString texto;
            qsizetype k = i + 1;
            for (; k < n; ++k) {
                if (sql.at(k) == c) {
                    if (em(k + 1) != c)
                        break;
                    ++k;
                }
                texto += sql.at(k);
            }
            fichas.append({c == QLatin1Char('"') ? Ficha::Tipo::Palavra : Ficha::Tipo::Texto,
                           c == QLatin1Char('"') ? texto.toUpper() : texto, profundidade});
            i = k + 1;
        } else if (c.isDigit() || (c == QLatin1Char('.') && em(i + 1).isDigit())) {
            const qsizetype inicio = i;
            while (i < n && (sql.at(i).isLetterOrNumber() || sql.at(i) == QLatin1Char('.')))
                ++i;
            fichas.append({Ficha::Tipo::Numero, sql.mid(inicio, i - inicio), profundidade});
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            const qsizetype inicio = i;
            while (i < n && LetraDeNome(sql.at(i)))
                ++i;
            fichas.append({Ficha::Tipo::Palavra, sql.mid(inicio, i - inicio).toUpper(), profundidade});
        } else if (c == QLatin1Char(':') && (em(i + 1).isLetter() || em(i + 1) == QLatin1Char('_'))) {
            const qsizetype inicio = ++i;
            while (i < n && LetraDeNome(sql.at(i)))
                ++i;
            fichas.append({Ficha::Tipo::Parametro, sql.mid(inicio, i - inicio).toUpper(), profundidade});
        } else {
            if (c == QLatin1Char(')'))
                --profundidade;
            fichas.append({Ficha::Tipo::Simbolo, QString(c), profundidade});
            if (c == QLatin1Char('('))
                ++profundidade;
            ++i;
        }
    }
    return fichas;
}

bool Palavra(const QList<Ficha> &fichas, qsizetype i, QLatin1String palavra)
{
    return i >= 0 && i < fichas.size() && fichas.at(i).tipo == Ficha::Tipo::Palavra && fichas.at(i).texto == palavra;
}

bool Simbolo(const QList<Ficha> &fichas, qsizetype i, char simbolo)
{
    return i >= 0 && i < fichas.size() && fichas.at(i).tipo == Ficha::Tipo::Simbolo
           && fichas.at(i).texto == QLatin1Char(simbolo);
}

// The stored procedures and functions of the database: a template may call
// none, selectable or not, since they may write, draw from a sequence or
// reach another server.
QSet<QString> Rotinas(const QSqlDatabase &db)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select trim(RDB$PROCEDURE_NAME) from RDB$PROCEDURES union "
                            "select trim(RDB$FUNCTION_NAME) from RDB$FUNCTIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0"));
    q.open();
    QSet<QString> nomes;
    for (; !q.eof(); q.next())
        nomes.insert(q.value(0).toString().trimmed().toUpper());
    return nomes;
}

// What the query may not use, by the name the refusal gives it; empty when
// it uses none of it.
QString Proibido(const QList<Ficha> &fichas, const QSet<QString> &rotinas)
{
    for (qsizetype i = 0; i < fichas.size(); ++i) {
        const Ficha &f = fichas.at(i);
        if (f.tipo != Ficha::Tipo::Palavra)
            continue;
        if (f.texto == QLatin1String("EXECUTE") && (Palavra(fichas, i + 1, QLatin1String("BLOCK"))
                                                    || Palavra(fichas, i + 1, QLatin1String("STATEMENT"))))
            return f.texto + QLatin1Char(' ') + fichas.at(i + 1).texto;
        if (f.texto == QLatin1String("NEXT") && Palavra(fichas, i + 1, QLatin1String("VALUE"))
            && Palavra(fichas, i + 2, QLatin1String("FOR")))
            return QStringLiteral("NEXT VALUE FOR");
        if (f.texto == QLatin1String("GEN_ID") || f.texto == QLatin1String("RDB$SET_CONTEXT") || rotinas.contains(f.texto))
            return f.texto;
    }
    return {};
}

// A select list's "*" or "alias.*".
bool EstrelaDeLista(const QList<Ficha> &fichas, qsizetype i)
{
    if (!Simbolo(fichas, i, '*'))
        return false;
    if (Simbolo(fichas, i - 1, '.') || Simbolo(fichas, i - 1, ',') || Palavra(fichas, i - 1, QLatin1String("SELECT"))
        || Palavra(fichas, i - 1, QLatin1String("DISTINCT")) || Palavra(fichas, i - 1, QLatin1String("ALL")))
        return true;
    // select first 1 skip :N * …
    return Palavra(fichas, i - 2, QLatin1String("FIRST")) || Palavra(fichas, i - 2, QLatin1String("SKIP"));
}

// The protected column the query may reach: one it names; or one of a table
// it names when a select list inside parentheses takes all columns, whose
// renames (a derived table's or a CTE's column list) and expressions the
// engine's description no longer traces back.
QString ProtegidaNoTexto(const QList<Ficha> &fichas)
{
    for (const QString &protegida : ColunasProtegidasRelatorios()) {
        const QString tabela = protegida.section(QLatin1Char('.'), 0, 0);
        const QString coluna = protegida.section(QLatin1Char('.'), 1);
        bool nomeiaTabela = false;
        for (const Ficha &f : fichas) {
            if (f.tipo == Ficha::Tipo::Palavra && f.texto == coluna)
                return coluna;
            nomeiaTabela = nomeiaTabela || (f.tipo == Ficha::Tipo::Palavra && f.texto == tabela);
        }
        if (!nomeiaTabela)
            continue;
        for (qsizetype i = 0; i < fichas.size(); ++i) {
            if (fichas.at(i).profundidade > 0 && EstrelaDeLista(fichas, i))
                return coluna;
        }
    }
    return {};
}

QString Protegida(const QString &nome, const QString &coluna)
{
    return QStringLiteral("A consulta \"%1\" do relatório lê um dado protegido (%2). Liste só as colunas de que precisa.")
        .arg(nome, coluna);
}

QVariant ValorParaBanco(const QVariant &v)
{
    if (v.typeId() == qMetaTypeId<Currency>())
        return v.value<Currency>().toVariant();
    return v;
}

} // namespace

QString RecusaConsulta(const QSqlDatabase &db, const ConsultaModelo &consulta)
{
    const QString umSelect = QStringLiteral("A consulta \"%1\" do relatório deve ser um único SELECT.").arg(consulta.nome);
    const QList<Ficha> fichas = Fichas(consulta.sql);
    if (const QString proibido = Proibido(fichas, Rotinas(db)); !proibido.isEmpty())
        return QStringLiteral("A consulta \"%1\" do relatório não pode usar %2.").arg(consulta.nome, proibido);
    if (!Palavra(fichas, 0, QLatin1String("SELECT")) && !Palavra(fichas, 0, QLatin1String("WITH")))
        return umSelect;
    for (qsizetype i = 0; i < fichas.size(); ++i) {
        if (Simbolo(fichas, i, ';') && i + 1 < fichas.size())
            return umSelect;
    }
    if (const QString coluna = ProtegidaNoTexto(fichas); !coluna.isEmpty())
        return Protegida(consulta.nome, coluna);
    const QString trava = QStringLiteral("A consulta \"%1\" do relatório não pode travar registros.").arg(consulta.nome);
    for (qsizetype i = 0; i + 1 < fichas.size(); ++i) {
        // The engine calls "select … with lock" a plain select.
        if (Palavra(fichas, i, QLatin1String("WITH")) && Palavra(fichas, i + 1, QLatin1String("LOCK")))
            return trava;
    }
    const TipoComando::Resultado tipo = TipoComando::Ler(db, consulta.sql);
    switch (tipo.tipo) {
    case TipoComando::Tipo::Select:
        for (const TipoComando::Coluna &c : tipo.colunas) {
            if (!c.relacao.isEmpty() && ColunasProtegidasRelatorios().contains(c.relacao + QLatin1Char('.') + c.campo))
                return Protegida(consulta.nome, c.campo);
        }
        return {};
    case TipoComando::Tipo::SelectComTrava:
        return trava;
    case TipoComando::Tipo::Outro:
        return umSelect;
    case TipoComando::Tipo::Invalido:
        break;
    }
    return QStringLiteral("A consulta \"%1\" do relatório deve ser um único SELECT: %2").arg(consulta.nome, tipo.erro);
}

std::unique_ptr<rel::FonteDados> ExecutarConsulta(const QSqlDatabase &db, const ConsultaModelo &consulta,
                                                  const QVariantList &valores)
{
    if (const QString recusa = RecusaConsulta(db, consulta); !recusa.isEmpty())
        throw std::runtime_error(recusa.toStdString());
    QSqlDatabase banco = db;
    InicioTransacao::MarcarSomenteLeitura(banco, int(EsperaTrava().count()));
    const bool iniciada = banco.transaction();
    // A mark still there was not used: the driver had a transaction open.
    if (InicioTransacao::DesmarcarLimite(banco) || !iniciada) {
        if (iniciada)
            banco.rollback();
        throw std::runtime_error(
            QStringLiteral("A consulta \"%1\" do relatório não pôde abrir uma transação só de leitura.").arg(consulta.nome).toStdString());
    }
    const auto desfazer = qScopeGuard([&banco] { banco.rollback(); });

    SqlQuery q(banco);
    q.setSql(consulta.sql);
    for (qsizetype i = 0; i < consulta.parametros.size(); ++i)
        q.setParam(consulta.parametros.at(i).nome, ValorParaBanco(valores.value(i)));
    q.open();
    QList<rel::Campo> campos;
    for (const SqlQuery::Coluna &c : q.colunas()) {
        campos.append({c.nome, c.nome, c.tipo});
    }
    auto fonte = std::make_unique<rel::FonteMemoria>(campos);
    for (; !q.eof(); q.next()) {
        QVariantList linha;
        for (int i = 0; i < campos.size(); ++i)
            linha.append(q.value(i));
        fonte->adicionar(linha);
    }
    return fonte;
}

AnexoRelatorios::AnexoRelatorios(const QSqlDatabase &principal)
    : m_principal(principal)
{
}

AnexoRelatorios::~AnexoRelatorios()
{
    if (!m_nome.isEmpty())
        Conexao::Fechar(m_nome);
}

QSqlDatabase AnexoRelatorios::banco()
{
    if (!m_nome.isEmpty()) {
        QSqlDatabase db = QSqlDatabase::database(m_nome, false);
        if (db.isOpen())
            return db;
        Conexao::Fechar(m_nome);
    }
    static std::atomic<int> contador{0};
    m_nome = QStringLiteral("RELATORIOS_%1").arg(++contador);
    QSqlDatabase db = QSqlDatabase::cloneDatabase(m_principal, m_nome);
    db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!db.open()) {
        const QString erro = db.lastError().text();
        db = QSqlDatabase();
        Conexao::Fechar(m_nome);
        m_nome.clear();
        throw std::runtime_error(
            QStringLiteral("Não foi possível abrir a conexão dos relatórios: %1").arg(erro).toStdString());
    }
    return db;
}

ExecutorConsulta ExecutorDoBanco(AnexoRelatorios &anexo)
{
    AnexoRelatorios *a = &anexo;
    return [a](const ConsultaModelo &consulta, const QVariantList &valores) {
        return ExecutarConsulta(a->banco(), consulta, valores);
    };
}

} // namespace relusr

#include "user_reports/ConsultasRelatorio.h"

#include "common/data/UDMRelatoriosFastReport.h"
#include "common/library/EsperaTrava.h"
#include "common/library/Segredos.h"
#include "platform/core/Currency.h"
#include "platform/data/Conexao.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/SqlQuery.h"
#include "platform/firebird/InicioTransacao.h"
#include "platform/firebird/TipoComando.h"
#include "platform/report/FonteDados.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QHash>
#include <QSet>
#include <QSqlError>

#include <atomic>
#include <optional>
#include <QScopeGuard>

#include <ibase.h>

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
    qsizetype inicio;  // where it stands in the text, quotes included
    qsizetype fim;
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

// The engine's digits are ASCII ones.
bool Digito(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool DigitoHex(QChar c)
{
    return Digito(c) || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'));
}

// The end of the number starting at `i`: digits, a point and digits, an
// exponent; "0x" and hexadecimal digits.
qsizetype FimDoNumero(const QString &sql, qsizetype i)
{
    const qsizetype n = sql.size();
    auto digitos = [&](qsizetype k) {
        while (k < n && Digito(sql.at(k)))
            ++k;
        return k;
    };
    if (sql.at(i) == QLatin1Char('0') && i + 2 < n && sql.at(i + 1).toLower() == QLatin1Char('x') && DigitoHex(sql.at(i + 2))) {
        i += 2;
        while (i < n && DigitoHex(sql.at(i)))
            ++i;
        return i;
    }
    i = digitos(i);
    if (i < n && sql.at(i) == QLatin1Char('.'))
        i = digitos(i + 1);
    if (i < n && sql.at(i).toLower() == QLatin1Char('e')) {
        qsizetype k = i + 1;
        if (k < n && (sql.at(k) == QLatin1Char('+') || sql.at(k) == QLatin1Char('-')))
            ++k;
        if (k < n && Digito(sql.at(k)))
            i = digitos(k);
    }
    return i;
}

// "||", "<>", "<=", ">=", "!=", "^=", "~=", "!<", "^>"… are one symbol.
qsizetype TamanhoDoSimbolo(const QString &sql, qsizetype i)
{
    if (i + 1 >= sql.size())
        return 1;
    const QChar c = sql.at(i);
    const QChar d = sql.at(i + 1);
    if (c == QLatin1Char('|') && d == QLatin1Char('|'))
        return 2;
    if (c == QLatin1Char('<') && (d == QLatin1Char('>') || d == QLatin1Char('=')))
        return 2;
    if (c == QLatin1Char('>') && d == QLatin1Char('='))
        return 2;
    if ((c == QLatin1Char('!') || c == QLatin1Char('^') || c == QLatin1Char('~'))
        && (d == QLatin1Char('=') || d == QLatin1Char('<') || d == QLatin1Char('>')))
        return 2;
    return 1;
}

// The engine ends a "--" comment at a line feed and at a carriage return.
bool FimDeLinha(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

QList<Ficha> Fichas(const QString &sql)
{
    QList<Ficha> fichas;
    int profundidade = 0;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto em = [&](qsizetype k) { return k < n ? sql.at(k) : QChar(); };
    auto anotar = [&](Ficha::Tipo tipo, const QString &texto, qsizetype inicio, qsizetype fim) {
        fichas.append({tipo, texto, profundidade, inicio, std::min(fim, n)});
    };
    while (i < n) {
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('-') && em(i + 1) == QLatin1Char('-')) {
            while (i < n && !FimDeLinha(sql.at(i)))
                ++i;
        } else if (c == QLatin1Char('/') && em(i + 1) == QLatin1Char('*')) {
            const qsizetype fim = sql.indexOf(QLatin1String("*/"), i + 2);
            i = fim < 0 ? n : fim + 2;
        } else if ((c == QLatin1Char('q') || c == QLatin1Char('Q')) && em(i + 1) == QLatin1Char('\'') && i + 2 < n) {
            const QChar fecho = FechoDe(sql.at(i + 2));
            qsizetype k = i + 3;
            while (k + 1 < n && !(sql.at(k) == fecho && sql.at(k + 1) == QLatin1Char('\'')))
                ++k;
            anotar(Ficha::Tipo::Texto, sql.mid(i + 3, k - i - 3), i, k + 2);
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
            anotar(c == QLatin1Char('"') ? Ficha::Tipo::Palavra : Ficha::Tipo::Texto,
                   c == QLatin1Char('"') ? texto.toUpper() : texto, i, k + 1);
            i = k + 1;
        } else if (Digito(c) || (c == QLatin1Char('.') && Digito(em(i + 1)))) {
            // Where the engine ends it: "1gen_id" is 1 followed by GEN_ID.
            const qsizetype inicio = i;
            i = FimDoNumero(sql, i);
            anotar(Ficha::Tipo::Numero, sql.mid(inicio, i - inicio), inicio, i);
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            const qsizetype inicio = i;
            while (i < n && LetraDeNome(sql.at(i)))
                ++i;
            anotar(Ficha::Tipo::Palavra, sql.mid(inicio, i - inicio).toUpper(), inicio, i);
        } else if (c == QLatin1Char(':') && (em(i + 1).isLetter() || em(i + 1) == QLatin1Char('_'))) {
            const qsizetype inicio = i++;
            while (i < n && LetraDeNome(sql.at(i)))
                ++i;
            anotar(Ficha::Tipo::Parametro, sql.mid(inicio + 1, i - inicio - 1).toUpper(), inicio, i);
        } else {
            if (c == QLatin1Char(')'))
                --profundidade;
            const qsizetype tamanho = TamanhoDoSimbolo(sql, i);
            anotar(Ficha::Tipo::Simbolo, sql.mid(i, tamanho), i, i + tamanho);
            if (c == QLatin1Char('('))
                ++profundidade;
            i += tamanho;
        }
    }
    return fichas;
}

// The text the engine gets, written from the pieces the check read: no
// comment, one blank where the text had any, a q'…' literal as a plain one,
// a final ";" gone. Two readers cannot disagree about what is not there.
QString TextoDoMotor(const QString &sql)
{
    const QList<Ficha> fichas = Fichas(sql);
    qsizetype ultima = fichas.size();
    if (ultima > 0 && fichas.last().tipo == Ficha::Tipo::Simbolo && fichas.last().texto == QLatin1String(";"))
        --ultima;
    QString texto;
    texto.reserve(sql.size());
    for (qsizetype i = 0; i < ultima; ++i) {
        const Ficha &f = fichas.at(i);
        if (i > 0 && fichas.at(i - 1).fim != f.inicio)
            texto += QLatin1Char(' ');
        const QStringView original = QStringView(sql).mid(f.inicio, f.fim - f.inicio);
        const bool qTexto = f.tipo == Ficha::Tipo::Texto && original.size() >= 3 && original.at(0).toLower() == QLatin1Char('q')
                            && original.at(1) == QLatin1Char('\'') && original.endsWith(QLatin1Char('\''))
                            && original.size() == f.texto.size() + 5;
        if (qTexto)
            texto += QLatin1Char('\'') + QString(f.texto).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
        else
            texto += original;
    }
    return texto;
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

// What the engine, reading the text in this process, digests: it recurses
// along an operator chain and into each level of nesting.
constexpr qsizetype MaximoCaracteres = 16384;
constexpr qsizetype MaximoFichas = 4000;
constexpr qsizetype MaximoCadeia = 256;
constexpr qsizetype MaximoNiveis = 64;
// The engine weighs every order of the tables it joins before it runs a
// statement, and that weighing hears no cancel.
constexpr qsizetype MaximoTabelas = 32;
// The largest value a run takes, and what a function may make that the
// engine cannot stop while it makes it.
constexpr qint64 MaximoValor = 16 * 1024 * 1024;

QString Milhares(qint64 n)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(n);
}

bool OperadorBinario(const Ficha &f)
{
    static const QSet<QString> operadores = {
        QStringLiteral("+"),  QStringLiteral("-"),  QStringLiteral("*"),  QStringLiteral("/"),  QStringLiteral("||"),
        QStringLiteral("="),  QStringLiteral("<"),  QStringLiteral(">"),  QStringLiteral("<>"), QStringLiteral("<="),
        QStringLiteral(">="), QStringLiteral("!="), QStringLiteral("^="), QStringLiteral("~="), QStringLiteral("!<"),
        QStringLiteral("!>"), QStringLiteral("^<"), QStringLiteral("^>"), QStringLiteral("~<"), QStringLiteral("~>")};
    if (f.tipo == Ficha::Tipo::Palavra)
        return f.texto == QLatin1String("AND") || f.texto == QLatin1String("OR");
    return f.tipo == Ficha::Tipo::Simbolo && operadores.contains(f.texto);
}

// A comma or a clause's word ends the chain of operators before it.
bool FimDeCadeia(const Ficha &f)
{
    static const QSet<QString> palavras = {
        QStringLiteral("SELECT"), QStringLiteral("FROM"),  QStringLiteral("WHERE"), QStringLiteral("WHEN"),
        QStringLiteral("THEN"),   QStringLiteral("ELSE"),  QStringLiteral("ON"),    QStringLiteral("GROUP"),
        QStringLiteral("HAVING"), QStringLiteral("ORDER"), QStringLiteral("UNION"), QStringLiteral("JOIN"),
        QStringLiteral("AS"),     QStringLiteral("BY"),    QStringLiteral("ROWS"),  QStringLiteral("FIRST"),
        QStringLiteral("SKIP"),   QStringLiteral("WITH")};
    if (f.tipo == Ficha::Tipo::Simbolo)
        return f.texto == QLatin1String(",");
    return f.tipo == Ficha::Tipo::Palavra && palavras.contains(f.texto);
}

// The longest run of binary operators at one level, and the deepest
// nesting of parentheses and CASE … END.
std::pair<qsizetype, qsizetype> CadeiaENiveis(const QList<Ficha> &fichas)
{
    QList<qsizetype> cadeias{0};
    qsizetype cadeia = 0;
    qsizetype niveis = 0;
    for (const Ficha &f : fichas) {
        const bool abre = (f.tipo == Ficha::Tipo::Simbolo && f.texto == QLatin1String("("))
                          || (f.tipo == Ficha::Tipo::Palavra && f.texto == QLatin1String("CASE"));
        const bool fecha = (f.tipo == Ficha::Tipo::Simbolo && f.texto == QLatin1String(")"))
                           || (f.tipo == Ficha::Tipo::Palavra && f.texto == QLatin1String("END"));
        if (abre) {
            cadeias.append(0);
            niveis = qMax(niveis, cadeias.size() - 1);
        } else if (fecha) {
            if (cadeias.size() > 1)
                cadeias.removeLast();
        } else if (FimDeCadeia(f)) {
            cadeias.last() = 0;
        } else if (OperadorBinario(f)) {
            cadeia = qMax(cadeia, ++cadeias.last());
        }
    }
    return {cadeia, niveis};
}

// The index of the ")" closing the "(" at `abre`, or the end.
qsizetype Fecho(const QList<Ficha> &fichas, qsizetype abre)
{
    for (qsizetype i = abre + 1; i < fichas.size(); ++i) {
        if (Simbolo(fichas, i, ')') && fichas.at(i).profundidade == fichas.at(abre).profundidade)
            return i;
    }
    return fichas.size();
}

// Where a FROM list at its own level ends.
bool FimDaLista(const Ficha &f)
{
    static const QSet<QString> palavras = {
        QStringLiteral("WHERE"), QStringLiteral("GROUP"),  QStringLiteral("HAVING"), QStringLiteral("ORDER"),
        QStringLiteral("UNION"), QStringLiteral("ROWS"),   QStringLiteral("PLAN"),   QStringLiteral("FOR"),
        QStringLiteral("WITH"),  QStringLiteral("SELECT"), QStringLiteral("FETCH"),  QStringLiteral("OFFSET"),
        QStringLiteral("WINDOW")};
    return f.tipo == Ficha::Tipo::Palavra && palavras.contains(f.texto);
}

// The tables (streams) the engine opens for fichas[inicio, fim): one for
// each table or derived table after FROM, JOIN or a comma of a FROM list,
// and a CTE's own for each reference to it.
qsizetype Tabelas(const QList<Ficha> &fichas, qsizetype inicio, qsizetype fim, const QHash<QString, qsizetype> &ctes)
{
    // FROM inside these is no table's.
    static const QSet<QString> funcoes = {QStringLiteral("EXTRACT"), QStringLiteral("SUBSTRING"), QStringLiteral("TRIM"),
                                          QStringLiteral("OVERLAY")};
    qsizetype tabelas = 0;
    QList<int> listas;  // the levels of the FROM lists open
    QStringList donos;  // the word before each "(" open
    for (qsizetype i = inicio; i < fim; ++i) {
        const Ficha &f = fichas.at(i);
        while (!listas.isEmpty() && (f.profundidade < listas.last() || (f.profundidade == listas.last() && FimDaLista(f))))
            listas.removeLast();
        if (Simbolo(fichas, i, '(')) {
            donos.append(i > 0 && fichas.at(i - 1).tipo == Ficha::Tipo::Palavra ? fichas.at(i - 1).texto : QString());
            continue;
        }
        if (Simbolo(fichas, i, ')')) {
            if (!donos.isEmpty())
                donos.removeLast();
            continue;
        }
        const bool de = Palavra(fichas, i, QLatin1String("FROM")) && !(!donos.isEmpty() && funcoes.contains(donos.last()));
        if (de)
            listas.append(f.profundidade);
        const bool referencia = de || Palavra(fichas, i, QLatin1String("JOIN"))
                                || (Simbolo(fichas, i, ',') && !listas.isEmpty() && f.profundidade == listas.last());
        if (referencia && i + 1 < fim)
            tabelas += fichas.at(i + 1).tipo == Ficha::Tipo::Palavra ? ctes.value(fichas.at(i + 1).texto, 1) : 1;
    }
    return tabelas;
}

// The tables of the whole query, each CTE counted as often as it is read.
qsizetype TabelasDaConsulta(const QList<Ficha> &fichas)
{
    QHash<QString, qsizetype> ctes;
    qsizetype i = 0;
    if (Palavra(fichas, 0, QLatin1String("WITH"))) {
        i = Palavra(fichas, 1, QLatin1String("RECURSIVE")) ? 2 : 1;
        while (i < fichas.size() && fichas.at(i).tipo == Ficha::Tipo::Palavra) {
            const QString nome = fichas.at(i).texto;
            ++i;
            if (Simbolo(fichas, i, '('))
                i = Fecho(fichas, i) + 1;
            if (!Palavra(fichas, i, QLatin1String("AS")) || !Simbolo(fichas, i + 1, '('))
                break;
            const qsizetype fecho = Fecho(fichas, i + 1);
            ctes.insert(nome, std::max<qsizetype>(1, Tabelas(fichas, i + 2, fecho, ctes)));
            i = fecho + 1;
            if (!Simbolo(fichas, i, ','))
                break;
            ++i;
        }
    }
    return Tabelas(fichas, i, fichas.size(), ctes);
}

// The arguments of the call whose "(" is at `abre`: their first and last
// index, split at commas and at the words given.
QList<std::pair<qsizetype, qsizetype>> Argumentos(const QList<Ficha> &fichas, qsizetype abre, const QSet<QString> &separadores = {})
{
    QList<std::pair<qsizetype, qsizetype>> argumentos;
    const qsizetype fecho = Fecho(fichas, abre);
    const int nivel = fichas.at(abre).profundidade + 1;
    qsizetype inicio = abre + 1;
    for (qsizetype i = abre + 1; i <= fecho && i < fichas.size() + 1; ++i) {
        const bool fim = i == fecho || i == fichas.size();
        if (fim || (fichas.at(i).profundidade == nivel
                    && (Simbolo(fichas, i, ',') || (fichas.at(i).tipo == Ficha::Tipo::Palavra && separadores.contains(fichas.at(i).texto))))) {
            argumentos.append({inicio, i - 1});
            inicio = i + 1;
        }
        if (fim)
            break;
    }
    return argumentos;
}

// A function that can make a value as large as it likes, out of the reach
// of a cancel (a BLOB padded, replaced or overlaid in one call), unless
// the text bounds what it makes: LPAD and RPAD to a written length of at
// most MaximoValor, REPLACE by a written text no longer than what it
// replaces (one character when that is not written), OVERLAY placing a
// written text. Its name, or empty.
QString SemLimite(const QList<Ficha> &fichas)
{
    const auto texto = [&fichas](const std::pair<qsizetype, qsizetype> &a) -> const Ficha * {
        return a.first == a.second && fichas.at(a.first).tipo == Ficha::Tipo::Texto ? &fichas.at(a.first) : nullptr;
    };
    for (qsizetype i = 0; i + 1 < fichas.size(); ++i) {
        if (fichas.at(i).tipo != Ficha::Tipo::Palavra || !Simbolo(fichas, i + 1, '('))
            continue;
        const QString &nome = fichas.at(i).texto;
        if (nome == QLatin1String("LPAD") || nome == QLatin1String("RPAD")) {
            const auto argumentos = Argumentos(fichas, i + 1);
            bool escrito = false;
            if (argumentos.size() >= 2 && argumentos.at(1).first == argumentos.at(1).second) {
                const Ficha &tamanho = fichas.at(argumentos.at(1).first);
                bool ok = false;
                const qint64 valor = tamanho.texto.toLongLong(&ok);
                escrito = tamanho.tipo == Ficha::Tipo::Numero && ok && valor <= MaximoValor;
            }
            if (!escrito)
                return nome;
        } else if (nome == QLatin1String("REPLACE")) {
            const auto argumentos = Argumentos(fichas, i + 1);
            const Ficha *por = argumentos.size() == 3 ? texto(argumentos.at(2)) : nullptr;
            const Ficha *de = argumentos.size() == 3 ? texto(argumentos.at(1)) : nullptr;
            if (!por || por->texto.size() > (de ? de->texto.size() : 1))
                return nome;
        } else if (nome == QLatin1String("OVERLAY")) {
            const auto argumentos = Argumentos(fichas, i + 1, {QStringLiteral("PLACING"), QStringLiteral("FROM"), QStringLiteral("FOR")});
            if (argumentos.size() < 2 || !texto(argumentos.at(1)))
                return nome;
        }
    }
    return {};
}

// Why the engine is not to read the text at all; empty when it may.
QString GrandeDemais(const ConsultaModelo &consulta, const QList<Ficha> &fichas)
{
    const QString inicio = QStringLiteral("A consulta \"%1\" do relatório ").arg(consulta.nome);
    if (fichas.size() > MaximoFichas)
        return inicio + QStringLiteral("é grande demais: %1 palavras e símbolos (máximo %2).")
                            .arg(Milhares(fichas.size()), Milhares(MaximoFichas));
    const auto [cadeia, niveis] = CadeiaENiveis(fichas);
    if (niveis > MaximoNiveis)
        return inicio + QStringLiteral("aninha %1 níveis (máximo %2).").arg(Milhares(niveis), Milhares(MaximoNiveis));
    if (cadeia > MaximoCadeia)
        return inicio + QStringLiteral("tem %1 operadores seguidos (máximo %2).").arg(Milhares(cadeia), Milhares(MaximoCadeia));
    if (const qsizetype tabelas = TabelasDaConsulta(fichas); tabelas > MaximoTabelas)
        return inicio + QStringLiteral("lê %1 tabelas (máximo %2).").arg(Milhares(tabelas), Milhares(MaximoTabelas));
    if (const QString funcao = SemLimite(fichas); !funcao.isEmpty())
        return inicio + QStringLiteral("não pode usar %1 com um resultado que o texto da consulta não limita.").arg(funcao);
    return {};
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
        // The monitoring and security tables show a template the other
        // workstations' template attachments, which share its user.
        if (f.texto == QLatin1String("GEN_ID") || f.texto == QLatin1String("RDB$SET_CONTEXT") || rotinas.contains(f.texto)
            || f.texto.startsWith(QLatin1String("MON$")) || f.texto.startsWith(QLatin1String("SEC$")))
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

// The engine's refusal of something the templates' database user holds no
// privilege on ("SELECT", "TABLE", "USUARIO"); empty for another refusal.
QString Negado(const QString &nome, long codigo, const QStringList &argumentos)
{
    if (codigo != isc_no_priv || argumentos.size() < 3)
        return {};
    const QString &tipo = argumentos.at(1);
    const QString &objeto = argumentos.at(2);
    if (tipo == QLatin1String("TABLE") || tipo == QLatin1String("VIEW"))
        return Protegida(nome, objeto);
    const QString uso = tipo == QLatin1String("GENERATOR") ? QStringLiteral("GEN_ID") : objeto;
    return QStringLiteral("A consulta \"%1\" do relatório não pode usar %2.").arg(nome, uso);
}

QVariant ValorParaBanco(const QVariant &v)
{
    if (v.typeId() == qMetaTypeId<Currency>())
        return v.value<Currency>().toVariant();
    return v;
}

} // namespace

namespace {

// Whatever it holds, a derived table can only be read from: a block, a
// definition or a second statement in it is a syntax error to the engine.
QString Derivada(const QString &texto)
{
    return QStringLiteral("select * from (\n") + texto + QStringLiteral("\n) Q");
}

// The engine's refusal of a derived table's column names, in the template's terms.
QString SemNome(const QString &nome, const TipoComando::Resultado &tipo)
{
    for (const auto &[codigo, argumentos] : tipo.codigos) {
        if (codigo == isc_dsql_derived_field_unnamed)
            return QStringLiteral("A consulta \"%1\" do relatório tem uma coluna sem nome: dê um nome (AS) a cada expressão.").arg(nome);
        if (codigo == isc_dsql_derived_field_dup_name)
            return QStringLiteral("A consulta \"%1\" do relatório tem mais de uma coluna %2: dê a cada uma um nome (AS) seu.")
                .arg(nome, argumentos.value(0));
    }
    return {};
}

} // namespace

QString ComandoDaConsulta(const QString &sql)
{
    return Derivada(TextoDoMotor(sql));
}

namespace {

// What the check found: why the query may not run, or the columns the
// engine describes for it.
struct Verificacao
{
    Verificacao(QString r = {}, QList<TipoComando::Coluna> c = {})
        : recusa(std::move(r))
        , colunas(std::move(c))
    {
    }
    QString recusa;
    QList<TipoComando::Coluna> colunas;
};

Verificacao Verificar(const QSqlDatabase &db, const ConsultaModelo &consulta)
{
    const QString inicio = QStringLiteral("A consulta \"%1\" do relatório ").arg(consulta.nome);
    const QString umSelect = inicio + QStringLiteral("deve ser um único SELECT.");
    if (consulta.sql.size() > MaximoCaracteres)
        return inicio + QStringLiteral("é grande demais: %1 caracteres (máximo %2).")
                            .arg(Milhares(consulta.sql.size()), Milhares(MaximoCaracteres));
    for (qsizetype i = 0; i < consulta.sql.size(); ++i) {
        const char16_t c = consulta.sql.at(i).unicode();
        if ((c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0x7f)
            return inicio + QStringLiteral("tem um caractere de controle na posição %1.").arg(i + 1);
    }
    // Read as the engine will get it.
    const QString texto = TextoDoMotor(consulta.sql);
    const QList<Ficha> fichas = Fichas(texto);
    if (const QString recusa = GrandeDemais(consulta, fichas); !recusa.isEmpty())
        return recusa;
    if (const QString proibido = Proibido(fichas, Rotinas(db)); !proibido.isEmpty())
        return inicio + QStringLiteral("não pode usar %1.").arg(proibido);
    // The engine's matcher recurses along the pattern, which a subquery may
    // build as deep as it likes, and no cancel reaches it.
    for (const Ficha &f : fichas) {
        if (f.tipo == Ficha::Tipo::Palavra && f.texto == QLatin1String("SIMILAR"))
            return inicio + QStringLiteral("não pode usar SIMILAR TO; use LIKE, CONTAINING ou STARTING WITH.");
    }
    if (!Palavra(fichas, 0, QLatin1String("SELECT")) && !Palavra(fichas, 0, QLatin1String("WITH")))
        return umSelect;
    // A ";" would end it, a parenthesis it does not close itself would
    // leave the derived table it runs in.
    int nivel = 0;
    for (qsizetype i = 0; i < fichas.size(); ++i) {
        nivel += Simbolo(fichas, i, '(') ? 1 : Simbolo(fichas, i, ')') ? -1 : 0;
        if (Simbolo(fichas, i, ';') || nivel < 0)
            return umSelect;
    }
    if (nivel != 0)
        return umSelect;
    if (const QString coluna = ProtegidaNoTexto(fichas); !coluna.isEmpty())
        return Protegida(consulta.nome, coluna);
    const QString trava = QStringLiteral("A consulta \"%1\" do relatório não pode travar registros.").arg(consulta.nome);
    for (qsizetype i = 0; i + 1 < fichas.size(); ++i) {
        // The engine calls "select … with lock" a plain select; in the
        // derived table either is a syntax error.
        if ((Palavra(fichas, i, QLatin1String("WITH")) && Palavra(fichas, i + 1, QLatin1String("LOCK")))
            || (Palavra(fichas, i, QLatin1String("FOR")) && Palavra(fichas, i + 1, QLatin1String("UPDATE"))))
            return trava;
    }
    const TipoComando::Resultado tipo = TipoComando::Ler(db, Derivada(texto));
    switch (tipo.tipo) {
    case TipoComando::Tipo::Select:
        for (const TipoComando::Coluna &c : tipo.colunas) {
            if (!c.relacao.isEmpty() && ColunasProtegidasRelatorios().contains(c.relacao + QLatin1Char('.') + c.campo))
                return Protegida(consulta.nome, c.campo);
        }
        return Verificacao({}, tipo.colunas);
    case TipoComando::Tipo::SelectComTrava:
        return trava;
    case TipoComando::Tipo::Outro:
        return umSelect;
    case TipoComando::Tipo::Invalido:
        break;
    }
    if (const QString negado = Negado(consulta.nome, tipo.codigo, tipo.argumentos); !negado.isEmpty())
        return negado;
    if (const QString semNome = SemNome(consulta.nome, tipo); !semNome.isEmpty())
        return semNome;
    return QStringLiteral("A consulta \"%1\" do relatório não foi aceita pelo banco de dados: %2").arg(consulta.nome, tipo.erro);
}

} // namespace

QString RecusaConsulta(const QSqlDatabase &db, const ConsultaModelo &consulta)
{
    return Verificar(db, consulta).recusa;
}

namespace {

QString Cancelada(const ConsultaModelo &consulta)
{
    return QStringLiteral("A consulta \"%1\" do relatório foi cancelada.").arg(consulta.nome);
}

// The check with `cancelamento` (if any) bound to the attachment of `db`:
// a check cancelled while the engine prepares is a cancelled query.
Verificacao VerificadaOuCancelada(const QSqlDatabase &db, const ConsultaModelo &consulta, const CancelamentoMotor *cancelamento)
{
    const auto cancelado = [cancelamento] { return cancelamento && cancelamento->cancelado(); };
    Verificacao v;
    try {
        v = Verificar(db, consulta);
    } catch (const ErroBanco &) {
        if (!cancelado())
            throw;
    }
    return cancelado() ? Verificacao(Cancelada(consulta)) : v;
}

// The statement a run prepares: ComandoDaConsulta's, each BLOB column left
// out where it is larger than a value may be and its size read beside,
// after the columns: the driver reads a BLOB whole, so an oversize one is
// never read.
QString ComandoComTamanhos(const QString &sql, const QList<TipoComando::Coluna> &colunas)
{
    if (std::none_of(colunas.cbegin(), colunas.cend(), [](const TipoComando::Coluna &c) { return c.blob; }))
        return ComandoDaConsulta(sql);
    QStringList lista;
    QStringList tamanhos;
    for (const TipoComando::Coluna &c : colunas) {
        const QString nome = QLatin1Char('"') + QString(c.apelido).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
        if (!c.blob) {
            lista << QStringLiteral("Q.") + nome;
            continue;
        }
        lista << QStringLiteral("case when octet_length(Q.%1) <= %2 then Q.%1 end as %1").arg(nome).arg(MaximoValor);
        tamanhos << QStringLiteral("octet_length(Q.%1)").arg(nome);
    }
    return QStringLiteral("select ") + (lista + tamanhos).join(QStringLiteral(", ")) + QStringLiteral(" from (\n")
           + TextoDoMotor(sql) + QStringLiteral("\n) Q");
}

// What a value holds in memory.
qint64 Bytes(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QString:
        return qint64(sizeof(QVariant)) + v.toString().size() * qint64(sizeof(QChar));
    case QMetaType::QByteArray:
        return qint64(sizeof(QVariant)) + v.toByteArray().size();
    default:
        return qint64(sizeof(QVariant));
    }
}

} // namespace

std::unique_ptr<rel::FonteDados> ExecutarConsulta(const QSqlDatabase &db, const ConsultaModelo &consulta,
                                                  const QVariantList &valores, CancelamentoMotor *cancelamento)
{
    QSqlDatabase banco = db;
    // Bound before the check prepares the query: "Cancelar" stops that too.
    if (cancelamento)
        cancelamento->vincular(banco);
    const auto desvincular = qScopeGuard([cancelamento] {
        if (cancelamento)
            cancelamento->desvincular();
    });
    const Verificacao verificacao = VerificadaOuCancelada(banco, consulta, cancelamento);
    if (!verificacao.recusa.isEmpty())
        throw std::runtime_error(verificacao.recusa.toStdString());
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
    const auto cancelada = [&consulta, cancelamento] {
        return cancelamento && cancelamento->cancelado() ? std::optional<std::runtime_error>(Cancelada(consulta).toStdString())
                                                         : std::nullopt;
    };
    if (const auto c = cancelada())
        throw *c;

    SqlQuery q(banco);
    q.setSql(ComandoComTamanhos(consulta.sql, verificacao.colunas));
    for (qsizetype i = 0; i < consulta.parametros.size(); ++i)
        q.setParam(consulta.parametros.at(i).nome, ValorParaBanco(valores.value(i)));
    try {
        q.open();
        QList<rel::Campo> campos;
        QList<int> blobs;
        for (const TipoComando::Coluna &c : verificacao.colunas) {
            const SqlQuery::Coluna &lida = q.colunas().at(campos.size());
            if (c.blob)
                blobs << int(campos.size());
            campos.append({lida.nome, lida.nome, lida.tipo});
        }
        auto fonte = std::make_unique<rel::FonteMemoria>(campos);
        // Counted as the rows come, before they are kept.
        qint64 bytes = 0;
        for (qsizetype linhas = 0; !q.eof(); q.next(), ++linhas) {
            if (const auto c = cancelada())
                throw *c;
            if (linhas == MaximoLinhasConsulta)
                throw std::runtime_error(QStringLiteral("A consulta \"%1\" do relatório passou de %2 linhas. Restrinja-a e tente de novo.")
                                             .arg(consulta.nome, Milhares(MaximoLinhasConsulta))
                                             .toStdString());
            for (qsizetype b = 0; b < blobs.size(); ++b) {
                if (q.value(int(campos.size() + b)).toLongLong() > MaximoValor)
                    throw std::runtime_error(QStringLiteral("A consulta \"%1\" do relatório trouxe na coluna \"%2\" um valor de mais de "
                                                            "16 MB. Restrinja-a e tente de novo.")
                                                 .arg(consulta.nome, campos.at(blobs.at(b)).nome)
                                                 .toStdString());
            }
            QVariantList linha;
            for (int i = 0; i < campos.size(); ++i) {
                linha.append(q.value(i));
                bytes += Bytes(linha.constLast());
            }
            if (bytes > MaximoBytesConsulta)
                throw std::runtime_error(QStringLiteral("A consulta \"%1\" do relatório passou de 256 MB. Restrinja-a e tente de novo.")
                                             .arg(consulta.nome)
                                             .toStdString());
            fonte->adicionar(linha);
        }
        return fonte;
    } catch (const ErroBanco &e) {
        // The engine's own end of a cancelled statement.
        if (const auto c = cancelada())
            throw *c;
        throw std::runtime_error(
            QStringLiteral("Não foi possível executar a consulta \"%1\" do relatório: %2").arg(consulta.nome, e.mensagem()).toStdString());
    }
}

ConsultaEmFio::ConsultaEmFio(AnexoRelatorios &anexo, ConsultaModelo consulta, QVariantList valores, Trabalho trabalho)
    : m_consulta(std::move(consulta))
    , m_valores(std::move(valores))
    , m_trabalho(trabalho)
{
    anexo.banco();
    m_modelo = anexo.nome();
    m_fio.reset(QThread::create([this] { executar(); }));
    m_fio->setStackSize(PilhaConsulta);
    m_fio->start();
}

ConsultaEmFio::~ConsultaEmFio()
{
    cancelar();
    aguardar();
}

bool ConsultaEmFio::terminada() const
{
    return m_fio->isFinished();
}

void ConsultaEmFio::aguardar()
{
    m_fio->wait();
}

std::unique_ptr<rel::FonteDados> ConsultaEmFio::resultado()
{
    aguardar();
    if (m_erro)
        std::rethrow_exception(m_erro);
    return std::move(m_fonte);
}

QString ConsultaEmFio::recusa()
{
    aguardar();
    if (m_erro)
        std::rethrow_exception(m_erro);
    return m_recusa;
}

void ConsultaEmFio::executar()
{
    static std::atomic<int> contador{0};
    const QString nome = QStringLiteral("%1_FIO_%2").arg(m_modelo).arg(++contador);
    try {
        QSqlDatabase db = QSqlDatabase::cloneDatabase(m_modelo, nome);
        if (!db.open())
            throw std::runtime_error(
                QStringLiteral("Não foi possível abrir a conexão dos relatórios: %1").arg(db.lastError().text()).toStdString());
        if (m_trabalho == Trabalho::Executar) {
            m_fonte = ExecutarConsulta(db, m_consulta, m_valores, &m_cancelamento);
        } else {
            m_cancelamento.vincular(db);
            const auto desvincular = qScopeGuard([this] { m_cancelamento.desvincular(); });
            m_recusa = VerificadaOuCancelada(db, m_consulta, &m_cancelamento).recusa;
        }
    } catch (...) {
        m_erro = std::current_exception();
    }
    Conexao::Fechar(nome);
}

namespace {

// A password only letters and digits: it goes into the engine's user
// statement as a literal.
QString SenhaGerada()
{
    static const char letras[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString senha;
    for (int i = 0; i < 24; ++i)
        senha += QLatin1Char(letras[QRandomGenerator::system()->bounded(int(sizeof letras) - 1)]);
    return senha;
}

// The templates' user's password on a server, kept encrypted in the
// database; `nova` makes a new one under the main login (the INI's
// administrator), for a server that does not know the user yet or knows it
// by another password.
QString SenhaServidor(const QSqlDatabase &principal, bool nova)
{
    if (!nova) {
        SqlQuery q(principal);
        q.setSql(QStringLiteral("select RA_SENHA from RELATORIOS_ACESSO"));
        q.open();
        const QString guardada = q.asString(QStringLiteral("RA_SENHA"));
        q.close();
        if (!guardada.isEmpty())
            return Segredos::Decifrar(guardada);
    }
    const QString senha = SenhaGerada();
    const QString cifrada = Segredos::Cifrar(senha);
    SqlQuery::executarDireto(principal, QStringLiteral("create or alter user %1 password '%2'").arg(UsuarioRelatorios, senha));
    SqlQuery q(principal);
    q.setSql(QStringLiteral("update RELATORIOS_ACESSO set RA_SENHA = :SENHA"));
    q.setParam(QStringLiteral("SENHA"), cifrada);
    q.execSql();
    return senha;
}

} // namespace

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
        m_nome.clear();
    }
    static std::atomic<int> contador{0};
    const QString nome = QStringLiteral("RELATORIOS_%1").arg(++contador);
    const auto falha = [&nome](const QString &erro) {
        Conexao::Fechar(nome);
        return std::runtime_error(QStringLiteral("Não foi possível abrir a conexão dos relatórios: %1").arg(erro).toStdString());
    };
    // The engine itself keeps the templates from what their user may not
    // read: embedded it takes the name given and checks its grants; a
    // server knows it by its password.
    const bool servidor = !m_principal.hostName().isEmpty();
    for (int tentativa = 0;; ++tentativa) {
        QString senha;
        try {
            if (servidor)
                senha = SenhaServidor(m_principal, tentativa > 0);
        } catch (const Segredos::ErroChave &e) {
            throw falha(e.mensagem());
        } catch (const ErroBanco &e) {
            throw falha(e.mensagem());
        }
        QString erro;
        {
            QSqlDatabase db = QSqlDatabase::cloneDatabase(m_principal, nome);
            db.setUserName(UsuarioRelatorios);
            db.setPassword(senha);
            db.setNumericalPrecisionPolicy(QSql::HighPrecision);
            if (db.open()) {
                m_nome = nome;
                return db;
            }
            erro = db.lastError().text();
        }
        if (!servidor || tentativa > 0)
            throw falha(erro);
        Conexao::Fechar(nome);
    }
}

ExecutorConsulta ExecutorDoBanco(AnexoRelatorios &anexo, EsperaConsulta espera)
{
    AnexoRelatorios *a = &anexo;
    return [a, espera](const ConsultaModelo &consulta, const QVariantList &valores) {
        ConsultaEmFio fio(*a, consulta, valores);
        if (espera)
            espera(fio);
        return fio.resultado();
    };
}

VerificadorConsulta VerificadorDoBanco(AnexoRelatorios &anexo, EsperaConsulta espera)
{
    AnexoRelatorios *a = &anexo;
    return [a, espera](const ConsultaModelo &consulta) {
        ConsultaEmFio fio(*a, consulta, {}, ConsultaEmFio::Trabalho::Verificar);
        if (espera)
            espera(fio);
        return fio.recusa();
    };
}

} // namespace relusr

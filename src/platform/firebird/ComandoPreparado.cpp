#include "platform/firebird/ComandoPreparado.h"

#include "platform/data/TextoDecimal.h"
#include "platform/firebird/InicioTransacao.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QSqlDriver>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <dlfcn.h>
#include <limits>
#include <mutex>
#include <optional>

namespace {

// Statements kept per attachment, idle ones; the oldest goes past it.
constexpr int Limite = 128;

const QDate DataBase(1858, 11, 17);

struct Descritor
{
    QByteArray memoria;
    QByteArray dados;
    QVector<short> nulos;

    XSQLDA *da() { return reinterpret_cast<XSQLDA *>(memoria.data()); }
    const XSQLDA *da() const { return reinterpret_cast<const XSQLDA *>(memoria.constData()); }

    void reservar(short n)
    {
        memoria = QByteArray(XSQLDA_LENGTH(qMax<short>(n, 1)), '\0');
        da()->version = SQLDA_VERSION1;
        da()->sqln = qMax<short>(n, 1);
    }

    // A buffer (and null flag) for every variable, as the engine described it.
    void alocar()
    {
        XSQLDA *d = da();
        qsizetype tamanho = 0;
        QVector<qsizetype> posicoes;
        for (int i = 0; i < d->sqld; ++i) {
            posicoes << tamanho;
            qsizetype n = d->sqlvar[i].sqllen;
            if ((d->sqlvar[i].sqltype & ~1) == SQL_VARYING)
                n += qsizetype(sizeof(short));
            tamanho += (n + 7) & ~qsizetype(7);
        }
        dados = QByteArray(qMax<qsizetype>(tamanho, 1), '\0');
        nulos = QVector<short>(qMax<short>(d->sqld, 1), 0);
        for (int i = 0; i < d->sqld; ++i) {
            XSQLVAR &v = d->sqlvar[i];
            v.sqldata = (v.sqltype & ~1) == SQL_NULL ? nullptr : dados.data() + posicoes.at(i);
            v.sqlind = &nulos[i];
        }
    }
};

// The hash of a statement's text from its length and some sixty of its
// characters spread over it: a text runs to a few thousand characters and
// is asked for once per statement run, and two texts of the same length
// that differ only between the characters taken still tell apart by their
// comparison.
size_t HashDoTexto(const QString &texto)
{
    constexpr qsizetype Amostras = 64;
    const qsizetype n = texto.size();
    if (n <= Amostras)
        return qHash(texto);
    std::array<char16_t, Amostras> amostra;
    const QChar *c = texto.constData();
    // The step between samples in 32.32 fixed point: no division per sample.
    const quint64 passo = (quint64(n - 1) << 32) / (Amostras - 1);
    quint64 posicao = 0;
    for (qsizetype i = 0; i < Amostras; ++i, posicao += passo)
        amostra[size_t(i)] = c[posicao >> 32].unicode();
    return qHash(QStringView(amostra.data(), Amostras), size_t(n));
}

// How the values are bound, and the text: a statement is found again by
// both. The hash is taken once, when the statement is asked for, and kept
// with it.
struct ChaveComando
{
    ChaveComando() = default;
    ChaveComando(ComandoPreparado::Marcadores m, const QString &t)
        : marcadores(int(m))
        , texto(t)
        , hash(HashDoTexto(t) ^ size_t(marcadores))
    {
    }
    bool operator==(const ChaveComando &o) const { return hash == o.hash && marcadores == o.marcadores && texto == o.texto; }

    int marcadores = 0;
    QString texto;
    size_t hash = 0;
};

size_t qHash(const ChaveComando &c, size_t semente = 0)
{
    return c.hash ^ semente;
}

} // namespace

struct ComandoPreparado::Dados
{
    isc_db_handle banco = 0;
    isc_stmt_handle comando = 0;
    ChaveComando chave;
    bool usavel = false;
    int tipo = 0;
    QStringList marcadores;
    Descritor entrada;
    Descritor saida;
    bool posicionais = false;
    bool cursorAberto = false;
    quint64 geracao = 0;
    quint64 uso = 0;
    std::shared_ptr<const void> descricao;
};

namespace {

using Dados = ComandoPreparado::Dados;

struct Anexo
{
    QHash<ChaveComando, std::shared_ptr<Dados>> ociosos;
    QSet<Dados *> emprestados;
    quint64 geracao = 0;
    quint64 relogio = 0;
};

std::mutex Trava;

QHash<isc_db_handle, Anexo> &Registro()
{
    static QHash<isc_db_handle, Anexo> anexos;
    return anexos;
}

bool HandleDoBanco(const QSqlDatabase &db, isc_db_handle &h)
{
    const QVariant v = db.isOpen() && db.driver() ? db.driver()->handle() : QVariant();
    if (v.metaType() != QMetaType::fromType<isc_db_handle>())
        return false;
    h = v.value<isc_db_handle>();
    return h != 0;
}

void Liberar(Dados &d)
{
    if (d.comando) {
        ISC_STATUS_ARRAY status;
        isc_dsql_free_statement(status, &d.comando, DSQL_drop);
        d.comando = 0;
    }
    d.cursorAberto = false;
}

// Keeps an idle statement, dropping the one used longest ago past the bound.
void Guardar(Anexo &anexo, std::shared_ptr<Dados> d)
{
    d->uso = ++anexo.relogio;
    anexo.ociosos.insert(d->chave, std::move(d));
    if (anexo.ociosos.size() <= Limite)
        return;
    auto velho = anexo.ociosos.begin();
    for (auto i = anexo.ociosos.begin(); i != anexo.ociosos.end(); ++i) {
        if ((*i)->uso < (*velho)->uso)
            velho = i;
    }
    Liberar(**velho);
    anexo.ociosos.erase(velho);
}

// The engine's refusal as the driver reports it.
QSqlError Erro(const ISC_STATUS *status, const char *contexto)
{
    QString texto;
    const ISC_LONG codigo = isc_sqlcode(status);
    char buffer[512];
    const ISC_STATUS *s = status;
    while (fb_interpret(buffer, sizeof buffer, &s)) {
        if (!texto.isEmpty())
            texto += QLatin1String(" - ");
        texto += QString::fromUtf8(buffer);
    }
    return QSqlError(QCoreApplication::translate("QIBaseResult", contexto), texto, QSqlError::StatementError,
                     codigo != -1 ? QString::number(codigo) : QString());
}

QSqlError ConexaoEncerrada()
{
    return QSqlError(QString(), QStringLiteral("Conexão encerrada"), QSqlError::ConnectionError);
}

bool Falhou(const ISC_STATUS *status)
{
    return status[0] == 1 && status[1] > 0;
}

// The driver's letters of a placeholder name.
bool LetraDeNome(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_';
}

// The text with each named placeholder put as "?", the names by position,
// found as the driver finds them (quotes skipped, "::" left alone).
QString Posicional(const QString &sql, QStringList &nomes)
{
    QString texto;
    texto.reserve(sql.size());
    QChar fecha;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql.at(i);
        if (!fecha.isNull()) {
            if (c == fecha) {
                if (fecha == u']' && i + 1 < n && sql.at(i + 1) == fecha) {
                    ++i;
                    texto += c;
                } else {
                    fecha = QChar();
                }
            }
            texto += c;
            ++i;
        } else if (c == u':' && (i == 0 || sql.at(i - 1) != u':') && i + 1 < n && LetraDeNome(sql.at(i + 1))) {
            qsizetype fim = i + 2;
            while (fim < n && LetraDeNome(sql.at(fim)))
                ++fim;
            nomes << sql.mid(i, fim - i);
            texto += u'?';
            i = fim;
        } else {
            if (c == u'\'' || c == u'"' || c == u'`')
                fecha = c;
            else if (c == u'[')
                fecha = u']';
            texto += c;
            ++i;
        }
    }
    return texto;
}

bool Descrever(isc_stmt_handle &comando, Descritor &d, bool entrada)
{
    ISC_STATUS_ARRAY status;
    d.reservar(8);
    const auto descrever = [&] {
        return entrada ? isc_dsql_describe_bind(status, &comando, SQL_DIALECT_V6, d.da())
                       : isc_dsql_describe(status, &comando, SQL_DIALECT_V6, d.da());
    };
    if (descrever())
        return false;
    if (d.da()->sqld > d.da()->sqln) {
        d.reservar(d.da()->sqld);
        if (descrever())
            return false;
    }
    d.alocar();
    return true;
}

int TipoDoComando(isc_stmt_handle &comando)
{
    ISC_STATUS_ARRAY status;
    char item = isc_info_sql_stmt_type;
    char buffer[16] = {};
    if (isc_dsql_sql_info(status, &comando, 1, &item, sizeof buffer, buffer) || buffer[0] != isc_info_sql_stmt_type)
        return 0;
    const short tamanho = short(isc_vax_integer(buffer + 1, 2));
    return int(isc_vax_integer(buffer + 3, tamanho));
}

// Types bound and read here; the rest stays with the driver.
bool TipoProprio(const XSQLVAR &v, bool entrada)
{
    switch (v.sqltype & ~1) {
    case SQL_VARYING:
    case SQL_TEXT:
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_TIMESTAMP:
    case SQL_TYPE_TIME:
    case SQL_TYPE_DATE:
        return true;
    case SQL_NULL:
        return entrada;
    default:
        return false;
    }
}

// Prepares `d` (text, attachment and key set); false when the driver is to
// run it, `ddl` set when it changes the schema.
bool Preparar(Dados &d, isc_tr_handle transacao, const QString &texto, bool &ddl)
{
    ISC_STATUS_ARRAY status;
    if (isc_dsql_allocate_statement(status, &d.banco, &d.comando))
        return false;
    const QByteArray sql = texto.toUtf8();
    if (isc_dsql_prepare(status, &transacao, &d.comando, 0, sql.constData(), SQL_DIALECT_V6, nullptr))
        return false;
    d.tipo = TipoDoComando(d.comando);
    if (d.tipo == isc_info_sql_stmt_ddl) {
        ddl = true;
        return false;
    }
    if (!Descrever(d.comando, d.entrada, true) || !Descrever(d.comando, d.saida, false))
        return false;
    switch (d.tipo) {
    case isc_info_sql_stmt_select:
    case isc_info_sql_stmt_select_for_upd:
    case isc_info_sql_stmt_insert:
    case isc_info_sql_stmt_update:
    case isc_info_sql_stmt_delete:
    case isc_info_sql_stmt_savepoint:
        break;
    case isc_info_sql_stmt_exec_procedure:
        if (d.saida.da()->sqld > 0)
            return false;
        break;
    default:
        return false;
    }
    if (d.tipo != isc_info_sql_stmt_select && d.tipo != isc_info_sql_stmt_select_for_upd && d.saida.da()->sqld > 0)
        return false;
    if (d.posicionais)
        d.marcadores = QStringList(d.entrada.da()->sqld, QString());
    if (d.entrada.da()->sqld != d.marcadores.size())
        return false;
    for (int i = 0; i < d.entrada.da()->sqld; ++i) {
        if (!TipoProprio(d.entrada.da()->sqlvar[i], true))
            return false;
    }
    for (int i = 0; i < d.saida.da()->sqld; ++i) {
        if (!TipoProprio(d.saida.da()->sqlvar[i], false))
            return false;
    }
    return true;
}

// A null as the driver takes it: the variant's own, or an empty value of
// the types whose emptiness it reads as null.
bool Nulo(const QVariant &v)
{
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.constData() && static_cast<const QString *>(v.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray *>(v.constData())->isNull();
    case QMetaType::QDateTime:
        return static_cast<const QDateTime *>(v.constData())->isNull();
    case QMetaType::QDate:
        return static_cast<const QDate *>(v.constData())->isNull();
    case QMetaType::QTime:
        return static_cast<const QTime *>(v.constData())->isNull();
    default:
        return false;
    }
}

template <typename T>
void Escrever(char *destino, T valor)
{
    std::memcpy(destino, &valor, sizeof valor);
}

template <typename T>
T Ler(const char *origem)
{
    T valor;
    std::memcpy(&valor, origem, sizeof valor);
    return valor;
}

// Money comes as decimal text ("1490.0000"). When the text is a plain
// decimal and its places past the column's scale are zeros, the scaled
// integer is read straight from its digits: the same integer the double
// below gives for up to fifteen digits, without parsing a floating-point
// number per parameter. Anything else (blanks, an exponent, a value to
// round) goes the driver's way.
std::optional<double> EscaladoDoTexto(const QString &texto, int casas)
{
    const std::optional<ds::VistaDecimal> v = ds::DigitosDoDecimal(texto, u'.');
    if (!v || v->inteiros.size() + casas > 15
        || !std::all_of(v->fracao.cbegin() + qMin(v->fracao.size(), qsizetype(casas)), v->fracao.cend(), [](QChar c) { return c == u'0'; }))
        return std::nullopt;
    qint64 n = 0;
    for (const QChar c : v->inteiros)
        n = n * 10 + (c.unicode() - u'0');
    for (qsizetype i = 0; i < casas; ++i)
        n = n * 10 + (i < v->fracao.size() ? v->fracao.at(i).unicode() - u'0' : 0);
    return double(v->negativo ? -n : n);
}

// A scaled value as the driver writes it: through a double, rounded up at half.
double Escalado(const QVariant &v, short escala)
{
    if (v.typeId() == QMetaType::QString && escala >= -18)
        if (const std::optional<double> exato = EscaladoDoTexto(*static_cast<const QString *>(v.constData()), -escala))
            return *exato;
    return std::floor(0.5 + v.toDouble() * std::pow(10.0, -escala));
}

// A number that a 16 or 32-bit integer parameter (scaled or not) cannot
// hold: the driver would write it cut, another number. Empty when it fits.
QString ForaDoParametro(const XSQLVAR &p, const QVariant &v)
{
    const short tipo = p.sqltype & ~1;
    const bool curto = tipo == SQL_SHORT;
    if (!(curto || (tipo == SQL_LONG && p.sqllen == 4)) || Nulo(v))
        return {};
    double n;
    if (p.sqlscale < 0) {
        n = Escalado(v, p.sqlscale);
    } else {
        bool ok = false;
        const qint64 inteiro = v.toLongLong(&ok);
        n = ok && v.typeId() != QMetaType::Double ? double(inteiro) : v.toDouble(&ok);
        if (!ok)
            return {};
    }
    const double minimo = curto ? std::numeric_limits<short>::min() : std::numeric_limits<qint32>::min();
    const double maximo = curto ? std::numeric_limits<short>::max() : std::numeric_limits<qint32>::max();
    if (n >= minimo - 0.5 && n <= maximo + 0.5)
        return {};
    return QStringLiteral("O valor %1 não é válido.").arg(v.toString().trimmed());
}

// Writes `v` into the parameter as the driver does (a value it would cut is
// refused before: see ForaDoParametro).
void Vincular(XSQLVAR &p, const QVariant &v)
{
    // The driver leaves a parameter of no type (that of "? is null") unset: never null.
    if (!p.sqldata)
        return;
    if (p.sqltype & 1) {
        if (Nulo(v)) {
            *p.sqlind = -1;
            return;
        }
        *p.sqlind = 0;
    }
    char *dado = p.sqldata;
    switch (p.sqltype & ~1) {
    case SQL_INT64:
        Escrever<qint64>(dado, p.sqlscale < 0 ? qint64(Escalado(v, p.sqlscale)) : v.toLongLong());
        break;
    case SQL_LONG:
        if (p.sqllen == 4)
            Escrever<qint32>(dado, p.sqlscale < 0 ? qint32(Escalado(v, p.sqlscale)) : qint32(v.toInt()));
        else
            Escrever<qint64>(dado, v.toLongLong());
        break;
    case SQL_SHORT:
        Escrever<short>(dado, p.sqlscale < 0 ? short(Escalado(v, p.sqlscale)) : short(v.toInt()));
        break;
    case SQL_FLOAT:
        Escrever<float>(dado, float(v.toDouble()));
        break;
    case SQL_DOUBLE:
        Escrever<double>(dado, v.toDouble());
        break;
    case SQL_TIMESTAMP: {
        const QDateTime dt = v.toDateTime();
        ISC_TIMESTAMP ts;
        ts.timestamp_time = ISC_TIME(QTime(0, 0).msecsTo(dt.time()) * 10);
        ts.timestamp_date = ISC_DATE(DataBase.daysTo(dt.date()));
        Escrever(dado, ts);
        break;
    }
    case SQL_TYPE_TIME:
        Escrever(dado, ISC_TIME(QTime(0, 0).msecsTo(v.toTime()) * 10));
        break;
    case SQL_TYPE_DATE:
        Escrever(dado, ISC_DATE(DataBase.daysTo(v.toDate())));
        break;
    case SQL_VARYING:
    case SQL_TEXT: {
        // Cut at the parameter's size, a CHAR padded to it.
        QByteArray texto = v.toString().toUtf8();
        const short tamanho = p.sqllen;
        if ((p.sqltype & ~1) == SQL_VARYING) {
            const short n = short(qMin<qsizetype>(texto.size(), tamanho));
            Escrever<short>(dado, n);
            std::memcpy(dado + sizeof(short), texto.constData(), size_t(n));
        } else {
            texto = texto.leftJustified(tamanho, ' ', true);
            std::memcpy(dado, texto.constData(), size_t(tamanho));
        }
        break;
    }
    default:
        break;
    }
}

} // namespace

ComandoPreparado::ComandoPreparado(std::shared_ptr<Dados> dados)
    : m_dados(std::move(dados))
{
}

ComandoPreparado::~ComandoPreparado()
{
    Dados &d = *m_dados;
    ISC_STATUS_ARRAY status;
    std::lock_guard guarda(Trava);
    // A cursor the engine already closed (its transaction ended) cannot be
    // closed again: the statement is dropped rather than kept in doubt.
    if (d.cursorAberto && d.comando && isc_dsql_free_statement(status, &d.comando, DSQL_close))
        Liberar(d);
    d.cursorAberto = false;
    auto anexo = Registro().find(d.banco);
    if (anexo == Registro().end()) {
        Liberar(d);
        return;
    }
    anexo->emprestados.remove(&d);
    if (!d.comando)
        return;
    if (d.geracao != anexo->geracao || anexo->ociosos.contains(d.chave))
        Liberar(d);
    else
        Guardar(*anexo, m_dados);
}

std::unique_ptr<ComandoPreparado> ComandoPreparado::Tomar(const QSqlDatabase &db, const QString &sql, Marcadores marcadores,
                                                           quintptr transacao)
{
    isc_db_handle banco = 0;
    if (!transacao || !HandleDoBanco(db, banco))
        return nullptr;
    const ChaveComando chave(marcadores, sql);
    quint64 geracao = 0;
    {
        std::lock_guard guarda(Trava);
        Anexo &anexo = Registro()[banco];
        const auto i = anexo.ociosos.find(chave);
        if (i != anexo.ociosos.end()) {
            if (!(*i)->usavel) {
                (*i)->uso = ++anexo.relogio;
                return nullptr;
            }
            std::shared_ptr<Dados> d = *i;
            anexo.ociosos.erase(i);
            anexo.emprestados.insert(d.get());
            return std::unique_ptr<ComandoPreparado>(new ComandoPreparado(std::move(d)));
        }
        geracao = anexo.geracao;
    }

    auto d = std::make_shared<Dados>();
    d->banco = banco;
    d->chave = chave;
    d->geracao = geracao;
    d->posicionais = marcadores == Marcadores::Posicionais;
    const QString texto = marcadores == Marcadores::Nomeados ? Posicional(sql, d->marcadores) : sql;
    bool ddl = false;
    // A "?" in a text sent as it stands is a parameter the driver leaves unbound.
    d->usavel = (marcadores != Marcadores::Nenhum || !texto.contains(u'?')) && Preparar(*d, isc_tr_handle(transacao), texto, ddl);
    if (ddl) {
        Liberar(*d);
        DescartarOciosos(banco, false);
        return nullptr;
    }
    std::lock_guard guarda(Trava);
    Anexo &anexo = Registro()[banco];
    if (!d->usavel) {
        Liberar(*d);
        if (d->geracao == anexo.geracao && !anexo.ociosos.contains(chave))
            Guardar(anexo, std::move(d));
        return nullptr;
    }
    anexo.emprestados.insert(d.get());
    return std::unique_ptr<ComandoPreparado>(new ComandoPreparado(std::move(d)));
}

const QStringList &ComandoPreparado::marcadores() const
{
    return m_dados->marcadores;
}

bool ComandoPreparado::select() const
{
    return m_dados->tipo == isc_info_sql_stmt_select || m_dados->tipo == isc_info_sql_stmt_select_for_upd;
}

QString ComandoPreparado::RecusaDosValores(isc_stmt_handle comando, const QVector<QVariant> &valores)
{
    Descritor d;
    if (!comando || !Descrever(comando, d, true))
        return {};
    for (int i = 0; i < d.da()->sqld && i < valores.size(); ++i)
        if (const QString recusa = ForaDoParametro(d.da()->sqlvar[i], valores.at(i)); !recusa.isEmpty())
            return recusa;
    return {};
}

int ComandoPreparado::Parametros(isc_stmt_handle comando)
{
    Descritor d;
    return comando && Descrever(comando, d, true) ? d.da()->sqld : 0;
}

isc_stmt_handle ComandoPreparado::handle() const
{
    return m_dados->comando;
}

std::shared_ptr<const void> ComandoPreparado::descricao() const
{
    return m_dados->descricao;
}

void ComandoPreparado::guardarDescricao(std::shared_ptr<const void> descricao)
{
    m_dados->descricao = std::move(descricao);
}

bool ComandoPreparado::executar(quintptr transacao, const QVector<QVariant> &valores, QSqlError &erro)
{
    Dados &d = *m_dados;
    ISC_STATUS_ARRAY status;
    if (!d.comando) {
        erro = ConexaoEncerrada();
        return false;
    }
    if (d.cursorAberto) {
        isc_dsql_free_statement(status, &d.comando, DSQL_close);
        d.cursorAberto = false;
    }
    XSQLDA *entrada = d.entrada.da();
    for (int i = 0; i < entrada->sqld && i < valores.size(); ++i) {
        if (const QString recusa = ForaDoParametro(entrada->sqlvar[i], valores.at(i)); !recusa.isEmpty()) {
            erro = QSqlError(recusa, recusa, QSqlError::StatementError);
            return false;
        }
    }
    for (int i = 0; i < entrada->sqld; ++i)
        Vincular(entrada->sqlvar[i], i < valores.size() ? valores.at(i) : QVariant());
    isc_tr_handle tr = isc_tr_handle(transacao);
    isc_dsql_execute(status, &tr, &d.comando, SQL_DIALECT_V6, entrada->sqld ? entrada : nullptr);
    if (Falhou(status)) {
        erro = Erro(status, "Unable to execute query");
        return false;
    }
    d.cursorAberto = select();
    erro = QSqlError();
    return true;
}

bool ComandoPreparado::proxima(QSqlError &erro)
{
    Dados &d = *m_dados;
    erro = QSqlError();
    if (!d.comando) {
        erro = ConexaoEncerrada();
        return false;
    }
    if (!d.cursorAberto)
        return false;
    ISC_STATUS_ARRAY status;
    const ISC_STATUS r = isc_dsql_fetch(status, &d.comando, SQL_DIALECT_V6, d.saida.da());
    if (r == 0)
        return true;
    if (r != 100)
        erro = Erro(status, "Could not fetch next item");
    return false;
}

QVariant ComandoPreparado::valor(int indice) const
{
    const XSQLDA *saida = m_dados->saida.da();
    if (indice < 0 || indice >= saida->sqld)
        return {};
    const XSQLVAR &v = saida->sqlvar[indice];
    // A null keeps the column's type, but any real number's is text.
    if ((v.sqltype & 1) && *v.sqlind) {
        const int tipo = TipoQt(v).value_or(QMetaType::UnknownType);
        return QVariant(QMetaType(tipo == QMetaType::Double ? QMetaType::QString : tipo));
    }
    const char *dado = v.sqldata;
    // The driver hands scaled values over as text of the double (a
    // variant's own conversion, made here without the variant).
    const auto escalado = [&v](double inteiro) {
        return QVariant(QString::number(inteiro * std::pow(10.0, v.sqlscale), 'g', QLocale::FloatingPointShortest));
    };
    switch (v.sqltype & ~1) {
    case SQL_VARYING:
        return QString::fromUtf8(dado + sizeof(short), Ler<short>(dado));
    case SQL_TEXT: {
        // CHAR comes padded with blanks; a blank is never part of a longer
        // UTF-8 sequence, so they go before the text is made.
        int tamanho = v.sqllen;
        while (tamanho > 0 && dado[tamanho - 1] == ' ')
            --tamanho;
        return QString::fromUtf8(dado, tamanho);
    }
    case SQL_INT64:
        if (v.sqlscale >= 0)
            return QVariant(Ler<qint64>(dado));
        return escalado(double(Ler<qint64>(dado)));
    case SQL_LONG:
        if (v.sqllen != 4)
            return QVariant(Ler<qint64>(dado));
        if (v.sqlscale >= 0)
            return QVariant(Ler<qint32>(dado));
        return escalado(double(qint64(Ler<qint32>(dado))));
    case SQL_SHORT:
        if (v.sqlscale >= 0)
            return QVariant(int(Ler<short>(dado)));
        return escalado(double(long(Ler<short>(dado))));
    case SQL_FLOAT:
        return QVariant(double(Ler<float>(dado)));
    case SQL_DOUBLE:
        return QVariant(Ler<double>(dado));
    case SQL_TIMESTAMP: {
        const auto ts = Ler<ISC_TIMESTAMP>(dado);
        return QDateTime(DataBase.addDays(ts.timestamp_date), QTime(0, 0).addMSecs(int(ts.timestamp_time / 10)));
    }
    case SQL_TYPE_TIME:
        return QTime(0, 0).addMSecs(int(Ler<ISC_TIME>(dado) / 10));
    case SQL_TYPE_DATE:
        return DataBase.addDays(Ler<ISC_DATE>(dado));
    default:
        return {};
    }
}

int ComandoPreparado::linhasAfetadas()
{
    Dados &d = *m_dados;
    char tipo = 0;
    bool procedimento = false;
    switch (d.tipo) {
    case isc_info_sql_stmt_select:
        tipo = isc_info_req_select_count;
        break;
    case isc_info_sql_stmt_update:
        tipo = isc_info_req_update_count;
        break;
    case isc_info_sql_stmt_delete:
        tipo = isc_info_req_delete_count;
        break;
    case isc_info_sql_stmt_insert:
        tipo = isc_info_req_insert_count;
        break;
    case isc_info_sql_stmt_exec_procedure:
        procedimento = true;
        break;
    default:
        return -1;
    }
    ISC_STATUS_ARRAY status;
    char item = isc_info_sql_records;
    char buffer[64] = {};
    if (!d.comando || isc_dsql_sql_info(status, &d.comando, 1, &item, sizeof buffer, buffer))
        return -1;
    int resultado = -1;
    for (const char *p = buffer + 3; p < buffer + sizeof buffer - 3 && *p != isc_info_end;) {
        const char item = *p++;
        const short tamanho = short(isc_vax_integer(p, 2));
        p += 2;
        const int valor = int(isc_vax_integer(p, tamanho));
        p += tamanho;
        if (procedimento) {
            if (item == isc_info_req_insert_count || item == isc_info_req_update_count || item == isc_info_req_delete_count)
                resultado = qMax(resultado, 0) + valor;
        } else if (item == tipo) {
            return valor;
        }
    }
    return resultado;
}

void ComandoPreparado::Descartar(const QSqlDatabase &db)
{
    isc_db_handle banco = 0;
    if (HandleDoBanco(db, banco))
        DescartarOciosos(banco, false);
}

void ComandoPreparado::DescartarAnexo(isc_db_handle banco)
{
    DescartarOciosos(banco, true);
}

// Lent statements are dropped when they come back, or at once when the
// attachment goes (their holders then meet a closed connection).
void ComandoPreparado::DescartarOciosos(isc_db_handle banco, bool anexoSai)
{
    std::lock_guard guarda(Trava);
    const auto anexo = Registro().find(banco);
    if (anexo == Registro().end())
        return;
    for (const auto &d : std::as_const(anexo->ociosos))
        Liberar(*d);
    anexo->ociosos.clear();
    ++anexo->geracao;
    if (!anexoSai)
        return;
    for (Dados *d : std::as_const(anexo->emprestados))
        Liberar(*d);
    Registro().erase(anexo);
}

int ComandoPreparado::Guardados(const QSqlDatabase &db)
{
    isc_db_handle banco = 0;
    if (!HandleDoBanco(db, banco))
        return 0;
    std::lock_guard guarda(Trava);
    const Anexo anexo = Registro().value(banco);
    int n = int(anexo.emprestados.size());
    for (const auto &d : anexo.ociosos)
        n += d->comando ? 1 : 0;
    return n;
}

int ComandoPreparado::Anexos()
{
    std::lock_guard guarda(Trava);
    return int(Registro().size());
}

std::optional<int> ComandoPreparado::TipoQt(const XSQLVAR &v)
{
    const bool escala = v.sqlscale < 0;
    switch (v.sqltype & ~1) {
    case SQL_VARYING:
    case SQL_TEXT:
        return QMetaType::QString;
    case SQL_LONG:
    case SQL_SHORT:
        return escala ? QMetaType::Double : QMetaType::Int;
    case SQL_INT64:
        return escala ? QMetaType::Double : QMetaType::LongLong;
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return QMetaType::Double;
    case SQL_TIMESTAMP:
        return QMetaType::QDateTime;
    case SQL_TYPE_TIME:
        return QMetaType::QTime;
    case SQL_TYPE_DATE:
        return QMetaType::QDate;
    case SQL_BLOB:
        return QMetaType::QByteArray;
    default:
        return std::nullopt;
    }
}

// The driver's way out, taken over as isc_start_transaction is (see
// InicioTransacao.h): the statements kept for an attachment are dropped
// and its transactions forgotten before it goes.
extern "C" ISC_STATUS isc_detach_database(ISC_STATUS *status, isc_db_handle *banco)
{
    using Detach = ISC_STATUS (*)(ISC_STATUS *, isc_db_handle *);
    static const auto real = reinterpret_cast<Detach>(dlsym(RTLD_NEXT, "isc_detach_database"));
    if (banco && *banco) {
        ComandoPreparado::DescartarAnexo(*banco);
        InicioTransacao::Desanexado(quintptr(*banco));
    }
    return real(status, banco);
}

/*
 * Looks up Brazilian postal codes in a local Firebird base and through two web services.
 * ConfiguracaoCep::Ler supplies the settings that both classes are built from. BaseCepLocal opens
 * its connection when a query first needs it and returns a result or fills a dataset given by the
 * caller. ConsultaCepWeb builds a request, passes the answer through LerJson and maps the JSON to
 * EnderecoCep. In both, finding nothing is an ordinary result, while a failed or unexpected web
 * answer is an exception. The two classes do not call each other, so choosing between them is the
 * caller's task.
 */
#include "clients/ConsultaCep.h"

#include "common/library/ArquivosIni.h"
#include "common/library/Instalacao.h"
#include "common/library/Senhas.h"
#include "platform/data/Conexao.h"
#include "platform/data/MemDataSet.h"
#include "platform/data/SqlQuery.h"
#include "platform/http/PostHttp.h"

#include <QAtomicInt>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkInformation>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QUrlQuery>

#include <stdexcept>

using ds::FieldType;

namespace {

const QString Secao = QStringLiteral("BASECEP");

// A web address as the settings hold it: kept only when it may be called.
QUrl EnderecoServico(const QString &texto)
{
    const QUrl url(texto.trimmed());
    // A refused address becomes an empty QUrl, which porCepConfigurado and porEnderecoConfigurado
    // report as not configured.
    return !texto.trimmed().isEmpty() && Http::EnderecoPermitido(url) ? url : QUrl();
}

QString Texto(const SqlQuery &q, const char *campo)
{
    return q.asString(QString::fromLatin1(campo)).trimmed();
}

void Definir(ds::DataSet &d, const char *campo, const QString &valor)
{
    d.field(QString::fromLatin1(campo)).setValue(valor);
}

// Fills `destino` with the rows of the open query, one `copiar` per row.
bool Preencher(SqlQuery &q, ds::MemDataSet &destino, const std::function<void(const SqlQuery &, ds::DataSet &)> &copiar)
{
    // Bound controls are held still during the load, so they do not follow every appended row.
    destino.disableControls();
    destino.close();
    destino.createDataSet();
    for (; !q.eof(); q.next()) {
        destino.append();
        copiar(q, destino);
        destino.post();
    }
    destino.first();
    destino.enableControls();
    return !destino.isEmpty();
}

QJsonDocument LerJson(const Http::Resposta &resposta, const QUrl &endereco)
{
    // A transport error is reported before any parsing, since its body need not be JSON. Messages
    // carry only the host, not the full address.
    if (!resposta.erro.isEmpty())
        throw std::runtime_error(QStringLiteral("Falha na consulta de CEP em %1: %2")
                                     .arg(endereco.host(), resposta.erro).toStdString());
    QJsonParseError erro;
    // The body is decoded to text first and then encoded again, because QJsonDocument reads only
    // UTF-8.
    const QJsonDocument doc = QJsonDocument::fromJson(Http::TextoResposta(resposta).toUtf8(), &erro);
    if (erro.error != QJsonParseError::NoError)
        throw std::runtime_error(QStringLiteral("Resposta inesperada da consulta de CEP em %1.").arg(endereco.host()).toStdString());
    return doc;
}

QString Valor(const QJsonObject &o, const char *chave)
{
    const QJsonValue v = o.value(QLatin1String(chave));
    // Accepts a value written as a number or as text, so 1 and "1" both give "1". A missing key
    // gives an empty text.
    return v.isDouble() ? QString::number(v.toInteger()) : v.toString().trimmed();
}

} // namespace

ConfiguracaoCep ConfiguracaoCep::Ler()
{
    ConfiguracaoCep c;
    c.caminho = LerIniSistema(Secao, QStringLiteral("Caminho"), Instalacao::PastaExecutavel() + QStringLiteral("/CEP.FDB"));
    c.servidor = LerIniSistema(Secao, QStringLiteral("Servidor"));
    c.usuario = LerIniSistema(Secao, QStringLiteral("Usuario"), QStringLiteral("SYSDBA"));
    c.senha = LerIniSistema(Secao, QStringLiteral("Senha"), SenhaServidorPadrao);
    c.enderecoPorCep = LerIniSistema(Secao, QStringLiteral("RepublicaVirtual"));
    c.enderecoPorEndereco = LerIniSistema(Secao, QStringLiteral("ViaCEP"));
    return c;
}

QString CepComHifen(const QString &digitos)
{
    // "12345678" becomes "12345-678"; the length is not checked here.
    return digitos.left(5) + u'-' + digitos.mid(5);
}

// ---- local base ----

BaseCepLocal::BaseCepLocal(ConfiguracaoCep configuracao)
    : m_configuracao(std::move(configuracao))
{
    // Qt finds connections by name, so each object takes its own number and cannot replace or
    // close another's. The counter is atomic, and only uniqueness matters, not order between
    // threads.
    static QAtomicInt contador;
    m_nomeConexao = QStringLiteral("VELQ_BASECEP_%1").arg(contador.fetchAndAddRelaxed(1));
}

BaseCepLocal::~BaseCepLocal()
{
    // The queries are locals of the methods, so none of this object's queries is still using the
    // connection here.
    Conexao::Fechar(m_nomeConexao);
}

QSqlDatabase BaseCepLocal::banco()
{
    if (QSqlDatabase::contains(m_nomeConexao)) {
        // The false argument stops Qt from opening the connection by itself; one that is
        // registered but closed goes through Conexao::Abrir again with the current settings.
        QSqlDatabase db = QSqlDatabase::database(m_nomeConexao, false);
        if (db.isOpen())
            return db;
    }
    DadosConexao dados;
    dados.servidor = m_configuracao.servidor;
    dados.banco = m_configuracao.caminho;
    dados.usuario = m_configuracao.usuario;
    dados.senha = m_configuracao.senha;
    return Conexao::Abrir(m_nomeConexao, dados);
}

// A table name cannot be bound as a parameter, so this test comes before the two statements that
// insert the state into their text. Lower-case letters fail it.
bool BaseCepLocal::NomeEstadoValido(const QString &uf)
{
    static const QRegularExpression duasLetras(QStringLiteral("^[A-Z]{2}$"));
    return duasLetras.match(uf).hasMatch();
}

bool BaseCepLocal::EstadoExiste(const QString &uf)
{
    if (!NomeEstadoValido(uf))
        return false;
    SqlQuery q(banco());
    q.setSql(QStringLiteral("select UF FROM UF WHERE UF = :UF"));
    q.setParam(QStringLiteral("UF"), uf);
    q.open();
    return !q.eof();
}

// Tries the single-CEP cities, then finds the state by range, then searches that state's table. A
// miss at the last two steps returns the result still marked Nenhum.
BaseCepLocal::Resultado BaseCepLocal::BuscarCep(const QString &digitos)
{
    const QString cep = CepComHifen(digitos);
    Resultado r;
    SqlQuery unico(banco());
    unico.setSql(QStringLiteral("select * FROM CEP_UNICO WHERE CEP = :CEP"));
    unico.setParam(QStringLiteral("CEP"), cep);
    unico.open();
    if (!unico.eof() && !Texto(unico, "CEP").isEmpty()) {
        r.tipo = Resultado::Tipo::Unico;
        r.cidade = Texto(unico, "NOME");
        r.uf = Texto(unico, "UF");
        return r;
    }
    SqlQuery estado(banco());
    // The comparison uses the hyphenated text. The parameter stands in two places but is set once,
    // by name.
    estado.setSql(QStringLiteral("select * FROM UF WHERE :CEP >= CEP1 AND :CEP <= CEP2"));
    estado.setParam(QStringLiteral("CEP"), cep);
    estado.open();
    const QString uf = estado.eof() ? QString() : Texto(estado, "UF");
    // An absent range leaves the state empty, which fails here too, so a single test covers no row
    // and an unusable name.
    if (!NomeEstadoValido(uf))
        return r;
    SqlQuery rua(banco());
    rua.setSql(QStringLiteral("select * FROM \"%1\" WHERE CEP = :CEP").arg(uf));
    rua.setParam(QStringLiteral("CEP"), cep);
    rua.open();
    if (rua.eof() || Texto(rua, "CEP").isEmpty())
        return r;
    r.tipo = Resultado::Tipo::Completo;
    r.cidade = Texto(rua, "CIDADE");
    // The state comes from the range row that chose the table, not from the street's row.
    r.uf = uf;
    r.bairro = Texto(rua, "BAIRRO");
    // Trimming removes the joining space when the street type or the name is blank.
    r.logradouro = (Texto(rua, "TP_LOGRADOURO") + u' ' + Texto(rua, "LOGRADOURO")).trimmed();
    return r;
}

void BaseCepLocal::DefinirCamposCepUnico(ds::MemDataSet &d)
{
    // These names and widths must fit what CepsUnicos copies; nine characters hold eight digits
    // and the hyphen.
    d.addFieldDef(QStringLiteral("NOME"), FieldType::String, 50);
    d.addFieldDef(QStringLiteral("CEP"), FieldType::String, 9);
    d.addFieldDef(QStringLiteral("UF"), FieldType::String, 2);
}

void BaseCepLocal::DefinirCamposEnderecos(ds::MemDataSet &d)
{
    d.addFieldDef(QStringLiteral("CIDADE"), FieldType::String, 50);
    d.addFieldDef(QStringLiteral("ENDERECOCALC"), FieldType::String, 100);
    d.addFieldDef(QStringLiteral("BAIRRO"), FieldType::String, 72);
    d.addFieldDef(QStringLiteral("CEP"), FieldType::String, 9);
    d.addFieldDef(QStringLiteral("LOGRADOURO"), FieldType::String, 70);
    d.addFieldDef(QStringLiteral("TP_LOGRADOURO"), FieldType::String, 20);
}

// The state is a plain bound value here because the table is fixed, so its form is not checked.
// When nothing matches, the dataset keeps its earlier contents.
bool BaseCepLocal::CepsUnicos(const QString &uf, const QString &cidade, ds::MemDataSet &destino)
{
    SqlQuery q(banco());
    q.setSql(QStringLiteral("select * FROM CEP_UNICO WHERE (UF = :UF) AND ((UPPER(NOME) CONTAINING UPPER(:PNOME)) "
                            "OR (UPPER(NOMESEMACENTO) CONTAINING UPPER(:PNOME)))"));
    q.setParam(QStringLiteral("UF"), uf);
    q.setParam(QStringLiteral("PNOME"), cidade);
    q.open();
    if (q.eof() || Texto(q, "CEP").isEmpty())
        return false;
    return Preencher(q, destino, [](const SqlQuery &linha, ds::DataSet &d) {
        for (const char *campo : {"NOME", "CEP", "UF"})
            Definir(d, campo, Texto(linha, campo));
    });
}

bool BaseCepLocal::Enderecos(const QString &uf, const QString &cidade, const QString &logradouro, ds::MemDataSet &destino)
{
    // Throws instead of returning false, because the state becomes a table name below. Two capital
    // letters with no such table still make the statement fail; EstadoExiste can tell beforehand
    // whether the state is listed.
    if (!NomeEstadoValido(uf))
        throw std::invalid_argument("UF inválida");
    SqlQuery q(banco());
    q.setSql(QStringLiteral("select * FROM \"%1\" WHERE (UPPER(CIDADE) CONTAINING UPPER(:PNOME)) "
                            "AND (UPPER(LOGRADOURO) CONTAINING UPPER(:PENDERECO))").arg(uf));
    q.setParam(QStringLiteral("PNOME"), cidade);
    q.setParam(QStringLiteral("PENDERECO"), logradouro);
    q.open();
    if (q.eof() || Texto(q, "CEP").isEmpty())
        return false;
    return Preencher(q, destino, [](const SqlQuery &linha, ds::DataSet &d) {
        for (const char *campo : {"CIDADE", "LOGRADOURO", "BAIRRO", "CEP", "TP_LOGRADOURO"})
            Definir(d, campo, Texto(linha, campo));
        const QString rua = Texto(linha, "LOGRADOURO");
        // Without a street name the calculated field is left unset, so a lone street type is not
        // shown as an address.
        if (!rua.isEmpty())
            Definir(d, "ENDERECOCALC", Texto(linha, "TP_LOGRADOURO") + u' ' + rua);
    });
}

// ---- web ----

ConsultaCepWeb::ConsultaCepWeb(const ConfiguracaoCep &configuracao)
    : m_porCep(EnderecoServico(configuracao.enderecoPorCep))
    , m_porEndereco(EnderecoServico(configuracao.enderecoPorEndereco))
{
}

QList<EnderecoCep> ConsultaCepWeb::BuscarPorCep(const QString &digitos) const
{
    QUrl url = m_porCep;
    // Starts from the query already in the configured address, so parameters set there are kept.
    QUrlQuery consulta(url);
    consulta.addQueryItem(QStringLiteral("cep"), digitos);
    consulta.addQueryItem(QStringLiteral("formato"), QStringLiteral("json"));
    url.setQuery(consulta);
    const QJsonDocument doc = LerJson(Http::Get(url, TempoLimiteMs), url);
    const QJsonObject o = doc.object();
    const QString resultado = Valor(o, "resultado");
    // An answer without "resultado" counts as unexpected, not as an unknown CEP, which the service
    // reports with 0.
    if (!doc.isObject() || resultado.isEmpty())
        throw std::runtime_error(QStringLiteral("Resposta inesperada da consulta de CEP em %1.").arg(url.host()).toStdString());
    if (resultado == QLatin1String("0"))
        return {};
    EnderecoCep e;
    e.cep = CepComHifen(digitos);
    e.cidade = Valor(o, "cidade");
    e.uf = Valor(o, "uf");
    // Other results fill only the CEP, city and state, leaving the street fields empty.
    if (resultado == QLatin1String("1")) {
        e.bairro = Valor(o, "bairro");
        e.tipo = Valor(o, "tipo_logradouro");
        e.logradouro = Valor(o, "logradouro");
    }
    return {e};
}

QList<EnderecoCep> ConsultaCepWeb::BuscarPorEndereco(const QString &uf, const QString &cidade, const QString &logradouro) const
{
    // The trailing slash is removed because each part below brings its own; a query or fragment
    // would end up in the middle of the path.
    QByteArray caminho = m_porEndereco.toEncoded(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::StripTrailingSlash);
    for (const QString &parte : {uf, cidade, logradouro})
        caminho += '/' + QUrl::toPercentEncoding(parte);
    const QUrl url = QUrl::fromEncoded(caminho + "/json/");
    const QJsonDocument doc = LerJson(Http::Get(url, TempoLimiteMs), url);
    // No match arrives as an object with "erro" and a match as an array, so this test must come
    // before the array check.
    if (doc.isObject() && doc.object().contains(QLatin1String("erro")))
        return {};
    if (!doc.isArray())
        throw std::runtime_error(QStringLiteral("Resposta inesperada da consulta de CEP em %1.").arg(url.host()).toStdString());
    QList<EnderecoCep> enderecos;
    for (const QJsonValue &v : doc.array()) {
        const QJsonObject o = v.toObject();
        // The values follow the field order of EnderecoCep; the last one, the street type, is left
        // empty.
        enderecos.append({Valor(o, "cep"), Valor(o, "logradouro"), Valor(o, "complemento"), Valor(o, "localidade"),
                          Valor(o, "uf"), Valor(o, "bairro"), {}});
    }
    return enderecos;
}

bool ProvaConexaoPadrao(const QUrl &endereco)
{
    // The backend is loaded once per process, and later calls reuse the outcome.
    static const bool comRede = QNetworkInformation::loadDefaultBackend();
    if (comRede && QNetworkInformation::instance()) {
        const auto estado = QNetworkInformation::instance()->reachability();
        // Only Online counts as reachable; an Unknown state decides nothing and falls through to
        // the socket test.
        if (estado != QNetworkInformation::Reachability::Unknown)
            return estado == QNetworkInformation::Reachability::Online;
    }
    QTcpSocket socket;
    // A port in the address wins; otherwise https uses 443 and the rest 80. The wait blocks the
    // calling thread for up to 1.5 seconds.
    socket.connectToHost(endereco.host(), quint16(endereco.port(endereco.scheme() == QLatin1String("https") ? 443 : 80)));
    return socket.waitForConnected(1500);
}

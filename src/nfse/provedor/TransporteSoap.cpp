/*
 * Posts one SOAP envelope through libcurl and turns the outcome into an Http::Resposta, and also
 * builds the ABRASF header and envelope. EnviarSoap checks the address, starts libcurl once per
 * process, sets up a handle for this call alone and runs it. Two callbacks collect the body and
 * content type in a Recebido on its stack, and a third adds the extra CA certificates while the
 * TLS context is being made. A failed transfer is sorted by FalhaDe and worded by TextoFalha. The
 * waiting variant runs the same call through ExecutarAguardando.
 */
#include "nfse/provedor/TransporteSoap.h"

#include "platform/core/EmSegundoPlano.h"
#include "platform/log/Diagnostico.h"

#include <QFile>
#include <QUrl>

#include <curl/curl.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <mutex>

namespace {

void IniciarCurl()
{
    // Requests may start on several threads at once, so the global setup goes through call_once:
    // one thread runs it and the others wait for it to finish.
    static std::once_flag uma;
    std::call_once(uma, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Recebido
{
    QByteArray corpo;
    QByteArray tipo;
};

size_t Escrever(char *dados, size_t tamanho, size_t n, void *destino)
{
    auto *r = static_cast<Recebido *>(destino);
    // The test looks at what is already stored, before the append, so the body may pass 64 MiB by
    // up to one chunk. Returning 0 for a non-empty chunk makes libcurl abort with a write error,
    // which FalhaDe reports as Transporte.
    if (r->corpo.size() > 64 * 1024 * 1024)
        return 0;
    r->corpo.append(dados, static_cast<qsizetype>(tamanho * n));
    return tamanho * n;
}

size_t Cabecalho(char *dados, size_t tamanho, size_t n, void *destino)
{
    auto *r = static_cast<Recebido *>(destino);
    const QByteArray linha = QByteArray(dados, static_cast<qsizetype>(tamanho * n)).trimmed();
    // Header names are case-insensitive, hence the lowered copy for the test; the value is cut
    // from the original line. 13 is the length of "content-type:", so "Content-Type: text/xml"
    // leaves "text/xml". A later header of the same name replaces an earlier one.
    if (linha.toLower().startsWith("content-type:"))
        r->tipo = linha.mid(13).trimmed();
    return tamanho * n;
}

// The CA file is added to the system's store, not put in its place.
CURLcode AcrescentarCa(CURL *, void *contexto, void *arquivo)
{
    // The pointer is the one given as CURLOPT_SSL_CTX_DATA, the request's own arquivoCa, which
    // must stay alive until the transfer ends.
    const QString &nome = *static_cast<const QString *>(arquivo);
    QFile f(nome);
    if (!f.open(QIODevice::ReadOnly))
        return CURLE_SSL_CACERT_BADFILE;
    const QByteArray pem = f.readAll();
    X509_STORE *loja = SSL_CTX_get_cert_store(static_cast<SSL_CTX *>(contexto));
    // The BIO reads the bytes in place without copying them, so pem has to outlive it.
    BIO *bio = BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size()));
    int lidos = 0;
    // One file may hold several certificates. The loop stops at the end or at the first block that
    // cannot be read as one. The store takes its own reference, so this one is released on each
    // turn.
    while (X509 *x = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
        X509_STORE_add_cert(loja, x);
        X509_free(x);
        ++lidos;
    }
    BIO_free(bio);
    // A file that yields no certificate fails the connection, so a wrong ArquivoCA shows up as a
    // certificate problem and is not silently ignored.
    return lidos > 0 ? CURLE_OK : CURLE_SSL_CACERT_BADFILE;
}

// libcurl has one code for its timeouts, so conectou tells them apart: a timeout before the
// connection is TempoConexao, one after it TempoTotal. EnviarSoap later narrows the second to
// TempoInatividade when the error text shows a stalled transfer.
Http::Falha FalhaDe(CURLcode c, bool conectou)
{
    switch (c) {
    case CURLE_OK:
        return Http::Falha::Nenhuma;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return Http::Falha::Endereco;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
        return Http::Falha::Conexao;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CONNECT_ERROR:
        return Http::Falha::Certificado;
    case CURLE_OPERATION_TIMEDOUT:
        return conectou ? Http::Falha::TempoTotal : Http::Falha::TempoConexao;
    default:
        return Http::Falha::Transporte;
    }
}

// The user's words for a failure; libcurl's own text goes to the log.
QString TextoFalha(Http::Falha falha, const QUrl &url)
{
    // Without an explicit port the scheme decides: 80 for http, 443 for anything else.
    const QString servidor = QStringLiteral("%1 porta %2").arg(url.host()).arg(url.port(url.scheme() == QLatin1String("http") ? 80 : 443));
    switch (falha) {
    case Http::Falha::Endereco:
        return QStringLiteral("endereço do web service inválido (%1)").arg(servidor);
    case Http::Falha::Conexao:
        return QStringLiteral("não foi possível conectar a %1 (servidor fora do ar, recusou a conexão ou nome não encontrado)").arg(servidor);
    case Http::Falha::Certificado:
        return QStringLiteral("o certificado do servidor %1 não foi reconhecido ou a conexão segura foi recusada; se a prefeitura usa "
                              "uma autoridade certificadora própria, informe o arquivo dela em [NFSE] ArquivoCA do Velquora.ini")
            .arg(servidor);
    case Http::Falha::TempoConexao:
        return QStringLiteral("%1 não aceitou a conexão dentro do tempo limite").arg(servidor);
    case Http::Falha::TempoInatividade:
        return QStringLiteral("%1 parou de responder durante a comunicação").arg(servidor);
    case Http::Falha::TempoTotal:
        return QStringLiteral("a comunicação com %1 excedeu o tempo limite").arg(servidor);
    default:
        return QStringLiteral("a conexão com %1 foi interrompida").arg(servidor);
    }
}

} // namespace

Http::Resposta EnviarSoap(const PedidoSoap &p)
{
    Http::Resposta r;
    const QUrl url = QUrl::fromEncoded(p.endereco, QUrl::StrictMode);
    if (!Http::EnderecoPermitido(url)) {
        r.falha = Http::Falha::Endereco;
        r.erro = QStringLiteral("Endereço do web service não permitido: %1").arg(QString::fromUtf8(p.endereco));
        return r;
    }
    IniciarCurl();
    CURL *c = curl_easy_init();
    Recebido recebido;
    curl_slist *cabecalhos = nullptr;
    // SOAP 1.2 carries the action as a parameter of Content-Type and leaves it out when empty.
    // SOAP 1.1 sends a separate SOAPAction header, which goes out as a pair of quotes even when
    // the action is empty.
    if (p.soap12) {
        const QByteArray tipo = "Content-Type: application/soap+xml; charset=utf-8"
                                + (p.acao.isEmpty() ? QByteArray() : "; action=\"" + p.acao + '"');
        cabecalhos = curl_slist_append(cabecalhos, tipo.constData());
    } else {
        cabecalhos = curl_slist_append(cabecalhos, "Content-Type: text/xml; charset=utf-8");
        cabecalhos = curl_slist_append(cabecalhos, ("SOAPAction: \"" + p.acao + '"').constData());
    }
    // A header name with no value removes the one libcurl would add by itself; otherwise a larger
    // body could wait for a "100 Continue" that some servers don't send.
    cabecalhos = curl_slist_append(cabecalhos, "Expect:");
    curl_easy_setopt(c, CURLOPT_URL, p.endereco.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, cabecalhos);
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    // libcurl keeps this pointer and does not copy the envelope, so the request must outlive the
    // transfer. The explicit size spares it from looking for a terminator.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, p.envelope.constData());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(p.envelope.size()));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Escrever);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &recebido);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, Cabecalho);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &recebido);
    // Timeouts must not rely on signals, since this function can run on a worker thread.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // A redirect is not followed, so the envelope goes to no address other than the one checked
    // above; a 3xx answer ends as a Status failure.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(p.limiteConexaoMs));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(p.limiteTotalMs));
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Inactivity means under 1 byte per second for this many seconds. 30000 ms gives 30; 500 ms
    // would divide down to 0, which turns the check off, so 1 is the least.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, std::max(1L, static_cast<long>(p.limiteInatividadeMs / 1000)));
    curl_blob certificado{const_cast<char *>(p.certificadoPem.constData()), static_cast<size_t>(p.certificadoPem.size()), CURL_BLOB_COPY};
    curl_blob chave{const_cast<char *>(p.chavePem.constData()), static_cast<size_t>(p.chavePem.size()), CURL_BLOB_COPY};
    if (!p.certificadoPem.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_SSLCERT_BLOB, &certificado);
        curl_easy_setopt(c, CURLOPT_SSLCERTTYPE, "PEM");
        curl_easy_setopt(c, CURLOPT_SSLKEY_BLOB, &chave);
        curl_easy_setopt(c, CURLOPT_SSLKEYTYPE, "PEM");
    }
    if (!p.arquivoCa.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_SSL_CTX_FUNCTION, AcrescentarCa);
        curl_easy_setopt(c, CURLOPT_SSL_CTX_DATA, const_cast<QString *>(&p.arquivoCa));
    }
    const QByteArray proxy = p.proxyHost.trimmed().toUtf8();
    const QByteArray usuarioProxy = p.proxyUsuario.toUtf8();
    const QByteArray senhaProxy = p.proxySenha.toUtf8();
    if (!proxy.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_PROXY, proxy.constData());
        if (p.proxyPorta > 0)
            curl_easy_setopt(c, CURLOPT_PROXYPORT, static_cast<long>(p.proxyPorta));
        if (!usuarioProxy.isEmpty()) {
            curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, usuarioProxy.constData());
            curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, senhaProxy.constData());
        }
    } else {
        // An empty string tells libcurl to use no proxy at all, not even one named in the
        // environment variables.
        curl_easy_setopt(c, CURLOPT_PROXY, "");
    }
    // Zeroed so that the first byte tells whether libcurl wrote a message; it must live as long as
    // the handle uses it.
    char erro[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, erro);
    const CURLcode codigo = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    curl_off_t conectado = 0;
    // Read before the handle is cleaned up. The time stays 0 when no connection was made, which is
    // what FalhaDe needs to know.
    curl_easy_getinfo(c, CURLINFO_CONNECT_TIME_T, &conectado);
    curl_easy_cleanup(c);
    curl_slist_free_all(cabecalhos);

    r.status = static_cast<int>(status);
    r.corpo = recebido.corpo;
    r.tipoConteudo = recebido.tipo;
    if (codigo != CURLE_OK) {
        r.falha = FalhaDe(codigo, conectado > 0);
        // A stalled transfer shares the timeout code, and only libcurl's text, "Less than 1
        // bytes/sec", sets it apart from the total limit.
        if (codigo == CURLE_OPERATION_TIMEDOUT && conectado > 0 && QByteArray(erro).toLower().contains("less than"))
            r.falha = Http::Falha::TempoInatividade;
        const QString tecnico = QString::fromUtf8(erro[0] ? erro : curl_easy_strerror(codigo));
        qCWarning(velqProvedor) << "NFS-e: falha de transporte" << int(codigo) << tecnico;
        r.erro = TextoFalha(r.falha, url);
        // A broken transfer may have left part of a body and a 200 status; both are dropped so
        // that no caller reads them as an answer.
        r.corpo.clear();
        r.status = 0;
    } else if (status < 200 || status > 299) {
        // The body is kept here, because SOAP faults usually arrive with HTTP 500 and their
        // explanation inside it.
        r.falha = Http::Falha::Status;
        r.erro = QStringLiteral("HTTP %1").arg(status);
    }
    return r;
}

Http::Resposta EnviarSoapAguardando(const PedidoSoap &pedido)
{
    Http::Resposta resultado;
    // Both the request and the result are captured by reference, so this depends on
    // ExecutarAguardando returning after the lambda has finished.
    ExecutarAguardando([&] { resultado = EnviarSoap(pedido); });
    return resultado;
}

QByteArray CabecalhoAbrasf()
{
    return "<cabecalho xmlns=\"http://www.abrasf.org.br/nfse.xsd\" versao=\"2.04\"><versaoDados>2.04</versaoDados></cabecalho>";
}

QByteArray EnvelopeAbrasf(const QByteArray &operacao, const QByteArray &cabecalho, const QByteArray &dados, bool soap12)
{
    // The messages are XML carried as text: "<a>" becomes "&lt;a&gt;" and is not parsed as part of
    // the envelope. The operation name goes in as given and must be a valid element name.
    const auto escapar = [](const QByteArray &t) { return QString::fromUtf8(t).toHtmlEscaped().toUtf8(); };
    const QByteArray ns = soap12 ? "http://www.w3.org/2003/05/soap-envelope" : "http://schemas.xmlsoap.org/soap/envelope/";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap:Envelope xmlns:soap=\"" + ns + "\"><soap:Body><" + operacao
           + " xmlns=\"http://nfse.abrasf.org.br\"><nfseCabecMsg>" + escapar(cabecalho) + "</nfseCabecMsg><nfseDadosMsg>"
           + escapar(dados) + "</nfseDadosMsg></" + operacao + "></soap:Body></soap:Envelope>";
}

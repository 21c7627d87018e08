/*
 * Tries an FTP login with a single libcurl transfer that fetches no body. The outcome is either
 * conectado or a text in erro, taken from libcurl's detailed message or, when that is empty, from
 * the result code.
 */
#include "platform/ftp/TesteFtp.h"

#include <curl/curl.h>

#include <memory>

namespace Ftp {

namespace {

// Must report the full size as consumed: any other count makes libcurl abort the transfer with a
// write error.
size_t descartar(char *, size_t tamanho, size_t quantidade, void *)
{
    return tamanho * quantidade;
}

} // namespace

Resultado TestarConexao(const QString &servidor, int porta, const QString &usuario, const QString &senha, int tempoLimiteS)
{
    Resultado r;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        r.erro = QStringLiteral("libcurl indisponível");
        return r;
    }
    const QByteArray url = QStringLiteral("ftp://%1:%2/").arg(servidor.trimmed()).arg(porta).toUtf8();
    const QByteArray nome = usuario.toUtf8();
    const QByteArray segredo = senha.toUtf8();
    char mensagem[CURL_ERROR_SIZE] = {};
    CURL *c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(c, CURLOPT_USERNAME, nome.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, segredo.constData());
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, descartar);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, descartar);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(tempoLimiteS));
    // Covers the whole exchange, connecting included: 15 seconds to connect leave 30 in all.
    curl_easy_setopt(c, CURLOPT_TIMEOUT, long(tempoLimiteS * 2));
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, mensagem);
    const CURLcode codigo = curl_easy_perform(c);
    if (codigo == CURLE_OK) {
        r.conectado = true;
        return r;
    }
    r.erro = QString::fromUtf8(*mensagem ? mensagem : curl_easy_strerror(codigo));
    // An empty password is skipped because replacing an empty string would put asterisks between
    // all the characters.
    if (!senha.isEmpty())
        r.erro.replace(senha, QStringLiteral("****"));
    return r;
}

} // namespace Ftp

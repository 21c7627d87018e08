#include "platform/mail/Smtp.h"

#include "platform/core/EmSegundoPlano.h"

#include "platform/log/Diagnostico.h"
#include "platform/log/Mascaramento.h"

#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QThread>
#include <QUrl>
#include <QUuid>

#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace Mail {

namespace {

void IniciarCurl()
{
    static std::once_flag uma;
    std::call_once(uma, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool EhAscii(const QString &texto)
{
    for (const QChar c : texto)
        if (c.unicode() > 0x7e || c.unicode() < 0x20)
            return false;
    return true;
}

// RFC 2047 encoded word for a header value that is not plain ASCII.
QByteArray CabecalhoCodificado(const QString &texto)
{
    if (EhAscii(texto))
        return texto.toUtf8();
    return "=?UTF-8?B?" + texto.toUtf8().toBase64() + "?=";
}

// A display name before the sender's address: quoted when plain ASCII,
// encoded otherwise; line breaks never reach the header.
QByteArray NomeExibicao(QString nome)
{
    nome.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    nome = nome.trimmed();
    if (!EhAscii(nome))
        return CabecalhoCodificado(nome);
    nome.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return '"' + nome.toUtf8() + '"';
}

// RFC 2231 file name parameter (and the RFC 2047 form older readers use).
QByteArray ParametroNomeArquivo(const QString &nome)
{
    if (EhAscii(nome) && !nome.contains(QLatin1Char('"')))
        return "filename=\"" + nome.toUtf8() + "\"";
    return "filename*=UTF-8''" + QUrl::toPercentEncoding(nome);
}

// The server's last reply, kept from the lines libcurl reports as they come in.
struct Respostas
{
    QByteArray ultima;
    bool completa = false;
    // The last reply that refused something (4xx, 5xx): after it the
    // session still ends with QUIT and its "221".
    QByteArray recusa;
};

int GuardarResposta(CURL *, curl_infotype tipo, char *dados, size_t tamanho, void *contexto)
{
    if (tipo != CURLINFO_HEADER_IN)
        return 0;
    auto *r = static_cast<Respostas *>(contexto);
    const QByteArray linha = QByteArray(dados, qsizetype(tamanho)).trimmed();
    if (r->completa) {
        r->ultima.clear();
        r->completa = false;
    }
    if (!r->ultima.isEmpty())
        r->ultima += '\n';
    r->ultima += linha;
    // "250-…" continues a reply, "250 …" ends it.
    r->completa = linha.size() < 4 || linha.at(3) == ' ';
    if (r->completa && (r->ultima.startsWith('4') || r->ultima.startsWith('5')))
        r->recusa = r->ultima;
    return 0;
}

struct Liberar
{
    void operator()(CURL *c) const { curl_easy_cleanup(c); }
    void operator()(curl_mime *m) const { curl_mime_free(m); }
    void operator()(curl_slist *l) const { curl_slist_free_all(l); }
};

curl_slist *Acrescentar(curl_slist *lista, const QByteArray &linha)
{
    return curl_slist_append(lista, linha.constData());
}

// The content type a mail reader opens an attachment by, from its file's suffix.
QByteArray TipoDoAnexo(const QString &nome)
{
    static const QHash<QString, QByteArray> tipos = {
        {QStringLiteral("pdf"), "application/pdf"},
        {QStringLiteral("png"), "image/png"},
        {QStringLiteral("jpg"), "image/jpeg"},
        {QStringLiteral("jpeg"), "image/jpeg"},
        {QStringLiteral("gif"), "image/gif"},
        {QStringLiteral("bmp"), "image/bmp"},
        {QStringLiteral("tif"), "image/tiff"},
        {QStringLiteral("tiff"), "image/tiff"},
        {QStringLiteral("docx"), "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
    };
    return tipos.value(QFileInfo(nome).suffix().toLower(), "application/octet-stream");
}

// What the user reads when the exchange with the server fails: what went
// wrong and what to check. libcurl's own text goes only to the diagnostic log.
QString MotivoDaFalha(CURLcode codigo, const char *detalhe, const Conta &conta)
{
    const QString servidor = conta.servidor.trimmed();
    switch (codigo) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("O servidor de e-mail \"%1\" não foi encontrado. Verifique o nome do servidor SMTP e a "
                              "conexão com a internet.")
            .arg(servidor);
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("O servidor de e-mail \"%1\" recusou a conexão na porta %2. Verifique a porta do "
                              "servidor SMTP e se o servidor está no ar.")
            .arg(servidor)
            .arg(conta.porta);
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("O servidor de e-mail \"%1\" não respondeu a tempo. Verifique a porta, o tipo de conexão "
                              "segura (STARTTLS ou SSL) e a conexão com a internet.")
            .arg(servidor);
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_ISSUER_ERROR:
        return QStringLiteral("A conexão segura com o servidor de e-mail \"%1\" falhou. Verifique o tipo de conexão "
                              "segura (STARTTLS ou SSL), a porta e se o certificado do servidor é válido.")
            .arg(servidor);
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("O servidor de e-mail recusou o usuário ou a senha. Verifique o usuário e a senha da "
                              "conta de e-mail.");
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_GOT_NOTHING:
        return QStringLiteral("O servidor de e-mail \"%1\" deu uma resposta inesperada. Verifique "
                              "se o endereço e a porta são do servidor SMTP e o tipo de conexão segura (STARTTLS ou SSL).")
            .arg(servidor);
    case CURLE_SEND_ERROR:
        // The refusal of a command comes as a send error named after it.
        if (qstrncmp(detalhe, "RCPT", 4) == 0)
            return QStringLiteral("O servidor de e-mail recusou um destinatário. Verifique os endereços de e-mail "
                                  "informados.");
        if (qstrncmp(detalhe, "MAIL", 4) == 0)
            return QStringLiteral("O servidor de e-mail recusou o remetente. Verifique o e-mail do remetente na "
                                  "configuração de e-mail.");
        break;
    default:
        break;
    }
    return QStringLiteral("O envio do e-mail pelo servidor \"%1\" falhou. Verifique a configuração de e-mail e a "
                          "conexão com a internet; o detalhe fica no registro de diagnóstico.")
        .arg(servidor);
}

} // namespace

Seguranca SegurancaDeTexto(const QString &texto)
{
    const QString t = texto.trimmed().toUpper();
    if (t == QLatin1String("STARTTLS"))
        return Seguranca::StartTls;
    if (t == QLatin1String("SSL"))
        return Seguranca::Ssl;
    return Seguranca::Nenhuma;
}

QStringList SepararDestinatarios(const QString &para)
{
    static const QRegularExpression separador(QStringLiteral("[;,]"));
    QStringList lista;
    for (const QString &parte : para.split(separador))
        if (!parte.trimmed().isEmpty())
            lista.append(parte.trimmed());
    return lista;
}

QString RecusaDaConta(const Conta &conta)
{
    if (!conta.senha.isEmpty() && conta.seguranca == Seguranca::Nenhuma)
        return QStringLiteral("A senha não é enviada sem conexão segura: escolha STARTTLS ou SSL.");
    return {};
}

Resultado Enviar(const Conta &conta, const Mensagem &mensagem)
{
    Resultado resultado;
    const QStringList destinatarios = SepararDestinatarios(mensagem.para);
    if (conta.servidor.trimmed().isEmpty()) {
        resultado.erro = QStringLiteral("Servidor SMTP não configurado.");
        return resultado;
    }
    if (destinatarios.isEmpty()) {
        resultado.erro = QStringLiteral("Nenhum destinatário informado.");
        return resultado;
    }
    if (const QString recusa = RecusaDaConta(conta); !recusa.isEmpty()) {
        resultado.erro = recusa;
        return resultado;
    }

    IniciarCurl();
    // Outlive the handle: its cleanup still says QUIT through the debug callback.
    Respostas respostas;
    char erroCurl[CURL_ERROR_SIZE] = {};
    std::unique_ptr<CURL, Liberar> curl(curl_easy_init());
    if (!curl) {
        resultado.erro = QStringLiteral("Não foi possível iniciar o envio de e-mail.");
        return resultado;
    }
    CURL *c = curl.get();

    const QByteArray url = (conta.seguranca == Seguranca::Ssl ? QByteArrayLiteral("smtps://") : QByteArrayLiteral("smtp://"))
                           + conta.servidor.trimmed().toUtf8() + ':' + QByteArray::number(conta.porta);
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    if (conta.seguranca == Seguranca::StartTls)
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray ca = conta.arquivoCA.toLocal8Bit();
    if (!ca.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
    const QByteArray usuario = conta.usuario.toUtf8();
    const QByteArray senha = conta.senha.toUtf8();
    if (!usuario.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, usuario.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, senha.constData());
    }
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(conta.tempoConexaoS));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, long(conta.tempoTotalS));
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);

    const QByteArray remetente = '<' + conta.remetente.trimmed().toUtf8() + '>';
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, remetente.constData());
    std::unique_ptr<curl_slist, Liberar> rcpt;
    for (const QString &d : destinatarios)
        rcpt.reset(Acrescentar(rcpt.release(), '<' + d.toUtf8() + '>'));
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt.get());

    std::unique_ptr<curl_slist, Liberar> cabecalhos;
    for (const QByteArray &linha : {"Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toUtf8(),
                                    "From: " + (conta.nomeRemetente.trimmed().isEmpty()
                                                   ? remetente
                                                   : NomeExibicao(conta.nomeRemetente) + ' ' + remetente),
                                    "To: " + destinatarios.join(QStringLiteral(", ")).toUtf8(),
                                    "Subject: " + CabecalhoCodificado(mensagem.assunto),
                                    "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + '@'
                                        + conta.remetente.section(QLatin1Char('@'), 1).toUtf8() + '>'})
        cabecalhos.reset(Acrescentar(cabecalhos.release(), linha));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, cabecalhos.get());

    std::unique_ptr<curl_mime, Liberar> mime(curl_mime_init(c));
    curl_mimepart *texto = curl_mime_addpart(mime.get());
    const QByteArray corpo = mensagem.texto.toUtf8();
    curl_mime_data(texto, corpo.constData(), size_t(corpo.size()));
    curl_mime_type(texto, "text/plain; charset=UTF-8");
    curl_mime_encoder(texto, "quoted-printable");
    std::vector<std::unique_ptr<curl_slist, Liberar>> cabecalhosAnexos;
    for (const QString &caminho : mensagem.anexos) {
        QFile arquivo(caminho);
        if (!arquivo.open(QIODevice::ReadOnly)) {
            resultado.erro = QStringLiteral("Não foi possível ler o anexo %1: %2").arg(caminho, arquivo.errorString());
            return resultado;
        }
        const QByteArray bytes = arquivo.readAll();
        const QString nome = QFileInfo(caminho).fileName();
        curl_mimepart *parte = curl_mime_addpart(mime.get());
        curl_mime_data(parte, bytes.constData(), size_t(bytes.size()));
        curl_mime_type(parte, (TipoDoAnexo(nome) + "; name=\"" + CabecalhoCodificado(nome) + "\"").constData());
        curl_mime_encoder(parte, "base64");
        curl_slist *lista = Acrescentar(nullptr, "Content-Disposition: attachment; " + ParametroNomeArquivo(nome));
        cabecalhosAnexos.emplace_back(lista);
        curl_mime_headers(parte, lista, 0);
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, GuardarResposta);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &respostas);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, erroCurl);

    const CURLcode codigo = curl_easy_perform(c);
    const QByteArray &resposta = codigo != CURLE_OK && !respostas.recusa.isEmpty() ? respostas.recusa : respostas.ultima;
    resultado.resposta = MascararSegredos(QString::fromUtf8(resposta), {conta.senha});
    if (codigo == CURLE_OK) {
        resultado.enviado = true;
        return resultado;
    }
    QString detalhe = QString::fromUtf8(curl_easy_strerror(codigo));
    if (erroCurl[0] && QString::fromUtf8(erroCurl) != detalhe)
        detalhe += QStringLiteral(" (%1)").arg(QString::fromUtf8(erroCurl));
    if (!resultado.resposta.isEmpty())
        detalhe += QStringLiteral(" - resposta do servidor: %1").arg(resultado.resposta);
    resultado.erro = MotivoDaFalha(codigo, erroCurl, conta);
    qCWarning(velqCorreio).noquote() << "envio de e-mail recusado por" << QStringLiteral("%1:%2").arg(conta.servidor).arg(conta.porta) << "-"
                                     << MascararSegredos(detalhe, {conta.senha});
    return resultado;
}

Resultado EnviarAguardando(const Conta &conta, const Mensagem &mensagem)
{
    Resultado resultado;
    ExecutarAguardando([&] { resultado = Enviar(conta, mensagem); });
    return resultado;
}

} // namespace Mail

/*
 * Sends one mail by posting a JSON document to an HTTP service and records the attempt in the
 * database. EnviarEmailServico drives the work: it prepares the templates folder, fills a
 * TEmailDefault, hands it to TEmailSend and then writes the log row. TEmailSend::Enviar merges the
 * message into the HTML template, keeps the result in a TEmailTemplate and calls Execute, which
 * serialises it, posts it and judges the answer while a progress window shows. Failures inside
 * Enviar travel up as exceptions, and EnviarEmailServico turns them into a dialog and a reason
 * text.
 */
#include "shell/email/EmailController.h"

#include "common/data/BancoPrincipal.h"
#include "common/library/FuncoesTexto.h"
#include "common/library/Instalacao.h"
#include "platform/core/Relogio.h"
#include "platform/data/SqlQuery.h"
#include "platform/http/PostHttp.h"
#include "platform/json/EscritorJson.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Dialogos.h"
#include "shell/email/EmailView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <stdexcept>

namespace {

// Ours: the service on this machine, and a sender no one answers.
const QString EnderecoPadrao = QStringLiteral("http://127.0.0.1:999/datasnap/rest/TMethods/");
const QString RemetentePadrao = QStringLiteral("nao-responda@localhost");

// The message travels as UTF-8 inside the exception; EnviarEmailServico reads it back with
// fromUtf8, so the two ends must agree or the accents break.
[[noreturn]] void Falhar(const QString &mensagem)
{
    throw std::runtime_error(mensagem.toStdString());
}

// The file's whole text without its CR LF; written with `padrao` when missing.
QString LerOuCriarArquivo(const QString &arquivo, const QString &padrao)
{
    QFile f(arquivo);
    if (!f.exists()) {
        if (!f.open(QIODevice::WriteOnly) || f.write(padrao.toUtf8()) < 0)
            Falhar(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(arquivo, f.errorString()));
        f.close();
    }
    if (!f.open(QIODevice::ReadOnly))
        Falhar(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(arquivo, f.errorString()));
    // A line end left after the address would otherwise land in the middle of the URL, because
    // Execute appends the method name straight to this text.
    return QString::fromUtf8(f.readAll()).remove(QStringLiteral("\r\n"));
}

// The text as a line list gives it back: every line ended by CR LF.
QString LinhasCrLf(const QString &texto)
{
    // The CR LF pair stands first in the pattern so that it counts as one break; otherwise it
    // would match as two and add a blank line.
    static const QRegularExpression quebra(QStringLiteral("\r\n|\r|\n"));
    QStringList linhas = texto.split(quebra);
    // A text that ends in a break splits into one empty last piece, which is no line of its own.
    // So "a\nb" and "a\nb\n" both become "a\r\nb\r\n", and an empty text stays empty.
    if (!linhas.isEmpty() && linhas.constLast().isEmpty())
        linhas.removeLast();
    QString resultado;
    for (const QString &linha : std::as_const(linhas))
        resultado += linha + QStringLiteral("\r\n");
    return resultado;
}

// Appends one name and value pair without a separator; the caller places the commas.
void Membro(QString &saida, const char *nome, const QString &valor)
{
    saida += EscritorJson::Texto(QString::fromLatin1(nome));
    saida += QLatin1Char(':');
    saida += EscritorJson::Texto(valor);
}

} // namespace

int TEmailSend::TempoLimiteMs = 60000;

// The separators are changed on a copy, so the stored path stays as given while QFileInfo can find
// the file name on platforms where a backslash is no separator: "C:\docs\a.pdf" gives "a.pdf". A
// name set earlier, by hand or by a first call, is kept.
void TEmailAnexo::setCaminho(const QString &caminho)
{
    m_caminho = caminho;
    if (Nome.isEmpty())
        Nome = QFileInfo(QString(caminho).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
}

// Cuts the text at each CR, alone or followed by LF, and wraps every piece: "a\r\nb" becomes
// "<p>a</p><p>b</p>". A lone LF does not cut. A blank rest after the last break is dropped, and a
// text that yields no paragraph at all is returned unchanged.
QString FormaParagrafos(const QString &texto)
{
    QString resultado;
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (texto.at(i) != QLatin1Char('\r'))
            continue;
        resultado += QStringLiteral("<p>") + texto.mid(inicio, i - inicio) + QStringLiteral("</p>");
        if (i + 1 < texto.size() && texto.at(i + 1) == QLatin1Char('\n'))
            ++i;
        inicio = i + 1;
    }
    const QString resto = texto.mid(inicio);
    if (!resto.trimmed().isEmpty())
        resultado += QStringLiteral("<p>") + resto + QStringLiteral("</p>");
    return resultado.isEmpty() ? texto : resultado;
}

void TEmailDefault::setMensagem(const QString &texto)
{
    m_mensagem = FormaParagrafos(texto);
}

void TEmailDefault::GravarLog(const QString &erro, const std::optional<QStringList> &anexos) const
{
    // A typed null, so that a mail without attachments stores NULL in ANEXOS rather than an empty
    // text.
    QVariant textoAnexos{QMetaType::fromType<QString>()};
    if (anexos && !anexos->isEmpty()) {
        QString lista;
        // Each path is preceded by the separator, the first one too: two files are logged as
        // ";a.pdf;b.pdf".
        for (const QString &caminho : *anexos)
            lista += QLatin1Char(';') + caminho;
        textoAnexos = lista;
    }
    SqlQuery q(BancoPrincipal());
    q.setSql(QStringLiteral("INSERT INTO LOGEMAIL (DESTINATARIO, TAGASSUNTO, TAGMENSAGEM, TAGEMAILRESPOSTA, "
                            "TAGRESPOSTAASSUNTO, ANEXOS, DATA, ERRO) VALUES (:DESTINATARIO, :TAGASSUNTO, "
                            ":TAGMENSAGEM, :TAGEMAILRESPOSTA, :TAGRESPOSTAASSUNTO, :ANEXOS, :DATA, :ERRO)"));
    q.setParam(QStringLiteral("DESTINATARIO"), Para);
    q.setParam(QStringLiteral("TAGASSUNTO"), Assunto);
    // The message is already in paragraph form here, so the 500 characters include the tags.
    q.setParam(QStringLiteral("TAGMENSAGEM"), m_mensagem.left(500));
    q.setParam(QStringLiteral("TAGEMAILRESPOSTA"), EmailResposta);
    q.setParam(QStringLiteral("TAGRESPOSTAASSUNTO"), RespostaAssunto);
    q.setParam(QStringLiteral("ANEXOS"), textoAnexos);
    q.setParam(QStringLiteral("DATA"), Relogio::Agora());
    q.setParam(QStringLiteral("ERRO"), erro);
    q.execSql();
}

TEmailTemplate::TEmailTemplate(const QString &pastaModelos)
    : Remetente(LerOuCriarArquivo(pastaModelos + QStringLiteral("Email_From.txt"), RemetentePadrao))
{
}

// Attachments are read and encoded while the document is being built, so a file that cannot be
// opened throws before anything is posted.
QString TEmailTemplate::GerarJSON() const
{
    QString json = QStringLiteral("{");
    Membro(json, "content-type", QStringLiteral("text/html"));
    json += QLatin1Char(',');
    Membro(json, "from", {});
    json += QLatin1Char(',');
    Membro(json, "from_sistema_idpk", QStringLiteral("1"));
    json += QLatin1Char(',');
    Membro(json, "to", Para);
    json += QLatin1Char(',');
    Membro(json, "cc", Copia);
    json += QLatin1Char(',');
    Membro(json, "bcc", CopiaOculta);
    json += QLatin1Char(',');
    Membro(json, "subject", Assunto);
    json += QLatin1Char(',');
    Membro(json, "message_base64", StringToBase64(Corpo));
    // A null pointer and an empty list both leave the member out of the document.
    if (Anexos && !Anexos->empty()) {
        json += QStringLiteral(", \"attachments\": [");
        bool primeiro = true;
        for (const TEmailAnexo &anexo : *Anexos) {
            if (!primeiro)
                json += QStringLiteral(", ");
            primeiro = false;
            json += QLatin1Char('{');
            Membro(json, "file_name", RemoverAcentosArquivo(anexo.Nome));
            json += QStringLiteral(", ");
            Membro(json, "file_base64", ArquivoParaBase64(anexo.Caminho()));
            json += QLatin1Char('}');
        }
        json += QLatin1Char(']');
    }
    json += QLatin1Char('}');
    return json;
}

TEmailSend::TEmailSend(const QString &pasta)
    : EnderecoBase(LerOuCriarArquivo(pasta + QStringLiteral("Config.txt"), EnderecoPadrao))
    , PastaModelos(pasta)
    , JanelaProgresso(std::make_unique<TFrmEmailView>())
{
}

// Defined here because the header only declares TFrmEmailView, and unique_ptr needs the complete
// type to delete it.
TEmailSend::~TEmailSend() = default;

// Returns true only when the service confirmed the mail; a missing or unreadable template throws
// instead of returning false.
bool TEmailSend::Enviar(const TEmailDefault &email)
{
    Modelo.reset();
    const QString arquivoModelo = PastaModelos + QStringLiteral("default-velq.html");
    QFile f(arquivoModelo);
    if (!f.exists())
        Falhar(QStringLiteral("Modelo de e-mail DEFAULT não encontrado.\nCaminho: %1")
                   .arg(QFileInfo(arquivoModelo).absoluteFilePath()));
    if (!f.open(QIODevice::ReadOnly))
        Falhar(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(arquivoModelo, f.errorString()));

    // Each replacement runs over the whole text the earlier ones left.
    const std::pair<QString, QString> trocas[] = {
        {QStringLiteral("{email_mensagem}"), email.Mensagem()},
        {QStringLiteral("{email_resposta_conta}"), email.EmailResposta},
        {QStringLiteral("{email_respota_assunto}"), email.RespostaAssunto},
        {QStringLiteral("{email_respota_mensagem}"), email.RespostaMensagem},
    };
    QString corpo = LinhasCrLf(QString::fromUtf8(f.readAll()));
    // Markers are matched literally, so their spelling here has to equal the one in the template
    // file. Line ends are made uniform again after each replacement, since the inserted value may
    // bring its own.
    for (const auto &[marca, valor] : trocas)
        corpo = LinhasCrLf(corpo.replace(marca, valor));

    Modelo = std::make_unique<TEmailTemplate>(PastaModelos);
    Modelo->Para = email.Para;
    Modelo->Copia = email.Copia;
    Modelo->CopiaOculta = email.CopiaOculta;
    Modelo->Assunto = email.Assunto;
    Modelo->Corpo = corpo;
    // Only a pointer to the caller's list is kept, so Modelo must not outlive `email`; this is why
    // it is reset both after a normal send and when Execute throws.
    Modelo->Anexos = &email.Anexos;
    try {
        Execute();
    } catch (...) {
        Modelo.reset();
        throw;
    }
    Modelo.reset();
    return Resultado == QLatin1String("OK");
}

// Needs Modelo to be set, as Enviar does just before the call. The window is closed on both ways
// out, and an exception goes on to the caller.
void TEmailSend::Execute()
{
    // Cleared first, so a post that throws cannot leave the answer of an earlier send looking like
    // a success.
    Resposta.clear();
    Resultado.clear();
    TFrmEmailView &janela = *JanelaProgresso;
    janela.show();
    janela.raise();
    janela.DefinirStatus(QStringLiteral("Autenticando email..."));
    try {
        // The positions are fixed marks between steps, not measured progress; the bar stands at 65
        // for the whole request.
        janela.DefinirPosicao(20);
        janela.DefinirPosicao(50);
        janela.DefinirStatus(QStringLiteral("Enviando Email..."));
        janela.DefinirPosicao(65);
        const QString requisicao = Modelo->GerarJSON();
        DefinirResposta(Http::PostHttp(EnderecoBase + QStringLiteral("SendEmail"), {}, requisicao, TempoLimiteMs));
        janela.DefinirPosicao(100);
        // Leaves the full bar on screen for a quarter of a second before the window closes.
        QThread::msleep(250);
    } catch (...) {
        janela.close();
        throw;
    }
    janela.close();
}

// The search is case-sensitive and accepts the word anywhere in the answer; Enviar later compares
// Resultado with "OK".
void TEmailSend::DefinirResposta(const QString &resposta)
{
    Resposta = resposta;
    Resultado = resposta.contains(QLatin1String("SENT")) ? QStringLiteral("OK") : QString();
}

// The closing slash matters: the file names are appended directly to this path.
QString PastaModelosEmail()
{
    return Instalacao::PastaExecutavel() + QStringLiteral("/Email/Templates/");
}

bool EnviarEmailServico(const QString &Para, const QString &Assunto, const QString &Mensagem,
                        const std::optional<QStringList> &Anexos, QString *motivo)
{
    const QString pasta = PastaModelosEmail();
    // Must come before TEmailSend, whose constructor may write its address file into this folder.
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(pasta)) {
        const QString erro = QStringLiteral("Não foi possível criar a pasta de templates de email: %1").arg(QDir::toNativeSeparators(pasta));
        Dialogos::MessageBox(erro, QStringLiteral("Velq"), Dialogos::MB_ICONERROR);
        if (motivo)
            *motivo = erro;
        return false;
    }

    TEmailSend envio(pasta);
    TEmailDefault email;
    const QString assunto = RemoveAcentos(Assunto);
    email.Para = Para;
    email.Assunto = assunto;
    email.setMensagem(Mensagem);
    email.EmailResposta = LerEmailResposta();
    email.RespostaAssunto = assunto + QStringLiteral(" - RESPOSTA");
    if (Anexos) {
        for (const QString &caminho : *Anexos) {
            TEmailAnexo anexo;
            anexo.setCaminho(caminho);
            email.Anexos.push_back(anexo);
        }
    }

    bool enviado = false;
    QString erro;
    try {
        enviado = envio.Enviar(email);
        if (!enviado && motivo)
            *motivo = QStringLiteral("O serviço de e-mail não confirmou o envio. Resposta: ") + envio.Resposta;
    } catch (const std::exception &e) {
        erro = QString::fromUtf8(e.what());
        QString texto = QStringLiteral("Ocorreu um erro ao enviar o email:\n") + erro;
        if (Anexos)
            texto += QStringLiteral("\nAnexos:\n") + Anexos->join(QLatin1Char('\n'));
        Dialogos::MessageDlg(texto, Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        if (motivo)
            *motivo = erro;
    }
    // Logged after the attempt, whether it went or not; `erro` is filled only when an exception
    // ended the send.
    email.GravarLog(erro, Anexos);
    return enviado;
}

// The bytes are encoded as UTF-8 first: "é" gives "w6k=".
QString StringToBase64(const QString &texto)
{
    return QString::fromLatin1(texto.toUtf8().toBase64());
}

QString ArquivoParaBase64(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        Falhar(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(arquivo, f.errorString()));
    return QString::fromLatin1(f.readAll().toBase64());
}

// The two tables pair up by position, so they must keep the same length and order: "ç" and "c"
// both stand at index 44. Characters not in the first table pass unchanged, so "Locação.pdf"
// becomes "Locacao.pdf".
QString RemoverAcentosArquivo(const QString &texto)
{
    static const QString de = QStringLiteral("áéíóúÁÉÍÓÚàèìòùÀÈÌÒÙäëïöüÄËÏÖÜãõÃÕâêîôûÂÊÎÔÛçÇñÑ");
    static const QString para = QStringLiteral("aeiouAEIOUaeiouAEIOUaeiouAEIOUaoAOaeiouAEIOUcCnN");
    QString resultado = texto;
    for (QChar &c : resultado) {
        const qsizetype pos = de.indexOf(c);
        if (pos >= 0)
            c = para.at(pos);
    }
    return resultado;
}


/*
 * Writes the messages of Qt's logging to one text file per day and puts database refusals into
 * words for that log. Instalar sets the folder and makes Tratar the message handler; from then on
 * each message is filtered, masked and written under the mutex of the single Sink, with AbrirDoDia
 * changing the file when the date changes. RegistrarRecusaBanco logs through a category like other
 * code, so its line takes the same path. Desinstalar gives the earlier handler back and closes the
 * file.
 */
#include "platform/log/Diagnostico.h"

#include "platform/core/Relogio.h"
#include "platform/data/ErroBanco.h"
#include "platform/log/Mascaramento.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QRegularExpression>

#include <cstdio>

// DoPrograma recognises the program's messages by the "velq." prefix. A category without it would
// lose its debug lines in the file and be passed on to the earlier handler.
Q_LOGGING_CATEGORY(velqBanco, "velq.banco")
Q_LOGGING_CATEGORY(velqEsquema, "velq.esquema")
Q_LOGGING_CATEGORY(velqCorreio, "velq.correio")
Q_LOGGING_CATEGORY(velqArquivos, "velq.arquivos")
Q_LOGGING_CATEGORY(velqProvedor, "velq.provedor")

namespace {

const QString Prefixo = QStringLiteral("Velquora-");
const QString Extensao = QStringLiteral(".log");

struct Sink
{
    QMutex mutex;
    QString pasta;
    QFile arquivo;
    QDate dia;               // the day of the open file, or of the last failed attempt
    bool falhaDita = false;  // the unwritable folder was said once
    QtMessageHandler anterior = nullptr;
    bool instalado = false;
};

Sink &sink()
{
    static Sink s;
    return s;
}

const char *NomeNivel(QtMsgType tipo)
{
    switch (tipo) {
    case QtDebugMsg:
        return "DEPURACAO";
    case QtInfoMsg:
        return "INFO";
    case QtWarningMsg:
        return "AVISO";
    case QtCriticalMsg:
        return "ERRO";
    case QtFatalMsg:
        return "FATAL";
    }
    return "";
}

QString NomeDoDia(const QString &pasta, const QDate &dia)
{
    return QDir(pasta).filePath(Prefixo + dia.toString(QStringLiteral("yyyy-MM-dd")) + Extensao);
}

void RemoverAntigos(const QString &pasta, const QDate &hoje)
{
    // Today counts as one of the kept days, hence the minus one: with a limit of 7, today and the
    // six days before it stay.
    const QDate limite = hoje.addDays(-(Diagnostico::DiasGuardados - 1));
    const QDir dir(pasta);
    for (const QString &nome : dir.entryList({Prefixo + QStringLiteral("*") + Extensao}, QDir::Files)) {
        // The age comes from the date in the name, not from the file's time. A name whose ten
        // characters after the prefix are no date is left alone.
        const QDate dia = QDate::fromString(nome.mid(Prefixo.size(), 10), QStringLiteral("yyyy-MM-dd"));
        if (dia.isValid() && dia < limite)
            QFile::remove(dir.filePath(nome));
    }
}

// Opens the day's file when the day changed; false when it cannot be written.
bool AbrirDoDia(Sink &s, const QDate &hoje)
{
    // A failed attempt also sets dia, so after a failure messages are dropped until the next day
    // or the next Instalar, instead of trying the folder again for each one.
    if (s.dia == hoje)
        return s.arquivo.isOpen();
    s.arquivo.close();
    s.dia = hoje;
    QString erro;
    if (!QDir().mkpath(s.pasta)) {
        erro = QStringLiteral("a pasta não pôde ser criada");
    } else {
        s.arquivo.setFileName(NomeDoDia(s.pasta, hoje));
        // Append keeps the lines of an earlier run on the same day. Unbuffered hands each line to
        // the system at once, so the last ones before a crash are not lost in a buffer.
        if (s.arquivo.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text | QIODevice::Unbuffered))
            RemoverAntigos(s.pasta, hoje);
        else
            erro = s.arquivo.errorString();
    }
    if (!erro.isEmpty() && !s.falhaDita) {
        s.falhaDita = true;
        const QByteArray aviso = QStringLiteral("Velquora: não foi possível gravar o registro de diagnóstico em %1 (%2); "
                                                "o programa continua sem ele.\n")
                                     .arg(QDir::toNativeSeparators(s.pasta), erro)
                                     .toLocal8Bit();
        // Goes straight to stderr: a Qt message from here would enter Tratar again and wait for
        // the mutex this thread already holds.
        std::fputs(aviso.constData(), stderr);
    }
    return s.arquivo.isOpen();
}

bool DoPrograma(const QMessageLogContext &contexto)
{
    return contexto.category && qstrncmp(contexto.category, "velq.", 5) == 0;
}

void Tratar(QtMsgType tipo, const QMessageLogContext &contexto, const QString &mensagem)
{
    Sink &s = sink();
    // Debug messages from outside the program's categories stay out of the file, but still reach
    // the earlier handler below.
    if (DoPrograma(contexto) || tipo != QtDebugMsg) {
        const QDateTime agora = Relogio::Agora();
        // Further lines of a message are indented by four spaces, so only the start of an entry
        // begins with a timestamp. The masking runs on the whole message before anything is
        // written.
        const QString linha = QStringLiteral("%1 %2 [%3] %4\n")
                                  .arg(agora.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")),
                                       QLatin1String(NomeNivel(tipo)),
                                       QLatin1String(contexto.category ? contexto.category : "default"),
                                       MascararSegredos(QString(mensagem).replace(u'\n', QStringLiteral("\n    "))));
        QMutexLocker trava(&s.mutex);
        if (AbrirDoDia(s, agora.date()))
            s.arquivo.write(linha.toUtf8());
    }
    // The program's own messages go only to the file; the others are also passed on, so their
    // usual output continues.
    if (s.anterior && !DoPrograma(contexto))
        s.anterior(tipo, contexto, mensagem);
}

} // namespace

namespace Diagnostico {

// May be called again to change the folder. Clearing dia makes AbrirDoDia open a file there even
// on the same day, and clearing falhaDita lets a failure in the new folder be reported.
void Instalar(const QString &pasta)
{
    Sink &s = sink();
    {
        QMutexLocker trava(&s.mutex);
        s.arquivo.close();
        s.pasta = pasta;
        s.dia = QDate();
        s.falhaDita = false;
    }
    // Installing twice would return Tratar itself as the earlier handler, and it would then call
    // itself without end.
    if (!s.instalado) {
        s.anterior = qInstallMessageHandler(Tratar);
        s.instalado = true;
    }
    // Opened now, so an unwritable folder is said at start-up.
    QMutexLocker trava(&s.mutex);
    AbrirDoDia(s, Relogio::Hoje());
}

void Desinstalar()
{
    Sink &s = sink();
    // The earlier handler returns before the file is closed, so new messages no longer come to
    // Tratar.
    if (s.instalado) {
        qInstallMessageHandler(s.anterior);
        s.instalado = false;
    }
    QMutexLocker trava(&s.mutex);
    s.arquivo.close();
    s.pasta.clear();
    s.dia = QDate();
}

QString Pasta()
{
    Sink &s = sink();
    QMutexLocker trava(&s.mutex);
    return s.pasta;
}

QString ArquivoDoDia(const QDate &dia)
{
    return NomeDoDia(Pasta(), dia);
}

} // namespace Diagnostico

// Names a statement by its verb and table, without its values: "update or insert into pedidos
// (...)" gives "UPDATE OR INSERT INTO PEDIDOS". The longer form stands before plain "update" in
// the pattern, which would otherwise take "or" for the table. For a select, the name after the
// first FROM is used, even on a later line.
QString NomeComando(const QString &sql)
{
    static const QRegularExpression padroes[] = {
        QRegularExpression(QStringLiteral(R"(^\s*(insert\s+into|update\s+or\s+insert\s+into|update|delete\s+from|merge\s+into)\s+("?[\w$]+"?))"),
                           QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(QStringLiteral(R"(^\s*(execute\s+procedure)\s+("?[\w$]+"?))"), QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(QStringLiteral(R"(^\s*(select)\b.*?\bfrom\s+("?[\w$]+"?))"),
                           QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption),
    };
    for (const QRegularExpression &padrao : padroes) {
        const QRegularExpressionMatch m = padrao.match(sql);
        if (m.hasMatch())
            return m.captured(1).simplified().toUpper() + u' ' + m.captured(2).toUpper();
    }
    // Other statements give their first one or two words, such as "COMMIT" or "ALTER TABLE". Text
    // that does not begin with a letter gives an empty result.
    static const QRegularExpression palavra(QStringLiteral(R"(^\s*([A-Za-z]+(?:\s+[A-Za-z]+)?))"));
    const QRegularExpressionMatch m = palavra.match(sql);
    return m.hasMatch() ? m.captured(1).simplified().toUpper() : QString();
}

void RegistrarRecusaBanco(const QString &operacao, const ErroBanco &erro)
{
    // The statement appears only by its short name, or as "a operação" when NomeComando finds
    // none.
    QString linha = QStringLiteral("%1: o banco recusou %2 (código %3): %4")
                        .arg(operacao, NomeComando(erro.sql()).isEmpty() ? QStringLiteral("a operação") : NomeComando(erro.sql()))
                        .arg(erro.codigo())
                        .arg(erro.mensagem());
    // The engine's text is the same when the holder committed meanwhile.
    if (erro.esperaEsgotada())
        linha += QStringLiteral(" [espera pelo registro travado esgotada]");
    qCWarning(velqBanco).noquote() << linha;
}

/*
 * Backs up the Firebird databases of the installation in two stages. Executar asks for consent,
 * closes the main window and only remembers the folder; ExecutarPendente later takes that folder
 * and passes it to Copiar, which runs gbak once per database and logs each result. The remembered
 * folder is the only state shared between the stages, and a non-empty one is what makes a backup
 * pending.
 */
#include "shell/CopiaSeguranca.h"

#include "common/library/ArquivosIni.h"
#include "common/library/Instalacao.h"
#include "platform/firebird/CriacaoBanco.h"
#include "platform/ui/Dialogos.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>

namespace CopiaSeguranca {

namespace {

QString &pastaPendente()
{
    static QString pasta;
    return pasta;
}

QString gbak()
{
    return QStandardPaths::findExecutable(QStringLiteral("gbak"));
}

void registrar(QFile &log, const QString &linha)
{
    log.write((QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss ")) + linha + u'\n').toUtf8());
    log.flush();
}

} // namespace

void Executar(QWidget *janelaPrincipal)
{
    // Checked before the question, so nobody closes the program for a backup that cannot run.
    if (gbak().isEmpty()) {
        Dialogos::MessageBox(QStringLiteral("Aplicativo de cópia de segurança não encontrado na pasta do Velquora!"),
                             QStringLiteral("Atenção!"), Dialogos::MB_ICONERROR);
        return;
    }
    const int resposta = Dialogos::MessageDlg(
        QStringLiteral("Atenção! Para efetuar a cópia de segurança o Velquora deve estar fechado em todas as "
                       "estações.\r\rPermite fechar o Velquora e abrir o aplicativo de Backup?"),
        Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao);
    if (resposta != Dialogos::Sim)
        return;
    // A refused close (pending instalments) leaves the program open: no backup then.
    if (!janelaPrincipal->close())
        return;
    pastaPendente() = Instalacao::PastaExecutavel();
}

bool Pendente()
{
    return !pastaPendente().isEmpty();
}

bool ExecutarPendente()
{
    if (!Pendente())
        return true;
    const QString pasta = pastaPendente();
    // Cleared before the copy, so a failed backup is not pending again.
    pastaPendente().clear();
    return Copiar(pasta);
}

bool Copiar(const QString &pasta)
{
    const QString ini = pasta + QStringLiteral("/Velquora.ini");
    const auto ler = [&ini](const char *chave) {
        QString valor;
        LerGravarIniArquivo(ini, QStringLiteral("LE"), QStringLiteral("INSTALACAO"), QString::fromLatin1(chave), QString(), valor);
        return valor;
    };
    QString servidor = ler("Servidor").trimmed();
    QString porta = ler("Porta").trimmed();
    QString banco = ler("Banco");
    if (servidor.isEmpty()) {
        // Embedded: the file itself, a relative path taken from the installation folder.
        banco.replace(u'\\', u'/');
        // With pasta /opt/v, dados\base.fdb becomes /opt/v/dados/base.fdb. With a server the path
        // is left as written, since the server resolves it.
        if (!banco.isEmpty() && !QDir::isAbsolutePath(banco))
            banco = pasta + u'/' + banco;
    } else if (const qsizetype barra = servidor.indexOf(u'/'); barra >= 0) {
        // A port written after the server name replaces the Porta key: srv/3051 gives server srv
        // and port 3051.
        porta = servidor.mid(barra + 1).trimmed();
        servidor = servidor.left(barra).trimmed();
    }

    // The folder must exist before the log is opened, as opening a file does not create folders.
    QDir(pasta).mkpath(QStringLiteral("Backup"));
    QFile log(pasta + QStringLiteral("/Backup/backup.log"));
    log.open(QIODevice::Append);
    if (banco.trimmed().isEmpty()) {
        registrar(log, QStringLiteral("FALHOU: Banco não configurado em ") + ini);
        return false;
    }
    // The name carries the time to the second, so a later run does not write over earlier copies.
    const QString destino = pasta + QStringLiteral("/Backup/") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QDir().mkpath(destino);

    // The login goes to gbak through its environment, never on its command line.
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    const QString usuario = ler("UserName").trimmed();
    ambiente.insert(QStringLiteral("ISC_USER"), usuario.isEmpty() ? QStringLiteral("SYSDBA") : usuario);
    ambiente.insert(QStringLiteral("ISC_PASSWORD"), ler("Password"));

    int falhas = 0;
    // The empty suffix stands for the main database, copied first; the others get their path from
    // it. One failure does not stop the loop.
    for (const QString &sufixo : QStringList{QString()} + CriacaoBanco::SufixosIrmaos()) {
        const QString arquivo = sufixo.isEmpty() ? banco : CriacaoBanco::CaminhoIrmao(banco, sufixo);
        QString origem = arquivo;
        if (servidor.isEmpty()) {
            if (!QFileInfo(arquivo).isFile()) {
                // A sibling may not exist yet; the main database must.
                if (sufixo.isEmpty()) {
                    registrar(log, QStringLiteral("FALHOU: ") + arquivo + QStringLiteral(" não encontrado"));
                    ++falhas;
                }
                continue;
            }
        } else {
            // gbak takes the form server/port:path, so srv without a port gives srv/3050:path,
            // with Firebird's standard port.
            origem = servidor + u'/' + (porta.isEmpty() ? QStringLiteral("3050") : porta) + u':' + arquivo;
        }
        // Only the last extension is cut: base.v2.fdb gives base.v2.fbk.
        const QString saida = destino + u'/' + QFileInfo(arquivo).completeBaseName() + QStringLiteral(".fbk");
        QProcess processo;
        processo.setProcessEnvironment(ambiente);
        processo.setProcessChannelMode(QProcess::MergedChannels);
        processo.start(gbak(), {QStringLiteral("-b"), origem, saida});
        // Waits without a time limit, since a large database can take long. A gbak that did not
        // start also ends up here as false.
        const bool copiado = processo.waitForFinished(-1) && processo.exitStatus() == QProcess::NormalExit && processo.exitCode() == 0;
        log.write(processo.readAll());
        registrar(log, (copiado ? QStringLiteral("copiado: ") : QStringLiteral("FALHOU: ")) + origem
                           + (copiado ? QStringLiteral(" -> ") + saida : QString()));
        if (!copiado)
            ++falhas;
    }
    return falhas == 0;
}

} // namespace CopiaSeguranca

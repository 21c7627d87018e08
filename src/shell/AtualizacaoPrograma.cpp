/*
 * Decides at start-up whether an update program runs in place of this one. VerificarTemporizador
 * looks for a pending update in the executable's folder and turns the answer of
 * ExecutarTemporizador round: control handed over means start-up stops. The state file links the
 * two programs, and the time in it limits how long the hand-over is repeated.
 */
#include "shell/AtualizacaoPrograma.h"

#include "common/library/ArquivosIni.h"
#include "common/library/Instalacao.h"
#include "platform/core/Relogio.h"
#include "platform/ui/Dialogos.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTime>

namespace {

const QString ProgramaAtualizacao = QStringLiteral("Orvo_Temporizador.exe");
const QString EstadoAtualizacao = QStringLiteral("Orvo_Temporizador.ini");

struct ProdutoExecutavel
{
    const char *codigo;
    const char *executavelNovo;
};

constexpr ProdutoExecutavel produtos[] = {
    {"VELQ", "Velquora (1).exe"},
    {"VELQUORA", "Velquora (1).exe"},
};

QString caminho(const QString &nome)
{
    return Instalacao::PastaExecutavel() + u'/' + nome;
}

QString executavelNovo(const QString &codigoProduto)
{
    // Trimmed and put in capitals, " velq " matches the first entry.
    const QString codigo = codigoProduto.trimmed().toUpper();
    for (const ProdutoExecutavel &p : produtos) {
        if (codigo == QLatin1String(p.codigo))
            return QString::fromUtf8(p.executavelNovo);
    }
    return {};
}

void apagarEstado()
{
    QFile::remove(caminho(EstadoAtualizacao));
}

// The update program writes the time in the workstation's own format; an
// empty or unreadable text gives an invalid time.
QTime lerHora(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return {};
    const QLocale sistema = QLocale::system();
    // The system's long format is tried first, then its short one, then the fixed patterns below;
    // the first that gives a valid time wins.
    for (const QString &formato : {sistema.timeFormat(QLocale::LongFormat), sistema.timeFormat(QLocale::ShortFormat)}) {
        const QTime hora = sistema.toTime(t, formato);
        if (hora.isValid())
            return hora;
    }
    for (const char *formato : {"HH:mm:ss", "H:mm:ss", "HH:mm", "H:mm"}) {
        const QTime hora = QTime::fromString(t, QLatin1String(formato));
        if (hora.isValid())
            return hora;
    }
    return {};
}

} // namespace

bool Orvo_Temporizador::IniciarDestacado(const QString &programa, const QStringList &argumentos)
{
    return QProcess::startDetached(programa, argumentos, Instalacao::PastaExecutavel());
}

Orvo_Temporizador::Orvo_Temporizador(IniciarPrograma iniciar)
    : m_iniciar(std::move(iniciar))
{
}

bool Orvo_Temporizador::VerificarTemporizador(const QString &codigoProduto)
{
    const QString novo = executavelNovo(codigoProduto);
    // An empty name must be ruled out first: the path would then be the folder itself, which
    // exists.
    const bool pendente = (!novo.isEmpty() && QFile::exists(caminho(novo))) || QFile::exists(caminho(EstadoAtualizacao));
    if (pendente)
        return !ExecutarTemporizador();
    apagarEstado();
    return true;
}

bool Orvo_Temporizador::ExecutarTemporizador()
{
    const QString programa = caminho(ProgramaAtualizacao);
    if (!QFile::exists(programa)) {
        Dialogos::ShowMessage(QStringLiteral("[MODULO TEMPORIZADOR - ERRO]\r\n\r\n"
                                             "O Orvo Temporizador não está instalado na pasta do sistema.\r\n\r\n"
                                             "CAMINHO ESPERADO: ")
                              + programa);
        // Removing the state file keeps it from raising the same message at the next start.
        apagarEstado();
        return false;
    }
    QString restante;
    LerGravarIniArquivo(caminho(EstadoAtualizacao), QStringLiteral("LE"), QStringLiteral("WAITING"),
                        QStringLiteral("restant_time"), QString(), restante);
    const QTime ate = lerHora(restante);
    // With 14:30 recorded, a start at 14:29 goes on to launch the update program, while one at
    // 14:30 deletes the state file and lets this program open. A missing or unreadable time counts
    // as expired.
    if (!ate.isValid() || Relogio::Agora().time() >= ate) {
        apagarEstado();
        return false;
    }
    // Started by its full path in our own folder, never looked up elsewhere.
    return m_iniciar(programa, {QStringLiteral("VELQ"), QCoreApplication::applicationFilePath()});
}

/*
 * Runs LibreOffice as a child process to turn one document into another format. Both public
 * converters only choose the format and the wording for error messages, then hand over to
 * Converter, which checks the program and source, runs the conversion in temporary folders and
 * renames the result into place. The call blocks until the process ends or the time limit stops
 * it, and each failure it detects becomes an ErroDocumento.
 */
#include "documents/docx/ConversaoLibreOffice.h"

#include "documents/docx/DocumentoDocx.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <filesystem>
#include <system_error>

namespace docx {

QString ProgramaLibreOffice()
{
    // Tried in this order on the executable search path; the first name found wins.
    for (const QString &nome : {QStringLiteral("soffice"), QStringLiteral("libreoffice")})
        if (const QString programa = QStandardPaths::findExecutable(nome); !programa.isEmpty())
            return programa;
    return {};
}

namespace conversao_libreoffice {

QString Converter(const QString &arquivo, const QString &pasta, const QString &formato, const QString &descricao)
{
    const QFileInfo origem(arquivo);
    const QString nome = origem.fileName();
    const QString programa = ProgramaLibreOffice();
    if (programa.isEmpty())
        throw ErroDocumento(QStringLiteral("Não é possível converter \"%1\" para %2: o LibreOffice não está instalado neste "
                                           "computador.")
                                .arg(nome, descricao));
    if (!origem.isFile())
        throw ErroDocumento(QStringLiteral("O arquivo \"%1\" não foi encontrado.").arg(nome));
    const QString destinoPasta = pasta.isEmpty() ? origem.absolutePath() : pasta;
    // The return value is not needed: if the folder could not be made, creating `saida` inside it
    // fails and the check below reports it.
    QDir().mkpath(destinoPasta);
    // The result appears in a folder of its own beside the target and moves
    // over the target only when LibreOffice finished it.
    QTemporaryDir saida(QDir(destinoPasta).filePath(QStringLiteral(".conversao-XXXXXX")));
    // Declared before the process, so both temporary folders are removed only after the QProcess
    // is destroyed, on a throw as well.
    QTemporaryDir perfil;
    if (!saida.isValid() || !perfil.isValid())
        throw ErroDocumento(QStringLiteral("Não foi possível converter \"%1\" para %2: a pasta \"%3\" não pode ser gravada.")
                                .arg(nome, descricao, destinoPasta));
    QProcess processo;
    processo.setProgram(programa);
    // The private profile keeps this run apart from a LibreOffice the user already has open, which
    // would otherwise hold the profile. It is passed as a file URL, not a plain path.
    processo.setArguments({QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(perfil.path()).toString(),
                           QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--nolockcheck"),
                           QStringLiteral("--convert-to"), formato, QStringLiteral("--outdir"), saida.path(),
                           origem.absoluteFilePath()});
    // Error output joins standard output, so the readAll below can quote both in the message.
    processo.setProcessChannelMode(QProcess::MergedChannels);
    processo.start();
    if (!processo.waitForStarted())
        throw ErroDocumento(QStringLiteral("Não foi possível converter \"%1\" para %2: o LibreOffice não pôde ser iniciado.")
                                .arg(nome, descricao));
    // Qt takes milliseconds: 120 * 1000 = 120000.
    if (!processo.waitForFinished(LimiteConversaoSegundos * 1000)) {
        processo.kill();
        // Waits for the killed process to end before its folders are removed.
        processo.waitForFinished();
        throw ErroDocumento(QStringLiteral("A conversão de \"%1\" para %2 não terminou em %3 segundos e foi interrompida.")
                                .arg(nome, descricao)
                                .arg(LimiteConversaoSegundos));
    }
    const QString resultado = QDir(saida.path()).filePath(origem.completeBaseName() + u'.' + formato);
    // A normal exit alone is not enough: the expected file must exist too.
    if (processo.exitStatus() != QProcess::NormalExit || !QFileInfo(resultado).isFile())
        throw ErroDocumento(QStringLiteral("O LibreOffice não conseguiu converter \"%1\" para %2: %3")
                                .arg(nome, descricao, QString::fromLocal8Bit(processo.readAll()).trimmed()));
    // Only the last suffix is replaced: "ata.v2.doc" converted to "docx" gives "ata.v2.docx".
    const QString destino = QDir(destinoPasta).filePath(origem.completeBaseName() + u'.' + formato);
    std::error_code erro;
    // `saida` lies inside the target folder, so this is normally a rename within one file system,
    // not a copy.
    std::filesystem::rename(QFile::encodeName(resultado).toStdString(), QFile::encodeName(destino).toStdString(), erro);
    if (erro)
        throw ErroDocumento(QStringLiteral("Não foi possível gravar \"%1\": %2")
                                .arg(QFileInfo(destino).fileName(), QString::fromLocal8Bit(erro.message().c_str())));
    return destino;
}

} // namespace conversao_libreoffice

QString ConverterParaPdf(const QString &arquivo, const QString &pasta)
{
    return conversao_libreoffice::Converter(arquivo, pasta, QStringLiteral("pdf"), QStringLiteral("PDF"));
}

QString ConverterParaDocx(const QString &arquivo, const QString &pasta)
{
    return conversao_libreoffice::Converter(arquivo, pasta, QStringLiteral("docx"), QStringLiteral("o formato .docx"));
}

} // namespace docx

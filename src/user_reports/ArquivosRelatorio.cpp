/*
 * Turns catalogue names into template paths, decides which names are acceptable, and reads and
 * writes the templates. Loading reports a file or format failure as a message in its result, while
 * saving throws, with the model checks done before the target file is touched.
 */
#include "user_reports/ArquivosRelatorio.h"

#include "common/library/ArquivosIni.h"
#include "common/library/FuncoesTexto.h"
#include "user_reports/ConsultasRelatorio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace relusr {

QString PastaRelatorios()
{
    QString pasta;
    PastaSistema(QStringLiteral("Relatorios"), pasta);
    // Unified first, so the test for a trailing separator needs only "/" and CaminhoRelatorio can
    // append the name directly.
    pasta.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!pasta.endsWith(QLatin1Char('/')))
        pasta += QLatin1Char('/');
    return pasta;
}

QString CaminhoRelatorio(const QString &nomeArquivo)
{
    return PastaRelatorios() + nomeArquivo + QStringLiteral(".vrel");
}

bool NomeArquivoValido(const QString &nomeArquivo)
{
    const QString nome = nomeArquivo.trimmed();
    // Outer blanks are refused, not trimmed away, because the caller goes on using the name as
    // given. "novo" is refused in any letter case, but "Novo 2" gets past this test.
    if (nome.isEmpty() || nome != nomeArquivo || nome.compare(QLatin1String("Novo"), Qt::CaseInsensitive) == 0)
        return false;
    if (nome.contains(QLatin1String("..")) || nome.startsWith(QLatin1Char('.')))
        return false;
    // AjustaNomeArquivo blanks separators, drive colons and the characters
    // Windows refuses: a name it changes is no plain file name.
    return AjustaNomeArquivo(nome) == nome
           && std::none_of(nome.cbegin(), nome.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

Carregado CarregarRelatorio(const QString &caminho)
{
    Carregado c;
    const QString arquivo = QFileInfo(caminho).fileName();
    // A line of 0 means that none is known and leaves the suffix out.
    auto falha = [&](const QString &motivo, int linha) {
        c.erro = QStringLiteral("Não foi possível abrir o relatório \"%1\": %2").arg(arquivo, motivo);
        if (linha > 0)
            c.erro += QStringLiteral(" (linha %1)").arg(linha);
        c.erro += QLatin1Char('.');
    };
    QFile f(caminho);
    if (!f.exists()) {
        falha(QStringLiteral("o arquivo não existe"), 0);
        return c;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        falha(f.errorString(), 0);
        return c;
    }
    // ErroModelo becomes a message, and modelo then stays empty because the assignment is never
    // reached.
    try {
        c.modelo = LerModelo(f.readAll());
    } catch (const ErroModelo &e) {
        falha(e.motivo(), e.linha());
    }
    return c;
}

void GravarRelatorio(const QString &caminho, Modelo &modelo, const VerificadorConsulta &verificar)
{
    ValidarModelo(modelo);
    for (const ConsultaModelo &consulta : std::as_const(modelo.consultas)) {
        // Without a verificar the check is skipped; otherwise a non-empty answer is the reason for
        // refusal.
        if (const QString recusa = verificar ? verificar(consulta) : QString(); !recusa.isEmpty())
            throw ErroModelo(recusa, consulta.linha);
    }
    const QByteArray texto = EscreverModelo(modelo);
    // What is written must open again: refused here with the reason and
    // line the reader would give.
    LerModelo(texto);
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QSaveFile f(caminho);
    // Short-circuiting keeps commit() from running after a failed or partial write, and an
    // uncommitted QSaveFile leaves the old file as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(texto) != texto.size() || !f.commit())
        throw std::runtime_error(QStringLiteral("Não foi possível gravar o relatório \"%1\": %2")
                                     .arg(QFileInfo(caminho).fileName(), f.errorString())
                                     .toStdString());
}

} // namespace relusr

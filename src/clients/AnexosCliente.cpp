/*
 * Reads a client's attachment list from an INI file obtained through the file store and works out
 * the next free sequence number.
 */
#include "clients/AnexosCliente.h"

#include "platform/filestore/ArmazemArquivos.h"
#include "platform/filestore/ConexoesArmazem.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFileInfo>

namespace AnexosCliente {

std::optional<QList<Anexo>> Listar(const QString &banco, int cliente, const QString &caminhoIni)
{
    QDir().mkpath(QFileInfo(caminhoIni).absolutePath());
    const QString caminho = arquivos_NomesINI(banco, cliente, Tipo, caminhoIni).trimmed();
    // Tested before the path, because an empty path without an error means a client with no
    // attachments, not a failure.
    if (!armazem::UltimoErro().isEmpty())
        return std::nullopt;
    QList<Anexo> anexos;
    if (caminho.isEmpty())
        return anexos;
    if (!QFileInfo::exists(caminho)) {
        armazem::DefinirErro(QStringLiteral("O arquivo %1 não foi encontrado.").arg(caminho));
        return std::nullopt;
    }
    const IniFile ini(caminho);
    // Sections run 0, 1, 2 and so on; the first one lacking a number or a name ends the list.
    for (int secao = 0;; ++secao) {
        const QString numero = ini.readString(QString::number(secao), QStringLiteral("SEQUENCIAL"), {}).trimmed();
        const QString nome = ini.readString(QString::number(secao), QStringLiteral("NOME"), {}).trimmed();
        if (numero.isEmpty() || nome.isEmpty())
            break;
        anexos.append({numero.toInt(), nome});
    }
    return anexos;
}

int NumeroNovo(const QList<Anexo> &anexos)
{
    int maior = 0;
    for (const Anexo &a : anexos)
        maior = std::max(maior, a.sequencial);
    // Numbers 1, 2 and 5 give 6, so gaps are not reused; an empty list gives 1.
    return maior + 1;
}

} // namespace AnexosCliente

/*
 * Checks a fixed list of run-time components through two replaceable probes and turns the failures
 * into one message for the user.
 */
#include "shell/VerificacaoDlls.h"

#include <QLibrary>
#include <QSqlDatabase>

namespace {

enum class Tipo { Driver, Biblioteca };

// `versao` counts for a Biblioteca alone; the Driver branch doesn't pass it on.
struct Componente
{
    Tipo tipo;
    const char *nome;
    int versao;
    const char *descricao;
};

constexpr Componente componentes[] = {
    {Tipo::Driver, "QIBASE", 0, "driver QIBASE do Qt SQL (pacote libqt6sql6-ibase)"},
    {Tipo::Biblioteca, "fbclient", 2, "biblioteca cliente do Firebird libfbclient.so.2 (pacote libfbclient2)"},
};

} // namespace

dll_Sistema::Ambiente dll_Sistema::AmbienteReal()
{
    return {
        [](const QString &driver) { return QSqlDatabase::isDriverAvailable(driver); },
        [](const QString &biblioteca, int versao) {
            // With version 2 the library is sought as libfbclient.so.2 on Linux. Really loading it
            // also catches a file whose own dependencies are absent. QLibrary's destructor doesn't
            // unload, so a library found here stays in the process.
            QLibrary lib(biblioteca, versao);
            return lib.load();
        },
    };
}

dll_Sistema::dll_Sistema(Ambiente ambiente)
    : m_ambiente(std::move(ambiente))
{
}

QStringList dll_Sistema::ComponentesFaltantes() const
{
    QStringList faltantes;
    // The array's order is the order of the result, and one failure doesn't stop the remaining
    // checks.
    for (const Componente &c : componentes) {
        const QString nome = QString::fromLatin1(c.nome);
        const bool presente = c.tipo == Tipo::Driver ? m_ambiente.driverDisponivel(nome)
                                                     : m_ambiente.bibliotecaCarrega(nome, c.versao);
        if (!presente)
            faltantes.append(QString::fromUtf8(c.descricao));
    }
    return faltantes;
}

QString dll_Sistema::MensagemFaltantes(const QStringList &faltantes)
{
    if (faltantes.isEmpty())
        return {};
    QString texto = QStringLiteral("Componentes necessários ao sistema não foram encontrados:\r\n");
    for (const QString &f : faltantes)
        texto += QStringLiteral("\r\n- ") + f;
    texto += QStringLiteral("\r\n\r\nInstale-os pelo gerenciador de pacotes do sistema operacional.");
    return texto;
}

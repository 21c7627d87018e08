/*
 * Runs the component check against fake lookups, so each combination of present and missing pieces
 * can be tried without touching the machine. The message is then tested on plain lists, and last a
 * default-constructed checker, given no fakes, must find nothing missing where the tests run.
 */
#include "ImpressaoQt.h"
#include "shell/VerificacaoDlls.h"

#include <gtest/gtest.h>

TEST(VerificacaoDlls, ReportsExactlyTheMissingPiecesInCheckOrder)
{
    struct Caso
    {
        bool driver, cliente;
        QStringList faltantes;
    };
    const QString driver = QStringLiteral("driver QIBASE do Qt SQL (pacote libqt6sql6-ibase)");
    const QString cliente = QStringLiteral("biblioteca cliente do Firebird libfbclient.so.2 (pacote libfbclient2)");
    const Caso casos[] = {
        {true, true, {}},
        {false, true, {driver}},
        {true, false, {cliente}},
        {false, false, {driver, cliente}},
    };
    for (const Caso &c : casos) {
        QStringList procurados;
        dll_Sistema verificacao({
            [&](const QString &nome) {
                // The fakes log what they are asked for, and the log is fresh for each case.
                procurados << nome;
                return c.driver;
            },
            [&](const QString &nome, int versao) {
                procurados << nome + u'.' + QString::number(versao);
                return c.cliente;
            },
        });
        EXPECT_EQ(verificacao.ComponentesFaltantes(), c.faltantes);
        // Both lookups are expected even when the first fails; name and version 2 are logged as
        // "fbclient.2".
        EXPECT_EQ(procurados, (QStringList{QStringLiteral("QIBASE"), QStringLiteral("fbclient.2")}));
    }
}

TEST(VerificacaoDlls, TheMessageListsEachMissingPiece)
{
    // Nothing missing must give an empty text, without heading or advice.
    EXPECT_EQ(dll_Sistema::MensagemFaltantes({}), QString());
    EXPECT_EQ(dll_Sistema::MensagemFaltantes({QStringLiteral("a"), QStringLiteral("b")}),
              QStringLiteral("Componentes necessários ao sistema não foram encontrados:\r\n\r\n- a\r\n- b\r\n\r\n"
                             "Instale-os pelo gerenciador de pacotes do sistema operacional."));
}

TEST(VerificacaoDlls, ThisMachineHasWhatTheProgramNeeds)
{
    EXPECT_EQ(dll_Sistema().ComponentesFaltantes(), QStringList());
}

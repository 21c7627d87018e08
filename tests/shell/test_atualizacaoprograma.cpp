/*
 * Checks when program start-up gives way to a separately installed update program. Each table row
 * becomes a temporary folder standing in for the executable's folder, holding just the files the
 * row asks for. VerificarTemporizador then runs with a launcher that records its call instead of
 * starting a process. The row gives the expected return value, launch, warning dialog and files
 * left on disk. Clock, folder and queued dialog answer have to be in place before that call.
 */
#include "ArquivoTeste.h"
#include "GravadorDialogos.h"
#include "ImpressaoQt.h"
#include "RelogioTeste.h"
#include "common/library/Instalacao.h"
#include "shell/AtualizacaoPrograma.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace atualizacaoprograma_teste {

struct Caso
{
    const char *nome;
    const char *codigo;
    bool executavelNovo;      // "Velquora (1).exe" waiting
    bool programaAtualizacao; // "Orvo_Temporizador.exe" installed
    const char *estado;       // content of Orvo_Temporizador.ini; null: no file
    bool iniciouComSucesso;   // what starting the update program answers
    bool segue;               // start-up goes on
    bool iniciou;             // the update program was started
    bool estadoFica;          // Orvo_Temporizador.ini still there afterwards
    bool avisaAusencia;       // the missing update program is reported
};

// Now is 10:30:00 in every case.
const Caso casos[] = {
    {"nothing pending", "VELQ", false, false, nullptr, true, true, false, false, false},
    {"state file of a finished update", "VELQ", false, false, "", true, true, false, false, true},
    {"waiting executable, time ahead", "VELQ", true, true, "[WAITING]\nrestant_time=11:00:00\n", true, false, true, true, false},
    {"time ahead in the short form", "VELQ", true, true, "[WAITING]\nrestant_time=10:31\n", true, false, true, true, false},
    {"state file alone, time ahead", "VELQ", false, true, "[WAITING]\nrestant_time=23:59:59\n", true, false, true, true, false},
    {"waiting executable, no state file", "VELQ", true, true, nullptr, true, true, false, false, false},
    {"empty time", "VELQ", true, true, "[WAITING]\nrestant_time=\n", true, true, false, false, false},
    {"unreadable time", "VELQ", true, true, "[WAITING]\nrestant_time=depois\n", true, true, false, false, false},
    {"time already passed", "VELQ", true, true, "[WAITING]\nrestant_time=09:00:00\n", true, true, false, false, false},
    {"time reached exactly", "VELQ", true, true, "[WAITING]\nrestant_time=10:30:00\n", true, true, false, false, false},
    {"update program missing", "VELQ", true, false, "[WAITING]\nrestant_time=11:00:00\n", true, true, false, false, true},
    {"update program fails to start", "VELQ", true, true, "[WAITING]\nrestant_time=11:00:00\n", false, true, true, true, false},
    {"long product code in lower case", " velquora ", true, true, nullptr, true, true, false, false, false},
    {"unknown product: only the state file counts", "OUTRO", true, true, nullptr, true, true, false, false, false},
};

} // namespace atualizacaoprograma_teste
using namespace atualizacaoprograma_teste;

TEST(AtualizacaoPrograma, DecidesTheHandOverToTheUpdateProgram)
{
    // One stopped clock serves the whole table, so 10:31 counts as ahead, while 10:30:00 itself
    // counts as reached and starts nothing.
    RelogioTeste relogio(QDateTime(QDate(2024, 5, 10), QTime(10, 30)));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // A new folder per row keeps files written for one case out of the next.
        QTemporaryDir pasta;
        Instalacao::DefinirPastaExecutavel(pasta.path());
        const QDir dir(pasta.path());
        if (c.executavelNovo)
            GravarArquivo(dir.filePath(QStringLiteral("Velquora (1).exe")), "novo");
        if (c.programaAtualizacao)
            GravarArquivo(dir.filePath(QStringLiteral("Orvo_Temporizador.exe")), "atualizador");
        // This tests the pointer, not the text: the "finished update" row has an empty string and
        // so gets an empty file, while nullptr leaves the folder without one.
        if (c.estado)
            GravarArquivo(dir.filePath(QStringLiteral("Orvo_Temporizador.ini")), c.estado);

        QList<QStringList> chamadas;
        // The recorder answers with the row's own result, so a failed start still leaves one
        // recorded call. That row expects the call and start-up going on as well.
        Orvo_Temporizador temporizador([&](const QString &programa, const QStringList &argumentos) {
            chamadas.append(QStringList{programa} + argumentos);
            return c.iniciouComSucesso;
        });
        GravadorDialogos dialogos;
        if (c.avisaAusencia)
            dialogos.responder(Dialogos::Ok);

        // The answer for the warning is queued above because the dialog is raised inside this
        // call.
        EXPECT_EQ(temporizador.VerificarTemporizador(QString::fromLatin1(c.codigo)), c.segue);
        if (c.iniciou) {
            // An ASSERT, since first() below needs a non-empty list.
            ASSERT_EQ(chamadas.size(), 1);
            EXPECT_EQ(chamadas.first(), (QStringList{dir.filePath(QStringLiteral("Orvo_Temporizador.exe")), QStringLiteral("VELQ"),
                                                     QCoreApplication::applicationFilePath()}));
        } else {
            EXPECT_TRUE(chamadas.isEmpty());
        }
        // In the table the state file survives just where the update program was started. An
        // empty, unreadable or past time, or an absent update program, makes it go.
        EXPECT_EQ(QFile::exists(dir.filePath(QStringLiteral("Orvo_Temporizador.ini"))), c.estadoFica);
        if (c.avisaAusencia) {
            EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("[MODULO TEMPORIZADOR - ERRO]\r\n\r\n"
                                                              "O Orvo Temporizador não está instalado na pasta do sistema.\r\n\r\n"
                                                              "CAMINHO ESPERADO: ")
                                                   + dir.filePath(QStringLiteral("Orvo_Temporizador.exe")));
        }
        // Comparing with the flag checks both directions: the file is neither removed nor created.
        EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Velquora (1).exe"))) == c.executavelNovo)
            << "the waiting executable is the update program's business";
    }
    // The last temporary folder is already deleted here, so its path must not stay in force for
    // later tests.
    Instalacao::DefinirPastaExecutavel(QString());
}

#include "GravadorDialogos.h"

#include "shell/AplicacaoVelquora.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <ibase.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Each test program its own temporary folder: the program's working
    // folders live below it, and shards running side by side clean theirs.
    QTemporaryDir temporaria(QDir::tempPath() + QStringLiteral("/velq-teste-XXXXXX"));
    if (temporaria.isValid())
        qputenv("TMPDIR", QFile::encodeName(temporaria.path()));
    // Screens are checked on the smallest screen the program is used on,
    // 1366×768: the offscreen platform's own screen is only 800×800.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && temporaria.isValid()) {
        QFile tela(temporaria.filePath(QStringLiteral("tela.json")));
        if (tela.open(QIODevice::WriteOnly)) {
            tela.write(R"({"screens": [{"name": "Tela", "x": 0, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
            tela.close();
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(tela.fileName()));
        }
    }
    AplicacaoVelquora app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    InstalarDialogosProibidos();
    const int resultado = RUN_ALL_TESTS();
    // As the program does: the embedded engine shuts down before the exit handlers run.
    fb_shutdown(0, fb_shutrsn_app_stopped);
    return resultado;
}

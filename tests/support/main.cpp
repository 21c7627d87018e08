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
    AplicacaoVelquora app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    InstalarDialogosProibidos();
    const int resultado = RUN_ALL_TESTS();
    // As the program does: the embedded engine shuts down before the exit handlers run.
    fb_shutdown(0, fb_shutrsn_app_stopped);
    return resultado;
}

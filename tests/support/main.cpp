#include "GravadorDialogos.h"

#include "shell/AplicacaoVelquora.h"

#include <gtest/gtest.h>
#include <ibase.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    AplicacaoVelquora app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    InstalarDialogosProibidos();
    const int resultado = RUN_ALL_TESTS();
    // As the program does: the embedded engine shuts down before the exit handlers run.
    fb_shutdown(0, fb_shutrsn_app_stopped);
    return resultado;
}

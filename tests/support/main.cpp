#include "GravadorDialogos.h"

#include "shell/AplicacaoVelquora.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    AplicacaoVelquora app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    InstalarDialogosProibidos();
    return RUN_ALL_TESTS();
}

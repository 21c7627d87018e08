#include "InstalacaoTeste.h"
#include "common/library/ArquivosIni.h"
#include "common/library/EsperaTrava.h"
#include "platform/data/ErroBanco.h"

#include <gtest/gtest.h>

// The workstation's limit: EsperaTrava, else the settlement's older key,
// else 5 s; a text that is no number above 0 counts as not set.
TEST(EsperaTrava, OLimiteVemDoIniDaEstacao)
{
    InstalacaoTeste inst{InstalacaoTeste::Opcoes{false, false}};
    const struct
    {
        const char *esperaTrava;
        const char *esperaTravaQuitacao;
        int segundos;
    } casos[] = {
        {"", "", 5}, {"2", "", 2}, {"", "7", 7}, {"3", "7", 3}, {"0", "7", 5}, {"dois", "", 5}, {"-4", "", 5},
    };
    for (const auto &c : casos) {
        QString naoUsado;
        LerGravarIniSistema(QStringLiteral("GRAVA"), QStringLiteral("CONFIG"), QStringLiteral("EsperaTrava"),
                            QString::fromLatin1(c.esperaTrava), naoUsado);
        LerGravarIniSistema(QStringLiteral("GRAVA"), QStringLiteral("CONFIG"), QStringLiteral("EsperaTravaQuitacao"),
                            QString::fromLatin1(c.esperaTravaQuitacao), naoUsado);
        EXPECT_EQ(EsperaTrava(), std::chrono::seconds(c.segundos)) << c.esperaTrava << "/" << c.esperaTravaQuitacao;
    }
}

// A wait given up becomes the message that names what is held; any other
// refusal goes on as it was.
TEST(EsperaTrava, RecusaDaGravacaoDizQuemSeguraOQue)
{
    const ErroBanco espera(QStringLiteral("lock time-out on wait transaction\ndeadlock"), -901, QStringLiteral("update T set V = 1"));
    try {
        RecusarGravacao(espera, QStringLiteral("Teste"), QStringLiteral("Locação \"0001\""), QStringLiteral("esta locação"));
    } catch (const EsperaEsgotada &e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("Locação \"0001\": outra estação de trabalho está alterando esta locação agora. "
                                               "Tente novamente em alguns instantes."));
        EXPECT_EQ(QString::fromUtf8(e.what()), e.mensagem());
    }
    const ErroBanco outra(QStringLiteral("violation of FOREIGN KEY constraint"), -530, QStringLiteral("delete from T"));
    EXPECT_THROW(RecusarGravacao(outra, QStringLiteral("Teste"), QStringLiteral("x"), QStringLiteral("y")), ErroBanco);
    EXPECT_FALSE(ErroBanco(QStringLiteral("deadlock\nupdate conflicts with concurrent update"), -913, QString()).esperaEsgotada());
}

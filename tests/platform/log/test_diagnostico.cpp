#include "platform/data/ErroBanco.h"
#include "platform/log/Diagnostico.h"

#include "ArquivoTeste.h"
#include "RelogioTeste.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace diagnostico_teste {

class Diagnostico_ : public ::testing::Test
{
protected:
    void TearDown() override { Diagnostico::Desinstalar(); }

    QString pasta() const { return m_dir.filePath(QStringLiteral("Log")); }
    QString doDia(const QDate &dia) const { return QString::fromUtf8(LerArquivo(Diagnostico::ArquivoDoDia(dia))); }

    QTemporaryDir m_dir;
};

TEST_F(Diagnostico_, RequisicaoRecusadaDoProvedorNaoDeixaTokenNemSenhaNoArquivo)
{
    RelogioTeste relogio(QDate(2026, 3, 10));
    Diagnostico::Instalar(pasta());
    const QString requisicao = QStringLiteral(
        "POST https://api.provedor.test/oauth/token\n"
        "Authorization: Bearer eyJhbGciOiJSUzI1NiJ9.c2VncmVkbw.assinatura\n"
        "Content-Type: application/x-www-form-urlencoded\n\n"
        "grant_type=client_credentials&client_id=velq&client_secret=Cl13nt-S3cr3t\n"
        "{\"usuario\":\"imob\",\"senha\":\"Minh@Senha#1\",\"certificado\":{\"senha\":\"pfx-2026\"}}");
    qCWarning(velqProvedor).noquote() << "requisição recusada (401):" << requisicao;

    const QString arquivo = doDia(QDate(2026, 3, 10));
    EXPECT_TRUE(arquivo.contains(QStringLiteral("[velq.provedor]"))) << arquivo.toStdString();
    EXPECT_TRUE(arquivo.contains(QStringLiteral("requisição recusada (401)")));
    EXPECT_TRUE(arquivo.contains(QStringLiteral("client_id=velq")));
    for (const char *segredo : {"eyJhbGciOiJSUzI1NiJ9", "Cl13nt-S3cr3t", "Minh@Senha#1", "pfx-2026"})
        EXPECT_FALSE(arquivo.contains(QLatin1String(segredo))) << segredo;
}

TEST_F(Diagnostico_, UmArquivoPorDiaEApenasOsUltimos30Dias)
{
    QDir().mkpath(pasta());
    const QDate hoje(2026, 3, 31);
    RelogioTeste relogio(hoje);
    for (int dias : {1, 29, 30, 45})
        GravarArquivo(pasta() + hoje.addDays(-dias).toString(QStringLiteral("/'Velquora-'yyyy-MM-dd'.log'")), "antigo\n");
    GravarArquivo(pasta() + QStringLiteral("/outro.txt"), "não é do registro\n");

    Diagnostico::Instalar(pasta());
    qCInfo(velqBanco) << "primeiro dia";
    relogio.definir(QDateTime(hoje.addDays(1), QTime(0, 0, 1)));
    qCInfo(velqEsquema) << "dia seguinte";

    EXPECT_TRUE(doDia(hoje).contains(QStringLiteral("primeiro dia")));
    EXPECT_FALSE(doDia(hoje).contains(QStringLiteral("dia seguinte")));
    EXPECT_TRUE(doDia(hoje.addDays(1)).contains(QStringLiteral("[velq.esquema] dia seguinte")));
    // On the next day the window of 30 days starts at hoje - 28.
    EXPECT_TRUE(QFile::exists(Diagnostico::ArquivoDoDia(hoje.addDays(-1))));
    EXPECT_FALSE(QFile::exists(Diagnostico::ArquivoDoDia(hoje.addDays(-29))));
    EXPECT_FALSE(QFile::exists(Diagnostico::ArquivoDoDia(hoje.addDays(-30))));
    EXPECT_FALSE(QFile::exists(Diagnostico::ArquivoDoDia(hoje.addDays(-45))));
    EXPECT_TRUE(QFile::exists(pasta() + QStringLiteral("/outro.txt")));
}

TEST_F(Diagnostico_, QuedaDoProgramaPerdeNoMaximoAUltimaLinha)
{
    // Forked, so the child writes into this test's folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_DEATH(
        {
            Diagnostico::Instalar(pasta());
            for (int i = 1; i <= 3; ++i)
                qCWarning(velqArquivos) << "linha" << i;
            std::abort();
        },
        "");
    Diagnostico::Instalar(pasta());
    const QString arquivo = doDia(QDate::currentDate());
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(arquivo.contains(QStringLiteral("linha %1").arg(i))) << arquivo.toStdString();
}

TEST_F(Diagnostico_, PastaQueNaoPodeSerGravadaNaoParaOProgramaEAvisaUmaVez)
{
    GravarArquivo(m_dir.filePath(QStringLiteral("arquivo")), "não é pasta");
    const QString impossivel = m_dir.filePath(QStringLiteral("arquivo/Log"));
    RelogioTeste relogio(QDate(2026, 3, 10));
    ::testing::internal::CaptureStderr();
    Diagnostico::Instalar(impossivel);
    for (int i = 0; i < 3; ++i)
        qCWarning(velqBanco) << "perdida" << i;
    relogio.definir(QDateTime(QDate(2026, 3, 11), QTime(8, 0)));
    qCWarning(velqBanco) << "outro dia";
    const QString saida = QString::fromStdString(::testing::internal::GetCapturedStderr());
    EXPECT_EQ(saida.count(QStringLiteral("não foi possível gravar o registro de diagnóstico")), 1) << saida.toStdString();
    EXPECT_TRUE(saida.contains(QDir::toNativeSeparators(impossivel))) << saida.toStdString();
}

TEST(RecusaBanco, RegistraCodigoTextoENomeDoComandoSemValores)
{
    const struct
    {
        const char *sql;
        const char *nome;
    } casos[] = {
        {"update RECIBOS set RL_VALOR = :PVALOR where RL_CODIGO = :PCODIGO", "UPDATE RECIBOS"},
        {"  INSERT INTO caixa (CX_CODIGO) values (1234)", "INSERT INTO CAIXA"},
        {"delete from LANCAMENTOS where LA_CODIGO = 7", "DELETE FROM LANCAMENTOS"},
        {"select LO_CODIGO\n  from LOCACOES where LO_CODIGO = 99 with lock", "SELECT LOCACOES"},
        {"execute procedure SET_CONTEXTO('ana')", "EXECUTE PROCEDURE SET_CONTEXTO"},
        {"COMMIT", "COMMIT"},
        {"", ""},
    };
    for (const auto &c : casos)
        EXPECT_EQ(NomeComando(QString::fromLatin1(c.sql)), QString::fromLatin1(c.nome)) << c.sql;

    QTemporaryDir dir;
    RelogioTeste relogio(QDate(2026, 3, 10));
    Diagnostico::Instalar(dir.path());
    RegistrarRecusaBanco(QStringLiteral("Quitação do recibo"),
                         ErroBanco(QStringLiteral("lock time-out on wait transaction"), -901,
                                   QStringLiteral("update LOCACOES set LO_SALDO = 1234.56 where LO_CODIGO = 777")));
    Diagnostico::Desinstalar();
    const QString arquivo = QString::fromUtf8(LerArquivo(QDir(dir.path()).filePath(QStringLiteral("Velquora-2026-03-10.log"))));
    EXPECT_TRUE(arquivo.contains(QStringLiteral("[velq.banco] Quitação do recibo: o banco recusou UPDATE LOCACOES (código -901): "
                                                "lock time-out on wait transaction [espera pelo registro travado esgotada]")))
        << arquivo.toStdString();
    EXPECT_FALSE(arquivo.contains(QStringLiteral("1234.56")));
    EXPECT_FALSE(arquivo.contains(QStringLiteral("777")));
}

} // namespace diagnostico_teste

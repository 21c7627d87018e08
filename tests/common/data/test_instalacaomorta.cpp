// A first installation killed (SIGKILL) at random moments and started again
// ends as a clean one: every script recorded, the sql folder emptied, every
// database opening.
#include "CaminhosTeste.h"
#include "InstalacaoTeste.h"
#include "platform/data/Conexao.h"
#include "platform/data/SqlQuery.h"
#include "platform/firebird/CriacaoBanco.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <random>

namespace instalacaomorta {

const QString Programa = QStringLiteral(VELQ_BINARY_DIR "/bin/velquora-criabanco");

// The scripts of the project in a folder of the installation, and where its
// new main database goes.
struct Instalacao
{
    explicit Instalacao(const QString &nome)
        : banco(inst.caminho(nome + QStringLiteral("/VELQUORA.FDB")))
    {
        inst.copiarScripts();
    }

    // The program's run; -1 when it was killed.
    int executar(std::optional<int> matarEmMs = std::nullopt) const
    {
        // A run killed while it held the engine's shared user-mapping mutex
        // leaves it held for good (the engine's mutex does not survive its
        // owner), and every embedded attachment on the machine that shares
        // the lock folder waits on it. Each run has a lock folder of its own;
        // no other process opens this database while it runs.
        QTemporaryDir travas;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("FIREBIRD_LOCK"), travas.path());
        QProcess p;
        p.setProcessEnvironment(ambiente);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(Programa, {banco, inst.pastaSql()});
        if (!p.waitForStarted())
            return -2;
        if (matarEmMs) {
            if (!p.waitForFinished(*matarEmMs)) {
                p.kill();
                p.waitForFinished();
                return -1;
            }
        } else {
            p.waitForFinished(600000);
        }
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    QStringList versoes() const
    {
        DadosConexao dados;
        dados.banco = banco;
        QStringList r;
        {
            SqlQuery q(Conexao::Abrir(QStringLiteral("instalacao_morta"), dados));
            q.setSql(QStringLiteral("select arquivosql from versoes order by arquivosql"));
            for (q.open(); !q.eof(); q.next())
                r << q.value(0).toString().trimmed();
        }
        Conexao::Fechar(QStringLiteral("instalacao_morta"));
        return r;
    }

    QStringList restos() const
    {
        QStringList r = QDir(inst.pastaSql()).entryList(QDir::Files);
        for (const QString &caminho : QStringList{banco} + [this] {
                 QStringList irmaos;
                 for (const QString &sufixo : CriacaoBanco::SufixosIrmaos())
                     irmaos << CriacaoBanco::CaminhoIrmao(banco, sufixo);
                 return irmaos;
             }()) {
            if (!QFileInfo::exists(caminho))
                r << QStringLiteral("faltando ") + QFileInfo(caminho).fileName();
            if (QFileInfo::exists(CriacaoBanco::CaminhoEmCriacao(caminho)))
                r << QStringLiteral("resto ") + QFileInfo(CriacaoBanco::CaminhoEmCriacao(caminho)).fileName();
        }
        return r;
    }

    InstalacaoTeste inst{InstalacaoTeste::Opcoes{false, false}};
    QString banco;
};

// Every script of the project, as the runner records it.
QStringList TodasAsVersoes()
{
    QStringList r{QStringLiteral("sc_versoes.sql")};
    for (const QString &nome : QDir(QStringLiteral(VELQ_SOURCE_DIR "/db")).entryList({QStringLiteral("sc*.sql")}, QDir::Files))
        r << nome.toLower();
    r.sort();
    return r;
}

// Each kill falls within the first seconds of a start, and each start
// resumes where the former one was killed: ten of them walk through most of
// the installation (a kill inside the commit of a table's creation among
// them) before a last start runs it to the end.
TEST(InstalacaoMorta, DezMortesEmMomentosAleatoriosEDepoisComoUmaLimpa)
{
    ASSERT_TRUE(QFileInfo::exists(Programa)) << Programa.toStdString();
    Instalacao morta(QStringLiteral("Morta"));
    const unsigned semente = std::random_device{}();
    SCOPED_TRACE(::testing::Message() << "semente " << semente);
    std::mt19937 gerador(semente);
    std::uniform_int_distribution<int> momento(1, 6000);
    for (int i = 0; i < 10; ++i) {
        const int ms = momento(gerador);
        const int saida = morta.executar(ms);
        // A run that ended before its kill must have ended well.
        EXPECT_TRUE(saida == -1 || saida == 0) << "morte " << i << " em " << ms << " ms: saída " << saida;
    }
    ASSERT_EQ(morta.executar(), 0);
    EXPECT_EQ(morta.versoes(), TodasAsVersoes());
    EXPECT_EQ(morta.restos(), QStringList{});
}

} // namespace instalacaomorta

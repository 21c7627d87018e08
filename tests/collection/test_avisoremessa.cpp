// The warning about a remittance file whose return was not read.
#include "InstalacaoTeste.h"
#include "collection/AvisoRemessa.h"
#include "platform/data/SqlQuery.h"

#include <gtest/gtest.h>

namespace avisoremessa_teste {

// Gives each test its own installation and a CONFIGURACOES row set to registered collection, the
// setting under which the warning appears. The constructor body can already run SQL because the
// members below it are initialised first.
class AvisoRemessaTest : public ::testing::Test
{
protected:
    AvisoRemessaTest() { executar("insert into CONFIGURACOES (CF_NOMEIMOB, CF_COBRANCAREGISTRO) values ('IMOB', 'Registrada')"); }

    void executar(const char *sql) const { SqlQuery::executarDireto(db, QString::fromUtf8(sql)); }

    // The file name is a QVariant so that a test can pass a null as well as an empty text. The
    // titles share account 0, so each one needs a number of its own.
    void titulo(const char *nn, const QVariant &arquivo, const QDate &data, const char *situacao = "ATIVO") const
    {
        SqlQuery q(db);
        q.setSql(QStringLiteral("insert into REMESSA (RM_CONTA, RM_NOSSONUMERO, RM_REMESSANOME, RM_DOCUMENTODATA, RM_SITUACAO) "
                                "values (0, :N, :A, :D, :S)"));
        q.setParam(QStringLiteral("N"), QString::fromLatin1(nn));
        q.setParam(QStringLiteral("A"), arquivo);
        q.setParam(QStringLiteral("D"), data);
        q.setParam(QStringLiteral("S"), QString::fromLatin1(situacao));
        q.execSql();
    }

    // Declared before db, which is obtained from it; members are destroyed in reverse order, so
    // the connection handle goes before the installation.
    InstalacaoTeste inst;
    QSqlDatabase db = inst.banco();
    const QDate dia{2024, 10, 7};
};

// Two titles share one file, yet the warning names the file once. It is silent on the file's own
// date, 7 October, and appears from the 8th.
TEST_F(AvisoRemessaTest, WarnsFromTheDayAfterTheFileUntilItsTitlesLeaveAtivo)
{
    titulo("1", QStringLiteral("70815O07.TXT"), dia);
    titulo("2", QStringLiteral("70815O07.TXT"), dia);
    EXPECT_FALSE(AvisoRemessaSemRetorno(db, dia)) << "the file's own day";

    const auto aviso = AvisoRemessaSemRetorno(db, dia.addDays(1));
    ASSERT_TRUE(aviso);
    EXPECT_EQ(aviso->painel, QStringLiteral("ATENÇÃO, REMESSA 70815O07.TXT SEM LEITURA DO ARQUIVO DE RETORNO..."));
    EXPECT_EQ(aviso->mensagem,
              QStringLiteral("[AVISO - LEIA COM ATENÇÃO]\r\n\r\n\r\nOs títulos referentes ao arquivo de remessa 70815O07.TXT enviado "
                             "ao banco não foram \"CONFIRMADOS\".\r\nPara confirma-los, baixe o arquivo de retorno do dia útil após o "
                             "envio da remessa ao banco e aproprie-o no sistema.\r\nArquivo de Remessa: 70815O07.TXT\r\nData do "
                             "Documento: 07/10/2024"));

    // Nothing but the situation changes here, so the silence that follows on the same day comes
    // from the titles having left ATIVO.
    executar("update REMESSA set RM_SITUACAO = 'CONFIRMADO'");
    EXPECT_FALSE(AvisoRemessaSemRetorno(db, dia.addDays(1))) << "titles confirmed";
}

// A title with no file name, or with the provider's name in its place, must be skipped when the
// latest file is looked for. Titles 2 to 4 are all newer than the file of 3 October, so counting
// any of them would hide it.
TEST_F(AvisoRemessaTest, UnsentAndProviderTitlesNeverWarnNorHideAnOlderFile)
{
    titulo("1", QStringLiteral("70815O03.TXT"), dia.addDays(-4));
    // Title 2 has a null variant and title 3 an empty string; both mean that the title has not
    // gone out in a file.
    titulo("2", QVariant(QMetaType(QMetaType::QString)), dia.addDays(-1));
    titulo("3", QString(), dia.addDays(-2));
    titulo("4", QStringLiteral("Pixapay"), dia);
    const auto aviso = AvisoRemessaSemRetorno(db, dia);
    ASSERT_TRUE(aviso);
    EXPECT_TRUE(aviso->painel.contains(QStringLiteral("70815O03.TXT"))) << aviso->painel.toStdString();

    // Three newer files whose titles were all confirmed: the older one is past the look-back.
    titulo("5", QStringLiteral("A.TXT"), dia.addDays(-3), "CONFIRMADO");
    titulo("6", QStringLiteral("B.TXT"), dia.addDays(-2), "LIQUIDADO");
    titulo("7", QStringLiteral("C.TXT"), dia.addDays(-1), "CONFIRMADO");
    EXPECT_FALSE(AvisoRemessaSemRetorno(db, dia));

    // With the three confirmed files gone, the data is again what produced a warning in the first
    // half, so only the changed setting can explain the silence below.
    executar("delete from REMESSA where RM_NOSSONUMERO in ('5', '6', '7')");
    executar("update CONFIGURACOES set CF_COBRANCAREGISTRO = 'Sem Registro'");
    EXPECT_FALSE(AvisoRemessaSemRetorno(db, dia)) << "unregistered collection";
}

} // namespace avisoremessa_teste

/*
 * Checks how a PDF name is derived from an XML name and how a stored Windows path is mapped onto
 * the test installation's folder. The mapping test writes its files with Gravar, because the
 * expected result depends on what exists on disk.
 */
#include "InstalacaoTeste.h"
#include "common/library/CaminhosArquivos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace caminhosarquivos_teste {

void Gravar(const QString &arquivo)
{
    QDir().mkpath(QFileInfo(arquivo).path());
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

} // namespace caminhosarquivos_teste
using namespace caminhosarquivos_teste;

TEST(CaminhosArquivos, NomeArquivoPdfTrocaPrimeiroXml)
{
    EXPECT_EQ(NomeArquivoPdf(QStringLiteral("NOTA1.XML")), QStringLiteral("NOTA1.pdf"));
    EXPECT_EQ(NomeArquivoPdf(QStringLiteral("a.xml.xml")), QStringLiteral("a.pdf.xml"));
    EXPECT_EQ(NomeArquivoPdf(QStringLiteral("sem-extensao")), QStringLiteral("sem-extensao"));
}

TEST(CaminhosArquivos, AjustarCaminhoReenraizaSoQuandoExiste)
{
    InstalacaoTeste inst(InstalacaoTeste::Opcoes{false, false});
    const QString windows = QStringLiteral("D:\\Velquora\\NFSE\\nota1.xml");
    // Nothing exists under the installation yet, so the text must come back untouched; once Gravar
    // creates NFSE/nota1.xml the same input maps to that file, with drive and root folder dropped.
    EXPECT_EQ(AjustarCaminhoArquivo(windows), windows);
    Gravar(inst.caminho(QStringLiteral("NFSE/nota1.xml")));
    EXPECT_EQ(AjustarCaminhoArquivo(windows), inst.pasta() + QStringLiteral("/NFSE/nota1.xml"));
    Gravar(inst.caminho(QStringLiteral("Outra/Nota.xml")));
    EXPECT_EQ(AjustarCaminhoArquivo(QStringLiteral("Outra\\Nota.xml")), inst.pasta() + QStringLiteral("/Outra/Nota.xml"));
}

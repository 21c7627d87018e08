#include "LeituraArquivos.h"
#include "LeituraDocx.h"
#include "documents/docx/ConversaoLibreOffice.h"
#include "documents/docx/DocumentoDocx.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace teste_conversaopdf {

using namespace docx;

// The suite installs LibreOffice (scripts/install-deps); this test runs
// wherever the suite does.
TEST(ConversaoPdf, TresCopiasDaoTresPaginasCadaUmaComSeuValor)
{
    ASSERT_FALSE(ProgramaLibreOffice().isEmpty()) << "LibreOffice (libreoffice-writer-nogui) não está instalado";
    QTemporaryDir pasta;
    leitura_docx::PacoteDocx{leitura_docx::Paragrafo(QStringLiteral("CONTRATO DE LOCAÇÃO"))
                                 + leitura_docx::Paragrafo(QStringLiteral("Locatário: @nome@")),
                             {}, {}, {}, {}}
        .Gravar(pasta.filePath(QStringLiteral("modelo.docx")));
    DocumentoDocx documento;
    documento.Abrir(pasta.filePath(QStringLiteral("modelo.docx")));
    documento.GuardarModelo();
    const QStringList nomes = {QStringLiteral("ANA SOUZA"), QStringLiteral("BRUNO LIMA"), QStringLiteral("CÉLIA DIAS")};
    for (const QString &nome : nomes) {
        if (&nome != &nomes.first())
            documento.NovaCopia();
        documento.SubstituirTodos(QStringLiteral("@nome@"), nome, Escopo::CopiaAtual);
    }
    documento.Salvar(pasta.filePath(QStringLiteral("contrato.docx")));

    const QString pdf = ConverterParaPdf(pasta.filePath(QStringLiteral("contrato.docx")), pasta.filePath(QStringLiteral("pdf")));
    EXPECT_EQ(pdf, pasta.filePath(QStringLiteral("pdf/contrato.pdf")));
    ASSERT_EQ(leitura::PaginasPdf(pdf), 3);
    for (int pagina = 1; pagina <= 3; ++pagina) {
        const QString texto = leitura::TextoPdf(pdf, pagina);
        EXPECT_TRUE(texto.contains(QStringLiteral("Locatário: ") + nomes[pagina - 1])) << texto.toStdString();
    }
    // Nothing but the PDF is left in the target folder.
    EXPECT_EQ(QDir(pasta.filePath(QStringLiteral("pdf"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("contrato.pdf")});
}

TEST(ConversaoPdf, ArquivoQueOLibreOfficeNaoConverteDaErroComONome)
{
    ASSERT_FALSE(ProgramaLibreOffice().isEmpty());
    EXPECT_THROW(ConverterParaPdf(QStringLiteral("/nao/existe/modelo.docx")), ErroDocumento);
}

} // namespace teste_conversaopdf

// The DANFSE printed from an issued note's XML file: what a person reads on the
// PDF, the cancelled mark, the file name beside the XML and what a bad file gives.
#include "Captura.h"
#include "LeituraArquivos.h"

#include "common/library/CaminhosArquivos.h"
#include "nfse/ConfiguracaoNFSe.h"
#include "nfse/DanfseNFSe.h"
#include "nfse/provedor/ProvedorNFSe.h"
#include "nfse/provedor/RespostaAbrasf.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <QFontMetricsF>
#include <gtest/gtest.h>

namespace danfse_teste {

// An issued note as an ABRASF 2.04 municipality returns it.
QByteArray NotaCompleta(const QByteArray &numero = "2026000123", const QByteArray &extra = {})
{
    // `numero` and `extra` are inserted as raw XML, so callers must pass text already escaped.
    // `extra` lands after `</Nfse>` but still inside `CompNfse`, where the cancellation block
    // goes. The amounts agree with each other: 5% of 1250.50 is 62.525, rounded to 62.53, and
    // 1250.50 less 62.53 is 1187.97. The description mixes a "|" with a real line end so both
    // kinds of break are tested.
    return "<CompNfse xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><Nfse versao=\"2.04\"><InfNfse Id=\"N1\">"
           "<Numero>" + numero + "</Numero><CodigoVerificacao>AB12-CD34</CodigoVerificacao>"
           "<DataEmissao>2026-12-01T10:05:00</DataEmissao>"
           "<ValoresNfse><BaseCalculo>1250.50</BaseCalculo><Aliquota>5.00</Aliquota><ValorIss>62.53</ValorIss>"
           "<ValorLiquidoNfse>1187.97</ValorLiquidoNfse></ValoresNfse>"
           "<PrestadorServico><RazaoSocial>Imobiliária Modelo Ltda</RazaoSocial><Endereco><Endereco>Rua das Flores</Endereco>"
           "<Numero>99</Numero><Bairro>Centro</Bairro><CodigoMunicipio>3501608</CodigoMunicipio><Uf>SP</Uf><Cep>13465000</Cep>"
           "</Endereco><Contato><Telefone>1934567890</Telefone><Email>nfse@imob.local</Email></Contato></PrestadorServico>"
           "<OrgaoGerador><CodigoMunicipio>3501608</CodigoMunicipio><Uf>SP</Uf></OrgaoGerador>"
           "<DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico Id=\"Rps77\">"
           "<Rps><IdentificacaoRps><Numero>77</Numero><Serie>UNICA</Serie><Tipo>1</Tipo></IdentificacaoRps>"
           "<DataEmissao>2026-12-01</DataEmissao><Status>1</Status></Rps><Competencia>2026-11-01</Competencia>"
           "<Servico><Valores><ValorServicos>1250.50</ValorServicos><ValorIr>62.53</ValorIr><Aliquota>5.00</Aliquota></Valores>"
           "<IssRetido>2</IssRetido><ItemListaServico>10.05</ItemListaServico><CodigoCnae>6821801</CodigoCnae>"
           "<CodigoTributacaoMunicipio>0401</CodigoTributacaoMunicipio>"
           "<Discriminacao>Taxa de administração - novembro/2026|Aluguel Rua A, 10\nIPTU 11/2026</Discriminacao>"
           "<CodigoMunicipio>3501608</CodigoMunicipio><ExigibilidadeISS>1</ExigibilidadeISS></Servico>"
           "<Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj><InscricaoMunicipal>98765</InscricaoMunicipal></Prestador>"
           "<TomadorServico><IdentificacaoTomador><CpfCnpj><Cpf>12345678909</Cpf></CpfCnpj></IdentificacaoTomador>"
           "<RazaoSocial>José da Silva &amp; Filhos</RazaoSocial><Endereco><Endereco>Av. Brasil</Endereco><Numero>1500</Numero>"
           "<Bairro>Jardim</Bairro><CodigoMunicipio>3501608</CodigoMunicipio><Uf>SP</Uf><Cep>13465100</Cep></Endereco>"
           "<Contato><Email>jose@cliente.local</Email></Contato></TomadorServico>"
           "</InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse>" + extra + "</CompNfse>";
}

// Fixture that gives each test an empty temporary folder, deleted with the fixture, where the XML
// files and the PDFs beside them are written.
class DanfseTeste : public ::testing::Test
{
protected:
    // Returns the full path of the written file. Opening with WriteOnly truncates, so a second
    // call with the same name replaces the first content.
    QString escrever(const QString &nome, const QByteArray &conteudo)
    {
        const QString caminho = pasta.filePath(nome);
        QFile f(caminho);
        // A failed open is recorded with EXPECT because ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        // The file object goes out of scope on return, which flushes and closes it, so the caller
        // can read the whole content.
        return caminho;
    }
    QString logo()
    {
        QImage img(40, 40, QImage::Format_RGB32);
        img.fill(Qt::darkBlue);
        const QString caminho = pasta.filePath(QStringLiteral("logo.png"));
        img.save(caminho);
        return caminho;
    }

    QTemporaryDir pasta;
};

} // namespace danfse_teste
using namespace danfse_teste;

// Prints a complete note and reads the PDF back. Text, page size and image count come from the
// finished file, while the fit of the captions is measured on the laid-out document, where each
// item still has its font and area.
TEST_F(DanfseTeste, PdfLidoDeVoltaComOsDadosDoXml)
{
    // The upper-case extension is deliberate: ".XML" must also be replaced, giving "nota.pdf" and
    // not "nota.XML.pdf".
    const QString xml = escrever(QStringLiteral("nota.XML"), NotaCompleta());
    const QString pdf = NomeArquivoPdf(xml);
    ASSERT_EQ(pdf, pasta.filePath(QStringLiteral("nota.pdf")));
    OpcoesDanfse o;
    o.nomePrefeitura = QStringLiteral("Prefeitura Municipal de Americana");
    o.logoPrefeitura = logo();
    o.logoPrestador = pasta.filePath(QStringLiteral("nao-existe.png"));  // prints without it
    QString erro;
    ASSERT_TRUE(SalvarPdfDanfse(xml, pdf, o, &erro)) << erro.toStdString();
    // After a successful save no ".parcial" file may be left next to the PDF.
    EXPECT_FALSE(QFile::exists(pdf + QStringLiteral(".parcial")));
    guardarPdf(pdf, "danfse_normal");
    EXPECT_EQ(leitura::PaginasPdf(pdf), 1);
    // 595 x 842 points is an A4 page in portrait.
    EXPECT_EQ(leitura::TamanhoPaginaPdf(pdf), QStringLiteral("595 x 842"));
    // Two logos were given but one path does not exist, so exactly one image is expected; the
    // missing one must not make the printing fail.
    EXPECT_EQ(leitura::ImagensPdf(pdf), 1);
    const QString texto = leitura::TextoPdf(pdf);
    // Many of these are the XML values as a person reads them: 11222333000181 becomes
    // "11.222.333/0001-81", 1250.50 becomes "1.250,50", and the period 2026-11-01 shrinks to
    // "11/2026". "&amp;" must come out as a plain "&".
    for (const char *esperado :
         {"NOTA FISCAL DE SERVIÇOS ELETRÔNICA - NFS-e", "Prefeitura Municipal de Americana", "2026000123", "AB12-CD34",
          "01/12/2026 10:05:00", "11/2026", "RPS Nº: 77", "Imobiliária Modelo Ltda", "11.222.333/0001-81", "José da Silva & Filhos",
          "123.456.789-09", "jose@cliente.local", "Taxa de administração - novembro/2026", "Aluguel Rua A, 10", "IPTU 11/2026",
          "1.250,50", "62,53", "1.187,97", "5,00", "10.05", "6821801", "0401"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    // Each caption of the values is printed whole in its cell.
    const std::optional<NotaNFSeXml> lida = CarregarXmlNota(xml);
    ASSERT_TRUE(lida);
    // Builds the pages without writing a PDF, which gives access to the area reserved for each
    // printed text.
    const rel::Documento documento = MontarDanfse({*LerDadosDanfse(*lida)}, {o});
    int legendas = 0;
    for (const rel::Pagina &pagina : documento.paginas)
        for (const auto &banda : pagina.bandas)
            for (const rel::ItemImpresso &item : banda.itens)
                if (item.tipo == rel::ItemImpresso::Tipo::Texto
                    && (item.texto == QStringLiteral("Desconto Incondicionado") || item.texto == QStringLiteral("Valor Líquido da NFS-e"))) {
                    ++legendas;
                    // The caption's width in its own font must not exceed its cell, or part of it
                    // would be cut or wrapped.
                    EXPECT_LE(QFontMetricsF(item.fonte).horizontalAdvance(item.texto), item.area.width()) << item.texto.toStdString();
                }
    // Guards the loop above: if a caption were renamed or missing, no width would be compared and
    // the test would pass without checking anything.
    EXPECT_EQ(legendas, 2);
    EXPECT_FALSE(texto.contains(QStringLiteral("CANCELADA")));
    // The description breaks at "|" and at line ends, each part a line of its own.
    const QStringList linhas = leitura::LinhasPdf(pdf);
    // `contains` on a list compares whole elements, so this passes only if the part stands alone
    // on its line. The earlier text search would also accept it in the middle of a longer line.
    EXPECT_TRUE(linhas.contains(QStringLiteral("Aluguel Rua A, 10"))) << linhas.join(u'\n').toStdString();
    EXPECT_TRUE(linhas.contains(QStringLiteral("IPTU 11/2026")));
}

// The mark appears if either source asks for it: the caller's option, or a cancellation block in
// the XML. The case with neither keeps a mark that is always printed from passing.
TEST_F(DanfseTeste, MarcaDeCanceladaPelaOpcaoOuPeloXml)
{
    const struct
    {
        const char *nome;
        QByteArray xml;
        bool opcao;
        bool marcada;
    } casos[] = {
        {"pela-opcao", NotaCompleta(), true, true},
        {"sem-marca", NotaCompleta(), false, false},
        {"pelo-xml", NotaCompleta("2026000124", "<NfseCancelamento><Confirmacao><DataHora>2026-12-02T09:00:00</DataHora>"
                                                 "</Confirmacao></NfseCancelamento>"),
         false, true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case writes its own file name, so a PDF from an earlier case cannot satisfy a later
        // one.
        const QString xml = escrever(QString::fromLatin1(c.nome) + QStringLiteral(".xml"), c.xml);
        OpcoesDanfse o;
        o.cancelada = c.opcao;
        ASSERT_TRUE(SalvarPdfDanfse(xml, NomeArquivoPdf(xml), o));
        EXPECT_EQ(leitura::TextoPdf(NomeArquivoPdf(xml)).contains(QStringLiteral("CANCELADA")), c.marcada);
        if (c.opcao)
            guardarPdf(NomeArquivoPdf(xml), "danfse_cancelada");
    }
}

// A file that yields no note must give a reason and leave nothing behind, neither the PDF nor its
// ".parcial" file.
TEST_F(DanfseTeste, ArquivoSemNotaNaoDeixaPdf)
{
    // The first content is well-formed XML holding a protocol but no note; the second starts a
    // note and ends before its tags are closed. They fail for different reasons, and the message
    // must tell them apart.
    const struct
    {
        const char *nome;
        QByteArray conteudo;
        const char *motivo;
    } casos[] = {
        {"vazio.xml", "<EnviarLoteRpsResposta><Protocolo>1</Protocolo></EnviarLoteRpsResposta>", "não contém uma NFS-e"},
        {"quebrado.xml", "<CompNfse><Nfse><InfNfse><Numero>1</Numero>", "ilegível"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString xml = escrever(QString::fromLatin1(c.nome), c.conteudo);
        QString erro;
        EXPECT_FALSE(SalvarPdfDanfse(xml, NomeArquivoPdf(xml), {}, &erro));
        EXPECT_TRUE(erro.contains(QString::fromUtf8(c.motivo))) << erro.toStdString();
        EXPECT_FALSE(QFile::exists(NomeArquivoPdf(xml)));
        EXPECT_FALSE(QFile::exists(NomeArquivoPdf(xml) + QStringLiteral(".parcial")));
    }
    QString erro;
    // The third kind of failure: the XML path does not exist at all, which has its own wording.
    EXPECT_FALSE(SalvarPdfDanfse(pasta.filePath(QStringLiteral("sumiu.xml")), pasta.filePath(QStringLiteral("sumiu.pdf")), {}, &erro));
    EXPECT_TRUE(erro.contains(QStringLiteral("não encontrado")));
}

// The generator installed for the provider: each file's PDF beside it; a bad
// file does not stop the others and is reported.
TEST_F(DanfseTeste, GeradorInstaladoEscreveCadaPdf)
{
    // The generator is installed for the whole process, not for this fixture, which is why the
    // test clears it at the end.
    InstalarGeradorPdfDanfse();
    const QString boa = escrever(QStringLiteral("1-nfse.xml"), NotaCompleta("1"));
    const QString ruim = escrever(QStringLiteral("2-nfse.xml"), "<nada/>");
    const QString outra = escrever(QStringLiteral("3-nfse.xml"), NotaCompleta("3"));
    const ConfiguracaoNFSe cfg(1, {{QStringLiteral("NC_NOMEPREFEITURA"), QStringLiteral("Prefeitura de Teste")}});
    // The bad file stands between two good ones. The result is false because one failed, yet the
    // third PDF must still exist, which shows the run did not stop at the second.
    EXPECT_FALSE(GerarPdfDanfse(cfg, {boa, ruim, outra}));
    EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("1-nfse.pdf"))));
    EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("2-nfse.pdf"))));
    EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("3-nfse.pdf"))));
    // The city hall's name is not in the XML; it can reach the page only through the configuration
    // passed to the generator.
    EXPECT_TRUE(leitura::TextoPdf(pasta.filePath(QStringLiteral("3-nfse.pdf"))).contains(QStringLiteral("Prefeitura de Teste")));
    // Clears the installed generator so later tests in the same process start without one. The
    // checks above are EXPECTs, which do not leave the test early, so a failed one does not skip
    // this line.
    GeradorPdfDanfseInstalado() = {};
}

// What the municipality sent is what the note's file keeps: prefixes and an
// escaped payload read back into a note the DANFSE prints from.
TEST_F(DanfseTeste, RespostaGuardaANotaInteira)
{
    QByteArray nota = NotaCompleta();
    QByteArray prefixada = nota;
    // Only the outer tag gets the `ns2` prefix, and its declaration is dropped. The prefix is then
    // declared on the enclosing response alone, so a note cut out as raw text would use an
    // undeclared prefix and could not be read by itself.
    prefixada.replace("<CompNfse xmlns=\"http://www.abrasf.org.br/nfse.xsd\">", "<ns2:CompNfse>").replace("</CompNfse>", "</ns2:CompNfse>");
    const QByteArray inline_ = "<ns2:ConsultarLoteRpsResposta xmlns:ns2=\"http://www.abrasf.org.br/nfse.xsd\"><ns2:Situacao>4</ns2:Situacao>"
                               "<ns2:ListaNfse>" + prefixada + "</ns2:ListaNfse></ns2:ConsultarLoteRpsResposta>";
    QByteArray escapada = "<ConsultarLoteRpsResposta><ListaNfse>" + nota + "</ListaNfse></ConsultarLoteRpsResposta>";
    // Puts the response inside a SOAP body as escaped text. The note's "&amp;" becomes
    // "&amp;amp;", so unescaping the payload once restores "&amp;" and parsing the note then gives
    // "&". Without this extra level the inner XML would hold a bare "&" and be malformed.
    escapada = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><outputXML>"
               + escapada.replace("&amp;", "&amp;amp;").replace("<", "&lt;").replace(">", "&gt;") + "</outputXML></s:Body></s:Envelope>";
    // Both forms carry the same note, so they must lead to the same values, whichever way the
    // municipality wraps its answer.
    for (const QByteArray &resposta : {inline_, escapada}) {
        const RespostaAbrasf r = LerRespostaAbrasf(resposta, QStringLiteral("r.xml"));
        ASSERT_TRUE(r.lida()) << r.ilegivel.toStdString();
        ASSERT_EQ(r.notas.size(), 1);
        // The extracted note goes to disk and is loaded again from there, so it has to stand as a
        // complete XML document without the response around it.
        const QString xml = escrever(QStringLiteral("copia.xml"), r.notas.first().xml);
        const std::optional<NotaNFSeXml> lida = CarregarXmlNota(xml);
        ASSERT_TRUE(lida);
        const std::optional<DadosDanfse> d = LerDadosDanfse(*lida);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->numero, QStringLiteral("2026000123"));
        EXPECT_EQ(d->tomador.razaoSocial, QStringLiteral("José da Silva & Filhos"));
        EXPECT_EQ(d->prestador.cpfCnpj, QStringLiteral("11222333000181"));
        EXPECT_EQ(d->valorLiquido.toBr(), QStringLiteral("1.187,97"));
        // One "|" and one line end split the description into three parts, in their original
        // order.
        EXPECT_EQ(LinhasDiscriminacao(d->discriminacao),
                  (QStringList{"Taxa de administração - novembro/2026", "Aluguel Rua A, 10", "IPTU 11/2026"}));
    }
}

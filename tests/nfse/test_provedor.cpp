// The provider layer without a server: the A1 certificate, the RPS of a
// record, the 2.04 batch, its signatures and the schema check.
#include "CertificadosTeste.h"

#include "nfse/ConfiguracaoNFSe.h"
#include "nfse/provedor/AssinaturaXml.h"
#include "nfse/provedor/CertificadoA1.h"
#include "nfse/provedor/EsquemaXml.h"
#include "nfse/provedor/RpsAbrasf.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace provedor_nfse {

QDateTime agora() { return QDateTime::currentDateTimeUtc(); }

CertificadoA1 certificado()
{
    const CertificadosTeste &c = CertificadosTeste::Da();
    LeituraCertificado l = LerCertificadoA1(c.cliente, c.senha, agora());
    if (!l.valido())
        throw std::runtime_error(l.mensagem.toStdString());
    return *l.certificado;
}

ConfiguracaoNFSe configuracao(QVariantMap extra = {})
{
    QVariantMap c{{"NC_CIDADE", "Americana/3501608/SP"},
                  {"NC_CNPJ", "11.222.333/0001-81"},
                  {"NC_INSCRMUNICIPAL", "98765"},
                  {"NC_NATUREZAOPERACAO", "TributacaoNoMunicipio"},
                  {"NC_REGIMEESPECIALTRIBUTACAO", "Nenhum"},
                  {"NC_OPTANTESIMPLESNACIONAL", "N"},
                  {"NC_INCENTIVADORCULTURAL", "N"},
                  {"NC_IBPT_ALIQUOTA_FEDERAL_LOC", "13.45"},
                  {"NC_IBPT_ALIQUOTA_MUNICIPAL_LOC", "2.00"},
                  {"NC_IBPT_ALIQUOTA_FEDERAL_VEN", "10.00"},
                  {"NC_IBPT_ALIQUOTA_MUNICIPAL_VEN", "1.00"}};
    for (auto i = extra.cbegin(); i != extra.cend(); ++i)
        c.insert(i.key(), i.value());
    return ConfiguracaoNFSe(1, c);
}

QVariantMap nota(int codigo, QVariantMap extra = {})
{
    QVariantMap n{{"NF_CODIGO", codigo},
                  {"NF_DATA", QDate(2026, 11, 30)},
                  {"NF_TIPOSERVICO", "L"},
                  {"NF_VALORTOTALSERVICOS", "1000.00"},
                  {"NF_BASECALCULO", "1000.00"},
                  {"NF_ALIQUOTA", "2.5"},
                  {"NF_VALORISS", "99.99"},
                  {"NF_ISSRETIDO", "N"},
                  {"NF_ITEMLISTASERVICO", "10.05"},
                  {"NF_CNAE", "6821801"},
                  {"NF_CODIGOTRIBUTACAOMUNICIPIO", "0401"},
                  {"NF_DISCRIMINACAO", "Serviço de corretagem"},
                  {"NF_TOMADORCPF", "12345678909"},
                  {"NF_TOMADORRAZAOSOCIAL", "Ana & Filhos <Ltda>"},
                  {"NF_TOMADORENDERECO", "Rua A"},
                  {"NF_TOMADORNUMERO", "10"},
                  {"NF_TOMADORBAIRRO", "Centro"},
                  {"NF_TOMADORCODIGOMUNICIPIO", "3501608 "},
                  {"NF_TOMADORUF", "SP"},
                  {"NF_TOMADORCEP", "13465000"},
                  {"NF_TOMADORTELEFONE", "19 34567890"},
                  {"NF_TOMADOREMAIL", "ana@exemplo.com.br"}};
    for (auto i = extra.cbegin(); i != extra.cend(); ++i)
        n.insert(i.key(), i.value());
    return n;
}

QByteArray lote(int numero, int quantidade, int primeiroRps = 1)
{
    QList<RpsAbrasf> rps;
    for (int i = 0; i < quantidade; ++i)
        rps.append(MontarRps(nota(100 + i), configuracao(), primeiroRps + i, {}));
    return XmlLoteRps(numero, rps, QStringLiteral("11.222.333/0001-81"), QStringLiteral("98765"));
}

void gravar(const QString &arquivo, const QByteArray &dados)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dados);
}

} // namespace provedor_nfse

using namespace provedor_nfse;

TEST(CertificadoNFSe, EachFileIsReadOrRefusedWithItsReason)
{
    const CertificadosTeste &c = CertificadosTeste::Da();
    QTemporaryDir dir;
    const QString texto = dir.path() + QStringLiteral("/nao-e.pfx");
    gravar(texto, "isto não é um certificado");
    struct Caso
    {
        const char *nome;
        QString arquivo;
        QString senha;
        CertificadoA1::Falha falha;
        const char *trecho;
    } casos[] = {
        {"atual", c.cliente, c.senha, CertificadoA1::Falha::Nenhuma, ""},
        {"legado", c.clienteLegado, c.senha, CertificadoA1::Falha::Nenhuma, ""},
        {"senha errada", c.cliente, QStringLiteral("outra-senha-x"), CertificadoA1::Falha::Senha, "senha do certificado digital não confere"},
        {"vencido", c.clienteVencido, c.senha, CertificadoA1::Falha::ForaValidade, "fora da validade"},
        {"não PKCS#12", texto, c.senha, CertificadoA1::Falha::Formato, "não é um certificado digital A1"},
        {"ausente", dir.path() + QStringLiteral("/sumiu.pfx"), c.senha, CertificadoA1::Falha::SemArquivo, "não foi encontrado"},
        {"não informado", QString(), c.senha, CertificadoA1::Falha::SemArquivo, "não foi informado"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const LeituraCertificado l = LerCertificadoA1(caso.arquivo, caso.senha, agora());
        EXPECT_EQ(l.falha, caso.falha);
        EXPECT_TRUE(l.mensagem.contains(QString::fromUtf8(caso.trecho))) << l.mensagem.toStdString();
        EXPECT_FALSE(l.mensagem.contains(caso.senha));
        if (caso.falha == CertificadoA1::Falha::Nenhuma) {
            ASSERT_TRUE(l.certificado);
            EXPECT_EQ(l.certificado->titular, "IMOBILIARIA TESTE LTDA:12345678000195");
            EXPECT_EQ(l.certificado->cnpj, "12345678000195");
            EXPECT_FALSE(l.certificado->serie.isEmpty());
            EXPECT_LT(l.certificado->validoDe, agora());
            EXPECT_GT(l.certificado->validoAte, agora().addDays(300));
            EXPECT_TRUE(l.certificado->chavePem.startsWith("-----BEGIN PRIVATE KEY-----"));
        }
    }
    // The expired file is still read, so the user sees which validity it had.
    const LeituraCertificado vencido = LerCertificadoA1(c.clienteVencido, c.senha, agora());
    ASSERT_TRUE(vencido.certificado);
    EXPECT_TRUE(vencido.mensagem.contains(vencido.certificado->validoAte.toLocalTime().toString(QStringLiteral("dd/MM/yyyy"))));
}

TEST(RpsNFSe, RecordBecomesTheRpsByTheMappingRules)
{
    const RpsAbrasf r = MontarRps(nota(7), configuracao(), 51, {});
    EXPECT_EQ(r.codigoNota, 7);
    EXPECT_EQ(r.numero, 51);
    EXPECT_EQ(r.exigibilidadeIss, 1);
    EXPECT_EQ(r.codigoMunicipio, "3501608");
    EXPECT_EQ(r.municipioIncidencia, 3501608);
    EXPECT_EQ(r.itemListaServico, "10.05");
    EXPECT_EQ(r.valorIss, Currency::fromCents(2500));  // base × rate, not the stored 99,99
    EXPECT_EQ(r.prestadorCnpj, "11222333000181");
    EXPECT_EQ(r.tomadorDocumento, "12345678909");
    EXPECT_EQ(r.tomadorMunicipio, "3501608");
    EXPECT_EQ(r.tomadorTelefone, "19 34567890");  // eleven with the mask's blank
    EXPECT_EQ(r.discriminacao,
              "Serviço de corretagem\n - Lei 12.741 - Trib aprox R$: 134,50 Federal e 20,00 Municipal\nFonte: IBPT/FECOMERCIO RS");

    struct Caso
    {
        const char *nome;
        QVariantMap nota;
        QVariantMap configuracao;
        QString marcas;
        std::function<void(const RpsAbrasf &)> conferir;
    } casos[] = {
        {"regime e simples", {}, {{"NC_REGIMEESPECIALTRIBUTACAO", "MicroempresarioEmpresaPP"}, {"NC_OPTANTESIMPLESNACIONAL", "S"}}, {},
         [](const RpsAbrasf &r) {
             EXPECT_EQ(r.regimeEspecial, 6);
             EXPECT_TRUE(r.optanteSimples);
         }},
        {"CEP de 7", {{"NF_TOMADORCEP", "1346500"}}, {}, {}, [](const RpsAbrasf &r) { EXPECT_EQ(r.tomadorCep, "1346500"); }},
        {"CEP pontuado", {{"NF_TOMADORCEP", "13465-100"}}, {}, {}, [](const RpsAbrasf &r) { EXPECT_EQ(r.tomadorCep, "13465100"); }},
        {"sem UF, do código", {{"NF_TOMADORUF", " "}, {"NF_TOMADORCODIGOMUNICIPIO", "3304557"}}, {}, {},
         [](const RpsAbrasf &r) {
             EXPECT_EQ(r.tomadorUf, "RJ");
             EXPECT_TRUE(r.tomadorUfDoMunicipio);
         }},
        {"sem UF, só o estado do código", {{"NF_TOMADORUF", ""}, {"NF_TOMADORCODIGOMUNICIPIO", "4399999"}}, {}, {},
         [](const RpsAbrasf &r) { EXPECT_EQ(r.tomadorUf, "RS"); }},
        {"UF digitada fica", {{"NF_TOMADORUF", "MG"}}, {}, {}, [](const RpsAbrasf &r) { EXPECT_FALSE(r.tomadorUfDoMunicipio); }},
        {"fone de 10", {{"NF_TOMADORTELEFONE", "1934567890"}}, {}, {}, [](const RpsAbrasf &r) { EXPECT_EQ(r.tomadorTelefone, "01934567890"); }},
        {"fone vazio", {{"NF_TOMADORTELEFONE", "  "}}, {}, {}, [](const RpsAbrasf &r) { EXPECT_TRUE(r.tomadorTelefone.isEmpty()); }},
        {"e-mail sem arroba", {{"NF_TOMADOREMAIL", "ana.exemplo.com"}}, {}, {}, [](const RpsAbrasf &r) { EXPECT_TRUE(r.tomadorEmail.isEmpty()); }},
        {"CNPJ sem CPF", {{"NF_TOMADORCPF", " "}, {"NF_TOMADORCNPJ", "11222333000181"}}, {}, {},
         [](const RpsAbrasf &r) { EXPECT_EQ(r.tomadorDocumento, "11222333000181"); }},
        {"venda", {{"NF_TIPOSERVICO", "V"}}, {}, {},
         [](const RpsAbrasf &r) { EXPECT_TRUE(r.discriminacao.contains("R$: 100,00 Federal e 10,00 Municipal")); }},
        {"tipo X", {{"NF_TIPOSERVICO", "X"}}, {}, {},
         [](const RpsAbrasf &r) { EXPECT_EQ(r.discriminacao, "Serviço de corretagem\nFonte: IBPT/FECOMERCIO RS"); }},
        {"quebra de linha do provedor", {{"NF_TIPOSERVICO", ""}, {"NF_DISCRIMINACAO", "a\r\nb\rc"}}, {}, "quebra=|",
         [](const RpsAbrasf &r) { EXPECT_EQ(r.discriminacao, "a|b|c|Fonte: IBPT/FECOMERCIO RS"); }},
        {"cidade sem número", {}, {{"NC_CIDADE", "Municipio/ABCDEFG/SC"}}, {},
         [](const RpsAbrasf &r) { EXPECT_EQ(r.municipioIncidencia, 0); }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        c.conferir(MontarRps(nota(7, c.nota), configuracao(c.configuracao), 1, PeculiaridadesProvedor::Ler(c.marcas)));
    }
}

TEST(RpsNFSe, TheAgencysNatureIsWrittenAsTheIssExigibility)
{
    struct Caso
    {
        const char *natureza, *marcas;
        const char *exigibilidade;
    } casos[] = {
        {"TributacaoNoMunicipio", "", "1"},
        {"TributacaoForaMunicipio", "", "1"},
        {"Isencao", "", "3"},
        {"Imune", "", "5"},
        {"SuspensaDecisaoJudicial", "", "6"},
        {"SuspensaProcedimentoAdministrativo", "", "7"},
        {"NaoTributa58", "", "1"},
        {"Isencao", "natureza1", "1"},
        {"Imune", "natureza1-municipio", "1"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.natureza) + " " + c.marcas);
        const RpsAbrasf r = MontarRps(nota(7), configuracao({{"NC_NATUREZAOPERACAO", c.natureza}}), 1,
                                      PeculiaridadesProvedor::Ler(QString::fromLatin1(c.marcas)));
        const QByteArray xml = XmlLoteRps(1, {r}, QStringLiteral("11222333000181"), {});
        EXPECT_TRUE(xml.contains("<ExigibilidadeISS>" + QByteArray(c.exigibilidade) + "</ExigibilidadeISS>"));
        EXPECT_FALSE(xml.contains("NaturezaOperacao"));
    }
}

TEST(RpsNFSe, OneRpsBatchIsTheGoldenText)
{
    const QByteArray esperado =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<EnviarLoteRpsEnvio xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><LoteRps Id=\"Lote4\" versao=\"2.04\">"
        "<NumeroLote>4</NumeroLote><Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj>"
        "<InscricaoMunicipal>98765</InscricaoMunicipal></Prestador><QuantidadeRps>1</QuantidadeRps><ListaRps>"
        "<Rps><InfDeclaracaoPrestacaoServico Id=\"Rps51\"><Rps><IdentificacaoRps><Numero>51</Numero><Serie>UNICA</Serie>"
        "<Tipo>1</Tipo></IdentificacaoRps><DataEmissao>2026-11-30</DataEmissao><Status>1</Status></Rps>"
        "<Competencia>2026-11-30</Competencia><Servico><Valores><ValorServicos>1000.00</ValorServicos>"
        "<ValorIss>25.00</ValorIss><Aliquota>2.50</Aliquota></Valores><IssRetido>2</IssRetido>"
        "<ItemListaServico>10.05</ItemListaServico><CodigoCnae>6821801</CodigoCnae>"
        "<CodigoTributacaoMunicipio>0401</CodigoTributacaoMunicipio><Discriminacao>Serviço de corretagem\n - Lei 12.741 - "
        "Trib aprox R$: 134,50 Federal e 20,00 Municipal\nFonte: IBPT/FECOMERCIO RS</Discriminacao>"
        "<CodigoMunicipio>3501608</CodigoMunicipio><CodigoPais>1058</CodigoPais><ExigibilidadeISS>1</ExigibilidadeISS>"
        "<MunicipioIncidencia>3501608</MunicipioIncidencia></Servico><Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj>"
        "</CpfCnpj><InscricaoMunicipal>98765</InscricaoMunicipal></Prestador><TomadorServico><IdentificacaoTomador>"
        "<CpfCnpj><Cpf>12345678909</Cpf></CpfCnpj></IdentificacaoTomador><RazaoSocial>Ana &amp; Filhos &lt;Ltda&gt;"
        "</RazaoSocial><Endereco><Endereco>Rua A</Endereco><Numero>10</Numero><Bairro>Centro</Bairro>"
        "<CodigoMunicipio>3501608</CodigoMunicipio><Uf>SP</Uf><Cep>13465000</Cep></Endereco><Contato>"
        "<Telefone>19 34567890</Telefone><Email>ana@exemplo.com.br</Email></Contato></TomadorServico>"
        "<OptanteSimplesNacional>2</OptanteSimplesNacional><IncentivoFiscal>2</IncentivoFiscal>"
        "</InfDeclaracaoPrestacaoServico></Rps></ListaRps></LoteRps></EnviarLoteRpsEnvio>\n";
    EXPECT_EQ(QString::fromUtf8(lote(4, 1, 51)), QString::fromUtf8(esperado));
}

TEST(AssinaturaNFSe, BatchAndEachRpsAreSignedAndVerified)
{
    const CertificadosTeste &c = CertificadosTeste::Da();
    const CertificadoA1 cert = certificado();
    const QByteArray semAssinatura = lote(9, 3);
    const ResultadoXml assinado = AssinarXml(semAssinatura, ElementosAssinadosLote(), cert);
    ASSERT_TRUE(assinado.ok()) << assinado.erro.toStdString();
    EXPECT_EQ(assinado.xml.count("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"), 4);
    EXPECT_TRUE(assinado.xml.contains("<Reference URI=\"#Rps2\">"));
    EXPECT_TRUE(assinado.xml.contains("<Reference URI=\"#Lote9\">"));
    EXPECT_TRUE(assinado.xml.contains("xmldsig#rsa-sha1"));
    EXPECT_TRUE(assinado.xml.contains("</InfDeclaracaoPrestacaoServico><Signature"));
    EXPECT_TRUE(assinado.xml.contains("</LoteRps><Signature"));
    const VerificacaoAssinaturas ok = VerificarAssinaturasXml(assinado.xml, c.caPem);
    EXPECT_TRUE(ok.ok()) << ok.erro.toStdString();
    EXPECT_EQ(ok.assinaturas, 4);

    // A value changed after signing, or a certificate no one trusts, fails.
    QByteArray alterado = assinado.xml;
    alterado.replace("<ValorServicos>1000.00</ValorServicos>", "<ValorServicos>10.00</ValorServicos>");
    EXPECT_FALSE(VerificarAssinaturasXml(alterado, c.caPem).ok());
    EXPECT_FALSE(VerificarAssinaturasXml(assinado.xml, c.outraCaPem).ok());
    EXPECT_FALSE(VerificarAssinaturasXml(semAssinatura, c.caPem).ok());

    const ResultadoXml sha256 = AssinarXml(lote(10, 1), ElementosAssinadosLote(), cert, AlgoritmoAssinatura::Sha256);
    ASSERT_TRUE(sha256.ok());
    EXPECT_TRUE(sha256.xml.contains("xmldsig-more#rsa-sha256"));
    EXPECT_TRUE(VerificarAssinaturasXml(sha256.xml, c.caPem).ok());

    // Signatures off, the text signed is the batch as written.
    QString texto = QString::fromUtf8(assinado.xml);
    texto.remove(QRegularExpression(QStringLiteral("<Signature xmlns=[^>]*>.*?</Signature>"),
                                    QRegularExpression::DotMatchesEverythingOption));
    EXPECT_EQ(texto.remove(u'\n'), QString::fromUtf8(semAssinatura).remove(u'\n'));
}

TEST(EsquemaNFSe, SchemaFolderDecidesAndAFailureNamesElementAndLine)
{
    QTemporaryDir vazia;
    EXPECT_FALSE(ValidarEsquemaXml(lote(1, 1), vazia.path()).verificado);
    EXPECT_FALSE(ValidarEsquemaXml(lote(1, 1), QString()).verificado);

    // A small schema: at most two RPS in a batch.
    QTemporaryDir pasta;
    gravar(pasta.path() + QStringLiteral("/nfse_v2-04.xsd"),
           "<?xml version=\"1.0\"?>"
           "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"http://www.abrasf.org.br/nfse.xsd\""
           " xmlns=\"http://www.abrasf.org.br/nfse.xsd\" elementFormDefault=\"qualified\">"
           "<xs:element name=\"EnviarLoteRpsEnvio\"><xs:complexType><xs:sequence>"
           "<xs:element name=\"LoteRps\"><xs:complexType><xs:sequence>"
           "<xs:element name=\"NumeroLote\" type=\"xs:positiveInteger\"/>"
           "<xs:element name=\"Prestador\"><xs:complexType><xs:sequence><xs:any processContents=\"skip\" maxOccurs=\"unbounded\"/>"
           "</xs:sequence></xs:complexType></xs:element>"
           "<xs:element name=\"QuantidadeRps\"><xs:simpleType><xs:restriction base=\"xs:int\"><xs:maxInclusive value=\"2\"/>"
           "</xs:restriction></xs:simpleType></xs:element>"
           "<xs:element name=\"ListaRps\"><xs:complexType><xs:sequence><xs:any processContents=\"skip\" maxOccurs=\"unbounded\"/>"
           "</xs:sequence></xs:complexType></xs:element>"
           "</xs:sequence><xs:attribute name=\"Id\"/><xs:attribute name=\"versao\"/></xs:complexType></xs:element>"
           "<xs:any processContents=\"skip\" minOccurs=\"0\" maxOccurs=\"unbounded\" namespace=\"##other\"/>"
           "</xs:sequence></xs:complexType></xs:element></xs:schema>");
    gravar(pasta.path() + QStringLiteral("/tipos.xsd"), "<?xml version=\"1.0\"?><xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"/>");
    const ValidacaoEsquema dois = ValidarEsquemaXml(lote(1, 2), pasta.path());
    EXPECT_TRUE(dois.verificado);
    EXPECT_TRUE(dois.ok()) << dois.erro.toStdString();
    const ValidacaoEsquema tres = ValidarEsquemaXml(lote(1, 3), pasta.path());
    EXPECT_FALSE(tres.ok());
    EXPECT_TRUE(tres.erro.contains("QuantidadeRps")) << tres.erro.toStdString();
    EXPECT_TRUE(tres.erro.contains("linha 1")) << tres.erro.toStdString();
    EXPECT_TRUE(tres.erro.contains("nfse_v2-04.xsd"));
}

TEST(EsquemaNFSe, EachSchemaFindingIsToldInPortuguese)
{
    QTemporaryDir pasta;
    gravar(pasta.path() + QStringLiteral("/nfse_v2-04.xsd"),
           "<?xml version=\"1.0\"?>"
           "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"http://www.abrasf.org.br/nfse.xsd\""
           " xmlns=\"http://www.abrasf.org.br/nfse.xsd\" elementFormDefault=\"qualified\">"
           "<xs:element name=\"Endereco\"><xs:complexType><xs:sequence>"
           "<xs:element name=\"Endereco\"><xs:simpleType><xs:restriction base=\"xs:string\"><xs:maxLength value=\"10\"/>"
           "</xs:restriction></xs:simpleType></xs:element>"
           "<xs:element name=\"Complemento\" type=\"xs:string\" minOccurs=\"0\"/>"
           "<xs:element name=\"Bairro\" type=\"xs:string\"/>"
           "<xs:element name=\"CodigoMunicipio\" type=\"xs:int\"/>"
           "<xs:element name=\"Uf\"><xs:simpleType><xs:restriction base=\"xs:string\"><xs:enumeration value=\"SP\"/>"
           "<xs:enumeration value=\"RJ\"/></xs:restriction></xs:simpleType></xs:element>"
           "<xs:element name=\"Cep\"><xs:simpleType><xs:restriction base=\"xs:string\"><xs:pattern value=\"[0-9]{8}\"/>"
           "</xs:restriction></xs:simpleType></xs:element>"
           "<xs:element name=\"Valor\"><xs:simpleType><xs:restriction base=\"xs:decimal\"><xs:totalDigits value=\"4\"/>"
           "</xs:restriction></xs:simpleType></xs:element>"
           "</xs:sequence></xs:complexType></xs:element></xs:schema>");
    const auto endereco = [](const char *trocar, const char *por) {
        QByteArray x = "<?xml version=\"1.0\"?>\n<Endereco xmlns=\"http://www.abrasf.org.br/nfse.xsd\">\n<Endereco>Rua Um</Endereco>\n"
                       "<Bairro>Centro</Bairro>\n<CodigoMunicipio>3501608</CodigoMunicipio>\n<Uf>SP</Uf>\n<Cep>13465100</Cep>\n"
                       "<Valor>10.5</Valor>\n</Endereco>";
        return x.replace(trocar, por);
    };
    struct Caso
    {
        const char *nome;
        QByteArray xml;
        std::string erro;
    } casos[] = {
        {"fora de ordem", endereco("<Bairro>Centro</Bairro>\n", ""),
         "linha 4: o elemento CodigoMunicipio veio fora de ordem; era esperado Complemento ou Bairro."},
        {"faltando", endereco("<Uf>SP</Uf>\n<Cep>13465100</Cep>\n<Valor>10.5</Valor>\n", ""),
         "linha 2: falta o elemento Uf dentro do elemento Endereco."},
        {"fora da lista", endereco("<Uf>SP</Uf>", "<Uf>XX</Uf>"), "linha 6: o valor \"XX\" do elemento Uf não está entre os valores aceitos."},
        {"padrão", endereco("13465100", "13465-10"), "linha 7: o valor \"13465-10\" do elemento Cep não está no formato exigido."},
        {"tamanho", endereco("Rua Um", "Rua Um Dois Tres"),
         "linha 3: o valor \"Rua Um Dois Tres\" do elemento Endereco tem 16 caracteres (máximo 10 caracteres)."},
        // A long value is quoted by its start.
        {"tamanho, longo", endereco("Rua Um", std::string(2000, 'x').c_str()),
         "linha 3: o valor \"" + std::string(60, 'x') + "…\" do elemento Endereco tem 2000 caracteres (máximo 10 caracteres)."},
        {"dígitos", endereco("10.5", "10.505"), "linha 8: o valor \"10.505\" do elemento Valor tem dígitos demais."},
        {"tipo", endereco("3501608", "Americana"), "linha 5: o valor \"Americana\" do elemento CodigoMunicipio não é do tipo exigido."},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const ValidacaoEsquema v = ValidarEsquemaXml(caso.xml, pasta.path());
        EXPECT_EQ(v.erro, QStringLiteral("Falha na validação do schema (nfse_v2-04.xsd), ") + QString::fromStdString(caso.erro));
        for (const char *ingles : {"Expected", "Element", "not ", "value", "facet"})
            EXPECT_FALSE(v.erro.contains(QLatin1String(ingles))) << v.erro.toStdString();
    }
    EXPECT_TRUE(ValidarEsquemaXml(endereco("", ""), pasta.path()).ok());
}

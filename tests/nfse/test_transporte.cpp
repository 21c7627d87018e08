// SOAP over TLS with the client certificate against the local municipality
// server, and the reading of what municipalities answer.
#include "Captura.h"
#include "CertificadosTeste.h"
#include "LeituraArquivos.h"
#include "ServidorNfseTeste.h"

#include "common/library/Instalacao.h"
#include "nfse/RespostaXml.h"
#include "nfse/ConfiguracaoNFSe.h"
#include "nfse/DanfseNFSe.h"
#include "nfse/UStatusNFSe.h"
#include "nfse/provedor/AssinaturaXml.h"
#include "nfse/provedor/CertificadoA1.h"
#include "nfse/provedor/RespostaAbrasf.h"
#include "nfse/provedor/ProvedorNFSe.h"
#include "nfse/provedor/TransporteSoap.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <functional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace transporte_nfse {

// How far `passo` grows the peak resident size, run in a forked child: wait4's
// ru_maxrss less the resident size the child had at the fork (its peak first
// set back to that, the size handed back through a pipe). -1 when the child failed.
qint64 CrescimentoMemoria(const std::function<void()> &passo)
{
    // Carries a single number from child to parent: the resident size measured just before the
    // step runs.
    int tubo[2];
    if (pipe(tubo) != 0)
        return -1;
    const pid_t filho = fork();
    // The child leaves by _exit, so it does not run the test program's exit handlers or flush
    // output buffers copied from the parent.
    if (filho == 0) {
        close(tubo[0]);
        if (FILE *f = fopen("/proc/self/clear_refs", "w")) {
            fputs("5", f);
            fclose(f);
        }
        qint64 residente = -1;
        if (FILE *f = fopen("/proc/self/statm", "r")) {
            long paginas = 0, presentes = 0;
            // The second number of statm is the count of resident pages: 5000 pages of 4096 bytes
            // give 20,480,000. If it cannot be read, -1 travels through the pipe and the parent
            // reports failure.
            if (fscanf(f, "%ld %ld", &paginas, &presentes) == 2)
                residente = qint64(presentes) * sysconf(_SC_PAGESIZE);
            fclose(f);
        }
        // Sent before the step, so the measurement itself is over by then. Eight bytes fit in the
        // pipe's buffer, so the child does not wait for the parent to read.
        if (write(tubo[1], &residente, sizeof residente) != sizeof residente)
            _exit(2);
        close(tubo[1]);
        passo();
        _exit(0);
    }
    // The parent must drop its own writing end before reading: otherwise a child that died without
    // writing would leave the read waiting for ever instead of meeting the end of the pipe.
    close(tubo[1]);
    qint64 inicio = -1;
    const bool leu = filho > 0 && read(tubo[0], &inicio, sizeof inicio) == sizeof inicio;
    close(tubo[0]);
    int estado = 0;
    rusage uso{};
    // wait4 both reaps the child and fills `uso`. A child killed by a signal, for instance for
    // want of memory, fails WIFEXITED and gives -1, which the callers catch with
    // EXPECT_GE(crescimento, 0).
    if (filho < 0 || wait4(filho, &estado, 0, &uso) != filho || !WIFEXITED(estado) || WEXITSTATUS(estado) != 0 || !leu || inicio < 0)
        return -1;
    // Linux gives ru_maxrss in kilobytes, the starting size is in bytes. A peak of 30,000 KB over
    // a start of 20,480,000 bytes is a growth of 10,240,000.
    return qint64(uso.ru_maxrss) * 1024 - inicio;
}

// What may grow besides the limit: nothing, but under AddressSanitizer, whose
// quarantine keeps every block freed, the growth of a bare QXmlStreamReader
// pass over the same text.
template<typename Texto>
qint64 FolgaSanitizador(const Texto &texto)
{
#if defined(__SANITIZE_ADDRESS__)
    // Measured in a child of its own, with the same function, so both figures carry the same
    // overhead. The loop also ends on malformed text, since atEnd() turns true after an error.
    return CrescimentoMemoria([&texto] {
        QXmlStreamReader x(texto);
        while (!x.atEnd())
            x.readNext();
    });
#else
    (void)texto;
    return 0;
#endif
}

// Reads a test certificate or throws with the reader's message, so a bad fixture stops the test at
// once rather than showing up later as a TLS failure. Validity is judged as of 200 days ago.
CertificadoA1 ler(const QString &arquivo)
{
    const CertificadosTeste &c = CertificadosTeste::Da();
    // The expired file is read for the transport's sake only: the provider refuses it before this.
    LeituraCertificado l = LerCertificadoA1(arquivo, c.senha, QDateTime::currentDateTimeUtc().addDays(-200));
    if (!l.certificado)
        throw std::runtime_error(l.mensagem.toStdString());
    return *l.certificado;
}

// The smallest batch that can be signed: LoteRps has the Id the signature refers to, and
// NumeroLote is the value a test changes after signing.
const QByteArray LoteSimples = "<EnviarLoteRpsEnvio xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><LoteRps Id=\"Lote1\" versao=\"2.04\">"
                               "<NumeroLote>1</NumeroLote></LoteRps></EnviarLoteRpsEnvio>";

// Builds a request that should succeed against the local server. The failure cases start from it
// and spoil one part, so the failure seen comes from that part.
PedidoSoap pedido(const ServidorNfseTeste &s, const CertificadoA1 &cert, const QByteArray &dados)
{
    PedidoSoap p;
    p.endereco = s.endereco();
    p.acao = "http://nfse.abrasf.org.br/RecepcionarLoteRps";
    p.envelope = EnvelopeAbrasf("RecepcionarLoteRps", CabecalhoAbrasf(), dados, false);
    p.certificadoPem = cert.certificadoPem;
    p.chavePem = cert.chavePem;
    // The authority that vouches for the local server; with this path emptied the same request
    // ends as a certificate failure.
    p.arquivoCa = CertificadosTeste::Da().caArquivo;
    // The idle limit is far below the total one, so a server that hangs is stopped after a second
    // as TempoInatividade and not after twenty as a total timeout.
    p.limiteInatividadeMs = 1000;
    p.limiteTotalMs = 20000;
    return p;
}

} // namespace transporte_nfse

using namespace transporte_nfse;

// The whole path of a batch: signed with the client's key, sent with the same certificate in the
// TLS handshake, checked by the server, and its reply parsed. A reply is scripted with roteiro()
// before the call that should receive it.
TEST(TransporteNFSe, SignedBatchReachesTheServerOverMutualTls)
{
    ServidorNfseTeste servidor;
    const CertificadoA1 cert = ler(CertificadosTeste::Da().cliente);
    const ResultadoXml assinado = AssinarXml(LoteSimples, {"LoteRps"}, cert);
    ASSERT_TRUE(assinado.ok());
    ServidorNfseTeste::Cenario recebido;
    recebido.protocolo = QStringLiteral("PROT-123");
    servidor.roteiro(recebido);
    const Http::Resposta r = EnviarSoapAguardando(pedido(servidor, cert, assinado.xml));
    ASSERT_EQ(r.falha, Http::Falha::Nenhuma) << r.erro.toStdString();
    ASSERT_EQ(servidor.chamadas().size(), 1);
    EXPECT_EQ(servidor.chamadas()[0].operacao, "RecepcionarLoteRps");
    EXPECT_TRUE(servidor.chamadas()[0].assinaturaValida);
    // The action goes out inside double quotes, which belong to the header's value.
    EXPECT_EQ(servidor.http().requisicoes()[0].cabecalho("SOAPAction"), "\"http://nfse.abrasf.org.br/RecepcionarLoteRps\"");
    const RespostaAbrasf resposta = LerRespostaAbrasf(r.corpo, QStringLiteral("lote-1-ret.xml"));
    EXPECT_TRUE(resposta.lida());
    EXPECT_EQ(resposta.protocolo, "PROT-123");
    EXPECT_EQ(resposta.dataRecebimento, QDateTime(QDate(2026, 12, 1), QTime(10, 0)));

    // A signature that no longer matches what it signed is refused by the municipality.
    QByteArray alterado = assinado.xml;
    // Changes the signed content and leaves the signature as it was, so its digest no longer
    // matches. The refusal still arrives as an ordinary reply and shows in the message code, not
    // as a transport failure.
    alterado.replace("<NumeroLote>1</NumeroLote>", "<NumeroLote>2</NumeroLote>");
    const Http::Resposta recusa = EnviarSoapAguardando(pedido(servidor, cert, alterado));
    EXPECT_TRUE(LerRespostaAbrasf(recusa.corpo, QStringLiteral("x")).temCodigo(QStringLiteral("E999")));
}

TEST(TransporteNFSe, EachTransportFailureIsNamed)
{
    const CertificadosTeste &c = CertificadosTeste::Da();
    const CertificadoA1 cert = ler(c.cliente);
    const QByteArray dados = AssinarXml(LoteSimples, {"LoteRps"}, cert).xml;
    struct Caso
    {
        const char *nome;
        // Runs after the request is built, so it can script the server's next behaviour or
        // overwrite a field of the request.
        std::function<void(ServidorNfseTeste &, PedidoSoap &)> preparar;
        Http::Falha falha;
    } casos[] = {
        {"sem certificado do cliente", [](ServidorNfseTeste &, PedidoSoap &p) { p.certificadoPem.clear(); p.chavePem.clear(); },
         Http::Falha::Transporte},
        {"cliente de outra AC", [&](ServidorNfseTeste &, PedidoSoap &p) {
             // Certificate and key are replaced together: a certificate with another's key would
             // fail on the client's side, before the server could reject its issuer.
             const CertificadoA1 outro = ler(c.clienteOutraCa);
             p.certificadoPem = outro.certificadoPem;
             p.chavePem = outro.chavePem;
         }, Http::Falha::Transporte},
        {"servidor não confiável", [](ServidorNfseTeste &, PedidoSoap &p) { p.arquivoCa.clear(); }, Http::Falha::Certificado},
        {"travado", [](ServidorNfseTeste &s, PedidoSoap &) { s.http().travarProxima(); }, Http::Falha::TempoInatividade},
        {"derrubado", [](ServidorNfseTeste &s, PedidoSoap &) { s.http().derrubarProxima(); }, Http::Falha::Transporte},
        {"erro 500", [](ServidorNfseTeste &s, PedidoSoap &) { s.http().responder("erro interno", 500); }, Http::Falha::Status},
        {"endereço fora do loopback sem https", [](ServidorNfseTeste &, PedidoSoap &p) { p.endereco = "http://10.1.2.3/nfse"; },
         Http::Falha::Endereco},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A new server for each case, so a hang, a drop or an error 500 scripted for one cannot
        // reach the next.
        ServidorNfseTeste servidor;
        PedidoSoap p = pedido(servidor, cert, dados);
        caso.preparar(servidor, p);
        const Http::Resposta r = EnviarSoapAguardando(p);
        // A handshake broken off by the other side can surface as a lost connection or as a
        // certificate problem, depending on when the client notices, so both are accepted here.
        // The other cases must match exactly.
        if (caso.falha == Http::Falha::Transporte)
            EXPECT_TRUE(r.falha == Http::Falha::Transporte || r.falha == Http::Falha::Certificado) << r.erro.toStdString();
        else
            EXPECT_EQ(r.falha, caso.falha) << r.erro.toStdString();
        EXPECT_FALSE(r.erro.isEmpty());
        // The error text reaches the user, so the certificate's password must not be in it.
        EXPECT_FALSE(r.erro.contains(c.senha));
        // The user's words name the server; libcurl's English goes to the log only.
        if (r.falha != Http::Falha::Status && r.falha != Http::Falha::Endereco) {
            EXPECT_TRUE(r.erro.contains(QStringLiteral("127.0.0.1 porta "))) << r.erro.toStdString();
            EXPECT_FALSE(r.erro.contains(QRegularExpression(QStringLiteral("\\b(Failed|failed|Connection|connection|timed|error|SSL|Recv)\\b"))))
                << r.erro.toStdString();
        }
        // When the server's certificate is not accepted, the message must name the setting that
        // holds the authority's file, so the user knows what to correct.
        if (caso.falha == Http::Falha::Certificado) {
            EXPECT_TRUE(r.erro.contains(QStringLiteral("[NFSE] ArquivoCA do Velquora.ini"))) << r.erro.toStdString();
        }
    }
}

// Feeds the parser replies in the shapes municipalities use: prefixed or plain tags, content
// inline or escaped inside a carrier element, SOAP faults and broken XML. Each case has its own
// check, because what matters differs from one to the next.
TEST(RespostaNFSe, RepliesAreReadWhateverTheirWrapping)
{
    struct Caso
    {
        const char *nome;
        QByteArray corpo;
        std::function<void(const RespostaAbrasf &)> conferir;
    } casos[] = {
        {"prefixos e conteúdo em linha",
         "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><ns2:X xmlns:ns2=\"urn:a\">"
         "<ns2:ListaMensagemRetorno><ns2:MensagemRetorno><ns2:Codigo>E79</ns2:Codigo><ns2:Mensagem>Nota já cancelada</ns2:Mensagem>"
         "</ns2:MensagemRetorno></ns2:ListaMensagemRetorno></ns2:X></s:Body></s:Envelope>",
         [](const RespostaAbrasf &r) {
             // Found under its local name, although the reply writes it as ns2:Codigo. The next
             // case shows that codes compare whole: E790 does not count as E79.
             EXPECT_TRUE(r.temCodigo(QStringLiteral("E79")));
             EXPECT_EQ(r.textoMensagens(), "E79 - Nota já cancelada");
         }},
        {"E790 não é E79",
         "<r><MensagemRetorno><Codigo>E790</Codigo><Mensagem>outro</Mensagem></MensagemRetorno></r>",
         [](const RespostaAbrasf &r) { EXPECT_FALSE(r.temCodigo(QStringLiteral("E79"))); }},
        {"conteúdo escapado com notas",
         "<Envelope><Body><R><return>&lt;ConsultarLoteRpsResposta&gt;&lt;Situacao&gt;4&lt;/Situacao&gt;&lt;ListaNfse&gt;&lt;CompNfse&gt;"
         "&lt;Nfse&gt;&lt;InfNfse&gt;&lt;Numero&gt;77&lt;/Numero&gt;&lt;CodigoVerificacao&gt;AB12&lt;/CodigoVerificacao&gt;"
         "&lt;PrestadorServico&gt;&lt;Endereco&gt;&lt;Numero&gt;10&lt;/Numero&gt;&lt;/Endereco&gt;&lt;/PrestadorServico&gt;"
         "&lt;DeclaracaoPrestacaoServico&gt;&lt;InfDeclaracaoPrestacaoServico&gt;&lt;Rps&gt;&lt;IdentificacaoRps&gt;"
         "&lt;Numero&gt;51&lt;/Numero&gt;&lt;Serie&gt;UNICA&lt;/Serie&gt;&lt;/IdentificacaoRps&gt;&lt;/Rps&gt;"
         "&lt;/InfDeclaracaoPrestacaoServico&gt;&lt;/DeclaracaoPrestacaoServico&gt;&lt;/InfNfse&gt;&lt;/Nfse&gt;&lt;/CompNfse&gt;"
         "&lt;/ListaNfse&gt;&lt;/ConsultarLoteRpsResposta&gt;</return></R></Body></Envelope>",
         [](const RespostaAbrasf &r) {
             EXPECT_EQ(r.situacao, 4);
             ASSERT_EQ(r.notas.size(), 1);
             // The reply holds three elements called Numero: the note's (77), the address's (10)
             // and the receipt's (51). Where each one sits decides which field it fills.
             EXPECT_EQ(r.notas[0].numero, "77");
             EXPECT_EQ(r.notas[0].codigoVerificacao, "AB12");
             EXPECT_EQ(r.notas[0].rpsNumero, "51");
         }},
        {"falha SOAP 1.2",
         "<env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\"><env:Body><env:Fault><env:Reason>"
         "<env:Text xml:lang=\"pt\">Serviço indisponível</env:Text></env:Reason></env:Fault></env:Body></env:Envelope>",
         [](const RespostaAbrasf &r) { EXPECT_EQ(r.falhaSoap, "Serviço indisponível"); }},
        {"ilegível", "<Envelope><Body>\n<Protocolo>1</Body>",
         [](const RespostaAbrasf &r) {
             // Protocolo is closed by the wrong tag on the second line. The 1 it held had been met
             // by then, yet the protocol stays empty: an unreadable reply hands over no half-read
             // values.
             EXPECT_FALSE(r.lida());
             EXPECT_TRUE(r.ilegivel.contains("lote-9-ret.xml, linha 2")) << r.ilegivel.toStdString();
             EXPECT_TRUE(r.protocolo.isEmpty());
         }},
        // Text that only looks like XML is text: the note is read with its number.
        {"discriminação com << >>",
         "<r><ListaNfse><CompNfse><Nfse><InfNfse><Numero>81</Numero><DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico>"
         "<Servico><Discriminacao>&lt;&lt;Taxa&gt;&gt; jan/2026</Discriminacao></Servico></InfDeclaracaoPrestacaoServico>"
         "</DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse></ListaNfse></r>",
         [](const RespostaAbrasf &r) {
             // Unescaped, the description starts with "<<Taxa", which is not markup. Parsing it as
             // a nested document would fail and lose the note around it.
             EXPECT_TRUE(r.lida()) << r.ilegivel.toStdString();
             ASSERT_EQ(r.notas.size(), 1);
             EXPECT_EQ(r.notas[0].numero, "81");
         }},
        {"marcação escapada dentro do conteúdo escapado",
         "<Envelope><Body><outputXML>&lt;ListaNfse&gt;&lt;CompNfse&gt;&lt;Nfse&gt;&lt;InfNfse&gt;&lt;Numero&gt;82&lt;/Numero&gt;"
         "&lt;Discriminacao&gt;&amp;lt;b&amp;gt;Taxa&amp;lt;/b&amp;gt; x&lt;/Discriminacao&gt;"
         "&lt;OutrasInformacoes&gt;&amp;lt;?xml version=\"1.0\"?&amp;gt;&amp;lt;a&amp;gt;&lt;/OutrasInformacoes&gt;"
         "&lt;/InfNfse&gt;&lt;/Nfse&gt;&lt;/CompNfse&gt;&lt;/ListaNfse&gt;</outputXML></Body></Envelope>",
         [](const RespostaAbrasf &r) {
             // The payload is unescaped once: `&amp;lt;b` becomes `&lt;b`, which is still text
             // within the inner document. A second unescaping would turn the description into tags
             // and the other field into a stray XML declaration.
             EXPECT_TRUE(r.lida()) << r.ilegivel.toStdString();
             ASSERT_EQ(r.notas.size(), 1);
             EXPECT_EQ(r.notas[0].numero, "82");
         }},
        {"XML escapado fora de um elemento portador",
         "<r><Protocolo>9</Protocolo><Observacao>&lt;nao fecha</Observacao></r>",
         [](const RespostaAbrasf &r) {
             // Observacao is not an element that carries a document, so its unclosed "<nao fecha"
             // stays text and the reply remains readable.
             EXPECT_TRUE(r.lida()) << r.ilegivel.toStdString();
             EXPECT_EQ(r.protocolo, "9");
         }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        c.conferir(LerRespostaAbrasf(c.corpo, QStringLiteral("lote-9-ret.xml")));
    }
}

namespace transporte_nfse {

// An installation folder whose agency file points the municipality at the local server.
struct Agencia
{
    // Lives as long as the object: the agency's files, and the notes a provider writes beneath it,
    // go away with it at the end of the test.
    QTemporaryDir pasta;
    ServidorNfseTeste servidor;
    explicit Agencia(const QString &marcas = {})
    {
        // Process-wide setting, undone by the destructor. Two Agencia objects alive at once would
        // overwrite each other's folder.
        Instalacao::DefinirPastaExecutavel(pasta.path());
        QFile f(pasta.filePath(QStringLiteral("MunicipiosNFSe.tsv")));
        f.open(QIODevice::WriteOnly);
        // Tab-separated columns: city, provider, flags, the test environment's address and the
        // production one. The last is empty, which the test of missing settings relies on.
        f.write("# a agência\nAmericana/3501608/SP\tABRASF\t" + marcas.toUtf8() + "\t" + servidor.endereco() + "\t\n");
        f.close();
        QFile ini(pasta.filePath(QStringLiteral("Velquora.ini")));
        ini.open(QIODevice::WriteOnly);
        // Lets the provider accept the local server's certificate through the installation's own
        // setting, as it would a municipality's.
        ini.write("[NFSE]\nArquivoCA=" + CertificadosTeste::Da().caArquivo.toUtf8() + "\n");
    }
    ~Agencia() { Instalacao::DefinirPastaExecutavel(QString()); }

    // A complete configuration for the test environment. Entries in `extra` replace those of the
    // same key, so a test states just the setting it changes.
    ConfiguracaoNFSe configuracao(QVariantMap extra = {}) const
    {
        const CertificadosTeste &c = CertificadosTeste::Da();
        QVariantMap m{{"NC_CIDADE", "Americana/3501608/SP"}, {"NC_CNPJ", "11222333000181"}, {"NC_INSCRMUNICIPAL", "98765"},
                      {"NC_CERTIFICADOCAMINHO", c.cliente}, {"NC_CERTIFICADOSENHA", c.senha}, {"NC_WEBSERVICEAMBIENTE", "H"},
                      {"NC_PASTAARQUIVOS", pasta.filePath(QStringLiteral("xml"))}, {"NC_SALVARARQUIVOS", "S"}};
        for (auto i = extra.cbegin(); i != extra.cend(); ++i)
            m.insert(i.key(), i.value());
        return ConfiguracaoNFSe(1, m);
    }
};

// A receipt with the fields a batch needs. Its provider CNPJ and city code repeat those of
// Agencia::configuracao(), so keep the two in step.
RpsAbrasf rps(int numero)
{
    RpsAbrasf r;
    r.numero = numero;
    r.dataEmissao = QDate(2026, 12, 1);
    r.valorServicos = Currency::fromInt(100);
    r.itemListaServico = QStringLiteral("1005");
    r.discriminacao = QStringLiteral("Corretagem");
    r.codigoMunicipio = QStringLiteral("3501608");
    r.prestadorCnpj = QStringLiteral("11222333000181");
    r.tomadorDocumento = QStringLiteral("12345678909");
    return r;
}

} // namespace transporte_nfse

// Guards the cost of namespace handling in deeply nested replies. What may be limited is the
// number of prefixes in scope, not the depth or the total of declarations, and the memory used is
// bounded in each case.
TEST(RespostaNFSe, NamespaceDeclarationsCostThePrefixesInScopeNotTheDepth)
{
    const QByteArray nota = "<CompNfse><Nfse><InfNfse><Numero>91</Numero></InfNfse></Nfse></CompNfse>";
    // Wraps `fundo` in `niveis` nested elements, asking `declaracoes` for the attributes of each
    // level. The reserved 64 bytes a level are an estimate; the text grows further when the
    // declarations are longer.
    const auto aninhada = [](int niveis, const std::function<QByteArray(int)> &declaracoes, const QByteArray &fundo) {
        QByteArray x;
        x.reserve(niveis * 64 + fundo.size());
        for (int i = 0; i < niveis; ++i)
            x += "<n" + declaracoes(i) + ">";
        x += fundo;
        for (int i = 0; i < niveis; ++i)
            x += "</n>";
        return x;
    };
    struct Caso
    {
        const char *nome;
        QByteArray corpo;
        const char *ilegivel;  // empty: read
        // Expected notes: none when the reply is refused, and none in the last case, whose
        // innermost content is a protocol.
        int notas;
    } casos[] = {
        {"um prefixo declarado de novo em 9 990 níveis",
         aninhada(9990, [](int) { return QByteArray(" xmlns:p=\"urn:velquora:prefixo:repetido\""); }, nota), nullptr, 1},
        {"9 990 prefixos distintos", aninhada(9990, [](int i) { return " xmlns:p" + QByteArray::number(i) + "=\"urn:p\""; }, nota),
         "declarações de namespace demais na NFS-e (9990 em escopo; o limite é 100)", 0},
        {"5 000 níveis de dez, sem nota",
         aninhada(5000,
                  [](int i) {
                      QByteArray d;
                      // The same ten prefixes are declared at every level with a new URI: 50,000
                      // declarations over 5000 levels, but ten in scope at any point, so the reply
                      // is within the limit.
                      for (int j = 0; j < 10; ++j)
                          d += " xmlns:q" + QByteArray::number(j) + "=\"urn:q" + QByteArray::number(i) + "\"";
                      return d;
                  },
                  "<Protocolo>7</Protocolo>"),
         nullptr, 0},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const RespostaAbrasf r = LerRespostaAbrasf(caso.corpo, QStringLiteral("lote-9-ret.xml"));
        // A refused reply must give no notes at all, even though the note itself is well formed.
        if (caso.ilegivel) {
            EXPECT_TRUE(r.ilegivel.contains(QString::fromUtf8(caso.ilegivel))) << r.ilegivel.toStdString();
            EXPECT_TRUE(r.notas.isEmpty());
        } else {
            EXPECT_TRUE(r.lida()) << r.ilegivel.toStdString();
        }
        ASSERT_EQ(r.notas.size(), caso.notas);
        if (caso.notas) {  // the one binding in scope, once
            EXPECT_EQ(r.notas[0].xml.count("xmlns"), 1) << r.notas[0].xml.left(200).toStdString();
        }
        // The reply is parsed a second time, in the child, because the growth has to be measured
        // apart from the parse whose result is checked above.
        const qint64 crescimento = CrescimentoMemoria([&caso] { LerRespostaAbrasf(caso.corpo, QStringLiteral("lote-9-ret.xml")); });
        EXPECT_GE(crescimento, 0);
        // A fixed 64 MiB, whatever the nesting. Copying the scope at each level would hold about
        // 50 million bindings for 9990 distinct prefixes (9990 * 9991 / 2), far beyond it.
        EXPECT_LE(crescimento, (64LL << 20) + FolgaSanitizador(caso.corpo)) << caso.corpo.size();
    }
}

// A stored note carries the declarations it inherits, so long URIs on the root are repeated in
// each note. The test bounds that multiplication, both in what is kept and in the memory used on
// the way.
TEST(RespostaNFSe, TheKeptNotesStayWithinASmallMultipleOfTheReply)
{
    // `prefixos` URIs of `tamanho` characters declared on the root, then `notas` small notes.
    const auto resposta = [](int prefixos, int tamanho, int notas) {
        // The URI is "urn:" plus filler, so it has exactly `tamanho` characters, which must be at
        // least 4. For 90 URIs of 1000 characters and 300 notes, a reply of little more than 100
        // KB would turn into 27 million characters of copied URIs.
        QByteArray x = "<ConsultarLoteRpsResposta";
        for (int i = 0; i < prefixos; ++i)
            x += " xmlns:p" + QByteArray::number(i) + "=\"urn:" + QByteArray(tamanho - 4, 'u') + "\"";
        x += "><Situacao>4</Situacao><ListaNfse>";
        for (int i = 0; i < notas; ++i)
            x += "<CompNfse><Nfse><InfNfse><Numero>" + QByteArray::number(i + 1) + "</Numero></InfNfse></Nfse></CompNfse>";
        return x + "</ListaNfse></ConsultarLoteRpsResposta>";
    };
    struct Caso
    {
        const char *nome;
        QByteArray corpo;
        const char *ilegivel;  // empty: read
    } casos[] = {
        {"uma URI de 100 000 caracteres", resposta(1, 100000, 2000), "URI de namespace com mais de 1024 caracteres"},
        {"90 URIs de 3 000 caracteres", resposta(90, 3000, 1000), "URI de namespace com mais de 1024 caracteres"},
        {"90 URIs de 1 000 caracteres", resposta(90, 1000, 300), "declarações de namespace herdadas pelas NFS-e maiores que a própria resposta"},
        {"três prefixos, como as prefeituras", resposta(3, 40, 300), nullptr},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const RespostaAbrasf r = LerRespostaAbrasf(caso.corpo, QStringLiteral("lote-9-ret.xml"));
        qint64 mantido = 0;
        // Adds up what the result holds on to. The bound applies to refused replies too, so a
        // refusal may not come after the copies have been kept.
        for (const NotaRetornoNFSe &n : r.notas)
            mantido += n.xml.size();
        EXPECT_LE(mantido, 2 * caso.corpo.size() + 64 * 1024);
        if (caso.ilegivel) {
            EXPECT_TRUE(r.ilegivel.contains(QString::fromUtf8(caso.ilegivel))) << r.ilegivel.toStdString();
        } else {
            EXPECT_TRUE(r.lida()) << r.ilegivel.toStdString();
            // The one readable case asks for 300 notes; a new one with another count needs this
            // number changed.
            EXPECT_EQ(r.notas.size(), 300);
        }
        const qint64 crescimento = CrescimentoMemoria([&caso] { LerRespostaAbrasf(caso.corpo, QStringLiteral("lote-9-ret.xml")); });
        EXPECT_GE(crescimento, 0);
        // Allows working memory of eight times the reply plus 16 MiB, well under the 27 million
        // characters per copy that the third case could otherwise reach.
        EXPECT_LE(crescimento, 8 * caso.corpo.size() + (16LL << 20) + FolgaSanitizador(caso.corpo)) << caso.corpo.size();
    }
}

TEST(RespostaNFSe, TheIndentedViewNeverPassesFourTimesTheReply)
{
    // Each level costs seven characters, three for the opening tag and four for the closing one;
    // the size of the widest case below is worked out from that.
    const auto aninhado = [](int niveis, const QByteArray &meio) {
        QByteArray x;
        for (int i = 0; i < niveis; ++i)
            x += "<a>";
        x += meio;
        for (int i = 0; i < niveis; ++i)
            x += "</a>";
        return QString::fromUtf8(x);
    };
    // 198 levels and as many leaves as keep it under the size limit: 398 spaces before each.
    const qsizetype folhas = (LimiteTamanhoIndentado - 198 * 7) / 4;
    const QString larga = aninhado(198, QByteArray("<b/>").repeated(folhas));
    // The text must be under the size limit, so that its refusal below comes from how much the
    // indentation would add and not from its length.
    ASSERT_LE(larga.size(), LimiteTamanhoIndentado);
    struct Caso
    {
        const char *nome;
        QString resposta;
        // Whether the view should differ from the reply. When indenting would cost too much,
        // XmlIndentado gives the text back unchanged, and the comparison below relies on it.
        bool indentada;
    } casos[] = {
        {"nota real", QString::fromUtf8(ServidorNfseTeste::NotaCompleta(7, QStringLiteral("501"), true)), true},
        {"larga e funda", larga, false},
        {"200 níveis", aninhado(200, "<b>1</b><c/>"), false},
        {"escapada", QStringLiteral("<r>") + QStringLiteral("<a>&lt;b&gt;&amp;</a>").repeated(5000) + QStringLiteral("</r>"), true},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString vista = XmlIndentado(caso.resposta);
        // For 200 levels the reply has 1412 characters, while two spaces a level would add about
        // 80,000 across its opening and closing tags.
        EXPECT_LE(vista.size(), 4 * caso.resposta.size());
        EXPECT_EQ(vista != caso.resposta, caso.indentada);
    }
    // Only the wide and deep text is measured: fully indented, it would put hundreds of spaces
    // before every four-character leaf.
    const qint64 crescimento = CrescimentoMemoria([&larga] { XmlIndentado(larga); });

    EXPECT_GE(crescimento, 0);
    EXPECT_LE(crescimento, (64LL << 20) + FolgaSanitizador(larga));
}

// Starts from settings that load and changes one at a time. Each refusal must give its reason, as
// a category the program can act on and as a message the user can follow.
TEST(ProvedorAbrasf, SettingsLoadTheProviderOrNameWhatIsMissing)
{
    Agencia a;
    const QDateTime agora = QDateTime::currentDateTimeUtc();
    EXPECT_TRUE(CarregarProvedorNFSe(a.configuracao(), agora).provedor);
    const CarregamentoProvedor producao = CarregarProvedorNFSe(a.configuracao({{"NC_WEBSERVICEAMBIENTE", "P"}}), agora);
    EXPECT_EQ(producao.motivo, MotivoNFSe::Configuracao);
    EXPECT_EQ(producao.mensagem, "Não há endereço de web service da NFS-e para a cidade Americana/3501608/SP no ambiente de produção. "
                                 "Informe-o em Configurar NFS-e, aba WebService.");
    // The address is logged at every call: one with a password is not used even from the agency's file.
    const CarregamentoProvedor credenciais =
        CarregarProvedorNFSe(a.configuracao({{"NC_CIDADE", "Anapolis/5201108/GO"}, {"NC_ENDERECOHOMOLOGACAO", "https://u:s@exemplo.gov.br/ws"}}),
                             agora);
    EXPECT_EQ(credenciais.motivo, MotivoNFSe::Configuracao);
    EXPECT_TRUE(credenciais.mensagem.contains("não pode conter usuário ou senha")) << credenciais.mensagem.toStdString();
    // Judged at the present moment, unlike in ler(), so the expired certificate is refused while
    // loading, before any connection.
    const CarregamentoProvedor vencido = CarregarProvedorNFSe(a.configuracao({{"NC_CERTIFICADOCAMINHO", CertificadosTeste::Da().clienteVencido}}), agora);
    EXPECT_EQ(vencido.motivo, MotivoNFSe::Certificado);
    EXPECT_TRUE(vencido.mensagem.contains("fora da validade"));
    // The message may say the password is wrong, but must not give away the right one.
    const CarregamentoProvedor senha = CarregarProvedorNFSe(a.configuracao({{"NC_CERTIFICADOSENHA", "errada"}}), agora);
    EXPECT_EQ(senha.motivo, MotivoNFSe::Certificado);
    EXPECT_FALSE(senha.mensagem.contains(CertificadosTeste::Da().senha));
}

// Follows one provider through a batch's life: build, send, query, keep the notes, cancel, and
// then the ways a municipality can say no. Each scenario is scripted just before the call it
// answers, so the order of these blocks matters.
TEST(ProvedorAbrasf, BatchIsSentQueriedAndItsNoteCancelled)
{
    Agencia a;
    std::unique_ptr<ProvedorNFSe> p = CarregarProvedorNFSe(a.configuracao(), QDateTime::currentDateTimeUtc()).provedor;
    ASSERT_TRUE(p);
    QString erro;
    MotivoNFSe motivo = MotivoNFSe::Nenhum;
    // An empty result means the batch could not be built, with the explanation in `erro` and
    // `motivo`. Nothing has been sent yet.
    const QByteArray lote = p->MontarLote(3, {rps(7), rps(8)}, &erro, &motivo);
    ASSERT_FALSE(lote.isEmpty()) << erro.toStdString();

    ServidorNfseTeste::Cenario recebido;
    recebido.protocolo = QStringLiteral("P-3");
    a.servidor.roteiro(recebido);
    const ResultadoNFSe envio = p->TransmitirLote(3, lote);
    ASSERT_TRUE(envio.aceito()) << envio.texto().toStdString();
    EXPECT_EQ(envio.resposta.protocolo, "P-3");
    // Two receipts and the batch around them: 2 + 1 signatures.
    EXPECT_EQ(a.servidor.chamadas().last().assinaturas, 3);
    EXPECT_TRUE(a.servidor.chamadas().last().assinaturaValida);
    // The folder goes by the month of the exchange, not by the emission date of the receipts. The
    // file names start with the batch number.
    const QString pastaMes = a.pasta.filePath(QStringLiteral("xml/") + QDate::currentDate().toString(QStringLiteral("yyyyMM")));
    EXPECT_TRUE(QFile::exists(pastaMes + QStringLiteral("/3-env-lot.xml")));
    EXPECT_TRUE(QFile::exists(pastaMes + QStringLiteral("/3-lote-ret-soap.xml")));

    ServidorNfseTeste::Cenario processado;
    processado.tipo = ServidorNfseTeste::Tipo::Situacao;
    processado.situacao = 4;
    // The notes come back in the opposite order to the receipts, so a result has to be matched by
    // its RPS number. That is why receipt 7 is found at index 1 below.
    processado.notas = {{8, QStringLiteral("502")}, {7, QStringLiteral("501")}};
    a.servidor.roteiro(processado);
    ResultadoNFSe consulta = p->ConsultarLote(QStringLiteral("P-3"));
    // Takes the result by reference and writes each kept note's path in `arquivo`, which
    // CarregarXmlNota needs further down.
    p->GuardarNotas(consulta);
    ASSERT_TRUE(consulta.respondeu());
    EXPECT_EQ(consulta.resposta.situacao, 4);
    ASSERT_EQ(consulta.resposta.notas.size(), 2);
    EXPECT_EQ(consulta.resposta.notas[1].rpsNumero, "7");
    const std::optional<NotaNFSeXml> nota = CarregarXmlNota(consulta.resposta.notas[1].arquivo);
    ASSERT_TRUE(nota);
    EXPECT_EQ(nota->numero, "501");
    EXPECT_EQ(nota->codigoVerificacao, "CV501");
    EXPECT_EQ(nota->rpsNumero, "7");

    ServidorNfseTeste::Cenario cancelada;
    cancelada.tipo = ServidorNfseTeste::Tipo::Cancelada;
    a.servidor.roteiro(cancelada);
    const ResultadoNFSe cancelamento = p->CancelarNota(QStringLiteral("501"), QStringLiteral("2"));
    EXPECT_TRUE(cancelamento.resposta.cancelada);
    EXPECT_TRUE(a.servidor.chamadas().last().assinaturaValida);
    // With no flag set for the provider, the cancellation reason goes out as given.
    EXPECT_TRUE(a.servidor.chamadas().last().dados.contains("<CodigoCancelamento>2</CodigoCancelamento>"));

    ServidorNfseTeste::Cenario e79;
    e79.tipo = ServidorNfseTeste::Tipo::Recusado;
    e79.codigo = QStringLiteral("E79");
    e79.mensagem = QStringLiteral("NFS-e já cancelada");
    a.servidor.roteiro(e79);
    const ResultadoNFSe jaCancelada = p->CancelarNota(QStringLiteral("501"), QStringLiteral("2"));
    // A note already cancelled is a refusal with its own code, which callers can test apart from
    // the text; `cancelada` belongs to the successful answer above.
    EXPECT_TRUE(jaCancelada.resposta.temCodigo(QStringLiteral("E79")));
    EXPECT_EQ(jaCancelada.texto(), "E79 - NFS-e já cancelada (Correção: Verifique)");

    ServidorNfseTeste::Cenario falha;
    falha.tipo = ServidorNfseTeste::Tipo::FalhaSoap;
    falha.mensagem = QStringLiteral("Servidor ocupado");
    a.servidor.roteiro(falha);
    const ResultadoNFSe comFalha = p->ConsultarNotaPorRps(7, QStringLiteral("UNICA"), 1);
    // The exchange itself worked, so a SOAP fault has a reason of its own, distinct from an
    // unreadable reply, and its text is introduced as coming from the municipality.
    EXPECT_EQ(comFalha.motivo, MotivoNFSe::Falha);
    EXPECT_EQ(comFalha.texto(), "A prefeitura devolveu uma falha: Servidor ocupado");

    ServidorNfseTeste::Cenario ilegivel;
    ilegivel.tipo = ServidorNfseTeste::Tipo::Bruto;
    ilegivel.bruto = "<nao é xml";
    a.servidor.roteiro(ilegivel);
    EXPECT_EQ(p->ConsultarNotasPorPeriodo(QDate(2026, 11, 1), QDate(2026, 11, 30)).motivo, MotivoNFSe::Ilegivel);
    // The request had gone out before the reply proved unreadable, so the server's record still
    // shows the dates, written year first.
    EXPECT_TRUE(a.servidor.chamadas().last().dados.contains("<DataInicial>2026-11-01</DataInicial>"));
}

namespace transporte_nfse {

// Gives empty bytes when the file cannot be opened, so tests that compare contents first check
// that the original is not empty.
QByteArray lerArquivo(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The escaped payload of <outputXML>, as text.
QString conteudoEscapado(const QByteArray &resposta)
{
    // readElementText undoes one level of escaping and yields decoded text. The original encoding
    // is lost here, so the caller has to encode the text again before comparing bytes.
    QXmlStreamReader x(resposta);
    while (!x.atEnd())
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("outputXML"))
            return x.readElementText();
    return {};
}

} // namespace transporte_nfse

// The signature covers the exact content, so the provider must store the element as received,
// adding only an XML declaration and the namespace declarations it inherited. The expected file is
// rebuilt by hand from the raw reply, then its signature is verified and a tampered copy refused.
TEST(ProvedorAbrasf, IssuedNoteIsKeptAsTheMunicipalitySignedIt)
{
    const QByteArray caPem = CertificadosTeste::Da().caPem;
    struct Caso
    {
        const char *nome;
        // True when the note sits directly in the SOAP body, where it also inherits the envelope's
        // namespaces; false when it comes as escaped text, a document apart from the envelope.
        bool embutida;
        QByteArray prefixo, codificacao;
        // The start tag the stored note begins with: the element's own, with the declarations it inherited.
        QByteArray inicio;
    } casos[] = {
        {"escapada", false, "", "UTF-8", "<CompNfse xmlns=\"http://www.abrasf.org.br/nfse.xsd\">"},
        {"escapada com prefixo, ISO-8859-1", false, "ns2", "ISO-8859-1",
         "<ns2:CompNfse xmlns:ns2=\"http://www.abrasf.org.br/nfse.xsd\">"},
        {"em linha com prefixo, ISO-8859-1", true, "ns2", "ISO-8859-1",
         "<ns2:CompNfse xmlns:ns2=\"http://www.abrasf.org.br/nfse.xsd\" xmlns=\"http://nfse.abrasf.org.br\" "
         "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        Agencia a;
        std::unique_ptr<ProvedorNFSe> p = CarregarProvedorNFSe(a.configuracao(), QDateTime::currentDateTimeUtc()).provedor;
        ASSERT_TRUE(p);
        ServidorNfseTeste::Cenario c;
        c.tipo = ServidorNfseTeste::Tipo::Situacao;
        c.situacao = 4;
        c.notas = {{7, QStringLiteral("501")}};
        c.embutida = caso.embutida;
        c.prefixo = caso.prefixo;
        c.codificacao = caso.codificacao;
        a.servidor.roteiro(c);
        ResultadoNFSe r = p->ConsultarLote(QStringLiteral("P-1"));
        ASSERT_EQ(r.resposta.notas.size(), 1) << r.texto().toStdString();
        p->GuardarNotas(r);
        const QString arquivo = r.resposta.notas[0].arquivo;
        ASSERT_FALSE(arquivo.isEmpty());
        const QByteArray guardada = lerArquivo(arquivo);

        // The reply's own bytes (its payload's, once unescaped), cut at the element.
        QByteArray fonte = r.respostaBruta;
        // Escaped content comes out as text, so it is put back into the case's encoding, the one
        // the stored file declares.
        if (!caso.embutida)
            fonte = QStringEncoder(caso.codificacao.constData()).encode(conteudoEscapado(r.respostaBruta));
        const QByteArray nome = caso.prefixo.isEmpty() ? QByteArray("CompNfse") : caso.prefixo + ":CompNfse";
        const qsizetype de = fonte.indexOf("<" + nome + ">");
        // The 3 stands for "</" and ">": for CompNfse, 8 + 3 gives the 11 characters of the
        // closing tag, so `ate` points just past it.
        const qsizetype ate = fonte.indexOf("</" + nome + ">") + nome.size() + 3;
        ASSERT_GE(de, 0);
        // The bare start tag is cut off (name plus two characters, 10 for "<CompNfse>") and
        // replaced by the one with the inherited declarations. What follows is compared byte for
        // byte, accents included.
        const QByteArray esperada = "<?xml version=\"1.0\" encoding=\"" + caso.codificacao + "\"?>\n" + caso.inicio
                                    + fonte.mid(de + nome.size() + 2, ate - de - nome.size() - 2);
        EXPECT_EQ(guardada, esperada);

        EXPECT_TRUE(VerificarAssinaturasXml(guardada, caPem).ok()) << VerificarAssinaturasXml(guardada, caPem).erro.toStdString();
        QByteArray alterada = guardada;
        alterada.replace("<" + (caso.prefixo.isEmpty() ? QByteArray() : caso.prefixo + ":") + "BaseCalculo>1434.56",
                         "<" + (caso.prefixo.isEmpty() ? QByteArray() : caso.prefixo + ":") + "BaseCalculo>1434.57");
        // Proves that the replacement found its text; without it, a changed amount format would
        // leave the copy intact and the next check would be testing nothing.
        EXPECT_NE(alterada, guardada);
        EXPECT_FALSE(VerificarAssinaturasXml(alterada, caPem).ok());
        const std::optional<NotaNFSeXml> lida = CarregarXmlNota(arquivo);
        ASSERT_TRUE(lida);
        EXPECT_EQ(lida->numero, "501");
        EXPECT_EQ(lida->rpsNumero, "7");
    }
}

// A municipality may answer with less detail than before. The stored file gives way only to a note
// that holds everything it has and more, and a plain query from the screen does not write at all.
TEST(ProvedorAbrasf, ThinRepliesNeverReplaceTheStoredNoteAFullerOneDoes)
{
    Agencia a;
    std::unique_ptr<ProvedorNFSe> p = CarregarProvedorNFSe(a.configuracao(), QDateTime::currentDateTimeUtc()).provedor;
    ASSERT_TRUE(p);
    ServidorNfseTeste::Cenario c;
    c.tipo = ServidorNfseTeste::Tipo::Situacao;
    c.situacao = 4;
    c.notas = {{7, QStringLiteral("501")}};
    a.servidor.roteiro(c);
    ResultadoNFSe primeira = p->ConsultarLote(QStringLiteral("P-1"));
    p->GuardarNotas(primeira);
    const QString arquivo = primeira.resposta.notas.value(0).arquivo;
    const QByteArray original = lerArquivo(arquivo);
    // Later comparisons are against these bytes; were they empty, an unreadable file would seem
    // unchanged.
    ASSERT_FALSE(original.isEmpty());

    // A query from the screen only shows its reply; the recording paths keep the fuller note.
    ServidorNfseTeste::Cenario magra = c;
    magra.magra = true;
    a.servidor.roteiro(magra);
    const ResultadoNFSe soMostrada = p->ConsultarNotaPorRps(7, QStringLiteral("UNICA"), 1);
    EXPECT_EQ(soMostrada.resposta.notas.value(0).numero, "501");
    EXPECT_EQ(lerArquivo(arquivo), original);
    a.servidor.roteiro(magra);
    ResultadoNFSe gravando = p->ConsultarLote(QStringLiteral("P-1"));
    p->GuardarNotas(gravando);
    // The result still points to the stored file although its own thinner content was not written,
    // so the caller can open the fuller note.
    EXPECT_EQ(gravando.resposta.notas.value(0).arquivo, arquivo);
    EXPECT_EQ(lerArquivo(arquivo), original);

    // The same note with its cancellation holds every stored value: it replaces the file, whole.
    ServidorNfseTeste::Cenario cancelada = c;
    cancelada.cancelamento = true;
    a.servidor.roteiro(cancelada);
    ResultadoNFSe comCancelamento = p->ConsultarLote(QStringLiteral("P-1"));
    p->GuardarNotas(comCancelamento);
    const QByteArray substituida = lerArquivo(arquivo);
    EXPECT_TRUE(substituida.contains("<NfseCancelamento>"));
    // The replacement is the municipality's own document and not a merge of old and new, so its
    // signatures still verify.
    EXPECT_TRUE(VerificarAssinaturasXml(substituida, CertificadosTeste::Da().caPem).ok());

    // Another number, or a changed value, never replaces a stored note.
    const QByteArray outraNota = ServidorNfseTeste::NotaCompleta(7, QStringLiteral("502"), true);
    QByteArray outroValor = substituida;
    // One changed value among many is enough to refuse, even though the number and the structure
    // are the same.
    outroValor.replace("<Aliquota>5.00</Aliquota>", "<Aliquota>2.00</Aliquota>");
    EXPECT_FALSE(SubstituiNotaGuardada(substituida, outraNota));
    EXPECT_FALSE(SubstituiNotaGuardada(substituida, outroValor));
    // An identical note brings nothing new, so the file is not rewritten.
    EXPECT_FALSE(SubstituiNotaGuardada(substituida, substituida));
    EXPECT_TRUE(SubstituiNotaGuardada(ServidorNfseTeste::NotaCompleta(7, QStringLiteral("501"), false),
                                      ServidorNfseTeste::NotaCompleta(7, QStringLiteral("501"), true)));
}

TEST(ProvedorAbrasf, FixedCancellationCodeOfTheProviderFlag)
{
    // Flags are separated by semicolons in the agency's file: one fixes the cancellation code, the
    // other picks the signature's hash.
    Agencia a(QStringLiteral("cancelamento-E506;sha256"));
    std::unique_ptr<ProvedorNFSe> p = CarregarProvedorNFSe(a.configuracao(), QDateTime::currentDateTimeUtc()).provedor;
    ASSERT_TRUE(p);
    ServidorNfseTeste::Cenario cancelada;
    cancelada.tipo = ServidorNfseTeste::Tipo::Cancelada;
    a.servidor.roteiro(cancelada);
    // Asked with reason 2, but E506 is what must reach the server: the provider's flag wins over
    // the caller's choice.
    EXPECT_TRUE(p->CancelarNota(QStringLiteral("501"), QStringLiteral("2")).resposta.cancelada);
    EXPECT_TRUE(a.servidor.chamadas().last().dados.contains("<CodigoCancelamento>E506</CodigoCancelamento>"));
    EXPECT_TRUE(a.servidor.chamadas().last().dados.contains("rsa-sha256"));
    EXPECT_TRUE(a.servidor.chamadas().last().assinaturaValida);
}

TEST(ProvedorAbrasf, StatusWindowFollowsEachExchange)
{
    Agencia a;
    std::unique_ptr<ProvedorNFSe> p = CarregarProvedorNFSe(a.configuracao(), QDateTime::currentDateTimeUtc()).provedor;
    ASSERT_TRUE(p);
    QStringList vistos;
    // The notice is a process-wide callback that refers to the local `vistos`. It records what the
    // window shows after each state, so both the text and the hiding are checked.
    AvisoEstadoNFSe() = [&vistos](EstadoNFSe e) {
        MostrarStatusNFSe(e);
        vistos << (JanelaStatusNFSe()->isVisible() ? JanelaStatusNFSe()->lblStatus->text() : QStringLiteral("(oculta)"));
        if (e != EstadoNFSe::Ocioso)
            capturar(*JanelaStatusNFSe(), "nfse_status");
    };
    // Removes the callback however the test ends. Left in place, it would write to a list that no
    // longer exists during the next test's exchange.
    const auto limpa = qScopeGuard([] { AvisoEstadoNFSe() = nullptr; });
    ServidorNfseTeste::Cenario c;
    c.tipo = ServidorNfseTeste::Tipo::Cancelada;
    a.servidor.roteiro(c);
    p->CancelarNota(QStringLiteral("1"), QStringLiteral("2"));
    p->ConsultarNotaPorRps(1, QStringLiteral("UNICA"), 1);
    // Each exchange announces itself once and returns to idle, which hides the window, so two
    // calls leave four entries.
    EXPECT_EQ(vistos, QStringList({"Enviando cancelamento de NFSe...", "(oculta)", "Consultando...", "(oculta)"}));
    EXPECT_EQ(JanelaStatusNFSe()->size(), QSize(481, 45));
    // Called directly, since no exchange here sends mail. The idle state that follows leaves the
    // window hidden for later tests.
    MostrarStatusNFSe(EstadoNFSe::EnviandoEmail);
    EXPECT_EQ(JanelaStatusNFSe()->lblStatus->text(), "Enviando Email...");
    MostrarStatusNFSe(EstadoNFSe::Ocioso);
    EXPECT_FALSE(JanelaStatusNFSe()->isVisible());
}

namespace transporte_nfse {

// An issued note of `cnpj` for the taker `tomador`, as a reply brings it.
NotaRetornoNFSe NotaDe(int rps, const QString &numero, const QByteArray &cnpj, const QByteArray &tomador)
{
    // The fields and the XML must tell the same story, because the provider compares a note with
    // stored files by content. The signed sample is adapted by replacing its provider CNPJ and
    // taker name wherever they occur.
    NotaRetornoNFSe n;
    n.numero = numero;
    n.rpsNumero = QString::number(rps);
    n.codigoVerificacao = QStringLiteral("CV") + numero;
    n.xml = ServidorNfseTeste::NotaCompleta(rps, numero, false)
                .replace("11222333000181", cnpj)
                .replace("José da Conceição Ltda", tomador);
    return n;
}

// Keeps the note as the recording paths do: the file it went to, empty when none.
QString Guardar(ProvedorNFSe &p, const NotaRetornoNFSe &nota)
{
    // Wraps the single note in a result, since GuardarNotas works on whole replies and reports
    // through the note's `arquivo`.
    ResultadoNFSe r;
    r.resposta.notas = {nota};
    p.GuardarNotas(r);
    return r.resposta.notas[0].arquivo;
}

} // namespace transporte_nfse

TEST(ProvedorAbrasf, EachNoteKeepsAFileOfItsOwnAndAFileOfAnotherNoteIsNeverTakenOrReplaced)
{
    Agencia a;
    // The first is the CNPJ of the standard configuration, so p1 needs no extra setting.
    const QByteArray cnpj1 = "11222333000181", cnpj2 = "99888777000166";
    std::unique_ptr<ProvedorNFSe> p1 = CarregarProvedorNFSe(a.configuracao(), QDateTime::currentDateTimeUtc()).provedor;
    // A second agency with its own CNPJ, keeping its notes in the same folder.
    std::unique_ptr<ProvedorNFSe> p2 =
        CarregarProvedorNFSe(a.configuracao({{"NC_CNPJ", QString::fromLatin1(cnpj2)}}), QDateTime::currentDateTimeUtc()).provedor;
    ASSERT_TRUE(p1 && p2);

    const QString ana = Guardar(*p1, NotaDe(51, QStringLiteral("5"), cnpj1, "Ana Souza"));
    // Kept to prove later that saving the other two did not touch this file.
    const QByteArray daAna = lerArquivo(ana);
    ASSERT_TRUE(daAna.contains("Ana Souza"));
    // The municipality restarted its numbering, and the other agency has its own note 5.
    const QString bruno = Guardar(*p1, NotaDe(77, QStringLiteral("5"), cnpj1, "Bruno Lima"));
    const QString carla = Guardar(*p2, NotaDe(51, QStringLiteral("5"), cnpj2, "Carla Dias"));
    // The three share the number 5: Bruno's differs from Ana's by RPS (77 against 51), Carla's by
    // provider. A name built from the number alone, or from number and RPS, would make two of them
    // collide.
    EXPECT_EQ(QSet<QString>({ana, bruno, carla}).size(), 3);
    EXPECT_TRUE(lerArquivo(bruno).contains("Bruno Lima"));
    EXPECT_TRUE(lerArquivo(carla).contains("Carla Dias"));
    EXPECT_EQ(lerArquivo(ana), daAna);
    // Each DANFSE shows its own taker.
    for (const auto &[arquivo, tomador] : {std::pair{ana, "Ana Souza"}, std::pair{bruno, "Bruno Lima"}, std::pair{carla, "Carla Dias"}}) {
        const QString pdf = arquivo + QStringLiteral(".pdf");
        // Each PDF is drawn from the stored file, so a mix-up between notes would print another
        // taker's name.
        ASSERT_TRUE(SalvarPdfDanfse(arquivo, pdf, {}));
        EXPECT_TRUE(leitura::TextoPdf(pdf).contains(QString::fromUtf8(tomador))) << tomador;
    }
    // The same note again lands on its one file.
    EXPECT_EQ(Guardar(*p1, NotaDe(51, QStringLiteral("5"), cnpj1, "Ana Souza")), ana);
    // A note that names another provider is not kept by this one.
    EXPECT_TRUE(Guardar(*p1, NotaDe(52, QStringLiteral("9"), cnpj2, "Davi Reis")).isEmpty());

    // Stored under the older name (the number alone), in an older month: found
    // by its content, and only for its own provider, number and RPS.
    QDir().mkpath(a.pasta.filePath(QStringLiteral("xml/202401")));
    // The folder is far from the current month, so the provider has to look through the others to
    // find it.
    const QString antigo = a.pasta.filePath(QStringLiteral("xml/202401/6-nfse.xml"));
    const QByteArray daEva = NotaDe(60, QStringLiteral("6"), cnpj1, "Eva Melo").xml;
    ASSERT_TRUE(GravarArquivoNFSe(antigo, daEva));
    EXPECT_EQ(Guardar(*p1, NotaDe(60, QStringLiteral("6"), cnpj1, "Eva Melo")), antigo);
    // Same number and provider as the old file but RPS 61 instead of 60, so it needs a new file.
    // The next note repeats number and RPS under another CNPJ, for the same outcome.
    const QString outraRps = Guardar(*p1, NotaDe(61, QStringLiteral("6"), cnpj1, "Fábio Cruz"));
    const QString outroPrestador = Guardar(*p2, NotaDe(60, QStringLiteral("6"), cnpj2, "Gil Nunes"));
    EXPECT_NE(outraRps, antigo);
    EXPECT_NE(outroPrestador, antigo);
    EXPECT_TRUE(lerArquivo(outraRps).contains("Fábio Cruz"));
    EXPECT_TRUE(lerArquivo(outroPrestador).contains("Gil Nunes"));
    // Neither the note that matched nor the two that did not have altered the old file.
    EXPECT_EQ(lerArquivo(antigo), daEva);
}

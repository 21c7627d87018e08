/*
 * Plays two invoice services for the tests: a SOAP one over TLS that asks for a client
 * certificate, and a plain HTTP one that takes multipart uploads. Each has its own server, whose
 * handler takes the request apart, records it, and then takes the next entry of its own script, or
 * a default when the script is empty. The SOAP side also checks the XML signature before it looks
 * at the script. Answers carrying notes are built in a strict order: elements, prefix, signature,
 * envelope, encoding, except that an embedded payload is enveloped before it is signed.
 */
#include "ServidorNfseTeste.h"

#include "CertificadosTeste.h"

#include "nfse/provedor/AssinaturaXml.h"
#include "nfse/provedor/CertificadoA1.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QXmlStreamReader>

namespace servidor_nfse_teste {

QByteArray LerArquivo(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray Envelope(const QByteArray &operacao, const QByteArray &saida)
{
    // The payload travels as escaped text inside outputXML: "<Resposta>" goes out as
    // "&lt;Resposta&gt;". A client has to read that element's text and parse it as a second
    // document.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
           "<soap:Body><" + operacao + "Response xmlns=\"http://nfse.abrasf.org.br\"><outputXML>"
           + QString::fromUtf8(saida).toHtmlEscaped().toUtf8() + "</outputXML></" + operacao + "Response></soap:Body></soap:Envelope>";
}

QByteArray Mensagem(const QString &codigo, const QString &mensagem)
{
    return ("<ListaMensagemRetorno><MensagemRetorno><Codigo>" + codigo.toHtmlEscaped() + "</Codigo><Mensagem>"
            + mensagem.toHtmlEscaped() + "</Mensagem><Correcao>Verifique</Correcao></MensagemRetorno></ListaMensagemRetorno>")
        .toUtf8();
}

} // namespace servidor_nfse_teste

using namespace servidor_nfse_teste;

ServidorNfseTeste::ServidorNfseTeste()
{
    const CertificadosTeste &c = CertificadosTeste::Da();
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    const QList<QSslCertificate> cadeia = QSslCertificate::fromData(LerArquivo(c.servidorCertificado));
    config.setLocalCertificateChain(cadeia);
    config.setPrivateKey(QSslKey(LerArquivo(c.servidorChave), QSsl::Rsa));
    config.setCaCertificates(QSslCertificate::fromData(c.caPem));
    // On the server side this asks the client for a certificate and requires one that the test CA
    // vouches for, so a client without it fails in the handshake and never reaches the handler.
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    m_http = std::make_unique<ServidorHttpTeste>(config);
    // Both handlers hold this object's address, so it must stay where it is for as long as the
    // servers live.
    m_http->atender = [this](const ServidorHttpTeste::Requisicao &r) { return atender(r); };
    m_proprio = std::make_unique<ServidorHttpTeste>(false);
    m_proprio->atender = [this](const ServidorHttpTeste::Requisicao &r) { return atenderProprio(r); };
}

QByteArray ServidorNfseTeste::enderecoProprio() const
{
    return m_proprio->endereco().toUtf8();
}

ServidorHttpTeste::Resposta ServidorNfseTeste::atenderProprio(const ServidorHttpTeste::Requisicao &r)
{
    EnvioProprio e;
    e.caminho = r.caminho;
    e.accept = r.cabecalho("Accept");
    e.agente = r.cabecalho("User-Agent");
    e.tipoConteudo = r.cabecalho("Content-Type");
    // The boundary is whatever follows "boundary=", 9 characters long, up to the end of the
    // header. In the body each boundary has two more dashes in front, so "boundary=abc" is
    // searched for as "--abc".
    const qsizetype b = e.tipoConteudo.indexOf("boundary=");
    const QByteArray fronteira = "--" + (b < 0 ? QByteArray() : e.tipoConteudo.mid(b + 9));
    // Each part: its headers, a blank line, the content, CR LF before the next boundary.
    const QByteArray &bloco = r.corpo;
    qsizetype de = bloco.indexOf(fronteira);
    while (de >= 0) {
        const qsizetype inicio = de + fronteira.size();
        // Two dashes right after a boundary mark the end of the whole body.
        if (bloco.mid(inicio, 2) == "--")
            break;
        const qsizetype ate = bloco.indexOf("\r\n" + fronteira, inicio);
        if (ate < 0)
            break;
        // The 2 skips the CR LF that ends the boundary line; the CR LF before the next boundary
        // belongs to that boundary and not to the content, so an uploaded file is recorded byte
        // for byte.
        const QByteArray parte = bloco.mid(inicio + 2, ate - inicio - 2);
        const qsizetype fimCab = parte.indexOf("\r\n\r\n");
        const QByteArray cab = parte.left(fimCab);
        // Gives the text from the marker to the next quote, or nothing when the marker is absent.
        const auto entre = [&cab](const QByteArray &marca) {
            const qsizetype i = cab.indexOf(marca);
            return i < 0 ? QByteArray() : cab.mid(i + marca.size(), cab.indexOf('"', i + marca.size()) - i - marca.size());
        };
        // The leading space matters: without it the marker would also match inside "filename=".
        // From ' name="f1"; filename="a.xml"' this takes f1.
        const QByteArray nome = entre(" name=\"");
        e.partes.insert(nome, parte.mid(fimCab + 4));
        if (nome == "f1") {
            e.nomeArquivo = entre("filename=\"");
            const qsizetype t = cab.indexOf("Content-Type: ");
            // The 14 is the length of "Content-Type: ". The value runs to the end of the part's
            // headers, so this header is expected to be the last one.
            e.tipoArquivo = t < 0 ? QByteArray() : cab.mid(t + 14).trimmed();
        }
        // Moves past the CR LF onto the dashes of the boundary just found, so the next turn begins
        // there.
        de = ate + 2;
    }
    m_enviosProprios.append(e);
    // The upload is recorded before this, whatever the answer. With an empty script the note is
    // issued under number 123.
    const auto [tipo, numero] = m_roteiroProprio.isEmpty() ? std::pair{RespostaProprio::Emitida, QStringLiteral("123")}
                                                            : m_roteiroProprio.takeFirst();
    // The <b> is never closed, so no XML parser accepts the body, yet the status is 200: the
    // client has to notice from the content alone.
    if (tipo == RespostaProprio::NaoXml)
        return {"<html><body>Erro interno <b>no servidor</body>", 200, "text/html"};
    if (tipo == RespostaProprio::Recusada)
        return {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><retorno><mensagem><codigo>00064 - Tomador inválido</codigo></mensagem>"
                "</retorno>",
                200, "text/xml"};
    return {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><retorno><mensagem><codigo>00001 - Sucesso</codigo></mensagem>"
            "<numero_nfse>" + numero.toLatin1() + "</numero_nfse><serie_nfse>1</serie_nfse><data_nfse>10/05/2024</data_nfse>"
            "<hora_nfse>14:30:00</hora_nfse><arquivo_gerador_nfse>nfse_" + numero.toLatin1() + ".xml</arquivo_gerador_nfse>"
            "<cod_verificador_autenticidade>AB12CD</cod_verificador_autenticidade>"
            "<link_nfse>https://nfse.exemplo/nota?id=" + numero.toLatin1() + "&amp;cidade=8233</link_nfse>"
            "<situacao_descricao_nfse>" + (tipo == RespostaProprio::Cancelada ? "Cancelada" : "Emitida") + "</situacao_descricao_nfse></retorno>",
            200, "text/xml"};
}

ServidorNfseTeste::~ServidorNfseTeste() = default;

QByteArray ServidorNfseTeste::NotaCompleta(int rps, const QString &numero, bool cancelamento)
{
    // The Id on InfNfse gives a signature something to refer to. The amounts agree: 5 percent of
    // 1434.56 is 71.728, rounded to 71.73. Numero occurs for the note, the address and the RPS, so
    // a reader that searches by name alone picks up the wrong one. With cancelamento set, the
    // cancellation follows Nfse inside the same CompNfse.
    const QByteArray n = numero.toUtf8();
    return "<CompNfse><Nfse versao=\"2.04\"><InfNfse Id=\"Nfse" + n + "\"><Numero>" + n + "</Numero><CodigoVerificacao>CV" + n
           + "</CodigoVerificacao><DataEmissao>2026-12-01T10:05:00</DataEmissao>\n"
             "  <ValoresNfse><BaseCalculo>1434.56</BaseCalculo><Aliquota>5.00</Aliquota><ValorIss>71.73</ValorIss>"
             "<ValorLiquidoNfse>1434.56</ValorLiquidoNfse></ValoresNfse>\n"
             "  <PrestadorServico><IdentificacaoPrestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj></IdentificacaoPrestador>"
             "<RazaoSocial>Imobiliária Teste</RazaoSocial><Endereco><Endereco>Rua B</Endereco><Numero>99</Numero>"
             "<CodigoMunicipio>3501608</CodigoMunicipio><Uf>SP</Uf></Endereco></PrestadorServico>\n"
             "  <OrgaoGerador><CodigoMunicipio>3501608</CodigoMunicipio><Uf>SP</Uf></OrgaoGerador>\n"
             "  <DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico Id=\"Rps" + QByteArray::number(rps) + "\"><Rps><IdentificacaoRps><Numero>"
           + QByteArray::number(rps)
           + "</Numero><Serie>UNICA</Serie><Tipo>1</Tipo></IdentificacaoRps><DataEmissao>2026-12-01</DataEmissao><Status>1</Status></Rps>"
             "<Competencia>2026-12-01</Competencia><Servico><Valores><ValorServicos>1434.56</ValorServicos><ValorIss>71.73</ValorIss>"
             "<Aliquota>5.00</Aliquota></Valores><IssRetido>2</IssRetido><ItemListaServico>10.05</ItemListaServico>"
             "<Discriminacao>Aluguel de março &lt;&lt;Taxa&gt;&gt;</Discriminacao><CodigoMunicipio>3501608</CodigoMunicipio>"
             "<ExigibilidadeISS>1</ExigibilidadeISS></Servico><TomadorServico><IdentificacaoTomador><CpfCnpj><Cpf>12345678909</Cpf>"
             "</CpfCnpj></IdentificacaoTomador><RazaoSocial>José da Conceição Ltda</RazaoSocial></TomadorServico>"
             "</InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse>"
           + (cancelamento ? QByteArray("<NfseCancelamento><Confirmacao><Pedido><InfPedidoCancelamento><IdentificacaoNfse><Numero>") + n
                                 + "</Numero></IdentificacaoNfse><CodigoCancelamento>2</CodigoCancelamento></InfPedidoCancelamento>"
                                   "</Pedido><DataHora>2026-12-02T09:00:00</DataHora></Confirmacao></NfseCancelamento>"
                           : QByteArray())
           + "</CompNfse>";
}

namespace servidor_nfse_teste {

QByteArray NotaMagra(int rps, const QString &numero)
{
    // Carries just the note number, its verification code and the RPS it answers. There is no Id
    // and no amount, and RespostaComNotas leaves such notes unsigned.
    return "<CompNfse><Nfse><InfNfse><Numero>" + numero.toUtf8() + "</Numero><CodigoVerificacao>CV" + numero.toUtf8()
           + "</CodigoVerificacao><DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>"
           + QByteArray::number(rps) + "</Numero><Serie>UNICA</Serie><Tipo>1</Tipo></IdentificacaoRps></Rps>"
           + "</InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse>";
}

// Every element of the payload under the prefix (none: the default
// namespace), declared on its root.
QByteArray ComPrefixo(QByteArray xml, const QByteArray &prefixo)
{
    // The first '>' must close the root's start tag, so the payload comes in without an XML
    // declaration; callers add that afterwards.
    if (prefixo.isEmpty())
        return xml.insert(xml.indexOf('>'), " xmlns=\"http://www.abrasf.org.br/nfse.xsd\"");
    // Closing tags are parked under a byte that XML text cannot contain, otherwise the next
    // replacement would turn "</A>" into "<p:/A>". With prefix p, "<A></A>" becomes "<p:A></p:A>".
    // Escaped "&lt;" in the text is untouched.
    xml.replace("</", "\x01");
    xml.replace("<", "<" + prefixo + ':');
    xml.replace("\x01", "</" + prefixo + ':');
    const qsizetype fimNome = xml.indexOf('>');
    xml.insert(fimNome, " xmlns:" + prefixo + "=\"http://www.abrasf.org.br/nfse.xsd\"");
    return xml;
}

QByteArray Assinado(const QByteArray &xml)
{
    const CertificadosTeste &c = CertificadosTeste::Da();
    const LeituraCertificado l = LerCertificadoA1(c.cliente, c.senha, QDateTime::currentDateTimeUtc());
    // When the certificate cannot be read, or signing fails below, the XML goes back unsigned
    // instead of raising an error.
    if (!l.certificado)
        return xml;
    const ResultadoXml r = AssinarXml(xml, {"InfNfse"}, *l.certificado);
    return r.ok() ? r.xml : xml;
}

QByteArray Codificado(const QByteArray &utf8, const QByteArray &codificacao)
{
    if (codificacao == "UTF-8")
        return utf8;
    // The declaration is rewritten together with the bytes, so that both name the same encoding. A
    // declaration inside an escaped payload has its quotes as &quot;, does not match the pattern
    // and keeps saying UTF-8.
    QString texto = QString::fromUtf8(utf8);
    texto.replace(QRegularExpression(QStringLiteral("encoding=\"[^\"]*\"")), QStringLiteral("encoding=\"%1\"").arg(QLatin1String(codificacao)));
    return QStringEncoder(codificacao.constData()).encode(texto);
}

} // namespace servidor_nfse_teste

ServidorHttpTeste::Resposta ServidorNfseTeste::RespostaComNotas(const QByteArray &operacao, const Cenario &c)
{
    QByteArray saida = "<ConsultarLoteRpsResposta><Situacao>" + QByteArray::number(c.situacao) + "</Situacao>";
    if (!c.notas.isEmpty()) {
        saida += "<ListaNfse>";
        for (const auto &[rps, numero] : c.notas)
            saida += c.magra ? NotaMagra(rps, numero) : NotaCompleta(rps, numero, c.cancelamento);
        saida += "</ListaNfse>";
    }
    saida += "</ConsultarLoteRpsResposta>";
    // Has to come before signing, since renaming elements afterwards would change what the digest
    // covers.
    saida = ComPrefixo(saida, c.prefixo);
    QByteArray corpo;
    // Here the payload sits in the envelope as real elements, and the finished envelope is what
    // gets signed, so the signature is made with the surrounding namespaces in place. In the other
    // branch the payload is signed as a document of its own and then escaped into the envelope.
    if (c.embutida) {
        corpo = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                "<soap:Body>\n<" + operacao + "Response xmlns=\"http://nfse.abrasf.org.br\">" + saida + "</" + operacao
                + "Response></soap:Body></soap:Envelope>";
        if (!c.magra)
            corpo = Assinado(corpo);
    } else {
        if (!c.magra)
            saida = Assinado("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + saida);
        corpo = Envelope(operacao, saida);
    }
    // Encoding comes last: XML signatures are computed over a canonical UTF-8 form, so a change of
    // character set does not disturb them. The Content-Type names the same set as the declaration.
    return {Codificado(corpo, c.codificacao), c.status, "text/xml; charset=" + c.codificacao.toLower()};
}

QByteArray ServidorNfseTeste::endereco() const
{
    return m_http->endereco().toUtf8() + "/nfse";
}

ServidorHttpTeste::Resposta ServidorNfseTeste::atender(const ServidorHttpTeste::Requisicao &r)
{
    Chamada chamada;
    QXmlStreamReader x(r.corpo);
    bool noCorpo = false;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        // The operation is the first element inside Body, whatever its prefix, because name()
        // leaves the prefix out. Elements before Body, such as those of a SOAP header, are not
        // taken for it.
        if (x.name() == QLatin1String("Body"))
            noCorpo = true;
        else if (noCorpo && chamada.operacao.isEmpty())
            chamada.operacao = x.name().toUtf8();
        else if (x.name() == QLatin1String("nfseDadosMsg"))
            chamada.dados = x.readElementText().toUtf8();
    }
    if (chamada.dados.contains("Signature")) {
        const VerificacaoAssinaturas v = VerificarAssinaturasXml(chamada.dados, CertificadosTeste::Da().caPem);
        chamada.assinaturas = v.assinaturas;
        chamada.assinaturaValida = v.ok();
    }
    m_chamadas.append(chamada);
    const bool exigeAssinatura = chamada.operacao == "RecepcionarLoteRps" || chamada.operacao == "CancelarNfse";
    // Sending a batch and cancelling need a valid signature. The refusal returns before the script
    // is touched, so the scripted answer is still there for the next call; the refused call itself
    // is already recorded.
    if (exigeAssinatura && !chamada.assinaturaValida)
        return {Envelope(chamada.operacao, "<Resposta>" + Mensagem(QStringLiteral("E999"), QStringLiteral("Assinatura inválida")) + "</Resposta>"),
                200, "text/xml; charset=utf-8"};
    // Each call that gets this far uses up one scenario, and an empty script gives a default one.
    const Cenario c = m_roteiro.isEmpty() ? Cenario{} : m_roteiro.takeFirst();
    QByteArray saida;
    switch (c.tipo) {
    case Tipo::Recebido:
        saida = "<EnviarLoteRpsResposta><NumeroLote>1</NumeroLote><DataRecebimento>2026-12-01T10:00:00</DataRecebimento>"
                "<Protocolo>" + c.protocolo.toUtf8() + "</Protocolo></EnviarLoteRpsResposta>";
        break;
    case Tipo::Recusado:
        saida = "<Resposta>" + Mensagem(c.codigo, c.mensagem) + "</Resposta>";
        break;
    case Tipo::Situacao:
        // Situation answers, SOAP faults and raw bodies return from within the switch, as they do
        // not fit the common envelope below. A fault goes out with status 500 whatever status the
        // scenario has.
        return RespostaComNotas(chamada.operacao, c);
    case Tipo::Cancelada:
        saida = "<CancelarNfseResposta><RetCancelamento><NfseCancelamento><Confirmacao><Pedido/>"
                "<DataHora>2026-12-01T11:00:00</DataHora></Confirmacao></NfseCancelamento></RetCancelamento></CancelarNfseResposta>";
        break;
    case Tipo::FalhaSoap:
        return {"<?xml version=\"1.0\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                "<soap:Fault><faultcode>soap:Server</faultcode><faultstring>" + c.mensagem.toUtf8() + "</faultstring></soap:Fault>"
                "</soap:Body></soap:Envelope>",
                500, "text/xml; charset=utf-8"};
    case Tipo::Bruto:
        return {c.bruto, c.status, "text/xml; charset=utf-8"};
    }
    return {Envelope(chamada.operacao, saida), c.status, "text/xml; charset=utf-8"};
}

#include "ServidorNfseTeste.h"

#include "CertificadosTeste.h"

#include "nfse/provedor/AssinaturaXml.h"

#include <QFile>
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
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    m_http = std::make_unique<ServidorHttpTeste>(config);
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
    const qsizetype b = e.tipoConteudo.indexOf("boundary=");
    const QByteArray fronteira = "--" + (b < 0 ? QByteArray() : e.tipoConteudo.mid(b + 9));
    // Each part: its headers, a blank line, the content, CR LF before the next boundary.
    const QByteArray &bloco = r.corpo;
    qsizetype de = bloco.indexOf(fronteira);
    while (de >= 0) {
        const qsizetype inicio = de + fronteira.size();
        if (bloco.mid(inicio, 2) == "--")
            break;
        const qsizetype ate = bloco.indexOf("\r\n" + fronteira, inicio);
        if (ate < 0)
            break;
        const QByteArray parte = bloco.mid(inicio + 2, ate - inicio - 2);
        const qsizetype fimCab = parte.indexOf("\r\n\r\n");
        const QByteArray cab = parte.left(fimCab);
        const auto entre = [&cab](const QByteArray &marca) {
            const qsizetype i = cab.indexOf(marca);
            return i < 0 ? QByteArray() : cab.mid(i + marca.size(), cab.indexOf('"', i + marca.size()) - i - marca.size());
        };
        const QByteArray nome = entre(" name=\"");
        e.partes.insert(nome, parte.mid(fimCab + 4));
        if (nome == "f1") {
            e.nomeArquivo = entre("filename=\"");
            const qsizetype t = cab.indexOf("Content-Type: ");
            e.tipoArquivo = t < 0 ? QByteArray() : cab.mid(t + 14).trimmed();
        }
        de = ate + 2;
    }
    m_enviosProprios.append(e);
    const auto [tipo, numero] = m_roteiroProprio.isEmpty() ? std::pair{RespostaProprio::Emitida, QStringLiteral("123")}
                                                            : m_roteiroProprio.takeFirst();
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
    if (exigeAssinatura && !chamada.assinaturaValida)
        return {Envelope(chamada.operacao, "<Resposta>" + Mensagem(QStringLiteral("E999"), QStringLiteral("Assinatura inválida")) + "</Resposta>"),
                200, "text/xml; charset=utf-8"};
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
        saida = "<ConsultarLoteRpsResposta><Situacao>" + QByteArray::number(c.situacao) + "</Situacao>";
        if (!c.notas.isEmpty()) {
            saida += "<ListaNfse>";
            for (const auto &[rps, numero] : c.notas)
                saida += "<CompNfse><Nfse><InfNfse><Numero>" + numero.toUtf8() + "</Numero><CodigoVerificacao>CV" + numero.toUtf8()
                         + "</CodigoVerificacao><DataEmissao>2026-12-01T10:05:00</DataEmissao><PrestadorServico><Endereco>"
                         "<Numero>99</Numero></Endereco></PrestadorServico><DeclaracaoPrestacaoServico>"
                         "<InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>" + QByteArray::number(rps)
                         + "</Numero><Serie>UNICA</Serie><Tipo>1</Tipo></IdentificacaoRps></Rps></InfDeclaracaoPrestacaoServico>"
                           "</DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse>";
            saida += "</ListaNfse>";
        }
        saida += "</ConsultarLoteRpsResposta>";
        break;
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

/*
 * Talks to a municipality's ABRASF 2.04 web service and looks after the files of the notes it
 * returns. CarregarProvedorNFSe checks address and certificate and builds the provider; its
 * operations assemble XML, signing batches and cancellations, and go through chamar, which wraps
 * them in SOAP, sends them and sorts the outcome into a MotivoNFSe. MontarLote comes before
 * TransmitirLote, which expects the signed bytes it returned. GuardarNotas then stores the notes
 * of a reply, using IdentidadeNota to find a note's file and SubstituiNotaGuardada to decide
 * whether newer content may replace it.
 */
#include "nfse/provedor/ProvedorNFSe.h"

#include "common/library/ArquivosIni.h"
#include "common/library/FuncoesTexto.h"
#include "common/library/Segredos.h"
#include "nfse/ConfiguracaoNFSe.h"
#include "nfse/MunicipiosNFSe.h"
#include "nfse/provedor/AssinaturaXml.h"
#include "nfse/provedor/EsquemaXml.h"
#include "nfse/provedor/TransporteSoap.h"
#include "platform/log/Diagnostico.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

// Escapes "<", ">", "&" and the double quote, so the result fits both element text and the
// double-quoted attributes written below.
QByteArray Escapado(const QString &t) { return t.toHtmlEscaped().toUtf8(); }

QByteArray Prestador(const QString &cnpj, const QString &inscricao)
{
    // The CNPJ goes without punctuation. The municipal registration is optional, and its element
    // is left out when blank rather than sent empty.
    return "<Prestador><CpfCnpj><Cnpj>" + Escapado(RemovePontuacao(cnpj)) + "</Cnpj></CpfCnpj>"
           + (inscricao.trimmed().isEmpty() ? QByteArray() : "<InscricaoMunicipal>" + Escapado(inscricao.trimmed()) + "</InscricaoMunicipal>")
           + "</Prestador>";
}

// A plain C string, which is why the concatenations below start with a QByteArray: two character
// pointers cannot be added.
constexpr auto Ns = "http://www.abrasf.org.br/nfse.xsd";

// Who an issued note is: the number the municipality gave it, its RPS and,
// when the note names it, its provider's CNPJ.
struct IdentidadeNotaNFSe
{
    // `numero` and `rps` stay empty when the XML does not hold them; callers must check before
    // relying on them.
    QString numero, rps, cnpj;
};

// Declared ahead because IdentidadeNota needs it; the definition is further down, in the same
// unnamed namespace.
std::optional<QMap<QString, int>> ValoresDaNota(const QByteArray &xml, QString *numero);

// Works on the "path=value" keys of ValoresDaNota rather than parsing again. A key ending in
// "/IdentificacaoRps/Numero=12" gives RPS "12". Malformed XML gives nullopt, while a readable
// document that is no note gives an identity with empty fields.
std::optional<IdentidadeNotaNFSe> IdentidadeNota(const QByteArray &xml)
{
    IdentidadeNotaNFSe nota;
    const std::optional<QMap<QString, int>> valores = ValoresDaNota(xml, &nota.numero);
    if (!valores)
        return std::nullopt;
    for (auto i = valores->cbegin(); i != valores->cend(); ++i) {
        // XML names cannot contain "=", so the first one ends the path and any later ones belong
        // to the value.
        const qsizetype igual = i.key().indexOf(u'=');
        const QStringView caminho = QStringView(i.key()).left(igual);
        const QString valor = i.key().mid(igual + 1);
        // The map is sorted, so where several keys qualify the first in key order wins, not the
        // first in the document. "/Prestador" also matches longer names that begin that way, while
        // a CNPJ found under the taker alone is not picked up.
        if (nota.rps.isEmpty() && caminho.endsWith(QLatin1String("/IdentificacaoRps/Numero")))
            nota.rps = valor;
        else if (nota.cnpj.isEmpty() && caminho.endsWith(QLatin1String("/Cnpj")) && caminho.contains(QLatin1String("/Prestador")))
            nota.cnpj = valor;
    }
    return nota;
}

// One provider object for one configuration: address, identity, folders and certificate are copied
// at construction, so a later change of the settings takes effect only in a new object.
class ProvedorAbrasf204 final : public ProvedorNFSe
{
public:
    // The folder of the month is fixed here from the current date. Decrypting the proxy password
    // can throw ErroChave, which CarregarProvedorNFSe catches.
    ProvedorAbrasf204(const ConfiguracaoNFSe &cfg, const MunicipioNFSe &municipio, CertificadoA1 certificado)
        : m_nome(municipio.provedor)
        , m_pec(PeculiaridadesProvedor::Ler(municipio.particularidades))
        , m_endereco((cfg.producao() ? municipio.enderecoProducao : municipio.enderecoHomologacao).toUtf8())
        , m_cnpj(cfg.texto(QStringLiteral("NC_CNPJ")))
        , m_inscricao(cfg.texto(QStringLiteral("NC_INSCRMUNICIPAL")))
        , m_codigoMunicipio(CodigoMunicipioNFSe(cfg.cidade()))
        , m_schemas(cfg.texto(QStringLiteral("NC_SCHEMAS")))
        , m_salvar(cfg.marcado(QStringLiteral("NC_SALVARARQUIVOS")))
        , m_raiz(PastaRaizArquivosNFSe(cfg))
        , m_pasta(PastaArquivosNFSe(cfg, QDate::currentDate()))
        , m_certificado(std::move(certificado))
    {
        // Read from the member, because the parameter has already been moved from. The certificate
        // itself comes first and its chain after it, the order expected of a PEM chain.
        m_base.certificadoPem = m_certificado.certificadoPem + m_certificado.cadeiaPem;
        m_base.chavePem = m_certificado.chavePem;
        m_base.arquivoCa = LerIniSistema(QStringLiteral("NFSE"), QStringLiteral("ArquivoCA"));
        m_base.soap12 = m_pec.soap12;
        m_base.proxyHost = cfg.texto(QStringLiteral("NC_PROXYHOST"));
        // An empty or non-numeric port becomes 0.
        m_base.proxyPorta = cfg.texto(QStringLiteral("NC_PROXYPORTA")).toInt();
        m_base.proxyUsuario = cfg.texto(QStringLiteral("NC_PROXYUSUARIO"));
        m_base.proxySenha = Segredos::Decifrar(cfg.valor(QStringLiteral("NC_PROXYSENHA")).toString());
    }

    QString nome() const override { return m_nome; }
    const PeculiaridadesProvedor &peculiaridades() const override { return m_pec; }

    // Returns the signed batch, or empty bytes with `erro` and `motivo` filled; both pointers are
    // written without a test and must not be null. Nothing is sent or stored here.
    QByteArray MontarLote(int lote, const QList<RpsAbrasf> &rps, QString *erro, MotivoNFSe *motivo) override
    {
        const ResultadoXml assinado = AssinarXml(XmlLoteRps(lote, rps, m_cnpj, m_inscricao), ElementosAssinadosLote(), m_certificado,
                                                 m_pec.algoritmo());
        if (!assinado.ok()) {
            *erro = assinado.erro;
            *motivo = MotivoNFSe::Certificado;
            return {};
        }
        // The check runs on the signed bytes, the very ones returned for sending. Changing them
        // afterwards would break the signature.
        const ValidacaoEsquema esquema = ValidarEsquemaXml(assinado.xml, m_schemas);
        if (!esquema.ok()) {
            *erro = esquema.erro;
            // Turns the RPS number found by the validator into the note number the user knows, as
            // in "NFS-e 45 (RPS 12): …". When the error lies outside any RPS, or the number is not
            // in this batch, the plain message stays.
            for (const RpsAbrasf &r : rps)
                if (esquema.rps > 0 && r.numero == esquema.rps)
                    *erro = QStringLiteral("NFS-e %1 (RPS %2): %3").arg(r.codigoNota).arg(r.numero).arg(esquema.erro);
            *motivo = MotivoNFSe::Esquema;
            return {};
        }
        return assinado.xml;
    }

    ResultadoNFSe TransmitirLote(int lote, const QByteArray &loteAssinado) override
    {
        // The batch is kept whatever the NC_SALVARARQUIVOS setting says; that setting governs only
        // the SOAP envelopes and replies in chamar.
        GravarArquivoNFSe(m_pasta + QStringLiteral("/%1-env-lot.xml").arg(lote), loteAssinado);
        return chamar("RecepcionarLoteRps", loteAssinado, QStringLiteral("%1-lote").arg(lote));
    }

    ResultadoNFSe ConsultarLote(const QString &protocolo) override
    {
        const QByteArray dados = QByteArray("<ConsultarLoteRpsEnvio xmlns=\"") + Ns + "\">" + Prestador(m_cnpj, m_inscricao)
                                 + "<Protocolo>" + Escapado(protocolo) + "</Protocolo></ConsultarLoteRpsEnvio>";
        // The protocol goes escaped but otherwise whole into the XML, and reduced to letters and
        // digits into the file name.
        return chamar("ConsultarLoteRps", dados, QStringLiteral("%1-con-lot").arg(ArquivoSeguro(protocolo)));
    }

    ResultadoNFSe ConsultarNotaPorRps(int numero, const QString &serie, int tipo) override
    {
        // The numbers need no escaping; the series is free text and does.
        const QByteArray dados = QByteArray("<ConsultarNfseRpsEnvio xmlns=\"") + Ns + "\"><IdentificacaoRps><Numero>"
                                 + QByteArray::number(numero) + "</Numero><Serie>" + Escapado(serie) + "</Serie><Tipo>"
                                 + QByteArray::number(tipo) + "</Tipo></IdentificacaoRps>" + Prestador(m_cnpj, m_inscricao)
                                 + "</ConsultarNfseRpsEnvio>";
        return chamar("ConsultarNfsePorRps", dados, QStringLiteral("%1-con-rps").arg(numero));
    }

    ResultadoNFSe ConsultarNotasPorPeriodo(const QDate &inicio, const QDate &fim) override
    {
        // Qt::ISODate writes the dates as yyyy-MM-dd, the form of an XML Schema date.
        const QByteArray dados = QByteArray("<ConsultarNfseServicoPrestadoEnvio xmlns=\"") + Ns + "\">" + Prestador(m_cnpj, m_inscricao)
                                 + "<PeriodoEmissao><DataInicial>" + inicio.toString(Qt::ISODate).toUtf8() + "</DataInicial><DataFinal>"
                                 + fim.toString(Qt::ISODate).toUtf8() + "</DataFinal></PeriodoEmissao><Pagina>1</Pagina>"
                                 + "</ConsultarNfseServicoPrestadoEnvio>";
        return chamar("ConsultarNfseServicoPrestado", dados, QStringLiteral("periodo"));
    }

    // Stores each note of the reply that belongs to this provider and returns the paths actually
    // written. It also sets `arquivo` in the notes of `r`, including those whose stored file was
    // left as it was, so a note can have a path without being in the returned list.
    QStringList GuardarNotas(ResultadoNFSe &r) override
    {
        QStringList gravados;
        if (!r.respondeu())
            return gravados;
        for (NotaRetornoNFSe &n : r.resposta.notas) {
            const std::optional<IdentidadeNotaNFSe> nota = IdentidadeNota(n.xml);
            // A note is skipped when the reply gives it no number, its XML cannot be read or has
            // no number, or it names a CNPJ other than this provider's. A note that names no CNPJ
            // is accepted.
            if (n.numero.trimmed().isEmpty() || !nota || nota->numero.isEmpty() || (!nota->cnpj.isEmpty() && nota->cnpj != cnpj()))
                continue;
            const LugarNota lugar = arquivoDaNota(*nota);
            if (lugar.arquivo.isEmpty())
                continue;
            // The stored content stands when the new one is identical or lacks something the
            // stored one has; the note then simply points to the existing file.
            if (lugar.guardada && !SubstituiNotaGuardada(*lugar.guardada, n.xml)) {
                n.arquivo = lugar.arquivo;
                continue;
            }
            if (!GravarArquivoNFSe(lugar.arquivo, n.xml))
                continue;
            n.arquivo = lugar.arquivo;
            // The same note may come twice in one reply; its path is listed once.
            if (!gravados.contains(lugar.arquivo))
                gravados << lugar.arquivo;
        }
        return gravados;
    }

    // Builds, signs and sends the cancellation of one issued note. If signing fails, nothing is
    // sent and the result carries the certificate's message.
    ResultadoNFSe CancelarNota(const QString &numeroNfse, const QString &codigoCancelamento) override
    {
        // Some municipalities accept a single code; for those the caller's choice is replaced by
        // E506.
        const QString codigo = m_pec.cancelamentoFixoE506 ? QStringLiteral("E506") : codigoCancelamento;
        // The Id is the word "Cancelamento" and the number reduced to letters and digits: an XML
        // Id may not begin with a digit or hold characters such as "/". The Numero element carries
        // the number unchanged.
        const QByteArray xml = QByteArray("<CancelarNfseEnvio xmlns=\"") + Ns + "\"><Pedido><InfPedidoCancelamento Id=\"Cancelamento"
                               + Escapado(ArquivoSeguro(numeroNfse)) + "\"><IdentificacaoNfse><Numero>" + Escapado(numeroNfse)
                               + "</Numero><CpfCnpj><Cnpj>" + Escapado(RemovePontuacao(m_cnpj)) + "</Cnpj></CpfCnpj>"
                               + (m_inscricao.isEmpty() ? QByteArray() : "<InscricaoMunicipal>" + Escapado(m_inscricao) + "</InscricaoMunicipal>")
                               + "<CodigoMunicipio>" + Escapado(m_codigoMunicipio) + "</CodigoMunicipio></IdentificacaoNfse>"
                               + "<CodigoCancelamento>" + Escapado(codigo) + "</CodigoCancelamento></InfPedidoCancelamento></Pedido>"
                               + "</CancelarNfseEnvio>";
        // The signature covers InfPedidoCancelamento, so its content has to be final before this
        // call.
        const ResultadoXml assinado = AssinarXml(xml, {"InfPedidoCancelamento"}, m_certificado, m_pec.algoritmo());
        if (!assinado.ok()) {
            ResultadoNFSe r;
            r.motivo = MotivoNFSe::Certificado;
            r.mensagem = assinado.erro;
            return r;
        }
        return chamar("CancelarNfse", assinado.xml, QStringLiteral("%1-can").arg(ArquivoSeguro(numeroNfse)));
    }

private:
    // Makes a piece of a file name out of outside text: "2024/15-A" gives "202415A", so no
    // separator or ".." can lead out of the folder. Different texts can end up equal, which is why
    // arquivoDaNota compares the content of a file and not just its name.
    static QString ArquivoSeguro(const QString &t)
    {
        QString s;
        for (const QChar c : t)
            if (c.isLetterOrNumber())
                s += c;
        return s.left(40);
    }

    // The single way out to the web service. The request is kept in `pedido` and the raw body in
    // `respostaBruta`, also when the call fails, so the caller can show both. `motivo` and
    // `mensagem` are set only for trouble with the call or the reply's form; refusals by the
    // municipality are found in `resposta`.
    ResultadoNFSe chamar(const QByteArray &operacao, const QByteArray &dados, const QString &nomeArquivo)
    {
        ResultadoNFSe r;
        r.pedido = dados;
        if (m_endereco.trimmed().isEmpty()) {
            r.motivo = MotivoNFSe::Configuracao;
            r.mensagem = QStringLiteral("Endereço do web service não informado.");
            return r;
        }
        // A copy for each call, so the address, action and envelope set here do not carry over
        // into m_base.
        PedidoSoap p = m_base;
        p.endereco = m_endereco;
        p.acao = "http://nfse.abrasf.org.br/" + operacao;
        p.envelope = EnvelopeAbrasf(operacao, CabecalhoAbrasf(), dados, m_pec.soap12);
        if (m_salvar)
            GravarArquivoNFSe(m_pasta + u'/' + nomeArquivo + QStringLiteral("-env-soap.xml"), p.envelope);
        qCInfo(velqProvedor) << "NFS-e" << operacao << "para" << QString::fromUtf8(m_endereco);
        // The notice is optional: an empty std::function would throw if called, hence the test.
        const auto avisar = [](EstadoNFSe e) {
            if (AvisoEstadoNFSe())
                AvisoEstadoNFSe()(e);
        };
        avisar(operacao == "RecepcionarLoteRps" ? EstadoNFSe::Enviando
               : operacao == "CancelarNfse"     ? EstadoNFSe::Cancelando
                                                : EstadoNFSe::Consultando);
        const Http::Resposta h = EnviarSoapAguardando(p);
        // Comes before any of the returns below, so the display goes back to idle after a failed
        // call as well.
        avisar(EstadoNFSe::Ocioso);
        r.respostaBruta = h.corpo;
        if (m_salvar && !h.corpo.isEmpty()) {
            r.arquivoResposta = m_pasta + u'/' + nomeArquivo + QStringLiteral("-ret-soap.xml");
            GravarArquivoNFSe(r.arquivoResposta, h.corpo);
        }
        switch (h.falha) {
        // An HTTP error status is not final yet: SOAP 1.1 sends its faults with status 500, and
        // the body then says more than the number does.
        case Http::Falha::Nenhuma:
        case Http::Falha::Status:
            break;
        // Timeouts have a reason of their own because they leave open whether the municipality
        // processed the request; after a failed connection the case is different.
        case Http::Falha::TempoConexao:
        case Http::Falha::TempoInatividade:
        case Http::Falha::TempoTotal:
            r.motivo = MotivoNFSe::SemResposta;
            r.mensagem = QStringLiteral("A prefeitura não respondeu (sem resposta): %1").arg(h.erro);
            return r;
        case Http::Falha::Certificado:
            r.motivo = MotivoNFSe::Conexao;
            r.mensagem = QStringLiteral("Falha na conexão segura com a prefeitura (certificado): %1").arg(h.erro);
            return r;
        default:
            r.motivo = MotivoNFSe::Conexao;
            r.mensagem = QStringLiteral("Falha na conexão com a prefeitura: %1").arg(h.erro);
            return r;
        }
        r.resposta = LerRespostaAbrasf(h.corpo, r.arquivoResposta.isEmpty() ? nomeArquivo : r.arquivoResposta);
        // The order goes from the most telling to the least: the fault text first, then the HTTP
        // status, and last that the body could not be read. A status error with an unreadable body
        // is therefore reported by its status.
        if (!r.resposta.falhaSoap.isEmpty()) {
            r.motivo = MotivoNFSe::Falha;
            r.mensagem = QStringLiteral("A prefeitura devolveu uma falha: %1").arg(r.resposta.falhaSoap);
        } else if (h.falha == Http::Falha::Status) {
            r.motivo = MotivoNFSe::Http;
            r.mensagem = QStringLiteral("A prefeitura respondeu com o status HTTP %1.").arg(h.status);
        } else if (!r.resposta.lida()) {
            r.motivo = MotivoNFSe::Ilegivel;
            r.mensagem = r.resposta.ilegivel;
        }
        return r;
    }

    QString cnpj() const { return RemovePontuacao(m_cnpj); }

    // Where the note is kept, and what is stored there when a file holds it
    // already: a file of this provider's number and RPS in any month's folder,
    // or one stored under the older name (the number alone) whose content
    // shows this provider, number and RPS; else a new file in this month's
    // folder. A file that holds another note is neither reused nor replaced.
    struct LugarNota
    {
        QString arquivo;  // empty: nowhere, the file of its name holds another note
        std::optional<QByteArray> guardada;
    };
    // Looks through the month folders twice, first for the full name and then for the older one.
    // In the first round the first file found decides; in the second a file that does not match is
    // passed over and the search goes on.
    LugarNota arquivoDaNota(const IdentidadeNotaNFSe &nota) const
    {
        // For number 15 and RPS 7 the name is the CNPJ followed by "-15-7-nfse.xml"; the older
        // form is "15-nfse.xml".
        const QString nome =
            QStringLiteral("%1-%2-%3-nfse.xml").arg(ArquivoSeguro(cnpj()), ArquivoSeguro(nota.numero), ArquivoSeguro(nota.rps));
        const QString antigo = ArquivoSeguro(nota.numero) + QStringLiteral("-nfse.xml");
        const QDir raiz(m_raiz);
        // The folders are named yyyyMM, so reversed name order means newest first.
        const QStringList meses = raiz.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed);
        for (const QString &mes : meses)
            if (QFile f(raiz.filePath(mes + u'/' + nome)); f.open(QIODevice::ReadOnly)) {
                const QByteArray atual = f.readAll();
                // The stored file may lack a CNPJ and still count as this note, because its name
                // already contains the provider's.
                const std::optional<IdentidadeNotaNFSe> guardada = IdentidadeNota(atual);
                // Unreadable, it gives way to the municipality's copy of its note.
                if (!guardada || (guardada->numero == nota.numero && guardada->rps == nota.rps
                                  && (guardada->cnpj.isEmpty() || guardada->cnpj == cnpj())))
                    return {f.fileName(), atual};
                // The name is taken by a different note. The empty path makes GuardarNotas skip
                // the new one rather than overwrite it.
                return {};
            }
        for (const QString &mes : meses)
            if (QFile f(raiz.filePath(mes + u'/' + antigo)); f.open(QIODevice::ReadOnly)) {
                const QByteArray atual = f.readAll();
                // Stricter than above: the older name says nothing of the provider, so the content
                // must name this CNPJ, and an unreadable file is not claimed.
                if (const std::optional<IdentidadeNotaNFSe> guardada = IdentidadeNota(atual);
                    guardada && guardada->numero == nota.numero && guardada->rps == nota.rps && guardada->cnpj == cnpj())
                    return {f.fileName(), atual};
            }
        // No stored copy anywhere; the empty `guardada` tells GuardarNotas to write without
        // comparing.
        return {m_pasta + u'/' + nome, std::nullopt};
    }

    QString m_nome;
    PeculiaridadesProvedor m_pec;
    QByteArray m_endereco;
    QString m_cnpj, m_inscricao, m_codigoMunicipio, m_schemas;
    // Governs only the saving of envelopes and replies in chamar.
    bool m_salvar;
    QString m_raiz, m_pasta;
    CertificadoA1 m_certificado;
    // The settings common to all calls (certificate, key, CA file, SOAP version, proxy), filled
    // once in the constructor.
    PedidoSoap m_base;
};

} // namespace

// Returns a reference, so the program installs its notice by assigning to the result. There is one
// for the whole process and it starts empty.
std::function<void(EstadoNFSe)> &AvisoEstadoNFSe()
{
    static std::function<void(EstadoNFSe)> aviso;
    return aviso;
}

namespace {

// Each value of a note by the path of local names that leads to it.
std::optional<QMap<QString, int>> ValoresDaNota(const QByteArray &xml, QString *numero)
{
    QXmlStreamReader x(xml);
    // Counts occurrences and does not merely note presence: two <B>x</B> inside <A> give "A/B=x"
    // with 2, so the loss of one of two equal entries can be noticed later.
    QMap<QString, int> valores;
    QStringList caminho;
    QString texto;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            caminho << x.name().toString();
            // Dropping the text at each start tag keeps the indentation before a child from
            // counting as the parent's value.
            texto.clear();
            const QString base = caminho.join(u'/');
            for (const QXmlStreamAttribute &a : x.attributes())
                ++valores[base + QStringLiteral("/@") + a.name().toString() + u'=' + a.value().toString().trimmed()];
        } else if (x.isCharacters()) {
            // Added up, because the reader may deliver one text in several pieces.
            texto += x.text();
        } else if (x.isEndElement()) {
            const QString valor = texto.trimmed();
            // Cleared once more at the end tag; otherwise the parent, closing next, would take its
            // last child's text as its own.
            texto.clear();
            if (!valor.isEmpty()) {
                // Other elements are called Numero too, the RPS number among them; only the one
                // directly under InfNfse is the note's, and the first of these is kept.
                if (caminho.size() >= 2 && caminho.last() == QLatin1String("Numero") && caminho[caminho.size() - 2] == QLatin1String("InfNfse")
                    && numero->isEmpty())
                    *numero = valor;
                ++valores[caminho.join(u'/') + u'=' + valor];
            }
            // Keeps the path in step with the open elements; it must happen for empty ones as
            // well, so it stands outside the test on the value.
            caminho.removeLast();
        }
    }
    // A partial map is not returned, since comparing against it would look as if values were
    // missing. `numero` may have been filled all the same.
    if (x.hasError())
        return std::nullopt;
    return valores;
}

} // namespace

// Says whether `nova` may replace the stored copy: only when it is readable, has a number, and
// holds everything the stored one holds. A copy with added elements replaces a shorter one, never
// the other way round.
bool SubstituiNotaGuardada(const QByteArray &guardada, const QByteArray &nova)
{
    if (guardada == nova)
        return false;
    QString numeroGuardada, numeroNova;
    const std::optional<QMap<QString, int>> antes = ValoresDaNota(guardada, &numeroGuardada);
    const std::optional<QMap<QString, int>> depois = ValoresDaNota(nova, &numeroNova);
    if (!depois || numeroNova.isEmpty())
        return false;
    // A stored file that no longer reads gives way to the municipality's note of its number.
    if (!antes)
        return true;
    if (numeroGuardada != numeroNova)
        return false;
    // Each stored path and value must occur at least as often in the new note; value() gives 0 for
    // a missing key. A changed value counts as missing too, so it keeps the stored file.
    for (auto i = antes->cbegin(); i != antes->cend(); ++i)
        if (depois->value(i.key()) < i.value())
            return false;
    return true;
}

QString ResultadoNFSe::texto() const
{
    // A failure of the call itself takes precedence; without one, the text is made of the
    // municipality's own messages.
    if (!mensagem.isEmpty())
        return mensagem;
    return resposta.textoMensagens();
}

QString PastaRaizArquivosNFSe(const ConfiguracaoNFSe &cfg)
{
    const QString pasta = cfg.texto(QStringLiteral("NC_PASTAARQUIVOS"));
    // cleanPath also removes a trailing slash, so callers can append "/" and a name.
    return QDir::cleanPath(pasta.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/NFSE") : pasta);
}

QString PastaArquivosNFSe(const ConfiguracaoNFSe &cfg, const QDate &mes)
{
    // March 2024 gives "202403". arquivoDaNota depends on this form, whose name order is also the
    // order in time.
    return PastaRaizArquivosNFSe(cfg) + u'/' + mes.toString(QStringLiteral("yyyyMM"));
}

// QSaveFile writes to a temporary file and puts it in place only on commit, so a failure halfway
// leaves the earlier file intact. A folder that could not be created shows up as a failed open.
bool GravarArquivoNFSe(const QString &arquivo, const QByteArray &conteudo)
{
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    QSaveFile f(arquivo);
    return f.open(QIODevice::WriteOnly) && f.write(conteudo) == conteudo.size() && f.commit();
}

std::optional<NotaNFSeXml> CarregarXmlNota(const QString &arquivo, QString *erro)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        if (erro)
            *erro = QStringLiteral("Arquivo XML da NFS-e não encontrado: %1").arg(arquivo);
        return std::nullopt;
    }
    const QByteArray conteudo = f.readAll();
    const RespostaAbrasf r = LerRespostaAbrasf(conteudo, arquivo);
    // Two different failures: the text cannot be read as a reply, or it can but holds no note.
    // `erro` may be null in both.
    if (!r.lida() || r.notas.isEmpty()) {
        if (erro)
            *erro = r.lida() ? QStringLiteral("O arquivo não contém uma NFS-e: %1").arg(arquivo) : r.ilegivel;
        return std::nullopt;
    }
    NotaNFSeXml n;
    n.arquivo = arquivo;
    // Only the first note of the file supplies the fields, while `xml` keeps the whole file as it
    // was read.
    n.numero = r.notas[0].numero;
    n.codigoVerificacao = r.notas[0].codigoVerificacao;
    n.rpsNumero = r.notas[0].rpsNumero;
    n.rpsSerie = r.notas[0].rpsSerie;
    // Set here and not read from the file.
    n.rpsTipo = QStringLiteral("1");
    n.dataEmissao = r.notas[0].dataEmissao;
    n.xml = conteudo;
    return n;
}

// Checks the cheap things first: the address exists, then that it may be used, then the
// certificate. `provedor` is set only when all pass; otherwise it stays null and `motivo` and
// `mensagem` say why.
CarregamentoProvedor CarregarProvedorNFSe(const ConfiguracaoNFSe &cfg, const QDateTime &agora)
{
    CarregamentoProvedor c;
    const EntradaMunicipioNFSe municipio = cfg.municipio();
    const QString ambiente = cfg.producao() ? QStringLiteral("produção") : QStringLiteral("homologação");
    const QString endereco = municipio.endereco(cfg.producao()).trimmed();
    if (endereco.isEmpty()) {
        c.motivo = MotivoNFSe::Configuracao;
        c.mensagem = QStringLiteral("Não há endereço de web service da NFS-e para a cidade %1 no ambiente de %2. "
                                    "Informe-o em Configurar NFS-e, aba WebService.")
                         .arg(cfg.cidade().isEmpty() ? QStringLiteral("(não informada)") : cfg.cidade(), ambiente);
        return c;
    }
    // The address is logged at every call: one that carries a password is not used, wherever it was written.
    if (const QString problema = ProblemaEnderecoNFSe(endereco); !problema.isEmpty()) {
        c.motivo = MotivoNFSe::Configuracao;
        c.mensagem = QStringLiteral("O endereço de web service da NFS-e do ambiente de %1 %2. Corrija-o em Configurar NFS-e, aba WebService%3.")
                         .arg(ambiente, problema,
                              municipio.origem == OrigemMunicipioNFSe::Arquivo ? QStringLiteral(", ou no arquivo MunicipiosNFSe.tsv junto ao Velquora.ini")
                                                                               : QString());
        return c;
    }
    // Covers two decryptions, the certificate's password here and the proxy's inside the
    // constructor; a key problem in either ends up in the same message.
    try {
        const LeituraCertificado certificado = LerCertificadoA1(
            cfg.texto(QStringLiteral("NC_CERTIFICADOCAMINHO")), Segredos::Decifrar(cfg.valor(QStringLiteral("NC_CERTIFICADOSENHA")).toString()), agora);
        // Must precede the dereference of `certificado.certificado` below.
        if (!certificado.valido()) {
            c.motivo = MotivoNFSe::Certificado;
            c.mensagem = certificado.mensagem;
            return c;
        }
        c.provedor = std::make_unique<ProvedorAbrasf204>(cfg, municipio.municipio, *certificado.certificado);
    } catch (const Segredos::ErroChave &erro) {
        c.motivo = MotivoNFSe::Configuracao;
        c.mensagem = erro.mensagem();
    }
    return c;
}

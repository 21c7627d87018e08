#include "nfse/provedor/RespostaAbrasf.h"

#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QXmlStreamReader>

#include <algorithm>
#include <optional>

namespace {

// Far beyond any municipality's reply: deeper is refused as unreadable.
constexpr int ProfundidadeMaximaResposta = 10000;

// Elements whose text some providers fill with the whole reply, escaped.
bool Portadora(QStringView nome)
{
    return nome == QLatin1String("outputXML") || nome == QLatin1String("return") || nome.endsWith(QLatin1String("Result"));
}

QString EscapadoAtributo(const QString &t)
{
    QString s = t;
    s.replace(u'&', QLatin1String("&amp;")).replace(u'<', QLatin1String("&lt;")).replace(u'"', QLatin1String("&quot;"));
    return s;
}

// How many of the elements the reading depends on are open: their count, not
// a search of the ancestors, so a deep reply costs no more than a flat one.
struct Abertos
{
    int mensagem = 0, infNfse = 0, cancelamento = 0, reason = 0, confirmacao = 0, compNfse = 0;

    int *contador(QStringView nome)
    {
        if (nome == QLatin1String("MensagemRetorno"))
            return &mensagem;
        if (nome == QLatin1String("InfNfse"))
            return &infNfse;
        if (nome == QLatin1String("NfseCancelamento"))
            return &cancelamento;
        if (nome == QLatin1String("Reason"))
            return &reason;
        if (nome == QLatin1String("Confirmacao"))
            return &confirmacao;
        if (nome == QLatin1String("CompNfse"))
            return &compNfse;
        return nullptr;
    }
};

// Far beyond any note's own: more bindings in scope at a note make the reply unreadable.
constexpr int DeclaracoesMaximasNota = 100;
// No namespace a municipality uses is named by a longer URI.
constexpr int TamanhoMaximoUri = 1024;
// The declarations the notes inherit are written into each of them: all of
// them together may not pass the reply's own size (and this much more), so the
// kept notes stay within twice the reply.
constexpr qint64 FolgaDeclaracoesHerdadas = 64 * 1024;

// The namespace bindings in scope, as plain text (the reader's own views of its
// declarations share its buffer, and keeping them copies it at each read): each
// prefix's URI now, and per open level what its declarations replaced, put back
// at its end tag. What a note inherits costs the prefixes in scope, not the depth.
class Escopo
{
public:
    void abrir(const QXmlStreamNamespaceDeclarations &declaracoes)
    {
        QList<std::pair<QString, std::optional<Vinculo>>> anteriores;
        const int nivel = int(m_niveis.size());
        int posicao = 0;
        for (const QXmlStreamNamespaceDeclaration &d : declaracoes) {
            const QString prefixo = d.prefix().toString();
            const auto i = m_vinculos.constFind(prefixo);
            anteriores.append({prefixo, i == m_vinculos.cend() ? std::nullopt : std::optional<Vinculo>(*i)});
            m_vinculos.insert(prefixo, Vinculo{d.namespaceUri().toString(), nivel, posicao++});
        }
        m_niveis.append(std::move(anteriores));
    }

    void fechar()
    {
        if (m_niveis.isEmpty())
            return;
        const auto anteriores = m_niveis.takeLast();
        for (auto i = anteriores.crbegin(); i != anteriores.crend(); ++i) {
            if (i->second)
                m_vinculos.insert(i->first, *i->second);
            else
                m_vinculos.remove(i->first);
        }
    }

    qsizetype tamanho() const { return m_vinculos.size(); }

    // The bindings the open element inherited, written as attributes for its
    // start tag, the nearest ancestor's first (its own declarations are left to it).
    QString herdadas() const
    {
        const int proprio = int(m_niveis.size()) - 1;
        QList<std::pair<QString, Vinculo>> herdados;
        for (auto i = m_vinculos.cbegin(); i != m_vinculos.cend(); ++i)
            if (i->nivel < proprio && !(i.key().isEmpty() && i->uri.isEmpty()))
                herdados.append({i.key(), *i});
        std::sort(herdados.begin(), herdados.end(), [](const auto &a, const auto &b) {
            return a.second.nivel != b.second.nivel ? a.second.nivel > b.second.nivel : a.second.posicao < b.second.posicao;
        });
        QString s;
        for (const auto &[prefixo, v] : std::as_const(herdados))
            s += (prefixo.isEmpty() ? QStringLiteral(" xmlns") : QStringLiteral(" xmlns:") + prefixo) + QStringLiteral("=\"")
                 + EscapadoAtributo(v.uri) + u'"';
        return s;
    }

private:
    struct Vinculo
    {
        QString uri;
        int nivel = 0;    // of the element that declared it
        int posicao = 0;  // among that element's declarations
    };
    QHash<QString, Vinculo> m_vinculos;
    QList<QList<std::pair<QString, std::optional<Vinculo>>>> m_niveis;
};

struct Leitor
{
    RespostaAbrasf &r;
    QString arquivo;
    QByteArray codificacao;  // the reply's; the stored note keeps it

    // One document: the reply's bytes, or the payload of a carrier once unescaped
    // (`payload` then holds it). Its text is decoded only when a note is cut out.
    bool ler(const QByteArray &bytes, const QString &payload, bool desescapado)
    {
        QXmlStreamReader x;
        if (desescapado)
            x.addData(payload);
        else
            x.addData(bytes);
        QString decodificado;
        bool temDecodificado = desescapado;
        QStringList caminho;
        Escopo escopo;
        Abertos abertos;
        MensagemRetornoNFSe mensagem;
        NotaRetornoNFSe nota;
        qint64 inicioNota = -1;
        QString declaracoesNota;
        qint64 herdadasTotal = 0;
        QString texto;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartDocument() && !desescapado) {
                codificacao = x.documentEncoding().toString().toLatin1();
            } else if (x.isStartElement()) {
                if (caminho.size() >= ProfundidadeMaximaResposta) {
                    x.raiseError(QStringLiteral("mais de %1 níveis de elementos").arg(ProfundidadeMaximaResposta));
                    break;
                }
                caminho << x.name().toString();
                const QXmlStreamNamespaceDeclarations declaracoes = x.namespaceDeclarations();
                if (std::any_of(declaracoes.cbegin(), declaracoes.cend(),
                                [](const QXmlStreamNamespaceDeclaration &d) { return d.namespaceUri().size() > TamanhoMaximoUri; })) {
                    x.raiseError(QStringLiteral("URI de namespace com mais de %1 caracteres").arg(TamanhoMaximoUri));
                    break;
                }
                escopo.abrir(declaracoes);
                texto.clear();
                if (int *c = abertos.contador(x.name()))
                    ++*c;
                if (x.name() == QLatin1String("MensagemRetorno")) {
                    mensagem = {};
                } else if (x.name() == QLatin1String("CompNfse") && abertos.compNfse == 1) {
                    nota = {};
                    if (!temDecodificado) {
                        decodificado = Decodificado(bytes);
                        temDecodificado = true;
                    }
                    const QString &fonte = desescapado ? payload : decodificado;
                    inicioNota = fonte.lastIndexOf(u'<', x.characterOffset() - 1);
                    if (escopo.tamanho() > DeclaracoesMaximasNota) {
                        x.raiseError(QStringLiteral("declarações de namespace demais na NFS-e (%1 em escopo; o limite é %2)")
                                         .arg(escopo.tamanho())
                                         .arg(DeclaracoesMaximasNota));
                        break;
                    }
                    declaracoesNota = escopo.herdadas();
                    herdadasTotal += declaracoesNota.size();
                    if (herdadasTotal > (desescapado ? payload.size() : bytes.size()) + FolgaDeclaracoesHerdadas) {
                        x.raiseError(QStringLiteral("declarações de namespace herdadas pelas NFS-e maiores que a própria resposta"));
                        break;
                    }
                }
            } else if (x.isCharacters()) {
                texto += x.text();
            } else if (x.isEndElement()) {
                const QString nome = caminho.isEmpty() ? QString() : caminho.takeLast();
                const QString valor = texto.trimmed();
                texto.clear();
                if (!desescapado && Portadora(nome) && valor.startsWith(u'<')) {
                    if (!ler({}, valor, true))
                        return false;
                } else if (nome == QLatin1String("CompNfse") && abertos.compNfse == 1 && inicioNota >= 0) {
                    const QString &fonte = desescapado ? payload : decodificado;
                    nota.xml = Recorte(fonte, inicioNota, x.characterOffset(), x.qualifiedName().toString(), declaracoesNota);
                    inicioNota = -1;
                }
                aplicar(nome, caminho, valor, abertos, mensagem, nota);
                if (int *c = abertos.contador(nome))
                    --*c;
                escopo.fechar();
            }
        }
        if (x.hasError()) {
            r.ilegivel = QStringLiteral("Resposta da prefeitura ilegível (arquivo %1, linha %2): %3")
                             .arg(arquivo)
                             .arg(x.lineNumber())
                             .arg(x.errorString());
            return false;
        }
        return true;
    }

    QString Decodificado(const QByteArray &bytes) const
    {
        const QByteArray nome = codificacao.isEmpty() ? QByteArrayLiteral("UTF-8") : codificacao;
        QStringDecoder d(nome.constData());
        return d.isValid() ? QString(d(bytes)) : QString::fromUtf8(bytes);
    }

    // The note's element as it stands in the reply, in the reply's encoding, with
    // the declarations it inherited added to its start tag and nothing else changed.
    QByteArray Recorte(const QString &fonte, qint64 inicio, qint64 aposFim, const QString &nomeQualificado, const QString &herdadas) const
    {
        // The reader may have looked one character past the end tag.
        qint64 fim = fonte.lastIndexOf(QStringLiteral("</") + nomeQualificado, aposFim - 1);
        fim = fim < inicio ? fonte.indexOf(u'>', inicio) + 1 : fonte.indexOf(u'>', fim) + 1;
        QString elemento = fonte.mid(inicio, fim - inicio);
        elemento.insert(1 + nomeQualificado.size(), herdadas);
        QByteArray nomeCodificacao = codificacao.isEmpty() ? QByteArrayLiteral("UTF-8") : codificacao;
        QStringEncoder e(nomeCodificacao.constData());
        QByteArray corpo;
        if (e.isValid()) {
            corpo = e(elemento);
            if (e.hasError())
                corpo.clear();
        }
        if (corpo.isEmpty()) {
            nomeCodificacao = "UTF-8";
            corpo = elemento.toUtf8();
        }
        return "<?xml version=\"1.0\" encoding=\"" + nomeCodificacao + "\"?>\n" + corpo;
    }

    void aplicar(const QString &nome, const QStringList &caminho, const QString &valor, const Abertos &abertos,
                 MensagemRetornoNFSe &mensagem, NotaRetornoNFSe &nota)
    {
        const bool emMensagem = abertos.mensagem > 0 && nome != QLatin1String("MensagemRetorno");
        const bool emNfse = abertos.infNfse > 0 && abertos.cancelamento == 0;
        const QString pai = caminho.isEmpty() ? QString() : caminho.last();
        if (nome == QLatin1String("MensagemRetorno")) {
            r.mensagens.append(mensagem);
        } else if (emMensagem && nome == QLatin1String("Codigo")) {
            mensagem.codigo = valor;
        } else if (emMensagem && nome == QLatin1String("Mensagem")) {
            mensagem.mensagem = valor;
        } else if (emMensagem && nome == QLatin1String("Correcao")) {
            mensagem.correcao = valor;
        } else if (nome == QLatin1String("faultstring") || (nome == QLatin1String("Text") && abertos.reason > 0)) {
            r.falhaSoap = valor;
        } else if (nome == QLatin1String("Protocolo") && !emNfse) {
            r.protocolo = valor;
        } else if (nome == QLatin1String("NumeroLote") && !emNfse) {
            r.numeroLote = valor;
        } else if (nome == QLatin1String("DataRecebimento")) {
            r.dataRecebimento = QDateTime::fromString(valor, Qt::ISODate);
        } else if (nome == QLatin1String("Situacao") && !emNfse) {
            r.situacao = valor.toInt();
        } else if (nome == QLatin1String("DataHora") && abertos.confirmacao > 0) {
            r.cancelada = true;
            r.dataCancelamento = QDateTime::fromString(valor, Qt::ISODate);
        } else if (emNfse && pai == QLatin1String("InfNfse") && nome == QLatin1String("Numero")) {
            nota.numero = valor;
        } else if (emNfse && pai == QLatin1String("InfNfse") && nome == QLatin1String("CodigoVerificacao")) {
            nota.codigoVerificacao = valor;
        } else if (emNfse && pai == QLatin1String("InfNfse") && nome == QLatin1String("DataEmissao")) {
            nota.dataEmissao = QDateTime::fromString(valor, Qt::ISODate);
        } else if (emNfse && pai == QLatin1String("IdentificacaoRps") && nome == QLatin1String("Numero")) {
            nota.rpsNumero = valor;
        } else if (emNfse && pai == QLatin1String("IdentificacaoRps") && nome == QLatin1String("Serie")) {
            nota.rpsSerie = valor;
        } else if (nome == QLatin1String("CompNfse") && abertos.compNfse == 1) {
            r.notas.append(nota);
        }
    }
};

} // namespace

bool RespostaAbrasf::temCodigo(const QString &codigo) const
{
    for (const MensagemRetornoNFSe &m : mensagens)
        if (m.codigo.trimmed().compare(codigo, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString RespostaAbrasf::textoMensagens() const
{
    QStringList linhas;
    if (!falhaSoap.isEmpty())
        linhas << falhaSoap;
    for (const MensagemRetornoNFSe &m : mensagens)
        linhas << (m.codigo + QStringLiteral(" - ") + m.mensagem
                   + (m.correcao.isEmpty() ? QString() : QStringLiteral(" (Correção: ") + m.correcao + u')'));
    return linhas.join(QStringLiteral("\r\n"));
}

QString ConteudoPortadora(const QByteArray &corpo)
{
    QXmlStreamReader x(corpo);
    QString texto;
    bool portadora = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            portadora = Portadora(x.name());
            texto.clear();
        } else if (x.isCharacters()) {
            if (portadora)
                texto += x.text();
        } else if (x.isEndElement()) {
            if (portadora && Portadora(x.name()) && texto.trimmed().startsWith(u'<'))
                return texto.trimmed();
            portadora = false;
            texto.clear();
        }
    }
    return {};
}

RespostaAbrasf LerRespostaAbrasf(const QByteArray &corpo, const QString &arquivo)
{
    RespostaAbrasf r;
    Leitor leitor{r, arquivo, {}};
    if (!leitor.ler(corpo, {}, false)) {
        const QString ilegivel = r.ilegivel;
        r = {};
        r.ilegivel = ilegivel;
    }
    return r;
}

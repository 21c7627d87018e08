#include "nfse/provedor/RespostaAbrasf.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <memory>

namespace {

struct Leitor
{
    RespostaAbrasf &r;
    QString arquivo;

    bool ler(const QByteArray &xml, int profundidade)
    {
        QXmlStreamReader x(xml);
        QStringList caminho;
        MensagemRetornoNFSe mensagem;
        NotaRetornoNFSe nota;
        QString texto;
        // The note's element copied as it is read.
        QByteArray copia;
        std::unique_ptr<QXmlStreamWriter> copiador;
        int profundidadeNota = 0;
        while (!x.atEnd()) {
            x.readNext();
            copiar(x, copiador, copia, profundidadeNota, nota);
            if (x.isStartElement()) {
                caminho << x.name().toString();
                texto.clear();
                if (x.name() == QLatin1String("MensagemRetorno"))
                    mensagem = {};
                else if (x.name() == QLatin1String("CompNfse") && profundidadeNota == 1)
                    nota = {};
            } else if (x.isCharacters()) {
                texto += x.text();
            } else if (x.isEndElement()) {
                const QString nome = caminho.isEmpty() ? QString() : caminho.takeLast();
                const QString valor = texto.trimmed();
                texto.clear();
                // An escaped payload: the text of an element is itself XML.
                if (valor.startsWith(u'<') && profundidade < 3) {
                    if (!ler(valor.toUtf8(), profundidade + 1))
                        return false;
                    continue;
                }
                aplicar(nome, caminho, valor, mensagem, nota);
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

    static void copiar(const QXmlStreamReader &x, std::unique_ptr<QXmlStreamWriter> &w, QByteArray &copia, int &profundidade,
                       NotaRetornoNFSe &nota)
    {
        if (x.isStartElement()) {
            if (!w && x.name() == QLatin1String("CompNfse")) {
                copia.clear();
                w = std::make_unique<QXmlStreamWriter>(&copia);
                w->writeStartDocument();
                w->writeStartElement(QStringLiteral("CompNfse"));
                w->writeDefaultNamespace(QStringLiteral("http://www.abrasf.org.br/nfse.xsd"));
                profundidade = 1;
                return;
            }
            if (w) {
                ++profundidade;
                w->writeStartElement(x.name().toString());
                for (const QXmlStreamAttribute &a : x.attributes())
                    if (a.prefix().isEmpty())
                        w->writeAttribute(a.name().toString(), a.value().toString());
            }
        } else if (w && x.isCharacters() && !x.isWhitespace()) {
            w->writeCharacters(x.text().toString());
        } else if (w && x.isEndElement()) {
            w->writeEndElement();
            if (--profundidade == 0) {
                w->writeEndDocument();
                w.reset();
                nota.xml = copia;
            }
        }
    }

    void aplicar(const QString &nome, const QStringList &pais, const QString &valor, MensagemRetornoNFSe &mensagem,
                 NotaRetornoNFSe &nota)
    {
        const bool emMensagem = pais.contains(QStringLiteral("MensagemRetorno"));
        const bool emNfse = pais.contains(QStringLiteral("InfNfse")) && !pais.contains(QStringLiteral("NfseCancelamento"));
        if (nome == QLatin1String("MensagemRetorno")) {
            r.mensagens.append(mensagem);
        } else if (emMensagem && nome == QLatin1String("Codigo")) {
            mensagem.codigo = valor;
        } else if (emMensagem && nome == QLatin1String("Mensagem")) {
            mensagem.mensagem = valor;
        } else if (emMensagem && nome == QLatin1String("Correcao")) {
            mensagem.correcao = valor;
        } else if (nome == QLatin1String("faultstring") || (nome == QLatin1String("Text") && pais.contains(QStringLiteral("Reason")))) {
            r.falhaSoap = valor;
        } else if (nome == QLatin1String("Protocolo") && !emNfse) {
            r.protocolo = valor;
        } else if (nome == QLatin1String("NumeroLote") && !emNfse) {
            r.numeroLote = valor;
        } else if (nome == QLatin1String("DataRecebimento")) {
            r.dataRecebimento = QDateTime::fromString(valor, Qt::ISODate);
        } else if (nome == QLatin1String("Situacao") && !emNfse) {
            r.situacao = valor.toInt();
        } else if (nome == QLatin1String("DataHora") && pais.contains(QStringLiteral("Confirmacao"))) {
            r.cancelada = true;
            r.dataCancelamento = QDateTime::fromString(valor, Qt::ISODate);
        } else if (emNfse && pais.last() == QLatin1String("InfNfse") && nome == QLatin1String("Numero")) {
            nota.numero = valor;
        } else if (emNfse && pais.last() == QLatin1String("InfNfse") && nome == QLatin1String("CodigoVerificacao")) {
            nota.codigoVerificacao = valor;
        } else if (emNfse && pais.last() == QLatin1String("InfNfse") && nome == QLatin1String("DataEmissao")) {
            nota.dataEmissao = QDateTime::fromString(valor, Qt::ISODate);
        } else if (emNfse && pais.last() == QLatin1String("IdentificacaoRps") && nome == QLatin1String("Numero")) {
            nota.rpsNumero = valor;
        } else if (emNfse && pais.last() == QLatin1String("IdentificacaoRps") && nome == QLatin1String("Serie")) {
            nota.rpsSerie = valor;
        } else if (nome == QLatin1String("CompNfse")) {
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

RespostaAbrasf LerRespostaAbrasf(const QByteArray &corpo, const QString &arquivo)
{
    RespostaAbrasf r;
    Leitor leitor{r, arquivo};
    if (!leitor.ler(corpo, 0)) {
        const QString ilegivel = r.ilegivel;
        r = {};
        r.ilegivel = ilegivel;
    }
    return r;
}

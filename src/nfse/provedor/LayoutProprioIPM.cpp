/*
 * Builds the XML files of a municipality's own invoice layout, stores them, uploads them as a
 * multipart form and reads the reply. XmlNotaIPM and XmlConsultaIPM write their elements through
 * Linhas, which escapes values and encodes the text; GravarArquivoIPM puts the bytes on disk, and
 * EnviarArquivoIPM reads that file back, so a file has to be stored before it can be sent.
 * EnviarArquivoIPM then joins the address, the decrypted password and the form, and passes the
 * HTTP body to LerRespostaIPM. Failures come back as Portuguese messages in the results.
 */
#include "nfse/provedor/LayoutProprioIPM.h"

#include "common/library/ArquivosIni.h"
#include "common/library/FuncoesTexto.h"
#include "common/library/Segredos.h"
#include "nfse/ConfiguracaoNFSe.h"
#include "nfse/provedor/ProvedorNFSe.h"
#include "platform/core/Currency.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QUrl>
#include <QXmlStreamReader>

namespace {

// Starts with a slash, so EnderecoUploadIPM takes trailing slashes off the host before joining the
// two.
const QString Caminho = QStringLiteral("/datacenter/include/nfw/importa_nfw/nfw_import_upload.php?eletron=1");

// A value inside an element: markup characters escaped, so that a name with
// "<" cannot end the element early.
QString Valor(const QString &texto)
{
    QString r;
    r.reserve(texto.size());
    // One pass over the original characters, so the "&" of an inserted "&lt;" is not escaped
    // again: "A&B <x>" becomes "A&amp;B &lt;x&gt;". Quotes stay as they are, which is valid
    // because these values stand between tags and not in attributes.
    for (const QChar c : texto) {
        if (c == u'&')
            r += QStringLiteral("&amp;");
        else if (c == u'<')
            r += QStringLiteral("&lt;");
        else if (c == u'>')
            r += QStringLiteral("&gt;");
        else
            r += c;
    }
    return r;
}

// The lines written as the declaration says: ISO-8859-1, anything beyond it
// as a character reference.
QByteArray Latin1(const QStringList &linhas)
{
    QByteArray r;
    for (const QString &linha : linhas) {
        // Going through code points gives one reference for a character that takes two UTF-16
        // units. "ç" (0xE7) goes out as one byte, "€" (U+20AC) as "&#8364;". This must run after
        // Valor, which would otherwise escape the "&" of the reference.
        for (const char32_t c : linha.toUcs4()) {
            if (c <= 0xFF)
                r += char(c);
            else
                r += "&#" + QByteArray::number(uint(c)) + ';';
        }
        r += "\r\n";
    }
    return r;
}

// Collects the document line by line, beginning with the XML declaration, and encodes it only in
// bytes(). It does not check nesting: each abre needs its fecha from the caller, in the right
// order.
class Linhas
{
public:
    void abre(const char *tag) { m_l << QStringLiteral("<%1>").arg(QLatin1String(tag)); }
    void fecha(const char *tag) { m_l << QStringLiteral("</%1>").arg(QLatin1String(tag)); }
    void elemento(const char *tag, const QString &valor = {})
    {
        // Both texts are put in by a single arg call, so a value that contains "%1" or "%2" is
        // written as it is and not taken as a placeholder. Without a value the element is written
        // empty, as "<ie></ie>".
        m_l << QStringLiteral("<%1>%2</%1>").arg(QLatin1String(tag), Valor(valor));
    }
    QByteArray bytes() const { return Latin1(m_l); }

private:
    QStringList m_l{QStringLiteral("<?xml version='1.0' encoding='iso-8859-1'?>")};
};

QString Texto(const QVariantMap &linha, const char *coluna)
{
    return linha.value(QString::fromLatin1(coluna)).toString();
}

// Used for the rate and the quantity as well as for money, so those go through Currency and come
// out in the same format.
QString Dinheiro(const QVariantMap &linha, const char *coluna)
{
    return Currency::fromVariant(linha.value(QString::fromLatin1(coluna))).toBr();
}

} // namespace

QString CidadeIPM(const QString &codigoMunicipio)
{
    // The conversion to a number is what drops the zeros. Text that is not a number, or an empty
    // code, gives "0".
    return QString::number(codigoMunicipio.trimmed().toLongLong());
}

QByteArray XmlNotaIPM(const QVariantMap &nota, const QList<QVariantMap> &itens, const ConfiguracaoNFSe &configuracao, bool cancelamento)
{
    const QString codigo = configuracao.codigoMunicipio();
    Linhas x;
    x.abre("nfse");
    x.abre("nf");
    // The same document serves for issuing and cancelling; a cancellation repeats the whole note
    // and differs only by these two leading elements, the number being the one the municipality
    // returned.
    if (cancelamento) {
        x.elemento("numero", Texto(nota, "NF_RETORNO_NUMERONFSE").trimmed());
        x.elemento("situacao", QStringLiteral("C"));
    }
    x.elemento("valor_total", Dinheiro(nota, "NF_VALORTOTALSERVICOS"));
    x.elemento("valor_desconto", Dinheiro(nota, "NF_VALORDEDUCOES"));
    x.elemento("valor_ir", Dinheiro(nota, "NF_VALORIR"));
    x.elemento("valor_inss", Dinheiro(nota, "NF_VALORINSS"));
    x.elemento("valor_contribuicao_social", Dinheiro(nota, "NF_VALORCSLL"));
    x.elemento("valor_rps", QStringLiteral("0,00"));
    x.elemento("valor_pis", Dinheiro(nota, "NF_VALORPIS"));
    x.elemento("valor_cofins", Dinheiro(nota, "NF_VALORCOFINS"));
    x.elemento("observacao", Texto(nota, "NF_OBSERVACOES"));
    x.abre("prestador");
    x.elemento("cpfcnpj", configuracao.texto(QStringLiteral("NC_CNPJ")));
    x.elemento("cidade", CidadeIPM(codigo));
    x.fecha("prestador");
    x.abre("tomador");
    // A CPF that is not blank decides for a natural person, even when a CNPJ is filled in too. The
    // type and the document number below both follow this flag, so they cannot disagree.
    const bool fisica = !Texto(nota, "NF_TOMADORCPF").trimmed().isEmpty();
    x.elemento("tipo", fisica ? QStringLiteral("F") : QStringLiteral("J"));
    x.elemento("cpfcnpj", fisica ? Texto(nota, "NF_TOMADORCPF") : Texto(nota, "NF_TOMADORCNPJ"));
    x.elemento("ie");
    x.elemento("nome_razao_social", Texto(nota, "NF_TOMADORRAZAOSOCIAL"));
    x.elemento("sobrenome_nome_fantasia");
    x.elemento("logradouro", Texto(nota, "NF_TOMADORENDERECO") + u' ' + Texto(nota, "NF_TOMADORNUMERO"));
    // Unlike the other taker fields, which are sent empty, the e-mail element is left out when the
    // text has no "@".
    if (Texto(nota, "NF_TOMADOREMAIL").contains(u'@'))
        x.elemento("email", Texto(nota, "NF_TOMADOREMAIL"));
    x.elemento("complemento", Texto(nota, "NF_TOMADORCOMPLEMENTO"));
    x.elemento("ponto_referencia");
    x.elemento("bairro", Texto(nota, "NF_TOMADORBAIRRO"));
    x.elemento("cidade", Texto(nota, "NF_TOMADORCODIGOMUNICIPIO").trimmed());
    const QString cep = Texto(nota, "NF_TOMADORCEP");
    // A postal code needs at least eight characters: "89010-000" goes as it is, while "8901" or an
    // empty one is replaced by eight zeros.
    x.elemento("cep", cep.trimmed().size() > 7 ? cep : QStringLiteral("00000000"));
    for (const char *vazio : {"ddd_fone_comercial", "fone_comercial", "ddd_fone_residencial", "fone_residencial", "ddd_fax", "fone_fax"})
        x.elemento(vazio);
    x.fecha("tomador");
    x.abre("itens");
    // Only the quantity and the unit value come from the item row; the service code, description,
    // rate and taxable value are the note's and repeat in each `lista`. With no items the `itens`
    // element is written empty.
    for (const QVariantMap &item : itens) {
        x.abre("lista");
        x.elemento("codigo_local_prestacao_servico", codigo);
        x.elemento("codigo_item_lista_servico", RemovePontuacao(Texto(nota, "NF_ITEMLISTASERVICO")));
        x.elemento("descritivo", Texto(nota, "NF_DISCRIMINACAO"));
        x.elemento("aliquota_item_lista_servico", Dinheiro(nota, "NF_ALIQUOTA"));
        x.elemento("situacao_tributaria", QStringLiteral("00"));
        x.elemento("valor_tributavel", Dinheiro(nota, "NF_VALORTOTALSERVICOS"));
        x.elemento("valor_deducao", QStringLiteral("0,00"));
        x.elemento("valor_issrf", QStringLiteral("0,00"));
        x.elemento("tributa_municipio_prestador", QStringLiteral("S"));
        x.elemento("unidade_codigo", QStringLiteral("1"));
        x.elemento("unidade_quantidade", Dinheiro(item, "NFI_QUANTIDADE"));
        x.elemento("unidade_valor_unitario", Dinheiro(item, "NFI_VALORUNITARIO"));
        x.fecha("lista");
    }
    x.fecha("itens");
    x.fecha("nf");
    x.fecha("nfse");
    return x.bytes();
}

// The search goes by verification code alone; the other three criteria are present but empty.
QByteArray XmlConsultaIPM(const QVariantMap &nota)
{
    Linhas x;
    x.abre("nfse");
    x.abre("pesquisa");
    x.elemento("codigo_autenticidade", Texto(nota, "NF_RETORNO_CODIGOVERIFICACAO").trimmed());
    x.elemento("numero");
    x.elemento("serie");
    x.elemento("cadastro");
    x.fecha("pesquisa");
    x.fecha("nfse");
    return x.bytes();
}

QString NomeArquivoIPM(const QString &meio, const QDateTime &quando)
{
    // MM is the month and mm the minutes. For `meio` "1_" at 14:07:09 on 5 March 2024 the name is
    // "velquoraIPM_1_05032024140709.xml". The resolution is one second.
    return QStringLiteral("velquoraIPM_") + meio + quando.toString(QStringLiteral("ddMMyyyyHHmmss")) + QStringLiteral(".xml");
}

QString GravarArquivoIPM(const ConfiguracaoNFSe &configuracao, const QString &nome, const QByteArray &conteudo, QString *erro)
{
    // Goes straight into the root folder, not into the folder of the month that PastaArquivosNFSe
    // gives. `erro` may be null, and the empty path alone then signals the failure.
    const QString arquivo = PastaRaizArquivosNFSe(configuracao) + u'/' + nome;
    if (GravarArquivoNFSe(arquivo, conteudo))
        return arquivo;
    if (erro)
        *erro = QStringLiteral("Não foi possível gravar o arquivo da NFS-e: %1").arg(QDir::toNativeSeparators(arquivo));
    return {};
}

RespostaIPM LerRespostaIPM(const QByteArray &corpo)
{
    RespostaIPM r;
    // The encoding chosen here affects only `texto`, the copy for display. The XML reader below
    // gets the raw bytes and follows the declaration by itself.
    r.texto = QString::fromLatin1(corpo);
    if (corpo.contains("encoding=\"UTF-8\"") || corpo.contains("encoding='UTF-8'") || corpo.contains("encoding=\"utf-8\""))
        r.texto = QString::fromUtf8(corpo);
    // Looked up in the raw bytes, apart from the parse, and it must match exactly. It can
    // therefore be true while `legivel` is false, so a caller needs both.
    r.aceita = corpo.contains("<codigo>00001 - Sucesso</codigo>");
    const struct
    {
        const char *tag;
        QString RespostaIPM::*campo;
        int tamanho;
    } valores[] = {
        {"numero_nfse", &RespostaIPM::numero, -1},
        {"arquivo_gerador_nfse", &RespostaIPM::arquivo, -1},
        {"cod_verificador_autenticidade", &RespostaIPM::codigoVerificacao, -1},
        {"link_nfse", &RespostaIPM::link, -1},
        {"situacao_descricao_nfse", &RespostaIPM::situacao, -1},
    };
    QString data, hora;
    QXmlStreamReader x(corpo);
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        const QString nome = x.name().toString();
        QString *alvo = nullptr;
        // Elements are matched by name at any depth. A field already filled is not matched again,
        // so the first value stands when a tag repeats.
        for (const auto &v : valores)
            if (nome == QLatin1String(v.tag) && (r.*v.campo).isNull())
                alvo = &(r.*v.campo);
        if (nome == QLatin1String("data_nfse") && data.isNull())
            alvo = &data;
        else if (nome == QLatin1String("hora_nfse") && hora.isNull())
            alvo = &hora;
        // IncludeChildElements makes nested markup part of the text; the default behaviour would
        // raise a reader error on a child element and make the whole reply unreadable.
        if (alvo)
            *alvo = x.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    // A syntax error anywhere makes the reply unreadable. Fields read before it keep their values,
    // but `dataHora` stays empty.
    r.legivel = !x.hasError();
    if (!r.legivel)
        return r;
    // Joined with no separator: "05/03/2024" and "14:07:09" give "05/03/202414:07:09". The cuts
    // drop whatever follows the ten characters of the date and the eight of the time.
    r.dataHora = data.left(10) + hora.left(8);
    return r;
}

FormularioIPM MontarFormularioIPM(const QString &login, const QString &senha, const QString &cidade, const QString &nomeArquivo,
                                  const QByteArray &conteudo)
{
    // The random part makes it very unlikely that the file holds the boundary itself, which would
    // end its part early. In the body each delimiter has "--" in front, and the final one "--"
    // behind as well; the content type carries the boundary without them.
    const QByteArray fronteira = "----VelquoraIPM" + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    QByteArray c;
    // The empty line after the header separates it from the value and is required by the multipart
    // format.
    const auto parte = [&](const QByteArray &nome, const QByteArray &valor) {
        c += "--" + fronteira + "\r\nContent-Disposition: form-data; name=\"" + nome + "\"\r\n\r\n" + valor + "\r\n";
    };
    parte("login", login.toUtf8());
    parte("senha", senha.toUtf8());
    parte("cidade", cidade.toUtf8());
    QByteArray arquivo = nomeArquivo.toUtf8();
    // A quote in the name would close the filename parameter, so quotes are removed.
    arquivo.replace('"', "");
    c += "--" + fronteira + "\r\nContent-Disposition: form-data; name=\"f1\"; filename=\"" + arquivo
         + "\"\r\nContent-Type: plain/text\r\n\r\n" + conteudo + "\r\n";
    c += "--" + fronteira + "--\r\n";
    return {c, "multipart/form-data; boundary=" + fronteira};
}

QString EnderecoUploadIPM()
{
    QString host = LerIniSistema(QStringLiteral("NFSE"), QStringLiteral("EnderecoIPM")).trimmed();
    while (host.endsWith(u'/'))
        host.chop(1);
    // An empty result means that the host is not configured. EnviarArquivoIPM relies on this to
    // choose between its two address messages.
    return host.isEmpty() ? QString() : host + Caminho;
}

// The address and the file are checked before the password is decrypted, so nothing secret is
// touched for an upload that cannot happen. An empty `erro` in the result means only that a reply
// arrived; whether the invoice was accepted is in `resposta`.
EnvioIPM EnviarArquivoIPM(const ConfiguracaoNFSe &configuracao, const QString &arquivo)
{
    EnvioIPM e;
    const QString endereco = EnderecoUploadIPM();
    if (endereco.isEmpty() || !Http::EnderecoPermitido(QUrl(endereco))) {
        // The login and password go in the form: never over plain http to another machine.
        e.erro = endereco.isEmpty() ? QStringLiteral("Informe o endereço do serviço de NFS-e da prefeitura ([NFSE] EnderecoIPM do Velquora.ini).")
                                    : QStringLiteral("O endereço do serviço de NFS-e da prefeitura precisa ser https: %1").arg(endereco);
        return e;
    }
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        e.erro = QStringLiteral("Arquivo da NFS-e não encontrado: %1").arg(QDir::toNativeSeparators(arquivo));
        return e;
    }
    QString senha;
    // Decifrar reports a key problem by throwing; it is caught here so that callers get it in
    // `erro` like the other failures.
    try {
        senha = Segredos::Decifrar(configuracao.texto(QStringLiteral("NC_WEBSERVICESENHA")));
    } catch (const Segredos::ErroChave &erro) {
        e.erro = erro.mensagem();
        return e;
    }
    const FormularioIPM form =
        MontarFormularioIPM(configuracao.texto(QStringLiteral("NC_WEBSERVICEUSUARIO")), senha,
                            CidadeIPM(configuracao.codigoMunicipio()), QFileInfo(arquivo).fileName(), f.readAll());
    Http::Pedido p;
    p.metodo = Http::Metodo::Post;
    p.endereco = endereco.toUtf8();
    p.corpo = form.corpo;
    p.tipoConteudo = form.tipoConteudo;
    p.cabecalhos = {{"Accept", "text/html, */*"}, {"User-Agent", "Mozilla/3.0 (compatible; Indy Library)"}};
    p.arquivoCa = LerIniSistema(QStringLiteral("NFSE"), QStringLiteral("ArquivoCA"));
    e.http = Http::Enviar(p);
    // Any transport failure ends here, an HTTP error status included, and the body is then not
    // interpreted. The raw answer stays in `e.http` for the caller.
    if (e.http.falha != Http::Falha::Nenhuma) {
        e.erro = e.http.erro.isEmpty() ? QStringLiteral("A prefeitura não respondeu.") : e.http.erro;
        return e;
    }
    e.resposta = LerRespostaIPM(e.http.corpo);
    return e;
}

QString ProblemaLinkNFSe(const QString &link)
{
    const QString texto = link.trimmed();
    if (texto.isEmpty())
        return {};
    const QUrl url(texto, QUrl::StrictMode);
    const QString esquema = url.scheme().toLower();
    // Both the scheme and a host are required, so text without a scheme and links of other kinds,
    // such as file or javascript, are refused.
    if (url.isValid() && !url.host().isEmpty() && (esquema == QLatin1String("http") || esquema == QLatin1String("https")))
        return {};
    // Only the first 200 characters are quoted, to keep the message bounded when the reply holds a
    // very long text.
    return QStringLiteral("O link da NFS-e não é um endereço http ou https e foi recusado: %1").arg(texto.left(200));
}

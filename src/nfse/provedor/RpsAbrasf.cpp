/*
 * Turns invoice rows and the agency's settings into the XML request that sends a batch of RPS
 * under the ABRASF 2.04 layout. The provider's flags are parsed first, because they steer how
 * MontarRps maps a row into an RpsAbrasf. That mapping refuses nothing: a value it cannot convert
 * comes out empty or zero, and ProblemaRps then turns the gaps and excesses it checks into a
 * refusal the user can read. XmlLoteRps writes what it is given without checking it, so
 * ProblemaRps has to come before it. The functions share no state beyond constant tables and
 * patterns.
 */
#include "nfse/provedor/RpsAbrasf.h"

#include "common/data/CidadesIbge.h"
#include "common/library/FuncoesTexto.h"
#include "nfse/ConfiguracaoNFSe.h"
#include "nfse/MunicipiosNFSe.h"
#include "platform/core/Dinheiro.h"

#include <QLocale>
#include <QRegularExpression>
#include <QXmlStreamWriter>

#include <utility>

namespace {

// A column absent from the row reads the same as an empty one, since an invalid QVariant converts
// to an empty string.
QString Texto(const QVariantMap &nota, const char *coluna) { return nota.value(QString::fromLatin1(coluna)).toString().trimmed(); }
Currency Valor(const QVariantMap &nota, const char *coluna) { return Currency::fromVariant(nota.value(QString::fromLatin1(coluna))); }

// The description's line breaks (CR LF, a bare CR, LF) as the provider wants them.
QString Quebras(QString texto, const QString &quebra)
{
    // The pair has to be folded before the bare CR; in the other order "\r\n" would become two
    // line breaks.
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(u'\r', u'\n');
    // By now each break is a single LF, so one replacement gives the provider's mark, which may be
    // longer than one character.
    if (quebra != QStringLiteral("\n"))
        texto.replace(QStringLiteral("\n"), quebra);
    return texto;
}

QString Numero(Currency v) { return v.toSql(2); }

} // namespace

// Starts from the defaults and switches on what it recognises; unknown flags are skipped without
// an error. Flags are compared whole, so "natureza1-municipio" does not also set "natureza1".
// "quebra=" needs at least one character after its seven, otherwise the break stays LF; because
// the piece is trimmed first, a break made of spaces counts as none. If "quebra=" is repeated, the
// last one wins.
PeculiaridadesProvedor PeculiaridadesProvedor::Ler(const QString &marcas)
{
    PeculiaridadesProvedor p;
    for (const QString &bruta : marcas.split(u';', Qt::SkipEmptyParts)) {
        const QString m = bruta.trimmed();
        if (m == QStringLiteral("natureza1"))
            p.naturezaSempreUm = true;
        else if (m == QStringLiteral("natureza1-municipio"))
            p.naturezaUmNoMunicipio = true;
        else if (m == QStringLiteral("item-sem-ponto"))
            p.itemSemPonto = true;
        else if (m == QStringLiteral("soap12"))
            p.soap12 = true;
        else if (m == QStringLiteral("sha256"))
            p.sha256 = true;
        else if (m.startsWith(QStringLiteral("quebra=")) && m.size() > 7)
            p.quebraLinha = m.mid(7);
        else if (m == QStringLiteral("cancelamento-E506"))
            p.cancelamentoFixoE506 = true;
    }
    return p;
}

// Writes just what differs from the defaults, so a provider without peculiarities gives an empty
// text. What Ler skipped is not reproduced. Feeding the result back to Ler gives the same flags,
// as a break read by Ler cannot contain the ";" that separates them.
QString PeculiaridadesProvedor::texto() const
{
    QStringList marcas;
    for (const auto &[ligada, nome] : {std::pair{naturezaSempreUm, "natureza1"}, {naturezaUmNoMunicipio, "natureza1-municipio"},
                                       {itemSemPonto, "item-sem-ponto"}, {soap12, "soap12"}, {sha256, "sha256"},
                                       {cancelamentoFixoE506, "cancelamento-E506"}})
        if (ligada)
            marcas << QString::fromLatin1(nome);
    if (quebraLinha != QStringLiteral("\n"))
        marcas << QStringLiteral("quebra=") + quebraLinha;
    return marcas.join(u';');
}

int ExigibilidadeIssDaNatureza(const QString &natureza, const PeculiaridadesProvedor &pec)
{
    // The two flags have the same effect here, and they win over the table: an exempt agency under
    // either of them still declares 1.
    if (pec.naturezaSempreUm || pec.naturezaUmNoMunicipio)
        return 1;
    static const std::pair<const char *, int> Tabela[] = {
        {"Isencao", 3}, {"Imune", 5}, {"SuspensaDecisaoJudicial", 6}, {"SuspensaProcedimentoAdministrativo", 7}};
    // The comparison is exact, including case, so an unknown or empty nature falls through to 1.
    for (const auto &[nome, codigo] : Tabela)
        if (natureza == QLatin1String(nome))
            return codigo;
    return 1;
}

// Tries the dotted form first, then bare digits, and rebuilds the item from its two captured
// groups. In "105" the first group gives back a digit so that the second can have its two, and the
// result is "1.05"; "10.5" matches neither pattern and gives an empty text, which ProblemaRps
// reads as a refusal.
QString ItemListaNacional(const QString &item, const PeculiaridadesProvedor &pec)
{
    static const QRegularExpression Pontuado(QStringLiteral("^(\\d{1,2})\\.(\\d{2})$"));
    static const QRegularExpression Digitos(QStringLiteral("^(\\d{1,2})(\\d{2})$"));
    const QString t = item.trimmed();
    QRegularExpressionMatch m = Pontuado.match(t);
    if (!m.hasMatch())
        m = Digitos.match(t);
    if (!m.hasMatch())
        return {};
    return m.captured(1) + (pec.itemSemPonto ? QString() : QStringLiteral(".")) + m.captured(2);
}

QString RecusaItemLista(const QString &item, int codigoNota)
{
    return QStringLiteral("O item da lista de serviço \"%1\" da NFS-e %2 não está na forma da lista nacional (ex.: 10.05).")
        .arg(item.trimmed())
        .arg(codigoNota);
}

int CodigoRegimeEspecial(const QString &nome)
{
    // The position in this table is the code, less one: "Cooperativa" at index 3 gives 4.
    // Reordering the names changes what is sent, and a new name also needs the loop's bound
    // raised.
    static const char *const Nomes[] = {"MicroempresaMunicipal", "Estimativa", "SociedadeProfissionais", "Cooperativa",
                                        "MicroempresarioIndividual", "MicroempresarioEmpresaPP"};
    for (int i = 0; i < 6; ++i)
        if (nome == QLatin1String(Nomes[i]))
            return i + 1;
    return 0;
}

// Maps one row and reports no problem itself. Unusable values stay in the result as empty or zero,
// so the caller has to pass it through ProblemaRps before it goes into a batch.
RpsAbrasf MontarRps(const QVariantMap &nota, const ConfiguracaoNFSe &cfg, int numero, const PeculiaridadesProvedor &pec)
{
    RpsAbrasf r;
    r.codigoNota = nota.value(QStringLiteral("NF_CODIGO")).toInt();
    r.numero = numero;
    r.dataEmissao = nota.value(QStringLiteral("NF_DATA")).toDate();
    r.exigibilidadeIss = ExigibilidadeIssDaNatureza(cfg.texto(QStringLiteral("NC_NATUREZAOPERACAO")), pec);
    r.regimeEspecial = CodigoRegimeEspecial(cfg.texto(QStringLiteral("NC_REGIMEESPECIALTRIBUTACAO")));
    r.optanteSimples = cfg.marcado(QStringLiteral("NC_OPTANTESIMPLESNACIONAL"));
    r.incentivoFiscal = cfg.marcado(QStringLiteral("NC_INCENTIVADORCULTURAL"));
    r.valorServicos = Valor(nota, "NF_VALORTOTALSERVICOS");
    r.valorDeducoes = Valor(nota, "NF_VALORDEDUCOES");
    r.valorPis = Valor(nota, "NF_VALORPIS");
    r.valorCofins = Valor(nota, "NF_VALORCOFINS");
    r.valorInss = Valor(nota, "NF_VALORINSS");
    r.valorIr = Valor(nota, "NF_VALORIR");
    r.valorCsll = Valor(nota, "NF_VALORCSLL");
    r.outrasRetencoes = Valor(nota, "NF_OUTRASRETENCOES");
    r.descontoIncondicionado = Valor(nota, "NF_DESCONTOINCONDICIONADO");
    r.descontoCondicionado = Valor(nota, "NF_DESCONTOCONDICIONADO");
    r.baseCalculo = Valor(nota, "NF_BASECALCULO");
    r.aliquota = Valor(nota, "NF_ALIQUOTA");
    // The ISS is computed from base and rate, rounded to cents, not read from NF_VALORISS.
    r.valorIss = ValorDoPercentual(r.baseCalculo, r.aliquota);
    r.issRetido = Texto(nota, "NF_ISSRETIDO") == QStringLiteral("S");
    // Empty when the typed item has another form; the typed text is not kept in the RPS, which is
    // why ProblemaRps takes it as a separate argument.
    r.itemListaServico = ItemListaNacional(Texto(nota, "NF_ITEMLISTASERVICO"), pec);
    r.codigoCnae = Texto(nota, "NF_CNAE");
    r.codigoTributacaoMunicipio = Texto(nota, "NF_CODIGOTRIBUTACAOMUNICIPIO");

    // Read without Texto, so the spaces and line breaks at the ends of the typed description
    // survive.
    QString discriminacao = nota.value(QStringLiteral("NF_DISCRIMINACAO")).toString();
    const QString tipo = Texto(nota, "NF_TIPOSERVICO");
    // The service type picks which pair of approximate tax rates to read from the settings: "V"
    // leads to NC_IBPT_ALIQUOTA_FEDERAL_VEN and NC_IBPT_ALIQUOTA_MUNICIPAL_VEN. With another type
    // the tax line is left out, but the source line below is still added.
    const char *sufixo = tipo == QStringLiteral("L") ? "LOC" : tipo == QStringLiteral("V") ? "VEN" : tipo == QStringLiteral("O") ? "OUT" : nullptr;
    if (sufixo) {
        const auto taxa = [&](const char *esfera) {
            return Currency::fromVariant(cfg.valor(QStringLiteral("NC_IBPT_ALIQUOTA_%1_%2").arg(QLatin1String(esfera), QLatin1String(sufixo))));
        };
        // The percentages apply to the total of the services, not to the ISS base, so deductions
        // do not lower the approximate tax shown.
        discriminacao += QStringLiteral("\r - Lei 12.741 - Trib aprox R$: ") + ValorDoPercentual(r.valorServicos, taxa("FEDERAL")).toBr()
                         + QStringLiteral(" Federal e ") + ValorDoPercentual(r.valorServicos, taxa("MUNICIPAL")).toBr()
                         + QStringLiteral(" Municipal");
    }
    discriminacao += QStringLiteral("\rFonte: IBPT/FECOMERCIO RS");
    // Converted after the additions, because the appended lines start with a bare CR that must
    // become the provider's break as well.
    r.discriminacao = Quebras(discriminacao, pec.quebraLinha);

    r.codigoMunicipio = CodigoMunicipioNFSe(cfg.cidade());
    bool numerico = false;
    // A municipality code that is not a number leaves the incidence at 0, while codigoMunicipio
    // keeps the text as it came.
    r.municipioIncidencia = r.codigoMunicipio.toInt(&numerico);
    if (!numerico)
        r.municipioIncidencia = 0;
    r.prestadorCnpj = RemovePontuacao(cfg.texto(QStringLiteral("NC_CNPJ")));
    r.prestadorInscricao = cfg.texto(QStringLiteral("NC_INSCRMUNICIPAL"));

    const QString cpf = Texto(nota, "NF_TOMADORCPF");
    // The CPF wins when the row has both documents. The punctuation has to go because CpfCnpj
    // tells the two apart by length.
    r.tomadorDocumento = RemovePontuacao(cpf.isEmpty() ? Texto(nota, "NF_TOMADORCNPJ") : cpf);
    r.tomadorInscricao = Texto(nota, "NF_TOMADORINSCRICAOMUNICIPAL");
    r.tomadorRazaoSocial = Texto(nota, "NF_TOMADORRAZAOSOCIAL");
    r.tomadorEndereco = Texto(nota, "NF_TOMADORENDERECO");
    r.tomadorNumero = Texto(nota, "NF_TOMADORNUMERO");
    r.tomadorComplemento = Texto(nota, "NF_TOMADORCOMPLEMENTO");
    r.tomadorBairro = Texto(nota, "NF_TOMADORBAIRRO");
    r.tomadorMunicipio = Texto(nota, "NF_TOMADORCODIGOMUNICIPIO");
    r.tomadorUf = Texto(nota, "NF_TOMADORUF");
    // Has to follow the municipality's assignment, which it derives the state from. A UF present
    // in the row is kept even if it disagrees with the municipality; ProblemaRps reports that
    // conflict.
    if (r.tomadorUf.isEmpty()) {
        r.tomadorUf = UfDoMunicipioIbge(r.tomadorMunicipio);
        r.tomadorUfDoMunicipio = !r.tomadorUf.isEmpty();
    }
    r.tomadorCep = RemovePontuacao(Texto(nota, "NF_TOMADORCEP"));
    const QString fone = Texto(nota, "NF_TOMADORTELEFONE");
    // An absent phone must stay empty instead of going through the resizing, so that EscreverRps
    // can leave the element out.
    if (!fone.isEmpty())
        r.tomadorTelefone = AjustaTamanho(fone, 11, QStringLiteral("E"), QStringLiteral("0"), false);
    const QString email = Texto(nota, "NF_TOMADOREMAIL");
    // A text without "@" is dropped without a message, and the note goes without an e-mail.
    if (email.contains(u'@'))
        r.tomadorEmail = LimpaEmail(email);
    return r;
}

namespace {

// The IBGE codes of the 27 federation units.
constexpr std::pair<const char *, const char *> Estados[] = {
    {"11", "RO"}, {"12", "AC"}, {"13", "AM"}, {"14", "RR"}, {"15", "PA"}, {"16", "AP"}, {"17", "TO"}, {"21", "MA"}, {"22", "PI"},
    {"23", "CE"}, {"24", "RN"}, {"25", "PB"}, {"26", "PE"}, {"27", "AL"}, {"28", "SE"}, {"29", "BA"}, {"31", "MG"}, {"32", "ES"},
    {"33", "RJ"}, {"35", "SP"}, {"41", "PR"}, {"42", "SC"}, {"43", "RS"}, {"50", "MS"}, {"51", "MT"}, {"52", "GO"}, {"53", "DF"}};

bool SoDigitos(const QString &t, qsizetype tamanho)
{
    static const QRegularExpression Digitos(QStringLiteral("^\\d+$"));
    return t.size() == tamanho && Digitos.match(t).hasMatch();
}

} // namespace

QString UfDoMunicipioIbge(const QString &codigo)
{
    const QString c = codigo.trimmed();
    // Anything but seven digits gives no state, so a truncated code cannot pick one by its first
    // two digits.
    if (!SoDigitos(c, 7))
        return {};
    if (const std::optional<CidadeIbge> cidade = CidadeIbgeDoCodigo(c))
        return cidade->uf;
    // Reached when the municipality table lacks the code: one starting with "35" still gives "SP".
    // ProblemaRps refuses such a note all the same, because it requires the municipality itself to
    // be known.
    for (const auto &[numero, uf] : Estados)
        if (c.startsWith(QLatin1String(numero)))
            return QString::fromLatin1(uf);
    return {};
}

namespace {

// The texts the 2.04 schema bounds, by the characters it counts (code
// points), and the amounts it takes only from zero up.
struct LimiteTexto
{
    const char *nome;
    // A pointer to member, so that one loop can measure different fields of the same RPS; bounding
    // another text takes just a new row in the table.
    QString RpsAbrasf::*campo;
    int maximo;
};
constexpr LimiteTexto LimitesTexto[] = {
    {"a Discriminação", &RpsAbrasf::discriminacao, 2000},
    {"o Código de Tributação do Município", &RpsAbrasf::codigoTributacaoMunicipio, 20},
    {"a Inscrição Municipal do tomador", &RpsAbrasf::tomadorInscricao, 15},
    {"a Razão Social do tomador", &RpsAbrasf::tomadorRazaoSocial, 150},
    {"o Endereço do tomador", &RpsAbrasf::tomadorEndereco, 255},
    {"o Número do endereço do tomador", &RpsAbrasf::tomadorNumero, 60},
    {"o Complemento do tomador", &RpsAbrasf::tomadorComplemento, 60},
    {"o Bairro do tomador", &RpsAbrasf::tomadorBairro, 60},
    {"o Telefone do tomador", &RpsAbrasf::tomadorTelefone, 20},
    {"o E-mail do tomador", &RpsAbrasf::tomadorEmail, 80},
};
struct ValorNaoNegativo
{
    // Carries its article because it opens the failure sentence, and is read as UTF-8 for its
    // accents.
    const char *nome;
    Currency RpsAbrasf::*campo;
};
constexpr ValorNaoNegativo ValoresNaoNegativos[] = {
    {"o Valor dos Serviços", &RpsAbrasf::valorServicos}, {"o Valor das Deduções", &RpsAbrasf::valorDeducoes},
    {"o PIS", &RpsAbrasf::valorPis}, {"a COFINS", &RpsAbrasf::valorCofins}, {"o INSS", &RpsAbrasf::valorInss},
    {"o IR", &RpsAbrasf::valorIr}, {"a CSLL", &RpsAbrasf::valorCsll}, {"Outras Retenções", &RpsAbrasf::outrasRetencoes},
    {"o Desconto Incondicionado", &RpsAbrasf::descontoIncondicionado}, {"o Desconto Condicionado", &RpsAbrasf::descontoCondicionado},
    {"a Base de Cálculo", &RpsAbrasf::baseCalculo}, {"a Alíquota", &RpsAbrasf::aliquota}, {"o Valor do ISS", &RpsAbrasf::valorIss},
};

// Collects one sentence fragment per breach instead of stopping at the first, for ProblemaRps to
// join with its own.
QStringList ForaDosLimites(const RpsAbrasf &r)
{
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    QStringList falhas;
    // Counted after conversion to UCS-4, since QString's own size counts UTF-16 units: an emoji
    // outside the basic plane is one character here but two there. A text exactly at its maximum
    // passes.
    for (const LimiteTexto &l : LimitesTexto)
        if (const qsizetype caracteres = (r.*l.campo).toUcs4().size(); caracteres > l.maximo)
            falhas << QStringLiteral("%1 tem %2 caracteres (máximo %3)")
                          .arg(QString::fromUtf8(l.nome), brasil.toString(caracteres), brasil.toString(l.maximo));
    for (const ValorNaoNegativo &v : ValoresNaoNegativos)
        if ((r.*v.campo).units() < 0)
            falhas << QStringLiteral("%1 é negativo (%2)").arg(QString::fromUtf8(v.nome), (r.*v.campo).toBr());
    return falhas;
}

} // namespace

// A bad service item is answered alone, before the other checks. Otherwise the failures accumulate
// and come out in a single message, so the user can correct them in one go. The taker's document,
// phone and e-mail may be missing; the last two are checked for length when present.
QString ProblemaRps(const RpsAbrasf &r, const QString &itemDigitado)
{
    if (r.itemListaServico.isEmpty())
        return RecusaItemLista(itemDigitado, r.codigoNota);
    QStringList falhas;
    // Records a missing field and also returns whether it was missing, which lets the callers
    // below skip the format check and report the field once.
    const auto falta = [&](const QString &valor, const char *campo) {
        if (valor.isEmpty())
            falhas << QStringLiteral("falta %1 do tomador").arg(QString::fromUtf8(campo));
        return valor.isEmpty();
    };
    falta(r.tomadorRazaoSocial, "o nome (Razão Social)");
    falta(r.tomadorEndereco, "o Endereço");
    falta(r.tomadorNumero, "o Número");
    falta(r.tomadorBairro, "o Bairro");
    // Filled inside the condition below, and just when the code has seven digits and is known; the
    // state comparison further down relies on its being empty otherwise.
    std::optional<CidadeIbge> cidade;
    // An empty code fails the first test after being recorded, and the isEmpty test in the second
    // branch then keeps it from being looked up and reported again. The lookup runs on a code that
    // has already passed the seven-digit check.
    if (!falta(r.tomadorMunicipio, "o Código do Município") && !SoDigitos(r.tomadorMunicipio, 7))
        falhas << QStringLiteral("o Código do Município do tomador (%1) não tem sete dígitos").arg(r.tomadorMunicipio);
    else if (!r.tomadorMunicipio.isEmpty() && !(cidade = CidadeIbgeDoCodigo(r.tomadorMunicipio)))
        falhas << QStringLiteral("o Código do Município do tomador (%1) não é de um município do IBGE").arg(r.tomadorMunicipio);
    bool uf = false;
    // The match is on the exact upper-case abbreviation, so "sp" is refused.
    for (const auto &[numero, sigla] : Estados)
        uf = uf || r.tomadorUf == QLatin1String(sigla);
    // The municipality and the state are compared when both are valid on their own: a São Paulo
    // municipality with "RJ" is reported here, while an unknown code or state gets its own message
    // and no second one about the conflict.
    if (!falta(r.tomadorUf, "a UF") && !uf)
        falhas << QStringLiteral("a UF do tomador (%1) não é uma das 27 unidades da federação").arg(r.tomadorUf);
    else if (uf && cidade && cidade->uf != r.tomadorUf)
        falhas << QStringLiteral("o Código do Município do tomador (%1) é de %2 - %3, não de %4")
                      .arg(r.tomadorMunicipio, cidade->nome, cidade->uf, r.tomadorUf);
    // Covers the empty CEP too, so there is no separate call to falta for it. The hyphen must
    // already be gone, as MontarRps leaves it.
    if (!SoDigitos(r.tomadorCep, 8) || r.tomadorCep == QLatin1String("00000000"))
        falhas << QStringLiteral("o CEP do tomador (%1) não tem oito dígitos").arg(r.tomadorCep);
    falhas << ForaDosLimites(r);
    if (falhas.isEmpty())
        return {};
    // Identifies the note by its own code, not by an RPS number, which the note may not have yet.
    return QStringLiteral("A NFS-e %1 não foi enviada: %2.").arg(r.codigoNota).arg(falhas.join(QStringLiteral("; ")));
}

namespace {

void Elemento(QXmlStreamWriter &w, const char *nome, const QString &valor)
{
    // The writer escapes "<", ">" and "&" in the value, so callers pass plain text; escaping it
    // beforehand would double it.
    w.writeTextElement(QString::fromLatin1(nome), valor);
}

// Leaves the element out when there is no value, instead of writing it empty.
void Opcional(QXmlStreamWriter &w, const char *nome, const QString &valor)
{
    if (!valor.isEmpty())
        Elemento(w, nome, valor);
}

// Zero counts as not informed and the element disappears. An amount that must show even at zero
// goes through Elemento, as ValorServicos does.
void OpcionalValor(QXmlStreamWriter &w, const char *nome, Currency valor)
{
    if (!valor.isZero())
        Elemento(w, nome, Numero(valor));
}

// Eleven characters make a CPF and any other length a CNPJ, so the document must come without
// punctuation: a CPF with its dots and hyphen has 14 characters, the length of a bare CNPJ, and
// would be written as one.
void CpfCnpj(QXmlStreamWriter &w, const QString &documento)
{
    w.writeStartElement(QStringLiteral("CpfCnpj"));
    Elemento(w, documento.size() == 11 ? "Cpf" : "Cnpj", documento);
    w.writeEndElement();
}

// Writes one RPS into the list the caller has open. The sequence of calls is the sequence of
// elements, which the ABRASF schema fixes, so moving a line can make the batch invalid. Each
// writeEndElement closes the innermost open element, so the starts and ends have to stay paired.
void EscreverRps(QXmlStreamWriter &w, const RpsAbrasf &r)
{
    w.writeStartElement(QStringLiteral("Rps"));
    w.writeStartElement(QStringLiteral("InfDeclaracaoPrestacaoServico"));
    // This element is one of the two that ElementosAssinadosLote lists for signing, and an Id must
    // be unique in an XML document, so two RPS of a batch cannot share a number.
    w.writeAttribute(QStringLiteral("Id"), QStringLiteral("Rps%1").arg(r.numero));
    // A second Rps, nested in the declaration, with the receipt's identification, date and status;
    // the outer one wraps the whole declaration.
    w.writeStartElement(QStringLiteral("Rps"));
    w.writeStartElement(QStringLiteral("IdentificacaoRps"));
    Elemento(w, "Numero", QString::number(r.numero));
    Elemento(w, "Serie", r.serie);
    Elemento(w, "Tipo", QString::number(r.tipo));
    w.writeEndElement();
    Elemento(w, "DataEmissao", r.dataEmissao.toString(Qt::ISODate));
    Elemento(w, "Status", QStringLiteral("1"));
    w.writeEndElement();
    // The competence is the issue date itself; the RPS has no separate field for it.
    Elemento(w, "Competencia", r.dataEmissao.toString(Qt::ISODate));

    w.writeStartElement(QStringLiteral("Servico"));
    w.writeStartElement(QStringLiteral("Valores"));
    Elemento(w, "ValorServicos", Numero(r.valorServicos));
    OpcionalValor(w, "ValorDeducoes", r.valorDeducoes);
    OpcionalValor(w, "ValorPis", r.valorPis);
    OpcionalValor(w, "ValorCofins", r.valorCofins);
    OpcionalValor(w, "ValorInss", r.valorInss);
    OpcionalValor(w, "ValorIr", r.valorIr);
    OpcionalValor(w, "ValorCsll", r.valorCsll);
    OpcionalValor(w, "OutrasRetencoes", r.outrasRetencoes);
    OpcionalValor(w, "ValorIss", r.valorIss);
    OpcionalValor(w, "Aliquota", r.aliquota);
    OpcionalValor(w, "DescontoIncondicionado", r.descontoIncondicionado);
    OpcionalValor(w, "DescontoCondicionado", r.descontoCondicionado);
    w.writeEndElement();
    // Yes and no are written as 1 and 2, not 1 and 0; the Simples and incentive flags below follow
    // the same rule.
    Elemento(w, "IssRetido", r.issRetido ? QStringLiteral("1") : QStringLiteral("2"));
    Elemento(w, "ItemListaServico", r.itemListaServico);
    Opcional(w, "CodigoCnae", r.codigoCnae);
    Opcional(w, "CodigoTributacaoMunicipio", r.codigoTributacaoMunicipio);
    Elemento(w, "Discriminacao", r.discriminacao);
    Elemento(w, "CodigoMunicipio", r.codigoMunicipio);
    Elemento(w, "CodigoPais", QString::number(r.codigoPais));
    Elemento(w, "ExigibilidadeISS", QString::number(r.exigibilidadeIss));
    Elemento(w, "MunicipioIncidencia", QString::number(r.municipioIncidencia));
    w.writeEndElement();

    w.writeStartElement(QStringLiteral("Prestador"));
    CpfCnpj(w, r.prestadorCnpj);
    Opcional(w, "InscricaoMunicipal", r.prestadorInscricao);
    w.writeEndElement();

    w.writeStartElement(QStringLiteral("TomadorServico"));
    // The group is opened when at least one of its parts exists, so an unidentified taker does not
    // leave an empty IdentificacaoTomador. The contact group further down works the same way.
    if (!r.tomadorDocumento.isEmpty() || !r.tomadorInscricao.isEmpty()) {
        w.writeStartElement(QStringLiteral("IdentificacaoTomador"));
        if (!r.tomadorDocumento.isEmpty())
            CpfCnpj(w, r.tomadorDocumento);
        Opcional(w, "InscricaoMunicipal", r.tomadorInscricao);
        w.writeEndElement();
    }
    Elemento(w, "RazaoSocial", r.tomadorRazaoSocial);
    w.writeStartElement(QStringLiteral("Endereco"));
    Elemento(w, "Endereco", r.tomadorEndereco);
    Elemento(w, "Numero", r.tomadorNumero);
    Opcional(w, "Complemento", r.tomadorComplemento);
    Elemento(w, "Bairro", r.tomadorBairro);
    Elemento(w, "CodigoMunicipio", r.tomadorMunicipio);
    Elemento(w, "Uf", r.tomadorUf);
    Elemento(w, "Cep", r.tomadorCep);
    w.writeEndElement();
    if (!r.tomadorTelefone.isEmpty() || !r.tomadorEmail.isEmpty()) {
        w.writeStartElement(QStringLiteral("Contato"));
        Opcional(w, "Telefone", r.tomadorTelefone);
        Opcional(w, "Email", r.tomadorEmail);
        w.writeEndElement();
    }
    w.writeEndElement();

    // Zero means no special regime, which is expressed by omitting the element.
    if (r.regimeEspecial > 0)
        Elemento(w, "RegimeEspecialTributacao", QString::number(r.regimeEspecial));
    Elemento(w, "OptanteSimplesNacional", r.optanteSimples ? QStringLiteral("1") : QStringLiteral("2"));
    Elemento(w, "IncentivoFiscal", r.incentivoFiscal ? QStringLiteral("1") : QStringLiteral("2"));
    w.writeEndElement();
    w.writeEndElement();
}

} // namespace

// Writes the batch's header and then the RPS in the order of the list. The CNPJ and registration
// given here identify the batch's sender, while each RPS carries its own provider's; the CNPJ may
// come punctuated, as it is stripped below.
QByteArray XmlLoteRps(int lote, const QList<RpsAbrasf> &rps, const QString &cnpj, const QString &inscricaoMunicipal)
{
    QByteArray xml;
    // Automatic formatting stays off, its default, so no whitespace is put between elements;
    // whitespace inside an element would become part of the content its signature covers.
    QXmlStreamWriter w(&xml);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("EnviarLoteRpsEnvio"));
    // Called right after the start element, so the declaration lands on the root; the unprefixed
    // elements inside inherit the namespace without repeating it.
    w.writeDefaultNamespace(QStringLiteral("http://www.abrasf.org.br/nfse.xsd"));
    w.writeStartElement(QStringLiteral("LoteRps"));
    w.writeAttribute(QStringLiteral("Id"), QStringLiteral("Lote%1").arg(lote));
    w.writeAttribute(QStringLiteral("versao"), QStringLiteral("2.04"));
    Elemento(w, "NumeroLote", QString::number(lote));
    w.writeStartElement(QStringLiteral("Prestador"));
    CpfCnpj(w, RemovePontuacao(cnpj));
    Opcional(w, "InscricaoMunicipal", inscricaoMunicipal.trimmed());
    w.writeEndElement();
    // Taken from the same list that is written below, so the declared quantity matches the RPS in
    // the batch.
    Elemento(w, "QuantidadeRps", QString::number(rps.size()));
    w.writeStartElement(QStringLiteral("ListaRps"));
    for (const RpsAbrasf &r : rps)
        EscreverRps(w, r);
    // Closes ListaRps, then LoteRps, then the root.
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return xml;
}

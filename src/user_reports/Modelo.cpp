/*
 * Turns the XML of a report template into a Modelo and back, and checks the rules a Modelo must
 * keep. Reading walks the elements with one forward-only XML reader shared by the methods of
 * Leitura, and ends in ValidarModelo. That step looks at the model as a whole and also parses the
 * expression texts, storing the results beside them, so a model changed in memory needs it again
 * before those parsed fields match. Writing uses the same name tables as reading, leaves out many
 * values that equal the defaults and does not validate. Reading and validation stop at the first
 * problem with an ErroModelo that carries a line of the template.
 */
#include "user_reports/Modelo.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>

namespace relusr {

// The base class gets the reason as UTF-8 for what(), while m_motivo keeps the QString for callers
// that show it.
ErroModelo::ErroModelo(const QString &motivo, int linha)
    : std::runtime_error(motivo.toStdString())
    , m_motivo(motivo)
    , m_linha(linha)
{
}

namespace {

struct NomeObjeto
{
    TipoObjeto tipo;
    const char *nome;
};

// Read in both directions: lerObjeto looks up the element name, escreverObjeto the type. A new
// TipoObjeto needs a row here, because the writer falls back to "texto" for a type it does not
// find.
constexpr NomeObjeto NomesObjetos[] = {
    {TipoObjeto::Texto, "texto"},     {TipoObjeto::Campo, "campo"},         {TipoObjeto::Memo, "memo"},
    {TipoObjeto::TextoRico, "textoRico"}, {TipoObjeto::Linha, "linha"},     {TipoObjeto::Retangulo, "retangulo"},
    {TipoObjeto::Imagem, "imagem"},   {TipoObjeto::Marcacao, "marcacao"},   {TipoObjeto::Pagina, "pagina"},
    {TipoObjeto::Data, "data"},       {TipoObjeto::Soma, "soma"},           {TipoObjeto::Contagem, "contagem"},
    {TipoObjeto::Media, "media"},
};

struct NomeBanda
{
    TipoBandaModelo tipo;
    const char *nome;
};

// Shared by lerBanda and EscreverModelo. A type without a row would be written as "titulo". The
// bands of a group do not use these names: their elements are "cabecalho" and "rodape".
constexpr NomeBanda NomesBandas[] = {
    {TipoBandaModelo::Titulo, "titulo"},
    {TipoBandaModelo::CabecalhoPagina, "cabecalhoPagina"},
    {TipoBandaModelo::CabecalhoColunas, "cabecalhoColunas"},
    {TipoBandaModelo::Dados, "dados"},
    {TipoBandaModelo::Detalhe, "detalhe"},
    {TipoBandaModelo::Resumo, "resumo"},
    {TipoBandaModelo::RodapePagina, "rodapePagina"},
};

// The position is the numeric value of Alinhamento, cast both ways, so the order must follow the
// enum: "direita" is found at 2 and becomes Alinhamento(2).
constexpr const char *NomesAlinhamento[] = {"esquerda", "centro", "direita"};

// Why a measure (in millimetres, or points for a font) cannot be kept;
// empty when it can. The file keeps two decimals: a smaller measure that is
// not zero would be written as 0.
QString MotivoMedida(qreal v)
{
    // The finite test is needed for NaN, which compares false with both limits and would otherwise
    // pass. The limits themselves, -10000 and 10000, are accepted.
    if (!std::isfinite(v) || v < -10000 || v > 10000)
        return QStringLiteral("medida inválida");
    // Zero is a legal measure and passes. 0.01 and -0.01 pass too, while 0.004 and -0.004 are
    // refused.
    if (v != 0 && std::abs(v) < 0.01)
        return QStringLiteral("medida menor que 0,01");
    return {};
}

// For these types ObjetoModelo::texto is the content of the element and is parsed as
// TextoComExpressoes, fixed text with [expression] parts.
bool temTextoProprio(TipoObjeto t)
{
    return t == TipoObjeto::Texto || t == TipoObjeto::Memo || t == TipoObjeto::TextoRico;
}

// For these types the same field, ObjetoModelo::texto, holds one whole expression kept in the
// "expressao" attribute. No type may be in both this set and temTextoProprio, since the two would
// compete for that field.
bool temExpressao(TipoObjeto t)
{
    return t == TipoObjeto::Campo || t == TipoObjeto::Marcacao || t == TipoObjeto::Imagem;
}

// Decides only whether the writer keeps "espessura"; the reader accepts that attribute on any
// object.
bool ehTraco(TipoObjeto t)
{
    return t == TipoObjeto::Linha || t == TipoObjeto::Retangulo;
}

// Shortest form with at most two decimals and a point, whatever the system's locale: 12.5 gives
// "12.5" and 10 gives "10". Medida reads the same form back.
QString numero(qreal v)
{
    QString s = QString::number(v, 'f', 2);
    // The test for a point protects whole numbers. "100.00" loses its zeros and then the point,
    // leaving "100"; without the test the loop would go on to "1".
    while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
        s.chop(1);
    // A small negative such as -0.004 is formatted "-0.00" and trimmed to "-0".
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

// Serves one document, once. Each method that reads an element is entered with m_xml on its start
// tag and must leave it on the matching end tag, since proximoFilho takes the next end tag it
// meets for the end of the parent. Attributes have to be read before the reader moves, as they
// belong to the current start tag.
class Leitura
{
public:
    explicit Leitura(const QByteArray &xml)
        : m_xml(xml)
    {
    }

    Modelo ler()
    {
        Modelo modelo;
        if (!proximoElemento() || m_xml.name() != QLatin1String("relatorio"))
            erro(QStringLiteral("o arquivo não é um relatório"));
        // Has to come before the first proximoFilho, which leaves the root's start tag behind.
        modelo.titulo = atributo("titulo");
        while (proximoFilho()) {
            const QStringView nome = m_xml.name();
            if (nome == QLatin1String("pagina"))
                lerPagina(modelo.pagina);
            else if (nome == QLatin1String("conjunto"))
                lerConjunto(modelo);
            else if (nome == QLatin1String("consulta"))
                modelo.consultas.append(lerConsulta());
            else if (nome == QLatin1String("grupo"))
                modelo.grupos.append(lerGrupo());
            else if (nome == QLatin1String("banda"))
                modelo.bandas.append(lerBanda());
            else
                erro(QStringLiteral("elemento desconhecido \"%1\"").arg(nome));
        }
        // The root has ended, but the rest is still read so that malformed or extra content after
        // it is reported instead of ignored.
        while (!m_xml.atEnd())
            m_xml.readNext();
        if (m_xml.hasError())
            erro(m_xml.errorString());
        // Done last because the elements may come in any order: a band can stand in the file
        // before the "conjunto" it names.
        ValidarModelo(modelo);
        return modelo;
    }

private:
    // Reports the line the reader has reached, which may be past the start of the element at
    // fault. Being noreturn lets lerBanda end on a call to it without a return value.
    [[noreturn]] void erro(const QString &motivo) const { throw ErroModelo(motivo, int(m_xml.lineNumber())); }

    // The next start element at the document's top.
    bool proximoElemento()
    {
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            if (m_xml.isStartElement())
                return true;
        }
        if (m_xml.hasError())
            erro(m_xml.errorString());
        return false;
    }
    // The next child of the current element; false at its end.
    bool proximoFilho()
    {
        for (;;) {
            m_xml.readNext();
            // Must be tested before the end of the document: after an error atEnd() is true as
            // well, and a broken file would look like an element that simply closed.
            if (m_xml.hasError())
                erro(m_xml.errorString());
            if (m_xml.isStartElement())
                return true;
            // Since every child was consumed up to its own end tag, this end tag is the parent's.
            if (m_xml.isEndElement() || m_xml.atEnd())
                return false;
            // Whitespace, such as indentation, and XML comments are skipped; any other text
            // between elements is an error.
            if (m_xml.isCharacters() && !m_xml.isWhitespace())
                erro(QStringLiteral("texto fora de lugar"));
        }
    }
    // An absent attribute and an empty one both give an empty string. Where the difference
    // matters, callers ask temAtributo first.
    QString atributo(const char *nome) const { return m_xml.attributes().value(QLatin1String(nome)).toString(); }
    bool temAtributo(const char *nome) const { return m_xml.attributes().hasAttribute(QLatin1String(nome)); }
    qreal medida(const char *nome, qreal padrao = 0) const
    {
        if (!temAtributo(nome))
            return padrao;
        bool ok = false;
        const qreal v = atributo(nome).toDouble(&ok);
        if (const QString motivo = ok ? MotivoMedida(v) : QStringLiteral("medida inválida"); !motivo.isEmpty())
            erro(QStringLiteral("%1 em \"%2\"").arg(motivo, QLatin1String(nome)));
        return v;
    }
    // Only the exact words "sim" and "nao" are accepted, so a misspelt value is an error and does
    // not quietly become false.
    bool simNao(const char *nome, bool padrao) const
    {
        if (!temAtributo(nome))
            return padrao;
        const QString v = atributo(nome);
        if (v != QLatin1String("sim") && v != QLatin1String("nao"))
            erro(QStringLiteral("\"%1\" deve ser sim ou nao").arg(QLatin1String(nome)));
        return v == QLatin1String("sim");
    }
    // Also moves the reader to the element's end tag, so it is needed even for elements that are
    // normally written empty.
    void semFilhos()
    {
        if (proximoFilho())
            erro(QStringLiteral("elemento desconhecido \"%1\"").arg(m_xml.name()));
    }

    // Works on the page already in the Modelo, so size, margins and font keep their defaults when
    // their attributes are absent. The orientation does not: without the attribute the page is
    // portrait.
    void lerPagina(PaginaModelo &p)
    {
        p.tamanho = temAtributo("tamanho") ? atributo("tamanho") : p.tamanho;
        if (p.tamanho != QLatin1String("A4") && p.tamanho != QLatin1String("Carta") && p.tamanho != QLatin1String("Oficio"))
            erro(QStringLiteral("tamanho de página desconhecido \"%1\"").arg(p.tamanho));
        const QString orientacao = atributo("orientacao");
        if (!orientacao.isEmpty() && orientacao != QLatin1String("retrato") && orientacao != QLatin1String("paisagem"))
            erro(QStringLiteral("orientação desconhecida \"%1\"").arg(orientacao));
        p.paisagem = orientacao == QLatin1String("paisagem");
        if (temAtributo("margens")) {
            // Four numbers with exactly one space between them, in the order left, top, right,
            // bottom. A doubled space yields an empty fifth piece and is refused.
            const QStringList m = atributo("margens").split(QLatin1Char(' '));
            bool ok = m.size() == 4;
            qreal v[4] = {};
            // With a count other than four, ok is already false and m.at(i) is never reached. The
            // first bad number ends the loop the same way.
            for (int i = 0; ok && i < 4; ++i)
                v[i] = m.at(i).toDouble(&ok);
            if (!ok)
                erro(QStringLiteral("margens inválidas"));
            p.margens = QMarginsF(v[0], v[1], v[2], v[3]);
        }
        if (temAtributo("fonte"))
            p.fonte = atributo("fonte");
        p.tamanhoFonte = medida("tamanhoFonte", p.tamanhoFonte);
        semFilhos();
    }

    void lerConjunto(Modelo &modelo)
    {
        const QString nome = atributo("nome");
        if (nome.isEmpty())
            erro(QStringLiteral("conjunto sem nome"));
        modelo.conjuntos.append(nome);
        semFilhos();
    }

    ConsultaModelo lerConsulta()
    {
        ConsultaModelo c;
        // Taken while the reader is still on the start tag, so that errors found later in
        // ValidarModelo point at the start of the query.
        c.linha = int(m_xml.lineNumber());
        c.nome = atributo("nome");
        if (c.nome.isEmpty())
            erro(QStringLiteral("consulta sem nome"));
        while (proximoFilho()) {
            if (m_xml.name() == QLatin1String("sql")) {
                // Reads up to the end tag of "sql". A nested element puts the reader in error
                // without throwing; the next proximoFilho reports it.
                c.sql = m_xml.readElementText();
            } else if (m_xml.name() == QLatin1String("parametro")) {
                ParametroModelo p;
                p.nome = atributo("nome");
                p.valor = atributo("valor");
                c.parametros.append(p);
                semFilhos();
            } else {
                erro(QStringLiteral("elemento desconhecido \"%1\"").arg(m_xml.name()));
            }
        }
        return c;
    }

    GrupoModelo lerGrupo()
    {
        GrupoModelo g;
        g.linha = int(m_xml.lineNumber());
        g.expressao = atributo("expressao");
        if (g.expressao.isEmpty())
            erro(QStringLiteral("grupo sem expressão"));
        g.quebraPagina = simNao("quebraPagina", false);
        while (proximoFilho()) {
            // A second header fails this test, falls to the last branch and is refused as an
            // unknown element; the same holds for the footer.
            if (m_xml.name() == QLatin1String("cabecalho") && !g.temCabecalho) {
                g.temCabecalho = true;
                // Titulo here, and Resumo for the footer, are types that need neither dataset nor
                // link. ValidarModelo checks group bands apart from modelo.bandas, so they never
                // count as the data band.
                g.cabecalho = lerConteudoBanda(TipoBandaModelo::Titulo);
            } else if (m_xml.name() == QLatin1String("rodape") && !g.temRodape) {
                g.temRodape = true;
                g.rodape = lerConteudoBanda(TipoBandaModelo::Resumo);
            } else {
                erro(QStringLiteral("elemento desconhecido \"%1\" no grupo").arg(m_xml.name()));
            }
        }
        return g;
    }

    BandaModelo lerBanda()
    {
        const QString tipo = atributo("tipo");
        for (const NomeBanda &n : NomesBandas) {
            if (tipo == QLatin1String(n.nome))
                return lerConteudoBanda(n.tipo);
        }
        erro(QStringLiteral("banda desconhecida \"%1\"").arg(tipo));
    }

    // Shared by the bands of the report and the header and footer of a group, which is why the
    // type comes from the caller and not from an attribute.
    BandaModelo lerConteudoBanda(TipoBandaModelo tipo)
    {
        BandaModelo b;
        b.tipo = tipo;
        b.linha = int(m_xml.lineNumber());
        b.altura = medida("altura");
        // An absent "altura" arrives as 0 and is refused here too.
        if (b.altura <= 0)
            erro(QStringLiteral("banda sem altura"));
        b.conjunto = atributo("conjunto");
        b.ligacao = atributo("ligacao");
        b.divisivel = simNao("divisivel", false);
        b.condicao = atributo("condicao");
        const bool comDados = tipo == TipoBandaModelo::Dados || tipo == TipoBandaModelo::Detalhe;
        if (comDados && b.conjunto.isEmpty())
            erro(QStringLiteral("banda de dados sem conjunto"));
        // Exactly one equals sign: "A=B" passes, "A" and "A=B=C" do not. The names on either side
        // are not looked at here.
        if (tipo == TipoBandaModelo::Detalhe && b.ligacao.count(QLatin1Char('=')) != 1)
            erro(QStringLiteral("banda de detalhe sem ligação \"CAMPO=CAMPO_MESTRE\""));
        while (proximoFilho())
            b.objetos.append(lerObjeto());
        return b;
    }

    ObjetoModelo lerObjeto()
    {
        ObjetoModelo o;
        o.linha = int(m_xml.lineNumber());
        // A view into the reader's own data, valid only until the reader moves; the lookup and the
        // error message both come before that.
        const QStringView nome = m_xml.name();
        bool achado = false;
        for (const NomeObjeto &n : NomesObjetos) {
            if (nome == QLatin1String(n.nome)) {
                o.tipo = n.tipo;
                achado = true;
            }
        }
        if (!achado)
            erro(QStringLiteral("objeto desconhecido \"%1\"").arg(nome));
        // The attributes are read for every type of object, whether or not the type uses them, so
        // a surplus one is not an error.
        o.x = medida("x");
        o.y = medida("y");
        o.largura = medida("largura");
        o.altura = medida("altura");
        o.formato = atributo("formato");
        o.mascara = atributo("mascara");
        o.campo = atributo("campo");
        o.arquivo = atributo("arquivo");
        o.rotulo = atributo("rotulo");
        o.fonte = atributo("fonte");
        o.tamanhoFonte = medida("tamanhoFonte");
        o.negrito = simNao("negrito", false);
        o.italico = simNao("italico", false);
        const QString alinhamento = atributo("alinhamento");
        if (!alinhamento.isEmpty()) {
            // The loop ends with i at the matching name, or at 3 when there is none. An absent
            // attribute skips all this and leaves the default of ObjetoModelo.
            int i = 0;
            while (i < 3 && alinhamento != QLatin1String(NomesAlinhamento[i]))
                ++i;
            if (i == 3)
                erro(QStringLiteral("alinhamento desconhecido \"%1\"").arg(alinhamento));
            o.alinhamento = Alinhamento(i);
        }
        o.cor = atributo("cor");
        o.fundo = atributo("fundo");
        o.espessura = medida("espessura", o.espessura);
        o.cresce = simNao("cresce", true);
        if (temExpressao(o.tipo))
            o.texto = atributo("expressao");
        // Comes after all the attributes because both branches move the reader to the object's end
        // tag.
        if (temTextoProprio(o.tipo))
            o.texto = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        else
            semFilhos();
        // readElementText does not throw: a child element inside the text only sets the reader's
        // error, which has to be picked up here.
        if (m_xml.hasError())
            erro(m_xml.errorString());
        return o;
    }

    QXmlStreamReader m_xml;
};

void escreverObjeto(QXmlStreamWriter &w, const ObjetoModelo &o)
{
    const char *nome = "texto";
    for (const NomeObjeto &n : NomesObjetos) {
        if (n.tipo == o.tipo)
            nome = n.nome;
    }
    w.writeStartElement(QLatin1String(nome));
    w.writeAttribute(QStringLiteral("x"), numero(o.x));
    w.writeAttribute(QStringLiteral("y"), numero(o.y));
    w.writeAttribute(QStringLiteral("largura"), numero(o.largura));
    w.writeAttribute(QStringLiteral("altura"), numero(o.altura));
    // Omitting an empty value loses nothing, since atributo gives an empty string for an absent
    // attribute.
    auto opcional = [&w](const char *atributo, const QString &valor) {
        if (!valor.isEmpty())
            w.writeAttribute(QLatin1String(atributo), valor);
    };
    if (temExpressao(o.tipo))
        opcional("expressao", o.texto);
    opcional("formato", o.formato);
    opcional("mascara", o.mascara);
    opcional("campo", o.campo);
    opcional("arquivo", o.arquivo);
    opcional("rotulo", o.rotulo);
    opcional("fonte", o.fonte);
    // Zero is what the reader gives when the attribute is absent, so it need not be written.
    if (o.tamanhoFonte > 0)
        w.writeAttribute(QStringLiteral("tamanhoFonte"), numero(o.tamanhoFonte));
    if (o.negrito)
        w.writeAttribute(QStringLiteral("negrito"), QStringLiteral("sim"));
    if (o.italico)
        w.writeAttribute(QStringLiteral("italico"), QStringLiteral("sim"));
    if (o.alinhamento != Alinhamento::Esquerda)
        w.writeAttribute(QStringLiteral("alinhamento"), QLatin1String(NomesAlinhamento[int(o.alinhamento)]));
    opcional("cor", o.cor);
    opcional("fundo", o.fundo);
    // Compares the written forms, not the numbers, so a difference that two decimals cannot show
    // does not produce an attribute.
    if (ehTraco(o.tipo) && numero(o.espessura) != numero(ObjetoModelo().espessura))
        w.writeAttribute(QStringLiteral("espessura"), numero(o.espessura));
    // The reader takes an absent "cresce" as yes, so only "nao" is written, and only for these two
    // types; on other types the value does not survive a save.
    if (!o.cresce && (o.tipo == TipoObjeto::Memo || o.tipo == TipoObjeto::TextoRico))
        w.writeAttribute(QStringLiteral("cresce"), QStringLiteral("nao"));
    // Must follow the last attribute, because writing content closes the start tag.
    if (temTextoProprio(o.tipo))
        w.writeCharacters(o.texto);
    w.writeEndElement();
}

// The caller has opened the element and will close it. Attributes of its own, such as the "tipo"
// of a band, must be written before this call, since the first object closes the start tag.
void escreverConteudoBanda(QXmlStreamWriter &w, const BandaModelo &b)
{
    w.writeAttribute(QStringLiteral("altura"), numero(b.altura));
    if (!b.conjunto.isEmpty())
        w.writeAttribute(QStringLiteral("conjunto"), b.conjunto);
    if (!b.ligacao.isEmpty())
        w.writeAttribute(QStringLiteral("ligacao"), b.ligacao);
    if (b.divisivel)
        w.writeAttribute(QStringLiteral("divisivel"), QStringLiteral("sim"));
    if (!b.condicao.isEmpty())
        w.writeAttribute(QStringLiteral("condicao"), b.condicao);
    for (const ObjetoModelo &o : b.objetos)
        escreverObjeto(w, o);
}

// Reads one expression of the template, naming its line when it fails.
template<class T>
T lerExpressao(const QString &texto, int linha)
{
    try {
        return T::Ler(texto);
    } catch (const ErroExpressao &e) {
        // Keeps the message short: a text of 61 characters is quoted as its first 60 and an
        // ellipsis.
        const QString citado = texto.size() > 60 ? texto.left(60) + QStringLiteral("…") : texto;
        throw ErroModelo(QStringLiteral("expressão inválida \"%1\": %2").arg(citado, e.mensagem()), linha);
    }
}

// Names must match exactly, including case. An expression that reads no dataset gives an empty
// list and passes.
void validarConjuntos(const QStringList &usados, const QStringList &conhecidos, int linha)
{
    for (const QString &c : usados) {
        if (!conhecidos.contains(c))
            throw ErroModelo(QStringLiteral("conjunto de dados não declarado \"%1\"").arg(c), linha);
    }
}

// Applies the test of Leitura::medida again, for a Modelo whose values did not come from a file.
// The names given are those of the XML attributes, so both paths give the same message.
void validarMedidas(std::initializer_list<std::pair<const char *, qreal>> medidas, int linha)
{
    for (const auto &[nome, v] : medidas) {
        if (const QString motivo = MotivoMedida(v); !motivo.isEmpty())
            throw ErroModelo(QStringLiteral("%1 em \"%2\"").arg(motivo, QLatin1String(nome)), linha);
    }
}

// Takes the band by reference because it also fills condicaoLida and each object's textoLido and
// expressaoLida.
void validarBanda(BandaModelo &b, const QStringList &conhecidos)
{
    validarMedidas({{"altura", b.altura}}, b.linha);
    if (b.altura <= 0)
        throw ErroModelo(QStringLiteral("banda sem altura"), b.linha);
    if (!b.conjunto.isEmpty())
        validarConjuntos({b.conjunto}, conhecidos, b.linha);
    b.condicaoLida = b.condicao.isEmpty() ? Expressao() : lerExpressao<Expressao>(b.condicao, b.linha);
    validarConjuntos(b.condicaoLida.conjuntos(), conhecidos, b.linha);
    for (ObjetoModelo &o : b.objetos) {
        validarMedidas({{"x", o.x}, {"y", o.y}, {"largura", o.largura}, {"altura", o.altura},
                        {"tamanhoFonte", o.tamanhoFonte}, {"espessura", o.espessura}},
                       o.linha);
        if (o.tipo == TipoObjeto::Imagem && !o.arquivo.isEmpty() && !ArquivoDeImagemNaPasta(o.arquivo))
            throw ErroModelo(QStringLiteral("a imagem \"%1\" deve estar na pasta do relatório").arg(o.arquivo), o.linha);
        // Both are cleared first, so an object whose type or text changed since an earlier
        // validation does not keep the old parsed form.
        o.textoLido = TextoComExpressoes();
        o.expressaoLida = Expressao();
        if (temTextoProprio(o.tipo)) {
            o.textoLido = lerExpressao<TextoComExpressoes>(o.texto, o.linha);
            // An empty "expressao" is skipped here; it is allowed for Marcacao and Imagem, and
            // refused below for Campo.
            validarConjuntos(o.textoLido.conjuntos(), conhecidos, o.linha);
        } else if (temExpressao(o.tipo) && !o.texto.isEmpty()) {
            o.expressaoLida = lerExpressao<Expressao>(o.texto, o.linha);
            validarConjuntos(o.expressaoLida.conjuntos(), conhecidos, o.linha);
        }
        // Of the three totals, only Soma and Media need a field; Contagem may go without one.
        if (o.tipo == TipoObjeto::Campo && o.texto.isEmpty())
            throw ErroModelo(QStringLiteral("campo sem expressão"), o.linha);
        if ((o.tipo == TipoObjeto::Soma || o.tipo == TipoObjeto::Media) && o.campo.isEmpty())
            throw ErroModelo(QStringLiteral("total sem campo"), o.linha);
    }
}

} // namespace

// Judges the name alone and never touches the disk, so a true result does not mean that the file
// exists.
bool ArquivoDeImagemNaPasta(const QString &arquivo)
{
    // Refuses paths from the root, network paths that begin with two backslashes, and drive
    // letters, including "C:x.png", which has no slash.
    if (arquivo.startsWith(QLatin1Char('/')) || arquivo.startsWith(QLatin1Char('\\'))
        || (arquivo.size() >= 2 && arquivo.at(1) == QLatin1Char(':')))
        return false;
    // Both separators split on every platform. Whole parts are compared, so "a..b.png" passes
    // while "img\..\x.png" is refused, even though it would end up inside the folder.
    const QStringList partes = arquivo.split(QRegularExpression(QStringLiteral("[/\\\\]")));
    return !partes.contains(QStringLiteral(".."));
}

// Parsed fields are filled as it goes, so after an exception some are new and others are still
// from before.
void ValidarModelo(Modelo &modelo)
{
    QStringList conhecidos = modelo.conjuntos;
    for (ConsultaModelo &c : modelo.consultas) {
        // A query may repeat neither a declared dataset nor an earlier query, as expressions refer
        // to both by name alone.
        if (conhecidos.contains(c.nome))
            throw ErroModelo(QStringLiteral("conjunto de dados repetido \"%1\"").arg(c.nome), c.linha);
        for (ParametroModelo &p : c.parametros) {
            p.valorLido = lerExpressao<Expressao>(p.valor, c.linha);
            // The query's own name is added only after its parameters are checked, so they can
            // read declared datasets and earlier queries. With queries A and then B, B may use A,
            // but A using B, or itself, is refused.
            validarConjuntos(p.valorLido.conjuntos(), conhecidos, c.linha);
        }
        conhecidos.append(c.nome);
    }
    int mestres = 0;
    for (BandaModelo &b : modelo.bandas) {
        validarBanda(b, conhecidos);
        // The count rises only for a Dados band, because && skips the increment otherwise; the
        // second one makes it 2 and fails.
        if (b.tipo == TipoBandaModelo::Dados && ++mestres > 1)
            throw ErroModelo(QStringLiteral("mais de uma banda de dados"), b.linha);
        // The count so far also enforces order: a detail band must come after the data band in the
        // list.
        if (b.tipo == TipoBandaModelo::Detalhe && mestres == 0)
            throw ErroModelo(QStringLiteral("banda de detalhe antes da banda de dados"), b.linha);
    }
    // Groups come after the loop over the bands because only then is the count of data bands
    // final.
    for (GrupoModelo &g : modelo.grupos) {
        if (mestres == 0)
            throw ErroModelo(QStringLiteral("grupo sem banda de dados"), g.linha);
        g.expressaoLida = lerExpressao<Expressao>(g.expressao, g.linha);
        validarConjuntos(g.expressaoLida.conjuntos(), conhecidos, g.linha);
        if (g.temCabecalho)
            validarBanda(g.cabecalho, conhecidos);
        if (g.temRodape)
            validarBanda(g.rodape, conhecidos);
    }
}

// The result is already validated and its expressions parsed; the caller need not call
// ValidarModelo.
Modelo LerModelo(const QByteArray &xml)
{
    return Leitura(xml).ler();
}

// Numbers are rounded to two decimals on the way out, so a model read back can differ slightly
// from the one in memory.
QByteArray EscreverModelo(const Modelo &modelo)
{
    QByteArray saida;
    QXmlStreamWriter w(&saida);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("relatorio"));
    if (!modelo.titulo.isEmpty())
        w.writeAttribute(QStringLiteral("titulo"), modelo.titulo);

    const PaginaModelo &p = modelo.pagina;
    // The element stays open for attributes until the next one is started, so the attribute calls
    // below still belong to "pagina".
    w.writeEmptyElement(QStringLiteral("pagina"));
    w.writeAttribute(QStringLiteral("tamanho"), p.tamanho);
    w.writeAttribute(QStringLiteral("orientacao"), p.paisagem ? QStringLiteral("paisagem") : QStringLiteral("retrato"));
    // The same order and single spaces that lerPagina expects, for example "10 15.5 10 20".
    w.writeAttribute(QStringLiteral("margens"), QStringList{numero(p.margens.left()), numero(p.margens.top()),
                                                            numero(p.margens.right()), numero(p.margens.bottom())}
                                                    .join(QLatin1Char(' ')));
    w.writeAttribute(QStringLiteral("fonte"), p.fonte);
    w.writeAttribute(QStringLiteral("tamanhoFonte"), numero(p.tamanhoFonte));

    for (const QString &c : modelo.conjuntos) {
        w.writeEmptyElement(QStringLiteral("conjunto"));
        w.writeAttribute(QStringLiteral("nome"), c);
    }
    // The order of the list must be kept, since a query's parameters may read only the queries
    // before it.
    for (const ConsultaModelo &c : modelo.consultas) {
        w.writeStartElement(QStringLiteral("consulta"));
        w.writeAttribute(QStringLiteral("nome"), c.nome);
        w.writeTextElement(QStringLiteral("sql"), c.sql);
        for (const ParametroModelo &par : c.parametros) {
            w.writeEmptyElement(QStringLiteral("parametro"));
            w.writeAttribute(QStringLiteral("nome"), par.nome);
            w.writeAttribute(QStringLiteral("valor"), par.valor);
        }
        w.writeEndElement();
    }
    for (const GrupoModelo &g : modelo.grupos) {
        w.writeStartElement(QStringLiteral("grupo"));
        w.writeAttribute(QStringLiteral("expressao"), g.expressao);
        if (g.quebraPagina)
            w.writeAttribute(QStringLiteral("quebraPagina"), QStringLiteral("sim"));
        // The flag decides, not the content: a header without objects is still written and keeps
        // its height.
        if (g.temCabecalho) {
            w.writeStartElement(QStringLiteral("cabecalho"));
            escreverConteudoBanda(w, g.cabecalho);
            w.writeEndElement();
        }
        if (g.temRodape) {
            w.writeStartElement(QStringLiteral("rodape"));
            escreverConteudoBanda(w, g.rodape);
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    for (const BandaModelo &b : modelo.bandas) {
        w.writeStartElement(QStringLiteral("banda"));
        const char *tipo = "titulo";
        for (const NomeBanda &n : NomesBandas) {
            if (n.tipo == b.tipo)
                tipo = n.nome;
        }
        // Goes before escreverConteudoBanda, whose first object would close the start tag.
        w.writeAttribute(QStringLiteral("tipo"), QLatin1String(tipo));
        escreverConteudoBanda(w, b);
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return saida;
}

} // namespace relusr

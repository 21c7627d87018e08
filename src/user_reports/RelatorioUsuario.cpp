/*
 * Turns a parsed template into a report of the rel engine and runs it. The constructor checks the
 * datasets, runs the template's own queries, finds the master and builds groups and bands; gerar()
 * then rewinds the other datasets and prints. Printed elements keep references to their template
 * object and to one shared Ambiente, which evaluates expressions against the datasets' current
 * rows. An expression that fails while printing surfaces as ErroModelo with the line of its
 * object, band or group. ColunaDesconhecida compares a template with the datasets without
 * printing.
 */
#include "user_reports/RelatorioUsuario.h"

#include "platform/core/Currency.h"
#include "platform/data/FormatoDelphi.h"
#include "platform/report/FonteDados.h"
#include "platform/report/Relatorio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace relusr {

// Reads the fields of the placed datasets at their current rows; a group
// footer, printed after the master has moved on, reads the master's last
// row through the band's context.
class RelatorioUsuario::Ambiente : public AmbienteExpressao
{
public:
    ConjuntosRelatorio conjuntos;
    // Stays null until the constructor finds the Dados band, so query parameters are evaluated
    // without a master.
    rel::FonteDados *mestre = nullptr;
    // Set only by avaliarEm for the length of one evaluation and put back afterwards. It is
    // mutable because the elements hold the environment as const.
    mutable const rel::Contexto *contexto = nullptr;

    QVariant valor(const QString &conjunto, const QString &campo) const override
    {
        rel::FonteDados *f = fonte(conjunto);
        const Campo &c = descrever(f, campo);
        // A null source pointer asks the context for the value it kept, while the live path asks
        // the dataset itself. Both use the real field name, never the label the template may have
        // written.
        QVariant v = guardado(f) ? contexto->valor(nullptr, c.nome) : f->valor(c.nome);
        if (v.isNull() || !v.isValid())
            return {};
        // Currency and Float both become Currency and Integer becomes long long.
        // TextoAvaliado::campo() recognises exactly these two types as numbers, so a new numeric
        // field type needs a case here to get its number format.
        switch (c.tipo) {
        case ds::FieldType::Currency:
        case ds::FieldType::Float:
            return QVariant::fromValue(ComoDinheiro(v));
        case ds::FieldType::Integer:
            return v.toLongLong();
        default:
            return v;
        }
    }
    QString texto(const QString &conjunto, const QString &campo) const override
    {
        rel::FonteDados *f = fonte(conjunto);
        // Copied, not referenced: the entry lives in a hash that a later lookup may grow.
        const QString nome = descrever(f, campo).nome;
        return guardado(f) ? contexto->texto(nullptr, nome) : f->texto(nome);
    }

private:
    // True only for the master, only inside avaliarEm, and only when the context says the last row
    // is wanted. Other datasets are read live even in a group footer.
    bool guardado(const rel::FonteDados *f) const { return f == mestre && contexto && contexto->ultimoRegistro; }
    rel::FonteDados *fonte(const QString &conjunto) const
    {
        rel::FonteDados *f = conjuntos.value(conjunto);
        if (!f)
            throw ErroExpressao(QStringLiteral("conjunto de dados não disponível \"%1\"").arg(conjunto), 0);
        return f;
    }
    struct Campo
    {
        QString nome;
        ds::FieldType tipo = ds::FieldType::String;
    };
    // A field by its name or by its alias (the label the datasets give it,
    // "Nome Imobiliária" for CF_NOMEIMOB).
    const Campo &descrever(rel::FonteDados *f, const QString &campo) const
    {
        // The field list of a dataset is read once, on first use, and kept for the life of the
        // environment, so the fields must not change after that.
        auto it = m_campos.find(f);
        if (it == m_campos.end()) {
            QHash<QString, Campo> campos;
            const QList<rel::Campo> lista = f->campos();
            // Labels go in first and names second, so a name wins when one field's label equals
            // another field's name. With field A labelled "B" and a field B, "b" finds field B.
            for (const rel::Campo &c : lista) {
                if (!c.rotulo.isEmpty())
                    campos.insert(c.rotulo.toUpper(), {c.nome, c.tipo});
            }
            for (const rel::Campo &c : lista)
                campos.insert(c.nome.toUpper(), {c.nome, c.tipo});
            it = m_campos.insert(f, campos);
        }
        const auto c = it->constFind(campo.toUpper());
        // An unknown field is remembered as text under the name as written, and the dataset or
        // context then decides what to answer. ColunaDesconhecida is what reports such names
        // beforehand.
        if (c == it->constEnd())
            return it->insert(campo.toUpper(), {campo, ds::FieldType::String}).value();
        return *c;
    }
    mutable QHash<rel::FonteDados *, QHash<QString, Campo>> m_campos;
};

namespace {

using Ambiente = RelatorioUsuario::Ambiente;

qreal px(qreal mm)
{
    return mm * rel::PixelsPorMm;
}

QRectF AreaObjeto(const ObjetoModelo &o)
{
    return QRectF(px(o.x), px(o.y), px(o.largura), px(o.altura));
}

// An evaluation's refusal with where it happened in the object's text
// (from 1), as the designer counts it.
QString NaPosicao(const ErroExpressao &e)
{
    return QStringLiteral("%1 na posição %2").arg(e.mensagem()).arg(e.posicao() + 1);
}

// Runs an evaluation in the band's context, naming the object's line when it
// fails.
template<class F>
auto avaliarEm(const Ambiente &amb, const rel::Contexto &contexto, int linha, F &&f)
{
    // The earlier context is saved instead of assuming null, so an evaluation started inside
    // another gives the outer one its context back.
    const rel::Contexto *antes = amb.contexto;
    amb.contexto = &contexto;
    try {
        // Held in a variable so that the context is restored before returning; the callable must
        // therefore return a value.
        auto r = f();
        amb.contexto = antes;
        return r;
    } catch (const ErroExpressao &e) {
        // Restored on this path too, since the context belongs to the band being printed and must
        // not be kept past the call.
        amb.contexto = antes;
        throw ErroModelo(NaPosicao(e), linha);
    }
}

// A total of the template: one past what money holds is refused naming the
// object's line, as an expression's value is.
class TotalDoModelo : public rel::Agregado
{
public:
    TotalDoModelo(const QRectF &area, Funcao funcao, const QString &campo, const QString &formato, int linha)
        : rel::Agregado(area, funcao, campo, formato)
        , m_linha(linha)
    {
    }

    void acumular(const rel::Contexto &contexto) override
    {
        try {
            rel::Agregado::acumular(contexto);
        } catch (const std::range_error &e) {
            // A total has no expression text to point into, so the position is fixed at 1 to match
            // the wording of the expression errors.
            throw ErroModelo(QStringLiteral("%1 na posição 1").arg(QString::fromUtf8(e.what())), m_linha);
        }
    }

private:
    int m_linha;
};

// Serves Texto, Campo and Data objects. The text is worked out when the engine asks for the
// content, so one element gives a new text for each row.
class TextoAvaliado : public rel::ElementoTexto
{
public:
    TextoAvaliado(const ObjetoModelo &o, const Ambiente &amb)
        : rel::ElementoTexto(AreaObjeto(o))
        , m_objeto(o)
        , m_amb(amb)
    {
    }

protected:
    Conteudo conteudo(const rel::Contexto &contexto) const override
    {
        return avaliarEm(m_amb, contexto, m_objeto.linha, [&]() -> Conteudo {
            if (m_objeto.tipo == TipoObjeto::Texto)
                return {m_objeto.textoLido.avaliar(m_amb), {}, {}};
            // The moment comes from the context and not from the clock, and a Data object without
            // a format uses dd/mm/yyyy.
            if (m_objeto.tipo == TipoObjeto::Data)
                return {m_objeto.rotulo
                            + FormatarDataHora(m_objeto.formato.isEmpty() ? QStringLiteral("dd/mm/yyyy") : m_objeto.formato,
                                               contexto.agora),
                        {}, {}};
            return campo();
        });
    }

private:
    Conteudo campo() const
    {
        const QVariant valor = m_objeto.expressaoLida.avaliar(m_amb);
        // The type of the result, not the type of the object, decides which formatter applies. A
        // Campo with a number format whose expression gives text falls through to the plain text
        // below.
        const bool numero = valor.typeId() == qMetaTypeId<Currency>() || valor.typeId() == QMetaType::LongLong;
        const bool data = valor.typeId() == QMetaType::QDate || valor.typeId() == QMetaType::QDateTime;
        QString texto;
        // The format is used only when the value fits it; without a format, or with another type,
        // the expression's own text form is taken through a second evaluation.
        if (!m_objeto.formato.isEmpty() && numero)
            texto = ds::Formato::FormatFloat(m_objeto.formato, ComoDinheiro(valor).toSql(4));
        else if (!m_objeto.formato.isEmpty() && data)
            texto = FormatarDataHora(m_objeto.formato, valor.toDateTime().isValid() ? valor.toDateTime()
                                                                                  : valor.toDate().startOfDay());
        else
            texto = m_objeto.expressaoLida.avaliarTexto(m_amb);
        // The mask works on the already formatted text. Empty text is left alone, so that a blank
        // field does not print the mask's fixed characters.
        if (!m_objeto.mascara.isEmpty() && !texto.isEmpty())
            texto = ds::Formato::FormatMaskText(m_objeto.mascara, texto);
        // Numbers carry their value and format along with the text; other results leave both
        // empty.
        if (numero)
            return {texto, QVariant::fromValue(ComoDinheiro(valor)), m_objeto.formato};
        return {texto, {}, {}};
    }

    // Refers into Dados::modelo, so the template's lists must not be changed or detached once the
    // bands are built.
    const ObjetoModelo &m_objeto;
    const Ambiente &m_amb;
};

// Memos and rich texts: the engine's element, its text evaluated first.
template<class E>
class TextoLongoAvaliado : public rel::Elemento
{
public:
    TextoLongoAvaliado(const ObjetoModelo &o, const Ambiente &amb)
        : rel::Elemento(AreaObjeto(o))
        , m_objeto(o)
        , m_amb(amb)
        , m_elemento(AreaObjeto(o))
    {
        // Growth is fixed at construction, while colours, font and alignment arrive later through
        // montarObjeto and are handed on at each print.
        m_elemento.setExpandir(o.cresce);
    }
    E &elemento() { return m_elemento; }

    qreal imprimir(const rel::Contexto &contexto, const QFont &fonteBanda, QList<rel::ItemImpresso> &itens) const override
    {
        // Chosen at compile time: rich text is evaluated with the flag set and goes to setHtml, a
        // memo with it clear and goes to setTexto.
        constexpr bool rico = std::is_same_v<E, rel::TextoRico>;
        const QString texto =
            avaliarEm(m_amb, contexto, m_objeto.linha, [&] { return m_objeto.textoLido.avaliar(m_amb, rico); });
        if constexpr (rico)
            m_elemento.setHtml(texto);
        else
            m_elemento.setTexto(texto);
        // The settings were made on this outer element, but the inner one does the drawing, so
        // they are copied over before each print. Without this, the template's colours and
        // alignment would be lost.
        m_elemento.setCor(cor());
        m_elemento.setCorFundo(corFundo());
        m_elemento.setAlinhamento(alinhamento());
        // Returns what the inner element returns, which is how a grown text reaches the band.
        return m_elemento.imprimir(contexto, fonteEfetiva(fonteBanda), itens);
    }

private:
    const ObjetoModelo &m_objeto;
    const Ambiente &m_amb;
    // Mutable because imprimir() is const yet loads the row's text into it; its content is only
    // meaningful during that call.
    mutable E m_elemento;
};

// A box, ticked with two strokes when the expression is true: what the
// symbol font's check mark showed, drawn without that font.
class MarcacaoAvaliada : public rel::Elemento
{
public:
    MarcacaoAvaliada(const ObjetoModelo &o, const Ambiente &amb)
        : rel::Elemento(AreaObjeto(o))
        , m_objeto(o)
        , m_amb(amb)
    {
    }

    qreal imprimir(const rel::Contexto &contexto, const QFont &, QList<rel::ItemImpresso> &itens) const override
    {
        const bool marcada = avaliarEm(m_amb, contexto, m_objeto.linha, [&] {
            const QVariant v = m_objeto.expressaoLida.avaliar(m_amb);
            // A Boolean decides by itself. Any other value goes by its trimmed text: empty, "N",
            // "0" and "Não" leave the box clear, and everything else ticks it. The comparison is
            // case-sensitive, so "n" ticks.
            if (v.typeId() == QMetaType::Bool)
                return v.toBool();
            const QString s = TextoDoValor(v).trimmed();
            return !s.isEmpty() && s != QLatin1String("N") && s != QLatin1String("0") && s != QLatin1String("Não");
        });
        // The shorter side gives a square at the top left of the object's area: 30 by 20 makes a
        // 20 by 20 box.
        const qreal lado = std::min(area().width(), area().height());
        const QRectF caixa(area().topLeft(), QSizeF(lado, lado));
        rel::ItemImpresso borda;
        borda.tipo = rel::ItemImpresso::Tipo::Retangulo;
        borda.area = caixa;
        borda.cor = cor();
        itens.append(borda);
        if (marcada) {
            // The corners of the tick are fractions of the side. For a side of 20 at the origin
            // they are (4, 11), (8.4, 15.6) and (16.4, 4.4), and the strokes are 2.5 thick.
            const QPointF a(caixa.left() + lado * 0.2, caixa.top() + lado * 0.55);
            const QPointF b(caixa.left() + lado * 0.42, caixa.top() + lado * 0.78);
            const QPointF c(caixa.left() + lado * 0.82, caixa.top() + lado * 0.22);
            for (const auto &[de, ate] : {std::pair{a, b}, std::pair{b, c}}) {
                rel::ItemImpresso traco;
                traco.tipo = rel::ItemImpresso::Tipo::Linha;
                // The rectangle carries the two ends of the stroke, not a normalised area. The
                // second stroke rises, so its height is negative (-11.2 for a side of 20);
                // normalising it would flip the stroke.
                traco.area = QRectF(de, ate);
                traco.cor = cor();
                traco.espessura = std::max<qreal>(1, lado / 8);
                itens.append(traco);
            }
        }
        // The box never grows, so the bottom of the object's own area is reported even when the
        // square is shorter.
        return area().bottom();
    }

private:
    const ObjetoModelo &m_objeto;
    const Ambiente &m_amb;
};

// A picture from a blob expression (a logo field) at print time.
class ImagemAvaliada : public rel::Elemento
{
public:
    ImagemAvaliada(const ObjetoModelo &o, const Ambiente &amb)
        : rel::Elemento(AreaObjeto(o))
        , m_objeto(o)
        , m_amb(amb)
        , m_imagem(AreaObjeto(o))
    {
    }

    qreal imprimir(const rel::Contexto &contexto, const QFont &fonteBanda, QList<rel::ItemImpresso> &itens) const override
    {
        const QByteArray dados = avaliarEm(m_amb, contexto, m_objeto.linha, [&] {
            const QVariant v = m_objeto.expressaoLida.avaliar(m_amb);
            // Anything but a byte array counts as no picture.
            return v.typeId() == QMetaType::QByteArray ? v.toByteArray() : QByteArray();
        });
        // Set on every print, even when empty, so a row without a picture does not repeat the one
        // of the row before.
        m_imagem.setDados(dados);
        return m_imagem.imprimir(contexto, fonteBanda, itens);
    }

private:
    const ObjetoModelo &m_objeto;
    const Ambiente &m_amb;
    mutable rel::Imagem m_imagem;
};

// Rows of a detail dataset that belong to the master's current row.
class FonteLigada : public rel::FonteDados
{
public:
    FonteLigada(rel::FonteDados &detalhe, const QString &campoDetalhe, rel::FonteDados &mestre, const QString &campoMestre)
        : m_detalhe(detalhe)
        , m_campoDetalhe(campoDetalhe)
        , m_mestre(mestre)
        , m_campoMestre(campoMestre)
    {
    }

    void primeiro() override
    {
        // The key is taken here and kept while walking, so primeiro() must be called again
        // whenever the master changes row. Otherwise the rows of the earlier master would still be
        // given.
        m_chave = m_mestre.texto(m_campoMestre);
        m_detalhe.primeiro();
        pularOutras();
    }
    void proximo() override
    {
        m_detalhe.proximo();
        pularOutras();
    }
    bool fim() const override { return m_detalhe.fim(); }
    QVariant valor(const QString &campo) const override { return m_detalhe.valor(campo); }
    QString texto(const QString &campo) const override { return m_detalhe.texto(campo); }
    QList<rel::Campo> campos() const override { return m_detalhe.campos(); }

private:
    void pularOutras()
    {
        // Every remaining row is examined, so the detail need not be sorted by the link field.
        // With key "12" and rows 12, 15, 12, the first and third are given. Keys are compared as
        // exact text, so both fields must be written alike.
        while (!m_detalhe.fim() && m_detalhe.texto(m_campoDetalhe) != m_chave)
            m_detalhe.proximo();
    }

    rel::FonteDados &m_detalhe;
    QString m_campoDetalhe;
    rel::FonteDados &m_mestre;
    QString m_campoMestre;
    QString m_chave;
};

// The largest image file a template shows.
constexpr qint64 TamanhoMaximoImagem = 8 * 1024 * 1024;

// The bytes of an image file of the template; none when it is missing.
// Throws ErroModelo for a file outside the template's folder (a name
// climbing out of it, or a link leading out) or too large.
QByteArray LerImagem(const QString &pasta, const ObjetoModelo &o)
{
    // Links are resolved on both sides before comparing; a path that does not exist resolves to an
    // empty string.
    const QString raiz = QDir(pasta).canonicalPath();
    const QFileInfo info(QDir(pasta).filePath(o.arquivo));
    const QString caminho = info.canonicalFilePath();
    // The name is checked even when the file is missing. The added slash keeps a sibling folder
    // from matching: with root /a/rel, the file /a/rel2/x.png begins with the root but not with
    // /a/rel/.
    if (!ArquivoDeImagemNaPasta(o.arquivo)
        || (!caminho.isEmpty() && (raiz.isEmpty() || !caminho.startsWith(raiz + QLatin1Char('/')))))
        throw ErroModelo(QStringLiteral("a imagem \"%1\" deve estar na pasta do relatório").arg(o.arquivo), o.linha);
    if (caminho.isEmpty() || !QFileInfo(caminho).isFile())
        return {};
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    // Read no further than the limit: the size a file gives is not trusted.
    const QByteArray dados = arquivo.read(TamanhoMaximoImagem + 1);
    // One byte beyond the limit was asked for, so a file of exactly 8388608 bytes passes and a
    // longer one shows itself by the extra byte.
    if (dados.size() > TamanhoMaximoImagem)
        throw ErroModelo(QStringLiteral("a imagem \"%1\" tem mais de 8 MB").arg(o.arquivo), o.linha);
    return dados;
}

QFont fonteDe(const QString &familia, qreal pontos, bool negrito, bool italico)
{
    QFont f(familia);
    // There are 72 points to an inch, so 36 points give half of PixelsPorPolegada, rounded to a
    // whole pixel. A pixel size keeps the text in the same scale as the areas made by px().
    f.setPixelSize(qRound(pontos * rel::PixelsPorPolegada / 72.0));
    f.setBold(negrito);
    f.setItalic(italico);
    return f;
}

} // namespace

// Order matters: modelo and ambiente are declared before relatorio, so they are destroyed after
// the elements that refer to them.
struct RelatorioUsuario::Dados
{
    Modelo modelo;
    QString pasta;
    Ambiente ambiente;
    rel::Relatorio relatorio;
    // Holds the results of the template's queries and the linked detail sources. The vector may
    // grow while plain pointers to its sources are in use, because only the owning pointers move.
    std::vector<std::unique_ptr<rel::FonteDados>> proprias;

    void montarBanda(rel::Banda &banda, const BandaModelo &b);
    void montarObjeto(rel::Banda &banda, const ObjetoModelo &o);
};

void RelatorioUsuario::Dados::montarObjeto(rel::Banda &banda, const ObjetoModelo &o)
{
    // Each case must set this pointer, since the common settings after the switch use it
    // unchecked. A new TipoObjeto needs its own case here.
    rel::Elemento *e = nullptr;
    switch (o.tipo) {
    case TipoObjeto::Texto:
    case TipoObjeto::Campo:
    case TipoObjeto::Data: {
        auto *t = banda.adicionar<TextoAvaliado>(o, ambiente);
        t->setAjustarLargura(false);
        e = t;
        break;
    }
    case TipoObjeto::Memo:
        e = banda.adicionar<TextoLongoAvaliado<rel::Memo>>(o, ambiente);
        break;
    case TipoObjeto::TextoRico:
        e = banda.adicionar<TextoLongoAvaliado<rel::TextoRico>>(o, ambiente);
        break;
    case TipoObjeto::Linha: {
        auto *l = banda.adicionar<rel::Linha>(QLineF(AreaObjeto(o).topLeft(), AreaObjeto(o).bottomRight()), px(o.espessura));
        e = l;
        break;
    }
    case TipoObjeto::Retangulo:
        e = banda.adicionar<rel::Moldura>(AreaObjeto(o), px(o.espessura));
        break;
    case TipoObjeto::Imagem:
        // An expression takes precedence over a file. The file is read once, while building, so an
        // image outside the folder or too large stops the constructor; a missing one leaves the
        // element without data.
        if (o.texto.isEmpty()) {
            auto *imagem = banda.adicionar<rel::Imagem>(AreaObjeto(o));
            if (!o.arquivo.isEmpty())
                imagem->setDados(LerImagem(pasta, o));
            e = imagem;
        } else {
            e = banda.adicionar<ImagemAvaliada>(o, ambiente);
        }
        break;
    case TipoObjeto::Marcacao:
        e = banda.adicionar<MarcacaoAvaliada>(o, ambiente);
        break;
    case TipoObjeto::Pagina: {
        // Only "n" gives the bare page number; any other format, the empty one included, gives
        // page and total.
        const auto info = o.formato == QLatin1String("n") ? rel::TextoSistema::Info::Pagina
                                                          : rel::TextoSistema::Info::PaginaDeTotal;
        auto *t = banda.adicionar<rel::TextoSistema>(AreaObjeto(o), info, o.rotulo);
        t->setAjustarLargura(false);
        e = t;
        break;
    }
    case TipoObjeto::Soma:
    case TipoObjeto::Contagem:
    case TipoObjeto::Media: {
        const auto funcao = o.tipo == TipoObjeto::Soma       ? rel::Agregado::Funcao::Soma
                            : o.tipo == TipoObjeto::Contagem ? rel::Agregado::Funcao::Contagem
                                                             : rel::Agregado::Funcao::Media;
        auto *a = banda.adicionar<TotalDoModelo>(AreaObjeto(o), funcao, CampoDoTotal(o.campo), o.formato, o.linha);
        a->setAjustarLargura(false);
        e = a;
        break;
    }
    }
    // One setting is enough to give the object a whole font of its own, with the gaps filled from
    // the page. An object that is only bold gets the page's family and size in bold.
    if (!o.fonte.isEmpty() || o.tamanhoFonte > 0 || o.negrito || o.italico) {
        const PaginaModelo &p = modelo.pagina;
        e->setFonte(fonteDe(o.fonte.isEmpty() ? p.fonte : o.fonte, o.tamanhoFonte > 0 ? o.tamanhoFonte : p.tamanhoFonte,
                            o.negrito, o.italico));
    }
    // Indexed by Alinhamento, so the entries must keep the order of that enumeration.
    const Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    e->setAlinhamento(horizontal[int(o.alinhamento)] | Qt::AlignTop);
    if (!o.cor.isEmpty())
        e->setCor(QColor(o.cor));
    if (!o.fundo.isEmpty())
        e->setCorFundo(QColor(o.fundo));
}

void RelatorioUsuario::Dados::montarBanda(rel::Banda &banda, const BandaModelo &b)
{
    banda.setDivisivel(b.divisivel);
    for (const ObjetoModelo &o : b.objetos)
        montarObjeto(banda, o);
    if (!b.condicaoLida.vazia()) {
        // The callback keeps its own copy of the condition and the line, and reaches the
        // environment through this, so the Dados object must stay at its address.
        const Expressao condicao = b.condicaoLida;
        const int linha = b.linha;
        banda.antesImprimir = [this, condicao, linha](rel::Banda &, bool &imprimir) {
            try {
                const QVariant v = condicao.avaliar(ambiente);
                // A result that is not Boolean prints the band whenever its text is not empty. The
                // texts "N" and "0" therefore print it, unlike in a check box.
                imprimir = v.typeId() == QMetaType::Bool ? v.toBool() : !TextoDoValor(v).isEmpty();
            } catch (const ErroExpressao &e) {
                throw ErroModelo(NaPosicao(e), linha);
            }
        };
    }
}

// Gives the bare field name the engine's totals need. A name without a dot is returned as it is;
// one with a dot is parsed as an expression, and if that fails or is not a plain field, the text
// comes back unchanged.
QString CampoDoTotal(const QString &campo)
{
    if (!campo.contains(QLatin1Char('.')))
        return campo;
    try {
        const QString nome = Expressao::Ler(campo).campoSimples().second;
        return nome.isEmpty() ? campo : nome;
    } catch (const ErroExpressao &) {
        return campo;
    }
}

// Accepts a name or a label in either case, as Ambiente does when it looks a field up.
bool TemColuna(const rel::FonteDados &fonte, const QString &coluna)
{
    const QList<rel::Campo> campos = fonte.campos();
    return std::any_of(campos.cbegin(), campos.cend(), [&coluna](const rel::Campo &c) {
        return c.nome.compare(coluna, Qt::CaseInsensitive) == 0
               || (!c.rotulo.isEmpty() && c.rotulo.compare(coluna, Qt::CaseInsensitive) == 0);
    });
}

// Gives the first column its dataset lacks, looking through the bands and then the groups, or
// nothing when all are found. The result points at the object inside the given template, so it
// must not outlive it; the pointer is null for a band condition or a group expression.
std::optional<ColunaAusente> ColunaDesconhecida(const Modelo &modelo, const ConjuntosRelatorio &conjuntos)
{
    QString mestre;
    for (const BandaModelo &b : modelo.bandas) {
        if (b.tipo == TipoBandaModelo::Dados)
            mestre = b.conjunto;
    }
    using Campos = QList<QPair<QString, QString>>;
    const auto conferir = [&](const Campos &campos, const ObjetoModelo *o, int linha) -> std::optional<ColunaAusente> {
        for (const auto &[conjunto, coluna] : campos) {
            const rel::FonteDados *f = conjuntos.value(conjunto);
            // A dataset that was not passed in is skipped, which lets the names of the template's
            // own queries through.
            if (f && !TemColuna(*f, coluna))
                return ColunaAusente{o, conjunto, coluna, linha};
        }
        return std::nullopt;
    };
    const auto banda = [&](const BandaModelo &b) -> std::optional<ColunaAusente> {
        if (auto a = conferir(b.condicaoLida.campos(), nullptr, b.linha))
            return a;
        for (const ObjetoModelo &o : b.objetos) {
            Campos campos = o.textoLido.campos() + o.expressaoLida.campos();
            // Sums and averages name their field outside any expression, so it is added by hand
            // under the master's dataset.
            if ((o.tipo == TipoObjeto::Soma || o.tipo == TipoObjeto::Media) && !mestre.isEmpty())
                campos.append({mestre, CampoDoTotal(o.campo)});
            if (auto a = conferir(campos, &o, o.linha))
                return a;
        }
        return std::nullopt;
    };
    for (const BandaModelo &b : modelo.bandas) {
        if (auto a = banda(b))
            return a;
    }
    for (const GrupoModelo &g : modelo.grupos) {
        if (auto a = conferir(g.expressaoLida.campos(), nullptr, g.linha))
            return a;
        // A group holds both band structures even when it declares neither, so the flags decide
        // which are looked at.
        for (const auto &[tem, b] : {std::pair{g.temCabecalho, &g.cabecalho}, std::pair{g.temRodape, &g.rodape}}) {
            if (!tem)
                continue;
            if (auto a = banda(*b))
                return a;
        }
    }
    return std::nullopt;
}

RelatorioUsuario::RelatorioUsuario(const Modelo &modelo, const ConjuntosRelatorio &conjuntos, const QString &pastaModelo,
                                   const ExecutorConsulta &consultas)
    : d(std::make_unique<Dados>())
{
    d->modelo = modelo;
    d->pasta = pastaModelo;
    d->ambiente.conjuntos = conjuntos;
    // Checked before any query runs, so a missing dataset stops the constructor without touching
    // the database.
    for (const QString &nome : modelo.conjuntos) {
        if (!conjuntos.value(nome))
            throw ErroModelo(QStringLiteral("conjunto de dados não disponível \"%1\"").arg(nome), 0);
    }
    for (const ConsultaModelo &c : std::as_const(d->modelo.consultas)) {
        if (!consultas)
            throw ErroModelo(QStringLiteral("consulta \"%1\": o banco de dados não está disponível").arg(c.nome), c.linha);
        QVariantList valores;
        try {
            // Parameters are evaluated once, here, in their declared order and on the rows the
            // datasets stand on now.
            for (const ParametroModelo &p : c.parametros)
                valores.append(p.valorLido.avaliar(d->ambiente));
            d->proprias.push_back(consultas(c, valores));
        } catch (const ErroExpressao &e) {
            // A failed parameter is reported with the query's name and line.
            throw ErroModelo(QStringLiteral("consulta \"%1\": %2").arg(c.nome, e.mensagem()), c.linha);
        } catch (const ErroModelo &) {
            // Caught ahead of runtime_error, its base class, so that its own message and line pass
            // through without being wrapped again.
            throw;
        } catch (const std::runtime_error &e) {
            throw ErroModelo(QStringLiteral("consulta \"%1\": %2").arg(c.nome, QString::fromStdString(e.what())), c.linha);
        }
        // Added as soon as it has run, so the parameters of a later query can read an earlier one;
        // the order of the queries in the template therefore counts.
        d->ambiente.conjuntos.insert(c.nome, d->proprias.back().get());
    }

    // Elements keep references into the template: only const access from here.
    const Modelo &m = std::as_const(d->modelo);
    rel::Relatorio &r = d->relatorio;
    const PaginaModelo &p = m.pagina;
    r.setTitulo(m.titulo.isEmpty() ? QStringLiteral("Relatório") : m.titulo);
    // Any name other than "Carta" and "Oficio" falls back to A4.
    const QPageSize::PageSizeId tamanho = p.tamanho == QLatin1String("Carta")    ? QPageSize::Letter
                                          : p.tamanho == QLatin1String("Oficio") ? QPageSize::Legal
                                                                                 : QPageSize::A4;
    r.setTamanhoPagina(QPageSize(tamanho));
    r.setOrientacao(p.paisagem ? QPageLayout::Landscape : QPageLayout::Portrait);
    r.setMargens(p.margens);
    r.setFonte(fonteDe(p.fonte, p.tamanhoFonte, false, false));

    // Done after the queries, because the master may be one of them, and before the bands are
    // built, because a Detalhe band may be listed ahead of the Dados band and needs the master for
    // its link.
    for (const BandaModelo &b : m.bandas) {
        if (b.tipo == TipoBandaModelo::Dados)
            d->ambiente.mestre = d->ambiente.conjuntos.value(b.conjunto);
    }
    if (d->ambiente.mestre)
        r.setDados(d->ambiente.mestre);
    for (const GrupoModelo &g : m.grupos) {
        rel::Grupo *grupo = r.adicionarGrupo({});
        grupo->quebraPagina = g.quebraPagina;
        const Expressao chave = g.expressaoLida;
        const int linha = g.linha;
        Ambiente *amb = &d->ambiente;
        // The key ignores the source it is given and reads through the environment, so a group may
        // be keyed on any expression. Its text is the key.
        grupo->chave = [amb, chave, linha](const rel::FonteDados &) {
            try {
                return TextoDoValor(chave.avaliar(*amb));
            } catch (const ErroExpressao &e) {
                throw ErroModelo(NaPosicao(e), linha);
            }
        };
        if (g.temCabecalho)
            d->montarBanda(*grupo->adicionarCabecalho(px(g.cabecalho.altura)), g.cabecalho);
        if (g.temRodape)
            d->montarBanda(*grupo->adicionarRodape(px(g.rodape.altura)), g.rodape);
    }
    for (const BandaModelo &b : m.bandas) {
        // Indexed by TipoBandaModelo, so both orders must stay in step. The names shift here:
        // Dados becomes the engine's Detalhe, and Detalhe becomes its SubDetalhe.
        static const rel::TipoBanda tipos[] = {
            rel::TipoBanda::Titulo, rel::TipoBanda::CabecalhoPagina, rel::TipoBanda::CabecalhoColunas,
            rel::TipoBanda::Detalhe, rel::TipoBanda::SubDetalhe, rel::TipoBanda::Resumo, rel::TipoBanda::RodapePagina,
        };
        rel::Banda *banda = r.adicionarBanda(tipos[int(b.tipo)], px(b.altura));
        if (b.tipo == TipoBandaModelo::Detalhe) {
            rel::FonteDados *detalhe = d->ambiente.conjuntos.value(b.conjunto);
            // The link is split at the first equals sign and trimmed: "COD = CODIGO" links the
            // detail's COD to the master's CODIGO.
            const QString campoDetalhe = b.ligacao.section(QLatin1Char('='), 0, 0).trimmed();
            const QString campoMestre = b.ligacao.section(QLatin1Char('='), 1).trimmed();
            d->proprias.push_back(std::make_unique<FonteLigada>(*detalhe, campoDetalhe, *d->ambiente.mestre, campoMestre));
            banda->setDados(d->proprias.back().get());
        }
        d->montarBanda(*banda, b);
    }
}

// Defined here, where Dados is complete, since unique_ptr needs the full type to delete it.
RelatorioUsuario::~RelatorioUsuario() = default;

// The reference is valid as long as this object. Running the report through it skips the rewinding
// that gerar() does first.
rel::Relatorio &RelatorioUsuario::relatorio()
{
    return d->relatorio;
}

rel::Documento RelatorioUsuario::gerar()
{
    // The placed sets are shared by every run of a window: one an earlier
    // run walked past its end would print nothing in a header. Each but the
    // master (the run rewinds it) starts on its first row, a narrowed one on
    // its narrowed row.
    for (rel::FonteDados *f : std::as_const(d->ambiente.conjuntos)) {
        // The results of the template's own queries are in this list too, so they are rewound as
        // well, while the linked sources are not.
        if (f && f != d->ambiente.mestre)
            f->primeiro();
    }
    return d->relatorio.gerar();
}

} // namespace relusr

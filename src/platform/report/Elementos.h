#pragma once

#include "platform/core/Currency.h"
#include "platform/data/FormatoDelphi.h"
#include "platform/report/Documento.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QLineF>
#include <memory>
#include <optional>

class QTextDocument;

namespace rel {

class FonteDados;
class LinhaGuardada;

// What an element reads while its band is being printed.
struct Contexto
{
    const FonteDados *dados = nullptr;
    // Group footers print after the cursor has moved on: they read the
    // group's last row from here.
    const LinhaGuardada *ultimoRegistro = nullptr;
    QDateTime agora;
    int pagina = 0;
    int totalPaginas = 0;  // 0 until every page is laid out

    QVariant valor(const FonteDados *propria, const QString &campo) const;
    QString texto(const FonteDados *propria, const QString &campo) const;
};

// Something placed on a band at a fixed position (band coordinates).
class Elemento
{
public:
    explicit Elemento(const QRectF &area);
    virtual ~Elemento() = default;
    Elemento(const Elemento &) = delete;
    Elemento &operator=(const Elemento &) = delete;

    QRectF area() const { return m_area; }
    void setArea(const QRectF &area) { m_area = area; }
    bool isVisible() const { return m_visivel; }
    void setVisible(bool visivel) { m_visivel = visivel; }
    // Unset: the band's font.
    std::optional<QFont> fonte() const { return m_fonte; }
    void setFonte(const QFont &fonte)
    {
        m_fonte = fonte;
        m_efetiva.reset();
    }
    QColor cor() const { return m_cor; }
    void setCor(const QColor &cor) { m_cor = cor; }
    QColor corFundo() const { return m_corFundo; }
    void setCorFundo(const QColor &cor) { m_corFundo = cor; }
    Qt::Alignment alinhamento() const { return m_alinhamento; }
    void setAlinhamento(Qt::Alignment alinhamento) { m_alinhamento = alinhamento; }

    // Appends what it draws (band coordinates) and returns how far down the
    // band it reaches.
    virtual qreal imprimir(const Contexto &contexto, const QFont &fonteBanda, QList<ItemImpresso> &itens) const = 0;

protected:
    QFont fonteEfetiva(const QFont &fonteBanda) const;

private:
    // The font the element printed with last and the one it came from: every
    // row of a band hands the same one, and one shared font lets the pages
    // find its texts' glyphs without comparing fonts field by field.
    struct FonteEfetiva
    {
        QFont origem;
        QFont fonte;
    };

    QRectF m_area;
    bool m_visivel = true;
    std::optional<QFont> m_fonte;
    mutable std::optional<FonteEfetiva> m_efetiva;
    QColor m_cor = Qt::black;
    QColor m_corFundo;
    Qt::Alignment m_alinhamento = Qt::AlignLeft | Qt::AlignTop;
};

// One line of text. With ajustarLargura (the default) the area widens to the
// text, anchored by the alignment; without it the text is cut at the area.
class ElementoTexto : public Elemento
{
public:
    using Elemento::Elemento;

    bool ajustarLargura() const { return m_ajustarLargura; }
    void setAjustarLargura(bool ajustar) { m_ajustarLargura = ajustar; }

    qreal imprimir(const Contexto &contexto, const QFont &fonteBanda, QList<ItemImpresso> &itens) const override;

protected:
    struct Conteudo
    {
        QString texto;
        QVariant numero;
        QString formatoNumero;
    };
    virtual Conteudo conteudo(const Contexto &contexto) const = 0;

private:
    bool m_ajustarLargura = true;
};

class Rotulo : public ElementoTexto
{
public:
    Rotulo(const QRectF &area, const QString &texto = {});
    QString texto() const { return m_texto; }
    void setTexto(const QString &texto) { m_texto = texto; }

protected:
    Conteudo conteudo(const Contexto &contexto) const override;

private:
    QString m_texto;
};

// A field of the current row. With a display format ("###,###,###,##0.00",
// "0000") a number is formatted here; without one the row's own display
// text is shown.
class TextoCampo : public ElementoTexto
{
public:
    TextoCampo(const QRectF &area, const QString &campo, const QString &formato = {});
    QString campo() const { return m_campo; }
    void setCampo(const QString &campo) { m_campo = campo; }
    QString formato() const { return m_formato; }
    void setFormato(const QString &formato)
    {
        m_formato = formato;
        m_numero = ds::Formato::FormatoNumerico(formato);
    }
    // Rows of their own (a settings row beside the report's rows).
    void setDados(const FonteDados *dados) { m_dados = dados; }

protected:
    Conteudo conteudo(const Contexto &contexto) const override;

private:
    QString m_campo;
    QString m_formato;
    ds::Formato::FormatoNumerico m_numero;  // m_formato as read once, for every row
    const FonteDados *m_dados = nullptr;
};

// Several lines, broken at words to the area's width; the band grows to
// hold them unless expandir is off.
class Memo : public Elemento
{
public:
    Memo(const QRectF &area, const QString &texto = {});
    QString texto() const { return m_texto; }
    void setTexto(const QString &texto) { m_texto = texto; }
    void setLinhas(const QStringList &linhas) { m_texto = linhas.join(QLatin1Char('\n')); }
    // The text of a field of the current row instead of the fixed text.
    void setCampo(const QString &campo) { m_campo = campo; }
    bool quebraAutomatica() const { return m_quebra; }
    void setQuebraAutomatica(bool quebra) { m_quebra = quebra; }
    bool expandir() const { return m_expandir; }
    void setExpandir(bool expandir) { m_expandir = expandir; }

    qreal imprimir(const Contexto &contexto, const QFont &fonteBanda, QList<ItemImpresso> &itens) const override;

private:
    QStringList linhasQuebradas(const QString &texto, const QFont &fonte) const;

    QString m_texto;
    QString m_campo;
    bool m_quebra = true;
    bool m_expandir = true;
};

// Formatted text kept as HTML (bold, italics, lists, tables), laid out to
// the area's width by QTextDocument; the band grows to hold it unless
// expandir is off.
class TextoRico : public Elemento
{
public:
    TextoRico(const QRectF &area, const QString &html = {});
    QString html() const { return m_html; }
    void setHtml(const QString &html) { m_html = html; }
    // The HTML of a field of the current row instead of the fixed text.
    void setCampo(const QString &campo) { m_campo = campo; }
    bool expandir() const { return m_expandir; }
    void setExpandir(bool expandir) { m_expandir = expandir; }

    qreal imprimir(const Contexto &contexto, const QFont &fonteBanda, QList<ItemImpresso> &itens) const override;

private:
    QString m_html;
    QString m_campo;
    bool m_expandir = true;
};

class Imagem : public Elemento
{
public:
    enum class Ajuste { Esticar, Proporcional, Centralizar };

    explicit Imagem(const QRectF &area);
    void setImagem(const QImage &imagem) { m_imagem = imagem; }
    // A picture kept in a blob (PNG, JPEG, BMP); empty or unreadable: none.
    void setDados(const QByteArray &dados);
    // The blob field of the current row instead of a fixed picture.
    void setCampo(const QString &campo) { m_campo = campo; }
    void setDadosCampo(const FonteDados *dados) { m_dados = dados; }
    void setAjuste(Ajuste ajuste) { m_ajuste = ajuste; }

    qreal imprimir(const Contexto &contexto, const QFont &fonteBanda, QList<ItemImpresso> &itens) const override;

private:
    QImage m_imagem;
    QString m_campo;
    const FonteDados *m_dados = nullptr;
    Ajuste m_ajuste = Ajuste::Proporcional;
};

class Linha : public Elemento
{
public:
    explicit Linha(const QLineF &linha, qreal espessura = 1);
    void setEspessura(qreal espessura) { m_espessura = espessura; }

    qreal imprimir(const Contexto &contexto, const QFont &fonteBanda, QList<ItemImpresso> &itens) const override;

private:
    qreal m_espessura;
};

// A rectangle: its outline (none when espessura is 0) and an optional fill
// (corFundo).
class Moldura : public Elemento
{
public:
    explicit Moldura(const QRectF &area, qreal espessura = 1);
    void setEspessura(qreal espessura) { m_espessura = espessura; }

    qreal imprimir(const Contexto &contexto, const QFont &fonteBanda, QList<ItemImpresso> &itens) const override;

private:
    qreal m_espessura;
};

// Date, time and page numbers, after an optional fixed text ("Página: ").
class TextoSistema : public ElementoTexto
{
public:
    enum class Info { Data, Hora, DataHora, DataExtenso, Pagina, UltimaPagina, PaginaDeTotal };

    TextoSistema(const QRectF &area, Info info, const QString &rotulo = {});
    Info info() const { return m_info; }
    // Needs the number of pages: printed again once every page is laid out.
    bool dependeDoTotal() const { return m_info == Info::UltimaPagina || m_info == Info::PaginaDeTotal; }

protected:
    Conteudo conteudo(const Contexto &contexto) const override;

private:
    Info m_info;
    QString m_rotulo;
};

// A sum, a count or an average over the detail rows printed so far: within
// its group when it lies on a group header or footer, over the whole report
// elsewhere. The average is the sum over the count of non-empty values,
// rounded once to cents.
class Agregado : public ElementoTexto
{
public:
    enum class Funcao { Soma, Contagem, Media };

    // A count with no field counts the detail rows printed.
    Agregado(const QRectF &area, Funcao funcao, const QString &campo = {}, const QString &formato = {});
    Currency soma() const { return m_soma; }
    int contagem() const { return m_contagem; }

    void zerar();
    // Throws std::range_error ("valor fora do intervalo") for a value or a
    // sum past what money holds: a total never wraps round.
    virtual void acumular(const Contexto &contexto);

protected:
    Conteudo conteudo(const Contexto &contexto) const override;

private:
    Funcao m_funcao;
    QString m_campo;
    QString m_formato;
    Currency m_soma;
    int m_contagem = 0;
};

// The HTML laid out as a rich text prints it.
std::unique_ptr<QTextDocument> DocumentoRico(const QString &html, const QFont &fonte, qreal largura);

// A number formatted with a display format; an empty format gives the
// plain text.
QString FormatarNumero(const QString &formato, const QVariant &valor);

} // namespace rel

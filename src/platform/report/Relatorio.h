#pragma once

#include "platform/report/Documento.h"
#include "platform/report/Elementos.h"

#include <QMarginsF>
#include <QPageSize>
#include <functional>
#include <memory>
#include <vector>

namespace rel {

class FonteDados;

// A horizontal strip of the page holding elements placed at fixed positions.
class Banda
{
public:
    enum Borda { SemBorda = 0, Topo = 1, Base = 2, Esquerda = 4, Direita = 8 };
    Q_DECLARE_FLAGS(Bordas, Borda)

    Banda(TipoBanda tipo, qreal altura);
    Banda(const Banda &) = delete;
    Banda &operator=(const Banda &) = delete;

    TipoBanda tipo() const { return m_tipo; }
    qreal altura() const { return m_altura; }
    void setAltura(qreal altura) { m_altura = altura; }
    bool isVisible() const { return m_visivel; }
    void setVisible(bool visivel) { m_visivel = visivel; }
    // A band that does not fit the room left on the page continues on the
    // next one, broken between lines; other bands move whole.
    bool divisivel() const { return m_divisivel; }
    void setDivisivel(bool divisivel) { m_divisivel = divisivel; }
    Bordas bordas() const { return m_bordas; }
    void setBordas(Bordas bordas) { m_bordas = bordas; }
    // Unset: the report's font.
    std::optional<QFont> fonte() const { return m_fonte; }
    void setFonte(const QFont &fonte) { m_fonte = fonte; }
    // A sub-detail band runs over these rows after each detail row.
    FonteDados *dados() const { return m_dados; }
    void setDados(FonteDados *dados) { m_dados = dados; }

    template<class T, class... Args>
    T *adicionar(Args &&...args)
    {
        auto elemento = std::make_unique<T>(std::forward<Args>(args)...);
        T *p = elemento.get();
        m_elementos.push_back(std::move(elemento));
        return p;
    }
    const std::vector<std::unique_ptr<Elemento>> &elementos() const { return m_elementos; }

    // Runs before the band is printed; clearing `imprimir` (or hiding the
    // band) skips it this time. Elements, texts and the height may change.
    std::function<void(Banda &banda, bool &imprimir)> antesImprimir;
    std::function<void(Banda &banda)> depoisImprimir;

private:
    TipoBanda m_tipo;
    qreal m_altura;
    bool m_visivel = true;
    bool m_divisivel = false;
    Bordas m_bordas = SemBorda;
    std::optional<QFont> m_fonte;
    FonteDados *m_dados = nullptr;
    std::vector<std::unique_ptr<Elemento>> m_elementos;
};

// Rows that share a key (a field's text, or what `chave` returns) print
// between a header and a footer.
class Grupo
{
public:
    explicit Grupo(const QString &campo);

    QString campo() const { return m_campo; }
    std::function<QString(const FonteDados &dados)> chave;
    // Each group starts on a page of its own.
    bool quebraPagina = false;
    // The group's block (header, rows, their sub-details, footer) starts on
    // a new page when it does not fit the rest of the current one; a block
    // taller than a page starts there too and runs on over the following
    // pages, its splittable bands cut as usual.
    bool manterJunto = false;

    Banda *adicionarCabecalho(qreal altura);
    Banda *adicionarRodape(qreal altura);
    Banda *cabecalho() const { return m_cabecalho.get(); }
    Banda *rodape() const { return m_rodape.get(); }

    QString chaveAtual(const FonteDados &dados) const;

private:
    QString m_campo;
    std::unique_ptr<Banda> m_cabecalho;
    std::unique_ptr<Banda> m_rodape;
};

// A band report: page settings, bands and the rows they print. The layout
// runs in two passes: the first places every band and breaks the pages, the
// second prints again the texts that need the number of pages.
class Relatorio
{
public:
    Relatorio();
    ~Relatorio();
    Relatorio(const Relatorio &) = delete;
    Relatorio &operator=(const Relatorio &) = delete;

    QString titulo() const { return m_titulo; }
    void setTitulo(const QString &titulo) { m_titulo = titulo; }
    QPageSize tamanhoPagina() const { return m_tamanho; }
    void setTamanhoPagina(const QPageSize &tamanho) { m_tamanho = tamanho; }
    QPageLayout::Orientation orientacao() const { return m_orientacao; }
    void setOrientacao(QPageLayout::Orientation orientacao) { m_orientacao = orientacao; }
    // Millimetres.
    QMarginsF margens() const { return m_margens; }
    void setMargens(const QMarginsF &margens) { m_margens = margens; }
    QFont fonte() const { return m_fonte; }
    void setFonte(const QFont &fonte) { m_fonte = fonte; }
    FonteDados *dados() const { return m_dados; }
    void setDados(FonteDados *dados) { m_dados = dados; }

    // The page and the width left for the bands, in pixels.
    QPageLayout layout() const;
    QSizeF tamanhoEmPixels() const;
    qreal larguraUtil() const;

    Banda *adicionarBanda(TipoBanda tipo, qreal altura);
    // Groups nest in the order they are added, the first outermost.
    Grupo *adicionarGrupo(const QString &campo);
    const std::vector<std::unique_ptr<Banda>> &bandas() const { return m_bandas; }
    const std::vector<std::unique_ptr<Grupo>> &grupos() const { return m_grupos; }

    // Runs before anything is printed; clearing `imprimir` gives no pages.
    std::function<void(bool &imprimir)> antesImprimir;

    // The pages, for the outputs of Saidas.h.
    Documento gerar();

private:
    QString m_titulo = QStringLiteral("Relatório");
    QPageSize m_tamanho = QPageSize(QPageSize::A4);
    QPageLayout::Orientation m_orientacao = QPageLayout::Portrait;
    QMarginsF m_margens = QMarginsF(10, 10, 10, 10);
    QFont m_fonte;
    FonteDados *m_dados = nullptr;
    std::vector<std::unique_ptr<Banda>> m_bandas;
    std::vector<std::unique_ptr<Grupo>> m_grupos;
};

} // namespace rel

Q_DECLARE_OPERATORS_FOR_FLAGS(rel::Banda::Bordas)

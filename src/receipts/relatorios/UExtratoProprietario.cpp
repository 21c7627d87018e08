/*
 * Lays out the owner statement, as one copy in portrait or as several side by side in landscape.
 * The content is first flattened into rows of plain text: preencher writes them owner by owner,
 * each with a type letter, a group key, a colour mark and ten text slots. montarBandas creates one
 * detail band per type letter, and each band prints just the rows of its own type. What a slot
 * means therefore depends on the row type, and the two methods must agree on it. The constructor
 * fixes orientation and copy width before it places any element.
 */
#include "receipts/relatorios/UExtratoProprietario.h"

#include "common/data/UDM.h"
#include "receipts/relatorios/RecibosDoFormulario.h"

namespace {

// Text slots per row. The closing row uses all ten; shorter rows are padded.
const int Textos = 10;

// Field name of a slot: T(3) is "T3". Inside `colocar` the template parameter T hides this
// function.
QString T(int n) { return QStringLiteral("T%1").arg(n); }

QList<rel::Campo> CamposLinhas()
{
    QList<rel::Campo> campos = {{QStringLiteral("TIPO"), {}}, {QStringLiteral("CHAVE"), {}}, {QStringLiteral("COR"), {}}};
    for (int i = 1; i <= Textos; ++i)
        campos.append({T(i), {}});
    return campos;
}

// "S" marks red in the COR column; zero counts as red too.
QString Vermelho(Currency valor) { return valor > Currency() ? QString() : QStringLiteral("S"); }

} // namespace

// Places the same element once in each copy and returns all of them, so the caller can style them
// together. `x` and `largura` are fractions of a copy's width, `y` and `altura` are pixels. With a
// usable width of 1000 and two copies, the step is 500 and a copy is 484 wide, so x = 0.5 lands at
// 242 and 742.
template<class T, class... Args>
QList<T *> TFrm_RelAlugueisPagarPorProprietario::colocar(rel::Banda *banda, qreal x, qreal y, qreal largura, qreal altura,
                                                         Args &&...args)
{
    QList<T *> copias;
    const qreal passo = Rep1.larguraUtil() / m_opcoes.vias;
    for (int via = 0; via < m_opcoes.vias; ++via) {
        // The arguments are passed on as they are, not forwarded: moving them into the first copy
        // could leave the second one empty.
        T *e = banda->adicionar<T>(QRectF(via * passo + x * m_largura, y, largura * m_largura, altura), args...);
        copias << e;
    }
    return copias;
}

// A rule across each copy.
void TFrm_RelAlugueisPagarPorProprietario::regua(rel::Banda *banda, qreal y)
{
    for (int via = 0; via < m_opcoes.vias; ++via) {
        const qreal x = via * Rep1.larguraUtil() / m_opcoes.vias;
        banda->adicionar<rel::Linha>(QLineF(x, y, x + m_largura, y));
    }
}

TFrm_RelAlugueisPagarPorProprietario::TFrm_RelAlugueisPagarPorProprietario(QObject *owner, TDM &dm,
                                                                           const QList<ExtratoProprietario> &extratos,
                                                                           const QString &descricao, Opcoes opcoes)
    : QObject(owner)
    , m_opcoes(opcoes)
{
    Rep1.setTitulo(QStringLiteral("Extrato de Aluguéis (Proprietário)"));
    // Must precede the width calculation below, since turning the page changes larguraUtil().
    if (m_opcoes.vias > 1)
        Rep1.setOrientacao(QPageLayout::Landscape);
    Rep1.setFonte(FonteRelatorio(m_opcoes.vias > 1 ? 10 : 12));
    // In landscape each copy gives up 16 pixels at its right, the gap in which the separating
    // rules are drawn. All fractions given to `colocar` build on this width, so it is set before
    // the bands.
    m_largura = Rep1.larguraUtil() / m_opcoes.vias - (m_opcoes.vias > 1 ? 16 : 0);
    m_linhas = std::make_unique<rel::FonteMemoria>(CamposLinhas());
    // The report holds a plain pointer to the rows; m_linhas owns them. The rows are added
    // afterwards by preencher.
    Rep1.setDados(m_linhas.get());
    montarCabecalho(dm, descricao);
    montarBandas();
    preencher(dm, extratos);
}

TFrm_RelAlugueisPagarPorProprietario::~TFrm_RelAlugueisPagarPorProprietario() = default;

void TFrm_RelAlugueisPagarPorProprietario::montarCabecalho(TDM &dm, const QString &descricao)
{
    const bool paisagem = m_opcoes.vias > 1;
    rel::Banda *cabecalho = Rep1.adicionarBanda(rel::TipoBanda::CabecalhoPagina, 74);
    for (rel::Imagem *logo : colocar<rel::Imagem>(cabecalho, 0, 2, 0.18, 52))
        logo->setDados(dm.cds_configuracoes.field(QStringLiteral("CF_LOGOREL")).asBytes());
    for (rel::Rotulo *r : colocar<rel::Rotulo>(cabecalho, 0.2, 2, 0.5, 22, QStringLiteral("Extrato de Aluguéis (Proprietário)")))
        r->setFonte(FonteRelatorio(paisagem ? 15 : 19, true));
    for (rel::Rotulo *r : colocar<rel::Rotulo>(cabecalho, 0.2, 30, 0.5, 18,
                                               dm.cds_configuracoes.field(QStringLiteral("CF_NOMEIMOB")).asString()))
        r->setFonte(FonteRelatorio(paisagem ? 11 : 13, true));
    for (rel::Rotulo *r : colocar<rel::Rotulo>(cabecalho, 0.2, 54, 0.5, 16, descricao))
        r->setFonte(FonteRelatorio(11));
    // In portrait the date shares the title's line; in landscape, with less width, it moves down
    // to the line of the description.
    for (rel::TextoSistema *d :
         colocar<rel::TextoSistema>(cabecalho, 0.6, paisagem ? 54 : 2, 0.4, 16, rel::TextoSistema::Info::DataExtenso)) {
        d->setFonte(FonteRelatorio(paisagem ? 9 : 11));
        d->setAlinhamento(Qt::AlignRight | Qt::AlignTop);
    }
    regua(cabecalho, 73);
    rel::Banda *rodape = Rep1.adicionarBanda(rel::TipoBanda::RodapePagina, 22);
    if (paisagem) {
        // The rules between the copies, up the page from the footer (a band
        // grows to what it holds below its top, never above).
        const qreal acima = Rep1.tamanhoEmPixels().height() - (Rep1.margens().top() + Rep1.margens().bottom()) * rel::PixelsPorMm
                            - rodape->altura() - 20;
        // The first copy ends at meio - 16 and the second begins at meio, so rules at meio - 12
        // and meio - 4 stand inside the gap. The position assumes two copies.
        const qreal meio = Rep1.larguraUtil() / 2;
        for (const qreal x : {meio - 12, meio - 4})
            rodape->adicionar<rel::Linha>(QLineF(x, -acima, x, 2));
    }
    colocar<rel::Rotulo>(rodape, 0, 4, 0.6, 16, dm.cds_configuracoes.field(QStringLiteral("CF_RAZAOIMOB")).asString());
    // The page number is left out in landscape. It is placed directly instead of through
    // `colocar`, as it appears once, with its right edge at m_largura.
    if (!paisagem) {
        auto *pagina = rodape->adicionar<rel::TextoSistema>(QRectF(m_largura - 160, 4, 160, 16), rel::TextoSistema::Info::PaginaDeTotal,
                                                            QStringLiteral("Página: "));
        pagina->setAlinhamento(Qt::AlignRight | Qt::AlignTop);
    }
}

void TFrm_RelAlugueisPagarPorProprietario::montarBandas()
{
    const bool paisagem = m_opcoes.vias > 1;
    const QFont negrito = FonteRelatorio(paisagem ? 10 : 12, true);
    // One owner a page.
    rel::Grupo *grupo = Rep1.adicionarGrupo(QStringLiteral("CHAVE"));
    grupo->quebraPagina = true;

    // Creates a detail band that prints for a single row type. A band that later gets its own
    // antesImprimir loses this test and has to repeat it, as the ones for "R", "I" and "F" do.
    const auto banda = [this](const char *tipo, qreal altura) {
        rel::Banda *b = Rep1.adicionarBanda(rel::TipoBanda::Detalhe, altura);
        const QString meu = QString::fromLatin1(tipo);
        b->antesImprimir = [this, meu](rel::Banda &, bool &imprimir) { imprimir = m_linhas->texto(QStringLiteral("TIPO")) == meu; };
        return b;
    };
    // Binds slot `n` in every copy. Automatic width is switched off so that long text stays inside
    // its column and alignment to the right has an edge to work from.
    const auto campo = [this](rel::Banda *b, int n, qreal x, qreal y, qreal largura, Qt::Alignment alinhamento = Qt::AlignLeft) {
        QList<rel::TextoCampo *> l = colocar<rel::TextoCampo>(b, x, y, largura, 16, T(n));
        for (rel::TextoCampo *t : l) {
            t->setAjustarLargura(false);
            t->setAlinhamento(alinhamento | Qt::AlignTop);
        }
        return l;
    };
    // Returns the list it was given, so a call can wrap `campo` and still keep the fields for
    // later.
    const auto fonte = [](const QList<rel::TextoCampo *> &l, const QFont &f) {
        for (rel::TextoCampo *t : l)
            t->setFonte(f);
        return l;
    };

    // The owner's title.
    rel::Banda *titulo = banda("P", 24);
    fonte(campo(titulo, 1, 0, 4, 0.7), negrito);
    campo(titulo, 2, 0.7, 4, 0.3);

    // A receipt's header and the item heading.
    rel::Banda *recibo = banda("R", 56);
    regua(recibo, 0);
    fonte(campo(recibo, 1, 0, 2, 0.25), negrito);
    campo(recibo, 2, 0.25, 2, 0.75);
    QList<rel::TextoCampo *> contrato = campo(recibo, 3, 0, 19, 0.5) + campo(recibo, 4, 0.5, 19, 0.25) + campo(recibo, 5, 0.75, 19, 0.25);
    struct Coluna
    {
        const char *titulo;
        qreal x;
        qreal largura;
        bool direita;
    };
    // Shared by the headings and the item fields, which keeps them aligned. Column i prints slot i
    // + 1, so the order here must match the texts of the "I" rows in preencher. The three amount
    // columns join without gaps: 0.63 + 0.13 = 0.76, 0.76 + 0.12 = 0.88, 0.88 + 0.12 = 1.
    const Coluna colunas[] = {{"Item", 0, 0.07, false},         {"Descrição", 0.08, 0.41, false}, {"Vencimento", 0.5, 0.13, false},
                              {"Valor Locação", 0.63, 0.13, true}, {"Taxa Adm", 0.76, 0.12, true}, {"Valor", 0.88, 0.12, true}};
    QList<rel::Rotulo *> titulosColunas;
    for (const Coluna &c : colunas) {
        for (rel::Rotulo *r : colocar<rel::Rotulo>(recibo, c.x, 38, c.largura, 16, QString::fromUtf8(c.titulo))) {
            r->setFonte(FonteRelatorio(paisagem ? 9 : 11, true));
            r->setAjustarLargura(false);
            r->setAlinhamento((c.direita ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
            if (QString::fromUtf8(c.titulo) == u"Taxa Adm")
                r->setVisible(m_opcoes.mostrarTaxa);
            titulosColunas << r;
        }
    }
    // Slot 6 tells a property's receipt. Its contract line is hidden, the headings move up from 38
    // to 20 and the band shrinks from 56 to 38, 18 pixels in both cases. Everything is set for
    // either case, since the band is reused and would keep the layout of the receipt before.
    recibo->antesImprimir = [this, recibo, contrato, titulosColunas](rel::Banda &, bool &imprimir) {
        imprimir = m_linhas->texto(QStringLiteral("TIPO")) == u"R";
        // A property's receipt: no tenant, start or adjustment, a shorter header.
        const bool imovel = m_linhas->texto(T(6)) == u"S";
        for (rel::TextoCampo *t : contrato)
            t->setVisible(!imovel);
        for (rel::Rotulo *r : titulosColunas)
            r->setArea(QRectF(r->area().left(), imovel ? 20 : 38, r->area().width(), r->area().height()));
        recibo->setAltura(imovel ? 38 : 56);
    };

    rel::Banda *item = banda("I", 15);
    item->setFonte(FonteRelatorio(paisagem ? 9 : 11));
    QList<rel::TextoCampo *> linhaItem;
    // The bound is the number of entries in `colunas`.
    for (int i = 0; i < 6; ++i) {
        const Coluna &c = colunas[i];
        QList<rel::TextoCampo *> l = colocar<rel::TextoCampo>(item, c.x, 0, c.largura, 14, T(i + 1));
        for (rel::TextoCampo *t : l) {
            t->setAjustarLargura(false);
            t->setAlinhamento((c.direita ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
            // Index 4 is the "Taxa Adm" column; its heading is hidden under the same option above.
            if (i == 4)
                t->setVisible(m_opcoes.mostrarTaxa);
        }
        linhaItem += l;
    }
    // The colour is set for each row because the fields are reused: after a red line the next one
    // has to be put back to black.
    item->antesImprimir = [this, linhaItem](rel::Banda &, bool &imprimir) {
        imprimir = m_linhas->texto(QStringLiteral("TIPO")) == u"I";
        const QColor cor = m_linhas->texto(QStringLiteral("COR")) == u"S" ? Qt::red : Qt::black;
        for (rel::TextoCampo *t : linhaItem)
            t->setCor(cor);
    };

    rel::Banda *totalRecibo = banda("T", 20);
    fonte(campo(totalRecibo, 1, 0.6, 2, 0.4, Qt::AlignRight), negrito);

    // The closing band: the owner's total, the receipt box and the sums.
    rel::Banda *fecho = banda("F", 250);
    regua(fecho, 0);
    QList<rel::TextoCampo *> totalProprietario = fonte(campo(fecho, 1, 0.4, 4, 0.6, Qt::AlignRight), negrito);
    // In landscape this line is dropped; the amount still appears inside the receipt box as
    // "Valor: ".
    for (rel::TextoCampo *t : totalProprietario)
        t->setVisible(!paisagem);
    for (rel::Moldura *m : colocar<rel::Moldura>(fecho, 0, 26, 1, 150))
        m->setEspessura(1);
    for (rel::Rotulo *r : colocar<rel::Rotulo>(fecho, 0.02, 30, 0.3, 18, QStringLiteral("RECIBO")))
        r->setFonte(FonteRelatorio(paisagem ? 12 : 14, true));
    for (rel::Rotulo *r : colocar<rel::Rotulo>(fecho, 0.6, 30, 0.38, 18, QStringLiteral("____/____/______")))
        r->setAlinhamento(Qt::AlignRight | Qt::AlignTop);
    // Holds the receipt sentence with the amount in words. It may not grow, because the amount and
    // bank data start at fixed heights right below it: 52 + 48 = 100, and the next field begins at
    // 102.
    for (rel::Memo *m : colocar<rel::Memo>(fecho, 0.02, 52, 0.96, 48)) {
        m->setCampo(T(2));
        m->setExpandir(false);
    }
    QList<rel::TextoCampo *> valor = fonte(campo(fecho, 3, 0.02, 102, 0.5), negrito);
    campo(fecho, 4, 0.02, 122, 0.4);
    campo(fecho, 5, 0.42, 122, 0.25);
    campo(fecho, 6, 0.67, 122, 0.31);
    // The signature rule, drawn by hand because a line takes end points instead of an area. It
    // spans 0.6 to 0.98 of each copy, the same stretch as "Responsável" beneath it.
    for (int via = 0; via < m_opcoes.vias; ++via) {
        const qreal x = via * Rep1.larguraUtil() / m_opcoes.vias;
        fecho->adicionar<rel::Linha>(QLineF(x + 0.6 * m_largura, 150, x + 0.98 * m_largura, 150));
    }
    for (rel::Rotulo *r : colocar<rel::Rotulo>(fecho, 0.6, 152, 0.38, 16, QStringLiteral("Responsável"))) {
        r->setAjustarLargura(false);
        r->setAlinhamento(Qt::AlignHCenter | Qt::AlignTop);
    }
    campo(fecho, 7, 0, 182, 0.5);
    campo(fecho, 8, 0.5, 182, 0.5);
    QList<rel::TextoCampo *> vagos = fonte(campo(fecho, 9, 0, 204, 1), negrito);
    QList<rel::Memo *> listaVagos = colocar<rel::Memo>(fecho, 0.02, 222, 0.96, 16);
    for (rel::Memo *m : listaVagos)
        m->setCampo(T(10));
    // Colours follow the COR mark of the closing row, except that the amount in the box stays
    // black in landscape. An empty slot 9 means no vacant properties, and then both the heading
    // and the list are hidden.
    fecho->antesImprimir = [this, totalProprietario, valor, vagos, listaVagos, paisagem](rel::Banda &, bool &imprimir) {
        imprimir = m_linhas->texto(QStringLiteral("TIPO")) == u"F";
        const QColor cor = m_linhas->texto(QStringLiteral("COR")) == u"S" ? Qt::red : Qt::black;
        for (rel::TextoCampo *t : totalProprietario)
            t->setCor(cor);
        for (rel::TextoCampo *t : valor)
            t->setCor(paisagem ? QColor(Qt::black) : cor);
        const bool comVagos = !m_linhas->texto(T(9)).isEmpty();
        for (rel::TextoCampo *t : vagos)
            t->setVisible(comVagos);
        for (rel::Memo *m : listaVagos)
            m->setVisible(comVagos);
    };
}

void TFrm_RelAlugueisPagarPorProprietario::preencher(TDM &dm, const QList<ExtratoProprietario> &extratos)
{
    const QString razao = dm.cds_configuracoes.field(QStringLiteral("CF_RAZAOIMOB")).asString();
    int chave = 0;
    for (const ExtratoProprietario &e : extratos) {
        const QString grupo = QString::number(++chave);
        // Writes one row in the column order of CamposLinhas: type, group key, colour, then the
        // slots. Missing texts are filled with empty ones, so a row has 13 values whatever its
        // type; texts beyond the tenth would be dropped.
        const auto linha = [&](const char *tipo, const QStringList &textos, const QString &cor = {}) {
            QVariantList valores = {QString::fromLatin1(tipo), grupo, cor};
            for (int i = 0; i < Textos; ++i)
                valores << (i < textos.size() ? textos.at(i) : QString());
            m_linhas->adicionar(valores);
        };
        // The order of the rows is the order on paper: title, then for each receipt its header,
        // items and total, and the closing row last. An owner without printed receipts gets just
        // the title and the closing row.
        linha("P", {QStringLiteral("Proprietário: ") + e.codigo.toString() + QStringLiteral(" ") + e.nome,
                    QStringLiteral("Usuário Site: ") + e.usuarioSite});
        for (const ReciboExtrato &r : e.recibos) {
            // Slots 1 to 5 are printed. Slot 6 is a mark for the band's antesImprimir and has no
            // field of its own.
            linha("R", {r.cabecalho, QStringLiteral("Endereço: ") + r.endereco, QStringLiteral("Locatário: ") + r.locatario,
                        QStringLiteral("Início Locação: ") + r.inicio, m_opcoes.semReajuste ? QString() : QStringLiteral("Próximo Reajuste: ") + r.proximoReajuste,
                        r.imovel ? QStringLiteral("S") : QString()});
            // The fee is not stored but derived: an item with `valor` 1000 and `valorPago` 900
            // shows 100 under "Taxa Adm". The colour depends on the paid amount alone.
            for (const ItemExtrato &i : r.itens)
                linha("I", {i.codigo, i.descricao, i.vencimento, i.valor.toBr(), (i.valor - i.valorPago).toBr(), i.valorPago.toBr()},
                      Vermelho(i.valorPago));
            // Comes from the receipt itself, whereas the owner's total in the closing row is the
            // sum of the paid amounts of the items.
            linha("T", {QStringLiteral("Total: ") + r.total.toBr()});
        }
        // All ten slots in the order the closing band binds them: total, sentence, amount, bank,
        // agency, account, the two sums, the count of vacant properties and their list, one to a
        // line. Slots 9 and 10 are both empty when there are none.
        linha("F",
              {QStringLiteral("Total do Proprietário: ") + e.totalProprietario.toBr(), TextoReciboProprietario(razao, e.totalProprietario),
               QStringLiteral("Valor: ") + e.totalProprietario.toBr(), QStringLiteral("Banco: ") + e.banco,
               QStringLiteral("Agência: ") + e.agencia, QStringLiteral("Conta: ") + e.conta,
               QStringLiteral("Total Locação: ") + e.totalLocacao.toBr(), QStringLiteral("Total Imóvel: ") + e.totalImovel.toBr(),
               e.imoveisVagos.isEmpty() ? QString() : QStringLiteral("Imóveis Vagos: ") + QString::number(e.imoveisVagos.size()),
               e.imoveisVagos.join(QLatin1Char('\n'))},
              Vermelho(e.totalProprietario));
    }
}

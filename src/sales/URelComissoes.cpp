/*
 * Lays out two reports on a broker's sale commissions: a list of sales with their pending,
 * received and total amounts, and a landscape payment receipt with two copies side by side. Each
 * constructor does the whole job: it turns the records it is given into rows of formatted text in
 * m_linhas, hands them to the base report and places bands and elements. Detail elements find
 * their column by field name, while the broker's data and the totals are fixed text set at
 * construction. The only query here reads last entry dates.
 */
#include "sales/URelComissoes.h"

#include "sales/ElementosRelatorio.h"
#include "common/data/UDM.h"
#include "platform/data/SqlQuery.h"

#include <map>
#include <functional>

namespace {

using elementos_vendas::Arial;
using elementos_vendas::Texto;

// The element is bound to the dataset by the field name in campo, which must be one of those given
// to Colunas(). Width adjustment is turned off so that the text stays within its column. The
// pointer is returned for further styling; the band holds the element.
rel::TextoCampo *Campo(rel::Banda *banda, const QRectF &area, const QString &campo, const QFont &fonte, bool direita = false)
{
    auto *t = banda->adicionar<rel::TextoCampo>(area, campo);
    t->setFonte(fonte);
    t->setAjustarLargura(false);
    if (direita)
        t->setAlinhamento(Qt::AlignRight | Qt::AlignTop);
    return t;
}

// Text columns, one row per entry, for the detail bands.
void Colunas(ds::MemDataSet &dados, const QStringList &nomes)
{
    for (const QString &n : nomes)
        dados.addFieldDef(n, ds::FieldType::String, 200);
    dados.createDataSet();
}

// Values go in by position, so their order must be that of the names given to Colunas(), and there
// may not be more of them than fields. A shorter list leaves the last fields unset.
void Linha(ds::MemDataSet &dados, const QStringList &valores)
{
    dados.append();
    for (int i = 0; i < valores.size(); ++i)
        dados.fields().at(i)->setValue(valores.at(i));
    dados.post();
}

// A missing amount prints as blank, which keeps it apart from an amount of zero.
QString dinheiro(const std::optional<Currency> &v)
{
    return v ? v->toBr() : QString();
}

} // namespace

// ---- pending commissions ----

TFrm_relCorretorComissoesPendentes::TFrm_relCorretorComissoesPendentes(QObject *owner, TDM &dm, const CorretorComissao &corretor,
                                                                       const std::vector<VendaComissao> &vendas, bool somentePositiva,
                                                                       const QString &periodo)
    : TFrm_RelPai(owner, dm)
{
    SetTitulo(QStringLiteral("Vendas - Minhas Comissões"));
    LblDescr->setTexto(periodo);

    // The broker's last movement on each sale, one read.
    std::map<int, QDate> ultimos;
    SqlQuery q(dm.SQLConnect());
    q.setSql(QStringLiteral("SELECT VL_VENDA, MAX(VL_DATA) FROM VENDALANCAMENTOS WHERE VL_CORRETOR = :PCORRETOR GROUP BY VL_VENDA"));
    q.setParam(QStringLiteral("PCORRETOR"), corretor.codigo);
    q.open();
    // A sale gets into the map only if this broker has an entry on it with a date. MAX gives null
    // when the dates are all null; such a sale is skipped and prints "-" like one with no entry.
    for (; !q.eof(); q.next())
        if (!q.value(1).isNull())
            ultimos[q.value(0).toInt()] = q.value(1).toDate();

    Colunas(m_linhas, {QStringLiteral("VE_CODIGO"), QStringLiteral("IM_ENDERECO"), QStringLiteral("VE_DATA"), QStringLiteral("PENDENTE"),
                       QStringLiteral("VALOR_PAGO"), QStringLiteral("VALOR_A_PAGAR"), QStringLiteral("ULTIMO")});
    for (const VendaComissao &v : vendas) {
        // The same somentePositiva goes to Figuras() here and to SomarTotais() below, so the rows
        // and the totals follow one rule. Passing different values would print a total that does
        // not match its column.
        const FigurasComissao f = Figuras(v, somentePositiva);
        const auto ultimo = ultimos.find(v.venda);
        // Same order as the names in Colunas() above. The address is cut to 30 characters for its
        // 200 wide column. Only the pending amount comes from Figuras(); the paid and due amounts
        // are those of the sale record.
        Linha(m_linhas, {QString::number(v.venda), v.endereco.left(30), v.data.toString(QStringLiteral("dd/MM/yyyy")), dinheiro(f.pendente),
                         dinheiro(v.pago), dinheiro(v.devido),
                         ultimo == ultimos.end() ? QStringLiteral("-") : ultimo->second.toString(QStringLiteral("dd/MM/yyyy"))});
    }
    // Must be filled before the closing band is built, since its texts copy these figures at
    // construction.
    Totais = SomarTotais(vendas, somentePositiva);
    SetDados(m_linhas);

    auto *dados = Rep1.adicionarBanda(rel::TipoBanda::Titulo, 70);
    dados->setBordas(rel::Banda::Base);
    Texto(dados, QRectF(0, 2, 500, 16), QStringLiteral("Comissão de vendas pendentes para recebimento"), Arial(13, true));
    const QFont f = Arial(11);
    const std::pair<QString, QString> linha1[] = {{QStringLiteral("Código"), QString::number(corretor.codigo)},
                                                  {QStringLiteral("Corretor"), corretor.nome},
                                                  {QStringLiteral("Email"), corretor.email},
                                                  {QStringLiteral("CPF"), corretor.cpf},
                                                  {QStringLiteral("Telefone"), corretor.telefone}};
    const std::pair<QString, QString> linha2[] = {{QStringLiteral("Endereço"), corretor.endereco},
                                                  {QStringLiteral("Bairro"), corretor.bairro},
                                                  {QStringLiteral("Cidade"), corretor.cidade},
                                                  {QStringLiteral("CEP"), corretor.cep}};
    // One width for each pair of linha1, in the same order; a pair added there needs a width here,
    // as the loop counts the pairs. The running x puts the fields at 0, 90, 310, 490 and 600,
    // ending at 710. The second row ends at 710 too.
    const qreal larguras1[] = {90, 220, 180, 110, 110};
    qreal x = 0;
    for (size_t i = 0; i < std::size(linha1); ++i) {
        Texto(dados, QRectF(x, 22, larguras1[i], 14), linha1[i].first + QStringLiteral(": ") + linha1[i].second, f);
        x += larguras1[i];
    }
    const qreal larguras2[] = {300, 160, 160, 90};
    x = 0;
    for (size_t i = 0; i < std::size(linha2); ++i) {
        Texto(dados, QRectF(x, 40, larguras2[i], 14), linha2[i].first + QStringLiteral(": ") + linha2[i].second, f);
        x += larguras2[i];
    }

    // Each column starts 2 after the end of the one before: 0 + 50 + 2 = 52, then 52 + 200 + 2 =
    // 254, and so on up to 718. Widening one means moving those after it.
    AdicionarColuna(QStringLiteral("Venda"), QStringLiteral("VE_CODIGO"), 0, 50);
    AdicionarColuna(QStringLiteral("Endereço"), QStringLiteral("IM_ENDERECO"), 52, 200);
    AdicionarColuna(QStringLiteral("Data Venda"), QStringLiteral("VE_DATA"), 254, 70);
    AdicionarColuna(QStringLiteral("Com. Receber"), QStringLiteral("PENDENTE"), 326, 86);
    AdicionarColuna(QStringLiteral("Com. Recebida"), QStringLiteral("VALOR_PAGO"), 414, 90);
    AdicionarColuna(QStringLiteral("Com. Total"), QStringLiteral("VALOR_A_PAGAR"), 506, 80);
    AdicionarColuna(QStringLiteral("Últ Recebimento da Venda"), QStringLiteral("ULTIMO"), 588, 130);
    // Field elements of the three money columns are aligned right so that the amounts line up with
    // the totals below them. The cast passes over elements that are not bound to a field.
    for (const auto &e : RLDetailGrid1->elementos())
        if (auto *t = dynamic_cast<rel::TextoCampo *>(e.get());
            t && (t->campo() == QStringLiteral("PENDENTE") || t->campo() == QStringLiteral("VALOR_PAGO") || t->campo() == QStringLiteral("VALOR_A_PAGAR")))
            t->setAlinhamento(Qt::AlignRight | Qt::AlignTop);
    RLBand4->setFonte(Arial(10, true));
    for (const auto &e : RLBand4->elementos())
        e->setFonte(Arial(10, true));

    RLBand3->setAltura(64);
    // Hides what the base put in the band. This has to come before the texts below are added, or
    // they would be hidden as well.
    for (const auto &e : RLBand3->elementos())
        e->setVisible(false);
    Texto(RLBand3, QRectF(0, 4, 400, 16), QStringLiteral("DADOS PARA ACOMPANHAMENTO DAS COMISSÕES"), Arial(12, true));
    Texto(RLBand3, QRectF(0, 22, 250, 16), QStringLiteral("Total de Registros: ") + QString::number(vendas.size()), Arial(12, true));
    // The left edges and widths of the three totals repeat those of the "Com. Receber", "Com.
    // Recebida" and "Com. Total" columns; a change to those columns must be made here too.
    Texto(RLBand3, QRectF(326, 22, 86, 16), Totais.pendente.toBr(), Arial(11, true), true);
    Texto(RLBand3, QRectF(414, 22, 90, 16), Totais.pago.toBr(), Arial(11, true), true);
    Texto(RLBand3, QRectF(506, 22, 80, 16), Totais.total.toBr(), Arial(11, true), true);
    Texto(RLBand3, QRectF(0, 44, 500, 16), QStringLiteral("Este documento não possui validade financeira."), Arial(11));
}

TFrm_relCorretorComissoesPendentes::~TFrm_relCorretorComissoesPendentes() = default;

// ---- the payment receipt ----

TFrm_relCorretorComprovanteComissao::TFrm_relCorretorComprovanteComissao(QObject *owner, TDM &dm, const CorretorQuitacao &corretor,
                                                                         const std::vector<LinhaQuitacao> &linhas,
                                                                         const DivisaoComissao &divisao, const QString &agencia,
                                                                         bool previa)
    : TFrm_RelPaiSimples(owner, dm)
{
    // Comes before larguraUtil() is read, because both halves are measured from the usable width
    // of the turned page.
    SetPaisagem();
    const QString titulo = QStringLiteral("Comissões - Comprovante de Pagamento");
    SetTitulo(titulo);
    const qreal metade = Rep1.larguraUtil() / 2;
    // Leaves 12 free at the end of each half. With a usable width of 1000, metade is 500 and via
    // 488: the copies run from 0 to 488 and from 500 to 988.
    const qreal via = metade - 12;
    const QString aviso = QStringLiteral("ATENÇÃO, COMPROVANTE DE PAGAMENTO GERADO APENAS PARA PRÉ VISUALIZAÇÃO");

    Colunas(m_linhas, {QStringLiteral("VENDA"), QStringLiteral("IM_CODIGO"), QStringLiteral("IM_ENDERECO"), QStringLiteral("HISTORICO"),
                       QStringLiteral("FORMA"), QStringLiteral("DATA"), QStringLiteral("COMISSAO_TOTAL"), QStringLiteral("COMISSAO_PAGA"),
                       QStringLiteral("VALOR_PENDENTE"), QStringLiteral("VALORPAGO")});
    // One row per line paid, in the order of the names above. The pending amount is worked out by
    // valorPendente(); the other amounts are taken as stored.
    for (const LinhaQuitacao &l : linhas)
        Linha(m_linhas, {QString::number(l.venda), l.imCodigo, l.imEndereco, l.historico, l.forma, l.data.toString(QStringLiteral("dd/MM/yyyy")),
                         l.comissaoTotal.toBr(), l.comissaoPaga.toBr(), l.valorPendente().toBr(), l.valorPago.toBr()});
    SetDados(m_linhas);

    // Each band is laid out once and placed on both halves.
    const auto duasVias = [metade](const std::function<void(qreal)> &montar) {
        // The callback gets the left edge of the copy and has to add it to every horizontal
        // position; anything placed without it would land on the left copy both times.
        montar(0);
        montar(metade);
    };

    // Header: the base's title, company, logo and date on the left copy.
    LblTitulo->setArea(QRectF(144, 2, via - 144, 22));
    LblTitulo->setFonte(Arial(15, true));
    LblEmpresa->setArea(QRectF(144, 26, via - 144, 16));
    LblDescr->setTexto(agencia);
    LblDescr->setArea(QRectF(144, 46, via - 144, 16));
    // The base has a single set of header labels, now used by the left copy, so the right one gets
    // texts of its own at the same offsets from metade.
    Texto(RLBand1, QRectF(metade + 144, 2, via - 144, 22), titulo, Arial(15, true));
    Texto(RLBand1, QRectF(metade + 144, 26, via - 144, 16), LblEmpresa->texto(), Arial(13, true));
    Texto(RLBand1, QRectF(metade + 144, 46, via - 144, 16), agencia, Arial(11));
    RLSystemInfoData->setArea(QRectF(via - 220, 60, 220, 12));
    // These two base bands give way to the column headings and closing bands added below.
    RLBand2->setVisible(false);
    RLBand3->setVisible(false);

    const QFont rotulo = Arial(9, true);
    const QFont valor = Arial(9);
    auto *dados = Rep1.adicionarBanda(rel::TipoBanda::Titulo, 118);
    dados->setBordas(rel::Banda::Base);
    const CorretorComissao &c = corretor.corretor;
    duasVias([&](qreal x) {
        // Label, text, left, top and width, with left counted from the edge of the copy. The
        // widths are shares of via, so the block follows the page: on the second row email takes
        // half, CPF a quarter and phone the last quarter.
        const std::tuple<QString, QString, qreal, qreal, qreal> campos[] = {
            {QStringLiteral("Código:"), QString::number(c.codigo), 0, 2, 80},
            {QStringLiteral("Corretor"), c.nome, 80, 2, via - 80},
            {QStringLiteral("Email"), c.email, 0, 16, via / 2},
            {QStringLiteral("CPF"), c.cpf, via / 2, 16, via / 4},
            {QStringLiteral("Telef."), c.telefone, via * 3 / 4, 16, via / 4},
            {QStringLiteral("Ender."), c.endereco, 0, 30, via / 2},
            {QStringLiteral("Bairro"), c.bairro, via / 2, 30, via / 4},
            {QStringLiteral("Cidade"), c.cidade, 0, 44, via / 2},
            {QStringLiteral("CEP"), c.cep, via / 2, 44, via / 4},
        };
        for (const auto &[legenda, texto, esquerda, topo, largura] : campos)
            Texto(dados, QRectF(x + esquerda, topo, largura, 13), legenda + u' ' + texto, valor);
        Texto(dados, QRectF(x, 62, via / 2, 13), QStringLiteral("DADOS BANCÁRIOS"), rotulo);
        Texto(dados, QRectF(x, 76, via / 2, 13),
              QStringLiteral("Banco ") + c.banco + QStringLiteral("  Agência ") + c.agenciaBanco + QStringLiteral("  Conta ") + c.conta, valor);
        Texto(dados, QRectF(x + via / 2, 62, via / 2, 13), QStringLiteral("COMISSÕES"), rotulo);
        // The right half is split at 0.8 of via: with via 500, the sales part takes 250 to 400 and
        // the team bonus 400 to 500. The amounts below use the same edges.
        Texto(dados, QRectF(x + via / 2, 76, via * 0.3, 13), QStringLiteral("COMISSÃO VENDAS/AGENCIAMEN"), Arial(8, true));
        Texto(dados, QRectF(x + via * 0.8, 76, via * 0.2, 13), QStringLiteral("BONUS DE EQUIPE"), Arial(8, true));
        Texto(dados, QRectF(x + via / 2, 90, via * 0.3, 13), QStringLiteral("R$ ") + divisao.venda.toBr(), valor);
        Texto(dados, QRectF(x + via * 0.8, 90, via * 0.2, 13), QStringLiteral("R$ ") + divisao.equipe.toBr(), valor);
    });

    // A column of the item table: its heading, the dataset field it prints, its width as a
    // fraction of via, and whether it is aligned right.
    struct Coluna
    {
        const char *titulo;
        const char *campo;
        qreal largura;
        bool direita;
    };
    // The fractions add up to 1.00, so the table fills the copy exactly; widening one column means
    // taking the same from another, or the left copy runs into the right one. The field names must
    // exist in m_linhas.
    const Coluna colunas[] = {{"VENDA", "VENDA", 0.05, false},          {"IMÓVEL", "IM_CODIGO", 0.05, false},
                              {"ENDEREÇO", "IM_ENDERECO", 0.15, false}, {"HISTÓRICO", "HISTORICO", 0.2, false},
                              {"FORMA PGTO", "FORMA", 0.1, false},      {"PAGAMENTO", "DATA", 0.1, false},
                              {"TOTAL", "COMISSAO_TOTAL", 0.09, true},  {"PAGA", "COMISSAO_PAGA", 0.08, true},
                              {"PENDENTE", "VALOR_PENDENTE", 0.09, true}, {"PAGAR", "VALORPAGO", 0.09, true}};
    auto *titulos = Rep1.adicionarBanda(rel::TipoBanda::CabecalhoColunas, 14);
    titulos->setBordas(rel::Banda::Base);
    auto *itens = Rep1.adicionarBanda(rel::TipoBanda::Detalhe, 12);
    std::vector<rel::Elemento *> elementosItem;
    // Both copies share the same bands, so one dataset row prints on the left and right at once.
    // elementosItem collects the field elements of both.
    duasVias([&](qreal x) {
        qreal esquerda = x;
        for (const Coluna &col : colunas) {
            const qreal largura = via * col.largura;
            // The text is 2 narrower than its column to keep neighbours apart, while the next
            // column starts after the full width. With via 500, VENDA takes 25, is drawn in 23,
            // and the next starts at 25.
            Texto(titulos, QRectF(esquerda, 1, largura - 2, 12), QString::fromUtf8(col.titulo), Arial(7, true), col.direita);
            elementosItem.push_back(Campo(itens, QRectF(esquerda, 1, largura - 2, 10), QString::fromLatin1(col.campo), Arial(7), col.direita));
            esquerda += largura;
        }
    });
    // Odd rows on white, even rows on light blue.
    auto linha = std::make_shared<int>(0);
    // Runs for each row at printing, after the constructor has returned, so it captures by value;
    // the shared pointer lets the count last from one call to the next. The element list is copied
    // here and must already be complete. The count is raised first, so the first row is 1 and
    // white, the second 2 and blue.
    itens->antesImprimir = [linha, elementosItem](rel::Banda &, bool &) {
        const QColor fundo = (++*linha % 2 == 0) ? QColor(0xdd, 0xee, 0xff) : QColor(Qt::white);
        for (rel::Elemento *e : elementosItem)
            e->setCorFundo(fundo);
    };

    // The preview notice sits at 128 and is 14 high, ending at 142, so it needs the taller band.
    auto *fechamento = Rep1.adicionarBanda(rel::TipoBanda::Resumo, previa ? 150 : 130);
    fechamento->setBordas(rel::Banda::Topo);
    // The total is the one carried by the broker's record, not a sum of the rows made here, so the
    // caller must pass lines that agree with it.
    const QString pago = corretor.valorPago.toBr();
    duasVias([&](qreal x) {
        Texto(fechamento, QRectF(x, 4, via, 14), QStringLiteral("Comissão Total Paga: ") + pago, Arial(10, true));
        auto *declaracao = fechamento->adicionar<rel::Memo>(QRectF(x, 22, via, 30));
        declaracao->setTexto(QStringLiteral("Recebida a importância supra de R$ ") + pago
                             + QStringLiteral(" referente ao pagamento da comissao sobre minha parte na comercialização dos imóveis acima listados."));
        declaracao->setQuebraAutomatica(true);
        declaracao->setFonte(Arial(9));
        const QString assinaturas[] = {c.nome, QStringLiteral("Autorização - Gerência de Vendas"), QStringLiteral("Autorização - Pagamento"),
                                       QStringLiteral("GERENTE")};
        // Places the four signatures in two rows of two: i = 0 and 1 at top 66, i = 2 and 3 at top
        // 96, with odd ones half a copy to the right. The names of the last row end at 110, above
        // the preview notice.
        for (int i = 0; i < 4; ++i) {
            const qreal esquerda = x + (i % 2) * (via / 2);
            const qreal topo = 66 + (i / 2) * 30;
            fechamento->adicionar<rel::Linha>(QLineF(esquerda, topo, esquerda + via / 2 - 12, topo));
            Texto(fechamento, QRectF(esquerda, topo + 2, via / 2 - 12, 12), assinaturas[i], Arial(8));
        }
        if (previa) {
            auto *a = Texto(fechamento, QRectF(x, 128, via, 14), aviso, Arial(9, true));
            a->setCor(Qt::red);
        }
    });

    auto *final = Rep1.adicionarBanda(rel::TipoBanda::Resumo, 18);
    duasVias([&](qreal x) {
        Texto(final, QRectF(x, 2, 160, 13), QStringLiteral("Total de registros: ") + QString::number(linhas.size()), Arial(9, true));
        // The box ends at the right edge of the copy, since its left is that edge less its own
        // width of 160.
        auto *pagina = final->adicionar<rel::TextoSistema>(QRectF(x + via - 160, 2, 160, 13), rel::TextoSistema::Info::PaginaDeTotal,
                                                           QStringLiteral("Página: "));
        pagina->setFonte(Arial(9));
        pagina->setAlinhamento(Qt::AlignRight | Qt::AlignTop);
    });
}

TFrm_relCorretorComprovanteComissao::~TFrm_relCorretorComprovanteComissao() = default;

/*
 * Builds a landscape report of rental rows, grouped by city and due group, with totals and
 * explanatory notes at the end. The constructor lays out the labels once, and the group and detail
 * bands refill theirs through callbacks run before each print. Those callbacks find their record
 * through a data set that holds just row indexes into the synthesis. The closing band is filled
 * directly in the constructor, since its figures don't depend on the current row.
 */
#include "finance/centre/URelLocacoes_Sintese.h"

#include "entries/ApoioRelatoriosLancamentos.h"
#include "platform/report/FonteDados.h"

namespace {

const QString FormatoData = QStringLiteral("dd/MM/yyyy");
const QColor Prata(192, 192, 192);

// An invalid date becomes an empty string, so the cell of a payment without a date stays blank.
QString Data(const QDate &d) { return d.isValid() ? d.toString(FormatoData) : QString(); }

} // namespace

// Returns a reference to one shared function, so assigning to the result changes how the report is
// issued for every later caller. Until then it opens the preview.
std::function<void(Tfrm_relLocacao_Sintese &, QWidget *)> &Tfrm_relLocacao_Sintese::Emissao()
{
    static std::function<void(Tfrm_relLocacao_Sintese &, QWidget *)> emissao = [](Tfrm_relLocacao_Sintese &r, QWidget *pai) {
        r.Visualizar(pai);
    };
    return emissao;
}

Tfrm_relLocacao_Sintese::Tfrm_relLocacao_Sintese(QObject *owner, TDM &dm, const Sintese &sintese)
    : TFrm_RelPaiSimples(owner, dm), m_sintese(sintese), m_linhas({{QStringLiteral("LINHA"), {}, ds::FieldType::Integer}})
{
    SetPaisagem();
    SetTitulo(QStringLiteral("Sintese de Locação"));
    // Stores the position of each row instead of its fields, so the indexes read back later stay
    // within the list as long as its rows don't change.
    for (int i = 0; i < sintese.linhas.size(); ++i)
        m_linhas.adicionar({i});
    Rep1.setDados(&m_linhas);
    // Looks up the current row at call time. The callbacks below hold copies of this lambda, which
    // captures `this`, so the report must outlive its printing.
    const auto linha = [this]() -> const LinhaSintese & { return m_sintese.linhas.at(m_linhas.valor(QStringLiteral("LINHA")).toInt()); };

    // One group per city and due group.
    rel::Grupo *grupo = Rep1.adicionarGrupo(QStringLiteral("LINHA"));
    // LINHA differs on every row, so the key is made from the record it points to: group 1 of city
    // Santos gives "Santos|1".
    grupo->chave = [this](const rel::FonteDados &d) {
        const LinhaSintese &l = m_sintese.linhas.at(d.valor(QStringLiteral("LINHA")).toInt());
        return l.cidade + u'|' + QString::number(l.grupo);
    };
    rel::Banda *cabecalhoGrupo = grupo->adicionarCabecalho(70);
    rel::Rotulo *cidade = RotuloRelatorio(cabecalhoGrupo, 0, 4, 400, {}, true);
    rel::Rotulo *vencidos = RotuloRelatorio(cabecalhoGrupo, 0, 22, 400, {}, true);
    // One table places both the headings and the detail cells, which keeps them aligned. Its order
    // must match the list of texts built for each row.
    struct Coluna
    {
        const char *titulo;
        qreal x, largura;
        bool valor;
    };
    const Coluna colunas[] = {
        {"Cód.", 0, 30, true},          {"Loc/Imv", 36, 40, false},     {"Locatário", 80, 162, false},
        {"Vcto", 246, 58, false},       {"Aluguel", 306, 64, true},     {"Dt Receb.", 380, 56, false},
        {"Recebido", 434, 64, true},    {"Receber", 500, 64, true},     {"Proprietário", 572, 168, false},
        {"Aluguel", 742, 64, true},     {"Data Pgto", 814, 56, false},  {"Pago", 870, 64, true},
        {"À Pagar", 936, 64, true},
    };
    QList<rel::Rotulo *> titulos;
    for (const Coluna &c : colunas)
        titulos << RotuloRelatorio(cabecalhoGrupo, c.x, 50, c.largura, QString::fromUtf8(c.titulo), true, c.valor);
    // The list of headings is captured by copy, so they must all be created before this point. The
    // same labels serve every group, so both cases set each position again: group 1 shows the city
    // and puts its headings at 50 in a height of 70, while the others hide the city and move up to
    // 26 in a height of 45.
    cabecalhoGrupo->antesImprimir = [=, this](rel::Banda &banda, bool &) {
        const LinhaSintese &l = linha();
        const bool doMes = l.grupo == 1;
        cidade->setTexto(l.cidade + QStringLiteral(" - ") + l.uf);
        cidade->setVisible(doMes);
        vencidos->setTexto(doMes ? QStringLiteral("Com vencimento no mês") : QStringLiteral("Vencidos em outros meses"));
        vencidos->setArea(QRectF(0, doMes ? 22 : 4, 400, 14));
        for (rel::Rotulo *t : titulos)
            t->setArea(QRectF(t->area().x(), doMes ? 50 : 26, t->area().width(), 14));
        banda.setAltura(doMes ? 70 : 45);
    };

    rel::Banda *detalhe = Rep1.adicionarBanda(rel::TipoBanda::Detalhe, 16);
    auto *fundo = detalhe->adicionar<rel::Rotulo>(QRectF(0, 0, 1000, 16));
    // This label carries only the stripe colour and no text, so its width must stay at 1000
    // instead of following its content.
    fundo->setAjustarLargura(false);
    QList<rel::Rotulo *> celulas;
    for (const Coluna &c : colunas)
        celulas << RotuloRelatorio(detalhe, c.x, 1, c.largura, {}, false, c.valor);
    // The counter is shared through a pointer so it outlives the constructor and can change inside
    // the callback. It isn't reset between groups: rows go white, silver, white across the
    // headers.
    auto par = std::make_shared<int>(0);
    detalhe->antesImprimir = [=, this](rel::Banda &, bool &) {
        const LinhaSintese &l = linha();
        fundo->setCorFundo((*par)++ % 2 ? Prata : QColor(Qt::white));
        // Thirteen texts in the order of the columns. The loop below runs over this list, so one
        // text more than there are columns would index past the cells.
        const QStringList textos{QString::number(l.locImov),
                                 l.locacaoImovel,
                                 l.locatario,
                                 Data(l.lVencimento),
                                 ValorRelatorio(l.lTotal),
                                 Data(l.lDataPgto),
                                 ValorRelatorio(l.lRecebido),
                                 ValorRelatorio(l.lPendente),
                                 (l.participante == u"S" ? QStringLiteral("+ ") : QString()) + l.proprietario,
                                 ValorRelatorio(l.pTotal),
                                 Data(l.pDataPgto),
                                 ValorRelatorio(l.pPago),
                                 ValorRelatorio(l.pPagar)};
        for (int i = 0; i < textos.size(); ++i)
            celulas[i]->setTexto(textos[i]);
    };

    // The city totals, then the overall ones and the notes.
    for (const auto &e : RLBand3->elementos())
        e->setVisible(false);
    // The inherited elements were hidden before any label is added here, so the new ones stay
    // visible. With no city totals, the headings and notes are still laid out.
    for (const TotalCidade &t : sintese.totais) {
        totalRecebido += t.lRecebido;
        totalReceber += t.lReceber;
        totalPago += t.pPago;
        totalPagar += t.pPagar;
    }
    // Running vertical position: each block advances it by its own height, and the band height is
    // taken from it at the end.
    qreal y = 6;
    RotuloRelatorio(RLBand3, 0, y, 300, QStringLiteral("Totalizadores..."), true);
    RotuloRelatorio(RLBand3, 300, y, 200, QStringLiteral("Dados Sobre..."), true);
    RotuloRelatorio(RLBand3, 600, y, 120, QStringLiteral("Locatário"), true, true);
    RotuloRelatorio(RLBand3, 820, y, 120, QStringLiteral("Proprietário"), true, true);
    y += 16;
    const std::pair<const char *, qreal> captions[] = {{"Cidade", 0},   {"Vencidos no mês (S/N)", 220}, {"Recebido", 480},
                                                       {"A Receber", 600}, {"Pago", 720}, {"A Pagar", 840}};
    // Captions from 480 on head the money columns, spaced 120 apart to match the 480 + 120 * i
    // used for the amounts.
    for (const auto &[texto, x] : captions)
        RotuloRelatorio(RLBand3, x, y, x >= 480 ? 100 : 200, QString::fromUtf8(texto), true, x >= 480);
    y += 16;
    RotuloRelatorio(RLBand3, 0, y, 300, QStringLiteral("Somente Vencidos no período"));
    y += 16;
    for (const TotalCidade &t : sintese.totais) {
        RotuloRelatorio(RLBand3, 0, y, 210, t.cidade);
        rel::Rotulo *marca = RotuloRelatorio(RLBand3, 220, y, 30, t.grupo == 1 ? QStringLiteral("S") : QStringLiteral("N"), t.grupo == 1);
        marca->setCorFundo(t.grupo == 1 ? Prata : QColor(Qt::white));
        // Same order as the captions and the overall totals: received, to receive, paid, to pay.
        const Currency valores[] = {t.lRecebido, t.lReceber, t.pPago, t.pPagar};
        for (int i = 0; i < 4; ++i)
            RotuloRelatorio(RLBand3, 480 + 120 * i, y, 100, ValorRelatorio(valores[i]), false, true);
        y += 15;
    }
    y += 6;
    RotuloRelatorio(RLBand3, 0, y, 300, QStringLiteral("TOTAIS GERAIS"), true);
    const Currency gerais[] = {totalRecebido, totalReceber, totalPago, totalPagar};
    for (int i = 0; i < 4; ++i)
        RotuloRelatorio(RLBand3, 480 + 120 * i, y, 100, ValorRelatorio(gerais[i]), true, true);
    y += 22;
    RotuloRelatorio(RLBand3, 0, y, 400, QStringLiteral("INFORMATIVO DO RELATÓRIO"), true);
    y += 15;
    for (const char *nota : {"1 - Juros e Multa a receber ou pagar não são considerados;",
                             "2 - Imóvel com mais de um proprietário, recebe o caractere ( + ) no nome do proprietário principal;",
                             "3 - Aluguéis de outros meses recebidos no período informado, não mostra o valor de repasse;",
                             "4 - Registro com colunas 'Dt Receb.', 'Recebido' ou 'Receber' em branco ou zeradas, o aluguél foi recebido em outro "
                             "mês;"}) {
        RotuloRelatorio(RLBand3, 0, y, 1000, QString::fromUtf8(nota));
        y += 14;
    }
    // The height follows the number of totals: with two of them y ends at 183, so the band is 187
    // high.
    RLBand3->setAltura(y + 4);
}

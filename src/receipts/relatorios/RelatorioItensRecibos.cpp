/*
 * Builds the common frame of the receipt lists: a group per receipt, its item lines and a closing
 * summary. The constructor makes the bands, but the row store comes into being in
 * DefinirCamposRecibo, so a derived report has to call that before AdicionarRecibo. Concluir comes
 * last, because it copies the running count and sum into the summary labels.
 */
#include "receipts/relatorios/RelatorioItensRecibos.h"

#include "receipts/relatorios/RecibosDoFormulario.h"

namespace {

// The leading columns of every row. AdicionarRecibo fills them by position, so the two must change
// together.
const QList<rel::Campo> CamposItem = {
    {QStringLiteral("RECIBO"), {}, ds::FieldType::Integer},
    {QStringLiteral("ITEM"), {}, ds::FieldType::Integer},
    {QStringLiteral("DESCRICAO"), {}, ds::FieldType::String},
    {QStringLiteral("VENCIMENTO"), {}, ds::FieldType::Date},
    {QStringLiteral("VALOR"), {}, ds::FieldType::Currency},
};

rel::TextoCampo *Coluna(rel::Banda *banda, const QRectF &area, const QString &campo, Qt::Alignment alinhamento = Qt::AlignLeft)
{
    auto *t = banda->adicionar<rel::TextoCampo>(area, campo);
    t->setAjustarLargura(false);
    t->setAlinhamento(alinhamento | Qt::AlignTop);
    return t;
}

} // namespace

RelatorioItensRecibos::RelatorioItensRecibos(QObject *owner, TDM &dm, TFrm_RecibosLocacoes &recibos)
    : TFrm_RelPaiSimples(owner, dm)
    , Recibos(recibos)
{
    // Breaks on the running number given by AdicionarRecibo, so two receipts never merge, even
    // with equal contents.
    rel::Grupo *grupo = Rep1.adicionarGrupo(QStringLiteral("RECIBO"));
    BandaRecibo = grupo->adicionarCabecalho(40);
    BandaRecibo->setBordas(rel::Banda::Topo);
    BandaItem = Rep1.adicionarBanda(rel::TipoBanda::Detalhe, 16);
    BandaItem->setFonte(FonteRelatorio(11));
    BandaTotal = grupo->adicionarRodape(22);

    QList<rel::TextoCampo *> colunas = {Coluna(BandaItem, QRectF(0, 1, 55, 14), QStringLiteral("ITEM")),
                                        Coluna(BandaItem, QRectF(60, 1, 400, 14), QStringLiteral("DESCRICAO")),
                                        Coluna(BandaItem, QRectF(470, 1, 100, 14), QStringLiteral("VENCIMENTO")),
                                        Coluna(BandaItem, QRectF(578, 1, 140, 14), QStringLiteral("VALOR"), Qt::AlignRight)};
    // Runs at print time, when Linhas stands on the row being printed. Both colours are set each
    // time because the same fields serve every row; otherwise red would carry over.
    BandaItem->antesImprimir = [this, colunas](rel::Banda &, bool &) {
        const QColor cor = Currency::fromVariant(Linhas->valor(QStringLiteral("VALOR"))) > Currency() ? Qt::black : Qt::red;
        for (rel::TextoCampo *c : colunas)
            c->setCor(cor);
    };

    // The frame's count is of item lines; the reports count receipts.
    RLBand3->elementos().at(1)->setVisible(false);
    RLBand3->setAltura(44);
    LblTotalRegistros = RLBand3->adicionar<rel::Rotulo>(QRectF(130, 5, 100, 16));
    LblTotalRegistros->setFonte(FonteRelatorio(13, true));
    LblTotalGeral = RLBand3->adicionar<rel::Rotulo>(QRectF(0, 24, 400, 16));
    LblTotalGeral->setFonte(FonteRelatorio(13, true));
}

RelatorioItensRecibos::~RelatorioItensRecibos() = default;

void RelatorioItensRecibos::AdicionarTitulosItens(qreal y)
{
    const QFont negrito = FonteRelatorio(11, true);
    for (const auto &[x, texto] : {std::pair{0.0, "Item"}, {60.0, "Descrição"}, {470.0, "Vencimento"}})
        BandaRecibo->adicionar<rel::Rotulo>(QRectF(x, y, 100, 16), QString::fromUtf8(texto))->setFonte(negrito);
    // 598 + 120 ends at 718, as does the amount column at 578 + 140, so heading and figures share
    // a right edge.
    auto *valor = BandaRecibo->adicionar<rel::Rotulo>(QRectF(598, y, 120, 16), QStringLiteral("Valor"));
    valor->setFonte(negrito);
    valor->setAlinhamento(Qt::AlignRight | Qt::AlignTop);
    BandaRecibo->setAltura(y + 18);
}

void RelatorioItensRecibos::DefinirCamposRecibo(const QList<rel::Campo> &campos)
{
    m_camposRecibo = campos;
    // Replaces the store and with it any rows already added. The receipt's own fields follow the
    // item columns, which is why `extras` is appended at the end of each row.
    Linhas = std::make_unique<rel::FonteMemoria>(CamposItem + campos);
    Rep1.setDados(Linhas.get());
}

void RelatorioItensRecibos::AdicionarRecibo(const QVariantList &extras, const QList<LinhaItemRecibo> &itens)
{
    // Counted before the loop: a receipt without lines adds no row but still counts in the
    // summary.
    ++m_recibos;
    for (const LinhaItemRecibo &i : itens) {
        // The VALOR column receives the amount paid, not the item's `valor`. An invalid date is
        // stored as null.
        Linhas->adicionar(QVariantList{m_recibos, i.item, i.descricao, i.vencimento.isValid() ? QVariant(i.vencimento) : QVariant(),
                                       QVariant::fromValue(i.valorPago)}
                          + extras);
        m_totalGeral += i.valorPago;
    }
}

void RelatorioItensRecibos::Concluir()
{
    LblTotalRegistros->setTexto(QString::number(m_recibos));
    LblTotalGeral->setTexto(QStringLiteral("Total Geral: ") + m_totalGeral.toBr());
    LblTotalGeral->setCor(m_totalGeral > Currency() ? Qt::black : Qt::red);
}

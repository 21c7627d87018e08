/*
 * Prints the amounts of a list of sales, either one line per sale or with the entries behind each
 * sale, and closes with monthly totals. The dialog reads its settings from dynamic properties, has
 * the figures calculated and hands them to the report. The report's constructor flattens sales and
 * entries into an in-memory table, one row per printed line, each tagged with its kind. At print
 * time a hook on the detail band shows the labels of the current row's kind and fills them from
 * that row, while the summary is laid out once from totals already calculated.
 */
#include "sales/URelVendaCreditoRecebido.h"

#include "sales/ElementosRelatorio.h"
#include "common/data/UDM.h"
#include "common/library/FuncoesData.h"
#include "platform/core/Relogio.h"
#include "platform/ui/TratamentoErro.h"

#include <QTimer>

namespace {

using elementos_vendas::Arial;
using elementos_vendas::Texto;

// "#########0.00": no thousands, the decimal comma.
QString Simples(Currency c)
{
    return c.toSql(2).replace(u'.', u',');
}

// The two amount titles of the sale line, by type and kind (the kind last).
std::pair<QString, QString> TitulosValores(const ConfiguracaoCreditos &c)
{
    // The forecast test comes first and wins over the type: a forecast of type "O" still gets the
    // payable and receivable titles. Outside a forecast, any type other than "O" ends with the
    // commission titles.
    if (c.previsao())
        return {QStringLiteral("Total\na Pagar"), QStringLiteral("Total\nA Receber")};
    if (c.tipo == QStringLiteral("O"))
        return {QStringLiteral("Total\nPago"), QStringLiteral("Total\nRecebido")};
    return {QStringLiteral("Total Comissão\nA Receber"), QStringLiteral("Total Comissão\nRecebida")};
}

// The columns of a row kind: left edge and width.
constexpr qreal ColVenda[][2] = {{0, 90}, {92, 250}, {344, 380}, {726, 150}, {878, 150}};
// Entries start 20 units in, so that they stand indented under their sale. Each left edge is the
// previous one plus its width plus a gap of 2 (20 + 80 + 2 = 102), so a changed width shifts all
// the edges after it.
constexpr qreal ColCredito[][2] = {{20, 80}, {102, 90}, {194, 150}, {346, 370}, {718, 150}, {870, 150}};

} // namespace

TFrm_RelCreditosRecebidos::TFrm_RelCreditosRecebidos(QObject *owner, TDM &dm, const RelatorioCreditos &dados, const ConfiguracaoCreditos &c,
                                                     const Textos &textos, int listadas)
    : TFrm_RelPai(owner, dm)
{
    // The page is turned before its usable width is read, because the header and the summary grid
    // are placed from that width.
    SetPaisagem();
    SetTitulo(textos.titulo);
    const qreal largura = Rep1.larguraUtil();
    // The extra 18 units hold the period line: the description takes 54 to 70 and the period 72 to
    // 88.
    RLBand1->setAltura(RLBand1->altura() + 18);
    LblDescr->setTexto(textos.descricao);
    LblDescr->setArea(QRectF(144, 54, largura - 144, 16));
    Texto(RLBand1, QRectF(144, 72, largura - 144, 16), textos.periodo, Arial(11));
    auto *info = Texto(RLBand1, QRectF(largura - 420, 20, 420, 16), textos.informacao, Arial(12, true), true);
    info->setCor(Qt::red);

    const auto [titulo1, titulo2] = TitulosValores(c);
    const QStringList titulosVenda{QStringLiteral("Código Venda"), QStringLiteral("Comprador"), QStringLiteral("Endereço"), titulo1, titulo2};
    const QStringList titulosCredito{c.previsao() ? QStringLiteral("Previsão") : QStringLiteral("Data"),
                                     QStringLiteral("Pagador"),
                                     QStringLiteral("Lançado Recebimento"),
                                     QStringLiteral("Histórico"),
                                     QStringLiteral("Forma Pgto"),
                                     c.previsao() ? QStringLiteral("Valor a Receber") : QStringLiteral("Valor Recebido")};

    // One row per printed line: kind and up to six texts.
    m_linhas.addFieldDef(QStringLiteral("TIPO"), ds::FieldType::String, 2);
    // Six texts because an entry row, the widest kind, fills six; a sale fills five, the count row
    // one and the two heading rows none.
    for (int i = 0; i < 6; ++i)
        m_linhas.addFieldDef(QStringLiteral("T%1").arg(i), ds::FieldType::String, 200);
    m_linhas.createDataSet();
    // Adds one row. A list shorter than six leaves the remaining fields unset; a longer one would
    // name a field that was not defined.
    const auto linha = [this](const QString &tipo, const QStringList &t) {
        m_linhas.append();
        m_linhas.field(QStringLiteral("TIPO")).setValue(tipo);
        for (int i = 0; i < t.size(); ++i)
            m_linhas.field(QStringLiteral("T%1").arg(i)).setValue(t[i]);
        m_linhas.post();
    };
    // The order of the rows is the printed order. A detailed sale with two entries gives CV, V,
    // CR, R, R, T; a summarised one gives V alone.
    for (const VendaCredito &v : dados.vendas) {
        if (c.detalhado)
            linha(QStringLiteral("CV"), {});
        const Currency primeiro = v.primeiroValor(c);
        // Only the second amount is held at "0,00" when it is zero or negative; the first is
        // printed as calculated.
        linha(QStringLiteral("V"), {QString::number(v.venda), v.comprador, v.endereco, primeiro.toBr(),
                                    v.creditos > Currency() ? v.creditos.toBr() : QStringLiteral("0,00")});
        if (!c.detalhado)
            continue;
        linha(QStringLiteral("CR"), {});
        for (const LinhaCredito &l : v.linhas)
            linha(QStringLiteral("R"), {l.data.toString(QStringLiteral("dd/MM/yyyy")), l.pagador, l.lancado, l.historico, l.forma, l.valor.toBr()});
        linha(QStringLiteral("T"), {(c.previsao() ? QStringLiteral("Total de Previsões: ") : QStringLiteral("Total de Recebimentos: "))
                                    + QString::number(v.quantidade)});
    }
    SetDados(m_linhas);

    // The page's column heading in the summarised form.
    RLBand4->setAltura(30);
    // In the detailed form the CV rows repeat these titles above each sale, so the page heading
    // would only double them.
    RLBand4->setVisible(!c.detalhado);
    for (int i = 0; i < 5; ++i)
        Texto(RLBand4, QRectF(ColVenda[i][0], 2, ColVenda[i][1], 28), titulosVenda[i], Arial(11, true), i >= 3);

    // The detail: each kind of row shows its own elements.
    std::map<QString, std::vector<rel::Rotulo *>> porTipo;
    // Each kind written into TIPO needs an entry here and in porTipo, because the print hook looks
    // both up with at(), which throws on an unknown key.
    std::map<QString, qreal> alturas{{QStringLiteral("CV"), 32}, {QStringLiteral("V"), 16}, {QStringLiteral("CR"), 34},
                                     {QStringLiteral("R"), 14}, {QStringLiteral("T"), 20}};
    // Headings and values take their places from the same table, so they stay aligned; the two
    // amounts, from index 3 on, go to the right.
    for (int i = 0; i < 5; ++i) {
        porTipo[QStringLiteral("CV")].push_back(Texto(RLDetailGrid1, QRectF(ColVenda[i][0], 4, ColVenda[i][1], 28), titulosVenda[i], Arial(11, true), i >= 3));
        porTipo[QStringLiteral("V")].push_back(Texto(RLDetailGrid1, QRectF(ColVenda[i][0], 2, ColVenda[i][1], 13), {}, Arial(10), i >= 3));
    }
    porTipo[QStringLiteral("CR")].push_back(Texto(RLDetailGrid1, QRectF(20, 2, 400, 14), QStringLiteral("RECEBIMENTOS DETALHADOS"), Arial(10, true)));
    for (int i = 0; i < 6; ++i) {
        porTipo[QStringLiteral("CR")].push_back(Texto(RLDetailGrid1, QRectF(ColCredito[i][0], 18, ColCredito[i][1], 14), titulosCredito[i], Arial(9, true), i == 5));
        porTipo[QStringLiteral("R")].push_back(Texto(RLDetailGrid1, QRectF(ColCredito[i][0], 1, ColCredito[i][1], 12), {}, Arial(9), i == 5));
    }
    porTipo[QStringLiteral("T")].push_back(Texto(RLDetailGrid1, QRectF(20, 3, 400, 14), {}, Arial(10, true)));
    // The labels of all the kinds lie on top of each other in this one band. The maps are captured
    // by value, since the constructor's locals are gone by the time the report prints.
    RLDetailGrid1->antesImprimir = [this, porTipo, alturas](rel::Banda &banda, bool &) {
        const QString tipo = m_linhas.field(QStringLiteral("TIPO")).asString();
        for (const auto &[t, elementos] : porTipo)
            for (rel::Rotulo *e : elementos)
                e->setVisible(t == tipo);
        banda.setAltura(alturas.at(tipo));
        // Heading rows carry fixed titles and empty T fields, so going on would blank them; CR
        // also has seven labels for six fields.
        if (tipo == QStringLiteral("CV") || tipo == QStringLiteral("CR"))
            return;
        const std::vector<rel::Rotulo *> &elementos = porTipo.at(tipo);
        // Label i takes field Ti, so the order in which labels were pushed has to match the order
        // of the texts given to linha.
        for (size_t i = 0; i < elementos.size(); ++i)
            elementos[i]->setTexto(m_linhas.field(QStringLiteral("T%1").arg(i)).asString());
    };

    // The summary: twelve months over the printed sales.
    for (const auto &e : RLBand3->elementos())
        e->setVisible(false);
    // With three sales listed and none left to print, a forecast drops the summary, while the
    // other forms still print it with a count of 0.
    const bool comResumo = listadas > 0 && !(c.previsao() && dados.vendas.empty());
    RLBand3->setVisible(comResumo);
    RLBand3->setAltura(200);
    Texto(RLBand3, QRectF(0, 4, 500, 16), QStringLiteral("Totalizadores das vendas do relatório"), Arial(12, true));
    const QString bloco = c.previsao() ? QStringLiteral("Previsão - Totalizadores")
                          : c.tipo == QStringLiteral("O") ? QStringLiteral("Outras Movimentações - Resumo")
                                                          : QStringLiteral("Comissão - Resumo");
    Texto(RLBand3, QRectF(0, 22, 500, 16), bloco, Arial(12, true));
    Texto(RLBand3, QRectF(0, 40, 300, 16), QStringLiteral("Total de Vendas: ") + QString::number(dados.vendas.size()), Arial(11, true));
    const QString recebido = c.previsao() ? QStringLiteral("Receber: R$") : QStringLiteral("Recebido: R$");
    const QString pago = c.previsao() ? QStringLiteral("Pagar: R$") : QStringLiteral("Pago: R$");
    const qreal coluna = largura / 6;
    // Six months fill a row of the grid. Index 7 lands in column 1 of the second row, at 62 + 48 =
    // 110; that row ends at 154, above the totals at 164.
    for (size_t i = 0; i < dados.meses.size(); ++i) {
        const MesCreditos &m = dados.meses[i];
        auto *memo = RLBand3->adicionar<rel::Memo>(QRectF(coluna * qreal(i % 6), 62 + qreal(i / 6) * 48, coluna - 6, 44));
        memo->setFonte(Arial(10));
        memo->setLinhas({NomeMes(m.inicio.toString(QStringLiteral("dd/MM/yyyy"))) + u'/' + QString::number(m.inicio.year()),
                         recebido + Simples(m.creditos), pago + Simples(m.debitos)});
    }
    Texto(RLBand3, QRectF(0, 164, 300, 16), QStringLiteral("R$ ") + Simples(dados.totalCreditos), Arial(11, true));
    Texto(RLBand3, QRectF(coluna * 2, 164, 300, 16), QStringLiteral("R$ ") + Simples(dados.totalDebitos), Arial(11, true));
}

Tfrm_RelVendaCreditoRecebido::Tfrm_RelVendaCreditoRecebido(QWidget *dono, TDM &dm)
    : QDialog(dono)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("frm_RelVendaCreditoRecebido"));
    setWindowTitle(QStringLiteral("Créditos Das Vendas"));
}

void Tfrm_RelVendaCreditoRecebido::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    if (m_impresso)
        return;
    // Set before the timer is queued, so another show event, even one that comes before printing
    // starts, cannot print a second time.
    m_impresso = true;
    // The zero timer lets the show event finish before the report opens, and with this as its
    // context the call is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, this, [this] {
        // No exception may leave a slot run by the Qt event loop. As accept stands outside the
        // try, the dialog also closes after an error that TratarErro has handled.
        try {
            Imprimir();
        } catch (...) {
            TratarErro(std::current_exception());
        }
        accept();
    });
}

// The properties have to be set before the dialog is shown. One that was not set reads as an empty
// list, false or an empty text, so without "vendas" the report has no summary.
void Tfrm_RelVendaCreditoRecebido::Imprimir()
{
    std::vector<int> vendas;
    for (const QVariant &v : property("vendas").toList())
        vendas.push_back(v.toInt());
    ConfiguracaoCreditos c;
    c.detalhado = property("detalhado").toBool();
    c.tipo = property("tipoLancamento").toString();
    c.lancamento = property("tipoEntrada").toString();
    const RelatorioCreditos dados = CalcularCreditos(m_dm.SQLConnect(), vendas, c, Relogio::Hoje());
    // The texts are matched by position with the members of Textos, so both orders have to change
    // together. The report is a local object and ends with this method, so EmitirRelatorio must be
    // done with it on return.
    TFrm_RelCreditosRecebidos relatorio(this, m_dm, dados, c,
                                        {property("titulo").toString(), property("informacao").toString(), property("periodo").toString(),
                                         property("descricao").toString()},
                                        int(vendas.size()));
    EmitirRelatorio(relatorio);
}

// Virtual, so that a derived dialog can deliver the finished report in another way and leave its
// building alone.
void Tfrm_RelVendaCreditoRecebido::EmitirRelatorio(TFrm_RelPaiSimples &relatorio)
{
    relatorio.Visualizar(this);
}

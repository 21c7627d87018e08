/*
 * Lays out two landscape reports over sale rows supplied by the caller. The first is driven by
 * tables: the chosen model gives the columns, the title and the fields to sum, and the constructor
 * turns them into headings, cells and sum labels. The second has a fixed layout in nested groups
 * with block and grand sums. In both, a hook fills the cells before a detail band prints and
 * another adds the row to the sums afterwards, so footers and summary read sums that cover the
 * rows already printed. The dataset is held by reference and has to outlive the report.
 */
#include "sales/URelVendas.h"

#include "sales/ElementosRelatorio.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include <algorithm>

namespace {

using elementos_vendas::Arial;
using elementos_vendas::Texto;

// One column of a list report: its title (none for a second-line item),
// field, place and whether it is money (right-aligned, summed when positive).
struct Coluna
{
    // Null means no heading and no sum label, even if the field is among those summed.
    const char *titulo;
    const char *campo;
    // Joined in front of whatever text the field gives, so it is printed even when the value is
    // empty.
    const char *prefixo;
    qreal esquerda;
    qreal largura;
    // Decides format and alignment only. Which fields are summed comes from the model's somados
    // list.
    bool dinheiro;
    // Text line within the detail band, counted from 0; each line lies 14 units below the one
    // before.
    int linha;
};

// Left edges are written out by hand, each being the previous edge plus width plus 2 (46 + 125 + 2
// = 173). Changing a width means moving every column after it.
const Coluna ColunasValores[] = {
    {"Cód", "VE_CODIGO", "", 0, 44, false, 0},
    {"Corretor", "CO_NOME", "", 46, 125, false, 0},
    {"Proprietário", "CL_NOME_1", "", 173, 170, false, 0},
    {"Comprador", "CL_NOME", "", 345, 170, false, 0},
    {"Data Venda", "VE_DATA", "", 517, 75, false, 0},
    {"Comissão", "VE_COMISSAO", "", 594, 110, true, 0},
    {"Corretor", "VE_COMISSAOCORRETOR", "", 706, 110, true, 0},
    {"Imobiliária", "VE_COMISSAOIMOB", "", 818, 110, true, 0},
    {"Valor Total", "VE_VALORTOTAL", "", 930, 110, true, 0},
};

// The two items of the second line start at the edges of the buyer and address columns, 208 and
// 360, and name themselves by prefix because they have no heading. The last one runs on to 1040.
// Of the four money columns, only VE_VALORTOTAL is summed in this model.
const Coluna ColunasFormas[] = {
    {"Cód", "VE_CODIGO", "", 0, 44, false, 0},
    {"Proprietário", "CL_NOME_1", "Prop: ", 46, 160, false, 0},
    {"Comprador", "CL_NOME", "", 208, 150, false, 0},
    {"Endereço", "IM_ENDERECO", "End: ", 360, 190, false, 0},
    {"Comissão Total", "VE_COMISSAO", "", 552, 95, true, 0},
    {"Corretor", "VE_COMISSAOCORRETOR", "", 649, 90, true, 0},
    {"Imobiliária", "VE_COMISSAOIMOB", "", 741, 90, true, 0},
    {"Valor Venda", "VE_VALORTOTAL", "", 833, 110, true, 0},
    {"Data Venda", "VE_DATA", "", 955, 80, false, 0},
    {nullptr, "CO_NOME", "Corretor: ", 208, 150, false, 1},
    {nullptr, "VE_FORMAPGTO", "Forma de Pagamento: ", 360, 680, false, 1},
};

const Coluna ColunasVendedor[] = {
    {"Cód Imóvel", "VE_IMOVEL", "", 0, 80, false, 0},
    {"Vendedor", "CL_NOME_1", "", 82, 300, false, 0},
    {"Agenciador", "CO_NOME_1", "", 384, 300, false, 0},
    {"Data Validade Pauta", "VE_DATAVALIDADEPAUTA", "", 686, 140, false, 0},
    {"Valor Total", "VE_VALORTOTAL", "", 828, 120, true, 0},
};

// Shares its name with the enum inside TFrm_RelVendas, which hides it there; the constructor
// therefore writes ::Modelo.
struct Modelo
{
    const Coluna *colunas;
    // Has to travel with the pointer, which does not know the length of its table.
    size_t quantas;
    const char *titulo;
    // Each field named here should also be a titled column of the same table, or its sum is kept
    // but has no label to print it.
    QStringList somados;
};

Modelo ModeloDe(TFrm_RelVendas::Modelo m)
{
    switch (m) {
    case TFrm_RelVendas::Modelo::Valores:
        return {ColunasValores, std::size(ColunasValores), "Relatório de Vendas com Valores",
                {QStringLiteral("VE_COMISSAO"), QStringLiteral("VE_COMISSAOCORRETOR"), QStringLiteral("VE_COMISSAOIMOB"), QStringLiteral("VE_VALORTOTAL")}};
    case TFrm_RelVendas::Modelo::FormasPagamento:
        return {ColunasFormas, std::size(ColunasFormas), "Relatório de Vendas com Formas de Pagamentos", {QStringLiteral("VE_VALORTOTAL")}};
    case TFrm_RelVendas::Modelo::VendedorAgenciador:
        break;
    }
    // The seller and agent model leaves the switch by its break and is served here.
    return {ColunasVendedor, std::size(ColunasVendedor), "Relatório de Vendas", {QStringLiteral("VE_VALORTOTAL")}};
}

// A field the dataset does not have gives an empty text. A null amount is left blank too, which
// keeps it apart from a real zero.
QString TextoColuna(const ds::DataSet &d, const char *campo, bool dinheiro)
{
    const ds::Field *f = d.findField(QString::fromLatin1(campo));
    if (!f)
        return {};
    if (dinheiro)
        return f->isNull() ? QString() : f->asCurrency().toBr();
    return f->asString();
}

} // namespace

TFrm_RelVendas::TFrm_RelVendas(QObject *owner, TDM &dm, ds::DataSet &vendas, Modelo modelo)
    : TFrm_RelPai(owner, dm)
    , m_vendas(vendas)
{
    SetPaisagem();
    const ::Modelo m = ModeloDe(modelo);
    SetTitulo(QString::fromUtf8(m.titulo));
    SetDados(vendas);
    const bool duasLinhas = std::any_of(m.colunas, m.colunas + m.quantas, [](const Coluna &c) { return c.linha > 0; });
    RLDetailGrid1->setAltura(duasLinhas ? 30 : 15);
    std::vector<std::pair<const Coluna *, rel::Rotulo *>> celulas;
    for (size_t i = 0; i < m.quantas; ++i) {
        const Coluna &c = m.colunas[i];
        // The heading is added without a field, because the cell is a separate label whose text
        // the hook composes from prefix and formatted value.
        if (c.titulo)
            AdicionarColuna(QString::fromUtf8(c.titulo), {}, c.esquerda, c.largura);
        // The stored pointer refers to the constant tables of the file, not to the local m, so it
        // is still valid when the hook runs.
        celulas.emplace_back(&c, Texto(RLDetailGrid1, QRectF(c.esquerda, 2 + c.linha * 14, c.largura - 2, 12), {}, Arial(9), c.dinheiro));
    }
    for (const QString &campo : m.somados)
        Totais.emplace_back(campo, Currency());
    RLDetailGrid1->antesImprimir = [this, celulas](rel::Banda &, bool &) {
        for (const auto &[c, rotulo] : celulas)
            rotulo->setTexto(QString::fromUtf8(c->prefixo) + TextoColuna(m_vendas, c->campo, c->dinheiro));
    };
    // Amounts of zero or less are passed over: rows of 100, -30 and 50 give 150, not 120.
    RLDetailGrid1->depoisImprimir = [this](rel::Banda &) {
        for (auto &[campo, soma] : Totais) {
            const Currency v = m_vendas.field(campo).asCurrency();
            if (v > Currency())
                soma += v;
        }
    };
    // The sums under their columns.
    RLBand3->setAltura(40);
    std::vector<std::pair<QString, rel::Rotulo *>> somas;
    for (size_t i = 0; i < m.quantas; ++i) {
        const Coluna &c = m.colunas[i];
        if (c.titulo && m.somados.contains(QString::fromLatin1(c.campo)))
            somas.emplace_back(QString::fromLatin1(c.campo), Texto(RLBand3, QRectF(c.esquerda, 22, c.largura - 2, 14), {}, Arial(11, true), true));
    }
    // The caption goes just left of the first sum: at 833 - 110 = 723 for payment forms, ending 5
    // units before the amount. front() relies on a sum being there, which holds because both other
    // models sum VE_VALORTOTAL under a titled column.
    if (modelo != Modelo::Valores)
        Texto(RLBand3, QRectF(somas.front().second->area().left() - 110, 22, 105, 14), QStringLiteral("Valor Total"), Arial(11, true), true);
    // The labels were created empty, as the sums are known only once the rows have printed; each
    // label finds its sum by field name.
    RLBand3->antesImprimir = [this, somas](rel::Banda &, bool &) {
        for (const auto &[campo, rotulo] : somas)
            for (const auto &[c, soma] : Totais)
                if (c == campo)
                    rotulo->setTexto(soma.toBr());
    };
}

// Nothing here sorts the rows, so the blocks depend on the order in which the dataset delivers
// them.
TFrm_RelVendasVendedorAgenciadorCompleto::TFrm_RelVendasVendedorAgenciadorCompleto(QObject *owner, TDM &dm, ds::DataSet &vendas,
                                                                                   bool pularPagina)
    : TFrm_RelPai(owner, dm)
    , m_vendas(vendas)
{
    SetPaisagem();
    SetTitulo(QStringLiteral("Relatório de Vendas "));
    SetDados(vendas);
    // The column titles are printed in the header of each block instead, below its month and
    // agency.
    RLBand4->setVisible(false);

    // The outer group gets no header or footer of its own; heading, block sums and the optional
    // page break all belong to the inner one.
    Rep1.adicionarGrupo(QStringLiteral("IM_AGENCIA"));
    rel::Grupo *mes = Rep1.adicionarGrupo(QStringLiteral("SEQUENCIAL"));
    mes->quebraPagina = pularPagina;
    rel::Banda *cabecalho = mes->adicionarCabecalho(44);
    cabecalho->setBordas(rel::Banda::Base);
    Texto(cabecalho, QRectF(0, 2, 130, 14), QStringLiteral("Mês De Referência"), Arial(11, true));
    auto *mesTexto = cabecalho->adicionar<rel::TextoCampo>(QRectF(132, 2, 250, 14), QStringLiteral("VE_MESREFEXTENSO"));
    mesTexto->setFonte(Arial(11));
    Texto(cabecalho, QRectF(400, 2, 60, 14), QStringLiteral("Agência"), Arial(11, true));
    auto *agencia = cabecalho->adicionar<rel::TextoCampo>(QRectF(462, 2, 300, 14), QStringLiteral("AC_NOME"));
    agencia->setFonte(Arial(11));
    // Five titles serve seven cells: the agent and broker cells, both at 486, carry their names as
    // prefixes and share the column on two lines.
    const std::tuple<const char *, qreal, qreal, bool> titulos[] = {{"Cód Venda", 0, 70, false},  {"Data Venda", 72, 80, false},
                                                                    {"Endereço", 154, 330, false}, {"Comissão", 720, 140, true},
                                                                    {"Valor", 862, 150, true}};
    for (const auto &[t, esquerda, largura, direita] : titulos)
        Texto(cabecalho, QRectF(esquerda, 24, largura, 14), QString::fromUtf8(t), Arial(11, true), direita);

    RLDetailGrid1->setAltura(30);
    const std::tuple<const char *, const char *, qreal, qreal, qreal, bool> campos[] = {
        {"", "VE_CODIGO", 0, 2, 70, false},      {"", "VE_DATA", 72, 2, 80, false},        {"", "IM_ENDERECO", 154, 2, 330, false},
        {"Agênciador ", "CO_NOME_1", 486, 2, 230, false}, {"Corretor ", "CO_NOME", 486, 16, 230, false},
        {"", "VE_COMISSAO", 720, 2, 140, true}, {"", "VE_VALORTOTAL", 862, 2, 150, true}};
    std::vector<std::tuple<QString, QString, bool, rel::Rotulo *>> celulas;
    for (const auto &[prefixo, campo, esquerda, topo, largura, dinheiro] : campos)
        celulas.emplace_back(QString::fromUtf8(prefixo), QString::fromLatin1(campo), dinheiro,
                             Texto(RLDetailGrid1, QRectF(esquerda, topo, largura, 12), {}, Arial(9), dinheiro));
    RLDetailGrid1->antesImprimir = [this, celulas](rel::Banda &, bool &) {
        // The temporary byte array lives until the end of the statement, long enough for
        // TextoColuna to look the field up.
        for (const auto &[prefixo, campo, dinheiro, rotulo] : celulas)
            rotulo->setTexto(prefixo + TextoColuna(m_vendas, campo.toLatin1().constData(), dinheiro));
    };
    // Each amount enters the block sum and the grand sum together, and only when positive, but
    // every printed row is counted. A row with commission 0 and value 200 adds 200 and one record.
    RLDetailGrid1->depoisImprimir = [this](rel::Banda &) {
        const Currency comissao = m_vendas.field(QStringLiteral("VE_COMISSAO")).asCurrency();
        const Currency valor = m_vendas.field(QStringLiteral("VE_VALORTOTAL")).asCurrency();
        if (comissao > Currency()) {
            ComissaoBloco += comissao;
            ComissaoGeral += comissao;
        }
        if (valor > Currency()) {
            ValorBloco += valor;
            ValorGeral += valor;
        }
        ++RegistrosGeral;
    };

    rel::Banda *rodape = mes->adicionarRodape(22);
    Texto(rodape, QRectF(0, 4, 130, 14), QStringLiteral("Total de registros:"), Arial(11, true));
    rodape->adicionar<rel::Agregado>(QRectF(132, 4, 80, 14), rel::Agregado::Funcao::Contagem)->setFonte(Arial(11, true));
    Texto(rodape, QRectF(620, 4, 98, 14), QStringLiteral("Valores"), Arial(11, true), true);
    auto *comissaoBloco = Texto(rodape, QRectF(720, 4, 140, 14), {}, Arial(11, true), true);
    auto *valorBloco = Texto(rodape, QRectF(862, 4, 150, 14), {}, Arial(11, true), true);
    rodape->antesImprimir = [this, comissaoBloco, valorBloco](rel::Banda &, bool &) {
        comissaoBloco->setTexto(ComissaoBloco.toBr());
        valorBloco->setTexto(ValorBloco.toBr());
    };
    // Cleared only after the footer has printed. Earlier, the footer would show zeros; without it,
    // the next block would start from this block's sums. The grand sums are left alone.
    rodape->depoisImprimir = [this](rel::Banda &) { ComissaoBloco = ValorBloco = Currency(); };

    RLBand3->setAltura(24);
    // Hides what the base report placed in the summary. It has to run before the labels below are
    // added, or they would be hidden too.
    for (const auto &e : RLBand3->elementos())
        e->setVisible(false);
    auto *registros = Texto(RLBand3, QRectF(0, 5, 300, 16), {}, Arial(12, true));
    Texto(RLBand3, QRectF(560, 5, 158, 16), QStringLiteral("Valores Totais"), Arial(12, true), true);
    auto *comissaoGeral = Texto(RLBand3, QRectF(720, 5, 140, 16), {}, Arial(12, true), true);
    auto *valorGeral = Texto(RLBand3, QRectF(862, 5, 150, 16), {}, Arial(12, true), true);
    RLBand3->antesImprimir = [this, registros, comissaoGeral, valorGeral](rel::Banda &, bool &) {
        registros->setTexto(QStringLiteral("Total de registros Geral: ") + QString::number(RegistrosGeral));
        comissaoGeral->setTexto(ComissaoGeral.toBr());
        valorGeral->setTexto(ValorGeral.toBr());
    };
}

/*
 * Builds a property list whose layout depends on the Modelo passed to the constructor. Colunas
 * gives the columns and Paisagem the orientation; the constructor then adds what single models
 * need: a second line with memos, a group for each IM_AGENCIADOR, or a grand total. The total
 * cannot be known while the layout is built, so SomarTotal works it out from the report's data
 * when printing starts.
 */
#include "properties/reports/URelImoveisListas.h"

#include "platform/data/FormatoDelphi.h"
#include "properties/reports/FonteRelatorio.h"

namespace {

// A printed column: heading, dataset field, left edge and width. The heading is read as UTF-8 and
// so may have accents; the field name is read as Latin-1.
struct Coluna
{
    const char *titulo;
    const char *campo;
    qreal esquerda;
    qreal largura;
    const char *formato = "";
};

using M = TFrm_RelImoveisLista;

// The columns of each list, landscape for the wide ones.
std::vector<Coluna> Colunas(M::Modelo modelo, bool ocultarProprietario)
{
    switch (modelo) {
    case M::Imoveis:
    case M::Agenciador:
        // With ocultarProprietario the reference and the condominium take the exact places of the
        // owner's name and phones, so no other column moves. In all the lists, columns are 2 units
        // apart: "Tipo" ends at 28 and "Código" starts at 30. A changed width therefore shifts the
        // columns to its right.
        return {{"Tipo", "IM_TIPO", 0, 28},
                {"Código", "IM_CODIGO", 30, 44},
                ocultarProprietario ? Coluna{"Referência", "IM_REFERENCIA", 76, 150} : Coluna{"Proprietário", "CL_NOME", 76, 150},
                {"Endereço", "IM_ENDERECO", 228, 190},
                {"Cidade", "CI_NOME", 420, 90},
                {"Valor Locação", "IM_VALORESPLOCACAO", 512, 80},
                {"Dorm", "IM_QUANTQUARTOS", 594, 34},
                ocultarProprietario ? Coluna{"Condomínio", "CD_NOME", 630, 130} : Coluna{"Fone (Res/Com/Cel)", "Fones", 630, 130},
                {"Bairro", "BA_NOME", 762, 100},
                {"Valor Venda", "IM_VALORESPVENDA", 864, 90},
                {"Oferta", "OFERTA", 956, 100}};
    case M::OfertaVendas:
        return {{"Código", "IM_CODIGO", 0, 44},         {"Endereço", "IM_ENDERECO", 46, 250},
                {"Chaves com:", "CHAVESCOM", 298, 90},  {"Valor Venda", "IM_VALORESPVENDA", 390, 90},
                {"Última Alteração", "IM_DATAATUALIZACAO", 482, 100}, {"Data Cadastro", "IM_DATACADASTRO", 584, 90},
                {"Validade da Pauta", "IM_DATAVALIDADEPAUTA", 676, 110}, {"Agenciador", "CO_NOME", 788, 200}};
    case M::AgenciadorCaptacao:
        return {{"Cód", "IM_CODIGO", 0, 44},           {"Agenciador", "CO_NOME", 46, 150},
                {"Endereço", "IM_ENDERECO", 198, 250}, {"Valor Locação", "IM_VALORESPLOCACAO", 450, 90},
                {"Data Cadastro", "IM_DATACADASTRO", 542, 90}, {"Locação", "IM_OFERTA_LOCACAO", 634, 60},
                {"Venda", "IM_OFERTA_VENDA", 696, 60}, {"Valor Venda", "IM_VALORESPVENDA", 758, 100}};
    case M::Simplificado:
        return {{"Tipo", "IM_TIPO", 0, 28},     {"Código", "IM_CODIGO", 30, 44}, {"Proprietário", "CL_NOME", 76, 180},
                {"Endereço", "IM_ENDERECO", 258, 250}, {"Bairro", "BA_NOME", 510, 110}, {"Fones", "Fones", 622, 150}};
    case M::VendedorAgenciador:
        return {{"Cód Imóvel", "IM_CODIGO", 0, 70},   {"Vendedor", "CL_NOME", 72, 220}, {"Agenciador", "CO_NOME", 294, 200},
                {"Valor Total", "IM_VALORESPVENDA", 496, 100}, {"Data Validade Pauta", "IM_DATAVALIDADEPAUTA", 598, 120}};
    }
    // Reached only by a value without a case above; the list then has no columns.
    return {};
}

bool Paisagem(M::Modelo modelo)
{
    // VendedorAgenciador is left out because its columns end at 598 + 120 = 718, while the others
    // reach 772 or more.
    return modelo == M::Imoveis || modelo == M::Agenciador || modelo == M::OfertaVendas || modelo == M::AgenciadorCaptacao
           || modelo == M::Simplificado;
}

} // namespace

TFrm_RelImoveisLista::TFrm_RelImoveisLista(QObject *owner, TDM &dm, Modelo modelo, bool ocultarProprietario)
    : TFrm_RelPai(owner, dm)
    , m_modelo(modelo)
{
    // Set before the layout, because the memos below take their width from larguraUtil, which
    // depends on the orientation.
    if (Paisagem(modelo))
        SetPaisagem();
    for (const Coluna &c : Colunas(modelo, ocultarProprietario))
        AdicionarColuna(QString::fromUtf8(c.titulo), QString::fromLatin1(c.campo), c.esquerda, c.largura, QString::fromLatin1(c.formato));

    if (modelo == Simplificado) {
        // A second line with the values and the two memos below.
        RLDetailGrid1->setAltura(64);
        RLDetailGrid1->setDivisivel(true);
        const std::pair<const char *, const char *> valores[] = {{"Venda:", "IM_VALORESPVENDA"}, {"Locação:", "IM_VALORESPLOCACAO"},
                                                                  {"Dorm.:", "IM_QUANTQUARTOS"}};
        // Starts under the owner column at 76. Each pair takes 50 for the caption and 100 for the
        // value, and the step of 160 puts the next ones at 236 and 396.
        qreal x = 76;
        for (const auto &[rotulo, campo] : valores) {
            RLDetailGrid1->adicionar<rel::Rotulo>(QRectF(x, 17, 50, 12), QString::fromUtf8(rotulo))->setFonte(ArialRelatorio(9, true));
            auto *t = RLDetailGrid1->adicionar<rel::TextoCampo>(QRectF(x + 50, 17, 100, 12), QString::fromLatin1(campo));
            t->setAjustarLargura(false);
            x += 160;
        }
        for (const auto &[campo, y] : {std::pair{"IM_DESCRICAO", 31.0}, std::pair{"IM_OBSERVACAO", 47.0}}) {
            // Runs from 76 to the right edge. The second memo starts at 47 and is 12 high, so it
            // ends at 59, within the band's 64.
            auto *m = RLDetailGrid1->adicionar<rel::Memo>(QRectF(76, y, Rep1.larguraUtil() - 76, 12));
            m->setCampo(QString::fromLatin1(campo));
        }
    }
    if (modelo == Agenciador || modelo == AgenciadorCaptacao) {
        // A group ends when IM_AGENCIADOR changes, so the rows have to arrive sorted by it. In the
        // order 3, 5, 3, the value 3 would get two separate pages and headings.
        rel::Grupo *g = Rep1.adicionarGrupo(QStringLiteral("IM_AGENCIADOR"));
        g->quebraPagina = true;
        rel::Banda *cab = g->adicionarCabecalho(20);
        cab->adicionar<rel::Rotulo>(QRectF(0, 3, 80, 14), QStringLiteral("Agenciador:"))->setFonte(ArialRelatorio(12, true));
        cab->adicionar<rel::TextoCampo>(QRectF(84, 3, 50, 14), QStringLiteral("IM_AGENCIADOR"))->setFonte(ArialRelatorio(12, true));
        cab->adicionar<rel::TextoCampo>(QRectF(140, 3, 300, 14), QStringLiteral("CO_NOME"))->setFonte(ArialRelatorio(12, true));
        if (modelo == Agenciador) {
            rel::Banda *rod = g->adicionarRodape(20);
            rod->adicionar<rel::Rotulo>(QRectF(0, 3, 80, 14), QStringLiteral("Quantidade:"))->setFonte(ArialRelatorio(12, true));
            rod->adicionar<rel::Agregado>(QRectF(84, 3, 60, 14), rel::Agregado::Funcao::Contagem)->setFonte(ArialRelatorio(12, true));
        }
    }
    if (modelo == VendedorAgenciador) {
        // Moves what the band already holds down by 20 to free a strip at the top, and the height
        // grows by the same amount. This has to come before the total's labels are added, or they
        // would move as well.
        for (const auto &e : RLBand3->elementos())
            e->setArea(e->area().translated(0, 20));
        RLBand3->setAltura(RLBand3->altura() + 20);
        RLBand3->adicionar<rel::Rotulo>(QRectF(400, 4, 90, 14), QStringLiteral("Valor Total"))->setFonte(ArialRelatorio(13, true));
        // Placed at 496 with width 100, the same as the "Valor Total" column, so that the sum
        // stands under its values.
        m_lblTotal = RLBand3->adicionar<rel::Rotulo>(QRectF(496, 4, 100, 14));
        m_lblTotal->setFonte(ArialRelatorio(13, true));
        m_lblTotal->setAjustarLargura(false);
        // The hook already installed is copied into the lambda before the assignment replaces it,
        // and it is called first; without that, its work would be lost for this model. It may be
        // unset, hence the test.
        Rep1.antesImprimir = [this, agencia = Rep1.antesImprimir](bool &imprimir) {
            if (agencia)
                agencia(imprimir);
            SomarTotal();
        };
    }
}

// The sale values above zero of the rows printed, exactly.
void TFrm_RelImoveisLista::SomarTotal()
{
    // Starts from zero on each run, since printing the same report twice would otherwise double
    // the total.
    m_total = {};
    rel::FonteDados &d = *Rep1.dados();
    for (d.primeiro(); !d.fim(); d.proximo()) {
        const Currency v = Currency::fromVariant(d.valor(QStringLiteral("IM_VALORESPVENDA")));
        if (v > Currency())
            m_total += v;
    }
    // Summing moved the cursor of the same data the report prints from, so it goes back to the
    // first row.
    d.primeiro();
    // m_lblTotal is created only for VendedorAgenciador, so this method must not be called for
    // another model. Rows of 100000, 0 and 250000.50 give a total of 350000.50.
    m_lblTotal->setTexto(ds::Formato::FormatFloat(QStringLiteral("###,###,###,##0.00"), m_total.toSql(2)));
}

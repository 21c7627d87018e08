/*
 * Builds the production and closings listings, in portrait or landscape, from one table of
 * columns. The constructor picks the columns and fields and hooks the printing events. From then
 * on the report's start clears the sums, each printed row adds to them and the summary band writes
 * them out, working out the fee from two of them.
 */
#include "contracts/relatorios/URelProducao.h"

namespace {

const TFrm_RelLocacoesLista::Coluna Colunas[] = {
    {"Cód", "LO_CODIGO", 5},
    {"Proprietário", "CL_NOME_1", 17},
    {"Locatário", "CL_NOME", 17},
    {"Início", "LO_DATAINICIOCONTR", 8},
    {"Fim", "LO_DATAFIMCONTR", 8},
    {"Tx Adm", "ValorTaxa", 8, true},
    {"C/Desc", "ValorCDesconto", 9, true},
    {"Endereço", "IM_ENDERECO", 22},
    {"Tx Contr", "ValorTaxaContr", 9, true},
};
enum { ColInicio = 3, ColFim = 4, ColTaxa = 5, ColDesconto = 6, ColTaxaContr = 8 };

// Portrait drops the last column, so the contract fee must stay last; the positions in the enum
// above then hold for both forms. The span stays valid after the return because Colunas is a
// constant of the file.
std::span<const TFrm_RelLocacoesLista::Coluna> ColunasDoFormato(bool paisagem)
{
    return std::span(Colunas).first(paisagem ? std::size(Colunas) : std::size(Colunas) - 1);
}

} // namespace

TFrm_RelProducao::TFrm_RelProducao(QObject *owner, TDM &dm, bool encerramentos)
    : TFrm_RelProducao(owner, dm, encerramentos, false)
{
}

TFrm_RelProducao::TFrm_RelProducao(QObject *owner, TDM &dm, bool encerramentos, bool paisagem)
    : TFrm_RelLocacoesLista(owner, dm, ColunasDoFormato(paisagem), paisagem)
    , m_paisagem(paisagem)
{
    SetTitulo(QStringLiteral("Relatório de Produção"));
    if (encerramentos) {
        LblTitulo->setTexto(QStringLiteral("Relatório de Encerramentos"));
        // The layout is kept and only the fields behind the two dates change. Both columns must
        // keep a field in Colunas, since CampoDaColuna gives null for one without.
        CampoDaColuna(ColInicio)->setCampo(QStringLiteral("LO_DATAINICIOLOCACAO"));
        CampoDaColuna(ColFim)->setCampo(QStringLiteral("LO_DATAFIMLOCACAO"));
    }
    LblDescr->setArea(QRectF(144, 54, 300, 16));
    const qreal largura = Rep1.larguraUtil();
    // The short titles leave the date its corner; the order takes the line below.
    RLSystemInfoData->setArea(QRectF(largura - 220, 2, 220, 16));
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPixelSize(11);
    fonte.setItalic(true);
    LblOrdem = RLBand1->adicionar<rel::Rotulo>(QRectF(largura - 220, 30, 220, 16));
    LblAgencia = RLBand1->adicionar<rel::Rotulo>(QRectF(largura - 300, 54, 300, 16));
    for (rel::Rotulo *r : {LblOrdem, LblAgencia}) {
        r->setFonte(fonte);
        r->setAlinhamento(Qt::AlignRight | Qt::AlignTop);
        r->setAjustarLargura(false);
    }
    LblAgencia->setVisible(false);
    LblTotalAluguel = RotuloTotal(ColDesconto);
    LblTotalTaxa = RotuloTotal(ColTaxa);
    // In portrait there is no column 8 to place this total under, so the pointer stays null and
    // RLBand3BeforePrint tests it.
    if (paisagem)
        LblTotalTaxaContr = RotuloTotal(ColTaxaContr);

    Rep1.antesImprimir = [this, antes = Rep1.antesImprimir](bool &imprimir) {
        if (antes)
            antes(imprimir);
        m_aluguel = m_proprietario = m_taxaContrato = Currency();
    };
    RLDetailGrid1->depoisImprimir = [this](rel::Banda &) { RLDetailGrid1AfterPrint(); };
    RLBand3->antesImprimir = [this](rel::Banda &, bool &) { RLBand3BeforePrint(); };
}

void TFrm_RelProducao::RLDetailGrid1AfterPrint()
{
    const auto valor = [this](const char *campo) { return Currency::fromVariant(Rep1.dados()->valor(QString::fromLatin1(campo))); };
    // Discounted rents are added whatever their sign, while owner amounts and contract fees count
    // only when positive.
    m_aluguel += valor("ValorCDesconto");
    if (valor("ValorAPagar") > Currency())
        m_proprietario += valor("ValorAPagar");
    if (m_paisagem && valor("ValorTaxaContr") > Currency())
        m_taxaContrato += valor("ValorTaxaContr");
}

void TFrm_RelProducao::RLBand3BeforePrint()
{
    LblTotalAluguel->setTexto(Dinheiro(m_aluguel));
    // With rents of 1.000,00 and 800,00 and owner amounts of 900,00 and -20,00, the sums are
    // 1.800,00 and 900,00 and the fee is 900,00.
    const Currency taxa = m_aluguel - m_proprietario;
    LblTotalTaxa->setVisible(taxa > Currency());
    LblTotalTaxa->setTexto(Dinheiro(taxa));
    if (LblTotalTaxaContr)
        LblTotalTaxaContr->setTexto(Dinheiro(m_taxaContrato));
}

TFrm_RelProducaoPaisagem::TFrm_RelProducaoPaisagem(QObject *owner, TDM &dm, bool encerramentos)
    : TFrm_RelProducao(owner, dm, encerramentos, true)
{
}

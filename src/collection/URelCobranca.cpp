/*
 * Lays out the landscape collection report and fills it while it prints. The constructor builds
 * the header, title and totals bands from one column table and, for the kinds that need them, adds
 * an address label and a band of items. Printing then runs through the band hooks: before a title,
 * its property and items are read; after it, its amounts go into Totais; before RLBand3, the sums
 * become text. These steps depend on the current row of m_titulos, so the print loop must be what
 * moves that data set.
 */
#include "collection/URelCobranca.h"

#include "common/data/Cadeia.h"
#include "common/data/ChaveNossoNumero.h"
#include "common/data/UDM.h"
#include "platform/data/SqlQuery.h"

namespace {

QFont Arial(int pixels, bool negrito = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixels);
    f.setBold(negrito);
    return f;
}

struct Coluna
{
    // Null in the item band's list, which has no headings; the heading loop reads it only from the
    // title table.
    const char *titulo;
    const char *campo;
    // Left edge and width in the units of the band rectangles. The last title column ends at 980 +
    // 50 = 1030, which is the room the row takes on the page.
    qreal x;
    qreal largura;
};
// The title columns, then the nine money columns that are totalled.
// The our-number column holds a 17-digit composite whole; money columns
// hold 1.250.000,00.
const Coluna Colunas[] = {
    {"Locação", "RM_LOCACAO", 0, 40},
    {"Mês/Ref", "RM_MESREF", 42, 38},
    {"Sacado", "RM_SACADONOME", 82, 146},
    {"Nosso Núm", "RM_NOSSONUMERO", 234, 94},
    {"Emissão", "RM_DOCUMENTODATA", 330, 54},
    {"Venc", "RM_DATAVENCIMENTO", 386, 54},
    {"Pgto", "RM_DATAPGTO", 442, 54},
    {"Situação", "RM_SITUACAO", 498, 62},
    {"Valor Doc.", "RM_DOCUMENTOVALOR", 562, 58},
    {"Creditado", "RM_VALORPAGO", 622, 58},
    {"Tarifa", "RM_RETVALORDESPESACOBRANCA", 682, 46},
    {"Abat.", "RM_RETVALORABATIMENTO", 730, 48},
    {"Desconto", "RM_RETVALORDESCONTO", 780, 48},
    {"IOF", "RM_RETVALORIOF", 830, 40},
    {"Out Desp", "RM_RETVALOROUTRASDESPESAS", 872, 48},
    {"Juros", "RM_RETVALORMORAJUROS", 922, 56},
    {"Outr Cr", "RM_RETVALOROUTROSCREDITOS", 980, 50},
};
// Index of "Valor Doc.": entries 0 to 7 are texts and dates, 8 to 16 the amounts. A column added
// before it moves this number, and the entries from here on must stay equal in count to
// ColunasValor.
constexpr int PrimeiraValor = 8;
// Money with its cents in every column.
const QString FormatoDinheiro = QStringLiteral("###,###,###,##0.00");

} // namespace

// Keeps references to both data sets, so they must outlive the report. What varies with `tipo` is
// decided here once: a member left null or a hook flag tells the printing steps what to skip.
TFrm_RelCobranca::TFrm_RelCobranca(QObject *owner, TDM &dm, ds::DataSet &titulos, Cadeia &itens, TipoRelCobranca tipo)
    : TFrm_RelPai(owner, dm)
    , m_titulos(titulos)
    , m_itens(itens)
    , m_db(dm.SQLConnect())
{
    SetPaisagem();
    SetTitulo(QStringLiteral("Cobrança Bancária"));
    LblDescr->setTexto(QString());
    SetDados(titulos);
    RLBand4->setAltura(16);
    RLDetailGrid1->setFonte(Arial(9));
    for (int i = 0; i < int(std::size(Colunas)); ++i) {
        const Coluna &c = Colunas[i];
        const bool valor = i >= PrimeiraValor;
        auto *titulo = RLBand4->adicionar<rel::Rotulo>(QRectF(c.x, 2, c.largura, 13), QString::fromUtf8(c.titulo));
        titulo->setFonte(Arial(9, true));
        auto *campo = RLDetailGrid1->adicionar<rel::TextoCampo>(QRectF(c.x, 1, c.largura, 12), QString::fromLatin1(c.campo),
                                                                valor ? FormatoDinheiro : QString());
        campo->setAjustarLargura(false);
        // Money to the right, on the same line as the texts beside it.
        if (valor) {
            titulo->setAlinhamento(Qt::AlignRight | Qt::AlignTop);
            campo->setAlinhamento(Qt::AlignRight | Qt::AlignTop);
            // Starts 10 further left and is 10 wider, so a long sum has room while the right edge
            // still meets the column: for "Tarifa", 672 + 56 = 728, the same as 682 + 46.
            auto *total = RLBand3->adicionar<rel::Rotulo>(QRectF(c.x - 10, 5, c.largura + 10, 13));
            total->setFonte(Arial(9, true));
            total->setAlinhamento(Qt::AlignRight | Qt::AlignTop);
            m_rotulosTotais[i - PrimeiraValor] = total;
        }
    }
    const bool endereco = tipo == TipoRelCobranca::ComEndereco || tipo == TipoRelCobranca::ComEnderecoAnalitico;
    const bool analitico = tipo == TipoRelCobranca::Analitico || tipo == TipoRelCobranca::ComEnderecoAnalitico;
    // Next free height in the title band: 15 for the plain line, 28 with either the address or the
    // items heading, 41 with both.
    qreal altura = 15;
    if (endereco) {
        LblImovel = RLDetailGrid1->adicionar<rel::Rotulo>(QRectF(82, altura, 600, 12), QStringLiteral("Imóvel:"));
        LblImovel->setFonte(Arial(9));
        altura += 13;
    }
    if (analitico) {
        RLDetailGrid1->adicionar<rel::Rotulo>(QRectF(0, altura, 120, 12), QStringLiteral("Detalhamento:"))->setFonte(Arial(9, true));
        altura += 13;
        // The report owns this source and the band receives the bare pointer, so it has to last as
        // long as the band prints.
        m_fonteItens = std::make_unique<rel::FonteDataSet>(m_itens);
        BandaItens = Rep1.adicionarBanda(rel::TipoBanda::SubDetalhe, 13);
        BandaItens->setFonte(Arial(9));
        BandaItens->setDados(m_fonteItens.get());
        const Coluna itensColunas[] = {
            {nullptr, "RI_CODLANC", 0, 80},
            {nullptr, "RI_DESCRICAO", 82, 270},
            {nullptr, "RI_VENCIMENTO", 386, 54},
            {nullptr, "RI_VALOR", 562, 58},
        };
        for (const Coluna &c : itensColunas) {
            auto *campo = BandaItens->adicionar<rel::TextoCampo>(QRectF(c.x, 0, c.largura, 12), QString::fromLatin1(c.campo),
                                                                 QLatin1String(c.campo) == QLatin1String("RI_VALOR") ? FormatoDinheiro : QString());
            campo->setAjustarLargura(false);
            if (QLatin1String(c.campo) == QLatin1String("RI_VALOR"))
                campo->setAlinhamento(Qt::AlignRight | Qt::AlignTop);
        }
    }
    RLDetailGrid1->setAltura(altura);
    // Runs for each title before its band is drawn, so the address label and the item rows already
    // belong to the title when they are printed.
    RLDetailGrid1->antesImprimir = [this, analitico](rel::Banda &, bool &) {
        if (LblImovel)
            lerImovel();
        if (analitico)
            lerItens();
    };
    // After each printed title: values above 0 only.
    RLDetailGrid1->depoisImprimir = [this](rel::Banda &) {
        for (int i = 0; i < ColunasValor; ++i) {
            // Amounts of 100,00 and -20,00 therefore total 100,00, not 80,00.
            const Currency v = m_titulos.field(QString::fromLatin1(Colunas[PrimeiraValor + i].campo)).asCurrency();
            if (v > Currency())
                Totais[i] += v;
        }
    };
    RLBand3->antesImprimir = [this](rel::Banda &, bool &) {
        for (int i = 0; i < ColunasValor; ++i)
            m_rotulosTotais[i]->setTexto(Totais[i].toBr());
    };
}

TFrm_RelCobranca::~TFrm_RelCobranca() = default;

// Reopens the item set for the current title. The our-number passes through the same key rule on
// both sides, ChaveNossoNumeroSql for the column and ChaveNossoNumero for the value; changing one
// side alone would lose matches.
void TFrm_RelCobranca::lerItens()
{
    m_itens.close();
    const QString numero = m_titulos.field(QStringLiteral("RM_NOSSONUMERO")).asString().trimmed();
    m_itens.dst().setSql(QStringLiteral("select * from REMESSAITEM RI where RI.RI_CONTA = :PCONTA and ")
                         + ChaveNossoNumeroSql(QStringLiteral("RI.RI_NOSSONUMERO")) + QStringLiteral(" = :PNOSSONUMERO order by RI.RI_ITEM"));
    m_itens.dst().setParam(QStringLiteral("PCONTA"), m_titulos.field(QStringLiteral("RM_CONTA")).asInteger());
    m_itens.dst().setParam(QStringLiteral("PNOSSONUMERO"), ChaveNossoNumero(numero));
    m_itens.open();
}

void TFrm_RelCobranca::lerImovel()
{
    // One label serves all titles, so it is reset first; otherwise a title without a rental would
    // print the address of the title before it.
    LblImovel->setTexto(QStringLiteral("Imóvel:"));
    const ds::Field &locacao = m_titulos.field(QStringLiteral("RM_LOCACAO"));
    if (locacao.isNull())
        return;
    // The inner join gives no row when the rental or its property is missing, and the label then
    // keeps its bare caption.
    SqlQuery q(m_db);
    q.setSql(QStringLiteral("select IM.IM_CODIGO, IM.IM_ENDERECO from IMOVEIS IM join LOCACOES LO on LO.LO_IMOVEL = IM.IM_CODIGO "
                            "where LO.LO_CODIGO = :PLOCACAO"));
    q.setParam(QStringLiteral("PLOCACAO"), locacao.asInteger());
    q.open();
    if (!q.eof())
        LblImovel->setTexto(QStringLiteral("Imóvel: ") + q.asString(QStringLiteral("IM_CODIGO")) + QStringLiteral(" - ")
                            + q.asString(QStringLiteral("IM_ENDERECO")));
}

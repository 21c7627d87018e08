/*
 * Lays out contract listings from tables of columns. TFrm_RelLocacoesLista turns a table's shares
 * into the starts and widths kept in m_esquerdas and m_larguras, which later place totals and
 * guarantor lines, so derived constructors build on its finished layout. TFrm_RelLocacoesValores
 * also works during printing: the report's start clears its sums, a detail row is numbered before
 * it prints and summed after, and the summary band shows the results.
 */
#include "contracts/relatorios/URelLocacoes.h"

#include "common/data/Cadeia.h"
#include "platform/data/FormatoDelphi.h"

#include <numeric>

namespace {

using Coluna = TFrm_RelLocacoesLista::Coluna;

QFont Arial(int pixels, bool negrito = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixels);
    f.setBold(negrito);
    return f;
}

// The first column has neither title nor field because LblNumero fills its place. The other two
// untitled columns hold the owner's and the tenant's code, beside the name.
const Coluna ColunasValores[] = {
    {"", "", 3},
    {"Cód", "LO_CODIGO", 4},
    {"", "CL_CODIGO_1", 4},
    {"Proprietário", "CL_NOME_1", 14},
    {"", "CL_CODIGO", 4},
    {"Locatário", "CL_NOME", 14},
    {"Início", "LO_DATAINICIOCONTR", 7.5},
    {"Fim", "LO_DATAFIMCONTR", 7.5},
    {"Aluguel", "LO_VALOR", 8, true},
    {"Dia", "LO_DIAPGTOLOC", 3},
    {"%", "PercentualTaxa", 5, true},
    {"Tx Adm", "ValorTaxa", 7, true},
    {"Dia", "LO_DIAPGTOPROP", 3},
    {"C/Desc", "ValorCDesconto", 8, true},
    {"A Pagar", "ValorAPagar", 8, true},
};
// Positions in ColunasValores counted from 0, the column without a field included; moving or
// inserting a column there means changing these too.
enum { ColNumero = 0, ColAluguel = 8, ColTaxa = 11, ColDesconto = 13, ColAPagar = 14 };

const Coluna ColunasEnderecos[] = {
    {"Cód", "LO_CODIGO", 4},
    {"Proprietário", "CL_NOME_1", 11},
    {"Locatário", "CL_NOME", 11},
    {"Endereço", "IM_ENDERECO", 15},
    {"Valor c/Bonus", "ValorCDesconto", 8, true},
    {"Início", "LO_DATAINICIOCONTR", 7},
    {"Fim", "LO_DATAFIMCONTR", 7},
    {"Bairro", "IMOVEL_BAIRRO", 9},
    {"Cidade", "IMOVEL_CIDADE", 9},
    {"Estado", "IMOVEL_ESTADO", 4},
    {"Fone: Res/Com/Celular", "FoneProp", 12},
    {"Fone: Res/Com/Celular", "FoneLoc", 12},
};

const Coluna ColunasTelefones[] = {
    {"Locação", "LO_CODIGO", 8},
    {"Proprietário", "CL_NOME_1", 25},
    {"Locatário", "CL_NOME", 25},
    {"Fone: Res/Com/Celular", "FoneProp", 21},
    {"Fone: Res/Com/Celular", "FoneLoc", 21},
};

const Coluna ColunasSegIncendio[] = {
    {"Locação", "LO_CODIGO", 6},
    {"Proprietário", "CL_NOME_1", 17},
    {"Locatário", "CL_NOME", 17},
    {"Fone: Res/Com/Celular", "FoneProp", 15},
    {"Fone: Res/Com/Celular", "FoneLoc", 15},
    {"Apólice", "LO_SEGUROINCENDIOAPOLICE", 11},
    {"Companhia", "LO_SEGUROINCENDIOCOMPANHIA", 12},
    {"Vencimento", "LO_SEGUROINCENDIOVENCIMENTO", 8},
};

const Coluna ColunasSegFianca[] = {
    {"Locação", "LO_CODIGO", 6},
    {"Proprietário", "CL_NOME_1", 17},
    {"Locatário", "CL_NOME", 17},
    {"Fone: Res/Com/Celular", "FoneProp", 15},
    {"Fone: Res/Com/Celular", "FoneLoc", 15},
    {"Apólice", "LO_SEGUROFIANCAAPOLICE", 11},
    {"Companhia", "LO_SEGUROFIANCACOMPANHIA", 12},
    {"Vencimento", "LO_SEGUROFIANCAVENCIMENTO", 8},
};

const Coluna ColunasSeguroInc[] = {
    {"Titular do Seguro", "CL_NOME_1", 18},
    {"Número da Apólice", "LO_SEGUROINCENDIOAPOLICE", 12},
    {"Data de Vencimento", "LO_SEGUROINCENDIOVENCIMENTO", 11},
    {"Companhia", "LO_SEGUROINCENDIOCOMPANHIA", 13},
    {"Valor Cobertura", "LO_SEGUROINCENDIOVALORCOBERTURA", 10, true},
    {"Valor Apólice", "LO_SEGUROINCENDIOVALORAPOLICE", 10, true},
    {"Endereço", "IM_ENDERECO", 20},
    {"Locação", "LO_CODIGO", 6},
};

} // namespace

TFrm_RelLocacoesLista::TFrm_RelLocacoesLista(QObject *owner, TDM &dm, std::span<const Coluna> colunas, bool paisagem)
    : TFrm_RelPai(owner, dm)
{
    if (paisagem)
        SetPaisagem();
    // The longer titles reach the top right corner: the date goes a line down.
    RLSystemInfoData->setArea(QRectF(Rep1.larguraUtil() - 220, 30, 220, 16));
    // Shares count relative to their own sum, which need not be 100: with 1090 px of usable width
    // and the 109 shares of ColunasEnderecos the scale is 10, and a share of 4 gets 40 px.
    const qreal total = std::accumulate(colunas.begin(), colunas.end(), qreal(0), [](qreal s, const Coluna &c) { return s + c.largura; });
    const qreal escala = Rep1.larguraUtil() / total;
    qreal x = 0;
    for (const Coluna &c : colunas) {
        const qreal largura = c.largura * escala;
        m_esquerdas << x;
        m_larguras << largura;
        // Amounts keep a gap before the next column.
        AdicionarColuna(QString::fromUtf8(c.titulo), QString::fromLatin1(c.campo), x, largura - (c.direita ? 9 : 3),
                        c.direita ? QString::fromLatin1(FormatoValor) : QString());
        x += largura;
    }
    // Narrow columns: the headings in the detail's small type, money to the right.
    for (const auto &e : RLBand4->elementos())
        e->setFonte(Arial(10, true));
    // RLBand4 is indexed by column, RLDetailGrid1 only by columns with a field, hence the separate
    // count: in ColunasValores the rent is heading 8 but field 7. Both bands must hold just the
    // columns' elements, in order, at this point.
    qsizetype campo = 0;
    for (const Coluna &c : colunas) {
        if (!*c.campo)
            continue;
        if (c.direita) {
            RLDetailGrid1->elementos().at(campo)->setAlinhamento(Qt::AlignRight | Qt::AlignTop);
            RLBand4->elementos().at(&c - colunas.data())->setAlinhamento(Qt::AlignRight | Qt::AlignTop);
        }
        ++campo;
    }
}

void TFrm_RelLocacoesLista::MostrarFiadores(const QSqlDatabase &db)
{
    m_fiadores.Instalar(Rep1, *RLDetailGrid1, db, m_esquerdas.value(1));
}

rel::Rotulo *TFrm_RelLocacoesLista::RotuloTotal(int coluna)
{
    // The right edge is start - 30 + width + 21, or start + width - 9, where the column's amounts
    // end too. For a column at 500, 60 wide, the label runs from 470 to 551, with 30 px more room
    // for longer sums.
    auto *r = RLBand3->adicionar<rel::Rotulo>(QRectF(m_esquerdas.at(coluna) - 30, 5, m_larguras.at(coluna) + 21, 14));
    r->setFonte(Arial(10, true));
    r->setAlinhamento(Qt::AlignRight | Qt::AlignTop);
    r->setAjustarLargura(false);
    return r;
}

QString TFrm_RelLocacoesLista::Dinheiro(const Currency &valor)
{
    return ds::Formato::FormatFloat(QString::fromLatin1(FormatoValor), valor.toSql());
}

rel::TextoCampo *TFrm_RelLocacoesLista::CampoDaColuna(int coluna)
{
    const qreal x = m_esquerdas.at(coluna);
    for (const auto &e : RLDetailGrid1->elementos()) {
        auto *campo = dynamic_cast<rel::TextoCampo *>(e.get());
        // qFuzzyCompare does not work against 0, where the first column starts, so both sides get
        // 1 added. A column without a field finds no match and ends in the null below.
        if (campo && qFuzzyCompare(campo->area().left() + 1, x + 1))
            return campo;
    }
    return nullptr;
}

TFrm_RelLocacoesValores::TFrm_RelLocacoesValores(QObject *owner, TDM &dm, bool numerarPorDia)
    : TFrm_RelLocacoesLista(owner, dm, ColunasValores, false)
{
    LblNumero = RLDetailGrid1->adicionar<rel::Rotulo>(QRectF(0, 3, m_larguras.at(ColNumero) - 8, 12));
    LblNumero->setAlinhamento(Qt::AlignRight | Qt::AlignTop);
    LblNumero->setAjustarLargura(false);
    LblNumero->setVisible(numerarPorDia);
    LblTotalAluguel = RotuloTotal(ColAluguel);
    LblTotalTaxa = RotuloTotal(ColTaxa);
    LblTotalDesconto = RotuloTotal(ColDesconto);
    LblTotalAPagar = RotuloTotal(ColAPagar);

    // Any handler already set is copied and called first, so this one extends it. Clearing here
    // rather than only at construction keeps a second printing from adding to the first one's
    // sums.
    Rep1.antesImprimir = [this, antes = Rep1.antesImprimir](bool &imprimir) {
        if (antes)
            antes(imprimir);
        m_numero = 0;
        m_diaAnterior = QVariant();
        m_aluguel = m_desconto = m_aPagar = Currency();
    };
    RLDetailGrid1->antesImprimir = [this](rel::Banda &, bool &) { RLDetailGrid1BeforePrint(); };
    RLDetailGrid1->depoisImprimir = [this](rel::Banda &) { RLDetailGrid1AfterPrint(); };
    RLBand3->antesImprimir = [this](rel::Banda &, bool &) { RLBand3BeforePrint(); };
}

// The number restarts at 1 whenever the tenant's pay day changes from one
// row to the next.
void TFrm_RelLocacoesValores::RLDetailGrid1BeforePrint()
{
    const QVariant dia = Rep1.dados()->valor(QStringLiteral("LO_DIAPGTOLOC"));
    // Pay days 5, 5, 10, 5 give 1, 2, 1, 1: only the previous row is compared, so a day has one
    // unbroken count only if the rows are ordered by it.
    m_numero = m_numero > 0 && dia == m_diaAnterior ? m_numero + 1 : 1;
    m_diaAnterior = dia;
    LblNumero->setTexto(QString::number(m_numero));
}

// Adds the row's amounts once it has printed. Each amount is tested by itself, so a row can count
// for the rent and yet add nothing to the owner amounts.
void TFrm_RelLocacoesValores::RLDetailGrid1AfterPrint()
{
    const auto somar = [this](Currency &soma, const char *campo) {
        const Currency valor = Currency::fromVariant(Rep1.dados()->valor(QString::fromLatin1(campo)));
        if (valor > Currency())
            soma += valor;
    };
    somar(m_aluguel, "LO_VALOR");
    somar(m_desconto, "ValorCDesconto");
    somar(m_aPagar, "ValorAPagar");
}

void TFrm_RelLocacoesValores::RLBand3BeforePrint()
{
    LblTotalAluguel->setTexto(Dinheiro(m_aluguel));
    LblTotalDesconto->setTexto(Dinheiro(m_desconto));
    LblTotalAPagar->setTexto(Dinheiro(m_aPagar));
    // The fee is derived, not summed from ValorTaxa: discounted rents of 1.000,00 less owner
    // amounts of 900,00 give 100,00. A row whose owner amount is not positive therefore adds its
    // whole discounted rent to the fee, as long as that rent is positive.
    const Currency taxa = m_desconto - m_aPagar;
    LblTotalTaxa->setVisible(taxa > Currency());
    LblTotalTaxa->setTexto(Dinheiro(taxa));
}

TFrm_RelLocacoesEnderecos::TFrm_RelLocacoesEnderecos(QObject *owner, TDM &dm)
    : TFrm_RelLocacoesEnderecos(owner, dm, false)
{
}

TFrm_RelLocacoesEnderecos::TFrm_RelLocacoesEnderecos(QObject *owner, TDM &dm, bool paisagem)
    : TFrm_RelLocacoesLista(owner, dm, ColunasEnderecos, paisagem)
{
}

TFrm_RelLocacoesEnderecosPaisagem::TFrm_RelLocacoesEnderecosPaisagem(QObject *owner, TDM &dm)
    : TFrm_RelLocacoesEnderecos(owner, dm, true)
{
}

TFrm_RelLocacoesTelefones::TFrm_RelLocacoesTelefones(QObject *owner, TDM &dm, const QSqlDatabase &db)
    : TFrm_RelLocacoesLista(owner, dm, ColunasTelefones, false)
{
    // Has to follow the base constructor, which works out the column start the guarantor lines
    // use.
    MostrarFiadores(db);
}

TFrm_RelLocacoesSegIncendio::TFrm_RelLocacoesSegIncendio(QObject *owner, TDM &dm, const QSqlDatabase &db)
    : TFrm_RelLocacoesLista(owner, dm, ColunasSegIncendio, true)
{
    MostrarFiadores(db);
}

TFrm_RelLocacoesSegFianca::TFrm_RelLocacoesSegFianca(QObject *owner, TDM &dm, const QSqlDatabase &db)
    : TFrm_RelLocacoesLista(owner, dm, ColunasSegFianca, true)
{
    MostrarFiadores(db);
}

TFrm_RelLocacoesSeguroInc::TFrm_RelLocacoesSeguroInc(QObject *owner, TDM &dm, const QString &ate)
    : TFrm_RelLocacoesLista(owner, dm, ColunasSeguroInc, true)
{
    SetTitulo(QStringLiteral("Relatório De Seguros a Renovar"));
    LblDescr->setTexto(QStringLiteral("Ordenado por Data de Vencimento"));
    // Placed at 54 to clear the date, which the base constructor moved to 30. Here `ate` only
    // completes the text; it filters no rows.
    LblVencidos = RLBand1->adicionar<rel::Rotulo>(QRectF(Rep1.larguraUtil() - 360, 54, 360, 16),
                                                  QStringLiteral("SEGUROS VENCIDOS ATÉ A DATA ") + ate);
    LblVencidos->setFonte(Arial(11, true));
    LblVencidos->setAlinhamento(Qt::AlignRight | Qt::AlignTop);
    LblVencidos->setAjustarLargura(false);
}

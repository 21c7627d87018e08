/*
 * Builds the page of the list reports and sends it to the preview or the printer. The simple
 * constructor fills header, summary and footer, with texts and logo from the configuration
 * dataset; the list constructor adds the column header, the detail band and a hidden agency label.
 * Once a caller has given the title and the rows, Visualizar and Imprimir both lay the report out
 * through Gerar. While that runs, one hook reads the agency's name into m_agencia and another
 * copies it to the label at each footer.
 */
#include "common/reports/URelPai.h"

#include "common/library/DireitosUsuario.h"
#include "common/data/UDM.h"
#include "platform/data/SqlQuery.h"
#include "platform/report/Saidas.h"

namespace {

// The bands' width before any change of orientation; what hangs from the right edge or the middle
// is placed from it, so SetPaisagem has to move those items.
constexpr qreal LarguraBandas = 718;

QFont Arial(int pixels, bool negrito = false, bool italico = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixels);
    f.setBold(negrito);
    f.setItalic(italico);
    return f;
}

rel::Rotulo *RotuloEm(rel::Banda *banda, const QRectF &area, const QString &texto, const QFont &fonte)
{
    auto *r = banda->adicionar<rel::Rotulo>(area, texto);
    r->setFonte(fonte);
    return r;
}

} // namespace

// Logo and company names are read from cds_configuracoes here and not again, so a report object
// already built keeps the values it started with.
TFrm_RelPaiSimples::TFrm_RelPaiSimples(QObject *owner, TDM &dm)
    : QObject(owner)
    , DM(dm)
{
    Rep1.setFonte(Arial(13));

    RLBand1 = Rep1.adicionarBanda(rel::TipoBanda::CabecalhoPagina, 74);
    RLBand1->setBordas(rel::Banda::Base);
    RLDBImage1 = RLBand1->adicionar<rel::Imagem>(QRectF(0, 2, 136, 52));
    RLDBImage1->setDados(DM.cds_configuracoes.field(QStringLiteral("CF_LOGOREL")).asBytes());
    LblTitulo = RotuloEm(RLBand1, QRectF(144, 2, 360, 24), QStringLiteral("Relatório"), Arial(19, true));
    LblEmpresa = RotuloEm(RLBand1, QRectF(144, 30, 360, 18),
                          DM.cds_configuracoes.field(QStringLiteral("CF_NOMEIMOB")).asString(), Arial(13, true));
    LblDescr = RotuloEm(RLBand1, QRectF(144, 54, 573, 16), QStringLiteral("Ordenado por Nome"), Arial(11, false, true));
    // With a fixed width the description ends at 717 (144 + 573), just inside the 718 of the
    // bands.
    LblDescr->setAjustarLargura(false);
    RLSystemInfoData = RLBand1->adicionar<rel::TextoSistema>(QRectF(LarguraBandas - 220, 2, 220, 16),
                                                             rel::TextoSistema::Info::DataExtenso);
    RLSystemInfoData->setFonte(Arial(11, false, true));
    RLSystemInfoData->setAlinhamento(Qt::AlignRight | Qt::AlignTop);

    RLBand3 = Rep1.adicionarBanda(rel::TipoBanda::Resumo, 24);
    RLBand3->setBordas(rel::Banda::Topo);
    RotuloEm(RLBand3, QRectF(0, 5, 120, 16), QStringLiteral("Total de registros:"), Arial(13, true));
    RLBand3->adicionar<rel::Agregado>(QRectF(130, 5, 100, 16), rel::Agregado::Funcao::Contagem)->setFonte(Arial(13, true));

    RLBand2 = Rep1.adicionarBanda(rel::TipoBanda::RodapePagina, 22);
    LblEmpresaRazao = RotuloEm(RLBand2, QRectF(0, 4, 240, 16),
                               DM.cds_configuracoes.field(QStringLiteral("CF_RAZAOIMOB")).asString(),
                               Arial(12, false, true));
    RLSystemInfoPagina = RLBand2->adicionar<rel::TextoSistema>(QRectF(LarguraBandas - 160, 4, 160, 16),
                                                               rel::TextoSistema::Info::PaginaDeTotal,
                                                               QStringLiteral("Página: "));
    RLSystemInfoPagina->setFonte(Arial(12, false, true));
    RLSystemInfoPagina->setAlinhamento(Qt::AlignRight | Qt::AlignTop);
}

TFrm_RelPaiSimples::~TFrm_RelPaiSimples() = default;

void TFrm_RelPaiSimples::SetDados(ds::DataSet &dataSet)
{
    // On a second call this destroys the previous adapter, so Rep1 must get the new pointer right
    // after it.
    m_ds = std::make_unique<rel::FonteDataSet>(dataSet);
    Rep1.setDados(m_ds.get());
}

void TFrm_RelPaiSimples::SetTitulo(const QString &titulo)
{
    LblTitulo->setTexto(titulo);
    Rep1.setTitulo(titulo);
}

rel::Documento TFrm_RelPaiSimples::Gerar()
{
    return Rep1.gerar();
}

void TFrm_RelPaiSimples::SetPaisagem()
{
    Rep1.setOrientacao(QPageLayout::Landscape);
    // Read after the orientation is set, because the boxes are placed from the turned page's
    // width: largura - 220 plus the box's 220 ends exactly at the right edge.
    const qreal largura = Rep1.larguraUtil();
    RLSystemInfoData->setArea(QRectF(largura - 220, 2, 220, 16));
    RLSystemInfoPagina->setArea(QRectF(largura - 160, 4, 160, 16));
}

bool TFrm_RelPaiSimples::Visualizar(QWidget *pai)
{
    return rel::Visualizar(Gerar(), pai);
}

bool TFrm_RelPaiSimples::Imprimir(QWidget *pai)
{
    return rel::ImprimirComDialogo(Gerar(), pai);
}

// A function and not a stored value, so the flag is read when a report is generated and a login
// made after program start counts.
std::function<QString()> TFrm_RelPai::AgenciaUsuarioLogado = [] {
    return DireitosUsuario::Flag(QStringLiteral("US_AGENCIA"));
};

TFrm_RelPai::TFrm_RelPai(QObject *owner, TDM &dm)
    : TFrm_RelPaiSimples(owner, dm)
{
    RLBand4 = Rep1.adicionarBanda(rel::TipoBanda::CabecalhoColunas, 20);
    RLBand4->setBordas(rel::Banda::Base);
    RLDetailGrid1 = Rep1.adicionarBanda(rel::TipoBanda::Detalhe, 15);
    RLDetailGrid1->setFonte(Arial(9));

    rlAgenciaRel = RotuloEm(RLBand2, QRectF(LarguraBandas / 2 - 130, 4, 260, 16), QStringLiteral("Nome da Agência"),
                            Arial(12, true, true));
    rlAgenciaRel->setAlinhamento(Qt::AlignHCenter | Qt::AlignTop);
    rlAgenciaRel->setVisible(false);
    // A descendant that assigns its own function to Rep1.antesImprimir replaces this look-up, and
    // m_agencia then stays empty.
    Rep1.antesImprimir = [this](bool &) { LerAgencia(); };
    RLBand2->antesImprimir = [this](rel::Banda &, bool &) { RLBand2BeforePrint(); };
}

void TFrm_RelPai::AdicionarColuna(const QString &titulo, const QString &campo, qreal esquerda, qreal largura,
                                  const QString &formato)
{
    RotuloEm(RLBand4, QRectF(esquerda, 3, largura, 16), titulo, Arial(13, true));
    // The heading is already placed, so a column without a field still has its title above the
    // space the descendant fills.
    if (campo.isEmpty())
        return;
    auto *texto = RLDetailGrid1->adicionar<rel::TextoCampo>(QRectF(esquerda, 3, largura, 12), campo, formato);
    texto->setAjustarLargura(false);
}

void TFrm_RelPai::SetPaisagem()
{
    // The base goes first: it turns the page, and only then does larguraUtil give the width whose
    // middle is wanted. The label is 260 wide, hence half of it, 130, to the left of the centre.
    TFrm_RelPaiSimples::SetPaisagem();
    rlAgenciaRel->setArea(QRectF(Rep1.larguraUtil() / 2 - 130, 4, 260, 16));
}

// One look-up per generation; a code that names no agency, or a failed
// look-up, prints no line and shows nothing.
void TFrm_RelPai::LerAgencia()
{
    // Cleared before any early return, so that a second generation can't print the name found by
    // the first.
    m_agencia.clear();
    const QString codigo = AgenciaUsuarioLogado ? AgenciaUsuarioLogado().trimmed() : QString();
    if (codigo.isEmpty())
        return;
    try {
        SqlQuery q(DM.SQLConnect());
        q.setSql(QStringLiteral("SELECT AC_NOME FROM AGENCIA WHERE AC_CODIGO = :CODIGO"));
        q.setParam(QStringLiteral("CODIGO"), codigo);
        q.open();
        if (!q.eof())
            m_agencia = QStringLiteral("Agência: ") + q.asString(QStringLiteral("AC_NOME"));
    } catch (const std::exception &) {
        // No agency line when the look-up fails.
    }
}

void TFrm_RelPai::RLBand2BeforePrint()
{
    // Set both ways at each footer, since the same label serves all pages and later generations.
    rlAgenciaRel->setVisible(!m_agencia.isEmpty());
    if (!m_agencia.isEmpty())
        rlAgenciaRel->setTexto(m_agencia);
}

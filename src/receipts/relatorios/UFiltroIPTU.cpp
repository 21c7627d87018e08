/*
 * Asks for cities and rental state, then reruns the report module's property selection with those
 * conditions and prints the result. The constructor swaps the base filter's generic panel for its
 * own radios and a city grid fed by a dataset the dialog owns. BtnImprimirClick extends the SQL
 * text, reopens the shared dataset and passes the finished report to Saida when set, or to
 * EmitirRelatorio. RegistrarRelatorioIPTU makes the dialog available by its window name.
 */
#include "receipts/relatorios/UFiltroIPTU.h"

#include "common/data/Cadeia.h"
#include "common/data/UDM.h"
#include "common/data/UDMReport.h"
#include "common/forms/RegistroJanelas.h"
#include "contracts/reajustes/ListaFiltrada.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "receipts/relatorios/URelIPTU.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

// Ids follow the order of textos, and BtnImprimirClick tests for id 1, so the narrowing choice has
// to stay second. The list must not be empty, as button(0) is checked at the end.
QButtonGroup *Radios(QWidget *dono, QGroupBox *caixa, const QStringList &textos)
{
    auto *grupo = new QButtonGroup(dono);
    auto *layout = new QVBoxLayout(caixa);
    for (const QString &t : textos) {
        auto *r = new QRadioButton(t, caixa);
        // The group's size before the insertion is the new id: 0 for the first button, 1 for the
        // second.
        grupo->addButton(r, int(grupo->buttons().size()));
        layout->addWidget(r);
    }
    layout->addStretch();
    grupo->button(0)->setChecked(true);
    return grupo;
}

} // namespace

// The city list starts from the properties, so only cities with a property appear. The outer joins
// also let through one row with null code and name when a property has no district or city;
// BtnImprimirClick turns that row down.
TFrm_FiltroIPTU::TFrm_FiltroIPTU(QWidget *owner, TDMReport &dmReport)
    : TFrm_FiltroPai(owner, QStringLiteral("QUERY"), &dmReport.cds_imoveisIPTU.dst(), &dmReport.cds_imoveisIPTU)
    , m_dmReport(dmReport)
    , m_cidades(std::make_unique<Cadeia>(nullptr, QStringLiteral("cds_cidadesIPTU"), QStringLiteral("CIDADES"),
                                         QStringLiteral("select DISTINCT CI.CI_CODIGO, CI.CI_NOME FROM imoveis im "
                                                        "left outer join BAIRROS BA on BA.BA_CODIGO = im.im_bairro "
                                                        "left outer join CIDADES CI on CI.CI_CODIGO = ba.ba_cidade "
                                                        "order by ci.ci_nome")))
{
    setObjectName(QStringLiteral("Frm_FiltroIPTU"));
    setWindowTitle(QStringLiteral("IPTU - Relatório"));
    LblTitulo->setText(QStringLiteral("Relatório de IPTU"));

    // The frame's order, range and generic filter make way for the cities
    // and properties choices.
    if (auto *generico = findChild<QFrame *>(QStringLiteral("Panel2")))
        generico->hide();
    auto *painel = new QFrame(this);
    painel->setObjectName(QStringLiteral("PanelIPTU"));
    auto *corpo = new QHBoxLayout(painel);
    auto *escolhas = new QVBoxLayout;
    auto *caixaCidades = new QGroupBox(QStringLiteral(" Cidades"), painel);
    RGCidades = Radios(this, caixaCidades, {QStringLiteral("&Todas"), QStringLiteral("&Selecionada")});
    auto *caixaImoveis = new QGroupBox(QStringLiteral(" Imóveis"), painel);
    RGImoveis = Radios(this, caixaImoveis, {QStringLiteral("&Todos"), QStringLiteral("&Locados")});
    escolhas->addWidget(caixaCidades);
    escolhas->addWidget(caixaImoveis);
    corpo->addLayout(escolhas);

    // The connection and the declared field have to be in place before the open further down.
    m_cidades->dst().setDatabase(dmReport.DM.SQLConnect());
    m_cidades->declarar({{"CI_CODIGO", ds::FieldType::Integer, 0, "Código", 0, "0000"}});
    m_fonteCidades = new ds::DataSource(m_cidades.get(), this);
    GridCidades = new ds::DbGrid(painel);
    GridCidades->setObjectName(QStringLiteral("GridCidades"));
    GridCidades->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridCidades->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridCidades->setDataSource(m_fonteCidades);
    corpo->addWidget(GridCidades, 1);
    // Relies on the base class having a QVBoxLayout, as the cast is unchecked. Position 3 depends
    // on the widgets the base has already placed.
    static_cast<QVBoxLayout *>(layout())->insertWidget(3, painel, 1);
    m_cidades->open();
    m_cidades->field(QStringLiteral("CI_NOME")).setDisplayLabel(QStringLiteral("Nome"));
    setFixedSize(560, 380);
}

TFrm_FiltroIPTU::~TFrm_FiltroIPTU()
{
    // Grid, source and dataset go in that order. As child objects the first two would otherwise
    // live until the QWidget destructor, after the m_cidades member is already gone.
    delete GridCidades;
    delete m_fonteCidades;
}

void TFrm_FiltroIPTU::BtnImprimirClick()
{
    // Resets the preview flag on every way out, including the return for a missing city, so the
    // next click does not inherit it.
    const auto fim = qScopeGuard([this] { PreVisualizar = false; });
    Cadeia &imoveis = m_dmReport.cds_imoveisIPTU;
    QString condicao;
    QVariant cidade;
    if (RGImoveis->checkedId() == 1)
        condicao += QStringLiteral(" and IM.IM_STATUS = 'L'");
    if (RGCidades->checkedId() == 1) {
        // Null when the list is closed or empty, or when the current row is the one without a
        // city. The message then comes before the report's dataset is touched.
        cidade = m_cidades->isActive() && !m_cidades->isEmpty() ? m_cidades->field(QStringLiteral("CI_CODIGO")).value() : QVariant();
        if (cidade.isNull()) {
            Dialogos::MessageBox(QStringLiteral("Selecione na lista a cidade do relatório."), QStringLiteral("Atenção (IPTU)"),
                                 Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
            return;
        }
        // The text gets only a placeholder; the code itself is bound below, once the new SQL is
        // set.
        condicao += QStringLiteral(" and CI.CI_CODIGO = :PCIDADE");
    }
    imoveis.close();
    imoveis.dst().close();
    // Starting from SQLOriginal when it is filled keeps conditions of an earlier run from piling
    // up. The base must already have a WHERE clause and no ORDER BY: rented plus one city appends
    // " and IM.IM_STATUS = 'L' and CI.CI_CODIGO = :PCIDADE" and then the order.
    const QString base = SQLOriginal.isEmpty() ? imoveis.dst().sql() : SQLOriginal;
    imoveis.dst().setSql(base + condicao + QStringLiteral(" order by CI.CI_CODIGO, CL.CL_NOME"));
    if (!cidade.isNull())
        imoveis.dst().setParam(QStringLiteral("PCIDADE"), cidade);
    // Clears any index on the dataset, so the rows keep the order of the SQL.
    imoveis.setIndexFieldNames({});
    imoveis.open();
    // The report lives on the stack, so a Saida handler must finish with it before returning.
    TFrm_RelIPTU relatorio(this, m_dmReport.DM, imoveis);
    if (Saida)
        Saida(relatorio, PreVisualizar);
    else
        EmitirRelatorio(relatorio);
}

// The module is asked for when the window is opened, not at registration. If it is null then, no
// window is created.
void RegistrarRelatorioIPTU(RegistroJanelas &registro, std::function<TDMReport *()> dmReport)
{
    registro.RegistrarJanela(QStringLiteral("TFrm_FiltroIPTU"), [dmReport](QWidget *dono) -> QWidget * {
        TDMReport *m = dmReport();
        return m ? new TFrm_FiltroIPTU(dono, *m) : nullptr;
    });
}

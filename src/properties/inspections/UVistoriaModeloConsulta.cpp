/*
 * Lets the user choose a template and apply it to one inspection. One grid shows the templates,
 * another the items of the selected template, and a memo the text of the selected item. Signals
 * from the templates' data source run ModeloAlterado, which reopens the items under the new key;
 * signals from the items' data source run ItemAlterado, which refreshes the memo. BtnOKClick makes
 * the checks, asks for confirmation and leaves the writing to vistorias::AplicarModelo.
 */
#include "properties/inspections/UVistoriaModeloConsulta.h"

#include "common/data/UDM.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "common/forms/ControlesEdicao.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The kind is kept by reference, so it must outlive the dialog, as the static objects of
// VistoriaDeEntrada and VistoriaDeSaida do. The inspection is copied. `temItens` decides whether
// the replacement has to be confirmed.
TFrmVistoriaModeloConsulta::TFrmVistoriaModeloConsulta(QWidget *parent, TDM &dm, const TipoVistoria &tipo, int imovel,
                                                       const vistorias::Vistoria &vistoria, bool temItens)
    : QDialog(parent)
    , m_dm(dm)
    , m_tipo(tipo)
    , m_imovel(imovel)
    , m_vistoria(vistoria)
    , m_temItens(temItens)
{
    setObjectName(QStringLiteral("FrmVistoriaModeloConsulta"));
    setWindowTitle(QStringLiteral("Seleção de Modelo de Vistoria"));
    // Both datasets belong to the data module and are shared with it, so one that is already open
    // is used as it is.
    if (!m_dm.cds_vistoriamod.isActive())
        m_dm.cds_vistoriamod.open();
    if (!m_dm.cds_vistoriamoditem.isActive())
        m_dm.cds_vistoriamoditem.open();
    // The template's key would be the same on each line, and the text has its own memo. The
    // setting is made on the shared dataset's fields, not on the grid.
    for (const char *oculto : {"VT_MODELO", "VT_DESCRICAO"})
        m_dm.cds_vistoriamoditem.field(QString::fromLatin1(oculto)).setVisible(false);

    auto *v = new QVBoxLayout(this);
    LblTitulo = new QLabel(this);
    LblTitulo->setObjectName(QStringLiteral("LblTitulo"));
    QFont negrito = LblTitulo->font();
    negrito.setBold(true);
    negrito.setPointSize(negrito.pointSize() + 4);
    LblTitulo->setFont(negrito);
    v->addWidget(LblTitulo);

    auto *g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Modelos"), this), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Itens"), this), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Situação"), this), 0, 2);
    auto *modelos = new ds::DataSource(&m_dm.cds_vistoriamod, this);
    DBGrid1 = new ds::DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // Typing in the grid would change the shared templates, so editing is switched off here and in
    // the items' grid.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setDataSource(modelos);
    g->addWidget(DBGrid1, 1, 0);
    auto *itens = new ds::DataSource(&m_dm.cds_vistoriamoditem, this);
    DBGrid2 = new ds::DbGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid2->setDataSource(itens);
    g->addWidget(DBGrid2, 1, 1);
    DBMemo1 = new QPlainTextEdit(this);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    // Not bound to a field: ItemAlterado fills it.
    DBMemo1->setReadOnly(true);
    g->addWidget(DBMemo1, 1, 2);
    g->setColumnStretch(0, 2);
    g->setColumnStretch(1, 2);
    g->setColumnStretch(2, 3);
    v->addLayout(g, 1);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    BtnOK = new QPushButton(QStringLiteral("&Usar Modelo"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    botoes->addWidget(BtnOK);
    botoes->addWidget(BtnCancelar);
    v->addLayout(botoes);

    connect(BtnOK, &QPushButton::clicked, this, Seguro([this] { BtnOKClick(); }));
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Moving to another row and a change of the dataset as a whole can both change the selected
    // template, so both signals lead to the same slot.
    for (auto sinal : {&ds::DataSource::scrolled, &ds::DataSource::dataSetChanged})
        connect(modelos, sinal, this, &TFrmVistoriaModeloConsulta::ModeloAlterado);
    for (auto sinal : {&ds::DataSource::scrolled, &ds::DataSource::dataSetChanged})
        connect(itens, sinal, this, &TFrmVistoriaModeloConsulta::ItemAlterado);
    // Signals sent before the connections above reached no one, so the first template's items are
    // brought in by hand.
    ModeloAlterado();
    resize(900, 480);
}

QString TFrmVistoriaModeloConsulta::PerguntaSubstituir()
{
    return QStringLiteral("Vistoria do imóvel já possui informações.\rSe você utilizar este modelo as informações cadastradas anteriormente "
                          "serão perdidas.\r\rDeseja realmente utilizar este modelo de vistoria?");
}

// The items shown follow the selected template.
void TFrmVistoriaModeloConsulta::ModeloAlterado()
{
    Cadeia &itens = m_dm.cds_vistoriamoditem;
    // Reopening would throw away an item that is being edited, so the list stays as it is.
    if (itens.state() == ds::DataSetState::Edit || itens.state() == ds::DataSetState::Insert)
        return;
    // With no template the parameter gets a null of integer type, which keeps its type while
    // holding no key.
    const QVariant modelo = m_dm.cds_vistoriamod.isEmpty() ? QVariant(QMetaType::fromType<int>())
                                                           : m_dm.cds_vistoriamod.field(QStringLiteral("VM_CODIGO")).value();
    // The dataset can report changes without another template being selected. Without this test
    // each of them would reload the items and lose the selected one.
    if (itens.isActive() && itens.param(QStringLiteral("PVT_MODELO")) == modelo)
        return;
    // The new key takes effect when the query runs again, so the parameter is set between close
    // and open.
    itens.close();
    itens.setParam(QStringLiteral("PVT_MODELO"), modelo);
    itens.open();
}

void TFrmVistoriaModeloConsulta::ItemAlterado()
{
    const Cadeia &itens = m_dm.cds_vistoriamoditem;
    // ModeloAlterado closes the items while it changes the key, so this can run with no dataset
    // open; the test comes before the field is read, and the memo is then emptied.
    DBMemo1->setPlainText(itens.isActive() && !itens.isEmpty() ? itens.field(QStringLiteral("VT_DESCRICAO")).asString() : QString());
}

// Even a fresh inspection holds its blank item 1, so the question comes on
// every existing inspection. A template without items would only erase it.
void TFrmVistoriaModeloConsulta::BtnOKClick()
{
    if (m_dm.cds_vistoriamod.isEmpty())
        return;
    const int modelo = m_dm.cds_vistoriamod.field(QStringLiteral("VM_CODIGO")).asInteger();
    // Counted in the database rather than in the grid's dataset, so items added or removed since
    // it was loaded are taken into account.
    if (vistorias::ItensDoModelo(m_dm.SQLConnect(), modelo) == 0) {
        Dialogos::MessageBox(QStringLiteral("Este modelo de vistoria não possui itens."), QStringLiteral("Atenção"),
                             Dialogos::MB_OK | Dialogos::MB_ICONWARNING);
        return;
    }
    // Without existing items the question is skipped. Any answer other than Sim leaves the
    // inspection and the dialog as they are.
    if (m_temItens && Dialogos::MessageDlg(PerguntaSubstituir(), Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao)
                          != Dialogos::Sim)
        return;
    // AplicarModelo counts the items again in its transaction and returns false if they have gone
    // since the check above; the dialog then stays open.
    if (vistorias::AplicarModelo(m_dm.SQLConnect(), m_tipo, m_imovel, m_vistoria, modelo))
        accept();
}

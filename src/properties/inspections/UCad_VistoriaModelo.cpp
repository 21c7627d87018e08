/*
 * Lets the user maintain inspection templates and, on a second tab, the numbered items of the
 * current one. The base form handles the template row, while this class keeps the item set on the
 * same template: a signal from the template source leads to DtSrcDataChange, which reopens the
 * items with the template's code as parameter. DtSrcStateChange then derives the tab, the buttons
 * and the text preview from both sets. Adding or changing an item first puts the item set into
 * insert or edit state and then hands it to a TFrm_Vistoria editor. Both sets belong to the data
 * module and are held here by reference.
 */
#include "properties/inspections/UCad_VistoriaModelo.h"

#include "common/data/ComandosSql.h"
#include "common/data/UDM.h"
#include "common/forms/ControlesEdicao.h"
#include "common/forms/PassosCadastro.h"
#include "common/library/DireitosUsuario.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"
#include "properties/inspections/UVistoria.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// True while a row is pending, whether new or changed. DtSrcDataChange uses it to leave the items
// alone, and the delete button to refuse.
bool Editando(const ds::DataSet &d)
{
    return d.state() == ds::DataSetState::Edit || d.state() == ds::DataSetState::Insert;
}

} // namespace

TFrm_Cad_VistoriaModelo::TFrm_Cad_VistoriaModelo(QWidget *owner, TDM &dm)
    : TFrm_Cad_Pai(owner, CreateQuery(dm.cds_vistoriamod.dst()), dm.cds_vistoriamod, QStringLiteral("Frm_Cad_VistoriaModelo"))
    , m_dm(dm)
    , m_modelos(dm.cds_vistoriamod)
    , m_itens(dm.cds_vistoriamoditem)
    , DtSrcItens(new ds::DataSource(&dm.cds_vistoriamoditem, this))
{
    setWindowTitle(QStringLiteral("VISTORIA - Modelo"));
    LblTitulo->setText(QStringLiteral("Cadastro de Modelos de Vistoria"));

    auto *f = new QFormLayout(TSCadastro);
    DBEdtCodigo = new QLineEdit(TSCadastro);
    DBEdtCodigo->setObjectName(QStringLiteral("DBEdtCodigo"));
    // The code is read-only and skipped by the Tab key because btnIncluirClick has it filled
    // through IncluirComChaveNova.
    DBEdtCodigo->setReadOnly(true);
    DBEdtCodigo->setFocusPolicy(Qt::NoFocus);
    DBEdtCodigo->setFixedWidth(80);
    ds::FieldBinding::ligar(DBEdtCodigo, DtSrc, QStringLiteral("VM_CODIGO"));
    f->addRow(QStringLiteral("Código"), DBEdtCodigo);
    DBEdtDescricao = new QLineEdit(TSCadastro);
    DBEdtDescricao->setObjectName(QStringLiteral("DBEdtDescricao"));
    ds::FieldBinding::ligar(DBEdtDescricao, DtSrc, QStringLiteral("VM_DESCRICAO"));
    f->addRow(QStringLiteral("Descrição"), DBEdtDescricao);

    TSItens = new QWidget;
    TSItens->setObjectName(QStringLiteral("TSItens"));
    auto *h = new QHBoxLayout(TSItens);
    // The template code would repeat on each line, and the description is shown in the memo beside
    // the grid, so neither gets a column.
    for (const char *oculto : {"VT_MODELO", "VT_DESCRICAO"})
        m_itens.field(QString::fromLatin1(oculto)).setVisible(false);
    DBGridItens = new ds::DbGrid(TSItens);
    DBGridItens->setObjectName(QStringLiteral("DBGridItens"));
    DBGridItens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridItens->setDataSource(DtSrcItens);
    h->addWidget(DBGridItens, 2);
    DBMemoItem = new QPlainTextEdit(TSItens);
    DBMemoItem->setObjectName(QStringLiteral("DBMemoItem"));
    DBMemoItem->setReadOnly(true);
    h->addWidget(DBMemoItem, 3);
    auto *botoes = new QVBoxLayout;
    BtnIncluirVistoria = new QPushButton(QStringLiteral("&Incluir"), TSItens);
    BtnIncluirVistoria->setObjectName(QStringLiteral("BtnIncluirVistoria"));
    BtnAlterarVistoria = new QPushButton(QStringLiteral("&Alterar"), TSItens);
    BtnAlterarVistoria->setObjectName(QStringLiteral("BtnAlterarVistoria"));
    BtnExcluirVistoria = new QPushButton(QStringLiteral("&Excluir"), TSItens);
    BtnExcluirVistoria->setObjectName(QStringLiteral("BtnExcluirVistoria"));
    for (QPushButton *b : {BtnIncluirVistoria, BtnAlterarVistoria, BtnExcluirVistoria})
        botoes->addWidget(b);
    botoes->addStretch();
    h->addLayout(botoes);
    PageControl1->addTab(TSItens, QStringLiteral("Itens"));

    connect(BtnIncluirVistoria, &QPushButton::clicked, this, Seguro([this] { BtnIncluirVistoriaClick(); }));
    connect(BtnAlterarVistoria, &QPushButton::clicked, this, Seguro([this] { BtnAlterarVistoriaClick(); }));
    connect(BtnExcluirVistoria, &QPushButton::clicked, this, Seguro([this] { BtnExcluirVistoriaClick(); }));
    // Connected before DtSrcStateChange on purpose or not, the order matters: Qt calls slots in
    // connection order, so on dataSetChanged the items are reloaded before the buttons and the
    // preview read them.
    for (auto sinal : {&ds::DataSource::scrolled, &ds::DataSource::dataSetChanged})
        connect(DtSrc, sinal, this, Seguro([this] { DtSrcDataChange(); }));
    for (auto sinal : {&ds::DataSource::stateChanged, &ds::DataSource::dataSetChanged})
        connect(DtSrc, sinal, this, &TFrm_Cad_VistoriaModelo::DtSrcStateChange);
    // The item source needs its own connections, since moving between items changes the preview
    // without touching the template source.
    for (auto sinal : {&ds::DataSource::stateChanged, &ds::DataSource::scrolled, &ds::DataSource::dataSetChanged})
        connect(DtSrcItens, sinal, this, &TFrm_Cad_VistoriaModelo::DtSrcStateChange);
    resize(900, 560);
}

void TFrm_Cad_VistoriaModelo::FormCreate()
{
    TFrm_Cad_Pai::FormCreate();
    // Keeps the statement as it stands when the form is created. Nothing later overwrites this
    // copy, so each quick search starts from it and not from the previous search.
    m_sqlPesquisa = m_modelos.dst().sql();
    // With the flag at "C" the form is made read-only. The item buttons are this class's own, so
    // they are hidden here, and their handlers also test somenteLeitura().
    if (DireitosUsuario::Flag(QStringLiteral("US_CADMODVISTORIAS")).trimmed() == QLatin1String("C")) {
        SomenteLeitura();
        for (QPushButton *b : {BtnIncluirVistoria, BtnAlterarVistoria, BtnExcluirVistoria})
            b->hide();
    }
}

void TFrm_Cad_VistoriaModelo::FormShow()
{
    TFrm_Cad_Pai::FormShow();
    // Fills the window once by hand, in this order: the items must be loaded before the buttons
    // and the preview are worked out from them.
    DtSrcDataChange();
    DtSrcStateChange();
}

void TFrm_Cad_VistoriaModelo::btnIncluirClick()
{
    TFrm_Cad_Pai::btnIncluirClick();
    if (controle().somenteLeitura())
        return;
    // A new key is requested only if the control reports a blank record after the base's insert.
    // Otherwise the row is left as it is and just the tab and focus change.
    if (controle().emBranco())
        IncluirComChaveNova(*this, m_modelos, QStringLiteral("VM_CODIGO"));
    PageControl1->setCurrentWidget(TSCadastro);
    DBEdtDescricao->setFocus();
}

void TFrm_Cad_VistoriaModelo::btnGravarClick()
{
    TFrm_Cad_Pai::btnGravarClick();
    MostrarSoGravado(*this, m_modelos, QStringLiteral("VM_CODIGO"));
}

void TFrm_Cad_VistoriaModelo::BtnExecutaPesquisaClick()
{
    const QString texto = EdtPesquisa->text().trimmed();
    // An empty box passes a default PesquisaRapida, without a criterion, and the filter panel is
    // then hidden. Other text is searched against the code and the description.
    AplicarPesquisaRapida(*this, m_modelos, m_sqlPesquisa,
                          texto.isEmpty() ? PesquisaRapida{} : MontarPesquisa(DefPesquisa{"VM_CODIGO", "VM_DESCRICAO"}, texto));
    if (texto.isEmpty())
        pnFiltro->hide();
}

// The items shown are the current template's.
void TFrm_Cad_VistoriaModelo::DtSrcDataChange()
{
    // Reloading closes the item set, so it is put off while an item is being inserted or changed.
    if (Editando(m_itens) || !m_modelos.isActive())
        return;
    // Without a template the parameter becomes a null that still has the int type.
    const QVariant modelo = m_modelos.isEmpty() ? QVariant(QMetaType::fromType<int>()) : m_modelos.field(QStringLiteral("VM_CODIGO")).value();
    // Skips the reload when the items already belong to this template. If template 7 is renamed
    // and saved, for example, its items stay open.
    if (m_itens.isActive() && m_itens.param(QStringLiteral("PVT_MODELO")) == modelo)
        return;
    m_itens.close();
    m_itens.setParam(QStringLiteral("PVT_MODELO"), modelo);
    m_itens.open();
}

void TFrm_Cad_VistoriaModelo::DtSrcStateChange()
{
    // A template still being typed counts too, so the tab also shows during the insert of the
    // first one.
    const bool comModelo = m_modelos.isActive() && (!m_modelos.isEmpty() || Editando(m_modelos));
    PageControl1->setTabVisible(PageControl1->indexOf(TSItens), comModelo);
    const bool comItens = m_itens.isActive() && !m_itens.isEmpty();
    BtnIncluirVistoria->setEnabled(comModelo);
    BtnAlterarVistoria->setEnabled(comItens);
    BtnExcluirVistoria->setEnabled(comItens);
    mostrarItem();
}

void TFrm_Cad_VistoriaModelo::mostrarItem()
{
    const QString texto = m_itens.isActive() && !m_itens.isEmpty() ? m_itens.field(QStringLiteral("VT_DESCRICAO")).asString() : QString();
    // This runs on many signals, and setPlainText resets the cursor and scroll position, so an
    // unchanged text is left alone.
    if (DBMemoItem->toPlainText() != texto)
        DBMemoItem->setPlainText(texto);
}

// Expects the item set to be in insert or edit state already, as both callers arrange. The
// template's description is handed to the editor for display, and the buttons and preview are
// refreshed after Exibir returns.
void TFrm_Cad_VistoriaModelo::editarItem()
{
    TFrm_Vistoria editor(this, m_itens, QStringLiteral("VT_DESCRITEM"), QStringLiteral("VT_DESCRICAO"));
    editor.MostrarModelo(m_modelos.field(QStringLiteral("VM_DESCRICAO")).asString());
    editor.Exibir();
    DtSrcStateChange();
}

void TFrm_Cad_VistoriaModelo::BtnIncluirVistoriaClick()
{
    if (controle().somenteLeitura() || !m_modelos.isActive() || m_modelos.isEmpty())
        return;
    // Brings the items onto the current template before a row is appended to them.
    DtSrcDataChange();
    const QVariant modelo = m_modelos.field(QStringLiteral("VM_CODIGO")).value();
    const QVariant maior =
        LerValorSql(m_dm.SQLConnect(), QStringLiteral("select max(VT_ITEM) FROM VISTORIAMODITEM WHERE VT_MODELO = :PMODELO"), {{QStringLiteral("PMODELO"), modelo}});
    m_itens.append();
    m_itens.field(QStringLiteral("VT_MODELO")).setValue(modelo);
    // Numbers run per template from the highest one stored: none gives 1, and items 1, 2 and 4
    // give 5, so a gap is not filled.
    m_itens.field(QStringLiteral("VT_ITEM")).setValue(maior.isNull() ? 1 : maior.toInt() + 1);
    editarItem();
}

void TFrm_Cad_VistoriaModelo::BtnAlterarVistoriaClick()
{
    if (controle().somenteLeitura() || !m_itens.isActive() || m_itens.isEmpty())
        return;
    m_itens.edit();
    editarItem();
}

void TFrm_Cad_VistoriaModelo::BtnExcluirVistoriaClick()
{
    if (controle().somenteLeitura() || !m_itens.isActive() || m_itens.isEmpty())
        return;
    // A pending item has to be saved or cancelled first, so the delete is refused with a message.
    if (Editando(m_itens)) {
        Dialogos::MessageBox(QStringLiteral("Não foi possível excluir o registro. Por favor, grave ou cancele as alterações."),
                             QStringLiteral("Erro (Excluir)"), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        return;
    }
    // Any answer other than Sim leaves the item in place.
    if (Dialogos::MessageDlg(QStringLiteral("Deseja realmente excluir este registro?"), Dialogos::Tipo::Confirmacao,
                             Dialogos::BotaoSim | Dialogos::BotaoNao)
        == Dialogos::Sim)
        m_itens.deleteRecord();
}

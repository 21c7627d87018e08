/*
 * Registry screen where indexes are the master list and their values the detail. Each change
 * reported by the index source leads to DtSrcDataChange, which reopens the values for the current
 * ID_CODIGO; both value grids show that one dataset through DsIndiceValor. The constructor builds
 * the tabs and connects the sources, and FormCreate then keeps the search text, fills the link and
 * applies the user's rights. The datasets belong to the TDM passed in, so it must outlive the
 * screen.
 */
#include "contracts/reajustes/UCad_Indices.h"

#include "common/data/UDM.h"
#include "common/forms/PassosCadastro.h"
#include "common/library/ArquivosIni.h"
#include "common/library/DireitosUsuario.h"
#include "contracts/reajustes/ListaFiltrada.h"
#include "contracts/reajustes/U_ValorIndice.h"
#include "platform/data/DataSource.h"
#include "platform/ui/AreaTrabalho.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/TratamentoErro.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString AbraRegistro = QStringLiteral("Abra um registro antes de alterar os dados!");

// Values of 0 or below in red; a selected row keeps the text colour as its fill.
void PintarValores(ds::DbGrid *grade)
{
    grade->onDrawRow = [](ds::DataSet &d, int, ds::DbGrid::EstiloLinha &estilo) {
        const Currency valor = d.field(QStringLiteral("IV_VALOR")).asCurrency();
        estilo.texto = valor <= Currency() ? QColor(Qt::red) : QColor(Qt::black);
    };
}

// Both value grids are built here so they share columns, colours and the ban on typing in a cell;
// values change through the dialog and the buttons instead.
ds::DbGrid *GradeValores(QWidget *pai, const char *nome, ds::DataSource *fonte)
{
    auto *grade = new ds::DbGrid(pai);
    grade->setObjectName(QString::fromLatin1(nome));
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setDataSource(fonte);
    PintarValores(grade);
    MostrarSoCampos(grade, {QStringLiteral("IV_MES"), QStringLiteral("IV_VALOR")});
    return grade;
}

void Informar(const QString &texto)
{
    Dialogos::MessageDlg(texto, Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
}

} // namespace

QString EnderecoIGPM()
{
    // A setting without a scheme, with another scheme or without a host gives an empty string,
    // which callers take as no link. The setting is read again on each call.
    const QUrl url(LerIniSistema(QStringLiteral("CONFIG"), QStringLiteral("ENDERECO_IGPM"),
                                 QStringLiteral("https://portalibre.fgv.br/igp")).trimmed());
    const QString esquema = url.scheme().toLower();
    return url.isValid() && (esquema == u"http" || esquema == u"https") && !url.host().isEmpty() ? url.toString() : QString();
}

TFrm_Cad_Indices::TFrm_Cad_Indices(QWidget *owner, TDM &dm)
    : TFrm_Cad_Pai(owner, CreateDataSet(dm.cds_indices.dst()), dm.cds_indices, QStringLiteral("Frm_Cad_Indices"))
    , DsIndiceValor(new ds::DataSource(&dm.cds_indicevalor, this))
    , m_dm(dm)
{
    setWindowTitle(QStringLiteral("ÍNDICES - Cadastro"));
    LblTitulo->setText(QStringLiteral("Cadastro de Índices"));
    montarConsulta();
    montarCadastro();
    // Three signals share one handler, because opening, moving and editing can each change the
    // current index. The repeats cost little, as the handler returns at once when the index is the
    // same.
    connect(DtSrc, &ds::DataSource::dataChanged, this, &TFrm_Cad_Indices::DtSrcDataChange);
    connect(DtSrc, &ds::DataSource::scrolled, this, &TFrm_Cad_Indices::DtSrcDataChange);
    connect(DtSrc, &ds::DataSource::dataSetChanged, this, &TFrm_Cad_Indices::DtSrcDataChange);
    connect(DsIndiceValor, &ds::DataSource::scrolled, this, &TFrm_Cad_Indices::DsIndiceValorDataChange);
    connect(DsIndiceValor, &ds::DataSource::dataSetChanged, this, &TFrm_Cad_Indices::DsIndiceValorDataChange);
    resize(QSize(820, 560));
}

void TFrm_Cad_Indices::montarConsulta()
{
    auto *painel = new QWidget(TSConsulta);
    auto *v = new QVBoxLayout(painel);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(new QLabel(QStringLiteral("Variações"), painel));
    DBGrid1 = GradeValores(painel, "DBGrid1", DsIndiceValor);
    v->addWidget(DBGrid1, 1);
    auto *botoes = new QHBoxLayout;
    // The button pointer is taken by reference, so the lambda fills the class member itself.
    const auto botao = [&](QPushButton *&b, const char *nome, const QString &texto, const QString &dica) {
        b = new QPushButton(texto, painel);
        b->setObjectName(QString::fromLatin1(nome));
        b->setToolTip(dica);
        botoes->addWidget(b);
    };
    botao(BtnIncluirValor, "BtnIncluirValor", QStringLiteral("&Incluir"), QStringLiteral("Incluir um novo registro"));
    botao(BtnAlterarValor, "BtnAlterarValor", QStringLiteral("&Alterar"), QStringLiteral("Alterar este registro"));
    botao(BtnExcluirValor, "BtnExcluirValor", QStringLiteral("&Excluir"), QStringLiteral("Excluir este registro"));
    v->addLayout(botoes);
    auto *nota = new QLabel(QStringLiteral("Obs.: Informe apenas as variações. Confira as variações do IGPM em:"), painel);
    nota->setWordWrap(true);
    v->addWidget(nota);
    Label5 = new QLabel(painel);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setTextFormat(Qt::RichText);
    // The label does not open links on its own; activating one emits linkActivated, which reaches
    // Label5Click.
    Label5->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    v->addWidget(Label5);

    // The list and the values side by side.
    auto *consulta = static_cast<QVBoxLayout *>(TSConsulta->layout());
    // The list grid leaves its old place in the base layout before it joins the new row, where
    // stretches of 2 and 1 give it about two thirds of the width. The base class must have given
    // TSConsulta a QVBoxLayout, as the cast is not checked.
    consulta->removeWidget(DBGridLista);
    auto *lado = new QHBoxLayout;
    lado->addWidget(DBGridLista, 2);
    lado->addWidget(painel, 1);
    consulta->insertLayout(0, lado, 1);

    connect(BtnIncluirValor, &QPushButton::clicked, this, &TFrm_Cad_Indices::BtnIncluirValorClick);
    connect(BtnAlterarValor, &QPushButton::clicked, this, &TFrm_Cad_Indices::BtnAlterarValorClick);
    // Exceptions must not leave a Qt slot, so they are caught here. The other two buttons need no
    // such wrapper because abrirValor catches its own.
    connect(BtnExcluirValor, &QPushButton::clicked, this, [this] {
        try {
            BtnExcluirValorClick();
        } catch (...) {
            TratarErro(std::current_exception());
        }
    });
    connect(Label5, &QLabel::linkActivated, this, &TFrm_Cad_Indices::Label5Click);
}

void TFrm_Cad_Indices::montarCadastro()
{
    DBTCodigo = new QLabel(TSCadastro);
    DBTCodigo->setObjectName(QStringLiteral("DBTCodigo"));
    ds::FieldBinding::ligar(DBTCodigo, DtSrc, QStringLiteral("ID_CODIGO"));
    EdtDescricao = new QLineEdit(TSCadastro);
    EdtDescricao->setObjectName(QStringLiteral("EdtDescricao"));
    EdtDescricao->setToolTip(QStringLiteral("Informe a descrição do índice"));
    ds::FieldBinding::ligar(EdtDescricao, DtSrc, QStringLiteral("ID_INDICE"));
    auto *tipo = new QGroupBox(QStringLiteral("Tipo"), TSCadastro);
    tipo->setObjectName(QStringLiteral("RGTipo"));
    tipo->setToolTip(QStringLiteral("Selecione o tipo de índice"));
    RGTipo = new QButtonGroup(tipo);
    auto *opcoes = new QHBoxLayout(tipo);
    for (const QString &texto : {QStringLiteral("&Moeda"), QStringLiteral("&Percentual")}) {
        auto *opcao = new QRadioButton(texto, tipo);
        // The id is the number of buttons so far, read before this one joins: 0 for Moeda and 1
        // for Percentual. That matches the order of "M" and "P" in the binding below, so the two
        // lists must change together.
        RGTipo->addButton(opcao, RGTipo->buttons().size());
        opcoes->addWidget(opcao);
    }
    ds::FieldBinding::ligar(RGTipo, DtSrc, QStringLiteral("ID_TIPO"), {QStringLiteral("M"), QStringLiteral("P")});
    DBGrid2 = GradeValores(TSCadastro, "DBGrid2", DsIndiceValor);

    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("Código"), DBTCodigo);
    campos->addRow(QStringLiteral("Descrição"), EdtDescricao);
    campos->addRow(tipo);
    auto *v = new QVBoxLayout(TSCadastro);
    v->addLayout(campos);
    v->addWidget(new QLabel(QStringLiteral("Valores"), TSCadastro));
    v->addWidget(DBGrid2, 1);
}

void TFrm_Cad_Indices::FormCreate()
{
    TFrm_Cad_Pai::FormCreate();
    // Taken before a search can alter the query, so each quick search starts from the full
    // statement and not from the last search.
    SQLPesquisa = m_dm.cds_indices.dst().sql();
    const QString endereco = EnderecoIGPM();
    // Escaping keeps characters such as an ampersand or a quote in the address from breaking the
    // markup.
    Label5->setText(endereco.isEmpty() ? QString() : QStringLiteral("<a href=\"%1\">%1</a>").arg(endereco.toHtmlEscaped()));
    // The value buttons are created by this class, so they are hidden here in addition to the call
    // to SomenteLeitura.
    if (DireitosUsuario::Flag(QStringLiteral("US_CADINDICES")) == QLatin1String("C")) {
        SomenteLeitura();
        for (QPushButton *b : {BtnIncluirValor, BtnAlterarValor, BtnExcluirValor})
            b->hide();
    }
    // Loads the values for the row that is already current, without waiting for a signal.
    DtSrcDataChange();
}

void TFrm_Cad_Indices::DtSrcDataChange()
{
    ds::ClientDataSet &valores = m_dm.cds_indicevalor;
    // With the list closed or empty the parameter becomes an invalid variant, so no index code of
    // an earlier row lingers in it.
    const QVariant indice = m_dm.cds_indices.isActive() && !m_dm.cds_indices.isEmpty()
                                ? m_dm.cds_indices.field(QStringLiteral("ID_CODIGO")).value()
                                : QVariant();
    // Without this check, each edit in the index record would close and reopen the values and lose
    // the user's place among them.
    if (valores.isActive() && m_dm.cds_indicevalor.dst().param(QStringLiteral("PIV_CODIGOINDICE")) == indice)
        return;
    // The parameter changes while the dataset is closed, and the reopening runs the query with it.
    // The cursor then goes to the last row.
    valores.close();
    m_dm.cds_indicevalor.dst().setParam(QStringLiteral("PIV_CODIGOINDICE"), indice);
    valores.open();
    valores.last();
    DsIndiceValorDataChange();
}

void TFrm_Cad_Indices::DsIndiceValorDataChange()
{
    // Only changing and deleting need a current row. BtnIncluirValor stays enabled and abrirValor
    // checks whether a value may be added.
    const bool temValores = m_dm.cds_indicevalor.isActive() && !m_dm.cds_indicevalor.isEmpty();
    BtnAlterarValor->setEnabled(temValores);
    BtnExcluirValor->setEnabled(temValores);
}

void TFrm_Cad_Indices::BtnExecutaPesquisaClick()
{
    TFrm_Cad_Pai::BtnExecutaPesquisaClick();
    const QString texto = EdtPesquisa->text();
    // A blank search means the full list: an active filter is removed, a closed list is opened and
    // the total is shown. Other text is searched for in the code and the description.
    if (texto.trimmed().isEmpty()) {
        if (pnFiltro->isVisible())
            btnRemoverClick();
        if (!m_dm.cds_indices.isActive())
            m_dm.cds_indices.open();
        StsBr1->setText(controle().TotalRegistros());
        return;
    }
    AplicarPesquisaRapida(*this, m_dm.cds_indices, SQLPesquisa,
                          MontarPesquisa({"ID_CODIGO", "ID_INDICE"}, texto));
}

void TFrm_Cad_Indices::btnIncluirClick()
{
    TFrm_Cad_Pai::btnIncluirClick();
    // The new key is assigned only when the base class has left a blank record.
    if (controle().emBranco())
        IncluirComChaveNova(*this, m_dm.cds_indices, QStringLiteral("ID_CODIGO"));
    // The record tab may be hidden, and it has to be visible before it can become the current one.
    PageControl1->setTabVisible(PageControl1->indexOf(TSCadastro), true);
    PageControl1->setCurrentWidget(TSCadastro);
    EdtDescricao->setFocus();
}

void TFrm_Cad_Indices::btnGravarClick()
{
    // If saving throws, the list is left as it is, because the next step is not reached.
    TFrm_Cad_Pai::btnGravarClick();
    MostrarSoGravado(*this, m_dm.cds_indices, QStringLiteral("ID_CODIGO"));
}

void TFrm_Cad_Indices::abrirValor(bool incluindo)
{
    try {
        ds::ClientDataSet &indices = m_dm.cds_indices;
        if (!indices.isActive()) {
            Informar(AbraRegistro);
            return;
        }
        if (incluindo) {
            // A new value needs an index that is already saved, so an insert or edit still in
            // progress is turned away, and so is an empty list. Changing a value skips both
            // checks.
            if (indices.state() != ds::DataSetState::Browse) {
                Informar(QStringLiteral("Por favor, salve ou cancele o registro antes de incluir as variações!"));
                return;
            }
            if (indices.isEmpty()) {
                Informar(QStringLiteral("Por favor, cadastre o índice antes de incluir as variações!"));
                return;
            }
        }
        // The dialog is modal and lives on the stack, so it is gone before this method returns.
        // The try block covers its whole run.
        TFrm_ValorIndice dialogo(this, m_dm, incluindo);
        dialogo.exec();
    } catch (...) {
        TratarErro(std::current_exception());
    }
}

void TFrm_Cad_Indices::BtnIncluirValorClick() { abrirValor(true); }
void TFrm_Cad_Indices::BtnAlterarValorClick() { abrirValor(false); }

void TFrm_Cad_Indices::BtnExcluirValorClick()
{
    if (Dialogos::MessageDlg(QStringLiteral("Deseja realmente excluir este registro?"), Dialogos::Tipo::Confirmacao,
                             Dialogos::BotaoSim | Dialogos::BotaoNao)
        == Dialogos::Sim)
        m_dm.cds_indicevalor.deleteRecord();
}

void TFrm_Cad_Indices::Label5Click()
{
    // The setting is read and checked again at the click, so the page opened can differ from the
    // text of the label if the setting has changed since.
    const QString endereco = EnderecoIGPM();
    if (!endereco.isEmpty())
        AreaTrabalho::Abrir(endereco);
}

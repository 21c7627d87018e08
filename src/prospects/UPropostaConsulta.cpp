/*
 * Lists purchase and rental proposals by filter and shows the selected row in read-only boxes
 * below the grid. The constructor builds the widgets around one list dataset owned by the window,
 * then runs the first search. After that, BtnVerClick turns the filter widgets into arguments for
 * AbrirListaPropostas, and both row moves and reopened data lead to mostrarDetalhes.
 * BtnCadastroClick works differently: it borrows the proposals dataset of the shared data module,
 * gives it another command text while the proposal window is open, and puts the old text back
 * before the list is searched again.
 */
#include "prospects/UPropostaConsulta.h"

#include "common/data/Cadeia.h"
#include "common/data/ComandosSql.h"
#include "common/data/UDM.h"
#include "common/forms/CabecalhoJanela.h"
#include "common/forms/ConsultaCorretores.h"
#include "common/forms/ControlesEdicao.h"
#include "common/forms/ControlesFiltro.h"
#include "common/forms/ExibirModal.h"
#include "common/library/DireitosUsuario.h"
#include "platform/core/Relogio.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "prospects/GradesInteressados.h"
#include "prospects/RegrasPropostas.h"
#include "prospects/UProposta.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

// The date boxes are filled with this format and BtnVerClick parses them with it again.
// QDate::fromString returns an invalid date for text in another layout, so writing and reading
// must keep sharing one constant.
const QString FormatoData = QStringLiteral("dd/MM/yyyy");

// Only the exact flag value "S" counts as a broker user; an empty or different value is treated as
// an ordinary user.
bool usuarioCorretor()
{
    return DireitosUsuario::Flag(QStringLiteral("US_USUARIOECORRETOR")) == u"S";
}

// Checks that the dataset is open and has a row before touching the field, so callers can use it
// at any time and get an empty string when there is nothing to show.
QString textoCampo(const ds::DataSet &d, const char *campo)
{
    return d.isActive() && !d.isEmpty() ? d.field(QString::fromLatin1(campo)).displayText() : QString();
}

// A width of 0 leaves the size to the layout; the detail grid uses that for the long boxes that
// span several columns.
QLineEdit *CaixaLeitura(QWidget *pai, const char *nome, int largura = 0)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(true);
    if (largura > 0)
        e->setFixedWidth(largura);
    return e;
}

} // namespace

TFrm_PropostaConsulta::TFrm_PropostaConsulta(QWidget *owner, TDM &dm)
    : QWidget(owner, Qt::Window)
    , m_dm(dm)
    , m_lista(ListaInteressados(this, "cds_ImovelPropostas", "IMOVELPROPOSTAS"))
{
    setObjectName(QStringLiteral("Frm_PropostaConsulta"));
    setWindowTitle(QStringLiteral("PROPOSTA DE COMPRA/LOCAÇÃO - Consulta"));
    Cadeia &lista = *m_lista;
    // Both value fields are declared before the search that ends the constructor first opens the
    // list. The grid below has no column for them, so the values are seen only in the detail
    // boxes.
    lista.declarar({{"IR_VALORPROPOSTA", ds::FieldType::Currency, 0, "Valor", 0, FormatoValor},
                    {"IR_VALORCONTRAPROPOSTA", ds::FieldType::Currency, 0, "Valor", 0, FormatoValor}});
    for (const char *valor : {"IR_VALORPROPOSTA", "IR_VALORCONTRAPROPOSTA"})
        lista.field(QString::fromLatin1(valor)).onGetText = TDM::ValorExibido;
    m_fonte = new ds::DataSource(&lista, this);
    m_fonte->setAutoEdit(false);

    auto *geral = new QVBoxLayout(this);
    auto *faixa = new QHBoxLayout;
    CabecalhoJanela(this, faixa, QStringLiteral("Consulta de Proposta de Compra/Locação"), QStringLiteral("Velquora"));
    geral->addLayout(faixa);

    auto *filtros = new QHBoxLayout;
    auto *gbMostrar = new QGroupBox(QStringLiteral("Mostrar"), this);
    auto *hm = new QHBoxLayout(gbMostrar);
    RGMostrar = new QButtonGroup(this);
    // The order matters: the index becomes the button id, and BtnVerClick casts that id straight
    // to MostrarPropostas. Reordering or inserting a label without matching the enumeration would
    // select another filter.
    const char *mostrar[] = {"Ativas", "Inativas", "Excluídas", "Todas"};
    for (int i = 0; i < 4; ++i) {
        auto *r = new QRadioButton(QString::fromUtf8(mostrar[i]), gbMostrar);
        RGMostrar->addButton(r, i);
        hm->addWidget(r);
    }
    RGMostrar->button(0)->setChecked(true);
    PnlDatas = new QWidget(gbMostrar);
    PnlDatas->setObjectName(QStringLiteral("PnlDatas"));
    auto *hd = new QHBoxLayout(PnlDatas);
    hd->setContentsMargins(0, 0, 0, 0);
    EdtDe = EditData(PnlDatas);
    EdtDe->setObjectName(QStringLiteral("EdtDe"));
    EdtAte = EditData(PnlDatas);
    EdtAte->setObjectName(QStringLiteral("EdtAte"));
    // The starting period runs from 30 days before today to 30 days after it, which is 61 days
    // counting both ends.
    EdtDe->setText(Relogio::Hoje().addDays(-30).toString(FormatoData));
    EdtAte->setText(Relogio::Hoje().addDays(30).toString(FormatoData));
    hd->addWidget(new QLabel(QStringLiteral("De"), PnlDatas));
    hd->addWidget(EdtDe);
    hd->addWidget(new QLabel(QStringLiteral("até"), PnlDatas));
    hd->addWidget(EdtAte);
    hm->addWidget(PnlDatas);
    // Hidden by hand to match button 0, checked above. The handler that shows and hides this panel
    // listens to idClicked, which a setChecked call does not emit.
    PnlDatas->hide();
    filtros->addWidget(gbMostrar);

    GBCorretor = new QGroupBox(QStringLiteral("Corretor"), this);
    GBCorretor->setObjectName(QStringLiteral("GBCorretor"));
    auto *hc = new QHBoxLayout(GBCorretor);
    RGCorretor = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        auto *r = new QRadioButton(i == 0 ? QStringLiteral("Todos") : QStringLiteral("Individual"), GBCorretor);
        RGCorretor->addButton(r, i);
        hc->addWidget(r);
    }
    RGCorretor->button(0)->setChecked(true);
    PnlCorretor = new QWidget(GBCorretor);
    PnlCorretor->setObjectName(QStringLiteral("PnlCorretor"));
    auto *hpc = new QHBoxLayout(PnlCorretor);
    hpc->setContentsMargins(0, 0, 0, 0);
    EdtCorretor = new QLineEdit(PnlCorretor);
    EdtCorretor->setObjectName(QStringLiteral("EdtCorretor"));
    EdtCorretor->setFixedWidth(60);
    // The look-up on leaving the box depends on this filter; eventFilter recognises the box by its
    // pointer.
    EdtCorretor->installEventFilter(this);
    EdtCorretorNome = CaixaLeitura(PnlCorretor, "EdtCorretorNome", 200);
    BtnCorretor = new QPushButton(QStringLiteral("..."), PnlCorretor);
    BtnCorretor->setObjectName(QStringLiteral("BtnCorretor"));
    BtnCorretor->setAutoDefault(false);
    hpc->addWidget(EdtCorretor);
    hpc->addWidget(EdtCorretorNome);
    hpc->addWidget(BtnCorretor);
    hc->addWidget(PnlCorretor);
    PnlCorretor->hide();
    filtros->addWidget(GBCorretor);
    BtnVer = Botao(this, QStringLiteral("&Ver"));
    BtnVer->setObjectName(QStringLiteral("BtnVer"));
    filtros->addWidget(BtnVer);
    filtros->addStretch();
    geral->addLayout(filtros);

    GridPropostas = GradeInteressados(this, lista, m_fonte,
                                      {{"IR_CODIGO", "Código"},
                                       {"IR_IMOVEL", "Imóvel"},
                                       {"IM_ENDERECO", "Endereço"},
                                       {"IR_CORRETOR", "Corretor"},
                                       {"CO_NOME", "Nome do Corretor"},
                                       {"IR_DATAPROPOSTA", "Data"},
                                       {"IR_HORAPROPOSTA", "Hora"},
                                       {"IR_VALIDADEPROPOSTADIAS", "Dias"},
                                       {"IR_VALIDADEPROPOSTADATA", "Validade"},
                                       {"IR_DATACONTRAPROPOSTA", "Data Contra."},
                                       {"IR_HORACONTRAPROPOSTA", "Hora Contra."},
                                       {"IR_VALIDADECONTRAPROPOSTADIAS", "Dias Contra."},
                                       {"IR_VALIDADECONTRAPROPOSTADATA", "Validade Contra."}});
    GridPropostas->setObjectName(QStringLiteral("GridPropostas"));
    geral->addWidget(GridPropostas, 1);

    // The chosen proposal, read-only.
    auto *detalhes = new QGridLayout;
    EdtImovel = CaixaLeitura(this, "EdtImovel");
    EdtInteressado = CaixaLeitura(this, "EdtInteressado");
    EdtCorretorProposta = CaixaLeitura(this, "EdtCorretorProposta");
    EdtDataProposta = CaixaLeitura(this, "EdtDataProposta", 130);
    EdtValidadeProposta = CaixaLeitura(this, "EdtValidadeProposta", 130);
    EdtValorProposta = CaixaLeitura(this, "EdtValorProposta", 130);
    EdtDataContraproposta = CaixaLeitura(this, "EdtDataContraproposta", 130);
    EdtValidadeContraproposta = CaixaLeitura(this, "EdtValidadeContraproposta", 130);
    EdtValorContraproposta = CaixaLeitura(this, "EdtValorContraproposta", 130);
    const auto rotulo = [this](const QString &t) { return new QLabel(t, this); };
    detalhes->addWidget(rotulo(QStringLiteral("Imóvel")), 0, 0);
    detalhes->addWidget(EdtImovel, 0, 1, 1, 5);
    detalhes->addWidget(rotulo(QStringLiteral("Interessado")), 1, 0);
    detalhes->addWidget(EdtInteressado, 1, 1, 1, 5);
    detalhes->addWidget(rotulo(QStringLiteral("Corretor")), 2, 0);
    detalhes->addWidget(EdtCorretorProposta, 2, 1, 1, 5);
    detalhes->addWidget(rotulo(QStringLiteral("Proposta")), 3, 0);
    detalhes->addWidget(EdtDataProposta, 3, 1);
    detalhes->addWidget(rotulo(QStringLiteral("Validade")), 3, 2);
    detalhes->addWidget(EdtValidadeProposta, 3, 3);
    detalhes->addWidget(rotulo(QStringLiteral("Valor")), 3, 4);
    detalhes->addWidget(EdtValorProposta, 3, 5);
    detalhes->addWidget(rotulo(QStringLiteral("Contraproposta")), 4, 0);
    detalhes->addWidget(EdtDataContraproposta, 4, 1);
    detalhes->addWidget(rotulo(QStringLiteral("Validade")), 4, 2);
    detalhes->addWidget(EdtValidadeContraproposta, 4, 3);
    detalhes->addWidget(rotulo(QStringLiteral("Valor")), 4, 4);
    detalhes->addWidget(EdtValorContraproposta, 4, 5);
    // Column 6 holds no widget and takes the spare width, so the fixed boxes stay next to their
    // labels when the window grows.
    detalhes->setColumnStretch(6, 1);
    geral->addLayout(detalhes);

    auto *botoes = new QHBoxLayout;
    BtnCadastro = Botao(this, QStringLiteral("&Cadastro"));
    BtnCadastro->setObjectName(QStringLiteral("BtnCadastro"));
    BtnFechar = Botao(this, QStringLiteral("&Fechar"));
    BtnFechar->setObjectName(QStringLiteral("BtnFechar"));
    botoes->addStretch();
    botoes->addWidget(BtnCadastro);
    botoes->addWidget(BtnFechar);
    geral->addLayout(botoes);
    resize(1000, 620);

    // The period is offered for every choice except "Ativas", which has id 0. Hiding the panel
    // does not clear it: BtnVerClick passes both dates whichever button is checked.
    connect(RGMostrar, &QButtonGroup::idClicked, this, [this](int id) { PnlDatas->setVisible(id != 0); });
    connect(RGCorretor, &QButtonGroup::idClicked, this, [this](int id) { PnlCorretor->setVisible(id == 1); });
    connect(BtnVer, &QPushButton::clicked, this, Seguro([this] { BtnVerClick(); }));
    connect(BtnCorretor, &QPushButton::clicked, this, Seguro([this] { BtnCorretorClick(); }));
    connect(BtnCadastro, &QPushButton::clicked, this, Seguro([this] { BtnCadastroClick(); }));
    // Goes through the button instead of calling BtnCadastroClick directly, so a double click
    // follows the same path as the button and does nothing while the button is disabled.
    connect(GridPropostas, &ds::DbGrid::cellDoubleClicked, BtnCadastro, [this] { BtnCadastro->click(); });
    connect(BtnFechar, &QPushButton::clicked, this, &QWidget::close);
    // Moving to another row and replacing the data are separate signals, and the detail boxes have
    // to follow both.
    for (auto sinal : {&ds::DataSource::scrolled, &ds::DataSource::dataSetChanged})
        connect(m_fonte, sinal, this, [this] { mostrarDetalhes(); });

    // A broker user sees his own proposals only.
    if (usuarioCorretor()) {
        GBCorretor->hide();
        // BtnVerClick reads the broker from these widgets even when they are hidden, so the choice
        // and the code must be set here, before the first search below.
        RGCorretor->button(1)->setChecked(true);
        EdtCorretor->setText(DireitosUsuario::Flag(QStringLiteral("US_CORRETOR")).trimmed());
    }
    Seguro([this] { BtnVerClick(); })();
}

// Defined here because the header only forward-declares Cadeia, and unique_ptr needs the complete
// type to delete it.
TFrm_PropostaConsulta::~TFrm_PropostaConsulta() = default;

void TFrm_PropostaConsulta::BtnVerClick()
{
    std::optional<int> corretor;
    if (RGCorretor->checkedId() == 1) {
        bool inteiro = false;
        const int codigo = EdtCorretor->text().trimmed().toInt(&inteiro);
        if (inteiro)
            corretor = codigo;
    }
    AbrirListaPropostas(*m_lista, static_cast<MostrarPropostas>(RGMostrar->checkedId()), Relogio::Hoje(),
                        QDate::fromString(EdtDe->text(), FormatoData), QDate::fromString(EdtAte->text(), FormatoData), corretor);
    // Refreshes the boxes directly, so they match the new result without relying on a signal from
    // the data source.
    mostrarDetalhes();
}

// Rewrites every box from the current row. With an empty list textoCampo returns empty strings, so
// nothing of the previous proposal stays on screen.
void TFrm_PropostaConsulta::mostrarDetalhes()
{
    const ds::DataSet &d = *m_lista;
    // Joins code and name as in "12 - Name". Without a code it returns nothing, which avoids a
    // lone dash.
    const auto par = [&d](const char *codigo, const char *nome) {
        const QString c = textoCampo(d, codigo);
        return c.isEmpty() ? QString() : c + QStringLiteral(" - ") + textoCampo(d, nome);
    };
    // Keeps the first five characters of the time, so "14:30:00" is shown as "14:30" after the
    // date. Without a time there is no trailing space.
    const auto quando = [&d](const char *data, const char *hora) {
        const QString h = textoCampo(d, hora);
        return textoCampo(d, data) + (h.isEmpty() ? QString() : u' ' + h.left(5));
    };
    EdtImovel->setText(par("IR_IMOVEL", "IM_ENDERECO"));
    EdtInteressado->setText(par("IR_INTERESSADO", "IN_NOME"));
    EdtCorretorProposta->setText(par("IR_CORRETOR", "CO_NOME"));
    EdtDataProposta->setText(quando("IR_DATAPROPOSTA", "IR_HORAPROPOSTA"));
    EdtValidadeProposta->setText(textoCampo(d, "IR_VALIDADEPROPOSTADATA"));
    EdtValorProposta->setText(textoCampo(d, "IR_VALORPROPOSTA"));
    EdtDataContraproposta->setText(quando("IR_DATACONTRAPROPOSTA", "IR_HORACONTRAPROPOSTA"));
    EdtValidadeContraproposta->setText(textoCampo(d, "IR_VALIDADECONTRAPROPOSTADATA"));
    EdtValorContraproposta->setText(textoCampo(d, "IR_VALORCONTRAPROPOSTA"));
}

void TFrm_PropostaConsulta::EdtCorretorExit()
{
    const QString texto = EdtCorretor->text().trimmed();
    // An empty box is accepted without a query or message, so the user can leave it blank.
    if (texto.isEmpty())
        return;
    // Pads to five digits, "12" becoming "00012"; longer text is not cut. The query below uses the
    // number taken from the unpadded text.
    EdtCorretor->setText(texto.rightJustified(5, u'0'));
    bool inteiro = false;
    const int codigo = texto.toInt(&inteiro);
    SqlQuery q(m_dm.SQLConnect());
    q.setSql(QStringLiteral("select CO_CODIGO, CO_NOME from CORRETOR where CO_CODIGO = :PCODIGO"));
    // Text that is not a number is searched as -1, so it takes the same route as an unknown code
    // instead of needing a message of its own.
    q.setParam(QStringLiteral("PCODIGO"), inteiro ? QVariant(codigo) : QVariant(-1));
    q.open();
    if (!q.eof()) {
        EdtCorretorNome->setText(q.value(1).toString());
        return;
    }
    EdtCorretorNome->clear();
    Dialogos::MessageBox(QStringLiteral("Código do Corretor inválido. Por favor, informe um código válido."),
                         QStringLiteral("Erro (Código do Corretor)"), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
    EdtCorretor->setFocus();
}

// Fills code and name together from the chosen broker, so no query is needed here. Closing the
// look-up without a choice leaves both boxes as they were.
void TFrm_PropostaConsulta::BtnCorretorClick()
{
    // Starts from the broker of the proposal shown, by name.
    const std::optional<CorretorEscolhido> escolhido =
        AbrirConsultaCorretores(this, nullptr, textoCampo(*m_lista, "CO_NOME"));
    if (!escolhido)
        return;
    EdtCorretor->setText(escolhido->codigo.toString().rightJustified(5, u'0'));
    EdtCorretorNome->setText(escolhido->nome);
    BtnVer->setFocus();
}

void TFrm_PropostaConsulta::BtnCadastroClick()
{
    Cadeia &lista = *m_lista;
    if (!lista.isActive() || lista.isEmpty())
        return;
    // Copied before anything is reopened, because the search at the end replaces the rows and the
    // current position with them.
    const QVariant codigo = lista.field(QStringLiteral("IR_CODIGO")).value();
    Cadeia &ir = m_dm.cds_ImovelPropostas;
    // The dataset is shared and is about to be closed, so an edit still pending in it is discarded
    // first.
    if (EmEdicao(ir))
        ir.cancel();
    const QString base = ir.commandText();
    ir.close();
    const bool corretor = usuarioCorretor();
    // The filters of this window are not applied here: the navigator of the proposal window moves
    // through all proposals, or through those of the broker for a broker user. The condition has
    // to stand between the select and its ordering.
    ir.setCommandText(QString::fromLatin1(SqlPropostas) + (corretor ? QStringLiteral(" where IR.IR_CORRETOR = :PCORRETOR") : QString())
                      + QString::fromLatin1(OrdemPropostas));
    if (corretor)
        ir.setParam(QStringLiteral("PCORRETOR"), DireitosUsuario::Flag(QStringLiteral("US_CORRETOR")).trimmed().toInt());
    {
        // Closes the shared dataset and restores its command text when this block ends, also if
        // opening it or showing the window throws. The block ends before BtnVerClick so that the
        // list is searched with the dataset already restored.
        const auto restaura = qScopeGuard([&ir, &base] {
            ir.close();
            ir.setCommandText(base);
        });
        ir.open();
        // The QPointer turns null if the window is destroyed while it is shown, and the delete
        // below then has no effect.
        QPointer<TFrm_Proposta> proposta = new TFrm_Proposta(this, m_dm);
        // The window expects its properties before it is shown, so both are set ahead of
        // ExibirModal.
        proposta->setProperty("proposta", codigo);
        proposta->setProperty("travarCorretor", corretor);
        ExibirModal(proposta, true);
        // Deleted inside the block, so the window is gone before the guard closes the dataset it
        // was working on.
        delete proposta.data();
    }
    // Searches again to pick up what was changed in the proposal window, then looks for the same
    // proposal by its code. After an edit or deletion it may no longer match the filters.
    BtnVerClick();
    lista.locate(QStringLiteral("IR_CODIGO"), codigo);
}

void TFrm_PropostaConsulta::keyPressEvent(QKeyEvent *evento)
{
    // Only a plain Escape closes the window; combined with a modifier it goes on to the default
    // handling.
    if (evento->key() == Qt::Key_Escape && evento->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(evento);
}

bool TFrm_PropostaConsulta::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == EdtCorretor && evento->type() == QEvent::FocusOut)
        Seguro([this] { EdtCorretorExit(); })();
    // The event is passed on after the look-up, so the box still does its own work on losing
    // focus.
    return QWidget::eventFilter(objeto, evento);
}

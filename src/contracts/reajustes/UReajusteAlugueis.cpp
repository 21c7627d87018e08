/*
 * Presents the rows of a RevisaoReajustes in a grid where the user marks, alters, prints, reverses
 * or applies them. The window holds no copy: the grid, the buttons and the print work on
 * m_revisao.CdsRecLocTemp, and the row-level actions follow its current row. Movement and changes
 * in that dataset come back through DSRecLocTemp to DSRecLocTempDataChange, which decides what the
 * current row allows. Closing by any result passes through done(), which first brings the contract
 * registry up to date. The TDM and RevisaoReajustes objects are held by reference and must outlive
 * the window.
 */
#include "contracts/reajustes/UReajusteAlugueis.h"

#include "common/data/UDM.h"
#include "common/library/DireitosUsuario.h"
#include "contracts/UCad_Locacoes.h"
#include "contracts/reajustes/RevisaoReajustes.h"
#include "contracts/reajustes/UReajusteAlteracao.h"
#include "contracts/reajustes/URelReajuste.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/TratamentoErro.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Serves both flags of a row, REAJUSTADO and MARCADO; a row is unmarked by storing an empty value,
// not an "N".
const QString S = QStringLiteral("S");
}

TFrm_ReajusteAlugueis::TFrm_ReajusteAlugueis(QWidget *dono, TDM &dm, RevisaoReajustes &revisao, const QString &limite)
    : QDialog(dono)
    , m_dm(dm)
    , m_revisao(revisao)
    , DSRecLocTemp(new ds::DataSource(&revisao.CdsRecLocTemp, this))
    , m_limite(limite)
{
    setObjectName(QStringLiteral("Frm_ReajusteAlugueis"));
    setWindowTitle(QStringLiteral("ALUGUÉIS - Reajuste"));
    // Takes the member pointer by reference, so the call itself fills it. Auto-default is switched
    // off because Qt turns it on for buttons in a dialog, and Enter could then press one of them,
    // such as an apply button.
    const auto botao = [this](QPushButton *&b, const char *nome, const QString &texto) {
        b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
    };
    botao(BtnMarca, "BtnMarca", QStringLiteral("&Marcar Todos"));
    botao(BtnDesmarca, "BtnDesmarca", QStringLiteral("&Desmarcar Todos"));
    botao(BtnEstornar, "BtnEstornar", QStringLiteral("&Estornar Reajuste"));
    botao(BtnQuitarSelecionado, "BtnQuitarSelecionado", QStringLiteral("Reajustar &Selecionado"));
    botao(BtnQuitarMarcados, "BtnQuitarMarcados", QStringLiteral("Reajustar &Marcados"));
    botao(BtnQuitarTodos, "BtnQuitarTodos", QStringLiteral("Reajustar &Todos"));
    botao(BtnAlterar, "BtnAlterar", QStringLiteral("&Alterar"));
    botao(BtnImprimir, "BtnImprimir", QStringLiteral("&Imprimir"));
    botao(BtnFechar, "BtnFechar", QStringLiteral("&Fechar"));
    BtnFechar->setToolTip(QStringLiteral("Fechar a janela corrente"));
    GridLocacoes = new ds::DbGrid(this);
    GridLocacoes->setObjectName(QStringLiteral("GridLocacoes"));
    GridLocacoes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridLocacoes->setDataSource(DSRecLocTemp);
    // Applied rows blue, rows with notes red.
    GridLocacoes->onDrawRow = [](ds::DataSet &d, int, ds::DbGrid::EstiloLinha &estilo) {
        // The order of the tests matters: an applied row that also has notes stays blue. Notes
        // made only of spaces count as none, so that row is black.
        if (d.field(QStringLiteral("REAJUSTADO")).asString() == S)
            estilo.texto = Qt::blue;
        else if (!d.field(QStringLiteral("RJ_OBS")).asString().trimmed().isEmpty())
            estilo.texto = Qt::red;
        else
            estilo.texto = Qt::black;
    };
    GridLocacoes->setMarkField(QStringLiteral("MARCADO"), S);
    GridLocacoes->horizontalHeader()->resizeSection(0, 28);
    GridLocacoes->horizontalHeader()->resizeSection(1, 28);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->hide();

    auto *topo = new QHBoxLayout;
    topo->addWidget(BtnMarca);
    topo->addWidget(BtnDesmarca);
    topo->addStretch();
    topo->addWidget(BtnEstornar);
    auto *base = new QHBoxLayout;
    for (QPushButton *b : {BtnQuitarSelecionado, BtnQuitarMarcados, BtnQuitarTodos, BtnAlterar, BtnImprimir})
        base->addWidget(b);
    base->addWidget(ProgressBar1, 1);
    base->addStretch();
    base->addWidget(BtnFechar);
    auto *v = new QVBoxLayout(this);
    v->addLayout(topo);
    v->addWidget(GridLocacoes, 1);
    v->addLayout(base);
    resize(1000, 560);

    // Runs after the buttons exist and only once, so a change of the user's right reaches the next
    // window opened, not this one.
    if (DireitosUsuario::Flag(QStringLiteral("US_OPREAJUSTES")) == QLatin1String("C")) {
        DSRecLocTemp->setAutoEdit(false);
        for (QPushButton *b : {BtnQuitarSelecionado, BtnQuitarMarcados, BtnQuitarTodos})
            b->hide();
    }
    // Turns a member function into a slot that hands its exceptions to TratarErro, since Qt does
    // not support exceptions leaving a slot. AplicarReajustes is connected without it because it
    // catches its own, having the progress bar to hide first.
    const auto seguro = [this](auto passo) {
        return [this, passo] {
            try {
                (this->*passo)();
            } catch (...) {
                TratarErro(std::current_exception());
            }
        };
    };
    connect(BtnMarca, &QPushButton::clicked, this, [this] { marcarTodos(true); });
    connect(BtnDesmarca, &QPushButton::clicked, this, [this] { marcarTodos(false); });
    connect(BtnEstornar, &QPushButton::clicked, this, seguro(&TFrm_ReajusteAlugueis::BtnEstornarClick));
    connect(BtnAlterar, &QPushButton::clicked, this, seguro(&TFrm_ReajusteAlugueis::BtnAlterarClick));
    connect(BtnImprimir, &QPushButton::clicked, this, seguro(&TFrm_ReajusteAlugueis::BtnImprimirClick));
    connect(BtnQuitarSelecionado, &QPushButton::clicked, this, [this] { AplicarReajustes(QStringLiteral("SELECIONADO")); });
    connect(BtnQuitarMarcados, &QPushButton::clicked, this, [this] { AplicarReajustes(QStringLiteral("MARCADOS")); });
    connect(BtnQuitarTodos, &QPushButton::clicked, this, [this] { AplicarReajustes(QStringLiteral("TODOS")); });
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(GridLocacoes, &ds::DbGrid::cellDoubleClicked, this, &TFrm_ReajusteAlugueis::GridLocacoesDblClick);
    // Clicking a title orders the rows by that column; a title without a field behind it leaves
    // the order as it is.
    connect(GridLocacoes, &ds::DbGrid::titleClicked, this, [this](ds::Field *campo) {
        if (campo)
            m_revisao.CdsRecLocTemp.setIndexFieldNames(campo->name());
    });
    // The buttons depend on the current row, so moving to another row, changing a value and
    // changing the dataset as a whole all lead to the same update.
    connect(DSRecLocTemp, &ds::DataSource::scrolled, this, &TFrm_ReajusteAlugueis::DSRecLocTempDataChange);
    connect(DSRecLocTemp, &ds::DataSource::dataChanged, this, &TFrm_ReajusteAlugueis::DSRecLocTempDataChange);
    connect(DSRecLocTemp, &ds::DataSource::dataSetChanged, this, &TFrm_ReajusteAlugueis::DSRecLocTempDataChange);
    // The notes name the index months missing: their column shows them whole.
    const auto mostrarObservacoes = [this] {
        // The field may be absent or have no column in the grid, in which case nothing is resized.
        if (const ds::Field *obs = m_revisao.CdsRecLocTemp.findField(QStringLiteral("RJ_OBS")))
            if (const int coluna = GridLocacoes->modelo()->columnOf(obs); coluna >= 0)
                GridLocacoes->resizeColumnToContents(coluna);
    };
    connect(DSRecLocTemp, &ds::DataSource::dataSetChanged, GridLocacoes, mostrarObservacoes);
    // The connections answer only to later signals, so both updates are run once by hand for the
    // rows already loaded.
    mostrarObservacoes();
    DSRecLocTempDataChange();
}

// Fits the buttons to the current row: an applied row can be reversed but not altered, and an
// unapplied one the other way round. The reversal caption carries the contract number and is left
// as it was when the row has no positive number.
void TFrm_ReajusteAlugueis::DSRecLocTempDataChange()
{
    ds::DataSet &d = m_revisao.CdsRecLocTemp;
    const bool aplicado = d.field(QStringLiteral("REAJUSTADO")).asString() == S;
    if (d.field(QStringLiteral("RJ_LOCACAO")).asInteger() > 0)
        BtnEstornar->setText(QStringLiteral("Estornar Reajuste Loc. ") + d.field(QStringLiteral("RJ_LOCACAO")).displayText());
    BtnEstornar->setVisible(aplicado);
    BtnAlterar->setEnabled(!aplicado && !d.isEmpty());
}

// Toggles the mark of the current row: "S" becomes empty and anything else becomes "S". The post
// ends the edit at once, so the mark is in the dataset before any apply reads it.
void TFrm_ReajusteAlugueis::GridLocacoesDblClick()
{
    ds::DataSet &d = m_revisao.CdsRecLocTemp;
    if (d.isEmpty())
        return;
    d.edit();
    d.field(QStringLiteral("MARCADO")).setValue(d.field(QStringLiteral("MARCADO")).asString() == S ? QString() : S);
    d.post();
}

// Walks the whole dataset, ignoring earlier marks and whether a row was already applied. The
// bookmark is taken first because the loop ends past the last row.
void TFrm_ReajusteAlugueis::marcarTodos(bool marcar)
{
    ds::DataSet &d = m_revisao.CdsRecLocTemp;
    const ds::Bookmark atual = d.bookmark();
    d.disableControls();
    for (d.first(); !d.eof(); d.next()) {
        d.edit();
        d.field(QStringLiteral("MARCADO")).setValue(marcar ? S : QString());
        d.post();
    }
    // Going back to the saved row before the controls are enabled spares the grid from showing the
    // end of the walk.
    d.gotoBookmark(atual);
    d.enableControls();
}

void TFrm_ReajusteAlugueis::AplicarReajustes(const QString &modo)
{
    const QString pergunta = modo == u"TODOS"      ? QStringLiteral("Tem certeza de que deseja reajustar todas as locações?")
                             : modo == u"MARCADOS" ? QStringLiteral("Tem certeza de que deseja reajustar todas as locações marcadas?")
                                                   : QString();
    if (!pergunta.isEmpty()
        && Dialogos::MessageDlg(pergunta, Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao) != Dialogos::Sim)
        return;
    using M = RevisaoReajustes::Modo;
    // A range from 0 to 0 puts the Qt bar in its busy state, as no total is known here.
    ProgressBar1->setRange(0, 0);
    ProgressBar1->show();
    try {
        m_revisao.Aplicar(modo == u"TODOS" ? M::Todos : modo == u"MARCADOS" ? M::Marcados : M::Selecionado);
    } catch (...) {
        // On failure the window stays open with its rows, because accept() is reached only when
        // Aplicar returns normally.
        ProgressBar1->hide();
        TratarErro(std::current_exception());
        return;
    }
    ProgressBar1->hide();
    accept();
}

void TFrm_ReajusteAlugueis::BtnEstornarClick()
{
    if (!m_revisao.Estornar())
        Dialogos::MessageBox(QStringLiteral("Desculpe mas não será possível estornar este reajuste.\rA data de reajuste ou o valor "
                                            "da locação foram alterados manualmente."),
                             QStringLiteral("Erro (Estornar Reajuste)"), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
    // Runs after success and refusal alike, since a reversed row must swap the reversal button for
    // the alteration one.
    DSRecLocTempDataChange();
}

void TFrm_ReajusteAlugueis::BtnAlterarClick()
{
    TFrm_ReajusteAlteracao alteracao(this, m_revisao);
    alteracao.exec();
}

void TFrm_ReajusteAlugueis::BtnImprimirClick()
{
    TFrm_RelReajuste relatorio(this, m_dm, m_limite);
    // The report is given the same dataset the grid shows, so the current row is saved before and
    // restored after the preview.
    const ds::Bookmark atual = m_revisao.CdsRecLocTemp.bookmark();
    relatorio.SetDados(m_revisao.CdsRecLocTemp);
    relatorio.Visualizar(this);
    m_revisao.CdsRecLocTemp.gotoBookmark(atual);
}

// In QDialog both accept() and reject() end here, so the registry is updated whether or not
// anything was applied. The update comes before the base call, and a standard exception from it
// does not stop the window from closing.
void TFrm_ReajusteAlugueis::done(int resultado)
{
    try {
        AtualizarRegistroLocacoes();
    } catch (const std::exception &) {
    }
    QDialog::done(resultado);
}

void TFrm_ReajusteAlugueis::AtualizarRegistroLocacoes()
{
    // The registry that ran the adjustment, else the one open in this
    // window's main window.
    TFrm_Cad_Locacoes *registro = nullptr;
    // Climbs the parents and stops at the nearest registry, so with several open the one that owns
    // this window wins.
    for (QWidget *w = parentWidget(); w && !registro; w = w->parentWidget())
        registro = qobject_cast<TFrm_Cad_Locacoes *>(w);
    if (!registro && parentWidget())
        registro = parentWidget()->window()->findChild<TFrm_Cad_Locacoes *>();
    ds::ClientDataSet &locacoes = m_dm.cds_locacoes;
    if (!registro || !locacoes.isActive())
        return;
    QString codigo;
    try {
        // The code is read after the refresh, so the search below uses the row the dataset stands
        // on by then. If either step fails, the dataset is reopened and no search is run.
        locacoes.refresh();
        codigo = locacoes.field(QStringLiteral("LO_CODIGO")).asString();
    } catch (const std::exception &) {
        locacoes.close();
        locacoes.open();
        return;
    }
    // Repeats the search as a user would, by filling the box and pressing the button; click() does
    // nothing while that button is disabled.
    registro->EdtPesquisa->setText(codigo);
    registro->BtnExecutaPesquisa->click();
}

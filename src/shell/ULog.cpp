/*
 * Shows the rows of LOG that match a filter and prints them. The constructor fills the choices
 * from the log itself, and nothing is queried for the grid until BtnAplicarClick turns the widgets
 * into a FiltroLog, applies it to the data module's cds_log and opens that set. The grid, the
 * memo, the report and the print button all work from this one shared set, so its order and
 * position are put back after printing. done() closes it when the dialog ends.
 */
#include "shell/ULog.h"

#include "common/data/UDM.h"
#include "common/forms/ControlesFiltro.h"
#include "common/forms/UAguarde.h"
#include "platform/core/Relogio.h"
#include "platform/data/DataSource.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/FieldBinding.h"
#include "shell/FiltroLog.h"
#include "shell/URelLOG.h"

#include <QPointer>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

// The grid's columns, in order.
const QStringList ColunasGrade = {QStringLiteral("ID"), QStringLiteral("TABELA"), QStringLiteral("EVENTODESCR"),
                                  QStringLiteral("TERMINAL"), QStringLiteral("USUARIO"), QStringLiteral("DATA_ALTERACAO")};

// The distinct values of a LOG column, in the server's order.
QStringList ValoresDistintos(const QSqlDatabase &db, const QString &coluna)
{
    // A column name cannot be a bound parameter, so it is written into the statement; the callers
    // pass fixed names only. A null in the column becomes an empty entry in the list.
    SqlQuery q(db);
    q.setSql(QStringLiteral("select distinct %1 from log").arg(coluna));
    q.open();
    QStringList valores;
    for (; !q.eof(); q.next())
        valores.append(q.value(0).toString());
    return valores;
}

// A ticked "all" box gives no value at all rather than an empty text, so that an empty entry of
// the list can still be chosen as a filter. Unticked with "CIDADES" selected, the result is
// "CIDADES".
std::optional<QString> Escolha(const QCheckBox *todos, const QComboBox *escolha)
{
    return todos->isChecked() ? std::nullopt : std::optional<QString>(escolha->currentText());
}

} // namespace

TFrm_LOG::TFrm_LOG(TDM &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_fonte(new ds::DataSource(&dm.cds_log, this))
{
    // The data source is bound to the data module's own cds_log, which this dialog does not own.
    // The set is not opened here, so the first rows come with BtnAplicar.
    setObjectName(QStringLiteral("Frm_LOG"));
    setWindowTitle(QStringLiteral("TRANSAÇÕES - Log"));
    m_fonte->setAutoEdit(false);

    auto *titulo = new QLabel(QStringLiteral("Log de Transações do Banco de Dados"), this);
    titulo->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: bold;"));
    auto *subtitulo = new QLabel(QStringLiteral("Velquora"), this);

    // The day is read once for both boxes, so the first period is a single day even if midnight
    // passes while the window is built.
    const QDate hoje = Relogio::Hoje();
    EdtDe = new QDateEdit(hoje, this);
    EdtAte = new QDateEdit(hoje, this);
    for (QDateEdit *data : {EdtDe, EdtAte}) {
        data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        data->setCalendarPopup(true);
    }

    // The three lists are read while the dialog is built; a user, table or terminal first logged
    // later appears only in a new dialog.
    const QSqlDatabase db = dm.SQLConnect();
    CbUsuario = new QComboBox(this);
    CbTabela = new QComboBox(this);
    CbTerminal = new QComboBox(this);
    CbOperacao = new QComboBox(this);
    CbUsuario->addItems(ValoresDistintos(db, QStringLiteral("usuario")));
    CbTabela->addItems(ValoresDistintos(db, QStringLiteral("tabela")));
    CbTerminal->addItems(ValoresDistintos(db, QStringLiteral("TERMINAL")));
    // The operations are a fixed list, not read from LOG, and the selected text itself goes into
    // the filter, so a change of wording here changes what AplicarFiltroLog receives.
    CbOperacao->addItems({QStringLiteral("INCLUSÃO"), QStringLiteral("ALTERAÇÃO"), QStringLiteral("EXCLUSÃO")});
    ChkUsuarios = CaixaTodos(QStringLiteral("Todos"), CbUsuario, this);
    ChkTabelas = CaixaTodos(QStringLiteral("Todas"), CbTabela, this);
    ChkTerminais = CaixaTodos(QStringLiteral("Todas"), CbTerminal, this);
    ChkOperacoes = CaixaTodos(QStringLiteral("Todas"), CbOperacao, this);
    EdtContendo = new QLineEdit(this);

    BtnAplicar = new QPushButton(QStringLiteral("&Aplicar"), this);
    BtnAplicar->setToolTip(QStringLiteral("Aplicar Seleção"));
    BtnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    BtnImprimir->setToolTip(QStringLiteral("Imprime relatório"));
    BtnImprimir->setEnabled(false);
    BtnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a text box
    // such as EdtContendo would then press one of them.
    for (QPushButton *b : {BtnAplicar, BtnImprimir, BtnFechar})
        b->setAutoDefault(false);
    connect(BtnAplicar, &QPushButton::clicked, this, &TFrm_LOG::BtnAplicarClick);
    connect(BtnImprimir, &QPushButton::clicked, this, &TFrm_LOG::BtnImprimirClick);
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);

    DBGrid1 = new ds::DbGrid(this);
    DBGrid1->setDataSource(m_fonte);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBMemo1 = new QPlainTextEdit(this);
    DBMemo1->setReadOnly(true);
    DBMemo1->setMaximumHeight(90);
    // The memo shares the grid's data source, so it follows the current row and shows its TEXTO, a
    // field that MostrarColunas keeps out of the grid.
    ds::FieldBinding::ligar(DBMemo1, m_fonte, QStringLiteral("TEXTO"));

    auto *filtros = new QGridLayout;
    const auto linha = [filtros](int l, const QString &rotulo, QWidget *a, QWidget *b) {
        filtros->addWidget(new QLabel(rotulo), l, 0);
        filtros->addWidget(a, l, 1);
        filtros->addWidget(b, l, 2);
    };
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(EdtDe);
    periodo->addWidget(new QLabel(QStringLiteral("Até")));
    periodo->addWidget(EdtAte);
    periodo->addStretch();
    filtros->addWidget(new QLabel(QStringLiteral("De")), 0, 0);
    filtros->addLayout(periodo, 0, 1, 1, 2);
    linha(1, QStringLiteral("Usuário"), ChkUsuarios, CbUsuario);
    linha(2, QStringLiteral("Tabela"), ChkTabelas, CbTabela);
    linha(3, QStringLiteral("Estação"), ChkTerminais, CbTerminal);
    linha(4, QStringLiteral("Operação"), ChkOperacoes, CbOperacao);
    filtros->addWidget(new QLabel(QStringLiteral("Contendo")), 5, 0);
    filtros->addWidget(EdtContendo, 5, 1, 1, 2);
    filtros->setColumnStretch(2, 1);

    auto *botoes = new QVBoxLayout;
    for (QPushButton *b : {BtnAplicar, BtnImprimir, BtnFechar})
        botoes->addWidget(b);
    botoes->addStretch();

    auto *topo = new QHBoxLayout;
    topo->addLayout(filtros, 1);
    topo->addLayout(botoes);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addWidget(subtitulo);
    layout->addLayout(topo);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(DBMemo1);
    resize(760, 560);
}

TFrm_LOG::~TFrm_LOG() = default;

void TFrm_LOG::BtnAplicarClick()
{
    // The button is disabled before events are processed, and user input is held back meanwhile,
    // so a second click cannot start the query again inside this one.
    BtnAplicar->setEnabled(false);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The wait window deletes itself when closed.
    QPointer<TFrm_Aguarde> aguarde = new TFrm_Aguarde(this);
    aguarde->DefinirMensagem(QStringLiteral("Montando Relatório..."));
    aguarde->show();

    FiltroLog filtro;
    filtro.de = EdtDe->date();
    filtro.ate = EdtAte->date();
    filtro.usuario = Escolha(ChkUsuarios, CbUsuario);
    filtro.tabela = Escolha(ChkTabelas, CbTabela);
    filtro.terminal = Escolha(ChkTerminais, CbTerminal);
    filtro.operacao = Escolha(ChkOperacoes, CbOperacao);
    filtro.contendo = EdtContendo->text();
    // The button and the wait window come back whatever the query does; its
    // error goes on to the application's handler.
    const auto restaurar = qScopeGuard([this, aguarde] {
        // This runs when the method is left, after MostrarColunas or during an exception. The
        // QPointer is null if the wait window is already gone. Printing is allowed only when the
        // set is open and has rows, so a failed or empty query leaves BtnImprimir disabled.
        BtnAplicar->setEnabled(true);
        if (aguarde)
            aguarde->close();
        BtnImprimir->setEnabled(m_dm.cds_log.isActive() && !m_dm.cds_log.isEmpty());
    });
    AplicarFiltroLog(m_dm.cds_log, filtro);
    m_dm.cds_log.open();
    MostrarColunas();
}

void TFrm_LOG::MostrarColunas()
{
    // The loop ends at the first index without a field. A field missing from ColunasGrade gives
    // position -1 and is hidden. Earlier moves shift the sections, so the present visual index is
    // asked for each time; USUARIO, for example, is sent to position 4.
    QHeaderView *cabecalho = DBGrid1->horizontalHeader();
    for (int i = 0; DBGrid1->fieldAt(i); ++i) {
        const int posicao = ColunasGrade.indexOf(DBGrid1->fieldAt(i)->name());
        DBGrid1->setColumnHidden(i, posicao < 0);
        if (posicao >= 0)
            cabecalho->moveSection(cabecalho->visualIndex(i), posicao);
    }
    DBGrid1->resizeColumnsToContents();
}

void TFrm_LOG::BtnImprimirClick()
{
    // The report walks the same set that the grid shows, so the controls are detached meanwhile.
    // The guard is declared before the report and therefore runs after the report is destroyed. It
    // restores the former index and goes to the first row, not to the row selected before
    // printing.
    ds::DataSet &log = m_dm.cds_log;
    log.disableControls();
    const QString indice = log.indexFieldNames();
    const auto restaurar = qScopeGuard([&log, indice] {
        log.setIndexFieldNames(indice);
        log.first();
        log.enableControls();
    });
    // A group per record needs its rows together.
    log.setIndexFieldNames(QStringLiteral("ID;DATA_ALTERACAO"));
    TFrm_RelLOG relatorio(nullptr, m_dm);
    Visualizar(relatorio);
}

void TFrm_LOG::Visualizar(TFrm_RelLOG &relatorio)
{
    // The report lives on the stack of BtnImprimirClick, so an override has to be finished with it
    // before returning.
    relatorio.Visualizar(this);
}

void TFrm_LOG::done(int resultado)
{
    // QDialog routes accept, reject and the closing of the window through done(), so the shared
    // set is closed on each of these ways out.
    m_dm.cds_log.close();
    QDialog::done(resultado);
}

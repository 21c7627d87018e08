/*
 * Edits which columns of a table are mandatory, through a working list in memory. The tables come
 * from ListarTabelas; choosing one makes CarregarCampos refill cdsCampos, which the grid shows
 * through m_fonte. AlternarLinha and DefinirTodos write the wanted state only into the OBRIGAR
 * field, and nothing reaches the database until BtnAplicarClick hands the marked rows to Aplicar
 * and reloads. cdsCampos is active only from showEvent to done, so the methods that touch its rows
 * check that first.
 */
#include "shell/UCamposObrigatorios.h"

#include "common/library/DireitosUsuario.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/TratamentoErro.h"
#include "shell/CamposObrigatorios.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

// These two texts are both what the user reads and the values stored in the rows: the row colour,
// the toggle and the apply step compare against them. They must fit the 20 characters given to
// OBRIGATORIO and OBRIGAR.
const QString Obrigatorio = QStringLiteral("OBRIGATÓRIO");
const QString NaoObrigatorio = QStringLiteral("NÃO OBRIGATÓRIO");
const QString Titulo = QStringLiteral("Campos Obrigatórios");

QPushButton *Botao(const QString &texto, QWidget *pai)
{
    auto *b = new QPushButton(texto, pai);
    b->setAutoDefault(false);
    return b;
}

// The hourglass while a step runs.
auto Ampulheta()
{
    // The caller must keep the returned guard in a named variable, since the normal cursor comes
    // back when the guard is destroyed, also on an early return or an exception.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    return qScopeGuard([] { QApplication::restoreOverrideCursor(); });
}

} // namespace

TFrm_CamposObrigatorios::TFrm_CamposObrigatorios(const QSqlDatabase &db, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_fonte(new ds::DataSource(&cdsCampos, this))
    , m_somenteConsulta(DireitosUsuario::Flag(QStringLiteral("US_CONFIG")) == QLatin1String("C"))
{
    setObjectName(QStringLiteral("Frm_CamposObrigatorios"));
    setWindowTitle(Titulo);
    resize(860, 560);

    auto *cabecalho = new QLabel(QStringLiteral("Acesso Restrito - Campos Obrigatórios"), this);
    cabecalho->setStyleSheet(QStringLiteral("font-size: 16pt; font-weight: bold;"));
    auto *subtitulo = new QLabel(QStringLiteral("Sistema Velquora"), this);
    auto *aviso = new QLabel(QStringLiteral("Atenção, ao alterar campos certifique-se do que esta sendo alterado!"), this);
    aviso->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));

    LstTabelas = new QListWidget(this);
    LstTabelas->setMaximumWidth(220);
    ChkTodasTabelas = new QCheckBox(QStringLiteral("Listar Todas as Tabelas"), this);

    // Writing std::pair in the first entry fixes the element type for the others. The "-" field is
    // a real column that serves as separator between the current state and the change.
    for (const auto &[nome, tamanho] : {std::pair{"TABELA", 93}, {"CAMPOS", 93}, {"OBRIGATORIO", 20}, {"-", 1}, {"OBRIGAR", 20}})
        cdsCampos.addFieldDef(QString::fromLatin1(nome), ds::FieldType::String, tamanho);
    DBGrid1 = new ds::DbGrid(this);
    DBGrid1->setDataSource(m_fonte);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setWordWrap(false);
    DBGrid1->verticalHeader()->setDefaultSectionSize(22);
    DBGrid1->setToolTip(QStringLiteral("Duplo Clique para alterar o registro selecionado."));
    // The colour follows the requested change, not the current state: red when the obligation is
    // to be removed, green otherwise, which includes rows with no change chosen.
    DBGrid1->onDrawRow = [](ds::DataSet &d, int, ds::DbGrid::EstiloLinha &estilo) {
        estilo.texto = d.field(QStringLiteral("OBRIGAR")).asString() == NaoObrigatorio ? QColor(Qt::red) : QColor(Qt::darkGreen);
    };
    auto *nota = new QLabel(QStringLiteral("CAMPO EM BRANCO NÃO SERÁ ALTERADO, SOMENTE (OBRIGAR = SIM / OBRIGAR = NÃO)"), this);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setValue(0);

    BtnRetirarTodos = Botao(QStringLiteral("Retirar Obrigação de Todos os Campos"), this);
    BtnTornarTodos = Botao(QStringLiteral("Tornar Todos os Campos Obrigatórios"), this);
    BtnAplicar = Botao(QStringLiteral("Aplicar Alterações"), this);
    BtnFechar = Botao(QStringLiteral("Fechar"), this);
    // The grid has no button to disable, so AlternarLinha tests the same flag itself.
    for (QPushButton *b : {BtnRetirarTodos, BtnTornarTodos, BtnAplicar})
        b->setEnabled(!m_somenteConsulta);

    connect(LstTabelas, &QListWidget::currentRowChanged, this, [this] {
        // A failure while reloading leaves the list as far as it got.
        try {
            CarregarCampos();
        } catch (const std::exception &) {
        }
    });
    connect(ChkTodasTabelas, &QCheckBox::toggled, this, [this] { AbrirTabelas(); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { AlternarLinha(); });
    connect(BtnRetirarTodos, &QPushButton::clicked, this, [this] { DefinirTodos(NaoObrigatorio); });
    connect(BtnTornarTodos, &QPushButton::clicked, this, [this] { DefinirTodos(Obrigatorio); });
    connect(BtnAplicar, &QPushButton::clicked, this, &TFrm_CamposObrigatorios::BtnAplicarClick);
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);

    auto *esquerda = new QVBoxLayout;
    esquerda->addWidget(LstTabelas, 1);
    esquerda->addWidget(ChkTodasTabelas);
    auto *direita = new QVBoxLayout;
    direita->addWidget(DBGrid1, 1);
    direita->addWidget(nota);
    auto *centro = new QHBoxLayout;
    centro->addLayout(esquerda);
    centro->addLayout(direita, 1);
    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {BtnRetirarTodos, BtnTornarTodos, BtnAplicar})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(BtnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(cabecalho);
    layout->addWidget(subtitulo);
    layout->addWidget(aviso);
    layout->addLayout(centro, 1);
    layout->addWidget(ProgressBar1);
    layout->addLayout(botoes);

    // cdsCampos is not active yet, so this fills just the table list; the columns are loaded by
    // showEvent.
    AbrirTabelas();
}

// cdsCampos is a member and is destroyed right after this body, whereas m_fonte and the grid are
// children that the base class deletes later. Detaching keeps them from reaching a list that is
// gone.
TFrm_CamposObrigatorios::~TFrm_CamposObrigatorios()
{
    // The list goes before the child widgets that show it.
    m_fonte->setDataSet(nullptr);
}

void TFrm_CamposObrigatorios::AbrirTabelas()
{
    // Clearing, filling and selecting would each fire currentRowChanged and reload the columns.
    // With the signals blocked, the reload happens once, below.
    const QSignalBlocker bloqueio(LstTabelas);
    LstTabelas->clear();
    LstTabelas->addItems(camposobrigatorios::ListarTabelas(m_db, ChkTodasTabelas->isChecked()));
    LstTabelas->setCurrentRow(0);
    if (cdsCampos.isActive())
        CarregarCampos();
}

void TFrm_CamposObrigatorios::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // A show event can come again while the window is open; returning here keeps the changes
    // already marked.
    if (cdsCampos.isActive())
        return;
    cdsCampos.createDataSet();
    // Only what the grid shows: columns, current state, separator, change.
    cdsCampos.field(QStringLiteral("TABELA")).setVisible(false);
    cdsCampos.field(QStringLiteral("OBRIGATORIO")).setDisplayLabel(QStringLiteral("ATUAL"));
    cdsCampos.field(QStringLiteral("OBRIGAR")).setDisplayLabel(QStringLiteral("ALTERAR PARA"));
    CarregarCampos();
    // TABELA is hidden, so the widths are for CAMPOS, OBRIGATORIO, the separator and OBRIGAR. The
    // limit of 4 in the loop keeps the index inside this array.
    const int larguras[] = {230, 150, 24, 150};
    for (int c = 0; c < DBGrid1->model()->columnCount() && c < 4; ++c)
        DBGrid1->setColumnWidth(c, larguras[c]);
}

void TFrm_CamposObrigatorios::done(int resultado)
{
    // Closing the list makes the next showEvent create and load it afresh; marks not applied are
    // dropped.
    if (cdsCampos.isActive())
        cdsCampos.close();
    QDialog::done(resultado);
}

// Rebuilds the working list from the database for the selected table, so marks not yet applied are
// lost. With no table selected the list stays empty.
void TFrm_CamposObrigatorios::CarregarCampos()
{
    if (!cdsCampos.isActive())
        return;
    cdsCampos.emptyDataSet();
    const QListWidgetItem *tabela = LstTabelas->currentItem();
    if (!tabela)
        return;
    for (const auto &c : camposobrigatorios::CamposDaTabela(m_db, tabela->text())) {
        cdsCampos.append();
        cdsCampos.field(QStringLiteral("TABELA")).setValue(c.tabela);
        cdsCampos.field(QStringLiteral("CAMPOS")).setValue(c.campo);
        cdsCampos.field(QStringLiteral("OBRIGATORIO")).setValue(c.obrigatorio ? Obrigatorio : NaoObrigatorio);
        // OBRIGAR is left unset on purpose: a row without one of the two texts there is skipped
        // when applying.
        cdsCampos.field(QStringLiteral("-")).setValue(QStringLiteral("-"));
        cdsCampos.post();
    }
    // Appending leaves the cursor on the last row.
    cdsCampos.first();
}

// Works on the current row of cdsCampos. A blank OBRIGAR becomes NÃO OBRIGATÓRIO, the next double
// click makes it OBRIGATÓRIO, and from then on it alternates; it does not return to blank until
// the list is reloaded.
void TFrm_CamposObrigatorios::AlternarLinha()
{
    if (m_somenteConsulta || !cdsCampos.isActive() || cdsCampos.isEmpty())
        return;
    ds::Field &obrigar = cdsCampos.field(QStringLiteral("OBRIGAR"));
    const QString novo = obrigar.asString() == NaoObrigatorio ? Obrigatorio : NaoObrigatorio;
    cdsCampos.edit();
    obrigar.setValue(novo);
    cdsCampos.post();
}

// Marks each row of the selected table, replacing choices made one by one. Valor should be one of
// the two state texts, because BtnAplicarClick ignores anything else.
void TFrm_CamposObrigatorios::DefinirTodos(const QString &Valor)
{
    if (!cdsCampos.isActive())
        return;
    const auto ampulheta = Ampulheta();
    ProgressBar1->setRange(0, cdsCampos.recordCount());
    int feitas = 0;
    for (cdsCampos.first(); !cdsCampos.eof(); cdsCampos.next()) {
        cdsCampos.edit();
        cdsCampos.field(QStringLiteral("OBRIGAR")).setValue(Valor);
        cdsCampos.post();
        ProgressBar1->setValue(++feitas);
    }
    cdsCampos.first();
}

void TFrm_CamposObrigatorios::BtnAplicarClick()
{
    // The method is public, so it can be called without the button that the consultation right
    // disables.
    if (m_somenteConsulta || !cdsCampos.isActive())
        return;
    const auto ampulheta = Ampulheta();
    QList<camposobrigatorios::Alteracao> alteracoes;
    ProgressBar1->setRange(0, cdsCampos.recordCount());
    int lidas = 0;
    for (cdsCampos.first(); !cdsCampos.eof(); cdsCampos.next()) {
        const QString obrigar = cdsCampos.field(QStringLiteral("OBRIGAR")).asString();
        // A row marked OBRIGATÓRIO is sent with true, one marked NÃO OBRIGATÓRIO with false, and a
        // blank one is left out. The current state is not compared, so a mark equal to it is sent
        // too.
        if (obrigar == Obrigatorio || obrigar == NaoObrigatorio)
            alteracoes.append({cdsCampos.field(QStringLiteral("TABELA")).asString(), cdsCampos.field(QStringLiteral("CAMPOS")).asString(),
                               obrigar == Obrigatorio});
        ProgressBar1->setValue(++lidas);
    }
    try {
        const auto resultado = camposobrigatorios::Aplicar(m_db, alteracoes);
        // Refused columns are not an exception: they come back by name. With two refused and
        // aplicadas at 3, the message lists the two and adds that the rest were applied; with none
        // refused, no message appears.
        if (!resultado.recusadas.isEmpty())
            Dialogos::MessageBox(QStringLiteral("Os campos abaixo não foram alterados:\r") + resultado.recusadas.join(u'\r')
                                     + (resultado.aplicadas > 0 ? QStringLiteral("\rAs demais alterações foram aplicadas.") : QString()),
                                 Titulo, Dialogos::MB_OK | Dialogos::MB_ICONWARNING);
    } catch (...) {
        // The error is handled here so that it does not leave the slot and the reload below still
        // runs.
        TratarErro(std::current_exception());
    }
    // Reads the state again, so the grid shows what the database now holds and the marks are
    // cleared.
    CarregarCampos();
}

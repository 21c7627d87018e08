/*
 * Lets the user choose an order, a name range or a filter, and turns them into SQL on a query and
 * dataset that the caller owns. SQLOriginal holds the query's text as it was when the dialog was
 * shown; filters and ranges are added to that text, not to the current one, so they replace each
 * other. Printing starts in BtnImprimirClick, which prepares and checks the data, after which a
 * descendant passes its report to EmitirLista. Previewing takes the same path with PreVisualizar
 * set. On closing, the query gets its text back and a client dataset its packet size.
 */
#include "common/reports/UFiltro_Pai.h"

#include "common/forms/CadastroPai.h"
#include "common/library/ConexaoPerdida.h"
#include "common/library/FuncoesTexto.h"
#include "common/forms/UFiltroLocacoesEspecial.h"
#include "common/reports/URelPai.h"
#include "common/forms/uFiltroDados.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <cmath>

namespace {

QPushButton *Botao(QWidget *pai, const QString &nome, const QString &texto, const QString &dica)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    b->setToolTip(dica);
    // Push buttons in a dialog are auto-default, so Enter in a name box would otherwise press one
    // of them.
    b->setAutoDefault(false);
    return b;
}

QLineEdit *EditNome(QWidget *pai, const QString &nome, const QString &dica)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setToolTip(dica);
    e->setMaxLength(40);
    // Upper case only: letters typed in lower case are raised as they come.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &texto) {
        // setText moves the cursor to the end, so its place is saved and put back for edits in the
        // middle of a name. textEdited is not emitted by setText, so this does not call itself.
        const int cursor = e->cursorPosition();
        e->setText(texto.toUpper());
        e->setCursorPosition(cursor);
    });
    return e;
}

} // namespace

// The query and dataset are borrowed, not owned: they must stay alive as long as the dialog uses
// them, and the dataset must not be null.
TFrm_FiltroPai::TFrm_FiltroPai(QWidget *owner, const QString &tipoFonte, SqlQuery *fonte, ds::DataSet *dados)
    : QDialog(owner)
    , TipoFonte(tipoFonte)
    , m_fonte(fonte)
    , m_dados(dados)
{
    setObjectName(QStringLiteral("Frm_FiltroPai"));
    setWindowTitle(QStringLiteral("RELATÓRIO"));

    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    Panel3 = new QFrame(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setAutoFillBackground(true);
    Panel3->setStyleSheet(QStringLiteral("#Panel3 { background: white; }"));
    Panel3->setFixedHeight(52);
    auto *titulos = new QVBoxLayout(Panel3);
    LblTitulo = new QLabel(QStringLiteral("Relatório"), Panel3);
    LblTitulo->setObjectName(QStringLiteral("LblTitulo"));
    QFont fonteTitulo = LblTitulo->font();
    fonteTitulo.setPixelSize(17);
    fonteTitulo.setBold(true);
    LblTitulo->setFont(fonteTitulo);
    lbSubTitulo = new QLabel(QStringLiteral("Velq"), Panel3);
    lbSubTitulo->setObjectName(QStringLiteral("lbSubTitulo"));
    titulos->addWidget(LblTitulo);
    titulos->addWidget(lbSubTitulo);
    raiz->addWidget(Panel3);

    pnFiltro = new QFrame(this);
    pnFiltro->setObjectName(QStringLiteral("pnFiltro"));
    pnFiltro->setFixedHeight(48);
    auto *filtro = new QHBoxLayout(pnFiltro);
    LblFiltroCaption = new QLabel(QStringLiteral("Filtro Ativo:"), pnFiltro);
    QFont negrito = LblFiltroCaption->font();
    negrito.setBold(true);
    LblFiltroCaption->setFont(negrito);
    lblFiltro = new QLabel(pnFiltro);
    lblFiltro->setObjectName(QStringLiteral("lblFiltro"));
    lblFiltro->setWordWrap(true);
    lblFiltro->setStyleSheet(QStringLiteral("color: navy;"));
    btnRemover = Botao(pnFiltro, QStringLiteral("btnRemover"), QStringLiteral("Retira Filtro"), QStringLiteral("Retira filtro"));
    filtro->addWidget(LblFiltroCaption);
    filtro->addWidget(lblFiltro, 1);
    filtro->addWidget(btnRemover);
    pnFiltro->hide();
    raiz->addWidget(pnFiltro);

    auto *panel2 = new QFrame(this);
    panel2->setObjectName(QStringLiteral("Panel2"));
    auto *corpo = new QHBoxLayout(panel2);
    auto *ordem = new QGroupBox(QStringLiteral(" Ordem "), panel2);
    ordem->setObjectName(QStringLiteral("RGOrdem"));
    ordem->setToolTip(QStringLiteral("Emite o relatório por ordem de código ou de nome."));
    auto *itens = new QVBoxLayout(ordem);
    RGOrdemGrupo = new QButtonGroup(this);
    for (const QString &item : {QStringLiteral("&Código"), QStringLiteral("&Nome")}) {
        auto *r = new QRadioButton(item, ordem);
        // The id is the list's size before the append, giving 0 to the code order and 1 to the
        // name order. LBOrdem must list its columns in this same sequence.
        RGOrdemGrupo->addButton(r, int(RGOrdem.size()));
        RGOrdem << r;
        itens->addWidget(r);
    }
    RGOrdem.at(1)->setChecked(true);
    auto *intervalo = new QGroupBox(QStringLiteral(" Intervalo "), panel2);
    auto *campos = new QGridLayout(intervalo);
    EdtnomeIni = EditNome(intervalo, QStringLiteral("EdtnomeIni"), QStringLiteral("Digite descrição inicial para ordem de nome."));
    EdtnomeFim = EditNome(intervalo, QStringLiteral("EdtnomeFim"), QStringLiteral("Digite descrição final para ordem de nome."));
    campos->addWidget(new QLabel(QStringLiteral("Inicial"), intervalo), 0, 0);
    campos->addWidget(EdtnomeIni, 0, 1);
    campos->addWidget(new QLabel(QStringLiteral("Final"), intervalo), 1, 0);
    campos->addWidget(EdtnomeFim, 1, 1);
    btnFiltrar = Botao(panel2, QStringLiteral("btnFiltrar"), QStringLiteral("Fi&ltrar"), QStringLiteral("Aplica filtro"));
    BtnFiltrarEspecial = Botao(panel2, QStringLiteral("BtnFiltrarEspecial"), QStringLiteral("Fil&trar"),
                               QStringLiteral("Aplica filtro especial"));
    BtnFiltrarEspecial->hide();
    auto *filtros = new QVBoxLayout;
    filtros->addStretch();
    filtros->addWidget(BtnFiltrarEspecial);
    filtros->addWidget(btnFiltrar);
    corpo->addWidget(ordem);
    corpo->addWidget(intervalo, 1);
    corpo->addLayout(filtros);
    raiz->addWidget(panel2, 1);

    auto *panel1 = new QFrame(this);
    panel1->setObjectName(QStringLiteral("Panel1"));
    auto *botoes = new QHBoxLayout(panel1);
    BtnVisualizar = Botao(panel1, QStringLiteral("BtnVisualizar"), QStringLiteral("&Visualizar"), QStringLiteral("Visualiza relatório na tela"));
    BtnImprimir = Botao(panel1, QStringLiteral("BtnImprimir"), QStringLiteral("&Imprimir"), QStringLiteral("Imprime relatório"));
    BtnFechar = Botao(panel1, QStringLiteral("BtnFechar"), QStringLiteral("&Fechar"), QStringLiteral("Fechar a janela corrente"));
    botoes->addStretch();
    botoes->addWidget(BtnVisualizar);
    botoes->addWidget(BtnImprimir);
    botoes->addWidget(BtnFechar);
    raiz->addWidget(panel1);

    // This panel belongs to no layout, since it floats over the others; CentralizarPainelBusca
    // positions it by hand.
    pnBuscandoRegistros = new QFrame(this);
    pnBuscandoRegistros->setObjectName(QStringLiteral("pnBuscandoRegistros"));
    pnBuscandoRegistros->setFixedSize(260, 60);
    auto *busca = new QVBoxLayout(pnBuscandoRegistros);
    auto *interior = new QLabel(QStringLiteral("LISTANDO OFERTAS..."), pnBuscandoRegistros);
    interior->setStyleSheet(QStringLiteral("background: red; color: white;"));
    interior->setAlignment(Qt::AlignCenter);
    busca->addWidget(interior);
    busca->addWidget(new QLabel(QStringLiteral("CONSULTANDO BANCO DE DADOS"), pnBuscandoRegistros), 0, Qt::AlignHCenter);
    pnBuscandoRegistros->hide();

    setFixedSize(450, 212);

    connect(btnRemover, &QPushButton::clicked, this, &TFrm_FiltroPai::btnRemoverClick);
    connect(btnFiltrar, &QPushButton::clicked, this, &TFrm_FiltroPai::btnFiltrarClick);
    connect(BtnFiltrarEspecial, &QPushButton::clicked, this, &TFrm_FiltroPai::BtnFiltrarEspecialClick);
    connect(RGOrdemGrupo, &QButtonGroup::idClicked, this, &TFrm_FiltroPai::RGOrdemClick);
    connect(BtnVisualizar, &QPushButton::clicked, this, &TFrm_FiltroPai::BtnVisualizarClick);
    connect(BtnImprimir, &QPushButton::clicked, this, [this] { BtnImprimirClick(); });
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);

    PreVisualizar = false;
    ValidarDados = true;
    if (auto *cds = dynamic_cast<ds::ClientDataSet *>(m_dados)) {
        // The dataset is shared with the rest of the program, so its packet size is remembered
        // here and put back by done or DefinirFonte.
        PacketRecordsOriginal = cds->packetRecords();
        cds->setPacketRecords(-1);
    }
}

TFrm_FiltroPai::~TFrm_FiltroPai() = default;

// Any other source type yields null, and the callers that test for it then skip the SQL work and
// deal with the dataset alone.
SqlQuery *TFrm_FiltroPai::fonte() const
{
    const bool conhecido = TipoFonte == QLatin1String("DATASET") || TipoFonte == QLatin1String("QUERY");
    return conhecido ? m_fonte : nullptr;
}

// One button is checked by the constructor and the group is exclusive, so the answer is 0 or 1.
int TFrm_FiltroPai::ordemEscolhida() const
{
    return RGOrdemGrupo->checkedId();
}

void TFrm_FiltroPai::UsarFiltroEspecial()
{
    BtnFiltrarEspecial->show();
}

// Swaps the data under the dialog. The old query and dataset must be given back their own text and
// packet size before the pointers change, because SQLOriginal and PacketRecordsOriginal are then
// overwritten with the new ones' values. The new query must not be null.
void TFrm_FiltroPai::DefinirFonte(SqlQuery *fonte, ds::DataSet *dados)
{
    m_dados->close();
    // The parameter hides the method of the same name, hence the explicit this.
    if (SqlQuery *q = this->fonte()) {
        q->close();
        q->setSql(SQLOriginal);
    }
    if (auto *cds = dynamic_cast<ds::ClientDataSet *>(m_dados))
        cds->setPacketRecords(PacketRecordsOriginal);
    m_fonte = fonte;
    m_dados = dados;
    SQLOriginal = fonte->sql();
    if (auto *cds = dynamic_cast<ds::ClientDataSet *>(m_dados)) {
        PacketRecordsOriginal = cds->packetRecords();
        cds->setPacketRecords(-1);
    }
    // A filter described for the old source says nothing about the new one, so its text and panel
    // go too.
    m_descricaoFiltro.clear();
    lblFiltro->clear();
    mostrarPainelFiltro(false);
}

// Opening an already open dataset would not read the changed SQL, so it is closed first.
void TFrm_FiltroPai::reabrirDados()
{
    m_dados->close();
    m_dados->open();
}

void TFrm_FiltroPai::limparIntervalo()
{
    EdtnomeIni->clear();
    EdtnomeFim->clear();
}

// The dialog grows by the filter panel's height while it shows.
void TFrm_FiltroPai::mostrarPainelFiltro(bool mostrar)
{
    // isVisibleTo tells whether the panel is set to show even while the dialog itself is hidden.
    // Returning when nothing changes keeps the height from being adjusted twice: 212 grows by 48
    // to 260 and shrinks back to 212.
    if (pnFiltro->isVisibleTo(this) == mostrar)
        return;
    const int altura = pnFiltro->height();
    pnFiltro->setVisible(mostrar);
    setFixedHeight(height() + (mostrar ? altura : -altura));
}

void TFrm_FiltroPai::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // A spontaneous event comes from the window system, for instance when a minimised window is
    // restored. The query may then hold a filter, which must not be taken for the original text.
    if (evento->spontaneous())
        return;
    // The text is read at show time and not in the constructor, so SQL set between the two counts
    // as the original.
    if (SqlQuery *q = fonte())
        SQLOriginal = q->sql();
    CentralizarPainelBusca();
    FormActivate();
}

void TFrm_FiltroPai::resizeEvent(QResizeEvent *evento)
{
    QDialog::resizeEvent(evento);
    CentralizarPainelBusca();
}

void TFrm_FiltroPai::CentralizarPainelBusca()
{
    // Centres the panel and shifts it 6 to the left and 2 up. In a 450 by 212 dialog the 260 by 60
    // panel lands at 225 - 130 - 6 = 89 and 106 - 30 - 2 = 74.
    pnBuscandoRegistros->move(int(std::lround(width() / 2.0 - pnBuscandoRegistros->width() / 2.0)) - 6,
                              int(std::lround(height() / 2.0 - pnBuscandoRegistros->height() / 2.0)) - 2);
}

// On show and each time a report window opened over the dialog closes, the
// data go back to the name order and lose an active filter. Switching to
// another program and back keeps them.
void TFrm_FiltroPai::FormActivate()
{
    m_dados->setIndexFieldNames(LBOrdem.value(1));
    // btnRemoverClick also reopens the data, so without an active filter they are not read again
    // here.
    if (pnFiltro->isVisibleTo(this))
        btnRemoverClick();
}

void TFrm_FiltroPai::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_Escape) {
        BtnFechar->click();
        return;
    }
    QDialog::keyPressEvent(evento);
}

// Accepting and rejecting both pass through here, so the borrowed query and dataset get their
// settings back before the dialog ends.
void TFrm_FiltroPai::done(int resultado)
{
    if (SqlQuery *q = fonte()) {
        q->close();
        q->setSql(SQLOriginal);
    }
    if (auto *cds = dynamic_cast<ds::ClientDataSet *>(m_dados))
        cds->setPacketRecords(PacketRecordsOriginal);
    QDialog::done(resultado);
}

// Puts the query back on its original text, then reports the error. It returns false when the
// error was handed over as a lost connection and no message was shown, true once the message was
// shown; with sempre set, the hand-over is not tried.
bool TFrm_FiltroPai::avisarErroFiltro(const std::exception &erro, bool sempre)
{
    SqlQuery *q = m_fonte;
    q->close();
    q->setSql(SQLOriginal);
    if (!sempre && EntregarConexaoPerdida(erro))
        return false;
    Dialogos::MessageDlg(QStringLiteral("Erro ao tentar aplicar o filtro! ") + QString::fromUtf8(erro.what()),
                         Dialogos::Tipo::Erro, Dialogos::BotaoOk);
    return true;
}

void TFrm_FiltroPai::btnFiltrarClick()
{
    TfrmFiltroDados filtro(this);
    // The filter window receives the query's current text, or an empty one when the source type is
    // not known.
    filtro.DefinirDataSet(m_dados, fonte() ? fonte()->sql() : QString());
    filtro.LblTitulo->setText(QStringLiteral("Filtro ao ") + LblTitulo->text());
    filtro.exec();
    // Cancelling clears the name range but leaves the query and an active filter as they were.
    if (filtro.GetCancelado()) {
        limparIntervalo();
        update();
        return;
    }
    AplicarFiltro(filtro.GetFiltroSQL(), filtro.GetDescricaoFiltro());
}

void TFrm_FiltroPai::AplicarFiltro(const QString &filtroSQL, const QString &descricao)
{
    if (SqlQuery *q = fonte()) {
        try {
            q->close();
            // The condition is joined to the original text, so a second filter replaces the first
            // instead of adding to it. A blank filter restores the original text.
            q->setSql(filtroSQL.trimmed().isEmpty() ? SQLOriginal
                                                    : ControleCadastro::ComCondicao(SQLOriginal, QLatin1Char(' ') + filtroSQL));
            // Reading the data inside the try block lets a condition the database refuses be
            // caught here. The description and panel change only after the read succeeds.
            reabrirDados();
            m_descricaoFiltro = descricao;
            lblFiltro->setText(descricao);
            mostrarPainelFiltro(true);
            limparIntervalo();
            update();
            return;
        } catch (const std::exception &erro) {
            if (!avisarErroFiltro(erro))
                return;
        }
    }
    // Reached when there is no known source, or after the error message, when the query is already
    // back on its original text; the data are read again unfiltered.
    reabrirDados();
    limparIntervalo();
    update();
}

// The new SQL takes effect when the report data are next read: the source
// and the data stay closed. The engine checks the text at once, so that a
// condition the source's frame cannot take is refused here.
void TFrm_FiltroPai::BtnFiltrarEspecialClick()
{
    TFrm_FiltroLocacoesEspecial filtro(this);
    filtro.exec();
    if (filtro.GetCancelado())
        return;
    SqlQuery *q = m_fonte;
    try {
        q->close();
        // Left closed on purpose: BtnImprimirClick finds the dataset inactive under an active
        // filter and opens it, which is when the new text is read.
        m_dados->close();
        const QString condicao = filtro.GetFiltroSQL();
        q->setSql(condicao.trimmed().isEmpty() ? SQLOriginal : ControleCadastro::ComCondicao(SQLOriginal, QLatin1Char(' ') + condicao));
        q->preparar();
        m_descricaoFiltro = filtro.GetDescricaoFiltro();
        lblFiltro->setText(m_descricaoFiltro);
        mostrarPainelFiltro(true);
    } catch (const std::exception &erro) {
        // The true argument makes the message appear for any error, a lost connection included.
        avisarErroFiltro(erro, true);
    }
    update();
}

// The original text returns before the reopening, so the rows read are the unfiltered ones.
// FormActivate uses this too, to drop a filter after a report.
void TFrm_FiltroPai::btnRemoverClick()
{
    if (SqlQuery *q = fonte()) {
        q->close();
        q->setSql(SQLOriginal);
    }
    reabrirDados();
    m_descricaoFiltro.clear();
    lblFiltro->clear();
    mostrarPainelFiltro(false);
}

void TFrm_FiltroPai::RGOrdemClick()
{
    m_dados->setIndexFieldNames(LBOrdem.value(ordemEscolhida()));
    // The range applies to the column of the chosen order, so names typed for one column are not
    // carried over to the other.
    limparIntervalo();
}

void TFrm_FiltroPai::EmitirRelatorio(TFrm_RelPaiSimples &relatorio)
{
    if (PreVisualizar)
        relatorio.Visualizar(this);
    else
        relatorio.Imprimir(this);
    // Unless ManterFiltro is set, the data return to name order and an active filter is removed
    // once the report has been emitted.
    if (!ManterFiltro)
        FormActivate();
}

void TFrm_FiltroPai::BtnVisualizarClick()
{
    PreVisualizar = true;
    // Clicking the print button runs the whole print path, descendant's override included, before
    // returning. PreVisualizar is already set, so EmitirRelatorio shows the report instead of
    // printing it.
    BtnImprimir->click();
}

// The name range goes in as bound parameters on the chosen order's column.
bool TFrm_FiltroPai::aplicarIntervalo(const QString &ini, const QString &fim)
{
    SqlQuery *q = fonte();
    if (!q)
        return true;
    // The caller has already put the order into the label, and the range is added after it.
    QString descricao = lblFiltro->text();
    try {
        q->close();
        // With CI_NOME as the column and both ends filled, the condition becomes " CI_NOME >=
        // :NOME_INI AND CI_NOME <= :NOME_FIM". The ends are compared as whole strings, so a final
        // "M" includes "M" itself but not "MANAUS".
        const QString campo = LBOrdem.value(ordemEscolhida());
        QString condicao;
        if (!ini.isEmpty()) {
            condicao += QLatin1Char(' ') + campo + QStringLiteral(" >= :NOME_INI");
            descricao += QStringLiteral(" maior que ") + ini;
        }
        if (!fim.isEmpty()) {
            if (!ini.isEmpty()) {
                condicao += QStringLiteral(" AND");
                descricao += QStringLiteral(" e ");
            }
            condicao += QLatin1Char(' ') + campo + QStringLiteral(" <= :NOME_FIM");
            descricao += QStringLiteral(" menor que ") + fim;
        }
        lblFiltro->setText(descricao);
        q->setSql(ControleCadastro::ComCondicao(SQLOriginal, condicao));
        // Each value is bound only if its end was filled, as the text otherwise has no such
        // parameter.
        if (!ini.isEmpty())
            q->setParam(QStringLiteral("NOME_INI"), ini);
        if (!fim.isEmpty())
            q->setParam(QStringLiteral("NOME_FIM"), fim);
        reabrirDados();
    } catch (const std::exception &erro) {
        avisarErroFiltro(erro);
        return false;
    }
    return true;
}

// Brings the data to the state the report needs, by one of three ways: an active filter, the
// original text, or a name range. The label text built here is what EmitirLista later prints as
// the description. Descendants call this first and then test RelatorioCancelado.
void TFrm_FiltroPai::BtnImprimirClick()
{
    RelatorioCancelado = false;
    // Removes the accelerator mark, so "&Nome" gives "Ordenado por Nome".
    const QString ordem = QStringLiteral("Ordenado por ")
                          + SubstituiCaractere(RGOrdem.at(ordemEscolhida())->text(), QLatin1Char('&'), QString());
    if (pnFiltro->isVisibleTo(this)) {
        lblFiltro->setText(ordem + QStringLiteral(" | ") + m_descricaoFiltro);
        // After the special filter the data are still closed and are read here; after the ordinary
        // filter they are already open and are not read twice.
        if (!m_dados->isActive())
            m_dados->open();
    } else {
        lblFiltro->setText(ordem);
        const QString ini = EdtnomeIni->text().trimmed();
        const QString fim = EdtnomeFim->text().trimmed();
        if (ini.isEmpty() && fim.isEmpty()) {
            if (SqlQuery *q = fonte()) {
                q->close();
                // An earlier print may have left a range in the query, so empty boxes must bring
                // back the original text.
                q->setSql(SQLOriginal);
            }
            m_dados->close();
            // With ValidarDados off, the dataset stays closed here and the check for an empty
            // result below is skipped.
            if (ValidarDados)
                m_dados->open();
        } else {
            lblFiltro->setText(ordem + QStringLiteral(" | "));
            if (!aplicarIntervalo(ini, fim))
                return;
        }
    }
    if (ValidarDados && m_dados->isEmpty()) {
        Dialogos::MessageBox(QStringLiteral("Os critérios não resultam em um relatório válido ou a tabela está vazia."),
                             QStringLiteral("Atenção (Filtro)"), Dialogos::MB_ICONERROR);
        // The descendant stops before EmitirLista, which normally resets the preview flag, so it
        // is reset here; otherwise the next print would open as a preview.
        PreVisualizar = false;
        RelatorioCancelado = true;
    }
}

// Call it after BtnImprimirClick, which fills the label and the data. The label is copied before
// the report is emitted, because EmitirRelatorio may clear it when it removes the filter.
void TFrm_FiltroPai::EmitirLista(TFrm_RelPaiSimples &relatorio)
{
    relatorio.SetTitulo(LblTitulo->text());
    relatorio.LblDescr->setTexto(lblFiltro->text());
    relatorio.SetDados(*m_dados);
    EmitirRelatorio(relatorio);
    // Preview lasts for one report, so the next click on the print button prints.
    PreVisualizar = false;
}

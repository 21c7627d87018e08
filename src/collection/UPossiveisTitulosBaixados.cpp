/*
 * Lists confirmed titles whose last day for write-off has come and applies one action to the
 * selected title or to the whole list: write off, delete, or settle. TitulosParaBaixar fills
 * m_titulos, and Listar shows it row for row in the upper grid, so a grid row number doubles as an
 * index into that list. Moving through the grid loads the title's items through TituloAtual.
 * BtnBaixarClick packs the choices into a PedidoBaixa and hands it to BaixarTitulos together with
 * the dialog itself, which supplies progress and cancellation through Progresso and Cancelado.
 * During that run m_executando keeps the dialog open, and m_cancelado carries the request to stop.
 */
#include "collection/UPossiveisTitulosBaixados.h"

#include "collection/ControlesTitulos.h"
#include "collection/QuitacaoTitulos.h"
#include "collection/UApropriaRetornoCritica.h"
#include "common/data/ChaveNossoNumero.h"
#include "platform/core/Relogio.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"

#include <QApplication>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Puts a fresh item in the cell. The table takes ownership of it and deletes the item it replaces,
// so refilling a grid leaks nothing. With destaque the text is bold white on red.
void Celula(QTableWidget *g, int linha, int coluna, const QString &texto, bool destaque = false)
{
    auto *c = new QTableWidgetItem(texto);
    if (destaque) {
        c->setBackground(Qt::red);
        c->setForeground(Qt::white);
        QFont f = c->font();
        f.setBold(true);
        c->setFont(f);
    }
    g->setItem(linha, coluna, c);
}

} // namespace

// Returns the confirmed titles whose last day is hoje or earlier, latest due date first. The due
// date counts as day one: with 30 days, a title due on the 1st has the 30th as its last day and is
// listed from the 30th on.
QList<TituloParaBaixa> TitulosParaBaixar(const QSqlDatabase &db, const QDate &hoje)
{
    // The account's days when it has them, else the main settings'; none counts as 0.
    const QString dias = QStringLiteral("coalesce(CC.CC_BOLETODIASBAIXA, CF.CF_BOLETODIASBAIXA, 0)");
    SqlQuery q(db);
    // The day count is inserted twice through %1, once for the displayed last day and once for the
    // filter, so both follow the same rule. The left join keeps titles whose account has no
    // settings row, and the cross join needs at least one row in CONFIGURACOES, or nothing is
    // returned.
    q.setSql(QStringLiteral("select RM.RM_CONTA, RM.RM_NOSSONUMERO, RM.RM_DATAVENCIMENTO, RM.RM_ORIGEM, RM.RM_LOCACAO, RM.RM_SACADONOME, "
                            "RM.RM_MESREF, RM.RM_DOCUMENTOVALOR, dateadd(day, %1 - 1, RM.RM_DATAVENCIMENTO) as ULTIMODIA "
                            "from REMESSA RM cross join (select first 1 CF_BOLETODIASBAIXA from CONFIGURACOES) CF "
                            "left outer join CONFIGURACOES_COBRANCA CC on CC.CC_CODIGO = RM.RM_CONTA "
                            "where RM.RM_SITUACAO = 'CONFIRMADO' and dateadd(day, %1 - 1, RM.RM_DATAVENCIMENTO) <= :PHOJE "
                            "order by RM.RM_DATAVENCIMENTO desc, RM.RM_CONTA, %2")
                 .arg(dias, ChaveNossoNumeroSql(QStringLiteral("RM.RM_NOSSONUMERO"))));
    q.setParam(QStringLiteral("PHOJE"), hoje);
    QList<TituloParaBaixa> titulos;
    for (q.open(); !q.eof(); q.next()) {
        TituloParaBaixa t;
        // Account and number together identify the title; the item query and the write-off request
        // both use this pair.
        t.chave = {q.asInteger(QStringLiteral("RM_CONTA")), q.asString(QStringLiteral("RM_NOSSONUMERO")).trimmed()};
        t.vencimento = q.asDate(QStringLiteral("RM_DATAVENCIMENTO"));
        t.ultimoDia = q.asDate(QStringLiteral("ULTIMODIA"));
        t.origem = q.asString(QStringLiteral("RM_ORIGEM")).trimmed();
        t.locacao = q.asInteger(QStringLiteral("RM_LOCACAO"));
        t.nome = q.asString(QStringLiteral("RM_SACADONOME")).trimmed();
        t.mesRef = q.asString(QStringLiteral("RM_MESREF")).trimmed();
        t.valor = q.asCurrency(QStringLiteral("RM_DOCUMENTOVALOR"));
        titulos << t;
    }
    return titulos;
}

// Builds the grids on the left and the choices on the right, connects the signals, and only then
// sets the initial choices and loads the list. The connection is kept as m_db for the later
// queries and the write-off.
TFrm_PossiveisTitulosBaixados::TFrm_PossiveisTitulosBaixados(QWidget *dono, const QSqlDatabase &db)
    : QDialog(dono), m_db(db)
{
    setObjectName(QStringLiteral("TFrm_PossiveisTitulosBaixados"));
    setWindowTitle(QStringLiteral("Cobrança Bancária - Posíveis títulso a serem baixados"));
    resize(1100, 600);
    auto *layout = new QHBoxLayout(this);
    auto *esquerda = new QVBoxLayout;
    LblTitulo = new QLabel(this);
    QFont grande = LblTitulo->font();
    grande.setBold(true);
    grande.setPointSize(grande.pointSize() + 3);
    LblTitulo->setFont(grande);
    LblTexto = new QLabel(this);
    LblTexto->setWordWrap(true);
    esquerda->addWidget(LblTitulo);
    esquerda->addWidget(LblTexto);
    GridTitulos = GradeTitulos(this, {QStringLiteral("Vencimento"), QStringLiteral("Último dia de Baixa"), QStringLiteral("Data Atual"),
                               QStringLiteral("Origem"), QStringLiteral("Locação"), QStringLiteral("Conta"), QStringLiteral("Nosso Número"),
                               QStringLiteral("Nome"), QStringLiteral("Mês/Ref"), QStringLiteral("Valor")});
    GridTitulos->setObjectName(QStringLiteral("GridTitulos"));
    GridItens = GradeTitulos(this, {QStringLiteral("Item"), QStringLiteral("Descrição"), QStringLiteral("Mês/Ref"), QStringLiteral("Valor Referência"),
                             QStringLiteral("Vencimento"), QStringLiteral("Valor Gerado")});
    esquerda->addWidget(GridTitulos, 3);
    esquerda->addWidget(GridItens, 1);
    layout->addLayout(esquerda, 1);

    auto *direita = new QVBoxLayout;
    RbSelecionado = new QRadioButton(QStringLiteral("Selecionado"));
    RbTodos = new QRadioButton(QStringLiteral("Todos"));
    RbBaixar = new QRadioButton(QStringLiteral("Baixar Manualmente"));
    RbExcluir = new QRadioButton(QStringLiteral("Excluir Título"));
    RbLiquidar = new QRadioButton(QStringLiteral("Liquidar Título e Quitar Recibo "));
    direita->addWidget(GrupoOpcoes(this, QStringLiteral("Título"), {RbSelecionado, RbTodos}));
    direita->addWidget(GrupoOpcoes(this, QStringLiteral("Ação"), {RbBaixar, RbExcluir, RbLiquidar}));
    BtnBaixar = new QPushButton(QStringLiteral("Aplicar Baixas"), this);
    direita->addWidget(BtnBaixar);
    Db3 = new QGroupBox(QStringLiteral("Dados para quitação"), this);
    auto *dados = new QFormLayout(Db3);
    EdDataPgto = new QDateEdit(Db3);
    EdDataPgto->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    EdDataPgto->setCalendarPopup(true);
    EdDataPgto->setDate(Relogio::Hoje());
    EdValorPago = new QLineEdit(Db3);
    EdValorPago->setAlignment(Qt::AlignRight);
    dados->addRow(QStringLiteral("Data de Pagamento"), EdDataPgto);
    dados->addRow(QStringLiteral("Valor Pago"), EdValorPago);
    RbContaCorrente = new QRadioButton(QStringLiteral("Conta Corrente"));
    RbCaixa = new QRadioButton(QStringLiteral("Caixa"));
    dados->addRow(GrupoOpcoes(Db3, QStringLiteral("Lançar"), {RbContaCorrente, RbCaixa}));
    RbCaixa->setChecked(true);
    direita->addWidget(Db3);
    direita->addStretch();
    BtnCancelarBaixas = new QPushButton(QStringLiteral("Cancelar Baixas"), this);
    // Has nothing to cancel until a run starts; BtnBaixarClick enables it for that time.
    BtnCancelarBaixas->setEnabled(false);
    BtnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    direita->addWidget(BtnCancelarBaixas);
    direita->addWidget(BtnFechar);
    layout->addLayout(direita);

    connect(GridTitulos, &QTableWidget::currentCellChanged, this, &TFrm_PossiveisTitulosBaixados::TituloAtual);
    // Changing the action toggles two buttons, the one going off and the one going on, so the slot
    // runs twice. It works from the current state of the buttons, so the repeat does no harm.
    for (QRadioButton *r : {RbBaixar, RbExcluir, RbLiquidar})
        connect(r, &QRadioButton::toggled, this, &TFrm_PossiveisTitulosBaixados::RgAcaoClick);
    connect(BtnBaixar, &QPushButton::clicked, this, &TFrm_PossiveisTitulosBaixados::BtnBaixarClick);
    // Only raises the flag. The run stops when it next asks Cancelado, not at the moment of the
    // click.
    connect(BtnCancelarBaixas, &QPushButton::clicked, this, [this] { m_cancelado = true; });
    connect(BtnFechar, &QPushButton::clicked, this, &TFrm_PossiveisTitulosBaixados::reject);

    // Set after the connections on purpose: checking RbBaixar fires RgAcaoClick, which disables
    // the payment box that applies to settling alone.
    RbSelecionado->setChecked(true);
    RbBaixar->setChecked(true);
    Listar();
}

void TFrm_PossiveisTitulosBaixados::DefinirCabecalho(const QString &titulo, const QString &texto)
{
    LblTitulo->setText(titulo);
    LblTexto->setText(texto);
}

// Reads the titles again and rebuilds the grid. Rows must stay in the order of m_titulos, since
// the other methods look a title up by its row number.
void TFrm_PossiveisTitulosBaixados::Listar()
{
    const QDate hoje = Relogio::Hoje();
    m_titulos = TitulosParaBaixar(m_db, hoje);
    GridTitulos->setRowCount(int(m_titulos.size()));
    for (int i = 0; i < m_titulos.size(); ++i) {
        const TituloParaBaixa &t = m_titulos.at(i);
        Celula(GridTitulos, i, 0, TextoData(t.vencimento), true);
        Celula(GridTitulos, i, 1, TextoData(t.ultimoDia), true);
        Celula(GridTitulos, i, 2, TextoData(hoje), true);
        Celula(GridTitulos, i, 3, t.origem);
        // A title without a rental has 0 here and gets a blank cell instead of a "0".
        Celula(GridTitulos, i, 4, t.locacao ? QString::number(t.locacao) : QString());
        Celula(GridTitulos, i, 5, QString::number(t.chave.conta));
        Celula(GridTitulos, i, 6, t.chave.nossoNumero);
        Celula(GridTitulos, i, 7, t.nome);
        Celula(GridTitulos, i, 8, t.mesRef);
        Celula(GridTitulos, i, 9, t.valor.toBr());
    }
    GridTitulos->resizeColumnsToContents();
    // Goes back to the first title after every reload, wherever the selection was before.
    if (!m_titulos.isEmpty())
        GridTitulos->setCurrentCell(0, 0);
    // Called directly because currentCellChanged isn't emitted when the current cell stays the
    // same, as after a reload with the first cell still current, or when the list is empty.
    // Without it the items shown could belong to the previous list.
    TituloAtual();
}

// Shows the items of the current title. The item grid is emptied first, so the early return for no
// selection (row -1) leaves it blank instead of showing another title's items.
void TFrm_PossiveisTitulosBaixados::TituloAtual()
{
    GridItens->setRowCount(0);
    const int linha = GridTitulos->currentRow();
    if (linha < 0 || linha >= m_titulos.size())
        return;
    const TituloParaBaixa &t = m_titulos.at(linha);
    SqlQuery q(m_db);
    q.setSql(QStringLiteral("select RI_ITEM, RI_DESCRICAO, RI_MESREF, RI_VALOR, RI_VENCIMENTO, RI_VALORPAGO from REMESSAITEM "
                            "where %1 order by RI_ITEM")
                 .arg(CondicaoChaveTitulo(QStringLiteral("RI_CONTA"), QStringLiteral("RI_NOSSONUMERO"))));
    // The name must match the parameter inside the condition made by CondicaoChaveTitulo, and
    // ValorChaveTitulo supplies the key in the form that this condition compares.
    q.setParam(QStringLiteral("PCHAVETITULO"), ValorChaveTitulo(t.chave));
    int i = 0;
    for (q.open(); !q.eof(); q.next(), ++i) {
        // The number of items isn't known beforehand, so the grid grows by one row for each record
        // before its cells are set.
        GridItens->setRowCount(i + 1);
        Celula(GridItens, i, 0, q.asString(QStringLiteral("RI_ITEM")));
        Celula(GridItens, i, 1, q.asString(QStringLiteral("RI_DESCRICAO")));
        Celula(GridItens, i, 2, q.asString(QStringLiteral("RI_MESREF")));
        Celula(GridItens, i, 3, q.asCurrency(QStringLiteral("RI_VALOR")).toBr());
        Celula(GridItens, i, 4, TextoData(q.asDate(QStringLiteral("RI_VENCIMENTO"))));
        Celula(GridItens, i, 5, q.asCurrency(QStringLiteral("RI_VALORPAGO")).toBr());
    }
    // While settling is chosen, moving to another title must also renew the payment fields, or the
    // value of the previous title would be applied to this one. Anything typed there is replaced.
    if (RbLiquidar->isChecked())
        RgAcaoClick();
}

// Opens the payment box for settling alone and proposes today and the title's full value. With no
// current title the fields keep what they had.
void TFrm_PossiveisTitulosBaixados::RgAcaoClick()
{
    Db3->setEnabled(RbLiquidar->isChecked());
    const int linha = GridTitulos->currentRow();
    if (RbLiquidar->isChecked() && linha >= 0 && linha < m_titulos.size()) {
        EdDataPgto->setDate(Relogio::Hoje());
        EdValorPago->setText(m_titulos.at(linha).valor.toBr());
    }
}

// Checks the choices, builds the request, runs it with the form locked and then reloads the list.
// The call to BaixarTitulos is synchronous, so the code after it runs once the work has ended or
// been cancelled.
void TFrm_PossiveisTitulosBaixados::BtnBaixarClick()
{
    const int linha = GridTitulos->currentRow();
    if (m_titulos.isEmpty() || (RbSelecionado->isChecked() && linha < 0))
        return;
    PedidoBaixa p;
    // Settling is what remains when neither of the first two buttons is checked.
    p.acao = RbBaixar->isChecked() ? AcaoBaixa::Baixar : RbExcluir->isChecked() ? AcaoBaixa::Excluir : AcaoBaixa::Liquidar;
    p.filtrados = RbTodos->isChecked();
    p.ocorrenciaBaixa = true;
    p.livro = RbContaCorrente->isChecked() ? Razao::Livro::ContaCorrente : Razao::Livro::Caixa;
    // For the whole list the request carries just the keys; payment date and value are filled in
    // only for a single title.
    if (p.filtrados) {
        for (const TituloParaBaixa &t : m_titulos)
            p.titulos << t.chave;
    } else {
        p.titulos << m_titulos.at(linha).chave;
        p.dataPagamento = p.acao == AcaoBaixa::Liquidar ? EdDataPgto->date() : Relogio::Hoje();
        // The typed amount counts for settling; the other actions use the title's own value. Text
        // that can't be read as a Brazilian-format amount yields no value and is refused along
        // with zero and negative amounts, before anything has been changed.
        const auto valor = p.acao == AcaoBaixa::Liquidar ? Currency::parseBr(EdValorPago->text().trimmed()) : m_titulos.at(linha).valor;
        if (!valor || *valor <= Currency()) {
            Dialogos::MessageBox(QStringLiteral("Informe um valor pago válido."), windowTitle(), Dialogos::MB_OK | Dialogos::MB_ICONWARNING);
            return;
        }
        p.valorPago = *valor;
    }
    // Both flags are set before the run: the first makes reject ask for cancellation instead of
    // closing, and clearing the second keeps an earlier cancel from stopping this run at once.
    m_executando = true;
    m_cancelado = false;
    // Cancelado processes events during the run, so without this lock a click could start a second
    // run or change the selection halfway. Child windows are left alone, and the dialog itself
    // stays enabled, which is what lets the cancel button be switched back on below.
    for (QWidget *w : findChildren<QWidget *>())
        if (!w->isWindow())
            w->setEnabled(false);
    BtnCancelarBaixas->setText(QStringLiteral("Cancelar"));
    BtnCancelarBaixas->setEnabled(true);
    // Progresso overwrites the window title, so the original is kept here and put back after the
    // run.
    const QString titulo = windowTitle();
    const ResultadoBaixa r = BaixarTitulos(m_db, p, *this);
    setWindowTitle(titulo);
    m_executando = false;
    for (QWidget *w : findChildren<QWidget *>())
        w->setEnabled(true);
    BtnCancelarBaixas->setText(QStringLiteral("Cancelar Baixas"));
    // The loop above has just enabled every child, so the cancel button has to be switched off
    // again after it.
    BtnCancelarBaixas->setEnabled(false);
    MostrarCriticas(this, r.criticas);
    // Reloads from the database even after a cancelled run, so the grid shows the titles as they
    // now stand, whatever part of the work was done.
    Listar();
}

// Esc, the window's close button and BtnFechar all end up here. During a run they count as a
// request to cancel and the dialog stays, because BaixarTitulos is still using it; once the run is
// over, closing works as usual.
void TFrm_PossiveisTitulosBaixados::reject()
{
    if (m_executando) {
        m_cancelado = true;
        return;
    }
    QDialog::reject();
}

// Shows progress in the title bar, for example "Baixando Títulos Selecionados 3 de 12".
void TFrm_PossiveisTitulosBaixados::Progresso(int atual, int total)
{
    setWindowTitle(QStringLiteral("Baixando Títulos Selecionados %1 de %2").arg(atual).arg(total));
}

// The run occupies the interface thread, so a click on the cancel button is delivered only when
// events are processed here. Reading the flag afterwards picks up a click that was already
// waiting.
bool TFrm_PossiveisTitulosBaixados::Cancelado()
{
    QApplication::processEvents();
    return m_cancelado;
}

/*
 * Takes the payment rows generated for one broker and lets the user adjust, drop, pay and reverse
 * them, then preview the receipt. The rows and the broker's summary are held in memory; edits and
 * exclusions touch just that copy, while paying and reversing go to the database row by row. A
 * row's codLancamento links it to its payment and decides whether it can be reversed. After a
 * change the grids are redrawn from memory, and the broker counts as settled once no row is left
 * to pay. A second, small dialog edits one row in place.
 */
#include "sales/UVenda_ComissaoQuitacao.h"

#include "common/data/UDM.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"
#include "sales/AcoesTela.h"
#include "sales/OperacoesVendas.h"
#include "sales/QuitacaoComissoes.h"
#include "sales/UIncluiVendaLancamentos_MovimentoFinanceiro.h"
#include "sales/URelComissoes.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Serves for display and for parsing the edited date, so the two have to stay in one format.
const QString FormatoData = QStringLiteral("dd/MM/yyyy");

QString simNao(bool s)
{
    return s ? QStringLiteral("S") : QStringLiteral("N");
}

// A read-only line edit rather than a label, so the text keeps the look of the other fields and
// can still be selected and copied.
QLineEdit *somenteLeitura(QWidget *pai, const QString &texto)
{
    auto *e = new QLineEdit(texto, pai);
    e->setReadOnly(true);
    return e;
}

} // namespace

// Takes over the rows and the broker's summary by move; the caller's generation is spent
// afterwards. From here on this dialog owns the only working copy, and closing it discards edits
// that were not paid.
TFrm_Venda_ComissaoQuitacao::TFrm_Venda_ComissaoQuitacao(QWidget *dono, TDM &dm, GeracaoComissoes geracao)
    : QDialog(dono)
    , m_dm(dm)
    , m_linhas(std::move(geracao.linhas))
    , m_corretor(std::move(geracao.corretor))
{
    setObjectName(QStringLiteral("Frm_Venda_ComissaoQuitacao"));
    setWindowTitle(QStringLiteral("Comissão - Quitações"));
    resize(1100, 600);

    PnQuitou = new QWidget(this);
    PnQuitou->setObjectName(QStringLiteral("PnQuitou"));
    auto *barra = new QHBoxLayout(PnQuitou);
    BtnEstornar = new QPushButton(QStringLiteral("&Estornar Quitação Selecionada"), PnQuitou);
    BtnEstornar->setObjectName(QStringLiteral("BtnEstornar"));
    barra->addWidget(BtnEstornar);
    barra->addStretch();

    GridComissionados = GradeLeitura(this, "GridComissionados",
                                     {QStringLiteral("Quitado"), QStringLiteral("Código"), QStringLiteral("Corretor"),
                                      QStringLiteral("Comissão Total a Pagar"), QStringLiteral("Comissão Total Paga")});
    GridComissionados->setMaximumHeight(80);
    GridComissionados->setColumnWidth(2, 300);
    GridComissionados->setColumnWidth(3, 170);
    GridTemp = GradeLeitura(this, "GridTemp",
                            {QStringLiteral("Quitado"), QStringLiteral("Venda"), QStringLiteral("Histórico"), QStringLiteral("Forma Pgto"),
                             QStringLiteral("Data"), QStringLiteral("Comissão Total"), QStringLiteral("Comissão Pendente"),
                             QStringLiteral("Comissão a Pagar")});
    GridTemp->setToolTip(QStringLiteral("Botão direito do mouse para alterar  a comissão"));
    GridTemp->setColumnWidth(2, 300);
    for (int coluna : {5, 6, 7})
        GridTemp->setColumnWidth(coluna, 135);
    // With this policy Qt builds the right-click menu from the actions added to the grid, so no
    // menu code is needed.
    GridTemp->setContextMenuPolicy(Qt::ActionsContextMenu);
    AlterarComissao1 = new QAction(QStringLiteral("Alterar Comissão..."), GridTemp);
    AlterarComissao1->setShortcut(QKeySequence(Qt::Key_Delete));
    // Limits the shortcut to when the grid itself has the focus, so the key has no effect from the
    // buttons.
    AlterarComissao1->setShortcutContext(Qt::WidgetShortcut);
    ExcluirComissao1 = new QAction(QStringLiteral("Excluir Comissão..."), GridTemp);
    GridTemp->addAction(AlterarComissao1);
    GridTemp->addAction(ExcluirComissao1);

    BtnQuitarSelecionado = new QPushButton(QStringLiteral("Quitar Agora"), this);
    BtnQuitarSelecionado->setObjectName(QStringLiteral("BtnQuitarSelecionado"));
    BtnVisualizar = new QPushButton(QStringLiteral("&Visualizar Comprovante"), this);
    BtnVisualizar->setObjectName(QStringLiteral("BtnVisualizar"));
    BtnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    BtnFechar->setObjectName(QStringLiteral("BtnFechar"));
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnQuitarSelecionado);
    botoes->addWidget(BtnVisualizar);
    botoes->addWidget(BtnFechar);

    auto *v = new QVBoxLayout(this);
    v->addWidget(PnQuitou);
    v->addWidget(new QLabel(QStringLiteral("Comissionados"), this));
    v->addWidget(GridComissionados);
    v->addWidget(new QLabel(QStringLiteral("Comissões"), this));
    v->addWidget(GridTemp, 1);
    v->addLayout(botoes);

    connect(BtnQuitarSelecionado, &QPushButton::clicked, this, [this] { Protegido([this] { QuitarComissoes(); }); });
    connect(BtnEstornar, &QPushButton::clicked, this, [this] { Protegido([this] { EstornarQuitacoes(); }); });
    connect(BtnVisualizar, &QPushButton::clicked, this, [this] { Protegido([this] { VisualizarComprovante(); }); });
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(AlterarComissao1, &QAction::triggered, this, [this] { Protegido([this] { AlterarComissao(); }); });
    connect(ExcluirComissao1, &QAction::triggered, this, [this] { Protegido([this] { ExcluirComissao(); }); });
    connect(GridTemp, &QTableWidget::cellDoubleClicked, this, [this] { Protegido([this] { AlterarComissao(); }); });
    // Comes last because it writes to both grids, the reversal bar and the pay button, which must
    // exist by then.
    mostrar();
}

TFrm_Venda_ComissaoQuitacao::~TFrm_Venda_ComissaoQuitacao() = default;

// Gives an index that is valid in m_linhas, or -1 when no row is current. Grid rows follow the
// vector's order, so the grid must not be sorted.
int TFrm_Venda_ComissaoQuitacao::LinhaAtual() const
{
    const int i = GridTemp->currentRow();
    return i >= 0 && size_t(i) < m_linhas.size() ? i : -1;
}

// Redraws both grids and the state of the controls from memory. Call it after any change to
// m_linhas or m_corretor, as nothing else carries them to the screen.
void TFrm_Venda_ComissaoQuitacao::mostrar()
{
    // Read before the row count changes, since removing rows can move the current cell.
    const int atual = GridTemp->currentRow();
    GridComissionados->setRowCount(1);
    CelulaGrade(GridComissionados, 0, 0, simNao(m_corretor.quitado));
    CelulaGrade(GridComissionados, 0, 1, QString::number(m_corretor.corretor.codigo));
    CelulaGrade(GridComissionados, 0, 2, m_corretor.corretor.nome);
    CelulaGrade(GridComissionados, 0, 3, m_corretor.valor.toBr(), true);
    CelulaGrade(GridComissionados, 0, 4, m_corretor.valorPago.toBr(), true);
    GridTemp->setRowCount(int(m_linhas.size()));
    for (size_t i = 0; i < m_linhas.size(); ++i) {
        const LinhaQuitacao &l = m_linhas[i];
        const int r = int(i);
        CelulaGrade(GridTemp, r, 0, simNao(l.quitou));
        CelulaGrade(GridTemp, r, 1, QStringLiteral("%1").arg(l.venda, 4, 10, QLatin1Char('0')));
        CelulaGrade(GridTemp, r, 2, l.historico);
        CelulaGrade(GridTemp, r, 3, l.forma);
        CelulaGrade(GridTemp, r, 4, l.data.toString(FormatoData));
        CelulaGrade(GridTemp, r, 5, l.comissaoTotal.toBr(), true);
        CelulaGrade(GridTemp, r, 6, l.valor.toBr(), true);
        CelulaGrade(GridTemp, r, 7, l.valorPago.toBr(), true);
    }
    // Keeps the selection near where it was: deleting the last of five rows leaves 4 as the old
    // index, and clamping gives 3. On the first call -1 becomes 0. The empty test is required,
    // because clamp is undefined when the upper limit is below the lower one.
    if (!m_linhas.empty())
        GridTemp->setCurrentCell(std::clamp(atual, 0, int(m_linhas.size()) - 1), 1);
    // The reversal bar appears once at least one row carries a payment code, and goes away when
    // the last one is reversed.
    PnQuitou->setVisible(std::any_of(m_linhas.begin(), m_linhas.end(), [](const LinhaQuitacao &l) { return l.codLancamento.has_value(); }));
    BtnQuitarSelecionado->setEnabled(!m_corretor.quitado);
}

// Adds up the amounts to pay and stores the sum in the broker's summary: rows of 100,00 and 50,50
// give 150,50. Needed after an edit or an exclusion, since the summary is not derived on drawing.
void TFrm_Venda_ComissaoQuitacao::SomarComissaoPaga()
{
    Currency soma;
    for (const LinhaQuitacao &l : m_linhas)
        soma += l.valorPago;
    m_corretor.valorPago = soma;
    mostrar();
}

// A row with nothing pending or nothing to pay is passed over.
static bool aPagar(const LinhaQuitacao &l)
{
    // Both amounts must be above zero and the row not yet paid. The same test picks the rows to
    // pay and decides whether the broker is settled, so a row with 0,00 to pay does not hold the
    // settlement back.
    return !l.quitou && l.valor > Currency() && l.valorPago > Currency();
}

// Pays the rows in three passes: collects those still payable, settles the questions about them,
// then records each payment with its movement. Each row is paid on its own, so one refusal leaves
// the others standing.
void TFrm_Venda_ComissaoQuitacao::QuitarComissoes()
{
    m_padrao = false;
    m_movimento.reset();
    QStringList pagas;
    QStringList recusadas;
    // Indexes are gathered up front because aPagar turns false as rows are paid, and because the
    // loop must know whether another row follows.
    std::vector<size_t> pendentes;
    for (size_t i = 0; i < m_linhas.size(); ++i)
        if (aPagar(m_linhas[i]))
            pendentes.push_back(i);
    // Asked for the whole set before the first payment, so answering No to any of them leaves with
    // nothing recorded.
    for (const size_t i : pendentes)
        if (const QString pergunta = PerguntaValorAcimaDoPendente(m_linhas[i]);
            !pergunta.isEmpty() && Dialogos::MessageDlg(pergunta, Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao) != Dialogos::Sim)
            return;
    for (size_t n = 0; n < pendentes.size(); ++n) {
        const size_t i = pendentes[n];
        // Moves the selection to the row being paid, so the user can see which commission the
        // movement dialog refers to.
        GridTemp->setCurrentCell(int(i), 1);
        LinhaQuitacao &l = m_linhas[i];
        // A new movement dialog opens for each row, started with that row's amount, until the user
        // accepts one as the default.
        if (!m_padrao) {
            m_movimento = std::make_unique<Tfrm_incluiVendaLancamentos_MovimentoFinanceiro>(this, m_dm.SQLConnect(), l.valorPago, false);
            ExibirMovimento(*m_movimento);
            // Asked only if another row follows: with three rows it can come after the first and
            // the second, never after the third.
            if (pendentes.size() > 1 && n + 1 < pendentes.size()
                && Dialogos::MessageBox(QStringLiteral("Deseja utilizar esta movimentação para todas as demais comissões do corretor?"),
                                        QStringLiteral("Atenção (Padrão de lançamento)"),
                                        Dialogos::MB_YESNO | Dialogos::MB_ICONQUESTION)
                       == Dialogos::Sim)
                m_padrao = true;
        }
        // Read from the dialog object after it has closed, which is why m_movimento is kept alive.
        // With a default in force, the same object answers for the remaining rows.
        const EscolhaMovimento escolha = m_movimento->Escolha();
        // The amount is passed negated: a commission of 150,00 is described as -150,00. The
        // description is made per row, since the amount differs even when the movement is shared.
        const QString descricao = DescricaoMovimentacao(escolha, -l.valorPago);
        try {
            // The code and the paid flag are set only once PagarComissao has returned. If it
            // throws, the row stays unpaid and can be tried again.
            l.codLancamento = PagarComissao(m_dm.SQLConnect(), l, m_corretor.corretor, escolha.destino(), descricao);
            l.quitou = true;
            pagas << QString::number(l.venda);
        } catch (const RecusaVenda &e) {
            recusadas << QStringLiteral("Venda ") + QString::number(l.venda) + QStringLiteral(": ") + e.mensagem();
        }
        // Dropped so that the next row gets a dialog of its own; with a default chosen it must
        // survive to the end of the loop.
        if (!m_padrao)
            m_movimento.reset();
    }
    m_movimento.reset();
    m_padrao = false;
    // A refused row is still payable, so it keeps the broker unsettled and the pay button enabled.
    m_corretor.quitado = std::none_of(m_linhas.begin(), m_linhas.end(), aPagar);
    mostrar();
    // With no refusals the receipt is offered at once. The settled flag is already updated, so
    // VisualizarComprovante does not ask about an unpaid commission.
    if (recusadas.isEmpty()) {
        if (Dialogos::MessageDlg(MensagemComissoesQuitadas + u'\r' + PerguntaImprimirComprovante, Dialogos::Tipo::Confirmacao,
                                 Dialogos::BotaoSim | Dialogos::BotaoNao)
            == Dialogos::Sim)
            VisualizarComprovante();
        return;
    }
    // With refusals the user gets both lists, the sales paid and those refused with their reasons,
    // and no receipt is offered here.
    Dialogos::MessageDlg(QStringLiteral("Comissões quitadas: ") + (pagas.isEmpty() ? QStringLiteral("nenhuma") : pagas.join(QStringLiteral(", ")))
                             + QStringLiteral("\r\rNão quitadas (nada foi gravado para elas):\r") + recusadas.join(u'\r'),
                         Dialogos::Tipo::Aviso, Dialogos::BotaoOk);
}

// Goes through the rows that carry a payment code and reverses each one, whatever the current
// selection is. Rows without a code are skipped.
void TFrm_Venda_ComissaoQuitacao::EstornarQuitacoes()
{
    QStringList recusadas;
    for (LinhaQuitacao &l : m_linhas) {
        if (!l.codLancamento)
            continue;
        try {
            // The code is cleared only after the reversal has gone through. A refused row keeps
            // its code and its paid mark, so the reversal can be repeated.
            EstornarComissao(m_dm.SQLConnect(), *l.codLancamento);
            l.codLancamento.reset();
            l.quitou = false;
        } catch (const RecusaVenda &e) {
            recusadas << QStringLiteral("Venda ") + QString::number(l.venda) + QStringLiteral(": ") + e.mensagem();
        }
    }
    // A reversed row with amounts above zero is payable again, so the broker stops being settled
    // and mostrar enables the pay button.
    m_corretor.quitado = std::none_of(m_linhas.begin(), m_linhas.end(), aPagar);
    mostrar();
    if (recusadas.isEmpty())
        Dialogos::MessageDlg(QStringLiteral("Comissões Estornadas com Sucesso!"), Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
    else
        Dialogos::MessageDlg(QStringLiteral("Estornos não realizados:\r") + recusadas.join(u'\r'), Dialogos::Tipo::Aviso, Dialogos::BotaoOk);
}

// Takes the row out of this payment run after confirmation. Only the in-memory list changes; the
// method makes no database call.
void TFrm_Venda_ComissaoQuitacao::ExcluirComissao()
{
    const int i = LinhaAtual();
    if (i < 0)
        return;
    const LinhaQuitacao &l = m_linhas[size_t(i)];
    if (Dialogos::MessageDlg(QStringLiteral("Deseja realmente deletar a comissão selecionada?\r\rCorretor ") + m_corretor.corretor.nome
                                 + QStringLiteral("\rVenda ") + QString::number(l.venda) + QStringLiteral("\rValor da comissão ") + l.valor.toBr(),
                             Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao)
        != Dialogos::Sim)
        return;
    // The reference l is dead from here on, as erase shifts the rows after it. The sum is then
    // redone, which also redraws the grids.
    m_linhas.erase(m_linhas.begin() + i);
    SomarComissaoPaga();
}

// The edit dialog receives a reference to the row inside m_linhas and writes to it directly, so
// the vector must not grow or shrink while the dialog is open.
void TFrm_Venda_ComissaoQuitacao::AlterarComissao()
{
    const int i = LinhaAtual();
    if (i < 0)
        return;
    TFrm_Venda_AlteraInformacoes dialogo(this, m_corretor, m_linhas[size_t(i)]);
    ExibirAlteracao(dialogo);
    // Leaving the dialog without applying changes nothing, so the sum and the redraw are skipped.
    if (dialogo.Aplicada())
        SomarComissaoPaga();
}

// Before settlement the receipt is a preview and needs a confirmation; the same flag is handed to
// the report. Commissions are divided from the rows as they stand now, edits included.
void TFrm_Venda_ComissaoQuitacao::VisualizarComprovante()
{
    const bool previa = !m_corretor.quitado;
    if (previa
        && Dialogos::MessageDlg(QStringLiteral("Atenção, comissão não liquidada. Deseja visualizar comprovante mesmo assim?"),
                                Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao)
               != Dialogos::Sim)
        return;
    // Stands for a user with no agency of their own. Otherwise the lookup below replaces it with
    // the agency's name and document, and the user's name is added in both cases.
    QString agencia = QStringLiteral("Permissão Total");
    if (const QString codigo = FlagUsuario("US_AGENCIA"); !codigo.isEmpty()) {
        SqlQuery q(m_dm.SQLConnect());
        q.setSql(QStringLiteral("SELECT AC_NOME, AC_CNPJ FROM AGENCIA WHERE AC_CODIGO = :PCODIGO"));
        q.setParam(QStringLiteral("PCODIGO"), codigo.toInt());
        q.open();
        agencia = QStringLiteral("Agência: ") + q.value(0).toString() + QStringLiteral(" Doc: ") + q.value(1).toString();
    }
    agencia += QStringLiteral("  Usuário: ") + FlagUsuario("US_USUARIO");
    const DivisaoComissao divisao = DividirComissoes(m_dm.SQLConnect(), m_corretor.corretor.codigo, m_linhas);
    TFrm_relCorretorComprovanteComissao relatorio(this, m_dm, m_corretor, m_linhas, divisao, agencia, previa);
    EmitirRelatorio(relatorio);
}

// Returns when the dialog closes; QuitarComissoes reads the choice from it only after that.
void TFrm_Venda_ComissaoQuitacao::ExibirMovimento(Tfrm_incluiVendaLancamentos_MovimentoFinanceiro &dialogo)
{
    dialogo.exec();
}

// The outcome is not taken from exec: AlterarComissao asks the dialog itself, through Aplicada.
void TFrm_Venda_ComissaoQuitacao::ExibirAlteracao(QDialog &dialogo)
{
    dialogo.exec();
}

void TFrm_Venda_ComissaoQuitacao::EmitirRelatorio(TFrm_RelPaiSimples &relatorio)
{
    relatorio.Visualizar(this);
}

void TFrm_Venda_ComissaoQuitacao::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(evento);
}

// ---- the edit dialog ----

TFrm_Venda_AlteraInformacoes::TFrm_Venda_AlteraInformacoes(QWidget *dono, const CorretorQuitacao &corretor, LinhaQuitacao &linha)
    : QDialog(dono)
    , m_linha(linha)
{
    // Shows the row's fixed data read-only and its four editable fields filled in. The row is held
    // by reference, so it must outlive the dialog, and it is written only in BtnAplicarClick.
    setObjectName(QStringLiteral("Frm_Venda_AlteraInformacoes"));
    setWindowTitle(QStringLiteral("Comissão - Alterar Registro"));
    auto *titulo = new QLabel(QStringLiteral("Edita a Comissão selecionada"), this);
    QFont negrito = titulo->font();
    negrito.setBold(true);
    titulo->setFont(negrito);
    EdtHistorico = new QLineEdit(linha.historico, this);
    EdtHistorico->setObjectName(QStringLiteral("EdtHistorico"));
    // Qt cuts a text that is already longer than the limit, so a history of more than 40
    // characters shows shortened, and applying stores it that way.
    EdtHistorico->setMaxLength(40);
    // Room for a whole history: the rest of the form takes this width too.
    EdtHistorico->setMinimumWidth(EdtHistorico->fontMetrics().horizontalAdvance(QString(40, u'X')) + 12);
    // Edits the amount to pay now, not the pending total, which is shown read-only in the form for
    // comparison.
    EdtValor = new QLineEdit(linha.valorPago.toBr(), this);
    EdtValor->setObjectName(QStringLiteral("EdtValor"));
    EdtData = new QLineEdit(linha.data.toString(FormatoData), this);
    EdtData->setObjectName(QStringLiteral("EdtData"));
    EdtForma = new QLineEdit(linha.forma, this);
    EdtForma->setObjectName(QStringLiteral("EdtForma"));
    EdtForma->setMaxLength(20);
    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("Corretor"), somenteLeitura(this, corretor.corretor.nome));
    campos->addRow(QStringLiteral("Código Corretor"), somenteLeitura(this, QString::number(corretor.corretor.codigo)));
    campos->addRow(QStringLiteral("Código Venda"), somenteLeitura(this, QString::number(linha.venda)));
    campos->addRow(QStringLiteral("Valor Total Pendente"), somenteLeitura(this, linha.valor.toBr()));
    campos->addRow(QStringLiteral("Histórico"), EdtHistorico);
    campos->addRow(QStringLiteral("Valor"), EdtValor);
    campos->addRow(QStringLiteral("Data"), EdtData);
    campos->addRow(QStringLiteral("Forma"), EdtForma);
    BtnAplicar = new QPushButton(QStringLiteral("&Aplicar"), this);
    BtnAplicar->setObjectName(QStringLiteral("BtnAplicar"));
    // Stays off until the first edit, so an untouched row cannot be applied.
    BtnAplicar->setEnabled(false);
    BtnVoltar = new QPushButton(QStringLiteral("Voltar"), this);
    BtnVoltar->setObjectName(QStringLiteral("BtnVoltar"));
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnAplicar);
    botoes->addWidget(BtnVoltar);
    auto *v = new QVBoxLayout(this);
    v->addWidget(titulo);
    v->addLayout(campos);
    v->addLayout(botoes);
    // textEdited reports the user's typing but not setText, so only a real edit changes the state
    // of the buttons.
    for (QLineEdit *e : {EdtHistorico, EdtValor, EdtData, EdtForma})
        connect(e, &QLineEdit::textEdited, this, [this] { editado(); });
    connect(BtnAplicar, &QPushButton::clicked, this, [this] { Protegido([this] { BtnAplicarClick(); }); });
    connect(BtnVoltar, &QPushButton::clicked, this, &QDialog::reject);
}

// From the first keystroke the way out reads as a cancellation, since leaving now loses something.
void TFrm_Venda_AlteraInformacoes::editado()
{
    m_editando = true;
    BtnVoltar->setText(QStringLiteral("Cancelar"));
    BtnAplicar->setEnabled(true);
}

// Checks the amount, then the rule on commission amounts, then the date, and writes to the row
// only when the three pass. A failure leaves the dialog open with the typed text, and the row
// untouched.
void TFrm_Venda_AlteraInformacoes::BtnAplicarClick()
{
    const auto valor = Currency::parseBr(EdtValor->text());
    if (!valor) {
        Dialogos::MessageDlg(QStringLiteral("\"%1\" não é um valor válido").arg(EdtValor->text()), Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        return;
    }
    // An empty text means the amount is accepted; otherwise the text is the reason shown to the
    // user.
    if (const QString recusa = RecusaValorComissao(*valor); !recusa.isEmpty()) {
        Dialogos::MessageDlg(recusa, Dialogos::Tipo::Aviso, Dialogos::BotaoOk);
        return;
    }
    const QDate data = QDate::fromString(EdtData->text(), FormatoData);
    if (!data.isValid()) {
        Dialogos::MessageDlg(QStringLiteral("\"%1\" não é uma data válida").arg(EdtData->text()), Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        return;
    }
    m_linha.historico = EdtHistorico->text();
    // Rounded to two decimals before it is stored, so the broker's sum and the payment work with
    // whole cents.
    m_linha.valorPago = valor->rounded2();
    m_linha.data = data;
    m_linha.forma = EdtForma->text();
    // The flag AlterarComissao looks at to decide whether to redo the sum.
    m_aplicada = true;
    m_editando = false;
    Dialogos::MessageDlg(QStringLiteral("Comissão Atualizada com sucesso!"), Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
    accept();
}

// Escape presses the same button a user would, so both exits follow one path and neither writes to
// the row.
void TFrm_Venda_AlteraInformacoes::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_Escape) {
        BtnVoltar->click();
        return;
    }
    QDialog::keyPressEvent(evento);
}

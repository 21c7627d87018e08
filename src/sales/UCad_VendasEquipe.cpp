/*
 * Lets the user move brokers between two in-memory lists and splits the current sale's team
 * commission among those chosen. A move goes through mover, which changes both lists, has the
 * shares in m_cotas worked out again and repaints. m_cotas runs parallel to m_membros by position,
 * so a change to one needs the other recomputed before applying. The sale itself is the registry's
 * own dataset, put in edit by the constructor and posted in done, while the members are written
 * separately by BtnAplicarClick.
 */
#include "sales/UCad_VendasEquipe.h"

#include "common/data/UDM.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/TratamentoErro.h"
#include "sales/AcoesTela.h"
#include "sales/OperacoesVendas.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

using ds::DataSetState;

// Builds the widgets first, then loads the brokers and puts the sale in edit, and paints last,
// because mostrar writes to the labels, grids and buttons and reads both the list and the sale.
// The data module is held by reference and must outlive the dialog.
TFrm_cad_vendasEquipe::TFrm_cad_vendasEquipe(QWidget *dono, TDM &dm)
    : QDialog(dono)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("Frm_cad_vendasEquipe"));
    setWindowTitle(QStringLiteral("Vendas - Equipe de Corretores Comissionados"));
    auto *v = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("Vendas - Equipe de Corretores"), this);
    QFont negrito = titulo->font();
    negrito.setBold(true);
    negrito.setPointSize(negrito.pointSize() + 3);
    titulo->setFont(negrito);
    v->addWidget(titulo);

    auto *totais = new QHBoxLayout;
    // The label pointers come in by reference, so the box's new labels are stored straight into
    // the dialog's public members that mostrar later fills.
    const auto total = [this, totais](const QString &rotulo, QLabel *&valor, QLabel *&percentual, const char *nomeValor, const char *nomePercentual) {
        auto *caixa = new QGroupBox(rotulo, this);
        auto *l = new QHBoxLayout(caixa);
        valor = new QLabel(caixa);
        valor->setObjectName(QString::fromLatin1(nomeValor));
        percentual = new QLabel(caixa);
        percentual->setObjectName(QString::fromLatin1(nomePercentual));
        l->addWidget(new QLabel(QStringLiteral("Valor"), caixa));
        l->addWidget(valor);
        l->addWidget(new QLabel(QStringLiteral("Percentual"), caixa));
        l->addWidget(percentual);
        totais->addWidget(caixa);
    };
    total(QStringLiteral("Total Geral"), LblTotalGeral, LblPercentualGeral, "LblTotalGeral", "LblPercentualGeral");
    total(QStringLiteral("Total Equipe"), LblTotalEquipe, LblPercentualEquipe, "LblTotalEquipe", "LblPercentualEquipe");
    v->addLayout(totais);

    auto *listas = new QHBoxLayout;
    auto *esquerda = new QGroupBox(QStringLiteral("Corretores Cadastrados"), this);
    GridCorretores = GradeLeitura(esquerda, "GridCorretores", {QStringLiteral("Código"), QStringLiteral("Corretor")});
    LblQtdeCorretores = new QLabel(esquerda);
    LblQtdeCorretores->setObjectName(QStringLiteral("LblQtdeCorretores"));
    auto *le = new QVBoxLayout(esquerda);
    le->addWidget(GridCorretores);
    le->addWidget(LblQtdeCorretores);
    auto *meio = new QVBoxLayout;
    const auto botao = [this](const char *nome, const QString &texto) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        return b;
    };
    BtnTodos = botao("BtnTodos", QStringLiteral(">> Todos"));
    BtnSelecionado = botao("BtnSelecionado", QStringLiteral("> Selecionado"));
    BtnVoltarTodos = botao("BtnVoltarTodos", QStringLiteral("<< Todos"));
    BtnVoltarSelecionado = botao("BtnVoltarSelecionado", QStringLiteral("< Selecionado"));
    meio->addStretch();
    for (QPushButton *b : {BtnTodos, BtnSelecionado, BtnVoltarTodos, BtnVoltarSelecionado})
        meio->addWidget(b);
    meio->addStretch();
    auto *direita = new QGroupBox(QStringLiteral("Equipe de Corretores"), this);
    GridEquipe = GradeLeitura(direita, "GridEquipe", {QStringLiteral("Código"), QStringLiteral("Corretor"), QStringLiteral("Percentual"), QStringLiteral("Comissão")});
    // The names take the room; code, share and amount their contents, so the
    // amount stays in view beside them.
    for (QTableWidget *g : {GridCorretores, GridEquipe}) {
        // A stretched last section would override the resize mode set below for the last column,
        // so it is turned off first.
        g->horizontalHeader()->setStretchLastSection(false);
        for (int c = 0; c < g->columnCount(); ++c)
            g->horizontalHeader()->setSectionResizeMode(c, c == 1 ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
    }
    LblQtdeEquipe = new QLabel(direita);
    LblQtdeEquipe->setObjectName(QStringLiteral("LblQtdeEquipe"));
    auto *ld = new QVBoxLayout(direita);
    ld->addWidget(GridEquipe);
    ld->addWidget(LblQtdeEquipe);
    ld->addWidget(new QLabel(QStringLiteral("Percentual baseado no total da comissão da equipe"), direita));
    listas->addWidget(esquerda, 1);
    listas->addLayout(meio);
    listas->addWidget(direita, 1);
    v->addLayout(listas, 1);

    Progresso = new QProgressBar(this);
    Progresso->setObjectName(QStringLiteral("Progresso"));
    Progresso->hide();
    v->addWidget(Progresso);
    auto *rodape = new QHBoxLayout;
    BtnAplicar = botao("BtnAplicar", QStringLiteral("&Aplicar"));
    BtnAplicar->setToolTip(QStringLiteral("F5 - Gravar"));
    BtnCancelar = botao("BtnCancelar", QStringLiteral("&Cancelar"));
    BtnCancelar->setToolTip(QStringLiteral("ESC - Cancelar"));
    // Push buttons in a dialog are auto-default, so Enter pressed elsewhere could trigger one;
    // these two store or close and should need a deliberate press.
    for (QPushButton *b : {BtnAplicar, BtnCancelar})
        b->setAutoDefault(false);
    rodape->addStretch();
    rodape->addWidget(BtnAplicar);
    rodape->addWidget(BtnCancelar);
    v->addLayout(rodape);

    // The arguments run source, destination, whether to move the whole list, and the source's
    // grid, whose current row picks the broker. Passing the other side's grid would take the row
    // from the wrong list.
    connect(BtnTodos, &QPushButton::clicked, this, [this] { mover(m_corretores, m_membros, true, GridCorretores); });
    connect(BtnSelecionado, &QPushButton::clicked, this, [this] { mover(m_corretores, m_membros, false, GridCorretores); });
    connect(BtnVoltarTodos, &QPushButton::clicked, this, [this] { mover(m_membros, m_corretores, true, GridEquipe); });
    connect(BtnVoltarSelecionado, &QPushButton::clicked, this, [this] { mover(m_membros, m_corretores, false, GridEquipe); });
    // An exception must not leave a Qt slot. BtnAplicarClick answers the failures of the write
    // itself; this catches the rest, such as one raised while reading the sale's fields.
    connect(BtnAplicar, &QPushButton::clicked, this, [this] {
        try {
            BtnAplicarClick();
        } catch (...) {
            TratarErro(std::current_exception());
        }
    });
    connect(BtnCancelar, &QPushButton::clicked, this, &TFrm_cad_vendasEquipe::BtnCancelarClick);

    SqlQuery q(dm.SQLConnect());
    q.setSql(QStringLiteral("SELECT CO_CODIGO, CO_NOME FROM CORRETOR WHERE CO_TIPO = 'C' AND CO_STATUS = 'S' ORDER BY CO_NOME"));
    q.open();
    // Names are cut to 20 characters here, and the cut name is what the grids show and mover sorts
    // by.
    for (; !q.eof(); q.next())
        m_corretores.append({q.value(0).toInt(), q.value(1).toString().left(20)});
    Cadeia &venda = m_dm.cds_vendas;
    // Only a sale at rest is put in edit: one already being inserted or edited keeps its state,
    // and a closed or empty dataset is left alone. The edit is what lets BtnCancelarClick clear
    // the team fields and done post them.
    if (venda.isActive() && venda.state() == DataSetState::Browse && !venda.isEmpty())
        venda.edit();
    mostrar();
    resize(900, 560);
}

// Reads the fields anew on each call, so nothing here can go stale against the sale. A percentage
// whose text does not parse counts as zero.
Equipe TFrm_cad_vendasEquipe::equipe() const
{
    const Cadeia &v = m_dm.cds_vendas;
    return {v.field(QStringLiteral("VE_COMISSAOCORR")).asCurrency(), v.field(QStringLiteral("VE_COMISSAOEQUIPE")).asCurrency(),
            Percentual::deTexto(v.field(QStringLiteral("VE_COMISSAOEQUIPEPERCENTUAL")).asDecimal()).value_or(Percentual())};
}

// An empty source or a row past its end returns before anything changes, so the existing shares
// still fit the team. After a real move the shares are always worked out again.
void TFrm_cad_vendasEquipe::mover(QList<Corretor> &de, QList<Corretor> &para, bool todos, const QTableWidget *grade)
{
    if (de.isEmpty())
        return;
    if (todos) {
        para.append(de);
        de.clear();
    } else {
        // A grid with no current row reports -1, which becomes 0: the first broker moves. The row
        // serves as list index because mostrar fills the grids in list order.
        const int linha = std::max(0, grade->currentRow());
        if (linha >= de.size())
            return;
        para.append(de.takeAt(linha));
    }
    // Order matters beyond display, since the last member by name takes the rest of the division.
    // The sort is stable, so brokers with equal cut names keep their relative order, the newcomer
    // after those already there.
    for (QList<Corretor> *lista : {&de, &para})
        std::stable_sort(lista->begin(), lista->end(), [](const Corretor &a, const Corretor &b) { return a.nome < b.nome; });
    RepartirEquipe();
}

void TFrm_cad_vendasEquipe::RepartirEquipe()
{
    // The leading :: is needed: without it the name finds this method, which takes no arguments.
    // The team's full value is divided afresh, never the previous shares, so rounding does not
    // build up over moves.
    m_cotas = ::RepartirEquipe(int(m_membros.size()), equipe().valor);
    mostrar();
}

// Repaints totals, grids, counts and buttons from the sale and the lists, holding no state of its
// own, so it can be called after any change.
void TFrm_cad_vendasEquipe::mostrar()
{
    const Equipe e = equipe();
    const Cadeia &v = m_dm.cds_vendas;
    LblTotalGeral->setText(e.corretores.toBr());
    LblPercentualGeral->setText(
        Percentual::deTexto(v.field(QStringLiteral("VE_COMISSAOCORRPERCENTUAL")).asDecimal()).value_or(Percentual()).paraBr() + u'%');
    LblTotalEquipe->setText(e.valor.toBr());
    LblPercentualEquipe->setText(e.percentual.paraBr() + u'%');
    GridCorretores->setRowCount(int(m_corretores.size()));
    for (int i = 0; i < m_corretores.size(); ++i) {
        // The width of 4 is a minimum: code 7 shows as 0007 and 12345 stays whole.
        CelulaGrade(GridCorretores, i, 0, QStringLiteral("%1").arg(m_corretores.at(i).codigo, 4, 10, QLatin1Char('0')));
        CelulaGrade(GridCorretores, i, 1, m_corretores.at(i).nome);
    }
    GridEquipe->setRowCount(int(m_membros.size()));
    for (int i = 0; i < m_membros.size(); ++i) {
        CelulaGrade(GridEquipe, i, 0, QStringLiteral("%1").arg(m_membros.at(i).codigo, 4, 10, QLatin1Char('0')));
        CelulaGrade(GridEquipe, i, 1, m_membros.at(i).nome);
        // A member without a computed share gets blank cells instead of an index past the end of
        // m_cotas.
        CelulaGrade(GridEquipe, i, 2, i < m_cotas.size() ? m_cotas.at(i).percentual.paraBr() : QString(), true);
        CelulaGrade(GridEquipe, i, 3, i < m_cotas.size() ? m_cotas.at(i).comissao.toBr() : QString(), true);
    }
    // A button is live only while the list it takes from has someone in it.
    BtnTodos->setEnabled(!m_corretores.isEmpty());
    BtnSelecionado->setEnabled(!m_corretores.isEmpty());
    BtnVoltarTodos->setEnabled(!m_membros.isEmpty());
    BtnVoltarSelecionado->setEnabled(!m_membros.isEmpty());
    LblQtdeEquipe->setText(QString::number(m_membros.size()) + QStringLiteral(" Registros na Equipe"));
    LblQtdeCorretores->setText(QString::number(m_corretores.size()) + QStringLiteral(" Registros de Corretores"));
}

// Every member a participant of type "E", in one transaction; a refusal
// stores none and says why.
void TFrm_cad_vendasEquipe::BtnAplicarClick()
{
    // With no members nothing is written and the dialog stays open.
    if (m_membros.isEmpty())
        return;
    const Equipe e = equipe();
    // The grid's percentages are based on the team's total commission; the ones stored are derived
    // from them together with the team's own percentage on the sale.
    const QList<Percentual> percentuais = PercentuaisDaEquipe(m_cotas, e.percentual);
    QList<MembroEquipe> linhas;
    // Joins three lists by position, which holds because mover recomputes the shares whenever the
    // members change.
    for (int i = 0; i < m_membros.size(); ++i)
        linhas.append({m_membros.at(i).codigo, percentuais.at(i), m_cotas.at(i).comissao});
    Progresso->setRange(0, int(linhas.size()));
    Progresso->setValue(0);
    Progresso->show();
    try {
        GravarEquipe(m_dm.SQLConnect(), m_dm.cds_vendas.field(QStringLiteral("VE_CODIGO")).asInteger(), e.corretores, linhas);
    } catch (const RecusaVenda &recusa) {
        // A refusal carries its own message for the user. Returning without accept keeps the
        // dialog open with the team as chosen, so it can be changed and applied again.
        Progresso->hide();
        Dialogos::MessageDlg(recusa.mensagem(), Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        return;
    } catch (const std::exception &erro) {
        Progresso->hide();
        Dialogos::ShowMessage(QStringLiteral("Desculpe, não foi possível gravar a equipe de corretores. Nenhum corretor da equipe foi gravado.\r\r"
                                             "Mensagem nativa: \r\"")
                              + QString::fromUtf8(erro.what()) + u'"');
        return;
    }
    Progresso->setValue(int(linhas.size()));
    // Reached only when the write succeeded; accept leads to done, which then posts the sale.
    accept();
}

void TFrm_cad_vendasEquipe::BtnCancelarClick()
{
    Cadeia &v = m_dm.cds_vendas;
    // The fields must be cleared before reject, because reject ends in done and done posts the
    // sale as it then stands. Outside edit or insert they are left as they are.
    if (EmEdicao(v)) {
        v.field(QStringLiteral("VE_COMISSAOEQUIPE")).clear();
        v.field(QStringLiteral("VE_COMISSAOEQUIPEPERCENTUAL")).clear();
    }
    reject();
}

// However it closes, the sale being edited is stored with what it shows.
void TFrm_cad_vendasEquipe::done(int resultado)
{
    // Both accept and reject pass through here, so the sale is stored on either way out.
    Cadeia &v = m_dm.cds_vendas;
    if (v.isActive() && EmEdicao(v)) {
        try {
            v.post();
            // A post that changed nothing leaves no pending changes and needs no write.
            if (v.changeCount() > 0)
                m_dm.AplicarAlteracoes(v);
        } catch (...) {
            // If post itself failed the dataset is still in edit and must leave it first; if
            // applying failed, the posted change is still pending. Cancelling the updates drops it
            // and the refresh shows the stored sale again, before the user sees the error.
            if (EmEdicao(v))
                v.cancel();
            v.cancelUpdates();
            v.refresh();
            TratarErro(std::current_exception());
        }
    }
    // Runs after a failed store too, so the dialog closes either way.
    QDialog::done(resultado);
}

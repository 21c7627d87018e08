/*
 * Fills a dialog with one property's active reservations in priority order and lets the user build
 * a second list from them, row by row. Both grids share one row layout, in which the reservation's
 * code travels unseen in the cell that shows its place. The constructor reads the current list
 * once; after that the buttons change only the new list, in memory. Applying gathers the codes in
 * row order and hands them to AplicarSequenciaReservas, and the dialog is accepted only when that
 * call returns true.
 */
#include "prospects/UImovelReservaAlterarPrioridade.h"

#include "common/data/FilaReservas.h"
#include "common/data/UDM.h"
#include "common/forms/ControlesEdicao.h"
#include "common/forms/ControlesFiltro.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The three columns made here are the ones Acrescentar fills by index, so a change in their number
// or order has to be made in both. Cells cannot be edited and a click takes one whole row, which
// lets the buttons work from currentRow() alone.
QTableWidget *Grade(QWidget *pai, const char *nome)
{
    auto *g = new QTableWidget(0, 3, pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setHorizontalHeaderLabels({QStringLiteral("Prioridade"), QStringLiteral("Cliente"), QStringLiteral("Data Até")});
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    g->setColumnWidth(0, 70);
    g->setColumnWidth(2, 90);
    return g;
}

// A row: the place (the reservation's code as its data), the name and the end date.
void Acrescentar(QTableWidget *g, int lugar, int codigo, const QString &nome, const QString &ate)
{
    // The count read before the insertion is the index of the new last row, so the rows keep the
    // order of the calls.
    const int l = g->rowCount();
    g->insertRow(l);
    // The width of two is a minimum: place 3 shows as 03, place 12 as 12, and place 100 would show
    // in full.
    auto *item = new QTableWidgetItem(QStringLiteral("%1").arg(lugar, 2, 10, QLatin1Char('0')));
    // BtnAdicionarClick and BtnAplicarClick read the code back from this cell of column 0. The
    // visible number never identifies a reservation.
    item->setData(Qt::UserRole, codigo);
    g->setItem(l, 0, item);
    g->setItem(l, 1, new QTableWidgetItem(nome));
    g->setItem(l, 2, new QTableWidgetItem(ate));
}

} // namespace

TFrm_ImovelReservaAlterarPrioridade::TFrm_ImovelReservaAlterarPrioridade(QWidget *owner, TDM &dm, int imovel)
    : QDialog(owner)
    , m_dm(dm)
    , m_imovel(imovel)
{
    setObjectName(QStringLiteral("Frm_ImovelReservaAlterarPrioridade"));
    setWindowTitle(QStringLiteral("Reserva de Imóvel - Alterar Prioridade"));

    EdtImovel = new QLineEdit(this);
    EdtImovel->setReadOnly(true);
    EdtImovel->setFixedWidth(70);
    EdtEndereco = new QLineEdit(this);
    EdtEndereco->setReadOnly(true);
    CBOfertaVenda = new QCheckBox(QStringLiteral("Oferta Venda"), this);
    CBOfertaLocacao = new QCheckBox(QStringLiteral("Oferta Locação"), this);
    // The mouse passes through both boxes, so a click does not toggle them, yet they keep the look
    // of enabled boxes.
    for (QCheckBox *c : {CBOfertaVenda, CBOfertaLocacao})
        c->setAttribute(Qt::WA_TransparentForMouseEvents);
    GridAtual = Grade(this, "GridAtual");
    GridNova = Grade(this, "GridNova");
    BtnAdicionar = Botao(this, QStringLiteral(">>"));
    BtnAdicionar->setObjectName(QStringLiteral("BtnAdicionar"));
    BtnRemover = Botao(this, QStringLiteral("<<"));
    BtnRemover->setObjectName(QStringLiteral("BtnRemover"));
    BtnAplicar = Botao(this, QStringLiteral("&Aplicar"));
    BtnAplicar->setObjectName(QStringLiteral("BtnAplicar"));
    BtnCancelar = Botao(this, QStringLiteral("&Cancelar"));
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));

    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Imóvel"), this));
    topo->addWidget(EdtImovel);
    topo->addWidget(EdtEndereco, 1);
    topo->addWidget(CBOfertaVenda);
    topo->addWidget(CBOfertaLocacao);
    auto *atual = new QGroupBox(QStringLiteral("Sequência Atual"), this);
    (new QVBoxLayout(atual))->addWidget(GridAtual);
    auto *nova = new QGroupBox(QStringLiteral("Nova Sequência"), this);
    (new QVBoxLayout(nova))->addWidget(GridNova);
    auto *meio = new QVBoxLayout;
    meio->addStretch();
    meio->addWidget(BtnAdicionar);
    meio->addWidget(BtnRemover);
    meio->addStretch();
    auto *listas = new QHBoxLayout;
    listas->addWidget(atual, 1);
    listas->addLayout(meio);
    listas->addWidget(nova, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnAplicar);
    botoes->addWidget(BtnCancelar);
    auto *v = new QVBoxLayout(this);
    v->addLayout(topo);
    v->addLayout(listas, 1);
    v->addLayout(botoes);
    resize(820, 420);

    SqlQuery im(dm.SQLConnect());
    im.setSql(QStringLiteral("SELECT IM_CODIGO, IM_ENDERECO, IM_OFERTA_VENDA, IM_OFERTA_LOCACAO FROM IMOVEIS WHERE IM_CODIGO = :PIMOVEL"));
    im.setParam(QStringLiteral("PIMOVEL"), imovel);
    im.open();
    // The code comes from the constructor's argument, padded to four digits: 57 shows as 0057.
    EdtImovel->setText(QStringLiteral("%1").arg(imovel, 4, 10, QLatin1Char('0')));
    EdtEndereco->setText(im.asString(QStringLiteral("IM_ENDERECO")));
    CBOfertaVenda->setChecked(im.asString(QStringLiteral("IM_OFERTA_VENDA")) == QStringLiteral("S"));
    CBOfertaLocacao->setChecked(im.asString(QStringLiteral("IM_OFERTA_LOCACAO")) == QStringLiteral("S"));

    // The rows are appended as they are read, so ORDER BY alone gives the current grid its
    // sequence.
    SqlQuery q(dm.SQLConnect());
    q.setSql(QStringLiteral("SELECT RE.RE_CODIGO, RE.RE_PRIORIDADE, RE.RE_NOME, RE.RE_DATAATE FROM RESERVAS RE "
                            "WHERE RE.RE_STATUS = 'A' AND RE.RE_IMOVEL = :PIMOVEL ORDER BY RE.RE_PRIORIDADE"));
    q.setParam(QStringLiteral("PIMOVEL"), imovel);
    for (q.open(); !q.eof(); q.next())
        Acrescentar(GridAtual, q.asInteger(QStringLiteral("RE_PRIORIDADE")), q.asInteger(QStringLiteral("RE_CODIGO")),
                    q.asString(QStringLiteral("RE_NOME")), q.asDate(QStringLiteral("RE_DATAATE")).toString(QStringLiteral("dd/MM/yyyy")));
    // With a row selected from the start, the ">>" button works without a click in the grid first.
    if (GridAtual->rowCount() > 0)
        GridAtual->selectRow(0);

    connect(BtnAdicionar, &QPushButton::clicked, this, Seguro([this] { BtnAdicionarClick(); }));
    connect(BtnRemover, &QPushButton::clicked, this, Seguro([this] { BtnRemoverClick(); }));
    connect(BtnAplicar, &QPushButton::clicked, this, Seguro([this] { BtnAplicarClick(); }));
    // Leaving this way needs no undoing, because the new sequence exists only in GridNova until it
    // is applied.
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// Copies the selected row to the end of the new list. The row stays in GridAtual on purpose of the
// count: BtnAplicarClick compares the two row counts, and taking rows out here would break that
// test.
void TFrm_ImovelReservaAlterarPrioridade::BtnAdicionarClick()
{
    const int l = GridAtual->currentRow();
    // currentRow() is -1 when no row is current. That is tested first, since item() would then
    // return null.
    if (l < 0 || GridAtual->item(l, 1)->text().isEmpty())
        return;
    // The copy gets the next place of the new list, not its old one: with two rows already there
    // it shows 03.
    Acrescentar(GridNova, GridNova->rowCount() + 1, GridAtual->item(l, 0)->data(Qt::UserRole).toInt(), GridAtual->item(l, 1)->text(),
                GridAtual->item(l, 2)->text());
    GridNova->selectRow(GridNova->rowCount() - 1);
}

void TFrm_ImovelReservaAlterarPrioridade::BtnRemoverClick()
{
    const int l = GridNova->currentRow();
    if (l < 0)
        return;
    // The rows below move up but keep their old text, so they must be numbered again: 01, 02, 03
    // without its second row would otherwise read 01, 03.
    GridNova->removeRow(l);
    numerarNova();
}

// Rewrites only the text of column 0. The code stored in the same item is left as it was, so each
// row still stands for the same reservation.
void TFrm_ImovelReservaAlterarPrioridade::numerarNova()
{
    for (int l = 0; l < GridNova->rowCount(); ++l)
        GridNova->item(l, 0)->setText(QStringLiteral("%1").arg(l + 1, 2, 10, QLatin1Char('0')));
}

void TFrm_ImovelReservaAlterarPrioridade::BtnAplicarClick()
{
    // The order of the codes carries the new sequence; the numbers shown in the grid are not sent.
    QList<int> codigos;
    for (int l = 0; l < GridNova->rowCount(); ++l)
        codigos << GridNova->item(l, 0)->data(Qt::UserRole).toInt();
    // The same reservation taken twice would leave another without a place:
    // refused as a list of another length.
    if (GridNova->rowCount() != GridAtual->rowCount() || !AplicarSequenciaReservas(m_dm.SQLConnect(), m_imovel, codigos)) {
        // Lists of different length are refused before the database call is reached. Either
        // refusal leaves the dialog open with the new list as it was, ready to be corrected.
        Dialogos::MessageDlg(QStringLiteral("Atenção, quantidade de prioridades da nova sequencia deve ser a mesma da sequencia atual!"),
                             Dialogos::Tipo::Aviso, Dialogos::BotaoOk);
        return;
    }
    Dialogos::MessageDlg(QStringLiteral("Lista de prioridade atualizada com sucesso!"), Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
    accept();
}

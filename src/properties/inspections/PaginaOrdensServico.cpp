/*
 * Shows a property's service orders and keeps the panel, the texts and the buttons in step with
 * the selected one. The order data set belongs to the data module and is shared with the order
 * window and the report, so insert and edit start here and the window takes over from there.
 * DefinirImovel only notes the property; AtualizarOrdens must follow to load its orders. Signals
 * of the data source lead to one handler that redraws everything depending on the current row.
 */
#include "properties/inspections/PaginaOrdensServico.h"

#include "common/data/UDM.h"
#include "common/forms/ControlesEdicao.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "properties/inspections/URelImoveisOrdemServico.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

PaginaOrdensServico::PaginaOrdensServico(TDM &dm, QWidget *parent)
    : QWidget(parent)
    , m_dm(dm)
    , m_ordens(dm.cds_imoveisordemdeservico)
    , m_fonte(new ds::DataSource(&dm.cds_imoveisordemdeservico, this))
{
    setObjectName(QStringLiteral("PaginaOrdensServico"));
    auto *h = new QHBoxLayout(this);
    auto *esquerda = new QVBoxLayout;
    PnOsSitu = new QLabel(this);
    PnOsSitu->setObjectName(QStringLiteral("PnOsSitu"));
    PnOsSitu->setAlignment(Qt::AlignCenter);
    PnOsSitu->setMinimumHeight(26);
    esquerda->addWidget(PnOsSitu);
    GridOrdens = new ds::DbGrid(this);
    GridOrdens->setObjectName(QStringLiteral("GridOrdens"));
    GridOrdens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridOrdens->setDataSource(m_fonte);
    esquerda->addWidget(GridOrdens, 1);
    h->addLayout(esquerda, 3);
    auto *textos = new QVBoxLayout;
    // Adds a titled, read-only text box to the column and returns it, so that both boxes are built
    // alike.
    const auto memo = [&](const char *nome, const QString &titulo) {
        textos->addWidget(new QLabel(titulo, this));
        auto *m = new QPlainTextEdit(this);
        m->setObjectName(QString::fromLatin1(nome));
        m->setReadOnly(true);
        textos->addWidget(m, 1);
        return m;
    };
    MemoDescricao = memo("MemoDescricao", QStringLiteral("Descrição"));
    MemoAvaliacao = memo("MemoAvaliacao", QStringLiteral("Avaliação da Causa / Orçamentos"));
    h->addLayout(textos, 3);
    auto *botoes = new QVBoxLayout;
    // Each row holds the address of the member to fill, its object name, its caption and its
    // handler, so a new button needs one row here and its member in the class.
    const std::tuple<QPushButton **, const char *, const char *, void (PaginaOrdensServico::*)()> acoes[] = {
        {&BitBtn1, "BitBtn1", "&Incluir", &PaginaOrdensServico::BitBtn1Click},
        {&BitBtn2, "BitBtn2", "&Alterar", &PaginaOrdensServico::BitBtn2Click},
        {&BitBtn3, "BitBtn3", "&Excluir", &PaginaOrdensServico::BitBtn3Click},
        {&BitBtn4, "BitBtn4", "&Gerar", &PaginaOrdensServico::BitBtn4Click},
    };
    for (const auto &[botao, nome, texto, acao] : acoes) {
        *botao = new QPushButton(QString::fromUtf8(texto), this);
        (*botao)->setObjectName(QString::fromLatin1(nome));
        botoes->addWidget(*botao);
        // The handler pointer is copied into the lambda because the table ends with the
        // constructor, while the clicks come later.
        connect(*botao, &QPushButton::clicked, this, Seguro([this, acao] { (this->*acao)(); }));
    }
    botoes->addStretch();
    h->addLayout(botoes);
    // Moving to another row, new contents and a change of state all lead to the same redraw.
    for (auto sinal : {&ds::DataSource::scrolled, &ds::DataSource::dataSetChanged, &ds::DataSource::stateChanged})
        connect(m_fonte, sinal, this, &PaginaOrdensServico::dsImoveisOrdemdeServicoDataChange);
    // No signal has come yet, so the first call sets the empty state. It must follow the creation
    // of the buttons, texts and panel it touches.
    dsImoveisOrdemdeServicoDataChange();
}

void PaginaOrdensServico::DefinirImovel(const ImovelOrdem &imovel)
{
    m_imovel = imovel;
}

void PaginaOrdensServico::DefinirSomenteLeitura(bool somenteLeitura)
{
    // The flag is kept besides hiding the buttons, since the click handlers are public and test it
    // themselves. "&Gerar" stays visible because printing changes no order.
    m_somenteLeitura = somenteLeitura;
    for (QPushButton *b : {BitBtn1, BitBtn2, BitBtn3})
        b->setVisible(!somenteLeitura);
}

void PaginaOrdensServico::AtualizarOrdens()
{
    // Without a property the parameter is a null of integer type, not 0. The same value serves the
    // comparison below, so repeated calls without a property refresh instead of reopening.
    const QVariant imovel = m_imovel.codigo > 0 ? QVariant(m_imovel.codigo) : QVariant(QMetaType::fromType<int>());
    // The same property needs only a refresh. Another one needs the query closed, given its new
    // parameter and opened again, and the columns set up afresh.
    if (m_ordens.isActive() && m_ordens.param(QStringLiteral("PIO_IMOVEL")) == imovel) {
        m_ordens.refresh();
    } else {
        m_ordens.close();
        m_ordens.setParam(QStringLiteral("PIO_IMOVEL"), imovel);
        m_ordens.open();
        mostrarColunas();
    }
    dsImoveisOrdemdeServicoDataChange();
}

// The list's columns; the fields the chain does not declare exist once it
// has been opened.
void PaginaOrdensServico::mostrarColunas()
{
    static const std::pair<const char *, const char *> colunas[] = {
        {"IO_CODIGO", "Código"}, {"SITUACAO", "Situação"}, {"IO_DATA", "Data"},
        {"IO_HORA", "Hora"},     {"IO_VALOR", "Valor"},    {"IO_TELEFONE", "Fone"},
    };
    // All fields are hidden first, so a column shows only if it is listed above. A listed field
    // the data set lacks is passed over.
    for (ds::Field *f : m_ordens.fields())
        f->setVisible(false);
    for (const auto &[campo, rotulo] : colunas)
        if (ds::Field *f = m_ordens.findField(QString::fromLatin1(campo))) {
            f->setVisible(true);
            f->setDisplayLabel(QString::fromUtf8(rotulo));
        }
    GridOrdens->setDataSource(m_fonte);
}

void PaginaOrdensServico::dsImoveisOrdemdeServicoDataChange()
{
    // Active is tested first, so that a closed data set is not asked for its rows. Everything
    // below relies on this flag before reading a field.
    const bool comOrdens = m_ordens.isActive() && !m_ordens.isEmpty();
    PnOsSitu->setVisible(comOrdens);
    BitBtn2->setEnabled(comOrdens);
    BitBtn3->setEnabled(comOrdens);
    const QString descricao = comOrdens ? m_ordens.field(QStringLiteral("IO_DESCRICAO")).asString() : QString();
    const QString avaliacao = comOrdens ? m_ordens.field(QStringLiteral("IO_AVALIACAOORCAMENTO")).asString() : QString();
    // Setting the text resets the cursor and the scroll position, so an unchanged text is left
    // alone when several signals arrive for the same row.
    if (MemoDescricao->toPlainText() != descricao)
        MemoDescricao->setPlainText(descricao);
    if (MemoAvaliacao->toPlainText() != avaliacao)
        MemoAvaliacao->setPlainText(avaliacao);
    if (!comOrdens)
        return;
    if (const auto s = ordens::SituacaoDaLetra(m_ordens.field(QStringLiteral("IO_SITUACAO")).asString().trimmed())) {
        PnOsSitu->setText(s->rotulo);
        // The colours enter the style as hex names: a cancelled order, red with white letters,
        // gives background #ff0000 and color #ffffff.
        PnOsSitu->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; font-weight: bold; }").arg(s->fundo.name(), s->letra.name()));
    }
}

// Callers put the data set in insert state first; the window is modal, so the redraw afterwards
// sees the outcome.
void PaginaOrdensServico::abrirJanela()
{
    TFrm_cad_ImovelOrdemServico janela(window(), m_dm, m_imovel);
    janela.exec();
    dsImoveisOrdemdeServicoDataChange();
}

void PaginaOrdensServico::BitBtn1Click()
{
    // The new order needs a property to belong to and an open data set to go into; otherwise the
    // click does nothing.
    if (m_somenteLeitura || m_imovel.codigo <= 0 || !m_ordens.isActive())
        return;
    m_ordens.insert();
    m_ordens.field(QStringLiteral("IO_IMOVEL")).setValue(m_imovel.codigo);
    // An owner code of 0 means none and is stored as null, so that the order does not point to a
    // client 0.
    m_ordens.field(QStringLiteral("IO_PROPRIETARIO")).setValue(m_imovel.proprietario.codigo > 0 ? QVariant(m_imovel.proprietario.codigo) : QVariant());
    // A new order starts as "A", which the panel shows as AGUARDANDO.
    m_ordens.field(QStringLiteral("IO_SITUACAO")).setValue(QStringLiteral("A"));
    abrirJanela();
}

void PaginaOrdensServico::BitBtn2Click()
{
    if (m_somenteLeitura || !m_ordens.isActive() || m_ordens.isEmpty())
        return;
    m_ordens.edit();
    // The window is built here and not through abrirJanela because its two boxes must be set
    // between construction and exec. Each is ticked when the order already has a tenant or a
    // supplier.
    TFrm_cad_ImovelOrdemServico janela(window(), m_dm, m_imovel);
    janela.CbMorador->setChecked(!m_ordens.field(QStringLiteral("IO_LOCATARIO")).isNull());
    janela.CbFornecedor->setChecked(!m_ordens.field(QStringLiteral("IO_FORNECEDOR")).isNull());
    janela.exec();
    dsImoveisOrdemdeServicoDataChange();
}

// An order goes without a question; a refused delete reloads the orders.
void PaginaOrdensServico::BitBtn3Click()
{
    if (m_somenteLeitura || !m_ordens.isActive() || m_ordens.isEmpty())
        return;
    try {
        m_ordens.deleteRecord();
    } catch (const std::exception &) {
        // The parameter is still set, so reopening brings back the orders of the same property as
        // the database has them, including the one that was not deleted.
        m_ordens.close();
        m_ordens.open();
    }
    dsImoveisOrdemdeServicoDataChange();
}

void PaginaOrdensServico::BitBtn4Click()
{
    // Printing needs a current order but neither a writable page nor a chosen property, so only
    // the data set is tested.
    if (!m_ordens.isActive() || m_ordens.isEmpty()) {
        Dialogos::ShowMessage(QStringLiteral("Por favor, antes de gerar o documento, cadastre uma ordem de serviço!"));
        return;
    }
    TFrm_RelImoveisOrdemServico relatorio(this, m_dm);
    relatorio.Preencher(m_ordens, m_imovel);
    // An empty function means the report's own preview. The report lives on the stack, so a
    // function put here must be done with it when it returns.
    if (Visualizar)
        Visualizar(relatorio);
    else
        relatorio.Visualizar(window());
}

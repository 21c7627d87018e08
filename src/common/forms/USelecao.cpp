/*
 * Dialog over a saved list of selected records: it shows the list, removes one or all of its items
 * and reports which request the user left with. Executar() sets Tabela and runs the dialog;
 * showing or activating it leads through event() to FormActivate(), which opens the Selecao of
 * that kind and ties it to the grid. Changes in the data come back through the data source to
 * DtSrcDataChange(), which refreshes buttons and count. Applying the selection or adding all
 * records is left to the caller, who reads the request.
 */
#include "common/forms/USelecao.h"

#include "common/forms/AmbienteCadastros.h"
#include "common/forms/ControlesFiltro.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/TratamentoErro.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Captions of one kind of selection; coluna becomes the heading of the CODIGO column in the grid.
struct Textos
{
    QString janela;
    QString titulo;
    QString coluna;
};

// The captions of the mode; properties take the agency's other trade's words.
Textos TextosDoModo(TipoSelecao tipo)
{
    switch (tipo) {
    case TipoSelecao::Clientes:
        return {QStringLiteral("Velquora - Clientes Selecionados"), QStringLiteral("Clientes Selecionados"), QStringLiteral("Cliente")};
    case TipoSelecao::Imoveis: {
        // The configuration callback may be unset. The empty string given then is not "S", so the
        // standard words stay.
        const auto config = [](const char *coluna) {
            return Ambiente().Configuracao ? Ambiente().Configuracao(QString::fromLatin1(coluna)) : QString();
        };
        QString plural = QStringLiteral("Imóveis");
        QString singular = QStringLiteral("Imóvel");
        // Both words are replaced together. With the plural "Lotes" and the singular "Lote", the
        // heading reads "Lotes Selecionados" and the column "Lote".
        if (config("CF_OUTROSRAMOS") == QLatin1String("S")) {
            plural = config("CF_OUTROSRAMOS_NOMEPLURAL");
            singular = config("CF_OUTROSRAMOS_NOME");
        }
        return {QStringLiteral("Velquora - ") + plural + QStringLiteral(" Selecionados"), plural + QStringLiteral(" Selecionados"), singular};
    }
    case TipoSelecao::Vendas:
        return {QStringLiteral("Velquora - Vendas Selecionadas"), QStringLiteral("Vendas Selecionadas"), QStringLiteral("Venda")};
    case TipoSelecao::Propostas:
        return {QStringLiteral("Velquora - Propostas Selecionadas"), QStringLiteral("Propostas Selecionadas"), QStringLiteral("Proposta")};
    case TipoSelecao::Locacoes:
        // Leaves the switch for the return below, which thus serves rentals and also any value
        // without a case of its own.
        break;
    }
    return {QStringLiteral("Velquora - Locações Selecionadas"), QStringLiteral("Locações Selecionadas"), QStringLiteral("Locação")};
}

} // namespace

TFrm_Selecao::TFrm_Selecao(QWidget *owner)
    : QDialog(owner)
    , LblTitulo(Titulo(this, QString()))
    , LblQtde(new QLabel(this))
    , DBGrid1(new ds::DbGrid(this))
    , BtnExcluir(Botao(this, QStringLiteral("&Desmarcar Item")))
    , BtnExcluirTodas(Botao(this, QStringLiteral("De&smarcar Todos")))
    , BtnMarcarTodos(Botao(this, QStringLiteral("&Adicionar Todos")))
    , BtnOK(Botao(this, QStringLiteral("&Aplicar")))
    , BtnCancelar(Botao(this, QStringLiteral("&Fechar")))
    , DtSrc(new ds::DataSource(this))
{
    setObjectName(QStringLiteral("Frm_Selecao"));
    // Together with the grid's missing edit triggers this keeps the list view-only; items leave it
    // through the buttons.
    DtSrc->setAutoEdit(false);
    DBGrid1->setDataSource(DtSrc);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->verticalHeader()->hide();

    auto *botoes = new QVBoxLayout;
    for (QPushButton *b : {BtnExcluir, BtnExcluirTodas, BtnMarcarTodos, BtnOK})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(BtnCancelar);
    auto *centro = new QHBoxLayout;
    centro->addWidget(DBGrid1, 1);
    centro->addLayout(botoes);
    auto *geral = new QVBoxLayout(this);
    geral->addWidget(LblTitulo);
    geral->addLayout(centro, 1);
    geral->addWidget(LblQtde);
    resize(560, 380);

    // All three signals lead to one slot, because rows changing, a data set being swapped and one
    // being opened or closed can each alter the count and what the buttons may do.
    connect(DtSrc, &ds::DataSource::dataChanged, this, &TFrm_Selecao::DtSrcDataChange);
    connect(DtSrc, &ds::DataSource::dataSetChanged, this, &TFrm_Selecao::DtSrcDataChange);
    connect(DtSrc, &ds::DataSource::stateChanged, this, &TFrm_Selecao::DtSrcDataChange);
    // Wraps a method in a slot that catches its exceptions, since none may escape into Qt's event
    // loop. The inner lambda copies the method pointer because it runs at click time, long after
    // this call has returned. The two buttons that just record a request are connected without it.
    const auto tratar = [this](void (TFrm_Selecao::*passo)()) {
        return [this, passo] {
            try {
                (this->*passo)();
            } catch (...) {
                TratarErro(std::current_exception());
            }
        };
    };
    connect(BtnExcluir, &QPushButton::clicked, this, tratar(&TFrm_Selecao::BtnExcluirClick));
    connect(BtnExcluirTodas, &QPushButton::clicked, this, tratar(&TFrm_Selecao::BtnExcluirTodasClick));
    connect(BtnMarcarTodos, &QPushButton::clicked, this, &TFrm_Selecao::BtnMarcarTodosClick);
    connect(BtnOK, &QPushButton::clicked, this, &TFrm_Selecao::BtnOKClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // No selection exists yet, so this starts the dialog with the row buttons disabled and a count
    // of 0.
    DtSrcDataChange();
}

TFrm_Selecao::~TFrm_Selecao()
{
    // m_selecao, a member, is destroyed before the child objects, which QWidget's destructor
    // deletes later. Without this line the data source would meanwhile point to a data set that is
    // gone.
    DtSrc->setDataSet(nullptr);
}

TFrm_Selecao::Pedido TFrm_Selecao::Executar(QWidget *owner, const QString &tabela)
{
    TFrm_Selecao dialogo(owner);
    // Must be set before exec(), because showing the dialog already reads the list of this kind.
    dialogo.Tabela = tabela;
    dialogo.exec();
    return dialogo.Resultado();
}

bool TFrm_Selecao::event(QEvent *evento)
{
    // Read when shown and at every activation; a file that cannot be read is
    // reported once (the message box's closing activates the dialog again).
    const bool ler = evento->type() == QEvent::Show || evento->type() == QEvent::WindowActivate;
    if (ler && !m_falhaLeitura) {
        try {
            FormActivate();
        } catch (...) {
            // Set before the error is reported: the message box activates this dialog again when
            // it closes, and the flag is what stops another read. It is not reset, so this dialog
            // makes no further attempt.
            m_falhaLeitura = true;
            TratarErro(std::current_exception());
        }
    }
    return QDialog::event(evento);
}

// Each activation reads the file of the mode again (closing first writes
// what is pending); a missing file is created empty.
void TFrm_Selecao::FormActivate()
{
    const TipoSelecao tipo = TipoDaTabela(Tabela);
    definirTextos();
    // The Selecao object is kept across activations and replaced only when Tabela has come to mean
    // another kind.
    const bool novo = !m_selecao || m_selecao->tipo() != tipo;
    if (novo) {
        // Detached first, because the assignment below destroys the old Selecao along with the
        // data set the source was using.
        DtSrc->setDataSet(nullptr);
        m_selecao = std::make_unique<Selecao>(tipo);
    }
    m_selecao->Vincular();
    m_selecao->Abrir();
    if (novo) {
        // Labels and format are set once for each new Selecao, after it has been opened and before
        // the grid gets the data set.
        ds::Field &codigo = m_selecao->dados().field(QStringLiteral("CODIGO"));
        codigo.setDisplayFormat(QStringLiteral("00000"));
        codigo.setAlignment(Qt::AlignCenter);
        codigo.setDisplayLabel(TextosDoModo(tipo).coluna);
        m_selecao->dados().field(QStringLiteral("DESCRICAO")).setDisplayLabel(QStringLiteral("Endereço"));
        DtSrc->setDataSet(&m_selecao->dados());
    }
    // Called directly so that buttons and count match the list just read without depending on a
    // signal.
    DtSrcDataChange();
}

void TFrm_Selecao::definirTextos()
{
    const Textos textos = TextosDoModo(TipoDaTabela(Tabela));
    setWindowTitle(textos.janela);
    LblTitulo->setText(textos.titulo);
}

void TFrm_Selecao::DtSrcDataChange()
{
    const bool comLinhas = m_selecao && m_selecao->dados().isActive() && !m_selecao->dados().isEmpty();
    for (QPushButton *b : {BtnExcluir, BtnExcluirTodas, BtnOK})
        b->setEnabled(comLinhas);
    const int quantidade = m_selecao && m_selecao->dados().isActive() ? m_selecao->dados().recordCount() : 0;
    LblQtde->setText(QString::number(quantidade) + QStringLiteral(" registros"));
}

void TFrm_Selecao::BtnExcluirClick()
{
    ds::MemDataSet &dados = m_selecao->dados();
    // The item removed is the one the data set stands on, found by its code; with no rows nothing
    // happens.
    if (dados.isActive() && !dados.isEmpty())
        m_selecao->Remover(dados.field(QStringLiteral("CODIGO")).asInteger());
}

void TFrm_Selecao::BtnExcluirTodasClick()
{
    if (Dialogos::MessageDlg(QStringLiteral("Confirma limpar toda a lista de seleções?"), Dialogos::Tipo::Confirmacao,
                             Dialogos::BotaoSim | Dialogos::BotaoNao)
        == Dialogos::Sim)
        m_selecao->Esvaziar();
}

void TFrm_Selecao::BtnMarcarTodosClick()
{
    // Only the request is recorded here; the dialog adds no records itself. Closing by "Fechar" or
    // Esc records nothing, so a fresh dialog then answers Nenhum.
    m_pedido = Pedido::AdicionarTodos;
    accept();
}

void TFrm_Selecao::BtnOKClick()
{
    m_pedido = Pedido::Aplicar;
    accept();
}

void TFrm_Selecao::keyPressEvent(QKeyEvent *evento)
{
    // Esc takes the same path as a click on "Fechar". The return stands outside the inner test, so
    // QDialog never sees the key, even with the button disabled.
    if (evento->key() == Qt::Key_Escape) {
        if (BtnCancelar->isEnabled())
            BtnCancelar->click();
        return;
    }
    QDialog::keyPressEvent(evento);
}

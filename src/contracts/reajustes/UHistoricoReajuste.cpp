/*
 * Lists past rent adjustments in a grid and reverses the one on the current row. The contract
 * choice (typed code, look-up, mode buttons or filter) decides what ListaFiltrada loads into its
 * Cadeia, and DtSrc carries those rows to the grid. The handlers that change the list finish in
 * DtSrcDataChange, so the reversal button follows what is loaded. The constructor opens no list:
 * rows appear only after a choice or when setLocacao supplies a contract.
 */
#include "contracts/reajustes/UHistoricoReajuste.h"

#include "common/data/Cadeia.h"
#include "common/data/UDM.h"
#include "common/data/UDMSearch.h"
#include "common/forms/ControlesFiltro.h"
#include "common/forms/UCon_Pai.h"
#include "common/library/DireitosUsuario.h"
#include "common/library/FuncoesTexto.h"
#include "contracts/reajustes/GravacaoReajustes.h"
#include "contracts/reajustes/ListaFiltrada.h"
#include "contracts/reajustes/SelecaoLocacao.h"
#include "clients/ControlesCliente.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/TratamentoErro.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

const QString TituloJanela = QStringLiteral("Histórico de Reajustes de Aluguéis");

// The outer joins keep an adjustment in the list even when its contract, property, client or index
// record is gone. CLIENTES is joined twice, as tenant and as owner, so CL_NOME comes back twice
// and the column list below reaches the second one as CL_NOME_1. RJ_CODIGO is not a listed column
// but must stay in the select, because the reversal identifies the record by it.
QString SqlHistorico()
{
    return QStringLiteral("select RJ.RJ_LOCACAO, RJ.RJ_DATA, RJ.RJ_DATAREAJUSTE, RJ.RJ_VALORANTERIOR, RJ.RJ_PERCENTUALREAJ, "
                          "RJ.RJ_VALORREAJUSTADO, ID.ID_INDICE, RJ.RJ_MOTIVO, CL.CL_NOME, CL2.CL_NOME, IM.IM_ENDERECO, RJ.RJ_OBS, "
                          "RJ.RJ_CODIGO, RJ.RJ_DATAREAJUSTEANTERIOR, RJ.RJ_INDICE, LO.LO_CODIGO from REAJUSTE RJ "
                          "left outer join LOCACOES LO on LO.LO_CODIGO = RJ.RJ_LOCACAO "
                          "left outer join IMOVEIS IM on IM.IM_CODIGO = LO.LO_IMOVEL "
                          "left outer join CLIENTES CL on CL.CL_CODIGO = LO.LO_LOCATARIO "
                          "left outer join CLIENTES CL2 on CL2.CL_CODIGO = IM.IM_PROPIETARIO "
                          "left outer join INDICES ID on ID.ID_CODIGO = RJ.RJ_INDICE order by RJ.RJ_LOCACAO, RJ.RJ_CODIGO");
}

} // namespace

// Members are initialised in the order the header declares them, whatever the order written here.
// DtSrc takes the Cadeia out of m_lista, so m_lista must stay declared before it.
TFrm_ReajusteHistorico::TFrm_ReajusteHistorico(QWidget *dono, TDM &dm)
    : QWidget(dono)
    , m_selecao(new SelecaoLocacao(this))
    , m_dm(dm)
    , m_lista(std::make_unique<ListaFiltrada>(QStringLiteral("cds_reajuste"), QStringLiteral("REAJUSTE"), SqlHistorico(),
                                              dm.SQLConnect(),
                                              QList<ListaFiltrada::Coluna>{{"RJ_LOCACAO", "Locação"}, {"RJ_DATA", "Data"}, {"RJ_DATAREAJUSTE", "Data Reajuste"},
                                               {"RJ_VALORANTERIOR", "Valor Anterior"}, {"RJ_PERCENTUALREAJ", "% Reajuste"},
                                               {"RJ_VALORREAJUSTADO", "Valor Reajustado"}, {"ID_INDICE", "Índice"},
                                               {"RJ_MOTIVO", "Motivo"}, {"CL_NOME", "Locatário"}, {"CL_NOME_1", "Proprietário"},
                                               {"IM_ENDERECO", "Endereço"}, {"RJ_OBS", "Observações"}}))
    , DtSrc(new ds::DataSource(&m_lista->cadeia(), this))
{
    setObjectName(QStringLiteral("Frm_ReajusteHistorico"));
    setWindowTitle(QStringLiteral("REAJUSTE - Histórico"));
    Cadeia &lista = m_lista->cadeia();
    lista.declarar({
        {"RJ_LOCACAO", ds::FieldType::Integer, 0, "Locação", 0, "0000"},
        {"RJ_VALORANTERIOR", ds::FieldType::Currency, 0, "Valor Anterior", 0, "###,###,##0.00"},
        {"RJ_PERCENTUALREAJ", ds::FieldType::Currency, 0, "% Reajuste", 0, "###,###,##0.00"},
        {"RJ_VALORREAJUSTADO", ds::FieldType::Currency, 0, "Valor Reajustado", 0, "###,###,##0.00"},
    });

    m_selecao->EdtLocacao->setToolTip(QStringLiteral("Informe o código da locação"));
    GridReajustes = new ds::DbGrid(this);
    GridReajustes->setObjectName(QStringLiteral("GridReajustes"));
    GridReajustes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridReajustes->setDataSource(DtSrc);
    MostrarSoCampos(GridReajustes, m_lista->campos());
    BtnEstornaRecibo = Botao(this, QStringLiteral("&Estornar Reajuste"));
    BtnEstornaRecibo->setObjectName(QStringLiteral("BtnEstornaRecibo"));
    BtnCancelar = Botao(this, QStringLiteral("&Fechar"));

    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Locação"), this));
    topo->addWidget(m_selecao->EdtLocacao);
    topo->addWidget(m_selecao->BtnLocacao);
    topo->addWidget(m_selecao->caixa);
    topo->addWidget(m_selecao->btnFiltrar);
    topo->addStretch();
    auto *base = new QHBoxLayout;
    base->addWidget(BtnEstornaRecibo);
    base->addStretch();
    base->addWidget(BtnCancelar);
    auto *v = new QVBoxLayout(this);
    v->addWidget(Titulo(this, TituloJanela));
    v->addWidget(new QLabel(QStringLiteral("Velq"), this));
    v->addLayout(topo);
    v->addWidget(m_selecao->pnFiltro);
    v->addWidget(new QLabel(QStringLiteral("Aluguéis Reajustados"), this));
    v->addWidget(GridReajustes, 1);
    v->addLayout(base);
    resize(980, 540);

    // Right "C" hides the button instead of disabling it: DtSrcDataChange sets the enabled state
    // again and again but never touches visibility, so the button stays out of reach.
    if (DireitosUsuario::Flag(QStringLiteral("US_OPHISTREAJUSTES")) == QLatin1String("C"))
        BtnEstornaRecibo->hide();
    // Each handler runs inside Seguro, because an exception must not escape from a slot into Qt's
    // event loop. A new handler that touches the database should be connected the same way.
    const auto seguro = [this](void (TFrm_ReajusteHistorico::*passo)()) { return Seguro([this, passo] { (this->*passo)(); }); };
    connect(m_selecao->EdtLocacao, &QLineEdit::editingFinished, this, seguro(&TFrm_ReajusteHistorico::EdtLocacaoExit));
    connect(m_selecao->BtnLocacao, &QPushButton::clicked, this, seguro(&TFrm_ReajusteHistorico::BtnLocacaoClick));
    connect(m_selecao->RGSelecao, &QButtonGroup::idClicked, this, seguro(&TFrm_ReajusteHistorico::RGSelecaoClick));
    connect(m_selecao->btnFiltrar, &QPushButton::clicked, this, seguro(&TFrm_ReajusteHistorico::btnFiltrarClick));
    connect(m_selecao->btnRemover, &QPushButton::clicked, this, seguro(&TFrm_ReajusteHistorico::btnRemoverClick));
    connect(BtnEstornaRecibo, &QPushButton::clicked, this, seguro(&TFrm_ReajusteHistorico::BtnEstornaReciboClick));
    connect(BtnCancelar, &QPushButton::clicked, this, &QWidget::close);
    // Clicking a column title sorts the list by that field. The pointer may be null, so it is
    // tested before its name is read.
    connect(GridReajustes, &ds::DbGrid::titleClicked, this, [this](ds::Field *campo) {
        if (campo)
            m_lista->cadeia().setIndexFieldNames(campo->name());
    });
    // Both signals are needed: one reports changed contents, the other a move to another row.
    connect(DtSrc, &ds::DataSource::dataSetChanged, this, &TFrm_ReajusteHistorico::DtSrcDataChange);
    connect(DtSrc, &ds::DataSource::scrolled, this, &TFrm_ReajusteHistorico::DtSrcDataChange);
    // Sets the button's first state, since no signal has reached the handler yet.
    DtSrcDataChange();
}

// Qt deletes child widgets only in the QWidget destructor, which runs after m_lista has been
// destroyed. Without these explicit deletes the grid and the source would for a while refer to a
// list that no longer exists.
TFrm_ReajusteHistorico::~TFrm_ReajusteHistorico()
{
    // The grid and its source go before the list they show.
    delete GridReajustes;
    delete DtSrc;
}

// An empty or non-numeric box reads as 0.
int TFrm_ReajusteHistorico::locacao() const { return m_selecao->EdtLocacao->text().toInt(); }

// Setting the text from code does not emit editingFinished, so the exit handler is called by hand.
// This call does not pass through the Seguro wrapper of the connections, hence its own catch.
void TFrm_ReajusteHistorico::setLocacao(int locacao)
{
    m_selecao->EdtLocacao->setText(QString::number(locacao));
    try {
        EdtLocacaoExit();
    } catch (...) {
        TratarErro(std::current_exception());
    }
    GridReajustes->setFocus();
}

// Reversal needs a current row, so the button is enabled only while the list is open and has
// records.
void TFrm_ReajusteHistorico::DtSrcDataChange()
{
    const Cadeia &lista = m_lista->cadeia();
    BtnEstornaRecibo->setEnabled(lista.isActive() && !lista.isEmpty());
}

// A plain QWidget does not close on Esc as a QDialog does, so the key is handled here and the
// others go on to the base class.
void TFrm_ReajusteHistorico::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(evento);
}

void TFrm_ReajusteHistorico::EdtLocacaoExit()
{
    // Leaving an empty box keeps the present list, so tabbing past it while all contracts are
    // shown changes nothing.
    if (m_selecao->EdtLocacao->text().trimmed().isEmpty())
        return;
    const auto codigo = m_selecao->CodigoDigitado();
    if (!codigo) {
        // An unusable code puts the base query back before the message, and the focus returns to
        // the box with the text still there to be corrected.
        m_lista->restaurarBase();
        Dialogos::MessageBox(QStringLiteral("Código de locação inválido. Por favor, informe um código válido."),
                             QStringLiteral("Erro (Código da Locação)"), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        m_selecao->EdtLocacao->setFocus();
        DtSrcDataChange();
        return;
    }
    // The code travels as a bound parameter: typing 125 restricts the list to rows whose
    // RJ_LOCACAO is 125.
    m_lista->reabrir(QStringLiteral("RJ.RJ_LOCACAO = :PCODIGO"), {{QStringLiteral("PCODIGO"), *codigo}});
    if (m_lista->cadeia().isEmpty()) {
        m_lista->restaurarBase();
        Dialogos::MessageBox(QStringLiteral("Locação informada não possui nenhum reajuste para exibir."),
                             QStringLiteral("Atenção (Código da Locação)"), Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
        // The box is emptied here, unlike for an invalid code, so leaving it again meets the empty
        // test above and does not repeat the message.
        m_selecao->EdtLocacao->clear();
        m_selecao->EdtLocacao->setFocus();
    } else {
        // The mode moves to the single contract only once the code has proved to have adjustments.
        m_selecao->escolher(SelecaoLocacao::Selecionada);
    }
    DtSrcDataChange();
}

void TFrm_ReajusteHistorico::BtnLocacaoClick()
{
    Cadeia &procura = *DMSearch->cds_procura_locacao_reajuste;
    // The look-up dataset belongs to DMSearch and outlives this call, so it is closed on every way
    // out, exceptions included. The guard is declared before the window, so the window is
    // destroyed first and the dataset closed afterwards.
    const auto fim = qScopeGuard([&procura] { procura.close(); });
    std::unique_ptr<TFrm_Con_Pai> consulta(TFrm_Con_Pai::CreateLista(this, procura));
    consulta->setWindowTitle(QStringLiteral("LOCAÇÕES COM REAJUSTES A ESTORNAR - Consulta"));
    consulta->BtnCadastrar->setEnabled(false);
    // Accepting an empty look-up counts as no choice, because there would be no row to read the
    // code from.
    if (consulta->exec() == QDialog::Accepted && procura.isActive() && !procura.isEmpty()) {
        m_selecao->EdtLocacao->setText(procura.field(QStringLiteral("RJ_LOCACAO")).displayText());
        // Filling the box from code emits no editingFinished, so the list is loaded by this direct
        // call.
        EdtLocacaoExit();
        GridReajustes->setFocus();
    }
}

// Choosing all drops the code and the filter text and reopens the unrestricted list. The other
// modes close the list, which stays empty until a code or a filter is given.
void TFrm_ReajusteHistorico::RGSelecaoClick()
{
    m_selecao->habilitarCodigo();
    if (m_selecao->modo() == SelecaoLocacao::Todas) {
        m_selecao->EdtLocacao->clear();
        m_selecao->lblFiltro->clear();
        m_lista->reabrirBase();
    } else {
        m_lista->cadeia().close();
    }
    // The label's own text is passed back: empty after choosing all, otherwise the description it
    // already had.
    m_selecao->mostrarFiltro(m_selecao->lblFiltro->text());
    DtSrcDataChange();
}

void TFrm_ReajusteHistorico::btnFiltrarClick()
{
    // Filtering contradicts the "all" mode, so the mode changes first; the single-contract mode is
    // left as it is.
    if (m_selecao->modo() == SelecaoLocacao::Todas)
        m_selecao->escolher(SelecaoLocacao::Filtradas);
    const auto descricao = m_lista->filtrar(this, TituloJanela);
    // No description means no filter was applied, so the filter text and the code box are not
    // updated.
    if (!descricao)
        return;
    m_selecao->mostrarFiltro(*descricao);
    Cadeia &lista = m_lista->cadeia();
    lista.first();
    // The box shows the contract of the first filtered row, or nothing when no row matched.
    // Setting it this way does not run EdtLocacaoExit, which would narrow the list to that one
    // contract.
    m_selecao->EdtLocacao->setText(lista.isEmpty() ? QString() : lista.field(QStringLiteral("RJ_LOCACAO")).displayText());
    DtSrcDataChange();
}

void TFrm_ReajusteHistorico::btnRemoverClick()
{
    m_selecao->mostrarFiltro({});
    m_lista->reabrirBase();
    DtSrcDataChange();
}

void TFrm_ReajusteHistorico::BtnEstornaReciboClick()
{
    Cadeia &lista = m_lista->cadeia();
    // Checked again here because the fields read below need a current row.
    if (!lista.isActive() || lista.isEmpty())
        return;
    if (Dialogos::MessageDlg(QStringLiteral("Tem certeza de que deseja estornar o reajuste desta locação?"),
                             Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao)
        != Dialogos::Sim)
        return;
    // A false result means the reversal was refused; the user is told why and neither dataset is
    // refreshed.
    if (!EstornarReajuste(m_dm.SQLConnect(), lista.field(QStringLiteral("RJ_CODIGO")).asInteger(), DataSemAnterior::InicioContrato)) {
        Dialogos::MessageBox(QStringLiteral("Desculpe mas não será possível estornar este reajuste.\rA data de reajuste ou o valor "
                                            "da locação foram alterados manualmente."),
                             QStringLiteral("Erro (Estornar Reajuste)"), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        return;
    }
    lista.refresh();
    // The contracts dataset is shared with other windows through TDM. It is refreshed only while
    // open and browsing, so an edit in progress there is not disturbed.
    if (m_dm.cds_locacoes.isActive() && m_dm.cds_locacoes.state() == ds::DataSetState::Browse)
        m_dm.cds_locacoes.refresh();
    DtSrcDataChange();
}

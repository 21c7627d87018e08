/*
 * Dialog that gathers contracts and dates for an adjustment run, generates the review rows and
 * opens the review window on them. A typed code, the look-up, a filter, the marked rows or the
 * full list all end in the one chain of m_lista, and BtnOKClick works on what that chain holds
 * open. The text of lblFiltro decides whether the filter panel shows, so handlers set it first and
 * call atualizarInfo after. ReajustarLocacao runs the same steps from code and also works while
 * the dialog is hidden.
 */
#include "contracts/reajustes/UFiltroReajuste.h"

#include "common/data/Cadeia.h"
#include "common/data/Selecao.h"
#include "common/data/UDM.h"
#include "common/data/UDMSearch.h"
#include "common/forms/ControlesFiltro.h"
#include "common/forms/UCon_Pai.h"
#include "common/library/ArquivosIni.h"
#include "common/library/FuncoesTexto.h"
#include "contracts/reajustes/ListaFiltrada.h"
#include "contracts/reajustes/RevisaoReajustes.h"
#include "contracts/reajustes/SelecaoLocacao.h"
#include "clients/ControlesCliente.h"
#include "contracts/reajustes/UReajusteAlugueis.h"
#include "platform/core/Relogio.h"
#include "platform/data/DataSource.h"
#include "platform/ui/AreaTrabalho.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/TratamentoErro.h"
#include "platform/ui/Marca.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

const QString TituloJanela = QStringLiteral("Reajuste de Aluguéis");
const QString FormatoData = QStringLiteral("dd/MM/yyyy");

// Blank or incomplete text gives an invalid date, which is how the optional start date is passed
// on when left empty.
QDate LerData(const QLineEdit *edit) { return QDate::fromString(edit->text(), FormatoData); }

} // namespace

// m_fonte is built from the chain in m_lista, so the class must declare m_lista first. The base
// statement already ends in its order by, so conditions are handed to m_lista separately and never
// appended to the text.
TFrm_FiltroReajuste::TFrm_FiltroReajuste(QWidget *dono, TDM &dm)
    : QDialog(dono)
    , m_selecao(new SelecaoLocacao(this))
    , m_dm(dm)
    , m_lista(std::make_unique<ListaFiltrada>(QStringLiteral("cds_reclocacoes"), QStringLiteral("LOCACOES"),
                                              SqlListaReajuste() + QStringLiteral(" order by LO.LO_CODIGO"), dm.SQLConnect(),
                                              QList<ListaFiltrada::Coluna>{{"LO_CODIGO", "Locação"}, {"IM_ENDERECO", "Endereço Imóvel"},
                                               {"CL_NOME", "Nome Locatário"}, {"CL_NOME_1", "Nome Proprietário"}}))
    , m_fonte(new ds::DataSource(&m_lista->cadeia(), this))
{
    setObjectName(QStringLiteral("Frm_FiltroReajuste"));
    setWindowTitle(QStringLiteral("ALUGUÉIS - Reajuste"));

    auto *titulo = Titulo(this, TituloJanela);
    QFont negrito = m_selecao->EdtLocacao->font();
    negrito.setBold(true);
    m_selecao->EdtLocacao->setFont(negrito);
    edtDataDe = EditData(this, QStringLiteral("!99/99/9900;1;_"));
    edtDataDe->setObjectName(QStringLiteral("edtDataDe"));
    EdtData = EditData(this, QStringLiteral("!99/99/9900;1;_"));
    EdtData->setObjectName(QStringLiteral("EdtData"));
    // The end date starts as today, while the optional start date stays blank.
    EdtData->setText(Relogio::Hoje().toString(FormatoData));

    DBGridLista = new ds::DbGrid(this);
    DBGridLista->setObjectName(QStringLiteral("DBGridLista"));
    DBGridLista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridLista->setDataSource(m_fonte);
    MostrarSoCampos(DBGridLista, m_lista->campos());
    BtnMarcados = Botao(this, SimboloMarca(QStringLiteral("a")));
    BtnMarcados->setObjectName(QStringLiteral("BtnMarcados"));
    BtnMarcados->setToolTip(QStringLiteral("Aplica as locações selecionadas"));
    btnTutorial = Botao(this, QStringLiteral("Ver Tutorial"));
    btnTutorial->setObjectName(QStringLiteral("btnTutorial"));
    lbInfo = new QLabel(this);
    ProgressBar2 = new QProgressBar(this);
    ProgressBar2->hide();
    BtnOK = Botao(this, QStringLiteral("&Gerar"));
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnCancelar = Botao(this, QStringLiteral("&Cancelar"));

    auto *codigo = new QHBoxLayout;
    codigo->addWidget(new QLabel(QStringLiteral("Locação"), this));
    codigo->addWidget(m_selecao->EdtLocacao);
    codigo->addWidget(m_selecao->BtnLocacao);
    codigo->addWidget(new QLabel(QStringLiteral("(Opcional) Reajustar de"), this));
    codigo->addWidget(edtDataDe);
    codigo->addWidget(new QLabel(QStringLiteral("Reajustar até a data"), this));
    codigo->addWidget(EdtData);
    codigo->addStretch();
    auto *selecao = new QHBoxLayout;
    selecao->addWidget(m_selecao->caixa);
    selecao->addWidget(m_selecao->btnFiltrar);
    selecao->addWidget(BtnMarcados);
    selecao->addStretch();
    selecao->addWidget(btnTutorial);
    auto *base = new QHBoxLayout;
    base->addWidget(lbInfo);
    base->addWidget(ProgressBar2, 1);
    base->addStretch();
    base->addWidget(BtnOK);
    base->addWidget(BtnCancelar);
    auto *v = new QVBoxLayout(this);
    v->addWidget(titulo);
    v->addWidget(new QLabel(QStringLiteral("Velq"), this));
    v->addLayout(codigo);
    v->addLayout(selecao);
    v->addWidget(m_selecao->pnFiltro);
    v->addWidget(new QLabel(QStringLiteral("Locações"), this));
    v->addWidget(DBGridLista, 1);
    v->addLayout(base);
    resize(860, 560);

    // Read once, when the dialog is built; the click handler below keeps its own copy of the text.
    // Without the setting the button is hidden.
    const QString tutorial = LerIniSistema(QStringLiteral("CONFIG"), QStringLiteral("TUTORIAL_Frm_FiltroReajuste"));
    btnTutorial->setVisible(!tutorial.trimmed().isEmpty());
    // Turns a member function into a slot that runs through Seguro. Direct calls, as in
    // ReajustarLocacao, go around it and need their own error handling.
    const auto seguro = [this](void (TFrm_FiltroReajuste::*passo)()) { return Seguro([this, passo] { (this->*passo)(); }); };
    // The signal comes when the edit loses focus as well as on Enter, so a typed code is looked up
    // as soon as the user moves on.
    connect(m_selecao->EdtLocacao, &QLineEdit::editingFinished, this, seguro(&TFrm_FiltroReajuste::EdtLocacaoExit));
    connect(m_selecao->BtnLocacao, &QPushButton::clicked, this, seguro(&TFrm_FiltroReajuste::BtnLocacaoClick));
    connect(m_selecao->RGSelecao, &QButtonGroup::idClicked, this, seguro(&TFrm_FiltroReajuste::RGSelecaoClick));
    connect(m_selecao->btnFiltrar, &QPushButton::clicked, this, seguro(&TFrm_FiltroReajuste::btnFiltrarClick));
    connect(m_selecao->btnRemover, &QPushButton::clicked, this, seguro(&TFrm_FiltroReajuste::btnRemoverClick));
    connect(BtnMarcados, &QPushButton::clicked, this, seguro(&TFrm_FiltroReajuste::BtnMarcadosClick));
    connect(BtnOK, &QPushButton::clicked, this, seguro(&TFrm_FiltroReajuste::BtnOKClick));
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnTutorial, &QPushButton::clicked, this, [tutorial] { AreaTrabalho::Abrir(tutorial); });
    // A click on a column title sorts the list by that field; a column without a field is ignored.
    connect(DBGridLista, &ds::DbGrid::titleClicked, this, [this](ds::Field *campo) {
        if (campo)
            lista().setIndexFieldNames(campo->name());
    });
    m_selecao->EdtLocacao->setFocus();
}

// Members are destroyed before the base class deletes the child widgets, so without these two
// deletes m_lista would go while the grid still pointed at it. A child deleted here leaves its
// parent's list and is not deleted twice.
TFrm_FiltroReajuste::~TFrm_FiltroReajuste()
{
    // The grid and its source go before the list they show.
    delete DBGridLista;
    delete m_fonte;
}

Cadeia &TFrm_FiltroReajuste::lista() { return m_lista->cadeia(); }

int TFrm_FiltroReajuste::selecao() const { return m_selecao->modo(); }

void TFrm_FiltroReajuste::atualizarInfo()
{
    lbInfo->setText(lista().isActive() ? QString::number(lista().recordCount()) + QStringLiteral(" Registros Listados...")
                                        : QString());
    m_selecao->pnFiltro->setVisible(!m_selecao->lblFiltro->text().isEmpty());
}

void TFrm_FiltroReajuste::EdtLocacaoExit()
{
    // An empty edit is no error, so tabbing through it leaves the list alone.
    if (m_selecao->EdtLocacao->text().trimmed().isEmpty())
        return;
    if (const auto codigo = m_selecao->CodigoDigitado()) {
        // The code goes in as a bound value. Success needs both a number and a matching contract;
        // failing either falls through to the message below.
        m_lista->reabrir(QStringLiteral("LO.LO_CODIGO = :PCODIGO"), {{QStringLiteral("PCODIGO"), *codigo}});
        atualizarInfo();
        if (!lista().isEmpty()) {
            // Chosen only once the contract is found. Since escolher emits no click,
            // RGSelecaoClick does not run and close the list just opened.
            m_selecao->escolher(SelecaoLocacao::Selecionada);
            return;
        }
    }
    Dialogos::MessageBox(QStringLiteral("Código de locação inválido. Por favor, informe um código válido."),
                         QStringLiteral("Erro (Código da Locação)"), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
    // Focus goes back to the edit only when the dialog is on screen, as ReajustarLocacao can get
    // here with it hidden.
    if (isVisible())
        m_selecao->EdtLocacao->setFocus();
    // Closes the list, so BtnOKClick cannot go on with an invalid code.
    m_lista->restaurarBase();
    atualizarInfo();
}

void TFrm_FiltroReajuste::BtnLocacaoClick()
{
    Cadeia &procura = *DMSearch->cds_procura_locacao;
    // Closes the look-up dataset on each way out. The guard is declared before the window, so the
    // window showing the dataset is destroyed first.
    const auto fim = qScopeGuard([&procura] { procura.close(); });
    std::unique_ptr<TFrm_Con_Pai> consulta(TFrm_Con_Pai::CreateLista(this, procura));
    consulta->setWindowTitle(QStringLiteral("LOCAÇÕES - Consulta"));
    if (consulta->exec() == QDialog::Accepted && procura.isActive() && !procura.isEmpty()) {
        m_selecao->EdtLocacao->setText(procura.field(QStringLiteral("LO_CODIGO")).displayText());
        // Setting the text from code does not emit editingFinished, so the search is started by
        // hand.
        EdtLocacaoExit();
        EdtData->setFocus();
    }
}

void TFrm_FiltroReajuste::RGSelecaoClick()
{
    // The code edit follows the new mode. Todas lists everything at once; the other two modes
    // close the list until a code or a filter fills it, so rows of the previous choice cannot be
    // adjusted by mistake.
    m_selecao->habilitarCodigo();
    if (selecao() == SelecaoLocacao::Todas) {
        m_selecao->EdtLocacao->clear();
        m_selecao->lblFiltro->clear();
        m_lista->reabrirBase();
    } else {
        lista().close();
    }
    atualizarInfo();
}

void TFrm_FiltroReajuste::btnFiltrarClick()
{
    // Todas gives way to Filtradas because the list will no longer be complete. The mode
    // Selecionada is left as it is.
    if (selecao() == SelecaoLocacao::Todas)
        m_selecao->escolher(SelecaoLocacao::Filtradas);
    const auto descricao = m_lista->filtrar(this, TituloJanela);
    // A cancelled filter leaves the description and the code edit untouched.
    if (!descricao)
        return;
    m_selecao->lblFiltro->setText(*descricao);
    atualizarInfo();
    // The edit shows the code of the first contract found, or nothing when the filter matches
    // none.
    lista().first();
    m_selecao->EdtLocacao->setText(lista().isEmpty() ? QString() : lista().field(QStringLiteral("LO_CODIGO")).displayText());
}

void TFrm_FiltroReajuste::btnRemoverClick()
{
    m_selecao->lblFiltro->clear();
    m_lista->reabrirBase();
    atualizarInfo();
}

void TFrm_FiltroReajuste::BtnMarcadosClick()
{
    m_selecao->EdtLocacao->clear();
    m_selecao->lblFiltro->clear();
    // The list is closed before the marks are read, so with nothing marked it stays closed and
    // BtnOKClick refuses to run.
    m_lista->restaurarBase();
    const QString condicao = CondicaoSelecionados(TipoSelecao::Locacoes, QStringLiteral("LO.LO_CODIGO"));
    if (condicao.isEmpty()) {
        atualizarInfo();
        return;
    }
    m_selecao->lblFiltro->setText(QStringLiteral("Locações Selecionadas"));
    m_selecao->escolher(SelecaoLocacao::Filtradas);
    // The condition replaces an earlier filter instead of adding to it, as reabrir starts again
    // from the base.
    m_lista->reabrir(condicao);
    atualizarInfo();
}

void TFrm_FiltroReajuste::habilitar(bool sim)
{
    // BtnOK is among these controls, so a second run cannot start during the first. BtnCancelar is
    // not.
    for (QWidget *w : std::initializer_list<QWidget *>{m_selecao->EdtLocacao, m_selecao->BtnLocacao, edtDataDe, EdtData, DBGridLista, m_selecao->btnFiltrar,
                                                       BtnMarcados, BtnOK})
        w->setEnabled(sim);
}

void TFrm_FiltroReajuste::BtnOKClick()
{
    if (!lista().isActive() || lista().isEmpty()) {
        Dialogos::MessageBox(QStringLiteral("Por favor, selecione a(s) locação(ões) antes de receber."),
                             QStringLiteral("Atenção (Locação)"), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        return;
    }
    habilitar(false);
    // Restores the controls on each way out: an empty result, an exception or the end of the
    // review. They stay disabled while the review window is open, since it runs inside this
    // method.
    const auto fim = qScopeGuard([this] {
        ProgressBar2->hide();
        habilitar(true);
    });
    // Lives on the stack and is declared before the review window, so the rows outlast the window
    // that works on them.
    RevisaoReajustes revisao(m_dm.SQLConnect());
    ProgressBar2->setValue(0);
    ProgressBar2->show();
    using Sel = RevisaoReajustes::Selecao;
    // The dialog and the review have separate enums, so the mode is translated by name and does
    // not depend on equal numbers.
    const Sel modo = selecao() == SelecaoLocacao::Selecionada ? Sel::Selecionada : selecao() == SelecaoLocacao::Filtradas ? Sel::Filtradas : Sel::Todas;
    // The end date comes first and the optional start date second, the reverse of their order on
    // screen.
    revisao.Gerar(lista(), modo, {LerData(EdtData), LerData(edtDataDe)}, [this](int p) { ProgressBar2->setValue(p); });
    ProgressBar2->hide();
    // No contract was due. A single contract gets hints on what to check in its record, a list
    // gets a short notice, and the dialog stays open for other criteria.
    if (revisao.CdsRecLocTemp.isEmpty()) {
        Dialogos::MessageBox(
            modo == Sel::Selecionada
                ? QStringLiteral("A locação selecionada não está no período de reajuste.\r\rVerifique no cadastro da locação:\r1 - A "
                                 "data do último reajuste\r2 - O índice utilizado para o reajuste da locação\r3 - O período em "
                                 "meses utilizado para a locação ser reajustada\r\rOBS: O período para reajuste é contado a partir "
                                 "da data do último reajuste.")
                : QStringLiteral("Não existem locações a reajustar com os critérios selecionados."),
            QStringLiteral("Atenção (Reajuste)"), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        return;
    }
    // While this dialog is hidden, its own parent serves as the parent of the review window.
    TFrm_ReajusteAlugueis revisar(isVisible() ? this : parentWidget(), m_dm, revisao, EdtData->text());
    revisar.exec();
    // The dialog closes after the review whatever its result.
    accept();
}

void TFrm_FiltroReajuste::ReajustarLocacao(int locacao)
{
    // A code such as 12 becomes "0012" when EdtLocacaoExit reads it back. That call is made by
    // hand, as text set from code does not emit editingFinished.
    m_selecao->EdtLocacao->setText(QString::number(locacao));
    EdtData->setText(Relogio::Hoje().toString(FormatoData));
    m_selecao->escolher(SelecaoLocacao::Selecionada);
    try {
        EdtLocacaoExit();
        // After an invalid code the list is closed, so this call stops at its first check.
        BtnOKClick();
    } catch (...) {
        TratarErro(std::current_exception());
    }
}

/*
 * Keeps the quality system's non-conformities on several tabs: the record, its cause, its actions
 * and the check of their efficacy. The boxes are bound to two sources, DtSrc for the record and
 * dsInconformidadeAcao for its actions, so the methods move data sets and the widgets follow.
 * Signals from DtSrc end in DtSrcDataChange, which reads the actions of the current code and keeps
 * that code in m_codigoAcoes to avoid reading them twice. The action buttons are worked out again
 * from the state of the actions after each step. Including a record hides the dependent tabs until
 * it is saved or cancelled.
 */
#include "quality/UCad_SGQ_NaoConformidades.h"

#include "common/data/Cadeia.h"
#include "common/data/UDM.h"
#include "common/forms/ControlesFiltro.h"
#include "common/forms/FuncoesDataSet.h"
#include "common/forms/PassosCadastro.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"
#include "platform/report/Saidas.h"
#include "quality/CaixasTexto.h"
#include "quality/URelSGQNaoConformidades.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

using ds::DataSetState;

namespace {

// The object name goes to the framed box placed in the layout, while the caller gets the button
// group, which is what the field binding takes.
QButtonGroup *Opcoes(QWidget *pai, QLayout *destino, const char *nome, const QString &titulo, const QStringList &itens)
{
    auto *caixa = new QGroupBox(titulo, pai);
    caixa->setObjectName(QString::fromLatin1(nome));
    QButtonGroup *grupo = PreencherOpcoes(caixa, itens, -1, Qt::Horizontal);
    destino->addWidget(caixa);
    return grupo;
}

// Tab leaves the box instead of typing a tab character, so the form can be walked by keyboard.
// Read-only is for the pages that show a field whose editable box is on another page.
QPlainTextEdit *Memo(QWidget *pai, const char *nome, ds::DataSource *fonte, const char *campo, bool somenteLeitura = false)
{
    auto *m = new QPlainTextEdit(pai);
    m->setObjectName(QString::fromLatin1(nome));
    m->setTabChangesFocus(true);
    m->setReadOnly(somenteLeitura);
    ds::FieldBinding::ligar(m, fonte, QString::fromLatin1(campo));
    return m;
}

QLineEdit *Edit(QWidget *pai, const char *nome, ds::DataSource *fonte, const char *campo)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    ds::FieldBinding::ligar(e, fonte, QString::fromLatin1(campo));
    return e;
}

QPushButton *BotaoAcao(QWidget *pai, const char *nome, const QString &texto, const QString &dica)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setToolTip(dica);
    return b;
}

} // namespace

// The order matters here: the action source has to exist before montarAcoes binds the grid and
// boxes to it, and the pages have to be built before the signals are connected, because the slots
// use the action buttons.
TFrm_Cad_SGQ_NaoConformidades::TFrm_Cad_SGQ_NaoConformidades(QWidget *owner, TDM &dm)
    : TFrm_Cad_Pai(owner, CreateQuery(dm.cds_SGQNaoConformidades.dst()), dm.cds_SGQNaoConformidades,
                   QStringLiteral("Frm_Cad_SGQ_NaoConformidades"))
    , m_dm(dm)
{
    setWindowTitle(QStringLiteral("SGQ - Não Conformidades - Cadastro"));
    LblTitulo->setText(QStringLiteral("Cadastro de Não Conformidades"));
    FrmRel = AdicionarBotao("FrmRel", QStringLiteral("&Imprimir"), QStringLiteral("Imprimir|Relatório de não conformidades"));
    connect(FrmRel, &QPushButton::clicked, this, [this] { FrmRelClick(); });
    dsInconformidadeAcao = new ds::DataSource(this);
    dsInconformidadeAcao->setDataSet(&acoes());
    montarCadastro();
    montarCausa();
    montarAcoes();
    montarEficacia();
    for (auto sinal : {&ds::DataSource::scrolled, &ds::DataSource::dataSetChanged, &ds::DataSource::stateChanged})
        connect(DtSrc, sinal, this, [this] { DtSrcDataChange(); });
    // A change without a field is taken as one of the whole record. Among the named fields only
    // SN_CODIGO decides which actions belong to the record, so typing in the description or a date
    // does not get as far as DtSrcDataChange by this signal.
    connect(DtSrc, &ds::DataSource::dataChanged, this, [this](ds::Field *f) {
        if (!f || f->name() == QLatin1String("SN_CODIGO"))
            DtSrcDataChange();
    });
    // Typing in a bound action box can change the state without any button being clicked, so the
    // buttons listen to the state itself.
    connect(dsInconformidadeAcao, &ds::DataSource::stateChanged, this, [this] {
        if (naoConformidades().isActive())
            AtualizarBotoesAcoes();
    });
    // The actions are worked on with the list's count still in view.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (PageControl1->currentWidget() == TSAcoes)
            StsBr1->setText(controle().TotalRegistros());
    });
    resize(minimumSizeHint().expandedTo(QSize(900, 620)));
}

Cadeia &TFrm_Cad_SGQ_NaoConformidades::naoConformidades() const
{
    return m_dm.cds_SGQNaoConformidades;
}

Cadeia &TFrm_Cad_SGQ_NaoConformidades::acoes() const
{
    return m_dm.cds_SGQNaoConformidades_Acao;
}

// ---- layout ----

void TFrm_Cad_SGQ_NaoConformidades::montarCadastro()
{
    auto *v = new QVBoxLayout(TSCadastro);
    auto *f = new QFormLayout;
    DBTCodigo = new QLabel(TSCadastro);
    DBTCodigo->setObjectName(QStringLiteral("DBTCodigo"));
    DBTCodigo->setAlignment(Qt::AlignCenter);
    ds::FieldBinding::ligar(DBTCodigo, DtSrc, QStringLiteral("SN_CODIGO"));
    f->addRow(QStringLiteral("Código"), DBTCodigo);
    EdtData = Edit(TSCadastro, "EdtData", DtSrc, "SN_DATA");
    EdtData->setMaximumWidth(110);
    SelecionarAoFocar(EdtData);
    f->addRow(QStringLiteral("Data"), EdtData);
    v->addLayout(f);
    RGTipo = Opcoes(TSCadastro, v, "RGTipo", QStringLiteral("Não Conformidade"), {QStringLiteral("&Interna"), QStringLiteral("&Externa")});
    // Captions and stored values pair up by position, "Interna" with "I" and "Externa" with "E";
    // reordering one list without the other would swap the meaning of saved records.
    ds::FieldBinding::ligar(RGTipo, DtSrc, QStringLiteral("SN_TIPO"), {QStringLiteral("I"), QStringLiteral("E")});
    auto *f2 = new QFormLayout;
    EdtUsuario = Edit(TSCadastro, "EdtUsuario", DtSrc, "SN_USUARIO_NC");
    EdtUsuario->setReadOnly(true);
    f2->addRow(QStringLiteral("Usuário"), EdtUsuario);
    EdtResponsavelSetor = Edit(TSCadastro, "EdtResponsavelSetor", DtSrc, "SN_RESP_SETOR_NC");
    f2->addRow(QStringLiteral("Responsável pelo Setor"), EdtResponsavelSetor);
    MemoDescricao = Memo(TSCadastro, "MemoDescricao", DtSrc, "SN_DESCRICAO_NC");
    f2->addRow(QStringLiteral("Descrição Inconformidade"), MemoDescricao);
    MemoDisposicao = Memo(TSCadastro, "MemoDisposicao", DtSrc, "SN_DISPOSICAO_NC");
    f2->addRow(QStringLiteral("Disposição"), MemoDisposicao);
    v->addLayout(f2);
    CbConcluido = new QCheckBox(QStringLiteral("Não Conformidade Concluída"), TSCadastro);
    CbConcluido->setObjectName(QStringLiteral("CbConcluido"));
    ds::FieldBinding::ligar(CbConcluido, DtSrc, QStringLiteral("SN_CONCLUIDO"));
    v->addWidget(CbConcluido);
}

void TFrm_Cad_SGQ_NaoConformidades::montarCausa()
{
    TSCausa = new QWidget;
    TSCausa->setObjectName(QStringLiteral("TSCausa"));
    auto *f = new QFormLayout(TSCausa);
    // A read-only second view of SN_DESCRICAO_NC, the field MemoDescricao edits, so that the
    // problem can be read while its cause is written.
    f->addRow(QStringLiteral("Inconformidade"), Memo(TSCausa, "MemoInconformidadeCausa", DtSrc, "SN_DESCRICAO_NC", true));
    MemoCausa = Memo(TSCausa, "MemoCausa", DtSrc, "SN_DESCRICAO_CAUSA");
    f->addRow(QStringLiteral("Descrição Investigação"), MemoCausa);
    EdtDataCausa = Edit(TSCausa, "EdtDataCausa", DtSrc, "SN_DATA_CAUSA");
    EdtDataCausa->setMaximumWidth(110);
    SelecionarAoFocar(EdtDataCausa);
    f->addRow(QStringLiteral("Data"), EdtDataCausa);
    EdtResponsavelCausa = Edit(TSCausa, "EdtResponsavelCausa", DtSrc, "SN_RESPONSAVEL_CAUSA");
    f->addRow(QStringLiteral("Responsável"), EdtResponsavelCausa);
    PageControl1->addTab(TSCausa, QStringLiteral("Investigação de Causa"));
}

void TFrm_Cad_SGQ_NaoConformidades::montarAcoes()
{
    TSAcoes = new QWidget;
    TSAcoes->setObjectName(QStringLiteral("TSAcoes"));
    auto *v = new QVBoxLayout(TSAcoes);
    v->addWidget(new QLabel(QStringLiteral("Relação de Acões"), TSAcoes));
    GridAcoes = new ds::DbGrid(TSAcoes);
    GridAcoes->setObjectName(QStringLiteral("GridAcoes"));
    GridAcoes->setDataSource(dsInconformidadeAcao);
    // Cells do not open for typing; an action is changed in the bound boxes below the grid.
    GridAcoes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The list of actions shows what the user typed, not the keys.
    connect(dsInconformidadeAcao, &ds::DataSource::dataSetChanged, GridAcoes, [this] {
        ::MostrarSoColunas(*GridAcoes, {QStringLiteral("SNA_TIPO"), QStringLiteral("SNA_DESCRICAO"), QStringLiteral("SNA_USUARIO"),
                                        QStringLiteral("SNA_DATA"), QStringLiteral("SNA_SITUACAO")});
    });
    v->addWidget(GridAcoes, 1);
    auto *botoes = new QHBoxLayout;
    BtnNovoAtend = BotaoAcao(TSAcoes, "BtnNovoAtend", QStringLiteral("Novo"), QStringLiteral("Novo Atendimento"));
    BtnGravaAtend = BotaoAcao(TSAcoes, "BtnGravaAtend", QStringLiteral("Gravar"), QStringLiteral("Grava Atendimento"));
    BtnExcluirAtend = BotaoAcao(TSAcoes, "BtnExcluirAtend", QStringLiteral("Excluir"), QStringLiteral("Exclui Atendimento"));
    BtnCancelarAtend = BotaoAcao(TSAcoes, "BtnCancelarAtend", QStringLiteral("Cancelar"), QStringLiteral("Cancela Atendimento"));
    for (QPushButton *b : {BtnNovoAtend, BtnGravaAtend, BtnExcluirAtend, BtnCancelarAtend})
        botoes->addWidget(b);
    botoes->addStretch();
    v->addLayout(botoes);
    RGTipoAcao = Opcoes(TSAcoes, v, "RGTipoAcao", QStringLiteral("Tipo Ação"), {QStringLiteral("&Preventiva"), QStringLiteral("&Corretiva")});
    // Paired by position as for RGTipo: "Preventiva" is "P" and "Corretiva" is "C".
    ds::FieldBinding::ligar(RGTipoAcao, dsInconformidadeAcao, QStringLiteral("SNA_TIPO"), {QStringLiteral("P"), QStringLiteral("C")});
    auto *f = new QFormLayout;
    MemoAcao = Memo(TSAcoes, "MemoAcao", dsInconformidadeAcao, "SNA_DESCRICAO");
    MemoAcao->setMaximumHeight(80);
    f->addRow(QStringLiteral("Descrição Ação"), MemoAcao);
    EdtAcaoResponsavel = Edit(TSAcoes, "EdtAcaoResponsavel", dsInconformidadeAcao, "SNA_USUARIO");
    f->addRow(QStringLiteral("Responsável"), EdtAcaoResponsavel);
    EdtAcaoData = Edit(TSAcoes, "EdtAcaoData", dsInconformidadeAcao, "SNA_DATA");
    EdtAcaoData->setMaximumWidth(110);
    SelecionarAoFocar(EdtAcaoData);
    f->addRow(QStringLiteral("Data"), EdtAcaoData);
    EdtAcaoSituacao = Edit(TSAcoes, "EdtAcaoSituacao", dsInconformidadeAcao, "SNA_SITUACAO");
    f->addRow(QStringLiteral("Situação"), EdtAcaoSituacao);
    v->addLayout(f);
    // Turns a member step into a click handler that shows a std::exception as a message, since an
    // exception must not escape into Qt's event loop. The catch does not return, so the buttons
    // are worked out again after a failure too. Both captures of the inner lambda are by value,
    // because it is called long after montarAcoes has ended.
    const auto seguro = [this](void (TFrm_Cad_SGQ_NaoConformidades::*passo)()) {
        return [this, passo] {
            try {
                (this->*passo)();
            } catch (const std::exception &e) {
                Dialogos::MessageDlg(QString::fromUtf8(e.what()), Dialogos::Tipo::Erro, Dialogos::BotaoOk);
            }
            AtualizarBotoesAcoes();
        };
    };
    connect(BtnNovoAtend, &QPushButton::clicked, this, seguro(&TFrm_Cad_SGQ_NaoConformidades::BtnNovoAtendClick));
    connect(BtnGravaAtend, &QPushButton::clicked, this, seguro(&TFrm_Cad_SGQ_NaoConformidades::BtnGravaAtendClick));
    connect(BtnExcluirAtend, &QPushButton::clicked, this, seguro(&TFrm_Cad_SGQ_NaoConformidades::BtnExcluirAtendClick));
    connect(BtnCancelarAtend, &QPushButton::clicked, this, [this] {
        acoes().cancel();
        AtualizarBotoesAcoes();
    });
    PageControl1->addTab(TSAcoes, QStringLiteral("Ações"));
}

void TFrm_Cad_SGQ_NaoConformidades::montarEficacia()
{
    TSEficacia = new QWidget;
    TSEficacia->setObjectName(QStringLiteral("TSEficacia"));
    auto *f = new QFormLayout(TSEficacia);
    f->addRow(QStringLiteral("Inconformidade"), Memo(TSEficacia, "MemoInconformidadeEficacia", DtSrc, "SN_DESCRICAO_NC", true));
    MemoEficacia = Memo(TSEficacia, "MemoEficacia", DtSrc, "SN_DESCRICAO_EFICACIA");
    f->addRow(QStringLiteral("Observações"), MemoEficacia);
    EdtDataEficacia = Edit(TSEficacia, "EdtDataEficacia", DtSrc, "SN_DATA_EFICACIA");
    EdtDataEficacia->setMaximumWidth(110);
    SelecionarAoFocar(EdtDataEficacia);
    f->addRow(QStringLiteral("Data"), EdtDataEficacia);
    EdtResponsavelEficacia = Edit(TSEficacia, "EdtResponsavelEficacia", DtSrc, "SN_USUARIO_EFICACIA");
    f->addRow(QStringLiteral("Responsável"), EdtResponsavelEficacia);
    auto *eficaz = new QGroupBox(QStringLiteral("Ações Previstas Foram Eficazes?"), TSEficacia);
    auto *linha = new QHBoxLayout(eficaz);
    CbEficazSim = new QCheckBox(QStringLiteral("Sim"), eficaz);
    CbEficazSim->setObjectName(QStringLiteral("CbEficazSim"));
    CbEficazNao = new QCheckBox(QStringLiteral("Não"), eficaz);
    CbEficazNao->setObjectName(QStringLiteral("CbEficazNao"));
    ds::FieldBinding::ligar(CbEficazSim, DtSrc, QStringLiteral("SN_EFEITO_EFICACIA_SIM"));
    ds::FieldBinding::ligar(CbEficazNao, DtSrc, QStringLiteral("SN_EFEITO_EFICACIA_NAO"));
    linha->addWidget(CbEficazSim);
    linha->addWidget(CbEficazNao);
    linha->addStretch();
    f->addRow(eficaz);
    PageControl1->addTab(TSEficacia, QStringLiteral("Verificação da Eficácia"));
}

// The tabs are looked up by widget, so the method does not depend on their order. btnIncluirClick
// hides them; btnGravarClick and btnCancelarClick bring them back.
void TFrm_Cad_SGQ_NaoConformidades::mostrarPaginas(bool visiveis)
{
    for (QWidget *p : {TSCausa, TSAcoes, TSEficacia})
        PageControl1->setTabVisible(PageControl1->indexOf(p), visiveis);
}

// ---- registry steps ----

void TFrm_Cad_SGQ_NaoConformidades::FormCreate()
{
    TFrm_Cad_Pai::FormCreate();
    // Taken before this form applies any search, so it is the text each quick search starts from.
    m_sqlBase = naoConformidades().dst().sql();
    // m_codigoAcoes is still null here and so equals the code of an empty list; it is the
    // isActive() test in DtSrcDataChange that gets the actions opened this first time.
    DtSrcDataChange();
}

void TFrm_Cad_SGQ_NaoConformidades::BtnExecutaPesquisaClick()
{
    TFrm_Cad_Pai::BtnExecutaPesquisaClick();
    Cadeia &c = naoConformidades();
    const QString texto = EdtPesquisa->text().trimmed();
    // An empty search means the whole list: a filter in view is removed, and the list is opened
    // only if it is still closed, so one already open is not opened again.
    if (texto.isEmpty()) {
        if (pnFiltro->isVisible())
            btnRemoverClick();
        if (!c.isActive())
            c.open();
        StsBr1->setText(controle().TotalRegistros());
        return;
    }
    // The search is given the base SQL and not the current one, so that a second search replaces
    // the first instead of narrowing it.
    AplicarPesquisaRapida(*this, c, m_sqlBase,
                          MontarPesquisa({"SN_CODIGO", "SN_DESCRICAO_NC", BuscaNome::Cast, "Descrição Contém "}, texto));
}

void TFrm_Cad_SGQ_NaoConformidades::btnIncluirClick()
{
    TFrm_Cad_Pai::btnIncluirClick();
    // The controller is asked after the base step has run, and the record gets its new SN_CODIGO
    // only when both answers allow it.
    if (controle().emBranco() && controle().podeAlterar())
        IncluirComChaveNova(*this, naoConformidades(), QStringLiteral("SN_CODIGO"));
    PageControl1->setTabVisible(PageControl1->indexOf(TSCadastro), true);
    // The actions hang on the code of a saved record, and BtnNovoAtendClick refuses them during an
    // insert, so the dependent tabs stay away until then.
    mostrarPaginas(false);
    PageControl1->setCurrentWidget(TSCadastro);
    EdtData->setFocus();
}

void TFrm_Cad_SGQ_NaoConformidades::btnGravarClick()
{
    // If the base step throws, the lines below do not run: the tabs stay hidden and the list is
    // not reduced to a record that was not saved.
    TFrm_Cad_Pai::btnGravarClick();
    MostrarSoGravado(*this, naoConformidades(), QStringLiteral("SN_CODIGO"));
    mostrarPaginas(true);
}

void TFrm_Cad_SGQ_NaoConformidades::btnCancelarClick()
{
    TFrm_Cad_Pai::btnCancelarClick();
    mostrarPaginas(true);
}

// ---- actions ----

void TFrm_Cad_SGQ_NaoConformidades::DtSrcDataChange()
{
    // The code stays null when the list is closed or empty and also during an insert, where
    // SN_CODIGO may already be filled in but no saved record stands behind it.
    const Cadeia &nc = naoConformidades();
    const QVariant codigo = nc.isActive() && !nc.isEmpty() && nc.state() != DataSetState::Insert
                                ? nc.field(QStringLiteral("SN_CODIGO")).value()
                                : QVariant();
    // For example, with the actions of 12 open, an edit of record 12 only refreshes the buttons,
    // while moving to 13 goes on and reads the actions again. The actions must also be open, or a
    // matching code would leave the grid without data.
    if (codigo == m_codigoAcoes && acoes().isActive()) {
        AtualizarBotoesAcoes();
        return;
    }
    Cadeia &a = acoes();
    if (EmEdicao(a)) {
        // The action typed for the previous non-conformity goes with it, or nowhere.
        if (Dialogos::MessageDlg(QStringLiteral("A ação em edição ainda não foi gravada. Deseja gravá-la?"), Dialogos::Tipo::Confirmacao,
                                 Dialogos::BotaoSim | Dialogos::BotaoNao)
            == Dialogos::Sim) {
            // The screen is already on another record, but SNA_CODIGONC was filled in when the
            // action was appended, so it is still saved under the right one. This has to be
            // settled before the close below.
            a.post();
        } else {
            a.cancel();
        }
    }
    m_codigoAcoes = codigo;
    // The parameter counts when the query is opened, so the order is close, set the code, open.
    a.close();
    a.dst().setParam(QStringLiteral("PSNA_CODIGONC"), codigo);
    a.open();
    AtualizarBotoesAcoes();
}

void TFrm_Cad_SGQ_NaoConformidades::AtualizarBotoesAcoes()
{
    const Cadeia &a = acoes();
    // A closed set counts as Inactive, which meets none of the conditions below, so all four
    // buttons go off. During an insert, "Novo" and "Excluir" are off, "Gravar" and "Cancelar" on.
    const DataSetState s = a.isActive() ? a.state() : DataSetState::Inactive;
    BtnNovoAtend->setEnabled(s == DataSetState::Browse);
    BtnExcluirAtend->setEnabled(s == DataSetState::Browse && !a.isEmpty());
    BtnGravaAtend->setEnabled(s == DataSetState::Edit || s == DataSetState::Insert);
    BtnCancelarAtend->setEnabled(s == DataSetState::Edit || s == DataSetState::Insert);
}

void TFrm_Cad_SGQ_NaoConformidades::BtnNovoAtendClick()
{
    const Cadeia &nc = naoConformidades();
    // The button looks only at the actions, and an open but empty action list enables it even when
    // there is no non-conformity, so the parent record is tested here.
    if (!nc.isActive() || nc.isEmpty() || nc.state() == DataSetState::Insert) {
        Dialogos::MessageDlg(QStringLiteral("Desculpe, para gerar ações você deve gravar o registro da inconformidade!"),
                             Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
        return;
    }
    Cadeia &a = acoes();
    a.append();
    // No box on the page is bound to this key, so it has to be set here; it is what ties the
    // action to its non-conformity.
    a.field(QStringLiteral("SNA_CODIGONC")).setValue(nc.field(QStringLiteral("SN_CODIGO")).value());
    MemoAcao->setFocus();
}

void TFrm_Cad_SGQ_NaoConformidades::BtnGravaAtendClick()
{
    if (EmEdicao(acoes()))
        acoes().post();
}

void TFrm_Cad_SGQ_NaoConformidades::BtnExcluirAtendClick()
{
    Cadeia &a = acoes();
    if (a.isActive() && !a.isEmpty() && a.state() == DataSetState::Browse)
        a.deleteRecord();
}

void TFrm_Cad_SGQ_NaoConformidades::FrmRelClick()
{
    Cadeia &nc = naoConformidades();
    // The report moves through both sets, which cannot be done with an edit still open in either,
    // so the click does nothing until it is saved or cancelled.
    if (!nc.isActive() || EmEdicao(nc) || EmEdicao(acoes()))
        return;
    // The report walks the listed records and their actions; the screen
    // stays where it was.
    const QVariant atual = nc.isEmpty() ? QVariant() : nc.field(QStringLiteral("SN_CODIGO")).value();
    // Declared outside the block so that the finished document outlives the report object and the
    // guard.
    rel::Documento documento;
    {
        nc.disableControls();
        // Runs when the block is left, by an exception as well. The position is restored before
        // the controls are enabled, so the widgets do not show the records walked over. Clearing
        // m_codigoAcoes forces a new read: with the screen on 5 and the report ending on the
        // actions of 9, a remembered 5 would match and leave the rows of 9 in the grid.
        const auto volta = qScopeGuard([&] {
            if (atual.isValid())
                nc.locate(QStringLiteral("SN_CODIGO"), atual);
            nc.enableControls();
            m_codigoAcoes = QVariant();
            DtSrcDataChange();
        });
        TFrm_RelSGQNaoConformidades relatorio(this, m_dm);
        documento = relatorio.Gerar();
    }
    // The preview opens after the guard has run, so the form behind it is back on its record with
    // its controls working.
    rel::Visualizar(documento, this);
}

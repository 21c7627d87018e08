/*
 * Runs one registration window for receivables and payables alike, with the account above and its
 * instalments in a grid below. The side chosen at construction picks the datasets, the column
 * names and the extra controls. Showing an account on the record page loads its instalments, then
 * sets the buttons, then compares the sum of the instalments with the account's total. m_carregada
 * remembers which account the loaded instalments belong to, and m_diferenca marks sums that
 * disagree, which hides controls and keeps the window from closing. Routines that write straight
 * to the database are followed by a reload.
 */
#include "finance/receivables/UCad_Contas.h"

#include "common/data/Cadeia.h"
#include "common/data/UDM.h"
#include "common/data/UDMSearch.h"
#include "common/forms/ConsultaCodigo.h"
#include "common/forms/FuncoesDataSet.h"
#include "common/forms/PassosCadastro.h"
#include "common/library/DireitosUsuario.h"
#include "common/library/ExecucaoAcoes.h"
#include "documents/UPreencheDocumentos.h"
#include "entries/AcoesLancamento.h"
#include "finance/receivables/GeracaoParcelas.h"
#include "finance/receivables/PesquisaContas.h"
#include "finance/receivables/ReciboParcelas.h"
#include "finance/receivables/UContasSituacao.h"
#include "finance/receivables/UAtualizaSituacao.h"
#include "finance/receivables/UCad_Contas_Data.h"
#include "ledger/ContasBancarias.h"
#include "platform/data/Conexao.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/TratamentoErro.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

using ds::DataSetState;

using AcoesLancamento::Aviso;
using AcoesLancamento::Linha;
using AcoesLancamento::Nomeado;

// Returns a reference to a function-local static, so one hook serves both kinds of window and is
// set by assigning to the result. It starts empty, which is why each use tests it first. It is
// called with true when a difference appears and with false when it is gone.
std::function<void(bool)> &TFrm_Cad_Contas::PendenciaAberta()
{
    static std::function<void(bool)> gancho;
    return gancho;
}

// The hook gets the parent widget and the instalment dataset with its marked rows. Until one is
// assigned, BtnGerarBoletosClick() stops quietly after sorting out the marks.
std::function<void(QWidget *, Cadeia &)> &TFrm_Cad_Contas::SelecionarContaBancaria()
{
    static std::function<void(QWidget *, Cadeia &)> gancho;
    return gancho;
}

// The base class is built before m_lado exists, so the choices handed to it have to test the tipo
// argument; receber() and coluna() become usable in the constructor's body.
TFrm_Cad_Contas::TFrm_Cad_Contas(QWidget *owner, TDM &dm, LadoConta::Tipo tipo)
    : TFrm_Cad_Pai(owner,
                   CreateQueryAgencia(tipo == LadoConta::Receber ? dm.cds_contasreceber.dst() : dm.cds_contaspagar.dst(), QStringLiteral("S"),
                                      DireitosUsuario::Flag(QStringLiteral("US_AGENCIA")).trimmed(),
                                      DireitosUsuario::Flag(QStringLiteral("US_GERENTE_AGENCIA")).trimmed()),
                   tipo == LadoConta::Receber ? dm.cds_contasreceber : dm.cds_contaspagar,
                   tipo == LadoConta::Receber ? QStringLiteral("Frm_Cad_ContasReceber") : QStringLiteral("Frm_Cad_ContasPagar"))
    , m_dm(dm)
    , m_lado(LadoConta::De(tipo))
{
    FecharListaAoSair = true;
    setWindowTitle(receber() ? QStringLiteral("CONTAS A RECEBER - Cadastro") : QStringLiteral("CONTAS A PAGAR - Cadastro"));
    LblTitulo->setText(receber() ? QStringLiteral("Cadastro de Contas a Receber") : QStringLiteral("Cadastro de Contas a Pagar"));
    BtnRelacao = AdicionarBotao("BtnRelacao", QStringLiteral("&Relação"), QStringLiteral("Relação|Relação de contas"));
    if (receber()) {
        BtnAtualizarSituacao = AdicionarBotao("BtnAtualizarSituacao", QStringLiteral("Atualizar Situação"),
                                              QStringLiteral("Atualizar Situação|Altera a situação da conta"));
        connect(BtnAtualizarSituacao, &QPushButton::clicked, this, &TFrm_Cad_Contas::BtnAtualizarSituacaoClick);
    }
    BtnConsultaQuitacao = AdicionarBotao("BtnConsultaQuitacao", QStringLiteral("&Consulta - Quitação"),
                                         QStringLiteral("Consulta - Quitação|Quitação das parcelas"));
    connect(BtnRelacao, &QPushButton::clicked, this, [this] {
        ExecucaoAcoes::ExecutarAcao(receber() ? QStringLiteral("Rel_ContasaReceber") : QStringLiteral("Rel_ContasaPagar"));
    });
    connect(BtnConsultaQuitacao, &QPushButton::clicked, this, &TFrm_Cad_Contas::BtnConsultaQuitacaoClick);

    // The data source gets its dataset before the controls are built, so the grid that
    // montarParcelas() attaches to it finds one already in place.
    dsParcelas.setDataSet(&parcelas());
    montarCadastro();
    MostrarNomeDoCodigo(*this, EdtPessoaNome, receber() ? "CL_NOME" : "FO_NOME");
    MostrarNomeDoCodigo(*this, EdtFormaDescricao, "FP_DESCRICAO");
    MostrarNomeDoCodigo(*this, EdtCentroDescricao, "CC_DESCRICAO");
    if (receber())
        MostrarNomeDoCodigo(*this, EdtImovelEndereco, "IM_ENDERECO");

    // A signal that names a single field is ignored; one with a null field goes on to
    // DtSrcDataChange(). Edits to one field therefore do not repeat the whole update of buttons
    // and labels.
    connect(DtSrc, &ds::DataSource::dataChanged, this, [this](ds::Field *campo) {
        if (!campo)
            DtSrcDataChange();
    });
    connect(DtSrc, &ds::DataSource::scrolled, this, &TFrm_Cad_Contas::DtSrcDataChange);
    connect(DtSrc, &ds::DataSource::stateChanged, this, &TFrm_Cad_Contas::DtSrcDataChange);
    // Entering the record page brings in whatever belongs to the current account. Going to another
    // page checks the sums again instead, so a difference is reported even when the user is on the
    // way out of the record.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (PageControl1->currentWidget() == TSCadastro)
            mostrarCadastroContas();
        else
            VerificarSaldo();
    });
    resize(QSize(980, 680));
}

TFrm_Cad_Contas::~TFrm_Cad_Contas()
{
    // The edit is a child widget and is destroyed after this destructor's body, when the derived
    // part of the window is already gone. Without the disconnect, a late editingFinished could
    // still call EdtCobrancaExit() on it.
    EdtCobranca->disconnect(this);
    // The hook outlives the window, so a difference still flagged has to be withdrawn here or it
    // would stay reported with no window left to clear it.
    if (m_diferenca && PendenciaAberta())
        PendenciaAberta()(false);
}

// The reference points into the data module, so the position, edit state and loaded rows are
// shared with whatever else uses the same TDM. The same holds for parcelas().
Cadeia &TFrm_Cad_Contas::contas() const
{
    return receber() ? m_dm.cds_contasreceber : m_dm.cds_contaspagar;
}

Cadeia &TFrm_Cad_Contas::parcelas() const
{
    return receber() ? m_dm.cds_contasreceberparc : m_dm.cds_contaspagarparc;
}

// Returns 0 when there is no account to speak of, because the dataset is closed or empty; callers
// test for it before building queries on the number. During an insert it returns the key of the
// unsaved record, so code that needs a stored account has to look at the state as well.
int TFrm_Cad_Contas::contaAtual() const
{
    const Cadeia &c = contas();
    if (!c.isActive() || c.isEmpty())
        return 0;
    return c.field(coluna("CONTA")).asInteger();
}

// Qt's default tab order follows the order in which widgets are created, so moving a block here
// also moves it in the keyboard navigation.
void TFrm_Cad_Contas::montarCadastro()
{
    // The record page scrolls when the area is lower than its controls need.
    QWidget *corpo = CorpoRolavel(TSCadastro, "RolagemCadastro");
    auto *pagina = new QVBoxLayout(corpo);
    auto *f = new QFormLayout;
    pagina->addLayout(f);
    // An empty campo leaves the edit unbound and a zero largura leaves its width to the layout.
    // EdtPessoa, for instance, is bound to the person column and fixed at 80 pixels, while
    // descricao() passes an empty name and gets an edit whose text is filled in by code.
    const auto edit = [this](const char *nome, const QString &campo, int largura = 0) {
        auto *e = Nomeado(new QLineEdit(TSCadastro), nome);
        if (!campo.isEmpty())
            ds::FieldBinding::ligar(e, DtSrc, campo);
        if (largura)
            e->setFixedWidth(largura);
        return e;
    };
    const auto descricao = [this, &edit](const char *nome) {
        auto *e = edit(nome, {});
        e->setReadOnly(true);
        return e;
    };
    // Without a focus policy the Tab key goes from edit to edit, and a click on one of these
    // buttons does not take the focus out of the edit being typed in.
    const auto botao = [this](const char *nome) {
        auto *b = Nomeado(new QPushButton(QStringLiteral("..."), TSCadastro), nome);
        b->setFixedWidth(30);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };

    DBTConta = Nomeado(new QLabel(TSCadastro), "DBTConta");
    ds::FieldBinding::ligar(DBTConta, DtSrc, coluna("CONTA"));
    if (receber()) {
        DBTSituacao = Nomeado(new QLabel(TSCadastro), "DBTSituacao");
        DBTSituacao->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
        ds::FieldBinding::ligar(DBTSituacao, DtSrc, QStringLiteral("CR_SITUACAO"));
        auto *situacao = new QLabel(QStringLiteral("Situação"), TSCadastro);
        auto *linha = Linha({DBTConta, situacao, DBTSituacao});
        linha->setStretch(0, 0);
        linha->addStretch(1);
        linha->setSpacing(24);
        f->addRow(QStringLiteral("Código"), linha);
    } else {
        f->addRow(QStringLiteral("Código"), DBTConta);
    }
    EdtPessoa = edit("EdtPessoa", m_lado.colunaPessoa, 80);
    EdtPessoaNome = descricao("EdtPessoaNome");
    // Lifts the read-only state that descricao() has just set: this name edit takes part in the
    // lookup keys wired below, so it has to accept typing.
    EdtPessoaNome->setReadOnly(false);
    BtnPessoa = botao("BtnPessoa");
    connect(BtnPessoa, &QPushButton::clicked, this, &TFrm_Cad_Contas::BtnPessoaClick);
    LigarTeclasConsulta({EdtPessoa, EdtPessoaNome}, {EdtPessoaNome}, [this] { BtnPessoaClick(); });
    f->addRow(receber() ? QStringLiteral("Cliente") : QStringLiteral("Fornecedor"), Linha({EdtPessoa, EdtPessoaNome, BtnPessoa}));
    EdtAgencia = edit("EdtAgencia", coluna("AGENCIA"), 80);
    EdtAgenciaNome = descricao("EdtAgenciaNome");
    BtnAgencia = botao("BtnAgencia");
    connect(BtnAgencia, &QPushButton::clicked, this, &TFrm_Cad_Contas::BtnAgenciaClick);
    f->addRow(QStringLiteral("Agência"), Linha({EdtAgencia, EdtAgenciaNome, BtnAgencia}));
    EdtData = edit("EdtData", coluna("DATA"), 110);
    EdtDocumento = edit("EdtDocumento", coluna("DOCUMENTO"));
    f->addRow(QStringLiteral("Data"), Linha({EdtData, new QLabel(QStringLiteral("Documento"), TSCadastro), EdtDocumento}));
    EdtForma = edit("EdtForma", coluna("FORMAPGTO"), 80);
    EdtFormaDescricao = descricao("EdtFormaDescricao");
    BtnForma = botao("BtnForma");
    connect(BtnForma, &QPushButton::clicked, this, &TFrm_Cad_Contas::BtnFormaClick);
    f->addRow(QStringLiteral("Forma Pagamento"), Linha({EdtForma, EdtFormaDescricao, BtnForma}));
    EdtValorTotal = edit("EdtValorTotal", coluna("VALORTOTAL"), 140);
    EdtEntrada = edit("EdtEntrada", coluna("ENTRADA"), 140);
    auto *valores = Linha({EdtValorTotal, new QLabel(QStringLiteral("Entrada"), TSCadastro), EdtEntrada});
    valores->addStretch();
    f->addRow(QStringLiteral("Valor Total"), valores);
    // BtnGerarParcelas does not exist yet when this connection is made; montarParcelas() creates
    // it at the end of montarCadastro(), before the user can finish an edit. The button follows
    // the total just for an open receivable: an empty total turns it off, and other states are
    // left to AtualizarBotoesSituacao().
    connect(EdtValorTotal, &QLineEdit::editingFinished, this, [this] {
        if (receber() && contas().isActive() && contas().field(QStringLiteral("CR_SITUACAO")).asString() == u"ABERTA")
            BtnGerarParcelas->setEnabled(!EdtValorTotal->text().trimmed().isEmpty());
    });
    if (receber()) {
        EdtImovel = edit("EdtImovel", QStringLiteral("CR_IMOVEL"), 80);
        EdtImovelEndereco = descricao("EdtImovelEndereco");
        BtnImovel = botao("BtnImovel");
        connect(BtnImovel, &QPushButton::clicked, this, &TFrm_Cad_Contas::BtnImovelClick);
        f->addRow(QStringLiteral("Imóvel"), Linha({EdtImovel, EdtImovelEndereco, BtnImovel}));
    }
    EdtCentro = edit("EdtCentro", coluna("CENTROCUSTO"), 80);
    EdtCentroDescricao = descricao("EdtCentroDescricao");
    BtnCentro = botao("BtnCentro");
    connect(BtnCentro, &QPushButton::clicked, this, &TFrm_Cad_Contas::BtnCentroClick);
    f->addRow(QStringLiteral("Centro Custo"), Linha({EdtCentro, EdtCentroDescricao, BtnCentro}));
    EdtObservacoes = edit("EdtObservacoes", coluna("OBSERVACOES"));
    f->addRow(QStringLiteral("Observações"), EdtObservacoes);

    auto *previsao = new QGroupBox(QStringLiteral("Previsão da movimentação"), TSCadastro);
    auto *linhaPrevisao = new QHBoxLayout(previsao);
    RGPrevisto = Nomeado(new QGroupBox(QStringLiteral("Previsto recebimento por"), previsao), "RGPrevisto");
    GrupoPrevisto = new QButtonGroup(RGPrevisto);
    auto *opcoes = new QHBoxLayout(RGPrevisto);
    const QString textos[] = {QStringLiteral("Caixa"), QStringLiteral("Conta Bancária")};
    for (int i = 0; i < 2; ++i) {
        auto *r = new QRadioButton(textos[i], RGPrevisto);
        GrupoPrevisto->addButton(r, i);
        opcoes->addWidget(r);
    }
    // The list pairs letters with button ids by position: id 0, Caixa, is C and id 1, Conta
    // Bancária, is B. RGPrevistoClick() tests id 1, btnGravarClick() tests id 0 and
    // DtSrcDataChange() tests the letter B, so a new option has to go at the end or all three must
    // change.
    ds::FieldBinding::ligar(GrupoPrevisto, DtSrc, coluna("CAIXACONTABANCARIA"), {QStringLiteral("C"), QStringLiteral("B")});
    connect(GrupoPrevisto, &QButtonGroup::idClicked, this, &TFrm_Cad_Contas::RGPrevistoClick);
    linhaPrevisao->addWidget(RGPrevisto);
    auto *contaBancaria = new QGroupBox(
        receber() ? QStringLiteral("Previsto recebimento pela conta bancária") : QStringLiteral("Previsto pagamento pela conta bancária"), previsao);
    EdtCobranca = Nomeado(new QLineEdit(contaBancaria), "EdtCobranca");
    ds::FieldBinding::ligar(EdtCobranca, DtSrc, coluna("COBRANCA"));
    EdtCobranca->setFixedWidth(60);
    EdtCobrancaRotulo = Nomeado(new QLineEdit(contaBancaria), "EdtCobrancaRotulo");
    EdtCobrancaRotulo->setReadOnly(true);
    BtnCobranca = Nomeado(new QPushButton(QStringLiteral("..."), contaBancaria), "BtnCobranca");
    BtnCobranca->setFixedWidth(30);
    connect(BtnCobranca, &QPushButton::clicked, this, &TFrm_Cad_Contas::BtnCobrancaClick);
    connect(EdtCobranca, &QLineEdit::editingFinished, this, &TFrm_Cad_Contas::EdtCobrancaExit);
    auto *linhaConta = new QHBoxLayout(contaBancaria);
    linhaConta->addWidget(EdtCobranca);
    linhaConta->addWidget(EdtCobrancaRotulo, 1);
    linhaConta->addWidget(BtnCobranca);
    linhaPrevisao->addWidget(contaBancaria, 1);
    pagina->addWidget(previsao);

    if (receber()) {
        // Hidden until AtualizarBotoesSituacao() finds the account interrupted. The panel is not
        // created for payables, hence the pointer test in btnIncluirClick().
        pnMotivo = Nomeado(new QWidget(TSCadastro), "pnMotivo");
        pnMotivo->setAutoFillBackground(true);
        pnMotivo->setStyleSheet(QStringLiteral("background: black; color: white;"));
        auto *motivo = new QHBoxLayout(pnMotivo);
        motivo->addWidget(new QLabel(QStringLiteral("Motivo"), pnMotivo));
        LblMotivo = Nomeado(new QLabel(pnMotivo), "LblMotivo");
        LblMotivo->setWordWrap(true);
        ds::FieldBinding::ligar(LblMotivo, DtSrc, QStringLiteral("CR_MOTIVOINTERRUPCAO"));
        motivo->addWidget(LblMotivo, 1);
        pnMotivo->hide();
        pagina->addWidget(pnMotivo);
    }
    // Comes last because it appends to this page's layout, which puts the instalments beneath
    // everything added so far.
    montarParcelas(corpo);
}

void TFrm_Cad_Contas::montarParcelas(QWidget *pagina)
{
    // The cast relies on montarCadastro() having given this widget a QVBoxLayout. With another
    // kind of layout there, using the result would be undefined behaviour.
    auto *layout = static_cast<QVBoxLayout *>(pagina->layout());
    const auto botao = [pagina](const char *nome, const QString &texto) { return Nomeado(new QPushButton(texto, pagina), nome); };
    BtnGerarParcelas = botao("BtnGerarParcelas", QStringLiteral("&Gerar Parcelas"));
    connect(BtnGerarParcelas, &QPushButton::clicked, this, &TFrm_Cad_Contas::BtnGerarParcelasClick);
    auto *barra = new QHBoxLayout;
    barra->addWidget(BtnGerarParcelas);
    if (receber()) {
        BtnGerarBoletos = botao("BtnGerarBoletos", QStringLiteral("&Gerar Boletos Selecionados"));
        connect(BtnGerarBoletos, &QPushButton::clicked, this, &TFrm_Cad_Contas::BtnGerarBoletosClick);
        barra->addWidget(BtnGerarBoletos);
    }
    // Each row carries a reference to the member that will point to its button, so the loop below
    // fills in BtnNovaParcela and its neighbours while it creates, sizes and connects them.
    const struct
    {
        QPushButton *&botao;
        const char *nome;
        const char *texto;
        void (TFrm_Cad_Contas::*clique)();
    } navegador[] = {
        {BtnNovaParcela, "BtnNovaParcela", "+", &TFrm_Cad_Contas::BtnNovaParcelaClick},
        {BtnExcluiParcela, "BtnExcluiParcela", "-", &TFrm_Cad_Contas::BtnExcluiParcelaClick},
        {BtnEditaParcela, "BtnEditaParcela", "▲", &TFrm_Cad_Contas::BtnEditaParcelaClick},
        {BtnGravaParcela, "BtnGravaParcela", "✓", &TFrm_Cad_Contas::BtnGravaParcelaClick},
        {BtnCancelaParcela, "BtnCancelaParcela", "✗", &TFrm_Cad_Contas::BtnCancelaParcelaClick},
    };
    // Read in step with navegador through the counter i, so a button added to that table needs its
    // hint at the same position here, or the hints shift and the index can run past the end.
    const QString dicas[] = {QStringLiteral("Nova Parcela"), QStringLiteral("Exclui Parcela"), QStringLiteral("Edita Parcela"),
                             QStringLiteral("Grava Parcela"), QStringLiteral("Cancela Edição da Parcela")};
    int i = 0;
    for (const auto &n : navegador) {
        n.botao = botao(n.nome, QString::fromUtf8(n.texto));
        n.botao->setToolTip(dicas[i++]);
        n.botao->setFixedWidth(34);
        connect(n.botao, &QPushButton::clicked, this, n.clique);
        barra->addWidget(n.botao);
    }
    BtnReciboParcela = botao("BtnReciboParcela", QStringLiteral("&Recibo"));
    connect(BtnReciboParcela, &QPushButton::clicked, this, &TFrm_Cad_Contas::BtnReciboParcelaClick);
    barra->addWidget(BtnReciboParcela);
    barra->addStretch();
    pnDiferenca = Nomeado(new QLabel(QStringLiteral("Falta: 0,00"), pagina), "pnDiferenca");
    QFont negrito = pnDiferenca->font();
    negrito.setBold(true);
    negrito.setPointSize(negrito.pointSize() + 2);
    pnDiferenca->setFont(negrito);
    pnDiferenca->hide();
    barra->addWidget(pnDiferenca);
    layout->addLayout(barra);

    LblPreencha = Nomeado(new QLabel(QStringLiteral("Por favor, preencha corretamente as parcelas para habilitar os botões"), pagina),
                          "LblPreencha");
    LblPreencha->setStyleSheet(QStringLiteral("color: red;"));
    LblPreencha->hide();
    layout->addWidget(LblPreencha);

    GridParcelas = Nomeado(new ds::DbGrid(pagina), "GridParcelas");
    GridParcelas->setDataSource(&dsParcelas);
    GridParcelas->setMinimumHeight(160);
    // A ticked row holds the letter a in MARCADO, as BtnMarcarTodasClick() writes it and
    // BtnGerarBoletosClick() tests it.
    if (receber())
        GridParcelas->setMarkField(QStringLiteral("MARCADO"));
    layout->addWidget(GridParcelas, 1);
    if (receber()) {
        BtnMarcarTodas = botao("BtnMarcarTodas", QStringLiteral("Marcar Todas as Parcelas"));
        connect(BtnMarcarTodas, &QPushButton::clicked, this, &TFrm_Cad_Contas::BtnMarcarTodasClick);
        LblNota = Nomeado(new QLabel(QStringLiteral("Os boletos serão gerados apenas das parcelas que não foram quitadas ou interrompidas..."),
                                     pagina),
                          "LblNota");
        auto *rodape = new QHBoxLayout;
        rodape->addWidget(BtnMarcarTodas);
        rodape->addWidget(LblNota, 1);
        layout->addLayout(rodape);
    }
}

void TFrm_Cad_Contas::FormCreate()
{
    TFrm_Cad_Pai::FormCreate();
    aplicarDireitos();
    QStringList colunas;
    if (receber())
        colunas << QStringLiteral("CR_SITUACAO");
    for (const char *c : {"CONTA", receber() ? "CLIENTE" : "FORNECEDOR"})
        colunas << coluna(c);
    colunas << (receber() ? QStringLiteral("CL_NOME") : QStringLiteral("FO_NOME"));
    colunas << coluna("DATA") << coluna("DOCUMENTO") << QStringLiteral("FP_DESCRICAO") << coluna("VALORTOTAL") << coluna("ENTRADA");
    if (receber())
        colunas << QStringLiteral("CR_IMOVEL") << QStringLiteral("IM_ENDERECO");
    colunas << coluna("CENTROCUSTO") << coluna("OBSERVACOES");
    MostrarSoColunas(colunas);
    mostrarColunasParcelas();
    if (receber())
        DBGridLista->setFieldWidth(QStringLiteral("CR_SITUACAO"), 80);
    // A tag of 1 on the shared dataset is a one-time request to open the list. Setting it back to
    // 0 keeps the next window from opening the list on the strength of an old request.
    if (contas().tag() == 1) {
        if (!contas().isActive())
            contas().open();
        contas().setTag(0);
    }
    // The hook is shared, so a new receivables window starts by reporting that no difference is
    // pending.
    if (receber() && PendenciaAberta())
        PendenciaAberta()(false);
}

// The letter C for this side means looking without changing: the account is made read-only, the
// instalments are locked along with it and four record buttons disappear. The instalment buttons
// are not hidden here, so the handlers that write ask controle().podeAlterar() themselves.
void TFrm_Cad_Contas::aplicarDireitos()
{
    if (DireitosUsuario::Flag(m_lado.direito) != u"C")
        return;
    SomenteLeitura();
    controle().TravarTambem(parcelas());
    for (QPushButton *b : {BtnIncluir, BtnExcluir, BtnGravar, BtnCancelar})
        b->hide();
}

// Loads the instalments of the current account once and then leaves them alone: when m_carregada
// matches and the dataset is open, the call returns at once, which keeps marks and position. For a
// new, unsaved account it does nothing, and the callers that start one close the dataset
// themselves.
void TFrm_Cad_Contas::CarregarParcelas()
{
    const int conta = contaAtual();
    Cadeia &p = parcelas();
    if (conta == 0 || contas().state() == DataSetState::Insert)
        return;
    if (m_carregada == conta && p.isActive())
        return;
    p.close();
    // The prefix without its last character serves as the table alias. A prefix of CP_ gives the
    // alias CP, and so "select CP.* from … CP where CP_CONTA = :CONTA".
    p.setCommandText(QStringLiteral("select %1.* from %2 %1 where %3 = :CONTA")
                         .arg(m_lado.prefixoParcela.chopped(1), m_lado.tabelaParcelas, colunaParcela("CONTA")));
    p.setParam(QStringLiteral("CONTA"), conta);
    p.setIndexFieldNames(colunaParcela("PARCELA"));
    p.open();
    // Set after open() has succeeded. If opening throws, the new number is not recorded, and the
    // next call tries again instead of taking the rows as loaded.
    m_carregada = conta;
    mostrarColunasParcelas();
}

// The instalment grid's columns and captions, the same before the first
// instalments are read (a new account) as after.
void TFrm_Cad_Contas::mostrarColunasParcelas()
{
    Cadeia &p = parcelas();
    QStringList colunas;
    if (receber())
        colunas << QStringLiteral("MARCADO");
    // These are names without their prefix; colunaParcela() adds the one of the side, so a single
    // list serves both tables. The order given here is the order handed to the grid.
    for (const char *c : {"PARCELA", "VENCIMENTO", "VALOR", "DATAQUITACAO", "VALORQUITADO", "ACRESCIMO", "DESCONTO"})
        colunas << colunaParcela(c);
    if (receber())
        colunas << QStringLiteral("CP_CONTAINTERROMPIDA") << QStringLiteral("CP_BOLETOGERADO");
    colunas << colunaParcela("OBSERVACAO");
    ::MostrarSoColunas(*GridParcelas, colunas);
    const struct
    {
        const char *campo;
        const char *titulo;
    } titulos[] = {
        {"DATAQUITACAO", "Data Quitação"}, {"VALORQUITADO", "Valor Quitado"}, {"ACRESCIMO", "Acréscimo"}, {"DESCONTO", "Desconto"},
        {"OBSERVACAO", receber() ? "Observação" : "Observações"},
    };
    for (const auto &t : titulos)
        p.field(colunaParcela(t.campo)).setDisplayLabel(QString::fromUtf8(t.titulo));
    // Users cannot renumber instalments. BtnNovaParcelaClick() lifts this lock for the moment it
    // needs to write the next number.
    p.field(colunaParcela("PARCELA")).setReadOnly(true);
    if (receber()) {
        p.field(QStringLiteral("MARCADO")).setDisplayLabel(QStringLiteral("a"));
        p.field(QStringLiteral("CP_CONTAINTERROMPIDA")).setDisplayLabel(QStringLiteral("Interrompida"));
        p.field(QStringLiteral("CP_BOLETOGERADO")).setDisplayLabel(QStringLiteral("Boleto Gerado"));
        GridParcelas->setFieldWidth(QStringLiteral("MARCADO"), 30);
    }
}

// Forgetting the loaded account is what forces a new read; with the number still in place,
// CarregarParcelas() would take the old rows as current and return.
void TFrm_Cad_Contas::recarregarParcelas()
{
    m_carregada.reset();
    CarregarParcelas();
}

// Undoes what mostrarDiferenca() did to the controls. The hook is told before m_diferenca is
// cleared, and just when a difference was flagged, so repeated calls do not send further false
// reports.
void TFrm_Cad_Contas::esconderDiferenca()
{
    pnDiferenca->hide();
    LblPreencha->hide();
    BtnIncluir->parentWidget()->show();
    TSConsulta->setEnabled(true);
    if (m_diferenca && PendenciaAberta())
        PendenciaAberta()(false);
    m_diferenca = false;
}

// Closes the ways past an account whose instalments do not add up: the panel holding the record
// buttons is hidden, and the flag set here makes closeEvent() refuse. On the receivable side the
// two generate buttons are turned on, which overrides what AtualizarBotoesSituacao() set just
// before.
void TFrm_Cad_Contas::mostrarDiferenca(const QString &texto, bool falta)
{
    pnDiferenca->setText(texto);
    pnDiferenca->setStyleSheet(falta ? QStringLiteral("color: red;") : QStringLiteral("color: blue;"));
    pnDiferenca->show();
    LblPreencha->show();
    BtnIncluir->parentWidget()->hide();
    m_diferenca = true;
    if (PendenciaAberta())
        PendenciaAberta()(true);
    if (receber()) {
        BtnGerarParcelas->setEnabled(true);
        BtnGerarBoletos->setEnabled(true);
    } else {
        // The list stays out of reach until the instalments are right.
        TSConsulta->setEnabled(false);
    }
}

// Hands the total, the down payment and the sum of the instalments to CompararSaldoParcelas() and
// shows any result other than Certo, in red when something is missing and in blue otherwise. The
// sum is queried through the connection and not added up from the grid, so an instalment counts
// once it has been stored.
void TFrm_Cad_Contas::VerificarSaldo()
{
    Cadeia &c = contas();
    // An account being inserted is not compared, nor is a receivable being edited. A payable in
    // edit goes through, and the total used is then the one in the record buffer, with whatever
    // has been typed so far.
    if (!c.isActive() || c.state() == DataSetState::Insert || (receber() && c.state() == DataSetState::Edit))
        return;
    const int conta = contaAtual();
    if (conta == 0)
        return;
    std::optional<Currency> soma;
    try {
        soma = SomaParcelas(m_dm.SQLConnect(), m_lado, conta);
    } catch (...) {
        TratarErro(std::current_exception());
        return;
    }
    // Without a sum there is nothing to compare, and the display stays as it was; the same happens
    // when the query fails.
    if (!soma)
        return;
    // Starting from the hidden state makes a difference that has been put right disappear. One
    // that persists is shown again below, so the hook can receive false and then true within a
    // single check.
    esconderDiferenca();
    const SaldoParcelas saldo =
        CompararSaldoParcelas(c.field(coluna("VALORTOTAL")).asCurrency(), c.field(coluna("ENTRADA")).asCurrency(), *soma);
    if (saldo.estado != SaldoParcelas::Certo)
        mostrarDiferenca(saldo.texto(), saldo.estado == SaldoParcelas::Falta);
}

void TFrm_Cad_Contas::AtualizarBotoesSituacao()
{
    if (!receber())
        return;
    // Puts the mark toggle back to its first position, since the caption is the place where
    // BtnMarcarTodasClick() keeps its state.
    BtnMarcarTodas->setText(QStringLiteral("Marcar Todas as Parcelas"));
    const QString situacao = contas().isActive() ? contas().field(QStringLiteral("CR_SITUACAO")).asString() : QString();
    // Open is defined by exclusion, so an account with an empty state, or one not loaded yet,
    // keeps its buttons; just the two named states turn them off.
    const bool aberta = situacao != u"INTERROMPIDA" && situacao != u"FINALIZADA";
    for (QWidget *w : std::initializer_list<QWidget *>{BtnGerarParcelas, BtnGerarBoletos, BtnNovaParcela, BtnExcluiParcela, BtnEditaParcela,
                                                      BtnGravaParcela, BtnCancelaParcela, BtnMarcarTodas})
        w->setEnabled(aberta);
    pnMotivo->setVisible(situacao == u"INTERROMPIDA");
    // An open account with no difference pending also needs at least one loaded instalment before
    // slips can be generated. This is why the instalments have to be loaded before this method
    // runs.
    const bool temParcelas = parcelas().isActive() && !parcelas().isEmpty();
    if (aberta && !m_diferenca)
        BtnGerarBoletos->setEnabled(temParcelas);
}

// Called on scrolling, on changes of state and on whole-record changes, so it runs often. Walking
// through the list does not read instalments: that waits until the record page is showing, the
// record is at rest and its number differs from m_carregada. The buttons are set after the load
// and the sums checked last, because the check may change buttons again.
void TFrm_Cad_Contas::DtSrcDataChange()
{
    Cadeia &c = contas();
    const bool navegando = c.isActive() && c.state() == DataSetState::Browse && !c.isEmpty();
    // The button is created for receivables alone, so the pointer doubles as a test of the side. A
    // finalised account leaves it disabled.
    if (BtnAtualizarSituacao) {
        const QString situacao = c.isActive() ? c.field(QStringLiteral("CR_SITUACAO")).asString() : QString();
        BtnAtualizarSituacao->setEnabled(navegando && (situacao == u"ABERTA" || situacao == u"INTERROMPIDA"));
    }
    if (PageControl1->currentWidget() == TSCadastro && navegando && m_carregada != contaAtual()) {
        CarregarParcelas();
        AtualizarBotoesSituacao();
        VerificarSaldo();
    }
    BtnConsultaQuitacao->setEnabled(navegando);
    BtnReciboParcela->setEnabled(navegando);
    const bool editando = c.isActive() && EmEdicao(c);
    // Follows the stored letter and not the radio buttons, so the controls are right after moving
    // to another record. RGPrevistoClick() handles the click itself.
    for (QWidget *w : {static_cast<QWidget *>(EdtCobranca), static_cast<QWidget *>(BtnCobranca)})
        w->setEnabled(c.isActive() && c.field(coluna("CAIXACONTABANCARIA")).asString() == u"B");
    // During an edit the label is left alone, which keeps the text that EdtCobrancaExit() or the
    // lookup has put there for the new code.
    if (!editando)
        mostrarCobranca();
}

void TFrm_Cad_Contas::mostrarCadastroContas()
{
    Cadeia &c = contas();
    if (!c.isActive())
        return;
    // Item 0, or no item at all, counts as every branch. The branch edits are locked in one case:
    // a particular branch selected in a combo that is itself disabled. Item 3 in a disabled combo
    // locks them, while item 3 in an enabled one does not.
    const bool todas = cbAgenciaNome->currentIndex() <= 0;
    for (QWidget *w : {static_cast<QWidget *>(EdtAgencia), static_cast<QWidget *>(EdtAgenciaNome), static_cast<QWidget *>(BtnAgencia)})
        w->setEnabled(todas || cbAgenciaNome->isEnabled());
    QString agencia;
    // The name edit is not bound to a field, so the name is read by code. A null branch skips the
    // query, and a code with no row in AGENCIA leaves the name empty instead of showing the
    // previous record's.
    if (!c.field(coluna("AGENCIA")).isNull()) {
        SqlQuery q(m_dm.SQLConnect());
        q.setSql(QStringLiteral("select AC_NOME from AGENCIA where AC_CODIGO = :A"));
        q.setParam(QStringLiteral("A"), c.field(coluna("AGENCIA")).asInteger());
        q.open();
        agencia = q.eof() ? QString() : q.asString(QStringLiteral("AC_NOME"));
    }
    EdtAgenciaNome->setText(agencia);
    CarregarParcelas();
    AtualizarBotoesSituacao();
    VerificarSaldo();
    // Called by hand because checking a radio button from code does not emit idClicked; without
    // this the bank controls could still follow the previous record.
    RGPrevistoClick();
}

// Clears the label before anything else, so a closed dataset, a null code and a code without an
// account all end with an empty label and not with that of the last record.
void TFrm_Cad_Contas::mostrarCobranca()
{
    EdtCobrancaRotulo->clear();
    const Cadeia &c = contas();
    if (!c.isActive() || c.isEmpty() || c.field(coluna("COBRANCA")).isNull())
        return;
    if (const auto conta = Razao::ContaDoCodigo(m_dm.SQLConnect(), c.field(coluna("COBRANCA")).asInteger()))
        EdtCobrancaRotulo->setText(conta->rotulo);
}

// Id 1 is the bank option. With no option checked the id is -1, which disables the three controls
// just as Caixa does.
void TFrm_Cad_Contas::RGPrevistoClick()
{
    const bool banco = GrupoPrevisto->checkedId() == 1;
    for (QWidget *w : {static_cast<QWidget *>(EdtCobranca), static_cast<QWidget *>(EdtCobrancaRotulo), static_cast<QWidget *>(BtnCobranca)})
        w->setEnabled(banco);
}

// Checks the code when the user leaves the edit. An empty edit passes without a message, and so
// does any text while the record is not being edited; a code that finds no bank account is wiped
// instead of kept.
void TFrm_Cad_Contas::EdtCobrancaExit()
{
    Cadeia &c = contas();
    const QString codigo = EdtCobranca->text().trimmed();
    if (!c.isActive() || !EmEdicao(c) || codigo.isEmpty())
        return;
    bool numero = false;
    // toInt() returns 0 for text such as "12a" as well as for "0". The flag tells them apart, so
    // text that is not a number is rejected without a lookup.
    const int n = codigo.toInt(&numero);
    const auto conta = numero ? Razao::ContaBancariaDe(m_dm.SQLConnect(), n) : std::nullopt;
    if (!conta) {
        // All three are emptied before the message is shown. The dialog takes the focus, which can
        // emit editingFinished again, and that second call then finds an empty edit and returns
        // without repeating the message.
        c.field(coluna("COBRANCA")).clear();
        EdtCobranca->clear();
        EdtCobrancaRotulo->clear();
        Dialogos::MessageDlg(QStringLiteral("Desculpe, não existe nenhuma conta bancária informada com este código!"), Dialogos::Tipo::Informacao,
                             Dialogos::BotaoOk);
        return;
    }
    c.field(coluna("COBRANCA")).setValue(conta->codigo);
    EdtCobrancaRotulo->setText(conta->rotulo);
}

void TFrm_Cad_Contas::BtnCobrancaClick()
{
    if (!DMSearch)
        return;
    AbrirConsultaCodigo(*this, *DtSrc,
                        {QStringLiteral("Conta Bancária - Consulta"), DMSearch->cds_ContaBancaria, nullptr,
                         [this](const ds::DataSet &escolhida, ds::DataSet &r) {
                             // The chosen row goes through the same lookup as a typed code, so a
                             // row that ContaBancariaDe() does not accept leaves the record as it
                             // was. The dialog gets no description edit because the label is set
                             // right here.
                             const auto conta = Razao::ContaBancariaDe(m_dm.SQLConnect(), escolhida.field(QStringLiteral("CC_CODIGO")).asInteger());
                             if (!conta)
                                 return;
                             r.field(coluna("COBRANCA")).setValue(conta->codigo);
                             EdtCobrancaRotulo->setText(conta->rotulo);
                         }});
}

// Opens a lookup and, once a row is chosen, writes the code into campo and the name into the
// visible edit. The lambda keeps codigo and nome as bare pointers, so they must outlive it; the
// callers pass string literals, which do.
void TFrm_Cad_Contas::consultar(const QString &titulo, Cadeia *lista, QLineEdit *descricao, const QString &campo, const char *codigo,
                                const char *nome)
{
    if (!lista)
        return;
    AbrirConsultaCodigo(*this, *DtSrc,
                        {titulo, lista, descricao, [campo, codigo, nome, descricao](const ds::DataSet &e, ds::DataSet &r) {
                             r.field(campo).setValue(e.field(QString::fromLatin1(codigo)).value());
                             // The name also goes into the joined column of the account when the
                             // dataset has one, so controls that show that column agree with the
                             // new code before the record is read again. A missing column is
                             // skipped.
                             if (ds::Field *joined = r.findField(QString::fromLatin1(nome)))
                                 joined->setValue(TextoDoCampo(e, nome));
                             descricao->setText(TextoDoCampo(e, nome));
                         }});
}

// Serves the button and the lookup keys wired in montarCadastro(). With no search module there is
// no list to offer, so the call does nothing, as in the other lookup handlers.
void TFrm_Cad_Contas::BtnPessoaClick()
{
    if (!DMSearch)
        return;
    if (receber())
        consultar(QStringLiteral("CLIENTES - Consulta"), DMSearch->cds_clientes, EdtPessoaNome, m_lado.colunaPessoa, "CL_CODIGO", "CL_NOME");
    else
        consultar(QStringLiteral("FORNECEDORES - Consulta"), DMSearch->cds_fornecedores, EdtPessoaNome, m_lado.colunaPessoa, "FO_CODIGO",
                  "FO_NOME");
}

void TFrm_Cad_Contas::BtnAgenciaClick()
{
    if (DMSearch)
        consultar(QStringLiteral("AGÊNCIAS - Consulta"), DMSearch->cds_procura_agencias, EdtAgenciaNome, coluna("AGENCIA"), "AC_CODIGO", "AC_NOME");
}

void TFrm_Cad_Contas::BtnFormaClick()
{
    if (DMSearch)
        consultar(QStringLiteral("FORMA PAGAMENTO - Consulta"), DMSearch->cds_formapagamento, EdtFormaDescricao, coluna("FORMAPGTO"),
                  "FP_CODIGO", "FP_DESCRICAO");
}

void TFrm_Cad_Contas::BtnImovelClick()
{
    if (DMSearch)
        consultar(QStringLiteral("IMOVEIS - Consulta"), DMSearch->cds_imoveis, EdtImovelEndereco, QStringLiteral("CR_IMOVEL"), "IM_CODIGO",
                  "IM_ENDERECO");
}

void TFrm_Cad_Contas::BtnCentroClick()
{
    if (DMSearch)
        consultar(QStringLiteral("CENTRO DE CUSTO - Consulta"), DMSearch->cds_centrocusto, EdtCentroDescricao, coluna("CENTROCUSTO"),
                  "CC_CODIGO", "CC_DESCRICAO");
}

// Brings the window into line after something else has written to the database. The account row is
// read again just when it is still the current one and at rest, so an edit in progress is not
// disturbed. The order of the rest matters: the buttons depend on the loaded instalments, and the
// check of the sums may override the buttons.
void TFrm_Cad_Contas::atualizarConta(int conta)
{
    Cadeia &c = contas();
    if (c.isActive() && contaAtual() == conta && c.state() == DataSetState::Browse)
        c.refreshRecord();
    recarregarParcelas();
    AtualizarBotoesSituacao();
    VerificarSaldo();
}

void TFrm_Cad_Contas::BtnGerarParcelasClick()
{
    if (!controle().podeAlterar())
        return;
    Cadeia &c = contas();
    if (!c.isActive())
        return;
    // GerarParcelas() receives just the account number, so what is on the screen has to be saved
    // first. Still being in edit after the save means it did not go through, and generating would
    // work from old values.
    if (EmEdicao(c)) {
        btnGravarClick();
        if (EmEdicao(c))
            return;
    }
    const int conta = contaAtual();
    if (conta == 0)
        return;
    // The panel's text is borrowed as a progress notice, and the earlier text is put back both on
    // failure and on success.
    const QString antes = pnBuscandoRegistrosInterior->text();
    pnBuscandoRegistrosInterior->setText(QStringLiteral("GERANDO PARCELAS..."));
    bool gerou = false;
    try {
        // The question to the user is passed in as a callback, so GerarParcelas() decides when to
        // ask and which base date to offer. A false result leaves the window as it is.
        gerou = GerarParcelas(m_dm.SQLConnect(), m_lado, conta, [this](const QDate &base) { return TFrm_Cad_Contas_Data::Perguntar(this, base); });
    } catch (...) {
        pnBuscandoRegistrosInterior->setText(antes);
        TratarErro(std::current_exception());
        return;
    }
    pnBuscandoRegistrosInterior->setText(antes);
    if (gerou)
        atualizarConta(conta);
}

// Works in two steps: a pass over the rows drops marks that cannot lead to a slip, then the hook
// receives the dataset with the marks that are left. With four rows marked and one of them
// settled, that mark is cleared and three go on.
void TFrm_Cad_Contas::BtnGerarBoletosClick()
{
    if (!controle().podeAlterar())
        return;
    Cadeia &p = parcelas();
    if (!p.isActive())
        return;
    int marcadas = 0;
    // Keeps the grid from following each step of the loop; the controls come back on once the
    // position is at the first row again.
    p.disableControls();
    for (p.first(); !p.eof(); p.next()) {
        if (p.field(QStringLiteral("MARCADO")).asString() != u"a")
            continue;
        // A settled instalment, one that already has a slip and an interrupted one are each ruled
        // out, which matches the note shown under the grid.
        const bool fora = !p.field(QStringLiteral("CP_DATAQUITACAO")).isNull() || p.field(QStringLiteral("CP_BOLETOGERADO")).asString() == u"S"
                          || p.field(QStringLiteral("CP_CONTAINTERROMPIDA")).asString() == u"S";
        if (fora) {
            p.edit();
            p.field(QStringLiteral("MARCADO")).clear();
            p.post();
        } else {
            ++marcadas;
        }
    }
    p.first();
    p.enableControls();
    if (marcadas == 0) {
        // The note is red just while the message is open: MessageDlg() blocks, and the line after
        // it restores the normal style.
        LblNota->setStyleSheet(QStringLiteral("color: red;"));
        Dialogos::MessageDlg(QStringLiteral("Não será possível gerar os boletos, nenhuma parcela foi selecionada."), Dialogos::Tipo::Aviso,
                             Dialogos::BotaoOk);
        LblNota->setStyleSheet(QString());
        return;
    }
    if (!SelecionarContaBancaria())
        return;
    // Sorting by mark first puts the marked rows side by side for the hook, still in instalment
    // order among themselves. The usual order comes back right after.
    p.setIndexFieldNames(QStringLiteral("MARCADO;CP_PARCELA"));
    SelecionarContaBancaria()(this, p);
    p.setIndexFieldNames(QStringLiteral("CP_PARCELA"));
    recarregarParcelas();
    AtualizarBotoesSituacao();
}

void TFrm_Cad_Contas::BtnMarcarTodasClick()
{
    if (!controle().podeAlterar())
        return;
    Cadeia &p = parcelas();
    // The caption holds the toggle's state, so this text has to match the one set in
    // AtualizarBotoesSituacao() letter for letter. The first click marks every row and turns the
    // caption round; the second writes an empty string to every row.
    const bool marcar = BtnMarcarTodas->text() == u"Marcar Todas as Parcelas";
    BtnMarcarTodas->setText(marcar ? QStringLiteral("Desmarcar Todas as Parcelas") : QStringLiteral("Marcar Todas as Parcelas"));
    if (!p.isActive())
        return;
    p.disableControls();
    for (p.first(); !p.eof(); p.next()) {
        p.edit();
        p.field(QStringLiteral("MARCADO")).setValue(marcar ? QStringLiteral("a") : QString());
        p.post();
    }
    p.first();
    p.enableControls();
}

void TFrm_Cad_Contas::BtnNovaParcelaClick()
{
    if (!controle().podeAlterar())
        return;
    const int conta = contaAtual();
    Cadeia &p = parcelas();
    // A new account has its instalment dataset closed until it is saved, so the button has no
    // effect before then.
    if (conta == 0 || !p.isActive())
        return;
    // The number comes from the highest one stored for the account, not from a count of rows, so
    // gaps are not filled: with 1, 2 and 5 stored, the new instalment is number 6.
    const int ultima = ContarDaConta(m_dm.SQLConnect(),
                              QStringLiteral("select max(%1) from %2 where %3 = :CONTA")
                                  .arg(colunaParcela("PARCELA"), m_lado.tabelaParcelas, colunaParcela("CONTA")),
                              conta);
    p.append();
    ds::Field &numero = p.field(colunaParcela("PARCELA"));
    // The column was made read-only in mostrarColunasParcelas(). The lock is lifted for this one
    // assignment and put back before the user gets to the row.
    numero.setReadOnly(false);
    p.field(colunaParcela("CONTA")).setValue(conta);
    numero.setValue(ultima + 1);
    numero.setReadOnly(true);
    GridParcelas->setFocus();
}

void TFrm_Cad_Contas::BtnExcluiParcelaClick()
{
    if (!controle().podeAlterar())
        return;
    Cadeia &p = parcelas();
    if (!p.isActive() || p.isEmpty())
        return;
    if (Dialogos::MessageDlg(QStringLiteral("Confirma a exclusão da parcela atual?"), Dialogos::Tipo::Aviso, Dialogos::BotaoSim | Dialogos::BotaoNao)
        != Dialogos::Sim)
        return;
    // An account keeps at least one instalment, so the last one is refused even after the user has
    // confirmed.
    if (p.recordCount() <= 1) {
        Dialogos::MessageDlg(QStringLiteral("Esta parcela não pode ser excluída por ser a única parcela da conta!"), Dialogos::Tipo::Aviso,
                             Dialogos::BotaoOk);
        return;
    }
    if (receber()) {
        // The slip is tested first, so an instalment with both a slip and a settled value is
        // reported as having a slip. An empty reason means the deletion may go ahead.
        const QString motivo = p.field(QStringLiteral("CP_BOLETOGERADO")).asString() == u"S"
                                   ? QStringLiteral("Existe um boleto gerado para a parcela selecionada.")
                               : !p.field(QStringLiteral("CP_VALORQUITADO")).isNull() ? QStringLiteral("Parcela Selecionada já foi quitada.")
                                                                                      : QString();
        if (!motivo.isEmpty()) {
            Dialogos::MessageDlg(QStringLiteral("Desculpe, a parcela selecionada não pode ser excluída.\r\r") + motivo, Dialogos::Tipo::Aviso,
                                 Dialogos::BotaoOk);
            return;
        }
    }
    p.deleteRecord();
    // The sum has changed with the row gone, so the difference shows at once and prompts the user
    // to adjust the other instalments.
    VerificarSaldo();
}

void TFrm_Cad_Contas::BtnEditaParcelaClick()
{
    if (!controle().podeAlterar())
        return;
    Cadeia &p = parcelas();
    // A row that is already being edited or inserted is left alone.
    if (p.isActive() && !p.isEmpty() && p.state() == DataSetState::Browse)
        p.edit();
}

void TFrm_Cad_Contas::BtnGravaParcelaClick()
{
    if (!controle().podeAlterar())
        return;
    Cadeia &p = parcelas();
    if (!p.isActive() || !EmEdicao(p))
        return;
    // The bank charges what the slip says: a titled instalment keeps its value and due date.
    if (receber() && p.state() == DataSetState::Edit && p.field(QStringLiteral("CP_BOLETOGERADO")).asString() == u"S") {
        // The stored row is read because the grid row already holds the typed values. A stored
        // value of 500,00 typed over with 480,00 is refused and the row stays in edit, while a
        // change to the remarks alone passes.
        SqlQuery gravada(m_dm.SQLConnect());
        gravada.setSql(QStringLiteral("select CP_VALOR, CP_VENCIMENTO from CONTASRECEBERPARC where CP_CONTA = :CONTA and CP_PARCELA = :PARCELA"));
        gravada.setParam(QStringLiteral("CONTA"), p.field(QStringLiteral("CP_CONTA")).value());
        gravada.setParam(QStringLiteral("PARCELA"), p.field(QStringLiteral("CP_PARCELA")).value());
        gravada.open();
        // If no stored row matches, there is nothing to compare with and the post goes ahead.
        if (!gravada.eof()
            && (gravada.asCurrency(QStringLiteral("CP_VALOR")) != p.field(QStringLiteral("CP_VALOR")).asCurrency()
                || gravada.asDate(QStringLiteral("CP_VENCIMENTO")) != p.field(QStringLiteral("CP_VENCIMENTO")).asDate())) {
            Dialogos::MessageDlg(QStringLiteral("Desculpe, existe um boleto gerado para a parcela selecionada.\r\r"
                                                "Para alterar o valor ou o vencimento, exclua o boleto e tente novamente!"),
                                 Dialogos::Tipo::Aviso, Dialogos::BotaoOk);
            return;
        }
    }
    try {
        // The sums are checked after a successful post; a failed one shows the error and leaves
        // the earlier result on the screen.
        p.post();
    } catch (...) {
        TratarErro(std::current_exception());
        return;
    }
    VerificarSaldo();
}

// Asks for no right to change, since all it does is throw away what was typed.
void TFrm_Cad_Contas::BtnCancelaParcelaClick()
{
    Cadeia &p = parcelas();
    if (p.isActive() && EmEdicao(p))
        p.cancel();
}

void TFrm_Cad_Contas::BtnAtualizarSituacaoClick()
{
    if (!controle().podeAlterar())
        return;
    Cadeia &c = contas();
    if (!c.isActive() || c.isEmpty())
        return;
    const QString situacao = c.field(QStringLiteral("CR_SITUACAO")).asString();
    // Finalising is final as far as this window goes. DtSrcDataChange() disables the button for
    // this state as well, and this test gives the user the reason if the handler is still reached.
    if (situacao == u"FINALIZADA") {
        Aviso(QStringLiteral("Desculpe, esta conta já foi finalizada, não será possível alterar sua situação."), QStringLiteral("[INFORMATIVO]"),
               Dialogos::MB_ICONINFORMATION);
        return;
    }
    const int conta = contaAtual();
    // The dialog writes to the database by itself and leaves this window's datasets untouched,
    // which is why acceptance leads to a reload.
    TFrm_AtualizaSituacao dialogo(this, m_dm.SQLConnect(), conta, situacao);
    if (dialogo.exec() == QDialog::Accepted)
        atualizarConta(conta);
    // Runs after a cancel too, so the button for the state reflects the record either way.
    DtSrcDataChange();
}

void TFrm_Cad_Contas::btnIncluirClick()
{
    if (!controle().podeAlterar())
        return;
    if (controle().emBranco())
        IncluirComChaveNova(*this, contas(), coluna("CONTA"));
    else
        TFrm_Cad_Pai::btnIncluirClick();
    Cadeia &c = contas();
    // Neither way of starting the record is bound to succeed; the dataset's state tells whether
    // there is a new record to fill in.
    if (c.state() != DataSetState::Insert)
        return;
    // Items 0 and 1 are not taken as a branch. From item 2 on, the item's data is the code and its
    // name starts after seven characters: a text laid out as "0012 - Centro" gives "Centro".
    const int i = cbAgenciaNome->currentIndex();
    if (i >= 2) {
        c.field(coluna("AGENCIA")).setValue(cbAgenciaNome->currentData());
        EdtAgenciaNome->setText(cbAgenciaNome->currentText().mid(7).trimmed());
    } else {
        EdtAgenciaNome->clear();
    }
    if (pnMotivo)
        pnMotivo->hide();
    // The rows still loaded belong to the account shown before. Closing them empties the grid, and
    // forgetting the number makes the first load after saving a real one.
    m_carregada.reset();
    parcelas().close();
    PageControl1->setCurrentWidget(TSCadastro);
    EdtPessoa->setFocus();
}

// Starts an ordinary insert and then lays the given values over it, with field names as keys; a
// branch in valores thus replaces the one taken from the combo. The record stays in edit for the
// user to complete and save. If the insert does not start, the values are dropped.
void TFrm_Cad_Contas::IncluirPreenchida(const QVariantMap &valores)
{
    btnIncluirClick();
    Cadeia &c = contas();
    if (c.state() != DataSetState::Insert)
        return;
    for (auto i = valores.cbegin(); i != valores.cend(); ++i)
        c.field(i.key()).setValue(i.value());
}

void TFrm_Cad_Contas::btnGravarClick()
{
    Cadeia &c = contas();
    // A movement planned through Caixa must not carry a bank account, so a code left from an
    // earlier choice is removed before the save.
    if (c.isActive() && EmEdicao(c) && GrupoPrevisto->checkedId() == 0) {
        c.field(coluna("COBRANCA")).clear();
        EdtCobrancaRotulo->clear();
    }
    // Noted before the base class saves, because afterwards the state no longer tells a new
    // account from a changed one.
    const bool novo = c.state() == DataSetState::Insert;
    TFrm_Cad_Pai::btnGravarClick();
    // Still in edit means the save was turned down. Returning here keeps the typed record and the
    // instalments as they are.
    if (EmEdicao(c))
        return;
    if (c.changeCount() > 0)
        m_dm.AplicarAlteracoes(c);
    // The number of a new account is recorded once no change is left waiting in the dataset, so a
    // record that has not been sent on is not taken as stored.
    if (novo && c.changeCount() == 0 && contaAtual() > 0)
        m_contaGravada = contaAtual();
    recarregarParcelas();
    if (controle().emBranco() && novo)
        MostrarSoGravado(*this, c, coluna("CONTA"));
    AtualizarBotoesSituacao();
}

// Refuses or confirms first, then deletes within a transaction. A receivable is turned down for
// settled instalments or slips, while a payable goes through ConfirmarPerdaDados(), which can stop
// the deletion. The control's own confirmation follows for both sides, so no row is touched before
// the questions are over.
void TFrm_Cad_Contas::btnExcluirClick()
{
    if (!controle().podeAlterar())
        return;
    Cadeia &c = contas();
    const int conta = contaAtual();
    if (conta == 0 || c.state() != DataSetState::Browse)
        return;
    const QSqlDatabase db = m_dm.SQLConnect();
    try {
        if (receber()) {
            if (ContarDaConta(db, QStringLiteral("select count(*) from CONTASRECEBERPARC where CP_CONTA = :CONTA and CP_DATAQUITACAO is not null"), conta)
                > 0) {
                Aviso(QStringLiteral("Não será possível excluir esta conta a receber.\rAo menos uma das parcelas já foi quitada!"),
                       QStringLiteral("Atenção (Exclusão Rejeitada!)"));
                return;
            }
            // Titles left without their instalments would still be charged by the bank.
            if (ContarDaConta(db,
                       QStringLiteral("select count(*) from CONTASRECEBERPARC where CP_CONTA = :CONTA and CP_BOLETOGERADO = 'S'"), conta)
                    + ContarDaConta(db, QStringLiteral("select count(*) from REMESSA where RM_CONTARECEBER = :CONTA"), conta)
                > 0) {
                Aviso(QStringLiteral("Não será possível excluir esta conta a receber.\rExistem boletos gerados para as parcelas desta conta!"),
                       QStringLiteral("Atenção (Exclusão Rejeitada!)"));
                return;
            }
        } else if (!ConfirmarPerdaDados(db, m_lado, conta)) {
            return;
        }
        if (!controle().confirmarExclusao())
            return;
        // The deletion and the removal of links to the account belong together: commit() is
        // reached just when both have gone through, and an exception or the early return below
        // skips it.
        Transacao t(db);
        controle().excluirConfirmado();
        focarSegundoCampo();
        // Asks the database whether the account is really gone. While its row is still there, the
        // return leaves the links of sales or entries pointing to it.
        if (ContarDaConta(db, QStringLiteral("select count(*) from %1 where %2 = :CONTA").arg(m_lado.tabela, coluna("CONTA")), conta) > 0)
            return;
        if (receber()) {
            SqlQuery venda(db);
            venda.setSql(QStringLiteral("update VENDAS set VE_CODCONTARECEBER = null where VE_CODCONTARECEBER = :CONTA"));
            venda.setParam(QStringLiteral("CONTA"), conta);
            venda.execSql();
        } else {
            DesvincularLancamentos(db, conta);
        }
        t.commit();
    } catch (...) {
        TratarErro(std::current_exception());
    }
    // Reached after a deletion and after a caught error alike. Clearing the difference matters
    // once the account is gone: its sums can no longer be put right, and closeEvent() would go on
    // refusing to close.
    recarregarParcelas();
    esconderDiferenca();
}

void TFrm_Cad_Contas::BtnClonarClick()
{
    if (!controle().podeAlterar())
        return;
    TFrm_Cad_Pai::BtnClonarClick();
    Cadeia &c = contas();
    if (c.state() != DataSetState::Insert)
        return;
    // The copy must not inherit an interruption, so a cloned receivable starts as ABERTA with no
    // reason, whatever the source was.
    if (receber()) {
        c.field(QStringLiteral("CR_SITUACAO")).setValue(QStringLiteral("ABERTA"));
        c.field(QStringLiteral("CR_MOTIVOINTERRUPCAO")).clear();
        Aviso(QStringLiteral("Conta clonada com sucesso!\r\n\r\nGrave o cadastro e após gere as parcelas da conta!"), QStringLiteral("[ATENÇÃO]"),
               Dialogos::MB_ICONINFORMATION);
    }
    // The rows loaded belong to the source account. With the dataset closed they do not appear
    // under the clone, which gets instalments of its own after it is saved.
    m_carregada.reset();
    parcelas().close();
}

void TFrm_Cad_Contas::BtnExecutaPesquisaClick()
{
    TFrm_Cad_Pai::BtnExecutaPesquisaClick();
    PedidoPesquisaContas pedido;
    pedido.texto = EdtPesquisa->text();
    pedido.itemAgencia = cbAgenciaNome->currentIndex();
    pedido.codigoAgencia = cbAgenciaNome->currentData();
    pedido.rotuloAgencia = cbAgenciaNome->currentText();
    // With neither text nor a particular branch there is no condition to build: the list is opened
    // if it was closed, and the record count is refreshed.
    if (pedido.texto.trimmed().isEmpty() && pedido.itemAgencia <= 0) {
        if (!contas().isActive())
            contas().open();
        StsBr1->setText(controle().TotalRegistros());
        return;
    }
    AplicarPesquisaRapida(*this, contas(), controle().SQLOriginal, MontarPesquisaContas(m_lado, pedido));
}

void TFrm_Cad_Contas::closeEvent(QCloseEvent *evento)
{
    // The flag goes down when a later check finds that the sums agree, or when the account is
    // deleted; until then the window stays open.
    if (m_diferenca) {
        Aviso(QStringLiteral("Existe uma diferença entre o total da conta e a soma das parcelas.\rPor favor, verifique antes de fechar este "
                              "cadastro."),
               QStringLiteral("Atenção (Parcelas)"));
        evento->ignore();
        return;
    }
    TFrm_Cad_Pai::closeEvent(evento);
}

void TFrm_Cad_Contas::MostrarConta(int conta)
{
    if (!isVisible()) {
        // The search runs when the window first shows.
        PesquisarAoMostrar(QString::number(conta));
        // A hidden window can just take note of the request. showEvent() reads this flag after the
        // base class has done its part and then turns to the record page.
        m_mostrarCadastro = true;
        return;
    }
    EdtPesquisa->setText(QString::number(conta));
    // Goes through the button so that the search runs just as it does for the user, with the
    // account number as the text.
    BtnExecutaPesquisa->click();
    PageControl1->setCurrentWidget(TSCadastro);
}

void TFrm_Cad_Contas::showEvent(QShowEvent *evento)
{
    TFrm_Cad_Pai::showEvent(evento);
    if (m_mostrarCadastro) {
        // Cleared before the page is changed, so later shows of the same window leave the user on
        // the page they were on.
        m_mostrarCadastro = false;
        PageControl1->setCurrentWidget(TSCadastro);
    }
}

// Back from another window (a settlement through "Consulta - Quitação"): the
// account and its instalments as stored now, on the same instalment; never
// while a record is being edited, which keeps what was typed.
void TFrm_Cad_Contas::FormActivate()
{
    TFrm_Cad_Pai::FormActivate();
    Cadeia &c = contas();
    Cadeia &p = parcelas();
    if (!c.isActive() || c.isEmpty() || c.state() != DataSetState::Browse || (p.isActive() && p.state() != DataSetState::Browse))
        return;
    // Taken before the reload, which closes the instalment dataset and loses the position. An
    // invalid value means there was no row to return to, and the search below is skipped.
    const QVariant parcela = p.isActive() && !p.isEmpty() ? p.field(colunaParcela("PARCELA")).value() : QVariant();
    atualizarConta(contaAtual());
    if (parcela.isValid() && p.isActive())
        p.locate(colunaParcela("PARCELA"), parcela);
}

void TFrm_Cad_Contas::BtnConsultaQuitacaoClick()
{
    Cadeia &c = contas();
    if (!c.isActive() || c.isEmpty() || c.state() != DataSetState::Browse)
        return;
    // The person's code is handed over, not the account number, so the other window opens for that
    // client or supplier.
    AbrirSituacaoConta(m_lado.tipo, c.field(m_lado.colunaPessoa).asString());
}

void TFrm_Cad_Contas::BtnReciboParcelaClick()
{
    Cadeia &c = contas();
    Cadeia &p = parcelas();
    if (!c.isActive() || c.isEmpty() || !p.isActive() || p.isEmpty())
        return;
    ReciboParcela r;
    // Looks a field up in the instalment first and then in the account, so the instalment wins if
    // both have the name; an unknown name gives an invalid QVariant. The captured references are
    // to datasets held by m_dm, and they are read at their current rows.
    r.campo = [&c, &p](const QString &campo) {
        const ds::Field *f = p.findField(campo);
        if (!f)
            f = c.findField(campo);
        return f ? f->value() : QVariant();
    };
    r.nomeMostrado = EdtPessoaNome->text();
    r.agencia = AgenciaDoRecibo(m_dm.cds_configuracoes);
    TFrm_PreencheDocumentos documentos(this);
    documentos.Preencher(PreencherReciboParcela(m_lado, OrigemRecibo::Registro, r));
    documentos.exec();
}

/*
 * Splits a client's payout among several accounts, in a modal dialog with two levels: the client's
 * payment programmes and, below them, the accounts that share the payout. Abrir is the way in: it
 * makes sure the client is stored, opens the programmes for the client's code and only then builds
 * and runs the dialog. The rows live in the data module's datasets, to which the widgets are
 * bound, and signals from the two data sources drive the refresh handlers. A programme refresh
 * opens the accounts and ends by running the account refresh, which redoes the total and the
 * buttons. Closing passes through a last check that can keep the dialog open.
 */
#include "clients/UCliFormaPag.h"

#include "clients/ControlesCliente.h"

#include "clients/ProgramacaoPagamento.h"
#include "clients/USimulacaoContas.h"
#include "common/data/UDM.h"
#include "common/data/UDMSearch.h"
#include "common/forms/ControlesFiltro.h"
#include "common/forms/UCon_Pai.h"
#include "common/library/FuncoesData.h"
#include "platform/core/Relogio.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/TratamentoErro.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <memory>

namespace {

// The line breaks are kept as CR LF; the constructor turns each pair into a single LF before
// giving the text to the label.
const QString Explicacao = QStringLiteral("A programação para rateio de pagamentos possibilita que em um \r\ndeterminado período ou de forma "
                                          "permanente seja feito \r\ndepósito dos valores dos aluguéis em várias contas\r\nrateando os "
                                          "valores entre elas.");

// Two or more radio buttons standing for the values of one field.
QButtonGroup *Grupo(QWidget *pai, QLayout *layout, std::initializer_list<QRadioButton *> botoes)
{
    auto *grupo = new QButtonGroup(pai);
    // Ids run from 0 in the order of the list, and the value lists given to FieldBinding are
    // written in that same order. Reordering the buttons of a group means reordering its values
    // too.
    int id = 0;
    for (QRadioButton *b : botoes) {
        grupo->addButton(b, id++);
        layout->addWidget(b);
    }
    return grupo;
}

// An inserted row not yet posted counts as editing; a browsing or closed dataset does not.
bool Editando(const ds::DataSet &d)
{
    return d.state() == ds::DataSetState::Edit || d.state() == ds::DataSetState::Insert;
}

// Does nothing outside an edit or insert, so a call with no pending changes never reaches post.
void Gravar(ds::DataSet &d)
{
    if (Editando(d))
        d.post();
}

// A row being inserted is dropped; a listed one deleted, without a question.
void Excluir(ds::DataSet &d)
{
    // The insert test comes first because a new row has nothing stored to delete. A stored row
    // under edit takes the second branch and is deleted, and a closed or empty dataset is left
    // alone.
    if (d.state() == ds::DataSetState::Insert)
        d.cancel();
    else if (d.isActive() && !d.isEmpty())
        d.deleteRecord();
}

} // namespace

TFrm_CliFormaPag::TFrm_CliFormaPag(QWidget *owner, TDM &dm)
    : QDialog(owner)
    , LblProprietario(new QLabel(this))
    , LblTotalTitulo(new QLabel(QStringLiteral("Percentual Total"), this))
    , LblTotal(new QLabel(this))
    , BtnSimular(Botao(this, QStringLiteral("&Simulação")))
    , BtnFechar(Botao(this, QStringLiteral("&Fechar")))
    , m_dm(dm)
    , ds_CliFormaPag(new ds::DataSource(&dm.cds_cliformapag, this))
    , ds_CliFormaPagConta(new ds::DataSource(&dm.cds_cliformapagconta, this))
{
    setObjectName(QStringLiteral("Frm_CliFormaPag"));
    setWindowTitle(QStringLiteral("PAGAMENTO COM RATEIO ENTRE CONTAS BANCÁRIAS"));
    auto *titulo = Titulo(this, QStringLiteral("Rateio de Contas Bancárias"));
    auto *explicacao = new QLabel(QString(Explicacao).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), this);

    auto *geral = new QVBoxLayout(this);
    geral->addWidget(titulo);
    auto *dono = new QHBoxLayout;
    dono->addWidget(new QLabel(QStringLiteral("Proprietário"), this));
    dono->addWidget(LblProprietario, 1);
    geral->addLayout(dono);
    geral->addWidget(explicacao);
    // These two builders create the grids, edits, radio groups and buttons that the connections
    // further down use, so they must run before them.
    geral->addWidget(criarProgramacao(), 1);
    geral->addWidget(criarContas(), 1);
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(LblTotalTitulo);
    rodape->addWidget(LblTotal);
    rodape->addStretch();
    rodape->addWidget(BtnSimular);
    rodape->addWidget(BtnFechar);
    geral->addLayout(rodape);
    resize(760, 640);

    // Both sources follow their datasets' moves, changes and states.
    const auto seguir = [this](ds::DataSource *fonte, void (TFrm_CliFormaPag::*passo)()) {
        // The member pointer is captured by value because the slot outlives this call of the
        // lambda. Going through executar keeps an exception in a refresh from escaping into Qt's
        // signal delivery.
        const auto rodar = [this, passo] { executar([this, passo] { (this->*passo)(); }); };
        connect(fonte, &ds::DataSource::dataChanged, this, rodar);
        connect(fonte, &ds::DataSource::dataSetChanged, this, rodar);
        connect(fonte, &ds::DataSource::scrolled, this, rodar);
        connect(fonte, &ds::DataSource::stateChanged, this, rodar);
    };
    seguir(ds_CliFormaPag, &TFrm_CliFormaPag::ds_CliFormaPagDataChange);
    seguir(ds_CliFormaPagConta, &TFrm_CliFormaPag::ds_CliFormaPagContaDataChange);

    const auto botao = [this](QPushButton *b, void (TFrm_CliFormaPag::*passo)()) {
        connect(b, &QPushButton::clicked, this, [this, passo] { executar([this, passo] { (this->*passo)(); }); });
    };
    botao(BtnIncluirProgr, &TFrm_CliFormaPag::BtnIncluirProgrClick);
    botao(BtnGravarProgr, &TFrm_CliFormaPag::BtnGravarProgrClick);
    botao(BtnExcluirProgr, &TFrm_CliFormaPag::BtnExcluirProgrClick);
    botao(BtnIncluir, &TFrm_CliFormaPag::BtnIncluirClick);
    botao(BtnGravar, &TFrm_CliFormaPag::BtnGravarClick);
    botao(BtnExcluir, &TFrm_CliFormaPag::BtnExcluirClick);
    botao(BtnBAnco, &TFrm_CliFormaPag::BtnBAncoClick);
    botao(BtnSimular, &TFrm_CliFormaPag::BtnSimularClick);
    // close() sends a close event, so the programme check in closeEvent runs before the dialog
    // goes.
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::close);
    // idClicked answers a click, not a setChecked made by code, so showing another row does not
    // come through here. That is why this path passes true and may fill in months, while the
    // refresh passes false.
    connect(RGProgramacao, &QButtonGroup::idClicked, this, [this] { executar([this] { RGProgramacaoChange(true); }); });
    // editingFinished comes on Enter and when the box loses focus, so the month is normalised once
    // typing ends and not at each key.
    connect(EdtMesIni, &QLineEdit::editingFinished, this, [this] { executar([this] { MesExit(EdtMesIni, "CF_MESINI"); }); });
    connect(EdtMesFim, &QLineEdit::editingFinished, this, [this] { executar([this] { MesExit(EdtMesFim, "CF_MESFIM"); }); });
    EdtCodBanco->installEventFilter(this);

    // Abrir opened the programmes before these connections existed, so the first refresh has to be
    // called by hand. These calls are not wrapped in executar: an exception here leaves the
    // constructor and reaches the caller of Abrir.
    ds_CliFormaPagDataChange();
    ds_CliFormaPagContaDataChange();
}

// Qt deletes the child objects only after this body, and a data source could then go before the
// grid that points to it. Detaching both grids here, while everything still exists, avoids that.
TFrm_CliFormaPag::~TFrm_CliFormaPag()
{
    DBGridProgr->setDataSource(nullptr);
    DBGridContas->setDataSource(nullptr);
}

QWidget *TFrm_CliFormaPag::criarProgramacao()
{
    auto *caixa = new QGroupBox(QStringLiteral("Programação"), this);
    DBGridProgr = GradeColunas(caixa, ds_CliFormaPag, {"CF_CODIGO", "Programacao", "CF_MESINI", "CF_MESFIM", "CF_TIPO"});

    auto *fixo = new QGroupBox(QStringLiteral("Programação"), caixa);
    RbPermanente = new QRadioButton(QStringLiteral("&Permanente"), fixo);
    RbTemporaria = new QRadioButton(QStringLiteral("&Temporária"), fixo);
    RGProgramacao = Grupo(fixo, new QHBoxLayout(fixo), {RbPermanente, RbTemporaria});
    // Button 0, Permanente, stands for P and button 1, Temporária, for T. The letter P has another
    // meaning in CF_TIPO (Percentual) and in CFC_TIPOCONTA (Poupança), so a value read from one
    // field says nothing about the others.
    ds::FieldBinding::ligar(RGProgramacao, ds_CliFormaPag, QStringLiteral("CF_FIXO"), {QStringLiteral("P"), QStringLiteral("T")});

    EdtMesIni = new QLineEdit(caixa);
    EdtMesFim = new QLineEdit(caixa);
    for (QLineEdit *e : {EdtMesIni, EdtMesFim})
        e->setFixedWidth(70);
    ds::FieldBinding::ligar(EdtMesIni, ds_CliFormaPag, QStringLiteral("CF_MESINI"));
    ds::FieldBinding::ligar(EdtMesFim, ds_CliFormaPag, QStringLiteral("CF_MESFIM"));

    auto *tipo = new QGroupBox(QStringLiteral("Tipo"), caixa);
    RbPercentual = new QRadioButton(QStringLiteral("&Percentual"), tipo);
    RbValor = new QRadioButton(QStringLiteral("&Valor"), tipo);
    RGTipoValor = Grupo(tipo, new QHBoxLayout(tipo), {RbPercentual, RbValor});
    ds::FieldBinding::ligar(RGTipoValor, ds_CliFormaPag, QStringLiteral("CF_TIPO"), {QStringLiteral("P"), QStringLiteral("V")});

    BtnIncluirProgr = Botao(caixa, QStringLiteral("&Incluir"));
    BtnGravarProgr = Botao(caixa, QStringLiteral("&Gravar"));
    BtnExcluirProgr = Botao(caixa, QStringLiteral("&Excluir"));

    auto *campos = new QGridLayout;
    campos->addWidget(fixo, 0, 0, 1, 4);
    campos->addWidget(new QLabel(QStringLiteral("Mês Inicial"), caixa), 1, 0);
    campos->addWidget(EdtMesIni, 1, 1);
    campos->addWidget(new QLabel(QStringLiteral("Mês Final"), caixa), 1, 2);
    campos->addWidget(EdtMesFim, 1, 3);
    campos->addWidget(tipo, 2, 0, 1, 4);
    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {BtnIncluirProgr, BtnGravarProgr, BtnExcluirProgr})
        botoes->addWidget(b);
    campos->addLayout(botoes, 3, 0, 1, 4);
    // The empty row below the buttons takes the spare height, which keeps the fields together at
    // the top.
    campos->setRowStretch(4, 1);
    auto *layout = new QHBoxLayout(caixa);
    layout->addWidget(DBGridProgr, 1);
    layout->addLayout(campos);
    return caixa;
}

QWidget *TFrm_CliFormaPag::criarContas()
{
    auto *caixa = new QGroupBox(QStringLiteral("Contas"), this);
    DBGridContas = GradeColunas(caixa, ds_CliFormaPagConta,
                         {"CFC_SEQUENCIAL", "TIPOPAGAMENTO", "BN_DESCRICAO", "CFC_AGENCIA", "CFC_CONTA", "CFC_PERCENTUAL", "CFC_TITULAR", "TIPOCONTA"});

    auto *tipo = new QGroupBox(QStringLiteral("Tipo Pagamento"), caixa);
    RbBancario = new QRadioButton(QStringLiteral("&Bancário"), tipo);
    RbCarteira = new QRadioButton(QStringLiteral("&Carteira"), tipo);
    RGTipo = Grupo(tipo, new QHBoxLayout(tipo), {RbBancario, RbCarteira});
    ds::FieldBinding::ligar(RGTipo, ds_CliFormaPagConta, QStringLiteral("CFC_TIPOPAG"), {QStringLiteral("B"), QStringLiteral("C")});

    GbDadosConta = new QGroupBox(QStringLiteral("Dados da Conta"), caixa);
    // Without its own background fill the box would not paint the window colour that RGTipoChange
    // puts in its palette.
    GbDadosConta->setAutoFillBackground(true);
    EdtCodBanco = new QLineEdit(GbDadosConta);
    EdtCodBanco->setFixedWidth(60);
    // The bank's name is a label, so the user cannot type it; it shows BN_DESCRICAO of the account
    // row, which the bank look-up fills together with the code.
    EdtBanco = new QLabel(GbDadosConta);
    BtnBAnco = Botao(GbDadosConta, QStringLiteral("..."));
    EdtAgencia = new QLineEdit(GbDadosConta);
    EdtConta = new QLineEdit(GbDadosConta);
    EdtTitular = new QLineEdit(GbDadosConta);
    auto *tipoConta = new QWidget(GbDadosConta);
    RGTipoConta = Grupo(tipoConta, new QHBoxLayout(tipoConta),
                        {new QRadioButton(QStringLiteral("Conta &Corrente"), tipoConta), new QRadioButton(QStringLiteral("Conta &Poupança"), tipoConta)});
    ds::FieldBinding::ligar(EdtCodBanco, ds_CliFormaPagConta, QStringLiteral("CFC_BANCO"));
    ds::FieldBinding::ligar(EdtBanco, ds_CliFormaPagConta, QStringLiteral("BN_DESCRICAO"));
    ds::FieldBinding::ligar(EdtAgencia, ds_CliFormaPagConta, QStringLiteral("CFC_AGENCIA"));
    ds::FieldBinding::ligar(EdtConta, ds_CliFormaPagConta, QStringLiteral("CFC_CONTA"));
    ds::FieldBinding::ligar(EdtTitular, ds_CliFormaPagConta, QStringLiteral("CFC_TITULAR"));
    ds::FieldBinding::ligar(RGTipoConta, ds_CliFormaPagConta, QStringLiteral("CFC_TIPOCONTA"), {QStringLiteral("C"), QStringLiteral("P")});
    auto *dados = new QGridLayout(GbDadosConta);
    dados->addWidget(new QLabel(QStringLiteral("Banco"), GbDadosConta), 0, 0);
    dados->addWidget(EdtCodBanco, 0, 1);
    dados->addWidget(EdtBanco, 0, 2);
    dados->addWidget(BtnBAnco, 0, 3);
    dados->addWidget(new QLabel(QStringLiteral("Agência"), GbDadosConta), 1, 0);
    dados->addWidget(EdtAgencia, 1, 1);
    dados->addWidget(new QLabel(QStringLiteral("Conta"), GbDadosConta), 1, 2);
    dados->addWidget(EdtConta, 1, 3);
    dados->addWidget(new QLabel(QStringLiteral("Titular"), GbDadosConta), 2, 0);
    dados->addWidget(EdtTitular, 2, 1, 1, 3);
    dados->addWidget(tipoConta, 3, 0, 1, 4);

    LblValor = new QLabel(QStringLiteral("Percentual"), caixa);
    EdtValor = new QLineEdit(caixa);
    EdtValor->setFixedWidth(100);
    // One field serves both kinds of programme: it holds a percentage when the programme's CF_TIPO
    // is P and an amount when it is V. RGTipoValorChange changes the captions to match.
    ds::FieldBinding::ligar(EdtValor, ds_CliFormaPagConta, QStringLiteral("CFC_PERCENTUAL"));

    BtnIncluir = Botao(caixa, QStringLiteral("&Incluir (F2)"));
    BtnGravar = Botao(caixa, QStringLiteral("&Gravar (F5)"));
    BtnExcluir = Botao(caixa, QStringLiteral("&Excluir (F9)"));

    auto *campos = new QVBoxLayout;
    campos->addWidget(tipo);
    campos->addWidget(GbDadosConta);
    auto *valor = new QHBoxLayout;
    valor->addWidget(LblValor);
    valor->addWidget(EdtValor);
    valor->addStretch();
    campos->addLayout(valor);
    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {BtnIncluir, BtnGravar, BtnExcluir})
        botoes->addWidget(b);
    campos->addLayout(botoes);
    campos->addStretch();
    auto *layout = new QHBoxLayout(caixa);
    layout->addWidget(DBGridContas, 1);
    layout->addLayout(campos);
    return caixa;
}

// Returns true once the dialog has been shown, whatever was done in it, and false when the user
// declines to save or there is no client to work on. gravarCliente is called only for a client
// still being inserted; one under edit goes straight on, since its row already exists.
bool TFrm_CliFormaPag::Abrir(QWidget *owner, TDM &dm, const std::function<void()> &gravarCliente)
{
    Cadeia &clientes = dm.cds_clientes;
    if (clientes.state() == ds::DataSetState::Insert) {
        if (Dialogos::MessageDlg(QStringLiteral("Para entrar na programação é necessário gravar o cliente.\r\r"
                                                "Deseja gravar este registro e entrar na programação?"),
                                 Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao)
            != Dialogos::Sim)
            return false;
        gravarCliente();
        // A save that was refused has told the user why; the client is not there yet.
        if (clientes.state() == ds::DataSetState::Insert)
            return false;
    }
    // Also reached after a save, so it covers a client list left closed or empty by gravarCliente
    // as well as one that had no client from the start.
    if (!clientes.isActive() || clientes.isEmpty()) {
        Dialogos::MessageDlg(QStringLiteral("Selecione ou salve o cliente antes de efetuar a programação!"), Dialogos::Tipo::Informacao,
                             Dialogos::BotaoOk);
        return false;
    }
    // Must come before the dialog is built, because the constructor's first refresh already reads
    // the programmes.
    ProgramacaoPagamento::AbrirProgramacoes(dm, clientes.field(QStringLiteral("CL_CODIGO")).asInteger());
    TFrm_CliFormaPag dialogo(owner, dm);
    dialogo.LblProprietario->setText(clientes.field(QStringLiteral("CL_NOME")).asString());
    dialogo.exec();
    return true;
}

// Runs a step started by a signal or an event and hands any exception to TratarErro, so none
// unwinds through Qt's event loop. A failed step stops where it threw, and the caller carries on
// as if it had returned normally.
void TFrm_CliFormaPag::executar(const std::function<void()> &passo)
{
    try {
        passo();
    } catch (...) {
        TratarErro(std::current_exception());
    }
}

// Runs on each signal of the programme source. The accounts are opened first because the steps
// after it, the total above all, read them. RGProgramacaoChange gets false so that a mere move
// between rows never writes months.
void TFrm_CliFormaPag::ds_CliFormaPagDataChange()
{
    ProgramacaoPagamento::AbrirContas(m_dm);
    RGProgramacaoChange(false);
    RGTipoValorChange();
    MostrarColunas(DBGridProgr);
    ds_CliFormaPagContaDataChange();
}

// Also called at the end of the programme refresh, so the total, its colour and the buttons are
// right after a change at either level.
void TFrm_CliFormaPag::ds_CliFormaPagContaDataChange()
{
    RGTipoChange();
    const ProgramacaoPagamento::Total total = ProgramacaoPagamento::TotalContas(m_dm);
    LblTotal->setText(total.texto);
    LblTotal->setStyleSheet(QStringLiteral("color: %1").arg(total.cor.name()));
    MostrarColunas(DBGridContas);
    AtualizarBotoes();
}

// Sets the buttons from both datasets at once. It governs the keyboard too, since keyPressEvent
// clicks a button only when it is enabled.
void TFrm_CliFormaPag::AtualizarBotoes()
{
    const Cadeia &programas = m_dm.cds_cliformapag;
    const Cadeia &contas = m_dm.cds_cliformapagconta;
    const bool comProgramas = programas.isActive() && !programas.isEmpty();
    BtnGravarProgr->setEnabled(Editando(programas));
    // The insert state is tested on its own because deleting then means dropping the new row,
    // which must work even when no programme is listed.
    BtnExcluirProgr->setEnabled(comProgramas || programas.state() == ds::DataSetState::Insert);
    BtnGravar->setEnabled(Editando(contas));
    BtnExcluir->setEnabled((contas.isActive() && !contas.isEmpty()) || contas.state() == ds::DataSetState::Insert);
    // An account belongs to a programme, so with no programme listed none can be added, and F2
    // does nothing.
    BtnIncluir->setEnabled(comProgramas);
}

// A temporary programme has months; clicking it while editing fills an empty
// one with the current month.
void TFrm_CliFormaPag::RGProgramacaoChange(bool clicado)
{
    Cadeia &programas = m_dm.cds_cliformapag;
    const bool temporaria = RbTemporaria->isChecked();
    EdtMesIni->setEnabled(temporaria);
    EdtMesFim->setEnabled(temporaria);
    // A refresh stops here, having only enabled or disabled the boxes. Writing a month needs a
    // real click on Temporária and a row already in edit or insert.
    if (!clicado || !temporaria || !Editando(programas))
        return;
    // Each month is tested by itself: with the initial month entered and the final one blank, only
    // the final one receives the current month. Going back to Permanente does not clear them here;
    // it only disables the boxes.
    for (const char *campo : {"CF_MESINI", "CF_MESFIM"}) {
        ds::Field &mes = programas.field(QString::fromLatin1(campo));
        if (mes.asString().trimmed().isEmpty())
            mes.setValue(DataParaReferencia(Relogio::Hoje()));
    }
}

void TFrm_CliFormaPag::RGTipoValorChange()
{
    const bool valor = RbValor->isChecked();
    LblValor->setText(valor ? QStringLiteral("Valor") : QStringLiteral("Percentual"));
    LblTotalTitulo->setText(valor ? QStringLiteral("Valor Total") : QStringLiteral("Percentual Total"));
    // This runs at every programme refresh, so the grid is reloaded only when the call returns
    // true.
    if (ProgramacaoPagamento::TitularColunaValor(m_dm, valor ? QStringLiteral("V") : QStringLiteral("P")))
        DBGridContas->modelo()->recarregar();
}

// Bank accounts have their bank data; an account paid in hand has none.
void TFrm_CliFormaPag::RGTipoChange()
{
    // With neither button checked this is false, so the bank fields stay disabled until the row is
    // known to be a bank account.
    const bool bancario = RbBancario->isChecked();
    // The list type is spelled out because the widgets are of different classes and a braced list
    // could not deduce a common one.
    for (QWidget *w : std::initializer_list<QWidget *>{EdtCodBanco, EdtBanco, BtnBAnco, EdtAgencia, EdtConta, EdtTitular})
        w->setEnabled(bancario);
    for (QAbstractButton *b : RGTipoConta->buttons())
        b->setEnabled(bancario);
    // The palette is copied, given one colour and set again. Bank accounts get a fixed grey;
    // otherwise the box takes the dialog's button colour.
    QPalette paleta = GbDadosConta->palette();
    paleta.setColor(QPalette::Window, bancario ? QColor(202, 202, 202) : palette().color(QPalette::Button));
    GbDadosConta->setPalette(paleta);
}

// Puts the typed month into its normal form, in the box and in the field alike. Outside an edit or
// insert it leaves both alone, so merely tabbing through the box does not touch the row.
void TFrm_CliFormaPag::MesExit(QLineEdit *edit, const char *campo)
{
    Cadeia &programas = m_dm.cds_cliformapag;
    if (!Editando(programas))
        return;
    const QString mes = NormalizaReferencia(edit->text().trimmed());
    edit->setText(mes);
    programas.field(QString::fromLatin1(campo)).setValue(mes);
}

void TFrm_CliFormaPag::BtnIncluirProgrClick()
{
    m_dm.cds_cliformapag.append();
    RbTemporaria->setFocus();
}

void TFrm_CliFormaPag::BtnGravarProgrClick()
{
    Gravar(m_dm.cds_cliformapag);
}

void TFrm_CliFormaPag::BtnExcluirProgrClick()
{
    Excluir(m_dm.cds_cliformapag);
    // Called directly so that the accounts shown are those of the programme now current, without
    // relying on the signals of the deletion.
    ds_CliFormaPagDataChange();
}

void TFrm_CliFormaPag::BtnIncluirClick()
{
    Cadeia &contas = m_dm.cds_cliformapagconta;
    contas.append();
    // A new account starts from the client's own payment type and account type, which the user can
    // then change. The append has to come first, so that the values land in the new row and not in
    // the one selected before.
    contas.field(QStringLiteral("CFC_TIPOPAG")).setValue(m_dm.cds_clientes.field(QStringLiteral("CL_TIPOPGTO")).value());
    contas.field(QStringLiteral("CFC_TIPOCONTA")).setValue(m_dm.cds_clientes.field(QStringLiteral("CL_CONTATIPO")).value());
    EdtValor->setFocus();
}

void TFrm_CliFormaPag::BtnGravarClick()
{
    Gravar(m_dm.cds_cliformapagconta);
}

void TFrm_CliFormaPag::BtnExcluirClick()
{
    Excluir(m_dm.cds_cliformapagconta);
}

void TFrm_CliFormaPag::BtnBAncoClick()
{
    Cadeia &contas = m_dm.cds_cliformapagconta;
    if (!contas.isActive()) {
        Dialogos::MessageDlg(QStringLiteral("Abra um registro antes de alterar os dados!"), Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
        return;
    }
    Cadeia &bancos = *DMSearch->cds_procurabanco;
    try {
        // The look-up window lives inside the try block, so it is destroyed before either close of
        // the bank list it shows, on success and on failure.
        std::unique_ptr<TFrm_Con_Pai> consulta(TFrm_Con_Pai::CreateLista(this, bancos));
        consulta->setWindowTitle(QStringLiteral("BANCOS - Consulta"));
        if (consulta->exec() == QDialog::Accepted && bancos.isActive() && !bancos.isEmpty()) {
            // A row being browsed is put into edit before it is written; one being inserted stays
            // an insert. Cancelling the look-up, or accepting it with an empty list, leaves the
            // account as it was.
            if (!Editando(contas))
                contas.edit();
            contas.field(QStringLiteral("CFC_BANCO")).setValue(bancos.field(QStringLiteral("BN_CODIGO")).value());
            // The name is copied along with the code because the label beside the box reads it
            // from the account row.
            contas.field(QStringLiteral("BN_DESCRICAO")).setValue(bancos.field(QStringLiteral("BN_DESCRICAO")).value());
            EdtAgencia->setFocus();
        }
    } catch (...) {
        bancos.close();
        // The list is closed first and the error then passed on, to be reported by the executar
        // that wraps this handler.
        throw;
    }
    bancos.close();
}

void TFrm_CliFormaPag::BtnSimularClick()
{
    // The owner's name comes from the label, which Abrir filled when the dialog opened.
    TFrm_SimulacaoContas::Simular(this, m_dm, m_dm.cds_clientes.field(QStringLiteral("CL_CODIGO")).asInteger(), LblProprietario->text());
}

bool TFrm_CliFormaPag::eventFilter(QObject *objeto, QEvent *evento)
{
    // F3 in the bank code box opens the same look-up as the button beside it. Returning true keeps
    // the key from reaching the box.
    if (objeto == EdtCodBanco && evento->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(evento)->key() == Qt::Key_F3) {
        executar([this] { BtnBAncoClick(); });
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

// Shortcuts click the matching button instead of calling its handler, so they obey the enabled
// state and the error handling of the mouse path. A shortcut whose button is disabled is swallowed
// without effect.
void TFrm_CliFormaPag::keyPressEvent(QKeyEvent *evento)
{
    QPushButton *botao = nullptr;
    switch (evento->key()) {
    case Qt::Key_F2:
        botao = BtnIncluir;
        break;
    case Qt::Key_F5:
        botao = BtnGravar;
        break;
    case Qt::Key_F9:
        botao = BtnExcluir->isVisible() ? BtnExcluir : nullptr;
        break;
    // Escape is sent to Fechar because QDialog would otherwise answer it with reject, and the
    // check made on closing must run here too.
    case Qt::Key_Escape:
        botao = BtnFechar;
        break;
    default:
        // Other keys keep the usual dialog behaviour, such as Enter pressing the default button.
        QDialog::keyPressEvent(evento);
        return;
    }
    if (botao && botao->isEnabled())
        botao->click();
}

// Closing is refused while a saved programme cannot split a payout.
void TFrm_CliFormaPag::closeEvent(QCloseEvent *evento)
{
    QString mensagem;
    // The client code is read from the programme query's own parameter, so the check covers the
    // client whose programmes are open here. If the check itself throws, executar reports it, the
    // message stays empty and the closing goes on.
    executar([&] { mensagem = ProgramacaoPagamento::ConferirProgramacoes(m_dm, m_dm.cds_cliformapag.param(QStringLiteral("PCF_CLIENTE")).toInt()); });
    if (!mensagem.isEmpty()) {
        Dialogos::MessageDlg(mensagem, Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
        // Ignoring the event keeps the dialog open and exec running, so the user can correct the
        // programme and close again.
        evento->ignore();
        return;
    }
    QDialog::closeEvent(evento);
}

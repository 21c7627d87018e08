/*
 * Shows one movement of money, filled from the caller's request, and either posts it or hands it
 * back unwritten. Executar and Escolher each build a local dialog, fill it through Preencher, run
 * it and return m_resultado or m_escolha. BtnOKClick rebuilds a request from the fields with
 * pedido() and passes it on; a refusal keeps the dialog open. The chosen book decides through
 * RGLancarClick which fields apply, and what those fields hold is what gets posted.
 */
#include "finance/books/ULancaCaixaouCC.h"

#include "common/data/UDMSearch.h"
#include "common/forms/ConsultaCodigo.h"
#include "common/forms/ControlesFiltro.h"
#include "entries/AcoesLancamento.h"
#include "finance/books/GravacaoLancamento.h"
#include "ledger/ContasBancarias.h"
#include "platform/core/Relogio.h"
#include "platform/data/FormatoDelphi.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using AcoesLancamento::Linha;
using AcoesLancamento::Nomeado;

namespace {

const QString FormatoData = QStringLiteral("dd/MM/yyyy");

// Returns the same edit so the call can wrap its creation. Read-only stops typing only; the code
// still fills these edits with setText.
QLineEdit *Somente(QLineEdit *e)
{
    e->setReadOnly(true);
    return e;
}

// Gives an empty text when the code is not in CENTROCUSTO, so an unknown centre shows its code
// beside a blank description.
QString DescricaoCentro(const QSqlDatabase &db, int codigo)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select CC_DESCRICAO from CENTROCUSTO where CC_CODIGO = :PCODIGO"));
    q.setParam(QStringLiteral("PCODIGO"), codigo);
    q.open();
    return q.eof() ? QString() : q.value(0).toString().trimmed();
}

} // namespace

// The cash book is checked before the toggle signal is connected, so RGLancarClick does not run
// during construction and the starting state is set by hand at the end.
TFrm_LancaCaixaouCC::TFrm_LancaCaixaouCC(QWidget *dono, const QSqlDatabase &db)
    : QDialog(dono)
    , m_db(db)
{
    setObjectName(QStringLiteral("Frm_LancaCaixaouCC"));
    setWindowTitle(QStringLiteral("LANÇAMENTO FINANCEIRO"));
    setModal(true);

    auto *cabecalho = new QHBoxLayout;
    cabecalho->addWidget(Titulo(this, QStringLiteral("Lançamento Financeiro")));
    cabecalho->addStretch();
    cabecalho->addWidget(new QLabel(QStringLiteral("Velq"), this));

    RGLancar = Nomeado(new QGroupBox(QStringLiteral("Lançar no"), this), "RGLancar");
    RbCaixa = Nomeado(new QRadioButton(QStringLiteral("Caixa"), RGLancar), "RbCaixa");
    RbContaCorrente = Nomeado(new QRadioButton(QStringLiteral("Conta Corrente"), RGLancar), "RbContaCorrente");
    GrupoLancar = new QButtonGroup(this);
    GrupoLancar->addButton(RbCaixa, 0);
    GrupoLancar->addButton(RbContaCorrente, 1);
    RbCaixa->setChecked(true);
    auto *livros = new QHBoxLayout(RGLancar);
    livros->addWidget(RbCaixa);
    livros->addWidget(RbContaCorrente);

    EdtTipo = Somente(Nomeado(new QLineEdit(QStringLiteral("ENTRADA"), this), "EdtTipo"));
    EdtData = Nomeado(EditData(this, QStringLiteral("!99/99/9900;1;_")), "EdtData");
    EdtValor = Somente(Nomeado(new QLineEdit(this), "EdtValor"));
    EdtValor->setAlignment(Qt::AlignRight);
    EdtHistorico = Somente(Nomeado(new QLineEdit(this), "EdtHistorico"));
    EdtDocumento = Somente(Nomeado(new QLineEdit(this), "EdtDocumento"));

    LblCentro = new QLabel(QStringLiteral("Centro Custo"), this);
    EdtCodCentro = Somente(Nomeado(new QLineEdit(this), "EdtCodCentro"));
    EdtCodCentro->setFixedWidth(60);
    EdtCentro = Somente(Nomeado(new QLineEdit(this), "EdtCentro"));
    BtnCentro = Nomeado(Botao(this, QStringLiteral("...")), "BtnCentro");
    BtnCentro->setFixedWidth(32);
    BtnCentro->setToolTip(QStringLiteral("Clique para acessar o cadastro de Centro de Custo"));

    LblConta = new QLabel(QStringLiteral("Conta Bancária"), this);
    // The code may be typed: leaving it reads the account.
    edtContaBancaria = Nomeado(new QLineEdit(this), "edtContaBancaria");
    // The upper limit keeps a typed code well within what the later toInt calls can hold.
    edtContaBancaria->setValidator(new QIntValidator(0, 999999, edtContaBancaria));
    edtContaBancaria->setFixedWidth(60);
    edtConta = Somente(Nomeado(new QLineEdit(this), "edtConta"));
    BtnConta = Nomeado(Botao(this, QStringLiteral("...")), "BtnConta");
    BtnConta->setFixedWidth(32);

    BtnOK = Nomeado(Botao(this, QStringLiteral("&Lançar")), "BtnOK");
    BtnCancelar = Nomeado(Botao(this, QStringLiteral("&Cancelar")), "BtnCancelar");

    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("Tipo"), EdtTipo);
    campos->addRow(QStringLiteral("Data"), EdtData);
    campos->addRow(QStringLiteral("Valor"), EdtValor);
    campos->addRow(QStringLiteral("Histórico"), EdtHistorico);
    campos->addRow(QStringLiteral("Documento"), EdtDocumento);
    campos->addRow(LblCentro, Linha({EdtCodCentro, EdtCentro, BtnCentro}));
    campos->addRow(LblConta, Linha({edtContaBancaria, edtConta, BtnConta}));

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnOK);
    botoes->addWidget(BtnCancelar);

    auto *tudo = new QVBoxLayout(this);
    tudo->addLayout(cabecalho);
    tudo->addWidget(RGLancar);
    tudo->addLayout(campos);
    tudo->addLayout(botoes);
    setMinimumWidth(620);

    // Setting the book it already has runs nothing.
    connect(GrupoLancar, &QButtonGroup::idToggled, this, [this](int, bool marcado) {
        // A change of book toggles both buttons, one off and one on. Reacting only to the one
        // turned on runs RGLancarClick once.
        if (marcado)
            RGLancarClick();
    });
    connect(BtnOK, &QPushButton::clicked, this, &TFrm_LancaCaixaouCC::BtnOKClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &TFrm_LancaCaixaouCC::reject);
    connect(BtnCentro, &QPushButton::clicked, this, &TFrm_LancaCaixaouCC::BtnCentroClick);
    connect(BtnConta, &QPushButton::clicked, this, &TFrm_LancaCaixaouCC::BtnContaClick);
    connect(edtContaBancaria, &QLineEdit::editingFinished, this, &TFrm_LancaCaixaouCC::edtContaBancariaExit);
    // Matches the cash book checked above: the account fields stay visible but cannot be used
    // until the bank book is chosen.
    for (QWidget *w : {static_cast<QWidget *>(LblConta), static_cast<QWidget *>(edtContaBancaria), static_cast<QWidget *>(edtConta),
                       static_cast<QWidget *>(BtnConta)})
        w->setEnabled(false);
}

// The code edit loses its focus as the children go: its exit must not run then.
TFrm_LancaCaixaouCC::~TFrm_LancaCaixaouCC()
{
    edtContaBancaria->disconnect(this);
}

// The book comes first because changing it runs RGLancarClick, which may write the date and the
// centre; the steps after it then put the request's own values in place.
void TFrm_LancaCaixaouCC::Preencher(const PedidoLancamento &p)
{
    (p.contaCorrente ? RbContaCorrente : RbCaixa)->setChecked(true);
    EdtTipo->setText(p.tipo);
    // The amount is kept as Currency and pedido() takes it from here. The edit only displays it,
    // so the formatted text is never parsed back.
    m_valor = p.valor;
    EdtValor->setText(p.valor.toBr());
    EdtDocumento->setText(p.documento);
    EdtHistorico->setText(p.historico);
    // A valid date in the request wins. Without one, a date already in the edit is kept and a
    // blank one becomes today. The slashes are removed before the test because a blank date edit
    // can still contain them.
    if (p.data.isValid())
        EdtData->setText(p.data.toString(FormatoData));
    else if (EdtData->text().remove(u'/').trimmed().isEmpty())
        EdtData->setText(Relogio::Hoje().toString(FormatoData));
    // Kept for the bank book too, though it is not shown there, so that switching to cash can
    // bring the request's centre back.
    m_centroPedido = p.centroDeCustos ? QVariant(*p.centroDeCustos) : QVariant();
    m_descricaoCentroPedido = p.centroDeCustos ? DescricaoCentro(m_db, *p.centroDeCustos) : QString();
    // A dialog already on cash had no toggle, and a toggle above ran before the centre was stored,
    // so it is shown here in both cases.
    if (!p.contaCorrente)
        mostrarCentro(m_centroPedido, m_descricaoCentroPedido);
    // An account of 0 in the request means none was given and selects the default one. If no
    // account is found the fields are left alone. It is filled for a cash request too, so a switch
    // to the bank book finds it ready.
    const std::optional<Razao::ContaBancaria> conta = p.conta != 0 ? Razao::ContaBancariaDe(m_db, p.conta) : Razao::ContaBancariaPadrao(m_db);
    if (conta)
        mostrarConta(conta->codigo, conta->rotulo);
    TipoOrigem = p.origem;
    CodigoOrigem = p.codigoOrigem;
}

// Without showing the dialog, a refusal raises no message: the caller learns of it from lancado
// and recusa in the result. The result is returned by value because the dialog ends with this
// call.
ResultadoLancamento TFrm_LancaCaixaouCC::Executar(QWidget *dono, const QSqlDatabase &db, const PedidoLancamento &pedido, bool mostrar)
{
    TFrm_LancaCaixaouCC dialogo(dono, db);
    dialogo.Preencher(pedido);
    if (mostrar) {
        dialogo.exec();
    } else {
        dialogo.m_silencioso = true;
        dialogo.BtnOKClick();
    }
    return dialogo.Resultado();
}

// Only the buttons read m_escolher, so setting it just before exec is early enough. From then on
// BtnOKClick checks the line instead of writing it.
EscolhaLancamento TFrm_LancaCaixaouCC::Escolher(QWidget *dono, const QSqlDatabase &db, const PedidoLancamento &pedido)
{
    TFrm_LancaCaixaouCC dialogo(dono, db);
    dialogo.Preencher(pedido);
    dialogo.m_escolher = true;
    dialogo.exec();
    return dialogo.m_escolha;
}

// The two groups are treated differently: the account fields are disabled but keep their text,
// while the centre fields are hidden and emptied.
void TFrm_LancaCaixaouCC::RGLancarClick()
{
    const bool caixa = RbCaixa->isChecked();
    // Going to cash replaces any date in the edit with today's; going to the bank book leaves the
    // date as it is.
    if (caixa)
        EdtData->setText(Relogio::Hoje().toString(FormatoData));
    for (QWidget *w : {static_cast<QWidget *>(LblConta), static_cast<QWidget *>(edtContaBancaria), static_cast<QWidget *>(edtConta),
                       static_cast<QWidget *>(BtnConta)})
        w->setEnabled(!caixa);
    for (QWidget *w : {static_cast<QWidget *>(LblCentro), static_cast<QWidget *>(EdtCodCentro), static_cast<QWidget *>(EdtCentro),
                       static_cast<QWidget *>(BtnCentro)})
        w->setVisible(caixa);
    // Emptying the centre matters beyond the display: pedido() reads it from the edit, so a bank
    // line carries none. Back on cash the request's centre returns, not one picked from the list
    // in between.
    if (caixa)
        mostrarCentro(m_centroPedido, m_descricaoCentroPedido);
    else
        mostrarCentro({}, {});
}

// Turns the fields back into a request. A blank centre leaves centroDeCustos unset, a blank
// account becomes 0, and a date that cannot be read becomes a null QDate. The origin passes
// through unchanged from Preencher.
PedidoLancamento TFrm_LancaCaixaouCC::pedido() const
{
    PedidoLancamento p;
    p.contaCorrente = RbContaCorrente->isChecked();
    p.tipo = EdtTipo->text();
    p.valor = m_valor;
    p.data = ds::Formato::LerData(EdtData->text()).value_or(QDate());
    p.documento = EdtDocumento->text();
    p.historico = EdtHistorico->text();
    if (!EdtCodCentro->text().trimmed().isEmpty())
        p.centroDeCustos = EdtCodCentro->text().trimmed().toInt();
    p.conta = edtContaBancaria->text().trimmed().toInt();
    p.origem = TipoOrigem;
    p.codigoOrigem = CodigoOrigem;
    return p;
}

// Both modes end in recusa: an empty text closes the dialog, any other keeps it open so the user
// can correct the line and try again.
void TFrm_LancaCaixaouCC::BtnOKClick()
{
    QString recusa;
    if (m_escolher) {
        recusa = RecusaDoLancamento(m_db, pedido());
        if (recusa.isEmpty())
            m_escolha = EscolhaLancamento{false, false, pedido()};
    } else {
        // Each attempt replaces the previous result, so the caller sees the outcome of the last
        // one.
        m_resultado = GravarLancamento(m_db, pedido());
        if (!m_resultado.lancado)
            recusa = m_resultado.recusa;
    }
    if (recusa.isEmpty()) {
        accept();
        return;
    }
    // Focus goes to the account when the bank book is chosen and its code is blank, otherwise to
    // the date, which can be edited in both books.
    if (!m_silencioso) {
        Dialogos::MessageDlg(recusa, Dialogos::Tipo::Aviso, Dialogos::BotaoOk);
        (RbContaCorrente->isChecked() && edtContaBancaria->text().trimmed().isEmpty() ? edtContaBancaria : EdtData)->setFocus();
    }
}

// Reached from "&Cancelar", from Esc and from closing the window, since QDialog sends the last two
// here as well.
void TFrm_LancaCaixaouCC::reject()
{
    // Once a line has been posted the first test is enough and the question is not asked.
    const bool semMovimento =
        m_resultado.lancado
        || Dialogos::MessageDlg(QStringLiteral("Atenção, ao fechar esta tela sem movimentação no caixa e na conta corrente, não constará "
                                               "nenhuma movimentação financeira.\r\nDeseja realmente prosseguir?"),
                                Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao)
               == Dialogos::Sim;
    // Asked before the operation, "Não" gives it up; after it, it goes back to the dialog.
    if (!semMovimento && !m_escolher)
        return;
    // "Não" gets this far only in the chooser, giving Cancelada; "Sim" gives SemMovimento in both
    // modes. Executar returns m_resultado and does not look at this value.
    m_escolha = semMovimento ? EscolhaLancamento::SemMovimento() : EscolhaLancamento::Cancelada();
    QDialog::reject();
}

// Does nothing while there is no DMSearch. The chosen record is read before the list is closed,
// and the list is closed whether or not something was chosen.
void TFrm_LancaCaixaouCC::BtnCentroClick()
{
    if (!DMSearch)
        return;
    Cadeia &lista = *DMSearch->cds_centrocusto;
    if (EscolherNaListaConsulta(this, lista, QStringLiteral("CENTRO DE CUSTO - Consulta")))
        mostrarCentro(lista.field(QStringLiteral("CC_CODIGO")).value(), lista.field(QStringLiteral("CC_DESCRICAO")).asString());
    lista.close();
}

void TFrm_LancaCaixaouCC::BtnContaClick()
{
    if (!DMSearch)
        return;
    Cadeia &lista = *DMSearch->cds_ContaBancaria;
    // CC_CODIGO is the account's code in this list, though the cost-centre list uses the same
    // field name. The account is read again by that code, so a chosen one shows the same label as
    // a typed one.
    if (EscolherNaListaConsulta(this, lista, QStringLiteral("Conta Bancária - Consulta")) && !lista.field(QStringLiteral("CC_CODIGO")).isNull())
        if (const auto conta = Razao::ContaBancariaDe(m_db, lista.field(QStringLiteral("CC_CODIGO")).asInteger()))
            mostrarConta(conta->codigo, conta->rotulo);
    lista.close();
}

void TFrm_LancaCaixaouCC::edtContaBancariaExit()
{
    const QString codigo = edtContaBancaria->text().trimmed();
    if (codigo.isEmpty())
        return;
    const auto conta = Razao::ContaBancariaDe(m_db, codigo.toInt());
    if (!conta) {
        // Both fields are emptied before the message is shown. Should the message box taking the
        // focus cause another exit, it finds no code and returns at once instead of asking again.
        edtContaBancaria->clear();
        edtConta->clear();
        Dialogos::MessageDlg(QStringLiteral("Desculpe, não existe nenhuma conta bancária informada com este código!"),
                             Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
        return;
    }
    mostrarConta(conta->codigo, conta->rotulo);
}

// setText does not emit editingFinished, so writing the code here does not start another lookup.
// The code is rewritten as a plain number, "007" becoming "7", and the cursor goes to 0 so a long
// label shows its beginning.
void TFrm_LancaCaixaouCC::mostrarConta(int codigo, const QString &rotulo)
{
    edtContaBancaria->setText(QString::number(codigo));
    edtConta->setText(rotulo);
    edtConta->setCursorPosition(0);
}

// A null code leaves the edit blank, which pedido() takes as no centre. A code of 0 is not null:
// it shows as "0" and is sent as a centre.
void TFrm_LancaCaixaouCC::mostrarCentro(const QVariant &codigo, const QString &descricao)
{
    EdtCodCentro->setText(codigo.isNull() ? QString() : codigo.toString());
    EdtCentro->setText(descricao);
}

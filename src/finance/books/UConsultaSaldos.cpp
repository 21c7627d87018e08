/*
 * Shows how much a book held before a period and at its end, in small modal windows. The base
 * window lays out the dates, the two results and the buttons; its click handler reads both dates,
 * lets the virtual filter narrow the lines or refuse, and passes the outcome to the ledger, which
 * does the arithmetic. The cash window keeps the base filter and so covers the whole book. The
 * bank window slips an account box into the base layout and overrides the filter to demand either
 * a known account or the mark for all of them.
 */
#include "finance/books/UConsultaSaldos.h"

#include "common/data/UDMSearch.h"
#include "common/forms/ConsultaCodigo.h"
#include "common/forms/ControlesFiltro.h"
#include "ledger/ContasBancarias.h"
#include "platform/core/Relogio.h"
#include "platform/data/FormatoDelphi.h"
#include "platform/ui/Dialogos.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString MascaraData = QStringLiteral("!99/99/0000;1;_");

// Starts at "0,00", so the window shows a formatted amount before the first look-up; right
// alignment keeps the two amounts in line with each other.
QLabel *Resultado(QWidget *pai, const char *nome)
{
    auto *l = new QLabel(QStringLiteral("0,00"), pai);
    l->setObjectName(QString::fromLatin1(nome));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(140);
    return l;
}

} // namespace

TFrm_ConsultaSaldo::TFrm_ConsultaSaldo(QWidget *dono, const QSqlDatabase &db, Razao::Livro livro, const QString &legenda,
                                       const QString &titulo)
    : QDialog(dono)
    , m_db(db)
    , m_livro(livro)
{
    setWindowTitle(legenda);
    setModal(true);

    auto *intervalo = new QGroupBox(QStringLiteral(" Intervalo "), this);
    EdtDataInicial = EditData(intervalo, MascaraData);
    EdtDataInicial->setObjectName(QStringLiteral("EdtDataInicial"));
    EdtDataFinal = EditData(intervalo, MascaraData);
    EdtDataFinal->setObjectName(QStringLiteral("EdtDataFinal"));
    // Both ends start as today, so the window can be run at once for a one-day period.
    const QString hoje = Relogio::Hoje().toString(QStringLiteral("dd/MM/yyyy"));
    EdtDataInicial->setText(hoje);
    EdtDataFinal->setText(hoje);
    auto *datas = new QFormLayout(intervalo);
    datas->addRow(QStringLiteral("Data Inicial"), EdtDataInicial);
    datas->addRow(QStringLiteral("Data Final"), EdtDataFinal);

    LblSaldoInicial = Resultado(this, "LblSaldoInicial");
    LblSaldoFinal = Resultado(this, "LblSaldoFinal");
    auto *saldos = new QFormLayout;
    saldos->addRow(QStringLiteral("Saldo Inicial"), LblSaldoInicial);
    saldos->addRow(QStringLiteral("Saldo Final"), LblSaldoFinal);

    BtnVerificar = Botao(this, QStringLiteral("&Verificar"));
    BtnVerificar->setObjectName(QStringLiteral("BtnVerificar"));
    BtnVerificar->setToolTip(QStringLiteral("Efetua a verificação dos saldos"));
    BtnFechar = Botao(this, QStringLiteral("&Fechar"));
    BtnFechar->setObjectName(QStringLiteral("BtnFechar"));
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnVerificar);
    botoes->addWidget(BtnFechar);

    // The order of these four items matters: title 0, period 1, balances 2, buttons 3. The bank
    // window inserts its account box by position and depends on it.
    m_corpo = new QVBoxLayout(this);
    m_corpo->addWidget(Titulo(this, titulo));
    m_corpo->addWidget(intervalo);
    m_corpo->addLayout(saldos);
    m_corpo->addLayout(botoes);

    connect(BtnVerificar, &QPushButton::clicked, this, &TFrm_ConsultaSaldo::BtnVerificarClick);
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

// Leaves the filter as constructed, which narrows nothing, and accepts.
bool TFrm_ConsultaSaldo::filtro(Razao::FiltroSaldos &)
{
    return true;
}

// Nothing is kept between clicks: dates and filter are read afresh from the controls each time.
// The result labels change only after both checks pass, so a refused look-up leaves the earlier
// figures on screen.
void TFrm_ConsultaSaldo::BtnVerificarClick()
{
    const auto inicio = ds::Formato::LerData(EdtDataInicial->text());
    const auto fim = ds::Formato::LerData(EdtDataFinal->text());
    if (!inicio || !fim) {
        // The focus goes to the date at fault. If the first one was read, the second must be the
        // bad one; if both are bad, the first is corrected first.
        Dialogos::MessageDlg(QStringLiteral("Data inválida, proceda a correção."), Dialogos::Tipo::Aviso, Dialogos::BotaoOk);
        (inicio ? EdtDataFinal : EdtDataInicial)->setFocus();
        return;
    }
    Razao::FiltroSaldos f;
    // A filter that returns false has already told the user why, so no second message is given
    // here.
    if (!filtro(f))
        return;
    const Razao::Saldos s = Razao::LerSaldos(m_db, m_livro, *inicio, *fim, f);
    LblSaldoInicial->setText(s.saldoInicial().toBr());
    LblSaldoFinal->setText(s.saldoFinal().toBr());
}

TFrm_ConsultaSaldoCaixa::TFrm_ConsultaSaldoCaixa(QWidget *dono, const QSqlDatabase &db)
    : TFrm_ConsultaSaldo(dono, db, Razao::Livro::Caixa, QStringLiteral("Consulta de Saldos de Caixa"),
                         QStringLiteral("Consulta Saldos de Caixa"))
{
    setObjectName(QStringLiteral("Frm_ConsultaSaldoCaixa"));
}

TFrm_ConsultaSaldoContaCorrente::TFrm_ConsultaSaldoContaCorrente(QWidget *dono, const QSqlDatabase &db)
    : TFrm_ConsultaSaldo(dono, db, Razao::Livro::ContaCorrente, QStringLiteral("Consulta de Saldos da Conta Corrente"),
                         QStringLiteral("Consulta Saldos Da Conta Corrente"))
{
    setObjectName(QStringLiteral("Frm_ConsultaSaldoContaCorrente"));
    GrpContas = new QGroupBox(QStringLiteral("Contas Bancárias"), this);
    edtContaBancaria = new QLineEdit(GrpContas);
    edtContaBancaria->setObjectName(QStringLiteral("edtContaBancaria"));
    // At most six digits, so the later conversions to int cannot overflow.
    edtContaBancaria->setValidator(new QIntValidator(0, 999999, edtContaBancaria));
    edtContaBancaria->setFixedWidth(60);
    edtConta = new QLineEdit(GrpContas);
    edtConta->setObjectName(QStringLiteral("edtConta"));
    edtConta->setReadOnly(true);
    edtConta->setMinimumWidth(380);
    BtnConta = Botao(GrpContas, QStringLiteral("..."));
    BtnConta->setFixedWidth(32);
    BtnConta->setObjectName(QStringLiteral("BtnConta"));
    ChkTodas = new QCheckBox(QStringLiteral("Todas as Contas"), GrpContas);
    ChkTodas->setObjectName(QStringLiteral("ChkTodas"));
    // Starting with all accounts marked lets the first look-up run without an account being typed.
    ChkTodas->setChecked(true);
    auto *linha = new QHBoxLayout;
    linha->addWidget(edtContaBancaria);
    linha->addWidget(edtConta);
    linha->addWidget(BtnConta);
    auto *contas = new QVBoxLayout(GrpContas);
    contas->addLayout(linha);
    contas->addWidget(ChkTodas);
    // Position 2 puts the box between the period and the balances, pushing balances and buttons
    // down.
    corpo()->insertWidget(2, GrpContas);

    connect(BtnConta, &QPushButton::clicked, this, &TFrm_ConsultaSaldoContaCorrente::BtnContaClick);
    // Fires on Return as well as when the focus leaves the edit.
    connect(edtContaBancaria, &QLineEdit::editingFinished, this, &TFrm_ConsultaSaldoContaCorrente::edtContaBancariaExit);
}

// The code edit loses its focus as the children go: its exit must not run then.
TFrm_ConsultaSaldoContaCorrente::~TFrm_ConsultaSaldoContaCorrente()
{
    // The child widgets are deleted later, by the QWidget base, when this class's part of the
    // object is already gone. The link therefore has to be cut here, while the handler's object is
    // still whole.
    edtContaBancaria->disconnect(this);
}

// Picks the account from the shared search list, then reads it again from the ledger by its code,
// so that code and label get the same form as a typed code's.
void TFrm_ConsultaSaldoContaCorrente::BtnContaClick()
{
    if (!DMSearch)
        return;
    Cadeia &lista = *DMSearch->cds_ContaBancaria;
    // An accepted choice whose code is null counts as no choice, and both edits stay as they were.
    if (EscolherNaListaConsulta(this, lista, QStringLiteral("Conta Bancária - Consulta")) && !lista.field(QStringLiteral("CC_CODIGO")).isNull())
        if (const auto conta = Razao::ContaDoCodigo(m_db, lista.field(QStringLiteral("CC_CODIGO")).asInteger())) {
            edtContaBancaria->setText(QString::number(conta->codigo));
            edtConta->setText(conta->rotulo);
            // A label longer than the edit then shows its beginning instead of its end.
            edtConta->setCursorPosition(0);
        }
    // Runs whether or not an account was chosen, since the list belongs to the search module and
    // not to this window.
    lista.close();
}

// A typed code is read by code alone; one that names no account clears the label.
void TFrm_ConsultaSaldoContaCorrente::edtContaBancariaExit()
{
    const QString codigo = edtContaBancaria->text().trimmed();
    if (codigo.isEmpty())
        return;
    const auto conta = Razao::ContaDoCodigo(m_db, codigo.toInt());
    edtConta->setText(conta ? conta->rotulo : QString());
    edtConta->setCursorPosition(0);
}

bool TFrm_ConsultaSaldoContaCorrente::filtro(Razao::FiltroSaldos &f)
{
    // The mark wins over any code still in the edit, and the filter's account stays unset.
    if (ChkTodas->isChecked())
        return true;
    const QString codigo = edtContaBancaria->text().trimmed();
    // The code is looked up again here instead of relying on the label, so only an account found
    // at this moment reaches the filter.
    if (codigo.isEmpty() || !Razao::ContaDoCodigo(m_db, codigo.toInt())) {
        edtConta->clear();
        Dialogos::MessageDlg(QStringLiteral("Informe a conta bancária ou marque \"Todas as Contas\"."), Dialogos::Tipo::Aviso,
                             Dialogos::BotaoOk);
        edtContaBancaria->setFocus();
        return false;
    }
    f.conta = codigo.toInt();
    return true;
}

/*
 * Lets the user choose the main bank account or a secondary one, adjust three instruction lines
 * for the slips, and start title generation or e-mailing. The constructor builds the controls,
 * loads the accounts from the database and fills in the main account's messages. The work itself
 * is done by two handlers held in static storage, which other code must set before the dialog is
 * built. ContaEscolhida turns the state of the controls into one account record, used both to load
 * messages and to generate titles.
 */
#include "collection/USelecionaContaBancaria.h"

#include "collection/BancosCobranca.h"
#include "common/data/Cadeia.h"
#include "common/data/ContaCobranca.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/TratamentoErro.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Setting names in the order of Edit1, Edit2 and Edit3; mostrarMensagens pairs them by index, so
// the order must match the fields.
const char *const Mensagens[] = {"COBRANCAMENSAGEM", "COBRANCAMENSAGEM2", "COBRANCAMENSAGEM3"};

} // namespace

// Returns a reference to a single handler shared by all instances of the dialog, so assigning to
// the result installs it. The local static is created on the first call, which avoids depending on
// initialisation order between source files.
TFrm_SelecionaContaBancaria::Geracao &TFrm_SelecionaContaBancaria::GerarTitulos()
{
    static Geracao geracao;
    return geracao;
}

TFrm_SelecionaContaBancaria::Envio &TFrm_SelecionaContaBancaria::EnviarEmail()
{
    static Envio envio;
    return envio;
}

TFrm_SelecionaContaBancaria::TFrm_SelecionaContaBancaria(QWidget *pai, const QSqlDatabase &db, Cadeia &parcelas)
    : QDialog(pai)
    , m_db(db)
    , m_parcelas(parcelas)
{
    setObjectName(QStringLiteral("Frm_SelecionaContaBancaria"));
    setWindowTitle(QStringLiteral("Selecionar Conta Bancária"));
    auto *titulo = new QLabel(QStringLiteral("Selecionar Conta Bancária - Geração"), this);
    QFont grande = titulo->font();
    grande.setBold(true);
    grande.setPixelSize(17);
    titulo->setFont(grande);
    auto *subtitulo = new QLabel(QStringLiteral("Velq"), this);

    auto *escolha = new QGroupBox(QStringLiteral("Selecionar Conta Bancária"), this);
    // The ids are significant: 0 is the main account and 1 the secondary one. ContaEscolhida and
    // RgContaBancariaClick both test these numbers.
    RgContaBancaria = new QButtonGroup(escolha);
    auto *opcoes = new QHBoxLayout(escolha);
    const QString textos[] = {QStringLiteral("Utilizar Conta Principal"), QStringLiteral("Selecionar Conta Secundária")};
    for (int i = 0; i < 2; ++i) {
        auto *r = new QRadioButton(textos[i], escolha);
        RgContaBancaria->addButton(r, i);
        opcoes->addWidget(r);
    }
    RgContaBancaria->button(0)->setChecked(true);

    GbContaPrincipal = new QGroupBox(QStringLiteral("Conta Principal"), this);
    EdtAgencia = new QLineEdit(GbContaPrincipal);
    EdtConta = new QLineEdit(GbContaPrincipal);
    CbBanco = new QComboBox(GbContaPrincipal);
    for (QLineEdit *e : {EdtAgencia, EdtConta})
        e->setReadOnly(true);
    CbBanco->setEnabled(false);
    CbBanco->setMinimumWidth(260);
    auto *principal = new QFormLayout(GbContaPrincipal);
    principal->addRow(QStringLiteral("Código da Agência"), EdtAgencia);
    principal->addRow(QStringLiteral("Número da Conta"), EdtConta);
    principal->addRow(QStringLiteral("Código do Banco"), CbBanco);

    DBGCobrancaBancaria = new QTableWidget(0, 4, this);
    DBGCobrancaBancaria->setObjectName(QStringLiteral("DBGCobrancaBancaria"));
    DBGCobrancaBancaria->setHorizontalHeaderLabels(
        {QStringLiteral("Código"), QStringLiteral("Banco"), QStringLiteral("Agência"), QStringLiteral("Conta")});
    DBGCobrancaBancaria->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGCobrancaBancaria->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGCobrancaBancaria->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGCobrancaBancaria->horizontalHeader()->setStretchLastSection(true);
    DBGCobrancaBancaria->verticalHeader()->hide();
    // Starts hidden to match the main account being preselected; RgContaBancariaClick later swaps
    // the table with the main account's box.
    DBGCobrancaBancaria->hide();

    auto *instrucoes = new QGroupBox(QStringLiteral("Instruções para boletos"), this);
    auto *linhas = new QFormLayout(instrucoes);
    const QString marcadores[] = {QStringLiteral("Primeira Instrução..."), QStringLiteral("Segunda Instrução..."),
                                  QStringLiteral("Terceira Instrução...")};
    // Holds the addresses of the member pointers, so the loop can create each field and store it
    // in its member.
    QLineEdit **edits[] = {&Edit1, &Edit2, &Edit3};
    for (int i = 0; i < 3; ++i) {
        *edits[i] = new QLineEdit(instrucoes);
        (*edits[i])->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        (*edits[i])->setPlaceholderText(marcadores[i]);
        (*edits[i])->setMaxLength(100);
        linhas->addRow(QStringLiteral("Linha %1 =").arg(i + 1), *edits[i]);
    }

    BtnGerarTitulos = new QPushButton(QStringLiteral("Gerar &Títulos"), this);
    QFont negrito = BtnGerarTitulos->font();
    negrito.setBold(true);
    BtnGerarTitulos->setFont(negrito);
    // Evaluated once, here: a handler installed after the dialog is built does not enable the
    // button.
    BtnGerarTitulos->setEnabled(bool(GerarTitulos()));
    // The slips' e-mail needs the slip-title builder of the collection screen.
    BtnEmail = new QPushButton(QStringLiteral("&Email..."), this);
    BtnEmail->setEnabled(bool(EnviarEmail()));
    // This handler receives the dialog and the instalments, but no account record, unlike the one
    // for generating titles.
    connect(BtnEmail, &QPushButton::clicked, this, [this] {
        if (EnviarEmail())
            EnviarEmail()(this, m_parcelas);
    });
    BtnCancelar = new QPushButton(QStringLiteral("&Voltar"), this);
    connect(BtnGerarTitulos, &QPushButton::clicked, this, &TFrm_SelecionaContaBancaria::BtnGerarTitulosClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(RgContaBancaria, &QButtonGroup::idClicked, this, &TFrm_SelecionaContaBancaria::RgContaBancariaClick);
    // The signal's row and column are dropped, because mostrarMensagens reads the current row
    // through ContaEscolhida. Clicking the same row again reloads its messages and discards typed
    // changes.
    connect(DBGCobrancaBancaria, &QTableWidget::cellClicked, this, &TFrm_SelecionaContaBancaria::mostrarMensagens);

    auto *botoes = new QHBoxLayout;
    botoes->addWidget(BtnEmail);
    botoes->addStretch();
    botoes->addWidget(BtnGerarTitulos);
    botoes->addWidget(BtnCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addWidget(subtitulo);
    layout->addWidget(escolha);
    layout->addWidget(GbContaPrincipal);
    layout->addWidget(DBGCobrancaBancaria);
    layout->addWidget(instrucoes);
    layout->addStretch(1);
    layout->addLayout(botoes);
    resize(560, 420);

    // The accounts must be loaded before the messages. An exception is reported here rather than
    // leaving the constructor, so the window still opens with whatever was loaded by then.
    try {
        lerContas();
        mostrarMensagens();
    } catch (...) {
        TratarErro(std::current_exception());
    }
}

void TFrm_SelecionaContaBancaria::lerContas()
{
    const auto texto = [this](const char *chave) { return ContaCobranca::LerConfiguracao(m_db, ContaCobranca::Principal, QString::fromLatin1(chave)).toString(); };
    EdtAgencia->setText(texto("COBRANCACODIGOAGENCIA"));
    EdtConta->setText(texto("COBRANCABANCONUMEROCONTA"));
    // The stored text is shown as stored, also when the list no longer holds it.
    const QString banco = texto("COBRANCACODIGOBANCO");
    CbBanco->addItems(ListaBancosCobranca());
    if (!banco.isEmpty() && CbBanco->findText(banco) < 0)
        CbBanco->addItem(banco);
    // With no bank stored and no blank entry in the list, findText gives -1 and the combo shows
    // nothing. ContaEscolhida then returns an empty bank and BtnGerarTitulosClick refuses to go
    // on.
    CbBanco->setCurrentIndex(CbBanco->findText(banco));

    SqlQuery q(m_db);
    // Lists just the accounts marked 'S' for collection. The column order of the select is also
    // the order of the table's columns, since the loop copies by index.
    q.setSql(QStringLiteral("select CC_CODIGO, CC_COBRANCACODIGOBANCO, CC_COBRANCACODIGOAGENCIA, CC_COBRANCABANCONUMEROCONTA "
                            "from CONFIGURACOES_COBRANCA where CC_GERARCOBRANCA = 'S' order by CC_CODIGO"));
    for (q.open(); !q.eof(); q.next()) {
        const int linha = DBGCobrancaBancaria->rowCount();
        DBGCobrancaBancaria->insertRow(linha);
        for (int c = 0; c < 4; ++c)
            DBGCobrancaBancaria->setItem(linha, c, new QTableWidgetItem(q.value(c).toString()));
        // Keeps the code as a number beside its displayed text, so ContaEscolhida needs no
        // conversion from text.
        DBGCobrancaBancaria->item(linha, 0)->setData(Qt::UserRole, q.value(0).toInt());
    }
    // Gives the secondary choice a row to start from, so switching to it shows that account's
    // messages at once.
    if (DBGCobrancaBancaria->rowCount() > 0)
        DBGCobrancaBancaria->selectRow(0);
}

// Builds the record from the controls as they stand, so the lines carry what the user typed and
// not what is stored. With the secondary option checked and a current row whose code is 7, conta
// becomes 7 and banco that row's text. If no row is current it falls back to the main account's
// bank and leaves conta at its default.
ContaTitulos TFrm_SelecionaContaBancaria::ContaEscolhida() const
{
    ContaTitulos c;
    const int linha = DBGCobrancaBancaria->currentRow();
    if (RgContaBancaria->checkedId() == 1 && linha >= 0) {
        c.conta = DBGCobrancaBancaria->item(linha, 0)->data(Qt::UserRole).toInt();
        c.banco = DBGCobrancaBancaria->item(linha, 1)->text();
    } else {
        c.banco = CbBanco->currentText();
    }
    c.linhas[0] = Edit1->text();
    c.linhas[1] = Edit2->text();
    c.linhas[2] = Edit3->text();
    return c;
}

void TFrm_SelecionaContaBancaria::RgContaBancariaClick(int indice)
{
    if (indice == 1 && DBGCobrancaBancaria->rowCount() == 0) {
        Dialogos::MessageDlg(QStringLiteral("Não existe nenhuma conta bancária secundária cadastrada para geração de boletos."),
                             Dialogos::Tipo::Aviso, Dialogos::BotaoOk);
        // Checking a button from code does not emit idClicked, so this method is not entered
        // again. That is why indice is also set to 0, letting the lines below restore the main
        // account's view.
        RgContaBancaria->button(0)->setChecked(true);
        indice = 0;
    }
    GbContaPrincipal->setVisible(indice == 0);
    DBGCobrancaBancaria->setVisible(indice == 1);
    try {
        // The messages belong to the account, so they are reloaded on every switch, including the
        // forced return to the main account.
        mostrarMensagens();
    } catch (...) {
        TratarErro(std::current_exception());
    }
}

// The chosen account's three messages, replacing what was typed.
void TFrm_SelecionaContaBancaria::mostrarMensagens()
{
    // Asks ContaEscolhida for the account, so the messages shown belong to the same account that
    // generation would use.
    const int conta = ContaEscolhida().conta;
    QLineEdit *edits[] = {Edit1, Edit2, Edit3};
    for (int i = 0; i < 3; ++i)
        edits[i]->setText(ContaCobranca::LerConfiguracao(m_db, conta, QString::fromLatin1(Mensagens[i])).toString());
}

void TFrm_SelecionaContaBancaria::BtnGerarTitulosClick()
{
    const ContaTitulos conta = ContaEscolhida();
    // Stops before the handler runs when the account has no bank; a bank made up of spaces counts
    // as missing.
    if (conta.banco.trimmed().isEmpty()) {
        Dialogos::MessageDlg(QStringLiteral("A conta bancária selecionada não possui banco informado.\rInforme o banco nas configurações "
                                            "de cobrança antes de gerar os títulos."),
                             Dialogos::Tipo::Aviso, Dialogos::BotaoOk);
        return;
    }
    // The button is disabled when no handler was set at construction, and this test covers a
    // direct call as well. The dialog does not close itself here, so closing is left to the
    // handler or the user.
    if (GerarTitulos())
        GerarTitulos()(this, conta, m_parcelas);
}

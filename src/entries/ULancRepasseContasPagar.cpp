/*
 * Collects the instalments of a supplier's payable in an editable in-memory grid, then hands them
 * to Confirmar or gives the operation up through Cancelar. The constructor leaves the dataset
 * empty; the caller fills it with AdicionarParcela, and showEvent loads the names and the accounts
 * to choose from. Every post refreshes the totals, and parcelas() is the one reader of the rows
 * for both the totals and the confirmation. m_conta stays 0 until Confirmar has returned a code.
 */
#include "entries/ULancRepasseContasPagar.h"

#include "platform/data/DataSource.h"
#include "platform/data/ErroBanco.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using ds::FieldType;
using namespace ContaPagarRepasse;

namespace {

const char *const FormatoValor = "###,###,###,##0.00";

// Name, caption and colour are read as Latin-1, so an accented caption from a UTF-8 source would
// come out garbled; the callers here pass plain ASCII. The colour goes into the style sheet as it
// stands and must be valid there.
QPushButton *Botao(QWidget *pai, const char *nome, const char *texto, const char *cor)
{
    auto *b = new QPushButton(QString::fromLatin1(texto), pai);
    b->setObjectName(QString::fromLatin1(nome));
    // In a dialog an auto-default button is pressed by Enter; switched off, Enter in the grid or
    // the combo cannot confirm or cancel by accident.
    b->setAutoDefault(false);
    b->setMinimumHeight(36);
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; font-weight: bold; }").arg(QLatin1String(cor)));
    return b;
}

} // namespace

// The window flags ask for a title bar alone, which leaves out the close button. The data is
// copied into m_dados, so the caller's object may go away while the dialog is open.
Tfrm_DadosRepasseContaPagar::Tfrm_DadosRepasseContaPagar(QWidget *owner, const QSqlDatabase &db, const Dados &dados)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , LblCodigoFornecedor(new QLabel(this))
    , LblFornecedor(new QLabel(this))
    , CbConta(new QComboBox(this))
    , DBGrid1(new ds::DbGrid(this))
    , LblTotalParcelas(new QLabel(this))
    , LblTotalCredito(new QLabel(this))
    , Panel2(Botao(this, "Panel2", "CONFIRMAR", "#2e7d32"))
    , Panel3(Botao(this, "Panel3", "CANCELAR", "#c62828"))
    , m_db(db)
    , m_dados(dados)
{
    setObjectName(QStringLiteral("frm_DadosRepasseContaPagar"));
    setWindowTitle(QStringLiteral("Velq - Dados Conta a Pagar"));
    CbConta->setObjectName(QStringLiteral("CbConta"));
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));

    // The definitions go in before createDataSet makes the fields from them; labels, format and
    // the text handler are then set on the finished fields.
    ClientDataSet1.addFieldDef(QStringLiteral("PARCELA"), FieldType::Integer);
    ClientDataSet1.addFieldDef(QStringLiteral("VENCIMENTO"), FieldType::Date);
    ClientDataSet1.addFieldDef(QStringLiteral("VALOR"), FieldType::Currency);
    ClientDataSet1.createDataSet();
    ClientDataSet1.field(QStringLiteral("PARCELA")).setDisplayLabel(QStringLiteral("Parcela"));
    ClientDataSet1.field(QStringLiteral("VENCIMENTO")).setDisplayLabel(QStringLiteral("Vencimento"));
    ds::Field &valor = ClientDataSet1.field(QStringLiteral("VALOR"));
    valor.setDisplayLabel(QStringLiteral("Valor Parcela"));
    valor.setDisplayFormat(QString::fromLatin1(FormatoValor));
    // Typed without thousands points; a text that is no number leaves the value.
    valor.onSetText = [](ds::Field &f, const QString &texto) {
        // Points are dropped before parsing: "1.234,56" becomes "1234,56" and is stored as that
        // amount. A point therefore never counts as a decimal mark, and "10.50" is read as 1050.
        if (const auto v = Currency::parseBr(QString(texto).remove(u'.')))
            f.setValue(QVariant::fromValue(*v));
    };
    // The total follows posted rows: a value still being typed in the grid is not in the label
    // until its row is posted.
    ClientDataSet1.afterPost = [this](ds::DataSet &) { AtualizarTotais(); };
    auto *fonte = new ds::DataSource(&ClientDataSet1, DBGrid1);
    DBGrid1->setDataSource(fonte);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);

    auto *aviso = new QLabel(QStringLiteral("Será gerada uma conta a pagar com as parcelas abaixo para o fornecedor informado no lançamento. "
                                            "As parcelas e seus campos podem ser alterados na lista; o total das parcelas deve conferir com o "
                                            "total do crédito ao fornecedor. \"Cancelar\" faz os lançamentos efetuados perderem o vínculo com "
                                            "o fornecedor."),
                             this);
    aviso->setWordWrap(true);
    aviso->setStyleSheet(QStringLiteral("color: #c62828; font-weight: bold;"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(aviso);
    layout->addWidget(LblCodigoFornecedor);
    layout->addWidget(LblFornecedor);
    layout->addWidget(new QLabel(QStringLiteral("Previsão para pagamento:"), this));
    layout->addWidget(CbConta);
    layout->addWidget(DBGrid1, 1);
    auto *totais = new QHBoxLayout;
    totais->addWidget(new QLabel(QStringLiteral("TOTAL PARCELAS: R$"), this));
    totais->addWidget(LblTotalParcelas);
    totais->addStretch();
    totais->addWidget(new QLabel(QStringLiteral("TOTAL CRÉDITO FORNECEDOR: R$"), this));
    totais->addWidget(LblTotalCredito);
    layout->addLayout(totais);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(Panel2);
    botoes->addWidget(Panel3);
    layout->addLayout(botoes);
    resize(560, 420);

    connect(Panel2, &QPushButton::clicked, this, &Tfrm_DadosRepasseContaPagar::Panel2Click);
    connect(Panel3, &QPushButton::clicked, this, &Tfrm_DadosRepasseContaPagar::Panel3Click);
    // There are no rows yet, so the instalments start at zero, while the credit label already
    // shows its final figure.
    AtualizarTotais();
}

// Rows keep the order of the calls, and parcelas() returns them in that order. Each post also
// fires afterPost, so the totals are right again after every call.
void Tfrm_DadosRepasseContaPagar::AdicionarParcela(const Parcela &p)
{
    ClientDataSet1.append();
    ClientDataSet1.field(QStringLiteral("PARCELA")).setValue(p.numero);
    ClientDataSet1.field(QStringLiteral("VENCIMENTO")).setValue(p.vencimento);
    ClientDataSet1.field(QStringLiteral("VALOR")).setValue(QVariant::fromValue(p.valor));
    ClientDataSet1.post();
}

// Runs at each showing, so the accounts are read afresh and an earlier choice in the combo is
// replaced by the proposed one.
void Tfrm_DadosRepasseContaPagar::showEvent(QShowEvent *evento)
{
    LblCodigoFornecedor->setText(QStringLiteral("Código Fornecedor: ") + QString::number(m_dados.fornecedor));
    LblFornecedor->setText(m_dados.nomeFornecedor);
    // Contas sets this to the position to preselect; left untouched, it means the first account.
    int proposta = 0;
    m_contas = Contas(m_db, m_dados.locacao, proposta);
    // The combo is filled in the order of m_contas, so a combo index is also a list index.
    // Panel2Click relies on that; sorting or filtering one without the other would pick the wrong
    // account.
    CbConta->clear();
    for (const Conta &c : m_contas)
        CbConta->addItem(c.texto);
    CbConta->setCurrentIndex(proposta);
    QDialog::showEvent(evento);
}

// Ends only through its two buttons.
void Tfrm_DadosRepasseContaPagar::reject() {}

// Sums the rows as parcelas() reads them; with no rows the default Currency, zero, comes back.
Currency Tfrm_DadosRepasseContaPagar::totalParcelas() const
{
    Currency total;
    for (const Parcela &p : parcelas())
        total += p.valor;
    return total;
}

// Reading means walking the dataset's own cursor, hence the const_cast in a const method. The
// cursor is put back afterwards, so the user's current row in the grid stays where it was. Call it
// with no row being edited, as Panel2Click does by posting first.
QList<Parcela> Tfrm_DadosRepasseContaPagar::parcelas() const
{
    QList<Parcela> lista;
    auto &d = const_cast<ds::MemDataSet &>(ClientDataSet1);
    const ds::Bookmark marca = d.bookmark();
    for (d.first(); !d.eof(); d.next())
        lista.append({d.field(QStringLiteral("PARCELA")).asInteger(), d.field(QStringLiteral("VENCIMENTO")).asDate(),
                      d.field(QStringLiteral("VALOR")).asCurrency()});
    // An empty dataset has no row to return to, so the bookmark is checked before it is used.
    if (d.bookmarkValid(marca))
        d.gotoBookmark(marca);
    return lista;
}

// Both labels are formatted by the same toBr, which is what lets Panel2Click compare the amounts
// as texts.
void Tfrm_DadosRepasseContaPagar::AtualizarTotais()
{
    LblTotalParcelas->setText(totalParcelas().toBr());
    LblTotalCredito->setText(m_dados.totalCredito.toBr());
}

// Posts, recomputes, checks and only then writes. Each early return leaves the dialog open with
// its rows, so the user can correct them and confirm again.
void Tfrm_DadosRepasseContaPagar::Panel2Click()
{
    // A row still in edit or insert would be missing from the list and the total, so it is posted
    // before either is read.
    if (ClientDataSet1.state() != ds::DataSetState::Browse)
        ClientDataSet1.post();
    AtualizarTotais();
    const QList<Parcela> lista = parcelas();
    if (lista.isEmpty()) {
        Dialogos::MessageBox(QStringLiteral("Informe ao menos uma parcela para a conta a pagar."), QStringLiteral("Atenção"),
                             Dialogos::MB_OK | Dialogos::MB_ICONWARNING);
        return;
    }
    // The labels were refreshed just above, so the texts are current. Three instalments of 33,33
    // give 99,99 against a credit of 100,00 and bring up the question; with 33,34 in the last one
    // it is skipped. Only an explicit yes goes on with a difference.
    if (LblTotalParcelas->text() != LblTotalCredito->text()
        && Dialogos::MessageDlg(QStringLiteral("Atenção, valor total das parcelas não confere com o valor total do crédito ao fornecedor ")
                                    + m_dados.nomeFornecedor + QStringLiteral(".\r\rValor Parcelas: R$") + LblTotalParcelas->text()
                                    + QStringLiteral("\rValor a ser lançado: R$") + LblTotalCredito->text()
                                    + QStringLiteral("\r\rDeseja prosseguir com o lançamento da conta a pagar mesmo assim?"),
                                Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao)
               != Dialogos::Sim)
        return;
    const int escolhida = CbConta->currentIndex();
    try {
        // With no account in the combo the index is -1, and value() returns the inline fallback
        // instead of reading outside the list. If Confirmar throws, the assignment does not happen
        // and ContaPagar() still answers 0.
        m_conta = Confirmar(m_db, m_dados, lista, m_contas.value(escolhida, Conta{{}, {}, true}));
    } catch (const ErroBanco &e) {
        Dialogos::MessageDlg(QStringLiteral("Não foi possível inserir a conta a pagar.\r\rMensagem nativa: ") + e.mensagem(), Dialogos::Tipo::Erro,
                             Dialogos::BotaoOk);
        return;
    }
    Dialogos::MessageBox(QStringLiteral("Conta a Pagar incluída com sucesso para o fornecedor ") + m_dados.nomeFornecedor
                             + QStringLiteral("!\r\rConta Pagar\r\nCódigo: ") + QString::number(m_conta) + QStringLiteral("\r\nFornecedor: ")
                             + m_dados.nomeFornecedor + QStringLiteral("\r\nQtde Parcelas: ") + QString::number(lista.size())
                             + QStringLiteral("\r\nValor Total: R$") + m_dados.totalCredito.toBr()
                             + QStringLiteral("\r\rLançamento(s) anterior(es) vinculado(s) com a conta a pagar."),
                         QStringLiteral("Atenção (Salvar)"), Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
    accept();
}

// Anything but a yes keeps the dialog open and the entries as they are.
void Tfrm_DadosRepasseContaPagar::Panel3Click()
{
    if (Dialogos::MessageDlg(QStringLiteral("Atenção, lançamento efetuado anteriormente perderá o vinculo com o fornecedor ")
                                 + m_dados.nomeFornecedor
                                 + QStringLiteral(".\r\rDeseja realmente fechar o lançamento da conta a pagar ao fornecedor informado no "
                                                  "lançamento efetuado anteriormente?"),
                             Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao)
        != Dialogos::Sim)
        return;
    Cancelar(m_db, m_dados);
    // The base method is named explicitly because this class's own reject() is empty: calling that
    // one would leave the dialog on screen.
    QDialog::reject();
}

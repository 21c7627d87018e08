/*
 * Asks where the money of an entry goes: nowhere, to an agency's cash or to a bank account. The
 * constructor fixes the signed amount, judges the typed one and fills both lists from the
 * database. Each change of option or list runs atualizar(), which rebuilds the description from
 * Escolha(). Advancing closes the dialog only when the amount and the choice both pass, and the
 * outcome stays readable in Escolha() and Descricao().
 */
#include "sales/UIncluiVendaLancamentos_MovimentoFinanceiro.h"

#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <functional>

namespace {

const QString NaoInformada = QStringLiteral("NÃO INFORMADA");

// The first column of sql must be the integer code, since it becomes the item's data. The
// placeholder added first carries no data, which is how Escolha() tells that nothing was picked;
// it is the sole item when the query returns no rows.
void preencher(QComboBox *lista, const QSqlDatabase &db, const QString &sql, const std::function<QString(const SqlQuery &)> &item)
{
    lista->addItem(NaoInformada);
    SqlQuery q(db);
    q.setSql(sql);
    q.open();
    for (; !q.eof(); q.next())
        lista->addItem(item(q), q.value(0).toInt());
}

} // namespace

// Sign and validity are kept apart: 150 typed for a payment gives m_valor -150 and is still valid,
// because the check reads valor before the sign is applied. Zero passes only with a positive
// parteImobiliaria; a negative valor fails whatever the share.
Tfrm_incluiVendaLancamentos_MovimentoFinanceiro::Tfrm_incluiVendaLancamentos_MovimentoFinanceiro(QWidget *pai, const QSqlDatabase &db,
                                                                                                 Currency valor, bool credito,
                                                                                                 Currency parteImobiliaria)
    : QDialog(pai)
    , m_valor(credito ? valor : -valor)
    , m_valorValido(valor > Currency() || (valor.isZero() && parteImobiliaria > Currency()))
{
    setObjectName(QStringLiteral("frm_incluiVendaLancamentos_MovimentoFinanceiro"));
    setWindowTitle(QStringLiteral("INFORMAR MOVIMENTAÇÃO FINANCEIRA"));
    auto *titulo = new QLabel(QStringLiteral("MOVIMENTAÇÃO FINANCEIRA - INFORMATIVO"), this);
    QFont negrito = titulo->font();
    negrito.setBold(true);
    negrito.setPixelSize(16);
    titulo->setFont(negrito);

    auto *grupo = new QGroupBox(QStringLiteral("Movimentar"), this);
    RgMovimentar = new QButtonGroup(grupo);
    auto *opcoes = new QHBoxLayout(grupo);
    // The index becomes the button id, which is later cast straight to Movimentar, so the order of
    // these texts has to follow the enumerator values.
    const QString textos[] = {QStringLiteral("Não Movimentar"), QStringLiteral("Caixa"), QStringLiteral("Conta Bancária")};
    for (int i = 0; i < 3; ++i) {
        auto *r = new QRadioButton(textos[i], grupo);
        RgMovimentar->addButton(r, i);
        opcoes->addWidget(r);
    }
    RgMovimentar->button(0)->setChecked(true);

    CbAgencia = new QComboBox(this);
    CbAgencia->setObjectName(QStringLiteral("CbAgencia"));
    preencher(CbAgencia, db, QStringLiteral("SELECT AC_CODIGO, AC_NOME FROM AGENCIA ORDER BY AC_NOME"),
              [](const SqlQuery &q) { return ItemAgencia(q.value(0).toInt(), q.value(1).toString()); });
    CbConta = new QComboBox(this);
    CbConta->setObjectName(QStringLiteral("CbConta"));
    // Accounts whose CC_GERARCOBRANCA is null are left out along with the 'S' ones, because SQL
    // then finds the comparison unknown.
    preencher(CbConta, db,
              QStringLiteral("SELECT CC_CODIGO, CC_COBRANCACODIGOBANCO, CC_COBRANCACODIGOAGENCIA, CC_COBRANCADIGITOAGENCIA, CC_AGENCIA "
                             "FROM CONFIGURACOES_COBRANCA WHERE (CC_GERARCOBRANCA <> 'S') ORDER BY CC_CODIGO"),
              [](const SqlQuery &q) {
                  return ItemConta(q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString());
              });
    for (QComboBox *c : {CbAgencia, CbConta})
        c->setMinimumWidth(320);

    EdtValor = new QLineEdit(QStringLiteral("R$ ") + m_valor.toBr(), this);
    EdtValor->setReadOnly(true);
    EdtDescricao = new QLineEdit(this);
    EdtDescricao->setReadOnly(true);
    EdtDescricao->setMinimumWidth(520);
    BtnAvancar = new QPushButton(QStringLiteral("AVANÇAR AGORA"), this);
    BtnAvancar->setObjectName(QStringLiteral("BtnAvancar"));

    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("Valor"), EdtValor);
    campos->addRow(QStringLiteral("CAIXA"), CbAgencia);
    campos->addRow(QStringLiteral("CONTA CORRENTE"), CbConta);
    campos->addRow(QStringLiteral("Descrição da movimentação"), EdtDescricao);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addWidget(grupo);
    layout->addLayout(campos);
    layout->addWidget(BtnAvancar, 0, Qt::AlignRight);

    connect(RgMovimentar, &QButtonGroup::idClicked, this, [this] { atualizar(); });
    // Connected only after the lists are filled: the first item added moves the index from -1 to 0
    // and would call atualizar() before EdtDescricao exists.
    connect(CbAgencia, &QComboBox::currentIndexChanged, this, [this] { atualizar(); });
    connect(CbConta, &QComboBox::currentIndexChanged, this, [this] { atualizar(); });
    connect(BtnAvancar, &QPushButton::clicked, this, [this] { BtnAvancarClick(); });
    atualizar();
}

EscolhaMovimento Tfrm_incluiVendaLancamentos_MovimentoFinanceiro::Escolha() const
{
    EscolhaMovimento e;
    e.movimentar = static_cast<Movimentar>(RgMovimentar->checkedId());
    // Only the list of the checked option counts, so a selection left in the other one is ignored.
    // With the cash option and an agency of code 7, codigo becomes 7; with the placeholder, codigo
    // and item keep their defaults.
    const QComboBox *lista = e.movimentar == Movimentar::Caixa ? CbAgencia : e.movimentar == Movimentar::Conta ? CbConta : nullptr;
    if (lista && lista->currentData().isValid()) {
        e.codigo = lista->currentData().toInt();
        e.item = lista->currentText();
    }
    return e;
}

QString Tfrm_incluiVendaLancamentos_MovimentoFinanceiro::Descricao() const
{
    return EdtDescricao->text();
}

void Tfrm_incluiVendaLancamentos_MovimentoFinanceiro::atualizar()
{
    const Movimentar m = static_cast<Movimentar>(RgMovimentar->checkedId());
    CbAgencia->setEnabled(m == Movimentar::Caixa);
    CbConta->setEnabled(m == Movimentar::Conta);
    EdtDescricao->setText(DescricaoMovimentacao(Escolha(), m_valor));
}

void Tfrm_incluiVendaLancamentos_MovimentoFinanceiro::BtnAvancarClick()
{
    const QString recusa = m_valorValido ? RecusaAvancar(Escolha()) : MensagemValorNaoPositivo;
    if (!recusa.isEmpty()) {
        // Set only by a refused amount and kept from then on; a refusal of the choice leaves it as
        // it was.
        m_recusaDita = m_recusaDita || !m_valorValido;
        Dialogos::MessageBox(recusa, QStringLiteral("Atenção (Lançamento)"), Dialogos::MB_OK | Dialogos::MB_ICONWARNING);
        return;
    }
    accept();
}

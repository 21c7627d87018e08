/*
 * Shows one receipt's data and lets the user change its payment date and bank account in the
 * in-memory dataset the caller passes by reference. AlterarDadosDoRecibo is the way in: it turns
 * away an empty list or a settled receipt, then runs the dialog between two optional callback
 * calls. Gravar pushes the date through its field binding, writes the account by hand and posts;
 * closing in another way cancels the pending edit in done().
 */
#include "receipts/URecibosLocacoesAlteraData.h"

#include "common/forms/ControlesFiltro.h"
#include "ledger/ContasBancarias.h"
#include "platform/data/DataSource.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/MemDataSet.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"
#include "receipts/QuitacaoRecibos.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A shown value of the receipt: the display text of the first of the
// fields that holds one (the form computes some of them; the run's own
// fields stand in while it does not).
QString Texto(const ds::MemDataSet &d, std::initializer_list<const char *> campos)
{
    // The order of the names is their priority, and a null field counts like a missing one: with
    // LO_DATAFIMLOCACAO null, the end date comes from FIMCONTRATO.
    for (const char *campo : campos)
        if (const ds::Field *f = d.findField(QLatin1String(campo)); f && !f->isNull())
            return f->displayText();
    return {};
}

bool Bloqueado(const ds::MemDataSet &d, const QString &modoRecibo)
{
    // A BLOQUEADO that holds a value decides alone, so "N" means not blocked without asking
    // ReciboBloqueado.
    if (const ds::Field *f = d.findField(QStringLiteral("BLOQUEADO")); f && !f->isNull())
        return f->asString() == QStringLiteral("S");
    return ReciboBloqueado(d, modoRecibo);
}

} // namespace

TFrmRecibosLocacoesAlteraData::TFrmRecibosLocacoesAlteraData(QWidget *dono, const QSqlDatabase &db, ds::MemDataSet &cabecalhos,
                                                             const QString &modoRecibo, bool banco)
    : QDialog(dono)
    , m_cabecalhos(cabecalhos)
    , DsRecLocTemp(new ds::DataSource(&cabecalhos, this))
{
    setWindowTitle(QStringLiteral("RECIBO - Dados"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Titulo(this, QStringLiteral("Dados do Recibo")));

    auto *campos = new QFormLayout;
    // The text is read once, while the dialog is built, so computed fields must already hold their
    // values by then.
    auto rotulo = [&](const char *legenda, std::initializer_list<const char *> campo) {
        auto *l = new QLabel(Texto(cabecalhos, campo), this);
        campos->addRow(QString::fromUtf8(legenda), l);
        return l;
    };
    LblLocacao = rotulo("Locação:", {"RL_LOCACAO"});
    LblNome = rotulo("Locatário/Proprietário:", {"CL_NOME"});
    LblEndereco = rotulo("Endereço:", {"IM_ENDERECO"});
    LblMesRef = rotulo("Mês/Ref:", {"RL_MESREF"});
    LblInicio = rotulo("Início Locação:", {"LO_DATAINICIOLOCACAO", "INICIOCONTRATO"});
    LblFim = rotulo("Fim Locação:", {"LO_DATAFIMLOCACAO", "FIMCONTRATO"});
    EdtDataPagamento = new QLineEdit(this);
    EdtDataPagamento->setFixedWidth(100);
    ds::FieldBinding::ligar(EdtDataPagamento, DsRecLocTemp, QStringLiteral("RL_DATAPGTO"));
    campos->addRow(QStringLiteral("Data Pagamento:"), EdtDataPagamento);
    CbContaBancaria = new QComboBox(this);
    CbContaBancaria->setMinimumWidth(420);
    campos->addRow(QStringLiteral("Conta Bancária:"), CbContaBancaria);
    layout->addLayout(campos);
    auto *nota = new QLabel(QStringLiteral("Caso o pgto for pela conta corrente, a conta movimentada será a selecionada a cima!"), this);
    nota->setStyleSheet(QStringLiteral("color: red"));
    layout->addWidget(nota);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    BtnGravar = new QPushButton(QStringLiteral("&Gravar"), this);
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    botoes->addWidget(BtnGravar);
    botoes->addWidget(BtnCancelar);
    layout->addLayout(botoes);
    connect(BtnGravar, &QPushButton::clicked, this, [this] { BtnGravarClick(); });
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    // The date can be typed while RL_CODIGO is null and the receipt is not blocked; if either
    // condition fails the field is read-only.
    EdtDataPagamento->setReadOnly(!cabecalhos.field(QStringLiteral("RL_CODIGO")).isNull() || Bloqueado(cabecalhos, modoRecibo));
    // With banco false the list stays empty and disabled, and BtnGravarClick then leaves the
    // account field alone.
    if (banco)
        preencherContas(db);
    else
        CbContaBancaria->setEnabled(false);
}

TFrmRecibosLocacoesAlteraData::~TFrmRecibosLocacoesAlteraData() = default;

// The accounts that do not generate bank collection, each with its code as
// the entry's data; the receipt's own account chosen (else the first).
void TFrmRecibosLocacoesAlteraData::preencherContas(const QSqlDatabase &db)
{
    // A database error does not stop the dialog from opening; the placeholder below then fills the
    // list.
    try {
        for (const Razao::ContaBancaria &conta : Razao::ContasBancarias(db))
            CbContaBancaria->addItem(conta.entrada(), conta.codigo);
    } catch (const ErroBanco &) {
    }
    // This entry carries no data, so currentData() is invalid and saving does not touch the
    // account.
    if (CbContaBancaria->count() == 0)
        CbContaBancaria->addItem(QStringLiteral("CONTA BANCÁRIA"));
    const int vinculada = CbContaBancaria->findData(m_cabecalhos.field(QStringLiteral("CONTABANCARIAVINCULADA")).value());
    CbContaBancaria->setCurrentIndex(vinculada >= 0 ? vinculada : 0);
}

void TFrmRecibosLocacoesAlteraData::BtnGravarClick()
{
    // When gravar() throws, the dialog stays open with the focus back on the date and nothing is
    // posted.
    try {
        if (auto *ligacao = EdtDataPagamento->findChild<ds::FieldBinding *>())
            ligacao->gravar();
    } catch (const std::exception &) {
        EdtDataPagamento->setFocus();
        return;
    }
    ds::Field &conta = m_cabecalhos.field(QStringLiteral("CONTABANCARIAVINCULADA"));
    const QVariant escolhida = CbContaBancaria->currentData();
    // The account is written when the list is enabled, the entry has a code and that code differs
    // from the stored one: with 3 stored and 3 chosen no edit starts here.
    if (CbContaBancaria->isEnabled() && escolhida.isValid() && escolhida.toInt() != conta.asInteger()) {
        if (m_cabecalhos.state() == ds::DataSetState::Browse)
            m_cabecalhos.edit();
        conta.setAsInteger(escolhida.toInt());
    }
    // Still in Browse means neither the date nor the account opened an edit, so there is nothing
    // to post.
    if (m_cabecalhos.state() != ds::DataSetState::Browse)
        m_cabecalhos.post();
    accept();
}

void TFrmRecibosLocacoesAlteraData::done(int resultado)
{
    // accept() arrives here after the post. Cancelar, Esc and the window's close button arrive
    // with Rejected, and the unposted edit is dropped.
    if (resultado != Accepted && m_cabecalhos.state() != ds::DataSetState::Browse)
        m_cabecalhos.cancel();
    QDialog::done(resultado);
}

void AlterarDadosDoRecibo(QWidget *dono, const QSqlDatabase &db, ds::MemDataSet &cabecalhos, const QString &modoRecibo, bool banco,
                          const std::function<void(bool)> &camposCalculados)
{
    if (!cabecalhos.isActive() || cabecalhos.isEmpty())
        return;
    if (cabecalhos.field(QStringLiteral("QUITADO")).asString() == QStringLiteral("S")) {
        Dialogos::MessageBox(QStringLiteral("Recibo já quitado. Não será possivel executar esta tarefa."),
                             QStringLiteral("Atenção (alteração)"), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        return;
    }
    if (camposCalculados)
        camposCalculados(true);
    {
        // The inner block destroys the dialog, with its data source on this dataset, before the
        // computed fields are switched off.
        TFrmRecibosLocacoesAlteraData dialogo(dono, db, cabecalhos, modoRecibo, banco);
        dialogo.exec();
    }
    if (camposCalculados)
        camposCalculados(false);
}

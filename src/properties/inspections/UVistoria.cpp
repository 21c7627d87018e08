/*
 * Edits the current row of an item dataset in a modal dialog. The two inputs are bound to that row
 * through a data source, under field names given by the caller, so the same dialog serves tables
 * with different columns. The caller chooses the header with MostrarImovel or MostrarModelo and
 * then calls Exibir. BtnOKClick needs the dataset in edit or insert state, and posts and accepts.
 * Accepting and rejecting both pass through done, which cancels whatever is still pending and
 * saves the window state.
 */
#include "properties/inspections/UVistoria.h"

#include "common/forms/EdicaoMaiusculas.h"
#include "common/library/ArquivosIni.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"
#include "common/forms/ControlesEdicao.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// File, section and key of the window setting. Exibir reads and done writes through the same
// three, so a change here makes the saved choice start over.
const QString ArquivoConfiguracao = QStringLiteral("CONFIGURACAO");
const QString Secao = QStringLiteral("VISTORIA");
const QString Chave = QStringLiteral("Maximizado");

// Tells whether the row has changes still to be posted. It is asked before the post, after it and
// on closing.
bool Editando(const ds::DataSet &d)
{
    return d.state() == ds::DataSetState::Edit || d.state() == ds::DataSetState::Insert;
}

} // namespace

// The dataset is kept by reference and its row is edited in place, with no copy, so it must
// outlive the dialog.
TFrm_Vistoria::TFrm_Vistoria(QWidget *parent, ds::ClientDataSet &itens, const QString &campoPeca, const QString &campoSituacao)
    : QDialog(parent)
    , m_itens(itens)
    , DsVistoria(new ds::DataSource(&itens, this))
{
    setObjectName(QStringLiteral("Frm_Vistoria"));
    setWindowTitle(QStringLiteral("IMÓVEL - Vistoria do Imóvel"));
    auto *v = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("Vistoria do Imóvel"), this);
    QFont negrito = titulo->font();
    negrito.setBold(true);
    negrito.setPointSize(negrito.pointSize() + 4);
    titulo->setFont(negrito);
    v->addWidget(titulo);

    GBDescricao = new QGroupBox(QStringLiteral("Imóvel"), this);
    auto *cabecalho = new QFormLayout(GBDescricao);
    LblDescricao = new QLabel(QStringLiteral("Código:"), GBDescricao);
    DBTDescricao = new QLabel(GBDescricao);
    DBTDescricao->setObjectName(QStringLiteral("DBTDescricao"));
    cabecalho->addRow(LblDescricao, DBTDescricao);
    LblEndereco = new QLabel(QStringLiteral("Endereço:"), GBDescricao);
    DBTEndereco = new QLabel(GBDescricao);
    DBTEndereco->setObjectName(QStringLiteral("DBTEndereco"));
    cabecalho->addRow(LblEndereco, DBTEndereco);
    v->addWidget(GBDescricao);

    auto *item = new QFormLayout;
    EdtDescr = new QLineEdit(this);
    EdtDescr->setObjectName(QStringLiteral("EdtDescr"));
    // The same 30 characters that ItensVistoria declares for the piece column.
    EdtDescr->setMaxLength(30);
    DigitarEmMaiusculas(EdtDescr);
    ds::FieldBinding::ligar(EdtDescr, DsVistoria, campoPeca);
    item->addRow(QStringLiteral("Peça"), EdtDescr);
    DBMemoDescricao = new QPlainTextEdit(this);
    DBMemoDescricao->setObjectName(QStringLiteral("DBMemoDescricao"));
    ds::FieldBinding::ligar(DBMemoDescricao, DsVistoria, campoSituacao);
    item->addRow(QStringLiteral("Situação"), DBMemoDescricao);
    v->addLayout(item, 1);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    BtnOK = new QPushButton(QStringLiteral("&Gravar"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    BtnOK->setAutoDefault(false);
    botoes->addWidget(BtnOK);
    botoes->addWidget(BtnCancelar);
    v->addLayout(botoes);
    connect(BtnOK, &QPushButton::clicked, this, Seguro([this] { BtnOKClick(); }));
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    resize(560, 420);
}

void TFrm_Vistoria::MostrarImovel(const QString &codigo, const QString &endereco)
{
    GBDescricao->setTitle(QStringLiteral("Imóvel"));
    LblDescricao->setText(QStringLiteral("Código:"));
    DBTDescricao->setText(codigo);
    DBTEndereco->setText(endereco);
}

// A template has no address, so that row of the header is hidden and the first one shows its name
// instead of a code.
void TFrm_Vistoria::MostrarModelo(const QString &descricao)
{
    GBDescricao->setTitle(QStringLiteral("Modelo"));
    LblDescricao->setText(QStringLiteral("Descrição:"));
    DBTDescricao->setText(descricao);
    LblEndereco->hide();
    DBTEndereco->hide();
}

// Returns the result of exec, which is Accepted only after a post that went through. A setting
// never saved reads as "N", and anything but "S" opens the dialog at its normal size.
int TFrm_Vistoria::Exibir()
{
    if (LerIniPersonalizado(ArquivoConfiguracao, Secao, Chave, QStringLiteral("N")) == QLatin1String("S"))
        setWindowState(windowState() | Qt::WindowMaximized);
    return exec();
}

QString TFrm_Vistoria::MensagemCamposVazios()
{
    return QStringLiteral("Não foi possível gravar o registro. Por favor, preencha os campos \"Peça\" e \"Situação\".");
}

// A text of blanks counts as filled.
void TFrm_Vistoria::BtnOKClick()
{
    // Without a pending edit there is nothing to post, so this is reported and the dialog stays
    // open.
    if (!Editando(m_itens)) {
        Dialogos::MessageBox(QStringLiteral("Não foi possível gravar o registro. Tabela não está em edição."), QStringLiteral("Erro (Gravar)"),
                             Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        return;
    }
    // The widgets are checked, not the dataset's fields, so the test is on what the user sees.
    if (EdtDescr->text().isEmpty() || DBMemoDescricao->toPlainText().isEmpty()) {
        Dialogos::MessageBox(MensagemCamposVazios(), QStringLiteral("Erro (Gravar)"), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        return;
    }
    // A refused post keeps the item in edit and the dialog open with what
    // was typed.
    m_itens.post();
    // The state tells whether the post went through: once it has left edit and insert, the dialog
    // can close.
    if (!Editando(m_itens))
        accept();
}

// After a successful post there is nothing to cancel. On Cancelar or Esc the pending row is
// dropped before closing, so the shared dataset is not left in edit behind the dialog.
void TFrm_Vistoria::done(int resultado)
{
    if (Editando(m_itens))
        m_itens.cancel();
    QString valor = isMaximized() ? QStringLiteral("S") : QStringLiteral("N");
    LerGravarIniPersonalizado(ArquivoConfiguracao, QStringLiteral("GRAVA"), Secao, Chave, valor, valor);
    QDialog::done(resultado);
}

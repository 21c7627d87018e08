/*
 * Edits until which month a rental's receipts are blocked, separately for paying the owner and
 * receiving from the tenant, and stores it in LOCACOES. From the receipts form,
 * BloquearLocacaoDoRecibo fills the dialog from the current header, runs it, rereads the row with
 * LerBloqueio and copies the result to the rental's receipts in memory. From the rental registry,
 * showEvent fills it from dynamic properties instead. Either way Preencher must have set the
 * rental before BtnOKClick saves, as the update is addressed by it.
 */
#include "receipts/UBloqueio.h"

#include "common/library/FuncoesData.h"
#include "platform/core/Relogio.h"
#include "common/forms/ControlesFiltro.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/MemDataSet.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The letters the block columns hold. Reading compares with "S" alone, so any other content counts
// as not blocked.
const QString Sim = QStringLiteral("S");
const QString Nao = QStringLiteral("N");

// One side of the block: its check box, its month and what an empty month
// of a checked box is refused with.
struct Lado
{
    QCheckBox *marca;
    QLineEdit *mes;
    const char *semMes;
};

// Five characters are just enough for a month written "MM/YY".
QLineEdit *EditMes(QWidget *dono)
{
    auto *e = new QLineEdit(dono);
    e->setMaxLength(5);
    e->setFixedWidth(60);
    return e;
}

// Empty text is returned as it is, because BtnOKClick recognises a missing month by its being
// empty.
QString MesNormalizado(const QString &texto)
{
    const QString t = texto.trimmed();
    return t.isEmpty() ? t : NormalizaReferencia(t);
}

} // namespace

// Gives nothing both when the rental does not exist and when the database fails; a caller cannot
// tell the two apart and should keep what it has.
std::optional<BloqueioLocacao> LerBloqueio(const QSqlDatabase &db, int locacao)
{
    BloqueioLocacao b;
    b.locacao = locacao;
    try {
        SqlQuery q(db);
        q.setSql(QStringLiteral("select LO_BLOQUEIOPROP, LO_BLOQUEIOPROPMES, LO_BLOQUEIOLOC, LO_BLOQUEIOLOCMES from LOCACOES "
                                "where LO_CODIGO = :PCODIGO"));
        q.setParam(QStringLiteral("PCODIGO"), locacao);
        q.open();
        if (q.eof())
            return std::nullopt;
        b.proprietario = q.asString(QStringLiteral("LO_BLOQUEIOPROP")) == Sim;
        b.mesProprietario = q.asString(QStringLiteral("LO_BLOQUEIOPROPMES")).trimmed();
        b.locatario = q.asString(QStringLiteral("LO_BLOQUEIOLOC")) == Sim;
        b.mesLocatario = q.asString(QStringLiteral("LO_BLOQUEIOLOCMES")).trimmed();
    } catch (const ErroBanco &) {
        return std::nullopt;
    }
    return b;
}

TFrmBloqueio::TFrmBloqueio(QWidget *dono, const QSqlDatabase &db)
    : QDialog(dono)
    , m_db(db)
{
    setWindowTitle(QStringLiteral("LOCAÇÕES - Bloqueio"));
    setMinimumWidth(340);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Titulo(this, QStringLiteral("Bloqueio de Recibos")));

    CBBloquearProprietario = new QCheckBox(QStringLiteral("Bloquear Pagamento ao Proprietário"), this);
    EdtMesProprietario = EditMes(this);
    CBBloquearLocatario = new QCheckBox(QStringLiteral("Bloquear Recebimento do Locatário"), this);
    EdtMesLocatario = EditMes(this);
    for (auto [marca, mes] : {std::pair{CBBloquearProprietario, EdtMesProprietario}, std::pair{CBBloquearLocatario, EdtMesLocatario}}) {
        layout->addWidget(marca);
        auto *linha = new QHBoxLayout;
        linha->addSpacing(20);
        linha->addWidget(new QLabel(QStringLiteral("Até Mês"), this));
        linha->addWidget(mes);
        linha->addStretch();
        layout->addLayout(linha);
        // Matches the unchecked box the dialog starts with; from then on the toggled connection
        // below keeps the two in step.
        mes->setEnabled(false);
        mes->installEventFilter(this);
        // Unchecking only disables the month. Its text stays, returns if the box is checked again,
        // and is saved along with the "N".
        connect(marca, &QCheckBox::toggled, mes, &QWidget::setEnabled);
        connect(mes, &QLineEdit::editingFinished, mes, [mes] { mes->setText(MesNormalizado(mes->text())); });
    }

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    BtnOK = new QPushButton(QStringLiteral("&Confirmar"), this);
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    botoes->addWidget(BtnOK);
    botoes->addWidget(BtnCancelar);
    layout->addLayout(botoes);
    connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(); });
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TFrmBloqueio::~TFrmBloqueio() = default;

// Checking a box here emits toggled, which is what enables its month. Setting m_locacao also tells
// showEvent that the dialog is already filled.
void TFrmBloqueio::Preencher(const BloqueioLocacao &b)
{
    m_locacao = b.locacao;
    CBBloquearProprietario->setChecked(b.proprietario);
    EdtMesProprietario->setText(b.mesProprietario);
    CBBloquearLocatario->setChecked(b.locatario);
    EdtMesLocatario->setText(b.mesLocatario);
}

void TFrmBloqueio::showEvent(QShowEvent *evento)
{
    // Opened from the rental registry: its current rental, once.
    const QVariant locacao = property("LO_CODIGO");
    // A show event can come more than once, and filling again would discard what the user typed; a
    // nonzero m_locacao prevents that. The property is invalid when the opener did not set it.
    if (locacao.isValid() && m_locacao == 0) {
        BloqueioLocacao b;
        b.locacao = locacao.toInt();
        b.proprietario = property("LO_BLOQUEIOPROP").toString().trimmed() == Sim;
        b.mesProprietario = property("LO_BLOQUEIOPROPMES").toString().trimmed();
        b.locatario = property("LO_BLOQUEIOLOC").toString().trimmed() == Sim;
        b.mesLocatario = property("LO_BLOQUEIOLOCMES").toString().trimmed();
        Preencher(b);
    }
    QDialog::showEvent(evento);
}

// Entering an empty month offers last month.
bool TFrmBloqueio::eventFilter(QObject *objeto, QEvent *evento)
{
    auto *mes = qobject_cast<QLineEdit *>(objeto);
    // A month already typed is left alone. The event still goes on to the base class, so the edit
    // receives its focus as usual.
    if (mes && evento->type() == QEvent::FocusIn && mes->text().trimmed().isEmpty())
        mes->setText(ReferenciaAnterior(DataParaReferencia(Relogio::Hoje())));
    return QDialog::eventFilter(objeto, evento);
}

void TFrmBloqueio::BtnOKClick()
{
    const Lado lados[] = {
        {CBBloquearProprietario, EdtMesProprietario, "Informe até que mês o pagamento ao proprietário fica bloqueado."},
        {CBBloquearLocatario, EdtMesLocatario, "Informe até que mês o recebimento do locatário fica bloqueado."},
    };
    // Both sides are checked before anything is written, and the first one lacking a month stops
    // the save.
    for (const Lado &l : lados) {
        // Normalised again because an edit that still has the focus, as when the button is pressed
        // by its shortcut, has not emitted editingFinished.
        l.mes->setText(MesNormalizado(l.mes->text()));
        if (l.marca->isChecked() && l.mes->text().isEmpty()) {
            Dialogos::MessageBox(QString::fromUtf8(l.semMes), QStringLiteral("Atenção (Bloqueio)"),
                                 Dialogos::MB_OK | Dialogos::MB_ICONWARNING);
            // Focusing the empty month also triggers eventFilter, which puts last month in as a
            // suggestion.
            l.mes->setFocus();
            return;
        }
    }
    try {
        SqlQuery q(m_db);
        // One statement writes both sides, so the row never holds one side new and the other old.
        q.setSql(QStringLiteral("update LOCACOES set LO_BLOQUEIOPROP = :PPROP, LO_BLOQUEIOPROPMES = :PPROPMES, "
                                "LO_BLOQUEIOLOC = :PLOC, LO_BLOQUEIOLOCMES = :PLOCMES where LO_CODIGO = :PCODIGO"));
        q.setParam(QStringLiteral("PPROP"), CBBloquearProprietario->isChecked() ? Sim : Nao);
        q.setParam(QStringLiteral("PPROPMES"), EdtMesProprietario->text());
        q.setParam(QStringLiteral("PLOC"), CBBloquearLocatario->isChecked() ? Sim : Nao);
        q.setParam(QStringLiteral("PLOCMES"), EdtMesLocatario->text());
        q.setParam(QStringLiteral("PCODIGO"), m_locacao);
        q.execSql();
    } catch (const ErroBanco &e) {
        Dialogos::MessageBox(QStringLiteral("Não foi possível gravar o bloqueio: ") + e.mensagem(), QStringLiteral("Erro (Gravar)"),
                             Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        // The dialog stays open with the user's choices, so the save can be tried again.
        return;
    }
    accept();
}

// Works on the rental of the current header and does nothing when there is no receipt in memory.
void BloquearLocacaoDoRecibo(QWidget *dono, const QSqlDatabase &db, ds::MemDataSet &cabecalhos)
{
    if (!cabecalhos.isActive() || cabecalhos.isEmpty())
        return;
    // Taken before the loop below moves the cursor, after which the field would give another
    // receipt's rental.
    const int locacao = cabecalhos.field(QStringLiteral("RL_LOCACAO")).asInteger();
    // Looks the field up at each call, so inside the loop it refers to the receipt being visited.
    auto campo = [&](const char *nome) -> ds::Field & { return cabecalhos.field(QLatin1String(nome)); };
    {
        BloqueioLocacao atual;
        atual.locacao = locacao;
        atual.proprietario = campo("LO_BLOQUEIOPROP").asString().trimmed() == Sim;
        atual.mesProprietario = campo("LO_BLOQUEIOPROPMES").asString().trimmed();
        atual.locatario = campo("LO_BLOQUEIOLOC").asString().trimmed() == Sim;
        atual.mesLocatario = campo("LO_BLOQUEIOLOCMES").asString().trimmed();
        TFrmBloqueio dialogo(dono, db);
        dialogo.Preencher(atual);
        dialogo.exec();
    }
    // Read back whichever button closed the dialog: the receipts take what the table holds,
    // including, after "Cancelar", a block saved meanwhile at another workstation. If the read
    // gives nothing they are left unchanged.
    const auto lido = LerBloqueio(db, locacao);
    if (!lido)
        return;
    const BloqueioLocacao &b = *lido;
    // Every receipt of the rental in memory, not only the current one: a
    // month-by-month run holds several.
    const ds::Bookmark atual = cabecalhos.bookmark();
    // Keeps the grids from following the cursor through the loop; it must be matched by
    // enableControls at the end.
    cabecalhos.disableControls();
    for (cabecalhos.first(); !cabecalhos.eof(); cabecalhos.next()) {
        // Receipts without a rental are excluded by the NULL test rather than left to a comparison
        // of numbers.
        if (campo("RL_LOCACAO").isNull() || campo("RL_LOCACAO").asInteger() != locacao)
            continue;
        cabecalhos.edit();
        campo("LO_BLOQUEIOPROP").setAsString(b.proprietario ? Sim : Nao);
        campo("LO_BLOQUEIOPROPMES").setAsString(b.mesProprietario);
        campo("LO_BLOQUEIOLOC").setAsString(b.locatario ? Sim : Nao);
        campo("LO_BLOQUEIOLOCMES").setAsString(b.mesLocatario);
        cabecalhos.post();
    }
    // The cursor goes back before the controls are enabled, so the grids reappear on the receipt
    // the user had selected.
    cabecalhos.gotoBookmark(atual);
    cabecalhos.enableControls();
}

/*
 * Builds three small modal filters that narrow a contract search: by payment day, by payment day
 * plus bank, and by form of payment with an optional bank. Each one turns the checked option into
 * a result field when OK is pressed and only then accepts, so a cancelled dialog leaves its result
 * fields as they were. The bank filter extends the day filter by filling the body its base leaves
 * empty, and its OK handler ends in the base's. The bank lists share helpers that load the grid,
 * hide it while it is irrelevant and read its current row.
 */
#include "receipts/UFiltroRecibosSelecao.h"

#include "common/data/Cadeia.h"
#include "common/forms/ControlesFiltro.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The banks of `sql` ("Código" shown "00", "Descrição"), opened at once in a
// grid that a double click answers with `escolher`.
ds::DbGrid *GradeDeBancos(QDialog *dono, const QSqlDatabase &db, const QString &sql, Cadeia *&bancos,
                          const std::function<void()> &escolher)
{
    // Handing back the grid while setting `bancos` by reference lets the caller keep both; the
    // dialog is passed as owner of the grid, dataset and data source.
    auto *grade = new ds::DbGrid(dono);
    grade->setObjectName(QStringLiteral("GradeBancos"));
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    bancos = new Cadeia(dono, QStringLiteral("QrBancos"), QStringLiteral("BANCOS"), sql);
    bancos->declarar({{"BN_CODIGO", ds::FieldType::Integer, 0, "Código", DefCampo::Juntado, "00"},
                      {"BN_DESCRICAO", ds::FieldType::String, 51, "Descrição", DefCampo::Juntado}});
    // The connection has to be set before open(), which runs the query on it.
    bancos->dst().setDatabase(db);
    bancos->setReadOnly(true);
    bancos->open();
    grade->setDataSource(new ds::DataSource(bancos, dono));
    // `escolher` is captured by value because the caller's function object is a temporary that is
    // gone by the time a row is double clicked.
    QObject::connect(grade, &ds::DbGrid::cellDoubleClicked, dono, [escolher] { escolher(); });
    return grade;
}

QPushButton *BotaoOk(QWidget *dono, QVBoxLayout *v)
{
    // The leading stretch pushes the button to the right edge. Connecting it is left to the
    // constructors.
    auto *ok = Botao(dono, QStringLiteral("&OK"));
    ok->setObjectName(QStringLiteral("BtnOK"));
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(ok);
    v->addLayout(botoes);
    return ok;
}

// The bank list shows only while `opcao` is chosen.
void BancosSoCom(QButtonGroup *grupo, int opcao, QLabel *rotulo, ds::DbGrid *grade)
{
    const auto mostrar = [=](int id) {
        rotulo->setVisible(id == opcao);
        grade->setVisible(id == opcao);
    };
    // idClicked fires on clicks, not for an option preset in code, so the first state is applied
    // by hand: the bank dialog opens on Selecionado with its list shown, the payment form dialog
    // on Todas with it hidden.
    mostrar(grupo->checkedId());
    QObject::connect(grupo, &QButtonGroup::idClicked, grade, mostrar);
}

QString BancoEscolhido(Cadeia &bancos)
{
    // The chosen bank is simply the grid's current row, read through the dataset. A closed or
    // empty list gives an empty string instead of a field read with no row behind it.
    return bancos.isActive() && !bancos.isEmpty() ? bancos.field(QStringLiteral("BN_CODIGO")).asString() : QString();
}

} // namespace

TFrm_FiltroRecibosSelecaoDia::TFrm_FiltroRecibosSelecaoDia(QWidget *dono, const QString &nota)
    : QDialog(dono)
{
    setObjectName(QStringLiteral("Frm_FiltroRecibosSelecao"));
    setWindowTitle(QStringLiteral("Seleção"));
    auto *v = new QVBoxLayout(this);
    v->addWidget(Titulo(this, QStringLiteral("Selecione o Filtro")));
    RGDia = GrupoOpcoes(this, QStringLiteral(" Dia Pagamento"), {QStringLiteral("&Todos"), QStringLiteral("&Selecionado")}, Todos, v);
    PnDia = new QWidget(this);
    EdtDia = new QLineEdit(PnDia);
    EdtDia->setObjectName(QStringLiteral("EdtDia"));
    EdtDia->setValidator(new QIntValidator(0, 31, EdtDia));
    EdtDia->setMaxLength(2);
    EdtDia->setFixedWidth(40);
    auto *hd = new QHBoxLayout(PnDia);
    hd->addWidget(new QLabel(QStringLiteral("Até dia"), PnDia));
    hd->addWidget(EdtDia);
    hd->addWidget(new QLabel(nota, PnDia), 1);
    PnDia->hide();
    v->addWidget(PnDia);
    // An empty slot between the day panel and OK, which takes the spare height. A derived dialog
    // adds its widgets to this layout; added to the outer one they would land below the OK button.
    m_corpo = new QWidget(this);
    (new QVBoxLayout(m_corpo))->setContentsMargins(0, 0, 0, 0);
    v->addWidget(m_corpo, 1);
    BtnOK = BotaoOk(this, v);

    connect(RGDia, &QButtonGroup::idClicked, this, [this](int id) {
        PnDia->setVisible(id == Selecionado);
        if (id == Selecionado)
            EdtDia->setFocus();
    });
    // This is the one connection of OK for the bank dialog too, which makes none of its own. A
    // second one there would run the handler twice per click.
    connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(); });
}

void TFrm_FiltroRecibosSelecaoDia::BtnOKClick()
{
    if (RGDia->checkedId() == Selecionado)
        FDiaLimite = EdtDia->text().toInt();
    accept();
}

TFrm_FiltroRecibosSelecaoBanco::TFrm_FiltroRecibosSelecaoBanco(QWidget *dono, const QSqlDatabase &db)
    : TFrm_FiltroRecibosSelecaoDia(dono, QStringLiteral("Informe o dia de pagamento ao proprietário"))
{
    // The base constructor has already run, so the body and BtnOK exist and the controls here go
    // above the button.
    QLayout *corpo = m_corpo->layout();
    RGOrdem = GrupoOpcoes(this, QStringLiteral(" Bancos"), {QStringLiteral("&Todos"), QStringLiteral("&Selecionado")}, Selecionado,
                     corpo);
    LblBancos = new QLabel(QStringLiteral("Bancos"), this);
    corpo->addWidget(LblBancos);
    GradeBancos = GradeDeBancos(this,
                                db,
                                QStringLiteral("select DISTINCT BN.BN_CODIGO, BN.BN_DESCRICAO\n"
                                               "FROM clientes cl\n"
                                               "left outer join BANCOS BN on BN.BN_CODIGO = CL.CL_BANCO\n"
                                               "order by BN.BN_DESCRICAO"),
                                QrBancos,
                                [this] {
                                    // The option is checked before OK is clicked because
                                    // BtnOKClick decides by checkedId(). A double click thus
                                    // equals selecting the row, choosing Selecionado and pressing
                                    // OK, and the day is stored as well.
                                    RGOrdem->button(Selecionado)->setChecked(true);
                                    BtnOK->click();
                                });
    corpo->addWidget(GradeBancos);
    BancosSoCom(RGOrdem, Selecionado, LblBancos, GradeBancos);
    resize(420, 420);
}

void TFrm_FiltroRecibosSelecaoBanco::BtnOKClick()
{
    // The row of the clients without a bank gives an empty code, listed as all banks.
    FFiltroBanco = RGOrdem->checkedId() == Todos ? QStringLiteral("TODOS") : BancoEscolhido(*QrBancos);
    // Comes last because the base stores the day and then accepts: FFiltroBanco must be set before
    // the dialog closes.
    TFrm_FiltroRecibosSelecaoDia::BtnOKClick();
}

TFrm_FiltroRecibosSelecaoCarteira::TFrm_FiltroRecibosSelecaoCarteira(QWidget *dono, const QSqlDatabase &db)
    : QDialog(dono)
{
    setObjectName(QStringLiteral("Frm_FiltroRecibosSelecaoCarteira"));
    setWindowTitle(QStringLiteral("Carteira - Seleção"));
    auto *v = new QVBoxLayout(this);
    v->addWidget(Titulo(this, QStringLiteral("Selecione a Carteira")));
    RGOrdem = GrupoOpcoes(this, QStringLiteral(" Carteira"),
                     {QStringLiteral("&Todas"), QStringLiteral("&Dinheiro"), QStringLiteral("Cheque Todos &Bancos"),
                      QStringLiteral("Cheque Banco &Selecionado")},
                     Todas, v);
    LblBancos = new QLabel(QStringLiteral("Bancos"), this);
    v->addWidget(LblBancos);
    // The list joins the cheque banks of clients with those of the contracts. The union drops
    // repeats across both halves, so a bank used in both appears once; no order is requested.
    GradeBancos = GradeDeBancos(this,
                                db,
                                QStringLiteral("select DISTINCT BN.BN_CODIGO, BN.BN_DESCRICAO\n"
                                               "FROM clientes cl\n"
                                               "left outer join BANCOS BN on BN.BN_CODIGO = CL.CL_CHEQUEBANCO\n"
                                               "union\n"
                                               "select DISTINCT BN.BN_CODIGO, BN.BN_DESCRICAO\n"
                                               "FROM locacoes lo\n"
                                               "left outer join BANCOS BN on BN.BN_CODIGO = LO.lo_chequebanco"),
                                QrBancos,
                                [this] {
                                    // As in the bank dialog, the option goes first so that the
                                    // handler takes the bank branch and reads the row just double
                                    // clicked.
                                    RGOrdem->button(ChequeBanco)->setChecked(true);
                                    BtnOK->click();
                                });
    v->addWidget(GradeBancos, 1);
    BancosSoCom(RGOrdem, ChequeBanco, LblBancos, GradeBancos);
    BtnOK = BotaoOk(this, v);
    connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(); });
    resize(420, 420);
}

void TFrm_FiltroRecibosSelecaoCarteira::BtnOKClick()
{
    // One string carries both kinds of answer: a fixed word for the first three options, or a bank
    // code for the last. Whoever reads FFiltroCarteira must test for the words before treating it
    // as a code.
    switch (RGOrdem->checkedId()) {
    case Todas:
        FFiltroCarteira = QStringLiteral("TODOS");
        break;
    case Dinheiro:
        FFiltroCarteira = QStringLiteral("DINHEIRO");
        break;
    case ChequeTodos:
        FFiltroCarteira = QStringLiteral("CHEQUE");
        break;
    // Reached for ChequeBanco, the remaining option. The result is empty when the bank list has no
    // rows.
    default:
        FFiltroCarteira = BancoEscolhido(*QrBancos);
    }
    accept();
}

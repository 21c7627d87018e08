/*
 * Lists the contracts with their fire and surety insurance, narrows the list to policies due by a
 * chosen date and renews one policy at a time. The list window owns the ListaFiltrada and filters
 * it; the renewal dialog reads the old policy from the list's current row, updates LOCACOES
 * directly and then has the list run its filter again. Both insurances share the same code, told
 * apart by a SeguroLocacao holding a title and a column prefix.
 */
#include "contracts/reajustes/URenovacaoSeguros.h"

#include "clients/ControlesCliente.h"
#include "common/data/Cadeia.h"
#include "common/data/UDM.h"
#include "common/forms/ControlesFiltro.h"
#include "common/library/DireitosUsuario.h"
#include "contracts/reajustes/ListaFiltrada.h"
#include "platform/core/Relogio.h"
#include "platform/data/DataSource.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString FormatoData = QStringLiteral("dd/MM/yyyy");
// The second value is the start of the column names, which Coluna and the update statement
// complete.
const SeguroLocacao Incendio{QStringLiteral("Seguro Incêndio"), QStringLiteral("LO_SEGUROINCENDIO")};
const SeguroLocacao Fianca{QStringLiteral("Seguro Fiança"), QStringLiteral("LO_SEGUROFIANCA")};

// The outer join keeps a contract whose tenant has no client row. The alias LO is part of the
// agreement with BtnAplicarClick, whose condition is written with it.
QString SqlSeguros()
{
    return QStringLiteral("select LO.LO_CODIGO, CL.CL_NOME, LO.LO_SEGUROINCENDIOAPOLICE, LO.LO_SEGUROINCENDIOVENCIMENTO, "
                          "LO.LO_SEGUROINCENDIOCOMPANHIA, LO.LO_SEGUROFIANCAAPOLICE, LO.LO_SEGUROFIANCAVENCIMENTO, "
                          "LO.LO_SEGUROFIANCACOMPANHIA from LOCACOES LO "
                          "left outer join CLIENTES CL on CL.CL_CODIGO = LO.LO_LOCATARIO "
                          "where LO.LO_EXCLUIDA <> 'S' order by LO.LO_CODIGO");
}

// Joins prefix and part: "LO_SEGUROFIANCA" with "APOLICE" gives LO_SEGUROFIANCAAPOLICE.
QString Coluna(const SeguroLocacao &s, const char *parte) { return s.colunas + QLatin1String(parte); }

} // namespace

// DsLocacoes is built on the dataset inside m_lista, so m_lista has to be declared before it in
// the class, because members are initialised in declaration order.
TFrm_RenovacaoSeguros::TFrm_RenovacaoSeguros(QWidget *dono, TDM &dm)
    : QDialog(dono)
    , EdtData(EditData(this))
    , BtnAplicar(Botao(this, QStringLiteral("Aplicar")))
    , GridSeguros(new ds::DbGrid(this))
    , BtnRenovarIncendio(Botao(this, QStringLiteral("Renovar Seguro Incêndio...")))
    , BtnRenovarFianca(Botao(this, QStringLiteral("Renovar Seguro Fiança...")))
    , BtnFechar(Botao(this, QStringLiteral("&Fechar")))
    , m_dm(dm)
    , m_lista(std::make_unique<ListaFiltrada>(
          QStringLiteral("cds_locacoes"), QStringLiteral("LOCACOES"), SqlSeguros(), dm.SQLConnect(),
          QList<ListaFiltrada::Coluna>{{"LO_CODIGO", "Código"},
                                       {"CL_NOME", "Nome Locatário"},
                                       {"LO_SEGUROINCENDIOAPOLICE", "Apólice Seguro Incêndio"},
                                       {"LO_SEGUROINCENDIOVENCIMENTO", "Vencimento Seguro Incêndio"},
                                       {"LO_SEGUROINCENDIOCOMPANHIA", "Companhia do Seguro Incêndio"},
                                       {"LO_SEGUROFIANCAAPOLICE", "Apólice Seguro Fiança"},
                                       {"LO_SEGUROFIANCAVENCIMENTO", "Vencimento Seguro Fiança"},
                                       {"LO_SEGUROFIANCACOMPANHIA", "Companhia do Seguro Fiança"}}))
    , DsLocacoes(new ds::DataSource(&m_lista->cadeia(), this))
    // Renewing writes contracts: a consult-only user sees the list alone.
    , m_podeRenovar(DireitosUsuario::Flag(QStringLiteral("US_CADLOCACOES")) != QLatin1String("C"))
{
    setObjectName(QStringLiteral("Frm_RenovacaoSeguros"));
    setWindowTitle(QStringLiteral("SEGUROS - Renovação"));
    EdtData->setObjectName(QStringLiteral("EdtData"));
    EdtData->setText(Relogio::Hoje().toString(FormatoData));
    GridSeguros->setObjectName(QStringLiteral("GridSeguros"));
    GridSeguros->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridSeguros->setDataSource(DsLocacoes);
    MostrarSoCampos(GridSeguros, m_lista->campos());
    auto *data = new QHBoxLayout;
    data->addWidget(new QLabel(QStringLiteral("Seguros a vencer até a seguinte data:"), this));
    data->addWidget(EdtData);
    data->addWidget(BtnAplicar);
    data->addStretch();
    auto *base = new QHBoxLayout;
    base->addWidget(BtnRenovarIncendio);
    base->addWidget(BtnRenovarFianca);
    base->addStretch();
    base->addWidget(BtnFechar);
    auto *v = new QVBoxLayout(this);
    v->addWidget(Titulo(this, QStringLiteral("Relação de Seguros para Renovação")));
    v->addWidget(new QLabel(QStringLiteral("Sistema Velquora"), this));
    v->addLayout(data);
    v->addWidget(GridSeguros, 1);
    v->addLayout(base);
    resize(900, 520);
    BtnRenovarIncendio->setVisible(m_podeRenovar);
    BtnRenovarFianca->setVisible(m_podeRenovar);
    // BtnAplicarClick throws when the date is invalid, so it is not connected bare like the
    // renewal buttons.
    connect(BtnAplicar, &QPushButton::clicked, this, Seguro([this] { BtnAplicarClick(); }));
    connect(BtnRenovarIncendio, &QPushButton::clicked, this, [this] { renovar(Incendio); });
    connect(BtnRenovarFianca, &QPushButton::clicked, this, [this] { renovar(Fianca); });
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(DsLocacoes, &ds::DataSource::scrolled, this, &TFrm_RenovacaoSeguros::DsLocacoesDataChange);
    connect(DsLocacoes, &ds::DataSource::dataSetChanged, this, &TFrm_RenovacaoSeguros::DsLocacoesDataChange);
    // Sets the buttons for the row already loaded, which no signal announces after the connections
    // are made.
    DsLocacoesDataChange();
}

// Members are destroyed before the QWidget base deletes its children. Left to that, the grid and
// the source would for a while point at a dataset already gone with m_lista.
TFrm_RenovacaoSeguros::~TFrm_RenovacaoSeguros()
{
    // The grid and its source go before the list they show.
    delete GridSeguros;
    delete DsLocacoes;
}

// Lets the renewal dialog read the current row; the reference is good only while this window
// lives.
ds::DataSet &TFrm_RenovacaoSeguros::lista() { return m_lista->cadeia(); }

// A policy can be renewed only if the current contract has a due date for it, so the two buttons
// may differ on the same row. Testing for a row first keeps the fields from being read when there
// is none.
void TFrm_RenovacaoSeguros::DsLocacoesDataChange()
{
    const bool tem = lista().isActive() && !lista().isEmpty();
    BtnRenovarIncendio->setEnabled(tem && !lista().field(QStringLiteral("LO_SEGUROINCENDIOVENCIMENTO")).isNull());
    BtnRenovarFianca->setEnabled(tem && !lista().field(QStringLiteral("LO_SEGUROFIANCAVENCIMENTO")).isNull());
}

// Filters the list by the typed date, and is also called by the renewal dialog after saving. The
// base list is restored before the date is checked, so an invalid date leaves no earlier filter
// behind.
void TFrm_RenovacaoSeguros::BtnAplicarClick()
{
    m_lista->restaurarBase();
    const QDate data = QDate::fromString(EdtData->text(), FormatoData);
    if (!data.isValid())
        throw std::invalid_argument(QStringLiteral("'%1' não é uma data válida").arg(EdtData->text()).toStdString());
    // One due policy is enough: with a limit at the end of January, a contract whose fire
    // insurance ends in January is listed even if its surety insurance ends in August. The single
    // PDATA value serves both comparisons.
    m_lista->reabrir(QStringLiteral("(LO.LO_SEGUROFIANCAVENCIMENTO <= :PDATA OR LO.LO_SEGUROINCENDIOVENCIMENTO <= :PDATA)"),
                     {{QStringLiteral("PDATA"), data}});
    // When nothing is due the base list comes back, and the buttons are updated before the message
    // box holds up the method.
    if (lista().isEmpty()) {
        m_lista->restaurarBase();
        DsLocacoesDataChange();
        Dialogos::MessageBox(QStringLiteral("Nenhuma seguro para renovar até a data informada!"), QStringLiteral("Atenção (Renovação)"),
                             Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
    }
    DsLocacoesDataChange();
}

// Checks the right again besides hiding the buttons, so no path through here opens the dialog for
// a consult-only user. The dialog is modal, which keeps the list on the same contract meanwhile.
void TFrm_RenovacaoSeguros::renovar(const SeguroLocacao &seguro)
{
    if (!m_podeRenovar)
        return;
    TFrm_RenovacaoSeguro dialogo(*this, m_dm, seguro);
    dialogo.exec();
}

// Takes the old policy from the list's current row, so the list must not be empty. The labels are
// filled once here and do not follow the list afterwards.
TFrm_RenovacaoSeguro::TFrm_RenovacaoSeguro(TFrm_RenovacaoSeguros &lista, TDM &dm, const SeguroLocacao &seguro)
    : QDialog(&lista)
    , GrpSeguro(new QGroupBox(seguro.titulo, this))
    , EdtApolice(new QLineEdit(GrpSeguro))
    , EdtVencimento(EditData(GrpSeguro, QStringLiteral("!99/99/9900;1;_")))
    , EdtCompanhia(new QLineEdit(GrpSeguro))
    , BtnRenovar(Botao(this, QStringLiteral("Gravar")))
    , BtnCancelar(Botao(this, QStringLiteral("&Cancelar")))
    , m_lista(lista)
    , m_dm(dm)
    , m_seguro(seguro)
{
    setObjectName(QStringLiteral("Frm_RenovacaoSeguro"));
    setWindowTitle(QStringLiteral("Renovação de Seguros"));
    ds::DataSet &l = lista.lista();
    const auto texto = [&](const QString &coluna) { return l.field(coluna).displayText(); };
    EdtApolice->setMaxLength(30);
    EdtCompanhia->setMaxLength(30);
    // Only the company is carried over as a starting value; the policy number and due date start
    // blank and must be typed.
    EdtCompanhia->setText(texto(Coluna(seguro, "COMPANHIA")));
    auto *grade = new QFormLayout;
    // In each row the label holds the previous value and the editor beside it the new one.
    grade->addRow(new QLabel(QStringLiteral("Anterior"), GrpSeguro), new QLabel(QStringLiteral("Atual"), GrpSeguro));
    grade->addRow(new QLabel(QStringLiteral("Número Apólice: ") + texto(Coluna(seguro, "APOLICE")), GrpSeguro), EdtApolice);
    grade->addRow(new QLabel(QStringLiteral("Data Vencimento: ") + texto(Coluna(seguro, "VENCIMENTO")), GrpSeguro), EdtVencimento);
    grade->addRow(new QLabel(QStringLiteral("Companhia: ") + texto(Coluna(seguro, "COMPANHIA")), GrpSeguro), EdtCompanhia);
    GrpSeguro->setLayout(grade);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnRenovar);
    botoes->addWidget(BtnCancelar);
    auto *v = new QVBoxLayout(this);
    v->addWidget(Titulo(this, QStringLiteral("Seguro a Renovar")));
    v->addWidget(new QLabel(QStringLiteral("Locação: ") + texto(QStringLiteral("LO_CODIGO")), this));
    v->addWidget(new QLabel(QStringLiteral("Locatário: ") + texto(QStringLiteral("CL_NOME")), this));
    v->addWidget(GrpSeguro);
    v->addLayout(botoes);
    connect(BtnRenovar, &QPushButton::clicked, this, &TFrm_RenovacaoSeguro::BtnRenovarClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// Checks the input, updates the contract, refreshes the list and closes. A refused input changes
// nothing and leaves the dialog open.
void TFrm_RenovacaoSeguro::BtnRenovarClick()
{
    ds::DataSet &l = m_lista.lista();
    const QDate novo = QDate::fromString(EdtVencimento->text(), FormatoData);
    const QDate atual = l.field(Coluna(m_seguro, "VENCIMENTO")).asDate();
    // The new due date must be later than the current one: the same day is refused and the next
    // day accepted. Without a valid current date, any valid new one passes.
    if (EdtApolice->text().trimmed().isEmpty() || EdtCompanhia->text().trimmed().isEmpty() || !novo.isValid()
        || (atual.isValid() && novo <= atual)) {
        Dialogos::MessageBox(QStringLiteral("Preencha corretamente os campos antes de Gravar!"), QStringLiteral("Atenção (Gravar)"),
                             Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
        return;
    }
    SqlQuery q(m_dm.SQLConnect());
    // Column names cannot be bound as parameters, so the prefix is put into the text, and arg()
    // replaces all three %1 at once. For fire insurance the first becomes
    // LO_SEGUROINCENDIOAPOLICE. The typed values are bound.
    q.setSql(QStringLiteral("update LOCACOES set %1APOLICE = :APOLICE, %1VENCIMENTO = :VENCIMENTO, %1COMPANHIA = :COMPANHIA "
                            "where LO_CODIGO = :CODIGO")
                 .arg(m_seguro.colunas));
    // The text is stored as typed; trimming was only for the emptiness test.
    q.setParam(QStringLiteral("APOLICE"), EdtApolice->text());
    q.setParam(QStringLiteral("VENCIMENTO"), novo);
    q.setParam(QStringLiteral("COMPANHIA"), EdtCompanhia->text());
    // The code must be taken before the list is filtered again, since that can change the current
    // row.
    q.setParam(QStringLiteral("CODIGO"), l.field(QStringLiteral("LO_CODIGO")).asInteger());
    q.execSql();
    // Runs the filter with the date in the list window. The renewed contract can drop out of the
    // list, and if none remains, the list's own message appears before the success one.
    m_lista.BtnAplicarClick();
    Dialogos::MessageBox(QStringLiteral("Renovação efetuada com sucesso!"), QStringLiteral("Informação (Gravar)"),
                         Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
    accept();
}

/*
 * Builds the window that lists the logged mails and fills it by query. One filter, taken from the
 * two dates and the kind in the controls, drives both the record count and the list. The
 * constructor runs the first search itself, so the window opens on today's entries of kind
 * BOLETOS. Later searches close the list, set its parameters and open it again, while the grid
 * follows through the data source.
 */
#include "shell/email/URelEmail.h"

#include "common/data/Cadeia.h"
#include "common/data/UDM.h"
#include "platform/core/Relogio.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "shell/email/CentralEmail.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

TfrmRelEmail::TfrmRelEmail(TDM &dm, QWidget *parent)
    : QDialog(parent)
    , cds_email(std::make_unique<Cadeia>(this, QStringLiteral("cds_email"), QStringLiteral("CENTRALEMAIL"), SqlLogEmail()))
    , m_dm(dm)
    , m_fonte(new ds::DataSource(cds_email.get(), this))
{
    setObjectName(QStringLiteral("frmRelEmail"));
    setWindowTitle(QStringLiteral("Email"));
    resize(900, 520);
    cds_email->dst().setDatabase(dm.SQLConnect());
    cds_email->setReadOnly(true);
    // Runs after each open, because every search closes and reopens the list and the titles belong
    // to the fields of the open list. The titles go through fromUtf8, as "Locação" is not plain
    // ASCII.
    cds_email->afterOpen = [](ds::DataSet &ds) {
        const std::pair<const char *, const char *> colunas[] = {
            {"CE_CLIENTE", "Cliente"},         {"CE_EMAILCLIENTE", "Email"},    {"CE_TIPO", "Tipo"},
            {"CE_DATAENVIO", "Data Envio"},    {"CE_HORAENVIO", "Hora Envio"},  {"CE_REFERENCIA", "Locação"}};
        for (const auto &[campo, rotulo] : colunas)
            ds.field(QString::fromLatin1(campo)).setDisplayLabel(QString::fromUtf8(rotulo));
    };

    DtDe = new QDateEdit(Relogio::Hoje(), this);
    DtAte = new QDateEdit(Relogio::Hoje(), this);
    for (QDateEdit *data : {DtDe, DtAte}) {
        data->setCalendarPopup(true);
        data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    CbTipo = new QComboBox(this);
    // Editable, so that a kind missing from the list can be typed; BuscarClick filters by the
    // text, not by the chosen item.
    CbTipo->setEditable(true);
    CbTipo->addItem(QStringLiteral("BOLETOS"));
    BtnBuscar = new QPushButton(QStringLiteral("Buscar"), this);
    LblQuantidade = new QLabel(QStringLiteral("Quantidade de registros:"), this);
    Grid = new ds::DbGrid(this);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("De:"), this), 0, 0);
    layout->addWidget(DtDe, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Até:"), this), 0, 2);
    layout->addWidget(DtAte, 0, 3);
    layout->addWidget(new QLabel(QStringLiteral("Tipo:"), this), 0, 4);
    layout->addWidget(CbTipo, 0, 5);
    layout->addWidget(BtnBuscar, 0, 6);
    layout->addWidget(LblQuantidade, 0, 7);
    layout->setColumnStretch(7, 1);
    layout->addWidget(Grid, 1, 0, 1, 8);
    connect(BtnBuscar, &QPushButton::clicked, this, &TfrmRelEmail::BuscarClick);
    BuscarClick();
    Grid->setDataSource(m_fonte);
}

TfrmRelEmail::~TfrmRelEmail()
{
    // The list goes before the child widgets that show it.
    m_fonte->setDataSet(nullptr);
}

void TfrmRelEmail::BuscarClick()
{
    const FiltroLogEmail filtro{DtDe->date(), DtAte->date(), CbTipo->currentText()};
    LblQuantidade->setText(QStringLiteral("Quantidade de registros: %1").arg(ContarLogEmail(m_dm.SQLConnect(), filtro)));
    cds_email->close();
    // The parameters are set while the list is closed, so the open that follows runs with the new
    // period and kind.
    ParametrosLogEmail(*cds_email, filtro);
    cds_email->open();
}

/*
 * Shows the recorded owner changes of one property in a read-only grid. The constructor does the
 * whole job: it builds a query chain bound to the property number, feeds it to the grid through a
 * data source, opens it, titles the columns and moves to the newest row. After that the dialog
 * only waits to be closed.
 */
#include "properties/UImoveisAltProprietario.h"

#include "common/data/Cadeia.h"
#include "common/data/UDM.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// The grid's columns in their order, with their titles.
const std::pair<const char *, const char *> ColunasHistorico[] = {
    {"IAP_DATA", "Data"},
    {"IAP_USUARIO", "Usuário"},
    {"IAP_PROPANTCODIGO", "Cód. Prop. Anterior"},
    {"IAP_PROPANTNOME", "Proprietário Anterior"},
    {"IAP_PROPATCODIGO", "Cód. Prop. Atual"},
    {"IAP_PROPATNOME", "Proprietário Atual"},
    {"IAP_PARTEXCLUIDOCODIGO", "Cód. Part. Excluído"},
    {"IAP_PARTEXCLUIDONOME", "Participante Excluído"},
    {"IAP_PARTADICIONADOCODIGO", "Cód. Part. Adicionado"},
    {"IAP_PARTADICIONADONOME", "Participante Adicionado"},
};

} // namespace

TFrmImoveisAltProprietario::TFrmImoveisAltProprietario(QWidget *dono, TDM &dm, int imovel)
    : QDialog(dono)
{
    setObjectName(QStringLiteral("FrmImoveisAltProprietario"));
    setWindowTitle(QStringLiteral("Alteração de Proprietários - Histórico"));
    LblImovel = new QLabel(QStringLiteral("Imóvel: ") + QString::number(imovel), this);
    LblImovel->setObjectName(QStringLiteral("LblImovel"));
    QFont negrito = LblImovel->font();
    negrito.setBold(true);
    LblImovel->setFont(negrito);
    QrHistorico = new Cadeia(this, QStringLiteral("QrHistorico"), QStringLiteral("IMOVEISALTPROPRIETARIO"),
                             QStringLiteral("select * from IMOVEISALTPROPRIETARIO\nwhere\nIAP_IMOVEL = :PIMOVEL\norder by IAP_DATA"));
    QrHistorico->dst().setDatabase(dm.SQLConnect());
    // PIMOVEL has to hold the property before open() runs the query, which selects on it.
    QrHistorico->setParam(QStringLiteral("PIMOVEL"), imovel);
    QrHistorico->setReadOnly(true);
    DBGrid1 = new ds::DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setDataSource(new ds::DataSource(QrHistorico, this));
    QrHistorico->open();
    QList<ds::DataSetModel::Coluna> colunas;
    // The column names are plain ASCII, but titles such as "Usuário" carry accents and are decoded
    // as UTF-8; read as Latin-1, the "á" would come out as two characters.
    for (const auto &[campo, titulo] : ColunasHistorico)
        colunas.append({QString::fromLatin1(campo), QString::fromUtf8(titulo)});
    DBGrid1->modelo()->definirColunas(colunas);
    DBGrid1->resizeColumnsToContents();
    // The query sorts by ascending IAP_DATA, so the last row is the latest change: with three
    // changes recorded, the third becomes current.
    QrHistorico->last();
    BtnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    BtnFechar->setObjectName(QStringLiteral("BtnFechar"));
    // Enter inside a QDialog presses an auto-default button; with this off, Enter in the grid does
    // not close the history.
    BtnFechar->setAutoDefault(false);
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::accept);
    auto *rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(BtnFechar);
    auto *v = new QVBoxLayout(this);
    v->addWidget(LblImovel);
    v->addWidget(DBGrid1, 1);
    v->addLayout(rodape);
    resize(900, 380);
}

TFrmImoveisAltProprietario::~TFrmImoveisAltProprietario() = default;

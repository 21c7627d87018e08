/*
 * Shows the recorded value changes of one property in two read-only grids, one for the rows marked
 * V and one for those marked L. The constructor has grade create each query with its mark already
 * bound, builds the layout and ends with setImovel, which binds the property and opens both
 * queries. A later call of setImovel closes, rebinds and reopens the same two queries, so the
 * widgets are built only once.
 */
#include "properties/reports/UImoveisAltValor.h"

#include "common/data/Cadeia.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The columns of both grids, in display order. Each field name has to match a column that the
// select in grade returns.
const std::pair<const char *, const char *> ColunasValores[] = {
    {"IA_DATA", "Data"},
    {"IA_VALORANT", "Valor Anterior"},
    {"IA_VALORNOVO", "Valor Novo"},
    {"IA_USUARIO", "Usuário"},
    {"IA_MOTIVO", "Motivo"},
};

} // namespace

TFrmImoveisAltValor::TFrmImoveisAltValor(QWidget *dono, const QSqlDatabase &db, int imovel)
    : QDialog(dono)
{
    setObjectName(QStringLiteral("FrmImoveisAltValor"));
    setWindowTitle(QStringLiteral("Alteração de Valores - Histórico"));
    auto *titulo = new QLabel(QStringLiteral("Histórico de Alteração de Valores"), this);
    QFont grande = titulo->font();
    grande.setBold(true);
    grande.setPointSizeF(grande.pointSizeF() * 1.4);
    titulo->setFont(grande);
    LblImovel = new QLabel(this);
    LblImovel->setObjectName(QStringLiteral("LblImovel"));
    QFont negrito = LblImovel->font();
    negrito.setBold(true);
    LblImovel->setFont(negrito);

    // grade also sets the query pointer passed to it, so both calls have to come before setImovel,
    // which uses QrVenda and QrLocacao.
    DBGridVenda = grade(QrVenda, db, QStringLiteral("V"));
    DBGridLocacao = grade(QrLocacao, db, QStringLiteral("L"));

    BtnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    BtnFechar->setObjectName(QStringLiteral("BtnFechar"));
    // Inside a QDialog a button is auto-default unless told otherwise, and Enter could then close
    // the window.
    BtnFechar->setAutoDefault(false);
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::accept);

    auto *v = new QVBoxLayout(this);
    v->addWidget(titulo);
    v->addWidget(LblImovel);
    for (const auto &[grid, rotulo] : {std::pair{DBGridVenda, "Venda"}, std::pair{DBGridLocacao, "Locação"}}) {
        auto *caixa = new QGroupBox(QString::fromUtf8(rotulo), this);
        auto *l = new QVBoxLayout(caixa);
        grid->setParent(caixa);
        l->addWidget(grid);
        v->addWidget(caixa, 1);
    }
    auto *rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(BtnFechar);
    v->addLayout(rodape);
    resize(760, 520);
    // Comes last because it needs the label, grids and queries. With the default code 0 the
    // heading reads 0000 until another property is set.
    setImovel(imovel);
}

void TFrmImoveisAltValor::setImovel(int imovel)
{
    m_imovel = imovel;
    // Pads to at least four digits: 57 shows as 0057, while 12345 stays whole.
    LblImovel->setText(QStringLiteral("Imóvel: ") + QStringLiteral("%1").arg(imovel, 4, 10, QLatin1Char('0')));
    for (auto [consulta, grid] : {std::pair{QrVenda, DBGridVenda}, std::pair{QrLocacao, DBGridLocacao}}) {
        // Closed first so that open runs the select again with the new code. PTIPO is not touched
        // here; it keeps the mark given in grade.
        consulta->close();
        consulta->setParam(QStringLiteral("PIMOVEL"), imovel);
        consulta->open();
        for (const char *campo : {"IA_VALORANT", "IA_VALORNOVO"})
            consulta->field(QString::fromLatin1(campo)).setDisplayFormat(QStringLiteral("###,###,###,##0.00"));
        QList<ds::DataSetModel::Coluna> colunas;
        for (const auto &[campo, titulo] : ColunasValores)
            colunas.append({QString::fromLatin1(campo), QString::fromUtf8(titulo)});
        grid->modelo()->definirColunas(colunas);
        grid->resizeColumnsToContents();
        // The select orders by IA_DATA ascending, so the last row is the newest change.
        consulta->last();
    }
}

TFrmImoveisAltValor::~TFrmImoveisAltValor() = default;

// Creates one query and its grid, returning the grid and handing the query back through consulta.
// Both, and the data source between them, have the dialog as parent. The query stays closed, since
// PIMOVEL is not known yet.
ds::DbGrid *TFrmImoveisAltValor::grade(Cadeia *&consulta, const QSqlDatabase &db, const QString &tipo)
{
    // An empty value shows as zero.
    consulta = new Cadeia(this, QStringLiteral("QrValores") + tipo, QStringLiteral("IMOVEISALTVALOR"),
                          QStringLiteral("select IA_DATA, coalesce(IA_VALORANT, 0) as IA_VALORANT, coalesce(IA_VALORNOVO, 0) as IA_VALORNOVO, "
                                         "IA_USUARIO, IA_MOTIVO from IMOVEISALTVALOR "
                                         "where IA_IMOVEL = :PIMOVEL and IA_LOCVENDA = :PTIPO order by IA_DATA"));
    consulta->dst().setDatabase(db);
    consulta->setParam(QStringLiteral("PTIPO"), tipo);
    consulta->setPacketRecords(30);
    consulta->setReadOnly(true);
    auto *grid = new ds::DbGrid(this);
    grid->setObjectName(tipo == QLatin1String("V") ? QStringLiteral("DBGridVenda") : QStringLiteral("DBGridLocacao"));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setDataSource(new ds::DataSource(consulta, this));
    return grid;
}

/*
 * Builds a dialog with two grids laid directly over the search window's own city and district
 * lists, so there is nothing to copy back when it closes. A click on a city cell has the search
 * window filter its districts by the cities, while a click on the MARCADO title reopens that list
 * and drops its marks. The only button just closes the window.
 */
#include "properties/search/UPesqImoveisCidade.h"

#include "common/data/Cadeia.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/TratamentoErro.h"
#include "properties/search/UPesqImoveis.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFrmPesqImoveisCidade::TFrmPesqImoveisCidade(TFrmPesquisaImoveis &pesquisa)
    : QDialog(&pesquisa)
{
    setObjectName(QStringLiteral("FrmPesqImoveisCidade"));
    setWindowTitle(QStringLiteral("CIDADES E BAIRROS - Seleção"));
    auto *v = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("Seleção de Cidades e Bairros"), this);
    QFont negrito = titulo->font();
    negrito.setBold(true);
    negrito.setPointSize(negrito.pointSize() + 3);
    titulo->setFont(negrito);
    v->addWidget(titulo);
    auto *grades = new QHBoxLayout;
    // Each list is paired with the address of the member that receives its grid. These pointers
    // hold nothing valid until the loop has run, so the column setup has to come after it.
    const std::pair<Cadeia *, ds::DbGrid **> listas[] = {{pesquisa.cds_cidades, &GridCidades}, {pesquisa.cds_bairros, &GridBairros}};
    for (const auto &[lista, grade] : listas) {
        *grade = new ds::DbGrid(this);
        (*grade)->setObjectName(lista == pesquisa.cds_cidades ? QStringLiteral("GridCidades") : QStringLiteral("GridBairros"));
        (*grade)->setEditTriggers(QAbstractItemView::NoEditTriggers);
        (*grade)->setMarkField(QStringLiteral("MARCADO"));
        (*grade)->setDataSource(new ds::DataSource(lista, *grade));
        // The stretch factors share the width 2 to 3: the districts show one column more.
        grades->addWidget(*grade, lista == pesquisa.cds_cidades ? 2 : 3);
        connect(*grade, &ds::DbGrid::titleClicked, this, [&pesquisa, lista = lista](ds::Field *campo) {
            if (campo && campo->name() == QLatin1String("MARCADO"))
                pesquisa.reabrirLista(*lista);
        });
    }
    GridCidades->modelo()->definirColunas({{QStringLiteral("MARCADO"), QStringLiteral("a")}, {QStringLiteral("CI_NOME"), QStringLiteral("Cidade")}});
    GridBairros->modelo()->definirColunas({{QStringLiteral("MARCADO"), QStringLiteral("a")},
                                           {QStringLiteral("BA_NOME"), QStringLiteral("Bairro")},
                                           {QStringLiteral("CI_NOME"), QStringLiteral("Cidade")}});
    // Qt does not support exceptions leaving a slot, so a failure while filtering ends in
    // TratarErro.
    connect(GridCidades, &ds::DbGrid::cellClicked, this, [&pesquisa] {
        try {
            pesquisa.FiltrarBairrosDasCidades();
        } catch (...) {
            TratarErro(std::current_exception());
        }
    });
    v->addLayout(grades, 1);
    BtnCancelar = new QPushButton(QStringLiteral("&Fechar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    v->addWidget(BtnCancelar, 0, Qt::AlignRight);
    resize(760, 480);
}

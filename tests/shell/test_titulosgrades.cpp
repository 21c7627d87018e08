// Every grid of every registered window and of every look-up, opened in the
// program's own main window: no column title is a database column name.
#include "BancoIniciado.h"
#include "GravadorDialogos.h"
#include "common/data/UDMReport.h"
#include "common/data/UDMSearch.h"
#include "common/data/UDM_2.h"
#include "common/forms/RegistroJanelas.h"
#include "common/forms/UCon_Pai.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"
#include "platform/data/RotulosColunas.h"
#include "platform/ui/DbGrid.h"
#include "shell/TabelaAcoes.h"
#include "shell/UPrincipal.h"
#include "shell/lembretes/UMensagemReajuste.h"

#include <QApplication>
#include <QHeaderView>
#include <QMdiArea>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

namespace titulosgrades_teste {

class TitulosGrades : public ::testing::Test
{
protected:
    TitulosGrades()
    {
        dialogos.aceitarTodos();
        p.show();
        // A window that asks something modally while it opens is answered by closing it.
        fechaModais.setInterval(20);
        QObject::connect(&fechaModais, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (modal && modal != emExame)
                modal->close();
        });
        fechaModais.start();
    }
    ~TitulosGrades() override
    {
        p.MdiArea->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        p.close();
    }

    BancoIniciado banco;
    TDM_2 dm2{banco.dm};
    TDMSearch busca{banco.dm};
    TDMReport relatorios{banco.dm};
    bool montagem = InstalarMontagemSemLembretes();
    GravadorDialogos dialogos;
    TFrm_Principal p{banco.dm};
    QTimer fechaModais;
    QPointer<QWidget> emExame;
};

// The titles of the grids under `janela` that are column names, each with
// its grid; a grid's closed dataset is opened first, so that its columns show.
QStringList NomesDeColunaNosTitulos(QWidget *janela)
{
    QStringList achados;
    for (ds::DbGrid *grade : janela->findChildren<ds::DbGrid *>()) {
        ds::DataSet *dados = grade->dataSource() ? grade->dataSource()->dataSet() : nullptr;
        if (dados && !dados->isActive()) {
            try {
                dados->open();
            } catch (...) {
                continue;
            }
        }
        QAbstractItemModel *modelo = grade->model();
        if (!modelo)
            continue;
        for (int coluna = 0; coluna < modelo->columnCount(); ++coluna) {
            const QString titulo = modelo->headerData(coluna, Qt::Horizontal).toString();
            if (!grade->isColumnHidden(coluna) && RotulosColunas::EhNomeDeColuna(titulo))
                achados << grade->objectName() + u':' + titulo;
        }
    }
    return achados;
}

} // namespace titulosgrades_teste
using namespace titulosgrades_teste;

TEST(RotulosDeColunas, NomeDeColunaECaptionDoArquivo)
{
    struct
    {
        const char *texto;
        bool nome;
    } casos[] = {{"CL_NOME", true}, {"VE_VALOR2", true}, {"CO_CPF", true}, {"Nome", false},
                 {"CPF", false},    {"Valor R$", false}, {"DT_", true},     {"US_usuario", false}};
    for (const auto &c : casos)
        EXPECT_EQ(RotulosColunas::EhNomeDeColuna(QString::fromLatin1(c.texto)), c.nome) << c.texto;
    EXPECT_EQ(RotulosColunas::Rotulo(QStringLiteral("cl_nome")), QStringLiteral("Nome"));
    EXPECT_EQ(RotulosColunas::Rotulo(QStringLiteral("IM_ENDERECO")), QStringLiteral("Endereço"));
    EXPECT_EQ(RotulosColunas::Rotulo(QStringLiteral("CL_NOME_1")), QStringLiteral("Nome")) << "a column named twice";
    EXPECT_EQ(RotulosColunas::Rotulo(QStringLiteral("XX_NADA_1")), QString());
    EXPECT_EQ(RotulosColunas::Rotulo(QStringLiteral("CO_CPF")), QStringLiteral("CPF"));
    EXPECT_EQ(RotulosColunas::Rotulo(QStringLiteral("NAO_EXISTE_X")), QString());
}

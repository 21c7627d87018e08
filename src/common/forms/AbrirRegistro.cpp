#include "common/forms/AbrirRegistro.h"

#include "common/forms/ExibirModal.h"
#include "common/forms/RegistroJanelas.h"
#include "platform/data/SqlQuery.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTimer>

bool AbrirRegistroModal(QWidget *dono, const QString &classe, const QString &codigo, SqlQuery *consulta)
{
    const RegistroJanelas::Fabrica fabrica = RegistroJanelas::Principal().FabricaDe(classe);
    if (!fabrica)
        return false;
    const QString texto = consulta ? consulta->sql() : QString();
    const auto restaurar = qScopeGuard([consulta, texto] {
        if (!consulta)
            return;
        consulta->close();
        consulta->setSql(texto);
    });
    QPointer<QWidget> janela = fabrica(dono);
    if (!janela)
        return false;
    const auto liberar = qScopeGuard([janela] {
        if (janela)
            delete janela.data();
    });
    janela->setAttribute(Qt::WA_DeleteOnClose, false);
    janela->setWindowFlags(Qt::Window);
    // Registries take their base query when first shown: the search runs then.
    QTimer::singleShot(0, janela, [janela, codigo] {
        if (auto *pesquisa = janela->findChild<QLineEdit *>(QStringLiteral("EdtPesquisa")))
            pesquisa->setText(codigo);
        if (auto *executar = janela->findChild<QPushButton *>(QStringLiteral("BtnExecutaPesquisa")))
            executar->click();
        auto *abas = janela->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
        auto *cadastro = janela->findChild<QWidget *>(QStringLiteral("TSCadastro"));
        if (abas && cadastro)
            abas->setCurrentWidget(cadastro);
    });
    ExibirModal(janela, true);
    return true;
}

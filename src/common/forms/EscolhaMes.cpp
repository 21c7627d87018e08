/*
 * Gets a month picker from the window registry by class name, runs it modally and reduces its year
 * and month to a date on day 1.
 */
#include "common/forms/EscolhaMes.h"

#include "common/forms/RegistroJanelas.h"

#include <QDialog>
#include <QPointer>

std::optional<QDate> EscolherMes(QWidget *dono, const QDate &inicial)
{
    const RegistroJanelas::Fabrica fabrica = RegistroJanelas::Principal().FabricaDe(QStringLiteral("TFrmCalendario"));
    if (!fabrica)
        return std::nullopt;
    QPointer<QWidget> janela = fabrica(dono);
    // The window must be both an EscolhaMes and a QDialog; one that is not is deleted here and
    // yields no date, as when nothing is registered.
    auto *escolha = dynamic_cast<EscolhaMes *>(janela.data());
    auto *dialogo = qobject_cast<QDialog *>(janela.data());
    if (!escolha || !dialogo) {
        delete janela.data();
        return std::nullopt;
    }
    escolha->DefinirData(inicial);
    // If the window is destroyed while exec runs, the QPointer turns null and `escolha`, which
    // points into the same object, is not read.
    dialogo->exec();
    // The picker frees itself later, after its month is read.
    return janela ? std::optional<QDate>(QDate(escolha->Ano(), escolha->Mes(), 1)) : std::nullopt;
}

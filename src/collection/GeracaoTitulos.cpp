/*
 * Connects the remittance screen with the installed generation routine, the e-mail centre and the
 * desktop. The routine sits in one process-wide slot that is set through DefinirProcessarTitulos
 * and read back by reference. InterlocutorGeracao supplies the default dialogs, and a derived
 * class may replace them one by one.
 */
#include "collection/GeracaoTitulos.h"

#include "boleto/UBoletoTitulo.h"
#include "common/forms/CentralEnvioEmail.h"
#include "common/forms/RegistroJanelas.h"
#include "platform/data/MemDataSet.h"
#include "platform/ui/Dialogos.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>

namespace {

ProcessarTitulos &Rotina()
{
    // Built on first use, so a routine can be installed even while other static objects are still
    // being initialised. Until then it is an empty function that tests false.
    static ProcessarTitulos rotina;
    return rotina;
}

} // namespace

void DefinirProcessarTitulos(ProcessarTitulos rotina) { Rotina() = std::move(rotina); }

CentralBoletos CriarCentralBoletos(QWidget *dono)
{
    CentralBoletos c;
    const RegistroJanelas::Fabrica fabrica = RegistroJanelas::Principal().FabricaDe(QStringLiteral("TFrm_EMail"));
    if (!fabrica)
        return c;
    c.janela.reset(fabrica(dono));
    c.central = dynamic_cast<CentralEnvioEmail *>(c.janela.get());
    // A registered window without the CentralEnvioEmail interface is destroyed here with `c`, so
    // the caller gets both pointers or neither.
    if (!c.central)
        return {};
    c.janela->setWindowTitle(QStringLiteral("Envio de Boletos por e-mail"));
    c.central->ListaEmails().createDataSet();
    c.central->DefinirTipoEnvio(QStringLiteral("BOLETOS"));
    return c;
}

const ProcessarTitulos &RotinaProcessarTitulos() { return Rotina(); }

bool InterlocutorGeracao::perguntar(const QString &texto)
{
    return Dialogos::MessageDlg(texto, Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao) == Dialogos::Sim;
}

void InterlocutorGeracao::informar(const QString &texto, bool confirmacao)
{
    Dialogos::MessageDlg(texto, confirmacao ? Dialogos::Tipo::Confirmacao : Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
}

void InterlocutorGeracao::erro(const QString &texto) { Dialogos::MessageDlg(texto, Dialogos::Tipo::Erro, Dialogos::BotaoOk); }

// Lets the windows repaint during a run while clicks and keys wait, so the user cannot start a
// second command midway.
void InterlocutorGeracao::progresso(int, int) { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

void InterlocutorGeracao::abrir(const QString &caminho) { QDesktopServices::openUrl(QUrl::fromLocalFile(caminho)); }

void InterlocutorGeracao::visualizar(TBoletoTitulo &boletos) { boletos.Visualizar(); }

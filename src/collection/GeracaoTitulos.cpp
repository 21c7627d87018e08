#include "collection/GeracaoTitulos.h"

#include "boleto/UBoletoTitulo.h"
#include "platform/ui/Dialogos.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>

namespace {

ProcessarTitulos &Rotina()
{
    static ProcessarTitulos rotina;
    return rotina;
}

} // namespace

void DefinirProcessarTitulos(ProcessarTitulos rotina) { Rotina() = std::move(rotina); }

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

void InterlocutorGeracao::progresso(int, int) { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

void InterlocutorGeracao::abrir(const QString &caminho) { QDesktopServices::openUrl(QUrl::fromLocalFile(caminho)); }

void InterlocutorGeracao::visualizar(TBoletoTitulo &boletos) { boletos.Visualizar(); }

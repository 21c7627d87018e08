/*
 * Ties the contract lifecycle's dialogs and the bonus expiry task to the names the rest of the
 * program opens them by. Nothing is built at registration: each entry keeps a factory that asks
 * `modulo` for the data module when it is called, so registration may come before the module
 * exists.
 */
#include "contracts/ciclo/JanelasCicloLocacao.h"

#include "common/data/UDM.h"
#include "common/forms/RegistroJanelas.h"
#include "common/forms/Uprocessando.h"
#include "contracts/ciclo/AjusteBonificacoes.h"
#include "contracts/ciclo/UCad_LocacoesGarantia.h"
#include "contracts/ciclo/UCad_Locacoes_DataContrato.h"
#include "contracts/ciclo/UAvisoDesocupacao.h"
#include "contracts/ciclo/UCad_LocacoesBonificacao.h"
#include "contracts/ciclo/UEncerraLocacao.h"
#include "contracts/ciclo/uMultaRescisoria.h"
#include "contracts/ciclo/uRescisaoLocacao.h"

namespace {

// A dialog built on the data module, or none while there is no module.
template<typename Dialogo>
void registrar(RegistroJanelas &registro, const char *classe, const std::function<TDM *()> &modulo)
{
    // The lambda holds its own copy of `modulo`, since it runs after this function and its
    // reference parameter are gone.
    registro.RegistrarJanela(QString::fromLatin1(classe), [modulo](QWidget *dono) -> QWidget * {
        TDM *dm = modulo();
        return dm ? new Dialogo(dono, *dm) : nullptr;
    });
}

} // namespace

void RegistrarJanelasCicloLocacao(RegistroJanelas &registro, std::function<TDM *()> modulo)
{
    registrar<TFrm_MultaRescisoria>(registro, "TFrm_MultaRescisoria", modulo);
    registrar<TFrm_Cad_LocacoesGarantia>(registro, "TFrm_Cad_LocacoesGarantia", modulo);
    registrar<TFrm_Cad_Locacao_CalculaData>(registro, "TFrm_Cad_Locacao_CalculaData", modulo);
    registrar<TFrm_RescisaoLocacao>(registro, "TFrm_RescisaoLocacao", modulo);
    registrar<TFrm_AvisoDesocupacao>(registro, "TFrm_AvisoDesocupacao", modulo);
    registrar<TFrm_EncerraLocacao>(registro, "TFrm_EncerraLocacao", modulo);
    registrar<TFrm_Cad_LocacoesBonificacao>(registro, "TFrm_Cad_LocacoesBonificacao", modulo);
    TarefasProcessando::Registrar(QStringLiteral("AJUSTABONIFICACOES"), [modulo](QWidget *, QWidget *) {
        TDM *dm = modulo();
        if (!dm)
            return QString();
        QList<int> travados;
        // This call fills `travados`, so it has to come before the message built from that list.
        const QString ignorados = AvisoBonificacoesIgnoradas(AjustarBonificacoes(dm->SQLConnect(), &travados));
        const QString presos = MensagemBonificacoesTravadas(travados);
        // The two messages are joined by a carriage return when both exist; otherwise the one
        // there is, or an empty text, goes back.
        return ignorados.isEmpty() ? presos : presos.isEmpty() ? ignorados : ignorados + u'\r' + presos;
    });
}

#include "contracts/ciclo/JanelasCicloLocacao.h"

#include "common/data/UDM.h"
#include "common/forms/RegistroJanelas.h"
#include "common/forms/Uprocessando.h"
#include "contracts/ciclo/AjusteBonificacoes.h"

void RegistrarJanelasCicloLocacao(RegistroJanelas &registro, std::function<TDM *()> modulo)
{
    Q_UNUSED(registro);
    TarefasProcessando::Registrar(QStringLiteral("AJUSTABONIFICACOES"), [modulo](QWidget *, QWidget *) {
        if (TDM *dm = modulo())
            AjustarBonificacoes(dm->SQLConnect());
    });
}

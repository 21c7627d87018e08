#include "contracts/JanelasLocacoes.h"

#include "common/forms/RegistroJanelas.h"
#include "contracts/UDadosInicioLocacao.h"

void RegistrarJanelasLocacoes(RegistroJanelas &registro, std::function<ModulosLocacoes()>)
{
    registro.RegistrarJanela(QStringLiteral("TFrm_DadosLocacao"), [](QWidget *dono) -> QWidget * { return new TFrm_DadosLocacao(dono); });
}

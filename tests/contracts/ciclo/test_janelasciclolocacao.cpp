#include "contracts/ciclo/JanelasCicloLocacao.h"

#include "LocacaoCicloTeste.h"
#include "common/forms/RegistroJanelas.h"
#include "common/forms/Uprocessando.h"

#include <QDialog>
#include <gtest/gtest.h>

TEST(JanelasCicloLocacao, CriaCadaDialogoPelaClasseSobreOModuloDeDados)
{
    LocacaoCicloTeste m;
    m.inserirLocacao();
    RegistroJanelas registro;
    TDM *modulo = nullptr;
    RegistrarJanelasCicloLocacao(registro, [&modulo] { return modulo; });
    EXPECT_TRUE(TarefasProcessando::Localizar(QStringLiteral("AJUSTABONIFICACOES")));
    for (const char *classe : {"TFrm_MultaRescisoria", "TFrm_Cad_LocacoesGarantia", "TFrm_Cad_Locacao_CalculaData", "TFrm_RescisaoLocacao", "TFrm_AvisoDesocupacao", "TFrm_EncerraLocacao",
                               "TFrm_Cad_LocacoesBonificacao"}) {
        const auto fabrica = registro.FabricaDe(QString::fromLatin1(classe));
        ASSERT_TRUE(fabrica) << classe;
        EXPECT_EQ(fabrica(nullptr), nullptr) << "no data module, no dialog";
        modulo = &m.dm;
        std::unique_ptr<QWidget> janela(fabrica(nullptr));
        EXPECT_TRUE(qobject_cast<QDialog *>(janela.get())) << classe;
        modulo = nullptr;
    }
    // The task captured this test's module pointer: the registry opened by a
    // later test would run it.
    TarefasProcessando::Registrar(QStringLiteral("AJUSTABONIFICACOES"), {});
}

/*
 * Checks the registration of the lifecycle dialogs and of the bonus task that goes with them. A
 * function supplies the data module whenever a dialog or the task needs it, so registering does
 * not require one. Dialog factories live in a local registry, but the task goes into a
 * process-wide table and has to be disabled before each test ends.
 */
#include "contracts/ciclo/JanelasCicloLocacao.h"

#include "GravadorDialogos.h"
#include "LocacaoCicloTeste.h"
#include "RelogioTeste.h"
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
    // The pointer is captured by reference, so changing modulo later changes what the factories
    // see.
    RegistrarJanelasCicloLocacao(registro, [&modulo] { return modulo; });
    EXPECT_TRUE(TarefasProcessando::Localizar(QStringLiteral("AJUSTABONIFICACOES")));
    for (const char *classe : {"TFrm_MultaRescisoria", "TFrm_Cad_LocacoesGarantia", "TFrm_Cad_Locacao_CalculaData", "TFrm_RescisaoLocacao", "TFrm_AvisoDesocupacao", "TFrm_EncerraLocacao",
                               "TFrm_Cad_LocacoesBonificacao"}) {
        const auto fabrica = registro.FabricaDe(QString::fromLatin1(classe));
        // Ends the test before an empty function would be called.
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

TEST(JanelasCicloLocacao, TarefaDeBonificacoesDizQuaisContratosNaoForamAtualizados)
{
    LocacaoCicloTeste m;
    RelogioTeste relogio(QDate(2024, 6, 15));
    const QString bonus = QStringLiteral("LO_COBRAALUGUELANTECIPADO, LO_BONIFICACAO_ULTIMAVERIF, LO_BONIFICACAO_MESINICIO, LO_BONIFICACAO_PERIODO");
    // Contract 1 can be read; 6 has a bad month of last check, and 17 has none and a start month
    // without its leading zero. The message names those two by code, padded to five digits.
    m.inserirLocacao(bonus, QStringLiteral("'S', '05/24', '03/24', 3"), 1);
    m.inserirLocacao(bonus, QStringLiteral("'S', 'xx/24', '03/24', 3"), 6);
    m.inserirLocacao(bonus, QStringLiteral("'S', null, '3/24', 3"), 17);
    RegistroJanelas registro;
    RegistrarJanelasCicloLocacao(registro, [&m] { return &m.dm; });
    {
        // The inner scope ends this recorder before the second run creates its own, which must
        // start with no requests.
        GravadorDialogos dialogos;
        dialogos.responder(Dialogos::Ok);
        TFrm_processando::ExecutarTarefa(nullptr, QStringLiteral("AJUSTABONIFICACOES"), nullptr, nullptr);
        ASSERT_EQ(dialogos.pedidos().size(), 1);
        EXPECT_EQ(dialogos.ultimo().tipo, Dialogos::Tipo::Aviso);
        EXPECT_EQ(dialogos.ultimo().texto,
                  QStringLiteral("A bonificação destes contratos não foi atualizada, pois o mês de início ou o da última verificação "
                                 "não pôde ser lido: 00006, 00017.\rConfira a bonificação desses contratos."));
    }
    EXPECT_EQ(m.ler(QStringLiteral("select LO_BONIFICACAO_CODIGO from LOCACOES where LO_CODIGO = 1")).toString(), QStringLiteral("-1"))
        << "the readable contract was brought up to date";
    // Gives all three contracts readable months, with the last check in the current month of the
    // fixed clock, June 2024.
    m.executar(QStringLiteral("update LOCACOES set LO_BONIFICACAO_ULTIMAVERIF = '06/24', LO_BONIFICACAO_MESINICIO = '03/24'"));
    {
        GravadorDialogos dialogos;
        TFrm_processando::ExecutarTarefa(nullptr, QStringLiteral("AJUSTABONIFICACOES"), nullptr, nullptr);
        EXPECT_TRUE(dialogos.pedidos().isEmpty()) << "nothing to tell when every contract was read";
    }
    TarefasProcessando::Registrar(QStringLiteral("AJUSTABONIFICACOES"), {});
}

// The lifecycle dialogs reached from the contract registry's buttons, as the
// user reaches them: the registry hands each dialog its contract through the
// data module, and what the dialog applies is what lands in the database.
#include "EsperaModal.h"
#include "LocacaoCicloTeste.h"
#include "RelogioTeste.h"
#include "TelaAtiva.h"
#include "common/data/UDMSearch.h"
#include "common/forms/AmbienteCadastros.h"
#include "common/forms/RegistroJanelas.h"
#include "common/forms/Uprocessando.h"
#include "common/library/DireitosUsuario.h"
#include "contracts/UCad_Locacoes.h"
#include "contracts/ciclo/JanelasCicloLocacao.h"
#include "contracts/ciclo/UCad_LocacoesBonificacao.h"
#include "contracts/ciclo/UCad_LocacoesGarantia.h"
#include "contracts/ciclo/UEncerraLocacao.h"
#include "contracts/ciclo/uMultaRescisoria.h"
#include "contracts/ciclo/uRescisaoLocacao.h"
#include "platform/ui/DbGrid.h"

#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

using ds::DataSetState;

namespace lancadorciclo_teste {

// The destructor removes these classes one by one, so the list has to match what
// RegistrarJanelasCicloLocacao registers. A class left out would keep a factory pointing at a
// destroyed fixture.
const char *const Classes[] = {"TFrm_MultaRescisoria", "TFrm_Cad_LocacoesGarantia", "TFrm_Cad_Locacao_CalculaData", "TFrm_RescisaoLocacao",
                               "TFrm_AvisoDesocupacao", "TFrm_EncerraLocacao", "TFrm_Cad_LocacoesBonificacao"};

// Connects the process-wide registries to this fixture's data module and disconnects them at the
// end, so the contract registry opens the real dialogs over the test database.
struct LancadorCiclo : ::testing::Test, LocacaoCicloTeste
{
    // Used as the closing date, which makes 20 days of rent due in July.
    RelogioTeste relogio{QDate(2016, 7, 20)};
    TDMSearch busca{dm};

    LancadorCiclo()
    {
        // The lambda captures this, and so does the one for CadastrosEmBranco; both stay in
        // objects that outlive the fixture until the destructor clears them.
        RegistrarJanelasCicloLocacao(RegistroJanelas::Principal(), [this] { return &dm; });
        DireitosUsuario::DefinirFonte([](const QString &) { return QString(); });
        Ambiente().CadastrosEmBranco = [this] { return dm.CadastrosEmBranco(); };
        // Closing a lease calls this hook. Here it does nothing, as the tests look at the contract
        // and its entries.
        dm.AtualizarStatusImovel = [](int) {};
    }

    ~LancadorCiclo() override
    {
        for (const char *c : Classes)
            RegistroJanelas::Principal().RemoverJanela(QString::fromLatin1(c));
        // The task is replaced by an empty function, since it too holds the data module of this
        // fixture.
        TarefasProcessando::Registrar(QStringLiteral("AJUSTABONIFICACOES"), {});
        DireitosUsuario::DefinirFonte({});
        Ambiente() = {};
    }

    // The registry shown, on contract 1.
    void usar(const std::function<void(TFrm_Cad_Locacoes &)> &cenario)
    {
        // The registry exists only during the callback, so references to its widgets or dataset
        // must not be kept for later.
        UsarTelaAtiva<TFrm_Cad_Locacoes>(
            [&cenario](TFrm_Cad_Locacoes &tela) {
                // A failed assertion returns from this lambda alone: the scenario is skipped, but
                // the test body goes on after usar.
                ASSERT_TRUE(tela.controle().dados().locate(QStringLiteral("LO_CODIGO"), 1));
                cenario(tela);
            },
            nullptr, dm);
    }

    // An unknown name yields a null pointer, so the names given must be keys the registry uses.
    static QPushButton *botao(TFrm_Cad_Locacoes &t, const char *nome) { return t.BotoesDialogos.value(QString::fromLatin1(nome)); }

    // Finds a column by its header text, so the tests do not depend on column order. The first
    // match wins, and -1 means that no column has the title.
    static int colunaDe(QAbstractItemView *grade, const QString &titulo)
    {
        for (int i = 0; i < grade->model()->columnCount(); ++i)
            if (grade->model()->headerData(i, Qt::Horizontal).toString() == titulo)
                return i;
        return -1;
    }
};

} // namespace lancadorciclo_teste
using namespace lancadorciclo_teste;

TEST_F(LancadorCiclo, EncerrarRescindidoLevaAoAcordoEGravaOsLancamentosEditados)
{
    inserirLocacao(QStringLiteral("LO_RESCISAO_MULTA, LO_RESCISAOVALOR, LO_RESCISAOQTDEMESESMINIMO"), QStringLiteral("'S', 3000, 12"));
    usar([&](TFrm_Cad_Locacoes &t) {
        ASSERT_TRUE(t.BtnEncerra->isEnabled());
        EXPECT_EQ(t.BtnEncerra->text(), QStringLiteral("Encerrar Locação"));
        // The answers are used in the order queued, one for each message from the closing to the
        // final notice.
        dialogos.responder(Dialogos::Ok);  // the rescinded notice
        dialogos.responder(Dialogos::Ok);  // launch the agreement
        dialogos.responder(Dialogos::Ok);  // parcels generated
        dialogos.responder(Dialogos::Ok);  // agreement written
        dialogos.responder(Dialogos::Ok);  // closed
        // Each waiter must exist before the click on BtnEncerra, because that click returns only
        // after the dialogs have closed. The closing dialog's OK opens the agreement while its own
        // handler is still running, so both waiters are set up in advance.
        EsperaModal<TFrm_EncerraLocacao> encerra([](TFrm_EncerraLocacao &f) {
            marcar(f.CbRescindido);
            QTest::mouseClick(f.BtnOK, Qt::LeftButton);
        });
        EsperaModal<TFrm_RescisaoLocacao> rescisao([](TFrm_RescisaoLocacao &r) {
            // Three parcels on each side: the tenant's 3200 splits into 1066.67, 1066.67 and
            // 1066.66, with the last one taking the difference.
            digitar(r.EdtParcelasLoc, QStringLiteral("3"));
            digitar(r.EdtParcelasPro, QStringLiteral("3"));
            QTest::mouseClick(r.BtnGerar, Qt::LeftButton);
            // The grid's cell editor needs the keyboard focus, which Qt gives only inside the
            // active window.
            QApplication::setActiveWindow(&r);
            // The apostrophe would end a quoted SQL text early, so finding it intact in the
            // database shows that the description is written correctly.
            editarCelula(r.GridLocatario, 0, colunaDe(r.GridLocatario, QStringLiteral("Descrição")), QStringLiteral("Acordo d'agua"));
            // Row 2 is the last of the owner's three parcels, generated as 960.00.
            editarCelula(r.GridProprietario, 2, colunaDe(r.GridProprietario, QStringLiteral("Valor")), QStringLiteral("960,50"));
            QTest::mouseClick(r.BtnGravar, Qt::LeftButton);
        });
        QTest::mouseClick(t.BtnEncerra, Qt::LeftButton);
        EXPECT_TRUE(encerra.executou());
        EXPECT_TRUE(rescisao.executou());
        // On a mismatch the texts of the messages are printed, which shows where the sequence
        // stopped.
        EXPECT_EQ(dialogos.pedidos().size(), 5) << dialogos.textos().join(u'/').toStdString();
        // The same button now offers the reverse operation, so the registry has noticed that the
        // lease is closed.
        EXPECT_EQ(t.BtnEncerra->text(), QStringLiteral("Reativar Locação"));
    });
    EXPECT_EQ(coluna("LO_DATAFIMLOCACAO").toDate(), QDate(2016, 7, 20));
    EXPECT_EQ(coluna("LO_CONTRATORESCINDIDO").toString(), QStringLiteral("S"));
    // 4 remaining months of a 3000 fine over 30 plus 20 days of rent, in three
    // parcels; the owner's share net of the fee, its last parcel as typed.
    EXPECT_EQ(primeiraColuna(QStringLiteral("select LL_DESCRICAO || '|' || LL_VALOR || '|' || LL_DEBCRED from LANCLOC where LL_LOCACAO = 1 order by LL_CODIGO")),
              (QStringList{QStringLiteral("Acordo d'agua|1066.67|D"), QStringLiteral("Multa Rescisória, P.2/3|1066.67|D"),
                           QStringLiteral("Multa Rescisória, P.3/3|1066.66|D")}));
    // The owner's 2880 is the tenant's 3200 less 10 per cent, or 960 per parcel. These entries are
    // credits, while the tenant's are debits.
    EXPECT_EQ(primeiraColuna(QStringLiteral("select LP_VALOR || '|' || LP_DEBCRED from LANCPRO where LP_LOCACAO = 1 order by LP_CODIGO")),
              (QStringList{QStringLiteral("960.00|C"), QStringLiteral("960.00|C"), QStringLiteral("960.50|C")}));
}

TEST_F(LancadorCiclo, BonificacaoVoltarECancelarDeixamOContratoEmEdicaoNoCadastro)
{
    inserirLocacao(QStringLiteral("LO_DESCONTO, LO_DESCONTOVALOR"), QStringLiteral("10, 90"));
    usar([&](TFrm_Cad_Locacoes &t) {
        // The dialogs work on this same dataset, so its state shows what they leave pending.
        ds::ClientDataSet &d = t.controle().dados();
        EsperaModal<TFrm_Cad_LocacoesBonificacao> voltar([](TFrm_Cad_LocacoesBonificacao &f) {
            // Nothing has been changed yet, so the button offers to go back; after a period is
            // typed it offers to cancel.
            EXPECT_EQ(f.BtnCancelar->text(), QStringLiteral("Voltar"));
            QTest::mouseClick(f.BtnCancelar, Qt::LeftButton);
        });
        QTest::mouseClick(botao(t, "BtnBonificacao"), Qt::LeftButton);
        EXPECT_TRUE(voltar.executou());
        // Going back neither saves nor cancels, so the edit opened for the dialog stays with the
        // registry.
        EXPECT_EQ(d.state(), DataSetState::Edit);

        // A period typed then cancelled: the period is emptied, the
        // percentage typed stays for the registry's own save.
        EsperaModal<TFrm_Cad_LocacoesBonificacao> cancelar([](TFrm_Cad_LocacoesBonificacao &f) {
            marcar(f.CbPeriodo);
            digitar(f.EdtPeriodo, QStringLiteral("3"));
            // Moving the focus makes the period field hand its typed value to the dataset before
            // the cancel.
            f.EdtMesInicio->setFocus();
            QApplication::processEvents();
            EXPECT_EQ(f.BtnCancelar->text(), QStringLiteral("Cancelar"));
            QTest::mouseClick(f.BtnCancelar, Qt::LeftButton);
        });
        QTest::mouseClick(botao(t, "BtnBonificacao"), Qt::LeftButton);
        EXPECT_TRUE(cancelar.executou());
        EXPECT_EQ(d.state(), DataSetState::Edit);
        for (const char *campo : {"LO_BONIFICACAO_PERIODO", "LO_BONIFICACAO_MESINICIO"})
            EXPECT_TRUE(d.field(QString::fromLatin1(campo)).isNull()) << campo;
        // The registry's own save ends the edit that both visits to the dialog left open.
        QTest::mouseClick(t.BtnGravar, Qt::LeftButton);
        EXPECT_EQ(d.state(), DataSetState::Browse);
    });
    EXPECT_TRUE(coluna("LO_BONIFICACAO_PERIODO").isNull());
    // The cancelled period must leave no trace in the bonus history either, even though the
    // contract itself was saved.
    EXPECT_EQ(ler(QStringLiteral("select count(*) from BONIFICACAO_HISTORICO")).toInt(), 0);
}

TEST_F(LancadorCiclo, GarantiaAbreMarcadaEEnterNoCampoDeMesesGrava)
{
    // The stored flag is N, so the period button starts disabled and the test has to tick the
    // guarantee first.
    inserirLocacao(QStringLiteral("LO_GARANTIA"), QStringLiteral("'N'"));
    usar([&](TFrm_Cad_Locacoes &t) {
        EsperaModal<TFrm_Cad_LocacoesGarantia> garantia([](TFrm_Cad_LocacoesGarantia &f) {
            EXPECT_TRUE(f.CBGarantia->isChecked());
            digitar(f.EdtPeriodo, QStringLiteral("4"));
            // Enter is pressed inside the field, so the 4 has to reach the dataset before the save
            // that the same key triggers.
            QTest::keyClick(f.EdtPeriodo, Qt::Key_Return);
        });
        // The period is offered once the rent is guaranteed.
        EXPECT_FALSE(botao(t, "BtnGarantiaPeriodo")->isEnabled());
        t.findChild<QCheckBox *>(QStringLiteral("CBGarantia"))->click();
        QTest::mouseClick(botao(t, "BtnGarantiaPeriodo"), Qt::LeftButton);
        EXPECT_TRUE(garantia.executou());
        // The dialog saved the contract itself; the registry's save button is not pressed in this
        // test.
        EXPECT_EQ(t.controle().dados().state(), DataSetState::Browse);
    });
    EXPECT_EQ(coluna("LO_GARANTIA").toString(), QStringLiteral("S"));
    EXPECT_EQ(coluna("LO_GARANTIA_PERIODO").toInt(), 4);
}

TEST_F(LancadorCiclo, MultaAplicarSoDepoisDeUmaAlteracao)
{
    inserirLocacao(QStringLiteral("LO_RESCISAO_MULTA, LO_RESCISAOVALOR, LO_RESCISAOQTDEMESESMINIMO"), QStringLiteral("'S', 2700, 15"));
    usar([&](TFrm_Cad_Locacoes &t) {
        EsperaModal<TFrm_MultaRescisoria> multa([](TFrm_MultaRescisoria &f) {
            // Nothing differs from the stored fine yet, so there is nothing to apply.
            EXPECT_FALSE(f.BtnGravar->isEnabled());
            QTest::mouseClick(f.BtnGravar, Qt::LeftButton);
            EXPECT_TRUE(f.isVisible()) << "a disabled Aplicar does nothing";
            // Typed in the Brazilian format, with a dot for thousands and a comma for decimals:
            // 3.000,00 is 3000.
            digitar(f.EdtValor, QStringLiteral("3.000,00"));
            EXPECT_TRUE(f.BtnGravar->isEnabled());
            QTest::mouseClick(f.BtnGravar, Qt::LeftButton);
        });
        QTest::mouseClick(botao(t, "BtnMultaRescisoria"), Qt::LeftButton);
        EXPECT_TRUE(multa.executou());
        EXPECT_EQ(t.controle().dados().state(), DataSetState::Browse);
        // Checked in the dataset here and in the database after the registry has closed, so the
        // screen and the stored row must agree.
        EXPECT_EQ(t.controle().dados().field(QStringLiteral("LO_RESCISAOVALOR")).asCurrency(), Currency::fromInt(3000));
    });
    EXPECT_EQ(coluna("LO_RESCISAOVALOR").toString(), QStringLiteral("3000"));
    // Applying a fine raises no message, unlike closing a lease.
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
}

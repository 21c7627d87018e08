/*
 * Closes a lease through its dialog and checks what reaches the contract, the property, the value
 * history and the participants. The fixture fixes today's date, records the status callback and
 * reads results straight from the database, while the dataset shows what is still pending. The
 * cases cover cancelling, a full closing, an unchanged rent, refused dates and saves, and a
 * rescinded contract that goes on to the agreement dialog. Answers to message boxes have to be
 * queued before the click that raises them.
 */
#include "contracts/ciclo/UEncerraLocacao.h"

#include "LocacaoCicloTeste.h"
#include "RelogioTeste.h"
#include "contracts/ciclo/uRescisaoLocacao.h"
#include "platform/data/MemDataSet.h"
#include "platform/ui/DbGrid.h"

#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace encerralocacao_teste {

// Expected when the property is not on offer for rent; the longer text below adds the notice that
// it will be offered again. Both are compared whole, carriage returns included.
const QString Curta = QStringLiteral("Locação encerrada com sucesso!\r\rAtenção: Revise os lançamentos ao locatário e proprietário.");
const QString Longa = QStringLiteral("Locação encerrada com sucesso!\r\rAtenção!\r\r1 - Imóvel será colocado para oferta como \"DISPONÍVEL\"."
                                     "\r\r2 - Revise os lançamentos ao locatário e proprietário.");

struct EncerraLocacao : ::testing::Test, LocacaoCicloTeste
{
    // The dialog proposes this day as the closing date, and the property's value change is dated
    // with it.
    RelogioTeste relogio{QDate(2016, 7, 20)};
    // Property codes passed to the status callback, in call order; an empty list proves it was not
    // called.
    QList<int> status;

    EncerraLocacao()
    {
        dm.AtualizarStatusImovel = [this](int imovel) { status << imovel; };
    }

    std::unique_ptr<TFrm_EncerraLocacao> abrir()
    {
        auto f = std::make_unique<TFrm_EncerraLocacao>(nullptr, dm);
        f->show();
        QApplication::processEvents();
        return f;
    }
    // The column name is pasted into the SQL, so it must be a plain column or expression. The row
    // read is property 1.
    QVariant imovel(const char *coluna) { return ler(QStringLiteral("select %1 from IMOVEIS where IM_CODIGO = 1").arg(QString::fromLatin1(coluna))); }
};

} // namespace encerralocacao_teste
using namespace encerralocacao_teste;

TEST_F(EncerraLocacao, AbreComHojeECancelarDescarta)
{
    inserirLocacao(QStringLiteral("LO_CONTRATORESCINDIDO, LO_PROPRIETARIO"), QStringLiteral("'S', 20"));
    auto f = abrir();
    EXPECT_EQ(f->EdtData->text(), QStringLiteral("20/07/2016"));
    EXPECT_FALSE(f->CbRescindido->isChecked());
    // The contract was stored with owner 20; opening the dialog already puts 10 in the pending
    // row, and Escape below must bring 20 back.
    EXPECT_EQ(dm.cds_locacoes.field(QStringLiteral("LO_PROPRIETARIO")).asInteger(), 10);
    QTest::keyClick(f.get(), Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(dm.cds_locacoes.field(QStringLiteral("LO_DATAFIMLOCACAO")).isNull());
    EXPECT_EQ(dm.cds_locacoes.field(QStringLiteral("LO_CONTRATORESCINDIDO")).asString(), QStringLiteral("S"));
    EXPECT_EQ(dm.cds_locacoes.field(QStringLiteral("LO_PROPRIETARIO")).asInteger(), 20);
}

TEST_F(EncerraLocacao, EncerraLevandoOAluguelAoImovelNumaSoGravacao)
{
    inserirLocacao(QStringLiteral("LO_AVISODESOCUPACAO"), QStringLiteral("'S'"));
    // The offer flag is what selects the long message.
    executar(QStringLiteral("update IMOVEIS set IM_AVISODESOCUPACAO = 'S', IM_OFERTA_LOCACAO = 'S'"));
    executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME) values (21, 'CO')"));
    executar(QStringLiteral("insert into IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE, IP_PERCENTUAL) values (1, 21, 30)"));
    auto f = abrir();
    // The lease starts on 10/03/2016, so this is the earliest date accepted; the refusal test uses
    // the day before.
    digitar(f->EdtData, QStringLiteral("10/03/2016"));
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(f->BtnOK, Qt::LeftButton);
    EXPECT_EQ(dialogos.textos(), QStringList{Longa}) << "closing on the first day of the occupation is accepted";
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(coluna("LO_DATAFIMLOCACAO").toDate(), QDate(2016, 3, 10));
    EXPECT_EQ(coluna("LO_AVISODESOCUPACAO").toString(), QStringLiteral("N"));
    EXPECT_EQ(coluna("LO_PROPRIETARIO").toInt(), 10);
    EXPECT_EQ(imovel("IM_AVISODESOCUPACAO").toString(), QStringLiteral("N"));
    // The property was at 1000 and takes over the contract's rent of 900; the history row below
    // holds both values.
    EXPECT_EQ(imovel("IM_VALORESPLOCACAO").toString(), QStringLiteral("900"));
    // This is the day of the operation, from the fixed clock, and not the closing date of
    // 10/03/2016 typed above.
    EXPECT_EQ(imovel("IM_VALORLOCACAOALTDATA").toDate(), QDate(2016, 7, 20));
    EXPECT_EQ(ler(QStringLiteral("select IA_LOCVENDA || '|' || IA_VALORANT || '|' || IA_VALORNOVO || '|' || IA_MOTIVO from IMOVEISALTVALOR")).toString(),
              QStringLiteral("L|1000.00|900.00|Auto. Locação 1 encerrada"));
    // The property's co-owners are copied to the lease, which keeps the shares as they stood at
    // closing.
    EXPECT_EQ(ler(QStringLiteral("select LP_CLIENTE || '|' || LP_PERCENTUAL from LOCACAOPARTICIPANTES where LP_LOCACAO = 1")).toString(),
              QStringLiteral("21|30.0000"));
    EXPECT_EQ(status, QList<int>{1});
}

TEST_F(EncerraLocacao, AluguelIgualNaoGravaHistoricoEImovelSemOfertaTemAMensagemCurta)
{
    inserirLocacao();
    // With the property already at 900 there is no change of value to record.
    executar(QStringLiteral("update IMOVEIS set IM_VALORESPLOCACAO = 900"));
    auto f = abrir();
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(f->BtnOK, Qt::LeftButton);
    EXPECT_EQ(dialogos.textos(), QStringList{Curta});
    EXPECT_EQ(ler(QStringLiteral("select count(*) from IMOVEISALTVALOR")).toInt(), 0);
}

TEST_F(EncerraLocacao, DatasRecusadasEGravacaoRecusadaNaoMudamNada)
{
    inserirLocacao();
    executar(QStringLiteral("update IMOVEIS set IM_AVISODESOCUPACAO = 'S'"));
    auto f = abrir();
    digitar(f->EdtData, QStringLiteral("09/03/2016"));
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(f->BtnOK, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Data informada deve ser maior que a data de início da locação!"));
    // The refusal leaves the row in edit, so another date can be typed in the same dialog, as done
    // further down.
    EXPECT_EQ(dm.cds_locacoes.state(), ds::DataSetState::Edit);

    executar(QStringLiteral("create exception E_TESTE 'recusada'"));
    // The trigger makes the database reject the contract update. The property, its history and the
    // contract belong to one save, so none of them may keep a partial change, and the status
    // callback must not run.
    executar(QStringLiteral("create trigger T_RECUSA for LOCACOES before update as begin exception E_TESTE; end"));
    digitar(f->EdtData, QStringLiteral("20/07/2016"));
    // How many messages a failed save shows is not fixed here, so any number is accepted.
    dialogos.aceitarTodos();
    QTest::mouseClick(f->BtnOK, Qt::LeftButton);
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(coluna("LO_DATAFIMLOCACAO").isNull());
    EXPECT_EQ(imovel("IM_AVISODESOCUPACAO").toString(), QStringLiteral("S"));
    EXPECT_EQ(imovel("IM_VALORESPLOCACAO").toString(), QStringLiteral("1000"));
    EXPECT_EQ(ler(QStringLiteral("select count(*) from IMOVEISALTVALOR")).toInt(), 0);
    EXPECT_TRUE(status.isEmpty());
}

TEST_F(EncerraLocacao, RescindidoAbreOAcordoDeRescisao)
{
    inserirLocacao(QStringLiteral("LO_RESCISAO_MULTA, LO_RESCISAOVALOR, LO_RESCISAOQTDEMESESMINIMO"), QStringLiteral("'S', 3000, 12"));
    auto f = abrir();
    marcar(f->CbRescindido);
    dialogos.responder(Dialogos::Ok);  // the rescinded notice
    dialogos.responder(Dialogos::Ok);  // launch the agreement
    dialogos.responder(Dialogos::Ok);  // parcels generated
    dialogos.responder(Dialogos::Ok);  // agreement written
    dialogos.responder(Dialogos::Ok);  // closed
    // The termination dialog, as the user works it: generate, edit a value, apply.
    QTimer espera;
    bool usado = false;
    // The click on OK does not return until the closing is over, so the second dialog has to be
    // worked from a timer that fires inside its event loop. It polls until the active modal window
    // is the agreement.
    QObject::connect(&espera, &QTimer::timeout, [&usado] {
        auto *r = qobject_cast<TFrm_RescisaoLocacao *>(QApplication::activeModalWidget());
        if (!r || usado)
            return;
        // Set before the clicks, because they can run events themselves and a further tick would
        // start the sequence again.
        usado = true;
        QTest::mouseClick(r->BtnGerar, Qt::LeftButton);
        // Qt gives keyboard focus only within the active window, and the cell editor needs it.
        QApplication::setActiveWindow(r);
        editarCelula(r->GridProprietario, 0, 6, QStringLiteral("2.880,50"));
        QTest::mouseClick(r->BtnGravar, Qt::LeftButton);
    });
    // Has to start before the click below, which blocks.
    espera.start(10);
    QTest::mouseClick(f->BtnOK, Qt::LeftButton);
    EXPECT_TRUE(usado);
    // Stops the test here if a message is missing, since the lines below index into the list.
    ASSERT_EQ(dialogos.pedidos().size(), 5);
    EXPECT_TRUE(dialogos.pedidos()[0].texto.startsWith(QStringLiteral("Locação 1 - Contrato Rescindido!\r\n")));
    EXPECT_EQ(dialogos.pedidos()[1].titulo, QStringLiteral("[ATENÇÃO - Rescisão]"));
    EXPECT_EQ(dialogos.ultimo().texto, Curta);
    EXPECT_EQ(coluna("LO_CONTRATORESCINDIDO").toString(), QStringLiteral("S"));
    // The typed amount replaces the generated 2880, which is 3200 less a 10 per cent fee.
    EXPECT_EQ(ler(QStringLiteral("select LP_VALOR from LANCPRO where LP_LOCACAO = 1")).toString(), QStringLiteral("2880.5"));
    // 2600 of fine plus 20 days of a 900 rent, 600. Editing the owner's parcel leaves the tenant's
    // side as it was.
    EXPECT_EQ(ler(QStringLiteral("select sum(LL_VALOR) from LANCLOC where LL_LOCACAO = 1")).toString(), QStringLiteral("3200"));
}

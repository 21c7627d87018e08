/*
 * Exercises the dialog that blocks a contract's payments up to a month and the one that changes a
 * receipt's payment date and linked account. The block lives twice, in LOCACOES and copied into
 * each receipt row in memory, so the tests read both: Gravado() for the table, BloqueadoNoMes()
 * for the rows. Bloquear() and Alterar() arm a callback, open the modal dialog on the current row
 * of cabecalhos and press Escape if the callback leaves it open. The fixed clock of 15/06/2024
 * decides the month the block dialog offers.
 */
#include "receipts/UBloqueio.h"
#include "receipts/URecibosLocacoesAlteraData.h"

#include "DataModuloTeste.h"
#include "EsperaModal.h"
#include "GravadorDialogos.h"
#include "RelogioTeste.h"
#include "common/forms/RegistroJanelas.h"
#include "platform/data/MemDataSet.h"
#include "receipt_run/ReciboEmMemoria.h"
#include "receipts/JanelasRecibos.h"
#include "receipts/QuitacaoRecibos.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace bloqueio_teste {

// Replaces the text key by key, since the first key overwrites the selection. editingFinished is
// emitted by hand: Qt sends it on Enter or on leaving the field, and neither happens here.
void Digitar(QLineEdit *edit, const QString &texto)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, texto);
    emit edit->editingFinished();
}

// Contract 7 with an owner block up to 03/24, and its month-by-month owner
// receipts of 05/24 and 06/24 in the form's datasets.
class Bloqueio : public ::testing::Test
{
protected:
    DataModuloTeste m;
    GravadorDialogos dialogos;
    RelogioTeste relogio{QDate(2024, 6, 15)};
    ds::MemDataSet cabecalhos;
    ds::MemDataSet itens;

    void SetUp() override
    {
        m.executar(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_EXCLUIDA, LO_BLOQUEIOPROP, LO_BLOQUEIOPROPMES, "
                                  "LO_BLOQUEIOLOC, LO_BLOQUEIOLOCMES) values (7, 'N', 'S', '03/24', 'N', '')"));
        CriarDataSetsRecibos(cabecalhos, itens);
        for (const char *mes : {"05/24", "06/24"}) {
            cabecalhos.append();
            cabecalhos.field(QStringLiteral("RL_LOCACAO")).setAsInteger(7);
            cabecalhos.field(QStringLiteral("RL_LOCATARIO")).setAsInteger(10);
            cabecalhos.field(QStringLiteral("CL_NOME")).setAsString(QStringLiteral("DONO UM"));
            cabecalhos.field(QStringLiteral("RL_MESREF")).setAsString(QLatin1String(mes));
            cabecalhos.field(QStringLiteral("RL_DATAPGTO")).setAsDate(QDate(2024, 6, 10));
            // The contract's block is copied into each receipt row and has to agree with the row
            // inserted in LOCACOES above.
            cabecalhos.field(QStringLiteral("LO_BLOQUEIOPROP")).setAsString(QStringLiteral("S"));
            cabecalhos.field(QStringLiteral("LO_BLOQUEIOPROPMES")).setAsString(QStringLiteral("03/24"));
            cabecalhos.post();
        }
        // The dialogs work on the current row, so each test starts on 05/24.
        cabecalhos.first();
    }

    // Joins owner flag, owner month, tenant flag and tenant month, as in "S:03/24:N:". The months
    // go through coalesce because one NULL would turn the whole concatenation into NULL.
    QString Gravado() const
    {
        return m.ler(QStringLiteral("select LO_BLOQUEIOPROP || ':' || coalesce(LO_BLOQUEIOPROPMES, '') || ':' || LO_BLOQUEIOLOC || "
                                    "':' || coalesce(LO_BLOQUEIOLOCMES, '') from LOCACOES where LO_CODIGO = 7"))
            .toString();
    }

    // "B&loquear Locação..." with `passo` run on the dialog.
    void Bloquear(const std::function<void(TFrmBloqueio &)> &passo)
    {
        // The callback has to be armed before the modal call below. Escape closes a dialog that a
        // refused OK left open; without it the call would never return.
        EsperaModal<TFrmBloqueio> dialogo([&](TFrmBloqueio &d) {
            passo(d);
            if (d.isVisible())
                QTest::keyClick(&d, Qt::Key_Escape);
        });
        BloquearLocacaoDoRecibo(nullptr, m.db(), cabecalhos);
        EXPECT_TRUE(dialogo.executou());
    }

    bool BloqueadoNoMes(const char *mes)
    {
        EXPECT_TRUE(cabecalhos.locate(QStringLiteral("RL_MESREF"), QLatin1String(mes)));
        return ReciboBloqueado(cabecalhos, QStringLiteral("PROPRIETARIO"));
    }
};

TEST_F(Bloqueio, BloqueiaOProprietarioAte05EMarcaSoOReciboDe05)
{
    Bloquear([](TFrmBloqueio &d) {
        EXPECT_TRUE(d.CBBloquearProprietario->isChecked());
        EXPECT_EQ(d.EdtMesProprietario->text(), QStringLiteral("03/24"));
        EXPECT_FALSE(d.EdtMesLocatario->isEnabled());
        Digitar(d.EdtMesProprietario, QStringLiteral("5"));
        EXPECT_EQ(d.EdtMesProprietario->text(), QStringLiteral("05/24"));
        QTest::mouseClick(d.BtnOK, Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
    });

    EXPECT_EQ(Gravado(), QStringLiteral("S:05/24:N:"));
    // The rows in memory follow without being reloaded. The limit is inclusive: up to 05/24 covers
    // the 05/24 receipt and leaves 06/24 free.
    EXPECT_TRUE(BloqueadoNoMes("05/24"));
    EXPECT_FALSE(BloqueadoNoMes("06/24"));
}

TEST_F(Bloqueio, DesmarcarGuardaOMesComFlagN_CancelarNaoGrava)
{
    Bloquear([](TFrmBloqueio &d) {
        d.CBBloquearProprietario->click();
        d.CBBloquearLocatario->click();
        // An empty month offers last month on entering it.
        d.EdtMesLocatario->setFocus();
        // Ticking the tenant's box comes first because its month is disabled without it; the clock
        // stands at 15/06/2024, so last month is 05/24.
        EXPECT_EQ(d.EdtMesLocatario->text(), QStringLiteral("05/24"));
        Digitar(d.EdtMesLocatario, QStringLiteral("324"));
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_EQ(Gravado(), QStringLiteral("S:03/24:N:"));

    Bloquear([](TFrmBloqueio &d) {
        d.CBBloquearProprietario->click();
        QTest::mouseClick(d.BtnOK, Qt::LeftButton);
    });
    // Unticking changes the flag alone; the month 03/24 stays stored under "N".
    EXPECT_EQ(Gravado(), QStringLiteral("N:03/24:N:"));
    EXPECT_FALSE(BloqueadoNoMes("05/24"));
}

TEST_F(Bloqueio, BloqueioMarcadoSemMesEhRecusado)
{
    m.executar(QStringLiteral("update LOCACOES set LO_BLOQUEIOPROPMES = '' where LO_CODIGO = 7"));
    cabecalhos.edit();
    cabecalhos.field(QStringLiteral("LO_BLOQUEIOPROPMES")).clear();
    cabecalhos.post();
    dialogos.responder(Dialogos::Ok);
    Bloquear([&](TFrmBloqueio &d) {
        QTest::mouseClick(d.BtnOK, Qt::LeftButton);
        // A refused OK keeps the dialog open, so Bloquear() closes it with Escape and the table
        // still reads "S" with no month.
        EXPECT_TRUE(d.isVisible());
    });
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Informe até que mês o pagamento ao proprietário fica bloqueado."));
    EXPECT_EQ(Gravado(), QStringLiteral("S::N:"));
}

// The rental registry hands its current rental over as properties.
TEST_F(Bloqueio, AbertoPeloCadastroDeLocacoes)
{
    RegistroJanelas registro;
    RegistrarJanelasRecibos(registro, [this] { return &m.dm; }, {});
    std::unique_ptr<QWidget> janela(registro.FabricaDe(QStringLiteral("TFrmBloqueio"))(nullptr));
    auto *d = qobject_cast<TFrmBloqueio *>(janela.get());
    ASSERT_TRUE(d);
    // The values differ from the stored S:03/24:N:, so the checks below show that the dialog takes
    // what it was handed and not the table. They are set before show().
    for (const auto &[nome, valor] : {std::pair{"LO_CODIGO", QVariant(7)}, std::pair{"LO_BLOQUEIOPROP", QVariant("N")},
                                      std::pair{"LO_BLOQUEIOPROPMES", QVariant("")}, std::pair{"LO_BLOQUEIOLOC", QVariant("S")},
                                      std::pair{"LO_BLOQUEIOLOCMES", QVariant("04/24")}})
        d->setProperty(nome, valor);
    d->show();
    EXPECT_FALSE(d->CBBloquearProprietario->isChecked());
    EXPECT_TRUE(d->CBBloquearLocatario->isChecked());
    EXPECT_EQ(d->EdtMesLocatario->text(), QStringLiteral("04/24"));
    QTest::mouseClick(d->BtnOK, Qt::LeftButton);
    // Both pairs are written, so the owner's 03/24 is replaced by the empty month.
    EXPECT_EQ(Gravado(), QStringLiteral("N::S:04/24"));
}

// The receipt data dialog over the first receipt (05/24, not blocked).
class AlteraData : public Bloqueio
{
protected:
    void SetUp() override
    {
        // Has to come first: it creates the data sets and leaves the current row on 05/24, which
        // is edited below.
        Bloqueio::SetUp();
        // Accounts 7 and 1234 have CC_GERARCOBRANCA 'N' and 5 has 'S'; the combo is expected to
        // list two, so 5 is the one left out.
        for (const char *sql : {
                 "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_COBRANCACODIGOBANCO, CC_COBRANCACODIGOAGENCIA, "
                 "CC_COBRANCADIGITOAGENCIA, CC_COBRANCABANCONUMEROCONTA, CC_COBRANCABANCODIGITOCONTA, CC_RAZAOIMOB) "
                 "values (7, 'N', '001', '1234', '5', '99887', '6', 'IMOB')",
                 "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_COBRANCACODIGOBANCO, CC_RAZAOIMOB) "
                 "values (1234, 'N', '104', 'IMOB')",
                 "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_COBRANCACODIGOBANCO, CC_RAZAOIMOB) "
                 "values (5, 'S', '033', 'IMOB')",
             })
            m.executar(QString::fromLatin1(sql));
        cabecalhos.edit();
        cabecalhos.field(QStringLiteral("CONTABANCARIAVINCULADA")).setAsInteger(7);
        cabecalhos.field(QStringLiteral("INICIOCONTRATO")).setAsDate(QDate(2023, 2, 1));
        cabecalhos.post();
    }

    // vezesCampos is how often the field callback must run; 0 also means that the dialog must not
    // open at all. The callback's bool is ignored.
    void Alterar(bool banco, const std::function<void(TFrmRecibosLocacoesAlteraData &)> &passo, int vezesCampos = 2)
    {
        int campos = 0;
        EsperaModal<TFrmRecibosLocacoesAlteraData> dialogo([&](TFrmRecibosLocacoesAlteraData &d) {
            passo(d);
            if (d.isVisible())
                QTest::keyClick(&d, Qt::Key_Escape);
        });
        AlterarDadosDoRecibo(nullptr, m.db(), cabecalhos, QStringLiteral("PROPRIETARIO"), banco, [&](bool) { ++campos; });
        EXPECT_EQ(dialogo.executou(), vezesCampos > 0);
        EXPECT_EQ(campos, vezesCampos);
    }
};

TEST_F(AlteraData, ContaDeQuatroDigitosEDataGravadas)
{
    Alterar(true, [](TFrmRecibosLocacoesAlteraData &d) {
        EXPECT_EQ(d.LblMesRef->text(), QStringLiteral("05/24"));
        EXPECT_EQ(d.LblInicio->text(), QStringLiteral("01/02/2023"));
        ASSERT_EQ(d.CbContaBancaria->count(), 2);
        EXPECT_EQ(d.CbContaBancaria->currentText(), QStringLiteral("7  001 1234-5 99887-6  IMOB"));
        // The second entry is account 1234, whose longer code must come back whole when the data
        // is saved.
        d.CbContaBancaria->setCurrentIndex(1);
        Digitar(d.EdtDataPagamento, QStringLiteral("12/06/2024"));
        QTest::mouseClick(d.BtnGravar, Qt::LeftButton);
    });
    EXPECT_EQ(cabecalhos.field(QStringLiteral("CONTABANCARIAVINCULADA")).asInteger(), 1234);
    EXPECT_EQ(cabecalhos.field(QStringLiteral("RL_DATAPGTO")).asDate(), QDate(2024, 6, 12));
}

TEST_F(AlteraData, CancelarDesfazADataCaixaNaoOfereceContas)
{
    Alterar(false, [](TFrmRecibosLocacoesAlteraData &d) {
        EXPECT_FALSE(d.CbContaBancaria->isEnabled());
        EXPECT_EQ(d.CbContaBancaria->count(), 0);
        EXPECT_FALSE(d.EdtDataPagamento->isReadOnly());
        Digitar(d.EdtDataPagamento, QStringLiteral("12/06/2024"));
        QTest::mouseClick(d.BtnCancelar, Qt::LeftButton);
    });
    EXPECT_EQ(cabecalhos.field(QStringLiteral("RL_DATAPGTO")).asDate(), QDate(2024, 6, 10));
    // Browse shows that the row's edit was cancelled and not left pending.
    EXPECT_EQ(cabecalhos.state(), ds::DataSetState::Browse);
}

TEST_F(AlteraData, SemContasSoCONTABANCARIA_QueNaoMudaNada)
{
    m.executar(QStringLiteral("delete from CONFIGURACOES_COBRANCA"));
    Alterar(true, [](TFrmRecibosLocacoesAlteraData &d) {
        // With no account the combo holds a placeholder; saving on it must keep the receipt's
        // account 7.
        EXPECT_EQ(d.CbContaBancaria->currentText(), QStringLiteral("CONTA BANCÁRIA"));
        QTest::mouseClick(d.BtnGravar, Qt::LeftButton);
    });
    EXPECT_EQ(cabecalhos.field(QStringLiteral("CONTABANCARIAVINCULADA")).asInteger(), 7);
}

TEST_F(AlteraData, ComNumeroOuBloqueadoADataEhSoLeitura_QuitadoEhRecusado)
{
    // Three states in turn. A receipt with number 12 shows its date read-only.
    cabecalhos.edit();
    cabecalhos.field(QStringLiteral("RL_CODIGO")).setAsInteger(12);
    cabecalhos.post();
    Alterar(true, [](TFrmRecibosLocacoesAlteraData &d) { EXPECT_TRUE(d.EdtDataPagamento->isReadOnly()); });

    cabecalhos.edit();
    // The number is cleared so that the block alone can make the date read-only; 05/24 is covered
    // by a block up to 05/24.
    cabecalhos.field(QStringLiteral("RL_CODIGO")).clear();
    cabecalhos.field(QStringLiteral("LO_BLOQUEIOPROPMES")).setAsString(QStringLiteral("05/24"));
    cabecalhos.post();
    Alterar(true, [](TFrmRecibosLocacoesAlteraData &d) { EXPECT_TRUE(d.EdtDataPagamento->isReadOnly()); });

    cabecalhos.edit();
    cabecalhos.field(QStringLiteral("QUITADO")).setAsString(QStringLiteral("S"));
    cabecalhos.post();
    dialogos.responder(Dialogos::Ok);
    // A settled receipt is refused with a message before the dialog opens, so the callback is
    // empty and 0 field calls are expected.
    Alterar(true, [](TFrmRecibosLocacoesAlteraData &) {}, 0);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Recibo já quitado. Não será possivel executar esta tarefa."));
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Atenção (alteração)"));
}

} // namespace bloqueio_teste

/*
 * Runs the payment to owners from the filter window over a small set of contracts and checks which
 * receipts reach the receipts form. Carteira fills the tables, Janela makes them part of a
 * fixture, and Recibos turns the form's receipts into sorted text that can be compared. One click
 * on BtnProp carries out the whole run and, when there is something to pay, shows the form
 * modally, so the EsperaModal has to exist before the click and the form is inspected inside its
 * callback. Refusals arrive as message boxes whose answers are queued beforehand.
 */
#include "DataModuloTeste.h"
#include "EsperaModal.h"
#include "GravadorDialogos.h"
#include "JanelaRecibosTeste.h"
#include "RelogioTeste.h"

#include "common/data/UDMSearch.h"
#include "common/forms/RegistroJanelas.h"
#include "common/library/Instalacao.h"
#include "platform/data/MemDataSet.h"
#include "receipts/JanelasRecibos.h"
#include "receipts/PagamentoProprietario.h"
#include "receipts/URecibosLocacoes.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace pagamentoproprietario_teste {

// Contract 1 on property 1 of owner 10 (co-owner 30 with 40 %), rent of
// 05/24 paid by the tenant; contract 2 on property 2 ended in 2023, with an
// entry of the property; property 3 free, with an entry of its own.
void Carteira(DataModuloTeste &m)
{
    // The two LANCPRO entries name a property and no contract, so they can only be paid as
    // property receipts. The single RECIBLOC row with its DRELOC item is what makes 05/24 of
    // contract 1 count as received from the tenant.
    for (const char *sql : {
             "insert into CLIENTES (CL_CODIGO, CL_NOME) values (10, 'DONO')",
             "insert into CLIENTES (CL_CODIGO, CL_NOME) values (20, 'INQUILINO')",
             "insert into CLIENTES (CL_CODIGO, CL_NOME) values (30, 'SOCIO')",
             "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_EXCLUIDO, IM_TAXASPROPRIETARIO, IM_COMISSAOLOCACAO) "
             "values (1, 'RUA A', 10, 'N', 'N', 10)",
             "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_EXCLUIDO) values (2, 'RUA B', 10, 'N')",
             "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_EXCLUIDO) values (3, 'RUA C', 10, 'N')",
             "insert into IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE, IP_PERCENTUAL) values (1, 30, 40)",
             "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_PROPRIETARIO, LO_EXCLUIDA, LO_VALOR, LO_DIAPGTOLOC, "
             "LO_DIABASE, LO_DATAINICIOLOCACAO, LO_INICIOCOBRANCA, LO_GARANTIA, LO_TAXASIMOVEL) values (1, 1, 20, 10, 'N', 1000, 10, "
             "1, '2024-01-01', '01/24', 'N', 'S')",
             "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_PROPRIETARIO, LO_EXCLUIDA, LO_VALOR, LO_DIABASE, "
             "LO_DATAINICIOLOCACAO, LO_DATAFIMLOCACAO, LO_INICIOCOBRANCA, LO_GARANTIA, LO_TAXASIMOVEL) values (2, 2, 20, 10, 'N', "
             "500, 1, '2023-01-01', '2023-12-31', '01/23', 'N', 'N')",
             "insert into RECIBLOC (RL_CODIGO, RL_LOCACAO, RL_MESREF) values (1, 1, '05/24')",
             "insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_LOCACAO, DRL_MESREF, DRL_TIPO, DRL_VALOR, DRL_VALORPAGO) "
             "values (1, 1, 1, '05/24', 'A', 1000, 1000)",
             "insert into LANCPRO (LP_CODIGO, LP_IMOVEL, LP_MESREF, LP_TIPO, LP_DESCRICAO, LP_DEBCRED, LP_VALOR) "
             "values (1, 2, '05/24', 'L', 'Aluguel antigo', 'C', 300)",
             "insert into LANCPRO (LP_CODIGO, LP_IMOVEL, LP_MESREF, LP_TIPO, LP_DESCRICAO, LP_DEBCRED, LP_VALOR) "
             "values (2, 3, '05/24', 'L', 'Reembolso', 'C', 80)",
         })
        m.executar(QString::fromUtf8(sql));
}

struct Janela : JanelaRecibosTeste
{
    // The base class, and m with it, is fully built before this body runs, so the tables can be
    // filled here.
    Janela() { Carteira(m); }
};

// "payee/contract/property" of each receipt the form got.
QStringList Recibos(TFrm_RecibosLocacoes &f)
{
    // A receipt for a contract has 0 as its property, and one for a property has 0 as its
    // contract: "10/1/0" pays owner 10 for contract 1, "10/0/2" pays the same owner for property
    // 2. Sorting makes the comparison independent of the order in which the receipts were made, so
    // expected lists must be written in text order. The walk leaves the data set at its end.
    QStringList recibos;
    ds::MemDataSet &c = f.CdsRecLocTemp();
    for (c.first(); !c.eof(); c.next())
        recibos.append(QStringLiteral("%1/%2/%3")
                           .arg(c.field(QStringLiteral("RL_LOCATARIO")).asInteger())
                           .arg(c.field(QStringLiteral("RL_LOCACAO")).asInteger())
                           .arg(c.field(QStringLiteral("RP_IMOVEL")).asInteger()));
    recibos.sort();
    return recibos;
}

TEST(PagarProprietario, EachKindOfReceiptShowsItsReceiptsApartInOwnerMode)
{
    struct Caso
    {
        int tipo;
        QStringList recibos;
    };
    // Contract 1 gives two receipts because its co-owner 30 is paid apart from owner 10. Contract
    // 2 has no co-owner and appears only in the combined kind.
    const Caso casos[] = {
        {TFrm_FiltroRecibos::Locacao, {"10/1/0", "30/1/0"}},
        // Past the first kind "Desconsiderar Garantia" is ticked: the ended
        // contract's unpaid months are paid too.
        {TFrm_FiltroRecibos::LocacaoEImovel, {"10/0/2", "10/0/3", "10/1/0", "10/2/0", "30/1/0"}},
        {TFrm_FiltroRecibos::Imovel, {"10/0/2", "10/0/3"}},
    };
    for (const Caso &c : casos) {
        // Each kind starts with new tables and a new window, so nothing a former run left behind
        // can affect the next. The window is declared after the fixture and is therefore destroyed
        // before its data module.
        Janela t;
        TFrm_FiltroRecibos janela(nullptr, t.m.dm);
        janela.show();
        janela.RgTpRecibo->button(c.tipo)->click();
        janela.RGSelecao->button(TFrm_FiltroRecibos::Todas)->click();
        QStringList vistos;
        EsperaModal<TFrm_RecibosLocacoes> formulario([&](TFrm_RecibosLocacoes &f) {
            EXPECT_EQ(f.windowTitle(), "RECIBOS - Locações - PAGANDO AO PROPRIETÁRIO");
            // This callback runs while the click on BtnProp is still being handled, which is the
            // moment the button has to be disabled.
            EXPECT_FALSE(janela.BtnProp->isEnabled()) << "no second run while one is shown";
            // Copied before the form is closed, since the comparison is made after it has gone.
            vistos = Recibos(f);
            QTest::mouseClick(f.BtnFechar, Qt::LeftButton);
        });
        QTest::mouseClick(janela.BtnProp, Qt::LeftButton);
        EXPECT_TRUE(janela.BtnProp->isEnabled()) << "controls back after the run";
        // The window's own list of reasons is printed on failure, to help explain a receipt that
        // did not appear.
        EXPECT_EQ(vistos, c.recibos) << c.tipo << "\n" << janela.MsgMotivo->toPlainText().toStdString();
        EXPECT_FALSE(janela.PnlProgresso->isVisible());
    }
}

TEST(PagarProprietario, TheFormsOwnerMode)
{
    // The template name is passed straight through, and the remaining settings are fixed for this
    // mode. No window or database is needed.
    const FormularioRecibos::Modo modo = ModoPagamentoProprietario(QStringLiteral("RECIBOPRO.FR3"));
    EXPECT_EQ(modo.modo, "PROPRIETARIO");
    EXPECT_EQ(modo.modeloRecibo, "RECIBOPRO.FR3");
    EXPECT_EQ(modo.legendaQuitacao, "Pago pelo");
    EXPECT_EQ(modo.legendaBanco, "Depósitos");
    EXPECT_TRUE(modo.cheques);
    EXPECT_FALSE(modo.relatorioLocatario);
    EXPECT_EQ(modo.tituloColuna7, "Proprietário");
    EXPECT_EQ(modo.campoColuna7, "CL_NOME_1");
}

TEST(PagarProprietario, AnEmptyListACancelAndAContractWithoutOwnerShowNoReceipts)
{
    Janela t;
    TFrm_FiltroRecibos janela(nullptr, t.m.dm);
    janela.show();
    bool formulario = false;
    // Stays armed for the whole test. If a run shows the form by mistake, it is noted and closed,
    // so the test fails at the end instead of hanging on a modal window.
    EsperaModal<TFrm_RecibosLocacoes> nenhum([&](TFrm_RecibosLocacoes &f) {
        formulario = true;
        f.close();
    });
    // Nothing has been selected yet, so each kind is refused with a message naming what it lacks:
    // contracts for the first, properties for the second.
    for (const auto &[tipo, texto] : {std::pair{TFrm_FiltroRecibos::Locacao, "Por favor, selecione a(s) locação(ões) antes de pagar."},
                                      std::pair{TFrm_FiltroRecibos::Imovel, "Por favor, selecione o(s) imóvel(eis) antes de pagar."}}) {
        janela.RgTpRecibo->button(tipo)->click();
        t.dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(janela.BtnProp, Qt::LeftButton);
        EXPECT_EQ(t.dialogos.ultimo().texto, QString::fromUtf8(texto));
        EXPECT_EQ(t.dialogos.ultimo().titulo, "Atenção (Locação)");
    }

    janela.RgTpRecibo->button(TFrm_FiltroRecibos::Locacao)->click();
    janela.RGSelecao->button(TFrm_FiltroRecibos::Todas)->click();
    // The click on BtnProp blocks until the run is over, so the cancel is queued first and fires
    // when the run lets events through.
    QTimer::singleShot(0, janela.BtnCancelaProcesso, &QPushButton::click);
    t.dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(janela.BtnProp, Qt::LeftButton);
    EXPECT_EQ(t.dialogos.ultimo().texto, "Processo cancelado.");
    EXPECT_EQ(t.dialogos.ultimo().titulo, "Atenção (Recibos)");

    t.m.executar("update IMOVEIS set IM_TAXASPROPRIETARIO = 'S'");
    // Only contract 1 loses its owner, and the message has to name that contract.
    t.m.executar("update LOCACOES set LO_PROPRIETARIO = null where LO_CODIGO = 1");
    janela.RGSelecao->button(TFrm_FiltroRecibos::Todas)->click();
    t.dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(janela.BtnProp, Qt::LeftButton);
    EXPECT_EQ(t.dialogos.ultimo().texto, "Locação 1 não possui proprietário informado");
    EXPECT_FALSE(formulario);
}

TEST(PagarProprietario, MonthByMonthIsRefusedTheRunGroupsAndTheWindowCloses)
{
    Janela t;
    TFrm_FiltroRecibos janela(nullptr, t.m.dm);
    janela.show();
    janela.RgTpRecibo->button(TFrm_FiltroRecibos::Locacao)->click();
    janela.EdtLocacao->setText(QStringLiteral("1"));
    // Setting the text from code does not leave the field, so the exit handler is called directly
    // to take in the typed contract.
    janela.EdtLocacaoExit();
    // Both ends of the range are 05/24, the month the tenant has paid.
    janela.EdtMesIni->setText(QStringLiteral("05/24"));
    janela.EdtMes->setText(QStringLiteral("05/24"));
    // The second entry asks for one receipt per month, which owners cannot have. The run goes on
    // regardless and sets the box back to "Agrupados".
    janela.CbRecibos->setCurrentIndex(1);
    int recibos = 0;
    EsperaModal<TFrm_RecibosLocacoes> formulario([&](TFrm_RecibosLocacoes &f) {
        recibos = f.CdsRecLocTemp().recordCount();
        f.close();
    });
    // Two answers are queued because two messages follow one another: the refusal and then the
    // notice of grouping.
    t.dialogos.responder(Dialogos::Ok);
    t.dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(janela.BtnProp, Qt::LeftButton);
    // Takes the last two recorded texts, so their order is checked as well.
    EXPECT_EQ(t.dialogos.textos().mid(t.dialogos.textos().size() - 2),
              (QStringList{"Ainda não está disponível a cobrança dos recibos mês a mês para o pagamento ao proprietário.",
                           "As cobranças serão agrupadas a um único recibo."}));
    EXPECT_EQ(janela.CbRecibos->currentText(), "Agrupados");
    EXPECT_EQ(recibos, 2) << "the owner's and the co-owner's";
    // Gives the event loop a moment, so that a close still waiting in the queue is carried out
    // before the window is checked.
    QTest::qWait(10);
    EXPECT_FALSE(janela.isVisible()) << "the window closes after the run";
}

} // namespace pagamentoproprietario_teste

/*
 * Drives the owner statement window the way a user reaches it, from the owner settlement history,
 * and checks what it drops, prints and hands to the e-mail centre. Historico settles four receipts
 * and lists them; abrir() then clicks the history's print button and runs the test's callback
 * while the statement is open. A click that opens a modal window returns once that window closes,
 * so each EsperaModal and each dialog answer is prepared before the click or trigger that needs
 * it. The windows are registered in a process-wide registry, which Historico has to clear before
 * it goes.
 */
#include "../RecibosQuitadosTeste.h"
#include "EsperaModal.h"
#include "GravadorDialogos.h"
#include "LeituraArquivos.h"
#include "RelogioTeste.h"
#include "common/data/UDMSearch.h"
#include "common/forms/RegistroJanelas.h"
#include "platform/data/MemDataSet.h"
#include "platform/report/JanelaVisualizacao.h"
#include "receipts/JanelasRecibos.h"
#include "receipts/UEstornaQuitacaoProprietario.h"
#include "receipts/relatorios/EnvioExtratos.h"
#include "receipts/relatorios/URelatorioExtrato.h"
#include "shell/email/UEMail.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace RecibosQuitadosTeste;

namespace relatorioextrato_teste {

// Settled owner receipts of 03/24: 10,00, 0,00 and -5,00 of owner 10
// ("DONO") and 20,00 of the co-owner 30 ("SOCIO") listed in the owner
// settlement history, whose "Extrato Proprietário" opens the statement window.
struct Historico
{
    DataModuloTeste m;
    TDMSearch busca{m.dm};
    GravadorDialogos dialogos;
    RelogioTeste relogio{QDate(2024, 4, 2)};
    std::unique_ptr<TFrm_EstornaQuitacaoProprietario> janela;

    Historico()
    {
        Cadastros(m);
        // 15,00 - 5,00 gives the 10,00 receipt; number 4 below has locacao = 0, which makes it a
        // receipt of the property and not of a contract.
        QuitarProprietario(m, {.numero = 1, .itens = {{"A", "15,00"}, {"L", "-5,00"}}});
        QuitarProprietario(m, {.numero = 2, .itens = {{"L", "0,00"}}});
        QuitarProprietario(m, {.numero = 3, .itens = {{"L", "-5,00"}}});
        QuitarProprietario(m, {.numero = 4, .itens = {{"A", "20,00"}, {"D", "0,00"}}, .locacao = 0});
        m.executar("update RECIBPRO set RP_PROPIETARIO = 30 where RP_CODIGO = 4");
        m.executar("update CLIENTES set CL_EMAIL = 'socio@exemplo.com' where CL_CODIGO = 30");
        m.executar("update CLIENTES set CL_EMAIL = 'dono@exemplo.com', CL_SENHASITE = 'SEGREDO' where CL_CODIGO = 10");
        // The factory captures this fixture while Principal() outlives it, which is why the
        // destructor takes the windows out again.
        RegistrarJanelasRecibos(RegistroJanelas::Principal(), [this] { return &m.dm; }, {});
        janela = std::make_unique<TFrm_EstornaQuitacaoProprietario>(nullptr, busca, m.db());
        janela->show();
        QTest::mouseClick(janela->RGSelecao->button(2), Qt::LeftButton);
        janela->edtMesRef->setText(QStringLiteral("03/24"));
        // setText emits neither textEdited nor editingFinished, so the month's handler is called
        // by hand.
        janela->edtMesRefChange();
    }
    ~Historico()
    {
        janela.reset();
        for (const char *classe : {"TFrm_FiltroRecibos", "TFrm_RecibosLocacoes", "TFrmBloqueio", "TFrmRecibosLocacoesAlteraData",
                                   "TFrm_RelAlugueisReceber", "TFrm_RelAlugueisAtraso", "TFrm_RelAlugueisPagarPorProprietario",
                                   "TFrm_RelAlugueisPagarPorProprietarioPaisagem", "Tfrm_RelatorioExtrato"})
            RegistroJanelas::Principal().RemoverJanela(QString::fromLatin1(classe));
    }

    // "Extrato Proprietário" of the history; `naJanela` runs in the statement window.
    void abrir(const std::function<void(Tfrm_RelatorioExtrato &)> &naJanela)
    {
        // Armed before the click, because the click stays inside the statement's modal loop;
        // reject() ends that loop even when an ASSERT has returned early from the callback.
        EsperaModal<Tfrm_RelatorioExtrato> espera([&](Tfrm_RelatorioExtrato &e) {
            naJanela(e);
            e.reject();
        });
        ASSERT_TRUE(janela->BtnImprimir->isEnabled());
        QTest::mouseClick(janela->BtnImprimir, Qt::LeftButton);
        ASSERT_TRUE(espera.executou());
    }
};

// Codes in the data set's own order; the walk leaves the cursor at the end, so a caller that needs
// a given record must locate it again.
QList<int> Recibos(ds::DataSet &d)
{
    QList<int> r;
    for (d.first(); !d.eof(); d.next())
        r << d.field(QStringLiteral("RECIBO_CODIGO")).asInteger();
    return r;
}

TEST(RelatorioExtrato, NegativeReceiptsLeaveTheWindowOnlyAndThePreviewGroupsByOwner)
{
    Historico t;
    t.abrir([&](Tfrm_RelatorioExtrato &e) {
        EXPECT_EQ(e.cdsCabecalho.recordCount(), 4);
        const int atual = e.cdsCabecalho.field(QStringLiteral("RECIBO_CODIGO")).asInteger();
        for (e.cdsItens.first(); !e.cdsItens.eof(); e.cdsItens.next())
            EXPECT_EQ(e.cdsItens.field(QStringLiteral("ITEM_RECIBO")).asInteger(), atual) << "the items of the current receipt";
        // "Negative" covers zero here: of 10,00, 0,00, -5,00 and 20,00 the action removes receipts
        // 2 and 3, hence the count of 2 in the message.
        t.dialogos.responder(Dialogos::Ok);
        e.Excluirrecibosnegativos1->trigger();
        EXPECT_EQ(t.dialogos.ultimo().texto,
                  "[RECIBOS]\r\n\r\nRecibos negativos excluídos com sucesso!\r\n\r\nRecibos removidos do relatório: 2");
        QList<int> restantes = Recibos(e.cdsCabecalho);
        std::sort(restantes.begin(), restantes.end());
        EXPECT_EQ(restantes, QList<int>({1, 4}));

        // The view leaves the description lines out of the items and the statement.
        e.RgTipoRecibo->button(1)->click();
        // Receipt 4 has an "A" line of 20,00 and a "D" line of 0,00; without the description one
        // item is left.
        ASSERT_TRUE(e.cdsCabecalho.locate("RECIBO_CODIGO", 4));
        EXPECT_EQ(e.cdsItens.recordCount(), 1);

        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath("historico.pdf");
        EsperaModal<rel::JanelaVisualizacao> previa([&](rel::JanelaVisualizacao &v) {
            EXPECT_TRUE(v.salvarComo(arquivo));
            v.reject();
        });
        QTest::mouseClick(e.BtnImprimir, Qt::LeftButton);
        ASSERT_TRUE(previa.executou());
        EXPECT_EQ(leitura::PaginasPdf(arquivo), 2) << "one page per owner";
        const QString dono = leitura::TextoPdf(arquivo, 1) + leitura::TextoPdf(arquivo, 2);
        for (const char *esperado : {"Proprietário: 10 DONO", "Proprietário: 30 SOCIO", "Locação: 1", "Imóvel: 2", "Total Locação: 10,00",
                                     "Total Imóvel: 20,00", "Total do Proprietário: 10,00", "Ref Mês 03/24"})
            EXPECT_TRUE(dono.contains(QString::fromUtf8(esperado))) << esperado << "\n" << dono.toStdString();
        // SEGREDO is the CL_SENHASITE stored for owner 10 and must not reach the printed page.
        EXPECT_FALSE(dono.contains("SEGREDO"));
        EXPECT_FALSE(dono.contains("Próximo Reajuste"));
    });
    EXPECT_EQ(t.m.ler("select count(*) from RECIBPRO").toInt(), 4) << "removals stay in the window";
}

TEST(RelatorioExtrato, EmailNumbersRowsAfterTheCentresLastAndReplacesOldFiles)
{
    Historico t;
    // With 7 as the last code in the centre, the two new rows must get 8 and 9.
    t.m.executar("insert into CENTRALEMAIL (CE_CODIGO) values (7)");
    RegistroJanelas::Principal().RegistrarJanela(QStringLiteral("TFrm_EMail"),
                                                 [&t](QWidget *dono) { return new TFrm_EMail(t.m.dm, dono); });
    // Declared after t, so it runs first and the factory holding a reference to t is gone before t
    // is.
    const auto fim = qScopeGuard([] { RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_EMail")); });
    QList<QStringList> linhas;
    t.abrir([&](Tfrm_RelatorioExtrato &e) {
        // A file of the earlier statement and its old copy, to be replaced.
        const QString pasta = envio_extratos::PastaMes(QStringLiteral("03/24"));
        // The names are appended straight to the folder, so PastaMes has to return it with its
        // trailing separator.
        QDir().mkpath(pasta);
        for (const QString &nome : {QStringLiteral("DONO_10.pdf"), QStringLiteral("old_DONO_10.pdf")}) {
            QFile f(pasta + nome);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("antigo");
        }
        EsperaModal<TFrm_EMail> central([&](TFrm_EMail &c) {
            for (c.CdsEMail.first(); !c.CdsEMail.eof(); c.CdsEMail.next()) {
                QStringList l;
                for (const char *campo : {"CE_CODIGO", "CE_CLIENTES", "CE_EMAIL", "CE_ANEXO", "CL_NOME"})
                    l << c.CdsEMail.field(QString::fromLatin1(campo)).asString();
                linhas << l;
            }
            c.reject();
        });
        QTest::mouseClick(e.Btnemail, Qt::LeftButton);
        ASSERT_TRUE(central.executou());
        EXPECT_FALSE(QFile::exists(pasta + "old_DONO_10.pdf"));
    });
    // Four receipts but two owners, so one message each; the ASSERT also guards the indexing
    // below.
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas[0].mid(0, 3), QStringList({"8", "10", "dono@exemplo.com"}));
    EXPECT_EQ(linhas[1].mid(0, 3), QStringList({"9", "30", "socio@exemplo.com"}));
    for (const QStringList &l : linhas) {
        // The attachment is read back as a PDF, so the planted "antigo" left in an attachment
        // could not pass.
        const QString texto = leitura::TextoPdf(l[3]);
        EXPECT_TRUE(texto.contains(QStringLiteral("Proprietário: %1 %2").arg(l[1], l[4]))) << l[3].toStdString();
    }
}

} // namespace relatorioextrato_teste

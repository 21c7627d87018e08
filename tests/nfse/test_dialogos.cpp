// The cancellation reason, the agency choice before a batch and the totals
// dialog, driven by clicks and keys.
#include "Captura.h"
#include "DataModuloTeste.h"
#include "EsperaModal.h"
#include "GravadorDialogos.h"

#include "nfse/UCadNFSECancelamento.h"
#include "nfse/UCadNFSETotalizadores.h"
#include "nfse/UCad_NFSESelecionaAgencia.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

// The reason variable goes in as the preselected choice and comes back changed only if the dialog
// is confirmed. The handler is set up before the call because the call does not return until the
// dialog is closed.
TEST(DialogosNFSe, CancellationReasonIsStoredOnlyWhenConfirmed)
{
    int motivo = 1;
    {
        EsperaModal<TFrm_CadNFSECancelamento> escolha([](TFrm_CadNFSECancelamento &d) {
            EXPECT_EQ(d.LblNumero->text(), "2025/77");
            capturar(d, "nfse_cancelamento");
            // Buttons are fetched from the group by id, and the id is the reason's own number, so
            // a starting reason of 1 must arrive as button 1 checked.
            EXPECT_TRUE(d.RGMotivo->button(1)->isChecked());
            QTest::mouseClick(d.RGMotivo->button(3), Qt::LeftButton);
            QTest::mouseClick(d.BtnConfirmar, Qt::LeftButton);
        });
        EXPECT_TRUE(EscolherMotivoCancelamento(nullptr, QStringLiteral("2025/77"), false, motivo));
    }
    EXPECT_EQ(motivo, 3);

    // Starts at 2 while the handler clicks reason 1 before Escape. A dialog that wrote the choice
    // back as it was clicked would leave 1 here.
    motivo = 2;
    {
        EsperaModal<TFrm_CadNFSECancelamento> desiste([](TFrm_CadNFSECancelamento &d) {
            EXPECT_EQ(d.LblPergunta->text(), "Informe o motivo de cancelamento das NFS-e:");
            EXPECT_TRUE(d.LblNumero->isHidden());
            QTest::mouseClick(d.RGMotivo->button(1), Qt::LeftButton);
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        EXPECT_FALSE(EscolherMotivoCancelamento(nullptr, QString(), true, motivo));
    }
    EXPECT_EQ(motivo, 2);
}

TEST(DialogosNFSe, AgencyChoiceReadsTheLinesCodeAfterItsConfirmation)
{
    GravadorDialogos dialogos;
    // An empty name becomes "EMITENTE ÚNICO" and the code is padded to three digits, so 0 gives
    // "000". The amount gets two decimals whatever was typed: "1.234,5" ends as R$1.234,50.
    const QStringList linhas = {LinhaAgenciaNFSe(0, QString(), 2, Currency::fromInt(300)),
                                LinhaAgenciaNFSe(12, QStringLiteral("CENTRO"), 3, *Currency::parseBr(QStringLiteral("1.234,5")))};
    EXPECT_EQ(linhas.at(0), QString::fromUtf8("000 - EMITENTE ÚNICO - Quantidade de NFS-e: [ 2 ] Total: R$300,00"));
    EXPECT_EQ(linhas.at(1), QString::fromUtf8("012 - CENTRO - Quantidade de NFS-e: [ 3 ] Total: R$1.234,50"));

    struct Caso
    {
        int linha;  // -1: none selected
        int resposta;
        int agencia;
        int resultado;
    };
    for (const Caso &c : {Caso{1, Dialogos::Sim, 12, QDialog::Accepted}, Caso{0, Dialogos::Sim, 0, QDialog::Accepted},
                          Caso{1, Dialogos::Nao, 0, QDialog::Rejected}}) {
        SCOPED_TRACE(c.linha);
        TFrm_Cad_NFSESelecionaAgencia d(linhas);
        d.show();
        EXPECT_EQ(d.LBAgencias->currentRow(), 0);
        capturar(d, "nfse_agencia");
        d.LBAgencias->setCurrentRow(c.linha);
        dialogos.limpar();
        // The answer is queued before the click because the confirmation is asked inside the click
        // itself.
        dialogos.responder(c.resposta);
        QTest::mouseClick(d.BtnConfirmar, Qt::LeftButton);
        EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8("Será realizado o envio do seguinte lote:\r\r") + linhas.at(c.linha)
                                               + QString::fromUtf8("\r\rConfirma o envio neste instante?"));
        EXPECT_EQ(d.result(), c.resultado);
        // The code is read back from the chosen line: "012 - CENTRO..." gives 12. A refusal also
        // gives 0, which is the code of the first line too, so the code alone cannot tell them
        // apart. The dialog's result is checked as well.
        EXPECT_EQ(d.AgenciaEscolhida(), c.agencia);
    }

    TFrm_Cad_NFSESelecionaAgencia d(linhas);
    d.show();
    // Clearing the selection leaves the current row as it was, so this reaches the refusal only if
    // the dialog looks at what is selected and not at the current row.
    d.LBAgencias->clearSelection();
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(d.BtnConfirmar, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8("Por favor, selecione uma agência para emissão."));
    EXPECT_TRUE(d.isVisible());
    QTest::mouseClick(d.BtnCancelar, Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Rejected);
}

TEST(DialogosNFSe, TotalsAddUpEveryAgencyAndRefuseWhatCannotBeRead)
{
    DataModuloTeste m;
    // Agency 1 has notes 1 and 2 in batch 7, agency 2 has note 3 in batch 8 and note 4 with no
    // batch. Notes 3 and 4 leave NF_VALORPIS null, so the sums below also show that a null counts
    // as zero.
    for (const char *sql : {
             "insert into AGENCIA (AC_CODIGO, AC_NOME) values (1, 'Centro')",
             "insert into AGENCIA (AC_CODIGO, AC_NOME) values (2, 'Praia')",
             "insert into NFSE (NF_CODIGO, NF_AGENCIA, NF_SITUACAO, NF_LOTE, NF_DATA, NF_VALORTOTALSERVICOS, NF_TOTALLIQUIDONFSE, "
             "NF_VALORPIS) values (1, 1, 'ENVIADA', 7, '2025-05-10', 100, 95.5, 0.65)",
             "insert into NFSE (NF_CODIGO, NF_AGENCIA, NF_SITUACAO, NF_LOTE, NF_DATA, NF_VALORTOTALSERVICOS, NF_TOTALLIQUIDONFSE, "
             "NF_VALORPIS) values (2, 1, 'ENVIADA', 7, '2025-05-20', 50, 50, 0.33)",
             "insert into NFSE (NF_CODIGO, NF_AGENCIA, NF_SITUACAO, NF_LOTE, NF_DATA, NF_VALORTOTALSERVICOS, NF_TOTALLIQUIDONFSE) "
             "values (3, 2, 'ENVIADA', 8, '2025-05-21', 10, 10)",
             "insert into NFSE (NF_CODIGO, NF_AGENCIA, NF_SITUACAO, NF_DATA, NF_VALORTOTALSERVICOS, NF_TOTALLIQUIDONFSE) "
             "values (4, 2, 'AGUARDANDO', '2025-06-01', 20, 20)",
         })
        m.executar(QString::fromUtf8(sql));
    GravadorDialogos dialogos;
    TFrm_CadNFSETotalizadores d(m.db());
    d.show();
    EXPECT_TRUE(d.RGSituacao->button(TFrm_CadNFSETotalizadores::Todas)->isChecked());

    // No condition: every note, one line per agency and the total.
    QTest::mouseClick(d.BtnVisualizar, Qt::LeftButton);
    // Two agencies and the total line. The boxes show the overall total straight after the query:
    // 4 notes and 100 + 50 + 10 + 20 = 180,00. Quantities share the two-decimal format, hence
    // "4,00".
    ASSERT_EQ(d.LBAgencias->count(), 3);
    EXPECT_EQ(d.LBAgencias->item(0)->text(), "001 - Centro");
    EXPECT_EQ(d.caixa(QStringLiteral("QUANTIDADE"))->text(), "4,00");
    EXPECT_EQ(d.caixa(QStringLiteral("TNF_VALORTOTALSERVICOS"))->text(), "180,00");
    capturar(d, "nfse_totais");
    d.LBAgencias->setCurrentRow(1);
    EXPECT_EQ(d.caixa(QStringLiteral("QUANTIDADE"))->text(), "2,00");

    struct Caso
    {
        int situacao;
        const char *lote;
        const char *de;
        const char *ate;
        const char *quantidade;  // nullptr: refused
        const char *pis;
    };
    // Sent notes from 15/05 to 31/05 are 2 and 3, since note 1 is of 10/05: PIS 0,33 plus a null.
    // Batch 7 is notes 1 and 2: 0,65 + 0,33 = 0,98. Only note 4 is waiting, with no PIS. "7a" is
    // no batch number and 31/02 is no date, so both are refused.
    for (const Caso &c : {Caso{TFrm_CadNFSETotalizadores::Enviadas, "", "15052025", "31052025", "2,00", "0,33"},
                          Caso{TFrm_CadNFSETotalizadores::Todas, "7", "", "", "2,00", "0,98"},
                          Caso{TFrm_CadNFSETotalizadores::Aguardando, "", "", "", "1,00", "0,00"},
                          Caso{TFrm_CadNFSETotalizadores::Todas, "7a", "", "", nullptr, nullptr},
                          Caso{TFrm_CadNFSETotalizadores::Todas, "", "31022025", "01032025", nullptr, nullptr}}) {
        SCOPED_TRACE(std::string(c.lote) + c.de);
        d.RGSituacao->button(c.situacao)->setChecked(true);
        d.EdtLote->setText(QString::fromLatin1(c.lote));
        // The same window serves each case, so the dates are emptied before typing; keys would
        // otherwise add to what the previous case left.
        d.EdtDe->clear();
        d.EdtAte->clear();
        QTest::keyClicks(d.EdtDe, QString::fromLatin1(c.de));
        QTest::keyClicks(d.EdtAte, QString::fromLatin1(c.ate));
        dialogos.limpar();
        if (!c.quantidade)
            dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(d.BtnVisualizar, Qt::LeftButton);
        if (!c.quantidade) {
            EXPECT_EQ(dialogos.ultimo().texto, "Por favor, preencha os campos corretamente.");
            EXPECT_EQ(dialogos.ultimo().titulo, QString::fromUtf8("Atenção (Visualizar)"));
            // The case before the first refusal left "1,00" in this box. Empty boxes show that a
            // refused query also removes the old totals, which would not belong to the conditions
            // now on screen.
            EXPECT_TRUE(d.caixa(QStringLiteral("QUANTIDADE"))->text().isEmpty());
            continue;
        }
        EXPECT_TRUE(dialogos.pedidos().isEmpty());
        EXPECT_EQ(d.caixa(QStringLiteral("QUANTIDADE"))->text(), QString::fromLatin1(c.quantidade));
        EXPECT_EQ(d.caixa(QStringLiteral("TNF_VALORPIS"))->text(), QString::fromLatin1(c.pis));
    }

    // None of the four notes is cancelled. An empty result must be told by a message, not shown as
    // totals of zero.
    d.RGSituacao->button(TFrm_CadNFSETotalizadores::Canceladas)->setChecked(true);
    d.EdtLote->clear();
    d.EdtDe->clear();
    d.EdtAte->clear();
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(d.BtnVisualizar, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8("Desculpe, não foi encontrada nenhuma NFS-e com estas características."));

    // From the registry: a note's batch is filled in and computed at once.
    EsperaModal<TFrm_CadNFSETotalizadores> registro([](TFrm_CadNFSETotalizadores &t) {
        EXPECT_EQ(t.EdtLote->text(), "8");
        EXPECT_EQ(t.caixa(QStringLiteral("QUANTIDADE"))->text(), "1,00");
        QTest::mouseClick(t.BtnFechar, Qt::LeftButton);
    });
    // Batch 8 holds note 3 alone, so the handler expects one note. The call returns once the
    // handler has closed the window.
    AbrirTotaisNFSe(nullptr, m.db(), 8);
    EXPECT_TRUE(registro.executou());
    EsperaModal<TFrm_CadNFSETotalizadores> semLote([](TFrm_CadNFSETotalizadores &t) {
        EXPECT_TRUE(t.RGSituacao->button(TFrm_CadNFSETotalizadores::Aguardando)->isChecked());
        EXPECT_EQ(t.caixa(QStringLiteral("TNF_VALORTOTALSERVICOS"))->text(), "20,00");
        QTest::keyClick(&t, Qt::Key_Escape);
    });
    // With no batch to fill in, the window opens on the waiting notes instead: note 4 alone, worth
    // 20,00.
    AbrirTotaisNFSe(nullptr, m.db(), std::nullopt);
    EXPECT_TRUE(semLote.executou());
}

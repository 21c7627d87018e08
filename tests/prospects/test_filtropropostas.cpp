// The proposals report: by date or by broker, deleted proposals marked "S"
// under "Excl", an empty result refused, read back from its PDF.
#include "Captura.h"
#include "DataModuloTeste.h"
#include "FiltroEmPdf.h"
#include "GravadorDialogos.h"
#include "LeituraArquivos.h"
#include "common/data/UDMReport.h"
#include "prospects/UFiltroPropostas.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace filtropropostas_teste {

using FiltroPropostasPdf = FiltroEmPdf<TFrm_FiltroPropostas>;

// Drives the proposals filter form against a test database: the form is opened on empty tables,
// then inserir adds two proposals and the same form prints by date and by broker. Each PDF it
// makes is kept in filtro.pdfs, and linhas cuts that PDF's text down to the proposal rows.
class FiltroPropostasTest : public ::testing::Test
{
protected:
    // The two proposals are arranged so that the orders differ. By date, proposal 1 (5 March,
    // broker 8) comes before proposal 2 (6 March, broker 7); by broker code it is the reverse.
    // Broker 8 is BETO and broker 7 CARLOS, so sorting by name would put proposal 1 first again
    // and fail the broker check.
    void inserir()
    {
        for (const char *sql : {
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO) values (2, 'AV. BRASIL, 200')",
                 "insert into CORRETOR (CO_CODIGO, CO_NOME) values (7, 'CARLOS')",
                 "insert into CORRETOR (CO_CODIGO, CO_NOME) values (8, 'BETO')",
                 "insert into IMOVELPROPOSTAS (IR_CODIGO, IR_IMOVEL, IR_CORRETOR, IR_DATAPROPOSTA, IR_VALORPROPOSTA, "
                 "IR_VALIDADEPROPOSTADATA, IR_DATACONTRAPROPOSTA, IR_VALORCONTRAPROPOSTA, IR_VALIDADECONTRAPROPOSTADATA) "
                 "values (1, 2, 8, '2025-03-05', 250000, '2025-03-10', '2025-03-07', 265000, '2025-03-12')",
                 "insert into IMOVELPROPOSTAS (IR_CODIGO, IR_IMOVEL, IR_CORRETOR, IR_DATAPROPOSTA, IR_VALORPROPOSTA, "
                 "IR_VALIDADEPROPOSTADATA, IR_EXCLUIDO) values (2, 2, 7, '2025-03-06', 240000, '2025-03-11', 'S')",
             })
            m.executar(QString::fromUtf8(sql));
    }

    // The report's lines from the first proposal's on.
    QStringList linhas(const QString &pdf)
    {
        // Both proposals are for property 2, so its address picks out their rows and drops titles
        // and headings. simplified() trims the ends and squeezes column gaps, which the startsWith
        // and endsWith checks rely on.
        QStringList r;
        for (const QString &l : leitura::LinhasPdf(pdf))
            if (l.contains(QStringLiteral("AV. BRASIL")))
                r << l.simplified();
        return r;
    }

    DataModuloTeste m;
    // Built from m.dm, so it must stay declared after m.
    TDMReport dmReport{m.dm};
    GravadorDialogos dialogos;
};

TEST_F(FiltroPropostasTest, ByDateOrBrokerWithTheDeletedMarked)
{
    FiltroPropostasPdf filtro(nullptr, dmReport);
    filtro.show();
    // Pending layout events have to run before the label's width means anything.
    QCoreApplication::processEvents();
    EXPECT_GE(filtro.LblTitulo->width(), filtro.LblTitulo->sizeHint().width()) << "the title is whole";
    QApplication::processEvents();
    EXPECT_EQ(filtro.windowTitle(), QStringLiteral("PROPOSTAS - Relatório"));
    EXPECT_EQ(filtro.LblTitulo->text(), QStringLiteral("Relatório de Propostas de Compra  e Locação"));
    EXPECT_EQ(filtro.RGOrdem.at(0)->text(), QStringLiteral("&Data"));
    EXPECT_EQ(filtro.RGOrdem.at(1)->text(), QStringLiteral("&Corretor"));

    // Nothing to print.
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(filtro.BtnVisualizar, Qt::LeftButton);
    EXPECT_TRUE(filtro.pdfs.isEmpty());
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Os critérios não resultam em um relatório válido ou a tabela está vazia."));

    // The rows arrive while the form is already open, so the next click must query again.
    inserir();
    QTest::mouseClick(filtro.BtnVisualizar, Qt::LeftButton);
    ASSERT_EQ(filtro.pdfs.size(), 1);
    guardarPdf(filtro.pdfs.at(0), "propostas-relatorio");
    EXPECT_TRUE(filtro.previas.at(0));
    const QString texto = leitura::TextoPdf(filtro.pdfs.at(0));
    for (const char *t : {"Relatório de Propostas de Compra", "Ordenado por Data", "Data Proposta", "Data Contraproposta",
                          "Validade Proposta", "Validade Contraproposta", "Excl", "AV. BRASIL, 200", "265.000,00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << texto.toStdString();
    QStringList l = linhas(filtro.pdfs.at(0));
    // Two rows means the deleted proposal is still listed; the assertion also guards the indexing
    // below.
    ASSERT_EQ(l.size(), 2) << texto.toStdString();
    EXPECT_TRUE(l.at(0).startsWith(QStringLiteral("0001"))) << "by date";
    // The leading space makes the S a column of its own, not the last letter of a word.
    EXPECT_TRUE(l.at(1).endsWith(QStringLiteral(" S"))) << l.at(1).toStdString();
    EXPECT_FALSE(l.at(0).endsWith(QStringLiteral(" S")));

    QTest::mouseClick(filtro.RGOrdem.at(1), Qt::LeftButton);
    QTest::mouseClick(filtro.BtnImprimir, Qt::LeftButton);
    ASSERT_EQ(filtro.pdfs.size(), 2);
    // BtnImprimir records false here, where BtnVisualizar recorded true for the preview.
    EXPECT_FALSE(filtro.previas.at(1));
    l = linhas(filtro.pdfs.at(1));
    ASSERT_EQ(l.size(), 2);
    EXPECT_TRUE(l.at(0).startsWith(QStringLiteral("0002"))) << "broker 7 first";
    EXPECT_TRUE(leitura::TextoPdf(filtro.pdfs.at(1)).contains(QStringLiteral("Ordenado por Corretor")));
}

} // namespace filtropropostas_teste

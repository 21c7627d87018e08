// The NFS-e report over the registry's period: each choice's condition, the
// six orders and their description line, the situation words and the sums
// of positive amounts, read back from the PDF.
#include "Captura.h"
#include "DataModuloTeste.h"
#include "FiltroEmPdf.h"
#include "GravadorDialogos.h"
#include "LeituraArquivos.h"

#include "common/data/UDMReport.h"
#include "nfse/URelNFSE.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace relatorio_nfse {

// Fixture for the report test: the constructor fills a test database with agencies, clients and
// notes, and listados() presses the print button of the filter form and reads the note codes back
// from the PDF it produced. What the filters and the order did is judged from the printed text,
// not from the query. The text of the latest PDF stays in `ultimo`, so a test has to call
// listados() before it looks there.
class RelatorioNFSeTeste : public ::testing::Test
{
public:
    RelatorioNFSeTeste()
    {
        // Client names run against their codes (7 is ZULMIRA, 9 is ALBERTO), so an order by name
        // cannot pass for an order by code.
        for (const char *sql : {
                 "insert into AGENCIA (AC_CODIGO, AC_NOME, AC_SIGLA) values (1, 'Centro', 'CE')",
                 "insert into AGENCIA (AC_CODIGO, AC_NOME, AC_SIGLA) values (120, 'Zona Sul', 'ZS')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (7, 'ZULMIRA')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (9, 'ALBERTO')",
             })
            m.executar(QString::fromLatin1(sql));
        // code, agency, client, state, return, kind, batch, total, net
        const char *notas[] = {
            "101, 1, 7, 'ENVIADA', '4', 'L', 5, 100, 95",
            "102, 120, 9, 'CANCELADA', '3', 'V', 7, 200, 190",
            "103, null, null, 'AGUARDANDO', null, 'O', null, -50, 0",
            "104, 1, 9, null, '1', null, 120, 10, 10",
        };
        // Each string gives the first nine values and the template adds the same date to them, so
        // the four notes fall inside the period and differ only in what the filters look at.
        for (const char *n : notas)
            m.executar(QStringLiteral("insert into NFSE (NF_CODIGO, NF_AGENCIA, NF_CLIENTE, NF_SITUACAO, NF_RETORNO_SITUACAO, NF_TIPOSERVICO, "
                                      "NF_LOTE, NF_VALORTOTALSERVICOS, NF_TOTALLIQUIDONFSE, NF_DATA) values (%1, '2026-12-01')")
                           .arg(QLatin1String(n)));
        // Dated a month before the period starts. If the period were ignored, 105 would appear in
        // the lists and its 999 in the sums.
        m.executar(QStringLiteral("insert into NFSE (NF_CODIGO, NF_DATA, NF_VALORTOTALSERVICOS) values (105, '2026-10-01', 999)"));
        // A taker typed on the note, with no client registered.
        m.executar(QStringLiteral("update NFSE set NF_TOMADORRAZAOSOCIAL = 'MARIA AVULSA' where NF_CODIGO = 103"));
    }

    // The note codes the report lists, in order.
    QString listados(FiltroEmPdf<TFrm_FiltroNFSE> &f)
    {
        // Emptied before the click, so that a refused print is told apart from the PDF of an
        // earlier call.
        f.pdfs.clear();
        QTest::mouseClick(f.BtnImprimir, Qt::LeftButton);
        if (f.pdfs.isEmpty())
            return QStringLiteral("nada");
        ultimo = leitura::TextoPdf(f.pdfs.last());
        QStringList codigos;
        // A line counts as a note when it starts with "10" and its fourth character is a space:
        // "102 ..." gives 102, while an amount such as "100,00" has a comma there and is passed
        // over. New test notes must keep codes from 100 to 109 to be seen.
        for (const QString &linha : leitura::LinhasPdf(f.pdfs.last()))
            if (linha.startsWith(QLatin1String("10")) && linha.size() > 3 && linha.at(3) == u' ')
                codigos << linha.left(3);
        return codigos.join(u',');
    }

    GravadorDialogos dialogos;
    // Must stay declared before `relatorios`, which is built from m.dm.
    DataModuloTeste m;
    TDMReport relatorios{m.dm};
    QString ultimo;
};

} // namespace relatorio_nfse
using namespace relatorio_nfse;

TEST_F(RelatorioNFSeTeste, CondicoesEOrdens)
{
    FiltroEmPdf<TFrm_FiltroNFSE> f(nullptr, m.dm, relatorios, QStringLiteral("01/11/2026"), QStringLiteral("31/12/2026"));
    f.show();
    capturar(f, "nfse_relatorio_filtro");
    EXPECT_EQ(f.windowTitle(), QStringLiteral("NFSE - Relatório"));
    // Every agency is offered, by name.
    EXPECT_EQ(f.CbAgencia->count(), 3);
    // The code is padded to four digits. Index 2 is the second agency, after the entry at index 0
    // that sets no condition; the cases below rely on that position.
    EXPECT_EQ(f.CbAgencia->itemText(2), QStringLiteral("0120 - Zona Sul"));
    // Puts the form back to its first choices by real clicks, so that the form's own reactions
    // run, such as emptying the batch field.
    const auto reiniciar = [&] {
        for (QButtonGroup *g : {f.RGLote, f.RGEnvio, f.RGRetorno, f.RGRelacao, f.RGOrdemNFSe})
            g->button(0)->click();
        f.CbAgencia->setCurrentIndex(0);
    };
    const struct
    {
        const char *caso;
        std::function<void()> escolher;
        // Expected codes in printed order. With the first order button they go by agency: none
        // (103), 1 (101 and 104), 120 (102).
        const char *codigos;
    } casos[] = {
        // "All" adds no condition: rows without a state, return or kind stay
        // (an empty agency or client sorts first).
        {"todas", [] {}, "103,101,104,102"},
        {"agencia 120", [&] { f.CbAgencia->setCurrentIndex(2); }, "102"},
        {"lote igual", [&] { f.RGLote->button(1)->click(); f.EdtLote->setText(QStringLiteral("7")); }, "102"},
        {"lote ate 120", [&] { f.RGLote->button(3)->click(); f.EdtLote->setText(QStringLiteral("120")); }, "101,104,102"},
        {"lote desde 7", [&] { f.RGLote->button(2)->click(); f.EdtLote->setText(QStringLiteral("7")); }, "104,102"},
        {"enviadas", [&] { f.RGEnvio->button(1)->click(); }, "101"},
        {"canceladas", [&] { f.RGEnvio->button(2)->click(); }, "102"},
        {"aguardando", [&] { f.RGEnvio->button(3)->click(); }, "103"},
        {"nao enviadas", [&] { f.RGRetorno->button(1)->click(); }, "104"},
        {"com erro", [&] { f.RGRetorno->button(3)->click(); }, "102"},
        {"sucesso", [&] { f.RGRetorno->button(4)->click(); }, "101"},
        {"vendas", [&] { f.RGRelacao->button(1)->click(); }, "102"},
        {"locacoes", [&] { f.RGRelacao->button(2)->click(); }, "101"},
        {"outros", [&] { f.RGRelacao->button(3)->click(); }, "103"},
        {"por cliente (nome)", [&] { f.RGOrdemNFSe->button(1)->click(); }, "103,102,104,101"},
        {"por codigo", [&] { f.RGOrdemNFSe->button(3)->click(); }, "101,102,103,104"},
        {"por lote", [&] { f.RGOrdemNFSe->button(5)->click(); }, "103,101,102,104"},
    };
    // Each case starts from the reset form, so one choice cannot leak into the next. "lote ate
    // 120" also shows that batches compare as numbers: 5 and 7 come before 120, which they would
    // not as text, and note 103, with no batch, drops out.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        reiniciar();
        c.escolher();
        EXPECT_EQ(listados(f), QLatin1String(c.codigos));
    }
    EXPECT_TRUE(dialogos.pedidos().isEmpty()) << dialogos.textos().join(u'|').toStdString();

    reiniciar();
    // The four notes share one date, so this order is checked by its description line and not by
    // the sequence of codes.
    f.RGOrdemNFSe->button(4)->click();
    listados(f);
    guardarPdf(f.pdfs.last(), "nfse_relatorio");
    EXPECT_EQ(leitura::SobreposicoesPdf(f.pdfs.last()), QStringList{});
    EXPECT_FALSE(ultimo.contains(QStringLiteral("DeduçõesValor"))) << "an amount's title stands apart from the next";
    EXPECT_EQ(f.lblFiltro->text(), QStringLiteral("Ordenado Por Data de Emissão   |   DE:   01-Nov-2026   ATÉ:   31-Dec-2026"));
    EXPECT_TRUE(ultimo.contains(QStringLiteral("Ordenado Por Data de Emissão"))) << ultimo.toStdString();
    EXPECT_TRUE(ultimo.contains(QStringLiteral("31-Dec-2026")));
    EXPECT_TRUE(ultimo.contains(QStringLiteral("Processada com Sucesso")));
    EXPECT_TRUE(ultimo.contains(QStringLiteral("Processada com Erro")));
    EXPECT_TRUE(ultimo.contains(QStringLiteral("Não Enviada")));
    EXPECT_TRUE(ultimo.contains(QStringLiteral("Nota Fiscal De Serviços Eletrônica")));
    EXPECT_TRUE(ultimo.contains(QStringLiteral("ZULMIRA")));
    EXPECT_TRUE(ultimo.contains(QStringLiteral("MARIA AVULSA")));
    // Sums of the positive amounts only: 100 + 200 + 10, the -50 left out.
    EXPECT_TRUE(ultimo.contains(QStringLiteral("310,00"))) << ultimo.toStdString();
    // Net amounts: 95 + 190 + 10; the zero of note 103 adds nothing.
    EXPECT_TRUE(ultimo.contains(QStringLiteral("295,00")));

    // A batch that is no number is refused with a message.
    reiniciar();
    f.RGLote->button(1)->click();
    f.EdtLote->setText(QStringLiteral("7a"));
    // Set before printing, because the message opens while listados() is still inside the click.
    dialogos.aceitarTodos();
    EXPECT_EQ(listados(f), QStringLiteral("nada"));
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("'7a' não é um número de lote válido."));
    // Going back to the first choice empties and disables the field, so the refused text does not
    // stay behind for the next print.
    f.RGLote->button(0)->click();
    EXPECT_TRUE(f.EdtLote->text().isEmpty());
    EXPECT_FALSE(f.EdtLote->isEnabled());
}

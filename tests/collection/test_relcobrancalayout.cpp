// The collection reports as laid out on the page: a 17-digit composite
// our-number and seven-figure values print whole, and every text of a row
// stands on the row's line.
#include "CobrancaTeste.h"
#include "GravadorDialogos.h"
#include "RelogioTeste.h"

#include "collection/UFiltroCobranca.h"
#include "common/data/UDMReport.h"
#include "common/reports/URelPai.h"

#include <QButtonGroup>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace relcobrancalayout_teste {

// The filter keeping each report's laid-out pages instead of showing them.
class FiltroPaginas : public TFrm_FiltroCobranca
{
public:
    using TFrm_FiltroCobranca::TFrm_FiltroCobranca;
    // Grows by one document for each report printed, so the newest is read from the end of the
    // list.
    QList<rel::Documento> documentos;

protected:
    // Runs inside the click on the print button, so the document can be read as soon as the click
    // returns.
    void EmitirRelatorio(TFrm_RelPaiSimples &relatorio) override { documentos << relatorio.Gerar(); }
};

TEST(RelatorioCobranca, LongNumbersAndLargeValuesPrintWholeOnTheirRowsLine)
{
    DataModuloTeste m;
    GravadorDialogos dialogos;
    RelogioTeste relogio{QDate(2025, 3, 10)};
    PrepararLocacoesCobranca(m);
    // The paid value is the title's value less the 9.95 charge expense: 1250000.50 - 9.95 =
    // 1249990.55. The other return amounts stay outside that sum.
    m.executar("insert into REMESSA (RM_CONTA, RM_NOSSONUMERO, RM_SITUACAO, RM_LOCACAO, RM_MESREF, RM_DOCUMENTODATA, RM_DATAVENCIMENTO, "
               "RM_DATAPGTO, RM_ORIGEM, RM_SACADONOME, RM_DOCUMENTOVALOR, RM_VALORPAGO, RM_RETVALORDESPESACOBRANCA, RM_RETVALORABATIMENTO, "
               "RM_RETVALORDESCONTO, RM_RETVALORIOF, RM_RETVALOROUTRASDESPESAS, RM_RETVALORMORAJUROS, RM_RETVALOROUTROSCREDITOS) values "
               "(0, '12345678901234567', 'BAIXADOMAN', 1, '03/25', '2025-03-10', '2025-03-20', '2025-03-19', 'LOCACAO', 'ANA', 1250000.50, "
               "1249990.55, 9.95, 1000, 250, 12.34, 99.99, 123456.78, 5000)");
    m.executar("insert into REMESSAITEM (RI_CONTA, RI_NOSSONUMERO, RI_ITEM, RI_TIPO, RI_LOCACAO, RI_DESCRICAO, RI_VALOR, RI_VENCIMENTO, "
               "RI_CODLANC) values (0, '12345678901234567', 1, 'A', 1, 'ALUGUEL', 1250000.50, '2025-03-20', 0)");
    TDMReport dmReport{m.dm};
    FiltroPaginas f(nullptr, dmReport);
    f.show();
    // The title's document, due and payment dates (10, 20 and 19 March) all fall after this start.
    f.EdtDataIni->setText(QStringLiteral("01/03/2025"));
    for (int tipo : {0, 1}) {
        SCOPED_TRACE(tipo);
        f.RGTipo2->button(tipo)->click();
        QTest::mouseClick(f.BtnImprimir, Qt::LeftButton);
        // One document after type 0, two after type 1. A click that printed nothing stops here,
        // before constLast reads the list.
        ASSERT_EQ(f.documentos.size(), tipo + 1);
        const rel::Documento &d = f.documentos.constLast();
        ASSERT_FALSE(d.paginas.isEmpty());
        int textos = 0;
        for (const rel::BandaImpressa &b : d.paginas.constFirst().bandas) {
            if (b.tipo != rel::TipoBanda::Detalhe && b.tipo != rel::TipoBanda::SubDetalhe && b.tipo != rel::TipoBanda::Resumo)
                continue;
            QHash<qreal, Qt::Alignment> linhas;  // the vertical alignment of the texts on each line
            for (const rel::ItemImpresso &i : b.itens) {
                if (i.tipo != rel::ItemImpresso::Tipo::Texto || i.texto.isEmpty())
                    continue;
                ++textos;
                // Measured in the item's own font. The extra 0.5 absorbs rounding, so a text that
                // exactly fills its area passes.
                EXPECT_LE(QFontMetricsF(i.fonte).horizontalAdvance(i.texto), i.area.width() + 0.5) << i.texto.toStdString() << " is cut";
                const Qt::Alignment vertical = i.alinhamento & Qt::AlignVertical_Mask;
                // The lookup's default is the text's own alignment, so the first text at a given
                // top passes and is then stored. A later one at that top fails if, say, it is
                // centred where the previous one was top-aligned.
                EXPECT_EQ(linhas.value(i.area.top(), vertical), vertical) << i.texto.toStdString() << " off its row's line";
                linhas.insert(i.area.top(), vertical);
            }
        }
        // Without a minimum count, a page with no texts would pass, since the checks above would
        // not run.
        EXPECT_GT(textos, 20);
    }
}

} // namespace relcobrancalayout_teste

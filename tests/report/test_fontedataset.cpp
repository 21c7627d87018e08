/*
 * Prints reports whose rows come from a dataset through FonteDataSet and checks the text lines
 * read back from the PDF. The report moves the dataset's own cursor as it advances, so a data
 * source attached to the same dataset hears each row and can refill the rows of a sub-detail band.
 * Column texts follow the field's display format unless the column brings its own. Each test fills
 * the dataset, wraps it, builds the bands, and only then generates and saves to a temporary
 * folder.
 */
#include "LeituraArquivos.h"

#include "platform/data/DataSource.h"
#include "platform/data/MemDataSet.h"
#include "platform/report/FonteDataSet.h"
#include "platform/report/Relatorio.h"
#include "platform/report/Saidas.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace rel;

TEST(FonteDataSet, BandasLeemODataSetESuasFontesOuvemCadaLinha)
{
    ds::MemDataSet locacoes;
    locacoes.addFieldDef(QStringLiteral("LO_CODIGO"), ds::FieldType::Integer);
    locacoes.addFieldDef(QStringLiteral("LO_VALOR"), ds::FieldType::Currency);
    locacoes.createDataSet();
    // This format belongs to the field. The first LO_VALOR column below has no format of its own
    // and prints R$ 1.500,00, while the second brings a mask and prints 1.500,00.
    locacoes.field(QStringLiteral("LO_VALOR")).setDisplayFormat(QStringLiteral("R$ #,##0.00"));
    locacoes.field(QStringLiteral("LO_VALOR")).setDisplayLabel(QStringLiteral("Valor"));
    // Amounts are given in cents: 150000 prints as 1.500,00 and 98050 as 980,50, which makes the
    // sum in the summary band 2.480,50.
    for (const auto &[codigo, centavos] : {std::pair{7, 150000}, std::pair{9, 98050}}) {
        locacoes.append();
        locacoes.field(QStringLiteral("LO_CODIGO")).setValue(codigo);
        locacoes.field(QStringLiteral("LO_VALOR")).setAsCurrency(Currency::fromCents(centavos));
        locacoes.post();
    }
    FonteDataSet dados(locacoes);
    EXPECT_EQ(dados.campos().at(1).rotulo, QStringLiteral("Valor"));

    // The guarantors follow the current contract, as a screen's data source
    // handler keeps them.
    FonteMemoria fiadores({{QStringLiteral("FI_NOME"), {}, ds::FieldType::String}});
    ds::DataSource ds(&locacoes);
    QObject::connect(&ds, &ds::DataSource::dataChanged, [&](ds::Field *campo) {
        // A notification that names a field is about that field alone, so the list is rebuilt only
        // when none is named. Past the last row there is no contract to read, and the list is left
        // as it was.
        if (campo || locacoes.eof())
            return;
        fiadores.limpar();
        fiadores.adicionar({QStringLiteral("FIADOR DE %1").arg(locacoes.field(QStringLiteral("LO_CODIGO")).asInteger())});
    });

    Relatorio r;
    r.setDados(&dados);
    auto *detalhe = r.adicionarBanda(TipoBanda::Detalhe, 16);
    detalhe->adicionar<TextoCampo>(QRectF(0, 0, 60, 16), QStringLiteral("LO_CODIGO"));
    detalhe->adicionar<TextoCampo>(QRectF(100, 0, 150, 16), QStringLiteral("LO_VALOR"));
    detalhe->adicionar<TextoCampo>(QRectF(300, 0, 150, 16), QStringLiteral("LO_VALOR"), QStringLiteral("###,###,###,##0.00"));
    auto *sub = r.adicionarBanda(TipoBanda::SubDetalhe, 16);
    // The sub-detail band walks its own source, not the dataset. Its rows come out right only if
    // the handler above has refilled them for the current contract before the band prints.
    sub->setDados(&fiadores);
    sub->adicionar<TextoCampo>(QRectF(20, 0, 300, 16), QStringLiteral("FI_NOME"));
    r.adicionarBanda(TipoBanda::Resumo, 16)->adicionar<Agregado>(QRectF(300, 0, 150, 16), Agregado::Funcao::Soma, QStringLiteral("LO_VALOR"));

    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("locacoes.pdf"));
    ASSERT_TRUE(SalvarPdf(r.gerar(), pdf));
    // Each guarantor line stands directly under its own contract. A list refilled too late would
    // print nothing under 7, or the guarantor of 7 again under 9.
    EXPECT_EQ(leitura::LinhasPdf(pdf),
              QStringList({QStringLiteral("7 R$ 1.500,00 1.500,00"), QStringLiteral("FIADOR DE 7"),
                           QStringLiteral("9 R$ 980,50 980,50"), QStringLiteral("FIADOR DE 9"), QStringLiteral("2.480,50")}));
}

// A group footer prints after the cursor has reached the next group's first
// row: it reads the group's last row (display format and calculated field
// as worked out on that row), and the summary the last row of all.
TEST(FonteDataSet, RodapeDeGrupoEResumoLeemAUltimaLinhaDeixada)
{
    ds::MemDataSet recibos;
    // Persistent fields, the calculated one among them.
    recibos.addField(QStringLiteral("RP_LOCACAO"), ds::FieldType::Integer);
    recibos.addField(QStringLiteral("RP_VALOR"), ds::FieldType::Currency);
    // DOBRO has no stored value: it depends on onCalcFields having run for the row being read,
    // which makes it the field that shows whether the footer really sees the earlier row.
    recibos.addField(QStringLiteral("DOBRO"), ds::FieldType::Currency, 0, ds::FieldKind::Calculated);
    recibos.createDataSet();
    recibos.field(QStringLiteral("RP_VALOR")).setDisplayFormat(QStringLiteral("R$ #,##0.00"));
    recibos.onCalcFields = [](ds::DataSet &d) {
        d.field(QStringLiteral("DOBRO")).setAsCurrency(d.field(QStringLiteral("RP_VALOR")).asCurrency() * 2);
    };
    // The rows must arrive sorted by RP_LOCACAO, because a group closes when its key changes. Here
    // they give three groups: 10 and 20 under 1, 30 under 2, and 40 under 3.
    for (const auto &[locacao, reais] : {std::pair{1, 10}, std::pair{1, 20}, std::pair{2, 30}, std::pair{3, 40}}) {
        recibos.append();
        recibos.field(QStringLiteral("RP_LOCACAO")).setValue(locacao);
        recibos.field(QStringLiteral("RP_VALOR")).setAsCurrency(Currency::fromInt(reais));
        recibos.post();
    }
    FonteDataSet dados(recibos);
    Relatorio r;
    r.setDados(&dados);
    auto *grupo = r.adicionarGrupo(QStringLiteral("RP_LOCACAO"));
    auto *rodape = grupo->adicionarRodape(16);
    rodape->adicionar<Rotulo>(QRectF(0, 0, 60, 16), QStringLiteral("Fim"));
    rodape->adicionar<TextoCampo>(QRectF(60, 0, 40, 16), QStringLiteral("RP_LOCACAO"));
    rodape->adicionar<TextoCampo>(QRectF(100, 0, 150, 16), QStringLiteral("RP_VALOR"));
    // This mask has no currency sign, so the doubled value is told apart from RP_VALOR, which
    // prints in the field's own format.
    rodape->adicionar<TextoCampo>(QRectF(300, 0, 150, 16), QStringLiteral("DOBRO"), QStringLiteral("0.00"));
    auto *resumo = r.adicionarBanda(TipoBanda::Resumo, 16);
    resumo->adicionar<Rotulo>(QRectF(0, 0, 60, 16), QStringLiteral("Último"));
    resumo->adicionar<TextoCampo>(QRectF(100, 0, 150, 16), QStringLiteral("RP_VALOR"));

    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("recibos.pdf"));
    ASSERT_TRUE(SalvarPdf(r.gerar(), pdf));
    // Group 1 closes when the cursor already stands on the row worth 30, yet its footer shows
    // 20,00 and the double 40,00. The last group and the summary have no following row at all and
    // still read 40,00.
    EXPECT_EQ(leitura::LinhasPdf(pdf),
              QStringList({QStringLiteral("Fim 1 R$ 20,00 40,00"), QStringLiteral("Fim 2 R$ 30,00 60,00"),
                           QStringLiteral("Fim 3 R$ 40,00 80,00"), QString::fromUtf8("Último R$ 40,00")}));
}

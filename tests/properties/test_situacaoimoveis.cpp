// The situation report: its totals as a table over a small fixture, the
// vacancy proportion, and the printed lines and summary.
#include "Captura.h"
#include "DataModuloTeste.h"
#include "LeituraArquivos.h"
#include "common/data/UDMReport.h"
#include "platform/report/Saidas.h"
#include "properties/reports/URelImoveisSituacao.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace situacaoimoveis_teste {

// Dereferences what parseSql returns as it is, so pass well-formed literals with a point as the
// decimal separator, such as "66.67". The text does not go through a double here, which lets the
// tests compare areas for equality.
Currency AreaM2(const char *texto)
{
    return *Currency::parseSql(QString::fromLatin1(texto));
}

} // namespace situacaoimoveis_teste
using namespace situacaoimoveis_teste;

TEST(TotaisSituacao, ContagensAreasEPercentual)
{
    TotaisSituacao t;
    EXPECT_EQ(t.PercentualVagos(), QStringLiteral("0,00%")) << "no area at all";
    // The values are status, offered for rent, offered for sale and area. An "L" row counts as
    // rented when its rent flag is set, so this one leaves locados and m2Locados alone.
    t.Somar({QStringLiteral("L"), false, true, AreaM2("70")});    // rented, not offered for rent: counted nowhere
    t.Somar({QStringLiteral("R"), true, true, AreaM2("50")});     // reserved: counted nowhere
    t.Somar({QStringLiteral("L"), true, false, AreaM2("66.67")}); // rented
    // One "D" row can count twice: here once in disponiveis for the rent flag and once in emOferta
    // for the sale flag. With the next row, emOferta becomes 2 and its area 33.33 + 0.10 = 33.43.
    t.Somar({QStringLiteral("D"), true, true, AreaM2("33.33")});  // available for rent and for sale
    t.Somar({QStringLiteral("D"), false, true, AreaM2("0.1")});   // for sale only
    t.Somar({QStringLiteral("V"), true, true, AreaM2("10")});
    t.Somar({QStringLiteral("I"), false, false, {}});
    EXPECT_EQ(t.locados, 1);
    EXPECT_EQ(t.m2Locados, AreaM2("66.67"));
    EXPECT_EQ(t.disponiveis, 1);
    EXPECT_EQ(t.m2Disponiveis, AreaM2("33.33"));
    EXPECT_EQ(t.emOferta, 2);
    EXPECT_EQ(t.m2EmOferta, AreaM2("33.43"));
    EXPECT_EQ(t.vendidos, 1);
    EXPECT_EQ(t.naoOferta, 1);
    // Available area over available plus rented area: 33.33 / (33.33 + 66.67) = 33.33%. The 0.1
    // offered for sale only and the 10 sold stay out of both terms.
    EXPECT_EQ(t.PercentualVagos(), QStringLiteral("33,33%"));

    struct Caso
    {
        const char *disponivel, *locado, *percentual;
    };
    // One third rounds down and two thirds round up; 0.005 of 10 needs areas kept beyond two
    // decimals, and 1 of 8 shows the padding to two places.
    for (const Caso &c : {Caso{"1", "2", "33,33%"}, Caso{"2", "1", "66,67%"}, Caso{"1", "0", "100,00%"}, Caso{"0", "5", "0,00%"},
                          Caso{"0.005", "9.995", "0,05%"}, Caso{"1", "7", "12,50%"}}) {
        TotaisSituacao p;
        // The sums are set directly, past Somar, so that a failure here points at the proportion
        // alone.
        p.m2Disponiveis = AreaM2(c.disponivel);
        p.m2Locados = AreaM2(c.locado);
        EXPECT_EQ(p.PercentualVagos(), QString::fromLatin1(c.percentual)) << c.disponivel << " / " << c.locado;
    }
    EXPECT_EQ(PalavraSituacao(QStringLiteral("I")), QStringLiteral("NÃO OFERTA"));
    EXPECT_EQ(PalavraSituacao(QStringLiteral("X")), QString());
}

namespace situacaoimoveis_teste {

class RelSituacaoTest : public ::testing::Test
{
protected:
    RelSituacaoTest()
    {
        for (const char *sql : {
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_PROPIETARIO, CL_EXCLUIDO) values (1, 'Dono Um', 'S', 'N')",
                 // an apartment rented, one available without a detail row, one reserved
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_TIPO, IM_EXCLUIDO, IM_STATUS, IM_OFERTA_LOCACAO, IM_OFERTA_VENDA) "
                 "values (1, 'Rua Um', 1, 'AP', 'N', 'L', 'S', 'N')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_TIPO, IM_EXCLUIDO, IM_STATUS, IM_OFERTA_LOCACAO, IM_OFERTA_VENDA) "
                 "values (2, 'Rua Dois', 1, 'AP', 'N', 'D', 'S', 'S')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_TIPO, IM_EXCLUIDO, IM_STATUS, IM_OFERTA_LOCACAO, IM_OFERTA_VENDA) "
                 "values (3, 'Rua Três', 1, 'CR', 'N', 'R', 'S', 'S')",
                 // a house and a warehouse available, a rural property whose land table row has an area
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_TIPO, IM_EXCLUIDO, IM_STATUS, IM_OFERTA_LOCACAO, IM_OFERTA_VENDA) "
                 "values (4, 'Rua Quatro', 1, 'CC', 'N', 'D', 'S', 'N')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_TIPO, IM_EXCLUIDO, IM_STATUS, IM_OFERTA_LOCACAO, IM_OFERTA_VENDA) "
                 "values (5, 'Rua Cinco', 1, 'GL', 'N', 'D', 'N', 'S')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_TIPO, IM_EXCLUIDO, IM_STATUS, IM_OFERTA_LOCACAO, IM_OFERTA_VENDA) "
                 "values (6, 'Rua Seis', 1, 'RR', 'N', 'V', 'N', 'S')",
                 "insert into DADAPTOS (DA_IMOVEL, DA_AREATOTAL, DA_AREAPRIVATIVA) values (1, 60.5, 50)",
                 "insert into DADCASAS (DC_IMOVEL, DC_AREACONSTR, DC_AREATERRENO) values (3, 120, 300)",
                 "insert into DADCASAS (DC_IMOVEL, DC_AREACONSTR) values (4, 39.5)",
                 "insert into DADGALPA (DG_IMOVEL, DG_AREAGALPAO) values (5, 500)",
                 "insert into DADTERRE (DT_IMOVEL, DT_AREA) values (6, 10000)",
             })
            m.executar(QString::fromUtf8(sql));
    }

    // rel is built from m.dm, so m has to stay declared before it; members are also destroyed in
    // reverse, the report module first.
    DataModuloTeste m;
    TDMReport rel{m.dm};
    QTemporaryDir pasta;
};

} // namespace situacaoimoveis_teste

TEST_F(RelSituacaoTest, LinhasAreasEResumo)
{
    // Property 1 takes the total area, not the private one, and 3 the built area, not the land.
    // Number 2 has no detail row, 6 has only its land row and 99 does not exist; they are absent
    // from the result instead of being zero.
    EXPECT_EQ(LerAreasImoveis(m.db(), {1, 2, 3, 4, 5, 6, 99}),
              (QHash<int, Currency>{{1, AreaM2("60.5")}, {3, AreaM2("120")}, {4, AreaM2("39.5")}, {5, AreaM2("500")}}));
    rel.cds_imoveisrel.open();
    TFrm_RelImoveisSituacao r(nullptr, m.dm, rel.cds_imoveisrel);
    const QString pdf = pasta.filePath(QStringLiteral("situacao.pdf"));
    // Nothing below can be read without the file, hence the ASSERT. The totals are read from r
    // after Gerar() has run.
    ASSERT_TRUE(rel::SalvarPdf(r.Gerar(), pdf));
    guardarPdf(pdf, "situacao-imoveis");
    const QStringList linhas = leitura::LinhasPdf(pdf);
    const QString texto = linhas.join(u'\n');
    for (const char *esperado : {"AP 0001 Dono Um Rua Um LOCADO 60,50", "AP 0002 Dono Um Rua Dois DISPONÍVEL 0,00",
                                 "CR 0003 Dono Um Rua Três RESERVADO 120,00", "RR 0006 Dono Um Rua Seis VENDIDO 0,00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    const TotaisSituacao &t = r.Totais();
    EXPECT_EQ(t.locados, 1);
    EXPECT_EQ(t.m2Locados, AreaM2("60.5"));
    // Properties 2 and 4 are available for rent, but 2 has no area, so the sum is 39.5. For sale
    // are 2 and 5, with 0 + 500.
    EXPECT_EQ(t.disponiveis, 2);
    EXPECT_EQ(t.m2Disponiveis, AreaM2("39.5"));
    EXPECT_EQ(t.emOferta, 2);
    EXPECT_EQ(t.m2EmOferta, AreaM2("500"));
    EXPECT_EQ(t.vendidos, 1);
    EXPECT_EQ(t.naoOferta, 0);
    // The vacancy is 39.5 / (39.5 + 60.5) = 39.50%. The record total of 6 includes the reserved
    // property, which no other total counts.
    for (const char *esperado : {"% Imóveis Vagos: 39,50%", "M2 Locados: 60,50", "M2 em Oferta: 500,00", "Total de registros: 6"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
}

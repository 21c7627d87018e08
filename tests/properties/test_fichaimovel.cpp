// The property sheet: the details text of each type as a table of cases,
// and the sheet printed to PDF with its picture, areas and options.
#include "Captura.h"
#include "DataModuloTeste.h"
#include "InstalacaoTeste.h"
#include "LeituraArquivos.h"
#include "common/data/UDMReport.h"
#include "common/library/Instalacao.h"
#include "common/library/Utilitarios.h"
#include "platform/filestore/ArmazemArquivos.h"
#include "platform/filestore/ConexoesArmazem.h"
#include "platform/report/Saidas.h"
#include "properties/photos/LocaisFotos.h"
#include "properties/reports/URelImoveisFicha.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace fichaimovel_teste {

// One row of the case table. The nome field only labels a failure, while tipo, quartos and detalhe
// are the input and texto and areas the expected result.
struct CasoFicha
{
    const char *nome;
    const char *tipo;
    int quartos;
    // An empty optional means the property has no detail row at all, which is a different input
    // from a row with no columns filled in.
    std::optional<ValoresLinha> detalhe;
    const char *texto;
    // A case that leaves this out still checks areas: it expects the list to come back empty.
    QList<RotuloValor> areas = {};
};

// Builds a row keyed by column name. The values are QVariant so that one case can mix numbers with
// text, as in DG_AREAGALPAO 500 beside DG_TESTADA "12.5".
ValoresLinha LinhaFicha(std::initializer_list<std::pair<const char *, QVariant>> valores)
{
    ValoresLinha v;
    for (const auto &[c, valor] : valores)
        v.insert(QString::fromLatin1(c), valor);
    return v;
}

// Labels carry accents ("Área Total:"), so both parts are decoded as UTF-8 rather than Latin-1
// like the plain column names.
RotuloValor RotuloFicha(const char *r, const char *v)
{
    return {QString::fromUtf8(r), QString::fromUtf8(v)};
}

} // namespace fichaimovel_teste
using namespace fichaimovel_teste;

TEST(DescricaoImovelFicha, TextoEAreasPorTipo)
{
    // Zero, blank and "N" values print nothing, and text is trimmed (" cerâmica "). Two suites
    // with 0 bedrooms give no bedroom phrase, yet 1 bedroom with 3 suites prints both numbers
    // unclamped. Construction age is read two ways: 15 and 1000 print as years of age, 1998 as a
    // calendar year, so the cut lies above 1000. Houses word the age differently from apartments.
    // Type OU ignores both the bedrooms and the detail row. Phrases follow the sheet's own order:
    // DC_CERCA is listed first but prints after the air conditioning.
    const CasoFicha casos[] = {
        {"apartamento com suite e andar", "AP", 3,
         LinhaFicha({{"DA_DORMCOMSUITE", 1}, {"DA_BANHSOCIAIS", 2}, {"DA_COZINHA", "S"}, {"DA_ANDAR", 4}, {"DA_AREATOTAL", "85.5"}}),
         "3 dormitórios sendo 1 suíte, 2 banheiros sociais, cozinha, 4º andar", {RotuloFicha("Área Total:", "85,50 m2")}},
        {"suites sem quartos", "AP", 0, LinhaFicha({{"DA_DORMCOMSUITE", 2}, {"DA_CLOSETS", 2}, {"DA_AREATOTAL", 0}}), "2 closets"},
        {"casa geminada", "CR", 2, LinhaFicha({{"DC_GEMINADA", "S"}}), "casa geminada, 2 dormitórios"},
        {"idade de apartamento", "AP", 0, LinhaFicha({{"DA_IDADECONSTR", 15}}), "idade construção: 15 anos"},
        {"idade de casa", "CC", 0, LinhaFicha({{"DC_IDADECONSTR", 15}}), "idade da construção: 15 anos"},
        {"ano da construcao", "AP", 0, LinhaFicha({{"DA_IDADECONSTR", 1998}}), "ano da construção: 1998"},
        {"mil anos", "AP", 0, LinhaFicha({{"DA_IDADECONSTR", 1000}}), "idade construção: 1000 anos"},
        {"um ano", "LJ", 0, LinhaFicha({{"DL_IDADECONSTRUCAO", 1}}), "idade construção: 1 ano"},
        {"edicula", "CR", 0, LinhaFicha({{"DC_SALAED", "S"}}), "edícula, sala edícula"},
        {"sala no predio", "SL", 0, LinhaFicha({{"DS_NUMSALA", 12}, {"DS_NUMSALAS", 40}, {"DS_AREAPRIVATIVA", 30}}), "sala nº 12, 40 salas no prédio",
         {RotuloFicha("Área:", "30,00 m2")}},
        {"galpao", "GL", 0, LinhaFicha({{"DG_AREAGALPAO", 500}, {"DG_TESTADA", "12.5"}, {"DG_MATERIAL", "A"}}),
         "alvenaria, área do galpão 500,00m2, Testada de 12,50 m", {RotuloFicha("Área Galpão:", "500,00 m2"), RotuloFicha("Testada:", "12,50 m")}},
        {"outros", "OU", 3, LinhaFicha({{"DA_COZINHA", "S"}}), ""},
        {"sem linha de detalhe", "AP", 2, std::nullopt, "2 dormitórios"},
        // One of each kind.
        {"codigo, texto e marcas de casa", "CR", 1,
         LinhaFicha({{"DC_CERCA", "M"}, {"DC_FORRO", "X"}, {"DC_PISO", " cerâmica "}, {"DC_ARCONDICIONADO", "S"}, {"DC_RUACALCADA", "S"},
            {"DC_LAVABOS", 1}, {"DC_DORMCOMSUITE", 3}, {"DC_IMEDIACOES", ""}}),
         "1 dormitório sendo 3 suítes, 1 lavabo, rua calcada, ar condicionado, cerca de murro, piso cerâmica"},
        {"predio misto e mobilia", "AP", 0, LinhaFicha({{"DA_TIPOPREDIO", "M"}, {"DA_DESCRMOBILIA", "sofá"}, {"DA_LAVABOS", "S"}, {"DA_BLOCO", "B"}}),
         "lavabos, mobília: sofá, prédio misto, bloco B"},
        {"terreno", "TR", 0, LinhaFicha({{"DT_PLANO", "S"}, {"DT_EMDECLIVE", "N"}, {"DT_IMEDIACOES", "escola"}, {"DT_AREA", 300}}), "plano, imediações escola"},
    };
    for (const CasoFicha &caso : casos) {
        // Adds the case name to failures inside the loop, which would otherwise all point at the
        // same two lines.
        SCOPED_TRACE(caso.nome);
        // The bedroom count comes from the property's own row and everything else from the detail
        // row, which is why the case without a detail row still yields "2 dormitórios".
        const FichaDetalhes f =
            DescricaoImovelFicha(QString::fromLatin1(caso.tipo), LinhaFicha({{"IM_QUANTQUARTOS", caso.quartos}}), caso.detalhe);
        EXPECT_EQ(f.texto, QString::fromUtf8(caso.texto));
        EXPECT_EQ(f.areas, caso.areas);
    }
}

TEST(DescricaoImovelFicha, LimitesENomesDosTipos)
{
    // Only two of the four sides are filled in. The result must still hold all four in fixed
    // order, with " - " for the missing ones, and 10 and "25.25" both printed with two decimals
    // and a comma.
    const FichaDetalhes casa = DescricaoImovelFicha(QStringLiteral("CR"), {}, LinhaFicha({{"DC_FRENTETAM", 10}, {"DC_LESQUERDO", "25.25"}}));
    ASSERT_TRUE(casa.comLimites);
    EXPECT_EQ(casa.limites, (QList<RotuloValor>{RotuloFicha("Frente:", "10,00 m"), RotuloFicha("Fundos:", " - "), RotuloFicha("L. Direito:", " - "),
                                                RotuloFicha("L. Esquerdo:", "25,25 m")}));
    // With no detail row the boundaries do not vanish: a type that has them still returns four
    // entries, each side showing a dash.
    const FichaDetalhes semLinha = DescricaoImovelFicha(QStringLiteral("RR"), {}, std::nullopt);
    EXPECT_EQ(semLinha.limites.size(), 4);
    EXPECT_EQ(semLinha.limites.at(0).valor, QStringLiteral(" - "));
    // These types report no boundaries even when a detail row is present. ZZ is not a known type
    // code and is treated the same way.
    for (const char *tipo : {"AP", "LJ", "SL", "OU", "ZZ"})
        EXPECT_FALSE(DescricaoImovelFicha(QString::fromLatin1(tipo), {}, LinhaFicha({{"DA_AREATOTAL", 10}})).comLimites) << tipo;
    EXPECT_EQ(NomeTipoFicha(QStringLiteral("OU")), QStringLiteral("Outros"));
    EXPECT_EQ(NomeTipoFicha(QStringLiteral("LJ")), QStringLiteral("Loja"));
    // An unknown code gives an empty name instead of failing.
    EXPECT_EQ(NomeTipoFicha(QStringLiteral("ZZ")), QString());
}

namespace fichaimovel_teste {

// Googletest builds a new fixture for each test, so the constructor's rows are the common starting
// point: property 15 is an apartment with a full detail row, 16 a warehouse with only area and
// back boundary, and 17 an OU property with no detail row. Tests change rows first and then call
// ficha to print them.
class FichaImovelTest : public ::testing::Test
{
protected:
    FichaImovelTest()
    {
        // The logged-in user source is static, so it outlives the fixture and the destructor has
        // to reset it. It answers "ana" for US_USUARIO and an empty string for any other field.
        Instalacao::DefinirFonteUsuarioLogado([](const QString &c) { return c == QLatin1String("US_USUARIO") ? QStringLiteral("ana") : QString(); });
        for (const char *sql : {
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_PROPIETARIO, CL_EXCLUIDO) values (1, 'Dono Um', 'S', 'N')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_TIPO, IM_EXCLUIDO, IM_QUANTQUARTOS, IM_OFERTA_VENDA, "
                 "IM_DESCRICAO, IM_OBSERVACAO, IM_REFERENCIA) values (15, 'Rua Quinze', 1, 'AP', 'N', 3, 'S', 'Vista para o mar', "
                 "'Chave na portaria', 'Perto da praça')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_TIPO, IM_EXCLUIDO) values (16, 'Rua Dezesseis', 1, 'GL', 'N')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_TIPO, IM_EXCLUIDO) values (17, 'Rua Dezessete', 1, 'OU', 'N')",
                 "insert into DADAPTOS (DA_IMOVEL, DA_DORMCOMSUITE, DA_PISCINA, DA_AREATOTAL) values (15, 1, 'S', 90)",
                 "insert into DADGALPA (DG_IMOVEL, DG_AREAGALPAO, DG_FUNDOS) values (16, 500, 40)",
             })
            m.executar(QString::fromUtf8(sql));
        // The photo test passes this same agency name, together with user "ana", to find the
        // report's working folder, so the two must stay in step.
        m.dm.cds_configuracoes.edit();
        m.dm.cds_configuracoes.field(QStringLiteral("CF_NOMEIMOB")).setValue(QStringLiteral("Imob Ficha"));
        m.dm.cds_configuracoes.post();
    }
    ~FichaImovelTest() override
    {
        // Connections are closed before the folder is deleted, because on Windows a file still
        // held open cannot be removed. The members are still alive here, since they are destroyed
        // after this body.
        armazem::FecharConexoes();
        QDir(PastaTemporaria()).removeRecursively();
        Instalacao::DefinirFonteUsuarioLogado({});
    }

    // Prints the sheet to a PDF in the fixture's temporary folder and returns its path. A failed
    // save is recorded as a test failure, but the path is returned all the same.
    QString ficha(const OpcoesFicha &opcoes, const QString &nome)
    {
        // Closing and reopening makes the dataset read its rows again, so updates a test has just
        // run reach the sheet.
        rel.cds_imoveisrel.close();
        rel.cds_imoveisrel.open();
        TFrm_RelImoveisFicha r(nullptr, m.dm, rel.cds_imoveisrel, opcoes);
        const QString caminho = pasta.filePath(nome);
        EXPECT_TRUE(rel::SalvarPdf(r.Gerar(), caminho));
        return caminho;
    }

    DataModuloTeste m;
    // Built from m.dm, so m must stay declared before it. Members are destroyed in reverse order,
    // which also keeps m alive until rel is gone.
    TDMReport rel{m.dm};
    // QTemporaryDir deletes its folder on destruction, so the PDFs and source pictures last only
    // as long as the test.
    QTemporaryDir pasta;
};

// Writes a small picture in one solid colour, so that a single pixel is enough to tell later which
// photo was used.
QString JpegFicha(const QString &pasta, const QString &nome, const QColor &cor)
{
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(cor);
    const QString caminho = QDir(pasta).filePath(nome);
    img.save(caminho, "JPG");
    return caminho;
}

} // namespace fichaimovel_teste

TEST_F(FichaImovelTest, UmaPaginaPorImovelComDetalhesAreasEFotoDeMenorNumero)
{
    // Photo 1 is gone; the sheet prints the lowest-numbered one left.
    const QString banco = LocaisFotos::Banco(m.dm);
    // Photo 3 goes in before photo 2, so a sheet that picked the first one inserted would show
    // blue and fail.
    ASSERT_TRUE(foto_Incluir(banco, 15, 3, JpegFicha(pasta.path(), QStringLiteral("azul.jpg"), Qt::blue), QStringLiteral("Três")));
    ASSERT_TRUE(foto_Incluir(banco, 15, 2, JpegFicha(pasta.path(), QStringLiteral("verm.jpg"), Qt::red), QStringLiteral("Dois")));

    const QString pdf = ficha({}, QStringLiteral("ficha.pdf"));
    guardarPdf(pdf, "ficha-imovel");
    // One page for each of properties 15, 16 and 17. The assert stops the test here, because the
    // checks below read pages by number.
    ASSERT_EQ(leitura::PaginasPdf(pdf), 3);
    const QString p1 = leitura::TextoPdf(pdf, 1);
    for (const char *esperado : {"Ficha do Imóvel", "Apartamento", "Rua Quinze", "3 dormitórios sendo 1 suíte, piscina", "Área Total:", "90,00 m2",
                                 "Vista para o mar", "Chave na portaria", "Perto da praça", "Dono Um"})
        EXPECT_TRUE(p1.contains(QString::fromUtf8(esperado))) << esperado << "\n" << p1.toStdString();
    EXPECT_FALSE(p1.contains(QStringLiteral("Total de registros")));
    EXPECT_FALSE(p1.contains(QStringLiteral("Frente:"))) << "apartments print no boundaries";
    EXPECT_FALSE(p1.contains(QStringLiteral("Limites")));
    // The picture is checked through the file that printing leaves in the user's Rel/ folder,
    // named after the property code, and not by reading it back out of the PDF.
    const QImage foto(QDir(PastaTrabalhoUsuario(QStringLiteral("Imob Ficha"), QStringLiteral("ana"), QStringLiteral("Rel/"))).filePath(QStringLiteral("foto_15.jpg")));
    ASSERT_FALSE(foto.isNull());
    // JPEG is lossy, so the test uses a threshold and not an exact value: the red photo stays near
    // 255 in this channel, the blue one near 0.
    EXPECT_GT(foto.pixelColor(5, 5).red(), 200);

    const QString p2 = leitura::TextoPdf(pdf, 2);
    // The warehouse row sets DG_FUNDOS to 40 and leaves the front empty, so the page shows both a
    // measured side and a dashed one.
    for (const char *esperado : {"Galpão", "área do galpão 500,00m2", "Área Galpão:", "500,00 m2", "Frente: - ", "Fundos: 40,00 m"})
        EXPECT_TRUE(p2.contains(QString::fromUtf8(esperado))) << esperado << "\n" << p2.toStdString();
    const QString p3 = leitura::TextoPdf(pdf, 3);
    EXPECT_TRUE(p3.contains(QStringLiteral("Outros")));
    EXPECT_FALSE(p3.contains(QStringLiteral("m2"))) << p3.toStdString();
}

// Long names (owner, listing broker, agency, development) each whole on a
// line of its own, clear of the other data.
TEST_F(FichaImovelTest, ProprietarioNumaLinhaSo)
{
    for (const char *sql : {"update CLIENTES set CL_NOME = 'MARIA APARECIDA DE OLIVEIRA SANTOS FERREIRA' where CL_CODIGO = 1",
                            "insert into CORRETOR (CO_CODIGO, CO_NOME) values (5, 'JOSÉ ROBERTO DOS SANTOS AGENCIADOR')",
                            "insert into AGENCIA (AC_CODIGO, AC_NOME) values (7, 'IMOBILIÁRIA CENTRAL DO BATEL')",
                            "update IMOVEIS set IM_AGENCIADOR = 5, IM_AGENCIA = 7 where IM_CODIGO = 15"})
        m.executar(QString::fromUtf8(sql));
    const QString pdf = ficha({}, QStringLiteral("dono.pdf"));
    QStringList linhas;
    for (const QString &l : leitura::LinhasPdf(pdf, 1))
        if (l.contains(QStringLiteral("Proprietário:")) || l.contains(QStringLiteral("Agenciador:")) || l.contains(QStringLiteral("Agência:")))
            linhas << l;
    // Comparing whole lines proves three things at once: no name is cut or wrapped, no other data
    // shares its line, and the order is broker, agency, owner.
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("Agenciador: JOSÉ ROBERTO DOS SANTOS AGENCIADOR"),
                                   QStringLiteral("Agência: IMOBILIÁRIA CENTRAL DO BATEL"),
                                   QStringLiteral("Proprietário: MARIA APARECIDA DE OLIVEIRA SANTOS FERREIRA")}));
    // An empty list means no overlaps were found in the PDF.
    EXPECT_EQ(leitura::SobreposicoesPdf(pdf), QStringList());
    guardarPdf(pdf, "ficha-proprietario");
}

TEST_F(FichaImovelTest, OpcoesDoClienteOcultamOutrosEObservacoes)
{
    OpcoesFicha opcoes;
    opcoes.titulo = QStringLiteral("Ficha para o Cliente");
    // Hides the observations, the reference and the owner, but keeps the description, which is why
    // "Vista para o mar" is still expected below.
    opcoes.ocultarOutros = true;
    opcoes.nomeEntidade = QStringLiteral("Box");
    const QString p1 = leitura::TextoPdf(ficha(opcoes, QStringLiteral("cliente.pdf")), 1);
    EXPECT_TRUE(p1.contains(QStringLiteral("Ficha para o Cliente")));
    EXPECT_TRUE(p1.contains(QStringLiteral("Box")));
    EXPECT_TRUE(p1.contains(QStringLiteral("Vista para o mar")));
    // Labels are checked as well as values, so a heading left standing over an empty space also
    // fails. With default options the first sheet test finds both "Chave na portaria" and "Perto
    // da praça", so their absence here comes from the options.
    for (const char *oculto : {"Chave na portaria", "Observações", "Perto da praça", "Proprietário:"})
        EXPECT_FALSE(p1.contains(QString::fromUtf8(oculto))) << oculto;
}

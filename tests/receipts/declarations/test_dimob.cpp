/*
 * Checks the generation of the yearly DIMOB text file, from the value of a single item up to the
 * finished file. Small tests feed hand-made items from ItemDe to the calculation and to the
 * writer; the larger ones use the Arquivo fixture, which selects items from a test portfolio,
 * passes them to GerarArquivoDimob and leaves the result in a temporary folder. Linhas cuts that
 * file into records, whose fixed positions are then compared. The messages returned for each
 * record, cancelling and a path that cannot be written are covered as well.
 */
#include "ArquivoTeste.h"
#include "CaminhosTeste.h"
#include "DimobTeste.h"
#include "Reais.h"

#include "receipts/declarations/ArquivoDimob.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dimob;

namespace dimob_teste {

QString Esperado(const QString &nome)
{
    // The two literals are joined at compile time, so VELQ_SOURCE_DIR has to be defined as a
    // string literal.
    return QStringLiteral(VELQ_SOURCE_DIR "/tests/receipts/declarations/esperado/") + nome;
}

Item ItemDe(const char *taxa, const char *valor, const char *pago, const char *tipo)
{
    // Reference month and payment date both fall in March 2024, so an item lands in the March
    // columns by payment date as well as by reference month. Owner and tenant carry valid CPFs,
    // which lets a test spoil one field and get just the message for that field.
    Item i;
    i.locacao = QStringLiteral("7");
    i.taxaAdm = Reais(taxa);
    i.valor = Reais(valor);
    i.valorPago = Reais(pago);
    i.tipo = QString::fromLatin1(tipo);
    i.mesRef = QStringLiteral("03/24");
    i.dataPagamento = QDate(2024, 3, 10);
    i.proprietario = {QStringLiteral("1"), QStringLiteral("DONO"), QStringLiteral("F"), QStringLiteral("52998224725"), {}};
    i.locatario = {QStringLiteral("2"), QStringLiteral("INQUILINO"), QStringLiteral("F"), QStringLiteral("11144477735"), {}};
    i.codigoDimob = 7107;
    return i;
}

struct Arquivo
{
    // Each fixture has its own portfolio and folder, so files of one run cannot show up in
    // another; the folder is removed with the fixture.
    DataModuloTeste m;
    QTemporaryDir pasta;

    Arquivo() { DimobTeste::Carteira(m); }

    ResultadoGeracao gerar(Periodo periodo, const std::function<bool(int)> &continuar = {})
    {
        // The period is used twice, first to select the items and then to place them in their
        // months, so both steps must get the same value. An empty continuar asks nothing and lets
        // the generation run through.
        Filtro f;
        f.ano = 2024;
        f.periodo = periodo;
        const dimob::Declarante d = DimobTeste::Declarante();
        return GerarArquivoDimob(NomeArquivoDimob(pasta.path(), d.ano, std::nullopt), d, SelecionarItens(m.db(), f), periodo, continuar);
    }
};

QStringList Linhas(const QByteArray &conteudo)
{
    // Latin-1 gives one character per byte, so string positions equal file positions. Splitting
    // after the final CR LF leaves an empty last piece, which is checked and removed here so that
    // callers count records only.
    QStringList linhas = QString::fromLatin1(conteudo).split(QStringLiteral("\r\n"));
    EXPECT_EQ(linhas.takeLast(), QString()) << "the last record ends with CR LF too";
    return linhas;
}

} // namespace dimob_teste
using namespace dimob_teste;

TEST(DimobValores, ItemDeclaraAluguelBrutoEComissao)
{
    struct Caso
    {
        const char *taxa, *valor, *pago, *tipo, *aluguel, *comissao;
        bool taxaInvalida;
    };
    // For type "A" the paid amount is grossed up: 900,00 at 10 % is 900 / 0,90 = 1.000,00, with
    // 100,00 as commission. The second case shows that the paid amount is the base, since 1.000 /
    // 0,90 would be 1.111,11. Type "L" keeps its value and has no commission. At 8 %, 500 / 0,92 =
    // 543,478 rounds to 543,48. At 100 % the divisor would be zero and above that negative.
    for (const Caso &c : {Caso{"10", "900,00", "900,00", "A", "1000,00", "100,00", false},
                          Caso{"10", "1.000,00", "900,00", "A", "1000,00", "100,00", false},
                          Caso{"10", "200,00", "200,00", "L", "200,00", "0,00", false},
                          Caso{"8", "500,00", "500,00", "A", "543,48", "43,48", false},
                          // No gross-up where there is none: the value itself, flagged.
                          Caso{"100", "500,00", "500,00", "A", "500,00", "0,00", true},
                          Caso{"120", "500,00", "500,00", "A", "500,00", "0,00", true}}) {
        const Valores v = ValoresDoItem(ItemDe(c.taxa, c.valor, c.pago, c.tipo));
        SCOPED_TRACE(std::string(c.taxa) + " % " + c.valor + "/" + c.pago);
        // The amounts are rounded only for the comparison; the calculation keeps further decimals,
        // which the monthly sum relies on.
        EXPECT_EQ(v.aluguel.rounded2(), Reais(c.aluguel));
        EXPECT_EQ(v.comissao.rounded2(), Reais(c.comissao));
        EXPECT_EQ(v.taxaInvalida, c.taxaInvalida);
    }
    // An amount is written in cents, without separator, padded with zeros to fourteen digits:
    // 2.718,40 becomes 271840. There is no place for a sign, so a negative amount is written as
    // zero.
    EXPECT_EQ(ValorDimob(Reais("2.718,40")), QStringLiteral("00000000271840"));
    EXPECT_EQ(ValorDimob(Reais("-2.718,40")), QStringLiteral("00000000000000"));
}

TEST(DimobValores, SomaDoMesArredondadaUmaVez)
{
    // Three gross-ups of 8 % on 100,00 are 8,6957 each: 26,09 once rounded,
    // 26,10 when each were rounded first.
    QTemporaryDir pasta;
    QList<Item> itens;
    // Identical items share rental, owner, tenant and month, so they add up in one record.
    for (int i = 0; i < 3; ++i)
        itens << ItemDe("8", "100,00", "100,00", "A");
    const QString caminho = pasta.filePath(QStringLiteral("d.txt"));
    GerarArquivoDimob(caminho, DimobTeste::Declarante(), itens, Periodo::DataPagamento);
    // Index 2 is the first rental record, after the header and the declarant's record.
    const QString r02 = Linhas(LerArquivo(caminho)).at(2);
    // The months start at position 189, counted from 1, with 42 characters each. March follows two
    // blocks, and the final -1 turns the position into an index for mid: 189 + 84 - 1 = 272.
    const int marco = 189 + 42 * 2 - 1;
    // Fourteen digits of rent, then fourteen of commission: 3 x 108,6957 = 326,09 and 3 x 8,6957 =
    // 26,09.
    EXPECT_EQ(r02.mid(marco, 28), QStringLiteral("0000000003260900000000002609"));
}

TEST(DimobValores, MesDoItemPorOpcao)
{
    struct Caso
    {
        const char *mesRef;
        QDate pago;
        Periodo periodo;
        int mes;
    };
    // MesPagamento means the month after the reference month, not the month of the payment date:
    // 12/24 paid on 28 December gives January. The second and fourth cases matter most, because
    // there the two dates lead to different months. The last one shows that the reference month
    // works without a payment date.
    for (const Caso &c : {Caso{"02/24", {2024, 3, 2}, Periodo::DataPagamento, 3}, Caso{"02/24", {2024, 3, 2}, Periodo::MesReferencia, 2},
                          Caso{"02/24", {2024, 3, 2}, Periodo::MesPagamento, 3}, Caso{"12/24", {2024, 12, 28}, Periodo::MesPagamento, 1},
                          Caso{"12/24", {}, Periodo::MesReferencia, 12}}) {
        Item i;
        i.mesRef = QString::fromLatin1(c.mesRef);
        i.dataPagamento = c.pago;
        EXPECT_EQ(MesDoItem(i, c.periodo), c.mes) << c.mesRef << " option " << int(c.periodo);
    }
}

TEST(DimobDeclarante, VerificacoesNaOrdemComCampo)
{
    const QString inicio = QStringLiteral("Não será possivel gerar o arquivo. ");
    struct Caso
    {
        std::function<void(dimob::Declarante &)> mudar;
        const char *mensagem;
        CampoDeclarante campo;
    };
    // The blank declarant has every field wrong at once, so its message shows that the empty city
    // is looked at first. The remaining cases spoil one field of a valid declarant. The wrong CNPJ
    // and CPF differ from the valid ones in the last check digit only, and "71O7" holds a letter
    // O, so length alone is not enough to pass.
    const QList<Caso> casos{
        {[](auto &d) { d = {}; }, "Informe o código da cidade.", CampoDeclarante::Cidade},
        {[](auto &d) { d.cidade.clear(); }, "Informe o código da cidade.", CampoDeclarante::Cidade},
        {[](auto &d) { d.ano = QStringLiteral("20a4"); }, "Informe o ano corretamente.", CampoDeclarante::Ano},
        {[](auto &d) { d.ano = QStringLiteral("204"); }, "Informe um ano com 4 casas decimais.", CampoDeclarante::Ano},
        {[](auto &d) { d.ano = QStringLiteral("2003"); }, "Informe um ano maior que \"2004\".", CampoDeclarante::Ano},
        {[](auto &d) { d.razao = QStringLiteral(" AB "); }, "Informe a Razão Social corretamente", CampoDeclarante::Razao},
        {[](auto &d) { d.cnpj.clear(); }, "Por favor, informe o CNPJ do Declarante.", CampoDeclarante::CNPJ},
        {[](auto &d) { d.cnpj = QStringLiteral("11222333000182"); }, "Informe o CNPJ do Declarante corretamente", CampoDeclarante::CNPJ},
        {[](auto &d) { d.cpf.clear(); }, "Por favor, informe o CPF do Responsável.", CampoDeclarante::CPF},
        {[](auto &d) { d.cpf = QStringLiteral("52998224724"); }, "Informe o CPF do Responsável corretamente", CampoDeclarante::CPF},
        {[](auto &d) { d.uf.clear(); }, "Por favor, informe a UF", CampoDeclarante::UF},
        {[](auto &d) { d.uf = QStringLiteral("XX"); }, "Informe a UF corretamente", CampoDeclarante::UF},
        {[](auto &d) { d.cidade = QStringLiteral("0"); }, "Informe o Código da Cidade corretamente.", CampoDeclarante::Cidade},
        {[](auto &d) { d.cidade = QStringLiteral("71O7"); }, "Informe o Código da Cidade corretamente.", CampoDeclarante::Cidade},
    };
    for (const Caso &c : casos) {
        dimob::Declarante d = DimobTeste::Declarante();
        c.mudar(d);
        const auto erro = ValidarDeclarante(d);
        // Stops here when no error came back, since the next lines read through the result.
        ASSERT_TRUE(erro) << c.mensagem;
        EXPECT_EQ(erro->mensagem, inicio + QString::fromUtf8(c.mensagem));
        EXPECT_EQ(erro->campo, c.campo) << c.mensagem;
    }
    // The lower bound is inclusive: 2003 is refused above, 2004 passes.
    dimob::Declarante ano2004 = DimobTeste::Declarante();
    ano2004.ano = QStringLiteral("2004");
    EXPECT_FALSE(ValidarDeclarante(ano2004));
}

TEST(DimobSelecao, FiltrosEPeriodosLigados)
{
    DataModuloTeste m;
    DimobTeste::Carteira(m);
    // Each item becomes rental/owner/reference month, joined by blanks, so one comparison checks
    // the choice, the repeats and the order. The expected order is by rental, owner and then the
    // month as text, which puts 12/23 after 02/24.
    auto recibos = [&](Periodo periodo, TipoLocacoes tipo = TipoLocacoes::Todas, std::optional<int> agencia = {},
                       std::optional<int> grupo = {}) {
        Filtro f;
        f.ano = 2024;
        f.periodo = periodo;
        f.tipo = tipo;
        f.agencia = agencia;
        f.grupo = grupo;
        QStringList r;
        for (const Item &i : SelecionarItens(m.db(), f))
            r << i.locacao + u'/' + i.proprietario.codigo + u'/' + i.mesRef;
        return r.join(u' ');
    };
    // By payment date: the rent of 12/23 paid in January is in, the rent of
    // 05/24 paid in 2025 is out; the entry not marked stays out.
    EXPECT_EQ(recibos(Periodo::DataPagamento), QStringLiteral("1/10/01/24 1/10/02/24 1/10/02/24 1/10/12/23 1/10/12/24 1/10/12/24 1/30/01/24 2/11/03/24 2/11/04/24"));
    // Against the list above, 12/23 leaves because it refers to 2023, and 05/24 enters although it
    // was paid in 2025.
    EXPECT_EQ(recibos(Periodo::MesReferencia),
              QStringLiteral("1/10/01/24 1/10/02/24 1/10/02/24 1/10/12/24 1/10/12/24 1/30/01/24 2/11/03/24 2/11/04/24 2/11/05/24"));
    // A rental in two groups is selected once per item.
    EXPECT_EQ(recibos(Periodo::DataPagamento, TipoLocacoes::Todas, std::nullopt, 2),
              QStringLiteral("1/10/01/24 1/10/02/24 1/10/02/24 1/10/12/23 1/10/12/24 1/10/12/24 1/30/01/24"));
    EXPECT_EQ(recibos(Periodo::DataPagamento, TipoLocacoes::Todas, 2), QStringLiteral("2/11/03/24 2/11/04/24"));
    EXPECT_EQ(recibos(Periodo::DataPagamento, TipoLocacoes::Especiais), QStringLiteral("2/11/03/24 2/11/04/24"));
    // Six blanks separate seven items, those of rental 1; together with the two special ones they
    // make up the nine of the unfiltered list.
    EXPECT_EQ(recibos(Periodo::DataPagamento, TipoLocacoes::NaoEspeciais).count(u' '), 6);
    // An agency that matches nothing gives an empty list, not an error.
    EXPECT_EQ(recibos(Periodo::DataPagamento, TipoLocacoes::Todas, 9), QString());
}

TEST(DimobArquivo, CadaOpcaoIgualAoArquivoEsperado)
{
    for (const auto &[periodo, nome] : {std::pair{Periodo::DataPagamento, "data_pagamento.txt"},
                                        std::pair{Periodo::MesReferencia, "mes_referencia.txt"},
                                        std::pair{Periodo::MesPagamento, "mes_pagamento.txt"}}) {
        // A new fixture for each option, because the file name holds only the year and the options
        // would otherwise write over one another.
        Arquivo a;
        const ResultadoGeracao r = a.gerar(periodo);
        ASSERT_TRUE(r.concluido);
        EXPECT_EQ(QFileInfo(r.caminho).fileName(), QStringLiteral("DIMOB_2024.txt"));
        const QByteArray gerado = LerArquivo(r.caminho);
        // Compared byte for byte; the checks below then help to find which record differs.
        EXPECT_EQ(gerado, LerArquivo(Esperado(QString::fromLatin1(nome)))) << nome;
        const QStringList linhas = Linhas(gerado);
        ASSERT_EQ(linhas.size(), 6);
        // Header, declarant, three rental records and trailer. The lengths leave out the CR LF
        // that Linhas removed.
        const QList<int> tamanhos{374, 270, 797, 797, 797, 102};
        for (int i = 0; i < linhas.size(); ++i) {
            EXPECT_EQ(linhas.at(i).size(), tamanhos.at(i)) << nome << " line " << i + 1;
            // Only printable ASCII may reach the file, so accented names have to be written
            // without their accents.
            for (QChar c : linhas.at(i))
                ASSERT_TRUE(c >= u' ' && c <= u'~') << nome << " line " << i + 1;
        }
        // Nothing but the finished file may remain in the folder, so any working file has to be
        // gone by then.
        EXPECT_EQ(QDir(a.pasta.path()).entryList(QDir::Files), QStringList{QStringLiteral("DIMOB_2024.txt")});
    }
}

TEST(DimobArquivo, CamposNasPosicoes)
{
    Arquivo a;
    const QStringList l = Linhas(LerArquivo(a.gerar(Periodo::DataPagamento).caminho));
    ASSERT_EQ(l.size(), 6);
    // First position, counted from 1, of an amount in a month: 0 is the rent, 1 the commission, 2
    // the third amount. Passing 3 gives the start of the next month, so meses(m, 3) - 1 is the end
    // of month m. December ends at 692, right before the "U" at 693.
    auto meses = [](int mes, int campo) { return 189 + 42 * (mes - 1) + 14 * campo; };
    struct Caso
    {
        // Positions count from 1 and include both ends.
        int linha, primeira, ultima;
        QString texto;
    };
    // Amounts are sums of grossed-up items. For March, the rent gives 540 / 0,90 = 600,00 and the
    // fine 27 / 0,90 = 30,00, so 630,00 with a commission of 63,00. For December, the marked entry
    // adds its 100,00 to the rent without adding commission: 700,00 and 60,00.
    const QList<Caso> casos{
        {1, 1, 5, "DIMOB"},
        {1, 6, 374, QString(369, u' ')},
        {2, 1, 21, "R01112223330001812024"},
        {2, 22, 43, QString(22, u'0')},
        {2, 44, 103, QStringLiteral("IMOBILIARIA AGIL LTDA").leftJustified(60)},
        {2, 104, 114, "52998224725"},
        {2, 115, 234, QStringLiteral("AV. PAULISTA, 1000  SALA 5  CENTRO").leftJustified(120)},
        {2, 235, 240, "SP7107"},
        {2, 241, 270, QString(30, u'0')},
        // Owner 10 and tenant 20: CPFs left-aligned, blanks after them.
        {3, 1, 26, "R0211222333000181202400001"},
        {3, 27, 40, "52998224725   "},
        {3, 41, 100, QStringLiteral("JOSE DA CONCEICAO").leftJustified(60)},
        {3, 101, 114, "11144477735   "},
        {3, 115, 174, QStringLiteral("ANA INQUILINA").leftJustified(60)},
        {3, 175, 188, "1     15022023"},
        // January: 01/24 and 12/23 paid in January, 540,00 each at 10 %.
        {3, meses(1, 0), meses(1, 3) - 1, "00000000120000" "00000000012000" "00000000000000"},
        {3, meses(2, 0), meses(2, 3) - 1, QString(42, u'0')},
        // March: the rent of 02/24 paid in March and the fine 30,00 of which 27,00 passed on.
        {3, meses(3, 0), meses(3, 2) - 1, "00000000063000" "00000000006300"},
        // December: the rent and the entry marked for the declaration.
        {3, meses(12, 0), meses(12, 3) - 1, "00000000070000" "00000000006000" "00000000000000"},
        {3, 693, 693, "U"},
        {3, 694, 753, "AVENIDA BRIGADEIRO LUIS ANTONIO, 1234 - CONJUNTO 56 - EDIFIC"},
        {3, 754, 765, "013101000139"},
        {3, 766, 797, QString(20, u' ') + "SP" + QString(10, u' ')},
        // Co-owner 30 without CPF: fourteen blanks.
        {4, 22, 40, "00002" + QString(14, u' ')},
        {4, 41, 100, QStringLiteral("MARIA SOCIA").leftJustified(60)},
        {4, meses(1, 0), meses(1, 2) - 1, "00000000040000" "00000000004000"},
        // Company owner and tenant: CNPJs fill the field; the city without its code.
        {5, 22, 40, "0000311222333000181"},
        {5, 101, 114, "11444777000161"},
        {5, 181, 188, "10012024"},
        {5, meses(3, 0), meses(3, 2) - 1, "00000000054348" "00000000004348"},
        {5, meses(4, 0), meses(4, 2) - 1, "00000000100000" "00000000010000"},
        {5, 754, 765, "130100000000"},
        {6, 1, 102, "T9" + QString(100, u' ')},
    };
    // Turns the inclusive positions into an index and a length; 235 to 240 becomes mid(234, 6).
    for (const Caso &c : casos)
        EXPECT_EQ(l.at(c.linha - 1).mid(c.primeira - 1, c.ultima - c.primeira + 1), c.texto)
            << "line " << c.linha << " positions " << c.primeira << "-" << c.ultima;
}

TEST(DimobArquivo, CriticasPorRegistro)
{
    Arquivo a;
    const ResultadoGeracao r = a.gerar(Periodo::DataPagamento);
    ASSERT_EQ(r.registros.size(), 3);
    EXPECT_EQ(r.registros.at(0).linha, 3);
    EXPECT_EQ(r.registros.at(0).criticas, QString());
    EXPECT_EQ(r.registros.at(1).linha, 4);
    EXPECT_EQ(r.registros.at(1).item, 6);
    // Messages of one record are put together without a separator, while the general list below
    // has them one by one, with the rental and the name or city added.
    EXPECT_EQ(r.registros.at(1).criticas, QStringLiteral("CPF do locador não informadoCPF do locador inválido"));
    EXPECT_EQ(r.registros.at(2).linha, 5);
    EXPECT_EQ(r.registros.at(2).criticas, QStringLiteral("Código da cidade no DIMOB não informado"));
    EXPECT_EQ(r.criticas, (QStringList{QStringLiteral("CPF do locador não informado - Locação: 1 Locador: MARIA SÓCIA"),
                                       QStringLiteral("CPF do locador inválido - Locação: 1 Locador: MARIA SÓCIA"),
                                       QStringLiteral("Código da cidade no DIMOB não informado - Locação: 2 Cidade: 2 CAMPINAS")}));
}

TEST(DimobArquivo, CriticasDoQueNaoSeDeclaraComoEsta)
{
    // A tenant without a contract, a fee of 100 % and a negative month: each
    // written as far as it can be, and said.
    QTemporaryDir pasta;
    Item semContrato = ItemDe("10", "100,00", "100,00", "A");
    semContrato.locatario = {};
    Item cheia = ItemDe("100", "100,00", "100,00", "A");
    // Rentals 8 and 9 keep these items apart from the first one, so the file gets three records.
    cheia.locacao = QStringLiteral("8");
    Item negativo = ItemDe("10", "-50,00", "-50,00", "L");
    negativo.locacao = QStringLiteral("9");
    const QString caminho = pasta.filePath(QStringLiteral("d.txt"));
    const ResultadoGeracao r = GerarArquivoDimob(caminho, DimobTeste::Declarante(), {semContrato, cheia, negativo}, Periodo::MesReferencia);
    ASSERT_EQ(r.registros.size(), 3);
    EXPECT_EQ(r.registros.at(0).criticas, QStringLiteral("Locatário não informado"));
    EXPECT_EQ(r.registros.at(1).criticas, QStringLiteral("Taxa de administração de 100% ou mais"));
    EXPECT_EQ(r.registros.at(2).criticas, QStringLiteral("Valor negativo no mês 03"));
    EXPECT_EQ(r.criticas.last(), QStringLiteral("Valor negativo no mês 03 - Locação: 9"));
    const QStringList l = Linhas(LerArquivo(caminho));
    const int marco = 189 + 42 * 2 - 1;
    // Positions 101 to 114, the tenant's CPF or CNPJ, are left blank.
    EXPECT_EQ(l.at(2).mid(100, 14), QString(14, u' '));
    // With a fee of 100 % there is no gross-up: the rent is the 100,00 itself and the commission
    // zero.
    EXPECT_EQ(l.at(3).mid(marco, 28), QStringLiteral("0000000001000000000000000000"));
    // The negative month is written as zeros; the message is the only trace of the amount.
    EXPECT_EQ(l.at(4).mid(marco, 28), QString(28, u'0'));
}

TEST(DimobArquivo, CancelarNaoDeixaArquivo)
{
    Arquivo a;
    const QString caminho = NomeArquivoDimob(a.pasta.path(), QStringLiteral("2024"), std::nullopt);
    // A file from an earlier run, under the very name gerar will use, has to be there before the
    // generation starts.
    GravarArquivo(caminho, "anterior\r\n");
    QList<int> perguntas;
    // Called with the record number before going on; answering no at 2 ends the run, so 3 is never
    // asked.
    const ResultadoGeracao r = a.gerar(Periodo::DataPagamento, [&](int registro) {
        perguntas << registro;
        return registro < 2;
    });
    EXPECT_FALSE(r.concluido);
    EXPECT_EQ(perguntas, (QList<int>{1, 2}));
    // The earlier file keeps its content, so the new one may take its place only after the last
    // record.
    EXPECT_EQ(LerArquivo(caminho), QByteArray("anterior\r\n"));
    EXPECT_EQ(QDir(a.pasta.path()).entryList(QDir::Files), QStringList{QStringLiteral("DIMOB_2024.txt")});
}

TEST(DimobArquivo, PastaSemGravacaoNomeiaCaminho)
{
    QTemporaryDir pasta;
    // An ordinary file stands where the folder should be. Writing below it fails whatever the
    // user's permissions, which a read-only folder would not guarantee.
    GravarArquivo(pasta.filePath(QStringLiteral("arquivo")), "x");
    // The number given as third argument goes into the name padded to four digits: 3 becomes
    // _0003.
    const QString caminho = NomeArquivoDimob(pasta.filePath(QStringLiteral("arquivo")), QStringLiteral("2024"), 3);
    EXPECT_TRUE(caminho.endsWith(QStringLiteral("/arquivo/DIMOB_2024_0003.txt")));
    try {
        GerarArquivoDimob(caminho, DimobTeste::Declarante(), {ItemDe("10", "1,00", "1,00", "A")}, Periodo::DataPagamento);
        FAIL() << "written into a file's path";
    } catch (const std::runtime_error &e) {
        // Only the start is compared, which leaves room for a reason after the path.
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Não foi possível gravar o arquivo ") + caminho)) << e.what();
    }
}

/*
 * Drives report templates from XML text to printed output and checks both what is accepted and
 * what is refused. XML bytes go through LerModelo to a Modelo, RelatorioUsuario joins that model
 * to named data sets, and gerar lays out a document whose bands and items are examined directly or
 * saved as a PDF and read back line by line. Expressions are also tested apart from reports,
 * parsed by Expressao::Ler and evaluated against a fixed table of values. Refusals are pinned by
 * message and by line or character position, so the layout of the XML built here is part of the
 * expected results. The data sets are passed by pointer and must outlive the reports that use
 * them.
 */
#include "CaminhosTeste.h"
#include "LeituraArquivos.h"
#include "RelogioTeste.h"

#include "platform/core/Currency.h"
#include "platform/data/FormatoDelphi.h"
#include "platform/report/FonteDados.h"
#include "platform/report/Relatorio.h"
#include "platform/report/Saidas.h"
#include "user_reports/RelatorioUsuario.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace relusr;

namespace testemodelo {

// A file that cannot be opened is reported with a non-fatal check, because gtest's fatal
// assertions need a void function. The caller then goes on with empty bytes, so a failure in
// LerModelo may follow the real cause in the log.
QByteArray LerGabarito(const char *nome)
{
    // VELQ_SOURCE_DIR must be a string literal, since it is joined to the path by literal
    // concatenation.
    QFile f(QStringLiteral(VELQ_SOURCE_DIR "/tests/user_reports/modelos/") + QLatin1String(nome));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome;
    return f.readAll();
}

// One row of named values as the templates read them.
class AmbienteFixo : public AmbienteExpressao
{
public:
    QMap<QString, QVariant> campos;  // "Conjunto.CAMPO"

    // An absent key and a null value are different cases: the first throws, the second is returned
    // as it is. Clientes.CL_APELIDO relies on this, being present but null so that it can be read
    // as empty text. The error names the set alone, even when it is the field that is absent.
    QVariant valor(const QString &conjunto, const QString &campo) const override
    {
        const QString chave = conjunto + QLatin1Char('.') + campo;
        if (!campos.contains(chave))
            throw ErroExpressao(QStringLiteral("conjunto de dados não disponível \"%1\"").arg(conjunto), 0);
        return campos.value(chave);
    }
    // Goes through valor, so a missing field throws here too instead of giving empty text.
    QString texto(const QString &conjunto, const QString &campo) const override
    {
        return TextoDoValor(valor(conjunto, campo));
    }
};

QString Envolver(const QString &banda)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<relatorio>\n  <conjunto nome=\"Clientes\"/>\n")
           + banda + QStringLiteral("\n</relatorio>\n");
}

// The sample data sets, created empty with their columns fixed. Each row added must give its
// values in the column order declared here.
struct Clientes
{
    Clientes()
        : clientes({{QStringLiteral("CL_CODIGO"), {}, ds::FieldType::Integer},
                    {QStringLiteral("CL_NOME"), {}, ds::FieldType::String},
                    {QStringLiteral("CI_NOME"), {}, ds::FieldType::String},
                    {QStringLiteral("CL_SALDO"), {}, ds::FieldType::Float}})
        , contatos({{QStringLiteral("CT_CLIENTE"), {}, ds::FieldType::Integer},
                    {QStringLiteral("CT_FONE"), {}, ds::FieldType::String}})
    {
    }
    rel::FonteMemoria clientes;
    rel::FonteMemoria contatos;
    // The map holds pointers to the two members, so this object must stay alive, and in place, for
    // as long as a report uses the map.
    ConjuntosRelatorio conjuntos() { return {{QStringLiteral("Clientes"), &clientes}, {QStringLiteral("Contatos"), &contatos}}; }
};

} // namespace testemodelo

using namespace testemodelo;

// Writing back what was read must reproduce the file's text, including its spacing and attribute
// order. A change to EscreverModelo's layout therefore needs the sample templates changed with it.
TEST(ModeloRelatorio, GabaritosLidosEEscritosDeNovoSaemIguais)
{
    for (const char *nome : {"mestre_detalhe.vrel", "todos_objetos.vrel"}) {
        const QByteArray original = LerGabarito(nome);
        const Modelo modelo = LerModelo(original);
        EXPECT_EQ(QString::fromUtf8(EscreverModelo(modelo)), QString::fromUtf8(original)) << nome;
    }
    const Modelo todos = LerModelo(LerGabarito("todos_objetos.vrel"));
    // Fatal, because the checks below index into the list and would read out of range if it were
    // shorter.
    ASSERT_EQ(todos.bandas.size(), 4);
    EXPECT_EQ(todos.bandas.at(1).objetos.size(), 6);
    EXPECT_EQ(todos.bandas.at(1).objetos.at(5).texto, QStringLiteral("<b>Referente:</b> [Recibos.\"Referente\"]"));
    // QMarginsF takes left, top, right, bottom, so the 12.5 is the bottom margin and shows that a
    // fraction survives the reading.
    EXPECT_EQ(todos.pagina.margens, QMarginsF(15, 10, 15, 12.5));
    ASSERT_EQ(todos.consultas.size(), 1);
    EXPECT_EQ(todos.consultas.at(0).parametros.at(0).nome, QStringLiteral("PCIDADE"));
}

TEST(ModeloRelatorio, ArquivoMalformadoRecusadoComALinha)
{
    const struct
    {
        QString xml;
        const char *motivo;
        int linha;
    } casos[] = {
        {QStringLiteral("<relatorio>\n<banda tipo=\"titulo\" altura=\"5\">\n</relatorio>"), "", 3},
        {Envolver(QStringLiteral("  <banda tipo=\"lateral\" altura=\"5\"/>")), "banda desconhecida \"lateral\"", 4},
        {Envolver(QStringLiteral("  <banda tipo=\"titulo\" altura=\"5\">\n    <grafico x=\"0\"/>\n  </banda>")),
         "objeto desconhecido \"grafico\"", 5},
        {Envolver(QStringLiteral("  <banda tipo=\"dados\" altura=\"5\"/>")), "banda de dados sem conjunto", 4},
        {Envolver(QStringLiteral("  <banda tipo=\"dados\" altura=\"5\" conjunto=\"Imovel\"/>")),
         "conjunto de dados não declarado \"Imovel\"", 4},
        {Envolver(QStringLiteral("  <banda tipo=\"titulo\" altura=\"5\">\n\n    <texto x=\"0\" y=\"0\" largura=\"9\" "
                                 "altura=\"5\">[Clientes.\"CL_NOME\" +]</texto>\n  </banda>")),
         "expressão inválida \"[Clientes.\"CL_NOME\" +]\": expressão incompleta", 6},
        {Envolver(QStringLiteral("  <banda tipo=\"titulo\" altura=\"5\">\n    <campo x=\"0\" y=\"0\" largura=\"9\" "
                                 "altura=\"5\" expressao=\"Shell('rm')\"/>\n  </banda>")),
         "expressão inválida \"Shell('rm')\": função desconhecida \"Shell\"", 5},
        {Envolver(QStringLiteral("  <banda tipo=\"titulo\" altura=\"0\"/>")), "banda sem altura", 4},
        {QStringLiteral("<documento/>"), "o arquivo não é um relatório", 1},
    };
    for (const auto &c : casos) {
        try {
            LerModelo(c.xml.toUtf8());
            // Reached when nothing was thrown. The failure is non-fatal, so the remaining cases
            // still run.
            ADD_FAILURE() << "aceito: " << c.xml.toStdString();
        } catch (const ErroModelo &e) {
            EXPECT_TRUE(e.motivo().startsWith(QString::fromUtf8(c.motivo))) << e.motivo().toStdString();
            EXPECT_EQ(e.linha(), c.linha) << e.motivo().toStdString();
        }
    }
}

TEST(ExpressaoRelatorio, TabelaDeValores)
{
    AmbienteFixo amb;
    // The two balances are 0.10 and 0.20 in exact cents, so their sum prints as 0,30 with no
    // binary residue. VE_VALOR is 100000 cents, that is 1000.00. The postal code, area code and
    // phone are texts made of digits, which must be joined by + and not added.
    amb.campos = {
        {QStringLiteral("Clientes.CL_NOME"), QStringLiteral("  Ana Souza ")},
        {QStringLiteral("Clientes.CL_APELIDO"), QVariant()},
        {QStringLiteral("Clientes.CL_SALDO"), QVariant::fromValue(Currency::fromCents(10))},
        {QStringLiteral("Clientes.CL_OUTRO"), QVariant::fromValue(Currency::fromCents(20))},
        {QStringLiteral("Clientes.CL_CEP"), QStringLiteral("01310100")},
        {QStringLiteral("Clientes.CL_DDD"), QStringLiteral("11")},
        {QStringLiteral("Clientes.CL_FONE"), QStringLiteral("33334444")},
        {QStringLiteral("Clientes.CL_FILHOS"), qint64(3)},
        {QStringLiteral("Vendas - Principal.VE_DATA"), QDate(2025, 1, 31)},
        {QStringLiteral("Vendas - Principal.VE_VALOR"), QVariant::fromValue(Currency::fromCents(100000))},
    };
    // Some rows show a rule by their result. 1000.00 / 3 keeps four decimals, 333,3333, until
    // FormatFloat cuts it to 333,33. Copy counts from 1, so position 5 of "Ana Souza" is the S. A
    // null field equals '' and adds nothing to a text. A date plus 1 is the next day, taking 31/01
    // to 01/02, and a doubled quote inside a literal stands for one quote.
    const struct
    {
        const char *expressao;
        const char *texto;
    } casos[] = {
        {"'Sr(a). ' + Clientes.\"CL_APELIDO\" + '!'", "Sr(a). !"},
        {"Clientes.CL_SALDO + Clientes.CL_OUTRO", "0,30"},
        {"FormatFloat('0.00', Clientes.CL_SALDO + Clientes.CL_OUTRO)", "0,30"},
        {"Clientes.CL_DDD + Clientes.CL_FONE", "1133334444"},
        {"Clientes.CL_FILHOS * 2 + 1", "7"},
        {"\"Vendas - Principal\".VE_VALOR / 3", "333,3333"},
        {"FormatFloat('#,##0.00', \"Vendas - Principal\".VE_VALOR / 3)", "333,33"},
        {"IIf(Clientes.CL_SALDO > 0.05, 'devedor', 'em dia')", "devedor"},
        {"IIf(Clientes.CL_APELIDO = '' and not (Clientes.CL_FILHOS < 3), 'sem', 'com')", "sem"},
        {"IIf(Clientes.CL_FILHOS <> 3 or Clientes.CL_SALDO >= 0.1, 1, 0)", "1"},
        {"Trim(UpperCase(Clientes.CL_NOME))", "ANA SOUZA"},
        {"Copy(Trim(Clientes.CL_NOME), 5, 5)", "Souza"},
        {"FormatDateTime('dd/mm/yyyy', \"Vendas - Principal\".VE_DATA)", "31/01/2025"},
        {"FormatDateTime('dddd, d \"de\" mmmm', \"Vendas - Principal\".VE_DATA)", "sexta-feira, 31 de janeiro"},
        {"DataPorExtenso(\"Vendas - Principal\".VE_DATA)", "31 de Janeiro de 2025"},
        {"\"Vendas - Principal\".VE_DATA + 1", "01/02/2025"},
        {"ValorPorExtenso(\"Vendas - Principal\".VE_VALOR)", "um mil reais"},
        {"-Clientes.CL_SALDO", "-0,10"},
        {"'it''s'", "it's"},
    };
    for (const auto &c : casos) {
        try {
            EXPECT_EQ(Expressao::Ler(QString::fromUtf8(c.expressao)).avaliarTexto(amb), QString::fromUtf8(c.texto))
                << c.expressao;
        } catch (const ErroExpressao &e) {
            // Catching here ties an unexpected refusal to its expression and lets the other rows
            // run, instead of ending the whole test.
            ADD_FAILURE() << c.expressao << ": " << e.mensagem().toStdString();
        }
    }
    EXPECT_EQ(TextoComExpressoes::Ler(QStringLiteral("CEP [Clientes.CL_CEP], [Clientes.\"CL_FILHOS\"] filho(s)")).avaliar(amb),
              QStringLiteral("CEP 01310100, 3 filho(s)"));
    // With true, the evaluated value is escaped while the template's own markup is kept: <b> stays
    // a tag, but the <i> that comes out of the expression becomes &lt;i&gt;. The two leading
    // spaces of the name also survive.
    EXPECT_EQ(TextoComExpressoes::Ler(QStringLiteral("<b>[Clientes.CL_NOME + '<i>']</b>")).avaliar(amb, true),
              QStringLiteral("<b>  Ana Souza &lt;i&gt;</b>"));

    // Positions count from 0. Input that ends too soon is reported at its end: "Clientes.CL_NOME
    // +" has 18 characters and gives 18. An unclosed quote is reported where it opens, and a wrong
    // number of arguments at the function's name.
    const struct
    {
        const char *expressao;
        int posicao;
    } erros[] = {{"Clientes.CL_NOME +", 18}, {"IIf(1, 2)", 0}, {"(1 + 2", 6}, {"'aberto", 0}, {"1 2", 2}, {"Clientes.", 9}};
    for (const auto &e : erros) {
        try {
            Expressao::Ler(QString::fromUtf8(e.expressao));
            ADD_FAILURE() << "aceita: " << e.expressao;
        } catch (const ErroExpressao &erro) {
            EXPECT_EQ(erro.posicao(), e.posicao) << e.expressao << ": " << erro.mensagem().toStdString();
        }
    }
    // The fault lies in the values here, not in the syntax: CL_NOME holds text, which cannot be
    // multiplied, and CL_FILHOS is 3, which makes the divisor below zero.
    EXPECT_THROW(Expressao::Ler(QStringLiteral("Clientes.CL_NOME * 2")).avaliar(amb), ErroExpressao);
    EXPECT_THROW(Expressao::Ler(QStringLiteral("1 / (Clientes.CL_FILHOS - 3)")).avaliar(amb), ErroExpressao);
}

TEST(RelatorioUsuarioPosicoes, MestreDetalheComGruposTotaisEPaginas)
{
    RelogioTeste relogio(QDate(2025, 3, 5));
    Clientes dados;
    // Two cities of 45 clients and a third of two whose balances add up
    // exactly; every fifth client has a phone.
    Currency totalA;
    for (int i = 1; i <= 90; ++i) {
        const double saldo = i * 1.25;
        if (i <= 45)
            totalA += Currency::fromVariant(saldo);
        // (i - 1) / 45 is integer division: 0 for clients 1 to 45 and 1 for 46 to 90, giving
        // cities A and B. The rows arrive already grouped by city, the order in which the group
        // checks below expect to find them.
        dados.clientes.adicionar({i, QStringLiteral("CLIENTE %1").arg(i), QStringLiteral("CIDADE %1").arg(QChar('A' + (i - 1) / 45)), saldo});
        // The phone ends in the client number padded to three digits, so client 5 gets 1133334005,
        // which the mask prints as (11) 3333-4005.
        if (i % 5 == 0)
            dados.contatos.adicionar({i, QStringLiteral("1133334%1").arg(i, 3, 10, QLatin1Char('0'))});
    }
    // As doubles, 0.1 + 0.2 is slightly more than 0.3. The group total expected below is 0,30.
    dados.clientes.adicionar({91, QStringLiteral("CLIENTE 91"), QStringLiteral("CIDADE C"), 0.1});
    dados.clientes.adicionar({92, QStringLiteral("CLIENTE 92"), QStringLiteral("CIDADE C"), 0.2});

    RelatorioUsuario relatorio(LerModelo(LerGabarito("mestre_detalhe.vrel")), dados.conjuntos());
    const rel::Documento documento = relatorio.gerar();
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("clientes.pdf"));
    ASSERT_TRUE(rel::SalvarPdf(documento, pdf));
    const int paginas = leitura::PaginasPdf(pdf);
    // Fatal, since the page loop and the "1/3" style footers below depend on this count.
    ASSERT_EQ(paginas, 3);

    // Page header at the top margin, the column headings below it, then the
    // first group's header.
    const rel::Pagina &primeira = documento.paginas.at(0);
    const qreal mm = rel::PixelsPorMm;
    // Positions are in pixels, so millimetres are multiplied by PixelsPorMm, with a small
    // tolerance for floating point.
    EXPECT_NEAR(primeira.bandas.at(0).topo, 10 * mm, 0.01);
    EXPECT_EQ(primeira.bandas.at(1).tipo, rel::TipoBanda::CabecalhoColunas);
    EXPECT_NEAR(primeira.bandas.at(1).topo, 22 * mm, 0.01);
    EXPECT_EQ(primeira.bandas.at(2).itens.at(0).texto, QStringLiteral("Cidade: CIDADE A"));
    // The column headings start at 22 mm and the band after the group header at 35 mm, so headings
    // and group header together take 13 mm.
    EXPECT_NEAR(primeira.bandas.at(3).topo, 35 * mm, 0.01);

    // Gathers the lines of the pages in order, so that comparing indexes in this list compares
    // reading order across page breaks.
    QStringList todas;
    for (int p = 1; p <= paginas; ++p) {
        const QStringList linhas = leitura::LinhasPdf(pdf, p);
        EXPECT_EQ(linhas.first(), QStringLiteral("Clientes por cidade"));
        EXPECT_EQ(linhas.at(1), QStringLiteral("Código Nome Saldo"));
        // The page total must already be right on page 1, although it depends on how many pages
        // the later rows fill.
        EXPECT_TRUE(linhas.last().endsWith(QStringLiteral("Página: %1/3").arg(p))) << linhas.last().toStdString();
        todas += linhas;
    }
    // value(0) gives an empty string when the filter finds nothing, so a missing line fails the
    // comparison instead of reading out of range. The later filters use it the same way.
    EXPECT_EQ(todas.filter(QStringLiteral("0001 CLIENTE 1 ")).value(0), QStringLiteral("0001 CLIENTE 1 1,25"));
    // The phone under its client, through the mask.
    const qsizetype cinco = todas.indexOf(QStringLiteral("0005 CLIENTE 5 6,25"));
    ASSERT_GE(cinco, 0);
    EXPECT_EQ(todas.at(cinco + 1), QStringLiteral("(11) 3333-4005"));
    // The 45 balances are 1.25 × (1 + … + 45) = 1.25 × 1035 = 1293.75. The expected text uses the
    // same FormatFloat mask for the sum kept in totalA.
    EXPECT_EQ(todas.filter(QStringLiteral("Clientes em CIDADE A")).value(0),
              QStringLiteral("Clientes em CIDADE A 45 %1").arg(ds::Formato::FormatFloat(QStringLiteral("###,###,##0.00"), totalA.toSql())));
    EXPECT_EQ(todas.filter(QStringLiteral("Clientes em CIDADE C")).value(0), QStringLiteral("Clientes em CIDADE C 2 0,30"));
    // Groups in order, each closed before the next opens.
    qsizetype anterior = -1;
    // A missing header also fails: indexOf then gives -1, which is not greater than anterior, not
    // even for the first city, where anterior starts at -1.
    for (const QChar cidade : {'A', 'B', 'C'}) {
        const qsizetype abre = todas.indexOf(QStringLiteral("Cidade: CIDADE %1").arg(cidade));
        const qsizetype fecha = todas.indexOf(todas.filter(QStringLiteral("Clientes em CIDADE %1").arg(cidade)).value(0));
        EXPECT_GT(abre, anterior);
        EXPECT_GT(fecha, abre);
        anterior = fecha;
    }
    // 1,25 × (1 + … + 90) + 0,30 = 5.119,05 over 92 clients: 55,6418… → 55,64.
    const qsizetype total = todas.indexOf(todas.filter(QStringLiteral("Total geral")).value(0));
    ASSERT_GE(total, 0);
    EXPECT_EQ(todas.at(total), QStringLiteral("Total geral 5.119,05"));
    EXPECT_EQ(todas.at(total + 1), QStringLiteral("55,64"));
}

TEST(RelatorioUsuarioPosicoes, MediaArredondadaUmaVezEDadosFaltando)
{
    const QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<relatorio>
  <conjunto nome="Clientes"/>
  <banda tipo="dados" altura="5" conjunto="Clientes" condicao="Clientes.CL_SALDO &gt; 0"/>
  <banda tipo="resumo" altura="5">
    <media x="0" y="0" largura="40" altura="5" campo="CL_SALDO"/>
    <contagem x="50" y="0" largura="40" altura="5"/>
  </banda>
</relatorio>
)";
    Clientes dados;
    // 0,99 over 200 rows is 0,00495: rounded once 0,00; rounded to four
    // places first it would give 0,01.
    for (int i = 1; i <= 200; ++i)
        dados.clientes.adicionar({i, QString(), QString(), i <= 99 ? 0.01 : 0.0});
    Modelo modelo = LerModelo(xml);
    // The same XML serves both halves of the test: here the condition is removed from the model in
    // memory so that the 200 rows count, and further down it is read again with the condition in
    // place.
    modelo.bandas[0].condicao.clear();
    // The model was changed by hand after LerModelo, so it is validated again before a report is
    // built on it.
    ValidarModelo(modelo);
    RelatorioUsuario todos(modelo, dados.conjuntos());
    // Held by value on purpose: the document is a temporary that ends with this statement, and a
    // reference into its pages would dangle.
    const auto resumo = todos.gerar().paginas.last().bandas.last().itens;
    ASSERT_EQ(resumo.size(), 2);
    EXPECT_EQ(resumo.at(0).texto, QStringLiteral("0,00"));
    EXPECT_EQ(resumo.at(1).texto, QStringLiteral("200"));

    // The band's condition leaves the rows without balance out of the
    // print and out of the totals.
    RelatorioUsuario filtrado(LerModelo(xml), dados.conjuntos());
    const auto soDevedores = filtrado.gerar().paginas.last().bandas.last().itens;
    // With the zero balances left out, the mean is 0,99 over 99 rows, exactly 0,01, where the
    // unfiltered report gave 0,00.
    EXPECT_EQ(soDevedores.at(0).texto, QStringLiteral("0,01"));
    EXPECT_EQ(soDevedores.at(1).texto, QStringLiteral("99"));

    try {
        // The missing set must be refused by the constructor, since gerar is not called. LerModelo
        // has already accepted this same XML above.
        RelatorioUsuario semDados(LerModelo(xml), {});
        ADD_FAILURE() << "aceito sem o conjunto";
    } catch (const ErroModelo &e) {
        EXPECT_EQ(e.motivo(), QStringLiteral("conjunto de dados não disponível \"Clientes\""));
    }
}

// A template cannot end the program with an expression nested too deep,
// nor print a number that wrapped round.
TEST(ExpressaoRelatorio, ProfundidadeEEstouroRecusadosNaPosicao)
{
    // Nesting comes in several shapes: brackets, unary minus, not, function calls, and also a flat
    // chain of additions, which has no brackets at all but is still refused when long. The last
    // two rows hold the other side of the limit: 150 levels must still be evaluated.
    const struct
    {
        QString expressao;
        bool aceita;
    } profundidades[] = {
        {QString(20000, u'(') + u'1' + QString(20000, u')'), false},
        {QStringLiteral("1") + QStringLiteral("+1").repeated(100000), false},
        {QString(5000, u'-') + u'1', false},
        {QStringLiteral("not ").repeated(5000) + QStringLiteral("True"), false},
        {QStringLiteral("Trim(").repeated(5000) + u'1' + QString(5000, u')'), false},
        {QString(150, u'(') + u'1' + QString(150, u')'), true},
        {QStringLiteral("1") + QStringLiteral("+1").repeated(150), true},
    };
    AmbienteFixo amb;
    for (const auto &c : profundidades) {
        try {
            const QString texto = Expressao::Ler(c.expressao).avaliarTexto(amb);
            EXPECT_TRUE(c.aceita) << c.expressao.left(20).toStdString() << " = " << texto.toStdString();
        } catch (const ErroExpressao &e) {
            EXPECT_FALSE(c.aceita) << c.expressao.left(20).toStdString() << ": " << e.mensagem().toStdString();
            EXPECT_EQ(e.mensagem(), QStringLiteral("expressão aninhada demais"));
            // The refusal must come early, not after the whole text has been taken in. For the
            // repeated "Trim(", five characters each, a position of at most 2000 means within the
            // first 400 calls.
            EXPECT_LE(e.posicao(), 2000) << c.expressao.left(20).toStdString();
        }
    }
    // In a template: the line, and the expression quoted short.
    try {
        LerModelo(Envolver(QStringLiteral("  <banda tipo=\"titulo\" altura=\"5\">\n    <campo x=\"0\" y=\"0\" largura=\"9\" "
                                          "altura=\"5\" expressao=\"%1\"/>\n  </banda>")
                               .arg(QStringLiteral("1") + QStringLiteral("+1").repeated(20000)))
                      .toUtf8());
        ADD_FAILURE() << "aceito";
    } catch (const ErroModelo &e) {
        // The quoted part is 1 + 58 + 1 = 60 characters followed by an ellipsis, although the
        // expression itself has 40001. A huge expression therefore cannot flood the message.
        EXPECT_EQ(e.motivo(), QStringLiteral("expressão inválida \"1%1…\": expressão aninhada demais")
                                  .arg(QStringLiteral("+1").repeated(29) + u'+'));
        EXPECT_EQ(e.linha(), 5);
    }

    // A refusal is placed at the operator whose result does not fit, counting from 0. In the row
    // with three products, the first sum gives 900000000000000 and is accepted; the second +
    // passes the range, so the position is 46 and not 22. In the third row the bracket yields the
    // lowest 64-bit integer, which is valid, and it is the outer minus at 0 that cannot be
    // represented. The accepted rows sit at the edge without crossing it.
    const struct
    {
        const char *expressao;
        int posicao;  // -1: evaluates to `valor`
        const char *valor;
    } contas[] = {
        {"9223372036854775807 + 1", 20, nullptr},
        {"2 * 9223372036854775807", 2, nullptr},
        {"-(-9223372036854775807 - 1)", 0, nullptr},
        {"-9223372036854775807 - 2", 21, nullptr},
        {"9223372036854775807 * 1.5", 20, nullptr},
        {"1.5 * 900000000000000", 4, nullptr},
        {"0.5 * 900000000000000 + 0.5 * 900000000000000 + 0.5 * 900000000000000", 46, nullptr},
        {"1 / 0.0001 * 92233720368547", 11, nullptr},
        {"IIf(9223372036854775807 > 1, 'sim', 'não')", -1, "sim"},
        {"9223372036854775806 + 1", -1, "9223372036854775807"},
        {"0.5 * 900000000000000 + 0.5", -1, "450.000.000.000.000,50"},
    };
    for (const auto &c : contas) {
        try {
            const QString texto = Expressao::Ler(QString::fromUtf8(c.expressao)).avaliarTexto(amb);
            EXPECT_EQ(c.posicao, -1) << c.expressao << " = " << texto.toStdString();
            // The refused rows have no expected text. If one evaluates by mistake, the position
            // check above has already failed and this keeps the null pointer out of the
            // comparison.
            if (c.valor) {
                EXPECT_EQ(texto, QString::fromUtf8(c.valor)) << c.expressao;
            }
        } catch (const ErroExpressao &e) {
            EXPECT_EQ(e.mensagem(), QStringLiteral("valor fora do intervalo")) << c.expressao;
            EXPECT_EQ(e.posicao(), c.posicao) << c.expressao;
        }
    }
}

// Images stay in the template's folder and within a size; measures the file
// cannot keep are refused where they are written.
TEST(ModeloRelatorio, ImagensForaDaPastaEMedidasQueOArquivoPerdeRecusadas)
{
    const auto comImagem = [](const QString &atributos) {
        return Envolver(QStringLiteral("  <banda tipo=\"titulo\" altura=\"5\">\n    <imagem x=\"0\" y=\"0\" largura=\"9\" "
                                       "altura=\"5\" %1/>\n  </banda>")
                            .arg(atributos));
    };
    // These paths are refused by LerModelo from their text alone, before any folder is known.
    // Backslashes, drive letters and server names count on every platform, not just where they are
    // native. The 0.004 case removes the default largura first, because a repeated attribute would
    // make the XML malformed and hide the message under test. "nan" and "inf" need their own
    // refusal, since a number conversion can accept them.
    const struct
    {
        QString xml;
        const char *motivo;
    } casos[] = {
        {comImagem(QStringLiteral("arquivo=\"/dev/zero\"")), "a imagem \"/dev/zero\" deve estar na pasta do relatório"},
        {comImagem(QStringLiteral("arquivo=\"../x.png\"")), "a imagem \"../x.png\" deve estar na pasta do relatório"},
        {comImagem(QStringLiteral("arquivo=\"logos\\..\\..\\x.png\"")), "a imagem \"logos\\..\\..\\x.png\" deve estar"},
        {comImagem(QStringLiteral("arquivo=\"C:x.png\"")), "a imagem \"C:x.png\" deve estar na pasta do relatório"},
        {comImagem(QStringLiteral("arquivo=\"\\\\servidor\\x.png\"")), "a imagem \"\\\\servidor\\x.png\" deve estar"},
        {comImagem(QStringLiteral("arquivo=\"x.png\" largura=\"0.004\"")).replace(QStringLiteral("largura=\"9\" "), QString()),
         "medida menor que 0,01 em \"largura\""},
        {comImagem(QStringLiteral("arquivo=\"x.png\" espessura=\"nan\"")), "medida inválida em \"espessura\""},
        {comImagem(QStringLiteral("arquivo=\"x.png\" tamanhoFonte=\"inf\"")), "medida inválida em \"tamanhoFonte\""},
    };
    for (const auto &c : casos) {
        try {
            LerModelo(c.xml.toUtf8());
            ADD_FAILURE() << "aceito: " << c.xml.toStdString();
        } catch (const ErroModelo &e) {
            // Compared by prefix because some cases give just the start of the message.
            EXPECT_TRUE(e.motivo().startsWith(QString::fromUtf8(c.motivo))) << e.motivo().toStdString();
            EXPECT_EQ(e.linha(), 5) << e.motivo().toStdString();
        }
    }
    try {
        LerModelo(Envolver(QStringLiteral("  <banda tipo=\"titulo\" altura=\"0.0001\"/>")).toUtf8());
        ADD_FAILURE() << "banda de 0,0001 aceita";
    } catch (const ErroModelo &e) {
        // A height of 0.0001 is above zero, so it gets the message about small measures and not
        // the "banda sem altura" given for a height of 0.
        EXPECT_EQ(e.motivo(), QStringLiteral("medida menor que 0,01 em \"altura\""));
    }

    // Read when the report is made: links out and files too large refused.
    QTemporaryDir fora;
    QTemporaryDir pasta;
    QFile grande(pasta.filePath(QStringLiteral("grande.png")));
    ASSERT_TRUE(grande.open(QIODevice::WriteOnly));
    // Just the size matters: 9 MB with no image data in it must be refused for being over 8 MB,
    // not for failing to decode.
    grande.resize(9 * 1024 * 1024);
    grande.close();
    QFile segredo(fora.filePath(QStringLiteral("segredo.png")));
    ASSERT_TRUE(segredo.open(QIODevice::WriteOnly));
    segredo.write("nada");
    segredo.close();
    // The name is plain and lies inside the folder, so the checks on the path's text let it
    // through. Where it leads is known once the link is resolved.
    ASSERT_TRUE(QFile::link(segredo.fileName(), pasta.filePath(QStringLiteral("link.png"))));
    // Reading this target would never reach an end, so the link has to be refused before its
    // contents are read.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), pasta.filePath(QStringLiteral("zero.png"))));
    QImage logo(4, 4, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    ASSERT_TRUE(logo.save(pasta.filePath(QStringLiteral("logo.png"))));
    for (const auto &[arquivo, motivo] :
         {std::pair{"grande.png", "a imagem \"grande.png\" tem mais de 8 MB"},
          std::pair{"link.png", "a imagem \"link.png\" deve estar na pasta do relatório"},
          std::pair{"zero.png", "a imagem \"zero.png\" deve estar na pasta do relatório"}, std::pair{"logo.png", ""},
          std::pair{"ausente.png", ""}}) {
        // The template declares Clientes, so the set must be supplied even though no band reads
        // it; otherwise the constructor would refuse the report for that reason.
        Clientes dados;
        try {
            // The last argument is the folder against which the image names are resolved.
            RelatorioUsuario r(LerModelo(comImagem(QStringLiteral("arquivo=\"%1\"").arg(QLatin1String(arquivo))).toUtf8()),
                               dados.conjuntos(), pasta.path());
            r.gerar();
            // Getting here means nothing was refused, so a row that names a motive fails.
            EXPECT_STREQ(motivo, "") << arquivo;
        } catch (const ErroModelo &e) {
            EXPECT_EQ(e.motivo(), QString::fromUtf8(motivo)) << arquivo;
            EXPECT_EQ(e.linha(), 5) << arquivo;
        }
    }
}

// The delivered offer publication prints the bedrooms its type line announces.
TEST(ModeloRelatorio, PublicacaoEntregueMostraOsDormitorios)
{
    QFile arquivo(QStringLiteral(VELQ_SOURCE_DIR "/src/user_reports/modelos/publicacao.vrel"));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    QList<rel::Campo> campos;
    for (const char *nome : {"IM_CODIGO", "TIPOIMOVEL", "DORMITORIOS", "BA_NOME", "AC_SIGLA", "IM_ENDERECO",
                             "IM_VALORESPLOCACAO", "IM_VALORESPVENDA", "IM_SITEDESCR"})
        campos.append({QString::fromLatin1(nome), {}, ds::FieldType::String});
    rel::FonteMemoria imoveis(campos);
    // The values follow the order of the names above. The type line ends in "DORMITÓRIOS: " with
    // no number, which has to come from the separate DORMITORIOS field.
    imoveis.adicionar({QStringLiteral("12"), QString::fromUtf8("TIPO:  APARTAMENTO   -   DORMITÓRIOS: "), QStringLiteral("3"),
                       QStringLiteral("CENTRO"), QStringLiteral("AG"), QStringLiteral("RUA A 10"), QStringLiteral("1.500,00"),
                       QString(), QString()});
    RelatorioUsuario r(LerModelo(arquivo.readAll()), {{QStringLiteral("ImoveisPublicacao"), &imoveis}});
    QStringList textos;
    // Binding the loop to a member of the returned document keeps the whole temporary alive until
    // the loop ends.
    for (const rel::Pagina &p : r.gerar().paginas)
        for (const rel::BandaImpressa &b : p.bandas)
            for (const rel::ItemImpresso &item : b.itens)
                textos << item.texto;
    // The match is on a whole item, so the type line and the number must be printed together in
    // one object; a 3 printed in an object of its own would not pass.
    EXPECT_TRUE(textos.contains(QString::fromUtf8("TIPO:  APARTAMENTO   -   DORMITÓRIOS: 3"))) << textos.join(u'|').toStdString();
}

namespace testemodelo {

// A template of one data band over "Clientes" holding `objeto` (its line is
// 5), the band's condition `condicao`.
QByteArray UmaBanda(const QString &objeto, const QString &condicao = {})
{
    // Both texts go into the XML as they are, so callers must already have written quotes in
    // attributes as &quot; and > as &gt;. The two-argument arg replaces both marks in one pass, so
    // a % inside the first text is not taken for a mark.
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<relatorio>\n  <conjunto nome=\"Clientes\"/>\n"
                           "  <banda tipo=\"dados\" altura=\"5\" conjunto=\"Clientes\"%1>\n    %2\n  </banda>\n</relatorio>\n")
                .arg(condicao.isEmpty() ? QString() : QStringLiteral(" condicao=\"%1\"").arg(condicao), objeto))
        .toUtf8();
}

} // namespace testemodelo

// A value past what a date or the money type holds is refused at the
// operator's place in the object's text, never printed wrapped or empty.
TEST(RelatorioUsuarioPosicoes, ValorForaDoIntervaloNaPosicaoDoObjeto)
{
    rel::FonteMemoria clientes({{QStringLiteral("CL_CODIGO"), {}, ds::FieldType::Integer},
                                {QStringLiteral("CL_DATA"), {}, ds::FieldType::Date},
                                {QStringLiteral("CL_SALDO"), {}, ds::FieldType::Float},
                                {QStringLiteral("CL_VALOR"), {}, ds::FieldType::Currency}});
    // Each row's value fits the money type, but two of them make 1200000000000000, which does not.
    // The totals therefore fail on the sum and not on reading a row.
    const QVariant muito = QVariant::fromValue(Currency::fromInt(600000000000000));
    clientes.adicionar({2, QDate(2024, 5, 10), 1e300, muito});
    clientes.adicionar({3, QDate(2024, 5, 11), 1.0, muito});
    const ConjuntosRelatorio conjuntos{{QStringLiteral("Clientes"), &clientes}};
    const QString campo = QStringLiteral("<campo x=\"0\" y=\"0\" largura=\"40\" altura=\"5\" expressao=\"%1\"%2/>");
    // Positions count from 1 here, in the text after XML decoding, where &quot; is one character.
    // In Clientes."CL_DATA" - … the operator is the 20th character. In a text object the count
    // includes what stands before the bracket: "Saldo: [" takes 8, the field 18 and a space 1, so
    // the * is the 28th. Taking 800000 days, some 2190 years, from 2024 goes back past year 1.
    const struct
    {
        QByteArray modelo;
        int posicao;
    } casos[] = {
        {UmaBanda(campo.arg(QStringLiteral("Clientes.&quot;CL_DATA&quot; - (-9223372036854775807 - 1)"), QString())), 20},
        {UmaBanda(campo.arg(QStringLiteral("Clientes.&quot;CL_DATA&quot; + 1000000000000"), QString())), 20},
        {UmaBanda(campo.arg(QStringLiteral("Clientes.&quot;CL_DATA&quot; + 1000000000"), QString())), 20},
        {UmaBanda(campo.arg(QStringLiteral("Clientes.&quot;CL_DATA&quot; - 800000"), QString())), 20},
        // Totals: a sum past the money type, a float past it.
        {UmaBanda(QStringLiteral("<soma x=\"0\" y=\"0\" largura=\"40\" altura=\"5\" campo=\"CL_VALOR\"/>")), 1},
        {UmaBanda(QStringLiteral("<media x=\"0\" y=\"0\" largura=\"40\" altura=\"5\" campo=\"CL_VALOR\"/>")), 1},
        {UmaBanda(QStringLiteral("<soma x=\"0\" y=\"0\" largura=\"40\" altura=\"5\" campo=\"CL_SALDO\"/>")), 1},
        {UmaBanda(campo.arg(QStringLiteral("1000000000000000"), QStringLiteral(" formato=\"#,##0\""))), 1},
        {UmaBanda(campo.arg(QStringLiteral("Clientes.CL_SALDO"), QStringLiteral(" formato=\"#,##0\""))), 1},
        {UmaBanda(QStringLiteral("<texto x=\"0\" y=\"0\" largura=\"40\" altura=\"5\">Saldo: [Clientes.CL_CODIGO * 9223372036854775807]</texto>")), 28},
        {UmaBanda(QStringLiteral("<texto x=\"0\" y=\"0\" largura=\"40\" altura=\"5\">x</texto>"),
                  QStringLiteral("Clientes.CL_CODIGO * 9223372036854775807 &gt; 0")), 20},
    };
    for (const auto &c : casos) {
        try {
            RelatorioUsuario relatorio(LerModelo(c.modelo), conjuntos);
            const rel::Documento documento = relatorio.gerar();
            ADD_FAILURE() << "printed: " << c.modelo.constData();
        } catch (const ErroModelo &e) {
            EXPECT_EQ(e.motivo(), QStringLiteral("valor fora do intervalo na posição %1").arg(c.posicao)) << c.modelo.constData();
            EXPECT_GE(e.linha(), 4) << c.modelo.constData();
        }
    }
}

// The sets a window places are shared by its runs: a one-row set an earlier
// run printed to its end still gives its row to the next run's header.
TEST(RelatorioUsuarioPosicoes, CabecalhoLeAConfiguracaoDepoisDeUmaExecucaoQueAPercorreu)
{
    rel::FonteMemoria configuracoes({{QStringLiteral("CF_NOMEIMOB"), {}, ds::FieldType::String}});
    configuracoes.adicionar({QStringLiteral("IMOBILIÁRIA SOL")});
    Clientes dados;
    dados.clientes.adicionar({1, QStringLiteral("ANA"), QString(), 0.0});
    ConjuntosRelatorio conjuntos = dados.conjuntos();
    // Both reports below receive this same set object, so where the first one leaves it is where
    // the second one finds it.
    conjuntos.insert(QStringLiteral("Configurações"), &configuracoes);
    const QByteArray sobreConfiguracoes = R"(<?xml version="1.0" encoding="UTF-8"?>
<relatorio>
  <conjunto nome="Configurações"/>
  <banda tipo="dados" altura="5" conjunto="Configurações">
    <texto x="0" y="0" largura="60" altura="5">["Configurações".CF_NOMEIMOB]</texto>
  </banda>
</relatorio>
)";
    const QByteArray listaClientes = R"(<?xml version="1.0" encoding="UTF-8"?>
<relatorio>
  <conjunto nome="Clientes"/>
  <conjunto nome="Configurações"/>
  <banda tipo="cabecalhoPagina" altura="5">
    <texto x="0" y="0" largura="60" altura="5">["Configurações".CF_NOMEIMOB]</texto>
  </banda>
  <banda tipo="dados" altura="5" conjunto="Clientes">
    <texto x="0" y="0" largura="60" altura="5">[Clientes.CL_NOME]</texto>
  </banda>
</relatorio>
)";
    // Its data band walks Configurações past the single row. The report object is gone at the end
    // of the statement, but the set stays as the run left it.
    RelatorioUsuario(LerModelo(sobreConfiguracoes), conjuntos).gerar();
    // No band in this template walks Configurações; the page header reads it directly. The name
    // can come out just if the set stands on its row again when the header is printed.
    const rel::Documento documento = RelatorioUsuario(LerModelo(listaClientes), conjuntos).gerar();
    ASSERT_FALSE(documento.paginas.isEmpty());
    const auto &cabecalho = documento.paginas.first().bandas.first().itens;
    ASSERT_FALSE(cabecalho.isEmpty());
    EXPECT_EQ(cabecalho.first().texto, QStringLiteral("IMOBILIÁRIA SOL"));
}

// The special contract filter's criteria and the condition and words they make.
#include "ContratosTeste.h"
#include "common/data/CriteriosLocacoes.h"
#include "common/forms/CadastroPai.h"

#include <functional>
#include <gtest/gtest.h>

namespace criterioslocacoes_teste {

using C = CriteriosLocacoes;
using Preencher = std::function<void(C &)>;

// One row of a table of criteria, shared by three tests. The two texts are plain char literals
// holding accented letters, so the tests read them back with QString::fromUtf8; a Latin-1 reading
// would break every comparison with an accent in it.
struct Caso
{
    const char *nome;
    // Applied to a freshly built C, so a row states just what differs from the defaults and cannot
    // inherit anything from the row before it.
    Preencher preencher;
    const char *sql;
    // Its meaning depends on the table. In CasosSozinhos it is the expected description in words;
    // in ValoresDigitadosSaoConferidos it is the whole expected error message; in
    // NadaQueSeApliqueDeixaOFiltroVazio it is left empty and not compared.
    const char *descricao;
};

// Leaves exactly the listed boxes of one group checked. For example {0, 2} on ProprietarioRecebe
// gives carteira and jurídica without bancária, and an empty list unchecks the whole group. The
// indexes must exist in the group, as they are used without a check.
void Somente(C &c, C::GrupoCaixas g, std::initializer_list<int> marcadas)
{
    // Clearing comes first so the result does not depend on which boxes a new C starts with.
    // Without it, a box checked by default would stay on and add its own alternative to the
    // condition.
    c.caixas[g].fill(false);
    for (int i : marcadas)
        c.caixas[g][i] = true;
}

// Each criterion filled alone, with the condition and the words it makes.
const std::vector<Caso> &CasosSozinhos()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // Two tests walk this list: one compares the texts, the other runs each condition on the
    // database. A criterion added here is therefore covered by both.
    static const std::vector<Caso> casos = {
        {"codigos", [](C &c) { c.codigos = {QStringLiteral("10"), QStringLiteral("20")}; },
         "(LO_CODIGO >= 10 AND LO_CODIGO <= 20)", "Código Locação maior que 10 e Código Locação menor que 20"},
        {"agencia", [](C &c) { c.cadastros[C::Agencia] = QStringLiteral("3"); }, "IM_AGENCIA = 3", "Agência igual a 3"},
        {"imovel", [](C &c) { c.cadastros[C::Imovel] = QStringLiteral("7"); }, "LO_IMOVEL = 7", "Imóvel igual a 7"},
        {"locatario", [](C &c) { c.cadastros[C::Locatario] = QStringLiteral("12"); }, "LO_LOCATARIO = 12", "Locatário igual a 12"},
        {"proprietario", [](C &c) { c.cadastros[C::Proprietario] = QStringLiteral("5"); },
         " ((CL2.CL_CODIGO = 5) OR ((IP.IP_CLIENTE = 5) and NOT (LO.lo_codigo IS NULL)))", "Proprietário ou Participante igual a 5"},
        {"fiador", [](C &c) { c.cadastros[C::Fiador] = QStringLiteral("8"); }, "FL_FIADOR = 8", "Fiador igual a 8"},
        {"administradora", [](C &c) { c.cadastros[C::Administradora] = QStringLiteral("2"); }, "AD_CODIGO = 2",
         "Administradora igual a 2"},
        {"condominio", [](C &c) { c.cadastros[C::Condominio] = QStringLiteral("4"); }, "CD_CODIGO = 4", "Condomínio igual a 4"},
        {"indice", [](C &c) { c.cadastros[C::Indice] = QStringLiteral("1"); }, "LO_INDICE = 1", "Índice igual a 1"},
        {"grupo", [](C &c) { c.cadastros[C::Grupo] = QStringLiteral("9"); }, "LG_GRUPO = 9", "Grupo igual a 9"},
        {"cadastro", [](C &c) { c.datas[C::CadastroLocacao] = {QStringLiteral("01/02/2024"), QStringLiteral("29/02/2024")}; },
         "LO_DATALOCACAO >= '01-Feb-2024' and LO_DATALOCACAO <= '29-Feb-2024'",
         "Data Cadastro maior que 01/02/2024 e Data Cadastro menor que 29/02/2024"},
        {"inicio", [](C &c) { c.datas[C::InicioLocacao] = {QStringLiteral("01/01/2023"), QStringLiteral("31/12/2023")}; },
         "LO_DATAINICIOLOCACAO >= '01-Jan-2023' and LO_DATAINICIOLOCACAO <= '31-Dec-2023'",
         "Data Início maior que 01/01/2023 e Data Início menor que 31/12/2023"},
        {"fim", [](C &c) { c.datas[C::FimLocacao] = {QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024")}; },
         "LO_DATAFIMLOCACAO >= '01-Mar-2024' and LO_DATAFIMLOCACAO <= '31-Mar-2024'",
         "Data Fim maior que 01/03/2024 e Data Fim menor que 31/03/2024"},
        {"fim ou vazia",
         [](C &c) {
             // The flag widens the range instead of replacing it: rows with no end date pass as
             // well. The outer brackets in the expected SQL matter once other criteria are joined
             // with AND, because a bare OR would let rows without an end date past those other
             // criteria.
             c.datas[C::FimLocacao] = {QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024")};
             c.fimOuNaoPreenchida = true;
         },
         "((LO_DATAFIMLOCACAO >= '01-Mar-2024' and LO_DATAFIMLOCACAO <= '31-Mar-2024') OR LO_DATAFIMLOCACAO is null)",
         "Data Fim maior que 01/03/2024 e Data Fim menor que 31/03/2024 ou não preenchida"},
        {"inicio contrato", [](C &c) { c.datas[C::InicioContrato] = {QStringLiteral("05/06/2022"), QStringLiteral("05/06/2023")}; },
         "LO_DATAINICIOCONTR >= '05-Jun-2022' and LO_DATAINICIOCONTR <= '05-Jun-2023'",
         "Data Inicio Contrato maior que 05/06/2022 e Data Inicio Contrato menor que 05/06/2023"},
        {"fim contrato", [](C &c) { c.datas[C::FimContrato] = {QStringLiteral("01/07/2025"), QStringLiteral("31/07/2025")}; },
         "LO_DATAFIMCONTR >= '01-Jul-2025' and LO_DATAFIMCONTR <= '31-Jul-2025'",
         "Data Fim Contrato maior que 01/07/2025 e Data Fim Contrato menor que 31/07/2025"},
        {"reajuste", [](C &c) { c.datas[C::UltimoReajuste] = {QStringLiteral("01/08/2024"), QStringLiteral("31/08/2024")}; },
         "LO_ULTIMOREAJUSTE >= '01-Aug-2024' and LO_ULTIMOREAJUSTE <= '31-Aug-2024'",
         "Data Último Reajuste maior que 01/08/2024 e Data Último Reajuste menor que 31/08/2024"},
        {"dia base", [](C &c) { c.dias[C::DiaBase] = {QStringLiteral("5"), QStringLiteral("10")}; },
         "LO_DIABASE >= 5 and LO_DIABASE <= 10", "Dia Base maior que 5 e Dia Base menor que 10"},
        {"dia locatario", [](C &c) { c.dias[C::DiaPgtoLocatario] = {QStringLiteral("01"), QStringLiteral("15")}; },
         "LO_DIAPGTOLOC >= 1 and LO_DIAPGTOLOC <= 15", "Dia Pgto Locatário maior que 01 e Dia Pgto Locatário menor que 15"},
        {"dia proprietario", [](C &c) { c.dias[C::DiaPgtoProprietario] = {QStringLiteral("10"), QStringLiteral("20")}; },
         "LO_DIAPGTOPROP >= 10 and LO_DIAPGTOPROP <= 20", "Dia Pgto Proprietário maior que 10 e Dia Pgto Proprietário menor que 20"},
        {"com garantia", [](C &c) { Somente(c, C::Garantia, {0}); }, "LO_GARANTIA = 'S'", "Com Garantia"},
        {"sem garantia", [](C &c) { Somente(c, C::Garantia, {1}); }, "LO_GARANTIA = 'N'", "Sem Garantia"},
        {"proprietario carteira e juridica", [](C &c) { Somente(c, C::ProprietarioRecebe, {0, 2}); },
         "(((LO_PAGAMENTOCLILOC = 'L' AND LO_TIPOPGTO = 'C') OR (LO_PAGAMENTOCLILOC = 'C' AND CL2.CL_TIPOPGTO = 'C')) OR "
         "((LO_PAGAMENTOCLILOC = 'L' AND LO_TIPOPGTO = 'J') OR (LO_PAGAMENTOCLILOC = 'C' AND CL2.CL_TIPOPGTO = 'J')) ) ",
         "Pgto Proprietário Carteira ou Pgto Proprietário Jurídica"},
        {"proprietario bancaria", [](C &c) { Somente(c, C::ProprietarioRecebe, {1}); },
         "(((LO_PAGAMENTOCLILOC = 'L' AND LO_TIPOPGTO = 'B') OR (LO_PAGAMENTOCLILOC = 'C' AND CL2.CL_TIPOPGTO = 'B')) ) ",
         "Pgto Proprietário Bancária"},
        {"cobranca carteira e bancaria", [](C &c) { Somente(c, C::CobrancaLocatario, {0, 1}); },
         "(LO_TIPOCOBRANCA = 'C' OR LO_TIPOCOBRANCA = 'B' ) ", "Cobrança Carteira ou Cobrança Bancária"},
        {"cobranca juridica", [](C &c) { Somente(c, C::CobrancaLocatario, {2}); }, "(LO_TIPOCOBRANCA = 'J' ) ", "Cobrança Jurídica"},
        {"antecipado", [](C &c) { Somente(c, C::CobrancaAluguel, {1}); }, "LO_COBRAALUGUELANTECIPADO = 'S'", "Com Aluguel Antecipado"},
        {"normal", [](C &c) { Somente(c, C::CobrancaAluguel, {0}); }, "LO_COBRAALUGUELANTECIPADO = 'N'", "Sem Aluguel Antecipado"},
        {"com execussao", [](C &c) { Somente(c, C::ExecucaoJudicial, {0}); }, "LO_PROCESSOEXECUSSAO = 'S'",
         "Com Processo de Execussão Judicial"},
        {"sem execussao", [](C &c) { Somente(c, C::ExecucaoJudicial, {1}); }, "LO_PROCESSOEXECUSSAO = 'N'",
         "Sem Processo de Execussão Judicial"},
        {"com sinistro", [](C &c) { Somente(c, C::Sinistro, {0}); }, "LO_PROCESSOSINISTRO = 'S'", "Com Processo de Sinistro"},
        {"sem sinistro", [](C &c) { Somente(c, C::Sinistro, {1}); }, "LO_PROCESSOSINISTRO = 'N'", "Sem Processo de Sinistro"},
        {"seguro fianca",
         [](C &c) { c.datas[C::VencimentoSeguroFianca] = {QStringLiteral("01/01/2025"), QStringLiteral("31/01/2025")}; },
         "LO_SEGUROFIANCAVENCIMENTO >= '01-Jan-2025' and LO_SEGUROFIANCAVENCIMENTO <= '31-Jan-2025'",
         "Vencimento Seguro Fiança maior que 01/01/2025 e Vencimento Seguro Fiança menor que 31/01/2025"},
        {"seguro incendio",
         [](C &c) { c.datas[C::VencimentoSeguroIncendio] = {QStringLiteral("01/02/2025"), QStringLiteral("28/02/2025")}; },
         "LO_SEGUROINCENDIOVENCIMENTO >= '01-Feb-2025' and LO_SEGUROINCENDIOVENCIMENTO <= '28-Feb-2025'",
         "Vencimento Seguro Incêndio maior que 01/02/2025 e Vencimento Seguro Incêndio menor que 28/02/2025"},
        {"especial", [](C &c) { Somente(c, C::Especial, {0}); }, "LO_ATIVA = 'S'", "Especial"},
        {"nao especial", [](C &c) { Somente(c, C::Especial, {1}); }, "LO_ATIVA = 'N'", "Não Especial"},
        {"situacao normal", [](C &c) { c.situacao = C::Situacao::Normal; }, "LO.LO_DATAFIMLOCACAO IS NULL", "Situação NORMAL"},
        {"situacao encerrada", [](C &c) { c.situacao = C::Situacao::Encerrada; }, "NOT (LO.LO_DATAFIMLOCACAO IS NULL)",
         "Situação ENCERRADA"},
    };
    // Hands out the static list itself, not a copy, which is why it is const: a test that changed
    // a row would change it for the next test too.
    return casos;
}

} // namespace criterioslocacoes_teste
using namespace criterioslocacoes_teste;

// The texts are compared character by character, blanks included. The owner condition starts with
// a blank and the groups of three end in a bracket and a blank, so tidying that spacing in Montar
// makes these rows fail.
TEST(CriteriosLocacoes, CadaCriterioSozinho)
{
    for (const Caso &caso : CasosSozinhos()) {
        // Adds the row's name to any failure inside this pass. The EXPECT checks do not stop the
        // loop, so one run reports every row that went wrong.
        SCOPED_TRACE(caso.nome);
        C c;
        caso.preencher(c);
        const C::Resultado r = c.Montar();
        EXPECT_EQ(r.estado, C::Resultado::Montado);
        EXPECT_EQ(r.filtroSQL, QString::fromUtf8(caso.sql));
        EXPECT_EQ(r.descricao, QString::fromUtf8(caso.descricao));
    }
}

// Shows that the order of the result belongs to Montar and not to the order in which the fields
// were filled. The assignments below run roughly backwards for that reason.
TEST(CriteriosLocacoes, CriteriosJuntamNaOrdemFixa)
{
    C c;
    // Filled in screen order; joined in the fixed order: codes, registries,
    // dates, days, boxes, insurance dates, "Especial", situation.
    c.situacao = C::Situacao::Encerrada;
    Somente(c, C::Especial, {1});
    // This date sits in the same array as the contract dates, yet its condition comes out after
    // the boxes. Position in the array therefore does not decide the position in the SQL.
    c.datas[C::VencimentoSeguroFianca] = {QStringLiteral("01/01/2025"), QStringLiteral("31/01/2025")};
    Somente(c, C::Garantia, {0});
    Somente(c, C::CobrancaLocatario, {1});
    c.cadastros[C::Imovel] = QStringLiteral("7");
    c.codigos = {QStringLiteral("10"), QStringLiteral("20")};
    const C::Resultado r = c.Montar();
    // The two blanks before "AND LO_SEGUROFIANCAVENCIMENTO" are expected: the group of three ends
    // in a blank of its own, and the joining " AND " brings another.
    EXPECT_EQ(r.filtroSQL, QStringLiteral("(LO_CODIGO >= 10 AND LO_CODIGO <= 20) AND LO_IMOVEL = 7 AND LO_GARANTIA = 'S' AND "
                                          "(LO_TIPOCOBRANCA = 'B' )  AND LO_SEGUROFIANCAVENCIMENTO >= '01-Jan-2025' and "
                                          "LO_SEGUROFIANCAVENCIMENTO <= '31-Jan-2025' AND LO_ATIVA = 'N' AND "
                                          "NOT (LO.LO_DATAFIMLOCACAO IS NULL)"));
    // The words follow the same order as the conditions but are joined with " e ". The "e" inside
    // a range looks the same as the one between criteria, since the description carries no
    // brackets.
    EXPECT_EQ(r.descricao, QStringLiteral("Código Locação maior que 10 e Código Locação menor que 20 e Imóvel igual a 7 e Com Garantia e "
                                          "Cobrança Bancária e Vencimento Seguro Fiança maior que 01/01/2025 e Vencimento Seguro "
                                          "Fiança menor que 31/01/2025 e Não Especial e Situação ENCERRADA"));

    // The worked example: a group of three after other criteria.
    C exemplo;
    exemplo.codigos = {QStringLiteral("10"), QStringLiteral("20")};
    exemplo.cadastros[C::Imovel] = QStringLiteral("7");
    Somente(exemplo, C::CobrancaLocatario, {1});
    const C::Resultado e = exemplo.Montar();
    // With the group of three as the last criterion, its closing blank stays at the end of the
    // filter: the joined text is not trimmed.
    EXPECT_EQ(e.filtroSQL, QStringLiteral("(LO_CODIGO >= 10 AND LO_CODIGO <= 20) AND LO_IMOVEL = 7 AND (LO_TIPOCOBRANCA = 'B' ) "));
    EXPECT_EQ(e.descricao,
              QStringLiteral("Código Locação maior que 10 e Código Locação menor que 20 e Imóvel igual a 7 e Cobrança Bancária"));
}

// Vazio is a state apart from Invalido: nothing was asked for, so there is no condition and no
// refused value. Unchecking every box of a group counts as not asking, rather than as a condition
// no contract could meet.
TEST(CriteriosLocacoes, NadaQueSeApliqueDeixaOFiltroVazio)
{
    const Caso casos[] = {
        {"padroes", [](C &) {}, "", ""},
        {"caixas de dois desmarcadas", [](C &c) { Somente(c, C::Garantia, {}); }, "", ""},
        {"caixas de tres desmarcadas", [](C &c) { Somente(c, C::ProprietarioRecebe, {}); }, "", ""},
        {"faixas pela metade",
         [](C &c) {
             // A range needs both ends. Here only the lower code is given, so instead of becoming
             // "from 4 on" the range is dropped.
             c.codigos.de = QStringLiteral("4");
             // The second value is a date mask with nothing typed in it. It counts as blank, so
             // the valid first date has no partner and the range is dropped.
             c.datas[C::CadastroLocacao] = {QStringLiteral("01/02/2024"), QStringLiteral("  /  /    ")};
             // The missing end is noticed before the other end is judged: 31/02/2024 does not
             // exist, but its partner "//" is blank, so the result is Vazio and not Invalido. The
             // next test has the same impossible date with both ends filled, and there it is
             // refused.
             c.datas[C::InicioLocacao] = {QStringLiteral("//"), QStringLiteral("31/02/2024")};
             c.dias[C::DiaBase].ate = QStringLiteral("5");
         },
         "", ""},
        {"nome sem codigo", [](C &c) { c.cadastros[C::Locatario] = QStringLiteral("   "); }, "", ""},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        C c;
        caso.preencher(c);
        const C::Resultado r = c.Montar();
        EXPECT_EQ(r.estado, C::Resultado::Vazio);
        EXPECT_TRUE(r.filtroSQL.isEmpty());
        EXPECT_TRUE(r.descricao.isEmpty());
    }
    EXPECT_EQ(ResultadoFiltro::MensagemVazio(), QStringLiteral("Por favor, informe algum campo antes de aplicar o filtro."));
    EXPECT_EQ(ResultadoFiltro::TituloVazio(), QStringLiteral("Atenção (Campos do Filtro)"));
}

// A typed value either is a number or a date the condition can take, or it
// is refused with the reason; it never reaches the condition as typed.
TEST(CriteriosLocacoes, ValoresDigitadosSaoConferidos)
{
    // Each message is a line for the kind of value, a CRLF, then the field's label and the text as
    // typed. In a range just the bad end is shown: "1" to "4X" reports 4X. The numeric limits
    // appear too: 99999999999 is above 2147483647, the largest 32-bit integer, and a day of three
    // digits such as 100 is refused, while "01" is accepted elsewhere as 1.
    const Caso casos[] = {
        {"codigo com aspa", [](C &c) { c.cadastros[C::Locatario] = QStringLiteral("O'Brien"); }, "",
         "Código inválido, proceda a correção.\r\nLocatário: O'Brien"},
        {"codigo com comando", [](C &c) { c.cadastros[C::Imovel] = QStringLiteral("1'; DROP TABLE LOCACOES; --"); }, "",
         "Código inválido, proceda a correção.\r\nImóvel: 1'; DROP TABLE LOCACOES; --"},
        {"codigo com OR", [](C &c) { c.cadastros[C::Grupo] = QStringLiteral("1 OR 1=1"); }, "",
         "Código inválido, proceda a correção.\r\nGrupo: 1 OR 1=1"},
        {"codigo negativo", [](C &c) { c.cadastros[C::Fiador] = QStringLiteral("-1"); }, "",
         "Código inválido, proceda a correção.\r\nFiador: -1"},
        {"codigo grande demais", [](C &c) { c.cadastros[C::Agencia] = QStringLiteral("99999999999"); }, "",
         "Código inválido, proceda a correção.\r\nAgência: 99999999999"},
        {"faixa de codigos", [](C &c) { c.codigos = {QStringLiteral("1"), QStringLiteral("2)--")}; }, "",
         "Código inválido, proceda a correção.\r\nLocações: 2)--"},
        {"dia com letra", [](C &c) { c.dias[C::DiaBase] = {QStringLiteral("1"), QStringLiteral("4X")}; }, "",
         "Dia inválido, proceda a correção.\r\nDia Base: 4X"},
        {"dia com tres digitos", [](C &c) { c.dias[C::DiaPgtoProprietario] = {QStringLiteral("100"), QStringLiteral("5")}; }, "",
         "Dia inválido, proceda a correção.\r\nDia Pgto Proprietário: 100"},
        {"data impossivel", [](C &c) { c.datas[C::CadastroLocacao] = {QStringLiteral("31/02/2024"), QStringLiteral("01/03/2024")}; },
         "", "Data inválida, proceda a correção.\r\nCadastro Locação: 31/02/2024"},
        {"mes treze", [](C &c) { c.datas[C::FimContrato] = {QStringLiteral("01/01/2024"), QStringLiteral("01/13/2024")}; }, "",
         "Data inválida, proceda a correção.\r\nFim Contrato: 01/13/2024"},
        {"data pela metade", [](C &c) { c.datas[C::UltimoReajuste] = {QStringLiteral("12/03/"), QStringLiteral("01/04/2024")}; },
         "", "Data inválida, proceda a correção.\r\nÚltimo Reajuste: 12/03/"},
        {"data com texto", [](C &c) { c.datas[C::VencimentoSeguroIncendio] = {QStringLiteral("'; DROP"), QStringLiteral("01/04/2024")}; },
         "", "Data inválida, proceda a correção.\r\nVencimento Seguro Incêndio: '; DROP"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        C c;
        c.cadastros[C::Condominio] = QStringLiteral("3");  // a good criterion before the bad one leaves nothing behind
        caso.preencher(c);
        const C::Resultado r = c.Montar();
        EXPECT_EQ(r.estado, C::Resultado::Invalido);
        // A text such as "CD_CODIGO = 3" here would mean a partly built filter had escaped, which
        // a caller could run without the criterion that was refused.
        EXPECT_TRUE(r.filtroSQL.isEmpty());
        EXPECT_TRUE(r.descricao.isEmpty());
        EXPECT_EQ(r.mensagem, QString::fromUtf8(caso.descricao));
    }
}

namespace criterioslocacoes_teste {

// Runs the conditions on a database filled with sample contracts. GoogleTest builds a new fixture
// object for each test, so the rows are inserted again every time.
class CriteriosNoBancoTest : public ::testing::Test
{
protected:
    // The member m is already constructed when this body runs, although it is declared further
    // down, so the insert has a database to work on.
    CriteriosNoBancoTest() { ContratosTeste::Inserir(m); }

    // Puts the condition into the contract list's query and returns the first column of each row,
    // in the order the rows arrive. Duplicates are kept, so a contract repeated by a join would
    // show up as an extra code. The state of the result is not checked, so callers must pass
    // criteria that do make a condition.
    QList<int> contratos(const C &c)
    {
        const C::Resultado r = c.Montar();
        SqlQuery q(m.db());
        q.setSql(ControleCadastro::ComCondicao(QString::fromUtf8(ContratosTeste::Frame), QLatin1Char(' ') + r.filtroSQL));
        q.open();
        QList<int> codigos;
        for (; !q.eof(); q.next())
            codigos << q.value(0).toInt();
        return codigos;
    }

    DataModuloTeste m;
};

} // namespace criterioslocacoes_teste
using namespace criterioslocacoes_teste;

// Every condition the filter makes runs on the contract list of the real
// schema, and the subtle ones keep the right contracts.
TEST_F(CriteriosNoBancoTest, CondicoesRodamNaListaDeContratos)
{
    // This pass asks only whether the engine accepts each condition; the codes returned are
    // ignored and may be none. It catches what the text comparison cannot, such as a column or
    // alias the list's query does not have.
    for (const Caso &caso : CasosSozinhos()) {
        SCOPED_TRACE(caso.nome);
        C c;
        caso.preencher(c);
        EXPECT_NO_THROW(contratos(c));
    }

    // Caso carries expected texts, while these rows need the contract codes that should come back.
    struct Esperado
    {
        const char *nome;
        Preencher preencher;
        QList<int> codigos;
    };
    // Read together, the rows describe the sample data: contract 1 has no end date, 2 ended in
    // March 2024 and 3 ended outside that month. The code range 2 to 4 returns 2 and 3, so its
    // lower bound is included and its upper bound need not be an existing contract.
    const Esperado casos[] = {
        {"dono ou participante", [](C &c) { c.cadastros[C::Proprietario] = QStringLiteral("10"); }, {1, 2}},
        {"fim em marco", [](C &c) { c.datas[C::FimLocacao] = {QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024")}; }, {2}},
        {"fim em marco ou sem fim",
         [](C &c) {
             // The same March range as the row above, which gave contract 2 alone. Contract 1
             // joins it through the missing end date, while 3, which has an end date outside
             // March, stays out.
             c.datas[C::FimLocacao] = {QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024")};
             c.fimOuNaoPreenchida = true;
         },
         {1, 2}},
        {"normal", [](C &c) { c.situacao = C::Situacao::Normal; }, {1}},
        {"encerrada", [](C &c) { c.situacao = C::Situacao::Encerrada; }, {2, 3}},
        {"grupo", [](C &c) { c.cadastros[C::Grupo] = QStringLiteral("9"); }, {2}},
        {"proprietario em carteira", [](C &c) { Somente(c, C::ProprietarioRecebe, {0}); }, {1, 2}},
        {"proprietario bancario", [](C &c) { Somente(c, C::ProprietarioRecebe, {1}); }, {3}},
        {"codigos", [](C &c) { c.codigos = {QStringLiteral("2"), QStringLiteral("4")}; }, {2, 3}},
    };
    for (const Esperado &caso : casos) {
        SCOPED_TRACE(caso.nome);
        C c;
        caso.preencher(c);
        // The lists are compared in order as well as in content, so {2, 1} would not match {1, 2}.
        EXPECT_EQ(contratos(c), caso.codigos);
    }
}

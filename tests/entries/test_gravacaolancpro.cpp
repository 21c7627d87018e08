/*
 * Checks how an owner entry is saved and the two things settled around it: when it falls due and
 * whether a property accepts entries. Gravar takes the columns by name, the instalment run and a
 * flag for splitting among co-owners, and returns the codes it wrote. The tests prepare co-owners,
 * rental and settings through the shared base, call one function and compare rows or returned
 * texts. Two of them walk through tables of cases: the due dates reset part of the rental before
 * each case, while the property checks carry their changes forward.
 */
#include "entries/GravacaoLancLoc.h"
#include "entries/GravacaoLancPro.h"

#include "LancamentosProprietarioTeste.h"
#include "Reais.h"
#include "common/library/FuncoesData.h"
#include "platform/data/ErroBanco.h"

#include <gtest/gtest.h>

namespace gravacaolancpro_teste {

struct GravacaoDoLancamento : ::testing::Test, LancamentosProprietarioTeste
{
    // Columns of an entry for rental 1, keyed by column name. The amount is Brazilian text, so
    // "300,00" is three hundred.
    static QVariantMap novo(const char *valor)
    {
        return {{QStringLiteral("LP_LOCACAO"), 1},
                {QStringLiteral("LP_DESCRICAO"), QStringLiteral("PINTURA")},
                {QStringLiteral("LP_VALOR"), QVariant::fromValue(Reais(valor))},
                {QStringLiteral("LP_VENCIMENTO"), QDate(2024, 4, 5)},
                {QStringLiteral("LP_MESREF"), QStringLiteral("03/24")}};
    }
};

} // namespace gravacaolancpro_teste
using namespace gravacaolancpro_teste;

TEST_F(GravacaoDoLancamento, SplitWithInstalmentsAndPayableMarksInOneSave)
{
    // With 25 % each for 30 and 31, the main owner keeps 50 %: 300 becomes 150, 75 and 75.
    // Instalments repeat the share instead of dividing it, so 2 instalments for 3 owners make 6
    // rows. The main owner's rows carry no participant and no percentage in the description.
    coproprietarioImovel(30, "25");
    coproprietarioImovel(31, "25");
    QVariantMap colunas = novo("300,00");
    colunas.insert(QStringLiteral("LP_REPASSARPARA"), QStringLiteral("FORNECEDOR"));
    colunas.insert(QStringLiteral("LP_FORNECEDOR"), 7);
    // The run is 2 instalments, numbered, starting at 1. Codes go owner by owner and not month by
    // month: 1 and 2 are the main owner's, 3 and 4 belong to 30, 5 and 6 to 31.
    const GravacaoLancPro::Gravado g = GravacaoLancPro::Gravar(db(), {colunas, {2, true, 1}, true});
    EXPECT_EQ(g.codigos, (QList<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(g.contaPagar, g.codigos) << "a running rental's shares keep the payable mark";
    EXPECT_EQ(lancamentos(QStringLiteral("LP_DESCRICAO, cast(LP_VALOR as varchar(20)), LP_PARTICIPANTE, LP_VENCIMENTO, LP_REPASSARPARA")),
              (QStringList{"PINTURA - Parcela 01/02 | 150.00 | - | 05/04/24 | FORNECEDOR", "PINTURA - Parcela 02/02 | 150.00 | - | 05/05/24 | FORNECEDOR",
                           "PINTURA (25%) - Parcela 01/02 | 75.00 | 30 | 05/04/24 | FORNECEDOR",
                           "PINTURA (25%) - Parcela 02/02 | 75.00 | 30 | 05/05/24 | FORNECEDOR",
                           "PINTURA (25%) - Parcela 01/02 | 75.00 | 31 | 05/04/24 | FORNECEDOR",
                           "PINTURA (25%) - Parcela 02/02 | 75.00 | 31 | 05/05/24 | FORNECEDOR"}));
}

TEST_F(GravacaoDoLancamento, ARefusedShareRowLeavesNothingOfTheSave)
{
    coproprietarioImovel(30, "25");
    coproprietarioImovel(31, "25");
    executar(QStringLiteral("CREATE EXCEPTION E_TESTE 'recusado'"));
    // Co-owner 31 comes last in the order seen in the split test, so the rows of the main owner
    // and of 30 are already in when the trigger fires. The empty table shows that they are undone
    // too.
    executar(QStringLiteral("CREATE TRIGGER T_TESTE FOR LANCPRO BEFORE INSERT AS BEGIN IF (NEW.LP_PARTICIPANTE = 31) THEN EXCEPTION E_TESTE; END"));
    EXPECT_THROW(GravacaoLancPro::Gravar(db(), {novo("300,00"), {3, false, 1}, true}), ErroBanco);
    EXPECT_TRUE(lancamentos().isEmpty());
}

TEST_F(GravacaoDoLancamento, DueDatesOfOwnerEntriesAndSchedules)
{
    using GravacaoLancLoc::Pagamento;
    struct Caso
    {
        const char *nome;
        const char *locacao;  // columns of rental 1
        // 0 means an entry on the property without a rental; the rental's own pay day is then
        // passed over in favour of the agency's.
        int codigo;
        const char *mes;
        QVariant diaConfiguracao;
        Pagamento pagamento;
        const char *mesEsperado;
        QDate esperado;
    };
    // With pay day 5, month 12/24 is due on 05/01/2025, in the month after, or on 05/12/2024 when
    // rent is charged in advance. Rental 1 starts in 03/24, so an entry for 02/24 moves to 03/24
    // and is due on 05/04/2024.
    const Caso casos[] = {
        {"the owner's pay day, next month", "LO_DIAPGTOPROP = 5", 1, "12/24", {}, Pagamento::Proprietario, "12/24", QDate(2025, 1, 5)},
        {"rent in advance: the month itself", "LO_DIAPGTOPROP = 5, LO_COBRAALUGUELANTECIPADO = 'S'", 1, "12/24", {}, Pagamento::Proprietario,
         "12/24", QDate(2024, 12, 5)},
        {"no pay day anywhere: 10", "LO_DIAPGTOPROP = null", 1, "12/24", {}, Pagamento::Proprietario, "12/24", QDate(2025, 1, 10)},
        {"the agency's owner pay day", "LO_DIAPGTOPROP = null", 1, "12/24", 20, Pagamento::Proprietario, "12/24", QDate(2025, 1, 20)},
        {"a property entry: the agency's day", "LO_DIAPGTOPROP = 5", 0, "12/24", 20, Pagamento::Proprietario, "12/24", QDate(2025, 1, 20)},
        {"a month before the start becomes the start month", "LO_DIAPGTOPROP = 5", 1, "02/24", {}, Pagamento::Proprietario, "03/24",
         QDate(2024, 4, 5)},
        {"the start month itself passes", "LO_DIAPGTOPROP = 5", 1, "3/24", {}, Pagamento::Proprietario, "03/24", QDate(2024, 4, 5)},
        {"a day the month lacks gives no date", "LO_DIAPGTOPROP = 31", 1, "03/24", {}, Pagamento::Proprietario, "03/24", QDate()},
        {"a schedule: the tenant's day, never in advance", "LO_DIAPGTOPROP = 20, LO_COBRAALUGUELANTECIPADO = 'S'", 1, "12/24", {},
         Pagamento::Programado, "12/24", QDate(2025, 1, 5)},
        {"a schedule before the start month", "LO_DIAPGTOLOC = 5", 1, "01/24", {}, Pagamento::Programado, "03/24", QDate(2024, 4, 5)},
    };
    for (const Caso &c : casos) {
        // Puts back the advance flag and the tenant's pay day. LO_DIAPGTOPROP is not reset, so the
        // last case still runs with the 20 of the case before it; its due day of 5 shows that a
        // schedule follows the tenant's day.
        executar(QStringLiteral("update LOCACOES set LO_COBRAALUGUELANTECIPADO = 'N', LO_DIAPGTOLOC = 5"));
        executar(QStringLiteral("update LOCACOES set %1").arg(QLatin1String(c.locacao)));
        configurar("CF_DIAPGTOPROP", c.diaConfiguracao);
        const auto v = GravacaoLancLoc::VencimentoDoMes(db(), c.codigo, QLatin1String(c.mes), c.pagamento);
        EXPECT_EQ(v.mesRef, QLatin1String(c.mesEsperado)) << c.nome;
        // Replacement is judged against the normalised month: 3/24 coming back as 03/24 is a
        // change of spelling and must not be reported as another month.
        EXPECT_EQ(v.substituido, v.mesRef != NormalizaReferencia(QLatin1String(c.mes))) << c.nome;
        EXPECT_EQ(v.vencimento, c.esperado) << c.nome;
    }
}

TEST_F(GravacaoDoLancamento, PropertyChecksWithTheirTexts)
{
    executar(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO) values (2, 'RUA B', 10)"));
    struct Caso
    {
        const char *nome;
        const char *sql;
        int imovel;
        QString recusa;
        QString pergunta;
    };
    // Each update builds on the state left by the one before. The sold case sets IM_EXCLUIDO back
    // to N, so that the sale is what refuses the entry. Property 1 keeps status L in the last two
    // cases, yet an end date of 01/02/2024 lets it through, so the refusal does not hang on the
    // status alone. A rescinded contract then gives a question instead of a refusal.
    const Caso casos[] = {
        {"free", "update IMOVEIS set IM_STATUS = 'D'", 2, {}, {}},
        {"unknown", "update IMOVEIS set IM_STATUS = 'D'", 9,
         QStringLiteral("Nenhum imóvel encontrado com o código informado.\r\n\r\nPreencha corretamente com um código existente e tente novamente!"), {}},
        {"archived", "update IMOVEIS set IM_EXCLUIDO = 'S' where IM_CODIGO = 2", 2,
         QStringLiteral("O imóvel encontra-se no arquivo morto.\r\n\r\nPara efetuar lançamento para ele, será necessário reativa-lo."), {}},
        {"sold", "update IMOVEIS set IM_EXCLUIDO = 'N', IM_STATUS = 'V' where IM_CODIGO = 2", 2,
         QStringLiteral("O imóvel 2 está vendido e não pode ser utilizado para realizar lançamentos..."), {}},
        {"running rental", "update IMOVEIS set IM_STATUS = 'L'", 1,
         QStringLiteral("Atenção, este imóvel possui um contrato de locação ativo.\r\n\r\nSelecione a locação em vigor para efetuar este lançamento!"), {}},
        {"ended, not rescinded", "update LOCACOES set LO_DATAFIMLOCACAO = '2024-02-01'", 1, {}, {}},
        {"ended rescinded", "update LOCACOES set LO_CONTRATORESCINDIDO = 'S'", 1, {},
         QStringLiteral("Atenção, este imóvel possui um contrato de locação com o código 1 encerrado mas rescindido.\r\n\r\nDeseja prosseguir "
                        "com este lançamento mesmo assim?")},
    };
    for (const Caso &c : casos) {
        executar(QString::fromLatin1(c.sql));
        const GravacaoLancPro::ConferenciaImovel r = GravacaoLancPro::ConferirImovel(db(), c.imovel);
        EXPECT_EQ(r.recusa, c.recusa) << c.nome;
        EXPECT_EQ(r.pergunta, c.pergunta) << c.nome;
    }
    // The owner's name is filled in even when the result carries a question, as it does in the
    // state left by the last case.
    EXPECT_EQ(GravacaoLancPro::ConferirImovel(db(), 1).proprietario, QStringLiteral("DONO"));
}

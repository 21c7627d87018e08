// A title's value brought up to today with its fine and interest.
#include "InstalacaoTeste.h"
#include "Reais.h"
#include "collection/ValorAtualizado.h"
#include "platform/data/SqlQuery.h"

#include <gtest/gtest.h>

namespace valoratualizado_teste {

// Each row pairs a rule set with a distance from the due date. Interest multiplies the value
// already fined: at thirty days, 1000 × 1,02 × 1,01 = 1030,20.
TEST(ValorAtualizado, FinesAndInterestCompoundExactlyAndRoundOnce)
{
    const QDate vencimento(2024, 6, 10);
    RegrasAtraso forma1;
    forma1.multaPerc = Reais("2");
    forma1.jurosMora = Reais("1");
    forma1.jurosAteDia = 30;
    RegrasAtraso forma2;
    // Under this form the percentage compounds per day late and multaLimite caps the days counted,
    // so 40 days late still gives 1000 × 1,005^10.
    forma2.multaForma = QStringLiteral("2");
    forma2.multaPercDia = Reais("0,5");
    forma2.multaLimite = 10;
    // Differs from forma2 by one flag, so the two 40-day rows isolate it: with "N" all 40 days
    // compound although multaLimite is still 10.
    RegrasAtraso semLimite = forma2;
    semLimite.multaAoDia = QStringLiteral("N");
    RegrasAtraso carencia = forma1;
    carencia.multaDias = 5;
    const struct
    {
        const char *caso;
        const char *valor;
        // Added to the due date to get the day of valuation; a negative number puts that day
        // before the due date.
        int diasAtraso;
        RegrasAtraso regras;
        const char *esperado;
    } casos[] = {
        {"ten days late, no whole interest period", "1000,00", 10, forma1, "1020,00"},
        {"thirty days late, one period", "1000,00", 30, forma1, "1030,20"},
        {"due today takes the fine", "1000,00", 0, forma1, "1020,00"},
        {"not yet due", "1000,00", -3, forma1, "1000,00"},
        {"within the days of grace", "1000,00", 4, carencia, "1000,00"},
        // 1000 × 1,005^10 = 1051,140132…
        {"daily fine stops at its limit", "1000,00", 40, forma2, "1051,14"},
        // 1000 × 1,005^40 = 1220,79
        {"daily fine without the limit", "1000,00", 40, semLimite, "1220,79"},
        {"zero value", "0,00", 40, forma1, "0,00"},
        {"negative value", "-5,00", 40, forma1, "-5,00"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ValorAtualizadoTitulo(Reais(c.valor), vencimento, vencimento.addDays(c.diasAtraso), c.regras), Reais(c.esperado))
            << c.caso;
}

TEST(ValorAtualizado, RulesComeFromTheRentalMarkedPElseFromTheAccount)
{
    InstalacaoTeste inst;
    QSqlDatabase db = inst.banco();
    // Both rentals carry the same 10 % fine and differ in LO_MULTAAPLICA. If the mark were
    // ignored, rental 124 would give 1100,00 instead of the account's 1030,20.
    for (const char *sql : {
             "insert into CONFIGURACOES (CF_NOMEIMOB, CF_MULTAFORMA, CF_MULTAPERC, CF_JUROSMORA, CF_JUROSATEDIA) "
             "values ('IMOB', '1', 2, 1, 30)",
             "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_MULTAFORMA, CC_MULTAPERCDIA, CC_MULTALIMITE, CC_MULTAPERC) "
             "values (4, '2', 0.5, 10, 0)",
             "insert into LOCACOES (LO_CODIGO, LO_MULTAAPLICA, LO_MULTAFORMA, LO_MULTAPERC) values (123, 'P', '1', 10)",
             "insert into LOCACOES (LO_CODIGO, LO_MULTAAPLICA, LO_MULTAFORMA, LO_MULTAPERC) values (124, 'C', '1', 10)",
         })
        SqlQuery::executarDireto(db, QString::fromLatin1(sql));
    const QDate vencimento(2024, 6, 10);
    const struct
    {
        // 0 reads the rules in CONFIGURACOES; 4 is the CC_CODIGO of the row in
        // CONFIGURACOES_COBRANCA.
        int conta;
        const char *documento;
        const char *esperado;
    } casos[] = {
        {0, "00123.0624", "1100,00"}, // the rental's 10 %, no interest
        {0, "01230624", "1100,00"},   // the older form names the same rental
        {0, "00124.0624", "1030,20"}, // rental not marked P: the account's 2 % and 1 % a month
        {0, "99999.0624", "1030,20"}, // no such rental
        {0, "CR 12/3", "1030,20"},    // a receivable's number names no rental
        {4, "00124.0624", "1051,14"}, // a further account's daily fine, its empty interest 0
    };
    for (const auto &c : casos) {
        const RegrasAtraso regras = LerRegrasAtraso(db, c.conta, QString::fromLatin1(c.documento));
        // Thirty days is one whole interest period for account 0 and lies past the 10-day limit of
        // account 4, so each source of rules leaves a different amount.
        EXPECT_EQ(ValorAtualizadoTitulo(Reais("1000,00"), vencimento, vencimento.addDays(30), regras), Reais(c.esperado))
            << c.conta << " " << c.documento;
    }
}

} // namespace valoratualizado_teste

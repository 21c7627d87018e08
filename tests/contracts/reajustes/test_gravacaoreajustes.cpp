// Adjustment records and contract updates on a real database: one apply
// transaction with consecutive keys, a refused contract leaving nothing,
// the shared reversal (latest only, bonus and fee recomputed) and the manual
// adjustment's checks and write.
#include "DataModuloTeste.h"
#include "contracts/reajustes/GravacaoReajustes.h"
#include "platform/data/ErroBanco.h"

#include <gtest/gtest.h>

namespace gravacaoreajustes_teste {

// The amount must parse, as the result is dereferenced without a check.
Currency V(const char *sql) { return *Currency::parseSql(QString::fromLatin1(sql)); }
// An empty text gives an invalid date, which the manual adjustment cases use for a date not filled
// in.
QDate D(const char *ddmmyyyy) { return QDate::fromString(QString::fromLatin1(ddmmyyyy), QStringLiteral("dd/MM/yyyy")); }

// Starts each test with three contracts and one adjustment record. Contract 1 has a bonus, a fee
// and an earlier adjustment; contract 2 has never been adjusted and has no usable rates; contract
// 3 has a fee only. Record 7 belongs to contract 99 and makes 8 the first free key.
class GravacaoReajustesTest : public ::testing::Test
{
protected:
    GravacaoReajustesTest()
    {
        for (const char *sql : {
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (20, 'INQUILINO')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO) values (1, 'RUA A')",
                 // Bonus 5 % and fee 10 % on 1000.00: 50.00 and 95.00.
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_VALOR, LO_DESCONTO, LO_TAXAADM, "
                 "LO_DESCONTOVALOR, LO_TAXAADMVALOR, LO_DATAINICIOCONTR, LO_ULTIMOREAJUSTE, LO_PERIODO) "
                 "values (1, 1, 20, 'N', 1000, 5, 10, 50, 95, '2023-03-15', '2024-03-15', 12)",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_VALOR, LO_DESCONTO, LO_TAXAADM, "
                 "LO_DATAINICIOCONTR, LO_PERIODO) values (2, 1, 20, 'N', 2000, -1, null, '2024-03-10', 12)",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_VALOR, LO_TAXAADM, "
                 "LO_DATAINICIOCONTR, LO_ULTIMOREAJUSTE, LO_PERIODO) values (3, 1, 20, 'N', 1000, 8, '2024-01-15', '2025-03-10', 12)",
                 "insert into REAJUSTE (RJ_CODIGO, RJ_LOCACAO) values (7, 99)",
             })
            m.executar(QString::fromUtf8(sql));
    }

    // The four contract fields that an adjustment changes, compared as a whole so that a test also
    // notices a field it did not expect to move.
    struct Contrato
    {
        QVariant valor, ultimo, desconto, taxa;
        bool operator==(const Contrato &) const = default;
    };
    Contrato contrato(int codigo) const
    {
        SqlQuery q(m.db());
        q.setSql(QStringLiteral("select LO_VALOR, LO_ULTIMOREAJUSTE, LO_DESCONTOVALOR, LO_TAXAADMVALOR from LOCACOES where LO_CODIGO = %1")
                     .arg(codigo));
        q.open();
        // Amounts are turned into SQL text, so they compare with literals such as "1061.68". The
        // date stays as read, which keeps a null date apart from a real one.
        return {q.asCurrency(QStringLiteral("LO_VALOR")).toSql(), q.value(QStringLiteral("LO_ULTIMOREAJUSTE")),
                q.asCurrency(QStringLiteral("LO_DESCONTOVALOR")).toSql(), q.asCurrency(QStringLiteral("LO_TAXAADMVALOR")).toSql()};
    }
    // Includes the record inserted by the fixture, so 1 means that nothing of the test's own is
    // stored.
    int registros() const { return m.ler(QStringLiteral("select count(*) from REAJUSTE")).toInt(); }

    // Derives the percentage from the two rents: 1061.68 / 1000.00 * 100 - 100 gives 6.168. The
    // quotient is dereferenced unchecked, so the previous rent must not be zero.
    static ReajustePendente Pendente(int locacao, const char *data, const char *anterior, const char *novo)
    {
        return {locacao, D(data), V(anterior), *DecimalExato::quociente(V(novo), V(anterior)) * 100 - DecimalExato::deInteiro(100),
                V(novo), 1, {}};
    }

    DataModuloTeste m;
};

TEST_F(GravacaoReajustesTest, AppliesAllRowsWithConsecutiveKeysAndTheBonusAndFeeOfTheNewRent)
{
    const QList<int> codigos = AplicarReajustes(m.db(), {Pendente(1, "15/03/2025", "1000.00", "1061.68"),
                                                         Pendente(2, "10/03/2025", "2000.00", "2100.00"),
                                                         Pendente(3, "10/03/2026", "1000.00", "1000.00")},
                                                D("20/03/2025"));
    // The highest key in the table is 7, so the three rows take 8, 9 and 10 in the order they were
    // passed.
    EXPECT_EQ(codigos, (QList<int>{8, 9, 10}));
    // The bonus is 5 % of 1061.68, which is 53.08. The fee is 10 % of the rent less the bonus,
    // 1008.60, which is 100.86.
    EXPECT_EQ(contrato(1), (Contrato{"1061.68", QDate(2025, 3, 15), "53.08", "100.86"}));
    // Rates of zero or below count as zero.
    EXPECT_EQ(contrato(2), (Contrato{"2100.00", QDate(2025, 3, 10), "0.00", "0.00"}));
    SqlQuery q(m.db());
    q.setSql(QStringLiteral("select * from REAJUSTE where RJ_CODIGO = 8"));
    q.open();
    EXPECT_EQ(q.asInteger(QStringLiteral("RJ_LOCACAO")), 1);
    // The record carries the day of the run, while the contract above received the anniversary,
    // 15/03/2025.
    EXPECT_EQ(q.asDate(QStringLiteral("RJ_DATA")), QDate(2025, 3, 20));
    // The date the contract had before is kept in the record, and a reversal needs it to put the
    // contract back.
    EXPECT_EQ(q.asDate(QStringLiteral("RJ_DATAREAJUSTEANTERIOR")), QDate(2024, 3, 15));
    // 6.168 is stored with two decimals.
    EXPECT_EQ(q.asCurrency(QStringLiteral("RJ_PERCENTUALREAJ")), V("6.17"));
    EXPECT_EQ(q.asString(QStringLiteral("RJ_MOTIVO")), "REAJUSTE AUTOMATIZADO");
    EXPECT_TRUE(q.value(QStringLiteral("RJ_OBS")).isNull());
}

TEST_F(GravacaoReajustesTest, ARefusedContractUpdateLeavesNoRecordAndNoContractChanged)
{
    m.executar(QStringLiteral("create exception E_TESTE 'recusada'"));
    // The trigger refuses contract 2, the middle row, so contract 1 has already been written when
    // the error comes and contract 3 has not been reached.
    m.executar(QStringLiteral("create trigger T_TESTE for LOCACOES before update as begin "
                              "if (new.LO_CODIGO = 2) then exception E_TESTE; end"));
    const Contrato antes1 = contrato(1), antes3 = contrato(3);
    EXPECT_ANY_THROW(AplicarReajustes(m.db(), {Pendente(1, "15/03/2025", "1000.00", "1061.68"),
                                               Pendente(2, "10/03/2025", "2000.00", "2100.00"),
                                               Pendente(3, "10/03/2026", "1000.00", "1010.00")},
                                      D("20/03/2025")));
    // Only the fixture's record is left: the record and the update of contract 1 were rolled back
    // with the rest.
    EXPECT_EQ(registros(), 1);
    EXPECT_EQ(contrato(1), antes1);
    EXPECT_EQ(contrato(3), antes3);
}

// Another workstation takes the key being written (a committed record of
// its own just before ours) on the first `vezes` attempts: the whole apply
// starts again with keys after it, at most three times; then the duplicate
// reaches the caller and nothing of ours is written.
class ChaveTomadaTest : public GravacaoReajustesTest
{
protected:
    // The generator counts attempts, because rolling back a transaction does not set it back. The
    // autonomous transaction commits the other record even though our insert then fails on the
    // same key. Rows for contract 98 are skipped, or the trigger would fire for its own insert.
    void tomarChaves(int vezes)
    {
        m.executar(QStringLiteral("create generator G_TESTE"));
        m.executar(QStringLiteral("create trigger T_TESTE for REAJUSTE before insert as begin "
                                  "if (new.RJ_LOCACAO <> 98 and gen_id(G_TESTE, 1) <= %1) then "
                                  "in autonomous transaction do "
                                  "insert into REAJUSTE (RJ_CODIGO, RJ_LOCACAO) values (new.RJ_CODIGO, 98); end")
                       .arg(vezes));
    }
    // Two rows are applied so that the keys can be seen to stay consecutive after a new start.
    QList<int> aplicar()
    {
        return AplicarReajustes(m.db(), {Pendente(1, "15/03/2025", "1000.00", "1061.68"), Pendente(2, "10/03/2025", "2000.00", "2100.00")},
                                D("20/03/2025"));
    }
    int tomadas() const { return m.ler(QStringLiteral("select count(*) from REAJUSTE where RJ_LOCACAO = 98")).toInt(); }
};

TEST_F(ChaveTomadaTest, TwiceTakenTheThirdAttemptWritesAfterTheirKeys)
{
    tomarChaves(2);
    // Key 8 is taken on the first attempt and key 9 on the second, so the third writes 10 and 11.
    EXPECT_EQ(aplicar(), (QList<int>{10, 11}));
    EXPECT_EQ(tomadas(), 2);
    EXPECT_EQ(contrato(1).valor, "1061.68");
    EXPECT_EQ(contrato(2).valor, "2100.00");
}

TEST_F(ChaveTomadaTest, ThreeTimesTakenTheDuplicateIsReportedAndNothingWritten)
{
    tomarChaves(3);
    const Contrato antes1 = contrato(1), antes2 = contrato(2);
    try {
        aplicar();
        ADD_FAILURE() << "no error after three keys taken";
    } catch (const ErroBanco &e) {
        // -803 is Firebird's code for a duplicate value in a unique index. It must reach the
        // caller unchanged.
        EXPECT_EQ(e.codigo(), -803);
    }
    EXPECT_EQ(tomadas(), 3);
    // The fixture's record plus the three taken keys, and none of ours.
    EXPECT_EQ(registros(), 4);
    EXPECT_EQ(contrato(1), antes1);
    EXPECT_EQ(contrato(2), antes2);
}

TEST_F(GravacaoReajustesTest, ReversalRestoresTheContractAndTakesTheLatestFirst)
{
    const Contrato antes = contrato(1);
    const int automatico = AplicarReajustes(m.db(), {Pendente(1, "15/03/2025", "1000.00", "1061.68")}, D("20/03/2025")).first();
    // The manual adjustment comes after the automatic one, so the contract's rent and date now
    // belong to the manual record.
    const int manual = GravarReajusteManual(m.db(), {1, D("01/06/2025"), V("1100.00"), QStringLiteral("ACORDO")}, D("01/06/2025"));
    EXPECT_EQ(manual, automatico + 1);

    // The older record no longer matches the contract, so it is refused and the rent stays at
    // 1100.00.
    EXPECT_FALSE(EstornarReajuste(m.db(), automatico, DataSemAnterior::InicioContrato));
    EXPECT_EQ(contrato(1).valor, "1100.00");
    EXPECT_TRUE(EstornarReajuste(m.db(), manual, DataSemAnterior::InicioContrato));
    // Back to the state after the first adjustment, with bonus and fee calculated again from
    // 1061.68.
    EXPECT_EQ(contrato(1), (Contrato{"1061.68", QDate(2025, 3, 15), "53.08", "100.86"}));
    EXPECT_TRUE(EstornarReajuste(m.db(), automatico, DataSemAnterior::InicioContrato));
    EXPECT_EQ(contrato(1), antes);
    EXPECT_EQ(registros(), 1);
    // The record is already gone: a reversal of a key that does not exist returns false and does
    // not throw.
    EXPECT_FALSE(EstornarReajuste(m.db(), automatico, DataSemAnterior::InicioContrato));

    // A rent changed by hand since: refused, nothing deleted.
    const int outro = AplicarReajustes(m.db(), {Pendente(1, "15/03/2025", "1000.00", "1061.68")}, D("20/03/2025")).first();
    // 1062.00 is 0.32 away from the 1061.68 of the record, more than the few cents tolerated.
    m.executar(QStringLiteral("update LOCACOES set LO_VALOR = 1062 where LO_CODIGO = 1"));
    EXPECT_FALSE(EstornarReajuste(m.db(), outro, DataSemAnterior::InicioContrato));
    EXPECT_EQ(registros(), 2);
}

TEST_F(GravacaoReajustesTest, AFirstAdjustmentReversedLeavesTheStartOrNoDate)
{
    // Contract 2 had no earlier adjustment, so its record holds no date to go back to. The rule
    // decides what is written instead: the start of the contract, 10/03/2024, or nothing.
    struct Caso { DataSemAnterior regra; QVariant data; };
    for (const Caso &c : {Caso{DataSemAnterior::InicioContrato, QDate(2024, 3, 10)}, Caso{DataSemAnterior::Vazia, QVariant()}}) {
        const int codigo = AplicarReajustes(m.db(), {Pendente(2, "10/03/2025", "2000.00", "2100.00")}, D("20/03/2025")).first();
        ASSERT_TRUE(EstornarReajuste(m.db(), codigo, c.regra));
        EXPECT_EQ(contrato(2).valor, "2000.00");
        EXPECT_EQ(contrato(2).ultimo.toDate(), c.data.toDate());
        // The first rule leaves a date in the contract. It is cleared so that the second pass is a
        // first adjustment again.
        m.executar(QStringLiteral("update LOCACOES set LO_ULTIMOREAJUSTE = null where LO_CODIGO = 2"));
    }
}

TEST(ReajusteEhOUltimo, SameDateAndTheRentWithinThreeCents)
{
    // The tolerance works both ways and includes its limits: 1061.65 and 1061.71 are 0.03 from
    // 1061.68 and pass, while 1061.64 is 0.04 away and fails. The date has no tolerance, so one
    // day of difference refuses even an equal rent.
    struct Caso { const char *valorAtual; QDate data; bool pode; };
    const Caso casos[] = {
        {"1061.65", QDate(2025, 3, 15), true},
        {"1061.71", QDate(2025, 3, 15), true},
        {"1061.64", QDate(2025, 3, 15), false},
        {"1062.00", QDate(2025, 3, 15), false},
        {"1061.68", QDate(2025, 3, 16), false},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ReajusteEhOUltimo(c.data, V(c.valorAtual), QDate(2025, 3, 15), V("1061.68")), c.pode) << c.valorAtual;
}

TEST_F(GravacaoReajustesTest, ManualAdjustmentChecksInOrderAndWritesRecordAndContractTogether)
{
    // One contract has an earlier adjustment and the other has none, so the new date is checked
    // against the last adjustment for the first and against the start of the contract for the
    // second.
    const ContratoManual ajustado{V("1000.00"), D("15/01/2024"), D("10/03/2025")};
    const ContratoManual novo{V("1000.00"), D("15/01/2025"), {}};
    const QString confirmar = QStringLiteral("Por favor, informe uma data válida antes de confirmar o reajuste!");
    // No field means the adjustment is accepted. An empty message means that only the refused
    // field is compared.
    struct Caso { ContratoManual contrato; const char *valor, *motivo, *data; std::optional<CampoManual> campo; QString mensagem; };
    // Four blanks count as no reason, and "ABC" is one character short. A date equal to the last
    // adjustment is refused as not later, and 25/03/2025 because it shares the month of
    // 10/03/2025; 01/04/2025 is the first day accepted. The same month rule holds for the start
    // date, where 31/01/2025 fails and 01/02/2025 passes.
    const Caso casos[] = {
        {ajustado, "0.00", "ACORDO", "01/04/2025", CampoManual::NovoValor,
         QStringLiteral("Por favor, informe um valor válido antes de confirmar o reajuste!")},
        {ajustado, "1100.00", "    ", "01/04/2025", CampoManual::Motivo,
         QStringLiteral("Por favor, informe um motivo válido com no mínimo 4 caracteres antes de confirmar o reajuste!")},
        {ajustado, "1100.00", "ABC", "01/04/2025", CampoManual::Motivo, {}},
        {ajustado, "1100.00", "ACORDO", "", CampoManual::Data, confirmar},
        {ajustado, "1100.00", "ACORDO", "10/03/2025", CampoManual::Data,
         QStringLiteral("A data do reajuste não pode ser anterior ao último reajuste. \r") + confirmar},
        {ajustado, "1100.00", "ACORDO", "25/03/2025", CampoManual::Data,
         QStringLiteral("Locação já possui um reajuste no mês informado.\rNão é permitido mais que um reajuste no mesmo mês.\r")
             + confirmar},
        {ajustado, "1100.00", "ACORDO", "01/04/2025", std::nullopt, {}},
        {novo, "1100.00", "ACORDO", "15/01/2025", CampoManual::Data,
         QStringLiteral("A data do reajuste não pode ser anterior ao início do contrato. \r") + confirmar},
        {novo, "1100.00", "ACORDO", "31/01/2025", CampoManual::Data, {}},
        {novo, "1100.00", "ACORDO", "01/02/2025", std::nullopt, {}},
    };
    for (const Caso &c : casos) {
        const auto recusa = VerificarReajusteManual(c.contrato, V(c.valor), QString::fromLatin1(c.motivo), D(c.data));
        // Stops here on a mismatch, because the expected field is dereferenced below.
        ASSERT_EQ(recusa.has_value(), c.campo.has_value()) << c.data << " " << c.motivo;
        if (recusa) {
            EXPECT_EQ(recusa->campo, *c.campo) << c.data;
            if (!c.mensagem.isEmpty()) {
                EXPECT_EQ(recusa->mensagem, c.mensagem) << c.data;
            }
        }
    }
    EXPECT_EQ(PercentualManual(V("1000.00"), V("1100.00")).emCentavos(), V("10.00"));
    // A previous rent of zero gives zero, as there is nothing to divide by.
    EXPECT_TRUE(PercentualManual(V("0.00"), V("1100.00")).isZero());

    GravarReajusteManual(m.db(), {3, D("01/04/2025"), V("1100.00"), QStringLiteral("ACORDO")}, D("02/04/2025"));
    // Without a bonus the fee is 8 % of the whole rent, 88.00. The contract takes the date of the
    // adjustment, 01/04/2025, and not the day it was recorded, 02/04/2025.
    EXPECT_EQ(contrato(3), (Contrato{"1100.00", QDate(2025, 4, 1), "0.00", "88.00"}));
    EXPECT_EQ(Currency::fromVariant(m.ler(QStringLiteral("select RJ_PERCENTUALREAJ from REAJUSTE where RJ_LOCACAO = 3"))), V("10.00"));
    // A manual adjustment follows no index, so the column stays null.
    EXPECT_TRUE(m.ler(QStringLiteral("select RJ_INDICE from REAJUSTE where RJ_LOCACAO = 3")).isNull());

    // A refused contract update leaves no record behind.
    m.executar(QStringLiteral("create exception E_TESTE 'recusada'"));
    m.executar(QStringLiteral("create trigger T_TESTE for LOCACOES before update as begin exception E_TESTE; end"));
    EXPECT_ANY_THROW(GravarReajusteManual(m.db(), {3, D("01/05/2025"), V("1200.00"), QStringLiteral("ACORDO")}, D("02/05/2025")));
    // The fixture's record and the manual one written above; the refused one was rolled back.
    EXPECT_EQ(registros(), 2);
}

// The values are grouped by index code and keyed by month as "03/24", together with the type of
// the index.
TEST_F(GravacaoReajustesTest, IndexValuesAreReadOnceWithTheirType)
{
    m.executar(QStringLiteral("insert into INDICES (ID_CODIGO, ID_INDICE, ID_TIPO) values (1, 'IGP-M', 'M')"));
    m.executar(QStringLiteral("insert into INDICEVALOR (IV_CODIGOINDICE, IV_MES, IV_VALOR) values (1, '03/24', -0.25)"));
    m.executar(QStringLiteral("insert into INDICEVALOR (IV_CODIGOINDICE, IV_MES, IV_VALOR) values (1, '04/24', 0)"));
    const auto indices = LerIndicesReajuste(m.db());
    ASSERT_TRUE(indices.contains(1));
    EXPECT_EQ(indices[1].tipo, "M");
    // A negative variation keeps its sign.
    EXPECT_EQ(indices[1].valores.value(QStringLiteral("03/24")), V("-0.25"));
    // A month stored as zero must be present in the table. Looking only at its value would not
    // tell it from a missing month, which the calculation reports in its note.
    EXPECT_TRUE(indices[1].valores.contains(QStringLiteral("04/24")));
}

} // namespace gravacaoreajustes_teste

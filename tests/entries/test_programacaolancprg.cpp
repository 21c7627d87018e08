/*
 * Checks how a scheduled entry is normalised before it is saved, and how saving an edited schedule
 * releases its linked payable. The tests fill or change the cds_LancPrg dataset, save it, and then
 * read the LANCPRG row back with a separate query. The first test also turns the stored row into a
 * LancamentoProgramado and asks for its instalment month by month. PrepararProgramado has to run
 * after the fields are set and before post, since it rewrites fields of the record being edited.
 */
#include "entries/ProgramacaoLancPrg.h"

#include "LancamentosProprietarioTeste.h"
#include "common/data/RegrasLancamentos.h"
#include "common/data/UDM.h"

#include <gtest/gtest.h>

namespace programacaolancprg_teste {

struct ProgramacaoDoLancamento : ::testing::Test, LancamentosProprietarioTeste
{
    // Reads the table directly rather than the dataset, so the assertions see what was stored and
    // not what the edit buffer holds.
    QVariantMap gravado(int codigo) const
    {
        SqlQuery q(db());
        q.setSql(QStringLiteral("select * from LANCPRG where LLP_CODIGO = :PCODIGO"));
        q.setParam(QStringLiteral("PCODIGO"), codigo);
        q.open();
        QVariantMap r;
        for (const QString &c : q.fieldNames())
            r.insert(c, q.value(c));
        return r;
    }
};

} // namespace programacaolancprg_teste
using namespace programacaolancprg_teste;

TEST_F(ProgramacaoDoLancamento, APropertyScheduleGoesToTheOwnersUnpassedAndStoresWhatTheRunsReplay)
{
    // The fields are deliberately set to values that do not fit a property entry, such as L in
    // LLP_LOCPROP and S in LLP_REPASSAR, so each corrected column shows the effect of
    // PrepararProgramado.
    ds::ClientDataSet &lg = dm.cds_LancPrg;
    lg.open();
    lg.append();
    const auto campo = [&lg](const char *nome) -> ds::Field & { return lg.field(QString::fromLatin1(nome)); };
    campo("LLP_LANCIMOVEL").setValue(QStringLiteral("S"));
    campo("LLP_IMOVEL").setValue(1);
    campo("LLP_LOCPROP").setValue(QStringLiteral("L"));
    campo("LLP_REPASSAR").setValue(QStringLiteral("S"));
    // With D here the entry goes to all owners, so the participant 30 set next must be cleared and
    // LLP_TODOSPROPRIETARIOS must become S.
    campo("LLP_QUALPROPRIETARIO").setValue(QStringLiteral("D"));
    campo("LLP_PARTICIPANTE").setValue(30);
    campo("LLP_CONTRPARC").setValue(QStringLiteral("S"));
    campo("LLP_DESCRICAO").setValue(QStringLiteral("CONDOMINIO"));
    campo("LLP_VALOR").setValue(QVariant::fromValue(-Currency::fromInt(50)));
    campo("LLP_MESANOINI").setValue(QStringLiteral("11/24"));
    campo("LLP_QUANTPARC").setValue(3);
    campo("LLP_VENCIMENTO").setValue(QDate(2024, 12, 5));
    ProgramacaoLancPrg::PrepararProgramado(lg);
    lg.post();
    const QVariantMap linha = gravado(1);
    EXPECT_EQ(linha.value(QStringLiteral("LLP_LOCPROP")).toString(), QStringLiteral("P"));
    EXPECT_EQ(linha.value(QStringLiteral("LLP_REPASSAR")).toString(), QStringLiteral("N"));
    EXPECT_EQ(linha.value(QStringLiteral("LLP_TODOSPROPRIETARIOS")).toString(), QStringLiteral("S"));
    EXPECT_TRUE(linha.value(QStringLiteral("LLP_PARTICIPANTE")).isNull());
    EXPECT_EQ(Currency::fromVariant(linha.value(QStringLiteral("LLP_VALOR"))), Currency::fromInt(50)) << "a negative value stored positive";

    // Built from the stored row, so the instalments depend on what was saved alone.
    const LancamentoProgramado programado = LancamentoProgramado::DoRegistro(linha);
    QStringList itens;
    // Starts a month before the first reference month and ends a month after the last. With 11/24
    // and three instalments, 10/24 and 02/25 must yield nothing. The due date keeps its distance
    // from the reference month: 11/24 falls due on 05/12/24, so 01/25 falls due on 05/02/25.
    for (const char *mes : {"10/24", "11/24", "12/24", "01/25", "02/25"})
        if (const auto p = ParcelaProgramada(programado, QLatin1String(mes)))
            itens << QLatin1String(mes) + QStringLiteral(" ") + p->descricao + QStringLiteral(" ") + p->vencimento.toString(QStringLiteral("dd/MM/yy"));
    EXPECT_EQ(itens, (QStringList{"11/24 CONDOMINIO (imóvel) - Parcela 1/3 05/12/24", "12/24 CONDOMINIO (imóvel) - Parcela 2/3 05/01/25",
                                  "01/25 CONDOMINIO (imóvel) - Parcela 3/3 05/02/25"}));

    // One co-owner keeps his code and is not everyone's.
    lg.edit();
    campo("LLP_QUALPROPRIETARIO").setValue(QStringLiteral("S"));
    campo("LLP_PARTICIPANTE").setValue(31);
    ProgramacaoLancPrg::PrepararProgramado(lg);
    lg.post();
    EXPECT_EQ(gravado(1).value(QStringLiteral("LLP_PARTICIPANTE")).toInt(), 31);
    EXPECT_EQ(gravado(1).value(QStringLiteral("LLP_TODOSPROPRIETARIOS")).toString(), QStringLiteral("N"));
    EXPECT_EQ(gravado(1).value(QStringLiteral("LLP_DESCRICAO")).toString(), QStringLiteral("CONDOMINIO (imóvel)")) << "the suffix only once";
}

// The link may go only together with the edited row, so the test first makes the save fail and
// then repeats it with an acceptable description.
TEST_F(ProgramacaoDoLancamento, AnEditedLinkedScheduleLosesItsPayableOnlyWithItsSave)
{
    executar(QStringLiteral("insert into LANCPRG (LLP_CODIGO, LLP_LOCACAO, LLP_DESCRICAO, LLP_VALOR, LLP_MESANOINI, LLP_QUANTPARC, LLP_LOCPROP, "
                            "LLP_REPASSAR, LLP_VENCIMENTO, LLP_REPASSARPARA, LLP_FORNECEDOR, LLP_CONTAPAGAR) "
                            "values (1, 1, 'JARDIM', 40, '03/24', 2, 'P', 'N', '2024-04-05', 'FORNECEDOR', 7, 12)"));
    executar(QStringLiteral("CREATE EXCEPTION E_TESTE 'recusado'"));
    // The trigger rejects one particular description, so the failure comes from the database
    // during the save, and the retry passes with the trigger still in place.
    executar(QStringLiteral("CREATE TRIGGER T_TESTE FOR LANCPRG BEFORE UPDATE AS BEGIN IF (NEW.LLP_DESCRICAO = 'RECUSADO') THEN EXCEPTION E_TESTE; END"));
    dialogos.aceitarTodos();
    ds::ClientDataSet &lg = dm.cds_LancPrg;
    lg.open();
    ASSERT_TRUE(lg.locate(QStringLiteral("LLP_CODIGO"), 1));
    lg.edit();
    lg.field(QStringLiteral("LLP_DESCRICAO")).setValue(QStringLiteral("RECUSADO"));
    // The release command is handed over with the save instead of being run beforehand; run on its
    // own first, it would clear the link even when the row is refused.
    EXPECT_FALSE(GravarComComandos(dm.cds_LancPrg, {ProgramacaoLancPrg::SoltarContaPagar(1)}));
    EXPECT_EQ(gravado(1).value(QStringLiteral("LLP_CONTAPAGAR")).toInt(), 12) << "a refused save keeps the link";

    // No new edit() is called, so the refused save has to leave the record open for changes.
    lg.field(QStringLiteral("LLP_DESCRICAO")).setValue(QStringLiteral("JARDINAGEM"));
    EXPECT_TRUE(GravarComComandos(dm.cds_LancPrg, {ProgramacaoLancPrg::SoltarContaPagar(1)}));
    EXPECT_TRUE(gravado(1).value(QStringLiteral("LLP_CONTAPAGAR")).isNull());
    EXPECT_EQ(gravado(1).value(QStringLiteral("LLP_DESCRICAO")).toString(), QStringLiteral("JARDINAGEM"));
}

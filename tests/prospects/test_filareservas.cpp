// The reservation queue of a property as the registry moves it: write-off,
// liquidation, reactivation, deletion and the manual sequence, each with the
// row in one transaction; the date rule and the reactivation refusal.
#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "RelogioTeste.h"
#include "common/data/FilaReservas.h"
#include "common/data/UDMSearch.h"
#include "prospects/RegrasReservas.h"

#include <gtest/gtest.h>

namespace filareservas_teste {

class FilaReservasTest : public ::testing::Test
{
protected:
    FilaReservasTest()
    {
        for (const char *sql : {
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (1, 'DONO')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_ATIVO, IM_EXCLUIDO, IM_STATUS, IM_OFERTA_VENDA, "
                 "IM_OFERTA_LOCACAO) values (2, 'AV. BRASIL, 200', 1, 'S', 'N', 'D', 'S', 'S')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_ATIVO, IM_EXCLUIDO, IM_STATUS, IM_OFERTA_VENDA, "
                 "IM_OFERTA_LOCACAO) values (3, 'RUA TRES, 3', 1, 'S', 'N', 'D', 'S', 'S')",
             })
            m.executar(QString::fromUtf8(sql));
        dialogos.aceitarTodos();
        m.dm.AtualizarStatusImovel = [](int) {};
    }

    // Reservations of property 2 in the order given, ending on those days of
    // March 2025, each from the day after the property's latest end (from
    // the 1st for the first), since periods of one property never overlap;
    // their codes.
    QList<int> reservar(const QList<int> &dias, int imovel = 2)
    {
        QList<int> codigos;
        Cadeia &re = m.dm.cds_reservas;
        if (!re.isActive())
            re.open();
        for (int dia : dias) {
            re.append();
            re.field(QStringLiteral("RE_NOME")).setValue(QStringLiteral("CLIENTE %1").arg(dia));
            re.field(QStringLiteral("RE_IMOVEL")).setText(QString::number(imovel));
            const QDate ultima = m.ler(QStringLiteral("select max(RE_DATAATE) from RESERVAS where RE_IMOVEL = %1").arg(imovel)).toDate();
            re.field(QStringLiteral("RE_DATARESERVA")).setValue(ultima.isValid() ? ultima.addDays(1) : QDate(2025, 3, 1));
            re.field(QStringLiteral("RE_DATAATE")).setValue(QDate(2025, 3, dia));
            re.post();
            codigos << re.field(QStringLiteral("RE_CODIGO")).asInteger();
        }
        return codigos;
    }

    int lugar(int codigo) const
    {
        return m.ler(QStringLiteral("select RE_PRIORIDADE from RESERVAS where RE_CODIGO = %1").arg(codigo)).toInt();
    }
    QList<int> lugares(const QList<int> &codigos) const
    {
        QList<int> l;
        for (int c : codigos)
            l << lugar(c);
        return l;
    }

    bool mudar(int codigo, const char *status)
    {
        Cadeia &re = m.dm.cds_reservas;
        EXPECT_TRUE(re.locate(QStringLiteral("RE_CODIGO"), codigo));
        return GravarStatusReserva(re, QString::fromLatin1(status));
    }

    DataModuloTeste m;
    TDMSearch busca{m.dm};
    RelogioTeste relogio{QDate(2025, 3, 1)};
    GravadorDialogos dialogos;
};

TEST_F(FilaReservasTest, WriteOffAndReactivationMoveTheQueue)
{
    struct Caso
    {
        const char *nome;
        int diaReativada;  // end date of the reactivated reservation
        QList<int> depois;  // places of the three after the reactivation
    };
    const Caso casos[] = {
        {"later than place 2's", 25, {1, 3, 2}},
        {"same as place 2's", 20, {1, 3, 2}},
        {"earlier than place 2's", 15, {1, 2, 3}},
    };
    for (const Caso &c : casos) {
        m.executar(QStringLiteral("delete from RESERVAS"));
        m.dm.cds_reservas.close();
        const QList<int> r = reservar({10, 12, 20});
        EXPECT_EQ(lugares(r), (QList<int>{1, 2, 3}));
        ASSERT_TRUE(mudar(r[1], "B"));
        EXPECT_EQ(lugares(r), (QList<int>{1, -2, 2})) << c.nome;
        EXPECT_EQ(m.dm.cds_reservas.field(QStringLiteral("RE_PRIORIDADE")).asInteger(), -2) << "the row is read again";
        m.executar(QStringLiteral("update RESERVAS set RE_DATAATE = '2025-03-%1' where RE_CODIGO = %2").arg(c.diaReativada).arg(r[1]));
        m.dm.cds_reservas.refreshRecord();
        ASSERT_TRUE(mudar(r[1], "A"));
        EXPECT_EQ(lugares(r), c.depois) << c.nome;
    }
}

TEST_F(FilaReservasTest, LiquidationDeletionAndFormerPlacesBeyondTheEnd)
{
    const QList<int> r = reservar({10, 12, 20, 22});
    ASSERT_TRUE(mudar(r[3], "L"));
    ASSERT_TRUE(mudar(r[0], "B"));
    EXPECT_EQ(lugares(r), (QList<int>{-1, 1, 2, -4}));
    // Its former place 4 is past the end of a queue of two: kept, a gap left.
    ASSERT_TRUE(mudar(r[3], "A"));
    EXPECT_EQ(lugar(r[3]), 4);

    // Deleting an active one closes its gap; written-off rows keep theirs.
    Cadeia &re = m.dm.cds_reservas;
    ASSERT_TRUE(re.locate(QStringLiteral("RE_CODIGO"), r[1]));
    re.deleteRecord();
    EXPECT_EQ(lugar(r[0]), -1);
    EXPECT_EQ(lugar(r[2]), 1);
    EXPECT_EQ(lugar(r[3]), 3);
    // A new one goes after the active ones, counted in its own transaction.
    const QList<int> nova = reservar({28});
    EXPECT_EQ(lugar(nova[0]), 3);
    // Another property's queue is its own.
    EXPECT_EQ(lugar(reservar({5}, 3)[0]), 1);
}

TEST_F(FilaReservasTest, AFailureAfterTheQueueMovedRollsTheQueueBack)
{
    const QList<int> r = reservar({10, 12, 20});
    // The last step of the write-off (the row's own place) is refused.
    m.executar(QStringLiteral("create exception E_TESTE 'falha'"));
    m.executar(QStringLiteral("create trigger T_FALHA for RESERVAS before update as begin "
                              "if (new.RE_PRIORIDADE < 0) then exception E_TESTE; end"));
    dialogos.limpar();
    EXPECT_FALSE(mudar(r[1], "B"));
    EXPECT_EQ(lugares(r), (QList<int>{1, 2, 3}));
    EXPECT_EQ(m.ler(QStringLiteral("select RE_STATUS from RESERVAS where RE_CODIGO = %1").arg(r[1])).toString(), "A");
    m.dm.cds_reservas.cancel();
}

TEST_F(FilaReservasTest, TheManualSequenceWritesTheActiveRowsByCode)
{
    const QList<int> r = reservar({10, 12, 20});
    ASSERT_TRUE(mudar(r[0], "B"));
    // Two active reservations under one name keep places of their own.
    m.executar(QStringLiteral("update RESERVAS set RE_NOME = 'MESMO' where RE_CODIGO in (%1, %2)").arg(r[1]).arg(r[2]));
    const QSqlDatabase db = m.db();
    EXPECT_FALSE(AplicarSequenciaReservas(db, 2, {r[2]})) << "another length";
    EXPECT_FALSE(AplicarSequenciaReservas(db, 2, {r[2], r[2]})) << "one reservation twice";
    EXPECT_FALSE(AplicarSequenciaReservas(db, 2, {r[2], r[0]})) << "a written-off one";
    EXPECT_EQ(lugares(r), (QList<int>{-1, 1, 2}));
    EXPECT_TRUE(AplicarSequenciaReservas(db, 2, {r[2], r[1]}));
    EXPECT_EQ(lugares(r), (QList<int>{-1, 2, 1}));
}

// The chain checks a new or changed period where it writes the row, whoever
// posts it: refused, nothing stored, the row left in edit as posted. An
// untouched period is not checked again, even one that overlaps from before.
TEST_F(FilaReservasTest, TheChainChecksAChangedPeriodWhereItWritesTheRow)
{
    const QList<int> r = reservar({10, 20});
    Cadeia &re = m.dm.cds_reservas;
    const auto periodos = [this] {
        return m.ler(QStringLiteral("select list(RE_DATARESERVA || '-' || RE_DATAATE, ' ') from RESERVAS")).toString();
    };
    const QString antes = periodos();
    const auto recusada = [&re](const QDate &ate) {
        try {
            re.post();
        } catch (const PeriodoReservaOcupado &e) {
            EXPECT_EQ(e.mensagem(), MensagemDataReservaRecusada(ate));
            return true;
        }
        return false;
    };
    re.append();
    re.field(QStringLiteral("RE_NOME")).setValue(QStringLiteral("NOVA"));
    re.field(QStringLiteral("RE_IMOVEL")).setText(QStringLiteral("2"));
    re.field(QStringLiteral("RE_DATARESERVA")).setValue(QDate(2025, 3, 5));
    re.field(QStringLiteral("RE_DATAATE")).setValue(QDate(2025, 3, 6));
    EXPECT_TRUE(recusada(QDate(2025, 3, 10)));
    EXPECT_EQ(re.state(), ds::DataSetState::Insert);
    EXPECT_EQ(re.field(QStringLiteral("RE_DATARESERVA")).asDate(), QDate(2025, 3, 5));
    re.cancel();
    ASSERT_TRUE(re.locate(QStringLiteral("RE_CODIGO"), r[1]));
    re.edit();
    re.field(QStringLiteral("RE_DATARESERVA")).setValue(QDate(2025, 3, 9));
    EXPECT_TRUE(recusada(QDate(2025, 3, 10)));
    EXPECT_EQ(re.state(), ds::DataSetState::Edit);
    re.cancel();
    EXPECT_EQ(periodos(), antes);

    m.executar(QStringLiteral("update RESERVAS set RE_DATARESERVA = '2025-03-01' where RE_CODIGO = %1").arg(r[1]));
    re.refreshRecord();
    re.edit();
    re.field(QStringLiteral("RE_NOME")).setValue(QStringLiteral("OUTRO NOME"));
    EXPECT_FALSE(recusada({}));
    EXPECT_EQ(re.state(), ds::DataSetState::Browse);
    EXPECT_EQ(m.ler(QStringLiteral("select RE_NOME || ' ' || RE_DATARESERVA from RESERVAS where RE_CODIGO = %1").arg(r[1])).toString(),
              QStringLiteral("OUTRO NOME 2025-03-01"));
}

TEST_F(FilaReservasTest, DatesAndReactivationRefusals)
{
    const QSqlDatabase db = m.db();
    const QList<int> r = reservar({10, 20});
    ASSERT_TRUE(mudar(r[1], "B"));
    // From 01/03 to the 10th and from the 11th to the 20th (the second
    // written off, which still counts).
    struct Caso
    {
        QDate inicio, fim;
        int propria;
        QDate ultima;  // invalid: accepted
    };
    const QDate d20(2025, 3, 20);
    const Caso casos[] = {
        {QDate(2025, 3, 21), QDate(2025, 3, 25), 0, {}},
        {QDate(2025, 3, 20), QDate(2025, 3, 20), 0, d20},
        // The latest end among the reservations it overlaps, not of all of them.
        {QDate(2025, 3, 5), QDate(2025, 3, 5), 0, QDate(2025, 3, 10)},
        {QDate(2025, 3, 5), QDate(2025, 3, 15), 0, d20},
        {QDate(2025, 3, 5), QDate(2025, 3, 15), r[1], QDate(2025, 3, 10)},
        {QDate(2025, 3, 11), QDate(2025, 3, 19), r[1], {}},
        // Wrapping both, given backwards, or by one date only.
        {QDate(2025, 2, 1), QDate(2025, 4, 1), 0, d20},
        {QDate(2025, 4, 1), QDate(2025, 2, 1), 0, d20},
        {{}, QDate(2025, 3, 12), 0, d20},
        {QDate(2025, 2, 28), {}, 0, {}},
        {{}, {}, 0, {}},
    };
    for (const Caso &c : casos) {
        const ConferenciaDataReserva d = ConferirPeriodoReserva(db, 2, c.inicio, c.fim, c.propria);
        EXPECT_EQ(d.aceita, !c.ultima.isValid()) << c.inicio.toString().toStdString() << " " << c.fim.toString().toStdString();
        EXPECT_EQ(d.ultima, c.ultima) << c.inicio.toString().toStdString();
    }
    EXPECT_TRUE(ConferirPeriodoReserva(db, 3, QDate(2025, 3, 5), QDate(2025, 3, 5), 0).aceita) << "another property";
    const QDate d1(2025, 3, 1), d10(2025, 3, 10);
    EXPECT_FALSE(PeriodoReservaAlterado(db, r[0], 2, d1, d10));
    EXPECT_TRUE(PeriodoReservaAlterado(db, r[0], 2, d1, d20));
    EXPECT_TRUE(PeriodoReservaAlterado(db, r[0], 2, d10, d10));
    EXPECT_TRUE(PeriodoReservaAlterado(db, r[0], 3, d1, d10));
    EXPECT_TRUE(PeriodoReservaAlterado(db, 0, 2, d1, d10)) << "not stored yet";
    EXPECT_EQ(MensagemDataReservaRecusada(QDate(2025, 3, 20)), QString::fromUtf8("Desculpe, já existe uma reserva até a data 20/03/2025 para este imóvel!"));

    EXPECT_FALSE(ReativacaoRecusada(db, 2));
    struct Refusal
    {
        const char *sql;
        bool recusada;
    };
    for (const Refusal &c : {
             Refusal{"insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_EXCLUIDA) values (1, 2, 'S')", false},
             Refusal{"insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_EXCLUIDA, LO_DATAFIMLOCACAO) values (2, 2, 'N', '2024-01-01')", true},
         }) {
        m.executar(QString::fromLatin1(c.sql));
        EXPECT_EQ(ReativacaoRecusada(db, 2), c.recusada) << c.sql;
    }
    EXPECT_FALSE(ReativacaoRecusada(db, 3));
    m.executar(QStringLiteral("insert into VENDAS (VE_CODIGO, VE_IMOVEL, VE_EXCLUIDA) values (1, 3, 'S')"));
    EXPECT_TRUE(ReativacaoRecusada(db, 3)) << "an archived sale";
}

} // namespace filareservas_teste

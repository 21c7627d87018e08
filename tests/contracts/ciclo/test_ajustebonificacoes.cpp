/*
 * Tests the task that ends contract bonuses whose period has run out. inserirContrato() stores a
 * contract with its history row, AjustarBonificacoes() processes the whole table, and linha()
 * shows what became of one contract. The result depends on the test clock, so it is set before the
 * task runs. The task returns the contracts whose months it can't read, and reports those locked
 * by another station through a separate list.
 */
#include "contracts/ciclo/AjusteBonificacoes.h"

#include "DataModuloTeste.h"
#include "RelogioTeste.h"
#include "TravaOutraEstacao.h"
#include "common/library/ArquivosIni.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace ajustebonificacoes_teste {

// Rent 1000, fee 8 %, bonus 10 % for three months from 03/24, history row = code.
void inserirContrato(const DataModuloTeste &m, int codigo, const char *antecipado, const char *verificada,
                     const char *excluida = "N", const char *rescindido = "N", const char *inicio = "03/24")
{
    // The fee of 76.50 is 8.5 % of 900, the rent less the bonus of 100. An empty `verificada` is
    // stored as null, so that argument brings its own quotes while the others are quoted in the
    // SQL.
    m.executar(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_VALOR, LO_TAXAADM, LO_TAXAADMVALOR, LO_DESCONTO, LO_DESCONTOVALOR, "
                              "LO_COBRAALUGUELANTECIPADO, LO_BONIFICACAO_ULTIMAVERIF, LO_EXCLUIDA, LO_CONTRATORESCINDIDO, "
                              "LO_BONIFICACAO_MESINICIO, LO_BONIFICACAO_PERIODO, LO_BONIFICACAO_CODIGO) "
                              "values (%1, 1000, 8.5, 76.50, 10, 100, '%2', %3, '%4', '%5', '%6', 3, %1)")
                   .arg(codigo)
                   .arg(QString::fromLatin1(antecipado),
                        *verificada ? QStringLiteral("'%1'").arg(QString::fromLatin1(verificada)) : QStringLiteral("null"),
                        QString::fromLatin1(excluida), QString::fromLatin1(rescindido), QString::fromLatin1(inicio)));
    m.executar(QStringLiteral("insert into BONIFICACAO_HISTORICO (BH_CODIGO, BH_LOCACAO) values (%1, %1)").arg(codigo));
}

// Joins the history by the contract's code rather than by LO_BONIFICACAO_CODIGO, because the task
// sets that column to -1 and the closed row would no longer be found. This works only because
// inserirContrato() gives both rows the same code.
QString linha(const DataModuloTeste &m, int codigo)
{
    SqlQuery q(m.db());
    q.setSql(QStringLiteral("select LO_DESCONTO, LO_DESCONTOVALOR, LO_TAXAADMVALOR, LO_BONIFICACAO_MESINICIO, LO_BONIFICACAO_PERIODO, "
                            "LO_BONIFICACAO_CODIGO, LO_BONIFICACAO_ULTIMAVERIF, BH_DATAFIM from LOCACOES "
                            "left join BONIFICACAO_HISTORICO on BH_CODIGO = %1 where LO_CODIGO = %1")
                 .arg(codigo));
    q.open();
    QStringList r;
    for (int i = 0; i < q.fieldNames().size(); ++i)
        r << (q.value(i).isNull() ? QString() : q.value(i).typeId() == QMetaType::QDate ? q.value(i).toDate().toString(Qt::ISODate) : q.value(i).toString());
    return r.join(u'|');
}

} // namespace ajustebonificacoes_teste
using namespace ajustebonificacoes_teste;

TEST(AjusteBonificacoes, EncerraSoOsBonusVencidosEPulaOsIlegiveis)
{
    // The bonus covers 03/24, 04/24 and 05/24. In June a contract paid in advance is charged for
    // June, past the end, while one paid in arrears is still charged for May, the last month with
    // a bonus.
    DataModuloTeste m;
    RelogioTeste relogio(QDate(2024, 6, 15));
    inserirContrato(m, 1, "S", "05/24");             // advance: expires in June
    inserirContrato(m, 2, "N", "");                  // arrears: still charging May
    inserirContrato(m, 3, "S", "06/24");             // already checked this month
    inserirContrato(m, 4, "S", "", "N", "S");         // terminated
    inserirContrato(m, 5, "S", "", "S");              // archived
    inserirContrato(m, 6, "S", "xx/24");             // unreadable check month
    inserirContrato(m, 7, "S", "", "N", "N", "3/24"); // unreadable start month
    inserirContrato(m, 8, "S", "");                  // after the unreadable ones

    // The bonus code equals the contract code, hence the placeholder. The two empty fields at the
    // end are the last check and the end date of the history row.
    const QString intocado = QStringLiteral("10|100|76.5|03/24|3|%1||");
    EXPECT_EQ(AjustarBonificacoes(m.db()), (QList<int>{6, 7}));
    // Without the bonus the fee is 8.5 % of 1000, which is 85. Start and period are emptied, and
    // the last check holds the month being charged.
    EXPECT_EQ(linha(m, 1), QStringLiteral("0|0|85|||-1|06/24|2024-06-15")) << "fee on the full rent";
    EXPECT_EQ(linha(m, 2), QStringLiteral("10|100|76.5|03/24|3|2|05/24|"));
    // Its bonus has run out too, but a last check equal to the month being charged makes the task
    // pass over it.
    EXPECT_EQ(linha(m, 3), QStringLiteral("10|100|76.5|03/24|3|3|06/24|"));
    EXPECT_EQ(linha(m, 4), intocado.arg(4));
    EXPECT_EQ(linha(m, 5), intocado.arg(5));
    EXPECT_EQ(linha(m, 6), QStringLiteral("10|100|76.5|03/24|3|6|xx/24|"));
    EXPECT_EQ(linha(m, 8), QStringLiteral("0|0|85|||-1|06/24|2024-06-15"));

    // The arrears contract is checked again at every opening without being
    // rewritten, and ends in July.
    m.executar(QStringLiteral("update LOCACOES set LO_BONIFICACAO_ULTIMAVERIF = '05/24' where LO_CODIGO = 2"));
    // Counted after the update above, so that only rows the task itself adds to LOG would show as
    // a difference.
    const QVariant logAntes = m.ler(QStringLiteral("select count(*) from LOG"));
    AjustarBonificacoes(m.db());
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from LOG")), logAntes);
    // In July the arrears contract is charged for June, so its bonus ends now, with 06/24 as the
    // month checked.
    relogio.definir(QDateTime(QDate(2024, 7, 1), QTime(8, 0)));
    AjustarBonificacoes(m.db());
    EXPECT_EQ(linha(m, 2), QStringLiteral("0|0|85|||-1|06/24|2024-07-01"));
}

// Another workstation holds a contract: the task leaves that one as it was
// after the workstation's limit, does the others and names it; at the next
// opening, with the contract free, it is done.
TEST(AjusteBonificacoes, ContratoTravadoEmOutraEstacaoFicaParaDepois)
{
    DataModuloTeste m;
    RelogioTeste relogio(QDate(2024, 6, 15));
    inserirContrato(m, 1, "S", "05/24");
    inserirContrato(m, 2, "S", "05/24");
    QString naoUsado;
    // Shortens the wait for a lock, so that the run below stays under its 4000 ms bound. It has to
    // be written before the task runs.
    LerGravarIniSistema(QStringLiteral("GRAVA"), QStringLiteral("CONFIG"), QStringLiteral("EsperaTrava"), QStringLiteral("1"), naoUsado);
    DadosConexao dados;
    dados.banco = m.inst.caminhoBanco();
    dados.senha = m.db().password();
    const QString vencido = QStringLiteral("0|0|85|||-1|06/24|2024-06-15");
    {
        // The second connection holds contract 1 for as long as this object lives, so the inner
        // block sets how long the lock lasts.
        TravaOutraEstacao outra(dados, QStringLiteral("select LO_CODIGO from LOCACOES where LO_CODIGO = 1 with lock"));
        QList<int> travados;
        QElapsedTimer tempo;
        tempo.start();
        // The returned list is for unreadable months only. A locked contract goes into `travados`
        // instead.
        EXPECT_TRUE(AjustarBonificacoes(m.db(), &travados).isEmpty());
        EXPECT_LT(tempo.elapsed(), 4000);
        EXPECT_EQ(travados, QList<int>{1});
        EXPECT_EQ(MensagemBonificacoesTravadas(travados),
                  QStringLiteral("Bonificação da locação \"0001\": outra estação de trabalho está alterando esta locação agora. "
                                 "Tente novamente em alguns instantes."));
        EXPECT_EQ(MensagemBonificacoesTravadas({}), QString());
    }
    EXPECT_EQ(linha(m, 1), QStringLiteral("10|100|76.5|03/24|3|1|05/24|"));
    EXPECT_EQ(linha(m, 2), vencido);

    // A fresh list, so that its being empty shows this run met no lock.
    QList<int> travados;
    AjustarBonificacoes(m.db(), &travados);
    EXPECT_TRUE(travados.isEmpty());
    EXPECT_EQ(linha(m, 1), vencido);
}

// The confirmed titles due for a write-off at the bank, on a real database:
// which are listed by whose days, and the window's write-off of all of them
// with the bank instruction recorded.
#include "Captura.h"
#include "GravadorDialogos.h"
#include "QuitacaoTitulosTeste.h"
#include "RelogioTeste.h"
#include "collection/UPossiveisTitulosBaixados.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace possiveistitulosbaixados_teste {

// A radio button takes a click on its mark, wherever the layout stretched it.
void Marcar(QRadioButton *opcao)
{
    // The click lands 6 pixels from the left edge, at mid-height. A plain click aims at the
    // widget's centre, which on a stretched button can lie past the text and leave the option
    // unmarked.
    QTest::mouseClick(opcao, Qt::LeftButton, {}, QPoint(6, opcao->height() / 2));
}

class PossiveisTitulosBaixadosTest : public ::testing::Test
{
protected:
    PossiveisTitulosBaixadosTest()
    {
        PrepararContasQuitacao(m);
        m.executar(QStringLiteral("update CONFIGURACOES set CF_BOLETODIASBAIXA = 5"));
        m.executar(QStringLiteral("insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_BOLETODIASBAIXA) values (8, 'S', 0)"));
        // Due on the 10th: account 0 by the main settings' 5 days, account 8 by its 0, account 7 (null days) by the main settings'.
        InserirTituloPago(m, 0, "10", "00001.0725", {{}}, "CONFIRMADO");
        InserirTituloPago(m, 8, "11", "00002.0725", {{.locacao = 2}}, "CONFIRMADO");
        InserirTituloPago(m, 7, "12", "00003.0725", {{.locacao = 3}}, "CONFIRMADO");
        InserirTituloPago(m, 0, "13", "00001.0825", {{}}, "ATIVO");
        // These updates have no where clause, so they must follow the inserts: all four titles
        // then share one due date and value. Title 13 stays ATIVO and must not appear in a list on
        // a day when the others do.
        m.executar(QStringLiteral("update REMESSA set RM_DATAVENCIMENTO = '2025-07-10', RM_DOCUMENTOVALOR = 1000"));
        m.executar(QStringLiteral("update REMESSA set RM_REMESSANOME = '' where RM_NOSSONUMERO = '11'"));
    }

    // Writes each listed title as account/number and the day of its last day, so "0/10 14" is
    // title 10 of account 0, last day the 14th.
    QString listados(const QDate &hoje) const
    {
        QStringList l;
        for (const TituloParaBaixa &t : TitulosParaBaixar(m.db(), hoje))
            l << QStringLiteral("%1/%2 %3").arg(t.chave.conta).arg(t.chave.nossoNumero, t.ultimoDia.toString(QStringLiteral("dd")));
        return l.join(QStringLiteral(", "));
    }

    DataModuloTeste m;
    RelogioTeste relogio{QDate(2025, 7, 14)};
    GravadorDialogos dialogos;
};

// The last day is the due date plus the account's days, less one. Due on the 10th, 5 days give the
// 14th and 0 days give the 9th. A title is listed from that day on and stays listed afterwards, as
// 8/11 is still there on the 13th and 14th.
TEST_F(PossiveisTitulosBaixadosTest, ListedFromTheLastDayOfItsAccountsDays)
{
    struct Caso
    {
        int dia;
        const char *listados;
    };
    for (const Caso &c : {Caso{8, ""}, Caso{9, "8/11 09"}, Caso{13, "8/11 09"}, Caso{14, "0/10 14, 7/12 14, 8/11 09"}})
        EXPECT_EQ(listados(QDate(2025, 7, c.dia)).toStdString(), c.listados) << c.dia;
}

TEST_F(PossiveisTitulosBaixadosTest, WritingOffAllRecordsTheInstructionForTitlesSentInAFile)
{
    // Takes occurrence code 1 of title 10 beforehand, so the write-off has to number its own
    // occurrence 2, while title 12, which has none, starts at 1.
    m.executar(QStringLiteral("insert into REMESSAOCORRENCIA (RO_CONTA, RO_NOSSONUMERO, RO_CODIGO, RO_OCORRENCIA) values (0, '10', 1, 'X')"));
    TFrm_PossiveisTitulosBaixados janela(nullptr, m.db());
    janela.DefinirCabecalho(QStringLiteral("Boletos para enviar baixa ao banco"), QStringLiteral("texto"));
    janela.show();
    capturar(janela, "possiveis_titulos_baixados");
    EXPECT_EQ(listados(QDate(2025, 7, 14)).toStdString(), "0/10 14, 7/12 14, 8/11 09");
    ASSERT_EQ(janela.GridTitulos->rowCount(), 3);
    // Three titles with one item apiece, yet one row: the item grid follows the current title.
    EXPECT_EQ(janela.GridItens->rowCount(), 1);
    EXPECT_TRUE(janela.RbBaixar->isChecked());
    EXPECT_FALSE(janela.Db3->isEnabled());
    // Db3 opens with the settling option alone; going back to RbBaixar restores the write-off
    // before the run.
    Marcar(janela.RbLiquidar);
    EXPECT_TRUE(janela.Db3->isEnabled());
    Marcar(janela.RbBaixar);
    Marcar(janela.RbTodos);
    ASSERT_TRUE(janela.RbTodos->isChecked());
    QTest::mouseClick(janela.BtnBaixar, Qt::LeftButton);

    EXPECT_EQ(janela.GridTitulos->rowCount(), 0);
    // The payment date is the test clock's day and the paid value is the document value set in the
    // constructor.
    EXPECT_EQ(m.ler(QStringLiteral("select list(T, '; ') from (select RM_CONTA || '/' || trim(RM_NOSSONUMERO) || ' ' || RM_SITUACAO || ' ' || RM_DATAPGTO "
                                   "|| ' ' || RM_VALORPAGO as T from REMESSA where RM_SITUACAO = 'BAIXADOMAN' order by RM_CONTA)"))
                  .toString()
                  .toStdString(),
              "0/10 BAIXADOMAN 2025-07-14 1000.00; 7/12 BAIXADOMAN 2025-07-14 1000.00; 8/11 BAIXADOMAN 2025-07-14 1000.00");
    // "11" never went out in a file; "10" had an occurrence already.
    EXPECT_EQ(m.ler(QStringLiteral("select list(T, '; ') from (select RO_CONTA || '/' || trim(RO_NOSSONUMERO) || ' ' || RO_CODIGO || ' ' || RO_OCORRENCIA "
                                   "|| ' ' || RO_ENVIADO || ' ' || RO_DATA as T from REMESSAOCORRENCIA where RO_OCORRENCIA <> 'X' order by RO_CONTA)"))
                  .toString()
                  .toStdString(),
              "0/10 2 TOREMESSABAIXAR N 2025-07-14; 7/12 1 TOREMESSABAIXAR N 2025-07-14");
    // The whole write-off must run without asking or telling the user anything.
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
    QTest::mouseClick(janela.BtnFechar, Qt::LeftButton);
    EXPECT_FALSE(janela.isVisible());
}

} // namespace possiveistitulosbaixados_teste

/*
 * Exercises internal messaging against a test database, first through the free functions that
 * validate, send, list, mark as read and delete, then through two windows opened for users 1 and
 * 2. A personal message becomes two rows of CHAT, one for each side, while a general notice is a
 * single row. The tests follow those rows both through the module's own queries and by reading the
 * table directly. Each test that touches the database builds its own DataModuloTeste, but the
 * steps inside a test work on rows left by earlier steps, so their order matters.
 */
#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "shell/mensagens/ComunicacaoInterna.h"
#include "shell/mensagens/UComunicacaoInterna.h"
#include "platform/ui/DbGrid.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace ComunicacaoInterna;

namespace comunicacaointerna_teste {

QList<int> Codigos(const DataModuloTeste &dm, Caixa caixa, int usuario)
{
    SqlQuery q(dm.db());
    q.setSql(SqlLista(caixa));
    // The parameter is bound for the personal boxes alone; with Caixa::Geral the usuario argument
    // is ignored, which is why callers pass 0.
    if (caixa != Caixa::Geral)
        q.setParam(QStringLiteral("USUARIO"), usuario);
    QList<int> codigos;
    for (q.open(); !q.eof(); q.next())
        codigos << q.asInteger(QStringLiteral("CH_CODIGO"));
    return codigos;
}

} // namespace comunicacaointerna_teste
using namespace comunicacaointerna_teste;

TEST(ComunicacaoInterna, ValidarEnvio)
{
    // The second argument lifts the need for a recipient, not the need for text: blanks and a line
    // break alone still count as an empty message.
    EXPECT_EQ(ValidarEnvio(QStringLiteral(" \n "), true, 0), QStringLiteral("Por favor, preencha o campo mensagem antes de enviar!"));
    EXPECT_EQ(ValidarEnvio(QStringLiteral("oi"), false, 0),
              QStringLiteral("Por favor, selecione o usuário que receberá a mensagem antes de enviar!"));
    // An empty result means the message may go: either a recipient code is given, or it is for
    // everyone and code 0 is accepted.
    EXPECT_TRUE(ValidarEnvio(QStringLiteral("oi"), false, 2).isEmpty());
    EXPECT_TRUE(ValidarEnvio(QStringLiteral("oi"), true, 0).isEmpty());
}

TEST(ComunicacaoInterna, CadaLadoComSuaCopia)
{
    DataModuloTeste dm;
    const int ana = 1, bia = 2;
    EnviarPessoal(dm.db(), ana, bia, QStringLiteral("Chaves"), QStringLiteral("Deixei as chaves na recepção"));
    EnviarGeral(dm.db(), ana, QStringLiteral("Aviso"), QStringLiteral("Reunião às 9h"));

    const QList<int> enviadasAna = Codigos(dm, Caixa::Enviadas, ana);
    const QList<int> recebidasBia = Codigos(dm, Caixa::Recebidas, bia);
    // These sizes are asserted because the lines below index element 0, which must not happen on
    // an empty list.
    ASSERT_EQ(enviadasAna.size(), 1);
    ASSERT_EQ(recebidasBia.size(), 1);
    EXPECT_NE(enviadasAna[0], recebidasBia[0]);
    EXPECT_TRUE(Codigos(dm, Caixa::Recebidas, ana).isEmpty());
    EXPECT_TRUE(Codigos(dm, Caixa::Enviadas, bia).isEmpty());
    const QList<int> gerais = Codigos(dm, Caixa::Geral, 0);
    ASSERT_EQ(gerais.size(), 1);

    // Read: only the reader's copy, once.
    EXPECT_FALSE(MarcarLida(dm.db(), enviadasAna[0], bia));
    EXPECT_TRUE(MarcarLida(dm.db(), recebidasBia[0], bia));
    // The repeat returns false because the row is already read, so the result tells whether this
    // very call marked it.
    EXPECT_FALSE(MarcarLida(dm.db(), recebidasBia[0], bia));
    EXPECT_EQ(dm.ler(QStringLiteral("SELECT CH_LIDA FROM CHAT WHERE CH_CODIGO = %1").arg(enviadasAna[0])).toString(), QStringLiteral("0"));
    EXPECT_FALSE(dm.ler(QStringLiteral("SELECT CH_LIDAEM FROM CHAT WHERE CH_CODIGO = %1").arg(recebidasBia[0])).toString().isEmpty());

    // Each side deletes its own copy; nobody deletes the other's.
    EXPECT_FALSE(Excluir(dm.db(), Caixa::Recebidas, recebidasBia[0], ana));
    EXPECT_TRUE(Excluir(dm.db(), Caixa::Recebidas, recebidasBia[0], bia));
    EXPECT_EQ(Codigos(dm, Caixa::Enviadas, ana), enviadasAna);
    // The box must match the row as well as the user: bia is turned down because she did not write
    // the notice, and ana because she names a personal row under Caixa::Geral.
    EXPECT_FALSE(Excluir(dm.db(), Caixa::Geral, gerais[0], bia));
    EXPECT_FALSE(Excluir(dm.db(), Caixa::Geral, enviadasAna[0], ana));
    EXPECT_TRUE(Excluir(dm.db(), Caixa::Geral, gerais[0], ana));
    // Three rows were written, two for the personal message and one for the notice; with bia's
    // copy and the notice gone, ana's sent copy is the one left.
    EXPECT_EQ(dm.ler(QStringLiteral("SELECT COUNT(*) FROM CHAT")).toInt(), 1);
}

TEST(ComunicacaoInterna, SegundaCopiaRecusadaNaoDeixaMetade)
{
    DataModuloTeste dm;
    dm.executar(QStringLiteral("CREATE EXCEPTION E_TESTE 'recusada'"));
    // The trigger rejects just the insert that fills CH_CAIXA_RECEBIDAS, so the sender's row could
    // stay behind if the two inserts did not stand or fall together.
    dm.executar(QStringLiteral("CREATE TRIGGER T_TESTE FOR CHAT BEFORE INSERT AS BEGIN IF (NEW.CH_CAIXA_RECEBIDAS IS NOT NULL) "
                               "THEN EXCEPTION E_TESTE; END"));
    EXPECT_ANY_THROW(EnviarPessoal(dm.db(), 1, 2, QStringLiteral("s"), QStringLiteral("m")));
    EXPECT_EQ(dm.ler(QStringLiteral("SELECT COUNT(*) FROM CHAT")).toInt(), 0);
}

TEST(ComunicacaoInterna, DoisUsuariosPelaJanela)
{
    DataModuloTeste dm;
    dm.executar(QStringLiteral("insert into USUARIO (US_CODIGO, US_USUARIO, US_COMUNICACAOINTERNA) values (1, 'ANA', 'S')"));
    dm.executar(QStringLiteral("insert into CORRETOR (CO_CODIGO, CO_NOME) values (7, 'BIA CORRETORA')"));
    dm.executar(QStringLiteral("insert into USUARIO (US_CODIGO, US_USUARIO, US_COMUNICACAOINTERNA, US_CORRETOR) "
                               "values (2, 'BIA', 'S', 7)"));
    GravadorDialogos dialogos;

    TFrm_ComunicacaoInterna ana(dm.dm, 1);
    ana.show();
    EXPECT_TRUE(ana.GridUsuarios->isVisible());
    // Every user takes part, broker or not; the grid shows code and name only.
    ASSERT_EQ(ana.cds_usuarios->recordCount(), 2);
    ASSERT_TRUE(ana.cds_usuarios->locate(QStringLiteral("US_USUARIO"), QStringLiteral("BIA")));
    EXPECT_EQ(ana.cds_usuarios->field(QStringLiteral("CO_NOME")).asString(), QStringLiteral("BIA CORRETORA"));
    EXPECT_EQ(ana.GridUsuarios->model()->columnCount(), 2);
    dialogos.responder(Dialogos::Ok);
    QTest::keyClick(ana.EdtMensagem, Qt::Key_Return);
    EXPECT_EQ(dialogos.textos(), QStringList{"Por favor, preencha o campo mensagem antes de enviar!"});
    dialogos.limpar();
    // The recipient is the current row of cds_usuarios, so BIA is located again before the message
    // is sent.
    ASSERT_TRUE(ana.cds_usuarios->locate(QStringLiteral("US_USUARIO"), QStringLiteral("BIA")));
    ana.EdtAssunto->setText(QStringLiteral("Chaves"));
    ana.EdtMensagem->setPlainText(QStringLiteral("Na recepção"));
    QTest::keyClick(ana.EdtMensagem, Qt::Key_Return);
    EXPECT_TRUE(ana.EdtMensagem->toPlainText().isEmpty());
    // Clicking at (5, 5) hits the indicator; the default centre of a wide check box can fall
    // outside its clickable area.
    QTest::mouseClick(ana.CBPublicarparaTodos, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(ana.GridUsuarios->isVisible());
    ana.EdtMensagem->setPlainText(QStringLiteral("Reunião às 9h"));
    QTest::mouseClick(ana.BtnEnviar, Qt::LeftButton);
    // Calling the timer's slot directly reloads the datasets without waiting for its interval.
    ana.TimerCHATTimer();
    EXPECT_EQ(ana.cds_chat->recordCount(), 1);
    EXPECT_EQ(ana.cds_chat_GERAL->recordCount(), 1);
    EXPECT_EQ(ana.cds_chat->field(QStringLiteral("US_USUARIO")).asString(), QStringLiteral("BIA"));

    TFrm_ComunicacaoInterna bia(dm.dm, 2);
    bia.show();
    ASSERT_EQ(bia.cds_chat_RECEBIDO->recordCount(), 1);
    EXPECT_EQ(bia.cds_chat_RECEBIDO->field(QStringLiteral("US_USUARIO")).asString(), QStringLiteral("ANA"));
    // Read once it has stood 1.8 s as the current row, not before.
    QTest::qWait(1000);
    EXPECT_EQ(dm.ler(QStringLiteral("SELECT CH_LIDA FROM CHAT WHERE CH_CAIXA_RECEBIDAS = 2")).toString(), QStringLiteral("0"));
    // The two waits add up to 2.5 s, which leaves 0.7 s to spare beyond the 1.8 s delay.
    QTest::qWait(1500);
    EXPECT_EQ(dm.ler(QStringLiteral("SELECT CH_LIDA FROM CHAT WHERE CH_CAIXA_RECEBIDAS = 2")).toString(), QStringLiteral("1"));
    EXPECT_EQ(dm.ler(QStringLiteral("SELECT CH_LIDA FROM CHAT WHERE CH_CAIXA_ENVIADAS = 1")).toString(), QStringLiteral("0"));

    // The general notice is the author's to delete.
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(bia.BtnExcluirGeral, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto,
              QStringLiteral("Desculpe, a exclusão das mensagens gerais somente podem ser executadas pelo remetente!"));
    QTest::mouseClick(bia.BtnExcluirRecebida, Qt::LeftButton);
    EXPECT_EQ(bia.cds_chat_RECEBIDO->recordCount(), 0);
    ana.TimerCHATTimer();
    QTest::mouseClick(ana.BtnExcluirGeral, Qt::LeftButton);
    EXPECT_EQ(ana.cds_chat_GERAL->recordCount(), 0);
    EXPECT_EQ(ana.cds_chat->recordCount(), 1);
    QTest::mouseClick(ana.BtnExcluirEnviada, Qt::LeftButton);
    EXPECT_EQ(dm.ler(QStringLiteral("SELECT COUNT(*) FROM CHAT")).toInt(), 0);

    QTest::mouseClick(ana.ImgRecolher, Qt::LeftButton);
    // The same image toggles the panel: the first click caps it at 38 by 28, the second gives back
    // 1026 by 559.
    EXPECT_EQ(ana.pnMensagem->maximumSize(), QSize(38, 28));
    QTest::mouseClick(ana.ImgRecolher, Qt::LeftButton);
    EXPECT_EQ(ana.pnMensagem->maximumSize(), QSize(1026, 559));
}

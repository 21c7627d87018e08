// From the bank collection screen, by clicks: "&Retorno" opens the return
// screen, a bank 000 file is chosen in its file dialog and applied, the
// criticisms and the changed titles are shown, and the collection list and
// its warning follow; "&Apropriação" shows the same titles again.
#include "../collection/QuitacaoTitulosTeste.h"
#include "CaminhosTeste.h"
#include "EscolhaRetorno.h"
#include "Captura.h"
#include "EsperaModal.h"
#include "GravadorDialogos.h"
#include "RelogioTeste.h"
#include "bank_return/UApropriaRetorno.h"
#include "bank_return/UUltimaApropriacao.h"
#include "collection/UApropriaRetornoCritica.h"
#include "collection/UCobrancaBancaria.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace retornocobranca_teste {

// Walks the screen's own data set and joins number and state, as in "42 ATIVO, 43 ATIVO". It reads
// what the screen has loaded, not the database, so it shows whether the list was read again. The
// cursor is left at the end.
QString Situacoes(TFrm_CobrancaBancaria &t)
{
    QStringList r;
    for (t.Titulos.first(); !t.Titulos.eof(); t.Titulos.next())
        r << t.Titulos.field(QStringLiteral("RM_NOSSONUMERO")).asString().trimmed() + u' '
                 + t.Titulos.field(QStringLiteral("RM_SITUACAO")).asString().trimmed();
    return r.join(QStringLiteral(", "));
}

// The modal windows are driven by callbacks prepared before the click that opens them. Values
// gathered inside are kept in locals of the test and checked once the windows have closed.
TEST(RetornoCobranca, AReturnAppliedFromTheCollectionScreenMovesItsListAndWarning)
{
    DataModuloTeste m;
    RelogioTeste relogio{QDate(2025, 7, 14)};
    GravadorDialogos dialogos;
    PrepararContasQuitacao(m);
    // Titles 42 and 43 went out in file CB0001 on 01/07 and were never confirmed.
    InserirTituloPago(m, 0, "42", "00001.0725", {{}}, "ATIVO");
    InserirTituloPago(m, 0, "43", "00002.0725", {{.locacao = 2}}, "ATIVO");
    m.executar(QStringLiteral("update REMESSA set RM_DOCUMENTODATA = '2025-07-01', RM_DATAPGTO = null"));
    m.executar(QStringLiteral("update CONFIGURACOES set CF_COBRANCAREGISTRO = 'Registrada'"));
    // The bank's file: 42 and 43 paid, 99 unknown.
    QTemporaryDir pasta;
    // The run gets a copy in a temporary folder, so whatever it does to the file leaves the source
    // tree alone.
    const QString arquivo = pasta.filePath(QStringLiteral("CB140701.RET"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELQ_SOURCE_DIR "/tests/bank_return/dados/CB140701.RET"), arquivo));
    // These actions are shared state that outlives the test. The copy is taken before the
    // registration below, and the guard puts it back even when an ASSERT leaves early.
    const AcoesTitulos antes = AcoesDosTitulos();
    const auto devolver = qScopeGuard([&] { AcoesDosTitulos() = antes; });
    // The lambda holds m by reference. The guard is declared after m and so runs before m is
    // destroyed, leaving no registered action that points to a dead object.
    RegistrarJanelasRetorno([&m] { return m.db(); });

    // Shown: the warning panel and its message.
    dialogos.responder(Dialogos::Ok);
    // The answer has to be queued by now, because showing the screen already raises the warning
    // message.
    TFrm_CobrancaBancaria t(m.dm);
    t.show();
    ASSERT_EQ(dialogos.pedidos().size(), 1);
    EXPECT_TRUE(dialogos.ultimo().texto.startsWith(QStringLiteral("[AVISO - LEIA COM ATENÇÃO]"))) << dialogos.ultimo().texto.toStdString();
    EXPECT_EQ(dialogos.ultimo().tipo, Dialogos::Tipo::Informacao);
    EXPECT_TRUE(t.LblAviso->isVisible());
    EXPECT_EQ(t.LblAviso->text(), QStringLiteral("ATENÇÃO, REMESSA CB0001 SEM LEITURA DO ARQUIVO DE RETORNO..."));
    t.CBIntervalo->setCurrentIndex(0);
    QTest::mouseClick(t.BtnPesquisa, Qt::LeftButton);
    ASSERT_EQ(Situacoes(t), QStringLiteral("42 ATIVO, 43 ATIVO"));
    capturarEmTelaPequena(t, "cobranca_aviso");
    ASSERT_TRUE(t.BtnApropriar->isEnabled());

    // From here to the end of the test only one dialog may be recorded, the success message; the
    // warning must not count.
    dialogos.limpar();
    QStringList criticas;
    int linhasUltima = 0;
    // Must exist before the click on the collection screen, which does not return until the return
    // screen is closed. An ASSERT in here leaves only the lambda, and executou() later proves that
    // the callback ran at all.
    EsperaModal<TFrm_ApropriaRetorno> retorno([&](TFrm_ApropriaRetorno &f) {
        EXPECT_EQ(f.CBConta->currentIndex(), 0) << "on the main account";
        EXPECT_FALSE(f.BtnApropriar->isEnabled());
        EXPECT_EQ(f.OpenDialog->windowTitle(), QStringLiteral("Selecionar Arquivo de Retorno"));
        EscolherArquivoRetorno(f, arquivo);
        EXPECT_EQ(f.txtNomeArquivoRetorno->text(), arquivo);
        // Title 99 appears padded to eight digits, which shows that the file was read when it was
        // chosen, before anything is applied.
        EXPECT_TRUE(f.txtRelatorioRetorno->toPlainText().contains(QStringLiteral("00000099")));
        ASSERT_TRUE(f.BtnApropriar->isEnabled());

        // Both inner waiters are set up before the apply button is clicked, since that one click
        // brings up the criticisms and the list of titles.
        EsperaModal<TFrm_ApropriaRetornoCritica> janelaCriticas([&](TFrm_ApropriaRetornoCritica &c) {
            criticas = c.MemoCriticas->toPlainText().split(u'\n');
            QTest::mouseClick(c.BtnFechar, Qt::LeftButton);
        });
        EsperaModal<TFrm_UltimaApropriacao> ultima([&](TFrm_UltimaApropriacao &u) {
            linhasUltima = u.DBGridLista->rowCount();
            QTest::mouseClick(u.BtnCancelar, Qt::LeftButton);
        });
        dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(f.BtnApropriar, Qt::LeftButton);
        EXPECT_TRUE(janelaCriticas.executou());
        EXPECT_TRUE(ultima.executou());
        // Closes the screen only if applying has left it open; the outer click is still waiting
        // for it.
        if (f.isVisible())
            f.BtnCancelar->click();
    });
    QTest::mouseClick(t.BtnApropriar, Qt::LeftButton);
    ASSERT_TRUE(retorno.executou());
    ASSERT_EQ(dialogos.pedidos().size(), 1) << dialogos.textos().join(u'|').toStdString();
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Arquivo de retorno 'CB140701.RET' apropriado com sucesso.\r\r2 título(s) atualizado(s)."));
    // Of the file's three titles only 99 leaves a block, its text and a rule of 65 dashes. The two
    // paid ones make up the count of 2 in the message and the 2 rows of the list.
    EXPECT_EQ(criticas, (QStringList{QStringLiteral("Título não localizado. Nosso Numero: 00000099"), QString(65, u'-')}));
    EXPECT_EQ(linhasUltima, 2);
    // Back on the collection screen: its list read again, no warning left.
    EXPECT_EQ(Situacoes(t), QStringLiteral("42 LIQUIDADO, 43 LIQUIDADO"));
    EXPECT_FALSE(t.LblAviso->isVisible());

    // "&Apropriação" of "Mais Opções" lists the run's titles.
    QStringList apropriados;
    // Columns 1, 3 and 8 are number, state and amount, giving "42 LIQUIDADO 1.000,00".
    EsperaModal<TFrm_UltimaApropriacao> ultima([&](TFrm_UltimaApropriacao &u) {
        for (int l = 0; l < u.DBGridLista->rowCount(); ++l)
            apropriados << u.DBGridLista->item(l, 1)->text() + u' ' + u.DBGridLista->item(l, 3)->text() + u' '
                               + u.DBGridLista->item(l, 8)->text();
        // Money to the right.
        EXPECT_TRUE(u.DBGridLista->item(0, 8)->textAlignment() & Qt::AlignRight);
        QTest::mouseClick(u.BtnCancelar, Qt::LeftButton);
    });
    QTest::mouseClick(t.BtnMaisOpcoes, Qt::LeftButton);
    // The menu must be on screen before its geometry is used; the wait gives up after two seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return t.MenuMaisOpcoes->isVisible(); }, 2000));
    ASSERT_TRUE(t.Apropriacao->isEnabled());
    // A menu action is no widget and cannot be clicked itself, so the click goes to the centre of
    // its rectangle in the menu.
    QTest::mouseClick(t.MenuMaisOpcoes, Qt::LeftButton, {}, t.MenuMaisOpcoes->actionGeometry(t.Apropriacao).center());
    ASSERT_TRUE(ultima.executou());
    EXPECT_EQ(apropriados, (QStringList{QStringLiteral("42 LIQUIDADO 1.000,00"), QStringLiteral("43 LIQUIDADO 1.000,00")}));
    EXPECT_EQ(dialogos.pedidos().size(), 1) << "nothing more was said";
}

} // namespace retornocobranca_teste

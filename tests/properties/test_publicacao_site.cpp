// The registry's "Publicação/Site" page: the publication states the robot
// reads, the boxes that set them, the removal mark and the photo step of a
// new property, on the embedded database.
#include "TelaImoveisTeste.h"
#include "GravadorDialogos.h"
#include "platform/data/DataSource.h"
#include "platform/data/SqlQuery.h"
#include "properties/RegrasImoveis.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using ds::DataSetState;

namespace publicacao_site_teste {

// Drives the property registry window on the embedded database and compares what it shows with
// what it stores in IMOVEIS. A test inserts its properties with imovel(), opens the window through
// usar(), works it with clicks and keys, and reads the saved row back with coluna() or estados().
// The rows have to exist before usar(), since the window is already working on them when the test
// body runs. Dialogs go to a GravadorDialogos, which keeps their texts and gives the answers
// queued beforehand.
class PublicacaoSite : public TelaImoveisTeste
{
protected:
    // imovel() refers to owner 1, district 1 and type 1, so those codes have to stay in these
    // seeds. Menu code 12 is far above any index in a list of two menus, so storing the combo
    // box's position instead of its code would show up.
    PublicacaoSite()
        : TelaImoveisTeste({
              "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO, CI_CEP) values (1, 'Curitiba', 'PR', '80000000')",
              "insert into BAIRROS (BA_CODIGO, BA_NOME, BA_CIDADE) values (1, 'Centro', 1)",
              "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_PROPIETARIO, CL_EXCLUIDO) values (1, 'Dono Um', 'S', 'N')",
              "insert into TIPOIMOVEL (TI_CODIGO, TI_DESCRICAO, TI_TIPO) values (1, 'Apartamento', 'AP')",
              "insert into SITEMENU (SM_CODIGO, SM_DESCRICAO) values (3, 'Lançamentos')",
              "insert into SITEMENU (SM_CODIGO, SM_DESCRICAO) values (12, 'Praia')",
          })
    {
    }

    // A saved apartment with the given publication columns.
    void imovel(int codigo, const QString &colunas = {}, const QString &valores = {})
    {
        SqlQuery q(m.db());
        // The extra columns and values are pasted in as SQL, so each text starts with a comma and
        // both hold the same number of items, as in ", IM_SITENORMAL" with ", 'S'". Left empty,
        // they leave a complete statement. A column already listed here can't be passed again.
        q.setSql(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_BAIRRO, IM_CEP, IM_TIPO, IM_TIPOIMOVEL, "
                                "IM_EXCLUIDO, IM_OFERTA_LOCACAO, IM_ESTADO, IM_DATACADASTRO%1) values (:C, :E, 1, 1, '80000000', 'AP', 1, "
                                "'N', 'S', 'D', '2026-01-01'%2)")
                     .arg(colunas, valores));
        q.setParam(QStringLiteral("C"), codigo);
        q.setParam(QStringLiteral("E"), QStringLiteral("Rua %1").arg(codigo));
        q.execSql();
    }

    // Reads the table rather than the window's dataset, so a change still being edited is not
    // seen. Null comes back as an empty text; a test that must tell the two apart uses ler() with
    // isNull(). The column name is pasted into the SQL and can't be a parameter.
    QString coluna(const char *nome, int codigo = 1) const
    {
        return ler(QStringLiteral("select %1 from IMOVEIS where IM_CODIGO = %2").arg(QLatin1String(nome)).arg(codigo)).toString().trimmed();
    }

    // The site letter comes first and the CRECI/SP letter second: "PA" is a site state of P and a
    // CRECI/SP state of A. A null state adds no letter, so both columns need a value for the pair
    // to be readable.
    QString estados(int codigo = 1) const
    {
        return coluna("IM_SITESITUACAO", codigo) + coluna("IM_PORTALCRECISPSITUACAO", codigo);
    }

    // The outside synchronisation program, on its own connection.
    void roboPublica(int codigo)
    {
        {
            // The clone takes over the connection settings under a name of its own and has to be
            // opened separately, so the update does not pass through the window's connection.
            QSqlDatabase robo = QSqlDatabase::cloneDatabase(m.db(), QStringLiteral("ROBO_SITE"));
            ASSERT_TRUE(robo.open());
            SqlQuery q(robo);
            q.setSql(QStringLiteral("update IMOVEIS set IM_SITESITUACAO = 'P', IM_PORTALCRECISPSITUACAO = 'P' where IM_CODIGO = :C"));
            q.setParam(QStringLiteral("C"), codigo);
            q.execSql();
            robo.close();
        }
        // Qt wants no QSqlDatabase or query still using a connection when it is removed. The inner
        // block ends first and destroys both, and the name is then free for another call.
        QSqlDatabase::removeDatabase(QStringLiteral("ROBO_SITE"));
    }

    static void paginaPublicacao(TFrm_Cad_Imoveis &t)
    {
        // The publication page is a tab inside the registration tab, so both levels are selected.
        t.PageControl1->setCurrentWidget(t.TSCadastro);
        t.pageControl2->setCurrentWidget(t.TabSheet1);
    }

    QCheckBox *portal(TFrm_Cad_Imoveis &t, const char *campo) { return t.CaixasPortais.value(QString::fromLatin1(campo)); }
};

} // namespace publicacao_site_teste
using namespace publicacao_site_teste;

// Site and CRECI/SP states each move to "to update" unless the property
// was never sent or already waits to be included or updated.
TEST_F(PublicacaoSite, PendenteDeSincronizacaoPorEstado)
{
    struct Caso {
        const char *antes;
        const char *depois;
    };
    // Each text is a site and CRECI/SP pair. "NP" giving "NA" shows that the two are judged apart:
    // N stays while P becomes A. "EE" giving "AA" shows that a pending removal also turns into an
    // update, which matters for the removal test further down.
    const Caso casos[] = {{"PP", "AA"}, {"NN", "NN"}, {"II", "II"}, {"EE", "AA"}, {"AA", "AA"}, {"NP", "NA"}};
    int codigo = 1;
    for (const Caso &c : casos) {
        const QString antes = QString::fromLatin1(c.antes);
        // Splits the pair into two SQL literals: "NP" becomes ", 'N', 'P'".
        imovel(codigo, QStringLiteral(", IM_SITESITUACAO, IM_PORTALCRECISPSITUACAO"),
               QStringLiteral(", '%1', '%2'").arg(antes.at(0)).arg(antes.at(1)));
        MarcarPendenteSincronizacaoSite(m.db(), QString::number(codigo));
        EXPECT_EQ(estados(codigo), QLatin1String(c.depois)) << c.antes;
        ++codigo;
    }
    GravadorDialogos dialogos;
    // A code made only of spaces has to be passed over without showing any dialog.
    MarcarPendenteSincronizacaoSite(m.db(), QStringLiteral("   "));
    EXPECT_TRUE(dialogos.textos().isEmpty());
}

// The robot publishes on its own connection; the next change saved in the
// registry asks it to send the property again.
TEST_F(PublicacaoSite, PublicadoPeloRoboVoltaAAlterarNaProximaGravacao)
{
    imovel(1, QStringLiteral(", IM_SITENORMAL, IM_SITESITUACAO"), QStringLiteral(", 'S', 'I'"));
    roboPublica(1);
    GravadorDialogos dialogos;
    usar([&](TFrm_Cad_Imoveis &t) {
        paginaPublicacao(t);
        EXPECT_EQ(t.findChild<QLabel *>(QStringLiteral("DBTSituacaoSite"))->text(), QStringLiteral("PUBLICADO"));
        t.EdtTitulo->setFocus();
        QTest::keyClicks(t.EdtTitulo, QStringLiteral("Vista para o mar"));
        QTest::keyClick(&t, Qt::Key_F5);
        // The recorded dialogs are added to the failure text, so a refused save shows its reason.
        // A failed ASSERT leaves only this lambda; the checks after usar() still run.
        ASSERT_EQ(t.DtSrc->dataSet()->state(), DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();
    });
    // Only the title was typed, yet both states go from P to A.
    EXPECT_EQ(estados(), QStringLiteral("AA"));
    EXPECT_EQ(coluna("IM_TITULO"), QStringLiteral("Vista para o mar"));
}

TEST_F(PublicacaoSite, PublicarNoSiteMarcaPortaisEDesmarcaPerguntando)
{
    // One property per case: 1 is let and not for sale, 2 is on the site with a single portal
    // ticked, 3 has IM_PORTALOLX ticked as well.
    imovel(1, QStringLiteral(", IM_STATUS, IM_OFERTA_VENDA"), QStringLiteral(", 'L', 'N'"));
    imovel(2, QStringLiteral(", IM_STATUS, IM_SITENORMAL, IM_PORTALCHAVESNAMAO"), QStringLiteral(", 'D', 'S', 'S'"));
    imovel(3, QStringLiteral(", IM_STATUS, IM_SITENORMAL, IM_PORTALOLX, IM_PORTALCHAVESNAMAO"), QStringLiteral(", 'D', 'S', 'S', 'S'"));
    GravadorDialogos dialogos;
    usar([&](TFrm_Cad_Imoveis &t) {
        ds::DataSet &d = *t.DtSrc->dataSet();
        paginaPublicacao(t);

        // A let property that is not offered for sale stays off the site.
        ASSERT_TRUE(d.locate(QStringLiteral("IM_CODIGO"), 1));
        t.CBPublicar->click();
        // The refusal has to undo the tick and must not open an edit, or a later save would write
        // the record.
        EXPECT_FALSE(t.CBPublicar->isChecked());
        EXPECT_EQ(d.state(), DataSetState::Browse);

        // Only "Chaves na mão": nothing to ask, and it stays.
        ASSERT_TRUE(d.locate(QStringLiteral("IM_CODIGO"), 2));
        EXPECT_TRUE(t.CaixasSite.value(QStringLiteral("IM_SITEDESTAQUE"))->isEnabled());
        t.CBPublicar->click();
        EXPECT_TRUE(dialogos.textos().isEmpty());
        EXPECT_FALSE(t.CaixasSite.value(QStringLiteral("IM_SITEDESTAQUE"))->isEnabled());
        QTest::keyClick(&t, Qt::Key_F5);

        // Another portal: the question, and Yes clears the eleven.
        ASSERT_TRUE(d.locate(QStringLiteral("IM_CODIGO"), 3));
        // The answer is queued before the click because the question opens and closes inside it.
        dialogos.responder(Dialogos::Sim);
        t.CBPublicar->click();
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Deseja também desmarcar a oferta deste imóvel em todos os portais?"));
        QTest::keyClick(&t, Qt::Key_F5);

        // Ticking offers it on every portal.
        t.CBPublicar->click();
        EXPECT_TRUE(t.CaixasSite.value(QStringLiteral("IM_SITEVALOR"))->isEnabled());
        // Read from the dataset because this tick is not saved yet. The cancel below drops it,
        // which is why IM_SITENORMAL of property 3 still reads N at the end.
        EXPECT_EQ(d.field(QStringLiteral("IM_PORTALTODOS")).asString(), QStringLiteral("S"));
        t.BtnCancelar->click();
    });
    EXPECT_TRUE(coluna("IM_SITENORMAL", 1).isEmpty()) << "nothing written";
    EXPECT_EQ(coluna("IM_SITENORMAL", 2) + coluna("IM_PORTALCHAVESNAMAO", 2), QStringLiteral("NS"));
    // Yes clears IM_PORTALOLX but leaves IM_PORTALCHAVESNAMAO ticked, hence "NNS".
    EXPECT_EQ(coluna("IM_SITENORMAL", 3) + coluna("IM_PORTALOLX", 3) + coluna("IM_PORTALCHAVESNAMAO", 3), QStringLiteral("NNS"));
}

TEST_F(PublicacaoSite, RetirarDoSiteGravaAMarcaEmConsultaEEmEdicao)
{
    // Property 1 has no portal ticked and its removal is clicked with no answer queued. Property 2
    // has IM_PORTALOLX, so its removal asks about the portals.
    imovel(1, QStringLiteral(", IM_SITENORMAL, IM_SITESITUACAO, IM_PORTALCRECISPSITUACAO"), QStringLiteral(", 'S', 'P', 'P'"));
    imovel(2, QStringLiteral(", IM_SITENORMAL, IM_SITESITUACAO, IM_PORTALCRECISPSITUACAO, IM_PORTALOLX"), QStringLiteral(", 'S', 'P', 'A', 'S'"));
    GravadorDialogos dialogos;
    usar([&](TFrm_Cad_Imoveis &t) {
        ds::DataSet &d = *t.DtSrc->dataSet();
        paginaPublicacao(t);
        ASSERT_TRUE(d.locate(QStringLiteral("IM_CODIGO"), 1));
        t.BrnRetirarSite->click();
        EXPECT_EQ(d.state(), DataSetState::Browse);
        EXPECT_EQ(estados(1) + coluna("IM_SITENORMAL", 1), QStringLiteral("EEN")) << "saved at once, and not turned into an update";

        // In edit the user saves it with the record.
        ASSERT_TRUE(d.locate(QStringLiteral("IM_CODIGO"), 2));
        t.EdtTitulo->setFocus();
        QTest::keyClicks(t.EdtTitulo, QStringLiteral("Sobrado"));
        dialogos.responder(Dialogos::Nao);
        t.BrnRetirarSite->click();
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Deseja também desmarcar a oferta deste imóvel em todos os portais?"));
        // The table still holds the old pair, as the click in edit changed only the open record.
        EXPECT_EQ(estados(2), QStringLiteral("PA"));
        QTest::keyClick(&t, Qt::Key_F5);
        // "EENS" reads as both states E, off the site, and the portal kept because the answer was
        // No. The save must not run E through the update mark, which would give "AA".
        EXPECT_EQ(estados(2) + coluna("IM_SITENORMAL", 2) + coluna("IM_PORTALOLX", 2), QStringLiteral("EENS"));

        // Not a property that was never saved.
        QTest::keyClick(&t, Qt::Key_F2);
        paginaPublicacao(t);
        dialogos.responder(Dialogos::Ok);
        t.BrnRetirarSite->click();
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Desculpe, imóvel novo não pode ser marcado para retirar do site!"));
        EXPECT_EQ(d.state(), DataSetState::Insert);
        // Drops the new record, so the test ends without an insert pending.
        t.BtnCancelar->click();
    });
}

TEST_F(PublicacaoSite, TarjaCortadaEm80EMenusPeloCodigo)
{
    imovel(1);
    GravadorDialogos dialogos;
    usar([&](TFrm_Cad_Imoveis &t) {
        paginaPublicacao(t);
        t.dbTarjaDesc->setFocus();
        QTest::keyClick(t.dbTarjaDesc, 'x');
        // With the typed x this makes 96 characters. The first 80 stay, the x and 79 of the b's,
        // and the cursor has to stop at the end of the cut text.
        t.dbTarjaDesc->insert(QString(95, u'b'));
        EXPECT_EQ(t.dbTarjaDesc->text().size(), 80);
        EXPECT_EQ(t.dbTarjaDesc->cursorPosition(), 80);
        t.cbSiteMenuLocacao->setCurrentIndex(t.cbSiteMenuLocacao->findData(12));
        // Qt emits activated() only for a choice made by the user, not for setCurrentIndex(), so
        // the signal is sent by hand.
        emit t.cbSiteMenuLocacao->activated(t.cbSiteMenuLocacao->currentIndex());
        QTest::keyClick(&t, Qt::Key_F5);
    });
    EXPECT_EQ(coluna("IM_TARJA_DESCRICAO"), QStringLiteral("x") + QString(79, u'b'));
    EXPECT_EQ(coluna("IM_SITE_MENU_LOCACAO"), QStringLiteral("12"));
    // Choosing the rental menu must leave the other menu column null. coluna() would return the
    // same empty text for null and for an empty value.
    EXPECT_TRUE(ler(QStringLiteral("select IM_SITE_MENU from IMOVEIS where IM_CODIGO = 1")).isNull());
}

// A new property for the site waits for its photos: saved off the site,
// put on it when the photos tab is left.
TEST_F(PublicacaoSite, NovoImovelEsperaAsFotosParaIrAoSite)
{
    GravadorDialogos dialogos;
    usar([&](TFrm_Cad_Imoveis &t) {
        ds::DataSet &d = *t.DtSrc->dataSet();
        QTest::keyClick(&t, Qt::Key_F2);
        ASSERT_EQ(d.state(), DataSetState::Insert);
        t.cbTipo->setCurrentIndex(t.cbTipo->findData(1));
        emit t.cbTipo->activated(t.cbTipo->currentIndex());
        // Only the first pair spells out its type; the others are converted to it, so every edit
        // here has to be of the same pointer type.
        for (const auto &[edit, texto] : {std::pair{t.EdtCEP, "80010000"}, {t.EdtEndereco, "Rua Nova, 5"}, {t.DBEdit1, "1"},
                                           {t.EdtCodBairro, "1"}}) {
            edit->setFocus();
            QTest::keyClicks(edit, QString::fromUtf8(texto));
        }
        t.DBCheckBox4->click();
        paginaPublicacao(t);
        t.CBPublicar->click();
        dialogos.responder(Dialogos::Sim);
        QTest::keyClick(&t, Qt::Key_F5);
        ASSERT_EQ(d.state(), DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();
        EXPECT_TRUE(dialogos.ultimo().texto.startsWith(QStringLiteral("Imóvel marcado para ser publicado no site.\r\r[ATENÇÃO]")));
        // The code is not typed anywhere in this test, so it is taken from the record after the
        // save.
        const int codigo = d.field(QStringLiteral("IM_CODIGO")).asInteger();
        // Only the site waits for the photos: IM_SITENORMAL is saved as N while IM_PORTALTODOS is
        // already S.
        EXPECT_EQ(coluna("IM_SITENORMAL", codigo) + coluna("IM_PORTALTODOS", codigo), QStringLiteral("NS"));
        EXPECT_EQ(t.PageControl1->currentWidget(), t.PaginasRelacionadas.value(QStringLiteral("TSFotos")));
        EXPECT_TRUE(t.AguardandoFotosSite);
        // Leaving the photos tab is itself the trigger. No F5 follows, so the S read below was
        // written by the tab change.
        t.PageControl1->setCurrentWidget(t.TSConsulta);
        EXPECT_FALSE(t.AguardandoFotosSite);
        EXPECT_EQ(coluna("IM_SITENORMAL", codigo), QStringLiteral("S"));
    });
}

// A consult-only right on the page leaves every publication control out of reach.
TEST_F(PublicacaoSite, DireitoDeConsultaNaAbaNadaGrava)
{
    imovel(1, QStringLiteral(", IM_SITESITUACAO"), QStringLiteral(", 'P'"));
    // Set before usar(), so that the window opens with the right already in place.
    direitos.insert(QStringLiteral("US_CADIMOVEISSITE"), QStringLiteral("C"));
    GravadorDialogos dialogos;
    usar([&](TFrm_Cad_Imoveis &t) {
        paginaPublicacao(t);
        for (QWidget *w : std::initializer_list<QWidget *>{t.CBPublicar, t.BrnRetirarSite, t.cbSiteMenu, t.dbTarjaDesc})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        // Qt ignores click() on a disabled button, so neither call may open an edit or change the
        // stored P.
        t.CBPublicar->click();
        t.BrnRetirarSite->click();
        EXPECT_EQ(t.DtSrc->dataSet()->state(), DataSetState::Browse);
    });
    EXPECT_EQ(coluna("IM_SITESITUACAO"), QStringLiteral("P"));
    EXPECT_TRUE(coluna("IM_SITENORMAL").isEmpty());
}

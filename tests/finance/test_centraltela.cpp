// The movements centre's dialog by keys and clicks on a real database: the
// menu item, its defaults, the view switch, "ALTERAR", the missing right, a
// generation into the movements list, the empty result, the period refusal,
// and a generation stopped by the cancel button, by Esc or by a bad pay day.
#include "../shell/JanelaAcoesTeste.h"
#include "DataModuloTeste.h"
#include "EsperaModal.h"
#include "GravadorDialogos.h"
#include "RelogioTeste.h"
#include "common/forms/RegistroJanelas.h"
#include "common/library/DireitosUsuario.h"
#include "finance/centre/JanelasCentral.h"
#include "finance/centre/UCentralMovimentacoes.h"
#include "finance/centre/UMovimentacoes.h"
#include "shell/UCalendario.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class CentralTelaTest : public ::testing::Test
{
protected:
    CentralTelaTest()
    {
        DireitosUsuario::DefinirFonte([this](const QString &coluna) {
            return direitos.value(coluna, coluna == u"US_USUARIO" ? QStringLiteral("MARIA") : QStringLiteral("S"));
        });
        for (const char *s : {
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (10, 'DONO')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (20, 'INQUILINO')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_EXCLUIDO, IM_TAXASPROPRIETARIO) "
                 "values (1, 'RUA A', 10, 'N', 'N')",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_PROPRIETARIO, LO_EXCLUIDA, LO_VALOR, LO_DIAPGTOLOC, "
                 "LO_DIAPGTOPROP, LO_DIABASE, LO_DATAINICIOLOCACAO, LO_INICIOCOBRANCA, LO_TAXASIMOVEL, LO_TAXAADM, LO_TAXAADMVALOR) "
                 "values (1, 1, 20, 10, 'N', 1000, 10, 15, 1, '2024-01-01', '01/24', 'N', 10, 100)",
                 "insert into CIDADES (CI_CODIGO, CI_NOME) values (1, 'São Paulo')",
                 "insert into CIDADES (CI_CODIGO, CI_NOME) values (2, 'SAO PAULO')",
                 "insert into CIDADES (CI_CODIGO, CI_NOME) values (3, 'Campinas')",
             })
            m.executar(QString::fromUtf8(s));
        RegistrarJanelasCentral(RegistroJanelas::Principal(), [this] { return &m.dm; });
        RegistroJanelas::Principal().RegistrarJanela(QStringLiteral("TFrmCalendario"),
                                                     [](QWidget *dono) { return new TFrmCalendario(dono); });
    }
    ~CentralTelaTest() override
    {
        DireitosUsuario::DefinirFonte({});
        Tfrm_CentralMovimentacoes::Sintese() = {};
        RegistroJanelas::Principal().RemoverJanela(QStringLiteral("Tfrm_CentralMovimentacoes"));
        RegistroJanelas::Principal().RemoverJanela(QStringLiteral("Tfrm_Movimentacoes"));
        RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrmCalendario"));
    }

    // The dialog shown and active while `cenario` runs on it.
    void usar(const std::function<void(Tfrm_CentralMovimentacoes &)> &cenario)
    {
        Tfrm_CentralMovimentacoes dlg(nullptr, m.db());
        dlg.show();
        dlg.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
        cenario(dlg);
    }

    static void periodo(Tfrm_CentralMovimentacoes &d, const char *de, const char *ate)
    {
        d.edtDe->setText(QString::fromLatin1(de));
        d.edtAte->setText(QString::fromLatin1(ate));
    }

    static void ocioso(Tfrm_CentralMovimentacoes &d, const char *caso)
    {
        EXPECT_EQ(d.height(), 324) << caso;
        EXPECT_FALSE(d.pngerando->isVisible()) << caso;
        EXPECT_FALSE(d.pnGerandoTudo->isVisible()) << caso;
        EXPECT_TRUE(d.pnTipos->isEnabled()) << caso;
        EXPECT_TRUE(d.BtnLoc->isEnabled()) << caso;
    }

    DataModuloTeste m;
    RelogioTeste relogio{QDate(2025, 3, 1)};
    GravadorDialogos dialogos;
    QHash<QString, QString> direitos;
};

TEST_F(CentralTelaTest, TheMenuOpensItWithItsDefaults)
{
    JanelaAcoesTeste principal(JanelaAcoesTeste::NenhumaJanela);
    QAction *acao = principal.acao(QStringLiteral("CentraldeMovimentaes1"));
    ASSERT_TRUE(acao);
    EXPECT_FALSE(acao->isEnabled());
    RegistrarJanelasCentral(principal.registro(), [this] { return &m.dm; });
    EXPECT_TRUE(acao->isEnabled());
    EsperaModal<Tfrm_CentralMovimentacoes> espera([](Tfrm_CentralMovimentacoes &d) {
        EXPECT_EQ(d.windowTitle(), "Financeiro");
        EXPECT_EQ(frm_CentralMovimentacoes, &d);
        EXPECT_EQ(d.edtDe->text(), "01/03/2025");
        EXPECT_EQ(d.edtAte->text(), "15/03/2025");
        EXPECT_EQ(d.edtDe1->text(), "01/03/2025");
        EXPECT_EQ(d.edtAte1->text(), "31/03/2025");
        EXPECT_TRUE(d.rgPrevisaoSaldo->isChecked());
        EXPECT_FALSE(d.rgSintese->isEnabled()) << "no synthesis yet";
        for (QCheckBox *c : {d.cbContaPagar, d.cbContaReceber, d.cbImoveis, d.cbLocacoes})
            EXPECT_TRUE(c->isEnabled() && c->isChecked()) << c->text().toStdString();
        EXPECT_FALSE(d.cbVendas->isEnabled() || d.cbVendas->isChecked()) << "nothing generates sales";
        QStringList cidades;
        for (int i = 0; i < d.cbCidades->count(); ++i)
            cidades << d.cbCidades->itemText(i);
        EXPECT_EQ(cidades, (QStringList{QStringLiteral("TODAS AS CIDADES CADASTRADAS..."), QStringLiteral("CAMPINAS"),
                                        QStringLiteral("SAO PAULO")}));
        EXPECT_FALSE(d.pnCidades->isVisible());
        ocioso(d, "created");
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    acao->trigger();
    EXPECT_TRUE(espera.executou());
    EXPECT_EQ(frm_CentralMovimentacoes, nullptr);
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
}

TEST_F(CentralTelaTest, ViewSwitchAndTheSynthesisMonth)
{
    bool sintese = false;
    Tfrm_CentralMovimentacoes::Sintese() = [&](Tfrm_CentralMovimentacoes &) { sintese = true; };
    usar([&](Tfrm_CentralMovimentacoes &d) {
        ASSERT_TRUE(d.rgSintese->isEnabled());
        QTest::mouseClick(d.rgSintese, Qt::LeftButton);
        EXPECT_FALSE(d.pnPeriodo->isVisible());
        EXPECT_TRUE(d.pnPeriodoSintese->isVisible());
        EXPECT_TRUE(d.pnCidades->isVisible());
        EXPECT_EQ(d.pnTipos->height(), 160);

        EsperaModal<TFrmCalendario> mes([](TFrmCalendario &c) {
            QTest::mouseClick(c.BtnMesPosterior, Qt::LeftButton);
            QTest::mouseClick(c.BtnOK, Qt::LeftButton);
        });
        QTest::mouseClick(d.SpeedButton1, Qt::LeftButton);
        EXPECT_TRUE(mes.executou());
        EXPECT_EQ(d.edtDe1->text(), "01/04/2025");
        EXPECT_EQ(d.edtAte1->text(), "30/04/2025");

        // The synthesis generates its month, then hands over to the report.
        QTest::mouseClick(d.BtnLoc, Qt::LeftButton);
        EXPECT_TRUE(sintese);
        EXPECT_FALSE(d.Movimentos().isEmpty());
        EXPECT_TRUE(dialogos.pedidos().isEmpty()) << dialogos.textos().join(u'\n').toStdString();

        // A month that is no date falls back on the current one.
        d.edtDe1->setText(QString());
        QTest::mouseClick(d.SpeedButton1, Qt::LeftButton);
        EXPECT_EQ(d.edtDe1->text(), "01/03/2025");
        EXPECT_EQ(d.edtAte1->text(), "31/03/2025");

        QTest::mouseClick(d.rgPrevisaoSaldo, Qt::LeftButton);
        EXPECT_TRUE(d.pnPeriodo->isVisible());
        EXPECT_FALSE(d.pnPeriodoSintese->isVisible());
        EXPECT_FALSE(d.pnCidades->isVisible());
        EXPECT_EQ(d.pnTipos->height(), 170);
    });
}

TEST_F(CentralTelaTest, WithoutTheRightNothingGenerates)
{
    direitos.insert(QStringLiteral("US_FINANCEIRO_PREVISAO"), QStringLiteral("N"));
    dialogos.responder(Dialogos::Ok);
    usar([&](Tfrm_CentralMovimentacoes &d) {
        ASSERT_EQ(dialogos.pedidos().size(), 1);
        EXPECT_EQ(dialogos.ultimo().tipo, Dialogos::Tipo::Erro);
        EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8("Atenção, o usuário MARIA não possui permissão para utilizar esta função "
                                                             "do sistema!\n\nFUNÇÃO\nPrevisão financeira da empresa."));
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Financeiro (SEM PERMISSÃO DE USO)"));
        EXPECT_FALSE(d.BtnLoc->isEnabled());
        EXPECT_FALSE(d.pnTipos->isEnabled());
        EXPECT_EQ(d.height(), 404);
        // Another activation says it no more and adds nothing to the caption.
        d.activateWindow();
        QTest::qWait(20);
        EXPECT_EQ(dialogos.pedidos().size(), 1);
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Financeiro (SEM PERMISSÃO DE USO)"));
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
    });
}

TEST_F(CentralTelaTest, AGenerationOpensTheMovementsList)
{
    usar([&](Tfrm_CentralMovimentacoes &d) {
        periodo(d, "01/03/2025", "31/03/2025");
        EsperaModal<Tfrm_Movimentacoes> lista([&](Tfrm_Movimentacoes &t) {
            EXPECT_EQ(t.edtIni->text(), "01/03/2025");
            EXPECT_EQ(t.edtFim->text(), "31/03/2025");
            ASSERT_EQ(t.DBGrid1->rowCount(), 2);
            EXPECT_EQ(t.DBGrid1->item(0, 2)->text(), "Receber Aluguel ref ao mes 02/25");
            EXPECT_EQ(t.DBGrid1->item(0, 6)->text(), "1.000,00");
            EXPECT_EQ(t.DBGrid1->item(1, 2)->text(), "Pagar Aluguel ref ao mes 02/25");
            EXPECT_EQ(t.DBGrid1->item(1, 6)->text(), "-900,00");
            EXPECT_EQ(t.lbTotalRegistros->text(), "Total de Registros: 2");
            EXPECT_EQ(t.edtTotalReceberPagar->text(), "100,00");
            EXPECT_EQ(t.edtTotalRecebidoPago->text(), "0,00");
            QTest::keyClick(&t, Qt::Key_Escape);
        });
        QTest::mouseClick(d.BtnLoc, Qt::LeftButton);
        EXPECT_TRUE(lista.executou());
        ocioso(d, "after the list");
        EXPECT_TRUE(dialogos.pedidos().isEmpty()) << dialogos.textos().join(u'\n').toStdString();
    });
}

TEST_F(CentralTelaTest, RefusalsKeepTheValuesAndOpenNoList)
{
    int listas = 0;
    RegistroJanelas::Principal().RegistrarJanela(QStringLiteral("Tfrm_Movimentacoes"), [&](QWidget *) -> QWidget * {
        ++listas;
        return nullptr;
    });
    usar([&](Tfrm_CentralMovimentacoes &d) {
        struct Caso
        {
            const char *de, *ate, *titulo, *inicio;
        } casos[] = {
            {"01/03/2025", "02/04/2025", "[PERÍODO INVÁLIDO]", "Desculpe, informe um período"},
            {"01/06/2023", "10/06/2023", "[SEM MOVIMENTOS]", "Desculpe, não existem movimentações com os dados informados!"},
        };
        for (const Caso &c : casos) {
            dialogos.limpar();
            dialogos.responder(Dialogos::Ok);
            periodo(d, c.de, c.ate);
            QTest::mouseClick(d.BtnLoc, Qt::LeftButton);
            ASSERT_EQ(dialogos.pedidos().size(), 1) << c.titulo;
            EXPECT_EQ(dialogos.ultimo().titulo, QString::fromUtf8(c.titulo));
            EXPECT_TRUE(dialogos.ultimo().texto.startsWith(QString::fromUtf8(c.inicio))) << dialogos.ultimo().texto.toStdString();
            EXPECT_EQ(dialogos.ultimo().tipo, Dialogos::Tipo::Erro);
            EXPECT_EQ(d.edtDe->text(), QLatin1String(c.de));
            EXPECT_EQ(d.edtAte->text(), QLatin1String(c.ate));
            ocioso(d, c.titulo);
        }
        // An end before the start is exchanged silently.
        dialogos.limpar();
        dialogos.responder(Dialogos::Ok);
        periodo(d, "10/06/2023", "01/06/2023");
        QTest::mouseClick(d.BtnLoc, Qt::LeftButton);
        EXPECT_EQ(d.edtDe->text(), "01/06/2023");
        EXPECT_EQ(d.edtAte->text(), "10/06/2023");
        EXPECT_EQ(dialogos.ultimo().titulo, "[SEM MOVIMENTOS]");
    });
    EXPECT_EQ(listas, 0);
}

TEST_F(CentralTelaTest, AStoppedGenerationShowsItsMessageAndNothingElse)
{
    int listas = 0;
    RegistroJanelas::Principal().RegistrarJanela(QStringLiteral("Tfrm_Movimentacoes"), [&](QWidget *) -> QWidget * {
        ++listas;
        return nullptr;
    });
    usar([&](Tfrm_CentralMovimentacoes &d) {
        struct Caso
        {
            const char *nome;
            int diaPagamento;
            std::function<void()> interromper;  // run once, as soon as the dialog is busy
            const char *de, *ate;
            const char *mensagem;
        } casos[] = {
            {"cancel button", 10, [&] { QTest::mouseClick(d.btnCancelar, Qt::LeftButton); }, "01/03/2025", "31/03/2025",
             "Processo cancelado."},
            {"Esc", 10, [&] { QTest::keyClick(&d, Qt::Key_Escape); }, "01/03/2025", "31/03/2025", "Processo cancelado."},
            {"a pay day February lacks", 30, {}, "01/02/2025", "28/02/2025",
             "Data inválida, proceda a correção.\r\rData: 30/02/25\rLocação: 0001\rMês: 01/25"},
        };
        for (const Caso &c : casos) {
            m.executar(QStringLiteral("update LOCACOES set LO_DIAPGTOLOC = %1").arg(c.diaPagamento));
            dialogos.limpar();
            dialogos.responder(Dialogos::Ok);
            periodo(d, c.de, c.ate);
            bool ocupado = false;
            QTimer vigia;
            vigia.setInterval(0);
            QObject::connect(&vigia, &QTimer::timeout, [&] {
                if (!d.pnGerandoTudo->isVisible())
                    return;
                vigia.stop();
                ocupado = d.height() == 404 && !d.pnTipos->isEnabled() && d.btnCancelar->isVisible();
                if (c.interromper)
                    c.interromper();
            });
            vigia.start();
            QTest::mouseClick(d.BtnLoc, Qt::LeftButton);
            EXPECT_TRUE(ocupado) << c.nome;
            ASSERT_EQ(dialogos.pedidos().size(), 1) << c.nome;
            EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8(c.mensagem)) << c.nome;
            EXPECT_TRUE(d.Movimentos().isEmpty()) << c.nome;
            EXPECT_TRUE(d.isVisible()) << c.nome;
            ocioso(d, c.nome);
        }
    });
    EXPECT_EQ(listas, 0);
}

} // namespace

// The sale registry by keys and clicks on a real database: the search,
// archiving, a moved sale, the clone, keys from two workstations, the
// commission tab with its participants, the brokers' team, the secondary
// buyers and the instalments kept as a receivable.
#include "Captura.h"
#include "DataModuloTeste.h"
#include "EsperaModal.h"
#include "GravadorDialogos.h"
#include "RelogioTeste.h"
#include "common/data/UDM_2.h"
#include "common/data/UDMSearch.h"
#include "common/forms/AmbienteCadastros.h"
#include "common/forms/RegistroJanelas.h"
#include "common/library/DireitosUsuario.h"
#include "finance/receivables/UCad_Contas.h"
#include "platform/data/DataSource.h"
#include "sales/JanelasVendas.h"
#include "sales/UCad_Vendas.h"
#include "sales/UCad_VendasEquipe.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace cad_vendas_teste {

class CadVendasTest : public ::testing::Test
{
protected:
    CadVendasTest()
    {
        DireitosUsuario::DefinirFonte([this](const QString &coluna) { return direitos.value(coluna, QStringLiteral("S")); });
        direitos = {{QStringLiteral("US_AGENCIA"), QString()},
                    {QStringLiteral("US_USUARIOECORRETOR"), QStringLiteral("N")},
                    {QStringLiteral("US_GERENTE_AGENCIA"), QStringLiteral("N")},
                    {QStringLiteral("US_CORRETOR"), QString()},
                    {QStringLiteral("US_USUARIO"), QStringLiteral("ANA")}};
        Ambiente().CadastrosEmBranco = [this] { return m.dm.CadastrosEmBranco(); };
        for (const char *sql : {
                 "update CONFIGURACOES set CF_COMISSAOVENDAIMOBILIARIA = 40, CF_COMISSAOVENDACORRETORES = 60",
                 "insert into AGENCIA (AC_CODIGO, AC_NOME) values (3, 'CENTRO')",
                 "insert into AGENCIA (AC_CODIGO, AC_NOME) values (5, 'NORTE')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_COMPRADOR, CL_EXCLUIDO) values (1, 'Dono', 'N', 'N')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_COMPRADOR, CL_EXCLUIDO) values (2, 'JOÃO D''ÁVILA', 'S', 'N')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_COMPRADOR, CL_EXCLUIDO) values (3, 'MARIA', 'S', 'N')",
                 "insert into CORRETOR (CO_CODIGO, CO_NOME, CO_TIPO, CO_STATUS, CO_COMISSAO, CO_CODAGENCIA) values (4, 'Ana', 'C', 'S', 3, 3)",
                 "insert into CORRETOR (CO_CODIGO, CO_NOME, CO_TIPO, CO_STATUS) values (5, 'Bruno', 'C', 'S')",
                 "insert into CORRETOR (CO_CODIGO, CO_NOME, CO_TIPO, CO_STATUS, CO_CODAGENCIA) values (6, 'Carla', 'C', 'S', 5)",
                 "insert into CORRETOR (CO_CODIGO, CO_NOME, CO_TIPO, CO_STATUS) values (7, 'Inativo', 'C', 'N')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_ATIVO, IM_EXCLUIDO, IM_STATUS, IM_OFERTA_VENDA, "
                 "IM_VALORESPVENDA, IM_COMISSAOVENDA, IM_TAXASPROPRIETARIO) values (12, 'Rua 50% Norte, 12', 1, 'S', 'N', 'D', 'S', 200000, 6, 'N')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_ATIVO, IM_EXCLUIDO, IM_STATUS, IM_OFERTA_VENDA) "
                 "values (13, 'Rua Treze', 1, 'S', 'N', 'V', 'S')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_ATIVO, IM_EXCLUIDO, IM_STATUS, IM_OFERTA_VENDA, "
                 "IM_VALORESPVENDA) values (14, 'Rua 500, 1', 1, 'S', 'N', 'D', 'S', 90000)",
                 "insert into VENDAS (VE_CODIGO, VE_IMOVEL, VE_COMPRADOR, VE_CORRETOR, VE_DATA, VE_VALORTOTAL, VE_EXCLUIDA, VE_CODCONTARECEBER) "
                 "values (12, 13, 3, 5, '2025-05-15', 100000, 'N', 7)",
                 "insert into VENDAS (VE_CODIGO, VE_IMOVEL, VE_COMPRADOR, VE_CORRETOR, VE_DATA, VE_VALORTOTAL, VE_EXCLUIDA) "
                 "values (20, 12, 2, 4, '2025-01-02', 200000, 'N')",
                 "insert into VENDAS (VE_CODIGO, VE_IMOVEL, VE_COMPRADOR, VE_CORRETOR, VE_DATA, VE_VALORTOTAL, VE_EXCLUIDA) "
                 "values (21, 13, 3, 6, '2024-05-15', 1, 'N')",
                 "insert into VENDAS (VE_CODIGO, VE_IMOVEL, VE_COMPRADOR, VE_DATA, VE_VALORTOTAL, VE_EXCLUIDA) "
                 "values (22, 13, 3, '2024-05-14', 1, 'N')",
             })
            m.executar(QString::fromUtf8(sql));
        m.dm.AtualizarStatusImovel = [this](int imovel) { status << imovel; };
    }
    ~CadVendasTest() override
    {
        delete janela.data();
        DireitosUsuario::DefinirFonte({});
        Ambiente() = {};
    }

    TFrm_Cad_Vendas &abrir()
    {
        janela = new TFrm_Cad_Vendas(nullptr, m.dm, dm2);
        janela->setAttribute(Qt::WA_DeleteOnClose, false);
        janela->show();
        janela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela));
        return *janela;
    }

    // The codes listed, in order.
    QString listadas() const
    {
        ds::DataSet &d = janela->controle().dados();
        QList<int> codigos;
        for (d.first(); !d.eof(); d.next())
            codigos << d.field(QStringLiteral("VE_CODIGO")).asInteger();
        std::sort(codigos.begin(), codigos.end());
        QStringList t;
        for (int c : codigos)
            t << QString::number(c);
        return t.join(u',');
    }

    void pesquisar(const QString &texto)
    {
        janela->EdtPesquisa->setText(texto);
        QTest::mouseClick(janela->BtnExecutaPesquisa, Qt::LeftButton);
    }

    void irPara(int venda)
    {
        pesquisar(QString::number(venda));
        ds::DataSet &d = janela->controle().dados();
        ASSERT_TRUE(d.locate(QStringLiteral("VE_CODIGO"), venda));
        janela->PageControl1->setCurrentWidget(janela->TSCadastro);
        QApplication::processEvents();
    }

    static void digitar(QLineEdit *caixa, const QString &texto)
    {
        caixa->setFocus();
        caixa->selectAll();
        QTest::keyClicks(caixa, texto);
        QTest::keyClick(caixa, Qt::Key_Tab);
    }

    QString ler(const QString &sql) const { return m.ler(sql).toString(); }

    DataModuloTeste m;
    TDMSearch busca{m.dm};
    TDM_2 dm2{m.dm};
    RelogioTeste relogio{QDate(2025, 5, 15)};
    GravadorDialogos dialogos;
    QHash<QString, QString> direitos;
    QPointer<TFrm_Cad_Vendas> janela;
    QList<int> status;
};

} // namespace cad_vendas_teste

using namespace cad_vendas_teste;

TEST_F(CadVendasTest, TheSearchByTextAgencyAndPeriod)
{
    TFrm_Cad_Vendas &j = abrir();
    EXPECT_EQ(listadas(), QStringLiteral("12,20,21")) << "a year back from today, both ends included";
    struct Caso
    {
        const char *texto;
        int agencia;
        const char *de, *ate;
        const char *listadas;
    };
    const Caso casos[] = {
        {"12", 0, "01/01/2024", "31/12/2025", "12,20"},
        {"12a", 0, "01/01/2024", "31/12/2025", ""},
        {"davila", 0, "01/01/2024", "31/12/2025", "20"},
        {"50%", 0, "01/01/2024", "31/12/2025", "20"},
        {"", 1, "01/01/2024", "31/12/2025", "12,22"},
        {"", 2, "01/01/2024", "31/12/2025", "20"},
        {"", 3, "01/01/2024", "31/12/2025", "21"},
        {"", 0, "15/05/2025", "15/05/2025", "12"},
        {"", 0, "14/05/2024", "15/05/2024", "21,22"},
        {"", 0, "16/05/2025", "15/05/2025", ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        j.cbAgenciaNome->setCurrentIndex(c.agencia);
        j.EdtDataDE->setText(QString::fromLatin1(c.de));
        j.EdtDataATE->setText(QString::fromLatin1(c.ate));
        pesquisar(QString::fromUtf8(c.texto));
        EXPECT_EQ(listadas(), QString::fromLatin1(c.listadas)) << c.agencia << ' ' << c.de;
    }
    EXPECT_TRUE(dialogos.pedidos().isEmpty());

    // A period box that is no date: said, and the list as the base text gives it.
    dialogos.responder(Dialogos::Ok);
    j.cbAgenciaNome->setCurrentIndex(0);
    j.EdtDataDE->setText(QStringLiteral("31/02/2025"));
    pesquisar(QString());
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Erro ao tentar aplicar o filtro! Data inválida: \"31/02/2025\""));
    EXPECT_EQ(listadas(), QStringLiteral("12,20,21,22"));
    // Leaving it repairs it and searches again.
    j.EdtDataDE->setFocus();
    QTest::keyClick(j.EdtDataDE, Qt::Key_Tab);
    EXPECT_EQ(j.EdtDataDE->text(), QStringLiteral("15/05/2024"));
    EXPECT_EQ(listadas(), QStringLiteral("12,20,21"));
}

TEST_F(CadVendasTest, ABrokerUserSeesOnlyHisSalesEvenAfterAFailedSearch)
{
    direitos.insert(QStringLiteral("US_USUARIOECORRETOR"), QStringLiteral("S"));
    direitos.insert(QStringLiteral("US_CORRETOR"), QStringLiteral("4"));
    TFrm_Cad_Vendas &j = abrir();
    EXPECT_EQ(j.BtnComissoes->text(), QStringLiteral("Minhas Comissões Pendentes"));
    EXPECT_EQ(j.ModoComissoes(), 1);
    j.EdtDataDE->setText(QStringLiteral("01/01/2020"));
    pesquisar(QString());
    EXPECT_EQ(listadas(), QStringLiteral("20"));
    dialogos.responder(Dialogos::Ok);
    pesquisar(QString(150, u'x'));
    ASSERT_EQ(dialogos.pedidos().size(), 1) << "the search failed";
    EXPECT_TRUE(dialogos.ultimo().texto.startsWith(QStringLiteral("Erro ao tentar aplicar o filtro! ")));
    EXPECT_EQ(listadas(), QStringLiteral("20"));
}

TEST_F(CadVendasTest, ArchivingAsksAReasonOfUpToThirtyCharacters)
{
    TFrm_Cad_Vendas &j = abrir();
    irPara(20);
    dialogos.responder(Dialogos::Sim);
    dialogos.responder(Dialogos::Ok, QString(31, u'm'));
    dialogos.responder(Dialogos::Ok);
    dialogos.responder(Dialogos::Ok, QStringLiteral("   "));
    dialogos.responder(Dialogos::Ok);
    dialogos.responder(Dialogos::Cancelar);
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.BtnExcluir, Qt::LeftButton);
    const QStringList textos = dialogos.textos();
    ASSERT_EQ(textos.size(), 7);
    EXPECT_EQ(textos.at(0), QStringLiteral("Deseja realmente enviar esta venda para o arquivo morto?"));
    EXPECT_EQ(dialogos.pedidos().at(1).titulo, QStringLiteral("Envio da venda para arquivo morto"));
    EXPECT_EQ(textos.at(2), QStringLiteral("Você precisa informar o motivo que está enviando para o arquivo morto!\r\r[Até 30 caracteres]"));
    EXPECT_EQ(dialogos.pedidos().at(2).titulo, QStringLiteral("Atenção (Excluir)"));
    EXPECT_EQ(textos.at(6), QStringLiteral("Procedimento cancelado.\rVocê precisa informar o motivo que está enviando para o arquivo morto!"));
    EXPECT_EQ(ler(QStringLiteral("select VE_EXCLUIDA from VENDAS where VE_CODIGO = 20")), QStringLiteral("N"));

    dialogos.limpar();
    dialogos.responder(Dialogos::Sim);
    dialogos.responder(Dialogos::Ok, QString(30, u'm'));
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.BtnExcluir, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Venda enviada para o arquivo morto com sucesso."));
    EXPECT_EQ(ler(QStringLiteral("select VE_EXCLUIDA || VE_EXCLUSAOUSUARIO from VENDAS where VE_CODIGO = 20")), QStringLiteral("SANA"));
    EXPECT_EQ(ler(QStringLiteral("select IM_ESTADO from IMOVEIS where IM_CODIGO = 12")), QStringLiteral("D"));
    EXPECT_EQ(status, QList<int>{12});
    EXPECT_FALSE(listadas().contains(QStringLiteral("20")));
}

TEST_F(CadVendasTest, AMovedSaleFreesItsFormerPropertyAndTheCloneHasNoReceivable)
{
    TFrm_Cad_Vendas &j = abrir();
    irPara(20);
    j.controle().dados().edit();
    digitar(j.EdtCodImovel, QStringLiteral("14"));
    QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
    EXPECT_EQ(ler(QStringLiteral("select VE_IMOVEL from VENDAS where VE_CODIGO = 20")), QStringLiteral("14"));
    EXPECT_TRUE(status.contains(12)) << "the former property";
    EXPECT_TRUE(status.contains(14));

    irPara(12);
    dialogos.responder(Dialogos::Sim);
    QTest::mouseClick(j.BtnClonar, Qt::LeftButton);
    ds::DataSet &d = j.controle().dados();
    EXPECT_EQ(d.field(QStringLiteral("VE_CODIGO")).asInteger(), 23);
    EXPECT_TRUE(d.field(QStringLiteral("VE_CODCONTARECEBER")).isNull());
    EXPECT_EQ(d.field(QStringLiteral("VE_COMPRADOR")).asInteger(), 3);
    d.cancel();
}

TEST_F(CadVendasTest, ThreeThirdsAddUpAndASumAbove100IsNeverStored)
{
    m.executar(QStringLiteral("update VENDAS set VE_COMISSAOCORR = 100 where VE_CODIGO = 20"));
    TFrm_Cad_Vendas &j = abrir();
    irPara(20);
    j.PageControl2->setCurrentWidget(j.TabSheet2);
    for (const char *corretor : {"4", "5", "4"}) {
        QTest::mouseClick(j.BtnIncluiParticipante, Qt::LeftButton);
        digitar(j.EdtCorretorParticipante, QString::fromLatin1(corretor));
        digitar(j.EdtPercentual, QStringLiteral("33,333333"));
        QTest::mouseClick(j.BtnGravarPart, Qt::LeftButton);
    }
    EXPECT_EQ(ler(QStringLiteral("select list(VP_SEQUENCIA || ':' || VP_VALOR, ' ') from (select * from VENDAPARTICIPANTES order by VP_SEQUENCIA)")),
              QStringLiteral("1:33.330000 2:33.330000 3:33.340000"));
    EXPECT_EQ(j.LblTotalValor->text(), QStringLiteral("100,00"));
    EXPECT_TRUE(j.ConferirDivisaoComissionados());
    EXPECT_TRUE(dialogos.pedidos().isEmpty());

    QTest::mouseClick(j.BtnIncluiParticipante, Qt::LeftButton);
    digitar(j.EdtCorretorParticipante, QStringLiteral("6"));
    digitar(j.EdtPercentual, QStringLiteral("1"));
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.BtnGravarPart, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Percentuais informados incorretamente. A soma dos percentuais deve ser 100%!"));
    EXPECT_EQ(ler(QStringLiteral("select count(*) from VENDAPARTICIPANTES")), QStringLiteral("3"));
    EXPECT_EQ(j.BtnExcluiParticipante->text(), QStringLiteral("Cancelar"));
    QTest::mouseClick(j.BtnExcluiParticipante, Qt::LeftButton);
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.BtnEquipe, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto,
              QStringLiteral("Atenção, para incluir equipe de corretores comissionados o percentual/Total de Calculos precisa estar entre 0% e 99%."));
    // A participant with no broker.
    QTest::mouseClick(j.BtnIncluiParticipante, Qt::LeftButton);
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.BtnGravarPart, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Atenção, informe o corretor para prosseguir!"));
    QTest::mouseClick(j.BtnExcluiParticipante, Qt::LeftButton);
    // A new pool saved with the sale re-derives the values.
    j.controle().dados().edit();
    j.controle().dados().field(QStringLiteral("VE_COMISSAOCORR")).setAsCurrency(Currency::fromInt(10));
    QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
    EXPECT_EQ(ler(QStringLiteral("select list(VP_VALOR, ' ') from (select * from VENDAPARTICIPANTES order by VP_SEQUENCIA)")),
              QStringLiteral("3.330000 3.330000 3.340000"));
}

TEST_F(CadVendasTest, TheTeamWindowSplitsTheRestAndClosingSavesTheSale)
{
    m.executar(QStringLiteral("update VENDAS set VE_COMISSAOCORR = 10000 where VE_CODIGO = 20"));
    m.executar(QStringLiteral("insert into VENDAPARTICIPANTES (VP_VENDA, VP_SEQUENCIA, VP_CORRETOR, VP_PERCENTUAL, VP_VALOR, VP_TIPO) "
                              "values (20, 1, 4, 70, 7000, 'C')"));
    TFrm_Cad_Vendas &j = abrir();
    irPara(20);
    j.PageControl2->setCurrentWidget(j.TabSheet2);
    QString vistos;
    EsperaModal<TFrm_cad_vendasEquipe> equipe([&](TFrm_cad_vendasEquipe &e) {
        vistos = e.LblTotalEquipe->text() + u' ' + e.LblPercentualEquipe->text() + u' ' + e.LblQtdeCorretores->text();
        EXPECT_FALSE(e.BtnVoltarTodos->isEnabled());
        QTest::mouseClick(e.BtnTodos, Qt::LeftButton);
        EXPECT_EQ(e.LblQtdeEquipe->text(), QStringLiteral("3 Registros na Equipe"));
        EXPECT_EQ(e.GridEquipe->item(2, 3)->text(), QStringLiteral("1.000,00"));
        e.GridEquipe->setCurrentCell(0, 0);
        QTest::mouseClick(e.BtnVoltarSelecionado, Qt::LeftButton);
        EXPECT_EQ(e.GridEquipe->item(1, 3)->text(), QStringLiteral("1.500,00"));
        QTest::mouseClick(e.BtnTodos, Qt::LeftButton);
        capturar(e, "vendas-equipe");
        QTest::mouseClick(e.BtnAplicar, Qt::LeftButton);
    });
    QTest::mouseClick(j.BtnEquipe, Qt::LeftButton);
    ASSERT_TRUE(equipe.executou());
    EXPECT_EQ(vistos, QStringLiteral("3.000,00 30,00% 3 Registros de Corretores"));
    EXPECT_EQ(ler(QStringLiteral("select list(VP_SEQUENCIA || ':' || VP_CORRETOR || ':' || VP_PERCENTUAL || ':' || VP_VALOR, ' ') "
                                 "from (select * from VENDAPARTICIPANTES where VP_TIPO = 'E' order by VP_SEQUENCIA)")),
              QStringLiteral("2:4:10.000000:1000.000000 3:5:10.000000:1000.000000 4:6:10.000000:1000.000000"));
    EXPECT_EQ(ler(QStringLiteral("select VE_COMISSAOEQUIPE || ' ' || VE_COMISSAOEQUIPEPERCENTUAL from VENDAS where VE_CODIGO = 20")),
              QStringLiteral("3000.00 30.000000"));
    EXPECT_EQ(j.LblTotalPercentual->text(), QStringLiteral("100,00%"));

    // "&Cancelar" stores the sale without a team share.
    m.executar(QStringLiteral("delete from VENDAPARTICIPANTES where VP_TIPO = 'E'"));
    EsperaModal<TFrm_cad_vendasEquipe> cancelar([&](TFrm_cad_vendasEquipe &e) { QTest::mouseClick(e.BtnCancelar, Qt::LeftButton); });
    QTest::mouseClick(j.BtnEquipe, Qt::LeftButton);
    ASSERT_TRUE(cancelar.executou());
    EXPECT_EQ(ler(QStringLiteral("select coalesce(VE_COMISSAOEQUIPE, -1) from VENDAS where VE_CODIGO = 20")), QStringLiteral("-1"));
    // Esc keeps it.
    EsperaModal<TFrm_cad_vendasEquipe> esc([&](TFrm_cad_vendasEquipe &e) { QTest::keyClick(&e, Qt::Key_Escape); });
    QTest::mouseClick(j.BtnEquipe, Qt::LeftButton);
    ASSERT_TRUE(esc.executou());
    EXPECT_EQ(ler(QStringLiteral("select VE_COMISSAOEQUIPE from VENDAS where VE_CODIGO = 20")), QStringLiteral("3000"));
}

TEST_F(CadVendasTest, SecondaryBuyersOfAStoredSale)
{
    TFrm_Cad_Vendas &j = abrir();
    irPara(20);
    j.PageControl2->setCurrentWidget(j.TSSecundarios);
    EXPECT_TRUE(j.PnSecundarios->isVisible());
    EXPECT_EQ(j.LblPercentualPrincipal->text(), QStringLiteral("100%"));
    for (const char *cliente : {"3", "1"}) {
        QTest::mouseClick(j.BtnInc1, Qt::LeftButton);
        digitar(j.EdtCompradorSecundario, QString::fromLatin1(cliente));
        digitar(j.DBEdit32, QStringLiteral("25"));
        QTest::mouseClick(j.BitBtn3, Qt::LeftButton);
    }
    EXPECT_EQ(j.LblPercentualPrincipal->text(), QStringLiteral("50%"));
    QTest::mouseClick(j.BtnInc1, Qt::LeftButton);
    digitar(j.EdtCompradorSecundario, QStringLiteral("3"));
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.BitBtn3, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Atenção, este cliente já é comprador secundário desta venda!"));
    QTest::mouseClick(j.BitBtn2, Qt::LeftButton);
    QTest::mouseClick(j.BitBtn2, Qt::LeftButton);
    EXPECT_EQ(ler(QStringLiteral("select count(*) from VENDACOMPRADORESSECUNDARIOS")), QStringLiteral("1"));
    EXPECT_EQ(j.LblPercentualPrincipal->text(), QStringLiteral("75%"));
    capturar(j, "vendas-secundarios");
}

TEST_F(CadVendasTest, TheInstalmentsOfAnOwnPropertySale)
{
    m.executar(QStringLiteral("insert into FORMAPAGAMENTO (FP_CODIGO, FP_DESCRICAO, FP_PARCELAS, FP_VENCAUTOMATICO, FP_VENCPRIMEIRO) "
                              "values (2, '3 MENSAIS', 3, 'S', 'N')"));
    m.executar(QStringLiteral("update VENDAS set VE_IMOVELPROPRIO = 'S', VE_FORMAPGTO = 'Três parcelas' where VE_CODIGO = 20"));
    TFrm_Cad_Vendas &j = abrir();
    irPara(20);
    EXPECT_EQ(j.PageControl2->tabText(j.PageControl2->indexOf(j.TSPagamento)), QStringLiteral("Forma de Pagamento / Parcelas da Venda"));
    j.PageControl2->setCurrentWidget(j.TSPagamento);
    EXPECT_TRUE(j.BtnGerar->isEnabled());
    EXPECT_FALSE(j.BtnAbrir->isEnabled());

    // Left without saving: no link.
    EsperaModal<TFrm_Cad_ContasReceber> semGravar([&](TFrm_Cad_ContasReceber &c) {
        EXPECT_EQ(c.EdtDocumento->text(), QStringLiteral("Venda (20) Imóvel (12)"));
        c.controle().dados().cancel();
        c.close();
    });
    QTest::mouseClick(j.BtnGerar, Qt::LeftButton);
    ASSERT_TRUE(semGravar.executou());
    EXPECT_EQ(ler(QStringLiteral("select coalesce(VE_CODCONTARECEBER, 0) from VENDAS where VE_CODIGO = 20")), QStringLiteral("0"));

    EsperaModal<TFrm_Cad_ContasReceber> gravar([&](TFrm_Cad_ContasReceber &c) {
        QTest::keyClicks(c.EdtForma, QStringLiteral("2"));
        QTest::keyClick(c.EdtForma, Qt::Key_Tab);
        QTest::mouseClick(c.BtnGravar, Qt::LeftButton);
        QTest::mouseClick(c.BtnGerarParcelas, Qt::LeftButton);
        c.close();
    });
    QTest::mouseClick(j.BtnGerar, Qt::LeftButton);
    ASSERT_TRUE(gravar.executou());
    const QString conta = ler(QStringLiteral("select CR_CONTA from CONTASRECEBER where CR_VENDA = 20"));
    EXPECT_EQ(ler(QStringLiteral("select VE_CODCONTARECEBER from VENDAS where VE_CODIGO = 20")), conta);
    EXPECT_TRUE(ler(QStringLiteral("select CR_OBSERVACOES from CONTASRECEBER"))
                    .endsWith(QStringLiteral("com a seguinte forma de pagamento: Três parcelas")));
    EXPECT_EQ(ler(QStringLiteral("select coalesce(CR_ENTRADA, 0) from CONTASRECEBER")), QStringLiteral("0")) << "no VE_ATO";

    // An account without instalments stays linked and is opened again.
    m.executar(QStringLiteral("delete from CONTASRECEBERPARC"));
    j.PageControl1->setCurrentWidget(j.TSConsulta);
    irPara(20);
    EXPECT_EQ(ler(QStringLiteral("select VE_CODCONTARECEBER from VENDAS where VE_CODIGO = 20")), conta);
    EsperaModal<TFrm_Cad_ContasReceber> aberta([&](TFrm_Cad_ContasReceber &c) {
        EXPECT_EQ(c.controle().dados().field(QStringLiteral("CR_CONTA")).asString(), conta);
        QTest::mouseClick(c.BtnGerarParcelas, Qt::LeftButton);
        c.close();
    });
    QTest::mouseClick(j.BtnGerar, Qt::LeftButton);
    ASSERT_TRUE(aberta.executou());
    EXPECT_EQ(ler(QStringLiteral("select count(*) from CONTASRECEBER")), QStringLiteral("1"));
}

TEST_F(CadVendasTest, AConsultOnlyUserIsRefusedWhereWritesRun)
{
    direitos.insert(QStringLiteral("US_CADVENDAS"), QStringLiteral("C"));
    TFrm_Cad_Vendas &j = abrir();
    EXPECT_FALSE(j.BtnIncluir->isVisible());
    EXPECT_FALSE(j.BtnCadImovel->isVisible());
    irPara(20);
    j.PageControl2->setCurrentWidget(j.TabSheet2);
    dialogos.aceitarTodos();
    for (QPushButton *b : {j.BtnIncluiParticipante, j.BtnEquipe, j.BtnGerar})
        b->click();
    for (const Dialogos::Pedido &p : dialogos.pedidos())
        EXPECT_EQ(p.texto, QStringLiteral("Seu acesso a este cadastro é somente para consulta.")) << p.texto.toStdString();
    EXPECT_EQ(dialogos.pedidos().size(), 3);
    EXPECT_EQ(ler(QStringLiteral("select count(*) from VENDAPARTICIPANTES")), QStringLiteral("0"));
}

TEST_F(CadVendasTest, RegisteredWindowsAndScreens)
{
    RegistrarJanelasVendas(RegistroJanelas::Principal(), [this] { return &m.dm; });
    const auto fim = qScopeGuard([] {
        RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_Cad_Vendas"));
        RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_Cad_Corretores"));
    });
    EXPECT_TRUE(RegistroJanelas::Principal().TemJanela(QStringLiteral("TFrm_Cad_Corretores")));
    std::unique_ptr<QWidget> registro(RegistroJanelas::Principal().FabricaDe(QStringLiteral("TFrm_Cad_Vendas"))(nullptr));
    auto *vendas = qobject_cast<TFrm_Cad_Vendas *>(registro.get());
    ASSERT_NE(vendas, nullptr);
    vendas->show();
    vendas->resize(1366, 740);
    QApplication::processEvents();
    capturar(*vendas, "vendas-lista");
    vendas->EdtPesquisa->setText(QStringLiteral("20"));
    vendas->BtnExecutaPesquisa->click();
    for (QWidget *aba : {vendas->TSGeral, vendas->TSPagamento, vendas->TabSheet2, vendas->TSSecundarios}) {
        vendas->PageControl2->setCurrentWidget(aba);
        dialogos.aceitarTodos();
        capturar(*vendas, ("vendas-" + aba->objectName().toStdString()).c_str());
    }
    vendas->close();
}

#include "DataModuloTeste.h"
#include "EsperaModal.h"
#include "GravadorDialogos.h"
#include "RelogioTeste.h"

#include "common/data/Selecao.h"
#include "common/data/UDMSearch.h"
#include "common/forms/RegistroJanelas.h"
#include "common/library/Instalacao.h"
#include "platform/data/MemDataSet.h"
#include "receipts/JanelasRecibos.h"
#include "receipts/URecibosLocacoes.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Contract 1 of tenant 20: rent 1000,00, pay day 10, billed since 01/24,
// a pending entry of 250,00 in 05/24.
void Contrato(DataModuloTeste &m, int diaPagamento = 10)
{
    for (const QString &sql : {
             QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME) values (10, 'DONO')"),
             QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME) values (20, 'INQUILINO')"),
             QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_EXCLUIDO) values (1, 'RUA A', 10, 'N')"),
             QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_VALOR, LO_DIAPGTOLOC, "
                            "LO_DIABASE, LO_DATAINICIOLOCACAO, LO_INICIOCOBRANCA) values (1, 1, 20, 'N', 1000, %1, 1, "
                            "'2024-01-01', '01/24')")
                 .arg(diaPagamento),
             QStringLiteral("insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_TIPO, LL_DESCRICAO, LL_DEBCRED, LL_VALOR, LL_MESREF, "
                            "LL_VENCIMENTO) values (5, 1, 'L', 'Condominio', 'D', 250, '05/24', '2024-06-10')"),
         })
        m.executar(sql);
}

struct Janela
{
    DataModuloTeste m;
    TDMSearch busca{m.dm};
    GravadorDialogos dialogos;
    RelogioTeste relogio{QDate(2024, 6, 15)};

    Janela()
    {
        RegistrarJanelasRecibos(RegistroJanelas::Principal(), [this] { return &m.dm; }, {});
    }
    ~Janela()
    {
        RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_FiltroRecibos"));
        RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_RecibosLocacoes"));
        Instalacao::DefinirFonteUsuarioLogado({});
    }
};

void Digitar(QLineEdit *edit, const QString &texto)
{
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, texto);
    QTest::keyClick(edit, Qt::Key_Tab);
    emit edit->editingFinished();
}

TEST(FiltroRecibos, SettingsSurviveACloseAndTheGroupingFollowsTheSelection)
{
    Janela t;
    {
        TFrm_FiltroRecibos janela(nullptr, t.m.dm);
        EXPECT_TRUE(janela.MemoObs->toPlainText().isEmpty());
        EXPECT_EQ(janela.CbRecibos->currentText(), "Mês a Mês");
        EXPECT_EQ(janela.EdtMes->text(), "05/24");
        EXPECT_EQ(janela.EdtData->text(), "15/06/2024");
        EXPECT_TRUE(janela.CBAcumulado->isChecked());
        EXPECT_FALSE(janela.EdtMesIni->isVisibleTo(&janela));
        janela.MemoObs->setPlainText(QStringLiteral("Pague em dia.\nObrigado \\ volte sempre"));
        janela.CbRecibos->setCurrentIndex(0);
        QTest::mouseClick(janela.BtnCancelar, Qt::LeftButton);
    }
    TFrm_FiltroRecibos janela(nullptr, t.m.dm);
    EXPECT_EQ(janela.MemoObs->toPlainText(), "Pague em dia.\nObrigado \\ volte sempre");
    EXPECT_EQ(janela.CbRecibos->currentText(), "Agrupados");
    janela.CbRecibos->setCurrentIndex(1);
    janela.RGSelecao->button(TFrm_FiltroRecibos::Todas)->click();
    EXPECT_EQ(janela.CbRecibos->currentText(), "Agrupados");
    EXPECT_FALSE(janela.CbRecibos->isEnabled());
    janela.RGSelecao->button(TFrm_FiltroRecibos::Selecionada)->click();
    EXPECT_TRUE(janela.CbRecibos->isEnabled());
    EXPECT_EQ(janela.CbRecibos->currentText(), "Agrupados");

    QTest::mouseClick(janela.CBAcumulado, Qt::LeftButton);
    Digitar(janela.EdtMes, QStringLiteral("3"));
    EXPECT_EQ(janela.EdtMes->text(), "03/24");
    Digitar(janela.EdtMesIni, QStringLiteral("0424"));
    EXPECT_EQ(janela.EdtMes->text(), "04/24") << "a start after the end pulls the end";
}

TEST(FiltroRecibos, ATypedCodeListsItsContractAndARunOpensTheReceiptsForm)
{
    Janela t;
    Contrato(t.m);
    TFrm_FiltroRecibos janela(nullptr, t.m.dm);
    janela.show();
    QTest::mouseClick(janela.CBAcumulado, Qt::LeftButton);
    Digitar(janela.EdtLocacao, QStringLiteral("1"));
    EXPECT_EQ(janela.EdtLocacao->text(), "0001");
    EXPECT_EQ(janela.LblLocacoes->text(), "Registros (1)");
    EXPECT_TRUE(janela.BtnTodasLocatario->isEnabled());

    bool visto = false;
    EsperaModal<TFrm_RecibosLocacoes> formulario([&](TFrm_RecibosLocacoes &f) {
        visto = true;
        EXPECT_EQ(f.windowTitle(), "RECIBOS - Locações - RECEBENDO DO LOCATÁRIO");
        EXPECT_EQ(f.CdsRecLocTemp().recordCount(), 1);
        EXPECT_EQ(f.CdsRecLocTemp().field("RL_VALORPAGO").asCurrency(), Currency::fromInt(1250));
        EXPECT_EQ(f.CdsDRecLocTemp().recordCount(), 2);
        QTest::mouseClick(f.BtnFechar, Qt::LeftButton);
    });
    QTest::mouseClick(janela.BtnLoc, Qt::LeftButton);
    EXPECT_TRUE(visto);
    EXPECT_TRUE(janela.BtnLoc->isEnabled()) << "controls back after the run";
    EXPECT_FALSE(janela.BtnMotivo->isVisible());

    for (const char *codigo : {"x'1", "99"}) {
        t.dialogos.responder(Dialogos::Ok);
        Digitar(janela.EdtLocacao, QString::fromLatin1(codigo));
        EXPECT_EQ(t.dialogos.ultimo().texto, "Código de locação inválido. Por favor, informe um código válido.") << codigo;
        EXPECT_EQ(t.dialogos.ultimo().titulo, "Erro (Código da Locação)");
    }
}

TEST(FiltroRecibos, ASettledMonthEndsTheRunWithItsReasonsOnRequest)
{
    Janela t;
    Contrato(t.m);
    t.m.executar("delete from LANCLOC");
    t.m.executar("insert into RECIBLOC (RL_CODIGO, RL_LOCACAO, RL_MESREF) values (1, 1, '05/24')");
    t.m.executar("insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_LOCACAO, DRL_MESREF, DRL_TIPO) values (1, 1, 1, '05/24', 'A')");
    TFrm_FiltroRecibos janela(nullptr, t.m.dm);
    janela.show();
    QTest::mouseClick(janela.CBAcumulado, Qt::LeftButton);
    Digitar(janela.EdtLocacao, QStringLiteral("1"));
    t.dialogos.responder(Dialogos::Sim);
    QString motivos;
    EsperaModal<TFrm_ReciboInformativo> informativo([&](TFrm_ReciboInformativo &f) {
        motivos = f.Memo->toPlainText();
        f.close();
    });
    QTest::mouseClick(janela.LblDataBase, Qt::LeftButton);
    EXPECT_EQ(t.dialogos.ultimo().texto, "Não existem aluguéis a serem quitados com o período informado.\r\rDeseja visualizar "
                                         "os motivos da rejeição?");
    EXPECT_TRUE(motivos.contains("05/24 não liberado pois recibo locatário já encontra-se quitado!"));
    EXPECT_TRUE(janela.BtnMotivo->isVisible());
}

TEST(FiltroRecibos, ACancelOrAnImpossibleDateShowsNoReceipts)
{
    Janela t;
    Contrato(t.m, 31);
    t.relogio.definir(QDateTime(QDate(2024, 4, 15), QTime(10, 0)));  // from 01/24 on: rent due on 31/02
    TFrm_FiltroRecibos janela(nullptr, t.m.dm);
    janela.show();
    janela.RGSelecao->button(TFrm_FiltroRecibos::Todas)->click();
    EXPECT_EQ(janela.LblLocacoes->text(), "Registros (1)");
    bool formulario = false;
    EsperaModal<TFrm_RecibosLocacoes> nenhum([&](TFrm_RecibosLocacoes &f) {
        formulario = true;
        f.close();
    });
    t.dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(janela.BtnLoc, Qt::LeftButton);
    EXPECT_EQ(t.dialogos.ultimo().texto, "Data inválida, proceda a correção.\r\rData: 31/02/24\rLocação: 0001\rMês: 01/24");

    t.m.executar("update LOCACOES set LO_DIAPGTOLOC = 10");
    janela.RGSelecao->button(TFrm_FiltroRecibos::Todas)->click();
    QTimer::singleShot(0, janela.BtnCancelaProcesso, &QPushButton::click);
    t.dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(janela.BtnLoc, Qt::LeftButton);
    EXPECT_EQ(t.dialogos.ultimo().texto, "Processo encerrado.");
    EXPECT_EQ(t.dialogos.ultimo().titulo, "Atenção (Recibos)");
    EXPECT_FALSE(formulario);
}

TEST(FiltroRecibos, RightsAndTheOtherLineOfBusinessShapeTheWindow)
{
    Janela t;
    Contrato(t.m);
    Instalacao::DefinirFonteUsuarioLogado([](const QString &coluna) {
        return coluna == u"US_OPRECIBOSLOCATARIO" ? QStringLiteral("N") : QStringLiteral("S");
    });
    {
        TFrm_FiltroRecibos janela(nullptr, t.m.dm);
        janela.show();
        EXPECT_FALSE(janela.BtnLoc->isVisible());
        Digitar(janela.EdtLocacao, QStringLiteral("1"));
        QTest::mouseClick(janela.LblDataBase, Qt::LeftButton);  // no run, no dialog
        janela.BtnLocClick();                                  // refused where it runs
        EXPECT_TRUE(t.dialogos.pedidos().isEmpty());
    }
    Instalacao::DefinirFonteUsuarioLogado({});
    t.m.executar("update CONFIGURACOES set CF_OUTROSRAMOS = 'S', CF_OUTROSRAMOS_NOME = 'box'");
    t.m.dm.cds_configuracoes.close();
    t.m.dm.cds_configuracoes.open();
    TFrm_FiltroRecibos janela(nullptr, t.m.dm);
    janela.show();
    EXPECT_EQ(janela.LblTitulo->text(), "Receber Aluguel");
    EXPECT_FALSE(janela.BtnProp->isVisible());
    EXPECT_FALSE(janela.BtnTodasProprietario->isVisible());
    EXPECT_FALSE(janela.CBDesconsiderargarantia->isVisible());

    janela.RgTpRecibo->button(TFrm_FiltroRecibos::Imovel)->click();
    EXPECT_FALSE(janela.BtnLoc->isVisible());
    EXPECT_TRUE(janela.CBDesconsiderargarantia->isChecked());
    janela.RgTpRecibo->button(TFrm_FiltroRecibos::Locacao)->click();
    EXPECT_TRUE(janela.CBDesconsiderargarantia->isChecked());
}

TEST(FiltroRecibos, ListButtonsBuildTheirLists)
{
    Janela t;
    Contrato(t.m);
    t.m.executar("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_EXCLUIDO) values (2, 'RUA B', 10, 'N')");
    t.m.executar("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA) values (2, 2, 20, 'N')");
    TFrm_FiltroRecibos janela(nullptr, t.m.dm);
    janela.show();
    Digitar(janela.EdtLocacao, QStringLiteral("1"));
    QTest::mouseClick(janela.BtnTodasLocatario, Qt::LeftButton);
    EXPECT_EQ(janela.LblLocacoes->text(), "Registros (2)");
    EXPECT_EQ(janela.RGSelecao->checkedId(), TFrm_FiltroRecibos::Filtradas);
    QTest::mouseClick(janela.BtnTodasProprietario, Qt::LeftButton);
    EXPECT_EQ(janela.LblLocacoes->text(), "Registros (2)");

    // Marked contracts: their properties, with every contract on them.
    {
        Selecao marcados(TipoSelecao::Locacoes);
        marcados.Vincular();
        marcados.Abrir();
        marcados.Adicionar(2, QStringLiteral("RUA B"));
        marcados.Fechar();
    }
    QTest::mouseClick(janela.BtnMarcados, Qt::LeftButton);
    EXPECT_EQ(janela.LblLocacoes->text(), "Registros (1)");
    EXPECT_EQ(janela.lblFiltro->text(), "Locações Selecionadas");
    EXPECT_TRUE(janela.pnFiltro->isVisible());
    QTest::mouseClick(janela.btnRemover, Qt::LeftButton);
    EXPECT_FALSE(janela.pnFiltro->isVisible());
    EXPECT_EQ(janela.RGSelecao->checkedId(), TFrm_FiltroRecibos::Selecionada);
    EXPECT_EQ(janela.LblLocacoes->text(), "Registros");
}

} // namespace

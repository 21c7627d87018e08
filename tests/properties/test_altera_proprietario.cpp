// The owner change of a rented property, end to end on the embedded
// database: the registry offers the wizard, the real closing screen ends the
// contract, the new owner and a co-owner are saved with their history rows,
// the real dates dialog gives the clone its start, the clone is removed
// again; the contract chain's PropTemp shows the former owner while the
// wizard holds the ended contract. Also the owner history window.
#include "TelaImoveisTeste.h"
#include "EsperaModal.h"
#include "GravadorDialogos.h"
#include "RelogioTeste.h"
#include "common/data/StatusImovel.h"
#include "common/data/UDMSearch.h"
#include "common/data/UDM_2.h"
#include "common/forms/AmbienteCadastros.h"
#include "common/forms/RegistroJanelas.h"
#include "common/forms/UCon_Pai.h"
#include "common/library/DireitosUsuario.h"
#include "common/library/Instalacao.h"
#include "contracts/UDadosInicioLocacao.h"
#include "contracts/ciclo/UEncerraLocacao.h"
#include "platform/data/DataSetModel.h"
#include "platform/ui/DbGrid.h"
#include "properties/UAlteraProprietarioImovel.h"
#include "properties/UCad_Imoveis.h"
#include "properties/UImoveisAltProprietario.h"
#include "properties/UIncluiParticipante.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using ds::DataSetState;

namespace altera_proprietario_teste {

// Queues the choice and returns at once, so it must be called before the click that opens the
// look-up; the modal window's event loop then runs the callback. While the active modal window is
// not a look-up the callback queues itself again, so a call has to be followed by something that
// opens one. The text is captured by value because the callback outlives the call.
void escolherNaConsulta(const QString &texto)
{
    QTimer::singleShot(0, [texto] {
        auto *consulta = qobject_cast<TFrm_Con_Pai *>(QApplication::activeModalWidget());
        if (!consulta) {
            escolherNaConsulta(texto);
            return;
        }
        consulta->EdtPesquisa->setText(texto);
        consulta->BtnExecutaPesquisaClick();
        consulta->BtnSelecionar->click();
    });
}

// Replaces the field's text by key presses. Unlike setText, typed keys pass through the field's
// key handling and emit textEdited, as they do for a user.
void digitar(QLineEdit *e, const QString &texto)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, texto);
}

// Waits until the window is active again after a dialog over it has closed, so that the next
// step's focus and key presses reach it. A timeout marks the test as failed but lets it go on.
void ativar(QWidget &w)
{
    w.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
}

// Fixture with one rented property: number 1, owned by client 1 and let to client 20 by contract
// 7, which runs from 2024-01-10 to 2025-01-09. Clients 2 and 3 serve as the new owner and the
// co-owner. Tests use usar to come through the registry or assistente to open the wizard alone,
// and compare what the screens show with the rows in the database.
class AlteraProprietario : public TelaImoveisTeste
{
protected:
    AlteraProprietario()
        : TelaImoveisTeste({
              "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO, CI_CEP) values (1, 'Curitiba', 'PR', '80000000')",
              "insert into BAIRROS (BA_CODIGO, BA_NOME, BA_CIDADE) values (1, 'Centro', 1)",
              "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_PROPIETARIO, CL_EXCLUIDO) values (1, 'Dono Um', 'S', 'N')",
              "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_PROPIETARIO, CL_EXCLUIDO) values (2, 'Dono Dois', 'S', 'N')",
              "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_PROPIETARIO, CL_EXCLUIDO) values (3, 'Terceira', 'S', 'N')",
              "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_EXCLUIDO) values (20, 'Inquilino', 'N')",
              "insert into TIPOIMOVEL (TI_CODIGO, TI_DESCRICAO, TI_TIPO) values (1, 'Apartamento', 'AP')",
              "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_BAIRRO, IM_CEP, IM_TIPO, IM_TIPOIMOVEL, IM_EXCLUIDO, "
              "IM_OFERTA_LOCACAO, IM_STATUS, IM_ESTADO, IM_DATACADASTRO, IM_VALORESPLOCACAO, IM_ATIVO) values (1, 'Rua das Flores, 10', "
              "1, 1, '80000000', 'AP', 1, 'N', 'S', 'L', 'D', '2024-01-01', 1500, 'S')",
              "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_ATIVA, LO_VALOR, LO_DATAINICIOLOCACAO, "
              "LO_DATAINICIOCONTR, LO_DATAFIMCONTR, LO_DATALOCACAO, LO_INICIOCOBRANCA, LO_DIABASE, LO_CODIGOAUXILIAR, "
              "LO_CONTRATORESCINDIDO, LO_DIAPGTOLOC, LO_DIAPGTOPROP) values (7, 1, 20, 'N', 'S', 1500, '2024-01-10', '2024-01-10', "
              "'2025-01-09', '2024-01-10', '01/24', 10, 'AUX-7', 'N', 5, 10)",
          })
    {
        // Gives the data module the real status calculation, run on the test's own database. The
        // leading :: selects the global function, which takes the property code as text.
        m.dm.AtualizarStatusImovel = [this](int imovel) { ::AtualizarStatusImovel(m.db(), QString::number(imovel)); };
        // The closing screen and the dates dialog, as the contract subsystem registers them.
        RegistroJanelas::Principal().RegistrarJanela(QStringLiteral("TFrm_EncerraLocacao"),
                                                     [this](QWidget *dono) -> QWidget * { return new TFrm_EncerraLocacao(dono, m.dm); });
        RegistroJanelas::Principal().RegistrarJanela(QStringLiteral("TFrm_DadosLocacao"),
                                                     [](QWidget *dono) -> QWidget * { return new TFrm_DadosLocacao(dono); });
    }

    // The window registry is shared by the whole process and outlives the fixture, while the
    // closing screen's factory keeps a pointer to it. Left registered, that factory would use a
    // destroyed object in a later test. One test removes the closing screen itself, so a name may
    // already be gone here.
    ~AlteraProprietario() override
    {
        for (const char *c : {"TFrm_EncerraLocacao", "TFrm_DadosLocacao"})
            RegistroJanelas::Principal().RemoverJanela(QString::fromLatin1(c));
    }

    // The registry on property 1.
    void usar(const std::function<void(TFrm_Cad_Imoveis &)> &cenario)
    {
        // This usar hides the base class's, so the qualified name is needed to avoid calling
        // itself. The search makes property 1 current before the scenario starts.
        TelaImoveisTeste::usar([&cenario](TFrm_Cad_Imoveis &t) {
            t.EdtPesquisa->setText(QStringLiteral("1"));
            t.BtnExecutaPesquisa->click();
            cenario(t);
        });
    }

    // The wizard alone on property 1, as the registry leaves the data module.
    void assistente(const std::function<void(TFrm_AlteraProprietarioImovel &)> &cenario)
    {
        // The wizard works on the property that is current in the data module, so it is opened and
        // located before the window is built. The window is a local object shown without blocking:
        // the scenario runs directly, and the wizard is destroyed on return, which lets a test
        // check afterwards what it left behind.
        m.dm.cds_imoveis.open();
        ASSERT_TRUE(m.dm.cds_imoveis.locate(QStringLiteral("IM_CODIGO"), 1));
        TFrm_AlteraProprietarioImovel w(nullptr, m.dm);
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        cenario(w);
    }

    // Ends the selected contract in the closing screen on `data`, or leaves
    // it by Cancelar when `data` is empty.
    void encerrar(TFrm_AlteraProprietarioImovel &w, const QString &data)
    {
        // The handler is prepared before the click because BtnEncerra opens the screen modally.
        // The date goes in as day/month/year text, such as "31/05/2024".
        EsperaModal<TFrm_EncerraLocacao> tela([&](TFrm_EncerraLocacao &e) {
            if (data.isEmpty()) {
                e.BtnCancelar->click();
                return;
            }
            digitar(e.EdtData, data);
            // The answer to the closing message is set before OK is pressed. The Cancelar path
            // above returns earlier and prepares none, so no unused answer is left for a later
            // question.
            dialogos.responder(Dialogos::Ok);
            e.BtnOK->click();
        });
        w.BtnEncerra->click();
        EXPECT_TRUE(tela.executou());
    }

    // Lists the wizard's contracts as code and situation, for example "7 NORMAL".
    QStringList situacoes(TFrm_AlteraProprietarioImovel &w)
    {
        QStringList r;
        // Walking the list moves the wizard's selected contract, which decides whether buttons
        // such as BtnExcClonagem are enabled. The position is saved here and restored at the end,
        // so that reading the list does not change what the test checks next.
        const int atual = w.Locacoes->recNo();
        for (w.Locacoes->first(); !w.Locacoes->eof(); w.Locacoes->next())
            r << w.Locacoes->field(QStringLiteral("LO_CODIGO")).asString() + u' ' + w.Locacoes->field(QStringLiteral("SITUACAO")).asString();
        w.Locacoes->setRecNo(atual);
        return r;
    }

    // The contract chain as a registry would read it: PropTemp of contract 7.
    QString propTemp(int locacao)
    {
        // Closing and reopening makes the chain read its rows again under the present state; rows
        // loaded earlier could still show the old name. The result joins PropTemp and CL_NOME_1
        // with " / ", and the chain is left closed.
        Cadeia &lo = m.dm.cds_locacoes;
        lo.close();
        lo.open();
        EXPECT_TRUE(lo.locate(QStringLiteral("LO_CODIGO"), locacao));
        const QString r = lo.field(QStringLiteral("PropTemp")).asString() + QStringLiteral(" / ") + lo.field(QStringLiteral("CL_NOME_1")).asString();
        lo.close();
        return r;
    }

    // Answers are prepared here before the click that needs them, and the texts of the messages
    // raised can be read afterwards.
    GravadorDialogos dialogos;
    // Today is 2024-06-03, after the closing date the tests type, 31/05/2024, and before the
    // contract's planned end, 2025-01-09.
    RelogioTeste relogio{QDate(2024, 6, 3)};
};

} // namespace altera_proprietario_teste
using namespace altera_proprietario_teste;

// From the registry's owner look-up on the rented property to the undone
// clone, by clicks.
TEST_F(AlteraProprietario, DoCadastroAteAClonagemDesfeita)
{
    usar([&](TFrm_Cad_Imoveis &t) {
        t.PageControl1->setCurrentWidget(t.TSCadastro);
        // This handler does not run here but inside the click on t.BtnProprietario near the end of
        // the test, while the wizard is open. The dialogs prepared within it are nested the same
        // way, each opened by a click on the wizard.
        EsperaModal<TFrm_AlteraProprietarioImovel> passos([&](TFrm_AlteraProprietarioImovel &w) {
            // Step 1: the running contract; it cannot be deleted.
            EXPECT_EQ(w.windowTitle(), QStringLiteral("Imóvel - Alterar Proprietários"));
            EXPECT_EQ(w.passo(), PassoAlteracaoProprietario::Encerrar);
            EXPECT_EQ(situacoes(w), QStringList{QStringLiteral("7 NORMAL")});
            EXPECT_EQ(w.BtnEncerra->text(), QStringLiteral("Encerrar Locação"));
            EXPECT_TRUE(w.BtnEncerra->isEnabled());
            EXPECT_FALSE(w.BtnExcClonagem->isEnabled()) << "the running contract is not the wizard's";
            EXPECT_FALSE(w.BtnClonar->isEnabled());
            // The dynamic property "atual" marks the panel of the current step: Pn_P1 now, Pn_P2
            // after the contract is ended, Pn_p4 once the clone exists.
            EXPECT_TRUE(w.Pn_P1->property("atual").toBool());
            EXPECT_FALSE(w.PnPasso2->isVisible());
            EXPECT_FALSE(w.LblEncerramentoIndisponivel->isVisible());
            capturar(w, "assistente-passo1");

            encerrar(w, QStringLiteral("31/05/2024"));
            ASSERT_EQ(w.passo(), PassoAlteracaoProprietario::Proprietarios);
            EXPECT_EQ(ler(QStringLiteral("select LO_DATAFIMLOCACAO from LOCACOES where LO_CODIGO = 7")).toDate(), QDate(2024, 5, 31));
            EXPECT_EQ(situacoes(w), QStringList{QStringLiteral("7 ENCERRADA")});
            // The same button has two roles: with the contract ended it offers to reactivate it,
            // which is the way back from step 2 to step 1.
            EXPECT_EQ(w.BtnEncerra->text(), QStringLiteral("Reativar Locação"));
            EXPECT_TRUE(w.PnPasso2->isVisible());
            EXPECT_FALSE(w.Pn_P1->property("atual").toBool());
            EXPECT_TRUE(w.Pn_P2->property("atual").toBool());
            EXPECT_EQ(w.EdtProprietario->text(), QStringLiteral("Dono Um"));
            EXPECT_EQ(m.dm.cds_imoveis.state(), DataSetState::Edit) << "step 2 puts the property into edit";

            // Step 2: the new owner by the look-up, a co-owner by the dialog.
            escolherNaConsulta(QStringLiteral("Dono Dois"));
            w.BtnProprietario->click();
            EXPECT_EQ(w.EdtProprietario->text(), QStringLiteral("Dono Dois"));
            ativar(w);
            EsperaModal<TFrm_IncluiParticipante> coproprietario([&](TFrm_IncluiParticipante &p) {
                p.BtnIncluiParticipante->click();
                digitar(p.EdtProprietario, QStringLiteral("3"));
                digitar(p.EdtPercentual, QStringLiteral("30"));
                p.BtnGravar->click();
                p.BtnFechar->click();
            });
            w.BtnIncluiParticipante->click();
            EXPECT_TRUE(coproprietario.executou());
            // The co-owner's 30 percent is taken from the main owner's share: 100 - 30 = 70, shown
            // with a decimal comma.
            EXPECT_EQ(w.LblPercentual->text(), QStringLiteral("70,00%"));
            capturar(w, "assistente-passo2");
            ativar(w);
            // Saves step 2. It stores the new owner on the property and writes two history rows,
            // one for the change from client 1 to client 2 and one for co-owner 3; the history
            // window at the end counts the same two.
            w.SpeedButton1->click();
            ASSERT_EQ(w.passo(), PassoAlteracaoProprietario::Clonar);
            EXPECT_EQ(ler(QStringLiteral("select IM_PROPIETARIO from IMOVEIS where IM_CODIGO = 1")).toInt(), 2);
            EXPECT_EQ(ler(QStringLiteral("select count(*) from IMOVEISALTPROPRIETARIO where IAP_IMOVEL = 1 and IAP_PROPANTCODIGO = 1 "
                                         "and IAP_PROPATCODIGO = 2")).toInt(),
                      1);
            EXPECT_EQ(ler(QStringLiteral("select count(*) from IMOVEISALTPROPRIETARIO where IAP_IMOVEL = 1 and IAP_PARTADICIONADOCODIGO = 3"))
                          .toInt(),
                      1);
            EXPECT_TRUE(w.BtnClonar->isEnabled());
            // Once the new owner is saved the contract can no longer be reactivated from here, and
            // step 3 is what remains open.
            EXPECT_FALSE(w.BtnEncerra->isEnabled());
            EXPECT_TRUE(w.LbRetorno->isVisible());
            EXPECT_EQ(w.Pn2passo->text(), QStringLiteral("PASSO 2 CONCLUÍDO"));
            capturar(w, "assistente-passo3");

            // While the wizard holds the ended contract, the chain shows its former owner.
            EXPECT_EQ(propTemp(7), QStringLiteral("Dono Um / Dono Dois"));

            // Step 3: the clone from the dates dialog's texts.
            EsperaModal<TFrm_DadosLocacao> datas([&](TFrm_DadosLocacao &d) {
                d.EdtDataInicioLocacao->setText(QStringLiteral("01/06/2024"));
                d.EdtDataInicioContrato->setText(QStringLiteral("01/06/2024"));
                d.EdtDataFimContrato->setText(QStringLiteral("31/05/2025"));
                d.EdtMesInicioCobranca->setText(QStringLiteral("06/24"));
                d.EdtDiaBase->setText(QStringLiteral("15"));
                d.BtnContinuar->click();
            });
            w.BtnClonar->click();
            EXPECT_TRUE(datas.executou());
            ASSERT_EQ(w.passo(), PassoAlteracaoProprietario::Concluido);
            const int clone = w.locacaoClonada();
            // Contract 7 is the highest code in the table, so the clone gets 8.
            ASSERT_EQ(clone, 8);
            // Reads the clone straight from the table. Its values come from four sources: reset
            // for a fresh contract (active, no end date, not rescinded, no auxiliary code although
            // contract 7 has 'AUX-7'), taken from the dialog (dates, first billing month, base
            // day), copied (value 1500, tenant 20, property), and the owner, now client 2.
            SqlQuery q(m.db());
            q.setSql(QStringLiteral("select LO_ATIVA, LO_DATAFIMLOCACAO, LO_CONTRATORESCINDIDO, LO_PROPRIETARIO, LO_CODIGOAUXILIAR, "
                                    "LO_DATAINICIOLOCACAO, LO_DATAINICIOCONTR, LO_DATAFIMCONTR, LO_INICIOCOBRANCA, LO_DIABASE, LO_VALOR, "
                                    "LO_LOCATARIO, LO_IMOVEL from LOCACOES where LO_CODIGO = 8"));
            q.open();
            ASSERT_FALSE(q.eof());
            EXPECT_EQ(q.asString(QStringLiteral("LO_ATIVA")), QStringLiteral("S"));
            EXPECT_TRUE(q.value(QStringLiteral("LO_DATAFIMLOCACAO")).isNull());
            EXPECT_EQ(q.asString(QStringLiteral("LO_CONTRATORESCINDIDO")), QStringLiteral("N"));
            EXPECT_EQ(q.asInteger(QStringLiteral("LO_PROPRIETARIO")), 2) << "the property's new owner";
            EXPECT_TRUE(q.value(QStringLiteral("LO_CODIGOAUXILIAR")).isNull());
            EXPECT_EQ(q.asDate(QStringLiteral("LO_DATAINICIOLOCACAO")), QDate(2024, 6, 1));
            EXPECT_EQ(q.asDate(QStringLiteral("LO_DATAINICIOCONTR")), QDate(2024, 6, 1));
            EXPECT_EQ(q.asDate(QStringLiteral("LO_DATAFIMCONTR")), QDate(2025, 5, 31));
            EXPECT_EQ(q.asString(QStringLiteral("LO_INICIOCOBRANCA")), QStringLiteral("06/24"));
            EXPECT_EQ(q.asInteger(QStringLiteral("LO_DIABASE")), 15);
            EXPECT_EQ(q.asCurrency(QStringLiteral("LO_VALOR")), Currency::fromInt(1500));
            EXPECT_EQ(q.asInteger(QStringLiteral("LO_LOCATARIO")), 20);
            EXPECT_EQ(ler(QStringLiteral("select LO_PROPRIETARIO from LOCACOES where LO_CODIGO = 7")).toInt(), 1)
                << "the ended contract keeps its owner";
            EXPECT_EQ(situacoes(w), (QStringList{QStringLiteral("7 ENCERRADA"), QStringLiteral("8 NORMAL")}));
            EXPECT_TRUE(w.Pn_p4->property("atual").toBool());
            capturar(w, "assistente-concluido");

            // Undo: on the ended contract nothing; on the clone, only the clone goes.
            w.Locacoes->locate(QStringLiteral("LO_CODIGO"), 7);
            EXPECT_FALSE(w.BtnExcClonagem->isEnabled());
            w.Locacoes->locate(QStringLiteral("LO_CODIGO"), 8);
            ASSERT_TRUE(w.BtnExcClonagem->isEnabled());
            w.BtnExcClonagem->click();
            EXPECT_EQ(ler(QStringLiteral("select count(*) from LOCACOES where LO_CODIGO = 8")).toInt(), 0);
            EXPECT_EQ(ler(QStringLiteral("select count(*) from LOCACOES where LO_CODIGO = 7")).toInt(), 1);
            EXPECT_EQ(w.locacaoClonada(), 0);
            // Undoing the clone goes back to the owners step and not to the cloning step, with
            // contract 7 still ended. The remembered clone code returns to 0.
            EXPECT_EQ(w.passo(), PassoAlteracaoProprietario::Proprietarios);
            EXPECT_EQ(situacoes(w), QStringList{QStringLiteral("7 ENCERRADA")});
            // Closes the wizard; without it the click that opened the wizard would not return.
            w.BtnSair->click();
        });
        // The registry first asks whether to go on, as the property is let by a running contract.
        // The yes has to be ready before the click, which returns after the whole scenario above
        // has run.
        dialogos.responder(Dialogos::Sim);
        t.BtnProprietario->click();
        EXPECT_TRUE(passos.executou());
        EXPECT_TRUE(dialogos.textos().first().startsWith(QStringLiteral("Atenção, este imóvel esta locado em um contrato ativo.")));
        // The wizard gone, the chain shows the contract's own owner again.
        EXPECT_EQ(propTemp(7), QStringLiteral("Dono Dois / Dono Dois"));
        // The flag lives in the shared data module and not in the wizard, so it has to be false
        // again once the wizard is gone.
        EXPECT_FALSE(m.dm.TrocaDeProprietario);
        // The registry shows the new owner and its history.
        EXPECT_EQ(t.EdtPropietario->text(), QStringLiteral("Dono Dois"));
        ASSERT_TRUE(t.BtnHistoricoProprietario->isEnabled());
        EsperaModal<TFrmImoveisAltProprietario> historico([](TFrmImoveisAltProprietario &h) {
            EXPECT_EQ(h.windowTitle(), QStringLiteral("Alteração de Proprietários - Histórico"));
            EXPECT_EQ(h.LblImovel->text(), QStringLiteral("Imóvel: 1"));
            // Two rows: the owner change and the added co-owner. Record numbers start at 1, so
            // being on record 2 means being on the last.
            EXPECT_EQ(h.QrHistorico->recordCount(), 2);
            EXPECT_EQ(h.QrHistorico->recNo(), 2) << "the latest change is current";
            EXPECT_EQ(h.DBGrid1->fieldAt(0)->name(), QStringLiteral("IAP_DATA"));
            // Index 9 is the last of the grid's ten columns; with index 0 this pins both ends of
            // the column order.
            EXPECT_EQ(h.DBGrid1->fieldAt(9)->name(), QStringLiteral("IAP_PARTADICIONADONOME"));
            capturar(h, "historico-proprietarios");
            QTest::keyClick(&h, Qt::Key_Escape);
        });
        t.BtnHistoricoProprietario->click();
        EXPECT_TRUE(historico.executou());
    });
}

// "Sair" in the dates dialog clones with the old contract's dates; a
// closing screen left without a date keeps step 1; reactivation returns to
// step 1 and puts the property's status back.
TEST_F(AlteraProprietario, SairReativarEEncerramentoSemData)
{
    assistente([&](TFrm_AlteraProprietarioImovel &w) {
        // An empty date makes encerrar leave by Cancelar. The contract must stay without an end
        // date and the wizard on step 1.
        encerrar(w, QString());
        EXPECT_EQ(w.passo(), PassoAlteracaoProprietario::Encerrar);
        EXPECT_TRUE(ler(QStringLiteral("select LO_DATAFIMLOCACAO from LOCACOES where LO_CODIGO = 7")).isNull());
        EXPECT_EQ(situacoes(w), QStringList{QStringLiteral("7 NORMAL")});

        ativar(w);
        encerrar(w, QStringLiteral("31/05/2024"));
        ASSERT_EQ(w.passo(), PassoAlteracaoProprietario::Proprietarios);
        // Ending the contract turns the property's status from 'L' to 'D'; the reactivation below
        // has to bring back 'L'.
        EXPECT_EQ(ler(QStringLiteral("select IM_STATUS from IMOVEIS where IM_CODIGO = 1")).toString(), QStringLiteral("D"));
        ativar(w);
        dialogos.responder(Dialogos::Ok);
        w.BtnEncerra->click();
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Locação reativada com sucesso!"));
        EXPECT_EQ(w.passo(), PassoAlteracaoProprietario::Encerrar);
        EXPECT_TRUE(ler(QStringLiteral("select LO_DATAFIMLOCACAO from LOCACOES where LO_CODIGO = 7")).isNull());
        EXPECT_EQ(ler(QStringLiteral("select IM_STATUS from IMOVEIS where IM_CODIGO = 1")).toString(), QStringLiteral("L"));
        // Step 2 had put the property into edit. Going back to step 1 must leave that state, or
        // the shared dataset would stay in an edit nobody finishes.
        EXPECT_EQ(m.dm.cds_imoveis.state(), DataSetState::Browse);
        EXPECT_FALSE(w.PnPasso2->isVisible());

        ativar(w);
        encerrar(w, QStringLiteral("31/05/2024"));
        ativar(w);
        // Step 2 is saved with the owner left as it was. The wizard still moves on to cloning, so
        // the clone's owner below is client 1.
        w.SpeedButton1->click();
        ASSERT_EQ(w.passo(), PassoAlteracaoProprietario::Clonar);
        EsperaModal<TFrm_DadosLocacao> datas([](TFrm_DadosLocacao &d) { d.BtnSair->click(); });
        w.BtnClonar->click();
        EXPECT_TRUE(datas.executou());
        ASSERT_EQ(w.locacaoClonada(), 8);
        SqlQuery q(m.db());
        q.setSql(QStringLiteral("select LO_DATAINICIOLOCACAO, LO_DATAFIMCONTR, LO_INICIOCOBRANCA, LO_ATIVA, LO_DATAFIMLOCACAO, "
                                "LO_CONTRATORESCINDIDO, LO_PROPRIETARIO from LOCACOES where LO_CODIGO = 8"));
        q.open();
        // Leaving by "Sair" still creates the clone, with contract 7's own start 2024-01-10, end
        // 2025-01-09 and first billing month "01/24". The active flag, the end date and the
        // rescission mark are reset here as well, so the clone does not inherit the ended state.
        EXPECT_EQ(q.asDate(QStringLiteral("LO_DATAINICIOLOCACAO")), QDate(2024, 1, 10));
        EXPECT_EQ(q.asDate(QStringLiteral("LO_DATAFIMCONTR")), QDate(2025, 1, 9));
        EXPECT_EQ(q.asString(QStringLiteral("LO_INICIOCOBRANCA")), QStringLiteral("01/24"));
        EXPECT_EQ(q.asString(QStringLiteral("LO_ATIVA")), QStringLiteral("S"));
        EXPECT_TRUE(q.value(QStringLiteral("LO_DATAFIMLOCACAO")).isNull());
        EXPECT_EQ(q.asString(QStringLiteral("LO_CONTRATORESCINDIDO")), QStringLiteral("N"));
        EXPECT_EQ(q.asInteger(QStringLiteral("LO_PROPRIETARIO")), 1) << "the owner was not changed";
    });
}

// A registry opened on the contracts keeps its list: the wizard narrows the
// shared contract chain only while it works on one contract.
TEST_F(AlteraProprietario, CadeiaDeLocacoesVoltaComoEstava)
{
    // Contract 9 belongs to property 1 but is archived, and contract 11 is a live one on property
    // 2. The wizard should list 7 alone, while the chain's own list holds 7 and 11.
    m.executar(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_ATIVA, LO_VALOR) values (9, 1, 20, 'S', 'N', 1)"));
    m.executar(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_EXCLUIDO) values (2, 'Rua Dois', 1, 'N')"));
    m.executar(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_ATIVA, LO_VALOR) values (11, 2, 20, 'N', 'S', 1)"));
    Cadeia &lo = m.dm.cds_locacoes;
    // The query text, the open state and the selected contract 11 are what the wizard must give
    // back. Contract 11 is chosen because it is on another property, so it cannot remain selected
    // by chance while the chain is narrowed to contract 7.
    const QString texto = lo.dst().sql();
    lo.open();
    lo.locate(QStringLiteral("LO_CODIGO"), 11);
    assistente([&](TFrm_AlteraProprietarioImovel &w) {
        EXPECT_EQ(situacoes(w), QStringList{QStringLiteral("7 NORMAL")}) << "its own list: the property's, archived left out";
        encerrar(w, QStringLiteral("31/05/2024"));
    });
    // By now assistente has returned and the wizard is destroyed. Two records and code 11 show
    // that the full list was read again, not just that the query text was put back.
    EXPECT_EQ(lo.dst().sql(), texto);
    EXPECT_TRUE(lo.isActive());
    EXPECT_EQ(lo.recordCount(), 2);
    EXPECT_EQ(lo.field(QStringLiteral("LO_CODIGO")).asInteger(), 11);
}

// A consult-only user is never offered the wizard, by any path.
TEST_F(AlteraProprietario, UsuarioDeConsultaNaoRecebeOAssistente)
{
    // The right is set before the registry is opened. No handler is prepared for the wizard, since
    // the click on the owner button is expected to open nothing, not even the question.
    direitos.insert(QStringLiteral("US_CADIMOVEIS"), QStringLiteral("C"));
    usar([&](TFrm_Cad_Imoveis &t) {
        t.PageControl1->setCurrentWidget(t.TSCadastro);
        t.BtnProprietario->click();
        t.PageControl1->setCurrentWidget(t.PaginasRelacionadas.value(QStringLiteral("TSParticipantes")));
        EsperaModal<TFrm_IncluiParticipante> somenteVe([](TFrm_IncluiParticipante &p) { p.BtnFechar->click(); });
        t.BtnIncluiParticipante->click();
        EXPECT_TRUE(somenteVe.executou()) << "the co-owners are only shown";
    });
    // Consult-only on the co-owners page alone: the same for its button.
    direitos.clear();
    direitos.insert(QStringLiteral("US_CADIMOVEISPARTICIPANTES"), QStringLiteral("C"));
    usar([&](TFrm_Cad_Imoveis &t) {
        // The page is shown disabled: its button cannot be clicked.
        EXPECT_FALSE(t.BtnIncluiParticipante->isEnabled());
        // Qt does not pass mouse events to a disabled widget, so this click must have no effect.
        // No dialog handler is prepared for this round.
        QTest::mouseClick(t.BtnIncluiParticipante, Qt::LeftButton);
    });
    // Neither round may have raised a message, and contract 7 is still running.
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
    EXPECT_TRUE(ler(QStringLiteral("select LO_DATAFIMLOCACAO from LOCACOES where LO_CODIGO = 7")).isNull());
}

// The history of a property that never changed owners is empty.
TEST_F(AlteraProprietario, HistoricoVazio)
{
    // The window takes the property code as an argument, so no dataset has to be opened or located
    // first. Its ten columns are there even without rows.
    TFrmImoveisAltProprietario h(nullptr, m.dm, 1);
    EXPECT_EQ(h.LblImovel->text(), QStringLiteral("Imóvel: 1"));
    EXPECT_TRUE(h.QrHistorico->isEmpty());
    EXPECT_EQ(h.DBGrid1->modelo()->columnCount(), 10);
}

// Without a closing screen registered, "Encerrar Locação" waits disabled
// and one line says why.
TEST_F(AlteraProprietario, SemTelaDeEncerramentoOBotaoEspera)
{
    // The fixture's constructor has registered the closing screen, so it is taken out again before
    // the wizard is built. The rest of the wizard still opens; the button is disabled and the
    // label explains it.
    RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_EncerraLocacao"));
    assistente([&](TFrm_AlteraProprietarioImovel &w) {
        EXPECT_FALSE(w.BtnEncerra->isEnabled());
        EXPECT_TRUE(w.LblEncerramentoIndisponivel->isVisible());
        EXPECT_EQ(w.LblEncerramentoIndisponivel->text(), QStringLiteral("O encerramento de locações não está disponível nesta versão do sistema."));
    });
}

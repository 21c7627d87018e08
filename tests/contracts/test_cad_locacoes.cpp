// The rental-contract registry driven as a user drives it, on the embedded
// database: the quick search, the save with its auxiliary code and the
// property's rented mark, the rights and the "BOX" layout.
#include "generator/GeradorLocacao.h"
#include "generator/UDocumentos.h"
#include "LeituraDocx.h"
#include "common/data/UDMReport.h"
#include "common/forms/UEditor.h"
#include "documents/ModelosDocumento.h"
#include "platform/filestore/ArmazemArquivos.h"
#include "Captura.h"
#include "DataModuloTeste.h"
#include "documents/RegistroGeradores.h"
#include "TelaAtiva.h"
#include "Editaveis.h"
#include "TitulosGrade.h"
#include "DentroDaTela.h"
#include "EsperaModal.h"
#include "GravadorDialogos.h"
#include "Reais.h"
#include "ValoresDigitados.h"
#include "ReceptorUrl.h"
#include "Reativacao.h"
#include "RelogioTeste.h"
#include "TravaOutraEstacao.h"
#include "common/library/ArquivosIni.h"
#include "common/data/Selecao.h"
#include "common/data/UDMSearch.h"
#include "common/data/UDM_2.h"
#include "common/data/UDM_Locacoes.h"
#include "common/forms/USelecao.h"
#include "common/forms/AmbienteCadastros.h"
#include "common/forms/RegistroJanelas.h"
#include "clients/JanelasClientes.h"
#include "clients/U_Cad_EnderecoCorrespondencia.h"
#include "common/forms/UCon_Pai.h"
#include "common/forms/UFiltroLocacoesEspecial.h"
#include "common/library/DireitosUsuario.h"
#include "common/library/ExecucaoAcoes.h"
#include "contracts/JanelasLocacoes.h"
#include "contracts/RegrasLocacoes.h"
#include "contracts/UCad_Locacoes.h"
#include "platform/data/Conexao.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/data/DataSource.h"
#include "receipts/USegundaViaRecibo.h"

#include <QAbstractButton>
#include <QAction>
#include <QTemporaryDir>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMenu>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QScopeGuard>
#include <map>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <tuple>

using ds::DataSetState;

namespace cad_locacoes_teste {

// Seeds for each test a small agency with known gaps: agency 1 generates auxiliary codes and
// agency 1000 does not; property 1 is free with agency 1, property 2 is in state 'O' with agency
// 1000, and property 3 is free without an agency. Client 4 owns the three properties. The helpers
// below drive the window with keys and focus changes, and ler() checks what reached the database.
class CadastroLocacoes : public ::testing::Test
{
protected:
    // The rows go in before the hooks, through the data module member that is already built at
    // this point.
    CadastroLocacoes()
    {
        // Agencies and clients precede the properties that name them. The name with a percent sign
        // and the one with an apostrophe are there for the search test, and 1000 is a four-digit
        // agency code on purpose.
        for (const char *sql : {
                 "insert into AGENCIA (AC_CODIGO, AC_NOME, AC_SIGLA, AC_GERAAUXILIAR) values (1, 'Centro', 'CE', 'S')",
                 "insert into AGENCIA (AC_CODIGO, AC_NOME, AC_SIGLA, AC_GERAAUXILIAR) values (1000, 'Mil', 'MI', 'N')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_LOCATARIO, CL_EXCLUIDO) values (1, 'JOSÉ DA SILVA', 'S', 'N')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_LOCATARIO, CL_EXCLUIDO) values (2, 'D''Ávila Ltda', 'S', 'N')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_LOCATARIO, CL_EXCLUIDO) values (3, '50% Verde', 'S', 'N')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_LOCATARIO, CL_EXCLUIDO) values (4, 'Dono Sem Par', 'S', 'N')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_AGENCIA, IM_ATIVO, IM_EXCLUIDO, IM_STATUS, IM_ESTADO, "
                 "IM_OFERTA_LOCACAO, IM_VALORESPLOCACAO) values (1, 'Rua Um', 4, 1, 'S', 'N', 'D', 'D', 'S', 1000)",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_AGENCIA, IM_ATIVO, IM_EXCLUIDO, IM_STATUS, IM_ESTADO, "
                 "IM_OFERTA_LOCACAO, IM_VALORESPLOCACAO) values (2, 'Rua Dois', 4, 1000, 'S', 'N', 'D', 'O', 'S', 800)",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_ATIVO, IM_EXCLUIDO, IM_STATUS, IM_ESTADO, "
                 "IM_OFERTA_LOCACAO, IM_VALORESPLOCACAO) values (3, 'Rua Três', 4, 'S', 'N', 'D', 'D', 'S', 700)",
             })
            m.executar(QString::fromUtf8(sql));
        // Contracts 10..12 on property 3, one per tenant, 12 for José.
        int codigo = 10;
        // Gives 10 to client 2, 11 to client 3 and 12 to client 1. Many tests open contract 12 by
        // its code, and rely on it having a rent of 900 and tenant 1.
        for (int locatario : {2, 3, 1})
            contrato(codigo++, 3, locatario);
        // Looked up at each request, so inserting into the hash takes effect for a window already
        // open. A right that was not inserted comes back empty, which the tests treat as full
        // access.
        DireitosUsuario::DefinirFonte([this](const QString &c) { return direitos.value(c); });
        Ambiente().CadastrosEmBranco = [this] { return m.dm.CadastrosEmBranco(); };
    }

    // Both hooks capture this fixture and outlive it unless they are cleared here.
    ~CadastroLocacoes() override
    {
        DireitosUsuario::DefinirFonte({});
        Ambiente() = {};
    }

    // Writes a running contract straight into the table, past the registry's checks: rent 900, the
    // year 2025 as its term, tenant paying on day 5 and owner paid on day 10. Several expected
    // values below come from these figures.
    void contrato(int codigo, int imovel, int locatario, const char *auxiliar = nullptr)
    {
        SqlQuery q(m.db());
        q.setSql(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_VALOR, LO_DATALOCACAO, "
                                "LO_DATAINICIOCONTR, LO_DATAFIMCONTR, LO_DATAINICIOLOCACAO, LO_DIAPGTOLOC, LO_DIAPGTOPROP, LO_CODIGOAUXILIAR) "
                                "values (:C, :I, :L, 'N', 900, '2025-01-01', '2025-01-01', '2025-12-31', '2025-01-01', 5, 10, :A)"));
        q.setParam(QStringLiteral("C"), codigo);
        q.setParam(QStringLiteral("I"), imovel);
        q.setParam(QStringLiteral("L"), locatario);
        // Without a code a typed null is bound, so the column becomes NULL and not an empty text.
        q.setParam(QStringLiteral("A"), auxiliar ? QVariant(QString::fromLatin1(auxiliar)) : QVariant(QMetaType::fromType<QString>()));
        q.execSql();
    }

    // Runs the scenario on an active registry window. Checks on what the window leaves behind,
    // such as saved rows or restored list texts, belong after this call.
    void usar(const std::function<void(TFrm_Cad_Locacoes &)> &cenario)
    {
        UsarTelaAtiva<TFrm_Cad_Locacoes>(cenario, nullptr, m.dm);
    }

    // Sets the text and presses Return, as the quick search expects. When one contract is found
    // the window moves to the record tab, which many tests use to open a contract.
    static void pesquisar(TFrm_Cad_Locacoes &t, const QString &texto)
    {
        t.EdtPesquisa->setFocus();
        t.EdtPesquisa->setText(texto);
        QTest::keyClick(t.EdtPesquisa, Qt::Key_Return);
    }

    // Gives the codes in the order the list has them, without sorting. The walk leaves the cursor
    // at the end of the list, so a test that needs a certain contract afterwards has to position
    // it again.
    static QList<int> listados(TFrm_Cad_Locacoes &t)
    {
        QList<int> codigos;
        ds::ClientDataSet &d = t.controle().dados();
        for (d.first(); !d.eof(); d.next())
            codigos << d.field(QStringLiteral("LO_CODIGO")).asInteger();
        return codigos;
    }

    // A new contract typed as the user types it, saved with F5.
    static void novoContrato(TFrm_Cad_Locacoes &t, const char *imovel, const char *auxiliar = "")
    {
        // F2 starts the insert. The assertion that follows ends only this helper when it fails, so
        // callers still check the state for themselves.
        QTest::keyClick(&t, Qt::Key_F2);
        ASSERT_EQ(t.controle().dados().state(), DataSetState::Insert);
        QTest::keyClicks(t.EdtCodImovel, QString::fromLatin1(imovel));
        // Moving the focus away ends the edit of the property code, so its value is taken before
        // the tenant is typed.
        t.EdtCodLocatario->setFocus();
        QTest::keyClicks(t.EdtCodLocatario, QStringLiteral("1"));
        t.EdtCodigoAuxiliar->setFocus();
        QTest::keyClicks(t.EdtCodigoAuxiliar, QString::fromLatin1(auxiliar));
        // The auxiliary code must be left before saving, otherwise the typed text might not have
        // reached the field yet.
        t.EdtDataCadastro->setFocus();
        // Saves without judging the result: some callers expect the browse state and others expect
        // the insert to stay open.
        QTest::keyClick(&t, Qt::Key_F5);
    }

    QString ler(const QString &sql) const { return m.ler(sql).toString(); }

    // Types into a record edit as the user does: focus, replace, leave.
    static void digitar(QLineEdit *e, const QString &texto, QWidget *depois)
    {
        // Selecting everything makes the typed text replace the old one instead of being added to
        // it.
        e->setFocus();
        e->selectAll();
        // Typing an empty string sends no key at all, so clearing the edit needs a real Delete on
        // the selection.
        if (texto.isEmpty())
            QTest::keyClick(e, Qt::Key_Delete);
        else
            QTest::keyClicks(e, texto);
        // The field's checks run as the edit loses the focus, which is why each caller names where
        // the focus should go. A refused value is seen as the focus coming back.
        depois->setFocus();
    }

    // Must stay ahead of the search module, which is built on its dm and destroyed before it.
    DataModuloTeste m;
    TDMSearch busca{m.dm};
    QHash<QString, QString> direitos;
};

} // namespace cad_locacoes_teste
using namespace cad_locacoes_teste;

TEST(RegrasLocacoesTest, ContractTermAndStartFromTheDayBase)
{
    struct Caso
    {
        QDate inicio, fim;
        int meses;
    };
    // The cases fit days divided by 30, with halves rounded to the even number: 15 days is 0.5 and
    // gives 0, 16 days gives 1, 45 days is 1.5 and gives 2, and the 366 days of 2020 give 12.
    for (const Caso &c : {Caso{{2020, 1, 1}, {2021, 1, 1}, 12}, Caso{{2024, 1, 1}, {2024, 1, 16}, 0}, Caso{{2024, 1, 1}, {2024, 2, 15}, 2},
                          Caso{{2024, 1, 1}, {2024, 1, 17}, 1}})
        EXPECT_EQ(MesesDoContrato(c.inicio, c.fim), c.meses) << c.inicio.toString().toStdString() << " " << c.fim.toString().toStdString();
    // Joins the base day to a month/year text; the two-digit year 17 is read as 2017.
    EXPECT_EQ(InicioPelaBase(10, QStringLiteral("04/17")), "10/04/2017");
}

TEST_F(CadastroLocacoes, QuickSearchByCodeAndNameWithBoundPatterns)
{
    GravadorDialogos dialogos;
    // The recorder stands outside the window's life, so a message shown at any moment of the
    // scenario, closing included, would be caught.
    usar([&](TFrm_Cad_Locacoes &t) {
        struct Caso
        {
            const char *texto;
            QList<int> codigos;
            const char *rotulo;
        };
        // "jose" finds JOSÉ, so accents and case do not matter. "sem par" matches the owner of
        // property 3 and therefore its three contracts. 4294967308 is 2^32 + 12, which would turn
        // into 12 if it were cut to 32 bits; it is searched as text instead and finds nothing.
        for (const Caso &c : {
                 Caso{"12", {12}, "Código igual a 12"},
                 Caso{"jose", {12}, "Proprietário, Locatário ou Endereço Contém jose"},
                 Caso{"D'Ávila", {10}, "Proprietário, Locatário ou Endereço Contém D'Ávila"},
                 Caso{"50%", {11}, "Proprietário, Locatário ou Endereço Contém 50%"},
                 Caso{"sem par", {10, 11, 12}, "Proprietário, Locatário ou Endereço Contém sem par"},
                 // 12 beyond 32 bits is no code: it would find contract 12.
                 Caso{"4294967308", {}, "Proprietário, Locatário ou Endereço Contém 4294967308"},
             }) {
            pesquisar(t, QString::fromUtf8(c.texto));
            EXPECT_EQ(listados(t), c.codigos) << c.texto;
            EXPECT_EQ(t.lblFiltro->text(), QString::fromUtf8(c.rotulo)) << c.texto;
            // Exactly one result opens the record at once; none or several stay on the list.
            EXPECT_EQ(t.PageControl1->currentWidget(), c.codigos.size() == 1 ? t.TSCadastro : t.TSConsulta) << c.texto;
        }
        // A dash the collated cast cannot take: found plainly instead.
        m.executar(QString::fromUtf8("insert into CLIENTES (CL_CODIGO, CL_NOME, CL_LOCATARIO, CL_EXCLUIDO) values (5, 'Ana – Comércio', 'S', 'N')"));
        // Contract 13 belongs to the client just inserted, whose name has an en dash. The search
        // has to find it without an error message.
        contrato(13, 3, 5);
        pesquisar(t, QString::fromUtf8("Ana – Com"));
        EXPECT_EQ(listados(t), QList<int>{13});
        EXPECT_TRUE(dialogos.pedidos().isEmpty());
    });
}

TEST_F(CadastroLocacoes, TheAgencyBarNarrowsBySavedCode)
{
    // One contract for each agency; the seeded contracts 10 to 12 sit on property 3, which has no
    // agency.
    contrato(20, 1, 1);
    contrato(21, 2, 1);
    GravadorDialogos dialogos;
    usar([&](TFrm_Cad_Locacoes &t) {
        // Shown by hand, so the test does not depend on the settings that decide whether the bar
        // appears.
        t.pnAgenciaBottom->show();
        struct Caso
        {
            int item;
            const char *texto;
            QList<int> codigos;
            const char *rotulo;
        };
        // Item 1 stands for properties without an agency, the others are found by the code stored
        // with the item. In the last case José has contracts 12, 20 and 21, but only 20 is on a
        // property of agency 1, so both conditions must hold together; the label joins them with a
        // slash.
        for (const Caso &c : {Caso{1, "", {10, 11, 12}, "Agência igual a SEM AGÊNCIA"},
                              Caso{t.cbAgenciaNome->findData(1000), "", {21}, "Agência igual a 1000  -  Mil"},
                              Caso{t.cbAgenciaNome->findData(1), "jose", {20}, "Proprietário, Locatário ou Endereço Contém jose / Agência igual a 1  -  Centro"}}) {
            t.cbAgenciaNome->setCurrentIndex(c.item);
            pesquisar(t, QString::fromUtf8(c.texto));
            EXPECT_EQ(listados(t), c.codigos) << c.item;
            EXPECT_EQ(t.lblFiltro->text(), QString::fromUtf8(c.rotulo));
        }
    });
}

TEST_F(CadastroLocacoes, SavingGeneratesTheAuxiliaryCodeAndMarksThePropertyRented)
{
    // Fixes today's date for the whole test, so the dates filled into new contracts do not depend
    // on when it runs.
    RelogioTeste relogio(QDate(2025, 6, 2));
    GravadorDialogos dialogos;
    dialogos.aceitarTodos();
    // Turns an empty counter into -1, so that a counter never used can be told from one standing
    // at zero.
    const auto contador = [this] { return ler(QStringLiteral("select coalesce(AC_SEQUENCIAL, -1) from AGENCIA where AC_CODIGO = 1")); };
    // Descending by code, so the first row is the contract saved last.
    const auto auxiliar = [this] { return ler(QStringLiteral("select LO_CODIGOAUXILIAR from LOCACOES where LO_IMOVEL = 1 order by LO_CODIGO desc")); };
    usar([&](TFrm_Cad_Locacoes &t) {
        // CE with an empty counter: CE0001, counter 1; property free → rented.
        novoContrato(t, "1");
        // The recorded dialogs go into the failure text, because a refused save explains itself
        // only there.
        ASSERT_EQ(t.controle().dados().state(), DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();
        EXPECT_EQ(auxiliar(), "CE0001");
        EXPECT_EQ(contador(), "1");
        EXPECT_EQ(ler(QStringLiteral("select IM_ESTADO from IMOVEIS where IM_CODIGO = 1")), "L");

        // A typed code leaves the counter; a duplicate is refused on insert with nothing written.
        m.executar(QStringLiteral("update IMOVEIS set IM_ESTADO = 'D' where IM_CODIGO = 1"));
        dialogos.limpar();
        // The property was set free again beforehand; if the refused save had marked it, the state
        // would read 'L' and not 'D'.
        novoContrato(t, "1", "CE0001");
        EXPECT_TRUE(dialogos.textos().contains(CodigoAuxiliarRepetido)) << dialogos.textos().join(u'|').toStdString();
        EXPECT_EQ(t.controle().dados().state(), DataSetState::Insert);
        EXPECT_EQ(ler(QStringLiteral("select IM_ESTADO from IMOVEIS where IM_CODIGO = 1")), "D");
        // Corrects the code on the same open insert: the refusal must not have thrown away the
        // other typed fields.
        t.EdtCodigoAuxiliar->setFocus();
        t.EdtCodigoAuxiliar->selectAll();
        QTest::keyClicks(t.EdtCodigoAuxiliar, QStringLiteral("X-1"));
        t.EdtDataCadastro->setFocus();
        QTest::keyClick(&t, Qt::Key_F5);
        EXPECT_EQ(t.controle().dados().state(), DataSetState::Browse);
        EXPECT_EQ(auxiliar(), "X-1");
        // Still 1: a code typed by the user does not use up a number.
        EXPECT_EQ(contador(), "1");

        // The next generated code, and its own code accepted on edit.
        m.executar(QStringLiteral("update IMOVEIS set IM_ESTADO = 'D' where IM_CODIGO = 1"));
        // The empty code asks for the next number, so the typed X-1 in between left no gap and the
        // result is CE0002.
        novoContrato(t, "1");
        EXPECT_EQ(auxiliar(), "CE0002");
        EXPECT_EQ(contador(), "2");
        // Edits a note on the contract that already holds CE0002. The duplicate check must leave
        // out the record itself, or no contract with a code could be saved again.
        t.controle().dados().edit();
        t.controle().dados().field(QStringLiteral("LO_OBS")).setValue(QStringLiteral("revisto"));
        QTest::keyClick(&t, Qt::Key_F5);
        EXPECT_EQ(t.controle().dados().state(), DataSetState::Browse);
    });
    // A property in another state is left alone.
    usar([&](TFrm_Cad_Locacoes &t) {
        // Property 2 is in state 'O', and only a free one becomes rented. Its agency does not
        // generate codes, so the counter stays empty and reads -1.
        novoContrato(t, "2");
        EXPECT_EQ(ler(QStringLiteral("select IM_ESTADO from IMOVEIS where IM_CODIGO = 2")), "O");
        EXPECT_EQ(ler(QStringLiteral("select coalesce(AC_SEQUENCIAL, -1) from AGENCIA where AC_CODIGO = 1000")), "-1");
    });
}

TEST_F(CadastroLocacoes, ANewContractAsksForTheFeeAndWarnsOfOpenAccounts)
{
    RelogioTeste relogio(QDate(2025, 6, 2));
    // An account with one instalment for client 1, the tenant that novoContrato types; this is
    // what sets off the warning after the save.
    m.executar(QStringLiteral("insert into CONTASRECEBER (CR_CONTA, CR_CLIENTE) values (1, 1)"));
    m.executar(QStringLiteral("insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA) values (1, 1)"));
    int taxas = 0;
    // Registers a simple fee dialog that counts its openings and accepts itself. The zero timer
    // fires only once the dialog's own event loop runs, so a modal call returns at once.
    RegistroJanelas::Principal().RegistrarJanela(QStringLiteral("TFrm_TaxaContrato"), [&taxas](QWidget *dono) -> QWidget * {
        auto *d = new QDialog(dono);
        QTimer::singleShot(0, d, [d, &taxas] {
            ++taxas;
            d->accept();
        });
        return d;
    });
    // The factory holds a reference to a local variable, so it has to leave the registry before
    // the test function ends, also on an early return.
    const auto remove = qScopeGuard([] { RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_TaxaContrato")); });
    GravadorDialogos dialogos;
    dialogos.aceitarTodos();
    dialogos.responder(Dialogos::Sim);
    usar([&](TFrm_Cad_Locacoes &t) {
        novoContrato(t, "1");
        // The fee window opens once, after the question was answered with Yes.
        EXPECT_EQ(taxas, 1);
        EXPECT_TRUE(dialogos.textos().contains(QStringLiteral("Contrato de Locação gravado com sucesso!\r\rDeseja efetuar o lançamento da taxa de contrato?")));
        // The warning is the last dialog, so it comes after the fee has been dealt with.
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Atenção\r\r\"LOCATÁRIO\" possui contas em aberto.\r\r"
                                                           "Verifique para efetuar a cobrança ou faça os lançamentos correspondentes."));
        // The flag is down again after the whole sequence, so a later save of the same contract is
        // not taken for a new one.
        EXPECT_FALSE(t.NovaLocacao);
    });
}

// The entries subsystem's transfer window as the save meets it: it lists
// one pending entry of the property, asks through the program's dialogs (as
// the real window does) and gives the scripted choice; the move takes entry 7.
class TransferenciaRoteirizada : public TransferenciaLancamentos
{
public:
    // The outcome is fixed at construction: the texts "EFETUADO" and "NÃO_EFETUADO" are what the
    // save reads back from Resultado().
    explicit TransferenciaRoteirizada(QString resultado)
        : m_resultado(std::move(resultado))
    {
    }
    // One pending entry, so the save always has a reason to show the window.
    int Pendentes() const override { return 1; }
    // Asks a real question so that the recorder notices it, and a dialog inside a transaction
    // would fail there. The answer is not used; Resultado() alone decides.
    void Mostrar() override
    {
        Dialogos::MessageDlg(QStringLiteral("Transferir os lançamentos pendentes do imóvel?"), Dialogos::Tipo::Confirmacao,
                             Dialogos::BotaoSim | Dialogos::BotaoNao);
    }
    QString Resultado() const override { return m_resultado; }
    // Works on the connection it is given, so the update belongs to the caller's transaction and
    // is undone together with the contract. The entry loses its property and takes the new
    // contract's code.
    void EfetivarTransferencia(const QSqlDatabase &db, int locacao) override
    {
        SqlQuery q(db);
        q.setSql(QStringLiteral("update LANCPRO set LP_IMOVEL = null, LP_LANCIMOVEL = 'N', LP_LOCACAO = :PLOC where LP_CODIGO = 7"));
        q.setParam(QStringLiteral("PLOC"), locacao);
        q.execSql();
    }

private:
    QString m_resultado;
};

// The window is shown before the save's transaction begins (the recorder
// fails a dialog shown inside one); a cancel leaves the contract unsaved and
// the entry on the property, a transfer moves it with the contract's insert.
TEST_F(CadastroLocacoes, ThePendingEntriesTransferIsChosenBeforeTheSaveAndMovesWithTheContract)
{
    // Entry 7 hangs on property 1, the one that the new contract takes.
    m.executar(QStringLiteral("insert into LANCPRO (LP_CODIGO, LP_IMOVEL, LP_LANCIMOVEL) values (7, 1, 'S')"));
    // The factory sits in the data module; clearing it on leaving the test keeps it from serving
    // anything that runs later.
    const auto remove = qScopeGuard([this] { m.dm.CriarTransferenciaLancamentos = {}; });
    // The cancelled pass goes first: it leaves the entry on the property, which is what the second
    // pass needs in order to transfer it.
    for (const bool efetuado : {false, true}) {
        SCOPED_TRACE(efetuado);
        // A recorder for each pass, so the question found in the second one cannot be left over
        // from the first.
        GravadorDialogos dialogos;
        dialogos.aceitarTodos();
        m.dm.CriarTransferenciaLancamentos = [efetuado](int, int imovel, bool) {
            EXPECT_EQ(imovel, 1);
            return std::make_unique<TransferenciaRoteirizada>(efetuado ? QStringLiteral("EFETUADO") : QStringLiteral("NÃO_EFETUADO"));
        };
        usar([&](TFrm_Cad_Locacoes &t) {
            novoContrato(t, "1");
            EXPECT_TRUE(dialogos.textos().contains(QStringLiteral("Transferir os lançamentos pendentes do imóvel?")));
            EXPECT_EQ(t.controle().dados().state(), efetuado ? DataSetState::Browse : DataSetState::Insert);
            // Ends the insert that the cancelled transfer left open, so the window closes without
            // an unsaved contract.
            if (!efetuado)
                t.controle().dados().cancel();
        });
        EXPECT_EQ(ler(QStringLiteral("select count(*) from LOCACOES where LO_IMOVEL = 1")), efetuado ? "1" : "0");
        // Empty values read as 0. After the cancel the entry shows "0/1", no contract and property
        // 1; after the transfer it shows the new contract's code and "/0".
        EXPECT_EQ(ler(QStringLiteral("select coalesce(LP_LOCACAO, 0) || '/' || coalesce(LP_IMOVEL, 0) from LANCPRO")),
                  efetuado ? ler(QStringLiteral("select LO_CODIGO || '/0' from LOCACOES where LO_IMOVEL = 1")) : QStringLiteral("0/1"));
    }
}

TEST_F(CadastroLocacoes, OpensThroughTheActionsRegistryWithItsRightsAndLayouts)
{
    // The factory asks for the modules when a window is created, and the second module is null
    // here, so this window has to do without it.
    RegistrarJanelasLocacoes(RegistroJanelas::Principal(), [this] { return ModulosLocacoes{&m.dm, nullptr}; });
    const auto remove = qScopeGuard([] { RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_Cad_Locacoes")); });
    // Gives the titles of the visible pages and adds "(C)" to those shown but disabled, so one
    // list comparison covers both kinds of restriction.
    const auto abas = [](TFrm_Cad_Locacoes &t) {
        QStringList r;
        for (int i = 0; i < t.PageControl2->count(); ++i)
            if (t.PageControl2->isTabVisible(i))
                r << t.PageControl2->tabText(i) + (t.PageControl2->isTabEnabled(i) ? QString() : QStringLiteral("(C)"));
        return r;
    };
    // Creates the window through the registry and destroys it when the scenario ends. The cast to
    // a reference throws if the factory gives another class.
    const auto abrir = [](const std::function<void(TFrm_Cad_Locacoes &)> &cenario) {
        std::unique_ptr<QWidget> w(RegistroJanelas::Principal().FabricaDe(QStringLiteral("TFrm_Cad_Locacoes"))(nullptr));
        auto &t = dynamic_cast<TFrm_Cad_Locacoes &>(*w);
        t.show();
        cenario(t);
    };
    // The two levels compared: N takes the fine page away altogether, while C leaves the
    // collection page visible but disabled.
    direitos.insert(QStringLiteral("US_CADLOCACOESCALCULOMULTA"), QStringLiteral("N"));
    direitos.insert(QStringLiteral("US_CADLOCACOESCOBRANCA"), QStringLiteral("C"));
    abrir([&](TFrm_Cad_Locacoes &t) {
        EXPECT_EQ(abas(t), (QStringList{"Locação", "Cobrança(C)", "Fiadores/Garantia", "Observações/Seguro Incêndio", "Locatários Secundários",
                                        "Dados para Pagamento [Proprietário]"}));
        EXPECT_EQ(listados(t), (QList<int>{10, 11, 12}));
        EXPECT_TRUE(t.BtnIncluir->isVisible());
    });
    // Starts from clean rights, so the fine page is back in the second layout and only the general
    // consult right is in force.
    direitos.clear();
    direitos.insert(QStringLiteral("US_CADLOCACOES"), QStringLiteral("C"));
    m.executar(QStringLiteral("update CONFIGURACOES set CF_OUTROSRAMOS = 'S', CF_OUTROSRAMOS_NOME = 'Box'"));
    // The settings were changed by SQL behind the open dataset; closing and opening it makes the
    // module see them before the window is built.
    m.dm.cds_configuracoes.close();
    m.dm.cds_configuracoes.open();
    abrir([&](TFrm_Cad_Locacoes &t) {
        // The layout for the other line of business drops the guarantor, secondary tenant and
        // owner payment pages and gives the notes page another title.
        EXPECT_EQ(abas(t), (QStringList{"Locação", "Cobrança", "Observações/Pessoas Autorizadas", "Cálculo Multa"}));
        for (QWidget *w : std::initializer_list<QWidget *>{t.BtnIncluir, t.BtnGravar, t.BtnCadImovel, t.BtnCadLocatario})
            EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
        QStringList titulos;
        // Reads the titles from the grid's model, so a column counts as gone only if the layout
        // left it out.
        for (int i = 0; i < t.DBGridLista->model()->columnCount(); ++i)
            titulos << t.DBGridLista->model()->headerData(i, Qt::Horizontal).toString();
        EXPECT_FALSE(titulos.contains(QStringLiteral("AG")));
        EXPECT_FALSE(titulos.contains(QStringLiteral("Proprietário")));
        EXPECT_TRUE(titulos.contains(QStringLiteral("Locatário")));
        // Opens a record, since the editable fields can be judged only with a contract on display.
        pesquisar(t, QStringLiteral("12"));
        EXPECT_EQ(CamposEditaveis(*t.TSCadastro), QStringList{}) << "nothing of the record takes typing";
        // isHidden is true only for a control hidden explicitly. isVisible would also be false for
        // one that merely sits on a page that is not in front, and would prove nothing here.
        for (QWidget *w : std::initializer_list<QWidget *>{t.BtnCadIndice, t.BtnBAnco, t.BtnChequeBanco})
            EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    });
}

namespace cad_locacoes_teste {

// A contract dialog of another subsystem as the launcher reaches it: it
// records what the registry gave it and closes at once.
struct DialogosDeTeste
{
    // Registers one factory for each class name, which is also what enables the buttons that need
    // those windows. The factories keep a pointer to this object, so it must stay alive and in
    // place while they are registered.
    explicit DialogosDeTeste(std::initializer_list<const char *> classes)
    {
        for (const char *c : classes) {
            const QString classe = QString::fromLatin1(c);
            nomes << classe;
            RegistroJanelas::Principal().RegistrarJanela(classe, [this, classe](QWidget *dono) -> QWidget * {
                auto *d = new QDialog(dono);
                // Reading waits for the dialog's event loop, because the launcher sets the
                // properties after the factory has returned. Reading them inside the factory would
                // find nothing.
                QTimer::singleShot(0, d, [this, d, classe] {
                    abertos << classe;
                    // Only properties that were really set are stored, under keys such as
                    // "TFrm_MostraTaxas.codigo"; a missing key therefore means that the launcher
                    // did not pass it.
                    for (const char *p : {"locacao", "tipo", "codigo", "comGarantia", "grupo"})
                        if (d->property(p).isValid())
                            dados.insert(classe + u'.' + QLatin1String(p), d->property(p));
                    d->accept();
                });
                return d;
            });
        }
    }
    // Withdraws every name it registered, because the factories would otherwise point at a
    // destroyed object.
    ~DialogosDeTeste()
    {
        for (const QString &c : std::as_const(nomes))
            RegistroJanelas::Principal().RemoverJanela(c);
    }
    QStringList nomes;
    QStringList abertos;
    QVariantMap dados;
};

} // namespace cad_locacoes_teste
using namespace cad_locacoes_teste;

TEST_F(CadastroLocacoes, TheLauncherOpensOnlyRegisteredDialogsWithWhatTheyNeed)
{
    GravadorDialogos dialogos;
    // Contract 10 is the one with a guaranteed rent; contract 11 right after it has none, and the
    // test moves between the two.
    m.executar(QStringLiteral("update LOCACOES set LO_GARANTIA = 'S' where LO_CODIGO = 10"));
    usar([&](TFrm_Cad_Locacoes &t) {
        t.controle().dados().first();
        const auto botao = [&t](const char *nome) { return t.BotoesDialogos.value(QString::fromLatin1(nome)); };
        // Nothing is registered yet, so the buttons are disabled instead of failing on a click.
        for (const char *nome : {"BtnGrupos", "BtnTaxa", "BtnGarantiaPeriodo", "BtnBonificacao"})
            EXPECT_FALSE(botao(nome)->isEnabled()) << nome;
        // Registering the classes is enough: the test calls no refresh before it expects the
        // buttons to be enabled.
        DialogosDeTeste abertos{"TFrm_Grupos_Locacoes", "TFrm_MostraTaxas", "TFrm_Cad_LocacoesGarantia", "TFrm_ReajusteManual"};
        ASSERT_TRUE(botao("BtnGrupos")->isEnabled());
        // A guarantee period only for a guaranteed rent.
        t.controle().dados().next();
        EXPECT_FALSE(botao("BtnGarantiaPeriodo")->isEnabled());
        t.controle().dados().first();
        ASSERT_TRUE(botao("BtnGarantiaPeriodo")->isEnabled());
        QTest::mouseClick(botao("BtnGrupos"), Qt::LeftButton);
        QTest::mouseClick(botao("BtnTaxa"), Qt::LeftButton);
        QTest::mouseClick(botao("BtnGarantiaPeriodo"), Qt::LeftButton);
        // Lists the dialogs in the order they were opened, one for each click.
        EXPECT_EQ(abertos.abertos, (QStringList{"TFrm_Grupos_Locacoes", "TFrm_MostraTaxas", "TFrm_Cad_LocacoesGarantia"}));
        // Compares the whole map, so this also proves that nothing else was handed over. The
        // groups need the contract, the fees a type and a code, and the guarantee only its flag.
        EXPECT_EQ(abertos.dados, (QVariantMap{{"TFrm_Grupos_Locacoes.locacao", 10},
                                              {"TFrm_MostraTaxas.tipo", QStringLiteral("LOCAÇÃO")},
                                              {"TFrm_MostraTaxas.codigo", 10},
                                              {"TFrm_Cad_LocacoesGarantia.comGarantia", true}}));
        // The guarantee dialog works on the contract in edit; the fee set refuses while it is.
        EXPECT_EQ(t.controle().dados().state(), DataSetState::Edit);
        dialogos.responder(Dialogos::Ok);
        // The guarantee dialog has left the contract in edit, so the fee window must not open; the
        // count stays at 3.
        QTest::mouseClick(botao("BtnTaxa"), Qt::LeftButton);
        EXPECT_EQ(dialogos.ultimo().texto, "Para visualizar as taxas você deve gravar ou cancelar a edição deste registro.");
        EXPECT_EQ(abertos.abertos.size(), 3);
        // Leaves the edit and cancels it, so the check of the adjustment right starts from a
        // contract in browse.
        QTest::keyClick(&t, Qt::Key_Escape);
        t.controle().dados().cancel();

        // "Manual" needs the adjustment right.
        direitos.insert(QStringLiteral("US_OPREAJUSTES"), QStringLiteral("C"));
        dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(botao("BtnReajusteManual"), Qt::LeftButton);
        EXPECT_EQ(dialogos.ultimo().texto, "Desculpe, você não tem permissão para acessar esta área.");
        EXPECT_EQ(abertos.abertos.size(), 3);
    });
    // A consult-only user gets no launcher button that writes.
    direitos.insert(QStringLiteral("US_CADLOCACOES"), QStringLiteral("C"));
    usar([&](TFrm_Cad_Locacoes &t) {
        QStringList visiveis;
        for (auto it = t.BotoesDialogos.cbegin(); it != t.BotoesDialogos.cend(); ++it)
            if (!it.value()->isHidden())
                visiveis << it.key();
        // Sorted, because the order in which the container gives the buttons is not part of what
        // is tested.
        visiveis.sort();
        EXPECT_EQ(visiveis, (QStringList{"BtnCalcularData", "BtnGrupos", "BtnIncluiLocatario", "BtnTaxa"}));
        EXPECT_TRUE(t.BtnExcluirLocacoes->isHidden());
        EXPECT_TRUE(t.BtnEncerra->isHidden());
    });
}

TEST_F(CadastroLocacoes, ArchivingWritesSharesContractAndPropertyTogether)
{
    // Two participants with half of property 3 each. They have to be copied to the contract when
    // it is archived, so that later changes to the property's shares do not alter it.
    for (const char *sql : {"insert into IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE, IP_PERCENTUAL) values (3, 2, 50)",
                            "insert into IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE, IP_PERCENTUAL) values (3, 3, 50)",
                            "update IMOVEIS set IM_ESTADO = 'L' where IM_CODIGO = 3"})
        m.executar(QString::fromLatin1(sql));
    QList<int> status;
    m.dm.AtualizarStatusImovel = [&status](int imovel) { status << imovel; };
    // Shares recorded, then owner and archive flag, then property state, in one text. "0 0N L" is
    // a running contract on a rented property; "2 4S D" means two shares copied, owner 4 recorded,
    // archived, and the property free.
    const auto situacao = [this] {
        return ler(QStringLiteral("select count(*) from LOCACAOPARTICIPANTES where LP_LOCACAO = 10")) + u' '
               + ler(QStringLiteral("select coalesce(LO_PROPRIETARIO, 0) || LO_EXCLUIDA from LOCACOES where LO_CODIGO = 10")) + u' '
               + ler(QStringLiteral("select IM_ESTADO from IMOVEIS where IM_CODIGO = 3"));
    };
    GravadorDialogos dialogos;
    usar([&](TFrm_Cad_Locacoes &t) {
        t.controle().dados().first();
        // A refused property update leaves contract and shares as they were.
        m.executar(QStringLiteral("create exception E_IMO 'recusado'"));
        // Makes any update of a property fail, so the archive breaks at that step and the others
        // have to be undone with it.
        m.executar(QStringLiteral("create trigger T_IMO for IMOVEIS before update as begin exception E_IMO; end"));
        // Yes for the question and OK for the error message that follows the refused update.
        dialogos.responder(Dialogos::Sim);
        dialogos.responder(Dialogos::Ok);
        QTest::keyClick(&t, Qt::Key_F9);
        // The first dialog and not the last: the error message came after the question.
        EXPECT_EQ(dialogos.pedidos().first().texto,
                  "Deseja realmente enviar esta locação para o arquivo morto?\rAtenção, locação não encontra-se encerrada.");
        EXPECT_EQ(situacao(), "0 0N L");
        // No status refresh may be sent for a change that was rolled back.
        EXPECT_TRUE(status.isEmpty());

        // With the trigger gone the same key completes the archive, so the failed attempt left the
        // window usable.
        m.executar(QStringLiteral("drop trigger T_IMO"));
        dialogos.limpar();
        dialogos.responder(Dialogos::Sim);
        dialogos.responder(Dialogos::Ok);
        QTest::keyClick(&t, Qt::Key_F9);
        EXPECT_EQ(situacao(), "2 4S D");
        EXPECT_EQ(status, QList<int>{3});
        EXPECT_EQ(dialogos.ultimo().texto, "Registro enviado para o arquivo morto com sucesso.");
        // The archived contract leaves the list at once, without a new search.
        EXPECT_EQ(listados(t), (QList<int>{11, 12}));
    });
}

TEST_F(CadastroLocacoes, ReactivationWarnsOfTerminationEntries)
{
    // Both contracts are ended and terminated alike; the entry inserted next for contract 11 is
    // the one difference between the two cases.
    m.executar(QStringLiteral("update LOCACOES set LO_DATAFIMLOCACAO = '2025-05-31', LO_CONTRATORESCINDIDO = 'S' where LO_CODIGO in (10, 11)"));
    m.executar(QString::fromUtf8("insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_DESCRICAO) values (1, 11, 'Multa Rescisória')"));
    GravadorDialogos dialogos;
    usar([&](TFrm_Cad_Locacoes &t) {
        struct Caso
        {
            int locacao;
            const char *mensagem;
        };
        for (const Caso &c : {Caso{10, "Locação reativada com sucesso!"},
                              Caso{11, "Locação reativada com sucesso!\r\rRevise os lançamentos desta locação pois existem lançamentos de "
                                       "recisão deste contrato gerados no sistema!"}}) {
            ds::ClientDataSet &d = t.controle().dados();
            // Positions the list directly; the button's caption follows the contract that is
            // current.
            ASSERT_TRUE(d.locate(QStringLiteral("LO_CODIGO"), c.locacao));
            EXPECT_EQ(t.BtnEncerra->text(), "Reativar Locação");
            EXPECT_FALSE(t.dbRescindido->isHidden());
            EXPECT_TRUE(t.dbRescindido->isChecked());
            dialogos.responder(Dialogos::Ok);
            QTest::mouseClick(t.BtnEncerra, Qt::LeftButton);
            EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8(c.mensagem));
            // The date is turned into text so that an empty one can read "-". "-N" therefore means
            // no closing date and no termination flag.
            EXPECT_EQ(ler(QStringLiteral("select coalesce(cast(LO_DATAFIMLOCACAO as varchar(20)), '-') || LO_CONTRATORESCINDIDO from LOCACOES "
                                         "where LO_CODIGO = %1").arg(c.locacao)),
                      "-N");
            // The same button now offers the opposite action, because it reads the contract's new
            // state.
            EXPECT_EQ(t.BtnEncerra->text(), "Encerrar Locação");
            EXPECT_TRUE(t.dbRescindido->isHidden()) << "a running contract shows no termination box";
        }
    });
}

TEST_F(CadastroLocacoes, MarkingAndApplyingTheSelection)
{
    // An archived contract on the same property, which can be in the saved selection but must not
    // be listed.
    contrato(14, 3, 1);
    m.executar(QStringLiteral("update LOCACOES set LO_EXCLUIDA = 'S' where LO_CODIGO = 14"));
    // Takes the button to press as a pointer to member. The press is scheduled beforehand, since
    // the click that opens the selection window does not return until the window closes.
    const auto naSelecao = [](QPushButton *TFrm_Selecao::*botao) {
        QTimer::singleShot(0, [botao] {
            auto *d = qobject_cast<TFrm_Selecao *>(QApplication::activeModalWidget());
            // An ASSERT in the lambda leaves just the lambda, which also avoids using a null
            // window.
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Velquora - Locações Selecionadas"));
            (d->*botao)->click();
        });
    };
    GravadorDialogos dialogos;
    usar([&](TFrm_Cad_Locacoes &t) {
        ds::DbGrid *grade = t.DBGridLista;
        ds::ClientDataSet &d = t.controle().dados();
        // Finds the marker column by its field and requires it to be visible, so the test does not
        // depend on where the layout puts it.
        int coluna = -1;
        for (int c = 0; c < grade->model()->columnCount(); ++c)
            if (grade->fieldAt(c) && grade->fieldAt(c)->name() == QLatin1String("MARCADO") && !grade->isColumnHidden(c))
                coluna = c;
        ASSERT_GE(coluna, 0);
        // recNo counts from 1 and grid rows from 0, hence the minus one. The click lands in the
        // middle of the marker cell, as a user's would.
        const auto clicar = [&](int codigo) {
            ASSERT_TRUE(d.locate(QStringLiteral("LO_CODIGO"), codigo));
            QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(grade->model()->index(d.recNo() - 1, coluna)).center());
        };
        // Two clicks leave the file as it was.
        clicar(11);
        EXPECT_EQ(CodigosSelecionados(TipoSelecao::Locacoes), QList<int>{11});
        clicar(11);
        EXPECT_TRUE(CodigosSelecionados(TipoSelecao::Locacoes).isEmpty());

        // Three selected, one archived: two listed.
        clicar(10);
        clicar(12);
        {
            // Adds the archived contract 14 directly, since the list offers no row to click. The
            // block ends the object before the window reads the selection.
            Selecao s(TipoSelecao::Locacoes);
            s.Abrir();
            s.Adicionar(14, QStringLiteral("Arquivada"));
        }
        naSelecao(&TFrm_Selecao::BtnOK);
        QTest::mouseClick(t.BtnMarcados, Qt::LeftButton);
        // The filter text names the three selected codes, but the list still leaves out the
        // archived one.
        EXPECT_EQ(listados(t), (QList<int>{10, 12}));
        EXPECT_EQ(t.lblFiltro->text(), "Código igual a 10 e 12 e 14");
    });
}

TEST(RegrasLocacoesTest, BonusAndFeeFollowWhatWasTyped)
{
    const auto r = Reais;
    // The five amounts are, in order: rent, bonus rate, bonus amount, fee rate, fee amount. An
    // empty pair of braces is an amount of zero.
    struct Caso
    {
        TaxaDigitada digitada;
        TaxasLocacao antes;
        TaxasLocacao depois;
    };
    using D = TaxaDigitada;
    // Worked: 10% of 900 is 90, and the fee is 10% of the remaining 810, so 81. 10% of 1000,05 is
    // 100,005 and becomes 100,01. 33,33 on 1000 is a rate of 3,33, and the fee is 10% of 966,67,
    // so 96,67. Without a rent, 10% of -10 gives -1. A fee of 45 on 900 is a rate of 5. In the
    // last case rent less bonus is zero, there is nothing to divide by, and the rate of 7 stays.
    const Caso casos[] = {
        // bonus %: its amount, then the fee on the rent less it
        {D::DescontoPercentual, {r("900"), r("10"), {}, r("10"), {}}, {r("900"), r("10"), r("90"), r("10"), r("81")}},
        // halves away from zero, once
        {D::DescontoPercentual, {r("1000,05"), r("10"), {}, r("0"), {}}, {r("1000,05"), r("10"), r("100,01"), r("0"), r("0")}},
        // a negative rate counts as none
        {D::DescontoPercentual, {r("900"), r("-5"), r("7"), r("10"), {}}, {r("900"), r("-5"), r("0"), r("10"), r("90")}},
        // bonus amount: its rate to two decimals
        {D::DescontoValor, {r("1000"), {}, r("33,33"), r("10"), {}}, {r("1000"), r("3,33"), r("33,33"), r("10"), r("96,67")}},
        // no rent: the rate stays, the fee follows
        {D::DescontoValor, {r("0"), r("4"), r("10"), r("10"), r("5")}, {r("0"), r("4"), r("10"), r("10"), r("-1")}},
        {D::TaxaPercentual, {r("900"), r("10"), r("90"), r("5"), r("81")}, {r("900"), r("10"), r("90"), r("5"), r("40,5")}},
        // fee amount: its rate on the rent less the bonus
        {D::TaxaValor, {r("1000"), r("10"), r("100"), r("10"), r("45")}, {r("1000"), r("10"), r("100"), r("5"), r("45")}},
        {D::TaxaValor, {r("100"), r("100"), r("100"), r("7"), r("3")}, {r("100"), r("100"), r("100"), r("7"), r("3")}},
    };
    for (const Caso &c : casos) {
        const TaxasLocacao t = RecalcularTaxas(c.antes, c.digitada);
        // Compares the five amounts as one line of text, so a failure shows the whole set and not
        // just the first amount that differs.
        const auto texto = [](const TaxasLocacao &x) {
            return QStringList{x.aluguel.toBr(), x.desconto.toBr(), x.descontoValor.toBr(), x.taxa.toBr(), x.taxaValor.toBr()}.join(u' ')
                .toStdString();
        };
        EXPECT_EQ(texto(t), texto(c.depois)) << int(c.digitada) << " from " << texto(c.antes);
    }
}

TEST_F(CadastroLocacoes, FeeBonusAndNetFollowTheEditsTheUserLeaves)
{
    // Gives property 3 its own commission, used at the end when the contract takes the fee from
    // the property.
    m.executar(QStringLiteral("update IMOVEIS set IM_COMISSAOLOCACAO = 8 where IM_CODIGO = 3"));
    GravadorDialogos dialogos;
    usar([&](TFrm_Cad_Locacoes &t) {
        pesquisar(t, QStringLiteral("12"));
        ASSERT_EQ(t.PageControl1->currentWidget(), t.TSCadastro);
        ASSERT_EQ(t.PageControl2->currentWidget(), t.TSGeral);
        ds::ClientDataSet &d = t.controle().dados();
        // Reads from the dataset and not from the edit, so it proves that the recalculated amount
        // reached the record.
        const auto valor = [&d](const char *campo) { return d.field(QString::fromLatin1(campo)).asCurrency().toBr(); };
        // 10% of the seeded rent of 900, with no bonus yet.
        digitar(t.EdtTaxa, QStringLiteral("10"), t.EdtValor);
        EXPECT_EQ(valor("LO_TAXAADMVALOR"), "90,00");
        // The bonus of 90 lowers the base to 810, so the fee falls from 90 to 81 and the net is
        // 900 - 90 - 81 = 729.
        digitar(t.EdtBonif, QStringLiteral("10"), t.EdtValor);
        EXPECT_EQ(valor("LO_DESCONTOVALOR"), "90,00");
        EXPECT_EQ(valor("LO_TAXAADMVALOR"), "81,00");
        EXPECT_EQ(t.EdtLiquido->text(), "729,00");
        // Typed the other way round, from amount to rate: 40,50 on 810 is 5%, and the net becomes
        // 810 - 40,50 = 769,50.
        digitar(t.EdtTaxaValor, QStringLiteral("40,50"), t.EdtValor);
        EXPECT_EQ(valor("LO_TAXAADM"), "5,00");
        EXPECT_EQ(t.EdtLiquido->text(), "769,50");
        // A bonus amount of zero sets its rate to zero too, and the fee is worked out again on the
        // full rent: 5% of 900 is 45.
        digitar(t.EdtBonifValor, QStringLiteral("0"), t.EdtValor);
        EXPECT_EQ(valor("LO_DESCONTO"), "0,00");
        EXPECT_EQ(valor("LO_TAXAADMVALOR"), "45,00");

        // The property's own fee: the contract's fee is cleared, the commission shown.
        QTest::mouseClick(t.CBTaxa, Qt::LeftButton, {}, QPoint(4, t.CBTaxa->height() / 2));
        EXPECT_EQ(valor("LO_TAXAADM"), "0,00");
        EXPECT_FALSE(t.EdtTaxa->isEnabled());
        EXPECT_TRUE(t.EdtValorComissao->isVisible());
        // The commission of 8% on 900 is 72, which leaves a net of 828. The contract's own rate is
        // zero by now, so the fee is not taken twice.
        EXPECT_EQ(t.EdtValorComissao->text(), "72,00");
        EXPECT_EQ(t.EdtPercentualComissao->text(), "8,00");
        EXPECT_EQ(t.EdtLiquido->text(), "828,00");
        QTest::keyClick(&t, Qt::Key_F5);
        ASSERT_EQ(d.state(), DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();
    });
    // The database writes amounts with a point, unlike the edits. The row shows the flag set and
    // both the fee and the bonus stored as zero.
    EXPECT_EQ(ler(QStringLiteral("select LO_TAXASIMOVEL || ' ' || LO_TAXAADM || ' ' || LO_DESCONTOVALOR from LOCACOES where LO_CODIGO = 12")),
              "S 0.00 0.00");
    EXPECT_TRUE(dialogos.textos().isEmpty()) << dialogos.textos().join(u'|').toStdString();
}

TEST_F(CadastroLocacoes, DaysOutsideOneToTwentyEightKeepTheFocus)
{
    GravadorDialogos dialogos;
    dialogos.aceitarTodos();
    usar([&](TFrm_Cad_Locacoes &t) {
        pesquisar(t, QStringLiteral("12"));
        // The day edits sit on this page, and they need it in front to take the focus.
        t.PageControl2->setCurrentWidget(t.TSValores);
        struct Caso
        {
            QLineEdit *edit;
            const char *digitado;
            const char *mensagem;  // none: accepted
        };
        // The two days differ when left empty: the base day is required and refused, the owner's
        // payment day may be blank. 28 is the highest day accepted and 29 the first one refused.
        const Caso casos[] = {
            {t.EdtDiaBase, "", "Dia Base informado inválido! Por favor informe um dia entre 01 e 28."},
            {t.EdtDiaBase, "28", nullptr},
            {t.EdtPgtoProp, "29", "Dia informado inválido! Por favor informe um dia entre 01 e 28."},
            {t.EdtPgtoProp, "", nullptr},
        };
        for (const Caso &c : casos) {
            // Emptied for each case, so the comparison sees the messages of this one alone.
            dialogos.limpar();
            digitar(c.edit, QString::fromLatin1(c.digitado), t.EdtInicioCobranca);
            const QStringList esperado = c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList{};
            EXPECT_EQ(dialogos.textos(), esperado) << c.edit->objectName().toStdString() << " " << c.digitado;
            // A refusal brings the focus back to the edit; an accepted value lets it go on to the
            // next one.
            EXPECT_EQ(QApplication::focusWidget(), c.mensagem ? static_cast<QWidget *>(c.edit) : t.EdtInicioCobranca) << c.digitado;
        }
        EXPECT_EQ(t.controle().dados().field(QStringLiteral("LO_DIABASE")).asInteger(), 28);
        // The owner's day still has its seeded 10: neither the refused 29 nor the emptied edit
        // replaced it.
        EXPECT_EQ(t.controle().dados().field(QStringLiteral("LO_DIAPGTOPROP")).asInteger(), 10) << "29 never written";
        t.BtnCancelar->click();
    });
}

TEST_F(CadastroLocacoes, TypedDatesAreRefusedInPortugueseKeepingTheFocus)
{
    GravadorDialogos dialogos;
    dialogos.aceitarTodos();
    usar([&](TFrm_Cad_Locacoes &t) {
        pesquisar(t, QStringLiteral("12"));
        t.PageControl2->setCurrentWidget(t.TSGeral);
        struct Caso
        {
            QLineEdit *edit;
            const char *digitado;
            bool recusado;
        };
        // The refused texts have, in order, no separators, a day that February lacks, a month 13,
        // and the year placed first. The accepted 02/01/2025 shows the day/month order.
        const Caso casos[] = {
            {t.EdtInicioContrato, "01012025", true},
            {t.EdtInicioContrato, "31/02/2025", true},
            {t.EdtInicioLocacao, "1/13/2025", true},
            {t.EdtInicioLocacao, "02/01/2025", false},
            {t.EdtDataCadastro, "2025-01-01", true},
        };
        for (const Caso &c : casos) {
            dialogos.limpar();
            digitar(c.edit, QString::fromLatin1(c.digitado), t.EdtMeses);
            const QStringList esperado = c.recusado ? QStringList{QString::fromUtf8("Data inválida, proceda a correção.")} : QStringList{};
            EXPECT_EQ(dialogos.textos(), esperado) << c.digitado;
            EXPECT_EQ(QApplication::focusWidget(), c.recusado ? static_cast<QWidget *>(c.edit) : t.EdtMeses) << c.digitado;
            // Puts a valid date back, because an edit that still holds a refused one would not let
            // the focus go and would disturb the next case.
            if (c.recusado)
                c.edit->setText(c.edit == t.EdtDataCadastro ? QStringLiteral("01/01/2025") : QStringLiteral("02/01/2025"));
        }
        // Read as 2 January and not 1 February, so the day really comes first.
        EXPECT_EQ(t.controle().dados().field(QStringLiteral("LO_DATAINICIOLOCACAO")).asDate(), QDate(2025, 1, 2));
        capturarEmTelaPequena(t, "locacoes-cadastro");
        t.BtnCancelar->click();
        t.PageControl1->setCurrentWidget(t.TSConsulta);
        capturarEmTelaPequena(t, "locacoes-lista");
    });
}

// Saving with an empty required field shows the field, whatever tab was in front.
TEST_F(CadastroLocacoes, ARequiredFieldMessageBringsItsTabForwardAndFocusesIt)
{
    // The message box is answered at once, so the focus seen afterwards is the one the window set
    // itself.
    GravadorDialogos dialogos;
    dialogos.aceitarTodos();
    usar([&](TFrm_Cad_Locacoes &t) {
        const struct
        {
            QLineEdit *edit;
            const char *rotulo;
        } casos[] = {{t.EdtInicioContrato, "Início Contrato"}, {t.EdtDataCadastro, "Data Cadastro"}};
        for (const auto &c : casos) {
            // Opens the contract again for each pass, since the previous one cancelled its edit.
            pesquisar(t, QStringLiteral("12"));
            t.PageControl2->setCurrentWidget(t.TSGeral);
            digitar(c.edit, QString(), t.EdtMeses);
            // Moves to another page, so the emptied edit is out of sight when F5 is pressed and
            // the save has to bring its page forward.
            t.PageControl2->setCurrentWidget(t.TSValores);
            t.EdtValor->setFocus();
            dialogos.limpar();
            QTest::keyClick(&t, Qt::Key_F5);
            EXPECT_EQ(dialogos.textos(), QStringList{QString::fromUtf8("Por Favor, informe o campo \"%1\" antes de gravar!").arg(QString::fromUtf8(c.rotulo))});
            EXPECT_TRUE(c.edit->isVisible()) << c.rotulo;
            EXPECT_EQ(QApplication::focusWidget(), c.edit) << c.rotulo;
            // Discards the emptied date, so the next case is stopped by its own field and not by
            // this one.
            t.BtnCancelar->click();
        }
    });
}

// The question's box takes the focus, which ends the edit a second time.
TEST_F(CadastroLocacoes, TheContractMonthsQuestionIsAskedOnce)
{
    GravadorDialogos dialogos;
    dialogos.aceitarTodos();
    QStringList perguntas;
    // Declared before it is filled, because the lambda captures it by reference and calls the
    // previous handler through it.
    Dialogos::Manipulador gravador;
    gravador = Dialogos::InstalarManipulador([&](const Dialogos::Pedido &p) {
        perguntas << p.texto;
        // Imitates a message box that takes the focus. That ends the edit again while the question
        // is still open, which is the moment a second question could be asked.
        if (QWidget *foco = QApplication::focusWidget())
            foco->clearFocus();
        return gravador(p);
    });
    // Puts the recorder's handler back before the recorder itself is destroyed; guards are
    // released in reverse order of declaration.
    const auto devolve = qScopeGuard([&] { Dialogos::InstalarManipulador(gravador); });
    usar([&](TFrm_Cad_Locacoes &t) {
        pesquisar(t, QStringLiteral("12"));
        t.PageControl2->setCurrentWidget(t.TSGeral);
        digitar(t.EdtMeses, QStringLiteral("12"), t.EdtFimContrato);
        // Drops whatever was asked while the months were typed; only questions from the end date
        // count.
        perguntas.clear();
        dialogos.responder(Dialogos::Sim);
        // From 01/01/2025 to 31/12/2026 are 729 days, about 24 months, which contradicts the 12
        // typed before. Yes accepts the calculated term, so the field ends at 24.
        digitar(t.EdtFimContrato, QStringLiteral("31/12/2026"), t.EdtMeses);
        ASSERT_EQ(perguntas.size(), 1) << perguntas.join(u'|').toStdString();
        EXPECT_TRUE(perguntas.first().startsWith(QString::fromUtf8("Atenção, a quantidade de meses informada (12 meses)")));
        EXPECT_EQ(t.controle().dados().field(QStringLiteral("LO_QTDMESESCONTRATO")).asInteger(), 24);
        t.BtnCancelar->click();
    });
}

TEST_F(CadastroLocacoes, TheLastAdjustmentDateLocksOnceTheContractHasAdjustments)
{
    // One adjustment on contract 12 and none on 11, so the two show the locked and the open state
    // of the same edit.
    m.executar(QStringLiteral("insert into REAJUSTE (RJ_CODIGO, RJ_LOCACAO, RJ_DATA) values (1, 12, '2025-06-01')"));
    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Sim);
    usar([&](TFrm_Cad_Locacoes &t) {
        pesquisar(t, QStringLiteral("12"));
        EXPECT_FALSE(t.EdtDataReajuste->isEnabled());
        EXPECT_TRUE(t.btnAlterarDataReajuste->isEnabled());
        t.btnAlterarDataReajuste->click();
        // Unlocking takes a confirmation, and afterwards the button is disabled because there is
        // nothing left to unlock.
        EXPECT_EQ(dialogos.textos(), QStringList{"Deseja realmente alterar a data do último reajuste manualmente?"});
        EXPECT_TRUE(t.EdtDataReajuste->isEnabled());
        EXPECT_TRUE(t.EdtDataReajuste->hasFocus());
        EXPECT_FALSE(t.btnAlterarDataReajuste->isEnabled());

        // A contract without adjustments has its date open from the start, so the unlocking button
        // stays disabled.
        pesquisar(t, QStringLiteral("11"));
        EXPECT_TRUE(t.EdtDataReajuste->isEnabled());
        EXPECT_FALSE(t.btnAlterarDataReajuste->isEnabled());
        // Unlocking applies to the contract on display at that time; coming back to 12 asks for it
        // again.
        pesquisar(t, QStringLiteral("12"));
        EXPECT_FALSE(t.EdtDataReajuste->isEnabled()) << "locked again for the next contract shown";
    });
}

TEST_F(CadastroLocacoes, IndexAndBankLookUpsFillTheContract)
{
    for (const char *sql : {"insert into INDICES (ID_CODIGO, ID_INDICE) values (3, 'IGP-M')",
                            "insert into BANCOS (BN_CODIGO, BN_DESCRICAO) values (1, 'Banco Azul')",
                            "insert into BANCOS (BN_CODIGO, BN_DESCRICAO) values (2, 'Banco Verde')"})
        m.executar(QString::fromLatin1(sql));
    GravadorDialogos dialogos;
    usar([&](TFrm_Cad_Locacoes &t) {
        pesquisar(t, QStringLiteral("12"));
        // Builds the callback for a look-up window. The inner lambda copies its arguments, because
        // it runs after this one has returned.
        const auto escolher = [](const char *titulo, const char *busca, int linhas) {
            return [=](TFrm_Con_Pai &c) {
                EXPECT_EQ(c.windowTitle(), QString::fromUtf8(titulo));
                // A null search text means that the window is expected to have searched already,
                // from the name typed beside the button.
                if (busca) {
                    c.EdtPesquisa->setText(QString::fromLatin1(busca));
                    QTest::keyClick(c.EdtPesquisa, Qt::Key_Return);
                }
                // One row left proves that the search narrowed the list before Return picks the
                // row.
                EXPECT_EQ(c.DBGridLista->model()->rowCount(), linhas);
                QTest::keyClick(c.DBGridLista, Qt::Key_Return);
            };
        };
        {
            // Created before the click and destroyed with the block, so each look-up has its own
            // waiting object and executou() speaks for that one.
            EsperaModal<TFrm_Con_Pai> consulta(escolher("INDICES - Consulta", "igp", 1));
            t.BtnCadIndice->click();
            EXPECT_TRUE(consulta.executou());
        }
        EXPECT_EQ(t.EdtIndice->text(), "IGP-M");
        t.PageControl2->setCurrentWidget(t.TSValores);
        {
            EsperaModal<TFrm_Con_Pai> consulta(escolher("BANCOS - Consulta", "azul", 1));
            t.EdtCodBanco->setFocus();
            // F3 in the code edit opens the look-up, a second way besides the button used for the
            // index.
            QTest::keyClick(t.EdtCodBanco, Qt::Key_F3);
            EXPECT_TRUE(consulta.executou());
        }
        // The name typed beside the cheque bank starts the look-up searching it.
        t.EdtChequeBancoNome->setText(QStringLiteral("verde"));
        {
            EsperaModal<TFrm_Con_Pai> consulta(escolher("BANCOS - Consulta", nullptr, 1));
            t.EdtChequeBancoNome->setFocus();
            QTest::keyClick(t.EdtChequeBancoNome, Qt::Key_F3);
            EXPECT_TRUE(consulta.executou());
        }
        EXPECT_EQ(t.EdtBanco->text(), "Banco Azul");
        EXPECT_EQ(t.EdtChequeBancoNome->text(), "Banco Verde");
        // The look-up took the activation; F5 needs the registry to be the active window again.
        t.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&t));
        QTest::keyClick(&t, Qt::Key_F5);
        ASSERT_EQ(t.controle().dados().state(), DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();
    });
    // The codes are stored, not the names shown: index 3, bank 1 and cheque bank 2.
    EXPECT_EQ(ler(QStringLiteral("select LO_INDICE || ' ' || LO_BANCO || ' ' || LO_CHEQUEBANCO from LOCACOES where LO_CODIGO = 12")), "3 1 2");
}

TEST_F(CadastroLocacoes, LinksOpenTheRegistriesSearchingWhatTheContractNames)
{
    TDM_2 dm2(m.dm);
    // Uses the real client registry, so the test sees whether the code handed over really finds
    // the client.
    RegistrarJanelasClientes(RegistroJanelas::Principal(), [this, &dm2] { return ModulosClientes{&m.dm, &dm2}; });
    // Runs after the windows below are destroyed, since it is declared before them. The executor
    // is cleared because it refers to local variables.
    const auto remove = qScopeGuard([] {
        RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_Cad_Clientes"));
        ExecucaoAcoes::DefinirExecutor({});
    });
    QStringList acoes;
    GravadorDialogos dialogos;
    dialogos.aceitarTodos();
    std::vector<std::unique_ptr<QWidget>> abertas;
    // Notes every action that is asked for, but opens a window only for the client registry.
    // Anything else shows up in the list compared at the end.
    ExecucaoAcoes::DefinirExecutor([&](const QString &acao, bool) {
        acoes << acao;
        if (acao != QLatin1String("Cad_Clientes"))
            return;
        // The container owns the windows, so they stay alive after the executor returns and their
        // search can be read.
        abertas.emplace_back(RegistroJanelas::Principal().FabricaDe(QStringLiteral("TFrm_Cad_Clientes"))(nullptr));
        ASSERT_TRUE(abertas.back());
        abertas.back()->show();
    });
    usar([&](TFrm_Cad_Locacoes &t) {
        pesquisar(t, QStringLiteral("12"));
        // Search text and number of records found, so "1 1" means that code 1 was searched and one
        // client listed.
        const auto pesquisado = [&abertas] {
            auto *cadastro = qobject_cast<TFrm_Cad_Pai *>(abertas.back().get());
            return cadastro->EdtPesquisa->text() + u' ' + QString::number(cadastro->controle().dados().recordCount());
        };
        t.Btnlocatario->click();
        ASSERT_EQ(abertas.size(), 1u);
        EXPECT_EQ(pesquisado(), "1 1");
        // The owner is client 4, taken from the contract's property, while the tenant above is
        // client 1.
        t.BtnProprietario->click();
        ASSERT_EQ(abertas.size(), 2u);
        EXPECT_EQ(pesquisado(), "4 1");
        // Property 3 has no condominium.
        t.SpeedButton1->click();
        EXPECT_EQ(dialogos.textos(), QStringList{"Nenhum registro para exibir com esta característica!"});
        t.SpeedButton3->click();
        // The contract still names property 3 after the button, so nothing was changed by it.
        EXPECT_EQ(t.controle().dados().field(QStringLiteral("LO_IMOVEL")).asInteger(), 3);
        // The property registry's window is not registered here.
        t.Btnimovel->click();
        // A second message instead of a window; the executor is not called either, as the two
        // actions at the end confirm.
        EXPECT_EQ(dialogos.textos().size(), 2);
    });
    EXPECT_EQ(acoes, (QStringList{"Cad_Clientes", "Cad_Clientes"}));
}

TEST_F(CadastroLocacoes, AnotherAddressAndTheSpreadsheetExport)
{
    m.executar(QStringLiteral("insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (5, 'Lages', 'SC')"));
    GravadorDialogos dialogos;
    usar([&](TFrm_Cad_Locacoes &t) {
        pesquisar(t, QStringLiteral("12"));
        t.PageControl2->setCurrentWidget(t.TSValores);
        // The button for another address waits until the third choice of the group, index 2, is
        // taken.
        EXPECT_FALSE(t.BtnEnderecoOutro->isEnabled());
        t.RGEndereco->button(2)->click();
        ASSERT_TRUE(t.BtnEnderecoOutro->isEnabled());
        {
            // The callback fills the address while the click below is blocked by the window.
            EsperaModal<TFrm_Cad_EnderecoCorrespondencia> endereco([](TFrm_Cad_EnderecoCorrespondencia &e) {
                EXPECT_EQ(e.windowTitle(), QStringLiteral("Cadastro de Endereço para Correspondências"));
                EXPECT_EQ(e.EdtNome->text(), QStringLiteral("Rua Três"));
                // Moving the focus before each text ends the previous edit, so its value is taken
                // over; the focus on the OK button afterwards does the same for the last one.
                for (const auto &[edit, texto] : {std::pair{e.EdtEndereco, "Rua Postal, 9"}, {e.EdtBairro, "Centro"}, {e.EdtCidade, "5"},
                                                  {e.EdtCep, "88500000"}}) {
                    edit->setFocus();
                    QTest::keyClicks(edit, QString::fromLatin1(texto));
                }
                e.BtnOK->setFocus();
                e.BtnOK->click();
            });
            t.BtnEnderecoOutro->click();
            EXPECT_TRUE(endereco.executou());
        }
        t.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&t));
        // The address belongs to the contract's edit and reaches the database only with this save.
        QTest::keyClick(&t, Qt::Key_F5);
        ASSERT_EQ(t.controle().dados().state(), DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();

        t.btnFuncoes->click();
        EXPECT_TRUE(t.PopupMenu1->isVisible());
        t.PopupMenu1->hide();
        ReceptorUrl receptor;
        // Catches the request to open the exported file, so no spreadsheet program is started and
        // its path can be read.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &receptor, "abrir");
        t.Exportaremailsparamaladireta1->trigger();
        // The handler is removed before the receiver, a local object, goes out of scope.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        ASSERT_EQ(receptor.abertas.size(), 1);
        const QString arquivo = receptor.abertas.first().toLocalFile();
        EXPECT_TRUE(QFileInfo(arquivo).fileName().startsWith(QStringLiteral("Sistema Velq - Cadastro de Locações")));
        // The export leaves a real file on disk, which the test removes itself.
        QFile::remove(arquivo);
    });
    // The chosen kind 'O' is stored with the address; the city is kept by its code 5.
    EXPECT_EQ(ler(QStringLiteral("select LO_ENVIOCORR || '|' || LO_ENDERECOCORRESPONDENCIA || '|' || LO_CIDADECORRESPONDENCIA || '|' || "
                                 "LO_CEPCORRESPONDENCIA from LOCACOES where LO_CODIGO = 12")),
              "O|Rua Postal, 9|5|88500000");
}

// Another workstation takes the agency's next number while this one saves:
// this save waits for it, starts again and gets the number after it.
TEST_F(CadastroLocacoes, TwoWorkstationsSavingAtOnceGetTwoCodes)
{
    RelogioTeste relogio(QDate(2025, 6, 2));
    GravadorDialogos dialogos;
    dialogos.aceitarTodos();
    // Tells the main thread that the other side has its number. It is atomic because two threads
    // use it without a lock.
    std::atomic<bool> avancou = false;
    QString outroCodigo;
    // The connection is opened, used and closed inside the thread, since a Qt database connection
    // may be used only by the thread that created it.
    std::thread outra([this, &avancou, &outroCodigo] {
        {
            DadosConexao dados;
            dados.banco = m.inst.caminhoBanco();
            QSqlDatabase conexao = Conexao::Abrir(QStringLiteral("outra_estacao"), dados);
            // Generating the number changes the agency's row inside this open transaction, so the
            // row stays held until the commit.
            Transacao t(conexao);
            outroCodigo = GerarCodigoAuxiliar(conexao, 1).value_or(QString());
            avancou = true;
            // Keeps the row held long enough for the save in the main thread to run into it.
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            t.commit();
        }
        // Outside the inner block, so the transaction and the connection object are gone before
        // the connection is closed.
        Conexao::Fechar(QStringLiteral("outra_estacao"));
    });
    // Waits until the number has been taken; without this the save could get there first and the
    // two codes would change places.
    while (!avancou)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    usar([&](TFrm_Cad_Locacoes &t) {
        novoContrato(t, "1");
        EXPECT_EQ(t.controle().dados().state(), DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();
    });
    // Must come before outroCodigo is read: joining ends the thread and makes its last write
    // visible here.
    outra.join();
    EXPECT_EQ(outroCodigo, "CE0001");
    EXPECT_EQ(ler(QStringLiteral("select LO_CODIGOAUXILIAR from LOCACOES where LO_IMOVEL = 1")), "CE0002");
    // Two saves, two numbers: the counter ends at 2 and no number is lost or given twice.
    EXPECT_EQ(ler(QStringLiteral("select AC_SEQUENCIAL from AGENCIA where AC_CODIGO = 1")), "2");
}

// Another workstation holds the agency's counter or the free property: the
// save gives up at the workstation's limit, writes nothing, says what is
// held, and keeps the typed contract; once the other one lets go it saves.
TEST_F(CadastroLocacoes, ARowHeldByAnotherWorkstationStopsTheSaveAtTheLimit)
{
    RelogioTeste relogio(QDate(2025, 6, 2));
    QString naoUsado;
    // Writes a lock wait of 1 into the workstation's settings, which keeps the test short. The
    // last argument only receives a value and is not used.
    LerGravarIniSistema(QStringLiteral("GRAVA"), QStringLiteral("CONFIG"), QStringLiteral("EsperaTrava"), QStringLiteral("1"), naoUsado);
    DadosConexao dados;
    dados.banco = m.inst.caminhoBanco();
    dados.senha = m.db().password();
    // Each case pairs the statement that holds a row with the message the user must see. "with
    // lock" makes Firebird hold the selected row until that transaction ends.
    const struct
    {
        const char *travar;
        const char *mensagem;
    } casos[] = {
        {"select AC_CODIGO from AGENCIA where AC_CODIGO = 1 with lock",
         "Código auxiliar da locação: outra estação de trabalho está alterando o contador da agência agora. "
         "Tente novamente em alguns instantes."},
        {"select IM_CODIGO from IMOVEIS where IM_CODIGO = 1 with lock",
         "Imóvel \"0001\": outra estação de trabalho está alterando este imóvel agora. Tente novamente em alguns instantes."},
    };
    const QString contratos = QStringLiteral("select count(*) from LOCACOES where LO_IMOVEL = 1");
    for (const auto &c : casos) {
        SCOPED_TRACE(c.travar);
        usar([&](TFrm_Cad_Locacoes &t) {
            // A recorder for each case, so messages from the first held row cannot satisfy the
            // second.
            GravadorDialogos dialogos;
            dialogos.aceitarTodos();
            {
                // Holds the row while this object lives; the end of the block lets it go before
                // the save is tried again.
                TravaOutraEstacao outra(dados, QString::fromLatin1(c.travar));
                QElapsedTimer tempo;
                tempo.start();
                novoContrato(t, "1");
                // Leaves room for a few waits of the configured length, but fails if the save
                // hangs on the held row.
                EXPECT_LT(tempo.elapsed(), 6000) << "three attempts at most";
                EXPECT_TRUE(dialogos.textos().contains(QString::fromUtf8(c.mensagem))) << dialogos.textos().join(u'|').toStdString();
                EXPECT_EQ(t.controle().dados().state(), DataSetState::Insert);
                EXPECT_EQ(ler(contratos), "0");
                // Reading works although the row is held. "D-1" means that the property is still
                // free and the counter still empty, so neither half of the save was kept.
                EXPECT_EQ(ler(QStringLiteral("select IM_ESTADO || coalesce(AC_SEQUENCIAL, -1) from IMOVEIS, AGENCIA "
                                             "where IM_CODIGO = 1 and AC_CODIGO = 1")),
                          "D-1");
            }
            // Saves the same open insert without typing it again, which proves that the refused
            // save kept what the user had entered.
            t.EdtDataCadastro->setFocus();
            QTest::keyClick(&t, Qt::Key_F5);
            EXPECT_EQ(t.controle().dados().state(), DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();
        });
        EXPECT_EQ(ler(contratos), "1");
        EXPECT_EQ(ler(QStringLiteral("select IM_ESTADO from IMOVEIS where IM_CODIGO = 1")), "L");
        // Undoes the saved contract, the rented mark and the counter, so the second case starts
        // from the same state as the first.
        m.executar(QStringLiteral("delete from LOCACOES where LO_IMOVEL = 1"));
        m.executar(QStringLiteral("update IMOVEIS set IM_ESTADO = 'D' where IM_CODIGO = 1"));
        m.executar(QStringLiteral("update AGENCIA set AC_SEQUENCIAL = null where AC_CODIGO = 1"));
    }
}

// The check before saving and the unique index say the same thing: a code
// another workstation saved in between is refused by the index.
TEST_F(CadastroLocacoes, AnAuxiliaryCodeRefusedByTheUniqueIndexGetsTheDuplicateMessage)
{
    RelogioTeste relogio(QDate(2025, 6, 2));
    // A contract that already has the code AB1, as if another workstation had just saved it.
    contrato(20, 3, 2, "AB1");
    GravadorDialogos dialogos;
    dialogos.aceitarTodos();
    usar([&](TFrm_Cad_Locacoes &t) {
        QTest::keyClick(&t, Qt::Key_F2);
        // Types the three values here instead of calling novoContrato, because that helper ends
        // with F5 and would meet the window's own check first.
        for (const auto &[edit, texto] : {std::pair{t.EdtCodImovel, "1"}, {t.EdtCodLocatario, "1"}, {t.EdtCodigoAuxiliar, "AB1"}}) {
            edit->setFocus();
            QTest::keyClicks(edit, QString::fromLatin1(texto));
        }
        t.EdtDataCadastro->setFocus();
        ds::ClientDataSet &d = t.controle().dados();
        // Filled directly, since the contract is posted below without going through the window's
        // save.
        d.field(QStringLiteral("LO_DATAINICIOLOCACAO")).setValue(QDate(2025, 6, 2));
        QString erro;
        try {
            // Posting the dataset goes past the check made by the window, so the refusal has to
            // come from the database.
            d.post();
        } catch (const std::exception &e) {
            erro = QString::fromUtf8(e.what());
        }
        // The raw database error has been turned into the same text that the window's check gives.
        EXPECT_EQ(erro, CodigoAuxiliarRepetido);
        // The insert stays open after the failure, so the user could correct the code and try
        // again.
        EXPECT_EQ(d.state(), DataSetState::Insert);
        t.BtnCancelar->click();
    });
    EXPECT_EQ(ler(QStringLiteral("select count(*) from LOCACOES where LO_IMOVEL = 1")), "0");
}

TEST_F(CadastroLocacoes, RelatedTabsListTheContractsRecordsAndGiveTheSharedListsBack)
{
    // Contract 12 has two receipts, one entry and one adjustment; the rows for contract 11 are
    // there to show up if a list forgets to filter by contract.
    for (const char *sql : {"insert into RECIBLOC (RL_CODIGO, RL_LOCACAO, RL_MESREF) values (1, 12, '01/25')",
                            "insert into RECIBLOC (RL_CODIGO, RL_LOCACAO, RL_MESREF) values (2, 12, '02/25')",
                            "insert into RECIBLOC (RL_CODIGO, RL_LOCACAO, RL_MESREF) values (3, 11, '02/25')",
                            "insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_DESCRICAO) values (1, 1, 'Aluguel janeiro')",
                            "insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_DESCRICAO) values (2, 1, 'Aluguel fevereiro')",
                            "insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_DESCRICAO) values (2, 2, 'Condomínio')",
                            "insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_DESCRICAO) values (1, 12, 'IPTU')",
                            "insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_DESCRICAO) values (2, 11, 'Água')",
                            "insert into REAJUSTE (RJ_CODIGO, RJ_LOCACAO, RJ_DATA) values (1, 12, '2025-06-01')"})
        m.executar(QString::fromUtf8(sql));
    // The two lists belong to the shared search module and other windows use them too. Their texts
    // are noted before the registry opens, to compare after it has changed and restored them.
    const QString textoRecibos = busca.cds_reciblocEstorno->dst().sql();
    const QString textoLancamentos = busca.cds_LancLoc->dst().sql();
    // A receipt's second copy as another subsystem would register it.
    QString entregue;
    // A plain dialog with an edit of the expected name. The registry fills that edit after
    // creating the window, so the text is read only when the event loop runs.
    RegistroJanelas::Principal().RegistrarJanela(QStringLiteral("TFrm_SegundaViaReciboLocatario"), [&entregue](QWidget *dono) -> QWidget * {
        auto *d = new QDialog(dono);
        auto *edit = new QLineEdit(d);
        edit->setObjectName(QStringLiteral("EdtLocacao"));
        QTimer::singleShot(0, d, [d, edit, &entregue] {
            entregue = edit->text();
            d->accept();
        });
        return d;
    });
    // Opens what the action asks for modally, so each click below returns with the window already
    // closed and its data recorded.
    ExecucaoAcoes::DefinirExecutor([](const QString &acao, bool) {
        const QString classe = acao == QLatin1String("Op_ReajusteHistorico") ? QStringLiteral("TFrm_ReajusteHistorico")
                                                                             : QStringLiteral("TFrm_SegundaViaReciboLocatario");
        std::unique_ptr<QWidget> janela(RegistroJanelas::Principal().FabricaDe(classe)(nullptr));
        static_cast<QDialog *>(janela.get())->exec();
    });
    DialogosDeTeste historico{"TFrm_ReajusteHistorico"};
    const auto remove = qScopeGuard([] {
        RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_SegundaViaReciboLocatario"));
        ExecucaoAcoes::DefinirExecutor({});
    });
    // Takes one of the related tabs away, which is why six titles are expected.
    direitos.insert(QStringLiteral("US_CADNFSE"), QStringLiteral("N"));
    usar([&](TFrm_Cad_Locacoes &t) {
        QStringList abas;
        // Starts at 2 to leave out the tabs ahead of the related ones.
        for (int i = 2; i < t.PageControl1->count(); ++i)
            if (t.PageControl1->isTabVisible(i))
                abas << t.PageControl1->tabText(i);
        EXPECT_EQ(abas, (QStringList{"Recebimentos", "Pagamentos", "Lançamentos Locatário", "Lançamentos Proprietário", "Cobrança Bancária",
                                     "Reajustes"}));
        pesquisar(t, QStringLiteral("12"));
        const auto aba = [&t](const char *nome) { t.PageControl1->setCurrentWidget(t.findChild<QWidget *>(QString::fromLatin1(nome))); };
        // Reads one column of a grid's dataset and returns to the row it came from. The items grid
        // follows the current receipt, so a cursor left elsewhere would change the next check.
        const auto linhas = [&t](const char *grade, const char *campo) {
            QStringList r;
            ds::DbGrid *g = t.findChild<ds::DbGrid *>(QString::fromLatin1(grade));
            ds::DataSet &d = *g->dataSource()->dataSet();
            if (!d.isActive())
                return r;
            const int atual = d.recNo();
            for (d.first(); !d.eof(); d.next())
                r << d.field(QString::fromLatin1(campo)).asString();
            d.setRecNo(atual);
            return r;
        };

        // Each tab lists under the busy panel, hidden once it is done.
        const auto ocupado = [&t] { return t.pnBuscandoRegistros->isHidden() ? t.pnBuscandoRegistrosInterior->text() : QStringLiteral("visível"); };
        aba("TSRecebimentos");
        EXPECT_EQ(ocupado(), "LISTANDO RECEBIMENTOS...");
        EXPECT_EQ(linhas("TSRecebimentos", "RL_CODIGO"), (QStringList{"2", "1"})) << "newest first, this contract only";
        // The newest receipt, number 2, is current, so its two items are listed and not the one of
        // receipt 1.
        EXPECT_EQ(linhas("TSRecebimentosItens", "DRL_DESCRICAO"), (QStringList{"Aluguel fevereiro", "Condomínio"}));
        ds::DbGrid *recibos = t.findChild<ds::DbGrid *>(QStringLiteral("TSRecebimentos"));
        recibos->setFocus();
        // One row down is receipt 1, and its items must replace the others without any further
        // step.
        QTest::keyClick(recibos, Qt::Key_Down);
        EXPECT_EQ(linhas("TSRecebimentosItens", "DRL_DESCRICAO"), QStringList{"Aluguel janeiro"}) << "the items follow the receipt";
        QPushButton *segundaVia = t.findChild<QPushButton *>(QStringLiteral("BTNSegundaViaReciboLocatario"));
        // Both conditions matter: the button belongs to a tab with rows, and its window is
        // registered.
        ASSERT_TRUE(segundaVia->isVisible() && segundaVia->isEnabled());
        EXPECT_FALSE(t.findChild<QPushButton *>(QStringLiteral("BtnRecebimentos1"))->isEnabled()) << "its window is not registered";
        segundaVia->click();
        EXPECT_EQ(entregue, "12");

        aba("TSLancLoc");
        EXPECT_EQ(ocupado(), "CARREGANDO LANÇAMENTOS LOCATÁRIO...");
        // Leaving the tab closes the list and restores its text, so another user of the shared
        // module finds it as it was.
        EXPECT_EQ(busca.cds_reciblocEstorno->dst().sql(), textoRecibos) << "hidden, the receipts list has its text back";
        EXPECT_FALSE(busca.cds_reciblocEstorno->isActive());
        EXPECT_EQ(linhas("TSLancLoc", "LL_DESCRICAO"), QStringList{"IPTU"});
        const auto titulos = [&t](const char *grade) { return TitulosVisiveis(*t.findChild<ds::DbGrid *>(QString::fromLatin1(grade))); };
        // The full title list in order, so an added, missing or moved column is noticed.
        EXPECT_EQ(titulos("TSLancLoc"), (QStringList{"Código", "Tipo", "Grupo", "Descrição", "Vencimento", "Mês Ref.", "Multa", "Valor",
                                                     "Observações", "Recibo", "Descrição Grupo", "Cód. Grupo", "D/C"}));
        for (const char *grade : {"TSRecebimentos", "TSRecebimentosItens", "TSLancLoc"})
            EXPECT_TRUE(TitulosCrus(*t.findChild<ds::DbGrid *>(QString::fromLatin1(grade))).isEmpty()) << grade;
        aba("TSReajustes");
        EXPECT_TRUE(TitulosCrus(*t.findChild<ds::DbGrid *>(QStringLiteral("TSReajustes"))).isEmpty());
        EXPECT_EQ(ocupado(), "LISTANDO REAJUSTES...");
        EXPECT_EQ(linhas("TSReajustes", "RJ_CODIGO"), QStringList{"1"});
        t.findChild<QPushButton *>(QStringLiteral("BtnReajustes1"))->click();
        EXPECT_EQ(historico.dados.value("TFrm_ReajusteHistorico.locacao"), 12) << "the history on this contract";
        aba("TSPagamentos");
        EXPECT_EQ(ocupado(), "LISTANDO PAGAMENTOS...");
        EXPECT_TRUE(linhas("TSPagamentos", "RP_CODIGO").isEmpty());
        EXPECT_FALSE(t.findChild<QPushButton *>(QStringLiteral("BtnPagamentos1"))->isVisible()) << "nothing listed, no button";
        // Goes back to the entries, so the window closes while that list is still borrowed. The
        // checks after the scenario show that closing restores it too.
        aba("TSLancLoc");
    });
    EXPECT_EQ(busca.cds_LancLoc->dst().sql(), textoLancamentos) << "closing the registry gives the entries list its text back";
    EXPECT_EQ(busca.cds_reciblocEstorno->dst().sql(), textoRecibos);
}

// The settlement histories open on the contract and list its receipts: the
// code goes to the window's own property, which lists, not to its edit.
TEST_F(CadastroLocacoes, TheSettlementHistoriesOpenListedOnTheContract)
{
    // One receipt on each side for contract 12; with nothing listed the history buttons would not
    // be shown.
    for (const char *sql : {"insert into RECIBLOC (RL_CODIGO, RL_LOCACAO, RL_MESREF) values (1, 12, '01/25')",
                            "insert into RECIBPRO (RP_CODIGO, RP_LOCACAO, RP_MESREF) values (1, 12, '01/25')"})
        m.executar(QString::fromLatin1(sql));
    // Both classes record the property "locacao" if it is set, which is how the hand-over is
    // checked.
    DialogosDeTeste historicos{"TFrm_EstornaQuitacaoLocatario", "TFrm_EstornaQuitacaoProprietario"};
    // The action's name is the class name without its prefix, so the class is found by putting
    // "TFrm_" in front.
    ExecucaoAcoes::DefinirExecutor([](const QString &acao, bool) {
        std::unique_ptr<QWidget> janela(RegistroJanelas::Principal().FabricaDe(QStringLiteral("TFrm_") + acao)(nullptr));
        static_cast<QDialog *>(janela.get())->exec();
    });
    const auto remove = qScopeGuard([] { ExecucaoAcoes::DefinirExecutor({}); });
    usar([&](TFrm_Cad_Locacoes &t) {
        pesquisar(t, QStringLiteral("12"));
        for (const auto &[aba, botao, classe] : {std::tuple{"TSRecebimentos", "BtnRecebimentos1", "TFrm_EstornaQuitacaoLocatario"},
                                                 std::tuple{"TSPagamentos", "BtnPagamentos1", "TFrm_EstornaQuitacaoProprietario"}}) {
            t.PageControl1->setCurrentWidget(t.findChild<QWidget *>(QString::fromLatin1(aba)));
            QPushButton *historico = t.findChild<QPushButton *>(QString::fromLatin1(botao));
            // Visible because the tab has a row, enabled because the class is registered; the tab
            // must be in front before the button is looked at.
            ASSERT_TRUE(historico->isVisible() && historico->isEnabled()) << botao;
            historico->click();
            EXPECT_EQ(historicos.dados.value(QString::fromLatin1(classe) + QStringLiteral(".locacao")), 12) << classe;
        }
    });
}

// "Seg Via Recibo" on both tabs opens the second copy on the contract and
// moves the focus to its receipt grid: the tenant's window waits for its
// search, the owner's searches as its contract field is left.
TEST_F(CadastroLocacoes, TheSecondCopiesOpenOnTheContract)
{
    // Both receipts carry a payment date, unlike those of the tests above.
    for (const char *sql : {"insert into RECIBLOC (RL_CODIGO, RL_LOCACAO, RL_MESREF, RL_DATAPGTO) values (1, 12, '01/25', '2025-01-05')",
                            "insert into RECIBPRO (RP_CODIGO, RP_LOCACAO, RP_MESREF, RP_DATAPGTO) values (1, 12, '01/25', '2025-01-10')"})
        m.executar(QString::fromLatin1(sql));
    // The real windows are used, so what is checked is how they react to the code they receive.
    RegistrarJanelasSegundaVia(RegistroJanelas::Principal(), [this] { return &m.dm; });
    // Owns the opened windows by action name, since they are not modal and must still be there
    // after the registry is closed.
    std::map<QString, std::unique_ptr<QWidget>> janelas;
    ExecucaoAcoes::DefinirExecutor([&janelas](const QString &acao, bool) {
        QWidget *janela = RegistroJanelas::Principal().FabricaDe(QStringLiteral("TFrm_") + acao)(nullptr);
        janelas[acao].reset(janela);
        janela->show();
        janela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela));
    });
    // Declared after the map, so the classes and the executor are withdrawn before the windows are
    // destroyed.
    const auto remove = qScopeGuard([] {
        for (const char *classe : {"TFrm_SegundaViaReciboLocatario", "TFrm_SegundaViaReciboProprietario"})
            RegistroJanelas::Principal().RemoverJanela(QString::fromLatin1(classe));
        ExecucaoAcoes::DefinirExecutor({});
    });
    usar([&](TFrm_Cad_Locacoes &t) {
        pesquisar(t, QStringLiteral("12"));
        for (const auto &[aba, botao] : {std::pair{"TSRecebimentos", "BTNSegundaViaReciboLocatario"},
                                         std::pair{"TSPagamentos", "BTNsegundaViaReciboProprietario"}}) {
            t.PageControl1->setCurrentWidget(t.findChild<QWidget *>(QString::fromLatin1(aba)));
            QPushButton *segundaVia = t.findChild<QPushButton *>(QString::fromLatin1(botao));
            ASSERT_TRUE(segundaVia->isVisible() && segundaVia->isEnabled()) << botao;
            segundaVia->click();
            // Gives steps that the click leaves for the event loop time to finish before the next
            // tab is opened.
            QTest::qWait(50);
        }
    });
    // The tenant's window keeps "12" and an unopened list. In the owner's window leaving the field
    // pads the code to "0012" and runs the search, so its list is open.
    for (const auto &[acao, edit, listados] : {std::tuple{"SegundaViaReciboLocatario", "12", false},
                                               std::tuple{"SegundaViaReciboProprietario", "0012", true}}) {
        QWidget *janela = janelas[QString::fromLatin1(acao)].get();
        ASSERT_NE(janela, nullptr) << acao;
        EXPECT_EQ(janela->findChild<QLineEdit *>(QStringLiteral("EdtLocacao"))->text(), QString::fromLatin1(edit)) << acao;
        auto *grade = janela->findChild<ds::DbGrid *>(QStringLiteral("GridRecibos"));
        // Asks the window for its own focus widget, which holds even when another window is the
        // active one.
        EXPECT_EQ(janela->focusWidget(), grade) << acao;
        EXPECT_EQ(grade->dataSource()->dataSet()->isActive(), listados) << acao;
    }
}

TEST_F(CadastroLocacoes, TheRecordShowsTheContractsStateAndTheTenantsCreditOnDemand)
{
    // Each update sets what one part of the record page shows: termination, bonus and notice to
    // vacate on 12, grace days and a note on 11, and the credit mark on client 1, the tenant of
    // contract 12. Contract 10 stays without any of them.
    for (const char *sql : {"update LOCACOES set LO_CONTRATORESCINDIDO = 'S', LO_BONIFICACAO_PERIODO = 6, LO_BONIFICACAO_MESINICIO = '03/25', "
                            "LO_AVISODESOCUPACAO = 'S', LO_DATADESOCUPACAO = '2025-07-31' where LO_CODIGO = 12",
                            "update LOCACOES set LO_BONIFICACAO_CARENCIA = 15, LO_OBS = 'Chaves com o porteiro' where LO_CODIGO = 11",
                            "update CLIENTES set CL_NEGATIVADOSPC = 'S' where CL_CODIGO = 1"})
        m.executar(QString::fromLatin1(sql));
    struct Caso
    {
        const char *contrato;
        bool rescindido;
        const char *bonus;         // empty: hidden
        const char *desocupacao;   // empty: hidden
        bool observacoes;
        const char *credito;
    };
    // The bonus text has two forms, a period with its first month or a number of grace days, and
    // contract 10 has neither, so the label disappears. Going from 12 to 11 to 10 also proves that
    // nothing shown for one contract remains for the next.
    const Caso casos[] = {
        {"12", true, "Período: 6 mêses | Ini: 03/25", "AVISO DE DESOCUPAÇÃO PARA 31/07/2025", false, "LOCATÁRIO NEGATIVADO SPC"},
        {"11", false, "Carência de 15 dias", "", true, "LOCATÁRIO NORMAL SPC"},
        {"10", false, "", "", false, "LOCATÁRIO NORMAL SPC"},
    };
    usar([&](TFrm_Cad_Locacoes &t) {
        for (const Caso &c : casos) {
            pesquisar(t, QString::fromLatin1(c.contrato));
            EXPECT_EQ(t.LblRescindido->isVisible(), c.rescindido) << c.contrato;
            EXPECT_EQ(t.LblDesconsiderar->isVisible(), c.rescindido) << c.contrato;
            // A hidden label counts as empty, so one comparison covers both the text and whether
            // it is shown.
            EXPECT_EQ(t.LbDescBonif->isVisible() ? t.LbDescBonif->text() : QString(), QString::fromUtf8(c.bonus)) << c.contrato;
            EXPECT_EQ(t.PnlDesocupacao->isVisible() ? t.PnlDesocupacao->text() : QString(), QString::fromUtf8(c.desocupacao)) << c.contrato;
            // The red title tells the user that the notes page holds something without opening it.
            EXPECT_EQ(t.PageControl2->tabBar()->tabTextColor(t.PageControl2->indexOf(t.TSObservacoes)) == QColor(Qt::red), c.observacoes);
            EXPECT_EQ(t.PnlNegativado->text(), QStringLiteral("LOCATÁRIO NEGATIVADO SPC?")) << "each contract starts unchecked";
            // The credit state is looked up on the click and not when the record is shown; until
            // then the panel shows its question.
            t.PnlNegativado->click();
            EXPECT_EQ(t.PnlNegativado->text(), QString::fromUtf8(c.credito)) << c.contrato;
        }
    });
}

TEST_F(CadastroLocacoes, GuarantorsAreAddedWithTheirGuaranteeAndRemovedWithoutAQuestion)
{
    m.executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME, CL_FIADOR, CL_ATIVO, CL_EXCLUIDO) values (5, 'FIADOR UM', 'S', 'S', 'N')"));
    // Lists the guarantors of contract 12 as "code:guarantee", with "-" for a missing guarantee,
    // straight from the table.
    const auto garantias = [this] {
        return ler(QStringLiteral("select list(T) from (select FL_FIADOR || ':' || coalesce(FL_DESCRICAOGARANTIA, '-') as T from FIADLOC "
                                  "where FL_LOCACAO = 12 order by FL_FIADOR)"));
    };
    GravadorDialogos dialogos;
    usar([&](TFrm_Cad_Locacoes &t) {
        // A contract being written has no guarantors yet.
        QTest::keyClick(&t, Qt::Key_F2);
        // The guarantor rows need a saved contract to belong to, so the page shows a notice in
        // place of the grid during an insert.
        t.PageControl2->setCurrentWidget(t.TSFiadores);
        EXPECT_TRUE(t.LblFiadoresAviso->isVisible());
        EXPECT_FALSE(t.DBGrid1->isVisible());
        t.BtnCancelar->click();

        pesquisar(t, QStringLiteral("12"));
        t.PageControl2->setCurrentWidget(t.TSFiadores);
        EXPECT_FALSE(t.LblFiadoresAviso->isVisible());
        EXPECT_FALSE(t.BtnGarantia->isEnabled()) << "no guarantor yet";
        // Opens the look-up and picks its one guarantor. The number passed only marks in a failure
        // which of the calls it was.
        const auto escolher = [&t](int vezes) {
            EsperaModal<TFrm_Con_Pai> consulta([](TFrm_Con_Pai &c) {
                EXPECT_EQ(c.windowTitle(), QStringLiteral("FIADORES - Consulta"));
                EXPECT_EQ(c.DBGridLista->model()->rowCount(), 1) << "the guarantors listed at once";
                QTest::keyClick(c.DBGridLista, Qt::Key_Return);
            });
            t.BtnIncluirFiador->click();
            EXPECT_TRUE(consulta.executou()) << vezes;
        };
        // An empty guarantee is asked again.
        dialogos.responder(Dialogos::Sim);
        dialogos.responder(Dialogos::Ok, QString());
        dialogos.responder(Dialogos::Ok);
        dialogos.responder(Dialogos::Ok, QStringLiteral("Imóvel matrícula 123"));
        escolher(1);
        EXPECT_EQ(dialogos.textos(), (QStringList{"Deseja cadastrar a garantia do fiador selecionado?", "Informe a garantia do fiador FIADOR UM.",
                                                  "\rA garantia do fiador não pode ficar em branco.", "Informe a garantia do fiador FIADOR UM."}));
        EXPECT_EQ(garantias(), "5:Imóvel matrícula 123");

        dialogos.limpar();
        dialogos.responder(Dialogos::Ok);
        // The same guarantor is chosen again; the message replaces a second row and the recorded
        // guarantee is left alone.
        escolher(2);
        EXPECT_EQ(dialogos.textos(), QStringList{"Fiador já incluido neste cadastro de locação!"});
        EXPECT_EQ(garantias(), "5:Imóvel matrícula 123");

        dialogos.limpar();
        dialogos.responder(Dialogos::Sim);
        dialogos.responder(Dialogos::Ok, QStringLiteral("Carro"));
        ASSERT_TRUE(t.BtnGarantia->isEnabled());
        // Changes the guarantee of the selected guarantor. The question now carries his name, and
        // the old text is replaced, so there is still one row.
        t.BtnGarantia->click();
        EXPECT_EQ(dialogos.textos(), (QStringList{"Deseja cadastrar a garantia do fiador FIADOR UM?", "Informe a garantia."}));
        EXPECT_EQ(garantias(), "5:Carro");
        EXPECT_EQ(t.DBGrid1->model()->rowCount(), 1);

        dialogos.limpar();
        // Removal happens at once, without a question; with the list empty the button has nothing
        // to act on and is disabled.
        t.BtnExcluirFiador->click();
        EXPECT_TRUE(dialogos.textos().isEmpty());
        EXPECT_FALSE(t.BtnExcluirFiador->isEnabled());
    });
    // The list of no rows is null and reads as an empty text.
    EXPECT_EQ(garantias(), "");
}

TEST_F(CadastroLocacoes, TheEntriesButtonOpensTheEntriesRegistryModallyOnTheContract)
{
    m.executar(QStringLiteral("insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_DESCRICAO) values (1, 12, 'IPTU')"));
    // An entries registry as the entries subsystem registers it.
    RegistroJanelas::Principal().RegistrarJanela(QStringLiteral("TFrm_Cad_LancLoc"), [this](QWidget *dono) -> QWidget * {
        // Builds the generic registry window over the module's entries list, enough to receive a
        // search without the real entries window.
        return new TFrm_Cad_Pai(dono, TFrm_Cad_Pai::CreateQueryLista(m.dm.cds_LancLoc.dst(), m.dm.cds_LancLoc, QStringLiteral("S")),
                                m.dm.cds_LancLoc, QStringLiteral("Frm_Cad_LancLoc"));
    });
    const auto remove = qScopeGuard([] { RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_Cad_LancLoc")); });
    usar([&](TFrm_Cad_Locacoes &t) {
        pesquisar(t, QStringLiteral("12"));
        t.PageControl1->setCurrentWidget(t.findChild<QWidget *>(QStringLiteral("TSLancLoc")));
        QPushButton *lancamentos = t.findChild<QPushButton *>(QStringLiteral("BtnLancLoc1"));
        ASSERT_TRUE(lancamentos->isVisible() && lancamentos->isEnabled());
        QString pesquisado;
        // Checks inside the callback that it is a window of its own and fits the screen, then
        // closes it so that the click can return.
        EsperaModal<TFrm_Cad_Pai> cadastro([&](TFrm_Cad_Pai &c) {
            EXPECT_TRUE(c.isWindow());
            EXPECT_TRUE(DentroDaTela(c));
            // Copied into a variable outside, because the window no longer exists when the
            // expectation is checked.
            pesquisado = c.EdtPesquisa->text();
            c.close();
        });
        lancamentos->click();
        EXPECT_EQ(pesquisado, QStringLiteral("12")) << "searched once shown";

        // The right is withdrawn while the registry is open, so it must be looked up again at each
        // click.
        direitos.insert(QStringLiteral("US_OPLANCLOCATARIOS"), QStringLiteral("N"));
        EsperaModal<TFrm_Cad_Pai> recusado([](TFrm_Cad_Pai &c) { c.close(); });
        // No window may open here. The callback would close one anyway, so a failure shows in
        // executou() and does not block the test.
        lancamentos->click();
        EXPECT_FALSE(recusado.executou()) << "no right, no window";
    });
}

TEST(RegrasLocacoesTest, TheDiscountOfTheAlternativeLineIsAPlainNumber)
{
    const struct
    {
        Currency original, aluguel;
        const char *texto;
    } casos[] = {
        {Currency::fromInt(1000), Currency::fromInt(900), "R$ 100"},
        {Currency::fromCents(100050), Currency::fromInt(900), "R$ 100,5"},
        {Currency::fromInt(750), Currency(), "R$ 750"},
        {Currency::fromInt(900), Currency::fromInt(1000), "R$ -100"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(DescontoOutrosRamos(c.original, c.aluguel), QString::fromLatin1(c.texto)) << c.texto;
}

// The secondary account is carried by its code, not by the first three
// characters of the item; with none chosen a secondary-account contract is
// not saved.
TEST_F(CadastroLocacoes, TheCollectionTabChoosesTheSecondaryAccountByItsCode)
{
    // Accounts 7 and 1000 generate collection and account 8 does not. Contract 10 points to 1000,
    // contract 11 is not a bank collection, and contract 12 names 555, an account that does not
    // exist.
    for (const char *sql : {"update CONFIGURACOES set CF_COBRANCAMAISBANCOS = 'S', CF_COBRANCACODIGOBANCO = '001', CF_COBRANCACODIGOAGENCIA = '10', "
                            "CF_COBRANCABANCONUMEROCONTA = '777'",
                            "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_COBRANCACODIGOBANCO, CC_COBRANCACODIGOAGENCIA, "
                            "CC_COBRANCABANCONUMEROCONTA) values (7, 'S', '104', '1234', '5678')",
                            "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_COBRANCACODIGOBANCO, CC_COBRANCACODIGOAGENCIA, "
                            "CC_COBRANCABANCONUMEROCONTA) values (1000, 'S', '237', '99', '111')",
                            "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA) values (8, 'N')",
                            "update LOCACOES set LO_TIPOCOBRANCA = 'B', LO_CONTAPADRAO = 'S', LO_CONTASECUNDARIA_CODIGO = 1000 where LO_CODIGO = 10",
                            "update LOCACOES set LO_TIPOCOBRANCA = 'C' where LO_CODIGO = 11",
                            "update LOCACOES set LO_TIPOCOBRANCA = 'B', LO_CONTAPADRAO = 'S', LO_CONTASECUNDARIA_CODIGO = 555 where LO_CODIGO = 12"})
        m.executar(QString::fromLatin1(sql));
    // The settings were updated by SQL, so the open dataset is loaded again before the window
    // reads them.
    m.dm.cds_configuracoes.close();
    m.dm.cds_configuracoes.open();
    GravadorDialogos dialogos;
    dialogos.aceitarTodos();
    usar([&](TFrm_Cad_Locacoes &t) {
        ds::ClientDataSet &d = t.controle().dados();
        d.first();
        t.PageControl1->setCurrentWidget(t.TSCadastro);
        t.PageControl2->setCurrentWidget(t.TSValores);
        QComboBox *contas = t.ComboContaSecundaria;
        ASSERT_EQ(contas->count(), 2) << "only the accounts that generate collection";
        EXPECT_EQ(contas->itemText(0), "7  -  104 - 1234 - 5678");
        // The item's text starts with "1000"; its first three characters would give 100, so the
        // code has to come from the data kept with the item.
        EXPECT_EQ(contas->currentData().toInt(), 1000);
        EXPECT_EQ(t.EdtContaPrincipal->text(), "001-10-777");
        EXPECT_TRUE(t.PnlConta->isVisible());
        // Contract 11 collects another way, so the account panel disappears, and it must return
        // with contract 10.
        d.next();
        EXPECT_FALSE(t.PnlConta->isVisible()) << "not a bank collection";
        d.first();
        ASSERT_TRUE(t.PnlConta->isVisible());

        // Choosing another account puts the contract into edit; F5 saves it.
        contas->setFocus();
        // One item up goes from account 1000 to account 7. A key is used because it counts as the
        // user's choice, which is what starts the edit.
        QTest::keyClick(contas, Qt::Key_Up);
        EXPECT_EQ(d.state(), DataSetState::Edit);
        EXPECT_EQ(d.field(QStringLiteral("LO_CONTASECUNDARIA_CODIGO")).asInteger(), 7);
        QTest::keyClick(&t, Qt::Key_F5);
        EXPECT_EQ(d.state(), DataSetState::Browse);

        // Contract 12 names an account no longer offered: nothing chosen, no
        // save, even edited on another tab (no account left from contract 10).
        t.PageControl2->setCurrentWidget(t.TSGeral);
        // Contract 12 is the last one. Its account is not on offer, so nothing may stay selected,
        // in particular not the 7 chosen for contract 10.
        d.last();
        EXPECT_EQ(contas->currentIndex(), -1);
        d.edit();
        d.field(QStringLiteral("LO_OBS")).setValue(QStringLiteral("nova nota"));
        // The number of dialogs so far, so the refusal can be shown to be exactly one new message.
        const int antes = dialogos.pedidos().size();
        QTest::keyClick(&t, Qt::Key_F5);
        ASSERT_EQ(dialogos.pedidos().size(), antes + 1);
        EXPECT_EQ(dialogos.ultimo().texto, "Selecione a conta secundária para a cobrança desta locação.");
        // The contract stays in edit, so the user can choose an account without losing the note.
        EXPECT_EQ(d.state(), DataSetState::Edit);
        t.BtnCancelar->click();
    });
    EXPECT_EQ(ler(QStringLiteral("select LO_CONTASECUNDARIA_CODIGO from LOCACOES where LO_CODIGO = 10")), "7");
    // The note typed during the refused save never reached the table.
    EXPECT_EQ(ler(QStringLiteral("select coalesce(LO_OBS, '') from LOCACOES where LO_CODIGO = 12")), "");
}

// Each choice of the collection, fine and owner-payment tabs enables or
// shows what depends on it.
TEST_F(CadastroLocacoes, ChoicesEnableAndShowWhatFollowsThem)
{
    // Registered so that the guarantee period button depends on the contract alone; without its
    // window it would be disabled in any case.
    DialogosDeTeste garantia{"TFrm_Cad_LocacoesGarantia"};
    usar([&](TFrm_Cad_Locacoes &t) {
        t.controle().dados().first();
        t.controle().dados().edit();
        // Finds the button by object name and reports the name if there is none; the failed
        // assertion leaves this lambda before the null pointer is used.
        const auto clicar = [&t](const char *nome) {
            auto *b = t.findChild<QAbstractButton *>(QString::fromLatin1(nome));
            ASSERT_TRUE(b) << nome;
            b->click();
        };
        // Asks whether the control was hidden explicitly, because most of these pages are not in
        // front and isVisible would be false for their controls anyway.
        const auto mostrado = [&t](const char *nome) { return !t.findChild<QWidget *>(QString::fromLatin1(nome))->isHidden(); };
        const auto habilitado = [&t](const char *nome) { return t.findChild<QWidget *>(QString::fromLatin1(nome))->isEnabled(); };
        // The field mostra chooses what is compared: shown or hidden when true, enabled or
        // disabled when false.
        const struct
        {
            const char *clique;
            const char *controle;
            bool mostra;
            bool esperado;
        } casos[] = {
            {"RGTipoCobranca0", "CBCobrarTaxa", false, false},
            {"RGTipoCobranca0", "RGMensagem", false, false},
            {"RGTipoCobranca1", "CBCobrarTaxa", false, true},
            {"RGTipoCobranca1", "CBEmailBanco", false, true},
            {"RGTipoCobranca1", "CBEnviarBoleto", false, true},
            {"RGMensagem0", "EdtMensagem", false, false},
            {"RGMensagem1", "EdtMensagem", false, true},
            {"RGAplicar0", "GbMulta", true, false},
            {"RGAplicar1", "GbMulta", true, true},
            {"RGUtilizar0", "PnlProgramacao", true, false},
            {"RGUtilizar1", "PnlProgramacao", true, true},
            {"RGTipoPagamento1", "GbDadosConta", true, true},
            {"RGTipoPagamento1", "GbCarteira", true, false},
            {"RGTipoPagamento0", "GbCarteira", true, true},
            {"RGForma0", "PnlCheque", true, true},
            {"RGForma1", "PnlCheque", true, false},
            {"CBProcessoExecucao", "EdtProcessoExecucao", false, true},
            {"CBProcessoSinistro", "EdtProcessoSinistro", false, true},
            {"CBProcessoSinistro", "EdtProcessoSinistro", false, false},
            {"CBGarantia", "CBRepassarMulta", false, false},
        };
        // The clicks add up and the order matters. The claim process box is clicked twice, first
        // on and then off, and the two collection types follow each other so that the second has
        // to undo the first.
        for (const auto &c : casos) {
            clicar(c.clique);
            EXPECT_EQ(c.mostra ? mostrado(c.controle) : habilitado(c.controle), c.esperado) << c.clique << " → " << c.controle;
        }
        // The last click of the table switched the guarantee on; the next one switches it off,
        // which disables the period button and gives back the choice about passing on the fine.
        EXPECT_TRUE(t.BotoesDialogos.value(QStringLiteral("BtnGarantiaPeriodo"))->isEnabled()) << "a guaranteed rent";
        clicar("CBGarantia");
        EXPECT_FALSE(t.BotoesDialogos.value(QStringLiteral("BtnGarantiaPeriodo"))->isEnabled());
        EXPECT_TRUE(habilitado("CBRepassarMulta"));
        t.BtnCancelar->click();
    });
}

// Leaving the edits cleans the auxiliary code and turns the first month into
// a reference month; the purpose is asked only of the types that record one;
// a clone is a new contract without the original's auxiliary code.
TEST_F(CadastroLocacoes, TheRecordCleansWhatIsTypedAndClonesWithoutTheAuxiliaryCode)
{
    RelogioTeste relogio(QDate(2025, 6, 2));
    // Only property 1 gets a type that records a purpose; property 3 keeps none, so the purpose
    // box can be seen both ways.
    m.executar(QStringLiteral("update IMOVEIS set IM_TIPO = 'LJ' where IM_CODIGO = 1"));
    // Gives the original a code, so an empty code on the clone proves that it was left out and not
    // just missing.
    m.executar(QStringLiteral("update LOCACOES set LO_CODIGOAUXILIAR = 'CE0009' where LO_CODIGO = 12"));
    GravadorDialogos dialogos;
    usar([&](TFrm_Cad_Locacoes &t) {
        ds::ClientDataSet &d = t.controle().dados();
        pesquisar(t, QStringLiteral("12"));
        // isVisibleTo asks whether the box would show if the window did, so the page in front
        // makes no difference.
        EXPECT_FALSE(t.GbFinalidade->isVisibleTo(&t)) << "property 3 has no type that records a purpose";

        dialogos.responder(Dialogos::Nao);
        QTest::mouseClick(t.BtnClonar, Qt::LeftButton);
        EXPECT_EQ(dialogos.ultimo().texto, "Deseja realmente clonar este cadastro?");
        EXPECT_EQ(d.state(), DataSetState::Browse);
        dialogos.responder(Dialogos::Sim);
        QTest::mouseClick(t.BtnClonar, Qt::LeftButton);
        ASSERT_EQ(d.state(), DataSetState::Insert);
        EXPECT_EQ(d.field(QStringLiteral("LO_IMOVEL")).asInteger(), 3);
        EXPECT_EQ(d.field(QStringLiteral("LO_LOCATARIO")).asInteger(), 1);
        // The property and the tenant are copied but the code is not, because two contracts may
        // not share one.
        EXPECT_TRUE(d.field(QStringLiteral("LO_CODIGOAUXILIAR")).asString().isEmpty());
        // A clone is an insert, yet it does not raise the flag that the F2 route uses.
        EXPECT_FALSE(t.NovaLocacao);
        t.BtnCancelar->click();

        QTest::keyClick(&t, Qt::Key_F2);
        ASSERT_EQ(d.state(), DataSetState::Insert);
        EXPECT_EQ(d.field(QStringLiteral("LO_MESVENCPROP")).asString(), "M");
        QTest::keyClicks(t.EdtCodImovel, QStringLiteral("1"));
        // Leaving the property code loads the property, and its type then decides whether the
        // purpose is asked.
        t.EdtCodigoAuxiliar->setFocus();
        EXPECT_TRUE(t.GbFinalidade->isVisibleTo(&t)) << "a shop records its purpose";
        QTest::keyClicks(t.EdtCodigoAuxiliar, QStringLiteral("AB#1!"));
        t.EdtDataCadastro->setFocus();
        // "AB#1!" has special characters in the third and the last place. Both turn into blanks
        // and the length is kept, so the result ends with a blank.
        EXPECT_EQ(d.field(QStringLiteral("LO_CODIGOAUXILIAR")).asString(), "AB 1 ") << "each special character a blank";
        t.PageControl2->setCurrentWidget(t.TSValores);
        t.EdtInicioCobranca->setFocus();
        t.EdtInicioCobranca->clear();
        // Four digits are read as month and year, and the separator is put in when the edit is
        // left.
        QTest::keyClicks(t.EdtInicioCobranca, QStringLiteral("0324"));
        t.EdtPgtoLoc->setFocus();
        EXPECT_EQ(d.field(QStringLiteral("LO_INICIOCOBRANCA")).asString(), "03/24");
        t.BtnCancelar->click();
    });
}

// In the alternative line of business the undiscounted value comes first and
// the discount shows beside the rent; no bonus is offered.
TEST_F(CadastroLocacoes, TheAlternativeLineShowsTheOriginalValueAndItsDiscount)
{
    m.executar(QStringLiteral("update CONFIGURACOES set CF_OUTROSRAMOS = 'S', CF_OUTROSRAMOS_NOME = 'Garagem'"));
    // An original value of 1000 over the seeded rent of 900 gives the discount of 100 expected
    // below.
    m.executar(QStringLiteral("update LOCACOES set LO_OUTROSRAMOS = 1000 where LO_CODIGO = 10"));
    m.dm.cds_configuracoes.close();
    m.dm.cds_configuracoes.open();
    usar([&](TFrm_Cad_Locacoes &t) {
        ds::ClientDataSet &d = t.controle().dados();
        pesquisar(t, QStringLiteral("10"));
        ASSERT_EQ(t.PageControl1->currentWidget(), t.TSCadastro);
        EXPECT_TRUE(t.EdtValorOriginal->isVisible());
        EXPECT_FALSE(t.EdtBonif->isVisible());
        EXPECT_EQ(t.LblDescontoOutros->text(), "R$ 100");

        d.edit();
        // The rent is emptied first, since the original value is copied only into an empty one.
        d.field(QStringLiteral("LO_VALOR")).clear();
        t.EdtValorOriginal->setFocus();
        t.EdtValorOriginal->selectAll();
        QTest::keyClicks(t.EdtValorOriginal, QStringLiteral("750,50"));
        t.EdtValor->setFocus();
        // Compared in cents, so the decimals of 750,50 are kept exactly; the discount is then
        // zero, because both values are equal.
        EXPECT_EQ(d.field(QStringLiteral("LO_VALOR")).asCurrency(), Currency::fromCents(75050)) << "an empty rent takes the original";
        EXPECT_EQ(t.LblDescontoOutros->text(), "R$ 0");
        t.EdtValor->selectAll();
        QTest::keyClicks(t.EdtValor, QStringLiteral("700"));
        t.EdtValorOriginal->setFocus();
        // 750,50 less the typed rent of 700. The rent given by the user stays although the
        // original edit takes the focus again.
        EXPECT_EQ(t.LblDescontoOutros->text(), "R$ 50,5");
        t.BtnCancelar->click();
    });
}

// The secondary tenants listed on their page and opened through the
// launcher; documents, user reports and the adjustment history each open
// only when registered, after their checks.
TEST_F(CadastroLocacoes, SecondaryTenantsDocumentsReportsAndHistoryOpenOnTheContract)
{
    // A secondary tenant on contract 12, so the page has one row to list.
    m.executar(QStringLiteral("insert into LOCACOESOUTROSLOCATARIOS (LS_LOCACAO, LS_LOCATARIOSECUNDARIO) values (12, 2)"));
    // The adjustment date is what allows the history button to be enabled once its window is
    // registered.
    m.executar(QStringLiteral("update LOCACOES set LO_ULTIMOREAJUSTE = '2025-06-01' where LO_CODIGO = 12"));
    GravadorDialogos dialogos;
    dialogos.aceitarTodos();
    // Only the history goes through an action here; the other dialogs are opened by the launcher
    // itself.
    ExecucaoAcoes::DefinirExecutor([](const QString &acao, bool) {
        if (acao != QLatin1String("Op_ReajusteHistorico"))
            return;
        std::unique_ptr<QWidget> janela(RegistroJanelas::Principal().FabricaDe(QStringLiteral("TFrm_ReajusteHistorico"))(nullptr));
        static_cast<QDialog *>(janela.get())->exec();
    });
    const auto remove = qScopeGuard([] { ExecucaoAcoes::DefinirExecutor({}); });
    usar([&](TFrm_Cad_Locacoes &t) {
        ds::ClientDataSet &d = t.controle().dados();
        pesquisar(t, QStringLiteral("12"));
        QPushButton *locatarios = t.BotoesDialogos.value(QStringLiteral("BtnIncluiLocatario"));
        for (QPushButton *b : {locatarios, t.BtnDocumentos, t.BtnRelatorio, t.BtnReajusteHistorico})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString() << " waits for its window";
        // The document button needs the rental generators as well as its window. They are removed
        // at the end of the scenario, before the window closes.
        RegistrarGeradoresLocacao();
        const auto semGerador = qScopeGuard([] {
            RemoverGerador(QStringLiteral("L"));
            RemoverGerador(QStringLiteral("D"));
        });
        DialogosDeTeste abertos{"TFrm_IncluiLocatarios", "TFrm_Documentos", "TFrm_DocumentosGerados", "TFrm_GeradorRelatorios",
                                "TFrm_ReajusteHistorico"};

        t.PageControl2->setCurrentWidget(t.TSLocatariosSecundarios);
        EXPECT_EQ(t.pnBuscandoRegistrosInterior->text(), "CARREGANDO LOCATÁRIOS SECUNDÁRIOS...");
        EXPECT_EQ(t.DBGridLocatarios->dataSource()->dataSet()->recordCount(), 1);
        // In edit the secondary tenants are refused with a message. After the cancel the same
        // click opens the window, so the refusal depends on the state alone.
        d.edit();
        QTest::mouseClick(locatarios, Qt::LeftButton);
        EXPECT_EQ(dialogos.ultimo().texto, "Por favor, grave o registro da locação antes de incluir os locatários secundários!");
        d.cancel();
        QTest::mouseClick(locatarios, Qt::LeftButton);
        EXPECT_EQ(abertos.abertos, QStringList{"TFrm_IncluiLocatarios"});
        // The launcher opens this list for the dialog before showing it.
        EXPECT_TRUE(m.dm.cds_locacoesoutroslocatarios.isActive());

        // Documents: a template first; the generated list once there are documents.
        QTest::mouseClick(t.BtnDocumentos, Qt::LeftButton);
        EXPECT_EQ(dialogos.ultimo().texto, "Não existe nenhum modelo de documento cadastrado para utilizar dados das locações!");
        // With one template of type L the button opens the generator; before that it could only
        // give the message.
        m.executar(QStringLiteral("insert into DOCUMENT (DC_CODIGO, DC_TIPO) values (1, 'L')"));
        QTest::mouseClick(t.BtnDocumentos, Qt::LeftButton);
        // A document now exists for the contract, so the same button opens the list of generated
        // documents and no longer the generator.
        m.executar(QStringLiteral("insert into LOCACOESDOCS (LD_CODIGO, LD_LOCACAO) values (1, 12)"));
        QTest::mouseClick(t.BtnDocumentos, Qt::LeftButton);

        QTest::mouseClick(t.BtnRelatorio, Qt::LeftButton);
        EXPECT_EQ(dialogos.ultimo().texto, "Desculpe, não existem relatórios configurados para este cadastro.");
        // The group has to be 'LOCACOES'; it is also the value handed to the report window.
        m.executar(QStringLiteral("insert into RELATORIOS (RL_CODIGO, RL_GRUPO) values (101, 'LOCACOES')"));
        QTest::mouseClick(t.BtnRelatorio, Qt::LeftButton);

        ASSERT_TRUE(t.BtnReajusteHistorico->isEnabled()) << "the contract was adjusted";
        QTest::mouseClick(t.BtnReajusteHistorico, Qt::LeftButton);
        // One entry for each successful click, in order; the clicks that were refused with a
        // message left no trace.
        EXPECT_EQ(abertos.abertos, (QStringList{"TFrm_IncluiLocatarios", "TFrm_Documentos", "TFrm_DocumentosGerados", "TFrm_GeradorRelatorios",
                                                "TFrm_ReajusteHistorico"}));
        // The generated documents need the contract and its kind, the reports only their group,
        // and the history the contract.
        EXPECT_EQ(abertos.dados.value("TFrm_DocumentosGerados.codigo"), 12);
        EXPECT_EQ(abertos.dados.value("TFrm_DocumentosGerados.tipo"), "LOCACAO");
        EXPECT_EQ(abertos.dados.value("TFrm_GeradorRelatorios.grupo"), "LOCACOES");
        EXPECT_EQ(abertos.dados.value("TFrm_ReajusteHistorico.locacao"), 12);
    });
}

// "&Documentos" with a stored rental template: the real generator window,
// opened on the contract, makes its document.
TEST_F(CadastroLocacoes, DocumentsButtonGeneratesTheContractInTheGeneratorWindow)
{
    GravadorDialogos dialogos;
    dialogos.aceitarTodos();
    // Documents are not to be recorded, which the count at the end relies on.
    m.executar(QStringLiteral("update CONFIGURACOES set CF_SALVARDOCUMENTOS = 'N', CF_NOMEIMOB = 'VELQ TESTE'"));
    m.dm.cds_configuracoes.close();
    m.dm.cds_configuracoes.open();
    // Holds the template until it is stored; the folder is deleted when the test ends.
    QTemporaryDir pasta;
    const QString modelo = pasta.filePath(QStringLiteral("contrato.docx"));
    // A document of one paragraph with two fields between @ signs, small enough for the whole
    // result to be compared.
    leitura_docx::PacoteDocx{leitura_docx::Paragrafo(QStringLiteral("Contrato @codigolocacao@ de @datainiciolocacao@")), {}, {}, {}, {}}
        .Gravar(modelo);
    m.executar(QStringLiteral("insert into DOCUMENT (DC_CODIGO, DC_NOME, DC_DESCRICAO, DC_TIPO, DC_SIGLA) "
                              "values (1, 'contrato.docx', 'Contrato', 'L', 'CT')"));
    // Puts the file where the generator looks for templates, under code 1 like the row inserted
    // before; without the file the generator would have a description and nothing to fill in.
    ASSERT_TRUE(arquivo_Incluir(m.dm.Servidor + u':' + m.dm.CaminhoDocumentos, 1, 1, TipoModeloDocumento, modelo));
    RegistrarGeradoresLocacao();
    TDMReport relatorios(m.dm);
    TDMSearch busca(m.dm);
    QString documento;
    RegistroJanelas::Principal().RegistrarJanela(QStringLiteral("TFrm_Documentos"), [&](QWidget *dono) {
        auto *janela = new TFrm_Documentos(dono, m.dm, relatorios, busca);
        // Takes the place of running the editor: it reads the finished file's text while the file
        // is still there, and no editor window opens.
        janela->ExecutarEditor = [&documento](TfrmEditor &editor) {
            documento = leitura_docx::LerTextoDocx(editor.Arquivo).paragrafos.join(u'|');
        };
        // Scheduled for when the window is running, since the click that opens it blocks until it
        // closes.
        QTimer::singleShot(0, janela, [janela] { QTest::mouseClick(janela->BtnOK, Qt::LeftButton); });
        return janela;
    });
    const auto fim = qScopeGuard([] {
        RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_Documentos"));
        RemoverGerador(QStringLiteral("L"));
        RemoverGerador(QStringLiteral("D"));
    });
    usar([&](TFrm_Cad_Locacoes &t) {
        pesquisar(t, QStringLiteral("12"));
        ASSERT_TRUE(t.BtnDocumentos->isEnabled());
        QTest::mouseClick(t.BtnDocumentos, Qt::LeftButton);
    });
    // The code is padded to four digits and 2025-01-01 is written out in words, so both fields
    // were replaced from contract 12.
    EXPECT_EQ(documento, "Contrato 0012 de 01 de Janeiro de 2025");
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from LOCACOESDOCS")).toInt(), 0) << "CF_SALVARDOCUMENTOS = 'N'";
}

// Back from another window, the receipts tab lists what was settled there.
TEST_F(CadastroLocacoes, ActivationListsTheReceiptsAgain)
{
    m.executar(QStringLiteral("insert into RECIBLOC (RL_CODIGO, RL_LOCACAO, RL_MESREF) values (1, 12, '01/25')"));
    usar([&](TFrm_Cad_Locacoes &t) {
        pesquisar(t, QStringLiteral("12"));
        t.PageControl1->setCurrentWidget(t.findChild<QWidget *>(QStringLiteral("TSRecebimentos")));
        // A reference to the same list throughout, so the second count shows that this list was
        // read again.
        ds::DataSet &recibos = *t.findChild<ds::DbGrid *>(QStringLiteral("TSRecebimentos"))->dataSource()->dataSet();
        ASSERT_EQ(recibos.recordCount(), 1);
        // Written past the window, the way another window would settle a receipt; the open list
        // cannot know about it yet.
        m.executar(QStringLiteral("insert into RECIBLOC (RL_CODIGO, RL_LOCACAO, RL_MESREF) values (2, 12, '02/25')"));
        // Simulates leaving the window and coming back, the event on which the tab reads its
        // receipts again.
        VoltarAJanela(t);
        EXPECT_EQ(recibos.recordCount(), 2);
        EXPECT_EQ(recibos.field(QStringLiteral("RL_CODIGO")).asInteger(), 2) << "newest first";
    });
}

TEST_F(CadastroLocacoes, AMistypedAmountIsRefusedAndNeverSaved)
{
    GravadorDialogos dialogos;
    dialogos.aceitarTodos();
    usar([&](TFrm_Cad_Locacoes &t) {
        pesquisar(t, QStringLiteral("12"));
        ASSERT_EQ(t.PageControl2->currentWidget(), t.TSGeral);
        ds::ClientDataSet &d = t.controle().dados();
        // The same set of mistyped amounts is tried on the rent and then on the fee amount; the
        // rent is typed again in between, so the fee is worked out on a known value.
        ConferirValoresDigitados(t.EdtValor, d.field(QStringLiteral("LO_VALOR")), t.EdtTaxa, dialogos);
        digitar(t.EdtValor, QStringLiteral("900,00"), t.EdtTaxa);
        ConferirValoresDigitados(t.EdtTaxaValor, d.field(QStringLiteral("LO_TAXAADMVALOR")), t.EdtValor, dialogos);

        // Saved while a mistyped rent is still in the edit: nothing is written.
        digitar(t.EdtValor, QStringLiteral("1.550,00"), t.EdtTaxa);
        // Types letters O in place of zeros and stays in the edit, so F5 is the first moment at
        // which the text is checked.
        t.EdtValor->setFocus();
        t.EdtValor->selectAll();
        QTest::keyClicks(t.EdtValor, QStringLiteral("1.6OO,00"));
        dialogos.limpar();
        QTest::keyClick(&t, Qt::Key_F5);
        // One message that quotes the text exactly as typed.
        EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("O valor \"1.6OO,00\" não é válido.")});
        EXPECT_EQ(d.state(), DataSetState::Edit);
        // The edit returns to the last accepted amount, and the table still has the seeded 900
        // because the valid 1.550,00 was not saved either.
        EXPECT_EQ(t.EdtValor->text(), "1.550,00");
        EXPECT_EQ(ler(QStringLiteral("select cast(LO_VALOR as varchar(20)) from LOCACOES where LO_CODIGO = 12")), "900.00");
        // With the good amount back in the edit a second F5 goes through, so the refusal does not
        // lock the contract.
        QTest::keyClick(&t, Qt::Key_F5);
        EXPECT_EQ(d.state(), DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();
    });
    EXPECT_EQ(ler(QStringLiteral("select cast(LO_VALOR as varchar(20)) from LOCACOES where LO_CODIGO = 12")), "1550.00");
}

// The red "Filtrar" beside the generic one opens the special contract filter;
// a tenant's code there narrows the list to that tenant's contracts.
TEST_F(CadastroLocacoes, TheRedFilterNarrowsTheListByTheSpecialFilter)
{
    GravadorDialogos dialogos;
    usar([&](TFrm_Cad_Locacoes &t) {
        EXPECT_EQ(t.BtnFiltrarEspecial->toolTip(), QStringLiteral("Aplica filtro especial"));
        // The colour is what tells this button from the generic one beside it, so both are
        // compared.
        EXPECT_EQ(t.BtnFiltrarEspecial->palette().color(QPalette::ButtonText), QColor(Qt::red));
        EXPECT_NE(t.BtnFiltrarEspecial->palette().color(QPalette::ButtonText), t.btnFiltrar->palette().color(QPalette::ButtonText));
        // Scheduled before the click, because the filter window is modal and the click returns
        // only after it is closed.
        QTimer::singleShot(0, [] {
            auto *f = qobject_cast<TFrm_FiltroLocacoesEspecial *>(QApplication::activeModalWidget());
            ASSERT_NE(f, nullptr);
            // The edit is chosen by criterion. Client 3 is the tenant of contract 11 alone, which
            // gives the one code expected below.
            QTest::keyClicks(f->EdtCodigo[CriteriosLocacoes::Locatario], QStringLiteral("3"));
            QTest::mouseClick(f->BtnAplicar, Qt::LeftButton);
        });
        QTest::mouseClick(t.BtnFiltrarEspecial, Qt::LeftButton);
        EXPECT_EQ(listados(t), QList<int>{11});
        // The panel tells the user that the list is narrowed; its wording is left open, only an
        // empty text would fail.
        EXPECT_TRUE(t.pnFiltro->isVisible());
        EXPECT_FALSE(t.lblFiltro->text().isEmpty());
        EXPECT_TRUE(dialogos.pedidos().isEmpty()) << dialogos.textos().join(u'|').toStdString();
    });
}

// Proposals on a real database: the validity rules of both blocks, the
// property and prospect refused while under a valid proposal (the edited one
// left out), the consultation's lists, the deletion with its reason, the
// broker user's view, and both windows driven by clicks and keys.
#include "Captura.h"
#include "DataModuloTeste.h"
#include "RegistroPreservado.h"
#include "EscolhaConsulta.h"
#include "DentroDaTela.h"
#include "EsperaModal.h"
#include "GravadorDialogos.h"
#include "RelogioTeste.h"
#include "common/data/UDMSearch.h"
#include "common/forms/AmbienteCadastros.h"
#include "common/forms/RegistroJanelas.h"
#include "common/library/DireitosUsuario.h"
#include "common/library/Instalacao.h"
#include "documents/RegistroGeradores.h"
#include "platform/data/DataSource.h"
#include "prospects/JanelasReservas.h"
#include "prospects/RegrasPropostas.h"
#include "prospects/UProposta.h"
#include "prospects/UPropostaConsulta.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace propostas_teste {

// Today is 10/03/2025. Proposal 1 (property 2, prospect 5, broker 7) is valid
// until today, 2 (property 3, prospect 6, broker 8) until tomorrow, 3
// (property 3, prospect 6, broker 7) passed without a counter-proposal, 4
// deleted on 01/03/2025.
class PropostasTest : public ::testing::Test
{
protected:
    // Rights that a test has not set answer "S", so the user may do whatever is asked about. The
    // broker mark needs an explicit "N", since the same fallback would turn each user into a
    // broker user.
    PropostasTest()
    {
        // The function reads the table at each call, so a test can still change a right before it
        // opens a window. It captures this fixture and has to be taken out again before the
        // fixture goes.
        DireitosUsuario::DefinirFonte([this](const QString &coluna) { return direitos.value(coluna, QStringLiteral("S")); });
        direitos.insert(QStringLiteral("US_USUARIOECORRETOR"), QStringLiteral("N"));
        // Owner, properties, prospects and brokers come before the proposals that name them.
        // Proposal 4 is deleted although its validity runs to 22 March, so it would count as valid
        // if the deletion mark were ignored. Prospect 9 has a broker but no proposal, which makes
        // her the free one.
        for (const char *sql : {
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (1, 'DONO')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_ATIVO, IM_EXCLUIDO, IM_STATUS, IM_OFERTA_VENDA, "
                 "IM_OFERTA_LOCACAO) values (2, 'AV. BRASIL, 200', 1, 'S', 'N', 'D', 'S', 'S')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_ATIVO, IM_EXCLUIDO, IM_STATUS, IM_OFERTA_VENDA, "
                 "IM_OFERTA_LOCACAO) values (3, 'RUA XV, 30', 1, 'S', 'N', 'D', 'S', 'N')",
                 "insert into INTERESSADOS (IN_CODIGO, IN_NOME) values (5, 'PEDRO')",
                 "insert into INTERESSADOS (IN_CODIGO, IN_NOME) values (6, 'ANA')",
                 "insert into INTERESSADOS (IN_CODIGO, IN_NOME) values (9, 'RITA')",
                 "insert into CORRETOR (CO_CODIGO, CO_NOME) values (7, 'CARLOS')",
                 "insert into CORRETOR (CO_CODIGO, CO_NOME) values (8, 'BETO')",
                 "insert into INTERESSADOCORRETORES (IC_INTERESSADO, IC_CORRETOR) values (9, 7)",
                 "insert into IMOVELPROPOSTAS (IR_CODIGO, IR_IMOVEL, IR_INTERESSADO, IR_CORRETOR, IR_DATAPROPOSTA, IR_VALORPROPOSTA, "
                 "IR_VALIDADEPROPOSTADIAS, IR_VALIDADEPROPOSTADATA, IR_DESCRICAOPROPOSTA, IR_OBSERVACAO) "
                 "values (1, 2, 5, 7, '2025-03-05', 250000, 5, '2025-03-10', 'A VISTA', 'LIGAR')",
                 "insert into IMOVELPROPOSTAS (IR_CODIGO, IR_IMOVEL, IR_INTERESSADO, IR_CORRETOR, IR_DATAPROPOSTA, IR_VALIDADEPROPOSTADIAS, "
                 "IR_VALIDADEPROPOSTADATA) values (2, 3, 6, 8, '2025-03-06', 5, '2025-03-11')",
                 "insert into IMOVELPROPOSTAS (IR_CODIGO, IR_IMOVEL, IR_INTERESSADO, IR_CORRETOR, IR_DATAPROPOSTA, IR_VALIDADEPROPOSTADIAS, "
                 "IR_VALIDADEPROPOSTADATA) values (3, 3, 6, 7, '2025-01-27', 5, '2025-02-01')",
                 "insert into IMOVELPROPOSTAS (IR_CODIGO, IR_IMOVEL, IR_INTERESSADO, IR_CORRETOR, IR_DATAPROPOSTA, IR_VALIDADEPROPOSTADIAS, "
                 "IR_VALIDADEPROPOSTADATA, IR_EXCLUIDO, IR_EXCLUSAODATA) values (4, 2, 6, 8, '2025-02-20', 30, '2025-03-22', 'S', "
                 "'2025-03-01')",
             })
            m.executar(QString::fromUtf8(sql));
    }
    ~PropostasTest() override
    {
        // The windows work on m's data module, so they go before the members are destroyed.
        // QPointer turns null when a window has already been destroyed, and deleting null does
        // nothing.
        delete janela.data();
        delete consulta.data();
        // The rights source, the environment and the window registry outlive the fixture, so what
        // a test put there is taken back; a source left behind would point to a destroyed object.
        DireitosUsuario::DefinirFonte({});
        Ambiente() = {};
        for (const QString &c : std::as_const(registradas))
            RegistroJanelas::Principal().RemoverJanela(c);
    }

    // Meant for one call per test, since the destructor deletes just the window held last.
    TFrm_Proposta &abrir(const QVariantHash &propriedades = {})
    {
        janela = new TFrm_Proposta(nullptr, m.dm);
        // The properties are the window's inputs and are set before it is shown, so that they are
        // in place when it starts up.
        for (auto i = propriedades.cbegin(); i != propriedades.cend(); ++i)
            janela->setProperty(i.key().toLatin1().constData(), i.value());
        janela->show();
        janela->activateWindow();
        // Focus and key handling need an active window. EXPECT is used because ASSERT cannot stand
        // in a function that returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela));
        return *janela;
    }

    // Takes no properties: what the consultation shows at first depends on the rights and the
    // clock, so both must be set before this call.
    TFrm_PropostaConsulta &abrirConsulta()
    {
        consulta = new TFrm_PropostaConsulta(nullptr, m.dm);
        consulta->show();
        consulta->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(consulta));
        return *consulta;
    }

    // The window edits this same data set, so a test can see its state here and can also change a
    // field without going through a box.
    ds::DataSet &ir() { return m.dm.cds_ImovelPropostas; }
    // Reads the current row, including values typed but not yet saved; a null reads as 0 with
    // toInt().
    QVariant campo(const char *nome) { return ir().field(QString::fromLatin1(nome)).value(); }

    // Sorted, so the tests compare which proposals are listed and not in what order. The walk
    // leaves the list at its end, and a test that needs a current row must locate one afterwards.
    static QList<int> codigos(ds::DataSet &lista)
    {
        QList<int> r;
        for (lista.first(); !lista.eof(); lista.next())
            r << lista.field(QStringLiteral("IR_CODIGO")).asInteger();
        std::sort(r.begin(), r.end());
        return r;
    }

    // Types as a user would and leaves with Tab, because the windows do their look-ups and date
    // rules when a box is left. A failed ASSERT in here returns from this helper only; the test
    // itself goes on.
    static void digitar(QWidget *caixa, const QString &texto)
    {
        // Back from a look-up, the window is made active again first.
        caixa->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(caixa->window()));
        caixa->setFocus();
        // Selecting the old text lets the keys replace it. Other kinds of box are not cleared, so
        // there the keys add to what they hold.
        if (auto *e = qobject_cast<QLineEdit *>(caixa))
            e->selectAll();
        QTest::keyClicks(caixa, texto);
        QTest::keyClick(caixa, Qt::Key_Tab);
    }

    QHash<QString, QString> direitos;
    RegistroPreservado registro;  // first: put back after the windows are gone
    // Comes before busca, which is built on its data module and must be destroyed ahead of it.
    DataModuloTeste m;
    TDMSearch busca{m.dm};
    // Today for these tests. The seeded validity dates are chosen around this day, so moving it
    // changes which proposals are valid.
    RelogioTeste relogio{QDateTime(QDate(2025, 3, 10), QTime(14, 30))};
    // Answers the dialogs in place of a user. Replies must be queued before the click or key that
    // raises the dialog, in the order the dialogs will come.
    GravadorDialogos dialogos;
    QPointer<TFrm_Proposta> janela;
    QPointer<TFrm_PropostaConsulta> consulta;
    // Window classes a test has registered, for the destructor to remove.
    QStringList registradas;
};

TEST_F(PropostasTest, ValidityOfBothBlocksFollowsTheBoxLeft)
{
    m.dm.cds_ImovelPropostas.open();
    struct Caso
    {
        // Names the date, days and last-day fields of one block, so the same rule can be run on
        // the offer and on the counter-proposal.
        const BlocoProposta *bloco;
        bool pelaData;  // leaving "Até Dia", else the date or the days
        int dias;
        QDate ate;
        QDate dataEsperada;
        int diasEsperados;
        QDate ateEsperada;
    };
    const QDate d(2025, 3, 10);
    // Zero and negative days both turn into 5, giving 15 March. When the last day is left with 5
    // days set, 30 March pulls the date to 25 March; with 0 days, 22 March gives 12 days and the
    // date stays.
    const Caso casos[] = {
        {&BlocoOferta, false, 10, {}, d, 10, d.addDays(10)},
        {&BlocoOferta, false, 0, {}, d, 5, d.addDays(5)},
        {&BlocoContraproposta, false, -3, {}, d, 5, d.addDays(5)},
        // Five days: the date moves to five days before the last day.
        {&BlocoOferta, true, 5, d.addDays(20), d.addDays(15), 5, d.addDays(20)},
        // No days: they are worked out from the date.
        {&BlocoContraproposta, true, 0, d.addDays(12), d, 12, d.addDays(12)},
    };
    for (const Caso &c : casos) {
        // Each case gets a row of its own that is cancelled at the end, so nothing is stored and
        // no value reaches the next case.
        ir().append();
        ir().field(QString::fromLatin1(c.bloco->data)).setValue(d);
        ir().field(QString::fromLatin1(c.bloco->dias)).setValue(c.dias);
        // An unset date goes in as null, as in a box nobody has filled.
        ir().field(QString::fromLatin1(c.bloco->ate)).setValue(c.ate.isValid() ? QVariant(c.ate) : QVariant());
        c.pelaData ? ValidadePelaData(ir(), *c.bloco) : ValidadePelosDias(ir(), *c.bloco);
        EXPECT_EQ(ir().field(QString::fromLatin1(c.bloco->data)).asDate(), c.dataEsperada);
        EXPECT_EQ(ir().field(QString::fromLatin1(c.bloco->dias)).asInteger(), c.diasEsperados);
        EXPECT_EQ(ir().field(QString::fromLatin1(c.bloco->ate)).asDate(), c.ateEsperada);
        ir().cancel();
    }
    // An empty date changes nothing.
    ir().append();
    // Cleared explicitly, so the date is null whatever the new row was filled with.
    ir().field(QStringLiteral("IR_DATACONTRAPROPOSTA")).clear();
    ValidadePelosDias(ir(), BlocoContraproposta);
    ValidadePelaData(ir(), BlocoContraproposta);
    // Without a date there is nothing to count from, so the default of 5 days is not put in
    // either.
    EXPECT_TRUE(ir().field(QStringLiteral("IR_VALIDADECONTRAPROPOSTADIAS")).isNull());
    EXPECT_TRUE(ir().field(QStringLiteral("IR_VALIDADECONTRAPROPOSTADATA")).isNull());
    ir().cancel();
}

TEST_F(PropostasTest, ValidityCheckListsAndReasons)
{
    const QDate hoje(2025, 3, 10);
    struct Livre
    {
        const char *coluna;
        int codigo;
        // The proposal being edited, or null for a new one. Its own row is left out of the search,
        // since otherwise a proposal would block itself.
        QVariant propria;
        bool livre;
    };
    const Livre casos[] = {
        {"IR_IMOVEL", 2, {}, true},     // valid until today; the deleted one does not count
        {"IR_IMOVEL", 3, {}, false},    // valid until tomorrow
        {"IR_IMOVEL", 3, 2, true},      // ... unless it is the proposal being edited
        {"IR_INTERESSADO", 6, {}, false},
        {"IR_INTERESSADO", 9, {}, true},  // none
    };
    // A proposal ending today no longer blocks: property 2 is free on 10 March although proposal 1
    // runs until that day, while property 3 is held until the 11th.
    for (const Livre &c : casos)
        EXPECT_EQ(PropostaForaDaValidade(m.db(), c.coluna, c.codigo, c.propria, hoje), c.livre) << c.coluna << ' ' << c.codigo;
    // Counter-proposals count too.
    m.executar(QStringLiteral("update IMOVELPROPOSTAS set IR_VALIDADECONTRAPROPOSTADATA = '2025-03-12' where IR_CODIGO = 1"));
    // The offer alone ends today and would leave property 2 free; the counter-proposal's 12 March
    // is what holds it.
    EXPECT_FALSE(PropostaForaDaValidade(m.db(), "IR_IMOVEL", 2, {}, hoje));
    // Put back to null, because the lists below expect proposal 1 as it was seeded.
    m.executar(QStringLiteral("update IMOVELPROPOSTAS set IR_VALIDADECONTRAPROPOSTADATA = null where IR_CODIGO = 1"));

    struct Lista
    {
        MostrarPropostas mostrar;
        // Left empty, the list covers the proposals of both brokers.
        std::optional<int> corretor;
        QList<int> esperadas;
    };
    const Lista listas[] = {
        {MostrarPropostas::Ativas, {}, {1, 2}},
        // Without a counter-proposal, a passed one is inactive.
        {MostrarPropostas::Inativas, {}, {3}},
        {MostrarPropostas::Excluidas, {}, {4}},
        {MostrarPropostas::Todas, {}, {1, 2, 4}},
        {MostrarPropostas::Ativas, 7, {1}},
        {MostrarPropostas::Todas, 8, {2, 4}},
    };
    Cadeia &lista = *busca.cds_ImovelPropostas;
    for (const Lista &l : listas) {
        // The range runs from 8 February to 9 April. Proposal 3, over on 1 February, lies before
        // it and is missing from Todas, yet Inativas lists it. Proposal 1 is still active on its
        // last day, although its property is already free for a new one.
        AbrirListaPropostas(lista, l.mostrar, hoje, hoje.addDays(-30), hoje.addDays(30), l.corretor);
        EXPECT_EQ(codigos(lista), l.esperadas) << static_cast<int>(l.mostrar);
    }

    // The limit is 30 characters inclusive, and a reason made of blanks counts as none.
    const std::pair<QString, bool> motivos[] = {
        {QString(30, u'x'), true}, {QString(31, u'x'), false}, {QStringLiteral("   "), false}, {QString(), false}};
    for (const auto &[motivo, aceito] : motivos)
        EXPECT_EQ(MotivoExclusaoAceito(motivo), aceito) << motivo.size();
}

// A new proposal from a property, typed by keys: the property preset, the
// prospect typed, the validity moved by the last day, saved with its code.
// Property 2's only proposal ends today, so the save takes it.
TEST_F(PropostasTest, ANewProposalFromThePropertyTypedAndSaved)
{
    // The window title starts with this name, which the program around the window supplies.
    Ambiente().NomeImoveis = [] { return QStringLiteral("Imóveis"); };
    m.dm.cds_imoveis.open();
    // The window takes its property from the current row of this data set, so the row must be
    // found before the window opens.
    ASSERT_TRUE(m.dm.cds_imoveis.locate(QStringLiteral("IM_CODIGO"), 2));
    TFrm_Proposta &j = abrir({{QStringLiteral("Origem"), QStringLiteral("IMOVEL")}});
    EXPECT_EQ(j.windowTitle(), QStringLiteral("Imóveis - Proposta"));
    EXPECT_EQ(j.LblTitulo->text(), QStringLiteral("Proposta de Compra/Locação"));
    EXPECT_FALSE(j.NavGravar->isEnabled());
    EXPECT_FALSE(j.BtnDocumentos->isEnabled()) << "waits for the proposals' generator";
    // Browsing: typing does not start editing.
    QTest::keyClicks(j.EdtValorProposta, QStringLiteral("1"));
    // The key went to a box that is not being edited; a proposal changes only after New or Edit
    // has been pressed.
    EXPECT_EQ(ir().state(), ds::DataSetState::Browse);

    QTest::mouseClick(j.NavNova, Qt::LeftButton);
    ASSERT_EQ(ir().state(), ds::DataSetState::Insert);
    // The seeded codes end at 4, so the new proposal gets 5 as soon as it is inserted, before it
    // is saved.
    EXPECT_EQ(campo("IR_CODIGO").toInt(), 5);
    EXPECT_EQ(campo("IR_IMOVEL").toInt(), 2);
    EXPECT_EQ(j.EdtImovelEndereco->text(), QStringLiteral("AV. BRASIL, 200"));
    // The property is already filled in, so the first box left to the user is the prospect.
    EXPECT_EQ(QApplication::focusWidget(), j.EdtInteressado);
    // While a row is being inserted the way out is Save or Cancel, and the Close button is off.
    EXPECT_FALSE(j.BtnFechar->isEnabled());
    EXPECT_EQ(j.EdtDiasProposta->text(), QStringLiteral("5"));

    digitar(j.EdtInteressado, QStringLiteral("9"));
    EXPECT_EQ(j.EdtInteressadoNome->text(), QStringLiteral("RITA"));
    // Five days and a new last day: the date moves back five days from it.
    digitar(j.EdtAteProposta, QStringLiteral("20032025"));
    // 20 March less 5 days. The days are kept and the date gives way.
    EXPECT_EQ(campo("IR_DATAPROPOSTA").toDate(), QDate(2025, 3, 15));
    // No days: they come from the date.
    digitar(j.EdtDiasProposta, QStringLiteral("0"));
    EXPECT_EQ(campo("IR_VALIDADEPROPOSTADIAS").toInt(), 5) << "leaving the days with 0 gives 5";
    // The days were left last, so now the last day follows: 15 March plus 5.
    EXPECT_EQ(campo("IR_VALIDADEPROPOSTADATA").toDate(), QDate(2025, 3, 20));
    // Set in the data and not typed, because leaving the days box with 0 would turn it into 5 at
    // once and the rule for no days could not be reached.
    ir().field(QStringLiteral("IR_VALIDADEPROPOSTADIAS")).setValue(0);
    digitar(j.EdtAteProposta, QStringLiteral("25032025"));
    // From 15 to 25 March is 10 days; with no days given, the date stays and the days are worked
    // out.
    EXPECT_EQ(campo("IR_VALIDADEPROPOSTADIAS").toInt(), 10);
    // The counter-proposal's date and days give its last day.
    digitar(j.EdtDataContraproposta, QStringLiteral("16032025"));
    digitar(j.EdtDiasContraproposta, QStringLiteral("3"));
    // 16 March plus 3 days; the counter-proposal follows the same rule as the offer.
    EXPECT_EQ(campo("IR_VALIDADECONTRAPROPOSTADATA").toDate(), QDate(2025, 3, 19));

    // The description's counter, while it has the focus.
    j.MemoProposta->setFocus();
    EXPECT_TRUE(j.LblCaracteresProposta->isVisible());
    QTest::keyClicks(j.MemoProposta, QStringLiteral("FINANCIADO"));
    EXPECT_EQ(j.LblCaracteresProposta->text(), QStringLiteral("Caracteres: 10"));
    EXPECT_TRUE(j.LblCaracteresProposta->styleSheet().contains(QStringLiteral("silver")));
    // The text is set at once instead of being typed. The red counter is a warning and does not
    // block: the save below stores the full 256 characters.
    j.MemoProposta->setPlainText(QString(256, u'a'));
    EXPECT_TRUE(j.LblCaracteresProposta->styleSheet().contains(QStringLiteral("red")));
    digitar(j.EdtValorProposta, QStringLiteral("180000"));
    // Typing the value moved the focus out of the description, and the counter goes with it.
    EXPECT_FALSE(j.LblCaracteresProposta->isVisible());

    capturar(j, "proposta-edicao");
    QTest::mouseClick(j.NavGravar, Qt::LeftButton);
    // Back to browsing means the save went through; the row is then read from the database, not
    // from the window.
    ASSERT_EQ(ir().state(), ds::DataSetState::Browse);
    // Joined into one text, a null in any of these columns would make the whole result null and
    // fail the comparison.
    EXPECT_EQ(m.ler(QStringLiteral("select IR_IMOVEL || '/' || IR_INTERESSADO || '/' || IR_VALIDADEPROPOSTADIAS || '/' || "
                                   "IR_VALIDADECONTRAPROPOSTADATA || '/' || char_length(IR_DESCRICAOPROPOSTA) || '/' || IR_VALORPROPOSTA "
                                   "from IMOVELPROPOSTAS where IR_CODIGO = 5"))
                  .toString(),
              QStringLiteral("2/9/10/2025-03-19/256/180000.00"));
    EXPECT_TRUE(j.BtnFechar->isEnabled());

    // The navigator moves; Esc closes.
    QTest::mouseClick(j.NavPrimeiro, Qt::LeftButton);
    EXPECT_EQ(campo("IR_CODIGO").toInt(), 1);
    EXPECT_FALSE(j.NavAnterior->isEnabled());
    QTest::mouseClick(j.NavProximo, Qt::LeftButton);
    // The rows are not in order of code, so the test asks only that the window moved off proposal
    // 1.
    EXPECT_NE(campo("IR_CODIGO").toInt(), 1);
    QTest::mouseClick(j.NavUltimo, Qt::LeftButton);
    EXPECT_FALSE(j.NavProximo->isEnabled());
    QTest::mouseClick(j.NavAnterior, Qt::LeftButton);
    EXPECT_TRUE(j.NavProximo->isEnabled());
    // With nothing being edited, Esc closes without a question.
    QTest::keyClick(&j, Qt::Key_Escape);
    EXPECT_FALSE(j.isVisible());
}

// The look-ups refuse a property or prospect under a valid proposal, the
// edited proposal itself left out; a typed code skips the test.
TEST_F(PropostasTest, LookUpsRefuseWhatIsStillUnderAValidProposal)
{
    TFrm_Proposta &j = abrir({{QStringLiteral("proposta"), 2}});
    // The property names the proposal to stand on; the checks below hold for number 2 alone.
    ASSERT_EQ(campo("IR_CODIGO").toInt(), 2);
    EXPECT_EQ(j.EdtInteressadoNome->text(), QStringLiteral("ANA"));
    EXPECT_EQ(j.EdtCorretorNome->text(), QStringLiteral("BETO"));

    // Proposal 2 itself keeps property 3 under validity: choosing it again is accepted.
    QString titulo;
    j.EdtImovelEndereco->setText(QStringLiteral("RUA XV"));
    // Arranged before the click, because the look-up opens over the window and the click returns
    // after it has closed. The look-up's title is left in titulo.
    EscolherNaConsulta(&titulo);
    QTest::mouseClick(j.BtnImovel, Qt::LeftButton);
    EXPECT_EQ(titulo, QStringLiteral("IMÓVEIS EM OFERTA - Consulta"));
    // The choice made while browsing puts the proposal into editing by itself.
    EXPECT_EQ(ir().state(), ds::DataSetState::Edit);
    EXPECT_EQ(campo("IR_IMOVEL").toInt(), 3);
    // Leaves the editing just started, so that New begins from a row at rest.
    QTest::mouseClick(j.NavCancelar, Qt::LeftButton);

    // A new proposal may not take it, nor prospect 6; prospect 5's proposal ends today.
    QTest::mouseClick(j.NavNova, Qt::LeftButton);
    j.EdtImovelEndereco->setText(QStringLiteral("RUA XV"));
    EscolherNaConsulta(&titulo);
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.BtnImovel, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, MensagemPropostaEmValidade);
    // The refused choice is not written, so the new proposal still has no property.
    EXPECT_TRUE(ir().field(QStringLiteral("IR_IMOVEL")).isNull());
    struct Caso
    {
        const char *nome;
        bool aceito;
    };
    for (const Caso c : {Caso{"ANA", false}, Caso{"PEDRO", true}}) {
        // Forgets the earlier dialogs, so the count below belongs to this round.
        dialogos.limpar();
        j.EdtInteressadoNome->setText(QString::fromLatin1(c.nome));
        EscolherNaConsulta(&titulo);
        if (!c.aceito)
            dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(j.BtnInteressado, Qt::LeftButton);
        EXPECT_EQ(titulo, QStringLiteral("INTERESSADOS - Consulta"));
        EXPECT_EQ(dialogos.pedidos().size(), c.aceito ? 0 : 1) << c.nome;
        // ANA is prospect 6, held by proposal 2 until tomorrow, so the field stays null and reads
        // 0. PEDRO is prospect 5, whose proposal ends today, and he is taken without a message.
        EXPECT_EQ(campo("IR_INTERESSADO").toInt(), c.aceito ? 5 : 0) << c.nome;
    }
    // A typed property is taken as it is.
    digitar(j.EdtImovel, QStringLiteral("3"));
    // Property 3 was refused a moment ago through the look-up. The typed code goes in here; the
    // validity is tested again when the proposal is saved.
    EXPECT_EQ(campo("IR_IMOVEL").toInt(), 3);
    EXPECT_EQ(j.EdtImovelEndereco->text(), QStringLiteral("RUA XV, 30"));
    // The broker, by the look-up.
    j.EdtCorretorNome->setText(QStringLiteral("CARLOS"));
    EscolherNaConsulta(&titulo);
    QTest::mouseClick(j.BtnCorretor, Qt::LeftButton);
    EXPECT_EQ(titulo, QStringLiteral("CORRETORES - Consulta"));
    EXPECT_EQ(campo("IR_CORRETOR").toInt(), 7);
    EXPECT_EQ(j.EdtCorretorNome->text(), QStringLiteral("CARLOS"));

    // Closing while inserting asks: No keeps the window, Yes drops the row.
    dialogos.responder(Dialogos::Nao);
    QTest::keyClick(&j, Qt::Key_Escape);
    EXPECT_EQ(dialogos.ultimo().texto,
              QStringLiteral("A proposta está em edição ou inclusão. Deseja fechar assim mesmo e cancelar este registro?"));
    EXPECT_TRUE(j.isVisible());
    // After No the row is still being inserted, with nothing lost.
    EXPECT_EQ(ir().state(), ds::DataSetState::Insert);
    dialogos.responder(Dialogos::Sim);
    QTest::keyClick(&j, Qt::Key_Escape);
    EXPECT_FALSE(j.isVisible());
    EXPECT_EQ(ir().state(), ds::DataSetState::Browse);
    // The four seeded proposals and no fifth: the dropped row never reached the database.
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from IMOVELPROPOSTAS")).toInt(), 4);
}

TEST_F(PropostasTest, DeletionAsksForAReasonUpToThirtyCharacters)
{
    TFrm_Proposta &j = abrir({{QStringLiteral("proposta"), 1}});
    EXPECT_FALSE(j.PnlExcluida->isVisible());
    // The message shown when a reason is not accepted; the question for the reason then comes
    // again.
    const QString erro = QStringLiteral("Você precisa informar o motivo que está excluindo!\r\r[Até 30 caracteres]");

    // No: nothing asked further.
    dialogos.responder(Dialogos::Nao);
    QTest::mouseClick(j.NavExcluir, Qt::LeftButton);
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Confirma a exclusão da proposta atual?")});
    // The reason cancelled.
    dialogos.limpar();
    // Three dialogs follow each other: the confirmation, the question for the reason, which is
    // cancelled, and the notice that the deletion was given up.
    dialogos.responder(Dialogos::Sim);
    dialogos.responder(Dialogos::Cancelar);
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.NavExcluir, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Procedimento cancelado.\rVocê precisa informar o motivo que está excluindo!"));
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Atenção (Excluir)"));
    // Cancelling the reason leaves the deletion mark null, so the earlier Yes alone has written
    // nothing.
    EXPECT_TRUE(m.ler(QStringLiteral("select IR_EXCLUIDO from IMOVELPROPOSTAS where IR_CODIGO = 1")).isNull());

    // 31 characters, then blanks, are asked again; 30 (with an apostrophe) go in, bound.
    dialogos.limpar();
    const QString motivo = QStringLiteral("DESISTIU D'AGUA E LUZ 12345678");
    ASSERT_EQ(motivo.size(), 30);
    // The replies are used up in order: Yes, then 31 characters and OK to the error, blanks and OK
    // to the error, and at last the good reason.
    dialogos.responder(Dialogos::Sim);
    dialogos.responder(Dialogos::Ok, QString(31, u'x'));
    dialogos.responder(Dialogos::Ok);
    dialogos.responder(Dialogos::Ok, QStringLiteral("   "));
    dialogos.responder(Dialogos::Ok);
    dialogos.responder(Dialogos::Ok, motivo);
    QTest::mouseClick(j.NavExcluir, Qt::LeftButton);
    EXPECT_EQ(dialogos.textos().count(erro), 2);
    // Number 0 is the confirmation, so number 1 is the first question for the reason.
    EXPECT_EQ(dialogos.pedidos().at(1).titulo, QStringLiteral("Exclusão da proposta "));
    // The user may be null, and coalesce keeps that from making the whole joined text null.
    EXPECT_EQ(m.ler(QStringLiteral("select IR_EXCLUIDO || '|' || IR_EXCLUSAOMOTIVO || '|' || IR_EXCLUSAODATA || '|' || "
                                   "coalesce(IR_EXCLUSAOUSUARIO, '') from IMOVELPROPOSTAS where IR_CODIGO = 1"))
                  .toString(),
              QStringLiteral("S|") + motivo + QStringLiteral("|2025-03-10|") + Instalacao::LoginUsuarioLogado());
    // Deleting a proposal marks its row and keeps it in the table, which is how the consultation
    // can still list deleted ones.
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from IMOVELPROPOSTAS")).toInt(), 4) << "the row stays";
    EXPECT_EQ(campo("IR_CODIGO").toInt(), 1);
    EXPECT_TRUE(j.PnlExcluida->isVisible());
    capturar(j, "proposta-excluida");

    // The documents wait for the generator and the window; with no template, the message.
    EXPECT_FALSE(j.BtnDocumentos->isEnabled());
    RegistrarGerador(QStringLiteral("P"), [](const ContextoDocumento &, const ds::DataSet &) {});
    // The generator register is shared by the whole program. The guard removes the entry even when
    // an ASSERT below ends the test early.
    const auto semGerador = qScopeGuard([] { RemoverGerador(QStringLiteral("P")); });
    // Noted for the destructor, which takes the class out of the shared registry.
    registradas << QStringLiteral("TFrm_Documentos");
    RegistroJanelas::Principal().RegistrarJanela(QStringLiteral("TFrm_Documentos"), [](QWidget *) -> QWidget * { return nullptr; });
    // Registering does not reach a window already open; its buttons are worked out again here.
    j.AtualizarTela();
    ASSERT_TRUE(j.BtnDocumentos->isEnabled());
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.BtnDocumentos, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Não existe nenhum modelo de documento cadastrado para utilizar dados das propostas!"));
}

// A broker user sees another broker's proposal without the prospect, the
// values, the descriptions and the notes, and can neither edit nor delete it;
// a new proposal is his.
TEST_F(PropostasTest, ABrokerUserSeesLessOfAnotherBrokersProposal)
{
    // Set before the window opens. Both rights are needed: one says the user is a broker, the
    // other which one.
    direitos.insert(QStringLiteral("US_USUARIOECORRETOR"), QStringLiteral("S"));
    direitos.insert(QStringLiteral("US_CORRETOR"), QStringLiteral("8"));
    TFrm_Proposta &j = abrir({{QStringLiteral("proposta"), 1}});
    // Proposal 1 belongs to broker 7 and the user is broker 8, so these are hidden. The same list
    // is used again below on a proposal of his own.
    const QList<QWidget *> ocultos{j.EdtInteressado, j.EdtInteressadoNome, j.BtnInteressado, j.LblInteressado, j.MemoObservacao,
                                    j.PnlDescricaoProposta, j.PnlDescricaoContraproposta, j.BtnDocumentos, j.NavEditar, j.NavExcluir};
    for (QWidget *w : ocultos)
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    // The property, the broker and the validity stay in view, so he can still see that the
    // property is taken and until when.
    EXPECT_TRUE(j.EdtImovel->isVisible());
    EXPECT_TRUE(j.EdtCorretor->isVisible());
    EXPECT_TRUE(j.EdtAteProposta->isVisible());
    capturar(j, "proposta-outro-corretor");
    // In order of prospect, property and date, proposal 4 (his) follows.
    QTest::mouseClick(j.NavProximo, Qt::LeftButton);
    ASSERT_EQ(campo("IR_CODIGO").toInt(), 4);
    for (QWidget *w : ocultos) {
        // The documents button is left out of this check; it also depends on a generator, and this
        // test registers none.
        if (w != j.BtnDocumentos) {
            EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
        }
    }
    QTest::mouseClick(j.NavNova, Qt::LeftButton);
    // The broker comes from the user's right and not from the proposal shown before.
    EXPECT_EQ(campo("IR_CORRETOR").toInt(), 8);
    EXPECT_EQ(j.EdtCorretorNome->text(), QStringLiteral("BETO"));
    QTest::mouseClick(j.NavCancelar, Qt::LeftButton);
}

// From a prospect: the prospect, its broker and the property chosen there;
// the prospect boxes locked.
TEST_F(PropostasTest, FromAProspectWithItsPropertyAndBroker)
{
    TFrm_Proposta &j = abrir({{QStringLiteral("Origem"), QStringLiteral("INTERESSADO")},
                              {QStringLiteral("interessado"), 9},
                              {QStringLiteral("ImovelInicial"), 2}});
    // The window was opened for this prospect, so neither typing nor the look-up may change it.
    // The broker, in contrast, can still be chosen.
    EXPECT_TRUE(j.EdtInteressado->isReadOnly());
    EXPECT_FALSE(j.BtnInteressado->isEnabled());
    EXPECT_TRUE(j.BtnCorretor->isEnabled());
    QTest::mouseClick(j.NavNova, Qt::LeftButton);
    EXPECT_EQ(campo("IR_INTERESSADO").toInt(), 9);
    // Broker 7 is found through the prospect's own broker link, which RITA has from the seed.
    EXPECT_EQ(campo("IR_CORRETOR").toInt(), 7);
    EXPECT_EQ(campo("IR_IMOVEL").toInt(), 2);
    EXPECT_EQ(j.EdtInteressadoNome->text(), QStringLiteral("RITA"));
    EXPECT_EQ(j.EdtImovelEndereco->text(), QStringLiteral("AV. BRASIL, 200"));
    // The prospect is locked, so the work starts at the property, even though that is filled in as
    // well.
    EXPECT_EQ(QApplication::focusWidget(), j.EdtImovel);
    QTest::mouseClick(j.NavGravar, Qt::LeftButton);
    // RITA and property 2 are both free today, so the save passes and the broker is stored with
    // it.
    EXPECT_EQ(m.ler(QStringLiteral("select IR_CORRETOR from IMOVELPROPOSTAS where IR_CODIGO = 5")).toInt(), 7);
}

// The validity rule holds at the save too: a preset property, or a property
// or prospect changed on a stored proposal, still under another valid
// proposal is refused; the proposal keeps its own row out of the count.
TEST_F(PropostasTest, TheSaveRefusesWhatIsStillUnderAValidProposal)
{
    TFrm_Proposta &j = abrir({{QStringLiteral("Origem"), QStringLiteral("INTERESSADO")},
                              {QStringLiteral("interessado"), 9},
                              {QStringLiteral("ImovelInicial"), 3}});
    QTest::mouseClick(j.NavNova, Qt::LeftButton);
    // The preset is accepted without a test, although proposal 2 holds property 3 until tomorrow.
    // The refusal comes at the save.
    ASSERT_EQ(campo("IR_IMOVEL").toInt(), 3);
    dialogos.limpar();
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.NavGravar, Qt::LeftButton);
    EXPECT_EQ(dialogos.textos(), QStringList{MensagemPropostaEmValidade});
    // A refused save keeps the row open, so the user can choose another property without typing
    // the rest again.
    EXPECT_EQ(ir().state(), ds::DataSetState::Insert);
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from IMOVELPROPOSTAS")).toInt(), 4);
    QTest::mouseClick(j.NavCancelar, Qt::LeftButton);

    struct Caso
    {
        int proposta;
        const char *coluna;
        // Zero stands for "write a text instead of a code", which the case that changes just the
        // notes uses.
        int valor;
        bool gravada;
    } casos[] = {
        {3, "IR_OBSERVACAO", 0, true},  // its property 3 unchanged, though proposal 2 holds it
        {1, "IR_IMOVEL", 3, false},
        {1, "IR_INTERESSADO", 6, false},
        {1, "IR_INTERESSADO", 9, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.coluna) + " " + std::to_string(c.valor));
        // Each round needs the data set browsing at this point, which is why a refused one is
        // cancelled at the end.
        ASSERT_TRUE(ir().locate(QStringLiteral("IR_CODIGO"), c.proposta));
        QTest::mouseClick(j.NavEditar, Qt::LeftButton);
        ASSERT_EQ(ir().state(), ds::DataSetState::Edit);
        // Written straight into the field, past the boxes and look-ups, so the save's own test is
        // the one that answers.
        if (c.valor)
            ir().field(QString::fromLatin1(c.coluna)).setValue(c.valor);
        else
            ir().field(QString::fromLatin1(c.coluna)).setValue(QStringLiteral("VISTO"));
        dialogos.limpar();
        if (!c.gravada)
            dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(j.NavGravar, Qt::LeftButton);
        // Prospect 6 and property 3 are both held by proposal 2, so proposal 1 may take neither;
        // prospect 9 has no proposal and is accepted.
        EXPECT_EQ(ir().state(), c.gravada ? ds::DataSetState::Browse : ds::DataSetState::Edit);
        EXPECT_EQ(dialogos.textos(), c.gravada ? QStringList() : QStringList{MensagemPropostaEmValidade});
        if (ir().state() == ds::DataSetState::Edit)
            QTest::mouseClick(j.NavCancelar, Qt::LeftButton);
    }
    // The two refused changes left no trace and the accepted one was stored: the property is still
    // 2 and the prospect is now 9.
    EXPECT_EQ(m.ler(QStringLiteral("select IR_IMOVEL || '/' || IR_INTERESSADO from IMOVELPROPOSTAS where IR_CODIGO = 1")).toString(), "2/9");
}

TEST_F(PropostasTest, TheConsultationListsByValidityAndBroker)
{
    TFrm_PropostaConsulta &c = abrirConsulta();
    EXPECT_EQ(c.windowTitle(), QStringLiteral("PROPOSTA DE COMPRA/LOCAÇÃO - Consulta"));
    // The list is filled on opening with the active proposals, without a press of the button.
    EXPECT_EQ(codigos(c.Lista()), (QList<int>{1, 2}));
    EXPECT_FALSE(c.PnlDatas->isVisible());
    // Thirty days before and after today, 10 March.
    EXPECT_EQ(c.EdtDe->text(), QStringLiteral("08/02/2025"));
    EXPECT_EQ(c.EdtAte->text(), QStringLiteral("09/04/2025"));
    struct Caso
    {
        int mostrar;
        QList<int> esperadas;
    };
    for (const Caso &k : {Caso{1, {3}}, Caso{2, {4}}, Caso{3, {1, 2, 4}}}) {
        // The click goes near the left edge, where the button's mark is; the middle of a wide
        // radio button can lie outside the part that reacts.
        QTest::mouseClick(c.RGMostrar->button(k.mostrar), Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_TRUE(c.PnlDatas->isVisible());
        // The list is compared after this button has read it again with the choice made above.
        QTest::mouseClick(c.BtnVer, Qt::LeftButton);
        EXPECT_EQ(codigos(c.Lista()), k.esperadas) << k.mostrar;
    }
    // One broker: the code padded and looked up as the box is left.
    QTest::mouseClick(c.RGCorretor->button(1), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(c.PnlCorretor->isVisible());
    // Queued first, because the message appears as soon as Tab leaves the box.
    dialogos.responder(Dialogos::Ok);
    digitar(c.EdtCorretor, QStringLiteral("99"));
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Código do Corretor inválido. Por favor, informe um código válido."));
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Erro (Código do Corretor)"));
    // The focus returns to the wrong code so that it can be corrected.
    EXPECT_EQ(QApplication::focusWidget(), c.EdtCorretor);
    digitar(c.EdtCorretor, QStringLiteral("8"));
    EXPECT_EQ(c.EdtCorretor->text(), QStringLiteral("00008"));
    EXPECT_EQ(c.EdtCorretorNome->text(), QStringLiteral("BETO"));
    QTest::mouseClick(c.BtnVer, Qt::LeftButton);
    // The choice of proposals is still the last one from the loop, so broker 8 gets his valid
    // proposal 2 and his deleted 4.
    EXPECT_EQ(codigos(c.Lista()), (QList<int>{2, 4}));
    // A code that is no number narrows nothing.
    c.EdtCorretor->setText(QStringLiteral("8'"));
    QTest::mouseClick(c.BtnVer, Qt::LeftButton);
    EXPECT_EQ(codigos(c.Lista()), (QList<int>{1, 2, 4}));
    // The broker look-up fills both boxes.
    QString titulo;
    EscolherNaConsulta(&titulo);
    QTest::mouseClick(c.BtnCorretor, Qt::LeftButton);
    EXPECT_EQ(titulo, QStringLiteral("CORRETORES - Consulta"));
    EXPECT_FALSE(c.EdtCorretorNome->text().isEmpty());
    // The look-up fills in the code padded to five digits, the same form a typed one takes.
    EXPECT_EQ(c.EdtCorretor->text().size(), 5);

    // "&Cadastro" opens the proposal window on the chosen proposal, inside the
    // screen; the list is read again.
    QTest::mouseClick(c.RGCorretor->button(0), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(c.BtnVer, Qt::LeftButton);
    // The earlier comparisons left the list at its end, and the window is opened on the current
    // row.
    ASSERT_TRUE(c.Lista().locate(QStringLiteral("IR_CODIGO"), 1));
    EXPECT_EQ(c.EdtInteressado->text(), QStringLiteral("5 - PEDRO"));
    EXPECT_EQ(c.EdtValorProposta->text(), QStringLiteral("250.000,00"));
    capturarEmTelaPequena(c, "propostas-consulta");
    int aberta = 0;
    // Must be ready before the click: the proposal window opens modally, and the click does not
    // return until this step has closed it.
    EsperaModal<TFrm_Proposta> passo([&](TFrm_Proposta &p) {
        aberta = p.DtSrc->dataSet()->field(QStringLiteral("IR_CODIGO")).asInteger();
        EXPECT_TRUE(DentroDaTela(p));
        p.close();
    });
    QTest::mouseClick(c.BtnCadastro, Qt::LeftButton);
    EXPECT_EQ(aberta, 1);
    // Reading the list again must not lose the place; it stands on the same proposal as before.
    EXPECT_EQ(c.Lista().field(QStringLiteral("IR_CODIGO")).asInteger(), 1);
    QTest::keyClick(&c, Qt::Key_Escape);
    EXPECT_FALSE(c.isVisible());
}

TEST_F(PropostasTest, TheBrokerUsersConsultationListsHisOwnAndLocksTheBroker)
{
    // Both rights are set before the window opens, so the first list is already narrowed to broker
    // 7.
    direitos.insert(QStringLiteral("US_USUARIOECORRETOR"), QStringLiteral("S"));
    direitos.insert(QStringLiteral("US_CORRETOR"), QStringLiteral("7"));
    TFrm_PropostaConsulta &c = abrirConsulta();
    EXPECT_FALSE(c.GBCorretor->isVisible());
    EXPECT_EQ(codigos(c.Lista()), QList<int>{1});
    QTest::mouseClick(c.RGMostrar->button(1), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(c.BtnVer, Qt::LeftButton);
    // Proposal 3 is his as well, over since 1 February. Broker 8's proposals stay out although no
    // broker box is shown.
    EXPECT_EQ(codigos(c.Lista()), QList<int>{3});
    // The proposal window needs a current row to open on.
    ASSERT_FALSE(c.Lista().isEmpty());
    // Starts as false, so the check below also fails if the window never opens.
    bool travado = false;
    int linhas = 0;
    EsperaModal<TFrm_Proposta> passo([&](TFrm_Proposta &p) {
        // Both ways of changing the broker must be closed, the box and its look-up button.
        travado = p.EdtCorretor->isReadOnly() && !p.BtnCorretor->isEnabled();
        linhas = p.DtSrc->dataSet()->recordCount();
        p.close();
    });
    QTest::mouseClick(c.BtnCadastro, Qt::LeftButton);
    EXPECT_TRUE(passo.executou());
    EXPECT_TRUE(travado);
    EXPECT_EQ(linhas, 2) << "his proposals 1 and 3 only";
}

// Registered, the proposal window and its consultation come from the registry.
TEST_F(PropostasTest, TheWindowsAreRegistered)
{
    // The function passed in hands out this fixture's module, so windows made through the registry
    // work on the test database.
    RegistrarJanelasReservas(RegistroJanelas::Principal(), [this] { return &m.dm; });
    // The registration covers more windows than are built below, and they are noted for removal,
    // since the module they would use ends with this test.
    registradas << QStringLiteral("TFrm_Cad_Reservas") << QStringLiteral("TFrm_Cad_Visitas") << QStringLiteral("TFrm_FiltroReservas")
                << QStringLiteral("TFrm_Proposta") << QStringLiteral("TFrm_PropostaConsulta");
    for (const char *classe : {"TFrm_Proposta", "TFrm_PropostaConsulta"}) {
        // Built without a parent, so the pointer owns the window and destroys it before the
        // fixture's module goes.
        std::unique_ptr<QWidget> w(RegistroJanelas::Principal().FabricaDe(QString::fromLatin1(classe))(nullptr));
        ASSERT_TRUE(w);
        // Qt compares the class name recorded in the object, which catches a factory registered
        // under the wrong name.
        EXPECT_TRUE(w->inherits(classe));
    }
}

} // namespace propostas_teste

// The cash-book and bank-account-book screens by keys and clicks on a real
// database: rights, the today-only rule, the quick search with its agency
// and account narrowing, new lines through the ledger, the bank deletion and
// the cash receipt.
#include "../shell/JanelaAcoesTeste.h"
#include "Captura.h"
#include "DataModuloTeste.h"
#include "EscolhaConsulta.h"
#include "EsperaModal.h"
#include "GravadorDialogos.h"
#include "RelogioTeste.h"
#include "common/data/UDMSearch.h"
#include "common/forms/AmbienteCadastros.h"
#include "common/library/DireitosUsuario.h"
#include "common/library/ExecucaoAcoes.h"
#include "documents/UPreencheDocumentos.h"
#include "finance/books/JanelasLivros.h"
#include "finance/books/UCad_Livro.h"
#include "ledger/Livro.h"
#include "platform/data/DataSource.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace cad_livro_teste {

// Seeds a database with agencies, cost centres, accounts and lines on two days, then opens one
// book screen at a time over it. Tests drive the screen's widgets through the helpers, read the
// list back from the screen's dataset and check what was really stored with direct SQL. The clock
// stands on the later of the two days, so each book has lines of today and of yesterday. The
// screen, the rights source and the environment callback all lean on the fixture's members, so
// they are taken down before those members go.
class CadLivroTest : public ::testing::Test
{
protected:
    // Everything is seeded before any screen exists, so a screen opened by a test finds the rows
    // from the start. Tests count on these totals: five cash lines and three bank lines.
    CadLivroTest()
    {
        // A user of every agency with every right unless a test says otherwise.
        DireitosUsuario::DefinirFonte([this](const QString &coluna) {
            // The map is read at each call, so a test may change rights after construction. A
            // column missing from the map gives "S", or empty for US_AGENCIA, while a column
            // present with an empty value gives that empty value.
            return direitos.value(coluna, coluna == u"US_AGENCIA" ? QString() : QStringLiteral("S"));
        });
        // Asks the data module at each call, so a test can switch blank mode on after this point
        // and still have it seen.
        Ambiente().CadastrosEmBranco = [this] { return m.dm.CadastrosEmBranco(); };
        for (const char *sql : {
                 "insert into AGENCIA (AC_CODIGO, AC_NOME) values (1, 'CENTRO')",
                 "insert into AGENCIA (AC_CODIGO, AC_NOME) values (2, 'ZONA SUL')",
                 "insert into CENTROCUSTO (CC_CODIGO, CC_DESCRICAO) values (3, 'MANUTENÇÃO PRÉDIO')",
                 "insert into CENTROCUSTO (CC_CODIGO, CC_DESCRICAO) values (4, 'MANUTENÇÃO LOJA')",
                 "insert into CENTROCUSTO (CC_CODIGO, CC_DESCRICAO) values (5, 'ALUGUÉIS')",
                 // Accounts: 7 of agency 1 (default), 8 of agency 2 (default), 9 without agency, 6 a collection account.
                 "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_CONTAPADRAO, CC_AGENCIA, CC_COBRANCACODIGOBANCO, "
                 "CC_RAZAOIMOB) values (7, 'N', 'S', 1, '341', 'IMOB CENTRO')",
                 "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_CONTAPADRAO, CC_AGENCIA, CC_COBRANCACODIGOBANCO, "
                 "CC_RAZAOIMOB) values (8, 'N', 'S', 2, '001', 'IMOB SUL')",
                 "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_CONTAPADRAO, CC_COBRANCACODIGOBANCO, CC_RAZAOIMOB) "
                 "values (9, 'N', 'N', '104', 'IMOB SEM')",
                 "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_CONTAPADRAO, CC_AGENCIA) values (6, 'S', 'S', 2)",
                 // Cash: origin 57 twice (two kinds), centres 3 and 4, agencies 1 and 2.
                 "insert into CAIXA (CX_DATA, CX_SEQ, CX_TIPO, CX_VALOR, CX_HISTORICO, CX_RECLOCPRO, CX_CODIGO, CX_CENTRODECUSTOS, CX_AGENCIA) "
                 "values ('2025-03-13', 1, 'E', 100, 'ALUGUEL LOJA', 'L', 57, 5, 1)",
                 "insert into CAIXA (CX_DATA, CX_SEQ, CX_TIPO, CX_VALOR, CX_HISTORICO, CX_RECLOCPRO, CX_CODIGO, CX_CENTRODECUSTOS, CX_AGENCIA) "
                 "values ('2025-03-13', 2, 'S', 40, 'REPASSE', 'P', 57, NULL, 1)",
                 "insert into CAIXA (CX_DATA, CX_SEQ, CX_TIPO, CX_VALOR, CX_HISTORICO, CX_CENTRODECUSTOS, CX_AGENCIA) "
                 "values ('2025-03-14', 1, 'S', 30, 'PINTURA', 3, 1)",
                 "insert into CAIXA (CX_DATA, CX_SEQ, CX_TIPO, CX_VALOR, CX_HISTORICO, CX_CENTRODECUSTOS, CX_AGENCIA) "
                 "values ('2025-03-14', 2, 'S', 20, 'VIDRO', 4, 2)",
                 "insert into CAIXA (CX_DATA, CX_SEQ, CX_TIPO, CX_VALOR, CX_HISTORICO) values ('2025-03-14', 3, 'E', 10, 'TAXA MANUTENÇÃO')",
                 // Bank: accounts 7, 9 and a removed account 5.
                 "insert into CONTACORRENTE (CC_DATA, CC_SEQ, CC_TIPO, CC_VALOR, CC_HISTORICO, CC_COBRANCA) values ('2025-03-13', 1, 'E', 100, 'DEPÓSITO', 7)",
                 "insert into CONTACORRENTE (CC_DATA, CC_SEQ, CC_TIPO, CC_VALOR, CC_HISTORICO, CC_COBRANCA) values ('2025-03-14', 1, 'S', 15, 'TARIFA', 9)",
                 "insert into CONTACORRENTE (CC_DATA, CC_SEQ, CC_TIPO, CC_VALOR, CC_HISTORICO, CC_COBRANCA) values ('2025-03-14', 2, 'E', 5, 'ANTIGA', 5)",
             })
            m.executar(QString::fromUtf8(sql));
    }
    // The order matters: the screen goes first because it works on m.dm, then the two callbacks
    // that captured this fixture are dropped, and only then are the members destroyed.
    ~CadLivroTest() override
    {
        // Does nothing when the test has already deleted the screen, because the QPointer is null
        // by then.
        delete janela.data();
        DireitosUsuario::DefinirFonte({});
        Ambiente() = {};
    }

    // Only the last screen is remembered. A test that opens a second one must delete the first
    // beforehand, or the pointer to it is lost and nobody frees it.
    TFrm_Cad_Livro &abrir(Razao::Livro livro)
    {
        if (livro == Razao::Livro::Caixa)
            janela = new TFrm_Cad_Caixa(nullptr, m.dm);
        else
            janela = new TFrm_Cad_ContaCorrente(nullptr, m.dm);
        janela->show();
        // Lets the pending show and focus events run, so that visibility checks and key presses
        // meet a screen that is really up.
        QApplication::processEvents();
        return *janela;
    }

    // Types as a user would: the old content is selected so that the first key replaces it, and
    // Tab leaves the field so that whatever the screen does on leaving it also happens.
    static void digitar(QLineEdit *e, const QString &texto)
    {
        e->setFocus();
        QApplication::processEvents();
        e->selectAll();
        QTest::keyClicks(e, texto);
        QTest::keyClick(e, Qt::Key_Tab);
    }

    // The listed lines as "date/seq" (day only), in the list's order.
    QString listadas() const
    {
        // Walks the screen's own dataset and leaves it past the last line, so a test that needs a
        // current line must call irPara afterwards. The line of 14 March with number 2 comes out
        // as "14/2", and an empty list gives an empty string.
        ds::DataSet &d = janela->controle().dados();
        const QString p = janela->caixa() ? QStringLiteral("CX_") : QStringLiteral("CC_");
        QStringList linhas;
        for (d.first(); !d.eof(); d.next())
            linhas << QString::number(d.field(p + QStringLiteral("DATA")).asDate().day()) + u'/' + d.field(p + QStringLiteral("SEQ")).asString();
        return linhas.join(u',');
    }

    // Replaces the search text at once and lets Return start the search. An empty text drops the
    // word but keeps the agency and account chosen in the selectors.
    QString buscar(const QString &texto)
    {
        janela->EdtPesquisa->setText(texto);
        QTest::keyClick(janela->EdtPesquisa, Qt::Key_Return);
        return listadas();
    }

    // Moves the list to line day/seq.
    void irPara(int dia, int seq)
    {
        // Stops on the first match and leaves the dataset there, so the screen shows that line.
        // With no match the test is marked as failed but goes on, with the dataset at its end.
        ds::DataSet &d = janela->controle().dados();
        const QString p = janela->caixa() ? QStringLiteral("CX_") : QStringLiteral("CC_");
        for (d.first(); !d.eof(); d.next())
            if (d.field(p + QStringLiteral("DATA")).asDate().day() == dia && d.field(p + QStringLiteral("SEQ")).asInteger() == seq)
                return;
        ADD_FAILURE() << "no line " << dia << '/' << seq;
    }

    // Reads the database instead of the screen, so it proves what was stored. The result is text,
    // which is why counts are compared with strings such as "5".
    QString ler(const QString &sql) const { return m.ler(sql).toString(); }

    // Declared first so that it is built before and destroyed after the members below; busca is
    // constructed from its dm.
    DataModuloTeste m;
    TDMSearch busca{m.dm};
    // Makes 14 March 2025 today. Seeded lines of the 13th therefore fall under the today-only rule
    // and those of the 14th do not.
    RelogioTeste relogio{QDate(2025, 3, 14)};
    GravadorDialogos dialogos;
    // Holds only what differs from the default rights; see the constructor for how missing and
    // empty entries are told apart.
    QHash<QString, QString> direitos;
    // Does not own the screen. It turns null when the screen is deleted, whether by a test or by
    // the destructor.
    QPointer<TFrm_Cad_Livro> janela;
};

} // namespace cad_livro_teste
using namespace cad_livro_teste;

// Two rights work together: the book's own right shows or hides the writing buttons, and the
// lines' right lets a stored line be typed into. Typing needs both, as the "C" with "S" cases
// show.
TEST_F(CadLivroTest, RightsDecideTheWritingButtonsAndTypingIntoALine)
{
    const struct
    {
        Razao::Livro livro;
        const char *modulo, *linhas, *direitoModulo, *direitoLinhas;
        bool botoes, digitacao;
    } casos[] = {
        {Razao::Livro::Caixa, "US_CAIXA", "US_LANC_CAIXA", "C", "S", false, false},
        {Razao::Livro::Caixa, "US_CAIXA", "US_LANC_CAIXA", "S", "N", true, false},
        {Razao::Livro::Caixa, "US_CAIXA", "US_LANC_CAIXA", "S", "S", true, true},
        {Razao::Livro::ContaCorrente, "US_CONTACORRENTE", "US_LANC_CONTACORRENTE", "C", "S", false, false},
        {Razao::Livro::ContaCorrente, "US_CONTACORRENTE", "US_LANC_CONTACORRENTE", "S", "N", true, false},
        {Razao::Livro::ContaCorrente, "US_CONTACORRENTE", "US_LANC_CONTACORRENTE", "S", "S", true, true},
        // No user registered: an empty flag allows, as every other right does.
        {Razao::Livro::Caixa, "US_CAIXA", "US_LANC_CAIXA", "", "", true, true},
        {Razao::Livro::ContaCorrente, "US_CONTACORRENTE", "US_LANC_CONTACORRENTE", "", "", true, true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.modulo) + '=' + c.direitoModulo + ' ' + c.linhas + '=' + c.direitoLinhas);
        // Replaces the whole map, so no right of the previous case remains, and does so before the
        // screen opens.
        direitos = {{QString::fromLatin1(c.modulo), QString::fromLatin1(c.direitoModulo)},
                    {QString::fromLatin1(c.linhas), QString::fromLatin1(c.direitoLinhas)}};
        TFrm_Cad_Livro &j = abrir(c.livro);
        EXPECT_EQ(j.BtnIncluir->isVisible(), c.botoes);
        EXPECT_EQ(j.BtnGravar->isVisible(), c.botoes);
        EXPECT_EQ(j.BtnCancelar->isVisible(), c.botoes);
        // The cash book never shows this button, whatever the rights; only the bank book can
        // delete.
        EXPECT_EQ(j.BtnExcluir->isVisible(), c.botoes && c.livro == Razao::Livro::ContaCorrente);
        // Today's line, typed into on the record tab.
        irPara(14, 1);
        j.PageControl1->setCurrentWidget(j.TSCadastro);
        // Kept to show that a refused key leaves the text as it was, not just the dataset's state.
        const QString antes = j.EdtDocumento->text();
        j.EdtDocumento->setFocus();
        QTest::keyClicks(j.EdtDocumento, QStringLiteral("X"));
        EXPECT_EQ(j.controle().dados().state() == ds::DataSetState::Edit, c.digitacao);
        if (!c.digitacao) {
            EXPECT_EQ(j.EdtDocumento->text(), antes);
        }
        // Drops the typed X before the screen goes, so that the following cases find the same
        // line.
        j.controle().dados().cancel();
        // Needed in the loop because the next call of abrir overwrites the pointer.
        delete janela.data();
    }
    // Missing rights hide buttons and block keys without a message.
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
}

// The edit is started on the dataset itself, which goes around the block on typing. The save
// button must therefore check the lines' right on its own.
TEST_F(CadLivroTest, AStoredLineChangedWithoutTheLinesRightIsRefusedOnSaving)
{
    // Only the lines' right is taken away. US_CAIXA keeps its default "S", so the save button is
    // still there to be clicked.
    direitos = {{QStringLiteral("US_LANC_CAIXA"), QStringLiteral("N")}};
    TFrm_Cad_Livro &j = abrir(Razao::Livro::Caixa);
    irPara(14, 1);
    j.controle().dados().edit();
    j.controle().dados().field(QStringLiteral("CX_HISTORICO")).setValue(QStringLiteral("OUTRO"));
    dialogos.responder(Dialogos::Ok);
    j.BtnGravar->click();
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Desculpe, você não tem permissão para alterar lançamentos!"));
    // The refusal must come before anything is written.
    EXPECT_EQ(ler(QStringLiteral("select CX_HISTORICO from CAIXA where CX_DATA = '2025-03-14' and CX_SEQ = 1")), QStringLiteral("PINTURA"));
}

// Checks both books: the first key typed into a line of the 13th brings one message, and later
// keys bring none.
TEST_F(CadLivroTest, YesterdaysLineIsRefusedOnceAndLeftUnchanged)
{
    for (Razao::Livro livro : {Razao::Livro::Caixa, Razao::Livro::ContaCorrente}) {
        TFrm_Cad_Livro &j = abrir(livro);
        // Clears what the previous book recorded, so the counts below belong to this round alone.
        dialogos.limpar();
        irPara(13, 1);
        j.PageControl1->setCurrentWidget(j.TSCadastro);
        // The date of a stored line cannot be changed on the record tab; the field opens only for
        // a new line.
        EXPECT_FALSE(j.EdtData->isEnabled());
        dialogos.responder(Dialogos::Ok);
        j.EdtHistorico->setFocus();
        QTest::keyClicks(j.EdtHistorico, QStringLiteral("ABC"));
        // Three keys were typed, and comparing the whole list proves that only one message came.
        ASSERT_EQ(dialogos.textos(), QStringList{QStringLiteral("Desculpe, permitido apenas alteração em lançamentos da data atual!")});
        EXPECT_EQ(j.controle().dados().state(), ds::DataSetState::Browse);
        // From then on typing no longer edits, even today's line.
        irPara(14, 1);
        QTest::keyClicks(j.EdtHistorico, QStringLiteral("Z"));
        EXPECT_EQ(j.controle().dados().state(), ds::DataSetState::Browse);
        EXPECT_EQ(dialogos.pedidos().size(), 1);
        delete janela.data();
    }
    EXPECT_EQ(ler(QStringLiteral("select CX_HISTORICO from CAIXA where CX_DATA = '2025-03-13' and CX_SEQ = 1")), QStringLiteral("ALUGUEL LOJA"));
    EXPECT_EQ(ler(QStringLiteral("select CC_HISTORICO from CONTACORRENTE where CC_DATA = '2025-03-13'")), QStringLiteral("DEPÓSITO"));
}

// One text is searched in several ways: a number matches the origin code, and a word matches the
// centre's description or the history, in any case of letters. The filter label must tell the same
// story as the list.
TEST_F(CadLivroTest, TheCashSearchFindsOriginCodesCentresAndHistoriesWithinTheAgency)
{
    TFrm_Cad_Livro &j = abrir(Razao::Livro::Caixa);
    const struct
    {
        const char *texto;
        // Item 0 is all agencies and item 1 the lines without one, so agency codes start at item
        // 2: item 2 is agency 1 and item 3 is agency 2.
        int agencia;  // the selector's item
        const char *linhas, *rotulo;
    } casos[] = {
        {"57", 0, "13/1,13/2", "Código igual a 57"},
        // Both centres whose description holds the word, and the history that does.
        {"manutenção", 0, "14/1,14/2,14/3", "Centro de Custo contém manutenção ou Nome Contém manutenção"},
        {"repasse", 0, "13/2", "Nome Contém repasse"},
        {"'; drop table CAIXA; --", 0, "", "Nome Contém '; drop table CAIXA; --"},
        // Agency 1 (CENTRO, the third item): agency 2's centre line is left out.
        {"manutenção", 2, "14/1", "Centro de Custo contém manutenção ou Nome Contém manutenção / Agência igual a 1  -  CENTRO"},
        {"manutenção", 1, "14/3", "Centro de Custo contém manutenção ou Nome Contém manutenção / Lançamentos no caixa sem agência informada"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        j.cbAgenciaNome->setCurrentIndex(c.agencia);
        EXPECT_EQ(buscar(QString::fromUtf8(c.texto)), QString::fromLatin1(c.linhas));
        EXPECT_EQ(j.controle().lblFiltro, QString::fromUtf8(c.rotulo));
    }
    // Back to all agencies and no word, so that the capture shows the full list.
    j.cbAgenciaNome->setCurrentIndex(0);
    buscar(QString());
    capturar(j, "livro-caixa-lista");
    // All five lines are still there, so the search text holding a drop statement was only ever
    // looked for, not run.
    EXPECT_EQ(ler(QStringLiteral("select count(*) from CAIXA")), QStringLiteral("5"));
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
}

// Choosing an agency narrows both the account selector and the listed lines; choosing an account
// narrows the lines further.
TEST_F(CadLivroTest, TheBankListNarrowsByAgencyAndAccount)
{
    TFrm_Cad_Livro &j = abrir(Razao::Livro::ContaCorrente);
    // Reduces each item to its first two characters, trimmed: "TO" for the item of all accounts
    // and the code for the others. This holds for codes of at most two digits.
    const auto contas = [&j] {
        QStringList itens;
        for (int i = 0; i < j.cbContas->count(); ++i)
            itens << j.cbContas->itemText(i).left(2).trimmed();
        return itens.join(u',');
    };
    // Account 6 is left out as a collection account, and 5 because it has no row in
    // CONFIGURACOES_COBRANCA, though a bank line still names it.
    EXPECT_EQ(contas(), QStringLiteral("TO,7,8,9"));
    const struct
    {
        int agencia;
        const char *contas, *linhas;
    } casos[] = {
        {1, "TO,9", "14/1,14/2"},  // SEM AGÊNCIA: account 9 and the removed account 5
        {2, "TO,7", "13/1"},
        {3, "TO,8", ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.agencia);
        j.cbAgenciaNome->setCurrentIndex(c.agencia);
        // The account list has already changed here, before any search is run.
        EXPECT_EQ(contas(), QString::fromLatin1(c.contas));
        // Agency 2 has account 8 but no seeded line, so its list is empty.
        EXPECT_EQ(buscar(QString()), QString::fromLatin1(c.linhas));
    }
    j.cbAgenciaNome->setCurrentIndex(0);
    j.cbContas->setCurrentIndex(3);  // account 9: the search runs at once
    // Read without calling buscar, which proves that the change of account alone refreshed the
    // list.
    EXPECT_EQ(listadas(), QStringLiteral("14/1"));
    capturar(j, "livro-contacorrente-conta");
    // With no word and no agency the label is just the account part, so it starts with the joining
    // " e ".
    EXPECT_EQ(j.controle().lblFiltro, QStringLiteral(" e lançamentos para a conta ") + j.cbContas->currentText());
    EXPECT_EQ(buscar(QStringLiteral("tarifa")), QStringLiteral("14/1"));
    EXPECT_EQ(buscar(QStringLiteral("depósito")), QString());
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
}

// Follows one new line from the default account through a refused save to the stored row, and
// checks that the failed attempt left nothing behind.
TEST_F(CadLivroTest, ANewBankLineTakesTheChosenAgencysDefaultAccountAndIsPostedOnce)
{
    TFrm_Cad_Livro &j = abrir(Razao::Livro::ContaCorrente);
    j.cbAgenciaNome->setCurrentIndex(3);  // ZONA SUL: account 8 (the collection account 6 is no book account)
    j.BtnIncluir->click();
    ASSERT_EQ(j.controle().dados().state(), ds::DataSetState::Insert);
    // The default comes from the agency chosen in the selector: item 3 is agency 2, whose default
    // book account is 8.
    EXPECT_EQ(j.EdtConta->text().toInt(), 8);
    EXPECT_TRUE(j.EdtContaRotulo->text().contains(QStringLiteral("IMOB SUL")));
    EXPECT_TRUE(j.EdtData->isEnabled());
    // The account selector is locked while a line is being entered.
    EXPECT_FALSE(j.cbContas->isEnabled());
    digitar(j.EdtDocumento, QStringLiteral("DOC1"));
    // A zero value is accepted in the field and refused only on saving.
    digitar(j.EdtValor, QStringLiteral("0,00"));
    digitar(j.EdtHistorico, QStringLiteral("TED RECEBIDA"));
    capturar(j, "livro-contacorrente-nova");
    dialogos.responder(Dialogos::Ok);
    j.BtnGravar->click();
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("O valor do lançamento deve ser maior que zero."));
    EXPECT_EQ(ler(QStringLiteral("select count(*) from CONTACORRENTE")), QStringLiteral("3"));
    // After the refusal the new line is still open with what was typed, so only the value has to
    // be corrected.
    ASSERT_EQ(j.controle().dados().state(), ds::DataSetState::Insert);
    digitar(j.EdtValor, QStringLiteral("250,10"));
    j.BtnGravar->click();
    EXPECT_EQ(ler(QStringLiteral("select list(CC_SEQ || ' ' || CC_TIPO || ' ' || CC_VALOR || ' ' || CC_COBRANCA || ' ' || CC_HISTORICO) "
                                 "from CONTACORRENTE where CC_DOCUMENTO = 'DOC1'")),
              QStringLiteral("3 E 250.10 8 TED RECEBIDA"));
    EXPECT_EQ(j.controle().dados().state(), ds::DataSetState::Browse);
    // The screen ends on the stored line and shows the number the ledger gave it.
    EXPECT_EQ(j.controle().dados().field(QStringLiteral("CC_SEQ")).asInteger(), 3);
    EXPECT_FALSE(j.EdtData->isEnabled());
}

// Covers two moments of refusal: a wrong account is caught on leaving its field, a missing account
// or unknown centre on saving.
TEST_F(CadLivroTest, ABankLineWithoutAccountOrACashLineWithAnUnknownCentreIsRefused)
{
    {
        TFrm_Cad_Livro &j = abrir(Razao::Livro::ContaCorrente);
        j.BtnIncluir->click();  // all agencies: no default account is put
        EXPECT_TRUE(j.EdtConta->text().isEmpty());
        digitar(j.EdtValor, QStringLiteral("10,00"));
        dialogos.responder(Dialogos::Ok);
        j.BtnGravar->click();
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Informe a conta bancária do lançamento."));
        // The answer is set before typing because the Tab inside digitar already brings the
        // message.
        dialogos.responder(Dialogos::Ok);
        // Account 6 has a row in CONFIGURACOES_COBRANCA, but with CC_GERARCOBRANCA 'S', so the
        // book does not take it.
        digitar(j.EdtConta, QStringLiteral("6"));  // a collection account
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Desculpe, não existe nenhuma conta bancária informada com este código!"));
        EXPECT_TRUE(j.EdtConta->text().isEmpty());
        // Closes the screen with the new line still open; the bank count at the end shows that
        // this stores nothing.
        delete janela.data();
    }
    TFrm_Cad_Livro &j = abrir(Razao::Livro::Caixa);
    j.BtnIncluir->click();
    digitar(j.EdtValor, QStringLiteral("10,00"));
    digitar(j.EdtCentro, QStringLiteral("99"));
    dialogos.responder(Dialogos::Ok);
    j.BtnGravar->click();
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Centro de custo não cadastrado."));
    EXPECT_EQ(ler(QStringLiteral("select count(*) from CAIXA")), QStringLiteral("5"));
    EXPECT_EQ(ler(QStringLiteral("select count(*) from CONTACORRENTE")), QStringLiteral("3"));
}

// In blank mode the list is not filled with the whole book after saving: only the new line
// appears, found by its date and number.
TEST_F(CadLivroTest, InBlankModeANewCashLineIsShownAloneWithItsLabel)
{
    // Switched on before the screen opens, so that it starts in this mode.
    m.cadastrosEmBranco(true);
    TFrm_Cad_Livro &j = abrir(Razao::Livro::Caixa);
    j.cbAgenciaNome->setCurrentIndex(3);  // ZONA SUL
    j.BtnIncluir->click();
    ASSERT_EQ(j.controle().dados().state(), ds::DataSetState::Insert);
    // A cash line takes over the agency chosen in the selector: item 3 gives code 2.
    EXPECT_EQ(j.EdtAgencia->text(), QStringLiteral("2"));
    digitar(j.EdtValor, QStringLiteral("12,34"));
    digitar(j.EdtHistorico, QStringLiteral("XEROX"));
    // Button 1 of the group is the exit; the stored type below is "S".
    j.GrupoTipo->button(1)->click();
    capturar(j, "livro-caixa-nova");
    j.BtnGravar->click();
    EXPECT_EQ(listadas(), QStringLiteral("14/4"));
    EXPECT_EQ(j.controle().lblFiltro, QStringLiteral("Data igual a 14/03/2025 Sequencial igual a 4"));
    EXPECT_EQ(ler(QStringLiteral("select CX_TIPO || ' ' || CX_VALOR || ' ' || CX_AGENCIA from CAIXA where CX_SEQ = 4")),
              QStringLiteral("S 12.34 2"));
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
}

// The date is checked before the question: yesterday's line brings only the refusal, today's line
// the confirmation.
TEST_F(CadLivroTest, TheBankDeletesTodaysLineOnlyAndTheCashNone)
{
    TFrm_Cad_Livro &j = abrir(Razao::Livro::ContaCorrente);
    irPara(13, 1);
    dialogos.responder(Dialogos::Ok);
    j.BtnExcluir->click();
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Desculpe, permitido apenas alteração em lançamentos da data atual!"));
    irPara(14, 1);
    // Yes must be answered for the deletion to go on.
    dialogos.responder(Dialogos::Sim);
    j.BtnExcluir->click();
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Deseja realmente excluir este registro?"));
    // The inner select sorts the rows first, so that the joined text has a steady order. Only 14/1
    // is gone.
    EXPECT_EQ(ler(QStringLiteral("select list(extract(day from CC_DATA) || '/' || CC_SEQ) from (select * from CONTACORRENTE order by CC_DATA, CC_SEQ)")), QStringLiteral("13/1,14/2"));
    delete janela.data();

    TFrm_Cad_Livro &caixa = abrir(Razao::Livro::Caixa);
    irPara(14, 1);
    // The cash screen has no delete button to click, so the key is tried on a line of today
    // instead.
    QTest::keyClick(&caixa, Qt::Key_F9);
    EXPECT_EQ(ler(QStringLiteral("select count(*) from CAIXA")), QStringLiteral("5"));
}

// Today's bank line of a receivable's settlement stays with its settlement:
// refused before the question, by the screen and by the book chain alike.
TEST_F(CadLivroTest, ALineASettlementKeepsIsNotDeletedByHand)
{
    // Origin kind 'R' with code 57 ties the line to a receivable. It is dated today, so the date
    // rule cannot be what refuses it.
    m.executar(QStringLiteral("insert into CONTACORRENTE (CC_DATA, CC_SEQ, CC_TIPO, CC_VALOR, CC_HISTORICO, CC_COBRANCA, CC_RECLOCPRO, "
                              "CC_CODIGO) values ('2025-03-14', 3, 'E', 250, 'QUITACAO', 9, 'R', 57)"));
    TFrm_Cad_Livro &j = abrir(Razao::Livro::ContaCorrente);
    irPara(14, 3);
    const QString recusa = QStringLiteral("Este lançamento é da quitação de uma conta a receber e não pode ser excluído aqui: "
                                          "estorne ou exclua a operação que o gerou.");
    dialogos.responder(Dialogos::Ok);
    j.BtnExcluir->click();
    // The whole list is compared, so the question whether to delete was never asked.
    EXPECT_EQ(dialogos.textos(), QStringList{recusa});
    // Calls the dataset directly, past the screen's own check, to show that the book refuses as
    // well.
    EXPECT_THROW(j.controle().dados().deleteRecord(), Razao::LancamentoRecusado);
    EXPECT_EQ(ler(QStringLiteral("select count(*) from CONTACORRENTE where CC_SEQ = 3")), QStringLiteral("1"));
}

// Nor is it corrected by hand: typing says so once, and the book chain
// refuses its edit. A free line's correction is stored by the ledger, which
// reads the stored line again: one an operation took over after the edit
// began is refused with nothing changed.
TEST_F(CadLivroTest, ALineASettlementKeepsIsNotChangedByHandAndAFreeOneChangesThroughTheLedger)
{
    // The same kind of line as in the deletion test: dated today, so only its origin can stop the
    // change.
    m.executar(QStringLiteral("insert into CONTACORRENTE (CC_DATA, CC_SEQ, CC_TIPO, CC_VALOR, CC_HISTORICO, CC_COBRANCA, CC_RECLOCPRO, "
                              "CC_CODIGO) values ('2025-03-14', 3, 'E', 250, 'QUITACAO', 9, 'R', 57)"));
    TFrm_Cad_Livro &j = abrir(Razao::Livro::ContaCorrente);
    irPara(14, 3);
    j.PageControl1->setCurrentWidget(j.TSCadastro);
    dialogos.responder(Dialogos::Ok);
    j.EdtHistorico->setFocus();
    QTest::keyClicks(j.EdtHistorico, QStringLiteral("ABC"));
    // Three keys, one message, as with yesterday's line.
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Este lançamento é da quitação de uma conta a receber e não pode ser alterado aqui: "
                                                            "estorne ou exclua a operação que o gerou.")});
    EXPECT_EQ(j.controle().dados().state(), ds::DataSetState::Browse);
    // Past the screen, the dataset refuses already at the start of the edit, not only on storing.
    EXPECT_THROW(j.controle().dados().edit(), Razao::LancamentoRecusado);
    EXPECT_EQ(ler(QStringLiteral("select CC_HISTORICO from CONTACORRENTE where CC_SEQ = 3")), QStringLiteral("QUITACAO"));
    delete janela.data();

    // Forgets the refusal above, so the texts printed if the next save fails are its own.
    dialogos.limpar();
    TFrm_Cad_Livro &caixa = abrir(Razao::Livro::Caixa);
    irPara(14, 1);
    caixa.PageControl1->setCurrentWidget(caixa.TSCadastro);
    // Typing starts the edit by itself; no button is needed for a line of today that no operation
    // keeps.
    digitar(caixa.EdtValor, QStringLiteral("35,50"));
    digitar(caixa.EdtHistorico, QStringLiteral("PINTURA FACHADA"));
    caixa.BtnGravar->click();
    EXPECT_EQ(caixa.controle().dados().state(), ds::DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();
    // Type, centre and agency must survive the change of value and history. coalesce is needed
    // because joining a null origin would make the whole text null.
    EXPECT_EQ(ler(QStringLiteral("select CX_TIPO || ' ' || CX_VALOR || ' ' || CX_HISTORICO || ' ' || CX_CENTRODECUSTOS || ' ' || CX_AGENCIA "
                                 "|| ' ' || coalesce(CX_RECLOCPRO, '-') from CAIXA where CX_DATA = '2025-03-14' and CX_SEQ = 1")),
              QStringLiteral("S 35.50 PINTURA FACHADA 3 1 -"));

    irPara(14, 2);
    digitar(caixa.EdtHistorico, QStringLiteral("VIDRO NOVO"));
    // The edit must be open before the row is changed underneath, or the test would show the
    // refusal at its start instead of on saving.
    ASSERT_EQ(caixa.controle().dados().state(), ds::DataSetState::Edit);
    // Plays an operation that takes the line over in the meantime. The screen still holds the
    // values read earlier, without an origin.
    m.executar(QStringLiteral("update CAIXA set CX_RECLOCPRO = 'S', CX_CODIGO = 8 where CX_DATA = '2025-03-14' and CX_SEQ = 2"));
    dialogos.responder(Dialogos::Ok);
    caixa.BtnGravar->click();
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Este lançamento é do pagamento de uma conta a pagar e não pode ser alterado aqui: "
                                                      "estorne ou exclua a operação que o gerou."));
    // The refused edit stays open, so the typed text is not lost to the user.
    EXPECT_EQ(caixa.controle().dados().state(), ds::DataSetState::Edit);
    EXPECT_EQ(ler(QStringLiteral("select CX_HISTORICO from CAIXA where CX_DATA = '2025-03-14' and CX_SEQ = 2")), QStringLiteral("VIDRO"));
    // Ends the edit that was left open before the fixture deletes the screen.
    caixa.controle().dados().cancel();
}

// Money going out is paid by the agency, so its name and document fill the payer; for money coming
// in the payer is left empty.
TEST_F(CadLivroTest, TheReceiptOfAnExitHasTheAgencyPayingAndOfAnEntryNoPayer)
{
    m.executar(QStringLiteral("update CONFIGURACOES set CF_NOMEIMOB = 'IMOBILIÁRIA VELQ', CF_CNPJ = '12345678000199'"));
    // Closed and opened again so that the dataset reads the row just updated by SQL.
    m.dm.cds_configuracoes.close();
    m.dm.cds_configuracoes.open();
    TFrm_Cad_Livro &j = abrir(Razao::Livro::Caixa);
    irPara(13, 2);
    DadosRecibo saida = j.DadosDoRecibo();
    EXPECT_EQ(saida.pagante.nome, QStringLiteral("IMOBILIÁRIA VELQ"));
    EXPECT_TRUE(saida.pagante.juridica);
    EXPECT_EQ(saida.pagante.documento, QStringLiteral("12345678000199"));
    // The seeded value 40 is 4000 cents.
    EXPECT_EQ(saida.valor, Currency::fromCents(4000));
    // The history is followed by the line's number in brackets.
    EXPECT_EQ(saida.referente, QStringLiteral("REPASSE (lançamento 2)"));
    irPara(13, 1);
    EXPECT_TRUE(j.DadosDoRecibo().pagante.nome.isEmpty());
    bool visto = false;
    // Must be in place before the click, because the button opens a modal dialog and does not
    // return until it is closed. The callback rejects it, so the test can go on.
    EsperaModal<TFrm_PreencheDocumentos> fechar([&visto](TFrm_PreencheDocumentos &d) {
        visto = true;
        d.reject();
    });
    j.BtnRecibo->click();
    // Without this the test would also pass if no dialog had opened.
    EXPECT_TRUE(visto);
}

TEST_F(CadLivroTest, TheReportButtonRunsTheBooksReportAction)
{
    QStringList executadas;
    // Replaces the real executor, so the action's name is only noted down and no report runs.
    ExecucaoAcoes::DefinirExecutor([&executadas](const QString &acao, bool) { executadas << acao; });
    for (Razao::Livro livro : {Razao::Livro::Caixa, Razao::Livro::ContaCorrente}) {
        abrir(livro).BtnLivro->click();
        delete janela.data();
    }
    // Removed before executadas goes out of scope, since the callback refers to it.
    ExecucaoAcoes::DefinirExecutor({});
    EXPECT_EQ(executadas, (QStringList{QStringLiteral("Rel_LivroCaixa"), QStringLiteral("Rel_ContaCorrente")}));
}

TEST_F(CadLivroTest, BothActionsOpenTheirScreenOnce)
{
    // A window with its own action registry. The screens it opens are not held in janela, so they
    // go with it and not through the fixture's destructor.
    JanelaAcoesTeste principal(JanelaAcoesTeste::NenhumaJanela);
    RegistrarJanelasLivros(principal.registro(), [this] { return &m.dm; });
    for (const char *nome : {"Cad_Caixa", "FContaCorrente"}) {
        QAction *acao = principal.acao(QString::fromLatin1(nome));
        // Stops the test when the action is not registered, since the pointer is used right below.
        ASSERT_TRUE(acao) << nome;
        EXPECT_TRUE(acao->isEnabled()) << nome;
        acao->trigger();
        acao->trigger();  // brings the open one forward
        QApplication::processEvents();
    }
    QStringList titulos;
    for (QMdiSubWindow *w : principal.area()->subWindowList())
        titulos << w->widget()->windowTitle();
    // Sorted so that the order of the windows does not matter. Exactly two titles prove that the
    // second trigger of each action opened nothing new.
    titulos.sort();
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("CAIXA - Lançamentos"), QStringLiteral("CONTA CORRENTE - Lançamentos")}));
}

// Each look-up is answered with its first row by name, so the expected values follow from the
// alphabet and not from the codes.
TEST_F(CadLivroTest, TheLookUpsFillTheNewLineAndItIsStoredWithTheirValues)
{
    // The fixture seeds no histories, and the look-up needs a row to choose.
    m.executar(QStringLiteral("insert into HISTORICOS (HS_CODIGO, HS_DESCRICAO) values (1, 'COMPRA DE MATERIAL')"));
    const auto consultar = [this](const std::function<void()> &abrirConsulta) {
        QString titulo;
        // Prepared before the look-up opens, because opening it holds the caller until a row is
        // chosen. The title is written through the pointer in the meantime.
        EscolherNaConsulta(&titulo);  // the first row by name
        abrirConsulta();
        // The screen is the active window again once the look-up is gone.
        janela->activateWindow();
        // The next step sets focus and sends keys, which needs the screen to be active again.
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela.data()));
        return titulo;
    };
    {
        TFrm_Cad_Livro &j = abrir(Razao::Livro::Caixa);
        j.BtnIncluir->click();
        ASSERT_EQ(j.controle().dados().state(), ds::DataSetState::Insert);
        EXPECT_EQ(consultar([&j] {
                      j.EdtHistorico->setFocus();
                      QTest::keyClick(j.EdtHistorico, Qt::Key_F3);
                  }),
                  QStringLiteral("HISTÓRICOS - Consulta"));
        EXPECT_EQ(consultar([&j] { j.BtnCentro->click(); }), QStringLiteral("CENTRO DE CUSTO - Consulta"));
        EXPECT_EQ(consultar([&j] { j.BtnAgencia->click(); }), QStringLiteral("AGÊNCIAS - Consulta"));
        EXPECT_EQ(j.EdtHistorico->text(), QStringLiteral("COMPRA DE MATERIAL"));
        // First by name among the three centres, although its code 5 is the highest.
        EXPECT_EQ(j.EdtCentroDescricao->text(), QStringLiteral("ALUGUÉIS"));
        EXPECT_EQ(j.EdtAgenciaNome->text(), QStringLiteral("CENTRO"));
        // isVisibleTo asks about the label within its tab, so the result does not depend on which
        // tab is in front.
        EXPECT_FALSE(j.LblAvisoAgencia->isVisibleTo(j.TSCadastro));
        digitar(j.EdtValor, QStringLiteral("8,00"));
        j.BtnGravar->click();
        EXPECT_EQ(ler(QStringLiteral("select CX_HISTORICO || ' ' || CX_CENTRODECUSTOS || ' ' || CX_AGENCIA from CAIXA where CX_SEQ = 4")),
                  QStringLiteral("COMPRA DE MATERIAL 5 1"));
        delete janela.data();
    }
    TFrm_Cad_Livro &j = abrir(Razao::Livro::ContaCorrente);
    j.BtnIncluir->click();
    EXPECT_EQ(consultar([&j] { j.BtnConta->click(); }), QStringLiteral("Conta Bancária - Consulta"));
    // IMOB CENTRO comes before IMOB SEM and IMOB SUL, so account 7 is taken.
    EXPECT_EQ(j.EdtConta->text().toInt(), 7);
    EXPECT_TRUE(j.EdtContaRotulo->text().contains(QStringLiteral("IMOB CENTRO")));
    digitar(j.EdtValor, QStringLiteral("9,00"));
    j.BtnGravar->click();
    EXPECT_EQ(ler(QStringLiteral("select CC_COBRANCA from CONTACORRENTE where CC_SEQ = 3")), QStringLiteral("7"));
    EXPECT_TRUE(dialogos.pedidos().isEmpty()) << dialogos.textos().join(u'|').toStdString();
}

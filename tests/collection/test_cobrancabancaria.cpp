// The bank collection screen: search, commands, reactivation and the
// commands other libraries install.
#include "Captura.h"
#include "CodigosPdf.h"
#include "FiltroEmPdf.h"
#include "LeituraArquivos.h"
#include "CobrancaTeste.h"
#include "EsperaModal.h"
#include "GravadorAreaTrabalho.h"
#include "GravadorDialogos.h"
#include "PastaTemporariaPropria.h"
#include "RegistroPreservado.h"
#include "RelogioTeste.h"
#include "ServidorHttpTeste.h"

#include "boleto/UBoletoTitulo.h"
#include "collection/CorridaBoletos.h"
#include "collection/ArquivosRemessa.h"
#include "collection/RemessaCobranca.h"
#include "collection/UCobrancaBancaria_SelecionaConta.h"
#include "platform/data/Conexao.h"
#include "shell/email/UEMail.h"
#include "common/forms/RegistroJanelas.h"
#include "collection/UBoletoInstrucao.h"
#include "collection/UCobrancaBancariaSegudaVia.h"
#include "collection/UCobrancaBancaria.h"
#include "collection/UFiltroCobranca.h"
#include "common/data/UDMReport.h"
#include "common/library/ArquivosIni.h"
#include "common/library/DireitosUsuario.h"
#include "platform/report/JanelaVisualizacao.h"
#include "platform/ui/DbGrid.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QRegularExpression>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QDirIterator>
#include <QListWidget>
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace cobrancabancaria_teste {

// Rows that stop after the issue date take the defaults below, so {0, "100", "ATIVO", 1,
// "2025-03-01"} is a title never sent, of rental origin, with its receipt open. New members belong
// at the end with a default, or the shorter rows change meaning.
struct Titulo
{
    // Together with numero this is the title's key. Our-numbers repeat across accounts here (0/15
    // and 3/15, 0/5 and 3/5), so a statement that selects by number alone touches two titles.
    int conta;
    const char *numero;
    const char *situacao;
    int locacao;  // 0: none
    const char *emissao;
    // Empty stands for a title not yet put in a remittance file. The provider's titles carry a
    // fixed marker here instead of a file name, and several rules on the screen turn on that
    // marker.
    const char *arquivo = "";
    const char *origem = "LOCACAO";
    // "S" on a manual write-off means its receipt was settled with it, which is what makes the
    // screen refuse to reactivate the title.
    const char *recibo = "N";
};

// Titles of the main account, of account 3 (also holding 15) and of account
// 1234; one provider title; a written-off one with its receipt settled.
struct Cobranca
{
    DataModuloTeste m;
    GravadorDialogos dialogos;
    // Today is held at 10 March 2025. The default search interval is today's issue date, so the
    // titles issued on 2025-03-10 are the ones it finds, and file names and fine dates checked
    // further on follow from the same day.
    RelogioTeste relogio{QDate(2025, 3, 10)};

    // The rentals are prepared first because the titles point at rentals 1 to 3. The accounts come
    // next and the titles last; derived fixtures add to this state in their own constructors,
    // which run after this one.
    Cobranca()
    {
        PrepararLocacoesCobranca(m);
        m.executar("insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_COBRANCACODIGOBANCO, CC_COBRANCACODIGOAGENCIA, "
                   "CC_COBRANCABANCONUMEROCONTA) values (3, 'S', '756 - Sicoob', '3003', '77')");
        m.executar("insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_COBRANCACODIGOBANCO, CC_COBRANCACODIGOAGENCIA, "
                   "CC_COBRANCABANCONUMEROCONTA) values (1234, 'S', '000 - Pixapay Boleto', '1', '2')");
        // An account that does not issue collections ('N'). It is there to be left out: the
        // account list checked in the first search test has no line for 9.
        m.executar("insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_COBRANCACODIGOBANCO) values (9, 'N', '341 - Itau')");
        // The numbers are picked to tell numeric from text comparison. As text "1000" lies between
        // "100" and "199", and "5" lies between "10" and "9"; by value neither does. Numbers 15
        // and 5 exist in two accounts to prove that the account is part of the key.
        const Titulo titulos[] = {
            {0, "15", "ATIVO", 1, "2025-03-10", "CB0301.TXT"},
            {3, "15", "LIQUIDADO", 2, "2025-03-10", "CB0302.TXT"},
            {0, "100", "ATIVO", 1, "2025-03-01"},
            {0, "199", "BAIXADO", 2, "2025-03-01"},
            {0, "1000", "PROTESTADO", 3, "2025-03-01", "CB0303.TXT"},
            {0, "5", "BAIXADOMAN", 1, "2025-02-01"},
            {3, "5", "BAIXADOMAN", 2, "2025-02-01", "", "LOCACAO", "S"},
            {0, "7", "ATIVO", 0, "2025-03-10", "", "CONTA REC"},
            {1234, "880001", "ATIVO", 3, "2025-03-10", "Pixapay"},
        };
        for (const Titulo &t : titulos)
            inserir(t);
    }

    // Writes the title and one item for it. Amounts, due dates and payer details stay unset and
    // are filled in by the derived fixtures, so a title inserted after such an update has to be
    // completed separately.
    void inserir(const Titulo &t)
    {
        SqlQuery q(m.db());
        // The doubled quote is SQL's escape, so the payer is stored with a single apostrophe and
        // an ampersand. The sent flag starts at 'S' so that a reactivation can be seen to turn it
        // to 'N'.
        q.setSql(QStringLiteral("insert into REMESSA (RM_CONTA, RM_NOSSONUMERO, RM_SITUACAO, RM_LOCACAO, RM_DOCUMENTODATA, RM_REMESSANOME, "
                                "RM_ORIGEM, RM_RECIBOBAIXAMANUAL, RM_SACADONOME, RM_DATAPGTO, RM_VALORPAGO, RM_ENVIADOSITE) "
                                "values (:C, :N, :S, :L, :D, :A, :O, :R, 'D''ÁVILA & FILHOS', :P, :V, 'S')"));
        q.setParam(QStringLiteral("C"), t.conta);
        q.setParam(QStringLiteral("N"), QString::fromLatin1(t.numero));
        q.setParam(QStringLiteral("S"), QString::fromLatin1(t.situacao));
        // Rental 0 becomes a typed null rather than the number 0, so a receivable's title has no
        // rental at all instead of pointing at a rental that does not exist.
        q.setParam(QStringLiteral("L"), t.locacao ? QVariant(t.locacao) : QVariant(QMetaType::fromType<int>()));
        q.setParam(QStringLiteral("D"), QDate::fromString(QString::fromLatin1(t.emissao), Qt::ISODate));
        q.setParam(QStringLiteral("A"), QString::fromLatin1(t.arquivo));
        q.setParam(QStringLiteral("O"), QString::fromLatin1(t.origem));
        q.setParam(QStringLiteral("R"), QString::fromLatin1(t.recibo));
        // The prefix test covers both BAIXADO and BAIXADOMAN. Those and LIQUIDADO get a payment on
        // 5 March 2025 of 500; the other states get nulls. The payment date search relies on it
        // and finds exactly 0/5, 3/5, 3/15 and 0/199.
        const bool pago = QByteArray(t.situacao).startsWith("BAIXADO") || QByteArray(t.situacao) == "LIQUIDADO";
        q.setParam(QStringLiteral("P"), pago ? QVariant(QDate(2025, 3, 5)) : QVariant(QMetaType::fromType<QDate>()));
        q.setParam(QStringLiteral("V"), pago ? QVariant(500) : QVariant(QMetaType::fromType<int>()));
        q.execSql();
        SqlQuery i(m.db());
        i.setSql(QStringLiteral("insert into REMESSAITEM (RI_CONTA, RI_NOSSONUMERO, RI_ITEM, RI_TIPO, RI_LOCACAO, RI_DESCRICAO) "
                                "values (:C, :N, 1, 'A', :L, :T)"));
        i.setParam(QStringLiteral("C"), t.conta);
        i.setParam(QStringLiteral("N"), QString::fromLatin1(t.numero));
        i.setParam(QStringLiteral("L"), t.locacao ? QVariant(t.locacao) : QVariant(QMetaType::fromType<int>()));
        // The text carries the full key, for example "ITEM 3/15", so a test can tell whether the
        // items shown belong to the right account when two titles share a number.
        i.setParam(QStringLiteral("T"), QStringLiteral("ITEM %1/%2").arg(t.conta).arg(QString::fromLatin1(t.numero)));
        i.execSql();
    }
};

// The listed titles as "account/our-number", in list order.
QStringList Listados(TFrm_CobrancaBancaria &t)
{
    QStringList r;
    // A closed list and an open list without rows both give an empty result. Tests that need to
    // tell them apart check isActive() themselves.
    if (!t.Titulos.isActive())
        return r;
    // The walk leaves the cursor at the end, while the screen's commands follow the current title.
    // The bookmark puts it back so that reading the list does not change what the next click acts
    // on.
    const ds::Bookmark marca = t.Titulos.bookmark();
    for (t.Titulos.first(); !t.Titulos.eof(); t.Titulos.next())
        r << QStringLiteral("%1/%2").arg(t.Titulos.field(QStringLiteral("RM_CONTA")).asInteger())
                 .arg(t.Titulos.field(QStringLiteral("RM_NOSSONUMERO")).asString().trimmed());
    t.Titulos.gotoBookmark(marca);
    return r;
}

// Walks from the first row and stops with the cursor on the match, which is how the tests choose
// the title that the next command works on. When nothing matches the cursor is left at the end, so
// callers assert the result before they click.
bool IrPara(TFrm_CobrancaBancaria &t, const QString &chave)
{
    for (t.Titulos.first(); !t.Titulos.eof(); t.Titulos.next())
        if (QStringLiteral("%1/%2").arg(t.Titulos.field(QStringLiteral("RM_CONTA")).asInteger())
                .arg(t.Titulos.field(QStringLiteral("RM_NOSSONUMERO")).asString().trimmed()) == chave)
            return true;
    return false;
}

void Todos(TFrm_CobrancaBancaria &t)
{
    // Index 0 switches the date interval off. Without it the default interval would restrict the
    // list to titles issued on the test day.
    t.CBIntervalo->setCurrentIndex(0);
    QTest::mouseClick(t.BtnPesquisa, Qt::LeftButton);
}

// Selecting the old content first makes the typed text replace it. Real key events pass through
// the field's own input handling, which setText would skip; the text is taken as UTF-8.
void Digitar(QLineEdit *e, const char *texto)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, QString::fromUtf8(texto));
}

// The row is counted from 0, so a caller starting from recNo(), which counts from 1, subtracts
// one. The single click comes first so that the row is current by the time the double click is
// handled.
void DuploClique(TFrm_CobrancaBancaria &t, int linha)
{
    const QPoint ponto = t.GridTitulos->visualRect(t.GridTitulos->model()->index(linha, 1)).center();
    QTest::mouseClick(t.GridTitulos->viewport(), Qt::LeftButton, {}, ponto);
    QTest::mouseDClick(t.GridTitulos->viewport(), Qt::LeftButton, {}, ponto);
}

// The screen's commands start uninstalled whatever an earlier test of this
// program installed, and are given back afterwards.
struct AcoesInstaladas
{
    // A copy taken by the member initializer, which runs before the constructor body empties the
    // shared table. Swapping this for a reference or an assignment after the reset would restore
    // an empty table in the destructor.
    AcoesTitulos antes = AcoesDosTitulos();
    AcoesInstaladas() { AcoesDosTitulos() = {}; }
    ~AcoesInstaladas() { AcoesDosTitulos() = antes; }
};

// The first screen is used to check the opening state and the account list. The cases then open a
// new screen each, so a filter set by one cannot leak into the next and each lambda sets just what
// differs from the defaults.
TEST(CobrancaBancaria, SearchBindsEachFilterAndComparesOurNumbersByKey)
{
    Cobranca c;
    TFrm_CobrancaBancaria t(c.m.dm);
    t.show();
    EXPECT_EQ(t.windowTitle().toStdString(), "COBRANÇA BANCÁRIA - Títulos");
    EXPECT_FALSE(t.Titulos.isActive()) << "opened from the menu, nothing is listed until Filtrar";
    EXPECT_EQ(t.LblRegistros->text(), QStringLiteral("Informe o filtro e clique em Filtrar (ou tecle Enter) para listar os títulos."));
    QStringList contas;
    // The cases below choose accounts by index, so this order matters to them: 0 is every account,
    // 1 the main account (code 0), 2 account 3 and 3 account 1234. Codes are padded to three
    // digits, and a four-digit code is shown whole.
    for (int i = 0; i < t.CBConta->count(); ++i)
        contas << t.CBConta->itemText(i);
    EXPECT_EQ(contas, (QStringList{"Todas", "000 - 001 - 1234 - 5678", "003 - 756 - Sicoob - 3003 - 77", "1234 - 000 - Pixapay Boleto - 1 - 2"}));

    struct Caso
    {
        const char *nome;
        std::function<void(TFrm_CobrancaBancaria &)> preencher;
        // Compared in list order as well as in content. The order runs by the value of the
        // our-number and then by account: 7 comes before 15, and 0/15 before 3/15.
        QStringList esperados;
    };
    // The index is captured by value because the returned function runs later, in the loop, when
    // the argument of this call no longer exists.
    const auto conta = [](int indice) { return [indice](TFrm_CobrancaBancaria &t) { t.CBConta->setCurrentIndex(indice); }; };
    const Caso casos[] = {
        {"issue date today (the default interval)", [](TFrm_CobrancaBancaria &) {}, {"0/7", "0/15", "3/15", "1234/880001"}},
        {"a typed our-number overrides every other filter",
         [](TFrm_CobrancaBancaria &t) {
             t.EdtNossoNumero->setText(QStringLiteral(" 015 "));
             t.CBExibir->setCurrentIndex(2);
             t.EdtLocacao->setText(QStringLiteral("3"));
             t.CBConta->setCurrentIndex(3);
             t.CbOrigem->setCurrentIndex(1);
         },
         {"0/15", "3/15"}},
        {"range 100-199 leaves out 1000",
         [](TFrm_CobrancaBancaria &t) {
             // Both ends are included: 100 and 199 are listed. A text comparison would let 1000 in
             // as well, since it sorts after "100" and before "199".
             t.CBIntervalo->setCurrentIndex(0);
             t.edtnossonumerode->setText(QStringLiteral("100"));
             t.edtnossonumeroate->setText(QStringLiteral("199"));
         },
         {"0/100", "0/199"}},
        {"range 10-9 is empty, not 5",
         [](TFrm_CobrancaBancaria &t) {
             // The lower bound is above the upper one, so no number fits. Compared as text the
             // range would not be empty, because "5" and "7" sort after "10" and before "9".
             t.CBIntervalo->setCurrentIndex(0);
             t.edtnossonumerode->setText(QStringLiteral("10"));
             t.edtnossonumeroate->setText(QStringLiteral("9"));
         },
         {}},
        {"the main account's line selects account 0", conta(1), {"0/7", "0/15"}},
        {"account 3", conta(2), {"3/15"}},
        {"a four-digit account", conta(3), {"1234/880001"}},
        {"second Protestado as the first",
         [](TFrm_CobrancaBancaria &t) {
             t.CBIntervalo->setCurrentIndex(0);
             t.CBExibir->setCurrentIndex(10);
         },
         {"0/1000"}},
        {"not sent: empty file name",
         [](TFrm_CobrancaBancaria &t) {
             // Choice 11 looks at the file name alone and not at the state, which is why the
             // written-off 0/5, 3/5 and 0/199 are listed beside the pending ones. The provider
             // title is left out because its marker fills that column.
             t.CBIntervalo->setCurrentIndex(0);
             t.CBExibir->setCurrentIndex(11);
         },
         {"0/5", "3/5", "0/7", "0/100", "0/199"}},
        {"rental and manual write-offs",
         [](TFrm_CobrancaBancaria &t) {
             t.CBIntervalo->setCurrentIndex(0);
             // Filters add up: rental 1 has 0/15, 0/100 and 0/5, and of those only 0/5 is a manual
             // write-off.
             t.EdtLocacao->setText(QStringLiteral("1"));
             t.CBExibir->setCurrentIndex(4);
         },
         {"0/5"}},
        {"rental range and receivables origin",
         [](TFrm_CobrancaBancaria &t) {
             t.CBIntervalo->setCurrentIndex(1);
             // Rental bounds are inclusive too. Of the titles issued today 0/15 belongs to rental
             // 1 and 0/7 to none, which leaves 3/15 of rental 2 and 1234/880001 of rental 3.
             t.edtLocacaoDe->setText(QStringLiteral("2"));
             t.edtLocacaoAte->setText(QStringLiteral("3"));
             t.CbOrigem->setCurrentIndex(2);
         },
         {"3/15", "1234/880001"}},
        {"payment date interval",
         [](TFrm_CobrancaBancaria &t) {
             t.CBIntervalo->setCurrentIndex(3);
             // Only the start date is changed. The paid titles all carry 5 March, so the case also
             // shows that the first day of the interval is included.
             t.EdtDataIni->setText(QStringLiteral("05/03/2025"));
         },
         {"0/5", "3/5", "3/15", "0/199"}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TFrm_CobrancaBancaria tela(c.m.dm);
        tela.show();
        caso.preencher(tela);
        QTest::mouseClick(tela.BtnPesquisa, Qt::LeftButton);
        EXPECT_EQ(Listados(tela), caso.esperados);
    }
    // None of the searches raised a message, not even the reversed range: an interval that matches
    // nothing is a valid search, unlike the malformed filters of the next test.
    EXPECT_TRUE(c.dialogos.pedidos().isEmpty());
}

// Each case first lists every title and then spoils one field, so that the check on isActive()
// proves a refused search closes the list that was open instead of leaving old rows on view under
// new filters.
TEST(CobrancaBancaria, BadFiltersSayWhyAndListNothing)
{
    Cobranca c;
    struct Caso
    {
        // A pointer to member lets the table name the field, which is bound to the case's own
        // screen when the text is set.
        QLineEdit *TFrm_CobrancaBancaria::*campo;
        const char *texto;
        const char *mensagem;
    };
    // A day that does not exist, a date mask left blank and a number with a letter in it. The
    // first two share the message about dates, the third has the general wording, and the three
    // share one title.
    const Caso casos[] = {
        {&TFrm_CobrancaBancaria::EdtDataFim, "31/02/2025", "Data Inválida, por favor, verifique os campos e informe-os corretamente."},
        {&TFrm_CobrancaBancaria::EdtDataIni, "  /  /    ", "Data Inválida, por favor, verifique os campos e informe-os corretamente."},
        {&TFrm_CobrancaBancaria::EdtNossoNumero, "12A", "Por favor, verifique os campos e informe-os corretamente."},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.texto);
        TFrm_CobrancaBancaria t(c.m.dm);
        t.show();
        Todos(t);
        ASSERT_TRUE(t.Titulos.isActive());
        t.CBIntervalo->setCurrentIndex(1);
        (t.*caso.campo)->setText(QString::fromUtf8(caso.texto));
        // The answer is queued before the click because the message box opens, and has to be
        // answered, while the click is still being processed.
        c.dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(t.BtnPesquisa, Qt::LeftButton);
        EXPECT_EQ(c.dialogos.ultimo().texto.toStdString(), caso.mensagem);
        EXPECT_EQ(c.dialogos.ultimo().titulo.toStdString(), "Atenção (Preenchimento de Campos)");
        EXPECT_FALSE(t.Titulos.isActive());
        EXPECT_FALSE(t.LblPesquisando->isVisible());
        EXPECT_FALSE(t.BtnEmail->isEnabled());
    }
    // A range field left with a text that is no whole number is emptied.
    TFrm_CobrancaBancaria t(c.m.dm);
    t.show();
    // Opens the second row of filters so that the range field is on view and can take the focus
    // and the keys sent next.
    t.btnMaisClick();
    Digitar(t.edtnossonumerode, "12-3");
    QTest::keyClick(t.edtnossonumerode, Qt::Key_Return);
    EXPECT_TRUE(t.edtnossonumerode->text().isEmpty());
}

// A remittance written to its temporary name and never renamed (a crash
// between the commit and the rename) is named in the warning panel when the
// screen opens.
TEST(CobrancaBancaria, AnUnfinishedRemittanceIsNamedInTheWarningPanel)
{
    Cobranca c;
    // The file is placed in a bank folder below the remittance folder, so the warning has to come
    // from looking into subfolders and not just at the top level.
    const QString pasta = PastaBaseRemessas() + QStringLiteral("/237");
    ASSERT_TRUE(QDir().mkpath(pasta));
    // The suffix is what marks the file as unfinished; the name before it is the one the finished
    // remittance would have had.
    const QString parcial = pasta + QStringLiteral("/CB150701.REM.parcial");
    {
        // The inner block closes the file, and so flushes it, before the screen is opened and
        // looks for it.
        QFile f(parcial);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("01REMESSA\r\n");
    }
    // Removes the file even when an assertion ends the test early, as the folder outlives this
    // test and a leftover would appear in the warnings of later screens. Running again after the
    // explicit removal below does no harm.
    const auto apaga = qScopeGuard([&parcial] { QFile::remove(parcial); });
    TFrm_CobrancaBancaria t(c.m.dm);
    t.show();
    EXPECT_TRUE(t.LblAviso->isVisible());
    // The panel can hold several warnings, one to a line. Splitting it checks that this one is a
    // complete line of its own, with the path in the platform's separators.
    EXPECT_TRUE(t.LblAviso->text().split(u'\n').contains(
        QStringLiteral("Arquivo de remessa não concluído (confira-o antes de enviá-lo ao banco): ") + QDir::toNativeSeparators(parcial)))
        << t.LblAviso->text().toStdString();
    QFile::remove(parcial);
    TFrm_CobrancaBancaria depois(c.m.dm);
    depois.show();
    EXPECT_FALSE(depois.LblAviso->text().contains(QStringLiteral("não concluído"))) << "once renamed or removed, no longer named";
}

// Tests the decision function alone, without a database or a screen. The inputs are the state, the
// file name, the receipt flag and whether the user may only consult; how the screen combines the
// answer with the installed routines is the next test's matter.
TEST(CobrancaBancaria, CommandsFollowStateOriginAndRight)
{
    struct Caso
    {
        const char *situacao, *arquivo, *recibo;
        bool consulta;
        // excluir título/múltiplos, títulos remessa, ">", remessa, baixar, reativar, whatsapp, baixar visível
        bool excluir, excluirRemessa, ultima, remessa, baixar, reativar, whatsapp, visivel;
    };
    // What the rows show: deletion by remittance needs a bank file name; the last-file and
    // remittance commands are off for provider titles, and WhatsApp is on just for them;
    // reactivation needs BAIXADOMAN; LIQUIDADO and BAIXADO cannot be written off. Consultation
    // changes the last column alone, so "baixar" may be true while its button is hidden.
    const Caso casos[] = {
        {"ATIVO", "", "N", false, true, false, true, true, true, false, false, true},
        {"ATIVO", "CB0301.TXT", "N", false, false, true, true, true, true, false, false, true},
        {"CONFIRMADO", "CB0301.TXT", "N", false, false, true, true, true, true, false, false, true},
        {"LIQUIDADO", "CB0301.TXT", "N", false, false, true, true, true, false, false, false, true},
        {"BAIXADO", "CB0301.TXT", "N", false, true, true, true, true, false, false, false, true},
        {"BAIXADOMAN", "", "N", false, true, false, true, true, true, true, false, true},
        {"BAIXADOMAN", "", "S", false, false, false, true, true, true, true, false, true},
        {"LIQUIDADO", "Pixapay", "N", false, true, false, false, false, false, false, true, true},
        {"ATIVO", "Pixapay", "N", true, true, false, false, false, true, false, true, false},
        {"ATIVO", "", "N", true, true, false, true, true, true, false, false, false},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(std::string(k.situacao) + " " + k.arquivo + " " + k.recibo + (k.consulta ? " C" : ""));
        const ComandosTitulo c = ComandosDoTitulo(LinhaTitulo{QStringLiteral("15"), QString::fromLatin1(k.situacao),
                                                              QString::fromLatin1(k.arquivo), QString::fromLatin1(k.recibo)},
                                                  k.consulta);
        // One column feeds both deletion commands, so the single and the multiple deletion are
        // held to the same rule.
        EXPECT_EQ(c.excluirTitulo, k.excluir);
        EXPECT_EQ(c.excluirMultiplos, k.excluir);
        EXPECT_EQ(c.excluirTitulosRemessa, k.excluirRemessa);
        EXPECT_EQ(c.excluirUltima, k.ultima);
        EXPECT_EQ(c.gerarRemessa, k.remessa);
        EXPECT_EQ(c.baixar, k.baixar);
        EXPECT_EQ(c.reativar, k.reativar);
        EXPECT_EQ(c.whatsapp, k.whatsapp);
        EXPECT_EQ(c.baixarVisivel, k.visivel);
        EXPECT_TRUE(c.gerarBoleto && c.compartilhar);
    }
    // No current title, as when the list is empty or closed: the commands checked here are off,
    // including those that are on for every title in the table above.
    const ComandosTitulo vazia = ComandosDoTitulo(std::nullopt, false);
    EXPECT_FALSE(vazia.baixar || vazia.baixarVisivel || vazia.gerarBoleto || vazia.compartilhar || vazia.gerarRemessa || vazia.excluirMultiplos);
}

// Three screens in turn: nothing installed, four routines installed, and the same routines with a
// user limited to consultation. Routines and rights are set before each screen is built, so the
// test does not depend on a screen noticing a later change.
TEST(CobrancaBancaria, ScreenEnablesInstalledCommandsOnlyAndHidesForConsultation)
{
    Cobranca c;
    AcoesInstaladas limpar;
    {
        TFrm_CobrancaBancaria t(c.m.dm);
        t.show();
        Todos(t);
        // 0/100 is ATIVO and was never sent, so its state allows deletion and write-off. The
        // buttons can therefore be off for one reason only, that no routine is installed.
        ASSERT_TRUE(IrPara(t, QStringLiteral("0/100")));
        EXPECT_FALSE(t.BtnExcluirTitulo->isEnabled()) << "no deletion routine installed";
        EXPECT_FALSE(t.BtnBaixar->isEnabled()) << "no write-off routine installed";
        EXPECT_FALSE(t.BtnApropriar->isEnabled());
        EXPECT_FALSE(t.Conferencia->isEnabled());
        // 0/5 is a manual write-off, which turns the same button from writing off to reactivating.
        // That path needs no installed routine.
        ASSERT_TRUE(IrPara(t, QStringLiteral("0/5")));
        EXPECT_TRUE(t.BtnBaixar->isEnabled()) << "reactivation is the screen's own";
        EXPECT_EQ(t.BtnBaixar->text().toStdString(), "&Reativar Título");
    }
    // Empty functions are enough here: the screen is asked whether a routine exists, and none of
    // them is run in this test before the rights change.
    AcoesDosTitulos().excluirTitulo = [](QWidget *, const ChaveTitulo &) {};
    AcoesDosTitulos().baixaManual = [](QWidget *, const SelecaoTitulos &) {};
    AcoesDosTitulos().retorno = [](QWidget *) {};
    AcoesDosTitulos().conferencia = [](QWidget *) {};
    {
        TFrm_CobrancaBancaria t(c.m.dm);
        t.show();
        Todos(t);
        ASSERT_TRUE(IrPara(t, QStringLiteral("0/100")));
        EXPECT_TRUE(t.BtnExcluirTitulo->isEnabled());
        EXPECT_TRUE(t.BtnBaixar->isEnabled());
        EXPECT_EQ(t.BtnBaixar->text().toStdString(), "&Baixar Manualmente");
        EXPECT_TRUE(t.BtnApropriar->isEnabled());
        EXPECT_TRUE(t.Conferencia->isEnabled());
        // The WhatsApp entries are hidden, not just disabled, on a bank title and come back when
        // the cursor moves to the provider title below.
        EXPECT_FALSE(t.EntradasWhatsApp.first()->isVisible());
        ASSERT_TRUE(IrPara(t, QStringLiteral("1234/880001")));
        for (QAction *a : t.EntradasWhatsApp)
            EXPECT_TRUE(a->isVisible());
        EXPECT_FALSE(t.BitBtn2->isEnabled());
        capturar(t, "cobranca_lista");
    }
    // Answers "C" for the bank collection right and "S" for every other one, so whatever the
    // screen hides next is due to this single right.
    DireitosUsuario::DefinirFonte([](const QString &coluna) { return coluna == u"US_OPCOBBANCO" ? QStringLiteral("C") : QStringLiteral("S"); });
    // The source of rights is shared by the whole program. The guard is declared before the
    // screen, so the screen is destroyed first and the source is reset even if an assertion leaves
    // the test early.
    const auto semDireitos = qScopeGuard([] { DireitosUsuario::DefinirFonte({}); });
    TFrm_CobrancaBancaria t(c.m.dm);
    t.show();
    Todos(t);
    ASSERT_TRUE(IrPara(t, QStringLiteral("0/100")));
    EXPECT_FALSE(t.BtnApropriar->isVisible());
    EXPECT_FALSE(t.BtnBoleto->isVisible());
    EXPECT_FALSE(t.BtnBaixar->isVisible());
    EXPECT_FALSE(t.Arquivos->isVisible());
    // A deletion left visible is refused where it runs.
    c.dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(t.BtnExcluirTitulo, Qt::LeftButton);
    EXPECT_EQ(c.dialogos.ultimo().texto.toStdString(),
              "Desculpe mas você não tem permissão para alterar os títulos.\rConsulte o usuário administrador do sistema.");
    // Emptied so that the list compared below holds just the refusal of the remittance command:
    // one message, with no account chooser or question after it.
    c.dialogos.limpar();
    c.dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(t.BtnGerar, Qt::LeftButton);
    EXPECT_EQ(c.dialogos.textos(), QStringList{"Desculpe mas você não tem permissão para alterar os títulos.\rConsulte o usuário administrador do sistema."});
    // The five titles without a file name (0/5, 3/5, 0/7, 0/100 and 0/199) are still without one,
    // so the refused command stamped nothing.
    EXPECT_EQ(c.m.ler("select count(*) from REMESSA where coalesce(RM_REMESSANOME, '') = ''").toInt(), 5);
}

// Takes the two titles numbered 5. The one of account 3 had its receipt settled and must stay as
// it is; the one of account 0 is reactivated, and account 3 is then read again to show that the
// update was keyed by both columns.
TEST(CobrancaBancaria, ReactivationByAccountAndNumberRefusedWhenTheReceiptWasSettled)
{
    Cobranca c;
    TFrm_CobrancaBancaria t(c.m.dm);
    t.show();
    Todos(t);
    ASSERT_TRUE(IrPara(t, QStringLiteral("3/5")));
    EXPECT_FALSE(t.BtnExcluirTitulo->isEnabled());
    c.dialogos.responder(Dialogos::Ok);
    // The button stays enabled for a title with a settled receipt. The refusal comes when the
    // command runs, with its reason, and the state in the table is read afterwards to confirm that
    // nothing was written.
    QTest::mouseClick(t.BtnBaixar, Qt::LeftButton);
    EXPECT_EQ(c.dialogos.ultimo().texto.toStdString(), "Não é possível reativar este boleto.\rDesculpe, título liquidado manualmente com quitação do recibo.");
    EXPECT_EQ(c.dialogos.ultimo().titulo.toStdString(), "Atenção (Título Liquidado)");
    EXPECT_EQ(c.m.ler("select RM_SITUACAO from REMESSA where RM_CONTA = 3 and RM_NOSSONUMERO = '5'").toString().toStdString(), "BAIXADOMAN");

    ASSERT_TRUE(IrPara(t, QStringLiteral("0/5")));
    QTest::mouseClick(t.BtnBaixar, Qt::LeftButton);
    // Reactivation undoes the whole write-off in one go: the state returns to ATIVO, the sent flag
    // goes from 'S' to 'N', and the payment of 5 March and its value of 500 become null. The
    // coalesce calls keep a null from turning the joined text into null.
    EXPECT_EQ(c.m.ler("select RM_SITUACAO || '|' || RM_ENVIADOSITE || '|' || coalesce(RM_DATAPGTO, 'nula') || '|' || coalesce(RM_VALORPAGO, 'nulo') "
                      "from REMESSA where RM_CONTA = 0 and RM_NOSSONUMERO = '5'")
                  .toString()
                  .toStdString(),
              "ATIVO|N|nula|nulo");
    EXPECT_EQ(c.m.ler("select RM_SITUACAO from REMESSA where RM_CONTA = 3 and RM_NOSSONUMERO = '5'").toString().toStdString(), "BAIXADOMAN")
        << "the other account's title of the same number stays";
    EXPECT_EQ(t.Titulos.field(QStringLiteral("RM_SITUACAO")).asString().toStdString(), "ATIVO") << "the list was read again, on the title";
    EXPECT_EQ(t.BtnBaixar->text().toStdString(), "&Baixar Manualmente");
}

// The installed routines just record what they receive, apart from the deletion, which changes the
// table. That is how the test can see both the arguments handed over and the list being read again
// after a command.
TEST(CobrancaBancaria, InstalledCommandsGetTheirTitlesAndTheListIsReadAgain)
{
    Cobranca c;
    AcoesInstaladas limpar;
    QList<ChaveTitulo> excluidos;
    SelecaoTitulos baixa;
    QList<FiltroExclusao> filtros;
    AcoesDosTitulos().excluirTitulo = [&](QWidget *, const ChaveTitulo &k) {
        excluidos << k;
        // Really deletes the row, so its disappearance from the list can only come from a fresh
        // read after the routine returns.
        c.m.executar(QStringLiteral("delete from REMESSA where RM_CONTA = %1 and RM_NOSSONUMERO = '%2'").arg(k.conta).arg(k.nossoNumero));
    };
    AcoesDosTitulos().baixaManual = [&](QWidget *, const SelecaoTitulos &s) { baixa = s; };
    AcoesDosTitulos().excluirMultiplos = [&](QWidget *, const FiltroExclusao &f) { filtros << f; };
    TFrm_CobrancaBancaria t(c.m.dm);
    t.show();
    // The main account with the default interval of today leaves two rows, 0/7 and 0/15, small
    // enough to check the whole selection passed to the write-off.
    t.CBConta->setCurrentIndex(1);
    QTest::mouseClick(t.BtnPesquisa, Qt::LeftButton);
    ASSERT_EQ(Listados(t), (QStringList{"0/7", "0/15"}));
    ASSERT_TRUE(IrPara(t, QStringLiteral("0/7")));
    QTest::mouseClick(t.BtnBaixar, Qt::LeftButton);
    EXPECT_EQ(baixa.atual.nossoNumero.toStdString(), "7");
    // The routine gets the current title and, apart from it, the filtered titles in list order,
    // the current one included.
    ASSERT_EQ(baixa.filtrados.size(), 2);
    EXPECT_EQ(baixa.filtrados[1].nossoNumero.toStdString(), "15");
    EXPECT_EQ(t.TituloAtual().nossoNumero.toStdString(), "7") << "back on the same title after the list was read again";

    QTest::mouseClick(t.BtnExcluirTitulo, Qt::LeftButton);
    ASSERT_EQ(excluidos.size(), 1);
    EXPECT_EQ(excluidos[0].conta, 0);
    EXPECT_EQ(Listados(t), QStringList{"0/15"});

    // The deletion panel: the option proposes the current title's values,
    // Esc closes it first, then the screen.
    QTest::mouseClick(t.BtnExcluirMultiplos, Qt::LeftButton);
    EXPECT_FALSE(t.PNExcMultiplos->isVisible()) << "a sent ATIVO title cannot be deleted";
    Todos(t);
    // 0/199 is written off and was never sent, so deletion is allowed. Its issue date of 1 March
    // 2025 is what the panel proposes in its first group.
    ASSERT_TRUE(IrPara(t, QStringLiteral("0/199")));
    QTest::mouseClick(t.BtnExcluirMultiplos, Qt::LeftButton);
    ASSERT_TRUE(t.PNExcMultiplos->isVisible());
    EXPECT_EQ(t.ExcDe[0]->text().toStdString(), "01/03/2025");
    // Changing the option moves the proposal: the our-number group gets 199 and is enabled, while
    // the date group is emptied and disabled, so one criterion at a time is in force.
    t.RgFiltro->button(4)->click();
    EXPECT_EQ(t.ExcNossoNumeroDe->text().toStdString(), "199");
    // The date field keeps its separators when it is empty, so they are removed before the test
    // for blank.
    EXPECT_TRUE(t.ExcDe[0]->text().remove(u'/').trimmed().isEmpty());
    EXPECT_FALSE(t.GruposExclusao[0]->isEnabled());
    EXPECT_TRUE(t.GruposExclusao[4]->isEnabled());
    QTest::mouseClick(t.PNExcMultiplos, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(t.LblFiltroUsado->text().toStdString(), "O filtro Utilizado Neste momento é o Filtro por Nosso Número");
    t.RgFiltro->button(3)->click();
    Digitar(t.ExcArquivo, "CB0399");
    // Enter completes the typed name to "CB0399.txt" as well as running the main search, so the
    // panel stays usable afterwards.
    QTest::keyClick(t.ExcArquivo, Qt::Key_Return);
    EXPECT_TRUE(t.Titulos.isActive()) << "Enter in the panel's fields runs the search";
    EXPECT_EQ(t.ExcArquivo->text().toStdString(), "CB0399.txt");
    // Escape is taken in two steps: with the panel open it closes the panel, puts the option back
    // to 0 and leaves the screen. At the end of the test the same key, with the panel closed,
    // closes the screen.
    QTest::keyClick(&t, Qt::Key_Escape);
    EXPECT_FALSE(t.PNExcMultiplos->isVisible());
    EXPECT_TRUE(t.isVisible());
    EXPECT_EQ(t.RgFiltro->checkedId(), 0);
    QTest::mouseClick(t.BtnExcluirMultiplos, Qt::LeftButton);
    t.RgFiltro->button(3)->click();
    capturar(t, "cobranca_painel_exclusao");
    QTest::mouseClick(t.BtnExcluirFiltro, Qt::LeftButton);
    ASSERT_EQ(filtros.size(), 1);
    // The name typed before the panel was closed must not come back. Reopened on a title without a
    // file, option 3 proposes an empty name, and that is what the routine receives.
    EXPECT_EQ(filtros[0].opcao, 3);
    EXPECT_TRUE(filtros[0].arquivo.isEmpty()) << "the current title was never sent";
    EXPECT_FALSE(t.PNExcMultiplos->isVisible());
    QTest::mouseClick(t.BtnExcluirMultiplos, Qt::LeftButton);
    QTest::mouseClick(t.BtnFecharPainel, Qt::LeftButton);
    EXPECT_FALSE(t.PNExcMultiplos->isVisible());
    QTest::keyClick(&t, Qt::Key_Escape);
    EXPECT_FALSE(t.isVisible());
}

TEST(CobrancaBancaria, OpeningsKeysAndDoubleClicks)
{
    Cobranca c;
    // The link contains a "#". Comparing the whole address after the double click shows that the
    // part behind it is kept.
    c.m.executar("update REMESSA set LINK_COMPARTILHAMENTO = 'https://pagar.example/c/880001#p' where RM_CONTA = 1234");
    // Stands in front of the desktop and records the addresses the screen asks to open, so the
    // tests can compare them without starting a browser or a viewer.
    GravadorAreaTrabalho desktop;
    // From a rental's titles: the value, every interval, the search.
    {
        TFrm_CobrancaBancaria t(c.m.dm);
        t.show();
        t.EdtLocacao->setText(QStringLiteral("2"));
        // The method is called by name, so renaming it still compiles and fails only when run.
        // Called in the screen's own thread it completes before the next line, which reads the
        // list.
        QMetaObject::invokeMethod(&t, "PesquisarDeFora");
        // Rental 2's titles were issued in February and March and are all listed, because a search
        // started from outside drops the date interval; the next check confirms that index 0 was
        // chosen.
        EXPECT_EQ(Listados(t), (QStringList{"3/5", "3/15", "0/199"}));
        EXPECT_EQ(t.CBIntervalo->currentIndex(), 0);
    }
    TFrm_CobrancaBancaria t(c.m.dm);
    t.show();
    // Enter in a filter field runs the search.
    t.CBIntervalo->setCurrentIndex(0);
    Digitar(t.EdtNossoNumero, "880001");
    QTest::keyClick(t.EdtNossoNumero, Qt::Key_Return);
    EXPECT_EQ(Listados(t), QStringList{"1234/880001"});
    EXPECT_EQ(t.LblRegistros->text().toStdString(), "1 registros listados");
    DuploClique(t, 0);
    ASSERT_EQ(desktop.abertos.size(), 1);
    EXPECT_EQ(desktop.abertos[0].toString().toStdString(), "https://pagar.example/c/880001#p");

    // A bank title in ATIVO opens its instructions; its items are its own account's.
    Digitar(t.EdtNossoNumero, "15");
    // The keypad's Enter, where the search above used the main Return key. The two are different
    // key codes and both have to start the search.
    QTest::keyClick(t.EdtNossoNumero, Qt::Key_Enter);
    ASSERT_TRUE(IrPara(t, QStringLiteral("3/15")));
    EXPECT_EQ(t.Itens.field(QStringLiteral("RI_DESCRICAO")).asString().toStdString(), "ITEM 3/15");
    // The last settlement figure is the amount paid, 500 for the settled 3/15, and it follows the
    // current title just as the items do.
    EXPECT_EQ(t.Liquidacao.last()->text().toStdString(), "500,00");
    ASSERT_TRUE(IrPara(t, QStringLiteral("0/15")));
    EXPECT_EQ(t.Itens.field(QStringLiteral("RI_DESCRICAO")).asString().toStdString(), "ITEM 0/15");
    // Prepared before the double click because the instruction window is modal: the click does not
    // return until something closes it, and this closes it without changing anything.
    EsperaModal<TFrm_CobrancaBancaria_Instrucao> instrucao([](TFrm_CobrancaBancaria_Instrucao &d) { d.reject(); });
    DuploClique(t, t.Titulos.recNo() - 1);
    EXPECT_TRUE(instrucao.executou());
    // Still the one address from the provider title, so the double click on a bank title opened
    // its window and no link.
    EXPECT_EQ(desktop.abertos.size(), 1);

    // "+ Filtros", the record limit, a column title ordering the list.
    QTest::mouseClick(t.btnMais, Qt::LeftButton);
    EXPECT_TRUE(t.SegundaLinha->isVisible());
    EXPECT_EQ(t.btnMais->text().toStdString(), "- Filtros");
    capturar(t, "cobranca_filtros");
    // Text that is no number falls back to 20000. The limit is then applied to the list and stored
    // under the screen's key, and the test reads both places.
    Digitar(t.edtQtdeRegistros, "abc");
    QTest::keyClick(t.edtQtdeRegistros, Qt::Key_Return);
    EXPECT_EQ(t.edtQtdeRegistros->text().toStdString(), "20000");
    EXPECT_EQ(t.Titulos.packetRecords(), 20000);
    QString guardado;
    LerLimiteRegistros(QStringLiteral("CADASTRO_cds_Remessa"), guardado);
    EXPECT_EQ(guardado.toStdString(), "20000");
    QTest::mouseClick(t.btnMais, Qt::LeftButton);
    EXPECT_FALSE(t.SegundaLinha->isVisible());
    EXPECT_EQ(t.btnMais->text().toStdString(), "+ Filtros");
    // Sends the grid's own signal instead of clicking on a header, so the ordering is tested
    // without depending on column widths or positions.
    emit t.GridTitulos->titleClicked(&t.Titulos.field(QStringLiteral("RM_CONTA")));
    EXPECT_EQ(t.Titulos.indexFieldNames().toStdString(), "RM_CONTA");
    QTest::mouseClick(t.BtnCancelar, Qt::LeftButton);
    EXPECT_FALSE(t.isVisible());
}

} // namespace cobrancabancaria_teste

namespace cobrancabancaria_teste {

// The provider title 1234/880001 of rental 3, whose tenant's mobile is
// 11987654321 (the registry shows it masked), and 1234/880002 of a receivable of a client without one.
struct Provedor : Cobranca
{
    GravadorAreaTrabalho desktop;

    Provedor()
    {
        m.executar("update CLIENTES set CL_CELULAR = '11987654321' where CL_CODIGO = 23");
        m.executar("insert into CLIENTES (CL_CODIGO, CL_NOME, CL_TIPOPESSOA) values (30, 'A & B', 'J')");
        m.executar("insert into CONTASRECEBER (CR_CONTA, CR_CLIENTE) values (8, 30)");
        // At this point 1234/880001 is the account's only title, so the account alone selects it.
        // The statement has to stay ahead of the insertion below, or the second title would get
        // the first one's payer and link.
        m.executar("update REMESSA set RM_SACADONOME = 'MARIA', RM_MESREF = '07/25', RM_DATAVENCIMENTO = '2025-07-10', "
                   "LINK_COMPARTILHAMENTO = 'https://pagar.example/c/1#pix' where RM_CONTA = 1234");
        // Rental 0 is stored as null, so the message for this title has no rental or reference
        // month to mention. Its client has no mobile, which gives the address without a phone.
        inserir({1234, "880002", "ATIVO", 0, "2025-03-10", "Pixapay", "CONTA REC"});
        m.executar("update REMESSA set RM_SACADONOME = 'A & B', RM_CONTARECEBER = 8, RM_DATAVENCIMENTO = '2025-07-10', "
                   "LINK_COMPARTILHAMENTO = 'https://pagar.example/c/2' where RM_NOSSONUMERO = '880002'");
    }
};

// On a 1366×768 screen the whole screen fits, every filter, command and
// settlement figure whole, with "+ Filtros" open or not.
TEST(CobrancaBancaria, TheScreenFitsA1366By768Screen)
{
    Cobranca c;
    TFrm_CobrancaBancaria t(c.m.dm);
    t.show();
    QApplication::processEvents();
    // The window frame takes part of the screen, so its size is subtracted and the rest is what
    // the content may use. Events are processed just before, so that the shown window has its
    // final geometry.
    const QSize tela = QSize(1366, 768) - (t.frameGeometry().size() - t.size());
    for (bool mais : {false, true}) {
        SCOPED_TRACE(mais ? "+ Filtros" : "one row of filters");
        if (mais)
            QTest::mouseClick(t.btnMais, Qt::LeftButton);
        t.resize(tela);
        QApplication::processEvents();
        // A window cannot be made smaller than its layout's minimum. If the hint went over the
        // available size the resize would be overruled, and the size check below would fail with
        // it.
        EXPECT_LE(t.minimumSizeHint().width(), tela.width());
        EXPECT_LE(t.minimumSizeHint().height(), tela.height());
        EXPECT_EQ(t.size(), tela);
        capturar(t, mais ? "cobranca_1366_filtros" : "cobranca_1366");
        QStringList cortados;
        for (QWidget *w : t.findChildren<QWidget *>()) {
            // Restricted to buttons, edit fields and combo boxes that are visible, which keeps
            // labels, containers and the closed second row out of the check.
            if (!w->isVisible() || !(qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)))
                continue;
            const QRect r(w->mapTo(&t, QPoint(0, 0)), w->size());
            // Cut off means either partly outside the screen's rectangle or squeezed below the
            // width the widget says it needs. The position is translated first because a nested
            // widget knows only its place inside its parent.
            if (!t.rect().contains(r) || w->width() < w->minimumSizeHint().width())
                cortados << w->objectName();
        }
        // Comparing names with an empty list, rather than counting, makes a failure say which
        // widgets were cut.
        EXPECT_EQ(cortados, QStringList{});
    }
}

TEST(CobrancaBancaria, WhatsAppSendsTheWholeMessageEncodedAndCopiesItForPasting)
{
    Provedor p;
    TFrm_CobrancaBancaria t(p.m.dm);
    t.show();
    Todos(t);
    struct Caso
    {
        // A null phone means that the address must have no phone parameter at all. The text sent
        // uses bare line feeds and ends with the link; the copied one uses CRLF and puts the link
        // on a labelled line before the closing sentence.
        const char *titulo, *telefone, *texto, *copiado;
    };
    const Caso casos[] = {
        {"1234/880001", "5511987654321",
         "Olá, *MARIA*.\n\nSegue o link para acesso da cobrança com vencimento em *10/07/2025* referente a locação *#3* e mês de referência "
         "*07/25*.\n\nQualquer dúvida, entre em contato.\n\nhttps://pagar.example/c/1#pix",
         "Olá, *MARIA*.\r\n\r\nSegue o link para acesso da cobrança com vencimento em *10/07/2025* referente a locação *#3* e mês de "
         "referência *07/25*.\r\n\r\n*Link de acesso*: https://pagar.example/c/1#pix\r\n\r\nQualquer dúvida, entre em contato."},
        {"1234/880002", nullptr,
         "Olá, *A & B*.\n\nSegue o link para acesso da cobrança com vencimento em *10/07/2025* .\n\nQualquer dúvida, entre em contato.\n\n"
         "https://pagar.example/c/2",
         "Olá, *A & B*.\r\n\r\nSegue o link para acesso da cobrança com vencimento em *10/07/2025*.\r\n\r\n*Link de acesso*: "
         "https://pagar.example/c/2\r\n\r\nQualquer dúvida, entre em contato."},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.titulo);
        ASSERT_TRUE(IrPara(t, QString::fromLatin1(c.titulo)));
        // Cleared for each title so that the single opened address belongs to this case.
        p.desktop.abertos.clear();
        t.whatsSelecionado->trigger();
        ASSERT_EQ(p.desktop.abertos.size(), 1);
        const QUrl url = p.desktop.abertos[0];
        EXPECT_EQ(url.scheme().toStdString(), "https");
        EXPECT_TRUE(url.path().endsWith(QLatin1String("/send")));
        const QUrlQuery consulta(url);
        EXPECT_EQ(consulta.hasQueryItem(QStringLiteral("phone")), c.telefone != nullptr);
        if (c.telefone) {
            EXPECT_EQ(consulta.queryItemValue(QStringLiteral("phone")).toStdString(), c.telefone);
        }
        // The payer "A & B" and the "#" in the first link would cut the text short if they were
        // put in the address as they are: one starts a new parameter, the other a fragment.
        // Getting the full text back proves that both were encoded.
        EXPECT_EQ(consulta.queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded).toStdString(), c.texto);
        t.whatsMsg->trigger();
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), c.copiado);
    }
    // A phone typed with its mask reaches the address as digits.
    EXPECT_EQ(EnderecoWhatsApp(QStringLiteral("(11) 98765-4321"), QStringLiteral("a&b")).toStdString(),
              "https://api.whatsapp.com/send?phone=5511987654321&text=a%26b");
    // A bank title has neither entry, and they do nothing.
    ASSERT_TRUE(IrPara(t, QStringLiteral("0/15")));
    p.desktop.abertos.clear();
    // Called directly because the entry is hidden on a bank title. The handler has its own check
    // and must not rely on the menu.
    t.whatsSelecionadoClick();
    EXPECT_TRUE(p.desktop.abertos.isEmpty());
}

TEST(CobrancaBancaria, ProviderLogoOpensThePanelOfTheTitlesAccountElseTheFirstProviderAccount)
{
    Provedor p;
    // Gives account 1234 its login for the provider's panel. The password contains an ampersand to
    // show that it survives the trip through the address.
    p.m.executar("update CONFIGURACOES_COBRANCA set CC_PIX_EMAIL = 'conta1234@agencia.example', CC_PIX_SENHA = 'S&nh@', "
                 "CC_PIX_TIPO_API = 1 where CC_CODIGO = 1234");
    // A second provider account with a lower code than 1234. It gives the fallback something to
    // choose between and a different e-mail to recognise the choice by.
    p.m.executar("insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_COBRANCACODIGOBANCO, CC_PIX_EMAIL, CC_PIX_SENHA, "
                 "CC_PIX_TIPO_API) values (40, 'S', '000 - Pixapay Pix Cobranca', 'conta40@agencia.example', 'x', 1)");
    QString nada;
    // Sets the panel's address in the system settings, so the prefix checked below is the test's
    // own value. The last argument receives the value when reading and is of no interest here.
    LerGravarIniSistema(QStringLiteral("GRAVA"), QStringLiteral("PIXAPAY"), QStringLiteral("PainelProducao"),
                        QStringLiteral("https://painel.pixapay.teste"), nada);
    // Undoes the login address: checks and drops the prefix, chops the closing quote, and decodes
    // the base64 between them into the JSON object with the credentials. It looks at the latest
    // address, so it has to be called right after the click it checks.
    const auto pedido = [&p] {
        const QString endereco = p.desktop.abertos.constLast().toString(QUrl::FullyDecoded);
        const QString prefixo = QStringLiteral("https://painel.pixapay.teste/#/auth/login?encode='");
        EXPECT_TRUE(endereco.startsWith(prefixo)) << endereco.toStdString();
        const QByteArray base64 = endereco.mid(prefixo.size()).chopped(1).toLatin1();
        return QJsonDocument::fromJson(QByteArray::fromBase64(base64)).object();
    };
    TFrm_CobrancaBancaria t(p.m.dm);
    t.show();
    Todos(t);
    EXPECT_TRUE(t.imgPixapay->isEnabled());
    ASSERT_TRUE(IrPara(t, QStringLiteral("1234/880001")));
    QTest::mouseClick(t.imgPixapay, Qt::LeftButton);
    ASSERT_EQ(p.desktop.abertos.size(), 1);
    QJsonObject json = pedido();
    EXPECT_EQ(json.value(QStringLiteral("email")).toString().toStdString(), "conta1234@agencia.example");
    EXPECT_EQ(json.value(QStringLiteral("senha")).toString().toStdString(), "S&nh@");
    EXPECT_EQ(json.value(QStringLiteral("redirect_options")).toObject().value(QStringLiteral("data_inicio")).toString().toStdString(), "10/03/2025");
    // A bank title has no panel of its own, so the logo falls back to the provider account with
    // the lowest code: 40 rather than 1234.
    ASSERT_TRUE(IrPara(t, QStringLiteral("0/15")));
    QTest::mouseClick(t.imgPixapay, Qt::LeftButton);
    ASSERT_EQ(p.desktop.abertos.size(), 2);
    EXPECT_EQ(pedido().value(QStringLiteral("email")).toString().toStdString(), "conta40@agencia.example") << "the lowest-coded provider account";

    // No provider account: the provider's site when one is set, else the logo is off.
    p.m.executar("update CONFIGURACOES_COBRANCA set CC_GERARCOBRANCA = 'N' where CC_CODIGO in (40, 1234)");
    {
        TFrm_CobrancaBancaria semConta(p.m.dm);
        EXPECT_FALSE(semConta.imgPixapay->isEnabled());
    }
    LerGravarIniSistema(QStringLiteral("GRAVA"), QStringLiteral("PIXAPAY"), QStringLiteral("Site"), QStringLiteral("https://www.pixapay.teste"), nada);
    TFrm_CobrancaBancaria site(p.m.dm);
    site.show();
    EXPECT_TRUE(site.imgPixapay->isEnabled());
    QTest::mouseClick(site.imgPixapay, Qt::LeftButton);
    ASSERT_EQ(p.desktop.abertos.size(), 3);
    EXPECT_EQ(p.desktop.abertos[2].toString().toStdString(), "https://www.pixapay.teste");
    // The settings are kept outside the database and outlast the fixture. Emptying the site again
    // keeps the logo from being enabled on an account without a provider in later tests.
    LerGravarIniSistema(QStringLiteral("GRAVA"), QStringLiteral("PIXAPAY"), QStringLiteral("Site"), QString(), nada);
}

} // namespace cobrancabancaria_teste

namespace cobrancabancaria_teste {

// The fixture's titles with values; a provider discount taken back as a
// negative return value.
struct Relatorio : Cobranca
{
    TDMReport dmReport{m.dm};

    // Chosen for totals that can be followed: the four titles issued today are worth 100 + 250.50
    // + 30 + 40 = 420.50. Their discounts are -5 and 2, so a plain sum would print -3.00, the very
    // text the first report case forbids.
    Relatorio()
    {
        m.executar("update REMESSA set RM_DOCUMENTOVALOR = 100 where RM_CONTA = 0 and RM_NOSSONUMERO = '15'");
        m.executar("update REMESSA set RM_DOCUMENTOVALOR = 250.50, RM_RETVALORDESCONTO = -5 where RM_CONTA = 3 and RM_NOSSONUMERO = '15'");
        m.executar("update REMESSA set RM_DOCUMENTOVALOR = 30 where RM_NOSSONUMERO = '7'");
        m.executar("update REMESSA set RM_DOCUMENTOVALOR = 40, RM_RETVALORDESCONTO = 2 where RM_NOSSONUMERO = '880001'");
        m.executar("update REMESSA set RM_DOCUMENTOVALOR = 70 where RM_NOSSONUMERO = '1000'");
    }

    // Returns the text of the report just printed, or nothing when the click produced no new PDF,
    // which is how a refused filter shows. Runs of blanks are reduced to one so that phrases can
    // be searched whatever the column spacing.
    QString imprimir(FiltroEmPdf<TFrm_FiltroCobranca> &f)
    {
        const qsizetype antes = f.pdfs.size();
        QTest::mouseClick(f.BtnImprimir, Qt::LeftButton);
        if (f.pdfs.size() == antes)
            return {};
        return leitura::TextoPdf(f.pdfs.constLast()).simplified();
    }
};

TEST(RelatorioCobranca, TitlesOfThePeriodStateAndAccountWithPositiveTotals)
{
    Relatorio r;
    FiltroEmPdf<TFrm_FiltroCobranca> f(nullptr, r.dmReport);
    f.show();
    EXPECT_EQ(f.windowTitle().toStdString(), "COBRANÇA - Relatório");
    // Kept from before the first print. The reports add their conditions to this query, and the
    // last check of the test compares it with this text once the form is closed.
    const QString base = r.dmReport.cds_Remessa.dst().sql();
    struct Caso
    {
        const char *nome;
        int situacao, tipo, conta;
        const char *ini;
        QStringList presentes, ausentes;
        // Left null where the period and state line is not of interest to the case.
        const char *descricao;
    };
    const Caso casos[] = {
        {"issue date today, every state: a negative value is not totalled", 0, 0, 0, "10/03/2025",
         {"420,50", "-5,00", "Total de registros: 4", "500,00"}, {"-3,00", "1000"}, "Emissão de 10/03/2025 a 10/03/2025"},
        {"the main account's line is account 0", 0, 0, 1, "10/03/2025", {"130,00", "Total de registros: 2"}, {"250,50"},
         "Conta 000 - 001 - 1234 - 5678"},
        {"the second Protestado as the first", 10, 0, 0, "01/03/2025", {"1000", "70,00", "Total de registros: 1"}, {"880001"},
         "Emissão de 01/03/2025 a 10/03/2025 - Títulos Protestados"},
        {"printed again with another state: conditions do not pile", 2, 0, 0, "01/03/2025", {"250,50", "Total de registros: 1"}, {"1000"},
         "- Títulos Liquidados"},
        {"analytic: each title's own items, by account", 0, 1, 0, "10/03/2025", {"Detalhamento:", "ITEM 0/15", "ITEM 3/15", "ITEM 1234/880001"},
         {"Imóvel"}, nullptr},
        {"with address: the rental's property, a receivable title's label alone", 0, 2, 0, "10/03/2025",
         {"Imóvel: 1 - RUA 1", "Imóvel: 2 - RUA 2", "Imóvel: 3 - RUA 3"}, {"Detalhamento:", "ITEM 0/15"}, nullptr},
        {"with address and items", 0, 3, 0, "10/03/2025", {"Imóvel: 1 - RUA 1", "Detalhamento:", "ITEM 0/7"}, {}, nullptr},
    };
    // All cases print from the same form on purpose. Conditions left in the query by one report
    // would narrow the next, so the settled case, run after the one for protested titles, would
    // come out wrong.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        f.RGSituacao->button(c.situacao)->click();
        f.RGTipo2->button(c.tipo)->click();
        f.CBConta->setCurrentIndex(c.conta);
        f.EdtDataIni->setText(QString::fromLatin1(c.ini));
        const QString texto = r.imprimir(f);
        // Has to stop the test here: with an empty text the checks for absent phrases would all
        // pass.
        ASSERT_FALSE(texto.isEmpty());
        for (const QString &p : c.presentes)
            EXPECT_TRUE(texto.contains(p)) << p.toStdString() << " in: " << texto.toStdString();
        for (const QString &a : c.ausentes)
            EXPECT_FALSE(texto.contains(a)) << a.toStdString() << " in: " << texto.toStdString();
        if (c.descricao) {
            EXPECT_TRUE(texto.contains(QString::fromUtf8(c.descricao))) << texto.toStdString();
        }
    }
    // The receivable title alone in the address report keeps the bare label.
    f.EdtDataIni->setText(QStringLiteral("10/03/2025"));
    f.RGTipo2->button(2)->click();
    // Account 0 has two titles today, 0/15 of rental 1 and 0/7 without a rental. The label is
    // therefore printed twice and followed by a property once.
    f.CBConta->setCurrentIndex(1);
    const QString conta0 = r.imprimir(f);
    EXPECT_TRUE(conta0.contains(QStringLiteral("Imóvel: 1 - RUA 1")));
    EXPECT_EQ(conta0.count(QStringLiteral("Imóvel:")), 2) << conta0.toStdString();

    // A date that is no date: the message, no report.
    f.EdtDataFim->setText(QStringLiteral("31/02/2025"));
    r.dialogos.responder(Dialogos::Ok);
    EXPECT_TRUE(r.imprimir(f).isEmpty());
    EXPECT_EQ(r.dialogos.ultimo().texto.toStdString(), "Data Inválida, por favor, verifique os campos e informe-os corretamente.");
    f.reject();
    // The query belongs to the shared report module and not to the form, so a text left changed
    // would affect whoever prints from it next.
    EXPECT_EQ(r.dmReport.cds_Remessa.dst().sql(), base) << "the report query back to its base text";
}

} // namespace cobrancabancaria_teste

namespace cobrancabancaria_teste {

// Slips of the fixture's titles: the main account and account 3 on bank
// 341, in layouts "Carnê" and "Padrão"; 3/15 pending like 0/15.
struct Boletos : Cobranca
{
    Boletos()
    {
        // The "@" stands for the column prefix, CF_ in the main settings and CC_ in the account
        // table, so one list of bank details serves both. The first column has none because the
        // statements below write its prefix themselves.
        const char *comum = "COBRANCACODIGOBANCO = '341 - Itau', @COBRANCABANCONUMEROCONTA = '56789', @COBRANCABANCODIGITOCONTA = '0', "
                            "@COBRANCACARTEIRA = '109', @COBRANCACODIGOCEDENTE = '12345', @CNPJ = '11222333000181'";
        m.executar(QStringLiteral("update CONFIGURACOES set CF_%1, CF_COBRANCACODIGOAGENCIA = '1234', CF_COBRANCABOLETOLAYOUT = 'Carnê'")
                       .arg(QString::fromLatin1(comum).replace(u'@', QStringLiteral("CF_"))));
        // Account 3 differs from the main one in agency, 4321 against 1234, and in layout. The
        // first gives 0/15 and 3/15 different barcode lines, the second makes a run over both
        // accounts produce two previews.
        m.executar(QStringLiteral("update CONFIGURACOES_COBRANCA set CC_%1, CC_COBRANCACODIGOAGENCIA = '4321', CC_COBRANCABOLETOLAYOUT = 'Padrão' "
                                  "where CC_CODIGO = 3")
                       .arg(QString::fromLatin1(comum).replace(u'@', QStringLiteral("CC_"))));
        // Has no condition, so the titles present now all get the same value, due date, document
        // number and payer. Titles inserted by a derived fixture come later and need these columns
        // again.
        m.executar("update REMESSA set RM_DOCUMENTOVALOR = 500, RM_DATAVENCIMENTO = '2025-03-20', RM_DOCUMENTONUMERO = '00001.0325', "
                   "RM_SACADOTIPOPESSOA = 'F', RM_SACADOCPFCNPJ = '52998224725', RM_SACADOENDERECO = 'RUA 1', RM_SACADOCEP = '80000000', "
                   "RM_SACADOCIDADE = 'CURITIBA', RM_SACADOESTADO = 'PR'");
        m.executar("update REMESSA set RM_SITUACAO = 'ATIVO' where RM_CONTA = 3 and RM_NOSSONUMERO = '15'");
    }
    QString linha(int conta, const char *numero) const { return coluna("RM_LINHADIGITAVEL", conta, numero); }
    QString barras(int conta, const char *numero) const { return coluna("RM_NUMEROCODIGODEBARRAS", conta, numero).trimmed(); }
    // Reads one column of one title by its full key. A null comes back as an empty text, which the
    // tests read as "no slip was built". The column name goes into the statement as it is, so it
    // has to be a real column.
    QString coluna(const char *nome, int conta, const char *numero) const
    {
        return m.ler(QStringLiteral("select %1 from REMESSA where RM_CONTA = %2 and RM_NOSSONUMERO = '%3'")
                         .arg(QString::fromLatin1(nome))
                         .arg(conta)
                         .arg(QString::fromLatin1(numero)))
            .toString();
    }
};

// Saves every preview the run opens and confirms each second copy.
struct JanelasDaCorrida
{
    QTemporaryDir pasta;
    QStringList previas;
    int segundasVias = 0;
    // Declared last and so destroyed first: the timer stops before the list and the folder used by
    // its handler go away. The handler keeps a pointer to this object, which therefore must not be
    // copied or moved.
    QTimer vigia;

    JanelasDaCorrida()
    {
        vigia.setInterval(1);
        // The run opens modal windows and does not return until they are closed, but their event
        // loops still serve timers. Each tick looks at the active modal window, so previews and
        // second copies are handled in whatever order they come.
        QObject::connect(&vigia, &QTimer::timeout, [this] {
            QWidget *w = QApplication::activeModalWidget();
            if (auto *previa = qobject_cast<rel::JanelaVisualizacao *>(w)) {
                // The number of previews saved so far gives the name, previa0.pdf and then
                // previa1.pdf, so one preview does not overwrite another.
                const QString pdf = pasta.filePath(QStringLiteral("previa%1.pdf").arg(previas.size()));
                capturar(*previa, "cobranca_previa");
                previa->salvarComo(pdf);
                // The text is taken before the window is accepted, so the list is complete by the
                // time the run goes on or returns.
                previas << leitura::TextoPdf(pdf);
                previa->accept();
            } else if (auto *segunda = qobject_cast<TFrm_CobrancaBancaria_SegundaVia *>(w)) {
                ++segundasVias;
                segunda->BtnOK->click();
            }
        });
        vigia.start();
    }
};

TEST(BoletosCobranca, AllTitlesPreviewedOncePerLayoutWithTheirBarcodesOnTheirOwnTitles)
{
    Boletos b;
    // Makes 0/7 and 0/100 overdue on the test day, 10 March, while the others fall due on the
    // 20th. These two account for the two second copies counted below.
    b.m.executar("update REMESSA set RM_DATAVENCIMENTO = '2025-02-20' where RM_NOSSONUMERO in ('7', '100')");
    TFrm_CobrancaBancaria t(b.m.dm);
    t.show();
    Todos(t);
    ASSERT_TRUE(IrPara(t, QStringLiteral("0/15")));
    JanelasDaCorrida janelas;
    // One yes for each question, in the order they appear: first the written-off title on which
    // the run starts, then the updating of overdue titles.
    b.dialogos.responder(Dialogos::Sim);
    b.dialogos.responder(Dialogos::Sim);
    t.BoletoTodos->trigger();
    // The run starts on the first title by number, 0/5, written off.
    EXPECT_EQ(b.dialogos.textos(), (QStringList{"Título baixado ou liquidado. Deseja gerar o título assim mesmo?",
                                                "Deseja gerar o(s) título(s) com data e valor atualizados?"}))
        << "the overdue question asked once for two titles";
    EXPECT_EQ(janelas.segundasVias, 2);
    ASSERT_EQ(janelas.previas.size(), 2) << "one preview per layout";
    // The main account's titles that are not written off. 0/1000 is among them: being protested
    // does not keep a title out of the run.
    const QStringList carne = {b.linha(0, "7"), b.linha(0, "15"), b.linha(0, "100"), b.linha(0, "1000")};
    for (const QString &l : carne) {
        ASSERT_FALSE(l.isEmpty());
        EXPECT_TRUE(janelas.previas[0].contains(l)) << l.toStdString();
        // Checking the absence in the other preview too shows that titles are grouped by layout
        // and not just printed somewhere.
        EXPECT_FALSE(janelas.previas[1].contains(l)) << l.toStdString();
    }
    const QString padrao = b.linha(3, "15");
    ASSERT_FALSE(padrao.isEmpty());
    EXPECT_NE(padrao, b.linha(0, "15")) << "each account's own agency";
    EXPECT_TRUE(janelas.previas[1].contains(padrao));
    for (const char *passado : {"199", "5"})
        EXPECT_TRUE(b.linha(0, passado).isEmpty()) << "written-off titles are passed over";
    // The provider title issues its slip elsewhere, so the run must not store a barcode line on
    // it.
    EXPECT_TRUE(b.linha(1234, "880001").isEmpty());
}

// The stored barcode line serves as evidence of which slips were built: filled on the titles of a
// run and empty on those it should not touch. Each block has its own window handler, so preview
// counts start again from zero.
TEST(BoletosCobranca, SelectedTitleAsksForAWrittenOffOneAndTheBookletTakesThePayersActiveTitles)
{
    Boletos b;
    TFrm_CobrancaBancaria t(b.m.dm);
    t.show();
    Todos(t);
    ASSERT_TRUE(IrPara(t, QStringLiteral("0/15")));
    {
        JanelasDaCorrida janelas;
        t.BoletoSelecionado->trigger();
        EXPECT_EQ(janelas.previas.size(), 1);
        EXPECT_FALSE(b.linha(0, "15").isEmpty());
        EXPECT_TRUE(b.linha(3, "15").isEmpty()) << "the other account's title of the same number keeps none";
    }
    ASSERT_TRUE(IrPara(t, QStringLiteral("0/199")));
    {
        JanelasDaCorrida janelas;
        b.dialogos.responder(Dialogos::Nao);
        t.BoletoSelecionado->trigger();
        EXPECT_EQ(b.dialogos.ultimo().texto.toStdString(), "Título baixado ou liquidado. Deseja gerar o título assim mesmo?");
        EXPECT_TRUE(janelas.previas.isEmpty());
        EXPECT_TRUE(b.linha(0, "199").isEmpty());
        // Put back on the title explicitly, so the second attempt does not depend on where the
        // refused run left the cursor.
        ASSERT_TRUE(IrPara(t, QStringLiteral("0/199")));
        b.dialogos.responder(Dialogos::Sim);
        t.BoletoSelecionado->trigger();
        EXPECT_EQ(janelas.previas.size(), 1);
        EXPECT_FALSE(b.linha(0, "199").isEmpty()) << "the confirmed title itself";
        EXPECT_TRUE(b.linha(0, "1000").isEmpty());
    }
    // The booklet: the payer's active titles of the same (pending) file and account.
    ASSERT_TRUE(IrPara(t, QStringLiteral("0/100")));
    {
        JanelasDaCorrida janelas;
        // Started from 0/100, the booklet takes 0/7 along: both are active, unsent, of the main
        // account and of one payer. 0/1000 shares payer and account but already belongs to a file.
        t.BoletoCarne->trigger();
        ASSERT_EQ(janelas.previas.size(), 1);
        EXPECT_FALSE(b.linha(0, "7").isEmpty());
        EXPECT_FALSE(b.linha(0, "100").isEmpty());
        EXPECT_TRUE(b.linha(0, "1000").isEmpty()) << "another file";
    }
}

// A provider title's slip is the provider's PDF: fetched once, remembered,
// fetched again once its file is gone; an answer that is no PDF is refused
// and leaves no path.
TEST(BoletosCobranca, ProviderTitleOpensItsStoredPdfAndFetchesItOnlyWhenMissing)
{
    Boletos b;
    GravadorAreaTrabalho desktop;
    ServidorHttpTeste servidor;
    // The provider title gets an id, no stored path and a link to the local test server, so the
    // first print has to fetch and the requests can be counted.
    b.m.executar(QStringLiteral("update REMESSA set PIX_IDPK = 880001, PIX_TIPO = 'B', PIX_CAMINHO = '', PIX_LINK_URL = '%1/b/boleto-880001' "
                                "where RM_CONTA = 1234")
                     .arg(servidor.endereco()));
    TFrm_CobrancaBancaria t(b.m.dm);
    t.show();
    Todos(t);
    // Reads the table on each call, so the result is the path as it was last stored and not a copy
    // held by the screen.
    const auto caminho = [&b] { return b.m.ler("select coalesce(PIX_CAMINHO, '') from REMESSA where PIX_IDPK = 880001").toString(); };
    // A failed assertion in here leaves just this function, not the test, and the framework
    // requires that function to return nothing. The checks that follow each call would then report
    // the missing effect.
    const auto imprimir = [&t] {
        ASSERT_TRUE(IrPara(t, QStringLiteral("1234/880001")));
        ASSERT_TRUE(t.BoletoSelecionado->isEnabled());
        t.BoletoSelecionado->trigger();
    };
    servidor.responder("%PDF-1.4 primeiro\n", 200, "application/pdf");
    imprimir();
    const QString pdf = caminho();
    ASSERT_FALSE(pdf.isEmpty());
    ASSERT_EQ(desktop.abertos.size(), 1);
    EXPECT_EQ(desktop.abertos.at(0).toLocalFile(), pdf);
    // The local file takes the last part of the link as its name and gains the .pdf ending.
    EXPECT_TRUE(pdf.endsWith(QStringLiteral("boleto-880001.pdf"))) << pdf.toStdString();
    imprimir();
    EXPECT_EQ(servidor.requisicoes().size(), 1) << "the stored PDF opened without a fetch";
    EXPECT_EQ(desktop.abertos.size(), 2);

    // Deletes the file but leaves its path in the table. A stored path alone is not enough to skip
    // the fetch: the file must exist as well.
    QFile::remove(pdf);
    servidor.responder("%PDF-1.4 segundo\n", 200, "application/pdf");
    imprimir();
    EXPECT_EQ(servidor.requisicoes().size(), 2);
    EXPECT_EQ(desktop.abertos.size(), 3);
    EXPECT_TRUE(QFile::exists(pdf));

    QFile::remove(pdf);
    // Queued twice so that a second attempt at the download also gets a page instead of a PDF. The
    // status is 200, so the refusal has to come from the content and not from the server's code.
    servidor.responder("<html>erro</html>", 200, "text/html");
    servidor.responder("<html>erro</html>", 200, "text/html");
    b.dialogos.responder(Dialogos::Ok);
    imprimir();
    EXPECT_TRUE(b.dialogos.ultimo().texto.startsWith(QStringLiteral("Erro ao baixar o PDF do boleto: "))) << b.dialogos.ultimo().texto.toStdString();
    // The old path is cleared too, so a later print tries again instead of relying on a file that
    // is gone.
    EXPECT_EQ(caminho(), QString());
    EXPECT_EQ(desktop.abertos.size(), 3);
    EXPECT_FALSE(QFile::exists(pdf));
}

// Calls the run's title building directly and compares the filled title, without a preview or PDF.
// The first part covers where messages and items come from, the second what depends on the bank's
// code.
TEST(BoletosCobranca, StoredTitlesTakeTheirMessagesItemsAndBankDifferences)
{
    Boletos b;
    b.m.executar("update CONFIGURACOES set CF_COBRANCAMENSAGEM = 'PAGUE EM DIA', CF_COBRANCAMENSAGEM2 = 'SEGUNDA', "
                 "CF_COBRANCAAPARECERENDERECO = 'S', CF_COBRANCAAPARECERCODLOCACAO = 'S', CF_RECIBO_DESCRIMINAR = 'N', "
                 "CF_COBRANCALANCARVALORLIQUIDO = 'N', CF_MULTADIASBANCO = 1");
    // Gives rental 2 a message of its own. Title 0/199 belongs to that rental and gets this
    // message in place of the two general ones.
    b.m.executar("update LOCACOES set LO_COBRANCAMENSCONF = 'N', LO_COBRANCAMENSAGEM = 'MENSAGEM DA LOCACAO' where LO_CODIGO = 2");
    // An instruction stored on the title goes ahead of the general messages, and the case for 100
    // expects none of them beside it.
    b.m.executar("update REMESSA set RM_INSTRUCAO_2 = 'INSTRUCAO GRAVADA' where RM_NOSSONUMERO = '100'");
    // The item's value and the amount paid differ so the slip shows which is used: 600.00 is
    // expected, not 500.00.
    b.m.executar("update REMESSAITEM set RI_VALOR = 600, RI_VALORPAGO = 500, RI_DESCRICAO = 'ALUGUEL' where RI_NOSSONUMERO = '15'");
    CorridaBoletos corrida(b.m.db(), nullptr);
    TBoletoTitulo titulo;
    // Builds the expected item line: the description filled with dots to 30 characters, a space,
    // and the value aligned right in 10, 41 in total. "ALUGUEL" therefore gets 23 dots.
    const auto item = [](const char *descricao, const char *valor) {
        return QString::fromLatin1(descricao).leftJustified(30, u'.') + u' ' + QString::fromLatin1(valor).rightJustified(10, u' ');
    };
    const std::pair<const char *, QStringList> casos[] = {
        {"15", {" / RUA 1\r\nLocacao 1.\r\nPAGUE EM DIA", "SEGUNDA", item("ALUGUEL", "R$ 600,00")}},
        {"7", {"PAGUE EM DIA", "SEGUNDA", item("ITEM 0/7", "R$ 0,00")}},
        {"100", {"INSTRUCAO GRAVADA", item("ITEM 0/100", "R$ 0,00")}},
        {"199", {"MENSAGEM DA LOCACAO", item("ITEM 0/199", "R$ 0,00")}},
    };
    for (const auto &[numero, instrucoes] : casos) {
        SCOPED_TRACE(numero);
        // The same title object is filled four times. Lines left from an earlier title would
        // appear in the joined text, so the loop also proves that each filling starts afresh.
        corrida.MontarTitulo(titulo, {0, QString::fromLatin1(numero)});
        EXPECT_EQ(titulo.Instrucoes.join(u'|').toStdString(), instrucoes.join(u'|').toStdString());
    }
    EXPECT_TRUE(titulo.DataMoraJuros.isValid()) << "one day of fine is above 0 days";

    // Banks 104, 756 and 041: payment place and fine fields (a run reads
    // each account's settings once: one run per setting).
    b.m.executar("update CONFIGURACOES set CF_COBRANCACODIGOBANCO = '104 - Caixa Economica', CF_MULTAPERCBANCO = 0");
    b.dialogos.aceitarTodos();
    // A new run each time, because the settings changed by the statement above would not be seen
    // by a run that had already read them for this account.
    CorridaBoletos(b.m.db(), nullptr).MontarTitulo(titulo, {0, QStringLiteral("15")});
    EXPECT_EQ(titulo.LocalPagamento.toStdString(), "PREFERENCIALMENTE NAS CASAS LOTÉRICAS ATÉ O VALOR LIMITE");
    b.m.executar("update CONFIGURACOES set CF_COBRANCACODIGOBANCO = '756 - Sicoob'");
    CorridaBoletos(b.m.db(), nullptr).MontarTitulo(titulo, {0, QStringLiteral("15")});
    // A fine of 0 per cent is written as fifteen zeros for this bank, not left empty.
    EXPECT_EQ(titulo.PercentualMulta.toStdString(), "000000000000000");
    EXPECT_EQ(titulo.DataMulta, QDate(2025, 2, 26));
    b.m.executar("update CONFIGURACOES set CF_COBRANCACODIGOBANCO = '041 - Banrisul', CF_MULTAPERCBANCO = 2, CF_MULTADIASBANCO = 3");
    CorridaBoletos(b.m.db(), nullptr).MontarTitulo(titulo, {0, QStringLiteral("15")});
    // The due date plus the days of the setting: 20 March and 3 days give 23 March.
    EXPECT_EQ(titulo.DataMulta, QDate(2025, 3, 23));
    EXPECT_EQ(titulo.PercentualMulta.toStdString(), "2,00") << "the stored text replaces the digits";
}

} // namespace cobrancabancaria_teste
using namespace cobrancabancaria_teste;

// Pending titles: main account 0/7, 0/100 and 0/517 (0/199 and 0/5 written
// off), account 3 the new 3/20; counters of the main account at 7 and 10.
struct Remessas : Boletos
{
    GravadorAreaTrabalho desktop;

    Remessas()
    {
        inserir({0, "517", "ATIVO", 1, "2025-03-10"});
        inserir({3, "20", "ATIVO", 2, "2025-03-10"});
        // The base fixture filled in the titles that existed when it ran. The two inserted above
        // came later and would otherwise go into the file without payer, value or due date.
        m.executar("update REMESSA set RM_DOCUMENTOVALOR = 500, RM_DATAVENCIMENTO = '2025-03-20', RM_DOCUMENTONUMERO = '00001.0325', "
                   "RM_SACADOTIPOPESSOA = 'F', RM_SACADOCPFCNPJ = '52998224725', RM_SACADOENDERECO = 'RUA 1', RM_SACADOCEP = '80000000', "
                   "RM_SACADOCIDADE = 'CURITIBA', RM_SACADOESTADO = 'PR' where RM_NOSSONUMERO in ('517', '20')");
        // Brings the main account's pending total to 250.50 + 500 + 500 = 1,250.50, the amount
        // shown on its line in the account chooser.
        m.executar("update REMESSA set RM_DOCUMENTOVALOR = 250.5 where RM_CONTA = 0 and RM_NOSSONUMERO = '7'");
        // The next our-number, 10, is below numbers already in use. After a file containing title
        // 517 the counter has to jump to 518 and not just move on by one.
        m.executar("update CONFIGURACOES set CF_COBRANCANUMARQ = 7, CF_COBRANCANUMREG = 10, CF_COBRANCALAYOUT = 'CNAB 400'");
        // Here the counter of 900 is far above the only pending title, 20, which covers the
        // opposite case: a file must not bring it down. The account also changes bank and layout,
        // so the second file is in another format.
        m.executar("update CONFIGURACOES_COBRANCA set CC_COBRANCANUMARQ = 3, CC_COBRANCANUMREG = 900, CC_COBRANCALAYOUT = 'CNAB 240', "
                   "CC_COBRANCACODIGOBANCO = '104 - Caixa Economica', CC_COBRANCACODIGOCEDENTE = '870215', CC_COBRANCADIGITOCODIGOCEDENTE = '3', "
                   "CC_COBRANCACODIGOAGENCIA = '357', CC_COBRANCABANCONUMEROCONTA = '24680', CC_COBRANCABANCODIGITOCONTA = '5', "
                   "CC_COBRANCACARTEIRA = 'SR' where CC_CODIGO = 3");
        // The folder is outside the database, and files left by an earlier test would alter both
        // the listing and the free name for the day.
        QDir(PastaBaseRemessas()).removeRecursively();
    }
    // "account/our-number=file" of every bank title, by account and number.
    QString marcas() const
    {
        // Padding the number with zeros to 20 places sorts it by value, 7 before 100. "Is distinct
        // from" keeps the rows whose file name is null, which a plain inequality would drop
        // without notice.
        return m.ler("select list(RM_CONTA || '/' || trim(RM_NOSSONUMERO) || '=' || coalesce(RM_REMESSANOME, ''), ',') from "
                     "(select * from REMESSA where RM_REMESSANOME is distinct from 'Pixapay' order by RM_CONTA, lpad(trim(RM_NOSSONUMERO), 20, '0'))")
            .toString();
    }
    // Gives the next file number and next our-number of the main account and then of account 3, as
    // in "7/10 3/900" before anything is generated.
    QString contadores() const
    {
        return m.ler("select CF_COBRANCANUMARQ || '/' || CF_COBRANCANUMREG from CONFIGURACOES").toString() + u' '
               + m.ler("select CC_COBRANCANUMARQ || '/' || CC_COBRANCANUMREG from CONFIGURACOES_COBRANCA where CC_CODIGO = 3").toString();
    }
    // Paths are relative to the remittance folder, and sorted because the iterator promises no
    // order. Listing every file also reveals a temporary one left behind.
    static QStringList arquivos()
    {
        QStringList l;
        QDirIterator it(PastaBaseRemessas(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            l << QDir(PastaBaseRemessas()).relativeFilePath(it.next());
        l.sort();
        return l;
    }
    // Clicks "Gerar Re&messa" and chooses the line that starts with `inicio`
    // (none: cancels); the lines offered go to `linhas`.
    void gerar(TFrm_CobrancaBancaria &t, const QString &inicio, QStringList *linhas = nullptr)
    {
        // Set up before the click at the end, since the chooser is modal and the click returns
        // only after it has been answered and the whole generation has run. Replies to the
        // messages that follow have to be queued before calling this.
        EsperaModal<TFrm_CobrancaBancaria_SelecionaConta> escolha([&](TFrm_CobrancaBancaria_SelecionaConta &d) {
            QList<QListWidgetItem *> itens;
            for (int i = 0; i < d.LBConta->count(); ++i) {
                if (linhas)
                    *linhas << d.LBConta->item(i)->text();
                if (!inicio.isEmpty() && d.LBConta->item(i)->text().startsWith(inicio))
                    d.LBConta->setCurrentRow(i);
            }
            capturar(d, "cobranca_conta_remessa");
            QTest::mouseClick(inicio.isEmpty() ? d.BtnCancelar : d.BtnOK, Qt::LeftButton);
        });
        QTest::mouseClick(t.BtnGerar, Qt::LeftButton);
    }
};

// Reads a file's lines, each checked for its width and CRLF end.
QList<QByteArray> LinhasCnab(const QString &caminho, int largura)
{
    // A file that cannot be opened gives an empty list, which the caller asserts against.
    // Splitting at the line feed leaves the carriage return on each line, hence a width of largura
    // + 1 before the chop, and one empty piece at the end, which is removed.
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> linhas = f.readAll().split('\n');
    EXPECT_TRUE(linhas.constLast().isEmpty()) << "the last line ends with CRLF";
    linhas.removeLast();
    for (QByteArray &l : linhas) {
        EXPECT_TRUE(l.size() == largura + 1 && l.endsWith('\r')) << l.size();
        l.chop(1);
    }
    return linhas;
}

TEST(RemessaCobranca, AccountLinesThenOneWholeFileOfThePendingTitlesAndCountersMovedOn)
{
    Remessas r;
    TFrm_CobrancaBancaria t(r.m.dm);
    t.show();
    QStringList linhas;
    // An empty beginning cancels the chooser, so this first pass just collects the lines offered
    // and proves that opening it writes nothing.
    r.gerar(t, QString(), &linhas);
    EXPECT_EQ(linhas, (QStringList{"000 - 341 - Itau - 56789 Quantidade de boletos: [ 3 ] Valor Total: R$ 1.250,50",
                                   "003 - 104 - Caixa Economica - 24680 - Quantidade de boletos: [ 1 ] Valor Total: R$ 500,00"}))
        << "written-off and provider titles are not counted";
    EXPECT_TRUE(r.arquivos().isEmpty()) << "cancelled: nothing written";

    r.dialogos.limpar();
    r.dialogos.responder(Dialogos::Sim);
    r.dialogos.responder(Dialogos::Ok);
    r.gerar(t, QStringLiteral("000"));
    // The account number followed by the month and the two-digit day: 56789 and 310 for 10 March.
    // Account 3 gets 24680310.TXT the same way.
    const QString nome = QStringLiteral("56789310.TXT");
    EXPECT_EQ(r.arquivos(), QStringList{QStringLiteral("341 - Itau/56789/25/") + nome});
    // The three pending titles of account 0 carry the new name. Those already sent keep their old
    // file, written-off ones stay blank, and 3/20 waits because it belongs to the other account.
    EXPECT_EQ(r.marcas(), QStringLiteral("0/5=,0/7=%1,0/15=CB0301.TXT,0/100=%1,0/199=,0/517=%1,0/1000=CB0303.TXT,3/5=,3/15=CB0302.TXT,3/20=")
                              .arg(nome));
    EXPECT_EQ(r.m.ler("select list(RN_CONTA || '/' || RN_NOMEARQ || '/' || RN_SEQUENCIAL || '/' || RN_ANO, ',') from REMESSANOME").toString(),
              QStringLiteral("0/%1/7/25").arg(nome));
    // The file counter moves from 7 to 8 and the our-number counter from 10 to 518, one above the
    // highest number sent. Account 3's counters are untouched by the other account's file.
    EXPECT_EQ(r.contadores(), QStringLiteral("8/518 3/900"));
    ASSERT_EQ(r.dialogos.textos().size(), 2);
    EXPECT_TRUE(r.dialogos.textos().at(1).endsWith(QStringLiteral("Sequencial do arquivo: 7\rSequencial Nosso Número (próximo): 518\r\r"
                                                                  "Sequencial do arquivo atualizado. Próximo arquivo de remessa será de nº 8")));
    ASSERT_EQ(r.desktop.abertos.size(), 1);
    EXPECT_EQ(r.desktop.abertos.at(0).toLocalFile(), QDir(PastaBaseRemessas()).filePath(QStringLiteral("341 - Itau/56789/25")));
    EXPECT_FALSE(r.linha(0, "517").isEmpty()) << "built titles keep their barcode line";

    // The account with a higher stored our-number, in CNAB 240.
    r.dialogos.limpar();
    r.dialogos.responder(Dialogos::Sim);
    r.dialogos.responder(Dialogos::Ok);
    r.gerar(t, QStringLiteral("003"));
    EXPECT_EQ(r.contadores(), QStringLiteral("8/518 4/900")) << "a higher counter is never lowered";
    EXPECT_TRUE(r.marcas().endsWith(QStringLiteral("3/20=24680310.TXT")));

    struct Posicao
    {
        // The line counts from 0 but the position from 1, as in bank layouts, so the comparison
        // below subtracts one from the position only.
        int linha, inicio, tamanho;
        const char *valor;
    };
    struct Arquivo
    {
        const char *nome;
        // A line count of 0 means that the count is not checked for this file; the width is
        // checked in either case.
        int largura, linhas;
        QList<Posicao> posicoes;
    };
    // The 400-column file has five lines: a header, titles 7, 100 and 517 with their numbers
    // padded to eight digits from position 63, and a trailer. Positions 395 to 400 number the
    // lines, so the trailer carries 000005.
    const Arquivo arquivos[] = {
        {"341 - Itau/56789/25/56789310.TXT", 400, 5,
         {{0, 1, 9, "01REMESSA"}, {0, 77, 3, "341"}, {0, 395, 6, "000001"}, {1, 1, 1, "1"}, {1, 63, 8, "00000007"}, {2, 63, 8, "00000100"},
          {3, 63, 8, "00000517"}, {3, 395, 6, "000004"}, {4, 1, 1, "9"}, {4, 395, 6, "000005"}}},
        {"104 - Caixa Economica/24680/25/24680310.TXT", 240, 0,
         {{0, 1, 3, "104"}, {0, 8, 1, "0"}, {1, 8, 1, "1"}, {2, 8, 1, "3"}, {2, 14, 1, "P"}}},
    };
    for (const Arquivo &a : arquivos) {
        SCOPED_TRACE(a.nome);
        const QList<QByteArray> l = LinhasCnab(QDir(PastaBaseRemessas()).filePath(QString::fromLatin1(a.nome)),
                                               a.largura);
        ASSERT_FALSE(l.isEmpty());
        if (a.linhas) {
            EXPECT_EQ(l.size(), a.linhas) << "header, one detail per pending title, trailer";
        }
        // The closing record is recognised by a 9, found in the eighth column of a 240-column line
        // and in the first of a 400-column one.
        EXPECT_EQ(l.constLast().mid(a.largura == 240 ? 7 : 0, 1), QByteArray("9"));
        for (const Posicao &p : a.posicoes)
            EXPECT_EQ(l.at(p.linha).mid(p.inicio - 1, p.tamanho), QByteArray(p.valor)) << p.linha << '@' << p.inicio;
    }
}

// Another workstation stores a pending title of the account while the file
// is being written: it waits for the next file.
struct OutraEstacaoNoMeio : InterlocutorGeracao
{
    // Opened as a second connection to the same database, so the insertion behaves as another
    // station's would: its own transaction, committed while the generation is still running.
    DadosConexao dados;
    bool inserido = false;
    bool outraDoDia = false;
    QStringList textos;

    void progresso(int feitos, int) override
    {
        // Acts once, after the first title. By then the generation has chosen its titles, which is
        // the moment when a late one could be marked as sent without being in the file.
        if (feitos != 1 || inserido)
            return;
        inserido = true;
        QSqlDatabase db = Conexao::Abrir(QStringLiteral("outra_estacao_remessa"), dados);
        db.transaction();
        SqlQuery::executarDireto(db, QStringLiteral("insert into REMESSA (RM_CONTA, RM_NOSSONUMERO, RM_SITUACAO, RM_REMESSANOME, RM_DOCUMENTOVALOR) "
                                                    "values (0, '600', 'ATIVO', '', 10)"));
        db.commit();
        // Closes the connection while its registration stays. The test removes that after this
        // function's handle has gone, as Qt complains when a connection still in use is removed.
        db.close();
    }
    bool perguntar(const QString &texto) override
    {
        textos << texto;
        // One switch answers whatever is asked. It starts at No, and the test turns it on for the
        // last run.
        return outraDoDia;
    }
    void informar(const QString &texto, bool) override { textos << texto; }
    void erro(const QString &texto) override { textos << texto; }
    // Empty, so the folder of the finished file is not opened on the desktop.
    void abrir(const QString &) override {}
};

TEST(RemessaCobranca, TitlesStoredMeanwhileStayPendingForTheNextFileOfTheDay)
{
    Remessas r;
    OutraEstacaoNoMeio fala;
    fala.dados.banco = r.m.inst.caminhoBanco();
    // Generates for account 0 without a screen, with the object above in place of the user. The
    // same call is repeated twice more below to meet the question about a second file on one day.
    ASSERT_TRUE(GerarRemessaCobranca(r.m.db(), 0, fala, nullptr));
    QSqlDatabase::removeDatabase(QStringLiteral("outra_estacao_remessa"));
    ASSERT_TRUE(fala.inserido);
    EXPECT_EQ(r.m.ler("select coalesce(RM_REMESSANOME, '') from REMESSA where RM_CONTA = 0 and RM_NOSSONUMERO = '600'").toString(), QString());
    // Exactly the three titles pending at the start have the file's name. A marking step that
    // selected pending titles again at the end would count four.
    EXPECT_EQ(r.m.ler("select count(*) from REMESSA where RM_REMESSANOME = '56789310.TXT'").toInt(), 3);

    // Answered No: nothing more is written.
    fala.textos.clear();
    const QString antes = r.marcas();
    // The answer No ends it before anything is changed: marks, counters and the number of files
    // are compared with what the first run left.
    EXPECT_FALSE(GerarRemessaCobranca(r.m.db(), 0, fala, nullptr));
    EXPECT_EQ(fala.textos, QStringList{QStringLiteral("Já foi gerado um aquivo de remessa nesta data.\rRemessa \"56789310.TXT\" de número "
                                                      "sequencial \"7\".\r\rDeseja gerar outra remessa nesta data?")});
    EXPECT_EQ(r.marcas(), antes);
    EXPECT_EQ(r.contadores(), QStringLiteral("8/518 3/900"));
    EXPECT_EQ(r.arquivos().size(), 1);

    // Yes: the next file of the day takes the free name beside the first.
    fala.outraDoDia = true;
    const auto segundo = GerarRemessaCobranca(r.m.db(), 0, fala, nullptr);
    ASSERT_TRUE(segundo);
    // The day's name is taken, so "_2" is added and the first file is not overwritten. The late
    // title 600 is its content, which puts the next our-number at 601 and the file counter at 9.
    EXPECT_EQ(segundo->nome, QStringLiteral("56789310_2.TXT"));
    EXPECT_EQ(r.m.ler("select RM_REMESSANOME from REMESSA where RM_CONTA = 0 and RM_NOSSONUMERO = '600'").toString(), segundo->nome);
    EXPECT_EQ(r.contadores(), QStringLiteral("9/601 3/900"));
}

// A file that cannot be written leaves titles, counters and folder as they
// were and says which bank and layout; none pending says so; a user who may
// only consult is refused.
TEST(RemessaCobranca, NothingChangesWhenTheFileCannotBeWrittenOrNothingIsPending)
{
    Remessas r;
    // A bank and layout for which this run produces no file. The failure comes after the user has
    // chosen and confirmed, so there is something to be undone.
    r.m.executar("update CONFIGURACOES set CF_COBRANCACODIGOBANCO = '748 - Sicredi', CF_COBRANCALAYOUT = 'CNAB 240'");
    TFrm_CobrancaBancaria t(r.m.dm);
    t.show();
    const QString antes = r.marcas();
    r.dialogos.responder(Dialogos::Sim);
    r.dialogos.responder(Dialogos::Ok);
    r.gerar(t, QStringLiteral("000"));
    ASSERT_EQ(r.dialogos.textos().size(), 2);
    EXPECT_TRUE(r.dialogos.textos().at(1).startsWith(QStringLiteral("O arquivo de remessa da conta 748 - Sicredi no layout CNAB 240 não foi gerado")))
        << r.dialogos.textos().at(1).toStdString();
    EXPECT_EQ(r.marcas(), antes);
    // Still 7 and 10: a number is used up only by a file that was really written, so the next
    // attempt leaves no gap in the sequence the bank receives.
    EXPECT_EQ(r.contadores(), QStringLiteral("7/10 3/900"));
    EXPECT_EQ(r.m.ler("select count(*) from REMESSANOME").toInt(), 0);
    EXPECT_TRUE(r.arquivos().isEmpty()) << "no file, no temporary file";
    EXPECT_TRUE(r.desktop.abertos.isEmpty());

    // Takes the remaining pending titles out of the ATIVO state, account 3's included, so that no
    // account has anything to offer.
    r.m.executar("update REMESSA set RM_SITUACAO = 'BAIXADO' where RM_SITUACAO = 'ATIVO' and coalesce(RM_REMESSANOME, '') = ''");
    r.dialogos.limpar();
    r.dialogos.responder(Dialogos::Ok);
    // Ready to close the chooser should it appear, which keeps a failure from hanging the test.
    // The check after the click is that it was not needed: the message comes instead.
    EsperaModal<TFrm_CobrancaBancaria_SelecionaConta> escolha([](TFrm_CobrancaBancaria_SelecionaConta &d) { d.reject(); });
    QTest::mouseClick(t.BtnGerar, Qt::LeftButton);
    EXPECT_FALSE(escolha.executou());
    EXPECT_EQ(r.dialogos.textos(), QStringList{QStringLiteral("Não existe nenhuma cobrança AGUARDANDO para ser gerada a remessa.")});
}

// Rental 1's tenant has an address and the rental a bank address; rental 2's
// tenant an address and the rental is marked for e-mail; rental 3's tenant
// none. The receivable 0/7 (document 77) is client 30's, whose name has a
// homonym. The provider title, of rental 2, has its PDF stored.
struct Emails : Boletos
{
    // The attachments' folder starts empty: a second run finds none of the first's.
    PastaTemporariaPropria temporaria;
    RegistroPreservado registro;
    GravadorAreaTrabalho desktop;
    QTemporaryDir pasta;
    // Built from the folder above, so it has to stay declared after it: members are initialized in
    // the order of declaration.
    QString pdfProvedor = pasta.filePath(QStringLiteral("cobranca-880001.pdf"));

    Emails()
    {
        // The e-mail screen is opened through the window registry by its name, so this has to be
        // registered before an e-mail entry is triggered. The function uses this fixture's data
        // module and is good only as long as the fixture exists.
        RegistroJanelas::Principal().RegistrarJanela(QStringLiteral("TFrm_EMail"),
                                                     [this](QWidget *dono) -> QWidget * { return new TFrm_EMail(m.dm, dono); });
        // Clients 21 and 22 are the tenants of rentals 1 and 2. Rental 3's tenant is left without
        // an address, which the tests use for the dropped row and the refusal.
        m.executar("update CLIENTES set CL_EMAIL = 'inquilino' || CL_CODIGO || '@exemplo.com.br' where CL_CODIGO in (21, 22)");
        m.executar("update LOCACOES set LO_EMAILPELOBANCOENDERECO = 'cobranca1@exemplo.com.br' where LO_CODIGO = 1");
        m.executar("update LOCACOES set LO_ENVIARBOLETOPOREMAIL = iif(LO_CODIGO = 2, 'S', 'N')");
        m.executar("insert into CLIENTES (CL_CODIGO, CL_NOME, CL_EMAIL) values (30, 'D''ÁVILA & FILHOS', 'davila@exemplo.com.br')");
        // Same name as client 30, different address. A recipient looked up by the payer's name
        // could pick this one; following the receivable to its client cannot.
        m.executar("insert into CLIENTES (CL_CODIGO, CL_NOME, CL_EMAIL) values (31, 'D''ÁVILA & FILHOS', 'homonimo@exemplo.com.br')");
        m.executar("insert into CONTASRECEBER (CR_CONTA, CR_CLIENTE) values (77, 30)");
        m.executar("update REMESSA set RM_CONTARECEBER = 77, RM_DOCUMENTONUMERO = '77' where RM_CONTA = 0 and RM_NOSSONUMERO = '7'");
        m.executar("update REMESSA set RM_MESREF = '03/25' where RM_LOCACAO is not null");
        QFile f(pdfProvedor);
        f.open(QIODevice::WriteOnly);
        f.write("%PDF-1.4 provedor\n");
        f.close();
        // Moves the provider title to rental 2, whose tenant has an address and which is marked
        // for e-mail, and points it at a PDF that exists, so nothing has to be downloaded.
        m.executar(QStringLiteral("update REMESSA set PIX_IDPK = 880001, PIX_TIPO = 'B', PIX_CAMINHO = '%1', RM_LOCACAO = 2 where RM_CONTA = 1234")
                       .arg(pdfProvedor));
        m.executar("update CONFIGURACOES set CF_NOMEIMOB = 'IMOB TESTE', CF_BOLETOASSUNTORECIBO = 'Seu boleto', CF_BOLETOMENSAGEM = 'Segue o boleto', "
                   "CF_CONTASRECEBERASSUNTO = 'Sua conta', CF_CONTASRECEBERMENSAGEM = 'Segue a conta'");
        // Fixes the time as well as the day, because the attachment names end in it: 14:30:05
        // becomes "_143005".
        relogio.definir(QDateTime(QDate(2025, 3, 10), QTime(14, 30, 5)));
    }

    // Runs an e-mail entry and gives the rows the e-mail centre showed, as
    // "e-mail|attachment file|subject|kind|rental|reference|client".
    QStringList enviar(QAction *entrada)
    {
        QStringList linhas;
        // Waits for the e-mail centre, copies its rows and closes it by rejecting. It is set up
        // before the entry is triggered because the screen is modal. If the centre does not open,
        // the result is an empty list.
        EsperaModal<TFrm_EMail> email([&](TFrm_EMail &e) {
            ds::MemDataSet &l = e.ListaEmails();
            for (l.first(); !l.eof(); l.next()) {
                const auto v = [&l](const char *c) { return l.field(QString::fromLatin1(c)).asString(); };
                linhas << QStringList{v("CE_EMAIL"), QFileInfo(v("CE_ANEXO")).fileName(), v("CE_ASSUNTO"), v("CE_TIPO"), v("CE_LOCACAO"),
                                      v("CE_REFERENCIA"), v("CE_CLIENTES")}
                              .join(u'|');
                // Checked while the centre is open, the moment at which it needs the attachments.
                EXPECT_TRUE(QFile::exists(v("CE_ANEXO"))) << v("CE_ANEXO").toStdString();
                // Adds to what earlier calls collected, so a test that wants the files of one run
                // alone clears the list first.
                anexos << v("CE_ANEXO");
            }
            e.reject();
        });
        entrada->trigger();
        // A name taken earlier in the folder got its "_2", "_3"…
        linhas.replaceInStrings(QRegularExpression(QStringLiteral("_143005_\\d+\\.PDF")), QStringLiteral("_143005_n.PDF"));
        linhas.sort();
        return linhas;
    }
    QStringList anexos;
};

TEST(EmailCobranca, EachTitleItsOwnPdfAndRowForItsOwnRecipient)
{
    Emails e;
    TFrm_CobrancaBancaria t(e.m.dm);
    t.show();
    Todos(t);
    ASSERT_TRUE(IrPara(t, QStringLiteral("0/15")));
    ASSERT_TRUE(t.EmailTodos->isEnabled());
    const QStringList todos = e.enviar(t.EmailTodos);
    // Rental 1's two slips go to the rental's bank address, not to its tenant's. The receivable
    // goes to client 30 with its own subject and without rental or reference, and the provider
    // title keeps its own kind and file.
    EXPECT_EQ(todos.join(u'\n').toStdString(), (QStringList{
                         "cobranca1@exemplo.com.br|BOLETO00001.0325_143005.PDF|Seu boleto|BOLETO|1|03/25|21",
                         "cobranca1@exemplo.com.br|BOLETO00001.0325_143005_n.PDF|Seu boleto|BOLETO|1|03/25|21",
                         "davila@exemplo.com.br|CR - BOLETO202503-CR - 77_143005.PDF|Sua conta|BOLETO|||30",
                         "inquilino22@exemplo.com.br|BOLETO00001.0325_143005_n.PDF|Seu boleto|BOLETO|2|03/25|22",
                         "inquilino22@exemplo.com.br|PixapayBoleto202503-880001_143005.PDF|Seu boleto|PixapayBoleto|2|03/25|22",
                     }.join(u'\n').toStdString()))
        << "rental 3's tenant has no address: its row is dropped";
    // Each PDF holds one title's line and its bars, each title's in one PDF:
    // one document number never makes two titles share a file.
    const QList<std::pair<int, const char *>> titulos = {{0, "15"}, {0, "100"}, {0, "7"}, {3, "15"}};
    QStringList linhas;
    for (const auto &[conta, numero] : titulos)
        linhas << e.linha(conta, numero);
    QStringList cobertas;
    for (const QString &anexo : e.anexos) {
        // The provider's PDF here is a stub with neither line nor bars, so there is nothing in it
        // to compare.
        if (anexo.contains(QStringLiteral("Pixapay")))
            continue;
        const QString texto = leitura::TextoPdf(anexo);
        QStringList nele;
        for (const QString &l : linhas)
            if (!l.isEmpty() && texto.contains(l))
                nele << l;
        EXPECT_EQ(nele.size(), 1) << anexo.toStdString();
        cobertas << nele;
        // Guards first() when a PDF held no line; the expectation above has already reported it
        // and the remaining files are still checked.
        if (nele.size() == 1) {
            const auto &[conta, numero] = titulos.at(linhas.indexOf(nele.first()));
            // Reads the printed bars from the page image and compares them with the stored
            // barcode, so a slip with the right text and another title's bars would be noticed.
            EXPECT_EQ(decodificarPagina(anexo, 1, e.pasta.path()), QStringList{e.barras(conta, numero)}) << anexo.toStdString();
        }
    }
    cobertas.sort();
    QStringList esperadas = linhas;
    esperadas.sort();
    // With both lists sorted, equality means that each title is covered exactly once: none was
    // left out and none sent twice.
    EXPECT_EQ(cobertas, esperadas);

    // Marked rentals only: rental 2's slip; the provider title is opened.
    e.anexos.clear();
    ASSERT_TRUE(IrPara(t, QStringLiteral("0/15")));
    const QStringList marcados = e.enviar(t.EmailMarcados);
    ASSERT_EQ(marcados.size(), 1);
    EXPECT_EQ(marcados.at(0).toStdString(), "inquilino22@exemplo.com.br|BOLETO00001.0325_143005_n.PDF|Seu boleto|BOLETO|2|03/25|22");
    // One opened file in the whole test so far, so sending to all attached the provider's PDF
    // without opening it, while this entry opens it and gives it no row.
    ASSERT_EQ(e.desktop.abertos.size(), 1);
    EXPECT_EQ(e.desktop.abertos.at(0).toLocalFile(), e.pdfProvedor);

    // A single title whose tenant has no address.
    ASSERT_TRUE(IrPara(t, QStringLiteral("0/1000")));
    e.dialogos.responder(Dialogos::Ok);
    EXPECT_TRUE(e.enviar(t.EmailSelecionado).isEmpty());
    EXPECT_EQ(e.dialogos.ultimo().texto.toStdString(), "[BLOQUEIO]\r\n\r\nDesculpe, cliente selecionado não possui e-mail cadastrado!");

    // The booklet: the payer's active titles of the pending file in one PDF and row.
    ASSERT_TRUE(IrPara(t, QStringLiteral("0/100")));
    // Cleared so that the booklet's single PDF is the only file examined below.
    e.anexos.clear();
    const QStringList carne = e.enviar(t.EmailCarne);
    ASSERT_EQ(carne.size(), 1);
    EXPECT_EQ(carne.at(0).toStdString(), "cobranca1@exemplo.com.br|BOLETO00001.0325_143005_n.PDF|Seu boleto|BOLETO|1|03/25|21");
    ASSERT_EQ(e.anexos.size(), 1);
    const QString texto = leitura::TextoPdf(e.anexos.at(0));
    // 0/7 is a receivable of another client, but it has the payer's name, account and pending file
    // of 0/100, so it joins the booklet and goes to the current title's address. 0/15 is left out
    // because it was already sent.
    EXPECT_TRUE(texto.contains(e.linha(0, "7")) && texto.contains(e.linha(0, "100"))) << "the payer's pending titles in one PDF";
    EXPECT_FALSE(texto.contains(e.linha(0, "15")));
    QStringList barrasCarne;
    // Pages count from 1, and the bars of each are gathered before comparing, so it does not
    // matter whether the two slips share a page or in which order they were printed.
    for (int pagina = 1; pagina <= leitura::PaginasPdf(e.anexos.at(0)); ++pagina)
        barrasCarne << decodificarPagina(e.anexos.at(0), pagina, e.pasta.path());
    barrasCarne.sort();
    QStringList esperadasCarne{e.barras(0, "7"), e.barras(0, "100")};
    esperadasCarne.sort();
    EXPECT_EQ(barrasCarne, esperadasCarne);
}

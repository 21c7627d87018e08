// The NFS-e registry as a user drives it: a note begun, refused and saved,
// its items, clone and delete, the read-only right and the single issuer,
// the search with its period and removed notes, and the look-ups.
#include "Captura.h"
#include "RotinasNFSePreservadas.h"
#include "DataModuloTeste.h"
#include "EscolhaConsulta.h"
#include "EsperaModal.h"
#include "GravadorAreaTrabalho.h"
#include "GravadorDialogos.h"
#include "RelogioTeste.h"
#include "TitulosGrade.h"

#include "common/data/UDMReport.h"
#include "common/data/UDMSearch.h"
#include "common/data/UDM_2.h"
#include "common/forms/AmbienteCadastros.h"
#include "common/forms/RegistroJanelas.h"
#include "common/forms/UCon_Pai.h"
#include "common/library/DireitosUsuario.h"
#include "nfse/JanelasNFSe.h"
#include "nfse/OperacoesNFSe.h"
#include "nfse/UCadNFSETotalizadores.h"
#include "nfse/UCad_NFSE.h"
#include "nfse/UIBPT.h"
#include "nfse/ValoresNFSe.h"
#include "platform/ui/DbGrid.h"
#include "shell/MontagemPrincipal.h"
#include "shell/UPrincipal.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace cad_nfse {

// Gives each test its own data, fixed clock, recorded dialogs and user right. A test seeds its
// rows first, then calls abrir and drives the window through the helpers; the results are read
// back from the dataset or straight from the database.
class CadNFSETeste : public ::testing::Test
{
protected:
    // Seeds agency 1 with a 5% rate and code 0401, two services and one city, which the tests
    // below count on.
    CadNFSETeste()
    {
        for (const char *sql : {
                 "insert into AGENCIA (AC_CODIGO, AC_NOME, AC_SIGLA) values (1, 'Centro', 'CE')",
                 "insert into NFSECONFIGURACAO (NC_AGENCIA, NC_ALIQUOTAISS, NC_CODIGOTRIBUTACAOMUNICIPIO, NC_CNAE, NC_CIDADE) "
                 "values (1, 5, '0401', 6821801, 'Americana/3501608/SP')",
                 "insert into NFSESERVICO (NS_CODIGO, NS_DESCRICAO) values (1, 'Corretagem')",
                 "insert into NFSESERVICO (NS_CODIGO, NS_DESCRICAO) values (2, 'Administração')",
                 "insert into CIDADE_IBGE (CIDADE, UF, MUNICIPIO) values ('Americana', 'SP', '3501608')",
             })
            m.executar(QString::fromUtf8(sql));
        // Answers 'S' for every right but the registry's own, which follows `direito`. The lambda
        // holds this fixture, so the destructor has to remove it.
        DireitosUsuario::DefinirFonte([this](const QString &coluna) {
            return coluna == QLatin1String("US_CADNFSE") ? direito : QStringLiteral("S");
        });
    }
    // The body runs before the members are destroyed, so the window goes while its data modules
    // are still there. The rights source, the operations and the environment belong to the process
    // and are emptied so the next test starts clean.
    ~CadNFSETeste() override
    {
        delete janela.data();
        DireitosUsuario::DefinirFonte({});
        OperacoesRegistroNFSe() = {};
        Ambiente() = {};
    }

    // Builds and shows the window, then lets the pending events run so what it does on showing is
    // finished. Call it once per test and after seeding: a second call would lose hold of the
    // first window.
    TFrm_Cad_NFSE &abrir()
    {
        janela = new TFrm_Cad_NFSE(nullptr, m.dm, busca);
        janela->show();
        QApplication::processEvents();
        return *janela;
    }

    // Finds a control by its object name, a line edit unless told otherwise, and gives null when
    // there is none. It needs abrir to have been called.
    template<class T = QLineEdit>
    T *controle(const char *nome) const
    {
        return janela->findChild<T *>(QString::fromLatin1(nome));
    }

    // Types as a user would: focus, replace everything, then Tab to leave the field so the text
    // reaches the record before the next check. A failed ASSERT returns from this helper alone,
    // and the test carries on.
    void digitar(const char *nome, const QString &texto)
    {
        QLineEdit *e = controle(nome);
        ASSERT_TRUE(e) << nome;
        ASSERT_TRUE(e->isVisible()) << nome;
        e->setFocus();
        QApplication::processEvents();
        e->selectAll();
        QTest::keyClicks(e, texto);
        QTest::keyClick(e, Qt::Key_Tab);
        QApplication::processEvents();
    }

    // Clicks as a user does, so a disabled button does nothing. If the click opens a dialog, its
    // answer must be queued beforehand, because control does not come back here until the dialog
    // closes.
    void clicar(QWidget *w)
    {
        ASSERT_TRUE(w);
        QTest::mouseClick(w, Qt::LeftButton);
        QApplication::processEvents();
    }

    QVariant ler(const QString &sql) const { return m.ler(sql); }

    // Reads columns of one note as a single text. Callers join several with || in the SQL, where
    // one null makes the whole result null, hence the coalesce some of them use; adding || ''
    // turns an amount into text with its decimals.
    QString nota(int codigo, const char *colunas) const
    {
        return m.ler(QStringLiteral("select %1 from NFSE where NF_CODIGO = %2").arg(QLatin1String(colunas)).arg(codigo)).toString();
    }

    // Declared first, so it is built before `busca`, which needs its data module, and destroyed
    // after it.
    DataModuloTeste m;
    TDMSearch busca{m.dm};
    GravadorDialogos dialogos;
    // Today is fixed at 10/06/2025. The default search period and the date of a cloned note follow
    // from it.
    RelogioTeste relogio{QDate(2025, 6, 10)};
    QString direito = QStringLiteral("S");
    // Becomes null by itself if the window is deleted during a test, so the destructor does not
    // delete it twice.
    QPointer<TFrm_Cad_NFSE> janela;
};

// The titles a grid shows that are names of the database rather than words:
// "NF_DISCRIMINACAO", or a bare column name of its own data such as "SERVICO".
QStringList NomesNosTitulos(const ds::DbGrid &grade)
{
    // Starts from the titles TitulosCrus finds and adds visible columns whose title equals the
    // field's name. The loop ends at the first index without a field, and a name already listed is
    // not repeated.
    QStringList nomes = TitulosCrus(grade);
    for (int i = 0; const ds::Field *f = grade.fieldAt(i); ++i)
        if (!grade.isColumnHidden(i) && grade.model()->headerData(i, Qt::Horizontal).toString() == f->name() && !nomes.contains(f->name()))
            nomes << f->name();
    return nomes;
}

// The visible controls of `pagina` that something between them and `janela`
// cuts off. A scroll area's viewport cuts like any other parent: a control
// reached only by scrolling is not whole on the screen.
QStringList Cortados(QWidget *pagina, QWidget *janela)
{
    // `janela` must be an ancestor of `pagina`, since the climb through the parents stops only
    // there.
    QStringList cortados;
    for (QWidget *w : pagina->findChildren<QWidget *>()) {
        // Containers are skipped, as they may be partly covered without hiding anything the user
        // needs.
        if (!w->isVisible()
            || !(qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QLabel *>(w)
                 || qobject_cast<QAbstractItemView *>(w) || qobject_cast<QPlainTextEdit *>(w)))
            continue;
        QRect r(QPoint(0, 0), w->size());
        // Carries the control's rectangle up one parent at a time, moving it into the parent's
        // coordinates before comparing. A control 20 px high placed at 590 in a parent 600 px high
        // reaches row 609, past the last row 599, so it is listed.
        for (QWidget *filho = w; filho != janela; filho = filho->parentWidget()) {
            QWidget *pai = filho->parentWidget();
            r.translate(filho->pos());
            if (!pai->rect().contains(r)) {
                // Names the control and the parent that cuts it, falling back to the class name
                // for one without an object name. The break keeps a control from being listed
                // again for parents further up.
                const QString nome = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
                cortados << nome + QStringLiteral(" em ") + pai->metaObject()->className() + u' ' + pai->objectName();
                break;
            }
        }
    }
    return cortados;
}

} // namespace cad_nfse

using namespace cad_nfse;

TEST_F(CadNFSETeste, ANoteIsRefusedUntilItsTakerIsValidThenTakesItemsAndItsAmounts)
{
    TFrm_Cad_NFSE &t = abrir();
    // The default period runs from 30 days before the fixed date up to that date.
    EXPECT_EQ(t.EdtEmissaoDe->text(), "11/05/2025");
    EXPECT_EQ(t.EdtEmissaoAte->text(), "10/06/2025");
    capturarEmTelaPequena(t, "nfse_consulta");
    // There is no note in the list and no provider operation installed, so these buttons have
    // nothing to work on.
    for (QPushButton *b : {t.BtnEnviarUnica, t.BtnEnviarTodos, t.BtnDanfse, t.BtnGerar, t.BtnRelatorio})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();

    clicar(t.BtnIncluir);
    EXPECT_EQ(t.PageControl1->currentWidget(), t.TSCadastro);
    // Until the note is saved, the place of the services shows a button instead of the items,
    // because an item needs the number of a stored note.
    EXPECT_EQ(t.findChild<QStackedWidget *>(QStringLiteral("PilhaServicos"))->currentWidget(), t.BtnPainelServicos);
    // The agency comes first because it brings the defaults: code 0401 and the 5% rate of the
    // seeded settings.
    digitar("NF_AGENCIA", QStringLiteral("1"));
    ds::DataSet &nf = m.dm.cds_NFSE;
    EXPECT_EQ(nf.field(QStringLiteral("NF_CODIGOTRIBUTACAOMUNICIPIO")).asString(), "0401");
    EXPECT_EQ(nf.field(QStringLiteral("NF_ALIQUOTA")).asCurrency(), Currency::fromInt(5));
    digitar("NF_TOMADORRAZAOSOCIAL", QStringLiteral("Tomador Avulso"));
    digitar("NF_TOMADORENDERECO", QStringLiteral("Rua A"));
    digitar("NF_TOMADORCODIGOMUNICIPIO", QStringLiteral("3501608"));
    // The name is looked up from the code in the city table seeded by the fixture.
    EXPECT_EQ(t.EdtCidadeNome->text(), "Americana");
    // Typed with its hyphen, the CEP is kept whole, as its digits.
    digitar("NF_TOMADORCEP", QStringLiteral("13465-000"));
    EXPECT_EQ(controle("NF_TOMADORCEP")->text(), "13465-000");

    // Refused: no document, then an invalid CPF; nothing written.
    dialogos.responder(Dialogos::Ok);
    clicar(t.BtnGravar);
    EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8("Você deve informar o CPF ou CNPJ do Tomador!"));
    EXPECT_EQ(dialogos.ultimo().titulo, "Gravar NFS-e");
    // The check digits are wrong here; the same number ending in 09 is the valid one used further
    // down.
    digitar("NF_TOMADORCPF", QStringLiteral("12345678900"));
    dialogos.responder(Dialogos::Ok);
    clicar(t.BtnGravar);
    EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8("Você informou um CPF inválido.\rPor favor, informe corretamente."));
    // A refusal keeps the note open with what was typed, so the user can correct it.
    EXPECT_TRUE(EmEdicao(nf));
    EXPECT_EQ(ler(QStringLiteral("select count(*) from NFSE")).toInt(), 0);

    // A character the database's code page lacks is named with its field, and nothing is written.
    // (pasted: the test framework types only what a key gives)
    controle("NF_TOMADORRAZAOSOCIAL")->setFocus();
    controle("NF_TOMADORRAZAOSOCIAL")->insert(QString::fromUtf8(" \xF0\x9F\x98\x80"));
    QTest::keyClick(controle("NF_TOMADORRAZAOSOCIAL"), Qt::Key_Tab);
    // The CPF is now valid, so the character is the one thing left to refuse. The message calls
    // the field "Tomador", the name the user sees, not its column.
    digitar("NF_TOMADORCPF", QStringLiteral("123.456.789-09"));
    dialogos.responder(Dialogos::Ok);
    clicar(t.BtnGravar);
    EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8("O campo \"Tomador\" contém o caractere \"\xF0\x9F\x98\x80\", que não pode ser "
                                                         "gravado. Retire-o e grave novamente."));
    EXPECT_TRUE(EmEdicao(nf));
    EXPECT_EQ(ler(QStringLiteral("select count(*) from NFSE")).toInt(), 0);
    // digitar selects the old text before typing, which removes the unsupported character as well.
    digitar("NF_TOMADORRAZAOSOCIAL", QStringLiteral("Tomador Avulso"));
    EXPECT_EQ(controle("NF_TOMADORCPF")->text(), "123.456.789-09");
    // Opening the services saves the note first, so this click does the work of BtnGravar. The CEP
    // and CPF are stored as digits, although the fields show them with punctuation.
    clicar(t.BtnPainelServicos);
    EXPECT_FALSE(EmEdicao(nf));
    EXPECT_EQ(nota(1, "NF_SITUACAO || '|' || NF_AGENCIA || '|' || NF_CODIGOTRIBUTACAOMUNICIPIO"), "AGUARDANDO|1|0401");
    EXPECT_EQ(nota(1, "NF_TOMADORCEP || '|' || NF_TOMADORCPF"), "13465000|12345678909");
    EXPECT_EQ(t.findChild<QStackedWidget *>(QStringLiteral("PilhaServicos"))->currentIndex(), 1);

    // A zero item is refused; two items, then the first one deleted.
    clicar(t.BtnIncluirItem);
    // No value was typed for this item, so its total is zero and it is refused. It stays open, and
    // the next lines complete the same item.
    digitar("NFI_SERVICO", QStringLiteral("1"));
    dialogos.responder(Dialogos::Ok);
    clicar(t.BtnGravarItem);
    EXPECT_EQ(dialogos.ultimo().titulo, QString::fromUtf8("Inclusão de Item"));
    EXPECT_EQ(ler(QStringLiteral("select count(*) from NFSE_ITEM")).toInt(), 0);
    digitar("NFI_COMPLEMENTO", QStringLiteral("junho"));
    digitar("NFI_VALORUNITARIO", QStringLiteral("100,00"));
    clicar(t.BtnGravarItem);
    clicar(t.BtnIncluirItem);
    digitar("NFI_SERVICO", QStringLiteral("2"));
    digitar("NFI_QUANTIDADE", QStringLiteral("2"));
    digitar("NFI_VALORUNITARIO", QStringLiteral("25,00"));
    clicar(t.BtnGravarItem);
    // The description has a heading line followed by one line per item, the service's name and
    // then its complement.
    EXPECT_EQ(nota(1, "NF_DISCRIMINACAO"),
              QString::fromUtf8("Serviço de corretagem/intermediação\nCorretagem junho\nAdministração"));
    // 100,00 plus 2 × 25,00 gives 150,00, and 5% of it is 7,50. ISS that is not withheld leaves
    // the net equal to the total.
    EXPECT_EQ(nota(1, "NF_VALORTOTALSERVICOS || '|' || NF_VALORISS || '|' || NF_TOTALLIQUIDONFSE"), "150.00|7.50|150.00");
    capturarEmTelaPequena(t, "nfse_cadastro");
    EXPECT_EQ(t.MemoDiscriminacao->toPlainText(), nota(1, "NF_DISCRIMINACAO"));

    // The delete button acts on the dataset's current item, so the position is set first. Both the
    // description and the total must follow: one line gone and 50.00 left.
    m.dm.cds_NFSE_ITEM.first();
    clicar(t.BtnExcluirItem);
    EXPECT_EQ(nota(1, "NF_DISCRIMINACAO"), QString::fromUtf8("Serviço de corretagem/intermediação\nAdministração"));
    EXPECT_EQ(nota(1, "NF_VALORTOTALSERVICOS || ''"), "50.00");
    // A note must keep at least one item, so deleting the last one is refused and the row stays.
    dialogos.responder(Dialogos::Ok);
    clicar(t.BtnExcluirItem);
    EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8("Desculpe, não será possível excluir este item por ser o único item da NFSE!"));
    EXPECT_EQ(ler(QStringLiteral("select count(*) from NFSE_ITEM")).toInt(), 1);

    // An edited item replaces its own line only.
    m.dm.cds_NFSE_ITEM.first();
    digitar("NFI_COMPLEMENTO", QStringLiteral("julho"));
    clicar(t.BtnGravarItem);
    EXPECT_EQ(nota(1, "NF_DISCRIMINACAO"), QString::fromUtf8("Serviço de corretagem/intermediação\nAdministração julho"));

    // A unit typed past the cents: the stored item agrees with itself.
    m.dm.cds_NFSE_ITEM.first();
    digitar("NFI_QUANTIDADE", QStringLiteral("3"));
    digitar("NFI_VALORUNITARIO", QStringLiteral("333,333333"));
    clicar(t.BtnGravarItem);
    // The unit is cut to cents before multiplying: 3 × 333,33 = 999,99. Multiplying the unit as
    // typed would round to 1000,00 and disagree with the stored unit.
    EXPECT_EQ(ler(QStringLiteral("select NFI_QUANTIDADE || '|' || NFI_VALORUNITARIO || '|' || NFI_VALORTOTAL from NFSE_ITEM")).toString(),
              "3.00|333.33|999.99");
    EXPECT_EQ(nota(1, "NF_VALORTOTALSERVICOS || ''"), "999.99");
}

TEST_F(CadNFSETeste, CloneDeleteAndMultiDeleteFollowTheStateAndFreeOnlyTheNotesReceipts)
{
    // Note 1 still waits to be sent and covers item 1 of receipt 10. Note 2 is sent, with batch 4
    // and number 77, and so must resist deletion.
    for (const char *sql : {
             "insert into RECIBPRO (RP_CODIGO, RP_PROPIETARIO, RP_MESREF, RP_NFSE) values (10, 5, '05/25', 'S')",
             "insert into DREPRO (DRP_RECIBO, DRP_ITEM, DRP_PROPRIETARIO, DRP_MESREF, DRP_NFSE) values (10, 1, 5, '05/25', 'S')",
             "insert into NFSE (NF_CODIGO, NF_SITUACAO, NF_DATA, NF_TOMADORRAZAOSOCIAL, NF_TOMADORENDERECO, NF_TOMADORCODIGOMUNICIPIO, "
             "NF_TOMADORCPF, NF_CLIENTE, NF_MESREF, NF_RECIBPRO, NF_AGENCIA) values (1, 'AGUARDANDO', '2025-06-01', 'A', 'R', '3501608', "
             "'12345678909', 5, '05/25', 10, 1)",
             "insert into NFSE_ITEM (NFI_NFSECODIGO, NFI_ITEM, NFI_SERVICO, NFI_VALORTOTAL, NFI_RECIBO, NFI_RECIBOITEM) values (1, 1, 1, 10, 10, 1)",
             "insert into NFSE (NF_CODIGO, NF_SITUACAO, NF_DATA, NF_TOMADORRAZAOSOCIAL, NF_TOMADORENDERECO, NF_TOMADORCODIGOMUNICIPIO, "
             "NF_TOMADORCPF, NF_LOTE, NF_RETORNO_NUMERONFSE) values (2, 'ENVIADA', '2025-06-02', 'B', 'R', '3501608', '12345678909', 4, '77')",
         })
        m.executar(QString::fromUtf8(sql));
    TFrm_Cad_NFSE &t = abrir();
    ds::DataSet &nf = m.dm.cds_NFSE;
    ASSERT_EQ(nf.recordCount(), 2);

    // A sent note cannot be deleted, alone or marked.
    nf.last();
    dialogos.responder(Dialogos::Ok);
    clicar(t.BtnExcluir);
    EXPECT_TRUE(dialogos.ultimo().texto.startsWith(QString::fromUtf8("Desculpe, NFS-e não pode ser excluída!")));
    // From here every question is accepted, so the refusal comes from the note's state and not
    // from an answer.
    dialogos.aceitarTodos();
    clicar(t.BtnExcMultiplos);
    t.controle().MarcarTodos(u'M');
    // Forgets the dialogs recorded so far, so the message checked next belongs to the deletion of
    // the marked notes.
    dialogos.limpar();
    clicar(t.BtnExcluirMarcados1);
    EXPECT_TRUE(dialogos.ultimo().texto.startsWith(QString::fromUtf8("Desculpe, NFS-e não pode ser excluída!")));
    // Both notes were marked, and one sent note holds back the whole deletion: note 1 could go on
    // its own but is still there.
    EXPECT_EQ(ler(QStringLiteral("select count(*) from NFSE")).toInt(), 2);
    // A second click leaves the marking mode, and the automatic answers are switched off so each
    // later dialog needs its own.
    clicar(t.BtnExcMultiplos);
    dialogos.aceitarTodos(false);

    // The clone waits to be sent and invoices no receipt.
    nf.first();
    dialogos.responder(Dialogos::Sim);
    clicar(t.BtnClonar);
    // The clone gets the next free number, 3, and drops the receipt and month. Keeping them would
    // tie two notes to one receipt.
    EXPECT_EQ(nf.field(QStringLiteral("NF_CODIGO")).asInteger(), 3);
    EXPECT_TRUE(nf.field(QStringLiteral("NF_RECIBPRO")).isNull());
    EXPECT_TRUE(nf.field(QStringLiteral("NF_MESREF")).isNull());
    clicar(t.BtnGravar);
    // The date is today's, 2025-06-10, not the original's 2025-06-01. The coalesce keeps a null
    // month from emptying the whole text.
    EXPECT_EQ(nota(3, "NF_SITUACAO || '|' || coalesce(NF_MESREF, '-') || '|' || NF_DATA"), "AGUARDANDO|-|2025-06-10");

    // Deleting note 1 frees its receipt item, in one step.
    ASSERT_TRUE(nf.locate(QStringLiteral("NF_CODIGO"), 1));
    dialogos.responder(Dialogos::Sim);
    clicar(t.BtnExcluir);
    EXPECT_TRUE(ler(QStringLiteral("select NF_CODIGO from NFSE where NF_CODIGO = 1")).isNull());
    // Item 1 was the receipt's one item, so both the item and the receipt lose their marks.
    EXPECT_EQ(ler(QStringLiteral("select DRP_NFSE || RP_NFSE from DREPRO join RECIBPRO on RP_CODIGO = DRP_RECIBO")).toString(), "NN");

    // Totals from the registry: the note's batch.
    ASSERT_TRUE(nf.locate(QStringLiteral("NF_CODIGO"), 2));
    // The handler is set up before the click because the dialog is modal and holds the click until
    // it closes. Batch 4 is already filled in, taken from the selected note.
    EsperaModal<TFrm_CadNFSETotalizadores> totais([](TFrm_CadNFSETotalizadores &d) {
        EXPECT_EQ(d.EdtLote->text(), "4");
        QTest::mouseClick(d.BtnFechar, Qt::LeftButton);
    });
    clicar(t.BtnTotais);
    // If the dialog had not opened, the checks inside the handler would have been skipped without
    // a failure.
    EXPECT_TRUE(totais.executou());
}

TEST_F(CadNFSETeste, ReadOnlyUserAndSingleIssuer)
{
    m.executar(QStringLiteral("update CONFIGURACOES set CF_NFSEEMITENTEUNICO = 'U'"));
    // The dataset was loaded before the update, so it is reopened for the window to see the single
    // issuer.
    m.dm.cds_configuracoes.close();
    m.dm.cds_configuracoes.open();
    m.executar(QStringLiteral("insert into NFSE (NF_CODIGO, NF_SITUACAO, NF_DATA, NF_TOMADORRAZAOSOCIAL) values (1, 'AGUARDANDO', '2025-06-01', 'A')"));
    // Set before the window opens. With this right the buttons that change a note are hidden, and
    // with a single issuer there is no agency to choose.
    direito = QStringLiteral("C");
    TFrm_Cad_NFSE &t = abrir();
    for (QPushButton *b : {t.BtnIncluir, t.BtnExcluir, t.BtnGravar, t.BtnCancelar})
        EXPECT_FALSE(b->isVisible());
    EXPECT_FALSE(t.EdtAgencia->isVisible());
    EXPECT_FALSE(t.LblAgencia->isVisible());
    // The page is switched directly, without beginning an edit, to test the fields themselves.
    t.PageControl1->setCurrentWidget(t.TSCadastro);
    QApplication::processEvents();
    QLineEdit *nome = controle("NF_TOMADORRAZAOSOCIAL");
    nome->setFocus();
    // The keys must neither start an edit nor reach the stored name, since hiding the buttons
    // alone would not protect the record.
    QTest::keyClicks(nome, QStringLiteral("xyz"));
    EXPECT_FALSE(EmEdicao(m.dm.cds_NFSE));
    EXPECT_EQ(nota(1, "NF_TOMADORRAZAOSOCIAL"), "A");
}

TEST_F(CadNFSETeste, SearchByPeriodNumberNameAndRemovedNotes)
{
    // "12" is the code of one note and the RPS of another, while "12a" appears in two names. Note
    // 14 dates from January, outside the default period.
    for (const char *sql : {
             "insert into NFSE (NF_CODIGO, NF_RPS, NF_DATA, NF_TOMADORRAZAOSOCIAL) values (12, 1, '2025-06-01', 'Loja 12a Ltda')",
             "insert into NFSE (NF_CODIGO, NF_RPS, NF_DATA, NF_TOMADORRAZAOSOCIAL) values (13, 12, '2025-06-02', 'Outra')",
             "insert into NFSE (NF_CODIGO, NF_RPS, NF_DATA, NF_TOMADORRAZAOSOCIAL) values (14, 14, '2025-01-02', 'Antiga 12a')",
         })
        m.executar(QString::fromUtf8(sql));
    TFrm_Cad_NFSE &t = abrir();
    ds::DataSet &nf = m.dm.cds_NFSE;
    // Lists the codes the dataset holds, in order. The guard object makes the fields read the
    // given row while it lives, so it is created again on each pass.
    const auto codigos = [&nf] {
        QStringList lista;
        for (int linha = 0; linha < nf.recordCount(); ++linha) {
            ds::DataSet::LeituraLinha leitura(nf, linha);
            lista << nf.field(QStringLiteral("NF_CODIGO")).asString();
        }
        return lista.join(u',');
    };
    EXPECT_EQ(codigos(), "12,13");
    struct Caso
    {
        const char *texto;
        const char *de;
        const char *esperado;
        const char *rotulo;
    };
    // Text that is all digits searches code and RPS, which finds 12 and 13; anything else searches
    // the client's name. An impossible date such as 31/02/2025 drops the period altogether, so the
    // January note appears and the label starts without dates.
    for (const Caso &c : {Caso{"12", "11/05/2025", "12,13", "De 11/05/2025 até 10/06/2025 / Código ou RPS igual a 12"},
                          Caso{"12a", "11/05/2025", "12", "De 11/05/2025 até 10/06/2025 / Cliente Contém 12a"},
                          Caso{"12a", "31/02/2025", "12,14", " / Cliente Contém 12a"}}) {
        SCOPED_TRACE(c.texto);
        t.EdtEmissaoDe->setText(QString::fromLatin1(c.de));
        t.EdtPesquisa->setText(QString::fromLatin1(c.texto));
        clicar(t.BtnExecutaPesquisa);
        EXPECT_EQ(codigos(), QString::fromLatin1(c.esperado));
        EXPECT_EQ(t.lblFiltro->text(), QString::fromUtf8(c.rotulo));
    }

    // Removed and brought back, by the grid's pop-up.
    t.EdtEmissaoDe->setText(QStringLiteral("01/01/2025"));
    t.EdtPesquisa->clear();
    // Return in the search box runs the search just as the button does.
    QTest::keyClick(t.EdtPesquisa, Qt::Key_Return);
    EXPECT_EQ(codigos(), "12,13,14");
    const auto acao = [&t](const char *nome) { return t.PopupLista->findChild<QAction *>(QString::fromLatin1(nome)); };
    ASSERT_TRUE(nf.locate(QStringLiteral("NF_CODIGO"), 13));
    dialogos.responder(Dialogos::Sim);
    // The removed note leaves the list, and the next action brings the last one removed back to
    // its place.
    acao("RetirarNota")->trigger();
    EXPECT_EQ(codigos(), "12,14");
    dialogos.responder(Dialogos::Sim);
    acao("VoltarUltimaNota")->trigger();
    EXPECT_EQ(codigos(), "12,13,14");
    // Two dialogs follow, the question and then the notice that no note is left to bring back, so
    // two answers are queued.
    dialogos.responder(Dialogos::Sim);
    dialogos.responder(Dialogos::Ok);
    acao("VoltarUltimaNota")->trigger();
    EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8("Todas as Notas Já estão Disponíveis no Filtro."));
    dialogos.responder(Dialogos::Sim);
    dialogos.responder(Dialogos::Ok);
    acao("VoltarTodasNotas")->trigger();
    EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8("Não havia nenhuma nota fora do filtro atual."));
    // The period's entry is written when the menu is about to show. The signal is emitted by hand
    // because the menu is not opened here.
    emit t.PopupLista->aboutToShow();
    EXPECT_EQ(acao("PeriodoLista")->text(), QString::fromUtf8("De 01/01/2025 Até 10/06/2025"));
}

TEST_F(CadNFSETeste, LookUpsFillTheNoteAndTheOperationsWaitForTheirProvider)
{
    // The client has both a CPF and a CNPJ but no district or house number, so the copy into the
    // note has to choose and to fill gaps.
    for (const char *sql : {
             "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO, CI_CODIBGE) values (7, 'AMERICANA', 'SP', '3501608')",
             "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_EXCLUIDO, CL_CPF, CL_CNPJ, CL_ENDERECORES, CL_CIDADERES) "
             "values (3, 'Empresa X', 'N', '12345678909', '11222333000181', 'Av B', 7)",
             "insert into IBPT (IB_ID, IB_CNAE, IB_CODIGO, IB_DESCRICAO) values (1, '6821-8/01', '10.05', 'Corretagem')",
         })
        m.executar(QString::fromUtf8(sql));
    // Records the addresses the window opens, so the link checked at the end can be read without a
    // browser.
    GravadorAreaTrabalho area;
    TFrm_Cad_NFSE &t = abrir();
    dialogos.responder(Dialogos::Ok);
    // With no note being edited there is nothing to receive the choice, so the look-up is refused.
    clicar(t.BtnAgencia);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Abra um registro antes de alterar os dados!"));

    clicar(t.BtnIncluir);
    QString titulo;
    // Prepares the choice before the click, since the look-up is modal, and leaves the window's
    // title in `titulo`.
    EscolherNaConsulta(&titulo);
    clicar(t.BtnAgencia);
    EXPECT_EQ(titulo, QString::fromUtf8("AGÊNCIAS - Consulta"));
    ds::DataSet &nf = m.dm.cds_NFSE;
    EXPECT_EQ(nf.field(QStringLiteral("NF_AGENCIA")).asInteger(), 1);

    EXPECT_FALSE(t.BtnCliente->isEnabled());
    dialogos.responder(Dialogos::Ok);
    // The slot is called directly because the button is disabled and a click would not reach it.
    // The slot keeps its own check.
    t.BtnClienteClick();
    EXPECT_TRUE(dialogos.ultimo().texto.startsWith(QStringLiteral("Para procurar um cliente")));
    // Marking the registered client swaps the free name field for the client's and lets the
    // look-up be used.
    clicar(t.CkClienteCadastrado);
    EXPECT_TRUE(t.EdtCliente->isVisible());
    EXPECT_FALSE(t.EdtTomador->isVisible());
    EscolherNaConsulta(&titulo);
    clicar(t.BtnCliente);
    EXPECT_EQ(titulo, "CLIENTES - Consulta");
    // With both documents present the CNPJ is kept and the CPF left empty. The missing district
    // and number become "centro" and "000", and the city code comes through the client's city, 7.
    const std::pair<const char *, const char *> tomador[] = {
        {"NF_CLIENTE", "3"},          {"NF_TOMADORRAZAOSOCIAL", "Empresa X"}, {"NF_TOMADORCNPJ", "11222333000181"},
        {"NF_TOMADORCPF", ""},        {"NF_TOMADORBAIRRO", "centro"},         {"NF_TOMADORNUMERO", "000"},
        {"NF_TOMADORCODIGOMUNICIPIO", "3501608"}, {"NF_TOMADORUF", "SP"},
    };
    for (const auto &[coluna, valor] : tomador)
        EXPECT_EQ(nf.field(QString::fromLatin1(coluna)).asString(), QString::fromLatin1(valor)) << coluna;

    // Emptied so that finding SP again further down proves the city look-up wrote it.
    nf.field(QStringLiteral("NF_TOMADORUF")).clear();
    // The cities' look-up titles its columns in words.
    QStringList cruas{QStringLiteral("-")}, titulos;
    // Tries again on each turn of the event loop until the look-up is on screen. It is a
    // std::function because it passes itself to the timer.
    std::function<void()> olhar = [&] {
        auto *consulta = qobject_cast<TFrm_Con_Pai *>(QApplication::activeModalWidget());
        if (!consulta) {
            QTimer::singleShot(0, olhar);
            return;
        }
        // The title and grid are read before the selection, which closes the window. The search is
        // run first so the grid has its columns.
        titulo = consulta->windowTitle();
        consulta->BtnExecutaPesquisaClick();
        cruas = NomesNosTitulos(*consulta->DBGridLista);
        titulos = TitulosVisiveis(*consulta->DBGridLista);
        capturar(*consulta, "nfse_consulta_cidades");
        consulta->BtnSelecionar->click();
    };
    // Started before the click, which does not return until the look-up is closed.
    QTimer::singleShot(0, olhar);
    clicar(t.BtnCidade);
    EXPECT_EQ(titulo, "CIDADES IBGE - Consulta");
    // UF is absent from this list because the same two letters are both the column's name and its
    // proper title.
    for (const char *crua : {"CODIGO", "CIDADE", "MUNICIPIO"})
        EXPECT_FALSE(cruas.contains(QLatin1String(crua))) << crua;
    for (const char *palavra : {"Código", "Cidade", "UF", "IBGE", "Município"})
        EXPECT_TRUE(titulos.contains(QString::fromUtf8(palavra))) << palavra << titulos.join(u'|').toStdString();
    EXPECT_EQ(nf.field(QStringLiteral("NF_TOMADORUF")).asString(), "SP");

    EsperaModal<TFrm_IBPT> ibpt([](TFrm_IBPT &p) { QTest::mouseClick(p.BtnSelecionar, Qt::LeftButton); });
    clicar(t.BtnCnae);
    EXPECT_TRUE(ibpt.executou());
    // The table holds the CNAE as '6821-8/01', and the note receives its digits alone.
    EXPECT_EQ(nf.field(QStringLiteral("NF_CNAE")).asString(), "6821801");
    EXPECT_EQ(nf.field(QStringLiteral("NF_ITEMLISTASERVICO")).asString(), "10.05");

    // Showing the services saves the note, and the items can be added only once it is stored.
    clicar(t.BtnPainelServicos);
    ASSERT_FALSE(EmEdicao(nf));
    clicar(t.BtnIncluirItem);
    EscolherNaConsulta(&titulo);
    clicar(t.BtnServico);
    EXPECT_EQ(titulo, QString::fromUtf8("SERVIÇOS - Consulta"));
    EXPECT_EQ(m.dm.cds_NFSE_ITEM.field(QStringLiteral("NFI_SERVICO")).asInteger(), 2);  // ordered by name
    clicar(t.BtnExcluirItem);

    // The provider's operations: disabled until installed, then by the note's state.
    EXPECT_FALSE(t.BtnEnviarUnica->isEnabled());
    // The counter is captured by reference, so the operations are usable only within this test;
    // the fixture empties them afterwards.
    int enviadas = 0;
    OperacoesRegistroNFSe().EnviarUnica = [&enviadas](TFrm_Cad_NFSE &) { ++enviadas; };
    // While generating, the window's mode reads "TSCAPTACAO"; the check after the two clicks shows
    // it set back to "TSCADASTRO".
    OperacoesRegistroNFSe().Gerar = [&enviadas](TFrm_Cad_NFSE &tela) { EXPECT_EQ(tela.Modo, "TSCAPTACAO"); ++enviadas; };
    // Installing an operation does not touch the buttons, so they are refreshed by hand. The
    // DANFSE button stays disabled, as no operation was installed for it.
    t.AtualizarRegistro();
    EXPECT_TRUE(t.BtnEnviarUnica->isEnabled());
    EXPECT_FALSE(t.BtnDanfse->isEnabled());
    clicar(t.BtnEnviarUnica);
    clicar(t.BtnGerar);
    EXPECT_EQ(enviadas, 2);
    EXPECT_EQ(t.Modo, "TSCADASTRO");

    // The link and the diagnostic memo.
    m.executar(QStringLiteral("update NFSE set NF_LINKNFSE = 'https://nfse.example/1'"));
    // The update went straight to the database, so the dataset is reopened to load the link.
    nf.close();
    nf.open();
    t.AtualizarRegistro();
    t.LinkNFSeClick();
    ASSERT_EQ(area.abertos.size(), 1);
    EXPECT_EQ(area.abertos.first().toString(), "https://nfse.example/1");
    QTest::mouseDClick(t.LblTitulo, Qt::LeftButton);
    EXPECT_TRUE(t.MemoDiagnostico->isVisible());
}

TEST_F(CadNFSETeste, TheActionAndTheRentalsButtonOpenTheRegisteredRegistry)
{
    // Declared before the registration, which replaces the process-wide routines, so it holds the
    // earlier ones and puts them back when the test ends.
    const RotinasNFSePreservadas rotinas;
    RegistroJanelas registro;
    std::function<void(QWidget *, int)> configurar;
    RegistrarJanelasNFSe(registro, [this] { return ModulosNFSe{&m.dm, nullptr, &busca}; }, configurar);
    ASSERT_TRUE(registro.TemJanela(QStringLiteral("TFrm_Cad_NFSE")));
    m.executar(QStringLiteral("insert into NFSE (NF_CODIGO, NF_DATA, NF_TOMADORRAZAOSOCIAL) values (5, '2025-06-01', 'A')"));
    // This window is owned here and not by the fixture's `janela`. It is destroyed at the end of
    // the test, before the fixture's data.
    std::unique_ptr<QWidget> tela(registro.FabricaDe(QStringLiteral("TFrm_Cad_NFSE"))(nullptr));
    auto *cadastro = qobject_cast<TFrm_Cad_NFSE *>(tela.get());
    ASSERT_TRUE(cadastro);
    // The text is handed over before showing, and the search runs as the window appears. The label
    // shows that the default period still applies.
    cadastro->PesquisarAoMostrar(QStringLiteral("5"));
    cadastro->show();
    QApplication::processEvents();
    EXPECT_EQ(m.dm.cds_NFSE.recordCount(), 1);
    EXPECT_EQ(cadastro->lblFiltro->text(), "De 11/05/2025 até 10/06/2025 / Código ou RPS igual a 5");
}

TEST_F(CadNFSETeste, AnotherKindOfServiceTakesItsDefaultsBeforeTheAmounts)
{
    // Sale has its own rate, CNAE, list item and code. Other services have just a rate, which
    // shows what happens to the values a kind leaves empty.
    for (const char *sql : {
             "update NFSECONFIGURACAO set NC_ALIQUOTAISS_VENDA = 3.5, NC_ALIQUOTAISS_OUTROS = 2, NC_CNAE_VENDA = 6821802, "
             "NC_ITEMLISTASERVICO_VENDA = '10.05', NC_CODIGOTRIBUTACAOMUNICIPIO_VE = '0402' where NC_AGENCIA = 1",
             "insert into NFSE (NF_CODIGO, NF_AGENCIA, NF_SITUACAO, NF_DATA, NF_TIPOSERVICO, NF_ALIQUOTA, NF_ISSRETIDO, NF_TOMADORRAZAOSOCIAL, "
             "NF_TOMADORENDERECO, NF_TOMADORCODIGOMUNICIPIO, NF_TOMADORCPF, NF_CALCULAIMPOSTOSMANUALMENTE) "
             "values (1, 1, 'AGUARDANDO', '2025-06-01', 'L', 5, 'N', 'A', 'R', '3501608', '12345678909', 'N')",
             "insert into NFSE_ITEM (NFI_NFSECODIGO, NFI_ITEM, NFI_SERVICO, NFI_QUANTIDADE, NFI_VALORUNITARIO, NFI_VALORTOTAL) "
             "values (1, 1, 1, 1, 200, 200)",
         })
        m.executar(QString::fromUtf8(sql));
    TFrm_Cad_NFSE &t = abrir();
    ds::DataSet &nf = m.dm.cds_NFSE;
    ASSERT_TRUE(nf.locate(QStringLiteral("NF_CODIGO"), 1));
    t.PageControl1->setCurrentWidget(t.TSCadastro);
    QApplication::processEvents();
    // Chooses the kind by its radio button: 0 is rental, 1 sale and 2 other services.
    const auto escolher = [&](int tipo) {
        clicar(t.findChild<QRadioButton *>(QStringLiteral("RBTipo%1").arg(tipo)));
        QApplication::processEvents();
    };
    // Each step follows the previous one on a total of 200,00: 3.5% gives 7.00, 2% gives 4.00 and
    // 5% gives 10.00. Kind 2 has no code of its own, so it keeps the sale's 0402; the order of the
    // steps is part of the test.
    struct Passo
    {
        int tipo;
        const char *aliquota, *iss, *codigo;
    } passos[] = {{1, "3.50", "7.00", "0402"}, {2, "2.00", "4.00", "0402"}, {0, "5.00", "10.00", "0401"}};
    for (const Passo &p : passos) {
        SCOPED_TRACE(p.tipo);
        escolher(p.tipo);
        EXPECT_EQ(nf.field(QStringLiteral("NF_ALIQUOTA")).asCurrency().toSql(2), p.aliquota);
        EXPECT_EQ(nf.field(QStringLiteral("NF_VALORISS")).asCurrency().toSql(2), p.iss);
        EXPECT_EQ(nf.field(QStringLiteral("NF_CODIGOTRIBUTACAOMUNICIPIO")).asString(), p.codigo);
    }
    // Sale is chosen again so that the saved row differs from the rental one it started with, in
    // kind, rate, tax and CNAE.
    escolher(1);
    clicar(t.BtnGravar);
    EXPECT_EQ(nota(1, "NF_TIPOSERVICO || '|' || NF_ALIQUOTA || '|' || NF_VALORISS || '|' || NF_CNAE"), "V|3.50|7.00|6821802");

    // The clone keeps the kind and its rate, and follows a change as the original did.
    dialogos.responder(Dialogos::Sim);
    clicar(t.BtnClonar);
    EXPECT_EQ(nf.field(QStringLiteral("NF_ALIQUOTA")).asCurrency().toSql(2), "3.50");
    // The clone looks its defaults up again when the kind changes, rather than staying with the
    // copied 3.50.
    escolher(2);
    EXPECT_EQ(nf.field(QStringLiteral("NF_ALIQUOTA")).asCurrency().toSql(2), "2.00");
}

TEST_F(CadNFSETeste, TheTypedRemarkKeepsTheAdvancedOneAddedOnce)
{
    for (const char *sql : {
             "update NFSECONFIGURACAO set NC_LOCACAOAVANCADA = 'S' where NC_AGENCIA = 1",
             "insert into NFSECONFIGURACAO_AVANCADA (NCA_AGENCIA, NCA_RELACAO, NCA_OBS, NCA_ISSRETIDO) values (1, 'L', 'Retenção conforme lei', 'N')",
         })
        m.executar(QString::fromUtf8(sql));
    // The note is built in memory, so no window is opened. Its remark is filled before the
    // withholdings are applied.
    NotaNFSe nota;
    nota.observacoes = QStringLiteral("Pago em dinheiro");
    nota.agencia = 1;
    // Applied twice, as happens whenever the amounts are calculated again. The second pass must
    // find the remark already there and not add it a second time.
    for (int vez = 0; vez < 2; ++vez)
        AplicarRetencoesAvancadas(m.db(), nota, QStringLiteral("L"));
    EXPECT_EQ(nota.observacoes, QString::fromUtf8("Pago em dinheiro\r\nRetenção conforme lei"));
}

TEST_F(CadNFSETeste, EveryGridOfTheRegistryTitlesItsColumnsInWords)
{
    // One row for each of the three grids, so their titles are checked with data behind them.
    for (const char *sql : {
             "insert into NFSE (NF_CODIGO, NF_AGENCIA, NF_SITUACAO, NF_DATA, NF_TOMADORRAZAOSOCIAL, NF_TOMADORENDERECO, "
             "NF_TOMADORCODIGOMUNICIPIO, NF_TOMADORCPF, NF_DISCRIMINACAO) values (1, 1, 'ENVIADA', '2025-06-01', 'A', 'R', '3501608', "
             "'12345678909', 'Corretagem junho')",
             "insert into NFSE_ITEM (NFI_NFSECODIGO, NFI_ITEM, NFI_SERVICO, NFI_COMPLEMENTO, NFI_QUANTIDADE, NFI_VALORUNITARIO, "
             "NFI_VALORTOTAL) values (1, 1, 1, 'junho', 1, 200, 200)",
             "insert into NFSEEMAIL (NE_NFSECODIGO, NE_DATAHORA, NE_EMAIL) values (1, '01/06/2025 10:00:00', 'tomador@exemplo.com.br')",
         })
        m.executar(QString::fromUtf8(sql));
    TFrm_Cad_NFSE &t = abrir();
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // names found.
    EXPECT_EQ(NomesNosTitulos(*t.DBGridLista), QStringList{});
    for (const char *titulo : {"Ag", "NFS-e", "Total Serviços"})
        EXPECT_TRUE(TitulosVisiveis(*t.DBGridLista).contains(QString::fromUtf8(titulo))) << titulo;
    t.PageControl1->setCurrentWidget(t.TSCadastro);
    QApplication::processEvents();
    // Makes sure the item reached the grid before its titles are judged.
    ASSERT_EQ(t.DBGridItens->model()->rowCount(), 1);
    EXPECT_EQ(NomesNosTitulos(*t.DBGridItens), QStringList{});
    t.PageControl1->setCurrentWidget(t.TSEmail);
    QApplication::processEvents();
    ASSERT_EQ(t.DBGridEmail->model()->rowCount(), 1);
    EXPECT_EQ(NomesNosTitulos(*t.DBGridEmail), QStringList{});
}

// At 1366×768 (less a 40 px taskbar) the registry, maximised in the program's
// window, shows every control of its record page whole without scrolling.
TEST_F(CadNFSETeste, TheRecordPageFitsTheSmallScreenWhole)
{
    for (const char *sql : {
             "insert into NFSE (NF_CODIGO, NF_AGENCIA, NF_SITUACAO, NF_DATA, NF_TOMADORRAZAOSOCIAL, NF_TOMADORENDERECO, "
             "NF_TOMADORCODIGOMUNICIPIO, NF_TOMADORCPF) values (1, 1, 'AGUARDANDO', '2025-06-01', 'A', 'R', '3501608', '12345678909')",
             "insert into NFSE_ITEM (NFI_NFSECODIGO, NFI_ITEM, NFI_SERVICO, NFI_QUANTIDADE, NFI_VALORUNITARIO, NFI_VALORTOTAL) "
             "values (1, 1, 1, 1, 200, 200)",
         })
        m.executar(QString::fromUtf8(sql));
    // Declared before the main window, so they outlive it.
    TDM_2 dm2{m.dm};
    TDMReport relatorios{m.dm};
    InstalarMontagemPrincipal();
    // Cleared after the installation, which would otherwise put the hook back, so no reminders
    // come up over the window.
    Ganchos().MostrarLembretes = {};
    // Declared before the main window, so the hooks are emptied after that window is destroyed.
    const auto semGanchos = qScopeGuard([] { Ganchos() = {}; });
    dialogos.aceitarTodos();
    TFrm_Principal p{m.dm};
    p.setGeometry(QRect(0, 0, 1366, 768 - 40));
    p.show();
    QApplication::processEvents();
    // Opens the registry by the program's own action, so it sits in the MDI area as it does for a
    // user.
    p.findChild<QAction *>(QStringLiteral("NFSe"))->trigger();
    QMdiSubWindow *sub = p.MdiArea->activeSubWindow();
    auto *t = sub ? qobject_cast<TFrm_Cad_NFSE *>(sub->widget()) : nullptr;
    ASSERT_TRUE(t);
    sub->showMaximized();
    // The CNAE is written behind the dataset's back, and the search that follows loads it. It
    // gives the width check below a real code to fit.
    m.executar(QStringLiteral("update NFSE set NF_CNAE = '6821801'"));
    t->BtnExecutaPesquisa->click();
    ASSERT_TRUE(m.dm.cds_NFSE.locate(QStringLiteral("NF_CODIGO"), 1));
    t->PageControl1->setCurrentWidget(t->TSCadastro);
    // With "MENU" showing the window's two button rows and without them.
    auto *menu = p.findChild<QWidget *>(QStringLiteral("btnMenu"));
    ASSERT_TRUE(menu);
    for (const bool botoes : {true, false}) {
        SCOPED_TRACE(botoes ? "com as fileiras de botões" : "sem as fileiras de botões");
        // The button toggles the rows, so it is clicked only when they are not yet in the state
        // wanted.
        if (p.findChild<QWidget *>(QStringLiteral("pnMenuSuperior"))->isVisible() != botoes)
            QTest::mouseClick(menu, Qt::LeftButton);
        QApplication::processEvents();
        QApplication::processEvents();
        ASSERT_EQ(p.findChild<QWidget *>(QStringLiteral("pnMenuSuperior"))->isVisible(), botoes);
        capturar(p, botoes ? "nfse_cadastro_1366_botoes" : "nfse_cadastro_1366");
        EXPECT_TRUE(t->findChild<QStackedWidget *>(QStringLiteral("PilhaServicos"))->currentIndex() == 1) << "the services shown";
        // A window can be made smaller than its contents ask for, which squeezes controls without
        // cutting them. Comparing the minimum size catches what Cortados would miss.
        EXPECT_LE(sub->minimumSizeHint().height(), sub->height()) << "nothing squeezed";
        EXPECT_LE(sub->minimumSizeHint().width(), sub->width()) << "nothing squeezed";
        EXPECT_EQ(Cortados(t->TSCadastro, t), QStringList{});
        auto *rolagem = t->findChild<QScrollArea *>(QStringLiteral("SbCadastro"));
        ASSERT_TRUE(rolagem);
        EXPECT_FALSE(rolagem->verticalScrollBar()->isVisible());
        EXPECT_TRUE(t->CkManualTributacao->isVisible());
        auto *cnae = t->findChild<QLineEdit *>(QStringLiteral("NF_CNAE"));
        // The field must show all seven digits; 4 px are set aside for the space inside the edit.
        EXPECT_GE(cnae->contentsRect().width() - 4, cnae->fontMetrics().horizontalAdvance(QStringLiteral("6821801")));
    }
    p.MdiArea->closeAllSubWindows();
    // Closed windows may wait for a deferred delete, which an ordinary round of events outside the
    // main loop does not carry out. It is forced here while the data modules still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

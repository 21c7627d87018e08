/*
 * Drives the rent receipts window through its own widgets against a test database. Formulario
 * stores an owner, tenants, properties and contracts, then fills the form's two in-memory data
 * sets, one of receipt headers and one of their items. ImpressaoNoFormulario adds a print output
 * that records instead of printing, and GeradorReal does the same for Word documents. The header
 * cursor is the shared state: moving it decides which receipt the fields, buttons and commands
 * work on. Replies to dialogs, and the waiters for modal windows, must be set up before the
 * command that opens them, because that command blocks until the dialog closes.
 */
#include "Captura.h"
#include "DataModuloTeste.h"
#include "documents/RegistroGeradores.h"
#include "LeituraDocx.h"
#include "common/data/UDMReport.h"
#include "common/data/UDMSearch.h"
#include "common/forms/UEditor.h"
#include "documents/ModelosDocumento.h"
#include "generator/UDocumentos.h"
#include "platform/filestore/ArmazemArquivos.h"
#include "generator/GeradorLocacao.h"
#include "EsperaModal.h"
#include "GravadorDialogos.h"
#include "Reais.h"
#include "RelogioTeste.h"

#include "common/library/ArquivosIni.h"
#include "common/forms/RegistroJanelas.h"
#include "common/library/DireitosUsuario.h"
#include "receipts/UFiltroRecibos.h"
#include "platform/ui/DbGrid.h"
#include "receipt_run/ReciboEmMemoria.h"
#include "receipts/UAlteraItens.h"
#include "receipts/UBloqueio.h"
#include "receipts/URecibosLocacoesAlteraData.h"
#include "receipts/ImpressaoRecibos.h"
#include "receipts/PagamentoProprietario.h"
#include "receipts/URecibosLocacoes.h"
#include "platform/textprint/TrabalhoTexto.h"
#include "shell/email/UEMail.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace recibosformulario_teste {


// One line of a receipt as the tests write it. `valor` is Brazilian text such as "1000,00" or
// "-50,00", which carregar turns into currency with Reais and stores both as the value and as the
// value paid.
struct Item
{
    const char *tipo;
    const char *descricao;
    const char *valor;
    // Zero lets carregar number the item itself, starting at 1 in each receipt. A "D" line is
    // given the number of the item it describes, so the pair shares one number, as "Condominio"
    // and "  bloco B" share 2.
    int numero = 0;
};

// One receipt to load. `cliente` becomes the tenant on the header and the owner on every item,
// whatever the mode. `imovel` stands last with a default so that contract receipts can leave it
// out; a property receipt is written {0, 10, "03/24", items, 2}.
struct Recibo
{
    int locacao;  // 0: a property receipt of property `imovel`
    int cliente;
    const char *mes;
    QList<Item> itens;
    int imovel = 0;
};

// Contracts 1 to 3 of tenants 21 to 23 on properties 1 to 3 of owner 10;
// contract 3 is blocked for its tenant up to 05/24 and for its owner up to 02/24.
struct Formulario
{
    // Members are built in the order they are declared and destroyed in reverse, so the database
    // must stay ahead of the form that uses it, with the recorded dialogs and the fixed clock in
    // between.
    DataModuloTeste m;
    GravadorDialogos dialogos;
    // The fixed day is the date the form sees as today: a difference item made from a typed total
    // is expected to fall due on 20/03/2024.
    RelogioTeste relogio{QDate(2024, 3, 20)};
    // This flag exists to run the settings update inside the member initialisers, after the
    // database and before the form. The comma expression runs the SQL and yields true; with a null
    // `configuracao` the && stops first and nothing is executed. Moving the update to the
    // constructor body would run it after the form had been built.
    bool configurado;
    TFrm_RecibosLocacoes form{nullptr, m.db()};

    // `configuracao`: an update of the settings before the form opens.
    explicit Formulario(const char *configuracao = nullptr)
        : configurado(configuracao && (m.executar(QString::fromLatin1(configuracao)), true))
    {
        // The constructor body runs after the form member has been built, so these rows are not
        // yet there while the form is being constructed. The look-up fields find them later, when
        // a test reads them.
        m.executar("insert into CLIENTES (CL_CODIGO, CL_NOME, CL_EMAIL, CL_TIPOPESSOA, CL_CPF) values (10, 'DONO', "
                   "'dono@exemplo.com', 'F', '11122233344')");
        for (int i = 1; i <= 3; ++i) {
            m.executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME, CL_EMAIL) values (%1, 'INQUILINO %2', 'inq%2@exemplo.com')")
                           .arg(20 + i)
                           .arg(i));
            m.executar(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO) values (%1, 'RUA %1', 10)").arg(i));
            m.executar(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_DATAINICIOCONTR, "
                                      "LO_DATAFIMCONTR, LO_DIABASE) values (%1, %1, %2, 'N', '2024-01-10', '2024-12-10', 10)")
                           .arg(i)
                           .arg(20 + i));
        }
    }

    // The source of user rights is set on the class and not on the form, so it would outlive this
    // object. Without the reset, the rights one test installs would shape the forms of the tests
    // after it.
    ~Formulario() { DireitosUsuario::DefinirFonte({}); }

    // Sets the party whose receipts the form handles. carregar calls it on each load, and a test
    // can call it again when something the form's commands depend on has changed since.
    void modo(const char *modo)
    {
        FormularioRecibos::Modo md;
        md.modo = QString::fromLatin1(modo);
        md.titulo = QStringLiteral("RECIBOS - Locações");
        form.DefinirModo(md);
    }

    // Tenant receipts of 03/24: contract 1 with rent and an entry, contract 2
    // a credit only, contract 3 blocked.
    void carregarPadrao(const char *md = "LOCATARIO")
    {
        // The totals come out as 1100, -50 and 700, which gives one positive, one negative and one
        // blocked receipt. Tests on colours, sorting and reversal rely on these figures and on
        // contract 1 having two items.
        carregar(md, {{1, 21, "03/24", {{"A", "Aluguel", "1000,00"}, {"L", "Condominio", "100,00"}}},
                      {2, 22, "03/24", {{"L", "Credito", "-50,00"}}},
                      {3, 23, "03/24", {{"A", "Aluguel", "700,00"}}}});
    }

    // Loads the receipts in four steps: it sets the mode, builds each receipt in memory with
    // totals summed from its items, hands the list to the form's data sets, and then rewrites the
    // property receipts in place. Last it returns to the first receipt and refreshes the form,
    // whose data was filled from outside.
    void carregar(const char *md, const QList<Recibo> &recibos)
    {
        modo(md);
        QList<ReciboEmMemoria> lista;
        for (const Recibo &r : recibos) {
            ReciboEmMemoria rm;
            rm.cabecalho.locacao = r.locacao;
            rm.cabecalho.locatario = r.cliente;
            rm.cabecalho.nomeLocatario = QStringLiteral("CLIENTE %1").arg(r.cliente);
            rm.cabecalho.mesRef = QString::fromLatin1(r.mes);
            rm.cabecalho.dataPagamento = QDate(2024, 3, 20);
            // Any receipt loaded for contract 3 carries both blocks. For a receipt of 03/24 the
            // tenant's block up to 05/24 still holds, while the owner's ended with 02/24, so the
            // same data is blocked in one mode and free in the other.
            if (r.locacao == 3) {
                rm.cabecalho.bloqueioLoc = QStringLiteral("S");
                rm.cabecalho.bloqueioLocMes = QStringLiteral("05/24");
                rm.cabecalho.bloqueioProp = QStringLiteral("S");
                rm.cabecalho.bloqueioPropMes = QStringLiteral("02/24");
            }
            int n = 0;
            for (const Item &i : r.itens) {
                ItemRecibo item;
                // The counter advances only for items without a number of their own. Two
                // unnumbered items get 1 and 2; explicit numbers are taken as written and leave
                // the counter where it was.
                item.item = i.numero ? i.numero : ++n;
                item.locacao = r.locacao;
                item.proprietario = r.cliente;
                item.tipo = QString::fromLatin1(i.tipo);
                item.descricao = QString::fromLatin1(i.descricao);
                item.mesRef = rm.cabecalho.mesRef;
                item.valor = item.valorPago = Reais(i.valor);
                item.ordenacao = item.tipo == u"D" ? OrdemDescricao(n) : QString();
                rm.itens << item;
            }
            // The header totals are summed from the items instead of being written in the test, so
            // the two cannot disagree at the start: 1000,00 and 100,00 give 1100,00.
            const TotaisRecibo t = TotalizarItens(rm.itens);
            rm.cabecalho.valor = t.valor;
            rm.cabecalho.valorPago = t.valorPago;
            lista << rm;
        }
        CarregarRecibos(lista, form.CdsRecLocTemp(), form.CdsDRecLocTemp());
        // Property receipts: no rental, the property on the header and its items.
        for (const Recibo &r : recibos) {
            if (r.locacao)
                continue;
            ds::MemDataSet &c = form.CdsRecLocTemp();
            // A property receipt is loaded with contract 0 and found by it. Clearing the contract
            // afterwards gives it its final shape and also takes it out of the way, so that the
            // search for a further property receipt finds the next one.
            c.locate("RL_LOCACAO", 0);
            c.edit();
            c.field("RL_LOCACAO").clear();
            c.field("RP_IMOVEL").setAsInteger(r.imovel);
            c.post();
            ds::MemDataSet &itens = form.CdsDRecLocTemp();
            // The item data set is normally filtered down to part of its rows. With the filter
            // left on, the walk below could miss the items of the property receipt.
            itens.setFiltered(false);
            for (itens.first(); !itens.eof(); itens.next()) {
                // Items of a property receipt are recognised by having no contract and by the
                // client stored as their owner. Each property receipt in one load therefore needs
                // its own client, or the items of two receipts would be taken for each other's.
                if (!item("DRL_LOCACAO").isNull() || item("DRL_PROPRIETARIO").asInteger() != r.cliente)
                    continue;
                itens.edit();
                item("DRP_IMOVEL").setAsInteger(r.imovel);
                item("DRP_LANCIMOVEL").setAsString("S");
                itens.post();
            }
        }
        form.CdsRecLocTemp().first();
        form.AtualizarRecibo();
    }

    // Returns the field of the current header row, so its value changes whenever the cursor moves.
    // Place the cursor with irPara before reading; writing needs edit() before it and post() after
    // it.
    ds::Field &recibo(const char *campo) { return form.CdsRecLocTemp().field(QString::fromLatin1(campo)); }
    ds::Field &item(const char *campo) { return form.CdsDRecLocTemp().field(QString::fromLatin1(campo)); }
    // Moves the header cursor to the receipt of a contract. A failed ASSERT leaves just this
    // helper, not the test that called it, so later checks would then run on some other row.
    // Property receipts have no contract and must be located by RP_IMOVEL.
    void irPara(int locacao) { ASSERT_TRUE(form.CdsRecLocTemp().locate("RL_LOCACAO", locacao)); }

    // Lists what the item grid would show, since the walk respects the filter in force. It leaves
    // the item cursor past the last row, so a caller must locate an item again before using
    // item().
    QStringList descricoes()
    {
        QStringList d;
        ds::MemDataSet &itens = form.CdsDRecLocTemp();
        for (itens.first(); !itens.eof(); itens.next())
            d << item("DRL_DESCRICAO").asString();
        return d;
    }

    // Shows the form through the run's call and runs `passo` on it.
    void exibir(const std::function<void()> &passo)
    {
        // The checks in `passo` run from inside the modal window. If the window never opened, none
        // of them would run and the test would pass without having looked at anything; this flag
        // turns that case into a failure.
        bool visto = false;
        // The waiter must exist before Exibir, which does not return until the window closes. Once
        // it has run the step it closes the form itself, and that lets Exibir return.
        EsperaModal<TFrm_RecibosLocacoes> espera([&](TFrm_RecibosLocacoes &f) {
            visto = true;
            passo();
            f.close();
        });
        form.Exibir();
        EXPECT_TRUE(visto);
    }
};

// Types as a user does: the old text is selected so that the first key replaces it, and Return
// confirms the entry. Setting the text directly would not send the keys the form reacts to.
void Digitar(QLineEdit *edit, const QString &texto)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, texto);
    QTest::keyClick(edit, Qt::Key_Return);
}

TEST(RecibosLocacoes, RowsAreColouredByValueSettlementAndBlock)
{
    Formulario t;
    t.carregarPadrao();
    t.irPara(1);
    t.form.CdsRecLocTemp().edit();
    t.recibo("QUITADO").setAsString("S");
    t.form.CdsRecLocTemp().post();
    t.form.show();
    struct Caso
    {
        // Contract 1 is settled and totals 1100, so it is green; contract 2 totals -50 and is red.
        // Contract 3 is positive, yet its block wins over the value and gives dark red struck
        // through.
        int locacao;
        QColor cor;
        bool riscado;
    } casos[] = {{1, Qt::darkGreen, false}, {2, Qt::red, false}, {3, QColor(0x80, 0, 0), true}};
    ds::MemDataSet &c = t.form.CdsRecLocTemp();
    for (const Caso &caso : casos) {
        // The lambda runs on the spot: it moves the cursor to the contract and returns its
        // bookmark, which rowOf turns into a grid row. The test thus depends on the contract and
        // not on the order of the rows.
        const int linha = c.rowOf([&] {
            c.locate("RL_LOCACAO", caso.locacao);
            return c.bookmark();
        }());
        ds::DbGrid::EstiloLinha e;
        // The draw handler is called directly instead of painting the grid. The row reader has to
        // stay alive during the call, as the handler is asked about row `linha` and not about
        // wherever the cursor stands.
        ds::DataSet::LeituraLinha leitura(c, linha);
        t.form.GridLocacoes->onDrawRow(c, linha, e);
        EXPECT_EQ(e.texto, caso.cor) << caso.locacao;
        EXPECT_EQ(e.fonte.strikeOut(), caso.riscado) << caso.locacao;
    }
}

// The address is cut only when the window has no room left for it.
TEST(RecibosLocacoes, TheAddressTakesTheRoomTheOtherColumnsLeave)
{
    Formulario t;
    t.carregarPadrao();
    t.form.show();
    t.form.resize(1366, 740);
    // The resize reaches the child widgets through the event queue. Without this call the column
    // widths would be read before the grid had been laid out for the new size.
    QApplication::processEvents();
    ds::DbGrid *g = t.form.GridLocacoes;
    // Column 6 is the address. Summing the visible columns and comparing the sum with the viewport
    // proves two things at once: no empty strip is left at the right, and no column is pushed out
    // of view.
    int soma = 0;
    for (int i = 0; i < g->model()->columnCount(); ++i)
        if (!g->isColumnHidden(i))
            soma += g->columnWidth(i);
    EXPECT_GT(g->columnWidth(6), 185);
    EXPECT_EQ(soma, g->viewport()->width());
    capturarEmTelaPequena(t.form, "recibos-formulario");
}

TEST(RecibosLocacoes, ABlockedReceiptLosesItsSettleAndItemButtonsWhateverTheCalculatedFields)
{
    Formulario t;
    t.carregarPadrao();
    t.form.show();
    // With the form shown, the look-ups in other tables are off, so the tenant's e-mail reads as
    // null while moving from receipt to receipt. The block does not depend on them and is worked
    // out for each row.
    EXPECT_FALSE(t.form.CalculaCamposRecibo());
    t.irPara(3);
    EXPECT_EQ(t.recibo("BLOQUEADO").asString(), "S");
    EXPECT_TRUE(t.recibo("CL_EMAIL").isNull()) << "no look-up while scrolling";
    for (QPushButton *b : {t.form.BtnQuitarSelecionado, t.form.BtnLanca, t.form.BtnExclui})
        EXPECT_FALSE(b->isVisible()) << b->objectName().toStdString();
    t.irPara(1);
    EXPECT_EQ(t.recibo("BLOQUEADO").asString(), "N");
    EXPECT_TRUE(t.form.BtnLanca->isVisible());

    // An operation turns the look-ups on for its duration.
    {
        // The object turns the look-ups on while it lives, and the end of the braces turns them
        // off again, as the check after the block shows. Fields needing them must be read inside
        // the braces.
        TFrm_RecibosLocacoes::CalculandoCampos calculando(t.form);
        EXPECT_EQ(t.recibo("CL_EMAIL").asString(), "inq1@exemplo.com");
        EXPECT_EQ(t.recibo("CL_CPFCNPJPROP").asString(), "11122233344");
        // The contract runs from 10/01/2024 to 10/12/2024, eleven months, and 03/24 is the third
        // of them, hence 03 of 011.
        EXPECT_EQ(t.recibo("ParcelaPaga").asString(), "P: 03 de 011 | Em 2024");
        EXPECT_EQ(t.recibo("LO_DATAFIMLOCACAO").asString(), "10/12/2024");
    }
    EXPECT_TRUE(t.recibo("CL_EMAIL").isNull());

    // Owner mode reads the owner's block: 02/24 leaves 03/24 free.
    Formulario p;
    p.carregarPadrao("PROPRIETARIO");
    p.irPara(3);
    EXPECT_EQ(p.recibo("BLOQUEADO").asString(), "N");
}

TEST(RecibosLocacoes, ASingleReceiptReadsAsOneAndTheCountFollowsDeletions)
{
    Formulario t;
    // Two things differ with a single receipt: the texts turn singular, and the commands that act
    // on several receipts disappear because they would have nothing to choose between.
    t.carregar("LOCATARIO", {{1, 21, "03/24", {{"A", "Aluguel", "1000,00"}}}});
    t.exibir([&] {
        EXPECT_EQ(t.form.BtnQuitarSelecionado->text(), "Quitar &Recibo");
        EXPECT_EQ(t.form.LblLocacoes->text(), "Locação");
        EXPECT_EQ(t.form.LblQuantRecibos->text(), "1 recibo");
        for (QPushButton *b : {t.form.BtnQuitarTodos, t.form.BtnQuitarMarcados, t.form.BtnMarca, t.form.BtnDesmarca})
            EXPECT_FALSE(b->isVisible()) << b->objectName().toStdString();
        EXPECT_FALSE(t.form.ReciboLocaesQuitadas1->isVisible());
        EXPECT_EQ(t.form.MenuImpressao->title(), "Impressão Recibo");

        // The reply is queued before the key press because the question is asked and answered
        // inside that call. A reply queued afterwards would come too late.
        t.dialogos.responder(Dialogos::Sim);
        QTest::keyClick(t.form.GridLocacoes, Qt::Key_Delete);
        EXPECT_EQ(t.dialogos.ultimo().texto, "Tem certeza de que deseja excluir este recibo do cálculo?");
        EXPECT_EQ(t.form.LblQuantRecibos->text(), " recibo");
        EXPECT_EQ(t.form.CdsDRecLocTemp().recordCount(), 0) << "its items went with it";
        t.dialogos.responder(Dialogos::Ok);
        t.form.ExcluirRecibo1->trigger();
        EXPECT_EQ(t.dialogos.ultimo().texto, "Não será possível excluir este recibo do cálculo por ser o único recibo existente.");
        EXPECT_EQ(t.dialogos.ultimo().titulo, "Erro (Excluir)");
    });
}

TEST(RecibosLocacoes, RightsOfTheModeShapeOrRefuseTheForm)
{
    Formulario t;
    t.carregarPadrao("PROPRIETARIO");
    // The source is asked for a column of user rights and returns a letter. Here just the owner
    // receipts column grants something, so the form can open only if it reads the column that
    // belongs to its mode.
    DireitosUsuario::DefinirFonte([](const QString &coluna) {
        return coluna == u"US_OPRECIBOSPROPRIETARIO" ? QStringLiteral("C") : QStringLiteral("N");
    });
    t.exibir([&] {
        for (QPushButton *b : {t.form.BtnLanca, t.form.BtnExclui, t.form.BtnQuitarTodos, t.form.BtnQuitarMarcados,
                               t.form.BtnQuitarSelecionado, t.form.BtnBanco, t.form.BtnCheques})
            EXPECT_FALSE(b->isVisible()) << b->objectName().toStdString();
        EXPECT_FALSE(t.form.EdtTotal->isEnabled());
        EXPECT_FALSE(t.form.BloquearLocao1->isEnabled());
        // Nor through the grid or the keys.
        t.irPara(1);
        // Hiding buttons does not cover the keyboard. The Delete key goes straight to the grid,
        // and the count of 3 shows that the missing right is checked there as well.
        QTest::keyClick(t.form.GridLocacoes, Qt::Key_Delete);
        EXPECT_EQ(t.form.CdsRecLocTemp().recordCount(), 3);
    });

    Formulario n;
    n.carregarPadrao("LOCATARIO");
    // The reverse arrangement: every column grants access except the one for tenant receipts, so
    // the refusal can come from no other right.
    DireitosUsuario::DefinirFonte([](const QString &coluna) {
        return coluna == u"US_OPRECIBOSLOCATARIO" ? QStringLiteral("N") : QStringLiteral("S");
    });
    n.dialogos.responder(Dialogos::Ok);
    // No waiter is needed here. The form refuses before opening, so Exibir shows the message and
    // returns Rejected at once.
    EXPECT_EQ(n.form.Exibir(), QDialog::Rejected);
    EXPECT_EQ(n.dialogos.ultimo().texto, "Desculpe, você não possui acesso a esta tela.");
}

TEST(RecibosLocacoes, MarkingByDoubleClickAndInBulk)
{
    Formulario t;
    t.carregarPadrao();
    t.form.show();
    t.irPara(2);
    // The grid's signal is emitted directly with the field that was clicked. A double click
    // toggles the mark, and unmarking clears the field to null instead of writing "N", so code
    // that tests for marks should compare with "S".
    emit t.form.GridLocacoes->cellDoubleClicked(&t.recibo("CL_NOME"));
    EXPECT_EQ(t.recibo("MARCADO").asString(), "S");
    EXPECT_EQ(t.form.RecibosMarcados().size(), 1);
    emit t.form.GridLocacoes->cellDoubleClicked(&t.recibo("CL_NOME"));
    EXPECT_TRUE(t.recibo("MARCADO").isNull());

    // Marking everything has to visit every receipt, the blocked one included. The cursor must
    // come back to contract 2, and the controls attached to the data must be active again, or the
    // form would show a different receipt after a bulk command.
    QTest::mouseClick(t.form.BtnMarca, Qt::LeftButton);
    EXPECT_EQ(t.form.RecibosMarcados().size(), 3);
    EXPECT_EQ(t.recibo("RL_LOCACAO").asInteger(), 2) << "the cursor returns to its receipt";
    EXPECT_TRUE(t.form.ControlesAtivos());
    QTest::mouseClick(t.form.BtnDesmarca, Qt::LeftButton);
    EXPECT_TRUE(t.form.RecibosMarcados().isEmpty());
}

TEST(RecibosLocacoes, SortingByATitleAndRefusingAComputedColumn)
{
    Formulario t;
    t.carregarPadrao();
    t.form.show();
    ds::MemDataSet &c = t.form.CdsRecLocTemp();
    emit t.form.GridLocacoes->titleClicked(&t.recibo("RL_VALORPAGO"));
    QList<int> ordem;
    // RecibosNaOrdem gives bookmarks in the order of the grid. Paid values of -50, 700 and 1100
    // put the contracts in the order 2, 3, 1. Settlement numbers follow this order, so sorting the
    // grid changes which receipt is numbered first.
    for (ds::Bookmark b : t.form.RecibosNaOrdem()) {
        c.gotoBookmark(b);
        ordem << t.recibo("RL_LOCACAO").asInteger();
    }
    EXPECT_EQ(ordem, (QList<int>{2, 3, 1})) << "the settlement numbers in this order";
    EXPECT_EQ(c.indexFieldNames(), "RL_VALORPAGO");
    for (ds::DbGrid *g : {t.form.GridLocacoes, t.form.GridItens}) {
        const int coluna = g->model()->columnCount() - 1;  // the value paid
        // The receipts grid was sorted above by its paid value, which is its last column. The
        // items grid still needs a title click of its own before its heading can be checked.
        if (g == t.form.GridItens)
            emit g->titleClicked(g->fieldAt(coluna));
        EXPECT_EQ(g->model()->headerData(coluna, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red))
            << g->objectName().toStdString() << ": the sorted title is red";
        EXPECT_FALSE(g->model()->index(0, coluna).data(Qt::BackgroundRole).isValid()) << g->objectName().toStdString();
    }

    t.dialogos.responder(Dialogos::Ok);
    // BLOQUEADO is computed for each row and is not a stored value to sort by. The refusal must
    // also leave the previous order alone, which the last line checks.
    emit t.form.GridLocacoes->titleClicked(&t.recibo("BLOQUEADO"));
    EXPECT_EQ(t.dialogos.ultimo().texto, "Desculpe, esta coluna não pode ser ordenada neste momento.");
    EXPECT_EQ(t.dialogos.ultimo().titulo, "Ordenação");
    EXPECT_EQ(c.indexFieldNames(), "RL_VALORPAGO");
}

TEST(RecibosLocacoes, ATypedTotalMakesADifferenceItemAndTypingItBackRemovesIt)
{
    struct Caso
    {
        // The month in which the difference is entered depends on the mode. For a tenant it stays
        // in the receipt's own month; for an owner it moves to the next one, and 12/24 becoming
        // 01/25 checks the change of year.
        const char *modo, *mes, *mesLancamento;
    } casos[] = {{"LOCATARIO", "03/24", "03/24"}, {"PROPRIETARIO", "12/24", "01/25"}};
    for (const Caso &caso : casos) {
        Formulario t;
        t.carregar(caso.modo, {{1, 21, caso.mes, {{"A", "Aluguel", "1000,00"}}}, {2, 22, caso.mes, {{"A", "Aluguel", "10,00"}}}});
        t.form.show();
        t.irPara(1);
        int alteracoes = 0;
        // Each typed total is followed by the change dialog.
        const auto total = [&](const char *texto) {
            // The change dialog opens while Return is being handled inside Digitar, so the waiter
            // is created first. It lives in the lambda, which gives each typed total a waiter of
            // its own, and the counter shows at the end that none was skipped.
            EsperaModal<TFrm_AlteraItens> alterar([&](TFrm_AlteraItens &d) {
                ++alteracoes;
                d.reject();
            });
            Digitar(t.form.EdtTotal, QString::fromLatin1(texto));
        };
        // Typing 800 over 1000 leaves the rent as it is and adds a "P" item of 800 - 1000 = -200.
        // It is numbered 2, after the one existing item, so that the items still sum to the typed
        // total.
        total("800,00");
        EXPECT_EQ(t.recibo("RL_VALORPAGO").asCurrency(), Reais("800,00")) << caso.modo;
        EXPECT_EQ(t.recibo("RL_VALOR").asCurrency(), Reais("800,00"));
        ASSERT_TRUE(t.form.CdsDRecLocTemp().locate("DRL_TIPO", "P"));
        EXPECT_EQ(t.item("DRL_DESCRICAO").asString(), "Lancado no proximo mes");
        EXPECT_EQ(t.item("DRL_VALOR").asCurrency(), Reais("-200,00"));
        EXPECT_EQ(t.item("DRL_ITEM").asInteger(), 2);
        EXPECT_EQ(t.item("LANC_AJUSTADO").asString(), "S");
        EXPECT_EQ(t.item("MESLANCAMENTO").asString(), caso.mesLancamento) << caso.modo;
        EXPECT_EQ(t.item("DRL_VENCIMENTO").asDate(), QDate(2024, 3, 20));
        EXPECT_EQ(t.form.EdtTotal->text(), "800,00");

        // The existing difference item is reused: it goes from -200 to -50 and the receipt keeps
        // two items. Adding a second one would leave both in the sum.
        total("950");
        EXPECT_EQ(t.form.CdsDRecLocTemp().recordCount(), 2) << "the one difference item is changed";
        EXPECT_EQ(t.recibo("RL_VALORPAGO").asCurrency(), Reais("950,00"));

        // The difference is now zero, and the item is removed instead of being kept with no value,
        // so the receipt is back to its single rent item.
        total("1.000,00");
        EXPECT_EQ(t.descricoes(), QStringList{"Aluguel"});
        EXPECT_EQ(t.recibo("RL_VALORPAGO").asCurrency(), Reais("1000,00"));
        // Text that is no number opens no change dialog, so Digitar is called without a waiter and
        // the count stays at 3. The box goes back to the receipt's current total.
        Digitar(t.form.EdtTotal, QStringLiteral("abc"));
        EXPECT_EQ(t.form.EdtTotal->text(), "1.000,00") << "no number changes nothing";
        EXPECT_EQ(alteracoes, 3) << "the change dialog follows each typed total";
        t.irPara(2);
        EXPECT_EQ(t.recibo("RL_VALORPAGO").asCurrency(), Reais("10,00")) << "the other receipt untouched";
    }
}

TEST(RecibosLocacoes, ASettledReceiptRefusesEveryEdit)
{
    Formulario t;
    t.carregarPadrao();
    t.form.show();
    t.irPara(1);
    // The receipt is made settled by writing its fields; no settlement runs and the database holds
    // nothing for it. That is enough here, because the refusals depend on the mark in the data
    // set.
    t.form.CdsRecLocTemp().edit();
    t.recibo("QUITADO").setAsString("S");
    t.recibo("RL_CODIGO").setAsInteger(7);
    t.form.CdsRecLocTemp().post();
    struct Caso
    {
        // Each way of editing is kept as a function, so buttons, typed text and a menu action can
        // share one loop. Deleting the whole receipt has its own message; the item edits share
        // another.
        std::function<void()> acao;
        const char *texto, *titulo;
    } casos[] = {
        {[&] { QTest::mouseClick(t.form.BtnLanca, Qt::LeftButton); }, "Desculpe, item já foi quitado e não pode mais ser alterado.",
         "Atenção (Alteração)"},
        {[&] { QTest::mouseClick(t.form.BtnAlteraItens, Qt::LeftButton); },
         "Desculpe, item já foi quitado e não pode mais ser alterado.", "Atenção (Alteração)"},
        {[&] { QTest::mouseClick(t.form.BtnExclui, Qt::LeftButton); }, "Desculpe, item já foi quitado e não pode mais ser alterado.",
         "Atenção (Alteração)"},
        {[&] { Digitar(t.form.EdtTotal, QStringLiteral("10,00")); }, "Desculpe, item já foi quitado e não pode mais ser alterado.",
         "Atenção (Alteração)"},
        {[&] { t.form.ExcluirRecibo1->trigger(); }, "Recibo já quitado. Não será possivel executar esta tarefa.",
         "Atenção (alteração)"},
    };
    for (const Caso &c : casos) {
        t.dialogos.responder(Dialogos::Ok);
        c.acao();
        EXPECT_EQ(t.dialogos.ultimo().texto, QString::fromUtf8(c.texto));
        EXPECT_EQ(t.dialogos.ultimo().titulo, QString::fromUtf8(c.titulo));
    }
    // A refusal has to come before any change: all three receipts, both items and the total of
    // 1000 + 100 must still be there after five attempts.
    EXPECT_EQ(t.form.CdsRecLocTemp().recordCount(), 3);
    EXPECT_EQ(t.descricoes(), (QStringList{"Aluguel", "Condominio"}));
    EXPECT_EQ(t.recibo("RL_VALORPAGO").asCurrency(), Reais("1100,00"));
}

TEST(RecibosLocacoes, DeletingReceiptsFromTheRun)
{
    Formulario t;
    // The values 1000, -50, 0 and 300 put one receipt on each side of the rule for removal and one
    // exactly on it. Contract 4 is settled below to show that the mark protects a receipt.
    t.carregar("LOCATARIO", {{1, 21, "03/24", {{"A", "Aluguel", "1000,00"}}},
                             {2, 22, "03/24", {{"L", "Credito", "-50,00"}}},
                             {3, 23, "03/24", {{"A", "Zero", "0,00"}}},
                             {4, 24, "03/24", {{"A", "Aluguel", "300,00"}}}});
    t.form.show();
    t.irPara(4);
    t.form.CdsRecLocTemp().edit();
    t.recibo("QUITADO").setAsString("S");
    t.form.CdsRecLocTemp().post();
    QTest::mouseClick(t.form.BtnMarca, Qt::LeftButton);

    // Negative and zero receipts go, settled ones stay; their items remain.
    t.dialogos.responder(Dialogos::Sim);
    t.dialogos.responder(Dialogos::Ok);
    // Contracts 2 (-50) and 3 (0) are removed, which is where the message's count of 2 comes from,
    // while 1 and 4 stay. This command leaves the items of the removed receipts behind, so the
    // unfiltered item set still holds all four.
    t.form.ExcluirRecibosNegativos1->trigger();
    EXPECT_EQ(t.dialogos.ultimo().texto, "Procedimento concluído.\r\r2 registro(s) exluído(s).");
    EXPECT_EQ(t.dialogos.ultimo().titulo, "Atenção (Excluir)");
    EXPECT_EQ(t.form.CdsRecLocTemp().recordCount(), 2);
    t.form.CdsDRecLocTemp().setFiltered(false);
    EXPECT_EQ(t.form.CdsDRecLocTemp().recordCount(), 4);
    EXPECT_EQ(t.form.LblQuantRecibos->text(), "2 recibos");

    // Marked ones go with their items, except the settled one.
    t.dialogos.responder(Dialogos::Nao);
    // Contracts 1 and 4 are both still marked. Answering No keeps both; answering Yes removes
    // contract 1 and skips 4 because it is settled, so one deletion is reported.
    QTest::mouseClick(t.form.btnExcMarcados, Qt::LeftButton);
    EXPECT_EQ(t.form.CdsRecLocTemp().recordCount(), 2) << "No abandons";
    t.dialogos.responder(Dialogos::Sim);
    t.dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(t.form.btnExcMarcados, Qt::LeftButton);
    EXPECT_EQ(t.dialogos.ultimo().texto, "Recibos Excluídos com Sucesso. 1 recibos excluídos!");
    ASSERT_EQ(t.form.CdsRecLocTemp().recordCount(), 1);
    EXPECT_EQ(t.recibo("RL_LOCACAO").asInteger(), 4);
    // The filter is switched off again before searching. Otherwise an item of contract 1 could
    // seem to be gone merely because the filter hides it.
    t.form.CdsDRecLocTemp().setFiltered(false);
    EXPECT_FALSE(t.form.CdsDRecLocTemp().locate("DRL_LOCACAO", 1));
    EXPECT_TRUE(t.form.CdsDRecLocTemp().locate("DRL_LOCACAO", 4));
}

TEST(RecibosLocacoes, DescriptionLinesFollowTheViewAndGoWithTheirItem)
{
    Formulario t("update CONFIGURACOES set CF_RECIBO_DESCRIMINAR = 'S'");
    // The numbers are written out so that each "D" line shares its item's number. That shared
    // number, and not the position in the list, is what ties a description to its item when the
    // item is deleted.
    t.carregar("LOCATARIO", {{1, 21, "03/24",
                              {{"A", "Aluguel", "1000,00", 1},
                               {"D", "  periodo 01 a 31", "0,00", 1},
                               {"L", "Condominio", "100,00", 2},
                               {"D", "  bloco B", "0,00", 2},
                               {"L", "Vazio", "0,00", 3}}}});
    t.form.show();
    EXPECT_TRUE(t.form.RgTipoRecibo->isVisible());
    // The second choice hides the "D" lines and the first brings them back. The view changes the
    // filter on the items, not the items themselves.
    t.form.GrupoTipoRecibo->button(1)->click();
    EXPECT_EQ(t.descricoes(), (QStringList{"Aluguel", "Condominio", "Vazio"}));
    t.form.GrupoTipoRecibo->button(0)->click();
    EXPECT_EQ(t.descricoes().size(), 5);

    ASSERT_TRUE(t.form.CdsDRecLocTemp().locate("DRL_DESCRICAO", "  bloco B"));
    // A description line cannot be deleted or changed by itself, so both buttons are off while it
    // is current. It goes only together with its item.
    EXPECT_FALSE(t.form.BtnExclui->isEnabled());
    EXPECT_FALSE(t.form.BtnAlteraItens->isEnabled());
    ASSERT_TRUE(t.form.CdsDRecLocTemp().locate("DRL_DESCRICAO", "Condominio"));
    t.dialogos.responder(Dialogos::Sim);
    // Deleting item 2 also takes "  bloco B", which carries the same number. The total falls by
    // the item's 100, from 1100 to 1000, since the description line is worth nothing.
    QTest::mouseClick(t.form.BtnExclui, Qt::LeftButton);
    EXPECT_EQ(t.dialogos.ultimo().texto, "Deseja realmente excluir este item?");
    EXPECT_EQ(t.descricoes(), (QStringList{"Aluguel", "  periodo 01 a 31", "Vazio"}));
    EXPECT_EQ(t.recibo("RL_VALORPAGO").asCurrency(), Reais("1000,00"));

    t.dialogos.responder(Dialogos::Sim);
    // "Vazio" and the line "  periodo 01 a 31" both have the value 0,00, so both are removed and
    // just the rent remains.
    t.form.ExcluirItensZero1->trigger();
    EXPECT_EQ(t.dialogos.ultimo().texto, "Deseja realmente excluir os itens com valor zero?");
    EXPECT_EQ(t.descricoes(), QStringList{"Aluguel"});
}

TEST(RecibosLocacoes, TheHistoryListsTheContractsSettledReceiptsOfTheModesParty)
{
    Formulario t("update CONFIGURACOES set CF_QUITARRECIBOSCONSULTA = 'S'");
    // Receipts 5, 6 and 7 belong to the same contract, but 7 was paid by tenant 99. The history
    // has to filter by tenant as well as by contract, so 2 receipts are expected and not 3. The
    // items of receipt 6, 1000 and -1020, add up to its payment of -20.
    for (const char *sql : {
             "insert into RECIBLOC (RL_CODIGO, RL_LOCACAO, RL_LOCATARIO, RL_MESREF, RL_DATAPGTO, RL_VALORPAGO) values (5, 1, 21, '01/24', '2024-01-10', 1000)",
             "insert into RECIBLOC (RL_CODIGO, RL_LOCACAO, RL_LOCATARIO, RL_MESREF, RL_DATAPGTO, RL_VALORPAGO) values (6, 1, 21, '02/24', '2024-02-10', -20)",
             "insert into RECIBLOC (RL_CODIGO, RL_LOCACAO, RL_LOCATARIO, RL_MESREF, RL_DATAPGTO, RL_VALORPAGO) values (7, 1, 99, '02/24', '2024-02-10', 5)",
             "insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_LOCACAO, DRL_MESREF, DRL_TIPO, DRL_DESCRICAO, DRL_VALOR, DRL_VALORPAGO) values (6, 1, 1, '02/24', 'A', 'Aluguel', 1000, 1000)",
             "insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_LOCACAO, DRL_MESREF, DRL_TIPO, DRL_DESCRICAO, DRL_VALOR, DRL_VALORPAGO) values (6, 2, 1, '02/24', 'L', 'Credito', -1020, -1020)",
         })
        t.m.executar(QString::fromLatin1(sql));
    // The second receipt has no contract: it belongs to property 2 of owner 10 and is there to
    // check that the history is refused for it.
    t.carregar("LOCATARIO", {{1, 21, "03/24", {{"A", "Aluguel", "1000,00"}}}, {0, 10, "03/24", {{"L", "IPTU", "80,00"}}, 2}});
    t.form.show();
    t.irPara(1);
    EXPECT_TRUE(t.form.parc1->isVisible());
    EXPECT_EQ(t.form.parc1->text(), "03/11 ");
    QTest::mouseClick(t.form.BtnHistQuit, Qt::LeftButton);
    EXPECT_TRUE(t.form.PnHist->isVisible());
    EXPECT_LT(t.form.width(), 1460) << "held to the test screen, narrower than 1460";
    EXPECT_EQ(t.form.PgHist->currentWidget(), t.form.TabRecebimentos);
    EXPECT_EQ(t.form.Label7->text(), "2 Recibos") << "another tenant's receipt is not listed";
    Cadeia &historico = *t.form.cds_historico;
    // Receipt 6 was paid on 10/02 and receipt 5 on 10/01, so 6 comes first although its number is
    // higher. Its month, 02/24, is the second of the contract's eleven, hence 02 of 011.
    historico.first();
    EXPECT_EQ(historico.field("RL_CODIGO").asInteger(), 6) << "newest payment first";
    EXPECT_EQ(historico.field("RL_PARCELAS").asString(), "P: 02 de 011 | Em 2024");
    EXPECT_EQ(t.form.Label5->text(), "2 Itens");
    EXPECT_EQ(historico.field("RL_VALORPAGO").displayText(), "-20,00");

    // Colours: below zero in whole units red, else green.
    ds::DbGrid::EstiloLinha e;
    {
        // Row 0 is receipt 6, whose -20 makes it red. The braces end the row reading before the
        // test goes on to move through the data.
        ds::DataSet::LeituraLinha linha(historico, 0);
        t.form.GridHistorico->onDrawRow(historico, 0, e);
    }
    EXPECT_EQ(e.texto, QColor(Qt::red));

    // Not for property receipts; "Voltar" hides the panel again.
    ASSERT_TRUE(t.form.CdsRecLocTemp().locate("RP_IMOVEL", 2));
    EXPECT_EQ(t.form.pnReciboDe->text(), "RECIBO DO IMÓVEL 0002");
    EXPECT_EQ(t.descricoes(), QStringList{"IPTU"});
    t.dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(t.form.BtnHistQuit, Qt::LeftButton);
    EXPECT_EQ(t.dialogos.ultimo().texto, "Desculpe, disponível apenas para recibos de locações!");
    EXPECT_EQ(t.dialogos.ultimo().titulo, "ACESSO RESTRITO");
    t.dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(t.form.pnReciboDe, Qt::LeftButton);
    EXPECT_TRUE(t.dialogos.ultimo().texto.startsWith("Recibo do Imóvel:\r\nÉ gerado somente para os proprietários do imóvel"));
    EXPECT_EQ(t.dialogos.ultimo().titulo, "(INFO)");
    QTest::mouseClick(t.form.BitBtn6, Qt::LeftButton);
    EXPECT_FALSE(t.form.PnHist->isVisible());
    EXPECT_EQ(t.form.height(), 641);
    // The panel is hidden at once, but the receipts panel gets the freed width only when the
    // layout events have run.
    QApplication::processEvents();
    EXPECT_GT(t.form.PnRecibos->width(), t.form.width() - 20) << "the receipts take the window again";
}

// The test screen is small (1366×768, not above 1280×1024): the narrow widths hold,
// also once the lists were loaded and sorted.
TEST(RecibosLocacoes, ASmallScreenNarrowsColumnsAndButtonsAndHidesClose)
{
    Formulario t("update CONFIGURACOES set CF_QUITARRECIBOSCONSULTA = 'S'");
    t.m.executar(QStringLiteral("insert into RECIBLOC (RL_CODIGO, RL_LOCACAO, RL_LOCATARIO, RL_MESREF, RL_DATAPGTO, RL_VALORPAGO) "
                                "values (5, 1, 21, '01/24', '2024-01-10', 1000)"));
    t.carregarPadrao();
    t.form.show();
    // Sorting and opening the history come before the measurements on purpose, since loading or
    // sorting a list could set its columns back to their wide sizes.
    emit t.form.GridLocacoes->titleClicked(&t.recibo("CL_NOME"));
    QTest::mouseClick(t.form.BtnHistQuit, Qt::LeftButton);
    // Each entry is a grid, a column number and the width in pixels expected on this screen.
    // Adding or moving a grid column shifts these numbers.
    const std::tuple<ds::DbGrid *, int, int> colunas[] = {{t.form.GridLocacoes, 5, 190}, {t.form.GridLocacoes, 9, 75},
                                                         {t.form.GridItens, 0, 160},
                                                         {t.form.GridItens, 4, 75},     {t.form.GridHistorico, 4, 63},
                                                         {t.form.GridDHistorico, 0, 150}, {t.form.GridDHistorico, 1, 63}};
    for (const auto &[grade, coluna, largura] : colunas)
        EXPECT_EQ(grade->columnWidth(coluna), largura) << grade->objectName().toStdString() << " " << coluna;
    // The address keeps at least its narrow width and takes what the grid has to spare, never more.
    int outras = 0;
    // Adds up the visible columns except the address, column 6, which gets what is left but at
    // least 25. With a viewport of 900 and 870 taken by the others it would be 30 wide; with 890
    // taken it would be 25 and not 10.
    for (int i = 0; i < t.form.GridLocacoes->model()->columnCount(); ++i)
        if (i != 6 && !t.form.GridLocacoes->isColumnHidden(i))
            outras += t.form.GridLocacoes->columnWidth(i);
    EXPECT_EQ(t.form.GridLocacoes->columnWidth(6), std::max(25, t.form.GridLocacoes->viewport()->width() - outras));
    EXPECT_EQ(t.form.BtnMarca->width(), 90);
    EXPECT_EQ(t.form.SpeedButton1->width(), 9);
    EXPECT_FALSE(t.form.BtnFechar->isVisible());
}

// Owner receipts: the tenant's name keeps its title and the owner's name,
// in the address's place, keeps a name's width however the window is sized.
TEST(RecibosLocacoes, OwnerReceiptsShowTenantAndOwnerUnderTheirTitlesAndWidths)
{
    Formulario t;
    t.carregarPadrao("PROPRIETARIO");
    // Replaces the plain mode set by the loader with the one built for paying owners, which is the
    // mode that puts the owner's name in column 6.
    t.form.DefinirModo(ModoPagamentoProprietario(QString()));
    t.form.show();
    QAbstractItemModel *modelo = t.form.GridLocacoes->model();
    EXPECT_EQ(modelo->headerData(5, Qt::Horizontal, Qt::DisplayRole).toString(), "Locatário");
    EXPECT_EQ(modelo->headerData(6, Qt::Horizontal, Qt::DisplayRole).toString(), "Proprietário");
    // Two window widths, one tight and one roomier, show that the owner's column does not shrink
    // as the leftover space does: it stays at least as wide as the tenant's name in column 5.
    for (const int largura : {700, 1000}) {
        t.form.resize(largura, 641);
        QApplication::processEvents();
        EXPECT_GE(t.form.GridLocacoes->columnWidth(6), t.form.GridLocacoes->columnWidth(5)) << largura;
    }
}

TEST(RecibosLocacoes, WindowSizeAndHistoryPanelSurviveAClose)
{
    Formulario t;
    t.carregarPadrao();
    QSize tamanho;
    t.exibir([&] {
        t.form.PnHist->show();
        t.form.resize(1500, 700);
        QApplication::processEvents();
        // The size is read back from the window and not assumed to be 1500 wide, because the
        // screen may hold the window to less. It is taken before the close that writes the
        // settings.
        tamanho = t.form.size();
    });
    ASSERT_EQ(tamanho.height(), 700);
    EXPECT_EQ(LerIniPersonalizado("CONFIGURACAO", "TAMANHOTELA", "ALTURA"), QString::number(tamanho.width())) << "ALTURA holds the width";
    EXPECT_EQ(LerIniPersonalizado("CONFIGURACAO", "TAMANHOTELA", "LARGURA"), "700");
    EXPECT_EQ(LerIniPersonalizado("CONFIGURACAO", "CONFIG", "HISTORICORECIBOS"), "S");
    // A second form on the same database stands for the next opening. It has to take its size and
    // the open history panel from the saved settings, since it shares nothing else with the first
    // but the mode.
    TFrm_RecibosLocacoes outro{nullptr, t.m.db()};
    outro.DefinirModo(t.form.modo());
    bool visto = false;
    EsperaModal<TFrm_RecibosLocacoes> espera([&](TFrm_RecibosLocacoes &f) {
        visto = true;
        EXPECT_EQ(f.size(), tamanho);
        EXPECT_TRUE(f.PnHist->isVisible());
        // Escape closes the window, which makes Exibir return Rejected. The waiter would otherwise
        // leave the modal window open and the test stuck.
        QTest::keyClick(&f, Qt::Key_Escape);
    });
    EXPECT_EQ(outro.Exibir(), QDialog::Rejected);
    EXPECT_TRUE(visto);
}

TEST(RecibosLocacoes, TheRemarkIsWrittenThroughTheChequesPanel)
{
    Formulario t;
    t.carregarPadrao("PROPRIETARIO");
    t.form.show();
    t.irPara(2);
    // The remark borrows the panel that normally generates cheques, so its title and button are
    // renamed and the generation options hidden. Saving must restore the original texts, or the
    // next use for cheques would show the wrong ones.
    t.form.AlterarObservacao1->trigger();
    EXPECT_TRUE(t.form.PnlCheques->isVisible());
    EXPECT_FALSE(t.form.RGGerar->isVisible());
    EXPECT_EQ(t.form.Panel8->text(), "Observações do Recibo Selecionado");
    EXPECT_EQ(t.form.BtnGerar->text(), "Gravar");
    QTest::keyClicks(t.form.MemoObs, "Pago em cheque");
    t.dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(t.form.BtnGerar, Qt::LeftButton);
    EXPECT_EQ(t.dialogos.ultimo().texto, "Observação atualizada com sucesso!");
    EXPECT_EQ(t.recibo("RL_OBSERVACAO").asString(), "Pago em cheque");
    EXPECT_FALSE(t.form.PnlCheques->isVisible());
    EXPECT_EQ(t.form.BtnGerar->text(), "&Gerar");
    EXPECT_EQ(t.form.Panel8->text(), "Geração de Cheques aos Proprietários");

    t.form.AlterarObservacao1->trigger();
    EXPECT_EQ(t.form.MemoObs->toPlainText(), "Pago em cheque");
    // This button closes the panel without saving. No message follows, so no reply is queued for
    // it.
    QTest::mouseClick(t.form.BitBtn1, Qt::LeftButton);
    EXPECT_FALSE(t.form.PnlCheques->isVisible());
}

TEST(RecibosLocacoes, TypedAmountsDropThousandsPointsAndTextThatIsNoNumberIsRefused)
{
    Formulario t;
    t.carregar("PROPRIETARIO", {{1, 10, "03/24", {{"A", "Aluguel", "1000,00"}, {"L", "Taxa", "-100,00"}}}});
    t.form.show();
    ds::MemDataSet &itens = t.form.CdsDRecLocTemp();
    itens.first();
    itens.edit();
    // setText takes the text as a user would type it: the point is dropped as a thousands mark and
    // the comma taken as the decimal sign, giving 2345,67. With the fee of -100 the receipt's
    // total becomes 2245,67 once the item is posted.
    t.item("DRL_VALORPAGO").setText("2.345,67");
    itens.post();
    EXPECT_EQ(t.item("DRL_VALORPAGO").asCurrency(), Reais("2345,67"));
    EXPECT_EQ(t.recibo("RL_VALORPAGO").asCurrency(), Reais("2245,67"));
    itens.edit();
    t.dialogos.responder(Dialogos::Ok);
    // The refusal shows a message and then throws, so the assignment is abandoned while the item
    // is still being edited. Posting afterwards writes the amount it already had.
    EXPECT_THROW(t.item("DRL_VALORPAGO").setText("doze"), ds::ValorRecusado);
    EXPECT_EQ(t.dialogos.ultimo().texto, "O valor \"doze\" não é válido.");
    itens.post();
    EXPECT_EQ(t.item("DRL_VALORPAGO").asCurrency(), Reais("2345,67")) << "a refused text leaves the value";
}

TEST(RecibosLocacoes, CommandsOfOtherWindowsWaitForTheirRegistrationAndReadTheCalculatedFields)
{
    Formulario t("update CONFIGURACOES set CF_RECIBOSDUASVIAS = 'S'");
    t.carregarPadrao();
    EXPECT_FALSE(t.form.BtnBanco->isEnabled());
    EXPECT_FALSE(t.form.MenuRelatorios->actions().at(2)->isEnabled());
    QString lido;
    for (const char *classe : {"TFrm_RemessaBanco", "TFrm_RelAlugueisReceber"})
        RegistroJanelas::Principal().RegistrarJanela(QString::fromLatin1(classe), [&](QWidget *dono) -> QWidget * {
            lido = t.recibo("CL_EMAIL").asString();
            return new QDialog(dono);
        });
    // The registry belongs to the whole program, and the registered functions hold references to
    // variables of this test. The guard is declared after those variables, so it removes the
    // entries before they are destroyed, even when an assertion ends the test early.
    const auto fim = qScopeGuard([] {
        RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_RemessaBanco"));
        RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_RelAlugueisReceber"));
    });
    // The mode is set again after the registration so that the commands' state is worked out with
    // the windows known; they were checked as disabled just before.
    t.modo("LOCATARIO");
    t.form.show();
    t.irPara(2);
    EXPECT_TRUE(t.form.BtnBanco->isEnabled());
    QAction *receber = t.form.MenuRelatorios->actions().at(2);
    EXPECT_TRUE(receber->isEnabled());
    EXPECT_FALSE(t.form.RelacaoDeposito1->isVisible()) << "owner only";
    for (const std::function<void()> &abrir :
         std::initializer_list<std::function<void()>>{[&] { QTest::mouseClick(t.form.BtnBanco, Qt::LeftButton); },
                                                      [&] { receber->trigger(); }}) {
        // Cleared before each command, so that the e-mail read by the first window cannot make the
        // check pass for the second.
        lido.clear();
        EsperaModal<QDialog> janela([](QDialog &d) { d.reject(); });
        abrir();
        EXPECT_TRUE(janela.executou());
        EXPECT_EQ(lido, "inq2@exemplo.com") << "the fields are computed while the window reads them";
        EXPECT_EQ(t.recibo("RL_LOCACAO").asInteger(), 2) << "back on its receipt";
        EXPECT_FALSE(t.form.CalculaCamposRecibo());
    }
}

TEST(RecibosLocacoes, SmallCommands)
{
    Formulario t("update CONFIGURACOES set CF_RECIBOSDUASVIAS = 'S'");
    t.carregarPadrao();
    FormularioRecibos::Execucao execucao;
    execucao.motivos = QStringLiteral("Locação 0009: sem aluguel");
    t.form.DefinirExecucao(execucao);
    t.form.show();

    // The choice of where a settlement is entered also renames the group around it, and
    // QuitacaoPeloCaixa answers from that choice. The first option is put back so that the rest of
    // the test runs with the cash one.
    QTest::mouseClick(t.form.GrupoQuitacao->button(1), Qt::LeftButton);
    EXPECT_EQ(t.form.RGLancar->title(), "Lançar na Conta");
    EXPECT_FALSE(t.form.QuitacaoPeloCaixa());
    QTest::mouseClick(t.form.GrupoQuitacao->button(0), Qt::LeftButton);
    EXPECT_EQ(t.form.RGLancar->title(), "Lançar no Caixa");

    // "I&ncluir Item..." only puts the copies setting back, unless printing.
    t.form.DuasVias = QStringLiteral("N");
    t.form.IncluirItem1->trigger();
    EXPECT_EQ(t.form.DuasVias, "S");
    t.form.DuasVias = QStringLiteral("N");
    // With this action set, the menu command leaves the copies setting alone, so a change made for
    // the print in progress is not undone.
    t.form.AcaoImpressao = QStringLiteral("IMPRIMIR");
    t.form.IncluirItem1->trigger();
    EXPECT_EQ(t.form.DuasVias, "N");

    EXPECT_TRUE(t.form.BtnMotivo1->isVisible());
    QString motivos;
    EsperaModal<TFrm_ReciboInformativo> informativo([&](TFrm_ReciboInformativo &d) {
        motivos = d.Memo->toPlainText();
        d.close();
    });
    QTest::mouseClick(t.form.BtnMotivo1, Qt::LeftButton);
    EXPECT_EQ(motivos, "Locação 0009: sem aluguel");

    bool menu = false;
    // The click may hold control while the menu is open, so the menu is inspected and closed from
    // a timer started beforehand. The wait after the click gives the timer its turn if the click
    // returns at once.
    QTimer::singleShot(50, [&] {
        menu = t.form.PopupMenu1->isVisible();
        t.form.PopupMenu1->close();
    });
    QTest::mouseClick(t.form.BtnOpcoes, Qt::LeftButton);
    QTest::qWait(100);
    EXPECT_TRUE(menu);

    t.irPara(1);
    EsperaModal<TFrm_AlteraItens> alterar([](TFrm_AlteraItens &d) { d.reject(); });
    t.form.AlterarItem1->trigger();
    EXPECT_TRUE(alterar.executou());
    t.dialogos.responder(Dialogos::Nao);
    t.form.ExcluirItem1->trigger();
    EXPECT_EQ(t.form.CdsDRecLocTemp().recordCount(), 2) << "No keeps the item";

    QTest::keyClick(&t.form, Qt::Key_Escape);
    EXPECT_FALSE(t.form.isVisible());
}

TEST(RecibosLocacoes, PrintingAfterSettlementOnlyHoldsBackUnsettledTenantReceipts)
{
    for (const char *modo : {"LOCATARIO", "PROPRIETARIO"}) {
        Formulario t("update CONFIGURACOES set CF_IMPRIMIRRECIBODEPOISQUITADO = 'S'");
        t.carregarPadrao(modo);
        // Printing is declared available so that a disabled button can have one cause alone: the
        // setting that holds printing back until the receipt is settled.
        t.form.ImpressaoDisponivel = true;
        t.form.show();
        t.irPara(1);
        const bool proprietario = QString::fromLatin1(modo) == u"PROPRIETARIO";
        // On the same unsettled receipt the button is off for a tenant and on for an owner. Once
        // the receipt is marked as settled, the print buttons are on in both modes.
        EXPECT_EQ(t.form.BtnImprimir->isEnabled(), proprietario) << modo;
        t.form.CdsRecLocTemp().edit();
        t.recibo("QUITADO").setAsString("S");
        t.form.CdsRecLocTemp().post();
        for (QPushButton *b : {t.form.BtnImprimir, t.form.BtnVisualizar, t.form.SpeedButton1})
            EXPECT_TRUE(b->isEnabled()) << modo << b->objectName().toStdString();
        EXPECT_TRUE(t.form.BtnEstornar->isVisible()) << "a settled receipt offers its reversal";
    }
}

TEST(RecibosLocacoes, TheThreeSettleCommandsSettleInTheGridsOrderAndCanBeCancelled)
{
    Formulario t;
    t.carregarPadrao();
    t.form.show();
    t.irPara(1);
    // "Quitar &Selecionado": the current receipt only.
    t.dialogos.responder(Dialogos::Nao);  // print?
    // The settlement asks no confirmation for a single receipt; its one question is whether to
    // print, answered No above. The new receipt's code must reach the grid row as well as the
    // database.
    QTest::mouseClick(t.form.BtnQuitarSelecionado, Qt::LeftButton);
    EXPECT_EQ(t.dialogos.ultimo().texto, "Recibo quitado com sucesso. Deseja imprimir recibo?");
    EXPECT_EQ(t.m.ler("select count(*) from RECIBLOC").toInt(), 1);
    EXPECT_EQ(t.recibo("QUITADO").asString(), "S");
    EXPECT_EQ(t.recibo("RL_CODIGO").asInteger(), t.m.ler("select RL_CODIGO from RECIBLOC").toInt());
    EXPECT_TRUE(t.form.BtnEstornar->isVisible());
    EXPECT_TRUE(t.form.PnBotoes->isVisible()) << "the commands come back";
    EXPECT_FALSE(t.form.PnlProgresso1->isVisible());

    // "Quitar &Marcados": the marked one; No to the question changes nothing.
    t.irPara(2);
    // Contract 1 is already settled, so the single mark on contract 2 is what this command works
    // on. The first try is answered No and the count of stored receipts stays at 1.
    emit t.form.GridLocacoes->cellDoubleClicked(&t.recibo("CL_NOME"));
    t.dialogos.responder(Dialogos::Nao);
    QTest::mouseClick(t.form.BtnQuitarMarcados, Qt::LeftButton);
    EXPECT_EQ(t.dialogos.ultimo().texto, "Tem certeza de que deseja quitar todos os recibos marcados?");
    EXPECT_EQ(t.m.ler("select count(*) from RECIBLOC").toInt(), 1);
    // Two replies are needed now, in the order of the questions: Yes to settle the marked receipts
    // and No to printing afterwards.
    t.dialogos.responder(Dialogos::Sim);
    t.dialogos.responder(Dialogos::Nao);
    QTest::mouseClick(t.form.BtnQuitarMarcados, Qt::LeftButton);
    EXPECT_EQ(t.m.ler("select count(*) from RECIBLOC").toInt(), 2);
    t.irPara(2);
    EXPECT_EQ(t.recibo("QUITADO").asString(), "S");

    // "Quitar &Todos" with "Cancelar" pressed: nothing more is written.
    QTimer::singleShot(0, t.form.BtnCancelaProcesso1, &QPushButton::click);
    t.dialogos.responder(Dialogos::Sim);
    t.dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(t.form.BtnQuitarTodos, Qt::LeftButton);
    EXPECT_EQ(t.dialogos.ultimo().texto, "Processo encerrado.");
    EXPECT_EQ(t.m.ler("select count(*) from RECIBLOC").toInt(), 2);
    t.irPara(3);
    EXPECT_TRUE(t.recibo("QUITADO").isNull()) << "blocked";
}

TEST(RecibosLocacoes, BlockingFromTheFormHidesTheReceiptsCommandsAndTheDataDialogSeesTheContract)
{
    Formulario t;
    // Gives the account list of the data dialog an entry with code 1234, which the second half of
    // the test selects.
    t.m.executar("insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_COBRANCACODIGOBANCO, CC_RAZAOIMOB) "
                 "values (1234, 'N', '001', 'IMOB')");
    t.carregarPadrao();
    t.form.show();
    t.irPara(1);
    EXPECT_TRUE(t.form.BloquearLocao1->isEnabled());
    // The waiter fills in and confirms the block dialog while the menu command is still running.
    // The block up to 03/24 includes that month, so the receipt of 03/24 turns blocked.
    EsperaModal<TFrmBloqueio> bloqueio([](TFrmBloqueio &d) {
        d.CBBloquearLocatario->click();
        d.EdtMesLocatario->setText(QStringLiteral("03/24"));
        QTest::mouseClick(d.BtnOK, Qt::LeftButton);
    });
    t.form.BloquearLocao1->trigger();
    EXPECT_TRUE(bloqueio.executou());
    // The block has to arrive in two places: in the contract's row in the database, and in the
    // receipt already loaded, whose buttons disappear without reloading the run.
    EXPECT_EQ(t.m.ler("select LO_BLOQUEIOLOCMES from LOCACOES where LO_CODIGO = 1").toString(), "03/24");
    EXPECT_EQ(t.recibo("RL_LOCACAO").asInteger(), 1);
    EXPECT_EQ(t.recibo("BLOQUEADO").asString(), "S");
    for (QPushButton *b : {t.form.BtnQuitarSelecionado, t.form.BtnLanca, t.form.BtnExclui})
        EXPECT_FALSE(b->isVisible()) << b->objectName().toStdString();

    t.irPara(2);
    t.form.GrupoQuitacao->button(1)->click();
    // The checks run while the dialog is open, because the look-ups are on just for that time. The
    // end date comes from the contract, so it would be missing if the form had not turned them on
    // first.
    EsperaModal<TFrmRecibosLocacoesAlteraData> dados([&](TFrmRecibosLocacoesAlteraData &d) {
        EXPECT_EQ(d.LblFim->text(), "10/12/2024") << "the form computed the contract's fields";
        EXPECT_TRUE(t.form.CalculaCamposRecibo());
        d.CbContaBancaria->setCurrentIndex(d.CbContaBancaria->findData(1234));
        QTest::mouseClick(d.BtnGravar, Qt::LeftButton);
    });
    t.form.Visualizardadosealterardata1->trigger();
    EXPECT_TRUE(dados.executou());
    EXPECT_EQ(t.recibo("CONTABANCARIAVINCULADA").asInteger(), 1234);
    EXPECT_FALSE(t.form.CalculaCamposRecibo());
}

// The printing side of the form: what each command sent to the output
// (contracts in printed order, preview or not, fields computed meanwhile,
// the text).
struct Impresso
{
    // The contracts in the order they were printed, with repeats that follow each other counted
    // once.
    QStringList contratos;
    bool visualizar;
    // Taken at the moment of output. Afterwards the look-ups are off again, so it could not be
    // checked once the command has returned.
    bool calculando;
    QString texto;
};

// A form ready for printing tests: the three default receipts with different states, and an output
// that keeps each job in `saidas` instead of sending it to a printer or preview. Each command adds
// one entry for each job it sends, so the size of the list shows whether anything was printed.
struct ImpressaoNoFormulario : Formulario
{
    QList<Impresso> saidas;

    // Contract 2 marked, contract 3 settled; the form shown, so the
    // calculated fields are off between commands. Every property lies in
    // CENTRO, SAO PAULO - SP.
    explicit ImpressaoNoFormulario(const char *configuracao = nullptr)
        : Formulario(configuracao)
    {
        m.executar("insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (1, 'SAO PAULO', 'SP')");
        m.executar("insert into BAIRROS (BA_CODIGO, BA_NOME, BA_CIDADE) values (1, 'CENTRO', 1)");
        m.executar("update IMOVEIS set IM_BAIRRO = 1");
        carregarPadrao();
        // Contract 2 gets the mark and contract 3 the settled flag, leaving contract 1 plain. Each
        // scope therefore picks a different set: current 1, marked 2, settled 3, all 1, 2 and 3.
        for (const auto &[locacao, campo] : {std::pair{2, "MARCADO"}, std::pair{3, "QUITADO"}}) {
            irPara(locacao);
            form.CdsRecLocTemp().edit();
            recibo(campo).setAsString("S");
            form.CdsRecLocTemp().post();
        }
        form.Impressao().Saida = [this](const txt::TrabalhoTexto &trabalho, bool visualizar) {
            QStringList contratos;
            // The dots stand for the accented letters, so the heading is found whether the print
            // text keeps the accents or replaces each with another single character.
            static const QRegularExpression codigo(QStringLiteral("C.DIGO DA LOCA..O: (\\d+)"));
            for (auto m = codigo.globalMatch(trabalho.texto()); m.hasNext();) {
                const QString c = m.next().captured(1);
                // A contract's number can appear several times in a row, for instance with two
                // copies, and counts once: 1, 1, 2 gives 1 and 2. A number that comes back later
                // is kept, so a wrong order would still show.
                if (contratos.isEmpty() || contratos.constLast() != c)
                    contratos << c;
            }
            saidas << Impresso{contratos, visualizar, form.CalculaCamposRecibo(), trabalho.texto()};
        };
        form.show();
        // Marking the receipts left the cursor on contract 3. The print tests expect contract 1 to
        // be current.
        irPara(1);
    }

    QAction *acao(QMenu *menu, const char *nome) { return menu->findChild<QAction *>(QString::fromLatin1(nome)); }

    // A click on the button as the user makes it, through the window (so a
    // right click brings the context menu), then a click on the menu's item.
    void escolher(QPushButton *botao, Qt::MouseButton tecla, QMenu *menu, QAction *item)
    {
        // The click is sent to the window at the button's position, not to the button itself, so
        // that Qt routes it as real input. A right click then also produces the request for a
        // context menu.
        QTest::mouseClick(form.windowHandle(), tecla, {}, botao->mapTo(&form, botao->rect().center()));
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000)) << menu->objectName().toStdString();
        // A hidden item has no valid rectangle in its menu, so this also catches an item that
        // exists but cannot be clicked.
        const QRect r = menu->actionGeometry(item);
        ASSERT_TRUE(r.isValid()) << item->objectName().toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, {}, r.center());
        EXPECT_FALSE(menu->isVisible());
    }
};

const QString OrdenarPeloCodigo = QStringLiteral("Deseja ordenar pelo código (YES) ou pelo nome (NO)");

// Every command prints the whole receipt: the address with its district,
// city and state comes from the calculated fields, computed for the output
// whichever command it is and off again afterwards.
TEST(RecibosLocacoesImpressao, EachPrintCommandPrintsItsScopeWholeAndPreviewsWhereItShould)
{
    // Contract 1 is current and unsettled: the current-receipt scope warns first.
    const struct
    {
        const char *comando;
        QStringList contratos;
        bool visualizar;
    } casos[] = {
        {"BtnImprimir", {"1"}, false},
        {"BtnVisualizar", {"1"}, true},
        {"ReciboSelecionado1", {"1"}, true},
        {"ReciboLocaesTodas1", {"1", "2", "3"}, true},
        {"ReciboLocaesMarcadas1", {"2"}, true},
        {"ReciboLocaesQuitadas1", {"3"}, true},
        {"Selecionado1", {"1"}, true},
        {"Marcados1", {"2"}, true},
        {"odos1", {"1", "2", "3"}, true},
        {"MenuItem1", {"1"}, false},
        {"MenuItem2", {"2"}, false},
        {"MenuItem3", {"1", "2", "3"}, false},
        {"PrDefinido1", {"1"}, true},
        {"PrDefinido1Via1", {"1"}, true},
    };
    // Each command gets a new form, because a scope chosen from the print menu stays in force for
    // later prints and would affect the next case.
    for (const auto &c : casos) {
        ImpressaoNoFormulario t;
        const QString nome = QString::fromLatin1(c.comando);
        // Contract 1 is not settled, so printing the current receipt first shows a warning that
        // needs an Ok. The other scopes go straight to the question about the order, which takes
        // the Yes queued next.
        if (c.contratos == QStringList{"1"})
            t.dialogos.responder(Dialogos::Ok);
        t.dialogos.responder(Dialogos::Sim);
        // The table mixes buttons and menu actions. The name is looked up as a button first and
        // then as an action, and a name that is neither fails the case instead of being skipped.
        if (auto *botao = t.form.findChild<QPushButton *>(nome)) {
            EXPECT_TRUE(botao->isEnabled()) << c.comando;
            QTest::mouseClick(botao, Qt::LeftButton);
        } else {
            QAction *acao = t.form.findChild<QAction *>(nome);
            ASSERT_NE(acao, nullptr) << c.comando;
            acao->trigger();
        }
        ASSERT_EQ(t.saidas.size(), 1) << c.comando;
        EXPECT_EQ(t.saidas[0].contratos, c.contratos) << c.comando;
        EXPECT_EQ(t.saidas[0].visualizar, c.visualizar) << c.comando;
        EXPECT_TRUE(t.saidas[0].calculando) << c.comando;
        // At least one full address is expected for each contract, so printing all three needs
        // three or more; extra copies may raise the number. With the look-ups off the district,
        // city and state would be missing.
        EXPECT_GE(t.saidas[0].texto.count(QStringLiteral("-CENTRO-SAO PAULO-SP")), c.contratos.size()) << c.comando;
        EXPECT_EQ(t.dialogos.ultimo().texto, OrdenarPeloCodigo) << c.comando;
        EXPECT_FALSE(t.form.CalculaCamposRecibo()) << c.comando;
        EXPECT_FALSE(t.form.PnlProgresso1->isVisible()) << c.comando;
    }
}

// The menus open from their buttons: "&Visualizar" and "&Imprimir" by a
// right click, ">" by a click (which also sets the action to preview).
TEST(RecibosLocacoesImpressao, TheButtonsMenusOpenAndTheirItemsPrint)
{
    const struct
    {
        const char *botao;
        Qt::MouseButton tecla;
        const char *menu;
        const char *item;
        QStringList contratos;
        bool visualizar;
        const char *acao;  // AcaoImpressao afterwards, "IMPRIMIR" before
    } casos[] = {
        {"BtnVisualizar", Qt::RightButton, "PopupVisualizar", "Marcados1", {"2"}, true, "IMPRIMIR"},
        {"BtnImprimir", Qt::RightButton, "PopupImprimir", "MenuItem3", {"1", "2", "3"}, false, "IMPRIMIR"},
        {"SpeedButton1", Qt::LeftButton, "PopupRecibo", "PrDefinido1Via1", {"1"}, true, "VISUALIZAR"},
    };
    for (const auto &c : casos) {
        ImpressaoNoFormulario t;
        // Starting from "IMPRIMIR" makes the change visible: opening the third menu switches it to
        // preview, while the two opened by a right click leave it as it was.
        t.form.AcaoImpressao = QStringLiteral("IMPRIMIR");
        if (c.contratos == QStringList{"1"})
            t.dialogos.responder(Dialogos::Ok);
        t.dialogos.responder(Dialogos::Sim);
        auto *menu = t.form.findChild<QMenu *>(QString::fromLatin1(c.menu));
        ASSERT_NE(menu, nullptr) << c.menu;
        t.escolher(t.form.findChild<QPushButton *>(QString::fromLatin1(c.botao)), c.tecla, menu, t.acao(menu, c.item));
        ASSERT_EQ(t.saidas.size(), 1) << c.item;
        EXPECT_EQ(t.saidas[0].contratos, c.contratos) << c.item;
        EXPECT_EQ(t.saidas[0].visualizar, c.visualizar) << c.item;
        EXPECT_EQ(t.form.AcaoImpressao, QString::fromLatin1(c.acao)) << c.item;
    }
}

TEST(RecibosLocacoesImpressao, PrintMenuScopeStaysForTheNextPrintAndPreviewMenuPutsTheCurrentBack)
{
    ImpressaoNoFormulario t;
    // One reply for each of the two prints. Both cover all receipts, so the warning about an
    // unsettled current receipt does not come up; the second print would need an Ok as well if the
    // scope had gone back to the current one.
    for (int i = 0; i < 2; ++i)
        t.dialogos.responder(Dialogos::Sim);
    t.acao(t.form.PopupImprimir, "MenuItem3")->trigger();
    QTest::mouseClick(t.form.BtnImprimir, Qt::LeftButton);
    ASSERT_EQ(t.saidas.size(), 2);
    EXPECT_EQ(t.saidas[1].contratos, QStringList({"1", "2", "3"}));

    // The replies follow the questions: the order for the preview of all, then the warning and the
    // order for the button, which is back to the current and unsettled contract 1.
    t.dialogos.responder(Dialogos::Sim);
    t.dialogos.responder(Dialogos::Ok);
    t.dialogos.responder(Dialogos::Sim);
    t.acao(t.form.PopupVisualizar, "odos1")->trigger();
    QTest::mouseClick(t.form.BtnImprimir, Qt::LeftButton);
    ASSERT_EQ(t.saidas.size(), 4);
    EXPECT_EQ(t.saidas[3].contratos, QStringList{"1"});
}

// With one receipt in the run its "Quitadas" menu item is hidden; Yes
// still previews the receipt just settled.
TEST(RecibosLocacoesImpressao, YesAfterSettlingTheRunsOnlyReceiptPreviewsIt)
{
    Formulario t;
    t.carregar("LOCATARIO", {{1, 21, "03/24", {{"A", "Aluguel", "1000,00"}}}});
    QList<Impresso> saidas;
    // This test needs a run with one receipt, so it starts from the plain form and installs its
    // own recording output. The contracts are left empty and the text is searched instead.
    t.form.Impressao().Saida = [&](const txt::TrabalhoTexto &trabalho, bool visualizar) {
        saidas << Impresso{{}, visualizar, t.form.CalculaCamposRecibo(), trabalho.texto()};
    };
    t.form.show();
    ASSERT_FALSE(t.form.ReciboLocaesQuitadas1->isVisible());
    t.dialogos.responder(Dialogos::Sim);  // print?
    t.dialogos.responder(Dialogos::Sim);  // by code
    QTest::mouseClick(t.form.BtnQuitarSelecionado, Qt::LeftButton);
    // The first recorded text is checked, not the last, because the question about the order is
    // asked after this one.
    EXPECT_EQ(t.dialogos.textos().value(0), "Recibo quitado com sucesso. Deseja imprimir recibo?");
    ASSERT_EQ(saidas.size(), 1);
    EXPECT_TRUE(saidas[0].visualizar);
    // The word boundary keeps contract 1 from being found inside a longer number such as 10.
    static const QRegularExpression codigo(QStringLiteral("C.DIGO DA LOCA..O: 1\\b"));
    EXPECT_TRUE(saidas[0].texto.contains(codigo)) << saidas[0].texto.toStdString();
}

TEST(RecibosLocacoesImpressao, YesAfterSettlingPreviewsTheSettledReceipts)
{
    ImpressaoNoFormulario t;
    t.dialogos.responder(Dialogos::Sim);  // print?
    t.dialogos.responder(Dialogos::Sim);  // by code
    QTest::mouseClick(t.form.BtnQuitarSelecionado, Qt::LeftButton);
    EXPECT_EQ(t.dialogos.textos().value(0), "Recibo quitado com sucesso. Deseja imprimir recibo?");
    ASSERT_EQ(t.saidas.size(), 1);
    // Contract 3 was already flagged as settled by the fixture. Settling contract 1 makes two, and
    // the preview covers every settled receipt and not just the new one.
    EXPECT_EQ(t.saidas[0].contratos, QStringList({"1", "3"}));
    EXPECT_TRUE(t.saidas[0].visualizar);
}

TEST(RecibosLocacoesImpressao, MarkedOrSettledWithNoneShowsItsErrorAndPrintsNothing)
{
    const struct
    {
        const char *comando;
        const char *campo;
        const char *erro;
    } casos[] = {
        {"ReciboLocaesMarcadas1", "MARCADO", "Não foi possível gerar o recibo. Verifique as locações selecionadas."},
        {"MenuItem2", "MARCADO", "Não foi possível gerar o recibo. Verifique as locações selecionadas."},
        {"ReciboLocaesQuitadas1", "QUITADO", "Não foi possível gerar o recibo. Verifique as locações quitadas."},
    };
    for (const auto &c : casos) {
        ImpressaoNoFormulario t;
        ds::MemDataSet &r = t.form.CdsRecLocTemp();
        // Every receipt loses the flag, not just the one the fixture set, so the chosen scope is
        // certainly empty.
        for (r.first(); !r.eof(); r.next()) {
            r.edit();
            t.recibo(c.campo).clear();
            r.post();
        }
        t.dialogos.responder(Dialogos::Ok);
        t.form.findChild<QAction *>(QString::fromLatin1(c.comando))->trigger();
        // Comparing the whole list of dialogs shows that the error was the only one: the command
        // stops before it asks about the order.
        EXPECT_EQ(t.dialogos.textos(), QStringList{QString::fromUtf8(c.erro)}) << c.comando;
        EXPECT_EQ(t.dialogos.ultimo().titulo, "Erro (Recibo)");
        EXPECT_TRUE(t.saidas.isEmpty()) << c.comando;
        EXPECT_FALSE(t.form.CalculaCamposRecibo()) << c.comando;
    }
}

TEST(RecibosLocacoesImpressao, SendReceiptWritesOneFilePerReceiptAndListsIt)
{
    ImpressaoNoFormulario t;
    // The real e-mail window is registered, since the command stays disabled without it. The guard
    // below removes it again, as the registry outlives the test.
    RegistroJanelas::Principal().RegistrarJanela(QStringLiteral("TFrm_EMail"),
                                                 [&t](QWidget *dono) { return new TFrm_EMail(t.m.dm, dono); });
    const auto fim = qScopeGuard([] { RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_EMail")); });
    QStringList anexos, emails;
    // Runs when the e-mail window opens. It copies the list of attachments and addresses and then
    // rejects the window; the comparisons are made afterwards, from the copies.
    EsperaModal<TFrm_EMail> central([&](TFrm_EMail &janela) {
        ds::DataSet &lista = janela.CdsEMail;
        for (lista.first(); !lista.eof(); lista.next()) {
            anexos << lista.field(QStringLiteral("CE_ANEXO")).asString();
            emails << lista.field(QStringLiteral("CE_EMAIL")).asString();
        }
        janela.reject();
    });
    t.dialogos.responder(Dialogos::Sim);
    ASSERT_TRUE(t.form.EnviarRecibo1->isEnabled());
    t.escolher(t.form.Btnemail, Qt::LeftButton, t.form.PopupEmail, t.form.EnviarRecibo1);
    ASSERT_TRUE(central.executou());
    EXPECT_EQ(emails, QStringList({"inq1@exemplo.com", "inq2@exemplo.com", "inq3@exemplo.com"})) << "calculated fields read";
    ASSERT_EQ(anexos.size(), 3);
    const QStringList descricoes[] = {{"Aluguel", "Condominio"}, {"Credito"}, {"Aluguel"}};
    for (int i = 0; i < 3; ++i) {
        QFile arquivo(anexos[i]);
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly)) << anexos[i].toStdString();
        const QString texto = QString::fromUtf8(arquivo.readAll());
        // The heading may be written with or without accents, and either spelling is accepted.
        // File i must belong to contract i + 1, which ties the order of the attachments to that of
        // the addresses.
        EXPECT_TRUE(texto.contains(QStringLiteral("LOCAÇÃO: %1").arg(i + 1)) || texto.contains(QStringLiteral("LOCACAO: %1").arg(i + 1)))
            << anexos[i].toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("-CENTRO-SAO PAULO-SP"))) << anexos[i].toStdString();
        for (const QString &d : descricoes[i])
            EXPECT_TRUE(texto.contains(d)) << anexos[i].toStdString() << " " << d.toStdString();
        // "Credito" is an item of contract 2 alone, so it may appear in the second file and in no
        // other. This catches a file that contains the items of a neighbouring receipt.
        EXPECT_EQ(texto.contains(QStringLiteral("Credito")), i == 1) << anexos[i].toStdString();
    }
    EXPECT_TRUE(t.saidas.isEmpty()) << "nothing printed";
    EXPECT_FALSE(t.form.CalculaCamposRecibo());
}

// The real generator window over the form's data module, its editor
// replaced by a reader of the document it was given.
struct GeradorReal
{
    // The registered function keeps a reference to this object and to the data module, so the
    // object must stay where it is and the data module must outlive it. The destructor removes the
    // registration.
    explicit GeradorReal(TDM &dm)
        : relatorios(dm)
        , busca(dm)
    {
        RegistroJanelas::Principal().RegistrarJanela(QStringLiteral("TFrm_Documentos"), [this, &dm](QWidget *dono) {
            auto *janela = new TFrm_Documentos(dono, dm, relatorios, busca);
            janela->ExecutarEditor = [this](TfrmEditor &editor) {
                // In place of opening an editor, the finished document is read back and its
                // paragraphs joined with "|". Each document that is generated adds one string to
                // `paginas`.
                paginas << leitura_docx::LerTextoDocx(editor.Arquivo).paragrafos.join(u'|');
            };
            return janela;
        });
    }
    ~GeradorReal() { RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_Documentos")); }

    TDMReport relatorios;
    TDMSearch busca;
    QStringList paginas;
};

TEST(RecibosLocacoesImpressao, WordModelAndDocumentFollowTheRegisteredGenerator)
{
    ImpressaoNoFormulario t("update CONFIGURACOES set CF_MODELORECIBOLOC = 'W', CF_MODELORECIBOLOCCOD = '7', "
                            "CF_SALVARDOCUMENTOS = 'N'");
    // The settings are already loaded in the data module, while the fixture changed them directly
    // by SQL. Closing and opening the data set makes the module see the new values.
    t.m.dm.cds_configuracoes.close();
    t.m.dm.cds_configuracoes.open();
    QTemporaryDir pasta;
    const QString modelo = pasta.filePath(QStringLiteral("recibo.docx"));
    // The smallest model that shows both sides of a receipt: the contract code from the header and
    // the descriptions from the items. It is stored under code 7, the one the settings name as the
    // receipt model.
    leitura_docx::PacoteDocx{leitura_docx::Paragrafo(QStringLiteral("@codigolocacao@: @descricoesitens@")), {}, {}, {}, {}}
        .Gravar(modelo);
    t.m.executar("insert into DOCUMENT (DC_CODIGO, DC_NOME, DC_DESCRICAO, DC_TIPO, DC_SIGLA) "
                 "values (7, 'recibo.docx', 'Recibo', 'D', 'RC')");
    ASSERT_TRUE(arquivo_Incluir(t.m.dm.Servidor + u':' + t.m.dm.CaminhoDocumentos, 7, 7, TipoModeloDocumento, modelo));
    EXPECT_FALSE(t.form.DefinidoviaWord1->isEnabled());
    EXPECT_FALSE(t.form.DefinidoviaGeradordeRelatrios1->isEnabled());
    EXPECT_FALSE(t.form.BtnDocumento->isEnabled());
    t.dialogos.responder(Dialogos::Ok);
    // With the Word model chosen and no generator registered, the command must report this and
    // stop. It must not fall back to the text output, so `saidas` stays empty.
    QTest::mouseClick(t.form.BtnImprimir, Qt::LeftButton);
    EXPECT_EQ(t.dialogos.textos(), QStringList{"O gerador de documentos não está disponível nesta instalação."});
    EXPECT_TRUE(t.saidas.isEmpty());

    GeradorReal gerador(t.m.dm);
    // The debts' button also waits for the debts' generator.
    t.form.DefinirExecucao(FormularioRecibos::Execucao{});
    EXPECT_TRUE(t.form.DefinidoviaWord1->isEnabled());
    EXPECT_FALSE(t.form.BtnDocumento->isEnabled());
    // Registers the generators for the letters "L" and "D", which the debts' button waits for. The
    // guard removes both again so that other tests start without them.
    RegistrarGeradoresLocacao();
    const auto semGerador = qScopeGuard([] {
        RemoverGerador(QStringLiteral("L"));
        RemoverGerador(QStringLiteral("D"));
    });
    // Receipts printed with the Word model ("Todas"): one page per receipt,
    // each listing its own items, though the form's items follow its cursor
    // only through the hook it handed.
    const QString paginas = QStringLiteral("0001: Aluguel|Condominio||0002: Credito||0003: Aluguel");
    FormularioRecibos::Execucao execucao;
    execucao.selecao = 2;
    t.form.DefinirExecucao(execucao);
    EXPECT_TRUE(t.form.DefinidoviaWord1->isEnabled());
    EXPECT_TRUE(t.form.BtnDocumento->isEnabled());
    EXPECT_FALSE(t.form.DefinidoviaGeradordeRelatrios1->isEnabled());
    t.irPara(2);
    // The earlier message about the missing generator is dropped here, so that the last check of
    // the test can demand that no dialog at all appeared from this point on.
    t.dialogos.limpar();
    t.form.DefinidoviaWord1->trigger();
    EXPECT_EQ(gerador.paginas, QStringList{paginas});
    EXPECT_TRUE(t.saidas.isEmpty());

    // "&Gerar Documento": the debt templates for the receipt's contract,
    // read-only; "Gerar" makes the same pages.
    gerador.paginas.clear();
    // The waiter checks that the generator window was opened for debts and locked to the current
    // contract, then presses its button, which produces the document while the window is still
    // open.
    EsperaModal<TFrm_Documentos> janela([](TFrm_Documentos &j) {
        EXPECT_EQ(j.TipoAtual(), "D");
        EXPECT_EQ(j.EdtLocacao->text(), "1");
        EXPECT_TRUE(j.EdtLocacao->isReadOnly());
        QTest::mouseClick(j.BtnOK, Qt::LeftButton);
    });
    t.irPara(1);
    QTest::mouseClick(t.form.BtnDocumento, Qt::LeftButton);
    EXPECT_TRUE(janela.executou());
    EXPECT_EQ(gerador.paginas, QStringList{paginas});
    EXPECT_TRUE(t.dialogos.textos().isEmpty()) << t.dialogos.textos().join(u'|').toStdString();
}

} // namespace recibosformulario_teste

namespace recibosformulario_teste {

// Opens the reversal menu with the button and clicks `entrada` in it.
void Estornar(Formulario &t, QAction *entrada)
{
    QTest::mouseClick(t.form.BtnEstornar, Qt::LeftButton);
    ASSERT_TRUE(t.form.popEstorno->isVisible());
    // The message that reports the result appears inside the click on the menu item, so its reply
    // is queued just before that click. The receipt to be reversed must be current and settled, or
    // the button is not there to press.
    t.dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(t.form.popEstorno, Qt::LeftButton, {}, t.form.popEstorno->actionGeometry(entrada).center());
}

// Counts the stored rows of a table; the name goes into the SQL as it is, so pass a plain table
// name.
int Contar(Formulario &t, const QString &tabela) { return t.m.ler(QStringLiteral("select count(*) from ") + tabela).toInt(); }

} // namespace recibosformulario_teste
using namespace recibosformulario_teste;

// A quick entry stored by the item dialog is consumed by the settlement,
// comes back pending with the reversal and is consumed once by the next
// settlement of the same receipt.
TEST(RecibosLocacoes, ReversingTheCurrentReceiptUndoesItsSettlementAndItCanBeSettledAgain)
{
    Formulario t;
    t.carregarPadrao();
    t.m.executar("insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_TIPO, LL_DESCRICAO, LL_VALOR, LL_DEBCRED, LL_MESREF, LL_MULTA) "
                 "values (90, 1, 'L', 'Condominio', 100, 'D', '03/24', 0)");
    t.form.show();
    t.irPara(1);
    ds::MemDataSet &itens = t.form.CdsDRecLocTemp();
    ASSERT_TRUE(itens.locate("DRL_DESCRICAO", QStringLiteral("Condominio")));
    itens.edit();
    // Links the item to the stored entry 90, and the form's flag below says that such an entry was
    // saved. The settlement can then remove the pending entry, which the count of zero in LANCLOC
    // confirms.
    t.item("LANCRAPIDGRAV").setAsInteger(90);
    itens.post();
    t.form.LancamentoRapidoGravado = true;
    t.dialogos.responder(Dialogos::Nao);  // print?
    QTest::mouseClick(t.form.BtnQuitarSelecionado, Qt::LeftButton);
    ASSERT_EQ(Contar(t, "RECIBLOC"), 1);
    ASSERT_EQ(Contar(t, "LANCLOC"), 0);
    // The cash rows are counted after the settlement and compared with the count after the
    // reversal, which must be exactly one lower.
    const int caixa = Contar(t, "CAIXA");
    ASSERT_GT(caixa, 0);
    ASSERT_TRUE(t.form.BtnEstornar->isEnabled());

    Estornar(t, t.form.Selecionada1);
    EXPECT_EQ(t.dialogos.ultimo().texto, "Quitação estornada com sucesso.");
    EXPECT_EQ(t.dialogos.ultimo().titulo, "Atenção (Recibo)");
    // Adding the two counts checks both tables at once: neither can be negative, so the sum is
    // zero only when the receipt and its items are both gone.
    EXPECT_EQ(Contar(t, "RECIBLOC") + Contar(t, "DRELOC"), 0);
    EXPECT_EQ(Contar(t, "CAIXA"), caixa - 1);
    EXPECT_EQ(t.m.ler("select LL_DESCRICAO || '/' || LL_VALOR from LANCLOC").toString(), "Condominio/100.00");
    t.irPara(1);
    EXPECT_TRUE(t.recibo("QUITADO").asString().isEmpty());
    EXPECT_TRUE(t.recibo("RL_CODIGO").isNull());
    EXPECT_FALSE(t.form.BtnEstornar->isVisible());
    EXPECT_TRUE(t.form.BtnQuitarSelecionado->isEnabled());
    EXPECT_FALSE(t.form.CalculaCamposRecibo());
    t.irPara(2);
    EXPECT_TRUE(t.recibo("QUITADO").asString().isEmpty()) << "never settled";

    t.irPara(1);
    // The second settlement must find the receipt as it was before the first. If the restored
    // entry were ignored it would stay pending, and if it were added as a new item "Condominio"
    // would be stored twice.
    t.dialogos.responder(Dialogos::Nao);
    QTest::mouseClick(t.form.BtnQuitarSelecionado, Qt::LeftButton);
    EXPECT_EQ(t.dialogos.ultimo().texto, "Recibo quitado com sucesso. Deseja imprimir recibo?");
    EXPECT_EQ(t.recibo("QUITADO").asString(), "S");
    EXPECT_EQ(Contar(t, "RECIBLOC"), 1);
    EXPECT_EQ(Contar(t, "LANCLOC"), 0) << "no entry left pending";
    EXPECT_EQ(t.m.ler("select count(*) from DRELOC where DRL_DESCRICAO = 'Condominio'").toInt(), 1) << "nor charged twice";
}

// "Todos Recibos...": every settled receipt, the plural message; the print
// buttons follow the mode when only settled tenant receipts print.
TEST(RecibosLocacoes, ReversingAllReceiptsUnsettlesEachAndSetsThePrintButtonsByMode)
{
    struct Caso
    {
        // Each case gives the mode, the table in which that mode stores its receipts, and whether
        // the print buttons are enabled once nothing is settled any more.
        const char *modo;
        const char *recibos;
        bool impressao;
    };
    for (const Caso &c : {Caso{"LOCATARIO", "RECIBLOC", false}, Caso{"PROPRIETARIO", "RECIBPRO", true}}) {
        SCOPED_TRACE(c.modo);
        Formulario t("update CONFIGURACOES set CF_IMPRIMIRRECIBODEPOISQUITADO = 'S'");
        t.carregarPadrao(c.modo);
        t.form.ImpressaoDisponivel = true;
        t.form.show();
        // Contract 3 is left out because it is blocked in tenant mode. It is still checked after
        // the reversal, to show that an unsettled receipt passes through unchanged.
        for (int locacao : {1, 2}) {
            t.irPara(locacao);
            t.dialogos.responder(Dialogos::Nao);
            QTest::mouseClick(t.form.BtnQuitarSelecionado, Qt::LeftButton);
        }
        ASSERT_EQ(Contar(t, c.recibos), 2);

        Estornar(t, t.form.odas1);
        EXPECT_EQ(t.dialogos.ultimo().texto, "Quitações estornadas com sucesso.");
        EXPECT_EQ(Contar(t, c.recibos), 0);
        for (int locacao : {1, 2, 3}) {
            t.irPara(locacao);
            EXPECT_TRUE(t.recibo("QUITADO").asString().isEmpty()) << locacao;
        }
        for (QPushButton *b : {t.form.BtnImprimir, t.form.BtnVisualizar, t.form.SpeedButton1})
            EXPECT_EQ(b->isEnabled(), c.impressao) << b->objectName().toStdString();
        EXPECT_FALSE(t.form.BtnEstornar->isVisible());
        EXPECT_FALSE(t.form.CalculaCamposRecibo());

        // The one-receipt scope again afterwards.
        t.irPara(1);
        t.dialogos.responder(Dialogos::Nao);
        QTest::mouseClick(t.form.BtnQuitarSelecionado, Qt::LeftButton);
        Estornar(t, t.form.Selecionada1);
        EXPECT_EQ(t.dialogos.ultimo().texto, "Quitação estornada com sucesso.");
    }
}

/*
 * Drives real Qt controls bound to the fields of an in-memory data set and checks both directions:
 * what the controls show and what reaches the row. The fixture declares the fields, posts one row,
 * lays out the controls, binds them and then waits for the window to become active, because the
 * tests depend on focus. Typing puts the row into edit state, and the text reaches its field when
 * the control loses the focus or the row is posted. A text that breaks its mask is refused at that
 * point.
 */
#include "GravadorDialogos.h"
#include "platform/data/MemDataSet.h"
#include "platform/ui/FieldBinding.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

using namespace ds;

namespace fieldbinding_teste {

// A client form: name, money, zip code with a mask, active flag S/N, kind
// L/V/O as radio buttons, notes, and a label with the code.
class FormularioTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clientes.addField(QStringLiteral("CODIGO"), FieldType::Integer).setDisplayFormat(QStringLiteral("0000"));
        Field &nome = clientes.addField(QStringLiteral("NOME"), FieldType::String, 20);
        nome.setRequired(true);
        nome.setDisplayLabel(QStringLiteral("Nome"));
        Field &valor = clientes.addField(QStringLiteral("VALOR"), FieldType::Currency);
        valor.setDisplayFormat(QStringLiteral("###,###,###,##0.00"));
        // The shared money typing handler: thousands points dropped, decimal comma.
        valor.onSetText = [](Field &f, const QString &texto) {
            // The setter is reached only with a parsed value, so a text that is no amount leaves
            // the field as it was. "1.234,56" becomes "1234,56" and then 123456 cents.
            if (const auto v = Currency::parseBr(QString(texto).remove(u'.')))
                f.setAsCurrency(*v);
        };
        // The middle part of the mask says whether literals are stored. With 0 the hyphen stays
        // out and eight digits fit the size of 8; the CPF mask below has 1, so its field needs 11
        // digits plus 3 literals, 14 in all.
        clientes.addField(QStringLiteral("CEP"), FieldType::String, 8).setEditMask(QStringLiteral("99999-999;0;_"));
        clientes.addField(QStringLiteral("CPF"), FieldType::String, 14).setEditMask(QStringLiteral("000.000.000-00;1;_"));
        clientes.addField(QStringLiteral("ATIVO"), FieldType::String, 1);
        clientes.addField(QStringLiteral("TIPO"), FieldType::String, 1);
        clientes.addField(QStringLiteral("OBS"), FieldType::Memo);
        clientes.addField(QStringLiteral("UF"), FieldType::String, 2);
        clientes.createDataSet();
        // The row is posted before anything is bound, so each test starts in browse state, with
        // VALOR, CEP, CPF and OBS left unset.
        clientes.append();
        clientes.field(QStringLiteral("CODIGO")).setValue(7);
        clientes.field(QStringLiteral("NOME")).setValue(QStringLiteral("Ana"));
        clientes.field(QStringLiteral("ATIVO")).setValue(QStringLiteral("S"));
        clientes.field(QStringLiteral("TIPO")).setValue(QStringLiteral("V"));
        clientes.field(QStringLiteral("UF")).setValue(QStringLiteral("PR"));
        clientes.post();

        auto *layout = new QVBoxLayout(&janela);
        for (QWidget *w : std::initializer_list<QWidget *>{&nome_, &valor_, &cep, &cpf, &ativo, &locacao, &venda, &outro, &obs, &codigo, &uf})
            layout->addWidget(w);
        // The ids run in the order of the value list given when the group is bound: locacao stands
        // for L, venda for V and outro for O.
        tipos.addButton(&locacao, 0);
        tipos.addButton(&venda, 1);
        tipos.addButton(&outro, 2);
        FieldBinding::ligar(&nome_, &fonte, QStringLiteral("NOME"));
        FieldBinding::ligar(&valor_, &fonte, QStringLiteral("VALOR"));
        FieldBinding::ligar(&cep, &fonte, QStringLiteral("CEP"));
        FieldBinding::ligar(&cpf, &fonte, QStringLiteral("CPF"));
        FieldBinding::ligar(&ativo, &fonte, QStringLiteral("ATIVO"));
        FieldBinding::ligar(&tipos, &fonte, QStringLiteral("TIPO"), {QStringLiteral("L"), QStringLiteral("V"), QStringLiteral("O")});
        FieldBinding::ligar(&obs, &fonte, QStringLiteral("OBS"));
        FieldBinding::ligar(&codigo, &fonte, QStringLiteral("CODIGO"));
        // PR is the value in the row and SC the item after it; the Down key in the first test
        // relies on this order.
        uf.addItems({QStringLiteral("PR"), QStringLiteral("SC"), QStringLiteral("SP")});
        FieldBinding::ligar(&uf, &fonte, QStringLiteral("UF"));
        janela.show();
        QApplication::setActiveWindow(&janela);
        // Without an active window the focus changes would not happen as the tests expect. A
        // failed ASSERT here keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    }

    // On the box itself, not on the empty stretch the layout gives it.
    void clicar(QAbstractButton &botao) { QTest::mouseClick(&botao, Qt::LeftButton, {}, QPoint(6, botao.height() / 2)); }

    // Selecting everything first makes the keys replace the old content. The focus stays on the
    // edit afterwards, so the caller still has to move it or post before looking at the field.
    void digitar(QLineEdit &edit, const QString &texto)
    {
        edit.setFocus();
        edit.selectAll();
        QTest::keyClicks(&edit, texto);
    }

    // Order matters on destruction, which runs backwards: the controls go before janela, their
    // parent by then, so it does not delete them itself, and fonte goes before the data set it
    // points to.
    MemDataSet clientes;
    DataSource fonte{&clientes};
    QWidget janela;
    QLineEdit nome_, valor_, cep, cpf;
    QCheckBox ativo;
    QRadioButton locacao, venda, outro;
    QButtonGroup tipos;
    QPlainTextEdit obs;
    QLabel codigo;
    QComboBox uf;
};

} // namespace fieldbinding_teste
using namespace fieldbinding_teste;

TEST_F(FormularioTest, ControlsShowTheRowAndTypingEditsThroughSetText)
{
    EXPECT_EQ(nome_.text(), "Ana");
    EXPECT_TRUE(ativo.isChecked());
    EXPECT_TRUE(venda.isChecked());
    // The label shows 7 through the display format "0000", and the length limit of the name edit
    // below comes from the field's size.
    EXPECT_EQ(codigo.text(), "0007");
    EXPECT_EQ(nome_.maxLength(), 20);

    digitar(valor_, QStringLiteral("1.234,56"));
    EXPECT_EQ(clientes.state(), DataSetState::Edit) << "typing starts editing";
    // Besides typing the name, this takes the focus from valor_, and that is what makes the amount
    // readable in the field on the next line.
    digitar(nome_, QString::fromUtf8("D'Ávila"));
    EXPECT_EQ(clientes.field(QStringLiteral("VALOR")).asCurrency(), Currency::fromCents(123456)) << "written on leaving the control";
    clicar(ativo);
    clicar(locacao);
    uf.setFocus();
    QTest::keyClick(&uf, Qt::Key_Down);  // PR -> SC

    obs.setFocus();
    QTest::keyClicks(&obs, QStringLiteral("linha"));
    // The memo still has the focus, so "linha" can reach OBS only because posting collects it
    // first.
    clientes.post();  // writes what the focused control still holds
    EXPECT_EQ(clientes.field(QStringLiteral("NOME")).asString(), QString::fromUtf8("D'Ávila"));
    EXPECT_EQ(clientes.field(QStringLiteral("ATIVO")).asString(), "N");
    EXPECT_EQ(clientes.field(QStringLiteral("TIPO")).asString(), "L");
    EXPECT_EQ(clientes.field(QStringLiteral("OBS")).asString(), "linha");
    EXPECT_EQ(clientes.field(QStringLiteral("UF")).asString(), "SC");
    EXPECT_EQ(valor_.text(), "1.234,56");
}

TEST_F(FormularioTest, MaskedTextIsStoredWithoutLiteralsAndAnIncompleteOneIsRefused)
{
    // Only digits are typed; the mask supplies the hyphen on screen, and the field gets the eight
    // digits alone.
    digitar(cep, QStringLiteral("80000123"));
    clientes.post();
    EXPECT_EQ(clientes.field(QStringLiteral("CEP")).asString(), "80000123");
    EXPECT_EQ(cep.displayText(), "80000-123");

    // The recorder and its answer must be in place before the focus moves, since the message comes
    // up while setFocus is still running.
    GravadorDialogos gravador;
    gravador.responder(Dialogos::Ok);
    // Six digits leave five of the mask's eleven required positions open.
    digitar(cpf, QStringLiteral("123456"));
    nome_.setFocus();  // leaving the control writes it
    ASSERT_EQ(gravador.pedidos().size(), 1);
    EXPECT_EQ(gravador.ultimo().texto, "Invalid input value");
    EXPECT_TRUE(cpf.hasFocus()) << "the control keeps the focus";
    EXPECT_TRUE(clientes.field(QStringLiteral("CPF")).isNull());
    // The refused post leaves the row open, so the complete number can be typed afterwards and
    // posted normally.
    EXPECT_THROW(clientes.post(), DataSetError) << "nor can the row be posted with it";
    digitar(cpf, QStringLiteral("12345678901"));
    clientes.post();
    EXPECT_EQ(clientes.field(QStringLiteral("CPF")).asString(), "123.456.789-01") << "this mask keeps its literals";
}

TEST_F(FormularioTest, WithoutAutoEditTypingChangesNothingAndRequiredFocusesTheControl)
{
    fonte.setAutoEdit(false);
    EXPECT_TRUE(nome_.isReadOnly());
    // The click turns the box off on screen although the row may not be edited, so the binding has
    // to set it back from the field.
    clicar(ativo);
    EXPECT_EQ(clientes.state(), DataSetState::Browse);
    EXPECT_TRUE(ativo.isChecked()) << "the box shows the field again";

    fonte.setAutoEdit(true);
    // The new row has no values: the texts are empty, and a null TIPO matches none of the three
    // letters, so no radio button stays checked.
    clientes.append();
    EXPECT_TRUE(nome_.text().isEmpty());
    EXPECT_FALSE(ativo.isChecked());
    EXPECT_FALSE(locacao.isChecked() || venda.isChecked() || outro.isChecked());
    // Starting on another control proves that the refused post is what moves the focus. NOME is
    // the only field declared as required and is still null here.
    valor_.setFocus();
    clientes.field(QStringLiteral("CODIGO")).setValue(8);
    EXPECT_THROW(clientes.post(), DataSetError);
    EXPECT_TRUE(nome_.hasFocus()) << "the missing field's control gets the focus";
}

/*
 * Pins down the behaviour of an in-memory dataset: a cursor over rows whose fields convert,
 * validate and format values. Most tests share a fixture that opens an empty four-field table, and
 * they add rows through the same append, set and post cycle that callers use. Writes need the
 * insert or edit state, post runs the handlers and checks before the row takes its place in the
 * current index and filter, and moving the cursor settles a pending row first. Cursor, index,
 * filter and state all belong to the one dataset, so the order of calls within a test matters.
 */
#include "ImpressaoQt.h"
#include "platform/core/EAbort.h"
#include "platform/data/DataSource.h"
#include "platform/data/MemDataSet.h"
#include "platform/data/TextoDecimal.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace ds;

namespace dataset_teste {

// CODIGO (required, labelled "Código"), NOME s10, VALOR money, DIA date.
class DataSetTest : public ::testing::Test
{
protected:
    // Leaves the table open, empty and browsing. The definitions come before createDataSet, which
    // builds the table from them.
    void SetUp() override
    {
        // The final true makes the field required, so a post with a null CODIGO is refused.
        tabela.addFieldDef(QStringLiteral("CODIGO"), FieldType::Integer, 0, true);
        tabela.addFieldDef(QStringLiteral("NOME"), FieldType::String, 10);
        tabela.addFieldDef(QStringLiteral("VALOR"), FieldType::Currency);
        tabela.addFieldDef(QStringLiteral("DIA"), FieldType::Date);
        tabela.createDataSet();
        // The label stands in for the field name in the message of the required check.
        tabela.field(QStringLiteral("CODIGO")).setDisplayLabel(QStringLiteral("Código"));
    }

    // Leaves the new row current. An active index or filter applies to the post, so the row need
    // not end up last. CODIGO must not be null, while NOME may be.
    void incluir(const QVariant &codigo, const QVariant &nome)
    {
        tabela.append();
        tabela.field(QStringLiteral("CODIGO")).setValue(codigo);
        tabela.field(QStringLiteral("NOME")).setValue(nome);
        tabela.post();
    }

    // Lists the names in the order the cursor sees them, so the active index and filter count.
    QStringList nomes()
    {
        QStringList r;
        // The walk ends past the last row, so the cursor is put back afterwards. The cursor test
        // relies on this: it inserts before the current row right after calling this method.
        const Bookmark marca = tabela.bookmark();
        for (tabela.first(); !tabela.eof(); tabela.next())
            r << tabela.field(QStringLiteral("NOME")).asString();
        tabela.gotoBookmark(marca);
        return r;
    }

    MemDataSet tabela;
};

} // namespace dataset_teste
using namespace dataset_teste;

TEST_F(DataSetTest, TextIsCutToSizeAndEmptyTextIsNull)
{
    tabela.append();
    // Field names are found whatever their case; the field was defined as NOME.
    Field &nome = tabela.field(QStringLiteral("nome"));
    nome.setValue(QStringLiteral("Maria Aparecida"));
    // The 15 characters are cut to the field's size of 10 without an error.
    EXPECT_EQ(nome.asString(), "Maria Apar");
    // A null string and an empty one end the same way, through either setter, so the field cannot
    // tell "empty" from "no value".
    nome.setAsString(QString());
    EXPECT_TRUE(nome.isNull());
    nome.setText(QStringLiteral(""));
    EXPECT_TRUE(nome.isNull());
    EXPECT_THROW(tabela.field(QStringLiteral("NAOEXISTE")), DataSetError);
}

TEST_F(DataSetTest, TypedTextIsConvertedOrRefusedWithTheLayerTexts)
{
    tabela.append();
    struct Caso
    {
        const char *campo;
        const char *texto;
        const char *erro;  // nullptr: accepted
    };
    // The order of the rows matters: the values checked after the loop are the last accepted ones.
    // The second "12" replaces 2147483647, and the refused texts that follow a good VALOR or DIA
    // must leave it in place.
    const Caso casos[] = {
        {"CODIGO", "12", nullptr},
        {"CODIGO", "abc", "O valor abc não é válido."},
        // Cut to 32 bits these would be 1, 2147483647 and -2147483648.
        {"CODIGO", "4294967297", "O valor 4294967297 não é válido."},
        {"CODIGO", "-2147483649", "O valor -2147483649 não é válido."},
        {"CODIGO", "2147483648", "O valor 2147483648 não é válido."},
        {"CODIGO", "2147483647", nullptr},
        {"CODIGO", "12", nullptr},
        {"VALOR", "1.234,56", nullptr},
        {"VALOR", "12x", "O valor 12x não é válido."},
        {"DIA", "29/02/2024", nullptr},
        {"DIA", "31/02/2024", "Data inválida, proceda a correção."},
        {"DIA", "31022024", "Data inválida, proceda a correção."},
    };
    for (const Caso &c : casos) {
        Field &f = tabela.field(QString::fromLatin1(c.campo));
        // Kept to prove that a refusal changes nothing.
        const QVariant antes = f.value();
        try {
            f.setText(QString::fromLatin1(c.texto));
            EXPECT_EQ(c.erro, nullptr) << c.texto << " accepted";
        } catch (const DataSetError &e) {
            // An unexpected refusal ends the test here, before the null expected text would be
            // turned into a string.
            ASSERT_NE(c.erro, nullptr) << c.texto << ": " << e.what();
            EXPECT_EQ(e.mensagem(), QString::fromUtf8(c.erro));
            EXPECT_EQ(f.value(), antes) << "a refused text leaves the field unchanged";
        }
    }
    EXPECT_EQ(tabela.field(QStringLiteral("CODIGO")).asInteger(), 12);
    EXPECT_EQ(tabela.field(QStringLiteral("VALOR")).asCurrency(), Currency::fromCents(123456));
    EXPECT_EQ(tabela.field(QStringLiteral("DIA")).asDate(), QDate(2024, 2, 29));
}

TEST_F(DataSetTest, GetTextAndSetTextHandlersAndFormats)
{
    Field &valor = tabela.field(QStringLiteral("VALOR"));
    valor.setDisplayFormat(QStringLiteral("###,###,###,##0.00"));
    Field &codigo = tabela.field(QStringLiteral("CODIGO"));
    codigo.setDisplayFormat(QStringLiteral("0000"));
    tabela.append();
    codigo.setValue(7);
    valor.setAsCurrency(Currency::fromCents(123456));
    EXPECT_EQ(codigo.displayText(), "0007");
    EXPECT_EQ(valor.displayText(), "1.234,56");
    EXPECT_EQ(valor.text(), "1.234,56") << "numbers are edited in their display format";

    // Formats changed after a value was shown take effect on the next text,
    // and one format serves values of every sign.
    valor.setDisplayFormat(QStringLiteral("R$ #,##0.00;(#,##0.00);'zero'"));
    // The edit format touches only text(): 1234.56 is edited as 1234,6 while displayText() keeps
    // the format above.
    valor.setEditFormat(QStringLiteral("0.0"));
    EXPECT_EQ(valor.displayText(), "R$ 1.234,56");
    EXPECT_EQ(valor.text(), "1234,6");
    valor.setAsCurrency(Currency::fromCents(-500));
    EXPECT_EQ(valor.displayText(), "(5,00)");
    valor.setAsCurrency(Currency());
    EXPECT_EQ(valor.displayText(), "zero");
    // Without an edit format, text() falls back to the display format, hence "zero" for a value of
    // 0.
    valor.setEditFormat(QString());
    EXPECT_EQ(valor.text(), "zero");
    valor.setAsCurrency(Currency::fromCents(123456));
    // Without a display format the padding goes too: 7 is shown as 7, not 0007.
    codigo.setDisplayFormat(QString());
    EXPECT_EQ(codigo.displayText(), "7");
    Field &dia = tabela.field(QStringLiteral("DIA"));
    dia.setValue(QDate(2024, 2, 29));
    dia.setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(dia.displayText(), "29/02/2024");
    dia.setDisplayFormat(QStringLiteral("yyyy-mm"));
    EXPECT_EQ(dia.displayText(), "2024-02");
    // An empty date format falls back to day/month/year.
    dia.setDisplayFormat(QString());
    EXPECT_EQ(dia.displayText(), "29/02/2024");
    Field &nome = tabela.field(QStringLiteral("NOME"));
    nome.setValue(QStringLiteral("123456"));
    // The value holds only the digits and the mask supplies the separators, so the same 123456
    // reads 123-456 here and 12.34.56 under the next mask.
    nome.setEditMask(QStringLiteral("999-999;0;_"));
    EXPECT_EQ(nome.displayText(), "123-456");
    nome.setEditMask(QStringLiteral("99.99.99;0;_"));
    EXPECT_EQ(nome.displayText(), "12.34.56");

    // The flag tells the two readers apart: true for displayText(), false for text(). One handler
    // serves both.
    valor.onGetText = [](Field &f, bool display) { return display ? f.asCurrency().toBr() + QStringLiteral(" *") : f.asString(); };
    // The handler replaces the usual conversion, so "abc", which a money field would refuse, is
    // stored as its length, 3. It writes with setAsCurrency because setText would call the handler
    // again.
    valor.onSetText = [](Field &f, const QString &texto) { f.setAsCurrency(Currency::fromInt(texto.size())); };
    EXPECT_EQ(valor.displayText(), "1.234,56 *");
    valor.setText(QStringLiteral("abc"));
    EXPECT_EQ(valor.asCurrency(), Currency::fromInt(3)) << "typed text goes through the handler";
}

TEST_F(DataSetTest, ValidateSeesTheNewValueAndRefusesItChangeRunsAfter)
{
    tabela.append();
    Field &codigo = tabela.field(QStringLiteral("CODIGO"));
    QStringList ordem;
    // The handler reads the proposed value through the field itself, so the field already holds it
    // at this point and has to be restored when the handler throws.
    codigo.onValidate = [&](Field &f) {
        ordem << QStringLiteral("validate %1").arg(f.asInteger());
        if (f.asInteger() < 1)
            throw DataSetError(QStringLiteral("menor que 1"));
    };
    codigo.onChange = [&](Field &f) { ordem << QStringLiteral("change %1").arg(f.asInteger()); };
    codigo.setValue(5);
    // The refused 0 is taken back to 5 and onChange does not run, which is why the recorded order
    // ends with "validate 0".
    EXPECT_THROW(codigo.setValue(0), DataSetError);
    EXPECT_EQ(codigo.asInteger(), 5);
    EXPECT_EQ(ordem, QStringList({"validate 5", "change 5", "validate 0"}));
}

TEST_F(DataSetTest, StatesHaveTheirStatusBarNamesAndWritesNeedEditing)
{
    // Never opened, so it is still in the closed state.
    MemDataSet fechado;
    EXPECT_EQ(fechado.stateName(), "Fechado");
    EXPECT_EQ(tabela.stateName(), "Consultando");
    // A field can be written only after edit, insert or append; while browsing the write throws.
    EXPECT_THROW(tabela.field(QStringLiteral("NOME")).setValue(QStringLiteral("x")), DataSetError);
    EXPECT_THROW(tabela.edit(), DataSetError) << "editing an empty dataset";
    tabela.insert();
    EXPECT_EQ(tabela.stateName(), "Inserindo");
    tabela.field(QStringLiteral("CODIGO")).setValue(1);
    tabela.post();
    tabela.edit();
    EXPECT_EQ(tabela.stateName(), "Alterando");
    tabela.cancel();
    // A row exists by now and the edit was cancelled, so the two refusals below come from the
    // read-only flag and not from an empty table.
    tabela.setReadOnly(true);
    EXPECT_THROW(tabela.edit(), DataSetError);
    EXPECT_THROW(tabela.deleteRecord(), DataSetError);
}

TEST_F(DataSetTest, RequiredCheckRunsAfterBeforePostAndNamesTheLabel)
{
    QStringList ordem;
    // Running before the required check gives this handler the chance to fill in a missing value.
    tabela.beforePost = [&](DataSet &) { ordem << QStringLiteral("beforePost"); };
    bool focado = false;
    // A refused post asks the field for focus, so that a form can take the user to the control to
    // be filled in.
    tabela.field(QStringLiteral("CODIGO")).setFocusHandler([&](bool) { focado = true; });
    tabela.append();
    tabela.field(QStringLiteral("NOME")).setValue(QStringLiteral("Ana"));
    try {
        tabela.post();
        // Reached only if post did not throw; FAIL ends the test.
        FAIL() << "posted without the required code";
    } catch (const DataSetError &e) {
        EXPECT_EQ(e.mensagem(), QString::fromUtf8("Field 'Código' must have a value"));
    }
    EXPECT_EQ(ordem, QStringList{"beforePost"});
    EXPECT_TRUE(focado);
    EXPECT_EQ(tabela.state(), DataSetState::Insert) << "the row stays being inserted";
    // Abort() throws EAbort, which passes through post to the caller and leaves the row in the
    // insert state, as a failed check does.
    tabela.beforePost = [](DataSet &) { Abort(); };
    tabela.field(QStringLiteral("CODIGO")).setValue(1);
    EXPECT_THROW(tabela.post(), EAbort);
    EXPECT_EQ(tabela.state(), DataSetState::Insert);
}

TEST_F(DataSetTest, InsertEventsRunInOrderAndDefaultsDoNotMarkTheRowModified)
{
    QStringList ordem;
    // Runs before afterInsert, on the row just created. Values set here are defaults, so they do
    // not count as a change by the user.
    tabela.onNewRecord = [&](DataSet &d) {
        ordem << QStringLiteral("newRecord");
        d.field(QStringLiteral("NOME")).setValue(QStringLiteral("padrão"));
    };
    tabela.afterInsert = [&](DataSet &) { ordem << QStringLiteral("afterInsert"); };
    tabela.afterCancel = [&](DataSet &) { ordem << QStringLiteral("afterCancel"); };
    tabela.append();
    EXPECT_EQ(ordem, QStringList({"newRecord", "afterInsert"}));
    // The modified flag decides what leaving the row does: unmodified, it is cancelled; modified,
    // it is posted. If defaults set the flag, moving away from an untouched new row would save it.
    EXPECT_FALSE(tabela.modified());
    tabela.first();  // leaving an unmodified new row cancels it
    EXPECT_EQ(ordem.last(), "afterCancel");
    EXPECT_TRUE(tabela.isEmpty());

    // The handlers are still attached, so this row gets its default name again, and setting CODIGO
    // is what marks it as modified.
    tabela.append();
    tabela.field(QStringLiteral("CODIGO")).setValue(1);
    tabela.first();  // leaving a modified row posts it
    EXPECT_EQ(tabela.recordCount(), 1);
    EXPECT_EQ(tabela.field(QStringLiteral("NOME")).asString(), QString::fromUtf8("padrão"));
}

TEST_F(DataSetTest, CursorWalksAndDeleteMovesToTheNextRow)
{
    for (int i = 1; i <= 4; ++i)
        incluir(i, QStringLiteral("N%1").arg(i));
    tabela.first();
    EXPECT_TRUE(tabela.bof());
    // Moving back from the first row stays on it and keeps bof() true.
    tabela.prior();
    EXPECT_TRUE(tabela.bof());
    EXPECT_EQ(tabela.recNo(), 1);
    // Record numbers start at 1, so this is N2.
    tabela.setRecNo(2);
    tabela.deleteRecord();
    EXPECT_EQ(tabela.field(QStringLiteral("NOME")).asString(), "N3") << "the successor becomes current";
    tabela.last();
    EXPECT_TRUE(tabela.eof());
    // Removes N4, which has no successor, so the cursor falls back to N3.
    tabela.deleteRecord();
    EXPECT_EQ(tabela.field(QStringLiteral("NOME")).asString(), "N3") << "deleting the last row goes back one";
    EXPECT_EQ(nomes(), QStringList({"N1", "N3"}));
    // nomes() put the cursor back on N3, so N9 goes between N1 and N3.
    tabela.insert();  // before the current row
    tabela.field(QStringLiteral("CODIGO")).setValue(9);
    tabela.field(QStringLiteral("NOME")).setValue(QStringLiteral("N9"));
    tabela.post();
    EXPECT_EQ(nomes(), QStringList({"N1", "N9", "N3"}));
    tabela.edit();
    tabela.field(QStringLiteral("NOME")).setValue(QStringLiteral("X"));
    // The edit is dropped and the row shows its posted value again.
    tabela.cancel();
    EXPECT_EQ(tabela.field(QStringLiteral("NOME")).asString(), "N9");
}

TEST_F(DataSetTest, IndexIsStableWithNullsFirstAndPostedRowsMoveToTheirPlace)
{
    const QVariant nulo;
    incluir(3, QStringLiteral("b"));
    incluir(1, QStringLiteral("B"));
    incluir(2, nulo);
    incluir(4, QStringLiteral("b"));
    incluir(5, QString::fromUtf8("á"));
    incluir(6, QStringLiteral("100"));
    incluir(7, QStringLiteral("11"));
    // Sorts by text: "100" comes before "11" because 0 is below 1 in the second place. The two
    // rows with "b" tie and stay as entered, 3 then 4; "B" is a different key and follows both,
    // although it was entered before row 4.
    tabela.setIndexFieldNames(QStringLiteral("NOME"));
    QStringList codigos;
    for (tabela.first(); !tabela.eof(); tabela.next())
        codigos << tabela.field(QStringLiteral("CODIGO")).asString();
    EXPECT_EQ(codigos, QStringList({"2", "6", "7", "5", "3", "4", "1"}))
        << "null first, text as text, accents beside their letter, equal keys in their original order";

    // Row 2 starts first because its name is null; once renamed to "z" it sorts last, at position
    // 7.
    tabela.locate(QStringLiteral("CODIGO"), 2);
    tabela.edit();
    tabela.field(QStringLiteral("NOME")).setValue(QStringLiteral("z"));
    tabela.post();
    EXPECT_EQ(tabela.recNo(), 7) << "the posted row moved to its place and stays current";
    EXPECT_EQ(tabela.field(QStringLiteral("CODIGO")).asInteger(), 2);

    // The second field decides between equal names. No name is null any more, so "100" in row 6
    // leads.
    tabela.setIndexFieldNames(QStringLiteral("NOME;CODIGO"));
    tabela.first();
    EXPECT_EQ(tabela.field(QStringLiteral("CODIGO")).asInteger(), 6);
    // The order of entry survives both indexes and the edit, so row 3 is first again.
    tabela.setIndexFieldNames(QString());
    tabela.first();
    EXPECT_EQ(tabela.field(QStringLiteral("CODIGO")).asInteger(), 3) << "'' is the original order";
    EXPECT_THROW(tabela.setIndexFieldNames(QStringLiteral("NADA")), DataSetError);
}

TEST_F(DataSetTest, LocateConvertsTheValueAndHonoursItsOptions)
{
    incluir(1, QStringLiteral("Ana Maria"));
    incluir(2, QStringLiteral("Bruno"));
    // The key is converted to the field's type before comparing: "0002" becomes 2 for an integer
    // field.
    EXPECT_TRUE(tabela.locate(QStringLiteral("CODIGO"), QStringLiteral("0002")));
    EXPECT_EQ(tabela.field(QStringLiteral("NOME")).asString(), "Bruno");
    // By default a key must match the whole text, including its case.
    EXPECT_FALSE(tabela.locate(QStringLiteral("NOME"), QStringLiteral("ana")));
    EXPECT_EQ(tabela.recNo(), 2) << "a failed locate does not move";
    // Both options are needed: one lets "ana" match "Ana", the other lets it stop before " Maria".
    EXPECT_TRUE(tabela.locate(QStringLiteral("NOME"), QStringLiteral("ana"), LocateOption::CaseInsensitive | LocateOption::PartialKey));
    EXPECT_EQ(tabela.recNo(), 1);
}

TEST_F(DataSetTest, BookmarksSurviveIndexChangesAndAppends)
{
    incluir(2, QStringLiteral("B"));
    incluir(1, QStringLiteral("A"));
    tabela.first();
    // Marks the row with CODIGO 2. A bookmark follows the row and not its position, which changes
    // from 1 to 3 as the index is set and row 0 is added.
    const Bookmark marca = tabela.bookmark();
    tabela.setIndexFieldNames(QStringLiteral("CODIGO"));
    // Leaves the cursor on the new row, so the jump below has somewhere to come back from.
    incluir(0, QStringLiteral("Z"));
    ASSERT_TRUE(tabela.gotoBookmark(marca));
    EXPECT_EQ(tabela.field(QStringLiteral("NOME")).asString(), "B");
    EXPECT_EQ(tabela.recNo(), 3);
    tabela.deleteRecord();
    // Once its row is deleted the bookmark is no longer valid, and jumping to it returns false
    // instead of throwing.
    EXPECT_FALSE(tabela.bookmarkValid(marca));
    EXPECT_FALSE(tabela.gotoBookmark(marca));
}

TEST_F(DataSetTest, PostedRowThatLeavesTheFilterGivesWayToTheNext)
{
    // Hides the fixture's table of the same name, which has no MARCADO field.
    MemDataSet tabela;
    tabela.addFieldDef(QStringLiteral("CODIGO"), FieldType::Integer);
    tabela.addFieldDef(QStringLiteral("MARCADO"), FieldType::String, 1);
    tabela.createDataSet();
    for (int i = 1; i <= 3; ++i) {
        tabela.append();
        tabela.field(QStringLiteral("CODIGO")).setValue(i);
        tabela.field(QStringLiteral("MARCADO")).setValue(QStringLiteral("a"));
        tabela.post();
    }
    tabela.setFilter(QStringLiteral("MARCADO = 'a'"));
    tabela.setFiltered(true);
    // Unmarking every row of the filtered view: each post drops the row.
    int passos = 0;
    // There is no next() in the loop: each post takes the current row out of the view and the
    // following one becomes current, so a next() would skip rows. The limit of 10 keeps the test
    // from hanging if the cursor stopped advancing.
    for (tabela.first(); !tabela.eof() && passos < 10; ++passos) {
        tabela.edit();
        tabela.field(QStringLiteral("MARCADO")).clear();
        tabela.post();
    }
    EXPECT_EQ(passos, 3);
    EXPECT_TRUE(tabela.isEmpty());
    // The filter only hides rows; all three are back once it is off.
    tabela.setFiltered(false);
    EXPECT_EQ(tabela.recordCount(), 3);
    EXPECT_NO_THROW(tabela.setFilter(QStringLiteral("(("))) << "the text is checked only when filtering";
    tabela.setFilter(QStringLiteral("MARCADO = ''"));
    tabela.setFiltered(true);
    EXPECT_EQ(tabela.recordCount(), 3) << "= '' holds for null";
    // With filtering on, the text is parsed at once, so the error comes from setFilter itself.
    EXPECT_THROW(tabela.setFilter(QStringLiteral("MARCADO = ")), DataSetError);
    EXPECT_EQ(tabela.filter(), "MARCADO = ''") << "a bad text leaves the filter as it was";
}

TEST_F(DataSetTest, FiltersCompareMoneyDatesAndCodesInTheirOwnTypes)
{
    const struct
    {
        int codigo;
        const char *valor;
        QDate dia;
    } linhas[] = {{1, "0,05", QDate(2024, 3, 1)}, {2, "10,00", QDate(2024, 3, 2)}, {3, nullptr, QDate()}};
    for (const auto &l : linhas) {
        tabela.append();
        tabela.field(QStringLiteral("CODIGO")).setValue(l.codigo);
        // The null pointer of the third row becomes an empty text, which leaves VALOR null.
        tabela.field(QStringLiteral("VALOR")).setText(QString::fromLatin1(l.valor));
        tabela.field(QStringLiteral("DIA")).setValue(l.dia);
        tabela.post();
    }
    // Turned on before there is a filter text, so each setFilter in the loop takes effect
    // immediately.
    tabela.setFiltered(true);
    const struct
    {
        const char *filtro;
        int linhas;
    } casos[] = {
        {"VALOR > 0,1", 1},
        {"(VALOR < 0,1) or (VALOR is null)", 2},
        {"DIA = '02/03/2024'", 1},
        {"CODIGO = '002' or CODIGO = 3", 2},
        {"not DIA is null and VALOR - 10 = 0", 1},
    };
    for (const auto &c : casos) {
        // In the last case "not" covers only "DIA is null". If it covered the whole condition, row
        // 1 would pass too and the count would not be 1.
        tabela.setFilter(QString::fromLatin1(c.filtro));
        EXPECT_EQ(tabela.recordCount(), c.linhas) << c.filtro;
    }
}

TEST_F(DataSetTest, CalculatedFieldsFollowTheRowAndTheirWritesMarkNothing)
{
    MemDataSet tabela;
    tabela.addField(QStringLiteral("CODIGO"), FieldType::Integer);
    tabela.addField(QStringLiteral("NOME"), FieldType::String, 20);
    tabela.addField(QStringLiteral("DOBRO"), FieldType::Integer, 0, FieldKind::Calculated);
    int chamadas = 0;
    // Fills in the values that depend on the current row. It may run many times for one row, so it
    // should compute from the other fields and not accumulate.
    tabela.onCalcFields = [&](DataSet &d) {
        ++chamadas;
        if (d.tag() != 0)
            return;
        // The calculated field can be written here only; the same assignment outside the handler
        // throws.
        d.field(QStringLiteral("DOBRO")).setValue(d.field(QStringLiteral("CODIGO")).asInteger() * 2);
        // NOME is an ordinary field, yet this write neither marks the row as modified nor takes
        // the dataset out of browsing.
        if (d.field(QStringLiteral("NOME")).isNull())
            d.field(QStringLiteral("NOME")).setValue(QString::fromUtf8("SEM AGÊNCIA"));
    };
    tabela.createDataSet();
    tabela.append();
    tabela.field(QStringLiteral("CODIGO")).setValue(21);
    EXPECT_EQ(tabela.field(QStringLiteral("DOBRO")).asInteger(), 42) << "recalculated after a change while editing";
    EXPECT_THROW(tabela.field(QStringLiteral("DOBRO")).setValue(1), DataSetError);
    tabela.field(QStringLiteral("NOME")).setValue(QStringLiteral("x"));
    tabela.post();
    tabela.append();
    tabela.field(QStringLiteral("CODIGO")).setValue(5);
    tabela.post();
    tabela.first();
    EXPECT_EQ(tabela.field(QStringLiteral("DOBRO")).asInteger(), 42);
    tabela.next();
    EXPECT_EQ(tabela.field(QStringLiteral("DOBRO")).asInteger(), 10);
    EXPECT_EQ(tabela.field(QStringLiteral("NOME")).asString(), QString::fromUtf8("SEM AGÊNCIA"));
    EXPECT_FALSE(tabela.modified());
    EXPECT_EQ(tabela.state(), DataSetState::Browse);
    {
        // Row numbers start at 0 here, unlike recNo. While this object lives the fields read from
        // that row, calculated ones included; the end of the block returns them to the current
        // row, whose code is 5.
        DataSet::LeituraLinha leitura(tabela, 0);
        EXPECT_EQ(tabela.field(QStringLiteral("DOBRO")).asInteger(), 42) << "another row read in place";
    }
    EXPECT_EQ(tabela.field(QStringLiteral("CODIGO")).asInteger(), 5);
    tabela.setTag(1);
    // The old result is cleared before the handler runs, so a handler that returns early leaves
    // null and not the former 10.
    tabela.recalc();
    EXPECT_TRUE(tabela.field(QStringLiteral("DOBRO")).isNull()) << "the handler skips while the tag is set";
    // A calculated field cannot serve as an index key.
    EXPECT_THROW(tabela.setIndexFieldNames(QStringLiteral("DOBRO")), DataSetError);
    EXPECT_GT(chamadas, 0);
}

TEST_F(DataSetTest, DisabledControlsHearNothingUntilTheLastEnable)
{
    DataSource fonte(&tabela);
    // The spies must exist before the changes they are to count.
    QSignalSpy dados(&fonte, &DataSource::dataChanged);
    QSignalSpy estado(&fonte, &DataSource::stateChanged);
    QSignalSpy conjunto(&fonte, &DataSource::dataSetChanged);
    // The calls nest: two disables need two enables before anything is announced.
    tabela.disableControls();
    tabela.disableControls();
    incluir(1, QStringLiteral("A"));
    incluir(2, QStringLiteral("B"));
    tabela.first();
    tabela.enableControls();
    EXPECT_EQ(dados.count() + estado.count() + conjunto.count(), 0);
    // The two inserted rows and the cursor move come out as one notice of each kind. The null
    // field in dataChanged means the whole row and not a single field.
    tabela.enableControls();
    EXPECT_EQ(conjunto.count(), 1);
    EXPECT_EQ(dados.count(), 1);
    EXPECT_EQ(dados.first().at(0).value<Field *>(), nullptr);
    // The table passed through the insert state while disabled, but it was browsing at both ends,
    // so there is no state change to report.
    EXPECT_EQ(estado.count(), 0) << "the state is what it was when disabled";
    tabela.enableControls();  // unbalanced: ignored
    // Drops the earlier signal so that only the one caused by the write below is counted.
    dados.clear();
    tabela.edit();
    tabela.field(QStringLiteral("NOME")).setValue(QStringLiteral("C"));
    // The write names the field that changed, while the edit before it shows up only as a state
    // change.
    ASSERT_EQ(dados.count(), 1);
    EXPECT_EQ(dados.first().at(0).value<Field *>(), &tabela.field(QStringLiteral("NOME")));
    EXPECT_EQ(estado.count(), 1);
}

TEST_F(DataSetTest, ClosingKeepsFieldsIndexAndFilterAndReadsGiveNull)
{
    incluir(1, QStringLiteral("A"));
    tabela.setIndexFieldNames(QStringLiteral("NOME"));
    tabela.close();
    // Reading from a closed table gives null or empty text instead of throwing, so code that still
    // holds a field can read it after the close.
    EXPECT_TRUE(tabela.field(QStringLiteral("CODIGO")).isNull());
    EXPECT_EQ(tabela.field(QStringLiteral("NOME")).asString(), QString());
    EXPECT_EQ(tabela.indexFieldNames(), "NOME");
    EXPECT_EQ(tabela.fieldCount(), 4);
}

TEST(DataSetNumeros, LargeAndTinyDoublesKeepTheirDigitsWithoutAnExponent)
{
    MemDataSet tabela;
    tabela.addFieldDef(QStringLiteral("REAL"), FieldType::Float);
    // Built by hand to give the precision of 18 and the scale of 6; the scale is why asDecimal()
    // below returns six places.
    tabela.fieldDefs().append(FieldDef{QStringLiteral("TAXA"), FieldType::Decimal, 0, 18, 6});
    tabela.createDataSet();
    struct Caso
    {
        double valor;
        const char *exibido, *decimal;
    };
    // The plain float keeps its significant digits while the decimal field is cut to its scale:
    // 1.5e-7 shows as 0,00000015 in one and as 0.000000 in the other. The sum in the last row is
    // not exactly 0.3 in binary, but both print it without the stray digits.
    const Caso casos[] = {
        {1e15, "1000000000000000", "1000000000000000.000000"},
        {-2.5e16, "-25000000000000000", "-25000000000000000.000000"},
        {1e-5, "0,00001", "0.000010"},
        {1.5e-7, "0,00000015", "0.000000"},
        {0.1 + 0.2, "0,3", "0.300000"},
    };
    for (const Caso &c : casos) {
        tabela.append();
        tabela.field(QStringLiteral("REAL")).setValue(c.valor);
        tabela.field(QStringLiteral("TAXA")).setValue(c.valor);
        // The displayed text uses the decimal comma, whereas asDecimal() uses the point.
        EXPECT_EQ(tabela.field(QStringLiteral("REAL")).displayText(), QString::fromLatin1(c.exibido)) << c.valor;
        EXPECT_EQ(tabela.field(QStringLiteral("TAXA")).asDecimal(), QString::fromLatin1(c.decimal)) << c.valor;
        // Drops the row, so each case starts from an empty table.
        tabela.cancel();
    }
    EXPECT_EQ(TextoDecimalDe(1e-5), "0.00001");
    // This value is beyond the range of a 64-bit integer, so the digits cannot come from a
    // conversion to one.
    EXPECT_EQ(TextoDecimalDe(1.25e20), "125000000000000000000");
}

/*
 * Exercises three helpers over in-memory datasets: the check for required fields, the duplication
 * of a record and the export of rows to a table. Each test builds its own MemDataSet, adding the
 * fields or field definitions first, then calling createDataSet, and only then appending rows.
 * GravadorDialogos stands in for the user, so a message is answered from a prepared reply and can
 * be inspected afterwards. The duplication test also watches a wait dialog that it never passes to
 * the helper.
 */
#include "GravadorDialogos.h"
#include "common/forms/FuncoesDataSet.h"
#include "common/forms/UAguarde.h"
#include "platform/data/MemDataSet.h"

#include <QProgressBar>

#include <gtest/gtest.h>

using ds::FieldType;

TEST(VerificaCamposObrigatorios, NamesTheFirstMissingFieldOnlyAndFocusesIt)
{
    ds::MemDataSet d;
    // B and E are both required and both empty at first, so the check has a second candidate that
    // it must not report.
    const struct
    {
        const char *nome;
        bool obrigatorio;
    } campos[] = {{"A", false}, {"B", true}, {"C", false}, {"D", false}, {"E", true}};
    for (const auto &c : campos) {
        ds::Field &f = d.addField(QString::fromLatin1(c.nome), FieldType::String, 10);
        f.setRequired(c.obrigatorio);
        f.setDisplayLabel(QStringLiteral("Campo ") + QString::fromLatin1(c.nome));
    }
    QStringList focados;
    // Each handler records its field's name, so the list shows which fields were asked for focus
    // and in what order.
    for (ds::Field *f : d.fields())
        f->setFocusHandler([f, &focados](bool) { focados << f->name(); });
    d.createDataSet();
    d.append();

    GravadorDialogos dialogos;
    // The reply must be queued before the check runs, because the check shows its message during
    // the call.
    dialogos.responder(Dialogos::Ok);
    EXPECT_FALSE(VerificaCamposObrigatorios(d));
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Por Favor, informe o campo \"Campo B\" antes de gravar!")});
    EXPECT_EQ(dialogos.ultimo().tipo, Dialogos::Tipo::Informacao);
    EXPECT_EQ(focados, QStringList{"B"});

    // A, C and D stay empty on purpose: with B and E filled, empty optional fields must not stop
    // the save.
    d.field(QStringLiteral("B")).setValue(QStringLiteral("b"));
    d.field(QStringLiteral("E")).setValue(QStringLiteral("e"));
    EXPECT_TRUE(VerificaCamposObrigatorios(d));
    // The count is still 1, the message of the failed check, so the successful check showed
    // nothing.
    EXPECT_EQ(dialogos.pedidos().size(), 1);
}

TEST(DuplicaRegistro, CopiesIntoANewRecordThatKeepsItsOwnKeyAndTheExcludedFields)
{
    ds::MemDataSet d;
    d.addField(QStringLiteral("CODIGO"), FieldType::Integer);
    d.addField(QStringLiteral("NOME"), FieldType::String, 20);
    d.addField(QStringLiteral("OBS"), FieldType::String, 20);
    d.addField(QStringLiteral("TRAVADO"), FieldType::String, 20).setReadOnly(true);
    d.addField(QStringLiteral("TAMANHO"), FieldType::Integer, 0, ds::FieldKind::Calculated);
    // TAMANHO is derived from the length of NOME, so "Ana" gives 3 and the copy has to end up with
    // that value without being given it.
    d.onCalcFields = [](ds::DataSet &x) { x.field(QStringLiteral("TAMANHO")).setValue(x.field(QStringLiteral("NOME")).asString().size()); };
    d.createDataSet();
    const auto inserir = [&d](int codigo, const char *nome, const char *obs, const char *travado) {
        d.append();
        d.field(QStringLiteral("CODIGO")).setValue(codigo);
        d.field(QStringLiteral("NOME")).setValue(QString::fromLatin1(nome));
        d.field(QStringLiteral("OBS")).setValue(QString::fromLatin1(obs));
        // The field is read-only by definition, so the lock is lifted just for the assignment and
        // put back before the post.
        d.field(QStringLiteral("TRAVADO")).setReadOnly(false);
        d.field(QStringLiteral("TRAVADO")).setValue(QString::fromLatin1(travado));
        d.field(QStringLiteral("TRAVADO")).setReadOnly(true);
        d.post();
    };
    inserir(1, "Ana", "primeira", "x");
    inserir(2, "Bruno", "segunda", "y");
    // The new-record rule of the dataset: key and a default.
    d.onNewRecord = [](ds::DataSet &x) {
        x.field(QStringLiteral("CODIGO")).setValue(3);
        x.field(QStringLiteral("OBS")).setValue(QStringLiteral("nova"));
    };
    QList<int> tagsAoCopiar;
    // Attached after both rows are in, so the list holds only changes made by the duplication. It
    // stores the dataset's tag at the moment NOME changes.
    d.field(QStringLiteral("NOME")).onChange = [&](ds::Field &f) { tagsAoCopiar << f.dataSet()->tag(); };
    // Constructing the dialog sets the global Frm_Aguarde, which is how progress can reach it
    // without a parameter.
    TFrm_Aguarde aguarde;
    QList<int> progresso;
    QObject::connect(aguarde.ProgressBar1, &QProgressBar::valueChanged, [&](int v) { progresso << v; });

    // Copies the record whose CODIGO is 1, although the last one inserted is 2. The excluded name
    // is given as "obs" while the field is OBS, so the match has to ignore case.
    DuplicaRegistro(d, 1, {QStringLiteral("obs")}, QStringLiteral("CODIGO"));

    EXPECT_EQ(d.state(), ds::DataSetState::Insert) << "the caller saves or cancels";
    EXPECT_EQ(d.field(QStringLiteral("CODIGO")).asInteger(), 3);
    EXPECT_EQ(d.field(QStringLiteral("NOME")).asString(), "Ana");
    EXPECT_EQ(d.field(QStringLiteral("OBS")).asString(), "nova") << "an excluded field keeps what the new record got";
    // The value is copied even though the field is read-only, and the next check shows that the
    // lock is back afterwards.
    EXPECT_EQ(d.field(QStringLiteral("TRAVADO")).asString(), "x");
    EXPECT_TRUE(d.field(QStringLiteral("TRAVADO")).readOnly());
    EXPECT_EQ(d.field(QStringLiteral("TAMANHO")).asInteger(), 3);
    // NOME changed once, with the tag at 1. The tag is 0 again after the call, so a change handler
    // can tell copying from ordinary editing.
    EXPECT_EQ(tagsAoCopiar, QList<int>{1});
    EXPECT_EQ(d.tag(), 0);
    EXPECT_EQ(aguarde.ProgressBar1->maximum(), 5) << "the wait dialog counts the fields";
    // With five fields the last reported value is 4, one below the maximum.
    EXPECT_EQ(progresso.last(), 4);
    d.post();
    EXPECT_EQ(d.recordCount(), 3);
}

TEST(TabelaDoDataSet, EveryRowFromTheFirstWithLabelsAndTypes)
{
    ds::MemDataSet d;
    d.addFieldDef(QStringLiteral("CODIGO"), FieldType::Integer);
    d.addFieldDef(QStringLiteral("VALOR"), FieldType::Currency);
    d.addFieldDef(QStringLiteral("VENCIMENTO"), FieldType::Date);
    d.createDataSet();
    d.field(QStringLiteral("VALOR")).setDisplayLabel(QStringLiteral("Valor"));
    const QList<std::tuple<int, Currency, QDate>> linhas = {
        {2, Currency::fromCents(123456), QDate(2024, 1, 31)},
        {1, Currency(), QDate()},
    };
    for (const auto &[codigo, valor, data] : linhas) {
        d.append();
        d.field(QStringLiteral("CODIGO")).setValue(codigo);
        // The row with code 1 gets neither value nor date, which leaves both fields null for the
        // export to carry over.
        if (codigo == 2) {
            d.field(QStringLiteral("VALOR")).setAsCurrency(valor);
            d.field(QStringLiteral("VENCIMENTO")).setValue(data);
        }
        d.post();
    }
    // Rows went in as 2, 1; the index turns that into 1, 2. Moving to the last row then proves
    // that the export starts from the first row and not from the cursor.
    d.setIndexFieldNames(QStringLiteral("CODIGO"));
    d.last();

    const TabelaExportacao t = TabelaDoDataSet(d);
    ASSERT_EQ(t.colunas.size(), 3);
    // No label was set for CODIGO, so its heading is the field name.
    EXPECT_EQ(t.colunas[0].rotulo, "CODIGO");
    EXPECT_EQ(t.colunas[1].rotulo, "Valor");
    EXPECT_EQ(t.colunas[1].tipo, FieldType::Currency);
    EXPECT_EQ(t.colunas[2].tipo, FieldType::Date);
    ASSERT_EQ(t.linhas.size(), 2) << "from the first row, in the dataset's order";
    EXPECT_EQ(t.linhas[0][0].toInt(), 1);
    // An unset amount must arrive as null and not as zero.
    EXPECT_TRUE(t.linhas[0][1].isNull());
    EXPECT_EQ(t.linhas[1][1].value<Currency>(), Currency::fromCents(123456));
    EXPECT_EQ(t.linhas[1][2].toDate(), QDate(2024, 1, 31));
}

/*
 * Checks the transaction log viewer against a test database: which rows its filters select, how it
 * behaves with an empty log and what its printed report contains. Each test replaces the contents
 * of LOG, opens the window, works its controls as a user would and reads the result from the
 * shared data set cds_log or from a PDF turned back into text. Rows must be seeded before the
 * window is made, since its user, table and workstation lists reflect what the log holds.
 */
#include "BancoIniciado.h"
#include "ImpressaoQt.h"
#include "RelogioTeste.h"
#include "platform/report/Saidas.h"
#include "shell/ULog.h"
#include "shell/URelLOG.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace log_teste {

// The day the tests treat as today; the timestamps in Semente are laid out around it.
const QDate Hoje(2026, 3, 10);

// One row to insert into LOG. The id need not be unique: the printing test gives two rows the id
// 1, and the report shows them as two changes of one record.
struct LinhaLog
{
    int id;
    const char *tabela;
    const char *evento;
    const char *terminal;
    const char *usuario;
    const char *texto;  // nullptr: no text
    QDateTime quando;
};

// LOG holding only `linhas` (the rows the start-up's own writes left are removed).
void SemearLog(BancoIniciado &banco, const QList<LinhaLog> &linhas)
{
    banco.executar(QStringLiteral("DELETE FROM LOG"));
    for (const LinhaLog &l : linhas) {
        SqlQuery q(banco.dm.SQLConnect());
        q.setSql(QStringLiteral("INSERT INTO LOG (ID, TABELA, EVENTO, TERMINAL, USUARIO, EMPRESA, TEXTO, DATA_ALTERACAO) "
                                "VALUES (:ID, :TABELA, :EVENTO, :TERMINAL, :USUARIO, 1, :TEXTO, :DATA)"));
        q.setParam(QStringLiteral("ID"), l.id);
        q.setParam(QStringLiteral("TABELA"), QString::fromUtf8(l.tabela));
        q.setParam(QStringLiteral("EVENTO"), QString::fromUtf8(l.evento));
        q.setParam(QStringLiteral("TERMINAL"), QString::fromUtf8(l.terminal));
        q.setParam(QStringLiteral("USUARIO"), QString::fromUtf8(l.usuario));
        // An invalid QVariant binds NULL rather than an empty text; row 3 of Semente covers that
        // case.
        q.setParam(QStringLiteral("TEXTO"), l.texto ? QVariant(QString::fromUtf8(l.texto)) : QVariant());
        q.setParam(QStringLiteral("DATA"), l.quando);
        q.execSql();
    }
}

// The times sit on the edges of the day: row 1 at its first midnight, row 3 at the next midnight,
// row 4 one second after that and row 5 one second before the day. The apostrophes in user, table,
// workstation and text would break a filter that pasted values into the SQL.
const QList<LinhaLog> Semente = {
    {1, "CLIENTES", "I", "EST01", "ANA", "nome: caixa d'água", QDateTime(Hoje, QTime(0, 0))},
    {2, "IMOVEIS", "A", "EST02", "O'BRIEN", "valor alterado", QDateTime(Hoje, QTime(15, 0))},
    {3, "TAB'X", "E", "EST'03", "ANA", nullptr, QDateTime(Hoje.addDays(1), QTime(0, 0))},
    {4, "CLIENTES", "A", "EST01", "ANA", "depois", QDateTime(Hoje.addDays(1), QTime(0, 0, 1))},
    {5, "CLIENTES", "A", "EST01", "ANA", "antes", QDateTime(Hoje.addDays(-1), QTime(23, 59, 59))},
};

// Walks the whole data set and leaves it at its end. The ids are sorted so that the comparison
// does not depend on the order of the rows.
QList<int> IdsListados(TDM &dm)
{
    QList<int> ids;
    for (dm.cds_log.first(); !dm.cds_log.eof(); dm.cds_log.next())
        ids.append(dm.cds_log.field(QStringLiteral("ID")).asInteger());
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Unticks the box and picks the value in its choice.
void Escolher(QCheckBox *todos, QComboBox *escolha, const QString &valor)
{
    // The box starts ticked, meaning no restriction, so one click unticks it and enables the
    // choice beside it.
    QTest::mouseClick(todos, Qt::LeftButton);
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(escolha->isEnabled());
    const int i = escolha->findText(valor);
    ASSERT_GE(i, 0) << valor.toStdString();
    escolha->setCurrentIndex(i);
}

} // namespace log_teste
using namespace log_teste;

TEST(LogTransacoes, EachChoiceNarrowsTheDaysRowsByABoundValue)
{
    BancoIniciado banco;
    // The clock must be set before a window is made, because both date fields start at today.
    RelogioTeste relogio(Hoje);
    SemearLog(banco, Semente);

    struct Caso
    {
        const char *nome;
        std::function<void(TFrm_LOG &)> escolher;
        QList<int> ids;
    };
    // With the default dates the period runs from 10 March 00:00:00 to 11 March 00:00:00
    // inclusive, so row 3 counts and row 4 does not. Rows 2, 4 and 5 all carry event A, but only
    // row 2 falls in that period. Moving the dates to 9 and 11 March stretches the end to 12 March
    // 00:00:00 and takes in all five.
    const QList<Caso> casos = {
        {"every box ticked: midnight to midnight, both included", [](TFrm_LOG &) {}, {1, 2, 3}},
        {"user with an apostrophe", [](TFrm_LOG &f) { Escolher(f.ChkUsuarios, f.CbUsuario, QStringLiteral("O'BRIEN")); }, {2}},
        {"table with an apostrophe", [](TFrm_LOG &f) { Escolher(f.ChkTabelas, f.CbTabela, QStringLiteral("TAB'X")); }, {3}},
        {"workstation", [](TFrm_LOG &f) { Escolher(f.ChkTerminais, f.CbTerminal, QStringLiteral("EST'03")); }, {3}},
        {"ALTERAÇÃO is the event A", [](TFrm_LOG &f) { Escolher(f.ChkOperacoes, f.CbOperacao, QStringLiteral("ALTERAÇÃO")); }, {2}},
        {"text with an apostrophe, any case", [](TFrm_LOG &f) { f.EdtContendo->setText(QStringLiteral("CAIXA D'ÁGUA")); }, {1}},
        {"blanks add nothing", [](TFrm_LOG &f) { f.EdtContendo->setText(QStringLiteral("   ")); }, {1, 2, 3}},
        {"a longer period", [](TFrm_LOG &f) { f.EdtDe->setDate(Hoje.addDays(-1)); f.EdtAte->setDate(Hoje.addDays(1)); }, {1, 2, 3, 4, 5}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A new window for each case keeps one case's filter out of the next; only the data module
        // is shared.
        TFrm_LOG janela(banco.dm);
        janela.show();
        EXPECT_EQ(janela.EdtDe->date(), Hoje);
        EXPECT_EQ(janela.EdtAte->date(), Hoje);
        caso.escolher(janela);
        QTest::mouseClick(janela.BtnAplicar, Qt::LeftButton);
        EXPECT_EQ(IdsListados(banco.dm), caso.ids);
        EXPECT_TRUE(janela.BtnAplicar->isEnabled());
        EXPECT_TRUE(janela.BtnImprimir->isEnabled());
        QTest::mouseClick(janela.BtnFechar, Qt::LeftButton);
        // The data set belongs to the data module, not to the window, so closing the window has to
        // close it explicitly.
        EXPECT_FALSE(banco.dm.cds_log.isActive());
    }
}

TEST(LogTransacoes, AnEmptyLogLeavesEveryBoxTickedAndNothingToPrint)
{
    BancoIniciado banco;
    SemearLog(banco, {});
    TFrm_LOG janela(banco.dm);
    janela.show();
    // The first element names std::pair, which fixes the type for the braced pairs after it.
    for (auto [todos, escolha] : {std::pair{janela.ChkUsuarios, janela.CbUsuario}, {janela.ChkTabelas, janela.CbTabela},
                                  {janela.ChkTerminais, janela.CbTerminal}}) {
        EXPECT_TRUE(todos->isChecked());
        EXPECT_EQ(escolha->count(), 0);
        EXPECT_FALSE(escolha->isEnabled());
    }
    // Unlike the three lists above, the operations are offered even when the log has no rows.
    EXPECT_EQ(janela.CbOperacao->currentText(), QStringLiteral("INCLUSÃO"));
    QTest::mouseClick(janela.BtnAplicar, Qt::LeftButton);
    EXPECT_TRUE(banco.dm.cds_log.isEmpty());
    EXPECT_FALSE(janela.BtnImprimir->isEnabled());
    // Escape has to do the same clean-up as the close button, including closing the data set.
    QTest::keyClick(&janela, Qt::Key_Escape);
    EXPECT_FALSE(janela.isVisible());
    EXPECT_FALSE(banco.dm.cds_log.isActive());
}

namespace log_teste {

// The viewer with its preview written to a PDF.
class LogEmPdf : public TFrm_LOG
{
public:
    LogEmPdf(TDM &dm, QString caminho)
        : TFrm_LOG(dm)
        , m_caminho(std::move(caminho))
    {
    }

protected:
    // Replaces the preview step behind the print button: the report is generated as usual, but its
    // pages go to a file the test can read back.
    void Visualizar(TFrm_RelLOG &relatorio) override { rel::SalvarPdf(relatorio.Gerar(), m_caminho); }

private:
    QString m_caminho;
};

// Runs pdftotext, which must be installed; "-" sends the text to standard output. If it cannot
// start, the list is empty and the caller's ASSERT stops the test. Blank lines are dropped and
// runs of spaces from the layout shrink to one, so labels can be matched as plain text.
QStringList LinhasPdf(const QString &caminho)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), caminho, QStringLiteral("-")});
    p.waitForFinished();
    QStringList linhas;
    for (const QString &l : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
        if (!l.trimmed().isEmpty())
            linhas.append(l.simplified());
    return linhas;
}

} // namespace log_teste
using namespace log_teste;

TEST(LogTransacoes, PrintsOneGroupPerRecordWithItsChanges)
{
    BancoIniciado banco;
    RelogioTeste relogio(Hoje);
    // Record 1 gets a second change, inserted last and timed at 18:30, after record 2's 15:00.
    // Neither insertion order nor time order would place it under record 1, so the report has to
    // group by id.
    QList<LinhaLog> linhas = Semente.mid(0, 2);
    linhas.append({1, "CLIENTES", "E", "EST09", "BIA", "apagado", QDateTime(Hoje, QTime(18, 30))});
    SemearLog(banco, linhas);
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("log.pdf"));
    LogEmPdf janela(banco.dm, pdf);
    janela.show();
    QTest::mouseClick(janela.BtnAplicar, Qt::LeftButton);
    QTest::mouseClick(janela.BtnImprimir, Qt::LeftButton);
    // An ordering used for printing must not stay behind on the data set that the viewer shares.
    EXPECT_TRUE(banco.dm.cds_log.indexFieldNames().isEmpty());

    const QStringList texto = LinhasPdf(pdf);
    ASSERT_FALSE(texto.isEmpty());
    EXPECT_TRUE(texto.first().startsWith(QStringLiteral("Relatório Log de Transações"))) << texto.join(u'\n').toStdString();
    const QStringList grupos = texto.filter(QStringLiteral("Registro:"));
    // Three rows give two headings, because a heading is printed once per record and not once per
    // change.
    EXPECT_EQ(grupos, (QStringList{QStringLiteral("Registro: 1"), QStringLiteral("Registro: 2")}));
    const QString tudo = texto.join(u'\n');
    // Record 1's two changes stand under its heading, before record 2's.
    const qsizetype r1 = tudo.indexOf(QStringLiteral("Registro: 1")), r2 = tudo.indexOf(QStringLiteral("Registro: 2"));
    EXPECT_LT(r1, tudo.indexOf(QStringLiteral("nome: caixa d'água")));
    EXPECT_LT(tudo.indexOf(QStringLiteral("apagado")), r2);
    EXPECT_LT(r2, tudo.indexOf(QStringLiteral("valor alterado")));
    // The stored codes I, E and A must come out as words, and the timestamp in day/month/year
    // form.
    for (const char *rotulo : {"Evento: Inclusão", "Evento: Exclusão", "Evento: Alteração", "Tabela: CLIENTES",
                               "Estação: EST09", "Usuário: O'BRIEN", "Data: 10/03/2026 18:30:00"})
        EXPECT_TRUE(tudo.contains(QString::fromUtf8(rotulo))) << rotulo;
}

// The meeting minutes by keys and clicks: the first key, the rich texts kept
// as HTML, an old RTF value left as it was until edited, deleting without a
// question, and the report with each minute's attendees.
#include "DataModuloTeste.h"
#include "Captura.h"
#include "EsperaModal.h"
#include "GravadorDialogos.h"
#include "LeituraArquivos.h"
#include "RelogioTeste.h"
#include "platform/data/DataSource.h"
#include "platform/report/JanelaVisualizacao.h"
#include "quality/USGQAtas.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace atas_teste {

using ds::DataSetState;

class Atas : public ::testing::Test
{
protected:
    ~Atas() override { delete janela.data(); }

    TFrm_SGQAtas &abrir()
    {
        janela = new TFrm_SGQAtas(nullptr, m.dm);
        janela->show();
        janela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela));
        return *janela;
    }
    ds::DataSet &dados() const { return *janela->DtSrc->dataSet(); }
    QString ler(const QString &sql) const { return m.ler(sql).toString(); }

    DataModuloTeste m;
    RelogioTeste relogio{QDate(2026, 3, 10)};
    QPointer<TFrm_SGQAtas> janela;
};

const QString Rtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Pauta antiga\\par}");

} // namespace atas_teste
using namespace atas_teste;

TEST_F(Atas, PrimeiraAtaTextoRicoEmHtmlEExclusaoSemPergunta)
{
    TFrm_SGQAtas &t = abrir();
    EXPECT_EQ(t.windowTitle(), QStringLiteral("SGQ - ATAS DE REUNIÃO"));
    EXPECT_TRUE(t.BtnNovoAtend->isEnabled());
    EXPECT_FALSE(t.BtnExcluirAtend->isEnabled());
    QTest::mouseClick(t.BtnNovoAtend, Qt::LeftButton);
    ASSERT_EQ(dados().state(), DataSetState::Insert);
    EXPECT_EQ(dados().field(QStringLiteral("SA_CODIGO")).asInteger(), 1);
    EXPECT_EQ(dados().field(QStringLiteral("SA_DATA")).asDate(), QDate(2026, 3, 10));
    EXPECT_TRUE(t.BtnGravaAtend->isEnabled());
    t.MemoConvocados->setFocus();
    QTest::keyClicks(t.MemoConvocados, QStringLiteral("Ana, Beto"));
    t.RichEntradas->setFocus();
    QTest::keyClicks(t.RichEntradas, QStringLiteral("Metas "));
    t.RichEntradas->setFontWeight(QFont::Bold);
    QTest::keyClicks(t.RichEntradas, QStringLiteral("urgentes"));
    capturarEmTelaPequena(t, "atas");
    QTest::mouseClick(t.BtnGravaAtend, Qt::LeftButton);
    ASSERT_EQ(dados().state(), DataSetState::Browse);
    const QString html = ler(QStringLiteral("select SA_ENTRADAS from SGQ_ATAREUNIAO where SA_CODIGO = 1"));
    EXPECT_TRUE(html.contains(QStringLiteral("<html"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("font-weight:700"))) << html.toStdString();
    delete janela.data();

    // The HTML comes back formatted as it was typed.
    TFrm_SGQAtas &t2 = abrir();
    EXPECT_EQ(t2.RichEntradas->toPlainText(), QStringLiteral("Metas urgentes"));
    EXPECT_TRUE(t2.RichEntradas->toHtml().contains(QStringLiteral("font-weight:700")));
    GravadorDialogos dialogos;
    QTest::mouseClick(t2.BtnExcluirAtend, Qt::LeftButton);
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
    EXPECT_EQ(ler(QStringLiteral("select count(*) from SGQ_ATAREUNIAO")), QStringLiteral("0"));
    EXPECT_FALSE(t2.BtnExcluirAtend->isEnabled());
}

TEST_F(Atas, RtfGuardadoMostradoComoTextoEIntactoAteSerEditado)
{
    m.executar(QStringLiteral("insert into SGQ_ATAREUNIAO (SA_CODIGO, SA_ENTRADAS, SA_SAIDAS) values (7, '%1', '%1')").arg(Rtf));
    TFrm_SGQAtas &t = abrir();
    EXPECT_EQ(t.RichEntradas->toPlainText(), QStringLiteral("Pauta antiga"));
    EXPECT_EQ(dados().state(), DataSetState::Browse);
    // Another field edited and saved: the RTF stays byte for byte.
    t.MemoPresentes->setFocus();
    QTest::keyClicks(t.MemoPresentes, QStringLiteral("Ana"));
    QTest::mouseClick(t.BtnGravaAtend, Qt::LeftButton);
    EXPECT_EQ(ler(QStringLiteral("select SA_ENTRADAS from SGQ_ATAREUNIAO where SA_CODIGO = 7")), Rtf);
    // Edited: written back as HTML.
    t.RichSaidas->setFocus();
    t.RichSaidas->moveCursor(QTextCursor::End);
    QTest::keyClicks(t.RichSaidas, QStringLiteral(" revista"));
    QTest::mouseClick(t.BtnGravaAtend, Qt::LeftButton);
    const QString saidas = ler(QStringLiteral("select SA_SAIDAS from SGQ_ATAREUNIAO where SA_CODIGO = 7"));
    EXPECT_TRUE(saidas.contains(QStringLiteral("Pauta antiga revista"))) << saidas.toStdString();
    EXPECT_FALSE(saidas.startsWith(QStringLiteral("{\\rtf")));
    EXPECT_EQ(ler(QStringLiteral("select SA_ENTRADAS from SGQ_ATAREUNIAO where SA_CODIGO = 7")), Rtf);
}

TEST_F(Atas, RelatorioComPresentesDeCadaAta)
{
    m.executar(QStringLiteral("insert into SGQ_ATAREUNIAO (SA_CODIGO, SA_DATA, SA_PRESENTES, SA_PROXIMAREUNIAODATA, SA_ENTRADAS) "
                              "values (1, '2026-01-10', 'ANA E BETO', '2026-02-10', '<p>Entrada <b>um</b></p>')"));
    m.executar(QStringLiteral("insert into SGQ_ATAREUNIAO (SA_CODIGO, SA_DATA, SA_PRESENTES, SA_PROXIMAREUNIAODATA, SA_SAIDAS) "
                              "values (2, '2026-02-10', 'CAIO E DANI', '2026-03-10', '%1')")
                   .arg(Rtf));
    TFrm_SGQAtas &t = abrir();
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("atas.pdf"));
    EsperaModal<rel::JanelaVisualizacao> previa([&](rel::JanelaVisualizacao &v) {
        EXPECT_TRUE(v.salvarComo(arquivo));
        v.reject();
    });
    QTest::mouseClick(t.BtnImprimir, Qt::LeftButton);
    ASSERT_TRUE(previa.executou());
    guardarPdf(arquivo, "atas_relatorio");
    const QString texto = leitura::TextoPdf(arquivo);
    const QStringList ordem = {"REUNIÃO GRUPO GESTOR - SGQ", "Reunião:", "10/01/2026", "Entrada um", "10/02/2026", "ANA E BETO",
                               "Reunião:", "Pauta antiga", "10/03/2026", "CAIO E DANI"};
    qsizetype de = 0;
    for (const QString &trecho : ordem) {
        const qsizetype onde = texto.indexOf(trecho, de);
        EXPECT_GE(onde, 0) << trecho.toStdString() << "\n" << texto.toStdString();
        if (onde >= 0)
            de = onde + trecho.size();
    }
    EXPECT_FALSE(texto.contains(QStringLiteral("rtf1")));
}

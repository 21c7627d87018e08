// The production and closings report printed through its dialog on a real
// database and read back from the PDF.
#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "LeituraArquivos.h"
#include "RelogioTeste.h"
#include "common/data/UDMReport.h"
#include "common/forms/RegistroJanelas.h"
#include "contracts/JanelasLocacoes.h"
#include "common/reports/URelPai.h"
#include "contracts/relatorios/UFiltroProducao.h"
#include "platform/report/Saidas.h"
#include "shell/AcoesPrincipal.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace relatorioproducao {

// Needed for the expected texts kept as const char pointers, since QStringLiteral works on
// literals only.
QString u8(const char *texto)
{
    return QString::fromUtf8(texto);
}

// Stands in for the dialog's output step: the report is built as usual, then saved to a numbered
// PDF the tests can read back.
class ProducaoEmPdf : public TFrm_FiltroProducao
{
public:
    using TFrm_FiltroProducao::TFrm_FiltroProducao;

    QStringList pdfs;
    // Runs parallel to pdfs: entry n tells whether PDF n was asked for as a preview.
    QList<bool> previas;

protected:
    void EmitirRelatorio(TFrm_RelPaiSimples &relatorio) override
    {
        // The name takes the current count, giving p0.pdf, p1.pdf and so on. Emptying pdfs would
        // make the numbers start again and overwrite earlier files.
        const QString caminho = m_pasta.filePath(QStringLiteral("p%1.pdf").arg(pdfs.size()));
        // On a failed save ASSERT_TRUE returns from this method, so neither list grows and the two
        // stay in step.
        ASSERT_TRUE(rel::SalvarPdf(relatorio.Gerar(), caminho));
        pdfs << caminho;
        // Read at this moment because the flag belongs to the current print; the dialog has it
        // back at false after a preview that found nothing.
        previas << PreVisualizar;
    }

private:
    // The folder is removed together with the dialog, so the PDFs have to be read while the dialog
    // still exists.
    QTemporaryDir m_pasta;
};

// 1 begun in January (agency 1), with a contract fee; 2 begun in January,
// archived (agency 2); 3 begun in 2024, rental ended 15/01/2026; 4 begun
// 2024, ended 20/01/2026 but archived; 5 begun in December.
class RelatorioProducaoTest : public ::testing::Test
{
protected:
    // Contracts 1 and 3 share property 1 of agency 1, while 2, 4 and 5 share property 2 of agency
    // 2. The expected fees are a percentage of the rent: 10% of 1.000 = 100, 10% of 600 = 60 and
    // 5% of 800 = 40.
    RelatorioProducaoTest()
    {
        for (const char *sql : {
                 "insert into AGENCIA (AC_CODIGO, AC_NOME) values (1, 'MATRIZ')",
                 "insert into AGENCIA (AC_CODIGO, AC_NOME) values (2, 'FILIAL NORTE')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (10, 'DONO UM')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (11, 'DONO DOIS')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (20, 'INQUILINO A')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (21, 'INQUILINO B')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_AGENCIA) values (1, 'RUA A 100', 10, 1)",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_AGENCIA) values (2, 'RUA B 200', 11, 2)",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_VALOR, LO_TAXAADM, LO_DATAINICIOCONTR, "
                 "LO_DATAFIMCONTR) values (1, 1, 20, 'N', 1000, 10, '2026-01-10', '2027-01-09')",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_VALOR, LO_TAXAADM, LO_DATAINICIOCONTR) "
                 "values (2, 2, 21, 'S', 600, 10, '2026-01-20')",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_VALOR, LO_TAXAADM, LO_DATAINICIOCONTR, "
                 "LO_DATAINICIOLOCACAO, LO_DATAFIMLOCACAO) values (3, 1, 21, 'N', 800, 5, '2024-03-01', '2024-03-05', '2026-01-15')",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_VALOR, LO_DATAINICIOCONTR, "
                 "LO_DATAFIMLOCACAO) values (4, 2, 20, 'S', 700, '2024-05-01', '2026-01-20')",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_VALOR, LO_DATAINICIOCONTR) "
                 "values (5, 2, 20, 'N', 300, '2025-12-20')",
                 "insert into LANCPRO (LP_CODIGO, LP_LOCACAO, LP_VALOR, LP_TAXACONTR) values (1, 1, 250, 'S')",
             })
            m.executar(u8(sql));
    }

    // Sets no dates, so the dialog opens with its own default period and each test enters the one
    // it needs.
    std::unique_ptr<ProducaoEmPdf> abrir()
    {
        auto d = std::make_unique<ProducaoEmPdf>(nullptr, dmReport);
        d->show();
        return d;
    }

    // Gives the contract codes in printed order, taking the first word of each line that names a
    // tenant: "1 DONO UM INQUILINO A ..." gives 1. At least one PDF must exist, since last() may
    // not be called on an empty list.
    static QList<int> Contratos(const ProducaoEmPdf &d)
    {
        QList<int> codigos;
        for (const QString &l : leitura::LinhasPdf(d.pdfs.last())) {
            if (l.contains(QStringLiteral("INQUILINO ")))
                codigos << l.section(QLatin1Char(' '), 0, 0).toInt();
        }
        return codigos;
    }

    RelogioTeste hoje{QDate(2026, 2, 1)};
    DataModuloTeste m;
    // Uses m.dm, so it has to stay below m in declaration order.
    TDMReport dmReport{m.dm};
    GravadorDialogos dialogos;
};


// Prints production twice and closings once from the same dialog, checking rows, headings and
// totals, and that the contracts query is unchanged after each print.
TEST_F(RelatorioProducaoTest, ProducaoEEncerramentosPorSuasDatasAgenciaETotais)
{
    struct Caso
    {
        // Position in RGTipo: 0 is production, 1 is closings.
        int tipo;
        bool paisagem;
        int agencia;  // 0: every agency
        const char *ini;
        const char *fim;
        QList<int> contratos;
        const char *titulo;
        const char *linha1;   // contract 1's or 3's row
        const char *totais;
    };
    // Case one adds up contracts 1 and 2: 100 + 60 = 160 and 1.000 + 600 = 1.600. Case two enters
    // the period in reverse, and agency 1 drops contract 2; its landscape page has room for the
    // contract fee of 250. In case three the start is the rental's 05/03/2024, not the contract's
    // 01/03/2024, and contract 4 also ended in January but is archived.
    const Caso casos[] = {
        // Production: archived and ended contracts too, by the contract's start.
        {0, false, 0, "01/01/2026", "31/01/2026", {1, 2}, "Relatório de Produção",
         "1 DONO UM INQUILINO A 10/01/2026 09/01/2027 100,00 1.000,00 RUA A 100", "Total de registros: 2 160,00 1.600,00"},
        {0, true, 1, "31/01/2026", "01/01/2026", {1}, "Relatório de Produção",
         "1 DONO UM INQUILINO A 10/01/2026 09/01/2027 100,00 1.000,00 RUA A 100 250,00", "Total de registros: 1 100,00 1.000,00 250,00"},
        // Closings: the rental's dates, archived contracts left out.
        {1, false, 0, "01/01/2026", "31/01/2026", {3}, "Relatório de Encerramentos",
         "3 DONO UM INQUILINO B 05/03/2024 15/01/2026 40,00 800,00 RUA A 100", "Total de registros: 1 40,00 800,00"},
    };
    auto d = abrir();
    const QString base = dmReport.cds_locacoes.dst().sql();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.titulo);
        QTest::mouseClick(d->RGTipo.at(c.tipo), Qt::LeftButton);
        QTest::mouseClick(d->RGFormato.at(c.paisagem ? 1 : 0), Qt::LeftButton);
        QTest::mouseClick(d->RGSelecao.at(c.agencia ? 1 : 0), Qt::LeftButton);
        // The code is emptied for the cases covering every agency, so none is left over from the
        // case before.
        d->EdtCodAgencia->setText(c.agencia ? QString::number(c.agencia) : QString());
        d->EdtDataIni->setText(QString::fromLatin1(c.ini));
        d->EdtDataFim->setText(QString::fromLatin1(c.fim));
        QTest::mouseClick(d->BtnImprimir, Qt::LeftButton);
        ASSERT_FALSE(d->pdfs.isEmpty()) << dialogos.textos().join('|').toStdString();
        EXPECT_EQ(Contratos(*d), c.contratos);
        const QStringList linhas = leitura::LinhasPdf(d->pdfs.last());
        EXPECT_EQ(linhas.filter(u8(c.titulo)).size(), 1);
        // The heading shows the period in order even for the case that typed it in reverse.
        EXPECT_EQ(linhas.filter(QStringLiteral("De 01/01/2026 até 31/01/2026")).size(), 1);
        EXPECT_EQ(linhas.filter(QStringLiteral("Ordem: Código")).size(), 1);
        EXPECT_EQ(linhas.filter(QStringLiteral("INQUILINO ")).constFirst(), u8(c.linha1));
        EXPECT_EQ(linhas.filter(QStringLiteral("Total de registros:")).constFirst(), u8(c.totais));
        // The agency line is printed only when the report is limited to one agency.
        EXPECT_EQ(linhas.filter(u8("Agência: MATRIZ")).size(), c.agencia ? 1 : 0);
        EXPECT_EQ(dmReport.cds_locacoes.dst().sql(), base);
    }
    EXPECT_EQ(d->EdtDataIni->text(), QStringLiteral("01/01/2026"));
}

// Follows the agency code field as a user would, then two previews that must print nothing, then a
// good preview and print.
TEST_F(RelatorioProducaoTest, AgenciaPorCodigoDatasInvalidasEPeriodoVazio)
{
    auto d = abrir();
    dialogos.aceitarTodos();
    d->activateWindow();
    // Focus changes reach the fields only in an active window, and the agency lookup below depends
    // on the code field losing focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
    QTest::mouseClick(d->RGSelecao.at(1), Qt::LeftButton);
    d->EdtCodAgencia->setFocus();
    QTest::keyClicks(d->EdtCodAgencia, QStringLiteral("2"));
    // Leaving the code field triggers the lookup: the typed "2" is padded to "0002" and the
    // agency's name is filled in.
    d->EdtDataIni->setFocus();
    EXPECT_EQ(d->EdtCodAgencia->text(), QStringLiteral("0002"));
    EXPECT_EQ(d->EdtNomeAgencia->text(), QStringLiteral("FILIAL NORTE"));
    EXPECT_TRUE(dialogos.pedidos().isEmpty());

    // setText() alone does not leave the field, so focus goes in and out again to set off the
    // lookup for a code that has no agency.
    d->EdtCodAgencia->setText(QStringLiteral("9"));
    d->EdtCodAgencia->setFocus();
    d->EdtDataIni->setFocus();
    ASSERT_EQ(dialogos.pedidos().size(), 1);
    EXPECT_EQ(dialogos.ultimo().texto, u8("Código da agência inválido. Por favor, informe um código válido."));
    EXPECT_EQ(dialogos.ultimo().titulo, u8("Erro (Código da agência)"));
    // The name found for agency 2 must not stay beside a code that is not valid.
    EXPECT_TRUE(d->EdtNomeAgencia->text().isEmpty());
    dialogos.limpar();
    // A valid code is put back so that the cases below raise only their own message.
    d->EdtCodAgencia->setText(QStringLiteral("0002"));

    struct Caso
    {
        const char *ini;
        const char *mensagem;
        const char *titulo;
    };
    // The first date does not exist. The second gives a valid June 2026 period in which no
    // contract begins, so the dialog reports an empty result instead.
    for (const Caso &c : {Caso{"32/01/2026", "Data Inválida. Por favor, informe uma data válida", "Atenção (Data)"},
                          Caso{"01/06/2026", "Os critérios não resultam em um relatório válido ou a tabela está vazia.",
                               "Atenção (Filtro)"}}) {
        dialogos.limpar();
        d->EdtDataIni->setText(QString::fromLatin1(c.ini));
        d->EdtDataFim->setText(QStringLiteral("30/06/2026"));
        QTest::mouseClick(d->BtnVisualizar, Qt::LeftButton);
        ASSERT_EQ(dialogos.pedidos().size(), 1);
        EXPECT_EQ(dialogos.ultimo().texto, u8(c.mensagem));
        EXPECT_EQ(dialogos.ultimo().titulo, u8(c.titulo));
        EXPECT_TRUE(d->pdfs.isEmpty());
        // A preview that printed nothing must not leave the flag set, or a later print would count
        // as a preview.
        EXPECT_FALSE(d->PreVisualizar);
    }

    // "&Visualizar" then "&Imprimir", agency 2 in December-January: the
    // archived contract 2 and contract 5.
    d->EdtDataIni->setText(QStringLiteral("01/12/2025"));
    d->EdtDataFim->setText(QStringLiteral("31/01/2026"));
    // Orders by contract date, which the expected codes can tell from the order by code: contract
    // 5 began on 20/12/2025 and contract 2 on 20/01/2026, so 5 comes first.
    QTest::mouseClick(d->RGOrdem.at(3), Qt::LeftButton);
    QTest::mouseClick(d->BtnVisualizar, Qt::LeftButton);
    QTest::mouseClick(d->BtnImprimir, Qt::LeftButton);
    // One entry per button, so the print after the preview went out as a real print.
    EXPECT_EQ(d->previas, (QList<bool>{true, false}));
    EXPECT_EQ(Contratos(*d), (QList<int>{5, 2}));
    EXPECT_EQ(leitura::LinhasPdf(d->pdfs.last()).filter(u8("Ordem: Data Contrato")).size(), 1);
}

// Opens the dialog from the main window's menu, checks its title and default period, and leaves it
// with Escape.
TEST_F(RelatorioProducaoTest, ItemDoMenuAbreODialogoEEscFecha)
{
    QMainWindow janela;
    auto *area = new QMdiArea(&janela);
    janela.setCentralWidget(area);
    RegistroJanelas registro;
    RegistrarJanelasLocacoes(registro, [this] { return ModulosLocacoes{&m.dm, nullptr, &dmReport}; });
    bool cadastroModal = false;
    AcoesPrincipal acoes(&janela, area, cadastroModal, registro);
    janela.show();
    const QString antes = dmReport.cds_locacoes.dst().sql();
    QAction *item = janela.findChild<QAction *>(QStringLiteral("Rel_Producao"));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    bool visto = false;
    // Set up before trigger(), which blocks while the modal dialog is open; the timer runs within
    // that dialog's event loop.
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<TFrm_FiltroProducao *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        visto = true;
        EXPECT_EQ(d->windowTitle(), u8("PRODUÇÃO - Relatório"));
        // With today fixed at 01/02/2026 the default period ends today and starts 30 days earlier,
        // on 02/01/2026.
        EXPECT_EQ(d->EdtDataIni->text(), QStringLiteral("02/01/2026"));
        EXPECT_EQ(d->EdtDataFim->text(), QStringLiteral("01/02/2026"));
        QTest::keyClick(d, Qt::Key_Escape);
    });
    item->trigger();
    // Checked outside the lambda, because the test would otherwise pass even if the timer never
    // reached the dialog.
    EXPECT_TRUE(visto);
    // Opening and closing without printing must leave the contracts query as it was.
    EXPECT_EQ(dmReport.cds_locacoes.dst().sql(), antes);
}

} // namespace relatorioproducao

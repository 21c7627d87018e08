// The six contract listings printed through their filter on a real database
// and read back from the PDF, the filter's screen rules and the main
// window's item that opens it.
#include "Captura.h"
#include "DataModuloTeste.h"
#include "FiltroEmPdf.h"
#include "GravadorDialogos.h"
#include "LeituraArquivos.h"
#include "RelogioTeste.h"
#include "common/data/Cadeia.h"
#include "common/data/Selecao.h"
#include "common/data/UDMReport.h"
#include "common/forms/RegistroJanelas.h"
#include "common/forms/UFiltroLocacoesEspecial.h"
#include "common/library/Instalacao.h"
#include "contracts/JanelasLocacoes.h"
#include "contracts/relatorios/UFiltroLocacoes.h"
#include "shell/AcoesPrincipal.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace relatorioslocacoes {

using Filtro = FiltroEmPdf<TFrm_FiltroLocacoes>;
using P = PedidoLocacoes;

// The literals hold accents in UTF-8. Reading them as Latin-1 would turn each accented letter into
// two characters and no comparison with the screen or the PDF would match.
QString u8(const char *texto)
{
    return QString::fromUtf8(texto);
}

// The visible controls of `janela` that `botao` overlaps, and "fora" when it
// does not fit the window whole.
QStringList ControlesSobrepostos(QWidget &janela, QWidget *botao)
{
    QStringList achados;
    // Both rectangles are mapped to the window's coordinates, since the button and the other
    // controls may sit in different parents.
    const QRect area(botao->mapTo(&janela, QPoint(0, 0)), botao->size());
    if (!janela.rect().contains(area))
        achados << QStringLiteral("fora");
    // findChildren goes down through the nested widgets, so controls inside group boxes are
    // examined too.
    for (QWidget *w : janela.findChildren<QWidget *>()) {
        const bool controle = qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w) || qobject_cast<QGroupBox *>(w);
        // Skips the button itself, widgets that are no control, hidden ones, and a group box that
        // contains the button, which would overlap it by definition.
        if (w == botao || !controle || !w->isVisible() || w->isAncestorOf(botao))
            continue;
        // The entry reads "name:class", so a failed comparison tells which control is in the way.
        // Edges that merely touch do not intersect.
        if (QRect(w->mapTo(&janela, QPoint(0, 0)), w->size()).intersects(area))
            achados << w->objectName() + u':' + w->metaObject()->className();
    }
    return achados;
}

// 1 running, two guarantors, fire insurance due 01/12/2025, contract owner
// 11 (the property's is 10); 2 ended, rent-guarantee insurance; 3 archived,
// rent 0, deposit; 4 running, fire insurance due 30/06/2026, no guarantee.
class RelatoriosLocacoesTest : public ::testing::Test
{
protected:
    // The contracts differ on purpose in situation, fee, insurance and guarantee, and the totals
    // in the tests are worked out from these rows. Contract 1's fee is 10% of the discounted 900,
    // so 90; contract 2's is 10% of 800, so 80; contract 4's is 8% of 500, so 40.
    RelatoriosLocacoesTest()
    {
        Instalacao::DefinirPastaExecutavel(pastaExe.path());
        // Parents come before the rows that name them. Contract 1 has a correspondence city in
        // another state than its property, so a listing that joined the wrong one would show both
        // a wrong city and a wrong state.
        for (const char *sql : {
                 "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (1, 'CURITIBA', 'PR')",
                 "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (2, 'LONDRINA', 'SC')",
                 "insert into BAIRROS (BA_CODIGO, BA_NOME, BA_CIDADE) values (1, 'CENTRO', 1)",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_FONERES, CL_CELULAR) values (10, 'DONO UM', '4133330001', '41999990003')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (11, 'DONO DOIS')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_FONECOM) values (20, 'INQUILINO A', '4133331111')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (21, 'INQUILINO B')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (22, 'INQUILINO C')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_CELULAR) values (30, 'FIADOR X', '41988887777')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (31, 'FIADOR Y')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_BAIRRO, IM_PROPIETARIO) values (1, 'RUA A 100', 1, 10)",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_BAIRRO, IM_PROPIETARIO) values (2, 'RUA B 200', 1, 11)",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_BAIRRO, IM_PROPIETARIO) values (3, 'RUA C 300', 1, 10)",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_PROPRIETARIO, LO_EXCLUIDA, LO_VALOR, "
                 "LO_DESCONTOVALOR, LO_TAXAADM, LO_DIAPGTOLOC, LO_DIAPGTOPROP, LO_DATAINICIOCONTR, LO_DATAFIMCONTR, "
                 "LO_SEGUROINCENDIOAPOLICE, LO_SEGUROINCENDIOCOMPANHIA, LO_SEGUROINCENDIOVENCIMENTO, LO_CIDADECORRESPONDENCIA) "
                 "values (1, 1, 20, 11, 'N', 1000, 100, 10, 5, 10, '2024-01-01', '2026-12-31', 'SI-1', 'FOGO SA', '2025-12-01', 2)",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_PROPRIETARIO, LO_EXCLUIDA, LO_VALOR, LO_TAXAADM, "
                 "LO_DIAPGTOLOC, LO_DATAFIMLOCACAO, LO_SEGUROFIANCAAPOLICE, LO_SEGUROFIANCACOMPANHIA, LO_SEGUROFIANCAVENCIMENTO) "
                 "values (2, 2, 21, 11, 'N', 800, 10, 5, '2025-10-01', 'SF-2', 'GARANTE SA', '2026-03-01')",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_PROPRIETARIO, LO_EXCLUIDA, LO_VALOR, LO_DIAPGTOLOC, "
                 "LO_CAUCAO) values (3, 3, 22, 10, 'S', 0, 10, 2000)",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_PROPRIETARIO, LO_EXCLUIDA, LO_VALOR, LO_TAXAADM, "
                 "LO_DIAPGTOLOC, LO_SEGUROINCENDIOAPOLICE, LO_SEGUROINCENDIOCOMPANHIA, LO_SEGUROINCENDIOVENCIMENTO, "
                 "LO_SEGUROINCENDIOVALORCOBERTURA, LO_SEGUROINCENDIOVALORAPOLICE) "
                 "values (4, 1, 21, 10, 'N', 500, 8, 10, 'SI-4', 'BRASA SA', '2026-06-30', 150000, 320.5)",
                 "insert into FIADLOC (FL_LOCACAO, FL_FIADOR) values (1, 30)",
                 "insert into FIADLOC (FL_LOCACAO, FL_FIADOR) values (1, 31)",
             })
            m.executar(u8(sql));
    }
    ~RelatoriosLocacoesTest() override { Instalacao::DefinirPastaExecutavel(QString()); }

    // Shown at once, because the tests decide what to fill in by asking whether a control is
    // visible.
    std::unique_ptr<Filtro> abrir()
    {
        auto filtro = std::make_unique<Filtro>(nullptr, dmReport);
        filtro->show();
        return filtro;
    }

    // On the box, where a user clicks (the middle of a stretched radio
    // button is no part of it), once the window has laid out what the last
    // choice showed or hid.
    static void escolher(QList<QRadioButton *> &botoes, int item)
    {
        // Lets pending layout run first: after a change of type the buttons may not have reached
        // their final place, and the click position is computed from the button's height.
        QApplication::processEvents();
        QTest::mouseClick(botoes.at(item), Qt::LeftButton, {}, QPoint(7, botoes.at(item)->height() / 2));
    }

    // The lines of the last listing that start with a contract's row.
    static QStringList Linhas(const Filtro &f)
    {
        // Gives the lines of the whole last listing, headings and totals included, and the callers
        // filter them. It is empty when nothing was printed.
        return f.pdfs.isEmpty() ? QStringList() : leitura::LinhasPdf(f.pdfs.last());
    }

    // The contract codes of the last listing, read where `coluna` (0 for the
    // first word) holds them on the rows that name a tenant.
    static QList<int> Contratos(const Filtro &f, int coluna = 0)
    {
        QList<int> codigos;
        for (const QString &l : Linhas(f)) {
            // Tenants are the names that start with INQUILINO in the test data, so this keeps the
            // contract rows and drops headings, guarantor lines and totals.
            if (!l.contains(QStringLiteral("INQUILINO ")))
                continue;
            // "1 10 DONO UM 20 INQUILINO A" gives 1 with column 0. A column past the end gives 0
            // instead of failing, as value() returns an empty string there.
            codigos << l.split(QLatin1Char(' ')).value(coluna).toInt();
        }
        return codigos;
    }

    // Empties the saved selection before adding, so the marks are exactly the codes given and do
    // not depend on an earlier call.
    void marcar(const QList<int> &codigos)
    {
        Selecao s(TipoSelecao::Locacoes);
        s.Vincular();
        s.Abrir();
        s.Esvaziar();
        for (int c : codigos)
            s.Adicionar(c, QStringLiteral("LOCAÇÃO %1").arg(c));
        s.Fechar();
    }

    // Fixes today at 1 February 2026; the insurance period proposed on screen is measured from it.
    RelogioTeste hoje{QDate(2026, 2, 1)};
    QTemporaryDir pastaExe;
    DataModuloTeste m;
    // Refers to m.dm, so it has to be declared after m to be built later and destroyed sooner.
    TDMReport dmReport{m.dm};
    GravadorDialogos dialogos;
};


// Runs the cases on one filter, choosing the situation and typing the codes anew each time.
// Besides rows and totals it checks that the query text is the same after each print, so no
// condition carries over to the next case.
TEST_F(RelatoriosLocacoesTest, ValoresPorSituacaoEFaixaComTotaisDosPositivos)
{
    struct Caso
    {
        int situacao;
        const char *ini;
        const char *fim;
        QList<int> contratos;
        // For the four contracts: rents 1000 + 800 + 0 + 500 = 2300, fees 90 + 80 + 0 + 40 = 210,
        // discounted 900 + 800 + 0 + 500 = 2200, and the owners' part 2200 - 210 = 1990.
        const char *totais;  // rent, fee, discounted, owner; "" for a hidden fee
    };
    // The archived case expects three amounts and not four, as its total fee is not shown. The
    // range 2 to 3 gives the same amounts as contract 2 alone, but counts two records.
    const Caso casos[] = {
        // "&Todas" includes the archived contract; its rent of 0 adds nothing.
        {P::Todas, "", "", {1, 2, 3, 4}, "2.300,00 210,00 2.200,00 1.990,00"},
        {P::Normais, "", "", {1, 4}, "1.500,00 130,00 1.400,00 1.270,00"},
        {P::Encerradas, "", "", {2}, "800,00 80,00 800,00 720,00"},
        {P::ArqMorto, "", "", {3}, "0,00 0,00 0,00"},
        // One edit filled: no range.
        {P::Todas, "2", "", {1, 2, 3, 4}, "2.300,00 210,00 2.200,00 1.990,00"},
        {P::Todas, "2", "3", {2, 3}, "800,00 80,00 800,00 720,00"},
    };
    auto filtro = abrir();
    const QString frame = dmReport.cds_locacoes.dst().sql();
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.situacao << c.ini << c.fim);
        escolher(filtro->RgSituacao, c.situacao);
        filtro->EdtCodigoIni->setText(QString::fromLatin1(c.ini));
        filtro->EdtCodigoFim->setText(QString::fromLatin1(c.fim));
        QTest::mouseClick(filtro->BtnImprimir, Qt::LeftButton);
        EXPECT_TRUE(dialogos.pedidos().isEmpty()) << dialogos.textos().join('|').toStdString();
        EXPECT_EQ(Contratos(*filtro), c.contratos);
        const QStringList linhas = Linhas(*filtro);
        EXPECT_EQ(linhas.filter(u8("Relatório de Locações com Valores")).size(), 1);
        EXPECT_EQ(linhas.filter(u8("Ordenado por Código da Locação")).size(), 1);
        // Compares the whole line, so the number of records and the amounts must both be right:
        // the first case reads "Total de registros: 4 2.300,00 210,00 2.200,00 1.990,00".
        EXPECT_EQ(linhas.filter(QStringLiteral("Total de registros:")).constFirst(),
                  QStringLiteral("Total de registros: %1 %2").arg(c.contratos.size()).arg(u8(c.totais)));
        EXPECT_EQ(dmReport.cds_locacoes.dst().sql(), frame);
    }
    // A contract's row: both parties, contract dates, rent, fee and owner's part.
    escolher(filtro->RgSituacao, P::Todas);
    // The last case left the range 2 to 3, which would keep contract 1 out of the listing read
    // next.
    filtro->EdtCodigoIni->clear();
    filtro->EdtCodigoFim->clear();
    QTest::mouseClick(filtro->BtnImprimir, Qt::LeftButton);
    // The owner shown is the property's, 10, although the contract names 11. After the rent come
    // the tenant's payment day 5, the fee of 10% and its 90,00, the owner's payment day 10, then
    // 900,00 and 900 - 90 = 810,00.
    EXPECT_EQ(Linhas(*filtro).filter(QStringLiteral("INQUILINO A")).constFirst(),
              u8("1 10 DONO UM 20 INQUILINO A 01/01/2024 31/12/2026 1.000,00 5 10,00 90,00 10 900,00 810,00"));
}

// The values of each row read for the whole listing at once are those the
// read per contract gives: each fee level (the property's commission, its
// owner's, the settings'), a fixed fee, contract fees in owner entries and
// receipt items with a negative part counting nothing.
TEST_F(RelatoriosLocacoesTest, ValoresLidosDeUmaVezSaoOsDeCadaContrato)
{
    // Sends each contract down another path. Contract 1 uses its property's 7.5%, contract 2 its
    // property owner's 9%, contract 3 falls through property and owner to the settings, and
    // contract 4 keeps its own 8% but has a fixed fee of 30.
    for (const char *sql : {
             "update IMOVEIS set IM_TAXASPROPRIETARIO = 'N', IM_COMISSAOLOCACAO = 7.5 where IM_CODIGO = 1",
             "update IMOVEIS set IM_TAXASPROPRIETARIO = 'S' where IM_CODIGO in (2, 3)",
             "update CLIENTES set CL_TAXASCONFIGURACOES = 'N', CL_COMISSAOLOCACAO = 9 where CL_CODIGO = 11",
             "update CLIENTES set CL_TAXASCONFIGURACOES = 'S' where CL_CODIGO = 10",
             "update LOCACOES set LO_TAXASIMOVEL = 'S' where LO_CODIGO in (1, 2, 3)",
             "update LOCACOES set LO_TAXAADMVALOR = 30 where LO_CODIGO = 4",
             "insert into LANCPRO (LP_CODIGO, LP_LOCACAO, LP_VALOR, LP_TAXACONTR) values (1, 1, 150, 'S')",
             "insert into LANCPRO (LP_CODIGO, LP_LOCACAO, LP_VALOR, LP_TAXACONTR) values (2, 1, 50, 'S')",
             "insert into LANCPRO (LP_CODIGO, LP_LOCACAO, LP_VALOR, LP_TAXACONTR) values (3, 1, 999, 'N')",
             "insert into LANCPRO (LP_CODIGO, LP_LOCACAO, LP_VALOR, LP_TAXACONTR) values (4, 2, -20, 'S')",
             "insert into RECIBPRO (RP_CODIGO, RP_LOCACAO) values (1, 1)",
             "insert into DREPRO (DRP_RECIBO, DRP_ITEM, DRP_LOCACAO, DRP_VALOR, DRP_TAXACONTR) values (1, 1, 1, 80, 'S')",
             "insert into DREPRO (DRP_RECIBO, DRP_ITEM, DRP_LOCACAO, DRP_VALOR, DRP_TAXACONTR) values (1, 2, 2, 60, 'S')",
         })
        m.executar(u8(sql));
    // The settings record is put in edit state before the value is set and posted before the
    // changes are applied. The 11 given here is the percentage expected for contract 3.
    m.dm.cds_configuracoes.edit();
    m.dm.cds_configuracoes.field(QStringLiteral("CF_TAXAADM")).setValue(11);
    m.dm.cds_configuracoes.post();
    m.dm.AplicarAlteracoes(m.dm.cds_configuracoes);

    auto filtro = abrir();
    Cadeia &lista = dmReport.cds_locacoes;
    const QString frame = lista.dst().sql();
    // Opens and closes the dataset on each call, so the fields are worked out again and a
    // difference between two calls comes from how the values were obtained.
    const auto valores = [&] {
        QStringList linhas;
        // Sorts by code, because the lists are compared position by position.
        lista.setIndexFieldNames(QStringLiteral("LO_CODIGO"));
        lista.open();
        for (lista.first(); !lista.eof(); lista.next()) {
            QStringList l;
            for (const char *campo : {"LO_CODIGO", "PercentualTaxa", "ValorTaxa", "ValorAPagar", "ValorTaxaContr"})
                l << lista.field(QString::fromLatin1(campo)).displayText();
            // An empty last field still leaves the separating space at the end of the line, which
            // the comparison without the contract fee relies on.
            linhas << l.join(u' ');
        }
        lista.close();
        return linhas;
    };
    const QStringList porContrato = valores();
    // Contract 1: 7.5% of 900 is 67,50, leaving 832,50, and its contract fees are 150 + 50 + 80 =
    // 280, without the 999 marked 'N'. Contract 2 counts 60 and not 40, since the -20 adds
    // nothing. Contract 4 still shows 8,00, but the fixed 30 is what is deducted from 500.
    EXPECT_EQ(porContrato, (QStringList{u8("1 7,50 67,50 832,50 280,00"), u8("2 9,00 72,00 728,00 60,00"),
                                        u8("3 11,00 0,00 0,00 0,00"), u8("4 8,00 30,00 470,00 0,00")}));
    // From here the values come from one read for the whole listing. The line above was filled
    // before this call, so it is the independent reference.
    dmReport.LerValoresContratos(frame, {});
    EXPECT_EQ(valores(), porContrato);
    // Read once: what changes afterwards is not read again until forgotten.
    m.executar(QStringLiteral("delete from LANCPRO"));
    // The owner entries are gone from the table, yet contract 1 still shows 280,00: the kept
    // values are in use and not a new query.
    EXPECT_EQ(valores(), porContrato);
    dmReport.EsquecerValoresContratos();
    // With the kept values dropped, the deletion shows: 150 and 50 are gone and just the receipt
    // item of 80 remains. The other fields do not depend on those entries.
    EXPECT_EQ(valores().first(), u8("1 7,50 67,50 832,50 80,00"));

    // Read for a listing that does not show the contract fee: the fee stays
    // empty, the rest as before.
    dmReport.LerValoresContratos(frame, {}, false);
    QStringList semTaxa;
    // Keeps the first four fields of the reference and an empty fifth. Those four are still valid
    // after the deletion, which touched the contract fee alone.
    for (const QString &l : porContrato)
        semTaxa << l.section(u' ', 0, 3) + u' ';
    EXPECT_EQ(valores(), semTaxa);
    // Drops the values kept by the last read, so the module is not left holding a set without the
    // contract fee.
    dmReport.EsquecerValoresContratos();
}

// The running number appears in the order by payment day and must disappear when another order is
// chosen on the same form.
TEST_F(RelatoriosLocacoesTest, NumeracaoPorDiaDePagamentoSoNessaOrdem)
{
    auto filtro = abrir();
    escolher(filtro->RGOrdem, P::DiaPgtoLocatario);
    QTest::mouseClick(filtro->BtnImprimir, Qt::LeftButton);
    // Number, then the contract: 1, 2 on day 5 and again on day 10.
    QStringList inicio;
    // Takes the first two words of a row, the number and the contract code, so "2 4" is the second
    // contract of its day and has code 4.
    for (const QString &l : Linhas(*filtro).filter(QStringLiteral("INQUILINO ")))
        inicio << l.section(QLatin1Char(' '), 0, 1);
    // Contracts 1 and 2 are paid on day 5, 3 and 4 on day 10; the number starts again at 1 when
    // the day changes.
    EXPECT_EQ(inicio, (QStringList{QStringLiteral("1 1"), QStringLiteral("2 2"), QStringLiteral("1 3"), QStringLiteral("2 4")}));
    EXPECT_EQ(Linhas(*filtro).filter(u8("Ordenado por Dia Pgto Locatário")).size(), 1);

    escolher(filtro->RGOrdem, P::NomeLocatario);
    QTest::mouseClick(filtro->BtnImprimir, Qt::LeftButton);
    // Reading the code from the first word works again because the number column is gone. Tenant B
    // has contracts 2 and 4, so they come between A's 1 and C's 3.
    EXPECT_EQ(Contratos(*filtro), (QList<int>{1, 2, 4, 3}));
}

// Walks the types that have a format or a date filter and checks rows, title and paper together.
// An empty contract list marks a case that must end in a message instead of a PDF.
TEST_F(RelatoriosLocacoesTest, EnderecosTelefonesESegurosComSeusFiltrosDeData)
{
    struct Caso
    {
        int tipo;
        int formato;
        // State given to the date check box. It is applied just for the types that show the box,
        // so its value in the first three cases has no effect.
        bool intervalo;
        const char *ini;
        const char *fim;
        QList<int> contratos;
        const char *titulo;
        const char *pagina;  // page size
    };
    // Contract 1's fire insurance falls due on 01/12/2025, inside the period, and contract 4's on
    // 30/06/2026, outside it. The rent-guarantee insurance of contract 2 is due on 01/03/2026, a
    // month after the end, so that case prints nothing until the period is turned off.
    const Caso casos[] = {
        {P::Enderecos, P::Retrato, true, "", "", {1, 2, 3, 4}, "Relatório de Locações com Endereços", "595 x 842"},
        {P::Enderecos, P::Paisagem, true, "", "", {1, 2, 3, 4}, "Relatório de Locações com Endereços", "842 x 595"},
        {P::Telefones, 0, true, "", "", {1, 2, 3, 4}, "Relatório de Locações com Telefones e Fiadores", "595 x 842"},
        // Insurance: the due date in the period, or any insured contract.
        {P::SeguroIncendio, P::PorData, true, "01/02/2025", "01/02/2026", {1}, "Relatório de Locações com Seguro Incêndio",
         "842 x 595"},
        {P::SeguroIncendio, P::PorData, false, "", "", {1, 4}, "Relatório de Locações com Seguro Incêndio", "842 x 595"},
        {P::SeguroFianca, 0, true, "01/02/2025", "01/02/2026", {}, "", ""},
        {P::SeguroFianca, 0, false, "", "", {2}, "Relatório de Locações com Seguro Fiança", "842 x 595"},
    };
    auto filtro = abrir();
    dialogos.aceitarTodos();
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.tipo << ' ' << c.formato << ' ' << c.intervalo);
        dialogos.limpar();
        // Emptied per case, so that a size of one means this click printed and no earlier listing
        // can be read by mistake.
        filtro->pdfs.clear();
        // The type comes first: it decides whether the format and date boxes are shown, and the
        // two conditions below depend on that.
        escolher(filtro->RGTipo, c.tipo);
        if (filtro->GBFormato->isVisible())
            escolher(filtro->RGFormato, c.formato);
        if (filtro->CBIntervaloData->isVisible()) {
            filtro->CBIntervaloData->setChecked(c.intervalo);
            filtro->EdtDataIni->setText(QString::fromLatin1(c.ini));
            filtro->EdtDataFim->setText(QString::fromLatin1(c.fim));
        }
        QTest::mouseClick(filtro->BtnImprimir, Qt::LeftButton);
        if (c.contratos.isEmpty()) {
            EXPECT_TRUE(filtro->pdfs.isEmpty());
            EXPECT_EQ(dialogos.textos(), QStringList{u8("Os critérios não resultam em um relatório válido ou a tabela está vazia.")});
            // No PDF was made, so the checks on its rows, title and paper are skipped.
            continue;
        }
        ASSERT_EQ(filtro->pdfs.size(), 1) << dialogos.textos().join('|').toStdString();
        EXPECT_EQ(Contratos(*filtro), c.contratos);
        EXPECT_EQ(Linhas(*filtro).filter(u8(c.titulo)).size(), 1);
        // A4 in points: 595 wide by 842 high upright, the two swapped for landscape.
        EXPECT_EQ(leitura::TamanhoPaginaPdf(filtro->pdfs.last()), QString::fromLatin1(c.pagina));
    }
}

// Compares whole rows, so a column that moves, goes missing or takes its value from another table
// is noticed. The code range typed for the first listing stays for the second.
TEST_F(RelatoriosLocacoesTest, ColunasDosEnderecosTelefonesEFiadores)
{
    auto filtro = abrir();
    escolher(filtro->RGTipo, P::Enderecos);
    escolher(filtro->RGFormato, P::Paisagem);
    // Both ends are needed for a range; 1 to 1 leaves the single contract whose row is compared.
    filtro->EdtCodigoIni->setText(QStringLiteral("1"));
    filtro->EdtCodigoFim->setText(QStringLiteral("1"));
    QTest::mouseClick(filtro->BtnImprimir, Qt::LeftButton);
    // value(0) gives an empty string when no row matches, so the comparison fails with a readable
    // message.
    const QString endereco = Linhas(*filtro).filter(QStringLiteral("INQUILINO A")).value(0);
    // The property's district, city and state, not the correspondence city.
    EXPECT_EQ(endereco, u8("1 DONO UM INQUILINO A RUA A 100 900,00 01/01/2024 31/12/2026 CENTRO CURITIBA PR "
                           "4133330001//41999990003 /4133331111/"));

    escolher(filtro->RGTipo, P::Telefones);
    QTest::mouseClick(filtro->BtnImprimir, Qt::LeftButton);
    const QStringList linhas = Linhas(*filtro);
    const qsizetype contrato = linhas.indexOf(linhas.filter(QStringLiteral("INQUILINO A")).value(0));
    ASSERT_GE(contrato, 0);
    // The two lines right after the contract's row, which shows that the guarantors are printed
    // beneath it and in this order. Missing phones leave their captions in place.
    EXPECT_EQ(linhas.mid(contrato + 1, 2),
              (QStringList{u8("Fiador: FIADOR X Fone Res.: Fone Com.: Fone Cel.: 41988887777"),
                           u8("Fiador: FIADOR Y Fone Res.: Fone Com.: Fone Cel.:")}));
    // Counted over the whole listing, so there is no third guarantor line elsewhere.
    EXPECT_EQ(linhas.filter(QStringLiteral("Fiador:")).size(), 2);
}

// Covers the renewal format of the fire insurance, which has its own captions, title, order and
// columns, and then checks that going back to the format by date restores the captions.
TEST_F(RelatoriosLocacoesTest, SegurosARenovarPorVencimentoMaisRecentePrimeiro)
{
    auto filtro = abrir();
    escolher(filtro->RGTipo, P::SeguroIncendio);
    escolher(filtro->RGFormato, P::ARenovar);
    EXPECT_EQ(filtro->LblDataIni->text(), QStringLiteral("De:"));
    EXPECT_EQ(filtro->LblDataFim->text(), u8("Até: "));
    EXPECT_EQ(filtro->CBIntervaloData->text(), QStringLiteral("Seguros a Renovar"));
    // The proposed start is one year before the clock's date of 1 February 2026.
    EXPECT_EQ(filtro->EdtDataIni->text(), QStringLiteral("01/02/2025"));
    // Moved to the end of the year so that contract 4's policy, due on 30/06/2026, comes in next
    // to the one due on 01/12/2025.
    filtro->EdtDataFim->setText(QStringLiteral("31/12/2026"));
    QTest::mouseClick(filtro->BtnImprimir, Qt::LeftButton);
    const QStringList linhas = Linhas(*filtro);
    EXPECT_EQ(linhas.filter(u8("Relatório De Seguros a Renovar")).size(), 1);
    EXPECT_EQ(linhas.filter(u8("Ordenado por Data de Vencimento")).size(), 1);
    EXPECT_EQ(linhas.filter(u8("SEGUROS VENCIDOS ATÉ A DATA 31/12/2026")).size(), 1);
    QStringList apolices;
    // These rows do not show the tenant, so Contratos() would find none. They begin with the
    // owner's name instead.
    for (const QString &l : linhas) {
        if (l.startsWith(QStringLiteral("DONO ")))
            apolices << l;
    }
    ASSERT_EQ(apolices.size(), 2);
    // The later due date comes first, so SI-4 precedes SI-1. The amounts are checked by their
    // beginning alone, and the end of the row separately.
    EXPECT_TRUE(apolices.at(0).startsWith(u8("DONO UM SI-4 30/06/2026 BRASA SA 150"))) << apolices.at(0).toStdString();
    EXPECT_TRUE(apolices.at(0).endsWith(u8("RUA A 100 4"))) << apolices.at(0).toStdString();
    // This policy has no amounts recorded, so the address follows the insurer directly.
    EXPECT_EQ(apolices.at(1), u8("DONO UM SI-1 01/12/2025 FOGO SA RUA A 100 1"));

    escolher(filtro->RGFormato, P::PorData);
    EXPECT_EQ(filtro->LblDataIni->text(), QStringLiteral("Inicial"));
    EXPECT_EQ(filtro->CBIntervaloData->text(), QStringLiteral("Intervalo de Data"));
    // The box starts checked: this click clears it and disables the date edits, and the second one
    // brings them back.
    QTest::mouseClick(filtro->CBIntervaloData, Qt::LeftButton);
    EXPECT_FALSE(filtro->EdtDataIni->isEnabled());
    QTest::mouseClick(filtro->CBIntervaloData, Qt::LeftButton);
    EXPECT_TRUE(filtro->EdtDataFim->isEnabled());
}

// Checks the groups with their rows as one block, then how the code and the situation narrow this
// listing, whose treatment of a lone first code differs from that of the values listing.
TEST_F(RelatoriosLocacoesTest, TiposDeGarantiaPorGrupoComODonoDoContrato)
{
    auto filtro = abrir();
    escolher(filtro->RGTipo, P::Garantia);
    QTest::mouseClick(filtro->BtnImprimir, Qt::LeftButton);
    ASSERT_EQ(filtro->pdfs.size(), 1) << dialogos.textos().join('|').toStdString();
    const QStringList linhas = Linhas(*filtro);
    EXPECT_EQ(leitura::TamanhoPaginaPdf(filtro->pdfs.last()), QStringLiteral("842 x 595"));
    EXPECT_EQ(linhas.filter(u8("Relatório de Tipos de Garantia")).size(), 1);
    // Looks for a line that is exactly the group's heading, and the comparison below starts there.
    const qsizetype inicio = linhas.indexOf(u8("Caução"));
    ASSERT_GE(inicio, 0) << linhas.join('\n').toStdString();
    // Four headings, each with one contract, in alphabetical order of the guarantee. Contract 4
    // has fire insurance but falls under "Nenhuma". Contracts 1 and 4 share property 1, yet show
    // DONO DOIS and DONO UM, since the owner is the one recorded in the contract.
    EXPECT_EQ(linhas.mid(inicio, 8),
              (QStringList{u8("Caução"), u8("3 DONO UM INQUILINO C RUA C 300 Não 2.000,00"), u8("Fiador"),
                           u8("1 DONO DOIS INQUILINO A RUA A 100 Sim"), u8("Nenhuma"), u8("4 DONO UM INQUILINO B RUA A 100 Não"),
                           u8("Seguro Fiança"), u8("2 DONO DOIS INQUILINO B RUA B 200 Não SF-2 01/03/2026 GARANTE SA")}));

    // The first code alone applies here; the situation too.
    filtro->EdtCodigoIni->setText(QStringLiteral("2"));
    QTest::mouseClick(filtro->BtnImprimir, Qt::LeftButton);
    // Works as a lower limit: 1 drops out, and 3, 4 and 2 remain in the order of their groups and
    // not of their codes.
    EXPECT_EQ(Contratos(*filtro), (QList<int>{3, 4, 2}));
    escolher(filtro->RgSituacao, P::Normais);
    QTest::mouseClick(filtro->BtnImprimir, Qt::LeftButton);
    // The running contracts are 1 and 4; the code still typed removes 1.
    EXPECT_EQ(Contratos(*filtro), QList<int>{4});
}

// Applies the three kinds of filter on one form and prints them through different types, to show
// that the filter survives a change of type and reaches both the rows and the heading.
TEST_F(RelatoriosLocacoesTest, MarcadosFiltroGenericoEEspecialChegamAsLinhasEAoRotulo)
{
    auto filtro = abrir();
    // Nothing marked: the instructions' question, declined.
    marcar({});
    // The answer is set before the click, because the question is asked while the click is being
    // handled.
    dialogos.responder(Dialogos::Nao);
    QTest::mouseClick(filtro->BtnMarcados, Qt::LeftButton);
    ASSERT_EQ(dialogos.pedidos().size(), 1);
    EXPECT_EQ(dialogos.ultimo().texto, u8("Procedimento vazio. Deseja abrir a tela de instruções de uso?"));
    EXPECT_FALSE(filtro->pnFiltro->isVisible());
    // Removes the expected question, so the check at the end covers the dialogs of the rest of the
    // test.
    dialogos.limpar();

    marcar({2, 4});
    QTest::mouseClick(filtro->BtnMarcados, Qt::LeftButton);
    EXPECT_EQ(filtro->lblFiltro->text(), u8("Locações Selecionadas"));
    struct Caso
    {
        int tipo;
        QList<int> contratos;
    };
    // The same marks give 2, 4 by code and 4, 2 under the guarantees, where "Nenhuma" comes before
    // "Seguro Fiança".
    for (const Caso &c : {Caso{P::Valores, {2, 4}}, Caso{P::Enderecos, {2, 4}}, Caso{P::Garantia, {4, 2}}}) {
        SCOPED_TRACE(c.tipo);
        escolher(filtro->RGTipo, c.tipo);
        QTest::mouseClick(filtro->BtnImprimir, Qt::LeftButton);
        EXPECT_EQ(Contratos(*filtro), c.contratos);
        if (c.tipo != P::Valores) {
            EXPECT_EQ(Linhas(*filtro).filter(u8("Ordenado por Código da Locação | Locações Selecionadas")).size(), 1);
        }
    }
    EXPECT_TRUE(filtro->pnFiltro->isVisible());

    filtro->AplicarFiltro(QStringLiteral("CL.CL_CODIGO = 21"), u8("Locatário igual a 21"));
    escolher(filtro->RGTipo, P::Telefones);
    QTest::mouseClick(filtro->BtnImprimir, Qt::LeftButton);
    // Tenant 21 has contracts 2 and 4, the same pair as the marks, so the label in the next check
    // is what shows that the new condition is in force.
    EXPECT_EQ(Contratos(*filtro), (QList<int>{2, 4}));
    EXPECT_EQ(Linhas(*filtro).filter(u8("Locatário igual a 21")).size(), 1);

    // The special filter's owner criterion: the property's owner or a participant.
    QTimer::singleShot(0, [] {
        auto *especial = qobject_cast<TFrm_FiltroLocacoesEspecial *>(QApplication::activeModalWidget());
        ASSERT_NE(especial, nullptr);
        QTest::keyClicks(especial->EdtCodigo[CriteriosLocacoes::Proprietario], QStringLiteral("11"));
        QTest::mouseClick(especial->BtnAplicar, Qt::LeftButton);
    });
    QTest::mouseClick(filtro->BtnFiltrarEspecial, Qt::LeftButton);
    escolher(filtro->RGTipo, P::Valores);
    QTest::mouseClick(filtro->BtnImprimir, Qt::LeftButton);
    // Owner 11 has property 2, let in contract 2. Contract 1 names 11 as its own owner but is not
    // listed, so the criterion goes by the property.
    EXPECT_EQ(Contratos(*filtro), QList<int>{2});
    EXPECT_TRUE(dialogos.pedidos().isEmpty()) << dialogos.textos().join('|').toStdString();
}

// Covers the two inputs refused before printing: a code that is not a number, and an impossible
// date for the two insurance types.
TEST_F(RelatoriosLocacoesTest, CodigoQueNaoEInteiroEDataInvalidaDoSeguroNaoImprimem)
{
    auto filtro = abrir();
    dialogos.aceitarTodos();
    // Typed key by key, as a user would, so the edit itself must let the letter through for the
    // message to be reached.
    QTest::keyClicks(filtro->EdtCodigoIni, QStringLiteral("12a"));
    QTest::mouseClick(filtro->BtnImprimir, Qt::LeftButton);
    ASSERT_FALSE(dialogos.pedidos().isEmpty());
    EXPECT_EQ(dialogos.ultimo().texto, u8("12a não é um código inteiro válido!"));
    EXPECT_EQ(dialogos.ultimo().titulo, u8("[ATENÇÃO]"));
    EXPECT_TRUE(filtro->pdfs.isEmpty());
    // Removes the bad code, so that the date is the one wrong input in the loop below.
    filtro->EdtCodigoIni->clear();
    dialogos.limpar();

    for (int tipo : {P::SeguroIncendio, P::SeguroFianca}) {
        SCOPED_TRACE(tipo);
        dialogos.limpar();
        escolher(filtro->RGTipo, tipo);
        // Set after the type is chosen, so that whatever dates the type puts on screen are
        // replaced by this one.
        filtro->EdtDataIni->setText(QStringLiteral("31/02/2026"));
        QTest::mouseClick(filtro->BtnVisualizar, Qt::LeftButton);
        EXPECT_TRUE(filtro->pdfs.isEmpty());
        ASSERT_EQ(dialogos.pedidos().size(), 1);
        EXPECT_EQ(dialogos.ultimo().texto, u8("Data Inválida. Por favor, informe uma data válida"));
        EXPECT_EQ(dialogos.ultimo().titulo, u8("Atenção (Data)"));
        // The preview button was used, and a refused listing must not leave the flag set for the
        // next print.
        EXPECT_FALSE(filtro->PreVisualizar);
    }
}

// Opens the filter from the menu and steps through the six types inside its modal loop, checking
// what each one shows and that the special filter's button is not covered.
TEST_F(RelatoriosLocacoesTest, ItemDoMenuETiposMostramOsControlesDeCada)
{
    QMainWindow janela;
    auto *area = new QMdiArea(&janela);
    janela.setCentralWidget(area);
    RegistroJanelas registro;
    // Gives the window this test's dmReport, so the query text compared before and after is the
    // one the window used.
    RegistrarJanelasLocacoes(registro, [this] { return ModulosLocacoes{&m.dm, nullptr, &dmReport}; });
    bool cadastroModal = false;
    AcoesPrincipal acoes(&janela, area, cadastroModal, registro);
    janela.show();
    const QString antes = dmReport.cds_locacoes.dst().sql();
    QAction *item = janela.findChild<QAction *>(QStringLiteral("Locacoes1"));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    // Proves that the callback below ran to the point of finding the window; otherwise its checks
    // would be skipped unnoticed.
    bool visto = false;
    // Posted before trigger(), which does not return while the filter is open.
    QTimer::singleShot(0, [&] {
        auto *f = qobject_cast<TFrm_FiltroLocacoes *>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        visto = true;
        EXPECT_EQ(f->windowTitle(), u8("LOCAÇÕES - Relatório"));
        EXPECT_EQ(f->LblTitulo->text(), u8("Relatório de Locações"));
        struct Caso
        {
            int tipo;
            bool ordem, formato, situacao, datas;
            const char *formatos;
        };
        // The captions change just for the fire insurance. The rent-guarantee case right after it
        // therefore also checks that the usual ones come back, although that type hides the format
        // box.
        const Caso casos[] = {
            {P::Valores, true, false, true, false, "&Retrato|&Paisagem"},
            {P::Enderecos, false, true, true, false, "&Retrato|&Paisagem"},
            {P::Telefones, false, false, true, false, "&Retrato|&Paisagem"},
            {P::SeguroIncendio, false, true, false, true, "Por Data|A Renovar"},
            {P::SeguroFianca, false, false, false, true, "&Retrato|&Paisagem"},
            {P::Garantia, false, false, true, false, "&Retrato|&Paisagem"},
        };
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.tipo);
            escolher(f->RGTipo, c.tipo);
            // The first button stands for the whole group of orders, which the values listing
            // alone shows.
            EXPECT_EQ(f->RGOrdem.at(0)->isVisible(), c.ordem);
            EXPECT_EQ(f->GBFormato->isVisible(), c.formato);
            EXPECT_EQ(f->GBSituacao->isVisible(), c.situacao);
            EXPECT_EQ(f->GBDatas->isVisible(), c.datas);
            EXPECT_EQ(f->RGFormato.at(0)->text() + QLatin1Char('|') + f->RGFormato.at(1)->text(), u8(c.formatos));
            EXPECT_TRUE(f->BtnFiltrarEspecial->isVisible());
            EXPECT_TRUE(f->BtnMarcados->isVisible());
            // The special filter sits whole in the window, clear of every
            // control the type shows (the six orders of the values listing
            // make that panel the tallest).
            QApplication::processEvents();
            // Compared with an empty list instead of a count, so a failure prints the names of the
            // overlapping controls, or "fora" when the button leaves the window.
            EXPECT_EQ(ControlesSobrepostos(*f, f->BtnFiltrarEspecial), QStringList());
            // One picture per type, with the type's number in its name. The temporary byte array
            // lives until the end of this statement, so the pointer is valid during the call.
            capturar(*f, QStringLiteral("filtrolocacoes_tipo%1").arg(c.tipo).toLatin1().constData());
        }
        // Ends the modal loop so that trigger() returns.
        QTest::keyClick(f, Qt::Key_Escape);
    });
    item->trigger();
    EXPECT_TRUE(visto);
    // Checked once the window is closed: after six changes of type the shared query must read as
    // it did before the filter was opened.
    EXPECT_EQ(dmReport.cds_locacoes.dst().sql(), antes);
}

} // namespace relatorioslocacoes

/*
 * Drives the income statement filter through real clicks and keys and checks the statements it
 * lays out. FiltroIRCapturado takes the place of the screen or printer and keeps each document;
 * Paginas turns it into lines of text to compare. The Tela fixture prepares the data, a fixed
 * clock and a recorder for the message boxes, and remembers two query texts. Printing alters those
 * texts in a data module that outlives the print, so textosRestaurados checks after printing that
 * they are back; otherwise one filter would leak into the next report.
 */
#include "Captura.h"
#include "DimobTeste.h"
#include "EscolhaConsulta.h"
#include "EsperaModal.h"
#include "GravadorDialogos.h"
#include "LeituraArquivos.h"
#include "RelogioTeste.h"

#include "common/data/UDMReport.h"
#include "common/data/UDMSearch.h"
#include "common/forms/RegistroJanelas.h"
#include "common/forms/UFiltroLocacoesEspecial.h"
#include "common/reports/URelPai.h"
#include "platform/report/Saidas.h"
#include "receipts/JanelasRecibos.h"
#include "receipts/declarations/UFiltroIR.h"
#include "shell/AcoesPrincipal.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace filtroir_teste {

// The filter with its statements kept as laid out instead of shown.
class FiltroIRCapturado : public TFrm_FiltroIR
{
public:
    using TFrm_FiltroIR::TFrm_FiltroIR;

    // Both lists grow together, one entry per print, so equal indexes belong to the same print.
    QList<rel::Documento> documentos;
    QList<bool> previas;

protected:
    void EmitirRelatorio(TFrm_RelPaiSimples &relatorio) override
    {
        // Gerar lays out the pages without showing them. PreVisualizar is read at this moment, as
        // it tells a preview from a direct print.
        documentos << relatorio.Gerar();
        previas << PreVisualizar;
    }
};

// A click on a check or radio box's indicator, which a box wider than its text
// needs (its middle takes no click).
void clicar(QAbstractButton *caixa)
{
    QTest::mouseClick(caixa, Qt::LeftButton, {}, QPoint(8, caixa->height() / 2));
}

// Each page as its bands' texts, one line per band.
QList<QStringList> Paginas(const rel::Documento &d)
{
    QList<QStringList> paginas;
    for (const rel::Pagina &p : d.paginas) {
        QStringList linhas;
        for (const rel::BandaImpressa &b : p.bandas) {
            QStringList textos;
            // Empty texts are skipped, so a missing fee or a hidden column leaves no gap: "Aluguel
            // 540,00 01/2024 540,00" is a rent without a fee.
            for (const rel::ItemImpresso &i : b.itens)
                if (!i.texto.isEmpty())
                    textos << i.texto;
            linhas << textos.join(u' ');
        }
        paginas << linhas;
    }
    return paginas;
}

// The DIMOB year, plus: the fees of rental 2's rents (one for 03/24, two for
// 04/24), a discount of −50,00 marked for the declaration on 04/24, and a
// rental 3 without any item.
struct Tela
{
    // The order matters: busca and rel are built on the data module, and the form, declared after
    // them, is destroyed before them. The form itself is created in the constructor, once the data
    // is complete.
    DataModuloTeste m;
    TDMSearch busca{m.dm};
    TDMReport rel{m.dm};
    GravadorDialogos dialogos;
    // With February 2025 as today, the form opens with the year 2024, the one the portfolio
    // covers.
    RelogioTeste relogio{QDate(2025, 2, 10)};
    std::unique_ptr<FiltroIRCapturado> tela;
    QString sqlLocacoes;
    QString sqlItens;

    Tela()
    {
        DimobTeste::Carteira(m);
        struct Item
        {
            int recibo, item;
            const char *descricao, *valor, *dimob;
        };
        // Rental, owner, reference month and dates are copied from the receipt, so the new items
        // match its rent. A receipt number that does not exist would insert nothing, without an
        // error.
        for (const Item &i : {Item{6, 2, "Taxa Adm sobre aluguel mes 03/24", "-40", "N"}, Item{7, 2, "Taxa Adm sobre aluguel mes 04/24", "-50", "N"},
                              Item{7, 3, "Taxa Adm sobre aluguel mes 04/24", "-30", "N"}, Item{7, 4, "Desconto concedido", "-50", "S"}})
            m.executar(QStringLiteral("insert into DREPRO (DRP_RECIBO, DRP_ITEM, DRP_LOCACAO, DRP_TIPO, DRP_DESCRICAO, DRP_VALOR, DRP_VALORPAGO, "
                                      "DRP_MESREF, DRP_PROPRIETARIO, DRP_LANCARDIMOB, DRP_TAXACONTR, DRP_VENCIMENTO) "
                                      "select %1, %2, RP_LOCACAO, 'L', '%3', %4, %4, RP_MESREF, RP_PROPIETARIO, '%5', 'N', RP_DATAPGTO "
                                      "from RECIBPRO where RP_CODIGO = %1")
                           .arg(i.recibo)
                           .arg(i.item)
                           .arg(QLatin1String(i.descricao), QLatin1String(i.valor), QLatin1String(i.dimob)));
        // Without items this rental must not produce a page.
        m.executar(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_PROPRIETARIO, LO_EXCLUIDA) "
                                  "values (3, 2, 20, 11, 'N')"));
        m.executar(QStringLiteral("update CLIENTES set CL_EXCLUIDO = 'N'"));
        // The roles decide which codes each look-up accepts. Client 20 is a tenant but not an
        // owner, which a later test uses as an invalid owner code.
        m.executar(QStringLiteral("update CLIENTES set CL_PROPIETARIO = 'S' where CL_CODIGO in (10, 11, 30)"));
        m.executar(QStringLiteral("update CLIENTES set CL_LOCATARIO = 'S' where CL_CODIGO in (20, 21)"));
        // Has to come before the form is created, as the form shows these details when it opens
        // and the page headings print them.
        m.executar(QStringLiteral("update CONFIGURACOES set CF_RAZAOIMOB = 'Imobiliária Ágil Ltda', CF_CNPJ = '11222333000181', "
                                  "CF_CPFRESP = '52998224725', CF_ENDERECOIMOB = 'AV. PAULISTA, 1000', CF_BAIRROIMOB = 'BELA VISTA', "
                                  "CF_CIDADEIMOB = 'SÃO PAULO', CF_UFIMOB = 'SP', CF_CEPIMOB = '01310100', CF_FONE = '1133334444', "
                                  "CF_CRECI = 'J-12345'"));
        // Taken before anything is printed, to have the base texts to compare with.
        sqlLocacoes = rel.cds_locacoesIR.dst().sql();
        sqlItens = rel.cds_DRePro2.dst().sql();
        tela = std::make_unique<FiltroIRCapturado>(nullptr, m.dm, rel);
        tela->show();
        // A widget reports focus only in an active window, and several tests check the focus.
        QApplication::setActiveWindow(tela.get());
    }

    void digitar(QLineEdit *edit, const QString &texto)
    {
        // Types as a user would: empties the field, starts at the first position, and leaves with
        // Tab, since the code is checked and completed on leaving. The explicit cursor position
        // matters for dates, which are given as digits only, such as 01042024.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        edit->setCursorPosition(0);
        QTest::keyClicks(edit, texto);
        QTest::keyClick(edit, Qt::Key_Tab);
    }

    void visualizar() { QTest::mouseClick(tela->BtnVisualizar, Qt::LeftButton); }

    // Both query texts are as before the print.
    void textosRestaurados()
    {
        EXPECT_EQ(rel.cds_locacoesIR.dst().sql(), sqlLocacoes);
        EXPECT_EQ(rel.cds_DRePro2.dst().sql(), sqlItens);
    }
};

} // namespace filtroir_teste
using namespace filtroir_teste;

TEST(FiltroIR, DeclaracaoDoProprietarioUmaPaginaPorProprietarioComSeusItens)
{
    Tela t;
    t.visualizar();
    ASSERT_EQ(t.tela->documentos.size(), 1);
    EXPECT_EQ(t.tela->previas, QList<bool>{true});
    t.textosRestaurados();
    // A reference into the list of documents: the next print appends to that list and may move it,
    // so doc must not be used after that.
    const rel::Documento &doc = t.tela->documentos.first();
    const QList<QStringList> paginas = Paginas(doc);
    // The co-owned property: one page per owner; rental 3 has no item, no page.
    ASSERT_EQ(paginas.size(), 3);
    const QStringList &jose = paginas.at(0);
    EXPECT_TRUE(jose.contains(QStringLiteral("Declaramos que o proprietário: JOSÉ DA CONCEIÇÃO CPF: 529.982.247-25 Alocado por: "
                                             "ANA INQUILINA CPF: 111.444.777-35 Recebeu os valores subescritos referente a locação do "
                                             "seguinte imóvel: ")
                                  + DimobTeste::EnderecoLongo
                                  + QStringLiteral(" Compl: CENTRO SÃO PAULO SP 01310-100 Início Contrato: 15/02/2023 Descrição Valor "
                                                   "Taxa Adm. Venc/Pgto Valor Pago")))
        << jose.join(u'\n').toStdString();
    // Pagamento hidden; the 12/23 and 02/24 rents have no fee item: empty, not counted.
    const QStringList itensJose{"Aluguel 540,00 01/2024 540,00",       "Aluguel 540,00 60,00 01/2024 540,00", "Aluguel 540,00 03/2024 540,00",
                                "Aluguel 540,00 12/2024 540,00",       "Reembolso IPTU 100,00 0,00 12/2024 100,00",
                                "Totais: 2.260,00 60,00 2.260,00"};
    // Takes the six bands before the last one: five items and the totals. 4 x 540 + 100 =
    // 2.260,00, while the fee total is the 60,00 of the only rent that has one.
    EXPECT_EQ(jose.mid(jose.size() - 7, 6), itensJose) << jose.join(u'\n').toStdString();
    EXPECT_TRUE(paginas.at(1).join(u' ').contains(QStringLiteral("Declaramos que o proprietário: MARIA SÓCIA CPF:")));
    EXPECT_TRUE(paginas.at(1).contains(QStringLiteral("Aluguel 360,00 01/2024 360,00")));
    EXPECT_TRUE(paginas.at(1).contains(QStringLiteral("Totais: 360,00 0,00 360,00")));
    // 03/24 takes its one fee item, 04/24 the sum of its two.
    const QStringList &patrimonial = paginas.at(2);
    EXPECT_TRUE(patrimonial.join(u' ').contains(QStringLiteral("PATRIMONIAL ALFA LTDA CNPJ: 11.222.333/0001-81 Alocado por: COMERCIO BETA SA "
                                                               "CNPJ: 11.444.777/0001-61")));
    // A rent without a fee item shows nothing, but other entries such as the discount show 0,00.
    // The totals include the discount: 500 + 1.000 - 50 = 1.450,00, fees 40 + 80 = 120,00, paid
    // 500 + 900 - 50 = 1.350,00.
    const QStringList itensPatrimonial{"Aluguel 500,00 40,00 03/2024 500,00", "Aluguel 1.000,00 80,00 04/2024 900,00",
                                       "Desconto concedido -50,00 0,00 04/2024 -50,00", "Totais: 1.450,00 120,00 1.350,00"};
    EXPECT_EQ(patrimonial.mid(patrimonial.size() - 5, 4), itensPatrimonial) << patrimonial.join(u'\n').toStdString();
    // Title and company details belong on each page, since each page is handed over as a statement
    // of its own.
    for (const QStringList &p : paginas) {
        EXPECT_TRUE(p.first().contains(QStringLiteral("Declaração de Rendimento de Aluguéis")));
        EXPECT_TRUE(p.first().contains(QStringLiteral("Imobiliária Ágil Ltda AV. PAULISTA, 1000, BELA VISTA, SÃO PAULO - SP CEP: 01310-100 "
                                                      "Fone: 1133334444 CNPJ: 11.222.333/0001-81 CPF: 529.982.247-25 CRECI: J-12345")))
            << p.first().toStdString();
    }

    // The same statement as a PDF read back.
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("ir.pdf"));
    ASSERT_TRUE(rel::SalvarPdf(doc, pdf));
    // Copies the PDF for viewing when VELQ_CAPTURAS names a folder; without it the test leaves
    // nothing behind.
    if (const QString capturas = qEnvironmentVariable("VELQ_CAPTURAS"); !capturas.isEmpty())
        QFile::copy(pdf, capturas + QStringLiteral("/declaracao_proprietario.pdf"));
    EXPECT_EQ(leitura::PaginasPdf(pdf), 3);
    // Line breaks and repeated blanks depend on how the PDF is read, so they are reduced to single
    // blanks before comparing.
    const QString texto = leitura::TextoPdf(pdf, 1).simplified();
    for (const char *trecho : {"Declaração de Rendimento de Aluguéis", "Declaramos que o proprietário:", "JOSÉ DA CONCEIÇÃO", "Alocado por:",
                               "Totais: 2.260,00 60,00 2.260,00", "Reembolso IPTU 100,00 0,00 12/2024 100,00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(trecho))) << trecho << "\n" << texto.toStdString();
    // The blank after the word matters: a visible column caption would be followed by the next
    // one.
    EXPECT_FALSE(texto.contains(QStringLiteral("Pagamento "))) << texto.toStdString();

    // "Pagamento" shown, by payment date, one owner: the main owner's rentals,
    // one statement for each of their owners.
    clicar(t.tela->CBOcultarData);
    // Button 0 orders by payment date; the form starts with button 1.
    clicar(t.tela->RGOrdemData->button(0));
    clicar(t.tela->RGFiltro->button(1));
    t.digitar(t.tela->EdtCod, QStringLiteral("10"));
    // Leaving the field pads the code to six digits and fills in the name.
    EXPECT_EQ(t.tela->EdtCod->text(), QStringLiteral("000010"));
    EXPECT_EQ(t.tela->EdtDescr->text(), QStringLiteral("JOSÉ DA CONCEIÇÃO"));
    t.visualizar();
    ASSERT_EQ(t.tela->documentos.size(), 2);
    t.textosRestaurados();
    // Index 1, because the documents of both prints are kept.
    const QList<QStringList> doDono = Paginas(t.tela->documentos.at(1));
    ASSERT_EQ(doDono.size(), 2);
    EXPECT_TRUE(doDono.at(0).join(u' ').contains(QStringLiteral("Taxa Adm. Venc/Pgto Pagamento Valor Pago")));
    // The same rent as in the first print, now with the full payment date between month and paid
    // amount.
    EXPECT_TRUE(doDono.at(0).contains(QStringLiteral("Aluguel 540,00 01/2024 05/01/2024 540,00"))) << doDono.at(0).join(u'\n').toStdString();
    EXPECT_TRUE(doDono.at(1).contains(QStringLiteral("Aluguel 360,00 01/2024 10/01/2024 360,00")));
}

TEST(FiltroIR, DeclaracaoDoLocatarioSomaOsValoresPositivos)
{
    Tela t;
    TFrm_FiltroIR &tela = *t.tela;
    // Model 1 is the tenant's statement and filter 2 the tenant's code; they are set separately,
    // and the last part of this test combines the same model with a property.
    clicar(tela.RGModelo->button(1));
    clicar(tela.RGFiltro->button(2));
    t.digitar(tela.EdtCod, QStringLiteral("21"));
    EXPECT_EQ(tela.EdtDescr->text(), QStringLiteral("COMERCIO BETA SA"));
    // April alone leaves the rent and the discount of 04/24 and shuts out the rent of 03/24.
    t.digitar(tela.EdtDataIni, QStringLiteral("01042024"));
    t.digitar(tela.EdtDataFim, QStringLiteral("30042024"));
    t.visualizar();
    ASSERT_EQ(t.tela->documentos.size(), 1);
    t.textosRestaurados();
    const QList<QStringList> paginas = Paginas(t.tela->documentos.first());
    ASSERT_EQ(paginas.size(), 1);
    const QStringList &p = paginas.first();
    EXPECT_TRUE(p.first().contains(QStringLiteral("Declaração de Pagamento de Aluguéis")));
    EXPECT_TRUE(p.join(u' ').contains(QStringLiteral("Declaramos que o locatário: COMERCIO BETA SA CNPJ: 11.444.777/0001-61 "
                                                     "De propriedade de: PATRIMONIAL ALFA LTDA CNPJ: 11.222.333/0001-81 Pagou os valores")))
        << p.join(u'\n').toStdString();
    // The discount is listed but not subtracted: the total counts positive amounts only, so it is
    // 1.000,00 and not 950,00. The last band is left out of the comparison.
    EXPECT_EQ(p.mid(p.size() - 4, 3),
              (QStringList{"Aluguel 1.000,00", "Desconto concedido -50,00", "Totais: 1.000,00"}))
        << p.join(u'\n').toStdString();
    if (const QString capturas = qEnvironmentVariable("VELQ_CAPTURAS"); !capturas.isEmpty())
        rel::SalvarPdf(t.tela->documentos.first(), capturas + QStringLiteral("/declaracao_locatario.pdf"));

    // The co-owned property by due year: once per owner row, each with the
    // main owner's items.
    clicar(tela.RGFiltro->button(3));
    t.digitar(tela.EdtCod, QStringLiteral("1"));
    EXPECT_EQ(tela.EdtCod->text(), QStringLiteral("000001"));
    EXPECT_EQ(tela.EdtDescr->text(), DimobTeste::EnderecoLongo);
    // Switches from the April dates to the due year, so the dates typed above no longer limit the
    // items.
    clicar(tela.CBAno);
    t.visualizar();
    ASSERT_EQ(t.tela->documentos.size(), 2);
    t.textosRestaurados();
    QStringList donos;
    for (const QStringList &pagina : Paginas(t.tela->documentos.at(1))) {
        const QString texto = pagina.join(u'\n');
        // Cuts the owner's name out of the sentence, from after "De propriedade de: " up to "
        // CPF".
        donos << texto.section(QStringLiteral("De propriedade de: "), 1).section(QStringLiteral(" CPF"), 0, 0);
        EXPECT_TRUE(pagina.contains(QStringLiteral("Reembolso IPTU 100,00"))) << texto.toStdString();
        // The co-owner's page shows 2.260,00 too, not the 360,00 share.
        EXPECT_TRUE(pagina.contains(QStringLiteral("Totais: 2.260,00"))) << texto.toStdString();
    }
    // Sorted because the order of the pages is not what is checked here.
    donos.sort();
    EXPECT_EQ(donos, (QStringList{"JOSÉ DA CONCEIÇÃO", "MARIA SÓCIA"}));
}

TEST(FiltroIR, VerificacoesDaImpressaoPoemOFocoNoCampo)
{
    Tela t;
    TFrm_FiltroIR &tela = *t.tela;
    struct Caso
    {
        const char *nome;
        std::function<void()> preparar;
        QWidget *foco;
        const char *titulo, *texto;
    };
    // Each case sets up one error and names the field that has to receive the focus. The year
    // cases need the year's box checked first, as the year is read only then. 31/02/2024 is
    // complete but does not exist, while "12/20" is cut short.
    const Caso casos[] = {
        {"year checked and empty", [&] { clicar(tela.CBAno); tela.EdtAno->clear(); }, tela.EdtAno, "Erro (Ano)",
         "Ano inválido. Por favor, informe um Ano válido."},
        {"year incomplete", [&] { clicar(tela.CBAno); tela.EdtAno->setText(QStringLiteral("24")); }, tela.EdtAno, "Erro (Ano)",
         "Ano inválido. Por favor, informe um Ano válido."},
        {"a code filter without a code", [&] { clicar(tela.RGFiltro->button(2)); }, tela.EdtCod, "Erro (Código)",
         "Código inválido. Por favor, informe um código válido."},
        {"no such date", [&] { tela.EdtDataIni->setText(QStringLiteral("31/02/2024")); }, tela.EdtDataIni, "Erro (Data)",
         "Data inválida. Por favor, informe uma data válida."},
        {"a date half typed", [&] { tela.EdtDataFim->setText(QStringLiteral("12/20")); }, tela.EdtDataFim, "Erro (Data)",
         "Data inválida. Por favor, informe uma data válida."},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Puts the form back to a valid state, since the cases share it: whole year 2024, dates
        // instead of the due year, no code filter.
        t.tela->SpeedButton1->click();
        // The box is still checked after a year case. Clicking CBData unchecks it, as the two
        // exclude each other.
        if (t.tela->CBAno->isChecked())
            clicar(t.tela->CBData);
        clicar(t.tela->RGFiltro->button(0));
        t.tela->EdtAno->setText(QStringLiteral("2024"));
        c.preparar();
        t.dialogos.limpar();
        // The answer has to be ready before the click, because the message opens while the click
        // is handled.
        t.dialogos.responder(Dialogos::Ok);
        t.visualizar();
        ASSERT_EQ(t.dialogos.pedidos().size(), 1);
        EXPECT_EQ(t.dialogos.ultimo().titulo, QString::fromUtf8(c.titulo));
        EXPECT_EQ(t.dialogos.ultimo().texto, QString::fromUtf8(c.texto));
        EXPECT_TRUE(c.foco->hasFocus());
        EXPECT_TRUE(t.tela->documentos.isEmpty());
        // The refused preview must not leave the flag set, or it would carry over to a later
        // direct print.
        EXPECT_FALSE(t.tela->PreVisualizar);
    }

    // Leaving the code: a client who is not an owner, then nothing typed.
    clicar(tela.RGFiltro->button(1));
    t.dialogos.limpar();
    t.dialogos.responder(Dialogos::Ok);
    // Client 20 exists but is no owner, so the code is refused, the focus returns and no name is
    // shown.
    t.digitar(tela.EdtCod, QStringLiteral("20"));
    EXPECT_EQ(t.dialogos.textos(), QStringList{QStringLiteral("Código inválido. Por favor, informe um código válido.")});
    EXPECT_EQ(t.dialogos.ultimo().titulo, QStringLiteral("Erro (Código)"));
    EXPECT_TRUE(tela.EdtCod->hasFocus());
    EXPECT_TRUE(tela.EdtDescr->text().isEmpty());
    // An old name is put in by hand to show that leaving the code empty clears it.
    tela.EdtDescr->setText(QStringLiteral("ALGUM NOME"));
    t.digitar(tela.EdtCod, QString());
    EXPECT_TRUE(tela.EdtDescr->text().isEmpty());

    // A year with no item: the base form's message, nothing emitted.
    t.dialogos.limpar();
    t.dialogos.responder(Dialogos::Ok);
    // Back to no code filter first; with the empty code left from above, the code message would
    // come instead.
    clicar(tela.RGFiltro->button(0));
    tela.EdtDataIni->setText(QStringLiteral("01/01/2020"));
    tela.EdtDataFim->setText(QStringLiteral("31/12/2020"));
    t.visualizar();
    EXPECT_EQ(t.dialogos.textos(), QStringList{QStringLiteral("Os critérios não resultam em um relatório válido ou a tabela está vazia.")});
    EXPECT_TRUE(t.tela->documentos.isEmpty());
    // The texts have to be restored also when the print ends without a report.
    t.textosRestaurados();
}

TEST(FiltroIR, BotoesAtalhosEFiltros)
{
    Tela t;
    TFrm_FiltroIR &tela = *t.tela;
    // The state right after opening, before any click: last year's dates, no code filter, the
    // owner's model and the payment column hidden.
    EXPECT_EQ(tela.windowTitle(), QStringLiteral("DECLARAÇÃO DE RENDIMENTOS - Relatório"));
    EXPECT_EQ(tela.EdtDataIni->text(), QStringLiteral("01/01/2024"));
    EXPECT_EQ(tela.EdtDataFim->text(), QStringLiteral("31/12/2024"));
    EXPECT_TRUE(tela.CBData->isChecked());
    EXPECT_FALSE(tela.CBAno->isChecked());
    EXPECT_EQ(tela.EdtAno->text(), QStringLiteral("2024"));
    EXPECT_FALSE(tela.EdtAno->isEnabled());
    EXPECT_EQ(tela.RGFiltro->checkedId(), 0);
    EXPECT_FALSE(tela.PnCodigo->isVisible());
    EXPECT_EQ(tela.RGModelo->checkedId(), 0);
    EXPECT_EQ(tela.RGOrdemData->checkedId(), 1);
    EXPECT_TRUE(tela.CBOcultarData->isChecked());
    EXPECT_EQ(tela.edtRazao->text(), QStringLiteral("Imobiliária Ágil Ltda"));
    EXPECT_EQ(tela.edtCNPJ->text(), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(tela.edtCPF->text(), QStringLiteral("529.982.247-25"));
    EXPECT_EQ(tela.edtCEP->text(), QStringLiteral("01310-100"));
    capturar(tela, "filtro_ir");

    // The check boxes exclude each other; the period edits follow the year's box.
    clicar(tela.CBAno);
    EXPECT_FALSE(tela.CBData->isChecked());
    EXPECT_TRUE(tela.EdtAno->isEnabled());
    EXPECT_FALSE(tela.EdtDataIni->isEnabled());
    EXPECT_FALSE(tela.EdtDataFim->isEnabled());
    clicar(tela.CBData);
    EXPECT_FALSE(tela.CBAno->isChecked());
    EXPECT_FALSE(tela.EdtAno->isEnabled());
    EXPECT_TRUE(tela.EdtDataIni->isEnabled());

    // The shortcuts, "Mês Anterior" in January included.
    t.relogio.definir(QDateTime(QDate(2025, 1, 15), QTime(9, 0)));
    struct Atalho
    {
        QPushButton *botao;
        const char *inicio, *fim;
    };
    for (const Atalho &a : {Atalho{tela.SpeedButton1, "01/01/2024", "31/12/2024"}, Atalho{tela.SpeedButton2, "01/01/2025", "31/12/2025"},
                            Atalho{tela.SpeedButton3, "01/12/2024", "31/12/2024"}, Atalho{tela.SpeedButton4, "01/01/2025", "31/01/2025"}}) {
        QTest::mouseClick(a.botao, Qt::LeftButton);
        EXPECT_EQ(tela.EdtDataIni->text() + u' ' + tela.EdtDataFim->text(), QString::fromLatin1(a.inicio) + u' ' + QString::fromLatin1(a.fim))
            << a.botao->text().toStdString();
    }
    // From the 31st of March the previous month has no such day; it has to end on its own last
    // day, the 29th in 2024.
    t.relogio.definir(QDateTime(QDate(2024, 3, 31), QTime(9, 0)));
    QTest::mouseClick(tela.SpeedButton3, Qt::LeftButton);
    EXPECT_EQ(tela.EdtDataFim->text(), QStringLiteral("29/02/2024"));

    // Each code filter with its caption and look-up.
    struct Filtro
    {
        int botao;
        const char *rotulo, *consulta;
    };
    for (const Filtro &f : {Filtro{1, "Proprietário", "PROPRIETÁRIOS - Consulta"}, Filtro{2, "Locatário", "LOCATÁRIOS - Consulta"},
                            Filtro{3, "Imóvel", "IMÓVEIS - Consulta"}}) {
        // A leftover code, to show that changing the filter clears it; a tenant's code would mean
        // someone else as an owner.
        tela.EdtCod->setText(QStringLiteral("9"));
        clicar(tela.RGFiltro->button(f.botao));
        EXPECT_EQ(tela.LblTipo->text(), QString::fromUtf8(f.rotulo));
        EXPECT_TRUE(tela.PnCodigo->isVisible());
        EXPECT_TRUE(tela.EdtCod->text().isEmpty());
        EXPECT_TRUE(tela.EdtCod->hasFocus());
        QString titulo;
        // Prepared before the click, since the look-up is modal and the click returns only after
        // it has closed. The title is filled in meanwhile.
        EscolherNaConsulta(&titulo);
        QTest::mouseClick(tela.BtnPesquisa, Qt::LeftButton);
        EXPECT_EQ(titulo, QString::fromUtf8(f.consulta));
        EXPECT_EQ(tela.EdtCod->text().size(), 6) << tela.EdtCod->text().toStdString();
        EXPECT_FALSE(tela.EdtDescr->text().isEmpty());
        // The look-up took the activation, and the next round checks the focus again.
        QApplication::setActiveWindow(&tela);
    }
    capturar(tela, "filtro_ir_codigo");

    // The special filter: "Filtro" back to "Todos"; an owner criterion over
    // the rental list (owner or participant 30) gives the co-owned rental's
    // two statements; afterwards the list has its base text again.
    const int alturaSemFiltro = tela.height();
    const auto filtrarEspecial = [&] {
        // Has to exist before the click, because the dialog runs inside it. It fills in the
        // criterion and applies it.
        EsperaModal<TFrm_FiltroLocacoesEspecial> especial([](TFrm_FiltroLocacoesEspecial &f) {
            f.EdtCodigo[CriteriosLocacoes::Proprietario]->setText(QStringLiteral("30"));
            f.BtnAplicar->click();
        });
        QTest::mouseClick(tela.BtnFiltrarEspecial, Qt::LeftButton);
        // A failure here leaves only the lambda; the test itself goes on.
        ASSERT_TRUE(especial.executou());
    };
    // The clock still stands in March 2024, where the last-year button would give 2023.
    t.relogio.definir(QDateTime(QDate(2025, 2, 10), QTime(9, 0)));
    t.tela->SpeedButton1->click();
    filtrarEspecial();
    EXPECT_TRUE(tela.pnFiltro->isVisible());
    QTest::mouseClick(tela.btnRemover, Qt::LeftButton);
    EXPECT_FALSE(tela.pnFiltro->isVisible());
    EXPECT_EQ(tela.height(), alturaSemFiltro);
    // Removing the filter by its button restores the texts without a print.
    t.textosRestaurados();
    filtrarEspecial();
    EXPECT_EQ(tela.RGFiltro->checkedId(), 0);
    EXPECT_FALSE(tela.PnCodigo->isVisible());
    EXPECT_TRUE(tela.pnFiltro->isVisible());
    EXPECT_GT(tela.height(), alturaSemFiltro);
    EXPECT_FALSE(tela.lblFiltro->text().isEmpty());
    capturar(tela, "filtro_ir_especial");
    QTest::mouseClick(tela.BtnImprimir, Qt::LeftButton);
    ASSERT_EQ(t.tela->documentos.size(), 1);
    EXPECT_EQ(t.tela->previas, QList<bool>{false});
    EXPECT_EQ(Paginas(t.tela->documentos.first()).size(), 2);
    // The special filter holds for one print: afterwards the panel is gone, the height is back and
    // the base texts are restored.
    EXPECT_FALSE(tela.pnFiltro->isVisible());
    EXPECT_EQ(tela.height(), alturaSemFiltro);
    t.textosRestaurados();

    QTest::mouseClick(tela.BtnFechar, Qt::LeftButton);
    EXPECT_FALSE(tela.isVisible());
}

TEST(FiltroIR, AcaoAbreOFiltroQuandoRegistrado)
{
    DataModuloTeste m;
    TDMSearch busca{m.dm};
    TDMReport rel{m.dm};
    QMainWindow janela;
    auto *area = new QMdiArea(&janela);
    janela.setCentralWidget(area);
    bool cadastroModal = false;
    RegistroJanelas registro;
    new AcoesPrincipal(&janela, area, cadastroModal, registro);
    janela.show();
    QAction *ir = janela.findChild<QAction *>(QStringLiteral("Rel_IR"));
    ASSERT_TRUE(ir);
    // The menu action stays disabled until a window is registered for it, and the registration
    // made afterwards has to enable it.
    EXPECT_FALSE(ir->isEnabled());
    RegistrarJanelasRecibos(registro, [&m] { return &m.dm; }, {});
    EXPECT_TRUE(ir->isEnabled());

    const QString sql = rel.cds_locacoesIR.dst().sql();
    QString titulo;
    // Set up before the trigger, which returns only when the modal form is closed. Escape closes
    // it without printing.
    EsperaModal<TFrm_FiltroIR> fechar([&](TFrm_FiltroIR &tela) {
        titulo = tela.windowTitle();
        QTest::keyClick(&tela, Qt::Key_Escape);
    });
    ir->trigger();
    EXPECT_TRUE(fechar.executou());
    EXPECT_EQ(titulo, QStringLiteral("DECLARAÇÃO DE RENDIMENTOS - Relatório"));
    // Opening and closing the filter must not touch the query text.
    EXPECT_EQ(rel.cds_locacoesIR.dst().sql(), sql);
}

// The stand-alone documents window: receipt, promissory notes and cheques
// written as records of the documents dataset and handed to the report
// templates of "DOCUMENTOS AVULSOS".
#include "Captura.h"
#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "LeituraArquivos.h"
#include "RelogioTeste.h"
#include "common/data/UDMRelatoriosFastReport.h"
#include "common/forms/RegistroJanelas.h"
#include "documents/UPreencheDocumentos.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/report/FonteDataSet.h"
#include "platform/report/Saidas.h"
#include "platform/ui/DbGrid.h"
#include "user_reports/ArquivosRelatorio.h"
#include "user_reports/ModelosEntregues.h"
#include "user_reports/RelatorioUsuario.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace preenchedocumentos_teste {

// The report generator as a stand-in that records the group it was opened
// for and the documents' rows, field by field.
class GeradorGravado : public QDialog
{
public:
    // Static because the window code creates the dialog, so a test has no instance to ask. Groups
    // pile up, one per showing, until SetUp clears them, which lets a test also check how often
    // the dialog opened.
    static inline QStringList grupos;
    // Holds the rows of the latest showing only, one map per row from field name to text. Empty
    // fields are left out, so a missing key means the field was blank.
    static inline QList<QMap<QString, QString>> linhas;

protected:
    // The recording happens on show, so both the "grupo" property and the rows have to be in place
    // before the dialog is shown.
    void showEvent(QShowEvent *evento) override
    {
        QDialog::showEvent(evento);
        grupos << property("grupo").toString();
        linhas.clear();
        // Read through the global data module pointer, which has to be set by the time the dialog
        // shows.
        ds::DataSet &d = DMRelatoriosFastReport->Cds_RecibosTemp;
        // The walk moves the dataset's own cursor and does not put it back, so the current row
        // after a showing is not the one that was current before.
        for (d.first(); !d.eof(); d.next()) {
            QMap<QString, QString> linha;
            for (ds::Field *f : d.fields())
                if (!f->asString().isEmpty())
                    linha.insert(f->name(), f->asString());
            linhas << linha;
        }
        // The zero timer puts the reject off until control is back in an event loop. The show
        // event finishes first, and a modal loop started for the dialog then ends without a user.
        QTimer::singleShot(0, this, &QDialog::reject);
    }
};

// A receipt from a company to a person, paid in another city.
DadosRecibo ReciboDeExemplo()
{
    DadosRecibo d;
    // The flag picks the kind of document: true goes with the 14 digits of a CNPJ, false, as in
    // the issuer below, with the 11 of a CPF. The digits are given bare and come out masked in the
    // row.
    d.pagante = {QStringLiteral("CONSTRUTORA ALFA"), true, QStringLiteral("11222333000181")};
    d.valor = Currency::fromCents(150000);
    d.data = QDate(2024, 1, 5);
    d.referente = QStringLiteral("Aluguel de janeiro");
    d.emitente = {QStringLiteral("JOÃO DA SILVA"), false, QStringLiteral("12345678909")};
    d.endereco = QStringLiteral("AV. BRASIL, 500");
    d.cep = QStringLiteral("91000-100");
    // Differs from the agency's city on purpose of the check: the row's "EmitenteCidade" must be
    // CANOAS while "Local" stays PORTO ALEGRE, so a mix-up of the two would show.
    d.cidade = QStringLiteral("CANOAS");
    d.estado = QStringLiteral("RS");
    return d;
}

class PreencheDocumentos : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before the window exists, so that message boxes are answered by the recorder from
        // the start and no test waits for a click.
        dialogos.aceitarTodos();
        // The window's defaults come from these settings, so they are written before it is built.
        // Documents and postal code are stored as bare digits and expected masked on screen;
        // agency 0123 and its digit 4 are expected joined as 01234.
        banco.executar(QStringLiteral(
            "update CONFIGURACOES set CF_NOMEIMOB = 'IMOBILIÁRIA SOL', CF_ENDERECOIMOB = 'RUA DAS FLORES, 10', CF_CEPIMOB = '90000000', "
            "CF_BAIRROIMOB = 'CENTRO', CF_CIDADEIMOB = 'PORTO ALEGRE', CF_UFIMOB = 'RS', CF_CNPJ = '12345678000190', "
            "CF_COBRANCACODIGOBANCO = '041', CF_COBRANCACODIGOAGENCIA = '0123', CF_COBRANCADIGITOAGENCIA = '4', "
            "CF_COBRANCABANCONUMEROCONTA = '55667-8'"));
        // Leaves the group with exactly the one report inserted next, whatever the test database
        // held, so the generator has something to open for.
        banco.executar(QStringLiteral("delete from RELATORIOS where RL_GRUPO = 'DOCUMENTOS AVULSOS'"));
        banco.executar(QStringLiteral("insert into RELATORIOS (RL_CODIGO, RL_NOME, RL_NOMEARQUIVO, RL_ALTERARLAYOUT, RL_GRUPO) "
                                      "values (900, 'RECIBO', 'Recibo', 'N', 'DOCUMENTOS AVULSOS')"));
        // The lists are static and outlive each test, so the rows of the test before would still
        // be there.
        GeradorGravado::grupos.clear();
        GeradorGravado::linhas.clear();
        RegistroJanelas::Principal().RegistrarJanela(QStringLiteral("TFrm_GeradorRelatorios"), [](QWidget *) { return new GeradorGravado; });
        janela = std::make_unique<TFrm_PreencheDocumentos>();
        janela->show();
    }
    void TearDown() override
    {
        // The window goes first, while the dataset and data modules it works on are still alive;
        // the registration is then taken back so that it does not leak into other tests.
        janela.reset();
        RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_GeradorRelatorios"));
    }

    // Sends real key presses, so input masks and edit handlers take part, which a plain setText
    // would partly skip. The field is emptied and the cursor put at the start so that a mask fills
    // from its first position. An empty text just leaves the field cleared.
    static void digitar(QLineEdit *e, const QString &texto)
    {
        e->selectAll();
        e->del();
        e->setCursorPosition(0);
        QTest::keyClicks(e, texto);
    }
    // QTest delivers the click directly, so the button's handler has returned when this does and
    // the tests can read the recorded rows on the next line.
    void gerar() { QTest::mouseClick(janela->BtnGerar, Qt::LeftButton); }
    // Three notes of 100,00 from 31/01/2024 to MARIA SOUZA, guaranteed by
    // PEDRO AVAL, split into their instalments.
    void tresPromissorias(const QString &cpfBeneficiario = {})
    {
        // The beneficiary's CPF is optional: left out, the notes are made with that edit empty.
        TFrm_PreencheDocumentos &j = *janela;
        j.PageControl1->setCurrentWidget(j.TSPromissorias);
        digitar(j.EdtValorProm, QStringLiteral("100,00"));
        digitar(j.EdtQtdeParcelas, QStringLiteral("3"));
        j.EdtPrimeiroVencimento->setText(QStringLiteral("31/01/2024"));
        j.EdtBeneficiario->setText(QStringLiteral("MARIA SOUZA"));
        j.EdtBeneficiarioCPF->setText(cpfBeneficiario);
        j.EdtAvalista->setText(QStringLiteral("PEDRO AVAL"));
        j.EdtAvalistaCPF->setText(QStringLiteral("98765432100"));
        // Splits 10000 cents by 3: 3333 each makes 9999, and the cent left over goes to the last
        // note, giving 33,33, 33,33 and 33,34.
        QTest::mouseClick(j.BtnGerarParcelas, Qt::LeftButton);
    }
    // A crossed cheque of 250,50 to FORNECEDOR X, added to the rows.
    void umCheque()
    {
        // The cheques page must already be the current one. Showing it puts the bank defaults
        // back, and the click needs a visible button.
        TFrm_PreencheDocumentos &j = *janela;
        digitar(j.EdtValorCheque, QStringLiteral("250,50"));
        j.EdtNominal->setText(QStringLiteral("FORNECEDOR X"));
        j.EdtReferenteCheque->setText(QStringLiteral("NF 123"));
        j.CkCruzado->setChecked(true);
        j.EdtDataCheque->setText(QStringLiteral("10/01/2024"));
        QTest::mouseClick(j.BtnIncluirCheque, Qt::LeftButton);
    }
    // What a delivered template prints over the documents' rows, as the PDF
    // reads, blanks made single.
    QString textoImpresso(const QString &modelo)
    {
        relusr::EscreverModelosEntregues();
        const relusr::Carregado carregado = relusr::CarregarRelatorio(relusr::CaminhoRelatorio(modelo));
        // The error is returned as if it were the printed text, so the caller's search for a
        // fragment fails and shows the reason.
        if (!carregado.modelo)
            return carregado.erro;
        // Must outlive the report, which is given its address under the name "Recibos".
        rel::FonteDataSet linhas(relatorios.Cds_RecibosTemp);
        relusr::RelatorioUsuario relatorio(*carregado.modelo, {{QStringLiteral("Recibos"), &linhas}});
        const QString pdf = pasta.filePath(modelo + QStringLiteral(".pdf"));
        if (!rel::SalvarPdf(relatorio.gerar(), pdf))
            return QStringLiteral("sem PDF");
        guardarPdf(pdf, qPrintable(QStringLiteral("modelo_") + modelo));
        // Line breaks and runs of blanks become one space, so an expected fragment may span
        // several printed lines.
        return leitura::TextoPdf(pdf).simplified();
    }
    // Counts the live dataset, so it also works when the generator did not open and nothing was
    // recorded.
    int linhasDocumentos() const { return relatorios.Cds_RecibosTemp.recordCount(); }

    // Declared before the report data module, which is built from its dm member. Members are
    // destroyed in reverse order, so the database outlives it.
    DataModuloTeste banco;
    GravadorDialogos dialogos;
    // Fixes today at the end of a month in a leap year, which makes the month arithmetic of the
    // due dates visible.
    RelogioTeste relogio{QDate(2024, 1, 31)};
    TDMRelatoriosFastReport relatorios{banco.dm};
    // A pointer rather than a plain member, because the window may only be built in SetUp after
    // the settings are written, and must go in TearDown before the other members.
    std::unique_ptr<TFrm_PreencheDocumentos> janela;
    QTemporaryDir pasta;
};

} // namespace preenchedocumentos_teste
using namespace preenchedocumentos_teste;

TEST_F(PreencheDocumentos, DefaultsAreTheAgencyAndTodayAndThePersonTypeSetsLabelAndMask)
{
    TFrm_PreencheDocumentos &j = *janela;
    EXPECT_EQ(j.PageControl1->currentWidget(), j.TSRecibos);
    EXPECT_EQ(j.EdtData->text(), "31/01/2024");
    EXPECT_EQ(j.EdtLocal->text(), "PORTO ALEGRE");
    EXPECT_EQ(j.EdtEmitente->text(), "IMOBILIÁRIA SOL");
    // Id 1 is the company and id 0 the person, in this and the other person type groups.
    EXPECT_EQ(j.RGPessoaEmitente->checkedId(), 1);
    EXPECT_EQ(j.LblCPF->text(), "CNPJ");
    EXPECT_EQ(j.EdtCPF->text(), "12.345.678/0001-90");
    EXPECT_EQ(j.EdtCEP->text(), "90000-000");
    EXPECT_EQ(j.EdtEstado->text(), "RS");
    EXPECT_EQ(j.RGPessoa->checkedId(), 0);
    EXPECT_EQ(j.LblPaganteCPF->text(), "CPF");
    // The notes: issued today, first due in a month, one note, the agency issuing.
    EXPECT_EQ(j.EdtDataEmissao->text(), "31/01/2024");
    // One month after 31/01 would be 31/02, so the date falls back to the last day of February,
    // the 29th in 2024.
    EXPECT_EQ(j.EdtPrimeiroVencimento->text(), "29/02/2024");
    EXPECT_EQ(j.EdtQtdeParcelas->text(), "1");
    EXPECT_EQ(j.EdtEmitenteProm->text(), "IMOBILIÁRIA SOL");
    EXPECT_EQ(j.LblEmitentePromCPF->text(), "CNPJ");

    struct Caso
    {
        QButtonGroup *grupo;
        QLabel *rotulo;
        QLineEdit *documento;
    };
    // Each group goes to company and back to person on the same edit. Typing 14 digits and then 11
    // shows that the mask itself is swapped, not only the label.
    for (const Caso &c : {Caso{j.RGPessoa, j.LblPaganteCPF, j.EdtPaganteCPF},
                          Caso{j.RGPessoaBeneficiario, j.LblBeneficiarioCPF, j.EdtBeneficiarioCPF}}) {
        c.grupo->button(1)->click();
        EXPECT_EQ(c.rotulo->text(), "CNPJ");
        digitar(c.documento, QStringLiteral("11222333000181"));
        EXPECT_EQ(c.documento->text(), "11.222.333/0001-81");
        c.grupo->button(0)->click();
        EXPECT_EQ(c.rotulo->text(), "CPF");
        digitar(c.documento, QStringLiteral("12345678909"));
        EXPECT_EQ(c.documento->text(), "123.456.789-09");
    }
}

TEST_F(PreencheDocumentos, TheReceiptIsOneRowInWordsForTheTemplates)
{
    TFrm_PreencheDocumentos &j = *janela;
    j.Preencher(ReciboDeExemplo());
    capturarEmTelaPequena(j, "documentos_avulsos_recibo");
    gerar();
    // Comparing the whole list also proves that one click opened the generator just once.
    ASSERT_EQ(GeradorGravado::grupos, QStringList{"DOCUMENTOS AVULSOS"});
    ASSERT_EQ(GeradorGravado::linhas.size(), 1);
    // The map is compared whole, so a field filled by mistake fails the test as much as a missing
    // one. "Local" is not part of the sample data: it is the window's default.
    const QMap<QString, QString> esperado{
        {"Valor", "R$ 1.500,00"},
        {"Pagante", "CONSTRUTORA ALFA"},
        {"PaganteCPF", "CNPJ: 11.222.333/0001-81"},
        {"ValorExtenso", "um mil e quinhentos reais"},
        {"Referente", "Aluguel de janeiro"},
        {"Local", "PORTO ALEGRE"},
        {"Data", "05 de Janeiro de 2024"},
        {"Emitente", "JOÃO DA SILVA"},
        {"EmitenteCPF", "CPF: 123.456.789-09"},
        {"EmitenteEndereco", "AV. BRASIL, 500"},
        {"EmitenteCEP", "91000-100"},
        {"EmitenteCidade", "CANOAS"},
        {"EmitenteEstado", "RS"},
    };
    EXPECT_EQ(GeradorGravado::linhas.first(), esperado);

    // A second receipt replaces the first; a payer without a document leaves its field empty.
    j.EdtPaganteCPF->clear();
    // The recorder drops blank fields, so the missing key below means that not even the "CNPJ: "
    // prefix was written on its own.
    gerar();
    ASSERT_EQ(GeradorGravado::linhas.size(), 1);
    EXPECT_FALSE(GeradorGravado::linhas.first().contains("PaganteCPF"));
}

TEST_F(PreencheDocumentos, PromissoryNotesCarryAThirdEachAndDueDatesMonthByMonth)
{
    TFrm_PreencheDocumentos &j = *janela;
    EXPECT_EQ(j.PageControlPromissorias->currentWidget(), j.TSModelo);
    // Making the instalments also turns the inner pages from the model to the list of notes.
    tresPromissorias(QStringLiteral("12345678909"));
    EXPECT_EQ(j.PageControlPromissorias->currentWidget(), j.TSParcelas);
    ASSERT_EQ(j.GridParcelas->model()->rowCount(), 3);
    EXPECT_EQ(j.GridParcelas->model()->headerData(0, Qt::Horizontal).toString(), "Parcela");

    gerar();
    ASSERT_EQ(GeradorGravado::linhas.size(), 3);
    // Each date is counted from the first one, not from the note before: 31 January, then 29
    // February, then 31 March again. Adding a month to 29 February would have given 29 March.
    const char *vencimentos[] = {"31 de Janeiro de 2024", "29 de Fevereiro de 2024", "31 de Março de 2024"};
    // The notes add up to 100,00: the last carries the remainder cent, in its own words.
    const char *valores[] = {"33,33", "33,33", "33,34"};
    const char *extensos[] = {"trinta e três reais e trinta e três centavos", "trinta e três reais e trinta e três centavos",
                              "trinta e três reais e trinta e quatro centavos"};
    for (int k = 0; k < 3; ++k) {
        const QMap<QString, QString> &l = GeradorGravado::linhas.at(k);
        // Notes carry the bare number, where receipts and cheques store "R$ " with it; the note's
        // template prints the sign itself.
        EXPECT_EQ(l.value("Valor"), valores[k]);
        EXPECT_EQ(l.value("ValorExtenso"), QString::fromUtf8(extensos[k]));
        EXPECT_EQ(l.value("Parcelas"), QStringLiteral("%1/3").arg(k + 1));
        EXPECT_EQ(l.value("Vencimento"), QString::fromUtf8(vencimentos[k]));
        // In a note the beneficiary travels in the "Pagante" fields and the agency stays in
        // "Emitente".
        EXPECT_EQ(l.value("Pagante"), "MARIA SOUZA");
        EXPECT_EQ(l.value("PaganteCPF"), "CPF: 123.456.789-09");
        EXPECT_EQ(l.value("Avalista_1"), "PEDRO AVAL");
        EXPECT_EQ(l.value("Avalista_Cpf"), "98765432100") << "digits, for the template's mask";
        EXPECT_EQ(l.value("Data"), "31 de Janeiro de 2024");
        EXPECT_EQ(l.value("Emitente"), "IMOBILIÁRIA SOL");
        EXPECT_EQ(l.value("EmitenteCPF"), "CNPJ: 12.345.678/0001-90");
    }
    // The date in words follows the due date of its own row, here the second note's 29 February,
    // while "Data" is the issue date and the same on all three.
    EXPECT_EQ(GeradorGravado::linhas.at(1).value("DataExt"), "Aos 29 dias do mês de Fevereiro de 2024");
}

TEST_F(PreencheDocumentos, BadCountsAndDatesStopWithTheirMessageAndLeaveTheNotes)
{
    TFrm_PreencheDocumentos &j = *janela;
    j.PageControl1->setCurrentWidget(j.TSPromissorias);
    digitar(j.EdtValorProm, QStringLiteral("90"));
    digitar(j.EdtQtdeParcelas, QStringLiteral("2"));
    QTest::mouseClick(j.BtnGerarParcelas, Qt::LeftButton);
    // These two notes are the baseline: every refused attempt below must leave the count at 2.
    ASSERT_EQ(linhasDocumentos(), 2);

    for (const char *quantidade : {"", "0"}) {
        // Emptied on each round so that the size of 1 counts this attempt's message alone.
        dialogos.limpar();
        digitar(j.EdtQtdeParcelas, QString::fromLatin1(quantidade));
        QTest::mouseClick(j.BtnGerarParcelas, Qt::LeftButton);
        ASSERT_EQ(dialogos.pedidos().size(), 1) << quantidade;
        EXPECT_EQ(dialogos.ultimo().texto, "Por favor, informe a quantidade de parcelas.");
        EXPECT_EQ(dialogos.ultimo().titulo, "Parcelas");
        EXPECT_EQ(linhasDocumentos(), 2) << "the series made before stays";
        // "Gerar" has to refuse the bad count as well, so the generator must not open over the old
        // notes.
        gerar();
        EXPECT_TRUE(GeradorGravado::grupos.isEmpty());
    }

    // A valid count again, so that the dates are the only thing left to stop the generation.
    digitar(j.EdtQtdeParcelas, QStringLiteral("2"));
    struct Caso
    {
        QLineEdit *data;
        const char *mensagem;
    };
    for (const Caso &c : {Caso{j.EdtDataEmissao, "Por favor, informe uma data de emissão válida."},
                          Caso{j.EdtPrimeiroVencimento, "Por favor, informe uma data de vencimento válida."}}) {
        const QString antes = c.data->text();
        // Well formed but not in the calendar, so a check of the pattern alone would let it
        // through.
        c.data->setText(QStringLiteral("31/02/2024"));
        gerar();
        EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8(c.mensagem));
        EXPECT_TRUE(GeradorGravado::grupos.isEmpty());
        // The good date is put back, otherwise the next case would stop at this field and never
        // reach its own message.
        c.data->setText(antes);
    }
    // "Gerar Parcelas" refuses a malformed first due date too, the notes made before kept.
    dialogos.limpar();
    // Two dates run together, too long to be one. It is set directly because typing might not let
    // such a text through.
    j.EdtPrimeiroVencimento->setText(QStringLiteral("3101202516/01/2027"));
    QTest::mouseClick(j.BtnGerarParcelas, Qt::LeftButton);
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Por favor, informe uma data de vencimento válida.")});
    EXPECT_EQ(linhasDocumentos(), 2);
}

TEST_F(PreencheDocumentos, ChequesAddToTheRowsAlreadyThereAndAllArePrinted)
{
    TFrm_PreencheDocumentos &j = *janela;
    j.PageControl1->setCurrentWidget(j.TSPromissorias);
    digitar(j.EdtValorProm, QStringLiteral("200"));
    digitar(j.EdtQtdeParcelas, QStringLiteral("2"));
    QTest::mouseClick(j.BtnGerarParcelas, Qt::LeftButton);

    // A wrong bank is planted while another page is showing, so the next check proves that the
    // switch itself restores the default.
    j.EdtBanco->setText(QStringLiteral("999"));
    j.PageControl1->setCurrentWidget(j.TSCheques);
    EXPECT_EQ(j.EdtBanco->text(), "041") << "showing the page puts the defaults back";
    EXPECT_EQ(j.EdtAgencia->text(), "01234");
    EXPECT_EQ(j.EdtConta->text(), "55667-8");
    EXPECT_EQ(j.GridCheques->model()->rowCount(), 2) << "the notes are the same rows";

    // No value has been entered yet, so the cheque is refused and the two notes stay as they are.
    QTest::mouseClick(j.BtnIncluirCheque, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, "Por favor, informe o valor do cheque antes de incluir.");
    EXPECT_EQ(dialogos.ultimo().titulo, "Valor");
    EXPECT_EQ(linhasDocumentos(), 2);

    umCheque();
    EXPECT_EQ(linhasDocumentos(), 3);
    // After a cheque is added the edits are ready for the next one: value zero, names empty, and
    // the date back to today instead of the 10/01/2024 just used.
    EXPECT_EQ(j.EdtValorCheque->text(), "0,00");
    EXPECT_TRUE(j.EdtNominal->text().isEmpty());
    EXPECT_TRUE(j.EdtReferenteCheque->text().isEmpty());
    EXPECT_EQ(j.EdtDataCheque->text(), "31/01/2024");
    EXPECT_TRUE(j.CkCruzado->isChecked()) << "the crossed box keeps its state";

    gerar();
    ASSERT_EQ(GeradorGravado::linhas.size(), 3);
    // Compared whole, so no note field such as "Parcelas" or "Vencimento" may turn up in a
    // cheque's row. The payee is stored in "Emitente", and the date goes in twice, in words and in
    // digits.
    const QMap<QString, QString> esperado{
        {"Valor", "R$ 250,50"},
        {"ValorExtenso", "duzentos e cinqüenta reais e cinqüenta centavos"},
        {"Referente", "NF 123"},
        {"Local", "PORTO ALEGRE"},
        {"Data", "10 de Janeiro de 2024"},
        {"DataNormal", "10/01/2024"},
        {"Emitente", "FORNECEDOR X"},
        {"ChequeBanco", "041"},
        {"ChequeAgencia", "01234"},
        {"ChequeConta", "55667-8"},
        {"ChequeCruzado", "S"},
    };
    // The cheque is looked for at the end because it is appended after the two notes.
    EXPECT_EQ(GeradorGravado::linhas.last(), esperado);

    // The delete button removes the current row and goes off with the last.
    ds::DataSet &d = relatorios.Cds_RecibosTemp;
    while (!d.isEmpty()) {
        // Also guards the loop: if the button went off too early, the clicks would remove nothing
        // and the dataset would never empty.
        ASSERT_TRUE(j.BtnExcluirCheque->isEnabled());
        QTest::mouseClick(j.BtnExcluirCheque, Qt::LeftButton);
    }
    EXPECT_FALSE(j.BtnExcluirCheque->isEnabled());

    // With no row "Gerar" makes one cheque of the edits, value unchecked.
    gerar();
    ASSERT_EQ(GeradorGravado::linhas.size(), 1);
    EXPECT_EQ(GeradorGravado::linhas.first().value("Valor"), "R$ 0,00");
}

TEST_F(PreencheDocumentos, WithoutATemplateEveryKindSaysSoAfterWritingItsRows)
{
    // Clears the whole table, so there is no report of any group left to offer.
    banco.executar(QStringLiteral("delete from RELATORIOS"));
    TFrm_PreencheDocumentos &j = *janela;
    for (QWidget *pagina : {j.TSRecibos, j.TSPromissorias, j.TSCheques}) {
        dialogos.limpar();
        j.PageControl1->setCurrentWidget(pagina);
        // The rows are written first and the missing template noticed after, so the dataset is
        // filled although the generator never opens.
        gerar();
        ASSERT_EQ(dialogos.pedidos().size(), 1) << pagina->objectName().toStdString();
        EXPECT_EQ(dialogos.ultimo().texto, "Desculpe, não existem relatórios configurados para este cadastro.");
        EXPECT_EQ(dialogos.ultimo().titulo, "Gerador de Relatórios");
        EXPECT_GE(linhasDocumentos(), 1);
    }
    EXPECT_TRUE(GeradorGravado::grupos.isEmpty());

    // In the cheques mode the page does not matter: the document is a cheque.
    j.DefinirModo(QStringLiteral("CHEQUES"));
    EXPECT_FALSE(j.PageControl1->isTabVisible(j.PageControl1->indexOf(j.TSPromissorias)));
    QTest::keyClick(&j, Qt::Key_Escape);
    EXPECT_FALSE(j.isVisible());
    // The row count is of no use from here on, since the dataset is no longer open.
    EXPECT_FALSE(relatorios.Cds_RecibosTemp.isActive()) << "closing the window closes the documents";
}

// Each kind's rows through its delivered template, as the PDF reads them.
TEST_F(PreencheDocumentos, EachDeliveredTemplatePrintsItsKindsRows)
{
    // Uses EXPECT so that one run reports every missing fragment, each with the full printed text
    // beside it.
    const auto contem = [](const QString &texto, const char *trecho) {
        EXPECT_TRUE(texto.contains(QString::fromUtf8(trecho))) << trecho << "\n" << texto.toStdString();
    };
    TFrm_PreencheDocumentos &j = *janela;
    j.Preencher(ReciboDeExemplo());
    gerar();
    QString texto = textoImpresso(QStringLiteral("Recibo"));
    for (const char *trecho : {"RECIBO R$ 1.500,00",
                               "Recebemos do Sr.(a) CONSTRUTORA ALFA, CNPJ: 11.222.333/0001-81, a importância de R$ 1.500,00 "
                               "(um mil e quinhentos reais), referente a Aluguel de janeiro.",
                               "PORTO ALEGRE, 05 de Janeiro de 2024", "JOÃO DA SILVA CPF: 123.456.789-09", "CANOAS/RS"})
        contem(texto, trecho);

    tresPromissorias();
    capturar(j, "documentos_avulsos_promissorias");
    gerar();
    texto = textoImpresso(QStringLiteral("NotaPromissoria"));
    for (const char *trecho : {"Nº 1/3 R$ 33,33 Vencimento: 31 de Janeiro de 2024",
                               "Nº 2/3 R$ 33,33 Vencimento: 29 de Fevereiro de 2024",
                               "Nº 3/3 R$ 33,34 Vencimento: 31 de Março de 2024",
                               "Aos 29 dias do mês de Fevereiro de 2024 pagarei(emos) por esta única via de NOTA PROMISSÓRIA a "
                               "MARIA SOUZA, ou à sua ordem, a quantia de trinta e três reais e trinta e três centavos",
                               "trinta e três reais e trinta e quatro centavos", "Avalista: PEDRO AVAL 987.654.321-00"})
        contem(texto, trecho);

    // Cheques are added to whatever rows exist, so the three notes would otherwise be printed
    // through the cheque template too.
    while (!relatorios.Cds_RecibosTemp.isEmpty())
        relatorios.Cds_RecibosTemp.deleteRecord();
    // Turned to before the cheque is filled in, because showing the page resets the bank, agency
    // and account.
    j.PageControl1->setCurrentWidget(j.TSCheques);
    umCheque();
    capturar(j, "documentos_avulsos_cheques");
    // With a row already there this adds no other cheque, so the template prints just the one.
    gerar();
    texto = textoImpresso(QStringLiteral("Cheque"));
    for (const char *trecho : {"Banco 041 Agência 01234 Conta 55667-8 R$ 250,50",
                               "Pague por este cheque a quantia de duzentos e cinqüenta reais e cinqüenta centavos",
                               "a FORNECEDOR X ou à sua ordem", "PORTO ALEGRE, 10 de Janeiro de 2024", "Referente: NF 123",
                               "CRUZADO"})
        contem(texto, trecho);
}

// The receivables and payables reports (each option met and missed by the
// fixture's instalments, the dates, the agency, the PDF's totals), the
// instalment receipts' prefill and the receivables card.
#include "../shell/JanelaAcoesTeste.h"
#include "DataModuloTeste.h"
#include "EsperaModal.h"
#include "FiltroEmPdf.h"
#include "GravadorDialogos.h"
#include "LeituraArquivos.h"
#include "RelogioTeste.h"
#include "common/data/UDMReport.h"
#include "common/data/UDMSearch.h"
#include "common/library/DireitosUsuario.h"
#include "documents/UPreencheDocumentos.h"
#include "finance/receivables/ReciboParcelas.h"
#include "finance/receivables/UCad_Contas.h"
#include "finance/receivables/UContasSituacao.h"
#include "finance/receivables/UFiltroContas.h"
#include "finance/receivables/URelContasReceberFicha.h"
#include "platform/report/Saidas.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace relatorioscontas_teste {

// Keeps the rows each report was made of, "account/instalment" in order.
template<class Filtro>
class FiltroLido : public FiltroEmPdf<Filtro>
{
public:
    using FiltroEmPdf<Filtro>::FiltroEmPdf;
    // Stays empty after a refusal: imprimir clears it, and EmitirRelatorio is then not reached.
    QString linhas;

protected:
    // Walks the filtered dataset to note its rows, then hands over to the base class, which still
    // produces the PDF that imprimir reads. Dropping that last call would make each print look
    // like a refusal.
    void EmitirRelatorio(TFrm_RelPaiSimples &relatorio) override
    {
        ds::DataSet &d = *this->dados();
        // One template serves both filters, so the side is told by the columns: CP_CONTA is found
        // in the receivables' data and not in the payables'.
        const bool receber = d.findField(QStringLiteral("CP_CONTA")) != nullptr;
        QStringList l;
        for (d.first(); !d.eof(); d.next())
            l << d.field(receber ? QStringLiteral("CP_CONTA") : QStringLiteral("CGP_CONTA")).asString() + u'/'
                     + d.field(receber ? QStringLiteral("CP_PARCELA") : QStringLiteral("CGP_PARCELA")).asString();
        linhas = l.join(u' ');
        FiltroEmPdf<Filtro>::EmitirRelatorio(relatorio);
    }
};

// Clicks as a user would, so the form's own reactions to the choice run too. The point lies near
// the left edge because a Qt radio button ignores clicks on the empty space beyond its text. The
// id must exist in the group, as the button is used unchecked.
void escolher(QButtonGroup *grupo, int id)
{
    QAbstractButton *b = grupo->button(id);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
}

// Selects the old text first so that the typed keys replace it. Dates are given as eight digits
// without slashes, "31032025".
void digitar(QLineEdit *e, const char *texto)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, QString::fromLatin1(texto));
}

// Each test gets the seeded accounts and a clock set to 1 March 2025, which gives the filter
// windows their default range, the whole of March. Tests print through imprimir and then look at
// the rows in linhas, the text of the PDF and the messages in dialogos.
class RelatoriosContasTest : public ::testing::Test
{
protected:
    RelatoriosContasTest()
    {
        // The recorder answers the message boxes, so a refusal can be checked afterwards without a
        // modal window waiting for a click.
        dialogos.aceitarTodos();
        // US_AGENCIA reads as empty unless a test sets it, which leaves the user free to pick an
        // agency. The other columns read as "S".
        DireitosUsuario::DefinirFonte([this](const QString &coluna) { return direitos.value(coluna, coluna == u"US_AGENCIA" ? QString() : QStringLiteral("S")); });
        // Some instalments are easily misread. 1/2 has a settlement date but only 40 of 100 paid,
        // so it counts as open; 2/1 is due in March and settled in April; 5/1 is due on the 25th
        // and was settled on the 2nd. Payable 2/1 has 20 paid of 60 and no payment date. Changing
        // a date or value here moves rows in several expected texts.
        for (const char *sql : {
                 "insert into AGENCIA (AC_CODIGO, AC_NOME) values (7, 'CENTRO')",
                 "insert into AGENCIA (AC_CODIGO, AC_NOME) values (3, 'NORTE')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (1, 'ANA')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (2, 'BETO')",
                 "insert into FORNECEDORES (FO_CODIGO, FO_NOME) values (1, 'PINTOR')",
                 "insert into CONTASRECEBER (CR_CONTA, CR_CLIENTE, CR_DOCUMENTO, CR_SITUACAO, CR_AGENCIA) values (1, 1, 'LOTE', 'ABERTA', 7)",
                 "insert into CONTASRECEBER (CR_CONTA, CR_CLIENTE, CR_DOCUMENTO, CR_SITUACAO) values (2, 2, 'SERVIÇO', 'INTERROMPIDA')",
                 "insert into CONTASRECEBER (CR_CONTA, CR_CLIENTE, CR_DOCUMENTO, CR_SITUACAO) values (3, 1, '', 'ABERTA')",
                 "insert into CONTASRECEBER (CR_CONTA, CR_CLIENTE, CR_SITUACAO) values (4, 2, 'ABERTA')",
                 "insert into CONTASRECEBER (CR_CONTA, CR_CLIENTE, CR_DOCUMENTO, CR_SITUACAO, CR_AGENCIA) values (5, 1, 'FIM', 'FINALIZADA', 3)",
                 "insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VENCIMENTO, CP_VALOR, CP_BOLETOGERADO) "
                 "values (1, 1, '2025-03-10', 100, 'S')",
                 "insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VENCIMENTO, CP_VALOR, CP_VALORQUITADO, CP_DATAQUITACAO) "
                 "values (1, 2, '2025-03-20', 100, 40, '2025-03-15')",
                 "insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VENCIMENTO, CP_VALOR) values (1, 3, '2025-04-10', 100)",
                 "insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VENCIMENTO, CP_VALOR, CP_VALORQUITADO, CP_DATAQUITACAO) "
                 "values (2, 1, '2025-03-12', 50, 50, '2025-04-05')",
                 "insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VENCIMENTO, CP_VALOR) values (3, 1, '2025-03-15', 10)",
                 "insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VENCIMENTO, CP_VALOR) values (4, 1, '2025-03-15', 10)",
                 "insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VENCIMENTO, CP_VALOR, CP_VALORQUITADO, CP_DATAQUITACAO, "
                 "CP_BOLETOGERADO) values (5, 1, '2025-03-25', 30, 30, '2025-03-02', 'N')",
                 "insert into CONTASPAGAR (CG_CONTA, CG_FORNECEDOR, CG_DOCUMENTO) values (1, 1, 'TINTA')",
                 "insert into CONTASPAGAR (CG_CONTA, CG_FORNECEDOR, CG_DOCUMENTO, CG_AGENCIA) values (2, 1, 'MÃO DE OBRA', 7)",
                 "insert into CONTASPAGARPARC (CGP_CONTA, CGP_PARCELA, CGP_VENCIMENTO, CGP_VALOR) values (1, 1, '2025-03-10', 90)",
                 "insert into CONTASPAGARPARC (CGP_CONTA, CGP_PARCELA, CGP_VENCIMENTO, CGP_VALOR, CGP_VALORQUITADO, CGP_DATAQUITACAO) "
                 "values (1, 2, '2025-03-11', 90, 90, '2025-03-11')",
                 "insert into CONTASPAGARPARC (CGP_CONTA, CGP_PARCELA, CGP_VENCIMENTO, CGP_VALOR, CGP_VALORQUITADO) "
                 "values (2, 1, '2025-03-12', 60, 20)",
                 "insert into CONTASPAGARPARC (CGP_CONTA, CGP_PARCELA, CGP_VENCIMENTO, CGP_VALOR) values (2, 2, '2025-05-10', 60)",
             })
            m.executar(QString::fromUtf8(sql));
    }
    ~RelatoriosContasTest() override { DireitosUsuario::DefinirFonte({}); }

    // Presses the print button and returns the text of the PDF that this press produced, or an
    // empty string if there was none. The count is compared because pdfs also holds the earlier
    // reports; without that, a refusal would return the previous text.
    template<class F>
    QString imprimir(F &f)
    {
        const qsizetype antes = f.pdfs.size();
        f.linhas.clear();
        QTest::mouseClick(f.BtnImprimir, Qt::LeftButton);
        if (f.pdfs.size() == antes)
            return {};
        // simplified() turns line breaks and runs of blanks into single blanks, so a phrase can be
        // searched for however the page lays it out.
        return leitura::TextoPdf(f.pdfs.constLast()).simplified();
    }

    DataModuloTeste m;
    // Built from the data module in m, so it must be declared after it.
    TDMReport dmReport{m.dm};
    RelogioTeste relogio{QDate(2025, 3, 1)};
    GravadorDialogos dialogos;
    QHash<QString, QString> direitos;
};

} // namespace relatorioscontas_teste
using namespace relatorioscontas_teste;

TEST_F(RelatoriosContasTest, EachReceivablesOptionMeetsAndMissesItsInstalments)
{
    FiltroLido<TFrm_FiltroContasReceber> f(nullptr, dmReport);
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("CONTAS A RECEBER - Relatório"));
    EXPECT_EQ(f.EdtDataIni->text(), QStringLiteral("01/03/2025"));
    EXPECT_EQ(f.EdtDataFim->text(), QStringLiteral("31/03/2025"));
    EXPECT_TRUE(f.pnAgenciaBottom->isEnabled());
    // The query as it stands before the first print. It is compared again after each case, to show
    // that one report's conditions do not stay behind for the next.
    const QString base = dmReport.cds_contasreceber.dst().sql();
    // The numbers are button ids and the agency's index in its list; situation 2, agency 0,
    // accounts 0 and slips 2 restrict nothing. "settled" includes 2/1, paid in April, because the
    // range is on the due date. "without slips" takes a null mark (2/1, 1/2) as well as an 'N'
    // (5/1). By settlement, 2/1 drops out and 1/2 enters with its date of 15 March, though only
    // partly paid.
    const struct
    {
        const char *caso;
        int ordem, situacao, agencia, contas, boletos;
        const char *linhas;
    } casos[] = {
        // Empty and null documents (accounts 3 and 4) and April's 1/3 are never listed.
        {"all", 2, 2, 0, 0, 2, "1/1 2/1 1/2 5/1"},
        {"open, a partly settled one too", 2, 0, 0, 0, 2, "1/1 1/2"},
        {"settled", 2, 1, 0, 0, 2, "2/1 5/1"},
        {"no agency", 2, 2, 1, 0, 2, "2/1"},
        {"agency 7", 2, 2, 2, 0, 2, "1/1 1/2"},
        {"open accounts", 2, 2, 0, 1, 2, "1/1 1/2"},
        {"interrupted accounts", 2, 2, 0, 2, 2, "2/1"},
        {"finished accounts", 2, 2, 0, 3, 2, "5/1"},
        {"with slips", 2, 2, 0, 0, 0, "1/1"},
        {"without slips", 2, 2, 0, 0, 1, "2/1 1/2 5/1"},
        // By settlement date: an open instalment never qualifies.
        {"by settlement", 3, 2, 0, 0, 2, "5/1 1/2"},
        {"by account", 0, 2, 0, 0, 2, "1/1 1/2 2/1 5/1"},
        {"by client", 1, 2, 0, 0, 2, "1/1 1/2 5/1 2/1"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // All five options are set in every case, so none depends on what the case before it
        // chose.
        escolher(f.RGOrdemGrupo, c.ordem);
        escolher(f.RGSituacao, c.situacao);
        escolher(f.RgContas, c.contas);
        escolher(f.RgBoletos, c.boletos);
        f.cbAgenciaNome->setCurrentIndex(c.agencia);
        dialogos.limpar();
        imprimir(f);
        EXPECT_EQ(f.linhas, QString::fromLatin1(c.linhas));
        EXPECT_TRUE(dialogos.pedidos().isEmpty());
        EXPECT_EQ(dmReport.cds_contasreceber.dst().sql(), base);
    }
    // Index 0 means no restriction and index 1 the accounts without an agency, so the stored
    // agencies start at 2.
    EXPECT_EQ(f.cbAgenciaNome->itemText(2), QStringLiteral("7  -  CENTRO"));

    // The date group names the settlement when it orders by it; the interval line too.
    escolher(f.RGOrdemGrupo, 3);
    EXPECT_EQ(f.GBData->title(), QStringLiteral(" Recebimento"));
    escolher(f.RGSituacao, 2);
    f.cbAgenciaNome->setCurrentIndex(0);
    escolher(f.RgContas, 0);
    escolher(f.RgBoletos, 2);
    const QString texto = imprimir(f);
    EXPECT_TRUE(texto.contains(QStringLiteral("Recebimento: De 01/03/2025 a 31/03/2025"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Ordenado por Recebimento - TODAS"))) << texto.toStdString();
    escolher(f.RGOrdemGrupo, 2);
    EXPECT_EQ(f.GBData->title(), QStringLiteral(" Vencimento"));
    // The total is the printed values' sum, settled or not, and the count the lines'.
    const QString todas = imprimir(f);
    EXPECT_TRUE(todas.contains(QStringLiteral("Vencimento: De 01/03/2025 a 31/03/2025")));
    EXPECT_TRUE(todas.contains(QStringLiteral("Total de registros: 4"))) << todas.toStdString();
    // The sum is 100 + 50 + 100 + 30 for 1/1, 2/1, 1/2 and 5/1. The partly settled 1/2 counts with
    // its full 100,00, not with the 60,00 still owed.
    EXPECT_TRUE(todas.contains(QStringLiteral("Total: 280,00"))) << todas.toStdString();
}

TEST_F(RelatoriosContasTest, PayablesDatesAndRefusals)
{
    FiltroLido<TFrm_FiltroContasPagar> f(nullptr, dmReport);
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("CONTAS A PAGAR - Relatório"));
    EXPECT_EQ(f.RGSituacao->checkedId(), 0);
    // 2/1 counts as open with 20,00 paid of 60,00, and having no payment date it is absent when
    // the range is on the payment. Account 1 has no agency and account 2 has agency 7. Instalment
    // 2/2 is due in May and stays outside the range throughout.
    const struct
    {
        const char *caso;
        int ordem, situacao, agencia;
        const char *linhas;
    } casos[] = {
        {"open, a partly paid one too", 2, 0, 0, "1/1 2/1"},
        {"paid", 2, 1, 0, "1/2"},
        {"all", 2, 2, 0, "1/1 1/2 2/1"},
        {"no agency", 2, 2, 1, "1/1 1/2"},
        {"agency 7", 2, 2, 2, "2/1"},
        {"by payment", 3, 2, 0, "1/2"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        escolher(f.RGOrdemGrupo, c.ordem);
        escolher(f.RGSituacao, c.situacao);
        f.cbAgenciaNome->setCurrentIndex(c.agencia);
        imprimir(f);
        EXPECT_EQ(f.linhas, QString::fromLatin1(c.linhas));
    }
    EXPECT_EQ(f.GBData->title(), QStringLiteral(" Pagamento"));

    // Dates typed the wrong way round are swapped first.
    escolher(f.RGOrdemGrupo, 2);
    digitar(f.EdtDataIni, "31032025");
    digitar(f.EdtDataFim, "01032025");
    // Taken literally, 31 March to 1 March would match nothing. The fields themselves are
    // rewritten in order, and the rows are again those of the whole month.
    imprimir(f);
    EXPECT_EQ(f.EdtDataIni->text(), QStringLiteral("01/03/2025"));
    EXPECT_EQ(f.EdtDataFim->text(), QStringLiteral("31/03/2025"));
    EXPECT_EQ(f.linhas, QStringLiteral("1/1 1/2 2/1"));

    // A date that is no date: the message and the focus, no report.
    dialogos.limpar();
    digitar(f.EdtDataIni, "31022025");
    EXPECT_TRUE(imprimir(f).isEmpty());
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Data Inválida. Por favor, informe uma data válida")});
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Atenção (Data)"));
    // focusWidget() tells which child the window would give the focus to, so the check holds even
    // when the window is not the active one, unlike hasFocus().
    EXPECT_EQ(f.focusWidget(), f.EdtDataIni);

    // Nothing in the range.
    dialogos.limpar();
    // Typing both dates again also replaces the invalid one left by the step above, so the refusal
    // that follows is about the empty result.
    digitar(f.EdtDataIni, "01012020");
    digitar(f.EdtDataFim, "31012020");
    EXPECT_TRUE(imprimir(f).isEmpty());
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Os critérios não resultam em um relatório válido ou a tabela está vazia.")});
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Atenção (Filtro)"));
}

TEST_F(RelatoriosContasTest, AUserOfAnAgencyIsHeldToIt)
{
    // Agency 7 exists and is preselected at index 2. Agency 9 is not in AGENCIA, so nothing is
    // selected (-1), and printing must end in one message and no rows, not in a report over all
    // the agencies.
    for (const char *agencia : {"7", "9"}) {
        SCOPED_TRACE(agencia);
        // Must be set before the window opens, since the checks that follow are about how it
        // opens.
        direitos[QStringLiteral("US_AGENCIA")] = QString::fromLatin1(agencia);
        FiltroLido<TFrm_FiltroContasReceber> f(nullptr, dmReport);
        f.show();
        EXPECT_FALSE(f.pnAgenciaBottom->isEnabled());
        const bool listada = QByteArray(agencia) == "7";
        EXPECT_EQ(f.cbAgenciaNome->currentIndex(), listada ? 2 : -1);
        dialogos.limpar();
        imprimir(f);
        EXPECT_EQ(f.linhas, listada ? QStringLiteral("1/1 1/2") : QString());
        EXPECT_EQ(dialogos.pedidos().size(), listada ? 0 : 1);
    }
}

TEST_F(RelatoriosContasTest, ReceiptPrefillOfEachPlaceAndSide)
{
    // One record carries the columns of both sides, so the same reader serves receivables and
    // payables. The receivable starts open, with a null settled value and date. The supplier is
    // marked "F" yet has just a CNPJ, which is where the registry and the tabs give different
    // answers.
    QVariantMap linha{{"CR_CONTA", 12},           {"CR_DOCUMENTO", "LOTE 7"},     {"CP_PARCELA", 3},
                      {"CP_VALOR", "100.00"},     {"CP_VALORQUITADO", QVariant()}, {"CP_DATAQUITACAO", QVariant()},
                      {"CL_TIPOPESSOA", "F"},     {"CL_CPF", "12345678901"},      {"CL_CNPJ", "11222333000181"},
                      {"CG_CONTA", 4},            {"CG_DOCUMENTO", "PINTURA"},    {"CGP_PARCELA", 2},
                      {"CGP_VALOR", "90.00"},     {"CGP_VALORQUITADO", "95.00"},  {"CGP_DATAQUITACAO", QDate(2025, 3, 11)},
                      {"FO_CPF", ""},             {"FO_CNPJ", "99888777000166"},  {"FO_TIPOPESSOA", "F"},
                      {"FO_ENDERECO", "RUA A, 1"}, {"FO_CEP", "13000000"},         {"FO_BAIRRO", "CENTRO"},
                      {"CI_NOME", "CAMPINAS"},    {"CI_ESTADO", "SP"}};
    ReciboParcela r;
    // Reads linha by reference, so the changes made to the record further down reach r without
    // building it again.
    r.campo = [&linha](const QString &c) { return linha.value(c); };
    r.nomeMostrado = QStringLiteral("NOME NA TELA");
    // The value and date on the screen are what the two tabs use. The registry takes both from the
    // record: the first expected text has 100,00 and no date.
    r.valorTela = Currency::fromInt(55);
    r.dataTela = QDate(2025, 3, 13);
    r.agencia = {QStringLiteral("IMOBILIÁRIA"), true, QStringLiteral("55666777000199")};
    // Gives value, date and reference, then name, kind and document of the payer and of the
    // issuer. A missing value shows as "-" and a missing date as nothing. Receivables leave the
    // issuer blank, hence the ending "| PF ".
    const auto descrever = [](const DadosRecibo &d) {
        return QStringLiteral("%1|%2|%3|%4 %5 %6|%7 %8 %9")
            .arg(d.valor ? d.valor->toBr() : QStringLiteral("-"), d.data.toString(QStringLiteral("dd/MM")), d.referente, d.pagante.nome,
                 d.pagante.juridica ? QStringLiteral("PJ") : QStringLiteral("PF"), d.pagante.documento, d.emitente.nome,
                 d.emitente.juridica ? QStringLiteral("PJ") : QStringLiteral("PF"), d.emitente.documento);
    };
    const LadoConta &receber = LadoConta::De(LadoConta::Receber);
    const LadoConta &pagar = LadoConta::De(LadoConta::Pagar);
    // The payer changes with the side: the client for a receivable, the agency for a payable,
    // where the supplier becomes the issuer. A batch names the account with "(acumulado)" and
    // leaves out the instalment number.
    const struct
    {
        const LadoConta &lado;
        OrigemRecibo origem;
        const char *esperado;
    } casos[] = {
        {receber, OrigemRecibo::Registro, "100,00||Recebimento conta 12 - Parc 3 Doc LOTE 7|NOME NA TELA PF 12345678901| PF "},
        {receber, OrigemRecibo::Parcela, "55,00|13/03|Recebimento conta 12 - Parc 3 Doc LOTE 7|NOME NA TELA PF 12345678901| PF "},
        {receber, OrigemRecibo::Lote, "55,00|13/03|Recebimento contas (acumulado) 12 Doc LOTE 7|NOME NA TELA PF 12345678901| PF "},
        // The registry shows the instalment's value even when more was paid; no CPF stored means the CNPJ.
        {pagar, OrigemRecibo::Registro,
         "90,00|11/03|Pagamento conta 4 - Parc 2 Doc PINTURA|IMOBILIÁRIA PJ 55666777000199|NOME NA TELA PJ 99888777000166"},
        // The tabs go by the person kind.
        {pagar, OrigemRecibo::Lote,
         "55,00|13/03|Pagamento contas (acumulado) 4 Doc PINTURA|IMOBILIÁRIA PJ 55666777000199|NOME NA TELA PF "},
    };
    for (const auto &c : casos)
        EXPECT_EQ(descrever(PreencherReciboParcela(c.lado, c.origem, r)), QString::fromUtf8(c.esperado));

    // A settled receivable: its settled value and date; a company client.
    linha[QStringLiteral("CP_VALORQUITADO")] = QStringLiteral("60.00");
    linha[QStringLiteral("CP_DATAQUITACAO")] = QDate(2025, 3, 9);
    linha[QStringLiteral("CL_TIPOPESSOA")] = QStringLiteral("J");
    EXPECT_EQ(descrever(PreencherReciboParcela(receber, OrigemRecibo::Registro, r)),
              QStringLiteral("60,00|09/03|Recebimento conta 12 - Parc 3 Doc LOTE 7|NOME NA TELA PJ 11222333000181| PF "));
    // No value to settle leaves the value as the window opens.
    r.valorTela = Currency();
    // A zero on the screen gives an empty optional and not 0,00, so the caller can tell that there
    // is no value to fill in.
    EXPECT_FALSE(PreencherReciboParcela(pagar, OrigemRecibo::Parcela, r).valor.has_value());
    // For a payable the street, postcode and district come from the supplier's columns, and the
    // city and state from CI_NOME and CI_ESTADO.
    const DadosRecibo endereco = PreencherReciboParcela(pagar, OrigemRecibo::Parcela, r);
    EXPECT_EQ(QStringList({endereco.endereco, endereco.cep, endereco.bairro, endereco.cidade, endereco.estado}).join(u'|'),
              QStringLiteral("RUA A, 1|13000000|CENTRO|CAMPINAS|SP"));
}

TEST_F(RelatoriosContasTest, TheScreensReceiptAndCard)
{
    TDMSearch busca{m.dm};
    // Client 1's open instalments: three of 100,00.
    for (const char *sql : {"insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VENCIMENTO, CP_VALOR) values (5, 2, '2025-04-25', 100)",
                            "insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VENCIMENTO, CP_VALOR) values (5, 3, '2025-05-25', 100)",
                            "delete from CONTASRECEBERPARC where CP_CONTA = 1 and CP_PARCELA = 1",
                            "update CONTASRECEBERPARC set CP_VALORQUITADO = 10 where CP_CONTA = 3"})
        m.executar(QString::fromLatin1(sql));
    TFrm_ContasSituacaoCliente j(nullptr, m.dm);
    j.show();
    j.Consultar(QStringLiteral("1"));
    // Stops the test if the list is wrong, because the receipt and the card below are both taken
    // from it.
    ASSERT_EQ(j.lista().recordCount(), 3);

    // "&Recibo" of the single tab fills the documents window.
    QString visto;
    // Must exist before the click. The click opens the window modally and returns once it is
    // closed, so the lambda has to read the fields and reject the window while the click is still
    // running.
    EsperaModal<TFrm_PreencheDocumentos> documentos([&visto](TFrm_PreencheDocumentos &d) {
        visto = d.EdtPagante->text() + u'|' + d.EdtValor->text() + u'|' + d.EdtData->text() + u'|' + d.EdtReferente->text();
        d.reject();
    });
    QTest::mouseClick(j.BtnRecibo, Qt::LeftButton);
    // The receipt is for 1/3, the earliest due of the three. Its date is the clock's today, 1
    // March, and not the due date of 10 April.
    EXPECT_EQ(visto, QStringLiteral("ANA|100,00|01/03/2025|Recebimento conta 1 - Parc 3 Doc LOTE"));

    // The card: the list's rows, "Total: " their values' sum.
    TFrm_RelContasReceberFicha ficha(nullptr, m.dm);
    // The card is given the window's own list, so its total is that of the rows on the screen: 3 ×
    // 100,00 = 300,00.
    ficha.SetDados(j.lista());
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("ficha.pdf"));
    // The file must have been written before its text can be read. It lies in a temporary folder
    // that pasta removes at the end of the test.
    ASSERT_TRUE(rel::SalvarPdf(ficha.Gerar(), pdf));
    const QString texto = leitura::TextoPdf(pdf).simplified();
    EXPECT_TRUE(texto.contains(QStringLiteral("Ficha Contas a Receber")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Cliente: ANA")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Total: 300,00"))) << texto.toStdString();
    // "&Ficha" previews it.
    EsperaModal<QDialog> previa([](QDialog &d) { d.reject(); });
    QTest::mouseClick(j.BtnFicha, Qt::LeftButton);
    // Without this check the test would also pass if the click opened nothing, since the lambda
    // would simply not run.
    EXPECT_TRUE(previa.executou());
}

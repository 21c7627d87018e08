/*
 * Checks the text report that GerarRelatorio builds from a TBoletoRemessa: nine header lines, then
 * a block for the title that ends in a row of dashes. The title comes from tituloRemessa, which
 * fills a complete one that tests may adjust, or from a return file written to a temporary folder
 * and read back with LerRetorno. Where juntar is used, order and blank lines count; the table of
 * cases looks for single lines wherever they stand. The title is added after its last change, and
 * then the report is asked for.
 */
#include "MensagemBoleto.h"

#include "boleto/UBoletoRemessa.h"
#include "boleto/UBoletoTitulo.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace relatorio_teste {

// Amounts are given as Brazilian text, such as "1.234,56", so they can be compared with the report
// lines by eye. The parse result is unwrapped without a check, so pass only text that parseBr
// accepts.
Currency reais(const char *texto)
{
    return Currency::parseBr(QString::fromLatin1(texto)).value();
}

const QString iguais(80, u'=');
const QString tracos(80, u'-');

// Comparing the joined text covers content and order at once, and a failure prints the whole
// report. An entry that itself holds a line break looks the same as two entries after joining.
std::string juntar(const QStringList &linhas)
{
    return linhas.join(u'\n').toStdString();
}

TEST(RelatorioRemessa, SemTitulosSoOCabecalho)
{
    TBoletoRemessa r;
    r.NomeArquivo = QStringLiteral("/tmp/CB010301.REM");
    r.NumeroArquivo = 12;
    r.DataArquivo = QDateTime(QDate(2025, 3, 1), QTime(9, 30, 5));
    r.LayoutArquivo = laCNAB400;
    r.TipoMovimento = tmRemessaTeste;
    // With no titles the report ends at the second row of equals signs, so a title block or a row
    // of dashes after it would fail here. The nine entries also fix the indexes used below: 4 is
    // the date, 5 the layout and 6 the movement.
    EXPECT_EQ(juntar(r.GerarRelatorio()),
              juntar({iguais, QString(), QStringLiteral("Nome do arquivo  : /tmp/CB010301.REM"), QStringLiteral("Número do arquivo: 12"),
                      QStringLiteral("Data do arquivo  : 01/03/2025 09:30:05"), QStringLiteral("Layout do arquivo: CNAB400"),
                      QStringLiteral("Tipo de movimento: Remessa - Teste"), QString(), iguais}));

    // Midnight leaves the time out; the other layouts and movements.
    r.DataArquivo = QDateTime(QDate(2025, 3, 1), QTime(0, 0));
    r.LayoutArquivo = laOutro;
    r.TipoMovimento = tmOutro;
    const QStringList linhas = r.GerarRelatorio();
    EXPECT_EQ(linhas.at(4), QStringLiteral("Data do arquivo  : 01/03/2025"));
    EXPECT_EQ(linhas.at(5), QStringLiteral("Layout do arquivo: Outro"));
    EXPECT_EQ(linhas.at(6), QStringLiteral("Tipo de movimento: Outro"));
}

// A rent title of the generic bank to a tenant who pays from an account of
// the test bank.
void tituloRemessa(TBoletoTitulo &t)
{
    t.Cedente.Nome = QStringLiteral("Imobiliária Exemplo Ltda");
    t.Cedente.TipoInscricao = tiPessoaJuridica;
    t.Cedente.NumeroCPFCGC = QStringLiteral("12345678000199");
    // The blanks around the code must not reach the report, which prints "24680-5": the code is
    // trimmed before the digit is joined to it.
    t.Cedente.CodigoCedente = QStringLiteral(" 24680 ");
    t.Cedente.DigitoCodigoCedente = QStringLiteral("5");
    t.Cedente.ContaBancaria.CodigoAgencia = QStringLiteral("0357");
    t.Cedente.ContaBancaria.NumeroConta = QStringLiteral("24680");
    t.Carteira = QStringLiteral("109");
    t.NossoNumero = QStringLiteral("42");
    t.SeuNumero = QStringLiteral("ALUGUEL 03/2025");
    t.NumeroDocumento = QStringLiteral("00917/03");
    t.DataDocumento = QDate(2025, 3, 1);
    t.DataVencimento = QDate(2025, 3, 10);
    t.ValorDocumento = reais("1.234,56");
    // A daily rate in percent, not an amount: 1.234,56 x 0,033 / 100 = 0,4074, shown as 0,41. The
    // third decimal has to survive in Currency, since 0,03 would give 0,37.
    t.ValorMoraJuros = reais("0,033");
    t.ValorMulta = reais("24,69");
    t.DataMoraJuros = QDate(2025, 3, 11);
    t.DataProtesto = QDate(2025, 3, 25);
    t.Sacado.TipoInscricao = tiPessoaFisica;
    t.Sacado.NumeroCPFCGC = QStringLiteral("12345678901");
    t.Sacado.Nome = QStringLiteral("José Inquilino");
    t.Sacado.Endereco.Rua = QStringLiteral("Rua das Flores");
    t.Sacado.Endereco.Numero = QStringLiteral("120");
    t.Sacado.Endereco.Complemento = QStringLiteral("Apto 3");
    t.Sacado.Endereco.Bairro = QStringLiteral("Centro");
    t.Sacado.Endereco.Cidade = QStringLiteral("Campinas");
    t.Sacado.Endereco.Estado = QStringLiteral("SP");
    t.Sacado.Endereco.CEP = QStringLiteral("13010100");
    t.Sacado.ContaBancaria.Banco.setCodigo(QStringLiteral("990"));
    t.Sacado.ContaBancaria.CodigoAgencia = QStringLiteral(" 1234 ");
    t.Sacado.ContaBancaria.NumeroConta = QStringLiteral("55667");
    t.Sacado.ContaBancaria.DigitoConta = QStringLiteral("8");
    t.Instrucoes = QStringList{QStringLiteral("Não receber após 30 dias"), QStringLiteral("Aluguel de março")};
}

TEST(RelatorioRemessa, TituloDeRemessaEmBlocos)
{
    TBoletoRemessa r;
    r.NomeArquivo = QStringLiteral("CB010301.REM");
    r.NumeroArquivo = 1;
    r.TipoMovimento = tmRemessa;
    TBoletoTitulo t;
    tituloRemessa(t);
    r.Titulos.Adicionar(t);
    const QStringList linhas = r.GerarRelatorio();
    ASSERT_GT(linhas.size(), 9);
    // DataArquivo is not set in this test. The label stays with nothing after it, so the header
    // keeps its nine lines and the body still starts at index 9.
    EXPECT_EQ(linhas.at(4), QStringLiteral("Data do arquivo  : "));
    // Title fields that tituloRemessa leaves unset, such as the discount, the credit date and the
    // collection expense, have no line at all, unlike the empty file date in the header.
    EXPECT_EQ(juntar(linhas.mid(9)),
              juntar({QString(),
                      QStringLiteral("Tipo ocorrência  : Registrar o título no banco"),
                      QStringLiteral("Seu número       : ALUGUEL 03/2025"),
                      QStringLiteral("Nosso número     : 42-2"),
                      QStringLiteral("Carteira         : 109"),
                      QStringLiteral("Número documento : 00917/03"),
                      QStringLiteral("Data documento   : 01/03/2025"),
                      QStringLiteral("Data vencimento  : 10/03/2025"),
                      QStringLiteral("Valor documento  : 1.234,56"),
                      QStringLiteral("Valor juros/dia  : 0,41"),  // 0,033 % a day of 1.234,56
                      QStringLiteral("Multa a partir de: 11/03/2025"),
                      QStringLiteral("Valor multa      : 24,69"),
                      QStringLiteral("Protestar em     : 25/03/2025"),
                      QStringLiteral("CEDENTE"),
                      QStringLiteral(" Nome / CNPJ     : Imobiliária Exemplo Ltda / 12.345.678/0001-99"),
                      QStringLiteral(" Código cedente  : 24680-5"),
                      QStringLiteral("SACADO"),
                      QStringLiteral(" Nome / CPF      : José Inquilino / 123.456.789-01"),
                      QStringLiteral(" Endereço        : Rua das Flores 120 Apto 3 - Centro - Campinas - SP - 13010-100"),
                      QStringLiteral(" Banco/Ag./Conta : 990-3 - BANCO TESTE / 1234 / 55667-8"),
                      QStringLiteral("<INSTRUÇÕES>     :"),
                      QStringLiteral("Não receber após 30 dias\nAluguel de março"),
                      QString(),
                      tracos}));
}

TEST(RelatorioRemessa, LinhasQueDependemDosValores)
{
    // Each row starts from the full title, changes it with preparar, and names lines that must
    // appear in full and beginnings that no line may have. The first row shows that a reason code
    // padded with blanks is printed as "03", with nothing after it when there is no description.
    const struct {
        const char *caso;
        std::function<void(TBoletoTitulo &)> preparar;
        QStringList presentes;
        QStringList ausentes;
    } casos[] = {
        {"motivo sem descrição", [](TBoletoTitulo &t) { t.MotivoRejeicaoComando = QStringLiteral("03      "); },
         {QStringLiteral("Motivo           : 03")}, {}},
        {"motivo com descrição",
         [](TBoletoTitulo &t) {
             t.MotivoRejeicaoComando = QStringLiteral("19");
             t.DescricaoMotivoRejeicaoComando = QStringLiteral("OCORRÊNCIA - OCORRÊNCIA INVÁLIDA");
         },
         {QStringLiteral("Motivo           : 19 - OCORRÊNCIA - OCORRÊNCIA INVÁLIDA")}, {}},
        {"desconto com data",
         [](TBoletoTitulo &t) {
             // The discount date selects the label. With a date the amount is shown as a discount
             // per day up to that day; without one, as in the next row, it is a plain "Valor
             // desconto". Each row also rules out the other row's amount line.
             t.ValorDesconto = reais("50,00");
             t.DataDesconto = QDate(2025, 3, 5);
         },
         {QStringLiteral("Desconto até     : 05/03/2025"), QStringLiteral("Vr. desconto/dia : 50,00")},
         {QStringLiteral("Valor desconto   : 50,00")}},
        {"desconto sem data", [](TBoletoTitulo &t) { t.ValorDesconto = reais("50,00"); }, {QStringLiteral("Valor desconto   : 50,00")},
         {QStringLiteral("Vr. desconto/dia : 50,00")}},
        {"abatimento negativo, documento zero",
         [](TBoletoTitulo &t) {
             // The document value is printed even at zero, while a negative deduction gets no
             // line.
             t.ValorAbatimento = reais("-10,00");
             t.ValorDocumento = Currency();
         },
         {QStringLiteral("Valor documento  : 0,00")}, {QStringLiteral("Valor abatimento : -10,00")}},
        {"crédito de um retorno",
         [](TBoletoTitulo &t) {
             // The credit is worked out from the document value, not from ValorRecebido: 1.234,56
             // + 1,00 - 2,50 - 0,50 = 1.232,56. Starting from the 1.233,56 received would give
             // 1.231,56.
             t.DataCredito = QDate(2025, 3, 12);
             t.ValorDespesaCobranca = reais("2,50");
             t.ValorOutrosCreditos = reais("1,00");
             t.ValorOutrasDespesas = reais("0,50");
             t.ValorRecebido = reais("1.233,56");
             // Interest counts towards the credit, as the return test below shows, so it is
             // cleared here to keep it out of the sum.
             t.ValorMoraJuros = Currency();
             t.TipoOcorrencia = toRetornoLiquidado;
         },
         {QStringLiteral("Tipo ocorrência  : O título foi liquidado"), QStringLiteral("Data crédito     : 12/03/2025"),
          QStringLiteral("Despesa cobrança : 2,50"), QStringLiteral("Outros acréscimos: 1,00"),
          QStringLiteral("Valor do crédito : 1.232,56"), QStringLiteral("Valor recebido   : 1.233,56")},
         {}},
        {"ocorrência sem texto próprio", [](TBoletoTitulo &t) { t.TipoOcorrencia = toRetornoLiquidadoParcialmente; },
         {QStringLiteral("Tipo ocorrência  : Outra ocorrência não identificada")}, {}},
        {"pagador sem banco, pessoa de outro tipo",
         [](TBoletoTitulo &t) {
             // Agency and account stay filled, so the missing line shows that the bank code
             // decides whether it is printed.
             t.Sacado.ContaBancaria.Banco.setCodigo(QString());
             // With neither a CPF nor a CNPJ type, the label becomes "Inscrição" and the number is
             // printed without punctuation.
             t.Sacado.TipoInscricao = tiOutro;
         },
         {QStringLiteral(" Nome / Inscrição: José Inquilino / 12345678901")}, {QStringLiteral(" Banco/Ag./Conta : ")}},
    };
    for (const auto &c : casos) {
        TBoletoRemessa r;
        TBoletoTitulo t;
        tituloRemessa(t);
        t.ValorMulta = Currency();
        c.preparar(t);
        r.Titulos.Adicionar(t);
        const QStringList linhas = r.GerarRelatorio();
        for (const QString &l : c.presentes)
            EXPECT_TRUE(linhas.contains(l)) << c.caso << ": " << l.toStdString() << "\n" << juntar(linhas);
        for (const QString &l : c.ausentes) {
            for (const QString &dada : linhas)
                EXPECT_FALSE(dada.startsWith(l)) << c.caso << ": " << dada.toStdString();
        }
    }
}

TEST(RelatorioRemessa, BancoQueFalhaTerminaSemLista)
{
    TBoletoRemessa r;
    TBoletoTitulo t;
    tituloRemessa(t);
    // No bank is available under this code, and the report needs the payer's bank for its digit
    // and name. setCodigo itself has to accept the code, since it runs outside mensagemDe.
    t.Sacado.ContaBancaria.Banco.setCodigo(QStringLiteral("123"));
    r.Titulos.Adicionar(t);
    // The lambda assigns only if GerarRelatorio returns. Finding the marker text still there shows
    // that the error left as an exception and that no partial list came back.
    QStringList linhas{QStringLiteral("(nada)")};
    EXPECT_EQ(mensagemDe([&] { linhas = r.GerarRelatorio(); }), QStringLiteral("O banco 123 não está disponível"));
    EXPECT_EQ(linhas, QStringList{QStringLiteral("(nada)")});
}

TEST(RelatorioRemessa, RetornoDoBancoGenerico)
{
    // Builds a 400-byte record of blanks with fields at one-based positions, so position 1 is
    // index 0. A text that ran past position 400 would lengthen the record.
    const auto registro = [](std::initializer_list<std::pair<int, QByteArray>> campos) {
        QByteArray r(400, ' ');
        for (const auto &[posicao, texto] : campos)
            r.replace(posicao - 1, texto.size(), texto);
        return r;
    };
    QTemporaryDir pasta;
    TBoletoRemessa r;
    r.NomeArquivo = pasta.filePath(QStringLiteral("CB150301.RET"));
    QFile f(r.NomeArquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Bank code "000" at position 77 selects the generic bank. The header's "00042" becomes file
    // number 42, "150325" becomes 15/03/2025, and the name at position 47 ends up as the title's
    // cedente. Amounts in the detail are 13 digits in cents: "0000000100000" is 1.000,00.
    f.write(registro({{1, "02RETORNO01COBRANCA"}, {47, "IMOBILIARIA EXEMPLO LTDA"}, {77, "000"}, {95, "150325"}, {109, "00042"},
                      {395, "000001"}})
            + "\r\n"
            + registro({{1, "1"},
                        {2, "02"},
                        {4, "12345678000199"},
                        {18, "0357"},
                        {24, "24680"},
                        {29, "5"},
                        {38, "ALUGUEL 03/2025"},
                        {63, "00000042"},
                        {108, "I"},
                        {109, "06"},
                        {111, "140325"},
                        {147, "100325"},
                        {153, "0000000100000"},
                        {176, "0000000000250"},
                        {215, "0000000000038"},
                        {228, "0000000001000"},
                        {241, "0000000002000"},
                        {267, "0000000000132"},
                        {280, "0000000000099"},
                        {296, "170325"},
                        {325, "JOSE INQUILINO"},
                        {378, "03"},
                        {395, "000002"}})
            + "\r\n" + registro({{1, "9"}, {395, "000003"}}) + "\r\n");
    // LerRetorno opens the file again by its name, so the buffered bytes have to be written out
    // first.
    f.close();
    ASSERT_TRUE(r.LerRetorno());
    // The credit is 1.000,00 + 1,32 + 0,99 - 2,50 - 10,00 - 20,00 = 969,81; the IOF of 0,38 is
    // listed but not deducted. Interest read from a return is already an amount: taken as a
    // percentage of 1.000,00 it would print 13,20. The records above give no registration number
    // for the payer, so that line ends after the slash.
    EXPECT_EQ(juntar(r.GerarRelatorio()),
              juntar({iguais,
                      QString(),
                      QStringLiteral("Nome do arquivo  : ") + r.NomeArquivo,
                      QStringLiteral("Número do arquivo: 42"),
                      QStringLiteral("Data do arquivo  : 15/03/2025"),
                      QStringLiteral("Layout do arquivo: CNAB400"),
                      QStringLiteral("Tipo de movimento: Retorno"),
                      QString(),
                      iguais,
                      QString(),
                      QStringLiteral("Tipo ocorrência  : O título foi liquidado"),
                      QStringLiteral("Motivo           : 03 - AG. COBRADORA - NÃO FOI POSSÍVEL ATRIBUIR A AGÊNCIA  PELO CEP OU CEP INVÁLIDO"),
                      QStringLiteral("Seu número       : ALUGUEL 03/2025"),
                      QStringLiteral("Nosso número     : 00000042-"),  // the return's wallet "I" has no digit
                      QStringLiteral("Carteira         : I"),
                      QStringLiteral("Data vencimento  : 10/03/2025"),
                      QStringLiteral("Data ocorrência  : 14/03/2025"),
                      QStringLiteral("Data crédito     : 17/03/2025"),
                      QStringLiteral("Valor documento  : 1.000,00"),
                      QStringLiteral("Despesa cobrança : 2,50"),
                      QStringLiteral("Valor abatimento : 10,00"),
                      QStringLiteral("Valor desconto   : 20,00"),
                      QStringLiteral("Valor juros/dia  : 1,32"),
                      QStringLiteral("Outros acréscimos: 0,99"),
                      QStringLiteral("Valor IOF        : 0,38"),
                      QStringLiteral("Valor do crédito : 969,81"),
                      QStringLiteral("CEDENTE"),
                      QStringLiteral(" Nome / CNPJ     : IMOBILIARIA EXEMPLO LTDA / 12.345.678/0001-99"),
                      QStringLiteral(" Código cedente  : 24680-5"),
                      QStringLiteral("SACADO"),
                      QStringLiteral(" Nome / Inscrição: JOSE INQUILINO / "),
                      QString(),
                      tracos}));
}

} // namespace relatorio_teste

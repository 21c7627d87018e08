/*
 * Checks the code for bank 756 in CNAB 240 and CNAB 400: barcode, code tables, remittance writer
 * and return reader. tituloSicoob fills the base title, and preencherRemessa derives a second one
 * from it. The reference files are compared with hand-written positions and then with what
 * GerarRemessa writes, so the writer is covered by those tests together. Return files are built
 * from fixture records in which a test swaps single fields by position. The last test closes the
 * circle: it answers a written remittance with settlements, reads the answer and compares the
 * titles.
 */
#include "Reais.h"
#include "RegistrosCnab.h"

#include "boleto/UBoletoRemessa.h"
#include "boleto/UBoletoTitulo.h"
#include "boleto/bancos/Codigos756.h"
#include "boleto/bancos/UCob756.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace cnabteste;

namespace banco756_teste {

// Text that mensagemDe and lerRetorno give when nothing is refused. It also marks the accepted
// cases in the remittance table, where it decides whether a file has to exist afterwards.
const QString semErro = QStringLiteral("(sem erro)");

// Agency 4321-5, account 12345-6, beneficiary code 98765-4, wallet 1; the
// first title of every file: interest, protest in 5 days, write-off in 30,
// a fine of 2 %.
void tituloSicoob(TBoletoTitulo &t)
{
    t.Cedente.Nome = QStringLiteral("Imobiliária Exemplo Ltda");
    t.Cedente.TipoInscricao = tiPessoaJuridica;
    t.Cedente.NumeroCPFCGC = QStringLiteral("12345678000199");
    // The code is padded to a different width in each place: nine digits for the check digit, six
    // in the barcode and seven on the printed slip.
    t.Cedente.CodigoCedente = QStringLiteral("98765");
    t.Cedente.DigitoCodigoCedente = QStringLiteral("4");
    TBoletoContaBancaria &conta = t.Cedente.ContaBancaria;
    conta.Banco.setCodigo(QStringLiteral("756"));
    conta.CodigoAgencia = QStringLiteral("4321");
    // Written as 5 in the files but printed as 05 after the agency.
    conta.DigitoAgencia = QStringLiteral("5");
    conta.NumeroConta = QStringLiteral("12345");
    conta.DigitoConta = QStringLiteral("6");
    t.Carteira = QStringLiteral("1");
    t.NossoNumero = QStringLiteral("42");
    t.SeuNumero = QStringLiteral("1001");
    t.NumeroDocumento = QStringLiteral("1001");
    t.DataProcessamento = QDate(2025, 3, 1);
    t.DataDocumento = QDate(2025, 3, 1);
    t.DataVencimento = QDate(2025, 3, 10);
    t.ValorDocumento = Reais("1.000,00");
    // A rate and not an amount: 0,033 % of 1.000,00 is 0,33, so both layouts expect 33 cents a
    // day.
    t.ValorMoraJuros = Reais("0,033");  // per cent a day
    t.DataMoraJuros = QDate(2025, 3, 11);
    // The CNAB 240 file holds days counted from the due date 10/03, not dates: 15/03 gives 5, and
    // the write-off date 09/04 gives 30.
    t.DataProtesto = QDate(2025, 3, 15);
    t.DataBaixa = QDate(2025, 4, 9);
    t.ValorMulta = Reais("2,00");  // per cent
    t.DataMulta = QDate(2025, 3, 11);
    t.EspecieDocumento = edRecibo;
    t.Sacado.TipoInscricao = tiPessoaFisica;
    t.Sacado.NumeroCPFCGC = QStringLiteral("12345678901");
    t.Sacado.Nome = QStringLiteral("José Inquilino da Conceição");
    t.Sacado.Endereco.Rua = QStringLiteral("Rua das Flores");
    t.Sacado.Endereco.Numero = QStringLiteral("120");
    t.Sacado.Endereco.Complemento = QStringLiteral("Apto 3");
    t.Sacado.Endereco.Bairro = QStringLiteral("Centro");
    t.Sacado.Endereco.CEP = QStringLiteral("01310100");
    t.Sacado.Endereco.Cidade = QStringLiteral("São Paulo");
    t.Sacado.Endereco.Estado = QStringLiteral("SP");
}

// The second title: a write-off command with discount, IOF and abatement, no
// interest, protest, write-off days or fine.
void preencherRemessa(TBoletoRemessa &r, TLayoutArquivo layout)
{
    r.NumeroArquivo = 7;
    // The time of day shows only in the CNAB 240 file header, as 093015. The CNAB 400 header is
    // expected to hold the date alone.
    r.DataArquivo = QDateTime(QDate(2025, 3, 1), QTime(9, 30, 15));
    r.LayoutArquivo = layout;
    TBoletoTitulo t;
    tituloSicoob(t);
    r.Titulos.Adicionar(t);

    // The same t is changed and added again, so the first entry must keep its own values: the
    // reference files expect number 42 and then 43. What is not reset here, such as the payer's
    // address, carries over into the second title.
    t.NossoNumero = QStringLiteral("43");
    t.SeuNumero = QStringLiteral("1002");
    t.NumeroDocumento = QStringLiteral("1002");
    t.TipoOcorrencia = toRemessaBaixar;
    t.EmissaoBoleto = ebBancoReemite;
    t.ValorDocumento = Reais("1.234,56");
    // The dates for interest and fine stay at 11/03/2025 while both rates become zero. The records
    // expect zero dates too, so the writer has to go by the rate and not by the date.
    t.ValorMoraJuros = Currency();
    t.DataProtesto = QDate();
    t.DataBaixa = QDate();
    t.ValorMulta = Currency();
    t.DataDesconto = QDate(2025, 3, 5);
    t.ValorDesconto = Reais("50,00");
    t.ValorIOF = Reais("0,38");
    t.ValorAbatimento = Reais("10,00");
    t.EspecieDocumento = edAluguel;
    t.AceiteDocumento = adSim;
    // Written as 9 in segment Q and as 03 in the CNAB 400 detail.
    t.Sacado.TipoInscricao = tiOutro;
    t.Sacado.NumeroCPFCGC = QStringLiteral("98765432000110");
    // At 43 characters the name is longer than its field and is cut without a refusal: to 40 in
    // segment Q and to 37 in CNAB 400.
    t.Sacado.Nome = QStringLiteral("Comércio de Tecidos Boa Vista do Norte Ltda");
    r.Titulos.Adicionar(t);
}

// Digit over agency (4), code (9), its digit (1) and number (7) with the
// weights 3, 7, 9, 1 from the right; worked out by hand.
TEST(Banco756, DigitoCampoLivreETextosDoBoleto)
{
    // First row, over 0001 000000002 3 0000004: from the right, 4 × 3 + 3 × 1 + 2 × 3 + 1 × 7 =
    // 28, remainder 6, and 11 − 6 = 5. Remainders 0 and 1 give the digit 0, where the subtraction
    // would leave 11 and 10. The base title's 42 sums to 233, remainder 2, digit 9; 43 adds
    // another 3, so 236 leaves 5 and the digit is 6.
    const struct {
        const char *agencia, *codigo, *digitoCodigo, *numero;
        const char *digito;
    } digitos[] = {
        {"1", "2", "3", "4", "5"},       // sum 28, remainder 6
        {"1", "2", "3", "2", "0"},       // remainder 0
        {"1", "2", "3", "6", "0"},       // remainder 1
        {"4321", "98765", "4", "42", "9"},
        {"4321", "98765", "4", "0000043", "6"},
    };
    TBoletoBanco756 banco;
    for (const auto &d : digitos) {
        SCOPED_TRACE(d.numero);
        TBoletoTitulo t;
        tituloSicoob(t);
        t.Cedente.ContaBancaria.CodigoAgencia = QString::fromLatin1(d.agencia);
        t.Cedente.CodigoCedente = QString::fromLatin1(d.codigo);
        t.Cedente.DigitoCodigoCedente = QString::fromLatin1(d.digitoCodigo);
        t.NossoNumero = QString::fromLatin1(d.numero);
        EXPECT_EQ(banco.CalcularDigitoNossoNumero(t), QString::fromLatin1(d.digito));
    }

    TBoletoTitulo t;
    tituloSicoob(t);
    t.Cedente.ContaBancaria.CodigoAgencia = QStringLiteral("1");
    t.Cedente.CodigoCedente = QStringLiteral("2");
    t.Cedente.DigitoCodigoCedente = QStringLiteral("3");
    t.NossoNumero = QStringLiteral("4");
    // Wallet, agency in four digits, 01, code in six, its digit, number in seven, the digit 5 from
    // the first row above, and 001: 25 characters.
    EXPECT_EQ(banco.GetCampoLivreCodigoBarra(t), QStringLiteral("1" "0001" "01" "000002" "3" "0000004" "5" "001"));
    t.Carteira = QStringLiteral("01");
    // The wallet is read as a number, so 01 and 1 give the same single character; a letter cannot
    // be read and is refused.
    EXPECT_EQ(banco.GetCampoLivreCodigoBarra(t).left(1), QStringLiteral("1"));
    t.Carteira = QStringLiteral("A");
    EXPECT_EQ(mensagemDe([&] { banco.GetCampoLivreCodigoBarra(t); }),
              QStringLiteral("Banco 756, título 4: a carteira \"A\" não é um número"));
    t.NossoNumero = QStringLiteral("4X");
    // The wallet is still A but plays no part in this digit, so the message is about the number
    // alone. It quotes the whole padded string of 21 characters, 4 + 9 + 1 + 7.
    EXPECT_EQ(mensagemDe([&] { banco.CalcularDigitoNossoNumero(t); }),
              QStringLiteral("Banco 756, título 4X: agência, código do beneficiário e nosso número \"00010000000023000004X\" não "
                             "são só dígitos"));

    // Refills t, whose wallet and number were left unreadable by the two refusals above.
    tituloSicoob(t);
    t.Cedente.ContaBancaria.CodigoAgencia = QStringLiteral("1");
    t.Cedente.CodigoCedente = QStringLiteral("42");
    QString agencia, nosso, carteira, especie;
    banco.FormatarBoleto(t, agencia, nosso, carteira, especie);
    // The agency digit takes two characters, and the code takes seven without its own digit 4.
    EXPECT_EQ(agencia, QStringLiteral("0001-05 / 0000042"));
    // The digit comes from the function checked above, because agency 1 with code 42 has no
    // hand-worked value in this test.
    EXPECT_EQ(nosso, QStringLiteral("0000042-") + banco.CalcularDigitoNossoNumero(t));
    EXPECT_EQ(carteira, QStringLiteral("1"));
    EXPECT_EQ(especie, QStringLiteral("RC"));
    EXPECT_EQ(banco.GetNomeBanco(), QStringLiteral("SICOOB"));
    EXPECT_EQ(banco.GetImagem(), 22);
}

// Barcode and line worked out by hand: 756, currency 9, check digit 6, factor
// 1016 (10/03/2025), 1.000,00, free field 1 4321 01 098765 4 0000042 9 001.
TEST(Banco756, BoletoImpressoEmCadaLayout)
{
    TBoletoTitulo t;
    tituloSicoob(t);
    // The factor counts days from 1000 on 22/02/2025, and the due date is 16 days later. The free
    // field fills the last 25 of the 44 characters.
    const QString codigo = QStringLiteral("75696101600001000001432101098765400000429001");
    // The free field is split after 5 and 15 characters. 7489 leads the first part, and each part
    // is closed by a digit of its own, 2, 5 and 1; the barcode's digit 6 stands alone before
    // factor and value.
    const QString linha = QStringLiteral("75691.43212 01098.765405 00004.290011 6 10160000100000");
    ASSERT_EQ(t.GetCodigoBarra(), codigo);
    ASSERT_EQ(t.GetLinhaDigitavel(), linha);
    conferirBoletoImpresso(t, codigo, linha, {QStringLiteral("4321-05 / 0098765"), QStringLiteral("0000042-9"), QStringLiteral("756-0")});
}

// The tables the three banks share: Banco do Brasil's, with "00" for what the
// CNAB 400 ones do not list.
TEST(Codigos756, TabelasComAsRespostasDestesBancos)
{
    using codigos756::Comandos400;
    using codigos756::Especies400;
    using codigos756::Especies240;
    using codigos756::Movimentos240;
    using codigos756::OcorrenciasRetorno240;
    // nullopt and 00 are different answers. Without a CNAB 240 code the writer refuses the title,
    // while in CNAB 400 an unlisted command becomes 00 and the title is still written; a test
    // further down checks both.
    const struct {
        TTipoOcorrencia comando;
        std::optional<QString> cnab240, cnab400;
    } comandos[] = {
        {toRemessaRegistrar, QStringLiteral("01"), QStringLiteral("01")},
        {toRemessaDispensarJuros, QStringLiteral("31"), QStringLiteral("11")},
        {toRemessaAlterarNomeEnderecoSacado, QStringLiteral("31"), QStringLiteral("12")},
        {toRemessaConcederDesconto, QStringLiteral("07"), QStringLiteral("00")},
        {toRemessaDebitarEmConta, std::nullopt, QStringLiteral("03")},
        {toRemessaAlterarNumeroControle, std::nullopt, QStringLiteral("07")},
        {toRetornoLiquidado, std::nullopt, QStringLiteral("00")},
    };
    for (const auto &c : comandos) {
        EXPECT_EQ(Movimentos240().codigo(c.comando), c.cnab240) << int(c.comando);
        EXPECT_EQ(Comandos400().codigo(c.comando), c.cnab400) << int(c.comando);
    }
    // The two layouts number the species differently: edCheque is 01 in one and 10 in the other,
    // and edAluguel shares 99 with edOutros in CNAB 240 but is 00 in CNAB 400. One table cannot
    // stand in for the other.
    const struct {
        TEspecieDocumento especie;
        const char *cnab240, *cnab400;
    } especies[] = {
        {edAluguel, "99", "00"}, {edRecibo, "17", "05"}, {edOutros, "99", "99"}, {edParcelaConsorcio, "22", "00"}, {edCheque, "01", "10"},
    };
    for (const auto &e : especies) {
        EXPECT_EQ(Especies240().codigo(e.especie), QString::fromLatin1(e.cnab240)) << int(e.especie);
        EXPECT_EQ(Especies400().codigo(e.especie), QString::fromLatin1(e.cnab400)) << int(e.especie);
    }
    // Codes 6 and 17 both settle the title, so the reader must not look for 6 alone. Code 1 gives
    // the general toRetornoOutrasOcorrencias and no failure.
    EXPECT_EQ(OcorrenciasRetorno240().codigo(6), toRetornoLiquidado);
    EXPECT_EQ(OcorrenciasRetorno240().codigo(17), toRetornoLiquidado);
    EXPECT_EQ(OcorrenciasRetorno240().codigo(1), toRetornoOutrasOcorrencias);

    // Blanks and a number without a text both give an empty string. A code that is not a number is
    // another matter: 0X is refused below.
    const struct {
        std::function<QString(const QString &)> tabela;
        const char *codigo, *texto;
    } textos[] = {
        {TBoletoBanco756::VerificaOcorrenciaOriginal, "  ", ""},
        {TBoletoBanco756::VerificaOcorrenciaOriginal, "06", "06-Liquidação Normal"},
        {TBoletoBanco756::VerificaOcorrenciaOriginal, "01", ""},
        {TBoletoBanco756::VerificaMotivoRejeicaoComando, "66", "66-Título/carne rejeitado"},
        {TBoletoBanco756::VerificaMotivoRejeicaoComando, "67", ""},
        {TBoletoBanco756::VerificaMotivoRejeicaoComando, "22", "22Quantidade de valor variável inválida"},
    };
    for (const auto &t : textos)
        EXPECT_EQ(t.tabela(QString::fromLatin1(t.codigo)), QString::fromUtf8(t.texto)) << t.codigo;
    EXPECT_EQ(mensagemDe([] { TBoletoBanco756::VerificaOcorrenciaOriginal(QStringLiteral("0X")); }),
              QStringLiteral("O código \"0X\" não é um número"));
}

// The beneficiary's name as the files hold it: capitals without accents, 24 characters and six
// blanks. The blanks count, since the field is 30 wide in the headers of both layouts.
QByteArray nomeCedente() { return "IMOBILIARIA EXEMPLO LTDA      "; }

// The two-title CNAB 240 file against the bank's position tables.
TEST(Remessa756Cnab240, ArquivoDeReferenciaConfereComAsPosicoesDoBanco)
{
    const QList<QByteArray> r = registrosDe(arquivoDeReferencia("remessa756-240.txt"));
    // The four fixed records are the headers and trailers of file and batch, and each title adds
    // segments P, Q and R. The first title is therefore r[2] to r[4] and the second r[5] to r[7].
    ASSERT_EQ(r.size(), 10);  // 3n + 4
    // Positions count from 1 and each field begins where the one before it ends, up to 240, so a
    // changed width moves the start of the next field.
    conferirRegistro(r[0],
                     {{1, "756"}, {4, "0000"}, {8, "0"}, {9, brancos(9)}, {18, "2"}, {19, "12345678000199"}, {33, brancos(20)},
                      {53, "04321"}, {58, "5"}, {59, "000000012345"}, {71, "6"}, {72, "0"}, {73, nomeCedente()},
                      {103, "SICOOB" + brancos(24)}, {133, brancos(10)}, {143, "1"}, {144, "01032025"}, {152, "093015"},
                      {158, "000007"}, {164, "081"}, {167, "00000"}, {172, brancos(69)}},
                     "header de arquivo", 240);
    conferirRegistro(r[1],
                     {{1, "756"}, {4, "0001"}, {8, "1"}, {9, "R"}, {10, "01"}, {12, brancos(2)}, {14, "040"}, {17, " "}, {18, "2"},
                      {19, "012345678000199"}, {34, brancos(20)}, {54, "04321"}, {59, "5"}, {60, "000000012345"}, {72, "6"},
                      {73, " "}, {74, nomeCedente()}, {104, brancos(80)}, {184, "00000007"}, {192, "01032025"}, {200, "00000000"},
                      {208, brancos(33)}},
                     "header de lote", 240);
    // Kept as the base for the second title as well, where com names only the fields that differ.
    // At 38 the number and its check digit share ten positions: 42 and 9 give 0000000429.
    const Posicoes p1{{1, "756"}, {4, "0001"}, {8, "3"}, {9, "00001"}, {14, "P"}, {15, " "}, {16, "01"}, {18, "04321"}, {23, "5"},
                      {24, "000000012345"}, {36, "6"}, {37, " "}, {38, "0000000429"}, {48, "01"}, {50, "01"}, {52, "1"},
                      {53, brancos(5)}, {58, "1"}, {59, "0"}, {60, " "}, {61, "22"}, {63, "000000000001001"}, {78, "10032025"},
                      {86, "000000000100000"}, {101, "00000"}, {106, " "}, {107, "17"}, {109, "N"}, {110, "01032025"},
                      // 1.000,00 at 0,033 % a day: 33 cents a day.
                      {118, "1"}, {119, "11032025"}, {127, "000000000000033"}, {142, "0"}, {143, "00000000"}, {151, zeros(15)},
                      {166, zeros(15)}, {181, zeros(15)}, {196, "1001" + brancos(21)},
                      // Protest 5 days and write-off 30 days after the due date.
                      {221, "1"}, {222, "05"}, {224, "1"}, {225, " 30"}, {228, "09"}, {230, "0000000000"}, {240, " "}};
    conferirRegistro(r[2], p1, "segmento P 1", 240);
    // The segment number at 9 runs on through the batch, so the second title begins at 4. With no
    // interest, protest or write-off the codes at 118, 221 and 224 turn to 0; the protest days
    // become zeros, but the write-off days become blanks.
    conferirRegistro(r[5],
                     com(p1, {{9, "00004"}, {16, "02"}, {38, "0000000436"}, {61, "41"}, {63, "000000000001002"},
                              {86, "000000000123456"}, {107, "99"}, {109, "A"}, {118, "0"}, {119, "00000000"}, {127, zeros(15)},
                              {142, "1"}, {143, "05032025"}, {151, "000000000005000"}, {166, "000000000000038"},
                              {181, "000000000001000"}, {196, "1002" + brancos(21)}, {221, "0"}, {222, "00"}, {224, "0"},
                              {225, brancos(3)}}),
                     "segmento P 2", 240);
    // The payer's number is filled with zeros to 15 digits, so the 11 digits of this title and the
    // 14 of the second share one field.
    const Posicoes q1{{1, "756"}, {4, "0001"}, {8, "3"}, {9, "00002"}, {14, "Q"}, {15, " "}, {16, "01"}, {18, "1"},
                      {19, "000012345678901"}, {34, QByteArray("JOSE INQUILINO DA CONCEICAO").leftJustified(40)},
                      {74, QByteArray("RUA DAS FLORES 120 APTO 3").leftJustified(40)}, {114, "CENTRO" + brancos(9)},
                      {129, "01310100"}, {137, "SAO PAULO" + brancos(6)}, {152, "SP"}, {154, "0"}, {155, zeros(15)},
                      {170, brancos(40)}, {210, "000"}, {213, brancos(28)}};
    conferirRegistro(r[3], q1, "segmento Q 1", 240);
    conferirRegistro(r[6],
                     com(q1, {{9, "00005"}, {16, "02"}, {18, "9"}, {19, "098765432000110"},
                              {34, "COMERCIO DE TECIDOS BOA VISTA DO NORTE L"}}),
                     "segmento Q 2", 240);
    // A fine of 2 % of 1.000,00.
    const Posicoes r1{{1, "756"}, {4, "0001"}, {8, "3"}, {9, "00003"}, {14, "R"}, {15, " "}, {16, "01"}, {18, zeros(24)},
                      {42, zeros(24)}, {66, "1"}, {67, "11032025"}, {75, "000000000002000"}, {90, brancos(110)},
                      {200, zeros(16)}, {216, " "}, {217, zeros(12)}, {229, brancos(2)}, {231, "0"}, {232, brancos(9)}};
    conferirRegistro(r[4], r1, "segmento R 1", 240);
    // Code, date and amount of the fine are all zero, although the title still holds 11/03/2025 in
    // DataMulta.
    conferirRegistro(r[7], com(r1, {{9, "00006"}, {66, "0"}, {67, zeros(8)}, {75, zeros(15)}}), "segmento R 2", 240);
    // The batch counts itself: six segments with its header and trailer make 8. The file trailer
    // then counts one batch and all 10 records.
    conferirRegistro(r[8], {{1, "756"}, {4, "0001"}, {8, "5"}, {9, brancos(9)}, {18, "000008"}, {24, zeros(92)}, {116, brancos(125)}},
                     "trailer de lote", 240);
    conferirRegistro(r[9],
                     {{1, "756"}, {4, "9999"}, {8, "9"}, {9, brancos(9)}, {18, "000001"}, {24, "000010"}, {30, "000000"},
                      {36, brancos(205)}},
                     "trailer de arquivo", 240);
}

TEST(Remessa756Cnab400, ArquivoDeReferenciaConfereComAsPosicoesDoBanco)
{
    const QList<QByteArray> r = registrosDe(arquivoDeReferencia("remessa756-400.txt"));
    // CNAB 400 needs a single detail for each title: header, two details, trailer.
    ASSERT_EQ(r.size(), 4);
    conferirRegistro(r[0],
                     {{1, "01REMESSA01"}, {12, "COBRANCA" + brancos(7)}, {27, "4321"}, {31, "5"}, {32, "98765" + brancos(10)},
                      {47, nomeCedente()}, {77, "756"}, {80, "SICOOB" + brancos(9)}, {95, "010325"}, {101, "0000007"},
                      {108, brancos(287)}, {395, "000001"}},
                     "header");
    // Base for both details. The species edRecibo is 05 here where segment P has 17, and the dates
    // have two-digit years.
    const Posicoes d1{{1, "1"}, {2, "02"}, {4, "12345678000199"}, {18, "4321"}, {22, "5"}, {23, "98765" + brancos(10)},
                      {38, "4" + brancos(24)}, {63, "4200000000000000"}, {79, brancos(4)}, {83, "AI "}, {86, "019"}, {89, "0"},
                      {90, "00000"}, {95, "0"}, {96, "000000"}, {102, brancos(5)}, {107, "1 "}, {109, "01"}, {111, "1001" + brancos(6)},
                      {121, "100325"}, {127, "0000000100000"}, {140, "756"}, {143, "0000"}, {147, "0"}, {148, "05"}, {150, "N"},
                      {151, "010325"}, {157, "0000"},
                      {161, "0000000000033"},  // 1.000,00 × 0,033 % a day
                      {174, "000000"}, {180, zeros(13)}, {193, zeros(13)}, {206, zeros(13)}, {219, "01"}, {221, "00012345678901"},
                      {235, QByteArray("JOSE INQUILINO DA CONCEICAO").leftJustified(37)}, {272, brancos(3)},
                      {275, QByteArray("RUA DAS FLORES 120 APTO 3").leftJustified(37)}, {312, brancos(15)}, {327, "01310100"},
                      {335, "SAO PAULO" + brancos(6)}, {350, "SP"}, {352, brancos(43)}, {395, "000002"}};
    conferirRegistro(r[1], d1, "detalhe 1");
    // Rent is not among the CNAB 400 species, hence 00 at 148. The name stops after 37 characters,
    // at NORT, and the three blanks at 272 still hold from d1.
    conferirRegistro(r[2],
                     com(d1, {{63, "4300000000000000"}, {109, "02"}, {111, "1002" + brancos(6)}, {127, "0000000123456"}, {148, "00"},
                              {150, "A"}, {161, zeros(13)}, {174, "050325"}, {180, "0000000005000"}, {193, "0000000000038"},
                              {206, "0000000001000"}, {219, "03"}, {221, "98765432000110"},
                              {235, "COMERCIO DE TECIDOS BOA VISTA DO NORT"}, {395, "000003"}}),
                     "detalhe 2");
    conferirRegistro(r[3], {{1, "9"}, {2, brancos(393)}, {395, "000004"}}, "trailer");
}

// Ties the reference files to the writer: the two tests above compare those files with the bank's
// positions, and equality here shows that GerarRemessa keeps to them in both layouts.
TEST(Remessa756, GravaOsArquivosDeReferencia)
{
    QTemporaryDir pasta;
    for (const auto &[layout, referencia] : {std::pair{laCNAB240, "remessa756-240.txt"}, std::pair{laCNAB400, "remessa756-400.txt"}}) {
        TBoletoRemessa r;
        r.NomeArquivo = pasta.filePath(QString::fromLatin1(referencia));
        preencherRemessa(r, layout);
        ASSERT_EQ(mensagemDe([&] { r.GerarRemessa(); }), semErro) << referencia;
        EXPECT_EQ(lerArquivo(r.NomeArquivo), arquivoDeReferencia(referencia)) << referencia;
    }
}

// Fields the reference files do not show, and the titles the bank cannot
// take: no file is written for those.
TEST(Remessa756, CodigosDoTituloETitulosRecusados)
{
    const QString layoutP = QStringLiteral("O título %1 não pode ser gravado no arquivo do banco 756 (layout CNAB240 remessa segmento P): ");
    // The day fields are tried at their limits: 99 days still fit as 199, code 1 and then 99, and
    // 999 as 1999, while 105 and 1000 are refused instead of cut. On the due date itself the code
    // is 0, followed by 00 for the protest and by blanks for the write-off. A number given as
    // 0000042 has to end up in the same ten positions as 42.
    const struct {
        const char *caso;
        TLayoutArquivo layout;
        std::function<void(TBoletoTitulo &)> preparar;
        Posicoes campos;  // of segment P (CNAB 240) or the detail (CNAB 400)
        QString mensagem;
    } casos[] = {
        {"protesto no vencimento", laCNAB240, [](TBoletoTitulo &t) { t.DataProtesto = t.DataVencimento; }, {{221, "000"}}, semErro},
        {"protesto em 99 dias", laCNAB240, [](TBoletoTitulo &t) { t.DataProtesto = t.DataVencimento.addDays(99); }, {{221, "199"}},
         semErro},
        {"baixa em 999 dias", laCNAB240, [](TBoletoTitulo &t) { t.DataBaixa = t.DataVencimento.addDays(999); }, {{224, "1999"}},
         semErro},
        {"baixa no vencimento", laCNAB240, [](TBoletoTitulo &t) { t.DataBaixa = t.DataVencimento; }, {{224, "0   "}}, semErro},
        {"dispensar juros", laCNAB240, [](TBoletoTitulo &t) { t.TipoOcorrencia = toRemessaDispensarJuros; }, {{16, "31"}}, semErro},
        {"alterar nome e endereço", laCNAB240, [](TBoletoTitulo &t) { t.TipoOcorrencia = toRemessaAlterarNomeEnderecoSacado; },
         {{16, "31"}}, semErro},
        {"nosso número com zeros e dez posições", laCNAB240, [](TBoletoTitulo &t) { t.NossoNumero = QStringLiteral("0000042"); },
         {{38, "0000000429"}}, semErro},
        {"alterar número de controle em CNAB 400", laCNAB400,
         [](TBoletoTitulo &t) { t.TipoOcorrencia = toRemessaAlterarNumeroControle; }, {{109, "07"}}, semErro},
        {"conceder desconto em CNAB 400", laCNAB400, [](TBoletoTitulo &t) { t.TipoOcorrencia = toRemessaConcederDesconto; },
         {{109, "00"}}, semErro},
        {"alterar número de controle em CNAB 240", laCNAB240,
         [](TBoletoTitulo &t) { t.TipoOcorrencia = toRemessaAlterarNumeroControle; }, {},
         QStringLiteral("Ocorrência inválida em remessa - Nosso número: 42 / Seu número: 1001")},
        // Cut to "05" the bank would protest five days after the due date.
        {"protesto em 105 dias", laCNAB240, [](TBoletoTitulo &t) { t.DataProtesto = t.DataVencimento.addDays(105); }, {},
         layoutP.arg(QStringLiteral("42")) + QStringLiteral("o campo \"Dias de protesto\" não comporta 105 em 2 posições")},
        {"baixa em 1000 dias", laCNAB240, [](TBoletoTitulo &t) { t.DataBaixa = t.DataVencimento.addDays(1000); }, {},
         layoutP.arg(QStringLiteral("42")) + QStringLiteral("o campo \"Dias de baixa\" não comporta 1000 em 3 posições")},
        // Number and digit in eleven digits: cut, another title's number.
        {"nosso número de dez dígitos", laCNAB240, [](TBoletoTitulo &t) { t.NossoNumero = QStringLiteral("1234567890"); }, {},
         layoutP.arg(QStringLiteral("1234567890")) + QStringLiteral("o campo \"Nosso número\" não comporta 12345678900 em 10 posições")},
    };
    QTemporaryDir pasta;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        TBoletoRemessa r;
        r.NomeArquivo = pasta.filePath(QStringLiteral("caso.rem"));
        // The cases share one file name, and a file left over from an accepted case would make the
        // exists check fail for a refused one.
        QFile::remove(r.NomeArquivo);
        r.LayoutArquivo = c.layout;
        TBoletoTitulo t;
        tituloSicoob(t);
        c.preparar(t);
        r.Titulos.Adicionar(t);
        ASSERT_EQ(mensagemDe([&] { r.GerarRemessa(); }), c.mensagem);
        if (c.mensagem != semErro) {
            EXPECT_FALSE(QFile::exists(r.NomeArquivo));
            continue;
        }
        const QList<QByteArray> linhas = registrosDe(lerArquivo(r.NomeArquivo));
        // One title gives 3 + 4 records in CNAB 240, and header, detail and trailer in CNAB 400.
        ASSERT_EQ(linhas.size(), c.layout == laCNAB240 ? 7 : 3);
        // The comparison in the index counts as 1 for CNAB 400, so the record is linhas[1] there
        // and linhas[2] in CNAB 240, after the file and batch headers. mid counts from 0, hence
        // the − 1.
        for (const auto &[posicao, texto] : c.campos)
            EXPECT_EQ(linhas[2 - (c.layout == laCNAB400)].mid(posicao - 1, texto.size()), texto) << posicao;
    }

    // A title of another bank after the first: the bank refuses it itself.
    for (TLayoutArquivo layout : {laCNAB240, laCNAB400}) {
        TBoletoRemessa r;
        preencherRemessa(r, layout);
        // The first title still belongs to bank 756, so checking that one alone would let this
        // file through. The two layouts word the refusal differently.
        r.Titulos[1].Cedente.ContaBancaria.Banco.setCodigo(QStringLiteral("085"));
        QStringList linhas;
        EXPECT_EQ(mensagemDe([&] { TBoletoBanco756().GerarRemessa(r, linhas); }),
                  layout == laCNAB240 ? QStringLiteral("O título (Nosso Número: 43) não pertence ao banco 756 (SICOOB)")
                                      : QStringLiteral("Titulo não pertence ao banco 756 - SICOOB"));
    }
    TBoletoRemessa outro;
    // A layout that is neither of the two is answered with false and not with an exception.
    preencherRemessa(outro, laOutro);
    QStringList linhas;
    EXPECT_FALSE(TBoletoBanco756().GerarRemessa(outro, linhas));
}

// Return fixtures ----------------------------------------------------------

QByteArray cabecalho240(const Posicoes &trocas = {})
{
    // A 2 at position 143 marks a return, where the remittance header has 1. No file number is set
    // in this record; the 42 that the reader should find is in the batch header.
    return trocar(registro({{1, "7560000"}, {8, "0"}, {18, "2"}, {19, "12345678000199"}, {33, "0000000098765"}, {53, "04321"}, {58, "5"},
                            {59, "000000012345"}, {71, "6"}, {73, "IMOBILIARIA EXEMPLO LTDA"}, {103, "SICOOB"}, {143, "2"},
                            {144, "15032025"}},
                           240),
                  trocas);
}

QByteArray lote240(const Posicoes &trocas = {})
{
    // T01 at position 9 marks a return batch of collection, where the remittance writes R01. The
    // 42 at 184 is the number expected in NumeroArquivo.
    return trocar(registro({{1, "7560001"}, {8, "1"}, {9, "T01"}, {184, "00000042"}, {192, "15032025"}}, 240), trocas);
}

// A paid title: the number the bank registered at 38-46, its digit at 47.
QByteArray segmentoT(const Posicoes &trocas = {})
{
    // Segment T says which title it is and what it was worth; segment U adds what was paid and
    // when. The reader is expected to keep the nine digits 000000042 and leave off the 9 that
    // follows them.
    return trocar(registro({{1, "7560001"}, {8, "3"}, {9, "00001"}, {14, "T"}, {16, "06"}, {18, "04321"}, {38, "0000000429"},
                            {74, "10032025"}, {82, "000000000100000"}, {106, "1001"}, {133, "1"}, {134, "000012345678901"},
                            {149, "JOSE INQUILINO DA CONCEICAO"}, {199, "000000000000250"}, {214, "0000000000"}},
                           240),
                  trocas);
}

QByteArray segmentoU(const Posicoes &trocas = {})
{
    // The amounts all differ, so one read from another's position would show: 132 is the interest,
    // 2000 the discount and 1000 the abatement, in cents. The day of the occurrence is at 138 and
    // that of the credit at 146.
    return trocar(registro({{1, "7560001"}, {8, "3"}, {9, "00002"}, {14, "U"}, {16, "06"}, {18, "000000000000132"},
                            {33, "000000000002000"}, {48, "000000000001000"}, {63, "000000000000038"}, {78, "000000000098470"},
                            {108, "000000000000099"}, {123, "000000000000011"}, {138, "14032025"}, {146, "17032025"}},
                           240),
                  trocas);
}

// Wraps detail segments into a complete file. The defaults are headers the reader accepts, so a
// test passes its own only to break one of them; the batch header comes last because it is
// replaced least often.
QList<QByteArray> retorno240(const QList<QByteArray> &detalhes, const QByteArray &cabecalho = cabecalho240(),
                             const QByteArray &lote = lote240())
{
    // The trailers carry only bank, batch and record type. They hold no counts, and the reader is
    // expected to accept them so.
    return QList<QByteArray>{cabecalho, lote} + detalhes
        + QList<QByteArray>{registro({{1, "7560001"}, {8, "5"}}, 240), registro({{1, "7569999"}, {8, "9"}}, 240)};
}

TEST(Retorno756Cnab240, TMaisUTEmCadaTituloNovo)
{
    QTemporaryDir pasta;
    TBoletoRemessa retorno;
    // Ends in 6, the digit worked out for 0000043 in the first test. Occurrence and value differ
    // from the first title, so anything left over from it would be noticed.
    const QByteArray t43 = segmentoT({{16, "02"}, {38, "0000000436"}, {82, "000000000123456"}});
    const QByteArray semDatas = segmentoU({{18, zeros(15)}, {138, "00000000"}, {146, "00000000"}});
    // Six segments give three titles: each T opens a new one, a U adds to the T before it, and the
    // Y opens nothing. The third title repeats number 42 and is still kept as an entry of its own.
    ASSERT_EQ(lerRetorno(retorno, pasta,
                         retorno240({segmentoT(), segmentoU(), t43, registro({{1, "7560001"}, {8, "3"}, {14, "Y"}}, 240), segmentoT(),
                                     semDatas})),
              semErro);
    EXPECT_EQ(retorno.NumeroArquivo, 42);
    EXPECT_EQ(retorno.DataArquivo.date(), QDate(2025, 3, 15));
    ASSERT_EQ(retorno.Titulos.Count(), 3);
    const TBoletoTitulo &a = retorno.Titulos[0];
    EXPECT_EQ(a.NossoNumero, QStringLiteral("000000042"));
    EXPECT_EQ(a.TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(a.Cedente.ContaBancaria.Banco.Codigo(), QStringLiteral("756"));
    EXPECT_EQ(a.Cedente.Nome, QStringLiteral("IMOBILIARIA EXEMPLO LTDA"));
    EXPECT_EQ(a.ValorDocumento, Reais("1.000,00"));
    EXPECT_EQ(a.SeuNumero, QStringLiteral("1001"));
    EXPECT_EQ(a.Sacado.Nome, QStringLiteral("JOSE INQUILINO DA CONCEICAO"));
    EXPECT_EQ(a.ValorMoraJuros, Reais("1,32"));
    EXPECT_EQ(a.ValorDesconto, Reais("20,00"));
    EXPECT_EQ(a.ValorAbatimento, Reais("10,00"));
    EXPECT_EQ(a.DataOcorrencia, QDate(2025, 3, 14));
    EXPECT_EQ(a.DataCredito, QDate(2025, 3, 17));
    // A T without U keeps nothing of the title before; the stray segment is
    // passed over; zero dates are no dates.
    const TBoletoTitulo &b = retorno.Titulos[1];
    EXPECT_EQ(b.NossoNumero, QStringLiteral("000000043"));
    EXPECT_EQ(b.TipoOcorrencia, toRetornoRegistroConfirmado);
    EXPECT_EQ(b.ValorDocumento, Reais("1.234,56"));
    EXPECT_EQ(b.ValorMoraJuros, Currency());
    EXPECT_EQ(b.ValorDesconto, Currency());
    EXPECT_FALSE(b.DataCredito.isValid());
    const TBoletoTitulo &c = retorno.Titulos[2];
    EXPECT_EQ(c.ValorMoraJuros, Currency());
    // The discount shows that this title's U was read, so the missing interest and dates come from
    // its own zeros and not from a segment passed over.
    EXPECT_EQ(c.ValorDesconto, Reais("20,00"));
    EXPECT_FALSE(c.DataOcorrencia.isValid());
    EXPECT_FALSE(c.DataCredito.isValid());
}

TEST(Retorno756Cnab240, ArquivosRecusadosInteiros)
{
    QTemporaryDir pasta;
    // lerRetorno stores the file under this name, and the messages quote the full path, so the
    // path has to be known before the table is filled.
    const QString arquivo = pasta.filePath(QStringLiteral("RETORNO.RET"));
    const struct {
        const char *caso;
        QList<QByteArray> registros;
        QString mensagem;
    } casos[] = {
        {"não é retorno (143)", retorno240({segmentoT()}, cabecalho240({{143, "1"}})),
         arquivo + QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB240")},
        {"header que não é header (8)", retorno240({segmentoT()}, cabecalho240({{8, "1"}})),
         QStringLiteral("Este não é um registro HEADER válido para arquivo de retorno de cobrança com layout CNAB240")},
        {"lote que não é de cobrança", retorno240({segmentoT()}, cabecalho240(), lote240({{9, "C01"}})),
         QStringLiteral("Este não é um lote de retorno de cobrança")},
        {"letra num valor", retorno240({segmentoT(), segmentoU(), segmentoT({{90, "O"}})}),
         QStringLiteral("Arquivo %1, linha 5, campo \"Valor do título\": \"00000000O100000\" não é um valor").arg(arquivo)},
    };
    for (const auto &c : casos) {
        TBoletoRemessa retorno;
        EXPECT_EQ(lerRetorno(retorno, pasta, c.registros), c.mensagem) << c.caso;
        // In the last case a complete title comes before the bad segment, and it must not stay in
        // the list either.
        EXPECT_EQ(retorno.Titulos.Count(), 0) << c.caso;
    }
    // Another bank's header: the bank refuses it when handed it directly.
    QStringList linhas;
    for (const QByteArray &l : retorno240({segmentoT()}, cabecalho240({{1, "001"}})))
        linhas << QString::fromLatin1(l);
    TBoletoRemessa retorno;
    EXPECT_EQ(mensagemDe([&] { TBoletoBanco756().LerRetorno(retorno, linhas); }),
              QStringLiteral("Este não é um retorno de cobrança do banco 756 - SICOOB"));
    // One character short of the layout, so the record is refused by its length.
    EXPECT_EQ(mensagemDe([&] { TBoletoBanco756().LerRetorno(retorno, {QString(239, u' ')}); }),
              QStringLiteral("Tamanho de registro inválido: 239"));
}

QByteArray cabecalho400(const Posicoes &trocas = {})
{
    // The date at 95 has a two-digit year, and the file number is at 101; in CNAB 240 the number
    // comes from the batch header.
    return trocar(registro({{1, "02RETORNO01COBRANCA"}, {47, "IMOBILIARIA EXEMPLO LTDA"}, {77, "756"}, {80, "SICOOB"}, {95, "150325"},
                            {101, "0000042"}, {395, "000001"}}),
                  trocas);
}

QByteArray detalhe400(const Posicoes &trocas = {})
{
    // The our-number stands at 71 in eight digits with no check digit after it, unlike segment T.
    // Two blanks at 81 mean no motive. The only date set is the one at 111, and the test expects
    // it both as the day of the occurrence and as the day of the credit.
    return trocar(registro({{1, "1"}, {2, "02"}, {4, "12345678000199"}, {18, "4321"}, {22, "5"}, {38, "1001"}, {71, "00000042"},
                            {81, "  "}, {107, "1 "}, {109, "06"}, {111, "140325"}, {117, "1001"}, {153, "0000000100000"},
                            {189, "0000000000250"}, {215, "0000000000038"}, {228, "0000000001000"}, {241, "0000000002000"},
                            {254, "0000000098470"}, {267, "0000000000132"}, {280, "0000000000011"},
                            {347, "JOSE INQUILINO DA CONCEICAO"}, {395, "000002"}}),
                  trocas);
}

// sequencia is the number of this record in its file, so a test that adds a detail has to raise
// it: header, four records and trailer make 6 in the first test below.
QByteArray trailer400(int sequencia) { return registro({{1, "9"}, {395, QByteArray::number(sequencia).rightJustified(6, '0')}}); }

TEST(Retorno756Cnab400, DetalhesLidosComAsOcorrenciasDoBancoDoBrasil)
{
    QTemporaryDir pasta;
    TBoletoRemessa retorno;
    // The record of type 2 stands between two details and must be passed over without ending the
    // reading or adding a title, so three titles come from the six records.
    ASSERT_EQ(lerRetorno(retorno, pasta,
                         {cabecalho400(), detalhe400(), registro({{1, "2"}, {395, "000003"}}),
                          detalhe400({{71, "00000043"}, {81, "66"}, {109, "03"}, {111, "010170"}, {189, zeros(13)}}),
                          detalhe400({{109, "21"}, {111, "311269"}}), trailer400(6)}),
              semErro);
    EXPECT_EQ(retorno.LayoutArquivo, laCNAB400);
    EXPECT_EQ(retorno.NumeroArquivo, 42);
    ASSERT_EQ(retorno.Titulos.Count(), 3);
    const TBoletoTitulo &a = retorno.Titulos[0];
    EXPECT_EQ(a.NossoNumero, QStringLiteral("00000042"));
    EXPECT_EQ(a.SeuNumero, QStringLiteral("1001"));
    EXPECT_EQ(a.NumeroDocumento, QStringLiteral("1001"));
    // "06" is a normal settlement in the texts the reader stores, and so it
    // settles the title.
    EXPECT_EQ(a.TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(a.DescricaoOcorrenciaOriginal, QStringLiteral("06-Liquidação Normal"));
    EXPECT_EQ(a.DataOcorrencia, QDate(2025, 3, 14));
    EXPECT_EQ(a.DataCredito, QDate(2025, 3, 14));
    EXPECT_EQ(a.ValorDocumento, Reais("1.000,00"));
    EXPECT_EQ(a.ValorDespesaCobranca, Reais("2,50"));
    EXPECT_EQ(a.ValorRecebido, Reais("984,70"));
    EXPECT_EQ(a.ValorMoraJuros, Reais("1,32"));
    EXPECT_EQ(a.Cedente.Nome, QStringLiteral("IMOBILIARIA EXEMPLO LTDA"));
    EXPECT_EQ(a.Cedente.ContaBancaria.Banco.Codigo(), QStringLiteral("756"));
    EXPECT_TRUE(a.DescricaoMotivoRejeicaoComando.isEmpty());
    const TBoletoTitulo &b = retorno.Titulos[1];
    // Occurrence 03 is a refused command here, while the bank 748 reader maps the same code to a
    // refused registration.
    EXPECT_EQ(b.TipoOcorrencia, toRetornoComandoRecusado);
    EXPECT_EQ(b.DescricaoMotivoRejeicaoComando, QStringLiteral("66-Título/carne rejeitado"));
    // Two-digit years turn at 70: 70 is 1970, and 69 in the next title is 2069. The reader for
    // bank 748 gives 2070 for the same text, so this rule belongs to this bank alone.
    EXPECT_EQ(b.DataOcorrencia, QDate(1970, 1, 1));
    EXPECT_EQ(b.ValorDespesaCobranca, Currency());
    EXPECT_EQ(retorno.Titulos[2].DataOcorrencia, QDate(2069, 12, 31));
    EXPECT_EQ(retorno.Titulos[2].TipoOcorrencia, toRetornoNomeSacadoAlterado);
}

TEST(Retorno756Cnab400, ArquivosRecusadosInteiros)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("RETORNO.RET"));
    const struct {
        const char *caso;
        QList<QByteArray> registros;
        QString mensagem;
    } casos[] = {
        {"não é retorno de cobrança", {cabecalho400({{1, "01REMESSA"}}), detalhe400(), trailer400(3)},
         arquivo + QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB400")},
        {"letra num valor", {cabecalho400(), detalhe400(), detalhe400({{160, "O"}}), trailer400(4)},
         QStringLiteral("Arquivo %1, linha 3, campo \"Valor do título\": \"0000000O00000\" não é um valor").arg(arquivo)},
        {"ocorrência que não é número", {cabecalho400(), detalhe400({{109, "0X"}}), trailer400(3)},
         QStringLiteral("Arquivo %1, linha 2, campo \"Ocorrência\": \"0X\" não é um número").arg(arquivo)},
    };
    for (const auto &c : casos) {
        TBoletoRemessa retorno;
        EXPECT_EQ(lerRetorno(retorno, pasta, c.registros), c.mensagem) << c.caso;
        EXPECT_EQ(retorno.Titulos.Count(), 0) << c.caso;
    }
    QStringList linhas;
    // CNAB 400 names the bank at position 77 of the header, where CNAB 240 has it at 1 in each
    // record. The lines go straight to the bank class, so the message holds no path.
    for (const QByteArray &l : {cabecalho400({{77, "001"}}), detalhe400(), trailer400(3)})
        linhas << QString::fromLatin1(l);
    TBoletoRemessa retorno;
    EXPECT_EQ(mensagemDe([&] { TBoletoBanco756().LerRetorno(retorno, linhas); }),
              QStringLiteral("Este não é um retorno de cobrança do banco 756 - SICOOB"));
}

// A stand-in for the bank answers each remittance with a settlement per
// title at the reader's positions; each number read back is the one the
// title was stored under.
TEST(Retorno756, RemessaRespondidaPeloBancoVoltaLiquidada)
{
    QTemporaryDir pasta;
    for (TLayoutArquivo layout : {laCNAB240, laCNAB400}) {
        SCOPED_TRACE(int(layout));
        TBoletoRemessa remessa;
        remessa.NomeArquivo = pasta.filePath(QStringLiteral("ida.rem"));
        preencherRemessa(remessa, layout);
        ASSERT_EQ(mensagemDe([&] { remessa.GerarRemessa(); }), semErro);
        const QList<QByteArray> ida = registrosDe(lerArquivo(remessa.NomeArquivo));
        QList<QByteArray> resposta;
        if (layout == laCNAB240) {
            QList<QByteArray> detalhes;
            for (const QByteArray &p : ida) {
                // Position 14 holds the segment letter, and headers and trailers have something
                // else there, so each title gets one T and U pair. Number with digit, value and
                // document number move from 38, 86 and 196 of the P to 38, 82 and 106 of the T.
                if (p.at(13) == 'P')
                    detalhes << segmentoT({{38, p.mid(37, 10)}, {82, p.mid(85, 15)}, {106, p.mid(195, 25)}}) << segmentoU();
            }
            resposta = retorno240(detalhes);
        } else {
            // The bank answers with the number it registered the title
            // under, in eight digits.
            int titulo = 0;
            // The lambda counts titulo up to find the title, so it relies on being called once for
            // each detail, in the order of the titles.
            resposta = respostaDoBanco(lerArquivo(remessa.NomeArquivo), cabecalho400(), [&](const QByteArray &d, int sequencia) {
                const QByteArray numero = remessa.Titulos[titulo++].NossoNumero.toLatin1().rightJustified(8, '0');
                // The document number moves from 111 to 117, and the value from 127 both to 153
                // and to 254, so the title counts as paid in full.
                return detalhe400({{71, numero}, {117, d.mid(110, 10)}, {153, d.mid(126, 13)}, {254, d.mid(126, 13)},
                                   {395, QByteArray::number(sequencia).rightJustified(6, '0')}});
            });
        }
        TBoletoRemessa retorno;
        ASSERT_EQ(lerRetorno(retorno, pasta, resposta), semErro);
        // The counts have to agree before the titles are paired by index.
        ASSERT_EQ(retorno.Titulos.Count(), remessa.Titulos.Count());
        for (int i = 0; i < remessa.Titulos.Count(); ++i) {
            const TBoletoTitulo &enviado = remessa.Titulos[i], &lido = retorno.Titulos[i];
            // The title holds 42, and the readers give 000000042 or 00000042 depending on the
            // layout; numeroDeBusca brings them to one form.
            EXPECT_EQ(numeroDeBusca(lido.NossoNumero), numeroDeBusca(enviado.NossoNumero));
            // The amount received is not compared: in CNAB 240 it comes from the fixed U fixture
            // and does not follow each title's value.
            EXPECT_EQ(lido.ValorDocumento, enviado.ValorDocumento);
            EXPECT_EQ(lido.TipoOcorrencia, toRetornoLiquidado);
        }
    }
}

} // namespace banco756_teste

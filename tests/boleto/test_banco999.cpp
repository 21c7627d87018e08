/*
 * Pins the remittance, printed slip and return handling of TBoletoBanco999 against values worked
 * out independently. titulo999 builds one title, and preencherRemessa puts it and an altered
 * second one in a remittance. The reference files are first checked field by field by position,
 * then the generated files must equal them byte for byte, so a layout change has to update both
 * the file and the position tables. The last test turns a generated remittance into the bank's
 * answer and reads it back. Bad titles and headers are checked through the exact error text that
 * mensagemDe returns.
 */
#include "Reais.h"
#include "RegistrosCnab.h"

#include "boleto/UBoletoRemessa.h"
#include "boleto/UBoletoTitulo.h"
#include "boleto/bancos/UCob999.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace cnabteste;

namespace banco999_teste {

// Must equal the text mensagemDe gives back when the call under test finishes without an error;
// the success checks compare against it.
const QString semErro = QStringLiteral("(sem erro)");

// Agency 0357-1, beneficiary code 24680-5, barcode agreement 2468013,
// our-number prefix 0012, collecting agency 12345-6; protest in 5 days.
void titulo999(TBoletoTitulo &t)
{
    // The accents and mixed case are deliberate: the remittance records must carry them as plain
    // capitals, while the title keeps the original text.
    t.Cedente.Nome = QStringLiteral("Imobiliária Exemplo Ltda");
    t.Cedente.TipoInscricao = tiPessoaJuridica;
    t.Cedente.NumeroCPFCGC = QStringLiteral("12345678000199");
    t.Cedente.CodigoCedente = QStringLiteral("24680");
    t.Cedente.DigitoCodigoCedente = QStringLiteral("5");
    TBoletoContaBancaria &conta = t.Cedente.ContaBancaria;
    conta.Banco.setCodigo(QStringLiteral("999"));
    conta.CodigoAgencia = QStringLiteral("357");
    conta.DigitoAgencia = QStringLiteral("1");
    conta.Convenio = QStringLiteral("2468013");
    // The prefix travels in CodigoTransmissao and the agreement in Convenio. The barcode needs
    // exactly four and seven digits there, and the cases below that break either one expect an
    // error rather than padding.
    t.CodigoTransmissao = QStringLiteral("0012");
    // Reaches segment P as 123456, without the hyphen. An empty value is refused in CNAB 240.
    t.CodAgenciaCobradora = QStringLiteral("12345-6");
    t.LayoutNN = lnC7_N10;
    t.Carteira = QStringLiteral("17");
    t.NossoNumero = QStringLiteral("42");
    // SeuNumero appears in neither reference file, whose document fields hold NumeroDocumento. It
    // shows up only in the message for an occurrence that has no code.
    t.SeuNumero = QStringLiteral("ALUGUEL 03/2025");
    t.NumeroDocumento = QStringLiteral("1001");
    t.DataProcessamento = QDate(2025, 3, 1);
    t.DataDocumento = QDate(2025, 3, 1);
    t.DataVencimento = QDate(2025, 3, 10);
    t.ValorDocumento = Reais("1.000,00");
    t.ValorMoraJuros = Reais("0,033");  // per cent a day
    t.DataMoraJuros = QDate(2025, 3, 11);
    t.DataProtesto = QDate(2025, 3, 15);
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

// The second title: another number and document, a write-off with discount, IOF and abatement, no interest or protest.
void preencherRemessa(TBoletoRemessa &r, TLayoutArquivo layout)
{
    // The number, date and time are fixed because the headers print them (000007, 01032025,
    // 093015). A clock value here would make the byte comparison with the reference files fail.
    r.NumeroArquivo = 7;
    r.DataArquivo = QDateTime(QDate(2025, 3, 1), QTime(9, 30, 15));
    r.LayoutArquivo = layout;
    TBoletoTitulo t;
    titulo999(t);
    r.Titulos.Adicionar(t);

    // The same object is changed and added again, so whatever is not set below carries over from
    // the first title: agreement, prefix, agency, wallet and due date. The reference records show
    // that the first title keeps its own values.
    t.LayoutNN = lnN11;
    t.NossoNumero = QStringLiteral("43");
    t.SeuNumero = QStringLiteral("ALUGUEL 04/2025");
    t.NumeroDocumento = QStringLiteral("1002");
    t.TipoOcorrencia = toRemessaBaixar;
    t.EmissaoBoleto = ebBancoReemite;
    t.ValorDocumento = Reais("1.234,56");
    // DataMoraJuros still holds 11/03/2025 from the first title. The reference record nevertheless
    // has zeros for the interest date, so a zero rate must suppress the date as well.
    t.ValorMoraJuros = Currency();
    t.DataProtesto = QDate();
    t.DataDesconto = QDate(2025, 3, 5);
    t.ValorDesconto = Reais("50,00");
    t.ValorIOF = Reais("0,38");
    t.ValorAbatimento = Reais("10,00");
    t.EspecieDocumento = edAluguel;
    t.AceiteDocumento = adSim;
    // tiOutro with a 14-digit number checks that the type written comes from TipoInscricao and not
    // from the length: 9 in segment Q, 03 in the CNAB 400 detail.
    t.Sacado.TipoInscricao = tiOutro;
    t.Sacado.NumeroCPFCGC = QStringLiteral("98765432000110");
    t.Sacado.Nome = QStringLiteral("Comércio de Tecidos Boa Vista do Norte Ltda");
    r.Titulos.Adicionar(t);
}

// Digits worked out by hand (weights 2…9 from the right, 10 and 11 give 0).
TEST(Banco999, NossoNumeroPorLayoutECampoLivre)
{
    // For 42 alone the sum is 2×2 + 4×3 = 16, the remainder by 11 is 5, and 11 − 5 gives 6. With
    // lnC7_N10 the agreement counts too: 2468013 followed by 0000000042 sums to 177, remainder 1,
    // so the result is 10 and the digit 0. The printed form is a separate column because it may
    // leave the digit out or show another one.
    const struct {
        TLayoutNN layout;
        const char *numero, *convenio;
        const char *digito;
        const char *impresso;
    } casos[] = {
        {lnN11, "42", "2468013", "6", "00000000042.6"},
        {lnN16, "42", "2468013", "6", "42-6"},
        {lnN17, "42", "2468013", "6", "00000000000000042.6"},
        {lnC7_N10, "42", "2468013", "0", "2468013000042"},
        {lnC4_N7, "42", "1234", "6", "12340000042.6"},
        {lnC6_N5, "42", "246801", "6", "24680100042.X"},
        {lnLIVRE, "42", "2468013", "6", "42"},
    };
    TBoletoBanco999 banco;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.impresso);
        TBoletoTitulo t;
        titulo999(t);
        t.LayoutNN = c.layout;
        t.NossoNumero = QString::fromLatin1(c.numero);
        t.Cedente.ContaBancaria.Convenio = QString::fromLatin1(c.convenio);
        EXPECT_EQ(t.GetDigitoNossoNumero(), QString::fromLatin1(c.digito));
        // nosso goes in already filled with number and digit, and FormatarBoleto rewrites it for
        // the layout. For lnN16 the expected text is the same as the one passed in, 42-6.
        QString agencia, nosso = t.NossoNumero + u'-' + t.GetDigitoNossoNumero(), carteira, especie;
        banco.FormatarBoleto(t, agencia, nosso, carteira, especie);
        EXPECT_EQ(nosso, QString::fromLatin1(c.impresso));
        EXPECT_EQ(agencia, QStringLiteral("0357-1/00000024680-5"));
        EXPECT_EQ(carteira, QStringLiteral("17"));
        EXPECT_EQ(especie, QStringLiteral("RC"));
    }

    // The account's settings, never the title's wallet or its agreement shape.
    const struct {
        // resultado holds either the 25-digit free field (6 + 7 + 4 + 6 + 2) or the error text.
        // The field ends in 18 although titulo999 sets wallet 17. Leading zeros do not count
        // towards the six-digit limit, so 0000999999 passes and 1000000 is refused.
        const char *caso;
        std::function<void(TBoletoTitulo &)> preparar;
        QString resultado;
    } campos[] = {
        {"prefixo e número", [](TBoletoTitulo &) {}, QStringLiteral("000000" "2468013" "0012" "000042" "18")},
        {"número com zeros à esquerda", [](TBoletoTitulo &t) { t.NossoNumero = QStringLiteral("0000999999"); },
         QStringLiteral("000000" "2468013" "0012" "999999" "18")},
        {"número de sete dígitos", [](TBoletoTitulo &t) { t.NossoNumero = QStringLiteral("1000000"); },
         QStringLiteral("Banco 999, título 1000000: o nosso número não cabe em 6 dígitos")},
        {"sem convênio", [](TBoletoTitulo &t) { t.Cedente.ContaBancaria.Convenio.clear(); },
         QStringLiteral("Banco 999, título 42: o convênio do código de barras \"\" não tem 7 dígitos")},
        {"prefixo de três dígitos", [](TBoletoTitulo &t) { t.CodigoTransmissao = QStringLiteral("012"); },
         QStringLiteral("Banco 999, título 42: o prefixo do nosso número \"012\" não tem 4 dígitos")},
    };
    for (const auto &c : campos) {
        SCOPED_TRACE(c.caso);
        TBoletoTitulo t;
        titulo999(t);
        c.preparar(t);
        QString campo;
        // campo stays empty when the call fails, so the next line compares the message in that
        // case and the field otherwise.
        const QString erro = mensagemDe([&] { campo = banco.GetCampoLivreCodigoBarra(t); });
        EXPECT_EQ(erro == semErro ? campo : erro, c.resultado);
    }
    EXPECT_EQ(banco.GetNomeBanco(), QStringLiteral("BANCO DO BRASIL"));
    EXPECT_EQ(banco.GetImagem(), 0);
}

// Barcode and line worked out by hand: Banco do Brasil's 001 (an account of
// code 999 is paid as Banco do Brasil's), currency 9, check digit 1, factor
// 1016 (10/03/2025), 1.000,00 and the free field.
TEST(Banco999, BoletoImpressoEmCadaLayout)
{
    // The title is used just as titulo999 leaves it, with account code 999, so the 001 at the
    // start of the barcode has to come from the bank class.
    TBoletoTitulo t;
    titulo999(t);
    // Reads as 001, 9, 1, 1016, 0000100000 and the 25-digit free field, 44 digits in all. The
    // due-date factor restarted at 1000 on 22/02/2025, and 10/03/2025 is 16 days later, hence
    // 1016.
    const QString codigo = QStringLiteral("00191101600001000000000002468013001200004218");
    // The free field is split 5, 10 and 10 over the first three groups, each closed by its own
    // modulo 10 digit. For 001900000 the weighted sum is 2 + 9 = 11, so the digit is 9.
    const QString linha = QStringLiteral("00190.00009 02468.013004 12000.042189 1 10160000100000");
    // ASSERT rather than EXPECT, because the printed slip is then compared with these same two
    // texts.
    ASSERT_EQ(t.GetCodigoBarra(), codigo);
    ASSERT_EQ(t.GetLinhaDigitavel(), linha);
    conferirBoletoImpresso(t, codigo, linha,
                          {QStringLiteral("001-9"), QStringLiteral("0357-1/00000024680-5"), QStringLiteral("2468013000042")});
}

// Thirty bytes, the width of the name field in the headers of both layouts: 24 letters and blanks
// of text plus six blanks.
QByteArray nomeCedente() { return "IMOBILIARIA EXEMPLO LTDA      "; }

// Segment P carries each title's own number and document.
TEST(Remessa999Cnab240, ArquivoDeReferenciaConfereComAsPosicoesDoBanco)
{
    // Only the stored reference file is read here; nothing is generated. The numbers in the tables
    // are positions counted from 1, as in the bank's layout.
    const QList<QByteArray> r = registrosDe(arquivoDeReferencia("remessa999-240.txt"));
    // Two titles with segments P and Q each make four records, and the file header, lot header,
    // lot trailer and file trailer make eight. The assertion also protects the indexes used below.
    ASSERT_EQ(r.size(), 8);  // 2n + 4
    conferirRegistro(r[0],
                     {{1, "001"}, {4, "0000"}, {8, "0"}, {9, brancos(9)}, {18, "2"}, {19, "12345678000199"}, {33, "2468013" + brancos(13)},
                      {53, "00357"}, {58, "1"}, {59, "000000024680"}, {71, "5"}, {72, " "}, {73, nomeCedente()},
                      {103, "BANCO DO BRASIL" + brancos(15)}, {133, brancos(10)}, {143, "1"}, {144, "01032025"}, {152, "093015"},
                      {158, "000007"}, {164, "030"}, {167, "00000"}, {172, brancos(69)}},
                     "header de arquivo", 240);
    // The beneficiary's document has 15 digits here and 14 in the file header, which shifts the
    // fields that follow by one position.
    conferirRegistro(r[1],
                     {{1, "001"}, {4, "0001"}, {8, "1"}, {9, "R"}, {10, "01"}, {12, brancos(2)}, {14, "042"}, {17, " "}, {18, "2"},
                      {19, "012345678000199"}, {34, "2468013" + brancos(13)}, {54, "00357"}, {59, "1"}, {60, "000000024680"},
                      {72, "5"}, {73, " "}, {74, nomeCedente()}, {104, brancos(80)}, {184, "00000007"}, {192, "01032025"},
                      {200, "00000000"}, {208, brancos(33)}},
                     "header de lote", 240);
    // Agreement, prefix and number fill positions 38 to 54 without a gap, which the return test
    // relies on. The 17 at position 107 is the document kind and not the wallet: the second title
    // keeps wallet 17 and has 99 there.
    const Posicoes p1{{1, "001"}, {4, "0001"}, {8, "3"}, {9, "00001"}, {14, "P"}, {15, " "}, {16, "01"}, {18, "00357"}, {23, "1"},
                      {24, "000000024680"}, {36, "5"}, {37, " "}, {38, "2468013"}, {45, "0012"}, {49, "000042"}, {55, brancos(3)},
                      {58, "111"}, {61, "22"}, {63, "1001" + brancos(11)}, {78, "10032025"}, {86, "000000000100000"}, {101, "123456"},
                      {107, "17"}, {109, "N"}, {110, "01032025"},
                      // 1.000,00 at 0,033 % a day: 33 cents a day.
                      {118, "1"}, {119, "11032025"}, {127, "000000000000033"}, {142, "0"}, {143, zeros(8)}, {151, zeros(15)},
                      {166, zeros(15)}, {181, zeros(15)}, {196, brancos(25)}, {221, "3"}, {222, "00"}, {224, "2"}, {225, brancos(3)},
                      {228, "09"}, {230, zeros(10)}, {240, " "}};
    conferirRegistro(r[2], p1, "segmento P 1", 240);
    // com starts from the first title's table and replaces only the listed positions, so
    // everything else must match the first record. The agreement and prefix stay at 38 and 45
    // although this title uses lnN11. The record number is 3 because segment Q of the first title
    // took 2.
    conferirRegistro(r[4],
                     com(p1, {{9, "00003"}, {16, "02"}, {49, "000043"}, {61, "41"}, {63, "1002" + brancos(11)}, {86, "000000000123456"},
                              {107, "99"}, {109, "A"}, {118, "0"}, {119, zeros(8)}, {127, zeros(15)}, {142, "1"}, {143, "05032025"},
                              {151, "000000000005000"}, {166, "000000000000038"}, {181, "000000000001000"}}),
                     "segmento P 2", 240);
    const Posicoes q1{{1, "001"}, {4, "0001"}, {8, "3"}, {9, "00002"}, {14, "Q"}, {15, " "}, {16, "01"}, {18, "1"},
                      {19, "000012345678901"}, {34, QByteArray("JOSE INQUILINO DA CONCEICAO").leftJustified(40)},
                      {74, QByteArray("RUA DAS FLORES 120 APTO 3").leftJustified(40)}, {114, "CENTRO" + brancos(9)},
                      {129, "01310100"}, {137, "SAO PAULO" + brancos(6)}, {152, "SP"}, {154, "0"}, {155, zeros(15)},
                      {170, brancos(40)}, {210, brancos(3)}, {213, brancos(28)}};
    conferirRegistro(r[3], q1, "segmento Q 1", 240);
    // The payer's name is cut to 40 characters, which leaves the single L of Ltda.
    conferirRegistro(r[5],
                     com(q1, {{9, "00004"}, {16, "02"}, {18, "9"}, {19, "098765432000110"},
                              {34, "COMERCIO DE TECIDOS BOA VISTA DO NORTE L"}}),
                     "segmento Q 2", 240);
    // The six records of the lot are its header, four segments and this trailer.
    conferirRegistro(r[6],
                     {{1, "001"}, {4, "0001"}, {8, "5"}, {9, brancos(9)}, {18, "000006"}, {24, zeros(23)}, {47, brancos(23)},
                      {70, zeros(23)}, {93, brancos(148)}},
                     "trailer de lote", 240);
    // One lot and eight records, this time counting the file's own header and trailer.
    conferirRegistro(r[7], {{1, "001"}, {4, "9999"}, {8, "9"}, {9, brancos(9)}, {18, "000001"}, {24, "000008"}, {30, brancos(211)}},
                     "trailer de arquivo", 240);
}

TEST(Remessa999Cnab400, ArquivoDeReferenciaConfereComAsPosicoesDoBanco)
{
    const QList<QByteArray> r = registrosDe(arquivoDeReferencia("remessa999-400.txt"));
    // One detail per title, between the header and the trailer.
    ASSERT_EQ(r.size(), 4);
    // The agency is padded with a blank in this header, but with a zero in the details.
    conferirRegistro(r[0],
                     {{1, "01REMESSA01"}, {12, "COBRANCA" + brancos(7)}, {27, " 357"}, {31, "1"}, {32, "00024680"}, {40, "5"},
                      {41, "000000"}, {47, nomeCedente()}, {77, "001"}, {80, "BANCO DO BRASIL"}, {95, "010325"}, {101, "0000007"},
                      {108, brancos(22)}, {130, "2468013"}, {137, brancos(258)}, {395, "000001"}},
                     "header");
    // Position 107 holds the wallet here, so it stays 17 in both details. The interest is again 33
    // cents, and the ten digits at 71 join prefix 0012 and number 000042.
    const Posicoes d1{{1, "7"}, {2, "02"}, {4, "12345678000199"}, {18, "0357"}, {22, "1"}, {23, "00024680"}, {31, "5"},
                      {32, "2468013"}, {39, "1001" + brancos(21)}, {64, "2468013"},
                      // Prefix and number: the barcode's ten digits.
                      {71, "0012000042"}, {81, "0000"}, {85, brancos(4)}, {89, "AI "}, {92, "019"}, {95, "0"}, {96, "000000"},
                      {102, brancos(5)}, {107, "17"}, {109, "01"}, {111, "1001" + brancos(6)}, {121, "100325"},
                      {127, "0000000100000"}, {140, "001"}, {143, "0000"}, {147, "0"}, {148, "05"}, {150, "N"}, {151, "010325"},
                      {157, "0501"}, {161, "0000000000033"}, {174, "000000"}, {180, zeros(13)}, {193, zeros(13)}, {206, zeros(13)},
                      {219, "01"}, {221, "00012345678901"}, {235, QByteArray("JOSE INQUILINO DA CONCEICAO").leftJustified(37)},
                      {272, brancos(3)}, {275, QByteArray("RUA DAS FLORES 120 APTO 3").leftJustified(37)}, {312, brancos(15)},
                      {327, "01310100"}, {335, "SAO PAULO" + brancos(6)}, {350, "SP"}, {352, brancos(43)}, {395, "000002"}};
    conferirRegistro(r[1], d1, "detalhe 1");
    // The second detail is record type 1, where the first is type 7. With neither protest nor
    // interest, the 0501 at 157 becomes 0000. The name field is three characters shorter than in
    // segment Q, so the text ends at NORT.
    conferirRegistro(r[2],
                     com(d1, {{1, "1"}, {39, "1002" + brancos(21)}, {71, "0012000043"}, {109, "02"}, {111, "1002" + brancos(6)},
                              {127, "0000000123456"}, {148, "00"}, {150, "A"}, {157, "0000"}, {161, zeros(13)}, {174, "050325"},
                              {180, "0000000005000"}, {193, "0000000000038"}, {206, "0000000001000"}, {219, "03"},
                              {221, "98765432000110"}, {235, "COMERCIO DE TECIDOS BOA VISTA DO NORT"}, {395, "000003"}}),
                     "detalhe 2");
    conferirRegistro(r[3], {{1, "9"}, {2, brancos(393)}, {395, "000004"}}, "trailer");
}

TEST(Remessa999, GravaOsArquivosDeReferenciaETitulosRecusados)
{
    QTemporaryDir pasta;
    // Goes through TBoletoRemessa, which writes the file named in NomeArquivo, so the path from
    // the titles to the bytes on disk is covered. The message is checked first, so a refused title
    // is reported as such and not as a file difference.
    for (const auto &[layout, referencia] : {std::pair{laCNAB240, "remessa999-240.txt"}, std::pair{laCNAB400, "remessa999-400.txt"}}) {
        TBoletoRemessa r;
        r.NomeArquivo = pasta.filePath(QString::fromLatin1(referencia));
        preencherRemessa(r, layout);
        ASSERT_EQ(mensagemDe([&] { r.GerarRemessa(); }), semErro) << referencia;
        EXPECT_EQ(lerArquivo(r.NomeArquivo), arquivoDeReferencia(referencia)) << referencia;
    }

    // Account code 1 or 001 is accepted, since the titles are sent as bank 001's. The two layouts
    // word the wrong-bank error differently. The prefix 12A4 has the right length and still fails,
    // so the check is on digits and not only on length.
    const struct {
        const char *caso;
        TLayoutArquivo layout;
        std::function<void(TBoletoTitulo &)> preparar;
        QString mensagem;
    } casos[] = {
        {"título da conta 001 em CNAB 240", laCNAB240,
         [](TBoletoTitulo &t) { t.Cedente.ContaBancaria.Banco.setCodigo(QStringLiteral("1")); }, semErro},
        {"título da conta 001 em CNAB 400", laCNAB400,
         [](TBoletoTitulo &t) { t.Cedente.ContaBancaria.Banco.setCodigo(QStringLiteral("001")); }, semErro},
        {"título do Sicoob em CNAB 240", laCNAB240,
         [](TBoletoTitulo &t) { t.Cedente.ContaBancaria.Banco.setCodigo(QStringLiteral("756")); },
         QStringLiteral("O título (Nosso Número: 43) não pertence ao banco 001 (BANCO DO BRASIL)")},
        {"título do Sicoob em CNAB 400", laCNAB400,
         [](TBoletoTitulo &t) { t.Cedente.ContaBancaria.Banco.setCodigo(QStringLiteral("756")); },
         QStringLiteral("Titulo não pertence ao banco 001 - BANCO DO BRASIL")},
        {"sem agência cobradora", laCNAB240, [](TBoletoTitulo &t) { t.CodAgenciaCobradora.clear(); },
         QStringLiteral("Banco 999, título 43: a agência cobradora com seu dígito \"\" não tem 6 dígitos")},
        {"sem prefixo em CNAB 400", laCNAB400, [](TBoletoTitulo &t) { t.CodigoTransmissao = QStringLiteral("12A4"); },
         QStringLiteral("Banco 999, título 43: o prefixo do nosso número \"12A4\" não tem 4 dígitos")},
        {"número de sete dígitos", laCNAB240, [](TBoletoTitulo &t) { t.NossoNumero = QStringLiteral("1234567"); },
         QStringLiteral("Banco 999, título 1234567: o nosso número não cabe em 6 dígitos")},
        {"comando sem código em CNAB 240", laCNAB240, [](TBoletoTitulo &t) { t.TipoOcorrencia = toRemessaDebitarEmConta; },
         QStringLiteral("Ocorrência inválida em remessa - Nosso número: 43 / Seu número: ALUGUEL 04/2025")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        TBoletoRemessa r;
        preencherRemessa(r, c.layout);
        // The second title is the one spoiled, so the checks must reach beyond the first; the
        // messages that quote a number therefore show 43, or 1234567 where the case changes it.
        c.preparar(r.Titulos[1]);
        QStringList linhas;
        EXPECT_EQ(mensagemDe([&] { TBoletoBanco999().GerarRemessa(r, linhas); }), c.mensagem);
    }
}

// The bank answers in Banco do Brasil's return layouts; the reader is bank
// 001's, refusing a header of any other code. Each title comes back under
// the number it was stored with once the prefix is set aside.
TEST(Retorno999, RemessaRespondidaPeloBancoVoltaLiquidada)
{
    QTemporaryDir pasta;
    // Both passes write the same ida.rem, and the second replaces the first. It is read back
    // before the answer is built.
    for (TLayoutArquivo layout : {laCNAB240, laCNAB400}) {
        SCOPED_TRACE(int(layout));
        TBoletoRemessa remessa;
        remessa.NomeArquivo = pasta.filePath(QStringLiteral("ida.rem"));
        preencherRemessa(remessa, layout);
        // preencherRemessa gives the second title lnN11, whose CNAB 400 detail is type 1. Using
        // one layout for both titles gives them the same kind of detail for the answer built
        // below.
        for (int i = 0; i < remessa.Titulos.Count(); ++i)
            remessa.Titulos[i].LayoutNN = lnC7_N10;
        ASSERT_EQ(mensagemDe([&] { remessa.GerarRemessa(); }), semErro);
        const QList<QByteArray> ida = registrosDe(lerArquivo(remessa.NomeArquivo));
        QList<QByteArray> resposta;
        if (layout == laCNAB240) {
            resposta << registro({{1, "0010000"}, {8, "0"}, {18, "2"}, {19, "12345678000199"}, {73, "IMOBILIARIA EXEMPLO LTDA"}, {143, "2"}}, 240)
                     << registro({{1, "0010001"}, {8, "1"}, {9, "T01"}, {184, "00000042"}, {192, "15032025"}}, 240);
            for (const QByteArray &p : ida) {
                // Index 13 is position 14, the segment letter. Headers, trailers and segment Q
                // have something else there, so one T and U pair is made per title.
                if (p.at(13) != 'P')
                    continue;
                // Copies the 17 characters from position 38 (agreement, prefix, number), the
                // amount from 86 and the document from 63 into the places segment T has for them.
                // The offsets passed to mid are one less than the positions. Movement 06 is what
                // the reader must turn into toRetornoLiquidado.
                resposta << registro({{1, "0010001"}, {8, "3"}, {14, "T"}, {16, "06"}, {38, p.mid(37, 17)}, {82, p.mid(85, 15)},
                                      {106, p.mid(62, 15)}},
                                     240)
                         << registro({{1, "0010001"}, {8, "3"}, {14, "U"}, {16, "06"}, {138, "00000000"}, {146, "14032025"}}, 240);
            }
            resposta << registro({{1, "0010001"}, {8, "5"}}, 240) << registro({{1, "0019999"}, {8, "9"}}, 240);
        } else {
            // The line break in the pattern limits the replacement to the start of a record, so a
            // 7 inside a field is untouched. The details go to respostaDoBanco as type 1, and the
            // callback writes the answers as type 7.
            resposta = respostaDoBanco(lerArquivo(remessa.NomeArquivo).replace("\r\n7", "\r\n1"),
                                       registro({{1, "02RETORNO01COBRANCA"}, {47, "IMOBILIARIA EXEMPLO LTDA"}, {77, "001"},
                                                 {95, "150325"}, {101, "0000042"}, {395, "000001"}}),
                                       [](const QByteArray &d, int sequencia) {
                                           // Takes agreement, number, document and amount from the
                                           // sent detail. The amount is written twice, at 153 and
                                           // at 254.
                                           return registro({{1, "7"}, {64, d.mid(63, 7)}, {71, d.mid(70, 10)}, {109, "06"}, {111, "140325"},
                                                            {117, d.mid(110, 10)}, {153, d.mid(126, 13)}, {254, d.mid(126, 13)},
                                                            {395, QByteArray::number(sequencia).rightJustified(6, '0')}});
                                       });
        }
        TBoletoRemessa retorno;
        ASSERT_EQ(lerRetorno(retorno, pasta, resposta), semErro);
        // The loop below pairs the titles by index, so equal counts are required first; the answer
        // keeps the order of the remittance.
        ASSERT_EQ(retorno.Titulos.Count(), remessa.Titulos.Count());
        for (int i = 0; i < remessa.Titulos.Count(); ++i) {
            const TBoletoTitulo &enviado = remessa.Titulos[i], &lido = retorno.Titulos[i];
            // Characters 8-17 of the 240 number (after the agreement), the
            // ten of the 400 number: the prefix, then the stored number.
            const QString dez = layout == laCNAB240 ? lido.NossoNumero.mid(7, 10) : lido.NossoNumero;
            EXPECT_EQ(dez.left(4), QStringLiteral("0012"));
            // The file holds 000042 and the title holds 42, so both sides pass through
            // numeroDeBusca before they are compared.
            EXPECT_EQ(numeroDeBusca(dez.mid(4)), numeroDeBusca(enviado.NossoNumero));
            EXPECT_EQ(lido.ValorDocumento, enviado.ValorDocumento);
            EXPECT_EQ(lido.TipoOcorrencia, toRetornoLiquidado);
            // "00000000" in segment U is no date.
            if (layout == laCNAB240) {
                EXPECT_FALSE(lido.DataOcorrencia.isValid());
            }
        }
    }

    // Even though the reader is called through TBoletoBanco999, a header with code 999 is refused,
    // and the message names 001 as the expected bank.
    QStringList linhas{QString::fromLatin1(registro({{1, "02RETORNO01COBRANCA"}, {77, "999"}})), QString::fromLatin1(registro({{1, "9"}}))};
    TBoletoRemessa retorno;
    EXPECT_EQ(mensagemDe([&] { TBoletoBanco999().LerRetorno(retorno, linhas); }),
              QStringLiteral("Este não é um retorno de cobrança do banco 001 - BANCO DO BRASIL"));
}

} // namespace banco999_teste

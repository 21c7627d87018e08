/*
 * Checks the slip side of bank 104: which of its two systems, SICOB or SIGCB, a title falls under,
 * the check digit of its number, the 25-digit free field of the barcode and the texts printed. The
 * tests start from the title tituloCaixa fills in and change just the fields under test, above all
 * the beneficiary code, since its length picks the system. Expected values are literals, so the
 * code under test does not supply its own answers. The last test takes two titles through barcode,
 * typed line and printed layouts.
 */
#include "RegistrosCnab.h"
#include "Titulo104.h"

#include "boleto/bancos/UCob104.h"

namespace banco104_teste {

using namespace cnabteste;

struct Textos
{
    QString agencia, nosso, carteira, especie;
};

// Takes the title by reference because FormatarBoleto may also rewrite its NumeroDocumento and
// SeuNumero, which the caller checks afterwards.
Textos formatar(TBoletoTitulo &t)
{
    Textos x;
    x.carteira = t.Carteira;
    // The number goes in joined to its digit, as 123-6, and comes back in the bank's form, as
    // 9000000123-6 for a registered SR title of SICOB. agencia and especie go in empty.
    x.nosso = t.NossoNumero + u'-' + t.GetDigitoNossoNumero();
    TBoletoBanco104().FormatarBoleto(t, x.agencia, x.nosso, x.carteira, x.especie);
    return x;
}

TEST(Banco104, SistemaPeloCodigoDoCedente)
{
    // The length of the code decides, not its value. Blanks at the ends do not count, so the ten
    // characters around 870215 still mean SIGCB, while 0870001 has seven and means SICOB although
    // its leading zero adds nothing to the number.
    const struct {
        const char *codigo;
        banco104::Sistema sistema;
    } casos[] = {
        {"870215", banco104::Sistema::SIGCB},
        {"  870215  ", banco104::Sistema::SIGCB},
        {"", banco104::Sistema::SIGCB},
        {"0870001", banco104::Sistema::SICOB},
        {"87000012345", banco104::Sistema::SICOB},
    };
    for (const auto &c : casos) {
        TBoletoTitulo t;
        tituloCaixa(t);
        t.Cedente.CodigoCedente = QString::fromLatin1(c.codigo);
        EXPECT_EQ(banco104::SistemaDoTitulo(t), c.sistema) << c.codigo;
    }
    TBoletoBanco104 banco;
    EXPECT_EQ(banco.GetNomeBanco(), QStringLiteral("Caixa Econ. Federal"));
    EXPECT_EQ(banco.GetImagem(), 4);
}

// Digits, free fields and slip texts worked out by hand: weights 2 to 9 from
// the right, 11 less the remainder, remainders 0 and 1 give 0.
TEST(Banco104, DigitoCampoLivreETextosPorSistemaECarteira)
{
    // For number 123 the 18-digit sum is 3×2 + 2×3 + 1×4 = 16, remainder 5, digit 6. SIGCB puts
    // the modality before 15 digits, so 24 adds 4×9 + 2×2 = 40: 56 leaves 1 and gives 0. With 21
    // the sum is 29, remainder 7, digit 4; with 14 it is 54, remainder 10, digit 1.
    const struct {
        const char *caso;
        const char *codigo;
        const char *carteira;
        TEmissaoBoleto emissao;
        TTipoCarteira tipo;
        // What GetDigitoNossoNumero returns, which need not be the printed digit: the SIGCB rows
        // expect the digit taken with 24 whatever the wallet or issuer, so the bank-issued title
        // has 0 here and 4 on its slip.
        const char *digito;
        // The literals are split at the parts of the field. SIGCB cuts the 15-digit number into 3,
        // 3 and 9 digits, with a 1 after the first part and 4 (client issues) or 1 (bank issues)
        // after the second. The last digit covers the 24 before it: their sum is 209 for the
        // client's title, remainder 0, digit 0, and 200 for the bank's, remainder 2, digit 9.
        const char *campoLivre;
        const char *agencia;
        const char *nosso;
        const char *carteiraImpressa;
        const char *documento;  // NumeroDocumento afterwards
        const char *seuNumero;
    } casos[] = {
        // SICOB wallet SR: digit over 18 digits, free field over 10; the
        // slip's number starts with 9 (registered) or 82 (unregistered).
        {"SICOB SR registrada", "87000012345", "SR", ebClienteEmite, tcRegistrada, "6", "0000000123" "0357" "87000012345",
         "0357.870.00012345-3", "9000000123-6", "SR", "9000000123-6", "9000000123-6"},
        {"SICOB SR sem registro", "87000012345", "SR", ebClienteEmite, tcSemRegistro, "6", "0000000123" "0357" "87000012345",
         "0357.870.00012345-3", "8200000123-6", "SR", "8200000123-6", "8200000123-6"},
        // Wallet 1: the 18-digit form; the printed wallet is SR and the
        // document numbers stay.
        {"SICOB 1", "0870001", "1", ebClienteEmite, tcRegistrada, "6", "1" "870001" "000000000000000123", "0357/870001-3",
         "000000000000000123-6", "SR", "1001", "ALUGUEL 03/2025"},
        // SIGCB: modality 24 printed with its own digit.
        {"SIGCB SR cliente", "870215", "SR", ebClienteEmite, tcRegistrada, "0", "870215" "3" "000" "1" "000" "4" "000000123" "0",
         "0357/870215-3", "24000000000000123-0", "SR", "24000000000000123-0", "24000000000000123-0"},
        // Bank issue: prefix 11 in the free field, modality 21 printed.
        {"SIGCB SR banco", "870215", "SR", ebBancoEmite, tcRegistrada, "0", "870215" "3" "000" "1" "000" "1" "000000123" "9",
         "0357/870215-3", "21000000000000123-4", "SR", "21000000000000123-4", "21000000000000123-4"},
        {"SIGCB RG", "870215", "RG", ebClienteEmite, tcRegistrada, "0", "870215" "3" "000" "1" "000" "4" "000000123" "0",
         "0357/870215-3", "14000000000000123-1", "RG", "14000000000000123-1", "14000000000000123-1"},
        // No modality: nothing printed, the free field still built.
        {"SIGCB 1", "870215", "1", ebClienteEmite, tcRegistrada, "0", "870215" "3" "000" "1" "000" "4" "000000123" "0",
         "0357/870215-3", "", "1 ", "", ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        TBoletoTitulo t;
        tituloCaixa(t);
        t.Cedente.CodigoCedente = QString::fromLatin1(c.codigo);
        t.Carteira = QString::fromLatin1(c.carteira);
        t.EmissaoBoleto = c.emissao;
        t.TipoCarteira = c.tipo;
        EXPECT_EQ(t.GetDigitoNossoNumero(), QString::fromLatin1(c.digito));
        QString campo;
        // ASSERT, because after a refusal campo would stay empty and the checks below would add
        // failures that say nothing about the cause.
        ASSERT_EQ(mensagemDe([&] { campo = TBoletoBanco104().GetCampoLivreCodigoBarra(t); }), QStringLiteral("(sem erro)"));
        EXPECT_EQ(campo, QString::fromLatin1(c.campoLivre));
        EXPECT_EQ(campo.size(), 25);
        // Comes after the digit and the free field have been read, as it may overwrite the title's
        // document numbers.
        const Textos x = formatar(t);
        EXPECT_EQ(x.agencia, QString::fromLatin1(c.agencia));
        EXPECT_EQ(x.nosso, QString::fromLatin1(c.nosso));
        EXPECT_EQ(x.carteira, QString::fromLatin1(c.carteiraImpressa));
        EXPECT_EQ(x.especie, QStringLiteral("RC"));
        EXPECT_EQ(t.NumeroDocumento, QString::fromLatin1(c.documento));
        EXPECT_EQ(t.SeuNumero, QString::fromLatin1(c.seuNumero));
    }

    // The SIGCB digit over "24" and 15 digits: remainder 0 and 1 give 0,
    // remainder 2 gives 9.
    const struct {
        // Each sum includes the 40 of the leading 24: number 2 gives 44, remainder 0; 8 gives 56,
        // remainder 1; 3 gives 46, remainder 2.
        const char *numero;
        const char *digito;
    } restos[] = {{"2", "0"}, {"8", "0"}, {"3", "9"}};
    for (const auto &r : restos) {
        TBoletoTitulo t;
        tituloCaixa(t);
        t.NossoNumero = QString::fromLatin1(r.numero);
        EXPECT_EQ(TBoletoBanco104().CalcularDigitoNossoNumeroSIGCB(t), QString::fromLatin1(r.digito)) << r.numero;
    }
}

TEST(Banco104, CampoLivreRecusadoNomeiaOTitulo)
{
    const struct {
        const char *caso;
        std::function<void(TBoletoTitulo &)> preparar;
        const char *mensagem;
    } casos[] = {
        {"banco reemite", [](TBoletoTitulo &t) { t.EmissaoBoleto = ebBancoReemite; },
         "Banco 104, boleto do título 123: o campo livre do SIGCB só se forma para boletos emitidos pelo banco ou pelo cliente"},
        {"banco não reemite", [](TBoletoTitulo &t) { t.EmissaoBoleto = ebBancoNaoReemite; },
         "Banco 104, boleto do título 123: o campo livre do SIGCB só se forma para boletos emitidos pelo banco ou pelo cliente"},
        {"dígito de dois caracteres", [](TBoletoTitulo &t) { t.Cedente.DigitoCodigoCedente = QStringLiteral("31"); },
         "Banco 104, boleto do título 123: o dígito do código do cedente (COBRANCADIGITOCODIGOCEDENTE) \"31\" deve ter um caractere"},
        {"sem dígito", [](TBoletoTitulo &t) { t.Cedente.DigitoCodigoCedente.clear(); },
         "Banco 104, boleto do título 123: o dígito do código do cedente (COBRANCADIGITOCODIGOCEDENTE) \"\" deve ter um caractere"},
        {"SIGCB nosso número de 16 dígitos", [](TBoletoTitulo &t) { t.NossoNumero = QStringLiteral("1234567890123456"); },
         "Banco 104, boleto do título 1234567890123456: o nosso número \"1234567890123456\" tem mais de 15 dígitos"},
        // The 18-digit number takes its digit, but the free field of wallet
        // SR has ten places.
        {"SICOB SR de onze dígitos",
         [](TBoletoTitulo &t) {
             t.Cedente.CodigoCedente = QStringLiteral("87000012345");
             t.NossoNumero = QStringLiteral("12345678901");
         },
         "Banco 104, boleto do título 12345678901: o nosso número \"12345678901\" tem mais de 10 dígitos"},
        {"SICOB 1 com código de sete dígitos",
         [](TBoletoTitulo &t) {
             // Seven characters make it SICOB, and with no leading zero to drop, seven digits are
             // left for the six places in this wallet's free field. 0870001 fits because it loses
             // its zero.
             t.Cedente.CodigoCedente = QStringLiteral("8700012");
             t.Carteira = QStringLiteral("1");
         },
         "Banco 104, boleto do título 123: o código do cedente \"8700012\" tem mais de 6 dígitos"},
    };
    for (const auto &c : casos) {
        TBoletoTitulo t;
        tituloCaixa(t);
        c.preparar(t);
        EXPECT_EQ(mensagemDe([&] { TBoletoBanco104().GetCampoLivreCodigoBarra(t); }), QString::fromUtf8(c.mensagem)) << c.caso;
        // The engine's barcode passes the refusal on.
        EXPECT_EQ(mensagemDe([&] { t.GetCodigoBarra(); }), QString::fromUtf8(c.mensagem)) << c.caso;
    }
    // Leading zeros are no digits: fifteen significant digits still fit.
    TBoletoTitulo t;
    tituloCaixa(t);
    t.NossoNumero = QStringLiteral("000123456789012345");
    EXPECT_EQ(TBoletoBanco104().GetCampoLivreCodigoBarra(t), QStringLiteral("870215" "3" "123" "1" "456" "4" "789012345" "0"));
}

// A SICOB and a SIGCB title printed through every slip layout: the bars read
// back as the barcode worked out by hand from the free field (factor 1016 for
// 10/03/2025, value 1.000,00), the page shows the line and the bank texts.
TEST(Banco104, BoletosImpressosNosCincoLayouts)
{
    const struct {
        const char *caso;
        const char *codigo;
        const char *codigoBarra;
        // The free field is spread over the first three groups in pieces of 5, 10 and 10 digits,
        // each group closed by a modulo 10 digit: 0012303578 gives 7+7+1+3+0+3+4+1 = 26, so 4. The
        // barcode's own check digit follows, then factor and value.
        const char *linha;
        QStringList textos;
    } casos[] = {
        {"SICOB", "87000012345", "10496101600001000000000000123035787000012345",
         "10490.00001 00123.035784 70000.123458 6 10160000100000",
         {QStringLiteral("104-0"), QStringLiteral("0357.870.00012345-3"), QStringLiteral("9000000123-6")}},
        {"SIGCB", "870215", "10493101600001000008702153000100040000001230",
         "10498.70213 53000.100049 00000.012302 3 10160000100000",
         {QStringLiteral("104-0"), QStringLiteral("0357/870215-3"), QStringLiteral("24000000000000123-0")}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        TBoletoTitulo t;
        tituloCaixa(t);
        t.Cedente.CodigoCedente = QString::fromLatin1(c.codigo);
        // Checked before printing, so a wrong calculation is told apart from a layout that draws
        // it wrongly.
        EXPECT_EQ(t.GetCodigoBarra(), QString::fromLatin1(c.codigoBarra));
        EXPECT_EQ(t.GetLinhaDigitavel(), QString::fromLatin1(c.linha));
        conferirBoletoImpresso(t, QString::fromLatin1(c.codigoBarra), QString::fromLatin1(c.linha), c.textos);
    }
}

} // namespace banco104_teste

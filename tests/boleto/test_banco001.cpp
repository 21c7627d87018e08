/*
 * Checks what the Banco do Brasil class puts on a boleto, with title objects as input. Each test
 * fills a title from the shared tituloBB sample, overrides the fields under test and compares the
 * answers with literals. FormatarBoleto returns its texts through the strings passed to it, while
 * the free field is asked both of the bank and, through GetCodigoBarra, of the title, and the two
 * must agree. The last test goes end to end: barcode, PDF, and the text and bars read back from
 * the page.
 */
#include "CodigosPdf.h"
#include "LeituraArquivos.h"
#include "MensagemBoleto.h"

#include "boleto/UBoletoTitulo.h"
#include "boleto/bancos/UCob001.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace banco001_teste {

// A Banco do Brasil title: agency 0357, beneficiary code 24680-5, our-number 42.
void tituloBB(TBoletoTitulo &t)
{
    t.Cedente.Nome = QStringLiteral("Imobiliária Exemplo Ltda");
    t.Cedente.NumeroCPFCGC = QStringLiteral("12345678000199");
    t.Cedente.CodigoCedente = QStringLiteral("24680");
    t.Cedente.DigitoCodigoCedente = QStringLiteral("5");
    t.Cedente.ContaBancaria.Banco.setCodigo(QStringLiteral("001"));
    // Three digits, so the free field and the printed agency have to pad it to 0357.
    t.Cedente.ContaBancaria.CodigoAgencia = QStringLiteral("357");
    t.Cedente.ContaBancaria.NumeroConta = QStringLiteral("24680");
    t.NossoNumero = QStringLiteral("42");
    t.EspecieDocumento = edRecibo;
    t.DataVencimento = QDate(2025, 3, 10);
    t.DataProcessamento = QDate(2025, 3, 1);
    t.ValorDocumento = Currency::fromCents(100000);
    t.Sacado.Nome = QStringLiteral("José Inquilino");
    t.Sacado.NumeroCPFCGC = QStringLiteral("12345678901");
}

// Printed our-number and its digit per layout; the digits are worked out by
// hand (weights 9…2 from the right, remainder 10 is X).
TEST(Banco001, NossoNumeroPorLayout)
{
    // For 42 the sum is 2×9 + 4×8 = 50 and 50 mod 11 is 6; for 6 it is 54, which leaves 10, so X.
    // With agreement 2468013 in front the weights run on through the padding zeros: 153, remainder
    // 10. For 24680100042 the sum is 170, remainder 5.
    const struct {
        TLayoutNN layout;
        const char *numero;
        const char *convenio;
        const char *digito;
        const char *impresso;
    } casos[] = {
        {lnN11, "42", "", "6", "00000000042.6"},
        {lnN11, "6", "", "X", "00000000006.X"},
        {lnN16, "42", "", "6", "42-6"},
        {lnN17, "42", "", "6", "00000000000000042.6"},
        // The digit over agreement and number, not printed.
        {lnC7_N10, "42", "2468013", "X", "24680130000000042"},
        // The agreement is printed but the digit is over the number alone.
        {lnC4_N7, "42", "1234", "6", "12340000042.6"},
        {lnC6_N5, "42", "246801", "5", "24680100042.5"},
        {lnLIVRE, "42", "", "6", "42"},
    };
    TBoletoBanco001 banco;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.impresso);
        TBoletoTitulo t;
        tituloBB(t);
        t.LayoutNN = c.layout;
        t.NossoNumero = QString::fromLatin1(c.numero);
        t.Cedente.ContaBancaria.Convenio = QString::fromLatin1(c.convenio);
        EXPECT_EQ(t.GetDigitoNossoNumero(), QString::fromLatin1(c.digito));
        // The our-number goes in as number, hyphen and digit, for example 42-6. Layout lnN16
        // expects that same text back; the others expect it replaced.
        QString agencia, nosso = t.NossoNumero + u'-' + t.GetDigitoNossoNumero(), carteira, especie;
        banco.FormatarBoleto(t, agencia, nosso, carteira, especie);
        EXPECT_EQ(nosso, QString::fromLatin1(c.impresso));
    }
}

TEST(Banco001, CampoLivrePorCarteiraEConvenio)
{
    // The literals are split where the parts meet and total 25 digits. A seven-digit agreement
    // takes six zeros, a ten-digit number and the wallet; shorter ones share eleven digits with
    // the number, so 12345 becomes 012345 + 00042. Wallet 12 leaves the agreement out.
    const struct {
        const char *carteira;
        const char *convenio;
        const char *campo;  // empty: refused
    } casos[] = {
        {"17", "2468013", "000000" "2468013" "0000000042" "17"},
        {"18", "246801", "24680100042" "0357" "00024680" "18"},
        {"16", "12345", "01234500042" "0357" "00024680" "16"},
        {"16", "1234", "1234" "0000042" "0357" "00024680" "16"},
        {"12", "246801", "00000000042" "0357" "00024680" "12"},
        {"12", "2468013", ""},
        {"17", "24680135", ""},
    };
    TBoletoBanco001 banco;
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.carteira) + "/" + c.convenio);
        TBoletoTitulo t;
        tituloBB(t);
        t.Carteira = QString::fromLatin1(c.carteira);
        t.Cedente.ContaBancaria.Convenio = QString::fromLatin1(c.convenio);
        if (*c.campo) {
            QString campo;
            ASSERT_EQ(mensagemDe([&] { campo = banco.GetCampoLivreCodigoBarra(t); }), QStringLiteral("(sem erro)"));
            EXPECT_EQ(campo.size(), 25);
            EXPECT_EQ(campo, QString::fromLatin1(c.campo));
            // Bank 001 and currency 9 open the barcode; the free field starts after 19 digits.
            EXPECT_EQ(t.GetCodigoBarra().left(4), QStringLiteral("0019"));
            EXPECT_EQ(t.GetCodigoBarra().mid(19), campo);
        } else {
            const QString esperado = QStringLiteral("Banco 001, boleto do título 42: o convênio \"%1\" não forma o campo livre "
                                                    "do código de barras com a carteira \"%2\"")
                                         .arg(QString::fromLatin1(c.convenio), QString::fromLatin1(c.carteira));
            EXPECT_EQ(mensagemDe([&] { banco.GetCampoLivreCodigoBarra(t); }), esperado);
            // The title must pass on the bank's refusal unchanged, not build a barcode without a
            // free field.
            EXPECT_EQ(mensagemDe([&] { t.GetCodigoBarra(); }), esperado);
        }
    }
}

TEST(Banco001, TextosDoBoleto)
{
    // An agency digit brings hyphens and a slash; an empty or blank one brings dots. A one-digit
    // wallet is filled to two places on the right.
    const struct {
        const char *digitoAgencia;
        const char *carteira;
        const char *agencia;
        const char *carteiraImpressa;
    } casos[] = {
        {"1", "17", "0357-1/00000024680-5", "17"},
        {"", "18", "0357.00000024680.5", "18"},
        {"  ", "7", "0357.00000024680.5", "7 "},
    };
    TBoletoBanco001 banco;
    EXPECT_EQ(banco.GetNomeBanco(), QStringLiteral("BANCO DO BRASIL"));
    EXPECT_EQ(banco.GetImagem(), 0);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.agencia);
        TBoletoTitulo t;
        tituloBB(t);
        t.Cedente.ContaBancaria.DigitoAgencia = QString::fromLatin1(c.digitoAgencia);
        t.Carteira = QString::fromLatin1(c.carteira);
        QString agencia, nosso, carteira, especie;
        banco.FormatarBoleto(t, agencia, nosso, carteira, especie);
        EXPECT_EQ(agencia, QString::fromLatin1(c.agencia));
        EXPECT_EQ(carteira, QString::fromLatin1(c.carteiraImpressa));
        EXPECT_EQ(especie, QStringLiteral("RC"));
    }
    TBoletoTitulo t;
    tituloBB(t);
    EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Nome(), QStringLiteral("BANCO DO BRASIL"));
}

// A wallet-17 title printed on the standard slip: the bars read back as its
// barcode and the page shows the digitable line, our-number and bank number.
TEST(Banco001, BoletoImpressoComCarteira17)
{
    QTemporaryDir pasta;
    TBoletoTitulo t;
    tituloBB(t);
    t.Carteira = QStringLiteral("17");
    t.LayoutNN = lnC7_N10;
    t.Cedente.ContaBancaria.Convenio = QStringLiteral("2468013");
    const QString codigo = t.GetCodigoBarra();
    ASSERT_EQ(codigo.size(), 44);
    EXPECT_EQ(codigo.mid(19), QStringLiteral("0000002468013000000004217"));
    t.AdicionarBoleto();
    const QString pdf = pasta.filePath(QStringLiteral("bb.pdf"));
    ASSERT_EQ(mensagemDe([&] { t.Imprimir(pdf); }), QStringLiteral("(sem erro)"));

    // Both sides are simplified, so the spacing the text extraction yields cannot fail the
    // comparison.
    const QString texto = leitura::TextoPdf(pdf, 1).simplified();
    for (const QString &esperado : {t.GetLinhaDigitavel(), QStringLiteral("24680130000000042"), QStringLiteral("001-9")})
        EXPECT_TRUE(texto.contains(esperado.simplified())) << esperado.toStdString() << "\n" << texto.toStdString();
    // Comparing with a one-element list also proves that the page holds no second barcode.
    EXPECT_EQ(decodificarPagina(pdf, 1, pasta.path()), QStringList{codigo});
}

} // namespace banco001_teste

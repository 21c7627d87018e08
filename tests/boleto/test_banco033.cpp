#include "CodigosPdf.h"
#include "LeituraArquivos.h"
#include "MensagemBoleto.h"

#include "boleto/UBoletoTitulo.h"
#include "boleto/bancos/Textos033.h"
#include "boleto/bancos/UCob033.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace banco033_teste {

// Agency 0357-5, beneficiary code 1234567, our-number 123, wallet 101.
void tituloSantander(TBoletoTitulo &t)
{
    t.Cedente.Nome = QStringLiteral("Imobiliária Exemplo Ltda");
    t.Cedente.NumeroCPFCGC = QStringLiteral("12345678000199");
    t.Cedente.CodigoCedente = QStringLiteral("1234567");
    t.Cedente.ContaBancaria.Banco.setCodigo(QStringLiteral("033"));
    t.Cedente.ContaBancaria.CodigoAgencia = QStringLiteral("357");
    t.Cedente.ContaBancaria.DigitoAgencia = QStringLiteral("5");
    t.Cedente.ContaBancaria.NumeroConta = QStringLiteral("13001234");
    t.NossoNumero = QStringLiteral("123");
    t.Carteira = QStringLiteral("101");
    t.EspecieDocumento = edRecibo;
    t.DataVencimento = QDate(2025, 3, 10);
    t.DataProcessamento = QDate(2025, 3, 1);
    t.ValorDocumento = Currency::fromCents(100000);
    t.Sacado.Nome = QStringLiteral("José Inquilino");
    t.Sacado.NumeroCPFCGC = QStringLiteral("12345678901");
}

// Digits worked out by hand: weights 2…9 from the right over seven digits,
// 11 - r, r of 0 or 1 giving 0.
TEST(Banco033, DigitoCampoLivreETextos)
{
    const struct {
        const char *numero;
        const char *carteira;
        const char *digito;
        const char *campo;
        const char *impresso;
    } casos[] = {
        {"123", "101", "6", "9" "1234567" "000000000123" "6" "0" "101", "000000000123-6"},
        {"0000123", " 102 ", "6", "9" "1234567" "000000000123" "6" "0" "102", "000000000123-6"},
        // 7·2 + 6·3 + 5·4 + 4·5 + 3·6 + 2·7 + 1·8 = 112, r = 2.
        {"1234567", "101", "9", "9" "1234567" "000001234567" "9" "0" "101", "000001234567-9"},
        // 4·3 = 12, r = 1; leading zeros beyond seven digits are no digits.
        {"00000000000000000040", "101", "0", "9" "1234567" "000000000040" "0" "0" "101", "000000000040-0"},
        // 8·2 + 2·3 = 22, r = 0.
        {"28", "101", "0", "9" "1234567" "000000000028" "0" "0" "101", "000000000028-0"},
    };
    TBoletoBanco033 banco;
    EXPECT_EQ(banco.GetNomeBanco(), QStringLiteral("BANESPA"));
    EXPECT_EQ(banco.GetImagem(), 12);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.numero);
        TBoletoTitulo t;
        tituloSantander(t);
        t.NossoNumero = QString::fromLatin1(c.numero);
        t.Carteira = QString::fromLatin1(c.carteira);
        EXPECT_EQ(t.GetDigitoNossoNumero(), QString::fromLatin1(c.digito));
        EXPECT_EQ(banco.GetCampoLivreCodigoBarra(t), QString::fromLatin1(c.campo));
        QString agencia, nosso, carteira, especie = QStringLiteral("RC");
        banco.FormatarBoleto(t, agencia, nosso, carteira, especie);
        EXPECT_EQ(agencia, QStringLiteral("0357-5/1234567"));
        EXPECT_EQ(nosso, QString::fromLatin1(c.impresso));
        EXPECT_EQ(carteira, QString::fromLatin1(c.carteira).trimmed());
        EXPECT_EQ(especie, QString());
    }
}

// A number the seven-digit check cannot cover, or a wallet that would not
// make 25 digits, never reaches a slip.
TEST(Banco033, NumeroOuCarteiraQueNaoCabem)
{
    const struct {
        const char *numero;
        const char *carteira;
        const char *erro;  // empty: the digit routine's own refusal
    } casos[] = {
        {"12345678", "101", "Banco 033, título 12345678: o nosso número passa de 7 dígitos"},
        {"12A", "101", ""},
        {"123", "10", "Banco 033, título 123: a carteira \"10\" não tem três caracteres"},
        {"123", "1011", "Banco 033, título 123: a carteira \"1011\" não tem três caracteres"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.numero);
        TBoletoTitulo t;
        tituloSantander(t);
        t.NossoNumero = QString::fromLatin1(c.numero);
        t.Carteira = QString::fromLatin1(c.carteira);
        const QString erro = mensagemDe([&] { t.GetCodigoBarra(); });
        EXPECT_NE(erro, QStringLiteral("(sem erro)"));
        if (*c.erro) {
            EXPECT_EQ(erro, QString::fromUtf8(c.erro));
        }
        EXPECT_EQ(mensagemDe([&] { t.AdicionarBoleto(); }), erro);
    }
}

// Printed through every slip layout: the bars read back as the barcode put
// together here from the free field, and the page shows the line, the bank
// number, the beneficiary code and the our-number.
TEST(Banco033, BoletoImpressoEmCadaLayout)
{
    // 033 9 DV, factor 1016 (10/03/2025), 1.000,00, free field 9 1234567
    // 000000000123 6 0 101; DV by modulo 11 over the other 43 digits.
    const QString codigo = QStringLiteral("0339" "2" "1016" "0000100000" "9123456700000000012360101");
    const QString linha = QStringLiteral("03399.12347 56700.000005 00123.601015 2 10160000100000");
    QTemporaryDir pasta;
    for (TBoletoLayout layout : {blPadrao, blPadraoFV, blCarne, blFatura, blFaturaFV}) {
        SCOPED_TRACE(int(layout));
        TBoletoTitulo t;
        tituloSantander(t);
        t.BoletoLayout = layout;
        ASSERT_EQ(t.GetCodigoBarra(), codigo);
        EXPECT_EQ(t.GetLinhaDigitavel(), linha);
        t.AdicionarBoleto();
        const QString pdf = pasta.filePath(QStringLiteral("santander-%1.pdf").arg(int(layout)));
        ASSERT_EQ(mensagemDe([&] { t.Imprimir(pdf); }), QStringLiteral("(sem erro)"));
        const QString texto = leitura::TextoPdf(pdf, 1).simplified();
        for (const QString &esperado : {linha, QStringLiteral("033-7"), QStringLiteral("0357-5/1234567"), QStringLiteral("000000000123-6")})
            EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();
        EXPECT_EQ(decodificarPagina(pdf, 1, pasta.path()), QStringList{codigo});
    }
}

TEST(Banco033, TextosDoRetorno)
{
    const struct {
        TLayoutArquivo layout;
        const char *ocorrencia;
        const char *motivo;  // null: the occurrence's own text
        const char *texto;
    } casos[] = {
        {laCNAB240, "06", nullptr, "06-Liquidação"},
        {laCNAB400, "06", nullptr, "06-Liquidação Normal"},
        {laCNAB240, "30", nullptr, "30-Alteração de dados rejeitada"},
        {laCNAB400, "98", nullptr, "98-Débito de Custas Antecipadas"},
        {laCNAB240, "16", nullptr, ""},
        {laCNAB240, "  ", nullptr, ""},
        {laOutro, "06", nullptr, ""},
        // The same motive in the refusal, tariff and settlement tables, and
        // none for an occurrence without motives.
        {laCNAB240, "28", "08", "08-Custas de protesto"},
        {laCNAB240, "02", "08", "08-Nosso número inválido"},
        {laCNAB240, "26", "99", "99-Contrato inexistente"},
        {laCNAB240, "17", "15", "15-Título excluído"},
        {laCNAB240, "11", "08", ""},
        {laCNAB240, "06", "16", ""},
        // Only the first two characters of a CNAB 400 motive count.
        {laCNAB400, "03", "0700000000", "07-Prefixo da agência usuária inválido"},
        {laCNAB400, "03", "0000000000", ""},
        {laCNAB400, "03", "00", ""},
        {laCNAB400, "03", "   ", ""},
        {laCNAB400, "11", "22", "22Quantidade de valor variável inválida"},
        {laOutro, "03", "07", ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.ocorrencia) + "/" + (c.motivo ? c.motivo : "-") + "/" + std::to_string(c.layout));
        const QString ocorrencia = QString::fromLatin1(c.ocorrencia);
        const QString texto = c.motivo ? banco033::TextoMotivo(ocorrencia, QString::fromLatin1(c.motivo), c.layout)
                                       : banco033::TextoOcorrencia(ocorrencia, c.layout);
        EXPECT_EQ(texto, QString::fromUtf8(c.texto));
    }
}

// A code that is no number ends the reading of the return.
TEST(Banco033, CodigoQueNaoENumero)
{
    EXPECT_EQ(mensagemDe([] { banco033::TextoOcorrencia(QStringLiteral("A6"), laCNAB240); }),
              QStringLiteral("O código \"A6\" não é um número"));
    EXPECT_EQ(mensagemDe([] { banco033::TextoMotivo(QStringLiteral("02"), QStringLiteral("X1"), laCNAB240); }),
              QStringLiteral("O código \"X1\" não é um número"));
}

} // namespace banco033_teste

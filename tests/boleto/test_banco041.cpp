/*
 * Checks Banrisul slips from the check digits up to the printed page, plus the refusal texts and
 * document-kind codes of CNAB 240. One shared title feeds the slip tests: its fields go through
 * the free field into the barcode and the typeable line, then into a PDF that is read back both as
 * text and as bars. Expected values are written out by hand instead of being computed by the code
 * under test. Error cases compare the whole message, so rewording a message breaks them.
 */
#include "CodigosPdf.h"
#include "LeituraArquivos.h"
#include "MensagemBoleto.h"

#include "boleto/UBoletoTitulo.h"
#include "boleto/bancos/Cnab240.h"
#include "boleto/bancos/Cnab240Motivos.h"
#include "boleto/bancos/UCob041.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace banco041_teste {

// Agency 0357-1, beneficiary code 1234567-8, our-number 123.
void tituloBanrisul(TBoletoTitulo &t)
{
    t.Cedente.Nome = QStringLiteral("Imobiliária Exemplo Ltda");
    t.Cedente.NumeroCPFCGC = QStringLiteral("12345678000199");
    t.Cedente.CodigoCedente = QStringLiteral("1234567");
    t.Cedente.DigitoCodigoCedente = QStringLiteral("8");
    t.Cedente.ContaBancaria.Banco.setCodigo(QStringLiteral("041"));
    // Kept at three digits on purpose: the free field must pad it to 0357, while the printed
    // agency text must still read 357-1.
    t.Cedente.ContaBancaria.CodigoAgencia = QStringLiteral("357");
    t.Cedente.ContaBancaria.DigitoAgencia = QStringLiteral("1");
    t.NossoNumero = QStringLiteral("123");
    t.EspecieDocumento = edRecibo;
    t.DataVencimento = QDate(2025, 3, 10);
    t.DataProcessamento = QDate(2025, 3, 1);
    // In cents, so this is 1.000,00, which fills the ten value positions of the barcode as
    // 0000100000.
    t.ValorDocumento = Currency::fromCents(100000);
    t.Sacado.Nome = QStringLiteral("José Inquilino");
    t.Sacado.NumeroCPFCGC = QStringLiteral("12345678901");
}

TEST(Banco041, DigitosChaveASBACE)
{
    const struct {
        const char *digitos;
        const char *chave;
    } casos[] = {
        // Sum 2 → 8; 8·2 + 1·3 = 19, r = 8 → 3.
        {"00000001", "83"},
        // 6, r = 1 → 7, then r = 3 → 8.
        {"00000016", "78"},
        // 9 meets r = 1 and becomes 0: 0·2 + 5·3 + 6·4 + 2·5 = 49, r = 5 → 6.
        {"00000265", "06"},
        // 3·2 + 2·1 + 1·2 = 10 → 0; 3·3 + 2·4 + 1·5 = 22, r = 0 → 0.
        {"00000123", "00"},
    };
    // Each input already has the eight digits of a padded our-number, and the expected pair is the
    // modulo 10 digit followed by the modulo 11 digit, which also takes in the first.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.digitos);
        EXPECT_EQ(TBoletoBanco041::CalculaDigitosChaveASBACE(QString::fromLatin1(c.digitos)), QString::fromLatin1(c.chave));
    }
    // A letter must raise an error; skipping it or counting it as zero would give a plausible but
    // wrong key.
    EXPECT_EQ(mensagemDe([] { TBoletoBanco041::CalculaDigitosChaveASBACE(QStringLiteral("0000A123")); }),
              QStringLiteral("O texto \"0000A123\" não é um número"));
}

TEST(Banco041, CampoLivreETextos)
{
    TBoletoBanco041 banco;
    EXPECT_EQ(banco.GetNomeBanco(), QStringLiteral("BANRISUL"));
    EXPECT_EQ(banco.GetImagem(), 20);

    TBoletoTitulo t;
    tituloBanrisul(t);
    EXPECT_EQ(t.GetDigitoNossoNumero(), QStringLiteral("00"));
    // The last pair is a second key over the 23 digits before it: the modulo 10 sum is 56 → 4,
    // then with that 4 the modulo 11 sum is 245, r = 3 → 8. The agency and beneficiary digits, 1
    // and 8, stay out of the field.
    EXPECT_EQ(banco.GetCampoLivreCodigoBarra(t), QStringLiteral("21" "0357" "1234567" "00000123" "40" "48"));
    // The last two start filled so that the test can see FormatarBoleto clear them.
    QString agencia, nosso, carteira = QStringLiteral("RG"), especie = QStringLiteral("RC");
    banco.FormatarBoleto(t, agencia, nosso, carteira, especie);
    EXPECT_EQ(agencia, QStringLiteral("357-1/1234567-8"));
    EXPECT_EQ(nosso, QStringLiteral("00000123.00"));
    EXPECT_EQ(carteira, QString());
    EXPECT_EQ(especie, QString());

    // Leading zeros are no digits; a ninth digit would share another title's slip.
    t.NossoNumero = QStringLiteral("0000000000016");
    EXPECT_EQ(t.GetDigitoNossoNumero(), QStringLiteral("78"));
    // Cut to its last eight digits this would be 00000016, the number just accepted above.
    t.NossoNumero = QStringLiteral("100000016");
    EXPECT_EQ(mensagemDe([&] { t.GetCodigoBarra(); }), QStringLiteral("Banco 041, título 100000016: o nosso número passa de 8 dígitos"));
    // Adding the slip has to refuse the number as well, not just asking for the barcode.
    EXPECT_EQ(mensagemDe([&] { t.AdicionarBoleto(); }), QStringLiteral("Banco 041, título 100000016: o nosso número passa de 8 dígitos"));
}

// Printed through every slip layout: the bars read back as the barcode put
// together here, the page shows the line, the texts and the service lines.
TEST(Banco041, BoletoImpressoEmCadaLayout)
{
    // 041 9 DV, factor 1016 (10/03/2025), 1.000,00, free field 21 0357
    // 1234567 00000123 40 and its key 48.
    const QString codigo = QStringLiteral("0419" "7" "1016" "0000100000" "2103571234567000001234048");
    // The free field is split 5, 10 and 10 with a check digit after each block; the general digit
    // 7, the factor and the value close the line.
    const QString linha = QStringLiteral("04192.10356 71234.567007 00012.340485 7 10160000100000");
    QTemporaryDir pasta;
    for (TBoletoLayout layout : {blPadrao, blPadraoFV, blCarne, blFatura, blFaturaFV}) {
        SCOPED_TRACE(int(layout));
        TBoletoTitulo t;
        tituloBanrisul(t);
        t.BoletoLayout = layout;
        // A fatal check: a wrong barcode ends the whole test, the remaining layouts included,
        // since the printed page could not match either.
        ASSERT_EQ(t.GetCodigoBarra(), codigo);
        EXPECT_EQ(t.GetLinhaDigitavel(), linha);
        t.AdicionarBoleto();
        const QString pdf = pasta.filePath(QStringLiteral("banrisul-%1.pdf").arg(int(layout)));
        ASSERT_EQ(mensagemDe([&] { t.Imprimir(pdf); }), QStringLiteral("(sem erro)"));
        // Runs of spaces and line breaks become one space, so the searches below don't depend on
        // how the page text is spaced.
        const QString texto = leitura::TextoPdf(pdf, 1).simplified();
        for (const QString &esperado : {linha, QStringLiteral("041-8"), QStringLiteral("357-1/1234567-8"), QStringLiteral("00000123.00")})
            EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();
        // The booklet has no payer's receipt to carry the service lines.
        for (const QString &servico : {QStringLiteral("SAC BANRISUL-0800 646 1515"), QStringLiteral("OUVIDORIA BANRISUL-0800 644 2200")})
            EXPECT_EQ(texto.contains(servico), layout != blCarne) << servico.toStdString();
        // Comparing with a one-item list also fails if the page yields a second barcode or none.
        EXPECT_EQ(decodificarPagina(pdf, 1, pasta.path()), QStringList{codigo});
    }
}

// The refusal motives Banrisul's and Caixa's CNAB 240 returns share: a code
// without a text keeps the two characters as the file has them.
TEST(Banco041, MotivosDeRecusa240)
{
    // The file name and line number serve the error message checked at the end of the refusals.
    const ContextoLeitura contexto{QStringLiteral("RET.TXT"), 3, nullptr, nullptr};
    const struct {
        const char *codigo;
        const char *texto;
    } casos[] = {
        {"01", "01 - Codigo do banco invalido"},
        {"08", "08 - Nosso numero invalido"},
        {"71", "71 - Erro na composição do arquivo"},
        {"98", "98 - Quantidade de registros no arquivo divergente"},
        {"04", "04 - Outros motivos"},
        {"99", "99 - Outros motivos"},
        {"00", "00 - Outros motivos"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.codigo);
        EXPECT_EQ(cnab240::MotivoRecusaLido(contexto, QStringLiteral("Motivo"), QString::fromLatin1(c.codigo)),
                  QString::fromUtf8(c.texto));
    }
    EXPECT_EQ(mensagemDe([&] { cnab240::MotivoRecusaLido(contexto, QStringLiteral("Motivo"), QStringLiteral("0A")); }),
              QStringLiteral("Arquivo RET.TXT, linha 3, campo \"Motivo\": \"0A\" não é um número"));

    // The insurance policy is the one kind these banks code apart from the shared table.
    EXPECT_EQ(cnab240::EspeciesComApolice().codigo(edApoliceSeguro), QStringLiteral("20"));
    // Receipt and rent guard the other kinds against a change made for the policy.
    EXPECT_EQ(cnab240::EspeciesComApolice().codigo(edRecibo), QStringLiteral("17"));
    EXPECT_EQ(cnab240::EspeciesComApolice().codigo(edAluguel), QStringLiteral("99"));
}

} // namespace banco041_teste

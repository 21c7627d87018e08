#include "Reais.h"
#include "RegistrosCnab.h"

#include "boleto/UBoletoTitulo.h"
#include "boleto/bancos/UCob748.h"

#include <gtest/gtest.h>

#include <functional>

using namespace cnabteste;

namespace {

const QString semErro = QStringLiteral("(sem erro)");

// Agency 0123, its digit 45, beneficiary account 06789, code 12345; number
// 123 of a document of 2024.
void tituloSicredi(TBoletoTitulo &t)
{
    t.Cedente.Nome = QStringLiteral("Imobiliária Exemplo Ltda");
    t.Cedente.NumeroCPFCGC = QStringLiteral("12345678000199");
    t.Cedente.CodigoCedente = QStringLiteral("12345");
    TBoletoContaBancaria &conta = t.Cedente.ContaBancaria;
    conta.Banco.setCodigo(QStringLiteral("748"));
    conta.CodigoAgencia = QStringLiteral("123");
    conta.DigitoAgencia = QStringLiteral("45");
    conta.NumeroConta = QStringLiteral("6789");
    t.Carteira = QStringLiteral("1");
    t.NossoNumero = QStringLiteral("123");
    t.NumeroDocumento = QStringLiteral("1001");
    t.DataProcessamento = QDate(2025, 3, 1);
    t.DataDocumento = QDate(2024, 5, 2);
    t.DataVencimento = QDate(2025, 3, 10);
    t.ValorDocumento = Reais("1.000,00");
    t.EspecieDocumento = edRecibo;
    t.Sacado.Nome = QStringLiteral("José Inquilino");
}

// Digits worked out by hand: modulo 11 (weights 2…9) over 0123 45 06789,
// the year 24, "2" and 00123; the free field's own digit over its 24
// characters.
TEST(Banco748, NossoNumeroDoAnoDoDocumentoCampoLivreETextos)
{
    TBoletoBanco748 banco;
    const struct {
        const char *caso;
        std::function<void(TBoletoTitulo &)> preparar;
        QString campo;  // or the refusal
    } casos[] = {
        {"registrada", [](TBoletoTitulo &) {}, QStringLiteral("1" "1" "242001235" "01234506789" "10" "3")},
        {"sem registro", [](TBoletoTitulo &t) { t.TipoCarteira = tcSemRegistro; },
         QStringLiteral("3" "1" "242001235" "01234506789" "10" "7")},
        // The run's day never gives the year.
        {"sem data do documento", [](TBoletoTitulo &t) { t.DataDocumento = QDate(); },
         QStringLiteral("Banco 748, título 123: sem a data do documento, que dá o ano do nosso número")},
        {"número de seis dígitos", [](TBoletoTitulo &t) { t.NossoNumero = QStringLiteral("123456"); },
         QStringLiteral("Banco 748, título 123456: o nosso número não cabe em 5 dígitos")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        TBoletoTitulo t;
        tituloSicredi(t);
        c.preparar(t);
        QString campo;
        const QString erro = mensagemDe([&] { campo = banco.GetCampoLivreCodigoBarra(t); });
        EXPECT_EQ(erro == semErro ? campo : erro, c.campo);
    }

    TBoletoTitulo t;
    tituloSicredi(t);
    t.NossoNumero = QStringLiteral("00123");
    EXPECT_EQ(banco.CalcularDigitoNossoNumero(t), QStringLiteral("5"));
    QString agencia, nosso, carteira, especie;
    banco.FormatarBoleto(t, agencia, nosso, carteira, especie);
    EXPECT_EQ(agencia, QStringLiteral("0123.45/12345"));
    EXPECT_EQ(nosso, QStringLiteral("24/200123-5"));
    EXPECT_EQ(carteira, QStringLiteral("  1"));
    EXPECT_EQ(especie, QStringLiteral("G"));
    t.EspecieDocumento = edAluguel;
    banco.FormatarBoleto(t, agencia, nosso, carteira, especie);
    EXPECT_EQ(especie, QStringLiteral("A"));
    EXPECT_EQ(banco.GetNomeBanco(), QStringLiteral("BANSICREDI"));
    EXPECT_EQ(banco.GetImagem(), 19);
    // Files are not written yet: the engine reports them as not available.
    EXPECT_FALSE(banco.Operacoes().testFlag(OperacaoBanco::GerarRemessa));
    EXPECT_FALSE(banco.Operacoes().testFlag(OperacaoBanco::LerRetorno));
}

// Worked out by hand: 748, currency 9, check digit 3, factor 1016, 1.000,00
// and the free field.
TEST(Banco748, BoletoImpressoEmCadaLayout)
{
    TBoletoTitulo t;
    tituloSicredi(t);
    const QString codigo = QStringLiteral("74893101600001000001124200123501234506789103");
    const QString linha = QStringLiteral("74891.12420 00123.501231 45067.891031 3 10160000100000");
    ASSERT_EQ(t.GetCodigoBarra(), codigo);
    ASSERT_EQ(t.GetLinhaDigitavel(), linha);
    conferirBoletoImpresso(t, codigo, linha, {QStringLiteral("0123.45/12345"), QStringLiteral("24/200123-5"), QStringLiteral("748-X")});
}

} // namespace

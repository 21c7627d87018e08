// The checks before a provider charge and the digit filter, as tables.
#include "GravadorDialogos.h"
#include "RelogioTeste.h"
#include "pix/ValidacaoCobranca.h"
#include "platform/core/EAbort.h"

#include <gtest/gtest.h>

// A failing row must throw EAbort after exactly one error dialog, and a passing row must show
// none. Rows that break several rules pin the order of the checks: the first has every text empty
// and 9.99 as value, yet only the value message may appear.
TEST(ValidacaoCobranca, PrimeiraFalhaMostradaEAbortaEmSilencio)
{
    // The clock gets the same day as hoje, so the due-date rows give the same result whatever day
    // the tests run.
    RelogioTeste relogio(QDate(2026, 3, 10));
    const QDate hoje(2026, 3, 10);
    struct Caso
    {
        const char *endereco, *bairro, *cidade;
        Currency valor;
        QDate vencimento;
        const char *cep, *nome, *cpf;
        const char *mensagem;  // null: passes
    };
    // The limits are inclusive: 1000 cents and a due date of today pass, 999 cents and yesterday
    // do not. The row without address and CPF expects the address message, so the address is
    // checked first. The last row passes with single spaces, because only an empty text counts as
    // missing.
    const Caso casos[] = {
        {"", "", "", Currency::fromCents(999), hoje, "", "", "", "Não é permitido valor da cobrança menor que R$10,00."},
        {"R", "B", "C", Currency::fromCents(1000), hoje, "1", "N", "1", nullptr},
        {"R", "B", "C", Currency::fromInt(10), hoje.addDays(-1), "1", "N", "1",
         "Não é permitido vencimento da cobrança menor que a data atual!"},
        {"", "B", "C", Currency::fromInt(50), hoje, "1", "N", "", "Preencher ENDEREÇO do cliente!"},
        {"R", "", "C", Currency::fromInt(50), hoje, "1", "N", "1", "Preencher BAIRRO do cliente!"},
        {"R", "B", "", Currency::fromInt(50), hoje, "1", "N", "1", "Preencher CIDADE do cliente!"},
        {"R", "B", "C", Currency::fromInt(50), hoje, "", "N", "1", "Preencher CEP do cliente!"},
        {"R", "B", "C", Currency::fromInt(50), hoje, "1", "", "1", "Preencher NOME do cliente!"},
        {"R", "B", "C", Currency::fromInt(50), hoje.addDays(30), "1", "N", "", "Preencher CPF/CNPJ do cliente!"},
        {" ", " ", " ", Currency::fromInt(50), hoje, " ", " ", " ", nullptr},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagem ? c.mensagem : "passa");
        // A new recorder for each row, so that the count of one dialog below covers this row
        // alone.
        GravadorDialogos dialogos;
        dialogos.aceitarTodos();
        const auto validar = [&c] {
            ValidarDadosCobranca(QString::fromUtf8(c.endereco), QString::fromUtf8(c.bairro), QString::fromUtf8(c.cidade), c.valor,
                                 c.vencimento, QString::fromUtf8(c.cep), QString::fromUtf8(c.nome), QString::fromUtf8(c.cpf));
        };
        if (!c.mensagem) {
            EXPECT_NO_THROW(validar());
            EXPECT_TRUE(dialogos.pedidos().isEmpty());
            continue;
        }
        EXPECT_THROW(validar(), EAbort);
        // ASSERT rather than EXPECT, since ultimo() needs a recorded dialog to read.
        ASSERT_EQ(dialogos.pedidos().size(), 1);
        EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("ATENÇÃO"));
        EXPECT_EQ(dialogos.ultimo().tipo, Dialogos::Tipo::Erro);
    }
}

// With sinal set, a minus survives only at the front: "-123.456-78" gives "-12345678", while
// "12-3" gives "123". The 300 sevens check that long input is not cut.
TEST(ValidacaoCobranca, SomenteDigitos)
{
    const std::tuple<QString, bool, QString> casos[] = {
        {QStringLiteral("-123.456-78"), false, QStringLiteral("12345678")},
        {QStringLiteral("-123.456-78"), true, QStringLiteral("-12345678")},
        {QStringLiteral("12-3"), true, QStringLiteral("123")},
        {QStringLiteral("529.982.247-25"), false, QStringLiteral("52998224725")},
        {QStringLiteral("(11) 9８765"), false, QStringLiteral("119765")},  // a full-width digit is no digit
        {QString(), true, QString()},
        {QString(300, u'7') + QStringLiteral("x"), false, QString(300, u'7')},
    };
    for (const auto &[texto, sinal, esperado] : casos) {
        // The result starts dirty, so a filter that appended to it, or returned early on the null
        // text, would fail.
        QString resultado = QStringLiteral("sujo");
        SomenteDigitos(texto, sinal, resultado);
        EXPECT_EQ(resultado, esperado) << texto.toStdString();
    }
}

#include "MensagemBoleto.h"

#include "boleto/bancos/Textos033.h"

#include <gtest/gtest.h>

namespace {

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

} // namespace

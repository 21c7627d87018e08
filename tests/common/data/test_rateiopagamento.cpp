// How an owner's payout is split among the accounts of the programme in force.
#include "DataModuloTeste.h"
#include "Reais.h"
#include "common/data/RateioPagamento.h"

#include <gtest/gtest.h>

namespace rateiopagamento_teste {

// Makes a permanent programme whose accounts are numbered from 1 in the order given. For type "P"
// the values are percentages, for type "V" amounts in Brazilian notation, where 0 marks the
// account that takes the balance.
ProgramacaoRateio Programacao(const char *tipo, std::initializer_list<const char *> valores)
{
    ProgramacaoRateio p;
    p.fixo = QStringLiteral("P");
    p.tipo = QString::fromLatin1(tipo);
    int sequencial = 0;
    for (const char *v : valores)
        p.contas << ContaRateio{++sequencial, Reais(v)};
    return p;
}

// A part that could not be calculated becomes a dash, which keeps it apart from a part calculated
// as "0,00".
QStringList Partes(const ResultadoRateio &r)
{
    QStringList partes;
    for (const ParteRateio &p : r.partes)
        partes << (p.calculado ? p.valor.toBr() : QStringLiteral("-"));
    return partes;
}

} // namespace rateiopagamento_teste
using namespace rateiopagamento_teste;

TEST(RateioPagamento, ProgramacaoEmVigorNaData)
{
    const auto temporaria = [](int codigo, QDate inicio, QDate fim) {
        return ProgramacaoRateio{codigo, QStringLiteral("T"), inicio, fim, QStringLiteral("P"), {}};
    };
    // The permanent programme stands between two temporary ones and has no dates. The third
    // crosses the turn of the year, so comparing months without their years would not find it.
    const QList<ProgramacaoRateio> programacoes = {
        temporaria(1, QDate(2024, 1, 1), QDate(2024, 3, 31)),
        ProgramacaoRateio{2, QStringLiteral("P"), {}, {}, QStringLiteral("V"), {}},
        temporaria(3, QDate(2024, 12, 1), QDate(2025, 1, 31)),
    };
    // Both ends of a period belong to it: 1 January and 31 March 2024 give programme 1, while the
    // day before and the day after fall back to the permanent 2.
    const struct
    {
        QDate data;
        int codigo;
    } casos[] = {
        {QDate(2024, 1, 1), 1},  {QDate(2024, 3, 31), 1}, {QDate(2024, 4, 1), 2},
        {QDate(2023, 12, 31), 2}, {QDate(2025, 1, 15), 3}, {QDate(2024, 12, 1), 3},
    };
    for (const auto &c : casos) {
        const ProgramacaoRateio *p = ProgramacaoVigente(programacoes, c.data);
        // Null is the answer when no programme applies, so the test stops here before reading the
        // code through the pointer.
        ASSERT_NE(p, nullptr) << c.data.toString().toStdString();
        EXPECT_EQ(p->codigo, c.codigo) << c.data.toString().toStdString();
    }
    // Only programme 1 is kept, and it ended on 31 March, so nothing covers 1 May.
    EXPECT_EQ(ProgramacaoVigente(programacoes.mid(0, 1), QDate(2024, 5, 1)), nullptr) << "no temporary covers it, no permanent";
    EXPECT_EQ(ProgramacaoVigente({}, QDate(2024, 5, 1)), nullptr);
}

TEST(RateioPagamento, ValoresDeCadaConta)
{
    // With thirds, 33,33% of 100,01 is 33,33 and 33,34% is 33,34, a cent short; the last account
    // receives it and gets 33,35. In the case rounded once, 0,25% of 1,99 is 0,004975, which gives
    // 0,00; rounding to four places first would give 0,01. By amount, the balance is the payment
    // less the fixed values: 1.000 - 500 - 300 = 200. A balance of exactly 0 is accepted, one of
    // -100 is not calculated. Without a balance account the status says so, even when 700 + 200
    // equals the payment.
    const struct
    {
        const char *nome;
        ProgramacaoRateio programacao;
        const char *pagamento;
        QStringList partes;
        ResultadoRateio::Situacao situacao;
    } casos[] = {
        {"60/40", Programacao("P", {"60", "40"}), "1.000,00", {"600,00", "400,00"}, ResultadoRateio::Ok},
        {"terços somam o pagamento", Programacao("P", {"33,33", "33,33", "33,34"}), "100,01", {"33,33", "33,33", "33,35"}, ResultadoRateio::Ok},
        {"percentuais que não fazem 100", Programacao("P", {"60", "30"}), "1.000,00", {"600,00", "300,00"},
         ResultadoRateio::PercentualIncorreto},
        {"arredondado uma vez só", Programacao("P", {"0,25", "60"}), "1,99", {"0,00", "1,19"}, ResultadoRateio::PercentualIncorreto},
        {"valor com saldo", Programacao("V", {"300", "0"}), "900,00", {"300,00", "600,00"}, ResultadoRateio::Ok},
        {"saldo no meio", Programacao("V", {"500", "0", "300"}), "1.000,00", {"500,00", "200,00", "300,00"}, ResultadoRateio::Ok},
        {"saldo zero", Programacao("V", {"900", "0"}), "900,00", {"900,00", "0,00"}, ResultadoRateio::Ok},
        {"valores acima do pagamento", Programacao("V", {"700", "0", "300"}), "900,00", {"700,00", "-", "300,00"},
         ResultadoRateio::SaldoNegativo},
        {"sem conta de saldo", Programacao("V", {"700", "200"}), "900,00", {"700,00", "200,00"}, ResultadoRateio::SemContaSaldo},
        {"duas contas de saldo", Programacao("V", {"0", "200", "0"}), "900,00", {"-", "200,00", "-"},
         ResultadoRateio::ContasSaldoDemais},
    };
    for (const auto &c : casos) {
        const ResultadoRateio r = Ratear(c.programacao, Reais(c.pagamento));
        // The parts are compared in the failing situations too, since the accounts that can be
        // calculated still show their values.
        EXPECT_EQ(Partes(r), c.partes) << c.nome;
        EXPECT_EQ(r.situacao, c.situacao) << c.nome;
    }
}

TEST(RateioPagamento, LeProgramacoesDoProprietario)
{
    DataModuloTeste m;
    // The accounts of programme 2 are inserted in reverse, so the order expected below must come
    // from the sequence number. Client 6 has a programme with the same code 1, whose row must not
    // mix with those of client 5.
    for (const char *sql : {
             "insert into CLIENTES (CL_CODIGO, CL_NOME) values (5, 'DONO')",
             "insert into CLIENTES (CL_CODIGO, CL_NOME) values (6, 'OUTRO')",
             "insert into CLIFORMAPAG (CF_CLIENTE, CF_CODIGO, CF_FIXO, CF_TIPO) values (5, 1, 'P', 'P')",
             "insert into CLIFORMAPAG (CF_CLIENTE, CF_CODIGO, CF_FIXO, CF_TIPO, CF_MESINI, CF_MESFIM, CF_DATAINI, CF_DATAFIM) "
             "values (5, 2, 'T', 'V', '12/24', '01/25', '2024-12-01', '2025-01-31')",
             "insert into CLIFORMAPAG (CF_CLIENTE, CF_CODIGO, CF_FIXO, CF_TIPO) values (6, 1, 'P', 'P')",
             "insert into CLIFORMAPAGCONTA (CFC_CLIENTEFORMAPAG, CFC_CODIGOFORMAPAG, CFC_SEQUENCIAL, CFC_PERCENTUAL) values (5, 2, 2, 0)",
             "insert into CLIFORMAPAGCONTA (CFC_CLIENTEFORMAPAG, CFC_CODIGOFORMAPAG, CFC_SEQUENCIAL, CFC_PERCENTUAL) values (5, 2, 1, 250.5)",
             "insert into CLIFORMAPAGCONTA (CFC_CLIENTEFORMAPAG, CFC_CODIGOFORMAPAG, CFC_SEQUENCIAL, CFC_PERCENTUAL) values (5, 1, 1, 100)",
             "insert into CLIFORMAPAGCONTA (CFC_CLIENTEFORMAPAG, CFC_CODIGOFORMAPAG, CFC_SEQUENCIAL, CFC_PERCENTUAL) values (6, 1, 1, 100)",
         })
        m.executar(QString::fromLatin1(sql));
    const QList<ProgramacaoRateio> programacoes = LerProgramacoesRateio(m.db(), 5);
    ASSERT_EQ(programacoes.size(), 2);
    const ProgramacaoRateio *janeiro = ProgramacaoVigente(programacoes, QDate(2025, 1, 10));
    ASSERT_NE(janeiro, nullptr);
    EXPECT_EQ(janeiro->codigo, 2);
    // The programme splits by amount: the first account gets 250,50 and the second, stored as 0,
    // the balance of 749,50.
    EXPECT_EQ(Partes(Ratear(*janeiro, Reais("1.000,00"))), (QStringList{"250,50", "749,50"}));
    // On the day after the temporary programme ends, the permanent one applies again.
    EXPECT_EQ(ProgramacaoVigente(programacoes, QDate(2025, 2, 1))->codigo, 1);
    // A second account here would mean that the accounts were joined by programme code alone,
    // without the client.
    EXPECT_EQ(programacoes.at(0).contas.size(), 1);
}

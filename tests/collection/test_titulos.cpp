// Collection titles in the database: our-numbers as text under one
// zero-padded key, document numbers, wider file names and rates.
#include "InstalacaoTeste.h"
#include "collection/NossoNumero.h"
#include "common/data/ContaCobranca.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/SqlQuery.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace titulos_teste {

// Checks what the database schema and the number helpers promise together, each test on its own
// installation. Rows go in through executar() and inserir() and come back through lista() as a
// list of texts, so order and leading zeros can be compared exactly. ChaveNossoNumeroSql builds
// the key inside a query and ChaveNossoNumero builds the same key for a bound value, so the two
// must agree for ranges and searches to work. The last two tests need no database and pin down
// which texts the helpers accept.
class TitulosTest : public ::testing::Test
{
protected:
    // Values are bound by position, so their order in the list must follow the order of the
    // parameters in the SQL text, whatever the parameters are called.
    void executar(const QString &sql, const QVariantList &valores = {}) const
    {
        SqlQuery q(db);
        q.setSql(sql);
        for (int i = 0; i < valores.size(); ++i)
            q.setParam(i, valores.at(i));
        q.execSql();
    }

    void inserir(int conta, const QString &nossoNumero) const
    {
        executar(QStringLiteral("insert into REMESSA (RM_CONTA, RM_NOSSONUMERO) values (:C, :N)"), {conta, nossoNumero});
    }

    // Returns only the first column of each row, in the order the query gives. A query whose order
    // matters must therefore carry its own order by.
    QStringList lista(const QString &sql, const QVariantList &valores = {}) const
    {
        SqlQuery q(db);
        q.setSql(sql);
        for (int i = 0; i < valores.size(); ++i)
            q.setParam(i, valores.at(i));
        q.open();
        QStringList l;
        for (; !q.eof(); q.next())
            l << q.value(0).toString();
        return l;
    }

    InstalacaoTeste inst;
    // Declared after inst because members are initialised in declaration order and the connection
    // is taken from it.
    QSqlDatabase db = inst.banco();
};

TEST_F(TitulosTest, OurNumbersAreStoredAsWrittenAndComparedByTheirPaddedKey)
{
    // The same number is accepted under accounts 0 and 3, so a number is unique within its account
    // and not across the table.
    inserir(0, QStringLiteral("15"));
    inserir(3, QStringLiteral("15"));
    inserir(0, QStringLiteral("9"));
    inserir(0, QStringLiteral("10"));
    inserir(0, QStringLiteral("150"));
    inserir(0, QStringLiteral("1000"));
    inserir(0, QStringLiteral("00000560009000007"));
    try {
        inserir(3, QStringLiteral("0015"));
        ADD_FAILURE() << "0015 accepted beside 15";
    } catch (const ErroBanco &erro) {
        // Code -803 is Firebird's refusal of a duplicate in a unique index. '0015' and '15' differ
        // as text, so the clash can only come from the padded key.
        EXPECT_EQ(erro.codigo(), -803);
    }
    // Plain text order would put '10' before '9' and the long number first. Ordering by the key
    // gives numeric order, while the texts come back with their zeros as written.
    const QString chave = ChaveNossoNumeroSql(QStringLiteral("RM_NOSSONUMERO"));
    EXPECT_EQ(lista(QStringLiteral("select RM_NOSSONUMERO from REMESSA where RM_CONTA = 0 order by ") + chave),
              QStringList({"9", "10", "15", "150", "1000", "00000560009000007"}));
    // Both bounds are padded like the column. As plain text '1000' and '15' would also fall
    // between '100' and '199'; by key only 150 does.
    EXPECT_EQ(lista(QStringLiteral("select RM_NOSSONUMERO from REMESSA where RM_CONTA = 0 and ") + chave
                        + QStringLiteral(" between :A and :B order by ") + chave,
                    {ChaveNossoNumero(QStringLiteral("100")), ChaveNossoNumero(QStringLiteral("199"))}),
              QStringList({"150"}));
    EXPECT_EQ(lista(QStringLiteral("select RM_CONTA from REMESSA where ") + chave + QStringLiteral(" = :K order by RM_CONTA"),
                    {ChaveNossoNumero(QStringLiteral("0015"))}),
              QStringList({"0", "3"}));
}

TEST_F(TitulosTest, LongFileNamesAndFourDecimalRatesFitTheirColumns)
{
    // The name is 34 digits plus the six characters of '_2.TXT', 40 in all. Both tables must hold
    // it without cutting it.
    const QString nome = QString(34, u'1') + QStringLiteral("_2.TXT");
    executar(QStringLiteral("insert into REMESSA (RM_CONTA, RM_NOSSONUMERO, RM_REMESSANOME) values (0, '1', :N)"), {nome});
    executar(QStringLiteral("insert into REMESSANOME (RN_CONTA, RN_NOMEARQ, RN_SEQUENCIAL, RN_ANO) values (0, :N, 1, '24')"), {nome});
    EXPECT_EQ(lista(QStringLiteral("select RM_REMESSANOME from REMESSA")), QStringList{nome});
    EXPECT_EQ(lista(QStringLiteral("select RN_NOMEARQ from REMESSANOME")), QStringList{nome});

    executar(QStringLiteral("insert into CONFIGURACOES (CF_NOMEIMOB, CF_JUROSMORABANCO) values ('IMOB', :J)"),
             {Currency::fromUnits(330).toVariant()});
    executar(QStringLiteral("insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_MULTAPERCBANCO, CC_PERFILCONVENIO) values (3, :M, 77)"),
             {Currency::fromUnits(330).toVariant()});
    // Account 0 is read from CONFIGURACOES and account 3 from CONFIGURACOES_COBRANCA, under one
    // field name without the CF_ or CC_ prefix. Both rates must come back as the same 330 units,
    // so rounding in a column would show.
    EXPECT_EQ(ConfiguracaoConta::Ler(db, 0).decimal(QStringLiteral("JUROSMORABANCO")), Currency::fromUnits(330));
    EXPECT_EQ(ConfiguracaoConta::Ler(db, 3).decimal(QStringLiteral("MULTAPERCBANCO")), Currency::fromUnits(330));
}

TEST(NossoNumero, KeysAndRefusals)
{
    EXPECT_EQ(ChaveNossoNumero(QStringLiteral(" 0015 ")), ChaveNossoNumero(QStringLiteral("15")));
    EXPECT_EQ(ChaveNossoNumero(QStringLiteral("15")), QStringLiteral("00000000000000000015"));
    // Outer spaces are trimmed, but inner spaces, signs and letters are refused. The last text has
    // 21 digits, one more than the 20-digit key can hold.
    for (const char *invalido : {"", "12a", "1 2", "-15", "123456789012345678901"})
        EXPECT_THROW(ChaveNossoNumero(QString::fromLatin1(invalido)), std::invalid_argument) << invalido;
}

TEST(NumeroDocumento, WritesTheDottedFormAndReadsBoth)
{
    EXPECT_EQ(NumeroDocumentoTitulo(123, QStringLiteral("06/24")), QStringLiteral("00123.0624"));
    const struct
    {
        const char *texto;
        int locacao;
        const char *mes, *ano;
    } casos[] = {{"00123.0624", 123, "06", "24"}, {"01230624", 123, "06", "24"}, {" 00123.0624 ", 123, "06", "24"}};
    // Without the dot the last four digits are month and year, so '01230624' splits into 0123 and
    // 0624 and gives 123, the same as '00123.0624'.
    for (const auto &c : casos) {
        const auto d = LerNumeroDocumentoTitulo(QString::fromLatin1(c.texto));
        ASSERT_TRUE(d) << c.texto;
        EXPECT_EQ(d->locacao, c.locacao);
        EXPECT_EQ(d->mes, QString::fromLatin1(c.mes));
        EXPECT_EQ(d->ano, QString::fromLatin1(c.ano));
    }
    // The dot must stand in its place: '0012.30624' is refused though its digits are those of a
    // valid number. A well-formed text whose first part is zero is refused as well.
    for (const char *nenhuma : {"", "1/3", "00123-0624", "0012.30624", "ABCD0624", "2/5  1/3", "00000.0624"})
        EXPECT_FALSE(LerNumeroDocumentoTitulo(QString::fromLatin1(nenhuma))) << nenhuma;
}

} // namespace titulos_teste

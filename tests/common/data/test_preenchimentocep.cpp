// The postal-code fills: a looked-up address finds its district and city
// whatever their accents and case, and what is missing is included once, in
// one transaction, on the user's yes.
#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "common/data/PreenchimentoCEP.h"
#include "platform/data/ErroBanco.h"

#include <gtest/gtest.h>

namespace preenchimentocep_teste {

// The tests share a small address base: one state, two cities and two districts, with codes 1 and
// 2 taken in both tables. The next city or district included therefore gets code 3, which the
// expectations below rely on.
class PreenchimentoCEPTest : public ::testing::Test
{
protected:
    // The states other than SP are removed so that including one can be seen in the row count.
    // District 1 belongs to Campinas and district 2 to São José dos Campos. The statements hold
    // accented names and so are read as UTF-8.
    PreenchimentoCEPTest()
    {
        for (const char *sql : {
                 "delete from ESTADOS where ES_UF <> 'SP'",
                 "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (1, 'CAMPINAS', 'SP')",
                 "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (2, 'São José dos Campos', 'SP')",
                 "insert into BAIRROS values (1, 'Centro', 1)",
                 "insert into BAIRROS values (2, 'São João', 2)",
             })
            m.executar(QString::fromUtf8(sql));
    }

    // The table name is joined to the statement because SQL takes no parameter in that place, so
    // pass only names written in the tests.
    int contar(const char *tabela) const
    {
        return m.ler(QStringLiteral("select count(*) from ") + QString::fromLatin1(tabela)).toInt();
    }

    DataModuloTeste m;
};

// The end shared by the district and city questions. It starts with the quote that closes the
// address opened in each expected text, so the cases leave that quote out.
const QString Pergunta = QStringLiteral("\"\rDeseja que o sistema cadastre automaticamente?");

} // namespace preenchimentocep_teste
using namespace preenchimentocep_teste;

TEST_F(PreenchimentoCEPTest, BairroAchadoOuIncluidoComOQueFalta)
{
    // One look-up with the dialogs it should raise, the codes it should return and the row counts
    // it should leave. An empty question or message means that dialog must not appear.
    struct Caso
    {
        const char *como;
        EnderecoCEP endereco;
        int resposta;  // to the question, 0 when none is expected
        QString pergunta;
        qint64 bairro;  // 0: none
        qint64 cidade;
        QString inclusoes;
        QString mensagem;
        int estados, cidades, bairros;  // rows afterwards
    };
    // In the inclusions, E, C and B stand for state, city and district, in the order they are
    // included. The question shows the district with its accents, the city without them and the
    // state in capitals: "São José dos Campos" becomes "Sao Jose dos Campos" and "mg" becomes
    // "MG". "Centro" exists only in Campinas, so asking for it in São José dos Campos includes a
    // third district there while the city keeps code 2.
    const Caso casos[] = {
        {"found blind to accents and case",
         {QStringLiteral("12200000"), {}, QStringLiteral("sao joao"), QStringLiteral("SÃO JOSÉ DOS CAMPOS"), QStringLiteral("sp")},
         0, {}, 2, 2, {}, {}, 1, 2, 2},
        {"a same-named district of another city is not taken",
         {QStringLiteral("12200000"), {}, QStringLiteral("Centro"), QStringLiteral("São José dos Campos"), QStringLiteral("SP")},
         Dialogos::Sim, QStringLiteral("Bairro não cadastrado: \"Centro - Sao Jose dos Campos - SP") + Pergunta, 3, 2,
         QStringLiteral("B"), QStringLiteral("Inclusão de \"bairro\" efetuado com sucesso."), 1, 2, 3},
        {"state, city and district included",
         {QStringLiteral("36000-000"), {}, QStringLiteral("São Mateus"), QStringLiteral("Juiz de Fora"), QStringLiteral("mg")},
         Dialogos::Sim, QStringLiteral("Bairro não cadastrado: \"São Mateus - Juiz de Fora - MG") + Pergunta, 3, 3,
         QStringLiteral("ECB"), QStringLiteral("Inclusão de \"estado, cidade e bairro\" efetuados com sucesso."), 2, 3, 3},
        {"city and district included",
         {QStringLiteral("13450000"), {}, QStringLiteral("Centro"), QStringLiteral("Santa Bárbara d'Oeste"), QStringLiteral("SP")},
         Dialogos::Sim, QStringLiteral("Bairro não cadastrado: \"Centro - Santa Barbara d'Oeste - SP") + Pergunta, 3, 3,
         QStringLiteral("CB"), QStringLiteral("Inclusão de \"cidade e bairro\" efetuados com sucesso."), 1, 3, 3},
        {"declined: nothing included",
         {QStringLiteral("36000000"), {}, QStringLiteral("São Mateus"), QStringLiteral("Juiz de Fora"), QStringLiteral("MG")},
         Dialogos::Nao, QStringLiteral("Bairro não cadastrado: \"São Mateus - Juiz de Fora - MG") + Pergunta, 0, 0, {}, {}, 1, 2, 2},
        {"no city from the look-up: nothing included",
         {QStringLiteral("36000000"), {}, QStringLiteral("Centro"), {}, QStringLiteral("MG")}, 0, {}, 0, 0, {},
         QStringLiteral("A consulta do CEP não informou o bairro, a cidade e o estado. Nenhum estado, cidade ou bairro foi cadastrado."),
         1, 2, 2},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.como);
        // The rows included by the previous case go first, districts before the cities they name
        // and cities before their states. That brings the highest codes back to 2, so each case
        // can expect 3 for what it includes.
        for (const char *sql : {"delete from BAIRROS where BA_CODIGO > 2", "delete from CIDADES where CI_CODIGO > 2",
                                "delete from ESTADOS where ES_UF <> 'SP'"})
            m.executar(QString::fromLatin1(sql));
        // The fill takes no recorder as an argument, so this one must exist before the call. A new
        // one for each case keeps the texts of earlier cases out of the comparison.
        GravadorDialogos dialogos;
        if (c.resposta)
            dialogos.responder(c.resposta);
        // The closing message comes after the question, so its answer is given second. In the case
        // without a city it is the only dialog, and Ok is the only answer.
        if (!c.mensagem.isEmpty())
            dialogos.responder(Dialogos::Ok);
        const LocalCEP local = LocalizarBairroCEP(c.endereco, m.db());
        // Built in the order the dialogs appear, so the comparison also checks that the question
        // precedes the message and that nothing else was shown.
        QStringList esperados;
        if (!c.pergunta.isEmpty())
            esperados << c.pergunta;
        if (!c.mensagem.isEmpty())
            esperados << c.mensagem;
        EXPECT_EQ(dialogos.textos(), esperados);
        // Codes start at 1 here, so 0 can stand for a result without a code, as when the user
        // declines.
        EXPECT_EQ(local.bairro.value_or(0), c.bairro);
        EXPECT_EQ(local.cidade.value_or(0), c.cidade);
        EXPECT_EQ(local.inclusoes, c.inclusoes);
        EXPECT_EQ(contar("ESTADOS"), c.estados);
        EXPECT_EQ(contar("CIDADES"), c.cidades);
        EXPECT_EQ(contar("BAIRROS"), c.bairros);
        // Only a district just included has code 3. Its stored name must be the one looked up,
        // accents kept, and it must hang on the city returned: "Centro/2" for the second case,
        // "São Mateus/3" for the third.
        if (c.inclusoes.contains(u'B')) {
            EXPECT_EQ(m.ler(QStringLiteral("select BA_NOME || '/' || BA_CIDADE from BAIRROS where BA_CODIGO = 3")).toString(),
                      c.endereco.bairro + u'/' + QString::number(c.cidade));
        }
    }
}

TEST_F(PreenchimentoCEPTest, CidadeAchadaPeloNomeDentroDoEstado)
{
    // The last list holds the expected dialogs in order: the question first, then any message
    // after it.
    struct Caso
    {
        const char *como;
        QString cidade, estado;
        int resposta;
        qint64 codigo;
        QString nome;
        QStringList dialogos;
    };
    // A city that is found returns its name as stored, accents included; one that is not found
    // returns the looked-up name in capitals without accents, even when the user declines. The
    // doubled space in "Sao Jose dos  Campos" must not prevent the match. Campinas exists in SP
    // only, so asking for it in GO raises the question instead of returning code 1.
    const Caso casos[] = {
        {"another case", QStringLiteral("Campinas"), QStringLiteral("SP"), 0, 1, QStringLiteral("CAMPINAS"), {}},
        {"without its accents", QStringLiteral("Sao Jose dos  Campos"), QStringLiteral("sp"), 0, 2,
         QStringLiteral("São José dos Campos"), {}},
        {"a same-named city of another state is not taken; declined, not even its state is included",
         QStringLiteral("Campinas"), QStringLiteral("GO"), Dialogos::Nao, 0, QStringLiteral("CAMPINAS"),
         {QStringLiteral("Cidade não cadastrada: \"CAMPINAS - GO") + Pergunta}},
        {"state and city included", QStringLiteral("Goiânia"), QStringLiteral("go"), Dialogos::Sim, 3, QStringLiteral("GOIANIA"),
         {QStringLiteral("Cidade não cadastrada: \"GOIANIA - GO") + Pergunta,
          QStringLiteral("Inclusão de \"estado e cidade\" efetuados com sucesso.")}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.como);
        // Cities go before states, and the next free city code is 3 again.
        m.executar(QStringLiteral("delete from CIDADES where CI_CODIGO > 2"));
        m.executar(QStringLiteral("delete from ESTADOS where ES_UF <> 'SP'"));
        GravadorDialogos dialogos;
        if (c.resposta)
            dialogos.responder(c.resposta);
        // Counting from 1 skips the question, which has its own answer above. With no dialogs the
        // loop does not run, and with question and message it gives one Ok.
        for (int i = 1; i < c.dialogos.size(); ++i)
            dialogos.responder(Dialogos::Ok);
        const LocalCEP local = LocalizarCidadeCEP({QStringLiteral("74000000"), {}, {}, c.cidade, c.estado}, m.db());
        EXPECT_EQ(local.cidade.value_or(0), c.codigo);
        EXPECT_EQ(local.nomeCidade, c.nome);
        EXPECT_EQ(dialogos.textos(), c.dialogos);
        // Only the last case returns code 3, so the state must exist there and nowhere else. In
        // the declined case this proves that no state was left without its city.
        EXPECT_EQ(m.ler(QStringLiteral("select count(*) from ESTADOS where ES_UF = 'GO'")).toInt(), int(c.codigo == 3));
    }
    // This reads what the last case left behind, so the case that includes Goiânia must stay at
    // the end of the table.
    EXPECT_EQ(m.ler(QStringLiteral("select CI_ESTADO || '/' || CI_CEP from CIDADES where CI_CODIGO = 3")).toString(),
              QStringLiteral("GO/74000000"));
    // The look-up gives a state only by its abbreviation, so the abbreviation also serves as the
    // name of the new row.
    EXPECT_EQ(m.ler(QStringLiteral("select ES_NOME from ESTADOS where ES_UF = 'GO'")).toString(), QStringLiteral("GO"));
}

// A name with an apostrophe is bound, never pasted into the statement; once
// included, the next fill finds it.
TEST_F(PreenchimentoCEPTest, CidadeComApostrofoIncluidaUmaVez)
{
    // The same address is filled twice; only the first call should need to include the city.
    const EnderecoCEP endereco{QStringLiteral("13450000"), QStringLiteral("Rua Um"), {}, QStringLiteral("Santa Bárbara d'Oeste"),
                               QStringLiteral("SP")};
    {
        // The block ends this recorder before the second call gets its own, so the answers given
        // here cannot serve that call.
        GravadorDialogos dialogos;
        dialogos.responder(Dialogos::Sim);
        dialogos.responder(Dialogos::Ok);
        EXPECT_EQ(LocalizarCidadeCEP(endereco, m.db()).cidade.value_or(0), 3);
    }
    // No answer is prepared, because a city that is already registered should raise no dialog.
    GravadorDialogos nenhum;
    const LocalCEP local = LocalizarCidadeCEP(endereco, m.db());
    EXPECT_EQ(local.cidade.value_or(0), 3);
    // The stored name loses its accents and gains capitals, but the apostrophe stays.
    EXPECT_EQ(local.nomeCidade, QStringLiteral("SANTA BARBARA D'OESTE"));
    EXPECT_EQ(local.inclusoes, QString());
    EXPECT_EQ(contar("CIDADES"), 3);
}

TEST_F(PreenchimentoCEPTest, FalhaNoBairroNaoDeixaEstadoNemCidade)
{
    m.executar(QStringLiteral("create exception E_TESTE 'bairro recusado'"));
    // The district is the last of the three rows written. Refusing it makes the fill fail when the
    // new state and city have already been inserted, which is the moment this test needs.
    m.executar(QStringLiteral("create trigger BAIRROS_RECUSA for BAIRROS before insert as begin exception E_TESTE; end"));
    GravadorDialogos dialogos;
    // Only the question is answered: the exception leaves the fill before the success message
    // would be shown.
    dialogos.responder(Dialogos::Sim);
    EXPECT_THROW(LocalizarBairroCEP({QStringLiteral("36000000"), {}, QStringLiteral("Centro"), QStringLiteral("Juiz de Fora"),
                                     QStringLiteral("MG")},
                                    m.db()),
                 ErroBanco);
    // One state and two cities are the counts the fixture began with, so the failed district took
    // the earlier inserts back with it.
    EXPECT_EQ(contar("ESTADOS"), 1);
    EXPECT_EQ(contar("CIDADES"), 2);
}

// Another workstation takes the key read as the maximum plus one while the
// fill includes its city: the fill takes the next one.
TEST_F(PreenchimentoCEPTest, ChaveTomadaPorOutraEstacaoETentadaDeNovo)
{
    // The trigger fires before the row is written and saves "Outra" under key 3 in a transaction
    // of its own, so that row is committed whatever becomes of the fill's. The test on the name
    // keeps the inner insert from firing the same action again. The second try comes with key 4,
    // which the condition lets through.
    m.executar(QStringLiteral("create trigger CIDADES_OUTRA_ESTACAO for CIDADES before insert as begin "
                              "if (new.CI_CODIGO = 3 and new.CI_NOME <> 'Outra') then "
                              "in autonomous transaction do "
                              "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (3, 'Outra', 'SP'); end"));
    GravadorDialogos dialogos;
    // One yes and one Ok cover both tries; taking another key is not a reason to ask the user
    // again.
    dialogos.responder(Dialogos::Sim);
    dialogos.responder(Dialogos::Ok);
    const LocalCEP local = LocalizarCidadeCEP({QStringLiteral("13000000"), {}, {}, QStringLiteral("Sumaré"), QStringLiteral("SP")}, m.db());
    // The other station's city keeps its key and name, and the fill's city is stored next to it
    // under 4, the code returned.
    EXPECT_EQ(m.ler(QStringLiteral("select CI_NOME from CIDADES where CI_CODIGO = 3")).toString(), QStringLiteral("Outra"));
    EXPECT_EQ(local.cidade.value_or(0), 4);
    EXPECT_EQ(m.ler(QStringLiteral("select CI_NOME from CIDADES where CI_CODIGO = 4")).toString(), QStringLiteral("SUMARE"));
}

TEST(ConsultaCEP, SoConsultaQuandoRegistrada)
{
    // The look-up is held in static state shared by the whole test program, so the test first
    // clears it and does not depend on what ran before.
    ConsultaCEP::Registrar({});
    EXPECT_FALSE(ConsultaCEP::Registrada());
    // Without a registered look-up the result is empty, which reads as false, and no null widget
    // is put to use.
    EXPECT_FALSE(ConsultaCEP::Consultar(nullptr, QStringLiteral("01001000")));
    QString pedido;
    ConsultaCEP::Registrar([&pedido](QWidget *, const QString &cep) {
        pedido = cep;
        return std::optional<EnderecoCEP>(EnderecoCEP{cep, {}, {}, {}, {}});
    });
    EXPECT_TRUE(ConsultaCEP::Registrada());
    EXPECT_EQ(ConsultaCEP::Consultar(nullptr, QStringLiteral("01001000"))->cep, QStringLiteral("01001000"));
    // The registered function refers to a local variable of this test, so it must be removed
    // before the variable goes out of scope.
    ConsultaCEP::Registrar({});
}

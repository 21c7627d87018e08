// The prospect chains on the project's schema.
#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "RelogioTeste.h"
#include "common/library/Instalacao.h"
#include "platform/core/EAbort.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace udm_interessados_teste {

// Fixture that runs the prospect chains of a real TDM on a database holding an active prospect (1,
// linked to broker 5) and an archived one (2). Tests take a fresh row from novo(), fill it and
// post it; they use setText where the lookups behind typed input matter and setValue elsewhere.
// Questions raised on the way are answered by a GravadorDialogos, which has to exist and hold its
// answers before the call that asks. Results are read from the chain's fields and, for what
// reached the tables, through m.
class InteressadosTest : public ::testing::Test
{
protected:
    InteressadosTest()
    {
        // Rows that others refer to come first: the vehicle and the broker before the prospects
        // and their link, state PR before its city. A doubled quote inside a literal stores a
        // single one, so prospect 1 is JOANA D'ÁVILA, the name the duplicate questions are
        // compared with.
        for (const char *sql : {
                 "insert into VEICULO (VI_CODIGO, VI_NOME) values (1, 'Jornal')",
                 "delete from ESTADOS where ES_UF <> 'PR'",
                 "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (1, 'Curitiba', 'PR')",
                 "insert into CORRETOR (CO_CODIGO, CO_NOME) values (5, 'Bia Corretora')",
                 "insert into INTERESSADOS (IN_CODIGO, IN_NOME, IN_CPF, IN_FONE, IN_CELULAR, IN_EMAIL, IN_DATA, IN_VEICULO) "
                 "values (1, 'JOANA D''ÁVILA', '12345678909', '4133330000', '41999990000', 'joana@ex.com', '2024-03-05', 1)",
                 "insert into INTERESSADOCORRETORES values (1, 5)",
                 "insert into INTERESSADOS (IN_CODIGO, IN_NOME, IN_CPF, IN_EXCLUIDO, IN_VEICULO) "
                 "values (2, 'Arquivado', '11144477735', 'S', 1)",
             })
            m.executar(QString::fromUtf8(sql));
    }

    // The source is installed through a static call and would outlive the test, so it is emptied
    // here. Otherwise a broker login set by one test would carry over into the next.
    ~InteressadosTest() override { Instalacao::DefinirFonteUsuarioLogado({}); }

    static void corretorLogado(bool corretor)
    {
        // The flag is captured by value because the function runs long after corretorLogado has
        // returned. Only US_USUARIOECORRETOR can answer "S"; other columns get "N" whatever the
        // flag is.
        Instalacao::DefinirFonteUsuarioLogado([corretor](const QString &coluna) {
            return coluna == QStringLiteral("US_USUARIOECORRETOR") && corretor ? QStringLiteral("S") : QStringLiteral("N");
        });
    }

    TDM &dm() { return m.dm; }
    static ds::Field &campo(ds::DataSet &c, const char *nome) { return c.field(QString::fromLatin1(nome)); }

    // A new prospect of broker 5 with the required fields filled.
    Cadeia &novo(const char *nome)
    {
        // Returns the data module's own chain, not a copy, with the new row still in insert state.
        // The caller has to post or cancel it, and a later call works on the same chain.
        Cadeia &in = dm().cds_interessados;
        in.setParam(QStringLiteral("PIC_CORRETOR"), 5);
        // Loops call novo() several times, so the chain is opened only once. The broker parameter
        // is set before that, because the query needs it on opening.
        if (!in.isActive())
            in.open();
        in.append();
        campo(in, "IN_NOME").setValue(QString::fromUtf8(nome));
        campo(in, "IN_VEICULO").setValue(1);
        return in;
    }

    DataModuloTeste m;
};

} // namespace udm_interessados_teste
using namespace udm_interessados_teste;

TEST_F(InteressadosTest, ANewProspectStartsActiveBuyingWithNoKindsAndTheNextCode)
{
    // The clock has to be fixed before the append, since IN_DATA takes its default from the
    // current date at that moment.
    RelogioTeste relogio(QDate(2024, 7, 1));
    Cadeia &in = novo("Carlos");
    // The archived prospect 2 still counts for the next code: the highest stored code is 2, so the
    // new one is 3.
    EXPECT_EQ(campo(in, "IN_CODIGO").asInteger(), 3);
    EXPECT_EQ(campo(in, "IN_SITUACAO").asString(), "A");
    EXPECT_EQ(campo(in, "IN_DATA").asDate(), QDate(2024, 7, 1));
    EXPECT_EQ(campo(in, "IN_TIPO_INTERESSE").asString(), "V");
    for (const char *tipo : {"IN_TIPO_CC", "IN_TIPO_CR", "IN_TIPO_AP", "IN_TIPO_LJ", "IN_TIPO_SL", "IN_TIPO_GL", "IN_TIPO_TR", "IN_TIPO_RR",
                             "IN_TIPO_OU", "IN_CLIENTECADASTRADO", "IN_ATENDIMENTOAGENDADO"})
        EXPECT_EQ(campo(in, tipo).asString(), "N") << tipo;
    EXPECT_EQ(campo(in, "INTERESSE").asString(), "Comprar");
    EXPECT_EQ(campo(in, "SITUACAO").asString(), "Ativo");
    EXPECT_TRUE(campo(in, "UltimoAtendimento").isNull()) << "not before it is saved";

    // The screen applies what was posted.
    in.post();
    // Post only keeps the row in the chain, so the table still has no prospect 3.
    // AplicarAlteracoes is the step that writes it, unlike the wish lists further down, whose post
    // goes straight to the table.
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from INTERESSADOS where IN_CODIGO = 3")).toInt(), 0);
    dm().AplicarAlteracoes(in);
    EXPECT_EQ(m.ler(QStringLiteral("select IN_NOME from INTERESSADOS where IN_CODIGO = 3")).toString(), "Carlos");
}

TEST_F(InteressadosTest, TheBrokersListShowsWordsAndTheLastAttendance)
{
    m.executar(QStringLiteral("insert into ATENDIMENTOS (AT_INTERESSADO, AT_CODIGO, AT_DATA) values (1, 1, '2024-05-02')"));
    m.executar(QStringLiteral("insert into ATENDIMENTOS (AT_INTERESSADO, AT_CODIGO, AT_DATA) values (1, 2, '2024-06-10')"));
    // Codes chosen to differ from the defaults of a new row: 'C' has to show as Captação and 'J'
    // as já Comprou, where a new prospect shows Comprar and Ativo.
    m.executar(QStringLiteral("update INTERESSADOS set IN_TIPO_INTERESSE = 'C', IN_SITUACAO = 'J' where IN_CODIGO = 1"));
    Cadeia &in = dm().cds_interessados;
    in.setParam(QStringLiteral("PIC_CORRETOR"), 5);
    in.open();
    ASSERT_EQ(in.recordCount(), 1) << "only the broker's prospects, never archived ones";
    EXPECT_EQ(campo(in, "INTERESSE").asString(), QString::fromUtf8("Captação"));
    EXPECT_EQ(campo(in, "SITUACAO").asString(), QString::fromUtf8("já Comprou"));
    // Of the two attendances, 2 May and 10 June, the later date is the one shown.
    EXPECT_EQ(campo(in, "UltimoAtendimento").asDate(), QDate(2024, 6, 10));
    EXPECT_EQ(campo(in, "UltimoAtendimento").displayLabel(), QString::fromUtf8("Últ Atendimento"));
}

TEST_F(InteressadosTest, ASharedCpfAsksEveryoneButBrokers)
{
    // The question describes the stored prospect, not the one being typed. Its date 2024-03-05
    // appears day first as 05/03/2024, and the broker comes from the link row as code and name.
    const QString pergunta = QString::fromUtf8(
        "Existe outro interessado cadastrado com o mesmo CPF.\rPor favor, verifique para não cadastrar em duplicidade.\r\r"
        "código: 1\rNome: JOANA D'ÁVILA\rCPF: 12345678909\r\rData Cadastro do Interessado: 05/03/2024\rCorretor: 5 - Bia Corretora"
        "\r\rDeseja gravar assim mesmo?");
    {
        Cadeia &in = novo("Outra Pessoa");
        campo(in, "IN_CPF").setValue(QStringLiteral("12345678909"));
        GravadorDialogos dialogos;
        // The answer is queued before the post, because the post asks and reads the reply within
        // the same call.
        dialogos.responder(Dialogos::Nao);
        EXPECT_THROW(in.post(), EAbort);
        EXPECT_EQ(dialogos.ultimo().titulo, QString::fromUtf8("ATENÇÃO (Cadastro Duplicado)"));
        EXPECT_EQ(dialogos.ultimo().texto, pergunta);
        // The refused row has to survive in insert state, as the second post below sends the same
        // row again without retyping anything.
        EXPECT_EQ(in.state(), ds::DataSetState::Insert) << "stays in edit";
        dialogos.responder(Dialogos::Sim);
        in.post();
        EXPECT_EQ(dialogos.pedidos().size(), 2) << "the similar-data check is skipped";
        // The accepted row was posted but not applied, so cancelUpdates is needed to drop it
        // before the second half of the test starts its own row.
        in.cancelUpdates();
    }
    // A broker user is asked nothing, not even about the same name.
    corretorLogado(true);
    // This row would match prospect 1 both by name, ignoring case, and by CPF. No answer is
    // queued, so an empty request list shows that neither check asked.
    Cadeia &in = novo("Joana D'Ávila");
    campo(in, "IN_CPF").setValue(QStringLiteral("12345678909"));
    GravadorDialogos dialogos;
    in.post();
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
}

TEST_F(InteressadosTest, SimilarDataAsksAboutTheFirstOtherProspect)
{
    // Each row sets one datum to compare with prospect 1 or 2, and pergunta says whether a
    // question is due. The last two use the name and the CPF of archived prospect 2, which must
    // stay silent.
    const struct
    {
        const char *nome;
        const char *fone;
        const char *celular;
        const char *email;
        const char *cpf;
        bool pergunta;
    } casos[] = {
        {"joana d'ávila", "", "", "", "", true},              // same name, any case
        {"Fulano", "4133330000", "", "", "", true},           // phone
        {"Fulano", "", "4133330000", "", "", true},           // mobile typed as the other's phone
        {"Fulano", "", "", "joana@ex.com", "", true},         // e-mail
        {"Fulano", "", "", "", "", false},                    // name only, no match
        {"Arquivado", "", "", "", "", false},                 // archived prospects are not compared
        {"Fulano", "", "", "", "11144477735", false},         // an archived CPF asks nothing
    };
    for (const auto &c : casos) {
        Cadeia &in = novo(c.nome);
        campo(in, "IN_FONE").setValue(QString::fromLatin1(c.fone));
        campo(in, "IN_CELULAR").setValue(QString::fromLatin1(c.celular));
        campo(in, "IN_EMAIL").setValue(QString::fromLatin1(c.email));
        campo(in, "IN_CPF").setValue(QString::fromLatin1(c.cpf));
        // A new recorder for each case keeps the count below to that case alone.
        GravadorDialogos dialogos;
        if (c.pergunta) {
            dialogos.responder(Dialogos::Nao);
            EXPECT_THROW(in.post(), EAbort) << c.nome;
            ASSERT_EQ(dialogos.pedidos().size(), 1);
            // Only the start is compared, up to the broker's line. The numbers are those of
            // prospect 1 even when the match came from another field: a mobile typed as 4133330000
            // still lists 41999990000 as the stored mobile.
            EXPECT_TRUE(dialogos.ultimo().texto.startsWith(QString::fromUtf8(
                "Existe outro interessado com informações semelhantes.\rPor favor, verifique para não cadastrar em duplicidade.\r\r"
                "código: 1\rNome: JOANA D'ÁVILA\rFone Residencial: 4133330000\rFone Celular: 41999990000\rE-Mail: joana@ex.com\r\r"
                "Data Cadastro do Interessado: 05/03/2024\rCorretor: 5 - Bia Corretora")))
                << dialogos.ultimo().texto.toStdString();
            // After a refusal the row is still being inserted, so cancel is enough. The accepted
            // row in the other branch is already posted and needs cancelUpdates to leave the
            // chain.
            in.cancel();
        } else {
            in.post();
            EXPECT_TRUE(dialogos.pedidos().isEmpty()) << c.nome;
            in.cancelUpdates();
        }
    }

    // Editing the prospect itself finds only itself.
    Cadeia &in = dm().cds_interessados;
    // Reopening reads the stored rows again. The broker parameter is still 5, so prospect 1 is the
    // row that edit() takes.
    in.close();
    in.open();
    in.edit();
    // Name, phones and e-mail all equal those of prospect 1, so the post stays silent only if the
    // check leaves out the row's own code.
    campo(in, "IN_NOME").setValue(QString::fromUtf8("JOANA D'ÁVILA"));
    GravadorDialogos dialogos;
    in.post();
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
}

TEST_F(InteressadosTest, AClientsCodeCopiesTheClientsData)
{
    m.executar(QString::fromUtf8("insert into CLIENTES (CL_CODIGO, CL_NOME, CL_FONERES, CL_CELULAR, CL_ENDERECORES, CL_RG, CL_CPF, "
                                 "CL_LOCALTRAB) values (12, 'Pedro D''Ávila', '4130001111', '41988887777', 'Rua X, 1', '123', "
                                 "'52998224725', 'Banco')"));
    Cadeia &in = novo("x");
    // Empty text skips the client lookup, so the name typed earlier stays "x".
    campo(in, "IN_CLIENTE").setText(QString());
    EXPECT_EQ(campo(in, "IN_NOME").asString(), "x") << "empty changes nothing";
    campo(in, "IN_CLIENTE").setText(QStringLiteral("12"));
    EXPECT_EQ(campo(in, "IN_CLIENTE").asInteger(), 12);
    EXPECT_EQ(campo(in, "IN_NOME").asString(), QString::fromUtf8("Pedro D'Ávila"));
    EXPECT_EQ(campo(in, "IN_FONE").asString(), "4130001111");
    EXPECT_EQ(campo(in, "IN_CELULAR").asString(), "41988887777");
    EXPECT_EQ(campo(in, "IN_ENDERECO").asString(), "Rua X, 1");
    EXPECT_EQ(campo(in, "IN_RG").asString(), "123");
    EXPECT_EQ(campo(in, "IN_CPF").asString(), "52998224725");
    EXPECT_EQ(campo(in, "IN_TRABALHO").asString(), "Banco");
    // An unknown code and a text that is no number end alike, with the same message in a
    // runtime_error. The try block is there to compare that message, which EXPECT_THROW would not
    // do.
    for (const char *texto : {"99", "1 or 1=1"}) {
        try {
            campo(in, "IN_CLIENTE").setText(QString::fromLatin1(texto));
            ADD_FAILURE() << texto;
        } catch (const std::runtime_error &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8("não foram encotrados registros com este código no cadastro de Clientes."));
        }
    }
    // The refused texts leave the last accepted client, 12, in the field.
    EXPECT_EQ(campo(in, "IN_CLIENTE").asInteger(), 12);
}

TEST_F(InteressadosTest, WishListsLookUpTheirCodesAndApplyAtOnce)
{
    Cadeia &cidades = dm().cds_interessadoCidades;
    cidades.setParam(QStringLiteral("PIC_INTERESSADO"), 1);
    cidades.open();
    cidades.append();
    campo(cidades, "IC_INTERESSADO").setValue(1);
    campo(cidades, "IC_CIDADE").setText(QStringLiteral("1"));
    EXPECT_EQ(campo(cidades, "CI_NOME").asString(), "Curitiba");
    // No AplicarAlteracoes follows: the post itself writes the row, as the count in the next step
    // shows.
    cidades.post();
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from INTERESSADOCIDADES where IC_INTERESSADO = 1 and IC_CIDADE = 1")).toInt(), 1);

    // A broker of a prospect not yet applied is refused and stays in edit.
    Cadeia &corretores = dm().cds_interessadocorretores;
    // No prospect 40 is stored, so the list opens empty and the link to broker 5 has nothing to
    // refer to when it is posted.
    corretores.setParam(QStringLiteral("PIC_INTERESSADO"), 40);
    corretores.open();
    corretores.append();
    campo(corretores, "IC_INTERESSADO").setValue(40);
    campo(corretores, "IC_CORRETOR").setText(QStringLiteral("5"));
    EXPECT_EQ(campo(corretores, "CO_NOME").asString(), "Bia Corretora");
    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Ok);
    // The database's refusal does not come out as an exception here. Post shows it in a dialog,
    // which uses up the queued Ok, and returns with the row and its typed broker still in insert
    // state.
    corretores.post();
    EXPECT_TRUE(dialogos.ultimo().texto.startsWith(QStringLiteral("Operação não permitida, registro vinculado em outra tabela.")));
    EXPECT_EQ(corretores.state(), ds::DataSetState::Insert);
    EXPECT_EQ(campo(corretores, "IC_CORRETOR").asInteger(), 5);

    Cadeia &imoveis = dm().cds_interessadoimoveis;
    imoveis.setParam(QStringLiteral("PII_INTERESSADO"), 1);
    imoveis.open();
    imoveis.append();
    dialogos.responder(Dialogos::Ok);
    // No property is stored in this fixture, so 77 cannot be found. This lookup shows its message
    // in a dialog and then aborts, whereas the client lookup carries its text in a runtime_error.
    EXPECT_THROW(campo(imoveis, "II_IMOVEL").setText(QStringLiteral("77")), EAbort);
    EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8("não foram encontrados registros com este código no cadastro de IMOVEIS."));
}

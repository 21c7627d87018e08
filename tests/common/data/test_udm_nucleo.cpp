// The steps every chain of the main data module shares, on a chain of a
// table of the test's own: keys, look-ups, typed values, apply and reconcile.
#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "RelogioTeste.h"
#include "TravaOutraEstacao.h"
#include "common/library/EsperaTrava.h"
#include "platform/core/EAbort.h"
#include "platform/data/Conexao.h"
#include "platform/data/ErroBanco.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using ds::DataSetState;
using ds::FieldType;

namespace udm_nucleo_teste {

// Stands between a message and its detail. The dialog texts are compared character by character,
// so it has to match the separator the data module uses.
const QString Erro = QStringLiteral("\r\r");

// Googletest builds a new fixture for each test, so keys start from an empty T_LUGAR every time.
// The chain is wired through the same calls on the data module that its own chains can use, which
// lets the shared steps be tested without depending on a real table's rules.
class PassosComunsTest : public ::testing::Test
{
protected:
    // T_PAIS is joined twice and both joins yield a column called PA_NOME. The second one reaches
    // the dataset as PA_NOME_1, the name the look-up of LU_ORIGEM is given as its target.
    PassosComunsTest()
        : lugares(nullptr, QStringLiteral("cds_lugares"), QStringLiteral("T_LUGAR"),
                  QStringLiteral("select L.*, P.PA_NOME, P2.PA_NOME from T_LUGAR L left outer join T_PAIS P on P.PA_CODIGO = L.LU_PAIS "
                                 "left outer join T_PAIS P2 on P2.PA_CODIGO = L.LU_ORIGEM"))
    {
        // The constraints are there to be broken: the check on LU_VALOR, the not null on LU_SIGLA
        // and the two foreign keys each give a test its refusal. LU_ORIGEM has no foreign key, so
        // just its look-up guards it.
        for (const char *sql : {
                 "create table T_PAIS (PA_CODIGO integer not null primary key, PA_NOME varchar(40))",
                 "create table T_LUGAR (LU_CODIGO integer not null primary key, LU_NOME varchar(51), "
                 "LU_PAIS integer references T_PAIS, LU_VALOR numeric(15,2) check (LU_VALOR is null or LU_VALOR >= 0), "
                 "LU_DATA date, LU_SIGLA varchar(5) not null, LU_ORIGEM integer)",
                 "create table T_VIZINHO (VI_CODIGO integer not null primary key, VI_LUGAR integer references T_LUGAR)",
                 "create table T_HISTORICO (HI_LUGAR integer, HI_TEXTO varchar(40))",
                 "insert into T_PAIS values (1, 'Brasil')",
                 "insert into T_PAIS values (9, 'Marte')",
             })
            m.executar(QString::fromLatin1(sql));
        lugares.dst().setDatabase(m.db());
        // LU_SIGLA is left out although the table refuses a null there. A post without it
        // therefore passes the chain's own required-field test and is stopped by the database.
        lugares.declarar({
            {"LU_CODIGO", FieldType::Integer, 0, "Código", DefCampo::Chave, "0000"},
            {"LU_NOME", FieldType::String, 51, "Nome", DefCampo::Obrigatorio},
            {"LU_PAIS", FieldType::Integer, 0, "País"},
            {"LU_VALOR", FieldType::Currency, 0, "Valor"},
            {"LU_DATA", FieldType::Date, 0, "Data", 0, nullptr, "!99/99/0000;1;_"},
            {"LU_ORIGEM", FieldType::Integer, 0, "Origem"},
        });
        // The key rule is in place before LigarCadeia. The write rules can come later:
        // EscritasDaLinhaTest sets and replaces them on a chain already linked.
        lugares.regras.chave = ChaveNova{QStringLiteral("LU_CODIGO")};
        m.dm.LigarCadeia(lugares);
        TDM::CamposDinheiro(lugares, {QStringLiteral("LU_VALOR")});
        lugares.field(QStringLiteral("LU_DATA")).onSetText = TDM::DataDigitada;
        // In order: the typed field, the table searched, its key, the column brought back and the
        // register's name as the refusal message shows it.
        m.dm.LigarConsulta(lugares, {"LU_PAIS", "T_PAIS", "PA_CODIGO", "PA_NOME", "PAISES"});
        // The two extra values name the field that receives the country and a condition on the
        // rows. Marte, code 9, is thus found through LU_PAIS but not through LU_ORIGEM.
        m.dm.LigarConsulta(lugares, {"LU_ORIGEM", "T_PAIS", "PA_CODIGO", "PA_NOME", "PAISES", "PA_NOME_1", "PA_NOME <> 'Marte'"});
    }

    // The chain is closed and lets go of its database handle before the data module, and the
    // connection with it, goes away. The second connection is closed here for every test,
    // including those that never opened it.
    ~PassosComunsTest() override
    {
        lugares.close();
        lugares.dst().setDatabase(QSqlDatabase());
        Conexao::Fechar(QStringLiteral("outra_estacao"));
    }

    ds::Field &campo(const char *nome) { return lugares.field(QString::fromLatin1(nome)); }

    // A new place with everything its table needs.
    void novoLugar(const QString &nome)
    {
        // The record is left unposted, so the caller can add values or make it fail. The key is
        // not set here because the chain's rule supplies it.
        lugares.append();
        campo("LU_NOME").setValue(nome);
        campo("LU_SIGLA").setValue(QStringLiteral("X"));
    }

    // A separately named connection to the same database file, so its writes run in transactions
    // of their own, as another workstation's would.
    QSqlDatabase outraEstacao()
    {
        DadosConexao dados;
        dados.banco = m.inst.caminhoBanco();
        return Conexao::Abrir(QStringLiteral("outra_estacao"), dados);
    }

    // Declared before the chain, hence destroyed after it; the chain works on this module's
    // connection.
    DataModuloTeste m;
    Cadeia lugares;
};

} // namespace udm_nucleo_teste
using namespace udm_nucleo_teste;

TEST_F(PassosComunsTest, KeysAreTheLargestPlusOneShownWhenBegunAndReadAgainBeforePosting)
{
    lugares.open();
    novoLugar(QStringLiteral("Curitiba"));
    EXPECT_EQ(campo("LU_CODIGO").asInteger(), 1) << "first row of an empty table";
    // Written while the new record is still open showing 1, so that number is no longer free when
    // the record is posted.
    m.executar(QStringLiteral("insert into T_LUGAR (LU_CODIGO, LU_SIGLA) values (1, 'A')"));
    m.executar(QStringLiteral("insert into T_LUGAR (LU_CODIGO, LU_SIGLA) values (2, 'B')"));
    lugares.post();
    EXPECT_EQ(lugares.state(), DataSetState::Browse);
    EXPECT_EQ(campo("LU_CODIGO").asInteger(), 3) << "another workstation took 1 and 2 meanwhile";
    EXPECT_EQ(m.ler(QStringLiteral("select LU_NOME from T_LUGAR where LU_CODIGO = 3")).toString(), "Curitiba");

    // With this setting on, the key is left out when the record begins but is still chosen at the
    // post: the largest is 3, so the row gets 4.
    m.cadastrosEmBranco(true);
    ASSERT_TRUE(m.dm.CadastrosEmBranco());
    novoLugar(QStringLiteral("Londrina"));
    EXPECT_TRUE(campo("LU_CODIGO").isNull()) << "blank records start without a key";
    lugares.post();
    EXPECT_EQ(campo("LU_CODIGO").asInteger(), 4);
    EXPECT_EQ(lugares.changeCount(), 0);
}

TEST_F(PassosComunsTest, SequencesCountWithinTheirGroup)
{
    m.executar(QStringLiteral("create table T_DIARIO (DI_DATA date not null, DI_SEQ integer not null, DI_TEXTO varchar(20), "
                              "primary key (DI_DATA, DI_SEQ))"));
    // The rule below fills DI_DATA from this clock, so the group a row starts in does not depend
    // on the day the test runs.
    RelogioTeste hoje(QDate(2024, 3, 10));
    Cadeia diario(nullptr, QStringLiteral("cds_diario"), QStringLiteral("T_DIARIO"), QStringLiteral("select * from T_DIARIO"));
    diario.dst().setDatabase(m.db());
    diario.declarar({{"DI_DATA", FieldType::Date, 0, "Data", DefCampo::Chave | DefCampo::Obrigatorio},
                     {"DI_SEQ", FieldType::Integer, 0, "Sequencial", DefCampo::Chave}});
    // DI_SEQ restarts for each DI_DATA. Inicio::Nenhum leaves the number unset at the start,
    // because its group is not known until aoIniciar has filled the date.
    diario.regras.chave = ChaveNova{QStringLiteral("DI_SEQ"), {QStringLiteral("DI_DATA")}, ChaveNova::Inicio::Nenhum};
    // The date goes in first and the key is asked for second: the other way round there would be
    // no date to count within.
    diario.regras.aoIniciar = [&](ds::DataSet &d) {
        d.field(QStringLiteral("DI_DATA")).setValue(Relogio::Hoje());
        m.dm.DefinirChave(diario);
    };
    m.dm.LigarCadeia(diario);
    diario.open();

    // Returns the number shown when the row was begun and the one it was stored with. The date is
    // changed between the two, which is what can make them differ.
    const auto lancar = [&](const QDate &data) {
        diario.append();
        const int mostrado = diario.field(QStringLiteral("DI_SEQ")).asInteger();
        diario.field(QStringLiteral("DI_DATA")).setValue(data);
        diario.post();
        return std::pair{mostrado, diario.field(QStringLiteral("DI_SEQ")).asInteger()};
    };
    EXPECT_EQ(lancar(QDate(2024, 3, 10)), std::pair(1, 1));
    EXPECT_EQ(lancar(QDate(2024, 3, 10)), std::pair(2, 2));
    EXPECT_EQ(lancar(QDate(2024, 3, 9)), std::pair(3, 1)) << "begun today, posted for yesterday: yesterday's next";
    // The 10th still has two rows, so 3 is shown again; the 9th has one, so 2 is stored.
    EXPECT_EQ(lancar(QDate(2024, 3, 9)), std::pair(3, 2));
    // The same order as in the fixture's destructor: the local chain lets go of the connection
    // while the module still exists.
    diario.close();
    diario.dst().setDatabase(QSqlDatabase());
}

TEST_F(PassosComunsTest, ChildRowsTakeTheParentsCode)
{
    m.executar(QStringLiteral("insert into T_LUGAR (LU_CODIGO, LU_NOME, LU_SIGLA) values (7, 'Sete', 'S')"));
    Cadeia vizinhos(nullptr, QStringLiteral("cds_vizinhos"), QStringLiteral("T_VIZINHO"), QStringLiteral("select * from T_VIZINHO"));
    vizinhos.dst().setDatabase(m.db());
    vizinhos.declarar({{"VI_CODIGO", FieldType::Integer, 0, "Código", DefCampo::Chave}});
    vizinhos.regras.chave = ChaveNova{QStringLiteral("VI_CODIGO")};
    // Keeps a pointer to the parent chain and reads LU_CODIGO from its current row, so the parent
    // has to be open and standing on the right row when the child is written.
    vizinhos.regras.codigoDoPai = CodigoDoPai{QStringLiteral("VI_LUGAR"), &lugares, QStringLiteral("LU_CODIGO")};
    m.dm.LigarCadeia(vizinhos);
    lugares.open();
    vizinhos.open();
    vizinhos.append();
    // VI_LUGAR is never set by the test. The 7 read back can come only from the parent's row.
    vizinhos.post();
    EXPECT_EQ(m.ler(QStringLiteral("select VI_LUGAR from T_VIZINHO where VI_CODIGO = 1")).toInt(), 7);
    vizinhos.close();
    vizinhos.dst().setDatabase(QSqlDatabase());
}

TEST_F(PassosComunsTest, TypedCodesAreLookedUpWithTheirThreeMessages)
{
    lugares.open();
    novoLugar(QStringLiteral("Recife"));
    campo("LU_PAIS").setText(QStringLiteral("1"));
    EXPECT_EQ(campo("LU_PAIS").asInteger(), 1);
    EXPECT_EQ(campo("PA_NOME").asString(), "Brasil");

    // One input for each way to fail: a number that is not whole, text that is no number, and a
    // whole number without a row. They are tried after a good code, so a refusal that wiped the
    // field or the name would show.
    const struct
    {
        const char *digitado;
        QString mensagem;
    } recusas[] = {
        {"12,5", QStringLiteral("Desculpe, o valor informado não é um valor inteiro válido.") + Erro + QStringLiteral("Valor: 12,5")},
        {"abc", QStringLiteral("Por Favor, informe um código válido.") + Erro + QStringLiteral("Valor: abc")},
        {"999", QStringLiteral("não foram encontrados registros com este código no cadastro de PAISES.")},
    };
    for (const auto &r : recusas) {
        // A new recorder for each case, so that ultimo() cannot return the message of the case
        // before. The answer is queued first because the dialog opens during setText.
        GravadorDialogos dialogos;
        dialogos.responder(Dialogos::Ok);
        EXPECT_THROW(campo("LU_PAIS").setText(QString::fromLatin1(r.digitado)), EAbort) << r.digitado;
        EXPECT_EQ(dialogos.ultimo().texto, r.mensagem);
        EXPECT_EQ(dialogos.ultimo().tipo, Dialogos::Tipo::Erro);
        EXPECT_EQ(campo("LU_PAIS").asInteger(), 1) << "the field keeps its value";
        EXPECT_EQ(campo("PA_NOME").asString(), "Brasil");
    }

    // Emptying the field is not an error: the code and the name it brought are cleared together.
    campo("LU_PAIS").setText(QString());
    EXPECT_TRUE(campo("LU_PAIS").isNull());
    EXPECT_TRUE(campo("PA_NOME").isNull());
    lugares.post();

    // Browsing: only the whole-number test.
    campo("LU_PAIS").setText(QStringLiteral("1"));
    // The post left the dataset browsing, so the valid code raises nothing but is not written to
    // the field either.
    EXPECT_TRUE(campo("LU_PAIS").isNull());
    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Ok);
    EXPECT_THROW(campo("LU_PAIS").setText(QStringLiteral("x")), EAbort);
}

TEST_F(PassosComunsTest, ALookUpCanFillASecondJoinAndNarrowTheRows)
{
    lugares.open();
    novoLugar(QStringLiteral("Recife"));
    campo("LU_PAIS").setText(QStringLiteral("1"));
    campo("LU_ORIGEM").setText(QStringLiteral("1"));
    EXPECT_EQ(campo("LU_ORIGEM").asInteger(), 1);
    EXPECT_EQ(campo("PA_NOME_1").asString(), "Brasil");
    EXPECT_EQ(campo("PA_NOME").asString(), "Brasil");
    // Changes just the first join's name. PA_NOME_1 is still Brasil at the end of the test, so the
    // two look-ups do not overwrite one another.
    campo("LU_PAIS").setText(QStringLiteral("9"));
    EXPECT_EQ(campo("PA_NOME").asString(), "Marte") << "the first look-up has no condition";

    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Ok);
    EXPECT_THROW(campo("LU_ORIGEM").setText(QStringLiteral("9")), EAbort) << "a row the condition leaves out";
    // A row ruled out by the condition is reported exactly like one that does not exist.
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("não foram encontrados registros com este código no cadastro de PAISES."));
    EXPECT_EQ(campo("LU_ORIGEM").asInteger(), 1);
    EXPECT_EQ(campo("PA_NOME_1").asString(), "Brasil");
}

// Side writes that commit with the row or not at all, and steps that wait
// for the row to reach the database.
class EscritasDaLinhaTest : public PassosComunsTest
{
protected:
    EscritasDaLinhaTest()
    {
        // Runs before the row's own statement, which is why a refused row must also undo what this
        // wrote.
        lugares.regras.antesDoRegistro = [this](const ds::Delta &d) { historico(d, "antes"); };
        lugares.regras.depoisDoRegistro = [this](const ds::Delta &d) {
            // Needs the row first: the neighbour refers to it.
            if (d.kind == ds::UpdateKind::Insert)
                m.executar(QStringLiteral("insert into T_VIZINHO values (%1, %1)").arg(d.newValue(QStringLiteral("LU_CODIGO")).toInt()));
            if (d.kind == ds::UpdateKind::Delete)
                m.executar(QStringLiteral("delete from T_VIZINHO where VI_LUGAR = %1").arg(d.oldValue(QStringLiteral("LU_CODIGO")).toInt()));
        };
        // Counts the neighbours at the moment it is called, so a call made before the side writes
        // were done would be seen as a wrong number.
        lugares.regras.depoisDeAplicar = [this](ds::UpdateKind tipo) {
            aplicadas << tipo;
            vizinhosAoAplicar = m.ler(QStringLiteral("select count(*) from T_VIZINHO")).toInt();
        };
        // Opened here, so the tests of this fixture start on an active chain and do not open it
        // themselves.
        lugares.open();
    }

    void historico(const ds::Delta &d, const char *texto)
    {
        // Runs on the chain's own connection, so the history line belongs to the row's transaction
        // and is undone with it.
        SqlQuery q(m.db());
        q.setSql(QStringLiteral("insert into T_HISTORICO values (:L, :T)"));
        // A deleted row has no new values, so its code is taken from the old ones.
        q.setParam(QStringLiteral("L"), d.kind == ds::UpdateKind::Delete ? d.oldValue(QStringLiteral("LU_CODIGO"))
                                                                         : d.newValue(QStringLiteral("LU_CODIGO")));
        q.setParam(QStringLiteral("T"), QString::fromLatin1(texto));
        q.execSql();
    }

    // Asks the database, not the dataset, which may hold rows that were never stored.
    int contar(const char *tabela) const { return m.ler(QStringLiteral("select count(*) from ") + QString::fromLatin1(tabela)).toInt(); }

    QList<ds::UpdateKind> aplicadas;
    // No count can be -1, so the value tells "never called" from "called with no neighbours".
    int vizinhosAoAplicar = -1;
};

TEST_F(EscritasDaLinhaTest, SideWritesCommitWithTheRowAndStepsFollowOnlyASuccess)
{
    novoLugar(QStringLiteral("Olinda"));
    lugares.post();
    EXPECT_EQ(contar("T_HISTORICO"), 1);
    EXPECT_EQ(contar("T_VIZINHO"), 1) << "written after the row it refers to";
    EXPECT_EQ(aplicadas, QList{ds::UpdateKind::Insert});
    EXPECT_EQ(vizinhosAoAplicar, 1) << "the step runs once everything is written";

    // Refused by the database: neither the history nor the step.
    lugares.edit();
    // Breaks the check on LU_VALOR. By then antesDoRegistro has written a second history line, so
    // a count still at 1 proves it was undone.
    campo("LU_VALOR").setText(QStringLiteral("-5"));
    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Ok);
    lugares.post();
    EXPECT_EQ(lugares.state(), DataSetState::Edit);
    EXPECT_EQ(contar("T_HISTORICO"), 1);
    EXPECT_EQ(aplicadas.size(), 1);

    // A side write refused after the row's statement takes the row with it.
    campo("LU_VALOR").setText(QStringLiteral("5"));
    // By now the update itself has gone through. LU_VALOR being null again below shows that the
    // failure undid the row as well as the history line.
    lugares.regras.depoisDoRegistro = [](const ds::Delta &) { throw ErroBanco(QStringLiteral("recusado"), -1, QString()); };
    dialogos.responder(Dialogos::Ok);
    lugares.post();
    EXPECT_TRUE(dialogos.ultimo().texto.endsWith(QStringLiteral("\"recusado\"")));
    EXPECT_EQ(lugares.state(), DataSetState::Edit);
    EXPECT_TRUE(m.ler(QStringLiteral("select LU_VALOR from T_LUGAR")).isNull());
    EXPECT_EQ(contar("T_HISTORICO"), 1);
    EXPECT_EQ(aplicadas.size(), 1);
    // Drops the refused 5, so that the deletion below starts from the row as stored.
    lugares.cancel();

    // A refused delete keeps the rows the handler removed.
    m.executar(QStringLiteral("insert into T_VIZINHO values (50, 1)"));
    // Without this handler nothing clears the neighbours, so the foreign key refuses the deletion.
    lugares.regras.depoisDoRegistro = {};
    // Empties the history and then writes a line of its own. If that survived the refusal the text
    // would read "excluindo"; finding "antes" shows that both writes were undone.
    lugares.regras.antesDoRegistro = [this](const ds::Delta &d) {
        m.executar(QStringLiteral("delete from T_HISTORICO"));
        historico(d, "excluindo");
    };
    dialogos.responder(Dialogos::Ok);
    lugares.deleteRecord();
    EXPECT_EQ(lugares.recordCount(), 1) << "T_VIZINHO still refers to it";
    EXPECT_EQ(contar("T_HISTORICO"), 1);
    EXPECT_EQ(m.ler(QStringLiteral("select HI_TEXTO from T_HISTORICO")).toString(), "antes");
    EXPECT_EQ(aplicadas.size(), 1);
    m.executar(QStringLiteral("delete from T_VIZINHO"));
    // A refused deletion brings the row back in edit state, so that edit is cancelled before
    // deleting again, now with no neighbour left.
    lugares.cancel();
    lugares.deleteRecord();
    EXPECT_EQ(aplicadas, (QList{ds::UpdateKind::Insert, ds::UpdateKind::Delete}));
    EXPECT_EQ(contar("T_LUGAR"), 0);
}

TEST_F(EscritasDaLinhaTest, AChainAppliedInsideACallersTransactionFollowsItsCommit)
{
    {
        // Opened before the post, which then works inside this transaction instead of committing
        // one of its own.
        Transacao chamador(m.db());
        m.executar(QStringLiteral("insert into T_PAIS values (5, 'Chile')"));
        novoLugar(QStringLiteral("Santiago"));
        lugares.post();
        // The post succeeded as far as the chain can tell, so the record is closed although the
        // caller may still undo it.
        EXPECT_EQ(lugares.state(), DataSetState::Browse);
        EXPECT_TRUE(aplicadas.isEmpty()) << "nothing is in the database yet";
        // Takes away the caller's country, the place and both side writes together.
        chamador.rollback();
    }
    EXPECT_EQ(contar("T_LUGAR") + contar("T_HISTORICO") + contar("T_VIZINHO"), 0);
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from T_PAIS where PA_CODIGO = 5")).toInt(), 0);
    EXPECT_TRUE(aplicadas.isEmpty()) << "a rolled-back row runs no step";

    // The rollback does not reach the dataset, which still holds Santiago as saved. Reading again
    // brings it back in line with the database.
    lugares.close();
    lugares.open();
    {
        Transacao chamador(m.db());
        m.executar(QStringLiteral("insert into T_PAIS values (5, 'Chile')"));
        novoLugar(QStringLiteral("Santiago"));
        lugares.post();
        // A refused row inside the caller's transaction undoes only itself.
        novoLugar(QStringLiteral("Negativo"));
        campo("LU_VALOR").setText(QStringLiteral("-1"));
        GravadorDialogos dialogos;
        dialogos.responder(Dialogos::Ok);
        // The refusal undoes this row and its history line but leaves Santiago and the country
        // waiting for the commit, so one row of each is found at the end.
        lugares.post();
        EXPECT_EQ(lugares.state(), DataSetState::Insert);
        lugares.cancel();
        EXPECT_TRUE(aplicadas.isEmpty());
        chamador.commit();
    }
    EXPECT_EQ(aplicadas, QList{ds::UpdateKind::Insert}) << "once, after the caller's commit";
    // The refused row never got as far as depoisDoRegistro, so Santiago's neighbour is the only
    // one.
    EXPECT_EQ(vizinhosAoAplicar, 1);
    EXPECT_EQ(contar("T_LUGAR"), 1);
    EXPECT_EQ(contar("T_HISTORICO"), 1);
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from T_PAIS where PA_CODIGO = 5")).toInt(), 1);
}

TEST_F(PassosComunsTest, MoneyAndDatesAreTypedAndShownTheBrazilianWay)
{
    lugares.open();
    novoLugar(QStringLiteral("Natal"));
    ds::Field &valor = campo("LU_VALOR");
    EXPECT_EQ(valor.displayText(), "0,00") << "no value shows as zero";
    // The dot groups thousands and the comma marks the decimals, so the value is 123456 cents.
    valor.setText(QStringLiteral("1.234,56"));
    EXPECT_EQ(valor.asCurrency(), Currency::fromCents(123456));
    EXPECT_EQ(valor.displayText(), "1.234,56");
    EXPECT_EQ(valor.text(), "1.234,56");
    {
        GravadorDialogos recusa;
        recusa.aceitarTodos();
        // A bad amount raises ValorRecusado, not the EAbort of a refused code, and the value
        // before it stays.
        EXPECT_THROW(valor.setText(QStringLiteral("abc")), ds::ValorRecusado);
        EXPECT_EQ(recusa.textos(), QStringList{QStringLiteral("O valor \"abc\" não é válido.")});
    }
    EXPECT_EQ(valor.asCurrency(), Currency::fromCents(123456));
    valor.setText(QString());
    EXPECT_EQ(valor.asCurrency(), Currency::fromCents(123456)) << "an emptied value stays";

    ds::Field &data = campo("LU_DATA");
    // Goes in as the edit box would hand it over, mask characters included, so that the blank mask
    // below can be recognised as no date.
    data.setEditText(QStringLiteral("25/12/2024"));
    EXPECT_EQ(data.asDate(), QDate(2024, 12, 25));
    data.setEditText(QStringLiteral("__/__/____"));
    EXPECT_TRUE(data.isNull()) << "the empty date mask clears the date";
    lugares.post();
    EXPECT_EQ(m.ler(QStringLiteral("select LU_VALOR from T_LUGAR")).toString(), "1234.56");
}

TEST_F(PassosComunsTest, ApostrophesAreSavedAndFound)
{
    const QString nome = QString::fromUtf8("D'Ávila");
    m.executar(QStringLiteral("insert into T_PAIS values (2, 'Terra d''Água')"));
    lugares.open();
    novoLugar(nome);
    campo("LU_PAIS").setText(QStringLiteral("2"));
    lugares.post();
    lugares.edit();
    campo("LU_SIGLA").setValue(QStringLiteral("DA"));
    lugares.post();  // found again by all its old values
    EXPECT_EQ(lugares.changeCount(), 0);
    lugares.close();
    lugares.open();
    // Asserted because the name read next belongs to the row this call moves to.
    ASSERT_TRUE(lugares.locate(QStringLiteral("LU_NOME"), nome));
    EXPECT_EQ(campo("PA_NOME").asString(), QString::fromUtf8("Terra d'Água"));
    EXPECT_EQ(m.ler(QStringLiteral("select LU_SIGLA from T_LUGAR where LU_NOME = 'D''Ávila'")).toString(), "DA");
}

TEST_F(PassosComunsTest, AMissingRequiredValueStopsThePostBeforeTheDatabase)
{
    lugares.open();
    lugares.append();
    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Ok);
    // The field test shows its own message and aborts before any statement is sent, so the record
    // stays open and the table empty.
    EXPECT_THROW(lugares.post(), EAbort);
    EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8("Por Favor, informe o campo \"Nome\" antes de gravar!"));
    EXPECT_EQ(lugares.state(), DataSetState::Insert);
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from T_LUGAR")).toInt(), 0);

    // A column the database requires but the screen does not: the database's refusal names it.
    campo("LU_NOME").setValue(QStringLiteral("Sem sigla"));
    // The name is now filled, so the post gets as far as the database. Its refusal reaches the
    // caller as an exception whose text names the column.
    try {
        lugares.post();
        FAIL() << "the database refuses the null LU_SIGLA";
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8("Campo LU_SIGLA é obrigatório e esta em branco!"));
    }
    EXPECT_EQ(lugares.state(), DataSetState::Insert) << "back to the record, as typed";
    EXPECT_EQ(campo("LU_NOME").asString(), "Sem sigla");
    campo("LU_SIGLA").setValue(QStringLiteral("S"));
    lugares.post();
    EXPECT_EQ(m.ler(QStringLiteral("select LU_NOME from T_LUGAR where LU_SIGLA = 'S'")).toString(), "Sem sigla");
}

TEST_F(PassosComunsTest, ForeignKeysNameTheTableAndNothingIsLost)
{
    m.executar(QStringLiteral("insert into T_LUGAR (LU_CODIGO, LU_NOME, LU_SIGLA) values (1, 'Olinda', 'O')"));
    m.executar(QStringLiteral("insert into T_LUGAR (LU_CODIGO, LU_NOME, LU_SIGLA) values (2, 'Paulista', 'P')"));
    m.executar(QStringLiteral("insert into T_VIZINHO values (1, 1)"));
    // Puts Olinda, code 1, first. It is the row T_VIZINHO points at, so the deletion below meets
    // the foreign key.
    lugares.setIndexFieldNames(QStringLiteral("LU_CODIGO"));
    lugares.open();
    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Ok);
    lugares.deleteRecord();
    // The table named is the one holding the reference: T_VIZINHO here, and T_LUGAR itself further
    // down, when a new place points at a missing country.
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Operação não permitida, registro vinculado em outra tabela.") + Erro
                                           + QStringLiteral("Tabela \"T_VIZINHO\""));
    EXPECT_EQ(lugares.recordCount(), 2) << "the deletion is cancelled";
    EXPECT_EQ(campo("LU_NOME").asString(), "Olinda") << "on the row that came back";
    EXPECT_EQ(lugares.state(), DataSetState::Edit);
    lugares.cancel();
    EXPECT_EQ(lugares.changeCount(), 0);

    // A new row pointing at nothing: refused, and back to the record as typed.
    novoLugar(QStringLiteral("Atlântida"));
    // setValue skips the look-up that setText runs, so the unknown 77 gets as far as the foreign
    // key.
    campo("LU_PAIS").setValue(77);
    dialogos.responder(Dialogos::Ok);
    lugares.post();
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Operação não permitida, registro vinculado em outra tabela.") + Erro
                                           + QStringLiteral("Tabela \"T_LUGAR\""));
    EXPECT_EQ(lugares.state(), DataSetState::Insert);
    EXPECT_EQ(campo("LU_NOME").asString(), QString::fromUtf8("Atlântida"));
    lugares.cancel();
    EXPECT_EQ(lugares.recordCount(), 2);
    EXPECT_EQ(lugares.changeCount(), 0) << "cancelling drops the refused row";
}

TEST_F(PassosComunsTest, OtherRefusalsShowTheDatabasesTextAndKeepTheTypedValues)
{
    m.executar(QStringLiteral("insert into T_LUGAR (LU_CODIGO, LU_NOME, LU_SIGLA, LU_VALOR) values (1, 'Olinda', 'O', 10)"));
    lugares.open();
    // Set to S so that the N expected after the refusal shows a reset and not just the starting
    // value.
    m.dm.NovoImovel = QStringLiteral("S");
    lugares.edit();
    campo("LU_VALOR").setText(QStringLiteral("-5"));
    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Ok);
    lugares.post();
    const QString texto = dialogos.ultimo().texto;
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Desculpe, não foi possível realizar esta Operação.") + Erro
                                 + QStringLiteral("Mensagem nativa: \r\"")))
        << texto.toStdString();
    // What follows the prefix is the server's own wording, so a single word of it is tested.
    EXPECT_TRUE(texto.contains(QStringLiteral("CHECK"))) << texto.toStdString();
    EXPECT_EQ(m.dm.NovoImovel, "N");
    EXPECT_EQ(lugares.state(), DataSetState::Edit);
    EXPECT_EQ(campo("LU_VALOR").asCurrency(), Currency::fromInt(-5));
    lugares.cancel();
    EXPECT_EQ(campo("LU_VALOR").asCurrency(), Currency::fromInt(10)) << "cancel gives the row as read";
    EXPECT_EQ(lugares.changeCount(), 0);
}

// A row another workstation holds: the save gives up at the chain's limit
// (the workstation's, EsperaTrava), says what is held, writes nothing and
// keeps what was typed; once the other one lets go it goes through.
TEST_F(PassosComunsTest, ARowHeldByAnotherWorkstationIsGivenUpAtTheLimit)
{
    EXPECT_EQ(lugares.esperaTrava(), std::optional<std::chrono::seconds>(EsperaTravaPadrao));
    // Shortens the wait so that the test takes about a second; the default has just been checked
    // above.
    lugares.setEsperaTrava(std::chrono::seconds(1));
    m.executar(QStringLiteral("insert into T_LUGAR (LU_CODIGO, LU_NOME, LU_SIGLA, LU_VALOR) values (1, 'Olinda', 'O', 10)"));
    lugares.open();
    DadosConexao dados;
    dados.banco = m.inst.caminhoBanco();
    dados.senha = m.db().password();
    GravadorDialogos dialogos;
    {
        // In Firebird "with lock" holds the row until its transaction ends, which here happens
        // when the block closes.
        TravaOutraEstacao outra(dados, QStringLiteral("select LU_CODIGO from T_LUGAR where LU_CODIGO = 1 with lock"));
        lugares.edit();
        campo("LU_VALOR").setText(QStringLiteral("25"));
        dialogos.responder(Dialogos::Ok);
        QElapsedTimer relogio;
        relogio.start();
        lugares.post();
        // Well above the one-second limit to allow for a slow machine, yet low enough to catch a
        // wait that ignores it.
        EXPECT_LT(relogio.elapsed(), 4000);
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Tabela \"T_LUGAR\": outra estação de trabalho está alterando este registro "
                                                          "agora. Tente novamente em alguns instantes."));
        EXPECT_EQ(lugares.state(), DataSetState::Edit);
        EXPECT_EQ(campo("LU_VALOR").asCurrency(), Currency::fromInt(25));
        // A transaction left open after giving up would keep its own locks and get in the way of
        // the next attempt.
        EXPECT_FALSE(Transacao::Aberta(m.db()));
    }
    EXPECT_EQ(Currency::fromVariant(m.ler(QStringLiteral("select LU_VALOR from T_LUGAR where LU_CODIGO = 1"))), Currency::fromInt(10));
    // The same post again with nothing retyped: the 25 was kept through the refusal.
    lugares.post();
    EXPECT_EQ(lugares.state(), DataSetState::Browse);
    EXPECT_EQ(Currency::fromVariant(m.ler(QStringLiteral("select LU_VALOR from T_LUGAR where LU_CODIGO = 1"))), Currency::fromInt(25));
}

TEST_F(PassosComunsTest, AKeyTakenByAnotherWorkstationIsChosenAgain)
{
    QSqlDatabase outra = outraEstacao();
    // The other workstation stores the very key this one is sending.
    int tomadas = 0;
    int limite = 1;
    // Runs once the key has been chosen and before the row is sent, so reading the largest key
    // again at the post cannot avoid the clash. The counters are captured by reference, which lets
    // the test change the limit later on.
    lugares.dsp().beforeUpdateRecord = [&](const ds::Delta &d) {
        if (d.kind != ds::UpdateKind::Insert || tomadas >= limite)
            return;
        ++tomadas;
        SqlQuery q(outra);
        q.setSql(QStringLiteral("insert into T_LUGAR (LU_CODIGO, LU_NOME, LU_SIGLA) values (:C, 'Outra', 'O')"));
        q.setParam(QStringLiteral("C"), d.newValue(QStringLiteral("LU_CODIGO")));
        q.execSql();
    };
    lugares.open();
    novoLugar(QStringLiteral("Minha"));
    lugares.post();
    EXPECT_EQ(lugares.state(), DataSetState::Browse) << "no message: the key was simply chosen again";
    // Key 1 was taken by the hook; the limit of 1 let the second attempt through with 2.
    EXPECT_EQ(campo("LU_CODIGO").asInteger(), 2);
    EXPECT_EQ(m.ler(QStringLiteral("select LU_NOME from T_LUGAR where LU_CODIGO = 2")).toString(), "Minha");
    EXPECT_EQ(m.ler(QStringLiteral("select LU_NOME from T_LUGAR where LU_CODIGO = 1")).toString(), "Outra");

    // Taken every time: after a few attempts the user is told, and the record waits as typed.
    tomadas = 0;
    // Far more than the chain will try, so the hook takes the key on each attempt.
    limite = 100;
    novoLugar(QStringLiteral("Insistente"));
    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Ok);
    lugares.post();
    // Keys 3, 4 and 5 go to the other workstation, and then the chain stops trying.
    EXPECT_EQ(tomadas, 3);
    EXPECT_TRUE(dialogos.ultimo().texto.startsWith(QStringLiteral("Desculpe, não foi possível realizar esta Operação.")));
    EXPECT_TRUE(dialogos.ultimo().texto.contains(QStringLiteral("PRIMARY or UNIQUE KEY")));
    EXPECT_EQ(lugares.state(), DataSetState::Insert);
    EXPECT_EQ(campo("LU_NOME").asString(), "Insistente");
    limite = 0;
    lugares.post();
    // With the hook silenced the same record goes in after 5. The six rows are the other
    // workstation's 1, 3, 4 and 5 plus Minha at 2 and Insistente at 6.
    EXPECT_EQ(campo("LU_CODIGO").asInteger(), 6);
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from T_LUGAR")).toInt(), 6);
}

TEST_F(PassosComunsTest, ReservationPriorityCountsTheActiveOnes)
{
    // Creates the table just when the schema lacks it. Firebird keeps unquoted names in capitals
    // in rdb$relations, hence the spelling compared.
    if (m.ler(QStringLiteral("select count(*) from rdb$relations where rdb$relation_name = 'RESERVAS'")).toInt() == 0)
        m.executar(QStringLiteral("create table RESERVAS (RE_CODIGO integer not null primary key, RE_IMOVEL integer, RE_STATUS char(1))"));
    EXPECT_EQ(m.dm.ProximaPrioridadeReserva(10), 1);
    m.executar(QStringLiteral("insert into RESERVAS (RE_CODIGO, RE_IMOVEL, RE_STATUS) values (1, 10, 'A')"));
    m.executar(QStringLiteral("insert into RESERVAS (RE_CODIGO, RE_IMOVEL, RE_STATUS) values (2, 10, 'C')"));
    m.executar(QStringLiteral("insert into RESERVAS (RE_CODIGO, RE_IMOVEL, RE_STATUS) values (3, 11, 'A')"));
    // Of the three rows, one is for property 10 with status A; the C row and property 11 do not
    // count, so 1 + 1 = 2.
    EXPECT_EQ(m.dm.ProximaPrioridadeReserva(10), 2);
}

TEST_F(PassosComunsTest, StartUpLeavesTheSettingsRowAndTheScriptListOpen)
{
    // The test opens nothing itself, so an active dataset here was opened while the module was
    // being set up.
    ASSERT_TRUE(m.dm.cds_configuracoes.isActive());
    EXPECT_EQ(m.dm.cds_configuracoes.recordCount(), 1);
    EXPECT_EQ(m.dm.cds_configuracoes.field(QStringLiteral("CF_NOMEIMOB")).asString(), "Nome");
    ASSERT_TRUE(m.dm.cds_versoes.isActive());
    // At least two scripts are needed, otherwise next() would stay on the same row and the order
    // below could not be compared.
    EXPECT_GT(m.dm.cds_versoes.recordCount(), 1);
    m.dm.cds_versoes.first();
    const QString primeiro = m.dm.cds_versoes.field(QStringLiteral("ARQUIVOSQL")).asString();
    m.dm.cds_versoes.next();
    EXPECT_GT(primeiro, m.dm.cds_versoes.field(QStringLiteral("ARQUIVOSQL")).asString()) << "newest first";

    m.cadastrosEmBranco(true);
    EXPECT_EQ(m.ler(QStringLiteral("select CF_CADASTROSEMBRANCO from CONFIGURACOES")).toString(), "S");
}

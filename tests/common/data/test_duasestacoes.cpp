// Two workstations on one database: the registry that saves a stale record
// never overwrites what the other one saved in the same columns.
#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "Reais.h"
#include "RelogioTeste.h"
#include "common/data/UDMSearch.h"
#include "platform/data/Conexao.h"
#include "platform/data/Provider.h"

#include <QUuid>

#include <gtest/gtest.h>

namespace duasestacoes_teste {

// A column's new value: as the record takes it, and as the table reads it
// back cast to text.
struct Mudanca
{
    // Goes into the SQL as an identifier and into field() as a field name, so it must be the exact
    // column name.
    const char *coluna;
    QVariant valor;
    // Both the table and the screen field are compared with this text, so its format has to match
    // the cast in lido() and the formatting in doCampo().
    QString lido;
};

// Takes the amount as Brazilian text, such as 1.550,00. One Currency supplies both the bound value
// and the expected text with two decimals, so the two cannot disagree.
Mudanca dinheiro(const char *coluna, const char *reais)
{
    const Currency valor = Reais(reais);
    return {coluna, QVariant::fromValue(valor), valor.toSql(2)};
}
Mudanca inteiro(const char *coluna, int valor) { return {coluna, valor, QString::number(valor)}; }
Mudanca data(const char *coluna, QDate valor) { return {coluna, valor, valor.toString(Qt::ISODate)}; }
Mudanca texto(const char *coluna, const char *valor) { return {coluna, QString::fromUtf8(valor), QString::fromUtf8(valor)}; }

// One scenario, played in the order inicio, b, a: the row is prepared and loaded, the other
// workstation writes, then the stale record is saved.
struct Caso
{
    const char *cadeia;  // cds_locacoes, cds_imoveis, cds_clientes
    // Written before the record is loaded. When empty, the row keeps the values conferir() resets
    // it to.
    QList<Mudanca> inicio;
    QList<Mudanca> a;  // typed on the stale screen, then saved
    QList<Mudanca> b;  // saved by the other workstation in between
    // True when a and b share no column, which includes an empty b; false when both change the
    // same one.
    bool gravado;
};

class DuasEstacoes : public ::testing::Test
{
protected:
    // Rows go in with the referenced ones first: city before district, owner before property,
    // property and tenant before rental. Keys 3, 1 and 5 are the ones tabela() returns.
    DuasEstacoes()
    {
        for (const char *sql : {
                 "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO, CI_CEP) values (1, 'Curitiba', 'PR', '80000000')",
                 "insert into BAIRROS (BA_CODIGO, BA_NOME, BA_CIDADE) values (1, 'Centro', 1)",
                 "insert into TIPOIMOVEL (TI_CODIGO, TI_DESCRICAO, TI_TIPO) values (1, 'Apartamento', 'AP')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_PROPIETARIO, CL_EXCLUIDO) values (1, 'Dono', 'S', 'N')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_LOCATARIO, CL_EXCLUIDO) values (5, 'Inquilino', 'S', 'N')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_ATIVO, IM_EXCLUIDO, IM_STATUS, IM_OFERTA_LOCACAO, "
                 "IM_VALORESPLOCACAO, IM_BAIRRO, IM_CEP, IM_TIPO, IM_TIPOIMOVEL, IM_ESTADO, IM_DATACADASTRO) values (1, 'Rua das Flores, 10', 1, "
                 "'S', 'N', 'D', 'S', 1200, 1, '80000000', 'AP', 1, 'D', '2025-01-01')",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_VALOR, LO_DATALOCACAO, LO_DATAINICIOCONTR, "
                 "LO_DATAFIMCONTR, LO_DATAINICIOLOCACAO, LO_DIAPGTOLOC, LO_DIAPGTOPROP) values (3, 1, 5, 'N', 1500, '2025-01-01', "
                 "'2025-01-01', '2025-12-31', '2025-01-01', 5, 10)",
             })
            m.executar(QString::fromUtf8(sql));
        // An empty function keeps the callback callable while doing nothing.
        m.dm.AtualizarStatusImovel = [](int) {};
        DadosConexao dados;
        dados.banco = m.inst.caminhoBanco();
        // A second named connection to the database m uses, so its updates reach the table without
        // passing through the datasets of m.
        outra = Conexao::Abrir(nomeOutra, dados);
    }

    ~DuasEstacoes() override
    {
        // Qt wants no live handle on a connection when it is removed, so this copy is dropped
        // before closing. The body runs before the members are destroyed, so m still exists here.
        outra = QSqlDatabase();
        Conexao::Fechar(nomeOutra);
    }

    struct Tabela
    {
        // Refers to a dataset inside m.dm, so a Tabela must not outlive the fixture.
        Cadeia &cadeia;
        QString tabela, chave;
        int codigo;
    };

    Tabela tabela(const char *cadeia)
    {
        const QString nome = QString::fromLatin1(cadeia);
        if (nome == QLatin1String("cds_locacoes"))
            return {m.dm.cds_locacoes, QStringLiteral("LOCACOES"), QStringLiteral("LO_CODIGO"), 3};
        if (nome == QLatin1String("cds_imoveis"))
            return {m.dm.cds_imoveis, QStringLiteral("IMOVEIS"), QStringLiteral("IM_CODIGO"), 1};
        // Any other name ends up here, so a misspelt cadeia in a case would silently test the
        // clients.
        return {m.dm.cds_clientes, QStringLiteral("CLIENTES"), QStringLiteral("CL_CODIGO"), 5};
    }

    // Updates the table directly, one statement per column, so a record already loaded in a
    // dataset does not notice. Identifiers cannot be bound and are put in by arg(); the value and
    // the key are bound. An empty list does nothing.
    static void gravar(const QSqlDatabase &db, const Tabela &t, const QList<Mudanca> &mudancas)
    {
        for (const Mudanca &mu : mudancas) {
            SqlQuery q(db);
            q.setSql(QStringLiteral("update %1 set %2 = :V where %3 = :K").arg(t.tabela, QString::fromLatin1(mu.coluna), t.chave));
            q.setParam(QStringLiteral("V"), mu.valor);
            q.setParam(QStringLiteral("K"), t.codigo);
            q.execSql();
        }
    }

    // Reads through the connection of m, not the dataset, so it shows what is stored. The key
    // needs its own arg() call because the overload with several arguments takes only strings.
    QString lido(const Tabela &t, const char *coluna) const
    {
        return m.ler(QStringLiteral("select cast(%1 as varchar(40)) from %2 where %3 = %4")
                         .arg(QString::fromLatin1(coluna), t.tabela, t.chave)
                         .arg(t.codigo))
            .toString();
    }

    // Formats amounts and dates just as dinheiro() and data() built lido, so screen and table can
    // be checked against the same text.
    static QString doCampo(Cadeia &c, const Mudanca &mu)
    {
        const ds::Field &f = c.field(QString::fromLatin1(mu.coluna));
        if (f.type() == ds::FieldType::Currency)
            return f.asCurrency().toSql(2);
        if (f.type() == ds::FieldType::Date)
            return f.asDate().toString(Qt::ISODate);
        return f.asString();
    }

    void conferir(const Caso &c)
    {
        const Tabela t = tabela(c.cadeia);
        Cadeia &cds = t.cadeia;
        // All cases share one database, so the columns they touch are reset first. Without this
        // the 1600 rent left by the first case would be the starting value of the second. A new
        // case that uses another column must add it here.
        for (const char *sql : {"update LOCACOES set LO_VALOR = 1500, LO_DIAPGTOLOC = 5, LO_DIAPGTOPROP = 10, "
                                "LO_DATAFIMCONTR = '2025-12-31' where LO_CODIGO = 3",
                                "update IMOVEIS set IM_VALORAPROXCONDOMINIO = 400, IM_ENDERECO = 'Rua das Flores, 10' where IM_CODIGO = 1",
                                "update CLIENTES set CL_NOME = 'Inquilino', CL_FONERES = null where CL_CODIGO = 5"})
            m.executar(QString::fromLatin1(sql));
        // Comes after the reset so that it wins: a start of 0,10 replaces the 1500 rent.
        gravar(m.db(), t, c.inicio);
        // A dataset left open by an earlier case still holds old rows and must be read again; the
        // first case of each cadeia opens it.
        if (cds.isActive())
            cds.refresh();
        else
            cds.open();
        ASSERT_TRUE(cds.locate(t.chave, t.codigo));

        // Must stay between the load above and post() below. Any earlier, the dataset would load
        // the new value and there would be no stale record to test.
        gravar(outra, t, c.b);

        GravadorDialogos dialogos;
        dialogos.aceitarTodos();
        cds.edit();
        for (const Mudanca &mu : c.a) {
            ds::Field &f = cds.field(QString::fromLatin1(mu.coluna));
            // Amounts enter as text, the way a user types them, so the field's own conversion is
            // exercised too.
            if (f.type() == ds::FieldType::Currency)
                f.setText(mu.valor.value<Currency>().toBr());
            else
                f.setValue(mu.valor);
        }
        try {
            cds.post();
        } catch (...) {
            // A refused save is expected to return normally and leave a message, so an exception
            // fails either kind of case. The recorded dialog texts are added before rethrowing, to
            // show the reason.
            ADD_FAILURE() << "post: " << dialogos.textos().join(u'|').toStdString();
            throw;
        }

        if (c.gravado) {
            EXPECT_EQ(cds.state(), ds::DataSetState::Browse);
            EXPECT_TRUE(dialogos.textos().isEmpty()) << dialogos.textos().join(u'|').toStdString();
            // In the second case the rent must read 1550 and the payment day 12. A save that wrote
            // back every loaded column would return the day to 5.
            for (const Mudanca &mu : c.a)
                EXPECT_EQ(lido(t, mu.coluna), mu.lido) << mu.coluna;
            // The record is read again: the other workstation's columns show.
            for (const Mudanca &mu : c.b) {
                EXPECT_EQ(lido(t, mu.coluna), mu.lido) << mu.coluna;
                EXPECT_EQ(doCampo(cds, mu), mu.lido) << mu.coluna << " on screen";
            }
            return;
        }
        // A refusal leaves the record in edit with exactly one message, so the user loses nothing
        // typed.
        EXPECT_EQ(cds.state(), ds::DataSetState::Edit);
        EXPECT_EQ(dialogos.textos(), QStringList{ds::Provider::MensagemRegistroAlterado});
        for (const Mudanca &mu : c.a)
            EXPECT_EQ(doCampo(cds, mu), mu.lido) << mu.coluna << " typed, kept on screen";
        for (const Mudanca &mu : c.b)
            EXPECT_EQ(lido(t, mu.coluna), mu.lido) << mu.coluna << " of the other workstation";
        // Leaves edit state, so the next case can refresh and edit the same dataset.
        cds.cancel();
    }

    // Declaration order matters: the clock is fixed before m is built, and busca needs m.dm. The
    // date falls inside the 2025 contract inserted above.
    RelogioTeste relogio{QDate(2025, 6, 2)};
    DataModuloTeste m;
    TDMSearch busca{m.dm};
    // Qt keeps connections by name for the whole process, so a unique name avoids replacing
    // another one. Being initialised before the constructor body, it is ready when the connection
    // opens.
    const QString nomeOutra = QStringLiteral("outra_") + QUuid::createUuid().toString(QUuid::Id128);
    QSqlDatabase outra;
};

} // namespace duasestacoes_teste
using namespace duasestacoes_teste;

TEST_F(DuasEstacoes, ASaveIsRefusedOnlyWhereTheOtherWorkstationChangedTheSameColumns)
{
    // Differs from the reset end date, 2025-12-31, so saving it is a real change; the other
    // workstation writes the next day, 2026-07-01.
    const QDate fim(2026, 6, 30);
    const Caso casos[] = {
        // The stale screen's rent over the other workstation's rent.
        {"cds_locacoes", {}, {dinheiro("LO_VALOR", "1.550,00")}, {dinheiro("LO_VALOR", "1.600,00")}, false},
        {"cds_locacoes", {}, {dinheiro("LO_VALOR", "1.550,00")}, {inteiro("LO_DIAPGTOLOC", 12)}, true},
        {"cds_locacoes", {}, {inteiro("LO_DIAPGTOLOC", 8)}, {inteiro("LO_DIAPGTOLOC", 12)}, false},
        {"cds_locacoes", {}, {data("LO_DATAFIMCONTR", fim)}, {data("LO_DATAFIMCONTR", fim.addDays(1))}, false},
        {"cds_locacoes", {}, {data("LO_DATAFIMCONTR", fim), inteiro("LO_DIAPGTOPROP", 15)}, {dinheiro("LO_VALOR", "1.700,00")}, true},
        {"cds_locacoes", {}, {inteiro("LO_DIAPGTOPROP", 20)}, {}, true},
        // Amounts the driver could not carry exactly through a double.
        {"cds_locacoes", {dinheiro("LO_VALOR", "0,10")}, {dinheiro("LO_VALOR", "0,20")}, {}, true},
        {"cds_locacoes", {dinheiro("LO_VALOR", "1.234.567,89")}, {dinheiro("LO_VALOR", "1.234.567,90")}, {}, true},
        {"cds_locacoes", {dinheiro("LO_VALOR", "1.234.567,89")}, {dinheiro("LO_VALOR", "1,00")}, {dinheiro("LO_VALOR", "1.234.567,88")}, false},
        {"cds_imoveis", {}, {dinheiro("IM_VALORAPROXCONDOMINIO", "450,00")}, {dinheiro("IM_VALORAPROXCONDOMINIO", "480,00")}, false},
        {"cds_imoveis", {}, {dinheiro("IM_VALORAPROXCONDOMINIO", "450,00")}, {texto("IM_ENDERECO", "Rua das Flores, 12")}, true},
        {"cds_clientes", {}, {texto("CL_NOME", "Inquilino Silva")}, {texto("CL_NOME", "Inquilino Souza")}, false},
        {"cds_clientes", {}, {texto("CL_NOME", "Inquilino Silva")}, {texto("CL_FONERES", "3333")}, true},
    };
    int i = 0;
    // The fixture is built once for the whole table. A failed ASSERT in conferir() only leaves
    // that call, so the remaining cases still run, and the trace tells which one failed.
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << "case " << i++ << " " << c.cadeia);
        conferir(c);
    }
}

// The collection-title chains of the main data module on the project's
// schema: titles keyed by account and our-number text, their items, the
// remittance files and the applied return files.
#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "common/data/UDM_Cobranca.h"
#include "platform/data/Conexao.h"
#include "platform/data/Provider.h"

#include <QUuid>

#include <gtest/gtest.h>

#include <stdexcept>

namespace udm_cobranca_teste {

// Tests that drive the collection chains of the data module as a screen would, through append,
// edit, post and delete, and then read the tables back with plain SQL. The two views are compared
// because a chain could show a change that did not reach the database. A chain is opened before
// rows are appended to it, and closed and opened again where the order or content read from the
// table matters. A dialog recorder stands by for the posts, so a refusal shows up as a recorded
// message, an exception or both, and the state of the row tells whether the edit survived.
ds::Field &campo(ds::DataSet &c, const char *nome)
{
    return c.field(QString::fromLatin1(nome));
}

// Fixture with two collection accounts. Account 0 is described by the general settings row and
// account 3 by its own row in CONFIGURACOES_COBRANCA, so the account label is tested from both
// sources.
class TitulosCobranca : public ::testing::Test
{
protected:
    TitulosCobranca()
    {
        for (const char *sql : {
                 "update CONFIGURACOES set CF_COBRANCACODIGOBANCO = '341 - Itau', CF_COBRANCACODIGOAGENCIA = '0123', "
                 "CF_COBRANCABANCONUMEROCONTA = '45678'",
                 "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_COBRANCACODIGOBANCO, CC_COBRANCACODIGOAGENCIA, "
                 "CC_COBRANCABANCONUMEROCONTA) values (3, 'S', '000 - Pixapay Boleto', '1', '99')",
             })
            m.executar(QString::fromUtf8(sql));
    }

    // A new title through the chain, posted (and so written at once).
    void incluir(int conta, const QString &nossoNumero, const char *valor = "100,00")
    {
        // The chain must already be open. Nothing is returned: after a refused post the row stays
        // in Insert, and the caller has to check the state itself.
        Cadeia &rm = CadeiasCobranca(m.dm).cds_Remessa;
        rm.append();
        campo(rm, "RM_CONTA").setValue(conta);
        campo(rm, "RM_NOSSONUMERO").setValue(nossoNumero);
        campo(rm, "RM_SITUACAO").setValue(QStringLiteral("ATIVO"));
        // setText takes the amount as typed, with points for thousands and a comma for decimals:
        // "1.234.567,89" ends up in the table as 1234567.89.
        campo(rm, "RM_DOCUMENTOVALOR").setText(QString::fromUtf8(valor));
        rm.post();
    }

    QStringList lista(Cadeia &c, const char *a, const char *b)
    {
        // Walks the whole chain and leaves the cursor past the last row, so a caller that goes on
        // to use the current row must position it again.
        QStringList linhas;
        for (c.first(); !c.eof(); c.next())
            linhas << campo(c, a).displayText() + u'/' + campo(c, b).displayText();
        return linhas;
    }

    bool irPara(int conta, const char *nossoNumero)
    {
        // Both parts of the key are compared, since the same number can exist under two accounts.
        // On true the cursor rests on the title found, ready for edit or delete; on false it is at
        // the end. The number is matched as text, so "0015" would not find "15".
        Cadeia &rm = CadeiasCobranca(m.dm).cds_Remessa;
        for (rm.first(); !rm.eof(); rm.next())
            if (campo(rm, "RM_CONTA").asInteger() == conta && campo(rm, "RM_NOSSONUMERO").asString() == QLatin1String(nossoNumero))
                return true;
        return false;
    }

    DataModuloTeste m;
};

} // namespace udm_cobranca_teste
using namespace udm_cobranca_teste;

TEST_F(TitulosCobranca, TitlesAreKeyedByAccountAndOurNumberTextAndListInNumberOrder)
{
    GravadorDialogos dialogos;
    Cadeia &rm = CadeiasCobranca(m.dm).cds_Remessa;
    rm.open();
    // The titles go in out of order, with 15 under both accounts and one number with leading
    // zeros. Sorted as text, 10 would come before 9 and the long number would come first.
    incluir(0, QStringLiteral("15"));
    incluir(3, QStringLiteral("15"), "1.234.567,89");
    incluir(0, QStringLiteral("10"));
    incluir(0, QStringLiteral("9"));
    incluir(3, QStringLiteral("00000560009000007"));
    EXPECT_TRUE(dialogos.textos().isEmpty()) << dialogos.textos().join(u'|').toStdString();
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from REMESSA")).toInt(), 5) << "each post is written at once";
    // The cast lets the database write out the decimal itself, so the digits are compared exactly,
    // without floating point or local number format.
    EXPECT_EQ(m.ler(QStringLiteral("select cast(RM_DOCUMENTOVALOR as varchar(20)) from REMESSA where RM_CONTA = 3 and RM_NOSSONUMERO = '15'"))
                  .toString(),
              "1234567.89");

    // Reopening replaces the appended rows with what the table returns, so the list below tests
    // stored text and stored order.
    rm.close();
    rm.open();
    EXPECT_EQ(lista(rm, "RM_CONTA", "RM_NOSSONUMERO"),
              QStringList({"0/9", "0/10", "0/15", "3/15", "3/00000560009000007"}))
        << "by the our-number's value, the text as written";
    ASSERT_TRUE(rm.locate(QStringLiteral("RM_NOSSONUMERO"), QStringLiteral("00000560009000007")));
    // The derived field pads the number to 20 digits: the 17 characters stored here gain three
    // zeros in front, while RM_NOSSONUMERO keeps its own text.
    EXPECT_EQ(campo(rm, "NOSSONUMERO").asString(), "00000000560009000007");
    EXPECT_EQ(campo(rm, "CONTA").asString(), "000 - Pixapay Boleto-1-99");
    // The first row is 0/9, so this label comes from the general settings row instead of account
    // 3's.
    rm.first();
    EXPECT_EQ(campo(rm, "CONTA").asString(), "341 - Itau-0123-45678");

    // "0015" is title 15 of account 0 again: the table refuses it and the
    // row stays in edit with what was typed.
    dialogos.aceitarTodos();
    incluir(0, QStringLiteral("0015"));
    // A duplicate is reported in one dialog and post returns normally, so the state is what shows
    // that nothing was saved.
    EXPECT_EQ(rm.state(), ds::DataSetState::Insert);
    EXPECT_EQ(dialogos.textos().size(), 1);
    EXPECT_EQ(campo(rm, "RM_NOSSONUMERO").asString(), "0015");
    // Not an our-number at all: refused before any SQL.
    campo(rm, "RM_NOSSONUMERO").setValue(QStringLiteral("15A"));
    // Still the same unsaved row. Unlike the duplicate, malformed text makes post throw, and
    // cancel then discards the row, leaving the five titles.
    EXPECT_THROW(rm.post(), std::invalid_argument);
    rm.cancel();
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from REMESSA")).toInt(), 5);

    // A title of an account that does not exist has no label.
    incluir(8, QStringLiteral("1"));
    EXPECT_TRUE(campo(rm, "CONTA").asString().isEmpty());

    // A locate on the number alone could stop at account 0's title 15, so the search uses the
    // account too.
    ASSERT_TRUE(irPara(3, "15"));
    rm.edit();
    campo(rm, "RM_SITUACAO").setValue(QStringLiteral("LIQUIDADO"));
    rm.post();
    EXPECT_EQ(m.ler(QStringLiteral("select RM_SITUACAO from REMESSA where RM_CONTA = 3 and RM_NOSSONUMERO = '15'")).toString(), "LIQUIDADO");
    // The same number under account 0 must keep its status, which fails if the update is keyed by
    // number alone.
    EXPECT_EQ(m.ler(QStringLiteral("select RM_SITUACAO from REMESSA where RM_CONTA = 0 and RM_NOSSONUMERO = '15'")).toString(), "ATIVO");
    rm.deleteRecord();
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from REMESSA where RM_NOSSONUMERO = '15'")).toInt(), 1) << "only account 3's title went";
}

// Station 1's list is stale: station 2 changed the title meanwhile.
TEST_F(TitulosCobranca, ASaveOverATitleAnotherWorkstationChangedIsRefusedOnlyInTheSameColumns)
{
    // The amount 0.10 matters to the last case: its save succeeds only if the old value held by
    // the chain still matches the stored one.
    m.executar(QStringLiteral("insert into REMESSA (RM_CONTA, RM_NOSSONUMERO, RM_SITUACAO, RM_SACADONOME, RM_VALORPAGO) "
                              "values (0, '15', 'ATIVO', 'Ana', 0.10)"));
    // Qt registers connections by name and replaces one whose name is reused, hence the unique
    // suffix. The name is kept for closing.
    const QString nomeOutra = QStringLiteral("outra_") + QUuid::createUuid().toString(QUuid::Id128);
    DadosConexao dados;
    dados.banco = m.inst.caminhoBanco();
    QSqlDatabase outra = Conexao::Abrir(nomeOutra, dados);
    // The same column changed on both sides is refused; different columns are both kept. Each
    // outcome is tried with a text column and with an amount.
    struct Caso
    {
        const char *outraGrava;  // station 2's update
        const char *coluna;      // what station 1 types
        const char *valor;
        bool gravado;
    } casos[] = {
        {"RM_SITUACAO = 'BAIXADOMAN'", "RM_SITUACAO", "LIQUIDADO", false},
        {"RM_SACADONOME = 'Bia'", "RM_SITUACAO", "LIQUIDADO", true},
        {"RM_VALORPAGO = 0.20", "RM_VALORPAGO", "0,30", false},
        {"RM_SITUACAO = 'CONFIRMADO'", "RM_VALORPAGO", "0,30", true},
    };
    Cadeia &rm = CadeiasCobranca(m.dm).cds_Remessa;
    for (const Caso &c : casos) {
        m.executar(QStringLiteral("update REMESSA set RM_SITUACAO = 'ATIVO', RM_SACADONOME = 'Ana', RM_VALORPAGO = 0.10"));
        // The order makes the conflict: the chain first reads the reset row, then station 2
        // updates it. Opened after that update, the chain would hold the new value and see no
        // clash.
        rm.close();
        rm.open();
        SqlQuery::executarDireto(outra, QStringLiteral("update REMESSA set ") + QString::fromLatin1(c.outraGrava));
        // A new recorder for each case, so its messages are not mixed with those of earlier cases.
        GravadorDialogos dialogos;
        dialogos.aceitarTodos();
        rm.edit();
        campo(rm, c.coluna).setText(QString::fromLatin1(c.valor));
        rm.post();
        QString lido = m.ler(QStringLiteral("select cast(%1 as varchar(20)) from REMESSA").arg(QString::fromLatin1(c.coluna))).toString();
        if (c.gravado) {
            EXPECT_EQ(rm.state(), ds::DataSetState::Browse) << c.outraGrava;
            EXPECT_EQ(campo(rm, c.coluna).displayText(), QString::fromLatin1(c.valor)) << c.outraGrava;
            // The database writes 0.30 and the screen 0,30, so the point is turned into a comma
            // before comparing.
            EXPECT_EQ(lido.replace(u'.', u','), QString::fromLatin1(c.valor)) << c.outraGrava;
            EXPECT_TRUE(dialogos.textos().isEmpty()) << c.outraGrava;
        } else {
            EXPECT_EQ(rm.state(), ds::DataSetState::Edit) << c.outraGrava;
            EXPECT_EQ(dialogos.textos(), QStringList{ds::Provider::MensagemRegistroAlterado}) << c.outraGrava;
            EXPECT_NE(lido.replace(u'.', u','), QString::fromLatin1(c.valor)) << "station 2's value stays: " << c.outraGrava;
            rm.cancel();
        }
    }
    rm.close();
    // A QSqlDatabase copy counts as use of its connection, so this handle is emptied before the
    // connection is closed by name.
    outra = QSqlDatabase();
    Conexao::Fechar(nomeOutra);
}

TEST_F(TitulosCobranca, ItemsFileRowsAndAppliedReturnsArePostedAndDeletedAtOnceInTheirOrder)
{
    GravadorDialogos dialogos;
    Cadeia &ri = CadeiasCobranca(m.dm).cds_RemessaItem;
    ri.open();
    // Item 2 is posted before item 1, so the listing after reopening shows order by item and not
    // by entry.
    for (int item : {2, 1}) {
        ri.append();
        campo(ri, "RI_CONTA").setValue(0);
        campo(ri, "RI_NOSSONUMERO").setValue(QStringLiteral("15"));
        campo(ri, "RI_ITEM").setValue(item);
        campo(ri, "RI_DESCRICAO").setValue(item == 1 ? QStringLiteral("Aluguel") : QStringLiteral("Condomínio"));
        campo(ri, "RI_VALOR").setText(QStringLiteral("1.500,25"));
        ri.post();
    }
    ri.close();
    ri.open();
    EXPECT_EQ(lista(ri, "RI_ITEM", "RI_VALOR"), QStringList({"1/1.500,25", "2/1.500,25"}));
    ri.first();
    ri.deleteRecord();
    EXPECT_EQ(m.ler(QStringLiteral("select list(RI_ITEM) from REMESSAITEM")).toString(), "2");

    Cadeia &rn = CadeiasCobranca(m.dm).cds_remessanome;
    rn.open();
    // Two files share 7 October. CB071002 has sequence 1 and must come before CB071001 with
    // sequence 2, the reverse of their name order.
    const struct
    {
        const char *nome;
        int sequencial;
        QDate data;
    } arquivos[] = {{"CB071001.TXT", 2, QDate(2024, 10, 7)}, {"CB061001.TXT", 1, QDate(2024, 10, 6)}, {"CB071002.TXT", 1, QDate(2024, 10, 7)}};
    for (const auto &a : arquivos) {
        rn.append();
        campo(rn, "RN_CONTA").setValue(0);
        campo(rn, "RN_NOMEARQ").setValue(QString::fromLatin1(a.nome));
        campo(rn, "RN_SEQUENCIAL").setValue(a.sequencial);
        campo(rn, "RN_ANO").setValue(QStringLiteral("24"));
        campo(rn, "RN_DATAGERACAO").setValue(a.data);
        rn.post();
    }
    rn.close();
    rn.open();
    EXPECT_EQ(lista(rn, "RN_NOMEARQ", "RN_SEQUENCIAL"), QStringList({"CB061001.TXT/1", "CB071002.TXT/1", "CB071001.TXT/2"}));
    ASSERT_TRUE(rn.locate(QStringLiteral("RN_NOMEARQ"), QStringLiteral("CB071002.TXT")));
    rn.deleteRecord();
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from REMESSANOME")).toInt(), 2);
    // The chains follow the main connection when it is opened again.
    ASSERT_TRUE(m.dm.Reconectar(QString(), m.inst.caminhoBanco()));
    // Reopened after the reconnection, the chain reads two rows, so the deletion also holds on the
    // new connection.
    rn.close();
    rn.open();
    EXPECT_EQ(rn.recordCount(), 2);

    Cadeia &ra = CadeiasCobranca(m.dm).cds_RetornoApropriado;
    ra.open();
    for (const auto &[arquivo, data] : {std::pair{"RET2.RET", QDate(2024, 10, 9)}, {"RET1.RET", QDate(2024, 10, 8)}}) {
        ra.append();
        campo(ra, "RA_CONTA").setValue(3);
        campo(ra, "RA_ARQUIVO").setValue(QString::fromLatin1(arquivo));
        campo(ra, "RA_DATA").setValue(data);
        ra.post();
    }
    // RET2 was posted first but has the later date. The chain was not reopened, so posted rows
    // already stand in date order.
    EXPECT_EQ(lista(ra, "RA_ARQUIVO", "RA_CONTA"), QStringList({"RET1.RET/3", "RET2.RET/3"})) << "by date";
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from RETORNOAPROPRIADOS")).toInt(), 2);
    EXPECT_TRUE(dialogos.textos().isEmpty()) << dialogos.textos().join(u'|').toStdString();

    // Every column is required: nothing reaches the table without a date.
    dialogos.aceitarTodos();
    ra.append();
    campo(ra, "RA_CONTA").setValue(3);
    campo(ra, "RA_ARQUIVO").setValue(QStringLiteral("RET3.RET"));
    // Here the refusal both throws and shows one dialog, and the row stays in Insert until
    // cancelled.
    EXPECT_ANY_THROW(ra.post());
    EXPECT_EQ(ra.state(), ds::DataSetState::Insert);
    EXPECT_EQ(dialogos.textos().size(), 1);
    ra.cancel();
    // The last row by date is RET2, which leaves RET1 in the table.
    ra.last();
    ra.deleteRecord();
    EXPECT_EQ(m.ler(QStringLiteral("select list(RA_ARQUIVO) from RETORNOAPROPRIADOS")).toString(), "RET1.RET");
}

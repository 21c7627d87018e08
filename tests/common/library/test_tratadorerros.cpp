/*
 * Checks how raw error texts and database codes become the Portuguese messages shown to the user,
 * and how repeated dialogs are held back. Real Firebird errors are provoked with SqlQuery, caught
 * as ErroBanco and passed to TratadorErros::Traduzir, where an empty optional means that nothing
 * is shown. Other tests give Traduzir hand-written texts, so that the choice of message can be
 * checked without a server. The last two hand whole exceptions to Tratar and watch it through a
 * dialog recorder and a clock that the test sets, so no real waiting is involved.
 */
#include "GravadorDialogos.h"
#include "InstalacaoTeste.h"
#include "RelogioTeste.h"
#include "ServidorFirebirdTeste.h"
#include "common/library/TratadorErros.h"
#include "platform/data/Conexao.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/Field.h"
#include "platform/data/SqlQuery.h"

#include <gtest/gtest.h>

namespace tratadorerros_teste {

// Opens the tail that follows a translated text. The comparisons append the raw message and the
// closing parenthesis themselves, so a message M ends as "MENSAGEM ORIGINAL DM: (M)".
const QString Original = QStringLiteral("\r\n\r\nMENSAGEM ORIGINAL DM: (");
// The general text, expected wherever no more specific translation applies, as for "List index out
// of bounds (3)".
const QString LeiaComAtencao = QString::fromUtf8(
    "[LEIA COM ATENÇÃO]\r\n\r\nAo efetuar o procedimento anterior, o sistema operacional gerou uma mensagem, "
    "relate-o ao seu suporte especializado!");

// Runs a statement that has to fail and returns the caught error by value, so its code and message
// can be examined after the catch. If the database accepts the statement, the test is marked as
// failed but goes on with an error of code 0. ADD_FAILURE is used because the fatal ASSERT macros
// only work in functions returning void.
ErroBanco erroDe(const QSqlDatabase &db, const QString &sql)
{
    try {
        SqlQuery::executarDireto(db, sql);
    } catch (const ErroBanco &e) {
        return e;
    }
    ADD_FAILURE() << "o banco aceitou: " << sql.toStdString();
    return ErroBanco(QString(), 0, sql);
}

QString traduzir(const ErroBanco &e)
{
    // The placeholder takes the place of an empty optional, so an error that is wrongly silenced
    // shows up as a readable mismatch in the comparison.
    return TratadorErros::Traduzir(e.mensagem(), e.codigo()).value_or(QStringLiteral("<nada>"));
}

} // namespace tratadorerros_teste
using namespace tratadorerros_teste;

TEST(TratadorErros, RealDatabaseErrorsGetTheirPortugueseText)
{
    InstalacaoTeste inst;
    QSqlDatabase db = inst.banco();
    // The order matters: FILHO refers to PAI, so the parent table and its row must exist first.
    // The row in FILHO is what later makes the delete from PAI fail.
    for (const char *ddl : {"create table PAI (ID integer not null primary key, NOME varchar(20) not null)",
                            "create unique index IX_PAI_NOME on PAI (NOME)",
                            "create table FILHO (ID integer not null primary key, PAI_ID integer references PAI (ID))",
                            "insert into PAI values (1, 'um')", "insert into FILHO values (1, 1)"})
        SqlQuery::executarDireto(db, QString::fromLatin1(ddl));

    // One refused statement, the code Firebird must report for it and the beginning of its
    // translation. Only the beginning is fixed here, since the text after it can carry a
    // constraint name generated by the server.
    struct Caso
    {
        const char *sql;
        int codigo;
        QString inicio;
    };
    // The first two rows share code -803 but expect different texts: one breaks the primary key,
    // the other the unique index IX_PAI_NOME. The code alone therefore cannot choose the
    // translation; the message has to be read as well. The key was declared without a name, so
    // Firebird calls it INTEG_ plus a number.
    const Caso casos[] = {
        {"insert into PAI values (1, 'outro')", -803, QStringLiteral("Registro Duplicado\r\nINTEG_")},
        {"insert into PAI values (2, 'um')", -803, QString::fromUtf8("não é permitido valor duplicado. ")},
        {"delete from PAI where ID = 1", -530,
         QString::fromUtf8("Operação não permitida, registro vinculado em outra tabela está faltando.")},
        {"insert into PAI values (3, null)", -625, QStringLiteral("Campo \"PAI\".\"NOME\" deve ser preenchido.")},
    };
    for (const Caso &c : casos) {
        const ErroBanco e = erroDe(db, QString::fromLatin1(c.sql));
        EXPECT_EQ(e.codigo(), c.codigo) << c.sql;
        const QString texto = traduzir(e);
        EXPECT_TRUE(texto.startsWith(c.inicio)) << c.sql << "\n" << texto.toStdString();
        // Whatever translation was chosen, the server's full message must survive unchanged at the
        // end.
        EXPECT_TRUE(texto.endsWith(Original + e.mensagem() + u')')) << texto.toStdString();
    }
    // The searched text begins with the quote that closes the constraint's name, which avoids
    // depending on the generated number. QString::contains is case-sensitive by default, so the
    // server's own lower-case "on table" in the tail cannot satisfy the check.
    const QString duplicado = traduzir(erroDe(db, QStringLiteral("insert into PAI values (1, 'outro')")));
    EXPECT_TRUE(duplicado.contains(QStringLiteral("\" ON TABLE \"PAI\""))) << "the constraint's name and table, upper-cased";
}

// A lost connection (-902) reaches the user with its message.
TEST(TratadorErros, LostConnectionIsToldWithItsMessage)
{
    // The test has a server to itself because it stops it halfway through.
    ServidorFirebirdTeste servidor;
    {
        // The handle lives in an inner block so that it is gone before Fechar is called; Qt wants
        // no QSqlDatabase copy left when a connection is removed. The connection is opened before
        // the server stops, so the error comes from losing an established connection and not from
        // failing to connect.
        QSqlDatabase db = Conexao::Abrir(QStringLiteral("perda"), servidor.novoBanco(QStringLiteral("PERDA.FDB")));
        servidor.parar();
        const ErroBanco e = erroDe(db, QStringLiteral("select * from rdb$database"));
        EXPECT_EQ(e.codigo(), -902);
        EXPECT_EQ(traduzir(e), LeiaComAtencao + Original + e.mensagem() + u')') << e.mensagem().toStdString();
    }
    Conexao::Fechar(QStringLiteral("perda"));
}

// The -902 class holds many errors: only the texts the table passes over
// stay silent, matched by their words.
TEST(TratadorErros, NetworkClassErrorsAreSilentOnlyByTheirText)
{
    // All rows are sent with the same code, -902, so only the wording can separate them. The first
    // and fourth both begin with "Unable to complete network request", yet only the fourth is
    // silent, so those words alone must not suppress a message.
    const struct
    {
        const char *mensagem;
        bool mostrada;
    } casos[] = {
        {"Unable to complete network request to host \"srv\". Failed to establish a connection.", true},
        {"I/O error during \"open\" operation for file \"/dados/CEP.FDB\" Error while trying to open file", true},
        {"Error reading data from the connection.", true},
        {"Unable to complete network request. ERROR CODE: 12", false},
        {"Socket error. error code: 401", false},
    };
    for (const auto &c : casos) {
        const std::optional<QString> texto = TratadorErros::Traduzir(QString::fromUtf8(c.mensagem), -902);
        EXPECT_EQ(texto.has_value(), c.mostrada) << c.mensagem;
        if (texto) {
            EXPECT_TRUE(texto->endsWith(Original + QString::fromUtf8(c.mensagem) + u')')) << c.mensagem;
        }
    }
}

// The texts the data layer and the class library raise, matched by their words.
TEST(TratadorErros, TextTableInOrder)
{
    // Although the field is called inicio, it holds the complete text in front of the original
    // message: the loop compares with ==, not with startsWith.
    struct Caso
    {
        QString mensagem;
        std::optional<QString> inicio;  // nullopt: nothing shown
    };
    // Several rows check that a detail is lifted out of the message: 'Nome' and '12,3,4' lose
    // their quotes, and CL_NOME is cut at the comma before the table. The second and third rows
    // differ only in letter case, but the upper-case one gets the general text, so that Portuguese
    // entry is matched with regard to case.
    const Caso casos[] = {
        {QStringLiteral("Access Violation At Address 004F2A10"), std::nullopt},
        {QString::fromUtf8("Violação de acesso no endereço 004F2A10"), std::nullopt},
        {QString::fromUtf8("VIOLAÇÃO DE ACESSO NO ENDEREÇO 004F2A10"), LeiaComAtencao},
        {QStringLiteral("'31/02/2024' is not a valid date"), QString::fromUtf8("Data inválida, proceda a correção.")},
        {QStringLiteral("Field 'Nome' must have a value"), QString::fromUtf8("É obrigatório o preenchimento do campo Nome.")},
        {QStringLiteral("Key violation. FOREIGN KEY"), QString::fromUtf8("Houve Violação de Chave. Registro já incluido.")},
        {QStringLiteral("'25:61' is not a valid time"), QString::fromUtf8("Hora inválida, proceda a correção.")},
        {QStringLiteral("'12,3,4' is not a valid floating point value"), QString::fromUtf8("O valor 12,3,4 não é válido.")},
        {QStringLiteral("Field value required: column CL_NOME, table CLIENTES"), QStringLiteral("Campo CL_NOME deve ser preenchido.")},
        {QStringLiteral("Must apply updates before refreshing data"),
         QString::fromUtf8("É necessário aplicar as alterações antes de atualizar os dados.")},
        {QStringLiteral("Invalid input value.  Use escape key to abandon changes"),
         QString::fromUtf8("Valor digitado não é valido conforme a máscara.")},
        {QStringLiteral("Nenhum argumento para o formato \"%s\""),
         QString::fromUtf8("Verifique se foram aplicados todos arquivos de atualização do sistema.")},
        {QStringLiteral("Socket Error # 10061. Error Code: 12"), std::nullopt},
        {QStringLiteral("HTTP/1.1 401 Unauthorized. Error Code: 401"), std::nullopt},
        {QStringLiteral("Error code: 165"), std::nullopt},
        {QStringLiteral("List index out of bounds (3)"), LeiaComAtencao},
    };
    for (const Caso &c : casos) {
        // No code is passed here, so the result rests on the words alone.
        const std::optional<QString> texto = TratadorErros::Traduzir(c.mensagem);
        if (!c.inicio) {
            EXPECT_EQ(texto, std::nullopt) << c.mensagem.toStdString();
            continue;
        }
        // Fatal on purpose: the next line dereferences the optional, which must not happen when it
        // is empty.
        ASSERT_TRUE(texto.has_value()) << c.mensagem.toStdString();
        EXPECT_EQ(*texto, *c.inicio + Original + c.mensagem + u')');
    }
}

TEST(TratadorErros, SameMessageHeldBackForOneMinute)
{
    // A clock set by the test makes the one-minute limit exact. The first message is shown at
    // 9:00:00.
    RelogioTeste relogio(QDateTime(QDate(2024, 5, 2), QTime(9, 0, 0)));
    GravadorDialogos dialogos;
    dialogos.aceitarTodos();
    TratadorErros tratador;
    int painelOculto = 0;
    tratador.OcultarPainelBusca = [&painelOculto] { ++painelOculto; };

    const ErroBanco duplicado(QStringLiteral("attempt to store duplicate value"), -803, QString());
    tratador.Tratar(duplicado);
    // At 59 seconds the repeat still falls inside the minute, so the recorder must keep a single
    // dialog.
    relogio.definir(QDateTime(QDate(2024, 5, 2), QTime(9, 0, 59)));
    tratador.Tratar(duplicado);
    ASSERT_EQ(dialogos.pedidos().size(), 1);
    EXPECT_EQ(dialogos.ultimo().tipo, Dialogos::Tipo::Erro);
    EXPECT_EQ(painelOculto, 2) << "the busy panel is hidden even when the repeat is held back";

    // A plain std::runtime_error goes through the same handling as a database error and becomes
    // the remembered message.
    tratador.Tratar(std::runtime_error("Must apply updates before refreshing data"));
    EXPECT_EQ(dialogos.pedidos().size(), 2) << "a different message goes through";
    // The clock has not moved since 9:00:59, but the message before this one was different, so it
    // is shown and its minute starts anew.
    tratador.Tratar(duplicado);
    EXPECT_EQ(dialogos.pedidos().size(), 3) << "only a repeat of the last message is held back";

    // Exactly 60 seconds after the showing at 9:00:59. This fixes the boundary: a full minute is
    // already enough for the message to appear again.
    relogio.definir(QDateTime(QDate(2024, 5, 2), QTime(9, 1, 59)));
    tratador.Tratar(duplicado);
    EXPECT_EQ(dialogos.pedidos().size(), 4) << "one minute later it is shown again";
    // The remembered text is the translated one from the dialog, not the raw exception text, and
    // the remembered time is that of the last showing.
    EXPECT_EQ(tratador.UltimaMensagemErro, dialogos.ultimo().texto);
    EXPECT_EQ(tratador.HoraUltimaMensagemErro, QDateTime(QDate(2024, 5, 2), QTime(9, 1, 59)));
}

// A refused typed value is the user's own message: shown as it is, each time.
TEST(TratadorErros, ARefusedTypedValueIsShownAsItIsEveryTime)
{
    // The clock is never moved, so both calls happen at the same instant, where an ordinary error
    // would be held back the second time.
    RelogioTeste relogio(QDateTime(QDate(2024, 5, 2), QTime(9, 0, 0)));
    GravadorDialogos dialogos;
    dialogos.aceitarTodos();
    TratadorErros tratador;
    const ds::EntradaRecusada recusa(QString::fromUtf8("Data inválida, proceda a correção."));
    tratador.Tratar(recusa);
    tratador.Tratar(recusa);
    // Both texts are compared whole, which also proves that no tail with an original message is
    // added.
    EXPECT_EQ(dialogos.textos(), (QStringList{QString::fromUtf8("Data inválida, proceda a correção."),
                                              QString::fromUtf8("Data inválida, proceda a correção.")}));
    EXPECT_EQ(dialogos.ultimo().tipo, Dialogos::Tipo::Erro);
}

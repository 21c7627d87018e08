// The rules of the users, log, protocol, quality, type and inspection-template
// chains, on the data module as the program starts it.
#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "RelogioTeste.h"
#include "common/library/Instalacao.h"
#include "common/library/Senhas.h"
#include "platform/core/EAbort.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/DataSource.h"

#include <gtest/gtest.h>

#include <stdexcept>

using ds::DataSetState;

namespace udm_usuarios_teste {

// Drives the registry chains of a data module the way a screen does, appending, typing and
// posting, then reads the tables with separate SQL to tell what was stored from what the dataset
// shows. Each test gets its own module, and the expected keys and counts rest on the rows that
// test put in. Values given with setText pass through the entry rules of the field, such as the
// broker lookup, while setValue fills a field directly. Where a rule shows a dialog, the answer is
// queued before the call that raises it.
class CadeiasUsuariosTest : public ::testing::Test
{
protected:
    ds::Field &usuario(const char *campo) { return m.dm.cds_usuarios.field(QString::fromLatin1(campo)); }

    // Leaves the record in insert state, so the caller can fill more fields and either post it or
    // expect the post to be refused.
    void novoUsuario(const QString &login)
    {
        m.dm.cds_usuarios.append();
        usuario("US_USUARIO").setValue(login);
    }

    DataModuloTeste m;
};

} // namespace udm_usuarios_teste
using namespace udm_usuarios_teste;

TEST_F(CadeiasUsuariosTest, NewUserStartsWithTheEntryFlagsAndTakesItsKeyEvenWhenBlank)
{
    // The stored code 4 makes 5 the expected key. Blank records are switched on before the append,
    // to show that this chain takes its key even then.
    m.executar(QStringLiteral("insert into USUARIO (US_CODIGO, US_USUARIO) values (4, 'ANA')"));
    m.cadastrosEmBranco(true);
    ASSERT_TRUE(m.dm.cds_usuarios.isActive()) << "open from start-up on";
    m.dm.cds_usuarios.append();
    EXPECT_EQ(usuario("US_CODIGO").asInteger(), 5);
    const QStringList sim = {"US_OPLANCLOCATARIOSCRED", "US_OPLANCLOCATARIOSDEB", "US_OPLANCPROPRIETARIOSCRED",
                             "US_OPLANCPROPRIETARIOSDEB", "US_OPLANCPROGRAMADOSCRED", "US_OPLANCPROGRAMADOSDEB", "US_SITEEXPORTACAO"};
    const QStringList nao = {"US_USUARIOECORRETOR", "US_GERENTE_AGENCIA"};
    int flags = 0;
    for (const ds::Field *f : m.dm.cds_usuarios.fields()) {
        // One-character text fields are the flags; any other field, such as the login or the key,
        // is left out of the check.
        if (f->type() != ds::FieldType::String || f->size() != 1)
            continue;
        ++flags;
        // A flag in neither list must start empty, which is not the same as "N".
        const QString esperado = sim.contains(f->name()) ? QStringLiteral("S") : nao.contains(f->name()) ? QStringLiteral("N") : QString();
        EXPECT_EQ(f->asString(), esperado) << f->name().toStdString();
    }
    // Guards the loop itself: if a flag changed its size or type it would be skipped without a
    // failure, and only this total would show it.
    EXPECT_EQ(flags, 101 + 4) << "every right and the four user flags";
}

TEST_F(CadeiasUsuariosTest, BrokerUserNeedsItsBroker)
{
    m.executar(QStringLiteral("insert into CORRETOR (CO_CODIGO, CO_NOME) values (3, 'Carla Souza')"));
    bool focado = false;
    // Records that the refused post sent the focus to the broker field.
    usuario("US_CORRETOR").setFocusHandler([&focado](bool) { focado = true; });

    novoUsuario(QStringLiteral("CARLA"));
    usuario("US_USUARIOECORRETOR").setValue(QStringLiteral("S"));
    // Caught by hand rather than with EXPECT_THROW because the message is checked too.
    try {
        m.dm.cds_usuarios.post();
        FAIL() << "a broker user without broker was posted";
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Se o usuário é corretor Você deverá informar o corretor correspondente."));
    }
    EXPECT_TRUE(focado);
    // The refusal must keep the record in insert state: the same record gets its broker below and
    // is then posted.
    EXPECT_EQ(m.dm.cds_usuarios.state(), DataSetState::Insert);
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from USUARIO")).toInt(), 0);

    {
        GravadorDialogos dialogos;
        dialogos.responder(Dialogos::Ok);
        // Only broker 3 exists, so typing 9 fails in the lookup at once, before any post.
        EXPECT_THROW(usuario("US_CORRETOR").setText(QStringLiteral("9")), EAbort);
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("não foram encontrados registros com este código no cadastro de CORRETORES."));
    }
    // The code that exists also brings the name into CO_NOME, which shows that the lookup ran.
    usuario("US_CORRETOR").setText(QStringLiteral("3"));
    EXPECT_EQ(usuario("CO_NOME").asString(), "Carla Souza");
    m.dm.cds_usuarios.post();
    EXPECT_EQ(m.ler(QStringLiteral("select US_CORRETOR from USUARIO where US_USUARIO = 'CARLA'")).toInt(), 3);

    // CARLA took key 1, so this user gets 2. The broker flag is left alone here, and the broker
    // rule does not apply.
    novoUsuario(QStringLiteral("BETO"));
    m.dm.cds_usuarios.post();
    EXPECT_EQ(m.ler(QStringLiteral("select US_CODIGO from USUARIO where US_USUARIO = 'BETO'")).toInt(), 2)
        << "not a broker: no broker needed";

    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Ok);
    // No login is typed, so the required-field check stops this post with a dialog and EAbort,
    // unlike the broker rule, which throws a runtime_error carrying its text.
    m.dm.cds_usuarios.append();
    EXPECT_THROW(m.dm.cds_usuarios.post(), EAbort);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Por Favor, informe o campo \"Nome Usuário\" antes de gravar!"));
}

TEST_F(CadeiasUsuariosTest, PasswordIsKeptOnlyAsItsHashAndNeverShown)
{
    // The accented letter makes the check cover text outside ASCII as well.
    const QString senha = QStringLiteral("Sênha#2024");
    novoUsuario(QStringLiteral("ANA"));
    usuario("US_SENHA").setText(senha);
    m.dm.cds_usuarios.post();
    // Closing and opening again makes the value below come from the table and not from the record
    // just typed.
    m.dm.cds_usuarios.close();
    m.dm.cds_usuarios.open();

    const QString guardada = usuario("US_SENHA").asString();
    EXPECT_NE(guardada, senha);
    EXPECT_TRUE(VerificarHashSenha(senha, guardada)) << "verifies after a reload";
    EXPECT_FALSE(VerificarHashSenha(QStringLiteral("Sênha#2025"), guardada)) << "one character changed";
    // The hash is hidden as well: both the display text and the edit text are empty while asString
    // still returns the stored value.
    EXPECT_EQ(usuario("US_SENHA").displayText(), QString());
    EXPECT_EQ(usuario("US_SENHA").text(), QString());
    ds::DataSource fonte(&m.dm.cds_usuarios);
    ds::DataSetModel grade(&fonte);
    EXPECT_EQ(grade.columnOf(&usuario("US_SENHA")), -1) << "no grid column";
    // The insert may be logged, but no log row of this table may carry text, since that is where
    // the password or its hash could leak.
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from LOG where TABELA = 'USUARIO' and TEXTO is not null")).toInt(), 0);

    m.dm.cds_usuarios.edit();
    // Typing an empty text stores null, not the hash of an empty password.
    usuario("US_SENHA").setText(QString());
    m.dm.cds_usuarios.post();
    EXPECT_TRUE(m.ler(QStringLiteral("select US_SENHA from USUARIO")).isNull()) << "an empty password clears it";
}

TEST_F(CadeiasUsuariosTest, LogRowsShowTheirEventInWords)
{
    // Empties the log so that only the four rows inserted below are listed.
    m.executar(QStringLiteral("delete from LOG"));
    // One arg() call fills both %1 marks, so TABELA holds the same letter as EVENTO and can serve
    // as sort key and label.
    for (const char *evento : {"I", "A", "E", "X"})
        m.executar(QStringLiteral("insert into LOG (ID, TABELA, EVENTO, TERMINAL, USUARIO, EMPRESA, DATA_ALTERACAO) "
                                  "values (1, '%1', '%1', 'T', 'U', 1, current_timestamp)")
                       .arg(QString::fromLatin1(evento)));
    m.dm.cds_log.open();
    QStringList descricoes;
    // The rows went in as I, A, E, X; the index gives the fixed order A, E, I, X that the
    // comparison needs. X is no known event and must give an empty description, not an error.
    m.dm.cds_log.setIndexFieldNames(QStringLiteral("TABELA"));
    for (m.dm.cds_log.first(); !m.dm.cds_log.eof(); m.dm.cds_log.next())
        descricoes << m.dm.cds_log.field(QStringLiteral("TABELA")).asString() + u'='
                          + m.dm.cds_log.field(QStringLiteral("EVENTODESCR")).asString();
    EXPECT_EQ(descricoes, QStringList({QStringLiteral("A=Alteração"), QStringLiteral("E=Exclusão"), QStringLiteral("I=Inclusão"),
                                       QStringLiteral("X=")}));
}

TEST_F(CadeiasUsuariosTest, ProtocolsShowTheTypedNamesAndWaitForTheScreenToApply)
{
    // The name is 60 characters long, 35 capitals and then 25 small letters, so a cut at any place
    // other than 35 shows in the comparison.
    const QString remetente = QString(35, u'R') + QString(25, u'r');
    m.executar(QStringLiteral("insert into PROTOCOLOS (PR_CODIGO, PR_NOMEREMETENTE, PR_NOMEDESTINATARIO) values (1, '%1', 'Ana')")
                   .arg(remetente));
    Cadeia &protocolos = m.dm.cds_protocolos;
    protocolos.open();
    EXPECT_EQ(protocolos.field(QStringLiteral("PR_NOME_REMETENTE")).asString(), remetente.left(35));
    EXPECT_EQ(protocolos.field(QStringLiteral("PR_NOME_DESTINATARIO")).asString(), "Ana");

    protocolos.edit();
    protocolos.field(QStringLiteral("PR_NOMEDESTINATARIO")).setValue(QStringLiteral("Bia"));
    // The post stays in the chain as one pending change. The table keeps "Ana" until applyUpdates
    // is called, and only then reads "Bia".
    protocolos.post();
    EXPECT_EQ(protocolos.changeCount(), 1);
    EXPECT_EQ(m.ler(QStringLiteral("select PR_NOMEDESTINATARIO from PROTOCOLOS")).toString(), "Ana");
    protocolos.applyUpdates(0);
    EXPECT_EQ(m.ler(QStringLiteral("select PR_NOMEDESTINATARIO from PROTOCOLOS")).toString(), "Bia");
}

TEST_F(CadeiasUsuariosTest, QualityRecordsStartWithTodayAndTheLoggedUser)
{
    // Fixes today's date, so the date defaults can be compared with a constant.
    RelogioTeste hoje(QDate(2024, 3, 5));
    Instalacao::DefinirFonteUsuarioLogado([](const QString &) { return QStringLiteral("MARIA"); });
    // The source of the logged user is shared by the whole program, so it is reset on leaving the
    // test, even when an exception ends it early.
    const auto semLogin = qScopeGuard([] { Instalacao::DefinirFonteUsuarioLogado({}); });

    Cadeia &nc = m.dm.cds_SGQNaoConformidades;
    const auto campo = [](Cadeia &c, const char *nome) { return c.field(QString::fromLatin1(nome)).value(); };
    nc.open();
    nc.append();
    EXPECT_EQ(campo(nc, "SN_CODIGO").toInt(), 1);
    // Only the first element spells out std::pair; the others take their type from it.
    for (const auto &[nome, valor] : {std::pair{"SN_TIPO", QVariant(QStringLiteral("I"))}, {"SN_DATA", QVariant(QDate(2024, 3, 5))},
                                      {"SN_USUARIO_NC", QVariant(QStringLiteral("MARIA"))}, {"SN_EFEITO_EFICACIA_SIM", QVariant(QStringLiteral("N"))},
                                      {"SN_EFEITO_EFICACIA_NAO", QVariant(QStringLiteral("N"))}, {"SN_CONCLUIDO", QVariant(QStringLiteral("N"))}})
        EXPECT_EQ(campo(nc, nome), valor) << nome;
    nc.post();

    // From here a new record begins without its key, while its other defaults are still filled.
    m.cadastrosEmBranco(true);
    nc.append();
    EXPECT_TRUE(campo(nc, "SN_CODIGO").isNull()) << "blank records: no key when begun";
    EXPECT_EQ(campo(nc, "SN_USUARIO_NC").toString(), "MARIA") << "but the defaults";
    {
        GravadorDialogos dialogos;
        dialogos.responder(Dialogos::Ok);
        EXPECT_THROW(nc.post(), EAbort) << "the screen gives the key while records open blank";
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Por Favor, informe o campo \"Código\" antes de gravar!"));
    }
    // The 9 only gets the record past the required-field check. The post reads the next key again,
    // and after record 1 that is 2.
    nc.field(QStringLiteral("SN_CODIGO")).setValue(9);
    nc.post();
    EXPECT_EQ(campo(nc, "SN_CODIGO").toInt(), 2) << "read again before posting";

    Cadeia &acoes = m.dm.cds_SGQNaoConformidades_Acao;
    // The parameter picks the actions of record 2 and is set before the open that uses it. The new
    // action still gets its own code and its parent's code by hand.
    acoes.setParam(QStringLiteral("PSNA_CODIGONC"), 2);
    acoes.open();
    acoes.append();
    EXPECT_EQ(campo(acoes, "SNA_TIPO").toString(), "P");
    EXPECT_EQ(campo(acoes, "SNA_DATA").toDate(), QDate(2024, 3, 5));
    EXPECT_EQ(campo(acoes, "SNA_USUARIO").toString(), "MARIA");
    acoes.field(QStringLiteral("SNA_CODIGO")).setValue(1);
    acoes.field(QStringLiteral("SNA_CODIGONC")).setValue(2);
    acoes.post();
    EXPECT_EQ(m.ler(QStringLiteral("select SNA_TIPO from SGQ_NAOCONFORMIDADE_ACAO where SNA_CODIGONC = 2")).toString(), "P");

    Cadeia &atas = m.dm.cds_SGQAtas;
    atas.open();
    atas.append();
    EXPECT_EQ(campo(atas, "SA_DATA").toDate(), QDate(2024, 3, 5));
}

// The key each registry shows when a record is begun, with and without blank
// records, and the key it is posted with when the screen gave one.
TEST_F(CadeiasUsuariosTest, TypesChannelsAndTemplatesTakeTheirKeys)
{
    const struct
    {
        Cadeia &cadeia;
        const char *chave;
        const char *tipo;  // the characteristic code a new row starts with
        // Whether an append fills the key while records open blank.
        bool chaveEmBranco;
        // Whether the post replaces the key that was set with the next free one.
        bool chaveAoGravar;
    } casos[] = {
        {m.dm.cds_TipoImoveis, "TI_CODIGO", "TI_TIPO", false, false},
        {m.dm.cds_subtipo, "ST_CODIGO", "ST_TIPO", false, false},
        {m.dm.cds_tipocontato, "TC_CODIGO", nullptr, true, false},
        {m.dm.cds_veiculos, "VI_CODIGO", nullptr, false, true},
        {m.dm.cds_vistoriamod, "VM_CODIGO", nullptr, false, true},
    };
    for (const auto &c : casos) {
        const std::string nome = c.cadeia.objectName().toStdString();
        ds::Field &chave = c.cadeia.field(QString::fromLatin1(c.chave));
        // The previous pass left blank records on, so each pass switches them off before its first
        // append.
        m.cadastrosEmBranco(false);
        c.cadeia.open();
        c.cadeia.append();
        EXPECT_EQ(chave.asInteger(), 1) << nome << ": first row of an empty table";
        if (c.tipo) {
            EXPECT_EQ(c.cadeia.field(QString::fromLatin1(c.tipo)).asString(), "AP") << nome;
        }
        c.cadeia.post();

        m.cadastrosEmBranco(true);
        c.cadeia.append();
        // With blank records on, only the contact types still show a key; the starting type code
        // is withheld as well.
        EXPECT_EQ(chave.isNull(), !c.chaveEmBranco) << nome;
        if (c.tipo) {
            EXPECT_TRUE(c.cadeia.field(QString::fromLatin1(c.tipo)).isNull()) << nome;
        }
        // Row 1 is already stored. A chain that keeps the given key posts 7, and one that numbers
        // on posting turns it into 2.
        chave.setValue(7);
        c.cadeia.post();
        EXPECT_EQ(chave.asInteger(), c.chaveAoGravar ? 2 : 7) << nome;
        c.cadeia.close();
    }
}

TEST_F(CadeiasUsuariosTest, NewTemplateOpensTheItemListForItsItems)
{
    Cadeia &modelos = m.dm.cds_vistoriamod;
    Cadeia &itens = m.dm.cds_vistoriamoditem;
    modelos.open();
    ASSERT_FALSE(itens.isActive());
    // Beginning a template must open the item list by itself; nothing else in this test has opened
    // it so far.
    modelos.append();
    EXPECT_TRUE(itens.isActive());
    modelos.field(QStringLiteral("VM_DESCRICAO")).setValue(QStringLiteral("Apartamento"));
    modelos.post();

    // Reopened with the parameter at 1, the key of the template just posted, so the list holds
    // that template's items.
    itens.close();
    itens.setParam(QStringLiteral("PVT_MODELO"), 1);
    itens.open();
    // The numbers are given as 2 and then 1, but the chain stores 1 and then 2, so "Sala 2"
    // becomes item 1 and "Sala 1" item 2.
    for (int item : {2, 1}) {
        itens.append();
        itens.field(QStringLiteral("VT_MODELO")).setValue(1);
        itens.field(QStringLiteral("VT_ITEM")).setValue(item);
        itens.field(QStringLiteral("VT_DESCRITEM")).setValue(QStringLiteral("Sala %1").arg(item));
        itens.field(QStringLiteral("VT_DESCRICAO")).setValue(QStringLiteral("Piso em bom estado."));
        itens.post();
    }
    // The current record is still the last one added, item 2, so that is the one that gets the
    // scratched floor.
    itens.edit();
    itens.field(QStringLiteral("VT_DESCRICAO")).setValue(QStringLiteral("Piso riscado."));
    itens.post();
    itens.close();
    // A row written last with the lowest number still lists first.
    m.executar(QStringLiteral("insert into VISTORIAMODITEM (VT_MODELO, VT_ITEM, VT_DESCRITEM, VT_DESCRICAO) values (1, 0, 'Entrada', 'Porta nova.')"));
    itens.open();
    QStringList lidos;
    // The display text pads the item to two digits, so 0 reads "00".
    for (; !itens.eof(); itens.next())
        lidos << itens.field(QStringLiteral("VT_ITEM")).displayText() + u' ' + itens.field(QStringLiteral("VT_DESCRICAO")).asString();
    // The chain numbers new items as they are added; the edit went to the last one.
    EXPECT_EQ(lidos, QStringList({"00 Porta nova.", "01 Piso em bom estado.", "02 Piso riscado."})) << "ordered by item";
}

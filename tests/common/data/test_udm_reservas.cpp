// Reservations, visits, proposals, participants and news of a property on
// the project's schema.
#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "RelogioTeste.h"
#include "common/data/UDMSearch.h"
#include "common/library/Instalacao.h"
#include "platform/core/EAbort.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace udm_reservas_teste {

// Every test gets its own fixture, with two clients, one user and five properties seeded before
// the test body runs. The properties differ in status (D or L), in the sale and rent flags and in
// accompanied visits, so a test chooses its case by property code alone. Client 1 owns all five,
// which leaves client 2 as the one who can be a participant.
class ReservasTest : public ::testing::Test
{
protected:
    ReservasTest()
    {
        // The statements run in list order, so the owner exists before the properties that name it
        // in IM_PROPIETARIO. The doubled quote is SQL escaping: the stored name is Maria D'Ávila,
        // and later tests compare against that form.
        for (const char *sql : {
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (1, 'Dono')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (2, 'Maria D''Ávila')",
                 "insert into USUARIO (US_CODIGO, US_USUARIO) values (7, 'ANA')",
                 // For sale only; rent and sale; rented and offered for rent only;
                 // rented but also for sale; accompanied visits.
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_ATIVO, IM_EXCLUIDO, IM_STATUS, IM_OFERTA_VENDA, "
                 "IM_OFERTA_LOCACAO) values (1, 'Rua das Flores, 10', 1, 'S', 'N', 'D', 'S', 'N')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_ATIVO, IM_EXCLUIDO, IM_STATUS, IM_OFERTA_VENDA, "
                 "IM_OFERTA_LOCACAO) values (2, 'Av. Brasil, 200', 1, 'S', 'N', 'D', 'S', 'S')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_ATIVO, IM_EXCLUIDO, IM_STATUS, IM_OFERTA_VENDA, "
                 "IM_OFERTA_LOCACAO) values (3, 'Rua das Flores, 1', 1, 'S', 'N', 'L', 'N', 'S')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_ATIVO, IM_EXCLUIDO, IM_STATUS, IM_OFERTA_VENDA, "
                 "IM_OFERTA_LOCACAO) values (4, 'Rua Sete, 7', 1, 'S', 'N', 'L', 'S', 'S')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_ATIVO, IM_EXCLUIDO, IM_STATUS, IM_OFERTA_VENDA, "
                 "IM_OFERTA_LOCACAO, IM_VISITASACOMPANHADAS) values (5, 'Rua Oito, 8', 1, 'S', 'N', 'D', 'N', 'S', 'S')",
             })
            m.executar(QString::fromUtf8(sql));
        // Stands in for a login. The answers match the seeded USUARIO row, 7 and ANA, so fields
        // filled from the code and from the name agree; any other column gives an empty string.
        Instalacao::DefinirFonteUsuarioLogado([](const QString &coluna) {
            return coluna == QStringLiteral("US_CODIGO") ? QStringLiteral("7") : coluna == QStringLiteral("US_USUARIO") ? QStringLiteral("ANA") : QString();
        });
        // Replaces the real status recomputation by a recorder, so tests can check which property
        // was asked for, and how many times, without depending on the resulting status.
        m.dm.AtualizarStatusImovel = [this](int imovel) { status << imovel; };
    }
    // The user source is set through Instalacao and not held by the fixture, so it would otherwise
    // stay in force for whatever test runs next in the same process.
    ~ReservasTest() override { Instalacao::DefinirFonteUsuarioLogado({}); }

    TDM &dm() { return m.dm; }
    static ds::Field &campo(ds::DataSet &c, const char *nome) { return c.field(QString::fromLatin1(nome)); }

    // Leaves the new row in a pending insert, so the caller has to finish it with post or cancel.
    // The dataset is opened only when inactive, which lets a loop call this repeatedly on the same
    // cursor.
    Cadeia &novaReserva()
    {
        Cadeia &re = dm().cds_reservas;
        if (!re.isActive())
            re.open();
        re.append();
        campo(re, "RE_NOME").setValue(QStringLiteral("Cliente"));
        return re;
    }

    // Must stay declared before busca: members are built in declaration order, and busca takes a
    // reference to m.dm.
    DataModuloTeste m;
    TDMSearch busca{m.dm};
    // Property codes in the order the hook received them, repeats kept, so the list shows the
    // number of calls as well as their targets.
    QList<int> status;
};

} // namespace udm_reservas_teste
using namespace udm_reservas_teste;

// setText plays the part of a user typing the code: it looks the property up, fills address and
// owner, and may set and lock the interest. All cases run on one pending insert that is cancelled
// at the end.
TEST_F(ReservasTest, ATypedPropertyMustBeAvailableAndFixesTheInterest)
{
    // The clock has to be fixed before the append, because the reservation date is filled in at
    // that moment.
    RelogioTeste relogio(QDate(2024, 7, 1));
    Cadeia &re = novaReserva();
    EXPECT_EQ(campo(re, "RE_STATUS").asString(), "A");
    EXPECT_EQ(campo(re, "RE_TIPOCLIENTE").asString(), "S");
    EXPECT_EQ(campo(re, "RE_DATARESERVA").asDate(), QDate(2024, 7, 1));
    EXPECT_EQ(campo(re, "RE_USUARIO").asInteger(), 7);
    EXPECT_EQ(campo(re, "US_USUARIO").asString(), "ANA");

    // The order matters. The refused property comes last, right after property 4 was accepted, so
    // the null checks show that the previous code, address and owner were cleared and not just
    // never filled.
    const struct
    {
        const char *imovel;
        const char *interesse;  // nullptr: refused
        // Whether the interest must be read-only after the code is accepted; not looked at for the
        // refused case.
        bool travado;
    } casos[] = {
        {"1", "C", true},   // for sale only
        {"2", "A", false},  // both ways: the interest stays as it was
        {"4", "A", false},  // rented, but also for sale
        {"3", nullptr, false},  // rented, offered for rent only: its address is inside property 1's
    };
    for (const auto &c : casos) {
        // Property 1 leaves the interest locked, so it is unlocked before each case. Starting from
        // A makes the effect visible: property 1 turns it into C, while 2 and 4 must leave A
        // alone.
        campo(re, "RE_TIPOINTERESSE").setReadOnly(false);
        campo(re, "RE_TIPOINTERESSE").setValue(QStringLiteral("A"));
        if (!c.interesse) {
            // Caught by hand instead of with EXPECT_THROW because the message is compared too.
            // ADD_FAILURE is reached only when the code was wrongly accepted.
            try {
                campo(re, "RE_IMOVEL").setText(QString::fromLatin1(c.imovel));
                ADD_FAILURE() << c.imovel;
            } catch (const std::runtime_error &e) {
                EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8("não foram encontrados IMÓVEIS com este código ou ele já está "
                                                                         "locado/vendido. Por favor, informe outro imóvel"));
            }
            EXPECT_TRUE(campo(re, "RE_IMOVEL").isNull());
            EXPECT_TRUE(campo(re, "IM_ENDERECO").isNull());
            EXPECT_TRUE(campo(re, "CL_NOME").isNull());
            continue;
        }
        campo(re, "RE_IMOVEL").setText(QString::fromLatin1(c.imovel));
        EXPECT_EQ(campo(re, "CL_NOME").asString(), "Dono") << c.imovel;
        EXPECT_EQ(campo(re, "RE_TIPOINTERESSE").asString(), QString::fromLatin1(c.interesse)) << c.imovel;
        EXPECT_EQ(campo(re, "RE_TIPOINTERESSE").readOnly(), c.travado) << c.imovel;
    }
    re.cancel();
}

// Follows three reservations of property 2 through posting, display of the priority, deletion and
// the choice of a registered client.
TEST_F(ReservasTest, ReservationsQueueByPriorityWarnAndRecomputeTheStatus)
{
    // i serves both as the day in March and as the expected priority. On the second pass one
    // reservation is already stored, so the new one gets 2 before it is even posted.
    for (int i = 1; i <= 3; ++i) {
        Cadeia &re = novaReserva();
        campo(re, "RE_IMOVEL").setText(QStringLiteral("2"));
        // A day each: periods of one property never overlap.
        for (const char *data : {"RE_DATARESERVA", "RE_DATAATE"})
            campo(re, data).setValue(QDate(2025, 3, i));
        EXPECT_EQ(campo(re, "RE_PRIORIDADE").asInteger(), i);
        EXPECT_EQ(campo(re, "Prioridade").asString(), QString::number(i));
        // A new recorder for each pass keeps the count at one dialog per post. The first
        // reservation has no rival and must ask nothing, so an answer is prepared only from the
        // second on.
        GravadorDialogos dialogos;
        if (i > 1)
            dialogos.responder(Dialogos::Ok);
        re.post();
        if (i == 1) {
            EXPECT_TRUE(dialogos.pedidos().isEmpty());
        } else {
            ASSERT_EQ(dialogos.pedidos().size(), 1);
            EXPECT_EQ(dialogos.ultimo().titulo, QString::fromUtf8("ATENÇÃO (Reserva imóvel)"));
            EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8("Este imóvel possui uma reserva ativa para outro cliente!\r"
                                                                 "Porém, Você pode efetuar várias reservas para um imóvel."));
        }
    }
    EXPECT_EQ(m.ler(QStringLiteral("select max(RE_PRIORIDADE) from RESERVAS where RE_IMOVEL = 2")).toInt(), 3);
    // One call for each of the three posts: typing the property and filling the dates must not
    // trigger the recomputation.
    EXPECT_EQ(status, QList<int>({2, 2, 2}));

    Cadeia &re = dm().cds_reservas;
    // The cursor is still on the last posted reservation. The displayed priority follows the
    // edited number at once, with zero shown as a dash, and cancel drops the change before the row
    // is deleted.
    re.edit();
    campo(re, "RE_PRIORIDADE").setValue(0);
    EXPECT_EQ(campo(re, "Prioridade").asString(), "-");
    re.cancel();
    GravadorDialogos dialogos;
    re.deleteRecord();
    EXPECT_EQ(status.last(), 2) << "the deleted reservation's property";
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from RESERVAS")).toInt(), 2);

    Cadeia &outra = novaReserva();
    // Typing a client code replaces the name that novaReserva had put in RE_NOME with the
    // registered one.
    campo(outra, "RE_CLIENTE").setText(QStringLiteral("2"));
    EXPECT_EQ(campo(outra, "RE_CLIENTE").asInteger(), 2);
    EXPECT_EQ(campo(outra, "RE_NOME").asString(), QString::fromUtf8("Maria D'Ávila"));
    outra.cancel();
}

// One recorder serves the whole test, so each check reads the latest dialog, and an answer is
// prepared just before each step that is expected to ask.
TEST_F(ReservasTest, VisitsWarnAboutAccompaniedVisitsAndOtherActiveOnes)
{
    Cadeia &vs = dm().cds_visitas;
    vs.open();
    vs.append();
    EXPECT_EQ(campo(vs, "VS_TIPOINTERESSE").asString(), "C");
    EXPECT_EQ(campo(vs, "VS_CHAVESRETIRADAS").asString(), "S");
    campo(vs, "VS_NOME").setValue(QStringLiteral("Visitante"));
    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Ok);
    // Property 5 triggers two effects at once: the accompanied-visits warning, which does not stop
    // the entry, and a change of interest from the default C to A.
    campo(vs, "VS_IMOVEL").setText(QStringLiteral("5"));
    EXPECT_EQ(dialogos.ultimo().titulo, QString::fromUtf8("ATENÇÃO (Visitas ao imóvel)"));
    EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8("ATENÇÃO! Este imóvel permite visitas somente acompanhadas."));
    EXPECT_EQ(campo(vs, "VS_TIPOINTERESSE").asString(), "A") << "offered for rent only";
    vs.post();

    vs.append();
    campo(vs, "VS_NOME").setValue(QStringLiteral("Outro"));
    dialogos.responder(Dialogos::Ok);
    // Property 3 is rented and offered for rent only. Here the refusal is shown as a dialog and
    // ends in EAbort, whereas the reservation field throws an error carrying the text itself.
    EXPECT_THROW(campo(vs, "VS_IMOVEL").setText(QStringLiteral("3")), EAbort);
    EXPECT_TRUE(campo(vs, "VS_IMOVEL").isNull());
    EXPECT_EQ(dialogos.ultimo().texto,
              QString::fromUtf8("não foram encontrados IMÓVEIS com este código ou ele já está locado/vendido. Por favor, informe outro imóvel"));
    vs.cancel();

    // Another active visit of the property, the edited row not being the first.
    m.executar(QStringLiteral("insert into VISITAS (VS_CODIGO, VS_IMOVEL, VS_NOME, VS_STATUS) values (0, 5, 'Antes', 'A')"));
    // The rival visit was inserted directly by SQL, so the dataset must be reopened to see it.
    // That also loses the position, hence the locate back to visit 1.
    vs.close();
    vs.open();
    ASSERT_TRUE(vs.locate(QStringLiteral("VS_CODIGO"), 1));
    vs.edit();
    campo(vs, "VS_NOME").setValue(QStringLiteral("Visitante 2"));
    dialogos.responder(Dialogos::Ok);
    vs.post();
    EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8("Este Você possui uma visita ativa para outro cliente!\r"
                                                         "Porém, Você pode efetuar várias visitas para um imóvel."));
    EXPECT_EQ(campo(vs, "STATUS").asString(), "ATIVA");
    // Changes the row behind the dataset, so refresh has to reread it; STATUS is the readable form
    // of VS_STATUS, A giving ATIVA and L giving LIQUIDAÇÃO.
    m.executar(QStringLiteral("update VISITAS set VS_STATUS = 'L' where VS_CODIGO = 1"));
    vs.refresh();
    ASSERT_TRUE(vs.locate(QStringLiteral("VS_CODIGO"), 1));
    EXPECT_EQ(campo(vs, "STATUS").asString(), QString::fromUtf8("LIQUIDAÇÃO"));
}

TEST_F(ReservasTest, ProposalsStartValidForFiveDaysAndKeepTheirCode)
{
    // The date is close to the end of the month so that the five days cross it: 30 July plus 5 is
    // 4 August.
    RelogioTeste relogio(QDateTime(QDate(2024, 7, 30), QTime(9, 15)));
    Cadeia &ir = dm().cds_ImovelPropostas;
    ir.open();
    ir.append();
    EXPECT_EQ(campo(ir, "IR_CODIGO").asInteger(), 1);
    EXPECT_EQ(campo(ir, "IR_VALIDADEPROPOSTADIAS").asInteger(), 5);
    EXPECT_EQ(campo(ir, "IR_VALIDADEPROPOSTADATA").asDate(), QDate(2024, 8, 4));
    campo(ir, "IR_IMOVEL").setText(QStringLiteral("2"));
    EXPECT_EQ(campo(ir, "IM_ENDERECO").asString(), "Av. Brasil, 200");
    {
        // The prospect is required as the property is.
        GravadorDialogos dialogos;
        dialogos.responder(Dialogos::Ok);
        EXPECT_THROW(ir.post(), EAbort);
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Por Favor, informe o campo \"Interessado\" antes de gravar!"));
    }
    // The refused post left the insert pending, so filling the missing field is enough to post the
    // same row.
    campo(ir, "IR_INTERESSADO").setValue(7);
    ir.post();
    // With code 2 taken by another row, an edit that drew a new code or updated by a wrong key
    // would not leave the 10 days in proposal 1.
    m.executar(QStringLiteral("insert into IMOVELPROPOSTAS (IR_CODIGO) values (2)"));
    ir.edit();
    campo(ir, "IR_VALIDADEPROPOSTADIAS").setValue(10);
    ir.post();
    EXPECT_EQ(m.ler(QStringLiteral("select IR_VALIDADEPROPOSTADIAS from IMOVELPROPOSTAS where IR_CODIGO = 1")).toInt(), 10);
}

// Covers both sides of the rule that a participant and its history row go together: an accepted
// change is recorded, a refused one leaves no trace.
TEST_F(ReservasTest, ParticipantsAreRefusedOrRecordedWithTheirRow)
{
    RelogioTeste relogio(QDate(2024, 7, 1));
    dm().cds_imoveis.open();
    // The property cursor and the parameter below both point to property 2 before the participants
    // open; new rows then carry that code without it being typed.
    ASSERT_TRUE(dm().cds_imoveis.locate(QStringLiteral("IM_CODIGO"), 2));
    Cadeia &ip = dm().cds_imovelparticipantes;
    ip.setParam(QStringLiteral("PIP_IMOVEL"), 2);
    ip.open();
    // Each row breaks a single rule: client 1 owns the property but has a valid 50 percent, client
    // 2 is acceptable but has zero. The message therefore identifies which check fired.
    const struct
    {
        const char *cliente;
        int percentual;
        const char *mensagem;
    } recusas[] = {
        {"1", 50, "Participante não pode ser o proprietário principal! Informe outro participante."},
        {"2", 0, "ATENÇÃO, percentual deve ser maior que zero."},
    };
    for (const auto &r : recusas) {
        ip.append();
        EXPECT_EQ(campo(ip, "IP_IMOVEL").asInteger(), 2);
        campo(ip, "IP_CLIENTE").setText(QString::fromLatin1(r.cliente));
        campo(ip, "IP_PERCENTUAL").setValue(QVariant::fromValue(Currency::fromInt(r.percentual)));
        GravadorDialogos dialogos;
        dialogos.responder(Dialogos::Ok);
        EXPECT_THROW(ip.post(), EAbort);
        EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8(r.mensagem));
        // The refused row is still being inserted, so it is discarded to let the next case start
        // from a clean one.
        ip.cancel();
    }
    ip.append();
    campo(ip, "IP_CLIENTE").setText(QStringLiteral("2"));
    campo(ip, "IP_PERCENTUAL").setValue(QVariant::fromValue(Currency::fromInt(30)));
    ip.post();
    SqlQuery h(m.db());
    h.setSql(QStringLiteral("select IAP_IMOVEL, IAP_DATA, IAP_USUARIO, IAP_PARTADICIONADOCODIGO, IAP_PARTADICIONADONOME "
                            "from IMOVEISALTPROPRIETARIO"));
    h.open();
    ASSERT_FALSE(h.eof());
    EXPECT_EQ(h.value(0).toInt(), 2);
    EXPECT_EQ(h.value(1).toDate(), QDate(2024, 7, 1));
    EXPECT_EQ(h.value(2).toString(), "ANA");
    EXPECT_EQ(h.value(3).toInt(), 2);
    EXPECT_EQ(h.value(4).toString(), QString::fromUtf8("Maria D'Ávila"));
    // Adding a participant also stamps the property itself with the date of the change.
    EXPECT_EQ(m.ler(QStringLiteral("select IM_PROPRIETARIOALTDATA from IMOVEIS where IM_CODIGO = 2")).toDate(), QDate(2024, 7, 1));

    ip.deleteRecord();
    // Deletion is recorded in the IAP_PARTEXCLUIDO columns, separate from those used for the
    // addition, so this filter finds the deletion entry.
    EXPECT_EQ(m.ler(QStringLiteral("select IAP_PARTEXCLUIDONOME from IMOVEISALTPROPRIETARIO where IAP_PARTEXCLUIDOCODIGO = 2")).toString(),
              QString::fromUtf8("Maria D'Ávila"));

    // A participant the database refuses leaves no history.
    m.executar(QStringLiteral("delete from IMOVEISALTPROPRIETARIO"));
    ip.append();
    // No client 99 was seeded, so there is no registered name to pick up and it is written by
    // hand. The row passes the participant checks and is refused only by the database.
    campo(ip, "IP_CLIENTE").setValue(99);
    campo(ip, "CL_NOME").setValue(QStringLiteral("Ninguém"));
    campo(ip, "IP_PERCENTUAL").setValue(QVariant::fromValue(Currency::fromInt(10)));
    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Ok);
    // Unlike the refusals above, this failure does not throw: post returns after the dialog and
    // the row stays in insert, so the state is what tells that nothing was saved.
    ip.post();
    EXPECT_EQ(ip.state(), ds::DataSetState::Insert);
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from IMOVEISALTPROPRIETARIO")).toInt(), 0);
}

TEST_F(ReservasTest, NewsAreNumberedWithinTheirPropertyAndNeedADescription)
{
    // Property 1 already has number 4. Numbering over the whole table would start property 2 at 5
    // instead of the expected 1.
    m.executar(QStringLiteral("insert into IMOVELNOVIDADES (IN_IMOVEL, IN_SEQUENCIAL) values (1, 4)"));
    dm().cds_imoveis.open();
    ASSERT_TRUE(dm().cds_imoveis.locate(QStringLiteral("IM_CODIGO"), 2));
    Cadeia &nv = dm().cds_imovelnovidades;
    nv.setParam(QStringLiteral("PIN_IMOVEL"), 2);
    nv.open();
    for (int esperado : {1, 2}) {
        nv.append();
        EXPECT_EQ(campo(nv, "IN_SEQUENCIAL").asInteger(), esperado);
        EXPECT_EQ(campo(nv, "IN_FUNCIONARIO").asString(), "ANA");
        campo(nv, "IN_DESCRICAO").setValue(QStringLiteral("Pintura nova"));
        nv.post();
        // Checked again after the post, because the number given at append must be the one that is
        // kept.
        EXPECT_EQ(campo(nv, "IN_SEQUENCIAL").asInteger(), esperado);
    }
    nv.append();
    // Blanks alone count as an empty description, so post must warn and abort.
    campo(nv, "IN_DESCRICAO").setValue(QStringLiteral("   "));
    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Ok);
    EXPECT_THROW(nv.post(), EAbort);
    EXPECT_EQ(dialogos.ultimo().texto,
              QString::fromUtf8("Por favor, informe o campo \"descrição da novidade\" antes de gravar este registro!"));
}

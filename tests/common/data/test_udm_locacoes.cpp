// Rental contracts, their groups, secondary tenants and the indexes on the
// project's schema.
#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "RelogioTeste.h"
#include "common/data/UDMSearch.h"
#include "platform/core/EAbort.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace udm_locacoes_teste {

// The entries subsystem's window as the contract rules drive it: a list,
// a scripted choice and the moves, made with real statements.
class TransferenciaTeste : public TransferenciaLancamentos
{
public:
    // The result is fixed when the object is built. A test that wants another outcome changes what
    // its factory passes for the next window, not a window already made.
    TransferenciaTeste(int pendentes, QString resultado, QList<int> lancamentos)
        : m_pendentes(pendentes), m_resultado(std::move(resultado)), m_lancamentos(std::move(lancamentos)) {}
    int Pendentes() const override { return m_pendentes; }
    // Counts instead of opening a window, so the test can tell that the rules asked for it without
    // waiting for a user.
    void Mostrar() override { ++mostrada; }
    QString Resultado() const override { return m_resultado; }
    // Works on the connection it is handed, so the moves belong to the caller's transaction. An
    // error at one entry leaves the loop at once, and undoing the entries already moved is up to
    // the caller.
    void EfetivarTransferencia(const QSqlDatabase &db, int locacao) override
    {
        for (int codigo : m_lancamentos) {
            SqlQuery q(db);
            // The entry leaves the property and joins the contract in one statement, so it is
            // never tied to both or to neither.
            q.setSql(QStringLiteral("update LANCPRO set LP_IMOVEL = null, LP_LANCIMOVEL = 'N', LP_LOCACAO = :PLOC where LP_CODIGO = :PCOD"));
            q.setParam(QStringLiteral("PLOC"), locacao);
            q.setParam(QStringLiteral("PCOD"), codigo);
            q.execSql();
        }
    }
    // Static because the rules own the window through a unique_ptr and the test never holds it. It
    // keeps its value between tests and has to be zeroed before use.
    inline static int mostrada = 0;

private:
    int m_pendentes;
    QString m_resultado;
    QList<int> m_lancamentos;
};

// Fixture for the contract chain and the chains around it. The seed offers properties 1, 2 and 4
// for rent and leaves 3 already let, with clients 1 and 2 as owners and 5 as tenant. The hook that
// would update a property's status is replaced by one that notes the property's code in status. A
// test can thus see when and for which property the rules call it, while the property itself stays
// as seeded.
class LocacoesTest : public ::testing::Test
{
protected:
    LocacoesTest()
    {
        for (const char *sql : {
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_TAXASCONFIGURACOES, CL_ALUGUELGARANTIA, CL_COMISSAOLOCACAO) "
                 "values (1, 'Dono', 'N', 'N', 0)",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_TAXASCONFIGURACOES, CL_COMISSAOLOCACAO) values (2, 'Dona', 'S', 12)",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_LOCATARIO, CL_EXCLUIDO) values (5, 'Inquilino', 'S', 'N')",
                 // 1 follows its owner (guarantee "N"); 2 keeps its own fees; 3 is rented and its
                 // address lies inside 1's; 4 follows the settings.
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_ATIVO, IM_EXCLUIDO, IM_STATUS, IM_OFERTA_LOCACAO, "
                 "IM_VALORESPLOCACAO, IM_TAXASPROPRIETARIO) values (1, 'Rua das Flores, 10', 1, 'S', 'N', 'D', 'S', 1200, 'S')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_ATIVO, IM_EXCLUIDO, IM_STATUS, IM_OFERTA_LOCACAO, "
                 "IM_VALORESPLOCACAO, IM_TAXASPROPRIETARIO, IM_ALUGUELGARANTIA) values (2, 'Av. Brasil, 200', 2, 'S', 'N', 'D', 'S', 900, 'N', 'S')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_ATIVO, IM_EXCLUIDO, IM_STATUS, IM_OFERTA_LOCACAO) "
                 "values (3, 'Rua das Flores, 1', 1, 'S', 'N', 'L', 'S')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_ATIVO, IM_EXCLUIDO, IM_STATUS, IM_OFERTA_LOCACAO, "
                 "IM_TAXASPROPRIETARIO) values (4, 'Rua Quatro, 4', 2, 'S', 'N', 'D', 'S', 'S')",
             })
            m.executar(QString::fromUtf8(sql));
        // Runs in place of the real update, so a saved contract does not mark its property as let.
        // The test that posts three contracts for property 1 depends on that.
        m.dm.AtualizarStatusImovel = [this](int imovel) { status << imovel; };
    }

    TDM &dm() { return m.dm; }
    static ds::Field &campo(ds::DataSet &c, const char *nome) { return c.field(QString::fromLatin1(nome)); }

    // A new contract of property `imovel` for the tenant, ready to post.
    Cadeia &novaLocacao(const char *imovel = "1")
    {
        // Property and tenant go in through setText so that their lookups run and bring the rent
        // and the fees. The row is left in insert state for the caller to post or cancel.
        Cadeia &lo = dm().cds_locacoes;
        if (!lo.isActive())
            lo.open();
        lo.append();
        campo(lo, "LO_IMOVEL").setText(QString::fromLatin1(imovel));
        campo(lo, "LO_LOCATARIO").setText(QStringLiteral("5"));
        // The start is made equal to the contract's own start date, which comes from the clock.
        // Billing month and start month then agree, and the post has no reason to warn.
        campo(lo, "LO_DATAINICIOLOCACAO").setValue(campo(lo, "LO_DATAINICIOCONTR").value());
        return lo;
    }


    DataModuloTeste m;
    // Built from m.dm, so it has to be declared after m.
    TDMSearch busca{m.dm};
    QList<int> status;
};

} // namespace udm_locacoes_teste
using namespace udm_locacoes_teste;

TEST_F(LocacoesTest, ANewContractTakesItsDefaultsFromTheDateAndTheSettings)
{
    m.executar(QStringLiteral("update CONFIGURACOES set CF_TAXAADM = 8, CF_DIAPGTOLOC = 7, CF_DIAPGTOPROP = 0, CF_MULTAPERC = 2, CF_JUROSMORA = 1"));
    // The settings were changed by a direct statement, which the open settings chain does not
    // notice. Without the refresh the new contract would take the old values.
    dm().cds_configuracoes.refresh();
    // A leap day, set before the append because the default dates are worked out there. A year
    // later there is no 29 February, so the contract ends on 28 February 2025.
    RelogioTeste relogio(QDate(2024, 2, 29));
    Cadeia &lo = dm().cds_locacoes;
    lo.open();
    lo.append();
    EXPECT_EQ(campo(lo, "LO_CODIGO").asInteger(), 1);
    EXPECT_EQ(campo(lo, "LO_DATAFIMCONTR").asDate(), QDate(2025, 2, 28));
    EXPECT_EQ(campo(lo, "LO_INICIOCOBRANCA").asString(), "02/24");
    EXPECT_EQ(campo(lo, "LO_TAXAADM").asCurrency(), Currency::fromInt(8));
    EXPECT_EQ(campo(lo, "LO_DIAPGTOLOC").asInteger(), 7);
    EXPECT_EQ(campo(lo, "LO_DIAPGTOPROP").asInteger(), 10);  // a setting of 0 keeps the default
    EXPECT_EQ(campo(lo, "LO_MULTAPERC").asCurrency(), Currency::fromInt(2));
    EXPECT_EQ(campo(lo, "LO_JUROSMORA").asCurrency(), Currency::fromInt(1));
    EXPECT_EQ(campo(lo, "LO_GARANTIA").asString(), "S");
    EXPECT_EQ(campo(lo, "LO_EXCLUIDA").asString(), "N");
    EXPECT_EQ(campo(lo, "LO_BONIFICACAO_CODIGO").asInteger(), -1);

    // Typing the start date, day first, also moves the start of billing: 10 April 2024 gives 04/24
    // in place of 02/24.
    campo(lo, "LO_DATAINICIOLOCACAO").setText(QStringLiteral("10/04/2024"));
    EXPECT_EQ(campo(lo, "LO_INICIOCOBRANCA").asString(), "04/24");
    lo.cancel();
}

TEST_F(LocacoesTest, TheTypedPropertyBringsItsValuesAndMustBeAvailableAndFree)
{
    RelogioTeste relogio(QDate(2025, 6, 2));
    Cadeia &lo = dm().cds_locacoes;
    lo.open();
    lo.append();
    // A fee of 5 is set first so that it shows whether the property replaces it. Owner 1 has a
    // commission of 0, so 5 stays; owner 2 has 12, which takes its place.
    campo(lo, "LO_TAXAADM").setValue(5);
    // Guarantee from the owner ("N"); an owner's commission of 0 keeps the fee.
    campo(lo, "LO_IMOVEL").setText(QStringLiteral("1"));
    EXPECT_EQ(campo(lo, "CL_NOME_1").asString(), "Dono");
    // The rent is the property's asking value for letting, IM_VALORESPLOCACAO, and was not typed.
    EXPECT_EQ(campo(lo, "LO_VALOR").asCurrency(), Currency::fromInt(1200));
    EXPECT_EQ(campo(lo, "LO_GARANTIA").asString(), "N");
    EXPECT_EQ(campo(lo, "LO_TAXAADM").asCurrency(), Currency::fromInt(5));
    // The property's own fees; the owner's commission of 12 becomes the fee.
    campo(lo, "LO_IMOVEL").setText(QStringLiteral("2"));
    // Property 2 does not follow its owner's fees, so the guarantee "S" is its own. Property 1
    // follows its owner and got "N".
    EXPECT_EQ(campo(lo, "LO_GARANTIA").asString(), "S");
    EXPECT_EQ(campo(lo, "LO_TAXAADM").asCurrency(), Currency::fromInt(12));

    // Rented: its address is inside property 1's, which is available.
    EXPECT_EQ(DataModuloTeste::erroAoDigitar(campo(lo, "LO_IMOVEL"), "3"),
              QString::fromUtf8("não foram encontrados IMÓVEIS com este código ou ele já está locado ou vendido. Por favor, informe outro imóvel"));
    // The refusal also clears what the previously accepted property 2 had brought in, so no owner
    // or rent stays behind without a property.
    EXPECT_TRUE(campo(lo, "LO_IMOVEL").isNull());
    EXPECT_TRUE(campo(lo, "CL_NOME_1").isNull());
    EXPECT_TRUE(campo(lo, "LO_VALOR").isNull());

    // Status 'A' on property 4 is an open reservation and blocks it; status 'L' on property 1
    // below is settled and does not.
    m.executar(QStringLiteral("insert into RESERVAS (RE_CODIGO, RE_IMOVEL, RE_STATUS) values (1, 4, 'A')"));
    m.executar(QStringLiteral("insert into RESERVAS (RE_CODIGO, RE_IMOVEL, RE_STATUS) values (2, 1, 'L')"));
    // Property 4 is available by its own status, so it is the reservation that stops it. The
    // message shows the code padded to four digits, 0004.
    EXPECT_EQ(DataModuloTeste::erroAoDigitar(campo(lo, "LO_IMOVEL"), "4"),
              QString::fromUtf8("Desculpe, não será possivel alugar o imóvel código \"0004\" pois ele está reservado. Por favor, falta a "
                                "baixa ou a liquidação da reserva antes de alugar."));
    EXPECT_TRUE(campo(lo, "IM_ENDERECO").isNull());
    campo(lo, "LO_IMOVEL").setText(QStringLiteral("1"));  // a settled reservation does not count
    EXPECT_EQ(campo(lo, "IM_ENDERECO").asString(), "Rua das Flores, 10");
    lo.cancel();
}

TEST_F(LocacoesTest, TypedMoneyAndPayDays)
{
    RelogioTeste relogio(QDate(2025, 6, 2));
    Cadeia &lo = novaLocacao();
    // Discount and fee are typed before the rent, because the fee's value is checked after the
    // rent is typed. It is taken on the rent less the discount: (1500 - 100) * 10% = 140.
    campo(lo, "LO_DESCONTOVALOR").setText(QStringLiteral("100,00"));
    campo(lo, "LO_TAXAADM").setText(QStringLiteral("10"));
    campo(lo, "LO_VALOR").setText(QStringLiteral("1.500,00"));
    EXPECT_EQ(campo(lo, "LO_VALOR").asCurrency(), Currency::fromInt(1500));
    EXPECT_EQ(campo(lo, "LO_TAXAADMVALOR").asCurrency(), Currency::fromInt(140));
    {
        // This recorder lives in its own block, so its requests do not mix with those of the
        // recorder created further down.
        GravadorDialogos recusa;
        recusa.aceitarTodos();
        // A text that is no amount gives a message and an exception, and the field stays null
        // rather than becoming 0.
        EXPECT_THROW(campo(lo, "LO_CAUCAO").setText(QStringLiteral("abc")), ds::ValorRecusado);
        EXPECT_EQ(recusa.textos(), QStringList{QStringLiteral("O valor \"abc\" não é válido.")});
    }
    EXPECT_TRUE(campo(lo, "LO_CAUCAO").isNull());

    GravadorDialogos dialogos;
    // A blank day is not an error: it falls back to 5.
    campo(lo, "LO_DIAPGTOLOC").setText(QStringLiteral(" "));
    EXPECT_EQ(campo(lo, "LO_DIAPGTOLOC").asInteger(), 5);
    // The two pay days refuse 29 differently. The tenant's day raises an error and keeps its 5,
    // while the owner's day shows the same text in a dialog, does not throw, and stands at 10
    // afterwards.
    EXPECT_EQ(DataModuloTeste::erroAoDigitar(campo(lo, "LO_DIAPGTOLOC"), "29"), QStringLiteral("Dia informado inválido! Por favor informe um dia entre 01 e 28."));
    EXPECT_EQ(campo(lo, "LO_DIAPGTOLOC").asInteger(), 5);
    dialogos.responder(Dialogos::Ok);
    campo(lo, "LO_DIAPGTOPROP").setText(QStringLiteral("29"));
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Dia informado inválido! Por favor informe um dia entre 01 e 28."));
    EXPECT_EQ(campo(lo, "LO_DIAPGTOPROP").asInteger(), 10);
    // 28 is the last accepted day, which exists in every month.
    campo(lo, "LO_DIAPGTOPROP").setText(QStringLiteral("28"));
    EXPECT_EQ(campo(lo, "LO_DIAPGTOPROP").asInteger(), 28);
    lo.cancel();
}

TEST_F(LocacoesTest, PostingCompletesTheFineAndRefusesWhatCannotBe)
{
    RelogioTeste relogio(QDate(2025, 6, 2));
    GravadorDialogos dialogos;
    // A fine below 1 counts as not given: 0.50 and an empty field both become 3600.00, three times
    // the rent of 1200. Exactly 1.00 is kept, so it marks the lower limit.
    const struct
    {
        const char *rescisao;  // nullptr: empty
        const char *esperado;
    } casos[] = {{"0.50", "3600.00"}, {"1.00", "1.00"}, {nullptr, "3600.00"}};
    for (const auto &c : casos) {
        Cadeia &lo = novaLocacao();
        // With nullptr the field is left untouched, which gives the empty case.
        if (c.rescisao)
            campo(lo, "LO_RESCISAOVALOR").setValue(QVariant::fromValue(*Currency::parseSql(QString::fromLatin1(c.rescisao))));
        lo.post();
        EXPECT_EQ(campo(lo, "LO_RESCISAOVALOR").asCurrency().toSql(), QString::fromLatin1(c.esperado));
        EXPECT_EQ(campo(lo, "LO_RESCISAOQTDEMESESMINIMO").asInteger(), 6);
        // No pending change means that the post has already written the contract; no separate
        // apply is needed.
        EXPECT_EQ(lo.changeCount(), 0);
    }
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from LOCACOES")).toInt(), 3);
    // One call for each saved contract, each with property 1.
    EXPECT_EQ(status, (QList<int>{1, 1, 1}));
    EXPECT_TRUE(dialogos.pedidos().isEmpty());

    // Another address without its city; a rent of zero; a start-month mismatch only warns.
    Cadeia &lo = novaLocacao();
    // "O" makes the post look at the correspondence address. Street and postal code are given but
    // no city, so it is refused; "I" further down lifts that demand and lets the next check speak.
    campo(lo, "LO_ENVIOCORR").setValue(QStringLiteral("O"));
    campo(lo, "LO_ENDERECOCORRESPONDENCIA").setValue(QStringLiteral("Rua X"));
    campo(lo, "LO_CEPCORRESPONDENCIA").setValue(QStringLiteral("01001000"));
    EXPECT_THROW(lo.post(), std::runtime_error);
    // The refused row stays in insert state, and the steps below correct and post this same row.
    EXPECT_EQ(lo.state(), ds::DataSetState::Insert);
    campo(lo, "LO_ENVIOCORR").setValue(QStringLiteral("I"));
    campo(lo, "LO_VALOR").setValue(0);
    try {
        lo.post();
        ADD_FAILURE();
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8("Valor da Locação não pode ser menor ou igual a zero. Por favor, informe um valor válido."));
    }
    campo(lo, "LO_VALOR").setValue(1000);
    // The start is in June 2025 and billing in 07/25. The difference gives a warning, which needs
    // its Ok, and the post goes on.
    campo(lo, "LO_INICIOCOBRANCA").setValue(QStringLiteral("07/25"));
    dialogos.responder(Dialogos::Ok);
    lo.post();
    EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8("ATENÇÃO! Mês de início da cobrança diferente da data de início da Locação."));

    // An edited contract whose property gained an active reservation.
    m.executar(QStringLiteral("insert into RESERVAS (RE_CODIGO, RE_IMOVEL, RE_STATUS) values (1, 1, 'A')"));
    // The property was free when the contract was first saved. The reservation is checked again on
    // every edit that is posted, even if only a note changed.
    lo.edit();
    campo(lo, "LO_OBS").setValue(QStringLiteral("nota"));
    try {
        lo.post();
        ADD_FAILURE();
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8("Desculpe, não será possivel alugar este imóvel pois ele está reservado. Por "
                                                                  "favor, falta a baixa ou a liquidação da reserva antes de alugar."));
    }
    // The refused edit stays open, so it is cancelled here.
    EXPECT_EQ(lo.state(), ds::DataSetState::Edit);
    lo.cancel();
}

TEST_F(LocacoesTest, TheTransferOfPendingEntriesGoesWithTheContractsInsert)
{
    RelogioTeste relogio(QDate(2025, 6, 2));
    for (const char *sql : {"insert into LANCPRO (LP_CODIGO, LP_IMOVEL, LP_LANCIMOVEL) values (1, 1, 'S')",
                            "insert into LANCPRO (LP_CODIGO, LP_IMOVEL, LP_LANCIMOVEL) values (2, 1, 'S')"})
        m.executar(QString::fromLatin1(sql));
    // The counter is static and may still hold a value from an earlier run.
    TransferenciaTeste::mostrada = 0;
    QString resultado = QStringLiteral("NÃO_EFETUADO");
    QList<std::pair<int, int>> criadas;
    // The factory refers to the test's local variables, so a change to resultado reaches the
    // window made for the next post. It must not be called once the test body has ended.
    dm().CriarTransferenciaLancamentos = [&](int locacao, int imovel, bool perguntar) {
        EXPECT_TRUE(perguntar);
        criadas << std::pair{locacao, imovel};
        return std::make_unique<TransferenciaTeste>(2, resultado, QList<int>{1, 2});
    };
    // Counts an entry only if it has joined contract 1 and has also left its property, so a
    // half-made move does not pass.
    const auto naLocacao = [this] { return m.ler(QStringLiteral("select count(*) from LANCPRO where LP_LOCACAO = 1 and LP_IMOVEL is null")).toInt(); };

    // Cancelled: the post is abandoned.
    Cadeia &lo = novaLocacao();
    // Two entries are pending and the window reports that nothing was done, so the post aborts
    // before anything is written.
    EXPECT_THROW(lo.post(), EAbort);
    EXPECT_EQ(lo.state(), ds::DataSetState::Insert);
    EXPECT_EQ(criadas, (QList<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(TransferenciaTeste::mostrada, 1);

    // A refused move takes the contract back: nothing moved, nothing inserted.
    resultado = QStringLiteral("EFETUADO");
    m.executar(QStringLiteral("create exception E_LANC 'bloqueado'"));
    // Only entry 2 is refused. By then the contract is inserted and entry 1 has moved, so the
    // zeros below show that both were taken back.
    m.executar(QStringLiteral("create trigger T_LANC for LANCPRO before update as begin if (new.LP_CODIGO = 2) then exception E_LANC; end"));
    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Ok);
    // The database error ends in a dialog, not in an exception, so the call returns normally
    // although nothing was saved.
    lo.post();
    // The contract is kept as one pending change in the chain, which the later post can send
    // again.
    EXPECT_EQ(lo.changeCount(), 1);
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from LOCACOES")).toInt(), 0);
    EXPECT_EQ(naLocacao(), 0);
    // The property's status is touched only after a successful save.
    EXPECT_TRUE(status.isEmpty());

    m.executar(QStringLiteral("drop trigger T_LANC"));
    // Sends the pending contract again without retyping. With the trigger gone, the insert and
    // both moves go through together.
    lo.post();
    EXPECT_EQ(lo.changeCount(), 0);
    EXPECT_EQ(naLocacao(), 2);
    EXPECT_EQ(status, QList<int>{1});
    // The transfer has to be released once it is done, so that a later contract does not carry it
    // along.
    EXPECT_EQ(dm().TransferenciaPendente, nullptr);
}

TEST_F(LocacoesTest, CalculatedOwnerAndDeletion)
{
    // The contract records client 2 as its owner although property 1 belongs to client 1. This
    // tells PROPRIETARIONOME, which shows the recorded owner, from PropTemp, which shows the
    // property's.
    m.executar(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_PROPRIETARIO, LO_VALOR, "
                              "LO_DESCONTOVALOR, LO_DATAFIMLOCACAO) values (1, 1, 5, 'N', 2, 1000, 150, '2024-01-31')"));
    m.executar(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_VALOR) values (2, 2, 5, 'N', 900)"));
    m.executar(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA) values (3, 2, 5, 'S')"));
    // Two participants on property 2 would double contract 2 in a plain join, which the row count
    // below rules out.
    m.executar(QStringLiteral("insert into IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE) values (2, 1)"));
    m.executar(QStringLiteral("insert into IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE) values (2, 2)"));
    // The pending change of owner affects only PropTemp of contract 2. Contract 1 keeps Dono
    // there, and PROPRIETARIONOME still shows Dona for both.
    dm().TrocaDeProprietario = [] { return CadeiasLocacoes::ProprietarioEmTroca{2, QStringLiteral("Novo Dono")}; };
    Cadeia &lo = dm().cds_locacoes;
    lo.open();
    ASSERT_EQ(lo.recordCount(), 2);  // one row per contract, the archived one left out
    EXPECT_EQ(campo(lo, "SITUACAO").asString(), "ENCERRADA");
    EXPECT_EQ(campo(lo, "PROPRIETARIONOME").asString(), "Dona");  // the contract's recorded owner
    EXPECT_EQ(campo(lo, "PropTemp").asString(), "Dono");
    // The rent less the discount: 1000 - 150 = 850. Contract 2 has no discount, and its field is
    // null instead of repeating the 900.
    EXPECT_EQ(campo(lo, "LOC_VALORCOMBONUS").asCurrency(), Currency::fromInt(850));
    lo.next();
    EXPECT_EQ(campo(lo, "SITUACAO").asString(), "NORMAL");
    EXPECT_EQ(campo(lo, "PROPRIETARIONOME").asString(), "Dona");
    EXPECT_EQ(campo(lo, "PropTemp").asString(), "Novo Dono");
    EXPECT_TRUE(campo(lo, "LOC_VALORCOMBONUS").isNull());

    // Deletes the current row, contract 2, straight from the table. Its property 2 is reported to
    // the status hook, and contracts 1 and 3 are what remain.
    lo.deleteRecord();
    EXPECT_EQ(status, QList<int>{2});
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from LOCACOES")).toInt(), 2);
}

TEST_F(LocacoesTest, GroupsSecondaryTenantsAndIndexes)
{
    m.executar(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA) values (1, 1, 5, 'N')"));
    m.executar(QStringLiteral("insert into GRUPLOC (GO_CODIGO, GO_DESCRICAO) values (3, 'Centro')"));
    Cadeia &lo = dm().cds_locacoes;
    // The contract chain has to be open on contract 1 first: the group and the secondary tenant
    // take their contract code from its current row.
    lo.open();
    Cadeia &lg = dm().cds_locacoesgrupos;
    lg.open();
    lg.append();
    campo(lg, "LG_GRUPO").setText(QStringLiteral("3"));
    EXPECT_EQ(campo(lg, "GO_DESCRICAO").asString(), "Centro");
    lg.post();
    // LG_LOCACAO was never filled by the test; the 1 comes from the current contract.
    EXPECT_EQ(m.ler(QStringLiteral("select LG_LOCACAO from LOCACOESGRUPOS where LG_GRUPO = 3")).toInt(), 1);

    GravadorDialogos dialogos;
    Cadeia &ls = dm().cds_locacoesoutroslocatarios;
    ls.open();
    ls.append();
    // Client 5 is already the main tenant of contract 1, so the post is refused. The same row
    // passes once it names client 2.
    campo(ls, "LS_LOCATARIOSECUNDARIO").setValue(5);
    dialogos.responder(Dialogos::Ok);
    EXPECT_THROW(ls.post(), EAbort);
    EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8("locatário Secundário não pode ser o mesmo que o locatário principal! Informe outro locatário."));
    campo(ls, "LS_LOCATARIOSECUNDARIO").setValue(2);
    ls.post();
    EXPECT_EQ(m.ler(QStringLiteral("select LS_LOCACAO from LOCACOESOUTROSLOCATARIOS")).toInt(), 1);

    Cadeia &id = dm().cds_indices;
    id.open();
    id.append();
    EXPECT_EQ(campo(id, "ID_TIPO").asString(), "P");
    campo(id, "ID_INDICE").setValue(QStringLiteral("IGP-M"));
    id.post();
    Cadeia &iv = dm().cds_indicevalor;
    // The values are opened for index 1, the one just posted.
    iv.setParam(QStringLiteral("PIV_CODIGOINDICE"), 1);
    iv.open();
    iv.append();
    campo(iv, "IV_CODIGOINDICE").setValue(1);
    campo(iv, "IV_MES").setValue(QStringLiteral("05/24"));
    iv.post();
    // The date is worked out from the typed month when the row is posted: 05/24 becomes the first
    // day of May 2024.
    EXPECT_EQ(m.ler(QStringLiteral("select IV_DATA from INDICEVALOR")).toDate(), QDate(2024, 5, 1));
}

TEST_F(LocacoesTest, SideWritesCommitWithTheContractsNextPostOrNotAtAll)
{
    m.executar(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_VALOR, LO_DATALOCACAO, "
                              "LO_DATAINICIOCONTR, LO_DATAFIMCONTR, LO_DATAINICIOLOCACAO, LO_DIAPGTOLOC, LO_DIAPGTOPROP) "
                              "values (1, 1, 5, 'N', 1000, '2025-01-01', '2025-01-01', '2025-12-31', '2025-01-01', 5, 10)"));
    // Both helpers read the tables, not the chain, whose fields already show the new values before
    // anything is saved.
    const auto estado = [this] { return m.ler(QStringLiteral("select IM_ESTADO from IMOVEIS where IM_CODIGO = 1")).toString(); };
    const auto valor = [this] { return m.ler(QStringLiteral("select LO_VALOR from LOCACOES where LO_CODIGO = 1")).toString(); };
    // Builds a command that sets the state of one property. With property 99, which does not
    // exist, it changes no row, and that is how the tests make a side write fail.
    const auto marcar = [](const char *letra, int imovel) {
        return ComandoSql(QStringLiteral("update IMOVEIS set IM_ESTADO = :E where IM_CODIGO = :I"),
                          {{QStringLiteral("E"), QString::fromLatin1(letra)}, {QStringLiteral("I"), imovel}}, true);
    };
    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Ok);
    Cadeia &lo = dm().cds_locacoes;
    lo.open();

    // A side write that touches no row refuses the contract: neither is written.
    lo.edit();
    campo(lo, "LO_VALOR").setValue(1100);
    // The first command does change property 1, but the second finds no row. Everything is undone
    // and the function returns false, with the contract still in edit and its 1100 kept for the
    // next attempts.
    EXPECT_FALSE(GravarComComandos(lo, {marcar("X", 1), marcar("L", 99)}));
    EXPECT_TRUE(EmEdicao(lo));
    EXPECT_EQ(valor(), "1000");
    EXPECT_NE(estado(), "X");

    // A refused contract row takes its side writes back.
    m.executar(QStringLiteral("create exception E_LOC 'recusada'"));
    m.executar(QStringLiteral("create trigger T_LOC for LOCACOES before update as begin exception E_LOC; end"));
    dialogos.responder(Dialogos::Ok);
    // Now the side write is valid and the trigger refuses the contract row, so the state of
    // property 1 has to go back as well.
    EXPECT_FALSE(GravarComComandos(lo, {marcar("L", 1)}));
    EXPECT_TRUE(EmEdicao(lo));
    EXPECT_NE(estado(), "L");

    m.executar(QStringLiteral("drop trigger T_LOC"));
    // The same edit is sent a third time, which is why 1100 is stored although it was typed only
    // once.
    EXPECT_TRUE(GravarComComandos(lo, {marcar("L", 1)}));
    EXPECT_EQ(valor(), "1100");
    EXPECT_EQ(estado(), "L");

    // One post only: the next plain save writes nothing beside the row.
    m.executar(QStringLiteral("update IMOVEIS set IM_ESTADO = 'D' where IM_CODIGO = 1"));
    lo.edit();
    campo(lo, "LO_VALOR").setValue(1200);
    // A plain post after a successful GravarComComandos. The state stays 'D', so the earlier
    // command was not kept and repeated.
    lo.post();
    EXPECT_EQ(valor(), "1200");
    EXPECT_EQ(estado(), "D");

    // Nothing of the row to apply: the side writes go alone, still all or none.
    lo.edit();
    // No field was changed, so there is no contract row to carry the commands. A failure then
    // comes out as a DataSetError instead of false, and the first command's 'L' is undone with the
    // second.
    EXPECT_THROW(GravarComComandos(lo, {marcar("L", 1), marcar("L", 99)}), ds::DataSetError);
    EXPECT_EQ(estado(), "D");
    // The edit is still open with nothing changed, and a valid command on its own is written and
    // committed.
    EXPECT_TRUE(GravarComComandos(lo, {marcar("L", 1)}));
    EXPECT_EQ(estado(), "L");
}

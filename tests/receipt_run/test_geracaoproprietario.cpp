/*
 * Checks the receipts that pay property owners: rent net of fee, bonus and fine, single entries,
 * instalments, co-owners' shares and the receipts of properties without a contract. Most tests
 * build a Base holding one known contract, change rows by plain SQL, call gerar(), and read
 * receipts, lines and reasons out of the ResultadoExecucao with ReciboDe, Linha and Aluguel.
 * Parameters and the contract list stay in Base::p between runs, so a test that changes a
 * contract's row after a run clears p.contratos first. Two tests go on to load receipts into
 * in-memory data sets, and one calls the guarantee check without a database.
 */
#include "InstalacaoTeste.h"
#include "Reais.h"

#include "platform/core/Dinheiro.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/MemDataSet.h"
#include "platform/data/SqlQuery.h"
#include "receipt_run/GeracaoProprietario.h"
#include "receipt_run/ListaContratos.h"

#include <gtest/gtest.h>

#include <functional>

namespace geracaoproprietario_teste {


// Statements run one by one in list order, so a row can be inserted ahead of those that refer to
// it. A refused statement surfaces as ErroBanco, which TwiceAndNever catches, and the rest of the
// list is then not run.
void Executar(const QSqlDatabase &db, const QStringList &comandos)
{
    for (const QString &sql : comandos)
        SqlQuery::executarDireto(db, sql);
}

// Contract 1 of tenant 20 on property 1 of owner 10 (bank 7 "BANCO DO DONO"):
// rent 1000,00, tenant pays on the 10th, owner on the 15th, billed since
// 01/24, no guarantee, the contract's own fee of 10 %. The agency itemises.
struct Base
{
    // Has to stay declared ahead of `db`: members are initialised in declaration order and `db` is
    // taken from this one. Destruction runs the other way, so the installation outlives the
    // handle.
    InstalacaoTeste instalacao;
    QSqlDatabase db = instalacao.banco();
    // Tests set flags such as recibo, desconsiderarGarantia, acumulado or somenteProprietario here
    // before gerar(). A flag stays on for later runs of the same Base until the test puts it back.
    ParametrosExecucao p;
    // Collects the warnings of all runs of this Base and is not emptied between them, so a count
    // means something only after a known number of runs.
    QStringList avisos;

    Base()
    {
        Executar(db, {
            QStringLiteral("insert into CONFIGURACOES (CF_NOMEIMOB, CF_RECIBO_DESCRIMINAR, CF_DIAPGTOLOC) values ('IMOB', 'S', 5)"),
            QStringLiteral("insert into BANCOS (BN_CODIGO, BN_DESCRICAO) values (7, 'BANCO DO DONO')"),
            QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME, CL_BANCO) values (10, 'DONO', 7)"),
            QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME) values (20, 'INQUILINO')"),
            QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME) values (30, 'SOCIO A')"),
            QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME) values (31, 'SOCIO B')"),
            QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_EXCLUIDO, IM_TAXASPROPRIETARIO, "
                           "IM_COMISSAOLOCACAO) values (1, 'RUA A', 10, 'N', 'N', 10)"),
            QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_PROPRIETARIO, LO_EXCLUIDA, LO_VALOR, "
                           "LO_DIAPGTOLOC, LO_DIAPGTOPROP, LO_DIABASE, LO_DATAINICIOLOCACAO, LO_INICIOCOBRANCA, LO_GARANTIA, "
                           "LO_TAXASIMOVEL, LO_TAXAADM) values (1, 1, 20, 10, 'N', 1000, 10, 15, 1, '2024-01-01', '01/24', 'N', "
                           "'N', 10)"),
        });
        p.mesInicial = p.mesFinal = QStringLiteral("05/24");
        // 1 June is early enough for a bonus on the 05/24 rent to be valid; the rent cases that
        // need a lapsed bonus move the date to 1 July.
        p.pagamento = QDate(2024, 6, 1);
        // The lambda keeps a pointer to this object. A copied Base would go on appending to the
        // first one's list, so tests build it in place and hand it on by reference.
        p.aviso = [this](const QString &texto) { avisos.append(texto); };
    }

    void sql(const QString &comando) { Executar(db, {comando}); }

    // The tenant's settled rent of a month, in receipt `recibo`.
    void pagoPeloLocatario(int recibo, const char *mes, const char *valor = "1000", const char *pago = "1000",
                           const char *multa = "0", int locacao = 1)
    {
        // Header and item must carry the same receipt number, contract and month, so both are
        // filled from the same arguments.
        sql(QStringLiteral("insert into RECIBLOC (RL_CODIGO, RL_LOCACAO, RL_MESREF) values (%1, %2, '%3')").arg(recibo).arg(locacao).arg(mes));
        // The rent is item 1 with type 'A'; a test that adds a line to the same receipt uses item
        // 2. The chained arg() calls fill %1 and %2, the last one fills %3 to %6 together. Amounts
        // go in as bare SQL numbers, so they need a decimal point: "1012.5", not "1012,5".
        sql(QStringLiteral("insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_LOCACAO, DRL_MESREF, DRL_TIPO, DRL_VALOR, DRL_VALORPAGO, "
                           "DRL_MULTA) values (%1, 1, %2, '%3', 'A', %4, %5, %6)")
                .arg(recibo).arg(locacao).arg(mes, valor, pago, multa));
    }

    // An owner's settled rent of a month, as the settlement writes it.
    void pagoAoProprietario(int recibo, const char *mes, int proprietario, int locacao = 1)
    {
        sql(QStringLiteral("insert into RECIBPRO (RP_CODIGO, RP_LOCACAO, RP_MESREF, RP_PROPIETARIO) values (%1, %2, '%3', %4)")
                .arg(recibo).arg(locacao).arg(mes).arg(proprietario));
        // The line names the owner, and a month counts as settled for that owner alone: with owner
        // 10 paid for 04/24, co-owner 30 still gets his April rent in the last test.
        sql(QStringLiteral("insert into DREPRO (DRP_RECIBO, DRP_ITEM, DRP_LOCACAO, DRP_MESREF, DRP_TIPO, DRP_PROPRIETARIO, "
                           "DRP_VALOR) values (%1, 1, %2, '%3', 'A', %4, 1000)")
                .arg(recibo).arg(locacao).arg(mes).arg(proprietario));
    }

    QList<ContratoRecibo> lista(const CondicaoContratos &c)
    {
        SqlQuery q(db);
        // The condition is joined with AND, so the base statement must already have its WHERE.
        // Ordering by property and then contract puts the contracts of one property on adjacent
        // rows, which is how two ended contracts still lead to one property receipt.
        q.setSql(SqlBaseListaRecibos() + QStringLiteral(" AND ") + c.texto + QStringLiteral(" order by IM_CODIGO, LO_CODIGO"));
        for (const auto &[nome, valor] : c.valores)
            q.setParam(nome, valor);
        QList<ContratoRecibo> linhas;
        // open() already stands on the first row, so next() comes at the end of each pass. No rows
        // give an empty list, and gerar() then queries again on its next call.
        for (q.open(); !q.eof(); q.next())
            linhas.append(ContratoDaLinha([&](const QString &campo) { return q.value(campo); }));
        return linhas;
    }

    // A month passed in is stored in `p` and so becomes the default of the next call; null leaves
    // the stored month alone. gerar() after gerar("04/24", "05/24") would therefore cover both
    // months again.
    ResultadoExecucao gerar(const char *de = nullptr, const char *ate = nullptr)
    {
        if (de)
            p.mesInicial = QString::fromLatin1(de);
        if (ate)
            p.mesFinal = QString::fromLatin1(ate);
        // A filled list is kept even if rows or p.recibo have changed since. The "archived
        // meanwhile" case uses this by filling the list before it archives the property. Only the
        // Locacao kind starts from the contract list; the other kinds start from the property
        // list.
        if (p.contratos.isEmpty())
            p.contratos = lista(p.recibo == ParametrosExecucao::Recibo::Locacao ? CondicaoTodas(TipoLista::Locacao)
                                                                                 : CondicaoTodas(TipoLista::Imovel));
        return ExecutarRecibosProprietario(db, p);
    }
};

// In these headers `locatario` holds the client the receipt is made out to: 10 for the main owner,
// 30 or 31 for a co-owner. Pass 0 as `locacao` to find a property's receipt. The pointer leads
// into r.recibos, so it is dead once `r` is assigned again; null means that no such receipt was
// made.
const ReciboEmMemoria *ReciboDe(const ResultadoExecucao &r, int locatario, int locacao = 1)
{
    for (const ReciboEmMemoria &recibo : r.recibos)
        if (recibo.cabecalho.locatario == locatario && recibo.cabecalho.locacao == locacao)
            return &recibo;
    return nullptr;
}

// Compares the start of the description and returns the first hit in item order. "Lanc 1" would
// also hit "Lanc 10", so entry codes within a test must not be prefixes of each other. Without
// `mes` a line of any month will do.
const ItemRecibo *Linha(const ReciboEmMemoria &r, const QString &inicio, const char *mes = nullptr)
{
    for (const ItemRecibo &i : r.itens)
        if (i.descricao.startsWith(inicio) && (!mes || i.mesRef == QLatin1String(mes)))
            return &i;
    return nullptr;
}

// Also finds an adjusted rent, whose "(reajustado)" follows the month, but not the fee and fine
// lines about the same rent, since those start with "* ".
const ItemRecibo *Aluguel(const ReciboEmMemoria &r, const char *mes = "05/24")
{
    return Linha(r, QStringLiteral("Aluguel referente ao mes ") + QLatin1String(mes), mes);
}

// A fragment of the reason is enough. An empty list gives false, so it can be asked of a run
// without reasons.
bool Contem(const QStringList &motivos, const QString &trecho)
{
    return std::any_of(motivos.cbegin(), motivos.cend(), [&](const QString &m) { return m.contains(trecho); });
}

// One row of the rent table. `preparar` alters a fresh Base before the run; the amounts are in
// Brazilian notation and are compared after rounding to the cent.
struct CasoAluguel
{
    const char *nome;
    std::function<void(Base &)> preparar;
    // The rent after bonus and proration but before the fee, such as 900,00 for 1000 with a valid
    // bonus of 100.
    const char *valor;
    // What the owner receives: the rent plus a fine passed on, less the fee. 1000 with a fine of
    // 12,50 and no fee gives 1012,50.
    const char *pago;
    // The fee held in the rent item itself, as a positive amount; the description line shows a fee
    // with a minus sign.
    const char *taxa;
    const char *descricao;
    QStringList linhas;  // "texto=valor" of the description lines, in order
};

TEST(ReciboProprietario, TheRentItemNetOfFeeBonusAndFineByWorkedCases)
{
    // Returns the preparation instead of running it, so a table row can hold it with its own
    // amounts. The inner lambda copies the pointers, which lead to string literals and so outlive
    // this call. The contract's fee is 0 here, so only the fine moves the result.
    const auto pago = [](const char *valor, const char *pagoLoc, const char *multa) {
        return [=](Base &b) {
            b.sql(QStringLiteral("update LOCACOES set LO_REPASSARMULTA = 'S', LO_TAXAADM = 0"));
            b.pagoPeloLocatario(1, "05/24", valor, pagoLoc, multa);
        };
    };
    const auto semTaxa = [](Base &b) {
        b.pagoPeloLocatario(1, "05/24");
        b.sql(QStringLiteral("update LOCACOES set LO_TAXAADM = 0"));
    };
    const CasoAluguel casos[] = {
        {"fine recorded and passed on", pago("1000", "1012.5", "12.5"), "1000,00", "1012,50", "0,00",
         "Aluguel referente ao mes 05/24", {"* Multa e Juros ref aluguel mes 05/24=12,50"}},
        {"overpaid without a fine: the difference is passed on", pago("1000", "1050", "0"), "1000,00", "1050,00", "0,00",
         "Aluguel referente ao mes 05/24", {"* Multa e Juros ref aluguel mes 05/24=50,00"}},
        {"fine not passed on",
         [](Base &b) {
             // LO_REPASSARMULTA stays unset: the tenant paid 1012,50, but the owner gets 1000,00
             // and no fine line.
             b.sql(QStringLiteral("update LOCACOES set LO_TAXAADM = 0"));
             b.pagoPeloLocatario(1, "05/24", "1000", "1012.5", "12.5");
         },
         "1000,00", "1000,00", "0,00", "Aluguel referente ao mes 05/24", {}},
        {"adjusted on the 16th, calendar months, no percentage of its own",
         [&](Base &b) {
             // The contract's own percentage is 0, yet a fee of 10 % is expected once the rent is
             // adjusted, the same rate as the IM_COMISSAOLOCACAO of Base: 105 of 1050, leaving
             // 945.
             semTaxa(b);
             // The month is reckoned as 30 days: 15 days at 1000 / 30 make 500, the other 15 at
             // 1100 / 30 make 550, together 1050,00.
             b.sql(QStringLiteral("update LOCACOES set LO_VALOR = 1100, LO_ULTIMOREAJUSTE = '2024-05-16'"));
             b.sql(QStringLiteral("insert into REAJUSTE (RJ_CODIGO, RJ_LOCACAO, RJ_DATAREAJUSTE, RJ_VALORANTERIOR, RJ_VALORREAJUSTADO) "
                                  "values (1, 1, '2024-05-16', 1000, 1100)"));
         },
         "1050,00", "945,00", "105,00", "Aluguel referente ao mes 05/24 (reajustado)",
         {"* Taxa Adm sobre aluguel mes 05/24=-105,00"}},
        // The property's commission is no second fee on a contract's own percentage.
        {"adjusted, the contract's own 8 %",
         [&](Base &b) {
             semTaxa(b);
             // Same adjusted rent of 1050, now with a percentage in the contract: 8 % is 84,
             // leaving 966. Adding the property's 10 % would take off another 105.
             b.sql(QStringLiteral("update LOCACOES set LO_VALOR = 1100, LO_ULTIMOREAJUSTE = '2024-05-16', LO_TAXAADM = 8"));
             b.sql(QStringLiteral("insert into REAJUSTE (RJ_CODIGO, RJ_LOCACAO, RJ_DATAREAJUSTE, RJ_VALORANTERIOR, RJ_VALORREAJUSTADO) "
                                  "values (1, 1, '2024-05-16', 1000, 1100)"));
         },
         "1050,00", "966,00", "84,00", "Aluguel referente ao mes 05/24 (reajustado)",
         {"* Taxa Adm sobre aluguel mes 05/24=-84,00"}},
        {"starts on the 10th and ends on the 20th of a 30-day month",
         [&](Base &b) {
             // First and last day both count: 10 to 20 June are 11 days, and 1000 / 30 × 11 is
             // 366,67.
             b.sql(QStringLiteral("update LOCACOES set LO_DATAINICIOLOCACAO = '2024-06-10', LO_DATAFIMLOCACAO = '2024-06-20', "
                                  "LO_INICIOCOBRANCA = '06/24', LO_TAXAADM = 0"));
             b.pagoPeloLocatario(1, "06/24");
             // The loop calls gerar() without months, so a case in another month has to set both
             // ends in `p`.
             b.p.mesInicial = b.p.mesFinal = QStringLiteral("06/24");
         },
         "366,67", "366,67", "0,00", "Aluguel referente ao mes 06/24", {}},
        {"property's fee of 10 %",
         [](Base &b) {
             b.pagoPeloLocatario(1, "05/24");
             // With LO_TAXASIMOVEL 'S' and no percentage in the contract, the rate comes from the
             // property: 10 % of 1000 is 100.
             b.sql(QStringLiteral("update LOCACOES set LO_TAXASIMOVEL = 'S', LO_TAXAADM = null"));
         },
         "1000,00", "900,00", "100,00", "Aluguel referente ao mes 05/24", {"* Taxa Adm sobre aluguel mes 05/24=-100,00"}},
        {"property's fee in the extra-fee month",
         [](Base &b) {
             b.pagoPeloLocatario(1, "05/24");
             b.sql(QStringLiteral("update LOCACOES set LO_TAXASIMOVEL = 'S', LO_TAXAADM = null"));
             // The extra 5 points are added to the property's 10 because CF_MES13 names May, the
             // month of the run: 15 % of 1000 is 150, leaving 850.
             b.sql(QStringLiteral("update IMOVEIS set IM_TAXA13 = 5"));
             b.sql(QStringLiteral("update CONFIGURACOES set CF_MES13 = 'MAIO'"));
         },
         "1000,00", "850,00", "150,00", "Aluguel referente ao mes 05/24", {"* Taxa Adm sobre aluguel mes 05/24=-150,00"}},
        {"contract's 8 %, bonus not valid",
         [](Base &b) {
             b.pagoPeloLocatario(1, "05/24");
             b.sql(QStringLiteral("update LOCACOES set LO_TAXAADM = 8"));
             b.p.pagamento = QDate(2024, 7, 1);  // after the due day: no bonus
         },
         "1000,00", "920,00", "80,00", "Aluguel referente ao mes 05/24", {"* Taxa Adm sobre aluguel mes 05/24=-80,00"}},
        {"contract's 8 % in the extra-fee month with a bonus of 100",
         [](Base &b) {
             b.pagoPeloLocatario(1, "05/24");
             // The bonus has lapsed, so the rent stays 1000. The fee of 125 is 80, or 8 % of 1000,
             // plus 45, which equals 5 % of the 900 left after the bonus. The description line
             // carries the 80 alone.
             b.sql(QStringLiteral("update LOCACOES set LO_TAXAADM = 8, LO_DESCONTOVALOR = 100"));
             b.sql(QStringLiteral("update IMOVEIS set IM_TAXA13 = 5"));
             b.sql(QStringLiteral("update CONFIGURACOES set CF_MES13 = 'MAIO'"));
             b.p.pagamento = QDate(2024, 7, 1);  // after the due day: no bonus
         },
         "1000,00", "875,00", "125,00", "Aluguel referente ao mes 05/24", {"* Taxa Adm sobre aluguel mes 05/24=-80,00"}},
        {"fee amount 90 with a valid bonus of 100, original value shown",
         [](Base &b) {
             b.pagoPeloLocatario(1, "05/24");
             // The default payment date keeps the bonus valid: 1000 − 100 = 900, and 900 − 90 =
             // 810 for the owner.
             b.sql(QStringLiteral("update LOCACOES set LO_TAXAADMVALOR = 90, LO_DESCONTOVALOR = 100"));
             // This switch brings in the two [INFO] lines. They precede the fee line and change no
             // amount.
             b.sql(QStringLiteral("update CONFIGURACOES set CF_EXIBIRVALORORIGINAL = 'S'"));
         },
         "900,00", "810,00", "90,00", "Aluguel referente ao mes 05/24",
         {"* [INFO] Valor original da locação=1.000,00", "* [INFO] Valor da bonificação=100,00",
          "* Taxa Adm sobre aluguel mes 05/24=-90,00"}},
    };
    for (const CasoAluguel &c : casos) {
        // A new Base for each row keeps the rows and flags of one case out of the next. A failed
        // ASSERT ends the whole test, so the cases after it do not run; a failed EXPECT lets them
        // go on.
        Base b;
        c.preparar(b);
        const ResultadoExecucao r = b.gerar();
        const ReciboEmMemoria *recibo = ReciboDe(r, 10);
        ASSERT_NE(recibo, nullptr) << c.nome << "\n" << r.motivos.join(u'\n').toStdString();
        // The rent has to be the receipt's first item, ahead of its description lines.
        const ItemRecibo &a = recibo->itens.first();
        EXPECT_EQ(a.tipo, "A") << c.nome;
        EXPECT_EQ(a.descricao, QString::fromUtf8(c.descricao)) << c.nome;
        EXPECT_EQ(a.valor.rounded2(), Reais(c.valor)) << c.nome;
        EXPECT_EQ(a.valorPago.rounded2(), Reais(c.pago)) << c.nome;
        EXPECT_EQ(Currency::fromVariant(a.taxaAdmValor).rounded2(), Reais(c.taxa)) << c.nome;
        QStringList linhas;
        // Type 'D' marks the lines that explain the rent. Comparing the whole list also catches a
        // line too many or one in the wrong order.
        for (const ItemRecibo &i : recibo->itens)
            if (i.tipo == u"D")
                linhas.append(i.descricao + u'=' + i.valor.rounded2().toBr());
        EXPECT_EQ(linhas, c.linhas) << c.nome;
        // The header's total is the rent's net amount alone. The description lines explain what
        // has already been taken off; adding the fee line of −100 to a net 900 would give 800.
        EXPECT_EQ(recibo->cabecalho.valorPago, a.valorPago.rounded2()) << c.nome;
    }
}

TEST(ReciboProprietario, AnotherBaseDaysAdjustmentLeavesItsSecondPartUnrounded)
{
    Base b;
    b.pagoPeloLocatario(1, "05/24");
    // With base day 10, the adjustment on the 20th falls 10 days into the contract's month, so 10
    // days go at the old rent and 20 at the new: 333,33 + 733,3333 = 1066,6633. The check leaves
    // out rounded2(), because those last two decimals are what it is about.
    b.sql(QStringLiteral("update LOCACOES set LO_DIABASE = 10, LO_VALOR = 1100, LO_ULTIMOREAJUSTE = '2024-05-20'"));
    b.sql(QStringLiteral("insert into REAJUSTE (RJ_CODIGO, RJ_LOCACAO, RJ_DATAREAJUSTE, RJ_VALORANTERIOR, RJ_VALORREAJUSTADO) "
                         "values (1, 1, '2024-05-20', 1000, 1100)"));
    const ResultadoExecucao r = b.gerar();
    const ItemRecibo *aluguel = Aluguel(*ReciboDe(r, 10));
    ASSERT_NE(aluguel, nullptr);
    // 1000 / 30 × 10 rounded, 1100 / 30 × 20 as it is.
    EXPECT_EQ(aluguel->valor, *Currency::parseSql(QStringLiteral("1066.6633")));
    EXPECT_EQ(aluguel->descricao, "Aluguel referente ao mes 05/24 (reajustado)");
}

TEST(ReciboProprietario, HeaderDueDateAndPayoutBank)
{
    Base b;
    b.pagoPeloLocatario(1, "05/24");
    // Three settings checked by one run: 'P' moves the owner's due date from June to July, the
    // bank comes from client 10 (CL_BANCO 7), and the block until 06/24 covers the month 05/24.
    b.sql(QStringLiteral("update LOCACOES set LO_MESVENCPROP = 'P', LO_PAGAMENTOCLILOC = 'C', LO_BLOQUEIOPROPMES = '06/24'"));
    const ResultadoExecucao r = b.gerar();
    const ReciboEmMemoria *recibo = ReciboDe(r, 10);
    ASSERT_NE(recibo, nullptr);
    EXPECT_EQ(recibo->itens.first().vencimento, QDate(2024, 7, 15)) << "owner's day, a month later";
    EXPECT_EQ(recibo->cabecalho.bancoRepasseProp, "BANCO DO DONO");
    EXPECT_EQ(recibo->cabecalho.mesRef, "05/24");
    EXPECT_EQ(recibo->cabecalho.nomeProprietario, "DONO");
    EXPECT_EQ(recibo->cabecalho.nomeLocatario, "INQUILINO");
    EXPECT_TRUE(Contem(r.motivos, QStringLiteral("Bloqueado até - 06/24"))) << "blocked, made all the same";
}

// The steps share one database and build on each other, so moving or removing one changes what the
// later ones test.
TEST(ReciboProprietario, MonthsLeftOutGiveTheirReasonsAndStillTheirEntries)
{
    Base b;
    b.pagoPeloLocatario(1, "04/24");
    // This debit needs no paid rent. It is listed in 05/24 although that month's rent is held
    // back, and it comes out as −100,00.
    b.sql(QStringLiteral("insert into LANCPRO (LP_CODIGO, LP_LOCACAO, LP_MESREF, LP_TIPO, LP_DESCRICAO, LP_DEBCRED, LP_VALOR) "
                         "values (1, 1, '05/24', 'L', 'Reparo', 'D', 100)"));
    ResultadoExecucao r = b.gerar("04/24", "05/24");
    const ReciboEmMemoria *recibo = ReciboDe(r, 10);
    ASSERT_NE(recibo, nullptr);
    EXPECT_NE(Aluguel(*recibo, "04/24"), nullptr);
    EXPECT_EQ(Aluguel(*recibo, "05/24"), nullptr) << "the tenant has not paid 05/24";
    ASSERT_NE(Linha(*recibo, QStringLiteral("Reparo")), nullptr);
    EXPECT_EQ(Linha(*recibo, QStringLiteral("Reparo"))->valorPago, Reais("-100,00"));
    // Only 05/24 may give a reason; the paid 04/24 adds none.
    ASSERT_EQ(r.motivos.size(), 1);
    EXPECT_TRUE(r.motivos[0].contains(QStringLiteral("05/24 não liberado pois recibo locatário não foi quitado")));

    // A contract without the guarantee flag is no guaranteed contract.
    b.sql(QStringLiteral("update LOCACOES set LO_GARANTIA = null"));
    b.p.contratos.clear();
    r = b.gerar("05/24", "05/24");
    // The receipt can be dereferenced unchecked because the "Reparo" entry of 05/24 still produces
    // one; only the rent is missing from it.
    EXPECT_EQ(Aluguel(*ReciboDe(r, 10)), nullptr);

    // Before the first month charged: its reason; a run ending before it: nothing.
    b.p.contratos.clear();
    // Stays on to the end of the test, so the refusals further down come from the lease itself and
    // not from an unpaid tenant receipt.
    b.p.desconsiderarGarantia = true;
    b.sql(QStringLiteral("update LOCACOES set LO_INICIOCOBRANCA = '05/24'"));
    r = b.gerar("04/24", "05/24");
    EXPECT_TRUE(Contem(r.motivos, QStringLiteral("menor do que o mês de início de cobrança")));
    EXPECT_NE(Aluguel(*ReciboDe(r, 10)), nullptr) << "\"Desconsiderar Garantia\" pays the unpaid month";
    // The list need not be cleared, as the contract has not changed since the last run. This range
    // ends before 05/24, the first month charged, and passes without a word, while the range above
    // reached that month and so named 04/24 as too early.
    r = b.gerar("03/24", "04/24");
    EXPECT_TRUE(r.recibos.isEmpty());
    EXPECT_TRUE(r.motivos.isEmpty());

    // Ended and terminated contracts.
    b.p.contratos.clear();
    // The first charged month goes back to 01/24, so that 05/24 is refused for lying after the
    // lease's end and not for coming too early.
    b.sql(QStringLiteral("update LOCACOES set LO_INICIOCOBRANCA = '01/24', LO_DATAFIMLOCACAO = '2024-04-30'"));
    r = b.gerar("05/24", "05/24");
    EXPECT_TRUE(Contem(r.motivos, QStringLiteral("não está entre o início(01/01/2024) e fim(30/04/2024)")));
    b.sql(QStringLiteral("update LOCACOES set LO_CONTRATORESCINDIDO = 'S'"));
    b.p.contratos.clear();
    // April still lies within the lease, which ends on 30/04, so the termination flag is the only
    // thing left to refuse it.
    r = b.gerar("04/24", "04/24");
    EXPECT_TRUE(Contem(r.motivos, QStringLiteral("contrato se encontra rescindido")));
}

TEST(ReciboProprietario, GuaranteePeriodOnItsFourBranches)
{
    // Contract and loaded data are filled by hand, so this test needs no Base and can set the
    // newest tenant receipt directly.
    ContratoRecibo c;
    c.codigo = 1;
    c.inicioCobranca = QStringLiteral("01/24");
    c.inicioLocacao = QDate(2024, 1, 1);
    c.garantiaPeriodo = 2;
    c.motivo.codigo = 1;
    DadosProprietario d;
    QStringList motivos;
    // Captures by reference, so later changes to `c` and `d` count in the next call. Each refusal
    // appends to `motivos`, which is why the list is cleared before its size is checked.
    const auto coberto = [&](const char *mes) { return VerificarPeriodoGarantia(c, d, QString::fromLatin1(mes), QStringLiteral("DONO"), motivos); };

    // No tenant receipt yet: N months from the first charged month, that
    // one included (3 from 01/25 cover 01/25 to 03/25).
    const struct
    {
        int periodo;
        const char *mes;
        bool coberto;
    } semRecibo[] = {
        {3, "01/25", true}, {3, "03/25", true}, {3, "04/25", false}, {1, "01/25", true},
        {1, "02/25", false}, {0, "01/25", false}, {2, "12/25", false},
    };
    // The table runs on a lease charged from 01/25; start and period are put back afterwards for
    // the checks in 2024.
    c.inicioCobranca = QStringLiteral("01/25");
    for (const auto &caso : semRecibo) {
        c.garantiaPeriodo = caso.periodo;
        motivos.clear();
        EXPECT_EQ(coberto(caso.mes), caso.coberto) << caso.periodo << " " << caso.mes;
        // A covered month must stay silent and a refused one must give exactly one reason, so a
        // doubled message fails too.
        EXPECT_EQ(motivos.size(), caso.coberto ? 0 : 1) << caso.periodo << " " << caso.mes;
    }
    c.garantiaPeriodo = 2;
    c.inicioCobranca = QStringLiteral("01/24");
    motivos.clear();
    // Two months from 01/24, that month included, cover 01/24 and 02/24; 03/24 is the first one
    // refused.
    EXPECT_FALSE(coberto("03/24"));
    ASSERT_EQ(motivos.size(), 1);
    EXPECT_TRUE(motivos[0].startsWith(QStringLiteral("Locação 1, DONO: Recibo com mês de referência 03/24 não liberado")));

    // The newest receipt covers 03/24: every month up to it.
    d.ultimoReciboLocatario[1] = {QStringLiteral("03/24")};
    EXPECT_TRUE(coberto("02/24"));
    EXPECT_TRUE(coberto("03/24"));
    // After it: up to two months later.
    d.ultimoReciboLocatario[1] = {QStringLiteral("01/24")};
    // Counted from a receipt, the period starts with the month after it: 01/24 and 2 months reach
    // 03/24. Without a receipt the same two months ended at 02/24, because there the first month
    // counts itself.
    EXPECT_TRUE(coberto("02/24"));
    EXPECT_TRUE(coberto("03/24"));
    motivos.clear();
    EXPECT_FALSE(coberto("04/24"));
    EXPECT_EQ(motivos.size(), 1);
}

TEST(ReciboProprietario, GuaranteedContractPaysTheMonthsOfItsPeriod)
{
    Base b;
    // The same reckoning through a whole run: with the tenant's last receipt at 01/24, a period of
    // 2 pays 02/24 and 03/24 and stops before 04/24.
    b.sql(QStringLiteral("update LOCACOES set LO_GARANTIA = 'S', LO_GARANTIA_PERIODO = 2"));
    b.pagoPeloLocatario(1, "01/24");
    const ResultadoExecucao r = b.gerar("02/24", "04/24");
    const ReciboEmMemoria *recibo = ReciboDe(r, 10);
    ASSERT_NE(recibo, nullptr);
    EXPECT_NE(Aluguel(*recibo, "02/24"), nullptr);
    EXPECT_NE(Aluguel(*recibo, "03/24"), nullptr);
    EXPECT_EQ(Aluguel(*recibo, "04/24"), nullptr);
    // Both reasons belong to 04/24, first the unpaid tenant receipt and then the guarantee period.
    // The two guaranteed months give none, although the tenant has not paid them either.
    ASSERT_EQ(r.motivos.size(), 2);
    EXPECT_TRUE(r.motivos[0].contains(QStringLiteral("04/24 não liberado pois recibo locatário não foi quitado")));
    EXPECT_TRUE(r.motivos[1].contains(QStringLiteral("04/24 não gerado pois não se encontra no período de garantia")));
}


// An owner entry of contract 1 (or of a property when `locacao` is 0).
QString LancPro(int codigo, const char *mes, const char *debCred, const char *valor, const char *extra = "",
                const char *extraValores = "", int locacao = 1)
{
    // `extra` adds columns and `extraValores` their values; both must start with a comma and hold
    // the same number of entries. Each arg() fills the lowest marker left, so the order of the
    // calls matters. %2 occurs twice, which makes the description "Lanc " plus the code, the text
    // by which tests find the line.
    return QStringLiteral("insert into LANCPRO (LP_CODIGO, LP_LOCACAO, LP_MESREF, LP_TIPO, LP_DESCRICAO, LP_DEBCRED, LP_VALOR, "
                          "LP_VENCIMENTO%1) values (%2, %3, '%4', 'L', 'Lanc %2', '%5', %6, '2024-06-20'%7)")
        .arg(QString::fromLatin1(extra)).arg(codigo)
        .arg(locacao ? QString::number(locacao) : QStringLiteral("null"))
        .arg(QString::fromLatin1(mes), QString::fromLatin1(debCred), QString::fromLatin1(valor), QString::fromLatin1(extraValores));
}

// A schedule of contract 1: 10 instalments of `valor` from 03/24, due on the 10th, numbered.
QString LancPrg(int codigo, const char *locProp, const char *debCred, const char *valor, const char *extra = "",
                const char *extraValores = "")
{
    // The first instalment belongs to 03/24 and falls due on 10/04/2024, a month later. So 05/24
    // is instalment 3 of 10, due on 10/06/2024. LLP_CONTRPARC 'S' puts "Parcela 3/10" in the text.
    // The two extra arguments work as in LancPro.
    return QStringLiteral("insert into LANCPRG (LLP_CODIGO, LLP_LOCACAO, LLP_LOCPROP, LLP_DEBCRED, LLP_VALOR, LLP_DESCRICAO, "
                          "LLP_MESANOINI, LLP_QUANTPARC, LLP_VENCIMENTO, LLP_CONTRPARC%1) values (%2, 1, '%3', '%4', %5, 'Obra', "
                          "'03/24', 10, '2024-04-10', 'S'%6)")
        .arg(QString::fromLatin1(extra)).arg(codigo)
        .arg(QString::fromLatin1(locProp), QString::fromLatin1(debCred), QString::fromLatin1(valor), QString::fromLatin1(extraValores));
}

TEST(ReciboProprietario, OwnerEntriesWithSignFeeAndPassOnWithholding)
{
    Base b;
    b.pagoPeloLocatario(1, "05/24");
    // The fee comes off the credit: 200 − 16 = 184, with the 16 also kept in taxaAdmValor.
    b.sql(LancPro(1, "05/24", "C", "200", ", LP_TAXAADM, LP_TAXAADMOPCAO, LP_TAXAADMPORCENTAGEM", ", 'S', 'P', 7.5"));
    // LP_TAXAADMSO 'S' settles the fee alone: the line still shows 200,00, but its paid amount is
    // −16,00.
    b.sql(LancPro(2, "05/24", "C", "200", ", LP_TAXAADM, LP_TAXAADMSO, LP_TAXAADMOPCAO, LP_TAXAADMPORCENTAGEM",
                  ", 'S', 'S', 'P', 7.5"));
    b.sql(LancPro(3, "05/24", "D", "100"));
    b.sql(LancPro(4, "05/24", "D", "40", ", LP_DIVIDIRPART, LP_PARTICIPANTE", ", 'S', 30"));
    // Passed on from tenant entries: one still pending, one of another contract.
    b.sql(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA) values (2, 1, 20, 'S')"));
    b.sql(QStringLiteral("insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_MESREF, LL_DESCRICAO, LL_VALOR, LL_CODLANCREPASSE) "
                         "values (1, 1, '05/24', 'Conserto', 80, 501)"));
    b.sql(QStringLiteral("insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_MESREF, LL_DESCRICAO, LL_VALOR, LL_CODLANCREPASSE) "
                         "values (2, 2, '05/24', 'Pintura', 60, 502)"));
    // Entry 5 waits for tenant entry 501, still pending in LANCLOC. Entry 6 points to 502, which
    // belongs to contract 2, so it is left out and draws the warning checked below.
    b.sql(LancPro(5, "05/24", "C", "80", ", LP_CODLANCREPASSE", ", 501"));
    b.sql(LancPro(6, "05/24", "C", "60", ", LP_CODLANCREPASSE", ", 502"));
    // Linked to the same pending 501 as entry 5, but LP_COMGARANTIA 'S' pays it without waiting
    // for the tenant.
    b.sql(LancPro(7, "05/24", "C", "30", ", LP_CODLANCREPASSE, LP_COMGARANTIA", ", 501, 'S'"));
    // An ended month cuts the entries after it.
    ResultadoExecucao r = b.gerar();
    const ReciboEmMemoria *recibo = ReciboDe(r, 10);
    ASSERT_NE(recibo, nullptr);
    struct Esperado { const char *texto; const char *valor; const char *pago; };
    const Esperado esperados[] = {{"Lanc 1", "200,00", "184,00"}, {"Lanc 2", "200,00", "-16,00"}, {"Lanc 3", "-100,00", "-100,00"},
                                  {"Lanc 7", "30,00", "30,00"}};
    for (const Esperado &e : esperados) {
        const ItemRecibo *l = Linha(*recibo, QString::fromLatin1(e.texto));
        ASSERT_NE(l, nullptr) << e.texto;
        EXPECT_EQ(l->valor, Reais(e.valor)) << e.texto;
        EXPECT_EQ(l->valorPago, Reais(e.pago)) << e.texto;
    }
    EXPECT_EQ(Currency::fromVariant(Linha(*recibo, QStringLiteral("Lanc 1"))->taxaAdmValor), Reais("16,00"));
    EXPECT_EQ(Linha(*recibo, QStringLiteral("Lanc 4")), nullptr) << "a co-owner's entry";
    EXPECT_EQ(Linha(*recibo, QStringLiteral("Lanc 5")), nullptr) << "withheld while the tenant entry is pending";
    EXPECT_EQ(Linha(*recibo, QStringLiteral("Lanc 6")), nullptr);
    ASSERT_EQ(b.avisos.size(), 1) << "the two linked entries name different contracts";
    EXPECT_EQ(b.avisos[0], "Atenção, revise o lançamento locatário com repasse ao proprietário \r\rLanc Loc 2:  Pintura    "
                           "(Cód Repasse - 502) \rLanc Pro 1:  Lanc 6    (Cód Repasse - 502) \restão interligados.\r\r"
                           "Por favor, refaça os dois lançamentos!");
    // This reference and `recibo` lead into `r`, so the first run has to be checked completely
    // before `r` is assigned again.
    const ItemRecibo &aluguel = recibo->itens.first();
    // With the rent at number n, its one description line takes n + 1, and n + 2 is set aside for
    // a fine although none was charged; the first entry gets n + 3.
    EXPECT_EQ(Linha(*recibo, QStringLiteral("Lanc 1"))->item, aluguel.item + 3) << "after the numbers of the rent, its description lines and its fine line";

    // Once the tenant entry is settled the owner entry is listed; so it is at
    // once with "Desconsiderar Garantia".
    b.sql(QStringLiteral("delete from LANCLOC where LL_CODIGO = 1"));
    r = b.gerar();
    EXPECT_NE(Linha(*ReciboDe(r, 10), QStringLiteral("Lanc 5")), nullptr);
    b.sql(QStringLiteral("insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_MESREF, LL_DESCRICAO, LL_VALOR, LL_CODLANCREPASSE) "
                         "values (1, 1, '05/24', 'Conserto', 80, 501)"));
    b.p.desconsiderarGarantia = true;
    r = b.gerar();
    EXPECT_NE(Linha(*ReciboDe(r, 10), QStringLiteral("Lanc 5")), nullptr);

    // The end of the lease in April cuts May's entries.
    b.sql(QStringLiteral("update LOCACOES set LO_DATAFIMLOCACAO = '2024-04-15' where LO_CODIGO = 1"));
    b.p.contratos.clear();
    r = b.gerar();
    // Not merely a receipt without entries: with the rent and all of May's entries cut, none is
    // made at all.
    EXPECT_EQ(ReciboDe(r, 10), nullptr);
}

TEST(ReciboProprietario, InstalmentsByMonthSignShareAndProration)
{
    struct Caso
    {
        const char *nome;
        std::function<void(Base &)> preparar;
        const char *mes;
        const char *descricao;  // nullptr: no instalment
        const char *valor;
        QDate vencimento;
    };
    // Settles 01/24 to 05/24 in receipts 1 to 5, so receipt 5 is May's; the tenant instalment
    // cases add their item 2 to it. The padding to two digits gives "01/24". qPrintable points
    // into a temporary string that lives until the call has ended.
    const auto pago = [](Base &b) {
        for (int i = 1; i <= 5; ++i)
            b.pagoPeloLocatario(i, qPrintable(QStringLiteral("%1/24").arg(i, 2, 10, QLatin1Char('0'))));
    };
    const Caso casos[] = {
        {"owner credit, numbered", [&](Base &b) { pago(b); b.sql(LancPrg(1, "P", "C", "90")); }, "05/24",
         "Obra - Parcela 3/10", "90,00", QDate(2024, 6, 10)},
        {"owner debit", [&](Base &b) { pago(b); b.sql(LancPrg(1, "P", "D", "90")); }, "05/24", "Obra - Parcela 3/10", "-90,00",
         QDate(2024, 6, 10)},
        {"before its first month", [&](Base &b) { pago(b); b.sql(LancPrg(1, "P", "C", "90")); }, "02/24", nullptr, nullptr, {}},
        {"tenant debit passed on is a credit", [&](Base &b) {
             pago(b);
             // For a tenant's schedule passed on, the sign turns round: what the tenant is debited
             // is credited to the owner. It also needs proof that the tenant paid it, the DRELOC
             // line with DRL_LANCPRG 1 below; the case without that line expects no instalment.
             b.sql(LancPrg(1, "L", "D", "90", ", LLP_REPASSAR", ", 'S'"));
             b.sql(QStringLiteral("insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_LOCACAO, DRL_MESREF, DRL_TIPO, DRL_LANCPRG, "
                                  "DRL_VALORPAGO) values (5, 2, 1, '05/24', 'L', 1, 90)"));
         }, "05/24", "Obra - Parcela 3/10", "90,00", QDate(2024, 6, 10)},
        {"tenant credit passed on is a debit", [&](Base &b) {
             pago(b);
             // The mirror case: a credit given to the tenant is taken from the owner, so 90
             // becomes −90.
             b.sql(LancPrg(1, "L", "C", "90", ", LLP_REPASSAR", ", 'S'"));
             b.sql(QStringLiteral("insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_LOCACAO, DRL_MESREF, DRL_TIPO, DRL_LANCPRG, "
                                  "DRL_VALORPAGO) values (5, 2, 1, '05/24', 'L', 1, 90)"));
         }, "05/24", "Obra - Parcela 3/10", "-90,00", QDate(2024, 6, 10)},
        {"tenant instalment not paid by the tenant", [&](Base &b) {
             pago(b);
             b.sql(LancPrg(1, "L", "D", "90", ", LLP_REPASSAR", ", 'S'"));
         }, "05/24", nullptr, nullptr, {}},
        {"owner instalment of a month the tenant has not paid", [&](Base &b) {
             b.pagoPeloLocatario(1, "04/24");
             b.sql(LancPrg(1, "P", "C", "90"));
             b.sql(LancPro(9, "05/24", "C", "1"));  // a receipt all the same
         }, "05/24", nullptr, nullptr, {}},
        {"the same, guaranteed", [&](Base &b) {
             // There is no tenant receipt here at all; the guarantee flag alone releases the
             // instalment that the previous case held back.
             b.sql(QStringLiteral("update LOCACOES set LO_GARANTIA = 'S'"));
             b.sql(LancPrg(1, "P", "C", "90"));
         }, "05/24", "Obra - Parcela 3/10", "90,00", QDate(2024, 6, 10)},
        {"all owners, main owner's share with co-owners of 25 and 25", [&](Base &b) {
             pago(b);
             // LLP_TODOSPROPRIETARIOS shares the instalment. The main owner takes what the others
             // leave, 100 − 25 − 25 = 50 % of 300, and the text shows that percentage.
             b.sql(LancPrg(1, "P", "C", "300", ", LLP_TODOSPROPRIETARIOS", ", 'S'"));
             b.sql(QStringLiteral("insert into IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE, IP_PERCENTUAL) values (1, 30, 25)"));
             b.sql(QStringLiteral("insert into IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE, IP_PERCENTUAL) values (1, 31, 25)"));
         }, "05/24", "Obra (50%) - Parcela 3/10", "150,00", QDate(2024, 6, 10)},
        {"start on day 11 of a 30-day month", [&](Base &b) {
             // 11 to 30 April are 20 of 30 days: 90 × 20 / 30 = 60. The guarantee flag stands in
             // for the tenant's payment of April.
             b.sql(QStringLiteral("update LOCACOES set LO_DATAINICIOLOCACAO = '2024-04-11', LO_INICIOCOBRANCA = '04/24', "
                                  "LO_GARANTIA = 'S'"));
             b.sql(LancPrg(1, "P", "C", "90"));
         }, "04/24", "Obra - Parcela 2/10 (proporcional - início loc)", "60,00", QDate(2024, 5, 10)},
        {"start on day 11, all owners, co-owner of 25",
         [&](Base &b) {
             b.sql(QStringLiteral("update LOCACOES set LO_DATAINICIOLOCACAO = '2024-04-11', LO_INICIOCOBRANCA = '04/24', "
                                  "LO_GARANTIA = 'S'"));
             // Share and proration both apply: 75 % of 90 is 67,50, and 20 of 30 days of that are
             // 45,00.
             b.sql(LancPrg(1, "P", "C", "90", ", LLP_TODOSPROPRIETARIOS", ", 'S'"));
             b.sql(QStringLiteral("insert into IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE, IP_PERCENTUAL) values (1, 30, 25)"));
         }, "04/24", "Obra (75%) - Parcela 2/10 (proporcional - início loc)", "45,00", QDate(2024, 5, 10)},
        {"lease ending on 30/01: no February instalment",
         [&](Base &b) {
             // Three instalments start in 01/25, so 02/25 would be the second, but the lease ended
             // on 30 January.
             b.sql(QStringLiteral("update LOCACOES set LO_DATAFIMLOCACAO = '2025-01-30', LO_GARANTIA = 'S', LO_CONTRATORESCINDIDO = 'S'"));
             b.sql(QStringLiteral("insert into LANCPRG (LLP_CODIGO, LLP_LOCACAO, LLP_LOCPROP, LLP_DEBCRED, LLP_VALOR, LLP_DESCRICAO, "
                                  "LLP_MESANOINI, LLP_QUANTPARC, LLP_VENCIMENTO) values (1, 1, 'P', 'C', 90, 'Obra', '01/25', 3, '2025-02-10')"));
             b.sql(LancPro(9, "02/25", "C", "1"));
         }, "02/25", nullptr, nullptr, {}},
    };
    for (const Caso &c : casos) {
        Base b;
        c.preparar(b);
        const ResultadoExecucao r = b.gerar(c.mes, c.mes);
        const ReciboEmMemoria *recibo = ReciboDe(r, 10);
        const ItemRecibo *parcela = nullptr;
        // A run without a receipt also meets a row that expects no instalment. The line is
        // recognised by its schedule code, because the text changes with share, number and
        // proration.
        if (recibo)
            for (const ItemRecibo &i : recibo->itens)
                if (i.lancPrg.toInt() == 1)
                    parcela = &i;
        if (!c.descricao) {
            EXPECT_EQ(parcela, nullptr) << c.nome;
            continue;
        }
        ASSERT_NE(parcela, nullptr) << c.nome << "\n" << r.motivos.join(u'\n').toStdString();
        EXPECT_EQ(parcela->descricao, QString::fromUtf8(c.descricao)) << c.nome;
        EXPECT_EQ(parcela->valor.rounded2(), Reais(c.valor)) << c.nome;
        EXPECT_EQ(parcela->valorPago.rounded2(), Reais(c.valor)) << c.nome;
        EXPECT_EQ(parcela->vencimento, c.vencimento) << c.nome;
    }
}


// Adds co-owner 30 and, unless `bb` is null, co-owner 31 to property 1. The percentages become
// bare SQL numbers and need a decimal point. Their sum is not limited here; tests also pass sums
// of 100 and 110.
void CoProprietarios(Base &b, const char *a, const char *bb)
{
    b.sql(QStringLiteral("insert into IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE, IP_PERCENTUAL) values (1, 30, %1)").arg(a));
    if (bb)
        b.sql(QStringLiteral("insert into IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE, IP_PERCENTUAL) values (1, 31, %1)").arg(bb));
}

// One line of text per item: number, description, amount, paid amount. Description and amounts go
// through a single arg() call, so a percent sign inside a description such as "Telhado (60%)" is
// not searched for markers again.
QStringList Linhas(const ReciboEmMemoria &r)
{
    QStringList linhas;
    for (const ItemRecibo &i : r.itens)
        linhas.append(QStringLiteral("%1 %2 %3 %4").arg(i.item).arg(i.descricao, i.valor.rounded2().toBr(), i.valorPago.rounded2().toBr()));
    return linhas;
}

TEST(ReciboCoProprietario, RentSharesWithFeeLinesAndTheMainOwnersShare)
{
    struct Caso
    {
        const char *nome;
        const char *a, *b;
        // The expected Linhas() of owner 10 and of co-owners 30 and 31, description lines
        // included.
        QStringList principal, socioA, socioB;
    };
    // Each owner bears 10 % of his own share: with 30 and 20 the main owner keeps 50 %, so 500
    // less 50 is 450. With 60 and 50 he is left with −10 %: a rent of −100 and a fee of +10, so
    // −90. The fee lines have a paid amount of 0 because the rent line is already net.
    const Caso casos[] = {
        {"30 and 20", "30", "20",
         {"1 Aluguel referente ao mes 05/24 500,00 450,00", "2 * Taxa Adm sobre aluguel mes 05/24 -50,00 0,00"},
         {"1 Aluguel referente ao mes 05/24 300,00 270,00", "2 * Taxa Adm sobre aluguel mes 05/24 -30,00 0,00"},
         {"1 Aluguel referente ao mes 05/24 200,00 180,00", "2 * Taxa Adm sobre aluguel mes 05/24 -20,00 0,00"}},
        {"summing 100: the main owner keeps his lines at 0", "60", "40",
         {"1 Aluguel referente ao mes 05/24 0,00 0,00", "2 * Taxa Adm sobre aluguel mes 05/24 0,00 0,00"},
         {"1 Aluguel referente ao mes 05/24 600,00 540,00", "2 * Taxa Adm sobre aluguel mes 05/24 -60,00 0,00"},
         {"1 Aluguel referente ao mes 05/24 400,00 360,00", "2 * Taxa Adm sobre aluguel mes 05/24 -40,00 0,00"}},
        {"over 100: the main owner's share is negative", "60", "50",
         {"1 Aluguel referente ao mes 05/24 -100,00 -90,00", "2 * Taxa Adm sobre aluguel mes 05/24 10,00 0,00"},
         {"1 Aluguel referente ao mes 05/24 600,00 540,00", "2 * Taxa Adm sobre aluguel mes 05/24 -60,00 0,00"},
         {"1 Aluguel referente ao mes 05/24 500,00 450,00", "2 * Taxa Adm sobre aluguel mes 05/24 -50,00 0,00"}},
    };
    for (const Caso &c : casos) {
        Base b;
        b.pagoPeloLocatario(1, "05/24");
        // Takes the fee from the property's commission of 10 % instead of the contract.
        b.sql(QStringLiteral("update LOCACOES set LO_TAXASIMOVEL = 'S'"));
        CoProprietarios(b, c.a, c.b);
        const ResultadoExecucao r = b.gerar();
        ASSERT_EQ(r.recibos.size(), 3) << c.nome << "\n" << r.motivos.join(u'\n').toStdString();
        EXPECT_EQ(Linhas(*ReciboDe(r, 10)), c.principal) << c.nome;
        EXPECT_EQ(Linhas(*ReciboDe(r, 30)), c.socioA) << c.nome;
        EXPECT_EQ(Linhas(*ReciboDe(r, 31)), c.socioB) << c.nome;
        EXPECT_EQ(ReciboDe(r, 30)->cabecalho.locacao2, "130");
        EXPECT_EQ(ReciboDe(r, 31)->cabecalho.nomeProprietario, "SOCIO B");
        EXPECT_EQ(ReciboDe(r, 31)->cabecalho.nomeLocatario, "INQUILINO");
        EXPECT_EQ(ReciboDe(r, 10)->cabecalho.valorPago, ReciboDe(r, 10)->itens.first().valorPago.rounded2());
    }
}

TEST(ReciboCoProprietario, FineLinesOverSeveralMonthsCarryTheContractsFine)
{
    Base b;
    // Passes fines on and sets the contract's fee to 0, so the amounts checked below depend on the
    // fine and the co-owner's half only.
    b.sql(QStringLiteral("update LOCACOES set LO_REPASSARMULTA = 'S', LO_TAXAADM = 0"));
    b.pagoPeloLocatario(1, "04/24", "1000", "1000", "20");
    b.pagoPeloLocatario(2, "05/24", "1000", "1000", "10");
    CoProprietarios(b, "50", nullptr);
    const ResultadoExecucao r = b.gerar("04/24", "05/24");
    const ReciboEmMemoria *socio = ReciboDe(r, 30);
    ASSERT_NE(socio, nullptr);
    QStringList multas;
    for (const ItemRecibo &i : socio->itens)
        if (i.descricao.startsWith(QStringLiteral("* Multa")))
            multas.append(i.descricao + u' ' + i.valor.rounded2().toBr());
    // Half of the 10 recorded for 05/24 makes 5,00, and that amount is expected on the lines of
    // both months.
    EXPECT_EQ(multas, (QStringList{"* Multa e Juros ref aluguel mes 04/24 5,00", "* Multa e Juros ref aluguel mes 05/24 5,00"}));
}

TEST(ReciboCoProprietario, EntriesAndInstalmentsOfEachCoOwnerByCase)
{
    // A running contract: the property's co-owners.
    {
        Base b;
        b.pagoPeloLocatario(1, "05/24");
        CoProprietarios(b, "25", "25");
        // 25 % of 300 is 75 for each co-owner, which leaves 150 for the main owner.
        b.sql(LancPrg(1, "P", "C", "300", ", LLP_TODOSPROPRIETARIOS", ", 'S'"));
        // LP_TAXAADM asks for a fee, but while the contract runs it is not charged on a co-owner's
        // entry: the full −150,00 stands.
        b.sql(LancPro(2, "05/24", "D", "150", ", LP_DIVIDIRPART, LP_PARTICIPANTE, LP_TAXAADM", ", 'S', 30, 'S'"));
        b.sql(LancPro(3, "05/24", "C", "40", ", LP_DIVIDIRPART, LP_PARTICIPANTE", ", 'S', 31"));
        const ResultadoExecucao r = b.gerar();
        for (int socio : {30, 31}) {
            const ItemRecibo *parcela = Linha(*ReciboDe(r, socio), QStringLiteral("Obra"));
            ASSERT_NE(parcela, nullptr) << socio;
            EXPECT_EQ(parcela->descricao, "Obra (25%) - Parcela 3/10");
            EXPECT_EQ(parcela->valorPago, Reais("75,00"));
        }
        EXPECT_EQ(Linha(*ReciboDe(r, 10), QStringLiteral("Obra"))->valorPago, Reais("150,00"));
        const ItemRecibo *debito = Linha(*ReciboDe(r, 30), QStringLiteral("Lanc 2"));
        ASSERT_NE(debito, nullptr);
        EXPECT_EQ(debito->valorPago, Reais("-150,00")) << "no fee on entries of a running contract's co-owners";
        EXPECT_EQ(Linha(*ReciboDe(r, 30), QStringLiteral("Lanc 3")), nullptr) << "another co-owner's entry";
        EXPECT_NE(Linha(*ReciboDe(r, 31), QStringLiteral("Lanc 3")), nullptr);
    }
    // An ended contract: its own co-owners, and the fee on their entries.
    for (const auto &[so, pago] : {std::pair{"N", "-165,00"}, std::pair{"S", "-15,00"}}) {
        Base b;
        b.pagoPeloLocatario(1, "05/24");
        // The lease ends on 31 May, before the payment date of 1 June, yet May is still a whole
        // month of rent.
        b.sql(QStringLiteral("update LOCACOES set LO_DATAFIMLOCACAO = '2024-05-31', LO_TAXAADMVALOR = 100"));
        // An ended contract takes its shares from this table and not from IMOVELPARTICIPANTES: 40
        // % of 1000 is 400, leaving 600 to the main owner. Its LP_ columns are its own, though
        // LANCPRO uses the same prefix.
        b.sql(QStringLiteral("insert into LOCACAOPARTICIPANTES (LP_LOCACAO, LP_CLIENTE, LP_PERCENTUAL) values (1, 30, 40)"));
        // On a debit the fee adds to what the co-owner owes: 150 and 15, which is 10 % of it, make
        // −165. With LP_TAXAADMSO 'S' only the −15 remains.
        b.sql(LancPro(2, "05/24", "D", "150", ", LP_DIVIDIRPART, LP_PARTICIPANTE, LP_TAXAADM, LP_TAXAADMSO",
                      qPrintable(QStringLiteral(", 'S', 30, 'S', '%1'").arg(so))));
        const ResultadoExecucao r = b.gerar();
        const ReciboEmMemoria *socio = ReciboDe(r, 30);
        ASSERT_NE(socio, nullptr) << r.motivos.join(u'\n').toStdString();
        const ItemRecibo *debito = Linha(*socio, QStringLiteral("Lanc 2"));
        ASSERT_NE(debito, nullptr);
        EXPECT_EQ(debito->valor, Reais("-150,00"));
        EXPECT_EQ(debito->valorPago, Reais(pago)) << so;
        EXPECT_EQ(Aluguel(*socio)->valor, Reais("400,00"));
        EXPECT_EQ(Aluguel(*ReciboDe(r, 10))->valor, Reais("600,00"));
    }
}

// Each amount shared among the owners adds up to it: the co-owners take
// their percentage rounded to the cent, the main owner what they leave.
TEST(ReciboCoProprietario, SharesOfEachAmountAddUpToIt)
{
    struct Caso
    {
        const char *nome;
        const char *a, *b;  // the co-owners' percentages
        const char *aluguel, *parcela, *debCred;
        QStringList alugueis, parcelas;  // main owner, co-owner a, co-owner b
    };
    // The main owner absorbs the rounding. 33,33 % of 100,01 is 33,33 for each co-owner, so 100,01
    // − 66,66 = 33,35 stays with him. Half of 0,01 rounds up to 0,01 for the co-owner and leaves
    // 0,00. Debits round the same way: −10 splits into −3,33 twice and −3,34.
    const Caso casos[] = {
        {"three thirds of 100,00", "33.33", "33.33", "100", "100", "C",
         {"33,34", "33,33", "33,33"}, {"33,34", "33,33", "33,33"}},
        {"three thirds of 10,00, a rent of 100,01", "33.33", "33.33", "100.01", "10", "C",
         {"33,35", "33,33", "33,33"}, {"3,34", "3,33", "3,33"}},
        {"0,01 between two halves", "50", nullptr, "1000", "0.01", "C", {"500,00", "500,00"}, {"0,00", "0,01"}},
        {"a debit of 10,00 in thirds", "33.33", "33.33", "1000", "10", "D",
         {"333,40", "333,30", "333,30"}, {"-3,34", "-3,33", "-3,33"}},
    };
    for (const Caso &c : casos) {
        Base b;
        // Contract rent and tenant payment are set to the same amount, so no difference comes up
        // to be passed on as a fine.
        b.sql(QStringLiteral("update LOCACOES set LO_VALOR = %1, LO_TAXASIMOVEL = 'S'").arg(QString::fromLatin1(c.aluguel)));
        b.pagoPeloLocatario(1, "05/24", c.aluguel, c.aluguel);
        b.sql(LancPrg(1, "P", c.debCred, c.parcela, ", LLP_TODOSPROPRIETARIOS", ", 'S'"));
        CoProprietarios(b, c.a, c.b);
        const ResultadoExecucao r = b.gerar();
        QStringList alugueis, parcelas;
        Currency aluguel, pago, taxa, taxas;
        for (int dono : {10, 30, 31}) {
            const ReciboEmMemoria *recibo = ReciboDe(r, dono);
            // Without a second percentage client 31 gets no receipt. A receipt missing by mistake
            // does not slip through, since the lists compared below would then be too short.
            if (!recibo)
                continue;
            const ItemRecibo *a = Aluguel(*recibo);
            const ItemRecibo *obra = Linha(*recibo, QStringLiteral("Obra"));
            const ItemRecibo *linhaTaxa = Linha(*recibo, QStringLiteral("* Taxa Adm"));
            ASSERT_TRUE(a && obra && linhaTaxa) << c.nome << " " << dono << "\n" << Linhas(*recibo).join(u'\n').toStdString();
            alugueis << a->valor.rounded2().toBr();
            parcelas << obra->valorPago.rounded2().toBr();
            // The rounded amounts are added, as they appear on the receipts; sums of unrounded
            // ones could hide a cent lost or gained.
            aluguel += a->valor.rounded2();
            pago += a->valorPago.rounded2();
            taxa += Currency::fromVariant(a->taxaAdmValor).rounded2();
            taxas += linhaTaxa->valor.rounded2();
        }
        EXPECT_EQ(alugueis, c.alugueis) << c.nome;
        EXPECT_EQ(parcelas, c.parcelas) << c.nome;
        const Currency total = *Currency::parseSql(QString::fromLatin1(c.aluguel));
        // The fee taken once on the whole rent is the yardstick: the owners' separate fees, in the
        // rent items and in the fee lines, must add up to it.
        const Currency taxaTotal = ValorDoPercentual(total, Currency::fromInt(10));
        EXPECT_EQ(aluguel.toBr(), total.toBr()) << c.nome;
        EXPECT_EQ(pago.toBr(), (total - taxaTotal).toBr()) << c.nome;
        EXPECT_EQ(taxa.toBr(), taxaTotal.toBr()) << c.nome;
        EXPECT_EQ(taxas.toBr(), (-taxaTotal).toBr()) << c.nome << ": the fee lines";
    }

    // A free property's all-owners instalment likewise.
    Base b;
    b.p.recibo = ParametrosExecucao::Recibo::Imovel;
    b.sql(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_EXCLUIDO) values (2, 'RUA B', 10, 'N')"));
    for (int socio : {30, 31})
        b.sql(QStringLiteral("insert into IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE, IP_PERCENTUAL) values (2, %1, 33.33)").arg(socio));
    // The schedule hangs on the property through LLP_IMOVEL and LLP_LANCIMOVEL 'S' and names no
    // contract. LLP_CONTRPARC is not set, so the text has no instalment number.
    b.sql(QStringLiteral("insert into LANCPRG (LLP_CODIGO, LLP_IMOVEL, LLP_LANCIMOVEL, LLP_LOCPROP, LLP_DEBCRED, LLP_VALOR, "
                         "LLP_DESCRICAO, LLP_MESANOINI, LLP_QUANTPARC, LLP_VENCIMENTO, LLP_TODOSPROPRIETARIOS) "
                         "values (1, 2, 'S', 'P', 'C', 10, 'Telhado', '05/24', 2, '2024-05-25', 'S')"));
    const ResultadoExecucao r = b.gerar();
    QStringList partes;
    for (int dono : {10, 30, 31}) {
        const ReciboEmMemoria *recibo = ReciboDe(r, dono, 0);
        ASSERT_NE(recibo, nullptr) << dono << "\n" << r.motivos.join(u'\n').toStdString();
        partes << Linhas(*recibo);
    }
    // The main owner's percentage is the remainder, 100 − 66,66 = 33,34, and so is his amount,
    // 10,00 − 6,66 = 3,34. Item numbers run on from receipt to receipt instead of starting again
    // at 1.
    EXPECT_EQ(partes, (QStringList{"1 Telhado (33,34%) 3,34 3,34", "2 Telhado (33,33%) 3,33 3,33", "3 Telhado (33,33%) 3,33 3,33"}));
}

TEST(ReciboCoProprietario, TwiceAndNever)
{
    Base b;
    b.pagoPeloLocatario(1, "05/24");
    b.pagoAoProprietario(1, "05/24", 10);
    ResultadoExecucao r = b.gerar();
    EXPECT_TRUE(r.recibos.isEmpty());
    ASSERT_EQ(r.motivos.size(), 1);
    EXPECT_EQ(r.motivos[0], "Locação 1, DONO: Recibo com mês de referência 05/24 não liberado pois recibo proprietário já "
                            "encontra-se quitado!");

    // A second write of the same owner's month is refused by the database.
    try {
        // Either of the two inserts may be the one refused, so both stand inside the try; FAIL is
        // reached only if both go through.
        b.sql(QStringLiteral("insert into RECIBPRO (RP_CODIGO, RP_LOCACAO, RP_MESREF, RP_PROPIETARIO) values (2, 1, '05/24', 10)"));
        b.sql(QStringLiteral("insert into DREPRO (DRP_RECIBO, DRP_ITEM, DRP_LOCACAO, DRP_MESREF, DRP_TIPO, DRP_PROPRIETARIO) "
                             "values (2, 1, 1, '05/24', 'A', 10)"));
        FAIL() << "an owner's month settled twice";
    } catch (const ErroBanco &e) {
        EXPECT_EQ(e.codigo(), -803);
    }

    // An all-owners instalment: a share paid to one owner stops no other's.
    b.sql(QStringLiteral("delete from RECIBPRO"));
    // The co-owners come in after the first run filled p.contratos, and they get receipts without
    // the list being cleared: owners are read anew in each run.
    CoProprietarios(b, "25", "25");
    b.sql(LancPrg(1, "P", "C", "300", ", LLP_TODOSPROPRIETARIOS", ", 'S'"));
    b.sql(QStringLiteral("insert into RECIBPRO (RP_CODIGO, RP_LOCACAO, RP_MESREF, RP_PROPIETARIO) values (3, 1, '05/24', 30)"));
    // DRP_LANCPRG 1 with owner 30 marks his share of the schedule as paid; owners 10 and 31 must
    // still be charged theirs.
    b.sql(QStringLiteral("insert into DREPRO (DRP_RECIBO, DRP_ITEM, DRP_LOCACAO, DRP_MESREF, DRP_TIPO, DRP_PROPRIETARIO, DRP_LANCPRG) "
                         "values (3, 1, 1, '05/24', 'L', 30, 1)"));
    r = b.gerar();
    EXPECT_NE(Linha(*ReciboDe(r, 10), QStringLiteral("Obra")), nullptr);
    EXPECT_EQ(Linha(*ReciboDe(r, 30), QStringLiteral("Obra")), nullptr);
    EXPECT_NE(Linha(*ReciboDe(r, 31), QStringLiteral("Obra")), nullptr);
    // The settled share now belongs to owner 10, so the result swaps: his line goes and that of
    // co-owner 30 comes back.
    b.sql(QStringLiteral("update DREPRO set DRP_PROPRIETARIO = 10"));
    r = b.gerar();
    EXPECT_EQ(Linha(*ReciboDe(r, 10), QStringLiteral("Obra")), nullptr);
    EXPECT_NE(Linha(*ReciboDe(r, 30), QStringLiteral("Obra")), nullptr);
}

TEST(ReciboCoProprietario, HandOverRulesAndTheOwnerFilter)
{
    struct Caso
    {
        const char *nome;
        std::function<void(Base &)> preparar;
        // Whether co-owner 30 must have a receipt after the run. `motivo` is checked apart from
        // this, as a receipt may be handed over and still have a reason.
        bool entregue;
        const char *motivo;  // a reason expected, or nullptr
    };
    // One co-owner of 30 % with an entry of his own in 05/24.
    const auto socio = [](bool pagoLoc) {
        // Hands back a preparation, so that a case can run it with socio(true)(b) and then add its
        // own changes. `pagoLoc` decides whether the tenant has paid 05/24.
        return [=](Base &b) {
            if (pagoLoc)
                b.pagoPeloLocatario(1, "05/24");
            CoProprietarios(b, "30", nullptr);
            b.sql(LancPro(2, "05/24", "C", "50", ", LP_DIVIDIRPART, LP_PARTICIPANTE", ", 'S', 30"));
            b.sql(LancPro(3, "05/24", "C", "10"));  // the main owner has a receipt
        };
    };
    // Settles the 05/24 rent of co-owner 30 in receipt 5; the main owner's month stays open.
    const auto quitado = [](Base &b) { b.pagoAoProprietario(5, "05/24", 30); };
    const Caso casos[] = {
        {"rule 1: \"Desconsiderar Garantia\"",
         [&](Base &b) { socio(true)(b); quitado(b); b.p.desconsiderarGarantia = true; }, true, nullptr},
        {"rule 2: a line of the month in the work area", [&](Base &b) { socio(true)(b); }, true, nullptr},
        {"rule 2: another co-owner's share of the month",
         [&](Base &b) {
             socio(true)(b);
             quitado(b);
             b.sql(QStringLiteral("insert into IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE, IP_PERCENTUAL) values (1, 31, 20)"));
         },
         true, nullptr},
        {"rule 3: his month already settled",
         [&](Base &b) {
             socio(true)(b);
             quitado(b);
             // Turns his own entry into a passed-on one. With his rent settled and only such an
             // entry left, the receipt is refused.
             b.sql(QStringLiteral("update LANCPRO set LP_CODLANCREPASSE = 900 where LP_CODIGO = 2"));
         },
         false,
         "Locação 1, SOCIO A: Recibo com mês de referência 05/24 não liberado pois recibo proprietário já encontra-se quitado!"},
        {"rules 5 and 7: only a passed-on entry, the tenant has not paid",
         [&](Base &b) {
             socio(false)(b);
             b.sql(QStringLiteral("update LANCPRO set LP_CODLANCREPASSE = 900 where LP_CODIGO = 2"));
         },
         true, "Locação 1, SOCIO A: Recibo com mês de referência 05/24 não liberado pois recibo locatário não foi quitado"},
        {"a total of 0",
         [&](Base &b) {
             socio(true)(b);
             // A share of 0 % with no entry of his own leaves nothing to pay, so he gets no
             // receipt.
             b.sql(QStringLiteral("update IMOVELPARTICIPANTES set IP_PERCENTUAL = 0"));
             b.sql(QStringLiteral("delete from LANCPRO where LP_CODIGO = 2"));
         },
         false, nullptr},
        {"owner filter on another owner", [&](Base &b) { socio(true)(b); b.p.somenteProprietario = 10; }, false, nullptr},
        {"blocked payout: handed over with its reason",
         [&](Base &b) {
             socio(true)(b);
             b.sql(QStringLiteral("update LOCACOES set LO_BLOQUEIOPROPMES = '06/24'"));
         },
         true, "Locação 1, SOCIO A: Aluguél com mês de referência 05/24 gerado mas não podendo ser quitado"},
    };
    for (const Caso &c : casos) {
        Base b;
        c.preparar(b);
        const ResultadoExecucao r = b.gerar();
        EXPECT_EQ(ReciboDe(r, 30) != nullptr, c.entregue) << c.nome;
        if (c.motivo) {
            EXPECT_TRUE(Contem(r.motivos, QString::fromUtf8(c.motivo))) << c.nome << "\n" << r.motivos.join(u'\n').toStdString();
        }
        if (!c.entregue) {
            // Lines worked out for a co-owner whose receipt is then dropped must go as well and
            // may not turn up in another owner's receipt.
            for (const ReciboEmMemoria &recibo : r.recibos)
                for (const ItemRecibo &i : recibo.itens)
                    EXPECT_NE(i.proprietario, 30) << c.nome << ": a line of no receipt";
        }
    }

    // The filter on the co-owner: his receipt alone; the main owner's lines
    // and header go.
    Base b;
    // The contract is still running, so filtering on the co-owner leaves a single receipt. With an
    // ended contract the main owner's receipt stays, as the last test shows.
    socio(true)(b);
    b.p.somenteProprietario = 30;
    const ResultadoExecucao r = b.gerar();
    ASSERT_EQ(r.recibos.size(), 1);
    EXPECT_EQ(r.recibos[0].cabecalho.locatario, 30);
}


// Property 2 of owner 10 at "RUA B", with no contract; its co-owner 30 holds 40 %.
void ImovelLivre(Base &b)
{
    b.sql(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_EXCLUIDO) values (2, 'RUA B', 10, 'N')"));
    b.sql(QStringLiteral("insert into IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE, IP_PERCENTUAL) values (2, 30, 40)"));
}

QString LancImovel(int codigo, const char *mes, const char *debCred, const char *valor, int participante = 0,
                   const char *vencimento = "2024-05-20")
{
    // The entry belongs to property 2 and names no contract. Without `participante` the column is
    // null and the entry is the main owner's; with a client code it is that co-owner's alone.
    // "Imovel " plus the code is the text the tests look for.
    return QStringLiteral("insert into LANCPRO (LP_CODIGO, LP_IMOVEL, LP_PARTICIPANTE, LP_MESREF, LP_TIPO, LP_DESCRICAO, LP_DEBCRED, "
                          "LP_VALOR, LP_VENCIMENTO) values (%1, 2, %2, '%3', 'L', 'Imovel %1', '%4', %5, '%6')")
        .arg(codigo)
        .arg(participante ? QString::number(participante) : QStringLiteral("null"))
        .arg(QString::fromLatin1(mes), QString::fromLatin1(debCred), QString::fromLatin1(valor), QString::fromLatin1(vencimento));
}

TEST(ReciboImovel, PropertyEntriesGiveTheMainOwnersAndEachCoOwnersReceipt)
{
    Base b;
    ImovelLivre(b);
    // Has to be set before the first gerar(), which picks the property list or the contract list
    // by it.
    b.p.recibo = ParametrosExecucao::Recibo::Imovel;
    b.sql(LancImovel(1, "05/24", "C", "200"));
    b.sql(LancImovel(2, "05/24", "D", "30", 30));
    b.sql(LancImovel(3, "05/24", "C", "100", 30));
    b.sql(QStringLiteral("insert into BANCOS (BN_CODIGO, BN_DESCRICAO) values (8, 'BANCO DO SOCIO')"));
    b.sql(QStringLiteral("update CLIENTES set CL_BANCO = 8 where CL_CODIGO = 30"));
    b.sql(QStringLiteral("insert into LANCPRG (LLP_CODIGO, LLP_IMOVEL, LLP_LANCIMOVEL, LLP_LOCPROP, LLP_DEBCRED, LLP_VALOR, "
                         "LLP_DESCRICAO, LLP_MESANOINI, LLP_QUANTPARC, LLP_VENCIMENTO, LLP_TODOSPROPRIETARIOS) "
                         "values (1, 2, 'S', 'P', 'D', 100, 'Telhado', '05/24', 2, '2024-05-25', 'S')"));
    const ResultadoExecucao r = b.gerar();
    const ReciboEmMemoria *dono = ReciboDe(r, 10, 0);
    const ReciboEmMemoria *socio = ReciboDe(r, 30, 0);
    ASSERT_NE(dono, nullptr) << r.motivos.join(u'\n').toStdString();
    ASSERT_NE(socio, nullptr);
    EXPECT_EQ(Linhas(*dono), (QStringList{"1 Imovel 1 200,00 200,00", "2 Telhado (60%) -60,00 -60,00"}));
    // Entries with a participant go whole to that co-owner, while the schedule for all owners is
    // split 60 to 40.
    EXPECT_EQ(Linhas(*socio), (QStringList{"3 Imovel 2 -30,00 -30,00", "4 Imovel 3 100,00 100,00", "5 Telhado (40%) -40,00 -40,00"}))
        << "the item count runs on";
    EXPECT_EQ(dono->cabecalho.imovel, 2);
    EXPECT_EQ(dono->cabecalho.nomeLocatario, "-");
    EXPECT_EQ(dono->cabecalho.bancoRepasseProp, "BANCO DO DONO");
    EXPECT_EQ(socio->cabecalho.bancoRepasseProp, "BANCO DO SOCIO") << "a co-owner is paid at his own client's bank";
    // Main owner: 200 − 60 = 140. Co-owner: −30 + 100 − 40 = 30.
    EXPECT_EQ(dono->cabecalho.valorPago, Reais("140,00"));
    EXPECT_EQ(socio->cabecalho.valorPago, Reais("30,00"));
    EXPECT_EQ(dono->itens.first().imovel, 2);
    EXPECT_EQ(dono->itens.first().lancImovel, "S");
    // Property 1 of Base is in the same list. Its contract is running, so it gives a reason
    // instead of a receipt.
    EXPECT_TRUE(Contem(r.motivos, QStringLiteral("Imóvel com código 1 não gerado recibo do imóvel pois possui um contrato ativo")));
}

TEST(ReciboImovel, ChecksAndTotalsThatLeaveOutAProperty)
{
    struct Caso
    {
        const char *nome;
        std::function<void(Base &)> preparar;
        // The number of receipts expected for property 2 only, with its main owner's and
        // co-owner's counted together.
        int recibos;
        const char *motivo;
    };
    const auto credito = [](Base &b) { b.sql(LancImovel(1, "05/24", "C", "200")); };
    const Caso casos[] = {
        {"archived meanwhile",
         [&](Base &b) {
             credito(b);
             // Takes the list while the property is still active. gerar() keeps a filled list, so
             // the run comes upon a property archived after it was chosen.
             b.p.contratos = b.lista(CondicaoTodas(TipoLista::Imovel));
             b.sql(QStringLiteral("update IMOVEIS set IM_EXCLUIDO = 'S' where IM_CODIGO = 2"));
         },
         0, "Imóvel 2 não gerado pois imóvel foi enviado para o arquivo morto!"},
        {"no pending entry", [](Base &) {}, 0, "Imóvel com código 2 não possui lançamentos pendentes"},
        {"its only running contract archived: free",
         [&](Base &b) {
             credito(b);
             b.sql(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA) values (2, 2, 20, 'S')"));
         },
         1, nullptr},
        {"a running contract", [&](Base &b) {
             credito(b);
             b.sql(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA) values (2, 2, 20, 'N')"));
         }, 0, "Imóvel com código 2 não gerado recibo do imóvel pois possui um contrato ativo"},
        {"credit and debit of 300 in the month: no header, no line",
         [](Base &b) {
             // 300 − 300 leaves a total of 0, which drops the receipt together with its lines.
             b.sql(LancImovel(1, "05/24", "C", "300"));
             b.sql(LancImovel(2, "05/24", "D", "300"));
         },
         0, nullptr},
        {"a co-owner's credit outside the months", [&](Base &b) { credito(b); b.sql(LancImovel(2, "07/24", "C", "50", 30)); }, 1,
         "Não foram encontradas pendências para o participante do imóvel 2 RUA B, SOCIO A. Recibo não gerado para o período informado!"},
        {"since the start: from the month before the earliest due date",
         [](Base &b) {
             // The due date of 10/02 makes the range start in 01/24, the month before, and so the
             // entry of 01/24 is included although p.mesInicial says 05/24.
             b.sql(LancImovel(1, "01/24", "C", "200", 0, "2024-02-10"));
             b.p.acumulado = true;
         },
         1, nullptr},
        {"since the start, a later due date", [](Base &b) {
             // Due on 10/03, the range starts only in 02/24 and the entry of 01/24 stays out.
             b.sql(LancImovel(1, "01/24", "C", "200", 0, "2024-03-10"));
             b.p.acumulado = true;
         }, 0, nullptr},
    };
    for (const Caso &c : casos) {
        Base b;
        ImovelLivre(b);
        b.p.recibo = ParametrosExecucao::Recibo::Imovel;
        c.preparar(b);
        const ResultadoExecucao r = b.gerar();
        int doImovel = 0;
        for (const ReciboEmMemoria &recibo : r.recibos)
            doImovel += recibo.cabecalho.imovel.toInt() == 2;
        EXPECT_EQ(doImovel, c.recibos) << c.nome << "\n" << r.motivos.join(u'\n').toStdString();
        // Whatever the case, no header may be left without lines.
        for (const ReciboEmMemoria &recibo : r.recibos)
            EXPECT_FALSE(recibo.itens.isEmpty()) << c.nome;
        if (c.motivo) {
            EXPECT_TRUE(Contem(r.motivos, QString::fromUtf8(c.motivo))) << c.nome << "\n" << r.motivos.join(u'\n').toStdString();
        }
    }
}

TEST(ReciboImovel, EndedContractsReachTheirPropertyOnceAndOnlyBeyondRentReceipts)
{
    Base b;
    ImovelLivre(b);
    b.sql(LancImovel(1, "05/24", "C", "200"));
    // Two ended contracts put property 2 in the list twice. Its entry must still be paid in one
    // receipt only.
    for (int codigo : {2, 3})
        b.sql(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_PROPRIETARIO, LO_EXCLUIDA, LO_VALOR, "
                             "LO_DATAINICIOLOCACAO, LO_DATAFIMLOCACAO, LO_INICIOCOBRANCA, LO_GARANTIA, LO_TAXASIMOVEL) "
                             "values (%1, 2, 20, 10, 'N', 500, '2023-01-01', '2023-12-31', '01/23', 'N', 'N')").arg(codigo));
    b.p.recibo = ParametrosExecucao::Recibo::LocacaoEImovel;
    ResultadoExecucao r = b.gerar();
    int doImovel = 0;
    for (const ReciboEmMemoria &recibo : r.recibos)
        doImovel += recibo.cabecalho.imovel.toInt() == 2;
    EXPECT_EQ(doImovel, 1) << "two adjacent rows of one property";

    // The list from the first run is kept, so the same properties are offered again; the property
    // receipt goes missing because of the kind chosen and not for want of rows.
    b.p.recibo = ParametrosExecucao::Recibo::Locacao;
    r = b.gerar();
    EXPECT_EQ(ReciboDe(r, 10, 0), nullptr);
    EXPECT_TRUE(Contem(r.motivos, QStringLiteral("Desculpe, pendências do imóvel não geradas. Está marcado para gerar apenas os "
                                                 "recibos de locação na tela de filtro no receber/pagar.")));
}


// A fee of 7,5 % on an owner entry reaches the form, and so the stored
// receipt and a restored entry, as 7,5, not as a whole number.
TEST(ReciboImovel, AnEntrysFeePercentageKeepsItsFractionInTheForm)
{
    // Filled by hand with a single line, since only the way from memory into the form's data set
    // is tested.
    ReciboEmMemoria r;
    ItemRecibo i;
    i.taxaAdmPorcentagem = QVariant::fromValue(Reais("7,5"));
    r.itens.append(i);
    ds::MemDataSet cabecalhos, itens;
    // Creates the fields of both data sets and so has to come before CarregarRecibos fills them.
    CriarDataSetsRecibos(cabecalhos, itens);
    CarregarRecibos({r}, cabecalhos, itens);
    itens.first();
    EXPECT_EQ(itens.field(QStringLiteral("DRP_TAXAADMPORCENTAGEM")).asCurrency(), Reais("7,5"));
}

TEST(ReciboImovel, APropertysReceiptHoldsItsOwnLinesInTheForm)
{
    Base b;
    ImovelLivre(b);
    b.sql(LancImovel(1, "05/24", "C", "200"));
    b.pagoPeloLocatario(1, "05/24");
    b.sql(LancPro(2, "05/24", "C", "35"));
    // This kind makes both the contract's receipt and the property's in one run, the situation in
    // which their lines could mix.
    b.p.recibo = ParametrosExecucao::Recibo::LocacaoEImovel;
    const ResultadoExecucao r = b.gerar();
    ds::MemDataSet cabecalhos, itens;
    CriarDataSetsRecibos(cabecalhos, itens);
    CarregarRecibos(r.recibos, cabecalhos, itens);
    ASSERT_EQ(cabecalhos.recordCount(), 2);
    // Owner 10 has lines in both receipts. Contract 0 with property 2 must total the property's
    // lines alone; the next call asks for contract 1 without a property.
    EXPECT_EQ(TotalizarLinhas(itens, 0, 10, QString(), 2).valorPago, Reais("200,00"));
    EXPECT_EQ(TotalizarLinhas(itens, 1, 10, QString()).valorPago, Reais("1035,00"));
    // Both receipts share one item data set, so for each header all items are walked through and
    // LinhaDoRecibo picks those that belong to it. A null RP_IMOVEL marks the contract's receipt.
    for (cabecalhos.first(); !cabecalhos.eof(); cabecalhos.next()) {
        QStringList linhas;
        for (itens.first(); !itens.eof(); itens.next())
            if (LinhaDoRecibo(itens, cabecalhos, false))
                linhas.append(itens.field(QStringLiteral("DRL_DESCRICAO")).asString());
        if (cabecalhos.field(QStringLiteral("RP_IMOVEL")).isNull()) {
            EXPECT_EQ(linhas.size(), 2) << "the rent and the contract's entry";
        } else {
            EXPECT_EQ(linhas, QStringList{"Imovel 1"});
        }
    }
}


TEST(ReciboCoProprietario, AnEndedContractsCoOwnersKeepTheMainOwnersLinesUnderTheFilter)
{
    Base b;
    // The lease ends on the last day of May, so both months of the run are whole ones, and by the
    // payment date of 1 June the contract has ended.
    b.sql(QStringLiteral("update LOCACOES set LO_DATAFIMLOCACAO = '2024-05-31'"));
    b.sql(QStringLiteral("insert into LOCACAOPARTICIPANTES (LP_LOCACAO, LP_CLIENTE, LP_PERCENTUAL) values (1, 30, 40)"));
    b.pagoPeloLocatario(1, "04/24");
    b.pagoPeloLocatario(2, "05/24");
    // The main owner was paid April in a receipt of his own.
    b.pagoAoProprietario(7, "04/24", 10);
    // The filter names the co-owner, and still the main owner's receipt is expected below. Under a
    // running contract the same filter leaves the co-owner's receipt alone.
    b.p.somenteProprietario = 30;
    const ResultadoExecucao r = b.gerar("04/24", "05/24");
    const ReciboEmMemoria *dono = ReciboDe(r, 10);
    const ReciboEmMemoria *socio = ReciboDe(r, 30);
    ASSERT_NE(dono, nullptr) << "the filter leaves an ended contract's main owner alone";
    ASSERT_NE(socio, nullptr);
    EXPECT_EQ(Aluguel(*dono, "04/24"), nullptr);
    ASSERT_NE(Aluguel(*dono, "05/24"), nullptr);
    // 60 % of 1000, what the co-owner's 40 % leaves. April is missing from this receipt because of
    // receipt 7, while the co-owner, who has not been paid for it, gets both months.
    EXPECT_EQ(Aluguel(*dono, "05/24")->valor, Reais("600,00"));
    EXPECT_NE(Aluguel(*socio, "04/24"), nullptr) << "his own April is not paid";
    EXPECT_TRUE(Contem(r.motivos, QStringLiteral("Locação 1, DONO: Recibo com mês de referência 04/24 não liberado pois recibo "
                                                 "proprietário já encontra-se quitado!")));
}

} // namespace geracaoproprietario_teste

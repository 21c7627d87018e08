// Applying a return's title list on a real database: the settlement of paid
// titles (items, receipt or tenant credit, posting, instalment), the states
// of the other occurrences, the look-up numbers, the applied-files record,
// a refusal in the middle of a run and two workstations applying one file.
#include "../collection/QuitacaoTitulosTeste.h"
#include "GravadorDialogos.h"
#include "RelogioTeste.h"
#include "bank_return/ApropriacaoRetorno.h"
#include "bank_return/RetornoProvedor.h"
#include "boleto/UBoletoRemessa.h"
#include "boleto/bancos/UCob999.h"
#include "platform/data/Conexao.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace apropriacaoretorno_teste {

// Turns a literal in SQL form, with a dot and no thousands separator, into a Currency. The parse
// result is dereferenced at once, so the text must be a number. More than two decimals are
// accepted: "1000.005" is used to feed a fraction of a cent into a run.
Currency R(const char *v)
{
    return *Currency::parseSql(QString::fromLatin1(v));
}

// The progress receiver AplicarRetorno needs, without a window. It drops each step unless a test
// sets the hook, which then gets the current position; the total is ignored.
struct ProgressoTeste : InterlocutorRetorno
{
    std::function<void(int)> aoAvancar;
    void Progresso(int atual, int) override
    {
        // Calling an empty std::function throws std::bad_function_call, so the hook is tested
        // before it is used.
        if (aoAvancar)
            aoAvancar(atual);
    }
};

// GoogleTest builds a new fixture for each test, so the database, clock, dialog recorder and data
// folder are not shared between tests. A test stores titles with titulo(), tituloCobranca() or
// contaReceber57(), builds return records with pago() or cobranca(), runs them with aplicar() or
// aplicarProvedor(), and reads the tables back as text with ler(), itensBanco() and
// contaCorrente().
class ApropriacaoRetornoTest : public ::testing::Test
{
protected:
    ApropriacaoRetornoTest()
    {
        PrepararContasQuitacao(m);
        // Account 5 shares our-numbers with the main account and posts to bank account 3.
        m.executar(QStringLiteral("insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_COBRANCACODIGOBANCO, CC_CONTABANCARIA) "
                                  "values (5, 'S', '237', 3)"));
    }

    // The body of a destructor runs before the members are destroyed, so the second connection is
    // closed while the database held by m still exists. It runs after every test, also those that
    // opened no second connection.
    ~ApropriacaoRetornoTest() override { Conexao::Fechar(QStringLiteral("segunda_estacao")); }

    // Reads one value as text. A null comes back as empty text, which the tests compare with
    // QString() or "". In SQL a null inside a || chain makes the whole result null, so the queries
    // wrap columns that may be null in coalesce(..., '-').
    QString ler(const QString &sql) const { return m.ler(sql).toString(); }

    // Another workstation's connection to the same database, and its run
    // while this workstation is asked its first question (answered "Sim").
    QSqlDatabase segundaEstacao() const
    {
        DadosConexao dados;
        dados.banco = m.inst.caminhoBanco();
        // The password is taken from the connection already open, so both workstations log in to
        // the same database file alike. The connection has a name of its own, which makes it a
        // separate one with its own transactions.
        dados.senha = m.db().password();
        return Conexao::Abrir(QStringLiteral("segunda_estacao"), dados);
    }
    void aoPerguntar(const std::function<void()> &outraEstacao)
    {
        // The flag lives inside the stored lambda, hence mutable. The callback is captured by
        // value because the caller passes a temporary that is gone by the time the dialog shows.
        dialogos.aoMostrar = [this, outraEstacao, feito = false](const Dialogos::Pedido &) mutable {
            if (feito)
                return;
            // Set before the other run starts: that run asks its own question through the same
            // recorder and enters this hook again. With the flag set later, it would start yet
            // another run from inside itself, without end.
            feito = true;
            // Two questions are open at once, this workstation's and the other's, and each uses up
            // one answer. The test queues one "Sim" before its run and this line queues the
            // second.
            dialogos.responder(Dialogos::Sim);
            outraEstacao();
        };
    }

    // Receivable 57 of client 30, two instalments of 250, titles 71 (instalment 2) and 72 (instalment 1).
    void contaReceber57()
    {
        // The name holds an apostrophe, doubled here for SQL. It must come through the posting's
        // history text and the last application list as a single one.
        m.executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME, CL_TIPOPESSOA, CL_CNPJ, CL_EMAIL) values (30, 'EMPRESA D''ÁVILA', 'J', "
                                  "'11222333000181', 'dav@x.com')"));
        m.executar(QStringLiteral("insert into CONTASRECEBER (CR_CONTA, CR_DOCUMENTO, CR_SITUACAO, CR_CLIENTE) values (57, 'LOTE 7', 'ABERTA', 30)"));
        for (int p = 1; p <= 2; ++p)
            m.executar(QStringLiteral("insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VALOR) values (57, %1, 250)").arg(p));
        // The numbers run against the instalments: 71 ends in '1' and is described as "Parc: 2",
        // 72 as "Parc: 1". A settlement that paired titles and instalments by their order would
        // mark the wrong one and fail the tests.
        for (const char *nosso : {"71", "72"}) {
            InserirTituloPago(m, 0, nosso, "", {{.locacao = 0, .tipo = "P", .descricao = nosso[1] == '1' ? "LOTE 7 Parc: 2" : "LOTE 7 Parc: 1", .valor = "250.00"}},
                              "ATIVO", "250.00", "CONTA REC");
            // Clearing the rental and setting RM_CONTARECEBER is what turns the stored rent title
            // into one of receivable 57. The payer's name and CNPJ are those of client 30.
            m.executar(QStringLiteral("update REMESSA set RM_LOCACAO = null, RM_CONTARECEBER = 57, RM_SACADOTIPOPESSOA = 'J', "
                                      "RM_SACADOCPFCNPJ = '11222333000181', RM_SACADONOME = 'EMPRESA D''ÁVILA' where RM_NOSSONUMERO = '%1'")
                           .arg(QString::fromLatin1(nosso)));
        }
    }

    // A rent title of rental 1 for 07/25, open, paid by tenant 21's CPF.
    void titulo(int conta, const char *nosso, const char *situacao = "ATIVO", const QList<ItemTeste> &itens = {{}},
                const char *documento = "00001.0725")
    {
        InserirTituloPago(m, conta, nosso, documento, itens, situacao);
        // Both account and our-number are in the condition because tests store one number in two
        // accounts. The payment date is cleared but RM_VALORPAGO is left alone, which is why a
        // title no run has touched reads "ATIVO 1000.00" with no date.
        m.executar(QStringLiteral("update REMESSA set RM_SACADOTIPOPESSOA = 'F', RM_SACADOCPFCNPJ = '52998224725', RM_DATAPGTO = null "
                                  "where RM_CONTA = %1 and RM_NOSSONUMERO = '%2'")
                       .arg(conta)
                       .arg(QString::fromLatin1(nosso)));
    }

    // A bank record of a title settled on 11/07/2025, three days before the fixture's clock, so a
    // payment date and the day of the run cannot be mistaken for each other in the results. By
    // default the value received equals the document value, 1000.00, and there is no difference to
    // explain.
    static TituloRetorno pago(const char *nosso, const char *recebido = "1000.00", const char *documento = "1000.00")
    {
        TituloRetorno t;
        t.nossoNumero = QString::fromLatin1(nosso);
        t.banco = QStringLiteral("237");
        t.ocorrencia = toRetornoLiquidado;
        t.valores.documento = R(documento);
        t.valores.recebido = R(recebido);
        t.valores.pagamento = QDate(2025, 7, 11);
        return t;
    }

    // A settled Pix charge whose identifier is the title's our-number times 10, paid on 11/07/2025.
    static TituloRetorno cobranca(const char *nosso, const char *valor, const char *recebido, const char *vencimento)
    {
        TituloRetorno t;
        // The our-number must be numeric: "611" becomes the identifier "6110". As the two differ,
        // a title is found only when the look-up really goes by PIX_IDPK.
        t.idpk = QString::number(QString::fromLatin1(nosso).toInt() * 10);
        t.ocorrencia = toRetornoLiquidado;
        t.valores.documento = R(valor);
        t.valores.recebido = R(recebido);
        t.pagamentoTexto = QStringLiteral("2025-07-11");
        // The dates go through the same DataProvedor that reads the provider's texts, and the text
        // is kept beside the result, since the criticisms quote it when the date cannot be read.
        // An empty due date is therefore a valid way to build a faulty record.
        t.valores.pagamento = DataProvedor(t.pagamentoTexto);
        t.vencimentoTexto = QString::fromLatin1(vencimento);
        t.vencimento = DataProvedor(t.vencimentoTexto);
        return t;
    }
    // Account 7's rent title for the charge of cobranca().
    void tituloCobranca(const char *nosso, int locacao, const char *mes = "07/25")
    {
        const QString m2 = QString::fromLatin1(mes);
        // Builds the document number that names rental and month: rental 2 and "07/25" give
        // "00002.0725". The zeros are fixed, so the rental must have one digit. The pointer from
        // constData() stays valid until the call returns, because the temporary lives to the end
        // of the full expression.
        titulo(7, nosso, "ATIVO", {{.locacao = locacao, .mes = mes}},
               QStringLiteral("0000%1.%2%3").arg(locacao).arg(m2.left(2), m2.right(2)).toLatin1().constData());
        m.executar(QStringLiteral("update REMESSA set PIX_IDPK = %1 where RM_CONTA = 7 and RM_NOSSONUMERO = '%2'")
                       .arg(QString::fromLatin1(nosso).toInt() * 10)
                       .arg(QString::fromLatin1(nosso)));
    }
    // Applies provider records to account 7, with no file name or layout. Pass `db` to run as the
    // second workstation; null means this one's own connection.
    ResultadoRetorno aplicarProvedor(const QList<TituloRetorno> &titulos, const QSqlDatabase *db = nullptr)
    {
        PedidoRetorno p;
        p.conta = 7;
        p.provedor = true;
        p.titulos = titulos;
        p.pastaDados = pasta.path();
        return AplicarRetorno(db ? *db : m.db(), p, progresso);
    }

    // As the return window applies a file: its account, name and layout.
    ResultadoRetorno aplicar(int conta, const QList<TituloRetorno> &titulos, const QString &arquivo = QStringLiteral("CB140701.RET"),
                             const QSqlDatabase *db = nullptr, TLayoutArquivo layout = laCNAB400)
    {
        PedidoRetorno p;
        p.conta = conta;
        p.arquivo = arquivo;
        p.layoutArquivo = layout;
        p.titulos = titulos;
        // The run writes its last application list in this temporary folder, where
        // LerApropriados() reads it back.
        p.pastaDados = pasta.path();
        return AplicarRetorno(db ? *db : m.db(), p, progresso);
    }

    QString itensBanco(int conta, const char *nosso) const
    {
        // Only items the run itself added end in "(Banco)", so the title's original items stay out
        // of the result. arg() leaves '%(Banco)' as it is, since no digit follows the percent
        // sign. The inner select orders the rows before list() joins them.
        return ler(QStringLiteral("select list(T, '; ') from (select RI_ITEM || ' ' || RI_TIPO || ' ' || RI_DESCRICAO || ' ' || RI_VALOR as T "
                                  "from REMESSAITEM where RI_CONTA = %1 and RI_NOSSONUMERO = '%2' and RI_DESCRICAO like '%(Banco)' order by RI_ITEM)")
                       .arg(conta)
                       .arg(QString::fromLatin1(nosso)));
    }
    QString contaCorrente() const
    {
        // One entry per posting in CC_SEQ order: document, history, value, bank account and
        // CC_RECLOCPRO, for example "Loc 1-07/25|Rec Aluguel INQUILINO 1|1000.00|3|A". An empty
        // table reads as empty text.
        return ler(QStringLiteral("select list(T, '; ') from (select CC_DOCUMENTO || '|' || CC_HISTORICO || '|' || CC_VALOR || '|' || "
                                  "coalesce(CC_COBRANCA, '-') || '|' || coalesce(CC_RECLOCPRO, '-') as T from CONTACORRENTE order by CC_SEQ)"));
    }

    // Declared first, so it is built before the other members and destroyed after them; the
    // constructor body already needs it.
    DataModuloTeste m;
    // Fixes today at 14/07/2025. The applied-files record is dated by it, and
    // AFileAppliedAgainTheSameDayIsAskedAbout moves it on by a day.
    RelogioTeste relogio{QDate(2025, 7, 14)};
    GravadorDialogos dialogos;
    QTemporaryDir pasta;
    ProgressoTeste progresso;
};

// Runs one paid title through each combination of discount, abatement, fee and difference and
// checks all that must follow from it: the bank's items, the stored paid value, the posting, and
// either a receipt or a tenant credit. The cases share one database, so the loop empties the
// tables first.
TEST_F(ApropriacaoRetornoTest, PaidTitlesBecomeItemsReceiptsCreditsAndPostings)
{
    // Turns on the posting of the bank's fee; the two cases with a fee of 5.00 expect it as an
    // item of type B and taken off the paid value.
    m.executar(QStringLiteral("update CONFIGURACOES set CF_COBRANCALANCARTAXABANCARIA = 'S'"));
    struct Caso
    {
        const char *nome;
        QList<ItemTeste> itens;
        // Changes the standard record of pago("42"), 1000.00 issued and received, into the case's
        // own; an empty function leaves it as an exact payment.
        std::function<void(TituloRetorno &)> valores;
        const char *itensBanco, *valorPago, *contaCorrente;
        int recibos, creditos;
    };
    // The items add up to 1200.00 while the title itself is set to 1000.00 further down. What
    // comes in then does not cover the items, and the cases using this list expect a tenant credit
    // instead of a receipt.
    const QList<ItemTeste> comCondominio{{}, {.tipo = "L", .descricao = "CONDOMINIO", .valor = "200.00"}};
    const Caso casos[] = {
        {"exact", {{}}, [](TituloRetorno &) {}, "", "1000.00", "Loc 1-07/25|Rec Aluguel INQUILINO 1|1000.00|3|A", 1, 0},
        {"abatement only",
         {{}},
         [](TituloRetorno &t) {
             // The declared abatement decides here: the paid value is 1000.00 - 50.00 = 950.00,
             // although 900.00 is given as received, and the only item added is the -50.00.
             t.valores.abatimento = R("50.00");
             t.valores.recebido = R("900.00");
         },
         "2 M Valor de Abatimento (Banco) -50.00", "950.00", "Loc 1-07/25|Rec Aluguel INQUILINO 1|950.00|3|A", 1, 0},
        {"net below the items",
         comCondominio,
         [](TituloRetorno &t) {
             t.valores.desconto = R("100.00");
             t.valores.recebido = R("900.00");
         },
         "3 D Valor de Desconto (Banco) -100.00", "900.00", "Loc 1-07/25|Rec Aluguel (Parcial) INQUILINO 1|900.00|3|A", 0, 1},
        {"net below the items, bank fee",
         comCondominio,
         [](TituloRetorno &t) {
             // The fee is numbered before the discount, items 3 and 4. The posting is 1000.00 -
             // 100.00 - 5.00 = 895.00.
             t.valores.desconto = R("100.00");
             t.valores.despesaCobranca = R("5.00");
             t.valores.recebido = R("900.00");
         },
         "3 B Despesa de Cobrança (Banco) -5.00; 4 D Valor de Desconto (Banco) -100.00", "895.00",
         "Loc 1-07/25|Rec Aluguel (Parcial) INQUILINO 1|895.00|3|A", 0, 1},
        {"10 over", {{}}, [](TituloRetorno &t) { t.valores.recebido = R("1010.00"); }, "2 C Crédito não especificado (Banco) 10.00", "1010.00",
         "Loc 1-07/25|Rec Aluguel INQUILINO 1|1010.00|3|A", 1, 0},
        {"100 short", {{}}, [](TituloRetorno &t) { t.valores.recebido = R("900.00"); }, "2 M Abatimento não especificado (Banco) -100.00", "900.00",
         "Loc 1-07/25|Rec Aluguel INQUILINO 1|900.00|3|A", 1, 0},
        {"bank fee",
         {{}},
         [](TituloRetorno &t) { t.valores.despesaCobranca = R("5.00"); },
         "2 B Despesa de Cobrança (Banco) -5.00", "995.00", "Loc 1-07/25|Rec Aluguel INQUILINO 1|995.00|3|A", 1, 0},
    };
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Detail rows go before the rows they belong to: receipt lines before receipts, title
        // items before titles. EXCLUIRDOSITE is left to grow on purpose, as the last check of the
        // loop counts its rows.
        m.executar(QStringLiteral("delete from CONTACORRENTE"));
        m.executar(QStringLiteral("delete from DRELOC"));
        m.executar(QStringLiteral("delete from RECIBLOCTITULOS"));
        m.executar(QStringLiteral("delete from RECIBLOC"));
        m.executar(QStringLiteral("delete from LANCLOC"));
        m.executar(QStringLiteral("delete from REMESSAITEM"));
        m.executar(QStringLiteral("delete from REMESSA"));
        m.executar(QStringLiteral("delete from RETORNOAPROPRIADOS"));
        titulo(5, "42", "ATIVO", c.itens);
        titulo(0, "42"); // the same number in another account
        // Brings the issued value back to the 1000.00 the bank reports, so the run has no value
        // mismatch to ask about, while the items still total 1200.00. Only account 5 is changed.
        if (c.itens.size() > 1)
            m.executar(QStringLiteral("update REMESSA set RM_DOCUMENTOVALOR = 1000 where RM_CONTA = 5"));
        TituloRetorno t = pago("42");
        c.valores(t);
        // A new file name for each case. The same n is used at the end of the loop as the number
        // of runs so far.
        const ResultadoRetorno r = aplicar(5, {t}, QStringLiteral("R%1.RET").arg(++n));
        ASSERT_TRUE(r.executado);
        EXPECT_FALSE(r.interrompido);
        EXPECT_EQ(r.atualizados, 1);
        EXPECT_EQ(itensBanco(5, "42"), QString::fromUtf8(c.itensBanco));
        EXPECT_EQ(ler(QStringLiteral("select RM_SITUACAO || ' ' || RM_VALORPAGO || ' ' || RM_DATAPGTO || ' ' || RM_ENVIADOSITE from REMESSA "
                                     "where RM_CONTA = 5")),
                  QStringLiteral("LIQUIDADO %1 2025-07-11 N").arg(QString::fromLatin1(c.valorPago)));
        // The title with the same number in account 0 must stay as it was stored, with no item
        // added: a look-up that ignored the account would settle it as well.
        EXPECT_EQ(ler(QStringLiteral("select RM_SITUACAO || ' ' || RM_VALORPAGO from REMESSA where RM_CONTA = 0")), QStringLiteral("ATIVO 1000.00"));
        EXPECT_EQ(itensBanco(0, "42"), QString());
        EXPECT_EQ(contaCorrente(), QString::fromUtf8(c.contaCorrente));
        EXPECT_EQ(m.ler(QStringLiteral("select count(*) from RECIBLOC")).toInt(), c.recibos);
        if (c.recibos) { // the receipt's lines add up to what it says was paid
            // arg() replaces every "%1", so "%1 %1" with 950.00 expects "950.00 950.00": the sum
            // of the lines and the paid value of the receipt.
            EXPECT_EQ(ler(QStringLiteral("select (select sum(DRL_VALOR) from DRELOC) || ' ' || RL_VALORPAGO from RECIBLOC")),
                      QStringLiteral("%1 %1").arg(QString::fromLatin1(c.valorPago)));
        }
        // The credit is 900.00 in both credit cases, with or without the fee: the fee lowers the
        // posting to 895.00 but not what the tenant is credited. The posting's CC_CODIGO must also
        // be the code of this credit, which ties the two rows together.
        if (c.creditos) {
            EXPECT_EQ(ler(QStringLiteral("select LL_LOCACAO || ' ' || LL_DESCRICAO || ' ' || LL_VALOR || ' ' || LL_DEBCRED || ' ' || LL_MESREF || "
                                         "' ' || (select CC_CODIGO from CONTACORRENTE) from LANCLOC")),
                      QStringLiteral("1 Pgto Bancario em 11/07/2025 900.00 C 07/25 %1").arg(ler(QStringLiteral("select LL_CODIGO from LANCLOC"))));
        } else {
            EXPECT_EQ(m.ler(QStringLiteral("select count(*) from LANCLOC")).toInt(), 0);
        }
        // Each run must queue exactly one removal. list() joins with commas, so after the n-th
        // case there are n entries and n - 1 commas.
        EXPECT_EQ(ler(QStringLiteral("select list(DESCRICAO) from EXCLUIRDOSITE where NOSSONUMERO = '42'")).count(u','), n - 1);
    }
}

// The settlement takes the title's row as the change stored it: a paid
// value with a fraction of a cent is posted as the engine rounded it, in
// cents, not refused by the ledger.
TEST_F(ApropriacaoRetornoTest, APaidValueWithAFractionOfACentIsPostedAsStored)
{
    titulo(5, "42");
    TituloRetorno t = pago("42", "1000.005");
    // The extra half cent is declared as another credit, so 1000.00 + 0.005 accounts for the whole
    // 1000.005 received.
    t.valores.outrosCreditos = R("0.005");
    const ResultadoRetorno r = aplicar(5, {t});
    EXPECT_FALSE(r.interrompido);
    EXPECT_EQ(r.atualizados, 1);
    // The expected amount is read from the title rather than written here: the test requires
    // posting and receipt to agree with the stored value, whichever way the engine rounds the half
    // cent.
    const QString armazenado = ler(QStringLiteral("select RM_VALORPAGO from REMESSA where RM_CONTA = 5"));
    EXPECT_EQ(ler(QStringLiteral("select CC_VALOR from CONTACORRENTE")), armazenado);
    EXPECT_EQ(ler(QStringLiteral("select RL_VALORPAGO from RECIBLOC")), armazenado);
}

TEST_F(ApropriacaoRetornoTest, AReceivableTitleMarksItsOwnInstalmentAndFinalisesTheLastOne)
{
    contaReceber57();
    // Title 71 stands for instalment 2, so that one is marked while instalment 1 keeps both
    // columns null, shown as "-".
    const ResultadoRetorno primeiro = aplicar(0, {pago("71", "250.00", "250.00")});
    EXPECT_EQ(primeiro.atualizados, 1);
    EXPECT_TRUE(primeiro.criticas.isEmpty()) << primeiro.criticas.join(u'\n').toStdString();
    EXPECT_EQ(ler(QStringLiteral("select list(T, '; ') from (select CP_PARCELA || ' ' || coalesce(CP_VALORQUITADO, '-') || ' ' || "
                                 "coalesce(CP_OBSERVACAO, '-') as T from CONTASRECEBERPARC order by CP_CONTA, CP_PARCELA)")),
              QStringLiteral("1 - -; 2 250.00 PAGO VIA BOLETO..."));
    EXPECT_EQ(ler(QStringLiteral("select CR_SITUACAO from CONTASRECEBER")), QStringLiteral("ABERTA"));
    // A receivable is posted to the bank book without a rental receipt, so there is no receipt row
    // and CC_RECLOCPRO stays null.
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from RECIBLOC")).toInt(), 0);
    EXPECT_EQ(ler(QStringLiteral("select CC_HISTORICO || '|' || CC_VALOR || '|' || coalesce(CC_RECLOCPRO, '-') from CONTACORRENTE")),
              QStringLiteral("Conta a Receber - EMPRESA D'ÁVILA|250.00|-"));
    // A different file name, because the same name on the same day would raise the question
    // whether to apply it again. With this title both instalments are settled and the receivable
    // closes.
    aplicar(0, {pago("72", "250.00", "250.00")}, QStringLiteral("OUTRO.RET"));
    EXPECT_EQ(ler(QStringLiteral("select CR_SITUACAO from CONTASRECEBER")), QStringLiteral("FINALIZADA"));
    // The last application list: the receivable's client e-mail, the name with its quote.
    const QList<TituloApropriado> lista = LerApropriados(pasta.path());
    // The second run replaced the list of the first: it holds title 72 alone, not both.
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(lista.first().campos.value(QStringLiteral("RM_SACADOEMAIL")).toString(), QStringLiteral("dav@x.com"));
    EXPECT_EQ(lista.first().campos.value(QStringLiteral("RM_SACADONOME")).toString(), QStringLiteral("EMPRESA D'ÁVILA"));
    EXPECT_EQ(lista.first().campos.value(QStringLiteral("RM_QUITADOVALORDIFERENTE")).toString(), QStringLiteral("N"));
}

// Each row of the last application list is the title as the run stored it,
// its paid value included, whichever way the run came by it: the row read
// for the change, a difference that moved the paid value, a confirmation, a
// title read again after a question, a paid value the engine rounded.
TEST_F(ApropriacaoRetornoTest, TheLastApplicationListHoldsEachTitleAsStored)
{
    // The six titles differ in rental or month, so each settlement has a receipt of its own.
    titulo(5, "51");
    titulo(5, "52", "ATIVO", {{.locacao = 2}}, "00002.0725");
    titulo(5, "53", "ATIVO", {{.locacao = 3}}, "00003.0725");
    titulo(5, "54", "ATIVO", {{.mes = "08/25"}}, "00001.0825");
    titulo(5, "55", "ATIVO", {{.mes = "09/25"}}, "00001.0925");
    titulo(5, "56", "ATIVO", {{.mes = "10/25"}}, "00001.1025");
    // Fills the address, date and sequence columns of all six titles, so that the comparison below
    // works on real values and not on empty ones that would match anyway.
    m.executar(QStringLiteral("update REMESSA set RM_SACADOENDERECO = 'RUA 1', RM_SACADOCEP = '80000000', RM_SACADOCIDADE = 'CURITIBA', "
                              "RM_SACADOESTADO = 'PR', RM_SACADOBAIRRO = 'CENTRO', RM_DOCUMENTODATA = '2025-06-30', "
                              "RM_DATAVENCIMENTO = '2025-07-10', RM_SEQUENCIAL = 7"));
    // The rental's own bank e-mail is stored with blanks around it and must reach the list
    // trimmed. Titles of rental 1 take it; the title of rental 2 takes the e-mail of client 22,
    // and the one of rental 3, which gets none here, has an empty one.
    m.executar(QStringLiteral("update LOCACOES set LO_EMAILPELOBANCOENDERECO = ' banco@x.com ' where LO_CODIGO = 1"));
    m.executar(QStringLiteral("update CLIENTES set CL_EMAIL = 'inq2@x.com' where CL_CODIGO = 22"));
    TituloRetorno abatido = pago("53", "950.00");
    abatido.valores.abatimento = R("50.00");
    TituloRetorno confirmado = pago("54");
    confirmado.ocorrencia = toRetornoRegistroConfirmado;
    TituloRetorno centavo = pago("56", "1000.005");
    centavo.valores.outrosCreditos = R("0.005");
    // One answer is enough: only title 55 has a document value, 990.00, that differs from the
    // 1000.00 issued. Title 52 brings in 1010.00 but its document value matches, so it is settled
    // without a question.
    dialogos.responder(Dialogos::Sim);
    const ResultadoRetorno r = aplicar(5, {pago("51"), pago("52", "1010.00"), abatido, confirmado, pago("55", "990.00", "990.00"), centavo});
    EXPECT_EQ(r.atualizados, 6);
    EXPECT_EQ(dialogos.pedidos().size(), 1);

    const QStringList colunas{"RM_CONTA", "RM_REMESSANOME", "RM_SEQUENCIAL", "RM_NOSSONUMERO", "RM_SACADONOME", "RM_SACADOTIPOPESSOA",
                              "RM_SACADOCPFCNPJ", "RM_SACADOENDERECO", "RM_SACADOCEP", "RM_SACADOCIDADE", "RM_SACADOESTADO", "RM_SACADOBAIRRO",
                              "RM_DOCUMENTOVALOR", "RM_DOCUMENTODATA", "RM_DOCUMENTONUMERO", "RM_DATAVENCIMENTO", "RM_SITUACAO", "RM_DATAPGTO",
                              "RM_VALORPAGO", "RM_MESREF", "RM_LOCACAO"};
    // Brings both sides to one form before comparing, since a value read from the list file and
    // one read from the database may differ in type. Amounts get two decimals, dates the ISO form,
    // and other columns lose padding blanks.
    const auto texto = [](const QString &coluna, const QVariant &v) {
        if (coluna == u"RM_DOCUMENTOVALOR" || coluna == u"RM_VALORPAGO")
            return Currency::fromVariant(v).toSql(2);
        if (coluna == u"RM_DOCUMENTODATA" || coluna == u"RM_DATAVENCIMENTO" || coluna == u"RM_DATAPGTO")
            return v.toDate().toString(Qt::ISODate);
        return v.toString().trimmed();
    };
    const QList<TituloApropriado> lista = LerApropriados(pasta.path());
    QStringList numeros, pagos, emails;
    for (const TituloApropriado &a : lista) {
        const QString nosso = a.campos.value(QStringLiteral("RM_NOSSONUMERO")).toString();
        SCOPED_TRACE(nosso.toStdString());
        SqlQuery q(m.db());
        q.setSql(QStringLiteral("select %1 from REMESSA where RM_CONTA = 5 and RM_NOSSONUMERO = :N").arg(colunas.join(u',')));
        q.setParam(QStringLiteral("N"), nosso);
        q.open();
        ASSERT_FALSE(q.eof());
        QStringList naLista, armazenado;
        for (int i = 0; i < colunas.size(); ++i) {
            // Each value is written with its column name in front, so a failed comparison of the
            // two lists shows which column differs.
            naLista << colunas.at(i) + u'=' + texto(colunas.at(i), a.campos.value(colunas.at(i)));
            armazenado << colunas.at(i) + u'=' + texto(colunas.at(i), q.value(i));
        }
        EXPECT_EQ(naLista, armazenado);
        numeros << nosso;
        pagos << texto(QStringLiteral("RM_VALORPAGO"), a.campos.value(QStringLiteral("RM_VALORPAGO")));
        emails << a.campos.value(QStringLiteral("RM_SACADOEMAIL")).toString();
    }
    // The list keeps the order of the records in the return. The confirmed title 54 is in it too,
    // with the 1000.00 it already had; for title 56 the engine's own rounding is the expected
    // value.
    EXPECT_EQ(numeros, (QStringList{"51", "52", "53", "54", "55", "56"}));
    EXPECT_EQ(pagos, (QStringList{"1000.00", "1010.00", "950.00", "1000.00", "990.00", ler(QStringLiteral("select RM_VALORPAGO from REMESSA where RM_NOSSONUMERO = '56'"))}));
    EXPECT_EQ(emails, (QStringList{"banco@x.com", "inq2@x.com", "", "banco@x.com", "banco@x.com", "banco@x.com"}));

    // The run writes its rows as the list's own writer writes them once read back.
    QTemporaryDir outra;
    // Writing the rows just read into another folder must give the same bytes, so rows written
    // during a run and rows written from a list have a single format.
    GravarApropriados(outra.path(), lista);
    QFile escrito(ArquivoApropriados(pasta.path())), reescrito(ArquivoApropriados(outra.path()));
    ASSERT_TRUE(escrito.open(QIODevice::ReadOnly));
    ASSERT_TRUE(reescrito.open(QIODevice::ReadOnly));
    EXPECT_EQ(escrito.readAll(), reescrito.readAll());
}

TEST_F(ApropriacaoRetornoTest, AReceivableTitleIsDescribedByTheFirstItemStoredUnderItsOwnNumber)
{
    contaReceber57();
    // An earlier item under the same number written with zeros in front.
    m.executar(QStringLiteral("insert into REMESSAITEM (RI_CONTA, RI_NOSSONUMERO, RI_ITEM, RI_TIPO, RI_DESCRICAO, RI_VALOR, RI_VALORPAGO) "
                              "values (0, '071', 0, 'P', 'OUTRO NUMERO', 1, 1)"));
    // The title is of 250.00 and the bank reports 260.00, so the run asks first. "Nao" leaves the
    // title alone, but the mismatch is still entered in the criticisms, with the description that
    // is checked here.
    dialogos.responder(Dialogos::Nao);
    const ResultadoRetorno r = aplicar(0, {pago("71", "260.00", "260.00")});
    EXPECT_EQ(r.atualizados, 0);
    EXPECT_TRUE(r.criticas.contains(QString(35, u' ') + QStringLiteral("Descrição: LOTE 7 Parc: 2"))) << r.criticas.join(u'\n').toStdString();
    ASSERT_FALSE(dialogos.pedidos().isEmpty());
    // The dialog separates its lines with \r. Matching it on both sides makes the whole line
    // count, so "OUTRO NUMERO" or a longer text would not pass.
    EXPECT_TRUE(dialogos.pedidos().constFirst().texto.contains(QStringLiteral("\rDescrição: LOTE 7 Parc: 2\r")));
}

TEST_F(ApropriacaoRetornoTest, OccurrencesChangeOnlyTheStatesTheyMayAndSayTheRest)
{
    struct Caso
    {
        const char *situacao;
        TTipoOcorrencia ocorrencia;
        const char *depois;
        const char *critica;  // first line, null when silent
    };
    // Notable rows: a write-off (toRetornoBaixado) leaves an open title open and says nothing,
    // while a refused registration is what moves it to BAIXADO; a refused command gives RECUSADO.
    // A settled title keeps its state against each occurrence tried here, and each time the
    // criticisms say so.
    const Caso casos[] = {
        {"ATIVO", toRetornoRegistroConfirmado, "CONFIRMADO", nullptr},
        {"LIQUIDADO", toRetornoRegistroConfirmado, "LIQUIDADO", "Título confirmado anteriormente. Nosso Numero: "},
        {"ATIVO", toRetornoBaixado, "ATIVO", nullptr},
        {"ATIVO", toRetornoComandoRecusado, "RECUSADO", nullptr},
        {"ATIVO", toRetornoRegistroRecusado, "BAIXADO", nullptr},
        {"LIQUIDADO", toRetornoRegistroRecusado, "LIQUIDADO", "Título liquidado anteriormente. Nosso Numero: "},
        {"LIQUIDADO", toRetornoProtestado, "LIQUIDADO", "Título liquidado anteriormente. Nosso Numero: "},
        {"PROTESTADO", toRetornoProtestado, "PROTESTADO", "Título protestado anteriormente. Nosso Numero: "},
        {"ATIVO", toRetornoEncaminhadoACartorio, "EMCARTORIO", nullptr},
        {"LIQUIDADO", toRetornoLiquidado, "LIQUIDADO", "Título liquidado anteriormente. Nosso Numero: "},
    };
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(n);
        // Each case has its own title, from 100 on in table order, and its own file name. The
        // numbers all have three digits, so sorting them as text keeps that order for the checks
        // after the loop.
        const QByteArray nosso = QByteArray::number(100 + n);
        titulo(0, nosso.constData(), c.situacao);
        TituloRetorno t = pago(nosso.constData());
        t.ocorrencia = c.ocorrencia;
        const ResultadoRetorno r = aplicar(0, {t}, QStringLiteral("O%1.RET").arg(n++));
        const bool mudou = QString::fromLatin1(c.situacao) != QString::fromLatin1(c.depois);
        EXPECT_EQ(r.atualizados, mudou ? 1 : 0);
        EXPECT_EQ(ler(QStringLiteral("select RM_SITUACAO from REMESSA where RM_NOSSONUMERO = '%1'").arg(QString::fromLatin1(nosso))),
                  QString::fromLatin1(c.depois));
        if (!c.critica) {
            EXPECT_TRUE(r.criticas.isEmpty());
            continue;
        }
        // The padding puts the colons of the labels under each other: 37 blanks and "Locação:"
        // (8), 36 and "Mês Ref.:" (9), 35 and "Locatário:" (10) all end in column 45. The row of
        // 65 dashes closes each entry, so changing a label means changing its padding.
        EXPECT_EQ(r.criticas, (QStringList{QString::fromUtf8(c.critica) + QString::fromLatin1(nosso), QString(37, u' ') + QStringLiteral("Locação: 00001"),
                                           QString(36, u' ') + QStringLiteral("Mês Ref.: 07/25"),
                                           QString(35, u' ') + QStringLiteral("Locatário: INQUILINO 1"), QString(65, u'-')}));
    }
    // The confirmation is dated by the record's own date, 11/07/2025, not by the clock's
    // 14/07/2025.
    EXPECT_EQ(ler(QStringLiteral("select RM_DATACONFIRMACAO || ' ' || RM_ENVIADOSITE from REMESSA where RM_NOSSONUMERO = '100'")),
              QStringLiteral("2025-07-11 S"));
    // Of the four titles that changed state, three queue a removal: 103, 104 and 108. The
    // confirmed title 100 does not, as it is still to be paid.
    EXPECT_EQ(ler(QStringLiteral("select list(DESCRICAO, '; ') from (select DESCRICAO from EXCLUIRDOSITE order by NOSSONUMERO)")),
              QStringLiteral("BOLETO RECUSADO - FRM_APROPRIARETORNO; BOLETO BAIXADO - FRM_APROPRIARETORNO; BOLETO EMCARTORIO - FRM_APROPRIARETORNO"));
}

// The website settings, read once for the run, hold for each of its titles:
// a settled title and a refused registration queue their removal only while
// the integration is on and sends more than statements.
TEST_F(ApropriacaoRetornoTest, TheWebsiteSettingsDecideEveryRemovalOfTheRun)
{
    struct Caso
    {
        const char *boletosRecibos;
        int enviar;
        const char *fila;
    };
    // Only the first row, with "S" and 1, queues removals; changing either setting alone is enough
    // to leave the queue empty.
    const Caso casos[] = {
        {"S", 1, "42 BOLETO LIQUIDADO - FRM_APROPRIARETORNO; 43 BOLETO BAIXADO - FRM_APROPRIARETORNO; "
                 "44 BOLETO LIQUIDADO - FRM_APROPRIARETORNO"},
        {"D", 1, ""},
        {"S", 2, ""},
    };
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(n);
        m.executar(QStringLiteral("delete from EXCLUIRDOSITE"));
        m.executar(QStringLiteral("update CONFIGURACOES set CF_BOLETOSRECIBOSSITE = '%1', CF_ENVIARRECIBOBOLETO = %2")
                       .arg(QString::fromLatin1(c.boletosRecibos))
                       .arg(c.enviar));
        // Titles and receipts are stored anew for each case so that all three can change state
        // again. The applied-files record is not emptied, hence the file name that changes with n.
        for (const char *nosso : {"42", "43", "44"}) {
            m.executar(QStringLiteral("delete from REMESSAITEM where RI_NOSSONUMERO = '%1'").arg(QString::fromLatin1(nosso)));
            m.executar(QStringLiteral("delete from REMESSA where RM_NOSSONUMERO = '%1'").arg(QString::fromLatin1(nosso)));
        }
        m.executar(QStringLiteral("delete from DRELOC"));
        m.executar(QStringLiteral("delete from RECIBLOCTITULOS"));
        m.executar(QStringLiteral("delete from RECIBLOC"));
        titulo(0, "42");
        titulo(0, "43");
        // Title 44 is of rental 2, since 42 already settles rental 1 for the same month.
        titulo(0, "44", "ATIVO", {{.locacao = 2}}, "00002.0725");
        TituloRetorno recusado = pago("43");
        recusado.ocorrencia = toRetornoRegistroRecusado;
        const ResultadoRetorno r = aplicar(0, {pago("42"), recusado, pago("44")}, QStringLiteral("S%1.RET").arg(n++));
        // The settings touch the removal queue and nothing else: all three titles change state in
        // every case.
        EXPECT_EQ(r.atualizados, 3);
        EXPECT_EQ(ler(QStringLiteral("select list(T, '; ') from (select NOSSONUMERO || ' ' || DESCRICAO as T from EXCLUIRDOSITE order by 1)")),
                  QString::fromLatin1(c.fila));
    }
}

// A rent title whose document number names no rental and month gets nothing
// written; a receipt refused because a scheduled entry's instalment of that
// month is settled already still says so in the criticisms.
TEST_F(ApropriacaoRetornoTest, PaidTitlesThatCannotBeSettledAreSaidInTheCriticisms)
{
    titulo(5, "42", "ATIVO", {{}}, "ABC");
    // The item carries scheduled entry 9, and receipt 7, inserted below for the same rental and
    // month, already holds a line for that entry. Settling it again is what the receipt refuses.
    titulo(5, "43", "ATIVO", {{.tipo = "L", .descricao = "PARCELA", .lancPrg = 9}});
    m.executar(QStringLiteral("insert into RECIBLOC (RL_CODIGO, RL_LOCACAO, RL_MESREF) values (7, 1, '07/25')"));
    m.executar(QStringLiteral("insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_LOCACAO, DRL_TIPO, DRL_MESREF, DRL_VALOR, DRL_LANCPRG) "
                              "values (7, 1, 1, 'L', '07/25', 1000, 9)"));
    const ResultadoRetorno r = aplicar(5, {pago("42"), pago("43")});
    EXPECT_FALSE(r.interrompido);
    // Only title 43 counts. Its receipt is refused, yet the money did come in, so its posting is
    // made; title 42 is left without one.
    EXPECT_EQ(r.atualizados, 1);
    EXPECT_EQ(r.criticas, (QStringList{QStringLiteral("Número do documento inválido (ABC). Nosso Numero: 42"), QString(65, u'-'),
                                       QStringLiteral("Locação \"00001\" mês \"07/25\": a parcela do lançamento programado 9 já foi quitada no "
                                                      "recibo 00007."),
                                       QString(32, u' ') + QStringLiteral("Nosso Numero: 43"), QString(65, u'-')}));
    // The title with the unreadable document keeps its state and has no payment date. Its single
    // item is the original one and nothing is queued for removal.
    EXPECT_EQ(ler(QStringLiteral("select RM_SITUACAO || ' ' || RM_VALORPAGO || ' ' || coalesce(RM_DATAPGTO, '-') from REMESSA where RM_NOSSONUMERO = '42'")),
              QStringLiteral("ATIVO 1000.00 -"));
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from REMESSAITEM where RI_NOSSONUMERO = '42'")).toInt(), 1);
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from EXCLUIRDOSITE where NOSSONUMERO = '42'")).toInt(), 0);
    EXPECT_EQ(contaCorrente(), QStringLiteral("Loc 1-07/25|Rec Aluguel INQUILINO 1|1000.00|3|A"));
    // The one receipt is number 7, inserted by this test; the refused one left no row.
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from RECIBLOC")).toInt(), 1);
}

TEST_F(ApropriacaoRetornoTest, LookUpNumbers)
{
    struct Caso
    {
        const char *nosso, *banco;
        TLayoutArquivo layout;
        QStringList esperado;
    };
    // The order of the numbers matters, as the look-up list is compared whole. The 17 digits of
    // bank 001 are also tried as their last ten; bank 033 drops its last digit in CNAB 400 but not
    // in CNAB 240; for 999 the agreement "0123" is cut from the front and that shorter form comes
    // first; for 341 the digits inside letters are tried after the full text.
    const Caso casos[] = {
        {"00000042", "237", laCNAB400, {"00000042"}},
        {"12345670000000042", "001", laCNAB240, {"12345670000000042", "0000000042"}},
        {"12345678", "033", laCNAB400, {"1234567"}},
        {"12345678", "033", laCNAB240, {"12345678"}},
        {"0123000042", "999", laCNAB400, {"000042", "0123000042"}},
        {"ABC12345XYZ", "341", laCNAB400, {"ABC12345XYZ", "12345"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nosso);
        EXPECT_EQ(NumerosConsulta(QString::fromLatin1(c.nosso), QString::fromLatin1(c.banco), c.layout, QStringLiteral("0123")), c.esperado);
    }
    // Found by the key: a stored "0042" by "42", an AILOS composite whole.
    titulo(0, "0042");
    titulo(0, "12345678000000043", "ATIVO", {{.mes = "08/25"}}, "00001.0825");
    TituloRetorno ailos = pago("12345678000000043");
    ailos.banco = QStringLiteral("085");
    const ResultadoRetorno r = aplicar(0, {pago("42"), ailos, pago("999")});
    // Two of the three records find a title. Number 999 is stored nowhere and is only reported; it
    // does not stop the run.
    EXPECT_EQ(r.atualizados, 2);
    EXPECT_EQ(r.criticas, (QStringList{QStringLiteral("Título não localizado. Nosso Numero: 999"), QString(65, u'-')}));
}

TEST_F(ApropriacaoRetornoTest, AFileAppliedAgainTheSameDayIsAskedAbout)
{
    titulo(0, "42");
    EXPECT_TRUE(aplicar(0, {pago("42")}).executado);
    EXPECT_TRUE(dialogos.pedidos().isEmpty());

    // Answering "Nao" ends the run before any title is looked at: it counts as not executed and
    // leaves no criticism.
    dialogos.responder(Dialogos::Nao);
    const ResultadoRetorno nao = aplicar(0, {pago("42")});
    EXPECT_FALSE(nao.executado);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Arquivo 'CB140701.RET' já apropriado. Deseja apropriá-lo novamente?"));
    EXPECT_TRUE(nao.criticas.isEmpty());

    // Answering "Sim" runs the file again, but the title is already settled, so it is reported and
    // nothing is posted twice.
    dialogos.responder(Dialogos::Sim);
    const ResultadoRetorno sim = aplicar(0, {pago("42")});
    EXPECT_EQ(sim.atualizados, 0);
    EXPECT_EQ(sim.criticas.value(0), QStringLiteral("Título liquidado anteriormente. Nosso Numero: 42"));

    dialogos.limpar();
    // The question depends on the day: with the clock on 15/07 the same file name is applied
    // without asking.
    relogio.definir(QDateTime(QDate(2025, 7, 15), QTime(9, 0)));
    EXPECT_TRUE(aplicar(0, {pago("42")}).executado);
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
    // Two runs went through on the 14th and one on the 15th, but each day has one row: applying a
    // file again the same day adds none.
    EXPECT_EQ(ler(QStringLiteral("select list(RA_DATA, ',') from (select RA_DATA from RETORNOAPROPRIADOS order by 1)")),
              QStringLiteral("2025-07-14,2025-07-15"));
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from RECIBLOC")).toInt(), 1);
}

TEST_F(ApropriacaoRetornoTest, ARefusedTitleIsRolledBackWholeAndStopsTheRun)
{
    // The exception is created in a statement of its own because the trigger refers to it by name.
    // The trigger then refuses exactly one posting, the one of 1003.
    m.executar(QStringLiteral("create exception E_TESTE 'recusado'"));
    m.executar(QStringLiteral("create trigger T_TESTE for CONTACORRENTE before insert as begin if (new.CC_VALOR = 1003) then exception E_TESTE; end"));
    QList<TituloRetorno> lista;
    const char *meses[] = {"01/25", "02/25", "03/25", "04/25", "05/25"};
    // Title i is of month i and brings in 1000 + i, so the third one makes the posting of 1003
    // that the trigger refuses, with two titles before it and two after.
    for (int i = 1; i <= 5; ++i) {
        const QByteArray nosso = QByteArray::number(i);
        titulo(0, nosso.constData(), "ATIVO", {{.mes = meses[i - 1]}}, QByteArray("00001.0" + QByteArray::number(i) + "25").constData());
        lista << pago(nosso.constData(), QByteArray::number(1000 + i).constData(), "1000.00");
    }
    dialogos.responder(Dialogos::Ok);
    const ResultadoRetorno r = aplicar(0, lista);
    EXPECT_TRUE(r.interrompido);
    EXPECT_EQ(r.atualizados, 2);
    ASSERT_EQ(dialogos.pedidos().size(), 1);
    EXPECT_TRUE(dialogos.ultimo().texto.startsWith(QStringLiteral("Não foi possível apropriar o título 3 (3 de 5): "))) << dialogos.ultimo().texto.toStdString();
    EXPECT_TRUE(dialogos.ultimo().texto.endsWith(QStringLiteral("2 título(s) anterior(es) foram processados.")));
    // The refused title is back to its stored state, and titles 4 and 5 were not tried. The two
    // before it stay settled, so each title is committed on its own and not with the whole file.
    EXPECT_EQ(ler(QStringLiteral("select list(RM_NOSSONUMERO || ' ' || RM_SITUACAO || ' ' || RM_VALORPAGO, '; ') from (select * from REMESSA order by 2)")),
              QStringLiteral("1 LIQUIDADO 1001.00; 2 LIQUIDADO 1002.00; 3 ATIVO 1000.00; 4 ATIVO 1000.00; 5 ATIVO 1000.00"));
    // Each title paid over its value gets an item of type C. None is left for title 3, so what was
    // written for it before the refused posting was undone as well.
    EXPECT_EQ(ler(QStringLiteral("select list(N) from (select distinct RI_NOSSONUMERO as N from REMESSAITEM where RI_TIPO = 'C' order by 1)")), QStringLiteral("1,2"));
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from RECIBLOC")).toInt(), 2);
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from EXCLUIRDOSITE")).toInt(), 2);
    EXPECT_EQ(LerApropriados(pasta.path()).size(), 2);
}

TEST_F(ApropriacaoRetornoTest, TwoWorkstationsApplyingOneFileSettleEachTitleOnce)
{
    titulo(0, "42");
    // An issued value of 990.00 against the 1000.00 reported by the bank makes the run stop for a
    // question, which is the moment the second workstation needs.
    m.executar(QStringLiteral("update REMESSA set RM_DOCUMENTOVALOR = 990"));
    const QSqlDatabase outra = segundaEstacao();
    // While this workstation asks about the value, the other applies the file.
    aoPerguntar([&] { EXPECT_EQ(aplicar(0, {pago("42")}, QStringLiteral("OUTRA.RET"), &outra).atualizados, 1); });
    dialogos.responder(Dialogos::Sim);
    const ResultadoRetorno r = aplicar(0, {pago("42")});
    // After the answer the run must look at the title as it is now, not as it was before the
    // question. The other workstation has settled it in between, so "Sim" changes nothing and the
    // title is reported as already settled.
    EXPECT_EQ(r.atualizados, 0);
    EXPECT_EQ(r.criticas.mid(0, 6), (QStringList{QStringLiteral("Valor do título não confere com o emitido. Nosso Numero: 42"),
                                                 QString(37, u' ') + QStringLiteral("Locação: 00001"),
                                                 QString(36, u' ') + QStringLiteral("Mês Ref.: 07/25"),
                                                 QString(42, u' ') + QStringLiteral("Valor Emitido: 990,00"),
                                                 QString(33, u' ') + QStringLiteral("Valor Retorno do Banco: 1000,00"), QString(65, u'-')}));
    EXPECT_EQ(r.criticas.value(6), QStringLiteral("Título liquidado anteriormente. Nosso Numero: 42"));
    EXPECT_EQ(dialogos.pedidos().constFirst().texto,
              QStringLiteral("Valor do título não confere com o emitido. \r\rValor Emitido: 990,00\rLocação: 00001\rMês Ref.: 07/25\r"
                             "Valor Retorno do Banco: 1000,00\r\rDeseja processar este registro assim mesmo?"));
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from RECIBLOC")).toInt(), 1);
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from CONTACORRENTE")).toInt(), 1);
}

TEST_F(ApropriacaoRetornoTest, ADamagedLastApplicationListReadsEmpty)
{
    // Leaves a file cut off in the middle of its first tag. It is closed before the read so that
    // its contents are on disk.
    QFile f(ArquivoApropriados(pasta.path()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<DATAPACKET");
    f.close();
    EXPECT_TRUE(LerApropriados(pasta.path()).isEmpty());
    EXPECT_EQ(MensagemFimRetorno(QString(), 0), QStringLiteral("Arquivo de retorno '' apropriado com sucesso.\r\r0 título(s) atualizado(s)."));
}

// Provider records on account 7: the title by its charge identifier, the
// amount received stored as paid whatever the charge's own value, its
// shortfall a negative discount; an unreadable date or another situation
// leaves the title alone and the run goes on.
TEST_F(ApropriacaoRetornoTest, ProviderSettlementsStoreTheAmountReceived)
{
    struct Caso
    {
        // `data` and `status` are the provider's texts for payment date and situation. `diferente`
        // is the expected mark in the last application list, null when the title must not be
        // settled and so is not looked up there.
        const char *nosso, *recebido, *data, *status;
        const char *situacao, *valorPago, *desconto, *itens, *diferente;
    };
    // 601 is short by 100.00, stored as a discount of -100.00; 602 brings in 10.00 more, which
    // becomes a credit item and leaves the discount at 0.00. 603 has a day that does not exist and
    // stands before 602, so settling 602 shows that the run went on after it.
    const Caso casos[] = {
        {"601", "900.00", "2025-07-11 10:00:00", "Liquidado", "LIQUIDADO", "900.00", "-100.00", "2 M Abatimento não especificado (Banco) -100.00", "S"},
        {"603", "1000.00", "31/02/2025", "Liquidado", "ATIVO", "1000.00", "", "", nullptr},
        {"602", "1010.00", "11/07/2025", "Liquidado Pix", "LIQUIDADO", "1010.00", "0.00", "2 C Crédito não especificado (Banco) 10.00", "S"},
        {"604", "1000.00", "2025-07-11", "Cancelado", "ATIVO", "1000.00", "", "", nullptr},
    };
    QList<TituloRetorno> registros;
    int locacao = 0;
    for (const Caso &c : casos) {
        // The rentals go round 1, 2, 3 and back to 1. Title 604 shares rental and month with 601,
        // which does no harm because it is not settled.
        titulo(7, c.nosso, "ATIVO", {{.locacao = locacao % 3 + 1}}, QStringLiteral("0000%1.0725").arg(locacao % 3 + 1).toLatin1().constData());
        ++locacao;
        m.executar(QStringLiteral("update REMESSA set PIX_IDPK = %1 where RM_CONTA = 7 and RM_NOSSONUMERO = '%2'")
                       .arg(QString::fromLatin1(c.nosso).toInt() * 10)
                       .arg(QString::fromLatin1(c.nosso)));
        TituloRetorno t;
        t.idpk = QString::number(QString::fromLatin1(c.nosso).toInt() * 10);
        t.ocorrencia = QString::fromLatin1(c.status).startsWith(u"Liquidado") ? toRetornoLiquidado : toRetornoOutrasOcorrencias;
        t.valores.documento = R("1000.00");
        t.valores.recebido = R(c.recebido);
        t.pagamentoTexto = QString::fromLatin1(c.data);
        t.valores.pagamento = DataProvedor(t.pagamentoTexto);
        t.vencimento = QDate(2025, 7, 10);
        registros << t;
    }
    // One answer each for 601 and 602, whose received values differ from the title's. The other
    // two records are passed over without a question.
    dialogos.responder(Dialogos::Sim);
    dialogos.responder(Dialogos::Sim);
    PedidoRetorno p;
    p.conta = 7;
    p.provedor = true;
    p.titulos = registros;
    p.pastaDados = pasta.path();
    const ResultadoRetorno r = AplicarRetorno(m.db(), p, progresso);
    EXPECT_EQ(r.atualizados, 2);
    EXPECT_TRUE(r.criticas.contains(QStringLiteral("Data de pagamento inválida (31/02/2025). Nosso Numero: 603")));
    EXPECT_TRUE(r.criticas.contains(QStringLiteral("Valor do título não confere com o emitido. Nosso Numero: 601")));
    EXPECT_EQ(dialogos.pedidos().size(), 2);
    const QList<TituloApropriado> lista = LerApropriados(pasta.path());
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nosso);
        const QString onde = QStringLiteral(" from REMESSA where RM_CONTA = 7 and RM_NOSSONUMERO = '%1'").arg(QString::fromLatin1(c.nosso));
        EXPECT_EQ(ler(QStringLiteral("select RM_SITUACAO") + onde).trimmed(), QString::fromLatin1(c.situacao));
        // The empty text in front makes the engine itself turn the amount into text, so its two
        // decimals are kept for the comparison.
        EXPECT_EQ(ler(QStringLiteral("select '' || RM_VALORPAGO") + onde), QString::fromLatin1(c.valorPago));
        EXPECT_EQ(ler(QStringLiteral("select '' || cast(RM_RETVALORDESCONTO as numeric(15,2))") + onde), QString::fromLatin1(c.desconto));
        EXPECT_EQ(itensBanco(7, c.nosso), QString::fromUtf8(c.itens));
        if (c.diferente) {
            // Without this flag a title absent from the list would pass, since the comparison
            // inside the loop would not run at all.
            bool achado = false;
            for (const TituloApropriado &a : lista)
                if (a.campos.value(QStringLiteral("RM_NOSSONUMERO")).toString() == QString::fromLatin1(c.nosso)) {
                    achado = true;
                    EXPECT_EQ(a.campos.value(QStringLiteral("RM_QUITADOVALORDIFERENTE")).toString(), QString::fromLatin1(c.diferente));
                }
            EXPECT_TRUE(achado);
        }
    }

    // The same period again: nothing moves, the last application list stays.
    dialogos.responder(Dialogos::Sim);
    dialogos.responder(Dialogos::Sim);
    const ResultadoRetorno outra = AplicarRetorno(m.db(), p, progresso);
    EXPECT_EQ(outra.atualizados, 0);
    // A run that changes no title leaves the list file as it was, so the previous result can still
    // be read; its size is compared below.
    EXPECT_FALSE(outra.listaNova);
    EXPECT_TRUE(outra.criticas.contains(QStringLiteral("Título liquidado anteriormente. Nosso Numero: 601")));
    EXPECT_TRUE(outra.criticas.contains(QStringLiteral("Título liquidado anteriormente. Nosso Numero: 602")));
    EXPECT_EQ(ler(QStringLiteral("select '' || RM_VALORPAGO from REMESSA where RM_CONTA = 7 and RM_NOSSONUMERO = '602'")), QStringLiteral("1010.00"));
    EXPECT_EQ(LerApropriados(pasta.path()).size(), lista.size());
}

// Records no charge can have: nothing of them reaches the title, each is
// named by the provider's identifier, and nothing is asked.
TEST_F(ApropriacaoRetornoTest, ProviderRecordsWithNegativeAmountsOrDatesOutOfRangeAreRefused)
{
    const struct
    {
        const char *nosso, *valor, *recebido, *pagamento, *critica;
    } casos[] = {
        {"611", "-1.00", "1000.00", "2025-07-11", "Valor negativo informado pelo provedor (valor -1,00, recebido 1.000,00). Cobrança: 6110"},
        {"612", "1000.00", "-1.00", "2025-07-11", "Valor negativo informado pelo provedor (valor 1.000,00, recebido -1,00). Cobrança: 6120"},
        {"613", "1000.00", "1000.00", "0001-01-01", "Data de pagamento inválida (0001-01-01). Nosso Numero: 613"},
        {"614", "1000.00", "1000.00", "31/12/9999", "Data de pagamento inválida (31/12/9999). Nosso Numero: 614"},
    };
    QList<TituloRetorno> registros;
    for (const auto &c : casos) {
        tituloCobranca(c.nosso, 1);
        // The due date is a good one in every case, so the amount or payment date under test is
        // the only reason a record can be refused.
        TituloRetorno t = cobranca(c.nosso, c.valor, c.recebido, "2025-07-10");
        t.pagamentoTexto = QString::fromLatin1(c.pagamento);
        t.valores.pagamento = DataProvedor(t.pagamentoTexto);
        registros << t;
    }
    const ResultadoRetorno r = aplicarProvedor(registros);
    EXPECT_EQ(r.atualizados, 0);
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nosso);
        EXPECT_TRUE(r.criticas.contains(QString::fromUtf8(c.critica))) << r.criticas.join(u'\n').toStdString();
        EXPECT_EQ(ler(QStringLiteral("select RM_SITUACAO || ' ' || RM_VALORPAGO from REMESSA where RM_CONTA = 7 and RM_NOSSONUMERO = '%1'")
                          .arg(QString::fromLatin1(c.nosso))),
                  QStringLiteral("ATIVO 1000.00"));
    }
    EXPECT_EQ(contaCorrente(), QString());
}

// A CNAB 240 title of 1.500,00 the bank says was paid 1.490,00 (segment U)
// is settled for what came in, the shortfall an item of its own, by every
// reader that takes the paid value from segment U (78), not the net (93,
// 1.480,00 here): each with its lines at its own positions (999 through Banco
// do Brasil's reader, Caixa in both systems).
TEST_F(ApropriacaoRetornoTest, ACnab240TitlePaidShortIsSettledForWhatCameIn)
{
    using Campos = std::vector<std::pair<int, QByteArray>>;
    // Builds a record of 240 blanks with the bank code in front. Positions count from 1 as in the
    // layouts, hence the - 1; replace() swaps equal lengths, so the record stays 240 long as long
    // as each field ends within it.
    const auto linha = [](const QByteArray &banco, const Campos &campos) {
        QByteArray r(240, ' ');
        r.replace(0, 3, banco);
        for (const auto &[posicao, texto] : campos)
            r.replace(posicao - 1, texto.size(), texto);
        return r;
    };
    // Banco do Brasil's segment T, which 085, 756, 999, 041 and Caixa keep
    // but for where the our-number is.
    const auto segmentoT = [](int posicaoNosso, const QByteArray &nosso) {
        // Amounts are in cents with zeros in front: "000000000150000" is 1500.00. Only the
        // our-number's position and text vary between the banks that share this segment.
        return Campos{{4, "0001"},  {8, "3"},        {9, "00001"},           {14, "T"},           {16, "06"}, {posicaoNosso, nosso}, {58, "1"},
                      {74, "10072025"}, {82, "000000000150000"}, {106, "00001.0725"}, {199, QByteArray(15, '0')}, {214, "0000000000"}};
    };
    const struct
    {
        // `nosso` is also the number the title is stored under, so it must be what the bank's
        // reader makes of the field, which need not be all that a bank's full number holds.
        const char *caso, *banco, *nosso;
        Campos t;
        QByteArray versao = "040";  // Caixa's system: "040" SIGCB, another SICOB
        bool leitor999 = false;
    } casos[] = {
        {"001", "001", "24680130000000042", segmentoT(38, "24680130000000042")},
        {"999", "001", "24680130000000042", segmentoT(38, "24680130000000042"), "040", true},
        {"085", "085", "0000042", segmentoT(48, "0000042")},
        {"756", "756", "246801300", segmentoT(38, "246801300")},
        {"041", "041", "24680130", segmentoT(38, "24680130")},
        {"033", "033", "801300000042",
         {{4, "0001"}, {8, "3"}, {9, "00001"}, {14, "T"}, {16, "06"}, {41, "801300000042"}, {55, "00001.0725"}, {70, "10072025"},
          {78, "000000000150000"}, {194, QByteArray(15, '0')}, {209, "0000000000"}}},
        {"104 SIGCB", "104", "1400000042", segmentoT(47, "1400000042")},
        {"104 SICOB", "104", "1400000042", segmentoT(47, "1400000042"), "030"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const QByteArray banco(c.banco);
        for (const char *tabela : {"CONTACORRENTE", "DRELOC", "RECIBLOCTITULOS", "RECIBLOC", "REMESSAITEM", "REMESSA", "RETORNOAPROPRIADOS"})
            m.executar(QStringLiteral("delete from %1").arg(QString::fromLatin1(tabela)));
        titulo(5, c.nosso, "ATIVO", {{.valor = "1500.00"}});
        // Sets both values to the 1500.00 of the file. With equal issued values there is no
        // question to answer, and the only difference left is the paid one.
        m.executar(QStringLiteral("update REMESSA set RM_VALORPAGO = 1500, RM_DOCUMENTOVALOR = 1500"));
        // A whole file in order: file header, batch header, segments T and U, batch trailer and
        // file trailer. The trailers' counts must follow the lines: 4 records in the batch and 6
        // in the file. Segment U carries 1490.00 at 78 and 1480.00 at 93.
        const QList<QByteArray> linhas{
            linha(banco, {{4, "0000"}, {8, "0"}, {18, "2"}, {19, "12345678000199"}, {143, "2"}, {144, "11072025"}, {158, "000042"},
                          {164, c.versao}}),
            linha(banco, {{4, "0001"}, {8, "1"}, {9, "T01"}, {184, "00000042"}, {192, "11072025"}}),
            linha(banco, c.t),
            linha(banco, {{4, "0001"}, {8, "3"}, {9, "00002"}, {14, "U"}, {16, "06"}, {18, QByteArray(15, '0')}, {33, QByteArray(15, '0')},
                          {48, QByteArray(15, '0')}, {63, QByteArray(15, '0')}, {78, "000000000149000"}, {93, "000000000148000"},
                          {108, QByteArray(15, '0')}, {123, QByteArray(15, '0')}, {138, "11072025"}, {146, "14072025"},
                          {154, QByteArray(8, '0')}, {200, QByteArray(16, '0')}}),
            linha(banco, {{4, "0001"}, {8, "5"}, {18, "000004"}}),
            linha(banco, {{4, "9999"}, {8, "9"}, {18, "000001"}, {24, "000006"}}),
        };
        // The blank is taken out of names such as "104 SIGCB", so each case writes a file of its
        // own.
        const QString caminho = pasta.filePath(QStringLiteral("RET%1.RET").arg(QString::fromLatin1(c.caso).remove(u' ')));
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (const QByteArray &l : linhas)
            f.write(l + "\r\n");
        f.close();
        TBoletoRemessa retorno;
        retorno.NomeArquivo = caminho;
        // These lines carry bank code 001, so reading by file would choose that bank's reader. The
        // 999 reader is therefore called directly with the lines as text.
        if (c.leitor999) {
            QStringList texto;
            for (const QByteArray &l : linhas)
                texto << QString::fromLatin1(l);
            ASSERT_NO_THROW(TBoletoBanco999().LerRetorno(retorno, texto));
        } else {
            ASSERT_NO_THROW(retorno.LerRetorno());
        }
        // Stops the test here if the reader found no title or more than one, as the checks below
        // count on a single one.
        ASSERT_EQ(retorno.Titulos.Count(), 1);
        QList<TituloRetorno> titulos = TitulosDoRetorno(retorno);
        // The payment date is set by hand so that the case rests on the amounts alone and not on
        // the date each reader takes from segment U.
        for (TituloRetorno &t : titulos)
            t.valores.pagamento = QDate(2025, 7, 11);
        // Santander keys its titles apart in each layout: the file's own is passed.
        const ResultadoRetorno r = aplicar(5, titulos, QFileInfo(caminho).fileName(), nullptr, retorno.LayoutArquivo);
        EXPECT_EQ(r.atualizados, 1) << r.criticas.join(u'\n').toStdString();
        // 1490.00 - 1500.00 = -10.00. A reader that took the net at 93 would give -20.00 here and
        // 1480.00 in the checks below.
        EXPECT_EQ(itensBanco(5, c.nosso), QStringLiteral("2 M Abatimento não especificado (Banco) -10.00"));
        EXPECT_EQ(ler(QStringLiteral("select RM_SITUACAO || ' ' || RM_VALORPAGO from REMESSA")), QStringLiteral("LIQUIDADO 1490.00"));
        EXPECT_EQ(ler(QStringLiteral("select '' || RL_VALORPAGO from RECIBLOC")), QStringLiteral("1490.00"));
        EXPECT_EQ(contaCorrente(), QStringLiteral("Loc 1-07/25|Rec Aluguel INQUILINO 1|1490.00|3|A"));
    }
}

TEST_F(ApropriacaoRetornoTest, APixRunSettlingTheLastInstalmentFinalisesTheReceivable)
{
    contaReceber57();
    // The identifier is simply the our-number here, so the charges below find titles 71 and 72 by
    // "71" and "72".
    m.executar(QStringLiteral("update REMESSA set PIX_IDPK = RM_NOSSONUMERO where RM_CONTA = 0"));
    PedidoRetorno p;
    p.provedor = true;
    // The request carries the note written on each settled instalment, which here replaces the
    // "PAGO VIA BOLETO..." of a bank file.
    p.observacaoParcela = QStringLiteral("PAGO VIA PIX COBRANÇA...");
    p.pastaDados = pasta.path();
    for (const char *idpk : {"71", "72"}) {
        TituloRetorno t;
        t.idpk = QString::fromLatin1(idpk);
        t.ocorrencia = toRetornoLiquidado;
        t.valores.documento = t.valores.recebido = R("250.00");
        t.valores.pagamento = DataProvedor(QStringLiteral("2025-07-11T10:00:00"));
        p.titulos << t;
    }
    // Both instalments are settled in one run. The second must see the first as already paid for
    // the receivable to close.
    const ResultadoRetorno r = AplicarRetorno(m.db(), p, progresso);
    EXPECT_EQ(r.atualizados, 2);
    EXPECT_TRUE(r.criticas.isEmpty()) << r.criticas.join(u'\n').toStdString();
    EXPECT_EQ(ler(QStringLiteral("select list(T, '; ') from (select CP_PARCELA || ' ' || CP_VALORQUITADO || ' ' || CP_OBSERVACAO as T "
                                 "from CONTASRECEBERPARC order by CP_CONTA, CP_PARCELA)")),
              QStringLiteral("1 250.00 PAGO VIA PIX COBRANÇA...; 2 250.00 PAGO VIA PIX COBRANÇA..."));
    EXPECT_EQ(ler(QStringLiteral("select CR_SITUACAO from CONTASRECEBER")), QStringLiteral("FINALIZADA"));
}

// A provider's difference is dated by the charge's due date, not the day it
// was paid: the difference item, and the tenant credit of a charge made for
// less than the title. A due date that cannot be read stops only a record
// that needs it.
TEST_F(ApropriacaoRetornoTest, ProviderDifferencesAreDatedByTheChargesDueDate)
{
    tituloCobranca("611", 1);
    tituloCobranca("612", 2);
    tituloCobranca("613", 3);
    tituloCobranca("614", 1, "08/25");
    // Two answers for 611, paid short, and 612, charged below the title. Record 613 is refused for
    // its due date before any question, and 614 has no difference.
    dialogos.responder(Dialogos::Sim);
    dialogos.responder(Dialogos::Sim);
    // The due dates come in two forms, day first and ISO with a time, and both must read as
    // 30/06/2025. 613 and 614 have none: the first is short by 100.00 and needs it, the second is
    // paid in full and does not.
    const ResultadoRetorno r = aplicarProvedor({cobranca("611", "1000.00", "900.00", "30/06/2025"), cobranca("612", "900.00", "900.00", "2025-06-30T00:00:00"),
                                                cobranca("613", "1000.00", "900.00", ""), cobranca("614", "1000.00", "1000.00", "")});
    EXPECT_EQ(r.atualizados, 3);
    EXPECT_EQ(dialogos.pedidos().size(), 2);
    EXPECT_TRUE(r.criticas.contains(QStringLiteral("Data de vencimento inválida (). Nosso Numero: 613"))) << r.criticas.join(u'\n').toStdString();
    EXPECT_EQ(ler(QStringLiteral("select list(T, '; ') from (select RM_NOSSONUMERO || ' ' || RM_SITUACAO as T from REMESSA where RM_CONTA = 7 "
                                 "order by RM_NOSSONUMERO)")),
              QStringLiteral("611 LIQUIDADO; 612 LIQUIDADO; 613 ATIVO; 614 LIQUIDADO"));
    EXPECT_EQ(ler(QStringLiteral("select list(T, '; ') from (select RI_NOSSONUMERO || ' ' || RI_DESCRICAO || ' ' || RI_VENCIMENTO as T from REMESSAITEM "
                                 "where RI_CONTA = 7 and RI_DESCRICAO like '%(Banco)' order by RI_NOSSONUMERO, RI_ITEM)")),
              QStringLiteral("611 Abatimento não especificado (Banco) 2025-06-30"));
    // The credit takes description, due date and reference month from the charge's due date:
    // 06/25, although the title is of 07/25.
    EXPECT_EQ(ler(QStringLiteral("select list(T, '; ') from (select LL_LOCACAO || ' ' || LL_DESCRICAO || ' ' || LL_VALOR || ' ' || LL_DEBCRED || "
                                 "' ' || LL_VENCIMENTO || ' ' || LL_MESREF as T from LANCLOC where LL_DESCRICAO starting with 'Pgto Bancario' "
                                 "order by LL_LOCACAO)")),
              QStringLiteral("2 Pgto Bancario em 30/06/2025 900.00 C 2025-06-30 06/25"));
    EXPECT_EQ(ler(QStringLiteral("select list(T, '; ') from (select CC_DOCUMENTO || '|' || CC_VALOR as T from CONTACORRENTE where CC_HISTORICO "
                                 "starting with 'Rec Aluguel (Parcial)' order by CC_DOCUMENTO)")),
              QStringLiteral("Loc 2-07/25|900.00"));
}

// What a provider's charge brings in is what the bank book gets, whatever
// the charge's own value: a charge paid short of it is an abatement of the
// rent (a receipt whose lines add up to what came in); a charge made for
// less than the title is a tenant credit of what came in.
TEST_F(ApropriacaoRetornoTest, ProviderChargesPostWhatCameIn)
{
    struct Caso
    {
        const char *nosso;
        int locacao;
        const char *mes, *valor, *recebido;
        const char *contaCorrente, *credito;  // credito: LL_VALOR, null when a receipt is settled
    };
    // The issued title is 1000.00 in all cases. What decides is the charge's own value: at 1000.00
    // a receipt is settled, at 900.00 a credit is made. For 634 both the posting and the credit
    // are the 950.00 received, not the 900.00 charged.
    const Caso casos[] = {
        {"631", 1, "07/25", "1000.00", "900.00", "Loc 1-07/25|Rec Aluguel INQUILINO 1|900.00", nullptr},
        {"632", 1, "08/25", "1000.00", "1010.00", "Loc 1-08/25|Rec Aluguel INQUILINO 1|1010.00", nullptr},
        {"633", 2, "07/25", "900.00", "800.00", "Loc 2-07/25|Rec Aluguel (Parcial) INQUILINO 1|800.00", "800.00"},
        {"634", 3, "07/25", "900.00", "950.00", "Loc 3-07/25|Rec Aluguel (Parcial) INQUILINO 1|950.00", "950.00"},
    };
    QList<TituloRetorno> registros;
    for (const Caso &c : casos) {
        tituloCobranca(c.nosso, c.locacao, c.mes);
        registros << cobranca(c.nosso, c.valor, c.recebido, "2025-07-10");
        // Each record differs from its title in the charged or the received value, so each one
        // asks once.
        dialogos.responder(Dialogos::Sim);
    }
    const ResultadoRetorno r = aplicarProvedor(registros);
    EXPECT_EQ(r.atualizados, 4);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nosso);
        // The document of a posting names rental and month, which tells the two titles of rental 1
        // apart.
        const QString documento = QStringLiteral("Loc %1-%2").arg(c.locacao).arg(QString::fromLatin1(c.mes));
        EXPECT_EQ(ler(QStringLiteral("select CC_DOCUMENTO || '|' || CC_HISTORICO || '|' || CC_VALOR from CONTACORRENTE where CC_DOCUMENTO = '%1'")
                          .arg(documento)),
                  QString::fromUtf8(c.contaCorrente));
        // With no receipt for the title the query gives no row, which reads as empty text. That is
        // what the credit cases expect.
        const QString recibo = ler(QStringLiteral("select (select sum(DRL_VALOR) from DRELOC where DRL_RECIBO = RL_CODIGO) || ' ' || RL_VALORPAGO "
                                                  "from RECIBLOC where RL_NOSSONUMERO = '%1'")
                                       .arg(QString::fromLatin1(c.nosso)));
        const QString credito = ler(QStringLiteral("select list(LL_VALOR) from (select LL_VALOR from LANCLOC where LL_LOCACAO = %1 and "
                                                   "LL_DESCRICAO starting with 'Pgto Bancario' order by LL_CODIGO)")
                                        .arg(c.locacao));
        if (c.credito) {
            EXPECT_EQ(recibo, QString());
            EXPECT_EQ(credito, QString::fromLatin1(c.credito));
        } else {
            EXPECT_EQ(recibo, QStringLiteral("%1 %1").arg(QString::fromLatin1(c.recebido)));
        }
    }
    // The receipt cases above do not look at the credits, so the total is checked here: two
    // credits for 633 and 634, none for the others.
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from LANCLOC where LL_DESCRICAO starting with 'Pgto Bancario'")).toInt(), 2);
}

// Two workstations apply one provider list: while this one asks about the
// second charge's value, the other applies the whole list. Each title is
// settled once; each workstation says "anteriormente" for what the other did.
TEST_F(ApropriacaoRetornoTest, TwoWorkstationsApplyingOneProviderListSettleEachTitleOnce)
{
    tituloCobranca("621", 1);
    tituloCobranca("622", 2);
    tituloCobranca("623", 3);
    const QList<TituloRetorno> lista{cobranca("621", "1000.00", "1000.00", "2025-07-10"), cobranca("622", "1000.00", "1010.00", "2025-07-10"),
                                     cobranca("623", "1000.00", "1000.00", "2025-07-10")};
    const QSqlDatabase outra = segundaEstacao();
    // Stays empty if no question was asked and the other run never started; the ASSERT_TRUE below
    // then stops the test before the result is used.
    std::optional<ResultadoRetorno> daOutra;
    aoPerguntar([&] { daOutra = aplicarProvedor(lista, &outra); });
    dialogos.responder(Dialogos::Sim);
    const ResultadoRetorno r = aplicarProvedor(lista);
    ASSERT_TRUE(daOutra);
    // The first charge matches its title, so this workstation settles 621 before it stops at 622.
    // The other run finds 621 settled already, which requires that title to be committed by then,
    // and goes on to settle 622 and 623: one title here, two there.
    EXPECT_EQ(r.atualizados, 1);
    EXPECT_EQ(daOutra->atualizados, 2);
    EXPECT_FALSE(r.interrompido || daOutra->interrompido);
    EXPECT_TRUE(daOutra->criticas.contains(QStringLiteral("Título liquidado anteriormente. Nosso Numero: 621")));
    for (const char *n : {"622", "623"})
        EXPECT_TRUE(r.criticas.contains(QStringLiteral("Título liquidado anteriormente. Nosso Numero: ") + QString::fromLatin1(n)))
            << r.criticas.join(u'\n').toStdString();
    EXPECT_EQ(ler(QStringLiteral("select list(T, '; ') from (select RM_NOSSONUMERO || ' ' || RM_SITUACAO || ' ' || RM_VALORPAGO as T from REMESSA "
                                 "where RM_CONTA = 7 order by RM_NOSSONUMERO)")),
              QStringLiteral("621 LIQUIDADO 1000.00; 622 LIQUIDADO 1010.00; 623 LIQUIDADO 1000.00"));
    // Both workstations answered "Sim" for this charge, yet the 10.00 over must appear as one
    // item, not two.
    EXPECT_EQ(itensBanco(7, "622"), QStringLiteral("2 C Crédito não especificado (Banco) 10.00"));
    EXPECT_EQ(ler(QStringLiteral("select list(CC_DOCUMENTO, '; ') from (select CC_DOCUMENTO from CONTACORRENTE order by CC_DOCUMENTO)")),
              QStringLiteral("Loc 1-07/25; Loc 2-07/25; Loc 3-07/25"));
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from RECIBLOC")).toInt(), 3);
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from EXCLUIRDOSITE")).toInt(), 3);
}

} // namespace apropriacaoretorno_teste

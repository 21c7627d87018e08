// NFS-e made from settled owner receipts (as a settlement writes them): the
// selection's rows and fees, the records, items and marks each note leaves,
// the taker's data, what is skipped and a stopped run.
#include "../receipts/RecibosQuitadosTeste.h"
#include "DataModuloTeste.h"
#include "GravadorDialogos.h"

#include "Captura.h"
#include "EsperaModal.h"
#include "LeituraArquivos.h"

#include "common/data/UDMSearch.h"
#include "common/forms/UCon_Pai.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/report/JanelaVisualizacao.h"
#include "nfse/LoteRecibosNFSe.h"
#include "nfse/OperacoesNFSe.h"
#include "nfse/UCadNFSELote.h"
#include "nfse/UCad_NFSE.h"
#include "nfse/ValoresNFSe.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace lote_recibos_nfse {

namespace rq = RecibosQuitadosTeste;

// Fixture for the tests below. The constructor lays down registers and NFS-e settings, mes()
// writes settled receipts, gerar() turns selected rows into notes, and itens() and marcas() read
// the stored result back as one string, so that a single comparison covers the content and order
// of many rows.
class LoteRecibosTeste : public ::testing::Test
{
public:
    // Runs after the members are built, so the database module is ready for these statements. The
    // updates only have an effect because rq::Cadastros has already written the properties, client
    // 10 and the settings row.
    LoteRecibosTeste()
    {
        rq::Cadastros(m);
        // The three cities differ on purpose. City 1 carries both an IBGE code (3501608) and a
        // DIMOB code (6131), so a test can tell which one reached the note; city 2 has neither;
        // city 3 has the state EX and stands for an address abroad. The service, the CNAE and the
        // 5% rate set here reappear as literals in the expected notes.
        for (const char *sql : {
                 "insert into AGENCIA (AC_CODIGO, AC_NOME, AC_SIGLA) values (1, 'Centro', 'CE')",
                 "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO, CI_CODIBGE, CI_CODDIMOB) values (1, 'AMERICANA', 'SP', '3501608', 6131)",
                 "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (2, 'SEM CODIGO', 'SP')",
                 "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (3, 'LISBOA', 'EX')",
                 "insert into BAIRROS (BA_CODIGO, BA_NOME, BA_CIDADE) values (1, 'JARDIM', 1)",
                 "update IMOVEIS set IM_AGENCIA = 1, IM_BAIRRO = 1, IM_ENDERECOCOMPL = 'AP 1', IM_CEP = '13465000'",
                 "update CLIENTES set CL_CPF = '12345678909', CL_CIDADERES = 1, CL_ENDERECORES = 'RUA DO DONO', CL_BAIRRORES = 'CENTRO', "
                 "CL_CEPRES = '13465100', CL_FONERES = '1934567890', CL_EMAIL = 'dono@x.com; outro@y.com' where CL_CODIGO = 10",
                 "insert into NFSESERVICO (NS_CODIGO, NS_DESCRICAO) values (5, 'Administração de imóveis')",
                 "update CONFIGURACOES set CF_NFSEITEMSERVICO = '5', CF_NFSEITEMSERVICO_COMPLEMENTO = 'S', CF_NFSELANCARTAXABANCARIA = 'N'",
                 "insert into NFSECONFIGURACAO (NC_AGENCIA, NC_CIDADE, NC_CNAE, NC_ITEMLISTASERVICO, NC_CODIGOTRIBUTACAOMUNICIPIO, "
                 "NC_ALIQUOTAISS) values (1, 'Americana/3501608/SP', '6821801', '17.12', '0401', 5)",
             })
            m.executar(QString::fromUtf8(sql));
    }

    // A settled month of rental 1: the tenant's rent paid, the owner's receipt
    // with its rent item (paid less than the gross), the fee item and `outros`.
    void mes(int recibo, const QString &mes, QList<rq::Item> outros = {}, bool taxa = true, int locacao = 1)
    {
        // The tenant's and the owner's receipts share the number `recibo`, so receipt 1 exists on
        // both sides. Calling this twice with one number needs apagarMovimento() in between.
        rq::Recibo loc;
        loc.numero = recibo;
        loc.mes = mes;
        loc.locacao = locacao;
        loc.itens = {{"A", "1.000,00", 0, 0, {}}};
        rq::QuitarLocatario(m, loc);
        rq::Recibo pro;
        pro.numero = recibo;
        pro.mes = mes;
        pro.locacao = locacao;
        // The payment date follows the receipt number and not the month: receipt 1 is paid on
        // 10/03/2024, receipt 2 on 10/04/2024. The report test expects these dates.
        pro.pagamento = QDate(2024, 3, 10).addMonths(recibo - 1);
        pro.itens = {{"A", "1.000,00", 0, 0, {{"DRP_VALORPAGO", Reais("900,00").toVariant()}, {"DRP_DESCRICAO", "Aluguel " + mes}}}};
        // The fee takes item number 2, directly after the rent, and `outros` starts at 3. With
        // `taxa` false the extra items would start at 2.
        if (taxa)
            pro.itens << rq::Item{"D", "-100,00", 0, 0, {{"DRP_DESCRICAO", "Taxa Adm 10%"}}};
        pro.itens << outros;
        rq::QuitarProprietario(m, pro);
    }

    // No receipt, note or book line left: a table's next case starts afresh.
    void apagarMovimento()
    {
        // Detail tables come before their headers, so no item is left pointing at a deleted
        // receipt or note. Registers and settings stay, and a test that changed them must reset
        // them itself.
        for (const char *t : {"NFSE_ITEM", "NFSE", "DREPRO", "RECIBPRO", "DRELOC", "RECIBLOC", "CAIXA"})
            m.executar(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    }

    // Selects by reference month; the text goes through unchecked, which lets a test pass an
    // impossible month such as 13/24.
    FiltroRecibosNFSe filtro(const QString &mes = QStringLiteral("03/24"))
    {
        FiltroRecibosNFSe f;
        f.mes = mes;
        return f;
    }
    // The date given here becomes NF_DATA of the note. With `agrupar` off each selected row gives
    // its own note, with it on consecutive rows of one owner share a note.
    ResultadoGeracaoNFSe gerar(const QList<LinhaReciboNFSe> &linhas, bool agrupar = false)
    {
        OpcoesGeracaoNFSe o;
        o.agrupar = agrupar;
        o.competencia = QDate(2024, 3, 31);
        o.observacoes = QStringLiteral("Obs da nota");
        return GerarNFSeRecibos(m.db(), linhas, o);
    }
    QString ler(const QString &sql) const { return m.ler(sql).toString(); }
    // Gives "item:service:total:complement" for each item, joined by "|". The inner query fixes
    // the order in which list() meets the rows, and coalesce is needed because a null complement
    // would turn the whole concatenation into null and drop the item from the list.
    QString itens(int nota) const
    {
        return ler(QStringLiteral("select list(NFI_ITEM || ':' || NFI_SERVICO || ':' || NFI_VALORTOTAL || ':' || coalesce(NFI_COMPLEMENTO, '-'), '|') "
                                  "from (select * from NFSE_ITEM where NFI_NFSECODIGO = %1 order by NFI_ITEM)")
                       .arg(nota));
    }
    // Gives "receipt.item=mark" for the owner items, with "-" where DRP_NFSE is null, so "1.2=-"
    // means that item 2 of receipt 1 was not invoiced.
    QString marcas() const
    {
        return ler(QStringLiteral("select list(DRP_RECIBO || '.' || DRP_ITEM || '=' || coalesce(DRP_NFSE, '-'), ' ') from "
                                  "(select * from DREPRO order by DRP_RECIBO, DRP_ITEM)"));
    }

    // The look-up's row whose `campo` is `valor` chosen; its title and
    // search text kept.
    std::unique_ptr<EsperaModal<TFrm_Con_Pai>> escolher(const char *campo, const QString &valor)
    {
        // The caller must keep the returned object alive until the click or key that opens the
        // look-up has returned, since it is what handles the modal window. Only the pointer
        // `campo` is captured, so it has to outlive the object too; the callers pass string
        // literals.
        return std::make_unique<EsperaModal<TFrm_Con_Pai>>([this, campo, valor](TFrm_Con_Pai &c) {
            consulta = c.windowTitle() + u'|' + c.EdtPesquisa->text();
            ds::DataSet &d = *c.DtSrc->dataSet();
            // A missing row is reported and the window rejected, because a modal look-up left open
            // would block the test for good.
            if (!d.locate(QString::fromLatin1(campo), valor)) {
                ADD_FAILURE() << campo << " " << valor.toStdString() << " not listed";
                c.reject();
                return;
            }
            QTest::mouseClick(c.BtnSelecionar, Qt::LeftButton);
        });
    }

    GravadorDialogos dialogos;
    DataModuloTeste m;
    // Title and search text of the last look-up, joined by "|". It keeps its old value when no
    // look-up opens, so a comparison may only follow the action that should open one.
    QString consulta;
};

} // namespace lote_recibos_nfse
using namespace lote_recibos_nfse;

TEST_F(LoteRecibosTeste, UmaNotaPorReciboComATaxaUmaVez)
{
    // Rent plus a DIMOB entry of the same owner: one row, one fee (100 + 30 paid).
    mes(1, QStringLiteral("03/24"), {{"L", "50,00", 0, 0, {{"DRP_LANCARDIMOB", "S"}, {"DRP_VALORPAGO", Reais("30,00").toVariant()}}}});
    const QList<LinhaReciboNFSe> linhas = SelecionarRecibosNFSe(m.db(), filtro());
    ASSERT_EQ(linhas.size(), 1);
    // Item 2, the fee, is left out of the row's items: it supplies the amount, while items 1 and 3
    // are what the note covers.
    EXPECT_EQ(linhas[0].itens, (QList<int>{1, 3}));
    // The commission is optional, so its presence is asserted before the next line dereferences
    // it.
    ASSERT_TRUE(linhas[0].comissao);
    EXPECT_EQ(linhas[0].comissao->toBr(), QStringLiteral("130,00"));

    const ResultadoGeracaoNFSe r = gerar(linhas);
    EXPECT_EQ(r.geradas, 1);
    ASSERT_EQ(r.notas, QList<int>{1});
    EXPECT_EQ(itens(1), QStringLiteral("1:5:130.00:Aluguel 03/24"));
    // Only the items the row covered are marked. The fee item stays unmarked even though its
    // 100,00 is part of the billed amount.
    EXPECT_EQ(marcas(), QStringLiteral("1.1=S 1.2=- 1.3=S"));
    EXPECT_EQ(ler(QStringLiteral("select RP_NFSE from RECIBPRO where RP_CODIGO = 1")), QStringLiteral("S"));
    // Several values are reshaped on the way from the owner's record: only the first of the two
    // e-mail addresses is kept, the phone 1934567890 gains a leading zero, and an address without
    // a house number gives "000". The description starts with the service code 5.
    EXPECT_EQ(ler(QStringLiteral("select NF_SITUACAO || '|' || NF_AGENCIA || '|' || NF_CLIENTE || '|' || NF_TOMADOREMAIL || '|' || "
                                 "NF_TOMADORTELEFONE || '|' || NF_TOMADORCEP || '|' || NF_TOMADORCODIGOMUNICIPIO || '|' || NF_TOMADORUF || '|' || "
                                 "NF_TOMADORNUMERO || '|' || NF_MESREF || '|' || NF_RECIBPRO || '|' || NF_DATA || '|' || NF_CNAE || '|' || "
                                 "NF_ITEMLISTASERVICO || '|' || NF_CODIGOTRIBUTACAOMUNICIPIO || '|' || NF_DISCRIMINACAO from NFSE")),
              QStringLiteral("AGUARDANDO|1|10|dono@x.com|01934567890|13465100|3501608|SP|000|03/24|1|2024-03-31|6821801|17.12|0401|"
                             "5 Aluguel 03/24"));
    // The amounts are W4-11's computation over the stored items.
    NotaNFSe esperado;
    // The calculation reads the items stored under this note code, so it has to follow the
    // generation. The remaining fields repeat what the note was made with: agency 1, the owner's
    // CPF and the agency's 5% rate.
    esperado.codigo = 1;
    esperado.agencia = 1;
    esperado.tipoServico = QStringLiteral("L");
    esperado.cpf = QStringLiteral("12345678909");
    esperado.aliquota = Reais("5,00");
    CalcularValoresNFSe(m.db(), esperado);
    EXPECT_EQ(ler(QStringLiteral("select NF_VALORTOTALSERVICOS || '|' || NF_BASECALCULO || '|' || NF_VALORISS || '|' || NF_TOTALLIQUIDONFSE from NFSE")),
              QStringList({esperado.total.toSql(), esperado.base.toSql(), esperado.iss.toSql(), esperado.liquido.toSql()}).join(u'|'));
    // A literal guards against both sides of the comparison above being wrong in the same way: 5%
    // of 130,00 is 6,50.
    EXPECT_EQ(esperado.iss.toBr(), QStringLiteral("6,50"));
    // Invoiced receipts are no longer offered.
    EXPECT_TRUE(SelecionarRecibosNFSe(m.db(), filtro()).isEmpty());
}

TEST_F(LoteRecibosTeste, CasosDaGeracao)
{
    // Each case changes one setting or record. Without a fee item the note is still made, with
    // 0.00, although the rent was paid 100,00 below its gross: the fee comes from the fee item and
    // not from that gap. An owner abroad gets the rented property's address instead of his own,
    // and the agency with its own layout gets the city's DIMOB code, 6131, in place of the IBGE
    // one.
    const struct Caso
    {
        const char *nome;
        std::function<void(LoteRecibosTeste &)> preparar;
        bool agrupar;
        const char *notas;  // count
        const char *itensNota1;
        const char *tomador;  // address|district|city|state of note 1
    } casos[] = {
        {"sem item de taxa", [](LoteRecibosTeste &t) { t.mes(1, QStringLiteral("03/24"), {}, false); }, false, "1", "1:5:0.00:Aluguel 03/24",
         "RUA DO DONO|CENTRO|3501608|SP"},
        {"taxa bancaria",
         [](LoteRecibosTeste &t) {
             t.m.executar(QStringLiteral("update CONFIGURACOES set CF_NFSELANCARTAXABANCARIA = 'S'"));
             // The month comes first because the bank charge is added as item 2 of the tenant
             // receipt it creates. The 3,50 then becomes a second note item under service 6, which
             // the generation adds to the service table, where only 5 existed.
             t.mes(1, QStringLiteral("03/24"));
             InserirLinha(t.m.db(), QStringLiteral("DRELOC"),
                          {{"DRL_RECIBO", 1}, {"DRL_ITEM", 2}, {"DRL_LOCACAO", 1}, {"DRL_TIPO", "T"}, {"DRL_DESCRICAO", "TARIFA"},
                           {"DRL_VALOR", Reais("3,50").toVariant()}, {"DRL_VALORPAGO", Reais("3,50").toVariant()}, {"DRL_MESREF", "03/24"}});
         },
         false, "1", "1:5:100.00:Aluguel 03/24|2:6:3.50:Taxa Bancária / Locação - 1", "RUA DO DONO|CENTRO|3501608|SP"},
        {"proprietario no exterior",
         [](LoteRecibosTeste &t) {
             t.m.executar(QStringLiteral("update CLIENTES set CL_CIDADERES = 3 where CL_CODIGO = 10"));
             t.mes(1, QStringLiteral("03/24"));
         },
         false, "1", "1:5:100.00:Aluguel 03/24", "RUA A AP 1|JARDIM|3501608|SP"},
        {"agencia de layout proprio",
         [](LoteRecibosTeste &t) {
             t.m.executar(QStringLiteral("update NFSECONFIGURACAO set NC_CIDADE = 'Provedor IPM - Municipio IPM (layout proprio)/0008233/SC'"));
             t.mes(1, QStringLiteral("03/24"));
         },
         false, "1", "1:5:100.00:Aluguel 03/24", "RUA DO DONO|CENTRO|6131|SP"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The movement and the three settings that cases alter go back to their starting values
        // before `preparar` runs, so no case depends on the one before it.
        apagarMovimento();
        m.executar(QStringLiteral("update CONFIGURACOES set CF_NFSELANCARTAXABANCARIA = 'N'"));
        m.executar(QStringLiteral("update CLIENTES set CL_CIDADERES = 1 where CL_CODIGO = 10"));
        m.executar(QStringLiteral("update NFSECONFIGURACAO set NC_CIDADE = 'Americana/3501608/SP'"));
        c.preparar(*this);
        const ResultadoGeracaoNFSe r = gerar(SelecionarRecibosNFSe(m.db(), filtro()), c.agrupar);
        EXPECT_EQ(QString::number(r.geradas), QLatin1String(c.notas));
        // Asserted because the first note's code is read next. The code is taken from the result,
        // so the checks do not rely on numbering starting again at 1 after the deletions.
        ASSERT_FALSE(r.notas.isEmpty());
        EXPECT_EQ(itens(r.notas.first()), QString::fromUtf8(c.itensNota1));
        EXPECT_EQ(ler(QStringLiteral("select NF_TOMADORENDERECO || '|' || NF_TOMADORBAIRRO || '|' || NF_TOMADORCODIGOMUNICIPIO || '|' || "
                                     "NF_TOMADORUF from NFSE where NF_CODIGO = %1")
                          .arg(r.notas.first())),
                  QString::fromUtf8(c.tomador));
    }
    // Checked after the loop, since services are not cleared between cases: the bank charge case
    // must have left exactly one such service.
    EXPECT_EQ(ler(QStringLiteral("select count(*) from NFSESERVICO where NS_DESCRICAO = 'Taxa Bancária'")), QStringLiteral("1"));
}

TEST_F(LoteRecibosTeste, AgruparJuntaLinhasSeguidasDoProprietario)
{
    for (int i = 1; i <= 3; ++i)
        mes(i, QStringLiteral("0%1/24").arg(i));
    // The receipts belong to three different months, so a month filter would find just one. The
    // date range covers their payments, made in March, April and May 2024.
    FiltroRecibosNFSe f;
    f.porDataPagamento = true;
    f.de = QDate(2024, 1, 1);
    f.ate = QDate(2024, 12, 31);
    QList<LinhaReciboNFSe> linhas = SelecionarRecibosNFSe(m.db(), f);
    ASSERT_EQ(linhas.size(), 3);
    ResultadoGeracaoNFSe r = gerar(linhas, true);
    EXPECT_EQ(r.geradas, 1);
    // Grouping keeps one item per receipt and does not add them up. The rental code is appended to
    // each complement, which the ungrouped notes of the other tests do not have.
    EXPECT_EQ(itens(1), QStringLiteral("1:5:100.00:Aluguel 01/24 / Código Locação - 1|2:5:100.00:Aluguel 02/24 / Código Locação - 1|"
                                       "3:5:100.00:Aluguel 03/24 / Código Locação - 1"));
    EXPECT_EQ(ler(QStringLiteral("select NF_DISCRIMINACAO from NFSE")),
              QStringLiteral("5 Aluguel 01/24 / Código Locação - 1\r\n5 Aluguel 02/24 / Código Locação - 1\r\n5 Aluguel 03/24 / Código Locação - 1"));
    // Read alone, the column arrives as a number and prints as "300"; inside the concatenations of
    // itens() the database writes the decimals, as in "100.00".
    EXPECT_EQ(ler(QStringLiteral("select NF_VALORTOTALSERVICOS from NFSE")), QStringLiteral("300"));
    EXPECT_EQ(marcas(), QStringLiteral("1.1=S 1.2=- 2.1=S 2.2=- 3.1=S 3.2=-"));
}

TEST_F(LoteRecibosTeste, LinhasPuladasEParada)
{
    mes(1, QStringLiteral("03/24"));
    // Rental 7 belongs to the same owner, client 10, so one change to that client affects both
    // rows and each skip counter below reaches 2.
    mes(2, QStringLiteral("03/24"), {}, true, 7);
    // A city without the IBGE code, then a bad CPF: skipped and counted.
    m.executar(QStringLiteral("update CLIENTES set CL_CIDADERES = 2 where CL_CODIGO = 10"));
    ResultadoGeracaoNFSe r = gerar(SelecionarRecibosNFSe(m.db(), filtro()));
    EXPECT_EQ(r.geradas, 0);
    EXPECT_EQ(r.semCidade, 2);
    // Two rows were skipped for the same city, which is listed once. Skipped receipts stay
    // unmarked, so each new selection offers them again.
    EXPECT_EQ(r.cidades, QList<int>{2});
    m.executar(QStringLiteral("update CLIENTES set CL_CIDADERES = null where CL_CODIGO = 10"));
    r = gerar(SelecionarRecibosNFSe(m.db(), filtro()));
    EXPECT_EQ(r.semCidade, 2);
    // An owner with no city at all counts as skipped too, but there is no city code to report.
    EXPECT_TRUE(r.cidades.isEmpty());
    // The check digits of 123456789 are 0 and 9, so ending the number in 00 breaks the second one.
    // The city is valid again here, which leaves the document as the only reason to skip.
    m.executar(QStringLiteral("update CLIENTES set CL_CIDADERES = 1, CL_CPF = '12345678900' where CL_CODIGO = 10"));
    r = gerar(SelecionarRecibosNFSe(m.db(), filtro()));
    EXPECT_EQ(r.semDocumento, 2);
    EXPECT_EQ(ler(QStringLiteral("select count(*) from NFSE")), QStringLiteral("0"));

    // "&Parar" after the first note: it is whole, the second never begun.
    m.executar(QStringLiteral("update CLIENTES set CL_CPF = '12345678909' where CL_CODIGO = 10"));
    OpcoesGeracaoNFSe o;
    int perguntas = 0;
    // Answers no the first time (1 > 1 is false) and yes the second (2 > 1), which lets exactly
    // one note through.
    o.parar = [&perguntas] { return ++perguntas > 1; };
    r = GerarNFSeRecibos(m.db(), SelecionarRecibosNFSe(m.db(), filtro()), o);
    EXPECT_TRUE(r.parado);
    EXPECT_EQ(r.geradas, 1);
    EXPECT_EQ(ler(QStringLiteral("select count(*) from NFSE")), QStringLiteral("1"));
    EXPECT_EQ(ler(QStringLiteral("select count(*) from NFSE_ITEM")), QStringLiteral("1"));
    // The stop leaves receipt 2 unmarked, so a later selection can still offer it.
    EXPECT_EQ(ler(QStringLiteral("select list(RP_CODIGO || '=' || coalesce(RP_NFSE, '-'), ' ') from RECIBPRO")), QStringLiteral("1=S 2=-"));

    // No default service: nothing runs.
    m.executar(QStringLiteral("update CONFIGURACOES set CF_NFSEITEMSERVICO = null"));
    r = gerar(SelecionarRecibosNFSe(m.db(), filtro()));
    EXPECT_EQ(r.recusa, QStringLiteral("Por favor, informe o campo \"Serviço Padrão\" nas configurações do Velquora, aba NFS-e."));
    // The refusal comes back in the result as text. Generation itself opened no dialog in any of
    // the runs above; showing messages is left to the window.
    EXPECT_TRUE(dialogos.pedidos().isEmpty());

    // An impossible month raises an exception instead of giving an empty selection that would look
    // like a month without receipts.
    EXPECT_THROW(SelecionarRecibosNFSe(m.db(), filtro(QStringLiteral("13/24"))), std::invalid_argument);
}

// One run over two agencies' properties: each note takes its own agency's
// codes and rate; under a single issuer, the rate of agency 0 and, for an
// agency without a row of its own, agency 0's codes.
TEST_F(LoteRecibosTeste, CadaAgenciaComSeusCodigosNaMesmaExecucao)
{
    // Rental 7 moves to property 2 and so to agency 2, which gets no settings row of its own.
    // Agency 0 gets a 2% rate against the 5% of agency 1, so the ISS on a fee of 100,00 shows
    // which rate was used: 5.00 or 2.00.
    for (const char *sql : {"insert into AGENCIA (AC_CODIGO, AC_NOME, AC_SIGLA) values (2, 'Bairro Novo', 'BN')",
                            "update IMOVEIS set IM_AGENCIA = 2 where IM_CODIGO = 2",
                            "update LOCACOES set LO_IMOVEL = 2 where LO_CODIGO = 7",
                            "insert into NFSECONFIGURACAO (NC_AGENCIA, NC_CIDADE, NC_CNAE, NC_ITEMLISTASERVICO, NC_CODIGOTRIBUTACAOMUNICIPIO, "
                            "NC_ALIQUOTAISS) values (0, 'Americana/3501608/SP', '6822600', '17.11', '0402', 2)"})
        m.executar(QString::fromLatin1(sql));
    // With no single issuer, agency 2 still gets its note, but with null codes, rate 0.00 and ISS
    // 0.00. With "U", agency 1 keeps its own codes and only its rate changes to 2.00.
    const struct Caso
    {
        const char *emitente;  // CF_NFSEEMITENTEUNICO
        const char *notas;     // agency|CNAE|service item|municipal code|rate|ISS of each note
    } casos[] = {
        {"", "1|6821801|17.12|0401|5.00|5.00 2|-|-|-|0.00|0.00"},
        {"U", "1|6821801|17.12|0401|2.00|2.00 2|6822600|17.11|0402|2.00|2.00"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.emitente);
        // The first case invoices receipts 1 and 2; removing them lets the second write the same
        // numbers again, unmarked.
        apagarMovimento();
        m.executar(QStringLiteral("update CONFIGURACOES set CF_NFSEEMITENTEUNICO = '%1'").arg(QLatin1String(c.emitente)));
        mes(1, QStringLiteral("03/24"));
        mes(2, QStringLiteral("03/24"), {}, true, 7);
        const ResultadoGeracaoNFSe r = gerar(SelecionarRecibosNFSe(m.db(), filtro()));
        EXPECT_EQ(r.geradas, 2);
        EXPECT_EQ(ler(QStringLiteral("select list(N, ' ') from (select NF_AGENCIA || '|' || coalesce(NF_CNAE, '-') || '|' || "
                                     "coalesce(NF_ITEMLISTASERVICO, '-') || '|' || coalesce(NF_CODIGOTRIBUTACAOMUNICIPIO, '-') || '|' || "
                                     "NF_ALIQUOTA || '|' || NF_VALORISS as N from NFSE order by NF_CODIGO)")),
                  QString::fromLatin1(c.notas));
    }
}

// The selection window as the user drives it from the registry's "Gerar...".
TEST_F(LoteRecibosTeste, JanelaDeSelecao)
{
    mes(1, QStringLiteral("03/24"));
    mes(2, QStringLiteral("03/24"), {}, true, 7);
    // Both rentals have this owner, so neither row can become a note until city 2 receives its
    // code inside the window.
    m.executar(QStringLiteral("update CLIENTES set CL_CIDADERES = 2 where CL_CODIGO = 10"));
    for (const char *sql : {"insert into CIDADE_IBGE (CIDADE, UF, MUNICIPIO) values ('SEM CODIGO', 'SP', '3509999')",
                            "insert into CIDADE_RECEITA_TOM (CODIGO, CIDADE, ESTADO) values ('7047', 'SEM CODIGO', 'SP')"})
        m.executar(QString::fromLatin1(sql));
    TDMSearch busca{m.dm};
    OperacoesRegistroNFSe().Gerar = GerarNFSeRecibosRegistro;
    // The operations object is shared beyond this test, so it is emptied on leaving by any path,
    // failed assertions included. Guards run in reverse order: the registry is deleted first,
    // while `busca`, which it was given, still exists.
    const auto limpar = qScopeGuard([] { OperacoesRegistroNFSe() = {}; });
    auto *registro = new TFrm_Cad_NFSE(nullptr, m.dm, busca);
    const auto fechar = qScopeGuard([registro] { delete registro; });
    registro->show();
    QApplication::processEvents();
    dialogos.aceitarTodos();
    bool rodou = false;
    // Must exist before the click on BtnGerar, which does not return while the window is open.
    // Failures inside therefore record an error, reject the window and return; a plain ASSERT
    // would return and leave it open.
    EsperaModal<TFrm_Cad_NFSE_Lote> janela([&](TFrm_Cad_NFSE_Lote &w) {
        rodou = true;
        EXPECT_EQ(w.windowTitle(), QStringLiteral("NFS-e - Seleção de Recibos"));
        EXPECT_FALSE(w.BtnGerarTodos->isEnabled());
        w.EdtMes->setText(QStringLiteral("3/24"));
        // setText does not emit editingFinished, so the signal is sent by hand to trigger the
        // completion of 3/24 to 03/24.
        emit w.EdtMes->editingFinished();
        EXPECT_EQ(w.EdtMes->text(), QStringLiteral("03/24"));
        QTest::keyClick(&w, Qt::Key_F2);
        if (w.Grade->rowCount() != 2) {
            ADD_FAILURE() << "rows: " << w.Grade->rowCount();
            w.reject();
            return;
        }
        EXPECT_EQ(w.LblRegistros->text(), QStringLiteral("2 registros"));
        EXPECT_EQ(w.Grade->item(0, 9)->text(), QStringLiteral("100,00"));
        // The mark column cannot order; another column can.
        emit w.Grade->horizontalHeader()->sectionClicked(0);
        EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Atenção (Ordenação)"));
        // Ordering by this column puts rental 1 in row 0 and rental 7 in row 1, the row marked
        // further down.
        emit w.Grade->horizontalHeader()->sectionClicked(2);
        EXPECT_EQ(w.linhas().at(0).locacao, 1);
        // None marked: nothing made.
        dialogos.responder(Dialogos::Sim);
        QTest::mouseClick(w.BtnGerarMarcados, Qt::LeftButton);
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Não foi gerada nenhuma NFS-e.\r\rVerifique se os registros estão selecionados."));
        // City without its code: counted, the city panel lets the code be typed.
        emit w.Grade->cellClicked(1, 0);
        EXPECT_TRUE(w.linhas().at(1).marcado);
        dialogos.responder(Dialogos::Sim);
        QTest::mouseClick(w.BtnGerarMarcados, Qt::LeftButton);
        // The count is 1 and not 2 because only the marked row was tried.
        EXPECT_TRUE(dialogos.ultimo().texto.contains(QStringLiteral("Não Geradas (Faltando Cidade): 1")));
        EXPECT_TRUE(w.PnCidades->isVisible());
        if (w.GradeCidades->rowCount() != 1) {
            ADD_FAILURE() << "city panel rows: " << w.GradeCidades->rowCount();
            w.reject();
            return;
        }
        capturar(w, "nfse_lote_cidades");
        // Editing the cell writes straight to the city's record, with no separate save step.
        w.GradeCidades->item(0, 5)->setText(QStringLiteral("3501608"));
        EXPECT_EQ(ler(QStringLiteral("select CI_CODIBGE from CIDADES where CI_CODIGO = 2")), QStringLiteral("3501608"));
        // Or picked from the official lists, searched by the city's name.
        w.GradeCidades->setCurrentCell(0, 1);
        // Each look-up fills its own column of city 2: the Receita list gives the DIMOB code, the
        // IBGE list replaces the 3501608 typed above with 3509999. Both work on the current row of
        // the city panel, which is why a cell is selected first.
        for (const auto &[botao, campo, valor, titulo, coluna] :
             {std::tuple{w.BtnCidadeReceita, "CODIGO", "7047", "CIDADES RECEITA FEDERAL - Consulta", "CI_CODDIMOB"},
              std::tuple{w.BtnCidadeIbge, "MUNICIPIO", "3509999", "CIDADES IBGE - Consulta", "CI_CODIBGE"}}) {
            const auto escolha = escolher(campo, QString::fromLatin1(valor));
            QTest::mouseClick(botao, Qt::LeftButton);
            EXPECT_EQ(consulta, QString::fromUtf8(titulo) + QStringLiteral("|SEM CODIGO"));
            EXPECT_EQ(ler(QStringLiteral("select %1 from CIDADES where CI_CODIGO = 2").arg(QLatin1String(coluna))), QString::fromLatin1(valor));
        }
        EXPECT_EQ(w.GradeCidades->item(0, 4)->text(), QStringLiteral("7047"));
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        QTest::mouseClick(w.BtnFecharCidades, Qt::LeftButton);
        EXPECT_FALSE(w.PnCidades->isVisible());
        // Now every row: two notes, the window closes.
        QTest::keyClick(&w, Qt::Key_F2);
        capturar(w, "nfse_lote_selecao");
        dialogos.responder(Dialogos::Sim);
        QTest::keyClick(&w, Qt::Key_F5);
        // A successful run closes the window by itself. If it is still open it has to be rejected,
        // or the click that opened it would never return.
        if (w.isVisible()) {
            ADD_FAILURE() << "still open after: " << dialogos.ultimo().texto.toStdString();
            w.reject();
        }
    });
    ASSERT_TRUE(registro->BtnGerar->isEnabled());
    QTest::mouseClick(registro->BtnGerar, Qt::LeftButton);
    QApplication::processEvents();
    // Without this, a window that never opened would skip all the checks in the callback and go
    // unnoticed.
    ASSERT_TRUE(rodou);
    EXPECT_TRUE(dialogos.ultimo().texto.startsWith(QStringLiteral("Geração de NFS-e efetuada com sucesso.\r\rNFS-e geradas: 2")))
        << dialogos.ultimo().texto.toStdString();
    EXPECT_EQ(ler(QStringLiteral("select count(*) from NFSE")), QStringLiteral("2"));
    // The registry's own data set must show the new notes, so it was reloaded after the window
    // closed.
    EXPECT_EQ(registro->dm().cds_NFSE.recordCount(), 2);
    EXPECT_EQ(registro->Modo, QStringLiteral("TSCONSULTA"));
}

// The code boxes' look-ups narrow the selection, which prints as a report.
TEST_F(LoteRecibosTeste, ConsultasERelatorioDaSelecao)
{
    mes(1, QStringLiteral("03/24"));
    mes(2, QStringLiteral("03/24"), {}, true, 7);
    for (const char *sql : {"insert into AGENCIA (AC_CODIGO, AC_NOME, AC_SIGLA) values (2, 'Bairro Novo', 'BN')",
                            "insert into GRUPLOC (GO_CODIGO, GO_DESCRICAO) values (3, 'COMERCIAIS')",
                            "insert into LOCACOESGRUPOS (LG_LOCACAO, LG_GRUPO) values (7, 3)"})
        m.executar(QString::fromLatin1(sql));
    TDMSearch busca{m.dm};
    TFrm_Cad_NFSE registro(nullptr, m.dm, busca);
    TFrm_Cad_NFSE_Lote w(registro);
    // Each look-up takes the activation away, so the window is made active again before keys are
    // sent or the focus is read.
    const auto ativar = [&w] {
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    };
    w.show();
    ativar();
    EXPECT_FALSE(w.BtnRelatorio->isEnabled());
    EXPECT_FALSE(w.BtnCidadeIbge->isVisible());

    // Agency by the typed name, group by the typed name: each code padded.
    w.EdtAgenciaNome->setText(QStringLiteral("cen"));
    {
        // The block ends the waiting object's life before the next look-up gets its own.
        const auto escolha = escolher("AC_CODIGO", QStringLiteral("1"));
        QTest::mouseClick(w.BtnAgencia, Qt::LeftButton);
    }
    EXPECT_EQ(consulta, QStringLiteral("AGÊNCIAS - Consulta|cen"));
    EXPECT_EQ(w.EdtAgencia->text() + u'|' + w.EdtAgenciaNome->text(), QStringLiteral("0001|Centro"));
    w.EdtGrupoNome->setText(QStringLiteral("COM"));
    {
        const auto escolha = escolher("GO_CODIGO", QStringLiteral("3"));
        QTest::mouseClick(w.BtnGrupo, Qt::LeftButton);
    }
    EXPECT_EQ(consulta, QStringLiteral("GRUPOS DE LOCAÇÕES - Consulta|COM"));
    EXPECT_EQ(w.EdtGrupo->text() + u'|' + w.EdtGrupoNome->text(), QStringLiteral("0003|COMERCIAIS"));
    w.EdtMes->setText(QStringLiteral("03/24"));
    ativar();
    QTest::keyClick(&w, Qt::Key_F2);
    // The fixture puts the properties in agency 1, so the agency lets both rentals through and
    // group 3, holding only rental 7, does the narrowing.
    ASSERT_EQ(w.linhas().size(), 1);
    EXPECT_EQ(w.linhas().at(0).locacao, 7) << "only the group's rental";
    EXPECT_TRUE(w.BtnRelatorio->isEnabled());

    // One rental: F3 in its box, the code then the month.
    w.RbIndividual->click();
    EXPECT_TRUE(w.EdtLocacao->isVisible());
    EXPECT_FALSE(w.EdtAgencia->isVisible());
    EXPECT_FALSE(w.BtnRelatorio->isEnabled()) << "the selection is closed";
    w.EdtLocacao->setFocus();
    {
        const auto escolha = escolher("LO_CODIGO", QStringLiteral("1"));
        QTest::keyClick(w.EdtLocacao, Qt::Key_F3);
        // Checked here because `consulta` would otherwise still hold the group look-up's text if
        // F3 had opened nothing.
        EXPECT_TRUE(escolha->executou());
    }
    EXPECT_EQ(consulta, QStringLiteral("LOCAÇÕES - Consulta|"));
    EXPECT_EQ(w.EdtLocacao->text(), QStringLiteral("0001"));
    ativar();
    EXPECT_EQ(w.focusWidget(), w.EdtMes);
    QTest::keyClick(&w, Qt::Key_F2);
    // Rental 1 is outside the group 3 chosen earlier and is found all the same, so the group does
    // not restrict the single-rental mode. The month typed before still applies.
    ASSERT_EQ(w.linhas().size(), 1);
    EXPECT_EQ(w.linhas().at(0).locacao, 1);

    // Both rentals in the report, with the totals.
    w.RbMultiplas->click();
    w.EdtAgencia->clear();
    w.EdtGrupo->clear();
    QTest::keyClick(&w, Qt::Key_F2);
    ASSERT_EQ(w.linhas().size(), 2);
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("selecao.pdf"));
    // Saves the preview to a file and closes it, so the click on the report button can return. The
    // temporary folder must live until the text has been read.
    EsperaModal<rel::JanelaVisualizacao> previa([&](rel::JanelaVisualizacao &v) {
        EXPECT_TRUE(v.salvarComo(pdf));
        v.reject();
    });
    QTest::mouseClick(w.BtnRelatorio, Qt::LeftButton);
    ASSERT_TRUE(previa.executou());
    guardarPdf(pdf, "nfse_lote_relatorio");
    // simplified() reduces line breaks and runs of spaces to single spaces, so a report row can be
    // matched as one string. Each row adds 900,00 paid and a 100,00 fee to 1.000,00, and two rows
    // give the totals 1.800,00, 200,00 and 2.000,00.
    const QString texto = leitura::TextoPdf(pdf).simplified();
    for (const char *trecho : {"Relatório de Recibos para Geração de NFS-e", "Referente ao mês 03/24", "Proprietário", "Data Pgto",
                               "DONO 03/24 1 Aluguel 03/24 1 10/03/2024 900,00 100,00 1.000,00",
                               "DONO 03/24 7 Aluguel 03/24 2 10/04/2024 900,00 100,00 1.000,00", "Totais: 1.800,00 200,00 2.000,00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(trecho))) << trecho << "\n" << texto.toStdString();
}

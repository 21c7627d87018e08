// The NFS-e library on a real schema: the municipalities file, the agency's
// settings and defaults, the amounts and withholdings, the receipts' marks
// and the reply view.
#include "DataModuloTeste.h"
#include "GravadorDialogos.h"

#include "common/data/PadroesNFSe.h"
#include "nfse/ConfiguracaoNFSe.h"
#include "nfse/DanfseNFSe.h"
#include "nfse/MarcasRecibos.h"
#include "nfse/MunicipiosNFSe.h"
#include "nfse/RespostaXml.h"
#include "nfse/ValoresNFSe.h"
#include "platform/data/Conexao.h"

#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace biblioteca_nfse {

// Reads an amount written the Brazilian way, so "1,67" is one real and sixty-seven cents. The
// parse result is dereferenced without a check, which makes text that parseBr accepts a
// precondition.
Currency reais(const char *texto)
{
    return *Currency::parseBr(QString::fromLatin1(texto));
}

// Runs the commands one by one in the order given, so a list puts a parent row before the rows
// that refer to it, such as NFSE before NFSE_ITEM. The text is taken as UTF-8 because some values
// carry accents.
void executar(const DataModuloTeste &m, std::initializer_list<const char *> comandos)
{
    for (const char *sql : comandos)
        m.executar(QString::fromUtf8(sql));
}

} // namespace biblioteca_nfse

using namespace biblioteca_nfse;

TEST(BibliotecaNFSe, MunicipalityEntriesGiveCodeStateAndOwnLayout)
{
    const QList<MunicipioNFSe> &lista = MunicipiosNFSe();
    // An ASSERT rather than an EXPECT: the fixed index 112 and last() below would be invalid on a
    // shorter list. The count changes with each municipality added or removed.
    ASSERT_EQ(lista.size(), 179);
    EXPECT_EQ(lista.first().cidade, "Americana/3501608/SP");
    EXPECT_TRUE(lista.first().provedor.isEmpty());
    EXPECT_EQ(UFMunicipioNFSe(lista[112].cidade), "SC");  // the own-layout municipality keeps its place
    EXPECT_TRUE(EhLayoutProprio(lista.last().cidade));
    EXPECT_TRUE(lista.last().cidade.startsWith(QStringLiteral("Provedor IPM - ")));

    // One entry text in the form name/code/state, with the code, state and own-layout flag that
    // the three functions should take from it.
    struct Caso
    {
        const char *cidade;
        const char *codigo;
        const char *uf;
        bool proprio;
    };
    // The cases cover a stray space before the code, spaces round the whole entry, a code too
    // short to count and an empty entry. "X/12/SP" loses its code but keeps SP, so a bad code does
    // not spoil the state.
    for (const Caso &c : {Caso{"Americana/3501608/SP", "3501608", "SP", false}, Caso{"Urussanga/ 4219002/SC", "4219002", "SC", false},
                          Caso{"  Provedor IPM - Qualquer/0008233/SC  ", "0008233", "SC", true}, Caso{"X/12/SP", "", "SP", false},
                          Caso{"", "", "", false}}) {
        SCOPED_TRACE(c.cidade);
        EXPECT_EQ(CodigoMunicipioNFSe(QString::fromLatin1(c.cidade)), QString::fromLatin1(c.codigo));
        EXPECT_EQ(UFMunicipioNFSe(QString::fromLatin1(c.cidade)), QString::fromLatin1(c.uf));
        EXPECT_EQ(EhLayoutProprio(QString::fromLatin1(c.cidade)), c.proprio);
    }
    // Americana's entry has an empty provider, as checked above, so its description falls back to
    // the fixed text instead of an empty one.
    EXPECT_EQ(DescricaoProvedorNFSe(EscolherMunicipioNFSe(QStringLiteral("3501608"), {})), QString::fromUtf8("Provedor Não Definido"));
}

TEST(BibliotecaNFSe, SettingsAreReadEachTimeOrTheActionIsRefusedWithItsMessage)
{
    DataModuloTeste m;
    executar(m, {"insert into NFSECONFIGURACAO (NC_AGENCIA, NC_CIDADE, NC_WEBSERVICEAMBIENTE, NC_WEBSERVICESENHA) "
                 "values (0, 'Americana/3501608/SP', 'P', 'segredo')"});
    GravadorDialogos dialogos;
    // A null agency reads the row of agency 0, the one inserted above.
    auto unico = CarregarConfiguracaoNFSe(m.db(), QVariant());
    ASSERT_TRUE(unico);
    EXPECT_EQ(unico->agencia(), 0);
    EXPECT_TRUE(unico->producao());
    EXPECT_EQ(unico->codigoMunicipio(), "3501608");
    // The insert left NC_QUANTRPS_LOTE out, so the batch size comes from the default constant.
    EXPECT_EQ(unico->quantidadeRpsLote(), QuantidadeRpsLotePadrao);

    // A change of the row counts at the next action.
    m.executar(QStringLiteral("update NFSECONFIGURACAO set NC_WEBSERVICEAMBIENTE = null, NC_QUANTRPS_LOTE = 0"));
    // Loading again after the update must show the new values, so nothing may be kept from the
    // first load. A null environment counts as not production, and a batch size of 0 becomes 50
    // rather than an empty batch.
    auto depois = CarregarConfiguracaoNFSe(m.db(), 0);
    ASSERT_TRUE(depois);
    EXPECT_FALSE(depois->producao());
    EXPECT_EQ(depois->quantidadeRpsLote(), 50);
    // Both loads so far succeeded, and a successful load shows no dialog.
    EXPECT_TRUE(dialogos.pedidos().isEmpty());

    // Each refused load shows one message, so two answers are queued before the two calls.
    dialogos.responder(Dialogos::Ok);
    dialogos.responder(Dialogos::Ok);
    // Agency 4 has no row. The load fails instead of falling back to the row of agency 0, which
    // would issue under another agency's settings.
    EXPECT_FALSE(CarregarConfiguracaoNFSe(m.db(), 4));
    EXPECT_FALSE(CarregarConfiguracaoNFSe(m.db(), 4, 17));
    // The dialogs are indexed below, so a different count stops the test here.
    ASSERT_EQ(dialogos.pedidos().size(), 2);
    for (const Dialogos::Pedido &p : dialogos.pedidos()) {
        EXPECT_EQ(p.titulo, QString::fromUtf8("Atenção (Configuração NFS-e)"));
        EXPECT_EQ(p.tipo, Dialogos::Tipo::Erro);
        // The password stored in the settings row must not leak into a message shown to the user.
        EXPECT_FALSE(p.texto.contains(QStringLiteral("segredo")));
    }
    EXPECT_EQ(dialogos.pedidos()[0].texto, QString::fromUtf8("Atenção, para efetuar envio de NFS-e você deve entrar nas configurações do "
                                                             "sistema e informar as configurações na NFS-e."));
    // When the caller passes a note's number, 17 here, the message ends with it so the user can
    // find the note whose agency needs correcting.
    EXPECT_TRUE(dialogos.pedidos()[1].texto.endsWith(QString::fromUtf8("revise de qual agência a nota se refere!\r\rCódigo da NFS-e 17")));
}

TEST(BibliotecaNFSe, AgencyDefaultsByKindNeverBorrowAnotherAgency)
{
    // Agency 1 has rental, sale and other values with deliberate gaps, while agency 0 has just a
    // 2% rate. A value borrowed from the wrong kind or agency would therefore show up.
    DataModuloTeste m;
    executar(m, {"insert into AGENCIA (AC_CODIGO, AC_NOME) values (1, 'Centro')",
                 "insert into NFSECONFIGURACAO (NC_AGENCIA, NC_ALIQUOTAISS, NC_ALIQUOTAISS_VENDA, NC_CNAE, NC_CNAE_OUTROS, "
                 "NC_CODIGOTRIBUTACAOMUNICIPIO, NC_CODIGOTRIBUTACAOMUNICIPIO_VE) values (1, 5, 3.5, 6821801, 6822600, '0401', '7.02')",
                 "insert into NFSECONFIGURACAO (NC_AGENCIA, NC_ALIQUOTAISS) values (0, 2)"});
    struct Caso
    {
        int agencia;
        const char *tipo;
        const char *aliquota;
        const char *cnae;
        const char *codigo;
    };
    // A gap stays a gap. For agency 1, "V" gives 3,50 and 7.02 but an empty CNAE, although the
    // rental CNAE is filled, and "O" gives a CNAE with a zero rate. Agency 7 has no row and gets
    // zeros, not the 2,00 of agency 0.
    for (const Caso &c : {Caso{1, "L", "5,00", "6821801", "0401"}, Caso{1, "V", "3,50", "", "7.02"}, Caso{1, "O", "0,00", "6822600", ""},
                          Caso{1, "", "0,00", "", ""}, Caso{7, "L", "0,00", "", ""}, Caso{0, "L", "2,00", "", ""}}) {
        SCOPED_TRACE(std::to_string(c.agencia) + c.tipo);
        const PadroesAgenciaNFSe p = LerPadroesAgenciaNFSe(m.db(), c.agencia, QString::fromLatin1(c.tipo));
        EXPECT_EQ(p.aliquotaISS, reais(c.aliquota));
        EXPECT_EQ(p.cnae, QString::fromLatin1(c.cnae));
        EXPECT_EQ(p.codigoTributacao, QString::fromLatin1(c.codigo));
    }
    // The issuer is the note's own agency, or 0 when it has none. Once the setting is 'U', agency
    // 3 also resolves to 0.
    EXPECT_EQ(AgenciaEmitenteNFSe(m.db(), 3), 3);
    EXPECT_EQ(AgenciaEmitenteNFSe(m.db(), QVariant()), 0);
    m.executar(QStringLiteral("update CONFIGURACOES set CF_NFSEEMITENTEUNICO = 'U'"));
    EXPECT_EQ(AgenciaEmitenteNFSe(m.db(), 3), 0);

    // On the record: a code typed by hand stays whatever it holds.
    m.executar(QStringLiteral("update CONFIGURACOES set CF_NFSEEMITENTEUNICO = 'A'"));
    Cadeia &nf = m.dm.cds_NFSE;
    nf.open();
    nf.append();
    // Typing the agency is what brings the defaults in: the new note takes 0401 and 5,00, agency
    // 1's rental values.
    nf.field(QStringLiteral("NF_AGENCIA")).setText(QStringLiteral("1"));
    EXPECT_EQ(nf.field(QStringLiteral("NF_CODIGOTRIBUTACAOMUNICIPIO")).asString(), "0401");
    EXPECT_EQ(nf.field(QStringLiteral("NF_ALIQUOTA")).asCurrency(), reais("5,00"));
    // The manual mark goes in before the code and before the change of kind. The change to "V"
    // then replaces the rate, 5,00 by 3,50, but leaves "12a" where the sale code 7.02 would have
    // gone.
    nf.field(QStringLiteral("NF_CODTRIBUTACAOMANUALMENTE")).setValue(QStringLiteral("S"));
    nf.field(QStringLiteral("NF_CODIGOTRIBUTACAOMUNICIPIO")).setValue(QStringLiteral("12a"));
    nf.field(QStringLiteral("NF_TIPOSERVICO")).setText(QStringLiteral("V"));
    EXPECT_EQ(nf.field(QStringLiteral("NF_CODIGOTRIBUTACAOMUNICIPIO")).asString(), "12a");
    EXPECT_EQ(nf.field(QStringLiteral("NF_ALIQUOTA")).asCurrency(), reais("3,50"));
    nf.cancel();
}

TEST(BibliotecaNFSe, AmountsFollowItemsRatesAndAdvancedWithholdings)
{
    DataModuloTeste m;
    // Note 1 totals 150,00 from two items, note 2 totals 33,33 to force rounding, and note 3 has
    // no items. The two advanced rows hold different rates, so the results show which one was
    // applied.
    executar(m, {"insert into NFSESERVICO (NS_CODIGO, NS_DESCRICAO) values (1, 'Corretagem')",
                 "insert into NFSE (NF_CODIGO, NF_AGENCIA) values (1, 0)",
                 "insert into NFSE_ITEM (NFI_NFSECODIGO, NFI_ITEM, NFI_SERVICO, NFI_VALORTOTAL) values (1, 1, 1, 100)",
                 "insert into NFSE_ITEM (NFI_NFSECODIGO, NFI_ITEM, NFI_SERVICO, NFI_VALORTOTAL) values (1, 2, 1, 50)",
                 "insert into NFSE (NF_CODIGO, NF_AGENCIA) values (2, 0)",
                 "insert into NFSE_ITEM (NFI_NFSECODIGO, NFI_ITEM, NFI_SERVICO, NFI_VALORTOTAL) values (2, 1, 1, 33.33)",
                 "insert into NFSE (NF_CODIGO, NF_AGENCIA) values (3, 0)",
                 "insert into NFSECONFIGURACAO (NC_AGENCIA, NC_LOCACAOAVANCADA, NC_CNPJAVANCADA) values (0, 'S', 'S')",
                 "insert into NFSECONFIGURACAO_AVANCADA (NCA_AGENCIA, NCA_RELACAO, NCA_PIS, NCA_COFINS, NCA_OUTRASRETENCOES, NCA_ISSRETIDO, "
                 "NCA_OBS) values (999, 'L', 0.65, 3, 1.5, 'S', 'Locação')",
                 "insert into NFSECONFIGURACAO_AVANCADA (NCA_AGENCIA, NCA_RELACAO, NCA_IR, NCA_CSLL) values (999, 'J', 1.5, 1)"});
    // Builds a note in memory with just its number, kind and rate. The items are read from the
    // database by that number.
    const auto nota = [](int codigo, const char *tipo, const char *aliquota) {
        NotaNFSe n;
        n.codigo = codigo;
        n.tipoServico = QString::fromLatin1(tipo);
        n.aliquota = reais(aliquota);
        return n;
    };

    // Kind "O" has no advanced switch: deductions lower the base, not the net.
    NotaNFSe simples = nota(1, "O", "5");
    simples.deducoes = reais("10,00");
    // The result has three states: true when an advanced row was applied, false when the amounts
    // were worked out without one, and no value when nothing was calculated.
    EXPECT_EQ(CalcularValoresNFSe(m.db(), simples), std::optional<bool>(false));
    EXPECT_EQ(simples.total, reais("150,00"));
    EXPECT_EQ(simples.base, reais("140,00"));
    EXPECT_EQ(simples.iss, reais("7,00"));
    EXPECT_TRUE(simples.issRetidoValor.isZero());
    EXPECT_EQ(simples.liquido, reais("150,00"));

    // The copy starts with the amounts already calculated, so this also shows that a second run
    // replaces them. Withheld ISS moves from one field to the other and leaves the net: 150,00 −
    // 7,00 = 143,00.
    NotaNFSe retido = simples;
    retido.issRetido = QStringLiteral("S");
    CalcularValoresNFSe(m.db(), retido);
    EXPECT_TRUE(retido.iss.isZero());
    EXPECT_EQ(retido.issRetidoValor, reais("7,00"));
    EXPECT_EQ(retido.liquido, reais("143,00"));

    NotaNFSe meio = nota(2, "O", "5");
    CalcularValoresNFSe(m.db(), meio);
    EXPECT_EQ(meio.iss, reais("1,67"));  // 1,6665

    // Agency 0's rental row stands under 999; each rate gives rounded cents,
    // and the net comes from those same cents.
    NotaNFSe locacao = nota(2, "L", "5");
    EXPECT_EQ(CalcularValoresNFSe(m.db(), locacao), std::optional<bool>(true));
    EXPECT_EQ(locacao.pis, reais("0,22"));  // 0,216645
    EXPECT_EQ(locacao.cofins, reais("1,00"));  // 0,9999
    // This one is an amount, not a rate: 1.5 in the row gives 1,50, where 1.5% of 33,33 would give
    // 0,50.
    EXPECT_EQ(locacao.outrasRetencoes, reais("1,50"));
    EXPECT_EQ(locacao.issRetido, "S");
    EXPECT_EQ(locacao.observacoes, QString::fromUtf8("Locação"));
    EXPECT_EQ(locacao.issRetidoValor, reais("1,67"));
    // Subtracting the unrounded parts would leave 28,946955, shown as 28,95, a cent away from what
    // the printed withholdings add up to.
    EXPECT_EQ(locacao.liquido, reais("28,94"));  // 33,33 − 0,22 − 1,00 − 1,50 − 1,67

    // A CNPJ taker takes the "J" row over the rental one.
    NotaNFSe empresa = nota(1, "L", "2");
    empresa.cnpj = QStringLiteral("11222333000181");
    EXPECT_EQ(CalcularValoresNFSe(m.db(), empresa), std::optional<bool>(true));
    // On 150,00 the "J" row gives 1.5% = 2,25 and 1% = 1,50, so the net is 146,25. That row says
    // nothing about withholding ISS, so the answer is "N" and the ISS stays in the net.
    EXPECT_EQ(empresa.ir, reais("2,25"));
    EXPECT_EQ(empresa.csll, reais("1,50"));
    EXPECT_TRUE(empresa.pis.isZero());
    EXPECT_EQ(empresa.issRetido, "N");
    EXPECT_EQ(empresa.liquido, reais("146,25"));

    NotaNFSe manual = nota(1, "L", "5");
    manual.calculoManual = true;
    manual.pis = reais("9,99");
    // EXPECT_FALSE on an optional asks whether it holds a value, so this means no calculation took
    // place. A note with manual amounts keeps the 9,99 typed, and even its total is left alone.
    EXPECT_FALSE(CalcularValoresNFSe(m.db(), manual));
    EXPECT_EQ(manual.pis, reais("9,99"));
    EXPECT_TRUE(manual.total.isZero());

    // With no items to add up, the total and net come out as zero.
    NotaNFSe vazia = nota(3, "O", "5");
    CalcularValoresNFSe(m.db(), vazia);
    EXPECT_TRUE(vazia.total.isZero());
    EXPECT_TRUE(vazia.liquido.isZero());

    NotaNFSe semNumero = nota(0, "O", "5");
    // Without a number there are no items to look for, so the function returns no value.
    semNumero.codigo.reset();
    EXPECT_FALSE(CalcularValoresNFSe(m.db(), semNumero));
}

TEST(BibliotecaNFSe, ClearingMarksFreesOnlyTheNotesItemsAndEmptiedReceipts)
{
    DataModuloTeste m;
    // Note 1 covers item 1 of receipts 10 and 11, and note 2 covers item 2 of receipt 10. Note 3
    // has the same client and month but no receipt, so matching by client and month instead of by
    // item would free too much.
    executar(m, {"insert into NFSESERVICO (NS_CODIGO, NS_DESCRICAO) values (1, 'Taxa')",
                 "insert into RECIBPRO (RP_CODIGO, RP_PROPIETARIO, RP_MESREF, RP_NFSE) values (10, 5, '05/25', 'S')",
                 "insert into RECIBPRO (RP_CODIGO, RP_PROPIETARIO, RP_MESREF, RP_NFSE) values (11, 5, '05/25', 'S')",
                 "insert into DREPRO (DRP_RECIBO, DRP_ITEM, DRP_PROPRIETARIO, DRP_MESREF, DRP_NFSE) values (10, 1, 5, '05/25', 'S')",
                 "insert into DREPRO (DRP_RECIBO, DRP_ITEM, DRP_PROPRIETARIO, DRP_MESREF, DRP_NFSE) values (10, 2, 5, '05/25', 'S')",
                 "insert into DREPRO (DRP_RECIBO, DRP_ITEM, DRP_PROPRIETARIO, DRP_MESREF, DRP_NFSE) values (11, 1, 5, '05/25', 'S')",
                 "insert into NFSE (NF_CODIGO, NF_CLIENTE, NF_MESREF) values (1, 5, '05/25')",
                 "insert into NFSE_ITEM (NFI_NFSECODIGO, NFI_ITEM, NFI_SERVICO, NFI_RECIBO, NFI_RECIBOITEM) values (1, 1, 1, 10, 1)",
                 "insert into NFSE_ITEM (NFI_NFSECODIGO, NFI_ITEM, NFI_SERVICO, NFI_RECIBO, NFI_RECIBOITEM) values (1, 2, 1, 11, 1)",
                 "insert into NFSE (NF_CODIGO, NF_CLIENTE, NF_MESREF) values (2, 5, '05/25')",
                 "insert into NFSE_ITEM (NFI_NFSECODIGO, NFI_ITEM, NFI_SERVICO, NFI_RECIBO, NFI_RECIBOITEM) values (2, 1, 1, 10, 2)",
                 "insert into NFSE (NF_CODIGO, NF_CLIENTE, NF_MESREF) values (3, 5, '05/25')",
                 "insert into NFSE_ITEM (NFI_NFSECODIGO, NFI_ITEM, NFI_SERVICO) values (3, 1, 1)"});
    // Gives the marks as one text, items before the bar and receipts after it: "10.2S" is item 2
    // of receipt 10, still marked. The inner selects sort the rows so the text can be compared,
    // and each call queries the database afresh.
    const auto marcas = [&m] {
        SqlQuery q(m.db());
        q.setSql(QStringLiteral("select list(DRP_RECIBO || '.' || DRP_ITEM || DRP_NFSE, ' ') from (select * from DREPRO order by DRP_RECIBO, "
                                "DRP_ITEM) union all select list(RP_CODIGO || RP_NFSE, ' ') from (select * from RECIBPRO order by RP_CODIGO)"));
        q.open();
        QString texto = q.value(0).toString();
        q.next();
        return texto + u'|' + q.value(0).toString();
    };
    LimparMarcasNFSeRecibos(m.db(), 3);  // made by hand
    EXPECT_EQ(marcas(), "10.1S 10.2S 11.1S|10S 11S");
    {
        // The clearing belongs to the caller's transaction: after the rollback the marks are back,
        // so a caller can clear and delete a note as one step.
        Transacao t(m.db());
        LimparMarcasNFSeRecibos(m.db(), 1);
        t.rollback();
    }
    EXPECT_EQ(marcas(), "10.1S 10.2S 11.1S|10S 11S");
    LimparMarcasNFSeRecibos(m.db(), 1);
    // Receipt 10 keeps its mark: its second item went into note 2.
    EXPECT_EQ(marcas(), "10.1N 10.2S 11.1N|10S 11N");
}

TEST(BibliotecaNFSe, ReplyIsShownIndentedAndReadOnly)
{
    QPlainTextEdit vista;
    MostrarRespostaXml(vista, QStringLiteral("<a><b>1</b><c x=\"2\"/></a>"));
    EXPECT_TRUE(vista.isReadOnly());
    EXPECT_EQ(vista.toPlainText(), "<a>\n  <b>1</b>\n  <c x=\"2\"/>\n</a>");
    // A reply that is not XML, such as a server's error page, is shown exactly as it came, in
    // place of the earlier text.
    MostrarRespostaXml(vista, QStringLiteral("Erro 500: <sem fim"));
    EXPECT_EQ(vista.toPlainText(), "Erro 500: <sem fim");
}

TEST(BibliotecaNFSe, DanfseHookDoesNothingUntilInstalledAndSwallowsItsFailure)
{
    const ConfiguracaoNFSe configuracao(3, {});
    const QStringList arquivos{QStringLiteral("/tmp/1-nfse.xml")};
    // The hook is shared by the whole process, so it is emptied first in case something installed
    // one earlier.
    GeradorPdfDanfseInstalado() = {};
    EXPECT_FALSE(GerarPdfDanfse(configuracao, arquivos));

    QStringList recebidos;
    int agencia = -1;
    // The hook writes to locals of this test through references, so it has to be replaced before
    // the test ends. An empty file list must not reach it.
    GeradorPdfDanfseInstalado() = [&](const ConfiguracaoNFSe &c, const QStringList &a) { agencia = c.agencia(); recebidos = a; };
    EXPECT_FALSE(GerarPdfDanfse(configuracao, {}));
    EXPECT_TRUE(recebidos.isEmpty());
    EXPECT_TRUE(GerarPdfDanfse(configuracao, arquivos));
    EXPECT_EQ(recebidos, arquivos);
    EXPECT_EQ(agencia, 3);

    // The writer's exception is caught inside GerarPdfDanfse and becomes false, so a failed PDF
    // does not break the action that asked for it.
    GeradorPdfDanfseInstalado() = [](const ConfiguracaoNFSe &, const QStringList &) { throw std::runtime_error("sem impressora"); };
    EXPECT_FALSE(GerarPdfDanfse(configuracao, arquivos));
    GeradorPdfDanfseInstalado() = {};
}

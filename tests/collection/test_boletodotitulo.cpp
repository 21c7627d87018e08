// The slip of one bank title from the settings of its own account.
#include "CobrancaTeste.h"
#include "DataModuloTeste.h"
#include "Reais.h"
#include "RelogioTeste.h"

#include "boleto/UBoletoFuncoes.h"
#include "boleto/UBoletoRemessa.h"
#include "boleto/UBoletoTitulo.h"
#include "collection/BoletoDoTitulo.h"
#include "platform/data/MemDataSet.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace boletodotitulo_teste {

// Assembles bank titles from account settings stored in a test database and compares the resulting
// fields, instruction lines, slip record and remittance file. The helpers work in a fixed order:
// conta() stores the settings, dados() supplies the slip's data, and montar() reads the account
// back and fills the shared titulo. Settings must therefore be stored before montar(), and
// changing them later has no effect until it runs again. The one titulo is reused within a test,
// so successive calls also show whether it is properly reset. The clock stands at 15/01/2025,
// which some expected dates depend on.
struct Boleto : ::testing::Test
{
    DataModuloTeste m;
    RelogioTeste relogio{QDate(2025, 1, 15)};
    TBoletoTitulo titulo;

    // The main row gets the same beneficiary code and wallet that conta() gives to further
    // accounts. The beneficiary's name is set here alone, and the table test expects it for a
    // further account too.
    Boleto()
    {
        PrepararLocacoesCobranca(m);
        m.executar("update CONFIGURACOES set CF_RAZAOIMOB = 'IMOBILIÁRIA MODELO', CF_CNPJ = '11222333000181', "
                   "CF_COBRANCACODIGOCEDENTE = '12345', CF_COBRANCACARTEIRA = '109', "
                   "CF_COBRANCABANCOINSTRUCAOBAIXA1 = null");
    }

    // Settings of account `conta` (0 the main row, else a further account
    // created with them), as "COLUMN = value" without the prefix.
    void conta(int conta, const QString &ajustes)
    {
        // Each "@" in the settings becomes the column prefix of the table concerned, so one text
        // form serves both tables and a value must not contain that character itself.
        if (conta == 0) {
            m.executar(QStringLiteral("update CONFIGURACOES set ") + QString(ajustes).replace(QStringLiteral("@"), QStringLiteral("CF_")));
            return;
        }
        // The row is inserted on every call, so a further account's number should be used once in
        // a test; the main row is only updated.
        m.executar(QStringLiteral("insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_COBRANCACODIGOCEDENTE, "
                                  "CC_COBRANCACARTEIRA, CC_CNPJ) values (%1, 'S', '12345', '109', '11222333000181')")
                       .arg(conta));
        m.executar(QStringLiteral("update CONFIGURACOES_COBRANCA set ") + QString(ajustes).replace(QStringLiteral("@"), QStringLiteral("CC_")) +
                   QStringLiteral(" where CC_CODIGO = %1").arg(conta));
    }

    static DadosBoleto dados(int itens = 1)
    {
        DadosBoleto d;
        // The blanks are deliberate: the expected our numbers contain 41 without them.
        d.nossoNumero = QStringLiteral(" 41 ");
        d.sacadoNome = QStringLiteral("JOÃO DA SILVA");
        d.sacadoTipoPessoa = QStringLiteral("F");
        d.sacadoCpfCnpj = QStringLiteral("52998224725");
        d.sacadoEndereco = QStringLiteral("RUA 1");
        d.sacadoCep = QStringLiteral("80000000");
        d.sacadoCidade = QStringLiteral("CURITIBA");
        d.sacadoEstado = QStringLiteral("PR");
        d.sacadoBairro = QStringLiteral("CENTRO");
        d.valorDocumento = Reais("1.000,00");
        d.dataDocumento = QDate(2025, 1, 15);
        d.dataVencimento = QDate(2025, 2, 10);
        d.numeroDocumento = QStringLiteral("00001.0125");
        // Ties the title to rental 1, whose own rates the last test changes, and through it to
        // tenant 21.
        d.locacao = 1;
        // Item i carries i times 10,00, 100,00 and 10,00. The middle amount differs so that a line
        // shows which value it took: for item 10 that is 1.000,00 instead of 100,00.
        for (int i = 1; i <= itens; ++i)
            d.itens << ItemBoleto{QStringLiteral("ITEM %1").arg(i), Reais("10,00") * i, Reais("100,00") * i, Reais("10,00") * i};
        return d;
    }

    // The account is read from the database on each call, so SQL run between two calls takes
    // effect, while titulo stays the same object.
    void montar(int numeroConta, const DadosBoleto &d, UsoBoleto uso = UsoBoleto::Impressao)
    {
        MontarBoletoTitulo(titulo, m.db(), ContaBoleto::Ler(m.db(), numeroConta), d, uso);
    }
};

// One row of the table test: the settings of a fresh account, the use the title is built for, and
// the checks run on the result.
struct Caso
{
    const char *nome;
    const char *ajustes;
    UsoBoleto uso;
    std::function<void(const TBoletoTitulo &)> confere;
};

TEST_F(Boleto, BankAndSettingsRulesShapeTheTitle)
{
    const QDate vencimento(2025, 2, 10);
    const std::vector<Caso> casos = {
        {"085 without fine: fifteen zeros, twelve days ago; its CEB in the title",
         "@COBRANCACODIGOBANCO = '085 - AILOS', @MULTAPERCBANCO = 0, @COBRANCAAILOSCEB = ' 123456 ', "
         "@COBRANCABANCONUMEROCONTA = '5566', @COBRANCABANCODIGITOCONTA = '7'",
         UsoBoleto::Remessa,
         [](const TBoletoTitulo &t) {
             EXPECT_EQ(t.PercentualMulta, QStringLiteral("000000000000000"));
             // Without a fine the date comes from the clock and not from the due date: 15/01/2025
             // less twelve days is 03/01/2025.
             EXPECT_EQ(t.DataMulta, QDate(2025, 1, 3));
             EXPECT_EQ(t.CodigoTransmissao, QStringLiteral("123456"));
             EXPECT_EQ(t.LayoutNN, lnLIVRE);
             // Account 5566 with digit 7 is padded to eight digits, 00055667, and number 41 to
             // nine, 000000041, which makes seventeen together.
             EXPECT_EQ(t.NossoNumero, QStringLiteral("00055667000000041"));
         }},
        {"085 with a fine of 2,5: the stored percentage replaces the digits, due date plus days",
         "@COBRANCACODIGOBANCO = '085 - AILOS', @MULTAPERCBANCO = 2.5, @MULTADIASBANCO = 3", UsoBoleto::Remessa,
         [vencimento](const TBoletoTitulo &t) {
             EXPECT_EQ(t.PercentualMulta, QStringLiteral("2,50"));
             EXPECT_EQ(t.ValorMulta, Reais("2,50")) << "a percentage in a file";
             EXPECT_EQ(t.TipoMulta, QStringLiteral("percentual"));
             EXPECT_EQ(t.DataMulta, vencimento.addDays(3));
             // The days of the fine move the interest date as well: 10/02 plus 3 is 13/02. A later
             // case shows that a single day leaves that date unset.
             EXPECT_EQ(t.DataMoraJuros, vencimento.addDays(3));
         }},
        {"033 with a fine of 2,5: digits only before the stored text; agency, transmission and write-off code",
         "@COBRANCACODIGOBANCO = '033 - Santander Banespa', @MULTAPERCBANCO = 2.5, @COBRANCACODIGOAGENCIA = '1234', "
         "@COBRANCADIGITOAGENCIA = '5', @COBRANCABANCONUMEROCONTA = '130012349'",
         UsoBoleto::Impressao,
         [](const TBoletoTitulo &t) {
             EXPECT_EQ(t.TemMulta, QStringLiteral("4"));
             EXPECT_EQ(t.PercentualMulta, QStringLiteral("2,50"));
             // 2,5 % of the 1.000,00 in dados() is 25,00. The 085 case above has the same
             // percentage but is built for a file, where the field holds 2,50.
             EXPECT_EQ(t.ValorMulta, Reais("25,00")) << "an amount on a slip";
             EXPECT_EQ(t.CodAgenciaCobradora, QStringLiteral("12345"));
             // Reads as agency 1234, code 12345 and the first eight digits of account 130012349,
             // with a zero before each of the last two; the account's final 9 is dropped.
             EXPECT_EQ(t.CodigoTransmissao, QStringLiteral("1234012345013001234"));
             EXPECT_EQ(t.InstrucoesTitulo1, QStringLiteral("00"));
         }},
        {"104 without agreement nor profile: the beneficiary code",
         "@COBRANCACODIGOBANCO = '104 - Caixa Economica', @COBRANCAAILOSCONVENIO = null, @PERFILCONVENIO = null, "
         "@COBRANCACODIGOCEDENTE = ' 908172 '",
         UsoBoleto::Impressao, [](const TBoletoTitulo &t) { EXPECT_EQ(t.Cedente.ContaBancaria.Convenio, QStringLiteral("908172")); }},
        {"999: agreement, our-number prefix and collecting agency of the account",
         "@COBRANCACODIGOBANCO = '999 - Banco do Brasil', @COBRANCAAILOSCONVENIO = '1234567', @COBRANCAPREFIXONOSSONUMERO = '4321', "
         "@COBRANCAAGENCIACOBRADORA = '123456'",
         UsoBoleto::Remessa,
         [](const TBoletoTitulo &t) {
             EXPECT_EQ(t.Cedente.ContaBancaria.Convenio, QStringLiteral("1234567"));
             // The prefix travels in CodigoTransmissao, the same field that holds the CEB for bank
             // 085 and the transmission code for 033, so its meaning depends on the bank.
             EXPECT_EQ(t.CodigoTransmissao, QStringLiteral("4321"));
             EXPECT_EQ(t.CodAgenciaCobradora, QStringLiteral("123456"));
         }},
        {"interest 0,033 is the percentage a day on a slip", "@COBRANCACODIGOBANCO = '341 - Itau', @JUROSMORABANCO = 0.033",
         UsoBoleto::Impressao, [](const TBoletoTitulo &t) { EXPECT_EQ(t.ValorMoraJuros, Reais("0,033")); }},
        {"interest 0,033 is the percentage a day in a file", "@COBRANCACODIGOBANCO = '341 - Itau', @JUROSMORABANCO = 0.033",
         UsoBoleto::Remessa, [](const TBoletoTitulo &t) { EXPECT_EQ(t.ValorMoraJuros, Reais("0,033")); }},
        {"one day of fine sets no interest date", "@COBRANCACODIGOBANCO = '341 - Itau', @MULTADIASBANCO = 1", UsoBoleto::Impressao,
         [](const TBoletoTitulo &t) { EXPECT_FALSE(t.DataMoraJuros.isValid()); }},
        {"protest, wallet of e-mail titles kept apart, file wallet and layout",
         "@COBRANCACODIGOBANCO = '341 - Itau', @COBRANCAPROTESTOAUTOMATICO = 'S', @COBRANCAPROTESTODIAS = 5, "
         "@COBRANCACARTEIRAREMESSA = '112', @COBRANCABOLETOLAYOUT = 'Fatura', @COBRANCABOLETOLAYOUTNN = 'lnN17 - Livre, Nosso Núm 17 dígitos'",
         UsoBoleto::Remessa,
         [vencimento](const TBoletoTitulo &t) {
             EXPECT_EQ(t.DataProtesto, vencimento.addDays(5));
             // The account also has the ordinary wallet 109 from conta(); for a file the separate
             // file wallet takes its place.
             EXPECT_EQ(t.Carteira, QStringLiteral("112"));
             EXPECT_EQ(t.BoletoLayout, blFatura);
             EXPECT_EQ(t.LayoutNN, lnN17);
             EXPECT_EQ(t.LocalPagamento, QStringLiteral("PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO"));
             // Names lose their accents while the place of payment just above keeps them, so the
             // conversion is not applied to the whole title.
             EXPECT_EQ(t.Cedente.Nome, QStringLiteral("IMOBILIARIA MODELO"));
             EXPECT_EQ(t.Cedente.TipoInscricao, tiPessoaJuridica);
             EXPECT_EQ(t.Sacado.Nome, QStringLiteral("JOAO DA SILVA"));
             EXPECT_EQ(t.NossoNumero, QStringLiteral("41"));
         }},
    };
    // Every case gets its own account, numbered from 10 upwards, because conta() inserts a row
    // each time.
    int conta = 10;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        this->conta(conta, QString::fromUtf8(c.ajustes));
        montar(conta, dados(), c.uso);
        c.confere(titulo);
        ++conta;
    }
}

// Each title starts afresh: what one account set never reaches the next.
TEST_F(Boleto, NothingOfThePreviousTitleReachesTheNext)
{
    // Account 1 sets protest, fine and registration, and account 2 leaves all of them out, so
    // anything left over from the first title would show in the second.
    conta(1, QStringLiteral("@COBRANCACODIGOBANCO = '748 - Sicredi', @COBRANCAPROTESTOAUTOMATICO = 'S', @COBRANCAPROTESTODIAS = 5, "
                            "@MULTAPERCBANCO = 2, @COBRANCAREGISTRO = 'Sem Registro'"));
    conta(2, QStringLiteral("@COBRANCACODIGOBANCO = '341 - Itau'"));
    // The payer code stays stored for both titles. The reference is still expected for the 748
    // account alone, so it is the bank that decides.
    m.executar("update CLIENTES set CL_CODIGOCEDENTENOBANCO = '345' where CL_CODIGO = 21");
    DadosBoleto d = dados();
    montar(1, d);
    EXPECT_EQ(titulo.LocalPagamento, QStringLiteral("PAGÁVEL PREFERENCIALMENTE NAS COOPERATIVAS DE CRÉDITO DO SICREDI"));
    EXPECT_TRUE(titulo.DataProtesto.isValid());
    // Tenant and payer code are each padded to five digits: 00021 and 00345.
    EXPECT_EQ(titulo.Referencia.texto(), QStringLiteral("0002100345")) << "tenant 21 with bank payer code 345";
    montar(2, d);
    EXPECT_EQ(titulo.LocalPagamento, QStringLiteral("PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO"));
    EXPECT_FALSE(titulo.DataProtesto.isValid());
    EXPECT_TRUE(titulo.ValorMulta.isZero());
    EXPECT_TRUE(titulo.PercentualMulta.isEmpty());
    EXPECT_EQ(titulo.TipoCarteira, tcRegistrada);
    EXPECT_TRUE(titulo.Referencia.texto().isEmpty());
}

// One message and ten items: six lines of items would make eight; the
// seventh sums items seven to ten, item six only in the full lists.
TEST_F(Boleto, TheSeventhInstructionLineSumsTheItemsBeyondIt)
{
    conta(0, QStringLiteral("@COBRANCACODIGOBANCO = '341 - Itau'"));
    DadosBoleto d = dados(10);
    d.mensagens << LinhaMensagemBoleto{QStringLiteral("NÃO RECEBER APÓS 30 DIAS")};
    montar(0, d);
    ASSERT_EQ(titulo.Instrucoes.size(), 7);
    EXPECT_EQ(titulo.Instrucoes.at(0), QStringLiteral("NAO RECEBER APOS 30 DIAS"));
    EXPECT_EQ(titulo.Instrucoes.at(1), QStringLiteral("ITEM 1........................   R$ 10,00"));
    EXPECT_EQ(titulo.Instrucoes.at(5), QStringLiteral("ITEM 5........................   R$ 50,00"));
    // 70 + 80 + 90 + 100: the chosen values of items seven to ten.
    EXPECT_EQ(titulo.Instrucoes.at(6), QStringLiteral(" - Outros: R$ 340,00"));
    // The message and all ten items, one line each, without the limit of seven that applies to
    // Instrucoes.
    ASSERT_EQ(titulo.InstrucoesCompleto.size(), 11);
    EXPECT_EQ(titulo.InstrucoesCompleto.at(6), QStringLiteral("ITEM 6........................   R$ 60,00"));
    EXPECT_EQ(titulo.InstrucoesCompleto.at(10), QStringLiteral("ITEM 10....................... R$ 1.000,00"))
        << "beyond the sixth line the item's own value";
    // Ten lines match the items without the message, and the list checked next holds the message
    // without the items.
    EXPECT_EQ(titulo.InstrucoesInformativo.size(), 10);
    EXPECT_EQ(titulo.InstrucoesSemDetalhes, QStringList{QStringLiteral("NAO RECEBER APOS 30 DIAS")});
}

// Interest travels as a percentage a day: the slip's line and the 341 file
// both show 0,33 a day on 1.000,00.
TEST_F(Boleto, InterestAsPercentageGivesTheDailyAmountOnTheSlipAndInTheFile)
{
    // 0,033 % of 1.000,00 is 0,33 a day, the amount both halves of this test look for.
    conta(0, QStringLiteral("@COBRANCACODIGOBANCO = '341 - Itau', @COBRANCACODIGOAGENCIA = '1234', @COBRANCABANCONUMEROCONTA = '56789', "
                            "@COBRANCABANCODIGITOCONTA = '0', @JUROSMORABANCO = 0.033, @COBRANCALAYOUT = 'CNAB 400'"));
    montar(0, dados(), UsoBoleto::Impressao);
    // The slip's text is read from the record that this call adds, so the title has to be complete
    // beforehand.
    titulo.AdicionarBoleto();
    ASSERT_TRUE(titulo.Boletos());
    EXPECT_TRUE(titulo.Boletos()->field(QStringLiteral("Instrucoes")).asString().contains(QStringLiteral("Cobrar juros de R$ 0,33 por dia")))
        << titulo.Boletos()->field(QStringLiteral("Instrucoes")).asString().toStdString();

    // The title is assembled again because the use is part of its input: several fields differ
    // between a slip and a file.
    montar(0, dados(), UsoBoleto::Remessa);
    QTemporaryDir pasta;
    TBoletoRemessa remessa;
    remessa.NomeArquivo = pasta.filePath(QStringLiteral("R.TXT"));
    remessa.LayoutArquivo = laCNAB400;
    remessa.TipoMovimento = tmRemessa;
    remessa.DataArquivo = QDateTime(QDate(2025, 1, 15), QTime(10, 0));
    remessa.Titulos.Adicionar(titulo);
    ASSERT_TRUE(remessa.GerarRemessa());
    QFile f(remessa.NomeArquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> linhas = f.readAll().split('\n');
    ASSERT_GE(linhas.size(), 2);
    EXPECT_EQ(linhas.at(1).mid(160, 13), QByteArray("0000000000033"));
}

// Bank 033 without registration: one CIRT line of six groups, each closed by
// its modulo-11 digit; the rental's own rates when it applies them.
TEST_F(Boleto, UnregisteredSantanderSlipsCarryTheCirtLineOnce)
{
    // The account carries interest of 1 % over 30 days and a fine of 2 %, the figures worked out
    // beside the expected digits below.
    conta(0, QStringLiteral("@COBRANCACODIGOBANCO = '033 - Santander Banespa', @COBRANCAREGISTRO = 'Sem Registro', "
                            "@JUROSMORA = 1, @JUROSATEDIA = 30, @MULTAFORMA = '1', @MULTAPERC = 2, @MULTADIAS = 1"));
    montar(0, dados());
    const QString linha = titulo.Instrucoes.constLast();
    ASSERT_TRUE(linha.startsWith(QStringLiteral("CIRT: ")));
    const QString codigo = linha.mid(6);
    // 8 + 5 + 6 + 7 + 5 + 9 make 40 digits, and one check digit for each of the six groups brings
    // them to 46.
    ASSERT_EQ(codigo.size(), 46);
    EXPECT_EQ(titulo.InstrucoesSemDetalhes.count(linha), 1);
    EXPECT_EQ(titulo.InstrucoesCompleto.count(linha), 1);
    EXPECT_FALSE(titulo.InstrucoesInformativo.contains(linha));
    // Groups of 8, 5, 6, 7, 5 and 9 digits, each followed by its digit.
    int inicio = 0;
    QString semDigitos;
    for (int tamanho : {8, 5, 6, 7, 5, 9}) {
        const QString grupo = codigo.mid(inicio, tamanho);
        // The check digit is recomputed from the group with the library's own function, so what is
        // tested is that it covers exactly this group and follows it directly.
        EXPECT_EQ(codigo.mid(inicio + tamanho, 1), Modulo11(grupo, 9)) << grupo.toStdString();
        semDigitos += grupo;
        // The extra 1 steps over the check digit to the start of the next group.
        inicio += tamanho + 1;
    }
    // V 0000100000, F of 10/02/2025, J = 1 / 30 × 1000 × 100 = 3333, P 01,
    // D 30, M = 2 % = 20,00.
    const QString F = CalcularFatorVencimento(QDate(2025, 2, 10));
    // The pieces fill the groups in turn: 5 + 2 + 1 digits make the first eight, 2 + 2 + 1 the
    // next five, 2 + 1 + 3 the next six, and so on. The factor is split, two digits in the first
    // group and two in the second, and the closing 2000 is the fine of 20,00 in cents.
    EXPECT_EQ(semDigitos, QStringLiteral("10000") + F.left(2) + u'0' + QStringLiteral("00") + F.mid(2, 2) + u'0' + QStringLiteral("10") +
                              u'1' + QStringLiteral("000") + QStringLiteral("01") + QStringLiteral("00") + QStringLiteral("003") +
                              u'3' + QStringLiteral("00") + QStringLiteral("00") + u'1' + QStringLiteral("33") + QStringLiteral("30") +
                              QStringLiteral("2000"));

    // The rental's own rates: no interest at all.
    m.executar("update LOCACOES set LO_MULTAAPLICA = 'P', LO_JUROSMORA = 0, LO_MULTAFORMA = '1', LO_MULTAPERC = 2, LO_MULTADIAS = 1 "
               "where LO_CODIGO = 1");
    // The rental's new rates reach the title only by assembling it again; the account's settings
    // are unchanged.
    montar(0, dados());
    const QString propria = titulo.Instrucoes.constLast().mid(6);
    EXPECT_EQ(propria.mid(7, 1), QStringLiteral("0"));
    EXPECT_EQ(propria.mid(9, 2), QStringLiteral("00"));
}

} // namespace boletodotitulo_teste

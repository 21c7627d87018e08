/*
 * Exercises Banco do Brasil's CNAB 240 files in both directions: titles to a remittance file, and
 * return records to titles. The remittance tests fill a TBoletoRemessa, run GerarRemessa and
 * compare the file column by column, or check that a refusal leaves no file. The return tests
 * build 240-byte records from position and text pairs, write them through a fixture and look at
 * what LerRetorno leaves in Titulos. Outcomes are compared as the text mensagemDe gives, so
 * success is a message too. A few tests call TBoletoBanco001 directly to reach its own checks.
 */
#include "ArquivoTeste.h"
#include "MensagemBoleto.h"
#include "RegistrosCnab.h"
#include "Reais.h"

#include "boleto/UBoletoRemessa.h"
#include "boleto/UBoletoTitulo.h"
#include "boleto/bancos/Cnab240.h"
#include "boleto/bancos/UCob001.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace cnabteste;

namespace banco001_cnab240_teste {

// The text mensagemDe has to give when the call raised nothing. The tables store it as the
// expected message of accepted cases, and the remittance table also branches on it.
const QString semErro = QStringLiteral("(sem erro)");

// Agency 0357-1, account 24680-5, agreement 2468013, wallet 17-019.
void tituloBB(TBoletoTitulo &t)
{
    t.Cedente.Nome = QStringLiteral("Imobiliária Exemplo Ltda");
    t.Cedente.TipoInscricao = tiPessoaJuridica;
    t.Cedente.NumeroCPFCGC = QStringLiteral("12345678000199");
    t.Cedente.CodigoCedente = QStringLiteral("24680");
    TBoletoContaBancaria &conta = t.Cedente.ContaBancaria;
    conta.Banco.setCodigo(QStringLiteral("001"));
    conta.CodigoAgencia = QStringLiteral("357");
    conta.DigitoAgencia = QStringLiteral("1");
    conta.NumeroConta = QStringLiteral("24680");
    conta.DigitoConta = QStringLiteral("5");
    conta.Convenio = QStringLiteral("2468013");
    // The wallet and its variation are separate fields here and separate columns in the headers,
    // where 19 is widened to 019.
    t.Carteira = QStringLiteral("17");
    t.VariacaoCarteira = QStringLiteral("19");
    t.NossoNumero = QStringLiteral("42");
    t.SeuNumero = QStringLiteral("1001");
    t.DataVencimento = QDate(2025, 3, 10);
    t.DataDocumento = QDate(2025, 3, 1);
    t.ValorDocumento = Reais("1.000,00");
    t.EspecieDocumento = edRecibo;
    t.Sacado.TipoInscricao = tiPessoaFisica;
    t.Sacado.NumeroCPFCGC = QStringLiteral("12345678901");
    t.Sacado.Nome = QStringLiteral("José Inquilino da Conceição");
    t.Sacado.Endereco.Rua = QStringLiteral("Rua das Flores");
    t.Sacado.Endereco.Numero = QStringLiteral("120");
    t.Sacado.Endereco.Complemento = QStringLiteral("Apto 3");
    t.Sacado.Endereco.Bairro = QStringLiteral("Jardim América Norte");
    // The postal code and the state are both too short for their columns, to show the padding:
    // 0131 is filled with zeros on the right to 01310000, and S gets a blank on the left.
    t.Sacado.Endereco.CEP = QStringLiteral("0131");
    t.Sacado.Endereco.Cidade = QStringLiteral("São Paulo");
    t.Sacado.Endereco.Estado = QStringLiteral("S");
}

// Two titles: the first with interest and protest, the second a write-off
// with discount, IOF and abatement, reissued by the bank.
void preencherRemessa(TBoletoRemessa &r)
{
    r.NumeroArquivo = 7;
    // The time matters as well as the date: the file header carries it as 093015.
    r.DataArquivo = QDateTime(QDate(2025, 3, 1), QTime(9, 30, 15));
    r.LayoutArquivo = laCNAB240;
    TBoletoTitulo t;
    tituloBB(t);
    // This is a rate, not an amount. The record needs money per day: 0,033 % of 1.000,00 is 0,33,
    // written as 33 in a field of fifteen digits.
    t.ValorMoraJuros = Reais("0,033");  // per cent a day
    t.DataMoraJuros = QDate(2025, 3, 11);
    // The file holds no protest date, only the days after the due date: 20 March less 10 March
    // gives 10.
    t.DataProtesto = QDate(2025, 3, 20);
    r.Titulos.Adicionar(t);

    // The same object is filled again, and tituloBB resets only the fields it assigns. Whatever
    // the first title set beyond those stays until it is cleared by hand.
    tituloBB(t);
    t.NossoNumero = QStringLiteral("43");
    t.SeuNumero = QStringLiteral("1002");
    t.TipoOcorrencia = toRemessaBaixar;
    t.EmissaoBoleto = ebBancoReemite;
    t.ValorDocumento = Reais("1.234,56");
    // Interest and protest are cleared because tituloBB does not touch them. DataMoraJuros still
    // holds 11 March, and the expected segment P has a zero date all the same: without interest
    // the leftover date must not reach the file.
    t.ValorMoraJuros = Currency();
    t.DataProtesto = QDate();
    t.DataDesconto = QDate(2025, 3, 5);
    t.ValorDesconto = Reais("50,00");
    t.ValorIOF = Reais("0,38");
    t.ValorAbatimento = Reais("10,00");
    t.EspecieDocumento = edDuplicataMercantil;
    t.AceiteDocumento = adSim;
    t.Sacado.TipoInscricao = tiOutro;
    t.Sacado.NumeroCPFCGC = QStringLiteral("98765432000110");
    t.Sacado.Nome = QStringLiteral("Comércio de Tecidos Boa Vista do Norte Ltda");
    t.Sacado.Endereco.CEP = QStringLiteral("01310100");
    t.Sacado.Endereco.Estado = QStringLiteral("SP");
    r.Titulos.Adicionar(t);
}

// Filler for the expected records: n blanks by default, or n times another character, as in b(15,
// '0') for an empty amount.
QByteArray b(int n, char c = ' ')
{
    return QByteArray(n, c);
}

// Every position from the bank's CNAB 240 tables for the two titles above.
TEST(Remessa001Cnab240, DoisTitulosGravadosCampoACampo)
{
    QTemporaryDir pasta;
    TBoletoRemessa remessa;
    remessa.NomeArquivo = pasta.filePath(QStringLiteral("CB010301.REM"));
    preencherRemessa(remessa);
    ASSERT_EQ(mensagemDe([&] { remessa.GerarRemessa(); }), semErro);

    const QList<QByteArray> linhas = LerArquivo(remessa.NomeArquivo).split('\n');
    // The eight are the file header, the batch header, a P and a Q for each of the two titles, and
    // the two trailers. The ninth piece is the empty one that split leaves after the final line
    // feed.
    ASSERT_EQ(linhas.size(), 9);  // eight records, nothing after the last CR LF
    EXPECT_EQ(linhas.last(), QByteArray());
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(linhas[i].endsWith('\r')) << i;
    // Takes off the CR that split leaves at the end, so that exactly 240 bytes are compared.
    const auto registro = [&](int i) { return linhas[i].chopped(1); };
    // Names are written in capitals without accents and filled with blanks: 24 characters and 6
    // blanks make the 30 of the field.
    const QByteArray nome = "IMOBILIARIA EXEMPLO LTDA      ";

    // The entries follow each other without a gap from position 1 to 240: 172 plus 51 blanks, for
    // example, leads to 223. Keep it so when changing a width, or some columns go unchecked.
    // Numbers are filled with zeros on the left, so agency 357 becomes 00357 and account 24680
    // takes twelve digits.
    conferirRegistro(registro(0),
                     {{1, "001"},       {4, "0000"},     {8, "0"},
                      {9, b(9)},        {18, "2"},       {19, "12345678000199"},
                      {33, "002468013"}, {42, "0014"},   {46, "17"},
                      {48, "019"},      {51, "  "},      {53, "00357"},
                      {58, "1"},        {59, "000000024680"}, {71, "5"},
                      {72, " "},        {73, nome},      {103, "BANCO DO BRASIL" + b(15)},
                      {133, b(10)},     {143, "1"},      {144, "01032025"},
                      {152, "093015"},  {158, "000007"}, {164, "000"},
                      {167, "00000"},   {172, b(51)},    {223, "CSP"},
                      {226, "000"},     {229, b(12)}},
                     "header de arquivo", 240);

    // The tax number has fifteen digits here against fourteen in the file header, so the agreement
    // and the fields up to the company name lie one column further right. The file number is also
    // wider, eight digits instead of six.
    conferirRegistro(registro(1),
                     {{1, "001"},        {4, "0001"},   {8, "1"},      {9, "R"},
                      {10, "01"},        {12, "00"},    {14, "000"},   {17, " "},
                      {18, "2"},         {19, "012345678000199"},      {34, "002468013"},
                      {43, "0014"},      {47, "17"},    {49, "019"},   {52, "  "},
                      {54, "00357"},     {59, "1"},     {60, "000000024680"},
                      {72, "5"},         {73, " "},     {74, nome},    {104, b(80)},
                      {184, "00000007"}, {192, "01032025"}, {200, "00000000"}, {208, b(33)}},
                     "header de lote", 240);

    const QByteArray zeros15 = b(15, '0');
    // Builds the expected segment P from what differs between the two titles; the rest, such as
    // account, due date and document date, is fixed inside. Both titles must therefore keep those
    // values equal in preencherRemessa.
    const auto segmentoP = [&](const char *sequencia, const char *movimento, const char *numero, const char *emissao,
                               const char *seuNumero, const QByteArray &identificacao, const char *valor, const char *especie, const char *aceite,
                               const Posicoes &jurosDescontoIofAbatimento, const char *protesto, const char *dias) {
        // The agreement at 38 and the ten-digit number at 45 together form the 17-digit
        // our-number, followed by three blanks. The title's own number appears twice: filled with
        // zeros at 63, and later at 196 as plain text filled with blanks.
        Posicoes p{{1, "001"},  {4, "0001"},   {8, "3"},       {9, sequencia},  {14, "P"},    {15, " "},
                   {16, movimento}, {18, "00357"}, {23, "1"}, {24, "000000024680"}, {36, "5"}, {37, " "},
                   {38, "2468013"}, {45, numero}, {55, "   "}, {58, "1"},        {59, "1"},    {60, "1"},
                   {61, emissao}, {63, seuNumero}, {73, "00000"}, {78, "10032025"}, {86, valor}, {101, "00000"},
                   {106, " "},    {107, especie}, {109, aceite}, {110, "01032025"}};
        // These entries cover positions 118 to 195: code, date and value of the interest, the same
        // three for the discount, then IOF and abatement. They go in between so that the list
        // stays in column order.
        p.insert(p.end(), jurosDescontoIofAbatimento.begin(), jurosDescontoIofAbatimento.end());
        p.insert(p.end(), {{196, identificacao}, {221, protesto}, {222, dias}, {224, "0"},
                           {225, "000"}, {228, "09"}, {230, "0000000000"}, {240, " "}});
        return p;
    };
    // 1.000,00 at 0,033 % a day: 33 cents a day; protest ten days after the due date.
    conferirRegistro(registro(2),
                     segmentoP("00001", "01", "0000000042", "22", "0000001001", "1001" + b(21), "000000000100000", "17", "N",
                               {{118, "1"}, {119, "11032025"}, {127, "000000000000033"}, {142, "0"}, {143, "00000000"},
                                {151, zeros15}, {166, zeros15}, {181, zeros15}},
                               "1", "10"),
                     "segmento P 1", 240);
    // No interest: "3" and 23 zeros; no protest: "3" "00".
    conferirRegistro(registro(4),
                     segmentoP("00003", "02", "0000000043", "41", "0000001002", "1002" + b(21), "000000000123456", "02", "A",
                               {{118, "3"}, {119, "00000000"}, {127, zeros15}, {142, "1"}, {143, "05032025"},
                                {151, "000000000005000"}, {166, "000000000000038"}, {181, "000000000001000"}},
                               "3", "00"),
                     "segmento P 2", 240);

    // Builds the expected segment Q. Address, district and city are the same for both titles:
    // street, number and complement are joined into 40 columns, and the district is cut at 15,
    // which leaves JARDIM AMERICA and its blank. A payer's name longer than 40 characters is cut
    // as well, so the second one ends in the L of Ltda.
    const auto segmentoQ = [&](const char *sequencia, const char *movimento, const char *tipo, const char *inscricao,
                               const QByteArray &pagador, const char *cep, const char *estado) {
        return Posicoes{{1, "001"},   {4, "0001"},     {8, "3"},     {9, sequencia},     {14, "Q"},
                        {15, " "},    {16, movimento}, {18, tipo},   {19, inscricao},    {34, pagador},
                        {74, "RUA DAS FLORES 120 APTO 3" + b(15)},  {114, "JARDIM AMERICA "},
                        {129, cep},   {137, "SAO PAULO" + b(6)},    {152, estado},      {154, "0"},
                        {155, b(15, '0')}, {170, b(40)}, {210, "000"}, {213, b(28)}};
    };
    conferirRegistro(registro(3),
                     segmentoQ("00002", "01", "1", "000012345678901", "JOSE INQUILINO DA CONCEICAO" + b(13), "01310000", " S"),
                     "segmento Q 1", 240);
    conferirRegistro(registro(5),
                     segmentoQ("00004", "02", "9", "098765432000110", "COMERCIO DE TECIDOS BOA VISTA DO NORTE L", "01310100", "SP"),
                     "segmento Q 2", 240);

    // The batch counts its own header and trailer: four segments and those two make 6.
    conferirRegistro(registro(6), {{1, "001"}, {4, "0001"}, {8, "5"}, {9, b(9)}, {18, "000006"}, {24, b(92, '0')}, {116, b(125)}},
                     "trailer de lote", 240);
    // One batch, and 8 records in all: the 6 of the batch plus the file header and this trailer.
    conferirRegistro(registro(7),
                     {{1, "001"}, {4, "9999"}, {8, "9"}, {9, b(9)}, {18, "000001"}, {24, "000008"}, {30, b(211)}},
                     "trailer de arquivo", 240);
}

// Codes and blocks of segments P and Q that the two-title file does not show,
// and the titles the bank cannot take: no file is written for those.
TEST(Remessa001Cnab240, CodigosDoSegmentoETitulosRecusados)
{
    // Each case changes one thing in the sample title. The lists p and q name just the columns
    // that the change must show; an empty list checks nothing in that segment. For refused cases
    // both stay empty and the message is the whole expectation. A protest date on or before the
    // due date gives code 3 with 00 days, the same as no protest, while 99 days is the largest
    // count that fits the two columns.
    const struct {
        const char *caso;
        std::function<void(TBoletoTitulo &)> preparar;
        Posicoes p;  // segment P
        Posicoes q;  // segment Q
        QString mensagem;
    } casos[] = {
        {"protesto no vencimento", [](TBoletoTitulo &t) { t.DataProtesto = t.DataVencimento; }, {{221, "300"}}, {}, semErro},
        {"protesto antes do vencimento", [](TBoletoTitulo &t) { t.DataProtesto = QDate(2025, 3, 1); }, {{221, "300"}}, {}, semErro},
        {"protesto em 99 dias", [](TBoletoTitulo &t) { t.DataProtesto = t.DataVencimento.addDays(99); }, {{221, "199"}}, {}, semErro},
        {"dispensar juros", [](TBoletoTitulo &t) { t.TipoOcorrencia = toRemessaDispensarJuros; }, {{16, "31"}}, {{16, "31"}}, semErro},
        {"alterar nome e endereço", [](TBoletoTitulo &t) { t.TipoOcorrencia = toRemessaAlterarNomeEnderecoSacado; },
         {{16, "31"}}, {{16, "31"}}, semErro},
        {"conceder desconto", [](TBoletoTitulo &t) { t.TipoOcorrencia = toRemessaConcederDesconto; }, {{16, "07"}}, {}, semErro},
        {"aluguel sem código próprio", [](TBoletoTitulo &t) { t.EspecieDocumento = edAluguel; }, {{107, "99"}}, {}, semErro},
        {"parcela de consórcio", [](TBoletoTitulo &t) { t.EspecieDocumento = edParcelaConsorcio; }, {{107, "22"}}, {}, semErro},
        {"banco emite", [](TBoletoTitulo &t) { t.EmissaoBoleto = ebBancoEmite; }, {{61, "11"}}, {}, semErro},
        {"banco não reemite", [](TBoletoTitulo &t) { t.EmissaoBoleto = ebBancoNaoReemite; }, {{61, "52"}}, {}, semErro},
        {"pagador pessoa jurídica", [](TBoletoTitulo &t) { t.Sacado.TipoInscricao = tiPessoaJuridica; }, {}, {{18, "2"}}, semErro},
        // Leading zeros of the our-number are no digits of it.
        {"nosso número com zeros", [](TBoletoTitulo &t) { t.NossoNumero = QStringLiteral("000000000042"); },
         {{45, "0000000042"}}, {}, semErro},
        {"ocorrência sem código", [](TBoletoTitulo &t) { t.TipoOcorrencia = toRemessaDebitarEmConta; }, {}, {},
         QStringLiteral("Ocorrência inválida em remessa - Nosso número: 42 / Seu número: 1001")},
        {"comando de retorno", [](TBoletoTitulo &t) { t.TipoOcorrencia = toRetornoLiquidado; }, {}, {},
         QStringLiteral("Ocorrência inválida em remessa - Nosso número: 42 / Seu número: 1001")},
        // Cut to "05" the bank would protest five days after the due date.
        {"protesto em 105 dias", [](TBoletoTitulo &t) { t.DataProtesto = t.DataVencimento.addDays(105); }, {}, {},
         QStringLiteral("O título 42 não pode ser gravado no arquivo do banco 001 (layout CNAB240 remessa segmento P): "
                        "o campo \"Dias de protesto\" não comporta 105 em 2 posições")},
        // Cut to its last ten digits the number would be another title's.
        {"nosso número de onze dígitos", [](TBoletoTitulo &t) { t.NossoNumero = QStringLiteral("12345678901"); }, {}, {},
         QStringLiteral("O título 12345678901 não pode ser gravado no arquivo do banco 001 (layout CNAB240 remessa segmento "
                        "P): o campo \"Nosso número\" não comporta 12345678901 em 10 posições")},
    };
    QTemporaryDir pasta;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        TBoletoRemessa r;
        r.NomeArquivo = pasta.filePath(QStringLiteral("caso.rem"));
        // All cases write to the same name. Without this a file left by an earlier accepted case
        // would still be there, and the check that a refused title writes none would fail for the
        // wrong reason.
        QFile::remove(r.NomeArquivo);
        r.LayoutArquivo = laCNAB240;
        TBoletoTitulo t;
        tituloBB(t);
        // Runs after tituloBB, which would otherwise overwrite the change.
        c.preparar(t);
        r.Titulos.Adicionar(t);
        // Compared before anything is opened: a wrong message ends the test here, so the lines
        // below read only a file that was reported as written.
        ASSERT_EQ(mensagemDe([&] { r.GerarRemessa(); }), c.mensagem);
        if (c.mensagem != semErro) {
            EXPECT_FALSE(QFile::exists(r.NomeArquivo));
            continue;
        }
        const QList<QByteArray> linhas = LerArquivo(r.NomeArquivo).split('\n');
        // One title gives six records: two headers, P, Q and two trailers. The seventh piece is
        // the empty end after the last line feed, so P is at index 2 and Q at index 3.
        ASSERT_EQ(linhas.size(), 7);
        // Positions count from 1, as in the bank's tables, while mid counts from 0.
        for (const auto &[posicao, texto] : c.p)
            EXPECT_EQ(linhas[2].mid(posicao - 1, texto.size()), texto) << "P " << posicao;
        for (const auto &[posicao, texto] : c.q)
            EXPECT_EQ(linhas[3].mid(posicao - 1, texto.size()), texto) << "Q " << posicao;
    }
}

TEST(Remessa001Cnab240, OutroBancoEOutroLayoutNaoGravamArquivo)
{
    QTemporaryDir pasta;
    // Fills the two-title remittance and then gives the second title the bank code passed in. With
    // 237 the file mixes two banks; with 001 the titles stay as they were, so only the layout can
    // cause the refusal.
    const auto remessaCom = [&](TBoletoRemessa &r, const QString &bancoSegundo) {
        r.NomeArquivo = pasta.filePath(QStringLiteral("recusada.rem"));
        preencherRemessa(r);
        r.Titulos[1].Cedente.ContaBancaria.Banco.setCodigo(bancoSegundo);
    };
    {
        TBoletoRemessa r;
        remessaCom(r, QStringLiteral("237"));
        // The first title belongs to bank 001, so the file counts as that bank's and it is title
        // 43 that gets named. The check has to come before writing, since no file may remain.
        EXPECT_EQ(mensagemDe([&] { r.GerarRemessa(); }),
                  QStringLiteral("O título 43 é do banco 237 e não pode ser gravado no arquivo remessa do banco 001"));
        // The bank refuses it itself when called directly.
        QStringList linhas;
        // This goes past the engine, straight to the bank class, and expects the bank's own
        // wording instead of the engine's.
        EXPECT_EQ(mensagemDe([&] { TBoletoBanco001().GerarRemessa(r, linhas); }),
                  QStringLiteral("O título (Nosso Número: 43) não pertence ao banco 001 (BANCO DO BRASIL)"));
        EXPECT_FALSE(QFile::exists(r.NomeArquivo));
    }
    const struct {
        TLayoutArquivo layout;
        const char *mensagem;
    } layouts[] = {
        {laOutro, "A geração de arquivo remessa no layout outro para o banco 001 não está disponível"},
    };
    for (const auto &l : layouts) {
        TBoletoRemessa r;
        remessaCom(r, QStringLiteral("001"));
        // Set after the helper, because preencherRemessa selects CNAB 240.
        r.LayoutArquivo = l.layout;
        EXPECT_EQ(mensagemDe([&] { r.GerarRemessa(); }), QString::fromUtf8(l.mensagem));
        EXPECT_FALSE(QFile::exists(r.NomeArquivo));
    }
}

} // namespace banco001_cnab240_teste

namespace banco001_cnab240_teste {

// Makes one return record out of position and text pairs. Positions that no pair covers are blanks
// at the end of a record, which the trimming test below depends on.
QByteArray linha240(const Posicoes &campos)
{
    return registroCom(campos, 240);
}

// A return file header with optional changes. These are appended behind the defaults, so where two
// entries meet the later one has to win; the other builders work the same way. A change may also
// hit a single character inside a field, as {90, "O"} does in a segment T to spoil one digit of
// the value.
QByteArray cabecalhoRetorno(const Posicoes &mudancas = {})
{
    Posicoes campos{{1, "0010000"},
                    {8, "0"},
                    {18, "2"},
                    {19, "12345678000199"},
                    {33, "0024680130014017"},
                    {53, "00357"},
                    {58, "1"},
                    {59, "000000024680"},
                    {71, "5"},
                    {73, "IMOBILIARIA EXEMPLO LTDA"},
                    {103, "BANCO DO BRASIL"},
                    {143, "2"},
                    {144, "15032025"}};
    campos.insert(campos.end(), mudancas.begin(), mudancas.end());
    return linha240(campos);
}

QByteArray loteRetorno(const Posicoes &mudancas = {})
{
    Posicoes campos{{1, "0010001"}, {8, "1"}, {9, "T01"}, {184, "00000042"}, {192, "15032025"}};
    campos.insert(campos.end(), mudancas.begin(), mudancas.end());
    return linha240(campos);
}

// A paid title: its segment T and segment U with every field the reader takes.
QByteArray segmentoT(const Posicoes &mudancas = {})
{
    // The our-number is the 17 characters at 38, agreement and number together. Amounts are cents
    // without a separator: 100000 at position 82 is 1.000,00, and 250 at 199 is 2,50.
    Posicoes campos{{1, "0010001"},
                    {8, "3"},
                    {9, "00001"},
                    {14, "T"},
                    {16, "06"},
                    {18, "00357"},
                    {38, "24680130000000042"},
                    {58, "7"},
                    {74, "10032025"},
                    {82, "000000000100000"},
                    {106, "1001"},
                    {133, "1"},
                    {134, "000012345678901"},
                    {149, "JOSE INQUILINO DA CONCEICAO"},
                    {199, "000000000000250"},
                    {214, "0000000000"}};
    campos.insert(campos.end(), mudancas.begin(), mudancas.end());
    return linha240(campos);
}

QByteArray segmentoU(const Posicoes &mudancas = {})
{
    // All the amounts differ, so a value read from a neighbouring column cannot pass unnoticed.
    // The two dates differ for the same reason: 14 March for the occurrence, 17 March for the
    // credit.
    Posicoes campos{{1, "0010001"},
                    {8, "3"},
                    {9, "00002"},
                    {14, "U"},
                    {16, "06"},
                    {18, "000000000000132"},
                    {33, "000000000002000"},
                    {48, "000000000001000"},
                    {63, "000000000000038"},
                    {78, "000000000098470"},
                    {108, "000000000000099"},
                    {123, "000000000000011"},
                    {138, "14032025"},
                    {146, "17032025"}};
    campos.insert(campos.end(), mudancas.begin(), mudancas.end());
    return linha240(campos);
}

// The trailers keep their counts of 6 and 8 whatever details a test puts before them. Tests with
// no details or with four still expect a read without error, so a reader that compared the counts
// would break them.
const QByteArray trailerLote = linha240({{1, "0010001"}, {8, "5"}, {18, "000006"}});
const QByteArray trailerArquivo = linha240({{1, "0019999"}, {8, "9"}, {18, "000001"}, {24, "000008"}});

// Writes records to a temporary file and reads them back through the engine, as a real return
// would be. Each test gets a new fixture, but inside one test the same retorno object and the same
// file name serve every call of ler. The tables rely on this: each read has to replace the titles
// of the one before, not add to them.
class Retorno001Cnab240 : public ::testing::Test
{
protected:
    QTemporaryDir pasta;
    TBoletoRemessa retorno;

    // The records as a return file (CR LF after each), read by the engine.
    QString ler(const QList<QByteArray> &registros)
    {
        QByteArray conteudo;
        for (const QByteArray &r : registros)
            conteudo += r + "\r\n";
        // ArquivosRecusados builds the same path for its messages, so a change of name here must
        // be made there too.
        retorno.NomeArquivo = pasta.filePath(QStringLiteral("IEDCBR1503.ret"));
        GravarArquivo(retorno.NomeArquivo, conteudo);
        return mensagemDe([&] { retorno.LerRetorno(); });
    }

    // Header, batch header, details, trailers.
    QString lerDetalhes(const QList<QByteArray> &detalhes)
    {
        return ler(QList<QByteArray>{cabecalhoRetorno(), loteRetorno()} + detalhes + QList<QByteArray>{trailerLote, trailerArquivo});
    }
};

TEST_F(Retorno001Cnab240, CadaTMaisUEUmTituloNovo)
{
    const QByteArray segundoT = segmentoT({{16, "02"}, {38, "24680130000000043"}, {82, "000000000123456"}, {106, "1002"},
                                           {133, "2"}, {134, "098765432000110"}, {149, "COMERCIO DE TECIDOS"}, {199, "000000000000000"},
                                           {214, "0A00000000"}});
    // A segment U with nothing paid: all amounts are zero, the occurrence date is zeros and the
    // credit date blanks, so both ways of leaving a date empty are tried.
    const QByteArray segundoU = segmentoU({{16, "02"}, {18, b(15, '0')}, {33, b(15, '0')}, {48, b(15, '0')}, {63, b(15, '0')},
                                           {78, b(15, '0')}, {108, b(15, '0')}, {123, b(15, '0')}, {138, "00000000"}, {146, b(8)}});
    ASSERT_EQ(lerDetalhes({segmentoT(), segmentoU(), segundoT, segundoU}), semErro);
    EXPECT_EQ(retorno.LayoutArquivo, laCNAB240);
    EXPECT_EQ(retorno.NumeroArquivo, 42);
    // The file brings only the day, so the time is expected to be midnight.
    EXPECT_EQ(retorno.DataArquivo, QDateTime(QDate(2025, 3, 15), QTime(0, 0)));
    ASSERT_EQ(retorno.Titulos.Count(), 2);

    const TBoletoTitulo &t = retorno.Titulos[0];
    // The company and its account come from the file header, as the details built here do not
    // repeat them, and each title gets its own copy. Texts keep the zeros of their columns: the
    // agency stays 00357, not the 357 of the remittance sample.
    EXPECT_EQ(t.Cedente.TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(t.Cedente.NumeroCPFCGC, QStringLiteral("12345678000199"));
    // The 16 characters from position 33 of the header arrive as one code; they are not split back
    // into agreement and wallet.
    EXPECT_EQ(t.Cedente.CodigoCedente, QStringLiteral("0024680130014017"));
    EXPECT_EQ(t.Cedente.Nome, QStringLiteral("IMOBILIARIA EXEMPLO LTDA"));
    EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Codigo(), QStringLiteral("001"));
    EXPECT_EQ(t.Cedente.ContaBancaria.CodigoAgencia, QStringLiteral("00357"));
    EXPECT_EQ(t.Cedente.ContaBancaria.DigitoAgencia, QStringLiteral("1"));
    EXPECT_EQ(t.Cedente.ContaBancaria.NumeroConta, QStringLiteral("000000024680"));
    EXPECT_EQ(t.Cedente.ContaBancaria.DigitoConta, QStringLiteral("5"));
    EXPECT_EQ(t.TipoOcorrencia, toRetornoLiquidado);
    // Agreement and number, all 17 characters as read.
    EXPECT_EQ(t.NossoNumero, QStringLiteral("24680130000000042"));
    EXPECT_EQ(t.SeuNumero, QStringLiteral("1001"));
    EXPECT_EQ(t.ValorDocumento, Reais("1.000,00"));
    // What the payer paid (segment U), not the face value.
    EXPECT_EQ(t.ValorRecebido, Reais("984,70"));
    EXPECT_EQ(t.ValorDespesaCobranca, Reais("2,50"));
    // The payer from its own positions, never from the due date and value.
    EXPECT_EQ(t.Sacado.TipoInscricao, tiPessoaFisica);
    // All fifteen digits of the column, so a personal number of eleven arrives with four zeros in
    // front.
    EXPECT_EQ(t.Sacado.NumeroCPFCGC, QStringLiteral("000012345678901"));
    EXPECT_EQ(t.Sacado.Nome, QStringLiteral("JOSE INQUILINO DA CONCEICAO"));
    EXPECT_EQ(t.MotivoRejeicaoComando, QStringLiteral("0000000000"));
    EXPECT_EQ(t.ValorMoraJuros, Reais("1,32"));
    EXPECT_EQ(t.ValorDesconto, Reais("20,00"));
    EXPECT_EQ(t.ValorAbatimento, Reais("10,00"));
    EXPECT_EQ(t.ValorIOF, Reais("0,38"));
    EXPECT_EQ(t.ValorOutrasDespesas, Reais("0,99"));
    EXPECT_EQ(t.ValorOutrosCreditos, Reais("0,11"));
    EXPECT_EQ(t.DataOcorrencia, QDate(2025, 3, 14));
    EXPECT_EQ(t.DataCredito, QDate(2025, 3, 17));
    EXPECT_TRUE(t.OcorrenciaOriginal.isEmpty());
    EXPECT_TRUE(t.DescricaoOcorrenciaOriginal.isEmpty());

    // Nothing of the first pair passes to the second; zero and blank dates
    // are no dates.
    const TBoletoTitulo &s = retorno.Titulos[1];
    EXPECT_EQ(s.TipoOcorrencia, toRetornoRegistroConfirmado);
    EXPECT_EQ(s.NossoNumero, QStringLiteral("24680130000000043"));
    EXPECT_EQ(s.Sacado.TipoInscricao, tiPessoaJuridica);
    // A U without a payment keeps the face value.
    EXPECT_EQ(s.ValorRecebido, Reais("1.234,56"));
    EXPECT_EQ(s.ValorDespesaCobranca, Currency());
    EXPECT_EQ(s.MotivoRejeicaoComando, QStringLiteral("0A00000000"));
    EXPECT_EQ(s.ValorMoraJuros, Currency());
    EXPECT_EQ(s.ValorDesconto, Currency());
    EXPECT_FALSE(s.DataOcorrencia.isValid());
    EXPECT_FALSE(s.DataCredito.isValid());
}

// Files whose details are not a neat T, U, T, U: each case is the list of
// details and, per title read, its our-number's last digits, its occurrence,
// whether it has U values, and its credit date.
TEST_F(Retorno001Cnab240, SequenciasDeSegmentos)
{
    // What one title must look like after the read. The flag comU stands for two checks, the
    // interest of 1,32 and a valid occurrence date, since both come from segment U alone.
    struct Titulo
    {
        const char *numero;
        TTipoOcorrencia tipo;
        bool comU;
        QDate credito;
    };
    const QByteArray t43 = segmentoT({{38, "24680130000000043"}});
    const QByteArray uSemCredito = segmentoU({{146, b(8)}});
    // 31 February is no date. In the credit field this is accepted and leaves the title without a
    // credit date, while an impossible occurrence date refuses the whole file.
    const QByteArray uCreditoInvalido = segmentoU({{146, "31022025"}});
    // A T always opens a title, so a second T leaves the first without U values. A segment Y
    // between T and U breaks the pair: the U then makes a title of its own, with an empty
    // our-number and toRemessaRegistrar as its occurrence. The last case maps codes: 17 is a
    // payment like 06, 30 a refused registration, 26 a refused command, and 99 falls among the
    // other occurrences.
    const struct {
        const char *caso;
        QList<QByteArray> detalhes;
        std::vector<Titulo> titulos;
    } casos[] = {
        {"T seguido de T", {segmentoT(), t43, segmentoU()},
         {{"42", toRetornoLiquidado, false, {}}, {"43", toRetornoLiquidado, true, QDate(2025, 3, 17)}}},
        {"crédito em branco depois de um título que tinha", {segmentoT(), segmentoU(), t43, uSemCredito},
         {{"42", toRetornoLiquidado, true, QDate(2025, 3, 17)}, {"43", toRetornoLiquidado, true, {}}}},
        {"crédito que não é data", {segmentoT(), uCreditoInvalido}, {{"42", toRetornoLiquidado, true, {}}}},
        {"segmento de outro tipo entre os títulos",
         {segmentoT(), linha240({{1, "0010001"}, {8, "3"}, {14, "Y"}}), segmentoU(), t43},
         {{"42", toRetornoLiquidado, false, {}}, {"", toRemessaRegistrar, true, QDate(2025, 3, 17)},
          {"43", toRetornoLiquidado, false, {}}}},
        {"só os headers e os trailers", {}, {}},
        {"ocorrências 17, 30, 26 e 99",
         {segmentoT({{16, "17"}}), segmentoT({{16, "30"}}), segmentoT({{16, "26"}}), segmentoT({{16, "99"}})},
         {{"42", toRetornoLiquidado, false, {}}, {"42", toRetornoRegistroRecusado, false, {}},
          {"42", toRetornoComandoRecusado, false, {}}, {"42", toRetornoOutrasOcorrencias, false, {}}}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        ASSERT_EQ(lerDetalhes(c.detalhes), semErro);
        // Has to be an ASSERT: the loop uses the same index in both lists, and a difference in
        // length would run past the end of the shorter one.
        ASSERT_EQ(retorno.Titulos.Count(), int(c.titulos.size()));
        for (int i = 0; i < retorno.Titulos.Count(); ++i) {
            const TBoletoTitulo &t = retorno.Titulos[i];
            const Titulo &e = c.titulos[std::size_t(i)];
            SCOPED_TRACE(i);
            EXPECT_EQ(t.NossoNumero.right(2), QString::fromLatin1(e.numero));
            EXPECT_EQ(t.TipoOcorrencia, e.tipo);
            EXPECT_EQ(t.ValorMoraJuros, e.comU ? Reais("1,32") : Currency());
            EXPECT_EQ(t.DataOcorrencia.isValid(), e.comU);
            // Two empty QDate values are equal, so a case written with {} demands that no credit
            // date was set.
            EXPECT_EQ(t.DataCredito, e.credito);
        }
    }
}

// Every refusal reads nothing: the message names what is wrong, and a field
// that cannot be read names file, line and field.
TEST_F(Retorno001Cnab240, ArquivosRecusados)
{
    const QString arquivo = pasta.filePath(QStringLiteral("IEDCBR1503.ret"));
    const QString naoE240 = arquivo + QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB240");
    const struct {
        const char *caso;
        QList<QByteArray> registros;
        QString mensagem;
    } casos[] = {
        {"retorno que não é de cobrança (143)",
         {cabecalhoRetorno({{143, "3"}}), loteRetorno(), segmentoT(), segmentoU(), trailerLote, trailerArquivo}, naoE240},
        {"header de arquivo que não é header (8)",
         {cabecalhoRetorno({{8, "1"}}), loteRetorno(), segmentoT(), segmentoU(), trailerLote, trailerArquivo},
         QStringLiteral("Este não é um registro HEADER válido para arquivo de retorno de cobrança com layout CNAB240")},
        {"lote que não é de cobrança",
         {cabecalhoRetorno(), loteRetorno({{9, "C01"}}), segmentoT(), segmentoU(), trailerLote, trailerArquivo},
         QStringLiteral("Este não é um lote de retorno de cobrança")},
        {"data do arquivo que não é data",
         {cabecalhoRetorno(), loteRetorno({{192, "15132025"}}), segmentoT(), segmentoU(), trailerLote, trailerArquivo},
         QStringLiteral("Arquivo %1, linha 2, campo \"Data de gravação\": \"15132025\" não é uma data").arg(arquivo)},
        {"arquivo cortado antes dos trailers", {cabecalhoRetorno(), loteRetorno(), segmentoT(), segmentoU(), segmentoT()},
         QStringLiteral("Arquivo %1, linha 5, campo \"tipo de registro\": o último registro não é o trailer do arquivo (9)").arg(arquivo)},
        {"letra num valor",
         {cabecalhoRetorno(), loteRetorno(), segmentoT(), segmentoU(), segmentoT({{90, "O"}}), segmentoU(), trailerLote, trailerArquivo},
         QStringLiteral("Arquivo %1, linha 5, campo \"Valor do título\": \"00000000O100000\" não é um valor").arg(arquivo)},
        {"letra num valor do segmento U",
         {cabecalhoRetorno(), loteRetorno(), segmentoT(), segmentoU({{30, "l"}}), trailerLote, trailerArquivo},
         QStringLiteral("Arquivo %1, linha 4, campo \"Juros de mora\": \"000000000000l32\" não é um valor").arg(arquivo)},
        {"ocorrência em branco",
         {cabecalhoRetorno(), loteRetorno(), segmentoT({{16, "  "}}), trailerLote, trailerArquivo},
         QStringLiteral("Arquivo %1, linha 3, campo \"Código de movimento\": \"  \" não é um número").arg(arquivo)},
        {"data de ocorrência que não é data",
         {cabecalhoRetorno(), loteRetorno(), segmentoT(), segmentoU({{138, "32032025"}}), trailerLote, trailerArquivo},
         QStringLiteral("Arquivo %1, linha 4, campo \"Data da ocorrência\": \"32032025\" não é uma data").arg(arquivo)},
        {"data de ocorrência do ano 1",
         {cabecalhoRetorno(), loteRetorno(), segmentoT(), segmentoU({{138, "01010001"}}), trailerLote, trailerArquivo},
         QStringLiteral("Arquivo %1, linha 4, campo \"Data da ocorrência\": a data 01/01/0001 está fora dos anos 1990 a 2099").arg(arquivo)},
        {"crédito no ano 9999",
         {cabecalhoRetorno(), loteRetorno(), segmentoT(), segmentoU({{146, "31129999"}}), trailerLote, trailerArquivo},
         QStringLiteral("Arquivo %1, linha 4, campo \"Data do crédito\": a data 31/12/9999 está fora dos anos 1990 a 2099").arg(arquivo)},
        // Padding gives back the blanks a file lost at the end of its lines,
        // never the numbers of a line that was cut.
        {"segmento U cortado em 121 caracteres",
         {cabecalhoRetorno(), loteRetorno(), segmentoT(), segmentoU().left(121), trailerLote, trailerArquivo},
         QStringLiteral("Arquivo %1, linha 4, campo \"Outras despesas\": a linha termina na posição 121; o campo (108-122) foi cortado")
             .arg(arquivo)},
        {"segmento T cortado no valor",
         {cabecalhoRetorno(), loteRetorno(), segmentoT().left(90), segmentoU(), trailerLote, trailerArquivo},
         QStringLiteral("Arquivo %1, linha 3, campo \"Valor do título\": a linha termina na posição 90; o campo (82-96) foi cortado")
             .arg(arquivo)},
        {"detalhe sem o código do segmento",
         {cabecalhoRetorno(), loteRetorno(), segmentoT(), segmentoU().left(12), trailerLote, trailerArquivo},
         QStringLiteral("Arquivo %1, linha 4, campo \"segmento\": o registro de detalhe não traz o código do segmento").arg(arquivo)},
    };
    for (const auto &c : casos) {
        // Compared as std::string so that a difference is printed as readable text.
        EXPECT_EQ(ler(c.registros).toStdString(), c.mensagem.toStdString()) << c.caso;
        EXPECT_EQ(retorno.Titulos.Count(), 0) << c.caso;
    }
}

// A file whose lines lost their trailing blanks on the way reads as the whole one.
TEST_F(Retorno001Cnab240, LinhasSemOsBrancosFinaisSaoLidasInteiras)
{
    // Takes the record by value, so the whole ones in inteiras stay as they are.
    const auto aparado = [](QByteArray r) {
        while (r.endsWith(' '))
            r.chop(1);
        return r;
    };
    const QList<QByteArray> inteiras{cabecalhoRetorno(), loteRetorno(), segmentoT(), segmentoU(), trailerLote, trailerArquivo};
    QList<QByteArray> aparadas;
    for (const QByteArray &r : inteiras)
        aparadas << aparado(r);
    // Makes sure the case is a real one. The last field of the U ends at position 153, so trimming
    // must shorten the record; if it did not, the test would only repeat a normal read.
    ASSERT_LT(aparadas.at(3).size(), 240);
    ASSERT_EQ(ler(aparadas), semErro);
    ASSERT_EQ(retorno.Titulos.Count(), 1);
    const TBoletoTitulo &t = retorno.Titulos[0];
    EXPECT_EQ(t.ValorDocumento, Reais("1.000,00"));
    EXPECT_EQ(t.ValorRecebido, Reais("984,70"));
    EXPECT_EQ(t.ValorOutrosCreditos, Reais("0,11"));
    EXPECT_EQ(t.DataCredito, QDate(2025, 3, 17));
}

// The bank's own checks, for lines that reach it without the engine's.
TEST(Retorno001Cnab240Direto, CabecalhoETamanhoConferidosPeloBanco)
{
    // The layout column shows what is left in the remittance object after the refusal. An empty
    // list leaves laCNAB400, a length of 239 gives laOutro, and a first line of 240 gives
    // laCNAB240 even though the bank or the batch is then refused. The layout therefore follows
    // from the line length before the contents are checked.
    const struct {
        const char *caso;
        QStringList linhas;
        QString mensagem;
        TLayoutArquivo layout;
    } casos[] = {
        {"sem linhas", {}, QStringLiteral("O retorno está vazio. Não há dados para processar"), laCNAB400},
        {"outro tamanho", {QString(239, u' ')}, QStringLiteral("Tamanho de registro inválido: 239"), laOutro},
        {"outro banco",
         {QString::fromLatin1(cabecalhoRetorno({{1, "237"}})), QString::fromLatin1(loteRetorno())},
         QStringLiteral("Este não é um retorno de cobrança do banco 001 - BANCO DO BRASIL"), laCNAB240},
        {"só o header", {QString::fromLatin1(cabecalhoRetorno())}, QStringLiteral("Este não é um lote de retorno de cobrança"), laCNAB240},
    };
    TBoletoBanco001 banco;
    for (const auto &c : casos) {
        TBoletoRemessa r;
        EXPECT_EQ(mensagemDe([&] { banco.LerRetorno(r, c.linhas); }), c.mensagem) << c.caso;
        EXPECT_EQ(r.LayoutArquivo, c.layout) << c.caso;
    }
    TBoletoRemessa r;
    // Here the CNAB 240 reader is called without the choice by length before it, so it has to
    // refuse a 400-character line by itself.
    EXPECT_EQ(mensagemDe([&] { banco.LerRetornoCNAB240(r, {QString(400, u' ')}); }),
              QStringLiteral("Tamanho de registro diferente de 240 bytes. Tamanho = 400 bytes"));
    EXPECT_EQ(r.LayoutArquivo, laOutro);
}

// A later bank's table is a variant of the shared one, not a copy.
TEST(Cnab240Tabelas, VarianteDeUmaTabelaMudaSoOQueDiz)
{
    // com gives back a changed table and leaves the shared one alone: asked again, Especies()
    // still answers 99, its code for a species without a row. Species that were not named keep
    // theirs, as the receipt keeps 17.
    const cnab240::TabelaEspecies comApolice = cnab240::Especies().com(edApoliceSeguro, QStringLiteral("20"));
    EXPECT_EQ(comApolice.codigo(edApoliceSeguro), QStringLiteral("20"));
    EXPECT_EQ(cnab240::Especies().codigo(edApoliceSeguro), QStringLiteral("99"));
    EXPECT_EQ(comApolice.codigo(edRecibo), QStringLiteral("17"));
    // Naming a species that already has a row must replace its code, not add a second row behind
    // the old one.
    EXPECT_EQ(comApolice.com(edRecibo, QStringLiteral("05")).codigo(edRecibo), QStringLiteral("05"));
    EXPECT_EQ(cnab240::Especies().semLinha(QStringLiteral("00")).codigo(edAluguel), QStringLiteral("00"));
    // Movements have no such fallback. An occurrence without a row gives no code at all, and the
    // remittance test above expects that same occurrence to be refused.
    EXPECT_EQ(cnab240::Movimentos().codigo(toRemessaDebitarEmConta), std::nullopt);
}

} // namespace banco001_cnab240_teste

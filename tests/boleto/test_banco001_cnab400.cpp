/*
 * Checks the 400-byte collection files of bank 001 in both directions, byte position by byte
 * position. On the remittance side, tituloBB and preencherRemessa fill titles, the bank class
 * turns them into lines, and the tests compare slices of those lines or the exact refusal message.
 * On the return side, records are built from position and text pairs, altered with comCampos,
 * written to a temporary folder and read back into titles. Positions are 1-based throughout, as in
 * the bank's tables. The tests share no state: titles, folders and remittance objects are made
 * afresh in each, so their order does not matter.
 */
#include "MensagemBoleto.h"
#include "RegistrosCnab.h"

#include "boleto/UBoletoRegistros.h"
#include "boleto/UBoletoRemessa.h"
#include "boleto/UBoletoTitulo.h"
#include "boleto/bancos/Cnab400Codigos.h"
#include "boleto/bancos/UCob001.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace cnabteste;

namespace banco001_cnab400_teste {

// Takes Brazilian notation, with a point for thousands and a comma for decimals. The rate "0,033"
// needs all three decimals: cut to 0,03 it would give 0,30 a day on 1.000,00, not the 0,33
// expected at position 161.
Currency reais(const char *texto)
{
    return Currency::parseBr(QString::fromLatin1(texto)).value();
}

// Agency 0357-6, beneficiary code 24680-5, agreement 2468013, wallet 17:
// a seven-digit agreement's our-number.
void tituloBB(TBoletoTitulo &t)
{
    t.Cedente.Nome = QStringLiteral("Imobiliária Exemplo Ltda");
    t.Cedente.TipoInscricao = tiPessoaJuridica;
    t.Cedente.NumeroCPFCGC = QStringLiteral("12345678000199");
    t.Cedente.CodigoCedente = QStringLiteral("24680");
    // The only place the title gets the digit "5" expected at position 40 of the header and 31 of
    // the details; no account digit is set on ContaBancaria here.
    t.Cedente.DigitoCodigoCedente = QStringLiteral("5");
    t.Cedente.ContaBancaria.Banco.setCodigo(QStringLiteral("001"));
    // Three digits on purpose: the header is expected to pad the agency with a space (" 357" at
    // 27), the details with a zero ("0357" at 18).
    t.Cedente.ContaBancaria.CodigoAgencia = QStringLiteral("357");
    t.Cedente.ContaBancaria.DigitoAgencia = QStringLiteral("6");
    t.Cedente.ContaBancaria.NumeroConta = QStringLiteral("24680");
    t.Cedente.ContaBancaria.Convenio = QStringLiteral("2468013");
    t.LayoutNN = lnC7_N10;
    t.Carteira = QStringLiteral("17");
    t.NossoNumero = QStringLiteral("42");
    // This number, not SeuNumero, is what the detail carries, at positions 39 and 111. SeuNumero
    // appears in none of the expected records, only in the text of a refusal.
    t.NumeroDocumento = QStringLiteral("1001");
    t.SeuNumero = QStringLiteral("ALUGUEL 03/2025");
    t.DataVencimento = QDate(2025, 3, 10);
    t.DataDocumento = QDate(2025, 3, 1);
    t.ValorDocumento = reais("1.000,00");
    t.ValorMoraJuros = reais("0,033");  // per cent a day
    // A kind with no row of its own in the bank's table, so the detail is expected to carry "99"
    // at position 148.
    t.EspecieDocumento = edAluguel;
    // Ten days after the due date of 10 March, which gives "10" at position 157 and the protest
    // instruction "01" at 159.
    t.DataProtesto = QDate(2025, 3, 20);
    t.Sacado.TipoInscricao = tiPessoaFisica;
    t.Sacado.NumeroCPFCGC = QStringLiteral("12345678901");
    t.Sacado.Nome = QStringLiteral("José Inquilino da Conceição");
    t.Sacado.Endereco.Rua = QStringLiteral("Rua das Flores");
    t.Sacado.Endereco.Numero = QStringLiteral("120");
    t.Sacado.Endereco.Complemento = QStringLiteral("Apto 3");
    // Short on purpose: four digits are filled with zeros on the right to "01310000". The
    // one-letter state below is padded on the left instead, to " S".
    t.Sacado.Endereco.CEP = QStringLiteral("0131");
    t.Sacado.Endereco.Cidade = QStringLiteral("São Paulo");
    t.Sacado.Endereco.Estado = QStringLiteral("S");
}

// Fills a remittance with two titles that differ in nearly every variable field. The second reuses
// the variable t, so whatever is not assigned again carries over: beneficiary, agency, agreement,
// city, and the due date of 10 March. The expected records need the first title to keep its own
// values after t is changed.
void preencherRemessa(TBoletoRemessa &r)
{
    r.NumeroArquivo = 7;
    r.DataArquivo = QDateTime(QDate(2025, 3, 1), QTime(9, 30));
    r.LayoutArquivo = laCNAB400;
    TBoletoTitulo t;
    tituloBB(t);
    r.Titulos.Adicionar(t);

    // Together with wallet 12 this gives a detail of type "1" where the first title gives type
    // "7". The agreement and the ten-digit number still stand at positions 64 and 71.
    t.LayoutNN = lnN11;
    t.Carteira = QStringLiteral("12");
    t.NossoNumero = QStringLiteral("43");
    t.NumeroDocumento = QStringLiteral("1002");
    t.SeuNumero = QStringLiteral("ALUGUEL 04/2025");
    // Written as command "02" at position 109. The first title sets no occurrence and is expected
    // to go out as "01", so that is what a title gets by default.
    t.TipoOcorrencia = toRemessaBaixar;
    t.ValorDocumento = reais("1.234,56");
    // Must be cleared, or the rate of the first title would carry over and put 0,41 of daily
    // interest at position 161 in place of zeros.
    t.ValorMoraJuros = Currency();
    t.DataDesconto = QDate(2025, 4, 5);
    t.ValorDesconto = reais("50,00");
    t.ValorIOF = reais("0,38");
    t.ValorAbatimento = reais("10,00");
    t.EspecieDocumento = edRecibo;
    t.AceiteDocumento = adSim;
    t.DataProtesto = t.DataVencimento;  // not after the due date: no protest
    t.Sacado.TipoInscricao = tiPessoaJuridica;
    t.Sacado.NumeroCPFCGC = QStringLiteral("98765432000110");
    // Longer than the 37 bytes of the name field, so the record is expected to end it at "NORT".
    // The address below is cut in the same way, after "1500 CO".
    t.Sacado.Nome = QStringLiteral("Comércio de Tecidos Boa Vista do Norte Ltda");
    t.Sacado.Endereco.Rua = QStringLiteral("Avenida Brigadeiro Faria Lima");
    t.Sacado.Endereco.Numero = QStringLiteral("1500");
    t.Sacado.Endereco.Complemento = QStringLiteral("Conjunto 12");
    t.Sacado.Endereco.CEP = QStringLiteral("01310100");
    t.Sacado.Endereco.Estado = QStringLiteral("SP");
    r.Titulos.Adicionar(t);
}

// A file that cannot be opened gives an empty array. Splitting that yields a single piece, so the
// caller's check for five pieces fails instead of the test going on with no records.
QByteArray lerArquivo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The expected records below were taken from the bank's position tables,
// field by field, not from the writer.
TEST(Banco001Cnab400, RemessaDeDoisTitulosCampoACampo)
{
    // The folder and the file in it are removed when this object goes out of scope, so it has to
    // outlive the reading below.
    QTemporaryDir pasta;
    TBoletoRemessa remessa;
    remessa.NomeArquivo = pasta.filePath(QStringLiteral("CB010301.REM"));
    preencherRemessa(remessa);
    ASSERT_TRUE(remessa.GerarRemessa());
    QList<QByteArray> r = lerArquivo(remessa.NomeArquivo).split('\n');
    ASSERT_EQ(r.size(), 5);  // four records and nothing after the last CR LF
    // Takes off the empty piece that split leaves after the final line feed; left in the list, it
    // would fail the carriage return check in the loop.
    EXPECT_EQ(r.takeLast(), QByteArray());
    for (QByteArray &linha : r) {
        ASSERT_TRUE(linha.endsWith('\r'));
        // Without its carriage return each record is back to 400 bytes, the last six of them, from
        // 395, being the sequence number.
        linha.chop(1);
    }

    // In this table and the three that follow, each entry starts where the one before it ends,
    // from 1 to 400, so blank fillers are checked as well. For example, "COBRANCA" at 12 takes
    // eight bytes and the next entry is at 20. Keep this when changing a width: the positions
    // after it must move too. Names are expected in capitals without accents.
    conferirRegistro(r[0],
                     {{1, "01REMESSA01"},
                      {12, "COBRANCA"},
                      {20, QByteArray(7, ' ')},
                      {27, " 357"},
                      {31, "6"},
                      {32, "00024680"},
                      {40, "5"},
                      {41, "000000"},
                      {47, "IMOBILIARIA EXEMPLO LTDA      "},
                      {77, "001"},
                      {80, "BANCO DO BRASIL"},
                      {95, "010325"},
                      {101, "0000007"},
                      {108, QByteArray(22, ' ')},
                      {130, "2468013"},
                      {137, QByteArray(258, ' ')},
                      {395, "000001"}},
                     "header");

    // Wallet 17 with a seven-digit agreement: type "7", protest ten days
    // after the due date, interest of 0,033 % a day on 1.000,00 as 0,33.
    conferirRegistro(r[1],
                     {{1, "7"},
                      {2, "02"},
                      {4, "12345678000199"},
                      {18, "0357"},
                      {22, "6"},
                      {23, "00024680"},
                      {31, "5"},
                      {32, "2468013"},
                      {39, "1001                     "},
                      {64, "2468013"},
                      {71, "0000000042"},
                      {81, "0000"},
                      {85, "    "},
                      {89, "AI "},
                      {92, "019"},
                      {95, "0"},
                      {96, "000000"},
                      {102, "     "},
                      {107, "17"},
                      {109, "01"},
                      {111, "1001      "},
                      {121, "100325"},
                      {127, "0000000100000"},
                      {140, "001"},
                      {143, "0000"},
                      {147, "0"},
                      {148, "99"},
                      {150, "N"},
                      {151, "010325"},
                      {157, "10"},
                      {159, "01"},
                      {161, "0000000000033"},
                      {174, "000000"},
                      {180, "0000000000000"},
                      {193, "0000000000000"},
                      {206, "0000000000000"},
                      {219, "01"},
                      {221, "00012345678901"},
                      {235, "JOSE INQUILINO DA CONCEICAO          "},
                      {272, "   "},
                      {275, "RUA DAS FLORES 120 APTO 3            "},
                      {312, QByteArray(15, ' ')},
                      {327, "01310000"},
                      {335, "SAO PAULO      "},
                      {350, " S"},
                      {352, QByteArray(43, ' ')},
                      {395, "000002"}},
                     "detalhe 1");

    // Amounts are whole cents, zero-filled to 13 digits: 1.234,56 becomes "0000000123456" and the
    // discount of 50,00 becomes "0000000005000". Discount date, discount, IOF and abatement stand
    // side by side from 174 to 218 and all have values here, while in the first title they are all
    // zeros.
    conferirRegistro(r[2],
                     {{1, "1"},
                      {2, "02"},
                      {4, "12345678000199"},
                      {18, "0357"},
                      {22, "6"},
                      {23, "00024680"},
                      {31, "5"},
                      {32, "2468013"},
                      {39, "1002                     "},
                      {64, "2468013"},
                      {71, "0000000043"},
                      {81, "0000"},
                      {85, "    "},
                      {89, "AIU"},
                      {92, "019"},
                      {95, "0"},
                      {96, "000000"},
                      {102, "     "},
                      {107, "12"},
                      {109, "02"},
                      {111, "1002      "},
                      {121, "100325"},
                      {127, "0000000123456"},
                      {140, "001"},
                      {143, "0000"},
                      {147, "0"},
                      {148, "05"},
                      {150, "A"},
                      {151, "010325"},
                      {157, "00"},
                      {159, "00"},
                      {161, "0000000000000"},
                      {174, "050425"},
                      {180, "0000000005000"},
                      {193, "0000000000038"},
                      {206, "0000000001000"},
                      {219, "02"},
                      {221, "98765432000110"},
                      {235, "COMERCIO DE TECIDOS BOA VISTA DO NORT"},
                      {272, "   "},
                      {275, "AVENIDA BRIGADEIRO FARIA LIMA 1500 CO"},
                      {312, QByteArray(15, ' ')},
                      {327, "01310100"},
                      {335, "SAO PAULO      "},
                      {350, "SP"},
                      {352, QByteArray(43, ' ')},
                      {395, "000003"}},
                     "detalhe 2");

    // The trailer counts itself in the sequence: header 1, details 2 and 3, trailer 4.
    conferirRegistro(r[3], {{1, "9"}, {2, QByteArray(393, ' ')}, {395, "000004"}}, "trailer");
}

// One title changed by each case; the fields it moves, at the bank's positions.
TEST(Banco001Cnab400, PrefixoProtestoJurosEEspeciePorTitulo)
{
    const struct {
        const char *caso;
        // Applied on top of tituloBB, so a case states only its difference. The empty function for
        // wallet 17 checks the unchanged title, which gives the prefix "AI ".
        std::function<void(TBoletoTitulo &)> mudar;
        // Only the fields named here are compared, each over the length of its text. One entry may
        // span neighbouring fields: "9901" at 157 is 99 days followed by the instruction "01" at
        // 159.
        Posicoes campos;
    } casos[] = {
        {"carteira 12", [](TBoletoTitulo &t) { t.Carteira = QStringLiteral("12"); }, {{89, "AIU"}, {107, "12"}}},
        {"carteira 31", [](TBoletoTitulo &t) { t.Carteira = QStringLiteral("31"); }, {{89, "SD "}, {107, "31"}}},
        {"carteira 51", [](TBoletoTitulo &t) { t.Carteira = QStringLiteral("51"); }, {{89, "SD "}}},
        {"carteira 17", [](TBoletoTitulo &) {}, {{89, "AI "}}},
        {"carteira que não é número", [](TBoletoTitulo &t) { t.Carteira = QStringLiteral("AB"); }, {{89, "AI "}, {107, "AB"}}},
        {"protesto em 99 dias", [](TBoletoTitulo &t) { t.DataProtesto = t.DataVencimento.addDays(99); }, {{157, "9901"}}},
        {"protesto antes do vencimento", [](TBoletoTitulo &t) { t.DataProtesto = t.DataVencimento.addDays(-1); }, {{157, "0000"}}},
        {"sem protesto", [](TBoletoTitulo &t) { t.DataProtesto = QDate(); }, {{157, "0000"}}},
        // 1.234,56 × 0,033 / 100 = 0,407… : rounded once to 0,41.
        {"juros arredondados uma vez", [](TBoletoTitulo &t) { t.ValorDocumento = reais("1.234,56"); },
         {{127, "0000000123456"}, {161, "0000000000041"}}},
        {"outra espécie", [](TBoletoTitulo &t) { t.EspecieDocumento = edContrato; }, {{148, "99"}}},
        {"warrant", [](TBoletoTitulo &t) { t.EspecieDocumento = edWarrant; }, {{148, "09"}}},
        {"débito em conta", [](TBoletoTitulo &t) { t.TipoOcorrencia = toRemessaDebitarEmConta; }, {{109, "03"}}},
        {"dispensar juros", [](TBoletoTitulo &t) { t.TipoOcorrencia = toRemessaDispensarJuros; }, {{109, "11"}}},
        {"nome e endereço", [](TBoletoTitulo &t) { t.TipoOcorrencia = toRemessaAlterarNomeEnderecoSacado; }, {{109, "12"}}},
    };
    for (const auto &c : casos) {
        // Adds the case name to failures inside the loop, including the ASSERT, which carries no
        // message of its own.
        SCOPED_TRACE(c.caso);
        // A new remittance for each case keeps a single title in it, so its detail is the second
        // line, after the header.
        TBoletoRemessa remessa;
        TBoletoTitulo t;
        tituloBB(t);
        c.mudar(t);
        remessa.Titulos.Adicionar(t);
        QStringList linhas;
        // mensagemDe gives "(sem erro)" when the call raises nothing. The check has to stop the
        // test here, because after a refusal there may be no second line for at(1) to take.
        ASSERT_EQ(mensagemDe([&] { TBoletoBanco001().GerarRemessaCNAB400(remessa, linhas); }), QStringLiteral("(sem erro)"));
        // Latin-1 gives one byte for each character, so a byte offset in the array is the same as
        // the column in the record.
        const QByteArray detalhe = linhas.at(1).toLatin1();
        for (const auto &[posicao, texto] : c.campos)
            EXPECT_EQ(detalhe.mid(posicao - 1, texto.size()), texto) << "posição " << posicao;
    }
}

// Each case spoils one title of an otherwise valid pair and expects the complete message, so that
// the user is told which title, and where it applies which field and value, stopped the
// remittance.
TEST(Banco001Cnab400, TituloQueOBancoNaoAceitaParaARemessa)
{
    const struct {
        const char *caso;
        std::function<void(TBoletoTitulo &)> mudar;
        const char *mensagem;
    } casos[] = {
        {"comando sem código", [](TBoletoTitulo &t) { t.TipoOcorrencia = toRemessaConcederDesconto; },
         "Ocorrência inválida em remessa - Nosso número: 43 / Seu número: ALUGUEL 04/2025"},
        {"título de outro banco", [](TBoletoTitulo &t) { t.Cedente.ContaBancaria.Banco.setCodigo(QStringLiteral("237")); },
         "Titulo não pertence ao banco 001 - BANCO DO BRASIL"},
        // 105 days would be written "05": the bank would protest after five.
        {"protesto em mais de 99 dias", [](TBoletoTitulo &t) { t.DataProtesto = t.DataVencimento.addDays(105); },
         "O título 43 não pode ser gravado no arquivo do banco 001 (layout CNAB400 remessa detalhe): o campo "
         "\"Dias de protesto\" não comporta 105 em 2 posições"},
    };
    for (const auto &c : casos) {
        TBoletoRemessa remessa;
        preencherRemessa(remessa);
        // The second title is the one changed, in place. The first stays valid, so a message
        // naming 43 or ALUGUEL 04/2025 shows that the error is tied to the right title and not
        // just to the first one.
        c.mudar(remessa.Titulos[1]);
        QStringList linhas;
        EXPECT_EQ(mensagemDe([&] { TBoletoBanco001().GerarRemessaCNAB400(remessa, linhas); }), QString::fromUtf8(c.mensagem)) << c.caso;
    }
}

TEST(Banco001Cnab400, TabelasDeComandoEEspecieComARespostaDeCadaBanco)
{
    // Banco do Brasil refuses a command it has no code for and writes "99"
    // for an unlisted kind; the banks sharing the rows answer "00" to both.
    const auto &bb = cnab400::Comandos();
    // A second table with the same rows and its own answer for a missing row. The checks on bb
    // come after this line, so they would also notice if semLinha changed the shared table.
    const auto outro = cnab400::Comandos().semLinha(QStringLiteral("00"));
    EXPECT_EQ(bb.codigo(toRemessaCancelarInstrucaoProtesto), QStringLiteral("10"));
    EXPECT_EQ(bb.codigo(toRemessaConcederDesconto), std::nullopt);
    EXPECT_EQ(outro.codigo(toRemessaConcederDesconto), QStringLiteral("00"));
    // A return occurrence is not a command, so it has no row here and gets the fallback too. The
    // next check shows that a listed command keeps its code, "07", whatever the fallback is.
    EXPECT_EQ(outro.codigo(toRetornoLiquidado), QStringLiteral("00"));
    EXPECT_EQ(outro.codigo(toRemessaAlterarNumeroControle), QStringLiteral("07"));

    const auto &especiesBB = cnab400::Especies();
    const auto especiesOutro = cnab400::Especies().semLinha(QStringLiteral("00"));
    EXPECT_EQ(especiesBB.codigo(edAluguel), QStringLiteral("99"));
    EXPECT_EQ(especiesOutro.codigo(edAluguel), QStringLiteral("00"));
    // Here "99" comes from a row for edOutros, not from the fallback, which is "00" in this table.
    EXPECT_EQ(especiesOutro.codigo(edOutros), QStringLiteral("99"));
    EXPECT_EQ(especiesOutro.codigo(edDividaAtivaMunicipio), QStringLiteral("27"));
}

TEST(Banco001Cnab400, TextosDeOcorrenciaEMotivo)
{
    const struct {
        // A plain function pointer lets the occurrence and the reason lookups share one list of
        // cases; the same code can mean different things in each.
        QString (*texto)(const QString &);
        const char *codigo;
        const char *esperado;
    } casos[] = {
        {cnab400::TextoOcorrencia, "06", "06-Liquidação Normal"},
        {cnab400::TextoOcorrencia, "98", "98-Débito de Custas Antecipadas"},
        {cnab400::TextoOcorrencia, "  ", ""},
        {cnab400::TextoOcorrencia, "01", ""},
        {cnab400::TextoOcorrencia, "99", ""},
        {cnab400::TextoMotivo, "22", "22Quantidade de valor variável inválida"},
        {cnab400::TextoMotivo, "66", "66-Título/carne rejeitado"},
        {cnab400::TextoMotivo, "84", "84-Título não localizado na existencia"},
        {cnab400::TextoMotivo, "99", "99-Outros motivos"},
        {cnab400::TextoMotivo, "67", ""},
        {cnab400::TextoMotivo, "00", ""},
        {cnab400::TextoMotivo, "  ", ""},
    };
    // Blank and unlisted codes give an empty text, not an error. The texts are compared to the
    // letter, including reason 22, whose text follows the code without a dash.
    for (const auto &c : casos)
        EXPECT_EQ(c.texto(QString::fromLatin1(c.codigo)), QString::fromUtf8(c.esperado)) << c.codigo;
    EXPECT_EQ(TBoletoBanco001::VerificaOcorrenciaOriginal(QStringLiteral("02")), QStringLiteral("02-Confirmação de Entrada de Título"));
    EXPECT_EQ(TBoletoBanco001::VerificaMotivoRejeicaoComando(QStringLiteral("63")), QStringLiteral("63-DV do nosso número inválido"));
    // Two blanks count as no reason, but a code with a letter in it is an error: the message
    // quotes the code as it was received.
    EXPECT_EQ(mensagemDe([] { cnab400::TextoMotivo(QStringLiteral("2X")); }), QStringLiteral("O código \"2X\" não é um número"));
}

// The header supplies what the details do not hold: the beneficiary's name at 47, which the test
// expects on the title, the file date at 95 and the file number at 101. Tests that need a bad
// header overwrite parts of this one.
QByteArray cabecalhoRetorno()
{
    return registroCom({{1, "02RETORNO01COBRANCA"},
                     {47, "IMOBILIARIA EXEMPLO LTDA"},
                     {77, "001"},
                     {80, "BANCO DO BRASIL"},
                     {95, "150325"},
                     {101, "0000042"},
                     {395, "000001"}});
}

// A paid title with every field the reader takes.
QByteArray detalheLiquidado()
{
    // Every amount is different, so a reader that mixed up two fields would be caught. They are in
    // cents: "0000250" at 182 is 2,50. There is one date, at 111, and the tests expect it as both
    // the occurrence and the credit date. Position 81 is not set, so no rejection reason is
    // expected.
    return registroCom({{1, "7"},
                     {2, "02"},
                     {4, "12345678000199"},
                     {18, "0357"},
                     {22, "6"},
                     {23, "00024680"},
                     {31, "5"},
                     {64, "2468013"},
                     {71, "0000000042"},
                     {107, "17"},
                     {109, "06"},
                     {111, "140325"},
                     {117, "1001"},
                     {153, "0000000100000"},
                     {182, "0000250"},
                     {215, "0000000000038"},
                     {228, "0000000001000"},
                     {241, "0000000002000"},
                     {254, "0000000098170"},
                     {267, "0000000000132"},
                     {280, "0000000000099"},
                     {347, "JOSE INQUILINO"},
                     {395, "000002"}});
}

// Works on its own copy of the record, so the caller's stays as it was. Each text replaces exactly
// as many bytes as it has, which keeps the record length and every later position in place.
QByteArray comCampos(QByteArray linha, const Posicoes &campos)
{
    for (const auto &[posicao, texto] : campos)
        linha.replace(posicao - 1, texto.size(), texto);
    return linha;
}

const QByteArray &trailerRetorno()
{
    // Built once, on first use, and kept until the program ends, so the reference returned stays
    // valid as a default argument of ler. The number 000009 matches none of the files built here,
    // yet they are read without error: the sequence is not held against the line count.
    static const QByteArray t = registroCom({{1, "9"}, {395, "000009"}});
    return t;
}

// Gives each test its own folder and result object. Within one test, ler writes to the same file
// name and reads into the same retorno each time, so results must be checked before the next call.
class RetornoBanco001Cnab400 : public ::testing::Test
{
protected:
    QTemporaryDir pasta;
    TBoletoRemessa retorno;

    // The lines as a return file, read by the engine.
    QString ler(const QList<QByteArray> &detalhes, const QByteArray &trailer = trailerRetorno())
    {
        // Puts a good header before the details and the trailer after them, and gives back the
        // error text, or "(sem erro)".
        return lerRetornoGravado(retorno, pasta.filePath(QStringLiteral("CB150301.RET")), cabecalhoRetorno(), detalhes, trailer);
    }
};

TEST_F(RetornoBanco001Cnab400, SoLinhasSeteViramTitulos)
{
    // Carries only the fields a refused command needs, with a date of zeros. What is left out is
    // expected to come back as empty or zero, not as the values of the paid title read before it.
    const QByteArray recusado = registroCom({{1, "7"}, {71, "0000000043"}, {81, "22"}, {109, "03"}, {111, "000000"}, {395, "000004"}});
    // Three details, but the middle one is of type "1" and is passed over even though its
    // occurrence is a payment, so two titles are expected.
    ASSERT_EQ(ler({detalheLiquidado(), registroCom({{1, "1"}, {109, "06"}, {395, "000003"}}), recusado}),
              QStringLiteral("(sem erro)"));
    EXPECT_EQ(retorno.LayoutArquivo, laCNAB400);
    EXPECT_EQ(retorno.NumeroArquivo, 42);
    EXPECT_EQ(retorno.DataArquivo, QDateTime(QDate(2025, 3, 15), QTime(0, 0)));
    ASSERT_EQ(retorno.Titulos.Count(), 2);

    const TBoletoTitulo &t = retorno.Titulos[0];
    EXPECT_EQ(t.Cedente.TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(t.Cedente.NumeroCPFCGC, QStringLiteral("12345678000199"));
    EXPECT_EQ(t.Cedente.Nome, QStringLiteral("IMOBILIARIA EXEMPLO LTDA"));
    EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Codigo(), QStringLiteral("001"));
    // Fields come back as they stand in the record, zeros included: "0357" here, although the
    // remittance was filled with "357". Code that matches a return to its title has to allow for
    // that.
    EXPECT_EQ(t.Cedente.ContaBancaria.CodigoAgencia, QStringLiteral("0357"));
    EXPECT_EQ(t.Cedente.ContaBancaria.DigitoAgencia, QStringLiteral("6"));
    EXPECT_EQ(t.Cedente.ContaBancaria.NumeroConta, QStringLiteral("00024680"));
    EXPECT_EQ(t.Cedente.ContaBancaria.DigitoConta, QStringLiteral("5"));
    EXPECT_EQ(t.Cedente.ContaBancaria.Convenio, QStringLiteral("2468013"));
    EXPECT_EQ(t.NossoNumero, QStringLiteral("0000000042"));
    // Both numbers are filled from the one field at 117. The remittance never sent SeuNumero, so
    // its original text cannot come back.
    EXPECT_EQ(t.SeuNumero, QStringLiteral("1001"));
    EXPECT_EQ(t.NumeroDocumento, QStringLiteral("1001"));
    EXPECT_EQ(t.Carteira, QStringLiteral("17"));
    EXPECT_EQ(t.OcorrenciaOriginal, QStringLiteral("06"));
    EXPECT_EQ(t.TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(t.DescricaoOcorrenciaOriginal, QStringLiteral("06-Liquidação Normal"));
    EXPECT_EQ(t.MotivoRejeicaoComando, QString());
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando, QString());
    EXPECT_EQ(t.DataOcorrencia, QDate(2025, 3, 14));
    EXPECT_EQ(t.DataCredito, QDate(2025, 3, 14));
    EXPECT_EQ(t.ValorDocumento, reais("1.000,00"));
    EXPECT_EQ(t.ValorDespesaCobranca, reais("2,50"));
    EXPECT_EQ(t.ValorIOF, reais("0,38"));
    EXPECT_EQ(t.ValorAbatimento, reais("10,00"));
    EXPECT_EQ(t.ValorDesconto, reais("20,00"));
    EXPECT_EQ(t.ValorRecebido, reais("981,70"));
    EXPECT_EQ(t.ValorMoraJuros, reais("1,32"));
    EXPECT_EQ(t.ValorOutrosCreditos, reais("0,99"));
    EXPECT_EQ(t.Sacado.Nome, QStringLiteral("JOSE INQUILINO"));

    // Nothing of the first line passes to the second; a zero date is none.
    const TBoletoTitulo &r = retorno.Titulos[1];
    EXPECT_EQ(r.NossoNumero, QStringLiteral("0000000043"));
    EXPECT_EQ(r.TipoOcorrencia, toRetornoComandoRecusado);
    EXPECT_EQ(r.DescricaoOcorrenciaOriginal, QStringLiteral("03-Comando recusado"));
    EXPECT_EQ(r.MotivoRejeicaoComando, QStringLiteral("22"));
    EXPECT_EQ(r.DescricaoMotivoRejeicaoComando, QStringLiteral("22Quantidade de valor variável inválida"));
    EXPECT_FALSE(r.DataOcorrencia.isValid());
    EXPECT_FALSE(r.DataCredito.isValid());
    EXPECT_EQ(r.ValorDocumento, Currency());
    EXPECT_EQ(r.Sacado.Nome, QString());
    // With no registration type in the record, the title gets tiOutro, not the tiPessoaJuridica of
    // the title before it.
    EXPECT_EQ(r.Cedente.TipoInscricao, tiOutro);
}

TEST_F(RetornoBanco001Cnab400, OcorrenciaPorCodigo)
{
    // The order matters: titles are matched to cases by index, and the last check of the test
    // takes index 11 as code "99". Add new cases at the end, or change that index. Codes 99 and 01
    // show that an unlisted number is read as another occurrence and does not refuse the file.
    const struct {
        const char *codigo;
        TTipoOcorrencia tipo;
    } casos[] = {
        {"02", toRetornoRegistroConfirmado}, {"05", toRetornoLiquidado},      {"08", toRetornoLiquidado},
        {"09", toRetornoBaixado},            {"10", toRetornoBaixaSolicitada}, {"15", toRetornoLiquidadoEmCartorio},
        {"24", toRetornoProtestoSustado},    {"31", toRetornoDescontoConcedido}, {"33", toRetornoDescontoCancelado},
        {"72", toRetornoTipoCobrancaAlterado}, {"98", toRetornoDebitoCustasAntecipadas},
        {"99", toRetornoOutrasOcorrencias},  {"01", toRetornoOutrasOcorrencias},
    };
    QList<QByteArray> detalhes;
    for (const auto &c : casos)
        detalhes.append(comCampos(detalheLiquidado(), {{109, c.codigo}}));
    ASSERT_EQ(ler(detalhes), QStringLiteral("(sem erro)"));
    // Has to stop the test on a mismatch, since the loop uses the title index to read casos. All
    // the details share the sequence number 000002 and are still accepted.
    ASSERT_EQ(retorno.Titulos.Count(), int(std::size(casos)));
    for (int i = 0; i < retorno.Titulos.Count(); ++i)
        EXPECT_EQ(retorno.Titulos[i].TipoOcorrencia, casos[i].tipo) << casos[i].codigo;
    // An occurrence the bank does not describe has no text.
    EXPECT_EQ(retorno.Titulos[11].DescricaoOcorrenciaOriginal, QString());
}

// A field that cannot be read refuses the whole file: no titles.
TEST_F(RetornoBanco001Cnab400, CampoIlegivelRecusaOArquivoInteiro)
{
    // The same path that ler writes to, as the expected messages begin with it.
    const QString arquivo = pasta.filePath(QStringLiteral("CB150301.RET"));
    const struct {
        const char *caso;
        QList<QByteArray> detalhes;
        QByteArray trailer;
        QString mensagem;
    } casos[] = {
        {"letra num valor", {detalheLiquidado(), comCampos(detalheLiquidado(), {{160, "1O"}})}, trailerRetorno(),
         QStringLiteral("Arquivo %1, linha 3, campo \"Valor do título\": \"00000001O0000\" não é um valor").arg(arquivo)},
        {"ocorrência em branco", {comCampos(detalheLiquidado(), {{109, "  "}})}, trailerRetorno(),
         QStringLiteral("Arquivo %1, linha 2, campo \"Ocorrência\": \"  \" não é um número").arg(arquivo)},
        {"motivo que não é número", {comCampos(detalheLiquidado(), {{81, "2X"}})}, trailerRetorno(),
         QStringLiteral("Arquivo %1, linha 2, campo \"Motivo\": \"2X\" não é um número").arg(arquivo)},
        // Cut before its trailer: the last detail would be taken for it.
        {"arquivo cortado", {detalheLiquidado()}, comCampos(detalheLiquidado(), {{395, "000003"}}),
         QStringLiteral("Arquivo %1, linha 3, campo \"tipo de registro\": o último registro não é o trailer do arquivo (9)")
             .arg(arquivo)},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(ler(c.detalhes, c.trailer).toStdString(), c.mensagem.toStdString()) << c.caso;
        // The first case has a good detail before the bad one, so zero titles means that nothing
        // read before the error is kept.
        EXPECT_EQ(retorno.Titulos.Count(), 0) << c.caso;
    }
}

TEST(Banco001Cnab400, CabecalhoDeRetornoRecusado)
{
    const struct {
        const char *caso;
        QByteArray cabecalho;
        const char *mensagem;
        // Shows how far the reading got. A wrong record length is refused with the layout still
        // laOutro; the other two refusals come once it is laCNAB400.
        TLayoutArquivo layout;
    } casos[] = {
        {"registro de 240", registroCom({{1, "02RETORNO01COBRANCA"}}, 240),
         "Tamanho de registro diferente de 400 bytes. Tamanho = 240 bytes", laOutro},
        {"não é retorno", comCampos(cabecalhoRetorno(), {{1, "01REMESSA01"}}),
         "CB150301.RET não é um arquivo de retorno de cobrança com layout CNAB400", laCNAB400},
        {"outro banco", comCampos(cabecalhoRetorno(), {{77, "237"}}),
         "Este não é um retorno de cobrança do banco 001 - BANCO DO BRASIL", laCNAB400},
    };
    for (const auto &c : casos) {
        TBoletoRemessa retorno;
        // No file is read here, as the lines are passed straight to the bank class; the name is
        // only needed for the message that quotes it.
        retorno.NomeArquivo = QStringLiteral("CB150301.RET");
        // Only the header varies. In the first case the detail and trailer still have 400 bytes,
        // so the 240 in the message is the length of the header line.
        const QStringList linhas{QString::fromLatin1(c.cabecalho), QString::fromLatin1(detalheLiquidado()),
                                 QString::fromLatin1(trailerRetorno())};
        EXPECT_EQ(mensagemDe([&] { TBoletoBanco001().LerRetornoCNAB400(retorno, linhas); }), QString::fromUtf8(c.mensagem))
            << c.caso;
        EXPECT_EQ(retorno.LayoutArquivo, c.layout) << c.caso;
    }
    TBoletoRemessa vazio;
    // With no lines at all there is no header to look at, so the expected answer is a message of
    // its own and not one about length or layout.
    EXPECT_EQ(mensagemDe([&] { TBoletoBanco001().LerRetornoCNAB400(vazio, {}); }),
              QStringLiteral("O retorno está vazio. Não há dados para processar"));
}

} // namespace banco001_cnab400_teste

/*
 * Checks the generic bank from both ends. Remittance tests fill titles, have the engine write a
 * real file in a temporary folder and compare its bytes with position tables; return tests go the
 * other way, building records by position, writing them to a file and comparing the titles read.
 * The remaining tests call the bank directly for the our-number digit, the free field, the slip's
 * texts and the wording of occurrence and rejection codes. The example beneficiary and the two
 * sample titles are shared, so a change to them must be carried into the expected tables.
 */
#include "MensagemBoleto.h"
#include "RegistrosCnab.h"

#include "boleto/UBoletoRemessa.h"
#include "boleto/UBoletoTitulo.h"
#include "boleto/bancos/UCob000.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

using namespace cnabteste;

namespace banco000_teste {

// Takes amounts as Brazilian text, with a dot for thousands and a comma for decimals. The result
// is unwrapped without a check, so callers must pass text that parses.
Currency reais(const char *texto)
{
    return Currency::parseBr(QString::fromLatin1(texto)).value();
}

// The example account of the generic bank: agency 0357, account 24680-5.
void cedenteExemplo(TBoletoTitulo &t)
{
    // Sets no bank code, which is what leaves the title with the generic bank. The beneficiary
    // code repeats the account number and its digit, and the agency has three digits where the
    // records expect 0357, so padding is tested too.
    t.Cedente.Nome = QStringLiteral("Imobiliária Exemplo Ltda");
    t.Cedente.TipoInscricao = tiPessoaJuridica;
    t.Cedente.NumeroCPFCGC = QStringLiteral("12345678000199");
    t.Cedente.CodigoCedente = QStringLiteral("24680");
    t.Cedente.DigitoCodigoCedente = QStringLiteral("5");
    t.Cedente.ContaBancaria.CodigoAgencia = QStringLiteral("357");
    t.Cedente.ContaBancaria.NumeroConta = QStringLiteral("24680");
    t.Cedente.ContaBancaria.DigitoConta = QStringLiteral("5");
    t.Carteira = QStringLiteral("109");
}

TEST(Banco000, DigitoCampoLivreETextosDoBoleto)
{
    TBoletoTitulo t;
    cedenteExemplo(t);
    t.NossoNumero = QStringLiteral("42");
    t.EspecieDocumento = edRecibo;
    t.DataVencimento = QDate(2025, 3, 10);
    t.ValorDocumento = reais("1.000,00");

    // The our-number is given as 42 but appears below as 00000042: the bank pads it to eight
    // positions, and the digit follows it as a separate character.
    EXPECT_EQ(t.GetDigitoNossoNumero(), QStringLiteral("2"));
    TBoletoBanco000 banco;
    // The parts add up to 25 positions: 3 + 8 + 1 + 4 + 5 + 1 + 3. The single 0 after 24680 is not
    // the account digit of the example, which is 5.
    EXPECT_EQ(banco.GetCampoLivreCodigoBarra(t), QStringLiteral("109") + "00000042" + "2" + "0357" + "24680" + "0" + "000");
    EXPECT_EQ(t.GetCodigoBarra().left(3), QStringLiteral("000"));
    // A barcode has 44 positions, so what follows the first 19 is exactly the 25 of the free
    // field. This ties the engine's barcode to the bank's own method.
    EXPECT_EQ(t.GetCodigoBarra().mid(19), banco.GetCampoLivreCodigoBarra(t));

    QString agencia, nosso, carteira, especie;
    // All four texts start empty, so what is compared below comes from the bank's method alone,
    // with none of it prepared by the engine.
    banco.FormatarBoleto(t, agencia, nosso, carteira, especie);
    EXPECT_EQ(agencia, QStringLiteral("0357/24680-5"));
    EXPECT_EQ(nosso, QStringLiteral("109/00000042-2"));
    EXPECT_EQ(carteira, QStringLiteral("109"));
    EXPECT_EQ(especie, QStringLiteral("RC"));

    // An empty code and "000" are the same generic bank, which has no name.
    EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Nome(), QString());
    t.Cedente.ContaBancaria.Banco.setCodigo(QStringLiteral("000"));
    EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Codigo(), QString());
    // A letter in the our-number yields an empty digit; no exception is expected here.
    t.NossoNumero = QStringLiteral("4A");
    EXPECT_EQ(t.GetDigitoNossoNumero(), QString());
}

// Declared in this namespace, so it is found ahead of the cnabteste function of the same name that
// the using directive brings in. A file that can't be opened gives an empty array, which then
// fails the record count in the test.
QByteArray lerArquivo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Adds two titles made from one variable. The second keeps whatever is not assigned again, such as
// the due date, document date and street, and the expected table of detail 2 relies on that.
void preencherRemessa(TBoletoRemessa &r)
{
    TBoletoTitulo t;
    cedenteExemplo(t);
    t.NossoNumero = QStringLiteral("42");
    t.SeuNumero = QStringLiteral("ALUGUEL 03/2025");
    t.NumeroDocumento = QStringLiteral("1001");
    t.DataVencimento = QDate(2025, 3, 10);
    t.DataDocumento = QDate(2025, 3, 1);
    t.ValorDocumento = reais("1.000,00");
    t.ValorMoraJuros = reais("0,033");  // per cent a day
    t.EspecieDocumento = edRecibo;
    t.Sacado.TipoInscricao = tiPessoaFisica;
    t.Sacado.NumeroCPFCGC = QStringLiteral("12345678901");
    t.Sacado.Nome = QStringLiteral("José Inquilino da Conceição");
    t.Sacado.Endereco.Rua = QStringLiteral("Rua das Flores");
    t.Sacado.Endereco.Numero = QStringLiteral("120");
    t.Sacado.Endereco.Complemento = QStringLiteral("Apto 3");
    // Longer than the district's 12 positions, so the record holds JARDIM AMERI. The short
    // postcode and state that follow test the opposite case: 0131 is filled on the right to
    // 01310000, and S is filled on the left with a blank.
    t.Sacado.Endereco.Bairro = QStringLiteral("Jardim América Norte");
    t.Sacado.Endereco.CEP = QStringLiteral("0131");
    t.Sacado.Endereco.Cidade = QStringLiteral("São Paulo");
    t.Sacado.Endereco.Estado = QStringLiteral("S");
    r.Titulos.Adicionar(t);

    t.NossoNumero = QStringLiteral("00000043");
    t.SeuNumero = QStringLiteral("ALUGUEL 04/2025");
    // The first title leaves the occurrence at its default, which is written as 01; this one is
    // written as 02.
    t.TipoOcorrencia = toRemessaBaixar;
    t.NumeroDocumento = QStringLiteral("1002");
    t.ValorDocumento = reais("1.234,56");
    // Clears the rate set for the first title, which would otherwise carry over and put daily
    // interest in the second record.
    t.ValorMoraJuros = Currency();
    t.DataDesconto = QDate(2025, 4, 5);
    t.ValorDesconto = reais("50,00");
    t.ValorIOF = reais("0,38");
    t.ValorAbatimento = reais("10,00");
    t.EspecieDocumento = edDuplicataMercantil;
    t.AceiteDocumento = adSim;
    t.Sacado.TipoInscricao = tiPessoaJuridica;
    t.Sacado.NumeroCPFCGC = QStringLiteral("98765432000110");
    // Too long for the 30 positions of the payer's name. The cut falls right after the blank that
    // follows VISTA, so the expected text ends in that blank.
    t.Sacado.Nome = QStringLiteral("Comércio de Tecidos Boa Vista do Norte Ltda");
    t.Sacado.Endereco.CEP = QStringLiteral("01310100");
    t.Sacado.Endereco.Estado = QStringLiteral("SP");
    r.Titulos.Adicionar(t);
}

// Each test gets a new fixture object, and with it an empty folder and a remittance already
// holding the two sample titles. The folder is deleted with the object.
class RemessaBanco000 : public ::testing::Test
{
protected:
    QTemporaryDir pasta;
    TBoletoRemessa remessa;

    void SetUp() override
    {
        remessa.NomeArquivo = pasta.filePath(QStringLiteral("CB000301.REM"));
        // Neither this number nor the time of day below shows up in the CNAB 400 header, whose
        // positions 101 to 394 are expected blank.
        remessa.NumeroArquivo = 7;
        remessa.DataArquivo = QDateTime(QDate(2025, 3, 1), QTime(9, 30));
        remessa.LayoutArquivo = laCNAB400;
        preencherRemessa(remessa);
    }
};

TEST_F(RemessaBanco000, DoisTitulosGravadosCampoACampo)
{
    ASSERT_TRUE(remessa.GerarRemessa());
    const QByteArray arquivo = lerArquivo(remessa.NomeArquivo);
    const QList<QByteArray> registros = arquivo.split('\n');
    // Stops the test here when the count is wrong, because the code below indexes the records
    // directly.
    ASSERT_EQ(registros.size(), 5);  // four records and nothing after the last CR LF
    EXPECT_EQ(registros.last(), QByteArray());
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(registros[i].endsWith('\r'));
    // Drops the CR that split() leaves at the end, so that a record measures exactly 400
    // characters. The name hides the cnabteste function registro inside this test.
    const auto registro = [&](int i) { return registros[i].chopped(1); };
    const QByteArray b8(8, ' ');

    // The table has to cover all 400 positions in order, hence the entries for blanks, such as the
    // 294 from 101 up to the sequence number at 395. Accents are expected gone and letters in
    // capitals, and the bank's name is blank because the generic bank has none.
    conferirRegistro(registro(0),
                     {{1, "01REMESSA01"},
                      {12, "COBRANCA       "},
                      {27, "0357"},
                      {31, "00"},
                      {33, "24680"},
                      {38, "5"},
                      {39, "        "},
                      {47, "IMOBILIARIA EXEMPLO LTDA      "},
                      {77, "000"},
                      {80, "               "},
                      {95, "010325"},
                      {101, QByteArray(294, ' ').constData()},
                      {395, "000001"}},
                     "header");

    const QByteArray brancos21(21, ' '), brancos34(34, ' ');
    // Amounts are written in cents without a separator: 1.000,00 becomes 100000, filled with zeros
    // to 13 positions. The payer's CPF of 11 digits gets three zeros in front, because its field
    // has the 14 positions of a CNPJ.
    conferirRegistro(registro(1),
                     {{1, "1"},
                      {2, "02"},
                      {4, "12345678000199"},
                      {18, "0357"},
                      {22, "00"},
                      {24, "24680"},
                      {29, "5"},
                      {30, b8.constData()},
                      {38, "ALUGUEL 03/2025          "},
                      {63, "00000042"},
                      {71, "0000000000000"},
                      {84, "109"},
                      {87, brancos21.constData()},
                      {108, "I"},
                      {109, "01"},
                      {111, "1001      "},
                      {121, "100325"},
                      {127, "0000000100000"},
                      {140, "000"},
                      {143, "00000"},
                      {148, "05"},
                      {150, "N"},
                      {151, "010325"},
                      {157, "00"},
                      {159, "00"},
                      {161, "0000000000033"},  // 1.000,00 × 0,033 % = 0,33 a day
                      {174, "000000"},
                      {180, "0000000000000"},
                      {193, "0000000000000"},
                      {206, "0000000000000"},
                      {219, "01"},
                      {221, "00012345678901"},
                      {235, "JOSE INQUILINO DA CONCEICAO   "},
                      {265, "          "},
                      {275, "RUA DAS FLORES 120 APTO 3               "},
                      {315, "JARDIM AMERI"},
                      {327, "01310000"},
                      {335, "SAO PAULO      "},
                      {350, " S"},
                      {352, brancos34.constData()},
                      {386, "000000"},
                      {392, "00"},
                      {394, " "},
                      {395, "000002"}},
                     "detalhe 1");

    // Covers the fields the first title leaves at zero: discount date and value, IOF and rebate.
    // The occurrence, document kind, acceptance and payer type also take their other values, so a
    // constant written in place of any of these would show.
    conferirRegistro(registro(2),
                     {{1, "1"},
                      {2, "02"},
                      {4, "12345678000199"},
                      {18, "0357"},
                      {22, "00"},
                      {24, "24680"},
                      {29, "5"},
                      {30, b8.constData()},
                      {38, "ALUGUEL 04/2025          "},
                      {63, "00000043"},
                      {71, "0000000000000"},
                      {84, "109"},
                      {87, brancos21.constData()},
                      {108, "I"},
                      {109, "02"},
                      {111, "1002      "},
                      {121, "100325"},
                      {127, "0000000123456"},
                      {140, "000"},
                      {143, "00000"},
                      {148, "01"},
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
                      {235, "COMERCIO DE TECIDOS BOA VISTA "},
                      {265, "          "},
                      {275, "RUA DAS FLORES 120 APTO 3               "},
                      {315, "JARDIM AMERI"},
                      {327, "01310100"},
                      {335, "SAO PAULO      "},
                      {350, "SP"},
                      {352, brancos34.constData()},
                      {386, "000000"},
                      {392, "00"},
                      {394, " "},
                      {395, "000003"}},
                     "detalhe 2");

    // The sequence number 4 counts header, two details and trailer. The trailer carries no count
    // or total, just 393 blanks between its type and that number.
    conferirRegistro(registro(3), {{1, "9"}, {2, QByteArray(393, ' ').constData()}, {395, "000004"}}, "trailer");
}

TEST_F(RemessaBanco000, TituloQueOBancoNaoAceitaNaoGravaArquivo)
{
    const struct {
        const char *caso;
        std::function<void(TBoletoRemessa &)> preparar;
        const char *mensagem;
    } casos[] = {
        {"ocorrência sem código", [](TBoletoRemessa &r) { r.Titulos[1].TipoOcorrencia = toRemessaConcederDesconto; },
         "Ocorrência inválida em remessa - Nosso número: 00000043 / Seu número: ALUGUEL 04/2025"},
        {"outro layout", [](TBoletoRemessa &r) { r.LayoutArquivo = laCNAB240; },
         "A geração de arquivo remessa no layout CNAB240 para o banco 000 não está disponível"},
        {"valor maior que o campo", [](TBoletoRemessa &r) { r.Titulos[1].ValorAbatimento = reais("100.000.000.000,00"); },
         "O título 00000043 não pode ser gravado no arquivo do banco 000 (layout CNAB400 remessa detalhe): o campo "
         "\"Valor do abatimento\" não comporta 100.000.000.000,00 em 13 posições"},
    };
    for (const auto &c : casos) {
        TBoletoRemessa r;
        r.NomeArquivo = pasta.filePath(QStringLiteral("recusada.rem"));
        r.LayoutArquivo = laCNAB400;
        preencherRemessa(r);
        c.preparar(r);
        // The refusal has to be raised as an EBoleto: a plain false result would give "(sem erro)"
        // here and fail the comparison.
        EXPECT_EQ(mensagemDe([&] { r.GerarRemessa(); }), QString::fromUtf8(c.mensagem)) << c.caso;
        EXPECT_FALSE(QFile::exists(r.NomeArquivo)) << c.caso;
    }
}

QByteArray cabecalhoRetorno()
{
    // Positions not listed stay blank. The header has no time of day, so 150325 is expected as
    // midnight of 15/03/2025, and 00042 becomes file number 42.
    return registroCom({{1, "02RETORNO01COBRANCA"},
                        {47, "IMOBILIARIA EXEMPLO LTDA"},
                        {77, "000"},
                        {95, "150325"},
                        {109, "00042"},
                        {395, "000001"}});
}

// A paid title with every field the reader takes.
QByteArray detalheLiquidado()
{
    // The amounts all differ, so two swapped fields can't pass unnoticed. The positions are not
    // those of the remittance: the due date, for one, is at 147 here and at 121 there.
    return registroCom({{1, "1"},
                        {2, "02"},
                        {4, "12345678000199"},
                        {18, "0357"},
                        {24, "24680"},
                        {29, "5"},
                        {38, "ALUGUEL 03/2025"},
                        {63, "00000042"},
                        {108, "I"},
                        {109, "06"},
                        {111, "140325"},
                        {147, "100325"},
                        {153, "0000000100000"},
                        {174, "05"},
                        {176, "0000000000250"},
                        {215, "0000000000038"},
                        {228, "0000000001000"},
                        {241, "0000000002000"},
                        {267, "0000000000132"},
                        {280, "0000000000099"},
                        {296, "170325"},
                        {325, "JOSE INQUILINO"},
                        {395, "000002"}});
}

// One retorno serves all the reads of a test, so a later read also shows whether titles of an
// earlier one were left behind.
class RetornoBanco000 : public ::testing::Test
{
protected:
    QTemporaryDir pasta;
    TBoletoRemessa retorno;

    // Writes header, details and trailer as a return file and reads it.
    QString ler(const QList<QByteArray> &detalhes, const QByteArray &cabecalho = cabecalhoRetorno(),
                const QByteArray &trailer = registroCom({{1, "9"}, {395, "000009"}}))
    {
        // Each call overwrites the same file. The default trailer says record 9 however many
        // details there are, so these tests also expect its number not to be checked against the
        // line count.
        return lerRetornoGravado(retorno, pasta.filePath(QStringLiteral("CB150301.RET")), cabecalho, detalhes, trailer);
    }
};

TEST_F(RetornoBanco000, DetalheLidoEmTituloNovo)
{
    // Sets just the our-number, occurrence, date and reasons besides the record's type and number,
    // so any other value found in the second title would have come from the first line.
    QByteArray rejeitado = registroCom({{1, "1"}, {63, "00000043"}, {109, "03"}, {111, "140325"}, {378, "0319"}, {395, "000003"}});
    ASSERT_EQ(ler({detalheLiquidado(), rejeitado}), QStringLiteral("(sem erro)"));
    EXPECT_EQ(retorno.LayoutArquivo, laCNAB400);
    EXPECT_EQ(retorno.NumeroArquivo, 42);
    EXPECT_EQ(retorno.DataArquivo, QDateTime(QDate(2025, 3, 15), QTime(0, 0)));
    ASSERT_EQ(retorno.Titulos.Count(), 2);

    const TBoletoTitulo &t = retorno.Titulos[0];
    EXPECT_EQ(t.Cedente.TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(t.Cedente.NumeroCPFCGC, QStringLiteral("12345678000199"));
    // The detail line has no beneficiary name; this one comes from the header and is copied into
    // the title.
    EXPECT_EQ(t.Cedente.Nome, QStringLiteral("IMOBILIARIA EXEMPLO LTDA"));
    EXPECT_EQ(t.Cedente.ContaBancaria.CodigoAgencia, QStringLiteral("0357"));
    EXPECT_EQ(t.Cedente.ContaBancaria.NumeroConta, QStringLiteral("24680"));
    EXPECT_EQ(t.Cedente.CodigoCedente, QStringLiteral("24680"));
    EXPECT_EQ(t.Cedente.DigitoCodigoCedente, QStringLiteral("5"));
    EXPECT_EQ(t.SeuNumero, QStringLiteral("ALUGUEL 03/2025"));
    EXPECT_EQ(t.NossoNumero, QStringLiteral("00000042"));
    // The wallet is the letter at position 108. The three-digit 109 used in the remittance doesn't
    // appear in this return record.
    EXPECT_EQ(t.Carteira, QStringLiteral("I"));
    EXPECT_EQ(t.OcorrenciaOriginal, QStringLiteral("06"));
    EXPECT_EQ(t.DescricaoOcorrenciaOriginal, QStringLiteral("06-LIQUIDAÇÃO NORMAL"));
    EXPECT_EQ(t.TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(t.DataOcorrencia, QDate(2025, 3, 14));
    EXPECT_EQ(t.DataVencimento, QDate(2025, 3, 10));
    EXPECT_EQ(t.DataCredito, QDate(2025, 3, 17));
    EXPECT_EQ(t.ValorDocumento, reais("1.000,00"));
    EXPECT_EQ(t.EspecieDocumento, edRecibo);
    EXPECT_EQ(t.ValorDespesaCobranca, reais("2,50"));
    EXPECT_EQ(t.ValorIOF, reais("0,38"));
    EXPECT_EQ(t.ValorAbatimento, reais("10,00"));
    EXPECT_EQ(t.ValorDesconto, reais("20,00"));
    EXPECT_EQ(t.ValorMoraJuros, reais("1,32"));
    EXPECT_EQ(t.ValorOutrosCreditos, reais("0,99"));
    EXPECT_EQ(t.Sacado.Nome, QStringLiteral("JOSE INQUILINO"));
    EXPECT_EQ(t.Sacado.TipoInscricao, tiOutro);
    EXPECT_EQ(t.MotivoRejeicaoComando.trimmed(), QString());

    // Nothing of the first line passes to the second.
    const TBoletoTitulo &r = retorno.Titulos[1];
    EXPECT_EQ(r.TipoOcorrencia, toRetornoRegistroRecusado);
    EXPECT_EQ(r.DescricaoOcorrenciaOriginal, QStringLiteral("03-ENTRADA REJEITADA (NOTA 20 - TABELA 1)"));
    // The field holds 0319, two codes of two digits, and the text expected is that of 19. The last
    // test of this file shows how the choice is made.
    EXPECT_EQ(r.DescricaoMotivoRejeicaoComando, QStringLiteral("OCORRÊNCIA - OCORRÊNCIA INVÁLIDA"));
    EXPECT_EQ(r.SeuNumero, QString());
    EXPECT_EQ(r.ValorDocumento, Currency());
    EXPECT_FALSE(r.DataVencimento.isValid());
    EXPECT_EQ(r.EspecieDocumento, edOutros);
    // No credit date: the occurrence date.
    EXPECT_EQ(r.DataCredito, QDate(2025, 3, 14));
}

TEST_F(RetornoBanco000, DatasDeDoisDigitosEArquivosRecusados)
{
    // Starts from a new paid title each time, so changes don't pile up between cases. Replacing by
    // the text's own length keeps the record at 400 characters.
    const auto comCampos = [](std::vector<std::pair<int, QByteArray>> campos) {
        QByteArray d = detalheLiquidado();
        for (const auto &[posicao, texto] : campos)
            d.replace(posicao - 1, texto.size(), texto);
        return d;
    };
    // Two-digit years: above 69 the last century; a credit date left blank
    // is the occurrence date, always this century.
    ASSERT_EQ(ler({comCampos({{147, "010170"}, {111, "010180"}, {296, "      "}}), comCampos({{147, "010169"}})}),
              QStringLiteral("(sem erro)"));
    ASSERT_EQ(retorno.Titulos.Count(), 2);
    EXPECT_EQ(retorno.Titulos[0].DataVencimento, QDate(1970, 1, 1));
    EXPECT_EQ(retorno.Titulos[0].DataOcorrencia, QDate(1980, 1, 1));
    // The same six digits, 010180, give 1980 as the occurrence date and 2080 as the credit date,
    // because the two fields apply different century rules.
    EXPECT_EQ(retorno.Titulos[0].DataCredito, QDate(2080, 1, 1));
    EXPECT_EQ(retorno.Titulos[1].DataVencimento, QDate(2069, 1, 1));

    // Must be the very path that ler() writes to, since the messages quote it.
    const QString arquivo = pasta.filePath(QStringLiteral("CB150301.RET"));
    const struct {
        const char *caso;
        QList<QByteArray> detalhes;
        QByteArray cabecalho;
        QByteArray trailer;
        QString mensagem;
    } recusados[] = {
        {"letra num valor", {detalheLiquidado(), comCampos({{160, "1O"}, {395, "000003"}})}, cabecalhoRetorno(), registroCom({{1, "9"}, {395, "000009"}}),
         QStringLiteral("Arquivo %1, linha 3, campo \"Valor do título\": \"00000001O0000\" não é um valor").arg(arquivo)},
        {"ocorrência em branco", {comCampos({{109, "  "}})}, cabecalhoRetorno(), registroCom({{1, "9"}, {395, "000009"}}),
         QStringLiteral("Arquivo %1, linha 2, campo \"Ocorrência\": \"  \" não é um número").arg(arquivo)},
        {"motivo que não é número", {comCampos({{378, "03X1"}})}, cabecalhoRetorno(), registroCom({{1, "9"}, {395, "000009"}}),
         QStringLiteral("Arquivo %1, linha 2, campo \"Motivos de rejeição\": \"X1\" não é um número").arg(arquivo)},
        {"CNAB 240",
         {registroCom({{1, "000"}, {8, "3"}, {14, "T"}}, 240), registroCom({{1, "000"}, {8, "5"}}, 240)},
         registroCom({{1, "000"}, {8, "0"}, {143, "2"}}, 240), registroCom({{1, "000"}, {8, "9"}}, 240),
         QStringLiteral("A leitura de arquivo retorno no layout CNAB240 para o banco 000 não está disponível")},
    };
    for (const auto &c : recusados) {
        EXPECT_EQ(ler(c.detalhes, c.cabecalho, c.trailer).toStdString(), c.mensagem.toStdString()) << c.caso;
        // A refused file leaves no titles, not even the valid detail ahead of the bad one in the
        // first case, nor the two titles read successfully earlier in this test.
        EXPECT_EQ(retorno.Titulos.Count(), 0) << c.caso;
    }

    // Header and trailer alone: no titles.
    ler({});
    EXPECT_EQ(retorno.Titulos.Count(), 0);
}

TEST(Banco000, TextosDeOcorrenciaEDeRejeicao)
{
    // Texts are compared exactly, so the double blank in code 54 and the missing blank in code 57
    // have to stay. A blank or unlisted code gives an empty text, not an error.
    const struct {
        const char *codigo;
        const char *texto;
    } ocorrencias[] = {
        {"02", "02-ENTRADA CONFIRMADA"},
        {"24", "24-INSTRUÇÃO DE PROTESTO REJEITADA / SUSTADA / PENDENTE (NOTA 20 - TABELA 7)"},
        {"54", "54-TARIFA MENSAL  DE LIQUIDAÇÕES NA CARTEIRA"},
        {"57", "57-INSTRUÇÃO CANCELADA(NOTA 20 - TABELA 8)"},
        {"  ", ""},
        {"07", ""},
        {"99", ""},
    };
    for (const auto &o : ocorrencias)
        EXPECT_EQ(TBoletoBanco000::VerificaOcorrenciaOriginal(QString::fromLatin1(o.codigo)), QString::fromUtf8(o.texto)) << o.codigo;

    // The text is that of the last code in the field that has one: 19 then 03 gives the text of
    // 03, while 11 then 01 gives that of 11 because 01 has none. Blank pairs are passed over
    // wherever they stand.
    const struct {
        const char *campo;
        const char *texto;
    } motivos[] = {
        {"0319    ", "OCORRÊNCIA - OCORRÊNCIA INVÁLIDA"},
        {"19  03  ", "AG. COBRADORA - NÃO FOI POSSÍVEL ATRIBUIR A AGÊNCIA  PELO CEP OU CEP INVÁLIDO"},
        {"    1101", "CEP\t- CEP NÃO NUMÉRICO"},
        {"0302", "AG. COBRADORA - NÃO FOI POSSÍVEL ATRIBUIR A AGÊNCIA  PELO CEP OU CEP INVÁLIDO"},
        {"        ", ""},
        {"0102    ", ""},
    };
    for (const auto &m : motivos)
        EXPECT_EQ(TBoletoBanco000::VerificaMotivoRejeicaoComando(QString::fromLatin1(m.campo)), QString::fromUtf8(m.texto)) << m.campo;

    // Text and type are separate tables: 57 has its own wording above, yet its type is the general
    // toRetornoOutrasOcorrencias, shared with 10 and 31. Codes 6 and 8 both count as paid.
    const struct {
        int codigo;
        TTipoOcorrencia tipo;
    } tipos[] = {{6, toRetornoLiquidado},         {8, toRetornoLiquidado},       {10, toRetornoOutrasOcorrencias},
                 {17, toRetornoComandoRecusado},  {26, toRetornoDebitoTarifas},  {31, toRetornoOutrasOcorrencias},
                 {45, toRetornoDespesasProtesto}, {46, toRetornoDespesasSustacaoProtesto}, {56, toRetornoDebitoTarifas},
                 {57, toRetornoOutrasOcorrencias}};
    for (const auto &t : tipos)
        EXPECT_EQ(cnab400::TipoOcorrenciaRetorno(t.codigo), t.tipo) << t.codigo;
}

} // namespace banco000_teste

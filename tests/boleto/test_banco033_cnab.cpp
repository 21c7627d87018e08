/*
 * Checks what bank 033 writes in remittance files and reads from return files, in the 400 and 240
 * character CNAB layouts. On the way out, a filled TBoletoRemessa goes through gravar, which
 * writes into a temporary folder and hands back the records for comparison position by position.
 * On the way in, small builders make return records out of defaults plus changes, and the
 * Retorno033 fixture writes them to disk, has them read and keeps the resulting titles. The
 * round-trip tests join both halves by copying fields from written records into return records.
 * Positions in the field lists count from 1, while mid() counts from 0.
 */
#include "ArquivoTeste.h"
#include "ImpressaoQt.h"
#include "MensagemBoleto.h"
#include "RegistrosCnab.h"
#include "Reais.h"

#include "boleto/UBoletoRemessa.h"
#include "boleto/UBoletoTitulo.h"
#include "boleto/bancos/UCob033.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace cnabteste;

namespace banco033_cnab_teste {

// The text mensagemDe yields when the call it runs raises nothing, so success can be compared like
// any other message.
const QString semErro = QStringLiteral("(sem erro)");

// Fills the unused part of a field. "COBRANCA" + b(7) at position 12 takes 15 characters, so the
// next field starts at 27; a wrong count would claim positions that belong to a neighbour.
QByteArray b(int n, char c = ' ')
{
    return QByteArray(n, c);
}

// Agency 0357-5, account 13001234-9, beneficiary code 1234567, transmission
// code 035712345670, our-number 123 (digit 6), wallet 101.
void tituloSantander(TBoletoTitulo &t)
{
    // The accents and lower case are deliberate input: the records must carry the name as
    // IMOBILIARIA EXEMPLO LTDA.
    t.Cedente.Nome = QStringLiteral("Imobiliária Exemplo Ltda");
    t.Cedente.TipoInscricao = tiPessoaJuridica;
    t.Cedente.NumeroCPFCGC = QStringLiteral("12345678000199");
    t.Cedente.CodigoCedente = QStringLiteral("1234567");
    TBoletoContaBancaria &conta = t.Cedente.ContaBancaria;
    conta.Banco.setCodigo(QStringLiteral("033"));
    // Three digits on purpose: the CNAB 240 records must show the agency filled to four, 0357.
    conta.CodigoAgencia = QStringLiteral("357");
    conta.DigitoAgencia = QStringLiteral("5");
    conta.NumeroConta = QStringLiteral("13001234");
    conta.DigitoConta = QStringLiteral("9");
    // Twelve digits, which the CNAB 400 records carry right-aligned in twenty positions behind
    // eight zeros. The CNAB 240 records identify the beneficiary by agency and beneficiary code
    // instead.
    t.CodigoTransmissao = QStringLiteral("035712345670");
    // Check digit: 3·2 + 2·3 + 1·4 = 16, r = 5, 11 - 5 = 6. CNAB 400 writes 00001236 and CNAB 240
    // writes 0000000001236.
    t.NossoNumero = QStringLiteral("123");
    t.SeuNumero = QStringLiteral("1001");
    t.Carteira = QStringLiteral("101");
    // One kind of document, two codes: the CNAB 400 detail has 01 for it and the CNAB 240 segment
    // P has 02.
    t.EspecieDocumento = edDuplicataMercantil;
    t.DataProcessamento = QDate(2025, 3, 1);
    t.DataDocumento = QDate(2025, 3, 1);
    t.DataVencimento = QDate(2025, 3, 10);
    t.ValorDocumento = Reais("1.000,00");
    // Written as 01 in the CNAB 400 detail but as a single 1 in segment Q.
    t.Sacado.TipoInscricao = tiPessoaFisica;
    t.Sacado.NumeroCPFCGC = QStringLiteral("12345678901");
    t.Sacado.Nome = QStringLiteral("José Inquilino");
    t.Sacado.Endereco.Rua = QStringLiteral("Rua das Flores");
    t.Sacado.Endereco.Numero = QStringLiteral("120");
    t.Sacado.Endereco.Complemento = QStringLiteral("Apto 3");
    t.Sacado.Endereco.Bairro = QStringLiteral("Centro");
    t.Sacado.Endereco.CEP = QStringLiteral("01310100");
    t.Sacado.Endereco.Cidade = QStringLiteral("São Paulo");
    t.Sacado.Endereco.Estado = QStringLiteral("SP");
}

// The first title with fine, interest, discount and 60 characters of
// informative text; the second plain.
void preencherRemessa(TBoletoRemessa &r, TLayoutArquivo layout)
{
    r.LayoutArquivo = layout;
    r.NumeroArquivo = 7;
    // A day later than the titles' own dates, to tell them apart in the output: the CNAB 240
    // headers must show 02032025, while the CNAB 400 header shows 010325, the date of the titles.
    // The time of day is not written; its positions in the CNAB 240 header are blank.
    r.DataArquivo = QDateTime(QDate(2025, 3, 2), QTime(9, 30, 15));
    TBoletoTitulo t;
    tituloSantander(t);
    t.TemMulta = QStringLiteral("4");
    // Kept as text, so the writer has to parse it. That is why other tests can put a word or too
    // large a number here and expect a refusal.
    t.PercentualMulta = QStringLiteral("2,00");
    // One day after the due date. A fine date equal to the due date is written as zeros, so this
    // gap is what makes 110325 appear.
    t.DataMulta = QDate(2025, 3, 11);
    // Three decimals have to survive: cut to 0,03 the daily interest on 1.000,00 would be 30
    // cents, not the 33 expected.
    t.ValorMoraJuros = Reais("0,033");  // per cent a day
    t.DataDesconto = QDate(2025, 3, 5);
    t.ValorDesconto = Reais("10,00");
    t.InstrucoesTitulo1 = QStringLiteral("6");
    // These two texts are expected in the CNAB 240 batch header, while the informative text below
    // goes to the CNAB 400 message records. The remittance tests rely on that split for their
    // record counts.
    t.Instrucoes = {QStringLiteral("Nao receber apos 30 dias do vencimento"), QStringLiteral("Cobrar multa de 2% apos o vencimento")};
    t.InstrucoesInformativo = {QStringLiteral("Apos o vencimento cobrar juros de mora e a multa contratual.")};
    r.Titulos.Adicionar(t);

    // With no fine, interest, discount or text, this title shows the neutral filling of the
    // optional fields. Its value differs from the first so that the trailer total, 2.234,56,
    // proves a sum.
    TBoletoTitulo segundo;
    tituloSantander(segundo);
    segundo.NossoNumero = QStringLiteral("124");
    segundo.SeuNumero = QStringLiteral("1002");
    segundo.ValorDocumento = Reais("1.234,56");
    r.Titulos.Adicionar(segundo);
}

// The records of a written file: CR LF after each, none after the last.
QList<QByteArray> registrosGravados(const QString &caminho)
{
    // Splitting at the line feed leaves an empty item after the final one, and that item is what
    // takeLast removes and checks. A file whose last record lacked its line feed would fail here
    // and lose that record from the list.
    QList<QByteArray> linhas = LerArquivo(caminho).split('\n');
    EXPECT_EQ(linhas.takeLast(), QByteArray());
    // The checks are EXPECT and not ASSERT because the function returns a value, and ASSERT needs
    // a void function. The carriage return is cut off so that the records have their bare length.
    for (QByteArray &l : linhas) {
        EXPECT_TRUE(l.endsWith('\r'));
        l.chop(1);
    }
    return linhas;
}

// Writes the remittance and returns its records, or an empty list when no file exists afterwards.
// Without the erro pointer a failure is reported here; with it the message goes to the caller, who
// expects a refusal. It also sets NomeArquivo in the remittance it is given.
QList<QByteArray> gravar(TBoletoRemessa &r, const QTemporaryDir &pasta, QString *erro = nullptr)
{
    r.NomeArquivo = pasta.filePath(QStringLiteral("REMESSA.REM"));
    // Loops call this repeatedly with one folder, always under the same name. Without the removal,
    // a file left by an earlier case would pass for the output of a run that was refused.
    QFile::remove(r.NomeArquivo);
    const QString mensagem = mensagemDe([&] { r.GerarRemessa(); });
    if (erro)
        *erro = mensagem;
    else {
        EXPECT_EQ(mensagem, semErro);
    }
    return QFile::exists(r.NomeArquivo) ? registrosGravados(r.NomeArquivo) : QList<QByteArray>{};
}

// Twenty characters, positions 18 to 37 in details and messages, 27 to 46 in the header.
const QByteArray transmissao = "00000000035712345670";
// The 24 letters and spaces of the name plus six blanks: thirty characters, the width of the field
// in both layouts.
const QByteArray nomeCedente = "IMOBILIARIA EXEMPLO LTDA      ";

// Every position from the bank's CNAB 400 tables.
TEST(Remessa033Cnab400, DoisTitulosGravadosCampoACampo)
{
    QTemporaryDir pasta;
    TBoletoRemessa remessa;
    preencherRemessa(remessa, laCNAB400);
    const QList<QByteArray> r = gravar(remessa, pasta);
    // Header, first detail, its two message records, second detail, trailer. ASSERT stops the test
    // on another count, since the indexes below would run past the end of the list.
    ASSERT_EQ(r.size(), 6);

    conferirRegistro(r[0],
                     {{1, "01REMESSA01"}, {12, "COBRANCA" + b(7)}, {27, transmissao}, {47, nomeCedente}, {77, "033"},
                      {80, "SANTANDER" + b(6)}, {95, "010325"}, {101, b(16, '0')}, {117, b(275)}, {392, "000"}, {395, "000001"}},
                     "header");
    // Fine 2,00 % → "0200" with its date; 1.000,00 at 0,033 % a day → 33 cents.
    const auto detalhe = [&](const QByteArray &seuNumero, const char *numero, const char *multa, const char *dataMulta, const char *valor,
                             const char *instrucao, const char *juros, const char *dataDesconto, const char *desconto,
                             const char *sequencia) {
        // The parameters are the fields that differ between the two titles. The number of the
        // document has to be four characters: 21 blanks before it make up the 25 of position 38,
        // and six make up the ten of position 111. The fine takes five, a code and four digits, so
        // "40200" is code 4 with 2,00 %.
        return Posicoes{{1, "1"},        {2, "02"},          {4, "12345678000199"}, {18, transmissao},   {38, b(21) + seuNumero},
                        {63, numero},    {71, "000000"},    {77, " "},             {78, multa},         {83, "00"},
                        {85, b(13, '0')}, {98, b(4)},       {102, dataMulta},      {108, "5"},
                        {109, "01"},     {111, b(6) + seuNumero}, {121, "100325"}, {127, valor}, {140, "033"},
                        {143, "00000"},  {148, "01"},        {150, "N"},            {151, "010325"},     {157, instrucao},
                        {159, "00"},     {161, juros}, {174, dataDesconto},   {180, desconto}, {193, b(13, '0')},
                        {206, b(13, '0')}, {219, "01"},      {221, "00012345678901"}, {235, "JOSE INQUILINO" + b(26)},
                        {275, "RUA DAS FLORES 120 APTO 3" + b(15)}, {315, "CENTRO" + b(6)}, {327, "01310100"},
                        {335, "SAO PAULO" + b(6)}, {350, "SP"}, {352, b(31)}, {383, "I49"}, {386, b(6)}, {392, "00"},
                        {394, " "},      {395, sequencia}};
    };
    conferirRegistro(r[1],
                     detalhe("1001", "00001236", "40200", "110325", "0000000100000", "06", "0000000000033", "050325", "0000000001000",
                             "000002"),
                     "detalhe 1");
    // 60 characters and the line break: 1-50, then 51-60 right-aligned.
    const auto mensagem = [&](const QByteArray &texto, const char *sequencia) {
        // The text has to be exactly 50 characters, as the blanks start at position 100.
        return Posicoes{{1, "2"},   {2, b(16)},   {18, transmissao}, {38, b(10)}, {48, "01"},      {50, texto},
                        {100, b(283)}, {383, "I49"}, {386, b(9)},     {395, sequencia}};
    };
    // The cut falls inside the word "contratual", since it goes by character count and not by
    // words. Message records share the counter of the details, so these are 3 and 4 and the second
    // title's detail becomes 5.
    conferirRegistro(r[2], mensagem("APOS O VENCIMENTO COBRAR JUROS DE MORA E A MULTA C", "000003"), "mensagem 1");
    conferirRegistro(r[3], mensagem(b(40) + "ONTRATUAL.", "000004"), "mensagem 2");
    // No fine, interest or text: zeros and no message record. Digit of
    // 0000124: 18, r = 7, 4.
    conferirRegistro(r[4],
                     detalhe("1002", "00001244", " 0000", "000000", "0000000123456", "00", "0000000000000", "000000", "0000000000000",
                             "000005"),
                     "detalhe 2");
    // The trailer counts the records including header and itself, 6, and adds up the titles:
    // 1.000,00 + 1.234,56 = 2.234,56, written as 223456 in cents. Its unused positions are zeros
    // where those of the header are blanks.
    conferirRegistro(r[5], {{1, "9"}, {2, "000006"}, {8, "0000000223456"}, {21, b(374, '0')}, {395, "000006"}}, "trailer");
}

// Sequences and blocks the file above does not show.
TEST(Remessa033Cnab400, SequenciasEMulta)
{
    QTemporaryDir pasta;
    TBoletoRemessa remessa;
    preencherRemessa(remessa, laCNAB400);
    // Without informative text no message records are written, which leaves header, two details
    // and trailer.
    remessa.Titulos[0].InstrucoesInformativo.clear();
    remessa.Titulos[0].DataMulta = remessa.Titulos[0].DataVencimento;
    // The bank code without its leading zero must still count as bank 033; gravar reports any
    // refusal.
    remessa.Titulos[1].Cedente.ContaBancaria.Banco.setCodigo(QStringLiteral("33"));
    const QList<QByteArray> r = gravar(remessa, pasta);
    ASSERT_EQ(r.size(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(r[i].right(6), QByteArray::number(i + 1).rightJustified(6, '0'));
    // mid(1, 6) is positions 2 to 7, the record count in the trailer.
    EXPECT_EQ(r[3].mid(1, 6), "000004");
    EXPECT_EQ(r[1].mid(101, 6), "000000");  // the fine's date is the due date: none
}

// A title the file cannot carry stops it, naming title and field; no file.
TEST(Remessa033Cnab400, TitulosRecusados)
{
    const char *detalhe = "O título %1 não pode ser gravado no arquivo do banco 033 (layout CNAB400 remessa detalhe): o campo ";
    // Each case spoils the second title and leaves the first valid. A refusal therefore comes
    // after a good title, and still no file may remain.
    const struct {
        std::function<void(TBoletoTitulo &)> mudar;
        QString erro;
    } casos[] = {
        {[](TBoletoTitulo &t) { t.Cedente.ContaBancaria.Banco.setCodigo(QStringLiteral("341")); },
         QStringLiteral("Titulo não pertence ao banco 033 - BANESPA")},
        {[](TBoletoTitulo &t) { t.TipoOcorrencia = toRemessaConcederDesconto; },
         QStringLiteral("Ocorrência inválida em remessa - Nosso número: 124 / Seu número: 1002")},
        {[](TBoletoTitulo &t) { t.EspecieDocumento = edRecibo; },
         QString::fromUtf8(detalhe).arg(QStringLiteral("124")) + QStringLiteral("\"Espécie\" não tem código para a espécie do título")},
        {[](TBoletoTitulo &t) { t.PercentualMulta = QStringLiteral("dois"); },
         QString::fromUtf8(detalhe).arg(QStringLiteral("124")) + QStringLiteral("\"Percentual de multa\" não aceita \"dois\": não é um número")},
        {[](TBoletoTitulo &t) { t.NossoNumero = QStringLiteral("12345678"); },
         QStringLiteral("Banco 033, título 12345678: o nosso número passa de 7 dígitos")},
    };
    QTemporaryDir pasta;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.erro.toStdString());
        TBoletoRemessa remessa;
        preencherRemessa(remessa, laCNAB400);
        // The change comes after the filling, which would otherwise overwrite it.
        c.mudar(remessa.Titulos[1]);
        QString erro;
        EXPECT_TRUE(gravar(remessa, pasta, &erro).isEmpty());
        // The wrong bank is caught at two levels with different texts. Through the remittance
        // object the general check answers first, naming banks 341 and 033; the table holds the
        // bank's own text, tested below by a direct call.
        if (c.erro.startsWith(QStringLiteral("Titulo não"))) {
            EXPECT_EQ(erro, QStringLiteral("O título 124 é do banco 341 e não pode ser gravado no arquivo remessa do banco 033"));
        } else {
            EXPECT_EQ(erro, c.erro);
        }
        if (c.erro.startsWith(QStringLiteral("Titulo não"))) {
            QStringList linhas;
            // The direct call skips the general check and collects the lines in a list, so the
            // bank's own refusal can be reached.
            EXPECT_EQ(mensagemDe([&] { TBoletoBanco033().GerarRemessa(remessa, linhas); }), c.erro);
        }
    }
    // A percentage of more than two digits before the comma does not fit four.
    TBoletoRemessa remessa;
    preencherRemessa(remessa, laCNAB400);
    // 123,45 would need the five digits 12345 where the field has four. This time the first title
    // is the bad one.
    remessa.Titulos[0].PercentualMulta = QStringLiteral("123,45");
    QString erro;
    EXPECT_TRUE(gravar(remessa, pasta, &erro).isEmpty());
    EXPECT_TRUE(erro.contains(QStringLiteral("\"Percentual de multa\""))) << erro.toStdString();
}

// A return header for bank 033 dated 15/03/2025, with any fields in mudancas laid over the
// defaults.
QByteArray cabecalhoRetorno400(const Posicoes &mudancas = {})
{
    Posicoes campos{{1, "02RETORNO01COBRANCA"}, {47, "IMOBILIARIA EXEMPLO LTDA"}, {77, "033"}, {80, "SANTANDER"}, {95, "150325"}, {395, "000001"}};
    // The changes follow the defaults because the tests count on a later entry overwriting an
    // earlier one at the same position: {77, "341"} has to replace "033".
    campos.insert(campos.end(), mudancas.begin(), mudancas.end());
    return registroCom(campos);
}

// A liquidation of our-number 123-6 with every field the reader takes.
QByteArray detalheRetorno400(const Posicoes &mudancas = {})
{
    // The amounts all differ, so a reader that took one field for another would return a wrong
    // value: 2,50 at 176, 0,11 at 189, 0,38 at 215, 10,00 at 228, 20,00 at 241, 1,32 at 267 and
    // 0,99 at 280.
    Posicoes campos{{1, "1"},
                    {2, "02"},
                    {4, "12345678000199"},
                    {18, "0357"},
                    {30, "13001234"},
                    {63, "00001236"},
                    {109, "06"},
                    {111, "140325"},
                    {117, "1001"},
                    {135, "00"},
                    {147, "100325"},
                    {153, "0000000100000"},
                    {176, "0000000000250"},
                    {189, "0000000000011"},
                    {215, "0000000000038"},
                    {228, "0000000001000"},
                    {241, "0000000002000"},
                    {267, "0000000000132"},
                    {280, "0000000000099"},
                    {296, "170325"},
                    {302, "JOSE INQUILINO"},
                    {395, "000002"}};
    campos.insert(campos.end(), mudancas.begin(), mudancas.end());
    return registroCom(campos);
}

// The sequence number is fixed at 9 and the details repeat 2, whatever the length of the file. The
// reading passes regardless, so these tests do not depend on the numbering of return records.
const QByteArray trailerRetorno400 = registroCom({{1, "9"}, {395, "000009"}});

// The framework builds a new object for each test, so folder and titles start out empty. Within
// one test, repeated calls of ler use the same retorno.
class Retorno033 : public ::testing::Test
{
protected:
    QTemporaryDir pasta;
    TBoletoRemessa retorno;

    // Writes the records with CR LF after each, reads the file into retorno and returns the error
    // text, or semErro. The message is returned and not checked so that tests of refused files can
    // use it too.
    QString ler(const QList<QByteArray> &registros)
    {
        QByteArray conteudo;
        for (const QByteArray &r : registros)
            conteudo += r + "\r\n";
        retorno.NomeArquivo = pasta.filePath(QStringLiteral("RET033.TXT"));
        GravarArquivo(retorno.NomeArquivo, conteudo);
        const QString mensagem = mensagemDe([&] { retorno.LerRetorno(); });
        return mensagem;
    }
};

TEST_F(Retorno033, Cnab400CadaLinhaUmTitulo)
{
    // A refused command with its motive, a liquidation without a credit
    // date, and an inner line that is not type "1" (read all the same).
    const QByteArray recusado = detalheRetorno400({{63, "00001241"}, {109, "03"}, {135, "01"}, {137, "0800000000"}, {296, "000000"}});
    // Type "7" in place of "1": the first character of an inner record does not decide whether it
    // becomes a title.
    const QByteArray semCredito = detalheRetorno400({{1, "7"}, {63, "00001252"}, {296, "000000"}});
    ASSERT_EQ(ler({cabecalhoRetorno400(), detalheRetorno400(), recusado, semCredito, trailerRetorno400}), semErro);
    EXPECT_EQ(retorno.LayoutArquivo, laCNAB400);
    // Taken from position 95 of the header, 150325.
    EXPECT_EQ(retorno.DataArquivo.date(), QDate(2025, 3, 15));
    // Five records but three titles: header and trailer yield none.
    ASSERT_EQ(retorno.Titulos.Count(), 3);

    const TBoletoTitulo &t = retorno.Titulos[0];
    // In this layout the check digit stays attached: 0000123 and 6. The CNAB 240 reader returns
    // the number without it.
    EXPECT_EQ(t.NossoNumero, QStringLiteral("00001236"));
    EXPECT_EQ(t.TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(t.OcorrenciaOriginal, QStringLiteral("06"));
    EXPECT_EQ(t.DescricaoOcorrenciaOriginal, QStringLiteral("06-Liquidação Normal"));
    EXPECT_EQ(t.MotivoRejeicaoComando, QString());
    EXPECT_EQ(t.Cedente.TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(t.Cedente.NumeroCPFCGC, QStringLiteral("12345678000199"));
    EXPECT_EQ(t.Cedente.ContaBancaria.CodigoAgencia, QStringLiteral("0357"));
    EXPECT_EQ(t.Cedente.ContaBancaria.NumeroConta, QStringLiteral("13001234"));
    EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Codigo(), QStringLiteral("033"));
    // The beneficiary's name comes from the file header, whereas the payer's name comes from the
    // detail itself.
    EXPECT_EQ(t.Cedente.Nome, QStringLiteral("IMOBILIARIA EXEMPLO LTDA"));
    EXPECT_EQ(t.Sacado.Nome, QStringLiteral("JOSE INQUILINO"));
    EXPECT_EQ(t.SeuNumero, QStringLiteral("1001"));
    EXPECT_EQ(t.DataOcorrencia, QDate(2025, 3, 14));
    EXPECT_EQ(t.DataVencimento, QDate(2025, 3, 10));
    EXPECT_EQ(t.DataCredito, QDate(2025, 3, 17));
    // There is no separate field for this date; it follows the credit date at position 296, and
    // both are missing when that field is zeros.
    EXPECT_EQ(t.DataBaixa, QDate(2025, 3, 17));
    EXPECT_EQ(t.ValorDocumento, Reais("1.000,00"));
    EXPECT_EQ(t.ValorDespesaCobranca, Reais("2,50"));
    EXPECT_EQ(t.ValorOutrasDespesas, Reais("0,11"));
    EXPECT_EQ(t.ValorIOF, Reais("0,38"));
    EXPECT_EQ(t.ValorAbatimento, Reais("10,00"));
    EXPECT_EQ(t.ValorDesconto, Reais("20,00"));
    EXPECT_EQ(t.ValorMoraJuros, Reais("1,32"));
    EXPECT_EQ(t.ValorOutrosCreditos, Reais("0,99"));

    const TBoletoTitulo &r = retorno.Titulos[1];
    EXPECT_EQ(r.TipoOcorrencia, toRetornoRegistroRecusado);
    // The whole ten-character field is kept, but the description goes by its first two, 08. The
    // same 08 has another meaning in the CNAB 240 refusals, so the layout has to be passed along
    // with the code.
    EXPECT_EQ(r.MotivoRejeicaoComando, QStringLiteral("0800000000"));
    EXPECT_EQ(r.DescricaoMotivoRejeicaoComando, QStringLiteral("08-Valor do título/apólice inválido"));
    // Six zeros mean no date: the result is an invalid QDate, not an error.
    EXPECT_FALSE(r.DataCredito.isValid());
    EXPECT_FALSE(r.DataBaixa.isValid());

    EXPECT_EQ(retorno.Titulos[2].NossoNumero, QStringLiteral("00001252"));
    EXPECT_FALSE(retorno.Titulos[2].DataCredito.isValid());
}

// Maps single occurrence codes to types. Codes 01, 16 and 38 end up in the remittance catch-all
// and 99 in the return one, so callers cannot expect every title read to have a toRetorno type.
TEST_F(Retorno033, Cnab400CodigosDeOcorrencia)
{
    const struct {
        const char *codigo;
        TTipoOcorrencia tipo;
    } casos[] = {
        {"01", toRemessaOutrasOcorrencias}, {"16", toRemessaOutrasOcorrencias}, {"38", toRemessaOutrasOcorrencias},
        {"07", toRetornoLiquidadoPorConta}, {"25", toRetornoRecebimentoInstrucaoProtestar}, {"24", toRetornoRetiradoDeCartorio},
        {"26", toRetornoRecebimentoInstrucaoSustarProtesto}, {"99", toRetornoOutrasOcorrencias},
    };
    QList<QByteArray> registros{cabecalhoRetorno400()};
    for (const auto &c : casos)
        registros << detalheRetorno400({{109, c.codigo}});
    registros << trailerRetorno400;
    ASSERT_EQ(ler(registros), semErro);
    // The comparison below pairs titles and cases by index, which needs one title per record in
    // file order.
    ASSERT_EQ(retorno.Titulos.Count(), int(std::size(casos)));
    for (int i = 0; i < retorno.Titulos.Count(); ++i) {
        EXPECT_EQ(retorno.Titulos[i].TipoOcorrencia, casos[i].tipo) << casos[i].codigo;
        // Every detail here still has 170325 in the credit field. For these codes it is left out,
        // even for 07, a liquidation type, while 06 keeps it.
        EXPECT_FALSE(retorno.Titulos[i].DataCredito.isValid()) << casos[i].codigo;
    }
}

TEST_F(Retorno033, Cnab400Recusados)
{
    const struct {
        QList<QByteArray> registros;
        const char *erro;
    } casos[] = {
        {{cabecalhoRetorno400(), detalheRetorno400({{153, "00000001000A0"}}), trailerRetorno400},
         "Arquivo %1, linha 2, campo \"Valor do título\": \"00000001000A0\" não é um valor"},
        {{cabecalhoRetorno400(), detalheRetorno400({{109, "0X"}}), trailerRetorno400},
         "Arquivo %1, linha 2, campo \"Ocorrência\": \"0X\" não é um número"},
        {{cabecalhoRetorno400(), detalheRetorno400({{296, "320325"}}), trailerRetorno400},
         "Arquivo %1, linha 2, campo \"Data do crédito\": \"320325\" não é uma data"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.erro);
        const QString erro = ler(c.registros);
        // The file name goes into the expected text after the call, because ler is what sets it.
        EXPECT_EQ(erro, QString::fromUtf8(c.erro).arg(retorno.NomeArquivo));
        // A failed reading must leave no titles behind, not even partly filled ones.
        EXPECT_EQ(retorno.Titulos.Count(), 0);
    }
    // The engine hands a file to the bank of its header; the bank itself
    // refuses another's.
    const QStringList linhas{QString::fromLatin1(cabecalhoRetorno400({{77, "341"}})), QString::fromLatin1(detalheRetorno400()),
                             QString::fromLatin1(trailerRetorno400)};
    EXPECT_EQ(mensagemDe([&] { TBoletoBanco033().LerRetorno(retorno, linhas); }),
              QStringLiteral("Este não é um retorno de cobrança do banco 033 - BANESPA"));
    // Record length is checked too: "curta" has five characters, hence the 5 in the message.
    EXPECT_EQ(mensagemDe([&] { TBoletoBanco033().LerRetorno(retorno, {QStringLiteral("curta")}); }),
              QStringLiteral("Tamanho de registro inválido: 5"));
    // After refused readings the layout must stand at laOutro, so a caller does not take the
    // object for a CNAB 400 return.
    EXPECT_EQ(retorno.LayoutArquivo, laOutro);
}

// A stand-in for the bank: a liquidation per remittance detail, with the
// number, value and due date where the return has them.
TEST_F(Retorno033, Cnab400IdaEVolta)
{
    TBoletoRemessa remessa;
    preencherRemessa(remessa, laCNAB400);
    QList<QByteArray> resposta{cabecalhoRetorno400()};
    for (const QByteArray &linha : gravar(remessa, pasta)) {
        // Details start with "1"; header, messages and trailer start with 0, 2 and 9 and get no
        // answer. The offsets are the positions less one: 62 for the number at 63, 120 for the due
        // date at 121, 126 for the value at 127. In the return, due date and value move to 147 and
        // 153.
        if (linha.startsWith('1'))
            resposta << detalheRetorno400({{63, linha.mid(62, 8)}, {147, linha.mid(120, 6)}, {153, linha.mid(126, 13)}});
    }
    resposta << trailerRetorno400;
    ASSERT_EQ(ler(resposta), semErro);
    // Also shows that the message records of the first title did not turn into titles of their
    // own.
    ASSERT_EQ(retorno.Titulos.Count(), remessa.Titulos.Count());
    for (int i = 0; i < remessa.Titulos.Count(); ++i) {
        const TBoletoTitulo &lido = retorno.Titulos[i];
        const TBoletoTitulo &enviado = remessa.Titulos[i];
        // Looked up by its first seven characters, the digit left out.
        EXPECT_EQ(QString::number(lido.NossoNumero.left(7).toLongLong()), enviado.NossoNumero);
        EXPECT_EQ(lido.ValorDocumento, enviado.ValorDocumento);
        EXPECT_EQ(lido.DataVencimento, enviado.DataVencimento);
        EXPECT_EQ(lido.TipoOcorrencia, toRetornoLiquidado);
    }
}

// Every position from the bank's CNAB 240 tables.
TEST(Remessa033Cnab240, DoisTitulosGravadosCampoACampo)
{
    QTemporaryDir pasta;
    TBoletoRemessa remessa;
    preencherRemessa(remessa, laCNAB240);
    const QList<QByteArray> r = gravar(remessa, pasta);
    // Two headers, segments P and Q for each of the two titles, and two trailers. The informative
    // text adds no records in this layout.
    ASSERT_EQ(r.size(), 8);
    // Tax numbers are filled to 15 digits here against 14 in CNAB 400, and the type of person
    // takes one digit, not two.
    conferirRegistro(r[0],
                     {{1, "033"}, {4, "0000"}, {8, "0"}, {9, b(8)}, {17, "2"}, {18, "012345678000199"}, {33, "0357"},
                      {37, "00001234567"}, {48, b(25)}, {73, nomeCedente}, {103, "BANCO SANTANDER" + b(15)}, {133, b(10)},
                      {143, "1"}, {144, "02032025"}, {152, b(6)}, {158, "000007"}, {164, "040"}, {167, b(74)}},
                     "header de arquivo", 240);
    // The first title's instructions, 40 characters a field.
    conferirRegistro(r[1],
                     {{1, "033"}, {4, "0001"}, {8, "1"}, {9, "R"}, {10, "01"}, {12, b(2)}, {14, "030"}, {17, " "}, {18, "2"},
                      {19, "012345678000199"}, {34, b(20)}, {54, "0357"}, {58, "00001234567"}, {69, b(5)}, {74, nomeCedente},
                      {104, "NAO RECEBER APOS 30 DIAS DO VENCIMENTO  "}, {144, "COBRAR MULTA DE 2% APOS O VENCIMENTO    "},
                      {184, "00000007"}, {192, "02032025"}, {200, b(41)}},
                     "header de lote", 240);
    // Interest without a date: "1", eight zeros and 33 cents a day.
    const QByteArray zeros15 = b(15, '0');
    // Interest and discount are passed as blocks of 24 characters: a code, eight digits of date
    // and fifteen of value. Interest fills positions 118 to 141, discount 142 to 165.
    const auto segmentoP = [&](const char *sequencia, const char *numero, const QByteArray &seuNumero, const char *valor, const char *juros,
                               const char *desconto) {
        // The our-number field is twelve digits followed by the check digit, positions 45 to 57.
        // Both the account and its digit appear twice, at 23 and again at 33.
        return Posicoes{{1, "033"},       {4, "0001"},     {8, "3"},      {9, sequencia},   {14, "P"},       {15, " "},
                        {16, "01"},       {18, "0357"},    {22, "5"},     {23, "013001234"}, {32, "9"},    {33, "013001234"},
                        {42, "9"},        {43, b(2)},      {45, numero}, {58, "1"}, {59, "1"},    {60, "1"},
                        {61, b(2)},       {63, seuNumero + b(11)}, {78, "10032025"}, {86, valor}, {101, "0000"},
                        {105, "5"},       {106, " "},      {107, "02"},   {109, "N"},     {110, "01032025"}, {118, juros},
                        {142, desconto},  {166, zeros15},   {181, zeros15},  {196, seuNumero + b(21)}, {221, "0"}, {222, "00"}, {224, "2"},
                        {225, "000"},     {228, "00"},     {230, b(11)}};
    };
    conferirRegistro(r[2],
                     segmentoP("00001", "0000000001236", "1001", "000000000100000", "1" "00000000" "000000000000033",
                               "1" "05032025" "000000000001000"),
                     "segmento P", 240);
    // Both titles have the same payer, so the sequence number is all that changes between their Q
    // segments.
    const auto segmentoQ = [&](const char *sequencia) {
        return Posicoes{{1, "033"}, {4, "0001"}, {8, "3"}, {9, sequencia}, {14, "Q"}, {15, " "}, {16, "01"}, {18, "1"},
                        {19, "000012345678901"}, {34, "JOSE INQUILINO" + b(26)}, {74, "RUA DAS FLORES 120 APTO 3" + b(15)},
                        {114, "CENTRO" + b(9)}, {129, "01310100"}, {137, "SAO PAULO" + b(6)}, {152, "SP"}, {154, "0"},
                        {155, zeros15}, {170, b(40)}, {210, "000"}, {213, "000"}, {216, "000"}, {219, "000"}, {222, b(19)}};
    };
    conferirRegistro(r[3], segmentoQ("00002"), "segmento Q", 240);
    // No interest: "3" and zeros; no discount: "0" and zeros. Digit of
    // 0000124: 4.
    conferirRegistro(r[4],
                     segmentoP("00003", "0000000001244", "1002", "000000000123456", "3" "00000000" "000000000000000",
                               "0" "00000000" "000000000000000"),
                     "segmento P 2", 240);
    conferirRegistro(r[5], segmentoQ("00004"), "segmento Q 2", 240);
    // The batch count takes in its own header and trailer: 1 + 4 + 1 = 6.
    conferirRegistro(r[6], {{1, "033"}, {4, "0001"}, {8, "5"}, {9, b(9)}, {18, "000006"}, {24, b(217)}}, "trailer de lote", 240);
    // One batch and eight records in the file, this trailer included.
    conferirRegistro(r[7], {{1, "033"}, {4, "9999"}, {8, "9"}, {9, b(9)}, {18, "000001"}, {24, "000008"}, {30, b(211)}},
                     "trailer de arquivo", 240);
}

// Records are numbered as written, a write-off having no segment Q.
TEST(Remessa033Cnab240, SequenciasProtestoEBaixa)
{
    // The counts follow from the details: a batch has two records more and the file four more. A
    // write-off between registrations must not leave a gap, so P1 is followed by P2 and not P3.
    const struct {
        std::vector<TTipoOcorrencia> ocorrencias;
        const char *segmentos;  // letter and number of each detail
        const char *lote;
        const char *arquivo;
    } casos[] = {
        {{toRemessaRegistrar, toRemessaRegistrar, toRemessaRegistrar}, "P1Q2P3Q4P5Q6", "000008", "000010"},
        {{toRemessaBaixar, toRemessaRegistrar}, "P1P2Q3", "000005", "000007"},
        {{toRemessaRegistrar, toRemessaBaixar}, "P1Q2P3", "000005", "000007"},
    };
    QTemporaryDir pasta;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.segmentos);
        TBoletoRemessa remessa;
        remessa.LayoutArquivo = laCNAB240;
        for (size_t i = 0; i < c.ocorrencias.size(); ++i) {
            TBoletoTitulo t;
            tituloSantander(t);
            t.NossoNumero = QString::number(200 + i);
            t.TipoOcorrencia = c.ocorrencias[i];
            remessa.Titulos.Adicionar(t);
        }
        const QList<QByteArray> r = gravar(remessa, pasta);
        // The loop below leaves out two records at either end, so fewer than four would make no
        // sense.
        ASSERT_GE(r.size(), 4);
        QByteArray segmentos;
        // mid(13, 1) is the segment letter at position 14 and mid(8, 5) the sequence at 9 to 13;
        // toInt drops its zeros, so P with 00001 becomes P1.
        for (qsizetype i = 2; i < r.size() - 2; ++i)
            segmentos += r[i].mid(13, 1) + QByteArray::number(r[i].mid(8, 5).toInt());
        EXPECT_EQ(segmentos, c.segmentos);
        // Offset 17 is position 18, the batch count; offset 23 below is position 24, the file's
        // record count.
        EXPECT_EQ(r[r.size() - 2].mid(17, 6), c.lote);
        EXPECT_EQ(r.last().mid(23, 6), c.arquivo);
    }

    // Protest and write-off days after the due date (10/03/2025).
    const struct {
        QDate protesto;
        // An empty QDate stands for no write-off date.
        QDate baixa;
        // One digit for protest, two for its days, one for write-off, three for its days. Protest
        // on 20/03 and write-off on 15/03 give 1, 10, 1, 005. A date equal to the due date counts
        // as none: 0 and 00 for protest, 2 and 000 for write-off. 17/06 is 99 days on, the largest
        // protest term that fits.
        const char *campos;  // positions 221-227
    } prazos[] = {
        {QDate(2025, 3, 10), QDate(), "0002000"},
        {QDate(2025, 3, 20), QDate(2025, 3, 15), "1101005"},
        {QDate(2025, 6, 17), QDate(2025, 3, 10), "1992000"},
    };
    for (const auto &p : prazos) {
        SCOPED_TRACE(p.campos);
        TBoletoRemessa remessa;
        remessa.LayoutArquivo = laCNAB240;
        TBoletoTitulo t;
        tituloSantander(t);
        t.DataProtesto = p.protesto;
        t.DataBaixa = p.baixa;
        remessa.Titulos.Adicionar(t);
        const QList<QByteArray> r = gravar(remessa, pasta);
        // Two headers, P, Q and two trailers; r[2] is then the segment P.
        ASSERT_EQ(r.size(), 6);
        EXPECT_EQ(r[2].mid(220, 7), p.campos);
    }
}

TEST(Remessa033Cnab240, TitulosRecusados)
{
    const QString p = QStringLiteral("O título %1 não pode ser gravado no arquivo do banco 033 (layout CNAB240 remessa segmento P): o campo ");
    // As in CNAB 400, the second title is the one spoiled. From 10/03/2025 to 01/01/2028 are 1027
    // days, one digit more than the three positions for the write-off hold.
    const struct {
        std::function<void(TBoletoTitulo &)> mudar;
        QString erro;
    } casos[] = {
        // A hundred days would be written as 00 and protest on the due date.
        {[](TBoletoTitulo &t) { t.DataProtesto = QDate(2025, 6, 18); },
         p.arg(QStringLiteral("124")) + QStringLiteral("\"Dias de protesto\" não comporta 100 em 2 posições")},
        {[](TBoletoTitulo &t) { t.DataBaixa = QDate(2028, 1, 1); },
         p.arg(QStringLiteral("124")) + QStringLiteral("\"Dias para baixa\" não comporta 1027 em 3 posições")},
        {[](TBoletoTitulo &t) { t.TipoOcorrencia = toRemessaDebitarEmConta; },
         QStringLiteral("Ocorrência inválida em remessa - Nosso número: 124 / Seu número: 1002")},
        {[](TBoletoTitulo &t) { t.NossoNumero = QStringLiteral("12345678"); },
         QStringLiteral("Banco 033, título 12345678: o nosso número passa de 7 dígitos")},
    };
    QTemporaryDir pasta;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.erro.toStdString());
        TBoletoRemessa remessa;
        preencherRemessa(remessa, laCNAB240);
        c.mudar(remessa.Titulos[1]);
        QString erro;
        EXPECT_TRUE(gravar(remessa, pasta, &erro).isEmpty());
        EXPECT_EQ(erro, c.erro);
    }
    TBoletoRemessa remessa;
    preencherRemessa(remessa, laCNAB240);
    // Passed straight to the bank, whose wording for a foreign title differs from the one it uses
    // in CNAB 400.
    remessa.Titulos[1].Cedente.ContaBancaria.Banco.setCodigo(QStringLiteral("341"));
    QStringList linhas;
    EXPECT_EQ(mensagemDe([&] { TBoletoBanco033().GerarRemessa(remessa, linhas); }),
              QStringLiteral("O título (Nosso Número: 124) não pertence ao banco 033 (BANESPA)"));
    // An unsupported layout gives false without an error. The title of bank 341 is still in the
    // list, so the layout has to be looked at before the titles.
    remessa.LayoutArquivo = laOutro;
    EXPECT_FALSE(TBoletoBanco033().GerarRemessa(remessa, linhas));
}

// Shared by the CNAB 240 builders below; as in CNAB 400, the changes come last so that they win
// over the defaults.
QByteArray linha240(const Posicoes &base, const Posicoes &mudancas)
{
    Posicoes campos = base;
    campos.insert(campos.end(), mudancas.begin(), mudancas.end());
    return registroCom(campos, 240);
}

// Unlike in the remittance header, position 37 has the agency digit, followed by the account at 38
// and its digit at 47. The reader fills the beneficiary of the titles from here.
QByteArray cabecalhoRetorno240(const Posicoes &mudancas = {})
{
    return linha240({{1, "0330000"}, {8, "0"}, {17, "2"}, {18, "012345678000199"}, {33, "0357"}, {37, "5"}, {38, "013001234"},
                     {47, "9"}, {73, "IMOBILIARIA EXEMPLO LTDA"}, {143, "2"}, {144, "15032025"}, {158, "000042"}},
                    mudancas);
}

// "T01" at position 9 marks the batch as a collection return; with "C01" there the file is
// refused.
QByteArray loteRetorno240(const Posicoes &mudancas = {})
{
    return linha240({{1, "0330001"}, {8, "1"}, {9, "T01"}}, mudancas);
}

// A liquidation of 123-6: segment T, then U.
QByteArray segmentoT(const Posicoes &mudancas = {})
{
    // Segment T has the number, due date, value, payer and tariff. The check digit sits apart at
    // 53, which is why the number is read without it.
    return linha240({{1, "0330001"}, {8, "3"}, {9, "00001"}, {14, "T"}, {16, "06"}, {41, "000000000123"}, {53, "6"},
                     {55, "1001"}, {70, "10032025"}, {78, "000000000100000"}, {128, "1"}, {129, "000012345678901"},
                     {144, "JOSE INQUILINO"}, {194, "000000000000250"}, {209, "00"}},
                    mudancas);
}

QByteArray segmentoU(const Posicoes &mudancas = {})
{
    // Segment U completes the title of the T before it with interest, discount, rebate, tax, other
    // amounts and the two dates. The values match those of the CNAB 400 detail, so both readers
    // are held to the same results.
    return linha240({{1, "0330001"}, {8, "3"}, {9, "00002"}, {14, "U"}, {16, "06"}, {18, "000000000000132"}, {33, "000000000002000"},
                     {48, "000000000001000"}, {63, "000000000000038"}, {108, "000000000000011"}, {123, "000000000000099"},
                     {138, "14032025"}, {146, "17032025"}},
                    mudancas);
}

// These counts are fixed and do not follow the details passed to arquivo240; the reader accepts a
// file with nine of them all the same.
const QByteArray trailerLote240 = registroCom({{1, "0330001"}, {8, "5"}, {18, "000006"}}, 240);
const QByteArray trailerArquivo240 = registroCom({{1, "0339999"}, {8, "9"}, {18, "000001"}, {24, "000008"}}, 240);

QList<QByteArray> arquivo240(const QList<QByteArray> &detalhes)
{
    return QList<QByteArray>{cabecalhoRetorno240(), loteRetorno240()} + detalhes + QList<QByteArray>{trailerLote240, trailerArquivo240};
}

TEST_F(Retorno033, Cnab240SegmentosTEU)
{
    // A refusal with its motive, a liquidation without a credit date, and a
    // T followed by another T (the first keeps no U values).
    const QByteArray recusado = segmentoT({{16, "03"}, {41, "000000000124"}, {209, "08"}});
    // Eight zeros as credit date, the CNAB 240 form of a missing date.
    const QByteArray semCredito = segmentoU({{146, "00000000"}});
    const QByteArray soT = segmentoT({{41, "000000000125"}});
    ASSERT_EQ(ler(arquivo240({segmentoT(), segmentoU(), recusado, segmentoU({{16, "03"}}), segmentoT({{41, "000000000126"}}), semCredito,
                              soT, segmentoT({{41, "000000000127"}}), segmentoU()})),
              semErro);
    EXPECT_EQ(retorno.LayoutArquivo, laCNAB240);
    EXPECT_EQ(retorno.DataArquivo.date(), QDate(2025, 3, 15));
    EXPECT_EQ(retorno.NumeroArquivo, 42);
    // Nine segments, five titles: each T opens a title and a U adds to the open one. The order is
    // 123, 124, 126, 125, 127.
    ASSERT_EQ(retorno.Titulos.Count(), 5);

    const TBoletoTitulo &t = retorno.Titulos[0];
    EXPECT_EQ(t.NossoNumero, QStringLiteral("000000000123"));
    EXPECT_EQ(t.TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(t.DescricaoOcorrenciaOriginal, QStringLiteral("06-Liquidação"));
    EXPECT_EQ(t.SeuNumero, QStringLiteral("1001"));
    EXPECT_EQ(t.DataVencimento, QDate(2025, 3, 10));
    EXPECT_EQ(t.ValorDocumento, Reais("1.000,00"));
    EXPECT_EQ(t.ValorDespesaCobranca, Reais("2,50"));
    EXPECT_EQ(t.Sacado.TipoInscricao, tiPessoaFisica);
    // The field is taken as it stands, fifteen digits with leading zeros, so comparing it with a
    // stored eleven-digit number needs trimming first.
    EXPECT_EQ(t.Sacado.NumeroCPFCGC, QStringLiteral("000012345678901"));
    EXPECT_EQ(t.Sacado.Nome, QStringLiteral("JOSE INQUILINO"));
    EXPECT_EQ(t.ValorMoraJuros, Reais("1,32"));
    EXPECT_EQ(t.ValorDesconto, Reais("20,00"));
    EXPECT_EQ(t.ValorAbatimento, Reais("10,00"));
    EXPECT_EQ(t.ValorIOF, Reais("0,38"));
    EXPECT_EQ(t.ValorOutrasDespesas, Reais("0,11"));
    EXPECT_EQ(t.ValorOutrosCreditos, Reais("0,99"));
    EXPECT_EQ(t.DataOcorrencia, QDate(2025, 3, 14));
    EXPECT_EQ(t.DataCredito, QDate(2025, 3, 17));
    EXPECT_EQ(t.DataBaixa, QDate(2025, 3, 17));
    EXPECT_EQ(t.Cedente.TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(t.Cedente.NumeroCPFCGC, QStringLiteral("012345678000199"));
    EXPECT_EQ(t.Cedente.ContaBancaria.CodigoAgencia, QStringLiteral("0357"));
    EXPECT_EQ(t.Cedente.ContaBancaria.DigitoAgencia, QStringLiteral("5"));
    EXPECT_EQ(t.Cedente.ContaBancaria.NumeroConta, QStringLiteral("013001234"));
    EXPECT_EQ(t.Cedente.ContaBancaria.DigitoConta, QStringLiteral("9"));
    EXPECT_EQ(t.Cedente.Nome, QStringLiteral("IMOBILIARIA EXEMPLO LTDA"));
    EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Codigo(), QStringLiteral("033"));

    const TBoletoTitulo &r = retorno.Titulos[1];
    EXPECT_EQ(r.TipoOcorrencia, toRetornoRegistroRecusado);
    EXPECT_EQ(r.MotivoRejeicaoComando, QStringLiteral("08"));
    EXPECT_EQ(r.DescricaoMotivoRejeicaoComando, QStringLiteral("08-Nosso número inválido"));
    // The U of this refusal still has 17032025 as credit date, but a refused command gets none, as
    // in CNAB 400.
    EXPECT_FALSE(r.DataCredito.isValid());

    EXPECT_EQ(retorno.Titulos[2].TipoOcorrencia, toRetornoLiquidado);
    EXPECT_FALSE(retorno.Titulos[2].DataCredito.isValid());
    EXPECT_FALSE(retorno.Titulos[2].DataBaixa.isValid());

    EXPECT_EQ(retorno.Titulos[3].NossoNumero, QStringLiteral("000000000125"));
    // A T without its U keeps zero amounts and no occurrence date, and must not take over those of
    // the pair before it.
    EXPECT_EQ(retorno.Titulos[3].ValorMoraJuros, Currency());
    EXPECT_FALSE(retorno.Titulos[3].DataOcorrencia.isValid());
    EXPECT_EQ(retorno.Titulos[4].NossoNumero, QStringLiteral("000000000127"));
    // The lone T must not shift the pairing either: this U belongs to 127.
    EXPECT_EQ(retorno.Titulos[4].ValorMoraJuros, Reais("1,32"));
}

TEST_F(Retorno033, Cnab240Recusados)
{
    // 31022025 has the right form but is no day of the calendar, so digits alone are not enough
    // for a date. The last two cases spoil the batch header and the file header, whose messages
    // name no line.
    const struct {
        QList<QByteArray> registros;
        const char *erro;
    } casos[] = {
        {arquivo240({segmentoT({{78, "0000000001000X0"}}), segmentoU()}),
         "Arquivo %1, linha 3, campo \"Valor do título\": \"0000000001000X0\" não é um valor"},
        {arquivo240({segmentoT({{16, "A6"}}), segmentoU()}), "Arquivo %1, linha 3, campo \"Código de movimento\": \"A6\" não é um número"},
        {arquivo240({segmentoT(), segmentoU({{146, "31022025"}})}), "Arquivo %1, linha 4, campo \"Data do crédito\": \"31022025\" não é uma data"},
        {{cabecalhoRetorno240(), loteRetorno240({{9, "C01"}}), segmentoT(), segmentoU(), trailerLote240, trailerArquivo240},
         "Este não é um lote de retorno de cobrança"},
        {{cabecalhoRetorno240({{8, "1"}}), loteRetorno240(), segmentoT(), segmentoU(), trailerLote240, trailerArquivo240},
         "Este não é um registro HEADER válido para arquivo de retorno de cobrança com layout CNAB240"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.erro);
        const QString erro = ler(c.registros);
        // The messages without %1 come back from arg() unchanged, at the price of a Qt warning in
        // the output.
        EXPECT_EQ(erro, QString::fromUtf8(c.erro).arg(retorno.NomeArquivo));
        EXPECT_EQ(retorno.Titulos.Count(), 0);
    }
    QStringList linhas;
    for (const QByteArray &l : arquivo240({segmentoT(), segmentoU()}))
        linhas << QString::fromLatin1(l);
    // Overwrites positions 1 to 3 of the file header alone; the other records still say 033, so it
    // is the header that decides.
    linhas[0].replace(0, 3, QStringLiteral("341"));
    EXPECT_EQ(mensagemDe([&] { TBoletoBanco033().LerRetorno(retorno, linhas); }),
              QStringLiteral("Este não é um retorno de cobrança do banco 033 - BANESPA"));
}

// A stand-in for the bank answers each segment P with a liquidation.
TEST_F(Retorno033, Cnab240IdaEVolta)
{
    TBoletoRemessa remessa;
    preencherRemessa(remessa, laCNAB240);
    QList<QByteArray> detalhes;
    for (const QByteArray &linha : gravar(remessa, pasta)) {
        // Segment P alone has number, digit, due date and value, so Q needs no answer. Offsets 44,
        // 56, 77 and 85 are positions 45, 57, 78 and 86, which go to 41, 53, 70 and 78 of segment
        // T.
        if (linha.mid(13, 1) == "P")
            detalhes << segmentoT({{41, linha.mid(44, 12)}, {53, linha.mid(56, 1)}, {70, linha.mid(77, 8)}, {78, linha.mid(85, 15)}})
                     << segmentoU();
    }
    ASSERT_EQ(ler(arquivo240(detalhes)), semErro);
    ASSERT_EQ(retorno.Titulos.Count(), remessa.Titulos.Count());
    for (int i = 0; i < remessa.Titulos.Count(); ++i) {
        const TBoletoTitulo &lido = retorno.Titulos[i];
        const TBoletoTitulo &enviado = remessa.Titulos[i];
        // The whole field converts, 000000000123 to 123, with no digit to cut off as in the CNAB
        // 400 round trip.
        EXPECT_EQ(QString::number(lido.NossoNumero.toLongLong()), enviado.NossoNumero);
        EXPECT_EQ(lido.ValorDocumento, enviado.ValorDocumento);
        EXPECT_EQ(lido.DataVencimento, enviado.DataVencimento);
        EXPECT_EQ(lido.TipoOcorrencia, toRetornoLiquidado);
    }
}

} // namespace banco033_cnab_teste

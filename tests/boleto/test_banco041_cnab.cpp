/*
 * Checks what bank 041 writes and reads in its two CNAB layouts, of 240 and 400 columns. The
 * remittance tests fill a TBoletoRemessa with two known titles, write it to a temporary folder,
 * read the file back and compare the records field by field, or expect an exact refusal text. The
 * return tests go the other way: small builders assemble bank records, the Retorno041 fixture puts
 * them on disk and LerRetorno turns them into titles. The last test joins both directions by
 * answering a remittance it has just written. Field positions count from 1, while QByteArray::mid
 * counts from 0.
 */
#include "ArquivoTeste.h"
#include "MensagemBoleto.h"
#include "RegistrosCnab.h"
#include "Reais.h"

#include "boleto/UBoletoRemessa.h"
#include "boleto/UBoletoTitulo.h"
#include "boleto/bancos/UCob041.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace cnabteste;

namespace banco041_cnab_teste {

// What mensagemDe gives when the call it runs raises nothing. Comparing against this text, and not
// a flag, makes a failing test print the real error message.
const QString semErro = QStringLiteral("(sem erro)");

// Filler whose width can be read off, so that neighbouring positions can be checked by adding:
// "BANRISUL" and b(22) at 103 take 30 columns, and the next field starts at 133.
QByteArray b(int n, char c = ' ')
{
    return QByteArray(n, c);
}

// Agency 1102-3 (four digits), account 0601234-5, beneficiary code
// 1234567-8, our-number 123 (digits 00).
void tituloBanrisul(TBoletoTitulo &t)
{
    // The records are expected in capitals without accents, so this name must come out as
    // IMOBILIARIA EXEMPLO LTDA. The payer's "José" and the instruction "Linha três" go through the
    // same change.
    t.Cedente.Nome = QStringLiteral("Imobiliária Exemplo Ltda");
    t.Cedente.TipoInscricao = tiPessoaJuridica;
    t.Cedente.NumeroCPFCGC = QStringLiteral("12345678000199");
    t.Cedente.CodigoCedente = QStringLiteral("1234567");
    t.Cedente.DigitoCodigoCedente = QStringLiteral("8");
    TBoletoContaBancaria &conta = t.Cedente.ContaBancaria;
    conta.Banco.setCodigo(QStringLiteral("041"));
    conta.CodigoAgencia = QStringLiteral("1102");
    conta.DigitoAgencia = QStringLiteral("3");
    conta.NumeroConta = QStringLiteral("0601234");
    conta.DigitoConta = QStringLiteral("5");
    t.NossoNumero = QStringLiteral("123");
    t.SeuNumero = QStringLiteral("1001");
    t.EspecieDocumento = edRecibo;
    t.DataDocumento = QDate(2025, 3, 1);
    t.DataVencimento = QDate(2025, 3, 10);
    t.ValorDocumento = Reais("1.000,00");
    t.Sacado.TipoInscricao = tiPessoaFisica;
    t.Sacado.NumeroCPFCGC = QStringLiteral("12345678901");
    t.Sacado.Nome = QStringLiteral("José Inquilino");
    t.Sacado.Endereco.Rua = QStringLiteral("Rua das Flores");
    t.Sacado.Endereco.Numero = QStringLiteral("120");
    t.Sacado.Endereco.Complemento = QStringLiteral("Apto 3");
    t.Sacado.Endereco.Bairro = QStringLiteral("Centro");
    t.Sacado.Endereco.CEP = QStringLiteral("90010100");
    t.Sacado.Endereco.Cidade = QStringLiteral("Porto Alegre");
    t.Sacado.Endereco.Estado = QStringLiteral("RS");
}

// The first title with interest, a fine of 2 % three days after the due
// date and four instruction lines; the second a write-off of our-number 16.
void preencherRemessa(TBoletoRemessa &r, TLayoutArquivo layout)
{
    r.LayoutArquivo = layout;
    r.TipoMovimento = tmRemessaTeste;
    r.NumeroArquivo = 7;
    r.DataArquivo = QDateTime(QDate(2025, 3, 2), QTime(9, 30, 15));
    TBoletoTitulo t;
    tituloBanrisul(t);
    // 0,033 % of 1.000,00 is 0,33, the 33 cents that both layouts expect. On the way out the field
    // is a percentage, whereas the return tests read an amount of money from it.
    t.ValorMoraJuros = Reais("0,033");  // per cent a day
    t.PercentualMulta = QStringLiteral("2,00");
    t.DataMulta = QDate(2025, 3, 13);
    // Four lines are one more than a CNAB 400 message record holds, so this title needs two of
    // those records. In CNAB 240 the lines add no record: the test there expects just segments P
    // and Q for each title.
    t.Instrucoes = {QStringLiteral("Linha um"), QStringLiteral("Linha dois"), QStringLiteral("Linha três"), QStringLiteral("Linha quatro")};
    r.Titulos.Adicionar(t);

    // Starts from a fresh title, so interest, fine and instruction lines do not carry over and the
    // records show how absent values are written. Tests that need a bad title spoil this one, at
    // index 1, and leave the first as it is.
    TBoletoTitulo segundo;
    tituloBanrisul(segundo);
    // The check digits of 16 are 78, which stand out from the zeros around them. Those of 123 are
    // 00 and could not be told from padding.
    segundo.NossoNumero = QStringLiteral("16");
    segundo.SeuNumero = QStringLiteral("1002");
    segundo.TipoOcorrencia = toRemessaBaixar;
    segundo.ValorDocumento = Reais("1.234,56");
    r.Titulos.Adicionar(segundo);
}

// Writes the remittance and gives back its records without line breaks. With no erro pointer an
// error fails the test at once; with one, the message is handed to the caller to compare. The list
// is empty when no file was produced.
QList<QByteArray> gravar(TBoletoRemessa &r, const QTemporaryDir &pasta, QString *erro = nullptr)
{
    r.NomeArquivo = pasta.filePath(QStringLiteral("REMESSA.REM"));
    // Callers reuse one folder for several cases. Without this removal, a file left by an earlier
    // case would pass for the output of a remittance that was refused.
    QFile::remove(r.NomeArquivo);
    const QString mensagem = mensagemDe([&] { r.GerarRemessa(); });
    if (erro)
        *erro = mensagem;
    else {
        EXPECT_EQ(mensagem.toStdString(), semErro.toStdString());
    }
    if (!QFile::exists(r.NomeArquivo))
        return {};
    // The split on the line feed leaves one empty piece at the end if the last record is closed by
    // a line break. The next line checks for it and takes it away, so the list holds records
    // alone.
    QList<QByteArray> linhas = LerArquivo(r.NomeArquivo).split('\n');
    EXPECT_EQ(linhas.takeLast(), QByteArray());
    for (QByteArray &l : linhas) {
        // Records must end in CR LF. The CR that the split leaves behind is cut, or each record
        // would be one column too long for the width that conferirRegistro checks.
        EXPECT_TRUE(l.endsWith('\r'));
        l.chop(1);
    }
    return linhas;
}

// Thirty columns, the width of the name field in both layouts: 24 characters of text and six
// blanks.
const QByteArray nomeCedente = "IMOBILIARIA EXEMPLO LTDA      ";
const QByteArray zeros15 = b(15, '0');

// Every position from the bank's CNAB 240 tables.
TEST(Remessa041Cnab240, DoisTitulosGravadosCampoACampo)
{
    QTemporaryDir pasta;
    TBoletoRemessa remessa;
    preencherRemessa(remessa, laCNAB240);
    const QList<QByteArray> r = gravar(remessa, pasta);
    // Eight records: file header, batch header, a P and a Q segment for each of the two titles,
    // batch trailer and file trailer. The check has to be an ASSERT, because the indexes below
    // would otherwise run past the end of a shorter list.
    ASSERT_EQ(r.size(), 8);
    // The agency's last three digits in the file header, a test remittance
    // marked as one.
    conferirRegistro(r[0],
                     {{1, "041"}, {4, "0000"}, {8, "0"}, {9, b(9)}, {18, "2"}, {19, "12345678000199"}, {33, "0"},
                      {34, "1234567000000000000"}, {53, "00"}, {55, "102"}, {58, " "}, {59, "000000601234"}, {71, "5"},
                      {72, " "}, {73, nomeCedente}, {103, "BANRISUL" + b(22)}, {133, b(10)}, {143, "1"}, {144, "02032025"},
                      {152, "093015"}, {158, "000007"}, {164, "040"}, {167, "00000"}, {172, b(20)}, {192, "REMESSA-TESTE" + b(7)},
                      {212, b(29)}},
                     "header de arquivo", 240);
    // Digit of 1102 and 00601234 by modulo 11: 85, r = 8, 3.
    conferirRegistro(r[1],
                     {{1, "041"}, {4, "0001"}, {8, "1"}, {9, "R"}, {10, "01"}, {12, "00"}, {14, "020"}, {17, " "}, {18, "2"},
                      {19, "012345678000199"}, {34, "0"}, {35, "1234567000000000000"}, {54, "01102"}, {59, "3"},
                      {60, "000000601234"}, {72, "5"}, {73, "3"}, {74, nomeCedente}, {104, b(80)}, {184, "00000007"},
                      {192, "02032025"}, {200, "02032025"}, {208, b(33)}},
                     "header de lote", 240);
    // Digit of 01102 and 000000601234: 101, r = 2, 9. The our-number fitted
    // to eight, its two digits, zeros to the right; 33 cents of interest a
    // day; the due date where no discount is.
    const auto segmentoP = [&](const char *sequencia, const char *movimento, const char *numero, const char *seuNumero, const char *valor,
                               const char *juros) {
        // The parameters are the fields in which the two titles differ; the rest must be equal.
        // The interest argument fills 118 to 141 in one piece: a code, an eight-digit date and a
        // fifteen-digit amount. The title with interest has code 1 and 33 cents, the one without
        // has code 4 and zeros.
        return Posicoes{{1, "041"},       {4, "0001"},   {8, "3"},       {9, sequencia},  {14, "P"},     {15, " "},
                        {16, movimento},  {18, "01102"}, {23, "3"},      {24, "000000601234"}, {36, "5"}, {37, "9"},
                        {38, numero},     {58, "1"},     {59, "1"},      {60, "2"},       {61, "22"},    {63, seuNumero},
                        {78, "10032025"}, {86, valor},   {101, "00000"}, {106, "0"},      {107, "17"},   {109, "N"},
                        {110, "01032025"}, {118, juros}, {142, "0"},     {143, "10032025"}, {151, zeros15}, {166, zeros15},
                        {181, zeros15},   {196, QByteArray(seuNumero).right(4) + b(21)}, {221, "3"}, {222, "00"}, {224, "2"},
                        {225, "000"},     {228, "09"},   {230, b(11)}};
    };
    conferirRegistro(r[2],
                     segmentoP("00001", "01", "00000123000000000000", "000000000001001", "000000000100000",
                               "1" "00000000" "000000000000033"),
                     "segmento P 1", 240);
    const auto segmentoQ = [&](const char *sequencia, const char *movimento) {
        // Street, number and complement share one field of 40 columns: 25 characters here and 15
        // blanks. The eleven-digit CPF is filled with zeros on the left to fifteen.
        return Posicoes{{1, "041"}, {4, "0001"}, {8, "3"}, {9, sequencia}, {14, "Q"}, {15, " "}, {16, movimento}, {18, "1"},
                        {19, "000012345678901"}, {34, "JOSE INQUILINO" + b(26)}, {74, "RUA DAS FLORES 120 APTO 3" + b(15)},
                        {114, "CENTRO" + b(9)}, {129, "90010100"}, {137, "PORTO ALEGRE" + b(3)}, {152, "RS"}, {154, "0"},
                        {155, zeros15}, {170, b(71)}};
    };
    conferirRegistro(r[3], segmentoQ("00002", "01"), "segmento Q 1", 240);
    // A write-off keeps its segment Q.
    conferirRegistro(r[4],
                     segmentoP("00003", "02", "00000016780000000000", "000000000001002", "000000000123456", "4" "00000000" "000000000000000"),
                     "segmento P 2", 240);
    conferirRegistro(r[5], segmentoQ("00004", "02"), "segmento Q 2", 240);
    // The 6 counts the batch with its own header and trailer: 1 + 4 segments + 1.
    conferirRegistro(r[6], {{1, "041"}, {4, "0001"}, {8, "5"}, {9, b(9)}, {18, "000006"}, {24, b(84, '0')}, {108, b(133)}},
                     "trailer de lote", 240);
    // The 8 counts every line of the file, this trailer included, and the 1 before it is the
    // number of batches.
    conferirRegistro(r[7], {{1, "041"}, {4, "9999"}, {8, "9"}, {9, b(9)}, {18, "000001"}, {24, "000008"}, {30, b(211)}},
                     "trailer de arquivo", 240);
}

TEST(Remessa041Cnab240, TitulosRecusados)
{
    const QString p = QStringLiteral("O título %1 não pode ser gravado no arquivo do banco 041 (layout CNAB240 remessa segmento P): o campo ");
    // Each case spoils one thing in the second title and names the whole message expected. In the
    // last, 18/06 is 100 days after the due date of 10/03 (21 + 30 + 31 + 18), one more than two
    // digits can hold.
    const struct {
        std::function<void(TBoletoTitulo &)> mudar;
        QString erro;
    } casos[] = {
        {[](TBoletoTitulo &t) { t.TipoOcorrencia = toRemessaConcederDesconto; },
         QStringLiteral("Ocorrência inválida em remessa - Nosso número: 16 / Seu número: 1002")},
        {[](TBoletoTitulo &t) { t.TipoOcorrencia = toRemessaDispensarJuros; },
         QStringLiteral("Ocorrência inválida em remessa - Nosso número: 16 / Seu número: 1002")},
        {[](TBoletoTitulo &t) { t.NossoNumero = QStringLiteral("100000016"); },
         QStringLiteral("Banco 041, título 100000016: o nosso número passa de 8 dígitos")},
        {[](TBoletoTitulo &t) { t.DataProtesto = QDate(2025, 6, 18); },
         p.arg(QStringLiteral("16")) + QStringLiteral("\"Dias de protesto\" não comporta 100 em 2 posições")},
    };
    QTemporaryDir pasta;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.erro.toStdString());
        TBoletoRemessa remessa;
        preencherRemessa(remessa, laCNAB240);
        c.mudar(remessa.Titulos[1]);
        QString erro;
        // An empty list means that no file exists after the refusal, so not even the records of
        // the good first title were left on disk.
        EXPECT_TRUE(gravar(remessa, pasta, &erro).isEmpty());
        EXPECT_EQ(erro, c.erro);
    }
    TBoletoRemessa remessa;
    preencherRemessa(remessa, laCNAB240);
    // From here on the bank class is called directly with a list of lines, so no file is involved
    // and the refusal comes from the class itself.
    remessa.Titulos[1].Cedente.ContaBancaria.Banco.setCodigo(QStringLiteral("033"));
    QStringList linhas;
    EXPECT_EQ(mensagemDe([&] { TBoletoBanco041().GerarRemessa(remessa, linhas); }),
              QStringLiteral("O título (Nosso Número: 16) não pertence ao banco 041 (BANRISUL)"));
    // A layout this bank does not write is answered with false and no message. The second title
    // still belongs to bank 033 at this point, so the layout has to be looked at before the titles
    // are.
    remessa.LayoutArquivo = laOutro;
    EXPECT_FALSE(TBoletoBanco041().GerarRemessa(remessa, linhas));
}

// Every position from the bank's CNAB 400 tables.
TEST(Remessa041Cnab400, DoisTitulosGravadosCampoACampo)
{
    QTemporaryDir pasta;
    TBoletoRemessa remessa;
    preencherRemessa(remessa, laCNAB400);
    const QList<QByteArray> r = gravar(remessa, pasta);
    // Seven records: header, first title with two message records, second title with one, trailer.
    ASSERT_EQ(r.size(), 7);
    // Agency 1102 followed by the beneficiary code with its digit, filled to nine: 0, 1234567, 8.
    // It takes columns 18 to 30 of a detail.
    const QByteArray codigo = "1102012345678";
    conferirRegistro(r[0],
                     {{1, "01REMESSA"}, {10, b(17)}, {27, codigo}, {40, b(7)}, {47, nomeCedente}, {77, "041BANRISUL"}, {88, b(7)},
                      {95, "020325"}, {101, b(294)}, {395, "000001"}},
                     "header");
    // Fine 2 % three days after the due date: "020" "03"; interest 33 cents.
    const auto detalhe = [&](const char *numero, const char *movimento, const char *seuNumero, const char *valor, const char *juros,
                             const char *multa, const char *sequencia) {
        // The title's own number appears twice, at 38 in 25 columns and at 111 in ten, both filled
        // with blanks on the right. In CNAB 240 the same number at 63 is filled with zeros on the
        // left.
        return Posicoes{{1, "1"},          {2, b(16)},        {18, codigo},          {31, b(7)},       {38, QByteArray(seuNumero) + b(21)},
                        {63, numero},      {73, b(35)},       {108, "1"},            {109, movimento}, {111, QByteArray(seuNumero) + b(6)},
                        {121, "100325"},   {127, valor},      {140, "041"},          {143, b(5)},      {148, "08"},
                        {150, "N"},        {151, "010325"},   {157, "18"},           {159, b(2)},      {161, "0"},
                        {162, juros},      {174, "000000"},   {180, b(13, '0')},     {193, b(13, '0')}, {206, b(13, '0')},
                        {219, "01"},       {221, "00012345678901"}, {235, "JOSE INQUILINO" + b(21)}, {270, b(5)},
                        {275, "RUA DAS FLORES 120 APTO 3" + b(15)}, {315, b(7)}, {322, multa}, {327, "90010100"},
                        {335, "PORTO ALEGRE" + b(3)}, {350, "RS"}, {352, b(43)}, {395, sequencia}};
    };
    const auto mensagem = [&](const char *numero, const char *seuNumero, const QByteArray &l1, const QByteArray &l2, const QByteArray &l3,
                              const char *sequencia) {
        // Each of the three texts takes 91 columns, a blank and 90 characters, which gives the
        // starts 111, 202 and 293 and leaves the closing blanks at 384. The our-number and the
        // title's number are repeated from the detail.
        return Posicoes{{1, "1"},      {2, "02"},   {4, "12345678000199"}, {18, codigo}, {31, b(7)},  {38, QByteArray(seuNumero) + b(21)},
                        {63, numero},  {73, b(35)}, {108, "1"},            {109, "98"},  {111, " "},  {112, l1},
                        {202, " "},    {203, l2},   {293, " "},            {294, l3},    {384, b(11)}, {395, sequencia}};
    };
    const auto linha = [](const char *texto) { return QByteArray(texto) + b(90 - int(qstrlen(texto))); };
    conferirRegistro(r[1], detalhe("0000012300", "01", "1001", "0000000100000", "000000000033", "02003", "000002"), "detalhe 1");
    // Four lines: two records, the second with line four and two blanks.
    conferirRegistro(r[2], mensagem("0000012300", "1001", linha("LINHA UM"), linha("LINHA DOIS"), linha("LINHA TRES"), "000003"),
                     "mensagem 1");
    conferirRegistro(r[3], mensagem("0000012300", "1001", linha("LINHA QUATRO"), b(90), b(90), "000004"), "mensagem 2");
    // No fine: "00000"; no lines: one blank record.
    conferirRegistro(r[4], detalhe("0000001678", "02", "1002", "0000000123456", "000000000000", "00000", "000005"), "detalhe 2");
    conferirRegistro(r[5], mensagem("0000001678", "1002", b(90), b(90), b(90), "000006"), "mensagem vazia");
    // The trailer adds up the titles' face values: 1.000,00 + 1.234,56 = 2.234,56, written in
    // cents as 223456. The write-off counts in the sum too.
    conferirRegistro(r[6], {{1, "9"}, {2, b(26)}, {28, "0000000223456"}, {41, b(354)}, {395, "000007"}}, "trailer");
}

TEST(Remessa041Cnab400, MultaELinhas)
{
    // The first two cases have no percentage, or a fine date equal to the due date, and either
    // gives five zeros. In the third, 2,5 % becomes 025 and one day becomes 01. Message records
    // are the lines divided by three, rounded up: 6 lines need 2, 7 need 3, and 3 fit in 1.
    const struct {
        const char *percentual;
        QDate multa;
        int linhas;
        const char *campos;  // 322-326
        int mensagens;
    } casos[] = {
        {"", QDate(2025, 3, 13), 6, "00000", 2},
        {"2", QDate(2025, 3, 10), 7, "00000", 3},
        {"2,5", QDate(2025, 3, 11), 3, "02501", 1},
    };
    QTemporaryDir pasta;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.campos);
        TBoletoRemessa remessa;
        remessa.LayoutArquivo = laCNAB400;
        TBoletoTitulo t;
        tituloBanrisul(t);
        t.PercentualMulta = QString::fromLatin1(c.percentual);
        t.DataMulta = c.multa;
        for (int i = 0; i < c.linhas; ++i)
            t.Instrucoes << QStringLiteral("Linha %1").arg(i + 1);
        remessa.Titulos.Adicionar(t);
        const QList<QByteArray> r = gravar(remessa, pasta);
        // Header, detail and trailer make the 3; the message records lie between detail and
        // trailer, from index 2 on.
        ASSERT_EQ(r.size(), 3 + c.mensagens);
        EXPECT_EQ(r[1].mid(321, 5), c.campos);
        for (int i = 0; i < c.mensagens; ++i)
            EXPECT_EQ(r[2 + i].mid(108, 2), "98");
    }
}

TEST(Remessa041Cnab400, TitulosRecusados)
{
    const QString d = QStringLiteral("O título %1 não pode ser gravado no arquivo do banco 041 (layout CNAB400 remessa detalhe): o campo ");
    const struct {
        std::function<void(TBoletoTitulo &)> mudar;
        QString erro;
    } casos[] = {
        {[](TBoletoTitulo &t) { t.TipoOcorrencia = toRemessaConcederDesconto; },
         QStringLiteral("Ocorrência inválida em remessa - Nosso número: 16 / Seu número: 1002")},
        {[](TBoletoTitulo &t) { t.NossoNumero = QStringLiteral("100000016"); },
         QStringLiteral("Banco 041, título 100000016: o nosso número passa de 8 dígitos")},
        {[](TBoletoTitulo &t) {
             // The second title starts with neither a percentage nor a fine date. Both are set
             // because a fine that does not start after the due date is written as zeros, as
             // MultaELinhas shows.
             t.PercentualMulta = QStringLiteral("dois");
             t.DataMulta = QDate(2025, 3, 13);
         },
         d.arg(QStringLiteral("16")) + QStringLiteral("\"Multa\" não aceita \"dois\": não é um número")},
        // A fine of 100 % would not fit three digits; 100 days not two.
        {[](TBoletoTitulo &t) {
             t.PercentualMulta = QStringLiteral("100");
             t.DataMulta = QDate(2025, 3, 13);
         },
         d.arg(QStringLiteral("16")) + QStringLiteral("\"Multa\" não comporta 100,00 em 3 posições")},
        {[](TBoletoTitulo &t) {
             // 2 % is acceptable here, so the error can come from the days alone: 18/06 is 100
             // days after the due date.
             t.PercentualMulta = QStringLiteral("2");
             t.DataMulta = QDate(2025, 6, 18);
         },
         d.arg(QStringLiteral("16")) + QStringLiteral("\"Dias de multa\" não comporta 100 em 2 posições")},
    };
    QTemporaryDir pasta;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.erro.toStdString());
        TBoletoRemessa remessa;
        preencherRemessa(remessa, laCNAB400);
        c.mudar(remessa.Titulos[1]);
        QString erro;
        EXPECT_TRUE(gravar(remessa, pasta, &erro).isEmpty());
        EXPECT_EQ(erro, c.erro);
    }
}

// Holds the folder and the remittance object that receives the titles. GoogleTest builds a new
// fixture for each TEST_F, but within one test retorno is reused by successive reads.
class Retorno041 : public ::testing::Test
{
protected:
    QTemporaryDir pasta;
    TBoletoRemessa retorno;

    // Closes every record with CR LF, the last one too, writes them to one fixed name and returns
    // the message of the read. The layout is not set here; the CNAB 400 test expects the read
    // itself to have put it into retorno.
    QString ler(const QList<QByteArray> &registros)
    {
        QByteArray conteudo;
        for (const QByteArray &r : registros)
            conteudo += r + "\r\n";
        retorno.NomeArquivo = pasta.filePath(QStringLiteral("RET041.TXT"));
        GravarArquivo(retorno.NomeArquivo, conteudo);
        return mensagemDe([&] { retorno.LerRetorno(); });
    }
};

// Builds a record from a base and a list of changes. The changes are appended, so they win as long
// as registroCom writes the fields in order. A change may cover part of a field: "69" at 99 turns
// the date 150399 at 95 into 150369.
QByteArray linha(const Posicoes &base, const Posicoes &mudancas, int tamanho)
{
    Posicoes campos = base;
    campos.insert(campos.end(), mudancas.begin(), mudancas.end());
    return registroCom(campos, tamanho);
}

QByteArray cabecalhoRetorno240(const Posicoes &mudancas = {})
{
    return linha({{1, "0410000"}, {8, "0"}, {18, "2"}, {19, "12345678000199"}, {33, "000000001234567"}, {48, "8"}, {53, "01102"},
                  {58, "3"}, {59, "000000601234"}, {71, "5"}, {73, "IMOBILIARIA EXEMPLO LTDA"}, {143, "2"}},
                 mudancas, 240);
}

// The file number and date are given here and not in the file header, so the 42 and 15/03/2025
// expected after a read can have come from this record alone.
QByteArray loteRetorno240() { return linha({{1, "0410001"}, {8, "1"}, {9, "T01"}, {184, "00000042"}, {192, "15032025"}}, {}, 240); }

// A liquidation of our-number 123 (digits 00): segment T, then U.
QByteArray segmentoT(const Posicoes &mudancas = {})
{
    return linha({{1, "0410001"}, {8, "3"}, {9, "00001"}, {14, "T"}, {16, "06"}, {38, "00000123000000000000"}, {59, "1001"},
                  {74, "10032025"}, {82, "000000000100000"}, {133, "1"}, {135, "00012345678901"}, {149, "JOSE INQUILINO"},
                  {199, "000000000000250"}, {214, "00"}},
                 mudancas, 240);
}

QByteArray segmentoU(const Posicoes &mudancas = {})
{
    // Amounts are fifteen digits with the last two as cents: 132 at 18 is read as 1,32 of interest
    // and 99 at 123 as 0,99 of other credits.
    return linha({{1, "0410001"}, {8, "3"}, {9, "00002"}, {14, "U"}, {16, "06"}, {18, "000000000000132"}, {33, "000000000002000"},
                  {48, "000000000001000"}, {63, "000000000000038"}, {108, "000000000000011"}, {123, "000000000000099"},
                  {138, "14032025"}, {146, "17032025"}},
                 mudancas, 240);
}

QList<QByteArray> arquivo240(const QList<QByteArray> &detalhes)
{
    return QList<QByteArray>{cabecalhoRetorno240(), loteRetorno240()} + detalhes
        + QList<QByteArray>{linha({{1, "0410001"}, {8, "5"}}, {}, 240), linha({{1, "0419999"}, {8, "9"}}, {}, 240)};
}

TEST_F(Retorno041, Cnab240SegmentosTEU)
{
    // Refusals with a motive the list has and one it lacks; an occurrence
    // that is no number; a number of six digits.
    ASSERT_EQ(ler(arquivo240({segmentoT(), segmentoU(), segmentoT({{16, "03"}, {214, "08"}}), segmentoU({{16, "03"}}),
                              segmentoT({{16, "26"}, {214, "99"}}), segmentoT({{16, "0A"}}), segmentoT({{38, "00123456530000000000"}}),
                              segmentoU({{146, "00000000"}})})),
              semErro);
    EXPECT_EQ(retorno.NumeroArquivo, 42);
    EXPECT_EQ(retorno.DataArquivo.date(), QDate(2025, 3, 15));
    // Eight segments make five titles: each T opens one and a U completes the T before it. The
    // third and fourth T have no U and still count.
    ASSERT_EQ(retorno.Titulos.Count(), 5);

    const TBoletoTitulo &t = retorno.Titulos[0];
    // The first eight of the twenty columns at 38, without the check digits that follow. The
    // leading zeros stay, so a comparison with a number stored without them has to strip them
    // first.
    EXPECT_EQ(t.NossoNumero, QStringLiteral("00000123"));
    EXPECT_EQ(t.TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(t.OcorrenciaOriginal, QStringLiteral("06"));
    // Columns 214 and 215 hold "00" in this record, but a liquidation is no refusal and its motive
    // stays empty.
    EXPECT_EQ(t.MotivoRejeicaoComando, QString());
    EXPECT_EQ(t.SeuNumero, QStringLiteral("1001"));
    EXPECT_EQ(t.DataVencimento, QDate(2025, 3, 10));
    EXPECT_EQ(t.ValorDocumento, Reais("1.000,00"));
    EXPECT_EQ(t.ValorDespesaCobranca, Reais("2,50"));
    EXPECT_EQ(t.Sacado.NumeroCPFCGC, QStringLiteral("00012345678901"));
    EXPECT_EQ(t.Sacado.Nome, QStringLiteral("JOSE INQUILINO"));
    EXPECT_EQ(t.ValorMoraJuros, Reais("1,32"));
    EXPECT_EQ(t.ValorOutrosCreditos, Reais("0,99"));
    EXPECT_EQ(t.DataOcorrencia, QDate(2025, 3, 14));
    EXPECT_EQ(t.DataCredito, QDate(2025, 3, 17));
    EXPECT_FALSE(t.DataBaixa.isValid());
    // Taken from the file header, whose fifteen columns are kept with their zeros; the return is
    // not cut down to the seven digits used in the remittance.
    EXPECT_EQ(t.Cedente.CodigoCedente, QStringLiteral("000000001234567"));
    EXPECT_EQ(t.Cedente.DigitoCodigoCedente, QStringLiteral("8"));
    EXPECT_EQ(t.Cedente.ContaBancaria.CodigoAgencia, QStringLiteral("01102"));
    EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Codigo(), QStringLiteral("041"));

    EXPECT_EQ(retorno.Titulos[1].TipoOcorrencia, toRetornoRegistroRecusado);
    EXPECT_EQ(retorno.Titulos[1].MotivoRejeicaoComando, QStringLiteral("08 - Nosso numero invalido"));
    EXPECT_EQ(retorno.Titulos[2].TipoOcorrencia, toRetornoComandoRecusado);
    EXPECT_EQ(retorno.Titulos[2].MotivoRejeicaoComando, QStringLiteral("99 - Outros motivos"));
    EXPECT_EQ(retorno.Titulos[3].TipoOcorrencia, toRetornoOutrasOcorrencias);
    // The field reads 00123456, then the digits 53, then zeros; just the first eight are kept.
    EXPECT_EQ(retorno.Titulos[4].NossoNumero, QStringLiteral("00123456"));
    // A date of eight zeros leaves the credit date unset and is no error.
    EXPECT_FALSE(retorno.Titulos[4].DataCredito.isValid());
}

TEST_F(Retorno041, Cnab240Recusados)
{
    const struct {
        QList<QByteArray> registros;
        const char *erro;
    } casos[] = {
        {arquivo240({segmentoT({{16, "03"}, {214, "0A"}}), segmentoU()}), "Arquivo %1, linha 3, campo \"Motivo\": \"0A\" não é um número"},
        {arquivo240({segmentoT({{82, "0000000001000X0"}}), segmentoU()}),
         "Arquivo %1, linha 3, campo \"Valor do título\": \"0000000001000X0\" não é um valor"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.erro);
        const QString erro = ler(c.registros);
        EXPECT_EQ(erro, QString::fromUtf8(c.erro).arg(retorno.NomeArquivo)) << erro.toStdString();
        // A failed read leaves no titles behind, so a caller that goes on after the message cannot
        // process half a file.
        EXPECT_EQ(retorno.Titulos.Count(), 0);
    }
    // Fewer than four lines hold no title; the engine refuses such a file
    // first, the bank itself when called directly.
    const QStringList curto{QString::fromLatin1(cabecalhoRetorno240()), QString::fromLatin1(loteRetorno240()),
                            QString::fromLatin1(linha({{1, "0419999"}, {8, "9"}}, {}, 240))};
    EXPECT_EQ(mensagemDe([&] { TBoletoBanco041().LerRetorno(retorno, curto); }),
              QStringLiteral("O retorno está vazio. Não há dados para processar"));
}

QByteArray cabecalhoRetorno400(const Posicoes &mudancas = {})
{
    return linha({{1, "02RETORNO01COBRANCA"}, {47, "IMOBILIARIA EXEMPLO LTDA"}, {77, "041"}, {80, "BANRISUL"}, {95, "150399"},
                  {386, "000000042"}, {395, "000001"}},
                 mudancas, 400);
}

QByteArray detalheRetorno400(const Posicoes &mudancas = {})
{
    return linha({{1, "1"}, {2, "02"}, {4, "12345678000199"}, {18, "1102"}, {22, "012345678"}, {38, "1001"}, {63, "00000123"},
                  {108, "1"}, {109, "06"}, {111, "140325"}, {153, "0000000100000"}, {176, "0000000000250"}, {228, "0000000001000"},
                  {241, "0000000002000"}, {267, "0000000000132"}, {280, "0000000000099"}, {296, "170325"}, {395, "000002"}},
                 mudancas, 400);
}

const QByteArray trailerRetorno400 = registroCom({{1, "9"}, {395, "000009"}});

TEST_F(Retorno041, Cnab400Detalhes)
{
    ASSERT_EQ(ler({cabecalhoRetorno400(), detalheRetorno400(), detalheRetorno400({{109, "03"}, {383, "0800000000"}}),
                   detalheRetorno400({{109, "03"}, {383, "08"}}), detalheRetorno400({{1, "2"}}),
                   detalheRetorno400({{109, "02"}, {383, "08"}}), trailerRetorno400}),
              semErro);
    EXPECT_EQ(retorno.LayoutArquivo, laCNAB400);
    EXPECT_EQ(retorno.DataArquivo.date(), QDate(1999, 3, 15));
    EXPECT_EQ(retorno.NumeroArquivo, 42);
    // Five details go in and four titles come out, since the record whose first column is 2 is
    // passed over.
    ASSERT_EQ(retorno.Titulos.Count(), 4);
    const TBoletoTitulo &t = retorno.Titulos[0];
    EXPECT_EQ(t.NossoNumero, QStringLiteral("00000123"));
    EXPECT_EQ(t.NumeroDocumento, QStringLiteral("1001"));
    EXPECT_EQ(t.TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(t.Carteira, QStringLiteral("1"));
    EXPECT_EQ(t.Cedente.TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(t.Cedente.CodigoCedente, QStringLiteral("012345678"));
    EXPECT_EQ(t.Cedente.ContaBancaria.CodigoAgencia, QStringLiteral("1102"));
    EXPECT_EQ(t.Cedente.Nome, QStringLiteral("IMOBILIARIA EXEMPLO LTDA"));
    EXPECT_EQ(t.DataOcorrencia, QDate(2025, 3, 14));
    EXPECT_EQ(t.DataCredito, QDate(2025, 3, 17));
    EXPECT_EQ(t.ValorDocumento, Reais("1.000,00"));
    EXPECT_EQ(t.ValorDespesaCobranca, Reais("2,50"));
    EXPECT_EQ(t.ValorAbatimento, Reais("10,00"));
    EXPECT_EQ(t.ValorDesconto, Reais("20,00"));
    EXPECT_EQ(t.ValorMoraJuros, Reais("1,32"));
    EXPECT_EQ(t.ValorOutrosCreditos, Reais("0,99"));
    // Without a refusal this layout yields ten blanks, the width of the refusal field, where CNAB
    // 240 yields an empty text. Code that tests for "no motive" has to cope with both.
    EXPECT_EQ(t.MotivoRejeicaoComando, QString(10, u' '));
    // The refusal field is one number.
    EXPECT_EQ(retorno.Titulos[1].MotivoRejeicaoComando, QStringLiteral("0800000000 - Outros motivos"));
    // The same field with blanks after the 08 finds its text. The wording differs from CNAB 240's
    // "Nosso numero invalido", so the two layouts do not share one text for this code.
    EXPECT_EQ(retorno.Titulos[2].MotivoRejeicaoComando, QStringLiteral("08 - Nosso Número inválido"));
    EXPECT_EQ(retorno.Titulos[3].TipoOcorrencia, toRetornoRegistroConfirmado);
    // The record carries 08 in the refusal field, yet its occurrence is a confirmation, so the
    // code is not reported as a motive.
    EXPECT_EQ(retorno.Titulos[3].MotivoRejeicaoComando, QString(10, u' '));

    // Changes just the two-digit year of the header. 69 must give 2069, while 99 above gives 1999,
    // so the change of century lies between the two.
    ASSERT_EQ(ler({cabecalhoRetorno400({{99, "69"}}), detalheRetorno400(), trailerRetorno400}), semErro);
    EXPECT_EQ(retorno.DataArquivo.date(), QDate(2069, 3, 15));
}

TEST_F(Retorno041, Cnab400Recusados)
{
    const struct {
        QList<QByteArray> registros;
        const char *erro;
    } casos[] = {
        {{cabecalhoRetorno400(), detalheRetorno400({{109, "03"}, {383, "08X"}}), trailerRetorno400},
         "Arquivo %1, linha 2, campo \"Motivo\": \"08X\" não é um número"},
        {{cabecalhoRetorno400(), detalheRetorno400({{153, "000000010A000"}}), trailerRetorno400},
         "Arquivo %1, linha 2, campo \"Valor do título\": \"000000010A000\" não é um valor"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.erro);
        const QString erro = ler(c.registros);
        EXPECT_EQ(erro, QString::fromUtf8(c.erro).arg(retorno.NomeArquivo)) << erro.toStdString();
        EXPECT_EQ(retorno.Titulos.Count(), 0);
    }
    const QStringList outroBanco{QString::fromLatin1(cabecalhoRetorno400({{77, "033"}})), QString::fromLatin1(detalheRetorno400()),
                                 QString::fromLatin1(trailerRetorno400)};
    EXPECT_EQ(mensagemDe([&] { TBoletoBanco041().LerRetorno(retorno, outroBanco); }),
              QStringLiteral("Este não é um retorno de cobrança do banco 041 - BANRISUL"));
}

// A stand-in for the bank answers each title of the remittance with a
// liquidation; read back, each title is found by its number.
TEST_F(Retorno041, IdaEVolta)
{
    for (TLayoutArquivo layout : {laCNAB240, laCNAB400}) {
        SCOPED_TRACE(int(layout));
        TBoletoRemessa remessa;
        preencherRemessa(remessa, layout);
        // Uses all eight digits the bank accepts, while the first title keeps the short 123; a
        // full number and a padded one both have to survive the trip.
        remessa.Titulos[1].NossoNumero = QStringLiteral("12345678");
        // preencherRemessa makes this title a write-off; here it becomes an ordinary registration,
        // the kind of title that a liquidation answers.
        remessa.Titulos[1].TipoOcorrencia = toRemessaRegistrar;
        QList<QByteArray> resposta;
        for (const QByteArray &l : gravar(remessa, pasta)) {
            // Segment P is picked by its letter at column 14, and its number, due date and amount
            // are moved to the columns they have in segment T: 38 stays, 78 goes to 74 and 86 to
            // 82.
            if (layout == laCNAB240 && l.mid(13, 1) == "P")
                resposta << segmentoT({{38, l.mid(37, 20)}, {74, l.mid(77, 8)}, {82, l.mid(85, 15)}}) << segmentoU();
            // Message records start with 1 as details do, so they are told apart by the 98 at 109.
            // Without that test the answer would hold a title for each of them.
            if (layout == laCNAB400 && l.startsWith('1') && l.mid(108, 2) != "98")
                resposta << detalheRetorno400({{63, l.mid(62, 8)}, {153, l.mid(126, 13)}});
        }
        ASSERT_EQ(ler(layout == laCNAB240 ? arquivo240(resposta) : QList<QByteArray>{cabecalhoRetorno400()} + resposta + QList<QByteArray>{trailerRetorno400}),
                  semErro);
        // retorno still holds the titles of the first layout when the second is read; equal counts
        // show that a read replaces the old titles and does not add to them.
        ASSERT_EQ(retorno.Titulos.Count(), remessa.Titulos.Count());
        for (int i = 0; i < remessa.Titulos.Count(); ++i) {
            // Passing through a number drops the leading zeros, so the 00000123 that was read
            // matches the 123 that was sent.
            EXPECT_EQ(QString::number(retorno.Titulos[i].NossoNumero.toLongLong()), remessa.Titulos[i].NossoNumero);
            EXPECT_EQ(retorno.Titulos[i].ValorDocumento, remessa.Titulos[i].ValorDocumento);
            EXPECT_EQ(retorno.Titulos[i].TipoOcorrencia, toRetornoLiquidado);
        }
    }
}

} // namespace banco041_cnab_teste

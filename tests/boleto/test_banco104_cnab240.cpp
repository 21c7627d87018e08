/*
 * Checks the CNAB240 files of bank 104 in both directions, remittances written from titles and
 * returns read into titles, for SICOB and SIGCB. Remittance tests start from the two titles of
 * preencherRemessa, write them and compare 240-character records by position. Return tests
 * assemble records with registro and trocar, hand them to the reader and look at the titles that
 * come out. The last test copies fields of a written remittance into a return and compares both
 * ends. Where the expected text depends on the current time, the test holds a RelogioTeste set to
 * agora().
 */
#include "RegistrosCnab.h"
#include "RelogioTeste.h"
#include "Titulo104.h"

#include "boleto/bancos/UCob104.h"

namespace banco104_cnab240_teste {

using namespace cnabteste;

// Eleven characters, and a code longer than six puts a title under SICOB. The code tituloCaixa
// fills in leaves it under SIGCB, so this one change switches the system of both titles.
const char *const codigoSICOB = "87000012345";

// Two titles of one system: a rent with interest of 0,033 % a day, a
// discount until the 5th, a fine of 2 % from the 11th, a protest five days
// after the due date and two lines of instructions; a company's write-off
// issued by the bank, without any of them.
void preencherRemessa(TBoletoRemessa &r, banco104::Sistema sistema)
{
    r.DataArquivo = QDateTime(QDate(2025, 3, 1), QTime(9, 30));
    r.NumeroArquivo = 7;
    r.LayoutArquivo = laCNAB240;
    TBoletoTitulo t;
    tituloCaixa(t);
    if (sistema == banco104::Sistema::SICOB)
        t.Cedente.CodigoCedente = QString::fromLatin1(codigoSICOB);
    t.SeuNumero = QStringLiteral("ALUGUEL-1001");
    // A percentage a day, although it is held as money: 0,033 % of 1.000,00 is 0,33, written in
    // cents as 000000000000033.
    t.ValorMoraJuros = Reais("0,033");
    t.DataMoraJuros = QDate(2025, 3, 11);
    t.ValorDesconto = Reais("10,00");
    t.DataDesconto = QDate(2025, 3, 5);
    // Also a rate, 2 % of the title's value, so segment R carries 20,00 and not 2,00.
    t.ValorMulta = Reais("2,00");
    t.DataMulta = QDate(2025, 3, 11);
    t.DataProtesto = QDate(2025, 3, 15);
    t.Instrucoes = QStringList{QStringLiteral("Não receber após 30 dias"), QStringLiteral("Juros de 0,033% ao dia")};
    r.Titulos.Adicionar(t);

    // The same t is filled again, so whatever is not reset below carries over from the first
    // title. That is why interest, discount, fine, protest and instructions are each cleared. Due
    // date and beneficiary stay the same in both, and the record checks rely on it when they list
    // only the differences.
    t.NossoNumero = QStringLiteral("00124");
    t.SeuNumero = QStringLiteral("ALUGUEL-1002");
    t.TipoOcorrencia = toRemessaBaixar;
    t.EmissaoBoleto = ebBancoEmite;
    // Together with the 1.000,00 of the first title this makes the 2.234,56 that the batch
    // trailers must show.
    t.ValorDocumento = Reais("1.234,56");
    t.ValorMoraJuros = Currency();
    t.DataMoraJuros = QDate();
    t.ValorDesconto = Currency();
    t.DataDesconto = QDate();
    t.ValorMulta = Currency();
    t.DataMulta = QDate();
    t.DataProtesto = QDate();
    t.Instrucoes.clear();
    t.EspecieDocumento = edApoliceSeguro;
    t.AceiteDocumento = adSim;
    t.Sacado.TipoInscricao = tiPessoaJuridica;
    t.Sacado.NumeroCPFCGC = QStringLiteral("98765432000110");
    // Longer than the 40 places segment Q has for it, so the record must end in NORTE L, in upper
    // case and without the accent.
    t.Sacado.Nome = QStringLiteral("Comércio de Tecidos Boa Vista do Norte Ltda");
    r.Titulos.Adicionar(t);
}

// The clock the SICOB header's time and segment R's "later than today" read.
QDateTime agora() { return QDateTime(QDate(2025, 3, 1), QTime(14, 5, 9)); }

// Writes the remittance and gives back its records. The file name is the same for each call, so a
// second call in the same folder replaces the first file, and r.NomeArquivo is left pointing at it
// for a caller that wants the raw bytes. A refusal is reported with EXPECT, so the reading goes
// on; a caller has to check the number of records before it indexes them.
QList<QByteArray> gravar(TBoletoRemessa &r, const QTemporaryDir &pasta)
{
    r.NomeArquivo = pasta.filePath(QStringLiteral("remessa.rem"));
    const QString erro = mensagemDe([&] { r.GerarRemessa(); });
    EXPECT_EQ(erro.toStdString(), "(sem erro)");
    return registrosDe(lerArquivo(r.NomeArquivo));
}

// Segment Q as both systems write it, for the first title.
const Posicoes segmentoQ = {
    {1, "104"}, {4, "0001"}, {8, "3"}, {9, "00002"}, {14, "Q"}, {15, " "}, {16, "01"}, {18, "1"}, {19, "000012345678901"},
    {34, QByteArray("JOSE INQUILINO DA CONCEICAO").leftJustified(40, ' ')},
    {74, QByteArray("RUA DAS FLORES 120 APTO 3").leftJustified(40, ' ')}, {114, "CENTRO         "}, {129, "13010100"},
    {137, "CAMPINAS       "}, {152, "SP"}, {154, "0"}, {155, zeros(15)}, {170, brancos(71)}};

// Compares the stored file, not fresh output, with positions written out by hand.
// GravaOsArquivosDeReferencia then requires the writer to reproduce that file byte for byte, and
// the two tests together tie the writer to the layout. After a change of layout, the stored file
// and the positions here must be changed together.
TEST(RemessaBanco104Cnab240, ArquivoSIGCBDeReferenciaConfereComAsPosicoesDoBanco)
{
    const QList<QByteArray> r = registrosDe(arquivoDeReferencia("remessa104-240-sigcb.txt"));
    // Two headers, then P, Q and R for each of the two titles, then two trailers: 2 + 6 + 2.
    ASSERT_EQ(r.size(), 10);
    conferirRegistro(r[0],
                     {{1, "104"}, {4, "0000"}, {8, "0"}, {9, brancos(9)}, {18, "2"}, {19, "12345678000199"}, {33, zeros(20)}, {53, "00357"},
                      {58, "1"}, {59, "870215"}, {65, zeros(8)}, {73, "IMOBILIARIA EXEMPLO LTDA      "},
                      {103, "CAIXA ECONOMICA FEDERAL       "}, {133, brancos(10)}, {143, "1"}, {144, "01032025"},
                      {152, "093000"},  // the file's own time
                      {158, "000007"}, {164, "050"}, {167, zeros(5)}, {172, brancos(20)}, {192, "REMESSA-PRODUCAO    "},
                      {212, brancos(29)}},
                     "header de arquivo", 240);
    // The batch has a layout version of its own, 060 against 050 in the file header, and repeats
    // the file number in eight digits instead of six.
    conferirRegistro(r[1],
                     {{1, "104"}, {4, "0001"}, {8, "1"}, {9, "R"}, {10, "01"}, {12, "00"}, {14, "060"}, {17, " "}, {18, "2"},
                      {19, "012345678000199"}, {34, "870215"}, {40, zeros(14)}, {54, "00357"}, {59, "1"}, {60, "870215"}, {66, zeros(8)},
                      {74, "IMOBILIARIA EXEMPLO LTDA      "}, {104, brancos(80)}, {184, "00000007"}, {192, "01032025"}, {200, "00000000"},
                      {208, brancos(33)}},
                     "header de lote", 240);
    // Kept as a base for both titles: the check of the second replaces through com just the
    // entries that differ, so a position not listed there must hold the same text in both records.
    const Posicoes p = {
        {1, "104"}, {4, "0001"}, {8, "3"}, {9, "00001"}, {14, "P"}, {15, " "}, {16, "01"}, {18, "00357"}, {23, "1"}, {24, "870215"},
        {30, zeros(11)}, {41, "24"}, {43, "000000000000123"}, {58, "1"}, {59, "1"}, {60, "2"}, {61, "20"}, {63, "LUGUEL-1001"},
        {74, brancos(4)}, {78, "10032025"}, {86, "000000000100000"}, {101, "00000"}, {106, "0"}, {107, "17"}, {109, "N"},
        {110, "01032025"},
        {118, "1"}, {119, "11032025"}, {127, "000000000000033"},  // 1.000,00 × 0,033 % a day
        {142, "1"}, {143, "05032025"}, {151, "000000000001000"}, {166, zeros(15)}, {181, zeros(15)},
        {196, QByteArray("LUGUEL-1001").leftJustified(25, ' ')},  // the own number's last 11 characters
        {221, "1"}, {222, "05"}, {224, "1"}, {225, "010"}, {228, "09"}, {230, zeros(10)}, {240, " "}};
    conferirRegistro(r[2], p, "P 1", 240);
    conferirRegistro(r[3], segmentoQ, "Q 1", 240);
    const Posicoes rr = {{1, "104"}, {4, "0001"}, {8, "3"}, {9, "00003"}, {14, "R"}, {15, " "}, {16, "01"}, {18, zeros(48)},
                         {66, "1"}, {67, "11032025"},
                         {75, "000000000002000"},  // 2 % of 1.000,00
                         {90, brancos(151)}};
    conferirRegistro(r[4], rr, "R 1", 240);
    // Issued by the bank, hence modality 21 instead of 24. Interest, discount and protest are
    // absent, so their dates, amounts and days are zeros and the codes in front say so: 3 at 118,
    // 0 at 142 and 3 at 221.
    conferirRegistro(r[5],
                     com(p, {{9, "00004"}, {16, "02"}, {41, "21"}, {43, "000000000000124"}, {61, "22"}, {63, "LUGUEL-1002"},
                             {86, "000000000123456"}, {107, "20"}, {109, "A"}, {118, "3"}, {119, zeros(8)}, {127, zeros(15)}, {142, "0"},
                             {143, zeros(8)}, {151, zeros(15)}, {196, QByteArray("LUGUEL-1002").leftJustified(25, ' ')}, {221, "3"},
                             {222, "00"}}),
                     "P 2", 240);
    conferirRegistro(r[6],
                     com(segmentoQ, {{9, "00005"}, {16, "02"}, {18, "2"}, {19, "098765432000110"},
                                     {34, "COMERCIO DE TECIDOS BOA VISTA DO NORTE L"}}),
                     "Q 2", 240);
    // SIGCB writes this segment for a title without a fine too, with code 3 and zeros, so both
    // titles take three records.
    conferirRegistro(r[7], com(rr, {{9, "00006"}, {66, "3"}, {67, zeros(8)}, {75, zeros(15)}}), "R 2", 240);
    // The 8 counts the batch header, six segments and this trailer; the two file records enter
    // only in the 10 of the file trailer. The sum is in cents, 100000 + 123456.
    conferirRegistro(r[8],
                     {{1, "104"}, {4, "0001"}, {8, "5"}, {9, brancos(9)}, {18, "000008"}, {24, "000002"}, {30, "00000000000223456"},
                      {47, zeros(46)}, {93, brancos(148)}},
                     "trailer de lote", 240);
    conferirRegistro(r[9], {{1, "104"}, {4, "9999"}, {8, "9"}, {9, brancos(9)}, {18, "000001"}, {24, "000010"}, {30, brancos(211)}},
                     "trailer de arquivo", 240);
}

TEST(RemessaBanco104Cnab240, ArquivoSICOBDeReferenciaConfereComAsPosicoesDoBanco)
{
    const QList<QByteArray> r = registrosDe(arquivoDeReferencia("remessa104-240-sicob.txt"));
    // One record fewer than SIGCB: no R is written, although the first title has a fine, and S
    // appears only for the title with instructions. The titles take three and two records, with
    // four around them.
    ASSERT_EQ(r.size(), 9);
    // The 6 at 72 comes from agency and account read as one number, with weights 2 to 9 from the
    // right and starting again at 2. The digits 24680 give 0+24+24+20+12 = 80, and the 7, 5 and 3
    // of the agency give 42+35+24 = 101. The sum 181 leaves 5, and 11 less 5 is 6.
    conferirRegistro(r[0],
                     {{1, "104"}, {4, "0000"}, {8, "0"}, {9, brancos(9)}, {18, "2"}, {19, "12345678000199"}, {33, "0000003570870012"},
                      {49, brancos(4)}, {53, "00357"}, {58, "1"}, {59, "087000012345"}, {71, "3"},
                      {72, "6"},  // the digit of 00357 and 000000024680
                      {73, "IMOBILIARIA EXEMPLO LTDA      "}, {103, "CAIXA ECONOMICA FEDERAL       "}, {133, brancos(10)}, {143, "1"},
                      {144, "01032025"},
                      {152, "140509"},  // the time it is written
                      {158, "000007"}, {164, "030"}, {167, zeros(5)}, {172, brancos(20)}, {192, brancos(20)}, {212, brancos(29)}},
                     "header de arquivo", 240);
    // As in SIGCB the batch has its own version, here 020 against 030 in the file header. Agency,
    // code and digits repeat what the file header holds.
    conferirRegistro(r[1],
                     {{1, "104"}, {4, "0001"}, {8, "1"}, {9, "R"}, {10, "01"}, {12, "00"}, {14, "020"}, {17, " "}, {18, "2"},
                      {19, "012345678000199"}, {34, "0000003570870012"}, {50, brancos(4)}, {54, "00357"}, {59, "0"}, {60, "087000012345"},
                      {72, "3"}, {73, "6"}, {74, "IMOBILIARIA EXEMPLO LTDA      "}, {104, brancos(80)}, {184, "00000007"}, {192, "01032025"},
                      {200, brancos(8)}, {208, brancos(33)}},
                     "header de lote", 240);
    // Differs from the SIGCB segment beyond the number: the own number at 196 is whole, while the
    // 11 places at 63 still drop its first letter, and 224 holds 2 and 000 where SIGCB has 1 and
    // 010.
    const Posicoes p = {
        {1, "104"}, {4, "0001"}, {8, "3"}, {9, "00001"}, {14, "P"}, {15, " "}, {16, "01"}, {18, "00357"}, {23, "1"}, {24, "087000012345"},
        {36, "3"}, {37, "6"}, {38, brancos(9)}, {47, "00000000123"}, {58, "R"}, {59, "1"}, {60, "2"}, {61, "22"}, {63, "LUGUEL-1001"},
        {74, brancos(4)}, {78, "10032025"}, {86, "000000000100000"}, {101, "00000"}, {106, "0"}, {107, "17"}, {109, "N"},
        {110, "01032025"},
        {118, "1"}, {119, "11032025"}, {127, "000000000000033"},  // an amount a day in SICOB too
        {142, "1"}, {143, "05032025"}, {151, "000000000001000"}, {166, zeros(15)}, {181, zeros(15)},
        {196, QByteArray("ALUGUEL-1001").leftJustified(25, ' ')}, {221, "1"}, {222, "05"}, {224, "2"}, {225, "000"}, {228, "09"},
        {230, brancos(10)}, {240, " "}};
    conferirRegistro(r[2], p, "P 1", 240);
    conferirRegistro(r[3], segmentoQ, "Q 1", 240);
    // Each instruction takes one of four slots of 40 places, starting at 19, 59, 99 and 139, in
    // upper case and without accents. The two unused slots are the 80 blanks at 99.
    conferirRegistro(r[4],
                     {{1, "104"}, {4, "0001"}, {8, "3"}, {9, "00003"}, {14, "S"}, {15, " "}, {16, "01"}, {18, "3"},
                      {19, QByteArray("NAO RECEBER APOS 30 DIAS").leftJustified(40, ' ')},
                      {59, QByteArray("JUROS DE 0,033% AO DIA").leftJustified(40, ' ')}, {99, brancos(80)}, {179, brancos(62)}},
                     "S 1", 240);
    // A title without interest has code 4 here, where SIGCB has 3; the codes for no discount and
    // no protest are the same in both systems.
    conferirRegistro(r[5],
                     com(p, {{9, "00004"}, {16, "02"}, {47, "00000000124"}, {61, "11"}, {63, "LUGUEL-1002"}, {86, "000000000123456"},
                             {107, "20"}, {109, "A"}, {118, "4"}, {119, zeros(8)}, {127, zeros(15)}, {142, "0"}, {143, zeros(8)},
                             {151, zeros(15)}, {196, QByteArray("ALUGUEL-1002").leftJustified(25, ' ')}, {221, "3"}, {222, "00"}}),
                     "P 2", 240);
    conferirRegistro(r[6],
                     com(segmentoQ, {{9, "00005"}, {16, "02"}, {18, "2"}, {19, "098765432000110"},
                                     {34, "COMERCIO DE TECIDOS BOA VISTA DO NORTE L"}}),
                     "Q 2", 240);
    // Titles, not records, and the sum in 18 digits.
    conferirRegistro(r[7],
                     {{1, "104"}, {4, "0001"}, {8, "5"}, {9, brancos(9)}, {18, "000002"}, {24, "000000000000223456"}, {42, "0"},
                      {43, brancos(198)}},
                     "trailer de lote", 240);
    conferirRegistro(r[8], {{1, "104"}, {4, "9999"}, {8, "9"}, {9, brancos(9)}, {18, "000001"}, {24, "000009"}, {30, brancos(211)}},
                     "trailer de arquivo", 240);
}

TEST(RemessaBanco104Cnab240, GravaOsArquivosDeReferencia)
{
    // The object needs a name to live until the end of the test; unnamed, it would be destroyed at
    // the end of this statement. With the real clock the SICOB header would not have the 140509
    // stored in the reference file.
    RelogioTeste relogio(agora());
    QTemporaryDir pasta;
    for (auto [sistema, nome] : {std::pair{banco104::Sistema::SIGCB, "remessa104-240-sigcb.txt"},
                                 std::pair{banco104::Sistema::SICOB, "remessa104-240-sicob.txt"}}) {
        TBoletoRemessa r;
        preencherRemessa(r, sistema);
        gravar(r, pasta);
        SCOPED_TRACE(nome);
        // Compares the raw bytes, so line ends and padding count as much as the fields do.
        EXPECT_EQ(lerArquivo(r.NomeArquivo), arquivoDeReferencia(nome));
    }
}

} // namespace banco104_cnab240_teste

namespace banco104_cnab240_teste {

// A field of a written record: line (from 0), position (from 1), expected.
struct Campo
{
    // In a file of preencherRemessa, 0 is the file header, 1 the batch header, 2 and 3 are P and Q
    // of the first title, 4 is its R (SIGCB) or S (SICOB), and 5 is P of the second title.
    int linha;
    int posicao;
    // Its length sets how much is compared, so one entry may span neighbouring fields: 110032025
    // at 142 is the discount code 1 followed by the date 10/03/2025.
    QByteArray texto;
};

TEST(RemessaBanco104Cnab240, CamposPorSistemaECaso)
{
    RelogioTeste relogio(agora());
    QTemporaryDir pasta;
    using S = banco104::Sistema;
    const auto juros = [](const char *taxa) {
        // The lambda keeps only the pointer, which is sound for string literals because they last
        // for the whole program. The result of parseBr is dereferenced without a check, so taxa
        // must be a number in Brazilian form.
        return [taxa](TBoletoRemessa &r) { r.Titulos[0].ValorMoraJuros = *Currency::parseBr(QString::fromLatin1(taxa)); };
    };
    const struct {
        const char *caso;
        // The system both titles are filled for, before preparar changes them. Ten characters in
        // the second title would mean SICOB on their own, yet a SIGCB file writes them as 870215;
        // a six-character code in a SICOB file is padded to 000000870215.
        S sistema;
        std::function<void(TBoletoRemessa &)> preparar;
        // Code and days are read as one text: 199 at 221 is code 1 with 99 days, the most two
        // places hold, and 1999 at 224 is code 1 with 999 days. A protest on the due date is zero
        // days away and becomes 300, as if there were none. A fine dated on the clock's day,
        // 01/03/2025, keeps its 20,00 but has zeros for the date; from 02/03/2025 on the date is
        // written.
        std::vector<Campo> campos;
    } casos[] = {
        // The first title decides for the whole file.
        // A longer code in a SIGCB file is written in its six digits.
        {"primeiro SIGCB, segundo de dez caracteres", S::SIGCB,
         [](TBoletoRemessa &r) { r.Titulos[1].Cedente.CodigoCedente = QStringLiteral("0000870215"); },
         {{0, 164, "050"}, {5, 24, "870215"}, {5, 41, "21000000000000124"}, {7, 14, "R"}}},
        {"primeiro SICOB, segundo SIGCB", S::SICOB, [](TBoletoRemessa &r) { r.Titulos[1].Cedente.CodigoCedente = QStringLiteral("870215"); },
         {{0, 164, "030"}, {5, 24, "000000870215"}, {5, 47, "00000000124"}}},
        {"teste SIGCB", S::SIGCB, [](TBoletoRemessa &r) { r.TipoMovimento = tmRemessaTeste; }, {{0, 192, "REMESSA-TESTE       "}}},
        {"teste SICOB", S::SICOB, [](TBoletoRemessa &r) { r.TipoMovimento = tmRemessaTeste; }, {{0, 192, "REMESSA-TESTE       "}}},
        // 1.000,00 at 0,50 % a day is 5,00 a day, in both systems.
        {"juros 0,50 SIGCB", S::SIGCB, juros("0,50"), {{2, 118, "1"}, {2, 127, "000000000000500"}}},
        {"juros 0,50 SICOB", S::SICOB, juros("0,50"), {{2, 118, "1"}, {2, 127, "000000000000500"}}},
        {"juros sem data", S::SIGCB, [](TBoletoRemessa &r) { r.Titulos[0].DataMoraJuros = QDate(); }, {{2, 118, "100000000"}}},
        {"multa 0,5", S::SIGCB, [](TBoletoRemessa &r) { r.Titulos[0].ValorMulta = Reais("0,50"); },
         {{4, 66, "3"}, {4, 67, zeros(23)}}},
        // The fine's date only when later than today.
        {"multa hoje", S::SIGCB, [](TBoletoRemessa &r) { r.Titulos[0].DataMulta = agora().date(); },
         {{4, 66, "1"}, {4, 67, "00000000"}, {4, 75, "000000000002000"}}},
        {"multa amanhã", S::SIGCB, [](TBoletoRemessa &r) { r.Titulos[0].DataMulta = agora().date().addDays(1); }, {{4, 67, "02032025"}}},
        // A discount without its date: SIGCB dates it on the due date.
        {"desconto sem data SIGCB", S::SIGCB, [](TBoletoRemessa &r) { r.Titulos[0].DataDesconto = QDate(); }, {{2, 142, "110032025"}}},
        {"desconto sem data SICOB", S::SICOB, [](TBoletoRemessa &r) { r.Titulos[0].DataDesconto = QDate(); }, {{2, 142, "100000000"}}},
        {"protesto no vencimento", S::SIGCB, [](TBoletoRemessa &r) { r.Titulos[0].DataProtesto = r.Titulos[0].DataVencimento; },
         {{2, 221, "300"}}},
        {"protesto em 99 dias", S::SIGCB, [](TBoletoRemessa &r) { r.Titulos[0].DataProtesto = QDate(2025, 3, 10).addDays(99); },
         {{2, 221, "199"}}},
        {"baixa SICOB em 999 dias", S::SICOB, [](TBoletoRemessa &r) { r.Titulos[0].DataBaixa = QDate(2025, 3, 10).addDays(999); },
         {{2, 224, "1999"}}},
        {"SICOB sem registro", S::SICOB, [](TBoletoRemessa &r) { r.Titulos[0].TipoCarteira = tcSemRegistro; }, {{2, 59, "2"}}},
        {"banco reemite", S::SIGCB, [](TBoletoRemessa &r) { r.Titulos[0].EmissaoBoleto = ebBancoReemite; },
         {{2, 41, "21"}, {2, 61, "41"}}},
        // Four lines at most: a fifth is left out, the record stays whole.
        {"cinco linhas", S::SICOB,
         [](TBoletoRemessa &r) {
             // The fourth line must land at 139, and the blanks expected from 179 show that the
             // fifth does not run on behind it.
             r.Titulos[0].Instrucoes = QStringList{QStringLiteral("um"), QStringLiteral("dois"), QStringLiteral("três"),
                                                   QStringLiteral("quatro"), QStringLiteral("cinco")};
         },
         {{4, 19, QByteArray("UM").leftJustified(40, ' ')}, {4, 139, QByteArray("QUATRO").leftJustified(40, ' ')}, {4, 179, brancos(62)}}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        TBoletoRemessa r;
        preencherRemessa(r, c.sistema);
        // Runs once both titles are in the list, because the rows change them by index.
        c.preparar(r);
        const QList<QByteArray> registros = gravar(r, pasta);
        for (const Campo &campo : c.campos) {
            // ASSERT stops the test here, since indexing a QList beyond its end is not allowed and
            // gravar may return too few records after a refusal.
            ASSERT_LT(campo.linha, registros.size());
            EXPECT_EQ(registros[campo.linha].mid(campo.posicao - 1, campo.texto.size()), campo.texto)
                << "linha " << campo.linha << ", posição " << campo.posicao;
        }
    }
}

// The records' segment letters and sequences, and the trailers' counts.
TEST(RemessaBanco104Cnab240, SequenciasEContagens)
{
    QTemporaryDir pasta;
    // Turns the detail records, marked 3 at position 8, into segment letter and sequence without
    // leading zeros: S with 00005 becomes S5. Headers and trailers are left out, so the text shows
    // the numbering within the batch alone.
    const auto sequencia = [](const QList<QByteArray> &registros) {
        QStringList s;
        for (const QByteArray &r : registros) {
            if (r.at(7) == '3')
                s << QString::fromLatin1(r.mid(13, 1) + QByteArray::number(r.mid(8, 5).toInt()));
        }
        return s.join(u' ');
    };

    // SICOB, three titles, only the second with instructions.
    TBoletoRemessa sicob;
    preencherRemessa(sicob, banco104::Sistema::SICOB);
    // Must come before the copy below, so that the third title has no instructions either. Copied
    // first, it would bring its two lines along and add an S8 at the end.
    sicob.Titulos[0].Instrucoes.clear();
    TBoletoTitulo terceiro;
    terceiro.Assign(sicob.Titulos[0]);
    sicob.Titulos[1].Instrucoes = QStringList{QStringLiteral("Não receber após 30 dias")};
    sicob.Titulos.Adicionar(terceiro);
    EXPECT_EQ(sequencia(gravar(sicob, pasta)), QStringLiteral("P1 Q2 P3 Q4 S5 P6 Q7"));

    // Ten titles.
    for (auto [sistema, lote, arquivo] : {std::tuple{banco104::Sistema::SIGCB, "000032000010", "000034"},
                                          std::tuple{banco104::Sistema::SICOB, "000010", "000024"}}) {
        TBoletoRemessa r;
        preencherRemessa(r, sistema);
        TBoletoTitulo t;
        // Copied out before Clear removes the title it comes from. This title has no instructions,
        // so SICOB writes only P and Q for it, while SIGCB writes P, Q and R.
        t.Assign(r.Titulos[1]);
        r.Titulos.Clear();
        for (int i = 0; i < 10; ++i)
            r.Titulos.Adicionar(t);
        const QList<QByteArray> registros = gravar(r, pasta);
        ASSERT_GE(registros.size(), 2);
        // SIGCB has 10 × 3 segments plus the two batch records, 32, followed by the 10 titles.
        // SICOB has just the titles in this place. The file totals below add the two file records:
        // 34, and 10 × 2 + 4 = 24.
        EXPECT_EQ(registros[registros.size() - 2].mid(17, qstrlen(lote)), QByteArray(lote));
        EXPECT_EQ(registros.last().mid(23, 6), QByteArray(arquivo));
    }
}

TEST(RemessaBanco104Cnab240, TituloQueNaoPodeSerGravadoNaoDeixaArquivo)
{
    QTemporaryDir pasta;
    using S = banco104::Sistema;
    const struct {
        const char *caso;
        S sistema;
        // Several rows spoil the second title, so the first has already been turned into lines
        // when the refusal comes, and still no file may appear.
        std::function<void(TBoletoRemessa &)> preparar;
        // Null marks the row where the file must be written. The other rows show that a value too
        // long for its field is refused by name and not cut. The digit of two characters fails in
        // the file header, before a title is reached, so its message names the record and no
        // title.
        const char *mensagem;
    } casos[] = {
        {"carteira sem modalidade", S::SIGCB, [](TBoletoRemessa &r) { r.Titulos[1].Carteira = QStringLiteral("1"); },
         "O título 00124 não pode ser gravado no arquivo do banco 104 (layout CNAB240 remessa segmento P SIGCB): o campo "
         "\"Modalidade do nosso número\" não tem valor para a carteira \"1\" (só RG, CR ou SR)"},
        {"comando sem código", S::SIGCB, [](TBoletoRemessa &r) { r.Titulos[1].TipoOcorrencia = toRemessaOutrasOcorrencias; },
         "Ocorrência inválida em remessa - Nosso número: 00124 / Seu número: ALUGUEL-1002"},
        {"protesto em 150 dias", S::SIGCB, [](TBoletoRemessa &r) { r.Titulos[0].DataProtesto = QDate(2025, 3, 10).addDays(150); },
         "O título 123 não pode ser gravado no arquivo do banco 104 (layout CNAB240 remessa segmento P SIGCB): o campo "
         "\"Dias de protesto\" não comporta 150 em 2 posições"},
        {"baixa SICOB em 1000 dias", S::SICOB, [](TBoletoRemessa &r) { r.Titulos[0].DataBaixa = QDate(2025, 3, 10).addDays(1000); },
         "O título 123 não pode ser gravado no arquivo do banco 104 (layout CNAB240 remessa segmento P SICOB): o campo "
         "\"Dias de baixa\" não comporta 1000 em 3 posições"},
        {"nosso número SIGCB de 16 dígitos", S::SIGCB, [](TBoletoRemessa &r) { r.Titulos[1].NossoNumero = QStringLiteral("1234567890123456"); },
         "O título 1234567890123456 não pode ser gravado no arquivo do banco 104 (layout CNAB240 remessa segmento P SIGCB): o campo "
         "\"Nosso número\" não comporta 1234567890123456 em 15 posições"},
        {"nosso número SICOB de 12 dígitos", S::SICOB, [](TBoletoRemessa &r) { r.Titulos[1].NossoNumero = QStringLiteral("000123456789012"); },
         "O título 000123456789012 não pode ser gravado no arquivo do banco 104 (layout CNAB240 remessa segmento P SICOB): o campo "
         "\"Nosso número\" não comporta 123456789012 em 11 posições"},
        {"código SIGCB de sete dígitos", S::SIGCB, [](TBoletoRemessa &r) { r.Titulos[0].Cedente.CodigoCedente = QStringLiteral("0870215"); },
         nullptr},
        {"dígito do código de dois caracteres", S::SICOB, [](TBoletoRemessa &r) { r.Titulos[0].Cedente.DigitoCodigoCedente = QStringLiteral("31"); },
         "O registro do banco 104 (layout CNAB240 remessa header de arquivo SICOB) não pode ser gravado: o campo "
         "\"Dígito do código do beneficiário\" não comporta 31 em 1 posições"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        TBoletoRemessa r;
        preencherRemessa(r, c.sistema);
        c.preparar(r);
        r.NomeArquivo = pasta.filePath(QStringLiteral("recusada.rem"));
        const QString mensagem = mensagemDe([&] { r.GerarRemessa(); });
        if (!c.mensagem) {
            // Seven characters with a leading zero are SICOB's: the file
            // follows, nothing is cut.
            EXPECT_EQ(mensagem, QStringLiteral("(sem erro)"));
            // Positions 164 to 166 hold the layout version, and 030 is what a SICOB header has
            // there.
            EXPECT_EQ(registrosDe(lerArquivo(r.NomeArquivo)).first().mid(163, 3), "030");
            // Later rows use the same name and expect to find no file under it.
            QFile::remove(r.NomeArquivo);
            continue;
        }
        EXPECT_EQ(mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_FALSE(QFile::exists(r.NomeArquivo));
    }

    // A title of another bank in the middle stops the file after the earlier
    // titles' lines; the engine then saves nothing.
    TBoletoRemessa r;
    preencherRemessa(r, S::SIGCB);
    r.Titulos[1].Cedente.ContaBancaria.Banco.setCodigo(QStringLiteral("001"));
    QStringList linhas;
    EXPECT_EQ(mensagemDe([&] { TBoletoBanco104().GerarRemessaCNAB240(r, linhas); }),
              QStringLiteral("O título (Nosso Número: 00124) não pertence ao banco 104 (Caixa Econ. Federal)"));
    // File header, batch header and P, Q and R of the first title: these lines stay in the list
    // after the refusal, so a caller must not take a filled list as a finished file.
    EXPECT_EQ(linhas.size(), 5);
    r.LayoutArquivo = laOutro;
    // The second title still belongs to bank 001, but with laOutro the call has to answer false
    // and not raise that error.
    EXPECT_FALSE(TBoletoBanco104().GerarRemessa(r, linhas));
}

} // namespace banco104_cnab240_teste

namespace banco104_cnab240_teste {

// The version at 164 selects the reader: 030 is SICOB, 040 and 050 are SIGCB. The date here,
// 15/03/2025, is a day before the one in loteRetorno, so a test can tell from which of the two
// records the file's date was taken.
QByteArray cabecalhoRetorno(const char *versao)
{
    return registro({{1, "104"}, {4, "0000"}, {8, "0"}, {18, "2"}, {19, "12345678000199"}, {33, "000000000870215"}, {48, "3"}, {53, "00357"},
                     {58, "1"}, {59, "000000024680"}, {71, "5"}, {73, "IMOBILIARIA EXEMPLO LTDA"}, {143, "2"}, {144, "15032025"},
                     {164, versao}},
                    240);
}

// The reader looks for T01 at position 9, and a SIGCB return with R01 there is refused. The 42 at
// 184 becomes NumeroArquivo in both systems.
QByteArray loteRetorno(const char *servico = "T01")
{
    return registro({{1, "104"}, {4, "0001"}, {8, "1"}, {9, servico}, {184, "00000042"}, {192, "16032025"}}, 240);
}

// A paid title, occurrence 06, with trocas written over it, so a test names only the positions it
// changes. The nonzero amounts and dates here and in segmentoU differ from one another, so a value
// read from a neighbouring field cannot pass unnoticed.
QByteArray segmentoT(const Posicoes &trocas = {})
{
    return trocar(registro({{1, "104"}, {4, "0001"}, {8, "3"}, {9, "00001"}, {14, "T"}, {16, "06"}, {47, "0000000123"}, {59, "ALUGUEL-100"},
                            {74, "10032025"}, {82, "000000000100000"}, {133, "1"}, {135, "00012345678901"}, {149, "JOSE INQUILINO"},
                            {199, "000000000000250"}, {214, "00"}},
                           240),
                  trocas);
}

// A U segment whose text runs past position 200, as the bank writes it.
QByteArray segmentoU(const Posicoes &trocas = {})
{
    // The amount paid is set from 80 on, in 13 digits, and 78 and 79 are left unset. SIGCB reads
    // from 78, so its reader has to cope with nothing in those two places.
    return trocar(registro({{1, "104"}, {4, "0001"}, {8, "3"}, {9, "00002"}, {14, "U"}, {16, "06"}, {18, "000000000000132"},
                            {33, "000000000002000"}, {48, "000000000001000"}, {63, "000000000000038"}, {80, "0000000099000"},
                            {108, "000000000000100"}, {123, "000000000000099"}, {138, "14032025"}, {146, "17032025"}, {154, zeros(8)},
                            {200, zeros(16)}},
                           240),
                  trocas);
}

// Neither trailer carries counts or sums: reading does not depend on them.
const QByteArray trailerLoteRetorno = registro({{1, "104"}, {4, "0001"}, {8, "5"}}, 240);
const QByteArray trailerArquivoRetorno = registro({{1, "104"}, {4, "9999"}, {8, "9"}}, 240);

QList<QByteArray> retorno(const char *versao, const QList<QByteArray> &detalhes)
{
    return QList<QByteArray>{cabecalhoRetorno(versao), loteRetorno()} + detalhes + QList<QByteArray>{trailerLoteRetorno, trailerArquivoRetorno};
}

TEST(RetornoBanco104Cnab240, LeituraPorSistema)
{
    QTemporaryDir pasta;
    for (const char *versao : {"030", "040", "050"}) {
        SCOPED_TRACE(versao);
        // 040 goes with 050 here: wherever the systems differ, it must give the SIGCB result.
        const bool sicob = QByteArray(versao) == "030";
        TBoletoRemessa r;
        ASSERT_EQ(lerRetorno(r, pasta, retorno(versao, {segmentoT(), segmentoU()})), QStringLiteral("(sem erro)"));
        ASSERT_EQ(r.Titulos.Count(), 1);
        EXPECT_EQ(r.LayoutArquivo, laCNAB240);
        EXPECT_EQ(r.NumeroArquivo, 42);
        // SICOB dates the file by its header, SIGCB by its batch.
        EXPECT_EQ(r.DataArquivo.date(), sicob ? QDate(2025, 3, 15) : QDate(2025, 3, 16));
        const TBoletoTitulo &t = r.Titulos[0];
        EXPECT_EQ(t.Cedente.Nome, QStringLiteral("IMOBILIARIA EXEMPLO LTDA"));
        // Code and account keep the leading zeros of their fields, 15 and 12 places, so this text
        // is not directly comparable with the 870215 of a remittance.
        EXPECT_EQ(t.Cedente.CodigoCedente, QStringLiteral("000000000870215"));
        EXPECT_EQ(t.Cedente.DigitoCodigoCedente, QStringLiteral("3"));
        EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Codigo(), QStringLiteral("104"));
        EXPECT_EQ(t.Cedente.ContaBancaria.NumeroConta, QStringLiteral("000000024680"));
        EXPECT_EQ(t.TipoOcorrencia, toRetornoLiquidado);
        EXPECT_EQ(t.NossoNumero, QStringLiteral("0000000123"));
        EXPECT_EQ(t.SeuNumero, QStringLiteral("ALUGUEL-100"));
        EXPECT_EQ(t.DataVencimento, QDate(2025, 3, 10));
        EXPECT_EQ(t.ValorDocumento, Reais("1.000,00"));
        EXPECT_EQ(t.Sacado.Nome, QStringLiteral("JOSE INQUILINO"));
        EXPECT_EQ(t.ValorDespesaCobranca, Reais("2,50"));
        EXPECT_EQ(t.ValorMoraJuros, Reais("1,32"));
        EXPECT_EQ(t.ValorDesconto, Reais("20,00"));
        EXPECT_EQ(t.ValorAbatimento, Reais("10,00"));
        EXPECT_EQ(t.ValorIOF, Reais("0,38"));
        EXPECT_EQ(t.ValorOutrasDespesas, Reais("1,00"));
        EXPECT_EQ(t.ValorOutrosCreditos, Reais("0,99"));
        EXPECT_EQ(t.DataOcorrencia, QDate(2025, 3, 14));
        EXPECT_EQ(t.DataCredito, QDate(2025, 3, 17));
        // What the payer paid: SICOB at 80-92, SIGCB in the common 78-92.
        EXPECT_EQ(t.ValorRecebido, Reais("990,00"));
    }
}

TEST(RetornoBanco104Cnab240, OcorrenciasMotivosESegmentos)
{
    QTemporaryDir pasta;
    const QByteArray t = segmentoT(), u = segmentoU();
    const struct {
        const char *caso;
        const char *versao;
        QList<QByteArray> detalhes;
        // Left null for the row about a header without a date, whose records are altered in the
        // loop instead.
        std::function<void(const TBoletoRemessa &)> conferir;
    } casos[] = {
        {"recusa 08, recusa 99 e confirmação", "050",
         {segmentoT({{16, "03"}, {214, "08"}}), u, segmentoT({{16, "30"}, {214, "99"}}), u, segmentoT({{16, "02"}, {214, "08"}}), u},
         [](const TBoletoRemessa &r) {
             // Inside a lambda ASSERT leaves only the lambda. That is enough to protect the
             // indexes below, and the loop goes on with the next row.
             ASSERT_EQ(r.Titulos.Count(), 3);
             EXPECT_EQ(r.Titulos[0].TipoOcorrencia, toRetornoRegistroRecusado);
             EXPECT_EQ(r.Titulos[0].MotivoRejeicaoComando, QStringLiteral("08 - Nosso numero invalido"));
             EXPECT_EQ(r.Titulos[1].MotivoRejeicaoComando, QStringLiteral("99 - Outros motivos"));
             EXPECT_EQ(r.Titulos[2].TipoOcorrencia, toRetornoRegistroConfirmado);
             // The record has 08 at 214 just like the refused one, but it is taken as a reason
             // only for refusals; here it must not show up.
             EXPECT_EQ(r.Titulos[2].MotivoRejeicaoComando, QString());
         }},
        {"comando recusado", "030", {segmentoT({{16, "26"}, {214, "52"}}), u},
         [](const TBoletoRemessa &r) {
             ASSERT_EQ(r.Titulos.Count(), 1);
             EXPECT_EQ(r.Titulos[0].TipoOcorrencia, toRetornoComandoRecusado);
             EXPECT_EQ(r.Titulos[0].MotivoRejeicaoComando, QStringLiteral("52 - Unidade da federacao invalida"));
         }},
        {"17 liquida, 99 outras", "050", {segmentoT({{16, "17"}}), u, segmentoT({{16, "99"}}), u},
         [](const TBoletoRemessa &r) {
             ASSERT_EQ(r.Titulos.Count(), 2);
             EXPECT_EQ(r.Titulos[0].TipoOcorrencia, toRetornoLiquidado);
             EXPECT_EQ(r.Titulos[1].TipoOcorrencia, toRetornoOutrasOcorrencias);
         }},
        {"crédito zerado SIGCB", "050", {t, segmentoU({{146, "00000000"}})},
         [](const TBoletoRemessa &r) { EXPECT_FALSE(r.Titulos[0].DataCredito.isValid()); }},
        {"crédito zerado SICOB", "030", {t, segmentoU({{146, "00000000"}})},
         [](const TBoletoRemessa &r) { EXPECT_FALSE(r.Titulos[0].DataCredito.isValid()); }},
        // A U of 200 characters or fewer is passed over unread: its T
        // still makes a title, the U none.
        {"U curto SICOB", "030", {t, registro({{1, "104"}, {4, "0001"}, {8, "3"}, {14, "U"}, {80, "0000000099000"}}, 240), u},
         [](const TBoletoRemessa &r) {
             // Three records give two titles: T makes the first, the short U adds nothing to it,
             // and the complete U that follows finds no open T and makes a second title without a
             // number.
             ASSERT_EQ(r.Titulos.Count(), 2);
             EXPECT_EQ(r.Titulos[0].ValorRecebido, Currency());
             EXPECT_EQ(r.Titulos[0].ValorDocumento, Reais("1.000,00"));
             EXPECT_EQ(r.Titulos[1].NossoNumero, QString());
             EXPECT_EQ(r.Titulos[1].ValorRecebido, Reais("990,00"));
         }},
        // SIGCB passes over what is neither T nor U.
        {"lote repetido SIGCB", "050", {t, u, loteRetorno(), t, u},
         [](const TBoletoRemessa &r) {
             ASSERT_EQ(r.Titulos.Count(), 2);
             EXPECT_EQ(r.Titulos[1].NossoNumero, QStringLiteral("0000000123"));
         }},
        {"vencimento zerado SICOB", "030", {segmentoT({{74, "0000000000"}}), u},
         [](const TBoletoRemessa &r) { EXPECT_FALSE(r.Titulos[0].DataVencimento.isValid()); }},
        {"cabeçalho SICOB sem data", "030", {t, u}, nullptr},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        TBoletoRemessa r;
        QList<QByteArray> registros = retorno(c.versao, c.detalhes);
        if (!c.conferir) {
            // The ten zeros cover the eight digits of the date and the first two of the time. Only
            // a SICOB return can show this, since SIGCB dates the file by its batch.
            registros[0] = trocar(registros[0], {{144, zeros(10)}});
            ASSERT_EQ(lerRetorno(r, pasta, registros), QStringLiteral("(sem erro)"));
            EXPECT_FALSE(r.DataArquivo.isValid());
            continue;
        }
        ASSERT_EQ(lerRetorno(r, pasta, registros), QStringLiteral("(sem erro)"));
        c.conferir(r);
    }

    // The engine refuses blank lines; a SICOB return handed over with one
    // between a T and its U still pairs them.
    const auto linhas = [](const QList<QByteArray> &registros) {
        QStringList l;
        for (const QByteArray &r : registros)
            l << QString::fromLatin1(r);
        return l;
    };
    TBoletoRemessa r;
    // Handed straight to the bank's reader, without a file, because the blank line would not get
    // past the engine.
    TBoletoBanco104().LerRetorno(r, linhas(retorno("030", {t, QByteArray(), u})));
    ASSERT_EQ(r.Titulos.Count(), 1);
    EXPECT_EQ(r.Titulos[0].ValorRecebido, Reais("990,00"));

    // The messages quote the full path, so this has to match the name lerRetorno gives the file
    // inside pasta.
    const QString arquivo = pasta.filePath(QStringLiteral("RETORNO.RET"));
    const struct {
        const char *caso;
        QList<QByteArray> registros;
        // The x at 90 falls on the ninth of the 15 places that start at 82, turning
        // 000000000100000 into 00000000x100000; the message shows the field as it stood in the
        // file, together with its name and line.
        QString mensagem;
    } recusados[] = {
        {"050 sem T01",
         {cabecalhoRetorno("050"), loteRetorno("R01"), t, u, trailerLoteRetorno, trailerArquivoRetorno},
         QStringLiteral("Este não é um lote de retorno de cobrança")},
        {"três linhas", {cabecalhoRetorno("050"), trailerLoteRetorno, trailerArquivoRetorno},
         QStringLiteral("O retorno está vazio. Não há dados para processar")},
        // SICOB reads only the return mark "2".
        {"SICOB com marca 3", {trocar(cabecalhoRetorno("030"), {{143, "3"}}), loteRetorno(), t, u, trailerLoteRetorno, trailerArquivoRetorno},
         arquivo + QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB240")},
        {"letra num valor", retorno("050", {t, u, segmentoT({{90, "x"}}), u}),
         QStringLiteral("Arquivo %1, linha 5, campo \"Valor do título\": \"00000000x100000\" não é um valor").arg(arquivo)},
        {"motivo com letra", retorno("030", {segmentoT({{16, "03"}, {214, "0X"}}), u}),
         QStringLiteral("Arquivo %1, linha 3, campo \"Motivo de rejeição\": \"0X\" não é um número").arg(arquivo)},
    };
    for (const auto &c : recusados) {
        SCOPED_TRACE(c.caso);
        TBoletoRemessa lido;
        EXPECT_EQ(lerRetorno(lido, pasta, c.registros).toStdString(), c.mensagem.toStdString());
        // In the row with the x a complete T and U come before the faulty record, yet no title may
        // remain: a refused return must not leave part of its titles behind.
        EXPECT_EQ(lido.Titulos.Count(), 0);
    }
    // SIGCB also reads the engine's marks 3 to 5.
    TBoletoRemessa marca;
    EXPECT_EQ(lerRetorno(marca, pasta, {trocar(cabecalhoRetorno("050"), {{143, "3"}}), loteRetorno(), t, u, trailerLoteRetorno, trailerArquivoRetorno}),
              QStringLiteral("(sem erro)"));
    EXPECT_EQ(marca.Titulos.Count(), 1);
}

// A stand-in for the bank answers each P of the remittance with a paid T
// and U in the return of the file's system: the number, value and due date
// where the reader takes them.
TEST(RetornoBanco104Cnab240, RemessaRespondidaPeloBancoVoltaLiquidadaEmCadaSistema)
{
    RelogioTeste relogio(agora());
    for (auto [sistema, versao] : {std::pair{banco104::Sistema::SIGCB, "050"}, std::pair{banco104::Sistema::SICOB, "030"}}) {
        SCOPED_TRACE(versao);
        QTemporaryDir pasta;
        TBoletoRemessa remessa;
        preencherRemessa(remessa, sistema);
        const QList<QByteArray> ida = gravar(remessa, pasta);
        QList<QByteArray> detalhes;
        for (const QByteArray &p : ida) {
            // Both positions are tested because 14 holds a segment letter only in detail records,
            // which have 3 at position 8.
            if (p.at(7) != '3' || p.at(13) != 'P')
                continue;
            // mid counts from 0, the layout from 1. The number field starts at 43 in SIGCB and at
            // 47 in SICOB but ends at 57 in both, so 48 to 57 are its last ten digits either way.
            // Own number, due date and value start at 63, 78 and 86 in both systems.
            detalhes << segmentoT({{47, p.mid(47, 10)}, {59, p.mid(62, 11)}, {74, p.mid(77, 8)}, {82, p.mid(85, 15)}});
            // The paid amount has 13 places and the value 15, so its first two digits are left
            // behind: 000000000123456 becomes 0000000123456.
            detalhes << segmentoU({{80, p.mid(87, 13)}, {146, "13032025"}});
        }
        TBoletoRemessa volta;
        ASSERT_EQ(lerRetorno(volta, pasta, retorno(versao, detalhes)), QStringLiteral("(sem erro)"));
        // The titles are compared by index below, which needs the same number of them on both
        // sides and the order kept.
        ASSERT_EQ(volta.Titulos.Count(), remessa.Titulos.Count());
        for (int i = 0; i < remessa.Titulos.Count(); ++i) {
            const TBoletoTitulo &a = remessa.Titulos[i], &b = volta.Titulos[i];
            // Padding differs on the way back: 00124 goes out and returns as 0000000124. SeuNumero
            // is not compared, since only its last 11 characters make the trip.
            EXPECT_EQ(numeroDeBusca(b.NossoNumero), numeroDeBusca(a.NossoNumero));
            EXPECT_EQ(b.ValorDocumento, a.ValorDocumento);
            EXPECT_EQ(b.DataVencimento, a.DataVencimento);
            EXPECT_EQ(b.DataCredito, QDate(2025, 3, 13));
            // The second title went out as a write-off, but the answer uses the default 06 of
            // segmentoT, so both come back as paid.
            EXPECT_EQ(b.TipoOcorrencia, toRetornoLiquidado);
            EXPECT_EQ(b.ValorRecebido, a.ValorDocumento) << "each system reads what was paid";
        }
    }
}

} // namespace banco104_cnab240_teste

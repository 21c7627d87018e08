/*
 * Exercises bank 341 from title to answer: the bar code and printed slip of one title, the
 * remittance file in two layouts, and the return file read back. The title from tituloItau feeds
 * preencherRemessa, which builds the two-title batch behind the writing tests and the round trip.
 * Expected records are lists of a 1-based column and the text starting there, and variants overlay
 * a few columns on a base record. The reference files are checked against those columns, then the
 * generated files against the reference files byte for byte, so a layout change touches both.
 * Return tests alter a few columns of a valid detail and check the title read, or that a refused
 * file leaves no titles.
 */
#include "RegistrosCnab.h"
#include "Reais.h"

#include "boleto/bancos/UCob341.h"

namespace banco341_teste {

using namespace cnabteste;

// Values are given as a user might enter them, unpadded and with accents, so the tests also cover
// the conversion: agency 357 becomes 0357, number 42 becomes 00000042, and "Imobiliária" is
// written IMOBILIARIA. Nearly all the expected constants below derive from these values, so a
// change here has to be carried into them and into the reference files.
void tituloItau(TBoletoTitulo &t)
{
    t.Cedente.Nome = QStringLiteral("Imobiliária Exemplo Ltda");
    t.Cedente.TipoInscricao = tiPessoaJuridica;
    t.Cedente.NumeroCPFCGC = QStringLiteral("12345678000199");
    t.Cedente.CodigoCedente = QStringLiteral("24680");
    t.Cedente.DigitoCodigoCedente = QStringLiteral("5");
    t.Cedente.ContaBancaria.Banco.setCodigo(QStringLiteral("341"));
    t.Cedente.ContaBancaria.CodigoAgencia = QStringLiteral("357");
    t.Cedente.ContaBancaria.NumeroConta = QStringLiteral("24680");
    t.Cedente.ContaBancaria.DigitoConta = QStringLiteral("5");
    t.Carteira = QStringLiteral("109");
    t.NossoNumero = QStringLiteral("42");
    // SeuNumero and NumeroDocumento go to different columns of the detail: this one to 38-62,
    // padded to 25 characters, and 1001 to 111-120.
    t.SeuNumero = QStringLiteral("ALUGUEL 03/2025");
    t.NumeroDocumento = QStringLiteral("1001");
    t.EspecieDocumento = edRecibo;
    t.DataVencimento = QDate(2025, 3, 10);
    t.DataDocumento = QDate(2025, 3, 1);
    t.ValorDocumento = Reais("1.000,00");
    // Held as a percentage, while the remittance carries an amount: 1.000,00 at 0,033 % gives 0,33
    // a day, written as 0000000000033 in cents.
    t.ValorMoraJuros = Reais("0,033");  // per cent a day
    t.Sacado.TipoInscricao = tiPessoaFisica;
    t.Sacado.NumeroCPFCGC = QStringLiteral("12345678901");
    t.Sacado.Nome = QStringLiteral("José Inquilino da Conceição");
    // Street, number and complement are joined with spaces into one 40-column field, "RUA DAS
    // FLORES 120 APTO 3".
    t.Sacado.Endereco.Rua = QStringLiteral("Rua das Flores");
    t.Sacado.Endereco.Numero = QStringLiteral("120");
    t.Sacado.Endereco.Complemento = QStringLiteral("Apto 3");
    t.Sacado.Endereco.Bairro = QStringLiteral("Centro");
    t.Sacado.Endereco.CEP = QStringLiteral("13010100");
    t.Sacado.Endereco.Cidade = QStringLiteral("Campinas");
    t.Sacado.Endereco.Estado = QStringLiteral("SP");
}

TEST(Banco341, RegrasDoBancoGenericoComNomeDoItau)
{
    TBoletoTitulo t;
    tituloItau(t);
    EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Nome(), QStringLiteral("Banco Itaú SA"));
    EXPECT_EQ(t.Cedente.ContaBancaria.Banco.ImagemBanco(), 10);
    // The 2 agrees with a modulo 10 over agency, account, portfolio and number, 0357 24680 109
    // 00000042: doubling every other digit from the right and adding up the digits gives 58, and
    // 60 - 58 = 2.
    EXPECT_EQ(t.GetDigitoNossoNumero(), QStringLiteral("2"));
    // Worked by hand: free field 109 00000042 2 0357 24680 0 000; factor
    // 1016 (10/03/2025, the count restarted at 1000 on 22/02/2025); value
    // 0000100000; general digit 7 by modulo 11.
    const QString codigo = QStringLiteral("34197101600001000001090000004220357246800000");
    // The same data regrouped: 341, 9 and the first five digits of the free field form 341910900,
    // whose modulo 10 sum is 32, hence the check digit 8. The lone 7 is the general digit, and the
    // last block is the factor 1016 followed by the value.
    const QString linha = QStringLiteral("34191.09008 00004.220356 72468.000004 7 10160000100000");
    EXPECT_EQ(t.GetCodigoBarra(), codigo);
    EXPECT_EQ(t.GetLinhaDigitavel(), linha);
    // The slip shows the account with its own digit, 24680-5, whereas the free field has 0 after
    // 24680. That 0 agrees with a modulo 10 over 0357 24680, whose sum is 30, so the two digits
    // are not interchangeable.
    conferirBoletoImpresso(t, codigo, linha, {QStringLiteral("341-7"), QStringLiteral("0357/24680-5"), QStringLiteral("109/00000042-2")});
}

// Two titles: the first with e-mail, a fixed fine of 2,5 % and interest of
// 0,033 % a day on 1.000,00; the second a write-off without either.
void preencherRemessa(TBoletoRemessa &r, TLayoutArquivo layout)
{
    // The date reaches the header as 010325. It is fixed, not today's, because the output is
    // compared byte for byte with stored files.
    r.DataArquivo = QDateTime(QDate(2025, 3, 1), QTime(9, 30));
    r.LayoutArquivo = layout;
    TBoletoTitulo t;
    tituloItau(t);
    t.Sacado.Endereco.EMail = QStringLiteral("jose@exemplo.com.br");
    t.PercentualMulta = QStringLiteral("2,5");
    t.TipoMulta = QStringLiteral("fixo");
    t.DataMulta = QDate(2025, 3, 11);
    // Goes into columns 2-4 of each message record, which take exactly three characters. The plain
    // layout does not write it.
    t.Referencia = QStringLiteral("FL1");
    // Four lines, one more than a message record holds, so the message layout needs a second
    // record. The plain layout writes only the first line, in the detail itself.
    t.Instrucoes = QStringList{QStringLiteral("Não receber após 30 dias"), QStringLiteral("Linha 2"), QStringLiteral("Linha 3"),
                               QStringLiteral("Linha 4")};
    r.Titulos.Adicionar(t);

    // The same object is reused, so whatever is not set again carries over from the first title:
    // the due date 10/03/2025, the payer's name and address, and Referencia FL1. The expected
    // records of title 2 rely on this.
    t.NossoNumero = QStringLiteral("00000043");
    t.SeuNumero = QStringLiteral("ALUGUEL 04/2025");
    t.NumeroDocumento = QStringLiteral("1002");
    t.TipoOcorrencia = toRemessaBaixar;
    t.ValorDocumento = Reais("1.234,56");
    // A zero interest leaves thirteen zeros at column 161 instead of an amount.
    t.ValorMoraJuros = Currency();
    t.DataDesconto = QDate(2025, 4, 5);
    t.ValorDesconto = Reais("50,00");
    t.ValorIOF = Reais("0,38");
    t.ValorAbatimento = Reais("10,00");
    t.EspecieDocumento = edDuplicataMercantil;
    t.AceiteDocumento = adSim;
    t.Sacado.TipoInscricao = tiPessoaJuridica;
    t.Sacado.NumeroCPFCGC = QStringLiteral("98765432000110");
    t.Sacado.Endereco.EMail.clear();
    // An empty percentage is enough to suppress the fine record. TipoMulta and DataMulta still
    // hold the first title's values and have no effect without it.
    t.PercentualMulta.clear();
    t.Instrucoes = QStringList{QStringLiteral("Protestar")};
    r.Titulos.Adicionar(t);
}

// Each entry starts where the previous one ends, so the header is covered without gaps: 39 plus 8
// blanks reaches 47, and 101 plus 294 blanks reaches the sequence number at 395. Keep that when
// changing a width, or columns go unchecked.
const Posicoes cabecalho341 = {{1, "01REMESSA01"}, {12, "COBRANCA       "}, {27, "0357"}, {31, "00"}, {33, "24680"}, {38, "5"},
                               {39, brancos(8)}, {47, "IMOBILIARIA EXEMPLO LTDA      "}, {77, "341"}, {80, "BANCO ITAU SA  "},
                               {95, "010325"}, {101, brancos(294)}, {395, "000001"}};

// The detail sent with message records; the plain one differs at 30-37,
// 157-158 and 352-391.
const Posicoes detalheComMensagem = {
    {1, "1"}, {2, "02"}, {4, "12345678000199"}, {18, "0357"}, {22, "00"}, {24, "24680"}, {29, "5"}, {30, brancos(8)},
    {38, "ALUGUEL 03/2025          "}, {63, "00000042"}, {71, zeros(13)}, {84, "109"}, {87, brancos(21)}, {108, "I"}, {109, "01"},
    {111, "1001      "}, {121, "100325"}, {127, "0000000100000"}, {140, "341"}, {143, "00000"}, {148, "05"}, {150, "N"},
    {151, "010325"}, {157, "00"}, {159, "00"},
    {161, "0000000000033"},  // 1.000,00 × 0,033 % a day
    {174, "000000"}, {180, zeros(13)}, {193, zeros(13)}, {206, zeros(13)}, {219, "01"}, {221, "00012345678901"},
    {235, "JOSE INQUILINO DA CONCEICAO   "}, {265, brancos(10)}, {275, "RUA DAS FLORES 120 APTO 3               "},
    {315, "CENTRO      "}, {327, "13010100"}, {335, "CAMPINAS       "}, {350, "SP"}, {352, brancos(34)}, {386, "000000"},
    {392, "00"}, {394, " "}, {395, "000002"}};

// Only the columns in which title 2 differs; com lays them over the first title's detail. The due
// date at 121 and the payer's name at 235 are absent because both titles share them. Amounts are
// in cents: 1.234,56 is 0000000123456 and the IOF of 0,38 is 0000000000038.
const Posicoes segundoTitulo = {{38, "ALUGUEL 04/2025          "}, {63, "00000043"}, {109, "02"}, {111, "1002      "},
                                {127, "0000000123456"}, {148, "01"}, {150, "A"}, {161, zeros(13)}, {174, "050425"},
                                {180, "0000000005000"}, {193, "0000000000038"}, {206, "0000000001000"}, {219, "02"},
                                {221, "98765432000110"}};

// Turns a message-layout detail into the plain one, whose instruction text takes the 40 columns
// 352-391.
Posicoes detalheSimples(const Posicoes &base, const char *instrucao)
{
    // The entry at 386 has to be removed, not just overlaid: the text starting at 352 runs over
    // 386-391, and the base's six zeros there would contradict its padding. Likewise the eight
    // blanks at 30 become four blanks and four zeros at 34.
    return com(sem(base, 386), {{30, "    "}, {34, "0000"}, {157, "94"}, {352, QByteArray(instrucao).leftJustified(40, ' ')}});
}

// The sequence counts every record of the file, so it differs with the layout: 000006 for the
// plain file and 000007 for the one with messages.
Posicoes trailer(const char *sequencia) { return {{1, "9"}, {2, brancos(393)}, {395, sequencia}}; }

// Validates the stored files themselves without generating anything. The next test compares only
// bytes, so it proves the layout no better than these positions do.
TEST(RemessaBanco341, ArquivosDeReferenciaConferemComAsPosicoesDoBanco)
{
    const QList<QByteArray> simples = registrosDe(arquivoDeReferencia("remessa341.txt"));
    // Header, detail 1, its e-mail and fine records, detail 2, trailer. Title 2 has neither an
    // e-mail nor a fine percentage, so it adds nothing after its detail. The count is asserted
    // first because the indexes below depend on it.
    ASSERT_EQ(simples.size(), 6);
    conferirRegistro(simples[0], cabecalho341, "cabeçalho");
    conferirRegistro(simples[1], detalheSimples(detalheComMensagem, "NAO RECEBER APOS 30 DIAS"), "detalhe 1");
    conferirRegistro(simples[2],
                     {{1, "5"}, {2, QByteArray("JOSE@EXEMPLO.COM.BR").leftJustified(120, ' ')}, {122, brancos(273)}, {395, "000003"}},
                     "e-mail");
    // Type 2 is the fine: the 1 stands for "fixo", the date has a four-digit year, unlike the
    // detail's, and 2,5 % is written with two implied decimals as 250.
    conferirRegistro(simples[3], {{1, "2"}, {2, "1"}, {3, "11032025"}, {11, "0000000000250"}, {24, brancos(371)}, {395, "000004"}},
                     "multa");
    conferirRegistro(simples[4], detalheSimples(com(detalheComMensagem, com(segundoTitulo, {{395, "000005"}})), "PROTESTAR"),
                     "detalhe 2");
    conferirRegistro(simples[5], trailer("000006"), "trailer");

    const QList<QByteArray> mensagens = registrosDe(arquivoDeReferencia("remessa341-mensagens.txt"));
    // Header, detail 1 with two message records, detail 2 with one, trailer. Title 1 has an e-mail
    // and a fine here too, but this layout writes no type 5 or type 2 records.
    ASSERT_EQ(mensagens.size(), 7);
    conferirRegistro(mensagens[0], cabecalho341, "cabeçalho");
    conferirRegistro(mensagens[1], detalheComMensagem, "detalhe 1");
    const auto linha = [](const char *texto, int tamanho) { return QByteArray(texto).leftJustified(tamanho, ' '); };
    // A message record holds three pairs of line number and text, numbered from 07. The third text
    // is 127 wide rather than 128, so that 267-393 leaves column 394 blank before the sequence
    // number.
    conferirRegistro(mensagens[2],
                     {{1, "7"}, {2, "FL1"}, {5, "07"}, {7, linha("NAO RECEBER APOS 30 DIAS", 128)}, {135, "08"},
                      {137, linha("LINHA 2", 128)}, {265, "09"}, {267, linha("LINHA 3", 127)}, {394, " "}, {395, "000003"}},
                     "mensagem 1");
    // The numbering runs on from the previous record, and unused slots keep their numbers 11 and
    // 12 with blank text.
    conferirRegistro(mensagens[3],
                     {{1, "7"}, {2, "FL1"}, {5, "10"}, {7, linha("LINHA 4", 128)}, {135, "11"}, {137, brancos(128)}, {265, "12"},
                      {267, brancos(127)}, {394, " "}, {395, "000004"}},
                     "mensagem 2");
    conferirRegistro(mensagens[4], com(detalheComMensagem, com(segundoTitulo, {{395, "000005"}})), "detalhe 2");
    // Line numbers restart at 07 for each title. FL1 comes from the Referencia left over from the
    // first title.
    conferirRegistro(mensagens[5],
                     {{1, "7"}, {2, "FL1"}, {5, "07"}, {7, linha("PROTESTAR", 128)}, {135, "08"}, {137, brancos(128)}, {265, "09"},
                      {267, brancos(127)}, {394, " "}, {395, "000006"}},
                     "mensagem do título 2");
    conferirRegistro(mensagens[6], trailer("000007"), "trailer");
}

TEST(RemessaBanco341, GravaOsArquivosDeReferencia)
{
    QTemporaryDir pasta;
    // laCNAB400 gives the plain file and laOutro the one with message records. The reference name
    // also names the output, so the two passes do not overwrite each other.
    for (const auto &[layout, referencia] : {std::pair{laCNAB400, "remessa341.txt"}, std::pair{laOutro, "remessa341-mensagens.txt"}}) {
        TBoletoRemessa r;
        r.NomeArquivo = pasta.filePath(QString::fromLatin1(referencia));
        preencherRemessa(r, layout);
        ASSERT_TRUE(r.GerarRemessa());
        // Compares raw bytes, so line endings, padding and sequence numbers all count, not just
        // the fields.
        EXPECT_EQ(lerArquivo(r.NomeArquivo), arquivoDeReferencia(referencia)) << referencia;
    }
}

// Takes the first title alone, alters it, and checks which records follow its detail and in what
// order. Only the start of each record is compared, since the full columns are checked against the
// reference files.
TEST(RemessaBanco341, RegistrosQueCadaTituloAcrescenta)
{
    const struct {
        const char *caso;
        TLayoutArquivo layout;
        std::function<void(TBoletoTitulo &)> preparar;
        QList<QByteArray> inicios;  // each record's type and what follows it
    } casos[] = {
        {"e-mail e multa 2", laCNAB400, [](TBoletoTitulo &t) { t.PercentualMulta = QStringLiteral("2"); t.TipoMulta.clear(); },
         {"0", "1", "5JOSE@", "22110320250000000000200", "9"}},
        {"multa vazia", laCNAB400, [](TBoletoTitulo &t) { t.PercentualMulta.clear(); }, {"0", "1", "5", "9"}},
        {"multa que não é número", laCNAB400, [](TBoletoTitulo &t) { t.PercentualMulta = QStringLiteral("abc"); }, {"0", "1", "5", "9"}},
        {"multa zero, sem e-mail", laCNAB400,
         [](TBoletoTitulo &t) {
             t.PercentualMulta = QStringLiteral("0,00");
             t.Sacado.Endereco.EMail.clear();
         },
         {"0", "1", "9"}},
        {"três linhas", laOutro, [](TBoletoTitulo &t) { t.Instrucoes = t.Instrucoes.mid(0, 3); }, {"0", "1", "7FL107", "9"}},
        {"seis linhas", laOutro, [](TBoletoTitulo &t) { t.Instrucoes << QStringLiteral("5") << QStringLiteral("6"); },
         {"0", "1", "7FL107", "7FL110", "9"}},
        {"sete linhas", laOutro,
         [](TBoletoTitulo &t) { t.Instrucoes << QStringLiteral("5") << QStringLiteral("6") << QStringLiteral("7"); },
         {"0", "1", "9"}},
        {"sem linhas", laOutro, [](TBoletoTitulo &t) { t.Instrucoes.clear(); }, {"0", "1", "9"}},
    };
    QTemporaryDir pasta;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        TBoletoRemessa r;
        r.NomeArquivo = pasta.filePath(QStringLiteral("um.rem"));
        preencherRemessa(r, c.layout);
        TBoletoTitulo primeiro;
        // The title has to be copied out before Clear empties the list it lives in.
        primeiro.Assign(r.Titulos[0]);
        r.Titulos.Clear();
        // Adicionar returns a reference to the title in the list, so the case edits what will be
        // written and not the local copy.
        c.preparar(r.Titulos.Adicionar(primeiro));
        ASSERT_EQ(mensagemDe([&] { r.GerarRemessa(); }), QStringLiteral("(sem erro)"));
        const QList<QByteArray> registros = registrosDe(lerArquivo(r.NomeArquivo));
        ASSERT_EQ(registros.size(), c.inicios.size());
        for (int i = 0; i < registros.size(); ++i) {
            EXPECT_TRUE(registros[i].startsWith(c.inicios[i])) << i << ": " << registros[i].left(30).constData();
            // The last six columns count from 000001 in the header without gaps, whichever
            // optional records are present.
            EXPECT_EQ(registros[i].right(6), QByteArray::number(i + 1).rightJustified(6, '0'));
        }
    }
}

// Each case spoils one thing in a valid batch and expects the exact message and no file. Several
// spoil only the second title, so a good first title must not leave a partial file behind.
TEST(RemessaBanco341, TituloQueNaoCabeNaoGravaArquivo)
{
    const struct {
        const char *caso;
        std::function<void(TBoletoRemessa &)> preparar;
        const char *mensagem;
    } casos[] = {
        {"outro banco", [](TBoletoRemessa &r) { r.Titulos[1].Cedente.ContaBancaria.Banco.setCodigo(QStringLiteral("237")); },
         "O título 00000043 é do banco 237 e não pode ser gravado no arquivo remessa do banco 341"},
        {"ocorrência sem código", [](TBoletoRemessa &r) { r.Titulos[1].TipoOcorrencia = toRemessaConcederDesconto; },
         "Ocorrência inválida em remessa - Nosso número: 00000043 / Seu número: ALUGUEL 04/2025"},
        {"CNAB 240", [](TBoletoRemessa &r) { r.LayoutArquivo = laCNAB240; },
         "A geração de arquivo remessa no layout CNAB240 para o banco 341 não está disponível"},
        {"nosso número de nove dígitos", [](TBoletoRemessa &r) { r.Titulos[1].NossoNumero = QStringLiteral("000123456789"); },
         "O título 000123456789 não pode ser gravado no arquivo do banco 341 (layout CNAB400 remessa detalhe): o campo "
         "\"Nosso número\" não comporta 123456789 em 8 posições"},
        {"código flash de dois caracteres", [](TBoletoRemessa &r) {
             // The flash code is only checked where it is written, in the message records, so
             // these cases must switch to laOutro. With the plain layout the same value would go
             // unnoticed.
             r.LayoutArquivo = laOutro;
             r.Titulos[1].Referencia = QStringLiteral("F1");
         },
         "O título 00000043 não pode ser gravado no arquivo do banco 341 (layout CNAB400 remessa mensagem): o campo "
         "\"Código flash\" pede três caracteres e recebeu \"F1\""},
        {"código flash de quatro caracteres", [](TBoletoRemessa &r) {
             r.LayoutArquivo = laOutro;
             r.Titulos[0].Referencia = QStringLiteral("FL12");
         },
         "O título 42 não pode ser gravado no arquivo do banco 341 (layout CNAB400 remessa mensagem): o campo "
         "\"Código flash\" pede três caracteres e recebeu \"FL12\""},
    };
    QTemporaryDir pasta;
    for (const auto &c : casos) {
        TBoletoRemessa r;
        r.NomeArquivo = pasta.filePath(QStringLiteral("recusada.rem"));
        preencherRemessa(r, laCNAB400);
        c.preparar(r);
        EXPECT_EQ(mensagemDe([&] { r.GerarRemessa(); }), QString::fromUtf8(c.mensagem)) << c.caso;
        // All cases share one file name, so a file left by one of them would make the later ones
        // fail as well.
        EXPECT_FALSE(QFile::exists(r.NomeArquivo)) << c.caso;
    }

    // The bank's own check, for a caller that skips the engine's.
    TBoletoRemessa r;
    preencherRemessa(r, laCNAB400);
    r.Titulos[1].Cedente.ContaBancaria.Banco.setCodigo(QStringLiteral("237"));
    QStringList linhas;
    // Called directly on the bank, without GerarRemessa of the batch, so the wording differs from
    // the "outro banco" case above.
    EXPECT_EQ(mensagemDe([&] { TBoletoBanco341().GerarRemessa(r, linhas); }),
              QStringLiteral("Titulo não pertence ao banco 341 - Banco Itaú SA"));
}

// The default date suits most cases; the test of two-digit years passes its own.
QByteArray cabecalhoRetorno(const char *data = "150325")
{
    return registro({{1, "02RETORNO01COBRANCA"}, {47, "IMOBILIARIA EXEMPLO LTDA"}, {77, "341"}, {95, data}, {109, "00042"}, {395, "000001"}});
}

// A settled title: 1.000,00 less a fee of 2,50 credited.
QByteArray detalheLiquidado()
{
    // Amounts are in cents: 0000000099750 at 254 is the 997,50 credited and 250 at 176 the fee,
    // together the 1.000,00 expected as ValorRecebido. The 1,32 at 267 is not part of that sum.
    // Columns 111 and 296 hold different dates, 14/03 and 17/03, so a test can tell which one was
    // used.
    return registro({{1, "1"}, {2, "02"}, {4, "12345678000199"}, {18, "0357"}, {24, "24680"}, {29, "5"}, {38, "ALUGUEL 03/2025"},
                     {63, "00000042"}, {108, "I"}, {109, "06"}, {111, "140325"}, {147, "100325"}, {153, "0000000100000"},
                     {174, "05"}, {176, "0000000000250"}, {254, "0000000099750"}, {267, "0000000000132"}, {296, "170325"},
                     {325, "JOSE INQUILINO"}, {395, "000002"}});
}

// The sequence is 000009 however many records precede it. Files of three records with this trailer
// are read without error, so these tests do not depend on a matching count.
const QByteArray trailerRetorno = registro({{1, "9"}, {395, "000009"}});

TEST(RetornoBanco341, OcorrenciasDatasEMotivos)
{
    QTemporaryDir pasta;
    TBoletoRemessa retorno;
    ASSERT_EQ(lerRetorno(retorno, pasta, {cabecalhoRetorno(), detalheLiquidado(), trailerRetorno}), QStringLiteral("(sem erro)"));
    ASSERT_EQ(retorno.Titulos.Count(), 1);
    // Refers into retorno, which the loop below fills again, so it must not be used past these
    // checks. The lambdas take their own t.
    const TBoletoTitulo &t = retorno.Titulos[0];
    EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Codigo(), QStringLiteral("341"));
    EXPECT_EQ(t.Cedente.Nome, QStringLiteral("IMOBILIARIA EXEMPLO LTDA"));
    EXPECT_EQ(t.NossoNumero, QStringLiteral("00000042"));
    EXPECT_EQ(t.ValorDocumento, Reais("1.000,00"));
    EXPECT_EQ(t.ValorDespesaCobranca, Reais("2,50"));
    EXPECT_EQ(t.ValorRecebido, Reais("1.000,00"));  // credited amount plus the fee
    EXPECT_EQ(t.DescricaoOcorrenciaOriginal, QStringLiteral("06-LIQUIDAÇÃO NORMAL"));
    EXPECT_EQ(t.DataCredito, QDate(2025, 3, 17));

    const struct {
        const char *caso;
        Posicoes trocas;
        std::function<void(const TBoletoTitulo &)> conferir;
    } casos[] = {
        {"09 baixa", {{109, "09"}}, [](const TBoletoTitulo &t) { EXPECT_EQ(t.TipoOcorrencia, toRetornoBaixado); }},
        {"08 em cartório", {{109, "08"}}, [](const TBoletoTitulo &t) { EXPECT_EQ(t.TipoOcorrencia, toRetornoLiquidado); }},
        {"10 baixa por liquidação", {{109, "10"}},
         [](const TBoletoTitulo &t) {
             EXPECT_EQ(t.TipoOcorrencia, toRetornoOutrasOcorrencias);
             EXPECT_EQ(t.DescricaoOcorrenciaOriginal, QStringLiteral("10-BAIXA POR TER SIDO LIQUIDADO"));
         }},
        {"rejeição com par em branco", {{109, "03"}, {378, "03  1900"}},
         [](const TBoletoTitulo &t) {
             EXPECT_EQ(t.TipoOcorrencia, toRetornoRegistroRecusado);
             EXPECT_EQ(t.DescricaoMotivoRejeicaoComando, QStringLiteral("OCORRÊNCIA - OCORRÊNCIA INVÁLIDA"));
         }},
        {"rejeição zerada", {{378, "00000000"}}, [](const TBoletoTitulo &t) { EXPECT_EQ(t.DescricaoMotivoRejeicaoComando, QString()); }},
        {"rejeição em branco", {{378, brancos(8)}}, [](const TBoletoTitulo &t) { EXPECT_EQ(t.DescricaoMotivoRejeicaoComando, QString()); }},
        {"vencimento zerado", {{147, "000000"}}, [](const TBoletoTitulo &t) { EXPECT_FALSE(t.DataVencimento.isValid()); }},
        {"crédito em branco", {{296, brancos(6)}}, [](const TBoletoTitulo &t) { EXPECT_EQ(t.DataCredito, QDate(2025, 3, 14)); }},
        {"crédito zerado", {{296, "000000"}}, [](const TBoletoTitulo &t) { EXPECT_FALSE(t.DataCredito.isValid()); }},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // The same retorno is read into each time, and the count of 1 below also shows that a read
        // replaces the earlier titles instead of adding to them.
        ASSERT_EQ(lerRetorno(retorno, pasta, {cabecalhoRetorno(), trocar(detalheLiquidado(), c.trocas), trailerRetorno}),
                  QStringLiteral("(sem erro)"));
        ASSERT_EQ(retorno.Titulos.Count(), 1);
        c.conferir(retorno.Titulos[0]);
    }

    // Two-digit years fall in two centuries: 99 gives 1999 and 24 gives 2024. The exact turning
    // point between them is not fixed by this test.
    for (const auto &[data, esperada] : {std::pair{"311299", QDate(1999, 12, 31)}, std::pair{"010124", QDate(2024, 1, 1)}}) {
        ASSERT_EQ(lerRetorno(retorno, pasta, {cabecalhoRetorno(data), detalheLiquidado(), trailerRetorno}), QStringLiteral("(sem erro)"));
        EXPECT_EQ(retorno.DataArquivo.date(), esperada) << data;
    }
}

TEST(RetornoBanco341, ArquivoRecusadoInteiro)
{
    QTemporaryDir pasta;
    TBoletoRemessa retorno;
    // Has to match the path lerRetorno writes to, since the expected message quotes it.
    const QString arquivo = pasta.filePath(QStringLiteral("RETORNO.RET"));
    const struct {
        const char *caso;
        QList<QByteArray> registros;
        QString mensagem;
    } casos[] = {
        {"letra num valor",
         {cabecalhoRetorno(), detalheLiquidado(), trocar(detalheLiquidado(), {{260, "O"}, {395, "000003"}}), trailerRetorno},
         QStringLiteral("Arquivo %1, linha 3, campo \"Valor pago\": \"000000O099750\" não é um valor").arg(arquivo)},
        {"CNAB 240",
         {registro({{1, "341"}, {8, "0"}, {143, "2"}}, 240), registro({{1, "341"}, {8, "3"}, {14, "T"}}, 240),
          registro({{1, "341"}, {8, "5"}}, 240), registro({{1, "341"}, {8, "9"}}, 240)},
         QStringLiteral("A leitura de arquivo retorno no layout CNAB240 para o banco 341 não está disponível")},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(lerRetorno(retorno, pasta, c.registros).toStdString(), c.mensagem.toStdString()) << c.caso;
        EXPECT_EQ(retorno.Titulos.Count(), 0) << c.caso;
    }

    // Passes the lines straight to the bank, bypassing the file reading. A header for bank 237 is
    // refused there by the bank's own check.
    QStringList linhas{QString::fromLatin1(trocar(cabecalhoRetorno(), {{77, "237"}})), QString::fromLatin1(trailerRetorno)};
    EXPECT_EQ(mensagemDe([&] { TBoletoBanco341().LerRetorno(retorno, linhas); }),
              QStringLiteral("Este não é um retorno de cobrança do banco 341 - Banco Itaú SA"));
}

// The bank's answer to a remittance: every title settled at its value, the
// numbers copied from the detail's positions to the return's.
TEST(RetornoBanco341, RemessaRespondidaPeloBancoVoltaLiquidada)
{
    QTemporaryDir pasta;
    for (TLayoutArquivo layout : {laCNAB400, laOutro}) {
        SCOPED_TRACE(int(layout));
        TBoletoRemessa remessa;
        remessa.NomeArquivo = pasta.filePath(QStringLiteral("ida.rem"));
        preencherRemessa(remessa, layout);
        ASSERT_TRUE(remessa.GerarRemessa());
        const QList<QByteArray> resposta =
            respostaDoBanco(lerArquivo(remessa.NomeArquivo), cabecalhoRetorno(), [](const QByteArray &d, int sequencia) {
                // Here d is indexed from 0, so d.mid(n) starts at column n + 1: d.mid(120, 6) is
                // the due date at 121 of the remittance, which moves to 147 in the return. The
                // value at 127 fills both 153 and 254, and no fee is given, so the amount received
                // must equal the title's value.
                return registro({{1, "1"}, {2, d.mid(1, 2)}, {4, d.mid(3, 14)}, {18, d.mid(17, 4)}, {24, d.mid(23, 5)},
                                 {29, d.mid(28, 1)}, {38, d.mid(37, 25)}, {63, d.mid(62, 8)}, {108, "I"}, {109, "06"},
                                 {111, "120325"}, {147, d.mid(120, 6)}, {153, d.mid(126, 13)}, {254, d.mid(126, 13)},
                                 {296, "130325"}, {395, QByteArray::number(sequencia).rightJustified(6, '0')}});
            });
        TBoletoRemessa retorno;
        ASSERT_EQ(lerRetorno(retorno, pasta, resposta), QStringLiteral("(sem erro)"));
        // The e-mail, fine and message records of the remittance must not turn into titles of
        // their own.
        ASSERT_EQ(retorno.Titulos.Count(), remessa.Titulos.Count());
        for (int i = 0; i < remessa.Titulos.Count(); ++i) {
            const TBoletoTitulo &ida = remessa.Titulos[i], &volta = retorno.Titulos[i];
            // Compared through numeroDeBusca because the first title went out as 42 and comes back
            // as 00000042.
            EXPECT_EQ(numeroDeBusca(volta.NossoNumero), numeroDeBusca(ida.NossoNumero));
            // The 25-column field comes back without its padding, otherwise this would not match.
            EXPECT_EQ(volta.SeuNumero, ida.SeuNumero);
            EXPECT_EQ(volta.ValorDocumento, ida.ValorDocumento);
            EXPECT_EQ(volta.ValorRecebido, ida.ValorDocumento);
            EXPECT_EQ(volta.DataVencimento, ida.DataVencimento);
            EXPECT_EQ(volta.DataCredito, QDate(2025, 3, 13));
            EXPECT_EQ(volta.TipoOcorrencia, toRetornoLiquidado);
        }
    }
}

} // namespace banco341_teste

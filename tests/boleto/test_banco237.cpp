/*
 * Checks how titles of bank 237 are printed, sent and read back. A title from tituloBradesco feeds
 * the digit, slip and remittance tests. The reference remittance is first compared with the layout
 * column by column, and the writer's output is then compared with that reference byte by byte, so
 * a layout change has to reach both the column lists and the stored file. Return files are mostly
 * built in memory from one settled record whose columns are overwritten case by case. The last
 * test joins both directions by turning a written remittance into the bank's answer and reading
 * it.
 */
#include "RegistrosCnab.h"
#include "Reais.h"

#include "boleto/bancos/UCob237.h"

namespace banco237_teste {

using namespace cnabteste;

// Several numbers are shorter than their columns, so the tests also exercise the padding: agency
// 357 becomes 0357 on the slip and 00357 in the record, and wallet 9 becomes 09 or 009. The
// reference file was matched to these values, so changing one here breaks the byte comparison
// until the file agrees again.
void tituloBradesco(TBoletoTitulo &t)
{
    t.Cedente.Nome = QStringLiteral("Imobiliária Exemplo Ltda");
    t.Cedente.TipoInscricao = tiPessoaJuridica;
    t.Cedente.NumeroCPFCGC = QStringLiteral("12345678000199");
    t.Cedente.CodigoCedente = QStringLiteral("1234567");
    t.Cedente.ContaBancaria.Banco.setCodigo(QStringLiteral("237"));
    t.Cedente.ContaBancaria.CodigoAgencia = QStringLiteral("357");
    t.Cedente.ContaBancaria.DigitoAgencia = QStringLiteral("1");
    t.Cedente.ContaBancaria.NumeroConta = QStringLiteral("24680");
    t.Cedente.ContaBancaria.DigitoConta = QStringLiteral("5");
    t.Carteira = QStringLiteral("9");
    t.NossoNumero = QStringLiteral("2");
    t.SeuNumero = QStringLiteral("ALUGUEL 03/2025");
    t.NumeroDocumento = QStringLiteral("1001");
    t.EspecieDocumento = edRecibo;
    t.DataVencimento = QDate(2025, 3, 10);
    t.DataDocumento = QDate(2025, 3, 1);
    t.ValorDocumento = Reais("1.000,00");
    t.ValorMoraJuros = Reais("0,033");  // per cent a day
    t.Sacado.TipoInscricao = tiPessoaFisica;
    t.Sacado.NumeroCPFCGC = QStringLiteral("12345678901");
    // The accents have to disappear in the record, where the name is expected as JOSE INQUILINO DA
    // CONCEICAO.
    t.Sacado.Nome = QStringLiteral("José Inquilino da Conceição");
    // The record joins street, number, complement, district, city and state with spaces and cuts
    // the result at 40 characters. With these values the cut falls inside the city, which ends as
    // CAMPINA, and the state does not fit at all.
    t.Sacado.Endereco.Rua = QStringLiteral("Rua das Flores");
    t.Sacado.Endereco.Numero = QStringLiteral("120");
    t.Sacado.Endereco.Complemento = QStringLiteral("Apto 3");
    t.Sacado.Endereco.Bairro = QStringLiteral("Centro");
    t.Sacado.Endereco.CEP = QStringLiteral("13010100");
    t.Sacado.Endereco.Cidade = QStringLiteral("Campinas");
    t.Sacado.Endereco.Estado = QStringLiteral("SP");
}

// The digit is taken over 13 digits, wallet first, with the weights counted from the right, so the
// 9 of the wallet falls on weight 7 and adds 63. For number 42 the sum is 63 + 4×3 + 2×2 = 79,
// which leaves 2 over 11, and 11 − 2 = 9. Number 2 gives 67, which leaves the 1 that turns into P.
TEST(Banco237, DigitoComPCampoLivreETextosDoBoleto)
{
    // Wallet 09 and the number in 11 digits, weights 2 to 7: remainder 1 is
    // "P", 10 gives 1, 3 gives 8.
    const struct {
        const char *numero;
        const char *digito;
    } digitos[] = {{"2", "P"}, {"1", "1"}, {"3", "8"}, {"42", "9"}};
    for (const auto &d : digitos) {
        TBoletoTitulo t;
        tituloBradesco(t);
        t.NossoNumero = QString::fromLatin1(d.numero);
        EXPECT_EQ(t.GetDigitoNossoNumero(), QString::fromLatin1(d.digito)) << d.numero;
    }

    TBoletoTitulo t;
    tituloBradesco(t);
    t.NossoNumero = QStringLiteral("42");
    QString agencia, nosso, carteira, especie;
    // Besides the four strings it is handed, the call also fills LocalPagamento of the title when
    // that is empty. That is why the title is passed as a variable and inspected afterwards.
    TBoletoBanco237().FormatarBoleto(t, agencia, nosso, carteira, especie);
    EXPECT_EQ(agencia, QStringLiteral("0357-1/0024680-5"));
    EXPECT_EQ(nosso, QStringLiteral("09/00000000042-9"));
    EXPECT_EQ(carteira, QStringLiteral("009"));
    EXPECT_EQ(especie, QStringLiteral("RC"));
    EXPECT_EQ(t.LocalPagamento, QStringLiteral("PAGAR PREFERENCIALMENTE EM QUALQUER AGÊNCIA BRADESCO."));
    // A place the caller chose stays.
    t.LocalPagamento = QStringLiteral("PAGÁVEL NO BRADESCO");
    // The same title goes in a second time, now with a place already set, so the default text must
    // not overwrite it.
    TBoletoBanco237().FormatarBoleto(t, agencia, nosso, carteira, especie);
    EXPECT_EQ(t.LocalPagamento, QStringLiteral("PAGÁVEL NO BRADESCO"));

    // Worked by hand: free field 0357 09 00000000042 0024680 0; factor
    // 1016; value 0000100000; general digit 1.
    TBoletoTitulo impresso;
    tituloBradesco(impresso);
    impresso.NossoNumero = QStringLiteral("42");
    // Read in pieces: bank 237, currency 9, general digit 1, factor 1016, value 0000100000, then
    // the 25 digits of the free field. The general digit comes from weights 2 to 9 from the right
    // over the other 43 digits: the sum is 441, which leaves 1 over 11, and 11 − 1 = 10 is written
    // as 1.
    const QString codigo = QStringLiteral("23791101600001000000357090000000004200246800");
    // The same data in another order: the free field is split into 5, 10 and 10 digits, each group
    // closed by its own modulo 10 digit, and the first group is led by 2379. For 237903570 the
    // weighted digits add up to 32, so 8 completes the next ten.
    const QString linha = QStringLiteral("23790.35708 90000.000001 42002.468009 1 10160000100000");
    EXPECT_EQ(impresso.GetCodigoBarra(), codigo);
    EXPECT_EQ(impresso.GetLinhaDigitavel(), linha);
    conferirBoletoImpresso(impresso, codigo, linha,
                           {QStringLiteral("237-2"), QStringLiteral("0357-1/0024680-5"), QStringLiteral("09/00000000042-9"),
                            QStringLiteral("PAGAR PREFERENCIALMENTE EM QUALQUER AGÊNCIA BRADESCO.")});
}

// Two titles: a rent with a protest five days after the due date and
// interest of 0,033 % a day on 1.000,00; a company's write-off.
void preencherRemessa(TBoletoRemessa &r)
{
    // The file name is left to the caller, who must set NomeArquivo before writing. Titles are
    // appended and nothing is cleared, so a second call on the same remittance leaves four titles
    // in it.
    r.DataArquivo = QDateTime(QDate(2025, 3, 1), QTime(9, 30));
    r.NumeroArquivo = 7;
    r.LayoutArquivo = laCNAB400;
    // One variable serves both titles. Whatever is not assigned again below, such as the due date,
    // the wallet and the address, carries over into the second one.
    TBoletoTitulo t;
    tituloBradesco(t);
    // Five days after the due date of 10/03, which the record shows as 0605: the instruction 06
    // followed by the days.
    t.DataProtesto = QDate(2025, 3, 15);
    t.Instrucoes = QStringList{QStringLiteral("Não receber após 30 dias"), QStringLiteral("Juros de 0,033% ao dia")};
    r.Titulos.Adicionar(t);

    // The leading zeros matter to the messages, which quote the number as typed here, while the
    // record pads it to 00000000043.
    t.NossoNumero = QStringLiteral("00043");
    t.SeuNumero = QStringLiteral("ALUGUEL 04/2025");
    t.NumeroDocumento = QStringLiteral("1002");
    t.TipoOcorrencia = toRemessaBaixar;
    t.ValorDocumento = Reais("1.234,56");
    // Interest, protest date and, further down, the instructions are emptied because the variable
    // still holds those of the first title. Without this the second record would not show zeros
    // and blanks in those columns.
    t.ValorMoraJuros = Currency();
    t.DataProtesto = QDate();
    t.EspecieDocumento = edDuplicataServico;
    t.Sacado.TipoInscricao = tiPessoaJuridica;
    t.Sacado.NumeroCPFCGC = QStringLiteral("98765432000110");
    // Longer than the 40 columns for the name, so the record must end in the L of Ltda.
    t.Sacado.Nome = QStringLiteral("Comércio de Tecidos Boa Vista do Norte Ltda");
    t.Instrucoes.clear();
    r.Titulos.Adicionar(t);
}

// Nothing is generated here: the stored file itself is held against the layout. The next test may
// then rely on it as the expected output.
TEST(RemessaBanco237, ArquivoDeReferenciaConfereComAsPosicoesDoBanco)
{
    const QList<QByteArray> registros = registrosDe(arquivoDeReferencia("remessa237.txt"));
    // An assertion that stops the test, because the records are indexed from 0 to 3 right after
    // it.
    ASSERT_EQ(registros.size(), 4);
    // Each pair is a column counted from 1 and the text that starts there. The texts follow one
    // another without gaps: 1 with 11 characters leads to 12, 12 with 15 leads to 27, and so on up
    // to column 400, so padding is checked as strictly as data.
    conferirRegistro(registros[0],
                     {{1, "01REMESSA01"}, {12, "COBRANCA       "}, {27, "00000000000001234567"}, {47, "IMOBILIARIA EXEMPLO LTDA      "},
                      {77, "237"}, {80, "BRADESCO       "}, {95, "010325"}, {101, brancos(8)}, {109, "MX"}, {111, "0000007"},
                      {118, brancos(277)}, {395, "000001"}},
                     "cabeçalho");
    // The base for both detail records, again covering all 400 columns. Amounts have 13 digits,
    // the last two being cents, and dates are day, month and two digits of the year.
    const Posicoes detalhe = {
        {1, "1"}, {2, zeros(19)}, {21, "0"}, {22, "009"}, {25, "00357"}, {30, "0024680"}, {37, "5"}, {38, "ALUGUEL 03/2025          "},
        {63, "000"}, {66, "00000"}, {71, "00000000002"}, {82, "P"}, {83, zeros(10)}, {93, "2N"}, {95, brancos(11)}, {106, "0"},
        {107, "  "}, {109, "01"}, {111, "1001      "}, {121, "100325"}, {127, "0000000100000"}, {140, zeros(8)}, {148, "05"},
        {150, "N"}, {151, "010325"}, {157, "0605"},
        {161, "0000000000033"},  // 1.000,00 × 0,033 % a day
        {174, zeros(6)}, {180, zeros(13)}, {193, zeros(13)}, {206, zeros(13)}, {219, "01"}, {221, "00012345678901"},
        {235, QByteArray("JOSE INQUILINO DA CONCEICAO").leftJustified(40, ' ')},
        {275, "RUA DAS FLORES 120 APTO 3 CENTRO CAMPINA"}, {315, brancos(12)}, {327, "13010100"},
        {335, QByteArray("NAO RECEBER APOS 30 DIAS  JUROS DE 0,033% AO DIA").leftJustified(60, ' ')}, {395, "000002"}};
    conferirRegistro(registros[1], detalhe, "detalhe 1");
    // Only the columns that differ are listed; the rest must equal the first detail. Digit 7 for
    // number 43 follows from 63 + 4×3 + 3×2 = 81, which leaves 4 over 11, and 11 − 4 = 7.
    conferirRegistro(registros[2],
                     com(detalhe, {{38, "ALUGUEL 04/2025          "}, {71, "00000000043"}, {82, "7"}, {109, "02"}, {111, "1002      "},
                                   {127, "0000000123456"}, {148, "12"}, {157, "0000"}, {161, zeros(13)}, {219, "02"},
                                   {221, "98765432000110"}, {235, "COMERCIO DE TECIDOS BOA VISTA DO NORTE L"}, {335, brancos(60)},
                                   {395, "000003"}}),
                     "detalhe 2");
    conferirRegistro(registros[3], {{1, "9"}, {2, brancos(393)}, {395, "000004"}}, "trailer");
}

// Runs the writer once for a good file, then once for each way of spoiling it, and at the end for
// two values at the edge of what it accepts.
TEST(RemessaBanco237, GravaOArquivoDeReferenciaOuNenhum)
{
    QTemporaryDir pasta;
    TBoletoRemessa r;
    r.NomeArquivo = pasta.filePath(QStringLiteral("CB010301.REM"));
    preencherRemessa(r);
    ASSERT_TRUE(r.GerarRemessa());
    EXPECT_EQ(lerArquivo(r.NomeArquivo), arquivoDeReferencia("remessa237.txt"));

    // Each case changes one thing in an otherwise good remittance and states the exact message.
    // The two messages about a field name the title, the field, the value and the width, so the
    // wording depends on all of them.
    const struct {
        const char *caso;
        std::function<void(TBoletoRemessa &)> preparar;
        const char *mensagem;
    } casos[] = {
        {"desconto, que o banco registraria de novo", [](TBoletoRemessa &r) { r.Titulos[1].TipoOcorrencia = toRemessaConcederDesconto; },
         "Ocorrência inválida em remessa - Nosso número: 00043 / Seu número: ALUGUEL 04/2025"},
        {"evento de retorno como comando", [](TBoletoRemessa &r) { r.Titulos[0].TipoOcorrencia = toRetornoLiquidado; },
         "Ocorrência inválida em remessa - Nosso número: 2 / Seu número: ALUGUEL 03/2025"},
        {"protesto de 120 dias", [](TBoletoRemessa &r) { r.Titulos[0].DataProtesto = QDate(2025, 3, 10).addDays(120); },
         "O título 2 não pode ser gravado no arquivo do banco 237 (layout CNAB400 remessa detalhe): o campo \"Dias de protesto\" "
         "não comporta 120 em 2 posições"},
        {"nosso número de doze dígitos", [](TBoletoRemessa &r) { r.Titulos[1].NossoNumero = QStringLiteral("123456789012"); },
         "O título 123456789012 não pode ser gravado no arquivo do banco 237 (layout CNAB400 remessa detalhe): o campo "
         "\"Nosso número\" não comporta 123456789012 em 11 posições"},
        {"CNAB 240", [](TBoletoRemessa &r) { r.LayoutArquivo = laCNAB240; },
         "A geração de arquivo de remessa para o BRADESCO não está está disponível para o layout laCNAB240"},
        {"outro layout", [](TBoletoRemessa &r) { r.LayoutArquivo = laOutro; }, "Layout de arquivo inválido. Diferente de laCNAB400"},
    };
    for (const auto &c : casos) {
        // A new remittance for each case keeps the damage of one case out of the next.
        TBoletoRemessa recusada;
        recusada.NomeArquivo = pasta.filePath(QStringLiteral("recusada.rem"));
        preencherRemessa(recusada);
        c.preparar(recusada);
        EXPECT_EQ(mensagemDe([&] { recusada.GerarRemessa(); }), QString::fromUtf8(c.mensagem)) << c.caso;
        // The refusal must leave no file behind, even when it is the second title that fails and
        // the first was fine. The cases share one file name, so a leftover would show up in the
        // following cases too.
        EXPECT_FALSE(QFile::exists(recusada.NomeArquivo)) << c.caso;
    }

    // Ninety-nine days still fit; "outras ocorrências" asks "9999".
    preencherRemessa(r);
    // The call above has added two titles to the two already there. Clearing and filling once more
    // leaves exactly two, so titles 0 and 1 correspond to records 1 and 2 below.
    r.Titulos.Clear();
    preencherRemessa(r);
    r.Titulos[0].DataProtesto = QDate(2025, 3, 10).addDays(99);
    r.Titulos[1].TipoOcorrencia = toRemessaOutrasOcorrencias;
    ASSERT_TRUE(r.GerarRemessa());
    const QList<QByteArray> registros = registrosDe(lerArquivo(r.NomeArquivo));
    // mid counts from 0, so 156 is column 157 of the layout.
    EXPECT_EQ(registros[1].mid(156, 4), "0699");
    EXPECT_EQ(registros[2].mid(108, 2), "31");
    EXPECT_EQ(registros[2].mid(156, 4), "9999");

    // The bank class is called directly, so it is the class of bank 237 itself that has to notice
    // the title of bank 341. The first title is right, which means every title needs checking and
    // not just the first.
    TBoletoRemessa outroBanco;
    preencherRemessa(outroBanco);
    outroBanco.Titulos[1].Cedente.ContaBancaria.Banco.setCodigo(QStringLiteral("341"));
    QStringList linhas;
    EXPECT_EQ(mensagemDe([&] { TBoletoBanco237().GerarRemessa(outroBanco, linhas); }),
              QStringLiteral("Titulo não pertence ao banco 237 - BRADESCO"));
}

QByteArray cabecalhoRetorno()
{
    return registro({{1, "02RETORNO01COBRANCA"}, {47, "IMOBILIARIA EXEMPLO LTDA"}, {77, "237"}, {95, "150325"}, {109, "00042"}, {395, "000001"}});
}

// The nine amounts all differ, so a reader that takes one from the wrong columns gives a value the
// checks can tell apart: 0000000000250 must arrive as 2,50 and 0000000000100 as 1,00.
QByteArray detalheLiquidado()
{
    return registro({{1, "1"}, {2, "02"}, {4, "12345678000199"}, {22, "009"}, {25, "00357"}, {30, "0024680"}, {37, "5"},
                     {38, "ALUGUEL 03/2025"}, {71, "00000000042"}, {109, "06"}, {111, "140325"}, {117, "1001"}, {147, "100325"},
                     {153, "0000000100000"}, {176, "0000000000250"}, {189, "0000000000100"}, {215, "0000000000038"},
                     {228, "0000000001000"}, {241, "0000000002000"}, {254, "0000000099000"}, {267, "0000000000132"},
                     {280, "0000000000099"}, {296, "170325"}, {319, "00"}, {395, "000002"}});
}

// The sequence number does not follow the length of the files it closes, which have three or four
// lines here and are read without error all the same.
const QByteArray trailerRetorno = registro({{1, "9"}, {395, "000009"}});

TEST(RetornoBanco237, OcorrenciasMotivosEDatas)
{
    QTemporaryDir pasta;
    TBoletoRemessa retorno;
    // The rejected record is placed before the settled one, so a reason kept from one line to the
    // next would be visible in the second title.
    const QByteArray rejeitado = trocar(detalheLiquidado(), {{109, "03"}, {319, "48"}, {395, "000003"}});
    ASSERT_EQ(lerRetorno(retorno, pasta, {cabecalhoRetorno(), rejeitado, detalheLiquidado(), trailerRetorno}), QStringLiteral("(sem erro)"));
    ASSERT_EQ(retorno.Titulos.Count(), 2);
    EXPECT_EQ(retorno.NumeroArquivo, 42);
    // A reference into the list of titles. It has to be used before the loop below, which reads
    // other files into the same object and replaces its titles.
    const TBoletoTitulo &r = retorno.Titulos[0];
    EXPECT_EQ(r.TipoOcorrencia, toRetornoRegistroRecusado);
    EXPECT_EQ(r.MotivoRejeicaoComando, QStringLiteral("48"));
    EXPECT_EQ(r.DescricaoMotivoRejeicaoComando, QStringLiteral("48-CEP irregular"));
    // "00" after a rejection: nothing passes from the line before.
    const TBoletoTitulo &t = retorno.Titulos[1];
    EXPECT_EQ(t.MotivoRejeicaoComando, QString());
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando, QString());
    EXPECT_EQ(t.TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(t.DescricaoOcorrenciaOriginal, QStringLiteral("06-Liquidação normal"));
    EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Codigo(), QStringLiteral("237"));
    EXPECT_EQ(t.Cedente.Nome, QStringLiteral("IMOBILIARIA EXEMPLO LTDA"));
    // Wallet and number keep the width and zeros of the file, so they are not textually equal to
    // the 9 and 42 a caller would type.
    EXPECT_EQ(t.Carteira, QStringLiteral("009"));
    EXPECT_EQ(t.NossoNumero, QStringLiteral("00000000042"));
    EXPECT_EQ(t.NumeroDocumento, QStringLiteral("1001"));
    EXPECT_EQ(t.DataVencimento, QDate(2025, 3, 10));
    EXPECT_EQ(t.DataCredito, QDate(2025, 3, 17));
    EXPECT_EQ(t.ValorDocumento, Reais("1.000,00"));
    EXPECT_EQ(t.ValorDespesaCobranca, Reais("2,50"));
    EXPECT_EQ(t.ValorOutrasDespesas, Reais("1,00"));
    EXPECT_EQ(t.ValorRecebido, Reais("990,00"));
    EXPECT_EQ(t.ValorOutrosCreditos, Reais("0,99"));

    const struct {
        const char *caso;
        // Columns written over the settled record before it is read. Two cases use the same digits
        // 311299 in different columns: as a due date they mean 2099, as an occurrence date 1999.
        Posicoes trocas;
        std::function<void(const TBoletoTitulo &)> conferir;
    } casos[] = {
        {"16 sem texto", {{109, "16"}},
         [](const TBoletoTitulo &t) {
             EXPECT_EQ(t.TipoOcorrencia, toRetornoLiquidado);
             EXPECT_EQ(t.DescricaoOcorrenciaOriginal, QString());
         }},
        {"23 em cartório", {{109, "23"}},
         [](const TBoletoTitulo &t) {
             EXPECT_EQ(t.TipoOcorrencia, toRetornoEncaminhadoACartorio);
             EXPECT_EQ(t.DescricaoOcorrenciaOriginal, QStringLiteral("23-Entrada do Título em Cartório"));
         }},
        {"24 rejeitada", {{109, "24"}},
         [](const TBoletoTitulo &t) {
             EXPECT_EQ(t.TipoOcorrencia, toRetornoRegistroRecusado);
             EXPECT_EQ(t.DescricaoOcorrenciaOriginal, QStringLiteral("24-Entrada rejeitada por CEP Irregular"));
         }},
        {"10 baixa", {{109, "10"}}, [](const TBoletoTitulo &t) { EXPECT_EQ(t.TipoOcorrencia, toRetornoBaixado); }},
        {"motivo sem texto", {{319, "99"}},
         [](const TBoletoTitulo &t) { EXPECT_EQ(t.DescricaoMotivoRejeicaoComando, QStringLiteral("99-Outros motivos")); }},
        {"motivo em branco", {{319, "  "}}, [](const TBoletoTitulo &t) { EXPECT_EQ(t.DescricaoMotivoRejeicaoComando, QString()); }},
        {"vencimento sempre 20aa", {{147, "311299"}}, [](const TBoletoTitulo &t) { EXPECT_EQ(t.DataVencimento, QDate(2099, 12, 31)); }},
        {"vencimento zerado", {{147, "000000"}}, [](const TBoletoTitulo &t) { EXPECT_FALSE(t.DataVencimento.isValid()); }},
        {"crédito zerado", {{296, "000000"}}, [](const TBoletoTitulo &t) { EXPECT_FALSE(t.DataCredito.isValid()); }},
        {"ocorrência de 1999", {{111, "311299"}}, [](const TBoletoTitulo &t) { EXPECT_EQ(t.DataOcorrencia, QDate(1999, 12, 31)); }},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        ASSERT_EQ(lerRetorno(retorno, pasta, {cabecalhoRetorno(), trocar(detalheLiquidado(), c.trocas), trailerRetorno}),
                  QStringLiteral("(sem erro)"));
        // The object is reused from case to case, so a count of 1 also shows that the titles of
        // the previous file are gone.
        ASSERT_EQ(retorno.Titulos.Count(), 1);
        c.conferir(retorno.Titulos[0]);
    }

    // The messages quote the full path, so this must be the name under which lerRetorno stores its
    // file.
    const QString arquivo = pasta.filePath(QStringLiteral("RETORNO.RET"));
    const struct {
        const char *caso;
        QList<QByteArray> registros;
        QString mensagem;
    } recusados[] = {
        {"letra num valor", {cabecalhoRetorno(), detalheLiquidado(), trocar(detalheLiquidado(), {{160, "l"}}), trailerRetorno},
         QStringLiteral("Arquivo %1, linha 3, campo \"Valor do título\": \"0000000l00000\" não é um valor").arg(arquivo)},
        {"vencimento impossível", {cabecalhoRetorno(), trocar(detalheLiquidado(), {{147, "310225"}}), trailerRetorno},
         QStringLiteral("Arquivo %1, linha 2, campo \"Vencimento\": \"310225\" não é uma data").arg(arquivo)},
        {"CNAB 240",
         {registro({{1, "237"}, {8, "0"}, {143, "2"}}, 240), registro({{1, "237"}, {8, "3"}, {14, "T"}}, 240),
          registro({{1, "237"}, {8, "5"}}, 240), registro({{1, "237"}, {8, "9"}}, 240)},
         QStringLiteral("A leitura de arquivo de retorno para o BRADESCO não está está disponível para o layout laCNAB240")},
    };
    for (const auto &c : recusados) {
        EXPECT_EQ(lerRetorno(retorno, pasta, c.registros).toStdString(), c.mensagem.toStdString()) << c.caso;
        // Neither the titles read before the faulty line nor the one left by the previous loop may
        // survive a refused file.
        EXPECT_EQ(retorno.Titulos.Count(), 0) << c.caso;
    }
}

// Writes a remittance, answers it as the bank would, and reads the answer. It ties the columns of
// the writer to those of the reader without a stored file.
TEST(RetornoBanco237, RemessaRespondidaPeloBancoVoltaLiquidada)
{
    QTemporaryDir pasta;
    TBoletoRemessa remessa;
    remessa.NomeArquivo = pasta.filePath(QStringLiteral("ida.rem"));
    preencherRemessa(remessa);
    ASSERT_TRUE(remessa.GerarRemessa());
    const QList<QByteArray> resposta =
        respostaDoBanco(lerArquivo(remessa.NomeArquivo), cabecalhoRetorno(), [](const QByteArray &d, int sequencia) {
            // Copies fields from the remittance detail to their return columns; mid counts from 0,
            // the pairs from 1. The title value goes into both 153 and 254, so each title comes
            // back paid in full. Both are answered with 06, including the one sent as a write-off.
            return registro({{1, "1"}, {2, "02"}, {22, d.mid(21, 3)}, {25, d.mid(24, 5)}, {30, d.mid(29, 7)}, {37, d.mid(36, 1)},
                             {38, d.mid(37, 25)}, {71, d.mid(70, 11)}, {109, "06"}, {111, "120325"}, {117, d.mid(110, 10)},
                             {147, d.mid(120, 6)}, {153, d.mid(126, 13)}, {254, d.mid(126, 13)}, {296, "130325"}, {319, "00"},
                             {395, QByteArray::number(sequencia).rightJustified(6, '0')}});
        });
    TBoletoRemessa retorno;
    ASSERT_EQ(lerRetorno(retorno, pasta, resposta), QStringLiteral("(sem erro)"));
    ASSERT_EQ(retorno.Titulos.Count(), remessa.Titulos.Count());
    for (int i = 0; i < remessa.Titulos.Count(); ++i) {
        const TBoletoTitulo &ida = remessa.Titulos[i], &volta = retorno.Titulos[i];
        // The two sides differ in leading zeros, 00043 against 00000000043, so they are compared
        // through numeroDeBusca and not as plain text.
        EXPECT_EQ(numeroDeBusca(volta.NossoNumero), numeroDeBusca(ida.NossoNumero));
        EXPECT_EQ(volta.SeuNumero, ida.SeuNumero);
        EXPECT_EQ(volta.NumeroDocumento, ida.NumeroDocumento);
        EXPECT_EQ(volta.ValorDocumento, ida.ValorDocumento);
        EXPECT_EQ(volta.ValorRecebido, ida.ValorDocumento);
        EXPECT_EQ(volta.DataVencimento, ida.DataVencimento);
        EXPECT_EQ(volta.TipoOcorrencia, toRetornoLiquidado);
    }
}

} // namespace banco237_teste

/*
 * Checks the boleto, remittance and return handling of bank 399 against numbers worked by hand and
 * a stored reference file. tituloHsbc supplies one complete title whose fields the tests then
 * vary, and preencherRemessa turns it into a two-title remittance. One test checks remessa399.txt
 * position by position and another requires the generated file to equal it, so the two together
 * tie the generator to the layout. Return records are built from position and text pairs and
 * loaded through lerRetorno. The last test closes the loop by writing a remittance, building the
 * bank's answer from its records and reading that back.
 */
#include "RegistrosCnab.h"
#include "Reais.h"

#include "boleto/bancos/UCob399.h"

namespace banco399_teste {

using namespace cnabteste;

// Fills the caller's title in place. The expected barcode, reference file and return values all
// rest on these literals, so changing one means reworking those by hand. TipoOcorrencia is left
// alone, and a new title is then expected to go out with command 01.
void tituloHsbc(TBoletoTitulo &t)
{
    t.Cedente.Nome = QStringLiteral("Imobiliária Exemplo Ltda");
    t.Cedente.TipoInscricao = tiPessoaJuridica;
    t.Cedente.NumeroCPFCGC = QStringLiteral("12345678000199");
    t.Cedente.CodigoCedente = QStringLiteral("1234567");
    t.Cedente.ContaBancaria.Banco.setCodigo(QStringLiteral("399"));
    t.Cedente.ContaBancaria.CodigoAgencia = QStringLiteral("357");
    t.Cedente.ContaBancaria.NumeroConta = QStringLiteral("24680");
    t.Cedente.ContaBancaria.DigitoConta = QStringLiteral("5");
    t.Carteira = QStringLiteral("1");
    t.NossoNumero = QStringLiteral("42");
    t.SeuNumero = QStringLiteral("ALUGUEL 03/2025");
    t.NumeroDocumento = QStringLiteral("1001");
    t.EspecieDocumento = edRecibo;
    t.DataVencimento = QDate(2025, 3, 10);
    t.DataDocumento = QDate(2025, 3, 1);
    t.ValorDocumento = Reais("1.000,00");
    // The same field carries a rate on the way out and an amount on the way back: the return test
    // reads 1,32 in money from it.
    t.ValorMoraJuros = Reais("0,033");  // per cent a day
    t.Sacado.TipoInscricao = tiPessoaFisica;
    t.Sacado.NumeroCPFCGC = QStringLiteral("12345678901");
    t.Sacado.Nome = QStringLiteral("José Inquilino da Conceição");
    t.Sacado.Endereco.Rua = QStringLiteral("Rua das Flores");
    t.Sacado.Endereco.Numero = QStringLiteral("120");
    t.Sacado.Endereco.Complemento = QStringLiteral("Apto 3");
    t.Sacado.Endereco.Bairro = QStringLiteral("Centro");
    t.Sacado.Endereco.CEP = QStringLiteral("13010100");
    t.Sacado.Endereco.Cidade = QStringLiteral("Campinas");
    t.Sacado.Endereco.Estado = QStringLiteral("SP");
}

TEST(Banco399, TextoDeConferenciaCampoLivreEDataJuliana)
{
    // Worked by hand: N 13 digits, d1 by modulo 11; the sum N+d1+"4" (15
    // digits) + beneficiary + due date DDMMYY; d2 by modulo 11 of the sum.
    const struct {
        // First row: the number gives d1 = 7, and 987654321012374 + 1234567 + 100325 =
        // 987654322347266 gives d2 = 6, hence 746. Without a due date the middle digit is 5
        // instead of 4 and no date is added: 987654321012375 + 1234567 = 987654322246942 gives 4,
        // hence 754.
        const char *numero;
        QDate vencimento;
        const char *digito;
        // Beneficiary in 7 digits, number zero-filled to 13, day of the year in 3 with the last
        // digit of the year, and a closing 2, which makes 25 digits. 10 March 2025 is day 31 + 28
        // + 10 = 69, so 0695; a null date becomes 0000.
        const char *campoLivre;
    } casos[] = {
        {"9876543210123", QDate(2025, 3, 10), "746", "1234567" "9876543210123" "0695" "2"},
        {"9876543210123", QDate(), "754", "1234567" "9876543210123" "0000" "2"},
        {"42", QDate(2025, 3, 10), "649", "1234567" "0000000000042" "0695" "2"},
    };
    TBoletoBanco399 banco;
    for (const auto &c : casos) {
        TBoletoTitulo t;
        tituloHsbc(t);
        t.NossoNumero = QString::fromLatin1(c.numero);
        t.DataVencimento = c.vencimento;
        EXPECT_EQ(banco.CalcularDigitoNossoNumero(t), QString::fromLatin1(c.digito)) << c.numero;
        EXPECT_EQ(banco.GetCampoLivreCodigoBarra(t), QString::fromLatin1(c.campoLivre)) << c.numero;
    }
    // 1 February is day 32, so 032 and then 5 for 2025. 2024 is a leap year, which makes 31
    // December day 366 and covers the highest day number.
    EXPECT_EQ(TBoletoBanco399::DataJuliana(QDate(2025, 2, 1)), QStringLiteral("0325"));
    EXPECT_EQ(TBoletoBanco399::DataJuliana(QDate(2024, 12, 31)), QStringLiteral("3664"));

    // The limit applies to the digits left after leading zeros. 012345678 still has 8 and is
    // refused, with the message quoting the code as entered; 01234567 has 7 and fits the free
    // field.
    TBoletoTitulo longo;
    tituloHsbc(longo);
    longo.Cedente.CodigoCedente = QStringLiteral("012345678");
    EXPECT_EQ(mensagemDe([&] { banco.GetCampoLivreCodigoBarra(longo); }),
              QStringLiteral("Banco 399, título 42: o código do beneficiário \"012345678\" tem mais de 7 dígitos"));
    longo.Cedente.CodigoCedente = QStringLiteral("01234567");
    EXPECT_EQ(banco.GetCampoLivreCodigoBarra(longo).left(7), QStringLiteral("1234567"));
}

TEST(Banco399, BoletoImpressoComOsTextosDoCnr)
{
    TBoletoTitulo t;
    tituloHsbc(t);
    QString agencia, nosso, carteira, especie;
    // The four texts come back through reference parameters. The first is the beneficiary code
    // rather than the agency 357, and the printed number is the 13-digit number followed by its
    // three check digits, 649.
    TBoletoBanco399().FormatarBoleto(t, agencia, nosso, carteira, especie);
    EXPECT_EQ(agencia, QStringLiteral("1234567"));
    EXPECT_EQ(nosso, QStringLiteral("0000000000042649"));
    EXPECT_EQ(carteira, QStringLiteral("CNR"));
    EXPECT_EQ(especie, QString());
    // Worked by hand from the free field 1234567 0000000000042 0695 2:
    // factor 1016, value 0000100000, general digit 3.
    const QString codigo = QStringLiteral("39993101600001000001234567000000000004206952");
    // The line rearranges the barcode's digits: 3999 and the first five free-field digits 12345
    // with check digit 2, then two blocks of ten free-field digits with check digits 9 and 6, then
    // the general digit 3, the factor and the value.
    const QString linha = QStringLiteral("39991.23452 67000.000009 00042.069526 3 10160000100000");
    EXPECT_EQ(t.GetCodigoBarra(), codigo);
    EXPECT_EQ(t.GetLinhaDigitavel(), linha);
    conferirBoletoImpresso(t, codigo, linha, {QStringLiteral("399-9"), QStringLiteral("0000000000042649"), QStringLiteral("CNR")});
}

// Two titles: a person's rent with a protest date and interest of 0,033 % a
// day on 1.000,00; a company's write-off with an abatement.
void preencherRemessa(TBoletoRemessa &r, TLayoutArquivo layout)
{
    r.DataArquivo = QDateTime(QDate(2025, 3, 1), QTime(9, 30));
    r.LayoutArquivo = layout;
    TBoletoTitulo t;
    tituloHsbc(t);
    // Seven days after the due date of 10 March, which the detail record shows as 77 at position
    // 157 and 07 at 392.
    t.DataProtesto = QDate(2025, 3, 17);
    r.Titulos.Adicionar(t);

    // t is reused, so the second title keeps whatever is not set below, the due date included. The
    // list must hold its own copy of the first title by now, because the reference still has
    // number 42 in the first detail.
    t.NossoNumero = QStringLiteral("0043");
    t.SeuNumero = QStringLiteral("ALUGUEL 04/2025");
    // An empty wallet is written as 0 at position 108, where the first title has 1.
    t.Carteira.clear();
    t.TipoOcorrencia = toRemessaBaixar;
    t.ValorDocumento = Reais("1.234,56");
    t.ValorMoraJuros = Currency();
    t.DataProtesto = QDate(2025, 3, 10);  // not after the due date: no protest
    // No discount date goes with this amount: the record has 5000 cents at 180 while 174 to 179
    // stay blank.
    t.ValorDesconto = Reais("50,00");
    t.ValorIOF = Reais("0,38");
    t.ValorAbatimento = Reais("10,00");
    t.EspecieDocumento = edOutros;
    t.AceiteDocumento = adSim;
    t.Sacado.TipoInscricao = tiPessoaJuridica;
    t.Sacado.NumeroCPFCGC = QStringLiteral("98765432000110");
    t.Sacado.Nome = QStringLiteral("Comércio de Tecidos Boa Vista do Norte Ltda");
    r.Titulos.Adicionar(t);
}

TEST(RemessaBanco399, ArquivoDeReferenciaConfereComAsPosicoesDoBanco)
{
    // Splits the stored file, not a generated one. The count is asserted because the checks below
    // index up to registros[3].
    const QList<QByteArray> registros = registrosDe(arquivoDeReferencia("remessa399.txt"));
    ASSERT_EQ(registros.size(), 4);
    conferirRegistro(registros[0],
                     {{1, "01REMESSA01"}, {12, "COBRANCA       "}, {27, "0"}, {28, "0357"}, {32, "55"}, {34, "0357"}, {38, "24680"},
                      {43, "05"}, {45, "  "}, {47, "IMOBILIARIA EXEMPLO LTDA      "}, {77, "399"}, {80, "HSBC           "},
                      {95, "010325"}, {101, "01600BPI  "}, {111, "COBHSBC"}, {118, brancos(277)}, {395, "000001"}},
                     "cabeçalho");
    // Positions count from 1, and the entries run from 1 to 400 without a gap, so a shifted field
    // shows up. Texts lose their accents and are cut to the field: ALUGUEL 03/2025 keeps ten
    // characters. The 9 at 73 matches the last of the check digits 649 of number 42.
    const Posicoes detalhe = {
        {1, "1"}, {2, "02"}, {4, "12345678000199"}, {18, "0"}, {19, "0357"}, {23, "55"}, {25, "0357"}, {29, "24680"}, {34, "05"},
        {36, brancos(27)}, {63, "0000000042"}, {73, "9"}, {74, "000000"}, {80, zeros(11)}, {91, "000000"}, {97, zeros(11)},
        {108, "1"}, {109, "01"}, {111, "ALUGUEL 03"}, {121, "100325"}, {127, "0000000100000"}, {140, "399"}, {143, "00000"},
        {148, "05"}, {150, "N"}, {151, "010325"}, {157, "77"}, {159, "00"},
        {161, "0000000000033"},  // 1.000,00 × 0,033 % a day
        {174, brancos(6)}, {180, zeros(13)}, {193, zeros(13)}, {206, brancos(13)}, {219, "01"},
        {221, "12345678901000"},  // a CPF left-aligned, zeros after
        {235, QByteArray("JOSE INQUILINO DA CONCEICAO").leftJustified(40, ' ')},
        {275, QByteArray("RUA DAS FLORES 120 APTO 3").leftJustified(38, ' ')}, {313, "  "}, {315, "CENTRO      "}, {327, "13010100"},
        {335, "CAMPINAS       "}, {350, "SP"}, {352, brancos(39)}, {391, "E"}, {392, "07"}, {394, "9"}, {395, "000002"}};
    conferirRegistro(registros[1], detalhe, "detalhe 1");
    // com replaces entries of the first map, so what is not listed here must be the same in both
    // details. The payer's name is cut at 40 characters, after the L of Ltda, and the protest date
    // equal to the due date leaves 00 at 157 and blanks at 392.
    conferirRegistro(registros[2],
                     com(detalhe, {{63, "0000000043"}, {73, "0"}, {108, "0"}, {109, "02"}, {111, "ALUGUEL 04"},
                                   {127, "0000000123456"}, {148, "98"}, {150, "A"}, {157, "00"}, {161, zeros(13)},
                                   {180, "0000000005000"}, {193, "0000000000038"}, {206, "0000000001000"}, {219, "02"},
                                   {221, "98765432000110"}, {235, QByteArray("COMERCIO DE TECIDOS BOA VISTA DO NORTE L")},
                                   {392, "  "}, {395, "000003"}}),
                     "detalhe 2");
    conferirRegistro(registros[3], {{1, "9"}, {2, brancos(393)}, {395, "000004"}}, "trailer");
}

TEST(RemessaBanco399, QualquerLayoutGravaOArquivoDeReferencia)
{
    QTemporaryDir pasta;
    // Asking for CNAB240 is not an error for this bank: the same CNAB400 bytes are written and
    // LayoutArquivo is changed to laCNAB400. Both rounds use one path, so the second file must
    // fully replace the first.
    for (TLayoutArquivo layout : {laCNAB400, laCNAB240}) {
        TBoletoRemessa r;
        r.NomeArquivo = pasta.filePath(QStringLiteral("CB010301.REM"));
        preencherRemessa(r, layout);
        ASSERT_TRUE(r.GerarRemessa());
        EXPECT_EQ(lerArquivo(r.NomeArquivo), arquivoDeReferencia("remessa399.txt")) << int(layout);
        EXPECT_EQ(r.LayoutArquivo, laCNAB400);
    }

    // Three titles: five records, the trailer's sequence 000005.
    TBoletoRemessa r;
    r.NomeArquivo = pasta.filePath(QStringLiteral("tres.rem"));
    preencherRemessa(r, laCNAB400);
    TBoletoTitulo terceiro;
    // Starts from the second title and changes just the number. With the header and the trailer
    // this makes five records, so the trailer's sequence must follow the number of titles instead
    // of being fixed at 4.
    terceiro.Assign(r.Titulos[1]);
    terceiro.NossoNumero = QStringLiteral("44");
    r.Titulos.Adicionar(terceiro);
    ASSERT_TRUE(r.GerarRemessa());
    const QList<QByteArray> registros = registrosDe(lerArquivo(r.NomeArquivo));
    ASSERT_EQ(registros.size(), 5);
    EXPECT_EQ(registros[4], registro({{1, "9"}, {395, "000005"}}));
}

TEST(RemessaBanco399, TituloQueNaoCabeNaoGravaArquivo)
{
    const struct {
        const char *caso;
        std::function<void(TBoletoTitulo &)> preparar;
        // In the second case the number has 14 characters, but its leading zeros do not count: 11
        // digits remain for a field of 10. The message names the title as entered and the value
        // without the zeros.
        const char *mensagem;
    } casos[] = {
        {"ocorrência sem código", [](TBoletoTitulo &t) { t.TipoOcorrencia = toRemessaConcederDesconto; },
         "Ocorrência inválida em remessa - Nosso número: 0043 / Seu número: ALUGUEL 04/2025"},
        {"nosso número de onze dígitos", [](TBoletoTitulo &t) { t.NossoNumero = QStringLiteral("00012345678901"); },
         "O título 00012345678901 não pode ser gravado no arquivo do banco 399 (layout CNAB400 remessa detalhe): o campo "
         "\"Nosso número\" não comporta 12345678901 em 10 posições"},
        {"código do beneficiário de oito dígitos", [](TBoletoTitulo &t) { t.Cedente.CodigoCedente = QStringLiteral("12345678"); },
         "O título 0043 não pode ser gravado no arquivo do banco 399 (layout CNAB400 remessa detalhe): o campo "
         "\"Código do beneficiário\" tem mais de 7 dígitos: \"12345678\""},
    };
    QTemporaryDir pasta;
    for (const auto &c : casos) {
        TBoletoRemessa r;
        r.NomeArquivo = pasta.filePath(QStringLiteral("recusada.rem"));
        preencherRemessa(r, laCNAB400);
        // The second title is the one spoiled, so the first could have been written. Finding no
        // file afterwards shows that a late refusal leaves no partial remittance behind.
        c.preparar(r.Titulos[1]);
        EXPECT_EQ(mensagemDe([&] { r.GerarRemessa(); }), QString::fromUtf8(c.mensagem)) << c.caso;
        EXPECT_FALSE(QFile::exists(r.NomeArquivo)) << c.caso;
    }
    TBoletoRemessa r;
    preencherRemessa(r, laCNAB400);
    r.Titulos[1].Cedente.ContaBancaria.Banco.setCodigo(QStringLiteral("341"));
    QStringList linhas;
    // Calls the bank object directly to reach its own check for a title of another bank. The
    // comparable mistake in the bank 409 tests goes through TBoletoRemessa::GerarRemessa and gets
    // a different message.
    EXPECT_EQ(mensagemDe([&] { TBoletoBanco399().GerarRemessa(r, linhas); }), QStringLiteral("Titulo não pertence ao banco 399 - HSBC"));
}

QByteArray cabecalhoRetorno()
{
    return registro({{1, "02RETORNO01COBRANCA"}, {47, "IMOBILIARIA EXEMPLO LTDA"}, {77, "399"}, {95, "150325"}, {109, "00042"}, {395, "000001"}});
}

QByteArray detalheLiquidado()
{
    // Positions 176, 254 and 325 are filled although the test expects the collection cost, the
    // received amount and the payer's name to stay unset. With blanks there, those expectations
    // would hold even if the fields were read.
    return registro({{1, "1"}, {2, "02"}, {4, "12345678000199"}, {18, "00357"}, {25, "00000024680"}, {38, "ALUGUEL 03/2025"},
                     {63, "0000000000000042"}, {83, "170325"}, {108, "1"}, {109, "06"}, {111, "140325"}, {147, "100325"},
                     {153, "0000000100000"}, {174, "05"}, {176, "0000000000250"}, {241, "0000000002000"}, {254, "0000000099750"},
                     {267, "0000000000132"}, {325, "JOSE INQUILINO"}, {378, "0319    "}, {395, "000002"}});
}

// Sequence 000003 fits a return with exactly one detail between header and trailer.
const QByteArray trailerRetorno = registro({{1, "9"}, {395, "000003"}});

TEST(RetornoBanco399, CamposNasPosicoesDoHsbcComOsTextosDoItau)
{
    QTemporaryDir pasta;
    TBoletoRemessa retorno;
    ASSERT_EQ(lerRetorno(retorno, pasta, {cabecalhoRetorno(), detalheLiquidado(), trailerRetorno}), QStringLiteral("(sem erro)"));
    ASSERT_EQ(retorno.Titulos.Count(), 1);
    // Refers to the title inside retorno, so it must be read before the next lerRetorno call
    // replaces the list.
    const TBoletoTitulo &t = retorno.Titulos[0];
    EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Codigo(), QStringLiteral("399"));
    EXPECT_EQ(t.Cedente.Nome, QStringLiteral("IMOBILIARIA EXEMPLO LTDA"));
    EXPECT_EQ(t.Cedente.CodigoCedente, QStringLiteral("12345678000199"));
    EXPECT_EQ(t.Cedente.ContaBancaria.CodigoAgencia, QStringLiteral("00357"));
    EXPECT_EQ(t.Cedente.ContaBancaria.NumeroConta, QStringLiteral("00000024680"));
    EXPECT_EQ(t.SeuNumero, QStringLiteral("ALUGUEL 03/2025"));
    EXPECT_EQ(t.NossoNumero, QStringLiteral("0000000000000042"));
    EXPECT_EQ(t.TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(t.DescricaoOcorrenciaOriginal, QStringLiteral("06-LIQUIDAÇÃO NORMAL"));
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando, QStringLiteral("OCORRÊNCIA - OCORRÊNCIA INVÁLIDA"));
    // One field feeds two dates: 140325 at position 111 becomes both the occurrence and the
    // write-off date, while the credit date comes from 170325 at position 83.
    EXPECT_EQ(t.DataOcorrencia, QDate(2025, 3, 14));
    EXPECT_EQ(t.DataBaixa, QDate(2025, 3, 14));
    EXPECT_EQ(t.DataCredito, QDate(2025, 3, 17));
    EXPECT_EQ(t.DataVencimento, QDate(2025, 3, 10));
    EXPECT_EQ(t.ValorDocumento, Reais("1.000,00"));
    EXPECT_EQ(t.ValorDesconto, Reais("20,00"));
    EXPECT_EQ(t.ValorMoraJuros, Reais("1,32"));
    // What Itaú reads and HSBC does not: left as a new title has them.
    EXPECT_EQ(t.ValorDespesaCobranca, Currency());
    EXPECT_EQ(t.ValorRecebido, Currency());
    EXPECT_EQ(t.Sacado.Nome, QString());
    EXPECT_EQ(t.Sacado.TipoInscricao, tiOutro);

    // Must match the path under which lerRetorno stores its records, because the error message
    // quotes it. In the first case the x at position 270 is the fourth character of the field
    // starting at 267, which gives 000x000000132.
    const QString arquivo = pasta.filePath(QStringLiteral("RETORNO.RET"));
    const struct {
        const char *caso;
        QList<QByteArray> registros;
        QString mensagem;
    } recusados[] = {
        {"letra num valor", {cabecalhoRetorno(), trocar(detalheLiquidado(), {{270, "x"}}), trailerRetorno},
         QStringLiteral("Arquivo %1, linha 2, campo \"Juros de mora\": \"000x000000132\" não é um valor").arg(arquivo)},
        {"CNAB 240",
         {registro({{1, "399"}, {8, "0"}, {143, "2"}}, 240), registro({{1, "399"}, {8, "3"}, {14, "T"}}, 240),
          registro({{1, "399"}, {8, "5"}}, 240), registro({{1, "399"}, {8, "9"}}, 240)},
         QStringLiteral("A leitura de arquivo retorno no layout CNAB240 para o banco 399 não está disponível")},
    };
    for (const auto &c : recusados) {
        EXPECT_EQ(lerRetorno(retorno, pasta, c.registros).toStdString(), c.mensagem.toStdString()) << c.caso;
        // retorno still held the title of the successful read when the loop began, so a count of 0
        // shows that a refused file also clears earlier results.
        EXPECT_EQ(retorno.Titulos.Count(), 0) << c.caso;
    }
}

// The bank answers each title settled: the number right-aligned in 63-78,
// so the return application's look-up (the integer value) finds it.
TEST(RetornoBanco399, RemessaRespondidaPeloBancoVoltaLiquidada)
{
    QTemporaryDir pasta;
    TBoletoRemessa remessa;
    remessa.NomeArquivo = pasta.filePath(QStringLiteral("ida.rem"));
    preencherRemessa(remessa, laCNAB400);
    ASSERT_TRUE(remessa.GerarRemessa());
    const QList<QByteArray> resposta =
        respostaDoBanco(lerArquivo(remessa.NomeArquivo), cabecalhoRetorno(), [](const QByteArray &d, int sequencia) {
            // mid counts from 0 and the record positions from 1, so d.mid(62, 10) takes positions
            // 63 to 72 and leaves the check digit at 73 out. Six zeros in front widen the number
            // to the 16 characters of the return field.
            return registro({{1, "1"}, {2, d.mid(1, 2)}, {4, d.mid(3, 14)}, {63, QByteArray(6, '0') + d.mid(62, 10)},
                             {83, "130325"}, {108, d.mid(107, 1)}, {109, "06"}, {111, "120325"}, {147, d.mid(120, 6)},
                             {153, d.mid(126, 13)}, {395, QByteArray::number(sequencia).rightJustified(6, '0')}});
        });
    TBoletoRemessa retorno;
    ASSERT_EQ(lerRetorno(retorno, pasta, resposta), QStringLiteral("(sem erro)"));
    // Asserted so that the loop cannot index past the end of the returned list.
    ASSERT_EQ(retorno.Titulos.Count(), remessa.Titulos.Count());
    for (int i = 0; i < remessa.Titulos.Count(); ++i) {
        const TBoletoTitulo &ida = remessa.Titulos[i], &volta = retorno.Titulos[i];
        // The texts differ, 42 against 0000000000000042, so the numbers are compared in the form
        // numeroDeBusca gives them.
        EXPECT_EQ(numeroDeBusca(volta.NossoNumero), numeroDeBusca(ida.NossoNumero));
        EXPECT_EQ(volta.ValorDocumento, ida.ValorDocumento);
        EXPECT_EQ(volta.DataVencimento, ida.DataVencimento);
        EXPECT_EQ(volta.DataCredito, QDate(2025, 3, 13));
        EXPECT_EQ(volta.TipoOcorrencia, toRetornoLiquidado);
    }
}

} // namespace banco399_teste

/*
 * Checks the boleto, remittance and return handling of bank 409 with hand-worked numbers and the
 * stored remessa409.txt. tituloUnibanco gives the base title, preencherRemessa builds two titles
 * from it, and the generated bytes must equal the reference that another test checks field by
 * field. On the return side, one settled detail record is read as it is and then with single
 * fields replaced, to cover codes, texts and refusals. The namespace keeps helpers such as
 * preencherRemessa and cabecalhoRetorno apart from those of the same name for bank 399.
 */
#include "RegistrosCnab.h"
#include "Reais.h"

#include "boleto/bancos/UCob409.h"

namespace banco409_teste {

using namespace cnabteste;

// Fills the caller's title in place with the values behind the expected barcode and reference
// file. The agency, the account and the beneficiary code each have their digit in a separate
// field, which the records and the free field then join.
void tituloUnibanco(TBoletoTitulo &t)
{
    t.Cedente.Nome = QStringLiteral("Imobiliária Exemplo Ltda");
    t.Cedente.TipoInscricao = tiPessoaJuridica;
    t.Cedente.NumeroCPFCGC = QStringLiteral("12345678000199");
    t.Cedente.CodigoCedente = QStringLiteral("12345");
    t.Cedente.DigitoCodigoCedente = QStringLiteral("6");
    t.Cedente.ContaBancaria.Banco.setCodigo(QStringLiteral("409"));
    t.Cedente.ContaBancaria.CodigoAgencia = QStringLiteral("357");
    t.Cedente.ContaBancaria.DigitoAgencia = QStringLiteral("1");
    t.Cedente.ContaBancaria.NumeroConta = QStringLiteral("24680");
    t.Cedente.ContaBancaria.DigitoConta = QStringLiteral("5");
    t.Carteira = QStringLiteral("E");
    t.NossoNumero = QStringLiteral("123");
    t.SeuNumero = QStringLiteral("ALUGUEL 03/2025");
    t.NumeroDocumento = QStringLiteral("1001");
    t.EspecieDocumento = edRecibo;
    t.DataVencimento = QDate(2025, 3, 10);
    t.DataDocumento = QDate(2025, 3, 1);
    // A day later than the document date, which lets the two be told apart: the reference has
    // 020325 in the header and 010325 at position 151 of the details.
    t.DataProcessamento = QDate(2025, 3, 2);
    t.ValorDocumento = Reais("1.000,00");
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

TEST(Banco409, DigitoCampoLivreSemDigitoEBoletoImpresso)
{
    TBoletoTitulo t;
    tituloUnibanco(t);
    TBoletoBanco409 banco;
    // The title is asked without naming a bank class, so the rule has to be found through the bank
    // code 409 set on its account. The digit 6 appears in the printed number but not in the free
    // field below.
    EXPECT_EQ(t.GetDigitoNossoNumero(), QStringLiteral("6"));
    // "5", beneficiary code and digit in 7, "00", twelve zeros and 123.
    EXPECT_EQ(banco.GetCampoLivreCodigoBarra(t), QStringLiteral("5" "0123456" "00" "000000000000123"));
    // especie starts as x so that the empty result proves FormatarBoleto clears it, rather than
    // leaving it untouched.
    QString agencia, nosso, carteira, especie = QStringLiteral("x");
    banco.FormatarBoleto(t, agencia, nosso, carteira, especie);
    EXPECT_EQ(agencia, QStringLiteral("357/12345"));
    EXPECT_EQ(nosso, QStringLiteral("000000000000123-6"));
    // The one-letter wallet comes back padded to three characters.
    EXPECT_EQ(carteira, QStringLiteral("E  "));
    EXPECT_EQ(especie, QString());
    // The fixture does not set this text, so it has to come from the code under test.
    EXPECT_EQ(t.LocalPagamento, QStringLiteral("PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO"));

    // Worked by hand: factor 1016, value 0000100000, general digit 6.
    const QString codigo = QStringLiteral("40996101600001000005012345600000000000000123");
    // 4099 and the free-field digits 50123 with check digit 3 open the line; two blocks of ten
    // free-field digits follow with check digits 9 and 0, then the general digit 6, the factor and
    // the value.
    const QString linha = QStringLiteral("40995.01233 45600.000009 00000.001230 6 10160000100000");
    EXPECT_EQ(t.GetCodigoBarra(), codigo);
    EXPECT_EQ(t.GetLinhaDigitavel(), linha);
    conferirBoletoImpresso(t, codigo, linha, {QStringLiteral("409-0"), QStringLiteral("357/12345"), QStringLiteral("000000000000123-6")});
}

void preencherRemessa(TBoletoRemessa &r)
{
    // Ends up as 012 at position 392 of the trailer. No file date is set here; the header's 020325
    // equals the processing date of the titles.
    r.NumeroArquivo = 12;
    r.LayoutArquivo = laCNAB400;
    TBoletoTitulo t;
    tituloUnibanco(t);
    // Joined with two blanks, in capitals and without accents, these make 37 characters for a
    // field of 30. The end is kept, so the first seven, NAO REC, are lost.
    t.Instrucoes = QStringList{QStringLiteral("Não receber após 30 dias"), QStringLiteral("Multa de 2%")};
    r.Titulos.Adicionar(t);

    // The same object becomes the second title, so the due date, the payer's name and whatever
    // else is not set below carry over from the first.
    t.NossoNumero = QStringLiteral("0124");
    t.SeuNumero = QStringLiteral("ALUGUEL 04/2025");
    t.NumeroDocumento = QStringLiteral("1002");
    t.TipoOcorrencia = toRemessaBaixar;
    t.ValorDocumento = Reais("1.234,56");
    t.ValorMoraJuros = Currency();
    t.DataDesconto = QDate(2025, 4, 5);
    t.ValorDesconto = Reais("50,00");
    t.ValorIOF = Reais("0,38");
    t.ValorAbatimento = Reais("10,00");
    t.EspecieDocumento = edNotaSeguro;  // not listed: "99"
    t.AceiteDocumento = adSim;
    t.Sacado.TipoInscricao = tiPessoaJuridica;
    t.Sacado.NumeroCPFCGC = QStringLiteral("98765432000110");
    // A single letter shows the alignment of the state: the record expects a blank before the S at
    // position 350.
    t.Sacado.Endereco.Estado = QStringLiteral("S");
    t.Instrucoes = QStringList{QStringLiteral("Protestar")};
    r.Titulos.Adicionar(t);
}

TEST(RemessaBanco409, ArquivoDeReferenciaConfereComAsPosicoesDoBanco)
{
    // Checks the stored reference itself; the next test compares the generator's output with it
    // byte for byte. The header map covers positions 1 to 400 without a gap.
    const QList<QByteArray> registros = registrosDe(arquivoDeReferencia("remessa409.txt"));
    ASSERT_EQ(registros.size(), 4);
    conferirRegistro(registros[0],
                     {{1, "01REMESSA01"}, {12, "COBRANCA"}, {20, brancos(7)}, {27, "357"}, {30, "1"}, {31, "024680"}, {37, "5"},
                      {38, zeros(9)}, {47, "IMOBILIARIA EXEMPLO LTDA      "}, {77, "409"}, {80, "UNIBANCO"}, {88, brancos(7)},
                      {95, "020325"}, {101, "01600"}, {106, "BPI"}, {109, zeros(286)}, {395, "000001"}},
                     "cabeçalho");
    // Base map for both details, also without gaps. The CPF is right-aligned with zeros in front,
    // 00012345678901, unlike the bank 399 record, where the zeros follow it. The number takes 11
    // positions and carries no check digit.
    const Posicoes detalhe = {
        {1, "1"}, {2, "02"}, {4, "12345678000199"}, {18, "357"}, {21, "1"}, {22, "024680"}, {28, "5"}, {29, zeros(9)},
        {38, "ALUGUEL 03/2025          "},
        {63, "00000000123"},
        // The last 30 characters of the instructions, right-aligned.
        {74, "EBER APOS 30 DIAS  MULTA DE 2%"},
        {104, "R$14"}, {108, "E"}, {109, "01"}, {111, "1001      "}, {121, "100325"}, {127, "0000000100000"}, {140, "409"},
        {143, "0"}, {144, "0000"}, {148, "05"}, {150, "N"}, {151, "010325"}, {157, "01"}, {159, "00"},
        {161, "0000000000033"},  // 1.000,00 × 0,033 % a day
        {174, "000000"}, {180, zeros(13)}, {193, zeros(13)}, {206, zeros(13)}, {219, "01"}, {221, "00012345678901"},
        {235, "JOSE INQUILINO DA CONCEICAO   "}, {265, zeros(10)}, {275, "RUA DAS FLORES 120 APTO 3               "},
        {315, "CENTRO      "}, {327, "13010100"}, {335, "CAMPINAS       "}, {350, "SP"}, {352, brancos(30)}, {382, zeros(10)},
        {392, "00"}, {394, "0"}, {395, "000002"}};
    conferirRegistro(registros[1], detalhe, "detalhe 1");
    // Lists just the differences from the first detail. PROTESTAR has 9 letters, so 21 blanks
    // precede it in the field of 30, and the discount date 050425 appears at 174, where the first
    // title has zeros.
    conferirRegistro(registros[2],
                     com(detalhe, {{38, "ALUGUEL 04/2025          "}, {63, "00000000124"}, {74, "                     PROTESTAR"},
                                   {109, "02"}, {111, "1002      "}, {127, "0000000123456"}, {148, "99"}, {150, "A"},
                                   {161, zeros(13)}, {174, "050425"}, {180, "0000000005000"}, {193, "0000000000038"},
                                   {206, "0000000001000"}, {219, "02"}, {221, "98765432000110"}, {350, " S"}, {395, "000003"}}),
                     "detalhe 2");
    conferirRegistro(registros[3], {{1, "9"}, {2, zeros(390)}, {392, "012"}, {395, "000004"}}, "trailer");
}

TEST(RemessaBanco409, GravaOArquivoDeReferenciaOuNenhum)
{
    QTemporaryDir pasta;
    TBoletoRemessa r;
    r.NomeArquivo = pasta.filePath(QStringLiteral("CB020301.REM"));
    preencherRemessa(r);
    ASSERT_TRUE(r.GerarRemessa());
    EXPECT_EQ(lerArquivo(r.NomeArquivo), arquivoDeReferencia("remessa409.txt"));

    const struct {
        const char *caso;
        // Takes the whole remittance and not a title, because one case changes the layout. CNAB240
        // is refused here, while bank 399 turns the same request into CNAB400.
        std::function<void(TBoletoRemessa &)> preparar;
        const char *mensagem;
    } casos[] = {
        {"comando que o banco não lista", [](TBoletoRemessa &r) { r.Titulos[1].TipoOcorrencia = toRemessaCancelarAbatimento; },
         "Ocorrência inválida em remessa - Nosso número: 0124 / Seu número: ALUGUEL 04/2025"},
        {"nosso número de doze dígitos", [](TBoletoRemessa &r) { r.Titulos[1].NossoNumero = QStringLiteral("123456789012"); },
         "O título 123456789012 não pode ser gravado no arquivo do banco 409 (layout CNAB400 remessa detalhe): o campo "
         "\"Nosso número\" não comporta 123456789012 em 11 posições"},
        {"CNAB 240", [](TBoletoRemessa &r) { r.LayoutArquivo = laCNAB240; },
         "A geração de arquivo remessa no layout CNAB240 para o banco 409 não está disponível"},
        {"outro banco", [](TBoletoRemessa &r) { r.Titulos[1].Cedente.ContaBancaria.Banco.setCodigo(QStringLiteral("341")); },
         "O título 0124 é do banco 341 e não pode ser gravado no arquivo remessa do banco 409"},
    };
    for (const auto &c : casos) {
        TBoletoRemessa recusada;
        recusada.NomeArquivo = pasta.filePath(QStringLiteral("recusada.rem"));
        preencherRemessa(recusada);
        // Runs after the remittance is filled, since preencherRemessa sets the layout and the
        // titles itself. In the last case just the second title moves to bank 341, and the message
        // still names 409 as the bank of the file.
        c.preparar(recusada);
        EXPECT_EQ(mensagemDe([&] { recusada.GerarRemessa(); }), QString::fromUtf8(c.mensagem)) << c.caso;
        // The cases share one path, so a file left behind by one of them would fail the later ones
        // too.
        EXPECT_FALSE(QFile::exists(recusada.NomeArquivo)) << c.caso;
    }
}

QByteArray cabecalhoRetorno()
{
    // Carries the file number 012 at 392 and the date 150325 at 95, which the return test expects
    // in NumeroArquivo and DataArquivo.
    return registro({{1, "02RETORNO01COBRANCA"}, {47, "IMOBILIARIA EXEMPLO LTDA"}, {77, "409"}, {95, "150325"}, {392, "012"}, {395, "000001"}});
}

QByteArray detalheLiquidado()
{
    // The agency and its digit stand together as 3571 at position 18, and the test expects them
    // unsplit in CodigoAgencia. Code 21 is the one this bank's mapping treats as settled.
    return registro({{1, "1"}, {2, "02"}, {4, "12345678000199"}, {18, "3571"}, {22, "024680"}, {28, "5"}, {38, "ALUGUEL 03/2025"},
                     {63, "0000000123"}, {108, "E"}, {109, "21"}, {111, "140325"}, {117, "1001"}, {153, "0000000100000"},
                     {176, "0000000000250"}, {228, "0000000001000"}, {241, "0000000002000"}, {267, "0000000000132"},
                     {347, "JOSE INQUILINO"}, {380, "  "}, {395, "000002"}});
}

const QByteArray trailerRetorno = registro({{1, "9"}, {395, "000003"}});

TEST(RetornoBanco409, MapeamentoETextosDoProprioBanco)
{
    QTemporaryDir pasta;
    TBoletoRemessa retorno;
    // An error text here stops the test, because the checks that follow would read a title that
    // was not loaded.
    ASSERT_EQ(lerRetorno(retorno, pasta, {cabecalhoRetorno(), detalheLiquidado(), trailerRetorno}), QStringLiteral("(sem erro)"));
    EXPECT_EQ(retorno.NumeroArquivo, 12);
    EXPECT_EQ(retorno.DataArquivo.date(), QDate(2025, 3, 15));
    ASSERT_EQ(retorno.Titulos.Count(), 1);
    const TBoletoTitulo &t = retorno.Titulos[0];
    EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Codigo(), QStringLiteral("409"));
    EXPECT_EQ(t.Cedente.Nome, QStringLiteral("IMOBILIARIA EXEMPLO LTDA"));
    EXPECT_EQ(t.Cedente.ContaBancaria.CodigoAgencia, QStringLiteral("3571"));
    EXPECT_EQ(t.NossoNumero, QStringLiteral("0000000123"));
    EXPECT_EQ(t.TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(t.DataOcorrencia, QDate(2025, 3, 14));
    // The detail has no separate credit date, so the occurrence date 140325 at position 111 serves
    // for both.
    EXPECT_EQ(t.DataCredito, QDate(2025, 3, 14));
    EXPECT_EQ(t.NumeroDocumento, QStringLiteral("1001"));
    EXPECT_EQ(t.ValorDocumento, Reais("1.000,00"));
    EXPECT_EQ(t.ValorDespesaCobranca, Reais("2,50"));
    EXPECT_EQ(t.ValorAbatimento, Reais("10,00"));
    EXPECT_EQ(t.ValorDesconto, Reais("20,00"));
    EXPECT_EQ(t.ValorMoraJuros, Reais("1,32"));
    EXPECT_EQ(t.Sacado.Nome, QStringLiteral("JOSE INQUILINO"));
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando, QString());

    const struct {
        const char *caso;
        // Fields laid over the settled detail by position; what is not listed keeps its value.
        // Rejection code 42 and occurrence 40 have no text and must give empty strings, not an
        // error, and occurrence 40 falls back to toRetornoOutrasOcorrencias.
        Posicoes trocas;
        TTipoOcorrencia tipo;
        const char *ocorrencia;
        const char *motivo;
    } casos[] = {
        // The bank's mapping and its texts disagree; both are kept.
        {"06", {{109, "06"}}, toRetornoDadosAlterados, "06-LIQUIDAÇÃO NORMAL", ""},
        {"21", {{109, "21"}}, toRetornoLiquidado, "21-SOLICITAÇÃO DE SUSTAÇÃO CONFIRMADA", ""},
        {"03 com motivo", {{109, "03"}, {380, "08"}}, toRetornoAbatimentoConcedido, "03-ENTRADA REJEITADA", "08-Nosso número inválido"},
        {"motivo desconhecido", {{109, "99"}, {380, "42"}}, toRetornoRegistroRecusado, "99-PAGAMENTO EM CARTÓRIO", ""},
        {"sem texto", {{109, "40"}}, toRetornoOutrasOcorrencias, "", ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // retorno is used again in each round, so the count of 1 below also shows that a new read
        // replaces the earlier titles instead of adding to them.
        ASSERT_EQ(lerRetorno(retorno, pasta, {cabecalhoRetorno(), trocar(detalheLiquidado(), c.trocas), trailerRetorno}),
                  QStringLiteral("(sem erro)"));
        ASSERT_EQ(retorno.Titulos.Count(), 1);
        EXPECT_EQ(retorno.Titulos[0].TipoOcorrencia, c.tipo);
        EXPECT_EQ(retorno.Titulos[0].DescricaoOcorrenciaOriginal, QString::fromUtf8(c.ocorrencia));
        EXPECT_EQ(retorno.Titulos[0].DescricaoMotivoRejeicaoComando, QString::fromUtf8(c.motivo));
    }

    const QString arquivo = pasta.filePath(QStringLiteral("RETORNO.RET"));
    const struct {
        const char *caso;
        QList<QByteArray> registros;
        QString mensagem;
    } recusados[] = {
        {"letra num valor", {cabecalhoRetorno(), trocar(detalheLiquidado(), {{230, "A"}}), trailerRetorno},
         QStringLiteral("Arquivo %1, linha 2, campo \"Valor do abatimento\": \"00A0000001000\" não é um valor").arg(arquivo)},
        {"CNAB 240",
         {registro({{1, "409"}, {8, "0"}, {143, "2"}}, 240), registro({{1, "409"}, {8, "3"}, {14, "T"}}, 240),
          registro({{1, "409"}, {8, "5"}}, 240), registro({{1, "409"}, {8, "9"}}, 240)},
         QStringLiteral("A leitura de arquivo retorno no layout CNAB240 para o banco 409 não está disponível")},
    };
    for (const auto &c : recusados) {
        EXPECT_EQ(lerRetorno(retorno, pasta, c.registros).toStdString(), c.mensagem.toStdString()) << c.caso;
        // The last round above left one title in retorno, so 0 means the refused read emptied the
        // list.
        EXPECT_EQ(retorno.Titulos.Count(), 0) << c.caso;
    }
}

TEST(RetornoBanco409, RemessaRespondidaPeloBancoVoltaLiquidada)
{
    QTemporaryDir pasta;
    TBoletoRemessa remessa;
    remessa.NomeArquivo = pasta.filePath(QStringLiteral("ida.rem"));
    preencherRemessa(remessa);
    ASSERT_TRUE(remessa.GerarRemessa());
    const QList<QByteArray> resposta =
        respostaDoBanco(lerArquivo(remessa.NomeArquivo), cabecalhoRetorno(), [](const QByteArray &d, int sequencia) {
            // mid counts from 0: d.mid(63, 10) takes positions 64 to 73, the last ten of the 11
            // digits sent, because the return field holds ten. The bank 399 answer starts one
            // position earlier, as its number ends at 72.
            return registro({{1, "1"}, {2, d.mid(1, 2)}, {4, d.mid(3, 14)}, {38, d.mid(37, 25)}, {63, d.mid(63, 10)}, {108, d.mid(107, 1)},
                             {109, "21"}, {111, "120325"}, {117, d.mid(110, 10)}, {153, d.mid(126, 13)},
                             {395, QByteArray::number(sequencia).rightJustified(6, '0')}});
        });
    TBoletoRemessa retorno;
    ASSERT_EQ(lerRetorno(retorno, pasta, resposta), QStringLiteral("(sem erro)"));
    ASSERT_EQ(retorno.Titulos.Count(), remessa.Titulos.Count());
    for (int i = 0; i < remessa.Titulos.Count(); ++i) {
        const TBoletoTitulo &ida = remessa.Titulos[i], &volta = retorno.Titulos[i];
        // 123 went out and 0000000123 came back, so the number is compared through numeroDeBusca
        // and not as text.
        EXPECT_EQ(numeroDeBusca(volta.NossoNumero), numeroDeBusca(ida.NossoNumero));
        EXPECT_EQ(volta.ValorDocumento, ida.ValorDocumento);
        // Follows from 120325 at position 111, as the answer holds no other date. The due date is
        // not compared, because the answer does not carry it.
        EXPECT_EQ(volta.DataCredito, QDate(2025, 3, 12));
        EXPECT_EQ(volta.TipoOcorrencia, toRetornoLiquidado);
    }
}

} // namespace banco409_teste

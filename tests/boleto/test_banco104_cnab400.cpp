/*
 * Checks the 400-column remittance and return files of bank 104 from both ends. A stored reference
 * file is first verified column by column, and the generator's output must then equal it byte for
 * byte, so the pair ties the generator to the layout. Return files are built from one settled
 * detail line with a few columns replaced per case, then read back through TBoletoRemessa. The
 * last test joins both directions: it generates a remittance, turns its own bytes into a bank's
 * answer and compares the titles read with those sent.
 */
#include "RegistrosCnab.h"
#include "Titulo104.h"

#include "boleto/bancos/UCob104.h"

namespace banco104_cnab400_teste {

using namespace cnabteste;

// Two titles: a rent with two lines of instructions, and a company's.
void preencherRemessa(TBoletoRemessa &r)
{
    // Date and file number reach the header of the reference file as 010325 in column 95 and 00007
    // in column 390, so changing either here means changing that file and its column checks too.
    r.DataArquivo = QDateTime(QDate(2025, 3, 1), QTime(9, 30));
    r.NumeroArquivo = 7;
    r.LayoutArquivo = laCNAB400;
    TBoletoTitulo t;
    tituloCaixa(t);
    t.ValorMoraJuros = Reais("0,033");
    // Together the two lines exceed the 30 columns of the instruction field, and the first has an
    // accent, so one title covers joining, cutting and the change to plain capitals.
    t.Instrucoes = QStringList{QStringLiteral("Não receber após 30 dias"), QStringLiteral("Juros de 0,033% ao dia")};
    r.Titulos.Adicionar(t);

    // The second title starts from the first, so whatever is not reassigned here carries over:
    // both details expect the same due date, 100325, and the same address.
    t.NossoNumero = QStringLiteral("00124");
    t.SeuNumero = QStringLiteral("ALUGUEL 04/2025");
    t.ValorDocumento = Reais("1.234,56");
    t.Instrucoes.clear();
    t.Sacado.TipoInscricao = tiPessoaJuridica;
    t.Sacado.NumeroCPFCGC = QStringLiteral("98765432000110");
    // In capitals this name has 43 characters and its field 40, so the record must end in "NORTE
    // L".
    t.Sacado.Nome = QStringLiteral("Comércio de Tecidos Boa Vista do Norte Ltda");
    r.Titulos.Adicionar(t);
}

// Reads the stored file without running the generator. A reference that was regenerated with a
// shifted column would still match the generator's output, but it would fail here.
TEST(RemessaBanco104Cnab400, ArquivoDeReferenciaConfereComAsPosicoesDoBanco)
{
    const QList<QByteArray> registros = registrosDe(arquivoDeReferencia("remessa104-400.txt"));
    // Header, two details and trailer. The assertion ends the test on any other count, before
    // registros[3] is indexed.
    ASSERT_EQ(registros.size(), 4);
    // Columns count from 1 and each entry starts where the one before ends: 27 plus the four
    // characters of "0357" gives 31. The last entry, six digits at 395, ends at column 400, so no
    // column goes unchecked.
    conferirRegistro(registros[0],
                     {{1, "01REMESSA01"}, {12, "COBRANCA       "}, {27, "0357"}, {31, "00000024680"}, {42, "5"}, {43, brancos(4)},
                      {47, "IMOBILIARIA EXEMPLO LTDA      "}, {77, "104"}, {80, "C ECON FEDERAL "}, {95, "010325"}, {101, brancos(289)},
                      {390, "00007"}, {395, "000001"}},
                     "cabeçalho");
    // Amounts carry two implied decimals, so 1.000,00 is 0000000100000. The payer's 11-digit
    // number is filled with zeros to 14. The title's own reference appears twice: whole in the 25
    // columns from 38, and cut to ten characters at 111.
    const Posicoes detalhe = {
        {1, "1"}, {2, "02"}, {4, "12345678000199"}, {18, "0357"}, {22, "00000024680"}, {33, "5"}, {34, "  "}, {36, "00"},
        {38, "ALUGUEL 03/2025          "}, {63, "0000000123"},
        {73, "0"},  // the SIGCB digit over "24"
        {74, "   "},
        // Two lines of instructions: the line break is two blanks, the whole
        // cut at 30.
        {77, "NAO RECEBER APOS 30 DIAS  JURO"}, {107, "SR"}, {109, "01"}, {111, "ALUGUEL 03"}, {121, "100325"},
        {127, "0000000100000"}, {140, "104"}, {143, "00000"}, {148, "09"}, {150, "N"}, {151, "010325"}, {157, brancos(4)},
        {161, zeros(58)},  // no interest in this file, whatever the title carries
        {219, "01"}, {221, "00012345678901"}, {235, QByteArray("JOSE INQUILINO DA CONCEICAO").leftJustified(40, ' ')},
        {275, QByteArray("RUA DAS FLORES 120 APTO 3").leftJustified(40, ' ')}, {315, "CENTRO      "}, {327, "13010100"},
        {335, "CAMPINAS       "}, {350, "SP"}, {352, zeros(16)}, {368, brancos(22)}, {390, "0000"}, {394, "1"}, {395, "000002"}};
    conferirRegistro(registros[1], detalhe, "detalhe 1");
    // Only the columns that differ from the first detail are listed. The check digit in column 73
    // is a modulo 11 with weights 2 to 9 from the right, over "24" and the number filled to 15
    // digits. For 123 the sum is 56, remainder 1, and 11 - 1 = 10 is written as 0; for 124 the sum
    // is 58, remainder 3, which gives 8.
    conferirRegistro(registros[2],
                     com(detalhe, {{38, "ALUGUEL 04/2025          "}, {63, "0000000124"}, {73, "8"}, {77, brancos(30)}, {111, "ALUGUEL 04"},
                                   {127, "0000000123456"}, {219, "02"}, {221, "98765432000110"},
                                   {235, "COMERCIO DE TECIDOS BOA VISTA DO NORTE L"}, {395, "000003"}}),
                     "detalhe 2");
    conferirRegistro(registros[3], {{1, "9"}, {2, brancos(393)}, {395, "000004"}}, "trailer");
}

TEST(RemessaBanco104Cnab400, GravaOArquivoDeReferenciaOuNenhum)
{
    QTemporaryDir pasta;
    TBoletoRemessa r;
    r.NomeArquivo = pasta.filePath(QStringLiteral("CX010301.REM"));
    preencherRemessa(r);
    ASSERT_TRUE(r.GerarRemessa());
    // Compares every byte, so line endings and anything after the trailer count as well, which the
    // column checks do not look at.
    EXPECT_EQ(lerArquivo(r.NomeArquivo), arquivoDeReferencia("remessa104-400.txt"));

    const struct {
        const char *caso;
        std::function<void(TBoletoRemessa &)> preparar;
        const char *mensagem;
    } casos[] = {
        // The file would register the title again.
        {"baixa", [](TBoletoRemessa &r) { r.Titulos[1].TipoOcorrencia = toRemessaBaixar; },
         "Ocorrência inválida em remessa - Nosso número: 00124 / Seu número: ALUGUEL 04/2025"},
        {"nosso número de onze dígitos", [](TBoletoRemessa &r) { r.Titulos[1].NossoNumero = QStringLiteral("12345678901"); },
         "O título 12345678901 não pode ser gravado no arquivo do banco 104 (layout CNAB400 remessa detalhe): o campo "
         "\"Nosso número\" não comporta 12345678901 em 10 posições"},
    };
    // Each case spoils only the second title. The first is still valid when the error comes up, so
    // the missing file shows that a remittance is written whole or not at all. Both cases share
    // one path, and a file left by the first would fail the second.
    for (const auto &c : casos) {
        TBoletoRemessa recusada;
        recusada.NomeArquivo = pasta.filePath(QStringLiteral("recusada.rem"));
        preencherRemessa(recusada);
        c.preparar(recusada);
        EXPECT_EQ(mensagemDe([&] { recusada.GerarRemessa(); }), QString::fromUtf8(c.mensagem)) << c.caso;
        EXPECT_FALSE(QFile::exists(recusada.NomeArquivo)) << c.caso;
    }

    TBoletoRemessa outroBanco;
    preencherRemessa(outroBanco);
    // Calls the bank class directly with a mixed list: the first title still belongs to 104 and
    // only the second to 001, so checking the first title alone would not be enough.
    outroBanco.Titulos[1].Cedente.ContaBancaria.Banco.setCodigo(QStringLiteral("001"));
    QStringList linhas;
    EXPECT_EQ(mensagemDe([&] { TBoletoBanco104().GerarRemessa(outroBanco, linhas); }),
              QStringLiteral("Titulo não pertence ao banco 104 - Caixa Econ. Federal"));
}

// The version in column 164 decides which detail fields are read: with 030 the due date and the
// amount received are taken, with 050 they are not.
QByteArray cabecalhoRetorno(const char *versao = "030")
{
    return registro({{1, "02RETORNO01COBRANCA"}, {47, "IMOBILIARIA EXEMPLO LTDA"}, {77, "104"}, {95, "150325"}, {164, versao},
                     {390, "00042"}, {395, "000001"}});
}

// Each amount and each date has a value of its own, so a field read from a neighbour's columns
// shows up as a wrong value. Amounts have two implied decimals: 0000000000250 at 176 is 2,50.
QByteArray detalheLiquidado()
{
    return registro({{1, "1"}, {2, "02"}, {4, "12345678000199"}, {18, "0357"}, {22, "00000024680"}, {33, "5"},
                     {38, "ALUGUEL 03/2025"}, {63, "0000000123"}, {80, "000"}, {107, "SR"}, {109, "21"}, {111, "140325"},
                     {147, "100325"}, {153, "0000000100000"}, {176, "0000000000250"}, {215, "0000000000038"},
                     {228, "0000000001000"}, {241, "0000000002000"}, {254, "0000000099000"}, {267, "0000000000132"},
                     {280, "0000000000099"}, {294, "170325"}, {395, "000002"}});
}

// The same trailer closes files of three and of four lines although its sequence number stays at
// 9, so these tests also need the reader to accept a number that does not match the line count.
const QByteArray trailerRetorno = registro({{1, "9"}, {395, "000009"}});

TEST(RetornoBanco104Cnab400, OcorrenciasMotivosEDatas)
{
    QTemporaryDir pasta;
    TBoletoRemessa retorno;
    // The refused line goes first on purpose: its reason 013 must be gone when the settled line
    // after it is read.
    const QByteArray recusado = trocar(detalheLiquidado(), {{109, "99"}, {80, "013"}, {395, "000003"}});
    ASSERT_EQ(lerRetorno(retorno, pasta, {cabecalhoRetorno(), recusado, detalheLiquidado(), trailerRetorno}), QStringLiteral("(sem erro)"));
    ASSERT_EQ(retorno.Titulos.Count(), 2);
    EXPECT_EQ(retorno.LayoutArquivo, laCNAB400);
    EXPECT_EQ(retorno.NumeroArquivo, 42);
    EXPECT_EQ(retorno.DataArquivo.date(), QDate(2025, 3, 15));
    EXPECT_EQ(retorno.Titulos[0].TipoOcorrencia, toRetornoRegistroRecusado);
    EXPECT_EQ(retorno.Titulos[0].MotivoRejeicaoComando,
              QStringLiteral("13 - Entrada Invalida para Cobranca Caucionada (Cedente nao possui conta Caucao)"));
    // Nothing passes from the line before.
    const TBoletoTitulo &t = retorno.Titulos[1];
    EXPECT_EQ(t.MotivoRejeicaoComando, QString());
    EXPECT_EQ(t.TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(t.OcorrenciaOriginal, QStringLiteral("21"));
    EXPECT_EQ(t.Cedente.Nome, QStringLiteral("IMOBILIARIA EXEMPLO LTDA"));
    EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Codigo(), QStringLiteral("104"));
    EXPECT_EQ(t.Cedente.TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(t.Cedente.ContaBancaria.NumeroConta, QStringLiteral("00000024680"));
    EXPECT_EQ(t.NossoNumero, QStringLiteral("0000000123"));
    EXPECT_EQ(t.NumeroDocumento, QStringLiteral("ALUGUEL 03/2025"));
    EXPECT_EQ(t.Carteira, QStringLiteral("SR"));
    EXPECT_EQ(t.DataOcorrencia, QDate(2025, 3, 14));
    EXPECT_EQ(t.DataVencimento, QDate(2025, 3, 10));
    EXPECT_EQ(t.DataCredito, QDate(2025, 3, 17));
    EXPECT_EQ(t.ValorDocumento, Reais("1.000,00"));
    EXPECT_EQ(t.ValorDespesaCobranca, Reais("2,50"));
    EXPECT_EQ(t.ValorIOF, Reais("0,38"));
    EXPECT_EQ(t.ValorAbatimento, Reais("10,00"));
    EXPECT_EQ(t.ValorDesconto, Reais("20,00"));
    EXPECT_EQ(t.ValorRecebido, Reais("990,00"));
    EXPECT_EQ(t.ValorMoraJuros, Reais("1,32"));
    EXPECT_EQ(t.ValorOutrosCreditos, Reais("0,99"));

    const struct {
        const char *caso;
        QByteArray cabecalho;
        // Columns to replace in the settled detail line; an empty list leaves it as it is, for
        // cases that change only the header. Two-digit years turn at 70: 70 is read as 1970 and 69
        // as 2069.
        Posicoes trocas;
        std::function<void(const TBoletoRemessa &, const TBoletoTitulo &)> conferir;
    } casos[] = {
        {"motivo sem texto", cabecalhoRetorno(), {{109, "99"}, {80, "047"}},
         [](const TBoletoRemessa &, const TBoletoTitulo &t) { EXPECT_EQ(t.MotivoRejeicaoComando, QStringLiteral("047 - Outros motivos")); }},
        {"confirmada", cabecalhoRetorno(), {{109, "01"}},
         [](const TBoletoRemessa &, const TBoletoTitulo &t) { EXPECT_EQ(t.TipoOcorrencia, toRetornoRegistroConfirmado); }},
        {"30 altera dados", cabecalhoRetorno(), {{109, "30"}},
         [](const TBoletoRemessa &, const TBoletoTitulo &t) { EXPECT_EQ(t.TipoOcorrencia, toRetornoDadosAlterados); }},
        {"29 estorno", cabecalhoRetorno(), {{109, "29"}},
         [](const TBoletoRemessa &, const TBoletoTitulo &t) { EXPECT_EQ(t.TipoOcorrencia, toRetornoProtestoOuSustacaoEstornado); }},
        {"13 sem tipo", cabecalhoRetorno(), {{109, "13"}},
         [](const TBoletoRemessa &, const TBoletoTitulo &t) {
             // Occurrence 13 falls into the general type, and its reason columns hold 000, so no
             // reason text may appear.
             EXPECT_EQ(t.TipoOcorrencia, toRetornoOutrasOcorrencias);
             EXPECT_EQ(t.MotivoRejeicaoComando, QString());
         }},
        {"cabeçalho sem data", trocar(cabecalhoRetorno(), {{95, "000000"}}), {},
         [](const TBoletoRemessa &r, const TBoletoTitulo &) { EXPECT_FALSE(r.DataArquivo.isValid()); }},
        {"ano 70", trocar(cabecalhoRetorno(), {{95, "010170"}}), {},
         [](const TBoletoRemessa &r, const TBoletoTitulo &) { EXPECT_EQ(r.DataArquivo.date(), QDate(1970, 1, 1)); }},
        {"ano 69", trocar(cabecalhoRetorno(), {{95, "010169"}}), {},
         [](const TBoletoRemessa &r, const TBoletoTitulo &) { EXPECT_EQ(r.DataArquivo.date(), QDate(2069, 1, 1)); }},
        // SICOB's due date by the same century rule; one that is no date is none.
        {"vencimento de 1999", cabecalhoRetorno(), {{147, "311299"}},
         [](const TBoletoRemessa &, const TBoletoTitulo &t) { EXPECT_EQ(t.DataVencimento, QDate(1999, 12, 31)); }},
        {"vencimento impossível", cabecalhoRetorno(), {{147, "310225"}},
         [](const TBoletoRemessa &, const TBoletoTitulo &t) { EXPECT_FALSE(t.DataVencimento.isValid()); }},
        {"crédito zerado", cabecalhoRetorno(), {{294, "000000"}},
         [](const TBoletoRemessa &, const TBoletoTitulo &t) { EXPECT_FALSE(t.DataCredito.isValid()); }},
        // SIGCB carries neither due date nor amount received.
        {"versão 050", cabecalhoRetorno("050"), {},
         [](const TBoletoRemessa &, const TBoletoTitulo &t) {
             // The line still holds 100325 at 147 and 990,00 at 254. Both must be ignored because
             // of the header's version, not because the columns are empty.
             EXPECT_FALSE(t.DataVencimento.isValid());
             EXPECT_EQ(t.ValorRecebido, Currency());
             EXPECT_EQ(t.ValorDocumento, Reais("1.000,00"));
         }},
        {"versão 040", cabecalhoRetorno("040"), {}, [](const TBoletoRemessa &, const TBoletoTitulo &t) { EXPECT_FALSE(t.DataVencimento.isValid()); }},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        ASSERT_EQ(lerRetorno(retorno, pasta, {c.cabecalho, trocar(detalheLiquidado(), c.trocas), trailerRetorno}), QStringLiteral("(sem erro)"));
        // The same object is reused for every case, so a count of 1 also shows that reading drops
        // the titles of the file before.
        ASSERT_EQ(retorno.Titulos.Count(), 1);
        c.conferir(retorno, retorno.Titulos[0]);
    }

    // Lines of other types add no title.
    ASSERT_EQ(lerRetorno(retorno, pasta, {cabecalhoRetorno(), trocar(detalheLiquidado(), {{1, "7"}}), detalheLiquidado(), trailerRetorno}),
              QStringLiteral("(sem erro)"));
    EXPECT_EQ(retorno.Titulos.Count(), 1);

    // The expected messages quote the full path, so this name must stay the one under which
    // lerRetorno saves its file in the folder.
    const QString arquivo = pasta.filePath(QStringLiteral("RETORNO.RET"));
    // Replacing column 160 changes the eighth character of the amount that starts at 153, so
    // 0000000100000 becomes 0000000l00000. In that case a good detail comes before the bad one,
    // and the list must still end up empty.
    const struct {
        const char *caso;
        QList<QByteArray> registros;
        QString mensagem;
    } recusados[] = {
        {"letra num valor", {cabecalhoRetorno(), detalheLiquidado(), trocar(detalheLiquidado(), {{160, "l"}}), trailerRetorno},
         QStringLiteral("Arquivo %1, linha 3, campo \"Valor do título\": \"0000000l00000\" não é um valor").arg(arquivo)},
        {"motivo com letra", {cabecalhoRetorno(), trocar(detalheLiquidado(), {{109, "99"}, {80, "0A3"}}), trailerRetorno},
         QStringLiteral("Arquivo %1, linha 2, campo \"Motivo de rejeição\": \"0A3\" não é um número").arg(arquivo)},
    };
    for (const auto &c : recusados) {
        EXPECT_EQ(lerRetorno(retorno, pasta, c.registros), c.mensagem) << c.caso;
        EXPECT_EQ(retorno.Titulos.Count(), 0) << c.caso;
    }

    // Checks the engine leaves to the bank.
    const struct {
        const char *caso;
        QStringList linhas;
        const char *mensagem;
    } diretos[] = {
        {"outro banco", {QString::fromLatin1(trocar(cabecalhoRetorno(), {{77, "001"}})), QString::fromLatin1(detalheLiquidado()),
                         QString::fromLatin1(trailerRetorno)},
         "Este não é um retorno de cobrança do banco 104 - Caixa Econ. Federal"},
        {"duas linhas", {QString::fromLatin1(cabecalhoRetorno()), QString::fromLatin1(trailerRetorno)},
         "O retorno está vazio. Não há dados para processar"},
        {"linha de 399", {QString::fromLatin1(cabecalhoRetorno()).left(399), QString::fromLatin1(detalheLiquidado()),
                          QString::fromLatin1(trailerRetorno)},
         "Tamanho de registro inválido: 399"},
    };
    // These lines go straight to the bank class, without a file. Latin-1 gives one character per
    // byte, so the header cut by left(399) really has 399 columns.
    for (const auto &c : diretos) {
        TBoletoRemessa r;
        EXPECT_EQ(mensagemDe([&] { TBoletoBanco104().LerRetorno(r, c.linhas); }), QString::fromUtf8(c.mensagem)) << c.caso;
    }
}

// The answer is built from the bytes just generated rather than from fixed text, so a field
// written in one form and read in another shows up as a title that differs from the one sent.
TEST(RetornoBanco104Cnab400, RemessaRespondidaPeloBancoVoltaLiquidadaEmCadaSistema)
{
    for (const char *versao : {"030", "050"}) {
        SCOPED_TRACE(versao);
        const bool sicob = QByteArray(versao) == "030";
        QTemporaryDir pasta;
        TBoletoRemessa remessa;
        remessa.NomeArquivo = pasta.filePath(QStringLiteral("ida.rem"));
        preencherRemessa(remessa);
        // The 030 run uses another beneficiary code on every title, while 050 keeps the one from
        // tituloCaixa. It has to be set before GerarRemessa, since the answer copies columns 22 to
        // 32 from the file written.
        if (sicob) {
            for (int i = 0; i < remessa.Titulos.Count(); ++i)
                remessa.Titulos[i].Cedente.CodigoCedente = QStringLiteral("87000012345");
        }
        ASSERT_TRUE(remessa.GerarRemessa());
        const QList<QByteArray> resposta =
            respostaDoBanco(lerArquivo(remessa.NomeArquivo), cabecalhoRetorno(versao), [](const QByteArray &d, int sequencia) {
                // registro counts columns from 1 and mid from 0, so column 38 is read with mid(37,
                // 25). The amount at 127 is copied twice, as the title's value at 153 and as the
                // amount received at 254.
                return registro({{1, "1"}, {2, d.mid(1, 2)}, {4, d.mid(3, 14)}, {18, d.mid(17, 4)}, {22, d.mid(21, 11)}, {33, d.mid(32, 1)},
                                 {38, d.mid(37, 25)}, {63, d.mid(62, 10)}, {80, "000"}, {107, d.mid(106, 2)}, {109, "21"}, {111, "120325"},
                                 {147, d.mid(120, 6)}, {153, d.mid(126, 13)}, {254, d.mid(126, 13)}, {294, "130325"},
                                 {395, QByteArray::number(sequencia).rightJustified(6, '0')}});
            });
        TBoletoRemessa retorno;
        ASSERT_EQ(lerRetorno(retorno, pasta, resposta), QStringLiteral("(sem erro)"));
        ASSERT_EQ(retorno.Titulos.Count(), remessa.Titulos.Count());
        for (int i = 0; i < remessa.Titulos.Count(); ++i) {
            const TBoletoTitulo &ida = remessa.Titulos[i], &volta = retorno.Titulos[i];
            // The file carries the number with ten digits, so 00124 comes back as 0000000124; both
            // sides go through numeroDeBusca instead of being compared as text.
            EXPECT_EQ(numeroDeBusca(volta.NossoNumero), numeroDeBusca(ida.NossoNumero));
            EXPECT_EQ(volta.NumeroDocumento, ida.SeuNumero);
            EXPECT_EQ(volta.ValorDocumento, ida.ValorDocumento);
            EXPECT_EQ(volta.TipoOcorrencia, toRetornoLiquidado);
            EXPECT_EQ(volta.DataCredito, QDate(2025, 3, 13));
            // Both runs send the due date and the amount received in the answer, but only 030 may
            // hand them over; under 050 they must stay at their default values.
            EXPECT_EQ(volta.ValorRecebido, sicob ? ida.ValorDocumento : Currency());
            EXPECT_EQ(volta.DataVencimento, sicob ? ida.DataVencimento : QDate());
        }
    }
}

} // namespace banco104_cnab400_teste

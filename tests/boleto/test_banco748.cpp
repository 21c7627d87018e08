/*
 * Checks the code for bank 748: barcode free field, printed texts, CNAB 400 remittance writer and
 * CNAB 400 return reader. tituloSicredi fills a base title, preencherRemessa builds a two-title
 * remittance on it, and small lambdas change single fields for the table cases. The reference
 * remittance is compared with hand-written positions, and GerarRemessa must then reproduce it, so
 * the two tests together cover the writer. Return files are put together from fixture records with
 * fields swapped by position. Refusals are compared by their exact Portuguese text, so a change of
 * wording in the bank code fails here.
 */
#include "Reais.h"
#include "RegistrosCnab.h"

#include "boleto/UBoletoRemessa.h"
#include "boleto/UBoletoTitulo.h"
#include "boleto/bancos/UCob748.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace cnabteste;

namespace banco748_teste {

// Must stay the text that mensagemDe and lerRetorno return when nothing is refused. The success
// cases compare with it, and the free field test uses it to choose between the computed value and
// the refusal; if the texts drift apart, calls that succeed are reported as failures.
const QString semErro = QStringLiteral("(sem erro)");

// Agency 0123, its digit 45, beneficiary account 06789, code 12345; number
// 123 of a document of 2024.
void tituloSicredi(TBoletoTitulo &t)
{
    t.Cedente.Nome = QStringLiteral("Imobiliária Exemplo Ltda");
    t.Cedente.NumeroCPFCGC = QStringLiteral("12345678000199");
    t.Cedente.CodigoCedente = QStringLiteral("12345");
    TBoletoContaBancaria &conta = t.Cedente.ContaBancaria;
    conta.Banco.setCodigo(QStringLiteral("748"));
    // Agency and account are shorter than their fields: 123 has to be padded to 0123 and 6789 to
    // 06789 before they enter the check digit and the free field.
    conta.CodigoAgencia = QStringLiteral("123");
    conta.DigitoAgencia = QStringLiteral("45");
    conta.NumeroConta = QStringLiteral("6789");
    t.Carteira = QStringLiteral("1");
    t.NossoNumero = QStringLiteral("123");
    t.NumeroDocumento = QStringLiteral("1001");
    // Processing falls in 2025 and the document in 2024, so the year 24 in the our-number can only
    // come from the document's date. With both in one year a mix-up of the two would pass.
    t.DataProcessamento = QDate(2025, 3, 1);
    t.DataDocumento = QDate(2024, 5, 2);
    t.DataVencimento = QDate(2025, 3, 10);
    t.ValorDocumento = Reais("1.000,00");
    t.EspecieDocumento = edRecibo;
    t.Sacado.Nome = QStringLiteral("José Inquilino");
}

// Digits worked out by hand: modulo 11 (weights 2…9) over 0123 45 06789,
// the year 24, "2" and 00123; the free field's own digit over its 24
// characters.
TEST(Banco748, NossoNumeroDoAnoDoDocumentoCampoLivreETextos)
{
    // For 00123 the weighted sum over 0123 45 06789 24 2 00123 is 281; 281 mod 11 is 6, and 11 − 6
    // gives the digit 5. The free field 1 1 242001235 01234506789 10 sums to 382, remainder 8, so
    // its own digit is 3. An unregistered title begins with 3 instead of 1, which adds 2 × 9 = 18:
    // 400 leaves 4, and the digit becomes 7.
    TBoletoBanco748 banco;
    const struct {
        const char *caso;
        std::function<void(TBoletoTitulo &)> preparar;
        QString campo;  // or the refusal
    } casos[] = {
        {"registrada", [](TBoletoTitulo &) {}, QStringLiteral("1" "1" "242001235" "01234506789" "10" "3")},
        {"sem registro", [](TBoletoTitulo &t) { t.TipoCarteira = tcSemRegistro; },
         QStringLiteral("3" "1" "242001235" "01234506789" "10" "7")},
        // The run's day never gives the year.
        {"sem data do documento", [](TBoletoTitulo &t) { t.DataDocumento = QDate(); },
         QStringLiteral("Banco 748, título 123: sem a data do documento, que dá o ano do nosso número")},
        {"número de seis dígitos", [](TBoletoTitulo &t) { t.NossoNumero = QStringLiteral("123456"); },
         QStringLiteral("Banco 748, título 123456: o nosso número não cabe em 5 dígitos")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        TBoletoTitulo t;
        tituloSicredi(t);
        c.preparar(t);
        QString campo;
        const QString erro = mensagemDe([&] { campo = banco.GetCampoLivreCodigoBarra(t); });
        // campo stays empty when the call is refused, so one expected column serves both kinds of
        // case: the free field on success, the message otherwise.
        EXPECT_EQ(erro == semErro ? campo : erro, c.campo);
    }

    TBoletoTitulo t;
    tituloSicredi(t);
    // The digit function gets the number in its five-digit form here, while the cases above leave
    // it to GetCampoLivreCodigoBarra to pad 123.
    t.NossoNumero = QStringLiteral("00123");
    EXPECT_EQ(banco.CalcularDigitoNossoNumero(t), QStringLiteral("5"));
    QString agencia, nosso, carteira, especie;
    banco.FormatarBoleto(t, agencia, nosso, carteira, especie);
    // The printed text joins agency, agency digit and CodigoCedente, not the account number. The
    // our-number 242001235 is split after the year and before its digit, giving 24/200123-5.
    EXPECT_EQ(agencia, QStringLiteral("0123.45/12345"));
    EXPECT_EQ(nosso, QStringLiteral("24/200123-5"));
    // The wallet is right-aligned in three characters. The species is a letter, G for edRecibo and
    // A for edAluguel, the same letters the remittance detail holds at position 149.
    EXPECT_EQ(carteira, QStringLiteral("  1"));
    EXPECT_EQ(especie, QStringLiteral("G"));
    t.EspecieDocumento = edAluguel;
    banco.FormatarBoleto(t, agencia, nosso, carteira, especie);
    EXPECT_EQ(especie, QStringLiteral("A"));
    EXPECT_EQ(banco.GetNomeBanco(), QStringLiteral("BANSICREDI"));
    EXPECT_EQ(banco.GetImagem(), 19);
}

// Worked out by hand: 748, currency 9, check digit 3, factor 1016, 1.000,00
// and the free field.
TEST(Banco748, BoletoImpressoEmCadaLayout)
{
    TBoletoTitulo t;
    tituloSicredi(t);
    // 748, 9, 3, 1016 and 0000100000 are followed by the 25 characters of the free field, 44 in
    // all. The factor counts days from 1000 on 22/02/2025, and 10/03/2025 is 16 days later.
    const QString codigo = QStringLiteral("74893101600001000001124200123501234506789103");
    // The same digits rearranged: 7489 with the first five characters of the free field, then its
    // next ten, then its last ten, each part closed by a digit of its own (0, 1, 1). The barcode's
    // digit 3, the factor and the value come last.
    const QString linha = QStringLiteral("74891.12420 00123.501231 45067.891031 3 10160000100000");
    // A wrong code or line stops the test here, before the printed layouts are compared with the
    // same strings.
    ASSERT_EQ(t.GetCodigoBarra(), codigo);
    ASSERT_EQ(t.GetLinhaDigitavel(), linha);
    conferirBoletoImpresso(t, codigo, linha, {QStringLiteral("0123.45/12345"), QStringLiteral("24/200123-5"), QStringLiteral("748-X")});
}

} // namespace banco748_teste

namespace banco748_teste {

// The first title registered, with interest, a fine of 2 %, a discount,
// protest in 5 days, two instruction lines and six informative ones; the
// second unregistered, in a booklet, issued by the bank, with a command the
// bank has no code for and one informative line.
void preencherRemessa(TBoletoRemessa &r)
{
    r.LayoutArquivo = laCNAB400;
    r.NumeroArquivo = 7;
    r.DataArquivo = QDateTime(QDate(2025, 3, 1), QTime(9, 30, 15));
    TBoletoTitulo t;
    tituloSicredi(t);
    t.Sacado.NumeroCPFCGC = QStringLiteral("12345678901");
    t.Sacado.Endereco.Rua = QStringLiteral("Rua das Flores");
    t.Sacado.Endereco.Numero = QStringLiteral("120");
    t.Sacado.Endereco.Complemento = QStringLiteral("Apto 3");
    t.Sacado.Endereco.CEP = QStringLiteral("90010100");
    t.Sacado.Endereco.Cidade = QStringLiteral("Porto Alegre");
    t.Sacado.Endereco.Estado = QStringLiteral("RS");
    t.Sacado.SacadorAvalista = QStringLiteral("Administradora Exemplo");
    t.SeuNumero = QStringLiteral("ALUGUEL03");
    t.AceiteDocumento = adSim;
    // A rate and not an amount: 0,033 % of 1.000,00 has to be written as 33 cents at position 161.
    // The fine on the next line stays a percentage in the file, 0200 at 93.
    t.ValorMoraJuros = Reais("0,033");  // per cent a day
    t.ValorMulta = Reais("2,00");      // per cent
    t.ValorDesconto = Reais("10,00");
    t.DataDesconto = QDate(2025, 3, 5);
    t.ValorAbatimento = Reais("5,00");
    // The file holds days and not this date: 15/03 less the due date 10/03 is 5, written as 0605
    // at position 157.
    t.DataProtesto = QDate(2025, 3, 15);
    // Cut after the fifth character: 00042 goes to position 335 and 00731 to 315. The second
    // title's shorter 0004 gives 00004 at 362 and zeros at 315.
    t.Referencia = QStringLiteral("0004200731");
    t.Instrucoes = {QStringLiteral("Não receber após 30 dias"), QStringLiteral("Protestar 5 dias após o vencimento")};
    // Four lines fit one informative record, so six need two, the second of them half empty.
    for (int i = 1; i <= 6; ++i)
        t.InstrucoesInformativo << QStringLiteral("Informativo %1").arg(i);
    r.Titulos.Adicionar(t);

    TBoletoTitulo s;
    // Starts from the base title and not from t, so the interest, fine, discount and instructions
    // set above are absent and must come out as zeros or as no record at all.
    tituloSicredi(s);
    s.TipoCarteira = tcSemRegistro;
    s.EmissaoBoleto = ebBancoEmite;
    s.TipoOcorrencia = toRemessaConcederDesconto;
    s.NossoNumero = QStringLiteral("124");
    s.NumeroDocumento = QStringLiteral("1002");
    s.DataVencimento = QDate(2025, 4, 10);
    s.ValorDocumento = Reais("1.234,56");
    // Neither this amount nor the protest date below may reach the file: the unregistered detail
    // expects zeros at 206 and blanks at 157.
    s.ValorAbatimento = Reais("5,00");
    s.DataProtesto = QDate(2025, 4, 15);
    s.EspecieDocumento = edAluguel;
    s.Sacado.TipoInscricao = tiPessoaJuridica;
    s.Sacado.NumeroCPFCGC = QStringLiteral("98765432000110");
    s.Sacado.Nome = QStringLiteral("Comércio de Tecidos Boa Vista do Norte Ltda");
    s.Sacado.Endereco.Rua = QStringLiteral("Avenida Brasil");
    s.Sacado.Endereco.Numero = QStringLiteral("1500");
    s.Sacado.Endereco.CEP = QStringLiteral("01310100");
    s.Sacado.Endereco.Cidade = QStringLiteral("São Paulo");
    s.Sacado.Endereco.Estado = QStringLiteral("SP");
    s.Referencia = QStringLiteral("0004");
    s.InstrucoesInformativo = {QStringLiteral("Parcela única")};
    r.Titulos.Adicionar(s).BoletoLayout = blCarne;
}

// Pads to the 80 positions of one text line. leftJustified leaves a longer text whole, so a caller
// that passes more than 80 characters makes the expected field run into the next one.
QByteArray linha80(const char *texto) { return QByteArray(texto).leftJustified(80); }

// Every position from the bank's tables, not from the writer. Our-numbers
// 24/200123-5 and 24/200124-3 (modulo 11 over 0123 45 06789 24 2 and the
// five digits: 5 and 3).
TEST(Remessa748Cnab400, ArquivoDeReferenciaConfereComAsPosicoesDoBanco)
{
    // Header; detail, instruction and two informative records of the first title; detail and one
    // informative record of the second; trailer. A wrong count stops the test before the fixed
    // indexes below are used.
    const QList<QByteArray> r = registrosDe(arquivoDeReferencia("remessa748-400.txt"));
    ASSERT_EQ(r.size(), 8);
    // Positions count from 1 and each field starts where the one before it ends, up to the six
    // digits of the sequence number at 395. Changing the width of one field means moving the start
    // of the next.
    conferirRegistro(r[0],
                     {{1, "01REMESSA01"}, {12, "COBRANCA" + brancos(7)}, {27, "06789"}, {32, "12345678000199"}, {46, brancos(31)},
                      {77, "748"}, {80, "SICREDI" + brancos(8)}, {95, "20250301"}, {103, brancos(8)}, {111, "0000007"},
                      {118, brancos(273)}, {391, "2.00"}, {395, "000001"}},
                     "header");
    // 33 cents of interest a day; protest "06" and five days; the discount
    // date its own; payer codes from Referencia.
    conferirRegistro(r[1],
                     {{1, "1"}, {2, "AA"}, {4, "A"}, {5, brancos(12)}, {17, "AAA"}, {20, brancos(28)}, {48, "242001235"},
                      {57, brancos(6)}, {63, "20240502"}, {71, " "}, {72, "N"}, {73, " "}, {74, "B"}, {75, "00"}, {77, "00"},
                      {79, brancos(4)}, {83, "0000001000"}, {93, "0200"}, {97, brancos(12)}, {109, "01"}, {111, "1001      "},
                      {121, "100325"}, {127, "0000000100000"}, {140, brancos(9)}, {149, "G"}, {150, "A"}, {151, "020524"},
                      {157, "0605"}, {161, "0000000000033"}, {174, "050325"}, {180, "0000000001000"}, {193, zeros(13)},
                      {206, "0000000000500"}, {219, "1"}, {220, "0"}, {221, "00012345678901"},
                      {235, QByteArray("JOSE INQUILINO").leftJustified(40)}, {275, QByteArray("RUA DAS FLORES 120 APTO 3").leftJustified(40)},
                      {315, "00731"}, {320, "000000"}, {326, " "}, {327, "90010100"}, {335, "00042"}, {340, brancos(14)},
                      {354, QByteArray("ADMINISTRADORA EXEMPLO").leftJustified(41)}, {395, "000002"}},
                     "detalhe registrado");
    // Two of the four text slots are used, and the empty ones are still expected as 80 blanks.
    // SeuNumero, not the document number, stands at 342.
    conferirRegistro(r[2],
                     {{1, "2"}, {2, brancos(11)}, {13, "242001235"}, {22, linha80("NAO RECEBER APOS 30 DIAS")},
                      {102, linha80("PROTESTAR 5 DIAS APOS O VENCIMENTO")}, {182, brancos(80)}, {262, brancos(80)},
                      {342, "ALUGUEL03 "}, {352, brancos(43)}, {395, "000003"}},
                     "instruções");
    // Expected informative record with four slots of 82 characters, two for the line number and 80
    // for the text, so the slots start at 20, 102, 184 and 266. An empty slot still carries its
    // line number, and the numbering runs on into the next record, so primeira is 1 for the first
    // record and 5 for the second.
    const auto informativo = [](const QByteArray &titulo, int primeira, const QList<QByteArray> &linhas, const char *sequencia) {
        Posicoes p{{1, "5"}, {2, "E"}, {3, "06789"}, {8, titulo}};
        for (int i = 0; i < 4; ++i) {
            p.emplace_back(20 + 82 * i, QByteArray::number(primeira + i).rightJustified(2, '0'));
            p.emplace_back(22 + 82 * i, i < linhas.size() ? linha80(linhas[i]) : brancos(80));
        }
        // The last text ends at 347, and 47 blanks lead up to the sequence number at 395.
        p.emplace_back(348, brancos(47));
        p.emplace_back(395, sequencia);
        return p;
    };
    // The key at position 8 is SeuNumero, closed at 19 by the letter the detail has at position 2.
    // The second title sets no SeuNumero, and its record further down carries the our-number
    // 242001243 in that place.
    conferirRegistro(r[3], informativo("ALUGUEL03  A", 1, {"INFORMATIVO 1", "INFORMATIVO 2", "INFORMATIVO 3", "INFORMATIVO 4"}, "000004"),
                     "informativo 1-4");
    conferirRegistro(r[4], informativo("ALUGUEL03  A", 5, {"INFORMATIVO 5", "INFORMATIVO 6"}, "000005"), "informativo 5-8");
    // Unregistered: no issue date at 63, no protest, no abatement; a
    // command without a code of the bank's is "00"; city and state at 335.
    conferirRegistro(r[5],
                     {{1, "1"}, {2, "C "}, {4, "B"}, {5, brancos(12)}, {17, "AAA"}, {20, brancos(28)}, {48, "242001243"},
                      {57, " B    "}, {63, brancos(8)}, {71, " "}, {72, "S"}, {73, " "}, {74, " "}, {75, "0000"}, {79, brancos(4)},
                      {83, zeros(10)}, {93, "0000"}, {97, brancos(12)}, {109, "00"}, {111, "1002      "}, {121, "100425"},
                      {127, "0000000123456"}, {140, brancos(9)}, {149, "A"}, {150, " "}, {151, "020524"}, {157, brancos(4)},
                      {161, zeros(13)}, {174, "000000"}, {180, zeros(13)}, {193, zeros(13)}, {206, zeros(13)}, {219, "2"},
                      {220, " "}, {221, "98765432000110"}, {235, "COMERCIO DE TECIDOS BOA VISTA DO NORTE L"},
                      {275, QByteArray("AVENIDA BRASIL 1500").leftJustified(40)}, {315, "00000"}, {320, "000000"}, {326, " "},
                      {327, "01310100"}, {335, QByteArray("SAO PAULO").leftJustified(25)}, {360, "SP"}, {362, "00004"},
                      {367, brancos(28)}, {395, "000006"}},
                     "detalhe sem registro");
    conferirRegistro(r[6], informativo("242001243  C", 1, {"PARCELA UNICA"}, "000007"), "informativo sem registro");
    conferirRegistro(r[7], {{1, "91748"}, {6, "06789"}, {11, brancos(384)}, {395, "000008"}}, "trailer");
}

// Runs the whole path from TBoletoRemessa through the bank's writer to the file. The test above
// ties the reference to the bank's positions, and equality here carries that check over to the
// code that writes.
TEST(Remessa748Cnab400, GravaOArquivoDeReferencia)
{
    QTemporaryDir pasta;
    TBoletoRemessa r;
    r.NomeArquivo = pasta.filePath(QStringLiteral("remessa748.txt"));
    preencherRemessa(r);
    ASSERT_EQ(mensagemDe([&] { r.GerarRemessa(); }), semErro);
    EXPECT_EQ(lerArquivo(r.NomeArquivo), arquivoDeReferencia("remessa748-400.txt"));
}

// Fields that vary with the title, checked on the first title's records.
TEST(Remessa748Cnab400, CamposDoTituloERegistrosSeguintes)
{
    // Protest days count from the due date 10/03: 11/03 gives 1 and is raised to 3, 24/04 gives
    // 45, and the due date itself gives 0 and no protest at all, 0000. A discount date that is
    // missing or later than the due date is replaced by it, 100325.
    const struct {
        const char *caso;
        std::function<void(TBoletoTitulo &)> mudar;
        int posicao;     // of the detail, or 0 for the record count
        QString esperado;
    } casos[] = {
        {"protesto em 1 dia: ao menos 3", [](TBoletoTitulo &t) { t.DataProtesto = QDate(2025, 3, 11); }, 157, QStringLiteral("0603")},
        {"protesto em 45 dias", [](TBoletoTitulo &t) { t.DataProtesto = QDate(2025, 4, 24); }, 157, QStringLiteral("0645")},
        {"protesto no vencimento", [](TBoletoTitulo &t) { t.DataProtesto = t.DataVencimento; }, 157, QStringLiteral("0000")},
        {"sem juros", [](TBoletoTitulo &t) { t.ValorMoraJuros = Currency(); }, 161, QStringLiteral("0000000000000")},
        {"desconto depois do vencimento", [](TBoletoTitulo &t) { t.DataDesconto = QDate(2025, 3, 20); }, 174, QStringLiteral("100325")},
        {"desconto sem data", [](TBoletoTitulo &t) { t.DataDesconto = QDate(); }, 174, QStringLiteral("100325")},
        // Header, detail, no instruction record, two informative, trailer.
        {"sem instruções", [](TBoletoTitulo &t) { t.Instrucoes.clear(); }, 0, QStringLiteral("5")},
        // Twenty-one lines: five informative records, the 21st unwritten.
        {"21 linhas informativas",
         [](TBoletoTitulo &t) {
             t.InstrucoesInformativo.clear();
             for (int i = 1; i <= 21; ++i)
                 t.InstrucoesInformativo << QStringLiteral("Linha %1").arg(i);
         },
         0, QStringLiteral("9")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        TBoletoRemessa ambos, r;
        preencherRemessa(ambos);
        // Only the first title goes into r, since the expected record counts are those of a file
        // with one title.
        r.Titulos.Adicionar(ambos.Titulos[0]);
        c.mudar(r.Titulos[0]);
        QStringList linhas;
        ASSERT_EQ(mensagemDe([&] { TBoletoBanco748().GerarRemessa(r, linhas); }), semErro);
        if (c.posicao) {
            // linhas[1] is the detail, as the header comes first. Positions count from 1 and mid
            // from 0, hence the − 1.
            EXPECT_EQ(linhas[1].mid(c.posicao - 1, c.esperado.size()), c.esperado);
        } else {
            EXPECT_EQ(QString::number(linhas.size()), c.esperado);
        }
    }

    TBoletoRemessa r;
    preencherRemessa(r);
    // Five instructions and 21 informative lines, one more than each limit, and both extras are
    // dropped without a refusal. The first title then takes 1 + 1 + 5 records, which with the
    // header, the second title's two and the trailer makes 11.
    r.Titulos[0].Instrucoes << QStringLiteral("Três") << QStringLiteral("Quatro") << QStringLiteral("Cinco");
    for (int i = 7; i <= 21; ++i)
        r.Titulos[0].InstrucoesInformativo << QStringLiteral("Informativo %1").arg(i);
    QStringList linhas;
    ASSERT_EQ(mensagemDe([&] { TBoletoBanco748().GerarRemessa(r, linhas); }), semErro);
    ASSERT_EQ(linhas.size(), 11);
    EXPECT_EQ(linhas[2].mid(261, 80).trimmed(), QStringLiteral("QUATRO"));
    EXPECT_FALSE(linhas[2].contains(QStringLiteral("CINCO")));
    // Fourth slot of the fifth informative record, from position 266: the line number 20 and its
    // text. The record after it already belongs to the second title.
    EXPECT_EQ(linhas[7].mid(265, 82).trimmed(), QStringLiteral("20INFORMATIVO 20"));
    EXPECT_EQ(linhas[8].left(2), QStringLiteral("1C"));
    EXPECT_EQ(linhas.last().right(6), QStringLiteral("000011"));
}

TEST(Remessa748Cnab400, TitulosRecusados)
{
    const QString detalhe = QStringLiteral("O título %1 não pode ser gravado no arquivo do banco 748 (layout CNAB400 remessa detalhe): o campo ");
    const struct {
        const char *caso;
        std::function<void(TBoletoTitulo &)> mudar;
        QString erro;
    } casos[] = {
        {"outro banco", [](TBoletoTitulo &t) { t.Cedente.ContaBancaria.Banco.setCodigo(QStringLiteral("756")); },
         QStringLiteral("Titulo não pertence ao banco 748 - BANSICREDI")},
        {"protesto em 100 dias", [](TBoletoTitulo &t) { t.DataProtesto = QDate(2025, 6, 18); },
         detalhe.arg(QStringLiteral("123")) + QStringLiteral("\"Instrução de protesto\" não comporta 100 dias em 2 posições")},
        {"sem data do documento", [](TBoletoTitulo &t) { t.DataDocumento = QDate(); },
         QStringLiteral("Banco 748, título 123: sem a data do documento, que dá o ano do nosso número")},
        {"número de seis dígitos", [](TBoletoTitulo &t) { t.NossoNumero = QStringLiteral("100000"); },
         QStringLiteral("Banco 748, título 100000: o nosso número não cabe em 5 dígitos")},
        {"valor maior que o campo", [](TBoletoTitulo &t) { t.ValorDocumento = Reais("100.000.000.000,00"); },
         detalhe.arg(QStringLiteral("123")) + QStringLiteral("\"Valor do título\" não comporta 100.000.000.000,00 em 13 posições")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        TBoletoRemessa r;
        preencherRemessa(r);
        c.mudar(r.Titulos[0]);
        QStringList linhas;
        EXPECT_EQ(mensagemDe([&] { TBoletoBanco748().GerarRemessa(r, linhas); }), c.erro);
    }
    // No CNAB 240: no file.
    QTemporaryDir pasta;
    TBoletoRemessa r;
    preencherRemessa(r);
    r.LayoutArquivo = laCNAB240;
    r.NomeArquivo = pasta.filePath(QStringLiteral("remessa.txt"));
    EXPECT_EQ(mensagemDe([&] { r.GerarRemessa(); }),
              QStringLiteral("A geração de arquivo remessa no layout CNAB240 para o banco 748 não está disponível"));
    EXPECT_FALSE(QFile::exists(r.NomeArquivo));
}

// Builds a return header that the reader accepts, dated 15/03/2025 and numbered 42. trocas
// overwrites fields by position, so a test names only what differs.
QByteArray cabecalhoRetorno(const Posicoes &trocas = {})
{
    return trocar(registro({{1, "02RETORNO01COBRANCA"}, {77, "748"}, {80, "SICREDI"}, {95, "20250315"}, {111, "0000042"}, {395, "000001"}}),
                  trocas);
}

// A settlement of number 00123 read fully ("A" at 14).
QByteArray detalheRetorno(const Posicoes &trocas = {})
{
    // The amounts all differ, so a field read from another's position cannot pass by luck. Dates
    // come in two forms: day first with a two-digit year at 111, year first with four digits at
    // 329.
    return trocar(registro({{1, "1"}, {14, "A"}, {15, "0004200731"}, {48, "242001235"}, {109, "06"}, {111, "140325"},
                            {117, "1001"}, {153, "0000000100000"}, {176, "0000000000250"}, {228, "0000000000500"},
                            {241, "0000000001000"}, {254, "0000000099532"}, {267, "0000000000033"}, {280, "0000000000099"},
                            {319, "00"}, {329, "20250317"}, {395, "000002"}}),
                  trocas);
}

// The sequence numbers of this trailer and of the detail fixture are fixed, whatever the number of
// records, and the reader is expected to take such files.
const QByteArray trailerRetorno = registro({{1, "9"}, {395, "000009"}});

TEST(Retorno748Cnab400, DetalhesPelaLetraDaPosicao14)
{
    QTemporaryDir pasta;
    TBoletoRemessa retorno;
    // Nine records between header and trailer give six titles: the B and C refusals are dropped,
    // and so is the record with type 2 at position 1. The indexes therefore differ, and the fourth
    // of these records is Titulos[1].
    ASSERT_EQ(lerRetorno(retorno, pasta,
                         {cabecalhoRetorno(), detalheRetorno(),
                          // Skipped: "B" and "C" refused for a listed motive.
                          detalheRetorno({{14, "B"}, {109, "03"}, {319, "A9"}}), detalheRetorno({{14, "C"}, {109, "03"}, {319, "28"}}),
                          // Read: the same motive on another letter, another
                          // motive on "B"; a write-off each way.
                          detalheRetorno({{14, "A"}, {109, "03"}, {319, "28"}}), detalheRetorno({{14, "B"}, {109, "09"}, {319, "09"}}),
                          detalheRetorno({{109, "09"}}), detalheRetorno({{109, "17"}, {111, "010170"}, {329, "00000000"}}),
                          detalheRetorno({{1, "2"}}), detalheRetorno({{109, "  "}, {111, "000000"}, {319, "  "}, {329, brancos(8)}}),
                          trailerRetorno}),
              semErro);
    EXPECT_EQ(retorno.LayoutArquivo, laCNAB400);
    EXPECT_EQ(retorno.DataArquivo.date(), QDate(2025, 3, 15));
    EXPECT_EQ(retorno.NumeroArquivo, 42);
    ASSERT_EQ(retorno.Titulos.Count(), 6);

    const TBoletoTitulo &t = retorno.Titulos[0];
    // Cut out of 242001235: the year 24, the 2 and the final digit 5 are left off, and the leading
    // zeros stay.
    EXPECT_EQ(t.NossoNumero, QStringLiteral("00123"));
    EXPECT_EQ(QString(t.Referencia), QStringLiteral("0004200731"));
    EXPECT_EQ(t.SeuNumero, QStringLiteral("1001"));
    EXPECT_EQ(t.OcorrenciaOriginal, QStringLiteral("06"));
    EXPECT_EQ(t.DescricaoOcorrenciaOriginal, QStringLiteral("06-Liquidação Normal"));
    EXPECT_EQ(t.TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(t.DataOcorrencia, QDate(2025, 3, 14));
    EXPECT_EQ(t.DataCredito, QDate(2025, 3, 17));
    EXPECT_EQ(t.ValorDocumento, Reais("1.000,00"));
    EXPECT_EQ(t.ValorDespesaCobranca, Reais("2,50"));
    EXPECT_EQ(t.ValorAbatimento, Reais("5,00"));
    EXPECT_EQ(t.ValorDesconto, Reais("10,00"));
    EXPECT_EQ(t.ValorRecebido, Reais("995,32"));
    EXPECT_EQ(t.ValorMoraJuros, Reais("0,33"));
    EXPECT_EQ(t.ValorOutrosCreditos, Reais("0,99"));
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando, QStringLiteral("00-Sem Motivos"));

    EXPECT_EQ(retorno.Titulos[1].TipoOcorrencia, toRetornoRegistroRecusado);
    EXPECT_EQ(retorno.Titulos[1].DescricaoMotivoRejeicaoComando, QString());
    // "B": the short mapping, no collection fee.
    EXPECT_EQ(retorno.Titulos[2].TipoOcorrencia, toRetornoOutrasOcorrencias);
    // The record carries the fixture's fee of 2,50, which has to be ignored for letter B.
    // Occurrence 09 is also mapped differently there: with A, in Titulos[3], it is a write-off.
    EXPECT_EQ(retorno.Titulos[2].ValorDespesaCobranca, Currency());
    EXPECT_EQ(retorno.Titulos[2].DescricaoMotivoRejeicaoComando, QStringLiteral("09-Nosso Número Duplicado"));
    EXPECT_EQ(retorno.Titulos[3].TipoOcorrencia, toRetornoBaixado);
    // "17" settles; "70" is this century; eight zeros are no date.
    EXPECT_EQ(retorno.Titulos[4].TipoOcorrencia, toRetornoLiquidado);
    // The reader for bank 756 takes the same 010170 as 1970, so the two cannot share one rule for
    // two-digit years.
    EXPECT_EQ(retorno.Titulos[4].DataOcorrencia, QDate(2070, 1, 1));
    EXPECT_FALSE(retorno.Titulos[4].DataCredito.isValid());
    // Blank codes and dates: no occurrence, no date, nothing carried over.
    const TBoletoTitulo &vazio = retorno.Titulos[5];
    EXPECT_EQ(vazio.TipoOcorrencia, toRetornoOutrasOcorrencias);
    EXPECT_EQ(vazio.DescricaoOcorrenciaOriginal, QString());
    EXPECT_FALSE(vazio.DataOcorrencia.isValid());
    EXPECT_FALSE(vazio.DataCredito.isValid());
}

TEST(Retorno748Cnab400, ArquivosRecusadosInteiros)
{
    QTemporaryDir pasta;
    const struct {
        const char *caso;
        QList<QByteArray> registros;
        QString erro;  // %1: the file
    } casos[] = {
        {"letra num valor", {cabecalhoRetorno(), detalheRetorno(), detalheRetorno({{153, "00000001000X0"}}), trailerRetorno},
         QStringLiteral("Arquivo %1, linha 3, campo \"Valor do título\": \"00000001000X0\" não é um valor")},
        {"ocorrência que não é número", {cabecalhoRetorno(), detalheRetorno({{109, "0A"}}), trailerRetorno},
         QStringLiteral("Arquivo %1, linha 2, campo \"Ocorrência\": \"0A\" não é um número")},
        {"data impossível", {cabecalhoRetorno(), detalheRetorno({{329, "20251332"}}), trailerRetorno},
         QStringLiteral("Arquivo %1, linha 2, campo \"Data do crédito\": \"20251332\" não é uma data")},
        {"não é retorno", {cabecalhoRetorno({{3, "REMESSA"}}), detalheRetorno(), trailerRetorno},
         QStringLiteral("%1 não é um arquivo de retorno de cobrança com layout CNAB400")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        TBoletoRemessa retorno;
        const QString erro = lerRetorno(retorno, pasta, c.registros);
        // The path is taken from NomeArquivo after lerRetorno has run, so %1 is filled here and
        // not in the table.
        EXPECT_EQ(erro, c.erro.contains(QStringLiteral("%1")) ? c.erro.arg(retorno.NomeArquivo) : c.erro);
        EXPECT_EQ(retorno.Titulos.Count(), 0);
    }
    TBoletoRemessa retorno;
    EXPECT_EQ(mensagemDe([&] { TBoletoBanco748().LerRetorno(retorno, {}); }),
              QStringLiteral("O retorno está vazio. Não há dados para processar"));
    EXPECT_EQ(mensagemDe([&] { TBoletoBanco748().LerRetorno(retorno, {QString(240, u' ')}); }),
              QStringLiteral("Tamanho de registro inválido: 240"));
    // The two refusals above must leave the layout untouched.
    EXPECT_EQ(retorno.LayoutArquivo, laOutro);
    const QStringList outroBanco{QString::fromLatin1(cabecalhoRetorno({{77, "756"}})), QString::fromLatin1(detalheRetorno()),
                                 QString::fromLatin1(trailerRetorno)};
    EXPECT_EQ(mensagemDe([&] { TBoletoBanco748().LerRetorno(retorno, outroBanco); }),
              QStringLiteral("Este não é um retorno de cobrança do banco 748 - BANSICREDI"));
}

TEST(Retorno748Cnab400, TextosDasOcorrenciasEDosMotivos)
{
    // The same number can have a text in both tables: 24 is a rejected entry as an occurrence and
    // an invalid issue date as a motive. An empty expected text means that the table has none for
    // that code.
    const struct {
        const char *codigo;
        const char *ocorrencia;
        const char *motivo;
    } casos[] = {
        {"06", "06-Liquidação Normal", ""},
        {"24", "24-Entrada rejeitada por CEP irregular", "24-Data de emissão inválida"},
        {"28", "28-Tarifa", ""},
        {"35", "35-Aceite do pagador", ""},
        {"72", "72-Alteração de tipo de cobrança", ""},
        {"04", "", "04-Código da Ocorrência não Permitida para a Carteira"},
        {"99", "", "99-Outros motivos"},
        {"  ", "", ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.codigo);
        EXPECT_EQ(TBoletoBanco748::VerificaOcorrenciaOriginal(QString::fromLatin1(c.codigo)), QString::fromUtf8(c.ocorrencia));
        EXPECT_EQ(TBoletoBanco748::VerificaMotivoRejeicaoComando(QString::fromLatin1(c.codigo)), QString::fromUtf8(c.motivo));
    }
    // The reader acts on A9 when it skips a record, yet the code has no text; its letter must give
    // an empty string here and not a refusal.
    EXPECT_EQ(TBoletoBanco748::VerificaMotivoRejeicaoComando(QStringLiteral("A9")), QString());
}

// A stand-in for the bank answers each detail of the remittance with a
// settlement at the reader's positions; each number read back is the one the
// title was stored under, values equal.
TEST(Retorno748Cnab400, RemessaRespondidaPeloBancoVoltaLiquidada)
{
    QTemporaryDir pasta;
    TBoletoRemessa remessa;
    remessa.NomeArquivo = pasta.filePath(QStringLiteral("ida.rem"));
    preencherRemessa(remessa);
    ASSERT_EQ(mensagemDe([&] { remessa.GerarRemessa(); }), semErro);
    // mid counts from 0. The our-number at 48-56 goes back to 48, the document number at 111-120
    // to 117, and the value at 127-139 both to 153 and, as the amount received, to 254.
    const QList<QByteArray> resposta = respostaDoBanco(lerArquivo(remessa.NomeArquivo), cabecalhoRetorno(), [](const QByteArray &d, int sequencia) {
        return registro({{1, "1"}, {14, "A"}, {48, d.mid(47, 9)}, {109, "06"}, {111, "140325"}, {117, d.mid(110, 10)},
                         {153, d.mid(126, 13)}, {254, d.mid(126, 13)}, {329, "20250317"},
                         {395, QByteArray::number(sequencia).rightJustified(6, '0')}});
    });
    TBoletoRemessa retorno;
    ASSERT_EQ(lerRetorno(retorno, pasta, resposta), semErro);
    ASSERT_EQ(retorno.Titulos.Count(), remessa.Titulos.Count());
    for (int i = 0; i < remessa.Titulos.Count(); ++i) {
        const TBoletoTitulo &enviado = remessa.Titulos[i], &lido = retorno.Titulos[i];
        // The title was stored with 123 and the reader gives 00123, so both pass through
        // numeroDeBusca before they are compared.
        EXPECT_EQ(numeroDeBusca(lido.NossoNumero), numeroDeBusca(enviado.NossoNumero));
        EXPECT_EQ(lido.ValorDocumento, enviado.ValorDocumento);
        EXPECT_EQ(lido.ValorRecebido, enviado.ValorDocumento);
        EXPECT_EQ(lido.TipoOcorrencia, toRetornoLiquidado);
    }
}

} // namespace banco748_teste

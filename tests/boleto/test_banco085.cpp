/*
 * Checks bank 085's barcode and printed slip, its remittances in CNAB 240 and 400, and the reading
 * of its returns. Two titles feed the remittance tests: a plain registration and a write-off that
 * differs in nearly every optional field. The CNAB 240 output is covered in two steps, since one
 * test compares a stored reference file with the expected columns and another demands that the
 * generator reproduce that file byte for byte. Interest and fine dates depend on the current day,
 * so tests that look at them fix the clock first. The return test answers a remittance it has just
 * written.
 */
#include "Reais.h"
#include "RegistrosCnab.h"
#include "RelogioTeste.h"

#include "boleto/UBoletoRemessa.h"
#include "boleto/UBoletoTitulo.h"
#include "boleto/bancos/UCob085.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace cnabteste;

namespace banco085_teste {

// The text mensagemDe gives when nothing was raised; comparing with it shows the real message when
// a test fails.
const QString semErro = QStringLiteral("(sem erro)");

// Agency 1234-5, account 1234567-8, beneficiary code 4321-9, barcode
// agreement 123456, file agreement (CEB) 654321, wallet 01; the our-number
// is the account with its digit and a nine-digit sequence (42).
void tituloAilos(TBoletoTitulo &t)
{
    t.Cedente.Nome = QStringLiteral("Imobiliária Exemplo Ltda");
    t.Cedente.TipoInscricao = tiPessoaJuridica;
    t.Cedente.NumeroCPFCGC = QStringLiteral("12345678000199");
    t.Cedente.CodigoCedente = QStringLiteral("4321");
    t.Cedente.DigitoCodigoCedente = QStringLiteral("9");
    TBoletoContaBancaria &conta = t.Cedente.ContaBancaria;
    conta.Banco.setCodigo(QStringLiteral("085"));
    conta.CodigoAgencia = QStringLiteral("1234");
    conta.DigitoAgencia = QStringLiteral("5");
    conta.NumeroConta = QStringLiteral("1234567");
    conta.DigitoConta = QStringLiteral("8");
    conta.Convenio = QStringLiteral("123456");
    t.CodigoTransmissao = QStringLiteral("654321");
    t.Carteira = QStringLiteral("01");
    // Seventeen digits: account 1234567, its digit 8, then 000000042. The barcode takes the last
    // nine from it and the return test compares by them, so the first eight must stay in step with
    // the account above.
    t.NossoNumero = QStringLiteral("12345678000000042");
    t.SeuNumero = QStringLiteral("1001");
    t.NumeroDocumento = QStringLiteral("1001");
    t.DataProcessamento = QDate(2025, 3, 1);
    t.DataDocumento = QDate(2025, 3, 1);
    t.DataVencimento = QDate(2025, 3, 10);
    t.ValorDocumento = Reais("1.000,00");
    t.ValorMoraJuros = Reais("0,033");  // per cent a day
    t.DataMoraJuros = QDate(2025, 3, 11);
    t.ValorMulta = Reais("2,00");  // per cent
    t.DataMulta = QDate(2025, 3, 11);
    t.EspecieDocumento = edRecibo;
    t.Sacado.TipoInscricao = tiPessoaFisica;
    t.Sacado.NumeroCPFCGC = QStringLiteral("12345678901");
    t.Sacado.Nome = QStringLiteral("José Inquilino da Conceição");
    t.Sacado.Endereco.Rua = QStringLiteral("Rua das Flores");
    t.Sacado.Endereco.Numero = QStringLiteral("120");
    t.Sacado.Endereco.Complemento = QStringLiteral("Apto 3");
    t.Sacado.Endereco.Bairro = QStringLiteral("Centro");
    t.Sacado.Endereco.CEP = QStringLiteral("01310100");
    t.Sacado.Endereco.Cidade = QStringLiteral("São Paulo");
    t.Sacado.Endereco.Estado = QStringLiteral("SP");
}

// The second title: a write-off with discount, IOF and abatement, no
// interest, a fine under 1 % and an account digit of two characters.
void preencherRemessa(TBoletoRemessa &r, TLayoutArquivo layout)
{
    r.NumeroArquivo = 7;
    r.DataArquivo = QDateTime(QDate(2025, 3, 1), QTime(9, 30, 15));
    r.LayoutArquivo = layout;
    TBoletoTitulo t;
    tituloAilos(t);
    r.Titulos.Adicionar(t);

    // The same object goes on as the second title, so whatever is not set below, such as the
    // address, the due date and the agreements, is that of the first.
    t.NossoNumero = QStringLiteral("12345678000000043");
    t.SeuNumero = QStringLiteral("1002");
    t.NumeroDocumento = QStringLiteral("1002");
    // Segment P has one column for this digit, at 36. The test expects the 1 there and a blank at
    // 37, so the X is dropped.
    t.Cedente.ContaBancaria.DigitoConta = QStringLiteral("1X");
    t.TipoOcorrencia = toRemessaBaixar;
    t.EmissaoBoleto = ebBancoReemite;
    t.ValorDocumento = Reais("1.234,56");
    t.ValorMoraJuros = Currency();
    t.ValorMulta = Reais("0,50");
    t.DataDesconto = QDate(2025, 3, 5);
    t.ValorDesconto = Reais("50,00");
    t.ValorIOF = Reais("0,38");
    t.ValorAbatimento = Reais("10,00");
    t.EspecieDocumento = edAluguel;
    t.AceiteDocumento = adSim;
    t.Sacado.TipoInscricao = tiOutro;
    t.Sacado.NumeroCPFCGC = QStringLiteral("98765432000110");
    t.Sacado.Nome = QStringLiteral("Comércio de Tecidos Boa Vista do Norte Ltda");
    r.Titulos.Adicionar(t);
}

TEST(Banco085, CampoLivreLocalDePagamentoEBoletoImpresso)
{
    TBoletoBanco085 banco;
    TBoletoTitulo t;
    tituloAilos(t);
    // The pieces add up to the 25 digits of the free field: agreement 6, account 7, its digit 1,
    // the sequence 9 and the wallet 2.
    EXPECT_EQ(banco.GetCampoLivreCodigoBarra(t), QStringLiteral("123456" "1234567" "8" "000000042" "01"));
    // Bank 999's digit: weights 2…9 over the last eleven characters.
    EXPECT_EQ(banco.CalcularDigitoNossoNumero(t), QStringLiteral("9"));
    // FormatarBoleto fills these four texts and also sets LocalPagamento on the title itself. The
    // beneficiary code is filled to eleven digits. The our-number shows the eleven digits that its
    // check digit covers: 7×4 + 8×3 + 4×3 + 2×2 = 68, which leaves 2 on division by 11, and 11 − 2
    // = 9.
    QString agencia, nosso, carteira, especie;
    banco.FormatarBoleto(t, agencia, nosso, carteira, especie);
    EXPECT_EQ(t.LocalPagamento, QStringLiteral("Pagável preferencialmente nas cooperativas do sistema Ailos."));
    EXPECT_EQ(agencia, QStringLiteral("1234-5/00000004321-9"));
    EXPECT_EQ(nosso, QStringLiteral("78000000042.9"));
    EXPECT_EQ(banco.GetNomeBanco(), QStringLiteral("AILOS"));
    EXPECT_EQ(banco.GetImagem(), 21);

    TBoletoTitulo curto;
    tituloAilos(curto);
    // With six digits the account makes the free field 24 long. It is refused with a message
    // naming every part, not filled with a zero.
    curto.Cedente.ContaBancaria.NumeroConta = QStringLiteral("123456");
    EXPECT_EQ(mensagemDe([&] { banco.GetCampoLivreCodigoBarra(curto); }),
              QStringLiteral("Banco 085, título 12345678000000042: conta \"123456\", dígito \"8\", nosso número \"12345678000000042\" e "
                             "carteira \"01\" não formam os 25 dígitos do campo livre"));

    // Worked out by hand: 085, currency 9, check digit 5, factor 1016,
    // 1.000,00 and the free field.
    tituloAilos(t);
    // The typed line holds the same digits in another order. Its first block is 0859 and the free
    // field's first five digits, 12345, closed by a modulo 10 digit: the weighted digits add up to
    // 33, and 7 more reach 40. The check digit 5 of the whole code moves from the fifth place to
    // just before factor and amount.
    const QString codigo = QStringLiteral("08595101600001000001234561234567800000004201");
    const QString linha = QStringLiteral("08591.23457 61234.567800 00000.042010 5 10160000100000");
    ASSERT_EQ(t.GetCodigoBarra(), codigo);
    ASSERT_EQ(t.GetLinhaDigitavel(), linha);
    conferirBoletoImpresso(t, codigo, linha,
                           {QStringLiteral("PAGÁVEL PREFERENCIALMENTE NAS COOPERATIVAS DO SISTEMA AILOS."),
                            QStringLiteral("1234-5/00000004321-9")});
}

QByteArray nomeCedente() { return "IMOBILIARIA EXEMPLO LTDA      "; }

// Written on 01/03/2025: the interest and fine dates are still ahead.
TEST(Remessa085Cnab240, ArquivoDeReferenciaConfereComAsPosicoesDoBanco)
{
    // Reads the stored reference and generates nothing. It proves the reference right by position,
    // so that the byte comparison in the next test has a trustworthy other side. A change of
    // layout has to update both the file and these positions.
    const QList<QByteArray> r = registrosDe(arquivoDeReferencia("remessa085-240.txt"));
    // Two headers, segments P, Q and R for each title, and two trailers. The first title is at
    // indexes 2 to 4 and the second at 5 to 7.
    ASSERT_EQ(r.size(), 10);
    conferirRegistro(r[0],
                     {{1, "085"}, {4, "0000"}, {8, "0"}, {9, brancos(9)}, {18, "2"}, {19, "12345678000199"}, {33, "654321" + brancos(14)},
                      {53, "01234"}, {58, "5"}, {59, "000000004321"}, {71, "9"}, {72, " "}, {73, nomeCedente()},
                      {103, "AILOS" + brancos(25)}, {133, brancos(10)}, {143, "1"}, {144, "01032025"}, {152, "093015"},
                      {158, "000007"}, {164, "087"}, {167, "00000"}, {172, brancos(69)}},
                     "header de arquivo", 240);
    conferirRegistro(r[1],
                     {{1, "085"}, {4, "0001"}, {8, "1"}, {9, "R"}, {10, "01"}, {12, brancos(2)}, {14, "045"}, {17, " "}, {18, "2"},
                      {19, "012345678000199"}, {34, "654321" + brancos(14)}, {54, "01234"}, {59, "5"}, {60, "000001234567"},
                      {72, "8"}, {73, " "}, {74, nomeCedente()}, {104, brancos(80)}, {184, "00000007"}, {192, "01032025"},
                      {200, "00000000"}, {208, brancos(33)}},
                     "header de lote", 240);
    // The title's number is set against the right edge here, after blanks: 11 + 4 columns at 63
    // and 21 + 4 at 196. The base list is kept apart so that the second title need only state its
    // differences.
    const Posicoes p1{{1, "085"}, {4, "0001"}, {8, "3"}, {9, "00001"}, {14, "P"}, {15, " "}, {16, "01"}, {18, "01234"}, {23, "5"},
                      {24, "000001234567"}, {36, "8"}, {37, " "}, {38, "12345678000000042" + brancos(3)}, {58, "111"}, {61, "22"},
                      {63, brancos(11) + "1001"}, {78, "10032025"}, {86, "000000000100000"}, {101, "00000"}, {106, " "}, {107, "17"},
                      {109, "N"}, {110, "01032025"},
                      // 1.000,00 at 0,033 % a day: 33 cents a day.
                      {118, "1"}, {119, "11032025"}, {127, "000000000000033"}, {142, "0"}, {143, zeros(8)}, {151, zeros(15)},
                      {166, zeros(15)}, {181, zeros(15)}, {196, brancos(21) + "1001"}, {221, "3"}, {222, "00"}, {224, "2"},
                      {225, brancos(3)}, {228, "09"}, {230, zeros(10)}, {240, " "}};
    conferirRegistro(r[2], p1, "segmento P 1", 240);
    // com takes the first title's list and replaces the positions given, so any field not named
    // here must be equal in both titles. Discount, IOF and abatement are in cents: 50,00 is 5000,
    // 0,38 is 38 and 10,00 is 1000.
    conferirRegistro(r[5],
                     com(p1, {{9, "00004"}, {16, "02"}, {36, "1"}, {38, "12345678000000043" + brancos(3)}, {61, "41"},
                              {63, brancos(11) + "1002"}, {86, "000000000123456"}, {107, "99"}, {109, "A"}, {118, "3"}, {119, zeros(8)},
                              {127, zeros(15)}, {142, "1"}, {143, "05032025"}, {151, "000000000005000"}, {166, "000000000000038"},
                              {181, "000000000001000"}, {196, brancos(21) + "1002"}}),
                     "segmento P 2", 240);
    const Posicoes q1{{1, "085"}, {4, "0001"}, {8, "3"}, {9, "00002"}, {14, "Q"}, {15, " "}, {16, "01"}, {18, "1"},
                      {19, "000012345678901"}, {34, QByteArray("JOSE INQUILINO DA CONCEICAO").leftJustified(40)},
                      {74, QByteArray("RUA DAS FLORES 120 APTO 3").leftJustified(40)}, {114, "CENTRO" + brancos(9)},
                      {129, "01310100"}, {137, "SAO PAULO" + brancos(6)}, {152, "SP"}, {154, "0"}, {155, zeros(15)},
                      {170, brancos(40)}, {210, "0  "}, {213, brancos(28)}};
    conferirRegistro(r[3], q1, "segmento Q 1", 240);
    // The 43 characters of this name do not fit the field of 40, so it ends after the L of "Ltda".
    conferirRegistro(r[6],
                     com(q1, {{9, "00005"}, {16, "02"}, {18, "9"}, {19, "098765432000110"},
                              {34, "COMERCIO DE TECIDOS BOA VISTA DO NORTE L"}}),
                     "segmento Q 2", 240);
    // A fine of 2 % of 1.000,00; one of 0,50 % is none ("3").
    const Posicoes r1{{1, "085"}, {4, "0001"}, {8, "3"}, {9, "00003"}, {14, "R"}, {15, " "}, {16, "01"}, {18, zeros(24)},
                      {42, zeros(24)}, {66, "1"}, {67, "11032025"}, {75, "000000000002000"}, {90, brancos(110)},
                      {200, zeros(16)}, {216, " "}, {217, zeros(12)}, {229, brancos(2)}, {231, "0"}, {232, brancos(9)}};
    // The fine is sent as an amount and not as a percentage: 20,00, or 2000 in cents.
    conferirRegistro(r[4], r1, "segmento R 1", 240);
    conferirRegistro(r[7], com(r1, {{9, "00006"}, {16, "02"}, {66, "3"}, {67, zeros(8)}, {75, zeros(15)}}), "segmento R 2", 240);
    conferirRegistro(r[8], {{1, "085"}, {4, "0001"}, {8, "5"}, {9, brancos(9)}, {18, "000000"}, {24, zeros(92)}, {116, brancos(125)}},
                     "trailer de lote", 240);
    conferirRegistro(r[9], {{1, "085"}, {4, "9999"}, {8, "9"}, {9, brancos(9)}, {18, "000001"}, {24, "000010"}, {30, brancos(211)}},
                     "trailer de arquivo", 240);
}

TEST(Remessa085, GravaOArquivoDeReferenciaDatasDoDiaETitulosRecusados)
{
    QTemporaryDir pasta;
    {
        // The clock stands before both 11/03 dates, so they are written out as in the reference
        // file. On the real date they would be past and the comparison would fail.
        RelogioTeste relogio(QDate(2025, 3, 1));
        TBoletoRemessa r;
        r.NomeArquivo = pasta.filePath(QStringLiteral("remessa085-240.txt"));
        preencherRemessa(r, laCNAB240);
        ASSERT_EQ(mensagemDe([&] { r.GerarRemessa(); }), semErro);
        EXPECT_EQ(lerArquivo(r.NomeArquivo), arquivoDeReferencia("remessa085-240.txt"));
    }
    {
        // Interest and fine dates on the day of writing: zeros, the amounts
        // still written.
        RelogioTeste relogio(QDate(2025, 3, 11));
        TBoletoRemessa r;
        preencherRemessa(r, laCNAB240);
        QStringList linhas;
        ASSERT_EQ(mensagemDe([&] { TBoletoBanco085().GerarRemessa(r, linhas); }), semErro);
        // Columns 118 to 141 of the first segment P: code, date and amount. The date of 11/03
        // equals the clock's day and becomes zeros, while the code 1 and the 33 cents stay.
        EXPECT_EQ(linhas[2].mid(117, 24), QStringLiteral("1" "00000000" "000000000000033"));
        // The same rule for the fine, at columns 66 to 89 of segment R.
        EXPECT_EQ(linhas[4].mid(65, 24), QStringLiteral("1" "00000000" "000000000002000"));
    }
    // CNAB 400: bank 999's records with "085" as the bank, Banco do Brasil's
    // name kept, the sequence of the our-number at 71-80.
    {
        // No clock is set here, so the checks keep to columns that do not depend on the day. Four
        // lines are a header, one detail per title and a trailer.
        TBoletoRemessa r;
        preencherRemessa(r, laCNAB400);
        QStringList linhas;
        ASSERT_EQ(mensagemDe([&] { TBoletoBanco085().GerarRemessa(r, linhas); }), semErro);
        ASSERT_EQ(linhas.size(), 4);
        EXPECT_EQ(linhas[0].mid(76, 18), QStringLiteral("085BANCO DO BRASIL"));
        EXPECT_EQ(linhas[1].mid(70, 10), QStringLiteral("0000000042"));
        EXPECT_EQ(linhas[1].mid(139, 3), QStringLiteral("085"));
        EXPECT_EQ(linhas[2].mid(70, 10), QStringLiteral("0000000043"));
    }

    // The two layouts refuse a foreign title with different texts: CNAB 240 names its our-number,
    // CNAB 400 does not. Being of bank 999 is no exception, although the records follow that
    // bank's format.
    const struct {
        const char *caso;
        TLayoutArquivo layout;
        std::function<void(TBoletoTitulo &)> preparar;
        QString mensagem;
    } casos[] = {
        {"título do Banco do Brasil em CNAB 240", laCNAB240,
         [](TBoletoTitulo &t) { t.Cedente.ContaBancaria.Banco.setCodigo(QStringLiteral("001")); },
         QStringLiteral("O título (Nosso Número: 12345678000000043) não pertence ao banco 085 (AILOS)")},
        {"título da conta 999 em CNAB 400", laCNAB400,
         [](TBoletoTitulo &t) { t.Cedente.ContaBancaria.Banco.setCodigo(QStringLiteral("999")); },
         QStringLiteral("Titulo não pertence ao banco 085 - AILOS")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        TBoletoRemessa r;
        preencherRemessa(r, c.layout);
        c.preparar(r.Titulos[1]);
        QStringList linhas;
        EXPECT_EQ(mensagemDe([&] { TBoletoBanco085().GerarRemessa(r, linhas); }), c.mensagem);
    }
    TBoletoRemessa r;
    preencherRemessa(r, laCNAB240);
    // The file agreement comes from the title's CodigoTransmissao and fills the 654321 of both
    // headers. Emptied in the first title, it stops the remittance, and the message quotes the
    // empty value.
    r.Titulos[0].CodigoTransmissao.clear();
    QStringList linhas;
    EXPECT_EQ(mensagemDe([&] { TBoletoBanco085().GerarRemessa(r, linhas); }),
              QStringLiteral("Banco 085, título 12345678000000042: o convênio do arquivo (CEB) \"\" não tem 6 dígitos"));
}

// A stand-in for the bank answers each remittance in Banco do Brasil's
// return layouts with "085"; each number read back is the sequence the title
// is stored under.
TEST(Retorno085, RemessaRespondidaPeloBancoVoltaLiquidada)
{
    QTemporaryDir pasta;
    for (TLayoutArquivo layout : {laCNAB240, laCNAB400}) {
        SCOPED_TRACE(int(layout));
        TBoletoRemessa remessa;
        remessa.NomeArquivo = pasta.filePath(QStringLiteral("ida.rem"));
        preencherRemessa(remessa, layout);
        for (int i = 0; i < remessa.Titulos.Count(); ++i)
            remessa.Titulos[i].LayoutNN = lnC7_N10;
        ASSERT_EQ(mensagemDe([&] { remessa.GerarRemessa(); }), semErro);
        const QList<QByteArray> ida = registrosDe(lerArquivo(remessa.NomeArquivo));
        QList<QByteArray> resposta;
        if (layout == laCNAB240) {
            resposta << registro({{1, "0850000"}, {8, "0"}, {73, "IMOBILIARIA EXEMPLO LTDA"}, {143, "2"}}, 240)
                     << registro({{1, "0850001"}, {8, "1"}, {9, "T01"}, {184, "00000042"}, {192, "15032025"}}, 240);
            // Segment P alone carries the number and the amount, so one P yields one T and U pair
            // and the other segments are skipped. The number stays at 38 and the amount moves from
            // 86 to 82. The zero dates in U must not be taken for errors.
            for (const QByteArray &p : ida) {
                if (p.at(13) != 'P')
                    continue;
                resposta << registro({{1, "0850001"}, {8, "3"}, {14, "T"}, {16, "06"}, {38, p.mid(37, 20)}, {82, p.mid(85, 15)}}, 240)
                         << registro({{1, "0850001"}, {8, "3"}, {14, "U"}, {16, "06"}, {138, "00000000"}, {146, "00000000"}}, 240);
            }
            resposta << registro({{1, "0850001"}, {8, "5"}}, 240) << registro({{1, "0859999"}, {8, "9"}}, 240);
        } else {
            // Details begin with 7 in this layout. They are turned into 1 before respostaDoBanco
            // gets them, and the answer is built with 7 again. Matching on the line break as well
            // keeps the change to the first column, so a 7 inside a record stays.
            resposta = respostaDoBanco(lerArquivo(remessa.NomeArquivo).replace("\r\n7", "\r\n1"),
                                       registro({{1, "02RETORNO01COBRANCA"}, {47, "IMOBILIARIA EXEMPLO LTDA"}, {77, "085"},
                                                 {95, "150325"}, {101, "0000042"}, {395, "000001"}}),
                                       [](const QByteArray &d, int sequencia) {
                                           // Moves the sent fields to their places in the return:
                                           // the our-number stays at 71, the title's number goes
                                           // from 111 to 117, and the amount from 127 to both 153
                                           // and 254.
                                           return registro({{1, "7"}, {71, d.mid(70, 10)}, {109, "06"}, {111, "140325"},
                                                            {117, d.mid(110, 10)}, {153, d.mid(126, 13)}, {254, d.mid(126, 13)},
                                                            {395, QByteArray::number(sequencia).rightJustified(6, '0')}});
                                       });
        }
        TBoletoRemessa retorno;
        ASSERT_EQ(lerRetorno(retorno, pasta, resposta), semErro);
        ASSERT_EQ(retorno.Titulos.Count(), remessa.Titulos.Count());
        for (int i = 0; i < remessa.Titulos.Count(); ++i) {
            const TBoletoTitulo &enviado = remessa.Titulos[i], &lido = retorno.Titulos[i];
            // mid(8) drops account and digit from the number sent, leaving 000000042;
            // numeroDeBusca then brings both sides to a comparable form.
            EXPECT_EQ(numeroDeBusca(lido.NossoNumero), numeroDeBusca(enviado.NossoNumero.mid(8)));
            EXPECT_EQ(lido.ValorDocumento, enviado.ValorDocumento);
            EXPECT_EQ(lido.TipoOcorrencia, toRetornoLiquidado);
            EXPECT_EQ(lido.Cedente.ContaBancaria.Banco.Codigo(), QStringLiteral("085"));
        }
    }

    // The bank code at 77 decides. A return of bank 001 is refused even though its layout is the
    // one read here.
    QStringList linhas{QString::fromLatin1(registro({{1, "02RETORNO01COBRANCA"}, {77, "001"}})), QString::fromLatin1(registro({{1, "9"}}))};
    TBoletoRemessa retorno;
    EXPECT_EQ(mensagemDe([&] { TBoletoBanco085().LerRetorno(retorno, linhas); }),
              QStringLiteral("Este não é um retorno de cobrança do banco 085 - AILOS"));
}

} // namespace banco085_teste

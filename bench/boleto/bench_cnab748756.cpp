/*
 * Times two unrelated jobs in one pass: writing Sicredi titles as 400-column lines and reading a
 * Sicoob return of 240-column segment pairs. The titles written are not the ones read; each half
 * has its own fixture, built on first use and kept in memory. The engine side goes through
 * TBoletoBanco748 and TBoletoBanco756, the bare side through gravarNaMao and lerNaMao, the latter
 * resting on namao::lerSegmentosTU. The engine benchmark aborts before timing if the two writers
 * differ by one character, and both benchmarks check the number of titles read.
 */
#include "RetornoNaMao.h"

#include "boleto/UBoletoFuncoes.h"
#include "boleto/UBoletoRemessa.h"
#include "boleto/UBoletoTitulo.h"
#include "boleto/bancos/UCob748.h"
#include "boleto/bancos/UCob756.h"
#include "platform/core/Dinheiro.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>
#include <vector>

// 5 000 Sicredi titles written as CNAB 400 with two instruction lines and six
// informative ones each, and a 5 000-title Sicoob CNAB 240 return read,
// through the banks' tables, against a bare loop that writes and splits the
// same lines with plain string code.

namespace {

constexpr int quantidade = 5000;

TBoletoRemessa &remessa748()
{
    static TBoletoRemessa r;
    // Filled only while the title list is empty, so both benchmarks write from the same titles.
    if (r.Titulos.Count() == 0) {
        r.LayoutArquivo = laCNAB400;
        r.NumeroArquivo = 7;
        for (int i = 0; i < quantidade; ++i) {
            TBoletoTitulo t;
            t.Cedente.Nome = QStringLiteral("IMOBILIARIA EXEMPLO LTDA");
            t.Cedente.NumeroCPFCGC = QStringLiteral("12345678000199");
            t.Cedente.CodigoCedente = QStringLiteral("12345");
            TBoletoContaBancaria &conta = t.Cedente.ContaBancaria;
            conta.Banco.setCodigo(QStringLiteral("748"));
            conta.CodigoAgencia = QStringLiteral("0123");
            conta.DigitoAgencia = QStringLiteral("45");
            conta.NumeroConta = QStringLiteral("06789");
            t.NossoNumero = QString::number(1 + i);
            t.SeuNumero = QStringLiteral("ALUG%1").arg(i);
            t.NumeroDocumento = QString::number(100000 + i);
            t.DataProcessamento = QDate(2025, 3, 1);
            t.DataDocumento = QDate(2025, 3, 1);
            t.DataVencimento = QDate(2025, 3, 10).addDays(i % 300);
            t.DataProtesto = t.DataVencimento.addDays(5);
            t.ValorDocumento = Currency::fromCents(50000 + (i * 3571LL) % 999999);
            t.ValorMoraJuros = Currency::parseBr(QStringLiteral("0,033")).value();
            t.ValorMulta = Currency::parseBr(QStringLiteral("2,00")).value();
            t.EspecieDocumento = edRecibo;
            // Two groups of five digits: title 12 gets 0001200731. gravarNaMao writes the second
            // group, 00731, before the postal code and the first, 00012, after it.
            t.Referencia = QStringLiteral("%1%2").arg(i % 100000, 5, 10, QChar(u'0')).arg(731, 5, 10, QChar(u'0'));
            t.Sacado.NumeroCPFCGC = QStringLiteral("12345678901");
            t.Sacado.Nome = QStringLiteral("JOSE INQUILINO %1").arg(i);
            t.Sacado.SacadorAvalista = QStringLiteral("ADMINISTRADORA EXEMPLO");
            t.Sacado.Endereco.Rua = QStringLiteral("RUA DAS FLORES");
            t.Sacado.Endereco.Numero = QString::number(i % 900);
            t.Sacado.Endereco.Complemento = QStringLiteral("APTO 3");
            t.Sacado.Endereco.CEP = QStringLiteral("90010100");
            t.Instrucoes = {QStringLiteral("NAO RECEBER APOS 30 DIAS DO VENCIMENTO"), QStringLiteral("PROTESTAR 5 DIAS APOS O VENCIMENTO")};
            // Six lines for two records of four slots each, so the second record ends with two
            // blank slots.
            for (int k = 1; k <= 6; ++k)
                t.InstrucoesInformativo << QStringLiteral("ALUGUEL %1 PARCELA %2 DE MARCO DE 2025").arg(i).arg(k);
            r.Titulos.Adicionar(t);
        }
    }
    return r;
}

// Too long a text loses its leading characters here and its trailing ones in texto, so the result
// has exactly n columns either way and the following fields stay in place.
QString zeros(const QString &s, int n) { return s.size() >= n ? s.right(n) : QString(n - s.size(), u'0') + s; }
QString texto(const QString &s, int n) { return s.size() >= n ? s.left(n) : s + QString(n - s.size(), u' '); }
QString cents(Currency v, int n) { return zeros(QString::number((v.units() + 50) / 100), n); }
// There is no zero fallback: an invalid date gives an empty string and would shorten the record by
// six columns. The titles must therefore have their due and document dates set, as remessa748
// does.
QString ddmmaa(const QDate &d) { return d.toString(QStringLiteral("ddMMyy")); }
// Advances the caller's counter as it formats it, so it must be called once per record and in the
// order the records are appended.
QString sequencia(int &seq) { return zeros(QString::number(++seq), 6); }

// The same records as the bank's tables, assembled by hand.
QStringList gravarNaMao(const TBoletoRemessa &r)
{
    QStringList linhas;
    // Four records for each title, namely the detail, the instructions and two informative ones,
    // plus header and trailer: 20002 lines. Title i takes the sequence numbers 4i + 2 to 4i + 5.
    linhas.reserve(4 * quantidade + 2);
    const TBoletoTitulo &p = r.Titulos[0];
    const TBoletoContaBancaria &c = p.Cedente.ContaBancaria;
    const QString conta = zeros(c.NumeroConta, 5);
    int seq = 0;
    linhas << QStringLiteral("01REMESSA01COBRANCA       ") + conta + zeros(p.Cedente.NumeroCPFCGC, 14) + QString(31, u' ')
            + QStringLiteral("748SICREDI        ") + p.DataProcessamento.toString(QStringLiteral("yyyyMMdd")) + QString(8, u' ')
            + zeros(QString::number(r.NumeroArquivo), 7) + QString(273, u' ') + QStringLiteral("2.00") + sequencia(seq);
    // Branch, its two digits and the account, 01234506789 for these titles. It only feeds the
    // check digit below and is the same for the whole file, so it is built once, from the first
    // title.
    const QString beneficiario = zeros(c.CodigoAgencia, 4) + zeros(c.DigitoAgencia, 2) + conta;
    for (int i = 0; i < r.Titulos.Count(); ++i) {
        const TBoletoTitulo &t = r.Titulos[i];
        const TBoletoEndereco &e = t.Sacado.Endereco;
        // Two-digit year, a fixed 2 and five digits of the title number: title 0 of 2025 gives
        // 25200001. The check digit is taken over beneficiario followed by these eight, but only
        // the eight and the digit are written.
        const QString ano = t.DataDocumento.toString(QStringLiteral("yy")) + u'2' + zeros(t.NossoNumero, 5);
        const QString numero = ano + Modulo11(beneficiario + ano);
        const QString &referencia = t.Referencia;
        QString d;
        d.reserve(400);
        // The widths add up to 400 when numero has nine characters, that is, with a check digit of
        // one character. ValorDesconto appears twice, in 10 and in 13 columns, so a change to one
        // place leaves the other as it was.
        d += QStringLiteral("1AAA") + QString(12, u' ') + QStringLiteral("AAA") + QString(28, u' ') + numero + QString(6, u' ')
            + t.DataDocumento.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(" N B0000    ") + cents(t.ValorDesconto, 10)
            + cents(t.ValorMulta, 4) + QString(12, u' ') + QStringLiteral("01") + texto(t.NumeroDocumento, 10) + ddmmaa(t.DataVencimento)
            + cents(t.ValorDocumento, 13) + QString(9, u' ') + QStringLiteral("GN") + ddmmaa(t.DataDocumento) + QStringLiteral("06")
            + zeros(QString::number(t.DataVencimento.daysTo(t.DataProtesto)), 2)
            + cents(ValorDoPercentual(t.ValorDocumento, t.ValorMoraJuros), 13) + QStringLiteral("000000") + cents(t.ValorDesconto, 13)
            + QString(13, u'0') + cents(t.ValorAbatimento, 13) + QStringLiteral("10") + zeros(t.Sacado.NumeroCPFCGC, 14)
            + texto(t.Sacado.Nome, 40) + texto(e.Rua + u' ' + e.Numero + u' ' + e.Complemento, 40) + zeros(referencia.mid(5, 5), 5)
            + QStringLiteral("000000 ") + QString(e.CEP.texto()).leftJustified(8, u'0', true) + zeros(referencia.left(5), 5)
            + QString(14, u' ') + texto(t.Sacado.SacadorAvalista, 41) + sequencia(seq);
        linhas << d;
        QString instrucao = u'2' + QString(11, u' ') + numero;
        // Four slots of 80 are always written. value(k) returns an empty string past the end of
        // the list, which texto turns into blanks, so titles with fewer instructions keep the
        // record length.
        for (int k = 0; k < 4; ++k)
            instrucao += texto(t.Instrucoes.value(k), 80);
        linhas << instrucao + texto(t.SeuNumero, 10) + QString(43, u' ') + sequencia(seq);
        for (int k = 0; k < 2; ++k) {
            QString informativo = QStringLiteral("5E") + conta + texto(t.SeuNumero, 10) + QStringLiteral(" A");
            // The first record numbers its slots 01 to 04 and the second 05 to 08. A slot with no
            // text, here 07 and 08, still gets its number before the 80 blanks: 19 + 4 × 82 + 47 +
            // 6 = 400.
            for (int l = 4 * k; l < 4 * k + 4; ++l)
                informativo += zeros(QString::number(l + 1), 2) + texto(t.InstrucoesInformativo.value(l), 80);
            linhas << informativo + QString(47, u' ') + sequencia(seq);
        }
    }
    linhas << QStringLiteral("91748") + conta + QString(384, u' ') + sequencia(seq);
    return linhas;
}

// A Sicoob return: every title paid, segment T then U.
const QStringList &retorno756()
{
    static QStringList linhas;
    if (linhas.isEmpty()) {
        // posicao counts from 1 and the text replaces as many characters as it has, so the line
        // keeps its 240 columns if the text ends within them.
        const auto campo = [](QString &l, int posicao, const QString &t) { l.replace(posicao - 1, t.size(), t); };
        QString h(240, u' ');
        campo(h, 1, QStringLiteral("75600000"));
        campo(h, 18, QStringLiteral("212345678000199"));
        campo(h, 73, QStringLiteral("IMOBILIARIA EXEMPLO LTDA"));
        campo(h, 103, QStringLiteral("SICOOB"));
        campo(h, 143, QStringLiteral("215032025"));
        linhas << h;
        QString lote(240, u' ');
        campo(lote, 1, QStringLiteral("75600011T01"));
        campo(lote, 184, QStringLiteral("0000004215032025"));
        linhas << lote;
        for (int i = 0; i < quantidade; ++i) {
            QString t(240, u' ');
            campo(t, 1, QStringLiteral("75600013"));
            // Segment numbers run on across titles: T gets 2i + 1 and U gets 2i + 2, so the last
            // pair is 9999 and 10000.
            campo(t, 9, zeros(QString::number(2 * i + 1), 5));
            campo(t, 14, QStringLiteral("T"));
            campo(t, 16, QStringLiteral("06"));
            campo(t, 18, QStringLiteral("04321"));
            campo(t, 38, zeros(QString::number(1000 + i), 9) + u'7');
            campo(t, 74, QStringLiteral("10032025"));
            campo(t, 82, zeros(QString::number(50000 + i), 15));
            campo(t, 106, QStringLiteral("%1").arg(100000 + i));
            campo(t, 133, QStringLiteral("1000012345678901"));
            campo(t, 149, QStringLiteral("JOSE INQUILINO %1").arg(i));
            // A fee of 250 cents in 15 columns, then ten zeros at column 214, where lerNaMao takes
            // the motive from.
            campo(t, 199, QStringLiteral("000000000000250") + QString(10, u'0'));
            linhas << t;
            QString u(240, u' ');
            campo(u, 1, QStringLiteral("75600013"));
            campo(u, 9, zeros(QString::number(2 * i + 2), 5));
            campo(u, 14, QStringLiteral("U"));
            campo(u, 16, QStringLiteral("06"));
            // Interest of 132 cents, followed by three amounts of 15 columns left at zero. The
            // paid amount at column 78 includes the interest: 50000 + 132 = 50132 for title 0.
            campo(u, 18, QStringLiteral("000000000000132") + QString(45, u'0'));
            campo(u, 78, zeros(QString::number(50132 + i), 15));
            campo(u, 108, QString(30, u'0'));
            // Two dates side by side, 14 March 2025 at column 138 and 17 March 2025 at column 146.
            campo(u, 138, QStringLiteral("1403202517032025"));
            linhas << u;
        }
        QString tl(240, u' ');
        campo(tl, 1, QStringLiteral("75600015"));
        linhas << tl;
        QString ta(240, u' ');
        campo(ta, 1, QStringLiteral("75699999"));
        linhas << ta;
    }
    return linhas;
}

// The same fields split by hand.
std::vector<namao::Lido> lerNaMao(const QStringList &linhas)
{
    // The lambda fills from the T line the fields it names, with offsets from 0, so mid(37, 9)
    // starts at column 38. The walk over the lines is left to lerSegmentosTU.
    return namao::lerSegmentosTU(linhas, quantidade, [](namao::Lido &b, const QString &t) {
        // Takes nine of the ten characters the fixture writes here and leaves out the closing 7:
        // title 0 reads as 000001000.
        b.nossoNumero = t.mid(37, 9);
        b.seuNumero = t.mid(105, 25).trimmed();
        // Starts after the kind digit at column 133, so the 15 columns hold the number alone,
        // padded with zeros on the left.
        b.cpf = t.mid(133, 15);
        b.motivo = t.mid(213, 10);
    });
}

void BM_Cnab748756Bare(benchmark::State &state)
{
    TBoletoRemessa &r = remessa748();
    for (auto _ : state) {
        const QStringList linhas = gravarNaMao(r);
        const std::vector<namao::Lido> lidos = lerNaMao(retorno756());
        // The writer's output is not checked here; the comparison with the bank's lines is made in
        // BM_Cnab748756.
        if (int(lidos.size()) != quantidade)
            state.SkipWithError("wrong title count");
        benchmark::DoNotOptimize(linhas.constData());
        benchmark::DoNotOptimize(lidos.data());
    }
}
BENCHMARK(BM_Cnab748756Bare)->Unit(benchmark::kMillisecond);

void BM_Cnab748756(benchmark::State &state)
{
    TBoletoRemessa &r = remessa748();
    const TBoletoBanco748 sicredi;
    const TBoletoBanco756 sicoob;
    // The bare loop must write what the bank writes, or the ratio means nothing.
    QStringList linhas;
    sicredi.GerarRemessa(r, linhas);
    if (linhas != gravarNaMao(r)) {
        std::cerr << "the bare loop does not write the bank's records\n";
        std::abort();
    }
    // The same object receives each read, so from the second pass on the count below is right only
    // if LerRetorno replaces the earlier titles instead of adding to them.
    TBoletoRemessa lido;
    for (auto _ : state) {
        sicredi.GerarRemessa(r, linhas);
        sicoob.LerRetorno(lido, retorno756());
        if (lido.Titulos.Count() != quantidade)
            state.SkipWithError("wrong title count");
        benchmark::DoNotOptimize(linhas.constData());
    }
}
BENCHMARK(BM_Cnab748756)->Unit(benchmark::kMillisecond);

} // namespace

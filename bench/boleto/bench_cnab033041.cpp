/*
 * Times writing one remittance and reading one return per round, once with the banks' classes and
 * once with hand-written string code. Both benchmarks share two static fixtures filled on first
 * use: remessa033() goes to either writer and retorno041() to either reader, so the two sides work
 * on equal input. Before its timed loop BM_Cnab033041 compares the two writers' lines and aborts
 * the process on a difference, so a change to the fixture or to a record layout has to keep both
 * writers in step. The readers are checked by the number of titles they give back.
 */
#include "RetornoNaMao.h"

#include "boleto/UBoletoFuncoes.h"
#include "boleto/UBoletoRemessa.h"
#include "boleto/UBoletoTitulo.h"
#include "boleto/bancos/Cnab240Motivos.h"
#include "boleto/bancos/UCob033.h"
#include "boleto/bancos/UCob041.h"
#include "platform/core/Dinheiro.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>
#include <vector>

// 5 000 Santander titles written as CNAB 400 with three message records each,
// and a 5 000-title Banrisul CNAB 240 return with refusals read, through the
// banks' tables, against a bare loop that writes and splits the same lines
// with plain string code.

namespace {

// Sizes both fixtures and is the count each reader must return. The return numbers two records per
// title in five digits, so above 49,999 titles zeros() would cut the leading digit of the record
// number.
constexpr int quantidade = 5000;

TBoletoRemessa &remessa033()
{
    static TBoletoRemessa r;
    // An empty list marks the first call; later calls hand back the same filled object.
    if (r.Titulos.Count() == 0) {
        r.LayoutArquivo = laCNAB400;
        for (int i = 0; i < quantidade; ++i) {
            TBoletoTitulo t;
            t.Cedente.Nome = QStringLiteral("IMOBILIARIA EXEMPLO LTDA");
            t.Cedente.TipoInscricao = tiPessoaJuridica;
            t.Cedente.NumeroCPFCGC = QStringLiteral("12345678000199");
            t.Cedente.ContaBancaria.Banco.setCodigo(QStringLiteral("033"));
            t.Cedente.ContaBancaria.NumeroConta = QStringLiteral("13001234");
            t.Cedente.ContaBancaria.DigitoConta = QStringLiteral("9");
            t.CodigoTransmissao = QStringLiteral("035712345670");
            t.NossoNumero = QString::number(1000 + i);
            t.SeuNumero = QStringLiteral("ALUGUEL %1").arg(i);
            t.DataProcessamento = QDate(2025, 3, 1);
            t.DataDocumento = QDate(2025, 3, 1);
            t.DataVencimento = QDate(2025, 3, 10).addDays(i % 300);
            // Spreads the amounts between 50000 and 1049998 cents; title 1 gets 50000 + 3571 =
            // 53571, that is 535,71.
            t.ValorDocumento = Currency::fromCents(50000 + (i * 3571LL) % 999999);
            t.ValorMoraJuros = Currency::parseBr(QStringLiteral("0,033")).value();
            t.Sacado.TipoInscricao = tiPessoaFisica;
            t.Sacado.NumeroCPFCGC = QStringLiteral("12345678901");
            t.Sacado.Nome = QStringLiteral("JOSE INQUILINO %1").arg(i);
            t.Sacado.Endereco.Rua = QStringLiteral("RUA DAS FLORES");
            t.Sacado.Endereco.Numero = QString::number(i % 900);
            t.Sacado.Endereco.Bairro = QStringLiteral("CENTRO");
            t.Sacado.Endereco.CEP = QStringLiteral("01310100");
            t.Sacado.Endereco.Cidade = QStringLiteral("SAO PAULO");
            t.Sacado.Endereco.Estado = QStringLiteral("SP");
            // Three lines of 46 and their line breaks: three pieces of 50.
            t.InstrucoesInformativo = {QStringLiteral("NAO RECEBER APOS TRINTA DIAS DO VENCIMENTO %1").arg(i % 1000, 3, 10, QChar(u'0')),
                                       QStringLiteral("COBRAR JUROS DE MORA POR DIA DE ATRASO NO MES"),
                                       QStringLiteral("REFERENTE AO ALUGUEL DO MES DE MARCO DE 2025 X")};
            r.Titulos.Adicionar(t);
        }
    }
    return r;
}

// Pads on the left and, when the text is too long, keeps its right end, so a number loses its high
// digits: "1000" in 7 gives "0001000".
QString zeros(const QString &s, int n) { return s.size() >= n ? s.right(n) : QString(n - s.size(), u'0') + s; }
// Cuts the right end instead, so a long name keeps its beginning and the record keeps its width.
QString texto(const QString &s, int n) { return s.size() >= n ? s.left(n) : s + QString(n - s.size(), u' '); }
// Right-aligns with blanks and keeps the end of a long text: "ALUGUEL 4999" in 10 columns becomes
// "UGUEL 4999", which still tells the titles apart.
QString direita(const QString &s, int n) { return s.size() >= n ? s.right(n) : QString(n - s.size(), u' ') + s; }
// Units are ten-thousandths, so adding 50 before dividing by 100 rounds half a cent up for amounts
// from zero upwards: 5357100 units give 53571 cents.
QString cents(Currency v, int n) { return zeros(QString::number((v.units() + 50) / 100), n); }
// An invalid date becomes six zeros, which keeps the field at its width for a title that has no
// such date.
QString data(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("ddMMyy")) : QStringLiteral("000000"); }

// The same records as the bank's tables, assembled by hand.
QStringList gravarNaMao(const TBoletoRemessa &r)
{
    QStringList linhas;
    // One detail and three message records per title, plus header and trailer.
    linhas.reserve(4 * quantidade + 2);
    // The header takes its sender data from the first title, so the remittance must hold at least
    // one.
    const TBoletoTitulo &p = r.Titulos[0];
    // The header already carries number 1 as its last six digits, so the first detail record
    // becomes 2.
    int seq = 1;
    Currency total;
    linhas << QStringLiteral("01REMESSA01") + texto(QStringLiteral("COBRANCA"), 15) + zeros(p.CodigoTransmissao, 20) + texto(p.Cedente.Nome, 30)
            + QStringLiteral("033") + texto(QStringLiteral("SANTANDER"), 15) + data(p.DataProcessamento) + QString(16, u'0')
            + QString(275, u' ') + QStringLiteral("000000001");
    for (int i = 0; i < r.Titulos.Count(); ++i) {
        const TBoletoTitulo &t = r.Titulos[i];
        const TBoletoContaBancaria &c = t.Cedente.ContaBancaria;
        const TBoletoEndereco &e = t.Sacado.Endereco;
        const QString transmissao = zeros(t.CodigoTransmissao, 20);
        // The letter I, the last digit of the account and the first of its check digits:
        // "13001234" and "9" give "I49". Detail and message records both carry it in columns 383
        // to 385.
        const QString conta = u'I' + c.NumeroConta.right(1) + c.DigitoConta.left(1);
        const QString numero = zeros(t.NossoNumero, 7);
        total += t.ValorDocumento;
        QString d;
        d.reserve(400);
        // The pieces must add up to exactly 400 characters, as nothing pads the finished line; a
        // changed width here shifts every later column.
        d += QStringLiteral("102") + zeros(t.Cedente.NumeroCPFCGC, 14) + transmissao + direita(t.SeuNumero, 25)
            + numero + Modulo11(numero, 9, false) + QStringLiteral("000000 ") + u' ' + QStringLiteral("000000") + QString(13, u'0')
            + QString(4, u' ') + QStringLiteral("000000501") + direita(t.SeuNumero, 10) + data(t.DataVencimento)
            + cents(t.ValorDocumento, 13) + QStringLiteral("0330000001N") + data(t.DataDocumento) + QStringLiteral("0000")
            + cents(ValorDoPercentual(t.ValorDocumento, t.ValorMoraJuros), 13) + data(t.DataDesconto) + cents(t.ValorDesconto, 13)
            + cents(t.ValorIOF, 13) + cents(t.ValorAbatimento, 13) + QStringLiteral("01") + zeros(t.Sacado.NumeroCPFCGC, 14)
            + texto(t.Sacado.Nome, 40) + texto(e.Rua + u' ' + e.Numero + u' ' + e.Complemento, 40) + texto(e.Bairro, 12)
            + QString(e.CEP.texto()).leftJustified(8, u'0', true) + texto(e.Cidade, 15) + direita(e.Estado.texto(), 2)
            + QString(31, u' ') + conta + QString(6, u' ') + QStringLiteral("00 ") + zeros(QString::number(++seq), 6);
        linhas << d;
        QString informativo;
        for (const QString &l : t.InstrucoesInformativo)
            informativo += l + QStringLiteral("\r\n");
        // At most 300 characters of message text are written. An empty piece is skipped before seq
        // is raised, so the numbering has no gaps.
        for (int k = 0; k < 6; ++k) {
            QString pedaco = informativo.mid(k * 50, 50);
            if (pedaco.isEmpty())
                continue;
            // The pieces do not follow the line breaks: the first holds 46 characters of text, the
            // break and 2 characters of the next line. Blanks in place of the break keep its
            // length; trimming then removes them at the ends only.
            pedaco.replace(u'\r', u' ').replace(u'\n', u' ');
            linhas << u'2' + QString(16, u' ') + transmissao + QString(10, u' ') + QStringLiteral("01") + direita(pedaco.trimmed(), 50)
                    + QString(283, u' ') + conta + QString(9, u' ') + zeros(QString::number(++seq), 6);
        }
    }
    // The trailer counts itself, so one value serves as both record count and own number: 5000 * 4
    // + 2 = 20002.
    ++seq;
    linhas << u'9' + zeros(QString::number(seq), 6) + cents(total, 13) + QString(374, u'0') + zeros(QString::number(seq), 6);
    return linhas;
}

// A Banrisul return: a liquidation or, every third title, a refusal with
// a motive the list has or lacks.
const QStringList &retorno041()
{
    static QStringList linhas;
    if (linhas.isEmpty()) {
        // Takes columns counted from 1 and overwrites as many characters as the text has, so the
        // line stays at 240 as long as the field fits.
        const auto campo = [](QString &l, int posicao, const QString &t) { l.replace(posicao - 1, t.size(), t); };
        QString h(240, u' ');
        campo(h, 1, QStringLiteral("04100000"));
        campo(h, 18, QStringLiteral("212345678000199"));
        campo(h, 73, QStringLiteral("IMOBILIARIA EXEMPLO LTDA"));
        campo(h, 143, QStringLiteral("2"));
        linhas << h;
        QString lote(240, u' ');
        campo(lote, 1, QStringLiteral("04100011T01"));
        campo(lote, 184, QStringLiteral("0000004215032025"));
        linhas << lote;
        for (int i = 0; i < quantidade; ++i) {
            // Titles 0, 3, 6 and so on are refused, which makes 1667 of the 5000.
            const bool recusa = i % 3 == 0;
            QString t(240, u' ');
            campo(t, 1, QStringLiteral("04100013"));
            campo(t, 9, zeros(QString::number(2 * i + 1), 5));
            campo(t, 14, QStringLiteral("T"));
            campo(t, 16, recusa ? QStringLiteral("03") : QStringLiteral("06"));
            // Eight digits at column 38 that lerNaMao() takes back with mid(37, 8); the twelve
            // zeros fill the rest of the field.
            campo(t, 38, zeros(QString::number(1000 + i), 8) + QStringLiteral("000000000000"));
            campo(t, 59, QStringLiteral("%1").arg(100000 + i));
            campo(t, 74, QStringLiteral("10032025"));
            campo(t, 82, zeros(QString::number(50000 + i), 15));
            campo(t, 133, QStringLiteral("1"));
            campo(t, 135, QStringLiteral("00012345678901"));
            campo(t, 149, QStringLiteral("JOSE INQUILINO %1").arg(i));
            campo(t, 199, QStringLiteral("000000000000250"));
            // Among refusals an odd index gets 08 and an even one 99, so title 3 has 08 and titles
            // 0 and 6 have 99. Both the lookup and its fallback are thus run.
            campo(t, 214, recusa ? (i % 2 ? QStringLiteral("08") : QStringLiteral("99")) : QStringLiteral("00"));
            linhas << t;
            QString u(240, u' ');
            campo(u, 1, QStringLiteral("04100013"));
            campo(u, 9, zeros(QString::number(2 * i + 2), 5));
            campo(u, 14, QStringLiteral("U"));
            campo(u, 16, recusa ? QStringLiteral("03") : QStringLiteral("06"));
            campo(u, 18, QStringLiteral("000000000000132") + QString(45, u'0'));
            campo(u, 108, QString(30, u'0'));
            // A refusal has eight zeros in place of the second date.
            campo(u, 138, recusa ? QStringLiteral("1403202500000000") : QStringLiteral("1403202517032025"));
            linhas << u;
        }
        QString tl(240, u' ');
        campo(tl, 1, QStringLiteral("04100015"));
        linhas << tl;
        QString ta(240, u' ');
        campo(ta, 1, QStringLiteral("04199999"));
        linhas << ta;
    }
    return linhas;
}

// The same fields split by hand, with the refusal texts.
std::vector<namao::Lido> lerNaMao(const QStringList &linhas)
{
    // The callback adds the fields at this bank's columns. It reads b.ocorrencia without setting
    // it, so that must be filled in before the callback runs. A motive not in the list falls back
    // to its two digits and a general text, such as "99 - Outros motivos".
    return namao::lerSegmentosTU(linhas, quantidade, [](namao::Lido &b, const QString &t) {
        if (b.ocorrencia == QLatin1String("03"))
            b.motivo = cnab240::MotivosRecusa().value(t.mid(213, 2).toInt(), t.mid(213, 2) + QStringLiteral(" - Outros motivos"));
        b.nossoNumero = t.mid(37, 8);
        b.seuNumero = t.mid(58, 11).trimmed();
        b.cpf = t.mid(134, 14);
    });
}

void BM_Cnab033041Bare(benchmark::State &state)
{
    TBoletoRemessa &r = remessa033();
    for (auto _ : state) {
        const QStringList linhas = gravarNaMao(r);
        const std::vector<namao::Lido> lidos = lerNaMao(retorno041());
        // A wrong count marks the run as failed instead of reporting a time for incomplete work.
        if (int(lidos.size()) != quantidade)
            state.SkipWithError("wrong title count");
        // Makes the results count as used, so the compiler cannot drop the work that produced
        // them.
        benchmark::DoNotOptimize(linhas.constData());
        benchmark::DoNotOptimize(lidos.data());
    }
}
BENCHMARK(BM_Cnab033041Bare)->Unit(benchmark::kMillisecond);

void BM_Cnab033041(benchmark::State &state)
{
    TBoletoRemessa &r = remessa033();
    const TBoletoBanco033 santander;
    const TBoletoBanco041 banrisul;
    // The bare loop must write what the bank writes, or the ratio means nothing.
    QStringList linhas;
    santander.GerarRemessa(r, linhas);
    // Compares the number of lines and every character, outside the timed loop, so the check adds
    // nothing to the measured time.
    if (linhas != gravarNaMao(r)) {
        std::cerr << "the bare loop does not write the bank's records\n";
        std::abort();
    }
    TBoletoRemessa lido;
    for (auto _ : state) {
        santander.GerarRemessa(r, linhas);
        banrisul.LerRetorno(lido, retorno041());
        // The same lido is read into each round, so this also fails if titles pile up from one
        // round to the next.
        if (lido.Titulos.Count() != quantidade)
            state.SkipWithError("wrong title count");
        benchmark::DoNotOptimize(linhas.constData());
    }
}
BENCHMARK(BM_Cnab033041)->Unit(benchmark::kMillisecond);

} // namespace

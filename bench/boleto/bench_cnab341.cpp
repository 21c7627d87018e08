/*
 * Times the writing of Itaú 400-column records and the reading of a return, all in memory as lists
 * of lines. remessa() and retorno() build their data on first use and hand the same objects to
 * both benchmarks. One benchmark sends them through TBoletoBanco341, the other through gravarNaMao
 * and lerNaMao. The engine benchmark first checks that both writers give identical lines and
 * aborts the program if they don't, so a change to the bank's layout has to be mirrored in
 * gravarNaMao.
 */
#include "boleto/UBoletoRemessa.h"
#include "boleto/UBoletoTitulo.h"
#include "boleto/bancos/UCob341.h"
#include "platform/core/Dinheiro.h"

#include <QHash>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>
#include <vector>

// 5 000 Itaú titles written with message records and a 5 000-detail return
// with rejection pairs read, through the bank's tables, against a bare loop
// that writes and splits the same lines with plain string code.

namespace {

constexpr int quantidade = 5000;

TBoletoRemessa &remessa()
{
    static TBoletoRemessa r;
    // An empty title list marks the first call. Later calls return the same object, so anything a
    // benchmark changed in it would be seen by the next one.
    if (r.Titulos.Count() == 0) {
        r.LayoutArquivo = laOutro;
        r.DataArquivo = QDateTime(QDate(2025, 3, 1), QTime(9, 0));
        for (int i = 0; i < quantidade; ++i) {
            TBoletoTitulo t;
            t.Cedente.Nome = QStringLiteral("IMOBILIARIA EXEMPLO LTDA");
            t.Cedente.TipoInscricao = tiPessoaJuridica;
            t.Cedente.NumeroCPFCGC = QStringLiteral("12345678000199");
            t.Cedente.ContaBancaria.Banco.setCodigo(QStringLiteral("341"));
            t.Cedente.ContaBancaria.CodigoAgencia = QStringLiteral("0357");
            t.Cedente.ContaBancaria.NumeroConta = QStringLiteral("24680");
            t.Cedente.ContaBancaria.DigitoConta = QStringLiteral("5");
            t.Carteira = QStringLiteral("109");
            // Runs from 10000000 to 10034993, so it fills the eight-column field exactly.
            // retorno() uses the same formula, which keeps the return's numbers equal to these.
            t.NossoNumero = QString::number(10000000 + i * 7);
            t.SeuNumero = QStringLiteral("ALUGUEL %1").arg(i);
            t.NumeroDocumento = QString::number(1000 + i);
            t.EspecieDocumento = edRecibo;
            t.DataVencimento = QDate(2025, 3, 10).addDays(i % 300);
            t.DataDocumento = QDate(2025, 3, 1);
            t.ValorDocumento = Currency::fromCents(50000 + (i * 3571LL) % 999999);
            t.ValorMoraJuros = Currency::parseBr(QStringLiteral("0,033")).value();
            t.Sacado.TipoInscricao = tiPessoaFisica;
            t.Sacado.NumeroCPFCGC = QStringLiteral("12345678901");
            t.Sacado.Nome = QStringLiteral("JOSE INQUILINO %1").arg(i);
            t.Sacado.Endereco.Rua = QStringLiteral("RUA DAS FLORES");
            t.Sacado.Endereco.Numero = QString::number(i % 900);
            t.Sacado.Endereco.Bairro = QStringLiteral("CENTRO");
            t.Sacado.Endereco.CEP = QStringLiteral("13010100");
            t.Sacado.Endereco.Cidade = QStringLiteral("CAMPINAS");
            t.Sacado.Endereco.Estado = QStringLiteral("SP");
            t.Referencia = QStringLiteral("FL1");
            // Two lines for the three slots of the message record, so the blank slot is exercised
            // too.
            t.Instrucoes = QStringList{QStringLiteral("NAO RECEBER APOS 30 DIAS"), QStringLiteral("ALUGUEL %1").arg(i)};
            r.Titulos.Adicionar(t);
        }
    }
    return r;
}

// Pads on the left, and when the text is too long keeps its last n characters: 12345678901 in 14
// columns becomes 00012345678901. texto does the reverse, padding on the right and keeping the
// first n.
QString zeros(const QString &s, int n) { return s.size() >= n ? s.right(n) : QString(n - s.size(), u'0') + s; }
QString texto(const QString &s, int n) { return s.size() >= n ? s.left(n) : s + QString(n - s.size(), u' '); }
// Units are ten-thousandths, so adding 50 before dividing by 100 rounds a non-negative amount half
// up to cents: 0.1650 is 1650 units and gives 17.
QString cents(Currency v, int n) { return zeros(QString::number((v.units() + 50) / 100), n); }
// A null date must still fill its six columns, as happens with DataDesconto, which the titles here
// leave unset.
QString data(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("ddMMyy")) : QStringLiteral("000000"); }

// The same records as the bank's tables, assembled by hand.
QStringList gravarNaMao(const TBoletoRemessa &r)
{
    QStringList linhas;
    linhas.reserve(2 * quantidade + 2);
    const TBoletoTitulo &p = r.Titulos[0];
    // The header carries 000001 as a literal, so counting starts at 1 and each record increments
    // before use. Title 0 takes 2 and 3, and the trailer after 5 000 titles takes 10002.
    int seq = 1;
    linhas << QStringLiteral("01REMESSA01") + texto(QStringLiteral("COBRANCA"), 15) + zeros(p.Cedente.ContaBancaria.CodigoAgencia, 4)
            + QStringLiteral("00") + zeros(p.Cedente.ContaBancaria.NumeroConta, 5) + texto(p.Cedente.ContaBancaria.DigitoConta, 1)
            + QString(8, u' ') + texto(p.Cedente.Nome, 30) + QStringLiteral("341") + texto(QStringLiteral("BANCO ITAU SA"), 15)
            + data(r.DataArquivo.date()) + QString(294, u' ') + QStringLiteral("000001");
    for (int i = 0; i < r.Titulos.Count(); ++i) {
        const TBoletoTitulo &t = r.Titulos[i];
        const TBoletoContaBancaria &c = t.Cedente.ContaBancaria;
        const TBoletoEndereco &e = t.Sacado.Endereco;
        QString d;
        d.reserve(400);
        d += u'1';
        // Together with the leading 1, the widths add up to 400, the sequence number being the
        // last six. A field made wider or narrower moves everything after it, so any change must
        // be balanced in the same expression.
        d += QStringLiteral("02") + zeros(t.Cedente.NumeroCPFCGC, 14) + zeros(c.CodigoAgencia, 4) + QStringLiteral("00")
            + zeros(c.NumeroConta, 5) + texto(c.DigitoConta, 1) + QString(8, u' ') + texto(t.SeuNumero, 25) + zeros(t.NossoNumero, 8)
            + QString(13, u'0') + zeros(t.Carteira, 3) + QString(21, u' ') + QStringLiteral("I01") + texto(t.NumeroDocumento, 10)
            + data(t.DataVencimento) + cents(t.ValorDocumento, 13) + QStringLiteral("34100000") + QStringLiteral("05N")
            + data(t.DataDocumento) + QStringLiteral("0000") + cents(ValorDoPercentual(t.ValorDocumento, t.ValorMoraJuros), 13)
            + data(t.DataDesconto) + cents(t.ValorDesconto, 13) + cents(t.ValorIOF, 13) + cents(t.ValorAbatimento, 13)
            + QStringLiteral("01") + zeros(t.Sacado.NumeroCPFCGC, 14) + texto(t.Sacado.Nome, 30) + QString(10, u' ')
            + texto(e.Rua + u' ' + e.Numero + u' ' + e.Complemento, 40) + texto(e.Bairro, 12)
            + QString(e.CEP.texto()).leftJustified(8, u'0', true) + texto(e.Cidade, 15) + QString(e.Estado.texto()).rightJustified(2, u' ', true)
            + QString(34, u' ') + QStringLiteral("00000000 ") + zeros(QString::number(++seq), 6);
        linhas << d;
        // Slots 0 and 1 are 128 wide and slot 2 is 127, followed by one blank. With a
        // three-character Referencia that makes 1 + 3 + 130 + 130 + 129 + 1 + 6 = 400. An
        // instruction that is absent becomes blanks.
        const auto linha = [&t](int k) { return texto(k < t.Instrucoes.size() ? t.Instrucoes.at(k) : QString(), k == 2 ? 127 : 128); };
        linhas << u'7' + t.Referencia.texto() + QStringLiteral("07") + linha(0) + QStringLiteral("08") + linha(1) + QStringLiteral("09")
                + linha(2) + u' ' + zeros(QString::number(++seq), 6);
    }
    linhas << u'9' + QString(393, u' ') + zeros(QString::number(++seq), 6);
    return linhas;
}

const QStringList &retorno()
{
    static QStringList linhas;
    if (linhas.isEmpty()) {
        // Overwrites as many characters as t has, from a column counted from 1, so the line stays
        // at 400 as long as the text ends within it.
        const auto campo = [](QString &l, int posicao, const QString &t) { l.replace(posicao - 1, t.size(), t); };
        QString h(400, u' ');
        campo(h, 1, QStringLiteral("02RETORNO01COBRANCA"));
        campo(h, 47, QStringLiteral("IMOBILIARIA EXEMPLO LTDA"));
        campo(h, 77, QStringLiteral("341"));
        campo(h, 95, QStringLiteral("150325"));
        campo(h, 109, QStringLiteral("00042"));
        campo(h, 395, QStringLiteral("000001"));
        linhas << h;
        for (int i = 0; i < quantidade; ++i) {
            QString d(400, u' ');
            campo(d, 1, QStringLiteral("102123456780001990357  246805"));
            campo(d, 38, QStringLiteral("ALUGUEL %1").arg(i));
            campo(d, 63, QString::number(10000000 + i * 7));
            campo(d, 108, QStringLiteral("I"));
            campo(d, 109, i % 2 ? QStringLiteral("03") : QStringLiteral("06"));
            campo(d, 111, QStringLiteral("140325"));
            campo(d, 147, QStringLiteral("100325"));
            campo(d, 153, zeros(QString::number(50000 + i), 13));
            campo(d, 174, QStringLiteral("05"));
            campo(d, 176, QStringLiteral("0000000000250"));
            // The credited amount is the title's 50000 + i cents less the 250 of the fee at column
            // 176. lerNaMao adds the fee back to get what was paid.
            campo(d, 254, zeros(QString::number(49750 + i), 13));
            campo(d, 296, QStringLiteral("170325"));
            campo(d, 325, QStringLiteral("JOSE INQUILINO"));
            // Odd titles, the ones with occurrence 03, carry codes with a blank pair among them,
            // and even titles carry eight blanks, so the text lookup meets both cases.
            campo(d, 378, i % 2 ? QStringLiteral("0319  14") : QStringLiteral("        "));
            campo(d, 395, zeros(QString::number(i + 2), 6));
            linhas << d;
        }
        QString t(400, u' ');
        campo(t, 1, QStringLiteral("9"));
        campo(t, 395, zeros(QString::number(quantidade + 2), 6));
        linhas << t;
    }
    return linhas;
}

// One title as lerNaMao reads it. texto and motivo hold the texts looked up from the codes, the
// other strings the characters cut from the line.
struct Lido
{
    QString cpf, agencia, conta, seuNumero, nossoNumero, ocorrencia, texto, motivo;
    QDate dataOcorrencia, vencimento, credito;
    Currency valor, despesa, iof, abatimento, desconto, pago, juros, outros;
    int especie = 0;
};

QDate lerData(const QString &l, int posicao)
{
    const QStringView d = QStringView(l).mid(posicao - 1, 6);
    if (d.trimmed().isEmpty() || d == u"000000")
        return QDate();
    // Two-digit years above 69 belong to the 1900s and the rest to the 2000s: 140325 is 14 March
    // 2025, 70 means 1970 and 69 means 2069.
    const int aa = d.mid(4, 2).toInt();
    return QDate(aa > 69 ? 1900 + aa : 2000 + aa, d.mid(2, 2).toInt(), d.left(2).toInt());
}

// Thirteen digits of cents. The columns retorno() leaves blank, such as the one at 215, don't
// convert and so come out as zero.
Currency lerValor(const QString &l, int posicao) { return Currency::fromCents(QStringView(l).mid(posicao - 1, 13).toLongLong()); }

// The same fields split by hand, with the occurrence and rejection texts.
std::vector<Lido> lerNaMao(const QStringList &linhas)
{
    std::vector<Lido> titulos;
    titulos.reserve(quantidade);
    // Starts after the header and stops before the trailer. The condition is written as i + 1 <
    // size so that an empty list also ends the loop at once.
    for (qsizetype i = 1; i + 1 < linhas.size(); ++i) {
        const QString &l = linhas.at(i);
        if (!l.startsWith(u'1'))
            continue;
        Lido t;
        t.cpf = l.mid(3, 14);
        t.agencia = l.mid(17, 4);
        t.conta = l.mid(23, 5);
        t.seuNumero = l.mid(37, 25).trimmed();
        t.nossoNumero = l.mid(62, 8);
        t.ocorrencia = l.mid(108, 2);
        // This text and the rejection text below come from the engine's own functions, so the cost
        // of those lookups is part of the bare time as well.
        t.texto = TBoletoBanco000::VerificaOcorrenciaOriginal(t.ocorrencia);
        t.dataOcorrencia = lerData(l, 111);
        t.vencimento = lerData(l, 147);
        t.valor = lerValor(l, 153);
        t.especie = QStringView(l).mid(173, 2).toInt();
        t.despesa = lerValor(l, 176);
        t.iof = lerValor(l, 215);
        t.abatimento = lerValor(l, 228);
        t.desconto = lerValor(l, 241);
        // For title 0 this is 49750 + 250 = 50000 cents, the document value again.
        t.pago = lerValor(l, 254) + t.despesa;
        t.juros = lerValor(l, 267);
        t.outros = lerValor(l, 280);
        t.credito = lerData(l, 296);
        t.motivo = TBoletoBanco000::VerificaMotivoRejeicaoComando(l.mid(377, 8));
        titulos.push_back(std::move(t));
    }
    return titulos;
}

void BM_CnabBare(benchmark::State &state)
{
    TBoletoRemessa &r = remessa();
    for (auto _ : state) {
        const QStringList linhas = gravarNaMao(r);
        const std::vector<Lido> lidos = lerNaMao(retorno());
        benchmark::DoNotOptimize(linhas.constData());
        benchmark::DoNotOptimize(lidos.data());
    }
}
BENCHMARK(BM_CnabBare)->Unit(benchmark::kMillisecond);

void BM_Cnab341(benchmark::State &state)
{
    TBoletoRemessa &r = remessa();
    const TBoletoBanco341 banco;
    // The bare loop must write what the bank writes, or the ratio means nothing.
    QStringList linhas;
    banco.GerarRemessa(r, linhas);
    if (linhas != gravarNaMao(r)) {
        std::cerr << "the bare loop does not write the bank's records\n";
        std::abort();
    }
    // Declared outside the loop, so the same object receives the return on each pass.
    TBoletoRemessa lido;
    for (auto _ : state) {
        banco.GerarRemessa(r, linhas);
        banco.LerRetorno(lido, retorno());
        benchmark::DoNotOptimize(linhas.constData());
        benchmark::DoNotOptimize(lido.Titulos.Count());
    }
}
BENCHMARK(BM_Cnab341)->Unit(benchmark::kMillisecond);

} // namespace

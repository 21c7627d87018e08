/*
 * Times a bank class against hand-written code for one remittance and one return per round.
 * remessa() is the root of all the data: both writers take it, and retornoTexto() derives the
 * return from its titles, so the numbers and amounts in the two files agree. The hand-written
 * reader gets that return as raw text and finds the lines itself, while the bank class gets the
 * list that retornoLinhas() has split from it. Before timing, BM_Cnab104 checks that both writers
 * produce equal records and aborts if not; the readers are checked by title count.
 */
#include "RegistroNaMao.h"

#include "boleto/UBoletoRemessa.h"
#include "boleto/UBoletoTitulo.h"
#include "boleto/bancos/UCob104.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

// A 5 000-title Caixa SIGCB CNAB 240 remittance written and a 5 000-pair
// return read through the bank's tables, against a bare loop that writes the
// same records and splits the same return with plain string code.

namespace {

using namespace namao;

// Each title takes three record numbers in a five-column field, so 33,333 titles is the most that
// fits.
constexpr int quantidade = 5000;

TBoletoRemessa &remessa()
{
    static TBoletoRemessa r;
    if (r.Titulos.Count() == 0) {
        r.LayoutArquivo = laCNAB240;
        r.NumeroArquivo = 12;
        // A fixed moment keeps the header records the same from run to run.
        r.DataArquivo = QDateTime(QDate(2025, 3, 1), QTime(9, 30, 15));
        for (int i = 0; i < quantidade; ++i) {
            TBoletoTitulo t;
            t.Cedente.Nome = QStringLiteral("IMOBILIARIA EXEMPLO LTDA");
            t.Cedente.TipoInscricao = tiPessoaJuridica;
            t.Cedente.NumeroCPFCGC = QStringLiteral("12345678000199");
            t.Cedente.CodigoCedente = QStringLiteral("870215");
            t.Cedente.DigitoCodigoCedente = QStringLiteral("3");
            TBoletoContaBancaria &conta = t.Cedente.ContaBancaria;
            conta.Banco.setCodigo(QStringLiteral("104"));
            conta.CodigoAgencia = QStringLiteral("357");
            conta.DigitoAgencia = QStringLiteral("1");
            conta.NumeroConta = QStringLiteral("24680");
            t.Carteira = QStringLiteral("SR");
            t.NossoNumero = QString::number(100000 + i);
            t.SeuNumero = QString::number(2025030000LL + i);
            t.EspecieDocumento = edRecibo;
            t.DataVencimento = QDate(2025, 3, 10).addDays(i % 60);
            t.DataDocumento = QDate(2025, 3, 1);
            t.ValorDocumento = Currency::fromCents(50000 + (i * 3571LL) % 999999);
            // Only odd titles carry interest, so both branches of the interest fields in the P
            // record are written. The interest date below is set for even titles too, but the
            // writer ignores it there.
            t.ValorMoraJuros = i % 2 ? Currency::parseBr(QStringLiteral("0,033")).value() : Currency();
            t.DataMoraJuros = t.DataVencimento.addDays(1);
            t.Sacado.TipoInscricao = tiPessoaFisica;
            // Eleven digits do not fit in 32 bits, hence the LL.
            t.Sacado.NumeroCPFCGC = QString::number(10000000000LL + i);
            t.Sacado.Nome = QStringLiteral("JOSE INQUILINO %1").arg(i);
            t.Sacado.Endereco.Rua = QStringLiteral("RUA DAS FLORES");
            t.Sacado.Endereco.Numero = QString::number(i % 900);
            t.Sacado.Endereco.Bairro = QStringLiteral("CENTRO");
            t.Sacado.Endereco.CEP = QStringLiteral("13010100");
            t.Sacado.Endereco.Cidade = QStringLiteral("CAMPINAS");
            t.Sacado.Endereco.Estado = QStringLiteral("SP");
            r.Titulos.Adicionar(t);
        }
    }
    return r;
}

// Builds each record in one 240-character buffer. Positions are columns counted from 1, followed
// by the value and, for the padded fields, a width. Columns not set stay blank.
std::vector<std::string> gravarNaMao(const TBoletoRemessa &r)
{
    std::vector<std::string> linhas;
    // Two headers, three records per title and two trailers: 15004 lines for 5000 titles.
    linhas.reserve(std::size_t(3 * r.Titulos.Count() + 4));
    // Both headers take the sender's data from the first title, so the list must not be empty.
    const TBoletoTitulo &p = r.Titulos[0];
    std::string l(240, ' ');
    em(l, 1, "10400000");
    em(l, 18, "2");
    zerosEm(l, 19, p.Cedente.NumeroCPFCGC, 14);
    numeroEm(l, 33, 0, 20);
    zerosEm(l, 53, p.Cedente.ContaBancaria.CodigoAgencia, 5);
    zerosEm(l, 58, p.Cedente.ContaBancaria.DigitoAgencia, 1);
    zerosEm(l, 59, p.Cedente.CodigoCedente, 6);
    numeroEm(l, 65, 0, 8);
    textoEm(l, 73, p.Cedente.Nome, 30);
    em(l, 103, "CAIXA ECONOMICA FEDERAL");
    em(l, 143, "1");
    dataEm(l, 144, r.DataArquivo.date());
    const QTime h = r.DataArquivo.time();
    // Packs the time as hhmmss in one number: 09:30:15 gives 90000 + 3000 + 15 = 93015, which
    // needs a leading zero to fill the six columns.
    numeroEm(l, 152, h.hour() * 10000 + h.minute() * 100 + h.second(), 6);
    numeroEm(l, 158, r.NumeroArquivo, 6);
    em(l, 164, "05000000");
    em(l, 192, "REMESSA-PRODUCAO");
    linhas.push_back(l);

    // Blanks the buffer before the next record; without this, the previous record would show
    // through in columns that this one leaves unset.
    l.assign(240, ' ');
    em(l, 1, "10400011R0100060");
    em(l, 18, "2");
    // One column wider than in the file header, which moves the fields after it by one: the agency
    // is at 54 instead of 53 and the name at 74 instead of 73.
    zerosEm(l, 19, p.Cedente.NumeroCPFCGC, 15);
    zerosEm(l, 34, p.Cedente.CodigoCedente, 6);
    numeroEm(l, 40, 0, 14);
    zerosEm(l, 54, p.Cedente.ContaBancaria.CodigoAgencia, 5);
    zerosEm(l, 59, p.Cedente.ContaBancaria.DigitoAgencia, 1);
    zerosEm(l, 60, p.Cedente.CodigoCedente, 6);
    numeroEm(l, 66, 0, 8);
    textoEm(l, 74, p.Cedente.Nome, 30);
    numeroEm(l, 184, r.NumeroArquivo, 8);
    dataEm(l, 192, r.DataArquivo.date());
    numeroEm(l, 200, 0, 8);
    linhas.push_back(l);

    // Kept in cents and in 64 bits, since the fixture's amounts add up to about 2.7 billion, more
    // than a 32-bit int holds.
    int64_t total = 0;
    // Runs on through the P, Q and R records of all titles and does not restart per title: title k
    // gets 3k + 1 to 3k + 3.
    int sequencia = 0;
    for (int k = 0; k < r.Titulos.Count(); ++k) {
        const TBoletoTitulo &t = r.Titulos[k];
        const TBoletoContaBancaria &c = t.Cedente.ContaBancaria;
        l.assign(240, ' ');
        em(l, 1, "10400013");
        numeroEm(l, 9, ++sequencia, 5);
        em(l, 14, "P 01");
        zerosEm(l, 18, c.CodigoAgencia, 5);
        zerosEm(l, 23, c.DigitoAgencia, 1);
        zerosEm(l, 24, t.Cedente.CodigoCedente, 6);
        numeroEm(l, 30, 0, 11);
        em(l, 41, "24");
        zerosEm(l, 43, t.NossoNumero, 15);
        em(l, 58, "11220");
        zerosEm(l, 63, t.SeuNumero, 11);
        dataEm(l, 78, t.DataVencimento);
        numeroEm(l, 86, centavos(t.ValorDocumento), 15);
        em(l, 101, "00000017N");
        dataEm(l, 110, t.DataDocumento);
        // Decides the code and the date together: a title without interest gets code 3 and an
        // invalid QDate in place of its interest date.
        const bool juros = t.ValorMoraJuros.units() > 0;
        em(l, 118, juros ? "1" : "3");
        dataEm(l, 119, juros ? t.DataMoraJuros : QDate());
        // Both factors are in ten-thousandths and the second is a percentage, so dividing by
        // 100000000 gives cents, and adding half of that first rounds to the nearest. For title 1,
        // 5357100 * 330 = 1767843000, which becomes 18 cents. A rate of zero gives 0 without a
        // branch of its own.
        const int64_t produto = t.ValorDocumento.units() * t.ValorMoraJuros.units();
        numeroEm(l, 127, (produto + 50000000) / 100000000, 15);
        em(l, 142, "0");
        numeroEm(l, 143, 0, 53);
        textoEm(l, 196, t.SeuNumero.right(11), 25);
        em(l, 221, "3001010090000000000");
        linhas.push_back(l);

        const TBoletoEndereco &e = t.Sacado.Endereco;
        l.assign(240, ' ');
        em(l, 1, "10400013");
        numeroEm(l, 9, ++sequencia, 5);
        em(l, 14, "Q 011");
        zerosEm(l, 19, t.Sacado.NumeroCPFCGC, 15);
        textoEm(l, 34, t.Sacado.Nome, 40);
        textoEm(l, 74, e.Rua + u' ' + e.Numero + u' ' + e.Complemento, 40);
        textoEm(l, 114, e.Bairro, 15);
        textoEm(l, 129, e.CEP.texto(), 8);
        textoEm(l, 137, e.Cidade, 15);
        textoEm(l, 152, e.Estado.texto(), 2);
        numeroEm(l, 154, 0, 16);
        linhas.push_back(l);

        l.assign(240, ' ');
        em(l, 1, "10400013");
        numeroEm(l, 9, ++sequencia, 5);
        em(l, 14, "R 01");
        numeroEm(l, 18, 0, 48);
        em(l, 66, "3");
        numeroEm(l, 67, 0, 23);
        linhas.push_back(l);
        // Adds the same cents value that the P record shows, so the batch trailer equals the sum
        // of the written amounts.
        total += centavos(t.ValorDocumento);
    }
    l.assign(240, ' ');
    em(l, 1, "10400015");
    // The batch header and this trailer count as records but take no number from sequencia, hence
    // the 2: 15002 for 5000 titles.
    numeroEm(l, 18, sequencia + 2, 6);
    numeroEm(l, 24, r.Titulos.Count(), 6);
    numeroEm(l, 30, total, 17);
    numeroEm(l, 47, 0, 46);
    linhas.push_back(l);
    l.assign(240, ' ');
    em(l, 1, "10499999");
    em(l, 18, "000001");
    // The trailer is not in the list yet, so 1 is added for it: 15003 + 1 = 15004.
    numeroEm(l, 24, int64_t(linhas.size()) + 1, 6);
    linhas.push_back(l);
    return linhas;
}

// The return the bank would send: a T and a U per title, one file's text.
const std::string &retornoTexto()
{
    // The static is set up by a lambda that runs once; every later call returns the same string,
    // which lerNaMao() can point into.
    static const std::string texto = [] {
        const TBoletoRemessa &r = remessa();
        std::string s;
        std::string l(240, ' ');
        em(l, 1, "10400000");
        em(l, 18, "212345678000199000000000870215");
        em(l, 48, "3");
        em(l, 53, "003571000000024680");
        em(l, 73, "IMOBILIARIA EXEMPLO LTDA");
        em(l, 143, "215032025");
        em(l, 164, "050");
        s += l + "\r\n";
        l.assign(240, ' ');
        em(l, 1, "10400011T01");
        em(l, 184, "0000004215032025");
        s += l + "\r\n";
        for (int k = 0; k < r.Titulos.Count(); ++k) {
            const TBoletoTitulo &t = r.Titulos[k];
            l.assign(240, ' ');
            em(l, 1, "10400013");
            numeroEm(l, 9, 2 * k + 1, 5);
            em(l, 14, "T");
            // Every fifth title, starting with the first, is refused: occurrence 03 in both
            // segments, motive 08 and no credit date.
            em(l, 16, k % 5 ? "06" : "03");
            // Must stay at the columns lerNaMao() reads, one less there because it counts from 0:
            // column 47 is t + 46.
            zerosEm(l, 47, t.NossoNumero, 10);
            zerosEm(l, 59, t.SeuNumero, 11);
            dataEm(l, 74, t.DataVencimento);
            numeroEm(l, 82, centavos(t.ValorDocumento), 15);
            em(l, 133, "1");
            zerosEm(l, 135, t.Sacado.NumeroCPFCGC, 14);
            textoEm(l, 149, t.Sacado.Nome, 40);
            numeroEm(l, 199, 250, 15);
            em(l, 214, k % 5 ? "00" : "08");
            s += l + "\r\n";
            l.assign(240, ' ');
            em(l, 1, "10400013");
            numeroEm(l, 9, 2 * k + 2, 5);
            em(l, 14, "U");
            em(l, 16, k % 5 ? "06" : "03");
            numeroEm(l, 18, k % 7, 15);
            // Covers three amounts of 15 columns at 33, 48 and 63, which the reader parses one by
            // one.
            numeroEm(l, 33, 0, 45);
            numeroEm(l, 108, 0, 30);
            dataEm(l, 138, t.DataVencimento);
            dataEm(l, 146, k % 5 ? t.DataVencimento.addDays(2) : QDate());
            s += l + "\r\n";
        }
        l.assign(240, ' ');
        em(l, 1, "10400015");
        s += l + "\r\n";
        l.assign(240, ' ');
        em(l, 1, "10499999");
        s += l + "\r\n";
        return s;
    }();
    return texto;
}

QStringList retornoLinhas()
{
    static const QStringList linhas = [] {
        QStringList l = QString::fromLatin1(retornoTexto()).split(QStringLiteral("\r\n"));
        // The text ends with a line break, so the split leaves an empty last item that is not a
        // record.
        l.removeLast();
        return l;
    }();
    return linhas;
}

// What the bare loop keeps of a segment pair.
struct Lido
{
    std::string nossoNumero, seuNumero, nome;
    int ocorrencia = 0;
    int64_t valor = 0, despesa = 0, juros = 0, desconto = 0, abatimento = 0, iof = 0;
    // Dates are kept as the eight digits of the line read as one number. They stay 0 where a T
    // segment has no U after it.
    int vencimento = 0, dataOcorrencia = 0, dataCredito = 0;
};

std::vector<Lido> lerNaMao(const std::string &texto)
{
    std::vector<const char *> linhas;
    // Stores the start of each line without copying, so the text must outlive the loop below. It
    // must also end with a line break: when find() meets none it returns npos, and npos + 1 wraps
    // to 0, back to the first line.
    for (std::size_t i = 0; i < texto.size(); i = texto.find('\n', i) + 1)
        linhas.push_back(texto.data() + i);
    std::vector<Lido> lidos;
    // Leaves out the two trailers, as starting at 2 leaves out the two headers. The size is
    // unsigned, so at least two lines are needed for the subtraction not to wrap.
    const std::size_t fim = linhas.size() - 2;
    // Once a number fails to parse, this stays false, and the && in the later statements skips
    // their remaining parsing.
    bool ok = true;
    for (std::size_t i = 2; i < fim; ++i) {
        const char *t = linhas[i];
        if (t[13] != 'T')
            continue;
        Lido b;
        int64_t v = 0;
        ok = ok && numero(t + 15, 2, v);
        b.ocorrencia = int(v);
        b.nossoNumero.assign(t + 46, 10);
        b.seuNumero = aparado(t + 58, 11);
        // Only the first call writes to v, so v still holds the due date when it is stored on the
        // next line. Any new parse into v has to come after that.
        ok = ok && numero(t + 73, 8, v) && numero(t + 81, 15, b.valor) && numero(t + 198, 15, b.despesa);
        b.vencimento = int(v);
        b.nome = aparado(t + 148, 40);
        // Takes the following line as part of this title only if it is a U, and moves i past it. A
        // T at the end or followed by another T is still kept, with the U fields at zero.
        if (i + 1 < fim && linhas[i + 1][13] == 'U') {
            const char *u = linhas[++i];
            ok = ok && numero(u + 17, 15, b.juros) && numero(u + 32, 15, b.desconto) && numero(u + 47, 15, b.abatimento)
                && numero(u + 62, 15, b.iof) && numero(u + 137, 8, v);
            b.dataOcorrencia = int(v);
            ok = ok && numero(u + 145, 8, v);
            b.dataCredito = int(v);
        }
        lidos.push_back(std::move(b));
    }
    // One bad number discards the whole result, which the caller then sees as a wrong title count.
    if (!ok)
        lidos.clear();
    return lidos;
}

void BM_Cnab104Bare(benchmark::State &state)
{
    const TBoletoRemessa &r = remessa();
    for (auto _ : state) {
        const std::vector<std::string> linhas = gravarNaMao(r);
        // Parses the text in place, so finding the line starts is part of the time measured here.
        const std::vector<Lido> lidos = lerNaMao(retornoTexto());
        if (int(lidos.size()) != quantidade)
            state.SkipWithError("wrong title count");
        benchmark::DoNotOptimize(linhas.data());
        benchmark::DoNotOptimize(lidos.data());
    }
}
BENCHMARK(BM_Cnab104Bare)->Unit(benchmark::kMillisecond);

void BM_Cnab104(benchmark::State &state)
{
    TBoletoRemessa &r = remessa();
    const TBoletoBanco104 banco;
    // The bare loop must write what the bank writes, or the ratio means nothing.
    QStringList linhas;
    banco.GerarRemessa(r, linhas);
    const std::vector<std::string> bare = gravarNaMao(r);
    // The sizes are compared first because at() needs a valid index; the loop then stops at the
    // first record that differs.
    bool iguais = qsizetype(bare.size()) == linhas.size();
    for (std::size_t i = 0; iguais && i < bare.size(); ++i)
        iguais = linhas.at(qsizetype(i)) == QLatin1String(bare[i]);
    if (!iguais) {
        std::cerr << "the bare loop does not write the bank's records\n";
        std::abort();
    }
    TBoletoRemessa lido;
    for (auto _ : state) {
        banco.GerarRemessa(r, linhas);
        banco.LerRetorno(lido, retornoLinhas());
        // The same lido receives every round's return, so the count also fails if a read adds to
        // the titles of the one before.
        if (lido.Titulos.Count() != quantidade)
            state.SkipWithError("wrong title count");
        benchmark::DoNotOptimize(linhas.constData());
    }
}
BENCHMARK(BM_Cnab104)->Unit(benchmark::kMillisecond);

} // namespace

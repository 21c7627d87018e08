/*
 * Times the full round trip of a CNAB 240 remittance and return on disk, once through
 * TBoletoRemessa and once through hand-written string code. Both benchmarks draw on one fixture
 * built on first use: it fills the titles, then derives the return file from them, so remittance
 * and return speak of the same titles. The hand-written side builds each record in a 240-character
 * buffer addressed by columns counted from 1 and ends it with CR LF. Before its timed loop it
 * compares its remittance byte for byte with the engine's file, so a layout change made on one
 * side alone is reported as an error.
 */
#include "RegistroNaMao.h"

#include "boleto/UBoletoRemessa.h"
#include "boleto/UBoletoTitulo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// A Banco do Brasil CNAB 240 remittance of 5 000 titles written by the engine
// and a return of 5 000 segment pairs read back into titles, against a bare
// loop that writes the same bytes from the same titles with plain string code
// and splits the same return into plain records. Both sides write the file
// as the file rules ask (temporary name, on the disk, renamed when whole) and
// read the return from its file.

namespace {

using namespace namao;

constexpr int quantidade = 5000;

// pasta owns the folder that holds the three files, and QTemporaryDir removes it when the fixture
// is destroyed. It is declared first and so destroyed last, after the members that keep paths into
// it.
struct Dados
{
    QTemporaryDir pasta;
    TBoletoRemessa remessa;
    QString retorno;
    QString remessaBare;
};

// ASCII texts only, so the bare loop's upper-casing is the engine's.
void prepararTitulos(TBoletoRemessa &r)
{
    r.NumeroArquivo = 12;
    r.DataArquivo = QDateTime(QDate(2025, 3, 1), QTime(9, 30, 15));
    r.LayoutArquivo = laCNAB240;
    TBoletoTitulo t;
    t.Cedente.Nome = QStringLiteral("Imobiliaria Exemplo Ltda");
    t.Cedente.TipoInscricao = tiPessoaJuridica;
    t.Cedente.NumeroCPFCGC = QStringLiteral("12345678000199");
    TBoletoContaBancaria &conta = t.Cedente.ContaBancaria;
    conta.Banco.setCodigo(QStringLiteral("001"));
    conta.CodigoAgencia = QStringLiteral("357");
    conta.DigitoAgencia = QStringLiteral("1");
    conta.NumeroConta = QStringLiteral("24680");
    conta.DigitoConta = QStringLiteral("5");
    conta.Convenio = QStringLiteral("2468013");
    t.Carteira = QStringLiteral("17");
    t.VariacaoCarteira = QStringLiteral("19");
    t.DataDocumento = QDate(2025, 3, 1);
    t.EspecieDocumento = edRecibo;
    t.Sacado.TipoInscricao = tiPessoaFisica;
    t.Sacado.Endereco.Rua = QStringLiteral("Rua das Flores");
    t.Sacado.Endereco.Numero = QStringLiteral("120");
    t.Sacado.Endereco.Complemento = QStringLiteral("Apto 3");
    t.Sacado.Endereco.Bairro = QStringLiteral("Centro");
    t.Sacado.Endereco.CEP = QStringLiteral("01310100");
    t.Sacado.Endereco.Cidade = QStringLiteral("Sao Paulo");
    t.Sacado.Endereco.Estado = QStringLiteral("SP");
    // The same t is added on each pass, so whatever is set above the loop is common to the titles.
    // A field that varies must be assigned every time, even when it is to be empty, or it would
    // keep the previous title's value.
    for (int i = 0; i < quantidade; ++i) {
        t.NossoNumero = QString::number(i + 1);
        t.SeuNumero = QString::number(100000 + i);
        t.DataVencimento = QDate(2025, 3, 10).addDays(i % 60);
        // Spreads the amounts: i = 1 gives 13571 cents, and i = 4999 gives 17851429 mod 9999999 +
        // 10000 = 7861430 cents.
        t.ValorDocumento = Currency::fromCents(10000 + (i * 3571LL) % 9999999);
        t.ValorMoraJuros = i % 2 ? Currency::fromUnits(330) : Currency();  // 0,033 % a day
        t.DataMoraJuros = t.DataVencimento.addDays(1);
        // Titles 0, 3, 6 and so on get a protest date and the others a null one, so both protest
        // branches of segmentosBare are compared with the engine.
        t.DataProtesto = i % 3 ? QDate() : t.DataVencimento.addDays(10);
        t.Sacado.Nome = QStringLiteral("Inquilino %1").arg(i);
        t.Sacado.NumeroCPFCGC = QString::number(10000000000LL + i);
        r.Titulos.Adicionar(t);
    }
}


// Fills 19 columns from posicao: branch 5, its digit 1, account 12, its digit 1. Branch 357-1 and
// account 24680-5 give 00357, 1, 000000024680 and 5.
void contaEm(std::string &l, int posicao, const TBoletoContaBancaria &c)
{
    zerosEm(l, posicao, c.CodigoAgencia, 5);
    zerosEm(l, posicao + 5, c.DigitoAgencia, 1);
    zerosEm(l, posicao + 6, c.NumeroConta, 12);
    zerosEm(l, posicao + 18, c.DigitoConta, 1);
}

// Kind and number of the beneficiary through its name: the run both headers
// share, the number one wider in the batch header.
void beneficiarioEm(std::string &l, int larguraInscricao, const TBoletoTitulo &t)
{
    // First column after the registration number: 19 + 14 = 33 in the file header and 19 + 15 = 34
    // in the batch header. The later fields hang on p, so the one extra digit shifts them all
    // together.
    const int p = 19 + larguraInscricao;
    em(l, 18, "2");
    zerosEm(l, 19, t.Cedente.NumeroCPFCGC, larguraInscricao);
    zerosEm(l, p, t.Cedente.ContaBancaria.Convenio, 9);
    em(l, p + 9, "0014");
    zerosEm(l, p + 13, t.Carteira, 2);
    zerosEm(l, p + 15, t.VariacaoCarteira, 3);
    contaEm(l, p + 20, t.Cedente.ContaBancaria);
    textoEm(l, p + 40, t.Cedente.Nome, 30);
}

void cabecalhosBare(std::string &saida, const TBoletoRemessa &r)
{
    std::string l(240, ' ');
    em(l, 1, "00100000");
    beneficiarioEm(l, 14, r.Titulos[0]);
    em(l, 103, "BANCO DO BRASIL");
    em(l, 143, "1");
    dataEm(l, 144, r.DataArquivo.date());
    const QTime h = r.DataArquivo.time();
    // Packs the time into one number of six digits: 9:30:15 becomes 90000 + 3000 + 15 = 93015,
    // written as 093015.
    numeroEm(l, 152, h.hour() * 10000 + h.minute() * 100 + h.second(), 6);
    numeroEm(l, 158, r.NumeroArquivo, 6);
    em(l, 164, "00000000");
    em(l, 223, "CSP000");
    saida += l;
    saida += "\r\n";

    l.assign(240, ' ');
    em(l, 1, "00100011R0100000");
    beneficiarioEm(l, 15, r.Titulos[0]);
    numeroEm(l, 184, r.NumeroArquivo, 8);
    dataEm(l, 192, r.DataArquivo.date());
    em(l, 200, "00000000");
    saida += l;
    saida += "\r\n";
}

// Appends segment P and then segment Q for title k. Their record numbers, 2k + 1 and 2k + 2, run
// on through the batch, so the last of 5 000 titles gets 9999 and 10000, still within the five
// columns.
void segmentosBare(std::string &saida, const TBoletoTitulo &t, int k)
{
    const TBoletoContaBancaria &c = t.Cedente.ContaBancaria;
    std::string l(240, ' ');
    em(l, 1, "00100013");
    numeroEm(l, 9, 2 * k + 1, 5);
    em(l, 14, "P");
    em(l, 16, "01");
    contaEm(l, 18, c);
    // Seven columns of agreement and ten of title number make one 17-column field, 38 to 54, which
    // the return reader later takes back whole.
    zerosEm(l, 38, c.Convenio, 7);
    zerosEm(l, 45, t.NossoNumero, 10);
    em(l, 58, "11122");
    zerosEm(l, 63, t.SeuNumero, 10);
    em(l, 73, "00000");
    dataEm(l, 78, t.DataVencimento);
    numeroEm(l, 86, centavos(t.ValorDocumento), 15);
    em(l, 101, "00000");
    em(l, 107, "17N");
    dataEm(l, 110, t.DataDocumento);
    const bool juros = t.ValorMoraJuros.units() > 0;
    em(l, 118, juros ? "1" : "3");
    dataEm(l, 119, juros ? t.DataMoraJuros : QDate());
    // Daily interest in cents, rounded half up. Title 3 is worth 207.13, or 2071300 units, at 330
    // units of percent: the product is 683529000, and adding 50000000 before the division by
    // 100000000 gives 7 cents. The 64-bit type matters, since larger amounts pass the 32-bit
    // range.
    const int64_t produto = t.ValorDocumento.units() * t.ValorMoraJuros.units();
    numeroEm(l, 127, juros ? (produto + 50000000) / 100000000 : 0, 15);  // units × units / 10⁸ are cents
    em(l, 142, "0");
    numeroEm(l, 143, 0, 8);
    numeroEm(l, 151, 0, 15);
    numeroEm(l, 166, centavos(t.ValorIOF), 15);
    numeroEm(l, 181, centavos(t.ValorAbatimento), 15);
    textoEm(l, 196, t.SeuNumero, 25);
    // A protest date counts only when it falls after the due date. Title 0 is due on 10 March with
    // protest on 20 March, so column 221 gets 1 and the next two get 10 days.
    const bool protesto = t.DataProtesto.isValid() && t.DataProtesto > t.DataVencimento;
    em(l, 221, protesto ? "1" : "3");
    numeroEm(l, 222, protesto ? t.DataVencimento.daysTo(t.DataProtesto) : 0, 2);
    em(l, 224, "0000090000000000");
    saida += l;
    saida += "\r\n";

    const TBoletoEndereco &e = t.Sacado.Endereco;
    l.assign(240, ' ');
    em(l, 1, "00100013");
    numeroEm(l, 9, 2 * k + 2, 5);
    em(l, 14, "Q");
    em(l, 16, "011");
    zerosEm(l, 19, t.Sacado.NumeroCPFCGC, 15);
    textoEm(l, 34, t.Sacado.Nome, 40);
    textoEm(l, 74, e.Rua + u' ' + e.Numero + u' ' + e.Complemento, 40);
    textoEm(l, 114, e.Bairro, 15);
    textoEm(l, 129, e.CEP.texto(), 8);
    textoEm(l, 137, e.Cidade, 15);
    textoEm(l, 152, e.Estado.texto(), 2);
    numeroEm(l, 154, 0, 16);
    em(l, 210, "000");
    saida += l;
    saida += "\r\n";
}

QByteArray remessaBare(const TBoletoRemessa &r)
{
    std::string saida;
    // Room for two segments per title plus two headers and two trailers, each 240 characters and
    // CR LF: 10004 × 242 bytes for 5 000 titles, so the appends do not reallocate.
    saida.reserve(std::size_t(r.Titulos.Count() * 2 + 4) * 242);
    cabecalhosBare(saida, r);
    for (int k = 0; k < r.Titulos.Count(); ++k)
        segmentosBare(saida, r.Titulos[k], k);
    // The batch trailer counts its own header and itself besides the segments, 10002 for 5 000
    // titles. The file trailer adds the file header and itself, 10004.
    const int registros = 2 + 2 * r.Titulos.Count();
    std::string l(240, ' ');
    em(l, 1, "00100015");
    numeroEm(l, 18, registros, 6);
    numeroEm(l, 24, 0, 92);
    saida += l;
    saida += "\r\n";
    l.assign(240, ' ');
    em(l, 1, "00199999");
    em(l, 18, "000001");
    numeroEm(l, 24, registros + 2, 6);
    saida += l;
    saida += "\r\n";
    return QByteArray(saida.data(), qsizetype(saida.size()));
}

// The return the bank would send for the remittance: a T and a U per title.
QByteArray retornoDe(const TBoletoRemessa &r)
{
    std::string saida;
    std::string l(240, ' ');
    em(l, 1, "00100000");
    em(l, 18, "212345678000199");
    em(l, 33, "0024680130014017");
    em(l, 53, "003571000000024680");
    em(l, 71, "5");
    em(l, 73, "IMOBILIARIA EXEMPLO LTDA");
    em(l, 143, "215032025");
    saida += l + "\r\n";
    l.assign(240, ' ');
    em(l, 1, "00100011T01");
    em(l, 184, "0000004215032025");
    saida += l + "\r\n";
    for (int k = 0; k < r.Titulos.Count(); ++k) {
        const TBoletoTitulo &t = r.Titulos[k];
        l.assign(240, ' ');
        em(l, 1, "00100013");
        numeroEm(l, 9, 2 * k + 1, 5);
        em(l, 14, "T");
        // Titles 0, 5, 10 and so on come back as 02 and the rest as 06. Segment U must repeat the
        // same choice, and only the 06 titles get occurrence and credit dates there.
        em(l, 16, k % 5 ? "06" : "02");
        em(l, 38, "2468013");
        zerosEm(l, 45, t.NossoNumero, 10);
        dataEm(l, 74, t.DataVencimento);
        numeroEm(l, 82, centavos(t.ValorDocumento), 15);
        textoEm(l, 106, t.SeuNumero, 25);
        em(l, 133, "1");
        zerosEm(l, 134, t.Sacado.NumeroCPFCGC, 15);
        textoEm(l, 149, t.Sacado.Nome, 40);
        numeroEm(l, 199, 250, 15);
        numeroEm(l, 214, 0, 10);
        saida += l + "\r\n";
        l.assign(240, ' ');
        em(l, 1, "00100013");
        numeroEm(l, 9, 2 * k + 2, 5);
        em(l, 14, "U");
        em(l, 16, k % 5 ? "06" : "02");
        // Interest cycles from 0 to 6 cents with k, while the paid amount at column 78 stays the
        // document value.
        numeroEm(l, 18, k % 7, 15);
        numeroEm(l, 33, 0, 15);
        numeroEm(l, 48, 0, 15);
        numeroEm(l, 63, 0, 15);
        numeroEm(l, 78, centavos(t.ValorDocumento), 15);
        numeroEm(l, 108, 0, 15);
        numeroEm(l, 123, 0, 15);
        dataEm(l, 138, k % 5 ? t.DataVencimento : QDate());
        dataEm(l, 146, k % 5 ? t.DataVencimento.addDays(2) : QDate());
        saida += l + "\r\n";
    }
    l.assign(240, ' ');
    em(l, 1, "00100015");
    saida += l + "\r\n";
    l.assign(240, ' ');
    em(l, 1, "00199999");
    saida += l + "\r\n";
    return QByteArray(saida.data(), qsizetype(saida.size()));
}

// Writes the return fixture directly under its final name. A failed open or a short write throws,
// so no benchmark starts on a partial file.
void gravar(const QString &caminho, const QByteArray &bytes)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error("não gravou " + caminho.toStdString());
}

// What the file rules ask of the engine, in plain system calls: the bytes
// under a temporary name in the same folder, on the disk before the rename
// makes them the file, so the file is never seen cut short.
void gravarInteiro(const std::string &caminho, const QByteArray &bytes)
{
    const std::string temporario = caminho + ".tmp";
    const int fd = ::open(temporario.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // The chain stops at the first failure, and a write that takes fewer bytes than asked counts
    // as one.
    bool ok = fd >= 0 && ::write(fd, bytes.constData(), std::size_t(bytes.size())) == bytes.size() && ::fdatasync(fd) == 0;
    // close comes before ok in the chain so that the descriptor is released even when the write or
    // the sync has failed. Its own failure also prevents the rename.
    ok = fd >= 0 && ::close(fd) == 0 && ok;
    if (!ok || std::rename(temporario.c_str(), caminho.c_str()) != 0)
        throw std::runtime_error("não gravou " + caminho);
}

// Yields an empty array when the file can't be opened. In the bare benchmark that leads to no
// titles, and so to the wrong count error.
QByteArray ler(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

Dados &dados()
{
    static Dados d;
    // Initialising this static runs the set-up once, however many benchmarks call dados(). The
    // order matters: retornoDe reads the titles that prepararTitulos has just filled, and the
    // paths need pasta to exist.
    static const bool pronto = [] {
        prepararTitulos(d.remessa);
        d.remessa.NomeArquivo = d.pasta.filePath(QStringLiteral("remessa.rem"));
        d.remessaBare = d.pasta.filePath(QStringLiteral("bare.rem"));
        d.retorno = d.pasta.filePath(QStringLiteral("retorno.ret"));
        gravar(d.retorno, retornoDe(d.remessa));
        return true;
    }();
    benchmark::DoNotOptimize(pronto);
    return d;
}

// What the bare loop keeps of a segment pair.
struct TituloBare
{
    std::string nossoNumero;
    std::string seuNumero;
    std::string nome;
    int ocorrencia = 0;
    // Amounts are whole cents, as the digits stand in the file.
    int64_t valor = 0;
    int64_t despesa = 0;
    int64_t juros = 0;
    int64_t desconto = 0;
    int64_t abatimento = 0;
    int64_t iof = 0;
    // Dates stay the number their eight digits spell, so 15032025 is 15 March 2025 and zero means
    // no date.
    int dataOcorrencia = 0;
    int dataCredito = 0;
};


void BM_Cnab240(benchmark::State &state)
{
    Dados &d = dados();
    for (auto _ : state) {
        d.remessa.GerarRemessa();
        // A fresh object on each pass, so the count below comes from this read alone.
        TBoletoRemessa retorno;
        retorno.NomeArquivo = d.retorno;
        retorno.LerRetorno();
        if (retorno.Titulos.Count() != quantidade)
            state.SkipWithError("wrong title count");
    }
}
BENCHMARK(BM_Cnab240)->Unit(benchmark::kMillisecond);

void BM_Cnab240Bare(benchmark::State &state)
{
    Dados &d = dados();
    // The comma operator makes the engine write its file before ler reads it back for the
    // comparison.
    if (remessaBare(d.remessa) != (d.remessa.GerarRemessa(), ler(d.remessa.NomeArquivo)))
        state.SkipWithError("the bare loop writes other bytes than the engine");
    const std::string bare = d.remessaBare.toStdString();
    for (auto _ : state) {
        gravarInteiro(bare, remessaBare(d.remessa));

        const QByteArray arquivo = ler(d.retorno);
        std::vector<TituloBare> titulos;
        const QList<QByteArray> linhas = arquivo.split('\n');
        // Splitting after the final line end leaves an empty last element: 10004 records give
        // 10005 elements, so fim is 10002 and the loop from 2 covers just the 10000 segments.
        const qsizetype fim = linhas.size() - 3;  // the trailers and what follows the last line end
        bool ok = true;
        for (qsizetype i = 2; i < fim; ++i) {
            const char *t = linhas[i].constData();
            if (t[13] != 'T')
                continue;
            TituloBare b;
            int64_t v = 0;
            // Pointer offsets count from 0, so t + 15 is column 16. Once ok turns false the
            // chained && skips further parsing, and the failure is reported after the loop.
            ok = ok && numero(t + 15, 2, v);
            b.ocorrencia = int(v);
            b.nossoNumero.assign(t + 37, 17);
            ok = ok && numero(t + 81, 15, b.valor) && numero(t + 198, 15, b.despesa);
            b.seuNumero = aparado(t + 105, 25);
            b.nome = aparado(t + 148, 40);
            // A U right after its T is consumed here by ++i. A T without one still makes a title,
            // with its U amounts and dates left at zero.
            if (i + 1 < fim && linhas[i + 1].at(13) == 'U') {
                const char *u = linhas[++i].constData();
                ok = ok && numero(u + 17, 15, b.juros) && numero(u + 32, 15, b.desconto) && numero(u + 47, 15, b.abatimento)
                    && numero(u + 62, 15, b.iof) && numero(u + 137, 8, v);
                b.dataOcorrencia = int(v);
                ok = ok && numero(u + 145, 8, v);
                b.dataCredito = int(v);
            }
            titulos.push_back(std::move(b));
        }
        if (!ok || int(titulos.size()) != quantidade)
            state.SkipWithError("wrong title count");
        benchmark::DoNotOptimize(titulos.data());
    }
}
BENCHMARK(BM_Cnab240Bare)->Unit(benchmark::kMillisecond);

} // namespace

/*
 * Builds two sets of titles in memory and times two ways of turning each set into output: codes
 * and digitable lines for the first, PDF slips for the second. The start-up callback in main fills
 * both sets before a benchmark runs, and the benchmarks only read them, so each pair works from
 * identical input. The direct PDF benchmark also needs a page template, derived from the second
 * set on first use and kept for later calls. The reporter passed by main collects the times by
 * function name, so renaming a benchmark means renaming it in main's table too.
 */
#include "../../tests/boleto/BancoTeste.h"
#include "../ExecutarBenchmarks.h"

#include "boleto/UBoletoCodBar.h"
#include "boleto/UBoletoDados.h"
#include "boleto/UBoletoLayout.h"
#include "platform/data/MemDataSet.h"
#include "platform/report/Saidas.h"

#include <QDir>

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

// 10 000 titles through the engine (our-number digit, barcode, digitable line,
// bar pattern), against a bare loop that computes the same 44 digits and line
// from the same inputs with plain strings and integers.
//
// 1 000 slips of the generic bank appended to a run and written by Imprimir,
// against the report layer writing the same 1 000 pages placed by code (the
// same texts, lines and rectangles) with SalvarPdf.

namespace {

constexpr int quantidade = 10000;

std::vector<std::unique_ptr<TBoletoTitulo>> &titulos()
{
    static std::vector<std::unique_ptr<TBoletoTitulo>> t;
    return t;
}

// The inputs vary by index but are the same on each run. Our numbers run from 10000000000 to
// 10079182081, so they have exactly the 11 digits the barcode reserves. Values restart after
// passing the modulus: i = 2801 gives 10002371 % 9999999 = 2372, plus 1000, so 33.72.
void preparar()
{
    for (int i = 0; i < quantidade; ++i) {
        auto t = std::make_unique<TBoletoTitulo>();
        t->Cedente.ContaBancaria.Banco.setCodigo(QStringLiteral("990"));
        t->Cedente.ContaBancaria.CodigoAgencia = QStringLiteral("1234");
        t->Cedente.ContaBancaria.NumeroConta = QStringLiteral("7654321");
        t->Carteira = QStringLiteral("17");
        t->NossoNumero = QString::number(10000000000LL + i * 7919LL);
        t->DataVencimento = QDate(2024, 6, 1).addDays(i % 700);
        t->ValorDocumento = Currency::fromCents(1000 + (i * 3571LL) % 9999999);
        titulos().push_back(std::move(t));
    }
}

// Weights run from the right, 2 up to pesoMaximo and then 2 again. Remainders 0 and 1 would give
// 11 and 10, which are not digits, so both return 0. For "19" with maximum 7: 9*2 + 1*3 = 21,
// remainder 10, digit 1.
int modulo11(const char *s, int n, int pesoMaximo)
{
    int soma = 0, peso = 2;
    for (int i = n - 1; i >= 0; --i) {
        soma += (s[i] - '0') * peso;
        peso = peso >= pesoMaximo ? 2 : peso + 1;
    }
    const int d = 11 - soma % 11;
    return d >= 10 ? 0 : d;
}

// Weights alternate 2, 1 from the right, and a two-digit product counts as the sum of its digits.
// The last % 10 turns a result of 10 into 0. For "17": 14 counts as 5, plus 1 is 6, so the digit
// is 4.
char modulo10(const std::string &s)
{
    int soma = 0, peso = 2;
    for (auto it = s.rbegin(); it != s.rend(); ++it) {
        const int p = (*it - '0') * peso;
        soma += p / 10 + p % 10;
        peso = 3 - peso;
    }
    return char('0' + (10 - soma % 10) % 10);
}

// The last n characters of the text, zero-filled on the left.
void zerosEm(char *destino, const QString &texto, int n)
{
    // Text longer than n loses its leading characters: "123456" in 4 places gives "3456", while
    // "17" gives "0017". No terminator is written, so callers must pass lengths along.
    const int k = int(std::min<qsizetype>(texto.size(), n));
    std::fill(destino, destino + n - k, '0');
    const QChar *u = texto.constData() + texto.size() - k;
    for (int i = 0; i < k; ++i)
        destino[n - k + i] = char(u[i].unicode());
}

// Fills from the right, dropping high digits that don't fit. The number must not be negative, or
// the remainders would produce characters outside 0 to 9.
void numeroEm(char *destino, int64_t numero, int n)
{
    for (int i = n - 1; i >= 0; --i, numero /= 10)
        destino[i] = char('0' + numero % 10);
}

// Reads the same title objects the engine gets.
void BM_Bare(benchmark::State &state)
{
    const int64_t base = QDate(1997, 10, 7).toJulianDay();
    for (auto _ : state) {
        for (const auto &t : titulos()) {
            char nosso[13];
            zerosEm(nosso, t->Carteira, 2);
            zerosEm(nosso + 2, t->NossoNumero, 11);
            const int digito = modulo11(nosso, 13, 7);

            // Index 4 is held for the check digit and index 43 keeps its initial zero; the writes
            // below fill the other 42 positions.
            std::string s(44, '0');
            char *p = s.data();
            std::memcpy(p, "9909", 4);
            const int64_t dias = t->DataVencimento.toJulianDay() - base;
            // The four-digit factor goes back to 1000 after 9999. The titles cross that point:
            // 2024-06-01 is day 9734, 2025-02-21 is 9999, and 2025-02-22 is day 10000, written as
            // 1000.
            numeroEm(p + 5, dias < 1000 ? dias : 1000 + (dias - 1000) % 9000, 4);
            // There are 100 units to a cent, and the values were made from whole cents, so the
            // division is exact.
            numeroEm(p + 9, t->ValorDocumento.units() / 100, 10);
            zerosEm(p + 19, t->Cedente.ContaBancaria.CodigoAgencia, 4);
            zerosEm(p + 23, t->Carteira, 2);
            zerosEm(p + 25, t->NossoNumero, 11);
            zerosEm(p + 36, t->Cedente.ContaBancaria.NumeroConta, 7);
            // The check digit covers the other 43 digits, so they must all be in place before this
            // copy is taken.
            const std::string semDigito = s.substr(0, 4) + s.substr(5);
            const int geral = modulo11(semDigito.data(), 43, 9);
            // A check digit of 0 is written as 1 here, unlike the our-number digit above, which
            // may stay 0.
            p[4] = char('0' + (geral == 0 ? 1 : geral));

            // The 25 digits from index 19 are split 5, 10 and 10 over three groups, the first led
            // by the bank code and the digit after it. Each group gets its own modulo 10 digit.
            // The general check digit, the factor and the value follow unchanged.
            std::string c1 = s.substr(0, 4) + s.substr(19, 5);
            c1 += modulo10(c1);
            std::string c2 = s.substr(24, 10);
            c2 += modulo10(c2);
            std::string c3 = s.substr(34, 10);
            c3 += modulo10(c3);
            const std::string linha = c1.substr(0, 5) + '.' + c1.substr(5) + ' ' + c2.substr(0, 5) + '.' + c2.substr(5) + ' '
                + c3.substr(0, 5) + '.' + c3.substr(5) + ' ' + s[4] + ' ' + s.substr(5, 14);
            benchmark::DoNotOptimize(digito);
            benchmark::DoNotOptimize(linha.data());
        }
    }
}
BENCHMARK(BM_Bare)->Unit(benchmark::kMillisecond);

void BM_Boletos(benchmark::State &state)
{
    for (auto _ : state) {
        for (const auto &t : titulos()) {
            const QString digito = t->GetDigitoNossoNumero();
            const TBoletoCodBar codigo = t->GerarCodigoBarra();
            const QString linha = FormatarLinhaDigitavel(codigo);
            // The bare loop has no counterpart to this step, so its cost counts wholly towards the
            // engine's side of the ratio.
            const QString barras = GerarBarrasI25(codigo);
            benchmark::DoNotOptimize(digito.data());
            benchmark::DoNotOptimize(linha.data());
            benchmark::DoNotOptimize(barras.data());
        }
    }
}
BENCHMARK(BM_Boletos)->Unit(benchmark::kMillisecond);

constexpr int quantidadePdf = 1000;

std::vector<std::unique_ptr<TBoletoTitulo>> &titulos000()
{
    static std::vector<std::unique_ptr<TBoletoTitulo>> t;
    return t;
}

QString arquivoPdf(const char *nome)
{
    return QDir::temp().filePath(QStringLiteral("bench_boleto_%1_%2.pdf").arg(QLatin1String(nome)).arg(QCoreApplication::applicationPid()));
}

void prepararPdf()
{
    for (int i = 0; i < quantidadePdf; ++i) {
        auto t = std::make_unique<TBoletoTitulo>();
        t->Cedente.Nome = QStringLiteral("Imobiliária Exemplo Ltda");
        t->Cedente.NumeroCPFCGC = QStringLiteral("12345678000199");
        t->Cedente.CodigoCedente = QStringLiteral("24680");
        t->Cedente.DigitoCodigoCedente = QStringLiteral("5");
        t->Cedente.ContaBancaria.CodigoAgencia = QStringLiteral("0357");
        t->Cedente.ContaBancaria.NumeroConta = QStringLiteral("24680");
        t->Carteira = QStringLiteral("109");
        t->NossoNumero = QString::number(1000 + i);
        t->NumeroDocumento = QStringLiteral("%1/03").arg(i, 5, 10, QLatin1Char('0'));
        t->DataVencimento = QDate(2025, 3, 10).addDays(i % 60);
        t->ValorDocumento = Currency::fromCents(95000 + i);
        // 330 units are 3.3 cents, a fraction that fromCents could not express.
        t->ValorMoraJuros = Currency::fromUnits(330);
        t->Sacado.Nome = QStringLiteral("Inquilino %1").arg(i);
        t->Sacado.NumeroCPFCGC = QStringLiteral("12345678901");
        t->Sacado.Endereco.Rua = QStringLiteral("Rua das Flores");
        t->Sacado.Endereco.Numero = QString::number(i);
        t->Sacado.Endereco.Cidade = QStringLiteral("Campinas");
        t->InstrucoesInformativo = QStringList{QStringLiteral("Aluguel de março"), QStringLiteral("Condomínio incluso")};
        titulos000().push_back(std::move(t));
    }
}

void BM_PdfBoletos(benchmark::State &state)
{
    const QString arquivo = arquivoPdf("boletos");
    TBoletoTitulo corrida;
    for (auto _ : state) {
        for (const auto &t : titulos000()) {
            // One title is reused as a carrier: each record is copied into it and then appended,
            // so the copy must come before the append.
            corrida.Assign(*t);
            corrida.AdicionarBoleto();
        }
        corrida.Imprimir(arquivo);
    }
    QFile::remove(arquivo);
}
BENCHMARK(BM_PdfBoletos)->Unit(benchmark::kMillisecond);

// The pages placed by code: the first slip's page as laid out once, its
// texts replaced by each record's and its bars drawn from each record's
// digits.
struct PaginasDiretas
{
    rel::Documento modelo;
    rel::Pagina pagina;
    QList<QPair<int, int>> textos;  // item of the page, field of the record
    // Positions in ascending order, which the removal in BM_PdfDireto relies on.
    QList<int> barras;
    QPointF origemBarras;
    QList<QStringList> registros;
    // Index of the barcode digits within each entry of `registros`.
    int digitos = 0;
};

// Built once; a non-empty `registros` marks it as done. prepararPdf must have run, since the first
// title is taken without a check. BM_PdfDireto calls this before its loop, so the set-up is not
// timed.
PaginasDiretas &diretas()
{
    static PaginasDiretas d;
    if (!d.registros.isEmpty())
        return d;
    auto dados = CriarDadosBoletos();
    for (const auto &t : titulos000())
        AdicionarRegistroBoleto(*dados, *t);
    QStringList nomes;
    for (const ds::Field *f : dados->fields())
        nomes << f->name();
    d.digitos = int(nomes.indexOf(QStringLiteral("CodigoBarraDigitos")));
    for (dados->first(); !dados->eof(); dados->next()) {
        QStringList valores;
        for (const ds::Field *f : dados->fields())
            valores << f->asString();
        d.registros << valores;
    }
    // A second data set with only the first title keeps the layout to that one record.
    auto primeiro = CriarDadosBoletos();
    AdicionarRegistroBoleto(*primeiro, *titulos000().front());
    d.modelo = TFrmBoletoLayout(*primeiro).Gerar(blPadrao);
    d.pagina = d.modelo.paginas.first();
    d.modelo.paginas.clear();
    const rel::BandaImpressa &banda = d.pagina.bandas.first();
    // Starts far beyond any page coordinate, so the minimums below settle on the top left corner
    // of the bars.
    d.origemBarras = QPointF(1e9, 1e9);
    for (int i = 0; i < banda.itens.size(); ++i) {
        const rel::ItemImpresso &item = banda.itens.at(i);
        if (item.tipo == rel::ItemImpresso::Tipo::Retangulo && item.fundo == QColor(Qt::black)) {
            d.barras << i;
            d.origemBarras = QPointF(std::min(d.origemBarras.x(), item.area.x()), std::min(d.origemBarras.y(), item.area.y()));
        } else if (item.tipo == rel::ItemImpresso::Tipo::Texto) {
            // Texts are tied to fields by comparing values with the first record, taking the
            // earliest field that matches. A text equal to no field, such as a fixed caption,
            // gives -1 and stays as laid out.
            const int campo = int(d.registros.first().indexOf(item.texto));
            if (campo >= 0 && !item.texto.isEmpty())
                d.textos.append({i, campo});
        }
    }
    return d;
}

void BM_PdfDireto(benchmark::State &state)
{
    const QString arquivo = arquivoPdf("direto");
    const PaginasDiretas &d = diretas();
    const qreal altura = d.pagina.bandas.first().itens.at(d.barras.first()).area.height();
    for (auto _ : state) {
        rel::Documento documento = d.modelo;
        for (const QStringList &registro : d.registros) {
            rel::Pagina pagina = d.pagina;
            QList<rel::ItemImpresso> &itens = pagina.bandas.first().itens;
            // The stored positions refer to the untouched page, so texts are replaced before the
            // bars are removed.
            for (const auto &[item, campo] : d.textos)
                itens[item].texto = registro.at(campo);
            // Going backwards keeps the remaining positions valid: with bars at 5 and 6, removing
            // 5 first would move the other to 5.
            for (qsizetype i = d.barras.size() - 1; i >= 0; --i)
                itens.removeAt(d.barras.at(i));
            itens += ItensBarras(GerarBarrasI25(TBoletoCodBar{registro.at(d.digitos)}), d.origemBarras, 1, altura);
            documento.paginas.append(pagina);
        }
        rel::SalvarPdf(documento, arquivo);
    }
    QFile::remove(arquivo);
}
BENCHMARK(BM_PdfDireto)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Itaú's CNAB 400, Banco do Brasil's CNAB 240, Santander's CNAB 400 with
    // Banrisul's CNAB 240 return, Caixa's SIGCB CNAB 240, then Sicredi's CNAB
    // 400 with Sicoob's CNAB 240 return: one "cnab" line each.
    RelatorioRazao relatorio({{"BM_Bare", "BM_Boletos", 3, "codes"},
                              {"BM_PdfDireto", "BM_PdfBoletos", 2, "slips"},
                              {"BM_CnabBare", "BM_Cnab341", 3, "cnab"},
                              {"BM_Cnab240Bare", "BM_Cnab240", 3, "cnab"},
                              {"BM_Cnab033041Bare", "BM_Cnab033041", 3, "cnab"},
                              {"BM_Cnab104Bare", "BM_Cnab104", 3, "cnab"},
                              {"BM_Cnab748756Bare", "BM_Cnab748756", 3, "cnab"}});
    // The callback returns an empty pointer because the function-local statics own the titles. A
    // comparison whose base recorded no time, for instance when filtered out, prints no ratio.
    return ExecutarBenchmarksComAplicacao(
        argc, argv,
        [] {
            bancoteste::registrar();
            preparar();
            prepararPdf();
            return std::shared_ptr<void>();
        },
        &relatorio);
}

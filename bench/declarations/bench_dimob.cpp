// The DIMOB file of 2 000 rentals paid every month of a year (24 000 owner
// receipt items): the selection and the file writer against a bare loop
// that runs the same statement and writes fixed-width lines (target at most 2×).
#include "../ModuloBenchmark.h"
#include "receipts/declarations/ArquivoDimob.h"

#include <QFile>
#include <QSqlError>
#include <QTemporaryDir>

namespace {

// Each rental has twelve receipts, so the bare loop expects 24 000 rows while the declaration
// expects 2 000 records.
constexpr int Locacoes = 2000;

// Null until the runner called in main has it set; both benchmarks dereference it without a check.
DataModuloTeste *modulo = nullptr;

// One city, one district, one owner (client 1) and one tenant (client 2) serve all rentals. Each
// rental then gets a property with its own number, and each month a receipt with a single item.
// Everything is inserted in one transaction.
void Preparar(const QSqlDatabase &db)
{
    QSqlDatabase banco = db;
    banco.transaction();
    QSqlQuery q(banco);
    for (const char *sql : {"insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO, CI_CODDIMOB) values (1, 'CAMPINAS', 'SP', 6291)",
                            "insert into BAIRROS (BA_CODIGO, BA_NOME, BA_CIDADE) values (1, 'CENTRO', 1)",
                            "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_TIPOPESSOA, CL_CPF) values (1, 'PROPRIETARIO', 'F', '52998224725')",
                            "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_TIPOPESSOA, CL_CPF) values (2, 'INQUILINO', 'F', '11144477735')"})
        q.exec(QString::fromLatin1(sql));
    QSqlQuery imovel(banco), locacao(banco), recibo(banco), item(banco);
    imovel.prepare("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_CEP, IM_BAIRRO, IM_TIPO, IM_PROPIETARIO) "
                   "values (?, 'RUA DAS PALMEIRAS, 100', '13010000', 1, 'R', 1)");
    locacao.prepare("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_TAXAADM, LO_DATAINICIOCONTR, LO_ATIVA) "
                    "values (?, ?, 2, 'N', 10, '2023-01-10', 'N')");
    recibo.prepare("insert into RECIBPRO (RP_CODIGO, RP_LOCACAO, RP_PROPIETARIO, RP_MESREF, RP_DATAPGTO) values (?, ?, 1, ?, ?)");
    item.prepare("insert into DREPRO (DRP_RECIBO, DRP_ITEM, DRP_LOCACAO, DRP_TIPO, DRP_DESCRICAO, DRP_VALOR, DRP_VALORPAGO, DRP_MESREF, "
                 "DRP_PROPRIETARIO, DRP_LANCARDIMOB) values (?, 1, ?, 'A', 'Aluguel', 900, 900, ?, 1, 'N')");
    int codigo = 0;
    for (int l = 1; l <= Locacoes; ++l) {
        Executar(imovel, {l});
        Executar(locacao, {l, l});
        for (int m = 1; m <= 12; ++m) {
            // Month as two digits, so March is 03/24, and its receipt is paid on 10 March 2024,
            // inside the year that Filtro selects.
            const QString mes = QStringLiteral("%1/24").arg(m, 2, 10, QLatin1Char('0'));
            // Receipt codes run on across rentals: month 1 of rental 2 gets 13 and the last
            // receipt 24 000. The code is raised here and used unchanged on the next line, which
            // ties the item to its receipt.
            Executar(recibo, {++codigo, l, mes, QDate(2024, m, 10)});
            Executar(item, {codigo, l, mes});
        }
    }
    banco.commit();
}

// Shared by both benchmarks, so that they select the same rows.
dimob::Filtro Filtro()
{
    dimob::Filtro f;
    f.ano = 2024;
    return f;
}

void BareQSqlQueryLoop(benchmark::State &state)
{
    QTemporaryDir pasta;
    for (auto _ : state) {
        QSqlQuery q(modulo->db());
        // Must be set before exec. The rows are read once in order, so the result needn't be kept
        // for going back.
        q.setForwardOnly(true);
        q.prepare(dimob::SqlDetalhada(Filtro()));
        // The parameter names come without the colon that the placeholders carry, so it is put in
        // front here.
        for (const auto &[nome, valor] : dimob::ParametrosSelecao(Filtro(), false))
            q.bindValue(u':' + nome, valor);
        if (!q.exec())
            state.SkipWithError("select failed");
        QFile arquivo(pasta.filePath(QStringLiteral("bare.txt")));
        arquivo.open(QIODevice::WriteOnly);
        int linhas = 0;
        while (q.next()) {
            // The four values are filled in by a single arg call, so a percent sign inside one is
            // not taken for a placeholder. An 11-digit text in the last column gets three leading
            // zeros. The line is then padded with blanks to 797 characters.
            const QString linha = QStringLiteral("R02%1%2%3%4")
                                      .arg(q.value(0).toString().leftJustified(6), q.value(13).toString().leftJustified(60),
                                           q.value(18).toString().leftJustified(60), q.value(2).toString().rightJustified(14, u'0'))
                                      .leftJustified(797);
            // Latin-1 gives one byte per character, so a line of 797 characters takes 799 bytes
            // with its line end.
            arquivo.write(linha.toLatin1() + "\r\n");
            ++linhas;
        }
        if (linhas != Locacoes * 12)
            state.SkipWithError("wrong row count");
    }
}

void Dimob(benchmark::State &state)
{
    QTemporaryDir pasta;
    const dimob::Declarante declarante{QStringLiteral("2024"), QStringLiteral("IMOBILIARIA"), QStringLiteral("11222333000181"),
                                       QStringLiteral("52998224725"), QStringLiteral("RUA A"), QStringLiteral("SP"), QStringLiteral("6291")};
    for (auto _ : state) {
        const dimob::ResultadoGeracao r = dimob::GerarArquivoDimob(pasta.filePath(QStringLiteral("DIMOB_2024.txt")), declarante,
                                                                   dimob::SelecionarItens(modulo->db(), Filtro()), dimob::Periodo::DataPagamento);
        // The twelve items of a rental end up in one record, hence 2 000 here and not 24 000.
        if (r.registros.size() != Locacoes)
            state.SkipWithError("wrong record count");
    }
}

BENCHMARK(BareQSqlQueryLoop)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Dimob)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return ExecutarRazaoComModulo(argc, argv, modulo, Preparar, "Dimob", 2, "dimob");
}

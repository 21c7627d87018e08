// "Filtrar" of the bank collection screen over 20 000 stored titles (every
// interval, so all of them): the screen's bound search opened into its title
// list and walked through its grid's model, against a bare QSqlQuery loop
// reading the same rows ("pesquisa/leitura"). Target at most 3×.
#include "../ModuloBenchmark.h"
#include "collection/UCobrancaBancaria.h"
#include "common/data/UDM_Cobranca.h"
#include "platform/ui/DbGrid.h"

#include <QComboBox>
#include <QPushButton>

namespace {

constexpr int Titulos = 20000;

DataModuloTeste *modulo = nullptr;

void Preparar(const QSqlDatabase &db)
{
    QSqlDatabase banco = db;
    banco.transaction();
    QSqlQuery titulo(banco);
    titulo.prepare("insert into REMESSA (RM_CONTA, RM_NOSSONUMERO, RM_SITUACAO, RM_LOCACAO, RM_MESREF, RM_SACADONOME, RM_DOCUMENTODATA, "
                   "RM_DATAVENCIMENTO, RM_DOCUMENTOVALOR, RM_REMESSANOME, RM_ORIGEM) values (?, ?, 'ATIVO', ?, '03/25', ?, '2025-03-01', "
                   "'2025-03-10', 1500.25, 'CB0301.TXT', 'LOCACAO')");
    for (int i = 1; i <= Titulos; ++i)
        Executar(titulo, {i % 3, QString::number(100000 + i), i % 500, QStringLiteral("LOCATARIO %1").arg(i)});
    banco.commit();
}

void Leitura(benchmark::State &state)
{
    LerSqlRepetido(state, modulo->db(), SqlTitulosRemessa() + QStringLiteral(" ORDER BY NOSSONUMERO, RM.RM_CONTA"), Titulos);
}

void Pesquisa(benchmark::State &state)
{
    TFrm_CobrancaBancaria tela(modulo->dm);
    tela.CBIntervalo->setCurrentIndex(0);
    for (auto _ : state) {
        tela.BtnPesquisa->click();
        const int lidas = PercorrerModelo(*tela.GridTitulos->modelo());
        if (lidas != Titulos)
            state.SkipWithError("wrong row count");
    }
}

BENCHMARK(Leitura)->Name("pesquisa/leitura")->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(Pesquisa)->Name("pesquisa/filtrar")->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

int main(int argc, char **argv)
{
    RelatorioRazao relatorio("pesquisa/leitura", "pesquisa/filtrar", 3);
    return ExecutarBenchmarksComAplicacao(
        argc, argv,
        [] {
            auto m = std::make_shared<DataModuloTeste>();
            modulo = m.get();
            Preparar(modulo->db());
            return std::static_pointer_cast<void>(m);
        },
        &relatorio);
}

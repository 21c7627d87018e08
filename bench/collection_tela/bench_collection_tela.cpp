// "Filtrar" of the bank collection screen over 20 000 stored titles (every
// interval, so all of them): the screen's bound search opened into its title
// list and walked through its grid's model, against a bare QSqlQuery loop
// reading the same rows ("pesquisa/leitura"). Target at most 3×.
// "Gerar Re&messa" over 2 000 pending titles of three items in an Itaú
// CNAB 400 account, from the choice to the committed marks and file, against
// a bare read of the same titles with their items ("remessa/leitura").
// Target at most 8×.
#include "../InterlocutorCalado.h"
#include "../ModuloBenchmark.h"
#include "collection/UCobrancaBancaria.h"
#include "collection/ArquivosRemessa.h"
#include "collection/RemessaCobranca.h"
#include "common/data/UDM_Cobranca.h"
#include "platform/ui/DbGrid.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>

namespace {

constexpr int Titulos = 20000;
constexpr int Pendentes = 2000;
// Account 5 is reserved for the pending titles: the 20 000 filler titles go to accounts 0 to 2
// through i % 3, so counts by RM_CONTA here see just the 2 000 titles of the remittance.
constexpr int ContaRemessa = 5;

// Borrowed pointer, set by the setup lambda in main before Preparar runs; the shared_ptr that
// lambda returns is what owns the module.
DataModuloTeste *modulo = nullptr;

// Seeds both benchmark pairs in one transaction, which spares a commit per inserted row.
void Preparar(const QSqlDatabase &db)
{
    // QSqlDatabase is a handle, so this copy works on the same connection; it is needed because
    // transaction() and commit() are not const.
    QSqlDatabase banco = db;
    banco.transaction();
    QSqlQuery titulo(banco);
    titulo.prepare("insert into REMESSA (RM_CONTA, RM_NOSSONUMERO, RM_SITUACAO, RM_LOCACAO, RM_MESREF, RM_SACADONOME, RM_DOCUMENTODATA, "
                   "RM_DATAVENCIMENTO, RM_DOCUMENTOVALOR, RM_REMESSANOME, RM_ORIGEM) values (?, ?, 'ATIVO', ?, '03/25', ?, '2025-03-01', "
                   "'2025-03-10', 1500.25, 'CB0301.TXT', 'LOCACAO')");
    // Title 1 gets account 1, number 100001 and lease 1. The numbers run from 100001 to 120000, so
    // they stay distinct even though accounts and leases repeat.
    for (int i = 1; i <= Titulos; ++i)
        Executar(titulo, {i % 3, QString::number(100000 + i), i % 500, QStringLiteral("LOCATARIO %1").arg(i)});
    QSqlQuery conta(banco);
    conta.exec(QStringLiteral("insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_COBRANCACODIGOBANCO, CC_COBRANCACODIGOAGENCIA, "
                              "CC_COBRANCABANCONUMEROCONTA, CC_COBRANCABANCODIGITOCONTA, CC_COBRANCACARTEIRA, CC_COBRANCALAYOUT, CC_CNPJ) "
                              "values (%1, 'S', '341 - Itau', '1234', '56789', '0', '109', 'CNAB 400', '11222333000181')")
                   .arg(ContaRemessa));
    QSqlQuery pendente(banco), item(banco);
    pendente.prepare(QStringLiteral("insert into REMESSA (RM_CONTA, RM_NOSSONUMERO, RM_SITUACAO, RM_MESREF, RM_SACADONOME, RM_SACADOTIPOPESSOA, "
                                    "RM_SACADOCPFCNPJ, RM_SACADOENDERECO, RM_SACADOCEP, RM_SACADOCIDADE, RM_SACADOESTADO, RM_DOCUMENTODATA, "
                                    "RM_DATAVENCIMENTO, RM_DOCUMENTOVALOR, RM_DOCUMENTONUMERO, RM_REMESSANOME, RM_ORIGEM) values (%1, ?, 'ATIVO', "
                                    "'03/25', ?, 'F', '52998224725', 'RUA 1', '80000000', 'CURITIBA', 'PR', '2025-03-01', '2025-03-10', "
                                    "600, ?, '', 'LOCACAO')")
                         .arg(ContaRemessa));
    item.prepare(QStringLiteral("insert into REMESSAITEM (RI_CONTA, RI_NOSSONUMERO, RI_ITEM, RI_TIPO, RI_DESCRICAO, RI_VALOR, RI_VALORPAGO) "
                                "values (%1, ?, ?, 'A', ?, ?, ?)")
                     .arg(ContaRemessa));
    for (int i = 1; i <= Pendentes; ++i) {
        const QString numero = QString::number(i);
        // The document number is the title number padded to five digits plus the month: title 7
        // becomes 00007.0325.
        Executar(pendente, {numero, QStringLiteral("LOCATARIO %1").arg(i), QStringLiteral("%1.0325").arg(i, 5, 10, QLatin1Char('0'))});
        // The items are worth 100, 200 and 300, which add up to the 600 inserted as the title's
        // RM_DOCUMENTOVALOR. Change the amounts together.
        for (int n = 1; n <= 3; ++n)
            Executar(item, {numero, n, QStringLiteral("ITEM %1").arg(n), 100 * n, 100 * n});
    }
    banco.commit();
}

void LeituraRemessa(benchmark::State &state)
{
    // The join returns a row per item, not per title, hence 3 × 2 000 = 6 000 expected rows.
    LerSqlRepetido(state, modulo->db(),
                   QStringLiteral("select RM.*, RI.* from REMESSA RM join REMESSAITEM RI on RI.RI_CONTA = RM.RM_CONTA and RI.RI_NOSSONUMERO = "
                                  "RM.RM_NOSSONUMERO where RM.RM_CONTA = %1 order by RM.RM_NOSSONUMERO, RI.RI_ITEM")
                       .arg(ContaRemessa),
                   3 * Pendentes);
}

void Remessa(benchmark::State &state)
{
    Calada fala;
    for (auto _ : state) {
        // Generating marks the titles, so each pass must first undo the previous one: file names,
        // REMESSANOME rows and the output folder. The clock is stopped meanwhile.
        state.PauseTiming();
        modulo->executar(QStringLiteral("update REMESSA set RM_REMESSANOME = '' where RM_CONTA = %1").arg(ContaRemessa));
        modulo->executar(QStringLiteral("delete from REMESSANOME"));
        QDir(PastaBaseRemessas()).removeRecursively();
        state.ResumeTiming();
        const QList<ContaRemessaPendente> contas = ContasComRemessaPendente(modulo->db());
        // The size test comes first so that constFirst() is not reached on an empty list.
        // SkipWithError does not leave the loop body; the rest of this pass still runs.
        if (contas.size() != 1 || contas.constFirst().quantidade != Pendentes)
            state.SkipWithError("wrong pending count");
        GerarRemessaCobranca(modulo->db(), ContaRemessa, fala, nullptr);
        if (modulo->ler(QStringLiteral("select count(*) from REMESSA where RM_CONTA = %1 and RM_REMESSANOME <> ''").arg(ContaRemessa)).toInt()
            != Pendentes)
            state.SkipWithError("titles not marked");
    }
}

void Leitura(benchmark::State &state)
{
    // Both seeded sets belong to the screen's rows, hence 22 000 and not 20 000.
    LerSqlRepetido(state, modulo->db(), SqlTitulosRemessa() + QStringLiteral(" ORDER BY NOSSONUMERO, RM.RM_CONTA"), Titulos + Pendentes);
}

void Pesquisa(benchmark::State &state)
{
    // The screen is built once, outside the loop, so its construction is not measured.
    TFrm_CobrancaBancaria tela(modulo->dm);
    tela.CBIntervalo->setCurrentIndex(0);
    for (auto _ : state) {
        // click() runs directly connected slots before returning, so the grid's model can be
        // walked on the next line. The walk's row count proves that the search brought both sets.
        tela.BtnPesquisa->click();
        const int lidas = PercorrerModelo(*tela.GridTitulos->modelo());
        if (lidas != Titulos + Pendentes)
            state.SkipWithError("wrong row count");
    }
}

// The names set here are the keys main hands to RelatorioRazao; rename them in both places.
BENCHMARK(Leitura)->Name("pesquisa/leitura")->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(Pesquisa)->Name("pesquisa/filtrar")->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(LeituraRemessa)->Name("remessa/leitura")->Unit(benchmark::kMillisecond)->MinTime(1);
// A fixed count of three passes, since each one needs the untimed reset of 2 000 titles.
BENCHMARK(Remessa)->Name("remessa/gerar")->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // Each entry names the base, the measured benchmark, the target multiple and the label.
    RelatorioRazao relatorio({{"pesquisa/leitura", "pesquisa/filtrar", 3, "pesquisa/leitura"}, {"remessa/leitura", "remessa/gerar", 8, "remessa/leitura"}});
    return ExecutarBenchmarksComAplicacao(
        argc, argv,
        [] {
            auto m = std::make_shared<DataModuloTeste>();
            modulo = m.get();
            Preparar(modulo->db());
            // The cast to void keeps the original deleter, so the module is still destroyed as a
            // DataModuloTeste when the last holder lets go.
            return std::static_pointer_cast<void>(m);
        },
        &relatorio);
}

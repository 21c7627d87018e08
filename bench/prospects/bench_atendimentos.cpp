// Over the prospects of bench_interessados.cpp: the overdue list
// ("Vencidos") of 20 000 prospects with 100 000 attendances, opened by its
// window and walked through its grid's model, against a bare read of its
// statement ("atraso/bare", target at most 2×); and the analytic list report
// of the 2 000 prospects registered in February (two brokers, ten
// attendances and three selected properties each) to PDF through its filter,
// against a bare read of the prospects and of their brokers, attendances and
// properties ("relacao/bare", target at most 3×).
#include "../ModuloBenchmark.h"
#include "common/data/UDMReport.h"
#include "common/reports/URelPai.h"
#include "platform/core/Relogio.h"
#include "platform/report/Saidas.h"
#include "platform/ui/DbGrid.h"
#include "prospects/OperacoesInteressados.h"
#include "prospects/UFiltroInteressadosRelacao.h"
#include "prospects/U_AtendimentosEmAtraso.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

// Times two windows by driving their real widgets, and times direct reads of the same data beside
// them. All of them work on the database of the module returned here, so that module must exist
// before any benchmark runs. CriarDadosDoRelatorio must also run first, as it writes the links the
// report reads and stores in doRelatorio the count that BareRelacao checks. Each pass checks its
// row count or its emitted report, so an empty or failed run is flagged instead of passing as a
// fast one.
DataModuloTeste *ModuloInteressados();

namespace benchatendimentos {

// Both overdue benchmarks require exactly this many rows, so it has to equal the number of
// prospects the statement selects.
constexpr int Interessados = 20000;
constexpr int Brokers = 2;
// Tied to the property codes in CriarDadosDoRelatorio: with 4 here the highest code would be 9 * 3
// + 4 = 31, past the thirty properties written.
constexpr int ImoveisPorInteressado = 3;
// Zero until CriarDadosDoRelatorio sets it; BareRelacao derives both of its expected counts from
// it.
int doRelatorio = 0;

QSqlDatabase db()
{
    return ModuloInteressados()->db();
}

} // namespace benchatendimentos

// Gives prospects 1 to `interessados` their brokers and properties. Their attendances are not
// written here, though BareRelacao counts on ten for each.
void CriarDadosDoRelatorio(const QSqlDatabase &db, int interessados)
{
    using namespace benchatendimentos;
    doRelatorio = interessados;
    SqlQuery::executarDireto(db, QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME) values (1, 'PROPRIETARIO')"));
    // transaction() and commit() are not const, hence the copy; it is a handle to the same
    // connection, so the rows go through the caller's database.
    QSqlDatabase banco = db;
    banco.transaction();
    QSqlQuery corretor(banco);
    corretor.prepare(QStringLiteral("insert into CORRETOR (CO_CODIGO, CO_NOME) values (?, ?)"));
    for (int c = 1; c <= Brokers; ++c)
        Executar(corretor, {c, QStringLiteral("CORRETOR %1").arg(c)});
    QSqlQuery imovel(banco);
    imovel.prepare(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO) values (?, ?, 1)"));
    for (int i = 1; i <= 30; ++i)
        Executar(imovel, {i, QStringLiteral("RUA DAS PALMEIRAS, %1").arg(i)});
    QSqlQuery ic(banco);
    ic.prepare(QStringLiteral("insert into INTERESSADOCORRETORES (IC_INTERESSADO, IC_CORRETOR) values (?, ?)"));
    QSqlQuery ii(banco);
    ii.prepare(QStringLiteral("insert into INTERESSADOIMOVEIS (II_INTERESSADO, II_IMOVEL) values (?, ?)"));
    for (int i = 1; i <= interessados; ++i) {
        for (int c = 1; c <= Brokers; ++c)
            Executar(ic, {i, c});
        // Spreads the links over property codes 1 to 30 in ten groups of three: prospect 10 gets 1
        // to 3, prospect 19 gets 28 to 30.
        for (int m = 1; m <= ImoveisPorInteressado; ++m)
            Executar(ii, {i, (i % 10) * 3 + m});
    }
    banco.commit();
}

namespace benchatendimentos {

// ---- "atraso/bare" ----------------------------------------------------------

EscopoAtraso EscopoVencidos()
{
    EscopoAtraso e;
    e.atendimentos = FiltroAtendimentos::Vencidos;
    // The window is not handed this scope, only a click on its option, so its own limit must also
    // leave every prospect overdue for the two counts to agree.
    e.limite = Relogio::Hoje().addDays(-30);
    return e;
}

void BareAtraso(benchmark::State &state)
{
    // Built outside the loop, so only the read is timed.
    const ConsultaInteressados c = SqlAtendimentosEmAtraso(EscopoVencidos());
    for (auto _ : state) {
        if (LerDiretamente(db(), c.sql, c.parametros) != Interessados)
            state.SkipWithError("wrong row count");
    }
}

void ListaAtrasoVencidos(benchmark::State &state)
{
    // Created before the window, so that it is already in place while the window opens and
    // filters.
    DialogosGuardados dialogos;
    TFrm_AtendimentosEmAtraso janela(nullptr, ModuloInteressados()->dm);
    janela.show();
    // Selected once, ahead of the timing; the button's id in the group must equal the enum value,
    // since button() returns null for an unknown id.
    janela.RGAtendimentos->button(int(FiltroAtendimentos::Vencidos))->click();
    for (auto _ : state) {
        janela.FiltrarAtendimentos();
        if (!dialogos.SeAvisou(state) && PercorrerModelo(*janela.DBGridLista->model()) != Interessados)
            state.SkipWithError("wrong row count");
    }
}

// ---- "relacao/bare" ---------------------------------------------------------

class FiltroRelacaoEmArquivo : public TFrm_FiltroInteressadosRelacao
{
public:
    using TFrm_FiltroInteressadosRelacao::TFrm_FiltroInteressadosRelacao;
    // Goes up once per finished report, written or not; Relacao compares it before and after each
    // click.
    int emitidos = 0;
    // False: the pages are laid out and not written (the split of the time).
    bool escrever = true;

protected:
    // Takes the place of the base filter's output step, so a click on print ends in a PDF file or
    // in the laid out pages alone.
    void EmitirRelatorio(TFrm_RelPaiSimples &relatorio) override
    {
        const rel::Documento documento = relatorio.Gerar();
        // With `escrever` false the save is never called and the report still counts. A failed
        // save leaves the count as it was, which Relacao reports as an error.
        if (!escrever || rel::SalvarPdf(documento, m_pasta.filePath(QStringLiteral("relacao.pdf"))))
            ++emitidos;
    }

private:
    // Removed with the filter; each pass writes the same file name in it.
    QTemporaryDir m_pasta;
};

// The same period is typed as text in Relacao and bound as `periodo` in BareRelacao; change all
// three together.
FiltroRelacaoInteressados FiltroFevereiro()
{
    FiltroRelacaoInteressados f;
    f.de = QDate(2025, 2, 1);
    f.ate = QDate(2025, 2, 28);
    return f;
}

void BareRelacao(benchmark::State &state)
{
    const ConsultaInteressados c = SqlRelacaoInteressados(FiltroFevereiro());
    // Limits each detail read to the prospects of the period, both end dates included, leaving out
    // those marked as deleted.
    const QString dosListados = QStringLiteral(" in (select IR.IN_CODIGO from INTERESSADOS IR where IR.IN_EXCLUIDO = 'N' "
                                               "and IR.IN_DATA >= :PDATAI and IR.IN_DATA <= :PDATAF)");
    const QString corretores = QStringLiteral("select IC.*, CO.CO_CODIGO, CO.CO_NOME from INTERESSADOCORRETORES IC "
                                              "left outer join CORRETOR CO on CO.CO_CODIGO = IC.IC_CORRETOR where IC.IC_INTERESSADO")
                               + dosListados;
    // The outer join keeps attendances without a contact type, which the expected count includes.
    const QString atendimentos = QStringLiteral("select ATD.*, TC.TC_DESCRICAO from ATENDIMENTOS ATD "
                                                "left outer join TIPOCONTATO TC on TC.TC_CODIGO = ATD.AT_TIPOCONTATO where ATD.AT_INTERESSADO")
                                 + dosListados;
    const QString imoveis = QStringLiteral("select II.*, IM.IM_ENDERECO, IM.IM_ENDERECOCOMPL, IM.IM_VALORESPLOCACAO, IM.IM_VALORESPVENDA, "
                                           "CL.CL_NOME, BA.BA_NOME, CI.CI_NOME, CI.CI_ESTADO from INTERESSADOIMOVEIS II "
                                           "left outer join IMOVEIS IM on IM.IM_CODIGO = II.II_IMOVEL "
                                           "left outer join CLIENTES CL on CL.CL_CODIGO = IM.IM_PROPIETARIO "
                                           "left outer join BAIRROS BA on BA.BA_CODIGO = IM.IM_BAIRRO "
                                           "left outer join CIDADES CI on CI.CI_CODIGO = BA.BA_CIDADE where II.II_INTERESSADO")
                            + dosListados;
    const QList<std::pair<QString, QVariant>> periodo = {{QStringLiteral("PDATAI"), QDate(2025, 2, 1)},
                                                         {QStringLiteral("PDATAF"), QDate(2025, 2, 28)}};
    for (auto _ : state) {
        const int lidos = LerDiretamente(db(), c.sql, c.parametros);
        const int detalhes = LerDiretamente(db(), corretores, periodo) + LerDiretamente(db(), atendimentos, periodo)
                             + LerDiretamente(db(), imoveis, periodo);
        // With 2 000 prospects the details must come to 2 000 * (2 + 10 + 3) = 30 000 rows.
        if (lidos != doRelatorio || detalhes != doRelatorio * (Brokers + 10 + ImoveisPorInteressado))
            state.SkipWithError("wrong row count");
    }
}

void Relacao(benchmark::State &state, bool escrever)
{
    DialogosGuardados dialogos;
    TDMReport dmReport(ModuloInteressados()->dm);
    FiltroRelacaoEmArquivo filtro(nullptr, dmReport);
    filtro.escrever = escrever;
    filtro.show();
    filtro.EdtDataIni->setText(QStringLiteral("01/02/2025"));
    filtro.EdtDataFim->setText(QStringLiteral("28/02/2025"));
    for (auto _ : state) {
        const int antes = filtro.emitidos;
        // The report must be emitted before click() returns, as the count is checked right after
        // it.
        filtro.BtnImprimir->click();
        if (!dialogos.SeAvisou(state) && filtro.emitidos != antes + 1)
            state.SkipWithError("no report");
    }
}

void RelacaoAnalitica(benchmark::State &state) { Relacao(state, true); }
// The same laid out and not written: where the time goes.
void RelacaoSemPdf(benchmark::State &state) { Relacao(state, false); }

BENCHMARK(BareAtraso)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(ListaAtrasoVencidos)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BareRelacao)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(RelacaoAnalitica)->Unit(benchmark::kMillisecond)->MinTime(3);
// Has no bare counterpart: its gap to RelacaoAnalitica is the cost of saving the PDF.
BENCHMARK(RelacaoSemPdf)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace benchatendimentos

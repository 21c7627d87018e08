// The situation report's preparation over the 20 000 properties: the report
// dataset opened and walked, every area read in one statement joining the
// characteristics tables, the totals summed; against a bare QSqlQuery loop
// reading the same rows and the same areas.
#include "DataModuloTeste.h"
#include "../data/ImoveisBench.h"
#include "common/data/UDMReport.h"
#include "properties/reports/URelImoveisSituacao.h"

#include <benchmark/benchmark.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

extern DataModuloTeste *ModuloImoveisBench();

namespace {

// Types and characteristics rows for the properties, once: apartments,
// houses and warehouses in turn, every tenth without a detail row.
void PrepararAreas(DataModuloTeste &m)
{
    static bool feito = false;
    if (feito)
        return;
    feito = true;
    QSqlDatabase banco = m.db();
    banco.transaction();
    QSqlQuery tipo(banco);
    tipo.exec(QStringLiteral("update IMOVEIS set IM_TIPO = case mod(IM_CODIGO, 3) when 0 then 'AP' when 1 then 'CR' else 'GL' end, "
                             "IM_STATUS = case mod(IM_CODIGO, 4) when 0 then 'L' when 1 then 'D' when 2 then 'V' else 'I' end"));
    QSqlQuery ap(banco), casa(banco), galpao(banco);
    ap.prepare(QStringLiteral("insert into DADAPTOS (DA_IMOVEL, DA_AREATOTAL) values (?, ?)"));
    casa.prepare(QStringLiteral("insert into DADCASAS (DC_IMOVEL, DC_AREACONSTR) values (?, ?)"));
    galpao.prepare(QStringLiteral("insert into DADGALPA (DG_IMOVEL, DG_AREAGALPAO) values (?, ?)"));
    for (int i = 1; i <= Imoveis; ++i) {
        if (i % 10 == 0)
            continue;
        QSqlQuery &q = i % 3 == 0 ? ap : i % 3 == 1 ? casa : galpao;
        q.addBindValue(i);
        q.addBindValue(QStringLiteral("%1.25").arg(40 + i % 300));
        q.exec();
    }
    banco.commit();
}

// The rows the report's dataset opens on the prepared data: both sides are
// checked against it.
int LinhasDoRelatorio(TDMReport &rel)
{
    rel.cds_imoveisrel.open();
    const int n = rel.cds_imoveisrel.recordCount();
    rel.cds_imoveisrel.close();
    return n;
}

void LeituraSituacao(benchmark::State &state)
{
    DataModuloTeste &m = *ModuloImoveisBench();
    PrepararAreas(m);
    TDMReport rel(m.dm);
    const int esperado = LinhasDoRelatorio(rel);
    const QString sql = rel.cds_imoveisrel.dst().sql();
    for (auto _ : state) {
        QSqlQuery linhas(m.db());
        linhas.setForwardOnly(true);
        if (!linhas.exec(sql)) {
            const std::string erro = linhas.lastError().text().toStdString();
            state.SkipWithError(erro.c_str());
            break;
        }
        // Columns found once, read by position: the bare loop at its fastest.
        const int status = linhas.record().indexOf(QStringLiteral("IM_STATUS"));
        const int dono = linhas.record().indexOf(QStringLiteral("CL_NOME"));
        int n = 0;
        while (linhas.next()) {
            benchmark::DoNotOptimize(linhas.value(status));
            benchmark::DoNotOptimize(linhas.value(dono));
            ++n;
        }
        QSqlQuery areas(m.db());
        areas.setForwardOnly(true);
        areas.exec(QStringLiteral("select IM.IM_CODIGO, coalesce(DA.DA_AREATOTAL, DC.DC_AREACONSTR, DG.DG_AREAGALPAO) from IMOVEIS IM "
                                  "left outer join DADAPTOS DA on DA.DA_IMOVEL = IM.IM_CODIGO "
                                  "left outer join DADCASAS DC on DC.DC_IMOVEL = IM.IM_CODIGO "
                                  "left outer join DADGALPA DG on DG.DG_IMOVEL = IM.IM_CODIGO"));
        while (areas.next())
            benchmark::DoNotOptimize(areas.value(1));
        if (n != esperado || n == 0) {
            state.SkipWithError("wrong row count");
            break;
        }
    }
}

void SituacaoImoveis(benchmark::State &state)
{
    DataModuloTeste &m = *ModuloImoveisBench();
    PrepararAreas(m);
    TDMReport rel(m.dm);
    const int esperado = LinhasDoRelatorio(rel);
    for (auto _ : state) {
        rel.cds_imoveisrel.open();
        TFrm_RelImoveisSituacao r(nullptr, m.dm, rel.cds_imoveisrel);
        r.Preparar();
        const TotaisSituacao &t = r.Totais();
        rel.cds_imoveisrel.close();
        if (t.locados + t.disponiveis + t.vendidos + t.naoOferta != esperado || esperado == 0) {
            state.SkipWithError("wrong totals");
            break;
        }
    }
}

BENCHMARK(LeituraSituacao)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(SituacaoImoveis)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

// The status refresh over 5 000 properties (one call per property, each in a
// transaction of its own, as the configuration form's refresh runs it),
// against the same two statements per property run bare through QSqlQuery.
// Before each pass every status is set to one no rule gives, so every
// property is written. The closing line gives the routine's time as a
// multiple of the bare loop's (target at most 2×).
#include "../ModuloBenchmark.h"
#include "common/data/StatusImovel.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// Number of properties, and the number of writes each pass must reach.
constexpr int Imoveis = 5000;

DataModuloTeste *modulo = nullptr;

// Runs a query whose values are already bound and throws the driver's message on failure, so
// neither the fixture nor the bare loop goes on after a failed statement.
void Executar(QSqlQuery &q)
{
    if (!q.exec())
        throw std::runtime_error(q.lastError().text().toStdString());
}

// Properties for sale and rent, listed and published; a fifth reserved, a
// fifth rented, a tenth sold, some offered for nothing.
void criarImoveis(const QSqlDatabase &db)
{
    // The owner goes in before the transaction starts, ahead of the properties that refer to
    // client 1.
    SqlQuery::executarDireto(db, QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME) values (1, 'DONO')"));
    QSqlDatabase banco = db;
    banco.transaction();
    QSqlQuery imovel(banco);
    imovel.prepare(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_PROPIETARIO, IM_STATUS, IM_OFERTA_VENDA, IM_OFERTA_LOCACAO, "
                                  "IM_SITENORMAL, IM_SITESITUACAO) values (?, 1, 'D', ?, ?, 'S', 'P')"));
    QSqlQuery reserva(banco);
    reserva.prepare(QStringLiteral("insert into RESERVAS (RE_CODIGO, RE_IMOVEL, RE_STATUS) values (?, ?, 'A')"));
    QSqlQuery locacao(banco);
    locacao.prepare(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_EXCLUIDA) values (?, ?, 'N')"));
    QSqlQuery venda(banco);
    venda.prepare(QStringLiteral("insert into VENDAS (VE_CODIGO, VE_IMOVEL, VE_EXCLUIDA) values (?, ?, 'N')"));
    for (int i = 1; i <= Imoveis; ++i) {
        imovel.addBindValue(i);
        // Multiples of 7 are offered for neither sale nor rent. Both offers get the same value,
        // and Reiniciar relies on that.
        imovel.addBindValue(i % 7 ? QStringLiteral("S") : QStringLiteral("N"));
        imovel.addBindValue(i % 7 ? QStringLiteral("S") : QStringLiteral("N"));
        Executar(imovel);
        // Binds i twice, as the row's own code and as its property, which fits the three
        // statements alike.
        const auto ligar = [i](QSqlQuery &q) {
            q.addBindValue(i);
            q.addBindValue(i);
            Executar(q);
        };
        // The remainders 1, 2 and 3 keep the groups apart, since i % 10 == 3 implies i % 5 == 3:
        // 11 is reserved, 12 rented, 13 sold, 14 and 18 are free. That gives 1000, 1000 and 500
        // properties, with 2500 left free.
        if (i % 5 == 1)
            ligar(reserva);
        if (i % 5 == 2)
            ligar(locacao);
        if (i % 10 == 3)
            ligar(venda);
    }
    banco.commit();
}

// Untimed reset before each pass. Without it a second pass would find the statuses already right.
// Copying the sale offer restores the rental offer, because the fixture sets both alike.
void Reiniciar(benchmark::State &state, const QSqlDatabase &db)
{
    state.PauseTiming();
    SqlQuery::executarDireto(db, QStringLiteral("update IMOVEIS set IM_STATUS = 'X', IM_SITENORMAL = 'S', IM_SITESITUACAO = 'P', "
                                                "IM_OFERTA_LOCACAO = IM_OFERTA_VENDA"));
    state.ResumeTiming();
}

void BareQSqlQueryLoop(benchmark::State &state)
{
    QSqlDatabase db = modulo->db();
    // The order of the cases is the precedence: a sale wins over an open contract, and that over a
    // reservation. The fixture sets no end date on its contracts, so all of them count as open.
    const QString leitura = QStringLiteral(
        "select IM.IM_STATUS, IM.IM_OFERTA_VENDA, IM.IM_OFERTA_LOCACAO, IM.IM_SITESITUACAO, IM.IM_SITENORMAL, "
        "case when exists (select 1 from VENDAS where VE_IMOVEL = IM.IM_CODIGO and VE_EXCLUIDA = 'N') then 'V' "
        "when exists (select 1 from LOCACOES where LO_IMOVEL = IM.IM_CODIGO and LO_EXCLUIDA = 'N' and LO_DATAFIMLOCACAO is null) "
        "then 'L' "
        "when exists (select 1 from RESERVAS where RE_IMOVEL = IM.IM_CODIGO and RE_STATUS = 'A') then 'R' "
        "else 'D' end as NOVO_STATUS "
        "from IMOVEIS IM where IM.IM_CODIGO = ?");
    const QString gravacao = QStringLiteral("update IMOVEIS set IM_STATUS = ?, IM_SITESITUACAO = ?, IM_SITENORMAL = ?, "
                                            "IM_OFERTA_LOCACAO = ? where IM_CODIGO = ?");
    for (auto _ : state) {
        Reiniciar(state, db);
        int gravados = 0;
        for (int i = 1; i <= Imoveis; ++i) {
            // One transaction per property, so the bare loop pays for as many commits as there are
            // properties.
            db.transaction();
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.prepare(leitura);
            q.addBindValue(i);
            Executar(q);
            q.next();
            // Column 5 is NOVO_STATUS, the last in the select list. Changing that list means
            // changing this index and the 2 used for the rental offer.
            const QString novo = q.value(5).toString();
            QSqlQuery u(db);
            u.prepare(gravacao);
            u.addBindValue(novo);
            u.addBindValue(QStringLiteral("E"));
            u.addBindValue(QStringLiteral("N"));
            u.addBindValue(q.value(2));
            u.addBindValue(i);
            // Ends the read before the update runs on the same row. It must come after the last
            // q.value(), because finish() leaves the query without a current record.
            q.finish();
            Executar(u);
            db.commit();
            ++gravados;
        }
        if (gravados != Imoveis)
            state.SkipWithError("wrong count");
    }
}

void AtualizarStatusImovelLoop(benchmark::State &state)
{
    QSqlDatabase db = modulo->db();
    for (auto _ : state) {
        Reiniciar(state, db);
        int gravados = 0;
        // The routine's true result is counted as a property written. As the reset leaves no
        // status right, a single false makes the count fall short of 5000 and the result an error.
        for (int i = 1; i <= Imoveis; ++i)
            gravados += AtualizarStatusImovel(db, QString::number(i)) ? 1 : 0;
        if (gravados != Imoveis)
            state.SkipWithError("wrong count");
    }
}

BENCHMARK(BareQSqlQueryLoop)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(AtualizarStatusImovelLoop)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

int main(int argc, char **argv)
{
    return ExecutarRazaoComModulo(argc, argv, modulo, criarImoveis, "AtualizarStatusImovelLoop");
}

// NFS-e made from 2 000 selected settled owner receipts (one transaction per
// note: number, record, fee item, receipt and item marks, amounts and
// description), against a plain loop of bound inserts of the same NFSE and
// NFSE_ITEM rows, one transaction per note ("nfse-recibos/bare", target at
// most 2×). The selection is read once beforehand; between runs the notes
// are deleted and the receipts' marks cleared, outside the timing.
#include "../../tests/receipts/RecibosQuitadosTeste.h"
#include "DataModuloTeste.h"
#include "../ExecutarBenchmarks.h"
#include "nfse/LoteRecibosNFSe.h"
#include "platform/data/Conexao.h"
#include "platform/data/EscritaLinha.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace benchlotesnfse {
// Receipts are settled in the test database, the generation runs once, and the rows it wrote are
// read back into memory. The bare benchmark inserts those same rows again, while the other calls
// the generation on the stored selection. The bare loop reuses the generated note codes, so
// Desfazer has to delete the notes and free the receipts after each pass, or the next would meet
// rows already there. Preparation waits for the first call of Modulo, because this pointer is set
// by the main function in bench_lotesnfse.cpp.
extern DataModuloTeste *modulo;
}

namespace benchrecibosnfse {

namespace rq = RecibosQuitadosTeste;

constexpr int Recibos = 2000;
// Rental and receipt share a number, from 101 to 2100. Desfazer uses this start as its lower
// bound, so receipts below it keep their marks.
constexpr int PrimeiraLocacao = 101;

// The notes the generation made: each record's and items' values in the
// order of the columns below.
struct NotaGravada
{
    QVariantList nota;
    QList<QVariantList> itens;
};

QList<LinhaReciboNFSe> linhas;
QStringList colunasNota, colunasItem;
QList<NotaGravada> gravadas;
int ultimaNota = 0;  // the notes already there before

QList<QVariantMap> Linhas(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Decimal values come back as text instead of double, so amounts are inserted again with the
    // digits they were read with.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    q.exec(sql);
    QList<QVariantMap> r;
    while (q.next()) {
        QVariantMap l;
        const QSqlRecord registro = q.record();
        // NULL fields are left out of the map. A column that is NULL in every row therefore drops
        // out of the column list, and one filled in some rows gets an empty value in the others.
        for (int c = 0; c < registro.count(); ++c)
            if (!q.isNull(c))
                l.insert(registro.fieldName(c), q.value(c));
        r << l;
    }
    return r;
}

// Back to before the generation: its notes gone, the receipts free again.
void Desfazer(const DataModuloTeste &m)
{
    Transacao t(m.db());
    // Items go before their notes, and the commit is reached once the four statements have
    // succeeded; a failing one throws before it.
    for (const QString &sql : {QStringLiteral("delete from NFSE_ITEM where NFI_NFSECODIGO > %1").arg(ultimaNota),
                               QStringLiteral("delete from NFSE where NF_CODIGO > %1").arg(ultimaNota),
                               QStringLiteral("update RECIBPRO set RP_NFSE = 'N' where RP_CODIGO >= %1").arg(PrimeiraLocacao),
                               QStringLiteral("update DREPRO set DRP_NFSE = null where DRP_RECIBO >= %1").arg(PrimeiraLocacao)}) {
        QSqlQuery q(m.db());
        if (!q.exec(sql))
            throw std::runtime_error(q.lastError().text().toStdString());
    }
    t.commit();
}

OpcoesGeracaoNFSe Opcoes()
{
    OpcoesGeracaoNFSe o;
    o.competencia = QDate(2024, 3, 31);
    o.observacoes = QStringLiteral("Taxa de administração");
    return o;
}

// 2 000 rentals of one owner, each with its settled month 03/24: the
// tenant's rent paid, the owner's receipt with the rent item and the fee.
void Preparar(const DataModuloTeste &m)
{
    // Comes first, as the updates below change rows this function does not insert, such as client
    // 10 and the configuration of agency 1.
    rq::Cadastros(m);
    for (const char *sql : {
             "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO, CI_CODIBGE) values (1, 'AMERICANA', 'SP', '3501608')",
             "update IMOVEIS set IM_AGENCIA = 1",
             "update CLIENTES set CL_CPF = '12345678909', CL_CIDADERES = 1, CL_ENDERECORES = 'RUA DO DONO', CL_BAIRRORES = 'CENTRO', "
             "CL_CEPRES = '13465100', CL_FONERES = '1934567890', CL_EMAIL = 'dono@x.com' where CL_CODIGO = 10",
             "insert into NFSESERVICO (NS_CODIGO, NS_DESCRICAO) values (5, 'Administração de imóveis')",
             "update CONFIGURACOES set CF_NFSEITEMSERVICO = '5', CF_NFSEITEMSERVICO_COMPLEMENTO = 'S', CF_NFSELANCARTAXABANCARIA = 'N'",
             "update NFSECONFIGURACAO set NC_CNAE = '6821801', NC_ITEMLISTASERVICO = '17.12', NC_CODIGOTRIBUTACAOMUNICIPIO = '0401', "
             "NC_ALIQUOTAISS = 5 where NC_AGENCIA = 1",
         })
        m.executar(QString::fromUtf8(sql));
    {
        Transacao t(m.db());
        for (int i = 0; i < Recibos; ++i) {
            const int locacao = PrimeiraLocacao + i;
            InserirLinha(m.db(), QStringLiteral("LOCACOES"),
                         {{"LO_CODIGO", locacao}, {"LO_IMOVEL", 1}, {"LO_LOCATARIO", 20}, {"LO_EXCLUIDA", "N"}, {"LO_GARANTIA", "N"}});
            rq::Recibo loc;
            loc.numero = locacao;
            loc.locacao = locacao;
            loc.livro = rq::Livro::Nenhum;
            loc.itens = {{"A", "1.000,00", 0, 0, {}}};
            rq::QuitarLocatario(m, loc);
            // The copy keeps the number and rental, so tenant and owner receipts match; the items
            // are replaced. Rent of 1.000,00 less the 10% fee of 100,00 leaves the 900,00 given as
            // paid.
            rq::Recibo pro = loc;
            pro.itens = {{"A", "1.000,00", 0, 0, {{"DRP_VALORPAGO", Reais("900,00").toVariant()}, {"DRP_DESCRICAO", "Aluguel 03/24"}}},
                         {"D", "-100,00", 0, 0, {{"DRP_DESCRICAO", "Taxa Adm 10%"}}}};
            rq::QuitarProprietario(m, pro);
        }
        t.commit();
    }
    // Read before anything is generated, since notes above this code count as the generation's;
    // coalesce gives 0 for an empty table.
    ultimaNota = m.ler(QStringLiteral("select coalesce(max(NF_CODIGO), 0) from NFSE")).toInt();
    FiltroRecibosNFSe f;
    f.mes = QStringLiteral("03/24");
    f.agencia = 1;
    linhas = SelecionarRecibosNFSe(m.db(), f);
    // The rows the bare loop writes are the generation's own.
    const ResultadoGeracaoNFSe r = GerarNFSeRecibos(m.db(), linhas, Opcoes());
    if (r.geradas != Recibos)
        throw std::runtime_error("generated " + std::to_string(r.geradas) + " of " + std::to_string(linhas.size()) + " rows");
    const QList<QVariantMap> notas =
        Linhas(m.db(), QStringLiteral("select * from NFSE where NF_CODIGO > %1 order by NF_CODIGO").arg(ultimaNota));
    const QList<QVariantMap> itens =
        Linhas(m.db(), QStringLiteral("select * from NFSE_ITEM where NFI_NFSECODIGO > %1 order by NFI_NFSECODIGO, NFI_ITEM").arg(ultimaNota));
    // Union of the columns over the rows, in the order first met: a row with A and C followed by
    // one with B gives A, C, B.
    const auto colunas = [](const QList<QVariantMap> &linhas) {
        QStringList todas;
        for (const QVariantMap &l : linhas)
            for (auto c = l.keyBegin(); c != l.keyEnd(); ++c)
                if (!todas.contains(*c))
                    todas << *c;
        return todas;
    };
    // The values follow the column list, and value() returns an invalid QVariant for a missing
    // key, which binds as NULL, so positions stay aligned.
    const auto valores = [](const QStringList &colunas, const QVariantMap &linha) {
        QVariantList v;
        for (const QString &c : colunas)
            v << linha.value(c);
        return v;
    };
    colunasNota = colunas(notas);
    colunasItem = colunas(itens);
    // Maps a note's code to its index in gravadas, to hang each item on its note: if 8 and 9 are
    // the first codes, they map to 0 and 1.
    QHash<int, int> posicao;
    for (const QVariantMap &n : notas) {
        posicao.insert(n.value(QStringLiteral("NF_CODIGO")).toInt(), int(gravadas.size()));
        gravadas << NotaGravada{valores(colunasNota, n), {}};
    }
    for (const QVariantMap &i : itens)
        gravadas[posicao.value(i.value(QStringLiteral("NFI_NFSECODIGO")).toInt())].itens << valores(colunasItem, i);
    // Frees the codes and receipts again, so the first pass starts from the same state as later
    // ones.
    Desfazer(m);
}

const DataModuloTeste &Modulo()
{
    // A local static is initialised once, by whichever benchmark calls first; both call before
    // their loop, so the preparation is not timed.
    static const bool pronto = [] {
        Preparar(*benchlotesnfse::modulo);
        return true;
    }();
    (void)pronto;
    return *benchlotesnfse::modulo;
}

// A prepared insert of `colunas` into `tabela`.
QSqlQuery Insercao(const QSqlDatabase &db, const QString &tabela, const QStringList &colunas)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("insert into %1 (%2) values (%3)")
                  .arg(tabela, colunas.join(u','), QStringList(colunas.size(), QStringLiteral("?")).join(u',')));
    return q;
}

bool Executar(benchmark::State &state, QSqlQuery &q, const QVariantList &valores)
{
    // Positions come from the column list used in Insercao, so the values must have its order and
    // length. Binding again replaces the former values, which lets one prepared query serve
    // several items.
    for (int c = 0; c < valores.size(); ++c)
        q.bindValue(c, valores.at(c));
    if (q.exec())
        return true;
    state.SkipWithError(q.lastError().text().toStdString().c_str());
    return false;
}

void BareNotasRecibos(benchmark::State &state)
{
    const DataModuloTeste &m = Modulo();
    QSqlDatabase db = m.db();
    for (auto _ : state) {
        bool ok = true;
        for (const NotaGravada &g : std::as_const(gravadas)) {
            // The statements belong to the transaction they are prepared in.
            db.transaction();
            QSqlQuery nota = Insercao(db, QStringLiteral("NFSE"), colunasNota);
            QSqlQuery item = Insercao(db, QStringLiteral("NFSE_ITEM"), colunasItem);
            ok = Executar(state, nota, g.nota);
            // && stops at the first failure, so no item is inserted after its note or an earlier
            // item failed.
            for (const QVariantList &i : g.itens)
                ok = ok && Executar(state, item, i);
            db.commit();
            if (!ok)
                return;
        }
        state.PauseTiming();
        Desfazer(m);
        state.ResumeTiming();
    }
}

void NotasDosRecibos(benchmark::State &state)
{
    const DataModuloTeste &m = Modulo();
    for (auto _ : state) {
        const ResultadoGeracaoNFSe r = GerarNFSeRecibos(m.db(), linhas, Opcoes());
        if (r.geradas != Recibos) {
            state.SkipWithError("not every row became a note");
            return;
        }
        state.PauseTiming();
        Desfazer(m);
        state.ResumeTiming();
    }
}

// One iteration is already 2 000 transactions; fixing it at one stops the library from raising the
// count, and the three repetitions show the spread.
BENCHMARK(BareNotasRecibos)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(NotasDosRecibos)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

} // namespace benchrecibosnfse

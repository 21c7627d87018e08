/*
 * Reverses settled receipts from the form and brings its in-memory datasets back in line with the
 * database. For a settled header, the stored reversal runs first; only when it succeeds are the
 * header's settled mark and number cleared and the receipt's items released and pointed at the
 * restored entries. A receipt refused with ErroEstorno therefore keeps its rows on the form as
 * they were, and the walk ends there.
 */
#include "receipts/EstornoFormulario.h"

#include "platform/data/MemDataSet.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"
#include "receipts/EstornoRecibos.h"

#include <QScopeGuard>

namespace EstornoFormulario {

namespace {

QString texto(const ds::DataSet &d, const char *campo) { return d.field(QString::fromLatin1(campo)).asString(); }

// The receipt's lines come back unsettled; a line whose entry came back
// points at its new code (matched by kind, description, value and month).
void desfazerItens(ds::MemDataSet &itens, int recibo, QList<EstornoRecibos::LancamentoRestaurado> restaurados)
{
    const QString filtro = itens.filter();
    const bool filtrado = itens.filtered();
    // An active filter could hide lines of this receipt from the walk, so it is switched off; the
    // guard puts text and flag back even when an exception leaves the loop.
    itens.setFiltered(false);
    const auto fim = qScopeGuard([&] {
        itens.setFilter(filtro);
        itens.setFiltered(filtrado);
    });
    for (itens.first(); !itens.eof(); itens.next()) {
        if (itens.field(QStringLiteral("DRL_RECIBO")).asInteger() != recibo)
            continue;
        itens.edit();
        itens.field(QStringLiteral("DRL_RECIBO")).clear();
        // The quick entry the item stored went with the settlement; what
        // came back is named by DRL_CODLANC below.
        if (ds::Field *rapido = itens.findField(QStringLiteral("LANCRAPIDGRAV")))
            rapido->clear();
        // The list is this function's own copy and a match is taken out of it, so two identical
        // lines of 50.00 restored as entries 901 and 902 get one code each. A line without a match
        // keeps the DRL_CODLANC it had.
        for (int i = 0; i < restaurados.size(); ++i) {
            const EstornoRecibos::LancamentoRestaurado &r = restaurados.at(i);
            if (texto(itens, "DRL_TIPO") == r.tipo && texto(itens, "DRL_DESCRICAO") == r.descricao
                && texto(itens, "DRL_MESREF") == r.mesRef && itens.field(QStringLiteral("DRL_VALOR")).asCurrency() == r.valor) {
                itens.field(QStringLiteral("DRL_CODLANC")).setValue(r.codigo);
                restaurados.removeAt(i);
                break;
            }
        }
        itens.post();
    }
}

bool imprimeSoQuitados(const QSqlDatabase &db)
{
    // With no settings row the answer is no, which leaves printing enabled.
    SqlQuery q(db);
    q.setSql(QStringLiteral("select first 1 CF_IMPRIMIRRECIBODEPOISQUITADO from CONFIGURACOES"));
    q.open();
    return !q.eof() && q.value(0).toString().trimmed() == QLatin1String("S");
}

} // namespace

Resultado Estornar(const QSqlDatabase &db, ds::MemDataSet &cabecalhos, ds::MemDataSet &itens, const Pedido &pedido)
{
    Resultado r;
    const auto origem = pedido.proprietario ? EstornoRecibos::Origem::FormularioProprietario : EstornoRecibos::Origem::FormularioLocatario;
    if (pedido.todos)
        cabecalhos.first();
    while (!cabecalhos.eof() && !cabecalhos.isEmpty()) {
        if (texto(cabecalhos, "QUITADO") == QLatin1String("S")) {
            // Taken before the header is cleared below, because desfazerItens still finds the
            // items by this number.
            const int recibo = cabecalhos.field(QStringLiteral("RL_CODIGO")).asInteger();
            EstornoRecibos::Resultado feito;
            try {
                feito = EstornoRecibos::Estornar(db, origem, recibo);
            } catch (const EstornoRecibos::ErroEstorno &erro) {
                // Only refusals are shown here; an ErroBanco goes on to the caller. The count
                // returned covers the receipts reversed before this one.
                Dialogos::MessageBox(erro.mensagem(), QStringLiteral("Atenção (Recibo)"), Dialogos::MB_OK | Dialogos::MB_ICONWARNING);
                return r;
            }
            cabecalhos.edit();
            cabecalhos.field(QStringLiteral("QUITADO")).clear();
            cabecalhos.field(QStringLiteral("RL_CODIGO")).clear();
            cabecalhos.post();
            desfazerItens(itens, recibo, feito.restaurados);
            ++r.estornados;
        }
        if (!pedido.todos)
            break;
        cabecalhos.next();
    }
    r.impressaoHabilitada = pedido.proprietario || !imprimeSoQuitados(db);
    Dialogos::MessageBox(pedido.todos ? QStringLiteral("Quitações estornadas com sucesso.") : QStringLiteral("Quitação estornada com sucesso."),
                         QStringLiteral("Atenção (Recibo)"), Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
    return r;
}

} // namespace EstornoFormulario

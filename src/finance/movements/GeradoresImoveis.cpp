/*
 * Lists what is pending with the owners for properties that have entries or schedules of their
 * own. The properties are picked first and their data is read in one go, over the context's own
 * connection so that it belongs to the same snapshot. Then, month by month and property by
 * property, the receipt run's functions turn entries and schedules into items, Linha prepares the
 * row and Postar gives it its amounts. Nothing is kept between calls.
 */
#include "finance/movements/GeradoresImoveis.h"

#include "common/library/FuncoesData.h"
#include "platform/data/SqlQuery.h"
#include "receipt_run/ExecucaoComum.h"

namespace {

// Both ends of the period count; an invalid date is outside it.
bool NoPeriodo(const ContextoCentral &ctx, const QDate &d) { return d.isValid() && d >= ctx.de && d <= ctx.ate; }

// The properties with entries or schedules of their own, and their owners.
QList<ContratoRecibo> ImoveisComLancamentos(const QSqlDatabase &db)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select IM_CODIGO, IM_PROPIETARIO from IMOVEIS where IM_CODIGO in "
                            "(select LP_IMOVEL from LANCPRO where LP_IMOVEL > 0) or IM_CODIGO in "
                            "(select LLP_IMOVEL from LANCPRG where LLP_LOCPROP = 'P' and LLP_IMOVEL > 0) order by IM_CODIGO"));
    QList<ContratoRecibo> linhas;
    for (q.open(); !q.eof(); q.next()) {
        // The rental type serves only as a carrier here: the property and its owner are set, the
        // rest keeps its defaults. A property with both entries and schedules still comes once.
        ContratoRecibo c;
        c.imovel = q.value(0).toInt();
        c.proprietarioImovel = q.value(1).toInt();
        linhas.append(c);
    }
    return linhas;
}

Movimento Linha(int imovel, int proprietario, const QString &lancamento, int codigo, const QString &descricao, const QDate &vencimento)
{
    Movimento m;
    m.dadosDePro = QStringLiteral("PAGAR");
    m.informacoesSobre = QStringLiteral("IMOVEL");
    m.codigo = imovel;
    m.codigoProprietario = proprietario;
    m.lancamento = lancamento;
    m.lancamentoCodigo = codigo;
    m.definirDescricao(descricao);
    m.dataVencimento = m.venctoPgto = vencimento;
    // -1 is the cash book.
    m.previsaoEntrada = -1;
    return m;
}

// The owner run's line, negated: what it pays the owner the agency pays out.
void Postar(QList<Movimento> &lista, Movimento m, const ItemRecibo &it)
{
    // The open amount decides, not the full one: an item of 100.00 with valorPago 0 gives no row.
    // One paying the owner 80.00 gives -80.00, and one charging the owner 30.00 gives +30.00.
    const Currency aberto = -it.valorPago;
    if (aberto.isZero())
        return;
    m.valorEsperado = -it.valor;
    m.valorReceberPagar = aberto;
    lista.append(std::move(m));
}

} // namespace

void GerarLancamentosImoveis(const ContextoCentral &ctx, QList<Movimento> &lista,
                             const std::function<bool(int, int, const QString &)> &progresso)
{
    // From the month before the start's: an entry of that month may fall due in the period.
    const QStringList meses = MesesEntre(ReferenciaAnterior(DataParaReferencia(ctx.de)), DataParaReferencia(ctx.ate));
    const QList<ContratoRecibo> imoveis = ImoveisComLancamentos(ctx.db);
    // Without properties the read is skipped and the loop below runs over empty data, still
    // reporting its months.
    const DadosProprietario d =
        imoveis.isEmpty() ? DadosProprietario() : LerDadosProprietario(ctx.db, imoveis, meses, false, ParametrosExecucao::Recibo::Imovel);
    const int total = int(meses.size());
    for (int i = 0; i < total; ++i) {
        const QString &m = meses.at(i);
        if (!progresso(i + 1, total, QStringLiteral("Gerando recibos pendentes dos Imóveis | Qtde: ") + QString::number(i + 1) + u'/' +
                                         QString::number(total)))
            return;
        for (const ContratoRecibo &c : imoveis) {
            const int dono = c.proprietarioImovel;
            for (const LancamentoProprietario &l : d.lancamentosImovel.value(c.imovel)) {
                // The list holds the property's entries of several months, so the month must
                // match; otherwise an entry would be added again on each turn of the loop.
                if (l.mesRef != m || !NoPeriodo(ctx, l.vencimento))
                    continue;
                // A participant of 0 means none is named, and the entry goes to the property's
                // owner.
                const int cliente = l.participante != 0 ? l.participante : dono;
                Postar(lista, Linha(c.imovel, cliente, QStringLiteral("PRO"), l.codigo, l.descricao, l.vencimento),
                       ItemLancamentoImovel(l, 0, c.imovel, cliente));
            }
            const QList<Participante> participantes = d.participantesImovel.value(c.imovel);
            for (const ProgramadoProprietario &s : d.programadosImovel.value(c.imovel)) {
                QList<int> clientes;
                if (s.participante != 0) {
                    clientes.append(s.participante);
                } else {
                    clientes.append(dono);
                    if (s.todosProprietarios)
                        for (const Participante &p : participantes)
                            clientes.append(p.cliente);
                }
                for (int cliente : clientes) {
                    const auto it = ParcelaImovel(s, m, c.imovel, cliente, participantes, dono, d, 0);
                    // The result may be empty, so it is tested before its due date is read.
                    if (it && NoPeriodo(ctx, it->vencimento))
                        Postar(lista, Linha(c.imovel, cliente, QStringLiteral("PRG"), s.codigo, it->descricao, it->vencimento), *it);
                }
            }
        }
    }
}

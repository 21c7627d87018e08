/*
 * Pays and reverses brokers' commissions in the sale ledger and splits paid amounts for the
 * receipt. A payment checks the amount, reads what is pending, writes the book line if a book was
 * chosen and then the ledger row, which keeps the book and the line's code. The reversal depends
 * on those two columns to find the line again. Database errors leave both operations as
 * RecusaVenda, so callers have one exception to show.
 */
#include "sales/QuitacaoComissoes.h"

#include "common/data/RegrasLancamentos.h"
#include "platform/data/Conexao.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/EscritaLinha.h"
#include "platform/data/SqlQuery.h"
#include "sales/LancamentosVenda.h"
#include "sales/OperacoesVendas.h"

#include <map>

namespace {

Currency pendenteNoBanco(const QSqlDatabase &db, int venda, int corretor)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("SELECT (SELECT COALESCE(SUM(VP_VALOR), 0) FROM VENDAPARTICIPANTES WHERE VP_VENDA = :PVENDA AND "
                            "VP_CORRETOR = :PCORRETOR), (SELECT COALESCE(SUM(VL_VALOR), 0) FROM VENDALANCAMENTOS WHERE "
                            "VL_DEBCRED = 'D' AND VL_VENDA = :PVENDA AND VL_CORRETOR = :PCORRETOR AND VL_VALOR > 0) FROM RDB$DATABASE"));
    q.setParam(QStringLiteral("PVENDA"), venda);
    q.setParam(QStringLiteral("PCORRETOR"), corretor);
    q.open();
    return Currency::fromVariant(q.value(0)) - Currency::fromVariant(q.value(1));
}

QString mensagemBanco(const ErroBanco &e)
{
    return QStringLiteral("Desculpe, não foi possível realizar esta Operação.\r\rMensagem nativa: \r\"") + e.mensagem() + u'"';
}

} // namespace

QString RecusaValorComissao(Currency valorPago)
{
    // Zero passes; only an amount below it is refused.
    if (valorPago < Currency())
        return QStringLiteral("Atenção, o valor da comissão não pode ser negativo!");
    return {};
}

QString PerguntaValorAcimaDoPendente(const LinhaQuitacao &linha)
{
    if (!(linha.valorPago > linha.valor))
        return {};
    return QStringLiteral("O valor a pagar (%1) é maior que o pendente (%2). Deseja continuar?").arg(linha.valorPago.toBr(), linha.valor.toBr());
}

int PagarComissao(const QSqlDatabase &db, const LinhaQuitacao &linha, const CorretorComissao &corretor,
                  const DestinoLinhaVenda &destino, const QString &descricao)
{
    // Refused before any transaction is opened.
    if (const QString recusa = RecusaValorComissao(linha.valorPago); !recusa.isEmpty())
        throw RecusaVenda(recusa);
    int chave = 0;
    try {
        // The block can run again when its key was taken meanwhile, so everything that must be
        // consistent with the write, the pending amount included, is read inside it.
        GravarComChaves(db, [&] {
            const Currency pendente = pendenteNoBanco(db, linha.venda, corretor.codigo);
            // Compared with the pending amount the row was listed with, not with the amount to
            // pay. A row listed at 600.00 is refused once only 200.00 is pending, while paying
            // 700.00 on an unchanged 600.00 goes through. RecusaVenda is not caught below and
            // reaches the caller as it is.
            if (pendente < linha.valor)
                throw RecusaVenda(QStringLiteral("A comissão da venda %1 foi paga em outra estação: pendente agora R$ %2.")
                                      .arg(linha.venda)
                                      .arg(pendente.toBr()));
            // A null integer, kept when no book is chosen, so the ledger row then names no book
            // line.
            QVariant codigoLinha(QMetaType::fromType<int>());
            if (destino.lanca()) {
                PedidoLinhaVenda pedido = LinhaDoLancamentoVenda(db, linha.venda, corretor.codigo, linha.recPag, linha.data, linha.valorPago, destino);
                // A broker without a name has the book line's history written for the agency
                // instead.
                if (corretor.nome.trimmed().isEmpty())
                    pedido.historico = QStringLiteral("Venda.") + QString::number(linha.venda) + QStringLiteral(" - p/ Imobiliária");
                codigoLinha = LancarLinhaVenda(db, pedido);
            }
            chave = ChaveLancamentoVenda(db);
            // Stores the amount really paid. pendenteNoBanco counts this row only when recPag is
            // "D" and the amount is above zero.
            InserirLinha(db, QStringLiteral("VENDALANCAMENTOS"),
                         {{QStringLiteral("VL_CODDIGO"), chave},
                          {QStringLiteral("VL_VENDA"), linha.venda},
                          {QStringLiteral("VL_DATA"), linha.data},
                          {QStringLiteral("VL_CORRETOR"), corretor.codigo},
                          {QStringLiteral("VL_HISTORICO"), linha.historico},
                          {QStringLiteral("VL_FORMA"), linha.forma},
                          {QStringLiteral("VL_VALOR"), linha.valorPago.toVariant()},
                          {QStringLiteral("VL_DEBCRED"), linha.recPag},
                          {QStringLiteral("VL_PAGADOR"), linha.pagador},
                          {QStringLiteral("VL_LANCARCAIXACONTACORRENTE"), destino.lanca() ? destino.livro : QStringLiteral("N")},
                          {QStringLiteral("VL_LANCAMENTOCODIGO"), codigoLinha},
                          {QStringLiteral("VL_LANCAMENTOTIPO"), QStringLiteral("M")},
                          {QStringLiteral("VL_TIPO"), QStringLiteral("C")},
                          {QStringLiteral("VL_LANCAMENTO_DESC"), descricao}});
        });
    } catch (const ErroBanco &e) {
        throw RecusaVenda(mensagemBanco(e));
    }
    return chave;
}

void EstornarComissao(const QSqlDatabase &db, int lancamento)
{
    try {
        Transacao t(db);
        SqlQuery q(db);
        q.setSql(QStringLiteral("SELECT VL_LANCARCAIXACONTACORRENTE, VL_LANCAMENTOCODIGO FROM VENDALANCAMENTOS WHERE VL_CODDIGO = :PCODIGO"));
        q.setParam(QStringLiteral("PCODIGO"), lancamento);
        q.open();
        // A payment that is already gone is no error: nothing is deleted and the empty transaction
        // commits.
        if (!q.eof()) {
            // Only "C" and "B" have a book line to take back; "N" skips to the row itself. The
            // code is read from the row before the row is deleted.
            const QString livro = q.value(0).toString().trimmed();
            if (livro == QStringLiteral("C") || livro == QStringLiteral("B"))
                ExcluirLinhaVenda(db, livro, q.value(1));
            EscritaLinha(db).Excluir(QStringLiteral("VENDALANCAMENTOS"), {{QStringLiteral("VL_CODDIGO"), lancamento}});
        }
        t.commit();
    } catch (const ErroBanco &e) {
        throw RecusaVenda(mensagemBanco(e));
    }
}

// Only the bonus is rounded, so both parts add up to the amount paid: 100.00 with 10% team and 20%
// own gives 33.33 bonus and 66.67 commission.
DivisaoComissao DividirComissao(Currency pago, Percentual equipe, Percentual corretor)
{
    const auto bonus = ValorProporcional(pago, equipe, equipe + corretor);
    if (!bonus)
        return {pago, Currency()};
    return {pago - *bonus, *bonus};
}

DivisaoComissao DividirComissoes(const QSqlDatabase &db, int corretor, const std::vector<LinhaQuitacao> &linhas)
{
    // By sale: the team percentage first, the broker's own second. Other participant types are
    // ignored below.
    std::map<int, std::pair<Percentual, Percentual>> percentuais;
    SqlQuery q(db);
    q.setSql(QStringLiteral("SELECT VP_VENDA, VP_TIPO, SUM(VP_PERCENTUAL) FROM VENDAPARTICIPANTES WHERE VP_CORRETOR = :PCORRETOR "
                            "GROUP BY VP_VENDA, VP_TIPO"));
    q.setParam(QStringLiteral("PCORRETOR"), corretor);
    q.open();
    for (; !q.eof(); q.next()) {
        auto &p = percentuais[q.value(0).toInt()];
        const QString tipo = q.value(1).toString().trimmed();
        if (tipo == QStringLiteral("E"))
            p.first += Percentual::deVariant(q.value(2));
        else if (tipo == QStringLiteral("C"))
            p.second += Percentual::deVariant(q.value(2));
    }
    DivisaoComissao total;
    for (const LinhaQuitacao &l : linhas) {
        // A sale missing from the map yields two zeros, which makes its whole amount sale
        // commission. Each row is rounded on its own, so the totals are sums of rounded splits.
        const auto p = percentuais[l.venda];
        const DivisaoComissao d = DividirComissao(l.valorPago, p.first, p.second);
        total.venda += d.venda;
        total.equipe += d.equipe;
    }
    return total;
}

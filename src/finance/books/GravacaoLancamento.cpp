#include "finance/books/GravacaoLancamento.h"

#include "common/library/TratadorErros.h"
#include "ledger/Livro.h"
#include "platform/data/Conexao.h"

namespace {

QString RecusaDoDialogo(const PedidoLancamento &pedido)
{
    if (!pedido.data.isValid())
        return QStringLiteral("Data inválida, proceda a correção.");
    if (pedido.contaCorrente && pedido.conta == 0)
        return QStringLiteral("Informe a conta bancária do lançamento.");
    return {};
}

} // namespace

ResultadoLancamento GravarLancamento(const QSqlDatabase &db, const PedidoLancamento &pedido)
{
    ResultadoLancamento r;
    r.recusa = RecusaDoDialogo(pedido);
    if (!r.recusa.isEmpty())
        return r;
    try {
        Transacao t(db);
        r.sequencia = LancarNaTransacao(db, pedido);
        t.commit();
        r.lancado = true;
        r.data = pedido.data;
    } catch (const Razao::LancamentoRecusado &e) {
        r.recusa = e.mensagem();
    } catch (const ErroBanco &e) {
        r.recusa = TratadorErros::Traduzir(e.mensagem(), e.codigo()).value_or(e.mensagem());
    }
    return r;
}

QString RecusaDoLancamento(const QSqlDatabase &db, const PedidoLancamento &pedido)
{
    if (const QString recusa = RecusaDoDialogo(pedido); !recusa.isEmpty())
        return recusa;
    try {
        Razao::VerificarLancamento(db, Razao::LinhaDoPedido(pedido));
    } catch (const Razao::LancamentoRecusado &e) {
        return e.mensagem();
    }
    return {};
}

int LancarNaTransacao(const QSqlDatabase &db, const PedidoLancamento &pedido)
{
    if (const QString recusa = RecusaDoDialogo(pedido); !recusa.isEmpty())
        throw Razao::LancamentoRecusado(recusa);
    int sequencia = 0;
    Razao::Lancar(db, Razao::LinhaDoPedido(pedido), &sequencia);
    return sequencia;
}

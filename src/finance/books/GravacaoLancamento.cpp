/*
 * Posts a dialog's request to the cash or bank book through the ledger, or checks it without
 * writing. Saving and altering share GravarNaTransacao, which runs the dialog's checks, opens a
 * transaction, calls the ledger and turns a refusal or a database error into text.
 * LancarNaTransacao opens no transaction and throws instead, which leaves the fate of the open one
 * to its caller.
 */
#include "finance/books/GravacaoLancamento.h"

#include "common/library/TratadorErros.h"
#include "ledger/Livro.h"
#include "platform/data/Conexao.h"

#include <functional>

namespace {

QString RecusaDoDialogo(const PedidoLancamento &pedido)
{
    if (!pedido.data.isValid())
        return QStringLiteral("Data inválida, proceda a correção.");
    // Account 0 means none was given; a cash line passes with it.
    if (pedido.contaCorrente && pedido.conta == 0)
        return QStringLiteral("Informe a conta bancária do lançamento.");
    return {};
}

// `gravar` (which gives the line's day sequence) in a transaction of its
// own; a refusal is the result's text.
ResultadoLancamento GravarNaTransacao(const QSqlDatabase &db, const PedidoLancamento &pedido, const std::function<int()> &gravar)
{
    ResultadoLancamento r;
    r.recusa = RecusaDoDialogo(pedido);
    if (!r.recusa.isEmpty())
        return r;
    try {
        Transacao t(db);
        r.sequencia = gravar();
        // The sequence is known before the commit, but `lancado` turns true only after it, so a
        // commit that throws ErroBanco comes back as not posted.
        t.commit();
        r.lancado = true;
        r.data = pedido.data;
    } catch (const Razao::LancamentoRecusado &e) {
        r.recusa = e.mensagem();
    } catch (const ErroBanco &e) {
        // An error that has no translation keeps the database's own message.
        r.recusa = TratadorErros::Traduzir(e.mensagem(), e.codigo()).value_or(e.mensagem());
    }
    return r;
}

} // namespace

ResultadoLancamento GravarLancamento(const QSqlDatabase &db, const PedidoLancamento &pedido)
{
    return GravarNaTransacao(db, pedido, [&] { return LancarNaTransacao(db, pedido); });
}

ResultadoLancamento AlterarLancamento(const QSqlDatabase &db, const PedidoLancamento &pedido, int sequencia)
{
    return GravarNaTransacao(db, pedido, [&] {
        Razao::Alterar(db, Razao::LinhaDoPedido(pedido), sequencia);
        return sequencia;
    });
}

QString RecusaDoLancamento(const QSqlDatabase &db, const PedidoLancamento &pedido)
{
    if (const QString recusa = RecusaDoDialogo(pedido); !recusa.isEmpty())
        return recusa;
    try {
        // A refusal by the ledger becomes text here, while a database error goes up to the caller.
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

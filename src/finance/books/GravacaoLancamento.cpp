#include "finance/books/GravacaoLancamento.h"

#include "common/library/TratadorErros.h"
#include "ledger/Livro.h"
#include "platform/data/Conexao.h"

ResultadoLancamento GravarLancamento(const QSqlDatabase &db, const PedidoLancamento &pedido)
{
    ResultadoLancamento r;
    if (!pedido.data.isValid()) {
        r.recusa = QStringLiteral("Data inválida, proceda a correção.");
        return r;
    }
    if (pedido.contaCorrente && pedido.conta == 0) {
        r.recusa = QStringLiteral("Informe a conta bancária do lançamento.");
        return r;
    }
    Razao::Lancamento l;
    l.livro = pedido.contaCorrente ? Razao::Livro::ContaCorrente : Razao::Livro::Caixa;
    l.data = pedido.data;
    l.conta = pedido.conta;
    l.documento = pedido.documento;
    l.historico = pedido.historico;
    l.tipo = pedido.tipo.left(1);
    l.valor = pedido.valor;
    l.origem = pedido.origem;
    l.codigo = pedido.codigoOrigem;
    if (!pedido.contaCorrente) {
        l.centroDeCustos = pedido.centroDeCustos.value_or(0);
        if (pedido.agencia)
            l.agencia = QString::number(*pedido.agencia);
    }
    try {
        Transacao t(db);
        int sequencia = 0;
        Razao::Lancar(db, l, &sequencia);
        t.commit();
        r.lancado = true;
        r.data = l.data;
        r.sequencia = sequencia;
    } catch (const Razao::LancamentoRecusado &e) {
        r.recusa = e.mensagem();
    } catch (const ErroBanco &e) {
        r.recusa = TratadorErros::Traduzir(e.mensagem(), e.codigo()).value_or(e.mensagem());
    }
    return r;
}

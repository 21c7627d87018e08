/*
 * Saves a sale's ledger entry together with its book line and the agency's credit, and turns the
 * posting dialog's choice into a destination, a description or a refusal. A save first normalises
 * and checks the entry, then does all its writing inside one GravarComChaves call, where the money
 * line comes before the row that stores its code. Database errors leave as RecusaVenda with a text
 * for the user.
 */
#include "sales/LancamentosVenda.h"

#include "common/data/RegrasLancamentos.h"
#include "platform/data/EscritaLinha.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/SqlQuery.h"
#include "sales/OperacoesVendas.h"

namespace {

// A null that still carries the string type, so an empty field is stored as NULL and not as an
// empty text.
QVariant ouNulo(const QString &t)
{
    return t.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(t);
}

QVariant dataOuNula(const QDate &d)
{
    return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>());
}

QString nomeDaVenda(const QSqlDatabase &db, int venda, bool vendedor)
{
    SqlQuery q(db);
    q.setSql(vendedor ? QStringLiteral("SELECT CL.CL_NOME FROM VENDAS VE JOIN IMOVEIS IM ON IM.IM_CODIGO = VE.VE_IMOVEL "
                                       "JOIN CLIENTES CL ON CL.CL_CODIGO = IM.IM_PROPIETARIO WHERE VE.VE_CODIGO = :PVENDA")
                      : QStringLiteral("SELECT CL.CL_NOME FROM VENDAS VE JOIN CLIENTES CL ON CL.CL_CODIGO = VE.VE_COMPRADOR "
                                       "WHERE VE.VE_CODIGO = :PVENDA"));
    q.setParam(QStringLiteral("PVENDA"), venda);
    q.open();
    return q.value(0).toString();
}

// The columns every row of the save copies from the entry.
QVariantMap colunasComuns(const LancamentoVenda &l, const DestinoLinhaVenda &destino)
{
    // The book letter is written only when the destination posts; otherwise the row says "N",
    // whatever book was chosen.
    return {{QStringLiteral("VL_VENDA"), l.venda},
            {QStringLiteral("VL_DATA"), l.data},
            {QStringLiteral("VL_FORMA"), ouNulo(l.forma)},
            {QStringLiteral("VL_DEBCRED"), l.debCred},
            {QStringLiteral("VL_PAGADOR"), ouNulo(l.pagador)},
            {QStringLiteral("VL_LANCARCAIXACONTACORRENTE"), destino.lanca() ? destino.livro : QStringLiteral("N")},
            {QStringLiteral("VL_LANCAMENTOTIPO"), l.lancamentoTipo},
            {QStringLiteral("VL_LANCAMENTO_DESC"), ouNulo(l.descricaoLancamento)},
            {QStringLiteral("VL_PREVISAO"), dataOuNula(l.previsao)}};
}

} // namespace

// An empty table gives 1. The number is not reserved, so it has to be read right before the insert
// that uses it.
int ChaveLancamentoVenda(const QSqlDatabase &db)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("SELECT COALESCE(MAX(VL_CODDIGO), 0) + 1 FROM VENDALANCAMENTOS"));
    q.open();
    return q.value(0).toInt();
}

void ValidarCreditoImobiliaria(LancamentoVenda &l)
{
    if (l.debCred != QStringLiteral("C")) {
        l.comissaoImobiliaria = false;
        l.valorImobiliaria = Currency();
        return;
    }
    if (l.comissaoImobiliaria && l.valorImobiliaria.isZero())
        throw RecusaVenda(MensagemCreditoSemValor);
}

LancamentoGravado GravarLancamentoVenda(const QSqlDatabase &db, LancamentoVenda l, const DestinoLinhaVenda &escolhido)
{
    // Has to run first: it strips the share from a paid entry, and the two flags below rely on
    // that to stay false for a debit.
    ValidarCreditoImobiliaria(l);
    // The payer belongs to received entries and the broker to paid ones; the field that does not
    // apply is emptied so that it is stored as null.
    if (l.debCred != QStringLiteral("C"))
        l.pagador.clear();
    else
        l.corretor.reset();
    // A forecast goes to no book.
    const DestinoLinhaVenda destino = l.previsto() ? DestinoLinhaVenda{QStringLiteral("N"), {}} : escolhido;
    // The credit row needs a destination that posts. An entry of 1000 with a share of 50 gives two
    // rows when it posts, and one when it does not, with the 50 kept in its VL_IMOBILIARIA_VALOR.
    const bool comCredito = l.comissaoImobiliaria && !l.valorImobiliaria.isZero() && destino.lanca();
    const bool soCredito = l.comissaoImobiliaria && !l.valorImobiliaria.isZero() && l.valor.isZero();
    // A value of 0 with a share of 50 passes this check; -10 is refused even with that share,
    // because soCredito asks for exactly zero.
    if (!(l.valor > Currency()) && !(soCredito && l.valorImobiliaria > Currency()))
        throw RecusaVenda(MensagemValorNaoPositivo);

    LancamentoGravado gravado;
    // Lives outside the lambda so that the catch can tell which half of the save failed.
    bool noCredito = false;
    try {
        GravarComChaves(db, [&] {
            // The block may run again after a key clash, so what an abandoned attempt left is
            // cleared; an old entry key would otherwise be reported, or linked to the credit.
            gravado = {};
            noCredito = false;
            EscritaLinha escrita(db);
            if (!soCredito) {
                QVariantMap entrada = colunasComuns(l, destino);
                entrada.insert(QStringLiteral("VL_CORRETOR"), l.corretor ? QVariant(*l.corretor) : QVariant(QMetaType::fromType<int>()));
                entrada.insert(QStringLiteral("VL_HISTORICO"), l.historico);
                entrada.insert(QStringLiteral("VL_VALOR"), l.valor.toVariant());
                entrada.insert(QStringLiteral("VL_TIPO"), l.tipo);
                entrada.insert(QStringLiteral("VL_COMISSAO_IMOBILIARIA"), l.comissaoImobiliaria ? QStringLiteral("S") : QStringLiteral("N"));
                entrada.insert(QStringLiteral("VL_IMOBILIARIA_VALOR"),
                               l.comissaoImobiliaria ? l.valorImobiliaria.toVariant() : QVariant(QMetaType::fromType<QString>()));
                // Posted before the insert because the row stores the code that the posting
                // returns.
                if (destino.lanca())
                    entrada.insert(QStringLiteral("VL_LANCAMENTOCODIGO"),
                                   LancarLinhaVenda(db, LinhaDoLancamentoVenda(db, l.venda, entrada.value(QStringLiteral("VL_CORRETOR")),
                                                                               l.debCred, l.data, l.valor, destino)));
                gravado.entrada = ChaveLancamentoVenda(db);
                entrada.insert(QStringLiteral("VL_CODDIGO"), *gravado.entrada);
                escrita.Inserir(QStringLiteral("VENDALANCAMENTOS"), entrada);
            }
            if (!comCredito)
                return;
            // From here on a database error is reported as a failure of the agency credit.
            noCredito = true;
            const QString venda = QString::number(l.venda);
            QVariantMap credito = colunasComuns(l, destino);
            credito.insert(QStringLiteral("VL_LANCAMENTOCODIGO"),
                           LancarLinhaVenda(db, PedidoLinhaVenda{destino, l.data, QStringLiteral("Com. Imob V.") + venda, QStringLiteral("E"),
                                                                 l.valorImobiliaria, QStringLiteral("Venda.") + venda + QStringLiteral(" Comis. Imob")}));
            // Payer "V" names the property's owner; any other payer names the buyer.
            credito.insert(QStringLiteral("VL_HISTORICO"),
                           QStringLiteral("Honorários receb. de ") + nomeDaVenda(db, l.venda, l.pagador == QStringLiteral("V")));
            credito.insert(QStringLiteral("VL_VALOR"), l.valorImobiliaria.toVariant());
            credito.insert(QStringLiteral("VL_TIPO"), QStringLiteral("I"));
            credito.insert(QStringLiteral("VL_COMISSAO_IMOBILIARIA"), QStringLiteral("N"));
            // Null when the entry itself was not written, which is the case of a zero value with a
            // share.
            credito.insert(QStringLiteral("VL_IMOBILIARIA_CODLANCAMENTO"),
                           gravado.entrada ? QVariant(*gravado.entrada) : QVariant(QMetaType::fromType<int>()));
            // Read after the entry's insert, so that row already counts in the maximum: entry 41,
            // credit 42. Drawn earlier, both would get 41.
            gravado.credito = ChaveLancamentoVenda(db);
            credito.insert(QStringLiteral("VL_CODDIGO"), *gravado.credito);
            escrita.Inserir(QStringLiteral("VENDALANCAMENTOS"), credito);
            // The entry was inserted before the credit had a key, so its side of the link is
            // filled in afterwards: 42 names 41 at insert, then 41 is updated to name 42.
            if (gravado.entrada)
                escrita.Atualizar(QStringLiteral("VENDALANCAMENTOS"), {{QStringLiteral("VL_IMOBILIARIA_CODLANCAMENTO"), *gravado.credito}},
                                  {{QStringLiteral("VL_CODDIGO"), *gravado.entrada}});
        });
    } catch (const ErroBanco &e) {
        if (noCredito)
            throw RecusaVenda(MensagemFalhaCredito + QStringLiteral("\r\rMensagem: ") + e.mensagem());
        throw RecusaVenda(QStringLiteral("Desculpe, não foi possível realizar esta Operação.\r\rMensagem nativa: \r\"") + e.mensagem() + u'"');
    }
    return gravado;
}

DestinoLinhaVenda EscolhaMovimento::destino() const
{
    switch (movimentar) {
    case Movimentar::Caixa:
        return {QStringLiteral("C"), codigo};
    case Movimentar::Conta:
        return {QStringLiteral("B"), codigo};
    case Movimentar::Nao:
        break;
    }
    return {QStringLiteral("N"), {}};
}

QString DescricaoMovimentacao(const EscolhaMovimento &e, Currency valor)
{
    QString texto;
    switch (e.movimentar) {
    case Movimentar::Nao:
        texto = QStringLiteral("SEM LANÇAMENTO EFETUADO");
        break;
    case Movimentar::Caixa:
        texto = e.codigo ? QStringLiteral("LANÇADO NO CAIXA ") + e.item : QStringLiteral("LANÇADO NO CAIXA (NÃO ESPECIFICADO)");
        break;
    case Movimentar::Conta:
        texto = e.codigo ? QStringLiteral("LANÇADO NA CONTA BANCÁRIA ") + e.item : QStringLiteral("LANÇADO NA CONTA BANCÁRIA (NÃO ESPECIFICADA)");
        break;
    }
    // The test is strictly above zero, so an amount of 0 is worded as a debit.
    return texto + (valor > Currency() ? QStringLiteral("  CRÉDITO R$") : QStringLiteral("  DÉBITO R$")) + valor.toBr();
}

QString RecusaAvancar(const EscolhaMovimento &e)
{
    if (e.movimentar == Movimentar::Nao)
        return QStringLiteral("Atenção, para prosseguir, você deve informar o que deseja movimentar...");
    // A cash choice without a code may go on and is described as not specified; a bank choice must
    // name its account.
    if (e.movimentar == Movimentar::Conta && !e.codigo)
        return QStringLiteral("Atenção, para prosseguir, informe qual a conta bancária deseja movimentar...");
    return {};
}

QString ItemAgencia(int codigo, const QString &nome)
{
    return QString::number(codigo) + QStringLiteral("  -  ") + nome;
}

QString ItemConta(int codigo, const QString &banco, const QString &agencia, const QString &digito)
{
    return QString::number(codigo) + QStringLiteral("  -  ") + banco + u' ' + agencia + u' ' + digito;
}

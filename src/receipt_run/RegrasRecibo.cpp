/*
 * Builds the reason lines a receipt run reports and settles three questions about a contract's
 * receipt: whether a description line is added, whether the bonus holds and which bank account is
 * linked. TextoMotivo turns a reason key into text by finding a builder function in a table and
 * calling it with the month, name and contract data. BonificacaoValida goes through optional
 * settings in a fixed order, the bonus period first and the payment limit after it, and may throw
 * on an impossible due day. Apart from the constant table, nothing is kept between calls.
 */
#include "receipt_run/RegrasRecibo.h"

#include "common/library/FuncoesData.h"
#include "receipt_run/ExecucaoComum.h"

#include <QHash>
#include <stdexcept>

namespace {

// An invalid date formats as an empty string, so a contract without an end date gives a reason
// with nothing after "Data Encerramento - ".
QString DataCurta(const QDate &d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

using Montador = QString (*)(const QString &mes, const QString &nome, const ContratoMotivo &c, const QString &cod);

// The table is a function-local static: the first call builds it, with thread-safe initialisation,
// and later calls return a reference to the same object.
const QHash<QString, Montador> &Catalogo()
{
    // The lambdas must stay free of captures, because only then do they convert to the plain
    // function pointer Montador. They share one signature, so a builder leaves unnamed the
    // arguments it does not use.
    static const QHash<QString, Montador> catalogo = {
        {QStringLiteral("GARANTIA"), [](const QString &mes, const QString &, const ContratoMotivo &c, const QString &cod) -> QString {
             // The name printed here is the contract's nomeProprietario; the nome argument is
             // ignored, so passing another person's name has no effect on this reason.
             return QStringLiteral("Locação ") + cod + QStringLiteral(", ") + c.nomeProprietario + QStringLiteral(": Aluguél com mês de referência ") + mes +
                    QStringLiteral(" não gerado pois não se encontra no período de garantia (Período da garantia de até ") +
                    c.garantiaPeriodo + QStringLiteral(" mêses após último recebimento do locatário).");
         }},
        {QStringLiteral("MESREFMENORMESINICIOCOBRANCA"),
         [](const QString &mes, const QString &, const ContratoMotivo &c, const QString &cod) -> QString {
             return QStringLiteral("Locação ") + cod + QStringLiteral(", ") + c.nomeProprietario + QStringLiteral(": Aluguél com mês de referência ") + mes +
                    QStringLiteral(" não gerado pois mês de referência é menor do que o mês de início de cobrança da locação (Mês de Início - ") +
                    c.inicioCobranca + QStringLiteral(").");
         }},
        {QStringLiteral("PARTICIPANTE_ENCERRADO_MESREFMAIOR"),
         [](const QString &mes, const QString &nome, const ContratoMotivo &c, const QString &cod) -> QString {
             // The participant is whoever the caller passes in nome, while the closing date is the
             // contract's own fimLocacao.
             return QStringLiteral("Locação ") + cod + QStringLiteral(", Participante ") + nome + QStringLiteral(": Aluguél com mês de referência ") + mes +
                    QStringLiteral(" não gerado pois mês de referência é maior do que o mês de encerramento da locação.(Data Encerramento - ") +
                    DataCurta(c.fimLocacao) + QStringLiteral(").");
         }},
        {QStringLiteral("RECIBO_BLOQUEADO_LOC"),
         [](const QString &mes, const QString &nome, const ContratoMotivo &c, const QString &cod) -> QString {
             // Unlike the refusals above, this says the receipt was generated but cannot be
             // settled. The next entry has the same wording and differs in reading
             // bloqueioPropMes, so a change of text usually belongs in both.
             return QStringLiteral("Locação ") + cod + QStringLiteral(", ") + nome + QStringLiteral(": Aluguél com mês de referência ") + mes +
                    QStringLiteral(" gerado mas não podendo ser quitado pois locação se encontra bloqueada.(Bloqueado até - ") +
                    c.bloqueioLocMes + QStringLiteral(").");
         }},
        {QStringLiteral("RECIBO_BLOQUEADO_PRO"),
         [](const QString &mes, const QString &nome, const ContratoMotivo &c, const QString &cod) -> QString {
             return QStringLiteral("Locação ") + cod + QStringLiteral(", ") + nome + QStringLiteral(": Aluguél com mês de referência ") + mes +
                    QStringLiteral(" gerado mas não podendo ser quitado pois locação se encontra bloqueada.(Bloqueado até - ") +
                    c.bloqueioPropMes + QStringLiteral(").");
         }},
        {QStringLiteral("EXECUSSAOJUDICIAL_SINISTRO"),
         [](const QString &mes, const QString &nome, const ContratoMotivo &, const QString &cod) -> QString {
             return QStringLiteral("Locação ") + cod + QStringLiteral(", ") + nome + QStringLiteral(": Aluguél com mês de referência ") + mes +
                    QStringLiteral(" gerado, lembrando que locação está em processo de execussão judicial ou sinistro. (Não receber pelo Caixa).");
         }},
        {QStringLiteral("RECIBO_RESCINDIDO"),
         [](const QString &mes, const QString &nome, const ContratoMotivo &c, const QString &cod) -> QString {
             return QStringLiteral("Locação ") + cod + QStringLiteral(", ") + nome + QStringLiteral(": Aluguél com mês de referência ") + mes +
                    QStringLiteral(" não liberado pois o contrato se encontra rescindido na data de ") + DataCurta(c.fimLocacao) +
                    QStringLiteral(" (Para contrato rescindido, considera-se apenas os lançamentos para o locatário e proprietário)");
         }},
        {QStringLiteral("RECIBO_QUITADO_LOC"),
         [](const QString &mes, const QString &nome, const ContratoMotivo &, const QString &cod) -> QString {
             return QStringLiteral("Locação ") + cod + QStringLiteral(", ") + nome + QStringLiteral(": Recibo com mês de referência ") + mes +
                    QStringLiteral(" não liberado pois recibo locatário já encontra-se quitado!");
         }},
        {QStringLiteral("RECIBO_QUITADO_PRO"),
         [](const QString &mes, const QString &nome, const ContratoMotivo &, const QString &cod) -> QString {
             return QStringLiteral("Locação ") + cod + QStringLiteral(", ") + nome + QStringLiteral(": Recibo com mês de referência ") + mes +
                    QStringLiteral(" não liberado pois recibo proprietário já encontra-se quitado!");
         }},
        {QStringLiteral("RECIBO_QUITADO_PROLOC"),
         [](const QString &mes, const QString &nome, const ContratoMotivo &, const QString &cod) -> QString {
             return QStringLiteral("Locação ") + cod + QStringLiteral(", ") + nome + QStringLiteral(": Recibo com mês de referência ") + mes +
                    QStringLiteral(" não liberado pois recibo locatário não foi quitado, locação não possui garantia ou campo "
                                   "\"Desconsiderar Garantia\" não foi marcado.");
         }},
        {QStringLiteral("LOCACAO_ENCERREDA_PRO"),
         [](const QString &mes, const QString &nome, const ContratoMotivo &c, const QString &cod) -> QString {
             // TextoMotivo sends LOCACAO_ENCERREDA_LOC to this entry as well, so the wording has
             // to suit both keys.
             return QStringLiteral("Locação ") + cod + QStringLiteral(", ") + nome + QStringLiteral(": Recibo com mês de referência ") + mes +
                    QStringLiteral(" não liberado pois período informado não está entre o início(") + DataCurta(c.inicioLocacao) +
                    QStringLiteral(") e fim(") + DataCurta(c.fimLocacao) + QStringLiteral(") do contrato.");
         }},
        {QStringLiteral("LOCACAO_ENCERREDA_PARTICIPANTES"),
         [](const QString &, const QString &, const ContratoMotivo &, const QString &cod) -> QString {
             return QStringLiteral("Locação ") + cod + QStringLiteral(", recibos dos participantes não gerados pelo mesmo motivo do proprietário principal!");
         }},
        {QStringLiteral("IMOVEL_LOCACAO_ATIVA"),
         [](const QString &, const QString &, const ContratoMotivo &c, const QString &) -> QString {
             // The two property reasons identify the property by c.imovel and ignore month, name
             // and contract code, so that field must be filled even when there is no contract.
             return QStringLiteral("Imóvel com código ") + c.imovel +
                    QStringLiteral(" não gerado recibo do imóvel pois possui um contrato ativo até este momento!");
         }},
        {QStringLiteral("IMOVEL_SEM_LANCAMENTO"),
         [](const QString &, const QString &, const ContratoMotivo &c, const QString &) -> QString {
             return QStringLiteral("Imóvel com código ") + c.imovel +
                    QStringLiteral(" não possui lançamentos pendentes para serem gerados no período informado.");
         }},
        {QStringLiteral("MENSAGEM_PERSONALIZADA"),
         [](const QString &, const QString &nome, const ContratoMotivo &, const QString &) -> QString {
             // Here nome carries the whole message. A blank one becomes an empty string, while any
             // other is returned untrimmed.
             return nome.trimmed().isEmpty() ? QString() : nome;
         }},
    };
    return catalogo;
}

} // namespace

QString TextoMotivo(const QString &motivo, const QString &mesRef, const QString &nome, const ContratoMotivo &c)
{
    // The two closed-contract keys share one text, so the alias is resolved before the lookup;
    // without it the LOC key would be unknown and give an empty line.
    const QString chave = motivo == QStringLiteral("LOCACAO_ENCERREDA_LOC") ? QStringLiteral("LOCACAO_ENCERREDA_PRO") : motivo;
    const auto m = Catalogo().constFind(chave);
    // The contract code is converted to text once here, which is why the builders receive it as a
    // ready string.
    return m == Catalogo().cend() ? QString() : (*m)(mesRef, nome, c, QString::number(c.codigo));
}

bool DescricaoEntra(const QString &valor, bool discriminar)
{
    // The "-" of an empty bonus is turned away before parsing, together with receipts that are not
    // itemised.
    if (valor == QStringLiteral("-") || !discriminar)
        return false;
    // Text that does not parse as an amount is treated like an empty one: no line, no error.
    const auto v = Currency::parseSql(valor);
    if (!v)
        return false;
    const Currency meio = Currency::fromCents(50);
    // Both comparisons are strict, so 0,50 and -0,50 stay out while 0,51 and -0,51 enter.
    return *v < -meio || *v > meio;
}

bool BonificacaoValida(const RegraBonus &b, const QString &mesRef, const QDate &vencimento, const QDate &pagamento,
                       const QString &tirarBonus, const QString &vencFeriado, bool locatario)
{
    // A start month and a period count only as a pair: with one of them missing, the period check
    // below is skipped.
    const bool temInicio = !b.mesInicio.trimmed().isEmpty();
    const bool temPeriodo = !b.periodo.isNull();
    const bool temCarencia = !b.carencia.isNull();
    // With "S" and neither a full period nor a grace set, the contract's payment day decides
    // alone. The result is returned from this block, so vencimento and vencFeriado play no part in
    // it.
    if (tirarBonus == QStringLiteral("S") && !(temInicio && temPeriodo) && !temCarencia) {
        if (!locatario)
            return true;
        // The month offset is 0 for rent charged in advance and 1 otherwise. Payment on the due
        // day itself still keeps the bonus.
        const QDate vence = DiaDoMesApos(b.diaPagamento.toInt(), mesRef, b.antecipado ? 0 : 1);
        if (!vence.isValid())
            throw std::invalid_argument("data inválida");
        return pagamento <= vence;
    }
    if (temInicio && temPeriodo) {
        const QDate inicio = InicioDoMes(b.mesInicio.trimmed());
        const QDate mes = InicioDoMes(mesRef);
        // The period is half open: a start in March with a period of 3 accepts March, April and
        // May and refuses June. An unreadable month on either side also refuses the bonus, and so
        // does a period of 0.
        if (!inicio.isValid() || !mes.isValid() || mes < inicio || mes >= inicio.addMonths(b.periodo.toInt()))
            return false;
    }
    // A null grace converts to 0, which leaves the limit on the due date itself.
    QDate limite = vencimento.addDays(b.carencia.toInt());
    // A business day found for the limit only moves it later.
    if (!(pagamento > limite))
        return true;
    // Unless vencFeriado is "I", a limit on a non-business day moves to the next business day. A
    // limit on Saturday thus accepts a payment on Monday when Monday is a business day.
    if (vencFeriado != QStringLiteral("I") && !EhDiaUtil(limite, false))
        limite = ProximoDiaUtil(limite);
    // After the limit the tenant loses the bonus in all cases; an owner receipt keeps it when
    // tirarBonus is "N".
    if (pagamento > limite)
        return tirarBonus == QStringLiteral("N") && !locatario;
    return true;
}

QVariant ContaBancariaVinculada(bool cobrancaBancaria, const QString &contaPadrao, const QVariant &contaConfiguracao,
                                const QVariant &contaDaSecundaria, const QVariant &contaCobrancaPadrao)
{
    // This stays null when the collection is not by bank or no linked account is found, which
    // leads to the fallback at the end.
    QVariant conta;
    if (cobrancaBancaria) {
        // With "P" the secondary account is not consulted, so an empty agency account goes
        // straight to the default one.
        if (contaPadrao == QStringLiteral("P"))
            conta = contaConfiguracao;
        else if (!contaDaSecundaria.isNull() && !contaDaSecundaria.toString().isEmpty())
            conta = contaDaSecundaria;
    }
    // Null and empty text are both tested, because a QVariant holding an empty string is not null.
    if (conta.isNull() || conta.toString().isEmpty())
        conta = contaCobrancaPadrao;
    return conta;
}

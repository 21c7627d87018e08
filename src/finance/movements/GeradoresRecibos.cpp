/*
 * Turns the items of receipts paid within the period into movement rows. The three public
 * functions differ solely in the LadoRecibos they hand to Gerar. From it Sql composes the query,
 * whose column order Gerar then reads by position, so the two must change together. The rows are
 * first gathered as Item values, which gives the total for the progress text, and are then
 * filtered and converted into the caller's list.
 */
#include "finance/movements/GeradoresRecibos.h"

#include "platform/data/SqlQuery.h"

namespace {

enum class Lado { Locatario, ProprietarioLocacao, ProprietarioImovel };

// What tells the three apart.
struct LadoRecibos
{
    Lado lado;
    const char *legenda;
    const char *de;     // the receipts, their items and what narrows them (besides the payment date)
    // Either empty or ending in "and ", because Sql writes the payment date condition straight
    // after it; `de` must likewise end in a space, as "where " follows.
    const char *onde;
};

const LadoRecibos Recebidos{Lado::Locatario, "Gerando recibos recebidos locatário - locação ",
                            "from RECIBLOC R join DRELOC I on I.DRL_RECIBO = R.RL_CODIGO ", ""};
const LadoRecibos PagosLocacao{Lado::ProprietarioLocacao, "Gerando recibos pagos - locação ",
                               "from RECIBPRO R join DREPRO I on I.DRP_RECIBO = R.RP_CODIGO "
                               "left outer join LOCACOES LO on LO.LO_CODIGO = I.DRP_LOCACAO ",
                               "R.RP_IMOVEL is null and "};
const LadoRecibos PagosImovel{Lado::ProprietarioImovel, "Gerando recibos pagos - Imóvel ",
                              "from RECIBPRO R join DREPRO I on I.DRP_RECIBO = R.RP_CODIGO ", "R.RP_LOCACAO is null and "};

// The first nine columns are common to the three sides, the owner comes tenth and the two fee
// columns close the list for rentals' owners. Gerar relies on these positions, so a new column
// belongs at the end or every index after it shifts.
QString Sql(const LadoRecibos &l)
{
    const bool locatario = l.lado == Lado::Locatario;
    const QString i = locatario ? QStringLiteral("I.DRL_") : QStringLiteral("I.DRP_");
    const QString r = locatario ? QStringLiteral("R.RL_") : QStringLiteral("R.RP_");
    // For a rental's owner %1 is "I.DRP_", %2 "LOCACAO" and %3 "R.RP_", giving "I.DRP_LOCACAO,
    // I.DRP_TIPO, ... R.RP_DATAPGTO".
    QString sql = QStringLiteral("select %1%2, %1TIPO, %1DESCRICAO, %1LANCPRG, %1MESREF, %1VALOR, %1VALORPAGO, %1VENCIMENTO, %3DATAPGTO")
                      .arg(i, l.lado == Lado::ProprietarioImovel ? QStringLiteral("IMOVEL") : QStringLiteral("LOCACAO"), r);
    if (!locatario)
        sql += QStringLiteral(", R.RP_PROPIETARIO");
    if (l.lado == Lado::ProprietarioLocacao)
        sql += QStringLiteral(", LO.LO_TAXAADMVALOR, LO.LO_TAXAADM");
    // The payment date leads: its index finds the receipts.
    return sql + u' ' + QString::fromLatin1(l.de) + QStringLiteral("where ") + QString::fromLatin1(l.onde) + r +
           QStringLiteral("DATAPGTO between :de and :ate order by ") + r + QStringLiteral("DATAPGTO, ") + r +
           QStringLiteral("CODIGO, ") + i + QStringLiteral("ITEM");
}

// The amounts and codes stay QVariant so that a database null remains distinct from zero until the
// item is converted.
struct Item
{
    int codigo = 0;
    QString tipo;
    QString descricao;
    QVariant lancPrg;
    QString mesRef;
    QVariant valor;
    QVariant valorPago;
    QDate vencimento;
    QDate pagamento;
    QVariant proprietario;
    QVariant taxaFixa;
    QVariant taxa;
};

void Gerar(const LadoRecibos &l, const ContextoCentral &ctx, QList<Movimento> &lista,
           const std::function<bool(int, int, const QString &)> &progresso)
{
    SqlQuery q(ctx.db);
    q.setSql(Sql(l));
    q.setParam(QStringLiteral("de"), ctx.de);
    q.setParam(QStringLiteral("ate"), ctx.ate);
    QList<Item> itens;
    for (q.open(); !q.eof(); q.next()) {
        Item x;
        x.codigo = q.value(0).toInt();
        x.tipo = q.value(1).toString().trimmed();
        x.descricao = q.value(2).toString();
        x.lancPrg = q.value(3);
        x.mesRef = q.value(4).toString().trimmed();
        x.valor = q.value(5);
        x.valorPago = q.value(6);
        x.vencimento = q.value(7).toDate();
        x.pagamento = q.value(8).toDate();
        // The tenant query has columns 0 to 8 only; its owner stays a null QVariant, which later
        // leaves codigoProprietario unset.
        if (l.lado != Lado::Locatario)
            x.proprietario = q.value(9);
        if (l.lado == Lado::ProprietarioLocacao) {
            x.taxaFixa = q.value(10);
            x.taxa = q.value(11);
        }
        itens.append(std::move(x));
    }
    const bool locatario = l.lado == Lado::Locatario;
    const int total = int(itens.size());
    for (int n = 0; n < total; ++n) {
        const Item &x = itens.at(n);
        // Called before the filter below, so the count runs over skipped items too. A false answer
        // stops the run, and the rows appended so far stay in the list.
        if (!progresso(n + 1, total, QString::fromUtf8(l.legenda) + QString::number(x.codigo) + QStringLiteral(" | Qtde: ") +
                                         QString::number(n + 1) + u'/' + QString::number(total)))
            return;
        // Property owners see every item; the others neither description
        // lines nor items left unpaid.
        if (l.lado != Lado::ProprietarioImovel && (x.valorPago.isNull() || x.tipo == u"D"))
            continue;
        Movimento m;
        if (locatario)
            m.dadosDeLoc = QStringLiteral("RECEBIDO");
        else
            m.dadosDePro = QStringLiteral("PAGO");
        m.informacoesSobre = l.lado == Lado::ProprietarioImovel ? QStringLiteral("IMOVEL") : QStringLiteral("LOCACAO");
        m.codigo = x.codigo;
        m.tipoItem = x.tipo;
        // The prefix counts towards the 50 characters that definirDescricao keeps, so a long rent
        // description loses its end.
        m.definirDescricao(x.tipo == u"A" ? (locatario ? QStringLiteral("Recebido ") : QStringLiteral("Pago ")) + x.descricao : x.descricao);
        const bool programado = !x.lancPrg.isNull();
        // An entry with a programmed origin becomes "PRG" and carries that code; otherwise the
        // side decides. A tenant's "T" item is "LOC" even when programmed, and the remaining kinds
        // leave the field empty, which InformarMovimento words as rent or receipt when the subject
        // is a rental.
        if (x.tipo == u"L" || (x.tipo == u"T" && !locatario)) {
            m.lancamento = programado ? QStringLiteral("PRG") : locatario ? QStringLiteral("LOC") : QStringLiteral("PRO");
            if (programado)
                m.lancamentoCodigo = x.lancPrg.toInt();
        } else if (x.tipo == u"T") {
            m.lancamento = QStringLiteral("LOC");
        }
        if (l.lado != Lado::ProprietarioImovel)
            m.mesRef = x.mesRef;
        if (!x.proprietario.isNull())
            m.codigoProprietario = x.proprietario.toInt();
        const Currency valor = Currency::fromVariant(x.valor);
        Currency esperado = locatario ? valor : -valor;
        // The rent paid to an owner net of a fixed fee: compared net of the
        // rental's fee percentage.
        if (l.lado == Lado::ProprietarioLocacao && x.tipo == u"A" && Currency::fromVariant(x.valor) != Currency::fromVariant(x.valorPago) && !x.taxaFixa.isNull())
            esperado = -(valor - valor.percent(Currency::fromVariant(x.taxa).toSql(4))).rounded2();
        m.valorEsperado = esperado;
        // Unpaid items get this far for property owners alone; their amount stays unset rather
        // than zero.
        if (!x.valorPago.isNull())
            m.valorRecebidoPago = locatario ? Currency::fromVariant(x.valorPago) : -Currency::fromVariant(x.valorPago);
        m.dataVencimento = x.vencimento;
        m.dataPgto = m.venctoPgto = x.pagamento;
        // A new Movimento starts at -1, the cash book. Without the reset these rows would pass the
        // cash filter of FiltroMovimentos and get the cash header in InformarMovimento.
        m.previsaoEntrada.reset();
        lista.append(std::move(m));
    }
}

} // namespace

void GerarRecibosRecebidos(const ContextoCentral &ctx, QList<Movimento> &lista,
                           const std::function<bool(int, int, const QString &)> &progresso)
{
    Gerar(Recebidos, ctx, lista, progresso);
}

void GerarRecibosPagosLocacao(const ContextoCentral &ctx, QList<Movimento> &lista,
                              const std::function<bool(int, int, const QString &)> &progresso)
{
    Gerar(PagosLocacao, ctx, lista, progresso);
}

void GerarRecibosPagosImovel(const ContextoCentral &ctx, QList<Movimento> &lista,
                             const std::function<bool(int, int, const QString &)> &progresso)
{
    Gerar(PagosImovel, ctx, lista, progresso);
}

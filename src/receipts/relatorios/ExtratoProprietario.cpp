/*
 * Turns the receipts held in the form into one statement per owner, ready to be laid out.
 * ExtratosDoFormulario lets PercorrerRecibos walk the receipts, opens a new statement whenever the
 * owner code changes, and asks LeitorExtrato for what the receipts do not carry, such as vacant
 * properties and the next adjustment. A receipt is compared just with the latest statement, so the
 * form's list must already stand in owner order. TextoReciboProprietario words the receipt
 * sentence from a finished total.
 */
#include "receipts/relatorios/ExtratoProprietario.h"

#include "common/library/ValorExtenso.h"
#include "platform/data/DataSet.h"
#include "platform/data/SqlQuery.h"
#include "receipts/URecibosLocacoes.h"
#include "receipts/relatorios/RecibosDoFormulario.h"

QString TextoReciboProprietario(const QString &razaoSocial, Currency total)
{
    // Zero falls on the "Devo" side: the total must be strictly above zero to read as received.
    return (total > Currency() ? QStringLiteral("Recebi da empresa ") : QStringLiteral("Devo para a empresa ")) + razaoSocial
           + QStringLiteral(" a importância de ") + ValorPorExtenso(total, true);
}

QString LeitorExtrato::UsuarioSite(const QVariant &cliente) const
{
    // The site password stays out of the statement: it is printed and mailed.
    SqlQuery q(m_db);
    q.setSql(QStringLiteral("select CL_USUARIOSITE from CLIENTES where CL_CODIGO = :CODIGO"));
    q.setParam(QStringLiteral("CODIGO"), cliente);
    q.open();
    return q.eof() ? QString() : q.asString(QStringLiteral("CL_USUARIOSITE")).trimmed();
}

QStringList LeitorExtrato::ImoveisVagos(const QVariant &imovel) const
{
    QStringList vagos;
    if (imovel.isNull() || imovel.toInt() == 0)
        return vagos;
    // Two steps: the first query finds the owner of the property, the second lists that owner's
    // properties with status 'D' and IM_EXCLUIDO 'N'. An unknown property, or one without an
    // owner, ends with an empty list.
    SqlQuery q(m_db);
    q.setSql(QStringLiteral("select IM_PROPIETARIO from IMOVEIS where IM_CODIGO = :CODIGO"));
    q.setParam(QStringLiteral("CODIGO"), imovel);
    q.open();
    if (q.eof() || q.value(QStringLiteral("IM_PROPIETARIO")).isNull())
        return vagos;
    SqlQuery v(m_db);
    v.setSql(QStringLiteral("select IM_CODIGO, IM_ENDERECO from IMOVEIS where IM_STATUS = 'D' and IM_EXCLUIDO = 'N' "
                            "and IM_PROPIETARIO = :PROPRIETARIO order by IM_CODIGO"));
    v.setParam(QStringLiteral("PROPRIETARIO"), q.value(QStringLiteral("IM_PROPIETARIO")));
    v.open();
    for (; !v.eof(); v.next())
        vagos << v.asString(QStringLiteral("IM_CODIGO")) + QStringLiteral(" - ") + v.asString(QStringLiteral("IM_ENDERECO")).trimmed();
    return vagos;
}

QString LeitorExtrato::ProximoReajuste(const QVariant &locacao) const
{
    SqlQuery q(m_db);
    q.setSql(QStringLiteral("select LO_ULTIMOREAJUSTE, LO_PERIODO from LOCACOES where LO_CODIGO = :CODIGO"));
    q.setParam(QStringLiteral("CODIGO"), locacao);
    q.open();
    if (q.eof())
        return {};
    const QDate ultimo = q.value(QStringLiteral("LO_ULTIMOREAJUSTE")).toDate();
    if (!ultimo.isValid() || q.value(QStringLiteral("LO_PERIODO")).isNull())
        return {};
    // LO_PERIODO is added as months: 15/03/2024 with 12 gives 15/03/2025. A day the target month
    // lacks becomes its last one, so 31/01/2025 with 1 gives 28/02/2025.
    return ultimo.addMonths(q.value(QStringLiteral("LO_PERIODO")).toInt()).toString(QStringLiteral("dd/MM/yyyy"));
}

QList<ExtratoProprietario> ExtratosDoFormulario(TFrm_RecibosLocacoes &form)
{
    const LeitorExtrato leitor(form.banco());
    QList<ExtratoProprietario> extratos;
    PercorrerRecibos(form, [&](const ds::DataSet &r, const QList<LinhaItemRecibo> &itens) {
        // The return type is written out so that the field comes back by reference; a deduced type
        // would copy it.
        const auto campo = [&](const char *nome) -> const ds::Field & { return r.field(QString::fromLatin1(nome)); };
        QVariant codigo = campo("CL_CODIGO_1").value();
        if (codigo.isNull())
            codigo = campo("RL_LOCATARIO").value();
        // The head of a statement (bank data, vacant properties, keys for the e-mail list) is
        // taken from the owner's first receipt, even a blocked one. An owner whose receipts are
        // all blocked therefore still gets a statement, with `recibos` empty.
        if (extratos.isEmpty() || extratos.constLast().codigo != codigo) {
            ExtratoProprietario e;
            e.codigo = codigo;
            e.nome = campo("CL_NOME_1").asString();
            e.usuarioSite = leitor.UsuarioSite(codigo);
            e.banco = campo("BN_DESCRICAO").asString();
            e.agencia = campo("CL_AGENCIA").asString();
            e.conta = campo("CL_CONTA").asString();
            e.imoveisVagos = leitor.ImoveisVagos(campo("IM_CODIGO").isNull() ? campo("RP_IMOVEL").value() : campo("IM_CODIGO").value());
            e.locacao = campo("RL_LOCACAO").value();
            e.imovel = campo("RP_IMOVEL").value();
            e.cliente = campo("RL_LOCATARIO").value();
            e.mesRef = campo("RL_MESREF").asString();
            extratos << e;
        }
        ExtratoProprietario &e = extratos.last();
        const Currency total = campo("RL_VALORPAGO").asCurrency();
        // The last item line decides for the whole receipt: if it carries a property, the full
        // total goes to totalImovel. A receipt without lines counts as a rental.
        if (!itens.isEmpty() && !itens.constLast().imovel.isNull())
            e.totalImovel += total;
        else
            e.totalLocacao += total;
        // Has to stay below the sums: a blocked rental receipt of 500 raises totalLocacao by 500
        // but leaves `recibos` and totalProprietario alone.
        if (campo("BLOQUEADO").asString() == u"S")
            return;
        ReciboExtrato recibo;
        recibo.cabecalho = CabecalhoLocacaoImovel(r);
        recibo.imovel = campo("RL_LOCACAO").isNull() || campo("RL_LOCACAO").asInteger() == 0;
        recibo.endereco = campo("IM_ENDERECO").asString();
        recibo.locatario = campo("CL_NOME").asString();
        recibo.inicio = campo("LO_DATAINICIOLOCACAO").asString();
        if (!recibo.imovel)
            recibo.proximoReajuste = leitor.ProximoReajuste(campo("RL_LOCACAO").value());
        recibo.total = total;
        for (const LinhaItemRecibo &i : itens) {
            recibo.itens << ItemExtrato{QString::number(i.item), i.descricao,
                                        i.vencimento.isValid() ? i.vencimento.toString(QStringLiteral("dd/MM/yyyy")) : QString(),
                                        i.valor, i.valorPago};
            // Summed from the item lines rather than from RL_VALORPAGO, so it follows the lines
            // the form shows.
            e.totalProprietario += i.valorPago;
        }
        e.recibos << recibo;
    });
    return extratos;
}

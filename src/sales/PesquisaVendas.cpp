/*
 * Turns the search boxes into one SQL condition with bound parameters and a readable description.
 * Text, agency and period each add their own condition, and these are joined only at the end. A
 * period box that holds no date ends the work early, so the caller must look at dataInvalida
 * before using the condition.
 */
#include "sales/PesquisaVendas.h"

#include <QDate>
#include <QStringList>

QDate DataDaCaixa(const QString &texto)
{
    return QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

PesquisaVendas MontarPesquisaVendas(const PedidoPesquisaVendas &pedido)
{
    PesquisaVendas r;
    PesquisaRapida &p = r.pesquisa;
    QStringList condicoes;
    const QString texto = pedido.texto.trimmed();
    // One bound parameter serves both comparisons, so it is appended once; the empty check keeps a
    // blank box from becoming a code search.
    if (const auto numero = CodigoDeChave(texto); numero && !texto.isEmpty()) {
        condicoes << QStringLiteral("(VE.VE_CODIGO = :%1) or (VE.VE_IMOVEL = :%1)").arg(ParametroPesquisa);
        p.parametros.append({ParametroPesquisa, *numero});
        p.descricao = QStringLiteral("Código igual a ") + texto;
    } else if (!texto.isEmpty()) {
        // Apostrophes count for nothing on either side: "davila" finds "D'Ávila".
        QStringList nomes;
        for (const char *coluna : {"CL.CL_NOME", "CL2.CL_NOME", "IM.IM_ENDERECO"})
            nomes << CondicaoNome(QStringLiteral("replace(%1, '''', '')").arg(QLatin1String(coluna)), BuscaNome::Cast, ParametroPesquisa);
        condicoes << nomes.join(QStringLiteral(" or "));
        p.parametros.append({ParametroPesquisa, PadraoContem(QString(texto).remove(u'\''))});
        p.descricao = QStringLiteral("Proprietário, Comprador ou Endereço Contém ") + texto;
    }
    if (pedido.itemAgencia == 1) {
        condicoes << QStringLiteral("CO.CO_CODAGENCIA IS NULL");
        p.descricao += QStringLiteral(" / Vendas sem agências");
    } else if (pedido.itemAgencia >= 2) {
        condicoes << QStringLiteral("CO.CO_CODAGENCIA = :PAGENCIA");
        p.parametros.append({QStringLiteral("PAGENCIA"), pedido.codigoAgencia});
        p.descricao += QStringLiteral(" / Agência igual a ") + pedido.codigoAgencia.toString();
    }
    const QDate de = DataDaCaixa(pedido.de);
    const QDate ate = DataDaCaixa(pedido.ate);
    // The start is tested first, so it is the one reported when both are wrong. The condition is
    // still unset here, although parameters may already be in the list.
    if (!de.isValid() || !ate.isValid()) {
        r.dataInvalida = de.isValid() ? pedido.ate : pedido.de;
        return r;
    }
    condicoes << QStringLiteral("VE.VE_DATA >= :PDATADE AND VE.VE_DATA <= :PDATAATE");
    p.parametros.append({QStringLiteral("PDATADE"), de});
    p.parametros.append({QStringLiteral("PDATAATE"), ate});
    // The brackets keep an inner "or" from escaping the AND: (name or address) AND (period).
    p.condicao = u'(' + condicoes.join(QStringLiteral(") AND (")) + u')';
    return r;
}

QString CondicaoCorretorUsuario(const QString &corretor)
{
    // Text that is no integer, blank included, becomes -1, so only a number is ever spliced into
    // the SQL.
    bool ok = false;
    const int codigo = corretor.trimmed().toInt(&ok);
    return QStringLiteral("VE.VE_CORRETOR = %1").arg(ok ? codigo : -1);
}

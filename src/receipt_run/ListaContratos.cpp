/*
 * Builds the SQL that lists the contracts or properties of a receipt run. The base select already
 * ends in a WHERE clause, so a condition built here is joined to it with AND and travels with the
 * named values it needs bound. The kind of list mostly decides how archived contracts are treated,
 * and the payment conditions share one helper for that. Nothing is run or stored here; the caller
 * joins the texts and binds the values.
 */
#include "receipt_run/ListaContratos.h"

#include <QStringList>

namespace {

// The text ends in "and", so a further condition must follow it. A property with no contract has a
// null LO_EXCLUIDA: the first form drops it, because a comparison with null is not true in SQL,
// while the second form has to ask for null explicitly.
QString Arquivadas(TipoLista tipo)
{
    return tipo == TipoLista::Locacao ? QStringLiteral(" (LO_EXCLUIDA <> 'S') and ")
                                      : QStringLiteral(" ((LO_EXCLUIDA IS NULL) or (LO_EXCLUIDA = 'S')) and ");
}

} // namespace

QString SqlBaseListaRecibos()
{
    // The joins to LOCACOESGRUPOS, FIADLOC and IMOVELPARTICIPANTES select no column. They can
    // repeat a contract once per group, guarantor or co-owner row, and DISTINCT folds those
    // repeats back into one. Selecting a column from one of them would bring the repeats back.
    return QStringLiteral(
        "select DISTINCT IM.IM_CODIGO, IM.IM_ENDERECO, IM.IM_PROPIETARIO, IM.IM_TAXASPROPRIETARIO, IM.IM_TAXA13, "
        "IM.IM_EXCLUIDO, LO.*, CL.CL_CODIGO, CL.CL_NOME, CL2.CL_CODIGO, CL2.CL_NOME, CL2.CL_TAXACONTRATO, "
        "CL2.CL_TAXAADM, CL2.CL_TIPOPGTO, CL2.CL_BANCO, CL2.CL_TAXASCONFIGURACOES, CL2.CL_TAXA13,  BN.BN_CODIGO, "
        "ID.ID_CODIGO, ID.ID_INDICE, CI.CI_CODIGO, CI.CI_NOME, CD.CD_CODIGO, CD.CD_NOME, AD.AD_CODIGO, AD.AD_NOME, "
        "AC.AC_CODIGO, AC.AC_NOME, AC.AC_SIGLA, GO.GO_CODIGO, GO.GO_DESCRICAO, GO_SIGLA, CL3.CL_CODIGO, CL3.CL_NOME "
        "from IMOVEIS IM left outer join LOCACOES LO on LO.LO_IMOVEL = IM.IM_CODIGO "
        "left outer join CLIENTES CL on CL.CL_CODIGO = LO.LO_LOCATARIO "
        "left outer join INDICES ID on ID.ID_CODIGO = LO.LO_INDICE "
        "left outer join CLIENTES CL2 on CL2.CL_CODIGO = IM.IM_PROPIETARIO "
        "left outer join BANCOS BN on BN.BN_CODIGO = CL2.CL_BANCO "
        "left outer join CIDADES CI on CI.CI_CODIGO = LO.LO_CIDADECORRESPONDENCIA "
        "left outer join CONDOMINIOS CD on CD.CD_CODIGO = IM.IM_CONDOMINIO "
        "left outer join ADMINISTRADORAS AD on AD.AD_CODIGO = CD.CD_ADMINISTRADORA "
        "left outer join AGENCIA AC on AC.AC_CODIGO = IM.IM_AGENCIA "
        "left outer join GRUPLOC GO on GO.GO_CODIGO = LO.LO_GRUPO "
        "left outer join CLIENTES CL3 on CL3.CL_CODIGO = LO.LO_PROPRIETARIO "
        "left outer join LOCACOESGRUPOS LG on LG.lg_locacao = LO.lo_codigo "
        "left outer join FIADLOC FL on FL.fl_locacao = LO.lo_codigo "
        "left outer join IMOVELPARTICIPANTES IP on IP.IP_IMOVEL = IM.IM_CODIGO WHERE IM.IM_EXCLUIDO <> 'S'");
}

QString CondicaoNaoArquivadas()
{
    // Also leaves out properties without a contract, since the outer join gives them a null
    // LO_EXCLUIDA.
    return QStringLiteral(" (LO_EXCLUIDA <> 'S')");
}

CondicaoContratos CondicaoTodas(TipoLista tipo)
{
    // Holds for any property that has a code, so it restricts nothing but still gives the base's
    // AND something to join.
    if (tipo == TipoLista::Imovel)
        return {QStringLiteral(" NOT(IM_CODIGO IS NULL)"), {}};
    // The properties of every non-archived contract, as a sub-select: a long
    // list of codes breaks on large agencies.
    return {QStringLiteral(" (IM.IM_CODIGO in (select lo_imovel from locacoes where (lo_excluida <> 'S'))) "
                           "AND (LO.LO_EXCLUIDA <> 'S')"),
            {}};
}

CondicaoContratos CondicaoBancoLocatario(TipoLista tipo, int dia)
{
    CondicaoContratos c;
    c.texto = tipo == TipoLista::Locacao
                  ? QStringLiteral(" ((LO_EXCLUIDA <> 'S') and (LO_TIPOCOBRANCA = 'B'))")
                  : QStringLiteral(" ((IM.IM_EXCLUIDO <> 'S') AND ((LO_EXCLUIDA IS NULL) or (LO_EXCLUIDA = 'S'))) and "
                                   "(LO_TIPOCOBRANCA = 'B')");
    // The parameter is bound only together with the text that names it. A `dia` of 10 keeps
    // contracts with pay day 1 to 10; 0 or less adds neither text nor value.
    if (dia > 0) {
        c.texto += QStringLiteral(" and (LO_DIAPGTOLOC <= :PDIA)");
        c.valores.append({QStringLiteral("PDIA"), dia});
    }
    return c;
}

CondicaoContratos CondicaoBancoProprietario(TipoLista tipo, const QString &banco, int dia)
{
    CondicaoContratos c;
    bool numero = false;
    const int codigo = banco.toInt(&numero);
    if (banco == u"TODOS" || !numero) {
        c.texto = Arquivadas(tipo) + QStringLiteral("((LO_PAGAMENTOCLILOC = 'L' AND LO_TIPOPGTO = 'B') OR "
                                                    "(LO_PAGAMENTOCLILOC = 'C' AND CL2.CL_TIPOPGTO = 'B'))");
    } else {
        // LO_PAGAMENTOCLILOC tells where the payment data is: 'L' reads the contract's own
        // columns, 'C' those of the main owner's client row, CL2. PBANCO stands in both branches
        // but is bound once, by name.
        c.texto = Arquivadas(tipo) +
                  QStringLiteral("((LO_PAGAMENTOCLILOC = 'L' AND LO_TIPOPGTO = 'B' and LO_BANCO = :PBANCO) OR "
                                 "(LO_PAGAMENTOCLILOC = 'C' AND CL2.CL_TIPOPGTO = 'B' and CL2.CL_BANCO = :PBANCO))");
        c.valores.append({QStringLiteral("PBANCO"), codigo});
    }
    // The outer parentheses around the two branches make this limit apply to both. The day comes
    // from the contract even when the bank comes from the client row.
    if (dia > 0) {
        c.texto += QStringLiteral(" and (LO_DIAPGTO <= :PDIA)");
        c.valores.append({QStringLiteral("PDIA"), dia});
    }
    return c;
}

CondicaoContratos CondicaoCarteiraProprietario(TipoLista tipo, const QString &carteira)
{
    bool numero = false;
    const int banco = carteira.toInt(&numero);
    // The two words must be tested before the "not a number" case below, which would otherwise
    // take them as all forms of payment.
    if (carteira == u"DINHEIRO" || carteira == u"CHEQUE") {
        const QString forma = carteira == u"DINHEIRO" ? QStringLiteral("D") : QStringLiteral("C");
        return {Arquivadas(tipo) + QStringLiteral("((LO_PAGAMENTOCLILOC = 'L' AND LO_TIPOPGTO = 'C' AND "
                                                  "LO_TIPOPGTOCARTEIRAFORMA = :PFORMA) OR (LO_PAGAMENTOCLILOC = 'C' AND "
                                                  "CL2.CL_TIPOPGTO = 'C' AND CL2.CL_TIPOPGTOCARTEIRAFORMA = :PFORMA))"),
                {{QStringLiteral("PFORMA"), forma}}};
    }
    if (carteira == u"TODOS" || !numero)
        return {Arquivadas(tipo) + QStringLiteral("((LO_PAGAMENTOCLILOC = 'L' AND LO_TIPOPGTO = 'C') OR "
                                                  "(LO_PAGAMENTOCLILOC = 'C' AND CL2.CL_TIPOPGTO = 'C'))"),
                {}};
    // A numeric code means cheques drawn on that bank, so the form is fixed to 'C' as well. A code
    // of 33 finds only cheque payments whose cheque bank is 33.
    return {Arquivadas(tipo) +
                QStringLiteral("((LO_PAGAMENTOCLILOC = 'L' AND LO_TIPOPGTO = 'C' AND LO_TIPOPGTOCARTEIRAFORMA = 'C' AND "
                               "LO_CHEQUEBANCO = :PBANCO) OR (LO_PAGAMENTOCLILOC = 'C' AND CL2.CL_TIPOPGTO = 'C' AND "
                               "CL2.CL_TIPOPGTOCARTEIRAFORMA = 'C' AND CL2.CL_CHEQUEBANCO = :PBANCO))"),
            {{QStringLiteral("PBANCO"), banco}}};
}

CondicaoContratos CondicaoCodigo(TipoLista tipo, int codigo, const QVariant &imovel)
{
    // For a property list `codigo` is the property's code and `imovel` is not used; otherwise
    // `codigo` is the contract's.
    if (tipo == TipoLista::Imovel)
        return {QStringLiteral(" (IM.IM_CODIGO = :PCODIGO) AND ((((LO_EXCLUIDA IS NULL) or (LO_EXCLUIDA = 'N')) or "
                               "(LO_EXCLUIDA = 'S')) OR NOT(LO_DATAFIMLOCACAO IS NULL))"),
                {{QStringLiteral("PCODIGO"), codigo}}};
    // Empty text is ruled out as well as null, since toInt would turn it into property 0 and the
    // contract would not be found.
    if (!imovel.isNull() && !imovel.toString().isEmpty())
        return {QStringLiteral(" ((IM.IM_CODIGO = :PIMOVEL) AND (LO_CODIGO = :PCODIGO)) AND (LO.LO_EXCLUIDA <> 'S')"),
                {{QStringLiteral("PIMOVEL"), imovel.toInt()}, {QStringLiteral("PCODIGO"), codigo}}};
    return {QStringLiteral(" (LO_CODIGO = :PCODIGO) AND (LO.LO_EXCLUIDA <> 'S')"), {{QStringLiteral("PCODIGO"), codigo}}};
}

CondicaoContratos CondicaoImoveis(const QList<int> &imoveis)
{
    CondicaoContratos c;
    QStringList partes;
    // Each code gets its own numbered parameter: 12 and 30 become "IM.IM_CODIGO = :PIMOVEL0 or
    // IM.IM_CODIGO = :PIMOVEL1". At least one code is needed, because an empty list leaves nothing
    // between the parentheses.
    for (int i = 0; i < imoveis.size(); ++i) {
        const QString nome = QStringLiteral("PIMOVEL%1").arg(i);
        partes.append(QStringLiteral("IM.IM_CODIGO = :") + nome);
        c.valores.append({nome, imoveis.at(i)});
    }
    // Without the parentheses the AND would bind to the first property alone, and the others would
    // escape the archived test.
    c.texto = CondicaoNaoArquivadas() + QStringLiteral(" and (") + partes.join(QStringLiteral(" or ")) + u')';
    return c;
}

CondicaoContratos CondicaoLocatario(int locatario)
{
    return {CondicaoNaoArquivadas() + QStringLiteral(" and (LO.LO_LOCATARIO = :PLOCATARIO)"),
            {{QStringLiteral("PLOCATARIO"), locatario}}};
}

CondicaoContratos CondicaoProprietario(TipoLista tipo, int proprietario)
{
    // The co-owned contracts join the owner's inside one parenthesis, so the
    // base's archived-property condition holds for them too.
    const QString proprios = tipo == TipoLista::Locacao
                                 ? QStringLiteral("((LO_EXCLUIDA <> 'S') and (IM.IM_PROPIETARIO = :PPROPRIETARIO))")
                                 : QStringLiteral("(NOT(IM.IM_CODIGO IS NULL) and (IM.IM_PROPIETARIO = :PPROPRIETARIO))");
    // The sub-select's lo, im and ip are its own tables and hide the base's aliases of the same
    // names. It brings in only contracts marked 'N', for both kinds of list, and the owner's code
    // is bound once for both places.
    return {QStringLiteral(" (") + proprios +
                QStringLiteral(" or (LO.LO_CODIGO in (select lo.LO_CODIGO from locacoes lo left outer join imoveis im on "
                               "im.im_codigo = lo.lo_imovel left outer join imovelparticipantes ip on ip.ip_imovel = "
                               "im.im_codigo where lo.lo_excluida = 'N' and ip.ip_cliente = :PPROPRIETARIO and "
                               "lo.LO_CODIGO > 0)))"),
            {{QStringLiteral("PPROPRIETARIO"), proprietario}}};
}

/*
 * Turns the sales report's filter into a WHERE clause with bound values, and its order choice into
 * a label and a column name. The clause grows as a list of pieces, and a piece that names a
 * parameter has its value stored beside it. Both order functions read one table, so an item's
 * position in the list offered is also the index that finds its column.
 */
#include "sales/RelatoriosVendas.h"

namespace {

struct ItemOrdem
{
    const char *texto;
    const char *campo;
    const char *textoVendedor;
    const char *campoVendedor;
};
// The row number is shared by both label sets, so a row must fill all four texts: item 3 sorts by
// CL_NOME for type 0 and by CL_NOME_1 for type 2.
const ItemOrdem Ordens[] = {
    {"Código da Venda", "VE_CODIGO", "Código do Imóvel", "VE_IMOVEL"},
    {"Valor Venda", "VE_VALORTOTAL", "Valor Venda", "VE_VALORTOTAL"},
    {"Corretor", "CO_NOME", "Corretor", "CO_NOME"},
    {"Nome Comprador", "CL_NOME", "Nome Vendedor", "CL_NOME_1"},
    {"Nome Proprietário", "CL_NOME_1", "Nome Agenciador", "CO_NOME_1"},
    {"Data Venda", "VE_DATA", "Data Validade Pauta", "VE_DATAVALIDADEPAUTA"},
};

} // namespace

CondicaoSql CondicaoRelVendas(const FiltroRelVendas &f)
{
    QStringList partes;
    CondicaoSql c;
    if (f.codigoIni) {
        partes << QStringLiteral("VE.VE_CODIGO >= :PCODINI");
        c.parametros.insert(QStringLiteral("PCODINI"), *f.codigoIni);
    }
    if (f.codigoFim) {
        partes << QStringLiteral("VE.VE_CODIGO <= :PCODFIM");
        c.parametros.insert(QStringLiteral("PCODFIM"), *f.codigoFim);
    }
    switch (f.situacao) {
    case SituacaoVendas::Todas:
        // The one-character flag never holds "5K3": every sale whose flag is set.
        partes << QStringLiteral("(VE.VE_EXCLUIDA <> '5K3')");
        break;
    case SituacaoVendas::Ativas:
        partes << QStringLiteral("(VE.VE_EXCLUIDA <> 'S')");
        break;
    case SituacaoVendas::Excluidas:
        partes << QStringLiteral("(VE.VE_EXCLUIDA = 'S')");
        break;
    }
    if (f.corretor.tipo == EscolhaCodigo::Tipo::Nenhum) {
        partes << QStringLiteral("(VE.VE_CORRETOR IS NULL)");
    } else if (f.corretor.tipo == EscolhaCodigo::Tipo::Um) {
        partes << QStringLiteral("(VE.VE_CORRETOR = :PCORRETOR)");
        c.parametros.insert(QStringLiteral("PCORRETOR"), f.corretor.codigo);
    }
    if (f.periodo) {
        partes << QStringLiteral("((VE.VE_DATA >= :PDATAINI) AND (VE.VE_DATA <= :PDATAFIM))");
        c.parametros.insert(QStringLiteral("PDATAINI"), f.de);
        c.parametros.insert(QStringLiteral("PDATAFIM"), f.ate);
    }
    if (f.agencia.tipo == EscolhaCodigo::Tipo::Nenhum) {
        partes << QStringLiteral("(IM.IM_AGENCIA IS NULL)");
    } else if (f.agencia.tipo == EscolhaCodigo::Tipo::Um) {
        partes << QStringLiteral("(IM.IM_AGENCIA = :PAGENCIA)");
        c.parametros.insert(QStringLiteral("PAGENCIA"), f.agencia.codigo);
    }
    // The situation switch adds a piece for each of its three values, so WHERE is followed by a
    // condition even with an otherwise empty filter.
    c.texto = QStringLiteral(" WHERE ") + partes.join(QStringLiteral(" AND "));
    return c;
}

QStringList ItensOrdemVendas(int tipo)
{
    QStringList itens;
    for (const ItemOrdem &o : Ordens)
        itens << QString::fromUtf8(tipo == 2 ? o.textoVendedor : o.texto);
    return itens;
}

QString CampoOrdemVendas(int tipo, int item)
{
    // Valid items are 0 to 5; the -1 a combo box reports without a selection gives an empty text.
    if (item < 0 || item >= int(std::size(Ordens)))
        return {};
    return QString::fromLatin1(tipo == 2 ? Ordens[item].campoVendedor : Ordens[item].campo);
}

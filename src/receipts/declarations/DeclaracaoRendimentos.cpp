/*
 * Collects the data for yearly income statements, one per rental row that has items.
 * SqlItensDeclaracao supplies the text of the item query, and ColetarDeclaracoes runs that query
 * once per row of the rental list with new parameters, copying row and items into plain
 * structures. The query's text and the parameters bound later must come from the same period kind,
 * because each kind uses different parameter names. CondicaoLocacoes gives the condition that
 * narrows the rental list itself.
 */
#include "receipts/declarations/DeclaracaoRendimentos.h"

#include "common/data/Cadeia.h"
#include "common/library/FuncoesDocumento.h"

namespace declaracao {

QString SqlItensDeclaracao(Modelo modelo, Periodo periodo, Ordem ordem)
{
    // The fee pattern has no closing wildcard, so the description must end with the item's
    // reference month. A sum over no rows is null, which later becomes an empty fee. For other
    // items, a value of 500 with 450 passed on gives 50. MESVENCIMENTO reads "03/2024" for a due
    // date in March 2024.
    QString sql = QStringLiteral(
        "select DP.*, CL.CL_NOME, RP.RP_MESREF, RP.RP_DATAPGTO, "
        "iif(DP.DRP_DESCRICAO like '%Aluguel%', "
        "(select sum(abs(DP2.DRP_VALOR)) from DREPRO DP2 where DP2.DRP_LOCACAO = DP.DRP_LOCACAO "
        "and DP2.DRP_PROPRIETARIO = DP.DRP_PROPRIETARIO and DP2.DRP_DESCRICAO like '%Taxa Adm sobre aluguel mes ' || DP.DRP_MESREF), "
        "(DP.DRP_VALOR - DP.DRP_VALORPAGO)) as TAXA, "
        "(lpad(extract(month from DP.DRP_VENCIMENTO), 2, '0') || '/' || extract(year from DP.DRP_VENCIMENTO)) as MESVENCIMENTO "
        "from DREPRO DP left outer join RECIBPRO RP on RP.RP_CODIGO = DP.DRP_RECIBO "
        "left outer join CLIENTES CL on CL.CL_CODIGO = DP.DRP_PROPRIETARIO");
    sql += modelo == Modelo::Proprietario
               ? QStringLiteral(" where ((DP.DRP_TIPO = 'A') or (DP.DRP_LANCARDIMOB = 'S'))")
               : QStringLiteral(" where ((DP.DRP_TIPO = 'A') or ((DP.DRP_LANCARDIMOB = 'S') and (DP.DRP_TAXACONTR <> 'S')))");
    sql += QStringLiteral(" and (DP.DRP_LOCACAO = :PLOCACAO) and (DP.DRP_PROPRIETARIO = :PPROPRIETARIO)");
    // The receipt is outer-joined, so by due year an item without a receipt is still listed, with
    // no payment date. The payment range includes both ends and leaves such items out, as their
    // date is null.
    sql += periodo == Periodo::AnoVencimento ? QStringLiteral(" and (extract(year from DP.DRP_VENCIMENTO) = :PANO)")
                                             : QStringLiteral(" and (RP.RP_DATAPGTO >= :PDATAINI and RP.RP_DATAPGTO <= :PDATAFIM)");
    // One owner is bound per run, so the name does not separate rows; the chosen date decides the
    // order, then receipt and item number.
    sql += QStringLiteral(" order by CL.CL_NOME, ")
           + (ordem == Ordem::DataPagamento ? QStringLiteral("RP.RP_DATAPGTO") : QStringLiteral("DP.DRP_VENCIMENTO"))
           + QStringLiteral(", DP.DRP_RECIBO, DP.DRP_ITEM");
    return sql;
}

QString CondicaoLocacoes(FiltroCodigo filtro)
{
    switch (filtro) {
    case FiltroCodigo::Proprietario:
        return QStringLiteral("(IM.IM_PROPIETARIO = :PCODIGO)");
    case FiltroCodigo::Locatario:
        return QStringLiteral("(LO.LO_LOCATARIO = :PCODIGO)");
    case FiltroCodigo::Imovel:
        return QStringLiteral("(LO.LO_IMOVEL = :PCODIGO)");
    case FiltroCodigo::Todos:
        break;
    }
    return {};
}

namespace {

// Keeps null apart from zero, so an absent amount is not shown as 0.00.
std::optional<Currency> Dinheiro(const ds::DataSet &d, const char *campo)
{
    const ds::Field &f = d.field(QString::fromLatin1(campo));
    return f.isNull() ? std::nullopt : std::optional(f.asCurrency());
}

// A column absent from the data set reads as empty text.
QString Texto(const ds::DataSet &d, const QString &campo)
{
    const ds::Field *f = d.findField(campo);
    return f ? f->asString().trimmed() : QString();
}

// Name and document of the tenant (no suffix) or of the owner ("_1").
Pessoa LerPessoa(const ds::DataSet &d, const QString &sufixo)
{
    // Any kind other than "F", an empty one included, is treated as a company and takes the CNPJ.
    const bool fisica = Texto(d, QStringLiteral("CL_TIPOPESSOA") + sufixo) == u"F";
    return {Texto(d, QStringLiteral("CL_NOME") + sufixo), fisica ? QStringLiteral("CPF:") : QStringLiteral("CNPJ:"),
            fisica ? FormataCPF(Texto(d, QStringLiteral("CL_CPF") + sufixo)) : FormataCNPJ(Texto(d, QStringLiteral("CL_CNPJ") + sufixo))};
}

} // namespace

QList<Declaracao> ColetarDeclaracoes(ds::DataSet &locacoes, Cadeia &itens, Modelo modelo, const PeriodoItens &periodo)
{
    QList<Declaracao> declaracoes;
    for (locacoes.first(); !locacoes.eof(); locacoes.next()) {
        // The previous row's result is closed before new parameters are set, so the open below
        // runs the query for this row.
        itens.close();
        itens.setParam(QStringLiteral("PLOCACAO"), locacoes.field(QStringLiteral("LO_CODIGO")).value());
        itens.setParam(QStringLiteral("PPROPRIETARIO"),
                       locacoes.field(modelo == Modelo::Proprietario ? QStringLiteral("CL_CODIGO") : QStringLiteral("IM_PROPIETARIO"))
                           .value());
        // Must match the period the query text was built with: PANO exists only in the due-year
        // text, PDATAINI and PDATAFIM only in the other.
        if (periodo.periodo == Periodo::AnoVencimento) {
            itens.setParam(QStringLiteral("PANO"), periodo.ano);
        } else {
            itens.setParam(QStringLiteral("PDATAINI"), periodo.inicio);
            itens.setParam(QStringLiteral("PDATAFIM"), periodo.fim);
        }
        itens.open();
        if (itens.isEmpty())
            continue;
        Declaracao d;
        // The list carries two sets of client columns; those ending in "_1" are the owner's and
        // the plain ones the tenant's.
        d.proprietario = LerPessoa(locacoes, QStringLiteral("_1"));
        d.locatario = LerPessoa(locacoes, QString());
        d.endereco = Texto(locacoes, QStringLiteral("IM_ENDERECO"));
        d.complemento = Texto(locacoes, QStringLiteral("IM_ENDERECOCOMPL"));
        d.bairro = Texto(locacoes, QStringLiteral("BA_NOME"));
        d.cidade = Texto(locacoes, QStringLiteral("CI_NOME"));
        d.estado = Texto(locacoes, QStringLiteral("CI_ESTADO"));
        d.cep = Texto(locacoes, QStringLiteral("IM_CEP"));
        d.inicioContrato = locacoes.field(QStringLiteral("LO_DATAINICIOCONTR")).asDate();
        for (itens.first(); !itens.eof(); itens.next())
            d.itens << ItemDeclaracao{Texto(itens, QStringLiteral("DRP_DESCRICAO")), Dinheiro(itens, "DRP_VALOR"), Dinheiro(itens, "TAXA"),
                                      Texto(itens, QStringLiteral("MESVENCIMENTO")), itens.field(QStringLiteral("RP_DATAPGTO")).asDate(),
                                      Dinheiro(itens, "DRP_VALORPAGO")};
        declaracoes << d;
    }
    // Closes the last row's result, which is also still open when that row was skipped for having
    // no items.
    itens.close();
    return declaracoes;
}

} // namespace declaracao

/*
 * Builds the SQL that selects the owner receipt items of a calendar year, reads the rows into Item
 * values, and works out for an item its month, its declared amounts and its findings. SqlDetalhada
 * and SqlSintetica share the joins and the filters, and ParametrosSelecao has to supply the
 * parameters that the chosen text names, so the three change together. SelecionarItens runs the
 * detailed text; the month, amount and check functions work on the Item or Declarante they are
 * given and touch no database.
 */
#include "receipts/declarations/Dimob.h"

#include "common/library/FuncoesDocumento.h"
#include "platform/core/Dinheiro.h"
#include "platform/data/SqlQuery.h"

namespace dimob {

namespace {

// The joins are outer so that an item without a tenant or a city still comes through and
// CriticarRegistroDIMOB can report what it lacks. The owner is taken from the receipt and not from
// the property, so a co-owned rental shows each owner that has a receipt. A where condition on one
// of these tables drops the items that have no row in it.
const QString Juncoes = QStringLiteral(
    " from DREPRO DP"
    " left outer join RECIBPRO RP on RP.RP_CODIGO = DP.DRP_RECIBO"
    " left outer join LOCACOES LO on LO.LO_CODIGO = DP.DRP_LOCACAO"
    " left outer join CLIENTES CLLOC on CLLOC.CL_CODIGO = LO.LO_LOCATARIO"
    " left outer join IMOVEIS IM on IM.IM_CODIGO = LO.LO_IMOVEL"
    " left outer join CLIENTES CLPROP on CLPROP.CL_CODIGO = RP.RP_PROPIETARIO"
    " left outer join BAIRROS BA on BA.BA_CODIGO = IM.IM_BAIRRO"
    " left outer join CIDADES CI on CI.CI_CODIGO = BA.BA_CIDADE"
    " left outer join AGENCIA AC on AC.AC_CODIGO = IM.IM_AGENCIA");

// Both ends count. An item without a receipt has a null payment date and fails the test.
const QString PeriodoPorData = QStringLiteral(" and (RP.RP_DATAPGTO >= :PDATAINI and RP.RP_DATAPGTO <= :PDATAFIM)");

// Gives the form that DRP_MESREF is compared in, month and two-digit year padded with zeros: month
// 3 of 2023 gives "03/23".
QString MesRef(int mes, int ano)
{
    return QStringLiteral("%1/%2").arg(mes, 2, 10, QLatin1Char('0')).arg(ano % 100, 2, 10, QLatin1Char('0'));
}

// Agency, group and kind. The group is tested with exists: a rental in two
// groups would otherwise bring each of its items twice.
QString Filtros(const Filtro &f)
{
    // Each part begins with "and", so the result can only follow an existing where clause. With no
    // filter set it is empty.
    QString sql;
    if (f.agencia)
        sql += QStringLiteral(" and (AC.AC_CODIGO = :PAGENCIA)");
    if (f.grupo)
        sql += QStringLiteral(" and exists (select 1 from LOCACOESGRUPOS LG where LG.LG_LOCACAO = DP.DRP_LOCACAO and LG.LG_GRUPO = :PGRUPO)");
    // Either kind also leaves out items that have no rental, because a null LO_ATIVA fails both
    // tests; Todas adds no condition and keeps them.
    if (f.tipo == TipoLocacoes::Especiais)
        sql += QStringLiteral(" and LO.LO_ATIVA = 'S'");
    else if (f.tipo == TipoLocacoes::NaoEspeciais)
        sql += QStringLiteral(" and LO.LO_ATIVA = 'N'");
    return sql;
}

// The select brings the CL_ columns twice under the same names, and the second set is read with
// the suffix "_1". SqlDetalhada lists the tenant before the owner, so the tenant is read with no
// suffix and the owner with "_1"; swapping the two sets in the select would swap the people.
Pessoa LerPessoa(const SqlQuery &q, const QString &sufixo)
{
    auto v = [&](const char *c) { return q.asString(QLatin1String(c) + sufixo).trimmed(); };
    return {v("CL_CODIGO"), v("CL_NOME"), v("CL_TIPOPESSOA"), v("CL_CPF"), v("CL_CNPJ")};
}

// Checks the CPF of a person or the CNPJ of a company. The short text names the papel, and the
// detail line adds the rental, the rotulo and the name. A kind other than exactly "F" or "J", an
// empty one included, adds no finding.
void CriticarDocumento(Criticas &c, const Pessoa &p, const QString &papel, const QString &rotulo, const QString &locacao)
{
    const bool fisica = p.tipoPessoa == u"F";
    if (!fisica && p.tipoPessoa != u"J")
        return;
    const QString documento = fisica ? p.cpf.trimmed() : p.cnpj.trimmed();
    const QString nome = fisica ? QStringLiteral("CPF") : QStringLiteral("CNPJ");
    const QString fim = QStringLiteral(" - Locação: ") + locacao + u' ' + rotulo + QStringLiteral(": ") + p.nome;
    if (documento.isEmpty()) {
        const QString curta = nome + QStringLiteral(" do ") + papel + QStringLiteral(" não informado");
        c.adicionar(curta, curta + fim);
    }
    if (!(fisica ? ValidaCPF(documento) : ValidaCNPJ(documento))) {
        const QString curta = nome + QStringLiteral(" do ") + papel + QStringLiteral(" inválido");
        c.adicionar(curta, curta + fim);
    }
}

} // namespace

QString SqlDetalhada(const Filtro &filtro)
{
    QString sql = QStringLiteral(
        "select DP.DRP_LOCACAO, DP.DRP_TIPO, DP.DRP_VALOR, DP.DRP_VALORPAGO, (DP.DRP_VALOR - DP.DRP_VALORPAGO) AS COMISSAO, "
        "DP.DRP_MESREF, RP.RP_DATAPGTO, RP.RP_MESREF, LO.LO_DATAINICIOCONTR, LO.LO_TAXAADM, LO.LO_ATIVA, CLLOC.CL_CODIGO, "
        "CLLOC.CL_NOME, CLLOC.CL_TIPOPESSOA, CLLOC.CL_CPF, CLLOC.CL_CNPJ, CLPROP.CL_CODIGO, CLPROP.CL_NOME, CLPROP.CL_TIPOPESSOA, "
        "CLPROP.CL_CPF, CLPROP.CL_CNPJ, IM.IM_TIPO, IM.IM_ENDERECO, IM.IM_CEP, CI.CI_CODDIMOB, CI.CI_ESTADO, CI.CI_NOME, CI.CI_CODIGO");
    sql += Juncoes;
    // The three alternatives share one outer pair of brackets because the conditions appended
    // later start with "and", which binds tighter than "or". Without the brackets, period and
    // filters would restrict the fines alone.
    sql += QStringLiteral(" where ((DP.DRP_TIPO = 'A') or (DP.DRP_TIPO = 'L' and DP.DRP_LANCARDIMOB = 'S') or (DP.DRP_DESCRICAO like '%Multa%'))");
    // Only MesReferencia selects by the item's own month. MesPagamento selects by payment date
    // just as DataPagamento does, and differs from it in MesDoItem.
    if (filtro.periodo == Periodo::MesReferencia) {
        // The placeholders run from :PMES01 to :PMES12, and ParametrosSelecao builds the same
        // names with the same padding.
        QStringList meses;
        for (int m = 1; m <= 12; ++m)
            meses << QStringLiteral(":PMES%1").arg(m, 2, 10, QLatin1Char('0'));
        sql += QStringLiteral(" and DP.DRP_MESREF in (") + meses.join(QStringLiteral(", ")) + u')';
    } else {
        sql += PeriodoPorData;
    }
    sql += Filtros(filtro);
    // Rental, owner and tenant come first so that the items of one record stand together; the
    // report's groups have the same three parts.
    sql += QStringLiteral(" order by DP.DRP_LOCACAO, CLPROP.CL_CODIGO, CLLOC.CL_CODIGO, LO.LO_DATAINICIOCONTR, DP.DRP_MESREF, "
                          "DP.DRP_RECIBO, DP.DRP_ITEM");
    return sql;
}

// With the reference-month option the detailed list follows another period than this text, so the
// sums need not match its rows. A plain column added to the select must be added to the group by
// as well.
QString SqlSintetica(const Filtro &filtro)
{
    QString sql = QStringLiteral(
        "select DP.DRP_LOCACAO, CLLOC.CL_CODIGO, CLLOC.CL_NOME, CLPROP.CL_CODIGO, CLPROP.CL_NOME, IM.IM_CODIGO, IM.IM_TIPO, "
        "IM.IM_ENDERECO, SUM(DP.DRP_VALOR) as VALOR, SUM(DP.DRP_VALORPAGO) AS VALORPAGO, SUM((DP.DRP_VALOR - DP.DRP_VALORPAGO)) AS COMISSAO");
    sql += Juncoes;
    sql += QStringLiteral(" where ((DP.DRP_TIPO = 'A') or (DP.DRP_TIPO = 'L' and DP.DRP_LANCARDIMOB = 'S'))");
    sql += PeriodoPorData;
    sql += Filtros(filtro);
    sql += QStringLiteral(" group by DP.DRP_LOCACAO, CLPROP.CL_CODIGO, CLPROP.CL_NOME, CLLOC.CL_CODIGO, CLLOC.CL_NOME, IM.IM_CODIGO, "
                          "IM.IM_TIPO, IM.IM_ENDERECO");
    return sql;
}

// The flag has to match the text the values are for: under MesReferencia the detailed text wants
// twelve months, the synthetic one two dates.
QList<QPair<QString, QVariant>> ParametrosSelecao(const Filtro &filtro, bool sintetica)
{
    QList<QPair<QString, QVariant>> p;
    if (filtro.periodo == Periodo::MesReferencia && !sintetica) {
        for (int m = 1; m <= 12; ++m)
            p.append({QStringLiteral("PMES%1").arg(m, 2, 10, QLatin1Char('0')), MesRef(m, filtro.ano)});
    } else {
        // For 2023 the bounds are 2023-01-01 and, twelve months on less a day, 2023-12-31.
        const QDate inicio(filtro.ano, 1, 1);
        p.append({QStringLiteral("PDATAINI"), inicio});
        p.append({QStringLiteral("PDATAFIM"), inicio.addMonths(12).addDays(-1)});
    }
    // The tests are those of Filtros, so a value is bound just when its placeholder was written.
    if (filtro.agencia)
        p.append({QStringLiteral("PAGENCIA"), *filtro.agencia});
    if (filtro.grupo)
        p.append({QStringLiteral("PGRUPO"), *filtro.grupo});
    return p;
}

QList<Item> SelecionarItens(const QSqlDatabase &db, const Filtro &filtro)
{
    SqlQuery q(db);
    q.setSql(SqlDetalhada(filtro));
    for (const auto &[nome, valor] : ParametrosSelecao(filtro, false))
        q.setParam(nome, valor);
    QList<Item> itens;
    for (q.open(); !q.eof(); q.next()) {
        Item i;
        i.locacao = q.asString(QStringLiteral("DRP_LOCACAO"));
        // Trimmed because later tests compare exactly, as ValoresDoItem does with "L"; a trailing
        // blank would make them fail.
        i.tipo = q.asString(QStringLiteral("DRP_TIPO")).trimmed();
        i.valor = q.asCurrency(QStringLiteral("DRP_VALOR"));
        i.valorPago = q.asCurrency(QStringLiteral("DRP_VALORPAGO"));
        i.mesRef = q.asString(QStringLiteral("DRP_MESREF")).trimmed();
        i.dataPagamento = q.asDate(QStringLiteral("RP_DATAPGTO"));
        i.mesRefRecibo = q.asString(QStringLiteral("RP_MESREF")).trimmed();
        i.inicioContrato = q.asDate(QStringLiteral("LO_DATAINICIOCONTR"));
        // A null fee stays unset rather than zero, which lets the grid leave the cell empty.
        // ValoresDoItem counts it as zero.
        if (!q.value(QStringLiteral("LO_TAXAADM")).isNull())
            i.taxaAdm = q.asCurrency(QStringLiteral("LO_TAXAADM"));
        i.especial = q.asString(QStringLiteral("LO_ATIVA")).trimmed();
        i.locatario = LerPessoa(q, QString());
        i.proprietario = LerPessoa(q, QStringLiteral("_1"));
        i.tipoImovel = q.asString(QStringLiteral("IM_TIPO")).trimmed();
        i.endereco = q.asString(QStringLiteral("IM_ENDERECO"));
        i.cep = q.asString(QStringLiteral("IM_CEP")).trimmed();
        // Left unset on null, because CriticarRegistroDIMOB recognises a missing code by the empty
        // optional and not by a zero.
        if (!q.value(QStringLiteral("CI_CODDIMOB")).isNull())
            i.codigoDimob = q.asInteger(QStringLiteral("CI_CODDIMOB"));
        i.estado = q.asString(QStringLiteral("CI_ESTADO")).trimmed();
        i.cidade = q.asString(QStringLiteral("CI_NOME")).trimmed();
        i.codigoCidade = q.asString(QStringLiteral("CI_CODIGO"));
        itens.append(std::move(i));
    }
    return itens;
}

// Payment on 2023-03-10 gives 3 under DataPagamento. The other two options read the first two
// characters of mesRef: "12/23" gives 12 under MesReferencia and 1 under MesPagamento, while
// "13/23" or an empty text gives 0.
int MesDoItem(const Item &item, Periodo periodo)
{
    if (periodo == Periodo::DataPagamento)
        return item.dataPagamento.isValid() ? item.dataPagamento.month() : 0;
    bool ok = false;
    const int mes = item.mesRef.left(2).toInt(&ok);
    if (!ok || mes < 1 || mes > 12)
        return 0;
    if (periodo == Periodo::MesReferencia)
        return mes;
    // The month after the reference month; December goes to January of the
    // same declaration.
    return mes % 12 + 1;
}

Valores ValoresDoItem(const Item &item)
{
    // A difference between the amounts is the commission: 1000.00 with 900.00 passed on declares
    // 1000.00 and 100.00. Type "L" takes this path even when both amounts are equal, and then
    // declares a commission of zero.
    if (item.valor != item.valorPago || item.tipo == u"L")
        return {item.valor, item.comissao(), false};
    // Here the item was passed on whole. If TaxaPorDentro returns 100.00 for a value of 900.00,
    // the item declares 1000.00 and a commission of 100.00. Without a result the plain value is
    // declared and the flag tells the caller.
    const std::optional<Currency> taxa = TaxaPorDentro(item.valor, item.taxaAdm.value_or(Currency()));
    if (!taxa)
        return {item.valor, item.comissao(), true};
    return {item.valor + *taxa, *taxa, false};
}

// The city is tested twice: an empty code fails before all else, but its form is checked last,
// after the other fields. CNPJ and CPF arrive as digits, since TFrm_Dimob::declarante() strips the
// mask.
std::optional<ErroDeclarante> ValidarDeclarante(const Declarante &d)
{
    const QString inicio = QStringLiteral("Não será possivel gerar o arquivo. ");
    auto erro = [&](const QString &texto, CampoDeclarante campo) { return ErroDeclarante{inicio + texto, campo}; };
    if (d.cidade.trimmed().isEmpty())
        return erro(QStringLiteral("Informe o código da cidade."), CampoDeclarante::Cidade);
    const QString ano = d.ano.trimmed();
    bool anoNumero = !ano.isEmpty() && ano.size() <= 4;
    // isDigit also accepts digits of other scripts, hence the ASCII limit. A sign is refused here
    // as well, and "0000" passes this loop but fails the test for a year below 1.
    for (QChar c : ano)
        anoNumero = anoNumero && c.isDigit() && c.unicode() < 128;
    if (!anoNumero || ano.toInt() < 1)
        return erro(QStringLiteral("Informe o ano corretamente."), CampoDeclarante::Ano);
    if (d.ano.size() < 4)
        return erro(QStringLiteral("Informe um ano com 4 casas decimais."), CampoDeclarante::Ano);
    if (ano.toInt() < 2004)
        return erro(QStringLiteral("Informe um ano maior que \"2004\"."), CampoDeclarante::Ano);
    if (d.razao.trimmed().size() < 3)
        return erro(QStringLiteral("Informe a Razão Social corretamente"), CampoDeclarante::Razao);
    if (d.cnpj.trimmed().isEmpty())
        return erro(QStringLiteral("Por favor, informe o CNPJ do Declarante."), CampoDeclarante::CNPJ);
    if (!ValidaCNPJ(d.cnpj.trimmed()))
        return erro(QStringLiteral("Informe o CNPJ do Declarante corretamente"), CampoDeclarante::CNPJ);
    if (d.cpf.trimmed().isEmpty())
        return erro(QStringLiteral("Por favor, informe o CPF do Responsável."), CampoDeclarante::CPF);
    if (!ValidaCPF(d.cpf.trimmed()))
        return erro(QStringLiteral("Informe o CPF do Responsável corretamente"), CampoDeclarante::CPF);
    if (d.uf.trimmed().isEmpty())
        return erro(QStringLiteral("Por favor, informe a UF"), CampoDeclarante::UF);
    if (!ValidaUF(d.uf.trimmed()))
        return erro(QStringLiteral("Informe a UF corretamente"), CampoDeclarante::UF);
    // A code that is no whole number fails here too, with the field named.
    bool ok = false;
    const int cidade = d.cidade.trimmed().toInt(&ok);
    if (!ok || cidade <= 0)
        return erro(QStringLiteral("Informe o Código da Cidade corretamente."), CampoDeclarante::Cidade);
    return std::nullopt;
}

// Both texts are added in one call, so an empty texto means that no finding was recorded.
void Criticas::adicionar(const QString &curta, const QString &detalhe)
{
    texto += curta;
    linhas << detalhe;
}

// No check stops the next, so one item can gather several findings. They come in the order owner,
// tenant, city code, missing tenant, both in the joined text and in the lines.
Criticas CriticarRegistroDIMOB(const Item &item)
{
    Criticas c;
    CriticarDocumento(c, item.proprietario, QStringLiteral("locador"), QStringLiteral("Locador"), item.locacao);
    CriticarDocumento(c, item.locatario, QStringLiteral("locatário"), QStringLiteral("Locatário"), item.locacao);
    if (!item.codigoDimob) {
        const QString curta = QStringLiteral("Código da cidade no DIMOB não informado");
        c.adicionar(curta, curta + QStringLiteral(" - Locação: ") + item.locacao + QStringLiteral(" Cidade: ") + item.codigoCidade + u' '
                               + item.cidade);
    }
    // An item whose rental has no contract would go out without a tenant.
    if (item.locatario.codigo.isEmpty()) {
        const QString curta = QStringLiteral("Locatário não informado");
        c.adicionar(curta, curta + QStringLiteral(" - Locação: ") + item.locacao);
    }
    return c;
}

} // namespace dimob

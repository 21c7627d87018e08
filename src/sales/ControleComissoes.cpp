/*
 * Works out what brokers are owed on their sales and prepares the payments. LerCorretoresComissao
 * and LerVendasComissao do the database reads; the rest computes from the rows they return. A sale
 * row goes through ComissaoPositiva to decide whether it is listed, through Figuras for pending
 * amount, balance and proportional part, and then into the totals, the red mark or GerarComissoes.
 * An empty optional means that no value was found, which these functions treat differently from
 * zero, so the distinction must survive any change to the reads.
 */
#include "sales/ControleComissoes.h"

#include "platform/data/SqlQuery.h"

#include <QStringList>

namespace {

constexpr Currency DezCentavos = Currency::fromCents(10);
constexpr Currency UmReal = Currency::fromInt(1);

std::optional<int> inteiroOuNada(const QVariant &v)
{
    if (v.isNull() || v.toString().trimmed().isEmpty())
        return std::nullopt;
    return v.toInt();
}

std::optional<Currency> valorOuNada(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    return Currency::fromVariant(v);
}

// The whole part of an amount, towards zero, is above 0.
bool temParteInteira(Currency c)
{
    // Same answer as cutting off the cents and testing for more than 0: 0,99 gives 0 and fails,
    // 1,00 passes, and a negative amount fails.
    return c >= UmReal;
}

} // namespace

// Blank text and text that is not a number both give the default, Todas. " 0 " gives SemAgencia
// and "12" gives Agencia with code 12.
RestricaoAgencia RestricaoAgencia::DoRegistro(const QString &agencia)
{
    const QString t = agencia.trimmed();
    if (t.isEmpty())
        return {};
    bool ok = false;
    const int codigo = t.toInt(&ok);
    if (!ok)
        return {};
    if (codigo == 0)
        return {Tipo::SemAgencia, 0};
    return {Tipo::Agencia, codigo};
}

// Mode 1 looks at corretorUsuario alone and ignores the agency. DISTINCT is needed because a
// broker has participant rows in many sales.
std::vector<CorretorComissao> LerCorretoresComissao(const QSqlDatabase &db, int modo, std::optional<int> corretorUsuario,
                                                   const RestricaoAgencia &agencia)
{
    QString sql = QStringLiteral(
        "SELECT DISTINCT VP.VP_CORRETOR, CO.CO_NOME, CO.CO_CODAGENCIA, CO.CO_ENDERECO, CO.CO_BAIRRO, CI.CI_NOME, CO.CO_CPF, "
        "CO.CO_TELEFONE, CO.CO_CEP, CO.CO_BANCO, CO.CO_AGENCIA, CO.CO_CONTA, CO.CO_EMAIL FROM VENDAPARTICIPANTES VP "
        "JOIN CORRETOR CO ON CO.CO_CODIGO = VP.VP_CORRETOR LEFT OUTER JOIN CIDADES CI ON CI.CI_CODIGO = CO.CO_CIDADE");
    if (modo == 1)
        sql += QStringLiteral(" WHERE CO.CO_CODIGO = :PCORRETOR");
    else if (agencia.tipo == RestricaoAgencia::Tipo::SemAgencia)
        sql += QStringLiteral(" WHERE CO.CO_CODAGENCIA IS NULL");
    else if (agencia.tipo == RestricaoAgencia::Tipo::Agencia)
        sql += QStringLiteral(" WHERE CO.CO_CODAGENCIA = :PAGENCIA");
    sql += QStringLiteral(" ORDER BY VP.VP_CORRETOR");
    std::vector<CorretorComissao> lista;
    // Without a user's broker there is nothing to bind to :PCORRETOR, and dereferencing the empty
    // optional below would be undefined, so the list comes back empty before any query runs.
    if (modo == 1 && !corretorUsuario)
        return lista;
    SqlQuery q(db);
    q.setSql(sql);
    if (modo == 1)
        q.setParam(QStringLiteral("PCORRETOR"), *corretorUsuario);
    else if (agencia.tipo == RestricaoAgencia::Tipo::Agencia)
        q.setParam(QStringLiteral("PAGENCIA"), agencia.codigo);
    q.open();
    for (; !q.eof(); q.next()) {
        CorretorComissao c;
        // Columns are read by position, so a change to the select list must be carried into these
        // indexes.
        c.codigo = q.value(0).toInt();
        c.nome = q.value(1).toString();
        c.agencia = inteiroOuNada(q.value(2));
        c.endereco = q.value(3).toString();
        c.bairro = q.value(4).toString();
        c.cidade = q.value(5).toString();
        c.cpf = q.value(6).toString();
        c.telefone = q.value(7).toString();
        c.cep = q.value(8).toString();
        c.banco = q.value(9).toString();
        c.agenciaBanco = q.value(10).toString();
        c.conta = q.value(11).toString();
        c.email = q.value(12).toString();
        lista.push_back(c);
    }
    return lista;
}

// The inner select groups the broker's participant rows by sale, so a sale where he appears twice
// with 100,00 and 50,00 comes back once with 150,00 due. None of the ledger sums tests
// VL_LANCAMENTOTIPO, so forecasts count in them as well. The closing "1 = 1" lets each optional
// filter start with AND.
std::vector<VendaComissao> LerVendasComissao(const QSqlDatabase &db, int corretor, const FiltroComissoes &filtro)
{
    QString sql = QStringLiteral(
        "SELECT VE.VE_CODIGO, VE.VE_DATA, CL.CL_CODIGO, CL.CL_NOME, CL2.CL_CODIGO, CL2.CL_NOME, VE.VE_COMISSAO, VE.VE_VALORTOTAL, "
        "IM.IM_CODIGO, IM.IM_ENDERECO, IM.IM_AGENCIA, CO.CO_CODAGENCIA, "
        // What the broker was paid (or will be): his payments above zero, so
        // that no row stored below zero raises his pending above his share.
        "(SELECT SUM(L.VL_VALOR) FROM VENDALANCAMENTOS L WHERE L.VL_VENDA = VE.VE_CODIGO AND L.VL_DEBCRED = 'D' "
        "AND L.VL_CORRETOR = :PCORRETOR AND L.VL_VALOR > 0), "
        "VP.DEVIDO, VP.PERCENTUAL, "
        "(SELECT SUM(L.VL_VALOR) FROM VENDALANCAMENTOS L WHERE L.VL_VENDA = VE.VE_CODIGO AND L.VL_DEBCRED = 'C'), "
        "(SELECT SUM(L.VL_VALOR) FROM VENDALANCAMENTOS L WHERE L.VL_VENDA = VE.VE_CODIGO AND L.VL_DEBCRED = 'D') "
        "FROM (SELECT VP_VENDA, SUM(VP_VALOR) AS DEVIDO, SUM(VP_PERCENTUAL) AS PERCENTUAL FROM VENDAPARTICIPANTES "
        "WHERE VP_CORRETOR = :PCORRETOR GROUP BY VP_VENDA) VP "
        "JOIN VENDAS VE ON VE.VE_CODIGO = VP.VP_VENDA "
        "LEFT OUTER JOIN CORRETOR CO ON CO.CO_CODIGO = VE.VE_CORRETOR "
        "LEFT OUTER JOIN CLIENTES CL ON CL.CL_CODIGO = VE.VE_COMPRADOR "
        "LEFT OUTER JOIN IMOVEIS IM ON IM.IM_CODIGO = VE.VE_IMOVEL "
        "LEFT OUTER JOIN CLIENTES CL2 ON CL2.CL_CODIGO = IM.IM_PROPIETARIO WHERE 1 = 1");
    // CO is the sale's own broker (VE_CORRETOR), not the `corretor` being read. Being outer
    // joined, a sale with no matching broker also passes the IS NULL test.
    if (filtro.agencia.tipo == RestricaoAgencia::Tipo::SemAgencia)
        sql += QStringLiteral(" AND CO.CO_CODAGENCIA IS NULL");
    else if (filtro.agencia.tipo == RestricaoAgencia::Tipo::Agencia)
        sql += QStringLiteral(" AND CO.CO_CODAGENCIA = :PAGENCIA");
    if (filtro.periodo)
        sql += QStringLiteral(" AND VE.VE_DATA >= :PDE AND VE.VE_DATA <= :PATE");
    sql += QStringLiteral(" ORDER BY VE.VE_CODIGO");
    SqlQuery q(db);
    q.setSql(sql);
    // One call serves both uses of :PCORRETOR, in the payments sum and in the participant select.
    q.setParam(QStringLiteral("PCORRETOR"), corretor);
    if (filtro.agencia.tipo == RestricaoAgencia::Tipo::Agencia)
        q.setParam(QStringLiteral("PAGENCIA"), filtro.agencia.codigo);
    if (filtro.periodo) {
        q.setParam(QStringLiteral("PDE"), filtro.de);
        q.setParam(QStringLiteral("PATE"), filtro.ate);
    }
    q.open();
    std::vector<VendaComissao> vendas;
    for (; !q.eof(); q.next()) {
        VendaComissao v;
        v.corretor = corretor;
        v.venda = q.value(0).toInt();
        v.data = q.value(1).toDate();
        v.comprador = q.value(2);
        v.nomeComprador = q.value(3).toString();
        v.vendedor = q.value(4);
        v.nomeVendedor = q.value(5).toString();
        v.comissao = Currency::fromVariant(q.value(6));
        v.valorTotal = Currency::fromVariant(q.value(7));
        v.imovel = q.value(8).toString();
        v.endereco = q.value(9).toString();
        v.agenciaImovel = inteiroOuNada(q.value(10));
        v.agenciaCorretor = inteiroOuNada(q.value(11));
        // SUM over no rows is NULL, so a broker with no payment above zero gets an empty pago
        // instead of 0, the case ComissaoPositiva tests with !v.pago.
        v.pago = valorOuNada(q.value(12));
        v.devido = valorOuNada(q.value(13));
        if (!q.value(14).isNull())
            v.percentual = Percentual::deVariant(q.value(14));
        v.creditos = Currency::fromVariant(q.value(15));
        v.debitos = Currency::fromVariant(q.value(16));
        vendas.push_back(v);
    }
    return vendas;
}

bool ComissaoPositiva(const VendaComissao &v)
{
    // The limit itself is not enough: 500,00 due and 499,90 paid differ by exactly 0,10 and are
    // dropped, while 499,89 paid keeps the sale. An overpaid sale also stays. With a payment but
    // no amount due the result is false.
    if (v.devido && v.pago) {
        const Currency d = *v.devido - *v.pago;
        return d > DezCentavos || d < -DezCentavos;
    }
    return !v.pago && v.devido && *v.devido > Currency();
}

// Example: 300,00 due, 100,00 paid, credits 1.000,00 and debits 600,00 give a pending amount of
// 200,00 and a balance of 400,00. If ValorDaParte returns 100,00 for the broker's percentage, that
// is proposed; if it returned 250,00, the cap would bring it to 200,00.
FigurasComissao Figuras(const VendaComissao &v, bool somentePositiva)
{
    FigurasComissao f;
    if (!somentePositiva)
        return f;
    f.calculadas = true;
    if (v.devido && v.pago)
        f.pendente = *v.devido - *v.pago;
    else if (v.devido)
        f.pendente = *v.devido;
    else if (v.pago)
        f.pendente = Currency();
    f.saldo = v.creditos - v.debitos;
    if (v.percentual) {
        f.proporcional = ValorDaParte(f.saldo, *v.percentual);
        // An empty pending amount caps the part at zero, and an overpaid sale makes it negative,
        // so marcada stays false in both cases.
        const Currency pendente = f.pendente.value_or(Currency());
        if (pendente < f.proporcional)
            f.proporcional = pendente;
    }
    f.marcada = f.pendente.value_or(Currency()) > Currency() && f.proporcional > Currency();
    return f;
}

bool MarcaVermelha(const VendaComissao &v, const FigurasComissao &f, bool somenteComSaldo)
{
    if (somenteComSaldo) {
        // The row's own difference decides when both amounts exist; otherwise the sale balance
        // stands in. The test has no lower limit, so an overpaid sale is red too.
        const bool semNada = (v.devido && v.pago) ? (*v.devido - *v.pago) < DezCentavos : f.saldo < DezCentavos;
        if (semNada)
            return true;
    }
    return f.saldo > -DezCentavos && f.saldo < DezCentavos;
}

std::vector<VendaComissao> FiltrarPositivas(std::vector<VendaComissao> vendas, bool somentePositiva)
{
    if (somentePositiva)
        std::erase_if(vendas, [](const VendaComissao &v) { return !ComissaoPositiva(v); });
    return vendas;
}

// The pending total is summed row by row and need not equal total less paid. With one sale of
// 100,00 due and 40,00 paid and another of 30,00 paid with nothing due, it is 60,00, against a
// total of 100,00 and 70,00 paid. With somentePositiva false it gets no additions.
TotaisComissoes SomarTotais(const std::vector<VendaComissao> &vendas, bool somentePositiva)
{
    TotaisComissoes t;
    for (const VendaComissao &v : vendas) {
        const FigurasComissao f = Figuras(v, somentePositiva);
        if (f.pendente)
            t.pendente += *f.pendente;
        if (v.devido)
            t.total += *v.devido;
        if (v.pago)
            t.pago += *v.pago;
    }
    return t;
}

GeracaoComissoes GerarComissoes(const CorretorComissao &corretor, const std::vector<VendaComissao> &vendas, bool todas,
                                bool somentePositiva, bool somenteComSaldo, const QDate &hoje)
{
    GeracaoComissoes g;
    g.corretor.corretor = corretor;
    // No sales gives a result with the broker filled in, no lines and an empty motivo.
    if (vendas.empty())
        return g;
    const VendaComissao *ultima = nullptr;
    const auto considerar = [&](const VendaComissao &v) {
        ultima = &v;
        const FigurasComissao f = Figuras(v, somentePositiva);
        // Computed from the row because f.pendente is empty when somentePositiva is false.
        const Currency pendente = v.devido.value_or(Currency()) - v.pago.value_or(Currency());
        if (!temParteInteira(pendente) || (somenteComSaldo && !(f.saldo > Currency())))
            return;
        LinhaQuitacao l;
        l.venda = v.venda;
        l.data = hoje;
        l.valor = pendente;
        l.valorPago = f.proporcional;
        l.imCodigo = v.imovel.left(20);
        l.imEndereco = v.endereco.left(20);
        l.comissaoPaga = v.pago.value_or(Currency());
        l.comissaoTotal = v.devido.value_or(Currency());
        // The cut to 40 characters falls on the buyer's name: for sale 12 the prefix "Com. V: 12 -
        // " takes 13 and leaves 27.
        l.historico = (QStringLiteral("Com. V: ") + QString::number(v.venda) + QStringLiteral(" - ") + v.nomeComprador).left(40);
        g.linhas.push_back(l);
        g.corretor.valor += l.valor;
        g.corretor.valorPago += l.valorPago;
    };
    for (const VendaComissao &v : vendas)
        considerar(v);
    if (g.gerou())
        return g;
    // The reason is judged on the last sale alone, even with `todas`. Since that sale was refused,
    // at least one of the tests below holds, and with both true the two texts are joined. ultima
    // is set here because an empty list returned earlier.
    const FigurasComissao f = Figuras(*ultima, somentePositiva);
    const Currency pendente = ultima->devido.value_or(Currency()) - ultima->pago.value_or(Currency());
    if (somenteComSaldo && f.saldo < UmReal)
        g.motivo += todas ? QStringLiteral(" Vendas Sem Saldo   ") : QStringLiteral(" Venda Sem Saldo   ");
    if (!temParteInteira(pendente))
        g.motivo += todas ? QStringLiteral(" Vendas com Comissões já recebidas   ") : QStringLiteral(" Venda com Comissão já recebida   ");
    return g;
}

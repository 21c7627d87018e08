/*
 * Loads the programmes that split a payout among accounts, finds the one in force on a date and
 * divides an amount by it. Programmes and their accounts come from two queries joined in memory,
 * so reading many clients costs no more statements than reading one. A caller picks a programme
 * from the loaded list and hands it to Ratear, which checks it with ConferirProgramacao before
 * correcting or filling any part. A failed check does not stop the split: the parts still come
 * back, along with the situation that tells how far to rely on them.
 */
#include "common/data/RateioPagamento.h"

#include "platform/core/Dinheiro.h"
#include "platform/data/SqlQuery.h"

#include <algorithm>

namespace {

// The programmes of one client (`cliente` above 0) or of all, by client.
QHash<int, QList<ProgramacaoRateio>> LerProgramacoes(const QSqlDatabase &db, int cliente)
{
    QHash<int, QList<ProgramacaoRateio>> programacoes;
    const QString filtro = cliente > 0 ? QStringLiteral(" where CF_CLIENTE = :PCF_CLIENTE") : QString();
    SqlQuery q(db);
    q.setSql(QStringLiteral("select CF_CLIENTE, CF_CODIGO, CF_FIXO, CF_DATAINI, CF_DATAFIM, CF_TIPO from CLIFORMAPAG") + filtro
             + QStringLiteral(" order by CF_CLIENTE, CF_FIXO, CF_CODIGO"));
    if (cliente > 0)
        q.setParam(QStringLiteral("PCF_CLIENTE"), cliente);
    // The query's order becomes the list's order, and ProgramacaoVigente relies on it when several
    // programmes qualify.
    for (q.open(); !q.eof(); q.next())
        programacoes[q.value(0).toInt()] << ProgramacaoRateio{q.value(1).toInt(), q.asString(QStringLiteral("CF_FIXO")),
                                                              q.asDate(QStringLiteral("CF_DATAINI")), q.asDate(QStringLiteral("CF_DATAFIM")),
                                                              q.asString(QStringLiteral("CF_TIPO")), {}};
    SqlQuery contas(db);
    contas.setSql(QStringLiteral("select CFC_CLIENTEFORMAPAG, CFC_CODIGOFORMAPAG, CFC_SEQUENCIAL, CFC_PERCENTUAL from CLIFORMAPAGCONTA")
                  + (cliente > 0 ? QStringLiteral(" where CFC_CLIENTEFORMAPAG = :PCFC_CLIENTEFORMAPAG") : QString())
                  + QStringLiteral(" order by CFC_CLIENTEFORMAPAG, CFC_CODIGOFORMAPAG, CFC_SEQUENCIAL"));
    if (cliente > 0)
        contas.setParam(QStringLiteral("PCFC_CLIENTEFORMAPAG"), cliente);
    for (contas.open(); !contas.eof(); contas.next()) {
        // Accounts are attached to programmes already loaded; a row whose client or programme code
        // was not read is skipped.
        const auto lista = programacoes.find(contas.value(0).toInt());
        if (lista == programacoes.end())
            continue;
        const int codigo = contas.value(1).toInt();
        const auto p = std::find_if(lista->begin(), lista->end(), [codigo](const ProgramacaoRateio &r) { return r.codigo == codigo; });
        if (p != lista->end())
            p->contas << ContaRateio{contas.value(2).toInt(), contas.asCurrency(QStringLiteral("CFC_PERCENTUAL"))};
    }
    return programacoes;
}

} // namespace

QList<ProgramacaoRateio> LerProgramacoesRateio(const QSqlDatabase &db, int cliente)
{
    // A client without programmes gets an empty list. The code must be above 0, since otherwise
    // the filter is dropped and the whole table is read.
    return LerProgramacoes(db, cliente).value(cliente);
}

QHash<int, QList<ProgramacaoRateio>> LerProgramacoesRateioDeTodos(const QSqlDatabase &db)
{
    return LerProgramacoes(db, 0);
}

// The result points into the caller's list, so that list must outlive it and stay unmodified while
// the pointer is in use.
const ProgramacaoRateio *ProgramacaoVigente(const QList<ProgramacaoRateio> &programacoes, const QDate &data)
{
    // The permanent programme is only remembered, because a temporary one later in the list takes
    // precedence. Among several permanent ones the first stays.
    const ProgramacaoRateio *permanente = nullptr;
    for (const ProgramacaoRateio &p : programacoes) {
        if (p.fixo == QLatin1String("P")) {
            if (!permanente)
                permanente = &p;
        } else if (p.inicio.isValid() && p.fim.isValid() && p.inicio <= data && data <= p.fim) {
            // Both interval ends are inclusive, and a temporary programme lacking either date
            // never applies.
            return &p;
        }
    }
    return permanente;
}

ResultadoRateio::Situacao ConferirProgramacao(const ProgramacaoRateio &programacao)
{
    if (programacao.tipo == QLatin1String("P")) {
        Currency percentuais;
        for (const ContaRateio &c : programacao.contas)
            percentuais += c.valor;
        // The comparison is exact: three shares of 33.33 make 99.99 and are refused. A programme
        // without accounts sums to 0 and is refused too.
        return percentuais == Currency::fromInt(100) ? ResultadoRateio::Ok : ResultadoRateio::PercentualIncorreto;
    }
    const auto saldos = std::count_if(programacao.contas.begin(), programacao.contas.end(), [](const ContaRateio &c) { return c.valor.isZero(); });
    return saldos == 0 ? ResultadoRateio::SemContaSaldo : saldos > 1 ? ResultadoRateio::ContasSaldoDemais : ResultadoRateio::Ok;
}

namespace {

ResultadoRateio RatearPercentual(const ProgramacaoRateio &programacao, Currency pagamento)
{
    ResultadoRateio r;
    r.situacao = ConferirProgramacao(programacao);
    Currency soma;
    for (const ContaRateio &c : programacao.contas) {
        const Currency parte = ValorDoPercentual(pagamento, c.valor);
        r.partes << ParteRateio{c.sequencial, parte};
        soma += parte;
    }
    // With shares 33.33, 33.33 and 33.34, a payout of 10.00 gives 3.33 three times, so the last
    // part gains 0.01 and becomes 3.34. Ok implies at least one account, which is what makes
    // last() valid.
    if (r.situacao == ResultadoRateio::Ok)
        r.partes.last().valor += pagamento.rounded2() - soma;
    return r;
}

ResultadoRateio RatearValor(const ProgramacaoRateio &programacao, Currency pagamento)
{
    ResultadoRateio r;
    r.situacao = ConferirProgramacao(programacao);
    Currency valores;
    for (const ContaRateio &c : programacao.contas) {
        // With several zero accounts the balance has no single destination, so those are marked as
        // not calculated while the fixed amounts stand.
        r.partes << ParteRateio{c.sequencial, c.valor, r.situacao != ResultadoRateio::ContasSaldoDemais || !c.valor.isZero()};
        valores += c.valor;
    }
    if (r.situacao != ResultadoRateio::Ok)
        return r;
    // The search cannot fail here: Ok means exactly one account holds 0.
    ParteRateio &saldo = *std::find_if(r.partes.begin(), r.partes.end(), [](const ParteRateio &p) { return p.valor.isZero(); });
    // A payout of 1000.00 with fixed amounts of 300.00 and 250.00 leaves 450.00. A balance of
    // exactly 0 is accepted.
    const Currency resto = pagamento.rounded2() - valores;
    if (resto < Currency()) {
        r.situacao = ResultadoRateio::SaldoNegativo;
        saldo.calculado = false;
    } else {
        saldo.valor = resto;
    }
    return r;
}

} // namespace

ResultadoRateio Ratear(const ProgramacaoRateio &programacao, Currency pagamento)
{
    // Any type other than "P" is split by amounts, the same test ConferirProgramacao makes.
    return programacao.tipo == QLatin1String("P") ? RatearPercentual(programacao, pagamento) : RatearValor(programacao, pagamento);
}

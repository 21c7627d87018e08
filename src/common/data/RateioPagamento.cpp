#include "common/data/RateioPagamento.h"

#include "platform/data/SqlQuery.h"

#include <algorithm>

QList<ProgramacaoRateio> LerProgramacoesRateio(const QSqlDatabase &db, int cliente)
{
    QList<ProgramacaoRateio> programacoes;
    SqlQuery q(db);
    q.setSql(QStringLiteral("select CF_CODIGO, CF_FIXO, CF_DATAINI, CF_DATAFIM, CF_TIPO from CLIFORMAPAG "
                            "where CF_CLIENTE = :PCF_CLIENTE order by CF_CODIGO"));
    q.setParam(QStringLiteral("PCF_CLIENTE"), cliente);
    for (q.open(); !q.eof(); q.next())
        programacoes << ProgramacaoRateio{q.value(0).toInt(), q.asString(QStringLiteral("CF_FIXO")), q.asDate(QStringLiteral("CF_DATAINI")),
                                          q.asDate(QStringLiteral("CF_DATAFIM")), q.asString(QStringLiteral("CF_TIPO")), {}};
    SqlQuery contas(db);
    contas.setSql(QStringLiteral("select CFC_CODIGOFORMAPAG, CFC_SEQUENCIAL, CFC_PERCENTUAL from CLIFORMAPAGCONTA "
                                 "where CFC_CLIENTEFORMAPAG = :PCFC_CLIENTEFORMAPAG order by CFC_CODIGOFORMAPAG, CFC_SEQUENCIAL"));
    contas.setParam(QStringLiteral("PCFC_CLIENTEFORMAPAG"), cliente);
    for (contas.open(); !contas.eof(); contas.next()) {
        const int codigo = contas.value(0).toInt();
        const auto p = std::find_if(programacoes.begin(), programacoes.end(), [codigo](const ProgramacaoRateio &r) { return r.codigo == codigo; });
        if (p != programacoes.end())
            p->contas << ContaRateio{contas.value(1).toInt(), contas.asCurrency(QStringLiteral("CFC_PERCENTUAL"))};
    }
    return programacoes;
}

const ProgramacaoRateio *ProgramacaoVigente(const QList<ProgramacaoRateio> &programacoes, const QDate &data)
{
    const ProgramacaoRateio *permanente = nullptr;
    for (const ProgramacaoRateio &p : programacoes) {
        if (p.fixo == QLatin1String("P")) {
            if (!permanente)
                permanente = &p;
        } else if (p.inicio.isValid() && p.fim.isValid() && p.inicio <= data && data <= p.fim) {
            return &p;
        }
    }
    return permanente;
}

namespace {

ResultadoRateio RatearPercentual(const ProgramacaoRateio &programacao, Currency pagamento)
{
    ResultadoRateio r;
    Currency percentuais;
    Currency soma;
    for (const ContaRateio &c : programacao.contas) {
        const Currency parte = pagamento.percent(c.valor.toSql(4)).rounded2();
        r.partes << ParteRateio{c.sequencial, parte};
        percentuais += c.valor;
        soma += parte;
    }
    if (percentuais != Currency::fromInt(100))
        r.situacao = ResultadoRateio::PercentualIncorreto;
    else if (!r.partes.isEmpty())
        r.partes.last().valor += pagamento.rounded2() - soma;
    return r;
}

ResultadoRateio RatearValor(const ProgramacaoRateio &programacao, Currency pagamento)
{
    ResultadoRateio r;
    Currency valores;
    int saldo = -1;
    int contasSaldo = 0;
    for (const ContaRateio &c : programacao.contas) {
        r.partes << ParteRateio{c.sequencial, c.valor};
        if (c.valor.isZero()) {
            saldo = int(r.partes.size()) - 1;
            ++contasSaldo;
        }
        valores += c.valor;
    }
    if (contasSaldo == 0) {
        r.situacao = ResultadoRateio::SemContaSaldo;
        return r;
    }
    if (contasSaldo > 1) {
        r.situacao = ResultadoRateio::ContasSaldoDemais;
        for (ParteRateio &p : r.partes)
            p.calculado = !p.valor.isZero();
        return r;
    }
    const Currency resto = pagamento.rounded2() - valores;
    if (resto < Currency()) {
        r.situacao = ResultadoRateio::SaldoNegativo;
        r.partes[saldo].calculado = false;
        return r;
    }
    r.partes[saldo].valor = resto;
    return r;
}

} // namespace

ResultadoRateio Ratear(const ProgramacaoRateio &programacao, Currency pagamento)
{
    return programacao.tipo == QLatin1String("P") ? RatearPercentual(programacao, pagamento) : RatearValor(programacao, pagamento);
}

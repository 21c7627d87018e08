#include "finance/forecast/PrevisaoLocacaoMes.h"

#include "common/data/RegrasLancamentos.h"
#include "common/library/FuncoesData.h"
#include "platform/data/DataSet.h"
#include "platform/data/SqlQuery.h"
#include "receipt_run/ExecucaoComum.h"
#include "receipt_run/RegrasMes.h"

#include <QSet>
#include <stdexcept>

namespace {

const QString S = QStringLiteral("S");

// Day `dia` of the month of `m1`, or its last day when the month is shorter.
QDate DiaOuUltimo(int dia, const QDate &m1) { return QDate(m1.year(), m1.month(), std::min(dia, m1.daysInMonth())); }

// The period of a base day other than 1: from that day of the month to the
// day before it in the next month.
std::pair<QDate, QDate> Periodo(int diaBase, const QDate &m1)
{
    return {DiaOuUltimo(diaBase, m1), DiaOuUltimo(diaBase, m1.addMonths(1)).addDays(-1)};
}

// The rent of the month from `v` by the adjustments (the owner's side).
Currency Reajustado(const LocacaoPrevisao &l, const QList<ReajusteContrato> &reajustes, const QDate &m1, Currency v,
                    bool &ajustado)
{
    if (!l.ultimoReajuste.isValid())
        return v;
    if (l.diaBase == 1)
        return l.ultimoReajuste >= m1 ? ValorPeloHistorico(reajustes, v, m1, UltimoDiaMes(m1), true, ajustado, true) : v;
    const auto [x, y] = Periodo(l.diaBase, m1);
    return l.ultimoReajuste >= x && l.ultimoReajuste <= y ? ValorPeloHistorico(reajustes, v, x, y, true, ajustado) : v;
}

// `v` prorated to the days of the month the lease covers (the owner's side,
// in real months).
Currency Prorrateado(const LocacaoPrevisao &l, const QDate &m1, Currency v, bool &ajustado)
{
    qint64 dias = 0;
    if (l.diaBase == 1) {
        dias = DiasCobradosDiaBaseUm(l.inicio, l.fim, m1, false, true, false);
    } else {
        const auto [x, y] = Periodo(l.diaBase, m1);
        dias = DiasCobradosOutroDiaBase(l.inicio, l.fim, x, y);
    }
    if (dias < 0)
        return {};
    if (dias == 0)
        return v;
    ajustado = true;
    return Proporcional(v, dias).rounded2();
}

// Only a sum above 0 counts.
Currency Positivo(Currency c) { return c > Currency() ? c : Currency(); }

} // namespace

LocacaoPrevisao LocacaoPrevisao::DoContrato(const ContratoRecibo &c)
{
    LocacaoPrevisao l;
    l.contrato = c;
    l.diaBase = std::max(1, DiaBase(c));
    l.contrato.diaBase = l.diaBase;
    l.codigo = c.codigo;
    l.imovel = c.imovel;
    l.inicio = c.inicioLocacao;
    l.fim = c.fimLocacao;
    l.ultimoReajuste = c.ultimoReajuste;
    l.valor = c.valor;
    const Currency desconto = Currency::fromVariant(c.descontoValor);
    l.valorCDesconto = desconto > Currency() ? l.valor - desconto : l.valor;
    l.taxaAdm = c.taxaAdm;
    l.taxaAdmValor = c.taxaAdmValor;
    l.taxasImovel = c.taxasImovel;
    l.tipoCobranca = c.tipoCobranca;
    l.cobrarTaxaBancaria = c.cobrarTaxaBancaria;
    l.inicioCobranca = c.inicioCobranca;
    l.rescindido = c.rescindido;
    return l;
}

LocacaoPrevisao LocacaoPrevisao::DaLinha(const ds::DataSet &d)
{
    // The forecast select (at the engine's limit of columns) leaves out what
    // only a printed receipt or a payment reads: names, accounts, the
    // discount's period. Those read as empty; every figure's column is there.
    return DoContrato(ContratoDaLinha([&d](const QString &campo) {
        const ds::Field *f = d.findField(campo);
        return f ? f->value() : QVariant();
    }));
}

bool ParcelaNoMes(const QString &mesAnoIni, int quantParc, const QString &mes)
{
    LancamentoProgramado p;
    p.mesAnoIni = mesAnoIni;
    p.quantParc = quantParc;
    return ParcelaProgramada(p, mes).has_value();
}

DadosPrevisao DadosPrevisao::Ler(const QSqlDatabase &db, const QString &mes, const QList<LocacaoPrevisao> &locacoes)
{
    if (!PrimeiroDiaReferencia(mes).isValid())
        throw std::invalid_argument("mês de referência inválido");
    DadosPrevisao d;
    d.mes = mes;
    d.cfg = LerConfiguracaoRecibos(db);
    SqlQuery q(db);

    const auto lancamentos = [&](const QString &sql, const char *prefixo, QList<LancamentoPrevisao> &lista,
                                 QHash<int, QList<int>> &porLocacao, bool proprietario) {
        const QString p = QString::fromLatin1(prefixo);
        q.setSql(sql);
        q.setParam(QStringLiteral("PMES"), mes);
        for (q.open(); !q.eof(); q.next()) {
            const QString dc = Aparado(q.value(p + QStringLiteral("DEBCRED")));
            const QVariant valor = q.value(p + QStringLiteral("VALOR"));
            if ((dc != u"C" && dc != u"D") || valor.isNull())
                continue;
            LancamentoPrevisao e;
            e.locacao = q.value(p + QStringLiteral("LOCACAO")).toInt();
            e.credito = dc == u"C";
            e.valor = Currency::fromVariant(valor);
            e.repassado = !q.value(p + QStringLiteral("CODLANCREPASSE")).isNull();
            if (proprietario) {
                const QVariant taxa = q.value(QStringLiteral("LP_TAXAADM"));
                e.comTaxa = Aparado(taxa) == S;
                e.semTaxa = !taxa.isNull() && !e.comTaxa;
                e.porcentagem = q.value(QStringLiteral("LP_TAXAADMPORCENTAGEM"));
            }
            porLocacao[e.locacao].append(int(lista.size()));
            lista.append(e);
        }
        q.close();
    };
    lancamentos(QStringLiteral("select LL_LOCACAO, LL_DEBCRED, LL_VALOR, LL_CODLANCREPASSE from LANCLOC where LL_MESREF = :PMES"),
                "LL_", d.lancamentosLocatario, d.lancLocPorLocacao, false);
    lancamentos(QStringLiteral("select LP_LOCACAO, LP_DEBCRED, LP_VALOR, LP_TAXAADM, LP_TAXAADMPORCENTAGEM, LP_CODLANCREPASSE "
                               "from LANCPRO where LP_MESREF = :PMES"),
                "LP_", d.lancamentosProprietario, d.lancProPorLocacao, true);

    // Schedules have no month column: their run is tested here.
    q.setSql(QStringLiteral("select LLP_LOCACAO, LLP_DEBCRED, LLP_VALOR, LLP_MESANOINI, LLP_QUANTPARC, LLP_LOCPROP, LLP_REPASSAR, "
                            "LLP_CODIGO, LLP_VENCIMENTO, LLP_DESCRICAO, LLP_CONTRPARC from LANCPRG where LLP_VALOR is not null"));
    for (q.open(); !q.eof(); q.next()) {
        const QString dc = Aparado(q.value(QStringLiteral("LLP_DEBCRED")));
        if ((dc != u"C" && dc != u"D")
            || !ParcelaNoMes(Aparado(q.value(QStringLiteral("LLP_MESANOINI"))), q.value(QStringLiteral("LLP_QUANTPARC")).toInt(), mes))
            continue;
        ProgramadoPrevisao p;
        p.locacao = q.value(QStringLiteral("LLP_LOCACAO")).toInt();
        p.credito = dc == u"C";
        p.valor = q.asCurrency(QStringLiteral("LLP_VALOR"));
        p.locProp = Aparado(q.value(QStringLiteral("LLP_LOCPROP")));
        p.repassar = q.value(QStringLiteral("LLP_REPASSAR"));
        p.programado.codigo = q.value(QStringLiteral("LLP_CODIGO")).toInt();
        p.programado.locProp = p.locProp;
        p.programado.debCred = dc;
        p.programado.parcelas = LancamentoProgramado::DoRegistro(
            {{QStringLiteral("LLP_MESANOINI"), Aparado(q.value(QStringLiteral("LLP_MESANOINI")))},
             {QStringLiteral("LLP_QUANTPARC"), q.value(QStringLiteral("LLP_QUANTPARC"))},
             {QStringLiteral("LLP_VENCIMENTO"), q.value(QStringLiteral("LLP_VENCIMENTO"))},
             {QStringLiteral("LLP_VALOR"), q.value(QStringLiteral("LLP_VALOR"))},
             {QStringLiteral("LLP_DESCRICAO"), q.value(QStringLiteral("LLP_DESCRICAO"))},
             {QStringLiteral("LLP_CONTRPARC"), Aparado(q.value(QStringLiteral("LLP_CONTRPARC")))}});
        d.programadosPorLocacao[p.locacao].append(int(d.programados.size()));
        d.programados.append(p);
    }
    q.close();

    QList<int> reajustados;
    QSet<int> imoveis;
    for (const LocacaoPrevisao &l : locacoes) {
        if (l.ultimoReajuste.isValid())
            reajustados.append(l.codigo);
        if (l.taxasImovel == S)
            imoveis.insert(l.imovel);
    }
    if (!reajustados.isEmpty())
        LerReajustes(db, reajustados, d.reajustes);
    if (!imoveis.isEmpty()) {
        QList<QVariant> codigos;
        for (int i : imoveis)
            codigos.append(i);
        LerEmBlocos(db,
                    QStringLiteral("select IM.IM_CODIGO, IM.IM_TAXASPROPRIETARIO, IM.IM_COMISSAOLOCACAO, IM.IM_TAXA13, "
                                   "CL.CL_TAXASCONFIGURACOES, CL.CL_COMISSAOLOCACAO, CL.CL_TAXA13 from IMOVEIS IM "
                                   "left outer join CLIENTES CL on CL.CL_CODIGO = IM.IM_PROPIETARIO where IM.IM_CODIGO > 0"),
                    QStringLiteral("IM.IM_CODIGO"), codigos, {}, [&d](const SqlQuery &r) {
                        FontesTaxa f;
                        f.taxasImovel = S;
                        f.imTaxasProprietario = Aparado(r.value(QStringLiteral("IM_TAXASPROPRIETARIO")));
                        f.imComissao = r.value(QStringLiteral("IM_COMISSAOLOCACAO"));
                        f.imTaxa13 = r.value(QStringLiteral("IM_TAXA13"));
                        f.clTaxasConfiguracoes = Aparado(r.value(QStringLiteral("CL_TAXASCONFIGURACOES")));
                        f.clComissao = r.value(QStringLiteral("CL_COMISSAOLOCACAO"));
                        f.clTaxa13 = r.value(QStringLiteral("CL_TAXA13"));
                        f.cfTaxaAdm = d.cfg.taxaAdm;
                        f.cfTaxa13 = d.cfg.taxa13;
                        f.cfAplica13 = d.cfg.aplica13;
                        d.imoveis.insert(r.value(QStringLiteral("IM_CODIGO")).toInt(), f);
                    });
    }
    return d;
}

bool MesTaxa13Previsao(const ConfiguracaoRecibos &cfg, const QString &mes)
{
    return cfg.aplica13 == S && NumeroMesTaxa13(cfg.mes13) == mes.left(2).toInt();
}

Currency ValorLancamentoComTaxa(const LancamentoPrevisao &e)
{
    const Currency v = e.credito ? e.valor : -e.valor;
    // The entry's own percentage, as the owner run takes it; none, no fee.
    return (v - TaxaSobreLancamento({e.porcentagem, QStringLiteral("P")}, v, nullptr, nullptr, false)).rounded2();
}

PrevisaoLocacaoMes CalcularPrevisaoLocacaoMes(const LocacaoPrevisao &l, const DadosPrevisao &d, const OpcoesPrevisao &opcoes)
{
    PrevisaoLocacaoMes r;
    const QDate m1 = PrimeiroDiaReferencia(d.mes);

    // Tenant: entries, bank fee, instalments. The fee and the instalments
    // count even when the tenants' entries do not. Before the billing start
    // the run makes no tenant receipt, and neither does the forecast.
    const ContratoRecibo &contrato = l.contrato;
    const bool antesDaCobranca = m1 < InicioCobranca(contrato);
    Currency debitos, creditos;
    for (int i : d.lancLocPorLocacao.value(l.codigo)) {
        const LancamentoPrevisao &e = d.lancamentosLocatario.at(i);
        (e.credito ? creditos : debitos) += e.valor;
    }
    if (opcoes.locatarios && !antesDaCobranca)
        r.LancamentosLocatario = Positivo(debitos) - Positivo(creditos);
    if (!antesDaCobranca && l.tipoCobranca == u"B" && l.cobrarTaxaBancaria == S && d.cfg.taxaBancaria > Currency()) {
        r.TaxaBancaria = d.cfg.taxaBancaria.rounded2();
        r.LancamentosLocatario += r.TaxaBancaria;
    }
    // The tenant's instalments as the run charges them: prorated in the first
    // billing and the end months, none after the end, an owner's schedule
    // passed on in the opposite direction.
    const QList<int> programados = d.programadosPorLocacao.value(l.codigo);
    if (!antesDaCobranca && !ProgramadosEncerrados(contrato, d.mes)) {
        for (int i : programados) {
            const ProgramadoPrevisao &p = d.programados.at(i);
            if (!(p.locProp == u"L" || (p.locProp == u"P" && Aparado(p.repassar) == S)))
                continue;
            const auto parcela = ParcelaProgramada(p.programado.parcelas, d.mes);
            if (!parcela)
                continue;
            ItemRecibo it;
            ParcelaDoLocatario(contrato, d.cfg, p.programado, *parcela, d.mes, false, it);
            r.LancamentosLocatario += it.valor.rounded2();
        }
    }

    // Owner's rent: the discounted rent by the adjustments, then prorated.
    Currency v = Reajustado(l, d.reajustes.value(l.codigo), m1, l.valorCDesconto, r.Ajustado);
    r.ValorPrevisto = Prorrateado(l, m1, v.rounded2(), r.Ajustado);

    // Tenant's rent: what a run of the month charges as rent before the bonus
    // (adjusted, prorated by the run's own month rules), and nothing in a
    // month the run does not bill (before the billing start, after the end,
    // a rescinded lease).
    if (MesCobravelLocatario(contrato, d.cfg, d.mes, false) && !contrato.rescindido) {
        ConfiguracaoRecibos semBonus = d.cfg;
        semBonus.tirarBonus = QStringLiteral("N");
        r.ValorLocatario = CalcularAluguelLocatario(contrato, d.reajustes.value(l.codigo), semBonus, d.mes, QDate(), false).valor.rounded2();
    }

    if (opcoes.proprietarios) {
        Currency base, comTaxa;
        Currency debitosSemTaxa, creditosSemTaxa;
        for (int i : d.lancProPorLocacao.value(l.codigo)) {
            const LancamentoPrevisao &e = d.lancamentosProprietario.at(i);
            if (e.semTaxa)
                (e.credito ? creditosSemTaxa : debitosSemTaxa) += e.valor;
            else if (e.comTaxa)
                comTaxa += ValorLancamentoComTaxa(e);
        }
        base = Positivo(creditosSemTaxa) - Positivo(debitosSemTaxa);
        Currency parcelas;
        for (int i : programados) {
            const ProgramadoPrevisao &p = d.programados.at(i);
            if (p.locProp == u"P" || (p.locProp == u"L" && Aparado(p.repassar) == S))
                parcelas += p.credito ? p.valor : -p.valor;
        }
        r.LancamentosProprietario = base + comTaxa + parcelas;
    }

    // Fee.
    r.MesTaxa13 = MesTaxa13Previsao(d.cfg, d.mes);
    const Currency taxaContrato = Currency::fromVariant(l.taxaAdm);
    if (l.taxasImovel != S) {
        r.PercentualTaxa = taxaContrato;
        if (l.taxaAdmValor.isNull() || r.Ajustado) {
            if (r.MesTaxa13)
                r.PercentualTaxa += taxaContrato;
            r.ValorTaxa = Percentual(r.ValorPrevisto, r.PercentualTaxa).rounded2();
        } else {
            // A fixed fee, while the rent is not adjusted; twice in the extra-fee month.
            r.ValorTaxa = Currency::fromVariant(l.taxaAdmValor).rounded2() * (r.MesTaxa13 ? 2 : 1);
        }
    } else {
        // A property not found has no rate of its own: 0.
        FontesTaxa f = d.imoveis.value(l.imovel);
        f.taxasImovel = S;
        r.PercentualTaxa = PercentualTaxaAdministracao(f, r.MesTaxa13, Currency());
        r.ValorTaxa = Percentual(r.ValorPrevisto, r.PercentualTaxa).rounded2();
    }
    r.ValorLiquidoProprietario = r.ValorPrevisto - r.ValorTaxa;
    return r;
}

ResumoLancamentos CalculaResumoLancamentos(const DadosPrevisao &d, Currency taxasBancarias)
{
    ResumoLancamentos r;
    const auto somar = [](BlocoResumo &b, Currency v, bool credito, bool locatario) {
        // The tenant owes his debits; the owner is owed his credits.
        if (credito) {
            b.liquido += locatario ? -v : v;
            b.credito += v;
        } else {
            b.liquido += locatario ? v : -v;
            b.debito += locatario ? v : -v;
        }
    };
    for (const LancamentoPrevisao &e : d.lancamentosLocatario)
        somar(e.repassado ? r.locatarioRepassados : r.locatarioNaoRepassados, e.valor, e.credito, true);
    for (const LancamentoPrevisao &e : d.lancamentosProprietario) {
        BlocoResumo &b = e.repassado ? r.proprietarioRepassados : r.proprietarioNaoRepassados;
        if (e.semTaxa) {
            somar(b, e.valor, e.credito, false);
        } else if (e.comTaxa) {
            const Currency v = ValorLancamentoComTaxa(e);
            somar(b, e.credito ? v : -v, e.credito, false);
        }
    }
    for (const ProgramadoPrevisao &p : d.programados) {
        const bool repassa = Aparado(p.repassar) == S;
        // LLP_REPASSAR <> 'S': an empty one is in neither block.
        const bool naoRepassa = !p.repassar.isNull() && !repassa;
        if (repassa && (p.locProp == u"L" || p.locProp == u"P")) {
            somar(r.locatarioRepassados, p.valor, p.credito, true);
            somar(r.proprietarioRepassados, p.valor, p.credito, false);
        } else if (naoRepassa && p.locProp == u"L") {
            somar(r.locatarioNaoRepassados, p.valor, p.credito, true);
        } else if (naoRepassa && p.locProp == u"P") {
            somar(r.proprietarioNaoRepassados, p.valor, p.credito, false);
        }
    }
    r.locatarioNaoRepassados.liquido += taxasBancarias;
    r.locatarioNaoRepassados.debito += taxasBancarias;
    return r;
}

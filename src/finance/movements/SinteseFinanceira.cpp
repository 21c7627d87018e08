/*
 * Turns the rental records of a period into a report of one line per rental and reference month,
 * with subtotals. LerLocacoesSintese first reads the rentals' names, cities and charging terms
 * into a hash keyed by rental code. GerarSintese takes that hash with the records and works in
 * memory: it groups the records, adds up the tenant's and the owner's sides, settles the due date,
 * then sorts the lines and totals them. The totals rest on the sort, so the two steps can't change
 * places.
 */
#include "finance/movements/SinteseFinanceira.h"

#include "common/library/FuncoesTexto.h"
#include "platform/data/SqlQuery.h"
#include "receipt_run/ExecucaoComum.h"
#include "receipt_run/RegrasMes.h"

#include <map>

QHash<int, LocacaoSintese> LerLocacoesSintese(const QSqlDatabase &db, const QList<int> &locacoes)
{
    QHash<int, LocacaoSintese> r;
    if (locacoes.isEmpty())
        return r;
    const QSet<int> pedidas(locacoes.cbegin(), locacoes.cend());
    QList<QVariant> codigos;
    for (int c : pedidas)
        codigos.append(c);
    // A long list is read whole.
    if (codigos.size() > 1000)
        codigos.clear();
    // The properties with co-owners are read beforehand in one select, so the rental rows below
    // need just a set lookup instead of a query for each rental.
    QSet<int> comParticipantes;
    LerEmBlocos(db, QStringLiteral("select distinct IP_IMOVEL from IMOVELPARTICIPANTES where IP_IMOVEL > 0"), QString(), {}, QString(),
                [&](const SqlQuery &q) { comParticipantes.insert(q.value(0).toInt()); });
    LerEmBlocos(db,
                QStringLiteral("select LO.LO_CODIGO, CL.CL_NOME, CI.CI_NOME, CI.CI_ESTADO, LO.LO_TIPOCOBRANCA, LO.LO_COBRARTAXABANCARIA, "
                               "CL2.CL_NOME as PROPRIETARIO, IM.IM_CODIGO, LO.LO_DIAPGTOLOC, LO.LO_COBRAALUGUELANTECIPADO from LOCACOES LO "
                               "left outer join CLIENTES CL on CL.CL_CODIGO = LO.LO_LOCATARIO "
                               "left outer join IMOVEIS IM on IM.IM_CODIGO = LO.LO_IMOVEL "
                               "left outer join CLIENTES CL2 on CL2.CL_CODIGO = IM.IM_PROPIETARIO "
                               "left outer join BAIRROS BA on BA.BA_CODIGO = IM.IM_BAIRRO "
                               "left outer join CIDADES CI on CI.CI_CODIGO = BA.BA_CIDADE where LO.LO_CODIGO > 0"),
                QStringLiteral("LO.LO_CODIGO"), codigos, QString(), [&](const SqlQuery &q) {
                    // When the code list was cleared above, rentals nobody asked for come back
                    // too; they are dropped here so the result holds requested codes only.
                    if (!pedidas.contains(q.value(0).toInt()))
                        return;
                    LocacaoSintese &l = r[q.value(0).toInt()];
                    l.locatario = q.value(1).toString().trimmed();
                    l.cidade = q.value(2).toString().trimmed().toUpper();
                    l.uf = q.value(3).toString().trimmed();
                    l.tipoCobranca = q.value(4).toString().trimmed();
                    l.cobrarTaxaBancaria = q.value(5).toString().trimmed();
                    l.proprietario = q.value(6).toString().trimmed();
                    // The joins are outer, so a rental whose property is missing still gives a
                    // row, with a null IM_CODIGO, and counts as having no co-owners.
                    l.participantes = !q.value(7).isNull() && comParticipantes.contains(q.value(7).toInt());
                    l.diaPgtoLoc = q.value(8).isNull() ? 0 : q.value(8).toInt();
                    l.antecipado = q.value(9).toString().trimmed() == u"S";
                });
    return r;
}

namespace {

// Keeps the later date in `d`. An invalid `outra` changes nothing and an invalid `d` gives way to
// the first valid date, so a variable that starts empty ends as the latest date seen, or stays
// invalid when there was none.
void Maior(QDate &d, const QDate &outra)
{
    if (outra.isValid() && (!d.isValid() || outra > d))
        d = outra;
}

Currency V(const std::optional<Currency> &v) { return v.value_or(Currency()); }
Currency Abs(Currency v) { return v < Currency() ? -v : v; }

} // namespace

Sintese GerarSintese(const QList<Movimento> &movimentos, const QHash<int, LocacaoSintese> &locacoes, const ParametrosSintese &p)
{
    // The rental records by rental and month, in the order they came.
    std::map<std::pair<int, QString>, QList<const Movimento *>> grupos;
    // The groups hold pointers into `movimentos`, which must stay unchanged while they are in use.
    // The map runs by rental and then by the month's text, an order that the stable sort below
    // keeps between equal lines.
    for (const Movimento &m : movimentos)
        if (m.informacoesSobre == u"LOCACAO")
            grupos[{m.codigo, m.mesRef}].append(&m);
    const QString cidadeEscolhida = RemoveAcentos(p.cidade.trimmed().toUpper());
    ConfiguracaoRecibos cfg;
    cfg.diaPgtoLoc = p.diaPgtoLoc;
    Sintese s;
    for (const auto &[chave, linhas] : grupos) {
        const auto &[locacao, mes] = chave;
        // A rental absent from the hash gives a default entry: its line still comes out, with
        // empty names, unless a city was chosen, since an empty city matches none.
        const LocacaoSintese loc = locacoes.value(locacao);
        if (!cidadeEscolhida.isEmpty() && RemoveAcentos(loc.cidade) != cidadeEscolhida)
            continue;
        QDate vencimento, outro, recebimento, pagamento;
        Currency esperado, recebido, pendente, esperadoProp, pago, aPagar;
        bool aberto = false;
        for (const Movimento *m : linhas) {
            const QString estado = m->dadosDeLocPro();
            // The owner's code tells the two sides apart: a record without one counts for the
            // tenant, a record with one for the owner.
            if (!m->codigoProprietario) {
                // A received item other than the rent dates the line only when nothing else does.
                if (estado != u"RECEBIDO" || m->tipoItem == u"A")
                    Maior(vencimento, m->dataVencimento);
                else
                    Maior(outro, m->dataVencimento);
                Maior(recebimento, m->dataPgto);
                if (estado == u"RECEBER") {
                    pendente += V(m->valorReceberPagar);
                    esperado += V(m->valorEsperado);
                    aberto = true;
                } else if (estado == u"RECEBIDO") {
                    recebido += V(m->valorRecebidoPago);
                    esperado += V(m->valorEsperado);
                }
            } else {
                Maior(pagamento, m->dataPgto);
                if (estado == u"PAGAR") {
                    aPagar += V(m->valorReceberPagar);
                    esperadoProp += V(m->valorEsperado);
                } else if (estado == u"PAGO") {
                    pago += V(m->valorRecebidoPago);
                    esperadoProp += V(m->valorEsperado);
                }
            }
        }
        LinhaSintese l;
        l.mesRef = mes;
        if (!vencimento.isValid())
            vencimento = outro;
        if (!vencimento.isValid()) {
            // Owner rows only: the tenant's due date by the contract's pay day.
            ContratoRecibo c;
            c.codigo = locacao;
            c.diaPgtoLoc = loc.diaPgtoLoc;
            c.antecipado = loc.antecipado;
            vencimento = VencimentoLocatario(c, cfg, mes);
        }
        // Both ends of the period count: for 1 to 31 March, a line due on 31 March is in group 1
        // and one due on 1 April in group 2.
        l.grupo = vencimento >= p.de && vencimento <= p.ate ? 1 : 2;
        l.locImov = locacao;
        l.locatario = loc.locatario;
        l.cidade = loc.cidade.left(20);
        l.uf = loc.uf;
        // A boleto's fee and postage are owed by the tenant, never received.
        Currency cobranca;
        // The charge needs at least one record still to be received. Any value other than "N" adds
        // it, an empty one included.
        if (aberto && loc.tipoCobranca == u"B" && loc.cobrarTaxaBancaria != u"N")
            cobranca = p.taxaBancaria + p.porte;
        l.lRecebido = recebido;
        l.lPendente = pendente.isZero() ? Currency() : pendente + cobranca;
        // With 1000 expected and open, a fee of 3 and postage of 2, pending and total are both
        // 1005. With nothing expected, the total is received plus pending, and pending already
        // carries the charge, so it isn't added again.
        l.lTotal = !esperado.isZero() ? esperado + cobranca : l.lRecebido + l.lPendente;
        // The sign goes after the sum, so opposite entries offset each other first: -800 and 50
        // show as 750.
        l.pPago = Abs(pago);
        l.pPagar = Abs(aPagar);
        l.pTotal = Abs(esperadoProp);
        l.lVencimento = vencimento;
        l.lDataPgto = recebimento;
        l.pDataPgto = pagamento;
        l.proprietario = loc.proprietario;
        l.participante = loc.participantes ? QStringLiteral("S") : QStringLiteral("N");
        s.linhas.append(l);
    }
    std::stable_sort(s.linhas.begin(), s.linhas.end(), [](const LinhaSintese &a, const LinhaSintese &b) {
        return std::tie(a.cidade, a.grupo, a.locatario) < std::tie(b.cidade, b.grupo, b.locatario);
    });
    // A new total starts whenever the city or group differs from the last one's, which gives one
    // total for each pair because the sort put equal pairs together. The cities were already cut
    // to 20 characters, so two that agree up to there share a total.
    for (const LinhaSintese &l : s.linhas) {
        if (s.totais.isEmpty() || s.totais.last().cidade != l.cidade || s.totais.last().grupo != l.grupo)
            s.totais.append({l.cidade, l.grupo, {}, {}, {}, {}});
        TotalCidade &t = s.totais.last();
        t.lRecebido += l.lRecebido;
        t.lReceber += l.lPendente;
        t.pPago += l.pPago;
        t.pPagar += l.pPagar;
    }
    return s;
}

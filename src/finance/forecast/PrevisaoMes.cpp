/*
 * Turns the rows of an open data set into the month's forecast in two passes. The first walks the
 * rows and keeps three lists in step: the contract figures, the printed line and the property
 * code. The month's data is then read once for the whole list, and the second pass calculates line
 * i from entry i of each list while adding to its owner group and the totals.
 */
#include "finance/forecast/PrevisaoMes.h"

#include "platform/data/DataSet.h"
#include "platform/data/SqlQuery.h"
#include "receipt_run/ExecucaoComum.h"

#include <QSet>

void SomasPrevisao::somar(const PrevisaoLocacaoMes &p)
{
    ++linhas;
    valorLocatario += p.ValorLocatario;
    valores += p.ValorPrevisto;
    lancamentosLocatario += p.LancamentosLocatario;
    // The total starts from ValorPrevisto, not ValorLocatario, so it need not equal the two tenant
    // columns added up.
    totalLocatario += p.TotalLocatario();
    taxas += p.ValorTaxa;
    lancamentosProprietario += p.LancamentosProprietario;
    totalProprietario += p.TotalProprietario();
    // Already inside LancamentosLocatario; kept apart for the summary, not to be added to the
    // totals again.
    taxasBancarias += p.TaxaBancaria;
}

namespace {

// Participants of each property, in one grouped count; a failure leaves the
// marker off.
QHash<int, int> Participantes(const QSqlDatabase &db, const QSet<int> &imoveis)
{
    QHash<int, int> n;
    if (imoveis.isEmpty())
        return n;
    QList<QVariant> codigos;
    for (int i : imoveis)
        codigos.append(i);
    try {
        LerEmBlocos(db, QStringLiteral("select IP_IMOVEL, count(*) as N from IMOVELPARTICIPANTES where IP_IMOVEL > 0"),
                    QStringLiteral("IP_IMOVEL"), codigos, QStringLiteral(" group by IP_IMOVEL"), [&n](const SqlQuery &q) {
                        n.insert(q.value(QStringLiteral("IP_IMOVEL")).toInt(), q.value(QStringLiteral("N")).toInt());
                    });
    } catch (const std::exception &) {
        // An earlier block may have filled part of the map; a partial count would mark some
        // properties and miss others.
        n.clear();
    }
    return n;
}

} // namespace

PrevisaoMes CalcularPrevisaoMes(const QSqlDatabase &db, ds::DataSet &locacoes, const QString &mes, const OpcoesPrevisao &opcoes)
{
    PrevisaoMes r;
    r.mes = mes;
    QList<LocacaoPrevisao> lidas;
    QList<int> imoveisDasLinhas;
    QSet<int> imoveis;
    const auto texto = [&locacoes](const char *campo) { return locacoes.field(QString::fromLatin1(campo)).asString().trimmed(); };
    for (locacoes.first(); !locacoes.eof(); locacoes.next()) {
        lidas.append(LocacaoPrevisao::DaLinha(locacoes));
        LinhaPrevisao linha;
        linha.codigo = lidas.last().codigo;
        linha.proprietario = texto("CL_NOME_1");
        linha.locatario = texto("CL_NOME");
        linha.diaLocatario = texto("LO_DIAPGTOLOC");
        linha.diaProprietario = texto("LO_DIAPGTOPROP");
        r.linhas.append(linha);
        const int imovel = locacoes.field(QStringLiteral("IM_CODIGO")).asInteger();
        imoveisDasLinhas.append(imovel);
        imoveis.insert(imovel);
    }
    locacoes.first();

    const DadosPrevisao dados = DadosPrevisao::Ler(db, mes, lidas);
    const QHash<int, int> participantes = Participantes(db, imoveis);
    for (qsizetype i = 0; i < r.linhas.size(); ++i) {
        LinhaPrevisao &linha = r.linhas[i];
        linha.p = CalcularPrevisaoLocacaoMes(lidas.at(i), dados, opcoes);
        linha.variosProprietarios = participantes.value(imoveisDasLinhas.at(i)) > 1;
        // A group is a run of equal neighbours: owners A, A, B, A give three groups, so one sum
        // per owner needs the rows in owner order.
        if (i == 0 || linha.proprietario != r.linhas.at(i - 1).proprietario)
            r.grupos.append({linha.proprietario, {}});
        linha.grupo = int(r.grupos.size()) - 1;
        r.grupos.last().somas.somar(linha.p);
        r.totais.somar(linha.p);
    }
    r.resumo = CalculaResumoLancamentos(dados, r.totais.taxasBancarias);
    return r;
}

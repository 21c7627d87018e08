/*
 * Turns one set of report choices into the query text that a report runs. Sql asks Condicao for
 * the where part and Ordem for the sort column, then lays both over the base query. The report
 * type steers all of it: it decides which criteria count, which captions the order items get and
 * which column table they index. A refused date stops the chain and comes back through the result
 * argument.
 */
#include "properties/reports/ConsultaRelatorioImoveis.h"

#include "common/forms/CadastroPai.h"

namespace {

using C = ConsultaRelatorioImoveis;

// The order columns by item: "Valid Pauta", "Agenciador" with "Captação",
// every other type.
const char *const OrdemValidPauta[] = {"IM_CODIGO", "CL_NOME", "CO_NOME", "IM_DATAVALIDADEPAUTA", "IM_VALORESPVENDA"};
const char *const OrdemCaptacao[] = {"IM_CODIGO", "IM_ENDERECO", "CO_NOME", "IM_VALORESPVENDA", "IM_VALORESPLOCACAO"};
const char *const OrdemGeral[] = {"IM_CODIGO", "IM_ENDERECO", "CL_NOME", "IM_VALORESPVENDA", "IM_VALORESPLOCACAO"};

} // namespace

QStringList ConsultaRelatorioImoveis::ItensOrdem(Tipo tipo, bool captacao)
{
    // These captions name items 2 to 5, so caption n stands for entry n + 1 of the type's column
    // table. Entry 0 is the code and has no caption here.
    if (tipo == ValidPauta)
        return {QStringLiteral("Vendedor"), QStringLiteral("Agênciador"), QStringLiteral("Validade"), QStringLiteral("Valor")};
    return {QStringLiteral("&Endereço"), tipo == Agenciador && captacao ? QStringLiteral("Agenciador") : QStringLiteral("&Proprietário"),
            QStringLiteral("Valor &Venda"), QStringLiteral("Valor &Locação")};
}

bool ConsultaRelatorioImoveis::PorAgenciador() const
{
    return tipo == ValidPauta || (tipo == Agenciador && captacao);
}

QString ConsultaRelatorioImoveis::Condicao(ResultadoFiltro *recusa) const
{
    QStringList partes;
    static const char *const Status[] = {"IM.IM_STATUS = 'D'", "IM.IM_STATUS = 'L'", "IM.IM_STATUS = 'V'"};
    if (status != TodosStatus)
        partes << QString::fromLatin1(Status[status]);
    if (oferta == OfertaLocacao)
        partes << QStringLiteral("IM.IM_OFERTA_LOCACAO = 'S'");
    else if (oferta == OfertaVenda)
        partes << QStringLiteral("IM.IM_OFERTA_VENDA = 'S'");
    if (PorAgenciador() && agenciador > 0)
        partes << QStringLiteral("(IM.IM_AGENCIADOR = %1)").arg(agenciador);
    MontagemFiltro datas;
    if (!datas.faixa({QStringLiteral("Data Cadastro"), QStringLiteral("IM_DATACADASTRO"), QStringLiteral("Data Cadastro")}, dataDe, dataAte,
                     MontagemFiltro::Valor::Data)) {
        if (recusa)
            *recusa = datas.resultado();
        return {};
    }
    if (const ResultadoFiltro r = datas.resultado(); r.estado == ResultadoFiltro::Montado)
        partes << r.filtroSQL;
    // IPTU counts for Relacao alone, so a choice left over from that type does not narrow another
    // report.
    if (tipo == Relacao && iptu == IsentoSim)
        partes << QStringLiteral("IM.IM_ALUGUELSEMIPTU = 'S'");
    else if (tipo == Relacao && iptu == IsentoNao)
        partes << QStringLiteral("IM.IM_ALUGUELSEMIPTU <> 'S'");
    return partes.join(QStringLiteral(" and "));
}

QString ConsultaRelatorioImoveis::Ordem() const
{
    const char *const *ordens = tipo == ValidPauta ? OrdemValidPauta : tipo == Agenciador && captacao ? OrdemCaptacao : OrdemGeral;
    // The bound keeps a bad index inside the five entries: 7 sorts by the last column, -1 by the
    // code.
    return QString::fromLatin1(ordens[qBound(0, ordem, 4)]);
}

QString ConsultaRelatorioImoveis::Sql(const QString &base, ResultadoFiltro *recusa) const
{
    ResultadoFiltro r;
    const QString condicao = Condicao(&r);
    // A refused date and a choice without conditions both give an empty text, so only the state
    // tells them apart. Without this test a bad date would run the base query unfiltered.
    if (r.estado == ResultadoFiltro::Invalido) {
        if (recusa)
            *recusa = r;
        return {};
    }
    const QString sql = condicao.isEmpty() ? base : ControleCadastro::ComCondicao(base, condicao);
    return ControleCadastro::OrdenadoPor(sql, Ordem());
}

QString ItemAgenciador(int codigo, const QString &nome)
{
    // Four is a minimum width: 7 becomes 0007, while 12345 keeps its five digits.
    return u' ' + QStringLiteral("%1").arg(codigo, 4, 10, QLatin1Char('0')) + QStringLiteral(" - ") + nome;
}

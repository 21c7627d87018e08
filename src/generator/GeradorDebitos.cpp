#include "generator/GeradorDebitos.h"

#include "common/library/FuncoesData.h"
#include "common/library/ValorExtenso.h"
#include "documents/PreenchimentoDocumento.h"
#include "generator/GeradorLocacao.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Dialogos.h"

#include <stdexcept>

namespace {

QString Mostrado(const ds::DataSet &d, const QString &coluna)
{
    const ds::Field *f = d.findField(coluna);
    return f ? f->displayText() : QString();
}

Currency Valor(const ds::DataSet &d, const QString &coluna)
{
    const ds::Field *f = d.findField(coluna);
    return f ? Currency::fromVariant(f->value()) : Currency();
}

void PreencherRecibo(const ContextoDocumento &ctx, const ds::DataSet &recibo)
{
    const ds::Field *pagamento = recibo.findField(QStringLiteral("RL_DATAPGTO"));
    const QDate data = pagamento ? pagamento->asDate() : QDate();
    ctx.Substituir(QStringLiteral("@datapagamento@"),
                   data.isValid() ? DataPorExtenso(data.toString(QStringLiteral("dd/MM/yyyy"))) : QString());
    const Currency pago = Valor(recibo, QStringLiteral("RL_VALORPAGO"));
    ctx.Substituir(QStringLiteral("@valorpago@"), pago.toBr());
    ctx.Substituir(QStringLiteral("@valorpagoext@"), ValorPorExtenso(pago, true));
    ctx.Substituir(QStringLiteral("@mesreferencia@"), Mostrado(recibo, QStringLiteral("RL_MESREF")));
    ctx.Substituir(QStringLiteral("@banco@"), Mostrado(recibo, QStringLiteral("BN_DESCRICAO")));
    ctx.Substituir(QStringLiteral("@agencia@"), Mostrado(recibo, QStringLiteral("CL_AGENCIA")));
    ctx.Substituir(QStringLiteral("@conta@"), Mostrado(recibo, QStringLiteral("CL_CONTA")));
    ctx.Substituir(QStringLiteral("@chequenome@"), Mostrado(recibo, QStringLiteral("CL_CHEQUENOME")));
    ctx.Substituir(QStringLiteral("@titularconta@"), ctx.Nome(Mostrado(recibo, QStringLiteral("CL_TITULARCONTA"))));
}

// Each list is one replacement, its items one paragraph each: a value can
// never meet the placeholder again.
void PreencherItens(const ContextoDocumento &ctx, ds::DataSet &itens)
{
    QStringList descricoes, vencimentos, valores, pagos, taxas;
    for (itens.first(); !itens.eof(); itens.next()) {
        const Currency valor = Valor(itens, QStringLiteral("DRL_VALOR"));
        const Currency pago = Valor(itens, QStringLiteral("DRL_VALORPAGO"));
        const Currency diferenca = valor - pago;
        descricoes << Mostrado(itens, QStringLiteral("DRL_DESCRICAO"));
        vencimentos << Mostrado(itens, QStringLiteral("DRL_VENCIMENTO"));
        valores << valor.toBr();
        pagos << pago.toBr();
        taxas << (diferenca < Currency() ? -diferenca : diferenca).toBr();
    }
    const QString paragrafo = QStringLiteral("\r");
    ctx.Substituir(QStringLiteral("@descricoesitens@"), descricoes.join(paragrafo));
    ctx.Substituir(QStringLiteral("@vencimentositens@"), vencimentos.join(paragrafo));
    ctx.Substituir(QStringLiteral("@valoresitens@"), valores.join(paragrafo));
    ctx.Substituir(QStringLiteral("@valorespagositens@"), pagos.join(paragrafo));
    ctx.Substituir(QStringLiteral("@taxaadmitens@"), taxas.join(paragrafo));
}

const QString SemRecibos = QStringLiteral("Modelo com dados de Debitos devem ser gerados a partir dos recibos!");

} // namespace

PreenchimentoRegistro PreenchimentoDebitos(FonteDebitos fonte)
{
    return [fonte](const ContextoDocumento &ctx, const ds::DataSet &recibo) {
        if (!fonte.itens || !fonte.contratos)
            throw std::logic_error(SemRecibos.toStdString());
        const QVariant locacao = recibo.field(QStringLiteral("RL_LOCACAO")).value();
        if (!fonte.contratos->locate(QStringLiteral("LO_CODIGO"), locacao))
            throw std::runtime_error(QStringLiteral("A locação %1 do recibo não está entre as locações do documento.")
                                         .arg(locacao.toString())
                                         .toStdString());
        if (fonte.filtrarItens)
            fonte.filtrarItens();
        const ds::DataSet &contrato = *fonte.contratos;
        PreencherRecibo(ctx, recibo);
        PreencherItens(ctx, *fonte.itens);
        PreencherDadosLocacao(ctx, contrato);
        PreencherMesesContrato(ctx, contrato);
        PreencherReajuste(ctx, locacao.toInt());
        const PessoaDocumento dono = ProprietarioLocacao(contrato);
        PreencherValoresPessoa(ctx, PapelPessoa::Proprietario(), dono);
        PreencherQualificacao(ctx, PapelPessoa::Proprietario(), dono);
        PreencherPartesLocacao(ctx, contrato, dono, LocatarioLocacao(contrato), PapelPessoa::FiadorDebito());
    };
}

PreenchimentoRegistro PreenchimentoDebitosSemRecibos()
{
    return PreenchimentoDebitos({});
}

bool RecibosProntos(ds::DataSet &recibos, ds::DataSet &contratos)
{
    if (recibos.recordCount() == 0) {
        Dialogos::MessageBox(QStringLiteral("Não há recibos para gerar o documento."),
                             QStringLiteral("Atenção (Documentos)"), Dialogos::MB_ICONWARNING);
        return false;
    }
    const ds::Bookmark atual = recibos.bookmark();
    QString ausente;
    for (recibos.first(); !recibos.eof() && ausente.isEmpty(); recibos.next()) {
        const QVariant locacao = recibos.field(QStringLiteral("RL_LOCACAO")).value();
        if (!contratos.locate(QStringLiteral("LO_CODIGO"), locacao))
            ausente = QStringLiteral("%1").arg(locacao.toInt(), 4, 10, QLatin1Char('0'));
    }
    recibos.gotoBookmark(atual);
    if (ausente.isEmpty())
        return true;
    Dialogos::MessageBox(QStringLiteral("A locação %1 de um dos recibos não está entre as locações ativas (pode estar "
                                        "arquivada).\r\rO documento não foi gerado.")
                             .arg(ausente),
                         QStringLiteral("Atenção (Documentos)"), Dialogos::MB_ICONWARNING);
    return false;
}

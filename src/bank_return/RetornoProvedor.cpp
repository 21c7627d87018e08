/*
 * Fetches the charges the payment provider lists as settled and turns each one into a block of
 * report text and a TituloRetorno for AplicarRetorno. The account's text decides the kind, and the
 * kind decides which lists TPixapay is asked for. The end of each list's period travels with the
 * titles in `chaves`; the caller applies the titles first and then passes the same LeituraProvedor
 * to GravarInicioProximaLeitura, which stores those ends as the next starts.
 */
#include "bank_return/RetornoProvedor.h"

#include "boleto/UBoletoRegistros.h"

#include "common/library/ArquivosIni.h"
#include "pix/Pixapay.h"

namespace {

const QString Separador(60, u'-');

QString Moeda(const Currency &c)
{
    return QStringLiteral("R$ ") + c.rounded2().toBr();
}

// The provider has one identifier per charge, so it serves as both `idpk` and `nossoNumero`. Only
// the two settled statuses, compared without case or outer spaces, give toRetornoLiquidado. Both
// dates are kept as text too, since DataProvedor returns null for one it can't read.
TituloRetorno Titulo(const QString &idpk, const QString &status, const Currency &valor, const Currency &recebido,
                     const QString &pagamento, const QString &vencimento)
{
    TituloRetorno t;
    t.idpk = idpk;
    t.nossoNumero = idpk;
    const QString s = status.trimmed().toUpper();
    t.ocorrencia = s == u"LIQUIDADO" || s == u"LIQUIDADO PIX" ? toRetornoLiquidado : toRetornoOutrasOcorrencias;
    t.valores.documento = valor;
    t.valores.recebido = recebido;
    t.valores.pagamento = DataProvedor(pagamento);
    t.pagamentoTexto = pagamento;
    t.vencimentoTexto = vencimento;
    t.vencimento = DataProvedor(vencimento);
    return t;
}

} // namespace

TipoContaProvedor TipoDaConta(const QString &textoConta)
{
    if (textoConta.contains(QStringLiteral("Pixapay Boleto")))
        return TipoContaProvedor::Boleto;
    if (textoConta.contains(QStringLiteral("Pixapay Pix Cobranca")))
        return TipoContaProvedor::Pix;
    return TipoContaProvedor::Nenhum;
}

QDate DataProvedor(const QString &texto)
{
    const QString t = texto.trimmed();
    // The text is cut to each format's length before parsing: the first format has 19 characters,
    // so a trailing ".123Z" is dropped and the date stays as written, with no zone conversion.
    // Date-only formats likewise ignore whatever follows their 10 characters.
    for (const char *formato : {"yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd", "dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy"}) {
        const QString f = QString::fromLatin1(formato);
        // Fractions of a second or a zone after the time are not ours to read.
        QDate d = QDateTime::fromString(t.left(f.size()), f).date();
        if (!d.isValid())
            d = QDate::fromString(t.left(f.size()), f);
        // The first format that parses decides; an implausible date ends the search with null
        // instead of trying the next format.
        if (d.isValid())
            return DataDeRetornoPlausivel(d) ? d : QDate();
    }
    return {};
}

Desfecho LerLiquidadosProvedor(int conta, TipoContaProvedor tipo, const QDateTime &de, LeituraProvedor &leitura)
{
    leitura = {};
    leitura.tipo = tipo;
    if (tipo == TipoContaProvedor::Nenhum)
        return {};
    CredenciaisPixapay credenciais;
    Desfecho d = LerCredenciaisPixapay(conta, credenciais);
    if (!d.ok())
        return d;
    TPixapay cliente(credenciais);
    // Results gather in `lida` and reach `leitura` only at the end, so a failure on the second
    // boleto list also discards the first list's titles.
    LeituraProvedor lida;
    lida.tipo = tipo;
    if (tipo == TipoContaProvedor::Pix) {
        TRetornaPixList lista;
        if (!(d = cliente.ListarPixLiquidados(de, lista)).ok())
            return d;
        const QString tracos(66, u'-');
        lida.relatorio << tracos << QStringLiteral("INFORMAÇÕES CONTIDAS NO ARQUIVO DE RETORNO DO PIXAPAY PIX COBRANÇA") << tracos;
        for (const TRetornaPix &p : lista.itens) {
            lida.relatorio << QStringLiteral("            Código(C): ") + p.Idpk << QStringLiteral("              Nome(C): ") + p.SacadoNome
                           << QStringLiteral("             Valor(C): ") + Moeda(p.Valor) << QStringLiteral("          Situação(R): ") + p.Status
                           << QStringLiteral("Data da Liquidação(R): ") + p.PagamentoData << Separador;
            lida.titulos << Titulo(p.Idpk, p.Status, p.Valor, p.ValorRecebido, p.PagamentoData, p.Vencimento);
        }
        lida.chaves << qMakePair(QStringLiteral("PIX_DATADE"), lista.pagamentoAte);
    } else {
        lida.relatorio << Separador << QStringLiteral("INFORMAÇÕES CONTIDAS NO ARQUIVO DE RETORNO DO PIXAPAY BOLETO") << Separador;
        const QPair<QString, QString> listas[] = {{SituacaoLiquidado, QStringLiteral("BOLETO_DATADE")},
                                                  {SituacaoLiquidadoPix, QStringLiteral("BOLEPIX_DATADE")}};
        // Both lists start from the same `de`, but each records its own period end under its own
        // key.
        for (const auto &[situacao, chave] : listas) {
            TRetornaBoletoList lista;
            if (!(d = cliente.ListarBoletosLiquidados(situacao, de, lista)).ok())
                return d;
            for (const TRetornoBoleto &b : lista.itens) {
                lida.relatorio << QStringLiteral("            Código(C): ") + b.Idpk << QStringLiteral("              Nome(C): ") + b.SacadoNome
                               << QStringLiteral("        Valor Doc.(C): ") + Moeda(b.Valor)
                               << QStringLiteral("       Valor Recb.(C): ") + Moeda(b.ValorRecebido)
                               << QStringLiteral("          Situação(R): ") + b.Status
                               << QStringLiteral("Data da Liquidação(R): ") + b.DataPagamento << Separador;
                lida.titulos << Titulo(b.Idpk, b.Status, b.Valor, b.ValorRecebido, b.DataPagamento, b.Vencimento);
            }
            lida.chaves << qMakePair(chave, lista.pagamentoAte);
        }
    }
    leitura = lida;
    return {};
}

void GravarInicioProximaLeitura(const LeituraProvedor &leitura)
{
    for (const auto &[chave, ate] : leitura.chaves) {
        // A list without a valid end leaves its stored start as it was, so the next read covers
        // that period again.
        if (!ate.isValid())
            continue;
        QString nada;
        // The text format must stay one that CBContaChange can parse, because the screen reads
        // this value back as its start date.
        LerGravarIniSistema(QStringLiteral("GRAVA"), TPixapay::Secao, chave, ate.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), nada);
    }
}

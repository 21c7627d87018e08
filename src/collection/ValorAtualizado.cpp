/*
 * Brings a title's value up to a given day and finds the rules for doing so. LerRegrasAtraso
 * starts from the defaults and lets one source, the rental or the collection account, overwrite
 * them through the shared Aplicar; ValorAtualizadoTitulo takes the resulting record and applies
 * the fine first, then the interest on top of it. The two meet only in RegrasAtraso, so the
 * calculation itself needs no database.
 */
#include "collection/ValorAtualizado.h"

#include "collection/NossoNumero.h"
#include "common/data/ContaCobranca.h"
#include "platform/core/DecimalExato.h"
#include "platform/data/SqlQuery.h"

#include <functional>

namespace {

// The rules' sources, read by the same key whichever they are.
void Aplicar(RegrasAtraso &r, const std::function<QString(const QString &)> &texto,
             const std::function<Currency(const QString &)> &decimal, const std::function<qint64(const QString &)> &inteiro)
{
    const auto seTexto = [&](QString &destino, const char *chave) {
        const QString v = texto(QString::fromLatin1(chave)).trimmed();
        if (!v.isEmpty())
            destino = v;
    };
    // Zero and negative values are ignored, so a source cannot cancel a rule by storing 0; it
    // merely leaves what the record already held.
    const auto seDecimal = [&](Currency &destino, const char *chave) {
        const Currency v = decimal(QString::fromLatin1(chave));
        if (v > Currency())
            destino = v;
    };
    const auto seInteiro = [&](int &destino, const char *chave) {
        const qint64 v = inteiro(QString::fromLatin1(chave));
        if (v > 0)
            destino = int(v);
    };
    seTexto(r.multaForma, "MULTAFORMA");
    seTexto(r.multaAoDia, "MULTAAODIA");
    seDecimal(r.multaPerc, "MULTAPERC");
    seInteiro(r.multaDias, "MULTADIAS");
    seDecimal(r.multaPercDia, "MULTAPERCDIA");
    seInteiro(r.multaLimite, "MULTALIMITE");
    seDecimal(r.jurosMora, "JUROSMORA");
    seInteiro(r.jurosAteDia, "JUROSATEDIA");
}

} // namespace

Currency ValorAtualizadoTitulo(Currency valor, const QDate &vencimento, const QDate &hoje, const RegrasAtraso &regras)
{
    if (valor <= Currency())
        return valor;
    const qint64 dias = vencimento.daysTo(hoje);
    DecimalExato r = DecimalExato::deValor(valor);
    if (regras.multaForma == QLatin1String("1")) {
        if (dias >= regras.multaDias)
            r = r * DecimalExato::fatorDoPercentual(regras.multaPerc);
    } else if (regras.multaForma == QLatin1String("2")) {
        qint64 passos = std::max<qint64>(dias, 0);
        // With "S" and a limit of 10, a title 12 days late gets 10 compounding steps; a limit of 0
        // means no ceiling, not no fine.
        if (regras.multaAoDia == QLatin1String("S") && regras.multaLimite > 0)
            passos = std::min<qint64>(passos, regras.multaLimite);
        const DecimalExato fator = DecimalExato::fatorDoPercentual(regras.multaPercDia);
        for (qint64 i = 0; i < passos; ++i)
            r = r * fator;
    }
    // The test on jurosAteDia also guards the division in the loop: 65 days late with a period of
    // 30 gives 65 / 30 = 2 steps, and the 5 days left over add nothing.
    if (regras.jurosMora > Currency() && regras.jurosAteDia > 0 && dias > 0) {
        const DecimalExato fator = DecimalExato::fatorDoPercentual(regras.jurosMora);
        for (qint64 i = 0; i < dias / regras.jurosAteDia; ++i)
            r = r * fator;
    }
    return r.emCentavos();
}

RegrasAtraso LerRegrasAtraso(const QSqlDatabase &db, int conta, const QString &numeroDocumento)
{
    RegrasAtraso regras;
    if (const auto documento = LerNumeroDocumentoTitulo(numeroDocumento)) {
        SqlQuery q(db);
        q.setSql(QStringLiteral("select LO.LO_CODIGO, LO.LO_MULTAAPLICA, LO.LO_MULTAFORMA, LO.LO_MULTAPERC, LO.LO_MULTADIAS, "
                                "LO.LO_MULTAPERCDIA, LO.LO_MULTAAODIA, LO.LO_MULTALIMITE, LO.LO_JUROSMORA, LO.LO_JUROSATEDIA "
                                "from LOCACOES LO where LO.LO_CODIGO = :PLO_CODIGO"));
        q.setParam(QStringLiteral("PLO_CODIGO"), documento->locacao);
        q.open();
        if (!q.eof() && q.asString(QStringLiteral("LO_MULTAAPLICA")).trimmed() == QLatin1String("P")) {
            // Adds the table's prefix, so MULTAFORMA is read here as LO_MULTAFORMA while the
            // account's settings use the bare key.
            const auto coluna = [](const QString &chave) { return QStringLiteral("LO_") + chave; };
            Aplicar(
                regras, [&](const QString &c) { return q.asString(coluna(c)); },
                [&](const QString &c) { return q.asCurrency(coluna(c)); },
                [&](const QString &c) { return q.value(coluna(c)).toLongLong(); });
            // Returning here keeps the sources apart: a rule the rental leaves empty falls back to
            // the default in RegrasAtraso, not to the account's setting.
            return regras;
        }
    }
    const ConfiguracaoConta c = ConfiguracaoConta::Ler(db, conta);
    Aplicar(
        regras, [&](const QString &k) { return c.texto(k); }, [&](const QString &k) { return c.decimal(k); },
        [&](const QString &k) { return c.inteiro(k); });
    return regras;
}

/*
 * Turns one tenant entry into owner entries and inserts them directly. Gerar reads the co-owners,
 * updates the fee held in TaxaMantida, splits the value or the fee with
 * ParcelasProprietario::Partes, and writes a row for each part the options ask for. The held fee
 * is shared state: the caller passes the same object through an instalment run, so each call
 * depends on the ones before it.
 */
#include "entries/RepasseProprietarios.h"

#include "common/data/RegrasLancamentos.h"
#include "entries/ParcelasProprietario.h"
#include "platform/core/Dinheiro.h"
#include "platform/data/SqlQuery.h"

namespace RepasseProprietarios {

namespace {

constexpr int LarguraDescricao = 50;
const Currency Cem = Currency::fromInt(100);

using ParcelasProprietario::Coproprietario;

QString simNao(bool v)
{
    return v ? QStringLiteral("S") : QStringLiteral("N");
}

// Null, blank and zero all count as having no percentage of its own.
bool temPercentual(const QVariant &v)
{
    return !v.isNull() && !v.toString().trimmed().isEmpty() && !Currency::fromVariant(v).isZero();
}

// Before the rows: the run keeps the entry's own percentage and option when
// it has none yet or the entry brings another.
void manterTaxa(const Lancamento &l, TaxaMantida &m)
{
    // Percentages are compared as formatted text, so 10 and 10.00 are equal. With "10" held, an
    // entry at 8 changes it to "8" and an entry without one leaves "10"; if nothing is held yet,
    // such an entry sets "0".
    const QString proprio = temPercentual(l.taxaPercentual) ? PercentualGeral(Currency::fromVariant(l.taxaPercentual)) : QString();
    if (m.percentual.isEmpty() || (!proprio.isEmpty() && proprio != m.percentual))
        m.percentual = proprio.isEmpty() ? QStringLiteral("0") : proprio;
    if (m.opcao.isEmpty() || (!l.taxaOpcao.isEmpty() && l.taxaOpcao != m.opcao))
        m.opcao = l.taxaOpcao;
}

// The fee percentage of a fee-only row: the entry's own, else the run's, else 0.
Currency percentualTaxa(const Lancamento &l, const TaxaMantida &m)
{
    if (temPercentual(l.taxaPercentual))
        return Currency::fromVariant(l.taxaPercentual);
    // The held text uses a decimal comma, hence parseBr; unreadable text gives zero.
    return Currency::parseBr(m.percentual).value_or(Currency());
}

QList<Coproprietario> coproprietarios(const QSqlDatabase &db, int imovel, const Opcoes &o, Currency &somaTodos)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select IP_CLIENTE, IP_PERCENTUAL from IMOVELPARTICIPANTES where IP_IMOVEL = :PIMOVEL order by IP_CLIENTE"));
    q.setParam(QStringLiteral("PIMOVEL"), imovel);
    q.open();
    QList<Coproprietario> lista;
    for (; !q.eof(); q.next()) {
        const Coproprietario c{q.value(0).toInt(), Currency::fromVariant(q.value(1))};
        // The sum takes in co-owners who are left out of the list. With shares of 30 and 20 and
        // only the second chosen, the list holds one while the sum is 50.
        somaTodos += c.percentual;
        if (o.dividir || c.cliente == o.codigoParticipante)
            lista << c;
    }
    return lista;
}

} // namespace

QString PercentualGeral(Currency percentual)
{
    QString t = percentual.toSql(4);
    // Stops at the decimal separator, so "60.0000" becomes "60" and not "6", while "33.3400"
    // becomes "33.34" before the comma is put in.
    while (t.contains(u'.') && (t.endsWith(u'0') || t.endsWith(u'.')))
        t.chop(1);
    return t.replace(u'.', u',');
}

QList<int> Gerar(const QSqlDatabase &db, const Lancamento &l, int imovel, const Opcoes &o, TaxaMantida &mantida)
{
    QList<int> codigos;
    // A single co-owner asked for without a code writes nothing and leaves the held fee unchanged.
    if (o.participante && o.codigoParticipante <= 0)
        return codigos;
    Currency somaTodos;
    const QList<Coproprietario> lista = o.dividir || o.participante ? coproprietarios(db, imovel, o, somaTodos) : QList<Coproprietario>();
    const bool haCoproprietarios = !lista.isEmpty();
    const Currency parteprincipal = haCoproprietarios ? Cem - somaTodos : Cem;

    // Must be read before manterTaxa, which always leaves a percentage behind; textoTaxa needs to
    // know whether one was held earlier.
    const bool haviaTaxaMantida = !mantida.percentual.isEmpty();
    manterTaxa(l, mantida);

    // Writes one row with a key of its own. An invalid participante marks the main owner's row:
    // LP_DIVIDIRPART becomes "N" and no co-owner is stored.
    const auto inserir = [&](const QString &descricao, Currency valor, const QVariant &participante) {
        const int codigo = ChaveLancPro(db);
        SqlQuery q(db);
        q.setSql(QStringLiteral(
            "insert into LANCPRO (LP_CODIGO, LP_LANCIMOVEL, LP_COMGARANTIA, LP_LOCACAO, LP_TIPO, LP_GRUPO, LP_DESCRICAO, LP_VALOR, "
            "LP_DEBCRED, LP_VENCIMENTO, LP_MESREF, LP_GARANTIA, LP_OBS, LP_CODLANCREPASSE, LP_LANCLOC, LP_DIVIDIRPART, LP_PARTICIPANTE, "
            "LP_TAXAADM, LP_TAXAADMSO, LP_TAXAADMPORCENTAGEM, LP_TAXAADMOPCAO, LP_LANCARDIMOB, LP_REPASSARPARA) values (:CODIGO, 'N', "
            ":COMGARANTIA, :LOCACAO, :TIPO, :GRUPO, :DESCRICAO, :VALOR, :DEBCRED, :VENCIMENTO, :MESREF, 0, :OBS, :REPASSE, :LANCLOC, "
            ":DIVIDIR, :PARTICIPANTE, :TAXAADM, :TAXAADMSO, :PERCENTUAL, :OPCAO, :DIMOB, 'LOCATARIO')"));
        q.setParam(QStringLiteral("CODIGO"), codigo);
        q.setParam(QStringLiteral("COMGARANTIA"), simNao(o.comGarantia));
        q.setParam(QStringLiteral("LOCACAO"), l.locacao);
        q.setParam(QStringLiteral("TIPO"), l.tipo);
        // A group of zero or less is stored as null.
        q.setParam(QStringLiteral("GRUPO"), l.grupo.toInt() > 0 ? l.grupo : QVariant());
        q.setParam(QStringLiteral("DESCRICAO"), descricao.left(LarguraDescricao));
        q.setParam(QStringLiteral("VALOR"), valor.toVariant());
        // A fee-only row is always a debit; otherwise the tenant's direction is reversed, "C" to
        // "D" and anything else to "C".
        q.setParam(QStringLiteral("DEBCRED"), o.apenasTaxa || l.debCred == u"C" ? QStringLiteral("D") : QStringLiteral("C"));
        q.setParam(QStringLiteral("VENCIMENTO"), l.vencimento);
        q.setParam(QStringLiteral("MESREF"), l.mesRef);
        q.setParam(QStringLiteral("OBS"), l.obs);
        q.setParam(QStringLiteral("REPASSE"), l.codigoRepasse);
        q.setParam(QStringLiteral("LANCLOC"), l.codigo);
        q.setParam(QStringLiteral("DIVIDIR"), simNao(participante.isValid()));
        q.setParam(QStringLiteral("PARTICIPANTE"), participante);
        q.setParam(QStringLiteral("TAXAADM"), simNao(o.cobrarTaxa));
        q.setParam(QStringLiteral("TAXAADMSO"), simNao(o.apenasTaxa));
        q.setParam(QStringLiteral("PERCENTUAL"), Currency::parseBr(mantida.percentual).value_or(Currency()).toVariant());
        q.setParam(QStringLiteral("OPCAO"), mantida.opcao.isEmpty() ? QVariant() : QVariant(mantida.opcao));
        q.setParam(QStringLiteral("DIMOB"), simNao(o.dimob));
        q.execSql();
        codigos << codigo;
    };
    // The fee-only text of a row, with the percentage it charges.
    const auto textoTaxa = [&](bool principal) {
        const QString base = QStringLiteral("Taxa Adm (") + l.descricao;
        // The entry's own percentage comes first, matching the choice in percentualTaxa, so text
        // and amount agree.
        if (temPercentual(l.taxaPercentual))
            return base + QStringLiteral(") - (") + PercentualGeral(Currency::fromVariant(l.taxaPercentual)) + QStringLiteral("%)");
        return base + (principal && haviaTaxaMantida ? QStringLiteral(")-(") : QStringLiteral(") - (")) + mantida.percentual
               + QStringLiteral("%)");
    };
    // Fee-only rows split the fee, others the whole value. An entry of 1000.00 at 10 percent gives
    // 100.00, which a co-owner at 40 divides into 40.00 and 60.00.
    const Currency taxa = o.apenasTaxa ? percentualTaxa(l, mantida) : Cem;
    // The co-owners' shares in the list's order, then the main owner's.
    const QList<Currency> partes = ParcelasProprietario::Partes(ValorDoPercentual(l.valor, taxa), lista);

    // Skipped when a single co-owner is asked for. The main row is written first, which puts its
    // code first in the returned list.
    if (!o.participante) {
        QString descricao = l.descricao;
        if (o.apenasTaxa)
            descricao = textoTaxa(true);
        else if (haCoproprietarios)
            descricao += QStringLiteral(" - (") + PercentualGeral(parteprincipal) + QStringLiteral("%)");
        inserir(descricao, partes.last(), QVariant());
    }
    // Row i takes part i, as Partes keeps the list's order. If the chosen co-owner doesn't belong
    // to the property the list is empty and no row is written here.
    for (qsizetype i = 0; i < lista.size(); ++i) {
        const Coproprietario &c = lista.at(i);
        const QString descricao =
            o.apenasTaxa ? textoTaxa(false) : l.descricao + QStringLiteral(" - (") + PercentualGeral(c.percentual) + QStringLiteral("%)");
        inserir(descricao, partes.at(i), c.cliente);
    }
    return codigos;
}

} // namespace RepasseProprietarios

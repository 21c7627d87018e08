/*
 * Stores new tenant entries (LANCLOC) as a run of monthly instalments and works out the month and
 * due date of an entry. Gravar turns the typed columns into one default map, then for each
 * instalment copies it, sets key, date, month and link, lets DerivarNovoLancLoc complete it,
 * inserts it, and finally has RepasseProprietarios generate the owner entries. That order matters,
 * since the insert and the owner entries both read the completed map. VencimentoDoMes stands
 * apart: it reads rental and settings and writes nothing.
 */
#include "entries/GravacaoLancLoc.h"

#include "common/data/RegrasLancamentos.h"
#include "common/library/FuncoesData.h"
#include "platform/data/SqlQuery.h"

namespace GravacaoLancLoc {

namespace {

// The columns an insert writes. A key of the map that is not listed here is silently left out, and
// a listed column missing from the map is bound as an invalid QVariant.
const QStringList Colunas = {"LL_CODIGO", "LL_LOCACAO", "LL_TIPO", "LL_GRUPO", "LL_DESCRICAO", "LL_VALOR", "LL_VENCIMENTO", "LL_MESREF",
                             "LL_MULTA", "LL_OBS", "LL_DEBCRED", "LL_TAXAADMPORCENTAGEM", "LL_TAXAADMOPCAO", "LL_CODLANCREPASSE",
                             "LL_REPASSARPARA", "LL_FORNECEDOR", "LL_CONTAPAGAR"};

// Pads to at least two digits: 3 gives "03", 12 stays "12" and 100 stays "100".
QString doisDigitos(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Names and placeholders are built from the same list, so they stay in step when a column is
// added.
void inserir(const QSqlDatabase &db, const QVariantMap &l)
{
    QStringList parametros;
    for (const QString &c : Colunas)
        parametros << u':' + c;
    SqlQuery q(db);
    q.setSql(QStringLiteral("insert into LANCLOC (%1) values (%2)").arg(Colunas.join(u','), parametros.join(u',')));
    for (const QString &c : Colunas)
        q.setParam(c, l.value(c));
    q.execSql();
}

// Call it after the key is set and the columns are derived, as it copies whatever the map holds.
// Group and fee percentage stay QVariant, so an absent value remains distinguishable from 0.
RepasseProprietarios::Lancamento paraRepasse(const QVariantMap &l)
{
    RepasseProprietarios::Lancamento r;
    r.codigo = l.value(QStringLiteral("LL_CODIGO")).toInt();
    r.locacao = l.value(QStringLiteral("LL_LOCACAO")).toInt();
    r.tipo = l.value(QStringLiteral("LL_TIPO")).toString();
    r.grupo = l.value(QStringLiteral("LL_GRUPO"));
    r.descricao = l.value(QStringLiteral("LL_DESCRICAO")).toString();
    r.valor = Currency::fromVariant(l.value(QStringLiteral("LL_VALOR")));
    r.debCred = l.value(QStringLiteral("LL_DEBCRED")).toString();
    r.vencimento = l.value(QStringLiteral("LL_VENCIMENTO")).toDate();
    r.mesRef = l.value(QStringLiteral("LL_MESREF")).toString();
    r.obs = l.value(QStringLiteral("LL_OBS")).toString();
    r.taxaPercentual = l.value(QStringLiteral("LL_TAXAADMPORCENTAGEM"));
    r.taxaOpcao = l.value(QStringLiteral("LL_TAXAADMOPCAO")).toString();
    r.codigoRepasse = l.value(QStringLiteral("LL_CODLANCREPASSE")).toInt();
    return r;
}

} // namespace

Gravado Gravar(const QSqlDatabase &db, const Novo &novo)
{
    const int n = qMax(novo.parcelas, 1);
    // Number of the last instalment, for the descriptions: 3 instalments starting at 4 give 6, so
    // they read 04/06, 05/06 and 06/06.
    const int ultima = n + novo.parcelaInicial - 1;
    Gravado gravado;
    GravarComChaves(db, [&] {
        // The result and the kept fee start afresh inside the lambda, so running it again would
        // not leave codes of an earlier pass in the lists.
        gravado = {};
        RepasseProprietarios::TaxaMantida mantida;
        QVariantMap padrao = novo.colunas;
        const Currency valor = Currency::fromVariant(padrao.value(QStringLiteral("LL_VALOR")));
        // The value is stored without sign, -50 as 50; LL_DEBCRED carries the direction and is D
        // when none was typed.
        padrao.insert(QStringLiteral("LL_VALOR"), (valor < Currency() ? -valor : valor).toVariant());
        if (padrao.value(QStringLiteral("LL_DEBCRED")).toString().isEmpty())
            padrao.insert(QStringLiteral("LL_DEBCRED"), QStringLiteral("D"));
        if (padrao.value(QStringLiteral("LL_TIPO")).toString().isEmpty())
            padrao.insert(QStringLiteral("LL_TIPO"), QStringLiteral("L"));
        const QDate primeiro = padrao.value(QStringLiteral("LL_VENCIMENTO")).toDate();
        const QString descricao = padrao.value(QStringLiteral("LL_DESCRICAO")).toString();
        QString mes = padrao.value(QStringLiteral("LL_MESREF")).toString();
        for (int i = 0; i < n; ++i) {
            QVariantMap l = padrao;
            if (i > 0) {
                // Later instalments carry no fee of their own: the run keeps the first one's.
                l.remove(QStringLiteral("LL_TAXAADMPORCENTAGEM"));
                l.remove(QStringLiteral("LL_TAXAADMOPCAO"));
                mes = ProximaReferencia(mes);
            }
            l.insert(QStringLiteral("LL_CODIGO"), ChaveLancLoc(db));
            // Counted from the first date, not from the previous instalment, because addMonths
            // clamps to the month's end: 31 January, 28 February, 31 March. Chaining would stay on
            // the 28th.
            l.insert(QStringLiteral("LL_VENCIMENTO"), primeiro.addMonths(i));
            l.insert(QStringLiteral("LL_MESREF"), mes);
            if (novo.numerar && n > 1)
                l.insert(QStringLiteral("LL_DESCRICAO"), descricao + QStringLiteral(" - Parcela ") + doisDigitos(novo.parcelaInicial + i)
                                                             + u'/' + doisDigitos(ultima));
            // Each instalment gets its own link code, so deleting by link reaches that month's
            // entries and not the whole run. The code is set even when the destination is not the
            // owner.
            if (novo.repassar)
                l.insert(QStringLiteral("LL_CODLANCREPASSE"), NovoCodigoRepasse(db));
            // Must precede the insert and the reads of LL_CONTAPAGAR and LL_REPASSARPARA below,
            // which use the columns as this call leaves them.
            DerivarNovoLancLoc(l);
            inserir(db, l);
            const int codigo = l.value(QStringLiteral("LL_CODIGO")).toInt();
            gravado.codigos << codigo;
            if (l.value(QStringLiteral("LL_CONTAPAGAR")).toInt() == -1)
                gravado.contaPagar << codigo;
            if (novo.repassar && l.value(QStringLiteral("LL_REPASSARPARA")).toString() == u"PROPRIETARIO")
                gravado.proprietarios << RepasseProprietarios::Gerar(db, paraRepasse(l), novo.imovel, novo.opcoes, mantida);
        }
    });
    return gravado;
}

MesDoLancamento VencimentoDoMes(const QSqlDatabase &db, int locacao, const QString &digitado, Pagamento pagamento)
{
    MesDoLancamento r;
    r.mesRef = NormalizaReferencia(digitado);
    const bool proprietario = pagamento == Pagamento::Proprietario;
    SqlQuery q(db);
    // Selecting from the settings with the rental outer-joined still returns a row when the rental
    // does not exist; its columns are then null.
    q.setSql(QStringLiteral("select first 1 LO.%1, LO.LO_COBRAALUGUELANTECIPADO, LO.LO_DATAINICIOLOCACAO, CF.%2, LO.LO_CODIGO "
                            "from CONFIGURACOES CF left outer join LOCACOES LO on LO.LO_CODIGO = :P")
                 .arg(proprietario ? QStringLiteral("LO_DIAPGTOPROP") : QStringLiteral("LO_DIAPGTOLOC"),
                      proprietario ? QStringLiteral("CF_DIAPGTOPROP") : QStringLiteral("CF_DIAPGTOLOC")));
    q.setParam(QStringLiteral("P"), locacao);
    q.open();
    // Just the tenant's pay day insists on a rental. The other two go on with the settings' day.
    if (q.eof() || (q.value(4).isNull() && pagamento == Pagamento::Locatario))
        return r;
    // Later assignments win: fixed default, then settings, then rental, each counting only above
    // 0. Default 5, settings 8 and rental 0 give 8.
    int dia = proprietario ? 10 : 5;
    if (q.value(3).toInt() > 0)
        dia = q.value(3).toInt();
    if (q.value(0).toInt() > 0)
        dia = q.value(0).toInt();
    const QDate inicio = q.value(2).toDate();
    QDate mes = PrimeiroDiaReferencia(r.mesRef);
    // Compares with the month's last day, so a start on 10 March moves a typed February to March,
    // while a start on 15 February leaves February as typed.
    if (inicio.isValid() && mes.isValid() && inicio > mes.addMonths(1).addDays(-1)) {
        r.substituido = true;
        r.mesRef = DataParaReferencia(inicio);
        mes = PrimeiroDiaReferencia(r.mesRef);
    }
    if (!mes.isValid())
        return r;
    // Without a rental the advance flag is null, not S, so the due date falls in the next month.
    if (q.value(1).toString() != u"S" || pagamento == Pagamento::Programado)
        mes = mes.addMonths(1);
    r.vencimento = QDate(mes.year(), mes.month(), dia);
    return r;
}

} // namespace GravacaoLancLoc

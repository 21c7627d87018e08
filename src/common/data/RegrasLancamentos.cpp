/*
 * Supplies new entry keys, the transaction that protects them, the derived columns of new entries
 * and the instalments of scheduled ones. A key is only the current maximum plus one, so it has to
 * be taken inside the function given to GravarComChaves, where a collision leads to a fresh read.
 * The Derivar functions change the row in place and depend on their order of steps, because a
 * payable marked early decides the tests that follow. ParcelaProgramada touches no database and
 * works from the schedule and a month alone.
 */
#include "common/data/RegrasLancamentos.h"

#include "common/data/Contador.h"
#include "common/library/EsperaTrava.h"
#include "common/library/FuncoesData.h"
#include "platform/data/Conexao.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/SqlQuery.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr int ChaveDuplicada = -803;

const QString Imobiliaria = QStringLiteral("IMOBILIARIA");
const QString Proprietario = QStringLiteral("PROPRIETARIO");
const QString Locatario = QStringLiteral("LOCATARIO");
const QString Fornecedor = QStringLiteral("FORNECEDOR");

// One more than the largest of the columns' maxima, 1 when none is above zero.
int maiorMaisUm(const QSqlDatabase &db, std::initializer_list<const char *> consultas)
{
    int maior = 0;
    for (const char *sql : consultas) {
        SqlQuery q(db);
        q.setSql(QString::fromLatin1(sql));
        q.open();
        // An empty table yields a null maximum, which reads as 0 and leaves the other queries to
        // decide.
        maior = std::max(maior, q.value(0).toInt());
    }
    return maior + 1;
}

bool vazio(const QVariant &v)
{
    // Blank text counts as empty but a 0 does not, which is why TemCodigoRepasse tests for 0
    // separately.
    return v.isNull() || v.toString().trimmed().isEmpty();
}

QString texto(const QVariantMap &l, const char *coluna)
{
    return l.value(QLatin1String(coluna)).toString();
}

void definir(QVariantMap &l, const char *coluna, const QVariant &valor)
{
    l.insert(QLatin1String(coluna), valor);
}

// "FORNECEDOR" without a payable is to have one made: -1 marks it.
bool marcarContaAPagar(QVariantMap &l, const char *repassarPara, const char *contaPagar)
{
    if (texto(l, repassarPara) != Fornecedor || !vazio(l.value(QLatin1String(contaPagar))))
        return false;
    // From here on the payable is no longer empty, so the callers' later tests see the entry as
    // having one.
    definir(l, contaPagar, -1);
    return true;
}

} // namespace

int ChaveLancLoc(const QSqlDatabase &db)
{
    return maiorMaisUm(db, {"select max(LL_CODIGO) from LANCLOC"});
}

int ChaveLancPro(const QSqlDatabase &db)
{
    return maiorMaisUm(db, {"select max(DRP_LANCLOC) from DREPRO", "select max(LP_CODIGO) from LANCPRO"});
}

int ChaveLancPrg(const QSqlDatabase &db)
{
    return maiorMaisUm(db, {"select max(DRP_LANCPRG) from DREPRO", "select max(DRL_LANCPRG) from DRELOC",
                            "select max(LLP_CODIGO) from LANCPRG"});
}

void GravarComChaves(const QSqlDatabase &db, const std::function<void()> &gravar)
{
    constexpr int Tentativas = 3;
    // Inside a caller's transaction its snapshot would meet the same
    // collision again: the caller starts its whole save over.
    const bool propria = !Transacao::Aberta(db);
    const std::chrono::seconds limite = EsperaTrava();
    for (int tentativa = 1;; ++tentativa) {
        // Each attempt opens a new transaction, so that `gravar` sees the keys committed by
        // others. `gravar` may run up to three times and must recompute its keys and not
        // accumulate state between runs.
        Transacao t(db, limite);
        try {
            gravar();
            t.commit();
            return;
        } catch (const ErroBanco &e) {
            t.rollback();
            // A row still held after the whole limit is not waited for again.
            const bool colisao = e.codigo() == ChaveDuplicada || e.conflito();
            if (!colisao || !propria || tentativa == Tentativas)
                throw;
        }
    }
}

int NovoCodigoRepasse(const QSqlDatabase &db)
{
    return int(AvancarContador(db, QStringLiteral("CONFIGURACOES"), QStringLiteral("CF_CODLANCREPASSE")));
}

bool TemCodigoRepasse(const QVariant &codigo)
{
    return !vazio(codigo) && codigo.toString().trimmed() != QStringLiteral("0");
}

void DerivarNovoLancLoc(QVariantMap &l)
{
    marcarContaAPagar(l, "LL_REPASSARPARA", "LL_CONTAPAGAR");
    // The pass-on code outranks the payable here: an entry with both goes to PROPRIETARIO. Without
    // a code, the payable, including one just marked -1, decides between FORNECEDOR and
    // IMOBILIARIA.
    if (TemCodigoRepasse(l.value(QStringLiteral("LL_CODLANCREPASSE"))))
        definir(l, "LL_REPASSARPARA", Proprietario);
    else
        definir(l, "LL_REPASSARPARA", vazio(l.value(QStringLiteral("LL_CONTAPAGAR"))) ? Imobiliaria : Fornecedor);
}

void DerivarNovoLancPro(QVariantMap &l)
{
    marcarContaAPagar(l, "LP_REPASSARPARA", "LP_CONTAPAGAR");
    if (TemCodigoRepasse(l.value(QStringLiteral("LP_CODLANCREPASSE"))))
        definir(l, "LP_REPASSARPARA", Locatario);
    // Coming after the pass-on test, this overrides it: unlike in DerivarNovoLancLoc, the payable
    // wins when both are present.
    if (!vazio(l.value(QStringLiteral("LP_CONTAPAGAR"))))
        definir(l, "LP_REPASSARPARA", Fornecedor);
    // A debit with no destination stays without one; other entries fall to IMOBILIARIA.
    if (texto(l, "LP_REPASSARPARA").isEmpty() && texto(l, "LP_DEBCRED") != QStringLiteral("D"))
        definir(l, "LP_REPASSARPARA", Imobiliaria);
}

void DerivarNovoLancPrg(QVariantMap &l)
{
    // A payable just marked ends the derivation, leaving LLP_REPASSAR as typed.
    if (marcarContaAPagar(l, "LLP_REPASSARPARA", "LLP_CONTAPAGAR"))
        return;
    const QString para = texto(l, "LLP_REPASSARPARA");
    // The two columns are brought into line in either direction: a PROPRIETARIO destination sets
    // the flag, while a flag set without it picks the destination from the side in LLP_LOCPROP.
    if (para == Proprietario)
        definir(l, "LLP_REPASSAR", QStringLiteral("S"));
    else if (texto(l, "LLP_REPASSAR") == QStringLiteral("S"))
        definir(l, "LLP_REPASSARPARA", texto(l, "LLP_LOCPROP") == QStringLiteral("L") ? Proprietario : Locatario);
}

LancamentoProgramado LancamentoProgramado::DoRegistro(const QVariantMap &c)
{
    LancamentoProgramado p;
    p.mesAnoIni = c.value(QStringLiteral("LLP_MESANOINI")).toString();
    // A missing or null count reads as 0, replacing the default of 1, and ParcelaProgramada then
    // yields nothing.
    p.quantParc = c.value(QStringLiteral("LLP_QUANTPARC")).toInt();
    p.vencimento = c.value(QStringLiteral("LLP_VENCIMENTO")).toDate();
    p.valor = Currency::fromVariant(c.value(QStringLiteral("LLP_VALOR")));
    p.descricao = c.value(QStringLiteral("LLP_DESCRICAO")).toString();
    p.controleParcelas = c.value(QStringLiteral("LLP_CONTRPARC")).toString() == QStringLiteral("S");
    return p;
}

std::optional<ParcelaDeProgramado> ParcelaProgramada(const LancamentoProgramado &p, const QString &mesRef)
{
    const QDate inicio = PrimeiroDiaReferencia(p.mesAnoIni);
    const QDate mes = PrimeiroDiaReferencia(mesRef);
    if (!inicio.isValid() || !mes.isValid())
        return std::nullopt;
    // Counts months from 1: a start in 11/23 and a reference of 02/24 give 12 + 2 - 11 + 1 = 4,
    // the fourth instalment.
    const int k = (mes.year() - inicio.year()) * 12 + mes.month() - inicio.month() + 1;
    if (k < 1 || k > p.quantParc)
        return std::nullopt;
    ParcelaDeProgramado parcela;
    parcela.numero = k;
    parcela.total = p.quantParc;
    // Months are added to the first due date, not to the previous one, so a short month does not
    // shift the rest: 31 January gives the end of February, then 31 March.
    parcela.vencimento = p.vencimento.addMonths(k - 1);
    parcela.valor = p.valor;
    parcela.descricao = p.descricao;
    if (p.controleParcelas)
        parcela.descricao += QStringLiteral(" - Parcela %1/%2").arg(k).arg(p.quantParc);
    return parcela;
}

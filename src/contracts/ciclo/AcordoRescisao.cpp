/*
 * Checks and stores the entries of a termination agreement. The two Conferir functions compare a
 * list's total with the expected one and return a message, or nothing when it fits. Gravar then
 * turns each entry into a row of LANCLOC or LANCPRO, normalizing the texts the user may have typed
 * freely. Gravar does not check the totals itself, so the caller has to run the checks first.
 */
#include "contracts/ciclo/AcordoRescisao.h"

#include "common/data/RegrasLancamentos.h"
#include "common/library/FuncoesData.h"
#include "platform/data/SqlQuery.h"

namespace AcordoRescisao {

namespace {

Currency soma(const QList<Lancamento> &lista)
{
    Currency total;
    for (const Lancamento &l : lista)
        total += l.valor;
    return total;
}

// A plain decimal number with the decimal comma ("1000", "333,33").
QString numero(Currency valor)
{
    QString t = valor.toSql(2);
    // The loop stops at the decimal point, so zeros of the whole part survive: "1000.00" becomes
    // "1000." and then "1000", while "333.50" ends as "333,5".
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.'))
        t.chop(1);
    return t.replace(u'.', u',');
}

std::optional<QString> conferir(const QList<Lancamento> &lista, Currency esperado, const QString &inicio, const QString &fim)
{
    const Currency atual = soma(lista);
    // Subtracts the smaller from the larger, so a shortfall and an excess are judged alike.
    // Exactly 1 still passes: with 1000 expected, 999 is accepted and 998.99 gives the message.
    const Currency diferenca = atual > esperado ? atual - esperado : esperado - atual;
    if (diferenca <= Currency::fromInt(1))
        return std::nullopt;
    return inicio + QStringLiteral(" diferente do total esperado.\r\rValor Esperado: ") + numero(esperado) + QStringLiteral("\rValor Atual: ")
           + numero(atual) + fim;
}

// "D" and "DEBITO" in either case mean a debit; any other text, an empty one included, is stored
// as a credit.
QString letraDebCred(const QString &valor)
{
    const QString v = valor.toUpper();
    return v == u"D" || v == u"DEBITO" ? QStringLiteral("D") : QStringLiteral("C");
}

// Only the length is tested: a five-character reference is kept as typed, and anything else is
// replaced by the reference preceding that of the due date.
QString referencia(const Lancamento &l)
{
    return l.mesRef.size() == 5 ? l.mesRef : ReferenciaAnterior(DataParaReferencia(l.vencimento));
}

int numeroGarantia(const QString &letra)
{
    return letra == u"S" || letra == u"0" || letra.toUpper() == u"SIM" ? 1 : 0;
}

void inserir(const QSqlDatabase &db, const QString &sql, const QList<std::pair<const char *, QVariant>> &valores)
{
    SqlQuery q(db);
    q.setSql(sql);
    for (const auto &[nome, valor] : valores)
        q.setParam(QString::fromLatin1(nome), valor);
    q.execSql();
}

void gravarTudo(const QSqlDatabase &db, int locacao, const QList<Lancamento> &locatario, const QList<Lancamento> &proprietario,
                bool lancarDimob)
{
    // Each row asks for its key just before its own insert, within the same run, so a repeated run
    // asks for new keys instead of reusing the old ones.
    for (const Lancamento &l : locatario)
        inserir(db,
                QStringLiteral("INSERT INTO LANCLOC (LL_CODIGO, LL_LOCACAO, LL_TIPO, LL_DESCRICAO, LL_VENCIMENTO, LL_MESREF, LL_VALOR, "
                               "LL_DEBCRED) VALUES (:codigo, :locacao, :tipo, :descricao, :vencimento, :mesref, :valor, :debcred)"),
                {{"codigo", ChaveLancLoc(db)},
                 {"locacao", locacao},
                 {"tipo", l.tipo},
                 {"descricao", l.descricao},
                 {"vencimento", l.vencimento},
                 {"mesref", referencia(l)},
                 {"valor", l.valor.toVariant()},
                 {"debcred", letraDebCred(l.debCred)}});
    // The guarantee text feeds two columns: "SIM" is stored as 1 in LP_GARANTIA and as "S" in
    // LP_COMGARANTIA. A co-owner code of 0 or less is written as NULL, and lancarDimob applies to
    // the whole list.
    for (const Lancamento &l : proprietario)
        inserir(db,
                QStringLiteral("INSERT INTO LANCPRO (LP_CODIGO, LP_LOCACAO, LP_TIPO, LP_DESCRICAO, LP_VALOR, LP_VENCIMENTO, LP_MESREF, "
                               "LP_LANCARDIMOB, LP_DEBCRED, LP_GARANTIA, LP_COMGARANTIA, LP_PARTICIPANTE, LP_DIVIDIRPART) "
                               "VALUES (:codigo, :locacao, :tipo, :descricao, :valor, :vencimento, :mesref, :dimob, :debcred, :garantia, "
                               ":comgarantia, :participante, :dividir)"),
                {{"codigo", ChaveLancPro(db)},
                 {"locacao", locacao},
                 {"tipo", l.tipo},
                 {"descricao", l.descricao},
                 {"valor", l.valor.toVariant()},
                 {"vencimento", l.vencimento},
                 {"mesref", referencia(l)},
                 {"dimob", lancarDimob ? QStringLiteral("S") : QStringLiteral("N")},
                 {"debcred", letraDebCred(l.debCred)},
                 {"garantia", numeroGarantia(l.garantia)},
                 {"comgarantia", l.garantia.left(1)},
                 {"participante", l.coproprietario > 0 ? QVariant(l.coproprietario) : QVariant()},
                 {"dividir", l.participante ? QStringLiteral("S") : QStringLiteral("N")}});
}

} // namespace

std::optional<QString> ConferirLocatario(const QList<Lancamento> &lista, Currency esperado)
{
    return conferir(lista, esperado, QStringLiteral("Valor total dos lançamentos locatários"), {});
}

std::optional<QString> ConferirProprietario(const QList<Lancamento> &lista, Currency esperado)
{
    return conferir(lista, esperado, QStringLiteral("Valor total dos lançamentos proprietários"),
                    QStringLiteral("\r\rCaso não for lançar o acordo ao proprietário, informe a taxa de administração como 100%"));
}

void Gravar(const QSqlDatabase &db, int locacao, const QList<Lancamento> &locatario, const QList<Lancamento> &proprietario,
            bool lancarDimob)
{
    // The write is passed as a function so that it can be run again from the first row. That works
    // because gravarTudo changes neither list and keeps nothing between runs.
    GravarComChaves(db, [&] { gravarTudo(db, locacao, locatario, proprietario, lancarDimob); });
}

} // namespace AcordoRescisao

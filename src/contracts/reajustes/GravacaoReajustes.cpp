/*
 * Writes rent adjustments to REAJUSTE and LOCACOES together and undoes the latest one. The index
 * run and the manual adjustment share a path: read the contract with LerTaxas, insert a record
 * holding the old date and rent, then update the contract through AtualizarContrato.
 * EstornarReajuste later restores the contract from that record, so the old values must be
 * captured before the update. New keys continue from the highest existing one, so both paths run
 * inside ComChavesNovas, which repeats the whole work on a key clash.
 */
#include "contracts/reajustes/GravacaoReajustes.h"

#include "common/data/RegrasLancamentos.h"

#include "common/library/FuncoesData.h"
#include "platform/core/Dinheiro.h"
#include "platform/data/Conexao.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/SqlQuery.h"

namespace {

// Shared by ReajusteEhOUltimo and the guarded update, so both accept the same rents as unchanged.
const Currency ToleranciaEstorno = Currency::fromCents(3);

// An invalid date is bound as a typed null, so the column ends up empty.
QVariant Data(const QDate &d) { return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate)); }

struct TaxasContrato
{
    Currency valor;
    QDate ultimoReajuste;
    QDate inicio;
    Currency desconto;
    Currency taxa;
};

// Gives the contract's values as they stand before the write; a missing contract throws, so no
// record is inserted for it.
TaxasContrato LerTaxas(const QSqlDatabase &db, int locacao)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select LO_VALOR, LO_ULTIMOREAJUSTE, LO_DATAINICIOCONTR, LO_DESCONTO, LO_TAXAADM FROM LOCACOES "
                            "where LO_CODIGO = :LOCACAO"));
    q.setParam(QStringLiteral("LOCACAO"), locacao);
    q.open();
    if (q.eof())
        throw ErroBanco(QStringLiteral("Locação %1 não encontrada.").arg(locacao), 0, q.sql());
    return {q.asCurrency(QStringLiteral("LO_VALOR")), q.asDate(QStringLiteral("LO_ULTIMOREAJUSTE")), q.asDate(QStringLiteral("LO_DATAINICIOCONTR")),
            q.asCurrency(QStringLiteral("LO_DESCONTO")), q.asCurrency(QStringLiteral("LO_TAXAADM"))};
}

int MaiorCodigo(const QSqlDatabase &db)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select max(RJ_CODIGO) FROM REAJUSTE"));
    q.open();
    // On an empty table max gives one row with null, which becomes 0, so the first key is 1.
    return q.value(0).toInt();
}

// Callers fill this by position: keep the field order, since swapped dates or amounts would still
// compile.
struct Registro
{
    int codigo;
    int locacao;
    QDate hoje;
    QDate dataReajuste;
    QDate anterior;
    Currency valorAnterior;
    Currency percentual;
    Currency valorReajustado;
    std::optional<int> indice;
    QString obs;
    QString motivo;
};

void InserirRegistro(const QSqlDatabase &db, const Registro &r)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral(
        "insert into REAJUSTE (RJ_CODIGO, RJ_LOCACAO, RJ_DATA, RJ_DATAREAJUSTE, RJ_DATAREAJUSTEANTERIOR, RJ_VALORANTERIOR, "
        "RJ_PERCENTUALREAJ, RJ_VALORREAJUSTADO, RJ_INDICE, RJ_OBS, RJ_MOTIVO) values (:CODIGO, :LOCACAO, :DATA, :DATAREAJUSTE, "
        ":ANTERIOR, :VALORANTERIOR, :PERCENTUAL, :VALORREAJUSTADO, :INDICE, :OBS, :MOTIVO)"));
    q.setParam(QStringLiteral("CODIGO"), r.codigo);
    q.setParam(QStringLiteral("LOCACAO"), r.locacao);
    q.setParam(QStringLiteral("DATA"), Data(r.hoje));
    q.setParam(QStringLiteral("DATAREAJUSTE"), Data(r.dataReajuste));
    q.setParam(QStringLiteral("ANTERIOR"), Data(r.anterior));
    q.setParam(QStringLiteral("VALORANTERIOR"), r.valorAnterior.toVariant());
    q.setParam(QStringLiteral("PERCENTUAL"), r.percentual.toVariant());
    q.setParam(QStringLiteral("VALORREAJUSTADO"), r.valorReajustado.toVariant());
    q.setParam(QStringLiteral("INDICE"), r.indice ? QVariant(*r.indice) : QVariant(QMetaType(QMetaType::Int)));
    q.setParam(QStringLiteral("OBS"), r.obs.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(r.obs.left(250)));
    q.setParam(QStringLiteral("MOTIVO"), r.motivo);
    q.execSql();
}

// The contract's rent and date with the bonus and fee of that rent. With
// `guarda`, only while the contract still shows that adjustment; returns the
// rows changed.
struct Guarda
{
    QDate dataReajuste;
    Currency valorReajustado;
};
int AtualizarContrato(const QSqlDatabase &db, int locacao, const QDate &data, Currency valor, const TaxasContrato &taxas,
                      const std::optional<Guarda> &guarda = std::nullopt)
{
    // Bonus and fee amounts depend on the rent, so they are recomputed here for each new or
    // restored rent and stored in the same statement.
    const BonusETaxa bt = BonusETaxaDoAluguel(valor, taxas.desconto, taxas.taxa);
    QString sql = QStringLiteral("update LOCACOES set LO_ULTIMOREAJUSTE = :PLO_ULTIMOREAJUSTE, LO_VALOR = :PLO_VALOR, "
                                 "LO_TAXAADMVALOR = :PLO_TAXAADMVALOR, LO_DESCONTOVALOR = :PLO_DESCONTOVALOR "
                                 "where LO_CODIGO = :PLO_CODIGO");
    // Testing inside the update leaves no gap between check and write. A record of 1050.00 matches
    // a rent from 1049.97 to 1050.03; otherwise no row changes.
    if (guarda)
        sql += QStringLiteral(" and LO_ULTIMOREAJUSTE = :GDATA and LO_VALOR between :GMINIMO and :GMAXIMO");
    SqlQuery q(db);
    q.setSql(sql);
    q.setParam(QStringLiteral("PLO_ULTIMOREAJUSTE"), Data(data));
    q.setParam(QStringLiteral("PLO_VALOR"), valor.toVariant());
    q.setParam(QStringLiteral("PLO_TAXAADMVALOR"), bt.taxa.toVariant());
    q.setParam(QStringLiteral("PLO_DESCONTOVALOR"), bt.bonus.toVariant());
    q.setParam(QStringLiteral("PLO_CODIGO"), locacao);
    if (guarda) {
        q.setParam(QStringLiteral("GDATA"), Data(guarda->dataReajuste));
        q.setParam(QStringLiteral("GMINIMO"), (guarda->valorReajustado - ToleranciaEstorno).toVariant());
        q.setParam(QStringLiteral("GMAXIMO"), (guarda->valorReajustado + ToleranciaEstorno).toVariant());
    }
    return q.execSql();
}

// Throwing here aborts the transaction, so a record is not kept without its contract update.
void ExigirUmaLinha(int linhas, int locacao)
{
    if (linhas != 1)
        throw ErroBanco(QStringLiteral("A locação %1 não foi atualizada.").arg(locacao), 0, {});
}

// What `gravar` returns, written in one transaction that starts again when
// another workstation took a key meanwhile.
template<class F>
auto ComChavesNovas(const QSqlDatabase &db, F gravar)
{
    // Assigned anew on each attempt, so a retry discards the keys of the failed one. `gravar` must
    // therefore read its keys inside the call, and its result type needs a default value.
    decltype(gravar()) resultado{};
    GravarComChaves(db, [&] { resultado = gravar(); });
    return resultado;
}

} // namespace

QHash<int, IndiceReajuste> LerIndicesReajuste(const QSqlDatabase &db)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select IV.IV_CODIGOINDICE, IV.IV_MES, IV.IV_VALOR, ID.ID_TIPO from INDICEVALOR IV "
                            "left outer join INDICES ID on ID.ID_CODIGO = IV.IV_CODIGOINDICE"));
    q.open();
    QHash<int, IndiceReajuste> indices;
    for (; !q.eof(); q.next()) {
        // The subscript creates the entry at an index's first row, so rows may come in any order.
        IndiceReajuste &i = indices[q.asInteger(QStringLiteral("IV_CODIGOINDICE"))];
        if (i.valores.isEmpty())
            i.tipo = q.asString(QStringLiteral("ID_TIPO")).trimmed();
        // Trimmed because PercorrerMeses looks months up by exact text; a month repeated for an
        // index keeps the value read last.
        i.valores.insert(q.asString(QStringLiteral("IV_MES")).trimmed(), q.asCurrency(QStringLiteral("IV_VALOR")));
    }
    return indices;
}

QList<int> AplicarReajustes(const QSqlDatabase &db, const QList<ReajustePendente> &linhas, const QDate &hoje)
{
    return ComChavesNovas(db, [&] {
        QList<int> codigos;
        // Read once per attempt and counted up locally: with 40 as the highest, three rows get 41,
        // 42 and 43.
        int codigo = MaiorCodigo(db);
        for (const ReajustePendente &l : linhas) {
            // Must come before AtualizarContrato, which overwrites the date recorded here as the
            // previous one.
            const TaxasContrato taxas = LerTaxas(db, l.locacao);
            InserirRegistro(db, {++codigo, l.locacao, hoje, l.dataReajuste, taxas.ultimoReajuste, l.valorAnterior,
                                 l.percentual.emCentavos(), l.valorReajustado, l.indice, l.obs,
                                 QStringLiteral("REAJUSTE AUTOMATIZADO")});
            ExigirUmaLinha(AtualizarContrato(db, l.locacao, l.dataReajuste, l.valorReajustado, taxas), l.locacao);
            codigos << codigo;
        }
        return codigos;
    });
}

bool ReajusteEhOUltimo(const QDate &ultimoReajuste, Currency valorAtual, const QDate &dataReajuste, Currency valorReajustado)
{
    // The difference may go either way: 1050.02 against 1050.00 passes, 1050.04 does not.
    const Currency diferenca = valorAtual - valorReajustado;
    return ultimoReajuste == dataReajuste && diferenca >= -ToleranciaEstorno && diferenca <= ToleranciaEstorno;
}

bool EstornarReajuste(const QSqlDatabase &db, int codigo, DataSemAnterior semAnterior)
{
    // Both early returns below leave without reaching the commit.
    Transacao t(db);
    SqlQuery r(db);
    r.setSql(QStringLiteral("select RJ_LOCACAO, RJ_DATAREAJUSTE, RJ_DATAREAJUSTEANTERIOR, RJ_VALORANTERIOR, RJ_VALORREAJUSTADO "
                            "FROM REAJUSTE where RJ_CODIGO = :CODIGO"));
    r.setParam(QStringLiteral("CODIGO"), codigo);
    r.open();
    if (r.eof())
        return false;
    const int locacao = r.asInteger(QStringLiteral("RJ_LOCACAO"));
    const TaxasContrato taxas = LerTaxas(db, locacao);
    QDate anterior = r.asDate(QStringLiteral("RJ_DATAREAJUSTEANTERIOR"));
    // A first adjustment has no earlier date. It falls back to the contract start or, with Vazia,
    // stays invalid and is written as null.
    if (!anterior.isValid() && semAnterior == DataSemAnterior::InicioContrato)
        anterior = taxas.inicio;
    const Guarda guarda{r.asDate(QStringLiteral("RJ_DATAREAJUSTE")), r.asCurrency(QStringLiteral("RJ_VALORREAJUSTADO"))};
    // The restore goes first: the record is deleted only once the guarded update has changed
    // exactly one contract, so a newer adjustment keeps its history.
    if (AtualizarContrato(db, locacao, anterior, r.asCurrency(QStringLiteral("RJ_VALORANTERIOR")), taxas, guarda) != 1)
        return false;
    SqlQuery apagar(db);
    apagar.setSql(QStringLiteral("delete from REAJUSTE where RJ_CODIGO = :CODIGO"));
    apagar.setParam(QStringLiteral("CODIGO"), codigo);
    apagar.execSql();
    t.commit();
    return true;
}

DecimalExato PercentualManual(Currency atual, Currency novo)
{
    // From 1000.00 to 1050.00 the quotient is 1.05 and the result 5; no quotient gives zero.
    const auto q = DecimalExato::quociente(novo, atual);
    return q ? (*q - DecimalExato::deInteiro(1)) * 100 : DecimalExato();
}

int GravarReajusteManual(const QSqlDatabase &db, const ReajusteManual &m, const QDate &hoje)
{
    return ComChavesNovas(db, [&] {
        const TaxasContrato taxas = LerTaxas(db, m.locacao);
        const int codigo = MaiorCodigo(db) + 1;
        // The old rent comes from the contract row just read, not from the caller, and the record
        // has no index.
        InserirRegistro(db, {codigo, m.locacao, hoje, m.data, taxas.ultimoReajuste, taxas.valor,
                             PercentualManual(taxas.valor, m.novoValor).emCentavos(), m.novoValor, std::nullopt, {}, m.motivo});
        ExigirUmaLinha(AtualizarContrato(db, m.locacao, m.data, m.novoValor, taxas), m.locacao);
        return codigo;
    });
}

std::optional<RecusaManual> VerificarReajusteManual(const ContratoManual &c, Currency novoValor, const QString &motivo,
                                                    const QDate &data)
{
    const QString Confirmar = QStringLiteral("Por favor, informe uma data válida antes de confirmar o reajuste!");
    if (novoValor <= Currency())
        return RecusaManual{CampoManual::NovoValor, QStringLiteral("Por favor, informe um valor válido antes de confirmar o reajuste!")};
    // Outer blanks do not count, so three letters padded with spaces are refused.
    if (motivo.trimmed().size() < 4)
        return RecusaManual{CampoManual::Motivo, QStringLiteral("Por favor, informe um motivo válido com no mínimo 4 caracteres "
                                                                "antes de confirmar o reajuste!")};
    if (!data.isValid())
        return RecusaManual{CampoManual::Data, Confirmar};
    // The start day itself is refused too, as is the day of the last adjustment below; an unknown
    // date skips its test.
    if (c.inicio.isValid() && data <= c.inicio)
        return RecusaManual{CampoManual::Data,
                            QStringLiteral("A data do reajuste não pode ser anterior ao início do contrato. \r") + Confirmar};
    if (c.ultimoReajuste.isValid() && data <= c.ultimoReajuste)
        return RecusaManual{CampoManual::Data,
                            QStringLiteral("A data do reajuste não pode ser anterior ao último reajuste. \r") + Confirmar};
    const QString mes = DataParaReferencia(data);
    // A later day in a month already used passes the tests above and is stopped here: 20/03 after
    // an adjustment on 05/03 of the same year. The contract's first month counts as used.
    if ((c.ultimoReajuste.isValid() && mes == DataParaReferencia(c.ultimoReajuste))
        || (c.inicio.isValid() && mes == DataParaReferencia(c.inicio)))
        return RecusaManual{CampoManual::Data, QStringLiteral("Locação já possui um reajuste no mês informado.\rNão é permitido "
                                                              "mais que um reajuste no mesmo mês.\r")
                                                   + Confirmar};
    return std::nullopt;
}

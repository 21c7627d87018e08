/*
 * Keeps the rules for a proposal's validity, for listing proposals and for marking them deleted.
 * The two validity functions edit the fields of an open data set through a BlocoProposta, so the
 * same arithmetic serves the offer and the counter-proposal. The other functions work on
 * IMOVELPROPOSTAS directly and share the condition that separates deleted rows from the rest.
 * Deleting is an update that leaves the row in place, which is what lets the list of deleted
 * proposals find it again by its deletion date.
 */
#include "prospects/RegrasPropostas.h"

#include "common/data/Cadeia.h"
#include "common/data/ComandosSql.h"
#include "platform/data/Field.h"

// The outer joins keep a proposal in the list even when its property, prospect or broker is
// missing. The text ends without a where clause because AbrirListaPropostas appends its own.
const char *const SqlPropostas =
    "select IR.*, IM.IM_CODIGO, IM.IM_ENDERECO, ITR.IN_CODIGO, ITR.IN_NOME, CO.CO_CODIGO, CO.CO_NOME from IMOVELPROPOSTAS IR "
    "left outer join IMOVEIS IM on IM.IM_CODIGO = IR.IR_IMOVEL "
    "left outer join INTERESSADOS ITR on ITR.IN_CODIGO = IR.IR_INTERESSADO "
    "left outer join CORRETOR CO on CO.CO_CODIGO = IR.IR_CORRETOR";
const char *const OrdemPropostas = " order by IR.IR_INTERESSADO, IR.IR_IMOVEL, IR.IR_DATAPROPOSTA";

const BlocoProposta BlocoOferta{"IR_DATAPROPOSTA", "IR_VALIDADEPROPOSTADIAS", "IR_VALIDADEPROPOSTADATA"};
const BlocoProposta BlocoContraproposta{"IR_DATACONTRAPROPOSTA", "IR_VALIDADECONTRAPROPOSTADIAS", "IR_VALIDADECONTRAPROPOSTADATA"};

namespace {

// A null mark counts as not deleted: in SQL, NULL <> 'S' is not true, so the second test alone
// would drop those rows. The outer parentheses let callers add further AND conditions without
// changing the meaning of the OR.
const QString NaoExcluida = QStringLiteral("((IR.IR_EXCLUIDO IS NULL) OR (IR.IR_EXCLUIDO <> 'S'))");

} // namespace

// With a date of 10 March and 0 days, the days become 5 and the last day 15 March; with 8 days it
// becomes 18 March.
void ValidadePelosDias(ds::DataSet &d, const BlocoProposta &b)
{
    const QDate data = CampoDe(d, b.data).asDate();
    if (!data.isValid())
        return;
    ds::Field &dias = CampoDe(d, b.dias);
    if (dias.asInteger() <= 0)
        dias.setValue(5);
    CampoDe(d, b.ate).setValue(data.addDays(dias.asInteger()));
}

// The last day itself is not altered; one of the other two fields gives way to it. From 1 March to
// 11 March with 0 days, the days become 10; with 5 days already typed, the date moves to 6 March
// instead.
void ValidadePelaData(ds::DataSet &d, const BlocoProposta &b)
{
    const QDate data = CampoDe(d, b.data).asDate();
    const QDate ate = CampoDe(d, b.ate).asDate();
    if (!data.isValid() || !ate.isValid())
        return;
    ds::Field &dias = CampoDe(d, b.dias);
    if (dias.asInteger() <= 0)
        dias.setValue(static_cast<int>(data.daysTo(ate)));
    else
        CampoDe(d, b.data).setValue(ate.addDays(-dias.asInteger()));
}

// Counts the other proposals that still block and accepts when there are none. The comparison is
// strict, so a validity ending today no longer blocks, although the "Ativas" list still shows that
// proposal today. A null date makes its comparison fail and does not block either.
bool PropostaForaDaValidade(const QSqlDatabase &db, const char *coluna, const QVariant &codigo, const QVariant &propria,
                            const QDate &hoje)
{
    // A column name cannot be bound as a parameter, so `coluna` goes into the text itself and must
    // be one of the fixed names given in the header.
    const QString sql = QStringLiteral("select count(*) from IMOVELPROPOSTAS IR where ") + NaoExcluida
                        + QStringLiteral(" and IR.%1 = :PCODIGO and IR.IR_CODIGO <> :PPROPRIA and "
                                         "(IR.IR_VALIDADEPROPOSTADATA > :PHOJE or IR.IR_VALIDADECONTRAPROPOSTADATA > :PHOJE)")
                              .arg(QLatin1String(coluna));
    // A proposal not yet stored has a null code, and IR_CODIGO <> NULL would match no row, making
    // the answer true every time. The -1 keeps the comparison working.
    return LerValorSql(db, sql,
                       {{QStringLiteral("PCODIGO"), codigo},
                        {QStringLiteral("PPROPRIA"), propria.isNull() ? QVariant(-1) : propria},
                        {QStringLiteral("PHOJE"), hoje}})
               .toInt()
           == 0;
}

void AbrirListaPropostas(Cadeia &lista, MostrarPropostas mostrar, const QDate &hoje, const QDate &de, const QDate &ate,
                         const std::optional<int> &corretor)
{
    QString condicao;
    ParametrosSql parametros;
    switch (mostrar) {
    case MostrarPropostas::Ativas:
        // Among proposals not deleted, this and the "Inativas" condition are exact opposites, so a
        // change to one needs the matching change in the other.
        condicao = NaoExcluida + QStringLiteral(" AND (IR.IR_VALIDADEPROPOSTADATA >= :PHOJE OR IR.IR_VALIDADECONTRAPROPOSTADATA >= :PHOJE)");
        parametros = {{QStringLiteral("PHOJE"), hoje}};
        break;
    case MostrarPropostas::Inativas:
        // A block with no date has passed.
        condicao = NaoExcluida
                   + QStringLiteral(" AND (IR.IR_VALIDADEPROPOSTADATA IS NULL OR IR.IR_VALIDADEPROPOSTADATA < :PHOJE) AND "
                                    "(IR.IR_VALIDADECONTRAPROPOSTADATA IS NULL OR IR.IR_VALIDADECONTRAPROPOSTADATA < :PHOJE)");
        parametros = {{QStringLiteral("PHOJE"), hoje}};
        break;
    case MostrarPropostas::Excluidas:
        condicao = QStringLiteral("(IR.IR_EXCLUIDO = 'S') AND (IR.IR_EXCLUSAODATA >= :PDE AND IR.IR_EXCLUSAODATA <= :PATE)");
        parametros = {{QStringLiteral("PDE"), de}, {QStringLiteral("PATE"), ate}};
        break;
    case MostrarPropostas::Todas:
        // Looks at the offer's validity date alone and does not test the deletion mark, so deleted
        // proposals appear here too.
        condicao = QStringLiteral("(IR.IR_VALIDADEPROPOSTADATA >= :PDE AND IR.IR_VALIDADEPROPOSTADATA <= :PATE)");
        parametros = {{QStringLiteral("PDE"), de}, {QStringLiteral("PATE"), ate}};
        break;
    }
    if (corretor) {
        condicao += QStringLiteral(" AND (IR.IR_CORRETOR = :PCORRETOR)");
        parametros.append({QStringLiteral("PCORRETOR"), *corretor});
    }
    // The list is closed before its statement changes, and the parameters are set after the new
    // text because their names depend on the case chosen above.
    lista.close();
    lista.dst().setSql(QString::fromLatin1(SqlPropostas) + QStringLiteral(" where ") + condicao);
    for (const auto &[nome, valor] : std::as_const(parametros))
        lista.setParam(nome, valor);
    lista.open();
}

bool MotivoExclusaoAceito(const QString &motivo)
{
    // Blanks are ignored when testing for an empty reason but count towards the length: 28 letters
    // followed by 3 blanks make 31 and are refused.
    return !motivo.trimmed().isEmpty() && motivo.size() <= 30;
}

// The reason is stored as given, without the check of MotivoExclusaoAceito, so the caller has to
// make it first.
void ExcluirProposta(const QSqlDatabase &db, const QVariant &codigo, const QString &motivo, const QString &usuario, const QDate &hoje)
{
    ExecutarSql(db,
                QStringLiteral("update IMOVELPROPOSTAS set IR_EXCLUIDO = 'S', IR_EXCLUSAOMOTIVO = :PMOTIVO, IR_EXCLUSAOUSUARIO = :PUSUARIO, "
                               "IR_EXCLUSAODATA = :PDATA where IR_CODIGO = :PCODIGO"),
                {{QStringLiteral("PMOTIVO"), motivo},
                 {QStringLiteral("PUSUARIO"), usuario},
                 {QStringLiteral("PDATA"), hoje},
                 {QStringLiteral("PCODIGO"), codigo}});
}

/*
 * Adjusts a schedule's dependent columns on the data set before it is posted, and builds the
 * separate command that clears its payable link.
 */
#include "entries/ProgramacaoLancPrg.h"

namespace ProgramacaoLancPrg {

void PrepararProgramado(ds::DataSet &d)
{
    const auto campo = [&d](const char *nome) -> ds::Field & { return d.field(QString::fromLatin1(nome)); };
    // Any other value leaves both owner columns as they were.
    const QString qual = campo("LLP_QUALPROPRIETARIO").asString();
    if (qual == u"P" || qual == u"D")
        campo("LLP_PARTICIPANTE").clear();
    if (qual == u"P" || qual == u"S")
        campo("LLP_TODOSPROPRIETARIOS").setValue(QStringLiteral("N"));
    else if (qual == u"D")
        campo("LLP_TODOSPROPRIETARIOS").setValue(QStringLiteral("S"));
    if (campo("LLP_LANCIMOVEL").asString() != u"S")
        return;
    campo("LLP_LOCACAO").clear();
    campo("LLP_LOCPROP").setValue(QStringLiteral("P"));
    campo("LLP_REPASSAR").setValue(QStringLiteral("N"));
    // Limited to new rows, since a later edit would append the suffix a second time.
    if (d.state() == ds::DataSetState::Insert) {
        ds::Field &descricao = campo("LLP_DESCRICAO");
        descricao.setValue((descricao.asString() + QStringLiteral(" (imóvel)")).left(51));
    }
}

ComandoLateral SoltarContaPagar(const QVariant &codigo)
{
    // Only builds the command; the database is untouched until it is run.
    return ComandoSql(QStringLiteral("UPDATE LANCPRG SET LLP_CONTAPAGAR = NULL WHERE LLP_CODIGO = :PCODIGO"), {{QStringLiteral("PCODIGO"), codigo}});
}

} // namespace ProgramacaoLancPrg

/*
 * Stores a receivable's situation and brings its unsettled instalments' interruption flag into
 * line. Both updates run in one transaction, committed last, so an exception in either leaves
 * neither stored.
 */
#include "finance/receivables/SituacaoConta.h"

#include "platform/data/Conexao.h"
#include "platform/data/SqlQuery.h"

void GravarSituacaoConta(const QSqlDatabase &db, int conta, const QString &situacao, const QString &motivo)
{
    // Only this exact text interrupts. Any other situation takes the statement without the reason,
    // so a reason stored earlier stays in the account.
    const bool interromper = situacao == u"INTERROMPIDA";
    Transacao t(db);
    SqlQuery cabeca(db);
    cabeca.setSql(interromper ? QStringLiteral("update CONTASRECEBER set CR_SITUACAO = :SITUACAO, CR_MOTIVOINTERRUPCAO = :MOTIVO "
                                               "where CR_CONTA = :CONTA")
                              : QStringLiteral("update CONTASRECEBER set CR_SITUACAO = :SITUACAO where CR_CONTA = :CONTA"));
    cabeca.setParam(QStringLiteral("SITUACAO"), situacao);
    // The parameter exists only in the interrupting statement.
    if (interromper)
        cabeca.setParam(QStringLiteral("MOTIVO"), motivo);
    cabeca.setParam(QStringLiteral("CONTA"), conta);
    cabeca.execSql();
    SqlQuery parcelas(db);
    parcelas.setSql(interromper ? QStringLiteral("update CONTASRECEBERPARC set CP_CONTAINTERROMPIDA = 'S' where "
                                                 "(CP_BOLETOGERADO = 'N' or CP_BOLETOGERADO is null) and CP_CONTA = :CONTA "
                                                 "and CP_DATAQUITACAO is null")
                                : QStringLiteral("update CONTASRECEBERPARC set CP_CONTAINTERROMPIDA = 'N' where CP_CONTA = :CONTA "
                                                 "and CP_DATAQUITACAO is null"));
    parcelas.setParam(QStringLiteral("CONTA"), conta);
    parcelas.execSql();
    t.commit();
}

bool MotivoInterrupcaoValido(const QString &motivo)
{
    // Surrounding blanks do not count: a four-letter word padded to twelve characters is still
    // refused.
    return motivo.trimmed().size() >= 10;
}

/*
 * Supplies the bank choices, moves bank-collected rentals to another account after a confirmation,
 * and tells whether an account is still named by titles or rentals. The functions share no state;
 * the database ones work on the connection they are given.
 */
#include "collection/BancosCobranca.h"

#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"

QStringList ListaBancosCobranca()
{
    return QString::fromLatin1(BancosCobranca).split(u'|');
}

bool BancoPixapay(const QString &banco)
{
    // Matches inside the text, so the "000 - " in front of the stored entry does not matter.
    return banco.contains(QLatin1String("Pixapay Boleto")) || banco.contains(QLatin1String("Pixapay Pix Cobranca"));
}

void TrocarBancoLocacoes(const QSqlDatabase &db, const QString &contaPadrao, int contaSecundaria)
{
    if (Dialogos::MessageBox(QStringLiteral("Esse processo é irreversível, deseja continuar?"), QStringLiteral("Alteração banco das locações"),
                             Dialogos::MB_YESNO | Dialogos::MB_ICONQUESTION)
        != Dialogos::Sim)
        return;
    SqlQuery q(db);
    // Both columns change in one statement, so no rental is left with the flag of one account and
    // the code of another.
    q.setSql(QStringLiteral("UPDATE LOCACOES SET LO_CONTAPADRAO = :LO_CONTAPADRAO, LO_CONTASECUNDARIA_CODIGO = :LO_CONTASECUNDARIA_CODIGO "
                            "WHERE LO_TIPOCOBRANCA = 'B'"));
    q.setParam(QStringLiteral("LO_CONTAPADRAO"), contaPadrao);
    q.setParam(QStringLiteral("LO_CONTASECUNDARIA_CODIGO"), contaSecundaria);
    q.execSql();
}

std::optional<QString> ContaCobrancaEmUso(const QSqlDatabase &db, int conta)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select count(*) from REMESSA where RM_CONTA = :PCONTA"));
    q.setParam(QStringLiteral("PCONTA"), conta);
    q.open();
    if (q.value(0).toInt() > 0)
        return QStringLiteral("A conta de cobrança %1 não pode ser excluída: %2 título(s) de cobrança pertencem a ela.")
            .arg(conta)
            .arg(q.value(0).toInt());
    // A rental flagged 'P' may still hold a further account's code, which does not count as use;
    // coalesce makes a null flag count as not 'P'.
    q.setSql(QStringLiteral("select first 1 LO_CODIGO from LOCACOES where LO_CONTASECUNDARIA_CODIGO = :PCONTA "
                            "and coalesce(LO_CONTAPADRAO, '') <> 'P' order by LO_CODIGO"));
    q.setParam(QStringLiteral("PCONTA"), conta);
    q.open();
    if (!q.eof())
        return QStringLiteral("A conta de cobrança %1 não pode ser excluída: a locação %2 é cobrada por ela.")
            .arg(conta)
            .arg(q.value(0).toInt());
    return std::nullopt;
}

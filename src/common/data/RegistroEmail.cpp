/*
 * Records a mail in CENTRALEMAIL under a key worked out from the table's current maximum. Nothing
 * reserves that key between the read and the insert, so a duplicate makes the loop read the
 * maximum again and retry. The function returns the key actually inserted, or lets the database
 * error through.
 */
#include "common/data/RegistroEmail.h"

#include "platform/core/Relogio.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/SqlQuery.h"

#include <QDateTime>

namespace {

// Duplicate key: another workstation took the number first.
constexpr int ChaveDuplicada = -803;

} // namespace

int RegistrarEmailEnviado(const QSqlDatabase &db, const EmailEnviado &email)
{
    // The loop has no end condition: it leaves by the return or by the rethrow on the fifth
    // attempt.
    for (int tentativa = 1;; ++tentativa) {
        SqlQuery maior(db);
        maior.setSql(QStringLiteral("select max(CE_CODIGO) FROM CENTRALEMAIL"));
        maior.open();
        // On an empty table the maximum is null, which reads as 0, so the first key is 1.
        const int codigo = maior.value(0).toInt() + 1;

        SqlQuery q(db);
        q.setSql(QStringLiteral("INSERT INTO CENTRALEMAIL (CE_CODIGO, CE_CLIENTE, CE_DATAENVIO, CE_TIPO, CE_EMAILCLIENTE, "
                                "CE_ANEXO, CE_HORAENVIO, CE_ENVIADO, CE_ASSUNTO, CE_MENSAGEM, CE_CLIENTES, CE_NFSE) "
                                "VALUES (:CE_CODIGO, :CE_CLIENTE, :CE_DATAENVIO, :CE_TIPO, :CE_EMAILCLIENTE, :CE_ANEXO, "
                                ":CE_HORAENVIO, :CE_ENVIADO, :CE_ASSUNTO, :CE_MENSAGEM, :CE_CLIENTES, :CE_NFSE)"));
        // Date and time come from one reading of the clock, so they cannot fall on different sides
        // of midnight.
        const QDateTime agora = Relogio::Agora();
        q.setParam(QStringLiteral("CE_CODIGO"), codigo);
        q.setParam(QStringLiteral("CE_CLIENTE"), email.cliente);
        // A mail not yet sent stores a null that still carries its type, here and for the time.
        q.setParam(QStringLiteral("CE_DATAENVIO"), email.enviado ? QVariant(agora.date()) : QVariant(QMetaType::fromType<QDate>()));
        q.setParam(QStringLiteral("CE_TIPO"), email.tipo);
        q.setParam(QStringLiteral("CE_EMAILCLIENTE"), email.email);
        q.setParam(QStringLiteral("CE_ANEXO"), email.anexo);
        q.setParam(QStringLiteral("CE_HORAENVIO"), email.enviado ? QVariant(agora.time().toString(QStringLiteral("HH:mm:ss")))
                                                                  : QVariant(QMetaType::fromType<QString>()));
        q.setParam(QStringLiteral("CE_ENVIADO"), email.enviado ? QStringLiteral("S") : QStringLiteral("N"));
        q.setParam(QStringLiteral("CE_ASSUNTO"), email.assunto);
        q.setParam(QStringLiteral("CE_MENSAGEM"), email.mensagem);
        q.setParam(QStringLiteral("CE_CLIENTES"), email.clientes);
        q.setParam(QStringLiteral("CE_NFSE"), email.nfse);
        try {
            q.execSql();
            return codigo;
        } catch (const ErroBanco &e) {
            // If 42 was taken meanwhile, the next round reads 42 as the maximum and tries 43.
            // Errors other than a duplicate key are not retried.
            if (e.codigo() != ChaveDuplicada || tentativa == 5)
                throw;
        }
    }
}

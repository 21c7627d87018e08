/*
 * Walks back over the document dates of sent titles, newest first, and builds the warning from the
 * first date that still has an active title. One query finds the newest date, a second the active
 * titles on it, a third the next older date. They share one filter, so they agree on which titles
 * count as sent.
 */
#include "collection/AvisoRemessa.h"

#include "platform/data/SqlQuery.h"

namespace {

// A title that went out in a bank file.
const QString Enviado = QStringLiteral("(RM_REMESSANOME is not null) and (TRIM(RM_REMESSANOME) <> '') "
                                       "and (upper(RM_REMESSANOME) <> 'PIXAPAY')");

// Bounds the walk: an active title on the fourth newest date raises no warning.
constexpr int DatasExaminadas = 3;

} // namespace

std::optional<AvisoRemessa> AvisoRemessaSemRetorno(const QSqlDatabase &db, const QDate &hoje)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select CF_COBRANCAREGISTRO from CONFIGURACOES"));
    q.open();
    if (q.eof() || q.asString(QStringLiteral("CF_COBRANCAREGISTRO")).trimmed().toUpper() != QLatin1String("REGISTRADA"))
        return std::nullopt;

    // With no sent title max() still gives one row, holding null; the date is then invalid and the
    // loop is not entered.
    q.setSql(QStringLiteral("select max(RM_DOCUMENTODATA) from REMESSA where ") + Enviado);
    q.open();
    QDate data = q.eof() ? QDate() : q.value(0).toDate();
    for (int i = 0; i < DatasExaminadas && data.isValid(); ++i) {
        SqlQuery titulos(db);
        titulos.setSql(QStringLiteral("select RM_REMESSANOME from REMESSA where RM_DOCUMENTODATA = :PDATA "
                                      "and RM_SITUACAO = 'ATIVO' and ")
                       + Enviado + QStringLiteral(" order by RM_REMESSANOME"));
        titulos.setParam(QStringLiteral("PDATA"), data);
        titulos.open();
        if (!titulos.eof()) {
            // A file of today ends the search, so older dates with active titles are not reported
            // either.
            if (data == hoje)
                return std::nullopt;
            // When several files share the date, only the first name in order is cited.
            const QString nome = titulos.asString(QStringLiteral("RM_REMESSANOME"));
            AvisoRemessa aviso;
            aviso.painel = QStringLiteral("ATENÇÃO, REMESSA ") + nome + QStringLiteral(" SEM LEITURA DO ARQUIVO DE RETORNO...");
            aviso.mensagem = QStringLiteral("[AVISO - LEIA COM ATENÇÃO]\r\n\r\n\r\nOs títulos referentes ao arquivo de remessa ") + nome
                             + QStringLiteral(" enviado ao banco não foram \"CONFIRMADOS\".") + QStringLiteral("\r\n")
                             + QStringLiteral("Para confirma-los, baixe o arquivo de retorno do dia útil após o envio da remessa ao "
                                              "banco e aproprie-o no sistema.")
                             + QStringLiteral("\r\n") + QStringLiteral("Arquivo de Remessa: ") + nome + QStringLiteral("\r\n")
                             + QStringLiteral("Data do Documento: ") + data.toString(QStringLiteral("dd/MM/yyyy"));
            return aviso;
        }
        q.setSql(QStringLiteral("select max(RM_DOCUMENTODATA) from REMESSA where RM_DOCUMENTODATA < :PDATA and ") + Enviado);
        q.setParam(QStringLiteral("PDATA"), data);
        q.open();
        data = q.eof() ? QDate() : q.value(0).toDate();
    }
    return std::nullopt;
}

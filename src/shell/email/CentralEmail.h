#pragma once

#include "common/data/RegistroEmail.h"
#include "platform/mail/Smtp.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

// What the e-mail centre does besides its window: the agency's SMTP account,
// the attachment list file, the two transports and the record of sent mails.

// The one row of CONFIGURACOES_EMAIL (an empty account when there is none),
// its password in the stored form: Segredos::Decifrar opens it where it is sent.
Mail::Conta LerContaSmtp(const QSqlDatabase &db);
// The account a send uses, its password opened; throws Segredos::ErroChave
// when this workstation's key cannot open it.
Mail::Conta ContaSmtpDeEnvio(const QSqlDatabase &db);
// Writes the account; `senhaNova` empty keeps the stored password unless
// `limparSenha` is set. A new password is stored encrypted: without the key
// (Segredos::ErroChave) nothing is written.
void GravarContaSmtp(const QSqlDatabase &db, const Mail::Conta &conta, const QString &senhaNova, bool limparSenha);
// The sender goes into Zovir77.ini [Email] From, where the reply address is read.
void GravarRemetenteResposta(const QString &remetente);

// Rewrites the [Anexos] section of the user's emailanexos.ini with these paths
// (keys "1", "2", …) and returns the file's path; empty, writing nothing, for none.
QString GravarAnexosIni(const std::optional<QStringList> &anexos);
// The paths an attachment list file holds, in key order.
QStringList LerAnexosIni(const QString &arquivo);

struct ResultadoEnvio
{
    bool enviado = false;
    QString motivo;  // why it was refused, when known
};

// The agency's SMTP server sends when it is configured, whatever the form
// (the default form included), or when the form is "Zovir77.dll" (exactly);
// otherwise the e-mail service.
bool UsaServidorSmtp(const QString &formaEnvio, const Mail::Conta &conta);
ResultadoEnvio EnviarPorSmtp(const QString &para, const QString &assunto, const QString &mensagem,
                             const QString &arquivoAnexos);


// The log's two statements over CENTRALEMAIL, every value bound.
struct FiltroLogEmail
{
    QDate de;
    QDate ate;
    QString tipo;
};
int ContarLogEmail(const QSqlDatabase &db, const FiltroLogEmail &filtro);
QString SqlLogEmail();
// Binds the filter on a query or a chain (anything with setParam).
template <class Consulta>
void ParametrosLogEmail(Consulta &q, const FiltroLogEmail &filtro)
{
    q.setParam(QStringLiteral("DE"), filtro.de);
    q.setParam(QStringLiteral("ATE"), filtro.ate);
    q.setParam(QStringLiteral("TIPO"), filtro.tipo);
}

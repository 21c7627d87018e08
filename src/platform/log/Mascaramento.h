#pragma once

#include <QString>
#include <QStringList>

// Hides the secrets a text may carry before it is logged or shown: the
// value after "Authorization:" (Bearer and Basic tokens), bare "Bearer …"
// tokens, the values of members, fields, query items and XML elements whose
// name says password, token, secret or key ("senha", "password", "token",
// "client_secret", "access_token", "senhaCertificado", "api_key", …), the
// password of a URL ("smtp://user:password@host") and PEM private keys.
// Each secret becomes "***"; the rest of the text is kept as it was.
QString MascararSegredos(const QString &texto);

// The same, and also every occurrence of the given secrets as written, in
// Base64 and XML-escaped (a password known to the caller that a peer may
// echo anywhere in its answer).
QString MascararSegredos(const QString &texto, const QStringList &segredos);

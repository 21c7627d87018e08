#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// The warning of the collection screen about a remittance file whose return
// was not read: the panel's text and the message.
struct AvisoRemessa
{
    QString painel;
    QString mensagem;
};

// With registered collection (the main settings' CF_COBRANCAREGISTRO), looks
// at the last three document dates of titles sent in a bank file (a file
// name other than "Pixapay"; an empty or null name is a title not sent): the
// newest date with titles still "ATIVO" decides. Its titles warn from the day
// after the file's; none means no warning.
std::optional<AvisoRemessa> AvisoRemessaSemRetorno(const QSqlDatabase &db, const QDate &hoje);

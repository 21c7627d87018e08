#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

// A row of the e-mail centre CENTRALEMAIL: a mail sent now ("S", with
// today's date and time) or one waiting for the sender outside the program
// ("N", undated).
struct EmailEnviado
{
    QString cliente;
    QString email;
    QString tipo;
    QString anexo;
    QString assunto;
    QString mensagem;
    QVariant clientes;  // client code, null when none
    QVariant nfse;
    bool enviado = true;
};
// One CENTRALEMAIL row (largest key + 1, taken again when another workstation
// took it first); its key.
int RegistrarEmailEnviado(const QSqlDatabase &db, const EmailEnviado &email);

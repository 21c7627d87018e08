#pragma once

#include <QByteArray>
#include <QString>

// Certificates made by OpenSSL for this test run, once per process, in a
// temporary folder: a CA, a server certificate for 127.0.0.1 and client A1
// files (PKCS#12) in current and legacy encryption, an expired one and one of
// another CA. The holder is "IMOBILIARIA TESTE LTDA:12345678000195".
struct CertificadosTeste
{
    QString pasta;
    QByteArray caPem;           // the run's CA
    QByteArray outraCaPem;      // a CA no one trusts
    QString caArquivo;          // caPem as a file
    QString servidorCertificado, servidorChave;  // PEM files, 127.0.0.1
    QString cliente;            // PKCS#12, current encryption (AES)
    QString clienteLegado;      // PKCS#12, RC2/3DES as older tools write
    QString clienteVencido;     // expired yesterday
    QString clienteOutraCa;     // signed by the other CA
    QString senha;              // every client file's password

    static const CertificadosTeste &Da();
};

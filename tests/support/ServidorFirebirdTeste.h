#pragma once

#include "platform/data/Conexao.h"

#include <QString>
#include <QTemporaryDir>

// A private Firebird server on a free loopback port, started by
// scripts/firebird-servidor-teste and stopped by its process id when this
// object goes. Its SYSDBA password is senha().
class ServidorFirebirdTeste
{
public:
    ServidorFirebirdTeste();
    ~ServidorFirebirdTeste();
    ServidorFirebirdTeste(const ServidorFirebirdTeste &) = delete;
    ServidorFirebirdTeste &operator=(const ServidorFirebirdTeste &) = delete;

    quint16 porta() const { return m_porta; }
    QString senha() const { return m_senha; }
    // A folder the server can open databases in.
    QString pasta() const { return m_dir.filePath(QStringLiteral("dados")); }
    // A new database `nome` in pasta(), empty or a copy of the test model
    // with the project's schema, and how to reach it through this server.
    DadosConexao novoBanco(const QString &nome, bool comEsquema = false) const;
    void parar();
    // Stops the server and starts it again on the same port and folder: every
    // attachment it had is gone, its databases stay.
    void reiniciar();

    // A loopback port on which nothing listens.
    static quint16 PortaLivre();

private:
    void iniciar();

    QTemporaryDir m_dir;
    quint16 m_porta = 0;
    QString m_senha;
    bool m_ativo = false;
};

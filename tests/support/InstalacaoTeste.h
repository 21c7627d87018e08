#pragma once

#include "ImpressaoQt.h"

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <memory>

// A whole installation in a temporary folder: Velquora.ini pointing at an
// embedded database, PERSONALIZADO, the sql folder, and the five databases
// created fresh with the project's schema scripts applied. Removed on
// destruction.
class InstalacaoTeste
{
public:
    struct Opcoes
    {
        bool criarBanco = true;
        bool aplicarScripts = true;
    };

    InstalacaoTeste();
    explicit InstalacaoTeste(Opcoes opcoes);
    ~InstalacaoTeste();

    QString pasta() const { return m_dir.path(); }
    QString caminho(const QString &relativo) const { return m_dir.filePath(relativo); }
    QString caminhoBanco() const { return caminho(QStringLiteral("Banco/VELQUORA.FDB")); }
    QString pastaSql() const { return caminho(QStringLiteral("sql")); }

    // An open connection to the main database (a name of its own), which is
    // also the process's main connection (BancoPrincipal) while this lives.
    QSqlDatabase banco();
    // Copies the project's db/sc*.sql into the sql folder.
    void copiarScripts() const;
    // Puts a copy of the model databases (with the project's schema, or empty)
    // at `principal` and its four siblings, replacing what is there.
    static void copiarBancos(const QString &principal, bool comEsquema = true);

private:
    QTemporaryDir m_dir;
    QString m_nomeConexao;
};

#pragma once

#include "InstalacaoTeste.h"
#include "common/data/UDM.h"
#include "platform/data/SqlQuery.h"
#include "shell/MontagemPrincipal.h"
#include "shell/UPrincipal.h"

#include <QVariant>

// A fresh installation whose main data module has started as the program
// starts it (connection, schema, settings row); the main window's hooks are
// cleared when it goes.
struct BancoIniciado
{
    BancoIniciado()
    {
        dm.EncerrarAplicacao = [this] { ++encerramentos; };
        dm.DataModuleCreate();
    }
    ~BancoIniciado() { Ganchos() = {}; }

    QVariant valor(const QString &sql)
    {
        SqlQuery q(dm.SQLConnect());
        q.setSql(sql);
        q.open();
        return q.isEmpty() ? QVariant() : q.value(0);
    }
    void executar(const QString &sql) { SqlQuery::executarDireto(dm.SQLConnect(), sql); }
    // Changes the settings row and reads it again, as its window does.
    void configurar(const QString &sql)
    {
        executar(sql);
        relerConfiguracoes();
    }
    // The user list as the data module keeps it, after rows written here.
    void relerUsuarios()
    {
        dm.cds_usuarios.close();
        dm.cds_usuarios.open();
    }
    void relerConfiguracoes()
    {
        dm.cds_configuracoes.close();
        dm.cds_configuracoes.open();
    }

    InstalacaoTeste inst;
    TDM dm;
    int encerramentos = 0;
};

// The program's assembly for tests that show the main window: without the
// reminders window, which its first show would open modally (it has tests of its own).
inline bool InstalarMontagemSemLembretes()
{
    InstalarMontagemPrincipal();
    Ganchos().MostrarLembretes = {};
    return true;
}

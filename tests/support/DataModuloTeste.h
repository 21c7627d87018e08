#pragma once

#include "InstalacaoTeste.h"
#include "common/data/UDM.h"
#include "platform/data/SqlQuery.h"

#include <stdexcept>

// The main data module started on a fresh installation with the project's
// schema, as the program starts it.
class DataModuloTeste
{
public:
    DataModuloTeste()
    {
        dm.AbrirParaEdicao = [](const QString &) {};
        dm.EncerrarAplicacao = [] {};
        dm.DataModuleCreate();
    }

    QSqlDatabase db() const { return dm.SQLConnect(); }

    void executar(const QString &sql) const { SqlQuery::executarDireto(db(), sql); }

    QVariant ler(const QString &sql) const
    {
        SqlQuery q(db());
        q.setSql(sql);
        q.open();
        return q.eof() ? QVariant() : q.value(0);
    }

    // The settings row's blank-records mode, saved as the configuration form saves it.
    void cadastrosEmBranco(bool emBranco)
    {
        dm.cds_configuracoes.edit();
        dm.cds_configuracoes.field(QStringLiteral("CF_CADASTROSEMBRANCO")).setValue(emBranco ? QStringLiteral("S") : QStringLiteral("N"));
        dm.cds_configuracoes.post();
        dm.AplicarAlteracoes(dm.cds_configuracoes);
    }

    // The error a field's typing handler raised, empty when it took the text.
    static QString erroAoDigitar(ds::Field &f, const char *digitado)
    {
        try {
            f.setText(QString::fromUtf8(digitado));
        } catch (const std::runtime_error &e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }

    InstalacaoTeste inst;
    TDM dm;
};

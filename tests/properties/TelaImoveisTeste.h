#pragma once

#include "RegistroPreservado.h"
#include "Captura.h"
#include "DataModuloTeste.h"
#include "TelaAtiva.h"
#include "common/data/UDMSearch.h"
#include "common/data/UDM_2.h"
#include "common/forms/AmbienteCadastros.h"
#include "common/library/DireitosUsuario.h"
#include "common/library/Instalacao.h"
#include "properties/UCad_Imoveis.h"

#include <QApplication>
#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QTest>
#include <functional>
#include <initializer_list>

#include <gtest/gtest.h>

// The property registry on a fresh database holding `linhas`, logged in as
// "ana" with the rights in `direitos` (none given: empty).
class TelaImoveisTeste : public ::testing::Test
{
protected:
    explicit TelaImoveisTeste(std::initializer_list<const char *> linhas)
    {
        for (const char *sql : linhas)
            m.executar(QString::fromUtf8(sql));
        DireitosUsuario::DefinirFonte([this](const QString &c) { return direitos.value(c); });
        Instalacao::DefinirFonteUsuarioLogado([](const QString &c) { return c == QLatin1String("US_USUARIO") ? QStringLiteral("ana") : QString(); });
        Ambiente().CadastrosEmBranco = [this] { return m.dm.CadastrosEmBranco(); };
    }

    ~TelaImoveisTeste() override
    {
        DireitosUsuario::DefinirFonte({});
        Instalacao::DefinirFonteUsuarioLogado({});
        Ambiente() = {};
    }

    // The registry shown and active for the scenario, closed after it.
    void usar(const std::function<void(TFrm_Cad_Imoveis &)> &cenario)
    {
        UsarTelaAtiva<TFrm_Cad_Imoveis>(cenario, nullptr, m.dm);
    }

    QVariant ler(const QString &sql) const { return m.ler(sql); }

    // A value as another workstation reads it: what was committed, nothing pending.
    QVariant lerOutraEstacao(const QString &sql) const
    {
        QVariant valor;
        {
            QSqlDatabase outra = QSqlDatabase::cloneDatabase(m.db(), QStringLiteral("LEITURA_OUTRA_ESTACAO"));
            if (!outra.open())
                return {};
            SqlQuery q(outra);
            q.setSql(sql);
            q.open();
            valor = q.eof() ? QVariant() : q.value(0);
            q.close();
            outra.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("LEITURA_OUTRA_ESTACAO"));
        return valor;
    }

    // First, so the windows a test registers go only after its own are gone.
    RegistroPreservado registro;
    DataModuloTeste m;
    TDM_2 dm2{m.dm};
    TDMSearch busca{m.dm};
    QHash<QString, QString> direitos;
};

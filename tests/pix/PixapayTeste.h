/*
 * Prepares the surroundings each provider test runs in and hands out clients for them. The
 * constructor fills the account rows and the INI addresses, then sets the network settings that
 * all clients share. A test then changes rows, INI keys, the clock or a server's behaviour and
 * calls cliente(), which reads the account afresh, so such changes must come before that call.
 */
#pragma once

#include "InstalacaoTeste.h"
#include "RelogioTeste.h"
#include "ServidorPixapayTeste.h"
#include "common/library/ArquivosIni.h"
#include "pix/Pixapay.h"
#include "platform/data/SqlQuery.h"

#include <QFile>

#include <gtest/gtest.h>

// An operation that must succeed, its reason shown when it does not.
#define ESPERAR_OK(operacao)                                                                                                  \
    do {                                                                                                                      \
        const Desfecho desfecho_ = (operacao);                                                                                \
        ASSERT_TRUE(desfecho_.ok()) << desfecho_.mensagem.toStdString();                                                      \
    } while (0)

// An installation whose main account (0) and further account 3 are
// provider accounts, the provider's production and sandbox APIs on two
// local TLS servers, and short network limits. The clock stands still.
class PixapayTeste : public ::testing::Test
{
protected:
    PixapayTeste()
    {
        db = inst.banco();
        // Apostrophes are doubled because the password becomes part of an SQL literal;
        // QString(...) makes a copy, since replace() changes its object.
        executar(QStringLiteral("insert into CONFIGURACOES (CF_PIX_EMAIL, CF_PIX_SENHA, CF_PIX_SISTEMA_IDPK, CF_PIX_EMPRESA_IDPK, "
                                "CF_PIX_FILIAL_IDPK, CF_PIX_TIPO_API) values ('%1', '%2', 0, 7, 0, 1)")
                     .arg(producao.email, QString(producao.senha).replace(u'\'', QStringLiteral("''"))));
        executar(QStringLiteral("insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_PIX_EMAIL, CC_PIX_SENHA, CC_PIX_SISTEMA_IDPK, "
                                "CC_PIX_EMPRESA_IDPK, CC_PIX_FILIAL_IDPK, CC_PIX_TIPO_API) values (3, '%1', '%2', 0, 8, 5, 2)")
                     .arg(producao.email, producao.senha));
        // One password for both servers lets account 0 log in unchanged when a test switches it to
        // the sandbox.
        for (ServidorPixapayTeste *s : {&producao, &sandbox})
            s->senha = producao.senha;
        gravarIni(QStringLiteral("ApiProducao"), producao.endereco());
        gravarIni(QStringLiteral("ApiSandbox"), sandbox.endereco() + QStringLiteral("/"));
        // PainelSandbox stays unset, and the dashboard test relies on that.
        gravarIni(QStringLiteral("PainelProducao"), QStringLiteral("https://painel.pixapay.teste"));
        RedePixapay rede;
        // Without this certificate file the client refuses the local servers with
        // MotivoFalha::Certificado.
        rede.arquivoCa = ServidorHttpTeste::Certificado();
        rede.limiteConexaoMs = 3000;
        rede.limiteInatividadeMs = 1000;
        rede.limiteTotalMs = 2500;
        DefinirRedePixapay(rede);
    }
    // The network settings outlive the fixture, so defaults are put back for whatever test runs
    // next.
    ~PixapayTeste() override { DefinirRedePixapay({}); }

    void executar(const QString &sql) const { SqlQuery::executarDireto(db, sql); }
    QVariant ler(const QString &sql) const
    {
        SqlQuery q(db);
        q.setSql(sql);
        q.open();
        // No row gives an invalid QVariant, which also answers true to isNull().
        return q.eof() ? QVariant() : q.value(0);
    }
    static void gravarIni(const QString &chave, const QString &valor)
    {
        QString nada;
        LerGravarIniSistema(QStringLiteral("GRAVA"), TPixapay::Secao, chave, valor, nada);
    }
    static QByteArray textoIni()
    {
        QFile f(CaminhoIniSistema());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static TPixapay cliente(int conta)
    {
        CredenciaisPixapay c;
        // EXPECT, not ASSERT: a fatal assertion cannot be used in a function that returns a value.
        EXPECT_TRUE(LerCredenciaisPixapay(conta, c).ok());
        return TPixapay(c);
    }

    InstalacaoTeste inst;
    QSqlDatabase db;
    RelogioTeste relogio{QDateTime(QDate(2026, 3, 10), QTime(14, 5, 9))};
    ServidorPixapayTeste producao;
    ServidorPixapayTeste sandbox;
};

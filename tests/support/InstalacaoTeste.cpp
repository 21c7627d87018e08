#include "InstalacaoTeste.h"

#include "GravadorDialogos.h"
#include "common/data/AtualizacaoBanco.h"
#include "common/data/BancoPrincipal.h"
#include "common/library/Instalacao.h"
#include "platform/data/Conexao.h"
#include "platform/firebird/CriacaoBanco.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <gtest/gtest.h>

InstalacaoTeste::InstalacaoTeste()
    : InstalacaoTeste(Opcoes{})
{
}

InstalacaoTeste::InstalacaoTeste(Opcoes opcoes)
    : m_nomeConexao(QStringLiteral("teste_") + QUuid::createUuid().toString(QUuid::Id128))
{
    if (!m_dir.isValid())
        throw std::runtime_error("sem pasta temporária");
    Instalacao::DefinirPastaExecutavel(m_dir.path());
    Instalacao::DefinirModoInstalacao(QStringLiteral("REDE_INTERNA"));
    QDir raiz(m_dir.path());
    raiz.mkpath(QStringLiteral("PERSONALIZADO"));
    raiz.mkpath(QStringLiteral("sql"));
    QFile ini(caminho(QStringLiteral("Velquora.ini")));
    if (ini.open(QIODevice::WriteOnly)) {
        ini.write("[INSTALACAO]\r\nServidor=\r\n1_Servidor=\r\nBanco=" + caminhoBanco().toUtf8() + "\r\n");
        ini.close();
    }
    if (!opcoes.criarBanco)
        return;
    QString erro;
    if (!CriacaoBanco::CriarBancosInstalacao(caminhoBanco(), &erro))
        throw std::runtime_error("falha ao criar o banco de teste: " + erro.toStdString());
    banco();
    DefinirBancoPrincipal(m_nomeConexao);
    if (opcoes.aplicarScripts) {
        copiarScripts();
        GravadorDialogos semFalhas;
        semFalhas.aceitarTodos();
        AtualizacaoBanco::Atualizar(banco(), pastaSql());
        if (!semFalhas.pedidos().isEmpty())
            throw std::runtime_error("os scripts do esquema falharam: " + semFalhas.ultimo().texto.toStdString());
    }
}

InstalacaoTeste::~InstalacaoTeste()
{
    Conexao::Fechar(m_nomeConexao);
    DefinirBancoPrincipal(QString());
    Instalacao::DefinirPastaExecutavel(QString());
}

QSqlDatabase InstalacaoTeste::banco()
{
    if (QSqlDatabase::contains(m_nomeConexao)) {
        QSqlDatabase db = QSqlDatabase::database(m_nomeConexao, false);
        if (db.isOpen())
            return db;
    }
    DadosConexao dados;
    dados.banco = caminhoBanco();
    return Conexao::Abrir(m_nomeConexao, dados);
}

void InstalacaoTeste::copiarScripts() const
{
    const QDir origem(QStringLiteral(VELQ_SOURCE_DIR "/db"));
    for (const QString &nome : origem.entryList({QStringLiteral("sc*.sql")}, QDir::Files))
        QFile::copy(origem.filePath(nome), QDir(pastaSql()).filePath(nome));
}

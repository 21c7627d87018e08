#include "InstalacaoTeste.h"

#include "GravadorDialogos.h"
#include "common/data/AtualizacaoBanco.h"
#include "common/data/BancoPrincipal.h"
#include "common/library/Instalacao.h"
#include "common/library/Segredos.h"
#include "ledger/Livro.h"
#include "platform/data/Conexao.h"
#include "platform/firebird/CriacaoBanco.h"
#include "CaminhosTeste.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QUuid>

#include <gtest/gtest.h>
#include <ibase.h>

namespace {

const QString NomeBanco = QStringLiteral("VELQUORA.FDB");

QStringList arquivosBanco(const QString &principal)
{
    QStringList caminhos{principal};
    for (const QString &sufixo : CriacaoBanco::SufixosIrmaos())
        caminhos << CriacaoBanco::CaminhoIrmao(principal, sufixo);
    return caminhos;
}

// What the model databases are made of: the schema scripts and the code that
// creates and upgrades databases. A change to any of them gives a new model.
QString chaveModelo()
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const QDir raiz(QStringLiteral(VELQ_SOURCE_DIR));
    const QDir db(raiz.filePath(QStringLiteral("db")));
    QStringList arquivos;
    for (const QString &nome : db.entryList({QStringLiteral("sc*.sql")}, QDir::Files, QDir::Name))
        arquivos << db.filePath(nome);
    arquivos << raiz.filePath(QStringLiteral("src/platform/firebird/CriacaoBanco.cpp"))
             << raiz.filePath(QStringLiteral("src/common/data/AtualizacaoBanco.cpp"));
    for (const QString &caminho : arquivos) {
        QFile arquivo(caminho);
        if (!arquivo.open(QIODevice::ReadOnly))
            throw std::runtime_error("sem leitura de " + caminho.toStdString());
        hash.addData(QFileInfo(caminho).fileName().toUtf8());
        hash.addData(arquivo.readAll());
    }
    return QString::fromLatin1(hash.result().toHex().left(16));
}

void copiarScriptsPara(const QString &pastaSql)
{
    const QDir origem(QStringLiteral(VELQ_SOURCE_DIR "/db"));
    for (const QString &nome : origem.entryList({QStringLiteral("sc*.sql")}, QDir::Files))
        QFile::copy(origem.filePath(nome), QDir(pastaSql).filePath(nome));
}

// A test needs no write on the disk before its commit returns: the model
// databases, and so every copy, write through the system's cache.
void escreverSemEsperarDisco(const QString &caminho)
{
    const QByteArray arquivo = QFileInfo(caminho).absoluteFilePath().toLocal8Bit();
    const QByteArray usuario("SYSDBA");
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    dpb.append(char(isc_dpb_user_name)).append(char(usuario.size())).append(usuario);
    dpb.append(char(isc_dpb_force_write)).append(char(1)).append(char(0));
    ISC_STATUS_ARRAY status{};
    isc_db_handle banco = 0;
    if (isc_attach_database(status, 0, arquivo.constData(), &banco, short(dpb.size()), dpb.constData()))
        throw std::runtime_error("sem acesso ao banco de teste " + arquivo.toStdString());
    isc_detach_database(status, &banco);
}

// Creates the five databases in `pasta`, and applies the project's scripts
// to the main one when asked; every connection is closed afterwards, so the
// files can be copied.
void construirModelo(const QString &pasta, bool aplicarScripts)
{
    const QString principal = QDir(pasta).filePath(NomeBanco);
    QString erro;
    if (!CriacaoBanco::CriarBancosInstalacao(principal, &erro))
        throw std::runtime_error("falha ao criar o banco de teste: " + erro.toStdString());
    for (const QString &arquivo : arquivosBanco(principal))
        escreverSemEsperarDisco(arquivo);
    if (!aplicarScripts)
        return;
    const QString sql = QDir(pasta).filePath(QStringLiteral("sql"));
    QDir().mkpath(sql);
    copiarScriptsPara(sql);
    const QString nome = QStringLiteral("modelo_") + QUuid::createUuid().toString(QUuid::Id128);
    DadosConexao dados;
    dados.banco = principal;
    const QString anterior = BancoPrincipal().connectionName();
    DefinirBancoPrincipal(nome);
    GravadorDialogos semFalhas;
    semFalhas.aceitarTodos();
    AtualizacaoBanco::Atualizar(Conexao::Abrir(nome, dados), sql);
    Conexao::Fechar(nome);
    DefinirBancoPrincipal(anterior);
    QDir(sql).removeRecursively();
    if (!semFalhas.pedidos().isEmpty())
        throw std::runtime_error("os scripts do esquema falharam: " + semFalhas.ultimo().texto.toStdString());
}

// The folder of closed model databases, built at most once per build folder
// and content of db/: parallel test programs wait on the lock while one of
// them builds it, and a model is only ever seen complete (built under another
// name, then renamed).
QString pastaModelo(bool aplicarScripts)
{
    const QString tipo = aplicarScripts ? QStringLiteral("esquema") : QStringLiteral("vazio");
    const QDir base(QStringLiteral(VELQ_BINARY_DIR "/bancos-teste"));
    const QString chave = tipo + u'-' + chaveModelo();
    const QString pasta = base.filePath(chave);
    if (QFileInfo::exists(pasta))
        return pasta;
    base.mkpath(QStringLiteral("."));
    QLockFile trava(base.filePath(tipo + QStringLiteral(".lock")));
    trava.setStaleLockTime(0);
    if (!trava.lock())
        throw std::runtime_error("sem a trava dos bancos de teste");
    if (QFileInfo::exists(pasta))
        return pasta;
    for (const QString &antigo : base.entryList({tipo + QStringLiteral("-*")}, QDir::Dirs))
        QDir(base.filePath(antigo)).removeRecursively();
    const QString temporaria = pasta + QStringLiteral(".construindo");
    construirModelo(temporaria, aplicarScripts);
    if (!QDir().rename(temporaria, pasta))
        throw std::runtime_error("sem como guardar os bancos de teste em " + pasta.toStdString());
    return pasta;
}

} // namespace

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
    // As the program's start-up: the data module reaches the books through the ledger.
    Razao::Instalar();
    QDir raiz(m_dir.path());
    raiz.mkpath(QStringLiteral("PERSONALIZADO"));
    raiz.mkpath(QStringLiteral("sql"));
    QFile ini(caminho(QStringLiteral("Velquora.ini")));
    if (ini.open(QIODevice::WriteOnly)) {
        ini.write("[INSTALACAO]\r\nServidor=\r\n1_Servidor=\r\nBanco=" + caminhoBanco().toUtf8() + "\r\n");
        ini.close();
    }
    // As a new INI: the key of the secrets beside it.
    Segredos::CriarChave();
    if (!opcoes.criarBanco)
        return;
    raiz.mkpath(QStringLiteral("Banco"));
    copiarBancos(caminhoBanco(), opcoes.aplicarScripts);
    banco();
    DefinirBancoPrincipal(m_nomeConexao);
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

void InstalacaoTeste::copiarBancos(const QString &principal, bool comEsquema)
{
    const QStringList origens = arquivosBanco(QDir(pastaModelo(comEsquema)).filePath(NomeBanco));
    const QStringList destinos = arquivosBanco(principal);
    for (qsizetype i = 0; i < origens.size(); ++i) {
        QFile::remove(destinos.at(i));
        if (!QFile::copy(origens.at(i), destinos.at(i)))
            throw std::runtime_error("sem cópia do banco de teste " + destinos.at(i).toStdString());
    }
}

void InstalacaoTeste::copiarScripts() const
{
    copiarScriptsPara(pastaSql());
}

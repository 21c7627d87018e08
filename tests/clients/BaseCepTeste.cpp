/*
 * Provides tests with a small postal-code database of their own. The first fixture in the program
 * creates and fills a model file; this and later fixtures copy it into their own installation
 * folder and write the copy's path to the settings. Changes made by one test therefore stay out of
 * the model and of the other tests.
 */
#include "BaseCepTeste.h"

#include "common/library/ArquivosIni.h"
#include "platform/data/Conexao.h"
#include "platform/data/SqlQuery.h"
#include "platform/firebird/CriacaoBanco.h"

#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>

namespace BaseCepTeste_teste {

// Made once per test program; each test works on a copy.
void CriarModelo(const QString &caminho)
{
    // A failed creation is turned into an exception carrying the database's own message, so that
    // no test goes on with a missing file.
    QString erro;
    if (!CriacaoBanco::CriarBanco(caminho, &erro))
        throw std::runtime_error(erro.toStdString());
    const QString nome = QStringLiteral("CEP_TESTE");
    {
        // The block ends the life of the QSqlDatabase handle before the connection is closed by
        // name; Qt expects no handle to be in use when a connection is removed.
        DadosConexao dados;
        dados.banco = caminho;
        const QSqlDatabase db = Conexao::Abrir(nome, dados);
        // The statements run in this order, since a table has to exist before its rows are
        // inserted.
        const char *comandos[] = {
            "create table CEP_UNICO (SEQ integer not null primary key, NOME varchar(50) not null, NOMESEMACENTO varchar(50), "
            "CEP char(9), UF char(2) not null)",
            "create table UF (UF char(2) not null primary key, CEP1 char(9), CEP2 char(9))",
            "create table RS (ID integer not null, CIDADE varchar(50), LOGRADOURO varchar(70), BAIRRO varchar(72), "
            "CEP char(9) not null, TP_LOGRADOURO varchar(20))",
            "create table SP (ID integer not null, CIDADE varchar(50), LOGRADOURO varchar(70), BAIRRO varchar(72), "
            "CEP char(9) not null, TP_LOGRADOURO varchar(20))",
            "insert into CEP_UNICO values (1, 'Gramado', 'Gramado', '95670-000', 'RS')",
            "insert into CEP_UNICO values (2, 'São José do Sul', 'Sao Jose do Sul', '95748-000', 'RS')",
            "insert into UF values ('RS', '90000-000', '99999-999')",
            "insert into UF values ('SP', '01000-000', '19999-999')",
            "insert into RS values (1, 'Porto Alegre', 'dos Andradas', 'Centro Histórico', '90020-000', 'Rua')",
            "insert into RS values (2, 'Porto Alegre', 'Borges de Medeiros', 'Centro', '90020-020', 'Avenida')",
            "insert into RS values (3, 'Canoas', 'Guilherme Schell', 'Centro', '92310-000', 'Avenida')",
        };
        // The literals contain accented names such as 'São José do Sul', so they are converted as
        // UTF-8.
        for (const char *sql : comandos)
            SqlQuery::executarDireto(db, QString::fromUtf8(sql));
    }
    Conexao::Fechar(nome);
}

QString Modelo()
{
    // The folder is declared before the path because the initialiser below uses it. Both are
    // function statics: they are made on the first call, and the folder is removed with its
    // content when the program ends. If CriarModelo throws, the path stays uninitialised and the
    // next call tries again.
    static QTemporaryDir pasta;
    static const QString caminho = [] {
        const QString c = pasta.filePath(QStringLiteral("CEP.FDB"));
        CriarModelo(c);
        return c;
    }();
    return caminho;
}

} // namespace BaseCepTeste_teste
using namespace BaseCepTeste_teste;

BaseCepTeste::BaseCepTeste()
{
    // QFile::copy does not overwrite and returns false if the target exists, so the installation
    // folder must not already hold a CEP.FDB.
    if (!QFile::copy(Modelo(), caminho()))
        throw std::runtime_error("sem cópia da base de CEP");
    // A copied file can take over the permissions of its source; the owner needs both reading and
    // writing to use it as a database.
    QFile(caminho()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    definir(QStringLiteral("Caminho"), caminho());
}

BaseCepTeste::~BaseCepTeste() = default;

void BaseCepTeste::definir(const QString &chave, const QString &valor) const
{
    // The call wants a string to return a value in, which has no use when writing.
    QString ignorado;
    LerGravarIniSistema(QStringLiteral("GRAVA"), QStringLiteral("BASECEP"), chave, valor, ignorado);
}

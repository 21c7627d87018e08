#include "common/data/AtualizacaoBanco.h"

#include "platform/core/Relogio.h"
#include "platform/data/Conexao.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/SqlQuery.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Dialogos.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <optional>

namespace AtualizacaoBanco {
namespace {

const QString CriarVersoes = QStringLiteral(
    "create table versoes (arquivosql varchar(50) not null , data         date , hora         varchar(5) character set WIN1252 collate PXW_INTL850 , descricao    varchar(70) character set WIN1252 collate PXW_INTL850 , constraint ip_versoes primary key (arquivosql))");
const QString InserirVersao = QStringLiteral("insert into versoes (arquivosql,data,hora) values (:arquivosql,:data,:hora)");

// A statement that failed, with the text that was sent.
struct FalhaScript
{
    QString comando;
};

QStringList lerLinhas(const QString &caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw FalhaScript{QString()};
    QString texto = decodeUtf8OrWindows1252(arquivo.readAll());
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList linhas = texto.split(u'\n');
    if (texto.endsWith(u'\n'))
        linhas.removeLast();
    return linhas;
}

void registrarVersao(const QSqlDatabase &db, const QString &nome)
{
    SqlQuery q(db);
    q.setSql(InserirVersao);
    q.setParam(QStringLiteral("arquivosql"), nome);
    q.setParam(QStringLiteral("data"), Relogio::Hoje());
    q.setParam(QStringLiteral("hora"), Relogio::Agora().time().toString(QStringLiteral("HH:mm")));
    q.execSql();
}

// Runs the statements of one script, each in its own transaction. On a
// failure the open transaction is rolled back and FalhaScript is thrown.
void executarScript(QSqlDatabase &db, const QStringList &linhas, const std::function<void()> &antesDoUltimoCommit)
{
    std::optional<Transacao> transacao(std::in_place, db);
    qsizetype i = 0;
    while (i < linhas.size()) {
        QString comando;
        for (;;) {
            if (i >= linhas.size())
                throw FalhaScript{comando};
            const QString linha = linhas.at(i).trimmed();
            comando += linha;
            if (linha.endsWith(u';') || linha.isEmpty())
                break;
            ++i;
        }
        ++i;
        if (comando.isEmpty())
            continue;
        static const QRegularExpression espacos(QStringLiteral(" {2,}"));
        comando.replace(espacos, QStringLiteral(" "));
        if (comando.toUpper() == QStringLiteral("COMMIT WORK;"))
            continue;
        // The engine may refuse a statement only when it is committed (a
        // unique index over repeated values): it is still that statement.
        try {
            SqlQuery::executarDireto(db, comando);
            transacao->commit();
        } catch (const ErroBanco &) {
            throw FalhaScript{comando};
        }
        transacao.emplace(db);
    }
    if (antesDoUltimoCommit)
        antesDoUltimoCommit();
    transacao->commit();
}

void avisarFalha(const QString &comando, const QString &script)
{
    Dialogos::ShowMessage(QStringLiteral("ATENÇÃO, não foi possível aplicar todas as alterações do banco de dados.\n\n"
                                         "Mensagem nativa: \n\"%1\"\n\natualização: \"%2\"")
                              .arg(comando, script));
}

void garantirTabelaVersoes(QSqlDatabase &db)
{
    SqlQuery sonda(db);
    sonda.setSql(QStringLiteral("SELECT Count(*) FROM VERSOES"));
    try {
        sonda.open();
        return;
    } catch (const ErroBanco &) {
    }
    try {
        Transacao criar(db);
        SqlQuery::executarDireto(db, CriarVersoes);
        criar.commit();
        Transacao inserir(db);
        registrarVersao(db, QStringLiteral("sc_versoes.sql"));
        inserir.commit();
    } catch (const ErroBanco &) {
        // A table that cannot be created shows up in the look-ups that follow.
    }
}

bool jaAplicado(const QSqlDatabase &db, const QString &nome)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select * from versoes where arquivosql=:arquivosql"));
    q.setParam(QStringLiteral("arquivosql"), nome);
    q.open();
    return !q.isEmpty();
}

} // namespace

void Atualizar(QSqlDatabase db, const QString &pastaSql, const Status &status)
{
    const QDir pasta(pastaSql);
    QStringList numerados;
    QString livre;
    for (const QString &nome : pasta.entryList(QDir::Files)) {
        const QString minusculo = nome.toLower();
        if (minusculo.startsWith(QStringLiteral("sc")) && minusculo.endsWith(QStringLiteral(".sql")))
            numerados << nome;
        else if (minusculo == QStringLiteral("sql.sql"))
            livre = nome;
    }
    if (numerados.isEmpty() && livre.isEmpty())
        return;

    const auto mostrar = [&status](const QString &texto) {
        if (status)
            status(texto);
    };
    mostrar(QStringLiteral("Verificando atualizações..."));
    SqlQuery::executarDireto(db, QStringLiteral("EXECUTE PROCEDURE SET_CONTEXTO ('procedimento de atualização', 1)"));
    garantirTabelaVersoes(db);

    std::sort(numerados.begin(), numerados.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    for (const QString &nome : numerados) {
        mostrar(QStringLiteral("Verificando atualização ") + nome);
        const QString registro = nome.toLower();
        if (!jaAplicado(db, registro)) {
            mostrar(QStringLiteral("Aplicando atualização \"%1\" Aguarde...").arg(nome));
            try {
                executarScript(db, lerLinhas(pasta.filePath(nome)), [&] { registrarVersao(db, registro); });
            } catch (const FalhaScript &falha) {
                avisarFalha(falha.comando, nome);
                break;
            } catch (const ErroBanco &erro) {
                avisarFalha(erro.sql(), nome);
                break;
            }
        }
        QFile::remove(pasta.filePath(nome));
    }

    if (!livre.isEmpty()) {
        try {
            executarScript(db, lerLinhas(pasta.filePath(livre)), {});
        } catch (const FalhaScript &falha) {
            avisarFalha(falha.comando, QStringLiteral("SQL.SQL"));
        } catch (const ErroBanco &erro) {
            avisarFalha(erro.sql(), QStringLiteral("SQL.SQL"));
        }
        QFile::remove(pasta.filePath(livre));
    }
}

} // namespace AtualizacaoBanco

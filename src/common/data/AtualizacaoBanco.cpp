#include "common/data/AtualizacaoBanco.h"

#include "platform/core/Relogio.h"
#include "platform/data/Conexao.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/SqlQuery.h"
#include "platform/ini/IniFile.h"
#include "platform/log/Diagnostico.h"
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
// How many statements of a numbered script are done, kept in the transaction
// of each statement, so a start after a crash resumes after the last one done.
const QString CriarAndamento = QStringLiteral(
    "create table versoes_andamento (arquivosql varchar(50) not null, comando integer not null, "
    "constraint ip_versoes_andamento primary key (arquivosql))");

// A statement that failed, with the text that was sent and the engine's reason.
struct FalhaScript
{
    QString comando;
    QString motivo;
};

QStringList lerLinhas(const QString &caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw FalhaScript{QString(), QStringLiteral("o arquivo não pôde ser lido")};
    QString texto = decodeUtf8OrWindows1252(arquivo.readAll());
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList linhas = texto.split(u'\n');
    if (texto.endsWith(u'\n'))
        linhas.removeLast();
    return linhas;
}

struct Comando
{
    QString texto;
    bool terminado = true;
};

// The statements of a script in order; a last one without its ending comes
// out unterminated, so the statements before it still run.
QList<Comando> separarComandos(const QStringList &linhas)
{
    static const QRegularExpression espacos(QStringLiteral(" {2,}"));
    QList<Comando> comandos;
    qsizetype i = 0;
    while (i < linhas.size()) {
        Comando comando;
        for (;;) {
            if (i >= linhas.size()) {
                comando.terminado = false;
                break;
            }
            const QString linha = linhas.at(i).trimmed();
            comando.texto += linha;
            if (linha.endsWith(u';') || linha.isEmpty())
                break;
            ++i;
        }
        ++i;
        if (comando.texto.isEmpty())
            continue;
        comando.texto.replace(espacos, QStringLiteral(" "));
        if (comando.texto.toUpper() == QStringLiteral("COMMIT WORK;"))
            continue;
        comandos << comando;
    }
    return comandos;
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

int comandosFeitos(const QSqlDatabase &db, const QString &registro)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select comando from versoes_andamento where arquivosql=:arquivosql"));
    q.setParam(QStringLiteral("arquivosql"), registro);
    q.open();
    return q.isEmpty() ? 0 : q.value(0).toInt();
}

void gravarAndamento(const QSqlDatabase &db, const QString &registro, int feitos)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("update or insert into versoes_andamento (arquivosql,comando) values (:arquivosql,:comando) "
                            "matching (arquivosql)"));
    q.setParam(QStringLiteral("arquivosql"), registro);
    q.setParam(QStringLiteral("comando"), feitos);
    q.execSql();
}

// The catalogue look-up that finds the object a statement makes, with its
// names as bound values; none for a statement that makes no named object.
struct Objeto
{
    QString consulta;
    QStringList nomes;
};

QString NomeSql(const QString &nome)
{
    return nome.startsWith(u'"') ? nome.mid(1, nome.size() - 2) : nome.toUpper();
}

std::optional<Objeto> ObjetoDoComando(const QString &comando)
{
    static const QString Nome = QStringLiteral("(\"[^\"]+\"|[A-Za-z][A-Za-z0-9_$]*)");
    struct Forma
    {
        QRegularExpression padrao;
        QString consulta;
    };
    static const QList<Forma> formas{
        {QRegularExpression(QStringLiteral("^\\s*CREATE\\s+(?:TABLE|VIEW)\\s+") + Nome, QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("select 1 from rdb$relations where rdb$relation_name = :N1")},
        {QRegularExpression(QStringLiteral("^\\s*CREATE\\s+(?:UNIQUE\\s+)?(?:ASC(?:ENDING)?\\s+|DESC(?:ENDING)?\\s+)?INDEX\\s+") + Nome,
                            QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("select 1 from rdb$indices where rdb$index_name = :N1")},
        {QRegularExpression(QStringLiteral("^\\s*CREATE\\s+(?:GENERATOR|SEQUENCE)\\s+") + Nome, QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("select 1 from rdb$generators where rdb$generator_name = :N1")},
        {QRegularExpression(QStringLiteral("^\\s*CREATE\\s+EXCEPTION\\s+") + Nome, QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("select 1 from rdb$exceptions where rdb$exception_name = :N1")},
        {QRegularExpression(QStringLiteral("^\\s*CREATE\\s+DOMAIN\\s+") + Nome, QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("select 1 from rdb$fields where rdb$field_name = :N1")},
        {QRegularExpression(QStringLiteral("^\\s*CREATE\\s+PROCEDURE\\s+") + Nome, QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("select 1 from rdb$procedures where rdb$procedure_name = :N1")},
        {QRegularExpression(QStringLiteral("^\\s*CREATE\\s+TRIGGER\\s+") + Nome, QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("select 1 from rdb$triggers where rdb$trigger_name = :N1")},
        {QRegularExpression(QStringLiteral("^\\s*ALTER\\s+TABLE\\s+") + Nome + QStringLiteral("\\s+ADD\\s+CONSTRAINT\\s+") + Nome,
                            QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("select 1 from rdb$relation_constraints where rdb$relation_name = :N1 and rdb$constraint_name = :N2")},
        {QRegularExpression(QStringLiteral("^\\s*ALTER\\s+TABLE\\s+") + Nome + QStringLiteral("\\s+ADD\\s+") + Nome,
                            QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("select 1 from rdb$relation_fields where rdb$relation_name = :N1 and rdb$field_name = :N2")},
    };
    for (const Forma &f : formas) {
        const QRegularExpressionMatch m = f.padrao.match(comando);
        if (!m.hasMatch())
            continue;
        Objeto o{f.consulta, {}};
        for (int i = 1; i <= m.lastCapturedIndex(); ++i)
            o.nomes << NomeSql(m.captured(i));
        return o;
    }
    return std::nullopt;
}

bool ObjetoJaExiste(const QSqlDatabase &db, const QString &comando)
{
    const std::optional<Objeto> objeto = ObjetoDoComando(comando);
    if (!objeto)
        return false;
    SqlQuery q(db);
    q.setSql(objeto->consulta);
    for (int i = 0; i < objeto->nomes.size(); ++i)
        q.setParam(QStringLiteral("N%1").arg(i + 1), objeto->nomes.at(i));
    q.open();
    return !q.isEmpty();
}

// Runs the statements of one script, each in its own transaction. A numbered
// script (`registro` not empty) keeps its progress with each statement, skips
// the statements a former run did, and is recorded in VERSOES at the end. On
// a failure the open transaction is rolled back and FalhaScript is thrown.
void executarScript(QSqlDatabase &db, const QString &nome, const QString &registro, const QStringList &linhas,
                    const Passo &antesDe, const Passo &antesDoAndamento)
{
    const QList<Comando> comandos = separarComandos(linhas);
    const int feitos = registro.isEmpty() ? 0 : comandosFeitos(db, registro);
    for (int numero = feitos + 1; numero <= comandos.size(); ++numero) {
        const Comando &comando = comandos.at(numero - 1);
        if (!comando.terminado)
            throw FalhaScript{comando.texto, QStringLiteral("comando sem o seu fim")};
        if (antesDe)
            antesDe(nome, numero);
        // The engine may refuse a statement only when it is committed (a
        // unique index over repeated values): it is still that statement.
        try {
            Transacao transacao(db);
            try {
                SqlQuery::executarDireto(db, comando.texto);
            } catch (const ErroBanco &) {
                // Where a former start was cut, its statement may be done.
                if (registro.isEmpty() || numero != feitos + 1 || !ObjetoJaExiste(db, comando.texto))
                    throw;
                qCWarning(velqEsquema) << "comando" << numero << "de" << nome << "já feito numa execução interrompida; passado";
            }
            if (antesDoAndamento)
                antesDoAndamento(nome, numero);
            if (!registro.isEmpty())
                gravarAndamento(db, registro, numero);
            transacao.commit();
        } catch (const ErroBanco &e) {
            throw FalhaScript{comando.texto, e.mensagem()};
        }
    }
    if (registro.isEmpty())
        return;
    if (antesDe)
        antesDe(nome, PassoRegistro);
    Transacao transacao(db);
    registrarVersao(db, registro);
    SqlQuery limpar(db);
    limpar.setSql(QStringLiteral("delete from versoes_andamento where arquivosql=:arquivosql"));
    limpar.setParam(QStringLiteral("arquivosql"), registro);
    limpar.execSql();
    transacao.commit();
}

void avisarFalha(const QString &comando, const QString &script, const QString &motivo)
{
    qCWarning(velqEsquema).noquote() << "script" << script << "não aplicado:" << motivo;
    Dialogos::ShowMessage(QStringLiteral("ATENÇÃO, não foi possível aplicar todas as alterações do banco de dados.\n\n"
                                         "Mensagem nativa: \n\"%1\"\n\natualização: \"%2\"")
                              .arg(comando, script));
}

bool tabelaExiste(const QSqlDatabase &db, const QString &tabela)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select 1 from rdb$relations where rdb$relation_name=:tabela"));
    q.setParam(QStringLiteral("tabela"), tabela);
    q.open();
    return !q.isEmpty();
}

// The runner's own tables come before any script, each created on its own,
// so a start that dies between them finds the missing one the next time.
void garantirTabelasDoAtualizador(QSqlDatabase &db)
{
    try {
        if (!tabelaExiste(db, QStringLiteral("VERSOES"))) {
            Transacao criar(db);
            SqlQuery::executarDireto(db, CriarVersoes);
            criar.commit();
            Transacao inserir(db);
            registrarVersao(db, QStringLiteral("sc_versoes.sql"));
            inserir.commit();
        }
        if (!tabelaExiste(db, QStringLiteral("VERSOES_ANDAMENTO"))) {
            Transacao criar(db);
            SqlQuery::executarDireto(db, CriarAndamento);
            criar.commit();
        }
    } catch (const ErroBanco &) {
        // A table that cannot be created shows up in the look-ups that follow.
    }
}

// A kill inside the commit of a CREATE TABLE can leave behind the pages the
// engine gave the new table, under the table number the next CREATE TABLE
// then takes: that one fails ("cannot create index"), at every start. A
// placeholder table made on that number and dropped frees them. A
// placeholder a kill left behind is dropped first.
constexpr auto PrefixoLivre = "VQ_NUMERO_LIVRE_";

void liberarNumeroDeTabela(QSqlDatabase &db)
{
    const auto executar = [&db](const QString &comando) {
        Transacao t(db);
        SqlQuery::executarDireto(db, comando);
        t.commit();
    };
    try {
        QStringList restos;
        {
            SqlQuery q(db);
            q.setSql(QStringLiteral("select rdb$relation_name from rdb$relations where rdb$relation_name starting with :P"));
            q.setParam(QStringLiteral("P"), QString::fromLatin1(PrefixoLivre));
            for (q.open(); !q.eof(); q.next())
                restos << q.value(0).toString().trimmed();
        }
        for (const QString &resto : std::as_const(restos))
            executar(QStringLiteral("DROP TABLE ") + resto);
        for (int tentativa = 0; tentativa < 3; ++tentativa) {
            SqlQuery q(db);
            q.setSql(QStringLiteral("select d.rdb$relation_id from rdb$database d "
                                    "where exists (select 1 from rdb$pages p where p.rdb$relation_id = d.rdb$relation_id) "
                                    "and not exists (select 1 from rdb$relations r where r.rdb$relation_id = d.rdb$relation_id)"));
            q.open();
            if (q.eof())
                return;
            const QString nome = QString::fromLatin1(PrefixoLivre) + q.value(0).toString();
            q.close();
            qCWarning(velqEsquema).noquote() << "páginas de uma tabela não criada numa execução interrompida liberadas:" << nome;
            executar(QStringLiteral("CREATE TABLE %1 (X INTEGER)").arg(nome));
            executar(QStringLiteral("DROP TABLE ") + nome);
        }
    } catch (const ErroBanco &e) {
        // The script that meets the pages says so.
        qCWarning(velqEsquema).noquote() << "páginas de uma tabela não criada não liberadas:" << e.mensagem();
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

void Atualizar(QSqlDatabase db, const QString &pastaSql, const Status &status, const Passo &antesDe, const Passo &antesDoAndamento)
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
    // The pages a kill left under the next table number go first: the
    // runner's own tables may be the ones whose creation was killed.
    liberarNumeroDeTabela(db);
    garantirTabelasDoAtualizador(db);

    std::sort(numerados.begin(), numerados.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    for (const QString &nome : numerados) {
        mostrar(QStringLiteral("Verificando atualização ") + nome);
        const QString registro = nome.toLower();
        if (!jaAplicado(db, registro)) {
            mostrar(QStringLiteral("Aplicando atualização \"%1\" Aguarde...").arg(nome));
            try {
                executarScript(db, nome, registro, lerLinhas(pasta.filePath(nome)), antesDe, antesDoAndamento);
            } catch (const FalhaScript &falha) {
                avisarFalha(falha.comando, nome, falha.motivo);
                break;
            } catch (const ErroBanco &erro) {
                avisarFalha(erro.sql(), nome, erro.mensagem());
                break;
            }
        }
        QFile::remove(pasta.filePath(nome));
    }

    if (!livre.isEmpty()) {
        try {
            executarScript(db, livre, QString(), lerLinhas(pasta.filePath(livre)), antesDe, antesDoAndamento);
        } catch (const FalhaScript &falha) {
            avisarFalha(falha.comando, QStringLiteral("SQL.SQL"), falha.motivo);
        } catch (const ErroBanco &erro) {
            avisarFalha(erro.sql(), QStringLiteral("SQL.SQL"), erro.mensagem());
        }
        QFile::remove(pasta.filePath(livre));
    }
}

} // namespace AtualizacaoBanco

/*
 * Keeps the RELATORIOS table and the template files in step while rows are listed, searched,
 * added, renamed and deleted. Adding settles the file first and the row second, taking back a file
 * it copied when the insert fails; deleting goes the other way, row first and file last. Requests
 * that break a rule end in RecusaCatalogo with a message for the user. ArquivoParaAdicionar works
 * out the name and origin that IncluirRelatorio needs for a file picked by its path.
 */
#include "user_reports/CatalogoRelatorios.h"

#include "platform/data/Conexao.h"
#include "platform/data/SqlQuery.h"
#include "user_reports/ArquivosRelatorio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace relusr {

namespace {

LinhaRelatorio Linha(const SqlQuery &q)
{
    LinhaRelatorio l;
    l.codigo = q.asInteger(QStringLiteral("RL_CODIGO"));
    l.pai = q.asString(QStringLiteral("RL_PAI"));
    l.nome = q.asString(QStringLiteral("RL_NOME"));
    l.nomeArquivo = q.asString(QStringLiteral("RL_NOMEARQUIVO"));
    // Any value but "N", an empty one included, leaves the report changeable and so open to
    // deletion.
    l.alterarLayout = q.asString(QStringLiteral("RL_ALTERARLAYOUT")) != u"N";
    l.descricao = q.asString(QStringLiteral("RL_DESCRICAO"));
    l.grupo = q.asString(QStringLiteral("RL_GRUPO"));
    return l;
}

// Copies without ever replacing a file; the message says why it failed.
void CopiarSemSobrescrever(const QString &origem, const QString &destino)
{
    if (QFileInfo::exists(destino))
        throw RecusaCatalogo(MensagemArquivoExiste);
    if (!QFileInfo::exists(origem))
        throw RecusaCatalogo(QStringLiteral("Não foi possível copiar o relatório: o arquivo \"%1\" não existe.")
                                 .arg(QFileInfo(origem).fileName()));
    QDir().mkpath(QFileInfo(destino).absolutePath());
    QFile f(origem);
    // QFile::copy also refuses an existing target, which covers a file created after the test
    // above.
    if (!f.copy(destino))
        throw RecusaCatalogo(QStringLiteral("Não foi possível copiar o relatório \"%1\": %2")
                                 .arg(QFileInfo(origem).fileName(), f.errorString()));
}

} // namespace

QList<LinhaRelatorio> LerCatalogo(const QSqlDatabase &db, const AberturaRelatorios &abertura)
{
    SqlQuery q(db);
    q.setSql(abertura.sqlCatalogo() + QStringLiteral(" order by RL_CODIGO"));
    if (abertura.condicao != AberturaRelatorios::Condicao::Todos)
        q.setParam(QStringLiteral("PGRUPO"), abertura.valorCatalogo());
    q.open();
    QList<LinhaRelatorio> linhas;
    for (; !q.eof(); q.next())
        linhas.append(Linha(q));
    return linhas;
}

bool PastaCadastrada(const QSqlDatabase &db, const QString &pai)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select first 1 RL_PAI from RELATORIOS where RL_PAI = :PAI"));
    q.setParam(QStringLiteral("PAI"), pai);
    q.open();
    return !q.eof();
}

QStringList PastasContendo(const QSqlDatabase &db, const QString &texto)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select distinct RL_PAI from RELATORIOS where upper(RL_PAI) like :TEXTO order by RL_PAI"));
    // Both sides are in upper case: "fin" becomes "%FIN%" and finds "Financeiro". An empty text
    // gives "%%", which matches every folder that is not null.
    q.setParam(QStringLiteral("TEXTO"), QStringLiteral("%") + texto.toUpper() + QStringLiteral("%"));
    q.open();
    QStringList pastas;
    for (; !q.eof(); q.next())
        pastas << q.value(0).toString();
    return pastas;
}

QString CadastroDoArquivo(const QSqlDatabase &db, const QString &nomeArquivo)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select RL_PAI, RL_NOME from RELATORIOS where RL_NOMEARQUIVO = :ARQUIVO"));
    q.setParam(QStringLiteral("ARQUIVO"), nomeArquivo);
    q.open();
    // The slash makes the answer for a found row non-empty even if both columns are blank, so
    // ExcluirRelatorio can take isEmpty() to mean that no row names the file.
    return q.eof() ? QString() : q.asString(QStringLiteral("RL_PAI")) + u'/' + q.asString(QStringLiteral("RL_NOME"));
}

LinhaRelatorio IncluirRelatorio(const QSqlDatabase &db, LinhaRelatorio linha, OrigemArquivo origem, const QString &arquivoOrigem)
{
    if (!NomeArquivoValido(linha.nomeArquivo))
        throw RecusaCatalogo(MensagemNomeArquivoInvalido);
    const QString destino = CaminhoRelatorio(linha.nomeArquivo);
    bool copiado = false;
    if (origem == OrigemArquivo::Existente) {
        if (!QFileInfo::exists(destino))
            throw RecusaCatalogo(QStringLiteral("Não foi possível abrir o relatório \"%1\": o arquivo não existe.")
                                     .arg(QFileInfo(destino).fileName()));
    } else {
        // An external origin is already a path. Otherwise a name in the report folder is turned
        // into one: "Novo" for the model origin, arquivoOrigem for the rest.
        const QString fonte = origem == OrigemArquivo::Externo ? arquivoOrigem
                              : CaminhoRelatorio(origem == OrigemArquivo::Modelo ? QStringLiteral("Novo") : arquivoOrigem);
        // Kept outside the try block: when the copy is refused because the target exists, the
        // handler below must not delete that file.
        CopiarSemSobrescrever(fonte, destino);
        copiado = true;
    }
    try {
        linha.alterarLayout = true;
        Transacao t(db);
        SqlQuery chave(db);
        chave.setSql(QStringLiteral("select max(RL_CODIGO) from RELATORIOS"));
        chave.open();
        // On an empty table max() is null, which converts to 0 and gives code 1; a highest code of
        // 41 gives 42.
        linha.codigo = chave.value(0).toInt() + 1;
        SqlQuery q(db);
        q.setSql(QStringLiteral("insert into RELATORIOS (RL_CODIGO, RL_PAI, RL_NOME, RL_NOMEARQUIVO, RL_ALTERARLAYOUT, "
                                "RL_DESCRICAO, RL_GRUPO) values (:CODIGO, :PAI, :NOME, :ARQUIVO, 'S', :DESCRICAO, :GRUPO)"));
        q.setParam(QStringLiteral("CODIGO"), linha.codigo);
        q.setParam(QStringLiteral("PAI"), linha.pai);
        q.setParam(QStringLiteral("NOME"), linha.nome);
        q.setParam(QStringLiteral("ARQUIVO"), linha.nomeArquivo);
        // Empty text is stored as NULL, here and for the group.
        q.setParam(QStringLiteral("DESCRICAO"), linha.descricao.isEmpty() ? QVariant() : QVariant(linha.descricao));
        q.setParam(QStringLiteral("GRUPO"), linha.grupo.isEmpty() ? QVariant() : QVariant(linha.grupo));
        q.execSql();
        t.commit();
    } catch (...) {
        // A file that was already in the folder before the call is left there.
        if (copiado)
            QFile::remove(destino);
        throw;
    }
    return linha;
}

void RenomearRelatorio(const QSqlDatabase &db, const LinhaRelatorio &linha)
{
    Transacao t(db);
    SqlQuery q(db);
    // Changes to other fields of linha are ignored, so the row keeps its folder and its link to
    // the template file.
    q.setSql(QStringLiteral("update RELATORIOS set RL_NOME = :NOME, RL_GRUPO = :GRUPO where RL_CODIGO = :CODIGO"));
    q.setParam(QStringLiteral("NOME"), linha.nome);
    q.setParam(QStringLiteral("GRUPO"), linha.grupo.isEmpty() ? QVariant() : QVariant(linha.grupo));
    q.setParam(QStringLiteral("CODIGO"), linha.codigo);
    q.execSql();
    t.commit();
}

void ExcluirRelatorio(const QSqlDatabase &db, const LinhaRelatorio &linha)
{
    if (!linha.alterarLayout)
        throw RecusaCatalogo(QStringLiteral("Desculpe, este relatório não pode ser excluído!\r\rRelatório é nativo do Velquora."));
    {
        // Committed in its own block before the file is considered, so the lookup that follows no
        // longer finds the deleted row, and a failed delete leaves the file alone. The name test
        // there keeps a row naming "Novo" from removing the model that new reports are copied
        // from.
        Transacao t(db);
        SqlQuery q(db);
        q.setSql(QStringLiteral("delete from RELATORIOS where RL_CODIGO = :CODIGO"));
        q.setParam(QStringLiteral("CODIGO"), linha.codigo);
        q.execSql();
        t.commit();
    }
    // Another row may still print the same file (rows registered by hand).
    if (NomeArquivoValido(linha.nomeArquivo) && CadastroDoArquivo(db, linha.nomeArquivo).isEmpty())
        QFile::remove(CaminhoRelatorio(linha.nomeArquivo));
}

ArquivoEscolhido ArquivoParaAdicionar(const QString &arquivo)
{
    const QFileInfo info(arquivo);
    // completeBaseName cuts just the last suffix: "a.b.vrel" gives "a.b".
    ArquivoEscolhido escolhido{info.completeBaseName(), OrigemArquivo::Existente, info.absoluteFilePath()};
    if (info.suffix().compare(QLatin1String("vrel"), Qt::CaseInsensitive) != 0 || !NomeArquivoValido(escolhido.nome))
        throw RecusaCatalogo(MensagemNomeArquivoInvalido);
    // The origin stays Existente only when the picked path equals the one CaminhoRelatorio builds;
    // a file from elsewhere is marked to be copied in.
    if (QFileInfo(CaminhoRelatorio(escolhido.nome)).absoluteFilePath() != escolhido.caminho)
        escolhido.origem = OrigemArquivo::Externo;
    return escolhido;
}

} // namespace relusr

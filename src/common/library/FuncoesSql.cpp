/*
 * Runs the program's own SQL on the main connection and inspects SQL text for keywords. The
 * helpers differ in how they fail: AbreQuery and ExisteLinha let errors through, ExecutaSQL
 * reports them to the user and returns false, and ConsultaCampo turns them into "-1" in silence.
 * ExecutaSQL wraps its statement in a transaction and leaves the message to MostrarFalhaSql, which
 * waits until no transaction is open.
 */
#include "common/library/FuncoesSql.h"

#include "common/data/BancoPrincipal.h"
#include "platform/core/FormatosProcesso.h"
#include "platform/data/Conexao.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/RegistroTransacoes.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"

#include <QDateTime>

namespace {

bool ehBranco(QChar c)
{
    // Tabs, line breaks and other control characters sort below the space, so they separate words
    // too.
    return c <= u' ';
}

QString comoTexto(const QVariant &valor)
{
    if (valor.isNull())
        return {};
    switch (valor.typeId()) {
    case QMetaType::QDate:
        return FormatosProcesso::DataCurta(valor.toDate());
    case QMetaType::QDateTime:
        return FormatosProcesso::DataHoraCurta(valor.toDateTime());
    default:
        return valor.toString();
    }
}

} // namespace

bool ContemPalavraSQL(const QString &palavra, const QString &sql, bool modoPar)
{
    QStringList palavras;
    QString atual;
    for (const QChar c : sql) {
        if (ehBranco(c)) {
            if (!atual.isEmpty())
                palavras << atual;
            atual.clear();
            continue;
        }
        atual += c.toUpper();
        // Tested after each character, so a match needs just the beginning of a word: "where("
        // succeeds at its fifth letter, but "(WHERE" does not.
        if (!modoPar && atual == palavra)
            return true;
    }
    if (!modoPar)
        return false;
    // The last word has no blank after it to close it; without this a text ending in "ORDER BY"
    // would lose its "BY".
    if (!atual.isEmpty())
        palavras << atual;
    for (qsizetype i = 0; i + 1 < palavras.size(); ++i) {
        if (palavras.at(i) + u' ' + palavras.at(i + 1) == palavra)
            return true;
    }
    return false;
}

void AbreQuery(SqlQuery &query, const QString &sql)
{
    query.setSql(sql);
    query.open();
}

bool ExisteLinha(const QSqlDatabase &db, const QString &sql, const QList<std::pair<QString, QVariant>> &parametros)
{
    SqlQuery q(db);
    q.setSql(sql);
    for (const auto &[nome, valor] : parametros)
        q.setParam(nome, valor);
    q.open();
    // Being at the end right after opening means that no row came back.
    return !q.eof();
}

bool ExecutaSQL(const QString &sql, const QList<std::pair<QString, QVariant>> &parametros)
{
    // Declared outside the try so that the message is shown after the block is left, when
    // transacao has already been destroyed.
    QString erro;
    try {
        const QSqlDatabase db = BancoPrincipal();
        Transacao transacao(db);
        if (parametros.isEmpty()) {
            SqlQuery::executarDireto(db, sql);
        } else {
            SqlQuery q(db);
            q.setSql(sql);
            for (const auto &[nome, valor] : parametros)
                q.setParam(nome, valor);
            q.execSql();
        }
        // The commit is inside the try, so a failure here also counts as a failed statement.
        transacao.commit();
        return true;
    } catch (const ErroBanco &e) {
        erro = e.mensagem();
    } catch (const std::exception &e) {
        erro = QString::fromUtf8(e.what());
    }
    MostrarFalhaSql(sql, erro);
    return false;
}

// The whole text is built at once and kept in the callback, which may run after sql and erro are
// gone.
void MostrarFalhaSql(const QString &sql, const QString &erro)
{
    // Called inside a caller's transaction too: said once that one ended.
    RegistroTransacoes::QuandoLivre([texto = QStringLiteral("Falha ao executar SQL:\n") + sql + QStringLiteral("\nErro original:") + erro] {
        Dialogos::ShowMessage(texto);
    });
}

QString ConsultaCampo(const QString &colunas, const QString &campo, const QString &condicao, const QString &tabela,
                      const QString &complemento)
{
    const QString falha = QStringLiteral("-1");
    if (colunas.isEmpty() || tabela.isEmpty() || campo.isEmpty())
        return falha;
    QStringList linhas{QStringLiteral("SELECT ") + colunas + QStringLiteral(" FROM ") + tabela + u' '};
    if (!complemento.isEmpty())
        linhas << complemento;
    linhas << QStringLiteral(" WHERE ") + condicao;
    try {
        SqlQuery query(BancoPrincipal());
        AbreQuery(query, linhas.join(u'\n'));
        // Checked before looking for a row, so a wrong column name gives "-1" even when the result
        // is empty.
        if (query.fieldIndex(campo) < 0)
            return falha;
        return query.eof() ? QString() : comoTexto(query.value(campo));
    } catch (const std::exception &) {
        return falha;
    }
}

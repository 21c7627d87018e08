#include "common/library/FuncoesSql.h"

#include "common/data/BancoPrincipal.h"
#include "platform/core/FormatosProcesso.h"
#include "platform/data/Conexao.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"

#include <QDateTime>

namespace {

bool ehBranco(QChar c)
{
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
        if (!modoPar && atual == palavra)
            return true;
    }
    if (!modoPar)
        return false;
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

void ExecutaSQL(const QString &sql)
{
    QString erro;
    try {
        const QSqlDatabase db = BancoPrincipal();
        Transacao transacao(db);
        SqlQuery::executarDireto(db, sql);
        transacao.commit();
        return;
    } catch (const ErroBanco &e) {
        erro = e.mensagem();
    } catch (const std::exception &e) {
        erro = QString::fromUtf8(e.what());
    }
    Dialogos::ShowMessage(QStringLiteral("Falha ao executar SQL:\n") + sql + QStringLiteral("\nErro original:") + erro);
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
        if (query.fieldIndex(campo) < 0)
            return falha;
        return query.eof() ? QString() : comoTexto(query.value(campo));
    } catch (const std::exception &) {
        return falha;
    }
}

QString PadraoContem(const QString &texto)
{
    QString t = texto;
    t.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
    return u'%' + t + u'%';
}

QString CondicaoContemPtBr(const QString &coluna, const QString &parametro)
{
    return QStringLiteral(" ((cast(%1 as varchar(100) CHARACTER SET ISO8859_1) COLLATE PT_BR like :%2 ESCAPE '\\'))")
        .arg(coluna, parametro);
}

std::optional<qint64> NumeroInteiro(const QString &texto)
{
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

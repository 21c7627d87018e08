#include "platform/data/Provider.h"

#include "platform/data/ErroBanco.h"
#include "platform/data/SqlQuery.h"

#include <QStringList>

namespace ds {

int Delta::indice(const QString &nome) const
{
    for (const Field *f : campos) {
        if (f->name().compare(nome, Qt::CaseInsensitive) == 0)
            return f->index();
    }
    throw DataSetError(QStringLiteral("Field '%1' not found").arg(nome));
}

QVariant Delta::oldValue(const QString &nome) const
{
    return antigos.value(indice(nome));
}

QVariant Delta::newValue(const QString &nome) const
{
    return novos.value(indice(nome));
}

Provider::Provider(SqlQuery *dataSet, const QString &tableName)
    : m_query(dataSet)
    , m_tabela(tableName)
{
}

QString Provider::nome(const Field &campo)
{
    return campo.origin().isEmpty() ? campo.name() : campo.origin();
}

const QString Provider::MensagemRegistroAlterado = QStringLiteral(
    "Este registro foi alterado por outra estação de trabalho. Suas alterações não foram gravadas: "
    "anote-as, cancele, consulte o registro de novo e refaça-as.");

namespace {

QString parametro(QVariantList &valores, const QVariant &valor)
{
    valores << valor;
    return QStringLiteral(":P%1").arg(valores.size());
}

bool entraNaComparacao(const Field &f)
{
    return f.type() != FieldType::Blob && f.type() != FieldType::Memo && f.type() != FieldType::Float;
}

// An old value compared in its column's own type: the driver would bind an
// exact decimal through a double, so decimals and dates go as text and the
// engine casts them.
QString comparacao(const QString &coluna, const Field &f, QVariantList &valores, const QVariant &antigo)
{
    const auto comoTexto = [&](const QString &texto, const QString &tipo) {
        return QStringLiteral("%1 = CAST(CAST(%2 AS VARCHAR(40)) AS %3)").arg(coluna, parametro(valores, texto), tipo);
    };
    switch (f.type()) {
    case FieldType::Currency:
        return comoTexto(Currency::fromVariant(antigo).toSql(4), QStringLiteral("NUMERIC(18,4)"));
    case FieldType::Decimal: {
        const int escala = qBound(0, f.scale(), 18);
        return comoTexto(antigo.toString(), QStringLiteral("NUMERIC(18,%1)").arg(escala));
    }
    case FieldType::Date:
        return comoTexto(antigo.toDate().toString(Qt::ISODate), QStringLiteral("DATE"));
    default:
        return coluna + QStringLiteral(" = ") + parametro(valores, antigo);
    }
}

} // namespace

bool Provider::entraNaCondicao(const Field &f, const Delta &delta) const
{
    const ProviderFlags flags = f.providerFlags();
    switch (m_modo) {
    case UpdateMode::KeyOnly:
        return flags.testFlag(ProviderFlag::InKey);
    case UpdateMode::WhereAll:
        return flags.testFlag(ProviderFlag::InWhere) && entraNaComparacao(f);
    case UpdateMode::WhereChanged:
        if (flags.testFlag(ProviderFlag::InKey))
            return true;
        return delta.kind == UpdateKind::Modify && flags.testFlag(ProviderFlag::InUpdate) && flags.testFlag(ProviderFlag::InWhere)
               && entraNaComparacao(f)
               && !valoresIguais(f.type(), delta.antigos.at(f.index()), delta.novos.at(f.index()));
    }
    return false;
}

QString Provider::condicao(const Delta &delta, QVariantList &valores) const
{
    QStringList partes;
    for (const Field *f : delta.campos) {
        if (f->kind() != FieldKind::Data || !entraNaCondicao(*f, delta))
            continue;
        const QVariant &antigo = delta.antigos.at(f->index());
        if (!antigo.isNull())
            partes << comparacao(nome(*f), *f, valores, antigo);
        else if (f->type() == FieldType::String)
            // A text field reads '' as null: the row may hold either.
            partes << QStringLiteral("(%1 IS NULL OR %1 = '')").arg(nome(*f));
        else
            partes << nome(*f) + QStringLiteral(" IS NULL");
    }
    if (partes.isEmpty())
        throw ErroBanco(QStringLiteral("Unable to find record. No key specified"), 0, QString());
    return partes.join(QStringLiteral(" AND "));
}

void Provider::aplicar(const Delta &delta) const
{
    if (beforeUpdateRecord)
        beforeUpdateRecord(delta);
    const QString &tabela = m_tabela;
    QVariantList valores;
    QString sql;
    switch (delta.kind) {
    case UpdateKind::Insert: {
        QStringList colunas, marcas;
        for (const Field *f : delta.campos) {
            const QVariant &v = delta.novos.at(f->index());
            if (f->kind() == FieldKind::Data && f->providerFlags().testFlag(ProviderFlag::InUpdate) && !v.isNull()) {
                colunas << nome(*f);
                marcas << parametro(valores, v);
            }
        }
        sql = colunas.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(tabela)
                                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(tabela, colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
        break;
    }
    case UpdateKind::Modify: {
        QStringList atribuicoes;
        for (const Field *f : delta.campos) {
            const QVariant &novo = delta.novos.at(f->index());
            if (f->kind() == FieldKind::Data && f->providerFlags().testFlag(ProviderFlag::InUpdate)
                && !valoresIguais(f->type(), delta.antigos.at(f->index()), novo))
                atribuicoes << nome(*f) + QStringLiteral(" = ") + parametro(valores, novo);
        }
        if (atribuicoes.isEmpty())
            break;
        sql = QStringLiteral("UPDATE %1 SET %2").arg(tabela, atribuicoes.join(QStringLiteral(", ")));
        sql += QStringLiteral(" WHERE ") + condicao(delta, valores);
        break;
    }
    case UpdateKind::Delete:
        sql = QStringLiteral("DELETE FROM %1 WHERE ").arg(tabela) + condicao(delta, valores);
        break;
    }
    if (!sql.isEmpty())
        executar(sql, valores);
    if (afterUpdateRecord)
        afterUpdateRecord(delta);
}

void Provider::executar(const QString &sql, const QVariantList &valores) const
{
    if (!m_query)
        throw ErroBanco(QStringLiteral("Missing data provider or data packet"), 0, sql);
    SqlQuery comando(m_query->database());
    comando.setSql(sql);
    for (int i = 0; i < valores.size(); ++i)
        comando.setParam(QStringLiteral("P%1").arg(i + 1), valores.at(i));
    if (comando.execSql() != 1)
        throw ErroBanco(MensagemRegistroAlterado, 0, sql);
}

} // namespace ds

/*
 * Turns one changed row, held as old and new values, into an insert, update or delete on a table.
 * The update mode picks which old values identify the row, and the number of rows the statement
 * reached tells whether it still stood as read. Callbacks run before and after the write, and an
 * exception from any step keeps the later ones from running.
 */
#include "platform/data/Provider.h"

#include "platform/data/ErroBanco.h"
#include "platform/data/EscritaLinha.h"
#include "platform/data/SqlQuery.h"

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

// Blobs and memos are left out of the comparison, and so are floats, whose equality is unreliable
// after rounding.
bool entraNaComparacao(const Field &f)
{
    return f.type() != FieldType::Blob && f.type() != FieldType::Memo && f.type() != FieldType::Float;
}

// The engine reads a field's unquoted name in upper case; the row writer
// quotes names, so it is given that form.
QString coluna(const Field &f)
{
    return Provider::nome(f).toUpper();
}

} // namespace

// Decides whether a field's old value helps to find the row. Under WhereChanged, editing only a
// name gives the key plus the old name; a delete gives the key alone.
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

void Provider::aplicar(const Delta &delta) const
{
    if (beforeUpdateRecord)
        beforeUpdateRecord(delta);
    // Runs only when a statement is due, so a Modify without changed columns succeeds even with no
    // query set.
    const auto escrita = [this] {
        if (!m_query)
            throw ErroBanco(QStringLiteral("Missing data provider or data packet"), 0, QString());
        return EscritaLinha(m_query->database());
    };
    // The row as read: its key columns and the old values the update mode compares.
    const auto comoLida = [&] {
        QList<ValorAnterior> anteriores;
        for (const Field *f : delta.campos) {
            if (f->kind() == FieldKind::Data && entraNaCondicao(*f, delta))
                anteriores.append({coluna(*f), delta.antigos.at(f->index()), f->type()});
        }
        // With no condition at all the statement would not be tied to one row, so it is refused.
        if (anteriores.isEmpty())
            throw ErroBanco(QStringLiteral("Unable to find record. No key specified"), 0, QString());
        return anteriores;
    };
    const QString tabela = m_tabela.toUpper();
    const auto umaLinha = [](int linhas) {
        // Zero rows means that no row matches the old values any longer. The count is known only
        // after the statement has run, so this does not undo it.
        if (linhas != 1)
            throw ErroBanco(MensagemRegistroAlterado, 0, QString());
    };
    switch (delta.kind) {
    case UpdateKind::Insert: {
        QVariantMap colunas;
        for (const Field *f : delta.campos) {
            const QVariant &v = delta.novos.at(f->index());
            // Null columns are left out of the insert, which lets the database apply their
            // defaults.
            if (f->kind() == FieldKind::Data && f->providerFlags().testFlag(ProviderFlag::InUpdate) && !v.isNull())
                colunas.insert(coluna(*f), v);
        }
        escrita().Inserir(tabela, colunas);
        break;
    }
    case UpdateKind::Modify: {
        QVariantMap colunas;
        for (const Field *f : delta.campos) {
            const QVariant &novo = delta.novos.at(f->index());
            if (f->kind() == FieldKind::Data && f->providerFlags().testFlag(ProviderFlag::InUpdate)
                && !valoresIguais(f->type(), delta.antigos.at(f->index()), novo))
                colunas.insert(coluna(*f), novo);
        }
        // With nothing to write the statement is skipped, yet afterUpdateRecord still runs.
        if (!colunas.isEmpty())
            umaLinha(escrita().Atualizar(tabela, colunas, {}, comoLida()));
        break;
    }
    case UpdateKind::Delete:
        umaLinha(escrita().Excluir(tabela, {}, comoLida()));
        break;
    }
    if (afterUpdateRecord)
        afterUpdateRecord(delta);
}

} // namespace ds

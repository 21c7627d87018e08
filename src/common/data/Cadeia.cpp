/*
 * Joins a query, a provider and a client dataset into one chain, and lets a post carry extra SQL
 * writes that stand or fall with the row. A chain is built without a connection and its fields are
 * declared from a table; LigarCadeias later gives its query the database. GravarComComandos parks
 * the writes in the chain and posts; while the row is applied, executarComandosLaterais runs them
 * on the same connection. If the post applies no row, GravarComComandos runs them itself in a
 * transaction. The remaining functions are small helpers for calculated fields, empty parameters
 * and phone texts.
 */
#include "common/data/Cadeia.h"

#include "platform/data/Conexao.h"

#include <QScopeGuard>

// The provider is given the address of m_dst, so m_dst must stay declared before m_dsp: members
// are built in declaration order and destroyed in reverse. The query starts on a default, invalid
// QSqlDatabase and can reach no database until LigarCadeias or a caller sets one.
Cadeia::Cadeia(QObject *dono, const QString &nome, const QString &tabela, const QString &sql)
    : ds::ClientDataSet(dono)
    , m_dst(QSqlDatabase())
    , m_dsp(&m_dst, tabela)
{
    setObjectName(nome);
    m_dst.setSql(sql);
    setProvider(&m_dsp);
}

void Cadeia::declarar(std::span<const DefCampo> campos)
{
    using ds::ProviderFlag;
    // Field order in the dataset is the order of this table, since each entry is added as it is
    // read.
    for (const DefCampo &d : campos) {
        ds::FieldDef def;
        // Names are read as Latin-1, while labels, formats and masks below are read as UTF-8, so
        // accented text belongs only in the latter.
        def.name = QString::fromLatin1(d.nome);
        def.type = d.tipo;
        def.size = d.tamanho;
        // A decimal's size is its number of decimals.
        if (d.tipo == ds::FieldType::Decimal)
            def.scale = d.tamanho;
        def.required = d.opcoes & DefCampo::Obrigatorio;
        def.kind = d.opcoes & DefCampo::Local ? ds::FieldKind::Local : ds::FieldKind::Data;
        ds::Field &f = addField(def);
        if (d.rotulo)
            f.setDisplayLabel(QString::fromUtf8(d.rotulo));
        if (d.formato)
            f.setDisplayFormat(QString::fromUtf8(d.formato));
        if (d.mascara)
            f.setEditMask(QString::fromUtf8(d.mascara));
        // Chave is tested first and wins when an entry also carries Juntado. An entry with neither
        // keeps the flags addField gave it; Juntado clears them all, which keeps the column out of
        // the written statement.
        if (d.opcoes & DefCampo::Chave)
            f.setProviderFlags(ProviderFlag::InUpdate | ProviderFlag::InWhere | ProviderFlag::InKey);
        else if (d.opcoes & DefCampo::Juntado)
            f.setProviderFlags({});
    }
}

// Only builds the write: the SQL and the values are captured by copy, so the command can run after
// the caller's variables are gone, and more than once if the row is applied again. Each run uses a
// fresh query on the connection it is handed.
ComandoLateral ComandoSql(const QString &sql, const QList<std::pair<QString, QVariant>> &parametros, bool umaLinha)
{
    return [sql, parametros, umaLinha](const QSqlDatabase &db) {
        SqlQuery q(db);
        q.setSql(sql);
        for (const auto &[nome, valor] : parametros)
            q.setParam(nome, valor);
        // The statement has to stay on the left of the &&: with umaLinha false, the other order
        // would skip running it. With umaLinha true, an update that touches 0 or 2 rows throws,
        // which refuses the row; with it false, the count is ignored.
        if (q.execSql() != 1 && umaLinha)
            throw ds::DataSetError(QStringLiteral("Record not found or changed by another user"));
    };
}

void Cadeia::executarComandosLaterais(const ds::Delta &delta)
{
    // A delete carries no side writes, even when some are waiting.
    if (m_comandosLaterais.isEmpty() || delta.kind == ds::UpdateKind::Delete)
        return;
    // An apply can include other pending rows, so the commands run only for the delta whose key
    // values equal those of the dataset's current row. With key 7 current, a delta for key 5
    // leaves here. With a composite key, one differing column is enough to leave.
    for (const ds::Field *f : fields())
        if (f->providerFlags().testFlag(ds::ProviderFlag::InKey) && delta.newValue(f->name()) != f->value())
            return;
    for (const ComandoLateral &comando : std::as_const(m_comandosLaterais))
        comando(m_dst.database());
}

// Three outcomes are told apart after the post: the row was refused (false), the row was written
// and took its commands along (true), or there was nothing to write and the commands run here. An
// exception from a command in that last case goes to the caller, as nothing here catches it.
bool GravarComComandos(Cadeia &c, QList<ComandoLateral> comandos)
{
    c.m_comandosLaterais = std::move(comandos);
    // Cleared first so that a value found after the post can only come from this post, not from an
    // earlier one.
    c.m_aplicada.reset();
    // Runs on every way out, exceptions included, so the commands of this call can't be carried
    // into the next post of the chain.
    const auto descarta = qScopeGuard([&c] { c.m_comandosLaterais.clear(); });
    if (EmEdicao(c))
        c.post();
    // changeCount covers the whole chain: a change still pending after the post means it did not
    // reach the database, even if the dataset has left edit.
    if (EmEdicao(c) || c.changeCount() > 0)
        return false;
    // The commands already ran inside the row's own apply, so going on would write them twice.
    if (c.m_aplicada)
        return true;
    // No row was applied, either because the chain was not in edit or because the post changed
    // nothing. The commands share this transaction, and the commit comes only after the last one
    // has returned.
    Transacao t(c.dst().database());
    for (const ComandoLateral &comando : std::as_const(c.m_comandosLaterais))
        comando(c.dst().database());
    t.commit();
    return true;
}

void LigarCadeias(QObject &dono, const QSqlDatabase &db)
{
    // Only direct children are reached; a chain owned by another object below dono keeps its
    // connection and needs its own call.
    for (Cadeia *c : dono.findChildren<Cadeia *>(Qt::FindDirectChildrenOnly))
        c->dst().setDatabase(db);
}

ds::Field &CampoCalculado(Cadeia &c, const char *nome, ds::FieldType tipo, int tamanho, const char *formato)
{
    ds::Field &f = c.addField(QString::fromLatin1(nome), tipo, tamanho, ds::FieldKind::Calculated);
    if (formato)
        f.setDisplayFormat(QString::fromLatin1(formato));
    return f;
}

void ParametroVazio(Cadeia &c, const char *nome)
{
    // A null typed as int, not a zero: in SQL an equality with null is never true, whereas 0 could
    // match a real row.
    c.setParam(QString::fromLatin1(nome), QVariant(QMetaType::fromType<int>()));
}

QString FonesCliente(const ds::DataSet &d, const char *sufixo)
{
    QStringList textos;
    // displayText rather than the raw value, so each phone appears with its field's formatting.
    for (const char *coluna : {"CL_FONERES", "CL_FONECOM", "CL_CELULAR"})
        textos << d.field(QString::fromLatin1(coluna) + QLatin1String(sufixo)).displayText();
    // Empty phones keep their place, so there are always two slashes: with only the second number
    // filled in, the text is "/" + number + "/".
    return textos.join(u'/');
}

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The placeholders a document template may hold, per kind of document:
// single values between at signs ("@nomelocatario@"), assembled blocks
// between hash signs ("#dadoslocatario#"). The help window shows them and the
// document generator replaces them, both from this one table.
struct SecaoTags
{
    QString titulo;        // heading in capitals
    QString nota;          // what the reader must know (the number in place of X …); may be empty
    QStringList tags;      // in order; a placeholder listed twice stays twice
};

struct AbaTags
{
    QString titulo;  // "Locações", "Vendas", …
    QList<SecaoTags> secoes;
};

// The eight kinds, in the help window's tab order.
const QList<AbaTags> &AbasTagsDocumentos();
// What the placeholder gives, in Portuguese; empty for an unknown one.
QString DescricaoTag(const QString &tag);
// The help text of one kind: each section's heading, its note in
// parentheses and one "placeholder = description" line per placeholder,
// sections separated by an empty line.
QString TextoAjudaTags(const AbaTags &aba);

#pragma once

#include "platform/data/TipoCampo.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>

namespace rel {

struct Campo
{
    QString nome;
    QString rotulo;
    ds::FieldType tipo = ds::FieldType::String;
};

// A row left behind by the cursor, still readable: group footers and the
// summary print after the cursor has moved on.
class LinhaGuardada
{
public:
    virtual ~LinhaGuardada() = default;
    // Whether the row has the field at all.
    virtual bool tem(const QString &campo) const = 0;
    virtual QVariant valor(const QString &campo) const = 0;
    virtual QString texto(const QString &campo) const = 0;
};

// The rows a report reads: a forward cursor over named fields. A client
// dataset is adapted to it in a few lines; FonteMemoria serves lists built in
// code.
class FonteDados
{
public:
    virtual ~FonteDados() = default;

    virtual void primeiro() = 0;
    virtual void proximo() = 0;
    virtual bool fim() const = 0;

    // Null when the field is empty or unknown.
    virtual QVariant valor(const QString &campo) const = 0;
    // The field as the user sees it (its display format applied).
    virtual QString texto(const QString &campo) const = 0;
    virtual QList<Campo> campos() const = 0;
    // The current row, kept for reading once the cursor has left it. This
    // one copies every field's value and text; a source that can read a row
    // it has left keeps only where it was (the report keeps one per row).
    virtual std::unique_ptr<LinhaGuardada> guardarLinha() const;
};

// Rows held in memory, in the order they were added.
class FonteMemoria : public FonteDados
{
public:
    explicit FonteMemoria(QList<Campo> campos);

    // One value per field, in the order of the fields.
    void adicionar(const QVariantList &linha);
    void limpar() { m_linhas.clear(); m_atual = 0; }
    int registros() const { return int(m_linhas.size()); }

    void primeiro() override { m_atual = 0; }
    void proximo() override;
    bool fim() const override { return m_atual >= m_linhas.size(); }
    QVariant valor(const QString &campo) const override;
    QString texto(const QString &campo) const override;
    QList<Campo> campos() const override { return m_campos; }
    std::unique_ptr<LinhaGuardada> guardarLinha() const override;

private:
    qsizetype indice(const QString &campo) const;

    QList<Campo> m_campos;
    QList<QVariantList> m_linhas;
    qsizetype m_atual = 0;
};

// The plain display text of a value of a field of the given type: money with
// two decimals ("1.234,56"), dates dd/MM/yyyy, times HH:mm:ss.
QString TextoPadrao(const QVariant &valor, ds::FieldType tipo);

} // namespace rel

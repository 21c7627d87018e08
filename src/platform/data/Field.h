#pragma once

#include "platform/core/Currency.h"
#include "platform/core/EAbort.h"
#include "platform/data/FormatoDelphi.h"
#include "platform/data/TipoCampo.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QFlags>
#include <QString>
#include <QTime>
#include <QVariant>
#include <functional>
#include <stdexcept>

namespace ds {

class DataSet;

// Data: a column of the source. Calculated: filled by the dataset's
// calculated-fields handler, never stored. Local: kept in the row, editable,
// filterable and indexable, but never fetched nor sent to the database.
enum class FieldKind { Data, Calculated, Local };

// How the provider uses a field: written by INSERT/UPDATE, compared in the
// WHERE of the all-old-values mode, part of the key.
enum class ProviderFlag { InUpdate = 0x1, InWhere = 0x2, InKey = 0x4 };
Q_DECLARE_FLAGS(ProviderFlags, ProviderFlag)

struct FieldDef
{
    QString name;
    FieldType type = FieldType::String;
    int size = 0;       // characters of a text field
    int precision = 0;  // digits of a decimal field
    int scale = 0;      // decimals of a decimal field
    bool required = false;
    FieldKind kind = FieldKind::Data;
};

// The layer's own refusals, in the English wording the application's
// translation table knows ("Field 'Nome' must have a value").
class DataSetError : public std::runtime_error
{
public:
    explicit DataSetError(const QString &mensagem)
        : std::runtime_error(mensagem.toStdString())
        , m_mensagem(mensagem)
    {
    }
    QString mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

// A typed value the field cannot take, refused with the user's own words:
// shown as it is, with nothing to translate.
class EntradaRecusada : public DataSetError
{
public:
    using DataSetError::DataSetError;
};

// A typed text the field's set-text refused after telling the user why: the
// field keeps its value and the control shows it again, so no control shows
// a value the record does not hold.
class ValorRecusado : public EAbort
{
};

// A typed column of a dataset. Values live in the dataset's rows; a field
// reads and writes the row the dataset is on (or the one being edited).
// Text values are cut to the field's size and an empty text is stored as
// null. Writes are allowed only while the dataset edits or inserts.
class Field
{
public:
    Field(DataSet *dataSet, const FieldDef &def);
    Field(const Field &) = delete;
    Field &operator=(const Field &) = delete;

    DataSet *dataSet() const { return m_dataSet; }
    const QString &name() const { return m_def.name; }
    int index() const { return m_index; }
    FieldType type() const { return m_def.type; }
    FieldKind kind() const { return m_def.kind; }
    int size() const { return m_def.size; }
    int precision() const { return m_def.precision; }
    int scale() const { return m_def.scale; }
    const FieldDef &def() const { return m_def; }
    bool isNumeric() const;
    bool isText() const { return m_def.type == FieldType::String || m_def.type == FieldType::Memo; }

    const QVariant &value() const;
    void setValue(const QVariant &valor);
    bool isNull() const { return value().isNull(); }
    void clear() { setValue(QVariant()); }

    QString asString() const;
    void setAsString(const QString &texto);
    int asInteger() const { return int(asLargeInt()); }
    void setAsInteger(int v) { setValue(v); }
    qint64 asLargeInt() const;
    void setAsLargeInt(qint64 v) { setValue(v); }
    double asFloat() const;
    void setAsFloat(double v) { setValue(v); }
    Currency asCurrency() const;
    void setAsCurrency(Currency v) { setValue(QVariant::fromValue(v)); }
    // Exact decimal text with a point ("1234.560000"), "0" for null.
    QString asDecimal() const;
    QDate asDate() const;
    void setAsDate(const QDate &v) { setValue(v); }
    QDateTime asDateTime() const;
    void setAsDateTime(const QDateTime &v) { setValue(v); }
    bool asBoolean() const;
    void setAsBoolean(bool v) { setValue(v); }
    QByteArray asBytes() const;

    // The text to edit and the text to show: the get-text handler when there
    // is one, else the edit or display format (display also the edit mask).
    QString text() const;
    QString displayText() const;
    // Typed text: the set-text handler when there is one, else converted
    // from the Brazilian form ("1.234,56", "31/12/2024").
    void setText(const QString &texto);
    // Text typed through the edit mask: refused with "Invalid input value"
    // when the mask is not met, stored without the mask's literals when the
    // mask says so, then set as typed text.
    void setEditText(const QString &digitado);

    // Converts a value to what this field stores; throws DataSetError
    // ("'x' is not a valid integer value") when it cannot, EntradaRecusada
    // ("Data inválida, proceda a correção.") for a date or time.
    QVariant converter(const QVariant &valor) const;
    // A value as the database driver or an XML packet gives it (decimals as
    // text with a point, text blobs as UTF-8 bytes), texts cut to size.
    QVariant doBanco(QVariant valor) const;

    QString displayLabel() const { return m_displayLabel.isEmpty() ? m_def.name : m_displayLabel; }
    void setDisplayLabel(const QString &rotulo) { m_displayLabel = rotulo; }
    QString displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &f);
    // A decimal text in the display format, as FormatFloat gives it, without
    // reading the format again (a grid asks for it in every row).
    QString formatarExibicao(const QString &valorDecimal) const { return m_numeroExibicao.formatar(valorDecimal); }
    QString editFormat() const { return m_editFormat; }
    void setEditFormat(const QString &f);
    QString editMask() const { return m_editMask; }
    void setEditMask(const QString &m);
    Qt::Alignment alignment() const;
    void setAlignment(Qt::Alignment a)
    {
        m_alignment = a;
        m_alignmentSet = true;
    }
    bool visible() const { return m_visible; }
    void setVisible(bool v) { m_visible = v; }
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool r) { m_readOnly = r; }
    bool required() const { return m_def.required; }
    void setRequired(bool r) { m_def.required = r; }
    // The column's name in the update table, when it differs from the field's.
    QString origin() const { return m_origin; }
    void setOrigin(const QString &o) { m_origin = o; }
    int tag() const { return m_tag; }
    void setTag(int t) { m_tag = t; }
    ProviderFlags providerFlags() const { return m_providerFlags; }
    void setProviderFlags(ProviderFlags f) { m_providerFlags = f; }
    void setSize(int s) { m_def.size = s; }

    // Handlers. The get-text handler receives whether the text is for
    // display; the validate handler sees the new value and refuses it by
    // throwing; the change handler runs after the value is stored.
    std::function<QString(Field &, bool display)> onGetText;
    std::function<void(Field &, const QString &texto)> onSetText;
    std::function<void(Field &)> onValidate;
    std::function<void(Field &)> onChange;

    // Moves the focus to the control bound to this field (set by the binding).
    void focusControl();
    // Brings the control's page forward (tabs holding it) and focuses it.
    void showControl();
    // Called with true when the control's page must come forward.
    void setFocusHandler(std::function<void(bool mostrar)> h) { m_focus = std::move(h); }

private:
    friend class DataSet;
    QString textoPadrao(bool display) const;

    DataSet *m_dataSet;
    FieldDef m_def;
    int m_index = -1;
    QString m_displayLabel;
    QString m_displayFormat;
    QString m_editFormat;
    QString m_editMask;
    // The formats as read once, for formatting every row with them.
    Formato::FormatoNumerico m_numeroExibicao;
    Formato::FormatoNumerico m_numeroEdicao;
    QString m_dataExibicao;  // the display format in Qt's date-time letters
    Formato::MascaraEdicao m_mascara;
    QString m_origin;
    Qt::Alignment m_alignment;
    bool m_alignmentSet = false;
    bool m_visible = true;
    bool m_readOnly = false;
    int m_tag = 0;
    ProviderFlags m_providerFlags = ProviderFlags(ProviderFlag::InUpdate) | ProviderFlag::InWhere;
    std::function<void(bool)> m_focus;
    // While the validate handler runs, the value it is asked about.
    const QVariant *m_validando = nullptr;
    bool m_dinamico = false;  // created for a result column nobody declared
};

// Value comparison of one type: nulls first, texts by the Brazilian
// collation (case-sensitive), numbers and dates by value.
int compararValores(FieldType tipo, const QVariant &a, const QVariant &b);
bool valoresIguais(FieldType tipo, const QVariant &a, const QVariant &b);

} // namespace ds

Q_DECLARE_OPERATORS_FOR_FLAGS(ds::ProviderFlags)

#pragma once

#include "platform/data/TipoCampo.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace ds {

// A client-side filter such as "MARCADO = 'a' or MARCADO = '+'" or
// "(CC_AGENCIA IS NULL) OR (CC_AGENCIA = '')":
//   or := and {OR and}; and := not {AND not}; not := NOT not | cmp;
//   cmp := sum [op sum | IS [NOT] NULL], op in = <> < > <= >=;
//   sum := term {(+|-) term}; term := field | number | 'text' | (or) | -number.
// Keywords in any case; numbers with "." or ","; a text literal compared with a
// non-text field is converted to the field's type ("-1", "001", dates as
// dd/MM/yyyy, dd/MM/yy or DD-Mon-YYYY); text comparison is exact; null compares
// false except `field = ''`, true for null or empty; arithmetic with null is null.
class ExpressaoFiltro
{
public:
    class Erro : public std::runtime_error
    {
    public:
        using std::runtime_error::runtime_error;
    };

    // Field type by name (case-insensitive), or nullopt for an unknown field.
    using TipoDoCampo = std::function<std::optional<FieldType>(const QString &nome)>;
    // A field's value in the row being tested (null QVariant for null).
    // Currency values come as Currency, decimals as their exact text.
    using ValorDoCampo = std::function<QVariant(const QString &nome)>;

    // Throws Erro on a text that does not parse or names an unknown field.
    // A blank text accepts every row.
    static ExpressaoFiltro Compilar(const QString &texto, const TipoDoCampo &tipos);

    bool Avaliar(const ValorDoCampo &valores) const;

    struct No;

private:
    std::shared_ptr<const No> m_raiz;
};

} // namespace ds

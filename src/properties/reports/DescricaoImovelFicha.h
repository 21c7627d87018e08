#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

// A row's values by column name (the property's, or its characteristics row).
using ValoresLinha = QHash<QString, QVariant>;

struct RotuloValor
{
    QString rotulo;
    QString valor;
    bool operator==(const RotuloValor &) const = default;
};

// What the sheet prints from a property's characteristics: the details text,
// the areas greater than zero (caption and value) and, for the types that
// show them, the four boundaries ("Frente:", "Fundos:", "L. Direito:",
// "L. Esquerdo:"; " - " for none).
struct FichaDetalhes
{
    QString texto;
    QList<RotuloValor> areas;
    bool comLimites = false;
    QList<RotuloValor> limites;
};

// The characteristics table of a property type and its key column; empty
// for a type that has none ("OU").
struct TabelaDetalhe
{
    QString tabela;
    QString chave;
};
TabelaDetalhe TabelaDetalheDoTipo(const QString &tipo);

// The type name the sheet prints beside "Tipo:" ("AP" "Apartamento" … "OU"
// "Outros"); empty for any other code.
QString NomeTipoFicha(const QString &tipo);

// The details of a property of type `tipo` (IM_QUANTQUARTOS read from
// `imovel`), composed from its characteristics row `detalhe` (none: the
// bedrooms only) by the type's table of items.
FichaDetalhes DescricaoImovelFicha(const QString &tipo, const ValoresLinha &imovel, const std::optional<ValoresLinha> &detalhe);

#pragma once

#include "properties/RegrasImoveis.h"

#include <QHash>
#include <QTabWidget>
#include <QVariant>

class TDM;
namespace ds {
class DataSource;
}

// The type pages of a property's record ("Apartamento", "Prédio", "Casa",
// "Sala", "Loja", "Galpão", "Terreno", "Outros", "Área"): each edits its
// detail chain of the data module through a data source of its own, with a
// control per field of its group, made once the chain has opened. The
// property registry edits them; the archive shows them.
class PaginasTipoImovel : public QTabWidget
{
    Q_OBJECT

public:
    PaginasTipoImovel(TDM &dm, QWidget *pai);

    // The pages by the bit of AbaCaracteristica.
    const QHash<unsigned, QWidget *> &Paginas() const { return m_paginas; }
    // The detail chain a page edits (none for another widget).
    Cadeia *CadeiaDaPagina(const QWidget *pagina) const;
    ds::DataSource *Fonte(CadeiaDetalhe cadeia) const;

    // The six detail chains on the property (a chain already on it, or being
    // edited, is left alone), and the pages not yet made.
    void AbrirDados(const QVariant &codigo);
    // Only the pages of `abas` show, the land page with the type's caption;
    // the first one shown becomes current. Its index, -1 for none.
    int MostrarAbas(const QString &tipo, unsigned abas);
    // Typing no longer puts a detail into edit.
    void SomenteLeitura();

private:
    TDM &m_dm;
    QHash<unsigned, QWidget *> m_paginas;
    QHash<const Cadeia *, ds::DataSource *> m_fontes;
};

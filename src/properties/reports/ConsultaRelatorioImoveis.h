#pragma once

#include "common/data/MontagemFiltro.h"

#include <QString>
#include <QStringList>

// What the property report filter's screen chose, and the clauses it adds
// to the report dataset's base query before each print: status, offer,
// agent, registration dates, IPTU and the order of the chosen type.
struct ConsultaRelatorioImoveis
{
    enum Tipo { Relacao, Ficha, Agenciador, Simplificado, Situacao, ValidPauta };
    enum Status { Disponivel, Locado, Vendido, TodosStatus };
    enum Oferta { TodasOfertas, OfertaLocacao, OfertaVenda };
    enum Iptu { TodosIptu, IsentoSim, IsentoNao };

    Tipo tipo = Relacao;
    Status status = TodosStatus;
    Oferta oferta = TodasOfertas;
    int ordem = 0;  // 0 to 4
    QString dataDe;  // as the masked edits hold them
    QString dataAte;
    int agenciador = 0;  // the chosen agent's code; 0 for "TODOS"
    bool captacao = false;  // "Imóveis": "Captação" (else "Relação")
    Iptu iptu = TodosIptu;

    // The order items 2 to 5 the type shows.
    static QStringList ItensOrdem(Tipo tipo, bool captacao);
    // Whether the agent list counts: "Valid Pauta", and "Agenciador" with
    // "Captação".
    bool PorAgenciador() const;

    // The conditions joined by " and " (empty: none); a refused date leaves
    // its message in `recusa` and gives nothing.
    QString Condicao(ResultadoFiltro *recusa = nullptr) const;
    // The order column of the chosen item for the type.
    QString Ordem() const;
    // The base query with the conditions and the order (empty when a date
    // was refused).
    QString Sql(const QString &base, ResultadoFiltro *recusa = nullptr) const;
};

// An agent list item: a blank, the code with leading zeros to four digits,
// " - " and the name (" 0007 - NAME").
QString ItemAgenciador(int codigo, const QString &nome);

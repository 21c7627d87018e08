#pragma once

#include "contracts/reajustes/GravacaoReajustes.h"
#include "platform/data/MemDataSet.h"

#include <QHash>
#include <QSqlDatabase>

namespace ds {
class DataSet;
}

// The run's contract list: the rental list of the receipt run restricted to
// contracts (never archived), with the property, tenant, owner and index.
QString SqlListaReajuste();

// The review rows of an adjustment run (`CdsRecLocTemp`): computed here from
// the run's contract list, applied and reversed through GravacaoReajustes.
// Percentages stay exact beside the rows; the grid shows them rounded.
class RevisaoReajustes : public QObject
{
    Q_OBJECT

public:
    enum class Selecao { Selecionada, Filtradas, Todas };
    enum class Modo { Selecionado, Marcados, Todos };

    RevisaoReajustes(const QSqlDatabase &db, QObject *dono = nullptr);

    ds::MemDataSet CdsRecLocTemp;

    // Walks `lista` (the run's contract list) from its first row and appends
    // a row for each contract due by `criterios`; "Selecionada" ends after the
    // first contract without a termination date. `progresso` gets 0–100.
    void Gerar(ds::DataSet &lista, Selecao selecao, const CriteriosReajuste &criterios,
               const std::function<void(int)> &progresso = {});

    // Applies the chosen pending rows in one transaction; on a failure
    // nothing is written, every row stays pending and the error is thrown.
    // Returns the rows applied.
    int Aplicar(Modo modo);
    // Reverses the current applied row; false when the contract no longer
    // shows that adjustment.
    bool Estornar();

    // The current row's percentage changed: the new rent follows; and back.
    void AlterarPercentual(Currency percentual);
    void AlterarValor(Currency valor);
    DecimalExato Percentual() const;

private:
    void adicionar(const ds::DataSet &lista, const ContratoAReajustar &contrato, const ResultadoReajuste &r);

    QSqlDatabase m_db;
    QHash<int, DecimalExato> m_percentuais;  // by RJ_LOCACAO
};

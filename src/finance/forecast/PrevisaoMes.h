#pragma once

#include "finance/forecast/PrevisaoLocacaoMes.h"

namespace ds {
class DataSet;
}

// The forecast of every listed rental for one month, computed whole before
// the report prints it: its lines in the listed order, the sums of the
// figures the lines print, the per-owner sums and the month's summary.

struct LinhaPrevisao
{
    int codigo = 0;
    QString proprietario;        // CL_NOME_1
    QString locatario;           // CL_NOME
    QString diaLocatario;        // LO_DIAPGTOLOC
    QString diaProprietario;     // LO_DIAPGTOPROP
    bool variosProprietarios = false;  // the property has more than one participant
    int grupo = 0;               // index of the run of lines of one owner
    PrevisaoLocacaoMes p;
};

// Sums of what the lines print, per column.
struct SomasPrevisao
{
    int linhas = 0;
    Currency valorLocatario;     // ValorLocatario
    Currency valores;            // ValorPrevisto
    Currency lancamentosLocatario;
    Currency totalLocatario;     // ValorPrevisto + LancamentosLocatario
    Currency taxas;              // ValorTaxa
    Currency lancamentosProprietario;
    Currency totalProprietario;  // ValorPrevisto + LancamentosProprietario − ValorTaxa
    Currency taxasBancarias;

    void somar(const PrevisaoLocacaoMes &p);
};

// The consecutive lines of one owner.
struct GrupoPrevisao
{
    QString proprietario;
    SomasPrevisao somas;
};

struct PrevisaoMes
{
    QString mes;
    QList<LinhaPrevisao> linhas;
    QList<GrupoPrevisao> grupos;
    SomasPrevisao totais;
    ResumoLancamentos resumo;
};

// The rows of `locacoes` (the forecast select's columns) from the first to
// the last, left on its first row.
PrevisaoMes CalcularPrevisaoMes(const QSqlDatabase &db, ds::DataSet &locacoes, const QString &mes, const OpcoesPrevisao &opcoes);

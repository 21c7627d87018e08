#pragma once

#include <QDate>
#include <QString>

namespace ds {
class MemDataSet;
}

// What a receipt run hands the receipts form and reads back: its mode, its
// two datasets, and the run window's state the form reads while it is open.
// The run creates the form through the window registry under
// "TFrm_RecibosLocacoes" and reaches it through this interface.
class FormularioRecibos
{
public:
    virtual ~FormularioRecibos() = default;

    struct Modo
    {
        QString modo;            // "LOCATARIO" or "PROPRIETARIO"
        QString modeloRecibo;    // CF_MODELORECIBOLOC or CF_MODELORECIBOPRO
        QString titulo;          // the form's caption
        QString legendaQuitacao; // "Recebido pelo", "Pago pelo"
        QString legendaBanco;    // BtnBanco: "Depósitos", "Rel Depósitos", or empty (hidden)
        bool relatorioProprietario = true;
        bool relatorioLocatario = true;
        bool cheques = true;
        // Owner runs: column 7 of the receipts grid.
        QString tituloColuna7;
        QString campoColuna7;
    };

    // The run window as the form reads it while open.
    struct Execucao
    {
        QString mes;          // EdtMes
        QDate data;           // EdtData
        int selecao = 0;      // RGSelecao
        int tipoRecibo = 1;   // RgTpRecibo
        bool mesAMes = false; // CbRecibos "Mês a Mês"
        QString motivos;      // MsgMotivo
    };

    virtual void DefinirModo(const Modo &modo) = 0;
    virtual void DefinirExecucao(const Execucao &execucao) = 0;
    virtual ds::MemDataSet &CdsRecLocTemp() = 0;
    virtual ds::MemDataSet &CdsDRecLocTemp() = 0;
    // Shows the form modally over the run window.
    virtual int Exibir() = 0;
};

#pragma once

#include "platform/data/MemDataSet.h"
#include "receipts/FormularioRecibos.h"

#include <QDialog>
#include <QSqlDatabase>

class QLabel;
class QPushButton;
namespace ds {
class DataSource;
class DbGrid;
}

// The receipts of a run as the form of the settlement shows them: the
// headers, and the lines of the current header with their re-totalling and
// the item dialogs. Settlement, printing and collection come with the full
// receipts form, which takes this one's place in the window registry.
class TFrm_RecibosLocacoes : public QDialog, public FormularioRecibos
{
    Q_OBJECT

public:
    TFrm_RecibosLocacoes(QWidget *dono, const QSqlDatabase &db);
    ~TFrm_RecibosLocacoes() override;

    void DefinirModo(const Modo &modo) override;
    void DefinirExecucao(const Execucao &execucao) override;
    ds::MemDataSet &CdsRecLocTemp() override { return m_cabecalhos; }
    ds::MemDataSet &CdsDRecLocTemp() override { return m_itens; }
    int Exibir() override { return exec(); }

    const Modo &modo() const { return m_modo; }
    const Execucao &execucao() const { return m_execucao; }
    QSqlDatabase banco() const { return m_db; }
    // Set when an item dialog stored its entry at once: the settlement
    // deletes those entries.
    bool LancamentoRapidoGravado = false;

    // The lines the grid shows: those of the current header.
    void MostrarItensDoRecibo();
    // Sums the current header's lines into RL_VALOR and RL_VALORPAGO.
    void CdsDRecLocTempAfterPost();
    void BtnLancaClick();
    void GridItensDblClick();

    ds::DbGrid *GridLocacoes;
    ds::DbGrid *GridItens;
    QPushButton *BtnLanca;
    QPushButton *BtnAlterar;
    QPushButton *BtnFechar;
    QLabel *LblTotais;

private:
    bool quitado() const;

    QSqlDatabase m_db;
    ds::MemDataSet m_cabecalhos;
    ds::MemDataSet m_itens;
    ds::DataSource *DSRecLocTemp;
    ds::DataSource *DsDRecLocTemp;
    Modo m_modo;
    Execucao m_execucao;
};

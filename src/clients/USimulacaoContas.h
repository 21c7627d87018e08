#pragma once

#include "clients/SimulacaoPagamento.h"
#include "platform/data/MemDataSet.h"

#include <QDialog>

class QLabel;
class QPushButton;
class TDM;
namespace ds {
class DataSource;
class DbGrid;
}

// "SIMULAÇÃO DE PAGAMENTO AO PROPRIETÁRIO": the owner's active rentals with
// the owner's net amount, their total, and the owner's split programmes with
// what each account would get out of that total. It changes nothing.
class TFrm_SimulacaoContas : public QDialog
{
    Q_OBJECT

public:
    TFrm_SimulacaoContas(QWidget *owner, TDM &dm, int cliente, const QString &nome);
    ~TFrm_SimulacaoContas() override;

    // Opens the simulation of a client: modal when it has active rentals,
    // else the message "Não existem locações ativas para efetuar a simulação.".
    static void Simular(QWidget *owner, TDM &dm, int cliente, const QString &nome);

    bool TemLocacoes() const { return !m_simulacao.linhas.isEmpty(); }

    QLabel *LblProprietario;
    ds::DbGrid *DBGridLocacoes;
    QLabel *LblTotal;
    QLabel *LblProgramacoes;
    ds::DbGrid *DBGridProgramacoes;
    QLabel *LblContas;
    ds::DbGrid *DBGridContas;
    QLabel *LblSemRateio;
    QPushButton *BtnFechar;

    ds::MemDataSet cds_locacoes;
    ds::MemDataSet cds_programacoes;
    ds::MemDataSet cds_contas;

private:
    void FormShow();
    void AbrirContas();

    TDM &m_dm;
    int m_cliente;
    Simulacao m_simulacao;
    ds::DataSource *m_dsProgramacoes;
    bool m_carregando = false;
};

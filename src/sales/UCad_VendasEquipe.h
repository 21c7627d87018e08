#pragma once

#include "sales/RegrasComissao.h"

#include <QDialog>
#include <QList>

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class TDM;

// The brokers' team of the registry's current sale ("Vendas - Equipe de
// Corretores Comissionados"): active brokers moved into the team share the
// team's commission equally, the last taking the rest; "&Aplicar" stores
// them as participants of type "E", all or none. Closing stores the sale
// still being edited; "&Cancelar" first empties its team fields.
class TFrm_cad_vendasEquipe : public QDialog
{
    Q_OBJECT

public:
    TFrm_cad_vendasEquipe(QWidget *dono, TDM &dm);

    struct Corretor
    {
        int codigo;
        QString nome;
    };

    // The members' equal shares again (after every move).
    void RepartirEquipe();
    const QList<Corretor> &membros() const { return m_membros; }
    const QList<CotaEquipe> &cotas() const { return m_cotas; }

    QLabel *LblTotalGeral;
    QLabel *LblPercentualGeral;
    QLabel *LblTotalEquipe;
    QLabel *LblPercentualEquipe;
    QTableWidget *GridCorretores;
    QTableWidget *GridEquipe;
    QPushButton *BtnTodos;
    QPushButton *BtnSelecionado;
    QPushButton *BtnVoltarTodos;
    QPushButton *BtnVoltarSelecionado;
    QLabel *LblQtdeEquipe;
    QLabel *LblQtdeCorretores;
    QProgressBar *Progresso;
    QPushButton *BtnAplicar;
    QPushButton *BtnCancelar;

protected:
    void done(int resultado) override;

private:
    void mover(QList<Corretor> &de, QList<Corretor> &para, bool todos, const QTableWidget *grade);
    void mostrar();
    void BtnAplicarClick();
    void BtnCancelarClick();
    Equipe equipe() const;

    TDM &m_dm;
    QList<Corretor> m_corretores;
    QList<Corretor> m_membros;
    QList<CotaEquipe> m_cotas;
};

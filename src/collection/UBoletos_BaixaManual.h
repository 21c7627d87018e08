#pragma once

#include "collection/AcoesTitulos.h"
#include "collection/BaixaManual.h"

#include <QDialog>
#include <QSqlDatabase>

class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Cobrança Bancária - Baixa Manual": writes off, deletes or settles the
// selected title or every listed one, through BaixarTitulos. Titles are read
// from the database by their keys. During a run every control but
// "Cancelar" is disabled; "Cancelar" stops the run between titles.
class TFrm_Boletos_BaixaManual : public QDialog, private InterlocutorBaixa
{
    Q_OBJECT
public:
    TFrm_Boletos_BaixaManual(QWidget *dono, const QSqlDatabase &db, const SelecaoTitulos &selecao);

    QRadioButton *RbSelecionado = nullptr;
    QRadioButton *RbFiltrados = nullptr;
    QRadioButton *RbBaixar = nullptr;
    QRadioButton *RbExcluir = nullptr;
    QRadioButton *RbLiquidar = nullptr;
    QLabel *Lb1 = nullptr;
    QLabel *Panel6 = nullptr;
    QGroupBox *Db3 = nullptr;
    QDateEdit *EdDataPgto = nullptr;
    QLineEdit *EdValorPago = nullptr;
    QRadioButton *RbContaCorrente = nullptr;
    QRadioButton *RbCaixa = nullptr;
    QLabel *LbProgresso = nullptr;
    QPushButton *BtnBaixar = nullptr;
    QPushButton *BtnCancelar = nullptr;

    // Esc and the close box leave the window, or stop a run between titles.
    void reject() override;

private:
    void RgAcaoClick();
    void RgTituloClick();
    void BtnBaixarClick();
    void Progresso(int atual, int total) override;
    bool Cancelado() override;

    QSqlDatabase m_db;
    SelecaoTitulos m_selecao;
    Currency m_valorDocumento;
    bool m_executando = false;
    bool m_cancelado = false;
};

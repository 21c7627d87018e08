#pragma once

#include "ledger/Livro.h"
#include "ledger/Saldos.h"

#include <QDialog>
#include <QSqlDatabase>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The balance look-ups: how much a book held before the start of a period
// and at its end ("Saldo Inicial", "Saldo Final"), by the ledger's balance
// rule. Esc closes.
class TFrm_ConsultaSaldo : public QDialog
{
    Q_OBJECT

public:
    QLineEdit *EdtDataInicial;
    QLineEdit *EdtDataFinal;
    QLabel *LblSaldoInicial;
    QLabel *LblSaldoFinal;
    QPushButton *BtnVerificar;
    QPushButton *BtnFechar;

    void BtnVerificarClick();

protected:
    TFrm_ConsultaSaldo(QWidget *dono, const QSqlDatabase &db, Razao::Livro livro, const QString &legenda, const QString &titulo);

    // The layout's place for the bank window's account box.
    QVBoxLayout *corpo() const { return m_corpo; }
    // The lines that count; false (after saying why) when the look-up cannot run.
    virtual bool filtro(Razao::FiltroSaldos &f);

    QSqlDatabase m_db;

private:
    Razao::Livro m_livro;
    QVBoxLayout *m_corpo;
};

class TFrm_ConsultaSaldoCaixa : public TFrm_ConsultaSaldo
{
    Q_OBJECT

public:
    TFrm_ConsultaSaldoCaixa(QWidget *dono, const QSqlDatabase &db);
};

class TFrm_ConsultaSaldoContaCorrente : public TFrm_ConsultaSaldo
{
    Q_OBJECT

public:
    TFrm_ConsultaSaldoContaCorrente(QWidget *dono, const QSqlDatabase &db);
    ~TFrm_ConsultaSaldoContaCorrente() override;

    QGroupBox *GrpContas;
    QLineEdit *edtContaBancaria;
    QLineEdit *edtConta;
    QPushButton *BtnConta;
    QCheckBox *ChkTodas;

    void BtnContaClick();
    void edtContaBancariaExit();

protected:
    bool filtro(Razao::FiltroSaldos &f) override;
};

#pragma once

#include <QDialog>
#include <QSqlDatabase>

class Cadeia;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
namespace ds {
class DbGrid;
}

// The pickers the receipt run window opens for its payment modes. Each is
// created for one use; its result is read after "&OK" (closed any other way,
// Esc included, it leaves the caller's "TODOS" and day 0 as they were).

// "Seleção": all tenants, or those paying up to a day of the month.
class TFrm_FiltroRecibosSelecaoDia : public QDialog
{
    Q_OBJECT

public:
    explicit TFrm_FiltroRecibosSelecaoDia(QWidget *dono, const QString &nota = QStringLiteral("Informe o dia de pagamento do locatário"));

    enum { Todos, Selecionado };

    virtual void BtnOKClick();

    QButtonGroup *RGDia;
    QWidget *PnDia;
    QLineEdit *EdtDia;
    QPushButton *BtnOK;

    int FDiaLimite = 0;

protected:
    // Below the day box: the pickers that add a choice of bank put it here.
    QWidget *m_corpo;
};

// "Seleção": the day box (the owner's pay day) and the bank of the owner's
// account, all or one of the clients' banks.
class TFrm_FiltroRecibosSelecaoBanco : public TFrm_FiltroRecibosSelecaoDia
{
    Q_OBJECT

public:
    TFrm_FiltroRecibosSelecaoBanco(QWidget *dono, const QSqlDatabase &db);

    void BtnOKClick() override;

    QButtonGroup *RGOrdem;
    QLabel *LblBancos;
    ds::DbGrid *GradeBancos;
    Cadeia *QrBancos;

    QString FFiltroBanco = QStringLiteral("TODOS");
};

// "Carteira - Seleção": how the owner is paid at the counter: any way, in
// cash, by cheque, or by cheque on one bank.
class TFrm_FiltroRecibosSelecaoCarteira : public QDialog
{
    Q_OBJECT

public:
    TFrm_FiltroRecibosSelecaoCarteira(QWidget *dono, const QSqlDatabase &db);

    enum { Todas, Dinheiro, ChequeTodos, ChequeBanco };

    void BtnOKClick();

    QButtonGroup *RGOrdem;
    QLabel *LblBancos;
    ds::DbGrid *GradeBancos;
    Cadeia *QrBancos;
    QPushButton *BtnOK;

    QString FFiltroCarteira = QStringLiteral("TODOS");
};

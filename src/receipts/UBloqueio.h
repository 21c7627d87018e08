#pragma once

#include <QDialog>
#include <QSqlDatabase>
#include <QString>

#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;
namespace ds {
class MemDataSet;
}

// A rental's block of its receipts: collection from the tenant and payout
// to the owner, each up to and including a reference month.
struct BloqueioLocacao
{
    int locacao = 0;
    bool proprietario = false;  // LO_BLOQUEIOPROP "S"
    QString mesProprietario;    // LO_BLOQUEIOPROPMES
    bool locatario = false;     // LO_BLOQUEIOLOC "S"
    QString mesLocatario;       // LO_BLOQUEIOLOCMES
};

// The block as stored for the rental; none when it cannot be read.
std::optional<BloqueioLocacao> LerBloqueio(const QSqlDatabase &db, int locacao);

// "LOCAÇÕES - Bloqueio": sets a rental's block. Filled by Preencher, or,
// opened from the rental registry, from the registry's current rental
// handed over as dynamic properties named after the LOCACOES columns
// (LO_CODIGO and the four block columns).
class TFrmBloqueio : public QDialog
{
    Q_OBJECT

public:
    TFrmBloqueio(QWidget *dono, const QSqlDatabase &db);
    ~TFrmBloqueio() override;

    void Preencher(const BloqueioLocacao &bloqueio);
    void BtnOKClick();

    QCheckBox *CBBloquearProprietario;
    QLineEdit *EdtMesProprietario;
    QCheckBox *CBBloquearLocatario;
    QLineEdit *EdtMesLocatario;
    QPushButton *BtnOK;
    QPushButton *BtnCancelar;

protected:
    void showEvent(QShowEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    QSqlDatabase m_db;
    int m_locacao = 0;
};

// The receipts form's "B&loquear Locação...": the dialog for the current
// receipt's rental; afterwards, whatever the answer, the stored block is
// read back into every in-memory receipt of that rental (so their blocked
// mark follows). Errors reading it back are ignored.
void BloquearLocacaoDoRecibo(QWidget *dono, const QSqlDatabase &db, ds::MemDataSet &cabecalhos);

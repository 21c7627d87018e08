#pragma once

#include <QDate>
#include <QDialog>
#include <QVariantMap>

class QLineEdit;
class QPushButton;

// The five texts a cloned contract takes instead of the old contract's,
// as the dialog first shows them on `hoje`.
struct DadosInicioLocacao
{
    QString inicioLocacao;
    QString inicioContrato;
    QString fimContrato;      // 364 days after the start
    QString mesInicioCobranca;
    QString diaBase;
};
DadosInicioLocacao DadosInicioPadrao(const QDate &hoje);

// Asks the start data of a contract cloned by the owner-change wizard. It
// writes nothing: the wizard reads the texts unless the user left by "Sair"
// (the close box counts as continue). Registered as "TFrm_DadosLocacao".
class TFrm_DadosLocacao : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(bool sair READ Sair)
    Q_PROPERTY(QVariantMap valoresClone READ ValoresClone)

public:
    explicit TFrm_DadosLocacao(QWidget *dono = nullptr);

    // "Sair" marks the CONTINUAR button's tag 1; any other way out leaves 0.
    bool Sair() const;
    // The contract columns and the texts the clone takes: only the valid
    // ones (a full date, a month or a day as the library reads them).
    QVariantMap ValoresClone() const;

    QLineEdit *EdtDataInicioLocacao;
    QLineEdit *EdtDataFimLocacao;
    QLineEdit *EdtDataInicioContrato;
    QLineEdit *EdtDataFimContrato;
    QLineEdit *EdtMesInicioCobranca;
    QLineEdit *EdtDiaBase;
    QPushButton *BtnContinuar;
    QPushButton *BtnSair;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void EdtMesInicioCobrancaExit();
    void EdtDiaBaseExit();
};

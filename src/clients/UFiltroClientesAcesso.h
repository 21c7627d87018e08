#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QPlainTextEdit;
class QPushButton;
class TDM;
class TFrm_RelClientesAcessos;
namespace ds {
class DataSource;
class DbGrid;
}

// The log of brokers' accesses to client records: by days, user and
// client, with each access's justification and a report of them. A broker
// sees only his own accesses.
class TFrm_FiltroClientesAcesso : public QDialog
{
    Q_OBJECT

public:
    TFrm_FiltroClientesAcesso(TDM &dm, QWidget *parent = nullptr);
    ~TFrm_FiltroClientesAcesso() override;

    void BtnAplicarClick();
    void BtnImpressaoClick();

    QDateEdit *EdtDe;
    QDateEdit *EdtAte;
    QCheckBox *CBUsuariosTodos;
    QComboBox *CbUsuario;
    QCheckBox *CBClientesTodos;
    QComboBox *CbCliente;
    QPushButton *BtnAplicar;
    ds::DbGrid *DBGrid1;
    QPlainTextEdit *DBMemo1;
    QPushButton *BtnImprimir;
    QPushButton *BtnFechar;

protected:
    // The report on screen; tests write it elsewhere.
    virtual void Visualizar(TFrm_RelClientesAcessos &relatorio);
    void done(int resultado) override;

private:
    void fecharAcessos();

    TDM &m_dm;
    ds::DataSource *m_fonte;
    QString m_sqlBase;
    // The logged broker's name, empty for a user who is no broker.
    QString m_corretor;
};

#pragma once

#include <QDialog>
#include <memory>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class Cadeia;
class TDM;
namespace ds {
class DataSource;
class DbGrid;
}

// The e-mail log ("Email"): the mails recorded in CENTRALEMAIL for a period and a kind.
class TfrmRelEmail : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmRelEmail(TDM &dm, QWidget *parent = nullptr);
    ~TfrmRelEmail() override;

    void BuscarClick();

    QDateEdit *DtDe;
    QDateEdit *DtAte;
    QComboBox *CbTipo;
    QPushButton *BtnBuscar;
    QLabel *LblQuantidade;
    ds::DbGrid *Grid;
    std::unique_ptr<Cadeia> cds_email;

private:
    TDM &m_dm;
    ds::DataSource *m_fonte;
};

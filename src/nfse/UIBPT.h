#pragma once

#include <QDialog>

class TDM;
namespace ds {
class DbGrid;
class DataSource;
}
class QPushButton;

// The tax-code picker over TDM_NFSe::cds_IBPT, which the caller opens before and
// closes after; on OK the dataset stands on the chosen row.
class TFrm_IBPT : public QDialog
{
    Q_OBJECT

public:
    TFrm_IBPT(TDM &dm, QWidget *parent = nullptr);

    ds::DbGrid *DBGrid1 = nullptr;
    QPushButton *BtnSelecionar = nullptr;
    QPushButton *BtnFechar = nullptr;

private:
    ds::DataSource *DtSrc = nullptr;
};

#pragma once

#include <QDialog>

class Cadeia;
class QLabel;
class QPushButton;
class TDM;

namespace ds {
class DbGrid;
}

// The owner and co-owner changes recorded for one property
// (IMOVEISALTPROPRIETARIO), oldest first, the latest one current. Read only.
class TFrmImoveisAltProprietario : public QDialog
{
    Q_OBJECT

public:
    TFrmImoveisAltProprietario(QWidget *dono, TDM &dm, int imovel);
    ~TFrmImoveisAltProprietario() override;

    QLabel *LblImovel;
    ds::DbGrid *DBGrid1;
    QPushButton *BtnFechar;
    Cadeia *QrHistorico;
};

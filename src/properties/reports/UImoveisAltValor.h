#pragma once

#include <QDialog>

class Cadeia;
class QLabel;
class QPushButton;
class QSqlDatabase;

namespace ds {
class DbGrid;
}

// The recorded changes of one property's sale and rent values
// (IMOVEISALTVALOR), oldest first, each grid on its latest change. Read only.
// The registry names the property through the "imovel" property.
class TFrmImoveisAltValor : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(int imovel READ imovel WRITE setImovel)

public:
    TFrmImoveisAltValor(QWidget *dono, const QSqlDatabase &db, int imovel = 0);
    ~TFrmImoveisAltValor() override;

    int imovel() const { return m_imovel; }
    void setImovel(int imovel);

    QLabel *LblImovel;
    ds::DbGrid *DBGridVenda;
    ds::DbGrid *DBGridLocacao;
    QPushButton *BtnFechar;
    Cadeia *QrVenda;
    Cadeia *QrLocacao;

private:
    ds::DbGrid *grade(Cadeia *&consulta, const QSqlDatabase &db, const QString &tipo);

    int m_imovel = 0;
};

#pragma once

#include <QDialog>

class QButtonGroup;
class QVariant;
class QLabel;
class QLineEdit;
class QPushButton;
class TDM;
namespace ds {
class DataSource;
class DbGrid;
}

// Opens the representatives' list (cds_cliresp) for a client, unless it is
// open for that client already.
void AbrirRepresentantes(TDM &dm, const QVariant &cliente);

// The people who represent a company client: edits cds_cliresp in place,
// each row applied as it is saved.
class TFrm_Cad_ClienteRepresentante : public QDialog
{
    Q_OBJECT

public:
    TFrm_Cad_ClienteRepresentante(QWidget *owner, TDM &dm);

    ds::DataSource *DtSrc;
    QLabel *LblCliente;
    ds::DbGrid *DBGrid1;
    QLineEdit *EdtResponsavel;
    QLineEdit *EdtCidade;
    QLineEdit *EdtCidadeNome;
    QPushButton *BtnCidade;
    QPushButton *BtnIncluir;
    QPushButton *BtnGravar;
    QPushButton *BtnExcluir;
    QPushButton *BtnFechar;

    void BtnIncluirClick();
    void BtnGravarClick();
    void BtnExcluirClick();
    void BtnCidadeClick();

protected:
    void reject() override;

private:
    void atualizar();
    TDM &m_dm;
};

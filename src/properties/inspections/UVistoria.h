#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
namespace ds {
class ClientDataSet;
class DataSource;
}

// The item editor ("IMÓVEL - Vistoria do Imóvel"): the piece and the
// condition of the current row of an inspection's or a template's items,
// posted only with both filled. Its window state is kept per user
// (CONFIGURACAO, VISTORIA/Maximizado).
class TFrm_Vistoria : public QDialog
{
    Q_OBJECT

public:
    TFrm_Vistoria(QWidget *parent, ds::ClientDataSet &itens, const QString &campoPeca, const QString &campoSituacao);

    // The header of an inspection item: the property's code and address.
    void MostrarImovel(const QString &codigo, const QString &endereco);
    // The header of a template item: the template's name.
    void MostrarModelo(const QString &descricao);
    // Shown modally, maximized when the user left it so.
    int Exibir();

    QLabel *DBTDescricao;
    QLabel *LblEndereco;
    QLabel *DBTEndereco;
    QGroupBox *GBDescricao;
    QLabel *LblDescricao;
    QLineEdit *EdtDescr;
    QPlainTextEdit *DBMemoDescricao;
    QPushButton *BtnOK;
    QPushButton *BtnCancelar;

    void BtnOKClick();

    static QString MensagemCamposVazios();

protected:
    void done(int resultado) override;

private:
    ds::ClientDataSet &m_itens;
    ds::DataSource *DsVistoria;
};

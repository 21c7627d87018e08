#pragma once

#include "properties/inspections/OrdensServico.h"

#include <QDialog>

class Cadeia;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class TDM;
namespace ds {
class DataSource;
}

// What the order window shows of the registry's current property.
struct ImovelOrdem
{
    int codigo = 0;
    QString endereco;
    ordens::Pessoa proprietario;
    QString condominio;
    QString agencia;
    QString administradora;
    // The printed order's "Dados do Imóvel".
    QString complemento;
    QString bairro;
    QString cidade;
    QString status;
};

// "Ordem de Serviço": the current row of the property's orders, new or
// being changed. A new order on a rented property starts with the running
// contract and its tenant; billing the owner of a property with co-owners
// lets the user choose who answers for it.
class TFrm_cad_ImovelOrdemServico : public QDialog
{
    Q_OBJECT

public:
    TFrm_cad_ImovelOrdemServico(QWidget *parent, TDM &dm, const ImovelOrdem &imovel);

    QComboBox *CbSituacao;
    QLineEdit *EdtData;
    QLineEdit *EdtHora;
    QLineEdit *EdtValor;
    QCheckBox *CbMorador;
    QLineEdit *DBEdit37;  // resident code
    QLineEdit *EdtMorador;
    QPushButton *BtnCadLocatario;
    QLineEdit *EdtTelefone;
    QLineEdit *EdtCelular;
    QCheckBox *CbFornecedor;
    QLineEdit *DBEdit1;  // supplier code
    QLineEdit *EdtFornecedor;
    QPushButton *BtnAgencia;  // supplier look-up
    QButtonGroup *DbCobranca;
    QButtonGroup *DbFormaPgto;
    QPlainTextEdit *EdtDescricao;
    QPlainTextEdit *EdtAvaliacao;
    QGroupBox *PnProprietario;  // "PROPRIETÁRIO RESPONSÁVEL"
    QTableWidget *GridProprietarios;
    QPushButton *BtnGravar;
    QPushButton *BtnCancelar;

    const QList<ordens::Pessoa> &proprietarios() const { return m_proprietarios; }
    bool ProprietarioEscolhido = false;

    void FormShow();
    void BtnGravarClick();
    void BtnAgenciaClick();
    void BtnCadLocatarioClick();
    void DBEdit1Exit();
    void DBEdit37Exit();

protected:
    void showEvent(QShowEvent *evento) override;
    void done(int resultado) override;

private:
    void montar(const ImovelOrdem &imovel);
    void mostrarPainelProprietario();
    void habilitarCaixas();
    void DbCobrancaClick();

    TDM &m_dm;
    Cadeia &m_ordens;
    ds::DataSource *DsOs;
    ImovelOrdem m_imovel;
    QList<ordens::Pessoa> m_proprietarios;
    bool m_preparado = false;
};

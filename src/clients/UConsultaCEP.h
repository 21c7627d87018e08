#pragma once

#include "clients/ConsultaCep.h"
#include "common/data/PreenchimentoCEP.h"
#include "platform/data/DataSource.h"
#include "platform/data/MemDataSet.h"

#include <QDialog>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
namespace ds {
class DbGrid;
}

// The postal-code look-up. A caller writes its CEP into ECEP (or setCEP),
// shows the dialog modally and, on OK, reads ECEP's digits (CEP()),
// edtLogradouro, edtBairro, edtCidade and EdtEstado right after the call
// returns; the dialog then frees itself. Showing it searches the CEP at
// once: on the web by CEP when that service is set and reachable, else in
// the local base. The second tab searches by address, on the web (ViaCEP)
// or in the local base.
class TFrmConsultaCEP : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmConsultaCEP(QWidget *parent = nullptr);
    ~TFrmConsultaCEP() override;

    // The CEP field's digits (the hyphen is shown, never kept).
    QString CEP() const;
    void setCEP(const QString &cep);

    void done(int resultado) override;

    // The look-up as the address screens reach it (ConsultaCEP::Registrar):
    // shown modally over `dono` with `cepDigitado`; the five texts on OK.
    static std::optional<EnderecoCEP> Consultar(QWidget *dono, const QString &cepDigitado);

    // Whether the web service is reachable; tests put their own.
    inline static ProvaConexao Prova;
    inline static int TempoLimiteWebMs = 10000;

    QLabel *LblTitulo;
    QTabWidget *PageControl1;
    QWidget *TabCep;
    QWidget *TabEndereco;
    QLineEdit *ECEP;
    QLineEdit *edtLogradouro;
    QLineEdit *edtBairro;
    QLineEdit *edtCidade;
    QLineEdit *EdtEstado;
    QLabel *LblResultado;
    QPushButton *BtnPesquisar;
    QLineEdit *EdtEstadoEnd;
    QLineEdit *EdtCidadeEnd;
    QLineEdit *EdtEndereco;
    QPushButton *BtnCompararCorreios;
    QLabel *LblStatusEnd;
    ds::DbGrid *gridcep;
    ds::DbGrid *gridcepunico;
    QLabel *LblWebNaoConfigurada;
    QPushButton *BtnOK;
    QPushButton *BtnCancelar;

    ds::MemDataSet cdsACBR_CEP;
    ds::MemDataSet cds_cepunico;
    ds::MemDataSet cds_cep;

    void BtnPesquisarClick();
    void btnACBR_CEPClick();
    void BtnCompararCorreiosClick();
    void EdtPesquisaEndClick();

protected:
    void showEvent(QShowEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void montarTela();
    void acbrCEPBuscaEfetuada(const QList<EnderecoCep> &enderecos);
    void mostrarLinhaWeb(bool comComplemento);
    void ds_cepunicoDataChange();
    void ds_cepDataChange();
    void abaEnderecoMostrada();
    void gridcepDblClick();
    void confirmarPelaGrade();
    void limparResultado(bool comCep);
    bool cepValido();
    void atualizarOK();
    void status(const QString &texto, Qt::GlobalColor cor);
    BaseCepLocal &base();

    ConfiguracaoCep m_configuracao;
    ConsultaCepWeb m_web;
    std::unique_ptr<BaseCepLocal> m_base;
    ds::DataSource dsACBR_CEP;
    ds::DataSource ds_cepunico;
    ds::DataSource ds_cep;
    bool m_mostrado = false;
};

#pragma once

#include <QList>
#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
namespace ds {
class DataSource;
class DbGrid;
}

// The controls of a client's record, as the registry and the archive lay
// them out.
struct ControlesFicha
{
    QTabWidget *PageControl2 = nullptr;
    QWidget *TSDadosPessoais = nullptr;
    QWidget *TSDadosProfissionais = nullptr;
    QWidget *TSResponsaveis = nullptr;
    QWidget *TSComplementares = nullptr;
    QWidget *TSConjuge = nullptr;
    QWidget *TSObservacoes = nullptr;

    QLabel *DBTCodigo = nullptr;
    QLineEdit *EdtNome = nullptr;
    QLabel *LblNome = nullptr;
    QLineEdit *EdtDataCadastro = nullptr;
    QLineEdit *EdtDataNasc = nullptr;
    QLineEdit *EdtCPF = nullptr;
    QPushButton *BtnConsultaCPF = nullptr;      // the on-line CPF look-ups
    QPushButton *BtnConsultaCPFConj = nullptr;
    QLineEdit *EdtCPFConj = nullptr;
    QLineEdit *EdtCNPJ = nullptr;
    QLabel *LblCNPJ = nullptr;
    QLineEdit *EdtResponsavel = nullptr;
    QLabel *LblResponsavel = nullptr;
    QLabel *LblRIC = nullptr;
    QLineEdit *EdtRIC = nullptr;
    QButtonGroup *RGTipo = nullptr;
    QButtonGroup *RGSPC = nullptr;
    QLineEdit *EdtDataSPC = nullptr;
    QLabel *LblSPC = nullptr;
    QLabel *LblNegativado = nullptr;
    QLineEdit *DBEdit31 = nullptr;  // e-mail
    QLineEdit *DBEdit49 = nullptr;  // the spouse's e-mail
    QLabel *LblCargo = nullptr;
    QCheckBox *CBTaxa = nullptr;
    QCheckBox *CBGarantia = nullptr;
    QList<QLineEdit *> EdtTaxas;
    QPushButton *BtnTaxa = nullptr;
    QCheckBox *CBInteressado = nullptr;
    QWidget *PnInteressado = nullptr;
    QLineEdit *EdtInteressado = nullptr;
    QPushButton *BtnInteressado = nullptr;

    // Address blocks and look-ups.
    QLineEdit *EdtCidadeRes = nullptr;
    QLineEdit *EdtCidadeResNome = nullptr;
    QPushButton *BtnCadCidades = nullptr;
    QLineEdit *EdtCepRes = nullptr;
    QPushButton *PesquisaCEP = nullptr;
    QLineEdit *EdtEnderecoRes = nullptr;
    QLineEdit *EdtCidadeCom = nullptr;
    QLineEdit *EdtCidadeComNome = nullptr;
    QPushButton *BtnCadCidades2 = nullptr;
    QLineEdit *EdtCepCom = nullptr;
    QPushButton *PesquisaCEP2 = nullptr;
    QLineEdit *EdtEnderecoCom = nullptr;
    QLineEdit *EdtCorretor = nullptr;
    QLineEdit *EdtCorretorNome = nullptr;
    QPushButton *BtnCadCorretor = nullptr;
    QButtonGroup *RGEnvio = nullptr;
    QPushButton *BtnEnderecoCorrespondencia = nullptr;

    // Other phones (only where the record is edited).
    QGroupBox *GBFones = nullptr;
    ds::DbGrid *GridFones = nullptr;
    QWidget *PnFone = nullptr;
    QLineEdit *EdtFoneNome = nullptr;
    QLineEdit *EdtFoneNumero = nullptr;
    QButtonGroup *RGFoneTipo = nullptr;
    QPushButton *btnAdicionar = nullptr;
    QPushButton *btnEditar = nullptr;
    QPushButton *btnExc = nullptr;

    // Representatives.
    ds::DbGrid *GridRepresentantes = nullptr;
    QLabel *LblAvisoRepresentantes = nullptr;
    QPushButton *BtnIncluiRepresentante = nullptr;
};

// A client's record over `fonte`: the code and the SPC notice above the
// inner tabs "Dados Pessoais", "Dados Profissionais", "Representantes",
// "Dados Complementares", "Corresponsável/Filiação" and "Observações". The
// registry adds its own tabs and wires the buttons; the archive shows only
// the fields. `fones` (the other phones) may be null: the group is left out.
class FichaCliente : public QWidget, public ControlesFicha
{
    Q_OBJECT

public:
    FichaCliente(QWidget *pai, ds::DataSource *fonte, ds::DataSource *fones, ds::DataSource *representantes);

    // What the record shows follows its row: the joined names in the plain
    // boxes beside the codes (a box being typed into for a look-up keeps its
    // text), person or company, the SPC notice and date.
    void MostrarDados();
    // Only the controls tied to the record's fields can change, as far as
    // the data source lets them: the look-up boxes and the buttons, which the
    // registry wires, are locked or hidden.
    void SoCamposDoRegistro();

private:
    void montarDadosPessoais(ds::DataSource *fones);
    void montarDadosProfissionais();
    void montarRepresentantes(ds::DataSource *representantes);
    void montarComplementares();
    void montarConjuge();

    ds::DataSource *m_fonte;
};

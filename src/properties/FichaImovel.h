#pragma once

#include <QList>
#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;
namespace ds {
class DataSet;
class DataSource;
}

// A button of the property screens: named, with its hint, out of the tab order.
QPushButton *BotaoImovel(QWidget *pai, const char *nome, const QString &texto, const QString &dica = {});

// The record pages of a property: "Dados Gerais", "Dados Complementares",
// "Valores", "Contas Água, Gás e Luz" and "Observações", each control tied to
// its column of the source. The registry edits them and wires the look-ups
// and buttons; the archive only shows them.
class FichaImovel
{
public:
    // Adds the pages to the end of `abas`, in the order above, over `fonte`.
    void MontarFicha(QTabWidget *abas, ds::DataSource *fonte);
    // What follows the row: the joined names in the plain boxes beside the
    // codes (a box being typed into for a look-up keeps its text), the
    // controls that depend on a tick, the owner of the IPTU, and the
    // "Observações" caption red while there is an observation.
    void MostrarFicha(const ds::DataSet &d);

    QTabWidget *pageControl2 = nullptr;
    QWidget *TSGeral = nullptr;
    QWidget *TSDadosComplementares = nullptr;
    QWidget *TSValores = nullptr;
    QWidget *TSAguaLuz = nullptr;
    QWidget *TSObservacoes = nullptr;

    // "Dados Gerais": address, look-ups, offers, boards, exclusivity, state.
    QLabel *LblCEP = nullptr;
    QLineEdit *EdtCEP = nullptr;
    QPushButton *PesquisaCEP = nullptr;
    QLabel *LblEndereco = nullptr;
    QLineEdit *EdtEndereco = nullptr;
    QLabel *LblEndCompl = nullptr;
    QLineEdit *EdtEndCompl = nullptr;
    QLabel *LblBairro = nullptr;
    QLineEdit *EdtCodBairro = nullptr;
    QLineEdit *EdtBairro = nullptr;
    QPushButton *BtnBairros = nullptr;
    QLabel *DBTCidade = nullptr;
    QLabel *DBTEstado = nullptr;
    QLabel *LblCondominio = nullptr;
    QLineEdit *EdtCodCondominio = nullptr;
    QLineEdit *EdtCondominio = nullptr;
    QPushButton *BtnCondominio = nullptr;
    QLineEdit *DBEdit1 = nullptr;  // owner
    QLineEdit *EdtPropietario = nullptr;
    QPushButton *BtnProprietario = nullptr;
    QLineEdit *DBEdit36 = nullptr;  // listing broker
    QLineEdit *EdtAgenciador = nullptr;
    QPushButton *BtnAgenciador = nullptr;
    QLineEdit *DBEdit37 = nullptr;  // agency
    QLineEdit *EdtAgencia = nullptr;
    QPushButton *BtnAgencia = nullptr;
    QLineEdit *DBEdit9 = nullptr;  // development
    QLineEdit *EdtEmpreendimento = nullptr;
    QPushButton *BtnEmpreendimento = nullptr;
    QPushButton *BtnHistoricoProprietario = nullptr;
    QCheckBox *DBCheckBox3 = nullptr;  // offered for sale
    QCheckBox *DBCheckBox4 = nullptr;  // offered for rent
    QCheckBox *CkPlacaVende = nullptr;
    QLineEdit *EdtPlacaVendeNumero = nullptr;
    QCheckBox *CkPlacaAluga = nullptr;
    QLineEdit *EdtPlacaAlugaNumero = nullptr;
    QCheckBox *CBExclusividade = nullptr;
    QLineEdit *EdtDataExclusividade = nullptr;
    QGroupBox *RGEstado = nullptr;
    QLabel *LblOcup = nullptr;
    QLineEdit *EdtOcupante = nullptr;
    QLabel *LblPrev = nullptr;
    QLineEdit *EdtEntrega = nullptr;

    // "Dados Complementares".
    QCheckBox *CBPossueGaragem = nullptr;
    QCheckBox *CBGaragemTrancada = nullptr;
    QLineEdit *EdtGaragemVagas = nullptr;
    QLineEdit *EdtGaragemNumero = nullptr;
    QCheckBox *CBPermuta = nullptr;
    QLineEdit *EdtPermutaTipo = nullptr;
    QGroupBox *rgIPTU = nullptr;
    QWidget *PnlIPTU_Titular = nullptr;

    // "Valores": the fees of the property or of its owner.
    QCheckBox *CBTaxa = nullptr;
    QLineEdit *EdtComissaoLocacao = nullptr;
    QLineEdit *EdtComissaoVenda = nullptr;
    QLineEdit *EdtTaxaContrato = nullptr;
    QLineEdit *EdtTaxa13 = nullptr;
    QCheckBox *CBGarantia = nullptr;
    QList<QCheckBox *> CaixasTaxa;
    QPushButton *BtnTaxa = nullptr;
    QPushButton *BtnHistorico = nullptr;

    // "Observações".
    QPlainTextEdit *MemoObs = nullptr;

    // The captions of the state's occupant and date follow the state chosen
    // (by its button: available, occupied, rented, reserved, sold).
    void RGEstadoChange(int item);
    // The property's own fees or the owner's: the fee controls give way.
    void MostrarTaxas();

private:
    bool alteravel() const;
    void montarGeral(ds::DataSource *fonte);
    void montarComplementares(ds::DataSource *fonte);
    void montarValores(ds::DataSource *fonte);
    void montarAguaLuz(ds::DataSource *fonte);
    void montarObservacoes(ds::DataSource *fonte);

    ds::DataSource *m_fonte = nullptr;
};

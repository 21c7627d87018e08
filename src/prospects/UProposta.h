#pragma once

#include <QPointer>
#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDM;
namespace ds {
class DataSource;
}

// The proposal window: one proposal of the main data module's proposals at a
// time, with a navigator of nine buttons, the offer and the counter-offer
// with their validity, the look-ups that refuse a property or prospect still
// under a valid proposal, the deletion with its reason and the broker user's
// view of another broker's proposal. Its opener sets, before showing it,
// "Origem" ("IMOVEL", "INTERESSADO" or empty), "ImovelInicial" (a property
// for a new proposal of a prospect), "proposta" (the proposal to show), and
// may give "imovel" or "interessado" (the code a new proposal takes;
// otherwise the main data module's current property or prospect) and
// "travarCorretor" (the broker boxes read-only), "travarImovel" (the property
// boxes read-only, its look-up off) and "somenteConsulta" (browsing only: no
// new, delete, edit, save or cancel, no prospect or broker look-up).
class TFrm_Proposta : public QWidget
{
    Q_OBJECT

public:
    TFrm_Proposta(QWidget *owner, TDM &dm);

    // Hides or shows what a broker user may see of the proposal shown, and
    // enables the buttons by the dataset's state.
    void AtualizarTela();

    void NovaProposta();
    void ExcluirProposta();
    // Stores the proposal unless its property or prospect, new or changed,
    // is still under another valid proposal.
    void GravarProposta();
    void BtnImovelClick();
    void BtnInteressadoClick();
    void BtnCorretorClick();
    void BtnDocumentosClick();

    ds::DataSource *DtSrc;
    QLabel *LblTitulo;
    // Primeiro, Anterior, Próximo, Último, Nova, Exclui, Edita, Grava, Cancela.
    QPushButton *NavPrimeiro, *NavAnterior, *NavProximo, *NavUltimo, *NavNova, *NavExcluir, *NavEditar, *NavGravar, *NavCancelar;
    QLineEdit *EdtImovel, *EdtImovelEndereco;
    QPushButton *BtnImovel;
    QLabel *LblInteressado;
    QLineEdit *EdtInteressado, *EdtInteressadoNome;
    QPushButton *BtnInteressado;
    QLineEdit *EdtCorretor, *EdtCorretorNome;
    QPushButton *BtnCorretor;
    QGroupBox *GBProposta, *GBContraproposta;
    QLineEdit *EdtDataProposta, *EdtHoraProposta, *EdtDiasProposta, *EdtAteProposta, *EdtValorProposta;
    QLineEdit *EdtDataContraproposta, *EdtHoraContraproposta, *EdtDiasContraproposta, *EdtAteContraproposta, *EdtValorContraproposta;
    QWidget *PnlDescricaoProposta, *PnlDescricaoContraproposta;
    QPlainTextEdit *MemoProposta, *MemoContraproposta;
    QLabel *LblCaracteresProposta, *LblCaracteresContraproposta;
    QLabel *LblObservacao;
    QPlainTextEdit *MemoObservacao;
    QLabel *PnlExcluida;
    QPushButton *BtnDocumentos;
    QPushButton *BtnFechar;

protected:
    void showEvent(QShowEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void prepararAoMostrar();
    void mostrarNomes();
    void contarCaracteres(QPlainTextEdit *memo, QLabel *contador);
    bool corretorDeOutro() const;
    bool editando() const;

    TDM &m_dm;
    bool m_preparado = false;
};

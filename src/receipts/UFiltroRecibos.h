#pragma once

#include "platform/data/MemDataSet.h"
#include "receipt_run/ListaContratos.h"

#include <QDialog>
#include <functional>
#include <memory>

class Cadeia;
class FormularioRecibos;
struct ParametrosExecucao;
class ListaFiltrada;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class TDM;
namespace ds {
class DataSource;
class DbGrid;
}

// "RECIBOS - Aluguéis": the monthly receipt run. The user chooses the
// contracts (the list below), the months, the payment date, the grouping
// and the receipts' observation, and starts the tenant run; the receipts
// open in the receipts form. Nothing is written to the database here.
class TFrm_FiltroRecibos : public QDialog
{
    Q_OBJECT

public:
    // Shows the due adjustments before a run; false stops it.
    using Lembretes = std::function<bool(QWidget *dono, ds::DataSet &reajustes)>;

    TFrm_FiltroRecibos(QWidget *dono, TDM &dm, Lembretes lembretes = {});
    ~TFrm_FiltroRecibos() override;

    enum { LocacaoEImovel, Locacao, Imovel };
    enum { Selecionada, Filtradas, Todas, BancoLocatario, BancoProprietario, CarteiraProprietario };

    Cadeia &lista();

    void BtnLocClick();
    void BtnPropClick();
    void RGSelecaoClick();
    void RgTpReciboClick();
    void CBAcumuladoClick();
    void EdtMesIniExit();
    void EdtMesExit();
    void EdtLocacaoExit();
    void BtnLocacaoClick();
    void btnFiltrarClick();
    void BtnFiltrar2Click();
    void BtnMarcadosClick();
    void BtnTodasLocatarioClick();
    void BtnTodasProprietarioClick();
    void btnRemoverClick();
    void BtnMotivoClick();

    QLabel *LblTitulo;
    QButtonGroup *RgTpRecibo;
    QGroupBox *CaixaSelecao;
    QButtonGroup *RGSelecao;
    QLabel *LblCodigo;
    QLineEdit *EdtLocacao;
    QPushButton *BtnLocacao;
    QCheckBox *CBAcumulado;
    QLabel *LblDe;
    QLineEdit *EdtMesIni;
    QLineEdit *EdtMes;
    QLabel *LblDataBase;
    QLineEdit *EdtData;
    QComboBox *CbRecibos;
    QPlainTextEdit *MemoObs;
    QGroupBox *GBGarantia;
    QCheckBox *CBDesconsiderargarantia;
    QPushButton *BtnLoc;
    QPushButton *BtnProp;
    QPushButton *BtnCancelar;
    QPushButton *BtnMotivo;
    QPlainTextEdit *MsgMotivo;
    QWidget *PnlProgresso;
    QLabel *LblPosicao;
    QLabel *LblLocacao;
    QProgressBar *PBGeral;
    QPushButton *BtnCancelaProcesso;
    QLabel *pnBuscandoRegistros;
    QWidget *pnFiltro;
    QLabel *lblFiltro;
    QPushButton *btnRemover;
    ds::DbGrid *DBGridLista;
    QLabel *LblLocacoes;
    QPushButton *BtnTodasLocatario;
    QPushButton *BtnTodasProprietario;
    QPushButton *BtnMarcados;
    QPushButton *btnFiltrar;
    QPushButton *BtnFiltrar2;
    ds::MemDataSet CdsPrecisaReajuste;

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    void done(int resultado) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    TipoLista tipoLista() const;
    void abrirLista(const CondicaoContratos &condicao, const QString &aviso);
    void atualizarContagem();
    void habilitarPorModo();
    void ocupado(bool sim);
    void gravarConfiguracoes();
    // The run's parameters as the window shows them; the contracts and each
    // side's own choices are the caller's.
    ParametrosExecucao parametrosDaJanela() const;
    // The tenant run, or the owner run when `proprietario`, over `p`, with
    // the progress panel shown and `parados` at rest meanwhile: the receipts
    // made open in `recibos`, or else the reasons are offered. False when the
    // run failed or the user stopped it.
    bool executarRecibos(bool proprietario, ParametrosExecucao &p, FormularioRecibos &recibos, const QList<QWidget *> &parados);
    void mostrarMotivos();
    QVariant imovelDaLocacao(int locacao);

    TDM &m_dm;
    Lembretes m_lembretes;
    std::unique_ptr<ListaFiltrada> m_lista;
    ds::DataSource *DtSrcRecLocacoes;
    QString FContaCobrancaPadrao;
    bool FPrimeiraSelecao = true;
    bool FSomenteProprietarioPrincipal = false;
    QString FProprietarioPrincipal;
    QString FFiltroBanco = QStringLiteral("TODOS");
    QString FFiltroCarteira = QStringLiteral("TODOS");
    int FDiaLimite = 0;
    int m_ordemDescricao = 10;
    int m_ultimoItemParticipante = 0;
    bool m_cancelar = false;
};

// "Recibos - Informativo": the reasons of the last run.
class TFrm_ReciboInformativo : public QDialog
{
    Q_OBJECT

public:
    TFrm_ReciboInformativo(QWidget *dono, const QString &texto);
    QPlainTextEdit *Memo;
};

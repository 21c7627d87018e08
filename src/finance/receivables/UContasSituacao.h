#pragma once

#include "finance/receivables/LadoConta.h"
#include "finance/receivables/QuitacaoParcelas.h"
#include "finance/receivables/SituacaoParcelas.h"
#include "platform/data/DataSource.h"

#include <QWidget>

class Cadeia;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TDM;
namespace ds {
class DbGrid;
class Field;
}

// The settlement screen of one side: the instalments of one client
// ("QUITAÇÃO DE CONTAS - Situação do Cliente") or supplier ("… Situação do
// Fornecedor"), settled one at a time (whole or partially) or in a batch
// over the list's order. The writes are QuitacaoParcelas'; the money goes
// through the posting dialog.
class TFrm_ContasSituacao : public QWidget
{
    Q_OBJECT

public:
    TFrm_ContasSituacao(QWidget *dono, TDM &dm, LadoConta::Tipo tipo);
    ~TFrm_ContasSituacao() override;

    const LadoConta &lado() const { return m_lado; }
    Cadeia &lista() const;

    // Header.
    QLineEdit *EdtCodCliente;
    QLineEdit *EdtCliente;
    QPushButton *BtnCliente;
    QGroupBox *RGMostrar;
    QButtonGroup *GrupoMostrar;
    QPushButton *BtnGerar;
    QWidget *pnAgencia;
    QComboBox *cbAgenciaNome;
    QCheckBox *cbGerente;
    QPushButton *BtnManutencao;
    QPushButton *BtnFicha = nullptr;
    QPushButton *BtnFechar;
    // Account box and list.
    QLabel *LblConta;
    QLabel *LblDocumento;
    QLabel *LblData;
    QLabel *LblPagamento;
    QLabel *LblValorTotal;
    QLabel *LblEntrada;
    QLabel *LblImovel = nullptr;
    QLabel *LblCentro;
    QLabel *pnBoleto = nullptr;
    ds::DbGrid *Grid;
    QLabel *LblTotalValor;
    QLabel *LblTotalQuitado;
    // Settlement.
    QWidget *pnQuitacao;
    QTabWidget *PCQuitacao;
    QWidget *TSQuitacao;
    QWidget *TSLote;
    QLineEdit *EdtDataQuitacao;
    QLineEdit *EdtAcrescimo;
    QLineEdit *EdtDesconto;
    QLineEdit *EdtValorOriginal;
    QLineEdit *EdtValorAtualizado;
    QLineEdit *EdtValorQuitar;
    QLineEdit *EdtObservacao;
    QLabel *LblDias;
    QGroupBox *GBParcial;
    QLabel *LblParcOriginal;
    QLabel *LblParcAcrDesc;
    QLabel *LblParcAtual;
    QLabel *LblSaldoOriginal;
    QLabel *LblSaldoAcrDesc;
    QLabel *LblSaldoAtual;
    QPushButton *BtnQuitar;
    QPushButton *BtnRecibo;
    QLineEdit *EdtDataLote;
    QLineEdit *EdtAcrescimoLote;
    QLineEdit *EdtDescontoLote;
    QLineEdit *EdtValorOriginalLote;
    QLineEdit *EdtValorAtualizadoLote;
    QLineEdit *EdtValorQuitarLote;
    QPushButton *BtnQuitarLote;
    QPushButton *BtnReciboLote;

    ds::DataSource DtSrc;

    // The code typed and "&Ver" pressed, as the registries and the reminders do.
    void Consultar(const QString &codigo);
    void EdtCodClienteExit();
    void BtnGerarClick();
    void BtnQuitarClick();
    void BtnQuitarLoteClick();

    // Where the money goes, asked before each instalment is settled: the
    // posting dialog as a chooser; tests put a recorder here.
    QuitacaoParcelas::Escolhedor Lancar;

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    struct CamposTab
    {
        QLineEdit *data, *acrescimo, *desconto, *original, *atualizado, *quitar;
    };
    CamposTab tab(bool lote) const;
    void montar();
    QWidget *montarTab(bool lote);
    std::optional<int> agencia() const;
    void BtnClienteClick();
    void LinhaAtual();
    void MostrarTotais();
    void PreencherQuitacao();
    void AjusteMudou(bool lote);
    void ValorQuitarMudou(bool lote);
    void MostrarDias();
    void MostrarParcial();
    void BtnManutencaoClick();
    void BtnReciboClick(bool lote);
    void BtnFichaClick();
    void GridTitleClick(ds::Field *campo);
    std::optional<QDate> dataValida(QLineEdit *edt);
    bool recusado(const ResultadoQuitacao &r, const QString &titulo);
    void Recarregar();

    TDM &m_dm;
    const LadoConta &m_lado;
    QString m_sqlBase;
    CondicaoSituacao m_condicao;
    TotaisSituacaoParcelas m_totais;
    QString m_ordem;
    bool m_saindo = false;
};

class TFrm_ContasSituacaoCliente : public TFrm_ContasSituacao
{
    Q_OBJECT

public:
    TFrm_ContasSituacaoCliente(QWidget *dono, TDM &dm)
        : TFrm_ContasSituacao(dono, dm, LadoConta::Receber)
    {
    }
};

class TFrm_ContasSituacaoFornecedor : public TFrm_ContasSituacao
{
    Q_OBJECT

public:
    TFrm_ContasSituacaoFornecedor(QWidget *dono, TDM &dm)
        : TFrm_ContasSituacao(dono, dm, LadoConta::Pagar)
    {
    }
};

// Runs the side's settlement action (FiSituacaoReceber, FiSituacaoPagar) and
// has its screen list the client's (supplier's) instalments.
void AbrirSituacaoConta(LadoConta::Tipo tipo, const QString &codigo);

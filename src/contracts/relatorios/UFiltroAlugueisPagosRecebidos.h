#pragma once

#include "contracts/relatorios/ControlesRelatorio.h"

#include "common/reports/UFiltro_Pai.h"
#include "contracts/relatorios/PedidoLocacoes.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class TDMReport;
class TFrm_RelPaiSimples;

// What the paid/received rents filter asks for.
struct PedidoAlugueis
{
    enum Lado { Pagos, Recebidos };
    enum Forma { Analitico, Sintetico };
    enum Ordem { Recibo, Pessoa, Locacao };

    Lado lado = Pagos;
    Forma forma = Analitico;
    Ordem ordem = Locacao;
    QDate inicio;
    QDate fim;
    // Empty: any settlement form.
    QString formaQuitacao;
    PedidoLocacoes::Situacao situacao = PedidoLocacoes::Todas;
    bool taxaAdm = false;
    bool valorRecebido = false;
    bool resumo = false;
    bool totalizador = false;
};

// The period, settlement form and situation on the side's receipt frame,
// every value bound.
CondicaoLocacoes MontarCondicaoAlugueis(const PedidoAlugueis &pedido);
QString CampoOrdemAlugueis(const PedidoAlugueis &pedido);

// The rent receipts settled in a period: the owner receipts paid out or the
// tenant receipts received, analytic or synthetic, with the period's
// financial summary, and on the paid side a per-owner totalizer of the rent.
class TFrm_FiltroAlugueisPagosRecebidos : public TFrm_FiltroPai
{
    Q_OBJECT

public:
    // The receipt queries hold their frames while the filter lives.
    TFrm_FiltroAlugueisPagosRecebidos(QWidget *owner, TDMReport &dmReport);

    void BtnImprimirClick() override;
    void RGTipoClick();
    void RGLancamentosClick();
    void CBFormaCheckClick();
    void cbResumoFinanceiroClick();
    void CbTotalizarPropClick();

    PedidoAlugueis Pedido() const;

    QList<QRadioButton *> RGTipo;
    QButtonGroup *RGTipoGrupo;
    QList<QRadioButton *> RGLancamentos;
    QButtonGroup *RGLancamentosGrupo;
    QLineEdit *EdtDataIni;
    QLineEdit *EdtDataFim;
    QCheckBox *CBFormaCheck;
    QComboBox *CBForma;
    QList<QRadioButton *> RgSituacao;
    QButtonGroup *RgSituacaoGrupo;
    QGroupBox *GBTaxaAdm;
    QList<QRadioButton *> RGTaxaAdm;
    QButtonGroup *RGTaxaAdmGrupo;
    QGroupBox *GBValorRecebido;
    QList<QRadioButton *> RGValorRecebido;
    QButtonGroup *RGValorRecebidoGrupo;
    QCheckBox *cbResumoFinanceiro;
    QFrame *PnTotalizar;
    // "GERANDO RELATÓRIO..." over the window while a paid analytic listing is built.
    QLabel *PnGerando;
    QCheckBox *CbTotalizarProp;

private:
    void CarregaFormasQuitacao();
    void imprimir(const PedidoAlugueis &pedido);
    // The listing for the request over the receipts now in the dataset;
    // `listados`: the side's current text with the request's conditions.
    void emitir(const PedidoAlugueis &pedido, const QString &listados);
    void MontaTotalizadorProprietario(TFrm_RelPaiSimples &relatorio, const PedidoAlugueis &pedido, const QString &listados);

    TDMReport &m_dmReport;
    QuadroTrocado m_quadroPro;
    QuadroTrocado m_quadroLoc;
};

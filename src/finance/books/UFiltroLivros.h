#pragma once

#include "common/reports/UFiltro_Pai.h"
#include "common/reports/URelPai.h"
#include "ledger/Livro.h"
#include "ledger/Saldos.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class TDMReport;

// The cash book ("Livro Caixa") and the bank statement ("Conta Corrente")
// of a period: the lines and the four sums narrowed by one filter
// (CondicaoDoFiltro), so the balances always agree with the lines printed.
class TFrm_FiltroLivro : public TFrm_FiltroPai
{
    Q_OBJECT

public:
    TFrm_FiltroLivro(QWidget *owner, TDMReport &dmReport, Razao::Livro livro);

    void BtnImprimirClick() override;

    QLineEdit *EdtDataInicial;
    QLineEdit *EdtDataFinal;
    QComboBox *cbAgencia;
    QCheckBox *cbGerente;
    // Cash book.
    QCheckBox *ChkCentro = nullptr;
    QRadioButton *RbTodos = nullptr;
    QRadioButton *RbSelecionado = nullptr;
    QLineEdit *EdtCentro = nullptr;
    // Bank book.
    QComboBox *cbContas = nullptr;

private:
    bool caixa() const { return m_livro == Razao::Livro::Caixa; }
    void preencherContas();
    void habilitarCentro();

    TDMReport &m_dmReport;
    Razao::Livro m_livro;
};

class TFrm_FiltroLivroCaixa : public TFrm_FiltroLivro
{
    Q_OBJECT

public:
    TFrm_FiltroLivroCaixa(QWidget *owner, TDMReport &dmReport)
        : TFrm_FiltroLivro(owner, dmReport, Razao::Livro::Caixa)
    {
    }
};

class TFrm_FiltroContaCorrente : public TFrm_FiltroLivro
{
    Q_OBJECT

public:
    TFrm_FiltroContaCorrente(QWidget *owner, TDMReport &dmReport)
        : TFrm_FiltroLivro(owner, dmReport, Razao::Livro::ContaCorrente)
    {
    }
};

// The report: date, document, history, entry or exit (and, for the cash book
// with the cost-centre option, the centre), between "Saldo Inicial:" and the
// summary "Totais:" / "Saldo Final:".
class TFrm_RelLivro : public TFrm_RelPaiSimples
{
    Q_OBJECT

public:
    TFrm_RelLivro(QObject *owner, TDM &dm, ds::DataSet &linhas, Razao::Livro livro, bool comCentro, const Razao::Saldos &saldos,
                  const QString &legendaConta);
};

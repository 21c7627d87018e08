#pragma once

#include "common/reports/UFiltro_Pai.h"
#include "receipts/declarations/DeclaracaoRendimentos.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TDM;
class TDMReport;

// "DECLARAÇÃO DE RENDIMENTOS - Relatório": the yearly income statements of
// owners or tenants over the report module's rental list (one row per rental
// and owner), for a payment period or a due year, all rentals or those of
// one owner, tenant or property, or the special contract filter's. Each
// print sets the item query's text and the rental list's condition, and
// gives both their texts back afterwards.
class TFrm_FiltroIR : public TFrm_FiltroPai
{
    Q_OBJECT

public:
    TFrm_FiltroIR(QWidget *owner, TDM &dm, TDMReport &dmReport);
    ~TFrm_FiltroIR() override;

    void BtnImprimirClick() override;
    void RGFiltroClick();
    void EdtCodExit();
    void BtnPesquisaClick();
    void BtnFiltrarEspecialIRClick();
    void CBDataClick();
    void CBAnoClick();
    void SpeedButton1Click();  // "Ano Anterior"
    void SpeedButton2Click();  // "Ano Atual"
    void SpeedButton3Click();  // "Mês Anterior"
    void SpeedButton4Click();  // "Mês Atual"

    QLineEdit *EdtDataIni;
    QLineEdit *EdtDataFim;
    QCheckBox *CBData;
    QCheckBox *CBAno;
    QLineEdit *EdtAno;
    QPushButton *SpeedButton1;
    QPushButton *SpeedButton2;
    QPushButton *SpeedButton3;
    QPushButton *SpeedButton4;
    QButtonGroup *RGFiltro;  // "&Todos", "&Proprietário", "&Locatário", "&Imóvel"
    QWidget *PnCodigo;
    QLabel *LblTipo;
    QLineEdit *EdtCod;
    QLineEdit *EdtDescr;
    QPushButton *BtnPesquisa;
    QButtonGroup *RGModelo;     // "&Proprietário", "&Locatário"
    QButtonGroup *RGOrdemData;  // "&Data de Pagamento", "&Data de Vencimento"
    QCheckBox *CBOcultarData;
    QLineEdit *edtRazao;
    QLineEdit *edtEndereco;
    QLineEdit *edtCEP;
    QLineEdit *edtFONE;
    QLineEdit *edtCNPJ;
    QLineEdit *edtCPF;
    QLineEdit *edtCRECI;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    declaracao::FiltroCodigo filtroCodigo() const;
    void definirPeriodo(const QDate &inicio, const QDate &fim);
    void PreencherImobiliaria();
    bool ValidarFiltro(declaracao::PeriodoItens &periodo);
    void imprimir(const declaracao::PeriodoItens &periodo);
    // Both queries' texts as before the print, a special filter dropped.
    void RestaurarTextos();

    TDM &m_dm;
    TDMReport &m_dmReport;
    QString m_sqlItens;
};

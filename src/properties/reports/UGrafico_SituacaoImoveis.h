#pragma once

#include "properties/reports/SeriesSituacaoImoveis.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QPrinter>
#include <QSqlDatabase>
#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QChartView;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

// "GRÁFICO - Situação dos Imóveis": the status pie on "Situação Atual", or
// the six monthly lines of a period on "Gráficos por Período", each chart
// printed on its own in landscape.
class TFrm_Grafico_SituacaoImoveis : public QWidget
{
    Q_OBJECT

public:
    // Builds the pie of the properties offered as `oferta` says.
    TFrm_Grafico_SituacaoImoveis(QWidget *owner, const QSqlDatabase &db, situacao_grafico::Oferta oferta);

    // The monthly lines over `periodo`, from one read of the rentals' dates
    // and one of the recorded offers; the period tab alone is shown.
    void MostrarPeriodo(const situacao_grafico::Periodo &periodo);

    // Prints `grafico` on `impressora` in landscape, giving the printer its
    // orientation back afterwards.
    static void ImprimirGrafico(QChartView &grafico, QPrinter &impressora);

    QLabel *LblTitulo;
    QTabWidget *Abas;
    QChartView *DBChartSituacao;
    // New rentals, ended rentals, rentals running, available for sale,
    // available for rent, portfolio.
    QList<QChartView *> GraficosPeriodo;
    QList<QPushButton *> BtnImprimir;  // the pie's first, then the period charts'
    QCheckBox *CbArqMorto;
    QPushButton *BtnFechar;
    // The printer the print buttons set up and print on.
    QPrinter Impressora;

    // The points of a period chart as drawn (month, value).
    QList<situacao_grafico::Ponto> Pontos(int grafico) const;

private:
    void CbArqMortoClick();
    void ImprimirClick(QChartView *grafico);
    void MontarLinha(int grafico, const QList<situacao_grafico::Ponto> &pontos);

    QSqlDatabase m_db;
    situacao_grafico::Periodo m_periodo;
    QList<QList<situacao_grafico::Ponto>> m_pontos;
};

// "Situação dos Imóveis - GRÁFICO": what to chart. One instance: "Fechar"
// hides it, and the main window's action shows it again as it was left.
class TFrm_Grafico_SituacaoImoveis_Filtro : public QDialog
{
    Q_OBJECT

public:
    TFrm_Grafico_SituacaoImoveis_Filtro(QWidget *owner, const QSqlDatabase &db);

    QButtonGroup *RgTipo1;
    QGroupBox *GbOferta;
    QButtonGroup *RGTipo;
    QGroupBox *GbPeriodo;
    QCheckBox *CBAcumulado;
    QLabel *LblMesIni;
    QLineEdit *EdtMesIni;
    QLineEdit *EdtMes;
    QPushButton *BtnGerar;
    QPushButton *BtnFechar;

    // The chart window open now, if any.
    TFrm_Grafico_SituacaoImoveis *Grafico() const { return m_grafico; }

    void BtnGerarClick();

protected:
    void showEvent(QShowEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void RgTipo1Click();
    void CBAcumuladoClick();
    void EdtMesExit(QLineEdit *saindo);
    void Fechar();
    // The chart window in the main window's area when this dialog is in one.
    void Exibir(TFrm_Grafico_SituacaoImoveis *grafico);

    QSqlDatabase m_db;
    QPointer<TFrm_Grafico_SituacaoImoveis> m_grafico;
};

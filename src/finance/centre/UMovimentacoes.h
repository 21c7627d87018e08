#pragma once

#include "finance/movements/CentralMovimentos.h"
#include "finance/movements/PrevisaoSaldo.h"

#include <QDialog>
#include <QSqlDatabase>

class QButtonGroup;
class QChart;
class QChartView;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QVBoxLayout;

// What the movements centre hands its screen after a forecast.
struct DadosMovimentacoes
{
    QSqlDatabase db;
    QList<Movimento> movimentos;
    QList<SaldoInicial> saldos;
    QDate de;
    QDate ate;
    QSet<PassoCentral> gerados;  // the kinds checked in the centre
};

// The forecast: the chart of the daily balance, the opening balances, the
// records with their filters and totals, the selected record's details.
// Every filter change rebuilds the list, totals, opening total, series and
// charts together.
class Tfrm_Movimentacoes : public QDialog
{
    Q_OBJECT

public:
    Tfrm_Movimentacoes(QWidget *parent, DadosMovimentacoes dados);

    void AplicarFiltros();
    void FiltrarSaldoInicial();
    void MostrarInfoItem();
    // The records the list shows, in its order.
    const QList<const Movimento *> &Visiveis() const { return m_visiveis; }
    const QList<DiaPrevisao> &Serie() const { return m_serie; }
    // The layout for a screen of `tela`: narrower columns and side panel at
    // 1440 pixels wide or less, a folding period panel at 900 high or less,
    // and above that a chart that grows while the pointer is over it.
    void AjustarATela(const QSize &tela);
    // What the chart shows under the pointer (day and value), as its tip says.
    QString ValorApontado() const { return m_valorApontado; }

    QLineEdit *edtIni;
    QLineEdit *edtFim;
    QTableWidget *DBGrid1;
    QTableWidget *dbInicio;
    QLineEdit *edtTotalSaldoInicial;
    QLabel *lbTotalRegistros;
    QLineEdit *edtTotalReceberPagar;
    QLineEdit *edtTotalRecebidoPago;
    QGroupBox *rgOrdem;
    QGroupBox *rgFiltroValores;
    QGroupBox *rgFiltro;
    QComboBox *cbContaCorrente;
    QComboBox *cbDadosSobre;
    QComboBox *cbVencimento;
    QGroupBox *rgTipoGrafico;
    QGroupBox *rgAlterarGrafico;
    QFrame *pnGrafico;
    QGroupBox *pnDadosGerados;
    QWidget *pnDireita;
    QWidget *pnTotalSaldo;
    QLabel *lbTotalSaldo;
    QChartView *DBChart1;
    QPushButton *btnMaisGraficos;
    QFrame *pnGraficos;
    QChartView *DBChart3;
    QChartView *DBChart2;
    QChartView *DBChart4;
    QPushButton *btnFecharGrafico;
    QLabel *lbCabecalhoInfo;
    QListWidget *lbInfo;
    QPlainTextEdit *memAjuda;

protected:
    void showEvent(QShowEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void reject() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    QButtonGroup *grupo(QGroupBox *caixa, const QStringList &itens);
    void AtualizarTotais();
    void PreencherLista();
    void AtualizarGraficos();
    void DBChart1Click();
    void rgFiltroClick();
    void pnDadosGeradosClick();
    void pnGraficoMouseMove(const QPoint &ponto);
    void MostrarValorApontado(QChartView *grafico, const QPoint &ponto);

    DadosMovimentacoes m_dados;
    QList<const Movimento *> m_visiveis;
    QList<DiaPrevisao> m_serie;
    Currency m_saldoInicial;
    QButtonGroup *m_ordem;
    QButtonGroup *m_valores;
    QButtonGroup *m_filtro;
    QButtonGroup *m_tipoGrafico;
    QButtonGroup *m_alterarGrafico;
    QVBoxLayout *m_saldos;
    bool m_telaAlta = false;
    bool m_periodoAberto = true;
    QString m_valorApontado;
};

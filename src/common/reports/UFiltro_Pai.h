#pragma once

#include <QDialog>
#include <QStringList>

class QButtonGroup;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class SqlQuery;
class TFrm_RelPaiSimples;

namespace ds {
class DataSet;
}

// The base of the report filter dialogs: the user narrows the report's data
// (the generic filter, a name range) and picks its order, then previews or
// prints. Filters change the source query's SQL, always rebuilt from the
// text it had when the dialog was shown; the order changes the client
// dataset's index. A descendant runs BtnImprimirClick first, stops when
// RelatorioCancelado, then builds and shows its report.
class TFrm_FiltroPai : public QDialog
{
    Q_OBJECT

public:
    // TipoFonte is "DATASET" or "QUERY"; `fonte` feeds `dados` through a
    // provider.
    TFrm_FiltroPai(QWidget *owner, const QString &TipoFonte, SqlQuery *fonte, ds::DataSet *dados);
    ~TFrm_FiltroPai() override;

    // The generic filter as the filter builder returns it: replaces any
    // filter before it.
    void AplicarFiltro(const QString &filtroSQL, const QString &descricao);
    void CentralizarPainelBusca();

    virtual void BtnImprimirClick();
    void BtnVisualizarClick();
    void btnFiltrarClick();
    // The special contract filter, for the descendants that show its button.
    void BtnFiltrarEspecialClick();
    void btnRemoverClick();
    void RGOrdemClick();

    QString TipoFonte;
    QString SQLOriginal;
    int PacketRecordsOriginal = 0;
    bool PreVisualizar = false;
    bool RelatorioCancelado = false;
    bool ValidarDados = true;

    QFrame *Panel3;
    QLabel *LblTitulo;
    QLabel *lbSubTitulo;
    QFrame *pnFiltro;
    QLabel *LblFiltroCaption;
    QLabel *lblFiltro;
    QPushButton *btnRemover;
    QList<QRadioButton *> RGOrdem;
    QButtonGroup *RGOrdemGrupo;
    QLineEdit *EdtnomeIni;
    QLineEdit *EdtnomeFim;
    QPushButton *btnFiltrar;
    // Hidden unless the descendant asks for it (UsarFiltroEspecial).
    QPushButton *BtnFiltrarEspecial;
    // One field per order item, used both as the index and as the range's column.
    QStringList LBOrdem;
    QPushButton *BtnVisualizar;
    QPushButton *BtnImprimir;
    QPushButton *BtnFechar;
    QFrame *pnBuscandoRegistros;

protected:
    ds::DataSet *dados() const { return m_dados; }
    int ordemEscolhida() const;
    // Shows BtnFiltrarEspecial: the report lists contracts, or records that
    // hang off contracts, in the frame the special contract filter expects.
    void UsarFiltroEspecial();
    // Points the dialog at another source and its rows (a report with two
    // sides): the previous source gets its text back, the new one's text is
    // where the filters start from, and an active filter goes.
    void DefinirFonte(SqlQuery *fonte, ds::DataSet *dados);
    // A filter or selection in force stays after a report, for the next
    // print, instead of FormActivate's reset.
    bool ManterFiltro = false;
    // The prepared report on screen (PreVisualizar) or to the printer; when
    // its window closes the dialog is as FormActivate leaves it.
    virtual void EmitirRelatorio(TFrm_RelPaiSimples &relatorio);
    // A list report of this filter's rows with its title and description,
    // emitted; PreVisualizar is reset afterwards.
    void EmitirLista(TFrm_RelPaiSimples &relatorio);

    void showEvent(QShowEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void done(int resultado) override;

private:
    SqlQuery *fonte() const;
    void reabrirDados();
    void mostrarPainelFiltro(bool mostrar);
    void limparIntervalo();
    // False when the error is a lost connection: it goes to the application's
    // handler (unless `sempre`, when the filter shows it) and the caller ends
    // at once.
    bool avisarErroFiltro(const std::exception &erro, bool sempre = false);
    bool aplicarIntervalo(const QString &ini, const QString &fim);
    void FormActivate();

    SqlQuery *m_fonte;
    ds::DataSet *m_dados;
    // The active filter's description, which the order text goes before.
    QString m_descricaoFiltro;
};

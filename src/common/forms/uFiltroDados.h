#pragma once

#include "common/data/FiltroDados.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The generic filter dialog over ModeloFiltro: one row of controls per
// condition. Callers read the three results right after the modal run.
class TfrmFiltroDados : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmFiltroDados(QWidget *owner);

    // The caller's SQL is accepted and plays no part in the filter.
    void DefinirDataSet(ds::DataSet *dataSet, const QString &sql);
    bool GetCancelado() const { return m_modelo.Cancelado; }
    QString GetFiltroSQL() const { return m_modelo.FiltroSQL; }
    QString GetDescricaoFiltro() const { return m_modelo.DescricaoFiltro; }

    const ModeloFiltro &modelo() const { return m_modelo; }

    // Closed by any way but Aplicar (Cancelar, Esc, the window's own close):
    // cancelled, nothing to apply.
    void reject() override;

    // The filter dialogs' keys: Enter clicks `aplicar` and Esc `cancelar`
    // (when enabled); false for any other key.
    static bool TeclaAplicarCancelar(QKeyEvent *evento, QPushButton *aplicar, QPushButton *cancelar);

    QLabel *LblTitulo;
    QLabel *lbSubTitulo;
    QWidget *pnFiltros;
    QPushButton *btnAplicar;
    QPushButton *btnCancelar;
    QPushButton *BitBtn1;

protected:
    void showEvent(QShowEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    struct LinhaTela
    {
        QWidget *painel;
        QComboBox *colunas;
        QComboBox *operacoes;
        QLineEdit *valor;
        QPushButton *e;
        QPushButton *ou;
    };

    void AdicionarLinha(const QString &conector);
    void CriarLinhaTela(const QString &conector);
    void ColunaSelect(QWidget *painel);
    void ConectorClick(QWidget *painel, const QString &conector);
    void RemoverLinhaClick(QWidget *painel);
    void btnAplicarClick();
    void btnCancelarClick();
    int indiceDe(QWidget *painel) const;
    void lerLinhas();

    ModeloFiltro m_modelo;
    QVBoxLayout *m_linhasLayout;
    QList<LinhaTela> m_linhas;
    int m_proximaTag = 0;
};

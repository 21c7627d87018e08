#pragma once

#include "common/data/MontagemFiltro.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTabWidget;

// The frame of the special filters: title and subtitle, the tabs each
// filter fills, "Instrução de Uso", "A&plicar" and "&Cancelar", Enter and
// Esc, and the three results the caller reads right after the modal run.
class TFrm_FiltroEspecial : public QDialog
{
    Q_OBJECT

public:
    TFrm_FiltroEspecial(QWidget *owner, const QString &titulo, const QString &subtitulo);

    bool GetCancelado() const { return m_cancelado; }
    QString GetFiltroSQL() const { return m_filtroSQL; }
    QString GetDescricaoFiltro() const { return m_descricaoFiltro; }
    // The condition as the registry's list applies it (a filter whose
    // criteria need another table wraps it).
    virtual QString CondicaoDaLista() const { return m_filtroSQL; }

    // Builds the condition; a refusal keeps the dialog open with its message.
    void BtnAplicarClick();
    void BtnCancelarClick();

    QLabel *LblTitulo;
    QLabel *lbSubTitulo;
    QTabWidget *PageControl1;
    QPushButton *BtnAplicar;
    QPushButton *BtnCancelar;
    QPushButton *BtnInstrucao;

protected:
    // The condition and words of what the screen holds.
    virtual ResultadoFiltro Montar() const = 0;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    bool m_cancelado = false;
    QString m_filtroSQL;
    QString m_descricaoFiltro;
};

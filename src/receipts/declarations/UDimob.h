/*
 * Declares a modal-style Qt dialog whose widgets and click handlers are public, so other code can
 * fill the fields and drive the same steps a user would. The working state is private: the filter,
 * the list of items, the output path and an in-memory dataset that the dialog owns. Outside code
 * reaches that state through a few short accessors. The data module comes in by reference and is
 * not owned, so it must outlive the dialog.
 */
#pragma once

#include "receipts/declarations/ArquivoDimob.h"

#include <QDialog>

#include <memory>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QWidget;
class TDM;
namespace ds {
class DataSource;
class DbGrid;
class MemDataSet;
}

// "Velquora - Declaração de Informações sobre Atividades Imobiliárias": the
// declarant's data and filters, "&Preparar" (checks and the selections),
// "&Gerar" (the DIMOB file in the program's folder), the detailed and
// synthetic grids, the findings and the two conference reports.
class TFrm_Dimob : public QDialog
{
    Q_OBJECT

public:
    TFrm_Dimob(QWidget *dono, TDM &dm);
    // Declared here and defined elsewhere because m_detalhada is a unique_ptr to a type that is
    // only forward-declared in this header; deleting it needs the complete type.
    ~TFrm_Dimob() override;

    // Where the file is written (the program's folder unless a test says otherwise).
    void DefinirPasta(const QString &pasta) { m_pasta = pasta; }
    QString CaminhoArquivo() const { return m_caminho; }
    // Dereferences m_detalhada without a check, so the dataset must exist before the call. The
    // reference can be used to change the data despite the const, and it is valid only while the
    // dialog keeps that dataset.
    ds::MemDataSet &Detalhada() const { return *m_detalhada; }

    void BtnVisualizaClick();
    void BtnOKClick();
    void BtnCancelaProcessoClick();
    void BtnImpressaoClick();
    void BtnImpressaoSinteticoClick();
    void EdtAgenciaExit();
    void EdtGrupoExit();
    void RGExibirClick(int opcao);

    QTabWidget *PageControl1;
    QLineEdit *EdtAno;
    QLineEdit *EdtAgencia;
    QLineEdit *EdtAgenciaNome;
    QPushButton *BtnAgencia;
    QLineEdit *EdtGrupo;
    QLineEdit *EdtNomeGrupo;
    QPushButton *BtnGrupo;
    QButtonGroup *RGEspecial;
    QButtonGroup *RGInformarValores;
    QLineEdit *EdtRazao;
    QLineEdit *EdtCNPJ;
    QLineEdit *EdtCPF;
    QLineEdit *EdtEndereco;
    QLineEdit *EdtUF;
    QLineEdit *EdtCidade;
    ds::DbGrid *GridDIMOB;
    ds::DbGrid *DBGrid1;
    QPlainTextEdit *MemoCriticas;
    QLabel *Label13;
    QLabel *LblRegistros;
    QLabel *LblPosicao;
    QProgressBar *ProgressBar1;
    QWidget *PnLegenda;
    QButtonGroup *RGExibir;
    QPushButton *BtnVisualiza;
    QPushButton *BtnOK;
    QPushButton *BtnCancelaProcesso;
    QPushButton *BtnImpressao;
    QPushButton *BtnImpressaoSintetico;
    QPushButton *BtnFechar;

protected:
    void showEvent(QShowEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void montarTela();
    void preencherDeclarante(const QString &origem, const std::optional<int> &agencia);
    std::optional<int> codigoDe(QLineEdit *edit, const QString &campo);
    dimob::Declarante declarante() const;
    void preencherDetalhada();
    void gravarResultado(const dimob::ResultadoGeracao &resultado);
    void focar(dimob::CampoDeclarante campo);

    TDM &m_dm;
    QString m_pasta;
    QString m_caminho;
    bool m_mostrado = false;
    bool m_parar = false;
    std::optional<int> m_agencia;
    dimob::Filtro m_filtro;
    QList<dimob::Item> m_itens;
    std::unique_ptr<ds::MemDataSet> m_detalhada;
    ds::DataSource *m_fonteDetalhada;
    ds::DataSource *m_fonteSintetica;
};

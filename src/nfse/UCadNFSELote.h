#pragma once

#include "nfse/LoteRecibosNFSe.h"

#include <QDialog>

class Cadeia;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QWidget;
class TFrm_Cad_NFSE;

// "NFS-e - Seleção de Recibos": the settled owner receipts whose fee is not
// yet invoiced, chosen and turned into waiting NFS-e records.
class TFrm_Cad_NFSE_Lote : public QDialog
{
    Q_OBJECT

public:
    explicit TFrm_Cad_NFSE_Lote(TFrm_Cad_NFSE &registro);
    ~TFrm_Cad_NFSE_Lote() override;

    QRadioButton *RbIndividual, *RbMultiplas, *RbMesRef, *RbDataPgto, *RbEspeciais, *RbNaoEspeciais, *RbTodas;
    QLabel *LblMes, *LblAte, *LblRegistros, *LblPosicao, *LblAgencia, *LblGrupo, *LblLocacao;
    QLineEdit *EdtMes, *EdtAte, *EdtAgencia, *EdtAgenciaNome, *EdtGrupo, *EdtGrupoNome, *EdtLocacao, *EdtObs, *EdtCompetencia;
    QCheckBox *CkAgrupar;
    QPushButton *BtnVisualizar, *BtnGerarTodos, *BtnGerarMarcados, *BtnParar, *BtnFechar;
    // The code boxes' look-ups and the selection report.
    QPushButton *BtnAgencia, *BtnGrupo, *BtnLocacao, *BtnRelatorio;
    QTableWidget *Grade;
    QProgressBar *PbGeracao;
    // The cities without the code the NFS-e needs.
    QWidget *PnCidades;
    QTableWidget *GradeCidades;
    QPushButton *BtnFecharCidades, *BtnCidadeIbge, *BtnCidadeReceita;

    const QList<LinhaReciboNFSe> &linhas() const { return m_linhas; }

    void BtnVisualizarClick();
    void BtnGerarTodosClick();
    void BtnGerarMarcadosClick();
    void BtnPararClick() { m_parar = true; }
    void BtnAgenciaClick();
    void BtnGrupoClick();
    void BtnLocacaoClick();
    void BtnRelatorioClick();
    // The official code of the city panel's current city, picked from its list.
    void BtnCidadeClick(bool ibge);

private:
    void montar();
    void modoLocacaoMudou();
    void periodoMudou();
    void mostrarLinhas();
    void gradeClicada(int linha, int coluna);
    void tituloClicado(int coluna);
    void atualizarBotoes();
    void completarCodigo(QLineEdit *codigo, QLineEdit *nome, const QString &sql);
    // The look-up searched by the name typed; the chosen code (padded) and name.
    void escolherCodigo(Cadeia &lista, const QString &titulo, QLineEdit *codigo, QLineEdit *nome, const char *colCodigo, const char *colNome);
    void gerar(bool marcados);
    void mostrarCidades(const QList<int> &cidades);
    void cidadeEditada(int linha, int coluna);

    TFrm_Cad_NFSE &m_registro;
    QList<LinhaReciboNFSe> m_linhas;
    bool m_selecionada = false;
    bool m_parar = false;
    bool m_preenchendoCidades = false;
};

// "Gerar..." of the registry.
void GerarNFSeRecibosRegistro(TFrm_Cad_NFSE &registro);

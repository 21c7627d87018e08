#pragma once

#include "common/forms/UCad_Pai.h"
#include "entries/LancamentosMultiplos.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QTableWidget;
class TDM;

// One entry launched on many rentals at once: the multiple entry's header
// on the data module's list, the rentals chosen by mode, and the generated
// entries of its side, written through LancamentosMultiplos.
class TFrm_cad_LancMult : public TFrm_Cad_Pai
{
    Q_OBJECT

public:
    TFrm_cad_LancMult(QWidget *owner, TDM &dm);

    QLabel *DBTCodigo;
    QLineEdit *EdtCodGrupo;
    QLineEdit *EdtGrupo;
    QPushButton *BtnGrupo;
    QLineEdit *EdtDescricao;
    QLineEdit *EdtValor;
    QLineEdit *edtMes;
    QLineEdit *EdtVencimento;
    QLineEdit *EdtMulta;
    QLabel *LblMulta;
    QLineEdit *EdtObs;
    QLabel *DBEdit11;
    QButtonGroup *RGDebCred;
    QGroupBox *DbLancamento;
    QButtonGroup *DbLancamentoBotoes;
    QGroupBox *RgLanc;
    QButtonGroup *RgLancBotoes;
    QGroupBox *RgEspecial;
    QButtonGroup *RgEspecialBotoes;
    QGroupBox *PnGrupos;
    QLineEdit *EdtGrupoCod;
    QLineEdit *EdtGrupDesc;
    QPushButton *BtnGrup;
    QPushButton *SpeedButton1;
    QPushButton *SpeedButton2;
    QPushButton *SpeedButton3;
    QListWidget *LbGrupo;
    QGroupBox *PnLocacao;
    QButtonGroup *RadioGroup1;
    QLineEdit *Edit3;
    QPushButton *BtnCadLocatario;
    QLineEdit *EdtLocatario;
    QPushButton *BtnLocacao;
    QGroupBox *PnProprietario;
    QLineEdit *Edit1;
    QLineEdit *Edit2;
    QPushButton *SpeedButton4;
    QButtonGroup *DbRprop;
    QTabWidget *PageControl2;
    QTableWidget *GradeLocacoes;
    QTableWidget *GradeLancamentos;
    QLabel *Label12;
    QLabel *Label13;
    QGroupBox *gbOpcoes;
    QGroupBox *GbOpcoes2;
    QCheckBox *CBTaxa;
    QLineEdit *DBEdit2;
    QButtonGroup *DBrgTaxaAdm;
    QLabel *LblEnvio;
    QProgressBar *GbBarra;
    QButtonGroup *DBRadioGroup2;

    // The selection the panels describe now.
    SelecaoLocacoes Selecao() const;

protected:
    void FormCreate() override;
    void btnIncluirClick() override;
    void btnGravarClick() override;
    void btnExcluirClick() override;
    void btnCancelarClick() override;
    void BtnExecutaPesquisaClick() override;

private:
    void montarCadastro();
    void TSCadastroEnter();
    void DbLancamentoChange();
    void BtnGrupoClick();
    void RgLancClick();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void habilitarGrupo(bool habilitar);
    void BtnGrupClick();
    void BtnCadLocatarioClick();
    void BtnlocatarioClick();
    void SpeedButton4Click();
    void edtMesExit();
    void SpeedButton3Click();
    void CBTaxaClick();
    void DBrgTaxaAdmChange();
    // The rentals list from the panels' selection.
    void listarSelecao();
    void mostrarLocacoes(const QList<LocacaoListada> &locacoes);
    void abrirLancamentos();
    // The fee percentage of the rental current in the list ("Configurações").
    Currency taxaDaLocacaoAtual(bool comReserva) const;
    bool proprietarios() const;
    // Whether the current multiple entry is stored (a new one is not yet).
    bool gravadoNoBanco() const;
    // False, after the message, when the user's right on the side refuses
    // `acao` ("efetuar"/"excluir") on the direction.
    bool permitido(const QString &debCred, const QString &acao) const;
    LancamentoMultiplo lancamento() const;

    TDM &m_dm;
    QList<LocacaoListada> m_locacoes;
    QString m_sqlPesquisa;
    bool m_carregando = false;
    // A group begun and not yet added to the list.
    bool m_grupoPendente = false;
};

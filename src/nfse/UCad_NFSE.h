#pragma once

#include "common/forms/UCad_Pai.h"

#include <QStringList>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class TDM;
class TDMSearch;
class TDM_NFSe;

// The NFS-e registry: the notes listed by issue period and quick search,
// entered with their taker, services and amounts, cloned and deleted while
// not yet sent. The provider's operations hang on the buttons of the left
// column (OperacoesRegistroNFSe), each enabled once installed and when the
// note's state allows it.
class TFrm_Cad_NFSE : public TFrm_Cad_Pai
{
    Q_OBJECT

public:
    TFrm_Cad_NFSE(QWidget *owner, TDM &dm, TDMSearch &busca);

    TDM &dm() const { return m_dm; }

    // What the screen is doing: "TSCONSULTA", "TSCADASTRO", "ENVIANDO_NOTA",
    // "TSCAPTACAO".
    QString Modo = QStringLiteral("TSCONSULTA");
    // The installation's folder of NFS-e files (created at start).
    QString PastaNFSe;
    // Notes taken out of the search by the user, in order.
    QStringList NotasRetiradas;
    // For the provider's operations.
    bool Enviando = false;
    int AgenciaEnvio = 0;
    int LoteEnvio = 0;
    int ProximoRps = 0;
    int MotivoCancelamento = 1;

    // Left column.
    QPushButton *BtnEnviarUnica, *BtnCancelarNFSe, *BtnDanfse, *BtnEnviarEmail, *BtnConsultarNFSe, *BtnConsultaPeriodo,
        *BtnEnviarTodos, *BtnAtualizarSituacao, *BtnConsultarSituacao, *BtnExcluirLote, *BtnConsultar, *BtnGerar;
    QPushButton *BtnTotais;
    // ">" beside "Cancelar NFS-e" and its item "Cancelar Selecionadas...".
    QToolButton *BtnMaisCancelar;
    QAction *MenuCancelarSelecionadas;
    // ">" beside "DANFSE" ("Imprimir Todas DANFSES") and beside "Enviar Email"
    // (its menu "E-MAIL NOTAS": "Selecionado", "Todos").
    QToolButton *BtnMaisDanfse, *BtnMaisEmail;
    QAction *MenuImprimirTodas, *MenuEmailSelecionado, *MenuEmailTodos;
    // List tab.
    QLineEdit *EdtEmissaoDe, *EdtEmissaoAte;
    QWidget *PnAguarde;
    QLabel *LblAguarde;  // what the run is doing
    QProgressBar *PbLote, *PbNotas;
    QMenu *PopupLista;
    // Record tab.
    QLabel *LblSituacao;
    QLineEdit *EdtAgencia, *EdtAgenciaNome;
    QPushButton *BtnAgencia;
    QLabel *LblAgencia;
    QLabel *LblRefRecibo;
    QCheckBox *CkClienteCadastrado;
    QLineEdit *EdtCliente, *EdtClienteNome, *EdtTomador;
    QPushButton *BtnCliente, *BtnCadastrarTomador;
    QLineEdit *EdtCodigoMunicipio, *EdtCidadeNome;
    QPushButton *BtnCidade, *BtnCep;
    QLineEdit *EdtCpf, *EdtCnpj;
    QLineEdit *EdtServico, *EdtServicoNome;
    QPushButton *BtnServico;
    QPushButton *BtnIncluirItem, *BtnGravarItem, *BtnExcluirItem;
    QPushButton *BtnPainelServicos;  // covers the items until the note is saved
    ds::DbGrid *DBGridItens;
    QPlainTextEdit *MemoDiscriminacao;
    QPushButton *BtnItemLista, *BtnCnae;
    QCheckBox *CkManualTributacao, *CkManualImpostos;
    // Further tabs.
    QPlainTextEdit *MemoRespostas, *MemoXmlResposta, *MemoLog, *MemoRetornoWS, *MemoDados, *MemoRetornoPrefeitura;
    QTreeWidget *TreeNFSe;
    ds::DbGrid *DBGridEmail;
    QLabel *LblLinkNFSe;
    QWidget *TSEmail;
    QPlainTextEdit *MemoDiagnostico;
    QWidget *PnProgresso;

    void BtnTotaisClick();
    void BtnPainelServicosClick();
    void BtnIncluirItemClick();
    void BtnGravarItemClick();
    void BtnExcluirItemClick();
    void BtnAgenciaClick();
    void BtnClienteClick();
    void BtnCidadeClick();
    void BtnServicoClick();
    void BtnCepClick();
    void CodigoTributarioClick();
    void BtnCadastrarTomadorClick();
    void RetirarNotaClick();
    void VoltarUltimaNotaClick();
    void VoltarTodasNotasClick();
    void LinkNFSeClick();
    void AlternarDiagnostico();
    // The amounts of the current note (the record left in edit).
    void CalcularValores();
    // The advanced withholdings of `relacao` on the current note in edit.
    void TipoServicoAlterado(const QString &tipo);
    // The "EMail" page with the note's mails, read again.
    void MostrarEmails();
    void MostrarArvoreNota();
    void AplicarRetencoes(const QString &relacao);
    // The record-change handling: items, names, state rules and colours.
    void AtualizarRegistro();
    // Lists the notes of the base query that meet `condicao` (its values
    // bound from `parametros`) under the filter label `rotulo`; on an error
    // says so and lists the base query. False then.
    bool FiltrarLista(const QString &condicao, const QVariantMap &parametros, const QString &rotulo);

protected:
    void FormCreate() override;
    void FormShow() override;
    void btnIncluirClick() override;
    void btnGravarClick() override;
    void btnExcluirClick() override;
    void btnCancelarClick() override;
    void BtnClonarClick() override;
    void BtnExecutaPesquisaClick() override;
    void BtnExcluirMarcados1Click() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void montarColuna();
    void montarConsulta();
    void montarCadastro();
    void montarAbas();
    void ligarBotoes();
    void atualizarOperacoes();
    void clienteCadastradoMudou();
    bool podeExcluirNotas(const QList<qint64> &codigos);
    bool gravarRegistro();
    void recarregarNota(int codigo);
    bool registroAberto();
    bool somenteConsulta() const;
    bool emitenteUnico() const;

    TDM &m_dm;
    TDM_NFSe &m_nfse;
    TDMSearch &m_busca;
    ds::DataSource *m_dsItens = nullptr;
    QStackedWidget *m_pilhaServicos = nullptr;
    QString m_sqlBase;
};

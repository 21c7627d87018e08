/*
 * Declares a registry form that plugs into a common base: the overridden virtuals receive the
 * base's form, toolbar and search events, while private handlers serve the controls this form
 * adds. Building is split into one method per area, and the widgets are kept as plain pointers
 * that handlers use directly. The form keeps references to two data modules and owns six further
 * data sets of its own, each with a data source beside it. A few members carry state between
 * events, such as what was shown before an insert and a broker chosen before the first save.
 */
#pragma once

#include "common/forms/UCad_Pai.h"
#include "platform/data/DataSource.h"
#include "prospects/RegrasInteressados.h"

#include <QVariant>
#include <functional>
#include <memory>

// Forward declarations are enough here because this header uses these types only through pointers,
// references and unique_ptr. Code that calls into them needs their own headers.
class Cadeia;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class TDM;
class TDM_2;
namespace ds {
struct Delta;
}

// The prospect registry "INTERESSADOS - Cadastro": the record with its
// wishes and brokers, the list and its search, the attendances, the wanted
// places, the extra phones, the client link and the property side.
class TFrm_Cad_Interessados : public TFrm_Cad_Pai
{
    Q_OBJECT

public:
    TFrm_Cad_Interessados(QWidget *owner, TDM &dm, TDM_2 &dm2);
    // Has to be defined where Cadeia is a complete type: the unique_ptr members delete their sets
    // from this destructor, which cannot compile against the forward declaration alone.
    ~TFrm_Cad_Interessados() override;

    // Tells the user about another prospect holding the value.
    void VerificarDuplicidade(TipoDuplicidade tipo, const QString &valor);
    bool Duplicado = false;
    // Narrows the list to one prospect code.
    void AplicarFiltroInteressados(const QVariant &codigo);

    // ---- toolbar ----
    QPushButton *BtnAtendimentos;
    QPushButton *btnFuncoes;
    QMenu *PopAtendimentos;
    QAction *AtendimentosAgendados1;
    QAction *InformacoesAtendimentos1;
    QMenu *PopFuncoes;
    QLabel *pnlUltimoAtendimento;

    // ---- record ----
    QLabel *DBTCodigo;
    QLineEdit *EdtNome, *EdtTelefone, *EdtCelular, *EdtCPF, *EdtRG, *EdtEndereco, *EdtEmail, *EdtTrabalho, *EdtData, *EdtContato,
        *EdtNascimento;
    QLineEdit *EdtVeiculo, *EdtVeiculoNome;
    QPushButton *BtnVeiculo;
    QCheckBox *CBClienteCadastrado;
    QLineEdit *EdtCliente, *EdtClienteNome;
    QPushButton *BtnCliente, *BtnCadastrar, *BtnConsultaCPF;
    QButtonGroup *RGSituacao;
    QLineEdit *EdtUltimoAtendimento;
    QTabWidget *PageControl2;
    QWidget *TSInteresse, *TSCidadesBairros, *TsAtendimentos, *TSImoveisSelecionados;
    QWidget *TSImoveis, *TSLOG, *TSPropostas, *TbVisitas;

    // "Interesse"
    QList<QCheckBox *> CBTipos;  // in the matching order AP, CC, CR, LJ, SL, GL, TR, RR, OU
    QButtonGroup *RGTipoInteresse;
    QLineEdit *EdtValorMin, *EdtValorMax, *EdtQuartos;
    QPlainTextEdit *MemoObs;
    ds::DbGrid *GridCorretores;
    QPushButton *BtnCorretores, *BtnExcluiCorretor;
    QLabel *PnCorretorUsuario;

    // "Atendimentos"
    ds::DbGrid *GridAtendimentos;
    QPushButton *BtnNovoAtend, *BtnGravaAtend, *BtnCancelarAtend, *BtnExcluirAtend, *BtnTipoContato;
    QLineEdit *EdtTipoContato, *EdtTipoContatoNome, *EdtAtData, *EdtAtHora;
    QPlainTextEdit *MemoAtDescricao;
    QCheckBox *CBAgendar;
    QLineEdit *EdtAgendaData, *EdtAgendaHora, *EdtAgendaDescricao;

    // "Cidades e Bairros de Interesse"
    ds::DbGrid *GridCidadesDisponiveis, *GridBairrosDisponiveis, *GridCidades, *GridBairros;
    QPushButton *BtnAdicionaCidade, *BtnAdicionaBairro, *BtnExcluiCidade, *BtnExcluiBairro;
    QLabel *PnQualquerCidade, *PnQualquerBairro;

    // "Lista de Fones"
    QWidget *PnFones;
    QLabel *LblFones;
    QPushButton *btnFone, *btnAdicionar, *btnEditar, *btnExc;
    ds::DbGrid *GridFones;
    QWidget *PnFoneEdicao;
    QLineEdit *EdtFoneNome, *EdtFoneNumero;

    // "Imóveis Selecionados" and the property tabs
    ds::DbGrid *GridSelecionados;
    QPushButton *BtnSelecionaImovel, *BtnExcluirImovel, *BtnProposta2, *BtnVisitarImovel, *SpeedButton1;
    QLabel *LblIndicados;
    ds::DbGrid *GridIndicados;
    ds::DbGrid *GridLog;
    QLabel *LblLogInteressado;
    ds::DbGrid *GridPropostas;
    QPushButton *BtnProposta;
    ds::DbGrid *GridVisitas;
    // Unlike the other widget pointers, this one starts null, so code that may run while the form
    // is still being built can test it. The others have no initializer here and must not be read
    // before they are assigned.
    QPushButton *SpeedButton3 = nullptr;  // built last

protected:
    void FormCreate() override;
    void FormShow() override;
    void btnIncluirClick() override;
    void btnGravarClick() override;
    void btnExcluirClick() override;
    void btnCancelarClick() override;
    void btnRemoverClick() override;
    void BtnExecutaPesquisaClick() override;
    void BtnClonarClick() override;
    void btnFiltrarClick() override;
    void AtualizarBotoes() override;
    // Qt calls this only for objects on which the form was installed as a filter. Returning true
    // stops the event there; events not handled here should go on to the base version.
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    // A handler whose errors go to the application's handler, the buttons refreshed after it.
    std::function<void()> seguro(std::function<void()> passo);
    Cadeia &interessados() const;
    // A QVariant rather than an int, so that having no code can be told apart from a code of 0.
    QVariant codigoAtual() const;
    bool inserindo() const;
    bool editando() const;
    bool usuarioCorretor() const;
    bool gerenteMarcado() const;
    QString usuario() const;
    QString configuracao(const char *campo) const;

    void montarToolbar();
    void montarCadastro();
    QWidget *montarInteresse();
    QWidget *montarAtendimentos();
    QWidget *montarCidadesBairros();
    QWidget *montarFones(QWidget *pai);
    QWidget *montarSelecionados();
    void montarAbasImoveis();
    void ligarCampos();

    // The list, rebuilt: the base text by user kind and manager box, the
    // agency condition and `pesquisa`; false when it failed.
    bool abrirLista(const PesquisaRapida &pesquisa);
    void pesquisarTexto(const QString &texto);
    void pesquisarVazio();
    void abrirConsultaClientesInteressados(const QString &texto, bool porCodigo);

    void DtSrcDataChange();
    void TSCadastroShow();
    void PageControl2Change();
    void PageControl1Change();
    void depoisDoRegistro(const ds::Delta &delta);
    bool gravar();
    bool conferirContatos();

    void BtnVeiculoClick();
    void BtnConsultaCPFClick();
    void BtnCorretoresClick();
    void BtnExcluiCorretorClick();
    void ExportarExcelClick();
    void BtnRelacaoClick();
    void EdtNomeExit();
    // One leave handler for several phone boxes: the caller supplies the box, the name of the
    // field behind it and the kind of duplicate to look for, so these three must belong together.
    void EdtFoneExit(QLineEdit *caixa, const char *campo, TipoDuplicidade tipo);
    void EdtEmailExit();
    void EdtNascimentoRecusado();

    void abrirAtendimentos();
    void atualizarBotoesAtendimento();
    void BtnNovoAtendClick();
    void BtnGravaAtendClick();
    void BtnCancelarAtendClick();
    void BtnExcluirAtendClick();
    void BtnTipoContatoClick();
    void CBAgendarClick();
    void marcarAgendado(const QString &valor);
    void lerUltimoAtendimentoDeNovo();
    void mostrarUltimoAtendimento();
    void AtendimentosAgendadosClick();
    void InformacoesAtendimentosClick();
    void abrirLog();

    void abrirCidadesBairros();
    void abrirBairrosDisponiveis();
    // The flag picks which of the two lists of places the call works on, true for cities and false
    // for neighbourhoods; the same convention holds for excluirLugar.
    void adicionarLugar(bool cidade);
    void excluirLugar(bool cidade);
    void btnFoneClick();
    void btnAdicionarClick();
    void btnEditarClick();
    void btnExcClick();
    void fimEdicaoFone();
    void BtnCadastrarClick();
    void BtnClienteClick();
    void CBClienteCadastradoClick();

    void TSImoveisShow();
    void abrirSelecionados();
    void BtnSelecionaImovelClick();
    void BtnExcluirImovelClick();
    void abrirProposta(const QVariant &imovel);
    void BtnVisitarImovelClick();
    void SpeedButton1Click();
    void TSPropostasShow();
    void TbVisitasShow();
    void SpeedButton3Click();

    // Held by reference, so both modules must outlive the form and cannot be exchanged after
    // construction.
    TDM &m_dm;
    TDM_2 &m_dm2;
    ds::DataSource *m_fonteCorretores;
    ds::DataSource *m_fonteAtendimentos;
    ds::DataSource *m_fonteCidades;
    ds::DataSource *m_fonteBairros;
    ds::DataSource *m_fonteFones;
    ds::DataSource *m_fonteSelecionados;
    // These sets are destroyed with the members, before the Qt base class deletes the child
    // widgets. The destructor body is therefore the last point where the sets and the grids
    // showing them both still exist.
    std::unique_ptr<Cadeia> m_log;
    std::unique_ptr<Cadeia> m_cidadesDisponiveis;
    std::unique_ptr<Cadeia> m_bairrosDisponiveis;
    std::unique_ptr<Cadeia> m_indicados;
    std::unique_ptr<Cadeia> m_propostas;
    std::unique_ptr<Cadeia> m_visitas;
    ds::DataSource *m_fonteLog;
    ds::DataSource *m_fonteCidadesDisponiveis;
    ds::DataSource *m_fonteBairrosDisponiveis;
    ds::DataSource *m_fonteIndicados;
    ds::DataSource *m_fontePropostas;
    ds::DataSource *m_fonteVisitas;

    QString m_sqlInicial;
    // A broker chosen for a prospect not yet saved: stored with it.
    QVariant m_corretorPendente;
    // The prospect shown when "Incluir" was pressed, shown again on "Cancelar".
    QVariant m_mostradoAntesDeIncluir;
    // Describes the same broker as m_corretorPendente, so a change to one has to be matched in the
    // other.
    QString m_nomeCorretorPendente;
    QVariant m_codigoUltimoAtendimento;
    bool m_painelVermelho = false;
    // Same signature as depoisDoRegistro, to keep the callback that was in place earlier. An empty
    // std::function throws when called, so it needs a test before use.
    std::function<void(const ds::Delta &)> m_depoisDoRegistroAnterior;
    bool m_outrosRamos = false;
};

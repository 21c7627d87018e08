/*
 * Runs the rental contracts' registry window: it searches and lists contracts, edits and saves
 * them, and opens the dialogs that act on them. The constructor builds the controls in code and
 * connects the signals, FormCreate then applies rights, columns and marks, and FormShow fills the
 * secondary accounts. Most of the window's look is derived, not stored: record and state changes
 * lead to DtSrcDataChange, atualizarAcoes and AplicarRegrasCampos, which work out texts,
 * visibility and enabling again from the dataset and the controls. The tables at the top feed the
 * loops that build and refresh tabs, choices and launcher buttons. Saving passes through gravar,
 * which holds the counter, the contract and the property in one transaction.
 */
#include "contracts/UCad_Locacoes.h"

#include "clients/ControlesCliente.h"
#include "common/data/MarcacaoSelecao.h"
#include "common/data/UDM.h"
#include "documents/AberturaGerador.h"
#include "documents/RegistroGeradores.h"
#include "common/data/UDMSearch.h"
#include "common/library/EsperaTrava.h"
#include "clients/U_Cad_EnderecoCorrespondencia.h"
#include "common/data/TaxaAdministracao.h"
#include "common/data/TransferenciaLocacao.h"
#include "common/forms/ControlesEdicao.h"
#include "common/forms/ConsultaCodigo.h"
#include "common/forms/ExibirModal.h"
#include "user_reports/AberturaRelatorios.h"
#include "common/forms/FuncoesDataSet.h"
#include "common/forms/RegistroJanelas.h"
#include "common/forms/UCon_Pai.h"
#include "common/forms/UFiltroLocacoesEspecial.h"
#include "common/forms/Uprocessando.h"
#include "common/library/ConexaoPerdida.h"
#include "common/library/DireitosUsuario.h"
#include "common/forms/PassosCadastro.h"
#include "common/library/ExecucaoAcoes.h"
#include "common/library/ExportacaoExcel.h"
#include "common/library/FuncoesData.h"
#include "common/library/FuncoesTexto.h"
#include "contracts/AbasLocacao.h"
#include "contracts/ParticipantesLocacao.h"
#include "contracts/RegrasLocacoes.h"
#include "platform/core/Dinheiro.h"
#include "platform/data/Conexao.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/TratamentoErro.h"
#include "platform/ui/Marca.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QColor>
#include <QTabBar>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <tuple>

using ds::DataSetState;

namespace {

// Flags here are text, not booleans. A comparison with this constant takes an empty or unread
// value as off, which is what configuracao relies on when it returns an empty string.
const QString S = QStringLiteral("S");

// Reads one right of the logged user. The trim matters because callers compare the whole text with
// "N" or "C"; a value padded with blanks would match neither and the user would be treated as
// unrestricted.
QString logado(const char *coluna)
{
    return DireitosUsuario::Flag(QLatin1String(coluna)).trimmed();
}

// A record being inserted counts as being edited. Code that must tell a new contract from a
// changed one, such as gravar or DtSrcDataChange, tests the state itself instead of calling this.
bool editando(const ds::DataSet &d)
{
    return d.state() == DataSetState::Edit || d.state() == DataSetState::Insert;
}

// The list grid by position: field and title (empty: the field's label),
// and whether the "BOX" line of business hides it.
struct ColunaLista
{
    const char *campo;
    const char *titulo;
    // Rows that leave it out stay in the list for every line of business.
    bool ocultaNoBox = false;
};
// The order of the rows is the order of the columns. FormCreate leaves out the marked rows when it
// builds the list, so the columns after them move up: LO_CODIGO is the fourth column normally and
// the third in the "BOX" list, where AC_SIGLA is missing.
const ColunaLista ColunasLista[] = {
    {"MARCADO", "a"}, {"SITUACAO", ""}, {"AC_SIGLA", "AG", true}, {"LO_CODIGO", ""}, {"CL_NOME", "Locatário"},
    {"CL_NOME_1", "Proprietário", true}, {"LO_IMOVEL", "Imóvel"}, {"IM_ENDERECO", "Endereço"}, {"IM_ENDERECOCOMPL", "Compl.", true},
    {"LO_VALOR", ""}, {"LOC_VALORCOMBONUS", "Valor com Bônus"}, {"LO_INICIOCOBRANCA", "Início Cobrança"}, {"LO_DATALOCACAO", ""},
    {"LO_DATAINICIOCONTR", ""}, {"LO_DATAFIMCONTR", ""}, {"LO_DATAINICIOLOCACAO", ""}, {"LO_DATAFIMLOCACAO", "Fim Locação"},
    {"LO_ATIVA", "Especial", true}, {"LO_LOCATARIO", ""}, {"LO_CORRETOR", "Corretor", true}, {"LO_DESCONTO", "Bonificação (%)"},
    {"LO_DESCONTOVALOR", "Bonificação"}, {"LO_TAXAADM", "Taxa (%)", true}, {"LO_TAXAADMVALOR", "Taxa", true},
    {"LO_DIABASE", "Dia Base", true}, {"LO_DIAPGTOLOC", "", true}, {"LO_DIAPGTOPROP", "", true}, {"LO_INDICE", "Índice"},
    {"LO_PERIODO", "Período"}, {"LO_ULTIMOREAJUSTE", "Último Reajuste"}, {"LO_GARANTIA", "Garantia", true},
    {"LO_REPASSAMULTAPROP", "Repassa Multa", true}, {"LO_COBRAALUGUELANTECIPADO", "Antecipado", true},
    {"LO_TIPOCOBRANCA", "Tipo Cobrança", true}, {"LO_APLICARCM", "Correção", true}, {"LO_INDICECM", "Índice CM", true},
    {"LO_OBS", "Observações"}, {"IM_CODIGO", "Cód. Imóvel"}, {"CL_CODIGO", "Cód. Locatário", true},
    {"CL_CODIGO_1", "Cód. Proprietário", true}, {"ID_INDICE", "Índice"},
};

// Rights per tab: "C" disables the page, "N" hides it.
struct DireitoAba
{
    // The object name of the tab page, matched exactly and with its case by abaDe; a name that no
    // page carries yields index -1 and the row has no effect.
    const char *aba;
    // The column of the user's rights that rules the tab. Values other than "N" and "C" leave the
    // tab as it is.
    const char *direito;
};
// Pages of the outer and of the inner tab widget stand together here; abaDe finds which of the two
// holds each one, so a row does not have to say it.
const DireitoAba DireitosAbas[] = {
    {"TSGeral", "US_CADLOCACOESLOCACAO"},
    {"TSValores", "US_CADLOCACOESCOBRANCA"},
    {"TSFiadores", "US_CADLOCACOESFIADORES"},
    {"TSObservacoes", "US_CADLOCACOESOBSERVACOES"},
    {"TSCalculoMulta", "US_CADLOCACOESCALCULOMULTA"},
    {"TSLocatariosSecundarios", "US_CADLOCACOESLOCSECUNDARIOS"},
    {"TSRecebimentos", "US_OPRECIBOSLOCATARIO"},
    {"TSPagamentos", "US_OPRECIBOSPROPRIETARIO"},
    {"TSLancLoc", "US_OPLANCLOCATARIOSCRED"},
    {"TsLancPro", "US_OPLANCPROPRIETARIOSCRED"},
    {"TSCobranca", "US_OPCOBBANCO"},
    {"TSReajustes", "US_OPHISTREAJUSTES"},
    {"TSNFSE", "US_CADNFSE"},
};

// aplicarBox hides these after the user's rights were applied. Neither step shows a tab again, so
// a tab stays hidden when either of them asks for it.
const char *const AbasOcultasNoBox[] = {"TSFiadores", "TSLocatariosSecundarios", "TSFormaPagamento", "TSPagamentos", "TsLancPro"};

QLineEdit *edit(QWidget *pai, const char *nome, ds::DataSource *fonte, const char *campo)
{
    return EditLigado(pai, nome, fonte, campo);
}

// A code row of the record under its caption: the code edit, the name
// edit beside it and the look-up button.
QHBoxLayout *linhaCodigo(QWidget *aba, QFormLayout *f, ds::DataSource *fonte, const char *rotulo, const char *campo, QLineEdit *&codigo, const char *edtCodigo,
                         QLineEdit *&nome, const char *edtNome, QPushButton *&botao, const char *btn)
{
    const LinhaCodigo l = CriarLinhaCodigo(aba, fonte, campo, edtCodigo, edtNome, btn);
    // The three controls go back through reference parameters into the window's members, so they
    // are valid only once this has run; montarLigacoes and the MostrarNomeDoCodigo calls come
    // after it for that reason.
    codigo = l.codigo;
    nome = l.nome;
    botao = l.botao;
    // The captions are UTF-8 literals with accents, hence fromUtf8; fromLatin1 is kept for object
    // and column names, which are plain ASCII.
    f->addRow(QString::fromUtf8(rotulo), l.linha);
    // The row's layout is returned so that a caller can add more to it: montarLigacoes puts the
    // "..." buttons of the property and the tenant there.
    return l.linha;
}

// What a launcher button checks before its dialog opens.
enum class Antes {
    // Nothing is checked about the record, but AbrirDialogo still refuses a writing dialog when
    // the user may not alter the registry.
    Nada,
    Editar,    // the record goes into edit unless it is being edited
    Registro,  // a contract must be listed
    Gravado,   // no edit under way
    Reajuste,  // the adjustment right, then a listed contract
    GravadoComRegistro,  // no edit under way, then a listed contract
};

// What the registry does once the dialog is closed.
enum class Depois {
    Nada,
    Atualizar,              // the contract is read again while browsing
    LocatariosSecundarios,  // the secondary tenants are listed again
};

// A choice of the record as radio buttons in a titled box: its items and
// the value each stands for, in the same order.
struct EscolhaLocacao
{
    // One name serves two look-ups told apart by type: AplicarRegrasCampos seeks the titled box
    // under it as a widget, valorDaEscolha seeks the group of radio buttons. Renaming a choice
    // means changing its rows in RegrasCampos too.
    const char *nome;
    const char *titulo;
    const char *campo;
    // Separated by semicolons, so a caption cannot contain one. An "&" marks the letter that works
    // as the keyboard shortcut.
    const char *itens;
    // Must hold as many entries as the items, because the checked button's id is the index into
    // this list.
    const char *valores;
};
// Traced for RGTipoCobranca: with "Bancária" checked the button's id is 1, the values "C;B;J"
// split into three texts and the one at 1 is "B". That is what the field LO_TIPOCOBRANCA receives
// and what the rules below compare with.
const EscolhaLocacao Escolhas[] = {
    {"RGMesVencProp", "Repasse ao Proprietário", "LO_MESVENCPROP", "Mesmo Mês do Vencimento Locatário;Próximo Mês do Vencimento Locatário", "M;P"},
    {"RGTipoCobranca", "Tipo de Cobrança", "LO_TIPOCOBRANCA", "Carteira;Bancária;Jurídica", "C;B;J"},
    {"RGContaPadrao", "Conta para Cobrança", "LO_CONTAPADRAO", "Principal;Secundária", "P;S"},
    {"RGMensagem", "Mensagem do Boleto", "LO_COBRANCAMENSCONF", "das Configurações;&Personalizada", "S;N"},
    {"RGAplicar", "Aplicar Cálculo", "LO_MULTAAPLICA", "das &Configurações;&Personalizado", "C;P"},
    {"RGMultaForma", "Forma da Multa", "LO_MULTAFORMA", "Percentual após dias;Percentual ao dia", "1;2"},
    {"RGUtilizar", "Utilizar Programação de Pagamento", "LO_PAGAMENTOCLILOC", "do Cadastro do &Cliente;do Cadastro da &Locação", "C;L"},
    {"RGTipoPagamento", "Tipo Pagamento", "LO_TIPOPGTO", "Carteira;Bancário;Jurídico", "C;B;J"},
    {"RGContaTipo", "Tipo da Conta", "LO_CONTATIPO", "Corrente;Poupança", "C;P"},
    {"RGForma", "Forma", "LO_TIPOPGTOCARTEIRAFORMA", "Cheque;Dinheiro", "C;D"},
};

// What follows a choice or a check box of the record ("S"/"N" for a box):
// the control is enabled, or shown, only while the choice holds `valor`.
struct RegraCampo
{
    // Object name of the controlled widget. It may be a box or a panel, in which case all it
    // contains follows along.
    const char *controle;
    // Name of the choice or of the check box that decides; valorDaEscolha accepts both kinds.
    const char *escolha;
    const char *valor;
    bool mostra;  // else enables
};
// Each controlled widget has a single row, since the rules run in order and a later row would undo
// an earlier one. Nested rules add up through the parents: EdtMensagem sits in the RGMensagem box,
// so it can be typed in only when collection is by bank ("B") and the message is the personalised
// one ("N"). In the same way PnlCheque needs GbCarteira and PnlProgramacao to be visible.
const RegraCampo RegrasCampos[] = {
    {"CBCobrarTaxa", "RGTipoCobranca", "B", false},
    {"RGMensagem", "RGTipoCobranca", "B", false},
    {"CBEmailBanco", "RGTipoCobranca", "B", false},
    {"CBEnviarBoleto", "RGTipoCobranca", "B", false},
    {"EdtMensagem", "RGMensagem", "N", false},
    {"GbMulta", "RGAplicar", "P", true},
    {"PnlProgramacao", "RGUtilizar", "L", true},
    {"GbDadosConta", "RGTipoPagamento", "B", true},
    {"GbCarteira", "RGTipoPagamento", "C", true},
    {"PnlCheque", "RGForma", "C", true},
    {"CBRepassarMulta", "CBGarantia", "N", false},
    {"EdtProcessoExecucao", "CBProcessoExecucao", "S", false},
    {"EdtProcessoSinistro", "CBProcessoSinistro", "S", false},
};

} // namespace

// One button of the launcher: the dialog it opens through the windows'
// registry (disabled while that class is not registered), what it checks
// first, whether it writes (hidden for a consult-only user), what the
// registry gives the dialog and whether the list is read again afterwards.
struct DialogoLocacao
{
    // Doubles as the button's object name and as its key in BotoesDialogos, so it has to be unique
    // in the table.
    const char *botao;
    const char *texto;
    const char *classe;
    Antes antes;
    // Acts twice: atualizarAcoes hides the button of the actions' rows, and AbrirDialogo stops
    // when podeAlterar says no.
    bool escreve;
    // A plain function pointer, so the lambdas in the table cannot capture anything; all they need
    // comes in as the dialog and the current contract. It is called between the creation of the
    // dialog and its exec.
    void (*dar)(QObject &dialogo, const ds::DataSet &locacao) = nullptr;
    Depois depois = Depois::Nada;
    const char *dica = nullptr;
    const char *ocupado = nullptr;  // the busy text while the dialog is prepared
    // The refusals of the checks before (none: the launcher's own).
    const char *seEditando = nullptr;
    // Rows checked with GravadoComRegistro have to fill in this text and the one above, as
    // AbrirDialogo shows them as they are and has no default of its own for these cases.
    const char *semRegistro = nullptr;
    const char *aba = nullptr;  // the inner tab holding the button (none: the actions' rows)
};

namespace {

// The order of the rows is the order of the buttons in the grid of montarAcoes, except for rows
// with a tab, which montarLocatariosSecundarios builds. The click handlers keep references to
// these rows, so the table has to live as long as the program.
const DialogoLocacao Lancador[] = {
    {"BtnBonificacao", "Avançado", "TFrm_Cad_LocacoesBonificacao", Antes::Editar, true},
    {"BtnGarantiaPeriodo", "Garantia por...", "TFrm_Cad_LocacoesGarantia", Antes::Editar, true,
     [](QObject &d, const ds::DataSet &) { d.setProperty("comGarantia", true); }},
    {"BtnCalcularData", "Calcular Data", "TFrm_Cad_Locacao_CalculaData", Antes::Nada, false, nullptr, Depois::Nada,
     "Calcular a data final do contrato de locação"},
    {"BtnDesocupacao", "Avisar Desocupação", "TFrm_AvisoDesocupacao", Antes::Registro, true},
    {"BtnMultaRescisoria", "Configurar Multa p/ Rescisão", "TFrm_MultaRescisoria", Antes::Nada, true},
    {"BtnGrupos", "&Grupos", "TFrm_Grupos_Locacoes", Antes::Nada, false,
     [](QObject &d, const ds::DataSet &l) { d.setProperty("locacao", l.field(QStringLiteral("LO_CODIGO")).asInteger()); }},
    {"BtnTaxa", "Taxas", "TFrm_MostraTaxas", Antes::Gravado, false,
     [](QObject &d, const ds::DataSet &l) {
         // The kind is passed with the code because the code alone does not tell the dialog which
         // registry it belongs to.
         d.setProperty("tipo", QStringLiteral("LOCAÇÃO"));
         d.setProperty("codigo", l.field(QStringLiteral("LO_CODIGO")).asInteger());
     },
     Depois::Nada, nullptr, "CARREGANDO TAXAS...", "Para visualizar as taxas você deve gravar ou cancelar a edição deste registro."},
    {"BtnReajusteManual", "Manual", "TFrm_ReajusteManual", Antes::Reajuste, true},
    {"BtnBloqueio", "B&loqueio", "TFrmBloqueio", Antes::Nada, true,
     [](QObject &d, const ds::DataSet &l) {
         // The dialog finds the values as properties named after their columns. As the row asks
         // for Depois::Atualizar, the contract is read again when the dialog closes and the
         // registry does not go on showing the values handed over here.
         for (const char *c : {"LO_CODIGO", "LO_BLOQUEIOPROP", "LO_BLOQUEIOPROPMES", "LO_BLOQUEIOLOC", "LO_BLOQUEIOLOCMES"})
             d.setProperty(c, l.field(QLatin1String(c)).value());
     },
     Depois::Atualizar},
    // Read-only for a consult-only user, who may still see them.
    {"BtnIncluiLocatario", "&Cadastro", "TFrm_IncluiLocatarios", Antes::GravadoComRegistro, false, nullptr, Depois::LocatariosSecundarios,
     nullptr, nullptr, "Por favor, grave o registro da locação antes de incluir os locatários secundários!",
     "Selecione ou salve a locação antes de incluir locatários secundários!", "TSLocatariosSecundarios"},
};

const QString SelecioneParaAviso = QStringLiteral("Por favor, selecione uma locação antes de ir para o aviso!");

// Returns true when the user is refused, after having told them, so callers only have to return.
// "C" is refused like "N": a right to consult is not enough to adjust a rent. Any other value, an
// empty one included, lets the user pass.
bool semDireitoReajuste()
{
    const QString flag = logado("US_OPREAJUSTES");
    if (flag != QLatin1String("N") && flag != QLatin1String("C"))
        return false;
    Dialogos::MessageBox(QStringLiteral("Desculpe, você não tem permissão para acessar esta área."), QStringLiteral("Reajustes"),
                         Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
    return true;
}

// Termination entries of the contract (the termination writes
// "Multa Rescisória"; case and accents of old rows vary).
bool TemLancamentosRescisao(const QSqlDatabase &db, int locacao)
{
    // One query per ledger, the tenant's and the owner's. The searched text stops right before the
    // letter that may carry an accent, so "Multa Rescisória" and "MULTA RESCISORIA" both match;
    // "containing" ignores case.
    for (const char *sql : {"select count(*) from LANCLOC where LL_LOCACAO = :PLOCACAO and LL_DESCRICAO containing 'multa rescis'",
                            "select count(*) from LANCPRO where LP_LOCACAO = :PLOCACAO and LP_DESCRICAO containing 'multa rescis'"}) {
        SqlQuery q(db);
        q.setSql(QString::fromLatin1(sql));
        q.setParam(QStringLiteral("PLOCACAO"), locacao);
        q.open();
        // One entry in either ledger is enough, so the second table is read only when the first
        // has none.
        if (q.value(0).toInt() > 0)
            return true;
    }
    return false;
}

} // namespace

// The data module is kept by reference and has to outlive the window. The base class gets both the
// list's dataset, built for the user's agency, and the module's cds_locacoes, which other code can
// reach as well.
TFrm_Cad_Locacoes::TFrm_Cad_Locacoes(QWidget *owner, TDM &dm)
    : TFrm_Cad_Pai(owner,
                   CreateDataSetListaAgencia(dm.cds_locacoes.dst(), dm.cds_locacoes, S, logado("US_AGENCIA"), logado("US_GERENTE_AGENCIA")),
                   dm.cds_locacoes, QStringLiteral("Frm_Cad_Locacoes"))
    , m_dm(dm)
{
    setWindowTitle(QStringLiteral("LOCAÇÕES - Cadastro"));
    LblTitulo->setText(QStringLiteral("Cadastro de Locações"));
    controle().AtualizarAoEntrarConsulta = false;
    montarCadastro();
    // The tabs of related records depend on the search module. Where it is missing m_relacionadas
    // is not set, which is why FormActivate and closeEvent test it.
    if (DMSearch)
        m_relacionadas = new AbasLocacao(*PageControl1, *DMSearch, dm.cds_locacoes, this, pnBuscandoRegistros, pnBuscandoRegistrosInterior);
    // Connected only after montarCadastro, because the handler uses labels, grids and tabs made
    // there without testing them. Moving, reopening and changing a field share one handler that
    // works everything out again, so no signal depends on another having come first.
    connect(DtSrc, &ds::DataSource::dataChanged, this, [this] { DtSrcDataChange(); });
    connect(DtSrc, &ds::DataSource::scrolled, this, [this] { DtSrcDataChange(); });
    connect(DtSrc, &ds::DataSource::dataSetChanged, this, [this] { DtSrcDataChange(); });
    // A change of state alone touches only the buttons; the labels and panels wait for a change of
    // data or record.
    connect(DtSrc, &ds::DataSource::stateChanged, this, [this] { atualizarAcoes(); });
    // A dialog's class may register after this window was built; its button is enabled at that
    // moment instead of at the next change of record.
    connect(&RegistroJanelas::Principal(), &RegistroJanelas::registrado, this, [this] { atualizarAcoes(); });
    resize(1000, 680);
}

// Defined here, where MarcacaoSelecao is a complete type, as the deletion of the selection held by
// m_selecao requires.
TFrm_Cad_Locacoes::~TFrm_Cad_Locacoes() = default;

// Gives an empty text when the configuration is not open or lacks the column, so a missing setting
// reads as switched off instead of raising an error.
QString TFrm_Cad_Locacoes::configuracao(const char *coluna) const
{
    const ds::Field *f = m_dm.cds_configuracoes.isActive() ? m_dm.cds_configuracoes.findField(QString::fromLatin1(coluna)) : nullptr;
    return f ? f->asString().trimmed() : QString();
}

// The order of the steps matters. The code rows come before the links that extend them, the inner
// tabs before the helpers that fill them, and the simple edits before montarTaxasECobranca, which
// inserts its rows among them.
void TFrm_Cad_Locacoes::montarCadastro()
{
    // The record scrolls, so it fits a small screen.
    auto *rolagem = new QScrollArea(TSCadastro);
    rolagem->setObjectName(QStringLiteral("ScrollCadastro"));
    // Tab goes through the fields, not through the scrolling frame.
    rolagem->setFocusPolicy(Qt::NoFocus);
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    auto *externo = new QVBoxLayout(TSCadastro);
    externo->setContentsMargins({});
    externo->addWidget(rolagem);
    auto *ficha = new QWidget;
    ficha->setObjectName(QStringLiteral("FichaLocacao"));
    rolagem->setWidget(ficha);
    auto *v = new QVBoxLayout(ficha);
    auto *cab = new QFormLayout;
    EdtCodigo = edit(ficha, "EdtCodigo", DtSrc, "LO_CODIGO");
    EdtCodigo->setReadOnly(true);
    cab->addRow(QStringLiteral("Código"), EdtCodigo);
    // The two row layouts are kept because montarLigacoes later adds a button to each.
    QHBoxLayout *linhaImovel = linhaCodigo(ficha, cab, DtSrc, "Imóvel", "LO_IMOVEL", EdtCodImovel, "EdtCodImovel", EdtImovel, "EdtImovel", BtnCadImovel, "BtnCadImovel");
    QHBoxLayout *linhaLocatario = linhaCodigo(ficha, cab, DtSrc, "Locatário", "LO_LOCATARIO", EdtCodLocatario, "EdtCodLocatario", EdtLocatario, "EdtLocatario", BtnCadLocatario, "BtnCadLocatario");
    EdtDataCadastro = edit(ficha, "EdtDataCadastro", DtSrc, "LO_DATALOCACAO");
    cab->addRow(QStringLiteral("Data Cadastro"), EdtDataCadastro);
    EdtCodigoAuxiliar = edit(ficha, "EdtCodigoAuxiliar", DtSrc, "LO_CODIGOAUXILIAR");
    cab->addRow(QStringLiteral("Código Auxiliar"), EdtCodigoAuxiliar);
    connect(EdtCodigoAuxiliar, &QLineEdit::editingFinished, this, Seguro([this] { DBEdit21Exit(); }));
    EdtPasta = edit(ficha, "EdtPasta", DtSrc, "LO_NUMERODAPASTA");
    cab->addRow(QStringLiteral("Código da Pasta"), EdtPasta);
    GbFinalidade = new QGroupBox(QStringLiteral("Finalidade"), ficha);
    GbFinalidade->setObjectName(QStringLiteral("GbFinalidade"));
    EdtFinalidade = edit(GbFinalidade, "EdtFinalidade", DtSrc, "LO_FINALIDADE");
    (new QHBoxLayout(GbFinalidade))->addWidget(EdtFinalidade);
    // Hidden until MostrarFinalidade has read the type of the contract's property; only some types
    // have a purpose to fill in.
    GbFinalidade->hide();
    cab->addRow(GbFinalidade);
    CkEspecial = new QCheckBox(QStringLiteral("Especial"), ficha);
    CkEspecial->setObjectName(QStringLiteral("CkEspecial"));
    ds::FieldBinding::ligar(CkEspecial, DtSrc, QStringLiteral("LO_ATIVA"));
    dbRescindido = new QCheckBox(QStringLiteral("Contrato Rescindido"), ficha);
    dbRescindido->setObjectName(QStringLiteral("dbRescindido"));
    ds::FieldBinding::ligar(dbRescindido, DtSrc, QStringLiteral("LO_CONTRATORESCINDIDO"));
    auto *marcas = new QHBoxLayout;
    marcas->addWidget(CkEspecial);
    marcas->addWidget(dbRescindido);
    marcas->addStretch();
    cab->addRow(marcas);
    LblEncerrada = new QLabel(ficha);
    LblEncerrada->setObjectName(QStringLiteral("LblEncerrada"));
    LblEncerrada->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    cab->addRow(LblEncerrada);
    // Both warnings start hidden and are shown or hidden together by DtSrcDataChange, following
    // LO_CONTRATORESCINDIDO.
    const auto aviso = [ficha](const char *nome, const char *texto) {
        auto *l = new QLabel(QString::fromUtf8(texto), ficha);
        l->setObjectName(QString::fromLatin1(nome));
        l->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
        l->hide();
        return l;
    };
    LblRescindido = aviso("LblRescindido", "ATENÇÃO: Contrato Rescindido");
    LblDesconsiderar = aviso("LblDesconsiderar", "DESCONSIDERAR VALORES A CIMA");
    auto *rescisao = new QHBoxLayout;
    rescisao->addWidget(LblRescindido);
    rescisao->addWidget(LblDesconsiderar);
    rescisao->addStretch();
    cab->addRow(rescisao);
    v->addLayout(cab);
    montarLigacoes(cab, linhaImovel, linhaLocatario);
    MostrarNomeDoCodigo(*this, EdtImovel, "IM_ENDERECO");
    MostrarNomeDoCodigo(*this, EdtLocatario, "CL_NOME");

    v->addLayout(montarAcoes(ficha));
    PageControl2 = new QTabWidget(ficha);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    v->addWidget(PageControl2, 1);
    // The object name given here is what the tables of rights and of hidden tabs refer to, so it
    // must be spelt as in those rows.
    const auto aba = [this](const char *nome, const QString &titulo) {
        auto *w = new QWidget(PageControl2);
        w->setObjectName(QString::fromLatin1(nome));
        PageControl2->addTab(w, titulo);
        return w;
    };
    TSGeral = aba("TSGeral", QStringLiteral("Locação"));
    TSValores = aba("TSValores", QStringLiteral("Cobrança"));
    TSFiadores = aba("TSFiadores", QStringLiteral("Fiadores/Garantia"));
    TSObservacoes = aba("TSObservacoes", QStringLiteral("Observações/Seguro Incêndio"));
    TSLocatariosSecundarios = aba("TSLocatariosSecundarios", QStringLiteral("Locatários Secundários"));
    TSCalculoMulta = aba("TSCalculoMulta", QStringLiteral("Cálculo Multa"));
    TSFormaPagamento = aba("TSFormaPagamento", QStringLiteral("Dados para Pagamento [Proprietário]"));

    // The bound edits of the inner tabs: name, field and caption, in order.
    struct CampoAba
    {
        // A reference to the window's own member: the assignment in preencher goes through it and
        // fills the member, although the list's elements are constant.
        QLineEdit *&edit;
        const char *nome;
        const char *campo;
        const char *rotulo;
    };
    const auto preencher = [this](QWidget *aba, std::initializer_list<CampoAba> campos) {
        auto *f = new QFormLayout(aba);
        for (const CampoAba &c : campos) {
            c.edit = edit(aba, c.nome, DtSrc, c.campo);
            f->addRow(QString::fromUtf8(c.rotulo), c.edit);
        }
    };
    // EdtTaxa has to stay last: montarTaxasECobranca inserts the bonus rows "before the last row"
    // and expects that row to be the fee.
    preencher(TSGeral, {{EdtInicioLocacao, "EdtInicioLocacao", "LO_DATAINICIOLOCACAO", "Início Locação"},
                        {EdtInicioContrato, "EdtInicioContrato", "LO_DATAINICIOCONTR", "Início Contrato"},
                        {EdtFimContrato, "EdtFimContrato", "LO_DATAFIMCONTR", "Fim Contrato"},
                        {EdtMeses, "EdtMeses", "LO_QTDMESESCONTRATO", "Período (meses)"},
                        {EdtValorOriginal, "DbValorOriginal", "LO_OUTROSRAMOS", "Valor Original"},
                        {EdtValor, "EdtValor", "LO_VALOR", "Valor"},
                        {EdtBonif, "EdtBonif", "LO_DESCONTO", "Bonificação (%)"},
                        {EdtTaxa, "EdtTaxa", "LO_TAXAADM", "Taxa Adm. (%)"}});
    // Start, end and months are checked together whichever of them is left, as a change in any one
    // can make the three disagree.
    for (QLineEdit *e : {EdtInicioContrato, EdtFimContrato, EdtMeses})
        connect(e, &QLineEdit::editingFinished, this, Seguro([this] { ConferirMesesContrato(); }));
    preencher(TSValores, {{EdtDiaBase, "EdtDiaBase", "LO_DIABASE", "Dia Base"},
                          {EdtPgtoLoc, "EdtPgtoLoc", "LO_DIAPGTOLOC", "Dia Pgto Locatário"},
                          {EdtPgtoProp, "EdtPgtoProp", "LO_DIAPGTOPROP", "Dia Pgto Proprietário"},
                          {EdtInicioCobranca, "EdtInicioCobranca", "LO_INICIOCOBRANCA", "Início Cobrança"}});
    montarTaxasECobranca();
    // Goes before montarLocatariosSecundarios, which copies the style of the warning label created
    // here.
    montarFiadores();
    montarLocatariosSecundarios();

    auto *obs = new QVBoxLayout(TSObservacoes);
    MemoObs = new QPlainTextEdit(TSObservacoes);
    MemoObs->setObjectName(QStringLiteral("MemoObs"));
    ds::FieldBinding::ligar(MemoObs, DtSrc, QStringLiteral("LO_OBS"));
    obs->addWidget(MemoObs);

    // Builds the handler of a look-up. The list is passed as a pointer to member, so the search
    // module is only touched when the user clicks and a missing one means that nothing opens.
    const auto consulta = [this](QLineEdit *nome, const QString &titulo, Cadeia *TDMSearch::*lista,
                                 std::function<void(const ds::DataSet &, ds::DataSet &)> aplicar) {
        return [this, nome, titulo, lista, aplicar] {
            if (DMSearch)
                AbrirConsultaCodigo(*this, *DtSrc, {titulo, DMSearch->*lista, nome, aplicar});
        };
    };
    // The chosen row only sets the property's code; the purpose box is brought up to date by the
    // wrapper below once the look-up has closed.
    const auto abrirImovel = consulta(EdtImovel, QStringLiteral("IMÓVEIS EM OFERTA - Consulta"), &TDMSearch::cds_ImoveisOferta,
                                      [](const ds::DataSet &escolhido, ds::DataSet &registro) {
                                          registro.field(QStringLiteral("LO_IMOVEL")).setText(escolhido.field(QStringLiteral("IM_CODIGO")).asString());
                                      });
    const auto abrirLocatario = consulta(EdtLocatario, QStringLiteral("LOCATÁRIOS - Consulta"), &TDMSearch::cds_locatarios,
                                         [](const ds::DataSet &escolhido, ds::DataSet &registro) {
                                             registro.field(QStringLiteral("LO_LOCATARIO")).setValue(escolhido.field(QStringLiteral("CL_CODIGO")).value());
                                             registro.field(QStringLiteral("CL_NOME")).setValue(escolhido.field(QStringLiteral("CL_NOME")).value());
                                         });
    const auto abrirImovelEFinalidade = [this, abrirImovel] {
        // The guard runs after the look-up has closed, also when it ended in an error. An
        // exception leaving a guard's destructor would end the program, so the work inside is
        // wrapped in Seguro as well.
        const auto depois = qScopeGuard([this] { Seguro([this] { MostrarFinalidade(); })(); });
        abrirImovel();
    };
    connect(BtnCadImovel, &QPushButton::clicked, this, Seguro(abrirImovelEFinalidade));
    connect(BtnCadLocatario, &QPushButton::clicked, this, Seguro(abrirLocatario));
    LigarTeclasConsulta({EdtCodImovel, EdtImovel, EdtCodigoAuxiliar, EdtFinalidade, EdtPasta}, {}, Seguro(abrirImovelEFinalidade));
    // Typing a code by hand refreshes the purpose as the look-up does, but just passing through
    // the field while browsing, or leaving it empty, asks the database nothing.
    connect(EdtCodImovel, &QLineEdit::editingFinished, this, Seguro([this] {
                if (editando(controle().dados()) && !EdtCodImovel->text().trimmed().isEmpty())
                    MostrarFinalidade();
            }));
    connect(EdtInicioCobranca, &QLineEdit::editingFinished, this, Seguro([this] { EdtInicioCobrancaExit(); }));
    // currentChanged fires for every page, so the handler first checks that the record's page is
    // the one being shown.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (PageControl1->currentWidget() == TSCadastro)
            Seguro([this] { TSCadastroShow(); })();
    });
    LigarTeclasConsulta({EdtCodLocatario, EdtLocatario}, {EdtLocatario}, Seguro(abrirLocatario));
}

// Runs after the constructor. The rights come before the "BOX" adjustments, which only hide more,
// and the two direct calls at the end bring the controls in line with the record the window opens
// on.
void TFrm_Cad_Locacoes::FormCreate()
{
    TFrm_Cad_Pai::FormCreate();
    ds::ClientDataSet &d = controle().dados();
    // Ordered by code, so the last record reached below is the one with the highest code.
    d.setIndexFieldNames(QStringLiteral("LO_CODIGO"));
    // A window that starts blank reads nothing here; its rows come with the first search.
    if (!controle().emBranco()) {
        // Keeps the bound controls from following the cursor through the opening and the jump to
        // the last record. The guard switches them on again even if the opening fails.
        d.disableControls();
        const auto reabilita = qScopeGuard([&d] { d.enableControls(); });
        if (!d.isActive())
            d.open();
        d.last();
    }
    // The query as it stands before any search. Pesquisar always starts from this text, so it has
    // to be taken before the first search replaces the SQL.
    SQLBase = m_dm.cds_locacoes.dst().sql();
    NovaLocacao = false;
    // A consult-only user keeps the window but loses the look-up buttons, which exist to write a
    // choice into the record.
    if (logado("US_CADLOCACOES") == QLatin1String("C")) {
        SomenteLeitura();
        for (QWidget *w : std::initializer_list<QWidget *>{BtnCadImovel, BtnCadLocatario, BtnCadIndice, BtnBAnco, BtnChequeBanco})
            w->hide();
        // The look-up name boxes search as typed, for a record that cannot change.
        for (QLineEdit *nome : {EdtImovel, EdtLocatario, EdtIndice, EdtBanco, EdtChequeBancoNome})
            nome->setReadOnly(true);
    }
    aplicarDireitos();
    if (logado("US_DOCUMENTOS") == QLatin1String("N"))
        BtnDocumentos->hide();
    // Both settings are needed: the alternative line of business switched on and its name equal to
    // "BOX" in any case. With the switch on and another name the full list stays, and only
    // montarOutrosRamos changes the record.
    const bool box = configuracao("CF_OUTROSRAMOS") == S && configuracao("CF_OUTROSRAMOS_NOME").toUpper() == QLatin1String("BOX");
    QList<ds::DataSetModel::Coluna> colunas;
    for (const ColunaLista &c : ColunasLista)
        if (!box || !c.ocultaNoBox)
            colunas.append({QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo)});
    DBGridLista->modelo()->definirColunas(colunas);
    if (box)
        aplicarBox();
    montarOutrosRamos();
    // The selection file beside the executable, and the list's mark column over it.
    m_selecao = std::make_unique<MarcacaoSelecao>(TipoSelecao::Locacoes, m_dm.cds_locacoes, QStringLiteral("LO_CODIGO"),
                                                  QStringLiteral("IM_ENDERECO"));
    // Vincular comes before the grid is told its mark field and before the field is sought below,
    // and the search there allows for a missing field.
    m_selecao->Vincular();
    DBGridLista->setMarkField(MarcacaoSelecao::CampoMarca());
    if (ds::Field *marca = m_dm.cds_locacoes.findField(MarcacaoSelecao::CampoMarca())) {
        // The columns were defined further up, so the model is loaded again for the change in the
        // field's visibility to reach the grid.
        marca->setVisible(true);
        DBGridLista->modelo()->recarregar();
    }
    // Clicks arrive for every cell; only those in the mark column change the selection file.
    connect(DBGridLista, &ds::DbGrid::cellClicked, this, [this](ds::Field *campo) {
        if (campo->name() == MarcacaoSelecao::CampoMarca())
            Seguro([this] { m_selecao->MarcaAlterada(); })();
    });
    // Shows bank, agency and account joined by dashes, as in "1-22-333". An empty setting leaves
    // its place empty and keeps the dashes.
    EdtContaPrincipal->setText(configuracao("CF_COBRANCACODIGOBANCO") + u'-' + configuracao("CF_COBRANCACODIGOAGENCIA") + u'-'
                               + configuracao("CF_COBRANCABANCONUMEROCONTA"));
    // Called directly so the labels, buttons and dependent controls suit the opening record even
    // if no signal follows the set-up.
    DtSrcDataChange();
    AplicarRegrasCampos();
}

// Fills the account list at each showing, so accounts set up since the last time appear.
void TFrm_Cad_Locacoes::FormShow()
{
    TFrm_Cad_Pai::FormShow();
    PreencherContasSecundarias();
    // Bonuses whose period ended stop before the user sees them.
    const QString tarefa = QStringLiteral("AJUSTABONIFICACOES");
    // The task is looked up first, so a program in which it is not registered opens the window
    // without it.
    if (TarefasProcessando::Localizar(tarefa))
        TFrm_processando::ExecutarTarefa(this, tarefa, nullptr, nullptr);
}

// Runs whenever the window gets the focus back. A blank window that has not searched yet, or one
// without related tabs, has nothing to bring up to date.
void TFrm_Cad_Locacoes::FormActivate()
{
    TFrm_Cad_Pai::FormActivate();
    if ((controle().emBranco() && !controle().dados().isActive()) || !m_relacionadas)
        return;
    // Returning to the window must not fail because of a refresh that the user did not ask for, so
    // an error ends here without a message.
    try {
        m_relacionadas->AtualizarAoAtivar();
    } catch (const std::exception &) {
        // the tab shows what it listed before
    }
}

// "N" takes the tab away and "C" leaves it visible but impossible to open: a user with "C" in
// US_CADNFSE sees the TSNFSE tab greyed out. Other values change nothing.
void TFrm_Cad_Locacoes::aplicarDireitos()
{
    for (const DireitoAba &d : DireitosAbas) {
        const QString flag = logado(d.direito);
        if (flag == QLatin1String("N"))
            mostrarAba(d.aba, false);
        else if (flag == QLatin1String("C"))
            abaDe(d.aba).first->setTabEnabled(abaDe(d.aba).second, false);
    }
}

// Returns the tab widget that holds the page together with the page's index. A page found in
// neither comes back as PageControl1 with -1, an index that mostrarAba tests and that
// setTabEnabled ignores.
std::pair<QTabWidget *, int> TFrm_Cad_Locacoes::abaDe(const char *nome) const
{
    QWidget *pagina = findChild<QWidget *>(QString::fromLatin1(nome));
    QTabWidget *dono = PageControl2->indexOf(pagina) >= 0 ? PageControl2 : PageControl1;
    return {dono, dono->indexOf(pagina)};
}

void TFrm_Cad_Locacoes::mostrarAba(const char *nome, bool visivel)
{
    const auto [dono, indice] = abaDe(nome);
    if (indice >= 0)
        dono->setTabVisible(indice, visivel);
}

// Also renames the observations tab. It runs after aplicarDireitos and never shows a tab, so it
// cannot give back one that the rights took away.
void TFrm_Cad_Locacoes::aplicarBox()
{
    for (const char *nome : AbasOcultasNoBox)
        mostrarAba(nome, false);
    PageControl2->setTabText(PageControl2->indexOf(TSObservacoes), QStringLiteral("Observações/Pessoas Autorizadas"));
}

void TFrm_Cad_Locacoes::closeEvent(QCloseEvent *evento)
{
    TFrm_Cad_Pai::closeEvent(evento);
    // Only once the base class has let the window close: a refused close, for instance, leaves it
    // in use with its related tabs as they are.
    if (evento->isAccepted() && m_relacionadas)
        m_relacionadas->Restaurar();
}

// Works out everything that depends on the current record, from the dataset alone. It runs very
// often, so it must stay free of questions and of changes to the data, which would call it again.
void TFrm_Cad_Locacoes::DtSrcDataChange()
{
    const ds::ClientDataSet &d = controle().dados();
    // A contract counts as closed when its end date is filled in. A record being inserted is left
    // out even if it carries a date, since a contract that was never saved cannot have ended.
    const bool encerrada = d.isActive() && d.state() != DataSetState::Insert && !d.isEmpty()
                           && !d.field(QStringLiteral("LO_DATAFIMLOCACAO")).isNull();
    LblEncerrada->setVisible(encerrada);
    // Only a closed contract can have been terminated.
    dbRescindido->setVisible(encerrada);
    if (encerrada)
        LblEncerrada->setText(QStringLiteral("Locação Encerrada em ") + d.field(QStringLiteral("LO_DATAFIMLOCACAO")).displayText());
    const bool comRegistro = d.isActive() && !d.isEmpty();
    // Yields an empty text when there is no record, so each test below reads as off without having
    // to check the dataset again.
    const auto texto = [&d, comRegistro](const char *campo) {
        return comRegistro ? d.field(QString::fromLatin1(campo)).displayText().trimmed() : QString();
    };
    const bool rescindido = texto("LO_CONTRATORESCINDIDO") == S;
    LblRescindido->setVisible(rescindido);
    LblDesconsiderar->setVisible(rescindido);
    // Recalculated only while browsing; during an edit the label keeps the text it had. A period
    // wins over grace days: with a period of 12 and a first month of 3 it reads "Período: 12 mêses
    // | Ini: 3", and the grace days are used only when the period is empty.
    if (d.state() == DataSetState::Browse) {
        // The bonus period or grace days under the bonus rate.
        QString bonus;
        if (!texto("LO_BONIFICACAO_PERIODO").isEmpty())
            bonus = QStringLiteral("Período: ") + texto("LO_BONIFICACAO_PERIODO") + QStringLiteral(" mêses | Ini: ") + texto("LO_BONIFICACAO_MESINICIO");
        else if (!texto("LO_BONIFICACAO_CARENCIA").isEmpty())
            bonus = QStringLiteral("Carência de ") + texto("LO_BONIFICACAO_CARENCIA") + QStringLiteral(" dias");
        LbDescBonif->setText(bonus);
        // The alternative line of business has no bonus, so the label stays hidden there whatever
        // the fields hold.
        LbDescBonif->setVisible(!bonus.isEmpty() && !outrosRamos());
    }
    const bool aviso = comRegistro && d.state() != DataSetState::Insert && texto("LO_AVISODESOCUPACAO") == S;
    PnlDesocupacao->setVisible(aviso);
    if (aviso)
        PnlDesocupacao->setText(QStringLiteral("AVISO DE DESOCUPAÇÃO PARA ") + texto("LO_DATADESOCUPACAO"));
    // An observation colours the tab red so that it is noticed without opening the tab. The empty
    // QColor gives the tab its default colour back.
    if (d.state() != DataSetState::Insert)
        PageControl2->tabBar()->setTabTextColor(PageControl2->indexOf(TSObservacoes),
                                                texto("LO_OBS").isEmpty() ? QColor() : QColor(Qt::red));
    // The answer about the tenant's credit belongs to one record, so each change puts the question
    // back. PnlNegativadoClick compares the panel's text with this same literal; the two have to
    // change together.
    mostrarNegativado(QStringLiteral("LOCATÁRIO NEGATIVADO SPC?"), "black", "red");
    // A contract not yet saved has no guarantors to list.
    const bool incluindo = d.state() == DataSetState::Insert;
    LblFiadoresAviso->setVisible(incluindo);
    // The grid is shown for every saved contract, while the buttons also need a user who may
    // write.
    for (QWidget *w : std::initializer_list<QWidget *>{DBGrid1, BtnIncluirFiador, BtnExcluirFiador, BtnGarantia})
        w->setVisible(!incluindo && (w == DBGrid1 || !controle().somenteLeitura()));
    LblLocatariosAviso->setVisible(incluindo);
    DBGridLocatarios->setVisible(!incluindo);
    // The button is fetched by name and used without a test, so its row has to remain in the
    // launcher table.
    BotoesDialogos.value(QStringLiteral("BtnIncluiLocatario"))->setVisible(!incluindo);
    // Comes last so the buttons are judged on the same record as the labels above.
    atualizarAcoes();
}

// ---------------------------------------------------------------- search

void TFrm_Cad_Locacoes::BtnExecutaPesquisaClick()
{
    Pesquisar(EdtPesquisa->text());
}

void TFrm_Cad_Locacoes::btnRemoverClick()
{
    // An empty text brings back the whole list, still limited by the agency chosen in the combo.
    EdtPesquisa->clear();
    Pesquisar({});
}

// Puts the text and its values into the query behind cds_locacoes and opens the dataset. The
// values go in as parameters, never joined to the SQL, so quotes in a name do no harm. The dataset
// has to be closed beforehand, as Pesquisar does.
void TFrm_Cad_Locacoes::abrirPesquisa(const QString &sql, const QList<std::pair<QString, QVariant>> &parametros)
{
    SqlQuery &q = m_dm.cds_locacoes.dst();
    q.setSql(sql);
    for (const auto &[nome, valor] : parametros)
        q.setParam(nome, valor);
    controle().dados().open();
}

// Replaces the list by the contracts that match the text. It closes the dataset, builds the SQL
// from the base query, opens it with a second attempt for names, and then brings the filter's
// label, the count and the page shown up to date.
void TFrm_Cad_Locacoes::Pesquisar(const QString &texto)
{
    pnBuscandoRegistrosInterior->setText(QStringLiteral("LISTANDO LOCAÇÕES..."));
    pnBuscandoRegistros->show();
    const auto esconde = qScopeGuard([this] { pnBuscandoRegistros->hide(); });
    // Lets the busy panel be painted before the query blocks the window. User input is left out,
    // so a second search cannot start inside this one.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    ds::ClientDataSet &d = controle().dados();
    d.close();
    // Without a local index the rows keep the order the search's SQL gives them.
    d.setIndexFieldNames({});
    AgenciaPesquisa agencia;
    // Position 0 of the combo means no restriction, 1 means contracts without an agency, and later
    // positions name one agency whose code is the item's data.
    if (pnAgenciaBottom->isVisible() && cbAgenciaNome->currentIndex() > 0) {
        agencia.tipo = cbAgenciaNome->currentIndex() == 1 ? AgenciaPesquisa::Tipo::Sem : AgenciaPesquisa::Tipo::Uma;
        agencia.codigo = cbAgenciaNome->currentData().toInt();
        agencia.texto = cbAgenciaNome->currentText();
    }
    // Always built on SQLBase and not on the query now loaded; otherwise the conditions of
    // successive searches would pile up.
    const PesquisaLocacoes p = MontarPesquisaLocacoes(SQLBase, agencia, texto);
    try {
        // Two levels: the inner one may try once more in another way, the outer one reports
        // whatever failure is left. A lost connection skips the second attempt, which would fail
        // too, and so does a search that was not by name.
        try {
            abrirPesquisa(p.sql, p.parametros);
        } catch (const std::exception &erro) {
            // Names the collated cast cannot take (a dash outside its
            // character set) are looked for plainly.
            if (!p.porNome || ConexaoPerdida(erro))
                throw;
            const PesquisaLocacoes contendo = MontarPesquisaLocacoes(SQLBase, agencia, texto, true);
            abrirPesquisa(contendo.sql, contendo.parametros);
        }
        controle().lblFiltro = p.rotulo;
        // The label decides whether the list counts as filtered, so a search without a label
        // clears the filter's sign.
        controle().filtroAtivo = !p.rotulo.trimmed().isEmpty();
        controle().filtroMudou();
    } catch (const std::exception &erro) {
        controle().reportarErroFiltro(erro, {});
        // With the dataset closed there is nothing to count or show. If the rows did open and
        // something after that failed, the rest still runs for them.
        if (!d.isActive())
            return;
    }
    // A search may run while the window is not on screen; only a visible one takes the focus. The
    // text is selected so that typing replaces it.
    if (isVisible()) {
        EdtPesquisa->setFocus();
        EdtPesquisa->selectAll();
    }
    StsBr1->setText(controle().TotalRegistros());
    // Exactly one hit goes straight to the record; none or several stay on the list.
    PageControl1->setCurrentWidget(d.recordCount() == 1 ? TSCadastro : TSConsulta);
}

// ---------------------------------------------------------------- editing

void TFrm_Cad_Locacoes::btnIncluirClick()
{
    TFrm_Cad_Pai::btnIncluirClick();
    // The base class may have refused the new record, and in that case the defaults below must not
    // touch the contract on screen.
    if (!editando(controle().dados()))
        return;
    PageControl1->setCurrentWidget(TSCadastro);
    EdtCodImovel->setFocus();
    // Remembered until the save or the cancellation: it makes gravar offer the contract fee and
    // look for open accounts afterwards.
    NovaLocacao = true;
    // The first option of RGMesVencProp, so the choice never starts without a checked button.
    controle().dados().field(QStringLiteral("LO_MESVENCPROP")).setValue(QStringLiteral("M"));
}

void TFrm_Cad_Locacoes::BtnClonarClick()
{
    if (Dialogos::MessageDlg(QStringLiteral("Deseja realmente clonar este cadastro?"), Dialogos::Tipo::Confirmacao,
                             Dialogos::BotaoSim | Dialogos::BotaoNao)
        != Dialogos::Sim)
        return;
    TFrm_Cad_Pai::BtnClonarClick();
    // The auxiliary code names one contract: the clone gets its own on save.
    ds::ClientDataSet &d = controle().dados();
    // Only when the base class really began a new record; in any other state this would erase the
    // code of an existing contract.
    if (d.state() == DataSetState::Insert)
        d.field(QStringLiteral("LO_CODIGOAUXILIAR")).clear();
}

void TFrm_Cad_Locacoes::btnCancelarClick()
{
    TFrm_Cad_Pai::btnCancelarClick();
    // Otherwise the next edit of an old contract would be followed by the questions meant for a
    // new one.
    NovaLocacao = false;
}

void TFrm_Cad_Locacoes::btnGravarClick()
{
    gravar();
}

// Saves the record in one transaction. Defaults and questions to the user come first, then the
// auxiliary code, the check for repeated codes, the lock on the property, the base class's save
// and the property's new state. A return or an exception before the commit drops the transaction
// and with it all that was written.
void TFrm_Cad_Locacoes::gravar()
{
    ds::ClientDataSet &d = controle().dados();
    if (!editando(d) || !controle().podeAlterar())
        return;
    const auto campo = [&d](const char *nome) -> ds::Field & { return d.field(QString::fromLatin1(nome)); };
    // Without several collection accounts the combo is not offered: the
    // contract keeps the account it has.
    if (campo("LO_CONTAPADRAO").asString() == S && configuracao("CF_COBRANCAMAISBANCOS") == S) {
        // In LO_CONTAPADRAO an "S" stands for the secondary account ("P;S"), not for yes, whereas
        // in the configuration it is the switch. A combo with nothing selected gives an invalid
        // value, and the save stops here before any transaction has begun.
        const QVariant conta = ComboContaSecundaria->currentData();
        if (!conta.isValid())
            throw std::runtime_error("Selecione a conta secundária para a cobrança desta locação.");
        campo("LO_CONTASECUNDARIA_CODIGO").setValue(conta.toInt());
    }
    // A start date left empty is worked out from the day base and the first month of collection; a
    // date already typed is not replaced.
    if (campo("LO_DATAINICIOLOCACAO").isNull())
        campo("LO_DATAINICIOLOCACAO").setText(InicioPelaBase(campo("LO_DIABASE").asInteger(), campo("LO_INICIOCOBRANCA").asString()));
    // The owner is stored on the contract the first time it is saved without one, taken from the
    // owner that comes with the record; an owner already stored is kept.
    if (campo("LO_PROPRIETARIO").isNull() && !campo("PROPRIETARIOCODIGO").isNull())
        campo("LO_PROPRIETARIO").setValue(campo("PROPRIETARIOCODIGO").value());

    // A new contract's pending entries: their transfer is chosen before the
    // transaction below and moves with the contract's insert.
    std::optional<TransferenciaEscolhidaAntes> transferencia;
    // Only a new contract has one. The choice may wait for the user, so it is made while no row of
    // the database is locked.
    if (d.state() == DataSetState::Insert)
        transferencia.emplace(m_dm, d);

    // The auxiliary code's number, the contract and the property's rented
    // mark commit together; a refused save gives the number back.
    const QSqlDatabase db = m_dm.SQLConnect();
    // Held in an optional so that a failed attempt can be ended and a new one begun in its place.
    // When it is destroyed without a commit its work is lost.
    std::optional<Transacao> transacao;
    bool gerado = false;
    // Covers every way out until the commit. A number drawn in a transaction that is undone goes
    // back to the counter, so the field must not keep it; a code typed by the user leaves gerado
    // false and stays in the record.
    const auto devolve = qScopeGuard([&] {
        if (gerado && editando(d))
            campo("LO_CODIGOAUXILIAR").clear();
    });
    // Another workstation advancing the agency's counter at the same time
    // holds its row until it commits; the save then starts again.
    for (int tentativa = 1;; ++tentativa) {
        // A new transaction for each try, with a wait for locks. Three tries at most: a conflict
        // on the first or the second starts again, while one on the third, or another kind of
        // error at any time, refuses the save.
        transacao.emplace(db, EsperaTrava());
        try {
            // A number is drawn only for a contract without a code whose record brings an agency.
            // The drawing itself may give none, and the field then stays empty.
            if (campo("LO_CODIGOAUXILIAR").asString().trimmed().isEmpty() && !campo("AC_CODIGO").isNull()) {
                if (const auto codigo = GerarCodigoAuxiliar(db, campo("AC_CODIGO").asInteger())) {
                    campo("LO_CODIGOAUXILIAR").setValue(*codigo);
                    gerado = true;
                }
            }
            break;
        } catch (const ErroBanco &erro) {
            // Ended before anything else, so that the row of the counter is not held while the
            // next try or the message follows.
            transacao.reset();
            if (erro.conflito() && tentativa < 3)
                continue;
            // Must not return: the transaction was ended above, and the code after the loop
            // expects a live one.
            RecusarGravacao(erro, QStringLiteral("Gravação da locação"), QStringLiteral("Código auxiliar da locação"),
                            QStringLiteral("o contador da agência"));
        }
    }
    // Read again from the field, so a code typed by hand and one just drawn pass the same check.
    // It runs inside the transaction, and the contract's own number goes along so that it can be
    // told from the others.
    const QString auxiliar = campo("LO_CODIGOAUXILIAR").asString().trimmed();
    if (!auxiliar.isEmpty() && CodigoAuxiliarEmUso(db, auxiliar, campo("LO_CODIGO").asInteger()))
        throw std::runtime_error(CodigoAuxiliarRepetido.toStdString());
    // A free property is held before the contract is applied: another
    // workstation holding it stops the save before anything is written.
    const int imovel = campo("LO_IMOVEL").asInteger();
    // Runs one statement about the property inside the current transaction. It tells a query from
    // a command by the first word, so a query has to begin with "select" in lower case.
    const auto executar = [&db, imovel](const QString &sql) {
        SqlQuery q(db);
        q.setSql(sql);
        q.setParam(QStringLiteral("PIMOVEL"), imovel);
        if (sql.startsWith(QLatin1String("select")))
            q.open();
        else
            q.execSql();
    };
    try {
        // The lock touches only a property that is free ('D'). When an existing contract is saved
        // its property is already rented, the query finds no row, and the save goes on without a
        // lock.
        executar(QStringLiteral("select IM_CODIGO from IMOVEIS where IM_CODIGO = :PIMOVEL and IM_ESTADO = 'D' with lock"));
    } catch (const ErroBanco &erro) {
        transacao.reset();
        RecusarGravacao(erro, QStringLiteral("Gravação da locação"),
                        QStringLiteral("Imóvel \"%1\"").arg(QString::number(imovel).rightJustified(4, u'0')), QStringLiteral("este imóvel"));
    }
    // The base class writes the contract over the connection where the transaction is open, so the
    // contract is undone too if the commit is never reached.
    TFrm_Cad_Pai::btnGravarClick();
    // Still editing, or with changes left over, means that the save was refused. Returning here
    // undoes the transaction, and the guard above takes back a drawn code.
    if (d.state() != DataSetState::Browse || d.changeCount() > 0)
        return;
    // Limited to a free property, like the lock above, so a state other than 'D' is not
    // overwritten.
    executar(QStringLiteral("update IMOVEIS set IM_ESTADO = 'L' where IM_CODIGO = :PIMOVEL and IM_ESTADO = 'D'"));
    transacao->commit();
    // From here the number belongs to the contract, and the guard must leave it alone.
    gerado = false;

    // A window opened blank may hold a query that does not reach the new contract; it is narrowed
    // to the saved code so that reading it again finds this record.
    if (controle().emBranco())
        AplicarFiltroQuery(m_dm.cds_locacoes.dst(), QStringLiteral("LO_CODIGO"), campo("LO_CODIGO").asString());
    // These questions come after the commit, so no row stays locked while the user thinks. The
    // flag is cleared between them, and a later save of the same contract asks nothing.
    if (NovaLocacao) {
        perguntarTaxaContrato();
        NovaLocacao = false;
        const QString aviso = AvisoContasEmAberto(db, campo("LO_LOCATARIO").asInteger(), campo("CL_CODIGO_1").asInteger());
        if (!aviso.isEmpty())
            Dialogos::MessageBox(aviso, QStringLiteral("Atenção (Contas em Aberto)"), Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
    }
}

// Offers the contract fee after a new contract was saved. The question is asked only if the fee's
// window is registered and the business is not "BOX"; the conditions are tested in that order, so
// the user is never asked about a window that cannot open.
void TFrm_Cad_Locacoes::perguntarTaxaContrato()
{
    const RegistroJanelas::Fabrica fabrica = RegistroJanelas::Principal().FabricaDe(QStringLiteral("TFrm_TaxaContrato"));
    const bool box = configuracao("CF_OUTROSRAMOS") == S && configuracao("CF_OUTROSRAMOS_NOME").toUpper() == QLatin1String("BOX");
    if (!fabrica || box
        || Dialogos::MessageDlg(QStringLiteral("Contrato de Locação gravado com sucesso!\r\rDeseja efetuar o lançamento da taxa de contrato?"),
                                Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao)
            != Dialogos::Sim)
        return;
    // The window has both a parent and this pointer. Deleting it takes it off the parent's list,
    // so it is not deleted twice.
    std::unique_ptr<QWidget> janela(fabrica(this));
    if (auto *dialogo = qobject_cast<QDialog *>(janela.get()))
        dialogo->exec();
}

// Compares the months typed with those between the two dates. An empty number is filled in without
// asking; a different one is changed only if the user agrees. With 12 typed and dates that give
// 30, "Sim" writes 30 and any other answer keeps 12.
void TFrm_Cad_Locacoes::ConferirMesesContrato()
{
    ds::ClientDataSet &d = controle().dados();
    // The question takes the focus away from the edit, which makes the edit finish again and would
    // call this method a second time; the flag stops that. The guard below frees it on each way
    // out.
    if (m_conferindoMeses || !d.isActive() || d.isEmpty() || controle().somenteLeitura())
        return;
    m_conferindoMeses = true;
    const auto liberar = qScopeGuard([this] { m_conferindoMeses = false; });
    const ds::Field &inicio = d.field(QStringLiteral("LO_DATAINICIOCONTR"));
    const ds::Field &fim = d.field(QStringLiteral("LO_DATAFIMCONTR"));
    // Without both dates there is no period to compare, so the typed number stands.
    if (inicio.isNull() || fim.isNull())
        return;
    const int meses = MesesDoContrato(inicio.asDate(), fim.asDate());
    ds::Field &termo = d.field(QStringLiteral("LO_QTDMESESCONTRATO"));
    if (!termo.isNull() && termo.asInteger() == meses)
        return;
    if (!termo.isNull()
        && Dialogos::MessageDlg(QStringLiteral("Atenção, a quantidade de meses informada (") + termo.asString()
                                    + QStringLiteral(" meses) não corresponde a quantidade de meses do início ao fim do contrato (")
                                    + QString::number(meses) + QStringLiteral(" meses).\r\rDeseja alterar a quantidade de meses para o período correto?"),
                                Dialogos::Tipo::Informacao, Dialogos::BotaoSim | Dialogos::BotaoNao)
               != Dialogos::Sim)
        return;
    // The check can also be reached while browsing, and the field takes a value only in a record
    // under edit.
    if (d.state() == DataSetState::Browse)
        d.edit();
    termo.setValue(meses);
}

// ---------------------------------------------------------------- actions

QLayout *TFrm_Cad_Locacoes::montarAcoes(QWidget *pai)
{
    // Two rows, so the record fits a narrow screen.
    auto *linha = new QGridLayout;
    int posicao = 0;
    const auto botao = [pai, linha, &posicao](const char *nome, const QString &texto) {
        auto *b = new QPushButton(texto, pai);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        // Six buttons to a row: the seventh, at position 6, starts the second row at column 0. The
        // twelve buttons built here fill two rows exactly, so another one would open a third.
        linha->addWidget(b, posicao / 6, posicao % 6);
        ++posicao;
        return b;
    };
    BtnEncerra = botao("BtnEncerra", QStringLiteral("Encerrar Locação"));
    connect(BtnEncerra, &QPushButton::clicked, this, Seguro([this] { BtnEncerraClick(); }));
    // Rows that name a tab are left to the method that builds it; a button made here as well would
    // replace the other under the same key in BotoesDialogos.
    for (const DialogoLocacao &d : Lancador)
        if (!d.aba)
            botaoDialogo(d, botao(d.botao, QString::fromUtf8(d.texto)));
    BtnReajusteAutomatico = botao("BtnReajusteAutomatico", QStringLiteral("Automatizado"));
    connect(BtnReajusteAutomatico, &QPushButton::clicked, this, Seguro([this] { BtnReajusteAutomaticoClick(); }));
    BtnReajusteHistorico = botao("BtnReajusteHistorico", QStringLiteral("Histórico"));
    connect(BtnReajusteHistorico, &QPushButton::clicked, this, Seguro([this] { BtnReajusteHistoricoClick(); }));

    BtnMarcados = new QPushButton(SimboloMarca(QStringLiteral("a")), BtnIncluir->parentWidget());
    BtnMarcados->setObjectName(QStringLiteral("BtnMarcados"));
    BtnMarcados->setToolTip(QStringLiteral("Abre a tela de seleção de registros"));
    BtnFiltrarEspecial = new QPushButton(QStringLiteral("Fi&ltrar"), BtnIncluir->parentWidget());
    BtnFiltrarEspecial->setObjectName(QStringLiteral("BtnFiltrarEspecial"));
    MarcarFiltroEspecial(BtnFiltrarEspecial);
    for (QPushButton *b : {BtnFiltrarEspecial, BtnMarcados}) {
        b->setFocusPolicy(Qt::NoFocus);
        // Each button goes in at the front, so the last of the loop ends up leftmost: BtnMarcados
        // comes before BtnFiltrarEspecial.
        if (auto *barra = qobject_cast<QHBoxLayout *>(BtnIncluir->parentWidget()->layout()))
            barra->insertWidget(0, b);
    }
    connect(BtnMarcados, &QPushButton::clicked, this, Seguro([this] { BtnMarcadosClick(); }));
    connect(BtnFiltrarEspecial, &QPushButton::clicked, this, Seguro([this] { BtnFiltrarEspecialClick(); }));

    BtnDocumentos = new QPushButton(QStringLiteral("&Documentos"), EdtPesquisa->parentWidget());
    BtnDocumentos->setObjectName(QStringLiteral("BtnDocumentos"));
    BtnDocumentos->setFocusPolicy(Qt::NoFocus);
    EdtPesquisa->parentWidget()->layout()->addWidget(BtnDocumentos);
    connect(BtnDocumentos, &QPushButton::clicked, this, Seguro([this] { BtnDocumentosClick(); }));
    BtnRelatorio->show();
    connect(BtnRelatorio, &QPushButton::clicked, this, Seguro([this] { BtnRelatorioClick(); }));

    BtnExcluirLocacoes = new QPushButton(QStringLiteral("&Excluir"), BtnIncluir->parentWidget());
    BtnExcluirLocacoes->setObjectName(QStringLiteral("BtnExcluirLocacoes"));
    BtnExcluirLocacoes->setToolTip(QStringLiteral("Enviar para o arquivo morto"));
    BtnExcluirLocacoes->setFocusPolicy(Qt::NoFocus);
    BtnIncluir->parentWidget()->layout()->addWidget(BtnExcluirLocacoes);
    // The base class's delete button gives way to the one above, which sends the contract to the
    // archive instead.
    BtnExcluir->hide();
    connect(BtnExcluirLocacoes, &QPushButton::clicked, this, Seguro([this] { BtnExcluirLocacoesClick(); }));
    return linha;
}

// Links a button to its row of the table. The handler keeps a reference to the row, so only rows
// of the static table may be passed, never a temporary one.
void TFrm_Cad_Locacoes::botaoDialogo(const DialogoLocacao &dialogo, QPushButton *b)
{
    if (dialogo.dica)
        b->setToolTip(QString::fromUtf8(dialogo.dica));
    BotoesDialogos.insert(QString::fromLatin1(dialogo.botao), b);
    connect(b, &QPushButton::clicked, this, Seguro([this, &dialogo] { AbrirDialogo(dialogo); }));
}

// Sets texts, visibility and enabling of the actions from the record, the user's rights and the
// windows registered. It only reads data, so it can be called at any moment, even while the window
// is still being built.
void TFrm_Cad_Locacoes::atualizarAcoes()
{
    const ds::ClientDataSet &d = controle().dados();
    const bool consultando = d.isActive() && d.state() == DataSetState::Browse;
    const bool comLinhas = consultando && !d.isEmpty();
    const bool leitura = controle().somenteLeitura();
    const RegistroJanelas &registro = RegistroJanelas::Principal();
    for (const DialogoLocacao &dialogo : Lancador) {
        // Missing while the controls are under construction, when signals can already lead here;
        // such a row gets its turn at a later call.
        QPushButton *b = BotoesDialogos.value(QString::fromLatin1(dialogo.botao));
        if (!b)
            continue;
        // The button inside a tab is left out because DtSrcDataChange rules its visibility.
        if (!dialogo.aba)
            b->setVisible(!(leitura && dialogo.escreve));
        const bool grupos = QLatin1String(dialogo.botao) == QLatin1String("BtnGrupos");
        // A guarantee period only for a guaranteed rent.
        const bool garantia = QLatin1String(dialogo.botao) == QLatin1String("BtnGarantiaPeriodo");
        // A dialog that is not registered keeps its button disabled. Groups also need a listed
        // contract while browsing, and the guarantee period needs the "Com Garantia" box checked,
        // which is read from the control so that an unsaved change counts.
        b->setEnabled(registro.TemJanela(QString::fromLatin1(dialogo.classe)) && (!grupos || comLinhas)
                      && (!garantia || valorDaEscolha("CBGarantia") == S));
    }
    const bool encerrada = comLinhas && !d.field(QStringLiteral("LO_DATAFIMLOCACAO")).isNull();
    // One button does both jobs: for a closed contract it offers the reactivation, and
    // BtnEncerraClick decides by the same date.
    BtnEncerra->setText(encerrada ? QStringLiteral("Reativar Locação") : QStringLiteral("Encerrar Locação"));
    BtnEncerra->setVisible(!leitura && d.isActive() && d.state() != DataSetState::Insert);
    // Reactivating needs no other window, so a closed contract enables the button even if the
    // closing dialog is not registered.
    BtnEncerra->setEnabled(encerrada || registro.TemJanela(QStringLiteral("TFrm_EncerraLocacao")));
    BtnReajusteAutomatico->setEnabled(consultando && registro.TemJanela(QStringLiteral("TFrm_FiltroReajuste")));
    // Only a contract already adjusted has a history to show.
    BtnReajusteHistorico->setEnabled(registro.TemJanela(QStringLiteral("TFrm_ReajusteHistorico"))
                                     && !QString(EdtDataReajuste->text()).remove(u'/').trimmed().isEmpty());
    BtnExcluirLocacoes->setVisible(!leitura);
    BtnExcluirLocacoes->setEnabled(comLinhas);
    BtnDocumentos->setEnabled(comLinhas && registro.TemJanela(QStringLiteral("TFrm_Documentos"))
                              && GeradorRegistrado(QStringLiteral("L")));
    BtnRelatorio->setEnabled(registro.TemJanela(QStringLiteral("TFrm_GeradorRelatorios")));
    // Both replace the rows of the list, so they are open when there is no list yet or while
    // browsing, but not during an edit.
    BtnMarcados->setEnabled(!d.isActive() || consultando);
    BtnFiltrarEspecial->setEnabled(!d.isActive() || consultando);
}

// Tells the user itself when there is no contract, so a caller only has to return.
bool TFrm_Cad_Locacoes::comRegistro(const QString &mensagem)
{
    const ds::ClientDataSet &d = controle().dados();
    if (d.isActive() && !d.isEmpty())
        return true;
    Dialogos::MessageDlg(mensagem, Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
    return false;
}

// Opens the dialog of one launcher row: right to write, the checks asked for, creation, the values
// handed over, and what follows the closing. Each refusal returns before the dialog is created, so
// nothing has to be undone.
void TFrm_Cad_Locacoes::AbrirDialogo(const DialogoLocacao &dialogo)
{
    const RegistroJanelas::Fabrica fabrica = RegistroJanelas::Principal().FabricaDe(QString::fromLatin1(dialogo.classe));
    if (!fabrica || (dialogo.escreve && !controle().podeAlterar()))
        return;
    ds::ClientDataSet &d = controle().dados();
    const auto recusa = [](const char *mensagem) {
        Dialogos::MessageDlg(QString::fromUtf8(mensagem), Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
    };
    switch (dialogo.antes) {
    case Antes::Nada:
        break;
    case Antes::Editar:
        // The dialog opens with the record already under edit, and the record stays so after it
        // closes; saving or cancelling is left to the user.
        if (!editando(d))
            d.edit();
        break;
    case Antes::Reajuste:
        if (semDireitoReajuste())
            return;
        // The adjustment also needs a listed contract. The right is tested first, so a user
        // without it is not asked to select one.
        [[fallthrough]];
    case Antes::Registro:
        if (!comRegistro(SelecioneParaAviso))
            return;
        break;
    case Antes::Gravado:
    case Antes::GravadoComRegistro:
        if (editando(d)) {
            recusa(dialogo.seEditando);
            return;
        }
        // The two cases share the refusal during an edit; only this one goes on to ask for a
        // contract.
        if (dialogo.antes == Antes::GravadoComRegistro && !comRegistro(QString::fromUtf8(dialogo.semRegistro)))
            return;
        break;
    }
    std::unique_ptr<QWidget> janela;
    {
        // The busy panel covers just the creation of the dialog. The block ends before exec, so
        // the panel does not stay behind the open dialog; rows without a busy text pass none.
        const PainelOcupado ocupado(pnBuscandoRegistros, pnBuscandoRegistrosInterior, QString::fromUtf8(dialogo.ocupado));
        janela.reset(fabrica(this));
    }
    // Only a dialog can be run and waited for; any other kind of window is dropped here by the
    // pointer that owns it.
    auto *caixa = qobject_cast<QDialog *>(janela.get());
    if (!caixa)
        return;
    // After the creation and before exec, so the dialog finds its values when it opens.
    if (dialogo.dar)
        dialogo.dar(*caixa, d);
    caixa->exec();
    switch (dialogo.depois) {
    case Depois::Nada:
        break;
    case Depois::Atualizar:
        // Reading again in the middle of an edit could lose what the user typed, so it happens
        // only while browsing.
        if (d.state() == DataSetState::Browse)
            d.refresh();
        break;
    case Depois::LocatariosSecundarios:
        TSLocatariosSecundariosShow();
        break;
    }
}

void TFrm_Cad_Locacoes::BtnEncerraClick()
{
    if (!comRegistro(QStringLiteral("Por favor, selecione uma locação antes de efetuar o encerramento!")))
        return;
    // An end date turns this click into a reactivation, in agreement with the text that
    // atualizarAcoes puts on the button.
    if (!controle().dados().field(QStringLiteral("LO_DATAFIMLOCACAO")).isNull()) {
        ReativarLocacao();
        return;
    }
    const RegistroJanelas::Fabrica fabrica = RegistroJanelas::Principal().FabricaDe(QStringLiteral("TFrm_EncerraLocacao"));
    if (!fabrica)
        return;
    // Taken before the dialog runs, because the current record may be another one by the time it
    // closes.
    const int imovel = controle().dados().field(QStringLiteral("LO_IMOVEL")).asInteger();
    {
        std::unique_ptr<QWidget> janela(fabrica(this));
        if (auto *caixa = qobject_cast<QDialog *>(janela.get()))
            caixa->exec();
    }
    OferecerImovelNoSite(imovel);
}

// Reopens a closed contract by clearing its end date and its terminated mark. Entries created by a
// termination are not removed; the user is only told to look them over.
void TFrm_Cad_Locacoes::ReativarLocacao()
{
    ds::ClientDataSet &d = controle().dados();
    // Found out before the fields change: the mark is set to "N" a few lines below, and after that
    // the question could no longer be answered.
    const bool rescisao = d.field(QStringLiteral("LO_CONTRATORESCINDIDO")).asString() == S
                          && TemLancamentosRescisao(m_dm.SQLConnect(), d.field(QStringLiteral("LO_CODIGO")).asInteger());
    if (!editando(d))
        d.edit();
    d.field(QStringLiteral("LO_DATAFIMLOCACAO")).clear();
    d.field(QStringLiteral("LO_CONTRATORESCINDIDO")).setValue(QStringLiteral("N"));
    d.post();
    // If the change was not stored, the success message must not appear; the record stays as it is
    // for the user to settle.
    if (d.state() != DataSetState::Browse || d.changeCount() > 0)
        return;
    DtSrcDataChange();
    Dialogos::MessageDlg(rescisao ? QStringLiteral("Locação reativada com sucesso!\r\rRevise os lançamentos desta locação pois existem "
                                                   "lançamentos de recisão deste contrato gerados no sistema!")
                                  : QStringLiteral("Locação reativada com sucesso!"),
                         Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
}

// Offers to publish a property on the site. Nothing is asked if the property does not exist or if
// one of the three columns holds anything but "N", an empty value included.
void TFrm_Cad_Locacoes::OferecerImovelNoSite(int imovel)
{
    SqlQuery q(m_dm.SQLConnect());
    q.setSql(QStringLiteral("select IM_SITESITUACAO, IM_SITENORMAL, IM_OFERTA_VENDA from IMOVEIS where IM_CODIGO = :PIMOVEL"));
    q.setParam(QStringLiteral("PIMOVEL"), imovel);
    q.open();
    if (q.eof())
        return;
    for (const char *coluna : {"IM_SITESITUACAO", "IM_SITENORMAL", "IM_OFERTA_VENDA"})
        if (q.asString(QString::fromLatin1(coluna)) != QLatin1String("N"))
            return;
    if (Dialogos::MessageBox(QStringLiteral("Deseja incluir este imóvel no site?"), QStringLiteral("Velq"),
                             Dialogos::MB_YESNO | Dialogos::MB_ICONQUESTION)
        != Dialogos::Sim)
        return;
    SqlQuery oferta(m_dm.SQLConnect());
    // Sets IM_SITENORMAL to 'S', so the test above fails the next time and the same property is
    // not offered again.
    oferta.setSql(QStringLiteral("update IMOVEIS set IM_SITENORMAL = 'S', IM_SITESITUACAO = 'N', IM_OFERTA_LOCACAO = 'S' where IM_CODIGO = :PIMOVEL"));
    oferta.setParam(QStringLiteral("PIMOVEL"), imovel);
    oferta.execSql();
}

// Goes through the button, so the right to write and the state of the record, which rule its
// visibility and enabling, protect this way in as well.
void TFrm_Cad_Locacoes::clicarExcluir()
{
    if (BtnExcluirLocacoes->isVisible() && BtnExcluirLocacoes->isEnabled())
        BtnExcluirLocacoes->click();
}

// Sends the current contract to the archive: it marks the contract as archived, frees its
// property, reads the list again and offers the transfer of its entries. The codes are copied
// first, since the current record changes along the way.
void TFrm_Cad_Locacoes::BtnExcluirLocacoesClick()
{
    ds::ClientDataSet &d = controle().dados();
    if (!d.isActive() || d.isEmpty() || !controle().podeAlterar())
        return;
    const bool emVigor = d.field(QStringLiteral("LO_DATAFIMLOCACAO")).isNull();
    const int locacao = d.field(QStringLiteral("LO_CODIGO")).asInteger();
    const int imovel = d.field(QStringLiteral("LO_IMOVEL")).asInteger();
    // The offer concerns the archived contract's property, whichever
    // contract the list shows afterwards.
    const auto fim = qScopeGuard([this, imovel] {
        NovaLocacao = false;
        AtualizarBotoes();
        atualizarAcoes();
        // Wrapped because it runs while a guard is being destroyed, where an exception that got
        // out would end the program.
        Seguro([this, imovel] { OferecerImovelNoSite(imovel); })();
    });
    if (Dialogos::MessageDlg(QStringLiteral("Deseja realmente enviar esta locação para o arquivo morto?")
                                 + (emVigor ? QStringLiteral("\rAtenção, locação não encontra-se encerrada.") : QString()),
                             Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao)
        != Dialogos::Sim)
        return;
    // Shares, contract and property together; the status after the commit.
    const QSqlDatabase db = m_dm.SQLConnect();
    {
        Transacao transacao(db);
        // A contract still running takes the participants of its property along, and the update
        // below also stores the owner listed with it. Both go in the same transaction, so the
        // archive never holds a contract with only one of them.
        if (emVigor)
            CopiarParticipantesImovel(db, locacao, imovel);
        SqlQuery arquiva(db);
        arquiva.setSql(emVigor ? QStringLiteral("update LOCACOES set LO_EXCLUIDA = 'S', LO_PROPRIETARIO = :PDONO where LO_CODIGO = :PLOCACAO")
                               : QStringLiteral("update LOCACOES set LO_EXCLUIDA = 'S' where LO_CODIGO = :PLOCACAO"));
        // The owner's parameter exists only in the SQL used for a running contract, so it is set
        // under the same condition.
        if (emVigor)
            arquiva.setParam(QStringLiteral("PDONO"), d.field(QStringLiteral("CL_CODIGO_1")).value());
        arquiva.setParam(QStringLiteral("PLOCACAO"), locacao);
        arquiva.execSql();
        SqlQuery livre(db);
        // The property becomes free whatever state it had before, as the contract that held it
        // leaves the registry.
        livre.setSql(QStringLiteral("update IMOVEIS set IM_ESTADO = 'D' where IM_CODIGO = :PIMOVEL"));
        livre.setParam(QStringLiteral("PIMOVEL"), imovel);
        livre.execSql();
        transacao.commit();
    }
    if (m_dm.AtualizarStatusImovel)
        m_dm.AtualizarStatusImovel(imovel);
    // The archived contract leaves the list here and another record becomes the current one. From
    // this point the code uses the saved numbers, never the dataset's fields.
    d.refresh();
    PageControl1->setCurrentWidget(d.recordCount() == 1 ? TSCadastro : TSConsulta);
    if (const auto transferencia = RegistroJanelas::Principal().FabricaDe(QStringLiteral("Tfrm_Transfere_Lancamento_LocacaoParaImovel"))) {
        std::unique_ptr<QWidget> janela(transferencia(this));
        if (auto *caixa = qobject_cast<QDialog *>(janela.get())) {
            // Contract and property go in as properties before exec, so the dialog does not depend
            // on the record now shown in the list.
            caixa->setProperty("locacao", locacao);
            caixa->setProperty("imovel", imovel);
            caixa->exec();
        }
    }
    Dialogos::MessageBox(QStringLiteral("Registro enviado para o arquivo morto com sucesso."), QStringLiteral("Atenção (Envio para Arquivo Morto)"),
                         Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
}

// Adjusts only the current contract. The refusals come in order: the right, the window's
// registration, a listed contract.
void TFrm_Cad_Locacoes::BtnReajusteAutomaticoClick()
{
    if (semDireitoReajuste())
        return;
    const RegistroJanelas::Fabrica fabrica = RegistroJanelas::Principal().FabricaDe(QStringLiteral("TFrm_FiltroReajuste"));
    if (!fabrica || !comRegistro(SelecioneParaAviso))
        return;
    pnBuscandoRegistrosInterior->setText(QStringLiteral("CALCULANDO REAJUSTE DA LOCAÇÃO..."));
    pnBuscandoRegistros->show();
    const auto esconde = qScopeGuard([this] { pnBuscandoRegistros->hide(); });
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The window is created but never shown; it only lends its ReajustarLocacao method. The method
    // is called by name, so a change of its name or parameter is not noticed by the compiler and
    // shows up only at run time.
    std::unique_ptr<QWidget> filtro(fabrica(this));
    if (filtro)
        QMetaObject::invokeMethod(filtro.get(), "ReajustarLocacao", Q_ARG(int, controle().dados().field(QStringLiteral("LO_CODIGO")).asInteger()));
}

void TFrm_Cad_Locacoes::BtnReajusteHistoricoClick()
{
    if (!comRegistro(SelecioneParaAviso))
        return;
    const int locacao = controle().dados().field(QStringLiteral("LO_CODIGO")).asInteger();
    // The contract's number is copied into the callback, which receives the window and sets the
    // property on it; a later change of record does not alter which history is shown.
    ExecucaoAcoes::ExecutarAcaoPreparando(QStringLiteral("Op_ReajusteHistorico"), QStringLiteral("TFrm_ReajusteHistorico"),
                                          [locacao](QWidget *historico) { historico->setProperty("locacao", locacao); });
}

// ---------------------------------------------------------------- documents and user reports

void TFrm_Cad_Locacoes::BtnDocumentosClick()
{
    const ds::ClientDataSet &d = controle().dados();
    if (!d.isActive() || d.isEmpty() || d.field(QStringLiteral("LO_CODIGO")).isNull()) {
        Dialogos::MessageDlg(QStringLiteral("Por Favor, selecione uma locação antes de gerar documentos!"), Dialogos::Tipo::Informacao,
                             Dialogos::BotaoOk);
        return;
    }
    AbrirGeradorDoRegistro(this, m_dm.SQLConnect(),
                           {QStringLiteral("L"), QStringLiteral("LOCACAO"),
                            QStringLiteral("Não existe nenhum modelo de documento cadastrado para utilizar dados das locações!"),
                            QStringLiteral("LOCACOESDOCS"), QStringLiteral("LD_LOCACAO")},
                           d.field(QStringLiteral("LO_CODIGO")).value());
}

// The user reports of the group "LOCACOES" over the contracts as listed.
void TFrm_Cad_Locacoes::BtnRelatorioClick()
{
    if (!BtnRelatorio->isEnabled())
        return;
    relusr::ConjuntoColocado lista = relusr::ConjuntoDaLista(QStringLiteral("Locacoes"), m_dm.cds_locacoes);
    // Passes on the order the user gave the list, so the report comes out in the same sequence.
    lista.ordem = controle().dados().indexFieldNames();
    relusr::AbrirGeradorRelatorios(this, m_dm.SQLConnect(), relusr::AberturaDoCadastro(QStringLiteral("LOCACOES"), lista));
}

// ---------------------------------------------------------------- selection and special filter

void TFrm_Cad_Locacoes::BtnMarcadosClick()
{
    ExecutarSelecao(*m_selecao, QStringLiteral("LOCACOES"), QStringLiteral("LO.LO_CODIGO"));
}

void TFrm_Cad_Locacoes::BtnFiltrarEspecialClick()
{
    TFrm_FiltroLocacoesEspecial filtro(this);
    AplicarFiltroEspecial(filtro);
}

// ---------------------------------------------------------------- fees, net amounts, collection

void TFrm_Cad_Locacoes::montarTaxasECobranca()
{
    // Works on the form that preencher gave the tab, so it has to run after it. Rows are placed
    // relative to ones already there, which makes the order of the insertions below matter.
    auto *geral = qobject_cast<QFormLayout *>(TSGeral->layout());
    // For the calculated amounts: nothing can be typed in them and the Tab key skips them.
    const auto somenteLeitura = [this](const char *nome) {
        auto *e = new QLineEdit(TSGeral);
        e->setObjectName(QString::fromLatin1(nome));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        return e;
    };
    LbDescBonif = new QLabel(TSGeral);
    LbDescBonif->setObjectName(QStringLiteral("LbDescBonif"));
    LbDescBonif->hide();
    // The last row is the fee at this point, so the label lands just under the bonus rate: the
    // form has rows 0 to 7, it enters as 7 and the fee moves to 8.
    geral->insertRow(geral->rowCount() - 1, QString(), LbDescBonif);
    LblDescontoOutros = new QLabel(TSGeral);
    LblDescontoOutros->setObjectName(QStringLiteral("LblDescontoOutros"));
    int linhaValor = 0;
    QFormLayout::ItemRole papel;
    // The row of the rent is asked for instead of assumed, because the insertion above has already
    // moved part of the form.
    geral->getWidgetPosition(EdtValor, &linhaValor, &papel);
    geral->insertRow(linhaValor + 1, QStringLiteral("Desconto"), LblDescontoOutros);
    EdtBonifValor = edit(TSGeral, "EdtBonifValor", DtSrc, "LO_DESCONTOVALOR");
    geral->insertRow(geral->rowCount() - 1, QStringLiteral("Bonificação (R$)"), EdtBonifValor);
    // The edit was created after the fee's, so by default Tab would reach it later than its place
    // on screen suggests.
    QWidget::setTabOrder(EdtBonif, EdtBonifValor);
    EdtTaxaValor = edit(TSGeral, "EdtTaxaValor", DtSrc, "LO_TAXAADMVALOR");
    geral->addRow(QStringLiteral("Taxa Adm. (R$)"), EdtTaxaValor);
    CBTaxa = new QCheckBox(QStringLiteral("Utilizar taxa do cadastro do Imóvel"), TSGeral);
    CBTaxa->setObjectName(QStringLiteral("CBTaxa"));
    ds::FieldBinding::ligar(CBTaxa, DtSrc, QStringLiteral("LO_TAXASIMOVEL"));
    geral->addRow(CBTaxa);
    EdtValorComissao = somenteLeitura("EdtValorComissao");
    geral->addRow(QStringLiteral("Comissão (R$)"), EdtValorComissao);
    EdtPercentualComissao = somenteLeitura("EdtPercentualComissao");
    geral->addRow(QStringLiteral("Comissão (%)"), EdtPercentualComissao);
    EdtLiquido = somenteLeitura("EdtLiquido");
    geral->addRow(QStringLiteral("Líquido Proprietário"), EdtLiquido);

    linhaCodigo(TSGeral, geral, DtSrc, "Índice", "LO_INDICE", EdtCodIndice, "EdtCodIndice", EdtIndice, "EdtIndice", BtnCadIndice, "BtnCadIndice");
    EdtDataReajuste = edit(TSGeral, "EdtDataReajuste", DtSrc, "LO_ULTIMOREAJUSTE");
    btnAlterarDataReajuste = new QPushButton(QStringLiteral("ALTERAR DATA"), TSGeral);
    btnAlterarDataReajuste->setObjectName(QStringLiteral("btnAlterarDataReajuste"));
    btnAlterarDataReajuste->setAutoDefault(false);
    auto *reajuste = new QHBoxLayout;
    reajuste->addWidget(EdtDataReajuste);
    reajuste->addWidget(btnAlterarDataReajuste);
    geral->addRow(QStringLiteral("Último Reajuste"), reajuste);
    connect(btnAlterarDataReajuste, &QPushButton::clicked, this, Seguro([this] { btnAlterarDataReajusteClick(); }));
    // The history button depends on the date shown, so it is reviewed as the text changes. A mask
    // with only its slashes counts as an empty date there.
    connect(EdtDataReajuste, &QLineEdit::textChanged, this, [this] { atualizarAcoes(); });

    // The amount rules, in the order the user leaves the edits.
    const std::pair<QLineEdit *, TaxaDigitada> taxas[] = {{EdtBonif, TaxaDigitada::DescontoPercentual},
                                                          {EdtBonifValor, TaxaDigitada::DescontoValor},
                                                          {EdtTaxa, TaxaDigitada::TaxaPercentual},
                                                          {EdtTaxaValor, TaxaDigitada::TaxaValor}};
    for (const auto &[e, digitada] : taxas)
        connect(e, &QLineEdit::editingFinished, this, Seguro([this, digitada] { taxaDigitada(int(digitada)); }));
    // The text also changes when the binding loads another contract, so the net amount follows the
    // record without a link of its own.
    for (QLineEdit *e : {EdtValor, EdtValorOriginal})
        connect(e, &QLineEdit::textChanged, this, [this] { Seguro([this] { CalcularLiquidoProprietario(); })(); });
    connect(CBTaxa, &QCheckBox::clicked, this, Seguro([this] { CBTaxaClick(); }));

    auto *cobranca = qobject_cast<QFormLayout *>(TSValores->layout());
    connect(EdtDiaBase, &QLineEdit::editingFinished, this, Seguro([this] {
                conferirDia(EdtDiaBase, false, QStringLiteral("Dia Base informado inválido! Por favor informe um dia entre 01 e 28."));
            }));
    // The owner's pay day may stay empty, and no message is given here; an invalid day just brings
    // the focus back.
    connect(EdtPgtoProp, &QLineEdit::editingFinished, this, Seguro([this] { conferirDia(EdtPgtoProp, true, {}); }));
    montarEscolhas();
    // The box and the panel sought here by name are made by montarEscolhas, which therefore has to
    // run first.
    auto *conta = qobject_cast<QFormLayout *>(findChild<QWidget *>(QStringLiteral("GbDadosConta"))->layout());
    auto *cheque = qobject_cast<QFormLayout *>(findChild<QWidget *>(QStringLiteral("PnlCheque"))->layout());
    linhaCodigo(conta->parentWidget(), conta, DtSrc, "Banco", "LO_BANCO", EdtCodBanco, "EdtCodBanco", EdtBanco, "EdtBanco", BtnBAnco, "BtnBAnco");
    linhaCodigo(cheque->parentWidget(), cheque, DtSrc, "Banco do Cheque", "LO_CHEQUEBANCO", EdtChequeBanco, "EdtChequeBanco", EdtChequeBancoNome,
                "EdtChequeBancoNome", BtnChequeBanco, "BtnChequeBanco");
    MostrarNomeDoCodigo(*this, EdtIndice, "ID_INDICE");
    MostrarNomeDoCodigo(*this, EdtBanco, "BN_DESCRICAO");
    // The record carries two bank names. This is the cheque's, under the second name of the
    // column; the account's bank uses BN_DESCRICAO.
    MostrarNomeDoCodigo(*this, EdtChequeBancoNome, "BN_DESCRICAO_1");

    // Where letters and slips go: the property, the tenant or another address.
    RGEndereco = new QButtonGroup(TSValores);
    RGEndereco->setObjectName(QStringLiteral("RGEndereco"));
    auto *endereco = new QHBoxLayout;
    int id = 0;
    for (const char *texto : {"&Imóvel", "&Locatário", "&Outro"}) {
        auto *r = new QRadioButton(QString::fromUtf8(texto), TSValores);
        // Ids count from 0 in the order of the captions, the same order as the values I, L and O
        // bound below. "Outro" is therefore id 2, the one that enables the address button.
        RGEndereco->addButton(r, id++);
        endereco->addWidget(r);
    }
    ds::FieldBinding::ligar(RGEndereco, DtSrc, QStringLiteral("LO_ENVIOCORR"), {QStringLiteral("I"), QStringLiteral("L"), QStringLiteral("O")});
    BtnEnderecoOutro = new QPushButton(QStringLiteral("Endereço..."), TSValores);
    BtnEnderecoOutro->setObjectName(QStringLiteral("BtnEnderecoOutro"));
    BtnEnderecoOutro->setAutoDefault(false);
    endereco->addWidget(BtnEnderecoOutro);
    cobranca->addRow(QStringLiteral("Correspondência"), endereco);
    // The address button is reviewed when an option is toggled and also when the record moves,
    // since two contracts with the same option toggle nothing.
    const auto enderecoOutro = [this] { BtnEnderecoOutro->setEnabled(RGEndereco->checkedId() == 2); };
    connect(RGEndereco, &QButtonGroup::idToggled, this, enderecoOutro);
    connect(DtSrc, &ds::DataSource::scrolled, this, enderecoOutro);
    connect(DtSrc, &ds::DataSource::dataSetChanged, this, enderecoOutro);
    connect(BtnEnderecoOutro, &QPushButton::clicked, this, Seguro([this] { BtnEnderecoOutroClick(); }));

    // The chosen row's code goes to the contract's fields `campos`, its
    // name to the shown name field.
    const auto consulta = [this](const char *titulo, Cadeia *TDMSearch::*lista, QLineEdit *nome, const char *codigo, const char *descricao,
                                 QStringList campos, const char *campoNome) {
        // Captured by copy because the handler outlives this call and its parameters. As in
        // montarCadastro, the list is reached through the module only at the click.
        return Seguro([=, this] {
            if (!DMSearch)
                return;
            AbrirConsultaCodigo(*this, *DtSrc,
                                {QString::fromUtf8(titulo), DMSearch->*lista, nome,
                                 [=](const ds::DataSet &escolhido, ds::DataSet &registro) {
                                     // One code may go to several fields: the index fills both
                                     // LO_INDICE and ID_CODIGO, while the banks fill a single
                                     // field each.
                                     for (const QString &campo : campos)
                                         registro.field(campo).setValue(escolhido.field(QString::fromLatin1(codigo)).value());
                                     registro.field(QString::fromLatin1(campoNome))
                                         .setValue(escolhido.field(QString::fromLatin1(descricao)).value());
                                 }});
        });
    };
    const auto abrirIndice = consulta("INDICES - Consulta", &TDMSearch::cds_procuraindice, EdtIndice, "ID_CODIGO", "ID_INDICE",
                                      {QStringLiteral("LO_INDICE"), QStringLiteral("ID_CODIGO")}, "ID_INDICE");
    const auto abrirBanco = consulta("BANCOS - Consulta", &TDMSearch::cds_procurabanco, EdtBanco, "BN_CODIGO", "BN_DESCRICAO",
                                     {QStringLiteral("LO_BANCO")}, "BN_DESCRICAO");
    // Same list as the account's bank; only the target fields differ, so the two banks of a
    // contract do not overwrite each other.
    const auto abrirCheque = consulta("BANCOS - Consulta", &TDMSearch::cds_procurabanco, EdtChequeBancoNome, "BN_CODIGO", "BN_DESCRICAO",
                                      {QStringLiteral("LO_CHEQUEBANCO")}, "BN_DESCRICAO_1");
    connect(BtnCadIndice, &QPushButton::clicked, this, abrirIndice);
    connect(BtnBAnco, &QPushButton::clicked, this, abrirBanco);
    connect(BtnChequeBanco, &QPushButton::clicked, this, abrirCheque);
    LigarTeclasConsulta({EdtCodBanco, EdtBanco}, {}, abrirBanco);
    LigarTeclasConsulta({EdtChequeBanco, EdtChequeBancoNome}, {}, abrirCheque);
    connect(PageControl2, &QTabWidget::currentChanged, this, [this] {
        if (PageControl2->currentWidget() == TSGeral)
            Seguro([this] { TSGeralShow(); })();
    });
    // The record opens on "Locação".
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (PageControl1->currentWidget() != TSCadastro)
            return;
        // Selecting a tab that is already current sends no signal, so in that case its refresh is
        // called directly; otherwise the change of tab does it.
        if (PageControl2->currentWidget() == TSGeral)
            Seguro([this] { TSGeralShow(); })();
        else
            PageControl2->setCurrentWidget(TSGeral);
    });
}

// The collection, fine and owner-payment choices with the controls that
// follow them.
void TFrm_Cad_Locacoes::montarEscolhas()
{
    const auto caixa = [](QWidget *pai, const char *nome, const QString &titulo) {
        auto *g = new QGroupBox(titulo, pai);
        g->setObjectName(QString::fromLatin1(nome));
        return g;
    };
    const auto escolha = [this, &caixa](QWidget *pai, const char *nome) {
        // The result is used without a test, so every name passed to this helper must have its row
        // in the table.
        const EscolhaLocacao *e = std::find_if(std::begin(Escolhas), std::end(Escolhas),
                                               [nome](const EscolhaLocacao &x) { return QLatin1String(x.nome) == QLatin1String(nome); });
        QGroupBox *g = caixa(pai, e->nome, QString::fromUtf8(e->titulo));
        auto *linha = new QHBoxLayout(g);
        QButtonGroup *grupo = Radios(g, e->nome, linha, QString::fromUtf8(e->itens).split(u';'));
        // The values go in with the same order as the radio buttons made just above; a different
        // order would store the wrong letter for each option.
        ds::FieldBinding::ligar(grupo, DtSrc, QString::fromLatin1(e->campo), QString::fromLatin1(e->valores).split(u';'));
        // One click sends two signals, for the button released and for the one pressed. Acting on
        // the second alone avoids running the rules with nothing checked.
        connect(grupo, &QButtonGroup::idToggled, this, [this](int, bool marcado) {
            if (marcado)
                AplicarRegrasCampos();
        });
        return g;
    };
    const auto marca = [this](QWidget *pai, const char *nome, const char *texto, const char *campo) {
        auto *c = new QCheckBox(QString::fromUtf8(texto), pai);
        c->setObjectName(QString::fromLatin1(nome));
        ds::FieldBinding::ligar(c, DtSrc, QString::fromLatin1(campo));
        connect(c, &QCheckBox::toggled, this, [this] { AplicarRegrasCampos(); });
        return c;
    };
    const auto campo = [this](QWidget *pai, QFormLayout *f, const char *nome, const char *rotulo, const char *coluna) {
        QLineEdit *e = edit(pai, nome, DtSrc, coluna);
        f->addRow(QString::fromUtf8(rotulo), e);
        return e;
    };

    // Collection.
    auto *cobranca = qobject_cast<QFormLayout *>(TSValores->layout());
    auto *tipos = new QHBoxLayout;
    tipos->addWidget(escolha(TSValores, "RGMesVencProp"));
    tipos->addWidget(escolha(TSValores, "RGTipoCobranca"));
    cobranca->addRow(tipos);
    // Hidden by AplicarRegrasCampos unless there are several collection accounts and the contract
    // is collected by bank.
    PnlConta = caixa(TSValores, "PnlConta", QString());
    auto *contas = new QFormLayout(PnlConta);
    contas->addRow(escolha(PnlConta, "RGContaPadrao"));
    EdtContaPrincipal = new QLineEdit(PnlConta);
    EdtContaPrincipal->setObjectName(QStringLiteral("EdtContaPrincipal"));
    EdtContaPrincipal->setReadOnly(true);
    EdtContaPrincipal->setFocusPolicy(Qt::NoFocus);
    contas->addRow(QStringLiteral("Conta Principal"), EdtContaPrincipal);
    ComboContaSecundaria = new QComboBox(PnlConta);
    ComboContaSecundaria->setObjectName(QStringLiteral("ComboContaSecundaria"));
    contas->addRow(QStringLiteral("Conta Secundária"), ComboContaSecundaria);
    // "activated" comes only from the user's own choice. The selections made by code for each
    // record do not send it, so browsing never puts a contract into edit.
    connect(ComboContaSecundaria, &QComboBox::activated, this, Seguro([this] { ComboContaSecundariaChange(); }));
    cobranca->addRow(PnlConta);
    cobranca->addRow(marca(TSValores, "CBCobrarTaxa", "Cobrar Taxas Bancárias", "LO_COBRARTAXABANCARIA"));
    QGroupBox *mensagem = escolha(TSValores, "RGMensagem");
    QLineEdit *textoMensagem = edit(mensagem, "EdtMensagem", DtSrc, "LO_COBRANCAMENSAGEM");
    textoMensagem->setMaxLength(60);
    mensagem->layout()->addWidget(textoMensagem);
    cobranca->addRow(mensagem);
    auto *email = new QHBoxLayout;
    email->addWidget(marca(TSValores, "CBEmailBanco", "Banco envia boleto por e-mail", "LO_EMAILPELOBANCO"));
    QLineEdit *enderecoBanco = edit(TSValores, "EdtEmailBanco", DtSrc, "LO_EMAILPELOBANCOENDERECO");
    email->addWidget(enderecoBanco);
    cobranca->addRow(email);
    cobranca->addRow(marca(TSValores, "CBEnviarBoleto", "Enviar boleto locatário por e-mail", "LO_ENVIARBOLETOPOREMAIL"));
    auto *garantia = new QHBoxLayout;
    garantia->addWidget(marca(TSValores, "CBGarantia", "Com Garantia", "LO_GARANTIA"));
    garantia->addWidget(marca(TSValores, "CBRepassarMulta", "Repassar Juros e Multa ao Proprietário", "LO_REPASSARMULTA"));
    garantia->addStretch();
    cobranca->addRow(garantia);
    QList<QLineEdit *> processos;
    // Each pair is a check box and the number that goes with it; RegrasCampos opens the number
    // only while its box is checked.
    for (const auto &[nomeCaixa, texto, coluna, nomeEdit, colunaNumero] :
         {std::tuple{"CBProcessoExecucao", "Processo de execução judicial", "LO_PROCESSOEXECUSSAO", "EdtProcessoExecucao", "LO_PROCESSOEXECUSSAONUMERO"},
          std::tuple{"CBProcessoSinistro", "Processo de sinistro", "LO_PROCESSOSINISTRO", "EdtProcessoSinistro", "LO_PROCESSOSINISTRONUMERO"}}) {
        auto *linha = new QHBoxLayout;
        linha->addWidget(marca(TSValores, nomeCaixa, texto, coluna));
        processos << edit(TSValores, nomeEdit, DtSrc, colunaNumero);
        linha->addWidget(processos.last());
        cobranca->addRow(linha);
    }
    // Leaving these checks the day base again, as leaving the day base does.
    for (QLineEdit *e : processos + QList<QLineEdit *>{enderecoBanco})
        connect(e, &QLineEdit::editingFinished, this, Seguro([this] {
                    conferirDia(EdtDiaBase, false, QStringLiteral("Dia Base informado inválido! Por favor informe um dia entre 01 e 28."));
                }));

    // The fine for late tenants.
    auto *multa = new QVBoxLayout(TSCalculoMulta);
    multa->addWidget(escolha(TSCalculoMulta, "RGAplicar"));
    // Visible only with the personalised calculation ("P"); with the general settings the
    // contract's own fine has nothing to decide.
    QGroupBox *gbMulta = caixa(TSCalculoMulta, "GbMulta", QStringLiteral("Cálculo da Multa para Inquilino em Atraso"));
    auto *fMulta = new QFormLayout(gbMulta);
    fMulta->addRow(escolha(gbMulta, "RGMultaForma"));
    campo(gbMulta, fMulta, "EdtMultaPerc", "Multa (%)", "LO_MULTAPERC");
    campo(gbMulta, fMulta, "EdtMultaDias", "Após (dias)", "LO_MULTADIAS");
    campo(gbMulta, fMulta, "EdtMultaPercDia", "Multa ao dia (%)", "LO_MULTAPERCDIA");
    fMulta->addRow(marca(gbMulta, "CBMultaAoDia", "até o limite de", "LO_MULTAAODIA"));
    campo(gbMulta, fMulta, "EdtMultaLimite", "Limite (dias)", "LO_MULTALIMITE");
    campo(gbMulta, fMulta, "EdtJurosMora", "Juros de Mora (%)", "LO_JUROSMORA");
    campo(gbMulta, fMulta, "EdtJurosAteDia", "a cada (dias)", "LO_JUROSATEDIA");
    fMulta->addRow(marca(gbMulta, "CBCarenciaJuros", "Carência de juros", "LO_CARENCIAJUROS"));
    campo(gbMulta, fMulta, "EdtCarenciaDias", "Dias de carência", "LO_CARENCIAJUROS_DIAS");
    multa->addWidget(gbMulta);
    multa->addStretch();

    // How the owner is paid.
    auto *pagamento = new QVBoxLayout(TSFormaPagamento);
    pagamento->addWidget(escolha(TSFormaPagamento, "RGUtilizar"));
    // Holds all the payment controls of the contract, so a single rule on this panel hides them
    // when the client's own schedule is used.
    auto *programacao = new QWidget(TSFormaPagamento);
    programacao->setObjectName(QStringLiteral("PnlProgramacao"));
    auto *fProgramacao = new QFormLayout(programacao);
    fProgramacao->setContentsMargins({});
    fProgramacao->addRow(escolha(programacao, "RGTipoPagamento"));
    campo(programacao, fProgramacao, "EdtDiaPgto", "Dia Pagamento", "LO_DIAPGTO");
    QGroupBox *dadosConta = caixa(programacao, "GbDadosConta", QStringLiteral("Dados da Conta"));
    auto *fConta = new QFormLayout(dadosConta);
    campo(dadosConta, fConta, "EdtAgencia", "Agência", "LO_AGENCIA");
    campo(dadosConta, fConta, "EdtConta", "Conta", "LO_CONTA");
    campo(dadosConta, fConta, "EdtTitular", "Titular", "LO_TITULARCONTA");
    fConta->addRow(escolha(dadosConta, "RGContaTipo"));
    fProgramacao->addRow(dadosConta);
    QGroupBox *carteira = caixa(programacao, "GbCarteira", QStringLiteral("Pagamento em Carteira"));
    auto *fCarteira = new QVBoxLayout(carteira);
    fCarteira->addWidget(escolha(carteira, "RGForma"));
    auto *pnlCheque = new QWidget(carteira);
    pnlCheque->setObjectName(QStringLiteral("PnlCheque"));
    auto *fCheque = new QFormLayout(pnlCheque);
    fCheque->setContentsMargins({});
    campo(pnlCheque, fCheque, "EdtChequeNome", "Nominal a", "LO_CHEQUENOME");
    fCheque->addRow(marca(pnlCheque, "CBDividir", "Dividir em vários cheques", "LO_TIPOPGTOCARTEIRADIVIDIR"));
    campo(pnlCheque, fCheque, "EdtChequeQuant", "Quantidade", "LO_TIPOPGTOCARTEIRADIVIDIRQUANT");
    fCarteira->addWidget(pnlCheque);
    fProgramacao->addRow(carteira);
    pagamento->addWidget(programacao);
    pagamento->addStretch();

    // Moving between two contracts with equal choices toggles no button, yet the secondary account
    // may differ, so the rules also run with the movement of the record.
    connect(DtSrc, &ds::DataSource::scrolled, this, [this] { AplicarRegrasCampos(); });
    connect(DtSrc, &ds::DataSource::dataSetChanged, this, [this] { AplicarRegrasCampos(); });
    connect(PageControl2, &QTabWidget::currentChanged, this, [this] {
        if (PageControl2->currentWidget() == TSValores)
            Seguro([this] { TSValoresShow(); })();
    });
}

// Reads the choice from the controls and not from the dataset, so a change not yet saved counts at
// once. A check box gives "S" or "N"; a group gives the value at the checked button's position.
// With no button checked the id is -1 and the result is an empty text, which fits none of the
// rules.
QString TFrm_Cad_Locacoes::valorDaEscolha(const char *nome) const
{
    if (const auto *c = findChild<QCheckBox *>(QString::fromLatin1(nome)))
        return c->isChecked() ? S : QStringLiteral("N");
    const auto *grupo = findChild<QButtonGroup *>(QString::fromLatin1(nome));
    for (const EscolhaLocacao &e : Escolhas)
        if (grupo && QLatin1String(e.nome) == QLatin1String(nome))
            return QString::fromLatin1(e.valores).split(u';').value(grupo->checkedId());
    return {};
}

// Applies the whole table of rules and then the account panel, which also depends on the
// configuration. Running it again with nothing changed has no further effect, so every signal may
// simply call it.
void TFrm_Cad_Locacoes::AplicarRegrasCampos()
{
    for (const RegraCampo &r : RegrasCampos) {
        const bool vale = valorDaEscolha(r.escolha) == QLatin1String(r.valor);
        auto *w = findChild<QWidget *>(QString::fromLatin1(r.controle));
        if (!w)
            continue;  // still being built
        if (r.mostra)
            w->setVisible(vale);
        else
            w->setEnabled(vale);
    }
    // The account controls are made halfway through montarEscolhas; a signal that arrives before
    // then has to stop here.
    if (!ComboContaSecundaria)
        return;
    PnlConta->setVisible(configuracao("CF_COBRANCAMAISBANCOS") == S && valorDaEscolha("RGTipoCobranca") == QLatin1String("B"));
    // Whatever tab is shown, so a save never takes another contract's account.
    SelecionarContaSecundaria();
    atualizarAcoes();
}

void TFrm_Cad_Locacoes::TSValoresShow()
{
    AplicarRegrasCampos();
}

// Lists the accounts that generate collection. Each item shows code, bank, agency and account, and
// keeps the code as its data, which is the value stored in the contract.
void TFrm_Cad_Locacoes::PreencherContasSecundarias()
{
    ComboContaSecundaria->clear();
    SqlQuery q(m_dm.SQLConnect());
    q.setSql(QStringLiteral("select CC_CODIGO, CC_COBRANCACODIGOBANCO, CC_COBRANCACODIGOAGENCIA, CC_COBRANCABANCONUMEROCONTA "
                            "from CONFIGURACOES_COBRANCA where CC_GERARCOBRANCA = 'S' order by CC_CODIGO"));
    for (q.open(); !q.eof(); q.next())
        ComboContaSecundaria->addItem(q.asString(QStringLiteral("CC_CODIGO")) + QStringLiteral("  -  ") + q.asString(QStringLiteral("CC_COBRANCACODIGOBANCO"))
                                          + QStringLiteral(" - ") + q.asString(QStringLiteral("CC_COBRANCACODIGOAGENCIA")) + QStringLiteral(" - ")
                                          + q.asString(QStringLiteral("CC_COBRANCABANCONUMEROCONTA")),
                                      q.value(0).toInt());
    // The combo selects the first item by itself as it is filled. This clears that, so no account
    // seems chosen when there is no contract to take it from.
    ComboContaSecundaria->setCurrentIndex(-1);
    SelecionarContaSecundaria();
}

void TFrm_Cad_Locacoes::SelecionarContaSecundaria()
{
    const ds::ClientDataSet &d = controle().dados();
    if (configuracao("CF_COBRANCAMAISBANCOS") != S || !d.isActive() || d.isEmpty())
        return;
    const ds::Field &codigo = d.field(QStringLiteral("LO_CONTASECUNDARIA_CODIGO"));
    // A contract without an account gets the first of the list proposed. A code that is no longer
    // listed gives -1 and an empty combo, and gravar then asks for an account before it saves.
    ComboContaSecundaria->setCurrentIndex(codigo.isNull() ? 0 : ComboContaSecundaria->findData(codigo.asInteger()));
}

void TFrm_Cad_Locacoes::ComboContaSecundariaChange()
{
    ds::ClientDataSet &d = controle().dados();
    const QVariant codigo = ComboContaSecundaria->currentData();
    ds::Field &conta = d.field(QStringLiteral("LO_CONTASECUNDARIA_CODIGO"));
    // Nothing is done for an empty item, for the account the contract already has or for a user
    // who may not write; so picking the same account again does not start an edit.
    if (!codigo.isValid() || (!conta.isNull() && conta.asInteger() == codigo.toInt()) || !controle().podeAlterar())
        return;
    if (!editando(d))
        d.edit();
    conta.setValue(codigo.toInt());
}

bool TFrm_Cad_Locacoes::outrosRamos() const
{
    return configuracao("CF_OUTROSRAMOS") == S;
}

// The alternative line of business shows the undiscounted value before the
// rent, with the discount beside it, and no bonus.
void TFrm_Cad_Locacoes::montarOutrosRamos()
{
    auto *geral = qobject_cast<QFormLayout *>(TSGeral->layout());
    const bool outros = outrosRamos();
    // Hides the whole row, its caption included, which hiding just the edit would not do.
    geral->setRowVisible(EdtValorOriginal, outros);
    LblDescontoOutros->setVisible(outros);
    if (!outros)
        return;
    // These rows are hidden only in this line of business; otherwise the method has already
    // returned and the bonus stays in use.
    for (QWidget *w : std::initializer_list<QWidget *>{EdtBonif, EdtBonifValor, LbDescBonif})
        geral->setRowVisible(w, false);
    connect(EdtValor, &QLineEdit::editingFinished, this, Seguro([this] { MostrarDescontoOutrosRamos(); }));
    connect(EdtValorOriginal, &QLineEdit::editingFinished, this, Seguro([this] {
                ds::ClientDataSet &d = controle().dados();
                // An empty rent takes the original value, so the discount starts at nothing. A
                // rent already given is left as it is.
                if (editando(d) && d.field(QStringLiteral("LO_VALOR")).isNull())
                    d.field(QStringLiteral("LO_VALOR")).setValue(d.field(QStringLiteral("LO_OUTROSRAMOS")).value());
                MostrarDescontoOutrosRamos();
            }));
}

void TFrm_Cad_Locacoes::MostrarDescontoOutrosRamos()
{
    const ds::ClientDataSet &d = controle().dados();
    if (!d.isActive() || d.isEmpty())
        return;
    LblDescontoOutros->setText(DescontoOutrosRamos(d.field(QStringLiteral("LO_OUTROSRAMOS")).asCurrency(), d.field(QStringLiteral("LO_VALOR")).asCurrency()));
}

// The discount belongs only to the alternative line of business; the purpose is checked for all of
// them.
void TFrm_Cad_Locacoes::TSCadastroShow()
{
    if (outrosRamos())
        MostrarDescontoOutrosRamos();
    MostrarFinalidade();
}

// Asks the database for the type of the property now in the field, which may have just been chosen
// and not yet saved. Without a property the box stays as it was; with a code that does not exist
// it is hidden.
void TFrm_Cad_Locacoes::MostrarFinalidade()
{
    const ds::ClientDataSet &d = controle().dados();
    if (!d.isActive() || d.isEmpty() || d.field(QStringLiteral("LO_IMOVEL")).isNull())
        return;
    SqlQuery q(m_dm.SQLConnect());
    q.setSql(QStringLiteral("select IM_TIPO from IMOVEIS where IM_CODIGO = :PIMOVEL"));
    q.setParam(QStringLiteral("PIMOVEL"), d.field(QStringLiteral("LO_IMOVEL")).value());
    q.open();
    GbFinalidade->setVisible(!q.eof() && TipoComFinalidade(q.asString(QStringLiteral("IM_TIPO"))));
}

// Cleans the special characters out of the typed auxiliary code.
void TFrm_Cad_Locacoes::DBEdit21Exit()
{
    ds::ClientDataSet &d = controle().dados();
    if (!editando(d))
        return;
    ds::Field &codigo = d.field(QStringLiteral("LO_CODIGOAUXILIAR"));
    // Written back only when the cleaning changed something, so passing through the field does not
    // count as a change to it.
    const QString limpo = TrocaCaracteresEspeciais(codigo.asString());
    if (limpo != codigo.asString())
        codigo.setValue(limpo);
}

void TFrm_Cad_Locacoes::EdtInicioCobrancaExit()
{
    ds::ClientDataSet &d = controle().dados();
    if (!editando(d))
        return;
    ds::Field &mes = d.field(QStringLiteral("LO_INICIOCOBRANCA"));
    // Starts from the text in the edit, so what the user typed is normalised even if the field
    // holds another form of it.
    mes.setValue(NormalizaReferencia(EdtInicioCobranca->text()));
}

void TFrm_Cad_Locacoes::TSGeralShow()
{
    const PainelOcupado ocupado(pnBuscandoRegistros, pnBuscandoRegistrosInterior, QStringLiteral("CARREGANDO INFORMAÇÕES..."));
    BloquearDataReajuste();
    CalcularLiquidoProprietario();
}

// Brings percentage and amount of the bonus and of the fee into agreement after one of the four
// was typed; the argument says which one, so the rule knows which side to keep.
void TFrm_Cad_Locacoes::taxaDigitada(int digitada)
{
    ds::ClientDataSet &d = controle().dados();
    if (!d.isActive() || !editando(d))
        return;
    const auto campo = [&d](const char *nome) -> ds::Field & { return d.field(QString::fromLatin1(nome)); };
    const TaxasLocacao antes{campo("LO_VALOR").asCurrency(), campo("LO_DESCONTO").asCurrency(), campo("LO_DESCONTOVALOR").asCurrency(),
                             campo("LO_TAXAADM").asCurrency(), campo("LO_TAXAADMVALOR").asCurrency()};
    const TaxasLocacao depois = RecalcularTaxas(antes, TaxaDigitada(digitada));
    const std::pair<const char *, Currency TaxasLocacao::*> campos[] = {{"LO_DESCONTO", &TaxasLocacao::desconto},
                                                                         {"LO_DESCONTOVALOR", &TaxasLocacao::descontoValor},
                                                                         {"LO_TAXAADM", &TaxasLocacao::taxa},
                                                                         {"LO_TAXAADMVALOR", &TaxasLocacao::taxaValor}};
    // Only values that really changed are written. An empty field reads as zero, so when the
    // result is zero too it stays empty instead of receiving a 0.
    for (const auto &[nome, membro] : campos)
        if (depois.*membro != antes.*membro)
            campo(nome).setValue(QVariant::fromValue(depois.*membro));
    CalcularLiquidoProprietario();
}

// Works out what the owner receives. With a rent of 1000, a bonus of 100 and the contract's fee of
// 90, the base is 900 and the net 810. With the property's fee the commission is a percentage of
// the same base, so at 10% it is 90 and the net is again 810.
void TFrm_Cad_Locacoes::CalcularLiquidoProprietario()
{
    const ds::ClientDataSet &d = controle().dados();
    const bool doImovel = CBTaxa->isChecked();
    // Done before the test for a record, so the commission edits follow the check box even when
    // there is no contract.
    for (QLineEdit *e : {EdtValorComissao, EdtPercentualComissao})
        e->setVisible(doImovel);
    if (!d.isActive() || d.isEmpty())
        return;
    // The rent less the bonus (an empty bonus is none).
    const Currency base = d.field(QStringLiteral("LO_VALOR")).asCurrency() - d.field(QStringLiteral("LO_DESCONTOVALOR")).asCurrency();
    if (!doImovel) {
        EdtLiquido->setText((base - d.field(QStringLiteral("LO_TAXAADMVALOR")).asCurrency()).toBr());
        return;
    }
    const Currency percentual = TaxaAdministracaoLocacao(m_dm, d.field(QStringLiteral("LO_CODIGO")).asString(), true);
    const Currency comissao = ValorDoPercentual(base, percentual);
    EdtLiquido->setText((base - comissao).toBr());
    EdtValorComissao->setText(comissao.toBr());
    EdtPercentualComissao->setText(percentual.toBr());
}

// Changes who sets the fee. With the property's fee the contract's own two fields are closed and,
// during an edit, set to zero, so an old value is not left behind unseen.
void TFrm_Cad_Locacoes::CBTaxaClick()
{
    const bool doImovel = CBTaxa->isChecked();
    for (QLineEdit *e : {EdtTaxa, EdtTaxaValor})
        e->setEnabled(!doImovel);
    ds::ClientDataSet &d = controle().dados();
    if (doImovel && editando(d))
        for (const char *nome : {"LO_TAXAADM", "LO_TAXAADMVALOR"})
            d.field(QString::fromLatin1(nome)).setValue(QVariant::fromValue(Currency()));
    CalcularLiquidoProprietario();
}

// Keeps the focus on a day that is not valid. It is judged by the text in the edit, and an empty
// text passes only where the caller allows it; without a record nothing is checked.
void TFrm_Cad_Locacoes::conferirDia(QLineEdit *edit, bool vazioValido, const QString &mensagem)
{
    const ds::ClientDataSet &d = controle().dados();
    if (!d.isActive() || d.isEmpty() || (vazioValido && edit->text().trimmed().isEmpty()) || DiaDoContrato(edit->text()))
        return;
    // The owner's pay day is refused with its message when it is written.
    if (!mensagem.isEmpty())
        Dialogos::MessageDlg(mensagem, Dialogos::Tipo::Erro, Dialogos::BotaoOk);
    edit->setFocus();
}

// Once a contract has recorded adjustments, the date of the last one is not to be typed freely:
// the edit is closed and coloured, and the button that opens it becomes available. Exactly one of
// the two is enabled at a time.
void TFrm_Cad_Locacoes::BloquearDataReajuste()
{
    const ds::ClientDataSet &d = controle().dados();
    // Zero stands for no contract or for one without a number yet, and the method then leaves the
    // controls as they are.
    const int locacao = d.isActive() && !d.isEmpty() ? d.field(QStringLiteral("LO_CODIGO")).asInteger() : 0;
    if (locacao == 0)
        return;
    SqlQuery q(m_dm.SQLConnect());
    q.setSql(QStringLiteral("select count(RJ_LOCACAO) from REAJUSTE where RJ_LOCACAO = :PLOCACAO"));
    q.setParam(QStringLiteral("PLOCACAO"), locacao);
    q.open();
    const bool bloqueada = q.value(0).toInt() > 0;
    EdtDataReajuste->setEnabled(!bloqueada);
    EdtDataReajuste->setStyleSheet(bloqueada ? QStringLiteral("background-color: #F8F4C0") : QString());
    btnAlterarDataReajuste->setEnabled(bloqueada);
}

void TFrm_Cad_Locacoes::btnAlterarDataReajusteClick()
{
    if (Dialogos::MessageDlg(QStringLiteral("Deseja realmente alterar a data do último reajuste manualmente?"), Dialogos::Tipo::Confirmacao,
                             Dialogos::BotaoSim | Dialogos::BotaoNao)
        != Dialogos::Sim)
        return;
    // The edit is open only for the moment: the next time the tab is shown BloquearDataReajuste
    // counts the adjustments again and closes it.
    EdtDataReajuste->setStyleSheet({});
    EdtDataReajuste->setEnabled(true);
    EdtDataReajuste->setFocus();
    btnAlterarDataReajuste->setEnabled(false);
}

void TFrm_Cad_Locacoes::BtnEnderecoOutroClick()
{
    TFrm_Cad_EnderecoCorrespondencia dialogo(this);
    dialogo.LigarLocacao(controle().dados());
    dialogo.exec();
}

// ---------------------------------------------------------------- links to other registries

void TFrm_Cad_Locacoes::montarLigacoes(QFormLayout *cabecalho, QHBoxLayout *linhaImovel, QHBoxLayout *linhaLocatario)
{
    QWidget *pai = EdtCodImovel->parentWidget();
    // The names are kept as bare pointers by the click handler, so only literals, which last as
    // long as the program, may be passed in.
    const auto botao = [this, pai](const char *nome, const char *texto, const char *dica, const char *acao, const char *classe,
                                   const char *campo) {
        auto *b = new QPushButton(QString::fromUtf8(texto), pai);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolTip(QString::fromUtf8(dica));
        connect(b, &QPushButton::clicked, this, Seguro([this, acao, classe, campo] { abrirCadastro(acao, classe, campo); }));
        return b;
    };
    Btnimovel = botao("Btnimovel", "...", "Consultar Imóvel", "Cad_Imoveis", "TFrm_Cad_Imoveis", "LO_IMOVEL");
    linhaImovel->addWidget(Btnimovel);
    Btnlocatario = botao("Btnlocatario", "...", "Consultar Locatário", "Cad_Clientes", "TFrm_Cad_Clientes", "LO_LOCATARIO");
    linhaLocatario->addWidget(Btnlocatario);
    auto *informacoes = new QHBoxLayout;
    BtnProprietario = botao("BtnProprietario", "Proprietário", "Consultar Proprietário", "Cad_Clientes", "TFrm_Cad_Clientes", "PROPRIETARIOCODIGO");
    SpeedButton1 = botao("SpeedButton1", "Condomínio", "Consultar Condomínio", "Cad_Condominios", "TFrm_Cad_Condominios", "CD_CODIGO");
    SpeedButton2 = botao("SpeedButton2", "Administradora", "Consultar Administradora", "Cad_Administradoras", "TFrm_Cad_Administradoras", "AD_CODIGO");
    SpeedButton3 = botao("SpeedButton3", "Agência", "Consultar Agência", "Cad_Agencias", "TFrm_Cad_Agencias", "AC_CODIGO");
    for (QPushButton *b : {BtnProprietario, SpeedButton1, SpeedButton2, SpeedButton3})
        informacoes->addWidget(b);
    informacoes->addStretch();
    cabecalho->addRow(QStringLiteral("Consultar"), informacoes);

    // The search bar at the bottom holds the functions and the two state panels.
    btnFuncoes = new QPushButton(QStringLiteral("Funções"), EdtPesquisa->parentWidget());
    btnFuncoes->setObjectName(QStringLiteral("btnFuncoes"));
    btnFuncoes->setFocusPolicy(Qt::NoFocus);
    EdtPesquisa->parentWidget()->layout()->addWidget(btnFuncoes);
    PnlDesocupacao = new QLabel(EdtPesquisa->parentWidget());
    PnlDesocupacao->setObjectName(QStringLiteral("PnlDesocupacao"));
    PnlDesocupacao->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    PnlDesocupacao->hide();
    EdtPesquisa->parentWidget()->layout()->addWidget(PnlDesocupacao);
    // A flat button that looks like a panel: it shows the credit status and also takes the click
    // that looks it up.
    PnlNegativado = new QPushButton(EdtPesquisa->parentWidget());
    PnlNegativado->setObjectName(QStringLiteral("PnlNegativado"));
    PnlNegativado->setFlat(true);
    PnlNegativado->setAutoFillBackground(true);
    PnlNegativado->setFocusPolicy(Qt::NoFocus);
    EdtPesquisa->parentWidget()->layout()->addWidget(PnlNegativado);
    connect(PnlNegativado, &QPushButton::clicked, this, Seguro([this] { PnlNegativadoClick(); }));
    PopupMenu1 = new QMenu(this);
    Exportaremailsparamaladireta1 = PopupMenu1->addAction(QStringLiteral("Exportar Dados para Excel..."));
    Exportaremailsparamaladireta1->setObjectName(QStringLiteral("Exportaremailsparamaladireta1"));
    connect(btnFuncoes, &QPushButton::clicked, this, [this] { PopupMenu1->popup(QCursor::pos()); });
    connect(Exportaremailsparamaladireta1, &QAction::triggered, this, Seguro([this] { Exportaremailsparamaladireta1Click(); }));
}

// Opens another registry and searches there for the code held in one field of the contract.
// Without a record or without that column the text is empty, and the registry is still opened.
void TFrm_Cad_Locacoes::abrirCadastro(const char *acao, const char *classe, const char *campo)
{
    const ds::ClientDataSet &d = controle().dados();
    const ds::Field *f = d.isActive() && !d.isEmpty() ? d.findField(QString::fromLatin1(campo)) : nullptr;
    AbrirCadastroPesquisando(QString::fromLatin1(acao), QString::fromLatin1(classe), f ? f->asString().trimmed() : QString());
}

void TFrm_Cad_Locacoes::Exportaremailsparamaladireta1Click()
{
    ds::ClientDataSet &d = controle().dados();
    // The table for the export is built from the live dataset, so the bound controls are kept
    // still meanwhile. The guard releases them even if the export fails.
    d.disableControls();
    const auto reabilita = qScopeGuard([&d] { d.enableControls(); });
    ExportaExcel(QStringLiteral("Sistema Velq - Cadastro de Locações"), TabelaDoDataSet(d));
}

// ---------------------------------------------------------------- guarantors

void TFrm_Cad_Locacoes::montarFiadores()
{
    auto *v = new QVBoxLayout(TSFiadores);
    LblFiadoresAviso = new QLabel(QStringLiteral("Para incluir os fiadores da locação, Grave o cadastro da locação"), TSFiadores);
    LblFiadoresAviso->setObjectName(QStringLiteral("LblFiadoresAviso"));
    LblFiadoresAviso->setStyleSheet(QStringLiteral("color: red; font-weight: bold; font-size: 10pt"));
    LblFiadoresAviso->hide();
    v->addWidget(LblFiadoresAviso);
    DBGrid1 = new ds::DbGrid(TSFiadores);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // A child of the grid, so it goes away with it. The dataset belongs to the data module and
    // stays.
    auto *fonte = new ds::DataSource(&m_dm.cds_fiadloc, DBGrid1);
    DBGrid1->setDataSource(fonte);
    ::MostrarSoColunas(*DBGrid1, {QStringLiteral("CL_CODIGO"), QStringLiteral("CL_NOME"), QStringLiteral("FL_DESCRICAOGARANTIA")});
    v->addWidget(DBGrid1, 1);
    auto *botoes = new QHBoxLayout;
    const auto botao = [this, botoes](const char *nome, const char *texto) {
        auto *b = new QPushButton(QString::fromUtf8(texto), TSFiadores);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
        botoes->addWidget(b);
        return b;
    };
    BtnIncluirFiador = botao("BtnIncluirFiador", "&Incluir");
    BtnExcluirFiador = botao("BtnExcluirFiador", "&Excluir");
    BtnGarantia = botao("BtnGarantia", "Garantia");
    botoes->addStretch();
    v->addLayout(botoes);
    connect(BtnIncluirFiador, &QPushButton::clicked, this, Seguro([this] { BtnIncluirFiadorClick(); }));
    connect(BtnExcluirFiador, &QPushButton::clicked, this, Seguro([this] { BtnExcluirFiadorClick(); }));
    connect(BtnGarantia, &QPushButton::clicked, this, Seguro([this] { BtnGarantiaClick(); }));
    connect(DBGrid1, &ds::DbGrid::cellDoubleClicked, this, [this] { Seguro([this] { BtnGarantiaClick(); })(); });
    // Deleting and setting a guarantee need a guarantor in the list. It is called once here as
    // well, because the dataset may already be open or closed without any signal to come.
    const auto comFiadores = [this] {
        const bool linhas = m_dm.cds_fiadloc.isActive() && !m_dm.cds_fiadloc.isEmpty();
        BtnExcluirFiador->setEnabled(linhas);
        BtnGarantia->setEnabled(linhas);
    };
    connect(fonte, &ds::DataSource::dataSetChanged, this, comFiadores);
    connect(fonte, &ds::DataSource::stateChanged, this, comFiadores);
    comFiadores();
    connect(PageControl2, &QTabWidget::currentChanged, this, [this] {
        if (PageControl2->currentWidget() == TSFiadores)
            Seguro([this] { TSFiadoresShow(); })();
    });
}

void TFrm_Cad_Locacoes::montarLocatariosSecundarios()
{
    auto *v = new QVBoxLayout(TSLocatariosSecundarios);
    LblLocatariosAviso = new QLabel(QStringLiteral("Para Incluir os Locatários Secundários, Grave o cadastro da locação"), TSLocatariosSecundarios);
    LblLocatariosAviso->setObjectName(QStringLiteral("LblLocatariosAviso"));
    // Taken from the guarantors' warning, which therefore has to exist already.
    LblLocatariosAviso->setStyleSheet(LblFiadoresAviso->styleSheet());
    LblLocatariosAviso->hide();
    v->addWidget(LblLocatariosAviso);
    DBGridLocatarios = new ds::DbGrid(TSLocatariosSecundarios);
    DBGridLocatarios->setObjectName(QStringLiteral("DBGridLocatarios"));
    DBGridLocatarios->setDataSource(new ds::DataSource(&m_dm.cds_locacoesoutroslocatarios, DBGridLocatarios));
    connect(DBGridLocatarios->dataSource(), &ds::DataSource::dataSetChanged, DBGridLocatarios, [this] {
        // Defined at each change of the open dataset and not just once, so a list opened again
        // keeps these two columns and captions.
        if (m_dm.cds_locacoesoutroslocatarios.isActive())
            DBGridLocatarios->modelo()->definirColunas({{QStringLiteral("LS_LOCATARIOSECUNDARIO"), QStringLiteral("Código")},
                                                        {QStringLiteral("CL_NOME"), QStringLiteral("Nome")}});
    });
    v->addWidget(DBGridLocatarios, 1);
    auto *botoes = new QHBoxLayout;
    for (const DialogoLocacao &d : Lancador)
        if (d.aba && QLatin1String(d.aba) == QLatin1String("TSLocatariosSecundarios")) {
            auto *b = new QPushButton(QString::fromUtf8(d.texto), TSLocatariosSecundarios);
            b->setObjectName(QString::fromLatin1(d.botao));
            b->setAutoDefault(false);
            botoes->addWidget(b);
            botaoDialogo(d, b);
        }
    botoes->addStretch();
    v->addLayout(botoes);
    connect(PageControl2, &QTabWidget::currentChanged, this, [this] {
        if (PageControl2->currentWidget() == TSLocatariosSecundarios)
            Seguro([this] { TSLocatariosSecundariosShow(); })();
    });
}

// Lists the secondary tenants of the current contract. A contract without a number is left alone,
// as it can have none yet.
void TFrm_Cad_Locacoes::TSLocatariosSecundariosShow()
{
    const ds::ClientDataSet &d = controle().dados();
    if (!d.isActive() || d.isEmpty() || d.field(QStringLiteral("LO_CODIGO")).isNull())
        return;
    const PainelOcupado ocupado(pnBuscandoRegistros, pnBuscandoRegistrosInterior, QStringLiteral("CARREGANDO LOCATÁRIOS SECUNDÁRIOS..."));
    Cadeia &outros = m_dm.cds_locacoesoutroslocatarios;
    const QVariant locacao = d.field(QStringLiteral("LO_CODIGO")).value();
    if (outros.isActive() && outros.dst().param(QStringLiteral("PLS_LOCACAO")) == locacao)
        return;
    // The parameter takes effect only when the query is opened, so the list is closed before it
    // changes.
    outros.close();
    outros.dst().setParam(QStringLiteral("PLS_LOCACAO"), locacao);
    outros.open();
}

// Lists the guarantors of the current contract. For the contract already loaded it reads the rows
// again in place; for another one it closes the list, changes the parameter and opens it.
void TFrm_Cad_Locacoes::TSFiadoresShow()
{
    const ds::ClientDataSet &d = controle().dados();
    const PainelOcupado ocupado(pnBuscandoRegistros, pnBuscandoRegistrosInterior, QStringLiteral("CARREGANDO FIADORES..."));
    Cadeia &fiadores = m_dm.cds_fiadloc;
    // Without a contract the list is opened for number 0, so it does not go on showing the
    // guarantors of the previous one.
    const QVariant locacao = d.isActive() && !d.isEmpty() ? d.field(QStringLiteral("LO_CODIGO")).value() : QVariant(0);
    if (fiadores.isActive() && fiadores.dst().param(QStringLiteral("PFL_LOCACAO")) == locacao) {
        fiadores.refresh();
        return;
    }
    fiadores.close();
    fiadores.dst().setParam(QStringLiteral("PFL_LOCACAO"), locacao);
    fiadores.open();
}

namespace {

// Asks until a text is given.
QString GarantiaDoFiador(const QString &pergunta)
{
    for (;;) {
        QString texto;
        Dialogos::InputQuery(QStringLiteral("GARANTIA DO FIADOR"), pergunta, texto);
        if (!texto.trimmed().isEmpty())
            return texto;
        Dialogos::ShowMessage(QStringLiteral("\rA garantia do fiador não pode ficar em branco."));
    }
}

} // namespace

// Adds a guarantor to a saved contract. An edit under way is saved first if the user agrees; then
// comes the choice from the list, the check for a repeated one and the optional guarantee, and
// only at the end is the row written.
void TFrm_Cad_Locacoes::BtnIncluirFiadorClick()
{
    ds::ClientDataSet &d = controle().dados();
    if (editando(d)) {
        if (Dialogos::MessageDlg(QStringLiteral("Para incluir os fiadores é necessário gravar a locação.\r\rDeseja gravar este registro e incluir os fiadores?"),
                                 Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao)
            != Dialogos::Sim)
            return;
        // Pressing the button runs the complete save, with its transaction and its refusals.
        // Whether it worked is seen afterwards by testing if the record is still being edited.
        if (BtnGravar->isEnabled())
            BtnGravar->click();
        PageControl2->setCurrentWidget(TSFiadores);
    }
    // A save refused above leaves the contract without a number to hold them.
    if (!d.isActive() || d.isEmpty() || editando(d)) {
        Dialogos::MessageDlg(QStringLiteral("Selecione ou salve uma locação antes de incluir os fiadores!"), Dialogos::Tipo::Informacao,
                             Dialogos::BotaoOk);
        return;
    }
    if (!DMSearch)
        return;
    // Makes sure that the shared list is open on this contract before a row is appended to it.
    TSFiadoresShow();
    Cadeia &lista = *DMSearch->cds_fiadores;
    // Declared before the window, so it runs after the window is destroyed: the list is closed
    // only when nobody shows it any longer. That also holds for each early return below.
    const auto fechar = qScopeGuard([&lista] { lista.close(); });
    std::unique_ptr<TFrm_Con_Pai> consulta(TFrm_Con_Pai::CreateLista(this, lista));
    consulta->setWindowTitle(QStringLiteral("FIADORES - Consulta"));
    // Searches at once, so the window opens with the guarantors listed instead of empty.
    consulta->BtnExecutaPesquisaClick();
    if (consulta->exec() != QDialog::Accepted || !lista.isActive() || lista.isEmpty())
        return;
    const int locacao = d.field(QStringLiteral("LO_CODIGO")).asInteger();
    const QVariant fiador = lista.field(QStringLiteral("CL_CODIGO")).value();
    const QString nome = lista.field(QStringLiteral("CL_NOME")).asString();
    // Asked of the database and not of the list on screen, so a guarantor added at another
    // workstation is noticed too.
    SqlQuery existe(m_dm.SQLConnect());
    existe.setSql(QStringLiteral("select FL_FIADOR from FIADLOC where FL_LOCACAO = :PLOCACAO and FL_FIADOR = :PFIADOR"));
    existe.setParam(QStringLiteral("PLOCACAO"), locacao);
    existe.setParam(QStringLiteral("PFIADOR"), fiador);
    existe.open();
    if (!existe.eof()) {
        Dialogos::ShowMessage(QStringLiteral("Fiador já incluido neste cadastro de locação!"));
        return;
    }
    Cadeia &fiadores = m_dm.cds_fiadloc;
    fiadores.append();
    fiadores.field(QStringLiteral("FL_LOCACAO")).setValue(locacao);
    fiadores.field(QStringLiteral("FL_FIADOR")).setValue(fiador);
    // Code and name of the client are filled in next to the link itself, because the grid shows
    // these columns and the new row has not been read from the database.
    fiadores.field(QStringLiteral("CL_CODIGO")).setValue(fiador);
    fiadores.field(QStringLiteral("CL_NOME")).setValue(nome);
    if (Dialogos::MessageDlg(QStringLiteral("Deseja cadastrar a garantia do fiador selecionado?"), Dialogos::Tipo::Confirmacao,
                             Dialogos::BotaoSim | Dialogos::BotaoNao)
        == Dialogos::Sim)
        fiadores.field(QStringLiteral("FL_DESCRICAOGARANTIA"))
            .setValue(GarantiaDoFiador(QStringLiteral("Informe a garantia do fiador ") + nome + u'.'));
    // Posting only ends the edit in memory; the call below sends the row to the database. Leaving
    // it out would show a guarantor who was never stored.
    fiadores.post();
    m_dm.AplicarAlteracoes(fiadores);
}

void TFrm_Cad_Locacoes::BtnGarantiaClick()
{
    Cadeia &fiadores = m_dm.cds_fiadloc;
    if (!fiadores.isActive() || fiadores.isEmpty()
        || Dialogos::MessageDlg(QStringLiteral("Deseja cadastrar a garantia do fiador ") + fiadores.field(QStringLiteral("CL_NOME")).asString()
                                    + u'?',
                                Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao)
               != Dialogos::Sim)
        return;
    // The text is asked for before the row goes into edit, so the row is not left open while the
    // user types.
    const QString garantia = GarantiaDoFiador(QStringLiteral("Informe a garantia."));
    fiadores.edit();
    fiadores.field(QStringLiteral("FL_DESCRICAOGARANTIA")).setValue(garantia);
    fiadores.post();
    m_dm.AplicarAlteracoes(fiadores);
    fiadores.close();
    fiadores.open();
}

void TFrm_Cad_Locacoes::BtnExcluirFiadorClick()
{
    Cadeia &fiadores = m_dm.cds_fiadloc;
    if (!fiadores.isActive() || fiadores.isEmpty())
        return;
    // Removes the row only from the list in memory; the deletion reaches the database with the
    // call that follows.
    fiadores.deleteRecord();
    m_dm.AplicarAlteracoes(fiadores);
}

// ---------------------------------------------------------------- credit status

void TFrm_Cad_Locacoes::mostrarNegativado(const QString &texto, const char *fundo, const char *letra)
{
    PnlNegativado->setText(texto);
    PnlNegativado->setStyleSheet(QStringLiteral("background-color: %1; color: %2; font-weight: bold; padding: 2px 8px")
                                     .arg(QLatin1String(fundo), QLatin1String(letra)));
}

// Looks up the tenant's credit mark only when asked. The panel's text serves as its state: once
// answered it no longer equals the question, so further clicks do nothing until a change of record
// puts the question back.
void TFrm_Cad_Locacoes::PnlNegativadoClick()
{
    const ds::ClientDataSet &d = controle().dados();
    if (PnlNegativado->text() != QStringLiteral("LOCATÁRIO NEGATIVADO SPC?") || !d.isActive() || d.isEmpty()
        || d.field(QStringLiteral("CL_CODIGO")).isNull())
        return;
    SqlQuery q(m_dm.SQLConnect());
    q.setSql(QStringLiteral("select CL_NEGATIVADOSPC from CLIENTES where CL_CODIGO = :PCLIENTE"));
    q.setParam(QStringLiteral("PCLIENTE"), d.field(QStringLiteral("CL_CODIGO")).value());
    q.open();
    // Anything but "S", a client that was not found included, is shown as normal.
    if (!q.eof() && q.asString(QStringLiteral("CL_NEGATIVADOSPC")) == S)
        mostrarNegativado(QStringLiteral("LOCATÁRIO NEGATIVADO SPC"), "red", "white");
    else
        mostrarNegativado(QStringLiteral("LOCATÁRIO NORMAL SPC"), "blue", "white");
}

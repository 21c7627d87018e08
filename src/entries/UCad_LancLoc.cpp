/*
 * Maintains the entries charged or credited to a rental's tenant: a list, a form and the actions
 * on the chosen entry. Most form controls are bound to cds_LancLoc, while the owner options,
 * co-owner fields and instalment counts are plain widgets that must be read and reset by hand.
 * DtSrcDataChange adjusts the panels to the dataset state. btnGravarClick checks the form, then
 * sends an edited record to the base class and a new one to gravarNovo, which stores it through
 * GravacaoLancLoc and reloads the list. Entries marked for a payable continue in gerarContaPagar.
 */
#include "entries/UCad_LancLoc.h"

#include "common/data/RegrasLancamentos.h"
#include "common/data/UDM.h"
#include "common/data/UDMSearch.h"
#include "common/forms/ConsultaCodigo.h"
#include "common/forms/ControlesFiltro.h"
#include "common/forms/FuncoesDataSet.h"
#include "common/forms/PassosCadastro.h"
#include "common/forms/RegistroJanelas.h"
#include "common/library/EsperaTrava.h"
#include "documents/UPreencheDocumentos.h"
#include "entries/AcoesLancamento.h"
#include "entries/GravacaoLancLoc.h"
#include "entries/ParcelasProprietario.h"
#include "entries/ULancRepasseContasPagar.h"
#include "ledger/Livro.h"
#include "platform/core/Dinheiro.h"
#include "platform/core/Relogio.h"
#include "platform/data/Conexao.h"
#include "platform/data/DataSource.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace AcoesLancamento;

namespace {

// Ticking `marcada` clears `outra`, and locks it while ticked when `trava`.
void Exclui(QCheckBox *marcada, QCheckBox *outra, bool trava)
{
    // Clearing `outra` fires its own toggled signal with false, which clears nothing further, so
    // two boxes wired to each other settle after one round. `outra` is also the connection's
    // context, so the link ends when that box is destroyed.
    QObject::connect(marcada, &QCheckBox::toggled, outra, [outra, trava](bool m) {
        if (m)
            outra->setChecked(false);
        // Runs on unticking too, which is what gives `outra` back to the user.
        if (trava)
            outra->setEnabled(!m);
    });
}

} // namespace

TFrm_Cad_LancLoc::TFrm_Cad_LancLoc(QWidget *owner, TDM &dm)
    : TFrm_Cad_Pai(owner, CreateQueryLista(dm.cds_LancLoc.dst(), dm.cds_LancLoc, QStringLiteral("S")), dm.cds_LancLoc,
                   QStringLiteral("Frm_Cad_LancLoc"))
    , m_dm(dm)
{
    FecharListaAoSair = true;
    // The form is built before the header because the handlers handed to MontarCabecalho use its
    // widgets: DtSrcDataChange, for one, shows and hides GbParcelas.
    montarCadastro();
    const Cabecalho c =
        MontarCabecalho(*this, "TUTORIAL_LANCLOC", QStringLiteral("LOCAÇÕES - Lançamentos aos Locatários"), QStringLiteral("Lançamentos aos Locatários"),
                        QStringLiteral("LOCAÇÃO"),
                        {[this] { btnProcuraLocacaoClick(); }, [this] { BtnReciboClick(); }, [this] { DtSrcDataChange(); }});
    btnProcuraLocacao = c.procura;
    btnTutorial = c.tutorial;
    BtnRecibo = c.botoes.recibo;
    BtnLancar = c.botoes.lancar;
    connect(BtnLancar, &QPushButton::clicked, this, [this] { BtnLancarClick(); });
    resize(QSize(900, 640));
}

ds::DataSet &TFrm_Cad_LancLoc::dados()
{
    return m_dm.cds_LancLoc;
}

// Creates, binds and connects the whole entry form. Qt's default Tab order follows the creation
// order of the widgets, so moving a creation line also moves that control in the Tab sequence.
void TFrm_Cad_LancLoc::montarCadastro()
{
    QWidget *t = TSCadastro;
    const auto edit = [&](const char *nome, const char *campo) { return Edit(t, DtSrc, nome, campo); };
    DBTCodigo = Nomeado(new QLabel(t), "DBTCodigo");
    ds::FieldBinding::ligar(DBTCodigo, DtSrc, QStringLiteral("LL_CODIGO"));
    EdtCodlocacao = edit("EdtCodlocacao", "LL_LOCACAO");
    EdtLocacao = edit("EdtLocacao", "IM_ENDERECO");
    EdtLocacao->setReadOnly(true);
    BtnLocacao = Nomeado(new QPushButton(QStringLiteral("..."), t), "BtnLocacao");
    LblLocatario = Nomeado(new QLabel(t), "LblLocatario");
    ds::FieldBinding::ligar(LblLocatario, DtSrc, QStringLiteral("CL_NOME"));
    LblProprietario = Nomeado(new QLabel(t), "LblProprietario");
    ds::FieldBinding::ligar(LblProprietario, DtSrc, QStringLiteral("CL_NOME_1"));
    EdtGrupoCodigo = edit("EdtGrupoCodigo", "LL_GRUPO");
    EdtGrupo = edit("EdtGrupo", "GL_DESCRICAO");
    EdtGrupo->setReadOnly(true);
    BtnGrupo = Nomeado(new QPushButton(QStringLiteral("..."), t), "BtnGrupo");
    EdtDescricao = edit("EdtDescricao", "LL_DESCRICAO");
    EdtDescricao->setMaxLength(48);
    EdtValor = edit("EdtValor", "LL_VALOR");
    auto *debCred = Nomeado(new QGroupBox(QStringLiteral("Lançar a"), t), "RGDebCred");
    // The position of each caption is its button id, 0 for debit and 1 for credit. The value list
    // in the binding below follows the same order, and AtualizarPainelRepasse tests for id 1.
    RGDebCred = PreencherOpcoes(debCred, {QStringLiteral("&Débito"), QStringLiteral("&Crédito")}, -1, Qt::Horizontal);
    ds::FieldBinding::ligar(RGDebCred, DtSrc, QStringLiteral("LL_DEBCRED"), {QStringLiteral("D"), QStringLiteral("C")});
    LblDestino = Nomeado(new QLabel(QStringLiteral("Crédito para:"), t), "LblDestino");
    cbRepassarPara = Nomeado(new QComboBox(t), "cbRepassarPara");
    // These texts are also data: the combo is bound to LL_REPASSARPARA, and the handlers compare
    // both the field and the current text with them. Rewording one here would break those
    // comparisons.
    cbRepassarPara->addItems({QStringLiteral("IMOBILIARIA"), QStringLiteral("PROPRIETARIO"), QStringLiteral("FORNECEDOR")});
    ds::FieldBinding::ligar(cbRepassarPara, DtSrc, QStringLiteral("LL_REPASSARPARA"));
    // Tab follows the screen: the month, then its due date.
    edtMes = edit("edtMes", "LL_MESREF");
    EdtVencimento = edit("EdtVencimento", "LL_VENCIMENTO");
    EdtMulta = edit("EdtMulta", "LL_MULTA");
    MemoObs = Nomeado(new QPlainTextEdit(t), "MemoObs");
    ds::FieldBinding::ligar(MemoObs, DtSrc, QStringLiteral("LL_OBS"));
    MemoObs->setFixedHeight(50);
    // Not bound to a field: DtSrcDataChange writes "S" when LL_MULTIPLOSCOD has a value and "N"
    // when it is null.
    LblMultiplo = Nomeado(new QLabel(t), "LblMultiplo");

    const PainelParcelas parcelas = MontarPainelParcelas(t, "GbParcelas", "EdtQtdeParcelas", 0);
    GbParcelas = parcelas.caixa;
    EdtQtdeParcelas = parcelas.quantidade;
    ckControleParc = parcelas.controle;
    EdtParcelaInicial = parcelas.inicial;

    LblPainel = Nomeado(new QLabel(t), "LblPainel");
    LblPainel->setStyleSheet(QStringLiteral("font-weight: bold;"));
    // The check boxes in this group have no column of their own. They matter only while a new
    // entry is saved, when gravarNovo copies them into the options; the percentage and its option
    // are bound fields.
    GbProprietario = Nomeado(new QGroupBox(QStringLiteral("Lançamento ao Proprietário"), t), "GbProprietario");
    ckRepassar = Caixa(GbProprietario, "ckRepassar", "Repassar ao Proprietário");
    ckTaxaAdm = Caixa(GbProprietario, "ckTaxaAdm", "Cobrar Taxa de Administração");
    EdtTaxaPercentual = Nomeado(new QLineEdit(GbProprietario), "EdtTaxaPercentual");
    ds::FieldBinding::ligar(EdtTaxaPercentual, DtSrc, QStringLiteral("LL_TAXAADMPORCENTAGEM"));
    auto *opcao = Nomeado(new QGroupBox(GbProprietario), "DBRadioGroup1");
    // "Configurações" has id 1, which liberarTaxa relies on when it preselects that choice.
    DBRadioGroup1 = PreencherOpcoes(opcao, {QStringLiteral("Personalizado"), QStringLiteral("Configurações")}, -1, Qt::Horizontal);
    ds::FieldBinding::ligar(DBRadioGroup1, DtSrc, QStringLiteral("LL_TAXAADMOPCAO"), {QStringLiteral("P"), QStringLiteral("L")});
    LigarOpcaoTaxa(*this, DBRadioGroup1, EdtTaxaPercentual, QStringLiteral("LL_TAXAADMPORCENTAGEM"), m_dm.cds_configuracoes);
    CbApenasAdm = Caixa(GbProprietario, "CbApenasAdm", "Cobrar APENAS Taxa de Administração");
    CbGarantia = Caixa(GbProprietario, "CbGarantia", "Lançamento Proprietário com Garantia");
    CBDividir = Caixa(GbProprietario, "CBDividir", "Dividir com Participantes");
    CbDimob = Caixa(GbProprietario, "CbDimob", "Registrar lançamento na DIMOB");
    CbParticipante = Caixa(GbProprietario, "CbParticipante", "Participante");
    EdtParticipante = Nomeado(new QLineEdit(GbProprietario), "EdtParticipante");
    EdtParticipanteNome = Nomeado(new QLineEdit(GbProprietario), "EdtParticipanteNome");
    BtnParticipante = Nomeado(new QPushButton(QStringLiteral("..."), GbProprietario), "BtnParticipante");
    auto *gp = new QFormLayout(GbProprietario);
    gp->addRow(ckRepassar);
    gp->addRow(ckTaxaAdm);
    gp->addRow(Linha({EdtTaxaPercentual, new QLabel(QStringLiteral("%"), GbProprietario), opcao}));
    for (QWidget *w : std::initializer_list<QWidget *>{CbApenasAdm, CbGarantia, CBDividir, CbDimob})
        gp->addRow(w);
    // The percentage and its option wait for one of the two fee boxes, "Configurações" first.
    const auto liberarTaxa = [this, opcao](bool marcada) {
        // Both boxes are read, whichever one fired, so the percentage stays available while the
        // user swaps one fee box for the other.
        const bool cobrar = ckTaxaAdm->isChecked() || CbApenasAdm->isChecked();
        EdtTaxaPercentual->setEnabled(cobrar);
        opcao->setEnabled(cobrar);
        // click() is used because setChecked would not emit the clicked signals that handlers of
        // the group may wait for. Nothing is preselected on unticking, nor in Browse, where there
        // is no edit in progress to receive the value.
        if (marcada && dados().state() != ds::DataSetState::Browse)
            DBRadioGroup1->button(1)->click();
    };
    // Sets the initial disabled look without choosing an option; no toggled signal has fired yet.
    liberarTaxa(false);
    connect(ckTaxaAdm, &QCheckBox::toggled, this, liberarTaxa);
    connect(CbApenasAdm, &QCheckBox::toggled, this, liberarTaxa);
    gp->addRow(CbParticipante, Linha({EdtParticipante, EdtParticipanteNome, BtnParticipante}));
    connect(BtnParticipante, &QPushButton::clicked, this, &TFrm_Cad_LancLoc::BtnParticipanteClick);
    LigarTeclasConsulta({EdtParticipante, EdtParticipanteNome}, {}, [this] { BtnParticipanteClick(); });
    connect(CbParticipante, &QCheckBox::toggled, this, &TFrm_Cad_LancLoc::VerificarParticipantes);
    // The fee boxes exclude each other; "Participante" excludes "Dividir".
    Exclui(ckTaxaAdm, CbApenasAdm, true);
    // Exclui works in one direction, so a mutual exclusion takes two calls.
    Exclui(CbApenasAdm, ckTaxaAdm, true);
    // This pair is deliberately uneven: "Participante" locks "Dividir", while "Dividir" only
    // clears "Participante" and leaves it enabled, so the user can switch straight to a single
    // co-owner.
    Exclui(CbParticipante, CBDividir, true);
    Exclui(CBDividir, CbParticipante, false);
    connect(ckRepassar, &QCheckBox::toggled, this, [this](bool m) {
        // The guarantee and the co-owners are looked up by rental, so the box cannot stay ticked
        // without one. Unticking it here runs this handler again with false, which clears the
        // dependent boxes; the return then skips the rest of the outer call.
        if (m && EdtCodlocacao->text().trimmed().isEmpty()) {
            Aviso(QStringLiteral("Antes de Aplicar o repasse ao proprietário, informe uma locação para este lançamento!"), QStringLiteral("Atenção"));
            ckRepassar->setChecked(false);
            EdtCodlocacao->setFocus();
            return;
        }
        if (m) {
            // "S" or "N" in the settings fixes the guarantee: the box is ticked or cleared to
            // match and locked. With another value the user decides, and the box is proposed
            // ticked when the rental's LO_GARANTIA is "S"; a tick already present is kept.
            const QString garantia = m_dm.cds_configuracoes.field(QStringLiteral("CF_LANCPROPGARANTIA")).asString();
            CbGarantia->setEnabled(garantia != u"S" && garantia != u"N");
            if (!CbGarantia->isEnabled())
                CbGarantia->setChecked(garantia == u"S");
            else if (!CbGarantia->isChecked())
                CbGarantia->setChecked(Ler(m_dm.SQLConnect(), QStringLiteral("select LO_GARANTIA from LOCACOES where LO_CODIGO = :P"),
                                           EdtCodlocacao->text().trimmed())
                                           .toString()
                                       == u"S");
        } else {
            // These options mean nothing without the pass-on, and btnGravarClick refuses a new
            // entry that still has one of the first five ticked.
            for (QCheckBox *c : {ckTaxaAdm, CbApenasAdm, CbGarantia, CbDimob, CBDividir, CbParticipante})
                c->setChecked(false);
        }
        // The co-owner controls depend on ckRepassar, so they are recomputed after either branch.
        VerificarParticipantes();
    });

    GbFornecedor = Nomeado(new QGroupBox(QStringLiteral("Fornecedor"), t), "GbFornecedor");
    EdtFornecedorCodigo = Nomeado(new QLineEdit(GbFornecedor), "EdtFornecedorCodigo");
    ds::FieldBinding::ligar(EdtFornecedorCodigo, DtSrc, QStringLiteral("LL_FORNECEDOR"));
    EdtFornecedorNome = Nomeado(new QLineEdit(GbFornecedor), "EdtFornecedorNome");
    EdtFornecedorNome->setReadOnly(true);
    btnFornecedor = Nomeado(new QPushButton(QStringLiteral("..."), GbFornecedor), "btnFornecedor");
    connect(btnFornecedor, &QPushButton::clicked, this, [this] { ConsultarFornecedor(*this, EdtFornecedorNome, QStringLiteral("LL_FORNECEDOR")); });
    LigarTeclasConsulta({EdtFornecedorCodigo, EdtFornecedorNome}, {}, [this] { btnFornecedor->click(); });
    cbTaxaAdm = Caixa(GbFornecedor, "cbTaxaAdm", "Cobrar Taxa de Administração");
    EdtQtdeParcelasPagar = Nomeado(new QSpinBox(GbFornecedor), "EdtQtdeParcelasPagar");
    EdtQtdeParcelasPagar->setRange(0, 999);
    pnContaPagar = Nomeado(new QLabel(GbFornecedor), "pnContaPagar");
    ds::FieldBinding::ligar(pnContaPagar, DtSrc, QStringLiteral("LL_CONTAPAGAR"));
    AoClicar(pnContaPagar, [this] { AbrirContaPagar(this, dados(), QStringLiteral("LL_CONTAPAGAR")); });
    auto *gf = new QFormLayout(GbFornecedor);
    gf->addRow(QStringLiteral("Fornecedor"), Linha({EdtFornecedorCodigo, EdtFornecedorNome, btnFornecedor}));
    gf->addRow(cbTaxaAdm);
    gf->addRow(QStringLiteral("Qtde Parcelas:"), EdtQtdeParcelasPagar);
    gf->addRow(QStringLiteral("Código da Conta a Pagar"), pnContaPagar);
    // Resolves a typed supplier code when the user leaves the field or presses Enter. An empty
    // code or a record merely being viewed is left alone.
    connect(EdtFornecedorCodigo, &QLineEdit::editingFinished, this, [this] {
        const QString codigo = EdtFornecedorCodigo->text().trimmed();
        if (codigo.isEmpty() || dados().state() == ds::DataSetState::Browse)
            return;
        const QVariant nome = NomeFornecedor(m_dm.SQLConnect(), codigo.toInt());
        // An unknown code brings a warning and an empty name, but the code itself stays in the
        // field for the user to correct.
        if (nome.isNull())
            Aviso(QStringLiteral("Fornecedor informado não foi encontrado no sistema."), QStringLiteral("Atenção (Registro)"));
        EdtFornecedorNome->setText(nome.toString());
    });

    pnNota = Nomeado(new QWidget(t), "pnNota");
    auto *nota = new QVBoxLayout(pnNota);
    nota->addWidget(new QLabel(QStringLiteral("NOTA"), pnNota));
    nota->addWidget(new QLabel(QStringLiteral("Lançamento com repasse ao proprietário"), pnNota));
    nota->addWidget(new QLabel(QStringLiteral("Lançamento ao proprietário nº:"), pnNota));
    LblNotaCodigos = Nomeado(new QLabel(pnNota), "LblNotaCodigos");
    nota->addWidget(LblNotaCodigos);
    pnNota->hide();
    LblNotaNavegando = Nomeado(new QLabel(QStringLiteral("Caso alterado lançamento locatário,\nlançamento proprietário não será \nalterado."), t),
                               "LblNotaNavegando");
    LblNotaNavegando->hide();

    auto *f = new QFormLayout;
    f->addRow(QStringLiteral("Código"), DBTCodigo);
    f->addRow(QStringLiteral("Locação"), Linha({EdtCodlocacao, EdtLocacao, BtnLocacao}));
    f->addRow(QStringLiteral("Locatário"), LblLocatario);
    f->addRow(QStringLiteral("Proprietário"), LblProprietario);
    f->addRow(QStringLiteral("Grupo"), Linha({EdtGrupoCodigo, EdtGrupo, BtnGrupo}));
    f->addRow(QStringLiteral("Descrição"), EdtDescricao);
    f->addRow(QStringLiteral("Valor da Parcela"), EdtValor);
    f->addRow(debCred);
    f->addRow(LblDestino, cbRepassarPara);
    f->addRow(QStringLiteral("Mês de Referência"), edtMes);
    f->addRow(QStringLiteral("Vencimento"), EdtVencimento);
    f->addRow(QStringLiteral("Multa"), EdtMulta);
    f->addRow(QStringLiteral("Observações"), MemoObs);
    f->addRow(QStringLiteral("Lançamento Múltiplo"), LblMultiplo);
    DuasColunas(t, f, {LblPainel, LblNotaNavegando, GbProprietario, GbFornecedor, GbParcelas, pnNota});

    connect(edtMes, &QLineEdit::editingFinished, this, &TFrm_Cad_LancLoc::edtMesExit);
    // A typed rental and one picked in the lookup both arrive as a change of this field, so one
    // handler serves both. A null `campo` names no single field and is ignored.
    connect(DtSrc, &ds::DataSource::dataChanged, this, [this](ds::Field *campo) {
        if (campo && campo->name() == u"LL_LOCACAO")
            LocacaoMudou();
    });
    connect(BtnLocacao, &QPushButton::clicked, this, &TFrm_Cad_LancLoc::BtnLocacaoClick);
    connect(BtnGrupo, &QPushButton::clicked, this, &TFrm_Cad_LancLoc::BtnGrupoClick);
    LigarTeclasConsulta({EdtCodlocacao, EdtLocacao}, {}, [this] { BtnLocacaoClick(); });
    LigarTeclasConsulta({EdtGrupoCodigo, EdtGrupo}, {}, [this] { BtnGrupoClick(); });
    // idClicked answers user clicks only. When the group changes because another record is shown,
    // the panel is refreshed by DtSrcDataChange instead.
    connect(RGDebCred, &QButtonGroup::idClicked, this, [this] { AtualizarPainelRepasse(); });
    connect(cbRepassarPara, &QComboBox::currentTextChanged, this, [this] { AtualizarPainelRepasse(); });
}

void TFrm_Cad_LancLoc::FormCreate()
{
    TFrm_Cad_Pai::FormCreate();
    MostrarSoColunas({QStringLiteral("LL_REPASSARPARA"), QStringLiteral("LL_LOCACAO"), QStringLiteral("CL_NOME"), QStringLiteral("LL_MESREF"),
                      QStringLiteral("LL_DESCRICAO"), QStringLiteral("LL_VALOR"), QStringLiteral("LL_DEBCRED"), QStringLiteral("LL_VENCIMENTO"),
                      QStringLiteral("IM_ENDERECO"), QStringLiteral("CL_NOME_1"), QStringLiteral("GL_DESCRICAO"), QStringLiteral("LL_MULTA"),
                      QStringLiteral("LL_OBS")});
    SomenteConsulta(*this, DireitosLocatario, {BtnLocacao, BtnGrupo});
    // Also puts the co-owner controls into their starting state, through VerificarParticipantes.
    limparCaixas();
    AtualizarBotoes();
}

// Direction of the current entry, "D" or "C"; an empty text when the list is closed or has no
// rows, so the field is not read without a record.
QString TFrm_Cad_LancLoc::tipoLancamento() const
{
    return m_dm.cds_LancLoc.isActive() && !m_dm.cds_LancLoc.isEmpty() ? m_dm.cds_LancLoc.field(QStringLiteral("LL_DEBCRED")).asString()
                                                                       : QString();
}

void TFrm_Cad_LancLoc::AtualizarBotoes()
{
    TFrm_Cad_Pai::AtualizarBotoes();
    AtualizarLancarRecibo(m_dm.cds_LancLoc, QStringLiteral("LL_CODIGO"), {BtnLancar, BtnRecibo});
}

bool TFrm_Cad_LancLoc::podeDirecao(const QString &debCred, bool excluir)
{
    return AcoesLancamento::PodeDirecao(DireitosLocatario, debCred, excluir);
}

// Returns the unbound controls to their starting values. The dataset cannot do it, as they belong
// to no field, so inserting, cancelling and a finished save all call this; otherwise the choices
// made for one entry would be applied to the next.
void TFrm_Cad_LancLoc::limparCaixas()
{
    // ckRepassar comes first: unticking it runs its handler, which already clears the owner
    // options, and the rest of the loop covers boxes ticked without it.
    for (QCheckBox *c : {ckRepassar, ckTaxaAdm, CbApenasAdm, CbGarantia, CbDimob, CBDividir, CbParticipante, ckControleParc, cbTaxaAdm})
        c->setChecked(false);
    EdtQtdeParcelas->setValue(0);
    EdtQtdeParcelasPagar->setValue(0);
    EdtParticipante->clear();
    EdtParticipanteNome->clear();
    // With ckRepassar off this asks for the co-owners of rental 0, which also drops the controls
    // left from the previous rental.
    VerificarParticipantes();
    EdtFornecedorNome->clear();
}

void TFrm_Cad_LancLoc::btnIncluirClick()
{
    if (!PodeIncluir(DireitosLocatario))
        return;
    TFrm_Cad_Pai::btnIncluirClick();
    if (controle().emBranco())
        IncluirComChaveNova(*this, m_dm.cds_LancLoc, QStringLiteral("LL_CODIGO"));
    limparCaixas();
    // Forgetting the last rental makes its checks run again if the new entry uses the same one.
    m_locacaoAvisada.clear();
    LblMultiplo->setText(QStringLiteral("N"));
    PageControl1->setCurrentWidget(TSCadastro);
    // Called after the boxes are cleared so that the panels match both the Insert state and the
    // empty options.
    DtSrcDataChange();
    EdtCodlocacao->setFocus();
}

void TFrm_Cad_LancLoc::btnCancelarClick()
{
    limparCaixas();
    TFrm_Cad_Pai::btnCancelarClick();
}

void TFrm_Cad_LancLoc::edtMesExit()
{
    ds::DataSet &d = dados();
    // Leaving the month blank is allowed at this point, and in Browse the record must not be
    // touched.
    if (d.state() == ds::DataSetState::Browse || edtMes->text().trimmed().isEmpty())
        return;
    // The due date is worked out from the rental as well as the month, so the rental has to be
    // known first.
    if (d.field(QStringLiteral("LL_LOCACAO")).isNull()) {
        Aviso(QStringLiteral("Por favor, informe uma locação antes de preencher os demais campos!"), QStringLiteral("Atenção"));
        EdtCodlocacao->setFocus();
        return;
    }
    // btnGravarClick repeats this calculation, since a save may be requested with a month this
    // handler has not dealt with.
    const GravacaoLancLoc::MesDoLancamento mes =
        GravacaoLancLoc::VencimentoDoMes(m_dm.SQLConnect(), d.field(QStringLiteral("LL_LOCACAO")).asInteger(), edtMes->text());
    AplicarMes(d, QStringLiteral("LL_"), mes);
}

void TFrm_Cad_LancLoc::AtualizarPainelRepasse()
{
    const QString destino = cbRepassarPara->currentText();
    // With neither direction chosen checkedId is -1, and the panel reads as for a debit.
    const bool credito = RGDebCred->checkedId() == 1;
    LblDestino->setText(credito ? QStringLiteral("Débito para:") : QStringLiteral("Crédito para:"));
    // The heading shows the other side of the entry: a debit to the tenant is a credit for the
    // destination, and a credit to the tenant is a debit. An empty destination is worded as the
    // agency.
    const QString lado = credito ? QStringLiteral("DÉBITO PARA ") : QStringLiteral("CRÉDITO PARA ");
    LblPainel->setText(destino == u"PROPRIETARIO" ? lado + QStringLiteral("O PROPRIETÁRIO")
                       : destino == u"FORNECEDOR"  ? QString()
                                                   : lado + QStringLiteral("IMOBILIÁRIA"));
    const bool inserindo = dados().state() == ds::DataSetState::Insert;
    // The owner options are used only when the entry is created, so this panel is for inserts
    // alone. The supplier panel remains for existing entries, because saving an edit can still
    // generate the payable and reads the instalment count from it.
    GbProprietario->setVisible(destino == u"PROPRIETARIO" && inserindo);
    GbFornecedor->setVisible(destino == u"FORNECEDOR");
    LblNotaNavegando->setVisible(destino == u"PROPRIETARIO" && dados().state() == ds::DataSetState::Browse && !dados().isEmpty());
    EdtQtdeParcelasPagar->setEnabled(dados().state() != ds::DataSetState::Browse);
}

// Brings the form in line with the current record and dataset state. It finishes with
// AtualizarPainelRepasse and AtualizarBotoes in every case, so callers need not refresh them
// separately.
void TFrm_Cad_LancLoc::DtSrcDataChange()
{
    ds::DataSet &d = dados();
    const bool inserindo = d.isActive() && d.state() == ds::DataSetState::Insert;
    GbParcelas->setVisible(inserindo);
    // The destination can be chosen only on insert, when the linked owner entries or payable are
    // decided.
    cbRepassarPara->setEnabled(inserindo);
    if (d.isActive() && !d.isEmpty() && !inserindo) {
        LblMultiplo->setText(d.field(QStringLiteral("LL_MULTIPLOSCOD")).isNull() ? QStringLiteral("N") : QStringLiteral("S"));
        QStringList codigos;
        QString participante;
        const QVariant repasse = d.field(QStringLiteral("LL_CODLANCREPASSE")).value();
        // The tenant entry and its owner entries share a pass-on code. The query lists every owner
        // entry with that code, as several exist when the value was split into instalments or
        // among co-owners.
        if (TemCodigoRepasse(repasse)) {
            SqlQuery q(m_dm.SQLConnect());
            q.setSql(QStringLiteral("select LP.LP_CODIGO, CL.CL_NOME from LANCPRO LP left outer join CLIENTES CL on CL.CL_CODIGO = LP.LP_PARTICIPANTE "
                                    "where LP.LP_CODLANCREPASSE = :P order by LP.LP_CODIGO"));
            q.setParam(QStringLiteral("P"), repasse);
            q.open();
            for (; !q.eof(); q.next()) {
                codigos << q.value(0).toString();
                if (!q.value(1).isNull())
                    participante = q.value(1).toString();
            }
        }
        const QString nota = codigos.join(QStringLiteral(", "));
        LblNotaCodigos->setText(nota);
        // The visibility of this note doubles as the sign that the entry has linked owner entries:
        // btnGravarClick tests it before saving an edit.
        pnNota->setVisible(!codigos.isEmpty());
        // Owner entries made for a co-owner: that co-owner, or all of them.
        if (!participante.isEmpty())
            LblProprietario->setText(nota.size() < 6 ? participante : QStringLiteral("DIVIDIDO COM TODOS OS PROPRIETÁRIOS"));
        LiberarEdicao(*this, DireitosLocatario, d.field(QStringLiteral("LL_DEBCRED")).asString());
    } else if (!inserindo) {
        // Reached when the list is closed or empty, where a note from the last record would be out
        // of place.
        pnNota->hide();
    }
    AtualizarPainelRepasse();
    AtualizarBotoes();
}

void TFrm_Cad_LancLoc::BtnLocacaoClick()
{
    // Only the rental code is written to the record. The change of LL_LOCACAO then triggers
    // LocacaoMudou, so the follow-up checks need no call here.
    AbrirConsultaCodigo(*this, *DtSrc, {QStringLiteral("LOCAÇÕES - Consulta"), DMSearch->cds_procura_locacao, EdtLocacao,
                                        [](const ds::DataSet &escolhido, ds::DataSet &registro) {
                                            registro.field(QStringLiteral("LL_LOCACAO")).setText(escolhido.field(QStringLiteral("LO_CODIGO")).asString());
                                        }});
}

// A rental typed or chosen: its co-owners, and a notice when it has ended.
void TFrm_Cad_LancLoc::LocacaoMudou()
{
    const ds::DataSet &d = dados();
    const QString codigo = d.field(QStringLiteral("LL_LOCACAO")).asString();
    // m_locacaoAvisada holds the last rental dealt with, so writing the same code again stays
    // silent. Choosing 12, then 15, then 12 gives three rounds of checks, while 12 twice in a row
    // gives one. Browsing through records gives none.
    if (d.state() != ds::DataSetState::Browse && !codigo.isEmpty() && codigo != m_locacaoAvisada)
        LocacaoEscolhida();
}

void TFrm_Cad_LancLoc::LocacaoEscolhida()
{
    const QVariant locacao = dados().field(QStringLiteral("LL_LOCACAO")).value();
    // Stored before the calls below, so that a repeated change event for the same rental raised
    // meanwhile finds it already handled.
    m_locacaoAvisada = locacao.toString();
    VerificarParticipantes();
    AvisoLocacaoEncerrada(m_dm.SQLConnect(), locacao);
}

void TFrm_Cad_LancLoc::BtnGrupoClick()
{
    ConsultarGrupo(*this, EdtGrupo, QStringLiteral("LL_"));
}

// Decides which co-owner controls can be used. It runs whenever the rental, the pass-on box or the
// "Participante" box changes, and reads the current state of all three, so it may be called at any
// time.
void TFrm_Cad_LancLoc::VerificarParticipantes()
{
    ds::DataSet &d = dados();
    // Without the pass-on there is nobody to choose, and rental 0 stands for that case.
    const int locacao = ckRepassar->isChecked() && d.isActive() ? d.field(QStringLiteral("LL_LOCACAO")).asInteger() : 0;
    const bool tem = !MostrarParticipantes(m_dm.SQLConnect(), d, false, locacao, {CbParticipante, EdtParticipante, EdtParticipanteNome, BtnParticipante},
                                           CbParticipante, CBDividir)
                          .lista.isEmpty();
    // A tick alone is not enough: the rental must also have co-owners. When both hold, the main
    // owner's name is hidden and the co-owner fields open.
    const bool participante = tem && CbParticipante->isChecked();
    LblProprietario->setVisible(!participante);
    EdtParticipante->setEnabled(participante);
    BtnParticipante->setEnabled(participante);
}

void TFrm_Cad_LancLoc::BtnParticipanteClick()
{
    // The two co-owner fields are unbound, so the chosen person is shown by hand. gravarNovo later
    // reads the code back from the text of EdtParticipante.
    ConsultarParticipante(*this, EdtParticipanteNome, QStringLiteral("LL_"), false, [this](ds::DataSet &, const QVariant &codigo, const QString &nome) {
        EdtParticipante->setText(codigo.toString());
        EdtParticipanteNome->setText(nome);
    });
}

// Runs the checks in order, each leaving the form open when it fails, and stores only after the
// last one. The early checks on supplier and owner options apply to new entries only.
void TFrm_Cad_LancLoc::btnGravarClick()
{
    ds::DataSet &d = dados();
    if (d.state() == ds::DataSetState::Browse)
        return;
    // Kept in a variable because saving changes the dataset state, and the later steps still need
    // to know which kind of save this was.
    const bool novo = d.state() == ds::DataSetState::Insert;
    const QString destino = cbRepassarPara->currentText();
    if (novo && destino == u"FORNECEDOR"
        && !ConferirFornecedor(EdtFornecedorCodigo, EdtQtdeParcelasPagar, EdtQtdeParcelas->value(), Dialogos::MB_ICONWARNING, cbTaxaAdm,
                               d.field(QStringLiteral("LL_TAXAADMOPCAO")).value()))
        return;
    // Owner options without the pass-on would have no owner entry to act on, so the user is asked
    // to settle the contradiction. The first ticked box found ends the save.
    if (novo && !ckRepassar->isChecked()) {
        for (QCheckBox *c : {CbGarantia, CbDimob, CBDividir, ckTaxaAdm, CbApenasAdm})
            if (c->isChecked()) {
                Aviso(QStringLiteral("Atenção, para aplicar os itens selecionado ao proprietário, selecione a opção de repasse ao proprietário "
                                     "para continuar."),
                      QStringLiteral("Atenção (Repasse ao Proprietário)"));
                return;
            }
    }
    if (d.field(QStringLiteral("LL_LOCACAO")).isNull()) {
        Aviso(QStringLiteral("Informe uma locação!"), QStringLiteral("(Dados Informados)"));
        return;
    }
    // Uses the direction now in the form, so an edit that switches debit to credit is checked
    // against the right for credit.
    if (!podeDirecao(d.field(QStringLiteral("LL_DEBCRED")).asString(), false))
        return;
    // Only a notice: the save goes on and the owner entries are not changed with it. isHidden is
    // used because isVisible would also be false while the form page itself is not showing.
    if (!novo && !pnNota->isHidden())
        Aviso(QStringLiteral("Atenção, lançamento com repasse ao proprietário.\rConfira a necessidade de alteração no lançamento ao proprietário."),
              QStringLiteral("Atenção (Vínculo)"), Dialogos::MB_ICONINFORMATION);
    const GravacaoLancLoc::MesDoLancamento mes =
        GravacaoLancLoc::VencimentoDoMes(m_dm.SQLConnect(), d.field(QStringLiteral("LL_LOCACAO")).asInteger(), edtMes->text());
    // When the month had to be replaced, the result is put in the form and the save stops with the
    // focus on the due date. The user sees the new values and has to save again.
    if (mes.substituido) {
        AplicarMes(d, QStringLiteral("LL_"), mes);
        EdtVencimento->setFocus();
        return;
    }
    if (!novo) {
        TFrm_Cad_Pai::btnGravarClick();
        // A mark left by a payable given up before: the payable step again.
        if (d.state() == ds::DataSetState::Browse && d.field(QStringLiteral("LL_CONTAPAGAR")).asInteger() == -1) {
            // An untouched count of 0 is raised to one instalment.
            gerarContaPagar({d.field(QStringLiteral("LL_CODIGO")).asInteger()}, qMax(EdtQtdeParcelasPagar->value(), 1));
            return;
        }
        // A return to Browse shows that the base class finished the save. In LL_CONTAPAGAR a value
        // above 0 is the code of an existing payable, unlike the -1 mark handled above; the user
        // is told about that link.
        if (d.state() == ds::DataSetState::Browse && d.field(QStringLiteral("LL_REPASSARPARA")).asString() == u"FORNECEDOR"
            && d.field(QStringLiteral("LL_CONTAPAGAR")).asInteger() > 0)
            AvisoContaPagarVinculada(m_dm.SQLConnect(), d.field(QStringLiteral("LL_FORNECEDOR")).value(), d.field(QStringLiteral("LL_CONTAPAGAR")).value());
        return;
    }
    // A failed save stays on the form, with everything typed still there.
    if (gravarNovo())
        PageControl1->setCurrentWidget(TSConsulta);
}

// Stores a new entry with its instalments and owner options. The dataset serves only as the source
// of the typed values; GravacaoLancLoc does the writing, since one form can produce several rows.
// Returns false when nothing was accepted, leaving the insert open.
bool TFrm_Cad_LancLoc::gravarNovo()
{
    ds::DataSet &d = dados();
    if (!VerificaCamposObrigatorios(d))
        return false;
    GravacaoLancLoc::Novo novo;
    novo.colunas = ColunasNovas(d, QStringLiteral("LL_"));
    // The count starts at 0, which means one entry, so it is raised to 1 before the user confirms
    // it.
    novo.parcelas = ConfirmarParcelas(qMax(EdtQtdeParcelas->value(), 1));
    novo.numerar = ckControleParc->isChecked();
    novo.parcelaInicial = EdtParcelaInicial->value();
    // The box may still be ticked in the hidden panel after the destination was changed, so the
    // destination is tested as well.
    novo.repassar = ckRepassar->isChecked() && cbRepassarPara->currentText() == u"PROPRIETARIO";
    novo.opcoes.cobrarTaxa = ckTaxaAdm->isChecked();
    novo.opcoes.apenasTaxa = CbApenasAdm->isChecked();
    novo.opcoes.comGarantia = CbGarantia->isChecked();
    novo.opcoes.dimob = CbDimob->isChecked();
    novo.opcoes.dividir = CBDividir->isChecked();
    novo.opcoes.participante = CbParticipante->isChecked();
    // Empty or non-numeric text becomes 0, meaning no co-owner code.
    novo.opcoes.codigoParticipante = EdtParticipante->text().trimmed().toInt();
    novo.imovel = Ler(m_dm.SQLConnect(), QStringLiteral("select LO_IMOVEL from LOCACOES where LO_CODIGO = :P"),
                      d.field(QStringLiteral("LL_LOCACAO")).value())
                      .toInt();
    GravacaoLancLoc::Gravado gravado;
    try {
        // Two levels are needed because a handler's exception is not caught by its sibling
        // handlers. Whatever RecusarGravacao throws while translating a database error therefore
        // reaches the outer pair and becomes a message.
        try {
            gravado = GravacaoLancLoc::Gravar(m_dm.SQLConnect(), novo);
        } catch (const ErroBanco &e) {
            RecusarGravacao(e, QStringLiteral("Gravação do lançamento do locatário"),
                            QStringLiteral("Lançamento da locação \"%1\"").arg(d.field(QStringLiteral("LL_LOCACAO")).asString().rightJustified(4, u'0')),
                            QStringLiteral("os dados deste lançamento"));
        }
    } catch (const EsperaEsgotada &e) {
        Aviso(e.mensagem(), QStringLiteral("Erro (Gravar)"), Dialogos::MB_ICONERROR);
        return false;
    } catch (const std::exception &) {
        Aviso(QStringLiteral("Não foi possível gravar o registro. Verifique os dados."), QStringLiteral("Erro (Gravar)"), Dialogos::MB_ICONERROR);
        return false;
    }
    // Read now, because limparCaixas resets the count and the dataset is about to be cancelled and
    // reopened.
    const int parcelasPagar = EdtQtdeParcelasPagar->value();
    // The rows are already in the database, so the pending insert is dropped; applying it would
    // store the entry a second time. Reopening the list then brings in the stored rows.
    d.cancel();
    m_dm.cds_LancLoc.close();
    m_dm.cds_LancLoc.open();
    // Positions on the first instalment, which relies on a successful save returning at least one
    // code.
    d.locate(QStringLiteral("LL_CODIGO"), gravado.codigos.first());
    MostrarSoGravado(*this, m_dm.cds_LancLoc, QStringLiteral("LL_CODIGO"));
    // Has to come before limparCaixas, since gerarContaPagar still reads the cbTaxaAdm box.
    if (!gravado.contaPagar.isEmpty())
        gerarContaPagar(gravado.contaPagar, parcelasPagar);
    limparCaixas();
    return true;
}

// Opens the payable step for the supplier entries in `marcados`: all those reported by a new save,
// or the single one whose edit found the -1 mark. The administration fee choice is taken from
// cbTaxaAdm as it stands at the call.
void TFrm_Cad_LancLoc::gerarContaPagar(const QList<int> &marcados, int parcelas)
{
    ContaPagarRepasse::Dados pagar;
    pagar.origem = ContaPagarRepasse::Origem::Locatario;
    pagar.lancamentos = marcados;
    ContaPagarDoLancamento(*this, m_dm.SQLConnect(), pagar, QStringLiteral("LL_"), int(marcados.size()), cbTaxaAdm->isChecked(),
                           QStringLiteral("LL_TAXAADMPORCENTAGEM"), parcelas);
}

void TFrm_Cad_LancLoc::btnExcluirClick()
{
    ds::DataSet &d = dados();
    // An entry still being inserted or edited cannot be deleted; it must be saved or cancelled
    // first.
    if (!d.isActive() || d.isEmpty() || d.state() != ds::DataSetState::Browse)
        return;
    if (!podeDirecao(d.field(QStringLiteral("LL_DEBCRED")).asString(), true))
        return;
    // Copied before the deletion, after which the current record is no longer this one.
    const int codigo = d.field(QStringLiteral("LL_CODIGO")).asInteger();
    // A supplier entry with a payable gets its own confirmation before the general question, and
    // refusing either one keeps the entry.
    if (d.field(QStringLiteral("LL_REPASSARPARA")).asString() == u"FORNECEDOR" && d.field(QStringLiteral("LL_CONTAPAGAR")).asInteger() > 0
        && !ConfirmaExclusaoComContaPagar(m_dm.SQLConnect(), d.field(QStringLiteral("LL_CONTAPAGAR")).asString(),
                                          d.field(QStringLiteral("LL_FORNECEDOR")).value()))
        return;
    if (!Pergunta(QStringLiteral("Deseja realmente excluir este registro?")))
        return;
    const bool debito = d.field(QStringLiteral("LL_DEBCRED")).asString() != u"C";
    // The reversal goes against the original posting. A debit, code 57 of rental 12, was posted by
    // BtnLancarClick as money in, so it is reversed with "S" and the text "loc12lanc57"; a credit
    // is reversed with "E". All values are read here, while the record still exists.
    const Razao::Estorno estorno{QStringLiteral("A"), codigo, debito ? QStringLiteral("S") : QStringLiteral("E"),
                                    d.field(QStringLiteral("LL_VALOR")).asCurrency(),
                                    QStringLiteral("ESTORNO ") + d.field(QStringLiteral("LL_DESCRICAO")).asString(),
                                    QStringLiteral("loc") + d.field(QStringLiteral("LL_LOCACAO")).asString() + QStringLiteral("lanc") + QString::number(codigo)};
    // The reversal and the delete, with the linked owner entries chosen, commit together.
    try {
        Transacao t(m_dm.SQLConnect(), EsperaTrava());
        Razao::Estornar(m_dm.SQLConnect(), estorno);
        // This removes the row from the dataset; AplicarAlteracoes then carries the deletion to
        // the database inside the transaction opened above.
        d.deleteRecord();
        m_dm.AplicarAlteracoes(m_dm.cds_LancLoc);
        t.commit();
    } catch (const std::exception &erro) {
        // The row was already taken out of the list in memory, so the pending deletion is
        // cancelled to bring it back.
        m_dm.cds_LancLoc.cancelUpdates();
        Dialogos::MessageDlg(QStringLiteral("Desculpe, não foi possível realizar esta Operação.\r\r") + QString::fromUtf8(erro.what()),
                             Dialogos::Tipo::Erro, Dialogos::BotaoOk);
    }
    AtualizarBotoes();
}

void TFrm_Cad_LancLoc::BtnExcluirMarcados1Click()
{
    // Marked entries can be of both directions, so the check receives a query that reads the
    // direction by code instead of relying on the current record.
    if (PodeExcluirMarcados(DireitosLocatario, m_dm.SQLConnect(), QStringLiteral("select LL_DEBCRED from LANCLOC where LL_CODIGO = :P"),
                            controle().CodigosMarcados()))
        TFrm_Cad_Pai::BtnExcluirMarcados1Click();
}

void TFrm_Cad_LancLoc::BtnExecutaPesquisaClick()
{
    TFrm_Cad_Pai::BtnExecutaPesquisaClick();
    // The list query joins CLIENTES twice, so a name search looks at the tenant and the owner
    // together.
    Pesquisar(*this, m_dm.cds_LancLoc,
              {{QStringLiteral("LL.LL_LOCACAO")}, QStringLiteral("Locação igual a "), {QStringLiteral("CL.CL_NOME"), QStringLiteral("CL2.CL_NOME")},
               QStringLiteral("Nome Locatário ou proprietário Contém "), false, [this] { btnProcuraLocacaoClick(); }});
}

void TFrm_Cad_LancLoc::btnProcuraLocacaoClick()
{
    ProcurarPelaConsulta(*this, *DMSearch->cds_procura_locacao, QStringLiteral("LO_CODIGO"), Dialogos::MB_ICONWARNING);
}

// A tenant's debit posts as an entry, a credit as an exit (the deletion
// reverses them the other way).
void TFrm_Cad_LancLoc::BtnLancarClick()
{
    ds::DataSet &d = dados();
    if (!d.isActive() || d.isEmpty())
        return;
    // Anything other than "C" counts as a debit, the same test btnExcluirClick uses, so posting
    // and reversal agree on the direction. The origin "A" is also the one passed to the reversal
    // and must stay the same in both.
    AcoesLancamento::Lancar(this, d, m_dm.SQLConnect(), QStringLiteral("A"), QStringLiteral("LL_"),
                            d.field(QStringLiteral("LL_DEBCRED")).asString() != u"C" ? QStringLiteral("ENTRADA") : QStringLiteral("SAÍDA"));
    AtualizarBotoes();
}

void TFrm_Cad_LancLoc::BtnReciboClick()
{
    ds::DataSet &d = dados();
    const int codigo = d.field(QStringLiteral("LL_CODIGO")).asInteger();
    // The data is collected in a callback that refers to the dataset itself, so the record must
    // stay current until it runs; only the code is copied.
    AcoesLancamento::Recibo(this, d, m_dm.SQLConnect(), QStringLiteral("A"), codigo, [&d, codigo, this] {
        DadosRecibo r;
        const Currency valor = d.field(QStringLiteral("LL_VALOR")).asCurrency();
        // A zero or negative value is not filled in, and the receipt keeps its default.
        if (valor > Currency())
            r.valor = valor;
        // The receipt carries today's date from Relogio, not the entry's due date.
        r.data = Relogio::Hoje();
        // For entry 57 of rental 12 described as "Multa" this gives "Multa (lançamento 57 ref.
        // locação 12)".
        r.referente = d.field(QStringLiteral("LL_DESCRICAO")).asString() + QStringLiteral(" (lançamento ") + QString::number(codigo)
                      + QStringLiteral(" ref. locação ") + d.field(QStringLiteral("LL_LOCACAO")).asString() + u')';
        // Everyone not marked "F" is treated as a company, a blank type included, and this also
        // decides whether the CNPJ or the CPF is printed.
        const bool juridico = d.field(QStringLiteral("CL_TIPOPESSOA")).asString() != u"F";
        const QString documento = d.field(juridico ? QStringLiteral("CL_CNPJ") : QStringLiteral("CL_CPF")).asString();
        if (d.field(QStringLiteral("LL_DEBCRED")).asString() == u"C") {
            r.pagante = {d.field(QStringLiteral("CL_NOME")).asString(), juridico, documento};
        } else {
            ds::DataSet &cf = m_dm.cds_configuracoes;
            r.pagante = {cf.field(QStringLiteral("CF_NOMEIMOB")).asString(), true, cf.field(QStringLiteral("CF_CNPJ")).asString()};
            r.emitente = {d.field(QStringLiteral("CL_NOME")).asString(), juridico, documento};
            r.endereco = d.field(QStringLiteral("CL_ENDERECORES")).asString();
            r.cep = d.field(QStringLiteral("CL_CEPRES")).asString();
            r.bairro = d.field(QStringLiteral("CL_BAIRRORES")).asString();
            r.cidade = d.field(QStringLiteral("CI_NOME")).asString();
            r.estado = d.field(QStringLiteral("CI_ESTADO")).asString();
        }
        return r;
    });
}

/*
 * Drives the form that lists, enters, changes and deletes owner entries in cds_lancpro, each a
 * debit or credit tied to a rental or a property. Codes typed or picked go into the open record,
 * and DtSrcDataChange carries the record back to the unbound controls, panels and buttons. An
 * edited record is posted by the base form, while a new one is copied out, written by
 * GravacaoLancPro and then read back by reopening the list. Unbound boxes such as CBDividir and
 * ckControleParc hold choices until the save, so limparCaixas has to reset them between records.
 */
#include "entries/UCad_LancPro.h"

#include "common/data/RegrasLancamentos.h"
#include "common/data/UDM.h"
#include "common/data/UDMSearch.h"
#include "common/forms/ConsultaCodigo.h"
#include "common/forms/ControlesFiltro.h"
#include "common/forms/FuncoesDataSet.h"
#include "common/forms/PassosCadastro.h"
#include "documents/UPreencheDocumentos.h"
#include "entries/AcoesLancamento.h"
#include "entries/ExclusaoLancPro.h"
#include "entries/GravacaoLancLoc.h"
#include "entries/GravacaoLancPro.h"
#include "entries/ULancRepasseContasPagar.h"
#include "platform/core/Dinheiro.h"
#include "platform/core/Relogio.h"
#include "platform/data/DataSource.h"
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

// A number typed the Brazilian way, thousands points left out.
Currency Numero(const QString &texto)
{
    // "1.234,56" loses its point and is parsed as "1234,56". A point is taken as a thousands mark
    // wherever it stands, so "10.5" is read as 105. Text that does not parse gives a default
    // Currency instead of an error, which lets the fee preview run on half-filled edits.
    return Currency::parseBr(QString(texto).remove(u'.')).value_or(Currency());
}

// A plain number text ("27,5"), ",00" added when it has no decimals.
QString ValorRotulo(const Currency &v)
{
    // For "27.5000" the loop drops three zeros and gives "27,5". For "100.0000" it drops the four
    // zeros and then the point, and with no point left it stops, so the zeros of 100 itself
    // survive and the result is "100,00".
    QString t = v.toSql(4);
    while (t.contains(u'.') && (t.endsWith(u'0') || t.endsWith(u'.')))
        t.chop(1);
    // The comma is put in after the trimming because the loop looks for a point to know whether it
    // is still inside the decimals.
    t.replace(u'.', u',');
    return t.contains(u',') ? t : t + QStringLiteral(",00");
}

} // namespace

// The base class is built before m_dm, so its arguments must come from the dm parameter; m_dm is
// not yet initialised at that point.
TFrm_Cad_LancPro::TFrm_Cad_LancPro(QWidget *owner, TDM &dm)
    : TFrm_Cad_Pai(owner, CreateQueryLista(dm.cds_lancpro.dst(), dm.cds_lancpro, QStringLiteral("S")), dm.cds_lancpro,
                   QStringLiteral("Frm_Cad_LancPro"))
    , m_dm(dm)
{
    FecharListaAoSair = true;
    montarCadastro();
    const Cabecalho c = MontarCabecalho(
        *this, "TUTORIAL_LANCPRO", QStringLiteral("LOCAÇÕES - Lançamentos aos Proprietários"), QStringLiteral("Lançamentos aos Proprietários"),
        QStringLiteral("IMÓVEL"), {[this] { btnProcuraLocacaoClick(); }, [this] { BtnReciboClick(); }, [this] { DtSrcDataChange(); }});
    btnProcuraLocacao = c.procura;
    btnTutorial = c.tutorial;
    // AtualizarBotoes hands BtnLancar and BtnRecibo on, so both pointers must be set before its
    // first call.
    BtnRecibo = c.botoes.recibo;
    BtnLancar = c.botoes.lancar;
    connect(BtnLancar, &QPushButton::clicked, this, [this] { BtnLancarClick(); });
    // Titles and visible columns are set again when the list comes back to Browse, which covers a
    // close and reopen such as the one after a save or a deletion.
    connect(DtSrc, &ds::DataSource::stateChanged, this, [this] {
        if (m_dm.cds_lancpro.isActive() && m_dm.cds_lancpro.state() == ds::DataSetState::Browse)
            MostrarColunas();
    });
    // VerificarParticipantes returns at once while another tab is showing, so its work is made up
    // for here when the record tab is opened.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (PageControl1->currentWidget() == TSCadastro)
            VerificarParticipantes();
    });
    resize(QSize(940, 660));
}

ds::DataSet &TFrm_Cad_LancPro::dados()
{
    return m_dm.cds_lancpro;
}

// Reads the radio group, not LP_LANCIMOVEL, so it follows the user's click directly. With nothing
// chosen checkedId is -1 and the entry counts as a rental. DtSrcDataChange and
// VerificarParticipantes read the field instead, so the group and its binding have to stay in
// step.
bool TFrm_Cad_LancPro::imovel() const
{
    return RgPara->checkedId() == 1;
}

// Builds the record tab in three stages: the controls and their field bindings, the layout, and
// last the signals that call the form's own methods. Controls made with a null field name are
// unbound, and this class must fill and read them itself.
void TFrm_Cad_LancPro::montarCadastro()
{
    QWidget *t = CorpoRolavel(TSCadastro, "RolagemCadastro");
    const auto edit = [&](const char *nome, const char *campo) { return Edit(t, DtSrc, nome, campo); };
    DBTCodigo = Nomeado(new QLabel(t), "DBTCodigo");
    ds::FieldBinding::ligar(DBTCodigo, DtSrc, QStringLiteral("LP_CODIGO"));
    auto *para = Nomeado(new QGroupBox(QStringLiteral("Lançamento Para"), t), "RgPara");
    RgPara = PreencherOpcoes(para, {QStringLiteral("Locação"), QStringLiteral("Imóvel")}, -1, Qt::Horizontal);
    // The position of each option gives its stored value: the first writes N, the second S.
    // imovel() relies on the second one having id 1, so the options cannot be reordered alone.
    ds::FieldBinding::ligar(RgPara, DtSrc, QStringLiteral("LP_LANCIMOVEL"), {QStringLiteral("N"), QStringLiteral("S")});
    LblCodigo = new QLabel(QStringLiteral("Locação"), t);
    // The code edit stands for LP_LOCACAO or LP_IMOVEL by the entry's kind.
    EdtCodlocacao = edit("EdtCodlocacao", nullptr);
    // The address and owner name of a rental or of a property, as the kind says.
    EdtLocacao = edit("EdtLocacao", nullptr);
    EdtLocacao->setReadOnly(true);
    BtnLocacao = Nomeado(new QPushButton(QStringLiteral("..."), t), "BtnLocacao");
    EdtProprietario = Nomeado(new QLabel(t), "EdtProprietario");
    ds::FieldBinding::ligar(EdtProprietario, DtSrc, QStringLiteral("CL_NOME"));
    DBEdit1 = Nomeado(new QLabel(t), "DBEdit1");
    CBParticipante = Caixa(t, "CBParticipante", "Participante");
    EdtCodParticipante = edit("EdtCodParticipante", "LP_PARTICIPANTE");
    EdtParticipante = edit("EdtParticipante", "CL_NOME_2");
    EdtParticipante->setReadOnly(true);
    BtnParticipante = Nomeado(new QPushButton(QStringLiteral("..."), t), "BtnParticipante");
    EdtCodGrupo = edit("EdtCodGrupo", "LP_GRUPO");
    EdtGrupo = edit("EdtGrupo", "GL_DESCRICAO");
    EdtGrupo->setReadOnly(true);
    BtnGrupo = Nomeado(new QPushButton(QStringLiteral("..."), t), "BtnGrupo");
    EdtDescricao = edit("EdtDescricao", "LP_DESCRICAO");
    EdtDescricao->setMaxLength(50);
    LblValor = new QLabel(QStringLiteral("Valor da Parcela"), t);
    EdtValor = edit("EdtValor", "LP_VALOR");
    auto *debCred = Nomeado(new QGroupBox(QStringLiteral("Lançar a"), t), "RGDebCred");
    RGDebCred = PreencherOpcoes(debCred, {QStringLiteral("&Débito"), QStringLiteral("&Crédito")}, -1, Qt::Horizontal);
    // Same pairing as above, with D first and C second; AtualizarPainelRepasse takes id 1 to mean
    // a credit.
    ds::FieldBinding::ligar(RGDebCred, DtSrc, QStringLiteral("LP_DEBCRED"), {QStringLiteral("D"), QStringLiteral("C")});
    LBtaxa = Nomeado(new QLabel(t), "LBtaxa");
    LBfinal = Nomeado(new QLabel(t), "LBfinal");
    edtMes = edit("edtMes", "LP_MESREF");
    EdtVencimento = edit("EdtVencimento", "LP_VENCIMENTO");
    lbDebCred = Nomeado(new QLabel(QStringLiteral("Crédito para:"), t), "lbDebCred");
    cbRepassarPara = Nomeado(new QComboBox(t), "cbRepassarPara");
    cbRepassarPara->addItems({QStringLiteral("IMOBILIARIA"), QStringLiteral("FORNECEDOR")});
    ds::FieldBinding::ligar(cbRepassarPara, DtSrc, QStringLiteral("LP_REPASSARPARA"));
    EdtObs = Nomeado(new QPlainTextEdit(t), "EdtObs");
    ds::FieldBinding::ligar(EdtObs, DtSrc, QStringLiteral("LP_OBS"));
    EdtObs->setFixedHeight(50);

    const PainelParcelas parcelas = MontarPainelParcelas(t, "gbParcelas", "edtParcelas", 1);
    gbParcelas = parcelas.caixa;
    edtParcelas = parcelas.quantidade;
    ckControleParc = parcelas.controle;
    EdtParcelaInicial = parcelas.inicial;

    pnImobiliaria = Nomeado(new QLabel(QStringLiteral("CRÉDITO PARA IMOBILIÁRIA"), t), "pnImobiliaria");
    pnImobiliaria->setStyleSheet(QStringLiteral("font-weight: bold;"));
    // The supplier panel is given the same LP_TAXAADMPORCENTAGEM and LP_TAXAADMOPCAO columns that
    // the owner options below bind. A record therefore holds one percentage and one option,
    // whichever panel they were typed in.
    const PainelFornecedor fornecedor = MontarPainelFornecedor(
        *this, t, {"LP_FORNECEDOR", "LP_TAXAADMPORCENTAGEM", "LP_TAXAADMOPCAO", "LP_CONTAPAGAR"}, m_dm.cds_configuracoes);
    pnFornecedor = fornecedor.caixa;
    EdtFornecedorCodigo = fornecedor.codigo;
    edtFornecedorNome = fornecedor.nome;
    btnFornecedor = fornecedor.botao;
    edtParcFornecedor = fornecedor.parcelas;
    cbTaxaAdm = fornecedor.taxa;
    DBEdit3 = fornecedor.percentual;
    DBRadioGroup1 = fornecedor.opcao;
    pnContaPagar = fornecedor.contaPagar;
    connect(DBEdit3, &QLineEdit::editingFinished, this, &TFrm_Cad_LancPro::edtMesExit);

    gbOpcoes = Nomeado(new QGroupBox(QStringLiteral("Opções Lançamento Proprietário"), t), "gbOpcoes");
    DbGarantia = Caixa(gbOpcoes, "DbGarantia", "Lançamento com Garantia");
    ds::FieldBinding::ligar(DbGarantia, DtSrc, QStringLiteral("LP_COMGARANTIA"));
    CBTaxaSO = Caixa(gbOpcoes, "CBTaxaSO", "Cobrar Apenas Taxa de Administração");
    ds::FieldBinding::ligar(CBTaxaSO, DtSrc, QStringLiteral("LP_TAXAADMSO"));
    DBCheckBox1 = Caixa(gbOpcoes, "DBCheckBox1", "Refere-se a Taxa de Contrato");
    ds::FieldBinding::ligar(DBCheckBox1, DtSrc, QStringLiteral("LP_TAXACONTR"));
    RGDimob = Caixa(gbOpcoes, "RGDimob", "Registrar Lançamento na DIMOB");
    ds::FieldBinding::ligar(RGDimob, DtSrc, QStringLiteral("LP_LANCARDIMOB"));
    CBDividir = Caixa(gbOpcoes, "CBDividir", "Dividir com Participantes");
    CBTaxa = Caixa(gbOpcoes, "CBTaxa", "Cobrar Taxa de Administração");
    ds::FieldBinding::ligar(CBTaxa, DtSrc, QStringLiteral("LP_TAXAADM"));
    DbEdit2 = Nomeado(new QLineEdit(gbOpcoes), "DbEdit2");
    ds::FieldBinding::ligar(DbEdit2, DtSrc, QStringLiteral("LP_TAXAADMPORCENTAGEM"));
    auto *opcao2 = Nomeado(new QGroupBox(gbOpcoes), "DBRadioGroup2");
    auto *DBRadioGroup2 = PreencherOpcoes(opcao2, {QStringLiteral("Personsolizado"), QStringLiteral("Configurações")}, -1, Qt::Horizontal);
    ds::FieldBinding::ligar(DBRadioGroup2, DtSrc, QStringLiteral("LP_TAXAADMOPCAO"), {QStringLiteral("P"), QStringLiteral("L")});
    // Connected before the PreverTaxa handler below. Qt calls slots in the order they were
    // connected, so whatever this helper does on a click comes ahead of the preview that reads
    // DbEdit2.
    LigarOpcaoTaxa(*this, DBRadioGroup2, DbEdit2, QStringLiteral("LP_TAXAADMPORCENTAGEM"), m_dm.cds_configuracoes);
    connect(DBRadioGroup2, &QButtonGroup::idClicked, this, [this] { PreverTaxa(); });
    auto *go = new QVBoxLayout(gbOpcoes);
    for (QWidget *w : std::initializer_list<QWidget *>{DbGarantia, CBTaxaSO, DBCheckBox1, RGDimob, CBDividir, CBTaxa})
        go->addWidget(w);
    go->addLayout(Linha({DbEdit2, new QLabel(QStringLiteral("%"), gbOpcoes), opcao2}));
    // Unticked, the fee's percentage and option wait.
    connect(CBTaxa, &QCheckBox::toggled, this, [this, opcao2](bool cobrar) {
        DbEdit2->setEnabled(cobrar);
        opcao2->setEnabled(cobrar);
    });
    // A new box starts unticked and sends no toggled signal for that, so the matching disabled
    // state is set by hand.
    DbEdit2->setEnabled(false);
    opcao2->setEnabled(false);
    // The fee alone excludes the contract fee, the DIMOB record and the fee charge.
    connect(CBTaxaSO, &QCheckBox::clicked, this, [this](bool so) {
        // setChecked raises toggled but not clicked, so unticking CBTaxa here does not run its
        // handler that clears the percentage. gravarNovo can then still put that percentage in the
        // description of a fee-only entry.
        for (QCheckBox *c : {DBCheckBox1, RGDimob, CBTaxa}) {
            if (dados().state() != ds::DataSetState::Browse)
                c->setChecked(false);
            c->setEnabled(!so);
        }
        CBTaxaSO->setStyleSheet(so ? QStringLiteral("color: red;") : QString());
    });
    connect(CBTaxa, &QCheckBox::clicked, this, [this, opcao2, DBRadioGroup2](bool cobrar) {
        if (dados().state() == ds::DataSetState::Browse)
            return;
        DbEdit2->setEnabled(cobrar);
        opcao2->setEnabled(cobrar);
        // Unticking empties the percentage, so a record without the charge keeps no leftover rate.
        // Ticking selects the second option, "Configurações", and turns a percentage that is still
        // null into 0, so the column has a value while the charge is on.
        if (!cobrar) {
            dados().field(QStringLiteral("LP_TAXAADMPORCENTAGEM")).clear();
        } else {
            // click() is used rather than setChecked because it raises idClicked, which the
            // handlers of this group listen to. It does nothing on a disabled button, so the group
            // has to be enabled first.
            DBRadioGroup2->button(1)->click();
            if (dados().field(QStringLiteral("LP_TAXAADMPORCENTAGEM")).isNull())
                dados().field(QStringLiteral("LP_TAXAADMPORCENTAGEM")).setValue(0);
        }
        PreverTaxa();
    });
    // Naming one participant and dividing among them exclude each other. Ticking this box unticks
    // and hides CBDividir; unticking it drops the participant code and brings CBDividir back
    // during an insert, the state in which gravarNovo reads it. In Browse only the controls
    // change, not the record.
    connect(CBParticipante, &QCheckBox::clicked, this, [this](bool marcado) {
        if (dados().state() != ds::DataSetState::Browse)
            dados().field(QStringLiteral("LP_DIVIDIRPART")).setValue(marcado ? QStringLiteral("S") : QStringLiteral("N"));
        EdtCodParticipante->setEnabled(marcado);
        BtnParticipante->setEnabled(marcado);
        if (marcado) {
            CBDividir->setChecked(false);
            CBDividir->hide();
            EdtCodParticipante->setFocus();
        } else {
            if (dados().state() != ds::DataSetState::Browse)
                dados().field(QStringLiteral("LP_PARTICIPANTE")).clear();
            CBDividir->setVisible(dados().state() == ds::DataSetState::Insert);
        }
    });
    // When AjustarProprietarioPrincipal returns true for the typed code, the entry needs no
    // participant: the flag goes to N and the code and name are cleared. Property entries and an
    // empty code are left alone.
    connect(EdtCodParticipante, &QLineEdit::editingFinished, this, [this] {
        ds::DataSet &d = dados();
        if (d.state() == ds::DataSetState::Browse || imovel() || EdtCodParticipante->text().trimmed().isEmpty())
            return;
        if (!AjustarProprietarioPrincipal(m_dm.SQLConnect(), d.field(QStringLiteral("LP_LOCACAO")).value(),
                                          EdtCodParticipante->text().trimmed().toInt()))
            return;
        d.field(QStringLiteral("LP_DIVIDIRPART")).setValue(QStringLiteral("N"));
        d.field(QStringLiteral("LP_PARTICIPANTE")).clear();
        CBParticipante->setChecked(false);
        EdtParticipante->clear();
        // An edited record is posted at once through the base class, without passing through this
        // class's btnGravarClick. An inserted one stays open, since its rows are written later by
        // gravarNovo.
        if (d.state() == ds::DataSetState::Edit)
            TFrm_Cad_Pai::btnGravarClick();
    });

    PnlRepasse = Nomeado(new QLabel(t), "PnlRepasse");
    PnlRepasse->hide();
    Label16 = Nomeado(new QLabel(t), "Label16");

    auto *f = new QFormLayout;
    f->addRow(QStringLiteral("Código"), DBTCodigo);
    f->addRow(para);
    f->addRow(LblCodigo, Linha({EdtCodlocacao, EdtLocacao, BtnLocacao}));
    f->addRow(QStringLiteral("Locatário"), EdtProprietario);
    f->addRow(QStringLiteral("Proprietário"), DBEdit1);
    f->addRow(CBParticipante, Linha({EdtCodParticipante, EdtParticipante, BtnParticipante}));
    f->addRow(QStringLiteral("Grupo"), Linha({EdtCodGrupo, EdtGrupo, BtnGrupo}));
    f->addRow(QStringLiteral("Descrição"), EdtDescricao);
    f->addRow(LblValor, EdtValor);
    f->addRow(debCred);
    f->addRow(LBtaxa, LBfinal);
    f->addRow(QStringLiteral("Mês de Referência"), edtMes);
    f->addRow(QStringLiteral("Vencimento"), EdtVencimento);
    f->addRow(lbDebCred, cbRepassarPara);
    f->addRow(QStringLiteral("Observações"), EdtObs);
    f->addRow(QStringLiteral("Lançamento Múltiplo"), Label16);
    DuasColunas(t, f, {pnImobiliaria, pnFornecedor, gbOpcoes, gbParcelas, PnlRepasse});

    // idClicked comes from clicks and not from setChecked. That matters here because RgParaChange
    // clears both codes, which must not happen just because another record is displayed.
    connect(RgPara, &QButtonGroup::idClicked, this, &TFrm_Cad_LancPro::RgParaChange);
    connect(EdtCodlocacao, &QLineEdit::editingFinished, this, &TFrm_Cad_LancPro::EdtCodlocacaoExit);
    connect(edtMes, &QLineEdit::editingFinished, this, &TFrm_Cad_LancPro::edtMesExit);
    connect(DbEdit2, &QLineEdit::editingFinished, this, &TFrm_Cad_LancPro::edtMesExit);
    // The amount changes the preview only when a fee is charged and a percentage is present;
    // otherwise there is nothing to recompute.
    connect(EdtValor, &QLineEdit::editingFinished, this, [this] {
        if (CBTaxa->isChecked() && !DbEdit2->text().trimmed().isEmpty())
            PreverTaxa();
    });
    connect(BtnLocacao, &QPushButton::clicked, this, &TFrm_Cad_LancPro::BtnLocacaoClick);
    connect(BtnGrupo, &QPushButton::clicked, this, &TFrm_Cad_LancPro::BtnGrupoClick);
    connect(BtnParticipante, &QPushButton::clicked, this, &TFrm_Cad_LancPro::BtnParticipanteClick);
    LigarTeclasConsulta({EdtCodParticipante, EdtParticipante}, {}, [this] { BtnParticipanteClick(); });
    LigarTeclasConsulta({EdtCodlocacao, EdtLocacao}, {}, [this] { BtnLocacaoClick(); });
    LigarTeclasConsulta({EdtCodGrupo, EdtGrupo}, {}, [this] { BtnGrupoClick(); });
    connect(RGDebCred, &QButtonGroup::idClicked, this, [this] { AtualizarPainelRepasse(); });
    connect(cbRepassarPara, &QComboBox::currentTextChanged, this, [this] { AtualizarPainelRepasse(); });
}

void TFrm_Cad_LancPro::FormCreate()
{
    TFrm_Cad_Pai::FormCreate();
    SomenteConsulta(*this, DireitosProprietario, {BtnLocacao, BtnGrupo});
    MostrarColunas();
    limparCaixas();
    AtualizarBotoes();
}

// The list's columns under their titles (joined columns get theirs each time the list opens).
void TFrm_Cad_LancPro::MostrarColunas()
{
    // The list holds both the titles and the set of columns to show. A null title keeps the column
    // visible but leaves its label as it is.
    static const std::pair<const char *, const char *> colunas[] = {
        {"LP_REPASSARPARA", "Vinculado com"}, {"LP_LOCACAO", "Locação"}, {"LP_LANCIMOVEL", "Lanc Imóvel"}, {"LP_IMOVEL", "Imóvel"},
        {"Proprietario", "Proprietário"}, {"CL_NOME_2", "Participante (Cliente)"}, {"LP_MESREF", "Mes/Ref"}, {"LP_DESCRICAO", "Descrição"},
        {"LP_VALOR", "Valor"}, {"LP_DEBCRED", "D/C"}, {"LP_VENCIMENTO", "Vencimento"}, {"Endereco", "Endereço"}, {"LP_OBS", "Observação"},
        {"LP_TIPO", "Tipo"}, {"LP_GRUPO", "Grupo"}, {"LP_COMGARANTIA", "Garantia"}, {"LO_CODIGO", nullptr}, {"LP_LANCLOC", "Lanc. Locatário"},
        {"GL_CODIGO", "Cód Grupo"}, {"GL_DESCRICAO", nullptr}, {"CL_NOME", "Locatário"}, {"LP_TAXAADM", "Cobrar Taxa Adm"},
        {"LP_TAXAADMSO", "Cobrar So Taxa Adm"}};
    QStringList nomes;
    for (const auto &[campo, titulo] : colunas) {
        nomes << QString::fromLatin1(campo);
        // findField is used because a column may be absent, and a null result is skipped. Names
        // are plain Latin-1, while titles carry accents and are decoded as UTF-8.
        if (ds::Field *f = titulo ? m_dm.cds_lancpro.findField(QString::fromLatin1(campo)) : nullptr)
            f->setDisplayLabel(QString::fromUtf8(titulo));
    }
    if (m_dm.cds_lancpro.isActive())
        MostrarSoColunas(nomes);
}

void TFrm_Cad_LancPro::AtualizarBotoes()
{
    TFrm_Cad_Pai::AtualizarBotoes();
    AtualizarLancarRecibo(m_dm.cds_lancpro, QStringLiteral("LP_CODIGO"), {BtnLancar, BtnRecibo});
}

// Clears the choices kept in controls rather than in the record. Since setChecked does not raise
// clicked, unticking CBParticipante here writes nothing to LP_DIVIDIRPART or LP_PARTICIPANTE.
// GerarContaPagar reads cbTaxaAdm, so a save must call this after it.
void TFrm_Cad_LancPro::limparCaixas()
{
    for (QCheckBox *c : {CBDividir, CBParticipante, ckControleParc, cbTaxaAdm})
        c->setChecked(false);
    edtParcelas->setValue(1);
    edtParcFornecedor->setValue(1);
    edtFornecedorNome->clear();
}

// The permission test comes first, then the base class's own insert. If controle().emBranco()
// holds afterwards, the record is started here with a new LP_CODIGO and N for both guarantee and
// kind.
void TFrm_Cad_LancPro::btnIncluirClick()
{
    if (!PodeIncluir(DireitosProprietario))
        return;
    TFrm_Cad_Pai::btnIncluirClick();
    ds::DataSet &d = dados();
    if (controle().emBranco()) {
        IncluirComChaveNova(*this, m_dm.cds_lancpro, QStringLiteral("LP_CODIGO"));
        d.field(QStringLiteral("LP_COMGARANTIA")).setValue(QStringLiteral("N"));
        d.field(QStringLiteral("LP_LANCIMOVEL")).setValue(QStringLiteral("N"));
    }
    // The base or the key step may have left the record unopened; the field writes below need an
    // Insert state.
    if (d.state() != ds::DataSetState::Insert)
        return;
    limparCaixas();
    // The tab is changed before DtSrcDataChange runs, because that method enables the kind buttons
    // and the destination combo only when the record tab is the current one.
    PageControl1->setCurrentWidget(TSCadastro);
    Label16->setText(QStringLiteral("N"));
    CBTaxaSO->setEnabled(true);
    CBTaxaSO->setStyleSheet(QString());
    const QString garantia = m_dm.cds_configuracoes.field(QStringLiteral("CF_LANCPROPGARANTIA")).asString();
    // A setting of S or N is imposed: the value goes into the record and the box is locked. Any
    // other setting leaves the value alone and the box open. With "S", for example, LP_COMGARANTIA
    // becomes S and DbGarantia is disabled.
    if (garantia == u"S" || garantia == u"N")
        d.field(QStringLiteral("LP_COMGARANTIA")).setValue(garantia);
    DbGarantia->setEnabled(garantia != u"S" && garantia != u"N");
    // Called before the focus moves, since DtSrcDataChange does not overwrite the code edit while
    // it has the focus.
    DtSrcDataChange();
    EdtCodlocacao->setFocus();
}

// The base cancels first, so VerificarParticipantes reads the restored record. It also comes after
// limparCaixas, which has just unticked CBParticipante, and ticks it again if LP_DIVIDIRPART is S.
void TFrm_Cad_LancPro::btnCancelarClick()
{
    TFrm_Cad_Pai::btnCancelarClick();
    limparCaixas();
    VerificarParticipantes();
}

// Changing the kind drops both codes, so an entry does not keep a rental and a property together.
// A property entry is also marked as guaranteed. The edit is cleared by hand because it has no
// field binding.
void TFrm_Cad_LancPro::RgParaChange()
{
    ds::DataSet &d = dados();
    if (d.state() == ds::DataSetState::Browse)
        return;
    EdtCodlocacao->clear();
    d.field(QStringLiteral("LP_LOCACAO")).clear();
    d.field(QStringLiteral("LP_IMOVEL")).clear();
    if (imovel())
        d.field(QStringLiteral("LP_COMGARANTIA")).setValue(QStringLiteral("S"));
    DtSrcDataChange();
}

// Checks the code when the user leaves the edit and writes it into LP_IMOVEL or LP_LOCACAO. An
// empty or unchanged code does nothing, so passing through the field with Tab repeats no queries
// or messages.
void TFrm_Cad_LancPro::EdtCodlocacaoExit()
{
    ds::DataSet &d = dados();
    const QString codigo = EdtCodlocacao->text().trimmed();
    if (codigo.isEmpty() || d.state() == ds::DataSetState::Browse)
        return;
    if (imovel()) {
        if (d.field(QStringLiteral("LP_IMOVEL")).asString() == codigo)
            return;
        // A refusal ends the attempt, while a question lets the user go on. Both are settled
        // before any field is written, so a rejected property never reaches the record from here.
        const GravacaoLancPro::ConferenciaImovel c = GravacaoLancPro::ConferirImovel(m_dm.SQLConnect(), codigo.toInt());
        if (!c.recusa.isEmpty()) {
            Dialogos::MessageBox(c.recusa, QString(), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
            // This refusal is recognised by the start of its text, so the wording here and in
            // GravacaoLancPro must change together. It wipes the code; other refusals leave the
            // typed code in place for correction.
            if (c.recusa.startsWith(QStringLiteral("Atenção, este imóvel possui um contrato de locação ativo"))) {
                EdtCodlocacao->clear();
                d.field(QStringLiteral("LP_IMOVEL")).clear();
            }
            EdtCodlocacao->setFocus();
            return;
        }
        if (!c.pergunta.isEmpty() && !Pergunta(c.pergunta)) {
            EdtCodlocacao->setFocus();
            return;
        }
        // The address and owner name are stored beside the code because DtSrcDataChange shows a
        // property entry from IM_ENDERECO_1 and CL_NOME_3.
        d.field(QStringLiteral("LP_IMOVEL")).setValue(codigo.toInt());
        d.field(QStringLiteral("IM_ENDERECO_1")).setValue(c.endereco);
        d.field(QStringLiteral("CL_NOME_3")).setValue(c.proprietario);
        DtSrcDataChange();
        VerificarParticipantes();
        return;
    }
    if (d.field(QStringLiteral("LP_LOCACAO")).asString() == codigo)
        return;
    d.field(QStringLiteral("LP_LOCACAO")).setText(codigo);
    // If the field does not read back as the typed code, the code was not taken as entered, and
    // the participants, guarantee and warning below would refer to another rental.
    if (d.field(QStringLiteral("LP_LOCACAO")).asString() != codigo)
        return;
    VerificarParticipantes();
    // An entry already marked S keeps it. Otherwise a setting of S or N wins, and only without one
    // does the rental's own LO_GARANTIA decide. With the setting at N and LO_GARANTIA at S the
    // entry gets N; with neither S nor N set, it gets S.
    if (d.field(QStringLiteral("LP_COMGARANTIA")).asString() != u"S") {
        const QString garantia = m_dm.cds_configuracoes.field(QStringLiteral("CF_LANCPROPGARANTIA")).asString();
        if (garantia == u"S" || garantia == u"N")
            d.field(QStringLiteral("LP_COMGARANTIA")).setValue(garantia);
        else
            d.field(QStringLiteral("LP_COMGARANTIA"))
                .setValue(Ler(m_dm.SQLConnect(), QStringLiteral("select LO_GARANTIA from LOCACOES where LO_CODIGO = :P"), codigo.toInt()));
    }
    AvisoLocacaoEncerrada(m_dm.SQLConnect(), codigo.toInt());
}

// Also runs when either percentage edit is left, so it reads edtMes itself rather than the sender.
// The month yields a due date through VencimentoDoMes, with 0 standing in for the rental on a
// property entry, and AplicarMes puts the result in the LP_ columns.
void TFrm_Cad_LancPro::edtMesExit()
{
    ds::DataSet &d = dados();
    if (d.state() == ds::DataSetState::Browse || edtMes->text().trimmed().isEmpty())
        return;
    const GravacaoLancLoc::MesDoLancamento mes = GravacaoLancLoc::VencimentoDoMes(
        m_dm.SQLConnect(), imovel() ? 0 : d.field(QStringLiteral("LP_LOCACAO")).asInteger(), edtMes->text(), GravacaoLancLoc::Pagamento::Proprietario);
    AplicarMes(d, QStringLiteral("LP_"), mes);
    if (!DbEdit2->text().trimmed().isEmpty())
        PreverTaxa();
}

// Shows the fee and what remains, without touching the record. It works from the text in the
// edits: "1.000,00" with 10 percent gives a fee of 100,00 and a final value of 900,00. Without the
// fee charge both labels are hidden.
void TFrm_Cad_LancPro::PreverTaxa()
{
    const bool mostrar = CBTaxa->isChecked();
    LBtaxa->setVisible(mostrar);
    LBfinal->setVisible(mostrar);
    if (!mostrar)
        return;
    const Currency valor = Numero(EdtValor->text());
    const Currency taxa = ValorDoPercentual(valor, Numero(DbEdit2->text()));
    LBtaxa->setText(QStringLiteral("Tx Adm -  R$") + ValorRotulo(taxa));
    LBfinal->setText(QStringLiteral("Vlr Final -  R$") + ValorRotulo(valor - taxa));
}

void TFrm_Cad_LancPro::VerificarParticipantes()
{
    ds::DataSet &d = dados();
    if (!d.isActive() || PageControl1->currentWidget() != TSCadastro)
        return;
    const int locacao = d.field(QStringLiteral("LP_LOCACAO")).asInteger();
    const int codImovel = d.field(QStringLiteral("LP_IMOVEL")).asInteger();
    const bool doImovel = d.field(QStringLiteral("LP_LANCIMOVEL")).asString() == u"S";
    // Without a rental or property there is nobody to list. During an insert the participant
    // controls are hidden until a code arrives; EdtCodlocacaoExit and BtnLocacaoClick call this
    // method again once they have one.
    if ((doImovel && codImovel == 0) || (!doImovel && locacao == 0)) {
        if (d.state() == ds::DataSetState::Insert) {
            CBParticipante->hide();
            EdtCodParticipante->hide();
            EdtParticipante->hide();
            BtnParticipante->hide();
            CBDividir->hide();
        }
        return;
    }
    // The tick is restored from the record without raising clicked, whose handler would write to
    // the record and move the focus. The enabling that handler normally does is therefore repeated
    // below.
    CBParticipante->setChecked(d.field(QStringLiteral("LP_DIVIDIRPART")).asString() == u"S");
    const ParcelasProprietario::Cotas cotas =
        MostrarParticipantes(m_dm.SQLConnect(), d, doImovel, doImovel ? codImovel : locacao,
                             {CBParticipante, EdtCodParticipante, EdtParticipante, BtnParticipante}, CBParticipante, CBDividir);
    EdtCodParticipante->setEnabled(CBParticipante->isChecked());
    BtnParticipante->setEnabled(CBParticipante->isChecked());
    // For a rental in force that has shares, the amount typed is the total to be split, so the
    // label changes to "Valor Total". For other origins the label keeps its current text.
    if (cotas.origem == ParcelasProprietario::Origem::LocacaoEmVigor)
        LblValor->setText(cotas.lista.isEmpty() ? QStringLiteral("Valor da Parcela") : QStringLiteral("Valor Total"));
}

// Decides which destination controls fit the entry. A credit shows none of them; a debit shows the
// agency label or the supplier panel according to its destination.
void TFrm_Cad_LancPro::AtualizarPainelRepasse()
{
    ds::DataSet &d = dados();
    if (!d.isActive())
        return;
    const bool credito = RGDebCred->checkedId() == 1;
    const bool navegando = d.state() == ds::DataSetState::Browse;
    const QString guardado = d.field(QStringLiteral("LP_REPASSARPARA")).asString();
    // While editing, the combo's current text is used so that the panels follow the choice as it
    // changes. In Browse the stored value counts.
    const QString vinculo = navegando ? guardado : cbRepassarPara->currentText();
    // The combo needs a debit that is either new or already has a destination. LOCATARIO is not
    // among the combo's items, so such an entry hides it. An old debit with no destination hides
    // it too, while a stored FORNECEDOR shows the combo and the supplier panel.
    const bool combo = !credito && (d.state() == ds::DataSetState::Insert || !guardado.isEmpty()) && vinculo != u"LOCATARIO";
    lbDebCred->setVisible(combo);
    cbRepassarPara->setVisible(combo);
    pnImobiliaria->setVisible(!credito && vinculo == u"IMOBILIARIA");
    pnFornecedor->setVisible(!credito && vinculo == u"FORNECEDOR");
    pnFornecedor->setEnabled(!navegando);
    edtParcFornecedor->setVisible(!navegando);
    cbTaxaAdm->setVisible(!navegando);
    // The supplier's name is looked up from its code for display. isVisible is true only when the
    // parents are visible as well, so browsing the list with the record tab hidden does not run
    // this query for each row.
    if (navegando && pnFornecedor->isVisible() && !d.field(QStringLiteral("LP_FORNECEDOR")).isNull())
        edtFornecedorNome->setText(NomeFornecedor(m_dm.SQLConnect(), d.field(QStringLiteral("LP_FORNECEDOR")).value()).toString());
}

// Brings the unbound controls into line with the current record and state. It must cope with a
// closed or empty dataset, so field reads are guarded by isActive or by ativo. Instalments are
// shown only while inserting, since gravarNovo is where they are used.
void TFrm_Cad_LancPro::DtSrcDataChange()
{
    ds::DataSet &d = dados();
    const bool ativo = d.isActive() && !d.isEmpty();
    const bool inserindo = d.isActive() && d.state() == ds::DataSetState::Insert;
    const bool naFicha = PageControl1->currentWidget() == TSCadastro;
    gbParcelas->setVisible(inserindo);
    cbRepassarPara->setEnabled(inserindo && naFicha);
    for (QAbstractButton *b : RgPara->buttons())
        b->setEnabled(inserindo && naFicha);
    const bool doImovel = ativo && d.field(QStringLiteral("LP_LANCIMOVEL")).asString() == u"S";
    LblCodigo->setText(doImovel ? QStringLiteral("Imóvel") : QStringLiteral("Locação"));
    EdtProprietario->setVisible(!doImovel);
    const QString codigo = d.isActive() ? d.field(doImovel ? QStringLiteral("LP_IMOVEL") : QStringLiteral("LP_LOCACAO")).asString() : QString();
    // Text being typed is not yet in the record, so refreshing a focused edit would replace it
    // with the old code.
    if (!EdtCodlocacao->hasFocus())
        EdtCodlocacao->setText(codigo);
    EdtLocacao->setText(d.isActive() ? d.field(doImovel ? QStringLiteral("IM_ENDERECO_1") : QStringLiteral("IM_ENDERECO")).asString() : QString());
    DBEdit1->setText(d.isActive() ? d.field(doImovel ? QStringLiteral("CL_NOME_3") : QStringLiteral("CL_NOME_1")).asString() : QString());
    if (ativo && !inserindo) {
        Label16->setText(d.field(QStringLiteral("LP_MULTIPLOSCOD")).isNull() ? QStringLiteral("N") : QStringLiteral("S"));
        const bool repasse = TemCodigoRepasse(d.field(QStringLiteral("LP_CODLANCREPASSE")).value());
        PnlRepasse->setText(QStringLiteral("NOTA\nLançamento de repasse do locatário\nLançamento ao locatário nº: ")
                            + d.field(QStringLiteral("LP_LANCLOC")).asString());
        PnlRepasse->setVisible(repasse);
        // gravarNovo starts the description of a fee-only rental entry with this prefix, and here
        // the prefix is what identifies such an entry again. Changing the text in one place breaks
        // the other.
        const bool taxaSo = d.field(QStringLiteral("LP_DESCRICAO")).asString().startsWith(QStringLiteral("Taxa Adm ("));
        CBTaxaSO->setEnabled(taxaSo);
        CBTaxaSO->setStyleSheet(taxaSo ? QStringLiteral("color: red;") : QString());
        LiberarEdicao(*this, DireitosProprietario, d.field(QStringLiteral("LP_DEBCRED")).asString());
    } else if (!inserindo) {
        PnlRepasse->hide();
    }
    AtualizarPainelRepasse();
    AtualizarBotoes();
}

// Offers the property or the rental search according to the kind and copies the chosen code into
// the record. Participants are looked up after a choice; a rental also gets the warning check that
// EdtCodlocacaoExit makes for typed codes.
void TFrm_Cad_LancPro::BtnLocacaoClick()
{
    if (imovel()) {
        if (AbrirConsultaCodigo(*this, *DtSrc, {QStringLiteral("IMÓVEL - Consulta"), DMSearch->cds_procura_imovel, EdtLocacao,
                                                [](const ds::DataSet &escolhido, ds::DataSet &registro) {
                                                    registro.field(QStringLiteral("LP_IMOVEL")).setValue(escolhido.field(QStringLiteral("IM_CODIGO")).value());
                                                    registro.field(QStringLiteral("IM_ENDERECO_1"))
                                                        .setValue(escolhido.field(QStringLiteral("IM_ENDERECO")).value());
                                                }}))
            VerificarParticipantes();
        return;
    }
    if (!AbrirConsultaCodigo(*this, *DtSrc, {QStringLiteral("LOCAÇÕES - Consulta"), DMSearch->cds_procura_locacao, EdtLocacao,
                                             [](const ds::DataSet &escolhido, ds::DataSet &registro) {
                                                 registro.field(QStringLiteral("LP_LOCACAO"))
                                                     .setText(escolhido.field(QStringLiteral("LO_CODIGO")).asString());
                                             }}))
        return;
    VerificarParticipantes();
    AvisoLocacaoEncerrada(m_dm.SQLConnect(), dados().field(QStringLiteral("LP_LOCACAO")).value());
}

void TFrm_Cad_LancPro::BtnGrupoClick()
{
    ConsultarGrupo(*this, EdtGrupo, QStringLiteral("LP_"));
}

void TFrm_Cad_LancPro::BtnParticipanteClick()
{
    // Code and name are written together, because EdtParticipante is bound to CL_NOME_2 and would
    // otherwise keep showing the previous participant.
    ConsultarParticipante(*this, EdtParticipante, QStringLiteral("LP_"), imovel(), [](ds::DataSet &registro, const QVariant &codigo, const QString &nome) {
        registro.field(QStringLiteral("LP_PARTICIPANTE")).setValue(codigo);
        registro.field(QStringLiteral("CL_NOME_2")).setValue(nome);
    });
}

// Checks permission, links, supplier and month in that order, then splits: an edit goes through
// the base class's post, an insert through gravarNovo. Each failed check returns with the record
// still open, so nothing typed is lost.
void TFrm_Cad_LancPro::btnGravarClick()
{
    ds::DataSet &d = dados();
    if (d.state() == ds::DataSetState::Browse)
        return;
    // Taken before anything is posted, since a successful post moves the state to Browse.
    const bool novo = d.state() == ds::DataSetState::Insert;
    if (!PodeDirecao(DireitosProprietario, d.field(QStringLiteral("LP_DEBCRED")).asString(), false))
        return;
    if (!novo) {
        const bool doImovel = imovel();
        // The code edit is unbound and EdtCodlocacaoExit ignores an empty text, so a user can
        // blank the edit while the field still holds the old code. Both are tested for that
        // reason.
        if (d.field(doImovel ? QStringLiteral("LP_IMOVEL") : QStringLiteral("LP_LOCACAO")).isNull() || EdtCodlocacao->text().trimmed().isEmpty()) {
            Aviso(doImovel ? QStringLiteral("Desculpe, este lançamento não pode ser gravado sem nenhum imóvel vinculado.\r\nRevise os dados e tente "
                                            "novamente!")
                           : QStringLiteral("Desculpe, este lançamento não pode ser gravado sem nenhuma locação vinculada.\r\nRevise os dados e "
                                            "tente novamente!"),
                  QStringLiteral("Atenção (ALTERANDO)"));
            return;
        }
    }
    if (novo && d.field(QStringLiteral("LP_DEBCRED")).asString() != u"C" && cbRepassarPara->currentText() == u"FORNECEDOR"
        && !ConferirFornecedor(EdtFornecedorCodigo, edtParcFornecedor, edtParcelas->value(), Dialogos::MB_ICONERROR, cbTaxaAdm,
                               d.field(QStringLiteral("LP_TAXAADMOPCAO")).value()))
        return;
    // isHidden tells whether the panel itself was hidden, regardless of which tab is showing. The
    // notice only informs; the save goes on.
    if (!novo && !PnlRepasse->isHidden())
        Aviso(QStringLiteral("Atenção, lançamento de repasse do locatário.\rConfira a necessidade de alteração no lançamento ao locatário."),
              QStringLiteral("Atenção (Vínculo)"), Dialogos::MB_ICONINFORMATION);
    if (!imovel()) {
        const GravacaoLancLoc::MesDoLancamento mes = GravacaoLancLoc::VencimentoDoMes(
            m_dm.SQLConnect(), d.field(QStringLiteral("LP_LOCACAO")).asInteger(), edtMes->text(), GravacaoLancLoc::Pagamento::Proprietario);
        // When the month check replaces the date, the new one is written and the save stops with
        // the focus on the due date. The user sees the change and has to save again.
        if (mes.substituido) {
            AplicarMes(d, QStringLiteral("LP_"), mes);
            EdtVencimento->setFocus();
            return;
        }
    }
    if (!novo) {
        TFrm_Cad_Pai::btnGravarClick();
        // Still not in Browse means the base class did not complete the post, so no payable may be
        // created for the entry.
        if (d.state() != ds::DataSetState::Browse)
            return;
        // A value of -1 in LP_CONTAPAGAR asks for a payable to be generated, with at least one
        // instalment. Any other non-null value, together with a supplier, is treated as an
        // existing payable and leads to a notice.
        if (d.field(QStringLiteral("LP_CONTAPAGAR")).asInteger() == -1)
            GerarContaPagar({d.field(QStringLiteral("LP_CODIGO")).asInteger()}, qMax(edtParcFornecedor->value(), 1));
        else if (!d.field(QStringLiteral("LP_FORNECEDOR")).isNull() && !d.field(QStringLiteral("LP_CONTAPAGAR")).isNull())
            AvisoContaPagarVinculada(m_dm.SQLConnect(), d.field(QStringLiteral("LP_FORNECEDOR")).value(), d.field(QStringLiteral("LP_CONTAPAGAR")).value());
        return;
    }
    if (gravarNovo())
        PageControl1->setCurrentWidget(TSConsulta);
}

// Saves a new entry without posting the open record: its columns are copied, adjusted and passed
// to Gravar, which returns the codes written. Returns false when a required field is missing or
// the write throws, and the record then stays open for correction.
bool TFrm_Cad_LancPro::gravarNovo()
{
    ds::DataSet &d = dados();
    if (!VerificaCamposObrigatorios(d))
        return false;
    GravacaoLancPro::Novo novo;
    novo.colunas = ColunasNovas(d, QStringLiteral("LP_"));
    QString descricao = novo.colunas.value(QStringLiteral("LP_DESCRICAO")).toString();
    // A property entry described as "Reparo" becomes "Reparo (Imóvel)". A fee-only rental entry
    // becomes "Taxa Adm (Reparo)", followed by " - (10%)" when the percentage reads 10.
    if (imovel()) {
        descricao += QStringLiteral(" (Imóvel)");
    } else if (novo.colunas.value(QStringLiteral("LP_TAXAADMSO")).toString() == u"S") {
        descricao = QStringLiteral("Taxa Adm (") + descricao + u')';
        if (!d.field(QStringLiteral("LP_TAXAADMPORCENTAGEM")).isNull())
            descricao += QStringLiteral(" - (") + d.field(QStringLiteral("LP_TAXAADMPORCENTAGEM")).asString() + QStringLiteral("%)");
    }
    // The edit accepts 50 characters and " (Imóvel)" adds 9, so the text can outgrow the column.
    // Cutting from the right keeps the "Taxa Adm (" start that DtSrcDataChange looks for.
    novo.colunas.insert(QStringLiteral("LP_DESCRICAO"), descricao.left(d.field(QStringLiteral("LP_DESCRICAO")).size()));
    novo.pedido.quantidade = ConfirmarParcelas(qMax(edtParcelas->value(), 1));
    novo.pedido.controle = ckControleParc->isChecked();
    novo.pedido.inicial = EdtParcelaInicial->value();
    // Dividing requires the participant box to be on screen, which isVisible reports only while
    // the record tab is showing, and no single participant to be chosen.
    novo.dividir = CBParticipante->isVisible() && !CBParticipante->isChecked() && CBDividir->isChecked();
    GravacaoLancPro::Gravado gravado;
    try {
        gravado = GravacaoLancPro::Gravar(m_dm.SQLConnect(), novo);
    } catch (const std::exception &) {
        Aviso(QStringLiteral("Não foi possível gravar o registro. Verifique os dados."), QStringLiteral("Erro (Gravar)"), Dialogos::MB_ICONERROR);
        return false;
    }
    // Supplier name and instalment count are read before the record is cancelled and the list
    // reopened, since those steps can refresh the controls.
    const int parcelasPagar = edtParcFornecedor->value();
    const QString fornecedor = edtFornecedorNome->text();
    d.cancel();
    m_dm.cds_lancpro.close();
    m_dm.cds_lancpro.open();
    // first() needs a non-empty list, so Gravar must return at least one code when it does not
    // throw. The list is placed on the first entry written.
    d.locate(QStringLiteral("LP_CODIGO"), gravado.codigos.first());
    edtFornecedorNome->setText(fornecedor);
    if (!gravado.contaPagar.isEmpty())
        GerarContaPagar(gravado.contaPagar, parcelasPagar);
    // Kept until after GerarContaPagar, which still reads cbTaxaAdm.
    limparCaixas();
    return true;
}

// Collects the entries one payable request covers: a single code after an edit, or the codes
// returned in contaPagar after an insert. Their number is passed separately from the supplier's
// instalments.
void TFrm_Cad_LancPro::GerarContaPagar(const QList<int> &marcados, int parcelas)
{
    ContaPagarRepasse::Dados pagar;
    pagar.origem = ContaPagarRepasse::Origem::Proprietario;
    pagar.lancamentos = marcados;
    ContaPagarDoLancamento(*this, m_dm.SQLConnect(), pagar, QStringLiteral("LP_"), int(marcados.size()), cbTaxaAdm->isChecked(),
                           QStringLiteral("LP_TAXAADMPORCENTAGEM"), parcelas);
}

void TFrm_Cad_LancPro::btnExcluirClick()
{
    ds::DataSet &d = dados();
    if (!d.isActive() || d.isEmpty() || d.state() != ds::DataSetState::Browse)
        return;
    if (!PodeDirecao(DireitosProprietario, d.field(QStringLiteral("LP_DEBCRED")).asString(), true))
        return;
    const int codigo = d.field(QStringLiteral("LP_CODIGO")).asInteger();
    if (d.field(QStringLiteral("LP_REPASSARPARA")).asString() == u"FORNECEDOR" && !d.field(QStringLiteral("LP_FORNECEDOR")).isNull()
        && !d.field(QStringLiteral("LP_CONTAPAGAR")).isNull()
        && !ConfirmaExclusaoComContaPagar(m_dm.SQLConnect(), d.field(QStringLiteral("LP_CONTAPAGAR")).asString(),
                                          d.field(QStringLiteral("LP_FORNECEDOR")).value()))
        return;
    // An empty text means there is no linked entry and the plain question is asked. Otherwise this
    // text is the question, and a yes also covers the linked entry, which is why Excluir is told
    // whether it was empty.
    const QString vinculada = ExclusaoLancPro::PerguntaExclusaoVinculada(m_dm.SQLConnect(), codigo);
    if (!Pergunta(vinculada.isEmpty() ? QStringLiteral("Deseja realmente excluir este registro?") : vinculada))
        return;
    // The row number is kept because reopening the list loses the position. Deleting row 5 of 5
    // leaves 4 rows and selects row 4; deleting row 2 of 5 selects row 2, now the following entry.
    const int linha = d.recNo();
    try {
        ExclusaoLancPro::Excluir(m_dm.SQLConnect(), codigo, !vinculada.isEmpty());
    } catch (const std::exception &erro) {
        Dialogos::MessageDlg(QStringLiteral("Desculpe, não foi possível realizar esta Operação.\r\r") + QString::fromUtf8(erro.what()),
                             Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        return;
    }
    // The linked deletion can change the rental entries, so their dataset is refreshed if it is
    // open.
    if (!vinculada.isEmpty() && m_dm.cds_LancLoc.isActive())
        m_dm.cds_LancLoc.refresh();
    m_dm.cds_lancpro.close();
    m_dm.cds_lancpro.open();
    if (!d.isEmpty())
        d.setRecNo(qMin(linha, d.recordCount()));
    AtualizarBotoes();
}

// The right to delete depends on debit or credit, so LP_DEBCRED is read for the marked codes,
// which may include rows of both kinds, before the base class deletes them.
void TFrm_Cad_LancPro::BtnExcluirMarcados1Click()
{
    if (PodeExcluirMarcados(DireitosProprietario, m_dm.SQLConnect(), QStringLiteral("select LP_DEBCRED from LANCPRO where LP_CODIGO = :P"),
                            controle().CodigosMarcados()))
        TFrm_Cad_Pai::BtnExcluirMarcados1Click();
}

void TFrm_Cad_LancPro::BtnExecutaPesquisaClick()
{
    TFrm_Cad_Pai::BtnExecutaPesquisaClick();
    // The LP, CL and CL2 prefixes have to match the table aliases in the list's SQL. The lambda
    // gives the search a way to open the property lookup.
    Pesquisar(*this, m_dm.cds_lancpro,
              {{QStringLiteral("LP.LP_LOCACAO"), QStringLiteral("LP.LP_IMOVEL")}, QStringLiteral("Locação ou imóvel igual a "),
               {QStringLiteral("CL2.CL_NOME"), QStringLiteral("CL.CL_NOME")}, QStringLiteral("Nome Proprietário ou Locatário Contém "), true,
               [this] { btnProcuraLocacaoClick(); }});
}

void TFrm_Cad_LancPro::btnProcuraLocacaoClick()
{
    // Goes through the property lookup and its IM_CODIGO, not the rental one.
    ProcurarPelaConsulta(*this, *DMSearch->cds_procura_imovel, QStringLiteral("IM_CODIGO"), Dialogos::MB_ICONERROR);
}

// An owner's debit posts as an exit, a credit as an entry (the deletion
// reverses them the other way).
void TFrm_Cad_LancPro::BtnLancarClick()
{
    ds::DataSet &d = dados();
    if (!d.isActive() || d.isEmpty())
        return;
    // The value is trimmed before the comparison, so a padded "D " still counts as a debit.
    // Anything other than D goes out as ENTRADA.
    AcoesLancamento::Lancar(this, d, m_dm.SQLConnect(), QStringLiteral("B"), QStringLiteral("LP_"),
                            d.field(QStringLiteral("LP_DEBCRED")).asString().trimmed() == u"D" ? QStringLiteral("SAÍDA") : QStringLiteral("ENTRADA"));
    AtualizarBotoes();
}

void TFrm_Cad_LancPro::BtnReciboClick()
{
    ds::DataSet &d = dados();
    const int codigo = d.field(QStringLiteral("LP_CODIGO")).asInteger();
    // The lambda builds the receipt's data when Recibo calls it. The entry's code is captured by
    // value, so the receipt stays with the entry that was current at the click.
    AcoesLancamento::Recibo(this, d, m_dm.SQLConnect(), QStringLiteral("B"), codigo, [this, codigo] {
        ds::DataSet &cf = m_dm.cds_configuracoes;
        const ExclusaoLancPro::Recibo e = ExclusaoLancPro::DadosRecibo(m_dm.SQLConnect(), codigo, cf.field(QStringLiteral("CF_NOMEIMOB")).asString(),
                                                                        cf.field(QStringLiteral("CF_CNPJ")).asString());
        DadosRecibo r;
        r.pagante = {e.pagante, e.pagantePessoaJuridica, e.paganteDocumento};
        r.emitente = {e.emitente, e.emitentePessoaJuridica, e.emitenteDocumento};
        r.endereco = e.endereco;
        r.cep = e.cep;
        r.bairro = e.bairro;
        r.cidade = e.cidade;
        r.estado = e.estado;
        // An empty amount leaves r.valor at its default instead of passing empty text to the
        // parser.
        if (!e.valor.isEmpty())
            r.valor = Currency::parseBr(e.valor);
        // The receipt carries the current day, not the entry's due date.
        r.data = Relogio::Hoje();
        r.referente = e.referente;
        return r;
    });
}

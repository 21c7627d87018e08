/*
 * Builds and runs the form where scheduled entries for a rental or a property are searched,
 * edited, saved and deleted. The controls are bound to the current row of cds_LancPrg, and the
 * handlers write fields of that row while it is being inserted or edited. Notifications from DtSrc
 * reach DtSrcDataChange, which works out again what is enabled and shown, so display code has to
 * cope with running many times for one record. Saving checks links, supplier, rights and month in
 * that order before anything is stored, and a supplier's payable is generated after the row
 * exists. The data set's tag is shared state: 0 while the record tab is current, 1 on the list,
 * and 0 again once the form closes.
 */
#include "entries/UCad_LancPrg.h"

#include "common/data/UDM.h"
#include "common/data/UDMSearch.h"
#include "common/forms/ConsultaCodigo.h"
#include "common/forms/ControlesFiltro.h"
#include "common/forms/PassosCadastro.h"
#include "common/forms/PesquisaRapida.h"
#include "entries/AcoesLancamento.h"
#include "entries/ContaPagarRepasse.h"
#include "entries/GravacaoLancLoc.h"
#include "entries/ProgramacaoLancPrg.h"
#include "platform/data/DataSource.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace AcoesLancamento;

TFrm_Cad_LancPrg::TFrm_Cad_LancPrg(QWidget *owner, TDM &dm)
    : TFrm_Cad_Pai(owner, CreateQueryLista(dm.cds_LancPrg.dst(), dm.cds_LancPrg, QStringLiteral("S")), dm.cds_LancPrg,
                   QStringLiteral("Frm_Cad_LancPrg"))
    , m_dm(dm)
{
    FecharListaAoSair = true;
    setWindowTitle(QStringLiteral("LOCAÇÕES - Lançamentos Programados"));
    LblTitulo->setText(QStringLiteral("Programação de Lançamentos"));
    montarCadastro();
    // Edits, moves to another row and changes of the data set all end in the same handler. It
    // takes no argument and reads everything from the current state, so it does not matter which
    // signal came or how often.
    connect(DtSrc, &ds::DataSource::dataChanged, this, &TFrm_Cad_LancPrg::DtSrcDataChange);
    connect(DtSrc, &ds::DataSource::scrolled, this, &TFrm_Cad_LancPrg::DtSrcDataChange);
    connect(DtSrc, &ds::DataSource::dataSetChanged, this, &TFrm_Cad_LancPrg::DtSrcDataChange);
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        // The tenant and owner names are worked out on the record tab only.
        m_dm.cds_LancPrg.setTag(PageControl1->currentWidget() == TSCadastro ? 0 : 1);
        // DtSrcDataChange does not look for participants, which takes queries, so they are looked
        // up here on entering the record tab.
        if (PageControl1->currentWidget() == TSCadastro)
            VerificarParticipantes();
    });
    resize(QSize(900, 640));
}

ds::DataSet &TFrm_Cad_LancPrg::dados()
{
    return m_dm.cds_LancPrg;
}

// Goes by the radio button, not by LLP_LANCIMOVEL. Id 1 is the second option, stored as "S"; with
// no button checked checkedId is -1, and the entry counts as one for a rental.
bool TFrm_Cad_LancPrg::imovel() const
{
    return RgPara->checkedId() == 1;
}

// Creates the bound controls first, then lays them out, and connects the signals last, so the
// handlers are not called while some of the control pointers are still unset.
void TFrm_Cad_LancPrg::montarCadastro()
{
    QWidget *t = CorpoRolavel(TSCadastro, "RolagemCadastro");
    const auto edit = [&](const char *nome, const char *campo) { return Edit(t, DtSrc, nome, campo); };
    // Captions and stored values are parallel lists: the button at position n writes the nth
    // value. In RGDebCred, for example, position 1 is "Crédito" and stores "C". Reordering one
    // list without the other would change the meaning of stored records, and also of the checkedId
    // tests in the handlers.
    const auto opcoes = [&](const char *nome, const char *titulo, const QStringList &textos, const char *campo, const QStringList &valores) {
        auto *caixa = Nomeado(new QGroupBox(QString::fromUtf8(titulo), t), nome);
        QButtonGroup *g = PreencherOpcoes(caixa, textos, -1, Qt::Horizontal);
        ds::FieldBinding::ligar(g, DtSrc, QString::fromLatin1(campo), valores);
        return std::pair{caixa, g};
    };
    auto [para, rgPara] = opcoes("RgPara", "Lançamento Para", {QStringLiteral("Locação"), QStringLiteral("Imóvel")}, "LLP_LANCIMOVEL",
                                 {QStringLiteral("N"), QStringLiteral("S")});
    RgPara = rgPara;
    LblCodigo = Nomeado(new QLabel(QStringLiteral("Locação"), t), "LblCodigo");
    EdtCodlocacao = edit("EdtCodlocacao", "LLP_LOCACAO");
    EdtCodImovel = edit("EdtCodImovel", "LLP_IMOVEL");
    EdtCodImovel->hide();
    // Given no field, so its text does not follow the record by itself. DtSrcDataChange and
    // BtnLocacaoClick fill it, and btnIncluirClick clears it.
    EdtLocacao = edit("EdtLocacao", nullptr);
    EdtLocacao->setReadOnly(true);
    BtnLocacao = Nomeado(new QPushButton(QStringLiteral("..."), t), "BtnLocacao");
    DBText1 = Nomeado(new QLabel(t), "DBText1");
    ds::FieldBinding::ligar(DBText1, DtSrc, QStringLiteral("CL_NOME"));
    DBText2 = Nomeado(new QLabel(t), "DBText2");
    ds::FieldBinding::ligar(DBText2, DtSrc, QStringLiteral("CL_NOME_1"));
    DBEdit4 = edit("DBEdit4", "LLP_GRUPO");
    EdtGrupo = edit("EdtGrupo", "GL_DESCRICAO");
    EdtGrupo->setReadOnly(true);
    BtnGrupo = Nomeado(new QPushButton(QStringLiteral("..."), t), "BtnGrupo");
    DBEdit5 = edit("DBEdit5", "LLP_DESCRICAO");
    DBEdit6 = edit("DBEdit6", "LLP_VALOR");
    auto [debCred, rgDebCred] = opcoes("RGDebCred", "Lançar a", {QStringLiteral("&Débito"), QStringLiteral("&Crédito")}, "LLP_DEBCRED",
                                       {QStringLiteral("D"), QStringLiteral("C")});
    RGDebCred = rgDebCred;
    lbDebCred = Nomeado(new QLabel(QStringLiteral("Crédito para:"), t), "lbDebCred");
    cbRepassarPara = Nomeado(new QComboBox(t), "cbRepassarPara");
    ds::FieldBinding::ligar(cbRepassarPara, DtSrc, QStringLiteral("LLP_REPASSARPARA"));
    pnImobiliaria = Nomeado(new QLabel(t), "pnImobiliaria");
    pnProprietario = Nomeado(new QLabel(t), "pnProprietario");
    for (QLabel *l : {pnImobiliaria, pnProprietario})
        l->setStyleSheet(QStringLiteral("font-weight: bold;"));
    Fornecedor = MontarPainelFornecedor(*this, t, {"LLP_FORNECEDOR", "LLP_FORNECEDOR_TXADMPORCENT", "LLP_FORNECEDOR_TAXAADMOPCAO", "LLP_CONTAPAGAR"},
                                        m_dm.cds_configuracoes);
    // One supplier instalment is the starting value; GerarContaPagar puts it back after use.
    Fornecedor.parcelas->setValue(1);
    edtMes = edit("edtMes", "LLP_MESANOINI");
    EdtParcelas = edit("EdtParcelas", "LLP_QUANTPARC");
    DBEdit1 = edit("DBEdit1", "LLP_VENCIMENTO");
    auto [lancar, rgLancar] = opcoes("RGLancar", "Lançar para", {QStringLiteral("&Locatário"), QStringLiteral("&Proprietário")}, "LLP_LOCPROP",
                                     {QStringLiteral("L"), QStringLiteral("P")});
    RGLancar = rgLancar;
    CBRepassar = Nomeado(new QCheckBox(QStringLiteral("Repassar ao Proprietário"), t), "CBRepassar");
    ds::FieldBinding::ligar(CBRepassar, DtSrc, QStringLiteral("LLP_REPASSAR"));
    DBCheckBox2 = Nomeado(new QCheckBox(QStringLiteral("Usar Controle de Parcelas"), t), "DBCheckBox2");
    ds::FieldBinding::ligar(DBCheckBox2, DtSrc, QStringLiteral("LLP_CONTRPARC"));
    lbLancarPara = Nomeado(new QLabel(t), "lbLancarPara");
    lbLancarPara->setStyleSheet(QStringLiteral("font-weight: bold;"));
    lb1 = Nomeado(new QLabel(t), "lb1");
    lb2 = Nomeado(new QLabel(t), "lb2");

    gbParticipantes = Nomeado(new QGroupBox(QStringLiteral("Proprietários Participantes"), t), "gbParticipantes");
    dbParticipante = Nomeado(new QLineEdit(gbParticipantes), "dbParticipante");
    ds::FieldBinding::ligar(dbParticipante, DtSrc, QStringLiteral("LLP_PARTICIPANTE"));
    edtParticipanteNome = Nomeado(new QLineEdit(gbParticipantes), "edtParticipanteNome");
    edtParticipanteNome->setReadOnly(true);
    SpeedButton1 = Nomeado(new QPushButton(QStringLiteral("..."), gbParticipantes), "SpeedButton1");
    DBCheckBox1 = Nomeado(new QCheckBox(QStringLiteral("Todos os Proprietários"), gbParticipantes), "DBCheckBox1");
    ds::FieldBinding::ligar(DBCheckBox1, DtSrc, QStringLiteral("LLP_TODOSPROPRIETARIOS"));
    connect(DBCheckBox1, &QCheckBox::toggled, this,
            [this](bool m) { DBCheckBox1->setStyleSheet(m ? QStringLiteral("color: red;") : QString()); });
    auto *gp = new QFormLayout(gbParticipantes);
    gp->addRow(QStringLiteral("Participante"), Linha({dbParticipante, edtParticipanteNome, SpeedButton1}));
    gp->addRow(DBCheckBox1);
    // The ids are 0 for "Principal", 1 for "Dividir" and 2 for "Participante", stored as P, D and
    // S. rgLancExit and VerificarParticipantes compare against these positions.
    auto [lanc, grupoLanc] = opcoes("rgLanc", "Lançamento Para o Proprietário",
                                    {QStringLiteral("Principal"), QStringLiteral("Dividir"), QStringLiteral("Participante")},
                                    "LLP_QUALPROPRIETARIO", {QStringLiteral("P"), QStringLiteral("D"), QStringLiteral("S")});
    rgLancCaixa = lanc;
    rgLanc = grupoLanc;

    auto *f = new QFormLayout;
    f->addRow(para);
    f->addRow(LblCodigo, Linha({EdtCodlocacao, EdtCodImovel, EdtLocacao, BtnLocacao}));
    f->addRow(QStringLiteral("Locatário"), DBText1);
    f->addRow(QStringLiteral("Proprietário"), DBText2);
    f->addRow(QStringLiteral("Grupo"), Linha({DBEdit4, EdtGrupo, BtnGrupo}));
    f->addRow(QStringLiteral("Descrição"), DBEdit5);
    f->addRow(QStringLiteral("Valor"), DBEdit6);
    f->addRow(debCred);
    f->addRow(lbDebCred, cbRepassarPara);
    f->addRow(QStringLiteral("Mes Inicial"), edtMes);
    f->addRow(QStringLiteral("Número de Parcelas"), EdtParcelas);
    f->addRow(QStringLiteral("Vencimento Parc 01"), DBEdit1);
    DuasColunas(t, f, {lbLancarPara, lb1, lb2, lancar, CBRepassar, DBCheckBox2, lanc, gbParticipantes, pnImobiliaria, pnProprietario, Fornecedor.caixa});

    connect(edtMes, &QLineEdit::editingFinished, this, &TFrm_Cad_LancPrg::edtMesExit);
    // idClicked answers to the user's click, not to a button checked by code. That matters here
    // because RgParaChange clears fields: it must not run merely because the binding shows another
    // record.
    connect(RgPara, &QButtonGroup::idClicked, this, &TFrm_Cad_LancPrg::RgParaChange);
    // The side has to be described before the participants are checked, and both depend on the
    // button just clicked.
    connect(RGLancar, &QButtonGroup::idClicked, this, [this] {
        RGLancarChange();
        VerificarParticipantes();
    });
    connect(CBRepassar, &QCheckBox::clicked, this, &TFrm_Cad_LancPrg::VerificarParticipantes);
    connect(EdtCodlocacao, &QLineEdit::editingFinished, this, &TFrm_Cad_LancPrg::VerificarParticipantes);
    connect(EdtCodImovel, &QLineEdit::editingFinished, this, &TFrm_Cad_LancPrg::VerificarParticipantes);
    connect(rgLanc, &QButtonGroup::idClicked, this, &TFrm_Cad_LancPrg::rgLancExit);
    connect(BtnLocacao, &QPushButton::clicked, this, &TFrm_Cad_LancPrg::BtnLocacaoClick);
    connect(BtnGrupo, &QPushButton::clicked, this, &TFrm_Cad_LancPrg::BtnGrupoClick);
    connect(SpeedButton1, &QPushButton::clicked, this, &TFrm_Cad_LancPrg::SpeedButton1Click);
    LigarTeclasConsulta({dbParticipante, edtParticipanteNome}, {}, [this] { SpeedButton1Click(); });
    connect(dbParticipante, &QLineEdit::editingFinished, this, &TFrm_Cad_LancPrg::dbParticipanteExit);
    // The transfer panel depends on the direction, on the transfer box and on the chosen
    // recipient, so a change in one of the three redraws it without waiting for a notification
    // from the record.
    connect(RGDebCred, &QButtonGroup::idClicked, this, [this] { AtualizarPainelRepasse(); });
    connect(CBRepassar, &QCheckBox::clicked, this, [this] { AtualizarPainelRepasse(); });
    connect(cbRepassarPara, &QComboBox::currentTextChanged, this, [this] { AtualizarPainelRepasse(); });
    LigarTeclasConsulta({EdtCodlocacao, EdtCodImovel, EdtLocacao}, {}, [this] { BtnLocacaoClick(); });
    LigarTeclasConsulta({DBEdit4, EdtGrupo}, {}, [this] { BtnGrupoClick(); });
}

// The base class prepares the form first. RGLancarChange then gives cbRepassarPara its first
// items, since montarCadastro leaves the combo empty.
void TFrm_Cad_LancPrg::FormCreate()
{
    TFrm_Cad_Pai::FormCreate();
    m_dm.cds_LancPrg.setTag(1);
    SomenteConsulta(*this, DireitosProgramados, {BtnLocacao, BtnGrupo});
    RGLancarChange();
}

void TFrm_Cad_LancPrg::TSConsultaEnter()
{
    TFrm_Cad_Pai::TSConsultaEnter();
    m_dm.cds_LancPrg.setTag(1);
}

void TFrm_Cad_LancPrg::closeEvent(QCloseEvent *evento)
{
    TFrm_Cad_Pai::closeEvent(evento);
    // The base class may refuse the close. The tag goes back to 0 just when the close is accepted;
    // otherwise the form stays open and still needs its current value.
    if (evento->isAccepted())
        m_dm.cds_LancPrg.setTag(0);
}

// The right to include is checked before the base class starts anything. The tab is switched
// before DtSrcDataChange runs, because that method enables the RgPara buttons only for an insert
// with the record tab current.
void TFrm_Cad_LancPrg::btnIncluirClick()
{
    if (!PodeIncluir(DireitosProgramados))
        return;
    TFrm_Cad_Pai::btnIncluirClick();
    if (controle().emBranco())
        IncluirComChaveNova(*this, m_dm.cds_LancPrg, QStringLiteral("LLP_CODIGO"));
    PageControl1->setCurrentWidget(TSCadastro);
    // The box is not bound, so without this it would keep showing the address of the previous
    // record.
    EdtLocacao->clear();
    // The record shown before may have been for a property, so the visible code box and the side
    // buttons are set again for the new one.
    MostrarPara();
    DtSrcDataChange();
    EdtCodlocacao->setFocus();
}

// Works out the starting month and the due date from the rental and the typed month. Nothing
// happens while browsing or with an empty box. btnGravarClick calls it too, when its own check
// finds that the month must be replaced.
void TFrm_Cad_LancPrg::edtMesExit()
{
    ds::DataSet &d = dados();
    if (d.state() == ds::DataSetState::Browse || edtMes->text().trimmed().isEmpty())
        return;
    const GravacaoLancLoc::MesDoLancamento mes = GravacaoLancLoc::VencimentoDoMes(
        m_dm.SQLConnect(), d.field(QStringLiteral("LLP_LOCACAO")).asInteger(), edtMes->text(), GravacaoLancLoc::Pagamento::Programado);
    if (mes.substituido)
        Aviso(QStringLiteral("Mês de referência não pode ser menor do que a data de início da locação.\rMês Inicial será substituído pelo mês de "
                             "início da locação."),
              QStringLiteral("Atenção (Mês Inicial)"));
    // The month is written back even when it was not replaced, so the field holds the form
    // returned by VencimentoDoMes.
    d.field(QStringLiteral("LLP_MESANOINI")).setValue(mes.mesRef);
    // Without a valid date the due date already in the record is kept, rather than being
    // overwritten with an empty one.
    if (mes.vencimento.isValid())
        d.field(QStringLiteral("LLP_VENCIMENTO")).setValue(mes.vencimento);
}

// Keeps the record linked to one kind of target: choosing a property clears the rental code, and
// choosing a rental clears the property code. While browsing, the fields are left alone and just
// the display is refreshed.
void TFrm_Cad_LancPrg::RgParaChange()
{
    ds::DataSet &d = dados();
    const bool editando = d.isActive() && d.state() != ds::DataSetState::Browse;
    const bool doImovel = imovel();
    if (editando) {
        d.field(doImovel ? QStringLiteral("LLP_LOCACAO") : QStringLiteral("LLP_IMOVEL")).clear();
        // A property entry goes to the owner's side with no transfer. The values are forced here
        // because MostrarPara disables the controls the user would need to set them.
        if (doImovel) {
            d.field(QStringLiteral("LLP_LOCPROP")).setValue(QStringLiteral("P"));
            d.field(QStringLiteral("LLP_REPASSAR")).setValue(QStringLiteral("N"));
        }
    }
    MostrarPara();
}

// Changes what is shown and enabled for the chosen target. It sets the visibility of EdtCodImovel
// before calling RGLancarChange, which may write a field; a notification caused by that write then
// finds the boxes already matching and does not start this method again.
void TFrm_Cad_LancPrg::MostrarPara()
{
    const bool doImovel = imovel();
    EdtCodlocacao->setVisible(!doImovel);
    EdtCodImovel->setVisible(doImovel);
    LblCodigo->setText(doImovel ? QStringLiteral("Imóvel") : QStringLiteral("Locação"));
    DBText1->setVisible(!doImovel);
    DBText2->setVisible(!doImovel);
    CBRepassar->setEnabled(!doImovel);
    for (QAbstractButton *b : RGLancar->buttons())
        b->setEnabled(!doImovel);
    RGLancarChange();
}

// Fits the captions and the recipient list to the side. The tenant's side offers three recipients;
// the owner's side offers two, without PROPRIETARIO.
void TFrm_Cad_LancPrg::RGLancarChange()
{
    const bool proprietario = RGLancar->checkedId() == 1;
    CBRepassar->setText(proprietario ? QStringLiteral("Repassar ao Locatário") : QStringLiteral("Repassar ao Proprietário"));
    lbLancarPara->setText(proprietario ? QStringLiteral("PROPRIETÁRIO") : QStringLiteral("LOCATÁRIO"));
    lb1->setText(proprietario ? QStringLiteral("Débito: desconto proprietário") : QStringLiteral("Débito: acréscimo locatário"));
    lb2->setText(proprietario ? QStringLiteral("Crédito: acréscimo proprietário") : QStringLiteral("Crédito: desconto locatário"));
    QStringList itens{QStringLiteral("FORNECEDOR"), QStringLiteral("IMOBILIARIA")};
    if (!proprietario)
        itens << QStringLiteral("PROPRIETARIO");
    ds::DataSet &d = dados();
    const bool editando = d.isActive() && d.state() != ds::DataSetState::Browse;
    // PROPRIETARIO is not in the owner side's list, so a record being edited that holds it is
    // moved to IMOBILIARIA before the list is rebuilt.
    if (editando && proprietario && d.field(QStringLiteral("LLP_REPASSARPARA")).asString() == u"PROPRIETARIO")
        d.field(QStringLiteral("LLP_REPASSARPARA")).setValue(QStringLiteral("IMOBILIARIA"));
    // The value is read after the possible replacement above and before the combo is emptied, so
    // that it can be selected again at the end.
    const QString atual = d.isActive() ? d.field(QStringLiteral("LLP_REPASSARPARA")).asString() : QString();
    // Clearing and refilling the combo changes its current text. With signals blocked until the
    // method returns, those passing texts do not reach AtualizarPainelRepasse or other listeners
    // as if the user had chosen them.
    const QSignalBlocker b(cbRepassarPara);
    cbRepassarPara->clear();
    cbRepassarPara->addItems(itens);
    cbRepassarPara->setCurrentText(atual);
}

// Decides whether the participant boxes are shown and open for typing. They appear when
// participants exist and the owner is involved, either as the side of the entry or through the
// transfer box.
void TFrm_Cad_LancPrg::VerificarParticipantes()
{
    ds::DataSet &d = dados();
    bool tem = false;
    if (d.isActive() && !d.isEmpty()) {
        const QSqlDatabase db = m_dm.SQLConnect();
        const QVariant locacao = d.field(QStringLiteral("LLP_LOCACAO")).value();
        // A property entry carries its property code; for a rental the property is looked up in
        // LOCACOES.
        const QVariant imovelCodigo = imovel() ? d.field(QStringLiteral("LLP_IMOVEL")).value()
                                               : Ler(db, QStringLiteral("select LO_IMOVEL from LOCACOES where LO_CODIGO = :P"), locacao);
        // The query returns 1 if at least one row exists and nothing otherwise, so testing for
        // null answers whether there are participants without counting them.
        tem = !imovelCodigo.isNull()
              && !Ler(db, QStringLiteral("select first 1 1 from IMOVELPARTICIPANTES where IP_IMOVEL = :P"), imovelCodigo).isNull();
        // Participants may be recorded on the rental itself, so this second table is searched when
        // the property has none.
        if (!tem && !imovel() && !locacao.isNull())
            tem = !Ler(db, QStringLiteral("select first 1 1 from LOCACAOPARTICIPANTES where LP_LOCACAO = :P"), locacao).isNull();
    }
    const bool proprietario = RGLancar->checkedId() == 1 || CBRepassar->isChecked();
    gbParticipantes->setVisible(tem && proprietario);
    rgLancCaixa->setVisible(tem && proprietario);
    // Covers both "Principal", id 0, and no button checked, id -1. In either case the participant
    // code cannot be typed or looked up.
    const bool principal = rgLanc->checkedId() <= 0;
    dbParticipante->setReadOnly(principal);
    dbParticipante->setStyleSheet(principal ? QStringLiteral("background: lightgray;") : QString());
    SpeedButton1->setEnabled(!principal);
    edtParticipanteNome->setText(
        d.isActive() && !d.field(QStringLiteral("LLP_PARTICIPANTE")).isNull()
            ? Ler(m_dm.SQLConnect(), QStringLiteral("select CL_NOME from CLIENTES where CL_CODIGO = :P"), d.field(QStringLiteral("LLP_PARTICIPANTE")).value())
                  .toString()
            : QString());
}

// Shows the recipient of a debit that has no transfer. For example, a stored debit with CBRepassar
// unchecked and IMOBILIARIA as recipient shows the combo and pnImobiliaria, with the panel
// disabled while browsing. A credit, or a checked CBRepassar, hides the combo and all three
// panels.
void TFrm_Cad_LancPrg::AtualizarPainelRepasse()
{
    ds::DataSet &d = dados();
    // An empty data set that is only being browsed has no record to describe, but one in insert
    // does, even before its first row is stored.
    const bool ativo = d.isActive() && !(d.isEmpty() && d.state() == ds::DataSetState::Browse);
    const bool navegando = !ativo || d.state() == ds::DataSetState::Browse;
    const bool credito = RGDebCred->checkedId() == 1;
    const bool semRepasse = ativo && !credito && !CBRepassar->isChecked();
    const QString guardado = ativo ? d.field(QStringLiteral("LLP_REPASSARPARA")).asString() : QString();
    // A new entry needs the combo to choose a recipient. An existing one shows it only if a
    // recipient was stored.
    const bool combo = semRepasse && (d.state() == ds::DataSetState::Insert || !guardado.isEmpty());
    lbDebCred->setVisible(combo);
    cbRepassarPara->setVisible(combo);
    // While browsing, the stored value decides; while inserting or editing, the combo does, so the
    // panel follows the choice before it is saved.
    const QString vinculo = navegando ? guardado : cbRepassarPara->currentText();
    const QString lado = credito ? QStringLiteral("DÉBITO PARA ") : QStringLiteral("CRÉDITO PARA ");
    pnImobiliaria->setText(lado + QStringLiteral("IMOBILIÁRIA"));
    pnProprietario->setText(lado + QStringLiteral("O PROPRIETÁRIO"));
    pnImobiliaria->setVisible(semRepasse && vinculo == u"IMOBILIARIA");
    pnProprietario->setVisible(semRepasse && vinculo == u"PROPRIETARIO");
    Fornecedor.caixa->setVisible(semRepasse && vinculo == u"FORNECEDOR");
    for (QWidget *w : std::initializer_list<QWidget *>{pnImobiliaria, pnProprietario, Fornecedor.caixa})
        w->setEnabled(!navegando);
    Fornecedor.parcelas->setVisible(!navegando);
    Fornecedor.taxa->setVisible(!navegando);
    // isVisibleTo tests visibility relative to the form, so the supplier's name is also loaded
    // when the form itself is not on screen yet. While editing, the name is left as it is.
    if (navegando && Fornecedor.caixa->isVisibleTo(this) && !d.field(QStringLiteral("LLP_FORNECEDOR")).isNull())
        Fornecedor.nome->setText(NomeFornecedor(m_dm.SQLConnect(), d.field(QStringLiteral("LLP_FORNECEDOR")).value()).toString());
}

void TFrm_Cad_LancPrg::SpeedButton1Click()
{
    // The callback receives the record and the choice. It writes the code to the field and the
    // name straight to the box, which is not bound.
    ConsultarParticipante(*this, edtParticipanteNome, QStringLiteral("LLP_"), imovel(),
                          [this](ds::DataSet &registro, const QVariant &codigo, const QString &nome) {
                              registro.field(QStringLiteral("LLP_PARTICIPANTE")).setValue(codigo);
                              edtParticipanteNome->setText(nome);
                          });
}

// Checks a typed participant against the rental. Property entries are passed over because the
// check goes by rental code.
void TFrm_Cad_LancPrg::dbParticipanteExit()
{
    ds::DataSet &d = dados();
    if (d.state() == ds::DataSetState::Browse || imovel() || d.field(QStringLiteral("LLP_PARTICIPANTE")).isNull())
        return;
    if (!AjustarProprietarioPrincipal(m_dm.SQLConnect(), d.field(QStringLiteral("LLP_LOCACAO")).value(),
                                      d.field(QStringLiteral("LLP_PARTICIPANTE")).asInteger()))
        return;
    // Reached when AjustarProprietarioPrincipal returns true: the code is then dropped, and the
    // name box is cleared by hand because it has no field.
    d.field(QStringLiteral("LLP_PARTICIPANTE")).clear();
    edtParticipanteNome->clear();
}

// Brings the dependent fields in line with the owner option. "Principal" (0) clears the
// participant and stores N, "Dividir" (1) clears it and stores S, and "Participante" (2) keeps it
// and stores N. VerificarParticipantes then locks or opens the participant box to match.
void TFrm_Cad_LancPrg::rgLancExit()
{
    ds::DataSet &d = dados();
    if (d.state() == ds::DataSetState::Browse)
        return;
    const int qual = rgLanc->checkedId();
    if (qual != 2)
        d.field(QStringLiteral("LLP_PARTICIPANTE")).clear();
    d.field(QStringLiteral("LLP_TODOSPROPRIETARIOS")).setValue(qual == 1 ? QStringLiteral("S") : QStringLiteral("N"));
    VerificarParticipantes();
}

void TFrm_Cad_LancPrg::DtSrcDataChange()
{
    ds::DataSet &d = dados();
    const bool inserindo = d.isActive() && d.state() == ds::DataSetState::Insert;
    const bool cadastro = PageControl1->currentWidget() == TSCadastro;
    // The target can be chosen only while inserting with the record tab current; a stored entry
    // keeps its rental or property kind.
    for (QAbstractButton *b : RgPara->buttons())
        b->setEnabled(inserindo && cadastro);
    cbRepassarPara->setEnabled(inserindo);
    AtualizarPainelRepasse();
    // For a rental the address comes with the record. For a property the box is left with what
    // BtnLocacaoClick put there.
    if (d.isActive() && !imovel())
        EdtLocacao->setText(d.field(QStringLiteral("IM_ENDERECO")).asString());
    // True when the boxes do not match the record: EdtCodImovel hidden for a property, or showing
    // for a rental. Testing first avoids rebuilding the combo at every notification. isHidden is
    // used because isVisible would also be false whenever the tab or the form is not showing.
    if (EdtCodImovel->isHidden() == imovel())
        MostrarPara();
    // The rights differ between debit and credit, so they are applied again for the direction of
    // the current row. A new entry is left out, since its direction can still change.
    if (d.isActive() && !d.isEmpty() && !inserindo)
        LiberarEdicao(*this, DireitosProgramados, d.field(QStringLiteral("LLP_DEBCRED")).asString());
}

void TFrm_Cad_LancPrg::BtnLocacaoClick()
{
    if (imovel()) {
        AbrirConsultaCodigo(*this, *DtSrc, {QStringLiteral("IMÓVEL - Consulta"), DMSearch->cds_procura_imovel, EdtLocacao,
                                            [this](const ds::DataSet &escolhido, ds::DataSet &registro) {
                                                registro.field(QStringLiteral("LLP_IMOVEL")).setText(escolhido.field(QStringLiteral("IM_CODIGO")).asString());
                                                EdtLocacao->setText(escolhido.field(QStringLiteral("IM_ENDERECO")).asString());
                                            }});
    } else {
        AbrirConsultaCodigo(*this, *DtSrc, {QStringLiteral("LOCAÇÕES - Consulta"), DMSearch->cds_procura_locacao, EdtLocacao,
                                            [this](const ds::DataSet &escolhido, ds::DataSet &registro) {
                                                registro.field(QStringLiteral("LLP_LOCACAO")).setText(escolhido.field(QStringLiteral("LO_CODIGO")).asString());
                                                // Here the address is read from the record, not from
                                                // the chosen row, so it has to come after the rental
                                                // code is set. The property branch takes it from the
                                                // chosen row.
                                                EdtLocacao->setText(registro.field(QStringLiteral("IM_ENDERECO")).asString());
                                            }});
    }
    VerificarParticipantes();
}

void TFrm_Cad_LancPrg::BtnGrupoClick()
{
    ConsultarGrupo(*this, EdtGrupo, QStringLiteral("LLP_"));
}

// Saves through GravarComComandos instead of the base class, so that the side commands go along
// with the record. Each check that fails returns before the save and leaves the record in its
// current state for correction.
void TFrm_Cad_LancPrg::btnGravarClick()
{
    ds::DataSet &d = dados();
    if (d.state() == ds::DataSetState::Browse)
        return;
    const bool novo = d.state() == ds::DataSetState::Insert;
    const bool doImovel = d.field(QStringLiteral("LLP_LANCIMOVEL")).asString() == u"S";
    // Applies to an edited record. The field and the text box are both tested, and either one
    // being empty stops the save.
    if (!novo && doImovel && (d.field(QStringLiteral("LLP_IMOVEL")).isNull() || EdtCodImovel->text().trimmed().isEmpty())) {
        Aviso(QStringLiteral("Desculpe, este lançamento não pode ser gravado sem nenhum imóvel vinculado.\r\nRevise os dados e tente novamente!"),
              QStringLiteral("Atenção (ALTERANDO)"));
        return;
    }
    if (!novo && !doImovel && (d.field(QStringLiteral("LLP_LOCACAO")).isNull() || EdtCodlocacao->text().trimmed().isEmpty())) {
        Aviso(QStringLiteral("Desculpe, este lançamento não pode ser gravado sem nenhuma locação vinculada.\r\nRevise os dados e tente novamente!"),
              QStringLiteral("Atenção (ALTERANDO)"));
        return;
    }
    // For a new supplier entry, the supplier and its instalments are checked against the number of
    // instalments of the schedule itself.
    if (novo && cbRepassarPara->currentText() == u"FORNECEDOR"
        && !ConferirFornecedor(Fornecedor.codigo, Fornecedor.parcelas, d.field(QStringLiteral("LLP_QUANTPARC")).asInteger(), Dialogos::MB_ICONERROR))
        return;
    QList<ComandoLateral> comandos;
    // Kept in a variable because the refresh after the save may replace the field's value, and the
    // closing notice still needs the payable that was linked.
    const QVariant contaPagar = d.field(QStringLiteral("LLP_CONTAPAGAR")).value();
    if (!novo && !contaPagar.isNull() && !d.field(QStringLiteral("LLP_FORNECEDOR")).isNull()) {
        if (Dialogos::MessageDlg(QStringLiteral("Este lançamento esta vinculado com a conta a pagar ") + contaPagar.toString()
                                     + QStringLiteral(".\r\nAo alterar os dados deste lançamento, o vinculo com a conta a pagar será perdido.\r\n\r\n"
                                                      "Deseja realmente prosseguir?"),
                                 Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao)
            != Dialogos::Sim)
            return;
        // Dropped with the save, never before it.
        comandos << ProgramacaoLancPrg::SoltarContaPagar(d.field(QStringLiteral("LLP_CODIGO")).value());
    }
    // The last argument is false for saving; btnExcluirClick passes true for deleting.
    if (!PodeDirecao(DireitosProgramados, d.field(QStringLiteral("LLP_DEBCRED")).asString(), false))
        return;
    // The save can be asked for before edtMes has lost focus, so the month is checked again here.
    // If it has to be replaced, edtMesExit warns and writes the new month, and the save stops so
    // that the user sees the corrected values before trying again.
    if (!doImovel && !d.field(QStringLiteral("LLP_LOCACAO")).isNull() && !edtMes->text().trimmed().isEmpty()) {
        const GravacaoLancLoc::MesDoLancamento mes = GravacaoLancLoc::VencimentoDoMes(
            m_dm.SQLConnect(), d.field(QStringLiteral("LLP_LOCACAO")).asInteger(), edtMes->text(), GravacaoLancLoc::Pagamento::Programado);
        if (mes.substituido) {
            edtMesExit();
            EdtParcelas->setFocus();
            return;
        }
    }
    // Runs after the checks and confirmations, so a save given up earlier does not leave the
    // record changed by it.
    ProgramacaoLancPrg::PrepararProgramado(d);
    const QVariant fornecedor = d.field(QStringLiteral("LLP_FORNECEDOR")).value();
    if (!GravarComComandos(m_dm.cds_LancPrg, comandos)) {
        Aviso(QStringLiteral("Não foi possível gravar o registro. Verifique os dados."), QStringLiteral("Erro (Gravar)"), Dialogos::MB_ICONERROR);
        // A failed save may leave the data set browsing. Reopening the edit lets the user correct
        // the record and save again.
        if (d.state() == ds::DataSetState::Browse && !d.isEmpty())
            d.edit();
        return;
    }
    // The data layer marks a new supplier schedule's payable as it stores the row.
    if (Ler(m_dm.SQLConnect(), QStringLiteral("select LLP_CONTAPAGAR from LANCPRG where LLP_CODIGO = :P"), d.field(QStringLiteral("LLP_CODIGO")).value())
            .toInt()
        == -1) {
        // Reached when the stored row holds -1 in LLP_CONTAPAGAR. A null there reads as 0, so an
        // entry without a payable does not come this way.
        GerarContaPagar();
    } else if (!comandos.isEmpty()) {
        // The side command changed the row in the database, so the data set is read again before
        // the notice about the payable that was released.
        m_dm.cds_LancPrg.refresh();
        AvisoContaPagarVinculada(m_dm.SQLConnect(), fornecedor, contaPagar);
    }
}

// Collects the stored entry's data for its payable. It must run after the save, since it passes
// the entry's own code. With 12 in LLP_QUANTPARC and 3 in the supplier box, 12 and 3 are passed; a
// negative count becomes 0, and supplier instalments are at least 1.
void TFrm_Cad_LancPrg::GerarContaPagar()
{
    ds::DataSet &d = dados();
    ContaPagarRepasse::Dados pagar;
    pagar.origem = ContaPagarRepasse::Origem::Programado;
    pagar.ladoLocatario = d.field(QStringLiteral("LLP_LOCPROP")).asString() == u"L";
    pagar.lancamentos = {d.field(QStringLiteral("LLP_CODIGO")).asInteger()};
    ContaPagarDoLancamento(*this, m_dm.SQLConnect(), pagar, QStringLiteral("LLP_"), qMax(d.field(QStringLiteral("LLP_QUANTPARC")).asInteger(), 0),
                           Fornecedor.taxa->isChecked(), QStringLiteral("LLP_FORNECEDOR_TXADMPORCENT"), qMax(Fornecedor.parcelas->value(), 1));
    // These three controls hold choices for a single payable, so they return to their starting
    // values and do not carry over to the next entry.
    Fornecedor.parcelas->setValue(1);
    Fornecedor.nome->clear();
    Fornecedor.taxa->setChecked(false);
}

// Deletes only a row that is being browsed. The right on its direction is checked first; then, if
// the entry is for a supplier and has a payable, the user has to confirm. The base class does the
// deleting.
void TFrm_Cad_LancPrg::btnExcluirClick()
{
    ds::DataSet &d = dados();
    if (!d.isActive() || d.isEmpty() || d.state() != ds::DataSetState::Browse)
        return;
    if (!PodeDirecao(DireitosProgramados, d.field(QStringLiteral("LLP_DEBCRED")).asString(), true))
        return;
    if (d.field(QStringLiteral("LLP_REPASSARPARA")).asString() == u"FORNECEDOR" && !d.field(QStringLiteral("LLP_CONTAPAGAR")).isNull()
        && !d.field(QStringLiteral("LLP_FORNECEDOR")).isNull()
        && !ConfirmaExclusaoComContaPagar(m_dm.SQLConnect(), d.field(QStringLiteral("LLP_CONTAPAGAR")).asString(),
                                          d.field(QStringLiteral("LLP_FORNECEDOR")).value()))
        return;
    TFrm_Cad_Pai::btnExcluirClick();
}

void TFrm_Cad_LancPrg::BtnExcluirMarcados1Click()
{
    // The marked rows need not be the current one, so each direction is found in the database by
    // code. If the check refuses, the base class is not called and none of the marked rows is
    // deleted.
    if (PodeExcluirMarcados(DireitosProgramados, m_dm.SQLConnect(), QStringLiteral("select LLP_DEBCRED from LANCPRG where LLP_CODIGO = :P"),
                            controle().CodigosMarcados()))
        TFrm_Cad_Pai::BtnExcluirMarcados1Click();
}

void TFrm_Cad_LancPrg::BtnExecutaPesquisaClick()
{
    TFrm_Cad_Pai::BtnExecutaPesquisaClick();
    // Passes two groups of columns: the rental and property codes, compared for equality, and the
    // tenant and owner names, searched by part of the text. The prefixes have to match the aliases
    // of the list query.
    Pesquisar(*this, m_dm.cds_LancPrg,
              {{QStringLiteral("LLP.LLP_LOCACAO"), QStringLiteral("LLP.LLP_IMOVEL")}, QStringLiteral("Locação ou Imóvel igual a "),
               {QStringLiteral("CL.CL_NOME"), QStringLiteral("CL2.CL_NOME")}, QStringLiteral("Nome Locatário ou Proprietário Contém "), true,
               {}});
}

/*
 * Creates, shows, rewrites and deletes multiple entries: one LANCMULT record that stands for a run
 * of entries on many rentals, in LANCLOC for tenants or LANCPRO for owners. The panels on the
 * right describe a choice of rentals; Selecao turns them into a SelecaoLocacoes, listarSelecao
 * shows the rentals it yields, and btnGravarClick passes the same choice on with a copy of the
 * record's fields. Once a record is in the database its choice is fixed, and its rentals come from
 * the stored text instead of the panels. LM_TIPO decides which table, rights and option boxes
 * apply. The flag m_carregando is shared by the handlers: while it is set, filling the widgets
 * from code does not run them.
 */
#include "entries/UCad_LancMult.h"

#include "common/data/TaxaAdministracao.h"
#include "common/data/UDM.h"
#include "common/data/UDMSearch.h"
#include "common/forms/ConsultaCodigo.h"
#include "common/forms/PassosCadastro.h"
#include "common/forms/UCon_Pai.h"
#include "common/library/ExecucaoAcoes.h"
#include "common/library/FuncoesData.h"
#include "common/library/DireitosUsuario.h"
#include "entries/AcoesLancamento.h"
#include "platform/core/Relogio.h"
#include "platform/data/DataSource.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/TratamentoErro.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTimer>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString Permissoes = QStringLiteral("Atenção (Permissões)");
// Appended to refusal messages, so it brings its own line break.
const QString Consulte = QStringLiteral("\rConsulte o usuário administrador do sistema.");

void Avisar(const QString &texto, const QString &titulo = QStringLiteral("Atenção"))
{
    Dialogos::MessageBox(texto, titulo, Dialogos::MB_OK | Dialogos::MB_ICONWARNING);
}

QString Texto(ds::DataSet &d, const char *campo)
{
    return d.field(QString::fromLatin1(campo)).asString();
}

// Builds a titled box of radio buttons. The group comes back through `grupo`, is a child of the
// box and is destroyed with it.
QGroupBox *Opcoes(QWidget *pai, const char *nome, const QString &titulo, QButtonGroup *&grupo, const QStringList &textos)
{
    auto *caixa = new QGroupBox(titulo, pai);
    caixa->setObjectName(QString::fromLatin1(nome));
    grupo = new QButtonGroup(caixa);
    grupo->setObjectName(QString::fromLatin1(nome) + QStringLiteral("Botoes"));
    auto *h = new QHBoxLayout(caixa);
    for (const QString &t : textos) {
        auto *b = new QRadioButton(t, caixa);
        // The id is the number of buttons already in the group, so ids run 0, 1, 2 in the order of
        // `textos`. The checkedId comparisons and the value lists of the field bindings rely on
        // that order; inserting a text in the middle shifts the ones after it.
        grupo->addButton(b, grupo->buttons().size());
        h->addWidget(b);
    }
    return caixa;
}

QLineEdit *Edit(QWidget *pai, const char *nome)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    return e;
}

QPushButton *Botao(QWidget *pai, const char *nome, const QString &texto)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

// A read-only table where one whole row is selected at a time. Its current row is what
// taxaDaLocacaoAtual takes as the chosen rental.
QTableWidget *Grade(QWidget *pai, const char *nome, const QStringList &titulos)
{
    auto *g = new QTableWidget(0, int(titulos.size()), pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setHorizontalHeaderLabels(titulos);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    return g;
}

// Appends one row. The row count before the insert is the index of the new row, and the table
// takes ownership of the items.
void Linha(QTableWidget *g, const QStringList &valores)
{
    const int r = g->rowCount();
    g->insertRow(r);
    for (int c = 0; c < valores.size(); ++c)
        g->setItem(r, c, new QTableWidgetItem(valores.at(c)));
}

// The whole number a code box holds, none otherwise.
std::optional<int> Codigo(const QLineEdit *e)
{
    bool ok = false;
    const int v = e->text().trimmed().toInt(&ok);
    // "12" gives 12, while "", "abc", "0" and "-3" give no value, so callers treat an empty box
    // and an unusable code alike.
    return ok && v > 0 ? std::optional<int>(v) : std::nullopt;
}

// A row chosen in the look-up of `lista`, owned by `dono`: each edit gets its column, in order
// (the code last, since it rebuilds the rentals list). The list is closed.
bool Escolher(QWidget *dono, Cadeia &lista, const QString &titulo, std::initializer_list<std::pair<QLineEdit *, const char *>> edits)
{
    // The guard also closes the list when the user cancels. It runs on leaving the function, after
    // the loop below has read the chosen row, which needs the list still open.
    const auto fechar = qScopeGuard([&lista] { lista.close(); });
    if (!EscolherNaListaConsulta(dono, lista, titulo))
        return false;
    for (const auto &[edit, coluna] : edits)
        edit->setText(lista.field(QString::fromLatin1(coluna)).asString());
    return true;
}

} // namespace

TFrm_cad_LancMult::TFrm_cad_LancMult(QWidget *owner, TDM &dm)
    : TFrm_Cad_Pai(owner, CreateQuery(dm.Cds_LancMult.dst()), dm.Cds_LancMult, QStringLiteral("Frm_cad_LancMult"))
    , m_dm(dm)
{
    setWindowTitle(QStringLiteral("LOCAÇÕES - Lançamentos Múltiplos"));
    LblTitulo->setText(QStringLiteral("Lançamentos Múltiplos"));
    btnFiltrar->hide();
    BtnClonar->hide();
    montarCadastro();
    // Connected after montarCadastro, so the record page is already built when the handler first
    // runs. Arriving on the record tab, by click or from code, refreshes what depends on the
    // current record.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (PageControl1->currentWidget() == TSCadastro)
            TSCadastroEnter();
    });
    resize(QSize(900, 640));
}

void TFrm_cad_LancMult::montarCadastro()
{
    // The record scrolls rather than growing past an 800-pixel screen.
    auto *rolagem = new QScrollArea(TSCadastro);
    rolagem->setObjectName(QStringLiteral("RolagemCadastro"));
    // Lets the inner page take the width of the scroll area; scroll bars appear once it no longer
    // fits.
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    auto *p = new QWidget;
    rolagem->setWidget(p);
    auto *pagina = new QVBoxLayout(TSCadastro);
    pagina->setContentsMargins(0, 0, 0, 0);
    pagina->addWidget(rolagem);
    DBTCodigo = new QLabel(p);
    DBTCodigo->setObjectName(QStringLiteral("DBTCodigo"));
    ds::FieldBinding::ligar(DBTCodigo, DtSrc, QStringLiteral("LM_CODIGO"));
    EdtCodGrupo = Edit(p, "EdtCodGrupo");
    // The code is not typed here: it comes from the look-up in BtnGrupoClick.
    EdtCodGrupo->setReadOnly(true);
    ds::FieldBinding::ligar(EdtCodGrupo, DtSrc, QStringLiteral("LM_GRUPO"));
    EdtGrupo = Edit(p, "EdtGrupo");
    MostrarNomeDoCodigo(*this, EdtGrupo, "GL_DESCRICAO");
    BtnGrupo = Botao(p, "BtnGrupo", QStringLiteral("..."));
    EdtDescricao = Edit(p, "EdtDescricao");
    ds::FieldBinding::ligar(EdtDescricao, DtSrc, QStringLiteral("LM_DESCRICAO"));
    EdtValor = Edit(p, "EdtValor");
    ds::FieldBinding::ligar(EdtValor, DtSrc, QStringLiteral("LM_VALOR"));
    edtMes = Edit(p, "edtMes");
    ds::FieldBinding::ligar(edtMes, DtSrc, QStringLiteral("LM_MESREF"));
    EdtVencimento = Edit(p, "EdtVencimento");
    ds::FieldBinding::ligar(EdtVencimento, DtSrc, QStringLiteral("LM_VENCIMENTO"));
    EdtMulta = Edit(p, "EdtMulta");
    ds::FieldBinding::ligar(EdtMulta, DtSrc, QStringLiteral("LM_MULTA"));
    LblMulta = new QLabel(QStringLiteral("Multa"), p);
    EdtObs = Edit(p, "EdtObs");
    ds::FieldBinding::ligar(EdtObs, DtSrc, QStringLiteral("LM_OBS"));
    DBEdit11 = new QLabel(p);
    DBEdit11->setObjectName(QStringLiteral("DBEdit11"));
    ds::FieldBinding::ligar(DBEdit11, DtSrc, QStringLiteral("LM_DATA"));
    auto *debCred = Opcoes(p, "RGDebCred", QStringLiteral("Lançar a"), RGDebCred, {QStringLiteral("&Débito"), QStringLiteral("&Crédito")});
    // The values pair with the buttons by position: button 0 stores D and button 1 stores C.
    ds::FieldBinding::ligar(RGDebCred, DtSrc, QStringLiteral("LM_DEBCRED"), {QStringLiteral("D"), QStringLiteral("C")});
    DbLancamento = Opcoes(p, "DbLancamento", QStringLiteral("Lançamento"), DbLancamentoBotoes, {QStringLiteral("&Locat"), QStringLiteral("&Prop")});
    ds::FieldBinding::ligar(DbLancamentoBotoes, DtSrc, QStringLiteral("LM_TIPO"), {QStringLiteral("L"), QStringLiteral("P")});

    // The button ids are cast to SelecaoLocacoes::Modo in Selecao, and LM_LANCAMENTO is used as an
    // id in TSCadastroEnter. The order of these texts must therefore follow that enum and the
    // numbers already stored.
    RgLanc = Opcoes(p, "RgLanc", QStringLiteral("Lançamentos Para"), RgLancBotoes,
                    {QStringLiteral("Especiais"), QStringLiteral("Grupos"), QStringLiteral("Locações"), QStringLiteral("Proprietário")});
    RgEspecial = Opcoes(p, "RgEspecial", QString(), RgEspecialBotoes, {QStringLiteral("Especial"), QStringLiteral("Não Especial")});

    PnGrupos = new QGroupBox(QStringLiteral("Grupos"), p);
    PnGrupos->setObjectName(QStringLiteral("PnGrupos"));
    EdtGrupoCod = Edit(PnGrupos, "EdtGrupoCod");
    EdtGrupDesc = Edit(PnGrupos, "EdtGrupDesc");
    EdtGrupDesc->setReadOnly(true);
    BtnGrup = Botao(PnGrupos, "BtnGrup", QStringLiteral("..."));
    SpeedButton1 = Botao(PnGrupos, "SpeedButton1", QStringLiteral("Novo"));
    SpeedButton2 = Botao(PnGrupos, "SpeedButton2", QStringLiteral("Adicionar"));
    SpeedButton3 = Botao(PnGrupos, "SpeedButton3", QStringLiteral("Limpar"));
    LbGrupo = new QListWidget(PnGrupos);
    LbGrupo->setObjectName(QStringLiteral("LbGrupo"));
    LbGrupo->setMaximumHeight(70);
    {
        auto *v = new QVBoxLayout(PnGrupos);
        auto *h = new QHBoxLayout;
        h->addWidget(EdtGrupoCod);
        h->addWidget(EdtGrupDesc, 1);
        h->addWidget(BtnGrup);
        h->addWidget(SpeedButton1);
        h->addWidget(SpeedButton2);
        h->addWidget(SpeedButton3);
        v->addLayout(h);
        v->addWidget(LbGrupo);
    }
    // The ids matter here: 2, "Selecionada", is the one that opens the code box Edit3 in
    // listarSelecao.
    PnLocacao = Opcoes(p, "PnLocacao", QStringLiteral("Locações"), RadioGroup1,
                       {QStringLiteral("Todas"), QStringLiteral("Ativas"), QStringLiteral("Selecionada")});
    Edit3 = Edit(PnLocacao, "Edit3");
    BtnCadLocatario = Botao(PnLocacao, "BtnCadLocatario", QStringLiteral("..."));
    EdtLocatario = Edit(PnLocacao, "EdtLocatario");
    EdtLocatario->setReadOnly(true);
    BtnLocacao = Botao(PnLocacao, "BtnLocacao", QStringLiteral("Consultar Locação"));
    // Edit3 starts empty, so there is no rental to consult yet; the textChanged connection further
    // down keeps the button in step with the box.
    BtnLocacao->setEnabled(false);
    for (QWidget *w : std::initializer_list<QWidget *>{new QLabel(QStringLiteral("Locação"), PnLocacao), Edit3, BtnCadLocatario, EdtLocatario, BtnLocacao})
        PnLocacao->layout()->addWidget(w);
    PnProprietario = Opcoes(p, "PnProprietario", QStringLiteral("Proprietário"), DbRprop, {QStringLiteral("Todas"), QStringLiteral("Ativas")});
    Edit1 = Edit(PnProprietario, "Edit1");
    Edit2 = Edit(PnProprietario, "Edit2");
    Edit2->setReadOnly(true);
    SpeedButton4 = Botao(PnProprietario, "SpeedButton4", QStringLiteral("..."));
    for (QWidget *w : std::initializer_list<QWidget *>{Edit1, Edit2, SpeedButton4})
        PnProprietario->layout()->addWidget(w);

    gbOpcoes = new QGroupBox(QStringLiteral("Opções"), p);
    gbOpcoes->setObjectName(QStringLiteral("gbOpcoes"));
    // Disabling the box disables the widgets inside it. The percentage shown here is filled in by
    // DbLancamentoChange, not typed.
    gbOpcoes->setEnabled(false);
    {
        auto *h = new QVBoxLayout(gbOpcoes);
        auto *repassar = new QCheckBox(QStringLiteral("Repassar ao Proprietário"), gbOpcoes);
        repassar->setObjectName(QStringLiteral("ckRepassar"));
        auto *taxa = new QCheckBox(QStringLiteral("Cobrar Taxa de Administração"), gbOpcoes);
        taxa->setObjectName(QStringLiteral("ckTaxaAdm"));
        auto *perc = Edit(gbOpcoes, "DBEdit1");
        ds::FieldBinding::ligar(perc, DtSrc, QStringLiteral("LM_TAXAADMPORCENTAGEM"));
        // As the form always had it: the option shows the entry's side.
        auto *opcao = Opcoes(gbOpcoes, "DBRadioGroup2", QString(), DBRadioGroup2, {QStringLiteral("Personalizado"), QStringLiteral("Configurações")});
        ds::FieldBinding::ligar(DBRadioGroup2, DtSrc, QStringLiteral("LM_TIPO"), {QStringLiteral("P"), QStringLiteral("L")});
        h->addWidget(repassar);
        h->addWidget(taxa);
        auto *linha = new QHBoxLayout;
        linha->addWidget(perc);
        linha->addWidget(opcao, 1);
        h->addLayout(linha);
    }
    GbOpcoes2 = new QGroupBox(QStringLiteral("Opções"), p);
    GbOpcoes2->setObjectName(QStringLiteral("GbOpcoes2"));
    {
        auto *v = new QVBoxLayout(GbOpcoes2);
        auto *so = new QCheckBox(QStringLiteral("Cobrar Apenas Taxa de Administração"), GbOpcoes2);
        so->setObjectName(QStringLiteral("CBTaxaSO"));
        so->setEnabled(false);
        ds::FieldBinding::ligar(so, DtSrc, QStringLiteral("LM_TAXAADMSO"));
        auto *contr = new QCheckBox(QStringLiteral("Refere-se a Taxa de Contrato"), GbOpcoes2);
        contr->setObjectName(QStringLiteral("DBCheckBox1"));
        ds::FieldBinding::ligar(contr, DtSrc, QStringLiteral("LM_TAXACONTR"));
        auto *dimob = new QCheckBox(QStringLiteral("Registrar Lançamento na DIMOB"), GbOpcoes2);
        dimob->setObjectName(QStringLiteral("RGDimob"));
        ds::FieldBinding::ligar(dimob, DtSrc, QStringLiteral("LM_LANCARDIMOB"));
        // Not bound to LM_TAXAADM, because a click must also change the option and the percentage.
        // CBTaxaClick writes the field, and DbLancamentoChange copies the field back to the box.
        CBTaxa = new QCheckBox(QStringLiteral("Cobrar Taxa de Administração"), GbOpcoes2);
        CBTaxa->setObjectName(QStringLiteral("CBTaxa"));
        DBEdit2 = Edit(GbOpcoes2, "DBEdit2");
        ds::FieldBinding::ligar(DBEdit2, DtSrc, QStringLiteral("LM_TAXAADMPORCENTAGEM"));
        auto *opcao = Opcoes(GbOpcoes2, "DBrgTaxaAdm", QString(), DBrgTaxaAdm, {QStringLiteral("Personalizado"), QStringLiteral("Configurações")});
        // Id 0 is "Personalizado" (P) and id 1 is "Configurações" (L); the checks on checkedId in
        // this form use those numbers.
        ds::FieldBinding::ligar(DBrgTaxaAdm, DtSrc, QStringLiteral("LM_TAXAADMOPCAO"), {QStringLiteral("P"), QStringLiteral("L")});
        for (QWidget *w : std::initializer_list<QWidget *>{so, contr, dimob, CBTaxa, DBEdit2, opcao})
            v->addWidget(w);
    }

    PageControl2 = new QTabWidget(p);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    const QStringList colunasLanc{QStringLiteral("Locação"), QStringLiteral("Descrição"), QStringLiteral("Mês"), QStringLiteral("Valor"),
                                  QStringLiteral("Vencimento")};
    GradeLancamentos = Grade(PageControl2, "GradeLancamentos", colunasLanc);
    GradeLocacoes = Grade(PageControl2, "GradeLocacoes",
                          {QStringLiteral("Locação"), QStringLiteral("Locatário"), QStringLiteral("Proprietário"), QStringLiteral("Endereço")});
    PageControl2->addTab(GradeLancamentos, QStringLiteral("Lançamentos"));
    PageControl2->addTab(GradeLocacoes, QStringLiteral("Locações"));
    Label12 = new QLabel(p);
    Label12->setObjectName(QStringLiteral("Label12"));
    Label13 = new QLabel(p);
    Label13->setObjectName(QStringLiteral("Label13"));
    LblEnvio = new QLabel(p);
    LblEnvio->setObjectName(QStringLiteral("LblEnvio"));
    GbBarra = new QProgressBar(p);
    GbBarra->setObjectName(QStringLiteral("GbBarra"));
    GbBarra->hide();

    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("Código"), DBTCodigo);
    auto *grupo = new QHBoxLayout;
    grupo->addWidget(EdtCodGrupo);
    grupo->addWidget(EdtGrupo, 1);
    grupo->addWidget(BtnGrupo);
    campos->addRow(QStringLiteral("Grupo"), grupo);
    campos->addRow(QStringLiteral("Descrição"), EdtDescricao);
    campos->addRow(QStringLiteral("Valor"), EdtValor);
    campos->addRow(QStringLiteral("Mês de Referência"), edtMes);
    campos->addRow(QStringLiteral("Vencimento"), EdtVencimento);
    campos->addRow(LblMulta, EdtMulta);
    campos->addRow(QStringLiteral("Observações"), EdtObs);
    campos->addRow(QStringLiteral("Data Cadastro"), DBEdit11);
    auto *esquerda = new QVBoxLayout;
    esquerda->addLayout(campos);
    for (QWidget *w : std::initializer_list<QWidget *>{debCred, DbLancamento, gbOpcoes, GbOpcoes2})
        esquerda->addWidget(w);
    esquerda->addStretch();
    auto *direita = new QVBoxLayout;
    // The tabs with the tables get the stretch factor 1 and the rest 0, so spare height goes to
    // the tables.
    for (QWidget *w : std::initializer_list<QWidget *>{RgLanc, RgEspecial, PnGrupos, PnLocacao, PnProprietario, PageControl2, Label12, Label13, LblEnvio, GbBarra})
        direita->addWidget(w, w == PageControl2 ? 1 : 0);
    auto *h = new QHBoxLayout(p);
    h->addLayout(esquerda, 1);
    h->addLayout(direita, 1);

    // Wraps a method without arguments as a slot. It does nothing while m_carregando is set, and
    // it stops exceptions here, since Qt does not support letting them pass from a slot into its
    // event loop.
    const auto seguro = [this](auto passo) {
        return [this, passo] {
            if (m_carregando)
                return;
            try {
                (this->*passo)();
            } catch (...) {
                TratarErro(std::current_exception());
            }
        };
    };
    connect(BtnGrupo, &QPushButton::clicked, this, seguro(&TFrm_cad_LancMult::BtnGrupoClick));
    LigarTeclasConsulta({EdtCodGrupo, EdtGrupo}, {}, seguro(&TFrm_cad_LancMult::BtnGrupoClick));
    // idClicked comes from a user's click, not from setChecked. Code that checks a button itself
    // has to call the matching method afterwards, as btnIncluirClick does.
    connect(RgLancBotoes, &QButtonGroup::idClicked, this, seguro(&TFrm_cad_LancMult::RgLancClick));
    for (QButtonGroup *g : {RgEspecialBotoes, RadioGroup1, DbRprop})
        connect(g, &QButtonGroup::idClicked, this, seguro(&TFrm_cad_LancMult::listarSelecao));
    // Unlike idClicked, textChanged also fires for setText and clear. A code filled in by a
    // look-up therefore lists the rentals at once, and code that clears these boxes sets
    // m_carregando first when no listing is wanted.
    connect(Edit3, &QLineEdit::textChanged, this, seguro(&TFrm_cad_LancMult::listarSelecao));
    connect(Edit1, &QLineEdit::textChanged, this, seguro(&TFrm_cad_LancMult::listarSelecao));
    connect(SpeedButton1, &QPushButton::clicked, this, seguro(&TFrm_cad_LancMult::SpeedButton1Click));
    connect(BtnGrup, &QPushButton::clicked, this, seguro(&TFrm_cad_LancMult::BtnGrupClick));
    connect(BtnCadLocatario, &QPushButton::clicked, this, seguro(&TFrm_cad_LancMult::BtnCadLocatarioClick));
    connect(BtnLocacao, &QPushButton::clicked, this, seguro(&TFrm_cad_LancMult::BtnlocatarioClick));
    connect(SpeedButton4, &QPushButton::clicked, this, seguro(&TFrm_cad_LancMult::SpeedButton4Click));
    connect(edtMes, &QLineEdit::editingFinished, this, seguro(&TFrm_cad_LancMult::edtMesExit));
    LigarTeclasConsulta({EdtGrupoCod, EdtGrupDesc}, {}, seguro(&TFrm_cad_LancMult::BtnGrupClick));
    LigarTeclasConsulta({Edit3}, {}, seguro(&TFrm_cad_LancMult::BtnCadLocatarioClick));
    LigarTeclasConsulta({Edit1, Edit2}, {}, seguro(&TFrm_cad_LancMult::SpeedButton4Click));
    // Deliberately outside `seguro`: the button must follow the box even when it is cleared while
    // m_carregando is set.
    connect(Edit3, &QLineEdit::textChanged, this, [this](const QString &codigo) { BtnLocacao->setEnabled(!codigo.trimmed().isEmpty()); });
    connect(SpeedButton2, &QPushButton::clicked, this, seguro(&TFrm_cad_LancMult::SpeedButton2Click));
    connect(SpeedButton3, &QPushButton::clicked, this, seguro(&TFrm_cad_LancMult::SpeedButton3Click));
    // DbLancamentoChange reads the side from LM_TIPO and not from the clicked button, so it
    // depends on the binding of this group having written the field.
    connect(DbLancamentoBotoes, &QButtonGroup::idClicked, this, seguro(&TFrm_cad_LancMult::DbLancamentoChange));
    connect(CBTaxa, &QCheckBox::clicked, this, seguro(&TFrm_cad_LancMult::CBTaxaClick));
    connect(DBrgTaxaAdm, &QButtonGroup::idClicked, this, seguro(&TFrm_cad_LancMult::DBrgTaxaAdmChange));
    // The group boxes stay closed until SpeedButton1Click opens them for a new group.
    habilitarGrupo(false);
    // With the charge ticked and its option on "Configurações" (id 1), the percentage belongs to
    // the current rental, so moving to another row has to work it out again.
    connect(GradeLocacoes, &QTableWidget::cellClicked, this, [this] {
        if (CBTaxa->isChecked() && DBrgTaxaAdm->checkedId() == 1)
            DBrgTaxaAdmChange();
    });
}

void TFrm_cad_LancMult::FormCreate()
{
    TFrm_Cad_Pai::FormCreate();
    // The query text as it stands before a quick search changes it. BtnExecutaPesquisaClick starts
    // from this copy, so one search does not pile its condition on top of the last.
    m_sqlPesquisa = m_dm.Cds_LancMult.dst().sql();
    // With the value C in this right the form turns read-only, and the group look-up, which would
    // write to the record, is hidden as well.
    if (DireitosUsuario::Flag(QStringLiteral("US_OPLANCLOCATARIOS")) == QLatin1String("C")) {
        SomenteLeitura();
        BtnGrupo->hide();
    }
    // No choice of rentals is being made yet. RgLancClick shows the panel of the chosen mode, and
    // the two groups below open for a new record.
    for (QWidget *w : std::initializer_list<QWidget *>{RgEspecial, PnGrupos, PnLocacao, PnProprietario})
        w->hide();
    RgLanc->setEnabled(false);
    DbLancamento->setEnabled(false);
}

// Asks the database and not the state of the data set, so a record being inserted, whose code is
// already set, still counts as new. count(*) returns one row even when nothing matches, so reading
// the first value needs no check for an empty result.
bool TFrm_cad_LancMult::gravadoNoBanco() const
{
    SqlQuery q(m_dm.SQLConnect());
    q.setSql(QStringLiteral("select count(*) from LANCMULT where LM_CODIGO = :PCODIGO"));
    q.setParam(QStringLiteral("PCODIGO"), m_dm.Cds_LancMult.field(QStringLiteral("LM_CODIGO")).asInteger());
    q.open();
    return q.value(0).toInt() > 0;
}

// A closed data set counts as the tenants' side, so this can be asked before a record is open.
bool TFrm_cad_LancMult::proprietarios() const
{
    return m_dm.Cds_LancMult.isActive() && Texto(m_dm.Cds_LancMult, "LM_TIPO") == QLatin1String("P");
}

// Checks the right to debit or credit on the side given by LM_TIPO, and shows the refusal itself;
// callers just stop on false. Example: on a tenant debit, US_OPLANCLOCATARIOS = S with
// US_OPLANCLOCATARIOSDEB = N refuses, and another value in either flag lets it through.
bool TFrm_cad_LancMult::permitido(const QString &debCred, const QString &acao) const
{
    // Each side answers to its own rights.
    const QString direito = proprietarios() ? QStringLiteral("US_OPLANCPROPRIETARIOS") : QStringLiteral("US_OPLANCLOCATARIOS");
    // The separate debit and credit flags count just when the general right is S.
    if (DireitosUsuario::Flag(direito) != QLatin1String("S"))
        return true;
    // Whatever is not C, an empty value included, is judged as a debit.
    const bool debito = debCred != QLatin1String("C");
    if (DireitosUsuario::Flag(direito + (debito ? QStringLiteral("DEB") : QStringLiteral("CRED"))) != QLatin1String("N"))
        return true;
    Dialogos::MessageBox(QStringLiteral("Desculpe mas você não tem permissão para ") + acao
                             + (debito ? QStringLiteral(" lançamentos a débito.") : QStringLiteral(" lançamentos a crédito.")) + Consulte,
                         Permissoes, Dialogos::MB_OK | Dialogos::MB_ICONWARNING);
    return false;
}

void TFrm_cad_LancMult::btnIncluirClick()
{
    // Stops before a record is started when neither direction would be allowed on the tenants'
    // side. With one of the two still open the insert goes on, and permitido judges the actual
    // direction when the record is saved.
    if (DireitosUsuario::Flag(QStringLiteral("US_OPLANCLOCATARIOS")) == QLatin1String("S")
        && DireitosUsuario::Flag(QStringLiteral("US_OPLANCLOCATARIOSDEB")) == QLatin1String("N")
        && DireitosUsuario::Flag(QStringLiteral("US_OPLANCLOCATARIOSCRED")) == QLatin1String("N")) {
        Dialogos::MessageBox(QStringLiteral("Desculpe mas você não tem permissão para efetuar lançamentos.") + Consulte, Permissoes,
                             Dialogos::MB_OK | Dialogos::MB_ICONWARNING);
        return;
    }
    TFrm_Cad_Pai::btnIncluirClick();
    ds::ClientDataSet &d = m_dm.Cds_LancMult;
    // The inherited step may end without an insert; the defaults below must then not touch the
    // current record.
    if (d.state() != ds::DataSetState::Insert)
        return;
    // Clearing Edit1 and Edit3 below would otherwise run a listing for a half-prepared record.
    m_carregando = true;
    const QDate hoje = Relogio::Hoje();
    // The key is fixed now, before saving, because gravadoNoBanco and abrirLancamentos look the
    // record up by it while it is still being typed.
    d.field(QStringLiteral("LM_CODIGO")).setAsInteger(ChaveLancMult(m_dm.SQLConnect()));
    d.field(QStringLiteral("LM_DATA")).setAsDate(hoje);
    d.field(QStringLiteral("LM_VENCIMENTO")).setAsDate(hoje);
    // Two-digit month, slash, two-digit year, as in "03/31".
    d.field(QStringLiteral("LM_MESREF")).setAsString(hoje.toString(QStringLiteral("MM/yy")));
    // A starting value. LM_TIPO begins as L, so the DbLancamentoChange call at the end replaces it
    // with the rate of the first rental listed.
    d.field(QStringLiteral("LM_TAXAADMPORCENTAGEM")).setAsCurrency(Currency::fromInt(10));
    for (const char *c : {"LM_LANCARDIMOB", "LM_TAXACONTR", "LM_TAXAADM", "LM_TAXAADMSO"})
        d.field(QString::fromLatin1(c)).setAsString(QStringLiteral("N"));
    d.field(QStringLiteral("LM_TAXAADMOPCAO")).setAsString(QStringLiteral("L"));
    d.field(QStringLiteral("LM_DEBCRED")).setAsString(QStringLiteral("D"));
    d.field(QStringLiteral("LM_TIPO")).setAsString(QStringLiteral("L"));
    Edit1->clear();
    Edit3->clear();
    LbGrupo->clear();
    habilitarGrupo(false);
    RgLancBotoes->button(SelecaoLocacoes::Especiais)->setChecked(true);
    RgLanc->setEnabled(true);
    DbLancamento->setEnabled(true);
    m_carregando = false;
    // The tab has to be visible before it can become the current one. If this changes the tab,
    // TSCadastroEnter runs too, finds the record not yet stored and leaves the mode and side
    // groups enabled.
    PageControl1->setTabVisible(PageControl1->indexOf(TSCadastro), true);
    PageControl1->setCurrentWidget(TSCadastro);
    RgLancClick();
    // Must come after RgLancClick, which unchecks both buttons of this group. setChecked does not
    // emit idClicked, so the listing is called by hand on the next line.
    RgEspecialBotoes->button(0)->setChecked(true);
    listarSelecao();
    // Runs after the listing because the rate it writes comes from the selected row of the rentals
    // table.
    DbLancamentoChange();
    EdtDescricao->setFocus();
}

// Reads the panels into the selection used both for listing and for saving, so the rentals written
// follow the same rule as the rentals shown. semCondicao marks a mode whose panel does not yet
// hold a choice.
SelecaoLocacoes TFrm_cad_LancMult::Selecao() const
{
    SelecaoLocacoes s;
    // checkedId is -1 when no button is checked; qMax turns that into mode 0 before the cast.
    s.modo = SelecaoLocacoes::Modo(qMax(0, RgLancBotoes->checkedId()));
    switch (s.modo) {
    case SelecaoLocacoes::Especiais:
        s.escolha = RgEspecialBotoes->checkedId();
        break;
    case SelecaoLocacoes::Grupos:
        // An item keeps its group code as its data.
        for (int i = 0; i < LbGrupo->count(); ++i)
            s.grupos << LbGrupo->item(i)->data(Qt::UserRole).toInt();
        // Without a group in the list there is nothing to filter by.
        s.semCondicao = s.grupos.isEmpty();
        break;
    case SelecaoLocacoes::Locacoes:
        s.escolha = RadioGroup1->checkedId();
        s.codigo = Codigo(Edit3);
        break;
    case SelecaoLocacoes::Proprietario:
        // No button checked counts as 0, "Todas", so in this mode the missing piece can just be
        // the owner's code.
        s.escolha = qMax(0, DbRprop->checkedId());
        s.codigo = Codigo(Edit1);
        // Only an empty box counts as no condition. Text that is not a positive number leaves
        // `codigo` without a value but does not set semCondicao.
        s.semCondicao = Edit1->text().trimmed().isEmpty();
        break;
    }
    // An unchecked group gives -1: semCondicao becomes true first, and then the choice is raised
    // to 0. In the opposite order the -1 would be lost before it was tested.
    s.semCondicao = s.semCondicao || s.escolha < 0;
    s.escolha = qMax(0, s.escolha);
    return s;
}

void TFrm_cad_LancMult::BtnGrupoClick()
{
    // The prefix tells the shared look-up which fields of this record to fill.
    AcoesLancamento::ConsultarGrupo(*this, EdtGrupo, QStringLiteral("LM_"));
}

// Shows the panel of the chosen mode and drops what was entered for the others. It reads the mode
// from the button group, so it can also be called from code after checking a button.
void TFrm_cad_LancMult::RgLancClick()
{
    const int modo = RgLancBotoes->checkedId();
    RgEspecial->setVisible(modo == SelecaoLocacoes::Especiais);
    PnGrupos->setVisible(modo == SelecaoLocacoes::Grupos);
    PnLocacao->setVisible(modo == SelecaoLocacoes::Locacoes);
    PnProprietario->setVisible(modo == SelecaoLocacoes::Proprietario);
    // The clears below fire textChanged; without the flag, each box that held text would start a
    // listing of its own.
    m_carregando = true;
    if (modo != SelecaoLocacoes::Locacoes)
        Edit3->clear();
    if (modo != SelecaoLocacoes::Proprietario)
        Edit1->clear();
    if (modo == SelecaoLocacoes::Especiais) {
        for (QButtonGroup *g : {RgEspecialBotoes}) {
            // An exclusive group does not let its checked button be unchecked, so exclusivity is
            // lifted while the buttons are cleared and then restored.
            g->setExclusive(false);
            for (QAbstractButton *b : g->buttons())
                b->setChecked(false);
            g->setExclusive(true);
        }
    }
    m_carregando = false;
    // The other two modes wait for a group or a button to be chosen; until then the table keeps
    // the previous rentals.
    if (modo == SelecaoLocacoes::Especiais || modo == SelecaoLocacoes::Proprietario)
        listarSelecao();
}

void TFrm_cad_LancMult::listarSelecao()
{
    // The code box is open just for "Selecionada", id 2. This method also runs on each change of
    // text in Edit3 and Edit1, so the query behind it is repeated while a code is being typed.
    Edit3->setEnabled(RadioGroup1->checkedId() == 2);
    mostrarLocacoes(ListarLocacoes(m_dm.SQLConnect(), Selecao()));
}

void TFrm_cad_LancMult::mostrarLocacoes(const QList<LocacaoListada> &locacoes)
{
    // Kept in the same order as the table rows, so a row number is also an index into this list.
    // taxaDaLocacaoAtual depends on that; sorting or filtering the table alone would pair a row
    // with the wrong rental.
    m_locacoes = locacoes;
    GradeLocacoes->setRowCount(0);
    for (const LocacaoListada &l : locacoes)
        Linha(GradeLocacoes, {QString::number(l.locacao), l.locatario, l.proprietario, l.endereco});
    // Makes the first rental current, so a rate can be taken from it without a click. With an
    // empty list there is no current row.
    if (!locacoes.isEmpty())
        GradeLocacoes->selectRow(0);
    Label12->setText(QStringLiteral("Existem %1 Locações Listadas").arg(locacoes.size()));
    PageControl2->setCurrentWidget(GradeLocacoes);
}

void TFrm_cad_LancMult::SpeedButton1Click()
{
    // One group at a time: the flag is set when the boxes open and cleared once SpeedButton2Click
    // accepts a code.
    if (m_grupoPendente) {
        Avisar(QStringLiteral("Você deve gravar ou excluir o grupo atual para posteriormente incluir outro grupo!"));
        return;
    }
    // habilitarGrupo resets m_grupoPendente, so the flag has to be set after this call. The boxes
    // must also be enabled before one of them can take the focus.
    habilitarGrupo(true);
    m_grupoPendente = true;
    EdtGrupoCod->clear();
    EdtGrupDesc->clear();
    EdtGrupoCod->setFocus();
}

// Opens or closes the boxes for entering a group, and in both cases forgets a group left pending.
void TFrm_cad_LancMult::habilitarGrupo(bool habilitar)
{
    m_grupoPendente = false;
    for (QWidget *w : std::initializer_list<QWidget *>{EdtGrupoCod, EdtGrupDesc, BtnGrup, SpeedButton2})
        w->setEnabled(habilitar);
}

// The pick just fills the two boxes; the group joins the filter when SpeedButton2Click adds it to
// the list.
void TFrm_cad_LancMult::BtnGrupClick()
{
    Escolher(this, *DMSearch->cds_procura_grupLoc, QStringLiteral("GRUPOS DE LOCAÇÕES - Consulta"), {{EdtGrupDesc, "GO_DESCRICAO"}, {EdtGrupoCod, "GO_CODIGO"}});
}

void TFrm_cad_LancMult::BtnCadLocatarioClick()
{
    // Writing the code into Edit3 does the rest through its textChanged connections: the rentals
    // are listed and BtnLocacao is enabled. On cancel the focus stays where it was.
    if (Escolher(this, *DMSearch->cds_procura_locacao, QStringLiteral("LOCAÇÕES - Consulta"), {{EdtLocatario, "IM_ENDERECO"}, {Edit3, "LO_CODIGO"}}))
        EdtDescricao->setFocus();
}

// Opens the rentals window and drives its own quick search: the widgets are found by object name,
// the code is typed in and the search button is clicked. Renaming either widget in that window
// breaks this link without a compile error.
void TFrm_cad_LancMult::BtnlocatarioClick()
{
    const QString codigo = Edit3->text().trimmed();
    bool achou = false;
    ExecucaoAcoes::ExecutarAcaoPreparando(QStringLiteral("Cad_Locacoes"), QStringLiteral("TFrm_Cad_Locacoes"), [&](QWidget *janela) {
        auto *pesquisa = janela->findChild<QLineEdit *>(QStringLiteral("EdtPesquisa"));
        auto *buscar = janela->findChild<QPushButton *>(QStringLiteral("BtnExecutaPesquisa"));
        if (!pesquisa || !buscar)
            return;
        achou = true;
        pesquisa->setText(codigo);
        // The click waits for the event loop instead of running inside the preparation. With the
        // button as context object, the call is dropped if the button is destroyed first.
        QTimer::singleShot(0, buscar, [buscar] { buscar->click(); });
    });
    // Also reached when the window came up without the two widgets, since `achou` is set after
    // both were found.
    if (!achou)
        Dialogos::MessageDlg(QStringLiteral("Nenhum registro para exibir com esta característica!"), Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
}

// Does its own look-up instead of using Escolher, because the search opens already filled with the
// code typed in Edit1 and already run.
void TFrm_cad_LancMult::SpeedButton4Click()
{
    Cadeia &lista = *DMSearch->cds_propietarios;
    const auto fechar = qScopeGuard([&lista] { lista.close(); });
    std::unique_ptr<TFrm_Con_Pai> consulta(TFrm_Con_Pai::CreateLista(this, lista));
    consulta->setWindowTitle(QStringLiteral("PROPRIETÁRIOS - Consulta"));
    consulta->EdtPesquisa->setText(Edit1->text().trimmed());
    consulta->BtnExecutaPesquisaClick();
    if (consulta->exec() != QDialog::Accepted || !lista.isActive() || lista.isEmpty())
        return;
    // The name goes in before the code: setting Edit1 lists the owner's rentals straight away.
    Edit2->setText(lista.field(QStringLiteral("CL_NOME")).asString());
    Edit1->setText(lista.field(QStringLiteral("CL_CODIGO")).asString());
}

// Rewrites the typed month in the normal form when the box is left. It does so just while the
// record is being edited or inserted, and an empty box is left alone.
void TFrm_cad_LancMult::edtMesExit()
{
    ds::ClientDataSet &d = m_dm.Cds_LancMult;
    if (!d.isActive() || d.state() == ds::DataSetState::Browse || edtMes->text().trimmed().isEmpty())
        return;
    d.field(QStringLiteral("LM_MESREF")).setAsString(NormalizaReferencia(edtMes->text()));
}

// Adds the typed group to the filter list. The code is checked first, so a refused one leaves the
// pending flag and the boxes as they were.
void TFrm_cad_LancMult::SpeedButton2Click()
{
    const auto codigo = Codigo(EdtGrupoCod);
    if (!codigo) {
        Avisar(QStringLiteral("Você deve informar o grupo para posteriormente gravar!"));
        return;
    }
    m_grupoPendente = false;
    SqlQuery q(m_dm.SQLConnect());
    q.setSql(QStringLiteral("select GO_DESCRICAO from GRUPLOC where GO_CODIGO = :PCODIGO"));
    q.setParam(QStringLiteral("PCODIGO"), *codigo);
    q.open();
    // The code is padded to four digits: 12 shows as "0012   -   " followed by the name. A code
    // with no row in GRUPLOC is listed with an empty name.
    auto *item = new QListWidgetItem(QStringLiteral("%1").arg(*codigo, 4, 10, QLatin1Char('0')) + QStringLiteral("   -   ")
                                     + (q.eof() ? QString() : q.asString(QStringLiteral("GO_DESCRICAO"))));
    // Selecao reads the code from here, so the text of the item can change freely.
    item->setData(Qt::UserRole, *codigo);
    LbGrupo->addItem(item);
    EdtGrupoCod->clear();
    // The panel belongs to the Grupos mode; in another mode the new item does not affect the
    // rentals shown.
    if (RgLancBotoes->checkedId() == SelecaoLocacoes::Grupos)
        listarSelecao();
}

void TFrm_cad_LancMult::SpeedButton3Click()
{
    // While a group is still being entered the request is ignored without a message.
    if (m_grupoPendente)
        return;
    if (Dialogos::MessageDlg(QStringLiteral("Deseja Excluir Todos Os Grupos deste Filtro?"), Dialogos::Tipo::Confirmacao,
                             Dialogos::BotaoSim | Dialogos::BotaoNao)
        != Dialogos::Sim)
        return;
    LbGrupo->clear();
    // With the list now empty, Selecao reports no condition in the Grupos mode.
    listarSelecao();
}

// Lists the entries that belong to the current record and counts them. Without an open record with
// a code, the table ends up empty and the label shows 0.
void TFrm_cad_LancMult::abrirLancamentos()
{
    ds::ClientDataSet &d = m_dm.Cds_LancMult;
    GradeLancamentos->setRowCount(0);
    const bool prop = proprietarios();
    const QString p = prop ? QStringLiteral("LP_") : QStringLiteral("LL_");
    int n = 0;
    if (d.isActive() && !d.isEmpty() && !d.field(QStringLiteral("LM_CODIGO")).isNull()) {
        SqlQuery q(m_dm.SQLConnect());
        // Both tables use the same column names after their prefix, so one text serves both: %1
        // becomes LL_ or LP_, and %2 becomes LANCLOC or LANCPRO.
        q.setSql(QStringLiteral("select %1LOCACAO, %1DESCRICAO, %1MESREF, %1VALOR, %1VENCIMENTO from %2 where %1MULTIPLOSCOD = :PCODIGO "
                                "order by %1CODIGO")
                     .arg(p, prop ? QStringLiteral("LANCPRO") : QStringLiteral("LANCLOC")));
        q.setParam(QStringLiteral("PCODIGO"), d.field(QStringLiteral("LM_CODIGO")).asInteger());
        // The value and the due date are read by position, 3 and 4, so a change in the order of
        // the select's columns must be matched here.
        for (q.open(); !q.eof(); q.next(), ++n)
            Linha(GradeLancamentos, {q.asString(p + QStringLiteral("LOCACAO")), q.asString(p + QStringLiteral("DESCRICAO")),
                                     q.asString(p + QStringLiteral("MESREF")),
                                     Currency::fromVariant(q.value(3)).toBr(), q.value(4).toDate().toString(QStringLiteral("dd/MM/yyyy"))});
    }
    Label13->setText(QString::number(n) + (prop ? QStringLiteral(" Lançamentos ao Proprietário") : QStringLiteral(" Lançamentos ao Locatário")));
}

// Brings the form in line with the side in LM_TIPO: the visible option box, the fine, the
// percentage and the entries listed. It runs on a change of side, on entering the record tab and
// at the end of an insert.
void TFrm_cad_LancMult::DbLancamentoChange()
{
    const bool prop = proprietarios();
    gbOpcoes->setVisible(!prop);
    GbOpcoes2->setVisible(prop);
    EdtMulta->setVisible(!prop);
    LblMulta->setVisible(!prop);
    // The rate is written just while the record is open for writing, so browsing does not alter
    // it. False asks for the rental's own rate, without the fallback to the general setting.
    if (!prop && (m_dm.Cds_LancMult.state() == ds::DataSetState::Insert || m_dm.Cds_LancMult.state() == ds::DataSetState::Edit))
        m_dm.Cds_LancMult.field(QStringLiteral("LM_TAXAADMPORCENTAGEM")).setAsCurrency(taxaDaLocacaoAtual(false));
    // setChecked does not emit clicked, so copying the field to the box does not run CBTaxaClick
    // and write back.
    CBTaxa->setChecked(Texto(m_dm.Cds_LancMult, "LM_TAXAADM") == QLatin1String("S"));
    DBEdit2->setEnabled(CBTaxa->isChecked() && DBrgTaxaAdm->checkedId() == 0);
    abrirLancamentos();
}

// Gives the administration rate of the rental on the current row, or a default Currency when no
// row is current. With `comReserva`, a rate below 1 is replaced by the one in the general
// settings.
Currency TFrm_cad_LancMult::taxaDaLocacaoAtual(bool comReserva) const
{
    Currency taxa;
    const int linha = GradeLocacoes->currentRow();
    // The row is checked at both ends: it is -1 without a current row, and the list must hold an
    // entry for it.
    if (linha >= 0 && linha < m_locacoes.size()) {
        const LocacaoListada &l = m_locacoes.at(linha);
        taxa = TaxaAdministracaoLocacao(m_dm, QString::number(l.locacao), l.taxasImovel == QLatin1String("S"));
    }
    if (comReserva && taxa < Currency::fromInt(1))
        taxa = Currency::fromInt(m_dm.cds_configuracoes.field(QStringLiteral("CF_TAXAADM")).asCurrency().units() / Currency::Scale);
    return taxa;
}

void TFrm_cad_LancMult::CBTaxaClick()
{
    ds::ClientDataSet &d = m_dm.Cds_LancMult;
    // The click has already flipped the box by now; if the record cannot be edited the box is
    // flipped back, so it keeps matching the field.
    if (!DtSrc->edit()) {
        CBTaxa->setChecked(!CBTaxa->isChecked());
        return;
    }
    const bool cobrar = CBTaxa->isChecked();
    d.field(QStringLiteral("LM_TAXAADM")).setAsString(cobrar ? QStringLiteral("S") : QStringLiteral("N"));
    // The group keeps no pointer to its box, so the box is reached as the parent of its first
    // button.
    DBrgTaxaAdm->buttons().first()->parentWidget()->setEnabled(cobrar);
    if (cobrar) {
        // Set before the call because DBrgTaxaAdmChange reads the option from the field; ticking
        // the charge thus starts from the rental's rate.
        d.field(QStringLiteral("LM_TAXAADMOPCAO")).setAsString(QStringLiteral("L"));
        DBrgTaxaAdmChange();
    } else {
        // An empty QVariant stores null, which keeps "no charge" apart from a rate of zero.
        d.field(QStringLiteral("LM_TAXAADMPORCENTAGEM")).setValue(QVariant());
        DBEdit2->setEnabled(false);
    }
}

void TFrm_cad_LancMult::DBrgTaxaAdmChange()
{
    ds::ClientDataSet &d = m_dm.Cds_LancMult;
    const bool configuracoes = Texto(d, "LM_TAXAADMOPCAO") == QLatin1String("L");
    const bool temLocacao = GradeLocacoes->currentRow() >= 0;
    // The percentage can be typed when the option is not L, or when no rental is current to take a
    // rate from.
    DBEdit2->setEnabled(!configuracoes || !temLocacao);
    // edit() comes last in the condition, so the record is put into editing just when there is a
    // rate to write.
    if (configuracoes && temLocacao && DtSrc->edit())
        d.field(QStringLiteral("LM_TAXAADMPORCENTAGEM")).setAsCurrency(taxaDaLocacaoAtual(true));
}

// Refreshes the record page for the current record. A new one keeps its mode and side open to
// change; a stored one has both closed and its own rentals listed.
void TFrm_cad_LancMult::TSCadastroEnter()
{
    ds::ClientDataSet &d = m_dm.Cds_LancMult;
    if (!d.isActive() || d.isEmpty())
        return;
    DbLancamentoChange();
    const bool novo = !gravadoNoBanco();
    RgLanc->setEnabled(novo);
    DbLancamento->setEnabled(novo);
    if (novo)
        return;
    // A stored selection cannot change: its mode shown, its rentals listed
    // from the recognised text, never from the text itself.
    m_carregando = true;
    // Used directly as a button id. A number without a button leaves the checked mode as it was.
    const int modo = d.field(QStringLiteral("LM_LANCAMENTO")).asInteger();
    if (QAbstractButton *b = RgLancBotoes->button(modo))
        b->setChecked(true);
    m_carregando = false;
    for (QWidget *w : std::initializer_list<QWidget *>{RgEspecial, PnGrupos, PnLocacao, PnProprietario})
        w->setVisible(false);
    // No value comes back when the stored text is not recognised; the table is then shown empty
    // with a count of 0.
    const auto locacoes = ListarLocacoesGravadas(m_dm.SQLConnect(), Texto(d, "LM_SQLLOCACOES"));
    mostrarLocacoes(locacoes.value_or(QList<LocacaoListada>()));
}

// Copies the record into a plain structure, so the writing step does not depend on the data set,
// which is cancelled and reopened after saving. Fine and group are set just when their fields hold
// a value, so null stays distinct from zero.
LancamentoMultiplo TFrm_cad_LancMult::lancamento() const
{
    ds::ClientDataSet &d = m_dm.Cds_LancMult;
    LancamentoMultiplo l;
    l.codigo = d.field(QStringLiteral("LM_CODIGO")).asInteger();
    l.tipo = Texto(d, "LM_TIPO");
    // Trimmed here so that a description of blanks fails the empty check in btnGravarClick.
    l.descricao = Texto(d, "LM_DESCRICAO").trimmed();
    l.valor = d.field(QStringLiteral("LM_VALOR")).asCurrency();
    l.vencimento = d.field(QStringLiteral("LM_VENCIMENTO")).asDate();
    l.mesRef = Texto(d, "LM_MESREF");
    if (!d.field(QStringLiteral("LM_MULTA")).isNull())
        l.multa = d.field(QStringLiteral("LM_MULTA")).asCurrency();
    l.obs = Texto(d, "LM_OBS");
    l.debCred = Texto(d, "LM_DEBCRED");
    l.taxaAdmOpcao = Texto(d, "LM_TAXAADMOPCAO");
    l.taxaAdmPorcentagem = d.field(QStringLiteral("LM_TAXAADMPORCENTAGEM")).asCurrency();
    l.lancarDimob = Texto(d, "LM_LANCARDIMOB");
    l.taxaContr = Texto(d, "LM_TAXACONTR");
    l.taxaAdm = Texto(d, "LM_TAXAADM");
    l.taxaAdmSo = Texto(d, "LM_TAXAADMSO");
    l.data = d.field(QStringLiteral("LM_DATA")).asDate();
    if (!d.field(QStringLiteral("LM_GRUPO")).isNull())
        l.grupo = d.field(QStringLiteral("LM_GRUPO")).asInteger();
    return l;
}

// Checks the record, writes it with its entries through GravarLancamentoMultiplo, then reloads the
// list. The data set's own post is not used here: its pending edit is cancelled once the rows are
// written.
void TFrm_cad_LancMult::btnGravarClick()
{
    ds::ClientDataSet &d = m_dm.Cds_LancMult;
    const ds::DataSetState estado = d.state();
    if ((estado != ds::DataSetState::Edit && estado != ds::DataSetState::Insert) || !controle().podeAlterar())
        return;
    const QSqlDatabase db = m_dm.SQLConnect();
    const SelecaoLocacoes selecao = Selecao();
    // Decided before writing, since afterwards the record exists and the answer would be
    // different. It chooses the source of the rentals below and how a failure is reported.
    const bool novo = !gravadoNoBanco();
    // The edit with the focus writes its typed value to its field on leaving it.
    if (QWidget *foco = QApplication::focusWidget(); foco && isAncestorOf(foco)) {
        foco->clearFocus();
        foco->setFocus();
    }
    // Has to follow the focus change above, or the value still being typed would be missing from
    // the copy.
    const LancamentoMultiplo l = lancamento();
    if (l.descricao.isEmpty()) {
        Avisar(QStringLiteral("Por favor, para efetuar a gravação, informe uma descrição para este lançamento."));
        return;
    }
    // A new record takes its rentals from the panels, a stored one from its saved text. No value
    // means that text was not recognised, and saving stops there; an empty list is a valid answer
    // and gets the warning below.
    const auto locacoes = novo ? std::optional(ListarLocacoes(db, selecao)) : ListarLocacoesGravadas(db, Texto(d, "LM_SQLLOCACOES"));
    if (!locacoes)
        return;
    if (locacoes->isEmpty()) {
        Avisar(QStringLiteral("Este lançamento não será gravado. Por favor, informe ao menos uma locação para este lançamento."));
        return;
    }
    if (!permitido(l.debCred, QStringLiteral("efetuar")))
        return;
    LblEnvio->setText(QStringLiteral("Lançando..."));
    // Hides the bar on each way out: success, failure and rethrow.
    const auto esconderBarra = qScopeGuard([this] { GbBarra->hide(); });
    GravacaoMultiplo feito;
    try {
        feito = GravarLancamentoMultiplo(db, l, selecao, [this](int feitas, int total) {
            GbBarra->setMaximum(total);
            GbBarra->setValue(feitas);
            GbBarra->show();
            // Lets the bar repaint during the long write. User input is held back, so a second
            // click on save cannot start another write in the middle of this one.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (const std::exception &) {
        LblEnvio->clear();
        // A failed insert goes on to the caller as the original exception; a failed change to a
        // stored record ends here with its own message.
        if (novo)
            throw;
        Dialogos::MessageBox(QStringLiteral("Alteração Não Finalizada.\rOcorreram Erros Durante o Processo de Gravação.\rAtualização Abortado."),
                             QStringLiteral("Aviso"), Dialogos::MB_OK | Dialogos::MB_ICONWARNING);
        return;
    }
    LblEnvio->clear();
    // The rows are written; the list reads them back on the saved one.
    d.cancel();
    d.close();
    d.open();
    // Reopening loses the position, so the saved record is looked for by code. If the list does
    // not contain it, the loop stops at the end.
    for (d.first(); !d.eof(); d.next())
        if (d.field(QStringLiteral("LM_CODIGO")).asInteger() == l.codigo)
            break;
    RgLanc->setEnabled(false);
    DbLancamento->setEnabled(false);
    abrirLancamentos();
    AtualizarBotoes();
    // The closing message is for a stored record whose entries were rewritten; other results end
    // without one.
    if (feito != GravacaoMultiplo::Reescritos)
        return;
    const bool prop = l.tipo == QLatin1String("P");
    Dialogos::MessageBox(QStringLiteral("Alteração Concluída.\rLançamento Múltiplo Atualizado.\rLançamentos ")
                             + (prop ? QStringLiteral("Proprietários") : QStringLiteral("Locatários"))
                             + QStringLiteral(" Atualizados Com Sucesso."),
                         QStringLiteral("Aviso"), Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
    if (prop)
        close();
}

// Deletes the record and its entries after a warning and a question. The rights are checked with
// the direction stored in the record, before the user is asked.
void TFrm_cad_LancMult::btnExcluirClick()
{
    ds::ClientDataSet &d = m_dm.Cds_LancMult;
    if (!d.isActive() || d.isEmpty() || !controle().podeAlterar() || !permitido(Texto(d, "LM_DEBCRED"), QStringLiteral("excluir")))
        return;
    // Type and code are read before the cancel below, which may move or drop the current row.
    const QString tipo = Texto(d, "LM_TIPO");
    Avisar(QStringLiteral("Atenção, ao excluir este lançamento Múltiplo, todos os lançamentos ")
           + (tipo == QLatin1String("P") ? QStringLiteral("aos proprietários") : QStringLiteral("aos locatários"))
           + QStringLiteral(" que pertencem a este lançamento e que não foram quitados serão excluidos.\rProcedimento sem retorno ao estado atual."));
    if (Dialogos::MessageDlg(QStringLiteral("Deseja realmente excluir este lançamento?"), Dialogos::Tipo::Confirmacao,
                             Dialogos::BotaoSim | Dialogos::BotaoNao)
        != Dialogos::Sim)
        return;
    const int codigo = d.field(QStringLiteral("LM_CODIGO")).asInteger();
    d.cancel();
    ExcluirLancamentoMultiplo(m_dm.SQLConnect(), codigo, tipo);
    // Runs the current search again, so the list no longer shows the deleted record.
    BtnExecutaPesquisaClick();
}

void TFrm_cad_LancMult::btnCancelarClick()
{
    // This box is not bound to a field, so undoing the record does not clear it.
    CBTaxa->setChecked(false);
    RgLanc->setEnabled(false);
    DbLancamento->setEnabled(false);
    TFrm_Cad_Pai::btnCancelarClick();
}

// Quick search by rental code or by tenant name; an empty text goes back to the full list.
void TFrm_cad_LancMult::BtnExecutaPesquisaClick()
{
    TFrm_Cad_Pai::BtnExecutaPesquisaClick();
    const QString texto = EdtPesquisa->text().trimmed();
    Cadeia &d = m_dm.Cds_LancMult;
    if (texto.isEmpty()) {
        if (pnFiltro->isVisible())
            btnRemoverClick();
        d.close();
        // The query is closed before its text is replaced, then the saved text without a search
        // condition is put back and opened.
        d.dst().close();
        d.dst().setSql(m_sqlPesquisa);
        d.open();
        StsBr1->setText(controle().TotalRegistros());
        return;
    }
    // A rental code lists the multiple entries with an entry on that
    // rental; other text those whose entries' tenant name contains it.
    PesquisaRapida pesquisa;
    // "125" searches for rental 125; "Silva" is not a whole number and goes to the name search.
    // Both kinds look in LANCLOC and in LANCPRO, since a multiple entry keeps its rows in one or
    // the other.
    if (const auto numero = NumeroInteiro(texto)) {
        // LM is the alias of LANCMULT in the form's own query; the condition is added to that text
        // and depends on the name.
        pesquisa.condicao = QStringLiteral("(exists (select 1 from LANCLOC X where X.LL_MULTIPLOSCOD = LM.LM_CODIGO and X.LL_LOCACAO = :PESQUISA)"
                                           " or exists (select 1 from LANCPRO X where X.LP_MULTIPLOSCOD = LM.LM_CODIGO and X.LP_LOCACAO = :PESQUISA))");
        pesquisa.parametros = {{ParametroPesquisa, *numero}};
        pesquisa.descricao = QStringLiteral("Locação igual a ") + texto;
    } else {
        const QString nome = CondicaoNome(QStringLiteral("CLX.CL_NOME"), BuscaNome::Cast, ParametroPesquisa);
        // %1 takes the prefix of the entries' table, so the same join goes from the entry to its
        // rental and on to the tenant in both halves.
        const QString locatario = QStringLiteral(" join LOCACOES LOX on LOX.LO_CODIGO = X.%1LOCACAO join CLIENTES CLX on CLX.CL_CODIGO = LOX.LO_LOCATARIO where ");
        pesquisa.condicao = QStringLiteral("(exists (select 1 from LANCLOC X") + locatario.arg(QStringLiteral("LL_"))
                            + QStringLiteral("X.LL_MULTIPLOSCOD = LM.LM_CODIGO and ") + nome + QStringLiteral(") or exists (select 1 from LANCPRO X")
                            + locatario.arg(QStringLiteral("LP_")) + QStringLiteral("X.LP_MULTIPLOSCOD = LM.LM_CODIGO and ") + nome + QStringLiteral("))");
        pesquisa.parametros = {{ParametroPesquisa, PadraoContem(texto)}};
        pesquisa.descricao = QStringLiteral("Nome Locatário Contém ") + texto;
    }
    // Starts from the saved query text, so this search replaces the previous one.
    AplicarPesquisaRapida(*this, m_dm.Cds_LancMult, m_sqlPesquisa, pesquisa);
    StsBr1->setText(controle().TotalRegistros());
}

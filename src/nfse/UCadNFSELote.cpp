/*
 * Lists the receipts that match a filter and generates NFS-e for all of them or for the marked
 * ones. A search fills m_linhas and the grid is drawn from it; marks and sorting change that list
 * too, so a grid row and the list entry of the same index are the same receipt. Generation works
 * on copies of the chosen rows and calls back to show progress and to ask whether to stop.
 * Receipts refused for their city open a panel where the codes in CIDADES can be filled in before
 * another attempt. The window that owns the dialog supplies the database connection.
 */
#include "nfse/UCadNFSELote.h"

#include "common/data/Cadeia.h"
#include "common/data/UDM.h"
#include "common/data/UDMSearch.h"
#include "common/forms/ConsultaCodigo.h"
#include "common/forms/UCon_Pai.h"
#include "common/library/ArquivosIni.h"
#include "common/library/FuncoesData.h"
#include "nfse/UCad_NFSE.h"
#include "nfse/URelNFSE.h"
#include "platform/data/Field.h"
#include "platform/core/Relogio.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

// Only the picture of a mark: the state itself is in the row's `marcado`, and the cell is never
// read back.
const QString Marca = QStringLiteral("✓");

// The order has to match the header labels in montar and the list of texts in mostrarLinhas, both
// filled by position. NColunas stays last, where its value is the number of columns, 16.
enum Coluna { ColMarca, ColAg, ColLocacao, ColRecibo, ColProp, ColNome, ColTipo, ColMes, ColDescricao, ColComissao, ColBairro, ColCidade, ColUF, ColCpf, ColCnpj, ColIbge, NColunas };

// A missing amount is shown as zero.
QString Moeda(const std::optional<Currency> &v)
{
    return v.value_or(Currency()).toBr();
}

void Informar(const QString &texto, const QString &titulo)
{
    Dialogos::MessageBox(texto, titulo, Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
}

// Keeps the agency and group codes between one opening of the window and the next.
const QString Ini = QStringLiteral("CONFIGURACAO.INI");

// The look-up on `lista` with `pesquisa` searched at once; true when a row
// was chosen (the list stays on it; the caller closes the list).
bool Escolher(QWidget *dono, Cadeia &lista, const QString &titulo, const QString &pesquisa = QString())
{
    // The look-up window is destroyed on return, but the chosen row is the current one of `lista`,
    // which belongs to the caller.
    std::unique_ptr<TFrm_Con_Pai> consulta(TFrm_Con_Pai::CreateLista(dono, lista));
    consulta->setWindowTitle(titulo);
    consulta->EdtPesquisa->setText(pesquisa);
    consulta->BtnExecutaPesquisaClick();
    // Accepting is not enough: callers read fields of the current row, so the list must also be
    // open and have one.
    return consulta->exec() == QDialog::Accepted && lista.isActive() && !lista.isEmpty();
}

} // namespace

// `registro` is the parent and also the source of the connection for every query here, so it has
// to outlive the dialog.
TFrm_Cad_NFSE_Lote::TFrm_Cad_NFSE_Lote(TFrm_Cad_NFSE &registro)
    : QDialog(&registro)
    , m_registro(registro)
{
    // Creates the boxes that the lines below fill, so it comes first.
    montar();
    QString agencia, grupo;
    LerGravarIniPersonalizado(Ini, QStringLiteral("LE"), QStringLiteral("NFSE"), QStringLiteral("Agencia"), QString(), agencia);
    LerGravarIniPersonalizado(Ini, QStringLiteral("LE"), QStringLiteral("NFSE"), QStringLiteral("Grupo"), QString(), grupo);
    EdtAgencia->setText(agencia);
    EdtGrupo->setText(grupo);
    // Setting a text from code does not emit editingFinished, so the names of the stored codes are
    // looked up by direct calls.
    completarCodigo(EdtAgencia, EdtAgenciaNome, QStringLiteral("select AC_NOME from AGENCIA where AC_CODIGO = :C"));
    completarCodigo(EdtGrupo, EdtGrupoNome, QStringLiteral("select GO_DESCRICAO from GRUPLOC where GO_CODIGO = :C"));
    EdtCompetencia->setText(Relogio::Hoje().toString(QStringLiteral("dd/MM/yyyy")));
    atualizarBotoes();
}

// Saves the two codes however the window was closed, with or without notes generated. The boxes
// still exist at this point, because child widgets are destroyed only after this body has run. The
// names are not saved: the constructor looks them up again.
TFrm_Cad_NFSE_Lote::~TFrm_Cad_NFSE_Lote()
{
    // The same function reads and writes, so it wants a variable for the value read even when
    // writing.
    QString nada;
    LerGravarIniPersonalizado(Ini, QStringLiteral("GRAVA"), QStringLiteral("NFSE"), QStringLiteral("Agencia"), EdtAgencia->text(), nada);
    LerGravarIniPersonalizado(Ini, QStringLiteral("GRAVA"), QStringLiteral("NFSE"), QStringLiteral("Grupo"), EdtGrupo->text(), nada);
}

// Creates the widgets, then connects them, and only at the end applies the initial state. The
// default options are checked before any connection exists, so checking them runs no handler.
void TFrm_Cad_NFSE_Lote::montar()
{
    setObjectName(QStringLiteral("Frm_Cad_NFSE_Lote"));
    setWindowTitle(QStringLiteral("NFS-e - Seleção de Recibos"));
    resize(1200, 680);
    auto *v = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("Recibos para Emissão de Notas Fiscais Eletrônicas"), this);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    titulo->setFont(f);
    v->addWidget(titulo);

    // A width of 0 sets no maximum, and the box may take the room the layout gives it.
    const auto caixa = [this](const char *nome, int largura = 0) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        if (largura)
            e->setMaximumWidth(largura);
        return e;
    };
    // Adding the button to a group box's layout makes it a child of that box. Radio buttons
    // exclude each other among siblings, so the three groups keep separate choices.
    const auto radio = [this](const QString &texto, const char *nome, QLayout *l) {
        auto *r = new QRadioButton(texto, this);
        r->setObjectName(QString::fromLatin1(nome));
        l->addWidget(r);
        return r;
    };
    auto *filtros = new QHBoxLayout;
    auto *gLocacao = new QGroupBox(QStringLiteral("Locação"), this);
    auto *hl = new QVBoxLayout(gLocacao);
    RbIndividual = radio(QStringLiteral("&Individual"), "RbIndividual", hl);
    RbMultiplas = radio(QStringLiteral("&Multiplas"), "RbMultiplas", hl);
    RbMultiplas->setChecked(true);
    filtros->addWidget(gLocacao);
    auto *gPago = new QGroupBox(QStringLiteral("Pago Proprietário"), this);
    auto *hp = new QVBoxLayout(gPago);
    RbMesRef = radio(QStringLiteral("Mês Ref"), "RbMesRef", hp);
    RbDataPgto = radio(QStringLiteral("Data Pgto"), "RbDataPgto", hp);
    RbMesRef->setChecked(true);
    filtros->addWidget(gPago);
    auto *gTipo = new QGroupBox(QStringLiteral("Tipo"), this);
    auto *ht = new QVBoxLayout(gTipo);
    RbEspeciais = radio(QStringLiteral("Especiais"), "RbEspeciais", ht);
    RbNaoEspeciais = radio(QStringLiteral("Não Especiais"), "RbNaoEspeciais", ht);
    RbTodas = radio(QStringLiteral("Todas"), "RbTodas", ht);
    RbTodas->setChecked(true);
    filtros->addWidget(gTipo);

    auto *g = new QGridLayout;
    LblMes = new QLabel(QStringLiteral("Mês"), this);
    EdtMes = caixa("EdtMes", 90);
    LblAte = new QLabel(QStringLiteral("até"), this);
    EdtAte = caixa("EdtAte", 90);
    g->addWidget(LblMes, 0, 0);
    g->addWidget(EdtMes, 0, 1);
    g->addWidget(LblAte, 0, 2);
    g->addWidget(EdtAte, 0, 3);
    const auto consulta = [this](const char *nome) {
        auto *b = new QPushButton(QStringLiteral("..."), this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setFixedWidth(30);
        // In a dialog, push buttons are auto-default, and Enter in a text box would press one of
        // them. This is turned off here and for the other buttons further down.
        b->setAutoDefault(false);
        return b;
    };
    // The name boxes take a name to search for in the look-ups.
    EdtAgencia = caixa("EdtAgencia", 60);
    EdtAgenciaNome = caixa("EdtAgenciaNome");
    EdtGrupo = caixa("EdtGrupo", 60);
    EdtGrupoNome = caixa("EdtGrupoNome");
    EdtLocacao = caixa("EdtLocacao", 60);
    BtnAgencia = consulta("BtnAgencia");
    BtnGrupo = consulta("BtnGrupo");
    BtnLocacao = consulta("BtnLocacao");
    LblAgencia = new QLabel(QStringLiteral("Agência"), this);
    LblGrupo = new QLabel(QStringLiteral("Grupo"), this);
    LblLocacao = new QLabel(QStringLiteral("Locação"), this);
    // Places label, code, look-up button and name on one grid row, with the last three sharing
    // columns 1 to 3. Without a name box a stretch takes its place, so the code box stays on the
    // left.
    const auto linhaCodigo = [g](int linha, QLabel *rotulo, QLineEdit *codigo, QPushButton *botao, QLineEdit *nome) {
        g->addWidget(rotulo, linha, 0);
        auto *h = new QHBoxLayout;
        h->addWidget(codigo);
        h->addWidget(botao);
        if (nome)
            h->addWidget(nome, 1);
        else
            h->addStretch(1);
        g->addLayout(h, linha, 1, 1, 3);
    };
    linhaCodigo(1, LblAgencia, EdtAgencia, BtnAgencia, EdtAgenciaNome);
    linhaCodigo(2, LblGrupo, EdtGrupo, BtnGrupo, EdtGrupoNome);
    linhaCodigo(3, LblLocacao, EdtLocacao, BtnLocacao, nullptr);
    filtros->addLayout(g, 1);

    auto *gNota = new QGridLayout;
    EdtObs = caixa("EdtObs");
    EdtCompetencia = caixa("EdtCompetencia", 100);
    CkAgrupar = new QCheckBox(QStringLiteral("Agrupar Notas por Proprietário"), this);
    CkAgrupar->setObjectName(QStringLiteral("CkAgrupar"));
    gNota->addWidget(new QLabel(QStringLiteral("Obs p/Nota"), this), 0, 0);
    gNota->addWidget(EdtObs, 0, 1);
    gNota->addWidget(new QLabel(QStringLiteral("Data de Competência:"), this), 1, 0);
    gNota->addWidget(EdtCompetencia, 1, 1);
    gNota->addWidget(CkAgrupar, 2, 0, 1, 2);
    filtros->addLayout(gNota, 1);
    BtnVisualizar = new QPushButton(QStringLiteral("&Visualizar [F2]"), this);
    BtnVisualizar->setObjectName(QStringLiteral("BtnVisualizar"));
    filtros->addWidget(BtnVisualizar, 0, Qt::AlignBottom);
    v->addLayout(filtros);

    Grade = new QTableWidget(0, NColunas, this);
    Grade->setObjectName(QStringLiteral("Grade"));
    Grade->setHorizontalHeaderLabels({QStringLiteral("a"), QStringLiteral("Ag"), QStringLiteral("Locação"), QStringLiteral("Recibo"),
                                      QStringLiteral("Prop."), QStringLiteral("Proprietário"), QStringLiteral("Tipo"), QStringLiteral("Mês/Ref"),
                                      QStringLiteral("Descrição"), QStringLiteral("Comissão"), QStringLiteral("Bairro"), QStringLiteral("Cidade"),
                                      QStringLiteral("UF"), QStringLiteral("CPF"), QStringLiteral("CNPJ"), QStringLiteral("IBGE")});
    // Cells are not typed into: the grid only mirrors m_linhas, and a mark changes through
    // gradeClicada.
    Grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grade->verticalHeader()->hide();
    Grade->setColumnWidth(ColMarca, 24);
    for (int c : {ColAg, ColTipo, ColUF})
        Grade->setColumnWidth(c, 40);
    Grade->setColumnWidth(ColNome, 180);
    Grade->setColumnWidth(ColDescricao, 160);
    v->addWidget(Grade, 1);

    // Stays hidden until mostrarCidades fills it after a generation that refused receipts for
    // their city.
    PnCidades = new QWidget(this);
    PnCidades->setObjectName(QStringLiteral("PnCidades"));
    auto *vc = new QVBoxLayout(PnCidades);
    vc->addWidget(new QLabel(QStringLiteral("Informe o código do IBGE para as cidades listadas abaixo. Após repita  o procedimento de gerar NFS-e."),
                             PnCidades));
    vc->addWidget(new QLabel(QStringLiteral("Tomador no exterior: cadastre no cliente uma cidade com o estado \"EX\"; o endereço do imóvel é usado."),
                             PnCidades));
    // Other methods use these columns by number: 0 holds the key of the update, 1 the name to
    // search for, 4 and 5 the two codes that may be edited. Moving a column means changing
    // mostrarCidades, cidadeEditada and BtnCidadeClick as well.
    GradeCidades = new QTableWidget(0, 6, PnCidades);
    GradeCidades->setObjectName(QStringLiteral("GradeCidades"));
    GradeCidades->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Cidade"), QStringLiteral("Estado"), QStringLiteral("CEP"),
                                             QStringLiteral("DIMOB"), QStringLiteral("IBGE")});
    GradeCidades->verticalHeader()->hide();
    GradeCidades->horizontalHeader()->setStretchLastSection(true);
    vc->addWidget(GradeCidades, 1);
    auto *codigos = new QHBoxLayout;
    BtnCidadeIbge = new QPushButton(QStringLiteral("IBGE..."), PnCidades);
    BtnCidadeIbge->setObjectName(QStringLiteral("BtnCidadeIbge"));
    BtnCidadeIbge->setToolTip(QStringLiteral("Informe o código do município no IBGE"));
    BtnCidadeReceita = new QPushButton(QStringLiteral("Receita..."), PnCidades);
    BtnCidadeReceita->setObjectName(QStringLiteral("BtnCidadeReceita"));
    BtnCidadeReceita->setToolTip(QStringLiteral("Informe o código do município na Receita Federal do Brasil"));
    codigos->addWidget(new QLabel(QStringLiteral("Informe o código do município no IBGE"), PnCidades));
    codigos->addWidget(BtnCidadeIbge);
    codigos->addSpacing(20);
    codigos->addWidget(new QLabel(QStringLiteral("Informe o código do município na Receita Federal do Brasil"), PnCidades));
    codigos->addWidget(BtnCidadeReceita);
    codigos->addStretch(1);
    BtnFecharCidades = new QPushButton(QStringLiteral("&Fechar e Ver Recibos Pendentes"), PnCidades);
    BtnFecharCidades->setObjectName(QStringLiteral("BtnFecharCidades"));
    codigos->addWidget(BtnFecharCidades);
    for (QPushButton *b : {BtnCidadeIbge, BtnCidadeReceita, BtnFecharCidades})
        b->setAutoDefault(false);
    vc->addLayout(codigos);
    PnCidades->hide();
    v->addWidget(PnCidades, 1);

    auto *baixo = new QHBoxLayout;
    LblRegistros = new QLabel(this);
    LblRegistros->setObjectName(QStringLiteral("LblRegistros"));
    PbGeracao = new QProgressBar(this);
    // A percentage, as computed by the progress callback in gerar.
    PbGeracao->setRange(0, 100);
    PbGeracao->hide();
    LblPosicao = new QLabel(this);
    LblPosicao->hide();
    BtnGerarTodos = new QPushButton(QStringLiteral("&Gerar Todos [F5]"), this);
    BtnGerarTodos->setObjectName(QStringLiteral("BtnGerarTodos"));
    BtnGerarMarcados = new QPushButton(QStringLiteral("&Gerar Marcados"), this);
    BtnGerarMarcados->setObjectName(QStringLiteral("BtnGerarMarcados"));
    BtnParar = new QPushButton(QStringLiteral("&Parar"), this);
    BtnParar->setObjectName(QStringLiteral("BtnParar"));
    // Shown only while a generation runs.
    BtnParar->hide();
    BtnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    BtnFechar->setObjectName(QStringLiteral("BtnFechar"));
    BtnRelatorio = new QPushButton(QStringLiteral("&Visualizar"), this);
    BtnRelatorio->setObjectName(QStringLiteral("BtnRelatorio"));
    BtnRelatorio->setToolTip(QStringLiteral("Imprime relatório"));
    BtnRelatorio->setEnabled(false);
    baixo->addWidget(LblRegistros);
    baixo->addWidget(PbGeracao, 1);
    baixo->addWidget(LblPosicao);
    baixo->addStretch();
    for (QPushButton *b : {BtnRelatorio, BtnGerarTodos, BtnGerarMarcados, BtnParar, BtnFechar}) {
        b->setAutoDefault(false);
        baixo->addWidget(b);
    }
    BtnVisualizar->setAutoDefault(false);
    v->addLayout(baixo);

    // One button of the pair is enough: it emits toggled both when it is switched on and when it
    // is switched off.
    connect(RbIndividual, &QRadioButton::toggled, this, [this] { modoLocacaoMudou(); });
    // A change within a group emits toggled twice, for the button going off and for the one coming
    // on; testing `ligado` runs periodoMudou once. The type buttons are connected too, so changing
    // the type also puts the default period back.
    for (QRadioButton *r : {RbMesRef, RbDataPgto, RbEspeciais, RbNaoEspeciais, RbTodas})
        connect(r, &QRadioButton::toggled, this, [this](bool ligado) {
            if (ligado)
                periodoMudou();
        });
    // Only a month reference is normalised; in the payment date mode the box holds a day and stays
    // as typed.
    connect(EdtMes, &QLineEdit::editingFinished, this, [this] {
        if (RbMesRef->isChecked() && !EdtMes->text().trimmed().isEmpty())
            EdtMes->setText(NormalizaReferencia(EdtMes->text()));
    });
    connect(EdtAgencia, &QLineEdit::editingFinished, this,
            [this] { completarCodigo(EdtAgencia, EdtAgenciaNome, QStringLiteral("select AC_NOME from AGENCIA where AC_CODIGO = :C")); });
    connect(EdtGrupo, &QLineEdit::editingFinished, this,
            [this] { completarCodigo(EdtGrupo, EdtGrupoNome, QStringLiteral("select GO_DESCRICAO from GRUPLOC where GO_CODIGO = :C")); });
    // Pads to four digits, "12" becoming "0012"; a longer code is not cut.
    connect(EdtLocacao, &QLineEdit::editingFinished, this, [this] {
        const QString t = EdtLocacao->text().trimmed();
        if (!t.isEmpty())
            EdtLocacao->setText(t.rightJustified(4, u'0'));
    });
    connect(EdtLocacao, &QLineEdit::returnPressed, this, [this] {
        if (!EdtLocacao->text().trimmed().isEmpty())
            focusNextChild();
    });
    LigarTeclasConsulta({EdtLocacao}, {}, [this] { BtnLocacaoClick(); });
    connect(BtnAgencia, &QPushButton::clicked, this, [this] { BtnAgenciaClick(); });
    connect(BtnGrupo, &QPushButton::clicked, this, [this] { BtnGrupoClick(); });
    connect(BtnLocacao, &QPushButton::clicked, this, [this] { BtnLocacaoClick(); });
    connect(BtnRelatorio, &QPushButton::clicked, this, [this] { BtnRelatorioClick(); });
    connect(BtnCidadeIbge, &QPushButton::clicked, this, [this] { BtnCidadeClick(true); });
    connect(BtnCidadeReceita, &QPushButton::clicked, this, [this] { BtnCidadeClick(false); });
    connect(BtnVisualizar, &QPushButton::clicked, this, [this] { BtnVisualizarClick(); });
    connect(BtnGerarTodos, &QPushButton::clicked, this, [this] { BtnGerarTodosClick(); });
    connect(BtnGerarMarcados, &QPushButton::clicked, this, [this] { BtnGerarMarcadosClick(); });
    connect(BtnParar, &QPushButton::clicked, this, [this] { BtnPararClick(); });
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnFecharCidades, &QPushButton::clicked, PnCidades, &QWidget::hide);
    connect(Grade, &QTableWidget::cellClicked, this, [this](int l, int c) { gradeClicada(l, c); });
    connect(Grade->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { tituloClicado(c); });
    // cellChanged is emitted for changes made by code as well as by the user. mostrarCidades has
    // to silence it while filling, and BtnCidadeClick relies on it to save a chosen code.
    connect(GradeCidades, &QTableWidget::cellChanged, this, [this](int l, int c) { cidadeEditada(l, c); });
    auto *f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    connect(f2, &QShortcut::activated, this, [this] { BtnVisualizarClick(); });
    auto *f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    // The shortcut calls the method directly and would pass by a disabled button, so the button's
    // state is tested here.
    connect(f5, &QShortcut::activated, this, [this] {
        if (BtnGerarTodos->isEnabled())
            BtnGerarTodosClick();
    });
    // The checks made above ran before the connections, so the fields to show and the default
    // period are set by hand.
    modoLocacaoMudou();
    periodoMudou();
}

// Pads the code to four digits and shows the name of its record: "7" becomes "0007" and is
// searched for as the number 7. An empty code clears the name, and a code without a record leaves
// it empty. `sql` must take the code as :C and return the name in its first column.
void TFrm_Cad_NFSE_Lote::completarCodigo(QLineEdit *codigo, QLineEdit *nome, const QString &sql)
{
    const QString t = codigo->text().trimmed();
    if (t.isEmpty()) {
        nome->clear();
        return;
    }
    codigo->setText(t.rightJustified(4, u'0'));
    SqlQuery q(m_registro.dm().SQLConnect());
    q.setSql(sql);
    q.setParam(QStringLiteral("C"), t.toInt());
    q.open();
    nome->setText(q.eof() ? QString() : q.value(0).toString().trimmed());
}

// Shows the fields of the chosen mode and drops the current list, which was selected with the
// other mode's filter. A new search is then needed before anything can be generated.
void TFrm_Cad_NFSE_Lote::modoLocacaoMudou()
{
    const bool individual = RbIndividual->isChecked();
    // The list names its type because the pointers are of different widget classes, from which no
    // common type would be deduced.
    for (QWidget *w : std::initializer_list<QWidget *>{LblLocacao, EdtLocacao, BtnLocacao})
        w->setVisible(individual);
    for (QWidget *w : std::initializer_list<QWidget *>{LblAgencia, EdtAgencia, BtnAgencia, EdtAgenciaNome, LblGrupo, EdtGrupo, BtnGrupo, EdtGrupoNome})
        w->setVisible(!individual);
    // The list and the flag are reset before mostrarLinhas, which redraws from the one and sets
    // the buttons from the other.
    m_linhas.clear();
    m_selecionada = false;
    BtnRelatorio->setEnabled(false);
    mostrarLinhas();
}

// Puts the default period in the boxes, over whatever was typed. EdtMes serves both modes: it
// holds the month reference in one and the first day of the interval in the other.
void TFrm_Cad_NFSE_Lote::periodoMudou()
{
    const QDate hoje = Relogio::Hoje();
    if (RbMesRef->isChecked()) {
        LblMes->setText(QStringLiteral("Mês"));
        // The previous month. addMonths keeps within the shorter month, so on the 31st of March it
        // gives the last day of February and not a day in March.
        EdtMes->setText(DataParaReferencia(hoje.addMonths(-1)));
        LblAte->hide();
        EdtAte->hide();
    } else {
        LblMes->setText(QStringLiteral("De"));
        // From the first of the current month to today.
        EdtMes->setText(QDate(hoje.year(), hoje.month(), 1).toString(QStringLiteral("dd/MM/yyyy")));
        EdtAte->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
        LblAte->show();
        EdtAte->show();
    }
}

// Reads the filter from the boxes, runs the selection and redraws the grid. Besides the button and
// F2, gerar calls it to show what is left after a run that failed, was stopped or refused
// receipts.
void TFrm_Cad_NFSE_Lote::BtnVisualizarClick()
{
    FiltroRecibosNFSe f;
    f.porDataPagamento = RbDataPgto->isChecked();
    // The same box is read as a month and, in the next line, as a day; porDataPagamento tells
    // which reading counts. A text that is not in the form dd/MM/yyyy gives an invalid date, not
    // an error.
    f.mes = EdtMes->text().trimmed();
    f.de = QDate::fromString(EdtMes->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
    f.ate = QDate::fromString(EdtAte->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
    // With "Todas" chosen, the filter carries an empty text instead of S or N.
    f.especiais = RbEspeciais->isChecked() ? QStringLiteral("S") : RbNaoEspeciais->isChecked() ? QStringLiteral("N") : QString();
    f.individual = RbIndividual->isChecked();
    // An empty box is sent as -1, which keeps it apart from code 0.
    f.agencia = EdtAgencia->text().trimmed().isEmpty() ? -1 : EdtAgencia->text().toInt();
    f.grupo = EdtGrupo->text().trimmed().isEmpty() ? -1 : EdtGrupo->text().toInt();
    f.locacao = EdtLocacao->text().toInt();
    BtnVisualizar->setEnabled(false);
    BtnVisualizar->setText(QStringLiteral("Aguarde..."));
    // Restores the button on every way out: the normal end, the return after an error message, or
    // an exception of another type passing through.
    const auto volta = qScopeGuard([this] {
        BtnVisualizar->setEnabled(true);
        BtnVisualizar->setText(QStringLiteral("&Visualizar [F2]"));
    });
    try {
        // When the selection throws, nothing is assigned, and the previous list stays both in
        // memory and on the grid.
        m_linhas = SelecionarRecibosNFSe(m_registro.dm().SQLConnect(), f);
    } catch (const std::invalid_argument &e) {
        Dialogos::MessageDlg(QString::fromUtf8(e.what()), Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        return;
    }
    // Tells that a search was made, not that it found something: with no receipts the label reads
    // "0 registros" and only the report button is disabled.
    m_selecionada = true;
    mostrarLinhas();
    BtnRelatorio->setEnabled(!m_linhas.isEmpty());
    if (m_linhas.isEmpty())
        Informar(QStringLiteral("Nenhum recibo encontrado com estas características."), QStringLiteral("Atenção (Visualizar)"));
}

// Redraws the whole grid from m_linhas and then updates the buttons. Whatever replaces or reorders
// the list has to call this afterwards, or clicks would act on a receipt other than the one shown.
void TFrm_Cad_NFSE_Lote::mostrarLinhas()
{
    Grade->setRowCount(int(m_linhas.size()));
    for (int i = 0; i < m_linhas.size(); ++i) {
        const LinhaReciboNFSe &l = m_linhas.at(i);
        // One text per column, in the order of Coluna.
        const QStringList textos{l.marcado ? Marca : QString(), l.sigla, QString::number(l.locacao), QString::number(l.recibo),
                                 QString::number(l.cliente), l.nome, l.tipo, l.mesItem, l.descricao, Moeda(l.comissao), l.bairro,
                                 l.cidadeNome, l.uf, l.cpf, l.cnpj, l.ibge};
        for (int c = 0; c < textos.size(); ++c) {
            auto *item = new QTableWidgetItem(textos.at(c));
            if (c == ColComissao)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The grid takes ownership of the item and deletes the one it replaces.
            Grade->setItem(i, c, item);
        }
    }
    atualizarBotoes();
}

void TFrm_Cad_NFSE_Lote::atualizarBotoes()
{
    BtnGerarTodos->setEnabled(m_selecionada);
    BtnGerarMarcados->setEnabled(m_selecionada);
    LblRegistros->setVisible(m_selecionada);
    LblRegistros->setText(QStringLiteral("%1 registros").arg(m_linhas.size()));
}

// Switches the mark of one receipt. Clicks outside the first column change nothing, and the row
// number is checked against the list because it serves as index there.
void TFrm_Cad_NFSE_Lote::gradeClicada(int linha, int coluna)
{
    if (coluna != ColMarca || linha < 0 || linha >= m_linhas.size())
        return;
    m_linhas[linha].marcado = !m_linhas[linha].marcado;
    // Only this cell changed, so the grid is not drawn again.
    Grade->item(linha, ColMarca)->setText(m_linhas[linha].marcado ? Marca : QString());
}

// Sorts m_linhas itself, always in ascending order, instead of letting the grid move its rows.
// Rows and list thus keep the same indexes, and the marks travel with their receipts.
void TFrm_Cad_NFSE_Lote::tituloClicado(int coluna)
{
    if (coluna == ColMarca) {
        Informar(QStringLiteral("Desculpe, esta coluna não suporta ordenação. Por favor, escolha outro campo para ordenar os registros!"),
                 QStringLiteral("Atenção (Ordenação)"));
        return;
    }
    // Gives the value to compare, with its own type: as numbers, receipt 9 comes before 10, while
    // as texts it would come after. The amount is compared by its units, a missing one counting as
    // zero, and the last column falls to the default.
    const auto chave = [coluna](const LinhaReciboNFSe &l) -> QVariant {
        switch (coluna) {
        case ColAg: return l.sigla;
        case ColLocacao: return l.locacao;
        case ColRecibo: return l.recibo;
        case ColProp: return l.cliente;
        case ColNome: return l.nome;
        case ColTipo: return l.tipo;
        case ColMes: return l.mesItem;
        case ColDescricao: return l.descricao;
        case ColComissao: return QVariant::fromValue<qint64>(l.comissao.value_or(Currency()).units());
        case ColBairro: return l.bairro;
        case ColCidade: return l.cidadeNome;
        case ColUF: return l.uf;
        case ColCpf: return l.cpf;
        case ColCnpj: return l.cnpj;
        default: return l.ibge;
        }
    };
    // Rows with equal keys keep the order they had, so sorting by name and then by type leaves the
    // names in order within each type.
    std::stable_sort(m_linhas.begin(), m_linhas.end(), [&chave](const LinhaReciboNFSe &a, const LinhaReciboNFSe &b) {
        return QVariant::compare(chave(a), chave(b)) == QPartialOrdering::Less;
    });
    mostrarLinhas();
}

// Goes on only with an explicit yes, and takes every listed receipt whether marked or not.
void TFrm_Cad_NFSE_Lote::BtnGerarTodosClick()
{
    if (Dialogos::MessageBox(QStringLiteral("Atenção! Este procedimento irá gerar NFS-e de todos os recibos listados.\r\r"
                                            "Tem certeza de que deseja realizar este procedimento?"),
                             QStringLiteral("Atenção (Geração)"), Dialogos::MB_YESNO | Dialogos::MB_ICONQUESTION)
        != Dialogos::Sim)
        return;
    gerar(false);
}

// Takes the marked receipts only. With none marked, gerar still runs, on an empty list.
void TFrm_Cad_NFSE_Lote::BtnGerarMarcadosClick()
{
    if (Dialogos::MessageBox(QStringLiteral("Atenção! Este procedimento irá gerar NFS-e de todos os recibos marcados.\r\r"
                                            "Tem certeza de que deseja realizar este procedimento?"),
                             QStringLiteral("Atenção (Geração)"), Dialogos::MB_YESNO | Dialogos::MB_ICONQUESTION)
        != Dialogos::Sim)
        return;
    gerar(true);
}

// Generates the notes and decides what the window does next. The outcomes are tested in order: an
// exception, a refusal text, a stop by the user, receipts left out, nothing generated and full
// success. Only the last one closes the window; after the others the user can correct something
// and try again.
void TFrm_Cad_NFSE_Lote::gerar(bool marcados)
{
    // Copies, because clicks are still handled while the generation runs, and a mark or a sort may
    // change m_linhas meanwhile.
    QList<LinhaReciboNFSe> escolhidas;
    for (const LinhaReciboNFSe &l : std::as_const(m_linhas))
        if (!marcados || l.marcado)
            escolhidas << l;
    OpcoesGeracaoNFSe o;
    o.observacoes = EdtObs->text().trimmed();
    o.competencia = QDate::fromString(EdtCompetencia->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
    o.agrupar = CkAgrupar->isChecked();
    // Cleared before the run, or a stop left over from an earlier one would be the answer to the
    // first question.
    m_parar = false;
    // The generation occupies the thread that handles the window's events. Processing them here is
    // what lets a click on BtnParar arrive and change m_parar before it is returned.
    o.parar = [this] {
        QApplication::processEvents();
        return m_parar;
    };
    // The percentage is rounded down, 3 of 8 giving 37, and a total of zero gives 0 instead of a
    // division by zero.
    o.progresso = [this](int atual, int total) {
        PbGeracao->setValue(total ? atual * 100 / total : 0);
        LblPosicao->setText(QStringLiteral("%1/%2").arg(atual).arg(total));
    };
    PnCidades->hide();
    PbGeracao->show();
    LblPosicao->show();
    BtnParar->show();
    // Declared outside the block so that the result outlives it: after a normal run the progress
    // widgets are hidden at the block's end, before the messages below appear.
    ResultadoGeracaoNFSe r;
    {
        const auto esconder = qScopeGuard([this] {
            PbGeracao->hide();
            LblPosicao->hide();
            BtnParar->hide();
        });
        try {
            r = GerarNFSeRecibos(m_registro.dm().SQLConnect(), escolhidas, o);
        } catch (const std::exception &e) {
            // The notes made so far stay whole; the selection shows what is left.
            Dialogos::MessageDlg(QString::fromUtf8(e.what()), Dialogos::Tipo::Erro, Dialogos::BotaoOk);
            BtnVisualizarClick();
            return;
        }
    }
    // The text itself says why the generation was refused. The list stays as it is, without a new
    // search.
    if (!r.recusa.isEmpty()) {
        Informar(r.recusa, QStringLiteral("Atenção (Campo Serviço)"));
        return;
    }
    // Searching again brings the list up to date with the notes made before the stop.
    if (r.parado) {
        m_parar = false;
        Informar(QStringLiteral("Processo encerrado."), QStringLiteral("Atenção (Recibos)"));
        BtnVisualizarClick();
        return;
    }
    // The owner window is set to today's issue period and its search pressed, so that it lists the
    // new notes. The dates go in before the click, for the search to find them there.
    m_registro.EdtEmissaoDe->setText(Relogio::Hoje().toString(QStringLiteral("dd/MM/yyyy")));
    m_registro.EdtEmissaoAte->setText(Relogio::Hoje().toString(QStringLiteral("dd/MM/yyyy")));
    m_registro.BtnExecutaPesquisa->click();
    // A single receipt left out is enough to come here, even when others became notes. The window
    // stays open with a fresh list of what is pending, and the panel opens only if there are
    // cities to complete.
    if (r.semCidade > 0 || r.semDocumento > 0) {
        Informar(QStringLiteral("Foram encontrados recibos onde a cidade do proprietário não contém o código do IBGE, da Receita e ou "
                                "Documentação (CPF ou CNPJ) e portanto não foi gerado NFS-e.\r\rTotal Geradas: %1\r\r"
                                "Não Geradas (Faltando Cidade): %2\rNão Geradas (Faltando Documento ou inválido): %3")
                     .arg(r.geradas)
                     .arg(r.semCidade)
                     .arg(r.semDocumento),
                 QStringLiteral("Velq"));
        BtnVisualizarClick();
        if (!r.cidades.isEmpty())
            mostrarCidades(r.cidades);
    } else if (r.geradas == 0) {
        Informar(QStringLiteral("Não foi gerada nenhuma NFS-e.\r\rVerifique se os registros estão selecionados."), QStringLiteral("Velq"));
    } else {
        Informar(QStringLiteral("Geração de NFS-e efetuada com sucesso.\r\rNFS-e geradas: %1\r\r"
                                "Para concluir o processo você precisa efetuar o envio do lote.")
                     .arg(r.geradas),
                 QStringLiteral("Velq"));
        // Nothing was left out and at least one note exists, so the window has no more to do.
        accept();
    }
}

// Fills the panel with the cities whose codes stopped a receipt, one row per city found, and shows
// it. Rows from an earlier attempt are removed first.
void TFrm_Cad_NFSE_Lote::mostrarCidades(const QList<int> &cidades)
{
    // Filling the cells emits cellChanged. Without this flag, cidadeEditada would take each code
    // being shown for an edit and write it back to CIDADES.
    m_preenchendoCidades = true;
    // Lowers the flag even if a query throws; left up, it would keep later edits from being saved.
    const auto fim = qScopeGuard([this] { m_preenchendoCidades = false; });
    GradeCidades->setRowCount(0);
    SqlQuery q(m_registro.dm().SQLConnect());
    q.setSql(QStringLiteral("select CI_CODIGO, CI_NOME, CI_ESTADO, CI_CEP, CI_CODDIMOB, CI_CODIBGE from CIDADES where CI_CODIGO = :C"));
    for (int codigo : cidades) {
        q.setParam(QStringLiteral("C"), codigo);
        q.open();
        // A code that is not in CIDADES gets no row.
        if (q.eof())
            continue;
        const int linha = GradeCidades->rowCount();
        GradeCidades->insertRow(linha);
        // The key is padded for display only: 12 is shown as "0012", and cidadeEditada reads it
        // back as 12.
        const QStringList textos{QString::number(codigo).rightJustified(4, u'0'), q.value(1).toString(), q.value(2).toString(),
                                 q.value(3).toString(), q.value(4).toString(), q.value(5).toString()};
        for (int c = 0; c < textos.size(); ++c) {
            auto *item = new QTableWidgetItem(textos.at(c).trimmed());
            // Code, name, state and postal code are for reading; the last two columns accept
            // edits.
            if (c < 4)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            GradeCidades->setItem(linha, c, item);
        }
        q.close();
    }
    PnCidades->show();
}

// Saves one edited code at once, without a confirming button. It serves both typing in the grid
// and the codes that BtnCidadeClick places there.
void TFrm_Cad_NFSE_Lote::cidadeEditada(int linha, int coluna)
{
    if (m_preenchendoCidades || (coluna != 4 && coluna != 5))
        return;
    const QString texto = GradeCidades->item(linha, coluna)->text().trimmed();
    SqlQuery q(m_registro.dm().SQLConnect());
    // A column name cannot be a parameter, so each of the two codes has its own statement.
    q.setSql(coluna == 5 ? QStringLiteral("update CIDADES set CI_CODIBGE = :V where CI_CODIGO = :C")
                         : QStringLiteral("update CIDADES set CI_CODDIMOB = :V where CI_CODIGO = :C"));
    // An emptied cell is saved as null. Column 4 goes as a number, so "0123" is saved as 123;
    // column 5 goes as text, cut to 10 characters.
    q.setParam(QStringLiteral("V"), texto.isEmpty() ? QVariant() : (coluna == 4 ? QVariant(texto.toInt()) : QVariant(texto.left(10))));
    q.setParam(QStringLiteral("C"), GradeCidades->item(linha, 0)->text().toInt());
    // The error ends here in a message, because an exception must not leave a handler called by
    // Qt's event loop.
    try {
        q.execSql();
    } catch (const std::exception &e) {
        Dialogos::MessageDlg(QString::fromUtf8(e.what()), Dialogos::Tipo::Erro, Dialogos::BotaoOk);
    }
}

// Without DMSearch there is no list to look in, and the click does nothing.
void TFrm_Cad_NFSE_Lote::BtnAgenciaClick()
{
    if (DMSearch)
        escolherCodigo(*DMSearch->cds_procura_agencias, QStringLiteral("AGÊNCIAS - Consulta"), EdtAgencia, EdtAgenciaNome, "AC_CODIGO", "AC_NOME");
}

void TFrm_Cad_NFSE_Lote::BtnGrupoClick()
{
    if (DMSearch)
        escolherCodigo(*DMSearch->cds_procura_grupLoc, QStringLiteral("GRUPOS DE LOCAÇÕES - Consulta"), EdtGrupo, EdtGrupoNome, "GO_CODIGO",
                       "GO_DESCRICAO");
}

// Opens the look-up with the text of the name box already searched, then fills code and name from
// the chosen row. When the user gives up, both boxes keep what they had.
void TFrm_Cad_NFSE_Lote::escolherCodigo(Cadeia &lista, const QString &titulo, QLineEdit *codigo, QLineEdit *nome, const char *colCodigo,
                                        const char *colNome)
{
    // The list is closed on every way out, but not before the fields of the chosen row have been
    // read below.
    const auto fechar = qScopeGuard([&lista] { lista.close(); });
    if (!Escolher(this, lista, titulo, nome->text().trimmed()))
        return;
    // Written in the same four-digit form as completarCodigo. That method does not run for a text
    // set by code, so the name is filled here too.
    codigo->setText(lista.field(QString::fromLatin1(colCodigo)).asString().trimmed().rightJustified(4, u'0'));
    nome->setText(lista.field(QString::fromLatin1(colNome)).asString().trimmed());
}

// Unlike the agency and group look-ups, it starts with no search text, since there is no name box
// to take one from.
void TFrm_Cad_NFSE_Lote::BtnLocacaoClick()
{
    if (!DMSearch)
        return;
    Cadeia &lista = *DMSearch->cds_procura_locacao;
    const auto fechar = qScopeGuard([&lista] { lista.close(); });
    if (!Escolher(this, lista, QStringLiteral("LOCAÇÕES - Consulta")))
        return;
    EdtLocacao->setText(QString::number(lista.field(QStringLiteral("LO_CODIGO")).asInteger()).rightJustified(4, u'0'));
    // With the rental chosen, the period is the next thing to fill in.
    EdtMes->setFocus();
}

void TFrm_Cad_NFSE_Lote::BtnRelatorioClick()
{
    // The report is built from the list in memory, in its current order, and needs at least one
    // row.
    if (m_linhas.isEmpty())
        return;
    const QString descricao = RbMesRef->isChecked()
                                  ? QStringLiteral("Referente ao mês ") + EdtMes->text().trimmed()
                                  : QStringLiteral("Referente ao intervalo de %1 a %2").arg(EdtMes->text().trimmed(), EdtAte->text().trimmed());
    TFrm_RelNFSELOTE relatorio(this, m_registro.dm(), m_linhas, descricao);
    relatorio.Visualizar(this);
}

// Fills one of the two codes of the selected city from a look-up, `ibge` choosing which. It needs
// the panel open and a current row; otherwise it only shows a message.
void TFrm_Cad_NFSE_Lote::BtnCidadeClick(bool ibge)
{
    const int linha = GradeCidades->currentRow();
    if (!PnCidades->isVisible() || linha < 0 || linha >= GradeCidades->rowCount()) {
        Dialogos::MessageDlg(QStringLiteral("Abra um registro antes de alterar os dados!"), Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
        return;
    }
    if (!DMSearch)
        return;
    Cadeia &lista = ibge ? *DMSearch->cds_cidadeIBGE : *DMSearch->cds_cidadeRECEITA;
    const auto fechar = qScopeGuard([&lista] { lista.close(); });
    // The search starts with the city's name from column 1, which usually spares the user typing
    // it.
    if (!Escolher(this, lista, ibge ? QStringLiteral("CIDADES IBGE - Consulta") : QStringLiteral("CIDADES RECEITA FEDERAL - Consulta"),
                                 GradeCidades->item(linha, 1)->text().trimmed()))
        return;
    // Matches the column numbers that cidadeEditada tests, 5 for IBGE and 4 for the other code.
    const int coluna = ibge ? 5 : 4;
    // The two lists keep the code under different field names.
    const QString codigo = lista.field(ibge ? QStringLiteral("MUNICIPIO") : QStringLiteral("CODIGO")).asString().trimmed();
    // The grid's own edit writes the code to CIDADES.
    GradeCidades->item(linha, coluna)->setText(codigo);
}

// Runs the selection modally. The window is a local variable, so its destructor saves the filters
// before this function returns, while `registro` still exists.
void GerarNFSeRecibosRegistro(TFrm_Cad_NFSE &registro)
{
    TFrm_Cad_NFSE_Lote janela(registro);
    janela.exec();
}

/*
 * Contract filter dialog: three tabs of edits, radio buttons and check boxes whose state
 * Criterios() copies into a CriteriosLocacoes, which then builds the condition when the base
 * class's Aplicar calls Montar(). Codes and names on the first tab are tied together: leaving a
 * code edit fetches its name, and a look-up window fills both. The control arrays are indexed by
 * the enums of CriteriosLocacoes, so screen rows, controls and criteria share one numbering. The
 * constructor builds all three tabs, and the other methods rely on the pointers it sets.
 */
#include "common/forms/UFiltroLocacoesEspecial.h"
#include "common/forms/InstrucoesFiltros.h"
#include "common/forms/ControlesFiltro.h"

#include "common/data/BancoPrincipal.h"
#include "common/data/Cadeia.h"
#include "common/forms/UCon_Pai.h"
#include "common/data/UDMSearch.h"
#include "common/forms/uFiltroDados.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/TratamentoErro.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>


namespace {

// One "De"/"Até" row per range, its edits made by `novo`.
template<std::size_t N>
QGridLayout *GradeFaixas(QWidget *aba, const std::function<QString(int)> &rotulo, std::array<QLineEdit *, N> &de,
                         std::array<QLineEdit *, N> &ate, const std::function<QLineEdit *(QWidget *)> &novo)
{
    // Columns 0 to 4 hold the caption, "De", its edit, "Até" and its edit. Column 5 stays free for
    // a control the caller may add to a row, and the stretch on column 6 takes the spare width.
    // The arrays are filled in row order, so index i is row i.
    auto *grade = new QGridLayout;
    for (int i = 0; i < int(N); ++i) {
        de[i] = novo(aba);
        ate[i] = novo(aba);
        grade->addWidget(new QLabel(rotulo(i), aba), i, 0);
        grade->addWidget(new QLabel(QStringLiteral("De"), aba), i, 1);
        grade->addWidget(de[i], i, 2);
        grade->addWidget(new QLabel(QStringLiteral("Até"), aba), i, 3);
        grade->addWidget(ate[i], i, 4);
    }
    grade->setColumnStretch(6, 1);  // rows keep their natural widths, left-aligned
    return grade;
}

} // namespace

TFrm_FiltroLocacoesEspecial::TFrm_FiltroLocacoesEspecial(QWidget *owner)
    : TFrm_FiltroEspecial(owner, QStringLiteral("Filtro de Locações"), QStringLiteral("Velq"))
{
    setObjectName(QStringLiteral("Frm_FiltroLocacoesEspecial"));
    // The header gives the control pointers no initial value; these three calls set them, so they
    // must all run before Criterios() or the event filter touches a control.
    PageControl1->addTab(criarAbaLocacao(), QStringLiteral("Locação"));
    PageControl1->addTab(criarAbaDatas(), QStringLiteral("Datas"));
    PageControl1->addTab(criarAbaCobranca(), QStringLiteral("Cobrança"));
    PageControl1->setCurrentIndex(0);
}

QWidget *TFrm_FiltroLocacoesEspecial::criarAbaLocacao()
{
    // Created without a parent because addTab() hands the page to the tab control, which then owns
    // it.
    auto *aba = new QWidget;
    auto *grade = new QGridLayout;
    for (int c = 0; c < CriteriosLocacoes::QtdeCadastros; ++c) {
        // The loop counter serves as array index, grid row and enum value at once, so the Cadastro
        // values must run from 0 without gaps.
        const auto cadastro = CriteriosLocacoes::Cadastro(c);
        EdtCodigo[c] = EditNumero(aba, 5);
        EdtNome[c] = new QLineEdit(aba);
        BtnConsulta[c] = Botao(aba, QStringLiteral("..."));
        BtnConsulta[c]->setToolTip(CriteriosLocacoes::cadastro(cadastro).tituloConsulta);
        grade->addWidget(new QLabel(CriteriosLocacoes::cadastro(cadastro).rotulo, aba), c, 0);
        grade->addWidget(EdtCodigo[c], c, 1);
        grade->addWidget(EdtNome[c], c, 2);
        grade->addWidget(BtnConsulta[c], c, 3);
        // The dialog sees key presses of both edits before they do; eventFilter() uses this to
        // open the look-up.
        EdtCodigo[c]->installEventFilter(this);
        EdtNome[c]->installEventFilter(this);
        connect(BtnConsulta[c], &QPushButton::clicked, this, [this, cadastro] { AbrirConsulta(cadastro); });
        // editingFinished comes on Enter as well as on loss of focus, so the name is fetched in
        // both cases.
        connect(EdtCodigo[c], &QLineEdit::editingFinished, this, [this, cadastro] { CodigoExit(cadastro); });
    }

    auto *locacoes = new QGroupBox(QStringLiteral("Locações"), aba);
    auto *faixa = new QHBoxLayout(locacoes);
    EdtCodigoIni = EditNumero(locacoes, 5);
    EdtCodigoFim = EditNumero(locacoes, 5);
    faixa->addWidget(new QLabel(QStringLiteral("Do Código"), locacoes));
    faixa->addWidget(EdtCodigoIni);
    faixa->addWidget(new QLabel(QStringLiteral("ao"), locacoes));
    faixa->addWidget(EdtCodigoFim);
    faixa->addStretch();
    connect(EdtCodigoIni, &QLineEdit::editingFinished, this, [this] {
        // A single code becomes a range of one: typing 120 and leaving the edit gives 120 to 120.
        // An end code already typed, such as 200, is left alone.
        if (EdtCodigoFim->text().trimmed().isEmpty())
            EdtCodigoFim->setText(EdtCodigoIni->text());
    });

    auto *situacao = new QGroupBox(QStringLiteral("Situação"), aba);
    auto *itens = new QHBoxLayout(situacao);
    RbNormal = new QRadioButton(QStringLiteral("&Normal"), situacao);
    RbEncerrada = new QRadioButton(QStringLiteral("&Encerrada"), situacao);
    RbTodas = new QRadioButton(QStringLiteral("&Todas"), situacao);
    // Radio buttons with the same parent exclude one another, so checking this one is enough to
    // start without a choice of situation.
    RbTodas->setChecked(true);
    for (QRadioButton *r : {RbNormal, RbEncerrada, RbTodas})
        itens->addWidget(r);

    auto *baixo = new QHBoxLayout;
    baixo->addWidget(locacoes, 1);
    baixo->addWidget(situacao, 1);
    auto *layout = new QVBoxLayout(aba);
    layout->addLayout(grade);
    layout->addLayout(baixo);
    layout->addStretch();
    return aba;
}

QWidget *TFrm_FiltroLocacoesEspecial::criarAbaDatas()
{
    auto *aba = new QWidget;
    QGridLayout *grade = GradeFaixas(
        aba, [](int d) { return CriteriosLocacoes::data(CriteriosLocacoes::Data(d)).rotulo; }, EdtDataDe, EdtDataAte,
        [](QWidget *pai) { return EditData(pai); });
    CbFimNaoPreenchida = new QCheckBox(QStringLiteral("OU não preenchida"), aba);
    // The enum value is used as the row number, which works because GradeFaixas puts date d in row
    // d; column 5 is the one it leaves free.
    grade->addWidget(CbFimNaoPreenchida, CriteriosLocacoes::FimLocacao, 5);
    auto *layout = new QVBoxLayout(aba);
    layout->addLayout(grade);
    layout->addStretch();
    return aba;
}

QWidget *TFrm_FiltroLocacoesEspecial::criarAbaCobranca()
{
    auto *aba = new QWidget;
    QGridLayout *dias = GradeFaixas(
        aba, [](int d) { return CriteriosLocacoes::dia(CriteriosLocacoes::Dia(d)).rotulo; }, EdtDiaDe, EdtDiaAte,
        [](QWidget *pai) { return EditNumero(pai, 2); });
    auto *grupos = new QGridLayout;
    for (int g = 0; g < CriteriosLocacoes::QtdeGrupos; ++g) {
        const CriteriosLocacoes::DefGrupo &def = CriteriosLocacoes::grupo(CriteriosLocacoes::GrupoCaixas(g));
        auto *caixa = new QGroupBox(def.rotulo, aba);
        auto *linha = new QHBoxLayout(caixa);
        for (const CriteriosLocacoes::DefCaixa &c : def.caixas) {
            auto *cb = new QCheckBox(c.rotulo, caixa);
            cb->setChecked(true);
            // Boxes are appended in the order of def.caixas, and Criterios() reads them back by
            // position, so the two orders must stay the same.
            CbGrupos[g] << cb;
            linha->addWidget(cb);
        }
        // Two groups to a row: group 0 goes to row 0, column 0, and group 3 to row 1, column 1.
        grupos->addWidget(caixa, g / 2, g % 2);
    }
    auto *layout = new QVBoxLayout(aba);
    layout->addLayout(dias);
    layout->addLayout(grupos);
    layout->addStretch();
    return aba;
}

CriteriosLocacoes TFrm_FiltroLocacoesEspecial::Criterios() const
{
    // Texts are copied just as typed, with no trimming or check here, so blank edits arrive as
    // empty or blank strings.
    CriteriosLocacoes c;
    c.codigos = {EdtCodigoIni->text(), EdtCodigoFim->text()};
    for (int i = 0; i < CriteriosLocacoes::QtdeCadastros; ++i)
        c.cadastros[i] = EdtCodigo[i]->text();
    for (int i = 0; i < CriteriosLocacoes::QtdeDatas; ++i)
        c.datas[i] = {EdtDataDe[i]->text(), EdtDataAte[i]->text()};
    c.fimOuNaoPreenchida = CbFimNaoPreenchida->isChecked();
    for (int i = 0; i < CriteriosLocacoes::QtdeDias; ++i)
        c.dias[i] = {EdtDiaDe[i]->text(), EdtDiaAte[i]->text()};
    for (int g = 0; g < CriteriosLocacoes::QtdeGrupos; ++g)
        for (qsizetype i = 0; i < CbGrupos[g].size(); ++i)
            c.caixas[g][i] = CbGrupos[g].at(i)->isChecked();
    // Todas is also the answer when neither of the other two buttons is checked.
    c.situacao = RbNormal->isChecked()      ? CriteriosLocacoes::Situacao::Normal
                 : RbEncerrada->isChecked() ? CriteriosLocacoes::Situacao::Encerrada
                                            : CriteriosLocacoes::Situacao::Todas;
    return c;
}

Cadeia &TFrm_FiltroLocacoesEspecial::lista(CriteriosLocacoes::Cadastro cadastro)
{
    // The definition's list name must equal the object name of a direct child of DMSearch. The
    // assert tests that in debug builds only, so a new entry in the definitions needs its data set
    // there too.
    auto *c = DMSearch->findChild<Cadeia *>(CriteriosLocacoes::cadastro(cadastro).lista, Qt::FindDirectChildrenOnly);
    Q_ASSERT(c);
    return *c;
}

void TFrm_FiltroLocacoesEspecial::AbrirConsulta(CriteriosLocacoes::Cadastro cadastro)
{
    const CriteriosLocacoes::DefCadastro &def = CriteriosLocacoes::cadastro(cadastro);
    Cadeia &dados = lista(cadastro);
    // The window lives inside the try block, so it is destroyed before the data set is closed
    // below, even when an exception is thrown.
    try {
        std::unique_ptr<TFrm_Con_Pai> consulta(TFrm_Con_Pai::CreateLista(this, dados));
        consulta->setWindowTitle(def.tituloConsulta);
        const QString nome = EdtNome[cadastro]->text();
        // Indice searches at once, whatever the name edit holds. The others search at once only if
        // a name was typed, which becomes the search text; with a blank name the window opens
        // without a search.
        if (cadastro == CriteriosLocacoes::Indice) {
            consulta->BtnExecutaPesquisaClick();
        } else if (!nome.trimmed().isEmpty()) {
            consulta->EdtPesquisa->setText(nome);
            consulta->BtnExecutaPesquisaClick();
        }
        // The row the data set stands on when the window is accepted is the chosen one. Accepting
        // with a closed or empty list changes neither edit, because there is no row to read.
        if (consulta->exec() == QDialog::Accepted && dados.isActive() && !dados.isEmpty()) {
            EdtCodigo[cadastro]->setText(dados.field(def.campoCodigo).asString());
            EdtNome[cadastro]->setText(dados.field(def.campoNome).asString());
        }
    } catch (...) {
        TratarErro(std::current_exception());
    }
    // The data set belongs to DMSearch and outlives this call, so it is closed on all paths:
    // chosen, cancelled or failed.
    dados.close();
}

void TFrm_FiltroLocacoesEspecial::CodigoExit(CriteriosLocacoes::Cadastro cadastro)
{
    const QString codigo = EdtCodigo[cadastro]->text();
    // A blank code runs no query and leaves the name edit as it is.
    if (codigo.trimmed().isEmpty())
        return;
    try {
        const QString nome = CriteriosLocacoes::NomeDoCodigo(BancoPrincipal(), cadastro, codigo);
        // An empty answer does not wipe the name that is already there.
        if (!nome.isEmpty())
            EdtNome[cadastro]->setText(nome);
    } catch (...) {
        TratarErro(std::current_exception());
    }
}

int TFrm_FiltroLocacoesEspecial::cadastroDe(QObject *edit) const
{
    for (int c = 0; c < CriteriosLocacoes::QtdeCadastros; ++c)
        if (edit == EdtCodigo[c] || edit == EdtNome[c])
            return c;
    // Tells the event filter that the object is not one of the code or name edits.
    return -1;
}

// F3 in a code or name edit, and Enter in a name edit, open its look-up;
// Enter there does not also apply the filter.
bool TFrm_FiltroLocacoesEspecial::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int cadastro = cadastroDe(objeto);
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
        // The test for a negative index must come first, since the same expression then indexes
        // EdtNome. Enter in a code edit is not taken here and goes on to the normal key handling.
        if (cadastro >= 0 && (tecla == Qt::Key_F3 || (enter && objeto == EdtNome[cadastro]))) {
            AbrirConsulta(CriteriosLocacoes::Cadastro(cadastro));
            // Returning true ends the event here, so it reaches neither the edit nor the dialog's
            // own key handler.
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

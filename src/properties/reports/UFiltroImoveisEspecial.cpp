/*
 * Builds the three tabs of the property filter, keeps dependent boxes in step as the user types
 * and copies the screen's state into a CriteriosImoveis, which makes the condition. The widgets
 * sit in arrays indexed by the CriteriosImoveis enums, and captions, letters and look-up titles
 * come from its definitions, so one index reaches a whole row. The arrays are filled only while
 * the tabs are built, so all tabs must exist before RGTipoClick or Criterios runs. Each related
 * record can be reached two ways: leaving its code box fetches the name, and the look-up dialog
 * fills both boxes.
 */
#include "properties/reports/UFiltroImoveisEspecial.h"

#include "common/data/BancoPrincipal.h"
#include "common/data/Cadeia.h"
#include "common/data/UDMSearch.h"
#include "common/forms/AmbienteCadastros.h"
#include "common/forms/ControlesFiltro.h"
#include "common/forms/UCon_Pai.h"
#include "platform/ui/TratamentoErro.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

namespace {

using C = CriteriosImoveis;

QString TituloFiltro()
{
    // The Configuracao hook is tested before it is called, so without one the title falls through
    // to the plain "Imóveis" wording.
    const auto &a = Ambiente();
    if (a.Configuracao && a.Configuracao(QStringLiteral("CF_OUTROSRAMOS")) == QLatin1String("S"))
        return QStringLiteral("Filtro de ") + a.Configuracao(QStringLiteral("CF_OUTROSRAMOS_NOMEPLURAL"));
    return QStringLiteral("Filtro de Imóveis");
}

// A "De"/"Até" pair of masked date edits after its caption.
void LinhaDatas(QGridLayout *grade, int linha, const QString &rotulo, QLineEdit *&de, QLineEdit *&ate, QWidget *pai)
{
    // The new edits go back through the reference parameters, which is how the caller's EdtDataDe
    // and EdtDataAte slots get their pointers.
    de = EditData(pai, QStringLiteral("!99/99/9900;1;_"));
    ate = EditData(pai, QStringLiteral("!99/99/9900;1;_"));
    grade->addWidget(new QLabel(rotulo, pai), linha, 0);
    grade->addWidget(new QLabel(QStringLiteral("De"), pai), linha, 1);
    grade->addWidget(de, linha, 2);
    grade->addWidget(new QLabel(QStringLiteral("Até"), pai), linha, 3);
    grade->addWidget(ate, linha, 4);
}

} // namespace

TFrm_FiltroImoveisEspecial::TFrm_FiltroImoveisEspecial(QWidget *owner)
    : TFrm_FiltroEspecial(owner, TituloFiltro(), QStringLiteral("Velquora"))
{
    setObjectName(QStringLiteral("Frm_FiltroImoveisEspecial"));
    PageControl1->addTab(criarAbaCadastro(), QStringLiteral("Cadastro"));
    PageControl1->addTab(criarAbaRelacionados(), QStringLiteral("Relacionados"));
    PageControl1->addTab(criarAbaPublicacao(), QStringLiteral("Publicação"));
    PageControl1->setCurrentIndex(0);
    // idClicked fires only on a user's click, so the subtype row's first state is set by hand. It
    // has to come last: it reads the type group of the first tab and hides widgets of the second.
    RGTipoClick();
}

QWidget *TFrm_FiltroImoveisEspecial::criarAbaCadastro()
{
    auto *aba = new QWidget;
    auto *layout = new QVBoxLayout(aba);

    auto *topo = new QHBoxLayout;
    auto *imoveis = new QGroupBox(QStringLiteral("Imóveis"), aba);
    auto *codigos = new QHBoxLayout(imoveis);
    EdtCodImovelI = EditNumero(imoveis, 5);
    EdtCodImovelF = EditNumero(imoveis, 5);
    codigos->addWidget(new QLabel(QStringLiteral("Do Código"), imoveis));
    codigos->addWidget(EdtCodImovelI);
    codigos->addWidget(new QLabel(QStringLiteral("ao"), imoveis));
    codigos->addWidget(EdtCodImovelF);
    connect(EdtCodImovelI, &QLineEdit::editingFinished, this, &TFrm_FiltroImoveisEspecial::EdtCodImovelIExit);
    topo->addWidget(imoveis);

    auto *oferta = new QGroupBox(QStringLiteral("Oferta"), aba);
    auto *ofertas = new QHBoxLayout(oferta);
    CBVenda = new QCheckBox(QStringLiteral("Venda"), oferta);
    CBLocacao = new QCheckBox(QStringLiteral("Locação"), oferta);
    for (QCheckBox *cb : {CBVenda, CBLocacao}) {
        cb->setChecked(true);
        ofertas->addWidget(cb);
    }
    topo->addWidget(oferta);

    auto *datas = new QGroupBox(QStringLiteral("Datas"), aba);
    auto *grade = new QGridLayout(datas);
    // Criterios reads every date index below QtdeDatas, so a date added to that enum also needs a
    // row here, or its pointers would stay unset.
    LinhaDatas(grade, 0, QStringLiteral("Cadastro Imóvel"), EdtDataDe[C::Cadastro], EdtDataAte[C::Cadastro], datas);
    LinhaDatas(grade, 1, QStringLiteral("Atualização"), EdtDataDe[C::Atualizacao], EdtDataAte[C::Atualizacao], datas);
    topo->addWidget(datas);
    layout->addLayout(topo);

    auto *escolhas = new QHBoxLayout;
    // These choices are stored at their enum index; SituacaoSite, the one shown on another tab, is
    // filled by criarAbaPublicacao. The last item's index is passed as the starting choice, for
    // example 3 in a list of four.
    for (const C::Escolha e : {C::Tipo, C::EstadoExtra, C::Situacao}) {
        const C::DefEscolha &def = C::escolha(e);
        RGEscolha[e] = GrupoOpcoes(aba, def.titulo, def.itens, int(def.itens.size()) - 1, escolhas);
    }
    connect(RGEscolha[C::Tipo], &QButtonGroup::idClicked, this, &TFrm_FiltroImoveisEspecial::RGTipoClick);

    auto *direita = new QVBoxLayout;
    direita->addWidget(pares(aba, {C::Novo, C::Exclusividade, C::PlacaVende, C::PlacaAluga, C::AceitaFinanciamento, C::AceitaPermuta}));
    auto *finalidade = new QGroupBox(QStringLiteral("Finalidade"), aba);
    auto *caixas = new QHBoxLayout(finalidade);
    // Box i takes its caption from entry i of finalidades(), and Criterios hands the three states
    // back in the same order.
    for (int i = 0; i < 3; ++i) {
        CBFinalidade[i] = new QCheckBox(C::finalidades().at(i).rotulo, finalidade);
        CBFinalidade[i]->setChecked(true);
        caixas->addWidget(CBFinalidade[i]);
    }
    direita->addWidget(finalidade);
    direita->addStretch();
    escolhas->addLayout(direita, 1);
    layout->addLayout(escolhas);
    layout->addStretch();
    return aba;
}

// The "Sim"/"Não" pairs, one line each, both ticked at first.
QWidget *TFrm_FiltroImoveisEspecial::pares(QWidget *aba, std::initializer_list<C::Par> quais)
{
    auto *caixa = new QGroupBox(aba);
    auto *grade = new QGridLayout(caixa);
    int linha = 0;
    for (const C::Par p : quais) {
        const C::DefPar &def = C::par(p);
        // The boxes are stored at the enum's index while the grid row is counted apart, so a tab
        // may list its pairs in any order. Each Par belongs to one call only: a second would
        // overwrite the pointers, and Criterios would no longer read the first boxes.
        CBSim[p] = new QCheckBox(def.sim.rotulo, caixa);
        CBNao[p] = new QCheckBox(def.nao.rotulo, caixa);
        CBSim[p]->setChecked(true);
        CBNao[p]->setChecked(true);
        grade->addWidget(new QLabel(def.rotulo, caixa), linha, 0);
        grade->addWidget(CBSim[p], linha, 1);
        grade->addWidget(CBNao[p], linha, 2);
        ++linha;
    }
    // The empty fourth column takes the spare width and keeps the boxes next to their captions.
    grade->setColumnStretch(3, 1);
    return caixa;
}

QWidget *TFrm_FiltroImoveisEspecial::criarAbaRelacionados()
{
    auto *aba = new QWidget;
    auto *grade = new QGridLayout;
    for (int r = 0; r < C::QtdeRelacionados; ++r) {
        const auto rel = C::Relacionado(r);
        const C::DefRelacionado &def = C::relacionado(rel);
        LblRelacionado[r] = new QLabel(def.rotulo, aba);
        EdtCodigo[r] = EditNumero(aba, 5);
        EdtNome[r] = new QLineEdit(aba);
        BtnConsulta[r] = Botao(aba, QStringLiteral("..."));
        BtnConsulta[r]->setToolTip(def.tituloConsulta);
        grade->addWidget(LblRelacionado[r], r, 0);
        grade->addWidget(EdtCodigo[r], r, 1);
        grade->addWidget(EdtNome[r], r, 2);
        grade->addWidget(BtnConsulta[r], r, 3);
        // Both boxes are watched because eventFilter finds the row by comparing these pointers;
        // without this, F3 and Enter would not reach AbrirConsulta.
        EdtCodigo[r]->installEventFilter(this);
        EdtNome[r]->installEventFilter(this);
        // rel is captured by value: the handler runs long after the loop variable is gone.
        connect(BtnConsulta[r], &QPushButton::clicked, this, [this, rel] { AbrirConsulta(rel); });
        connect(EdtCodigo[r], &QLineEdit::editingFinished, this, [this, rel] { CodigoExit(rel); });
    }
    grade->setColumnStretch(2, 1);
    auto *layout = new QVBoxLayout(aba);
    layout->addLayout(grade);
    layout->addStretch();
    return aba;
}

QWidget *TFrm_FiltroImoveisEspecial::criarAbaPublicacao()
{
    auto *aba = new QWidget;
    auto *layout = new QHBoxLayout(aba);
    auto *esquerda = new QVBoxLayout;
    esquerda->addWidget(pares(aba, {C::PublicacaoSite, C::PublicacaoImpressa}));
    esquerda->addStretch();
    layout->addLayout(esquerda, 1);
    const C::DefEscolha &def = C::escolha(C::SituacaoSite);
    auto *direita = new QVBoxLayout;
    RGEscolha[C::SituacaoSite] = GrupoOpcoes(aba, def.titulo, def.itens, int(def.itens.size()) - 1, direita);
    direita->addStretch();
    layout->addLayout(direita);
    return aba;
}

QString TFrm_FiltroImoveisEspecial::letraTipo() const
{
    // The checked id selects the letter. value() gives an empty string for an id without one,
    // including the -1 of a group with nothing checked, and RGTipoClick reads empty as no type
    // chosen.
    return C::escolha(C::Tipo).letras.value(RGEscolha[C::Tipo]->checkedId());
}

CriteriosImoveis TFrm_FiltroImoveisEspecial::Criterios() const
{
    // The texts are copied as typed, with no trimming or checking here. Of a related record only
    // the code is taken, so a name typed by hand does not filter until a code stands beside it.
    CriteriosImoveis c;
    c.codigos = {EdtCodImovelI->text(), EdtCodImovelF->text()};
    for (int e = 0; e < C::QtdeEscolhas; ++e)
        c.letras[e] = C::escolha(C::Escolha(e)).letras.value(RGEscolha[e]->checkedId());
    c.ofertaVenda = CBVenda->isChecked();
    c.ofertaLocacao = CBLocacao->isChecked();
    for (int r = 0; r < C::QtdeRelacionados; ++r)
        c.relacionados[r] = EdtCodigo[r]->text();
    for (int d = 0; d < C::QtdeDatas; ++d)
        c.datas[d] = {EdtDataDe[d]->text(), EdtDataAte[d]->text()};
    for (int p = 0; p < C::QtdePares; ++p)
        c.pares[p] = {CBSim[p]->isChecked(), CBNao[p]->isChecked()};
    c.finalidade = {CBFinalidade[0]->isChecked(), CBFinalidade[1]->isChecked(), CBFinalidade[2]->isChecked()};
    return c;
}

// The subtype belongs to a type: its row shows only beside a chosen type,
// and a new choice empties it.
void TFrm_FiltroImoveisEspecial::RGTipoClick()
{
    const bool tipo = !letraTipo().isEmpty();
    for (QWidget *w : std::initializer_list<QWidget *>{LblRelacionado[C::Subtipo], EdtCodigo[C::Subtipo], EdtNome[C::Subtipo],
                                                        BtnConsulta[C::Subtipo]})
        w->setVisible(tipo);
    // Hiding the row is not enough, since Criterios also reads hidden edits: a subtype code left
    // from the former type would still filter. Clicking the type already chosen clears the row
    // too.
    EdtCodigo[C::Subtipo]->clear();
    EdtNome[C::Subtipo]->clear();
}

void TFrm_FiltroImoveisEspecial::EdtCodImovelIExit()
{
    // Only an empty end is filled: typing 120 as the first code gives 120 to 120, a single
    // property, while an end of 200 already typed stays.
    if (EdtCodImovelF->text().trimmed().isEmpty())
        EdtCodImovelF->setText(EdtCodImovelI->text());
}

Cadeia &TFrm_FiltroImoveisEspecial::lista(C::Relacionado r)
{
    // The dataset is found by object name among the direct children of DMSearch, so the name in
    // the definition must match one of them exactly.
    auto *c = DMSearch->findChild<Cadeia *>(C::relacionado(r).lista, Qt::FindDirectChildrenOnly);
    Q_ASSERT(c);
    return *c;
}

void TFrm_FiltroImoveisEspecial::AbrirConsulta(C::Relacionado r)
{
    const C::DefRelacionado &def = C::relacionado(r);
    Cadeia &dados = lista(r);
    try {
        // Subtypes are listed for one type, so the letter goes into the dataset before the dialog
        // is created over it.
        if (r == C::Subtipo)
            dados.setParam(QStringLiteral("PST_TIPO"), letraTipo());
        std::unique_ptr<TFrm_Con_Pai> consulta(TFrm_Con_Pai::CreateLista(this, dados));
        if (r == C::Subtipo)
            consulta->ParametrosFixos = {QStringLiteral("PST_TIPO")};
        consulta->setWindowTitle(def.tituloConsulta);
        const QString nome = EdtNome[r]->text();
        // A name already typed becomes the search text and the search runs at once, so the dialog
        // opens on its matches.
        if (!nome.trimmed().isEmpty()) {
            consulta->EdtPesquisa->setText(nome);
            consulta->BtnExecutaPesquisaClick();
        }
        // Accepting is not enough: with a closed or empty dataset there is no current record to
        // copy, and both boxes keep their text.
        if (consulta->exec() == QDialog::Accepted && dados.isActive() && !dados.isEmpty()) {
            EdtCodigo[r]->setText(dados.field(def.campoCodigo).asString());
            EdtNome[r]->setText(dados.field(def.campoNome).asString());
        }
    } catch (...) {
        TratarErro(std::current_exception());
    }
    // This stands after the catch so that the dataset is closed on failure as well. The dialog
    // using it was destroyed when the try block ended.
    dados.close();
}

void TFrm_FiltroImoveisEspecial::CodigoExit(C::Relacionado r)
{
    const QString codigo = EdtCodigo[r]->text();
    if (codigo.trimmed().isEmpty())
        return;
    // Errors are handled here because an exception must not leave a slot and pass through Qt's
    // event loop.
    try {
        const QString nome = C::NomeDoCodigo(BancoPrincipal(), r, codigo, letraTipo());
        if (!nome.isEmpty())
            EdtNome[r]->setText(nome);
    } catch (...) {
        TratarErro(std::current_exception());
    }
}

// Gives the row that owns a code or name box, which is also its Relacionado value, or -1 for an
// object that is neither.
int TFrm_FiltroImoveisEspecial::relacionadoDe(QObject *edit) const
{
    for (int r = 0; r < C::QtdeRelacionados; ++r)
        if (edit == EdtCodigo[r] || edit == EdtNome[r])
            return r;
    return -1;
}

// F3 in a code or name box, and Enter in a name box, open the row's look-up;
// Enter there does not also apply the filter.
bool TFrm_FiltroImoveisEspecial::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int r = relacionadoDe(objeto);
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
        // Enter in a code box is left alone, so that it ends the edit and CodigoExit looks the
        // name up.
        if (r >= 0 && (tecla == Qt::Key_F3 || (enter && objeto == EdtNome[r]))) {
            AbrirConsulta(C::Relacionado(r));
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

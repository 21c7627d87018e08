/*
 * Adds the state, the CEP and the two official codes to the basic registry form for cities.
 * CbEstado is bound to CI_ESTADO and CbEstadoNome follows it by row number, so both must hold the
 * states in the same order. The position of the shared cds_estados list matters too: the combos
 * and a change of city move it, and FormActivate() copies its state into a city being edited. For
 * the codes, a typed value brings up the city's name, while the look-up buttons fill in both.
 */
#include "shell/UCad_Cidades.h"

#include "common/forms/RegistroJanelas.h"
#include "user_reports/AberturaRelatorios.h"
#include "common/data/BancoPrincipal.h"
#include "common/data/CidadesOficiais.h"
#include "common/data/UDM.h"
#include "common/data/UDMSearch.h"
#include "platform/data/DataSource.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/TratamentoErro.h"
#include "common/forms/ConsultaCodigo.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using ds::DataSetState;
using CidadesOficiais::Tabela;

namespace {

// A width of 0 leaves the edit free to stretch.
QLineEdit *Edit(QWidget *pai, const char *nome, int largura = 0)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    if (largura)
        e->setFixedWidth(largura);
    return e;
}

// A row of controls with a note after them.
QWidget *Linha(QWidget *pai, const QList<QWidget *> &controles, const QString &nota)
{
    auto *linha = new QWidget(pai);
    auto *caixa = new QHBoxLayout(linha);
    caixa->setContentsMargins(0, 0, 0, 0);
    for (QWidget *c : controles)
        caixa->addWidget(c);
    if (!nota.isEmpty())
        caixa->addWidget(new QLabel(nota, linha));
    caixa->addStretch();
    return linha;
}

} // namespace

// The base constructor has already laid out the row's own fields, so the controls made here appear
// below them in the order of the addRow() calls.
TFrm_Cad_Cidades::TFrm_Cad_Cidades(QWidget *owner, TDM &dm, const DefRegistro &def)
    : TFrm_Cad_Basico(owner, dm.cds_cidades, def)
    , m_dm(dm)
{
    QWidget *aba = TSCadastro;
    CbEstadoNome = new QComboBox(aba);
    CbEstadoNome->setObjectName(QStringLiteral("CbEstadoNome"));
    CbEstadoNome->setMinimumWidth(200);
    CbEstado = new QComboBox(aba);
    CbEstado->setObjectName(QStringLiteral("CbEstado"));
    ds::FieldBinding::ligar(CbEstado, DtSrc, QStringLiteral("CI_ESTADO"));
    formulario()->addRow(QStringLiteral("Estado"), Linha(aba, {CbEstadoNome, CbEstado}, {}));

    EdtCEP = Edit(aba, "EdtCEP", 90);
    ds::FieldBinding::ligar(EdtCEP, DtSrc, QStringLiteral("CI_CEP"));
    formulario()->addRow(QStringLiteral("CEP"), Linha(aba, {EdtCEP}, QStringLiteral("<CEP geral da cidade>")));

    EdtRECEITA = Edit(aba, "EdtRECEITA", 90);
    ds::FieldBinding::ligar(EdtRECEITA, DtSrc, QStringLiteral("CI_CODDIMOB"));
    EdtCidadeRECEITA = Edit(aba, "EdtCidadeRECEITA", 260);
    BtnCidadeRECEITA = new QPushButton(QStringLiteral("..."), aba);
    BtnCidadeRECEITA->setObjectName(QStringLiteral("BtnCidadeRECEITA"));
    BtnCidadeRECEITA->setFixedWidth(30);
    formulario()->addRow(QStringLiteral("Código Receita"), Linha(aba, {EdtRECEITA, EdtCidadeRECEITA, BtnCidadeRECEITA}, {}));
    formulario()->addRow(QString(), new QLabel(
        QStringLiteral("<Utilizado para DIMOB (Código da cidade perante a Receita Federal)>"), aba));

    EdtIBGE = Edit(aba, "EdtIBGE", 90);
    ds::FieldBinding::ligar(EdtIBGE, DtSrc, QStringLiteral("CI_CODIBGE"));
    EdtCidade = Edit(aba, "EdtCidade", 260);
    BtnCidadeIBGE = new QPushButton(QStringLiteral("..."), aba);
    BtnCidadeIBGE->setObjectName(QStringLiteral("BtnCidadeIBGE"));
    BtnCidadeIBGE->setFixedWidth(30);
    formulario()->addRow(QStringLiteral("Código IBGE"),
                         Linha(aba, {EdtIBGE, EdtCidade, BtnCidadeIBGE}, QStringLiteral("<Utilizado para NFS-e>")));

    connect(BtnCidadeIBGE, &QPushButton::clicked, this, &TFrm_Cad_Cidades::BtnCidadeIBGEClick);
    connect(BtnCidadeRECEITA, &QPushButton::clicked, this, &TFrm_Cad_Cidades::BtnCidadeRECEITAClick);
    LigarTeclasConsulta({EdtIBGE, EdtCidade}, {EdtCidade}, [this] { BtnCidadeIBGEClick(); });
    LigarTeclasConsulta({EdtRECEITA, EdtCidadeRECEITA}, {EdtCidadeRECEITA}, [this] { BtnCidadeRECEITAClick(); });
    // textChanged also fires when the text is set by code, so the name beside the code is not tied
    // to typing alone.
    connect(EdtIBGE, &QLineEdit::textChanged, this, &TFrm_Cad_Cidades::EdtIBGEChange);
    connect(EdtRECEITA, &QLineEdit::textChanged, this, &TFrm_Cad_Cidades::EdtRECEITAChange);
    connect(EdtRECEITA, &QLineEdit::editingFinished, this, &TFrm_Cad_Cidades::EdtRECEITAExit);
    // activated comes from the user's choice, while currentIndexChanged below also comes from
    // code. The name combo therefore follows each change of row in CbEstado, but the states list
    // moves on a choice.
    connect(CbEstadoNome, &QComboBox::activated, this, &TFrm_Cad_Cidades::estadoEscolhido);
    connect(CbEstado, &QComboBox::currentIndexChanged, CbEstadoNome, &QComboBox::setCurrentIndex);
    connect(CbEstado, &QComboBox::activated, this, [this](int linha) {
        if (linha >= 0)
            m_dm.cds_estados.locate(QStringLiteral("ES_UF"), CbEstado->itemText(linha));
    });
    // Notices that name a single field are ignored. The others move the states list to the city's
    // own state, so that FormActivate() does not pick up the state of the city shown before.
    connect(DtSrc, &ds::DataSource::dataChanged, this, [this](ds::Field *campo) {
        if (!campo && m_dm.cds_estados.isActive() && cadeia().isActive() && !cadeia().isEmpty())
            m_dm.cds_estados.locate(QStringLiteral("ES_UF"), cadeia().field(QStringLiteral("CI_ESTADO")).asString());
    });
    // F8: the reports of "CIDADES" over the cities as listed.
    BtnRelatorio->show();
    // The button stays visible but disabled when the report window is not registered.
    BtnRelatorio->setEnabled(RegistroJanelas::Principal().TemJanela(QStringLiteral("TFrm_GeradorRelatorios")));
    connect(BtnRelatorio, &QPushButton::clicked, this, [this] {
        if (BtnRelatorio->isEnabled())
            relusr::AbrirGeradorRelatorios(this, m_dm.SQLConnect(),
                                           relusr::AberturaDoCadastro(QStringLiteral("CIDADES"),
                                                                      relusr::ConjuntoDaLista(QStringLiteral("Cidades"), m_dm.cds_cidades)));
    });
    pnAgenciaBottom->hide();
}

void TFrm_Cad_Cidades::preencherEstados()
{
    Cadeia &estados = m_dm.cds_estados;
    // A states list in the middle of an edit is left alone, because the loop below would move it
    // off its record.
    if (estados.state() != DataSetState::Browse && estados.isActive())
        return;
    if (!estados.isActive())
        estados.open();
    // The loop leaves the list at its end, so the current state is remembered here and located
    // again afterwards.
    const QString atual = estados.isEmpty() ? QString() : estados.field(QStringLiteral("ES_UF")).asString();
    // Clearing and filling change the current row. Without the blockers those changes would reach
    // the listeners of both combos, as if another state had been set.
    const QSignalBlocker b1(CbEstado), b2(CbEstadoNome);
    CbEstado->clear();
    CbEstadoNome->clear();
    for (estados.first(); !estados.eof(); estados.next()) {
        CbEstado->addItem(estados.field(QStringLiteral("ES_UF")).asString());
        CbEstadoNome->addItem(estados.field(QStringLiteral("ES_NOME")).asString());
    }
    if (!atual.isEmpty())
        estados.locate(QStringLiteral("ES_UF"), atual);
    // Row -1 leaves both combos without a choice: no city is open, the list is empty or the city's
    // state is not among the items. Both are set by hand because the blocked signals cannot carry
    // the row across.
    const int linha = cadeia().isActive() && !cadeia().isEmpty()
                          ? CbEstado->findText(cadeia().field(QStringLiteral("CI_ESTADO")).asString())
                          : -1;
    CbEstado->setCurrentIndex(linha);
    CbEstadoNome->setCurrentIndex(linha);
}

// setCurrentIndex() does not emit activated, so it is emitted here for the handlers that wait for
// a user's choice, such as the one that moves the states list.
void TFrm_Cad_Cidades::estadoEscolhido(int linha)
{
    CbEstado->setCurrentIndex(linha);
    emit CbEstado->activated(linha);
}

// With a city being edited and the states list open, the combos are not rebuilt. If the city has
// "SP" and the list now stands on "RJ", CI_ESTADO becomes "RJ"; an empty CI_ESTADO stays empty.
// Otherwise the combos are filled again, which picks up changes made to the states.
void TFrm_Cad_Cidades::FormActivate()
{
    Cadeia &cidades = cadeia();
    if (!cidades.isActive())
        cidades.open();
    Cadeia &estados = m_dm.cds_estados;
    const bool editando = cidades.state() == DataSetState::Edit || cidades.state() == DataSetState::Insert;
    // A state chosen meanwhile (the combos move the states list) becomes the
    // city's; a city without a state gets none it was not given.
    if (estados.isActive() && editando) {
        const QString uf = estados.isEmpty() ? QString() : estados.field(QStringLiteral("ES_UF")).asString();
        if (!uf.isEmpty() && !cidades.field(QStringLiteral("CI_ESTADO")).asString().isEmpty())
            cidades.field(QStringLiteral("CI_ESTADO")).setValue(uf);
        return;
    }
    preencherEstados();
}

void TFrm_Cad_Cidades::btnGravarClick()
{
    TFrm_Cad_Basico::btnGravarClick();
    // Browse after the base step means no edit is pending, so the list comes back. A save that was
    // stopped leaves the user on the record tab.
    if (cadeia().state() == DataSetState::Browse)
        PageControl1->setCurrentWidget(TSConsulta);
}

// The function passed along receives the chosen row and the city's record. It writes the code,
// shows the name beside it and fills CI_NOME when that is blank: a city already named keeps its
// name, while one holding just spaces takes the official one.
void TFrm_Cad_Cidades::BtnCidadeIBGEClick()
{
    AbrirConsultaCodigo(*this, *DtSrc, {QStringLiteral("CIDADES IBGE - Consulta"), DMSearch->cds_cidadeIBGE, EdtCidade,
                                [this](const ds::DataSet &escolhido, ds::DataSet &cidade) {
                                    const QString nome = escolhido.field(QStringLiteral("CIDADE")).asString();
                                    cidade.field(QStringLiteral("CI_CODIBGE")).setValue(escolhido.field(QStringLiteral("MUNICIPIO")).asString());
                                    EdtCidade->setText(nome);
                                    if (cidade.field(QStringLiteral("CI_NOME")).asString().trimmed().isEmpty())
                                        cidade.field(QStringLiteral("CI_NOME")).setValue(nome);
                                }});
}

// Works as the IBGE look-up does, with the code taken from CODIGO and written to CI_CODDIMOB.
void TFrm_Cad_Cidades::BtnCidadeRECEITAClick()
{
    AbrirConsultaCodigo(*this, *DtSrc, {QStringLiteral("CIDADES RECEITA FEDERAL - Consulta"), DMSearch->cds_cidadeRECEITA, EdtCidadeRECEITA,
                                [this](const ds::DataSet &escolhido, ds::DataSet &cidade) {
                                    const QString nome = escolhido.field(QStringLiteral("CIDADE")).asString();
                                    cidade.field(QStringLiteral("CI_CODDIMOB")).setAsString(escolhido.field(QStringLiteral("CODIGO")).asString());
                                    EdtCidadeRECEITA->setText(nome);
                                    if (cidade.field(QStringLiteral("CI_NOME")).asString().trimmed().isEmpty())
                                        cidade.field(QStringLiteral("CI_NOME")).setValue(nome);
                                }});
}

// Runs at each change of the text, so half-typed codes come through as well. A look-up that throws
// clears the name instead of interrupting the typing, and no name from an earlier code is left
// behind.
void TFrm_Cad_Cidades::EdtIBGEChange()
{
    try {
        EdtCidade->setText(CidadesOficiais::NomeDoCodigo(BancoPrincipal(), Tabela::IBGE, EdtIBGE->text()));
    } catch (const std::exception &) {
        EdtCidade->clear();
    }
}

void TFrm_Cad_Cidades::EdtRECEITAChange()
{
    try {
        EdtCidadeRECEITA->setText(CidadesOficiais::NomeDoCodigo(BancoPrincipal(), Tabela::Receita, EdtRECEITA->text()));
    } catch (const std::exception &) {
        EdtCidadeRECEITA->clear();
    }
}

// Runs when the edit loses the focus or Enter is pressed, and cuts a code longer than
// DigitosReceita down to its first digits. The length is taken from the field, not from the edit's
// text. A record in Browse is put into edit first so that the field can be written, and it stays
// in edit until it is saved.
void TFrm_Cad_Cidades::EdtRECEITAExit()
{
    Cadeia &cidades = cadeia();
    if (!cidades.isActive() || cidades.isEmpty())
        return;
    const QString codigo = cidades.field(QStringLiteral("CI_CODDIMOB")).asString();
    if (codigo.size() <= CidadesOficiais::DigitosReceita)
        return;
    try {
        if (cidades.state() == DataSetState::Browse)
            cidades.edit();
        cidades.field(QStringLiteral("CI_CODDIMOB")).setAsString(codigo.left(CidadesOficiais::DigitosReceita));
    } catch (...) {
        // Errors are handled here so that no exception leaves a slot called by Qt.
        TratarErro(std::current_exception());
    }
}

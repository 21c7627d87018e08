/*
 * Builds the client tab of the special filter and turns what the user enters into a
 * CriteriosClientes. Criterios() reads the controls afresh at each call, and both Montar and
 * CondicaoDaLista start from it, so the dialog keeps no copy of the criteria that could grow
 * stale. The group can be entered by code or picked in a look-up, but it is the code field that
 * counts as a criterion; the description is there for the user and as the look-up's search text.
 */
#include "clients/UFiltroClientesEspecial.h"

#include "common/data/BancoPrincipal.h"
#include "common/data/Cadeia.h"
#include "common/data/UDMSearch.h"
#include "common/forms/ControlesFiltro.h"
#include "common/forms/InstrucoesFiltros.h"
#include "common/forms/UCon_Pai.h"
#include "common/forms/uFiltroDados.h"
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
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

TFrm_FiltroClientesEspecial::TFrm_FiltroClientesEspecial(QWidget *owner)
    : TFrm_FiltroEspecial(owner, QStringLiteral("Filtro de Clientes"), QStringLiteral("Velquora"))
{
    setObjectName(QStringLiteral("Frm_FiltroClientesEspecial"));
    // The tab comes before the connections because criarAbaCadastro creates the widgets they use.
    // addTab gives the page, created without a parent, to the tab widget.
    PageControl1->addTab(criarAbaCadastro(), QStringLiteral("Cadastro"));
    PageControl1->setCurrentIndex(0);
    connect(BtnGrupo, &QPushButton::clicked, this, &TFrm_FiltroClientesEspecial::BtnGrupoClick);
    connect(EdtCodClienteI, &QLineEdit::editingFinished, this, &TFrm_FiltroClientesEspecial::EdtCodClienteIExit);
    connect(EdtCodGrupo, &QLineEdit::editingFinished, this, &TFrm_FiltroClientesEspecial::EdtCodGrupoExit);
}

QWidget *TFrm_FiltroClientesEspecial::criarAbaCadastro()
{
    auto *aba = new QWidget;

    auto *tipo = new QGroupBox(QStringLiteral("Tipo"), aba);
    auto *papeis = new QGridLayout(tipo);
    for (int p = 0; p <= CriteriosClientes::Todos; ++p) {
        RGTipo[p] = new QRadioButton(CriteriosClientes::RotuloPapel(CriteriosClientes::Papel(p)), tipo);
        papeis->addWidget(RGTipo[p], p / 3, p % 3);
    }
    RGTipo[CriteriosClientes::Todos]->setChecked(true);

    auto *clientes = new QGroupBox(QStringLiteral("Clientes"), aba);
    auto *codigos = new QHBoxLayout(clientes);
    EdtCodClienteI = EditNumero(clientes, 5);
    EdtCodClienteF = EditNumero(clientes, 5);
    codigos->addWidget(new QLabel(QStringLiteral("Do Código"), clientes));
    codigos->addWidget(EdtCodClienteI);
    codigos->addWidget(new QLabel(QStringLiteral("ao"), clientes));
    codigos->addWidget(EdtCodClienteF);
    codigos->addStretch();

    auto *cadastro = new QGroupBox(QStringLiteral("Data Cadastro"), aba);
    auto *datas = new QHBoxLayout(cadastro);
    EdtDataCadastroI = EditData(cadastro, QStringLiteral("!99/99/9900;1;_"));
    EdtDataCadastroF = EditData(cadastro, QStringLiteral("!99/99/9900;1;_"));
    datas->addWidget(new QLabel(QStringLiteral("De"), cadastro));
    datas->addWidget(EdtDataCadastroI);
    datas->addWidget(new QLabel(QStringLiteral("Até"), cadastro));
    datas->addWidget(EdtDataCadastroF);
    datas->addStretch();

    auto *grupo = new QGroupBox(QStringLiteral("Grupo"), aba);
    auto *linhaGrupo = new QHBoxLayout(grupo);
    EdtCodGrupo = EditNumero(grupo, 5);
    EdtGrupo = new QLineEdit(grupo);
    BtnGrupo = Botao(grupo, QStringLiteral("..."));
    linhaGrupo->addWidget(EdtCodGrupo);
    linhaGrupo->addWidget(EdtGrupo, 1);
    linhaGrupo->addWidget(BtnGrupo);
    // Both fields send their key presses through eventFilter, which opens the group look-up.
    EdtCodGrupo->installEventFilter(this);
    EdtGrupo->installEventFilter(this);

    auto *cobranca = new QGroupBox(QStringLiteral("Cobrança"), aba);
    auto *caixas = new QHBoxLayout(cobranca);
    CBCarteira = new QCheckBox(CriteriosClientes::RotuloCobranca(CriteriosClientes::Carteira), cobranca);
    CBBancaria = new QCheckBox(CriteriosClientes::RotuloCobranca(CriteriosClientes::Bancaria), cobranca);
    CBJuridica = new QCheckBox(CriteriosClientes::RotuloCobranca(CriteriosClientes::Juridica), cobranca);
    // All three start ticked, so a filter left untouched includes every kind of billing offered
    // here.
    for (QCheckBox *cb : {CBCarteira, CBBancaria, CBJuridica}) {
        cb->setChecked(true);
        caixas->addWidget(cb);
    }

    auto *layout = new QVBoxLayout(aba);
    layout->addWidget(tipo);
    auto *meio = new QHBoxLayout;
    meio->addWidget(clientes);
    meio->addWidget(cadastro);
    layout->addLayout(meio);
    layout->addWidget(grupo);
    layout->addWidget(cobranca);
    layout->addStretch();
    return aba;
}

// The buttons share one parent, and Qt keeps such radio buttons exclusive, so the loop finds a
// single ticked one. Codes and dates are handed on as the text in the fields, empty ones included;
// making sense of them is left to CriteriosClientes.
CriteriosClientes TFrm_FiltroClientesEspecial::Criterios() const
{
    CriteriosClientes c;
    for (int p = 0; p <= CriteriosClientes::Todos; ++p)
        if (RGTipo[p]->isChecked())
            c.papel = CriteriosClientes::Papel(p);
    c.codigoDe = EdtCodClienteI->text();
    c.codigoAte = EdtCodClienteF->text();
    c.dataDe = EdtDataCadastroI->text();
    c.dataAte = EdtDataCadastroF->text();
    c.grupo = EdtCodGrupo->text();
    // Filled by position, so the order must stay Carteira, Bancaria, Juridica.
    c.cobrancas = {CBCarteira->isChecked(), CBBancaria->isChecked(), CBJuridica->isChecked()};
    return c;
}

// Offers a single-client range: leaving the first field with 120 while the second is blank gives
// 120 to 120. A second code already there, say 200, is kept, also when the first is changed later.
void TFrm_FiltroClientesEspecial::EdtCodClienteIExit()
{
    if (EdtCodClienteF->text().trimmed().isEmpty())
        EdtCodClienteF->setText(EdtCodClienteI->text());
}

void TFrm_FiltroClientesEspecial::EdtCodGrupoExit()
{
    // Runs as a Qt slot, and exceptions must not travel through Qt's event loop, so a failing
    // database query is reported here. A code without a description leaves the description field
    // unchanged.
    try {
        const QString descricao = CriteriosClientes::DescricaoGrupo(BancoPrincipal(), EdtCodGrupo->text());
        if (!descricao.isEmpty())
            EdtGrupo->setText(descricao);
    } catch (...) {
        TratarErro(std::current_exception());
    }
}

void TFrm_FiltroClientesEspecial::BtnGrupoClick()
{
    // The look-up list belongs to the shared search module and is opened only for this dialog.
    Cadeia &grupos = *DMSearch->cds_gruposclientes;
    try {
        std::unique_ptr<TFrm_Con_Pai> consulta(TFrm_Con_Pai::CreateLista(this, grupos));
        consulta->setWindowTitle(QStringLiteral("GRUPOS DE CLIENTES - Consulta"));
        // Text already typed is searched for at once, so the list opens on the matching groups.
        if (!EdtGrupo->text().trimmed().isEmpty()) {
            consulta->EdtPesquisa->setText(EdtGrupo->text());
            consulta->BtnExecutaPesquisaClick();
        }
        // The chosen group is the dataset's current row, so it is read before the list closes.
        // Cancelling, or accepting an empty list, leaves both fields as they were.
        if (consulta->exec() == QDialog::Accepted && grupos.isActive() && !grupos.isEmpty()) {
            EdtCodGrupo->setText(grupos.field(QStringLiteral("GC_CODIGO")).displayText());
            EdtGrupo->setText(grupos.field(QStringLiteral("GC_DESCRICAO")).asString());
        }
    } catch (...) {
        TratarErro(std::current_exception());
    }
    // Reached after an error too. The look-up dialog has been destroyed by then, as its pointer
    // ends with the try block.
    grupos.close();
}

// F3 in either group field, and Enter in the description, open the look-up;
// Enter there does not also apply the filter.
bool TFrm_FiltroClientesEspecial::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress && (objeto == EdtCodGrupo || objeto == EdtGrupo)) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        // Qt reports the main Enter key and the one on the keypad as different keys.
        const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
        if (tecla == Qt::Key_F3 || (enter && objeto == EdtGrupo)) {
            BtnGrupoClick();
            // Returning true uses up the key. Enter in the code field is not taken here and
            // follows its usual course.
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

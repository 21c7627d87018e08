/*
 * Adds a tab to the special filter form for narrowing prospects by broker, capture vehicle and
 * type of interest. Broker and vehicle each have a code edit, a name edit and a look-up button:
 * leaving the code fills in the name, while the look-up fills in both. Criterios copies the
 * controls into a plain criteria object, and Montar brings the names up to date before that object
 * builds the filter.
 */
#include "prospects/UFiltroInteressadosEspecial.h"

#include "common/data/BancoPrincipal.h"
#include "common/data/Cadeia.h"
#include "common/data/UDMSearch.h"
#include "common/forms/ConsultaCorretores.h"
#include "common/forms/ControlesFiltro.h"
#include "common/forms/UCon_Pai.h"
#include "platform/ui/TratamentoErro.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

TFrm_FiltroInteressadosEspecial::TFrm_FiltroInteressadosEspecial(QWidget *owner)
    : TFrm_FiltroEspecial(owner, QStringLiteral("Filtro de Interessados"), QStringLiteral("Velquora"))
{
    setObjectName(QStringLiteral("Frm_FiltroInteressadosEspecial"));
    // Created without a parent; addTab further down hands it to the tab control, which then owns
    // it and everything placed on it.
    auto *aba = new QWidget;
    auto *layout = new QVBoxLayout(aba);

    auto *corretor = new QGroupBox(QStringLiteral("Corretor"), aba);
    auto *linhaCorretor = new QHBoxLayout(corretor);
    EdtCodCorretor = EditNumero(corretor, 5);
    EdtCorretor = new QLineEdit(corretor);
    BtnCorretor = Botao(corretor, QStringLiteral("..."));
    linhaCorretor->addWidget(EdtCodCorretor);
    linhaCorretor->addWidget(EdtCorretor, 1);
    linhaCorretor->addWidget(BtnCorretor);

    auto *veiculo = new QGroupBox(QStringLiteral("Veículo de Captação"), aba);
    auto *linhaVeiculo = new QHBoxLayout(veiculo);
    EdtCodVeiculoCaptacao = EditNumero(veiculo, 5);
    EdtVeiculoCaptacao = new QLineEdit(veiculo);
    BtnVeiculo = Botao(veiculo, QStringLiteral("..."));
    linhaVeiculo->addWidget(EdtCodVeiculoCaptacao);
    linhaVeiculo->addWidget(EdtVeiculoCaptacao, 1);
    linhaVeiculo->addWidget(BtnVeiculo);

    layout->addWidget(corretor);
    layout->addWidget(veiculo);
    auto *linhaInteresse = new QHBoxLayout;
    RGInteresse = GrupoOpcoes(aba, QStringLiteral("Tipo Interesse"),
                              {QStringLiteral("Todos"), QStringLiteral("Comprar"), QStringLiteral("Alugar"), QStringLiteral("Captação")}, 0,
                              linhaInteresse);
    layout->addLayout(linhaInteresse);
    layout->addStretch();
    PageControl1->addTab(aba, QStringLiteral("Interessados"));
    resize(520, 360);

    // All four edits share one filter, which tells them apart by object and opens the matching
    // look-up.
    for (QLineEdit *e : {EdtCodCorretor, EdtCorretor, EdtCodVeiculoCaptacao, EdtVeiculoCaptacao})
        e->installEventFilter(this);
    connect(BtnCorretor, &QPushButton::clicked, this, &TFrm_FiltroInteressadosEspecial::BtnCorretorClick);
    connect(BtnVeiculo, &QPushButton::clicked, this, &TFrm_FiltroInteressadosEspecial::BtnVeiculoClick);
    // editingFinished comes on Enter and again when the focus leaves, so these handlers can run
    // more than once for the same code. Repeating them only writes the same name again.
    connect(EdtCodCorretor, &QLineEdit::editingFinished, this, &TFrm_FiltroInteressadosEspecial::EdtCodCorretorExit);
    connect(EdtCodVeiculoCaptacao, &QLineEdit::editingFinished, this, &TFrm_FiltroInteressadosEspecial::EdtCodVeiculoCaptacaoExit);
}

CriteriosInteressadosEspecial TFrm_FiltroInteressadosEspecial::Criterios() const
{
    CriteriosInteressadosEspecial c;
    c.corretor = EdtCodCorretor->text();
    c.nomeCorretor = EdtCorretor->text();
    c.veiculo = EdtCodVeiculoCaptacao->text();
    c.nomeVeiculo = EdtVeiculoCaptacao->text();
    // checkedId() is -1 when no option is checked; std::max turns that into 0, so the conversion
    // doesn't receive a negative value.
    c.interesse = CriteriosInteressadosEspecial::Interesse(std::max(0, RGInteresse->checkedId()));
    return c;
}

// The method is const, yet refreshing the names writes to the edits, hence the cast. The refresh
// is needed because the filter can be applied while the cursor is still in a code edit, before its
// editingFinished has run. A blank code is skipped, so a name typed on its own is used as it
// stands.
ResultadoFiltro TFrm_FiltroInteressadosEspecial::Montar() const
{
    // The names follow the codes as they are when applied.
    auto *self = const_cast<TFrm_FiltroInteressadosEspecial *>(this);
    if (!EdtCodCorretor->text().trimmed().isEmpty())
        self->EdtCodCorretorExit();
    if (!EdtCodVeiculoCaptacao->text().trimmed().isEmpty())
        self->EdtCodVeiculoCaptacaoExit();
    return Criterios().Montar();
}

void TFrm_FiltroInteressadosEspecial::EdtCodCorretorExit()
{
    // Clearing the code doesn't clear the name, which can also be searched by itself.
    if (EdtCodCorretor->text().trimmed().isEmpty())
        return;
    try {
        const QString nome = NomeCorretorPorCodigo(BancoPrincipal(), EdtCodCorretor->text());
        // A code with no match leaves the name edit unchanged; no message is shown.
        if (!nome.isEmpty())
            EdtCorretor->setText(nome);
    } catch (...) {
        TratarErro(std::current_exception());
    }
}

void TFrm_FiltroInteressadosEspecial::EdtCodVeiculoCaptacaoExit()
{
    if (EdtCodVeiculoCaptacao->text().trimmed().isEmpty())
        return;
    try {
        // Follows the same rules as the broker's code: a name found replaces the text, an empty
        // result leaves it, and an error is reported without leaving the form.
        const QString nome = NomeVeiculoPorCodigo(BancoPrincipal(), EdtCodVeiculoCaptacao->text());
        if (!nome.isEmpty())
            EdtVeiculoCaptacao->setText(nome);
    } catch (...) {
        TratarErro(std::current_exception());
    }
}

void TFrm_FiltroInteressadosEspecial::BtnCorretorClick()
{
    // Cancelling returns nothing and both edits keep their text. Setting the code from here
    // doesn't emit editingFinished, so the name just chosen isn't looked up again.
    if (const auto c = AbrirConsultaCorretores(this, nullptr, EdtCorretor->text().trimmed())) {
        EdtCodCorretor->setText(c->codigo.toString());
        EdtCorretor->setText(c->nome);
    }
}

void TFrm_FiltroInteressadosEspecial::BtnVeiculoClick()
{
    // This dataset belongs to the search module and not to this form, so it must be closed again
    // on every way out; the close() after the try block covers acceptance, cancelling and errors
    // alike.
    Cadeia &veiculos = *DMSearch->cds_procura_veiculo;
    try {
        // The unique_ptr destroys the window at the end of the try block, before the dataset it
        // displays is closed.
        std::unique_ptr<TFrm_Con_Pai> consulta(TFrm_Con_Pai::CreateLista(this, veiculos));
        consulta->setWindowTitle(QStringLiteral("VEÍCULO DE CAPTAÇÃO - Consulta"));
        // A name already typed is searched at once, so the window opens with its results; with an
        // empty name the user starts the search there.
        if (!EdtVeiculoCaptacao->text().trimmed().isEmpty()) {
            consulta->EdtPesquisa->setText(EdtVeiculoCaptacao->text());
            consulta->BtnExecutaPesquisaClick();
        }
        // Accepting isn't enough by itself: without an open list and a current row there is
        // nothing to copy, and the edits stay as they were.
        if (consulta->exec() == QDialog::Accepted && veiculos.isActive() && !veiculos.isEmpty()) {
            EdtCodVeiculoCaptacao->setText(veiculos.field(QStringLiteral("VI_CODIGO")).asString());
            EdtVeiculoCaptacao->setText(veiculos.field(QStringLiteral("VI_NOME")).asString());
        }
    } catch (...) {
        TratarErro(std::current_exception());
    }
    veiculos.close();
}

// F3 in a code or name edit, and Enter in a name edit, open its look-up;
// Enter there does not also apply the filter.
bool TFrm_FiltroInteressadosEspecial::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
        const bool corretor = objeto == EdtCodCorretor || objeto == EdtCorretor;
        const bool veiculo = objeto == EdtCodVeiculoCaptacao || objeto == EdtVeiculoCaptacao;
        // Enter in a code edit is deliberately not caught here: it goes on to the edit, whose
        // editingFinished then looks up the name. F3 works in all four edits.
        if ((corretor || veiculo)
            && (tecla == Qt::Key_F3 || (enter && (objeto == EdtCorretor || objeto == EdtVeiculoCaptacao)))) {
            if (corretor)
                BtnCorretorClick();
            else
                BtnVeiculoClick();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

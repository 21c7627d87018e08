/*
 * Lets a screen look up a code in a modal list and bring the chosen row back into its record.
 * LigarTeclasConsulta ties F3 and Enter on chosen widgets to an opening function;
 * AbrirConsultaCodigo shows the dialog, puts the record in edit and hands both datasets to the
 * caller's copying function. MostrarNomeDoCodigo keeps a name field in step with the record, and
 * ConsultarCidade is the lookup set up for cities.
 */
#include "common/forms/ConsultaCodigo.h"

#include "common/data/Cadeia.h"
#include "common/data/UDMSearch.h"
#include "common/forms/UCad_Pai.h"
#include "common/forms/UCon_Pai.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/TratamentoErro.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QScopeGuard>
#include <memory>

using ds::DataSetState;

// Returns true only when a row was accepted and copied. Errors inside the lookup go to TratarErro
// and count as nothing chosen.
bool AbrirConsultaCodigo(QWidget &dono, ds::DataSource &fonte, const ConsultaCodigo &consulta)
{
    ds::DataSet *registro = fonte.dataSet();
    if (!registro || !registro->isActive()) {
        Dialogos::MessageDlg(QStringLiteral("Abra um registro antes de alterar os dados!"), Dialogos::Tipo::Informacao,
                             Dialogos::BotaoOk);
        return false;
    }
    Cadeia &lista = *consulta.lista;
    // Declared outside the try, so the list closes after the dialog using it is destroyed and
    // after aplicar has read the chosen row.
    const auto fechar = qScopeGuard([&lista] { lista.close(); });
    try {
        std::unique_ptr<TFrm_Con_Pai> dialogo(TFrm_Con_Pai::CreateLista(&dono, lista));
        dialogo->setWindowTitle(consulta.titulo);
        // A name already typed is searched at once, so the dialog opens with results.
        if (consulta.nome && !consulta.nome->text().isEmpty()) {
            dialogo->EdtPesquisa->setText(consulta.nome->text());
            dialogo->BtnExecutaPesquisaClick();
        }
        if (dialogo->exec() != QDialog::Accepted || !lista.isActive() || lista.isEmpty())
            return false;
        // A record already in edit or insert keeps that state and its pending values.
        if (registro->state() == DataSetState::Browse)
            registro->edit();
        consulta.aplicar(lista, *registro);
        return true;
    } catch (...) {
        TratarErro(std::current_exception());
    }
    return false;
}

// Unlike AbrirConsultaCodigo, leaves the list open on the chosen row for the caller to read, and
// lets exceptions through.
bool EscolherNaListaConsulta(QWidget *dono, Cadeia &lista, const QString &titulo)
{
    std::unique_ptr<TFrm_Con_Pai> consulta(TFrm_Con_Pai::CreateLista(dono, lista));
    consulta->setWindowTitle(titulo);
    consulta->EdtPesquisa->clear();
    consulta->BtnExecutaPesquisaClick();
    return consulta->exec() == QDialog::Accepted && lista.isActive() && !lista.isEmpty();
}

namespace {

class TeclasConsulta : public QObject
{
public:
    TeclasConsulta(QObject *dono, bool f3, bool enter, std::function<void()> abrir)
        : QObject(dono)
        , m_f3(f3)
        , m_enter(enter)
        , m_abrir(std::move(abrir))
    {
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() != QEvent::ShortcutOverride && evento->type() != QEvent::KeyPress)
            return QObject::eventFilter(objeto, evento);
        auto *tecla = static_cast<QKeyEvent *>(evento);
        const bool nossa = (m_f3 && tecla->key() == Qt::Key_F3)
                           || (m_enter && (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter));
        // A key pressed with a modifier, such as Shift+F3, is left to the widget.
        if (!nossa || tecla->modifiers() != Qt::NoModifier)
            return QObject::eventFilter(objeto, evento);
        // Accepting the override makes Qt deliver the key as a normal KeyPress, and that second
        // event opens the lookup.
        if (evento->type() == QEvent::ShortcutOverride) {
            evento->accept();  // the edit takes the key before the form's shortcuts
            return false;
        }
        m_abrir();
        return true;
    }

private:
    bool m_f3;
    bool m_enter;
    std::function<void()> m_abrir;
};

} // namespace

// Gives each widget a single filter: with F3 on A and B and Enter on B and C, B gets one filter
// that answers both keys. Each filter is a child of its widget and dies with it.
void LigarTeclasConsulta(const QList<QWidget *> &f3, const QList<QWidget *> &enter, const std::function<void()> &abrir)
{
    QList<QWidget *> todos = f3;
    for (QWidget *w : enter)
        if (!todos.contains(w))
            todos.append(w);
    for (QWidget *w : todos)
        w->installEventFilter(new TeclasConsulta(w, f3.contains(w), enter.contains(w), abrir));
}

void MostrarNomeDoCodigo(TFrm_Cad_Pai &tela, QLineEdit *nome, const char *campo)
{
    const QString coluna = QString::fromLatin1(campo);
    // With `nome` as context, the connection ends when the edit is destroyed. A null field passes
    // the test and refreshes the name, as does a change in the column itself.
    QObject::connect(tela.DtSrc, &ds::DataSource::dataChanged, nome, [&tela, nome, coluna](ds::Field *mudou) {
        if (mudou && mudou->name() != coluna)
            return;
        ds::DataSet *d = tela.DtSrc->dataSet();
        nome->setText(d && d->isActive() && !d->isEmpty() ? d->field(coluna).asString() : QString());
    });
}

void ConsultarCidade(TFrm_Cad_Pai &tela, QLineEdit *edtCidade, const char *colunaCidade)
{
    AbrirConsultaCodigo(tela, *tela.DtSrc, {QStringLiteral("CIDADES - Consulta"), DMSearch->cds_procura_cidades, edtCidade,
                               [colunaCidade](const ds::DataSet &escolhido, ds::DataSet &registro) {
                                   // The city's code goes to the column the screen names, while
                                   // the name always goes to CI_NOME, so the record must have that
                                   // field too.
                                   registro.field(QString::fromLatin1(colunaCidade))
                                       .setValue(escolhido.field(QStringLiteral("CI_CODIGO")).value());
                                   registro.field(QStringLiteral("CI_NOME"))
                                       .setValue(escolhido.field(QStringLiteral("CI_NOME")).value());
                               }});
}

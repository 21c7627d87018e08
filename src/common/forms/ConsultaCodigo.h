#pragma once

#include <QList>
#include <QString>
#include <functional>

class Cadeia;
class QWidget;
class QLineEdit;
class TFrm_Cad_Pai;
namespace ds {
class DataSet;
class DataSource;
}

// The look-up beside a code field of a record: the dialog on a list of the
// look-up module, searched with the name edit's text, whose chosen row sets
// the record's fields.
struct ConsultaCodigo
{
    QString titulo;
    Cadeia *lista = nullptr;
    QLineEdit *nome = nullptr;  // seeds the search when it holds text
    // The record is in edit or insert when this runs.
    std::function<void(const ds::DataSet &escolhido, ds::DataSet &registro)> aplicar;
};

// Runs the look-up for the record of `fonte` (a registry's, a side dialog's,
// owned by `dono`): with its dataset closed only the
// message "Abra um registro antes de alterar os dados!"; a browsed record is
// put in edit before the fields are set. The look-up list is closed and the
// dialog freed in every case. True when a row was chosen.
bool AbrirConsultaCodigo(QWidget &dono, ds::DataSource &fonte, const ConsultaCodigo &consulta);

// The look-up dialog on `lista` captioned `titulo`, owned by `dono`, its
// empty search run at once (the small dialogs that add a row by look-up).
// True when a row was chosen: the list stays on it, and the caller closes it.
bool EscolherNaListaConsulta(QWidget *dono, Cadeia &lista, const QString &titulo);

// F3 in any of `f3`, Enter in any of `enter`, runs `abrir` (F3 there does not
// clone the record).
void LigarTeclasConsulta(const QList<QWidget *> &f3, const QList<QWidget *> &enter, const std::function<void()> &abrir);

// The name edit beside a code shows the record's `campo` (a joined name): on
// every record shown and whenever that field changes; another field written
// (on leaving its edit) keeps a name being typed for the look-up.
void MostrarNomeDoCodigo(TFrm_Cad_Pai &tela, QLineEdit *nome, const char *campo);

// The city look-up of the registries with a city code: "CIDADES - Consulta"
// seeded from `edtCidade`; the chosen city's code in `colunaCidade` and its
// name in CI_NOME.
void ConsultarCidade(TFrm_Cad_Pai &tela, QLineEdit *edtCidade, const char *colunaCidade);

#pragma once

#include <QString>

class QWidget;

namespace ds {
class ClientDataSet;
}

// Pieces the contract dialogs share.
namespace DialogoLocacao {

// The coloured title band: the title and the product's name under it.
QWidget *Cabecalho(const QString &titulo, const QString &produto);

// Posts the contract when it is in edit (the post applies it at once). A
// refusal has been shown to the user and leaves the record in edit: false.
bool GravarLocacao(ds::ClientDataSet &locacoes);

} // namespace DialogoLocacao

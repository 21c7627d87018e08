#pragma once

#include "common/data/Cadeia.h"

#include <QString>

class QWidget;

// Pieces the contract dialogs share.
namespace DialogoLocacao {

// The coloured title band: the title and the product's name under it.
QWidget *Cabecalho(const QString &titulo, const QString &produto);

// Posts the contract when it is in edit (the post applies it at once), with
// side writes that commit with it or not at all. A refusal has been shown to
// the user and leaves the record in edit: false.
bool GravarLocacao(Cadeia &locacoes, QList<ComandoLateral> comandos = {});

} // namespace DialogoLocacao

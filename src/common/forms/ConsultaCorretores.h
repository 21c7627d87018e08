#pragma once

#include <QString>
#include <QVariant>
#include <optional>

class QComboBox;
class QWidget;

// The broker chosen in the look-up.
struct CorretorEscolhido
{
    QVariant codigo;
    QString nome;
    QVariant agencia;  // CO_CODAGENCIA, null for none
};

// The broker look-up "CORRETORES - Consulta" over the look-up module's
// brokers, with its agency bar locked to the caller's agency: an agency
// combo (as PreencherAgencias fills it) narrows the brokers by its item,
// "SEM AGÊNCIA" to those without an agency, an agency by the item's data;
// "TODAS AS AGÊNCIAS", or no combo, narrows nothing. A name given, or any
// text with `pesquisarJa`, is searched at once. Nothing when the user chose
// no broker.
std::optional<CorretorEscolhido> AbrirConsultaCorretores(QWidget *dono, const QComboBox *agencias, const QString &nome,
                                                         bool pesquisarJa = false);

// The condition the agency combo puts on the brokers (empty for every
// agency); the code is the item's data, never its text.
QString CondicaoAgenciaCorretores(const QComboBox *agencias);

#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

class QWidget;

// How a registry opens the document generator on its current record.
struct AberturaGerador
{
    QString tipo;             // the templates' kind ("C", "I", "L")
    QString palavra;          // the kind word ("CLIENTE", "IMOVEL", "LOCACAO")
    QString semModelo;        // the message when the kind has no template
    QString tabelaGerados;    // the kind's generated-document table
    QString colunaRegistro;   // its record column
};

// With no template of the kind, `semModelo` (information); else the
// record's documents already generated, when it has any and their list is
// registered, or the generator window on the record's code.
void AbrirGeradorDoRegistro(QWidget *dono, const QSqlDatabase &db, const AberturaGerador &abertura, const QVariant &codigo);

// The placeholders' help window ("TFrm_DocumentosAjuda"), modal, when it is
// registered.
void AbrirAjudaDocumentos(QWidget *dono);

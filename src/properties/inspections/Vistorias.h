#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <optional>

class Cadeia;
class TDM;

// An inspection kind: the entry inspections (VISTORIA, VI_ columns) or the
// exit inspections (VISTORIASAIDA, VS_ columns). Both kinds run the same
// operations; only what this description holds differs.
struct TipoVistoria
{
    QString letra;    // "E" or "S"
    QString tabela;
    QString prefixo;  // "VI" or "VS"
    // Adding an item while the property has no inspection of the kind.
    QString semVistoria;
    // Its Word document: the template's code and number in the file store
    // ("MODELO_VISTORIA"), the stored documents' kind, and how much of the
    // tenant's name its file name keeps (-1: all).
    int modelo;
    QString armazem;
    int tamanhoLocatario;

    QString coluna(const char *nome) const { return prefixo + u'_' + QLatin1String(nome); }
};

const TipoVistoria &VistoriaDeEntrada();
const TipoVistoria &VistoriaDeSaida();
// "S": the exit kind; anything else the entry kind.
const TipoVistoria &TipoVistoriaDe(const QString &letra);

// The items of one inspection of the kind (cds_vistoria, cds_vistoriasaida):
// a chain of the main data module, made on first use, with its shared steps;
// each post and delete reaches the table at once, and a new item takes the
// inspection's largest item + 1 as it is posted.
Cadeia &ItensVistoria(TDM &dm, const TipoVistoria &tipo);

namespace vistorias {

struct Vistoria
{
    int codigo = 0;
    QDate data;
};

// A new inspection of the property: the largest code of its kind + 1 (1 for
// the first) with its blank item 1 dated `data`, in one transaction; a code
// another workstation took meanwhile makes it take the next one.
int Criar(const QSqlDatabase &db, const TipoVistoria &tipo, int imovel, const QDate &data);
// Every item of the inspection, whatever its date.
void Excluir(const QSqlDatabase &db, const TipoVistoria &tipo, int imovel, int codigo);
void ExcluirItem(const QSqlDatabase &db, const TipoVistoria &tipo, int imovel, int codigo, int item);
// The property's latest inspection of the kind (the highest code).
std::optional<Vistoria> Ultima(const QSqlDatabase &db, const TipoVistoria &tipo, int imovel);
// The number of items of a template.
int ItensDoModelo(const QSqlDatabase &db, int modelo);
// Replaces every item of the inspection by the template's items (their
// numbers, pieces and conditions), in one transaction. A template without
// items is refused before anything is deleted (false).
bool AplicarModelo(const QSqlDatabase &db, const TipoVistoria &tipo, int imovel, const Vistoria &vistoria, int modelo);

} // namespace vistorias

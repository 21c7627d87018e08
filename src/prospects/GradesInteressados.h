#pragma once

#include "prospects/OperacoesInteressados.h"

#include <initializer_list>
#include <memory>

class Cadeia;
class QObject;
class QWidget;
namespace ds {
class DataSet;
class DataSource;
class DbGrid;
}

// The read-only lists of the prospects' side windows: a chain on the main
// connection whose text and values each search sets, and a grid that shows
// only the named columns under their captions.
struct ColunaGrade
{
    const char *campo;
    const char *titulo;
    const char *formato = nullptr;
};

std::unique_ptr<Cadeia> ListaInteressados(QObject *dono, const char *nome, const char *tabela);
// Closes the list, gives it the statement and its values, and opens it.
void AbrirConsulta(Cadeia &lista, const ConsultaInteressados &consulta);
// The captions of the prospect lists' columns (the registry's and the archive's).
void TitularColunasInteressados(ds::DataSet &lista);
ds::DbGrid *GradeInteressados(QWidget *pai, Cadeia &lista, ds::DataSource *fonte, std::initializer_list<ColunaGrade> colunas);

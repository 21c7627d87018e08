#pragma once

#include "platform/core/Currency.h"
#include "platform/report/Relatorio.h"

#include <QString>
#include <QVariantMap>

class QLineEdit;
class QSqlDatabase;
class QWidget;
class SqlQuery;

namespace ds {
class MemDataSet;
}

// What the two entries reports and their filters share.

// The current row of a query as column → value.
QVariantMap RegistroDaConsulta(const SqlQuery &q);

// A value as the reports print it ("###,###,###,##0.00").
QString ValorRelatorio(Currency valor);

// A fixed label of the entries reports (Arial 10 px), centred on its height,
// right-aligned for values.
rel::Rotulo *RotuloRelatorio(rel::Banda *banda, qreal x, qreal y, qreal largura, const QString &texto, bool negrito = false,
                             bool direita = false);

// The base filter's order list: an empty in-memory list with these text fields.
ds::MemDataSet *ListaOrdemFiltro(const QStringList &campos);

// The entry group typed in `codigo`: found, the code padded to four digits
// and its description in `descricao`; otherwise "Código do grupo inválido.
// ..." and the focus back. An empty code clears the description.
void ValidarGrupoDigitado(const QSqlDatabase &db, QLineEdit *codigo, QLineEdit *descricao, QWidget *janela);
// The entry-group look-up "GRUPOS DE LANÇAMENTO - Consulta" (a description
// already typed is searched at once); OK fills code and description.
void ConsultarGrupoLancamento(QWidget *janela, QLineEdit *codigo, QLineEdit *descricao);

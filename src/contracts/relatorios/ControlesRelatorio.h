#pragma once

#include <QDate>
#include <QList>
#include <QString>

class Cadeia;

class QButtonGroup;
class QLineEdit;
class QRadioButton;

// Steps the contract listings' filters share.

// The radio buttons of a group made by GrupoOpcoes, in order.
QList<QRadioButton *> BotoesDoGrupo(QButtonGroup *grupo);
// A typed dd/mm/yyyy date; null when it is none.
QDate LerData(const QLineEdit *caixa);
// "Data Inválida. Por favor, informe uma data válida" under "Atenção
// (Data)", and the focus on `caixa`.
void AvisarDataInvalida(QLineEdit *caixa);
// Both dates read; when either is no date, "Data Inválida. …" under
// "Atenção (Data)", the focus on the first and false. A period typed
// backwards is swapped on screen and in the result.
bool LerPeriodo(QLineEdit *edtIni, QLineEdit *edtFim, QDate &inicio, QDate &fim);
// "Os critérios não resultam em um relatório válido ou a tabela está vazia."
void AvisarSemLinhas();

// A module chain's statement replaced by a listing's frame while a filter
// lives; the previous statement (closed, its order cleared) is put back when
// the filter goes.
class QuadroTrocado
{
public:
    QuadroTrocado(Cadeia &cadeia, const QString &quadro);
    ~QuadroTrocado();
    QuadroTrocado(const QuadroTrocado &) = delete;
    QuadroTrocado &operator=(const QuadroTrocado &) = delete;

private:
    Cadeia &m_cadeia;
    QString m_anterior;
};

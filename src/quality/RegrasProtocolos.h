#pragma once

#include "common/forms/PesquisaRapida.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

class QSqlDatabase;
namespace ds {
class DataSet;
}

// The rules of the document hand-over protocols, apart from their window:
// the agency as a party, the list's search, the next number, the save
// checks, closing and reopening, and the sheet's declarations.
namespace protocolos {

inline const QString Aberto = QStringLiteral("ABERTO");
inline const QString Fechado = QStringLiteral("FECHADO");
inline const QString Entrada = QStringLiteral("E");
inline const QString Saida = QStringLiteral("S");

// The agency as the settings name it (CF_NOMEIMOB, CF_FONE).
struct Imobiliaria
{
    QString nome;
    QString fone;
};

// The agency takes its side of the hand-over: the sender of an "S"
// protocol, the recipient of an "E" one (name, phone, no e-mail, kind "O");
// the other party is emptied when it still holds the agency's name. The
// record must be in edit or insert.
void AplicarImobiliaria(ds::DataSet &protocolo, const Imobiliaria &imobiliaria);

// A typed period date ("dd/mm/yyyy", or "dd/mm/yy" for 20yy); none when
// the text is no date.
std::optional<QDate> DataValidaDoPeriodo(const QString &texto);
// Nothing typed but the mask's separators and blanks.
bool DataDoPeriodoEmBranco(const QString &texto);
// The date, or std::runtime_error saying in Portuguese why there is none
// (blank, or the text as typed is no date).
QDate DataDoPeriodo(const QString &texto);

// The list's search: a whole number is a protocol number, any other text a
// part of the situation; always within the period. Values bound; the label
// is "De <de> até <ate>" as typed. Throws like DataDoPeriodo.
PesquisaRapida MontarPesquisa(const QString &texto, const QString &de, const QString &ate);

// The table's largest number plus one (1 for none).
int ProximoCodigo(const QSqlDatabase &db);

// The message of the first of description, sender and recipient that is
// missing; empty when the protocol may be saved.
QString FaltaParaGravar(const ds::DataSet &protocolo);

// The question before closing an open protocol or reopening any other.
QString PerguntaSituacao(const QString &situacao, const QString &descricao, const QDate &data);
// "FECHADO" for an open protocol, "ABERTO" for any other.
QString NovaSituacao(const QString &situacao);
void GravarSituacao(const QSqlDatabase &db, int codigo, const QString &situacao);

// A party's phone from a registry: the mobile when there is one.
QString FoneContato(const QString &celular, const QString &fone);

// The declarations of a sheet's two copies for the protocol's type.
QStringList DeclaracoesFicha(const QString &tipo);

// What the protocol list report is asked for: situation (0 all, 1 open,
// 2 closed), group and user (none: all; a group of 0: protocols without
// one), a code range (either end may be blank) and the period.
struct FiltroRelatorio
{
    int situacao = 0;
    QVariant grupo;
    QVariant usuario;
    QString codigoIni, codigoFim;
    QString de, ate;
};
// Its condition on the protocols' text, values bound, and a description of
// it. Throws std::runtime_error for a period date that is no date or a code
// that is no number.
PesquisaRapida CondicoesRelatorio(const FiltroRelatorio &filtro);

} // namespace protocolos

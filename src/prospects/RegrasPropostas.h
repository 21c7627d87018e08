#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

class Cadeia;
class QSqlDatabase;
namespace ds {
class DataSet;
}

// The proposals' rules, apart from their windows: the validity of both
// blocks, whether a property or a prospect may take a new proposal, the
// consultation's lists and the deletion with its reason. Every value bound.

// The joined list of proposals, without order (the consultation's and the
// proposal window's base), and the proposal window's order.
extern const char *const SqlPropostas;
extern const char *const OrdemPropostas;

// One validity block: the proposal's or the counter-proposal's date, days
// and last day ("Até Dia").
struct BlocoProposta
{
    const char *data;
    const char *dias;
    const char *ate;
};
extern const BlocoProposta BlocoOferta;
extern const BlocoProposta BlocoContraproposta;

// Leaving the date or the days: days of 0 or less become 5; the last day is
// the date plus the days. An empty date changes nothing.
void ValidadePelosDias(ds::DataSet &d, const BlocoProposta &b);
// Leaving the last day: days of 0 or less become the days from the date to
// it; otherwise the date moves to the last day less the days. An empty date
// changes nothing.
void ValidadePelaData(ds::DataSet &d, const BlocoProposta &b);

// Whether the property (`coluna` "IR_IMOVEL") or the prospect
// ("IR_INTERESSADO") may take a new proposal: today is on or after the
// latest validity dates of its proposals not deleted, a missing date counting
// as passed. The proposal `propria` (the one being edited) is left out.
bool PropostaForaDaValidade(const QSqlDatabase &db, const char *coluna, const QVariant &codigo, const QVariant &propria,
                            const QDate &hoje);
inline const QString MensagemPropostaEmValidade = QStringLiteral(
    "Desculpe, não será possível incluir uma nova proposta pois existe proposta anterior ainda dentro do prazo de validade.");

// The consultation's "Mostrar".
enum class MostrarPropostas { Ativas, Inativas, Excluidas, Todas };

// Opens `lista` on the proposals `mostrar` asks for: "Ativas" valid today
// (either block), "Inativas" not deleted with both blocks passed (a missing
// date counts as passed), "Excluídas" deleted within the period, "Todas"
// valid until a day within the period; only the broker's when one is given.
void AbrirListaPropostas(Cadeia &lista, MostrarPropostas mostrar, const QDate &hoje, const QDate &de, const QDate &ate,
                         const std::optional<int> &corretor);

// A deletion reason: not blank and at most 30 characters.
bool MotivoExclusaoAceito(const QString &motivo);
// Marks the proposal deleted with the reason, the user and the day.
void ExcluirProposta(const QSqlDatabase &db, const QVariant &codigo, const QString &motivo, const QString &usuario, const QDate &hoje);

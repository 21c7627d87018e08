#pragma once

#include "common/forms/PesquisaRapida.h"
#include "platform/core/Currency.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

// The prospects' rules without widgets: the lists' texts per user kind and
// agency, the quick search, the agencies of a prospect, the attendance
// period, the first attendance, the next attendance's date, the duplicate
// look-up and the matching properties. Every typed or read value is bound.

// ---- lists ----

// The registry's list: every prospect not archived, with its capture channel
// and its last attendance (DATAULTIMOATENDIMENTO) read by the same statement.
QString SqlListaInteressados();
// The same list narrowed to one broker's prospects (PIC_CORRETOR).
QString SqlListaInteressadosCorretor();
// The text a list starts from: a broker user's own prospects, unless the
// manager box is ticked; the general list otherwise.
QString SqlBaseInteressados(bool usuarioCorretor, bool gerente);
inline const QString ParametroCorretorInteressados = QStringLiteral("PIC_CORRETOR");

// The agency combo's condition on a prospect list: item 0 ("TODAS AS
// AGÊNCIAS") none, item 1 ("SEM AGÊNCIA") no agency at all, a later item the
// agency whose code is the item's data as a whole element of IN_AGENCIA
// ("1;4;" is found under 1 and 4, never under 11 or 40). `coluna` is the
// column as the list's statement names it.
struct CondicaoAgencia
{
    QString condicao;  // empty for every agency
    QList<std::pair<QString, QVariant>> parametros;
    QString descricao;  // "Agência igual a <entry> / "
};
CondicaoAgencia CondicaoAgenciaInteressados(int item, const QVariant &codigo, const QString &textoItem,
                                            const QString &coluna = QStringLiteral("IN_AGENCIA"));

// The quick search: a whole number is a code; any other text a piece of the
// name (accent- and case-blind) or a phone or mobile whose digits equal the
// text without blanks.
PesquisaRapida PesquisaInteressados(const QString &texto);
// " OR …" comparing the text, blanks removed, with the phone and the mobile
// of `alias`, each only where the digits fit the column; binds into `parametros`.
QString CondicaoFonesInteressado(const QString &alias, const QString &texto, QList<std::pair<QString, QVariant>> &parametros);

// ---- agencies ----

// The agency list of IN_AGENCIA: each distinct code once, in the order
// given, followed by ";" ("1;4;"); blank codes are left out.
QString TextoAgenciasInteressado(const QList<QVariant> &agencias);
// Rebuilds INTERESSADOS_AGENCIA and IN_AGENCIA of one prospect from its
// brokers' agencies, inside the caller's transaction when one is open.
void AtualizarAgenciasInteressado(const QSqlDatabase &db, const QVariant &interessado);

// ---- attendances ----

// True when the prospect has no attendance dated within the last `dias`
// days (AT_DATA + dias after today).
bool PrazoAtendimentoVencido(const QSqlDatabase &db, const QVariant &interessado, int dias, const QDate &hoje);
// The prospect's next attendance number: its largest plus one, 1 for the first.
int ProximoAtendimento(const QSqlDatabase &db, const QVariant &interessado);
// Writes a new prospect's first attendance, "Efetuado cadastro do Interessado
// pelo usuário(a) <usuario>", dated now.
void RegistrarAtendimentoCadastro(const QSqlDatabase &db, const QVariant &interessado, const QString &usuario);
// The proposed date of the next attendance: the last attendance's date (or
// today when there is none) plus CF_ATENDDIAS days, 5 when below 1.
QDate DataProximoAtendimento(const QDate &ultimoAtendimento, int diasConfigurados, const QDate &hoje);
// The date of the prospect's latest attendance (invalid when none).
QDate UltimoAtendimento(const QSqlDatabase &db, const QVariant &interessado);
// The log row of a broker change or an archiving.
void GravarLogInteressado(const QSqlDatabase &db, const QVariant &interessado, const QString &usuario, const QString &descricao);

// ---- duplicates ----

enum class TipoDuplicidade { Email = 1, Celular = 2, Fone = 3, Nome = 4 };
struct InteressadoDuplicado
{
    QVariant codigo;
    QString nome, cpf, fone, celular, email;
    QStringList corretores;
};
// Another prospect (archived ones too) holding the value.
std::optional<InteressadoDuplicado> BuscarDuplicado(const QSqlDatabase &db, TipoDuplicidade tipo, const QString &valor);
QString RotuloDuplicidade(TipoDuplicidade tipo);
// The lines "Código: …\rNome: …\r…E-mail: …" of the found prospect.
QString DadosDuplicado(const InteressadoDuplicado &d);

// ---- matching properties ----

// What the prospect wants: the types in the order AP, CC, CR, LJ, SL, GL,
// TR, RR, OU ("AP", "CC", …), the interest ("V", "L", "C"), the limits
// and the bedrooms.
struct DesejosInteressado
{
    QStringList tipos;
    QString interesse;
    Currency valorMinimo;
    Currency valorMaximo;
    int quartos = 0;
};
// The type codes a prospect row wants (its IN_TIPO_ columns "S"), in the
// matching order.
QStringList TiposDesejados(const std::function<QString(const QString &coluna)> &valor);
inline const QStringList OrdemTiposInteressado = {QStringLiteral("AP"), QStringLiteral("CC"), QStringLiteral("CR"),
                                                  QStringLiteral("LJ"), QStringLiteral("SL"), QStringLiteral("GL"),
                                                  QStringLiteral("TR"), QStringLiteral("RR"), QStringLiteral("OU")};
struct ConsultaIndicados
{
    QString sql;
    QList<std::pair<QString, QVariant>> parametros;
};
// The available properties that match, one row per rental contract; none
// (nothing to list) when no type is wanted.
std::optional<ConsultaIndicados> MontarImoveisIndicados(const DesejosInteressado &desejos);
QString TextoImoveisIndicados(int quantidade);

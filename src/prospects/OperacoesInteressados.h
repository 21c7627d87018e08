#pragma once

#include "common/data/MontagemFiltro.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

// The prospects' side lists and operations without widgets: the special
// filter's condition, the look-up of every prospect and the broker
// take-over, the scheduled and the overdue attendances, the list report's
// query, and the archive's restore, final delete and broker link. Every
// typed or read value is bound; the agency condition is the registry's.

struct ConsultaInteressados
{
    QString sql;
    QList<std::pair<QString, QVariant>> parametros;
};

// The agency entry a window was given ("agencia" text and "codigoAgencia"
// data of the registry's combo) as the combo's item: 0 every agency, 1
// "SEM AGÊNCIA", 2 an agency (its code in `codigo`).
struct AgenciaEscolhida
{
    int item = 0;
    QVariant codigo;
    QString texto;

    static AgenciaEscolhida De(const QString &texto, const QVariant &codigo);
};

// ---- special filter ----

struct CriteriosInteressadosEspecial
{
    enum Interesse { Todos, Comprar, Alugar, Captacao };
    QString corretor;      // code as typed
    QString nomeCorretor;
    QString veiculo;       // capture channel code as typed
    QString nomeVeiculo;
    Interesse interesse = Todos;

    // The condition on the registry's list (alias IR) and its words: broker
    // and channel parts joined by " e "; the interest adds no words. A
    // prospect with several brokers stays one row (the broker is an exists).
    ResultadoFiltro Montar() const;
};

// The name of the broker or capture channel with that code (empty when the
// code is no number or names nothing).
QString NomeCorretorPorCodigo(const QSqlDatabase &db, const QString &codigo);
QString NomeVeiculoPorCodigo(const QSqlDatabase &db, const QString &codigo);

// ---- look-up of every prospect and take-over ----

// Every prospect (archived ones too), one row per broker, with its last
// attendance (ULTIMOATENDIMENTO): a whole number is a code; any other text
// a piece of the name (accent- and case-blind) or a phone or mobile equal to
// the text without blanks. Ordered by name.
ConsultaInteressados SqlConsultaClientesInteressados(const QString &texto);
// "Cliente Interessado com mais de <dias div 30> meses sem atendimento."
QString TextoMesesSemAtendimento(int dias);
bool CorretorParticipa(const QSqlDatabase &db, const QVariant &interessado, const QVariant &corretor);

enum class Assuncao { Assumida, JaParticipa, Recusada };
struct ResultadoAssuncao
{
    Assuncao estado = Assuncao::Recusada;
    QString mensagem;  // the refusal's text
};
// The broker takes the prospect over: in one transaction that holds the
// prospect's row first, the broker is linked, every other broker unlinked,
// the agencies rebuilt and "Incluído corretor …"/"Excluído corretor …"
// written to its log. A prospect another workstation holds is refused whole.
ResultadoAssuncao AssumirInteressado(const QSqlDatabase &db, const QVariant &interessado, const QVariant &corretor,
                                     const QString &usuario);

// ---- scheduled attendances ----

// Prospects with an attendance scheduled up to `ate` (inclusive), situation
// "A", earliest first: a broker's own (`corretor` not null) or every one
// under the agency entry. Archived prospects are listed too.
ConsultaInteressados SqlAtendimentosAgendados(const QVariant &corretor, const AgenciaEscolhida &agencia, const QDate &ate);

// ---- overdue attendances ----

enum class StatusInteressados { Todos, ArqMorto, SomenteAtivos };
enum class FiltroAtendimentos { Todos, EmDia, Vencidos };
struct EscopoAtraso
{
    StatusInteressados status = StatusInteressados::SomenteAtivos;
    FiltroAtendimentos atendimentos = FiltroAtendimentos::Todos;
    QVariant corretor;  // one broker's prospects (null: by agency)
    AgenciaEscolhida agencia;
    bool agenciaComoCorretor = false;  // a broker user with the manager box: the agency alone, never "SEM"
    QDate limite;  // today less the attendance period
};
// The list by last attendance (ULTIMOATENDIMENTO), oldest first, never
// attended first of all. "Em Dia" keeps a last attendance on or after the
// limit, "Vencidos" on or before it or none.
ConsultaInteressados SqlAtendimentosEmAtraso(const EscopoAtraso &escopo);
// Red in the list: never attended, or today later than the last attendance
// plus the period.
bool AtendimentoEmAtraso(const QDate &ultimo, int dias, const QDate &hoje);
// The brokers of the combo: those who attend any prospect, narrowed by the
// agency entry (see the window), by name.
ConsultaInteressados SqlCorretoresComInteressados(bool gerente, const AgenciaEscolhida &agencia);
// The export's title by status and attendance filter.
QString TituloExportacaoAtraso(StatusInteressados status, FiltroAtendimentos atendimentos);

// ---- list report ----

struct FiltroRelacaoInteressados
{
    enum Situacao { Ativo, Inativo, JaComprou, TodasSituacoes };
    enum Interesse { Comprar, Alugar, Captacao, TodosInteresses };
    bool morto = false;              // "MORTO": the archive's prospects
    QVariant corretor;               // a chosen broker
    QVariant corretorUsuario;        // a broker user without the manager choice: their own only
    AgenciaEscolhida agencia;        // used when no broker narrows
    Situacao situacao = TodasSituacoes;
    Interesse interesse = TodosInteresses;
    QDate de, ate;
    bool porCodigo = false;          // a choice was clicked: by code
};
// One row per prospect registered between the dates (inclusive), newest
// first unless ordered by code.
ConsultaInteressados SqlRelacaoInteressados(const FiltroRelacaoInteressados &f);

// ---- archive ----

// The archive's list: every archived prospect, or a broker's own.
QString SqlArquivoInteressados(bool doCorretor);
// Back to the registry: log row "Restaurado do arquivo morto", IN_EXCLUIDO
// 'N' and an attendance scheduled today, in one transaction.
void RestaurarInteressado(const QSqlDatabase &db, const QVariant &interessado, const QString &usuario, const QDate &hoje);
// Deletes the prospect with its own rows (brokers, places, properties,
// attendances, phones, agencies, log); a proposal naming it refuses: the
// refusal's text, empty when deleted.
QString ExcluirInteressadoDefinitivo(const QSqlDatabase &db, const QVariant &interessado);
// Links a broker to an archived prospect with its log row and agencies;
// false when the broker was already linked.
bool AdicionarCorretorInteressado(const QSqlDatabase &db, const QVariant &interessado, const QVariant &corretor, const QString &nome,
                                  const QString &usuario);
